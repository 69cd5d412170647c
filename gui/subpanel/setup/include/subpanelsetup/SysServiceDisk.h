// The service controller's narrow face of the sub panel's disk controller and of the device folder
// lister: the requests and replies the log export needs, nothing more. The shell's main controller (or
// a test) installs the provider; until then the service controller has no disk controller and leaves
// every drive operation undone.
#pragma once

#include <payload/FileManagerDefine.h>

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace servicedisk {

// One entry of a device folder listing: a sub-folder or a file with one of the asked suffixes.
struct DeviceFileInfo {
    std::wstring name;
    std::wstring path;
    bool isFolder = false;
    int64_t sizeKB = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

class Disk : public QObject {
    Q_OBJECT
public:
    ~Disk() override = default;
    virtual void getDeviceDiskList() = 0;
    virtual FileManagerDefine::_tagDevicesParam* getDeviceDiskData() = 0;
    virtual void mountUFD(const std::wstring& deviceId, bool flag, int unmountType) = 0;
    virtual FileManagerDefine::_tagDeviceMountCallBack* getMountDeviceData() = 0;
    virtual void getDeviceDiskRemainInfo(const std::wstring& deviceId) = 0;
    virtual FileManagerDefine::_tagDeviceDiskOutParam* getDeviceDiskRemainData() = 0;
    virtual void Unmount(const std::wstring& path, int unmountType, const std::wstring& text) = 0;
    virtual FileManagerDefine::_tagDeviceUnmountCallBack* getTagDeviceUnmountCallBack() = 0;
signals:
    void signalsGetDeviceDiskListOK();
    void signalsMountDeviceOK();
    void signalsGetDeviceDiskRemainInfoOK();
    void signalsDoUnmount();
};

// The disk controller the service controller asks for at its first device-list request.
void setProvider(std::function<Disk*()> provider);
Disk* provide();

// The sub-folders of folder and its files whose suffix (without regard to case) is one of suffixes;
// replaced by the shared device file lister where it is installed.
using Lister = std::function<std::vector<DeviceFileInfo>(const QStringList& suffixes, const QString& folder)>;
void setLister(Lister lister);
std::vector<DeviceFileInfo> list(const QStringList& suffixes, const QString& folder);

} // namespace servicedisk
