// One place for the checks of outside names and paths, over the library's name and path checks.
#include <cmnfw/PathGuard.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/Utf8.h>
#include <j4sys.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {
void refuse(const char* what, const std::string& value) {
    LOG_EVENT(3, "PathGuard", 101, "refused %s \"%s\"", what, value.c_str());
}
} // namespace

bool PathGuard::checkName(const std::string& name, size_t maxBytes,
                          std::initializer_list<const char*> reserved) {
    std::wstring wide;
    bool ok = name.find('\0') == std::string::npos && utf8::s2ws(name, wide) &&
              j4sys_name_check(name.c_str(), maxBytes) == 0;
    for (const char* r : reserved)
        if (ok && r && name == r)
            ok = false;
    if (!ok)
        refuse("name", utf8::ws2sOrReplace(utf8::s2wsOrReplace(name)));
    return ok;
}

bool PathGuard::checkName(const std::wstring& name, size_t maxBytes,
                          std::initializer_list<const char*> reserved) {
    std::string narrow;
    if (!utf8::ws2s(name, narrow)) {
        refuse("name", utf8::ws2sOrReplace(name));
        return false;
    }
    return checkName(narrow, maxBytes, reserved);
}

bool PathGuard::isWithin(const std::string& root, const std::string& path) {
    if (root.find('\0') != std::string::npos || path.find('\0') != std::string::npos)
        return false;
    return j4sys_path_within(root.c_str(), path.c_str()) == 1;
}

bool PathGuard::isWithin(const std::wstring& root, const std::wstring& path) {
    std::string r, p;
    return utf8::ws2s(root, r) && utf8::ws2s(path, p) && isWithin(r, p);
}

int PathGuard::removeTreeWithin(const std::string& root, const std::string& path) {
    if (path.empty() || !isWithin(root, path)) {
        refuse("removal of", path);
        return -EPERM;
    }
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    if (ec) {
        LOG_EVENT(3, "PathGuard", 102, "remove_all(%s): %s", path.c_str(), ec.message().c_str());
        return ec.value() > 0 ? -ec.value() : -EIO;
    }
    return 0;
}

int PathGuard::removeTreeWithin(const std::wstring& root, const std::wstring& path) {
    std::string r, p;
    if (!utf8::ws2s(root, r) || !utf8::ws2s(path, p)) {
        refuse("removal of", utf8::ws2sOrReplace(path));
        return -EPERM;
    }
    return removeTreeWithin(r, p);
}
