// The library's exported entry points: the card library's factory under its own name and signature,
// and the emulation's two further names for it.
#include "CEmAvioLib.h"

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
