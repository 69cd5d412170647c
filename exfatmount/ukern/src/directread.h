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
//
// A fast medium is watched for only while that is the shorter way round, as the reads of each kind
// tell (one read in kAsleepEvery is slept for to keep that known, and while sleeping is shorter, one
// in kAsleepEvery is watched for). A read's way round is the time from its submission to the next
// read's: what a sleep costs besides the read's own time (the processor given to another program,
// which the request's answer and the next request then wait behind) counts too. On a machine whose
// every processor is busy, the medium's own work (a loop device's worker, the completion after it)
// is put on the reading processor and waits there until the watch has run out: beside busy loops a
// third of the watched reads of a loop device on memory took their whole window and 12 us more,
// 37 us in all, where a read slept for took 15 us. Each kind's times are averaged with each counted
// at most kOutlier times their middle, so that a read preempted for a while weighs little, and a way
// round longer than kPauseNs is left out (the caller's pause between its reads: with those counted,
// up to one read in six of a quiet machine was slept for, each twice as long as one watched for).
// The window is twice the middle of the reads answered within theirs: windows that ran out, counted
// in, made the next ones longer until each ran 100 us.
class DirectReadWatch {
public:
    // A medium slower than this is waited for asleep (a USB stick's 4 KiB read takes hundreds of
    // microseconds or more): the processor is held only where the wait is short.
    static constexpr int64_t kWatchMostNs = 100'000;
    static constexpr int kHistory = 16;
    static constexpr int kProbeEvery = 8;
    static constexpr int kAsleepEvery = 128;
    static constexpr int kOutlier = 4;
    static constexpr int64_t kPauseNs = 1'000'000;

    // The longest to watch for the next read's answer, in nanoseconds; 0: wait for it asleep.
    int64_t next() {
        if (watched_.count == 0)
            return window_ = kWatchMostNs;
        const bool fast = watched_.middle() <= kWatchMostNs;
        const int64_t window =
            answered_.count ? std::min(kWatchMostNs, 2 * answered_.middle()) : kWatchMostNs;
        if (fast && watchingPays()) {
            unwatched_ = 0;
            if (++sinceAsleep_ < kAsleepEvery)
                return window_ = window;
            sinceAsleep_ = 0;
            return 0;
        }
        if (++unwatched_ < (fast ? kAsleepEvery : kProbeEvery))
            return 0;
        unwatched_ = 0;
        return window_ = window;
    }
    // The read just made took ns from its submission to its answer; watched: whether its answer
    // was watched for (next() said so).
    void took(int64_t ns, bool watched) {
        lastWatched_ = watched;
        if (!watched)
            return;
        watched_.add(ns);
        if (ns <= window_)
            answered_.add(ns);
    }
    // The next read is submitted ns after the one before. A pause of the caller between its reads
    // (or a spell of another program's) tells nothing of either way and is left out.
    void cycle(int64_t ns) {
        if (ns <= kPauseNs)
            (lastWatched_ ? watchedCycles_ : asleepCycles_).add(ns);
    }

private:
    // The last reads' times of one kind, a ring.
    struct Times {
        int64_t ns[kHistory] = {};
        int next = 0, count = 0;
        void add(int64_t t) {
            ns[next] = t;
            next = (next + 1) % kHistory;
            count = std::min(count + 1, kHistory);
        }
        int64_t middle() const {
            int64_t sorted[kHistory];
            std::copy(ns, ns + count, sorted);
            std::nth_element(sorted, sorted + count / 2, sorted + count);
            return sorted[count / 2];
        }
        // The mean, each time counted at most kOutlier times the middle.
        int64_t bounded() const {
            const int64_t most = kOutlier * middle();
            int64_t sum = 0;
            for (int k = 0; k < count; ++k)
                sum += std::min(ns[k], most);
            return sum / count;
        }
    };

    // Until a quarter of each kind's history is known, watching is taken to pay (as it does on a
    // quiet machine by far).
    bool watchingPays() const {
        return watchedCycles_.count < kHistory / 4 || asleepCycles_.count < kHistory / 4 ||
               watchedCycles_.bounded() <= asleepCycles_.bounded();
    }

    Times watched_;       // every read watched for, to its answer
    Times answered_;      // the reads answered within their window
    Times watchedCycles_; // reads watched for, to the next read
    Times asleepCycles_;  // reads slept for, to the next read
    int64_t window_ = 0;  // the last window given
    bool lastWatched_ = true;
    int unwatched_ = 0;   // reads slept for since the last watched
    int sinceAsleep_ = 0; // reads watched for since the last slept for
};
