#include "PathCheck.h"

#include "MediaServiceMain.h"

#include <cmnfw/PathGuard.h>
#include <j4sys.h>

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <vector>

namespace MediaPaths {

bool isWritableTarget(const std::wstring& path) {
    const std::string narrow = MediaServiceMain::wstringToStringType(path);
    if (narrow.empty() || narrow.front() != '/')
        return false;
    const ssize_t len = j4sys_getenv_qv_data(nullptr, 0);
    if (len < 1)
        return false;
    std::vector<char> root(static_cast<size_t>(len) + 1, '\0');
    if (j4sys_getenv_qv_data(root.data(), root.size()) < 1)
        return false;
    const std::string dataRoot(root.data());
    if (!PathGuard::isWithin(dataRoot, narrow))
        return false;
    // A link as the last component is written through: its target must lie inside as well, and a
    // link to nothing could be pointed anywhere.
    struct stat st {};
    if (::lstat(narrow.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (!::realpath(narrow.c_str(), resolved))
            return false;
        return PathGuard::isWithin(dataRoot, std::string(resolved));
    }
    return true;
}

} // namespace MediaPaths
