#include <ptc/LTReceiver.h>

#include <cmnfw/ILogManager.h>

#include <exception>
#include <syslog.h>

LTReceiver::LTReceiver(long id) : PTC::Receiver(id) {
    mWorker = std::thread(&LTReceiver::processEvent, this);
}

LTReceiver::~LTReceiver() {
    {
        std::lock_guard<std::mutex> lock(mQueueLock);
        mStop = true;
        ++mPosted;
    }
    mWake.notify_one();
    if (mWorker.joinable())
        mWorker.join();
    for (Entry& e : mQueue)
        if (e.event)
            PTC::deleteEvent(e.event);
    mQueue.clear();
}

void LTReceiver::recv(PTC::Event* event) {
    if (!event)
        return;
    {
        std::lock_guard<std::mutex> lock(mQueueLock);
        mQueue.push_back(Entry{event, nullptr});
        ++mPosted;
    }
    mWake.notify_one();
}

void LTReceiver::post(std::function<void()> task) {
    if (!task)
        return;
    {
        std::lock_guard<std::mutex> lock(mQueueLock);
        if (mStop)
            return;
        mQueue.push_back(Entry{nullptr, std::move(task)});
        ++mPosted;
    }
    mWake.notify_one();
}

bool LTReceiver::isQueueEmpty() {
    std::lock_guard<std::mutex> lock(mQueueLock);
    return mQueue.empty();
}

void LTReceiver::loopProcessEvent() {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mQueueLock);
            mWake.wait(lock, [this] { return mPosted > 0; });
            mPosted = 0;
            if (mStop && mQueue.empty())
                return;
        }
        for (;;) {
            Entry entry;
            {
                std::lock_guard<std::mutex> lock(mQueueLock);
                if (mQueue.empty())
                    break;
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
        std::lock_guard<std::mutex> lock(mQueueLock);
        if (mStop && mQueue.empty())
            return;
    }
}

void LTReceiver::processEvent() {
    loopProcessEvent();
}
