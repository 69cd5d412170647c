// USB storage: every mount of the back-end uses the one mount point, so a counter under mountLock
// turns a second mount request into a no-op until the matching unmount.
#include <svccommon/SystemUtility.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/SystemPath.h>
#include <j4sys_usb.h>

#include <bsd/string.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <thread>

using FileManagerDefine::_tagDeviceInfo;

namespace {

j4sys_usb toLibrary(const _tagDeviceInfo& device, bool withType) {
    j4sys_usb usb;
    std::memset(&usb, 0, sizeof usb);
    strlcpy(usb.path, CommonFunction::wstringToStringType(device.devicePath).c_str(), sizeof usb.path);
    usb.mountable = device.mountable ? 1 : 0;
    strlcpy(usb.name, CommonFunction::wstringToStringType(device.deviceName).c_str(), sizeof usb.name);
    if (withType)
        strlcpy(usb.type, CommonFunction::wstringToStringType(device.fsType).c_str(), sizeof usb.type);
    else
        strlcpy(usb.type, "vfat", sizeof usb.type);
    return usb;
}

constexpr int kListCapacity = 16;
constexpr int kBusyTries = 40;
constexpr std::chrono::milliseconds kBusyPause{50};

} // namespace

std::wstring SystemUtility::mediaMountDirectory() {
    return CommonFunction::stringToWstring(sysPath(CommonFunction::wstringToStringType(UFD_PATH)));
}

std::atomic<int> SystemUtility::mediaUsers{0};

SystemUtility::MediaUse::MediaUse() {
    ++mediaUsers;
}

SystemUtility::MediaUse::~MediaUse() {
    --mediaUsers;
}

bool SystemUtility::listDevices(std::vector<_tagDeviceInfo*>& list, bool mountableOnly) {
    std::lock_guard<std::mutex> lock(mountLock);
    if (mediaUsers.load() > 0) {
        // An export or import works on the mounted device: it stays mounted and counted.
        LOG_EVENT(6, "SystemUtility", 120, "listDevices: %s is in use, left mounted",
                  CommonFunction::wstringToStringType(UFD_PATH).c_str());
    } else {
        mountCount = 0;
        const std::string mountPoint = CommonFunction::wstringToStringType(mediaMountDirectory());
        // Stacked mounts come off one by one.
        while (j4sys_usb_umount(mountPoint.c_str()) == 0) {
        }
    }
    std::unique_ptr<j4sys_usb[]> devices(new (std::nothrow) j4sys_usb[kListCapacity]);
    if (!devices)
        return false;
    const int count = j4sys_usb_list(devices.get(), kListCapacity);
    for (int i = 0; i < count && i < kListCapacity; ++i) {
        const j4sys_usb& usb = devices[i];
        if (mountableOnly && !usb.mountable)
            continue;
        auto* info = new (std::nothrow) _tagDeviceInfo();
        if (!info)
            return false;
        info->devicePath = CommonFunction::stringToWstring(usb.path);
        info->deviceName = CommonFunction::stringToWstring(usb.name);
        info->fsType = CommonFunction::stringToWstring(usb.type);
        info->mountable = usb.mountable;
        list.push_back(info);
    }
    return true;
}

bool SystemUtility::getUFDList(std::vector<_tagDeviceInfo*>& list) {
    return listDevices(list, true);
}
bool SystemUtility::getUFDFormatList(std::vector<_tagDeviceInfo*>& list) {
    return listDevices(list, false);
}

int SystemUtility::mountUFD(const _tagDeviceInfo& device, bool writable) {
    std::lock_guard<std::mutex> lock(mountLock);
    if (mountCount > 0) {
        ++mountCount;
        return 0;
    }
    const j4sys_usb usb = toLibrary(device, true);
    const std::string directory = CommonFunction::wstringToStringType(device.mountPath);
    std::error_code ec;
    if (!std::filesystem::exists(directory, ec))
        std::filesystem::create_directories(directory, ec);
    const int result = j4sys_usb_mount(&usb, directory.c_str(), writable ? 1 : 0);
    // Only a mount that took place holds the mount point; a failed one leaves it free for the next try.
    if (result == 0)
        mountCount = 1;
    return result;
}

bool SystemUtility::umountUFD(const std::wstring& directory) {
    std::lock_guard<std::mutex> lock(mountLock);
    if (--mountCount > 0)
        return true;
    mountCount = 0;
    const std::string path = CommonFunction::wstringToStringType(directory);
    // A reader in another process (the media service's discoverer or importer) may close its file on
    // the device a moment after its reply: a busy mount point is tried again, for up to 2 s.
    int result = j4sys_usb_umount(path.c_str());
    for (int tries = 1; result == -EBUSY && tries < kBusyTries; ++tries) {
        std::this_thread::sleep_for(kBusyPause);
        result = j4sys_usb_umount(path.c_str());
    }
    return result == 0;
}

int SystemUtility::formatUFD(const _tagDeviceInfo& device) {
    const j4sys_usb usb = toLibrary(device, false);
    return j4sys_usb_format(&usb);
}
