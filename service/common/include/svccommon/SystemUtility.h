// The back-end's one object for the system utility library: USB storage, file systems, clock and
// time zone, roots, software update, power, version, network settings and the SNMP agent. Wide
// strings of the back-end become the library's narrow (UTF-8) strings here.
#pragma once

#include <svccommon/SystemRecords.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

// Mount point of USB storage.
extern const wchar_t* const UFD_PATH;

template <class T> class LazySingleton;

class SystemUtility {
public:
    static SystemUtility* getInstance();
    static void cleanUp();

    bool initialize() { return true; }
    bool uninitialize() { return true; }

    // ---- USB storage ----
    // The caller owns the appended records.
    bool getUFDList(std::vector<FileManagerDefine::_tagDeviceInfo*>& list);
    bool getUFDFormatList(std::vector<FileManagerDefine::_tagDeviceInfo*>& list);
    // 0 also when the mount point is already in use by an earlier request.
    int mountUFD(const FileManagerDefine::_tagDeviceInfo& device, bool writable);
    bool umountUFD(const std::wstring& directory);
    // Always a FAT (vfat) format, whatever the record's type.
    int formatUFD(const FileManagerDefine::_tagDeviceInfo& device);
    // Where UFD_PATH lies on this system (under QV_ROOT).
    static std::wstring mediaMountDirectory();

    // Jobs that read from or write to the mounted USB device (exports, imports, the service-log
    // export) hold its mount point while they run; a device listing then leaves it mounted instead
    // of pulling the device from under them.
    class MediaUse {
    public:
        MediaUse();
        ~MediaUse();
        MediaUse(const MediaUse&) = delete;
        MediaUse& operator=(const MediaUse&) = delete;
    };
    int mediaUsersForTest() const { return mediaUsers.load(); }

    // ---- file systems ----
    bool getFsType(const std::wstring& path, std::wstring& type);
    long getDiskRemainSize(const std::wstring& path); // thousands of bytes
    long getDiskSize(const std::wstring& path);

    // ---- clock and time zone ----
    bool setSystemTime(const struct tm& time);
    // Local time of now in a record of the calling thread.
    bool getSystemTime(struct tm** time);
    std::wstring getCurrentTimeZoneOffset();
    // The zone of the clock file as area ("region") and the rest of its name ("city", the whole name for a
    // zone without a "/"); false, with Asia/Tokyo, when the file names no zone of the zone database.
    bool getSystemTimeZone(std::wstring& region, std::wstring& city);
    bool setSystemTimeZone(const std::wstring& region, const std::wstring& city);

    // ---- roots ----
    bool getSyetemQvDataPath(std::wstring& path);
    bool getSystemQvPrefixPath(std::wstring& path);
    bool getSystemQvRootPath(std::wstring& path);

    // ---- software update ----
    bool prepareUpdate();
    bool unzipUpdateFile(const std::wstring& package);
    bool cleanUpdateFile();
    bool updateStep(int step);
    void setIsUpdate(bool flag);
    bool getIsUpdate();

    // ---- power ----
    bool powerButtonWait(int (*callback)(void));
    static int powerButtonWaitCallBack();
    bool shutdownSystem();

    // ---- other ----
    // Outside text in the command must be quoted as one literal shell word.
    bool systemCommand(const std::string& command);
    bool getDest();
    bool getSoftWareVersionInfo(SystemSetupDef::tagSystemSoftwareVersionParam& version);
    // Replaces the agent configuration with the prepared copy in the data tree's tmp folder.
    bool overWriteConfigFile();

    // ---- network settings (eth0) ----
    int setSystemIPV4Info(SystemSetupDef::tagSystemNetworkIPV4& ipv);
    int setSystemIPV6Info(SystemSetupDef::tagSystemNetworkIPV6& ipv);
    bool getSystemIPV4Info(SystemSetupDef::tagSystemNetworkIPV4& ipv);
    bool getSystemIPV6Info(SystemSetupDef::tagSystemNetworkIPV6& ipv);
    int getErrorType(int code);
    // Setup enumeration values <-> the library's net_mode_t values.
    int getIPV4NetWorkMode(int mode);
    int getIPV6NetWorkMode(int mode);
    int getDNSNetWorkMode(int mode);
    int analysisIPV4NetWorkMode(int mode);
    int analysisIPV6NetWorkMode(int mode);
    int analysisDNSNetWorkMode(int mode);

    // ---- SNMP agent ----
    bool setSNMPInfo(SystemSetupDef::tagSystemNetworkSNMP& snmp);
    bool getSNMPInfo(SystemSetupDef::tagSystemNetworkSNMP& snmp);
    void addConfigInfo(SystemSetupDef::tagSystemNetworkSNMP snmp, FILE* file);
    int getCom2secInfoCount();
    void setSubAgentpl();
    int getNextInfo(std::string& line, std::string& token);
    void getSNMPCommunityInfo(std::string line, std::wstring& community, std::wstring& source);
    bool isAnotherIP(std::string line);

    // The com2sec block for the record (empty communities replaced by their settings).
    std::string com2secBlock(SystemSetupDef::tagSystemNetworkSNMP snmp);
    // A manager address the agent configuration accepts: empty (unused), IPv4, or IPv4/0-32.
    static bool isManagerAddress(const std::string& address);

    int getMountCountForTest();

private:
    SystemUtility() = default;
    ~SystemUtility() = default;
    friend class LazySingleton<SystemUtility>;

    bool listDevices(std::vector<FileManagerDefine::_tagDeviceInfo*>& list, bool mountableOnly);

    int mountCount = 0;
    std::mutex mountLock;
    // Counted for the process, not in the instance: a job's last release may come after the
    // instance has been cleaned up.
    static std::atomic<int> mediaUsers;
    std::atomic<bool> isUpdate{false};
};
