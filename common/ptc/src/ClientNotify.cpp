#include <ptc/ClientNotify.h>

int ClientNotify::registerClient(void* proxy) {
    std::lock_guard<std::mutex> lock(mLock);
    ++mCounter;
    mCallbacks[mCounter] = proxy;
    return mCounter;
}

int ClientNotify::getNewID() {
    std::lock_guard<std::mutex> lock(mLock);
    return ++mCounter;
}

bool ClientNotify::isEnableID(int id) {
    std::lock_guard<std::mutex> lock(mLock);
    return mCallbacks.count(id) != 0;
}

void* ClientNotify::getCurrentMethod(int id) {
    std::lock_guard<std::mutex> lock(mLock);
    auto it = mCallbacks.find(id);
    return it == mCallbacks.end() ? nullptr : it->second;
}

void ClientNotify::unregisterClient(int id) {
    std::lock_guard<std::mutex> lock(mLock);
    mCallbacks.erase(id);
}

void ClientNotify::registerNotifyClient(int id, void* proxy) {
    std::lock_guard<std::mutex> lock(mLock);
    mNotifies.emplace(id, proxy);
}

void ClientNotify::unregisterNotifyClient(int id) {
    std::lock_guard<std::mutex> lock(mLock);
    mNotifies.erase(id);
}

std::vector<std::pair<int, void*>> ClientNotify::getNotifyClients() {
    std::lock_guard<std::mutex> lock(mLock);
    return {mNotifies.begin(), mNotifies.end()};
}
