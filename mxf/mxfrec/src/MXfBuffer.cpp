/*
 * Buffers are growable aligned blocks, and a queue passes raw pointers to them between a free and
 * a ready list, each list with its own mutex and condition. A producer calls getFree, fills the
 * buffer and calls setReady; the consumer calls getReady, which also recycles the buffer it handed
 * out before. Ownership stays with the queue's full list throughout. Termination wakes the
 * waiters, and initialize makes a queue usable again. The array applies common settings to one
 * queue per index and forwards calls after a short lookup.
 */
#include "MXfBuffer.h"

#include <boost/thread/thread.hpp>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// A block of `size` bytes aligned to `alignment` (0: none); released with free() either way.
unsigned char* allocate(int size, unsigned int alignment) {
    if (alignment == 0)
        return static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(size)));
    // posix_memalign wants a power of two of at least a pointer's size.
    std::size_t a = sizeof(void*);
    // Doubling from the pointer size turns an alignment of 100 into 128 on a 64-bit platform (8,
    // 16, 32, 64, 128).
    while (a < alignment)
        a <<= 1;
    void* p = nullptr;
    if (posix_memalign(&p, a, static_cast<std::size_t>(size)) != 0)
        return nullptr;
    return static_cast<unsigned char*>(p);
}

int roundedCapacity(int size, unsigned int alignment) {
    if (alignment == 0)
        return size;
    long long const a = alignment;
    // Rounds up to a multiple of the alignment: 1500 at 1024 gives 2523 / 1024 = 2 blocks, so
    // 2048. The 64-bit sum cannot overflow, and a result too large for int becomes -1.
    long long const r = (static_cast<long long>(size) + a - 1) / a * a;
    return r > 0x7FFFFFFF ? -1 : static_cast<int>(r);
}

} // namespace

MXfBuffer::~MXfBuffer() {
    remove();
}

int MXfBuffer::keepDataResize(int size, bool keep) {
    if (size <= 0) {
        length = 0;
        return 0;
    }
    // A block that is large enough is reused, so capacity does not shrink here. The new block is
    // obtained before the old one is freed, which leaves the buffer intact on failure.
    if (data == nullptr || capacity < size) {
        int const newCapacity = roundedCapacity(size, align);
        if (newCapacity < 0)
            return -1;
        unsigned char* block = allocate(newCapacity, align);
        if (block == nullptr)
            return -1;
        if (keep && data != nullptr && length > 0)
            std::memcpy(block, data, static_cast<std::size_t>(length));
        std::free(data);
        data = block;
        capacity = newCapacity;
    }
    length = size;
    return size;
}

int MXfBuffer::append(void const* source, int count) {
    if (count <= 0)
        return 0;
    int const old = length;
    // Subtracting from the int maximum tests the sum without overflowing it.
    if (count > 0x7FFFFFFF - old || keepDataResize(old + count, true) < 0)
        return -1;
    if (source != nullptr)
        std::memcpy(data + old, source, static_cast<std::size_t>(count));
    else
        std::memset(data + old, 0, static_cast<std::size_t>(count));
    return 0;
}

int MXfBuffer::append(void const* source, int sourceItemSize, int itemSize, int itemCount) {
    if (source == nullptr || sourceItemSize <= 0 || itemSize <= 0 || itemCount <= 0)
        return 0;
    long long const added = static_cast<long long>(itemSize) * itemCount;
    int const old = length;
    // Failure returns the unchanged length, not -1, so a caller detects it by comparing with the
    // length before the call.
    if (added > 0x7FFFFFFF - old || keepDataResize(old + static_cast<int>(added), true) < 0)
        return length;
    auto const* from = static_cast<unsigned char const*>(source);
    unsigned char* to = data + old;
    if (sourceItemSize == itemSize) {
        std::memcpy(to, from, static_cast<std::size_t>(added));
    } else if (itemSize > sourceItemSize) {
        // From 2 to 3 bytes the pad is 1: the sample 34 12 becomes 00 34 12, so 0x1234 turns into
        // 0x123400.
        int const pad = itemSize - sourceItemSize;
        for (int i = 0; i < itemCount; ++i, from += sourceItemSize, to += itemSize) {
            std::memset(to, 0, static_cast<std::size_t>(pad));
            std::memcpy(to + pad, from, static_cast<std::size_t>(sourceItemSize));
        }
    } else {
        // From 4 to 3 bytes the skip is 1: 78 56 34 12 becomes 56 34 12, losing only the low-order
        // byte.
        int const skip = sourceItemSize - itemSize;
        for (int i = 0; i < itemCount; ++i, from += sourceItemSize, to += itemSize)
            std::memcpy(to, from + skip, static_cast<std::size_t>(itemSize));
    }
    return length;
}

int MXfBuffer::setAlign(int alignment) {
    unsigned int const a = alignment < 0 ? 0u : static_cast<unsigned int>(alignment);
    if (a != align && data != nullptr) {
        // The old capacity is rounded up again for the new alignment, so it can grow: 1000 bytes
        // unaligned become 1024 at 1024.
        int const newCapacity = roundedCapacity(capacity, a);
        unsigned char* block = newCapacity < 0 ? nullptr : allocate(newCapacity, a);
        if (block == nullptr)
            return static_cast<int>(align); // the block stays as it was
        std::free(data);
        data = block;
        capacity = newCapacity;
        length = 0;
    }
    align = a;
    return alignment;
}

void MXfBuffer::remove() {
    std::free(data);
    data = nullptr;
    capacity = 0;
    length = 0;
}

// ---------------------------------------------------------------------------------------------------

MXfBufferControl::~MXfBufferControl() {
    terminated_ = true;
    {
        boost::lock_guard<boost::mutex> lock(readyLock_);
        ready_.clear();
        current_ = nullptr;
        readyCondition_.notify_all();
    }
    boost::lock_guard<boost::mutex> lock(freeLock_);
    free_.clear();
    freeCondition_.notify_all();
    all_.clear();
}

int MXfBufferControl::setQueueDepth(int depth) {
    boost::lock_guard<boost::mutex> lock(freeLock_);
    // New buffers start with the class default alignment and no block, so alignment and default
    // size must be applied after the depth is raised. If an allocation fails, the pool stays
    // smaller and the result tells by how much.
    while (static_cast<int>(all_.size()) < depth) {
        std::unique_ptr<MXfBuffer> b(new (std::nothrow) MXfBuffer);
        if (!b)
            break;
        free_.push_back(b.get());
        all_.push_back(std::move(b));
    }
    freeCondition_.notify_one();
    depth_ = static_cast<int>(all_.size());
    return depth_;
}

int MXfBufferControl::setAlign(int alignment) {
    boost::lock_guard<boost::mutex> lock(freeLock_);
    // This reaches buffers that are out with a producer or consumer too, and a changed alignment
    // frees their block, so call it before buffers circulate.
    for (auto& b : all_)
        b->setAlign(alignment);
    align_ = alignment;
    return alignment;
}

int MXfBufferControl::setDefaultSize(int size) {
    boost::lock_guard<boost::mutex> lock(freeLock_);
    for (auto& b : all_) {
        // Growing to the default size and then setting the length to 0 allocates the block ahead
        // of use and leaves the buffer empty.
        b->keepDataResize(size, false);
        b->keepDataResize(0, false);
    }
    defaultSize_ = size;
    return size;
}

int MXfBufferControl::initialize() {
    terminated_ = false;
    // Called before the free lock is taken below, because setQueueDepth locks that same
    // non-recursive mutex itself.
    setQueueDepth(depth_);
    {
        boost::lock_guard<boost::mutex> lock(readyLock_);
        ready_.clear();
        current_ = nullptr;
    }
    boost::lock_guard<boost::mutex> lock(freeLock_);
    // The free list is rebuilt from the owned buffers wherever they were, so no thread may keep a
    // buffer across this call; it would be handed out a second time.
    free_.clear();
    for (int i = 0; i < depth_ && i < static_cast<int>(all_.size()); ++i) {
        MXfBuffer* b = all_[static_cast<std::size_t>(i)].get();
        b->keepDataResize(defaultSize_, false);
        b->keepDataResize(0, false);
        free_.push_back(b);
    }
    return depth_;
}

MXfBuffer* MXfBufferControl::take(boost::mutex& mutex, boost::condition_variable& condition,
                                  std::deque<MXfBuffer*>& list, int timeoutMs, MXfBuffer** current) {
    try {
        boost::unique_lock<boost::mutex> lock(mutex);
        int timeouts = 0;
        for (;;) {
            // The list is tested before the terminated flag, which lets a terminated queue be
            // drained.
            if (!list.empty()) {
                MXfBuffer* b = list.front();
                list.pop_front();
                if (current != nullptr)
                    *current = b;
                return b;
            }
            if (terminated_ || timeoutMs == 0)
                return nullptr;
            if (timeoutMs < 0) {
                condition.wait(lock);
                continue;
            }
            if (condition.wait_for(lock, boost::chrono::milliseconds(timeoutMs)) ==
                boost::cv_status::timeout) {
                // A buffer may arrive just as the wait expires, so the list is checked once more
                // before the timeout counts.
                if (!list.empty())
                    continue;
                // With timeoutMs 500 an undisturbed wait gives up after about 1000 ms. A wake-up
                // that finds the list empty starts a new wait without being counted.
                if (++timeouts >= 2)
                    return nullptr;
            }
        }
    } catch (...) {
        // An interrupted wait, like any failure inside, gives nothing.
        return nullptr;
    }
}

MXfBuffer* MXfBufferControl::getFree(int timeoutMs) {
    MXfBuffer* b = take(freeLock_, freeCondition_, free_, timeoutMs);
    if (b != nullptr) {
        // The tag and the block keep what the last use left, so the producer must set the tag
        // itself.
        b->isLast = false;
        b->length = 0;
        b->itemCount = 0;
    }
    return b;
}

// The waiter is woken once the lock is let go, so that it does not wake only to wait for the lock
// (under load, each such wait is a sleep, and the wake-up that ends it a wait for a processor).
int MXfBufferControl::setReady(MXfBuffer* buffer) {
    {
        boost::lock_guard<boost::mutex> lock(readyLock_);
        ready_.push_back(buffer);
        // Compare and store happen under the ready lock, so producers cannot overwrite a higher
        // mark; the atomic serves readers without the lock.
        if (static_cast<int>(ready_.size()) > highWater_)
            highWater_ = static_cast<int>(ready_.size());
    }
    readyCondition_.notify_one();
    // -1 does not mean refusal: the queue holds the buffer, and the caller must not also pass it
    // to setFree.
    return terminated_ ? -1 : 0;
}

MXfBuffer* MXfBufferControl::getReady(int timeoutMs) {
    MXfBuffer* previous = nullptr;
    {
        boost::lock_guard<boost::mutex> lock(readyLock_);
        previous = current_;
        current_ = nullptr;
    }
    // Done after the ready lock is released, since setFree takes the free lock. The previous
    // buffer is recycled even if the take below gives null, so its pointer is invalid after each
    // call.
    if (previous != nullptr)
        setFree(previous);
    // The buffer taken becomes the current one under the same hold of the lock.
    return take(readyLock_, readyCondition_, ready_, timeoutMs, &current_);
}

int MXfBufferControl::setFree(MXfBuffer* buffer) {
    {
        boost::lock_guard<boost::mutex> lock(freeLock_);
        // Duplicates are not checked: a buffer put back twice would be handed to two getFree
        // calls.
        free_.push_back(buffer);
    }
    freeCondition_.notify_one();
    return terminated_ ? -1 : 0;
}

int MXfBufferControl::terminate() {
    terminated_ = true;
    {
        boost::lock_guard<boost::mutex> lock(freeLock_);
        // Waiters test the flag while holding the mutex, so notifying under it cannot fall between
        // their test and their wait.
        freeCondition_.notify_all();
    }
    boost::lock_guard<boost::mutex> lock(readyLock_);
    readyCondition_.notify_all();
    return 0;
}

// ---------------------------------------------------------------------------------------------------

MXfBufferControlArray::~MXfBufferControlArray() {
    std::lock_guard<std::shared_mutex> lock(lock_);
    for (auto& q : queues_)
        q->terminate();
    queues_.clear();
}

void MXfBufferControlArray::configure(MXfBufferControl& q) {
    // The depth comes first because the next two settings act on existing buffers; initialize then
    // puts them on the free list.
    q.setQueueDepth(depth_);
    q.setAlign(align_);
    q.setDefaultSize(defaultSize_);
    q.initialize();
}

int MXfBufferControlArray::setArraySize(int count) {
    if (count < 0)
        return count;
    std::lock_guard<std::shared_mutex> lock(lock_);
    while (static_cast<int>(queues_.size()) < count) {
        auto q = std::make_shared<MXfBufferControl>();
        // Before the array is initialised a new queue stays unconfigured, and initialize
        // configures it later with the settings then in force.
        if (initialised_)
            configure(*q);
        queues_.push_back(std::move(q));
    }
    while (static_cast<int>(queues_.size()) > count) {
        // Terminating first wakes a thread still waiting in the queue being dropped.
        queues_.back()->terminate();
        queues_.pop_back();
    }
    return static_cast<int>(queues_.size());
}

int MXfBufferControlArray::setQueueDepth(int depth) {
    std::lock_guard<std::shared_mutex> lock(lock_);
    // Before initialisation the depth is only recorded. Afterwards a lower value removes no
    // buffers, and the result is the requested depth, not the number owned.
    if (initialised_)
        for (auto& q : queues_)
            q->setQueueDepth(depth);
    depth_ = depth;
    return depth;
}

int MXfBufferControlArray::setAlign(int alignment) {
    std::lock_guard<std::shared_mutex> lock(lock_);
    for (auto& q : queues_)
        q->setAlign(alignment);
    align_ = alignment;
    return alignment;
}

int MXfBufferControlArray::setDefaultSize(int size) {
    std::lock_guard<std::shared_mutex> lock(lock_);
    for (auto& q : queues_)
        q->setDefaultSize(size);
    defaultSize_ = size;
    return size;
}

int MXfBufferControlArray::initialize() {
    std::lock_guard<std::shared_mutex> lock(lock_);
    terminated_ = false;
    for (auto& q : queues_)
        configure(*q);
    initialised_ = true;
    return depth_;
}

int MXfBufferControlArray::terminate() {
    std::lock_guard<std::shared_mutex> lock(lock_);
    terminated_ = true;
    for (auto& q : queues_)
        q->terminate();
    return 0;
}

int MXfBufferControlArray::size() {
    std::shared_lock<std::shared_mutex> lock(lock_);
    return static_cast<int>(queues_.size());
}

std::shared_ptr<MXfBufferControl> MXfBufferControlArray::queue(int index) {
    std::shared_lock<std::shared_mutex> lock(lock_);
    if (index < 0 || index >= static_cast<int>(queues_.size()))
        return nullptr;
    // The returned shared_ptr keeps the queue alive after the lock is released, so a thread can
    // wait in it while the array shrinks.
    return queues_[static_cast<std::size_t>(index)];
}

MXfBuffer* MXfBufferControlArray::getFree(int index, int timeoutMs) {
    if (terminated_)
        return nullptr;
    auto q = queue(index);
    return q ? q->getFree(timeoutMs) : nullptr;
}

MXfBuffer* MXfBufferControlArray::getReady(int index, int timeoutMs) {
    // Ready buffers left at termination are not handed out here, although the queue's own getReady
    // would still give them.
    if (terminated_)
        return nullptr;
    auto q = queue(index);
    return q ? q->getReady(timeoutMs) : nullptr;
}

int MXfBufferControlArray::setReady(int index, MXfBuffer* buffer) {
    if (index < 0)
        return index;
    auto q = queue(index);
    if (!q)
        return -1;
    q->setReady(buffer);
    // After termination -1 comes with the buffer queued, whereas for an index past the end nothing
    // has taken it.
    return terminated_ ? -1 : 0;
}

int MXfBufferControlArray::setFree(int index, MXfBuffer* buffer) {
    if (index < 0)
        return index;
    auto q = queue(index);
    if (!q)
        return -1;
    q->setFree(buffer);
    return terminated_ ? -1 : 0;
}

int MXfBufferControlArray::getControl(int index, MXfBufferControl** control) {
    if (index < 0)
        return index;
    auto q = queue(index);
    if (!q)
        return -1;
    // The raw pointer carries no ownership: it is valid only while the array, or another holder,
    // keeps the queue.
    if (control)
        *control = q.get();
    return 0;
}
