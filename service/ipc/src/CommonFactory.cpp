#include <svcipc/CommonFactory.h>

namespace {
std::mutex gInstanceLock;
std::atomic<CommonFactory*> gInstance{nullptr};
std::atomic<long long> gWorkerWaitMs{UnitControlServiceFactory::kWorkerWait.count()};
} // namespace

CommonFactory* CommonFactory::getInstance() {
    CommonFactory* p = gInstance.load(std::memory_order_acquire);
    if (p)
        return p;
    std::lock_guard<std::mutex> lock(gInstanceLock);
    p = gInstance.load(std::memory_order_relaxed);
    if (!p) {
        p = new CommonFactory;
        gInstance.store(p, std::memory_order_release);
    }
    return p;
}

void CommonFactory::setWorkerWaitBound(std::chrono::milliseconds bound) {
    gWorkerWaitMs = bound.count();
}

bool CommonFactory::initialize() {
    std::lock_guard<std::mutex> lock(mInitLock);
    if (mFactory.load(std::memory_order_acquire))
        // A failed first start-up stays failed: the endpoint was not opened.
        return mResult;
    auto* factory = new UnitControlServiceFactory;
    factory->setWorkerWaitBound(std::chrono::milliseconds(gWorkerWaitMs.load()));
    // Stored first: the services made by initialize may already ask for the factory.
    mFactory.store(factory, std::memory_order_release);
    mResult = factory->initialize();
    return mResult;
}
