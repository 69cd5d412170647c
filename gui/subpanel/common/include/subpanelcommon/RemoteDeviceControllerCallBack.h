// The sub panel's client side of the back-end's removable-device service (interfaces 87 and 88): the
// device lists, free space, mount, unmount, format, current mount path and cancel, each reply kept
// in a record the views read (never free) and announced by a Qt signal. With more than four devices
// attached the views see four, and the devices shown stay shown across refreshes. Mount paths come
// on the wire as "/media..."; the records hold the system path of them (QV_ROOT + path, the same in
// the product), which is what the views read and send back. GUI thread only.
#pragma once

#include <IRemoteDeviceController.h>

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <string>

class SubPanelFactory;

class RemoteDeviceControllerCallBack : public QObject, public IRemoteDeviceControllerCallBack {
    Q_OBJECT
public:
    static RemoteDeviceControllerCallBack* getInstance();
    static std::shared_ptr<RemoteDeviceControllerCallBack> sharedInstance();
    static void clearInstance();
    // A holder's release: clears the process's instance when it is the held one, then lets it go.
    static void release(std::shared_ptr<RemoteDeviceControllerCallBack>& held);

    RemoteDeviceControllerCallBack();
    ~RemoteDeviceControllerCallBack() override;

    void initialize(SubPanelFactory* factory);
    // Test seam: the stub to use (the receiver owns it).
    void initializeWithStub(IRemoteDeviceController* stub);
    void unregisterRemoteDevice();
    int clientID() const { return mClientID; }

    void getDeviceDiskList();
    void getFormatDeviceDiskList();
    void getDeviceDiskRemainInfo(std::wstring& deviceUUID);
    void formatDeviceDisk(int format, std::wstring& deviceUUID);
    void Unmount(std::wstring& mountPath, int type);
    void mountUFD(std::wstring deviceUUID, bool readWrite, int type);
    void getCurrentMountPath();
    void doCancel();

    FileManagerDefine::_tagDevicesParam* getDeviceDiskData() const { return mDevices.get(); }
    FileManagerDefine::_tagDevicesParam* getFormatDeviceDiskData() const { return mFormatDevices.get(); }
    FileManagerDefine::_tagDeviceDiskOutParam* getDeviceDiskRemainData() const { return mRemain.get(); }
    FileManagerDefine::_tagCancelCallbackInfo* getDoCancelData() const { return mCancel.get(); }
    FileManagerDefine::_tagDeviceUnmountCallBack* getTagDeviceUnmountCallBack() const {
        return mUnmount.get();
    }
    FileManagerDefine::_tagDeviceMountCallBack* getMountDeviceData() const { return mMount.get(); }
    FileManagerDefine::_tagCurrentMountPathCallBack* getCurrentMountPathInfo() { return &mCurrentMountPath; }
    // The devicePath values kept on screen (at most four).
    const QList<QString>& rememberedDevices() const { return mRemembered; }

    void saveDeviceList(QList<QString> names, int count);
    // The four shown of more than four devices (a new array the caller owns).
    FileManagerDefine::_tagDeviceInfo* setDeviceInfo(int count, FileManagerDefine::_tagDeviceInfo* devices);
    void clearDevices();

    // ---- IRemoteDeviceControllerCallBack ----
    void getClientID(int clientID) override;
    void getDeviceListCallBack(FileManagerDefine::_tagDevicesParam param) override;
    void getFormatDeviceListCallBack(FileManagerDefine::_tagDevicesParam param) override;
    void getDeviceRemainDiskCallBack(FileManagerDefine::_tagDeviceDiskOutParam param) override;
    void cancelOptionCallBack(FileManagerDefine::_tagCancelCallbackInfo param) override;
    void umountDeviceCallback(FileManagerDefine::_tagDeviceUnmountCallBack param) override;
    void mountDeviceCallback(FileManagerDefine::_tagDeviceMountCallBack param) override;
    void getCurrentMountPathCallback(FileManagerDefine::_tagCurrentMountPathCallBack param) override;
    void getDiskRemainSizeCallback(FileManagerDefine::_tagDiskRemainSizeCallBack) override {}

    // "/media" and the paths below it as the system path of them; other paths unchanged.
    static std::wstring systemMountPath(const std::wstring& wirePath);

signals:
    void signalsGetDeviceDiskListOK();
    void signalsGetFormatDeviceDiskListOK();
    void signalsGetDeviceDiskRemainInfoOK();
    void signalsDoCancelOK();
    void signalsDoUnmount();
    void signalsMountDeviceOK();
    void signalsClientID(int32_t);
    void signalsGetCurrentMountPathOK();

private:
    void rebuild(FileManagerDefine::_tagDevicesParam* record,
                 const FileManagerDefine::_tagDevicesParam& reply);

    bool mRegistrationPending = true;
    int mClientID = -1;
    std::unique_ptr<IRemoteDeviceController> mStub;
    std::unique_ptr<FileManagerDefine::_tagDevicesParam> mDevices;
    std::unique_ptr<FileManagerDefine::_tagDevicesParam> mFormatDevices;
    std::unique_ptr<FileManagerDefine::_tagDeviceDiskOutParam> mRemain;
    std::unique_ptr<FileManagerDefine::_tagCancelCallbackInfo> mCancel;
    std::unique_ptr<FileManagerDefine::_tagDeviceUnmountCallBack> mUnmount;
    std::unique_ptr<FileManagerDefine::_tagDeviceMountCallBack> mMount;
    FileManagerDefine::_tagCurrentMountPathCallBack mCurrentMountPath;
    QList<QString> mRemembered;
};
