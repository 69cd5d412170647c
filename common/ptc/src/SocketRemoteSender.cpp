#include <ptc/SocketRemoteSender.h>

#include <cmnfw/ILogManager.h>
#include <ptc/Frame.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <syslog.h>
#include <unistd.h>

namespace {
constexpr int kSocketBuffer = 122880;
constexpr auto kRetryPeriod = std::chrono::milliseconds(20);
constexpr auto kReportPeriod = std::chrono::seconds(5);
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
    mSocket = s;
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

bool SocketRemoteSender::isConnected() {
    std::lock_guard<std::mutex> lock(mLock);
    return mSocket >= 0;
}

void SocketRemoteSender::dropConnectionLocked() {
    if (mSocket >= 0) {
        close(mSocket);
        mSocket = -1;
        LOG_EVENT(LOG_WARNING, "PTC", 110, "connection to identity %ld lost", mIdentity);
    }
    mWake.notify_all();
}

bool SocketRemoteSender::writeFrameLocked(const unsigned char* frame) {
    // Acknowledgements carry nothing; take all that have arrived so they never fill our buffer.
    unsigned char acks[256];
    for (;;) {
        ssize_t n = recv(mSocket, acks, sizeof acks, MSG_DONTWAIT);
        if (n > 0)
            continue;
        if (n == 0) {
            dropConnectionLocked();
            return false;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            break;
        dropConnectionLocked();
        return false;
    }
    size_t done = 0;
    while (done < PTC::kFrameSize) {
        ssize_t n = ::send(mSocket, frame + done, PTC::kFrameSize - done, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            dropConnectionLocked();
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

void SocketRemoteSender::send(PTC::Event* event) {
    if (!event)
        return;
    long length = event->payloadLength;
    if (length < 0 || length > PTC::kMaxPayload || (length > 0 && !event->payload)) {
        LOG_EVENT(LOG_ERR, "PTC", 111, "call %ld/%ld refused: payload of %ld bytes does not fit a frame",
                  event->objectId, event->methodIndex, length);
        delete event;
        return;
    }
    long objectId = event->objectId, method = event->methodIndex;
    std::lock_guard<std::mutex> lock(mLock);
    // The frame is built in the sender's own buffer, which is all zeros between calls: only the
    // payload bytes written here are cleared again afterwards.
    unsigned char* frame = mFrame.data();
    PTC::putFrameWord(frame, PTC::kWordDestination, getId());
    PTC::putFrameWord(frame, PTC::kWordObject, event->objectId);
    PTC::putFrameWord(frame, PTC::kWordMethod, event->methodIndex);
    PTC::putFrameWord(frame, PTC::kWordReserved, 0);
    PTC::putFrameWord(frame, PTC::kWordCallback, event->callback ? 1 : 0);
    PTC::putFrameWord(frame, PTC::kWordLength, length);
    PTC::putFrameWord(frame, PTC::kWordRemote, event->remote ? 1 : 0);
    if (length > 0)
        memcpy(frame + PTC::kFrameHeaderSize, event->payload, static_cast<size_t>(length));
    delete event;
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
            LOG_EVENT(LOG_WARNING, "PTC", 112,
                      "call %ld/%ld to identity %ld dropped: %zu calls wait for the connection", objectId,
                      method, mIdentity, mQueue.size());
            return;
        }
        mQueue.emplace_back(frame, frame + PTC::kFrameSize);
        return;
    }
    LOG_EVENT(LOG_WARNING, "PTC", 113, "call %ld/%ld to identity %ld dropped: not connected", objectId,
              method, mIdentity);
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
            mSocket = s;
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
