#include <ptc/Proxy.h>

#include <cmnfw/ILogManager.h>
#include <ptc/Receiver.h>
#include <ptc/SocketRemoteSender.h>

#include <syslog.h>

namespace PTC {

void Proxy::invokeMethod(long method, void* payload, long length) {
    // Without a sender the call is dropped; the payload stays the caller's.
    if (mSender)
        mSender->sendCall(mId, method, payload, length, mRemote, false);
}

long Proxy::createAdapter(long classId, void* target) {
    if (!mAdapterFactory)
        return -1;
    std::lock_guard<std::mutex> lock(mMadeLock);
    // A registration made again (a service restarted, a list loaded again, a client id that came once
    // more) goes through the adapter the first one made: the adapters stay one per interface and target
    // however often a peer's calls lead to a registration.
    IAdapterBase* adapter = nullptr;
    for (const Made& m : mMade)
        if (m.classId == classId && m.target == target)
            adapter = m.adapter;
    if (!adapter) {
        adapter = mAdapterFactory->createAdapter(classId, mReceiver, target);
        if (!adapter)
            return -1;
        mMade.push_back(Made{classId, target, adapter, adapter->getId()});
        // Which interface an adapter id stands for is known only inside the process; the line tells a
        // developer (or a test) reading the log what the ids in the callback frames mean.
        LOG_EVENT(LOG_DEBUG, "PTC", 116, "callback adapter %ld made for interface %ld", adapter->getId(),
                  classId);
    }
    if (auto* callback = dynamic_cast<CallbackAdapter*>(adapter))
        callback->awaitClientId();
    return adapter->getId();
}

void Proxy::destoryAdapter(long id) {
    {
        std::lock_guard<std::mutex> lock(mMadeLock);
        for (auto it = mMade.begin(); it != mMade.end(); ++it)
            if (it->id == id) {
                mMade.erase(it);
                break;
            }
    }
    if (mReceiver)
        mReceiver->removeCBAdapter(id);
}

long Proxy::getRRIdentity() {
    return mAdapterFactory ? mAdapterFactory->getRRIdentity() : -1;
}

void CallbackProxy::invokeMethod(long method, void* payload, long length) {
    if (mSender)
        mSender->sendCall(mId, method, payload, length, mRemote, true);
}

bool CallbackProxy::peerGone() const {
    auto* socket = dynamic_cast<SocketRemoteSender*>(mSender);
    return socket && socket->isGone();
}

void Adapter::dropCall(const char* adapter, Event* event, const char* why) {
    mDrops.log(why, -1, LOG_ERR, 130, "%s: call %ld dropped: %s", adapter, event->methodIndex, why);
}

bool CallbackAdapter::takeClientId() {
    int awaited = mClientIdsAwaited.load(std::memory_order_acquire);
    while (awaited > 0)
        if (mClientIdsAwaited.compare_exchange_weak(awaited, awaited - 1, std::memory_order_acq_rel))
            return true;
    return false;
}

void CallbackAdapter::dropCall(const char* adapter, Event* event, const char* why) {
    mDrops.log(why, -1, LOG_ERR, 130, "%s: call %ld dropped: %s", adapter, event->methodIndex, why);
}

} // namespace PTC
