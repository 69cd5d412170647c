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
        std::lock_guard<std::mutex> lock(mQueueLock);
        mQueue.push_back(Entry{event, nullptr});
    }
    if (mWakeReady)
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

void LTReceiver::loopProcessEvent() {
    if (!mWakeReady)
        return;
    for (;;) {
        // Every entry was counted when it was queued, so a count taken while the queue is empty is
        // the stop's; the stop's count taken early only means the remaining entries come first.
        if (sem_wait(&mWake) != 0) {
            if (errno == EINTR)
                continue;
            LOG_EVENT(LOG_ERR, "PTC", 301, "LTReceiver %ld: semaphore failed; the worker ends", getId());
            return;
        }
        Entry entry;
        {
            std::lock_guard<std::mutex> lock(mQueueLock);
            if (mQueue.empty()) {
                if (mStop)
                    return;
                continue;
            }
            entry = std::move(mQueue.front());
            mQueue.pop_front();
        }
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
}

void LTReceiver::processEvent() {
    loopProcessEvent();
}
