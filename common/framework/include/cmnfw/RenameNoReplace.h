// Renames of library items and of files moved aside: a rename never replaces what already exists at
// its target (a file, a folder, even an empty one), so no rename can destroy another item.
#pragma once

#include <string>

// 0 on success; a negative errno value otherwise (-EEXIST when something exists at `to`). Nothing is
// changed on failure.
int renameNoReplace(const std::string& from, const std::string& to);
// The wide form (UTF-8 paths); -EINVAL when a path cannot be converted.
int renameNoReplace(const std::wstring& from, const std::wstring& to);
