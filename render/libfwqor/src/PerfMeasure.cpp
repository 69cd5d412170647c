/*
 * Reads the wall clock in seconds and keeps a running average, minimum and maximum of the times a
 * caller stores in a ProcTimeData, which has to pass through initProcTimeData before
 * avarageProcTime folds in its time field, one sample per call.
 */
#include <fwqor/PerfMeasure.h>

#include <ctime>

double PerfMeasure::getCurrentTimeInSec() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void PerfMeasure::initProcTimeData(ProcTimeData& d) {
    d.aveFcnt = 0;
    d.aveInterval = 1;
    d.aveUpdate = false;
    d.minMaxFcnt = 0;
    d.minMaxInterval = 1;
    d.minMaxUpdate = false;
    d.sum = 0.0f;
    d.time = 0.0f;
    d.aveTime = 0.0f;
    d.maxTime = 0.0f;
    d.curMaxTime = 0.0f;
    // Starts far above ordinary times, so that the first sample replaces it.
    d.minTime = 1000000.0f;
    d.curMinTime = 1000000.0f;
}

void PerfMeasure::initMinMaxData(ProcTimeData& d) {
    d.minMaxFcnt = 0;
    d.maxTime = 0.0f;
    d.curMaxTime = 0.0f;
    d.minTime = 1000000.0f;
    d.curMinTime = 1000000.0f;
}

void PerfMeasure::avarageProcTime(ProcTimeData& d) {
    d.aveFcnt += 1;
    d.sum += d.time;
    // The counter is at least 1 by now, so an interval of 0 would never match. With interval 3,
    // times 2, 4 and 6 give aveTime 4 on the third call.
    if (d.aveInterval < 1)
        d.aveInterval = 1;
    if (d.aveFcnt == d.aveInterval) {
        d.aveTime = d.sum / static_cast<float>(d.aveFcnt);
        d.sum = 0.0f;
        d.aveFcnt = 0;
        d.aveUpdate = true;
    } else {
        d.aveUpdate = false;
    }
    d.minMaxFcnt += 1;
    if (d.time > d.curMaxTime) {
        d.curMaxTime = d.time;
        d.maxTime = d.time;
    }
    if (d.time < d.curMinTime) {
        d.curMinTime = d.time;
        d.minTime = d.time;
    }
    if (d.minMaxFcnt == d.minMaxInterval) {
        d.maxTime = d.curMaxTime;
        d.minTime = d.curMinTime;
        d.curMaxTime = 0.0f;
        d.curMinTime = 1000000.0f;
        d.minMaxFcnt = 0;
        d.minMaxUpdate = true;
    } else {
        d.minMaxUpdate = false;
    }
}
