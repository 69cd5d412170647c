// Sends events to one peer process as whole event frames over loopback TCP.
#pragma once

#include <ptc/DropLog.h>
#include <ptc/Frame.h>
#include <ptc/PTC.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class SocketRemoteSender : public PTC::RemoteSender {
public:
    // Frames sent before the first connection of an asynchronous sender wait in this queue.
    static constexpr size_t kMaxQueuedFrames = 64;
    // How long a frame may wait for the peer to take more bytes before the peer is given up.
    static constexpr std::chrono::milliseconds kDrainBound{10000};

    explicit SocketRemoteSender(long id);
    ~SocketRemoteSender() override;
    SocketRemoteSender(const SocketRemoteSender&) = delete;
    SocketRemoteSender& operator=(const SocketRemoteSender&) = delete;

    // One connection attempt to 127.0.0.1:identity; true when connected.
    bool initialize(long identity) override;
    // Returns at once; a connector thread tries every 20 ms until the peer accepts. Frames sent
    // meanwhile are queued (at most kMaxQueuedFrames). With reconnect, a lost connection is made
    // again in the background; frames sent while it is down are dropped.
    void initializeAsync(long identity, bool reconnect);
    // Consumes the event; the payload stays the caller's. Waits for the peer at most kDrainBound
    // without progress: a peer that takes nothing for that long is closed and, for a sender that does
    // not reconnect, given up for good (see isGone).
    void send(PTC::Event* event) override;
    // The same for a call given by its parts (no event is made); the payload stays the caller's.
    void sendCall(long objectId, long methodIndex, void* payload, long payloadLength, bool remote,
                  bool callback) override;

    // Connects a new socket to the identity; the socket or -1.
    int connectServer();
    bool isConnected() const { return mConnected.load(std::memory_order_acquire); }
    // How many connections were made so far: a service's client sees its peer restarted when it grows
    // past the connection its registration went over.
    unsigned connectionCount() const { return mConnections.load(std::memory_order_acquire); }
    // The connection of a sender that does not reconnect was lost: everything sent to it is dropped.
    // The peer is treated as gone; a new registration from it gets a new sender.
    bool isGone() const { return mGone.load(std::memory_order_acquire); }
    bool reconnects();
    // Looks at the connection (taking the acknowledgements that wait); false when the peer closed it.
    bool checkConnection();
    // Test seam: the bound of one frame's wait for the peer.
    void setDrainBound(std::chrono::milliseconds bound);

private:
    bool writeFrameLocked(const unsigned char* frame);
    bool takeAcksLocked(bool untilEmpty);
    void dropConnectionLocked(const char* why);
    void setSocketLocked(int socket);
    void connectorMain();

    std::mutex mLock;
    std::condition_variable mWake;
    int mSocket = -1;
    bool mAsync = false;
    bool mReconnect = false;
    bool mEverConnected = false;
    bool mStop = false;
    std::deque<std::vector<unsigned char>> mQueue;
    std::vector<unsigned char> mFrame = std::vector<unsigned char>(PTC::kFrameSize, 0);
    std::thread mConnector;
    std::atomic<bool> mConnected{false};
    std::atomic<unsigned> mConnections{0};
    std::atomic<bool> mGone{false};
    std::chrono::milliseconds mDrainBound = kDrainBound;
    PTC::DropLog mDrops;
};
