// One worker connection: opening it, the receiver thread that reassembles and executes the worker's
// message frames, and closing it.
#include <playerremote/ClientSocket.h>
#include <playerremote/Framing.h>
#include <playerremote/PeerStatus.h>
#include <playerremote/ProxyBase.h>

#include <j4sys.h>

#include <boost/thread/thread.hpp>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace LibPlayCore {

namespace {

constexpr size_t kReceiveBuffer = 32768;
constexpr const char* kServicePort = "60999";

std::string servicePort() {
    const char* port = std::getenv("PLAYERREMOTE_TEST_PORT");
    return port && *port ? port : kServicePort;
}

} // namespace

ConnectionTiming ConnectionTiming::fromEnvironment() {
    ConnectionTiming t;
    if (const char* v = std::getenv("PLAYERREMOTE_TEST_TIMING")) {
        int tick = 0;
        unsigned ack = 0, hb = 0;
        if (std::sscanf(v, "%d:%u:%u", &tick, &ack, &hb) == 3 && tick > 0 && ack > 0 && hb > 0) {
            t.tickMs = tick;
            t.ackLimit = ack;
            t.heartBeatLimit = hb;
        }
    }
    return t;
}

ProxyBase::ProxyBase() = default;
ProxyBase::~ProxyBase() = default;

void ProxyBase::notifyAck(int code) {
    if (m_pPeerStatus)
        m_pPeerStatus->notifyAck(code);
}

void ProxyBase::setWorkerPID(pid_t pid) {
    if (m_pPeerStatus)
        m_pPeerStatus->setPeerPID(pid);
}

void ProxyBase::notifyHeartBeat() {
    if (m_pPeerStatus)
        m_pPeerStatus->notifyHeartBeat();
}

bool ProxyBase::isSocketAvailable() const {
    return m_pSocket != nullptr;
}
bool ProxyBase::isReceiverActive() const {
    return m_pPeerStatus && m_pPeerStatus->isActivated();
}
bool ProxyBase::isConnectionOpen() const {
    return isSocketAvailable() && isReceiverActive();
}

int ProxyBase::openConnection() {
    j4sys_openlog("MediaService", 1, 128);
    if (m_pSocket || m_pReceivingThread || m_pPeerStatus) {
        j4sys_syslog(
            3,
            "libplayerremote 400: ProxyBase : %s : openConnection() : The previous connection has not "
            "been closed correctly\n",
            getClassName());
        return 1;
    }
    m_timing = ConnectionTiming::fromEnvironment();
    try {
        m_pSocket = std::make_unique<ClientSocket>();
    } catch (...) {
        j4sys_syslog(
            3, "libplayerremote 401: ProxyBase : %s : openConnection() : Failed to create a client socket.\n",
            getClassName());
        return 1;
    }
    if (m_pSocket->connect(servicePort().c_str()) < 0) {
        j4sys_syslog(
            3, "libplayerremote 402: ProxyBase : %s : openConnection() : Failed to connect to the server.\n",
            getClassName());
        m_pSocket.reset();
        return 1;
    }
    try {
        m_pPeerStatus = std::make_unique<PeerStatus>(m_timing.ackLimit, m_timing.heartBeatLimit);
    } catch (...) {
        m_pSocket.reset();
        return 1;
    }
    m_receiverShouldBeActive = true;
    try {
        m_pReceivingThread = std::make_unique<boost::thread>([this] { messageReceiverThreadLoop(); });
    } catch (...) {
        j4sys_syslog(3,
                     "libplayerremote 403: ProxyBase : %s : openConnection() : Failed to create the receiver "
                     "thread.\n",
                     getClassName());
        m_receiverShouldBeActive = false;
        m_pPeerStatus.reset();
        m_pSocket.reset();
        return 1;
    }
    for (int i = 0; i < 1000 && !isReceiverActive(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!isReceiverActive()) {
        j4sys_syslog(3,
                     "libplayerremote 404: ProxyBase : %s : openConnection() : Failed to start the receiver "
                     "thread.\n",
                     getClassName());
        closeConnection();
        return 1;
    }
    if (m_pPeerStatus->waitAck(m_timing.ackLimit) != 0) {
        j4sys_syslog(
            3,
            "libplayerremote 416: ProxyBase : %s : openConnection() : Failed to connect to the worker "
            "process. No message from the worker.\n",
            getClassName());
        closeConnection();
        return 1;
    }
    return 0;
}

int ProxyBase::closeConnection() {
    if (!m_pSocket)
        return 0;
    if (m_pReceivingThread) {
        m_receiverShouldBeActive = false;
        // The worker may stay connected without a closing acknowledgement; ending both directions wakes
        // the receiver at once instead of after the whole join bound.
        m_pSocket->shutdown();
        const auto bound = boost::chrono::seconds(m_timing.ackLimit * m_timing.tickMs / 1000 + 1);
        bool joined = false;
        try {
            joined = m_pReceivingThread->try_join_for(bound);
            if (!joined)
                j4sys_syslog(4,
                             "libplayerremote 298: ProxyBase : %s : closeConnection() : Failed to join the "
                             "receiving thread.\n",
                             getClassName());
        } catch (const boost::thread_interrupted&) {
            j4sys_syslog(
                6,
                "libplayerremote 298: ProxyBase : %s : closeConnection() : Failed to join the receiving "
                "thread. Interrupted?\n",
                getClassName());
        }
        // The watchdog and the socket are the receiver's until it has ended.
        if (!joined && m_pReceivingThread->joinable())
            m_pReceivingThread->join();
        m_pReceivingThread.reset();
    }
    m_pPeerStatus.reset();
    m_pSocket.reset();
    j4sys_closelog();
    return 0;
}

int ProxyBase::sendCmd(const CmdBase* pCmd) {
    std::wstring text;
    try {
        serializeCmd(pCmd, text);
    } catch (...) {
        j4sys_syslog(3, "libplayerremote 405: ProxyBase : %s : sendCmd() : Failed to serialize a command.\n",
                     getClassName());
        return 1;
    }
    const std::vector<uint8_t> frame = encodeCommandFrame(text);
    const ssize_t sent = m_pSocket ? m_pSocket->send(frame.data(), frame.size(), 0) : -1;
    if (sent < 0 || static_cast<size_t>(sent) != frame.size()) {
        j4sys_syslog(3, "libplayerremote 406: ProxyBase : %s : sendCmd() : Failed to send a command.\n",
                     getClassName());
        return 1;
    }
    return 0;
}

int ProxyBase::waitCmdAck() {
    if (!m_pPeerStatus)
        return 1;
    return m_pPeerStatus->waitAck(m_timing.ackLimit);
}

int ProxyBase::sendSynchronousCmd(const CmdBase* pCmd) {
    if (!isConnectionOpen())
        return 1;
    const int rc = sendCmd(pCmd);
    if (rc != 0)
        return rc;
    return m_pPeerStatus->waitAck(m_timing.ackLimit);
}

// Frames are reassembled: whatever the stream's splits, every complete frame is executed once, of any
// length. A header that does not parse leaves no way to find the next frame, so the connection ends.
void ProxyBase::messageReceiverThreadLoop() {
    ClientSocket& socket = *m_pSocket;
    PeerStatus& peer = *m_pPeerStatus;
    std::vector<uint8_t> chunk(kReceiveBuffer);
    FrameAssembler frames;
    peer.activate();
    try {
        bool running = true;
        while (running) {
            const ssize_t n = socket.recv(chunk.data(), chunk.size(), 0, m_timing.tickMs, peer);
            if (n <= 0) {
                if (m_receiverShouldBeActive)
                    j4sys_syslog(
                        4,
                        "libplayerremote 304: ProxyBase : %s : messageReceiverThreadLoop : socket was "
                        "unexpectedly disconnected. A\n",
                        getClassName());
                break;
            }
            frames.append(chunk.data(), static_cast<size_t>(n));
            std::wstring text;
            while (running) {
                const FrameAssembler::Result r = frames.nextMessage(text);
                if (r == FrameAssembler::Result::NeedMore)
                    break;
                if (r == FrameAssembler::Result::BadHeader) {
                    j4sys_syslog(
                        4,
                        "libplayerremote 300: ProxyBase : %s : messageReceiverThreadLoop : Received data "
                        "doesn't have a expected size header\n",
                        getClassName());
                    peer.notifyAck(1);
                    running = false;
                    break;
                }
                CmdBase* received = nullptr;
                try {
                    deserializeCmd(text, &received);
                } catch (...) {
                    j4sys_syslog(
                        4,
                        "libplayerremote 303: ProxyBase : %s : messageReceiverThreadLoop : Failed to "
                        "deserialize a valid message from the received data.\n",
                        getClassName());
                    continue;
                }
                if (!received) {
                    running = false;
                    break;
                }
                std::unique_ptr<CmdBase> message(received);
                if (message->execute(this, nullptr) < 0)
                    running = false;
            }
        }
    } catch (...) {
        j4sys_syslog(4,
                     "libplayerremote 299: ProxyBase : %s : An unhandled exception occured in "
                     "MessageReceiverThreadLoop().\n",
                     getClassName());
    }
    peer.deactivate();
}

} // namespace LibPlayCore
