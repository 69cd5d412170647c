#include <ptc/LTReceiver.h>

#include <cmnfw/ILogManager.h>

#include <cerrno>
#include <exception>
#include <syslog.h>

LTReceiver::LTReceiver(long id) : PTC::Receiver(id) {
    mWakeReady = sem_init(&mWake, 0, 0) == 0;
    if (!mWakeReady)
        LOG_EVENT(LOG_ERR, "PTC", 301, "LTReceiver %ld: no semaphore; nothing is dispatched", id);
    mWorker = std::thread(&LTReceiver::processEvent, this);
}

LTReceiver::~LTReceiver() {
    {
        std::lock_guard<std::mutex> lock(mQueueLock);
        mStop = true;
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
        if (!(mRunsOnCaller && !mBusy && mQueue.empty() && !mStop)) {
            mQueue.push_back(Entry{event, nullptr});
            lock.unlock();
            if (mWakeReady)
                sem_post(&mWake);
            return;
        }
        mBusy = true;
    }
    Entry entry{event, nullptr};
    run(entry);
    bool more = false;
    {
        std::lock_guard<std::mutex> lock(mQueueLock);
        mBusy = false;
        more = !mQueue.empty();
    }
    // What arrived meanwhile woke the worker, which found the receiver busy: it takes it now.
    if (more && mWakeReady)
        sem_post(&mWake);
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
        // Every entry posts a count when it is queued, the stop one more, and a caller that ran an
        // entry itself one when it leaves entries behind: a count may find nothing to take (or the
        // receiver busy), never an entry without a count to come.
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
