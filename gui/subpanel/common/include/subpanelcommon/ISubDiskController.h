// The file manager's disk controller as the views and pages see it: local disk space and the
// removable devices (lists, free space, mount, unmount, format, current mount path). A process-wide
// singleton; the shell initialises it with the factory. Records returned are the receivers' and are
// read, never freed; a call before initialize (or after clearInstance) does nothing and the getters
// return null. Mount paths in the records are system paths (see RemoteDeviceControllerCallBack.h).
#pragma once

#include <payload/FileManagerDefine.h>

#include <QObject>

#include <cstdint>
#include <string>

class SubPanelFactory;

class ISubDiskController : public QObject {
    Q_OBJECT
public:
    static ISubDiskController* getInstance();
    static ISubDiskController* peekInstance();
    // Releases the receivers and deletes the controller.
    static void clearInstance();

    virtual void initialize(SubPanelFactory* factory) = 0;
    virtual void getLocalDiskRemainInfo() = 0;
    virtual FileManagerDefine::_tagLocalDiskParam* getLocalDiskRemainData() = 0;
    virtual void getDeviceDiskList() = 0;
    virtual FileManagerDefine::_tagDevicesParam* getDeviceDiskData() = 0;
    virtual void getFormatDeviceDiskList() = 0;
    // The devices offered for formatting.
    virtual FileManagerDefine::_tagDevicesParam* getFormatDeviceDiskInfo() = 0;
    virtual void getDeviceDiskRemainInfo(std::wstring& deviceUUID) = 0;
    virtual FileManagerDefine::_tagDeviceDiskOutParam* getDeviceDiskRemainData() = 0;
    virtual void formatDeviceDisk(FileManagerDefine::_emFORMAT_TYPE type, std::wstring& deviceUUID) = 0;
    // The last format-progress notice.
    virtual FileManagerDefine::_tagDeviceFormatNotify* getFormatDeviceDiskData() = 0;
    virtual void doCancel() = 0;
    virtual FileManagerDefine::_tagCancelCallbackInfo* getDoCancelData() = 0;
    // identity: the device's deviceUUID, or empty; the unmount record then names it in its path.
    virtual void Unmount(std::wstring& mountPath, FileManagerDefine::_Unmount_TYPE type,
                         std::wstring identity) = 0;
    virtual FileManagerDefine::_tagDeviceUnmountCallBack* getTagDeviceUnmountCallBack() = 0;
    virtual void mountUFD(std::wstring deviceUUID, bool readWrite, FileManagerDefine::_Unmount_TYPE type) = 0;
    virtual FileManagerDefine::_tagDeviceMountCallBack* getMountDeviceData() = 0;
    virtual void getCurrentMountPath() = 0;
    virtual FileManagerDefine::_tagCurrentMountPathCallBack* getCurrentMountPathInfo() = 0;
    virtual void closeMsgBox() {}
    virtual void doingMount(bool) {}

protected:
    virtual void unInitialize() = 0;

signals:
    void signalsGetLocalDiskRemainInfoOK();
    void signalsGetDeviceDiskListOK();
    void signalsGetFormatDeviceDiskListOK();
    void signalsGetDeviceDiskRemainInfoOK();
    void signalsFormatDeviceDiskNotify();
    void signalsDoCancelOK();
    void signalsDoUnmount();
    void signalsMountDeviceOK();
    void signalsGetCurrentMountPathOK();
};
