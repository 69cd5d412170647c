// The settings of the next recording: file, folder and volume, bit-rate mode (remaining-time estimate
// and disk reserve), time-code mode and texts, and the video format handed to the recorder.
// Written on the dispatch thread, read by the recording and the recorder's callback threads: every
// field is read and written under the object's own lock.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

namespace recsvc {

class RecordingConfig {
public:
    static RecordingConfig* getInstance();
    static void cleanUp();
    virtual ~RecordingConfig() = default;

    // 0 (the setting's "normal") is sized as mode 1, so the estimate errs on the safe side; values
    // other than 0 to 3 are refused with a log line and change nothing.
    void setBitRateMode(int mode);
    int getBitRateMode();
    int64_t getFixedReservedSize();
    // kB per second of recording at the current mode (the 30-second reserve / 30).
    int64_t getRecordingCurrenBitRateKBps();

    void setTimeCodeMode(int mode);
    int getTimeCodeMode();
    void setDisplayMode(int mode);
    int getDisplayMode();
    void setVideoFormat(int format);
    int getVideoFormat();
    // Maximum length of a recording in frames.
    int getFrameLimit();
    // Test seam: a frame limit in place of the format's one (0 or less: the format's).
    void setFrameLimitOverride(int frames);

    // A non-empty name gets ".mxf" appended.
    void setMxfFileName(std::string name);
    void setMxfFilePath(std::string path);
    void setMxfRootPath(std::string path);
    std::string getMxfFileName();
    std::string getMxfFilePath();
    std::string getMxfRootPath();

    bool setStartTimeCode(std::string text);
    bool setSystemTimeCode(std::string text);
    std::string getStartTimeCode();
    std::string getSystemTimeCode();

private:
    RecordingConfig() = default;

    std::mutex mLock;
    int64_t mFixedReservedSize = 0;
    int64_t mCurrentBitRateReservedSize = 0;
    int mBitRateMode = 0;
    std::string mMxfFileName;
    std::string mMxfFilePath;
    std::string mMxfRootPath;
    int mTimeCodeMode = 0;
    int mDisplayMode = 0;
    std::string mStartTimeCode;
    std::string mSystemTimeCode;
    int mVideoFormat = 2;
    int mFrameLimitOverride = 0;
};

// Wide strings of the interface to the narrow (UTF-8) strings kept here and back.
class RecordingHelper {
public:
    static std::wstring string2Wstring(const std::string& text);
    static std::string wstring2string(const std::wstring& text);
};

} // namespace recsvc
