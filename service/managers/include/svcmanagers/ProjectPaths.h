// Full paths of the current project's stored thumbnail names.
#pragma once

#include <string>

namespace svcmanagers {

// The resources folder + "/Projects/CurrentProject/" + the stored name.
std::wstring currentProjectFile(const std::wstring& storedName);

} // namespace svcmanagers
