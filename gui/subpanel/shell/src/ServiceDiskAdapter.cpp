#include "ServiceDiskAdapter.h"

#include <subpanelcommon/FileInfoFilter.h>
#include <subpanelcommon/ISubDiskController.h>
#include <subpanelsetup/SysServiceDisk.h>

namespace servicediskadapter {
namespace {

// Each reply signal of the disk controller is passed on as the same signal of the face; the pages wait
// for it with one-shot connections of their own.
class Adapter : public servicedisk::Disk {
public:
    explicit Adapter(ISubDiskController* disk) : mDisk(disk) {
        connect(disk, &ISubDiskController::signalsGetDeviceDiskListOK, this,
                &servicedisk::Disk::signalsGetDeviceDiskListOK);
        connect(disk, &ISubDiskController::signalsMountDeviceOK, this,
                &servicedisk::Disk::signalsMountDeviceOK);
        connect(disk, &ISubDiskController::signalsGetDeviceDiskRemainInfoOK, this,
                &servicedisk::Disk::signalsGetDeviceDiskRemainInfoOK);
        connect(disk, &ISubDiskController::signalsDoUnmount, this, &servicedisk::Disk::signalsDoUnmount);
    }

    void getDeviceDiskList() override { mDisk->getDeviceDiskList(); }
    FileManagerDefine::_tagDevicesParam* getDeviceDiskData() override { return mDisk->getDeviceDiskData(); }
    void mountUFD(const std::wstring& deviceId, bool flag, int unmountType) override {
        mDisk->mountUFD(deviceId, flag, static_cast<FileManagerDefine::_Unmount_TYPE>(unmountType));
    }
    FileManagerDefine::_tagDeviceMountCallBack* getMountDeviceData() override {
        return mDisk->getMountDeviceData();
    }
    void getDeviceDiskRemainInfo(const std::wstring& deviceId) override {
        std::wstring id = deviceId;
        mDisk->getDeviceDiskRemainInfo(id);
    }
    FileManagerDefine::_tagDeviceDiskOutParam* getDeviceDiskRemainData() override {
        return mDisk->getDeviceDiskRemainData();
    }
    void Unmount(const std::wstring& path, int unmountType, const std::wstring& text) override {
        std::wstring mountPath = path;
        mDisk->Unmount(mountPath, static_cast<FileManagerDefine::_Unmount_TYPE>(unmountType), text);
    }
    FileManagerDefine::_tagDeviceUnmountCallBack* getTagDeviceUnmountCallBack() override {
        return mDisk->getTagDeviceUnmountCallBack();
    }

private:
    ISubDiskController* mDisk;
};

Adapter* gAdapter = nullptr;

std::vector<servicedisk::DeviceFileInfo> listFolder(const QStringList& suffixes, const QString& folder) {
    std::vector<servicedisk::DeviceFileInfo> out;
    for (const _tagDeivceFileInfo& e : FileInfoFilter::getFileInfoList(suffixes, folder)) {
        servicedisk::DeviceFileInfo f;
        f.name = e.fileName.toStdWString();
        f.path = e.filePath.toStdWString();
        f.isFolder = e.isFolder;
        f.sizeKB = e.fileSize;
        f.year = e.dateTime.year;
        f.month = e.dateTime.month;
        f.day = e.dateTime.day;
        f.hour = e.dateTime.hour;
        f.minute = e.dateTime.minute;
        f.second = e.dateTime.second;
        out.push_back(f);
    }
    return out;
}

} // namespace

void install(ISubDiskController* disk) {
    remove();
    if (!disk)
        return;
    gAdapter = new Adapter(disk);
    servicedisk::setProvider([] { return gAdapter; });
    servicedisk::setLister(listFolder);
}

void remove() {
    servicedisk::setProvider(nullptr);
    servicedisk::setLister(nullptr);
    delete gAdapter;
    gAdapter = nullptr;
}

} // namespace servicediskadapter
