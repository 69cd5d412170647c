#include <ptc/InstanceFactory.h>

#include <cmnfw/ILogManager.h>
#include <ptc/ModuleId.h>
#include <ptc/SocketRemoteReceiver.h>
#include <ptc/SocketRemoteSender.h>

#include <syslog.h>

namespace PTC {

InstanceFactory::~InstanceFactory() {
    // The endpoint first: its threads may still hand calls to proxies using the senders.
    closeEndpoint();
    for (auto& e : mSenders)
        delete e.second;
    for (auto& e : mClientSenders)
        delete e.second;
    for (ISender* s : mRetired)
        delete s;
}

void InstanceFactory::closeEndpoint() {
    IRemoteReceiver* endpoint;
    {
        std::lock_guard<std::mutex> lock(mLock);
        endpoint = mRemoteReceiver;
        mRemoteReceiver = nullptr;
    }
    delete endpoint;
}

long InstanceFactory::getRRIdentity() {
    std::lock_guard<std::mutex> lock(mLock);
    return mRemoteReceiver ? mRemoteReceiver->getIdentity() : -1;
}

void InstanceFactory::setRemoteReceiver(IRemoteReceiver* endpoint) {
    std::lock_guard<std::mutex> lock(mLock);
    delete mRemoteReceiver;
    mRemoteReceiver = endpoint;
}

bool InstanceFactory::openSocketEndpoint(IReceiver* receiver, long identity) {
    auto* endpoint = new SocketRemoteReceiver(0);
    endpoint->addReceiver(receiver);
    if (!endpoint->initialize(identity)) {
        endpoint->releaseReceiver(receiver->getId());
        delete endpoint;
        return false;
    }
    setRemoteReceiver(endpoint);
    return true;
}

namespace {
const char kNotPeer[] = "not a peer";
const char kUnreachable[] = "unreachable";

long senderKey(ISender* sender) {
    if (auto* remote = dynamic_cast<RemoteSender*>(sender))
        return remote->getIdentity();
    return sender->getId();
}
} // namespace

ISender* InstanceFactory::findSender(long key) {
    std::lock_guard<std::mutex> lock(mLock);
    auto it = mSenders.find(key);
    return it == mSenders.end() ? nullptr : it->second;
}

ISender* InstanceFactory::findClientSender(long identity) {
    std::lock_guard<std::mutex> lock(mLock);
    auto it = mClientSenders.find(identity);
    return it == mClientSenders.end() ? nullptr : it->second;
}

bool InstanceFactory::addSender(ISender* sender) {
    if (!sender)
        return false;
    std::lock_guard<std::mutex> lock(mLock);
    return mSenders.emplace(senderKey(sender), sender).second;
}

ISender* InstanceFactory::senderForClient(long identity) {
    long own = getRRIdentity();
    if (!isPeerIdentity(identity, own)) {
        mDrops.log(kNotPeer, identity, LOG_ERR, 201,
                   "registration from identity %ld refused: not a peer process", identity);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(mLock);
    auto it = mClientSenders.find(identity);
    if (it != mClientSenders.end()) {
        auto* socket = dynamic_cast<SocketRemoteSender*>(it->second);
        if (!socket || socket->checkConnection())
            return it->second;
        LOG_EVENT(LOG_INFO, "PTC", 203,
                  "client at identity %ld registers again; its earlier connection is gone", identity);
        mRetired.push_back(it->second);
        mClientSenders.erase(it);
    }
    auto* sender = new SocketRemoteSender(toModuleId(identity));
    if (!sender->initialize(identity)) {
        mDrops.log(kUnreachable, identity, LOG_WARNING, 202,
                   "client at identity %ld cannot be reached; registration ignored", identity);
        delete sender;
        return nullptr;
    }
    mClientSenders.emplace(identity, sender);
    return sender;
}

ISender* InstanceFactory::senderForService(long identity) {
    std::lock_guard<std::mutex> lock(mLock);
    auto it = mSenders.find(identity);
    if (it != mSenders.end())
        return it->second;
    auto* sender = new SocketRemoteSender(toModuleId(identity));
    sender->initializeAsync(identity, true);
    mSenders.emplace(identity, sender);
    return sender;
}

long InstanceFactory::nextAdapterId() {
    std::lock_guard<std::mutex> lock(mLock);
    return mAdapterCounter++;
}

} // namespace PTC
