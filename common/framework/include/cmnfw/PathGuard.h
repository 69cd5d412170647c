// Checks for names and paths that come from outside (clients, files, USB media, remote control):
// a name is one path component, a path must lie strictly inside the root the operation allows, and
// recursive deletes never leave their root. Refusals are logged at level 3.
#pragma once

#include <initializer_list>
#include <string>

class PathGuard {
public:
    // True for an acceptable name: not empty, at most maxBytes of UTF-8 (255 when 0), valid UTF-8,
    // no "/" or control character, not "." or "..", and none of the reserved names.
    static bool checkName(const std::string& name, size_t maxBytes = 0,
                          std::initializer_list<const char*> reserved = {});
    static bool checkName(const std::wstring& name, size_t maxBytes = 0,
                          std::initializer_list<const char*> reserved = {});

    // True when path, canonicalised (symbolic links resolved), lies strictly inside root.
    static bool isWithin(const std::string& root, const std::string& path);
    static bool isWithin(const std::wstring& root, const std::wstring& path);

    // Removes path and everything below it, only when it lies strictly inside root (never root
    // itself, never an empty path); symbolic links below it are removed, not followed.
    // 0 on success, -EPERM when refused, another negative errno value when removing failed.
    static int removeTreeWithin(const std::string& root, const std::string& path);
    static int removeTreeWithin(const std::wstring& root, const std::wstring& path);
};
