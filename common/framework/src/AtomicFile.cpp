// C++ face of the library's atomic writer.
#include <cmnfw/AtomicFile.h>

#include <cmnfw/Utf8.h>
#include <j4sys.h>

#include <cerrno>

int writeFileAtomic(const std::string& path, const void* data, size_t len, mode_t mode) {
    if (path.empty() || path.find('\0') != std::string::npos)
        return -EINVAL;
    return j4sys_write_file_atomic(path.c_str(), data, len, mode);
}

int writeFileAtomic(const std::string& path, const std::string& bytes, mode_t mode) {
    return writeFileAtomic(path, bytes.data(), bytes.size(), mode);
}

int writeFileAtomic(const std::wstring& path, const std::string& bytes, mode_t mode) {
    std::string narrow;
    if (!utf8::ws2s(path, narrow))
        return -EINVAL;
    return writeFileAtomic(narrow, bytes.data(), bytes.size(), mode);
}
