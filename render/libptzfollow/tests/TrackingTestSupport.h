// Shared by the tracking algorithm's tests: the defaults the tracker thread hands the spot API, a clean
// process-wide state around every test, and the generated test video.
#pragma once

#include "kvoTracking.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace ptztest {

inline _SpotInitialParameter defaultInit(int w = 320, int h = 180) {
    return _SpotInitialParameter{w, h, 511, 13, 13, 13, 25, 80, 25, 600, 30};
}

// The tracker thread's defaults converted to processing pixels: target 6.4 x 9.6 and prediction
// 1.6 x 0.2 GUI units on 320 x 180.
inline _SpotRunParameter defaultRun() {
    return _SpotRunParameter{64, 96, 16, 2, 5, 60, 60, 60, 3, 1, 2, 8, 16};
}

inline std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Every test starts from the state of a fresh process.
class TrackingState : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        spotFinalize();
        CheckTrackingRestoreDefaults();
        particleFilterResetTablePositions();
        particleFilterSetPredictionArea(0, 0);
        std::srand(1);
    }
};

} // namespace ptztest
