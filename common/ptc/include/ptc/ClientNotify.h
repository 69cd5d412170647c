// Per-service registry of client callback and notify proxies under client ids (from 1, never reused).
#pragma once

#include <ptc/Proxy.h>

#include <map>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

class ClientNotify {
public:
    ClientNotify() = default;
    ~ClientNotify() = default;
    ClientNotify(const ClientNotify&) = delete;
    ClientNotify& operator=(const ClientNotify&) = delete;

    int registerClient(void* proxy);
    // A callback interface pointer: when it is a proxy towards a client process, the registration is
    // released once that client is gone (its connection lost or given up because it did not read).
    template <typename I> int registerClient(I* proxy) { return add(proxy, linkOf(proxy)); }
    int getNewID();
    bool isEnableID(int id);
    void* getCurrentMethod(int id);
    void unregisterClient(int id);
    void registerNotifyClient(int id, void* proxy);
    // As registerClient: released once the client behind the proxy is gone.
    template <typename I> void registerNotifyClient(int id, I* proxy) { addNotify(id, proxy, linkOf(proxy)); }
    void unregisterNotifyClient(int id);
    // The notify proxies in ascending client id, taken at the time of the call (for broadcasts); clients
    // that are gone are released first.
    std::vector<std::pair<int, void*>> getNotifyClients();
    // The callback proxies likewise (replies that go to every registered client).
    std::vector<std::pair<int, void*>> getClients();

private:
    struct Entry {
        void* proxy = nullptr;
        PTC::CallbackProxy* link = nullptr; // the proxy's framework part, when it is a remote proxy
    };
    template <typename I> static PTC::CallbackProxy* linkOf(I* proxy) {
        if constexpr (std::is_polymorphic<I>::value)
            return dynamic_cast<PTC::CallbackProxy*>(proxy);
        else
            return nullptr;
    }
    int add(void* proxy, PTC::CallbackProxy* link);
    void addNotify(int id, void* proxy, PTC::CallbackProxy* link);
    // Drops the entries of clients that are gone; under mLock.
    void releaseGoneLocked();

    std::mutex mLock;
    std::map<int, Entry> mCallbacks;
    std::map<int, Entry> mNotifies;
    int mCounter = 0;
};
