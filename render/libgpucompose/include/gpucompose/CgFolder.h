// Where the renderer's installed files lie: the system root (QV_ROOT) and the installation prefix
// (QV_PREFIX) joined with at most one "/" between them, then the path below the prefix. An unset
// variable counts as empty. Every render object takes its program folder from here.
#pragma once

#include <string>

namespace gpucompose {

// QV_ROOT + QV_PREFIX + underPrefix ("/lib64/orvanta/Cg", "/share/orvanta/test_images/...").
std::string prefixPath(const std::string& underPrefix);
// The folder of the renderer's programs; program names ("/TexMap_f.cg") are appended to it.
std::string cgFolder();

} // namespace gpucompose
