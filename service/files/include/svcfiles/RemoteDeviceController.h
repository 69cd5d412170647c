// The back-end's removable-device service (interface 87): lists the USB storage devices, mounts one
// of them at the single mount point "/media", unmounts it, measures free space and formats a device
// on the format thread. Replies go to the asking client's callback (88); format progress goes to the
// notify clients (89).
//
// Threads: requests run on the port-1000 worker. The format thread reports through
// deviceFormatInfoNotify on its own thread; the service then gives the finished thread up, and it is
// joined and freed off that thread (on the worker, or at the next request at the latest).
#pragma once

#include "IRemoteDeviceController.h"

#include <svcfiles/FileFormatThread.h>

#include <ptc/ClientNotify.h>
#include <ptc/MsgPack.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class RemoteDeviceController : public IRemoteDeviceController, public IDeviceFormatNotices {
public:
    using DeviceInfo = FileManagerDefine::_tagDeviceInfo;
    // Keyed by the device's by-id path, in plain wide-character order.
    using DeviceList = std::map<std::wstring, DeviceInfo*>;
    using Worker = std::function<void(std::function<void()>)>;

    // What the service asks of the system. The defaults go through SystemUtility.
    struct Environment {
        // Appends the attached USB entries (whole disks and partitions); the caller frees them.
        std::function<bool(std::vector<DeviceInfo*>&)> list;
        // Mounts the record's device at its mountPath (a directory on this system).
        std::function<int(const DeviceInfo&, bool writable)> mount;
        std::function<bool(const std::wstring& directory)> umount;
        std::function<long(const std::wstring& path)> diskSize;   // thousands of bytes
        std::function<long(const std::wstring& path)> diskRemain; // thousands of bytes
        std::function<std::shared_ptr<FileFormatThread>()> makeFormatThread;
        // Where the mount point "/media" lies on this system (under QV_ROOT).
        std::wstring mountDirectory;
    };
    static Environment systemEnvironment();

    // How many times a list request reads the system's list while it comes back empty.
    static constexpr int kListAttempts = 5;
    // The most entries a list holds.
    static constexpr size_t kListCapacity = 16;
    // Kept free on every disk the panels measure, thousands of bytes.
    static constexpr double kDiskReserve = 200000.0;

    RemoteDeviceController();
    explicit RemoteDeviceController(Environment environment);
    ~RemoteDeviceController() override;

    // Where the finished format thread is joined: the port-1000 worker. Without one it is joined at
    // the next request or when the service goes.
    void setWorker(Worker worker);

    // ---- interface 87 ----
    void getFormatDeviceList(int clientID) override;
    void getDeviceList(int clientID) override;
    void getDeviceRemainDisk(FileManagerDefine::_tagDeviceDiskInParam param) override;
    void deviceFormat(FileManagerDefine::_tagDeviceFormat param) override;
    void cancelOption(int clientID) override;
    void unmount(FileManagerDefine::_tagDeviceUnmount param) override;
    void mountUFD(FileManagerDefine::_tagDeviceMount param) override;
    void registerCallBack(IRemoteDeviceControllerCallBack* callback) override;
    void registerNotify(_tagRemoteDeviceNotify record) override;
    void unregisterCallBack(int clientID) override;
    void unregisterNotify(int clientID) override;
    void getCurrentMountPath(int clientID) override;
    void getDiskRemainSize(FileManagerDefine::_tagDiskRemainSizeParam param) override;

    // From the format thread, on its thread.
    void deviceFormatInfoNotify(FileManagerDefine::_tagDeviceFormatNotify notice) override;
    // Packs one list item: the four texts, then mountable as a 32-bit integer.
    virtual void serializeTagDeviceInfo(simplebuffer& buffer, DeviceInfo& info);

    // Hands the job to the format thread, or tells every notify client that one is running.
    void startDeviceFormatThread(int clientID, DeviceInfo& device);

private:
    // What the format thread and the worker share with the service.
    struct FormatState;

    IRemoteDeviceControllerCallBack* callbackOf(int clientID);
    static void clearList(DeviceList& list);
    void fillList(DeviceList& list, bool forFormat);
    void replyList(int clientID, bool forFormat);
    // The place on this system of a path the panels name under "/media".
    std::wstring onSystem(const std::wstring& path) const;
    bool isOwnMountPoint(const std::wstring& path) const;
    void broadcast(const FileManagerDefine::_tagDeviceFormatNotify& notice);
    void reclaimFinishedFormat();

    Environment mEnv;
    ClientNotify mClients;
    DeviceList mDeviceList;
    DeviceList mFormatList;
    std::wstring mCurrentMountPath;
    std::wstring mCurrentDeviceName;
    std::shared_ptr<FormatState> mFormat;
    Worker mWorker;
};
