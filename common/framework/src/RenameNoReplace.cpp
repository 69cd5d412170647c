// The one no-replace rename of the system.
#include <cmnfw/RenameNoReplace.h>

#include <cmnfw/Utf8.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int renameNoReplace(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty())
        return -ENOENT;
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -errno;
    // File systems without the flag. A file goes by link and unlink, which refuses an existing
    // target by itself; a folder cannot be linked, so its target is tested first.
    struct stat st;
    if (lstat(from.c_str(), &st) != 0)
        return -errno;
    if (S_ISDIR(st.st_mode)) {
        if (lstat(to.c_str(), &st) == 0)
            return -EEXIST;
        if (errno != ENOENT)
            return -errno;
        return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : -errno;
    }
    if (link(from.c_str(), to.c_str()) != 0)
        return -errno;
    if (unlink(from.c_str()) != 0) {
        const int err = errno;
        unlink(to.c_str());
        return -err;
    }
    return 0;
}

int renameNoReplace(const std::wstring& from, const std::wstring& to) {
    std::string f, t;
    if (!utf8::ws2s(from, f) || !utf8::ws2s(to, t))
        return -EINVAL;
    return renameNoReplace(f, t);
}
