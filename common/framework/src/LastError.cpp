// Holder of the process's last system-level error.
#include <cmnfw/LastError.h>

std::atomic<LastError*> LastError::mInstance{nullptr};
std::mutex LastError::mInstanceMutex;

LastError* LastError::getInstance() {
    LastError* instance = mInstance.load(std::memory_order_acquire);
    if (!instance) {
        std::lock_guard<std::mutex> lock(mInstanceMutex);
        instance = mInstance.load(std::memory_order_relaxed);
        if (!instance) {
            try {
                instance = new LastError();
            } catch (...) {
                instance = nullptr;
            }
            mInstance.store(instance, std::memory_order_release);
        }
    }
    return instance;
}

void LastError::cleanUp() {
    std::lock_guard<std::mutex> lock(mInstanceMutex);
    delete mInstance.exchange(nullptr);
}
