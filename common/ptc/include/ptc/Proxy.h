// Bases of the generated proxies and adapters.
#pragma once

#include <ptc/DropLog.h>
#include <ptc/PTC.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace PTC {

class CallbackAdapter;

// What a receiver names in the log line of a call it could not run: the interface an adapter serves
// and the name of one of its methods (null when the interface has no such method).
class INamedAdapter {
public:
    virtual ~INamedAdapter() = default;
    virtual const char* interfaceName() const = 0;
    virtual const char* methodName(long method) const = 0;
};

// Base of service proxies: each operation becomes an event towards the object id.
class Proxy : public IProxy {
public:
    Proxy(long id, bool remote) : mId(static_cast<int32_t>(id)), mRemote(remote) {}
    long getId() override { return mId; }
    void setSender(ISender* sender) override { mSender = sender; }
    ISender* getSender() const { return mSender; }
    void setAdapterFactory(IAdapterFactory* factory) override { mAdapterFactory = factory; }
    void setReceiver(IReceiver* receiver) override { mReceiver = receiver; }
    virtual void invokeMethod(long method, void* payload, long length);
    // The callback adapter of a registration of target: made on this proxy's receiver at the first
    // registration of that interface and target, and the same one at every later one; its id, or -1.
    // Each call counts one registration that awaits its client id at the adapter.
    virtual long createAdapter(long classId, void* target);
    virtual void destoryAdapter(long id);
    virtual long getRRIdentity();

protected:
    int32_t mId;
    bool mRemote;
    IAdapterFactory* mAdapterFactory = nullptr;
    ISender* mSender = nullptr;
    IReceiver* mReceiver = nullptr;

private:
    // The adapters this proxy's registrations made (they live as long as the receiver); registrations
    // may come from more than one thread.
    struct Made {
        long classId;
        void* target;
        IAdapterBase* adapter;
        long id;
    };
    std::mutex mMadeLock;
    std::vector<Made> mMade;
};

// Base of callback and notify proxies: events carry the callback flag.
class CallbackProxy : public IProxyBase {
public:
    CallbackProxy(long id, bool remote) : mId(static_cast<int32_t>(id)), mRemote(remote) {}
    long getId() override { return mId; }
    void setSender(ISender* sender) override { mSender = sender; }
    virtual void invokeMethod(long method, void* payload, long length);
    // The client this proxy calls was given up (its connection was lost and is not made again).
    bool peerGone() const;

protected:
    int32_t mId;
    bool mRemote;
    ISender* mSender = nullptr;
};

// Base of service adapters.
class Adapter : public IAdapter, public INamedAdapter {
public:
    explicit Adapter(long id) : mId(id) {}
    long getId() override { return mId; }
    void setProxyFactory(IProxyFactory* factory) override { mProxyFactory = factory; }
    virtual IProxyBase* createProxy(long classId, long objectId, long identity) {
        return mProxyFactory ? mProxyFactory->createProxy(classId, objectId, identity) : nullptr;
    }
    // The generated adapters name their interface and methods.
    const char* interfaceName() const override { return nullptr; }
    const char* methodName(long) const override { return nullptr; }

protected:
    // Logs a call that is not run, boundedly (one line per kind of drop each second, with a count).
    void dropCall(const char* adapter, Event* event, const char* why);

    IProxyFactory* mProxyFactory = nullptr;
    long mId;
    DropLog mDrops;
};

// Base of callback and notify adapters.
class CallbackAdapter : public IAdapterBase, public INamedAdapter {
public:
    explicit CallbackAdapter(long id) : mId(id) {}
    long getId() override { return mId; }
    const char* interfaceName() const override { return nullptr; }
    const char* methodName(long) const override { return nullptr; }
    // One registration sent through this adapter now awaits its client id (counted before it is sent).
    void awaitClientId() { mClientIdsAwaited.fetch_add(1, std::memory_order_acq_rel); }

protected:
    // Logs a call that is not run, boundedly (one line per kind of drop each second, with a count).
    void dropCall(const char* adapter, Event* event, const char* why);
    // Whether a registration awaits the client id that came; the one it answers is no longer awaited.
    // A client id is the service's answer to a registration of ours, and it names us in every later
    // request and in the release: one that no registration awaits is some other peer's word.
    bool takeClientId();

    long mId;
    DropLog mDrops;

private:
    std::atomic<int> mClientIdsAwaited{0};
};

} // namespace PTC
