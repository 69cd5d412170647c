// The host layer's direct reads (see directread.cpp): private to the layer.
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

// As pread on a descriptor opened with O_DIRECT, for the calling thread: the bytes read, or -1 with
// errno set. The thread waits for the medium's answer on the processor while the medium answers
// quickly, else asleep.
ssize_t ukdev_direct_pread(int fd, void* mem, size_t len, off_t off);

// Whether a thread watches for its next direct read's answer on the processor, and for how long,
// from the times of its reads before. A thread that sleeps for its read lets the processor go idle,
// and waking it again after the medium's answer took longer than the read itself where the medium is
// fast (a loop device on memory in a virtual machine: 52-66 us a 4 KiB read asleep, 16-23 us watched
// for). The medium is judged by the middle of the last watched reads' times: a read that lost its
// processor to another program while watched for takes as long as the scheduler kept it away, and
// a read slept for as long as the wake-up took, neither of which tells of the medium (an average of
// every read's time, one preempted read on a busy machine put over the limit, and the reads slept
// for from then on, each a wake-up on that busy processor, kept it there: a fast medium slept for
// for good). While the medium is judged slow, one read in kProbeEvery is watched for still, so that
// a medium found fast again is watched again.
class DirectReadWatch {
public:
    // A medium slower than this is waited for asleep (a USB stick's 4 KiB read takes hundreds of
    // microseconds or more): the processor is held only where the wait is short.
    static constexpr int64_t kWatchMostNs = 100'000;
    static constexpr int kHistory = 16;
    static constexpr int kProbeEvery = 8;

    // The longest to watch for the next read's answer, in nanoseconds; 0: wait for it asleep.
    int64_t next() {
        if (count_ == 0)
            return kWatchMostNs;
        int64_t sorted[kHistory];
        std::copy(times_, times_ + count_, sorted);
        std::nth_element(sorted, sorted + count_ / 2, sorted + count_);
        const int64_t middle = sorted[count_ / 2];
        if (middle <= kWatchMostNs) {
            unwatched_ = 0;
            return std::min(kWatchMostNs, 2 * middle);
        }
        if (++unwatched_ < kProbeEvery)
            return 0;
        unwatched_ = 0;
        return kWatchMostNs;
    }
    // The read just made took ns from its submission to its answer; watched: whether its answer
    // was watched for (next() said so).
    void took(int64_t ns, bool watched) {
        if (!watched)
            return;
        times_[next_] = ns;
        next_ = (next_ + 1) % kHistory;
        count_ = std::min(count_ + 1, kHistory);
    }

private:
    int64_t times_[kHistory] = {}; // the last watched reads' times, a ring
    int next_ = 0, count_ = 0;
    int unwatched_ = 0; // reads slept for since the last watched
};
