// The library's exported entry points.
#include <mxfrec/IControl.h>

#include <cstdio>

extern "C" {

// C linkage keeps the symbol name unmangled, but the returned boost::shared_ptr still requires
// callers with a compatible C++ ABI.
MXFREC_API boost::shared_ptr<MxfRec::IControl> createInstance(int deviceIndex, int videoFormat) {
    return MxfRec::makeControl(deviceIndex, videoFormat);
}

MXFREC_API void printMxfRecLibVersionKeywordChar() {
    std::printf("libJ4MxfRec_Version[01.16]\n");
    std::fflush(stdout);
}
}
