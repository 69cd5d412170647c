// The stateless lister of device and disk folders: one level of a folder as name, modification time,
// size (kilobytes of 1000 bytes) and full path, sub-folders first, then the files whose extension is
// in a suffix list. Nothing is cached; every call reads the file system on the caller's thread. Paths
// are UTF-8 on the file system (the one converter, utf8::), whatever the locale says.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>

struct _tagFileDateTime {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
};

struct _tagDeivceFileInfo {
    QString fileName;
    _tagFileDateTime dateTime;
    int32_t fileSize = 0; // kilobytes of 1000 bytes, truncated; 0 for a folder
    QString filePath;     // the listed folder as given, "/", fileName
    bool isFolder = false;
};

class FileInfoFilter {
public:
    FileInfoFilter() = default;
    ~FileInfoFilter() = default;

    // Sub-folders, then the files whose lower-cased extension is one of suffixes ("." included), in
    // the order the file system gives them; hidden entries and stems over 225 characters are left
    // out. Empty when the folder cannot be read (any error during the walk).
    static QList<_tagDeivceFileInfo> getFileInfoList(QStringList suffixes, QString folder);
    // Date and size (a folder's whole tree) of one entry; the outputs stay untouched when the folder
    // is missing.
    static void getFileDateAndSize(QString folder, QString name, _tagFileDateTime& date, int& size);
    // Fills fileName, dateTime, fileSize and filePath (not isFolder) for folder/name.
    static void getFileInfo(_tagDeivceFileInfo& record, std::wstring folder, std::wstring name);
    // Kilobytes of one regular file; 0 for anything else or on error.
    static int32_t getFileSize(std::wstring path);
    // Kilobytes of a file or of a folder tree (bytes of every file plus 4 per sub-folder, divided by
    // 1000 once); 0 on error.
    static uint64_t getFolderSize(std::wstring path);
    // The path's modification time in local time; the record stays as it was when it cannot be read.
    static void getDateTimeString(std::string path, _tagFileDateTime& record);
    // True unless the path exists and is a folder.
    static bool isErrorPath(std::string path);
    // The name's lower-cased extension (from the last ".", else empty) equals one of suffixes.
    static bool isContainsSuffix(QStringList suffixes, std::wstring name);
    static std::string changeFormatUpperToLower(std::wstring text);
    static std::string wstringToStringType(std::wstring text);
    static std::wstring stringToWstring(std::string text);
};
