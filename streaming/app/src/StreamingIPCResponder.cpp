/*
 * Gives each registering client an id, counted up from 1, and answers at once with that id and the
 * endpoint number. Notify objects are only stored, to be deleted with the responder.
 */
#include <streaming_app/StreamingIPCResponder.h>

// The clients' proxies live as long as the responder.
StreamingIPCResponder::~StreamingIPCResponder() {
    for (IStreamingIPCResponderCallBack* proxy : mCallbacks)
        delete proxy;
    for (IStreamingIPCResponderNotify* proxy : mNotifies)
        delete proxy;
}

void StreamingIPCResponder::setIPCReady(StreamingServiceDefine::_tagBool) {}

void StreamingIPCResponder::registerCallBack(IStreamingIPCResponderCallBack* callback) {
    if (!callback)
        return;
    int id = 0;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        id = ++mLastId;
        mCallbacks.push_back(callback);
    }
    // The client is called after the lock is released, so a slow answer does not hold up other
    // registrations.
    callback->setClientID(id);
    callback->acknowledged(kEndpoint);
}

void StreamingIPCResponder::registerNotify(_tagStreamingIPCResponderNotify record) {
    if (!record.notify)
        return;
    std::lock_guard<std::mutex> lock(mMutex);
    mNotifies.push_back(record.notify);
}
