// Test support of the card input: the renderer core's buffer services as the receive workers see
// them, and small waits and comparisons.
#pragma once

#include <gpucompose/CardBufferServices.h>

#include <J4Avio/J4AvioDef.h>
#include <j4sys_capture/LogCapture.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace card_support {

constexpr int NUM_CH = 9;

// Waits for a condition (30 s guard: only turns a hang into a failure).
inline bool waitFor(const std::function<bool()>& done) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > guard)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The renderer core's buffer services: nine channels of `num` buffers of the card's resized area.
class Buffers : public GPURenderer::CardBufferServices {
public:
    explicit Buffers(int num = 2) : num_(num), mem_(NUM_CH * num) {
        for (auto& m : mem_)
            m.assign(J4AVIO_RSZ_AREA_SIZE, 0x11);
    }
    void makeIOBoardContextCurrent() override {
        std::lock_guard<std::mutex> lock(mutex_);
        ++current_;
    }
    int getNumPbo(int) override { return num_; }
    unsigned char* mapPbo(int ch, int id) override {
        std::lock_guard<std::mutex> lock(mutex_);
        ++maps_[ch];
        return mem_[ch * num_ + (id & (num_ - 1))].data();
    }
    void unmapPbo(int ch, int) override {
        std::lock_guard<std::mutex> lock(mutex_);
        ++unmaps_[ch];
    }
    unsigned char* getInBufAddr(int ch, int id) override {
        std::lock_guard<std::mutex> lock(mutex_);
        ids_[ch].push_back(id);
        return mem_[ch * num_ + (id & (num_ - 1))].data();
    }
    // Read after the card's copy was seen to end (the card's lock orders it).
    const std::vector<unsigned char>& buffer(int ch, int id) const {
        return mem_[ch * num_ + (id & (num_ - 1))];
    }
    std::vector<int> ids(int ch) const {
        std::lock_guard<std::mutex> lock(mutex_);
        return ids_[ch];
    }
    int maps(int ch) const {
        std::lock_guard<std::mutex> lock(mutex_);
        return maps_[ch];
    }
    int unmaps(int ch) const {
        std::lock_guard<std::mutex> lock(mutex_);
        return unmaps_[ch];
    }
    int current() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return current_;
    }

private:
    int num_;
    std::vector<std::vector<unsigned char>> mem_;
    mutable std::mutex mutex_;
    std::vector<int> ids_[NUM_CH];
    int maps_[NUM_CH] = {};
    int unmaps_[NUM_CH] = {};
    int current_ = 0;
};

inline bool holds(const std::vector<unsigned char>& buffer, const std::vector<unsigned char>& picture) {
    return buffer.size() >= picture.size() && std::memcmp(buffer.data(), picture.data(), picture.size()) == 0;
}

inline int countLines(const LogCapture& log, const std::string& fragment) {
    int n = 0;
    for (const auto& l : log.lines())
        n += l.text.find(fragment) != std::string::npos;
    return n;
}

} // namespace card_support
