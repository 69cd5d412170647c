// Base of every process factory: owns the endpoint and the senders towards the peers.
#pragma once

#include <ptc/DropLog.h>
#include <ptc/PTC.h>

#include <map>
#include <mutex>
#include <vector>

namespace PTC {

class InstanceFactory : public IInstanceFactory, public IAdapterFactory, public IProxyFactory {
public:
    InstanceFactory() = default;
    ~InstanceFactory() override;
    InstanceFactory(const InstanceFactory&) = delete;
    InstanceFactory& operator=(const InstanceFactory&) = delete;

    bool initialize() override { return true; }
    long getRRIdentity() override;

    // Senders are kept by their role: those towards services (and in-process ones), which this
    // process's stubs call, apart from those towards registered clients, which carry callbacks. A
    // registration naming a service's identity thus never puts a client's sender (one that does not
    // reconnect) under the service's stubs, and a client's callbacks never go over a service's sender.
    //
    // The sender towards a service or an in-process one: socket senders are filed under their peer's
    // identity (port), others under getId().
    ISender* findSender(long key);
    // The sender made for the clients registered at the identity, if any.
    ISender* findClientSender(long identity);
    // Files the sender among the services' unless its key is present already; false (sender not
    // taken) then.
    bool addSender(ISender* sender);

    // The sender towards a registering client: refused (none, with a log line) unless the identity
    // is one of the other processes' identities; otherwise found, or made with one connection attempt.
    // A client whose earlier connection is gone (closed, lost, or given up because it did not read) gets
    // a new sender; the old one stays, closed, for the proxies that still hold it.
    ISender* senderForClient(long identity);
    // The sender towards a service process: found, or made connecting in the background (requests
    // sent before the peer accepts are queued), reconnecting after a loss. Never one made for a client.
    ISender* senderForService(long identity);
    // Ids of callback and notify adapters, from 0.
    long nextAdapterId();

    // Closes the endpoint: its threads end and its receivers (with their adapters) are deleted. A
    // process factory calls it first thing in its destructor, while its own operations, which the
    // adapters call back, still exist.
    void closeEndpoint();

protected:
    // Takes ownership; the factory deletes the endpoint when it is destroyed.
    void setRemoteReceiver(IRemoteReceiver* endpoint);
    // Opens the socket endpoint at the identity with the receiver filed before it listens, so that no
    // frame of a peer that connects at once is lost, and makes it this factory's endpoint. True: the
    // endpoint owns the receiver. False: the endpoint could not open and the receiver is still the
    // caller's.
    bool openSocketEndpoint(IReceiver* receiver, long identity);
    IRemoteReceiver* remoteReceiver() { return mRemoteReceiver; }

private:
    std::mutex mLock;
    IRemoteReceiver* mRemoteReceiver = nullptr;
    std::map<long, ISender*> mSenders;       // towards services, and in-process ones
    std::map<long, ISender*> mClientSenders; // towards registered clients
    std::vector<ISender*> mRetired;
    long mAdapterCounter = 0;
    DropLog mDrops;
};

} // namespace PTC
