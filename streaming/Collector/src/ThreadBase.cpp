/*
 * Runs worker threads in numbered slots, each taken through initialize(), start() and stop(). The
 * new thread calls ThreadInitialize(), then parks until start() sets its flag; ThreadCore() runs
 * next and its return value becomes the slot's result. stop() raises kStopBit and waits for the
 * finished bit before joining, so a ThreadCore() that loops has to watch its event bits. Handles,
 * flags, status and results are guarded by mMutex, while each slot's event bits have their own
 * mutex and condition.
 */
#include <streaming_capture/ThreadBase.h>

#include <cmnfw/ILogManager.h>

#include <chrono>
#include <pthread.h>
#include <sched.h>

ThreadBase::ThreadBase() = default;

ThreadBase::~ThreadBase() {
    for (int slot = 0; slot < kSlots; ++slot) {
        bool joinable;
        {
            // Held only for the check: stop() locks mMutex itself, and std::mutex is not
            // recursive.
            std::lock_guard<std::mutex> lock(mMutex);
            joinable = mSlots[slot].thread.joinable();
        }
        if (joinable) {
            LOG_EVENT(6, "StreamingController", 311, "ThreadBase: slot %d still running at destruction\n",
                      slot);
            stop(slot, kInfinite);
        }
    }
}

void ThreadBase::procedure(int slot) {
    Slot& s = mSlots[slot];
    int init = 0;
    try {
        init = ThreadInitialize(slot);
    } catch (...) {
        init = -1;
    }
    std::unique_lock<std::mutex> lock(mMutex);
    // A failed initialisation skips both the wait and ThreadCore(), so the status ends as 0x1 |
    // 0x8 | 0x4 = 0xD.
    if (init != 0) {
        s.status |= 0x1 | 0x8;
        s.result = init;
    } else {
        s.status |= 0x1;
    }
    mCond.notify_all();
    if (init == 0) {
        // The predicate also catches a start() that came before this wait, so an early start is
        // not lost.
        mCond.wait(lock, [&] { return (s.startFlag & 1) != 0; });
        // ThreadCore() runs unlocked; otherwise isActive(), result() and stop() would block for
        // the whole run.
        lock.unlock();
        int r;
        try {
            r = ThreadCore(slot);
        } catch (...) {
            r = init;
        }
        lock.lock();
        s.result = r;
    }
    s.status |= 0x4;
    mCond.notify_all();
}

int ThreadBase::initialize(int slot, bool wait) {
    if (!valid(slot))
        return -1;
    Slot& s = mSlots[slot];
    std::unique_lock<std::mutex> lock(mMutex);
    // A slot stays taken after its thread function has returned, until stop() moves the handle
    // out.
    if (s.thread.joinable())
        return -1;
    // Cleared before the thread exists, since a start flag left from the last run would let the
    // new thread pass its wait at once.
    s.startFlag = 0;
    s.status = 0;
    s.result = 0;
    {
        std::lock_guard<std::mutex> ev(s.eventMutex);
        s.events = 0;
    }
    try {
        s.thread = std::thread(&ThreadBase::procedure, this, slot);
    } catch (...) {
        return -1;
    }
    if (wait) {
        mCond.wait(lock, [&] { return (s.status & 1) != 0; });
        s.status &= 0x1 | 0x4;
    }
    return 0;
}

int ThreadBase::start(int slot) {
    if (!valid(slot))
        return -1;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!mSlots[slot].thread.joinable())
            return -1;
        mSlots[slot].startFlag |= 1;
    }
    mCond.notify_all();
    return 0;
}

int ThreadBase::stop(int slot, unsigned timeoutMs) {
    // Starting first releases a thread still parked on its start flag, which would otherwise never
    // set 0x4.
    if (!valid(slot) || start(slot) != 0)
        return -1;
    Slot& s = mSlots[slot];
    addEventBit(slot, kStopBit);
    std::thread finished;
    try {
        std::unique_lock<std::mutex> lock(mMutex);
        auto done = [&] { return (s.status & 0x4) != 0; };
        if (timeoutMs == kInfinite)
            mCond.wait(lock, done);
        else if (!mCond.wait_for(lock, std::chrono::milliseconds(timeoutMs), done))
            return -1;
        // Moving the handle out frees the slot and lets the join run without mMutex. After a
        // timeout the handle stays, so stop() can be called again.
        finished = std::move(s.thread);
    } catch (...) {
        LOG_EVENT(6, "StreamingController", 311, "Try catch error.\n");
        return 0;
    }
    if (finished.joinable())
        finished.join();
    return 0;
}

bool ThreadBase::isActive(int slot) {
    if (!valid(slot))
        return false;
    std::lock_guard<std::mutex> lock(mMutex);
    return mSlots[slot].thread.joinable();
}

void ThreadBase::addEventBit(int slot, unsigned bits) {
    if (!valid(slot))
        return;
    Slot& s = mSlots[slot];
    {
        std::lock_guard<std::mutex> lock(s.eventMutex);
        s.events |= bits;
    }
    s.eventCond.notify_all();
}

bool ThreadBase::getEventBit(unsigned& out, int slot, unsigned timeoutMs) {
    if (!valid(slot))
        return false;
    Slot& s = mSlots[slot];
    try {
        std::unique_lock<std::mutex> lock(s.eventMutex);
        while (s.events == 0) {
            if (timeoutMs == kInfinite) {
                s.eventCond.wait(lock);
            } else if (s.eventCond.wait_for(lock, std::chrono::milliseconds(timeoutMs)) ==
                           std::cv_status::timeout &&
                       s.events == 0) {
                return false;
            }
        }
        // Reading consumes all pending bits together, kStopBit included; copyEventBit() leaves
        // them in place.
        out = s.events;
        s.events = 0;
        return true;
    } catch (...) {
        return false;
    }
}

unsigned ThreadBase::copyEventBit(int slot) {
    if (!valid(slot))
        return 0;
    std::lock_guard<std::mutex> lock(mSlots[slot].eventMutex);
    return mSlots[slot].events;
}

void ThreadBase::clearEventBit(int slot) {
    if (!valid(slot))
        return;
    std::lock_guard<std::mutex> lock(mSlots[slot].eventMutex);
    mSlots[slot].events = 0;
}

int ThreadBase::setPriority(int slot, unsigned) {
    if (!valid(slot))
        return -1;
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mSlots[slot].thread.joinable())
        return -1;
    sched_param param{};
    param.sched_priority = 0;
    return pthread_setschedparam(mSlots[slot].thread.native_handle(), SCHED_OTHER, &param);
}

int ThreadBase::result(int slot) {
    if (!valid(slot))
        return -1;
    std::lock_guard<std::mutex> lock(mMutex);
    return mSlots[slot].result;
}
