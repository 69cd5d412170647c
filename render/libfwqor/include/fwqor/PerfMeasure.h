// Running averages and extremes of measured processing times, for the renderer's statistics.
#pragma once

#include <string>

class PerfMeasure {
public:
    struct ProcTimeData {
        std::string name;
        int aveFcnt = 0;
        int aveInterval = 1;
        bool aveUpdate = false;
        int minMaxFcnt = 0;
        int minMaxInterval = 1;
        bool minMaxUpdate = false;
        float sum = 0.0f;
        float time = 0.0f; // the latest sample, written by the caller before avarageProcTime
        float aveTime = 0.0f;
        float maxTime = 0.0f;
        float minTime = 1000000.0f;
        float curMaxTime = 0.0f;
        float curMinTime = 1000000.0f;
    };

    static double getCurrentTimeInSec();
    static void initProcTimeData(ProcTimeData& data);
    static void initMinMaxData(ProcTimeData& data);
    static void avarageProcTime(ProcTimeData& data);
};
