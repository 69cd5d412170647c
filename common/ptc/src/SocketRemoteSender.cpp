#include <ptc/SocketRemoteSender.h>

#include <cmnfw/ILogManager.h>
#include <ptc/Frame.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <syslog.h>
#include <unistd.h>

namespace {
constexpr int kSocketBuffer = 122880;
constexpr auto kRetryPeriod = std::chrono::milliseconds(20);
constexpr auto kReportPeriod = std::chrono::seconds(5);
constexpr auto kPollSlice = std::chrono::milliseconds(100);
// Kinds of dropped calls, for the bounded log.
const char kRefused[] = "refused";
const char kQueueFull[] = "queue full";
const char kNotConnected[] = "not connected";
} // namespace

SocketRemoteSender::SocketRemoteSender(long id) : PTC::RemoteSender(id) {}

SocketRemoteSender::~SocketRemoteSender() {
    {
        std::lock_guard<std::mutex> lock(mLock);
        mStop = true;
    }
    mWake.notify_all();
    if (mConnector.joinable())
        mConnector.join();
    if (mSocket >= 0)
        close(mSocket);
}

int SocketRemoteSender::connectServer() {
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) {
        printf("[Error]Socket Server create failed!\n");
        return -1;
    }
    int on = 1;
    if (setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) < 0) {
        printf("[Error]Socket client reuse address failed!\n");
        close(s);
        return -1;
    }
    int size = kSocketBuffer;
    if (setsockopt(s, SOL_SOCKET, SO_RCVBUF, &size, sizeof size) < 0) {
        printf("[Error]Socket client set send buffer failed!\n");
        close(s);
        return -1;
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(mIdentity));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0) {
        close(s);
        return -1;
    }
    // Every frame is a whole call that its peer waits for: it leaves at once rather than after the
    // acknowledgement of the one before (a frame is smaller than loopback's segment). Without it the
    // frame still goes, later; a failure is not worth refusing the connection for.
    (void)setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return s;
}

bool SocketRemoteSender::initialize(long identity) {
    std::lock_guard<std::mutex> lock(mLock);
    if (mSocket >= 0)
        return true;
    mIdentity = identity;
    int s = connectServer();
    if (s < 0)
        return false;
    setSocketLocked(s);
    mEverConnected = true;
    return true;
}

void SocketRemoteSender::initializeAsync(long identity, bool reconnect) {
    std::lock_guard<std::mutex> lock(mLock);
    if (mAsync)
        return;
    mIdentity = identity;
    mAsync = true;
    mReconnect = reconnect;
    mConnector = std::thread(&SocketRemoteSender::connectorMain, this);
}

bool SocketRemoteSender::reconnects() {
    std::lock_guard<std::mutex> lock(mLock);
    return mReconnect;
}

void SocketRemoteSender::setDrainBound(std::chrono::milliseconds bound) {
    std::lock_guard<std::mutex> lock(mLock);
    mDrainBound = bound;
}

void SocketRemoteSender::setSocketLocked(int socket) {
    mSocket = socket;
    if (socket >= 0)
        mConnections.fetch_add(1, std::memory_order_acq_rel);
    mConnected.store(socket >= 0, std::memory_order_release);
}

void SocketRemoteSender::dropConnectionLocked(const char* why) {
    if (mSocket >= 0) {
        close(mSocket);
        setSocketLocked(-1);
        if (!mReconnect) {
            // Nobody makes this connection again: the peer is gone for this sender.
            mGone.store(true, std::memory_order_release);
            LOG_EVENT(LOG_WARNING, "PTC", 110, "connection to identity %ld %s; the peer is treated as gone",
                      mIdentity, why);
        } else {
            LOG_EVENT(LOG_WARNING, "PTC", 110, "connection to identity %ld %s", mIdentity, why);
        }
    }
    mWake.notify_all();
}

bool SocketRemoteSender::takeAcksLocked(bool untilEmpty) {
    // Acknowledgements carry nothing; take what has arrived so they never fill our buffer. Before a
    // frame one read is enough when it leaves room (the rest waits for the next frame): a second
    // read that only says "no more" is a system call on every call's path. Whoever asks whether
    // the peer is still there reads on to the end, where a close shows.
    unsigned char acks[256];
    for (;;) {
        ssize_t n = recv(mSocket, acks, sizeof acks, MSG_DONTWAIT);
        if (n > 0) {
            if (!untilEmpty && static_cast<size_t>(n) < sizeof acks)
                return true;
            continue;
        }
        if (n == 0) {
            dropConnectionLocked("closed by the peer");
            return false;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return true;
        dropConnectionLocked("lost");
        return false;
    }
}

bool SocketRemoteSender::checkConnection() {
    std::lock_guard<std::mutex> lock(mLock);
    return mSocket >= 0 && takeAcksLocked(true);
}

bool SocketRemoteSender::writeFrameLocked(const unsigned char* frame) {
    if (!takeAcksLocked(false))
        return false;
    // The socket is written without blocking: a peer that stops reading must not hold this thread
    // (often the one that serves every other client) beyond the bound.
    // The bound runs from the last byte the peer took; it is only read once the socket is full, so
    // that a frame that goes at once costs no clock reads.
    size_t done = 0;
    std::chrono::steady_clock::time_point deadline;
    bool bounded = false;
    while (done < PTC::kFrameSize) {
        ssize_t n = ::send(mSocket, frame + done, PTC::kFrameSize - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += static_cast<size_t>(n);
            bounded = false;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!bounded) {
                deadline = std::chrono::steady_clock::now() + mDrainBound;
                bounded = true;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                char why[96];
                snprintf(why, sizeof why, "closed: the peer took no bytes for %lld ms",
                         static_cast<long long>(mDrainBound.count()));
                dropConnectionLocked(why);
                return false;
            }
            pollfd p{mSocket, POLLOUT, 0};
            poll(&p, 1, static_cast<int>(std::min(left, std::chrono::milliseconds(kPollSlice)).count()));
            continue;
        }
        dropConnectionLocked("lost");
        return false;
    }
    return true;
}

void SocketRemoteSender::send(PTC::Event* event) {
    if (!event)
        return;
    const long objectId = event->objectId, method = event->methodIndex, length = event->payloadLength;
    void* payload = event->payload;
    const bool remote = event->remote, callback = event->callback;
    delete event;
    sendCall(objectId, method, payload, length, remote, callback);
}

void SocketRemoteSender::sendCall(long objectId, long method, void* payload, long length, bool remote,
                                  bool callback) {
    if (length < 0 || length > PTC::kMaxPayload || (length > 0 && !payload)) {
        mDrops.log(kRefused, -1, LOG_ERR, 111,
                   "call %ld/%ld refused: payload of %ld bytes does not fit a frame", objectId, method,
                   length);
        return;
    }
    std::lock_guard<std::mutex> lock(mLock);
    // The frame is built in the sender's own buffer, which is all zeros between calls: only the
    // payload bytes written here are cleared again afterwards.
    unsigned char* frame = mFrame.data();
    PTC::putFrameWord(frame, PTC::kWordDestination, getId());
    PTC::putFrameWord(frame, PTC::kWordObject, objectId);
    PTC::putFrameWord(frame, PTC::kWordMethod, method);
    PTC::putFrameWord(frame, PTC::kWordReserved, 0);
    PTC::putFrameWord(frame, PTC::kWordCallback, callback ? 1 : 0);
    PTC::putFrameWord(frame, PTC::kWordLength, length);
    PTC::putFrameWord(frame, PTC::kWordRemote, remote ? 1 : 0);
    if (length > 0)
        memcpy(frame + PTC::kFrameHeaderSize, payload, static_cast<size_t>(length));
    struct ClearPayload {
        unsigned char* p;
        long n;
        ~ClearPayload() {
            if (n > 0)
                memset(p, 0, static_cast<size_t>(n));
        }
    } clear{frame + PTC::kFrameHeaderSize, length};

    if (mSocket >= 0) {
        writeFrameLocked(frame);
        return;
    }
    if (mAsync && !mEverConnected && !mStop) {
        if (mQueue.size() >= kMaxQueuedFrames) {
            mDrops.log(kQueueFull, -1, LOG_WARNING, 112,
                       "call %ld/%ld to identity %ld dropped: %zu calls wait for the connection", objectId,
                       method, mIdentity, mQueue.size());
            return;
        }
        mQueue.emplace_back(frame, frame + PTC::kFrameSize);
        return;
    }
    mDrops.log(kNotConnected, -1, LOG_WARNING, 113, "call %ld/%ld to identity %ld dropped: not connected",
               objectId, method, mIdentity);
}

void SocketRemoteSender::connectorMain() {
    auto lastReport = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lock(mLock);
    while (!mStop) {
        if (mSocket >= 0 || (mEverConnected && !mReconnect)) {
            mWake.wait(lock, [this] { return mStop || (mSocket < 0 && mReconnect); });
            continue;
        }
        lock.unlock();
        int s = connectServer();
        lock.lock();
        if (s >= 0) {
            if (mStop) {
                close(s);
                break;
            }
            setSocketLocked(s);
            if (mEverConnected)
                LOG_EVENT(LOG_INFO, "PTC", 114, "connection to identity %ld made again", mIdentity);
            mEverConnected = true;
            while (!mQueue.empty() && mSocket >= 0) {
                writeFrameLocked(mQueue.front().data());
                mQueue.pop_front();
            }
            mQueue.clear();
            continue;
        }
        auto now = std::chrono::steady_clock::now();
        if (now - lastReport >= kReportPeriod) {
            LOG_EVENT(LOG_INFO, "PTC", 115, "waiting for identity %ld to accept", mIdentity);
            lastReport = now;
        }
        mWake.wait_for(lock, kRetryPeriod, [this] { return mStop; });
    }
}
