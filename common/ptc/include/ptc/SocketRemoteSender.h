// Sends events to one peer process as whole event frames over loopback TCP.
#pragma once

#include <ptc/Frame.h>
#include <ptc/PTC.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class SocketRemoteSender : public PTC::RemoteSender {
public:
    // Frames sent before the first connection of an asynchronous sender wait in this queue.
    static constexpr size_t kMaxQueuedFrames = 64;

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
    // Consumes the event; the payload stays the caller's.
    void send(PTC::Event* event) override;

    // Connects a new socket to the identity; the socket or -1.
    int connectServer();
    bool isConnected();

private:
    bool writeFrameLocked(const unsigned char* frame);
    void dropConnectionLocked();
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
};
