/*
 * Holds the account name, password and programme name for the live-video service in one object
 * shared by the whole process. getInstance() builds it on first use under mInstanceMutex, while
 * mLock separately guards the fields, so setters and getters can run on different threads. After
 * cleanUp() a pointer fetched earlier is dead and getInstance() has to be called again.
 */
#include <streaming_rcc/UstreamAccessor.h>

#include <streaming_common/RccLog.h>

UstreamAccessor* UstreamAccessor::mpInstance = nullptr;
std::mutex UstreamAccessor::mInstanceMutex;

UstreamAccessor* UstreamAccessor::getInstance() {
    std::lock_guard<std::mutex> lock(mInstanceMutex);
    if (!mpInstance) {
        // A throwing constructor leaves mpInstance null, so this caller gets nullptr and the next
        // call tries again.
        try {
            mpInstance = new UstreamAccessor();
        } catch (...) {
            return nullptr;
        }
    }
    return mpInstance;
}

void UstreamAccessor::cleanUp() {
    std::lock_guard<std::mutex> lock(mInstanceMutex);
    delete mpInstance;
    mpInstance = nullptr;
}

void UstreamAccessor::setUser(std::string user) {
    std::lock_guard<std::mutex> lock(mLock);
    mUser = std::move(user);
}
void UstreamAccessor::setPwd(std::string pwd) {
    std::lock_guard<std::mutex> lock(mLock);
    mPwd = std::move(pwd);
}
void UstreamAccessor::setProg(std::string prog) {
    std::lock_guard<std::mutex> lock(mLock);
    mProg = std::move(prog);
}
std::string UstreamAccessor::getUser() {
    std::lock_guard<std::mutex> lock(mLock);
    return mUser;
}
std::string UstreamAccessor::getProg() {
    std::lock_guard<std::mutex> lock(mLock);
    return mProg;
}
std::map<std::string, std::string> UstreamAccessor::getProgIdMap() {
    // The map is copied under the lock, so the caller can walk the result without holding it.
    std::lock_guard<std::mutex> lock(mLock);
    return mProgIdMap;
}

// The web requests are not wired yet: every fetch answers a connection failure.
bool UstreamAccessor::getProgList(std::string& text) {
    text = RccError::lookupErrMsg(6);
    return false;
}

bool UstreamAccessor::getProgRtmpUrl(std::string& url) {
    url = RccError::lookupErrMsg(6);
    return false;
}
