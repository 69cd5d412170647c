// The library's exported entry points: the card library's factory under its own name and signature,
// the emulation's two further names for it, and DummyFunc0000, which keeps the event-bit worker base
// in the library as the card library carries it.
#include <avsim/CEmAvioLib.h>

#include <ctb/CThreadBase.h>

#define AVSIM_EXPORT __attribute__((visibility("default")))

AVSIM_EXPORT boost::shared_ptr<J4Avio::IJ4AvioLib> CreateJ4AvioLib(int videoFormat) {
    return boost::shared_ptr<J4Avio::IJ4AvioLib>(new avsim::CEmAvioLib(videoFormat));
}

AVSIM_EXPORT boost::shared_ptr<J4Avio::IJ4AvioLib> CreateJ4AvioLib() {
    return CreateJ4AvioLib(_VFMT_1920_1080_60I);
}

AVSIM_EXPORT boost::shared_ptr<J4Avio::IJ4AvioLib> CreateJ4AvioLibEm() {
    return CreateJ4AvioLib(_VFMT_1920_1080_60I);
}

// Builds a worker base on the stack and releases it. Its slot 3 thread would be lowered to the normal
// scheduling class, but a fresh base has no thread there. No program calls it.
extern "C" AVSIM_EXPORT int DummyFunc0000() {
    CThreadBase base;
    return base.IsActive(3) ? 0 : 1;
}
