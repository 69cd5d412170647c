#include <svcmanagers/ProjectPaths.h>

#include <cmnfw/PathManagerEx.h>

namespace svcmanagers {

std::wstring currentProjectFile(const std::wstring& storedName) {
    return PathManagerEx::getInstance()->getResourcesPath() + L"/Projects/CurrentProject/" + storedName;
}

} // namespace svcmanagers
