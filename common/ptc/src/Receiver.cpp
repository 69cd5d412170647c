#include <ptc/Receiver.h>

#include <cmnfw/ILogManager.h>

#include <algorithm>
#include <syslog.h>

namespace PTC {

namespace {
const char kNoAdapter[] = "no adapter";
const char kNoCallbackAdapter[] = "no callback adapter";
} // namespace

void deleteEvent(Event* event) {
    if (!event)
        return;
    delete[] event->payload;
    delete event;
}

Receiver::~Receiver() {
    for (auto& e : mAdapters)
        delete e.second;
    for (auto& e : mCBAdapters)
        delete e.second;
}

void Receiver::recv(Event* event) {
    handleEvent(event);
    deleteEvent(event);
}

void Receiver::addAdapter(IAdapterBase* adapter) {
    if (!adapter)
        return;
    std::lock_guard<std::mutex> lock(mTablesLock);
    mAdapters.emplace(adapter->getId(), adapter);
}

void Receiver::addCBAdapter(IAdapterBase* adapter) {
    if (!adapter)
        return;
    std::lock_guard<std::mutex> lock(mTablesLock);
    mCBAdapters.emplace(adapter->getId(), adapter);
}

void Receiver::removeCBAdapter(long id) {
    IAdapterBase* adapter = nullptr;
    {
        std::lock_guard<std::mutex> lock(mTablesLock);
        auto it = mCBAdapters.find(id);
        if (it == mCBAdapters.end())
            return;
        adapter = it->second;
        mCBAdapters.erase(it);
        // An adapter in the middle of a call is deleted by that call's dispatcher when it returns.
        if (mRunning.count(adapter)) {
            mRemoved.push_back(adapter);
            return;
        }
    }
    delete adapter;
}

void Receiver::handleEvent(Event* event) {
    if (!event)
        return;
    IAdapterBase* adapter = nullptr;
    {
        std::lock_guard<std::mutex> lock(mTablesLock);
        auto& table = event->callback ? mCBAdapters : mAdapters;
        auto it = table.find(event->objectId);
        if (it == table.end() || !it->second) {
            const char* why = event->callback ? kNoCallbackAdapter : kNoAdapter;
            mDrops.log(why, -1, LOG_WARNING, 302, "receiver %ld: call %ld/%ld dropped: %s with that id", mId,
                       event->objectId, event->methodIndex, why);
            return;
        }
        adapter = it->second;
        ++mRunning[adapter];
    }
    adapter->receive(event);
    bool doomed = false;
    {
        std::lock_guard<std::mutex> lock(mTablesLock);
        auto it = mRunning.find(adapter);
        if (--it->second == 0) {
            mRunning.erase(it);
            auto r = std::find(mRemoved.begin(), mRemoved.end(), adapter);
            if (r != mRemoved.end()) {
                mRemoved.erase(r);
                doomed = true;
            }
        }
    }
    if (doomed)
        delete adapter;
}

EventQueue::~EventQueue() {
    for (Event* e : mEvents)
        delete e;
}

void EventQueue::remove(size_t index) {
    if (index >= mEvents.size())
        return;
    delete mEvents[index];
    mEvents.erase(mEvents.begin() + static_cast<long>(index));
}

} // namespace PTC
