// The singleton that holds the back-end's process factory once start-up made it.
#pragma once

#include <svcipc/UnitControlServiceFactory.h>

#include <atomic>
#include <chrono>
#include <mutex>

class CommonFactory {
public:
    static CommonFactory* getInstance();
    // Makes the factory and runs its initialize once; later calls return the first result.
    bool initialize();
    // The factory, or none before initialize.
    UnitControlServiceFactory* getFactoryInstance() { return mFactory.load(std::memory_order_acquire); }

    // Test seam: the worker wait of the factory initialize makes.
    static void setWorkerWaitBound(std::chrono::milliseconds bound);

private:
    CommonFactory() = default;

    std::mutex mInitLock;
    std::atomic<UnitControlServiceFactory*> mFactory{nullptr};
    bool mResult = false;
};
