// The reference count the media graph's objects share: 1 for the creator; the object destroys itself
// when the count returns to 0. The count is atomic, so objects may be released from several threads.
#pragma once

#include <atomic>

class RefCounter {
public:
    virtual ~RefCounter() = default;
    virtual int AddRef() = 0;
    virtual int Release() = 0;

    int BaseAddRef() { return mCount.fetch_add(1, std::memory_order_acq_rel) + 1; }
    int BaseRelease() {
        const int now = mCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (now == 0) {
            mCount.store(1, std::memory_order_release);
            delete this;
            return 0;
        }
        return now;
    }

private:
    std::atomic<int> mCount{1};
};
