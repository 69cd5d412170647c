// Where the emulation finds its files. Test data: the installation root ($QV_ROOT, empty when unset)
// joined with the prefix ($QV_PREFIX, "/usr" when unset), then "/share/orvanta/TestData/".
// Configuration files: $QV_ROOT + "/usr/share/orvanta/ConfigFiles/" + name, as every configuration
// file of the system. Devices: read live, at the real path unless the test-only J4SYS_LIVE_ROOT moves
// it (the same rule as libj4sys's live-path resolver; the library takes nothing from libj4sys but the
// system log, so the rule is applied here).
#pragma once

#include <cstddef>
#include <string>

namespace avsim {

extern const char* const AUDIO_FILE_NAME; // "AudioData.pcm": 48 kHz, 16-bit stereo
extern const char* const VIDEO_FILE_NAME; // "VideoData.yuv": 960 x 540 UYVY frames

std::string testDataPath(const char* name);
std::string configFilePath(const char* name);
std::string livePath(const std::string& absPath);
// A setting file is a line or two: read whole only when it is a regular file of at most
// SETTING_FILE_LIMIT bytes; otherwise false and why, in words fit for a log line (and, where given,
// whether nothing is there at all).
constexpr std::size_t SETTING_FILE_LIMIT = 4096;
bool readSettingFile(const std::string& path, std::string& text, std::string& reason,
                     bool* missing = nullptr);
// The first whitespace-separated word of a setting file; empty when the file is missing, cannot be used
// (said in one line with what the caller does instead) or holds none.
std::string firstWordOfFile(const std::string& path, const char* instead);

} // namespace avsim
