// C++ face of the library's atomic writer and bounded reader.
#include <cmnfw/AtomicFile.h>

#include <cmnfw/Utf8.h>
#include <j4sys.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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

bool readStoredFile(const std::string& path, size_t limit, std::string& bytes, std::string& reason) {
    bytes.clear();
    if (path.empty() || path.find('\0') != std::string::npos) {
        reason = "it has no usable name";
        return false;
    }
    char* data = nullptr;
    size_t len = 0;
    const int rc = j4sys_read_file_bounded(path.c_str(), limit, &data, &len);
    switch (rc) {
    case 0:
        bytes.assign(data, len);
        std::free(data);
        return true;
    case -EISDIR:
        reason = "it is a folder";
        break;
    case -EINVAL:
        reason = "it is not a regular file";
        break;
    case -EFBIG:
        reason = "it is larger than " + std::to_string(limit) + " bytes";
        break;
    default:
        reason = std::strerror(-rc);
    }
    return false;
}
