#include <ptc/Receiver.h>

#include <cmnfw/ILogManager.h>
#include <ptc/Proxy.h>

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <memory>
#include <string>
#include <syslog.h>
#include <typeinfo>

namespace PTC {

namespace {
const char kNoAdapter[] = "no adapter";
const char kNoCallbackAdapter[] = "no callback adapter";
const char kThrew[] = "handler threw";

// The readable name of a type (the mangled one when it cannot be read).
std::string typeName(const std::type_info* type) {
    if (!type)
        return "an exception of unknown type";
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? readable.get() : type->name();
}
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

bool Receiver::recvNow(Event& event) {
    handleEvent(&event);
    return true;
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
        if (runningOf(adapter) != mRunning.end()) {
            mRemoved.push_back(adapter);
            return;
        }
    }
    delete adapter;
}

std::vector<std::pair<IAdapterBase*, int>>::iterator Receiver::runningOf(IAdapterBase* adapter) {
    return std::find_if(mRunning.begin(), mRunning.end(), [&](const auto& r) { return r.first == adapter; });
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
        auto r = runningOf(adapter);
        if (r != mRunning.end())
            ++r->second;
        else
            mRunning.emplace_back(adapter, 1);
    }
    // What one handler throws costs that call only: the bookkeeping below still runs and the next
    // frame is dispatched as usual.
    try {
        adapter->receive(event);
    } catch (const std::exception& e) {
        logThrown(event, adapter, typeName(&typeid(e)), e.what());
    } catch (...) {
        logThrown(event, adapter, typeName(abi::__cxa_current_exception_type()), nullptr);
    }
    bool doomed = false;
    {
        std::lock_guard<std::mutex> lock(mTablesLock);
        auto it = runningOf(adapter);
        if (--it->second == 0) {
            *it = mRunning.back();
            mRunning.pop_back();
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

void Receiver::logThrown(const Event* event, IAdapterBase* adapter, const std::string& type,
                         const char* what) noexcept {
    try {
        const char* interface = nullptr;
        const char* method = nullptr;
        if (auto* named = dynamic_cast<INamedAdapter*>(adapter)) {
            interface = named->interfaceName();
            method = named->methodName(event->methodIndex);
        }
        std::string methodText = method ? method : "method " + std::to_string(event->methodIndex);
        mDrops.log(kThrew, event->objectId, LOG_ERR, 303,
                   "receiver %ld: call %ld/%ld of %s, %s, refused: its handler threw %s%s%s", mId,
                   event->objectId, event->methodIndex, interface ? interface : "an unnamed interface",
                   methodText.c_str(), type.c_str(), what ? ": " : "", what ? what : "");
    } catch (...) {
        // No memory left even for the line: the call is refused all the same.
    }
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
