/*
 * Lists a folder for a file view: subfolders first, then the files whose extension is wanted, each
 * with its name, path, date and size. getFileInfoList checks the folder and runs the walk, which
 * fills one record per entry through getFileInfo; the same date helper also serves
 * getFileDateAndSize for a single entry. Text passes between wide strings for names and UTF-8
 * strings for system calls. Sizes are in units of 1000 bytes, and the helpers report trouble by a
 * zero or an untouched output rather than by an exception of their own.
 */
#include <subpanelcommon/FileInfoFilter.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/Utf8.h>

#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <time.h>

namespace fs = std::filesystem;

namespace {
// Counted in wide characters without the extension, so "clip.tar.gz" counts as 8.
constexpr size_t kMaxStem = 225;

std::wstring toWide(const QString& text) {
    return text.toStdWString();
}

QString toQString(const std::wstring& text) {
    return QString::fromStdWString(text);
}

// The extension of a name: from its last "." to the end, dot included; empty without a dot.
template <class S> S extensionOf(const S& name) {
    const auto dot = name.rfind(typename S::value_type('.'));
    return dot == S::npos ? S() : name.substr(dot);
}

// The walk proper; false on any file-system error, so that the caller returns nothing.
bool listFolder(const QStringList& suffixes, const std::wstring& folder, const std::string& narrowFolder,
                QList<_tagDeivceFileInfo>& folders, QList<_tagDeivceFileInfo>& files) {
    std::error_code ec;
    fs::directory_iterator it(fs::path(narrowFolder), ec), end;
    if (ec)
        return false;
    for (; it != end; it.increment(ec)) {
        if (ec)
            return false;
        const std::wstring name = FileInfoFilter::stringToWstring(it->path().filename().string());
        const std::wstring extension = extensionOf(name);
        if (name.size() - extension.size() > kMaxStem)
            continue;
        // Hidden entries are left out, folders included.
        if (!name.empty() && name.front() == L'.')
            continue;
        std::error_code statError;
        const fs::file_status status = fs::status(it->path(), statError); // a link to a folder counts
        // A missing target is tolerated, as with a dangling link: such an entry can still be
        // listed by its suffix, with size 0 and an unset date. Another error, such as a loop of
        // links, gives up the whole listing.
        if (statError && statError != std::errc::no_such_file_or_directory)
            return false;
        _tagDeivceFileInfo record;
        if (!statError && fs::is_directory(status)) {
            FileInfoFilter::getFileInfo(record, folder, name);
            record.isFolder = true;
            folders.append(record);
        } else if (FileInfoFilter::isContainsSuffix(suffixes, name)) {
            FileInfoFilter::getFileInfo(record, folder, name);
            record.isFolder = false;
            files.append(record);
        }
    }
    return true;
}
} // namespace

QList<_tagDeivceFileInfo> FileInfoFilter::getFileInfoList(QStringList suffixes, QString folder) {
    // The path goes to UTF-8 and back first, so that the folder opened and the path written into
    // the records come from the same converted text.
    const std::wstring wide = stringToWstring(wstringToStringType(toWide(folder)));
    const std::string narrow = wstringToStringType(wide);
    QList<_tagDeivceFileInfo> folders, files;
    if (isErrorPath(narrow))
        return {};
    try {
        // On failure the records gathered so far are dropped; the caller gets an empty list, just
        // as for an empty folder.
        if (!listFolder(suffixes, wide, narrow, folders, files))
            return {};
    } catch (...) {
        return {};
    }
    // Folders come before files, but within each group the order is that of the directory walk,
    // which is unspecified; a view that needs sorting must do it itself.
    return folders + files;
}

void FileInfoFilter::getFileDateAndSize(QString folder, QString name, _tagFileDateTime& date, int& size) {
    const std::string narrow = wstringToStringType(stringToWstring(wstringToStringType(toWide(folder))));
    // When the folder itself is not usable, date and size keep the caller's values, so they should
    // be set beforehand.
    if (isErrorPath(narrow))
        return;
    const std::string path = narrow + "/" + wstringToStringType(toWide(name));
    getDateTimeString(path, date);
    size = static_cast<int>(getFolderSize(stringToWstring(path)));
}

// Leaves isFolder to the caller. A folder's record gets size 0 here, because getFileSize measures
// regular files only.
void FileInfoFilter::getFileInfo(_tagDeivceFileInfo& record, std::wstring folder, std::wstring name) {
    _tagFileDateTime date;
    getDateTimeString(wstringToStringType(folder) + "/" + wstringToStringType(name), date);
    record.fileName = toQString(name);
    record.dateTime = date;
    record.fileSize = getFileSize(folder + L"/" + name);
    record.filePath = toQString(folder) + QLatin1Char('/') + record.fileName;
}

int32_t FileInfoFilter::getFileSize(std::wstring path) {
    struct stat st;
    if (stat(wstringToStringType(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    // Whole thousands, rounded down: 999 bytes give 0 and 1999 give 1. The division comes before
    // the narrowing, so the result fits up to about 2.1 TB.
    return static_cast<int32_t>(static_cast<uint64_t>(st.st_size) / 1000);
}

uint64_t FileInfoFilter::getFolderSize(std::wstring path) {
    // The one folder-size rule of the system: the byte total once divided by 1000.
    return CommonFunction::getFolderSize(path) / 1000;
}

void FileInfoFilter::getDateTimeString(std::string path, _tagFileDateTime& record) {
    struct stat st;
    // stat follows links, so a link shows its target's date. On failure the record is left as it
    // came in.
    if (stat(path.c_str(), &st) != 0)
        return;
    struct tm local;
    if (!localtime_r(&st.st_mtime, &local))
        return;
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become January 2024.
    record.year = local.tm_year + 1900;
    record.month = local.tm_mon + 1;
    record.day = local.tm_mday;
    record.hour = local.tm_hour;
    record.minute = local.tm_min;
    record.second = local.tm_sec;
}

// True when the path is not a folder that can be examined, so a plain file counts as an error too.
bool FileInfoFilter::isErrorPath(std::string path) {
    std::error_code ec;
    return !fs::is_directory(fs::path(path), ec) || ec;
}

// Only the name is lowered, so the suffixes must be given in lower case and with their dot:
// "CLIP.MOV" matches ".mov" but neither "mov" nor ".MOV".
bool FileInfoFilter::isContainsSuffix(QStringList suffixes, std::wstring name) {
    const std::string extension = extensionOf(changeFormatUpperToLower(name));
    for (const QString& suffix : suffixes) {
        if (suffix.toLatin1().toStdString() == extension)
            return true;
    }
    return false;
}

std::string FileInfoFilter::changeFormatUpperToLower(std::wstring text) {
    std::string narrow = wstringToStringType(text);
    // Only A to Z: the bytes of multibyte characters stay as they are.
    for (char& c : narrow) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return narrow;
}

std::string FileInfoFilter::wstringToStringType(std::wstring text) {
    return utf8::ws2sOrReplace(text);
}

std::wstring FileInfoFilter::stringToWstring(std::string text) {
    return utf8::s2wsOrReplace(text);
}
