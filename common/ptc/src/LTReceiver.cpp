#include <ptc/LTReceiver.h>

#include <cmnfw/ILogManager.h>

#include <cerrno>
#include <exception>
#include <syslog.h>

LTReceiver::LTReceiver(long id, Dispatch dispatch) : PTC::Receiver(id), mDispatch(dispatch) {
    mWakeReady = sem_init(&mWake, 0, 0) == 0;
    if (!mWakeReady)
        LOG_EVENT(LOG_ERR, "PTC", 301, "LTReceiver %ld: no semaphore; nothing is dispatched", id);
    mWorker = std::thread(&LTReceiver::processEvent, this);
}

LTReceiver::~LTReceiver() {
    {
        std::unique_lock<std::mutex> lock(mQueueLock);
        mStop = true;
        // A call running on its caller finishes first; later ones are queued and dropped below.
        mIdle.wait(lock, [this] { return !mOnCaller; });
    }
    if (mWakeReady)
        sem_post(&mWake);
    if (mWorker.joinable())
        mWorker.join();
    for (Entry& e : mQueue)
        if (e.event)
            PTC::deleteEvent(e.event);
    mQueue.clear();
    if (mWakeReady)
        sem_destroy(&mWake);
}

bool LTReceiver::enterOnCaller() {
    // Called with the queue's lock held.
    if (mDispatch != Dispatch::OnCallerWhenIdle || mBusy || !mQueue.empty() || mStop)
        return false;
    mBusy = mOnCaller = true;
    return true;
}

void LTReceiver::leaveOnCaller() {
    std::lock_guard<std::mutex> lock(mQueueLock);
    mBusy = mOnCaller = false;
    // What came meanwhile was queued, and the worker that woke for it found the receiver busy.
    if (!mQueue.empty() && mWakeReady)
        sem_post(&mWake);
    if (mStop)
        mIdle.notify_all();
}

void LTReceiver::recv(PTC::Event* event) {
    if (!event)
        return;
    {
        std::unique_lock<std::mutex> lock(mQueueLock);
        if (!enterOnCaller()) {
            mQueue.push_back(Entry{event, nullptr});
            lock.unlock();
            if (mWakeReady)
                sem_post(&mWake);
            return;
        }
    }
    Entry entry{event, nullptr};
    run(entry);
    leaveOnCaller();
}

bool LTReceiver::recvNow(PTC::Event& event) {
    {
        std::lock_guard<std::mutex> lock(mQueueLock);
        if (!enterOnCaller())
            return false;
    }
    runGuarded(&event);
    leaveOnCaller();
    return true;
}

void LTReceiver::post(std::function<void()> task) {
    if (!task)
        return;
    {
        std::lock_guard<std::mutex> lock(mQueueLock);
        if (mStop)
            return;
        mQueue.push_back(Entry{nullptr, std::move(task)});
    }
    if (mWakeReady)
        sem_post(&mWake);
}

bool LTReceiver::isQueueEmpty() {
    std::lock_guard<std::mutex> lock(mQueueLock);
    return mQueue.empty();
}

void LTReceiver::runGuarded(PTC::Event* event) {
    try {
        handleEvent(event);
    } catch (const std::exception& e) {
        LOG_EVENT(LOG_ERR, "PTC", 301, "LTReceiver handler caught exception: %s", e.what());
    } catch (...) {
        LOG_EVENT(LOG_ERR, "PTC", 301, "LTReceiver handler caught exception");
    }
}

void LTReceiver::run(Entry& entry) {
    PTC::Event* event = entry.event;
    if (event) {
        runGuarded(event);
        PTC::deleteEvent(event);
        return;
    }
    try {
        entry.task();
    } catch (const std::exception& e) {
        LOG_EVENT(LOG_ERR, "PTC", 301, "LTReceiver handler caught exception: %s", e.what());
    } catch (...) {
        LOG_EVENT(LOG_ERR, "PTC", 301, "LTReceiver handler caught exception");
    }
}

void LTReceiver::loopProcessEvent() {
    if (!mWakeReady)
        return;
    for (;;) {
        // Every entry was counted when it was queued, so a count that finds the queue empty is the
        // stop's or one whose entry an earlier wake-up took; one that finds the receiver busy leaves
        // the entries to the count their caller posts when it ends.
        if (sem_wait(&mWake) != 0) {
            if (errno == EINTR)
                continue;
            LOG_EVENT(LOG_ERR, "PTC", 301, "LTReceiver %ld: semaphore failed; the worker ends", getId());
            return;
        }
        for (;;) {
            Entry entry;
            {
                std::lock_guard<std::mutex> lock(mQueueLock);
                if (mQueue.empty()) {
                    if (mStop)
                        return;
                    break;
                }
                if (mBusy)
                    break;
                entry = std::move(mQueue.front());
                mQueue.pop_front();
                mBusy = true;
            }
            run(entry);
            std::lock_guard<std::mutex> lock(mQueueLock);
            mBusy = false;
        }
    }
}

void LTReceiver::processEvent() {
    loopProcessEvent();
}
