// The readiness answer on interface 102: a registering client is told its id and that the streaming
// endpoint is up.
#pragma once

#include "IStreamingIPCResponder.h"

#include <mutex>
#include <vector>

class StreamingIPCResponder : public IStreamingIPCResponder {
public:
    static constexpr int kEndpoint = 1005;
    ~StreamingIPCResponder() override;

    void setIPCReady(StreamingServiceDefine::_tagBool ready) override;
    void registerCallBack(IStreamingIPCResponderCallBack* callback) override;
    void registerNotify(_tagStreamingIPCResponderNotify record) override;

private:
    std::mutex mMutex;
    int mLastId = 0;
    std::vector<IStreamingIPCResponderCallBack*> mCallbacks;
    std::vector<IStreamingIPCResponderNotify*> mNotifies;
};
