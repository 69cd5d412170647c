// The connection part shared by the three proxies: socket, receiver thread and watchdog of one worker.
#pragma once

#include <playerremote/WorkerProtocol.h>

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace boost {
class thread;
}

namespace LibPlayCore {

class ClientSocket;
class PeerStatus;

// The tick and the two limits. A test shortens them with the test-only variable
// PLAYERREMOTE_TEST_TIMING="<tick ms>:<ack ticks>:<heartbeat ticks>", and moves the port with
// PLAYERREMOTE_TEST_PORT; both are read when a connection opens.
struct ConnectionTiming {
    int tickMs = 100;
    uint32_t ackLimit = 600;
    uint32_t heartBeatLimit = 1200;
    static ConnectionTiming fromEnvironment();
};

class ProxyBase {
public:
    ProxyBase();
    // Releases nothing: each proxy closes its connection in its own destructor, while the object the
    // receiver serves still exists.
    virtual ~ProxyBase();
    ProxyBase(const ProxyBase&) = delete;
    ProxyBase& operator=(const ProxyBase&) = delete;

    virtual void notifyAck(int code);
    virtual const char* getClassName() const = 0;

    int openConnection();
    int closeConnection();
    bool isSocketAvailable() const;
    bool isReceiverActive() const;
    bool isConnectionOpen() const;
    int sendCmd(const CmdBase* pCmd);
    int waitCmdAck();
    int sendSynchronousCmd(const CmdBase* pCmd);
    void setWorkerPID(pid_t pid);
    void notifyHeartBeat();

private:
    void messageReceiverThreadLoop();

    std::unique_ptr<ClientSocket> m_pSocket;
    std::unique_ptr<PeerStatus> m_pPeerStatus;
    std::atomic<bool> m_receiverShouldBeActive{false};
    std::unique_ptr<boost::thread> m_pReceivingThread;
    ConnectionTiming m_timing;
};

} // namespace LibPlayCore
