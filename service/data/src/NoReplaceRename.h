// Renames of library items never replace what is already at the target.
// This moves to the framework's one no-replace rename once that exists; every title library call
// goes through here until then.
#pragma once

#include <string>

namespace titlelib {

// True when from was renamed to to; false, with nothing changed, when something exists at to or the
// rename failed.
bool renameNoReplace(const std::string& from, const std::string& to);

} // namespace titlelib
