#include <ptc/ClientNotify.h>

namespace {
template <typename Map> void releaseGone(Map& entries) {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.link && it->second.link->peerGone())
            it = entries.erase(it);
        else
            ++it;
    }
}
} // namespace

void ClientNotify::releaseGoneLocked() {
    releaseGone(mCallbacks);
    releaseGone(mNotifies);
}

int ClientNotify::registerClient(void* proxy) {
    return add(proxy, nullptr);
}

int ClientNotify::add(void* proxy, PTC::CallbackProxy* link) {
    std::lock_guard<std::mutex> lock(mLock);
    ++mCounter;
    mCallbacks[mCounter] = {proxy, link};
    return mCounter;
}

int ClientNotify::getNewID() {
    std::lock_guard<std::mutex> lock(mLock);
    return ++mCounter;
}

bool ClientNotify::isEnableID(int id) {
    std::lock_guard<std::mutex> lock(mLock);
    releaseGoneLocked();
    return mCallbacks.count(id) != 0;
}

void* ClientNotify::getCurrentMethod(int id) {
    std::lock_guard<std::mutex> lock(mLock);
    releaseGoneLocked();
    auto it = mCallbacks.find(id);
    return it == mCallbacks.end() ? nullptr : it->second.proxy;
}

void ClientNotify::unregisterClient(int id) {
    std::lock_guard<std::mutex> lock(mLock);
    mCallbacks.erase(id);
}

void ClientNotify::registerNotifyClient(int id, void* proxy) {
    addNotify(id, proxy, nullptr);
}

void ClientNotify::addNotify(int id, void* proxy, PTC::CallbackProxy* link) {
    std::lock_guard<std::mutex> lock(mLock);
    releaseGoneLocked();
    mNotifies.emplace(id, Entry{proxy, link});
}

void ClientNotify::unregisterNotifyClient(int id) {
    std::lock_guard<std::mutex> lock(mLock);
    mNotifies.erase(id);
}

std::vector<std::pair<int, void*>> ClientNotify::getNotifyClients() {
    std::lock_guard<std::mutex> lock(mLock);
    releaseGoneLocked();
    std::vector<std::pair<int, void*>> out;
    out.reserve(mNotifies.size());
    for (auto& e : mNotifies)
        out.emplace_back(e.first, e.second.proxy);
    return out;
}

std::vector<std::pair<int, void*>> ClientNotify::getClients() {
    std::lock_guard<std::mutex> lock(mLock);
    releaseGoneLocked();
    std::vector<std::pair<int, void*>> out;
    out.reserve(mCallbacks.size());
    for (auto& e : mCallbacks)
        out.emplace_back(e.first, e.second.proxy);
    return out;
}
