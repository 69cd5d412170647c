// Names of recorded and VOD clips: a base name and a serial tail "_01" to "_99" chosen against the
// entries of the clip folder (compared in lower case). The base name comes from a panel and must be
// one path component.
#pragma once

#include <string>

namespace ClipNames {

// The tail for base in folder: "" when no entry equals base, else "_" and the number after the
// highest one in use (below 99), else the lowest free number; false when 1 to 99 are all taken.
bool chooseTail(const std::wstring& folder, const std::wstring& base, std::wstring& tail);

// A base name a panel may give: one path component (not empty, no "/", no control character, not
// "." or "..", at most 255 bytes); refusals are logged under module.
bool acceptableBase(const std::wstring& base, const char* module);

} // namespace ClipNames
