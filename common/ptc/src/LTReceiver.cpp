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
    for (PTC::Event* e : mQueue)
        PTC::deleteEvent(e);
    mQueue.clear();
}

void LTReceiver::recv(PTC::Event* event) {
    if (!event)
        return;
    {
        std::lock_guard<std::mutex> lock(mQueueLock);
        mQueue.push_back(event);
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
            PTC::Event* event = nullptr;
            {
                std::lock_guard<std::mutex> lock(mQueueLock);
                if (mQueue.empty())
                    break;
                event = mQueue.front();
                mQueue.pop_front();
            }
            try {
                handleEvent(event);
            } catch (const std::exception& e) {
                LOG_EVENT(LOG_ERR, "PTC", 301, "LTReceiver handler caught exception: %s", e.what());
            } catch (...) {
                LOG_EVENT(LOG_ERR, "PTC", 301, "LTReceiver handler caught exception");
            }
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
