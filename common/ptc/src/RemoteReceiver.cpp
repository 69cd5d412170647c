#include <ptc/RemoteReceiver.h>

#include <cmnfw/ILogManager.h>

#include <cstring>
#include <syslog.h>

namespace PTC {

namespace {
const char kUnknownDestination[] = "unknown destination";
} // namespace

RemoteReceiver::~RemoteReceiver() {
    deleteReceivers();
}

void RemoteReceiver::deleteReceivers() {
    std::lock_guard<std::mutex> lock(mReceiversLock);
    for (auto& f : mFast)
        f.store(nullptr, std::memory_order_release);
    for (auto& e : mReceivers)
        delete e.second;
    mReceivers.clear();
}

void RemoteReceiver::addReceiver(IReceiver* receiver) {
    if (!receiver)
        return;
    std::lock_guard<std::mutex> lock(mReceiversLock);
    const long id = receiver->getId();
    if (mReceivers.emplace(id, receiver).second && id >= 0 && id < kFastIds)
        mFast[id].store(receiver, std::memory_order_release);
}

IReceiver* RemoteReceiver::releaseReceiver(long id) {
    std::lock_guard<std::mutex> lock(mReceiversLock);
    auto it = mReceivers.find(id);
    if (it == mReceivers.end())
        return nullptr;
    IReceiver* receiver = it->second;
    mReceivers.erase(it);
    if (id >= 0 && id < kFastIds)
        mFast[id].store(nullptr, std::memory_order_release);
    return receiver;
}

IReceiver* RemoteReceiver::receiverFor(const EventPacket& packet) {
    if (packet.destination >= 0 && packet.destination < kFastIds) {
        if (IReceiver* receiver = mFast[packet.destination].load(std::memory_order_acquire))
            return receiver;
    } else {
        std::lock_guard<std::mutex> lock(mReceiversLock);
        auto it = mReceivers.find(packet.destination);
        if (it != mReceivers.end())
            return it->second;
    }
    mDrops.log(kUnknownDestination, packet.source, LOG_WARNING, 124,
               "frame for %ld/%ld dropped: no receiver for destination %ld on identity %ld (from port %ld)",
               packet.objectId, packet.methodIndex, packet.destination, mIdentity, packet.source);
    return nullptr;
}

void RemoteReceiver::handleEventPacket(EventPacket* packet) {
    IReceiver* receiver = receiverFor(*packet);
    if (!receiver) {
        delete[] packet->payload;
        packet->payload = nullptr;
        return;
    }
    auto* event = new Event(packet->objectId, packet->methodIndex, packet->payload, packet->payloadLength,
                            packet->remote, packet->callback);
    packet->payload = nullptr;
    receiver->recv(event);
}

void RemoteReceiver::handleFramePacket(const EventPacket& packet) {
    IReceiver* receiver = receiverFor(packet);
    if (!receiver)
        return;
    Event borrowed(packet.objectId, packet.methodIndex, packet.payload, packet.payloadLength, packet.remote,
                   packet.callback);
    if (receiver->recvNow(borrowed))
        return;
    const size_t length = packet.payloadLength > 0 ? static_cast<size_t>(packet.payloadLength) : 0;
    auto* payload = new unsigned char[length > 0 ? length : 1];
    if (length > 0)
        memcpy(payload, packet.payload, length);
    receiver->recv(new Event(packet.objectId, packet.methodIndex, payload, packet.payloadLength,
                             packet.remote, packet.callback));
}

} // namespace PTC
