// CommonFunction: file, folder and list helpers of the back-end's data managers and file jobs. No error
// escapes: every function turns a file-system failure into its failure result.
#include <cmnfw/CommonFunction.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/RenameNoReplace.h>
#include <j4sys.h>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::mutex g_orderMutex;
CommonFunction::OrderTextSource g_orderSource;

std::mutex g_filterMutex;
long g_lastSeconds = 0; // stLastTime: the last call that went ahead
long g_lastMicroseconds = 0;
CommonFunction::FilterClock g_filterClock = nullptr;

// Files copyFile may still copy before it fails (test hook); negative: no fault.
std::atomic<long> g_copyFault{-1};

// Deeper than any real folder tree: a copy into its own source stops here.
constexpr int kMaxFolderDepth = 128;

// The folders being walked, by device and inode: a link back to one of them is not entered again,
// so a link loop neither recurses without end nor multiplies the walk.
class Ancestors {
public:
    bool enter(const fs::path& folder) {
        struct stat st;
        if (stat(folder.c_str(), &st) != 0)
            return false;
        for (const auto& a : chain_)
            if (a.first == st.st_dev && a.second == st.st_ino)
                return false;
        chain_.emplace_back(st.st_dev, st.st_ino);
        return true;
    }
    void leave() { chain_.pop_back(); }

private:
    std::vector<std::pair<dev_t, ino_t>> chain_;
};

fs::path narrowPath(const std::wstring& path) {
    return fs::path(CommonFunction::wstringToStringType(path));
}

// The file name's extension, lower-cased, from its last "." (dot included).
std::string lowerExtension(const std::wstring& path) {
    const std::string lower = CommonFunction::changeFormatUpperToLower(path);
    const std::string::size_type slash = lower.find_last_of('/');
    const std::string name = slash == std::string::npos ? lower : lower.substr(slash + 1);
    const std::string::size_type dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

bool extensionIn(const std::wstring& path, std::initializer_list<const char*> list) {
    try {
        const std::string ext = lowerExtension(path);
        if (ext.empty())
            return false;
        for (const char* e : list)
            if (ext == e)
                return true;
    } catch (...) {
    }
    return false;
}

uint64_t folderEntries(const fs::path& path, Ancestors& ancestors);

uint64_t folderBytes(const fs::path& path, Ancestors& ancestors) {
    std::error_code ec;
    if (!fs::exists(path, ec))
        return 0;
    if (!fs::is_directory(path, ec)) {
        const uintmax_t size = fs::file_size(path, ec);
        return ec ? 0 : uint64_t(size);
    }
    if (!ancestors.enter(path))
        return 0;
    const uint64_t total = folderEntries(path, ancestors);
    ancestors.leave();
    return total;
}

uint64_t folderEntries(const fs::path& path, Ancestors& ancestors) {
    std::error_code ec;
    uint64_t total = 0;
    fs::directory_iterator it(path, ec), end;
    if (ec)
        return 0;
    for (; it != end; it.increment(ec)) {
        if (ec)
            return 0;
        const fs::path entry = it->path();
        std::error_code e2;
        if (fs::is_directory(entry, e2)) {
            total += folderBytes(entry, ancestors) + 4;
        } else {
            const uintmax_t size = fs::file_size(entry, e2);
            if (e2)
                return 0;
            total += size;
        }
    }
    return ec ? 0 : total;
}

bool copyEntries(const fs::path& source, const fs::path& destination, int depth, Ancestors& ancestors);

bool copyTree(const fs::path& source, const fs::path& destination, int depth, Ancestors& ancestors) {
    if (depth > kMaxFolderDepth || !ancestors.enter(source))
        return false;
    const bool ok = copyEntries(source, destination, depth, ancestors);
    ancestors.leave();
    return ok;
}

bool copyEntries(const fs::path& source, const fs::path& destination, int depth, Ancestors& ancestors) {
    std::error_code ec;
    if (!fs::exists(destination, ec)) {
        fs::create_directories(destination, ec);
        if (ec)
            return false;
        // The new folder's name is as durable as the files copied into it.
        j4sys_sync_folder(destination.parent_path().c_str());
    }
    bool ok = true;
    fs::directory_iterator it(source, ec), end;
    if (ec)
        return false;
    for (; it != end; it.increment(ec)) {
        if (ec)
            return false;
        const fs::path from = it->path();
        const fs::path to = destination / from.filename();
        // What a writer cut short left (a temporary file, a replacement folder being built) is no part
        // of what is copied.
        if (j4sys_is_write_temporary(from.filename().c_str()))
            continue;
        std::error_code e2;
        if (fs::is_directory(from, e2)) {
            ok = copyTree(from, to, depth + 1, ancestors) && ok;
        } else if (fs::is_regular_file(from, e2)) {
            long left = g_copyFault.load();
            while (left >= 0 && !g_copyFault.compare_exchange_weak(left, left - 1)) {
            }
            if (left == 0) {
                g_copyFault.store(0);
                return false;
            }
            // Whole and durable: a copy that a rename later publishes is never found empty.
            if (j4sys_copy_file_atomic(from.c_str(), to.c_str()) != 0)
                ok = false;
        }
    }
    return ok && !ec;
}

void now(long& seconds, long& microseconds) {
    if (g_filterClock) {
        g_filterClock(seconds, microseconds);
        return;
    }
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    seconds = tv.tv_sec;
    microseconds = tv.tv_usec;
}

} // namespace

void CommonFunction::setOrderTextSource(OrderTextSource source) {
    std::lock_guard<std::mutex> lock(g_orderMutex);
    g_orderSource = std::move(source);
}

int CommonFunction::getOrder(int sortType, int32_t* ids, size_t capacity) {
    if (sortType < emSortType_Logo1 || sortType > emSortType_Scene)
        return -1;
    OrderTextSource source;
    {
        std::lock_guard<std::mutex> lock(g_orderMutex);
        source = g_orderSource;
    }
    std::string text;
    if (!source || !source(sortType, text))
        return -1;
    return stringArrayIntoIntArray(text, ids, capacity);
}

int CommonFunction::stringArrayIntoIntArray(const std::string& text, int32_t* ids, size_t capacity) {
    std::vector<int32_t> parsed;
    std::string::size_type start = 0, comma;
    while ((comma = text.find(',', start)) != std::string::npos) {
        const std::string item = text.substr(start, comma - start);
        if (item == "#")
            break;
        parsed.push_back(int32_t(std::strtol(item.c_str(), nullptr, 10)));
        start = comma + 1;
    }
    if (parsed.size() > capacity || (!ids && !parsed.empty())) {
        LOG_EVENT(4, "CommonFunction", 101, "order text holds %zu ids for %zu places; ignored", parsed.size(),
                  capacity);
        return -1;
    }
    for (size_t i = 0; i < parsed.size(); ++i)
        ids[i] = parsed[i];
    return int(parsed.size());
}

bool CommonFunction::isFontRight(const std::wstring& path) {
    return extensionIn(path, {".ttf", ".pfb", ".otf"});
}

bool CommonFunction::isPictureRight(const std::wstring& path) {
    return extensionIn(path, {".tiff", ".tif", ".jpg", ".jpe", ".jpeg", ".png"});
}

void CommonFunction::createDirectory(const std::wstring& path) {
    std::error_code ec;
    fs::create_directory(narrowPath(path), ec);
}

bool CommonFunction::createDir(const std::string& filePath) {
    try {
        const fs::path parent = fs::path(filePath).parent_path();
        if (parent.empty())
            return true;
        std::error_code ec;
        fs::create_directories(parent, ec);
        return !ec;
    } catch (...) {
        return false;
    }
}

bool CommonFunction::rename(const std::string& oldPath, const std::string& newPath) {
    std::error_code ec;
    fs::rename(oldPath, newPath, ec);
    return !ec;
}

bool CommonFunction::renameFolderName(const std::wstring& oldPath, const std::wstring& newPath) {
    // Library items: whatever exists under the new name stays.
    return renameNoReplace(oldPath, newPath) == 0;
}

void CommonFunction::setCopyFaultAfter(long files) {
    g_copyFault.store(files < 0 ? -1 : files);
}

std::string CommonFunction::makeTempFolderIn(const std::string& parent, const char* tag) {
    std::string tmpl = parent + "/." + tag + ".XXXXXX";
    if (!mkdtemp(tmpl.data()))
        return std::string();
    // mkdtemp alone would leave 0700; a replacement folder gets the mode of the folder it replaces.
    if (chmod(tmpl.c_str(), 0755) != 0) {
        const int e = errno;
        rmdir(tmpl.c_str());
        errno = e;
        return std::string();
    }
    return tmpl;
}

bool CommonFunction::copyFile(const std::string& sourceFolder, const std::string& destinationFolder) {
    try {
        Ancestors ancestors;
        return copyTree(sourceFolder, destinationFolder, 0, ancestors);
    } catch (...) {
        return false;
    }
}

int32_t CommonFunction::getFileSize(const std::wstring& path) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(narrowPath(path), ec);
    return ec ? 0 : int32_t(size / 1000);
}

float CommonFunction::getFileSizeFloat(const std::wstring& path) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(narrowPath(path), ec);
    return ec ? 0.0f : float(size) / 1000.0f;
}

uint64_t CommonFunction::getFolderSize(const std::wstring& path) {
    try {
        Ancestors ancestors;
        return folderBytes(narrowPath(path), ancestors);
    } catch (...) {
        return 0;
    }
}

bool CommonFunction::getDiskSize(const std::wstring& path, double& capacity, double& available) {
    struct statvfs st;
    if (statvfs(wstringToStringType(path).c_str(), &st) != 0)
        return false;
    capacity = double(st.f_blocks) * double(st.f_frsize) / 1000.0;
    available = double(st.f_bavail) * double(st.f_frsize) / 1000.0;
    return true;
}

bool CommonFunction::fileModificationTime(const std::string& path, int32_t& hour, int32_t& minute,
                                          int32_t& second, int32_t& year, int32_t& month, int32_t& day) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return false;
    struct tm local;
    if (!localtime_r(&st.st_mtime, &local))
        return false;
    hour = local.tm_hour;
    minute = local.tm_min;
    second = local.tm_sec;
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
    day = local.tm_mday;
    return true;
}

bool CommonFunction::filter(bool force) {
    std::lock_guard<std::mutex> lock(g_filterMutex);
    long seconds, microseconds;
    now(seconds, microseconds);
    if (!force) {
        if (seconds == g_lastSeconds && microseconds - g_lastMicroseconds <= 19999)
            return false;
        if (seconds == g_lastSeconds + 1 && microseconds + 1000000 - g_lastMicroseconds <= 19999)
            return false;
    }
    g_lastSeconds = seconds;
    g_lastMicroseconds = microseconds;
    return true;
}

void CommonFunction::setFilterClock(FilterClock clock) {
    std::lock_guard<std::mutex> lock(g_filterMutex);
    g_filterClock = clock;
}
