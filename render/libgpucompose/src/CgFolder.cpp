// The installation paths of the renderer. The root and the prefix are joined with at most one "/":
// "/r" + "/usr", "/r/" + "usr" and "/r/" + "/usr" all give "/r/usr".
#include <gpucompose/CgFolder.h>

#include <cstdlib>

namespace gpucompose {

namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string join(const std::string& a, const std::string& b) {
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    const bool aSlash = a.back() == '/';
    const bool bSlash = b.front() == '/';
    if (aSlash && bSlash)
        return a + b.substr(1);
    if (!aSlash && !bSlash)
        return a + "/" + b;
    return a + b;
}

} // namespace

std::string prefixPath(const std::string& underPrefix) {
    return join(join(env("QV_ROOT"), env("QV_PREFIX")), underPrefix);
}

std::string cgFolder() {
    return prefixPath("/lib64/orvanta/Cg");
}

} // namespace gpucompose
