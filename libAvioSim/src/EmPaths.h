// Where the emulation finds its test data: the installation root ($QV_ROOT, empty when unset) joined
// with the prefix ($QV_PREFIX, "/usr" when unset), then "/share/orvanta/TestData/".
#pragma once

#include <string>

namespace avsim {

extern const char* const AUDIO_FILE_NAME; // "AudioData.pcm": 48 kHz, 16-bit stereo
extern const char* const VIDEO_FILE_NAME; // "VideoData.yuv": 960 x 540 UYVY frames

std::string testDataPath(const char* name);

} // namespace avsim
