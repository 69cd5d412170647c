// The file manager's records shared between processes.
#pragma once

#include <cstdint>
#include <string>

namespace FileManagerDefine {

// One removable storage device or partition as the file manager and the panels see it.
struct _tagDeviceInfo {
    std::wstring devicePath; // the /dev/disk/by-id path of the device or partition
    std::wstring deviceName; // the by-id name without its leading "usb-"
    std::wstring mountPath;  // empty in listings; set before a mount
    std::wstring fsType;     // file-system type as the probe names it; "dospart" for a partitioned disk
    int32_t mountable = 0;   // the entry holds a file system that can be mounted
};

} // namespace FileManagerDefine
