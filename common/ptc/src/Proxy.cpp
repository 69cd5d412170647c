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
    IAdapterBase* adapter = mAdapterFactory->createAdapter(classId, mReceiver, target);
    if (!adapter)
        return -1;
    // Which interface an adapter id stands for is known only inside the process; the line tells a
    // developer (or a test) reading the log what the ids in the callback frames mean.
    LOG_EVENT(LOG_DEBUG, "PTC", 116, "callback adapter %ld made for interface %ld", adapter->getId(),
              classId);
    return adapter->getId();
}

void Proxy::destoryAdapter(long id) {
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

void CallbackAdapter::dropCall(const char* adapter, Event* event, const char* why) {
    mDrops.log(why, -1, LOG_ERR, 130, "%s: call %ld dropped: %s", adapter, event->methodIndex, why);
}

} // namespace PTC
