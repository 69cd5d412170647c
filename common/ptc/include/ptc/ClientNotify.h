// Per-service registry of client callback and notify proxies under client ids (from 1, never reused).
#pragma once

#include <map>
#include <mutex>
#include <utility>
#include <vector>

class ClientNotify {
public:
    ClientNotify() = default;
    ~ClientNotify() = default;
    ClientNotify(const ClientNotify&) = delete;
    ClientNotify& operator=(const ClientNotify&) = delete;

    int registerClient(void* proxy);
    int getNewID();
    bool isEnableID(int id);
    void* getCurrentMethod(int id);
    void unregisterClient(int id);
    void registerNotifyClient(int id, void* proxy);
    void unregisterNotifyClient(int id);
    // The notify proxies in ascending client id, taken at the time of the call (for broadcasts).
    std::vector<std::pair<int, void*>> getNotifyClients();

private:
    std::mutex mLock;
    std::map<int, void*> mCallbacks;
    std::map<int, void*> mNotifies;
    int mCounter = 0;
};
