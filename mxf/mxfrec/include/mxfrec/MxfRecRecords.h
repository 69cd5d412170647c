// The records the recording library shares with its caller: the argument of both recording
// callbacks, the settings record exchanged through the controller, and the last-error record into
// which the controller, the capture side and the writer side report.
#pragma once

#include <cmn/timecode.h>

#include <cstdint>
#include <mutex>
#include <string>

namespace MxfRec {

// Handed to the per-frame and the frame-sync callback by shared pointer. The caller allocates it and
// initialises timecode to the default timecode; the library sets frames and timecode before each
// per-frame call and never touches context.
struct _RecCallBackParam {
    void* context = nullptr;
    int frames = 0;
    cmn::timecode timecode;
};

// Filled by getSettings and read by setSettings. The first five fields are the product
// identification of the file's Identification set.
struct MxfWrapInfo {
    std::wstring companyName;
    std::wstring productName;
    std::uint16_t productVersion[5] = {0, 0, 0, 0, 0}; // in the Identification set's order
    std::wstring versionString;
    std::uint8_t productUID[16] = {};
    int editRateNumerator = 0;   // the picture rate the card reports for the input (a field rate
    int editRateDenominator = 0; // for interlaced formats)
    int displayWidth = 0;
    int displayHeight = 0;
    int videoLineMap[2] = {0, 0};
    bool progressive = false;
    bool hasANCData = false; // an ANC queue is made and the capture side packs ANC frames
    bool dropFrame = false;
    std::int64_t startTimecode = 0; // frame count
    std::int64_t origin = 0;
    int channelCount = 0; // one audio queue each; above 16 (as unsigned) selects the preset's default
};

} // namespace MxfRec

// The recorder's last error: it keeps the first message of the most severe level reported since the
// last reset (levels 1 to 3; 0 = nothing recorded). Any thread may report.
class MxfRecLog {
public:
    void set(int level, int code, std::string message) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (level <= level_)
            return;
        level_ = level;
        code_ = code;
        message_ = std::move(message);
    }
    void get(int* level, int* code, std::string* message) const {
        std::lock_guard<std::mutex> lock(mutex_);
        if (level)
            *level = level_;
        if (code)
            *code = code_;
        if (message)
            *message = message_;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        level_ = 0;
        code_ = 0;
        message_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::string message_;
    int code_ = 0;
    int level_ = 0;
};
