/*
 * Holds the settings as independent values, each call locking for itself, so two getters in a row
 * are not one consistent snapshot. Only the bit-rate mode is turned into derived sizes when it is
 * set; the frame limit is worked out on each request from the format or the override.
 */
#include <recsvc/RecordingConfig.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/Singleton.h>
#include <cmnfw/Utf8.h>

namespace recsvc {

namespace {
LazySingleton<RecordingConfig> gConfig;

// Video bytes per second of the bit-rate modes 1 to 3; every mode adds the audio and other essence.
constexpr int64_t kVideoBytesPerSecond[] = {4375000, 2187500, 6250000};
constexpr int64_t kOtherEssenceBytesPerSecond = 384000;
constexpr int64_t kFixedReserveKb = 200000;
} // namespace

RecordingConfig* RecordingConfig::getInstance() {
    return gConfig.get([] { return new RecordingConfig(); });
}

void RecordingConfig::cleanUp() {
    // The controller keeps the pointer it got at construction, so it must be gone before this
    // runs.
    gConfig.reset();
}

void RecordingConfig::setBitRateMode(int mode) {
    if (mode < 0 || mode > 3) {
        LOG_EVENT(4, "RecordingConfig", 301, "bit-rate mode %d refused", mode);
        return;
    }
    // The back-end's "normal" setting is 0: sized as the 35 Mb/s mode.
    const int sized = mode == 0 ? 1 : mode;
    std::lock_guard<std::mutex> lock(mLock);
    // The mode is kept as given, so getBitRateMode returns 0 for "normal" although the sizes are
    // those of mode 1.
    mBitRateMode = mode;
    // Bytes per second become kB for 30 seconds: mode 1 gives (4375000 + 384000) * 30 / 1000 =
    // 142770.
    mCurrentBitRateReservedSize = (kVideoBytesPerSecond[sized - 1] + kOtherEssenceBytesPerSecond) * 30 / 1000;
    mFixedReservedSize = kFixedReserveKb;
}

int RecordingConfig::getBitRateMode() {
    std::lock_guard<std::mutex> lock(mLock);
    return mBitRateMode;
}

int64_t RecordingConfig::getFixedReservedSize() {
    std::lock_guard<std::mutex> lock(mLock);
    return mFixedReservedSize;
}

int64_t RecordingConfig::getRecordingCurrenBitRateKBps() {
    std::lock_guard<std::mutex> lock(mLock);
    // Whole kB, rounded down: mode 2 holds 77145, which gives 2571. Before a mode has been
    // accepted the result is 0, which getRemainTime checks before dividing.
    return mCurrentBitRateReservedSize / 30;
}

// Stored unchecked: the controller's getStartTimeCode takes 1 as the system text, 2 as the start
// text and any other value as "00:00:00".
void RecordingConfig::setTimeCodeMode(int mode) {
    std::lock_guard<std::mutex> lock(mLock);
    mTimeCodeMode = mode;
}

int RecordingConfig::getTimeCodeMode() {
    std::lock_guard<std::mutex> lock(mLock);
    return mTimeCodeMode;
}

void RecordingConfig::setDisplayMode(int mode) {
    std::lock_guard<std::mutex> lock(mLock);
    mDisplayMode = mode;
}

int RecordingConfig::getDisplayMode() {
    std::lock_guard<std::mutex> lock(mLock);
    return mDisplayMode;
}

void RecordingConfig::setVideoFormat(int format) {
    std::lock_guard<std::mutex> lock(mLock);
    mVideoFormat = format;
}

int RecordingConfig::getVideoFormat() {
    std::lock_guard<std::mutex> lock(mLock);
    return mVideoFormat;
}

// The controller asks again at each reported frame count, so a change also acts on a running
// recording. Every format but 3 gets the drop-frame limit, 6 * 107892 = 647352.
int RecordingConfig::getFrameLimit() {
    std::lock_guard<std::mutex> lock(mLock);
    if (mFrameLimitOverride > 0)
        return mFrameLimitOverride;
    // Six hours: at 25 frames per second, or of 30-frame drop-frame time code (107892 frames an hour).
    return mVideoFormat == 3 ? 540000 : 647352;
}

void RecordingConfig::setFrameLimitOverride(int frames) {
    std::lock_guard<std::mutex> lock(mLock);
    mFrameLimitOverride = frames;
}

void RecordingConfig::setMxfFileName(std::string name) {
    // An empty name stays empty instead of becoming ".mxf". The suffix is added without looking
    // for one, so callers pass the bare name: "clip1" becomes "clip1.mxf".
    if (!name.empty())
        name += ".mxf";
    std::lock_guard<std::mutex> lock(mLock);
    mMxfFileName = std::move(name);
}

void RecordingConfig::setMxfFilePath(std::string path) {
    std::lock_guard<std::mutex> lock(mLock);
    mMxfFilePath = std::move(path);
}

// While this is empty, getRemainSize measures the volume at the file path instead.
void RecordingConfig::setMxfRootPath(std::string path) {
    std::lock_guard<std::mutex> lock(mLock);
    mMxfRootPath = std::move(path);
}

std::string RecordingConfig::getMxfFileName() {
    // The string is copied while the lock is held, so the caller's copy is unaffected by a later
    // set.
    std::lock_guard<std::mutex> lock(mLock);
    return mMxfFileName;
}

std::string RecordingConfig::getMxfFilePath() {
    std::lock_guard<std::mutex> lock(mLock);
    return mMxfFilePath;
}

std::string RecordingConfig::getMxfRootPath() {
    std::lock_guard<std::mutex> lock(mLock);
    return mMxfRootPath;
}

bool RecordingConfig::setStartTimeCode(std::string text) {
    std::lock_guard<std::mutex> lock(mLock);
    mStartTimeCode = std::move(text);
    // The text is stored before it is tested: an empty one replaces the old value and returns
    // false. The format is not checked here; the controller appends ":00", so "10:20:30" is the
    // expected form.
    return !mStartTimeCode.empty();
}

bool RecordingConfig::setSystemTimeCode(std::string text) {
    std::lock_guard<std::mutex> lock(mLock);
    mSystemTimeCode = std::move(text);
    return !mSystemTimeCode.empty();
}

std::string RecordingConfig::getStartTimeCode() {
    std::lock_guard<std::mutex> lock(mLock);
    return mStartTimeCode;
}

std::string RecordingConfig::getSystemTimeCode() {
    std::lock_guard<std::mutex> lock(mLock);
    return mSystemTimeCode;
}

// Text that is not valid converts to the replacement character; it is shown or compared, never used
// as a path without the checks of the service.
std::wstring RecordingHelper::string2Wstring(const std::string& text) {
    return utf8::s2wsOrReplace(text);
}

std::string RecordingHelper::wstring2string(const std::wstring& text) {
    return utf8::ws2sOrReplace(text);
}

} // namespace recsvc
