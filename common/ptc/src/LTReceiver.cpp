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

void LTReceiver::recv(PTC::Event* event) {
    if (!event)
        return;
    {
        std::unique_lock<std::mutex> lock(mQueueLock);
        const bool runHere = mDispatch == Dispatch::OnCallerWhenIdle && !mBusy && mQueue.empty() && !mStop;
        if (!runHere) {
            mQueue.push_back(Entry{event, nullptr});
            lock.unlock();
            if (mWakeReady)
                sem_post(&mWake);
            return;
        }
        mBusy = mOnCaller = true;
    }
    Entry entry{event, nullptr};
    run(entry);
    std::lock_guard<std::mutex> lock(mQueueLock);
    mBusy = mOnCaller = false;
    // What came meanwhile was queued, and the worker that woke for it found the receiver busy.
    if (!mQueue.empty() && mWakeReady)
        sem_post(&mWake);
    if (mStop)
        mIdle.notify_all();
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

void LTReceiver::run(Entry& entry) {
    PTC::Event* event = entry.event;
    try {
        if (event)
            handleEvent(event);
        else
            entry.task();
    } catch (const std::exception& e) {
        LOG_EVENT(LOG_ERR, "PTC", 301, "LTReceiver handler caught exception: %s", e.what());
    } catch (...) {
        LOG_EVENT(LOG_ERR, "PTC", 301, "LTReceiver handler caught exception");
    }
    if (event)
        PTC::deleteEvent(event);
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
