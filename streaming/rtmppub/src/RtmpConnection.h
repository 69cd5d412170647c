// One publishing connection over librtmp: connect, handshake, connect command, createStream and
// publish; then the consumer side (FLV tag bodies out, sequence headers first) and a watch of the
// socket that sees the server close it.
//
// librtmp is not thread-safe and both sending threads (audio and video) write on the connection, so
// every write and every librtmp call runs under the connection's lock. A peer that stops reading blocks a
// write until the send time-out; the stop therefore never waits on that lock for long: it shuts the socket
// down (through the connection's own descriptor, of which librtmp holds a duplicate, so the number stays
// valid whatever librtmp closes) and the blocked write fails at once.
#pragma once

#include <rtmppub/NetworkStreaming.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

struct RTMP;

namespace MainConcept {
namespace NetworkStreaming {

int sendTimeoutMs();

class RtmpConnection : public IUniversalDataSender {
public:
    RtmpConnection(std::string url, std::string stream);

    int AddRef() override { return mRefCount.fetch_add(1) + 1; }
    int Release() override;
    int SetStreamMetadata(const RtmpMetadata* metadata) override;
    int WriteTag(uint8_t tagType, int64_t timeMs, const uint8_t* body, uint32_t size) override;

    // Publishes; false when the connection could not be made or the server refused (or stop was set).
    bool open(const std::atomic<bool>& stop);
    // Reads and discards what the server sends until stop is set (true) or the connection is lost
    // (false).
    bool watch(const std::atomic<bool>& stop);
    // Unpublishes and closes; writes from now on are dropped quietly.
    void close();
    // Closes the descriptor once nothing can use it any more (the publishing thread has ended).
    void closeSocket();
    // True for the first caller only: one loss is reported once per connection.
    bool claimLoss() { return !mLossClaimed.exchange(true); }

private:
    ~RtmpConnection() override;
    bool sendPacket(uint8_t type, int64_t timeMs, const uint8_t* body, uint32_t size);
    bool writeAll(const uint8_t* data, size_t size);
    int failedWrite();
    void shutdownSocket();

    std::atomic<int> mRefCount{1};
    std::mutex mMutex; // librtmp's state and the sequence headers
    RTMP* mRtmp = nullptr;
    std::atomic<int> mFd{-1};
    std::string mUrl, mStream, mHost, mApp, mTcUrl;
    std::atomic<bool> mPublished{false};
    std::atomic<bool> mStopping{false};
    std::atomic<bool> mLossClaimed{false};
    std::atomic<bool> mBroken{false};
    std::vector<uint8_t> mHeader[2]; // audio, video sequence headers
    bool mHeaderSent[2] = {false, false};
};

} // namespace NetworkStreaming
} // namespace MainConcept
