// The network page's reads of the live system (interface, DNS, gateways, the SNMP agent) run beside the
// port-1000 worker: an absent interface waits about 11 s for its kernel flag files and a silent agent
// several seconds per object, and no other panel may wait behind that. Each kind of read has its own
// worker thread, so one stuck read holds neither the port nor the other kinds. Every query is answered
// exactly once: with its result when the read ends within its bound, else at the bound with what is
// known; a read that ends after its answer gets its own late step.
#pragma once

#include <cmnfw/ControlWorker.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

class NetworkQueries {
public:
    // Hands a step to the thread that owns the service's data (the port-1000 worker).
    using Post = std::function<void(std::function<void()>)>;
    enum Kind { IPV4 = 0, IPV6 = 1, SNMP = 2 };
    // Reads of one kind waiting or running at most; a further query is answered at once.
    static constexpr int kMaxPending = 4;

    explicit NetworkQueries(Post post);
    // Lets running reads end (their answers are no longer posted) and joins every thread.
    ~NetworkQueries();
    NetworkQueries(const NetworkQueries&) = delete;
    NetworkQueries& operator=(const NetworkQueries&) = delete;

    struct Steps {
        std::function<void()> read;              // on the kind's worker
        std::function<void(bool inTime)> answer; // posted once: true after read, false at the bound
        std::function<void(long long ms)> late;  // posted when read ended after the bound's answer
    };
    // Starts the read; false (nothing started) when kMaxPending reads of the kind are pending.
    bool run(Kind kind, std::chrono::milliseconds bound, Steps steps);
    // Waits until every read started so far has ended and every deadline has passed or been met
    // (tests).
    void drain();

private:
    struct Query;
    struct Alive;
    void deadlines();
    void deliver(std::function<void()> step);

    Post mPost;
    // Steps still queued for the owner thread when this object ends find it out here and do nothing.
    std::shared_ptr<Alive> mAlive;
    std::array<std::unique_ptr<ControlWorker>, 3> mWorkers;
    std::array<std::atomic<int>, 3> mPending{};

    std::mutex mLock;
    std::condition_variable mWake;
    std::multimap<std::chrono::steady_clock::time_point, std::shared_ptr<Query>> mDeadlines;
    bool mStop = false;
    std::thread mTimer;
};
