// Dispatch of events to adapters by object id, on the thread that delivers them.
#pragma once

#include <ptc/DropLog.h>
#include <ptc/PTC.h>

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace PTC {

class Receiver : public IReceiver {
public:
    explicit Receiver(long id) : mId(id) {}
    ~Receiver() override;
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;

    long getId() override { return mId; }
    // Runs the call, then frees the payload and the event.
    void recv(Event* event) override;
    // Runs the call on the calling thread, as recv() does, without taking the event.
    bool recvNow(Event& event) override;
    void addAdapter(IAdapterBase* adapter) override;
    void addCBAdapter(IAdapterBase* adapter) override;
    // Deletes the callback adapter; one that is running a call is deleted when that call returns.
    void removeCBAdapter(long id) override;
    // Runs the call on its adapter. A handler that throws loses that call only: the throw is logged
    // (one line per adapter each second, with the count of the others) and dispatch goes on.
    void handleEvent(Event* event);

private:
    void logThrown(const Event* event, IAdapterBase* adapter, const std::string& type,
                   const char* what) noexcept;

    std::mutex mTablesLock;
    std::map<long, IAdapterBase*> mAdapters;
    std::map<long, IAdapterBase*> mCBAdapters;
    // Adapters in the middle of a call, with the count of their calls running: a handful at most (one
    // per connection), so a short list, which costs no allocation per call.
    std::vector<std::pair<IAdapterBase*, int>> mRunning;
    // The adapter's entry in mRunning (end() when it runs no call); with the tables' lock held.
    std::vector<std::pair<IAdapterBase*, int>>::iterator runningOf(IAdapterBase* adapter);
    std::vector<IAdapterBase*> mRemoved;
    long mId;
    DropLog mDrops;
};

// Frees an event together with its payload (array allocation).
void deleteEvent(Event* event);

// An owning list of events (their payloads are not freed).
class EventQueue {
public:
    EventQueue() = default;
    ~EventQueue();
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;
    void add(Event* event) { mEvents.push_back(event); }
    Event* at(size_t index) const { return index < mEvents.size() ? mEvents[index] : nullptr; }
    void remove(size_t index);
    size_t count() const { return mEvents.size(); }
    size_t capacity() const { return mEvents.capacity(); }

private:
    std::vector<Event*> mEvents;
};

} // namespace PTC
