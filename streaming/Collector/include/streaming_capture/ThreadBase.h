// The base of objects that run up to four worker threads, one per slot, woken by event bits. A slot's
// thread runs ThreadInitialize, waits at a start barrier until start(slot), then runs ThreadCore.
// Events are ORed into the slot's word and taken all at once; the stop bit (0x80000000) asks the
// work to leave. A derived class stops its slots before it releases what they use; the destructor
// joins any thread still there, so no thread object is ever destroyed while joinable.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class ThreadBase {
public:
    static constexpr int kSlots = 4;
    static constexpr unsigned kStopBit = 0x80000000u;
    static constexpr unsigned kInfinite = 0xFFFFFFFFu;

    ThreadBase();
    virtual ~ThreadBase();
    ThreadBase(const ThreadBase&) = delete;
    ThreadBase& operator=(const ThreadBase&) = delete;

    virtual int ThreadCore(int slot) { return 0; }
    virtual int ThreadInitialize(int slot) { return 0; }

    int initialize(int slot, bool wait);
    int start(int slot);
    // 0, or -1 for a bad slot, no thread, or a wait that timed out (the thread keeps its slot).
    int stop(int slot, unsigned timeoutMs);
    bool isActive(int slot);
    void addEventBit(int slot, unsigned bits);
    // True with the word taken (and cleared); false on a timed-out wait, out untouched.
    bool getEventBit(unsigned& out, int slot, unsigned timeoutMs);
    unsigned copyEventBit(int slot);
    void clearEventBit(int slot);
    int setPriority(int slot, unsigned priority);
    void baseThreadLock() { mBaseLock.lock(); }
    void baseThreadUnlock() { mBaseLock.unlock(); }
    // The value the slot's thread ended with (valid once it finished).
    int result(int slot);

private:
    struct Slot {
        std::thread thread;
        unsigned startFlag = 0;
        unsigned status = 0; // bit 0 initialised, bit 3 failed, bit 2 finished
        int result = 0;
        std::mutex eventMutex;
        std::condition_variable eventCond;
        unsigned events = 0;
    };
    void procedure(int slot);
    static bool valid(int slot) { return slot >= 0 && slot < kSlots; }

    Slot mSlots[kSlots];
    std::mutex mMutex; // start flags, status words, thread objects
    std::condition_variable mCond;
    std::mutex mBaseLock;
};
