// Renames of library items (logo, font and template folders and files) that must never replace
// what already exists at the target.
// TODO(merge): this goes to cmnfw's one no-replace rename once it is there; every caller in the
// library uses only this function, so the switch is one line.
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <string>

namespace svcdata_detail {

// 0 on success, a negative errno value otherwise (-EEXIST when the target exists).
inline int renameNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    return -errno;
}

} // namespace svcdata_detail
