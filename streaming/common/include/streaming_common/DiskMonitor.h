// Guards the recording line against a full disk and overlong recordings: for every sample the muxer
// writes it gives a status: a warning once per recording folder when less than ten minutes of
// recording still fit, "remaining time zero" when the free space is below the reserve, "over six
// hours" once the recording has run that long, else 0. The folder is set from the IPC thread and read
// on the muxer's thread, so it is kept under a lock.
#pragma once

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

// The two disk figures of the service, in kB with a reserve of 200000 kB kept back.
class SystemStatus {
public:
    virtual ~SystemStatus() = default;
    // Total size of the file system that holds the path, less the reserve (negative on failure).
    static long getDiskSize(std::wstring path);
    // Free space of that file system, less the reserve (negative below it or on failure).
    static long getDiskRemainSize(std::wstring path);
};

class DiskMonitor {
public:
    static constexpr int STATUS_REMAIN_TIME_WARNING = 0x40002009;
    static constexpr int STATUS_REMAIN_TIME_ZERO = 0x40000025;
    static constexpr int STATUS_OVER_SIX_HOURS = 0x40000029;

    static DiskMonitor* getInstance();
    static void cleanUp();

    void setPath(std::wstring folder);
    std::wstring getPath();
    void setVodStartTime(const boost::posix_time::ptime& start);
    int64_t getDiskRemainSizeInKB();
    float getRecSpeedInKBps();
    float getRecTimeInSec();
    int monitor();

    // Test seam: the free-space query (kB less the reserve) in place of SystemStatus's.
    static void setRemainSizeFunctionForTest(std::function<long(const std::wstring&)> function);

    static std::mutex mInstanceMutex;

private:
    DiskMonitor() = default;
    int monitorRemainDiskSize();
    int monitorRemainTime();

    std::mutex mMutex; // the folder and the start time
    std::wstring mPath;
    std::atomic<bool> mbWarningPending{true};
    boost::posix_time::ptime mStartTime; // not-a-date-time until a recording starts
};
