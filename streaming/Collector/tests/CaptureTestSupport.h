// Helpers of the capture tests: a fixture with its own root, a fresh configuration and the capture
// pacing recorded instead of slept; outside programs; bounded waits; picture and sound comparisons.
#pragma once

#include <streaming_capture/CapturePacing.h>
#include <streaming_common/StreamingConfig.h>

#include <cmnfw/ILogManager.h>
#include <fixtures/TempRoot.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ctest {

// Collects the command's standard output only. If popen fails, the result is empty and *status
// keeps its old value.
inline std::string run(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return out;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    const int rc = pclose(p);
    // This is the raw wait status, not the exit code: on Linux, exit 1 arrives as 256.
    if (status)
        *status = rc;
    return out;
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
inline std::vector<uint8_t> readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::string data(const std::string& name) {
    return std::string(TEST_DATA) + "/" + name;
}

// The condition is tested before the clock, so it runs at least once even with a zero guard. A
// condition that blocks is not interrupted; the guard counts only between calls.
inline bool waitFor(const std::function<bool()>& condition,
                    std::chrono::seconds guard = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + guard;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Peak signal-to-noise ratio in dB for 8-bit samples. Buffers that differ by 1 everywhere have a
// mean square error of 1 and give about 48.1.
inline double psnr(const uint8_t* a, const uint8_t* b, size_t n) {
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        const double d = double(a[i]) - double(b[i]);
        sum += d * d;
    }
    // Equal buffers would divide by zero below, so they get a fixed 99.
    if (sum == 0)
        return 99.0;
    return 10.0 * std::log10(255.0 * 255.0 / (sum / double(n)));
}

// Records what the capture path asks to wait, and waits only a moment (a real-time thread in a test
// must not spin).
class PacingRecorder {
public:
    PacingRecorder() {
        // The sleeper holds this object's address, so the destructor has to take it out again. The
        // lock ends before the short sleep, so requests() is not held up by a sleeping capture
        // thread.
        capture_pacing::setSleeper([this](std::chrono::milliseconds ms) {
            {
                std::lock_guard<std::mutex> lock(mMutex);
                mRequests.push_back(ms);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        });
    }
    ~PacingRecorder() { capture_pacing::setSleeper(nullptr); }
    // Returns a copy made under the lock, so a test can walk it while capture threads still
    // record.
    std::vector<std::chrono::milliseconds> requests() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mRequests;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mMutex);
        mRequests.clear();
    }

private:
    std::mutex mMutex;
    std::vector<std::chrono::milliseconds> mRequests;
};

class CaptureTest : public testing_support::TempRoot {
protected:
    // A derived fixture calls this before its own setup and calls TearDown() after its own
    // cleanup, so logging and configuration outlast what it adds.
    void SetUp() override {
        INIT_LOGGING(L"StreamingService");
        cfg = StreamingConfig::getInstance();
        ASSERT_NE(cfg, nullptr);
    }
    void TearDown() override {
        StreamingConfig::cleanUp();
        UNINIT_LOGGING();
    }
    StreamingConfig* cfg = nullptr;
};

} // namespace ctest
