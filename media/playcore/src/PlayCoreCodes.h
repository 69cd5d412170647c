// Result codes of the player library (0 is success). The importer's follow the codes the back-end's
// import job maps to its messages.
#pragma once

namespace playcore {

enum Code : int {
    kOk = 0,
    kDiskFull = 2,
    kSourceGone = 3, // the file is missing or cannot be read
    kNotOpen = 5,    // a call that needs an opened clip
    kBadArgument = 6,
    kWriteFailed = 7,
    kVideoCodec = 100,
    kAudioCodec = 103,
    kUnusable = 104, // no container or stream that can be used
    kPictureSize = 110,
    kFrameRate = 111,
    kSampleRate = 120,
};

} // namespace playcore
