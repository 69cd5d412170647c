// Image and notice files are written at paths the clients give: only inside the data root (which holds
// the clips' folders and the shared tmp folder).
#pragma once

#include <string>

namespace MediaPaths {
// True for an absolute path that, canonicalised with its links resolved, lies strictly inside the
// data root.
bool isWritableTarget(const std::wstring& path);
} // namespace MediaPaths
