// The one shape of a process-wide object built on first use and destroyed on request (the logging,
// path, XML-loader, last-error and system-utility singletons and the log relay's print log).
//
// Every thread reads the pointer through an atomic (acquire), so a caller that finds it set sees the
// object fully built; building and destroying happen under one mutex. A constructor that throws
// leaves the pointer empty, and the next call tries again. The holder is constant-initialised, so it
// may be used from other objects' static constructors and destructors.
//
//     static LazySingleton<Thing> gThing;
//     Thing* Thing::getInstance() { return gThing.get([] { return new Thing(); }); }
//     void Thing::cleanUp() { gThing.reset(); }
#pragma once

#include <atomic>
#include <mutex>

template <class T> class LazySingleton {
public:
    constexpr LazySingleton() = default;
    LazySingleton(const LazySingleton&) = delete;
    LazySingleton& operator=(const LazySingleton&) = delete;

    // The instance, built by make() (which returns a new T, or a class derived from it) on the first
    // call; nullptr when building failed.
    template <class Make> T* get(Make make) {
        if (T* instance = mInstance.load(std::memory_order_acquire))
            return instance;
        std::lock_guard<std::mutex> lock(mMutex);
        T* instance = mInstance.load(std::memory_order_relaxed);
        if (!instance) {
            try {
                instance = make();
            } catch (...) {
                instance = nullptr;
            }
            mInstance.store(instance, std::memory_order_release);
        }
        return instance;
    }

    // The instance if one is built, without building it.
    T* peek() const { return mInstance.load(std::memory_order_acquire); }

    // Destroys the instance; the next get() builds a new one. Callers must have stopped using it.
    void reset() {
        std::lock_guard<std::mutex> lock(mMutex);
        delete mInstance.exchange(nullptr, std::memory_order_acq_rel);
    }

private:
    std::atomic<T*> mInstance{nullptr};
    std::mutex mMutex;
};
