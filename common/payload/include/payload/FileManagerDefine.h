// The file manager's records shared between processes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace FileManagerDefine {

// One removable storage device or partition as the file manager and the panels see it.
struct _tagDeviceInfo {
    std::wstring devicePath; // the /dev/disk/by-id path of the device or partition
    std::wstring deviceName; // the by-id name without its leading "usb-"
    std::wstring mountPath;  // empty in listings; set before a mount
    std::wstring fsType;     // file-system type as the probe names it; "dospart" for a partitioned disk
    int32_t mountable = 0;   // the entry holds a file system that can be mounted
};

// ---- removable-device service (lists, mount, unmount, space, format) ----

// A device list reply: num packed device records, size bytes.
struct _tagDevicesParam {
    int32_t clientID = 0;
    int32_t num = 0;
    int32_t size = 0;
    std::vector<_tagDeviceInfo> deviceList;
};

struct _tagDeviceDiskInParam {
    int32_t clientID = 0;
    std::wstring deviceUUID; // the device's by-id path as listed
};

struct _tagDeviceDiskOutParam {
    int32_t clientID = 0;
    std::wstring deviceUUID;
    double remainDiskSize = 0; // thousands of bytes
    float usedDiskPercent = 0; // a fraction from 0 to 1
};

struct _tagDiskRemainSizeParam {
    int32_t clientID = 0;
    std::wstring path;
};

struct _tagDiskRemainSizeCallBack {
    int32_t clientID = 0;
    double remainDiskSize = 0; // free thousands of bytes less the 200000 reserve; may be negative
};

struct _tagCurrentMountPathCallBack {
    int32_t clientID = 0;
    std::wstring mountPath;
};

struct _tagDeviceMount {
    int32_t clientID = 0;
    std::wstring deviceUUID;
    bool writable = true;    // false asks for a read-only mount
    int32_t unmountType = 0; // the panel's own value, not read by the service
};

struct _tagDeviceMountCallBack {
    int32_t clientID = 0;
    std::wstring deviceUUID;
    std::wstring mountPath;
    int32_t result = 0;
};

struct _tagDeviceUnmount {
    int32_t clientID = 0;
    int32_t unmountType = 0;
    std::wstring path;
};

struct _tagDeviceUnmountCallBack {
    int32_t clientID = 0;
    int32_t unmountType = 0;
    std::wstring path;
    int32_t result = 0;
};

struct _tagDeviceFormat {
    int32_t clientID = 0;
    std::wstring deviceUUID;
    int32_t formatType = 0; // not read: every format is a FAT format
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

// File categories of the file manager's lists and jobs.
enum _emINFO_TYPE : int32_t {
    INFO_TYPE_NONE = 0,
    INFO_TYPE_LOGO = 1,
    INFO_TYPE_TITLE = 2,
    INFO_TYPE_RECORDING = 3,
    INFO_TYPE_STREAMING = 4,
    INFO_TYPE_PROJECT = 5,
    INFO_TYPE_FONT = 6,
    INFO_TYPE_MOVIE = 7,
    INFO_TYPE_TITLER_TEMPLATE = 8,
};

// What the titler reports of a title (the emType of _tagTitleChangeStatusParam).
enum _emTITLECHANGE_TYPE : int32_t {
    TITLECHANGE_NONE = 0,
    TITLECHANGE_SAVE = 1,
    TITLECHANGE_DELETE = 2,
    TITLECHANGE_FOLDER = 3,
    TITLECHANGE_ADD = 4,
    TITLECHANGE_USER_TEMPLATE = 5,
};

// Why a device is mounted or unmounted: the tag a panel view passes with its requests, echoed in the
// unmount reply so that every view can tell whose request it was.
enum _Unmount_TYPE : int32_t {
    UNMOUNT_TYPE_FILEMANAGER = 2, // the file manager tab's unmount button; every import/export mount
    UNMOUNT_TYPE_IMPORT = 3,
    UNMOUNT_TYPE_EXPORT = 4,
    UNMOUNT_TYPE_SERVICE = 5,
    UNMOUNT_TYPE_UPDATE = 6,
    UNMOUNT_TYPE_STREAMING_IMPORT = 7,
};

// The format type of a format request; the service formats every drive as FAT whatever it says.
enum _emFORMAT_TYPE : int32_t {
    FORMAT_TYPE_FAT = 0,
};

// Message types of the job notices and error reports (the values the panels know).
enum _emMSG_TYPE : int32_t {
    MSG_TYPE_NORMAL = 0,
    MSG_TYPE_DISK_ALREADY_FULL = 1,
    MSG_TYPE_FAT_FILE_TOO_LARGE = 2,
    MSG_TYPE_READ_ONLY = 3,
    MSG_TYPE_ILLEGAL_FILE = 4,
    MSG_TYPE_LOGO_TOO_LARGE = 5,
    MSG_TYPE_DEVICE_ERROR = 6,
    MSG_TYPE_DEVICE_ERROR_HFS = 7,
    MSG_TYPE_FILE_EXIST = 8,
    MSG_TYPE_JOB_BUSY = 11,
    MSG_TYPE_PICTURE_TOO_LARGE = 12,
    MSG_TYPE_DEVICE_GONE = 13,
    MSG_TYPE_NAME_TOO_LONG = 14,
    MSG_TYPE_FORMAT_FAILED = 16,
    MSG_TYPE_DISK_FULL = 17,
    MSG_TYPE_FILE_SKIPPED = 18,
    MSG_TYPE_FILE_DONE = 19,
    MSG_TYPE_NO_SPACE = 20,
    MSG_TYPE_MOVIE_PROGRESS = 31,
    MSG_TYPE_TEMPLATES_AT_MAX = 32,
    MSG_TYPE_TEMPLATES_BEYOND_MAX = 33,
};

// A batch request of a file list.
struct _tagFilesTransNum {
    int32_t clientID = 0;
    int32_t transPos = 0; // first list position wanted, from 0
    int32_t transNum = 0; // greatest number of records wanted
};

// The most records a client takes for one file list. The library lists have no limit of their own; a
// whole disk of the shortest clips stays far below it.
constexpr int kMaxListedFiles = 100000;

// One batch of a file list: records from transPos on, remainNum records after them.
struct _tagFileParam {
    int32_t clientID = 0;
    int32_t transPos = 0;
    int32_t num = 0;
    int32_t remainNum = 0;
    int32_t size = 0; // byte length of the packed records
    std::vector<_tagFileInfo> fileList;
};

// The remaining space of the data disk, in thousands of bytes, and its used fraction.
struct _tagLocalDiskParam {
    int32_t clientID = 0;
    double remainDiskSize = 0;
    float usedDiskPercent = 0;
};

struct _tagCancelCallbackInfo {
    int32_t clientID = 0;
    int32_t msgType = 0;
};

// A job's problem with one file, settled by the operator's choice.
struct _tagFileManagerErrorMsgParam {
    std::wstring wstrName;
    int32_t iFileWidth = -1;
    int32_t iFileHeight = -1;
    int32_t msgType = 0;
    std::wstring wstrVideoCodec;
    std::wstring wstrAudioCodec;
    int32_t iFrameRateNum = 0;
    int32_t iFrameRateDen = 0;
    int32_t iSampleRate = 0;
};

struct _tagDeleteParam {
    int32_t clientID = 0;
    int32_t fileType = 0;
    int32_t size = 0;
    int32_t num = 0;
    std::vector<int32_t> deleteList;
};

// One source of an import and the flag the client sets for it.
struct _tagImportInfo {
    std::wstring path;
    bool flag = false;
};

struct _tagImportParam {
    int32_t clientID = 0;
    int32_t num = 0;
    int32_t size = 0;
    std::vector<_tagImportInfo> importList;
    bool isSendFinish = false;
    int32_t total = 0;
};

struct _tagExportParam {
    int32_t clientID = 0;
    int32_t size = 0;
    int32_t num = 0;
    std::wstring exportPath;
    std::wstring deviceUUID;
    std::vector<int32_t> exportList;
};

struct _tagReNameInfo {
    int32_t ID = -1;
    std::wstring name;
};

struct _tagReNameParam {
    int32_t clientID = 0;
    int32_t reNameType = 0;
    _tagReNameInfo reNameInfo;
};

struct _tagChangeFolderNameParam {
    int32_t clientID = 0;
    std::wstring wstrOldName;
    std::wstring wstrNewName;
};

struct _tagTitleChangeStatusParam {
    int32_t iClientID = 0;
    std::wstring wstrArchivePath;
    int32_t emType = 0;
};

// One entry of a delete job: the item and the file or folder to remove.
struct _tagDeleteThreadInfo {
    int32_t id = -1;
    std::wstring path;
};

struct _tagDeleteNotify {
    int32_t ID = -1;
    int32_t fileType = 0;
    int32_t msgType = 0;
    std::wstring path;
    float percent = 0;
    double remainDiskSize = 0;
    float usedDiskPercent = 0;
};

struct _tagExportNotify {
    int32_t ID = -1;
    int32_t fileType = 0;
    int32_t msgType = 0;
    float percent = 0;
    double remainDiskSize = 0;
    float usedDiskPercent = 0;
};

struct _tagImportNotify {
    int32_t fileType = 0;
    int32_t msgType = 0;
    float percent = 0;
    double remainDiskSize = 0;
    float usedDiskPercent = 0;
    std::wstring path; // the source file
    _tagFileInfo fileInfo;
};

struct _tagRenameNotify {
    int32_t fileType = 0;
    int32_t modifyType = 0;
    int32_t ID = -1;
    std::wstring wstrOldName;
    std::wstring wstrOldPath;
    std::wstring wstrNewName;
    std::wstring wstrNewPath;
};

// Progress of a device format.
struct _tagDeviceFormatNotify {
    std::wstring wstrName;
    int32_t msgType = 0;
    float progress = 0;
    double remainDiskSize = 0; // always 0
    float usedDiskPercent = 0; // always 0
};

} // namespace FileManagerDefine
