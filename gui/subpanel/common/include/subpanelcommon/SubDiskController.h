// The disk controller: the removable-device receivers and the file manager reply receiver (local
// disk space), shared with the other file manager controllers.
#pragma once

#include <subpanelcommon/ISubDiskController.h>

#include <memory>

class FileManagerControllerCallBack;
class RemoteDeviceControllerCallBack;
class RemoteDeviceControllerNotify;

// Requests and results are split: calls such as getDeviceDiskList return void, and the matching
// getter, here getDeviceDiskData, hands out the result structure by pointer.
class SubDiskController : public ISubDiskController {
    Q_OBJECT
public:
    ~SubDiskController() override;

    void initialize(SubPanelFactory* factory) override;
    void getLocalDiskRemainInfo() override;
    FileManagerDefine::_tagLocalDiskParam* getLocalDiskRemainData() override;
    void getDeviceDiskList() override;
    FileManagerDefine::_tagDevicesParam* getDeviceDiskData() override;
    void getFormatDeviceDiskList() override;
    FileManagerDefine::_tagDevicesParam* getFormatDeviceDiskInfo() override;
    void getDeviceDiskRemainInfo(std::wstring& deviceUUID) override;
    FileManagerDefine::_tagDeviceDiskOutParam* getDeviceDiskRemainData() override;
    void formatDeviceDisk(FileManagerDefine::_emFORMAT_TYPE type, std::wstring& deviceUUID) override;
    FileManagerDefine::_tagDeviceFormatNotify* getFormatDeviceDiskData() override;
    void doCancel() override;
    FileManagerDefine::_tagCancelCallbackInfo* getDoCancelData() override;
    void Unmount(std::wstring& mountPath, FileManagerDefine::_Unmount_TYPE type,
                 std::wstring identity) override;
    FileManagerDefine::_tagDeviceUnmountCallBack* getTagDeviceUnmountCallBack() override;
    void mountUFD(std::wstring deviceUUID, bool readWrite, FileManagerDefine::_Unmount_TYPE type) override;
    FileManagerDefine::_tagDeviceMountCallBack* getMountDeviceData() override;
    void getCurrentMountPath() override;
    FileManagerDefine::_tagCurrentMountPathCallBack* getCurrentMountPathInfo() override;

public slots:
    void slotsClientID(int32_t id);
    // Takes no arguments, so it can work only from what the object already holds, such as
    // mUnmountIdentity.
    void slotDoUnmount();

protected:
    void unInitialize() override;

private:
    // shared_ptr fixes its deleter when it is created, so the forward declarations above are
    // enough for these three members; a unique_ptr would need the complete types wherever it is
    // destroyed.
    std::shared_ptr<RemoteDeviceControllerCallBack> mDevice;
    // This receiver keeps a single format notice and returns a pointer to that member, so the
    // pointer must not be used after the receiver is gone. Its release() takes this shared_ptr by
    // reference because it also empties the holder.
    std::shared_ptr<RemoteDeviceControllerNotify> mDeviceNotify;
    std::shared_ptr<FileManagerControllerCallBack> mFileManager;
    SubPanelFactory* mFactory = nullptr;
    std::wstring mUnmountIdentity;
};
