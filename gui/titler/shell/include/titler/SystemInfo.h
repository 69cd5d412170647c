// The operating-system services the titler needs besides its IPC clients: the installation prefix,
// free disk space and folder sizes (units of 1000 bytes), copies of title folders and files, folder
// creation and the narrow/wide conversions they use (UTF-8, whatever the process locale).
#pragma once

#include <QString>

#include <functional>
#include <string>

class SystemInfo {
public:
    static SystemInfo* getInstance();

    QString getPrefixPath();
    // Free space of the file system that holds the path; 0 when it cannot be told.
    long getDiskRemainSize(std::wstring path);
    // Tests only: free space (units of 1000 bytes) answered by the function in place of the disk's;
    // an empty function gives the disk back.
    static void setDiskRemainSizeForTest(std::function<long(const std::wstring&)> remain);
    // Bytes of every file below the path plus 4 per sub-folder, divided by 1000 once; 0 for a missing
    // path or an error.
    long getFolderSize(std::wstring path);
    // Copies the source folder over the target (created when missing); false when any step failed.
    bool copyFolderFiles(std::string source, std::string target);
    // Copies one file, replacing the target; false when the copy failed.
    bool copyFolderFile(std::string source, std::string target);
    bool createFolders(std::wstring path);
    static std::wstring stringToWstring(const std::string& text);
    static std::string wstringToStringType(const std::wstring& text);

private:
    SystemInfo();
    bool mInitialized = false;
};
