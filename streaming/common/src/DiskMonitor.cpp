/*
 * Watches the space left at the recording path and the time since the recording started, and
 * reports the first condition found as a status code. monitor() is meant to be called repeatedly:
 * it checks space and estimated time first and the running time only if those give nothing. Path
 * and start time are shared under mMutex, and the single instance is guarded by its own mutex.
 */
#include <streaming_common/DiskMonitor.h>
#include <streaming_common/StreamingConfig.h>
#include <streaming_common/StringTool.h>

#include <cmnfw/ILogManager.h>
#include <j4sys_fs.h>

#include <boost/date_time/posix_time/posix_time.hpp>

namespace {
const char kModule[] = "StreamingController";
// Subtracted from the sizes below, so a negative remainder means the reserve is being used:
// 150000000 from the system call gives 150000 - 200000 = -50000.
constexpr long kReserveKB = 200000;
DiskMonitor* gInstance = nullptr;
std::mutex gSeamMutex;
std::function<long(const std::wstring&)> gRemainForTest;
} // namespace

std::mutex DiskMonitor::mInstanceMutex;

long SystemStatus::getDiskSize(std::wstring path) {
    return static_cast<long>(j4sys_fs_size(StringTool::ws2s(path).c_str()) / 1000 - kReserveKB);
}

long SystemStatus::getDiskRemainSize(std::wstring path) {
    return static_cast<long>(j4sys_fs_remain(StringTool::ws2s(path).c_str()) / 1000 - kReserveKB);
}

DiskMonitor* DiskMonitor::getInstance() {
    std::lock_guard<std::mutex> lock(mInstanceMutex);
    if (!gInstance)
        gInstance = new (std::nothrow) DiskMonitor();
    return gInstance;
}

// Pointers obtained from getInstance before this call become invalid; the next getInstance creates
// a new monitor.
void DiskMonitor::cleanUp() {
    std::lock_guard<std::mutex> lock(mInstanceMutex);
    delete gInstance;
    gInstance = nullptr;
}

void DiskMonitor::setRemainSizeFunctionForTest(std::function<long(const std::wstring&)> function) {
    std::lock_guard<std::mutex> lock(gSeamMutex);
    gRemainForTest = std::move(function);
}

void DiskMonitor::setPath(std::wstring folder) {
    std::lock_guard<std::mutex> lock(mMutex);
    mPath = std::move(folder);
    // Each new path may raise the low-time warning once more.
    mbWarningPending.store(true);
}

std::wstring DiskMonitor::getPath() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mPath;
}

void DiskMonitor::setVodStartTime(const boost::posix_time::ptime& start) {
    std::lock_guard<std::mutex> lock(mMutex);
    mStartTime = start;
}

int64_t DiskMonitor::getDiskRemainSizeInKB() {
    const std::wstring path = getPath();
    std::function<long(const std::wstring&)> seam;
    {
        std::lock_guard<std::mutex> lock(gSeamMutex);
        // Copied so that the function runs without the lock held.
        seam = gRemainForTest;
    }
    return seam ? seam(path) : SystemStatus::getDiskRemainSize(path);
}

float DiskMonitor::getRecSpeedInKBps() {
    StreamingConfig* config = StreamingConfig::getInstance();
    if (!config)
        return 0.0f;
    // Turns bits into bytes: bit rates adding up to 8000 give 1000.
    return static_cast<float>(config->getMaxAudioBitRate() + config->getMaxVideoBitRate()) * 0.125f;
}

float DiskMonitor::getRecTimeInSec() {
    const float speed = getRecSpeedInKBps();
    const float remain = static_cast<float>(getDiskRemainSizeInKB());
    // Without a data rate nothing is being used up: as much time as there is space.
    return speed > 0.0f ? remain / speed : remain;
}

int DiskMonitor::monitor() {
    if (getPath().empty())
        return 0;
    const int disk = monitorRemainDiskSize();
    if (disk != 0)
        return disk;
    return monitorRemainTime();
}

int DiskMonitor::monitorRemainDiskSize() {
    int status = 0;
    if (getDiskRemainSizeInKB() < 0) {
        LOG_EVENT(6, kModule, 201, "SSD is full.\n");
        status = STATUS_REMAIN_TIME_ZERO;
    }
    if (mbWarningPending.load() && getRecTimeInSec() < 600.0f) {
        // Cleared so that later calls do not repeat the warning until setPath arms it again.
        mbWarningPending.store(false);
        status = STATUS_REMAIN_TIME_WARNING;
    }
    return status;
}

int DiskMonitor::monitorRemainTime() {
    boost::posix_time::ptime start;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        start = mStartTime;
    }
    // No start time has been set, so there is nothing to measure.
    if (start.is_special())
        return 0;
    // Compared with the start time directly, so setVodStartTime needs UTC as well.
    const auto now = boost::posix_time::microsec_clock::universal_time();
    // 21600000000 microseconds are 21600 seconds, or six hours.
    if (now > start + boost::posix_time::microseconds(21600000000LL))
        return STATUS_OVER_SIX_HOURS;
    return 0;
}
