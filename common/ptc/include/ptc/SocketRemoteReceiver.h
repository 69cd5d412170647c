// The process's receiving endpoint: listens on 127.0.0.1 at the process identity, reassembles event
// frames per connection and hands them to the receiver registered under the frame's destination.
#pragma once

#include <ptc/PTC.h>
#include <ptc/RemoteReceiver.h>

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

class SocketRemoteReceiver : public PTC::RemoteReceiver {
public:
    // Connections served at once, each by a thread of its own. Every peer process keeps one
    // connection to us; a connection beyond the bound (a local flood) is closed at once.
    static constexpr size_t kMaxConnections = 128;

    explicit SocketRemoteReceiver(long id);
    ~SocketRemoteReceiver() override;
    SocketRemoteReceiver(const SocketRemoteReceiver&) = delete;
    SocketRemoteReceiver& operator=(const SocketRemoteReceiver&) = delete;

    bool initialize(long identity) override;
    void run() override {}

    void connectListeners();
    void waitClientLink();
    int addClientThread(int socket);
    // One whole frame; source is the port of the connection it came on (-1: not known), for log lines.
    void executePacket(unsigned char* frame, long source = -1);
    // Non-blocking acknowledgement: false only when the connection is broken.
    bool sendACK(int socket);
    int getLastClientSocket() const { return mLastClient; }
    static bool isRecvDataFailed(long result) { return result == 0 || result == -1; }

private:
    struct Connection {
        int socket = -1;
        long peerPort = -1;
        std::thread thread;
        std::atomic<bool> done{false};
    };
    void ThreadMain(Connection* connection);
    void reapConnections();
    void stopAll();

    int mListenSocket = -1;
    int mWakeFd = -1;
    std::atomic<int> mLastClient{-1};
    std::atomic<bool> mStop{false};
    std::thread mListener;
    std::mutex mConnectionsLock;
    std::list<std::unique_ptr<Connection>> mConnections;
};
