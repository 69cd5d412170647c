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

// One item of a file library (title, logo, recording, project, font, clip, titler template, or a
// folder of titles) as the panels list it.
struct _tagFileInfo {
    int32_t iID = -1;
    int32_t iParentID = -1; // the folder item that holds the item; -1 for none
    std::wstring wstrName;
    std::wstring wstrFilePath; // the item's main file (a titler template's 1920 x 1080 picture)
    std::wstring wstrThumbnailPath;
    int32_t iSize = 0; // units of 1000 bytes
    bool bIsFolder = false;
    int32_t iYear = 0;
    int32_t iMonth = 0; // 1 to 12
    int32_t iDay = 0;
    int32_t iHeight = 0; // picture size of a streaming file
    int32_t iWidth = 0;
    int32_t iHour = -1; // local time
    int32_t iMinute = -1;
    int32_t iSecond = -1;
};

// The project list a library change concerns.
enum _emOPTIONLIST_TYPE : int32_t {
    OPTIONLIST_NONE = 0,
    OPTIONLIST_TITLE1 = 1,
    OPTIONLIST_TITLE2 = 2,
    OPTIONLIST_AUX = 3,
    OPTIONLIST_INPUT = 4,
    OPTIONLIST_LOGO1 = 5,
    OPTIONLIST_LOGO2 = 6,
};

// Items of a project list whose library file was renamed (2), deleted (3) or replaced (4). The id
// array stays the caller's; it lives only for the call.
struct _tagOptionListModifyInfo {
    int32_t* pItemIDs = nullptr;
    int32_t iCount = 0;
    _emOPTIONLIST_TYPE emListType = OPTIONLIST_NONE;
    int32_t iModifyType = 0;
};

} // namespace FileManagerDefine
