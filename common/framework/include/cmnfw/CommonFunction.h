// Stateless helpers of the back-end: the text forms of stored enumerations, booleans and numbers,
// wide/narrow text, command-byte hex dumps, and the file, folder and order-list utilities.
//
// Wide and narrow text are converted as UTF-8 by the one converter of the framework, whatever the
// process locale. Enumerations are passed as their integer values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Which project list getOrder reads.
enum emSortType {
    emSortType_Logo1 = 1,
    emSortType_Logo2 = 2,
    emSortType_Title1 = 3,
    emSortType_Title2 = 4,
    emSortType_Input = 5,
    emSortType_Aux = 6,
    emSortType_Scene = 7,
};

class CommonFunction {
public:
    CommonFunction() = default;
    ~CommonFunction() = default;

    // ---- enumerations <-> the texts of the stored data files ----
    static std::string monitorToString(int value);
    static int stringToMonitorType(const std::string& text);
    static std::string inputDataTypeToString(int value);
    static int stringToInputDataType(const std::string& text);
    static std::string auxTypeToString(int value);
    static int stringToAuxType(const std::string& text);
    static std::string whiteBalanceToString(int value);
    static int stringToWhiteBalance(const std::string& text);
    static std::string sizeToString(int value);
    static int stringToSIZE(const std::string& text);
    static std::string CAMTypeToString(int value);
    static int stringToCAMType(const std::string& text);
    static std::string resetTypeToString(int value);
    static int stringToResetType(const std::string& text);

    // ---- scalars ----
    static std::string boolToStringType(bool value);
    static bool stringToBoolType(const std::string& text);
    static std::string intToStringType(int32_t value);
    static std::string int64ToString(int64_t value);
    static int64_t stringToInt64(const std::string& text);
    // Nine significant digits, "C" number form whatever the locale.
    static std::string floatToStringType(float value);
    static float stringToFloatType(const std::string& text);

    // ---- text ----
    // Text that cannot be converted gives the empty string.
    static std::string wstringToStringType(const std::wstring& text);
    static std::wstring stringToWstring(const std::string& text);
    // Narrow (UTF-8) text with "A".."Z" lower-cased; bytes of other characters stay as they are.
    static std::string changeFormatUpperToLower(const std::wstring& text);

    // ---- hex text of command bytes (for the hardware command logs) ----
    static std::string decimalToHexString(int32_t value);
    static std::wstring decimalToHex(int32_t value);
    // "01 0A FF " for the bytes 0x01 0x0A 0xFF; empty for a count of 0 or less.
    static std::wstring commandToWstring(const unsigned char* bytes, int32_t count);
    // At most 16 bytes, ending after the first 0xFF: "81 01 06 01 FF".
    static std::string cameraCommandToString(const unsigned char* command);

    // ---- order texts of the project lists ("3,1,2," and "#" ending the list) ----
    // Supplies the order text of one list; installed by the data registry. Without a source (no
    // registry), or when it returns false, getOrder leaves the array untouched.
    using OrderTextSource = std::function<bool(int sortType, std::string& text)>;
    static void setOrderTextSource(OrderTextSource source);
    // Fills ids with the list's ids in display order. At most capacity ids are written: a text that
    // holds more is refused (logged, array untouched, -1). Otherwise the number of ids written;
    // -1 also for an unknown sort type or a missing list.
    static int getOrder(int sortType, int32_t* ids, size_t capacity);
    // Same rule for one text.
    static int stringArrayIntoIntArray(const std::string& text, int32_t* ids, size_t capacity);
    // The order text of a list object of the data registry; empty for a null list.
    template <class List> static std::string getLogoOrderContent(List* list) {
        return list ? list->getOrder() : std::string();
    }
    template <class List> static std::string getTitleOrderContent(List* list) {
        return list ? list->getOrder() : std::string();
    }
    template <class List> static std::string getInputOrderContent(List* list) {
        return list ? list->getInputOrder() : std::string();
    }
    template <class List> static std::string getAuxOrderContent(List* list) {
        return list ? list->getAuxOrder() : std::string();
    }
    template <class List> static std::string getSceneOrderContent(List* list) {
        return list ? list->getSceneOrder() : std::string();
    }

    // ---- imported file names ----
    static bool isFontRight(const std::wstring& path);
    static bool isPictureRight(const std::wstring& path);

    // ---- pictures (defined in the imaging library: link `imaging` to use them) ----
    static bool getPathIsAvailable(const std::wstring& path);
    static void getPictureSize(const std::wstring& path, int32_t& width, int32_t& height);
    // For the add-source size record (width, height).
    template <class PicSize> static void getPictureSize(const std::wstring& path, PicSize& size) {
        int32_t width = 0, height = 0;
        getPictureSize(path, width, height);
        auto& [w, h] = size;
        w = width;
        h = height;
    }

    // ---- folders, renames, copies ----
    static void createDirectory(const std::wstring& path);
    // Creates the missing folders of the file's parent path; false when the file system refuses.
    static bool createDir(const std::string& filePath);
    // True when the move succeeded.
    static bool rename(const std::string& oldPath, const std::string& newPath);
    // Never replaces anything that exists at newPath (see RenameNoReplace.h).
    static bool renameFolderName(const std::wstring& oldPath, const std::wstring& newPath);
    // Recursive copy of a folder over another (existing files replaced, each whole and synced). The
    // temporaries of writers cut short are left out. The copy goes on past a failed entry, but any
    // failure makes the result false.
    static bool copyFile(const std::string& sourceFolder, const std::string& destinationFolder);
    // Test hook: copyFile stops with a failure once `files` more files have been copied (a copy cut
    // short); a negative value turns the fault off.
    static void setCopyFaultAfter(long files);
    // A fresh, empty folder "<parent>/.<tag>.XXXXXX" of mode 0755, for building a replacement beside
    // what it replaces; empty on failure (errno tells why).
    static std::string makeTempFolderIn(const std::string& parent, const char* tag);

    // ---- sizes (thousands of bytes are units of 1000) ----
    static int32_t getFileSize(const std::wstring& path);
    static float getFileSizeFloat(const std::wstring& path);
    // Bytes of all files below the folder plus 4 per sub-folder; a folder whose listing fails counts 0.
    static uint64_t getFolderSize(const std::wstring& path);
    // Capacity and space available to users, in thousands of bytes; false (outputs unchanged) on error.
    static bool getDiskSize(const std::wstring& path, double& capacity, double& available);

    // ---- modification time of a file, local time ----
    static bool fileModificationTime(const std::string& path, int32_t& hour, int32_t& minute, int32_t& second,
                                     int32_t& year, int32_t& month, int32_t& day);
    // For the add-source time record (hour, minute, second); untouched when the time cannot be read.
    template <class Time> static void analysisTimeString(const std::string& path, Time& time) {
        int32_t h, mi, s, y, mo, d;
        if (!fileModificationTime(path, h, mi, s, y, mo, d))
            return;
        auto& [th, tm, ts] = time;
        th = h;
        tm = mi;
        ts = s;
    }
    // For the add-source date record (year, month 1-12, day).
    template <class Date> static void analysisDateString(const std::string& path, Date& date) {
        int32_t h, mi, s, y, mo, d;
        if (!fileModificationTime(path, h, mi, s, y, mo, d))
            return;
        auto& [dy, dm, dd] = date;
        dy = y;
        dm = mo;
        dd = d;
    }

    // ---- one request per 20 ms ----
    // True when the caller may go ahead: forced, or at least 20000 microseconds after the last call
    // that went ahead. A refused call does not move the window.
    static bool filter(bool force);
    // Wall clock used by filter (seconds, microseconds); null restores gettimeofday. For tests.
    using FilterClock = void (*)(long& seconds, long& microseconds);
    static void setFilterClock(FilterClock clock);
};
