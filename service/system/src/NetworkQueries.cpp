#include <svcsystem/NetworkQueries.h>

#include <vector>

struct NetworkQueries::Alive {
    std::mutex lock;
    bool on = true;
};

struct NetworkQueries::Query {
    std::atomic<bool> claimed{false}; // an answer (the read's or the bound's) has been handed over
    Steps steps;
    std::chrono::steady_clock::time_point start;
};

NetworkQueries::NetworkQueries(Post post) : mPost(std::move(post)), mAlive(std::make_shared<Alive>()) {
    for (auto& w : mWorkers)
        w = std::make_unique<ControlWorker>();
    for (auto& p : mPending)
        p.store(0);
    mTimer = std::thread(&NetworkQueries::deadlines, this);
}

NetworkQueries::~NetworkQueries() {
    {
        std::lock_guard<std::mutex> lock(mAlive->lock);
        mAlive->on = false;
    }
    {
        std::lock_guard<std::mutex> lock(mLock);
        mStop = true;
    }
    mWake.notify_all();
    mTimer.join();
    // A read in progress ends first (its steps are no longer delivered).
    for (auto& w : mWorkers)
        w.reset();
}

void NetworkQueries::deliver(std::function<void()> step) {
    auto guarded = [alive = mAlive, step = std::move(step)] {
        std::lock_guard<std::mutex> lock(alive->lock);
        if (alive->on)
            step();
    };
    if (mPost)
        mPost(std::move(guarded));
    else
        guarded();
}

bool NetworkQueries::run(Kind kind, std::chrono::milliseconds bound, Steps steps) {
    std::atomic<int>& pending = mPending[kind];
    if (pending.fetch_add(1) >= kMaxPending) {
        pending.fetch_sub(1);
        return false;
    }
    auto q = std::make_shared<Query>();
    q->steps = std::move(steps);
    q->start = std::chrono::steady_clock::now();
    {
        std::lock_guard<std::mutex> lock(mLock);
        mDeadlines.emplace(q->start + bound, q);
    }
    mWake.notify_all();
    mWorkers[kind]->post([this, q, &pending] {
        if (q->steps.read)
            q->steps.read();
        const long long ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - q->start)
                .count();
        if (!q->claimed.exchange(true))
            deliver([q] { q->steps.answer(true); });
        else if (q->steps.late)
            deliver([q, ms] { q->steps.late(ms); });
        {
            std::lock_guard<std::mutex> lock(mLock);
            for (auto it = mDeadlines.begin(); it != mDeadlines.end(); ++it)
                if (it->second == q) {
                    mDeadlines.erase(it);
                    break;
                }
        }
        mWake.notify_all();
        pending.fetch_sub(1);
    });
    return true;
}

void NetworkQueries::deadlines() {
    std::unique_lock<std::mutex> lock(mLock);
    while (!mStop) {
        if (mDeadlines.empty()) {
            mWake.wait(lock);
            continue;
        }
        const auto first = mDeadlines.begin()->first;
        if (std::chrono::steady_clock::now() < first) {
            mWake.wait_until(lock, first);
            continue;
        }
        std::vector<std::shared_ptr<Query>> due;
        const auto now = std::chrono::steady_clock::now();
        while (!mDeadlines.empty() && mDeadlines.begin()->first <= now) {
            due.push_back(mDeadlines.begin()->second);
            mDeadlines.erase(mDeadlines.begin());
        }
        lock.unlock();
        for (auto& q : due)
            if (!q->claimed.exchange(true))
                deliver([q] { q->steps.answer(false); });
        mWake.notify_all();
        lock.lock();
    }
}

void NetworkQueries::drain() {
    for (auto& w : mWorkers)
        w->drain();
    std::unique_lock<std::mutex> lock(mLock);
    mWake.wait(lock, [this] { return mDeadlines.empty() || mStop; });
}
