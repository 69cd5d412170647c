// Grows the buffer until the library's joined path fits.
#include <cmnfw/SystemPath.h>

#include <j4sys.h>

#include <cerrno>

namespace {
std::string joined(ssize_t (*join)(char*, size_t, const char*), const std::string& absPath) {
    for (size_t size = 256; size <= (1u << 20); size *= 2) {
        std::string buf(size, '\0');
        ssize_t n = join(&buf[0], buf.size(), absPath.c_str());
        if (n >= 0) {
            buf.resize(static_cast<size_t>(n));
            return buf;
        }
        if (n != -ENAMETOOLONG)
            break;
    }
    return std::string();
}
} // namespace

std::string sysPath(const std::string& absPath) {
    return joined(j4sys_syspath, absPath);
}
std::string livePath(const std::string& absPath) {
    return joined(j4sys_livepath, absPath);
}
