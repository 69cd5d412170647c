/*
 * Gives the titler its system and disk services: the path prefix, free space, folder sizes,
 * copying and folder creation. Wide paths are converted to UTF-8 bytes before they reach the file
 * system calls made here. Sizes are returned in units of 1000 bytes, rounded down, so free space
 * and folder size can be compared directly.
 */
#include <titler/SystemInfo.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/Singleton.h>
#include <cmnfw/Utf8.h>

#include <j4sys.h>
#include <j4sys_fs.h>

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {
LazySingleton<SystemInfo> gSystemInfo;
}

SystemInfo* SystemInfo::getInstance() {
    return gSystemInfo.get([] { return new SystemInfo(); });
}

SystemInfo::SystemInfo() {
    mInitialized = j4sys_init() >= 0;
}

// The first call, with no buffer, only asks for the length; the second fills a buffer one byte
// longer, which leaves room for the terminator. An empty prefix or a failure gives an empty
// string.
QString SystemInfo::getPrefixPath() {
    ssize_t length = j4sys_getenv_qv_prefix(nullptr, 0);
    if (length <= 0)
        return QString();
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    if (j4sys_getenv_qv_prefix(buffer.data(), buffer.size()) < 0)
        return QString();
    return QString::fromUtf8(buffer.data());
}

namespace {
// While this function is empty, getDiskRemainSize asks the system.
std::function<long(const std::wstring&)>& remainForTest() {
    static std::function<long(const std::wstring&)> f;
    return f;
}
} // namespace

void SystemInfo::setDiskRemainSizeForTest(std::function<long(const std::wstring&)> remain) {
    remainForTest() = std::move(remain);
}

// 1,234,567 bytes give 1234. A failed query gives 0, which a caller can't tell from a full disk.
long SystemInfo::getDiskRemainSize(std::wstring path) {
    if (remainForTest())
        return remainForTest()(path);
    int64_t bytes = j4sys_fs_remain(wstringToStringType(path).c_str());
    return bytes < 0 ? 0 : static_cast<long>(bytes / 1000);
}

long SystemInfo::getFolderSize(std::wstring path) {
    std::error_code ec;
    if (!fs::exists(fs::path(wstringToStringType(path)), ec))
        return 0;
    return static_cast<long>(CommonFunction::getFolderSize(path) / 1000);
}

bool SystemInfo::copyFolderFiles(std::string source, std::string target) {
    if (source.empty() || target.empty())
        return false;
    return CommonFunction::copyFile(source, target);
}

// Replaces an existing target file, but does not create the target's folder.
bool SystemInfo::copyFolderFile(std::string source, std::string target) {
    std::error_code ec;
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
    return !ec;
}

// create_directories returns false when there was nothing to create, so an existing path is
// answered first. That check also accepts a path that is a plain file.
bool SystemInfo::createFolders(std::wstring path) {
    std::error_code ec;
    const fs::path p(wstringToStringType(path));
    if (fs::exists(p, ec))
        return true;
    return fs::create_directories(p, ec) && !ec;
}

std::wstring SystemInfo::stringToWstring(const std::string& text) {
    return utf8::s2wsOrReplace(text);
}

std::string SystemInfo::wstringToStringType(const std::wstring& text) {
    return utf8::ws2sOrReplace(text);
}
