#include "PathCheck.h"

#include "MediaServiceMain.h"

#include <cmnfw/PathGuard.h>
#include <j4sys.h>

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
    return PathGuard::isWithin(std::string(root.data()), narrow);
}

} // namespace MediaPaths
