#include "RtmpConnection.h"

#include <cmnfw/ILogManager.h>

#include <librtmp/log.h>
#include <librtmp/rtmp.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>

namespace MainConcept {
namespace NetworkStreaming {

namespace {

const char kModule[] = "StreamingController";
constexpr int kConnectTimeoutMs = 30000; // a network operation's bound
constexpr int kReplyTimeoutSeconds = 10; // the handshake and each reply of the publish exchange
constexpr int kChunkSize = 4096;
// The kernel's send queue is bounded (it keeps twice this): left to grow, it takes megabytes on a
// slow uplink before a write blocks, and the rate control, which watches the renderer's own buffers,
// sees the congestion only a minute late. Twice 128 KiB still covers a 6 Mbit/s stream over a
// 300 ms round trip.
constexpr int kSendBufferBytes = 128 * 1024;

std::atomic<int> gSendTimeoutMs{5000};
std::atomic<int> gOpenConnections{0};

// librtmp writes with plain send(): a write to a connection the peer has closed would raise SIGPIPE
// and end a process that does not ignore it. The signal is held back on this thread while librtmp
// writes, and one it raised is taken before the mask is restored.
class SigpipeGuard {
public:
    SigpipeGuard() {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        mWasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe, &mOld);
    }
    ~SigpipeGuard() {
        sigset_t pending;
        sigpending(&pending);
        if (!mWasPending && sigismember(&pending, SIGPIPE) == 1) {
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            const timespec zero{0, 0};
            while (sigtimedwait(&pipe, nullptr, &zero) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &mOld, nullptr);
    }

private:
    sigset_t mOld;
    bool mWasPending = false;
};

AVal aval(std::string& s) {
    return AVal{s.empty() ? nullptr : &s[0], static_cast<int>(s.size())};
}

// "rtmp://host[:port]/app[/instance]" into host, port and application.
bool parseUrl(const std::string& url, std::string& host, int& port, std::string& app) {
    static const char kScheme[] = "rtmp://";
    if (url.size() < sizeof kScheme - 1 || strncasecmp(url.c_str(), kScheme, sizeof kScheme - 1) != 0)
        return false;
    const std::string rest = url.substr(sizeof kScheme - 1);
    const size_t slash = rest.find('/');
    const std::string hostPort = rest.substr(0, slash);
    app = slash == std::string::npos ? "" : rest.substr(slash + 1);
    std::string portText;
    if (!hostPort.empty() && hostPort[0] == '[') {
        const size_t close = hostPort.find(']');
        if (close == std::string::npos)
            return false;
        host = hostPort.substr(1, close - 1);
        if (close + 1 < hostPort.size() && hostPort[close + 1] == ':')
            portText = hostPort.substr(close + 2);
    } else {
        const size_t colon = hostPort.find(':');
        host = hostPort.substr(0, colon);
        if (colon != std::string::npos)
            portText = hostPort.substr(colon + 1);
    }
    port = 1935;
    if (!portText.empty()) {
        char* end = nullptr;
        const long p = std::strtol(portText.c_str(), &end, 10);
        if (*end || p <= 0 || p > 65535)
            return false;
        port = static_cast<int>(p);
    }
    return !host.empty();
}

// A connected TCP socket, or -1: the connect waits in slices so that a stop ends it.
int connectSocket(const std::string& host, int port, const std::atomic<bool>& stop) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list) != 0 || !list)
        return -1;
    int fd = -1;
    for (addrinfo* a = list; a && fd < 0 && !stop.load(); a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0)
            continue;
        int r = connect(fd, a->ai_addr, a->ai_addrlen);
        if (r != 0 && errno == EINPROGRESS) {
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
            r = -1;
            while (!stop.load() && std::chrono::steady_clock::now() < end) {
                pollfd p{fd, POLLOUT, 0};
                const int n = poll(&p, 1, 100);
                if (n > 0) {
                    int error = 0;
                    socklen_t len = sizeof error;
                    getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len);
                    r = error == 0 ? 0 : -1;
                    break;
                }
                if (n < 0 && errno != EINTR)
                    break;
            }
        }
        if (r != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(list);
    if (fd < 0)
        return -1;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const int sendMs = sendTimeoutMs();
    timeval send{sendMs / 1000, (sendMs % 1000) * 1000};
    timeval receive{kReplyTimeoutSeconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &send, sizeof send);
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &receive, sizeof receive);
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &kSendBufferBytes, sizeof kSendBufferBytes);
    return fd;
}

} // namespace

int sendTimeoutMs() {
    return gSendTimeoutMs.load();
}

void setSendTimeoutForTest(int milliseconds) {
    gSendTimeoutMs.store(milliseconds > 0 ? milliseconds : 5000);
}

int openConnectionCount() {
    return gOpenConnections.load();
}

RtmpConnection::RtmpConnection(std::string url, std::string stream)
    : mUrl(std::move(url)), mStream(std::move(stream)) {
    gOpenConnections.fetch_add(1);
}

RtmpConnection::~RtmpConnection() {
    {
        SigpipeGuard guard;
        std::lock_guard<std::mutex> lock(mMutex);
        if (mRtmp) {
            RTMP_Close(mRtmp);
            RTMP_Free(mRtmp);
            mRtmp = nullptr;
        }
    }
    const int fd = mFd.exchange(-1);
    if (fd >= 0)
        ::close(fd);
    gOpenConnections.fetch_sub(1);
}

int RtmpConnection::Release() {
    const int left = mRefCount.fetch_sub(1) - 1;
    if (left == 0)
        delete this;
    return left;
}

bool RtmpConnection::open(const std::atomic<bool>& stop) {
    RTMP_LogSetLevel(RTMP_LOGCRIT);
    int port = 0;
    if (!parseUrl(mUrl, mHost, port, mApp)) {
        LOG_EVENT(6, kModule, 310, "RtmpConnection::%s, not an RTMP address\n", "open");
        return false;
    }
    mTcUrl = mUrl;
    const int fd = connectSocket(mHost, port, stop);
    if (fd < 0)
        return false;
    mFd.store(fd);
    if (stop.load())
        return false;

    SigpipeGuard guard;
    std::lock_guard<std::mutex> lock(mMutex);
    const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return false;
    mRtmp = RTMP_Alloc();
    if (!mRtmp) {
        ::close(copy);
        return false;
    }
    RTMP_Init(mRtmp);
    AVal host = aval(mHost), app = aval(mApp), tcUrl = aval(mTcUrl), playpath = aval(mStream);
    // librtmp reads every link member it is given a pointer for: the unused ones are empty values.
    AVal sockshost{}, swfUrl{}, pageUrl{}, auth{}, swfHash{}, flashVer{}, subscribe{}, usher{};
    RTMP_SetupStream(mRtmp, RTMP_PROTOCOL_RTMP, &host, static_cast<unsigned>(port), &sockshost, &playpath,
                     &tcUrl, &swfUrl, &pageUrl, &app, &auth, &swfHash, 0, &flashVer, &subscribe, &usher, 0, 0,
                     1, kReplyTimeoutSeconds);
    RTMP_EnableWrite(mRtmp);
    mRtmp->m_sb.sb_socket = copy;
    if (!RTMP_Connect1(mRtmp, nullptr) || stop.load() || !RTMP_ConnectStream(mRtmp, 0) || stop.load() ||
        !RTMP_IsConnected(mRtmp)) {
        LOG_EVENT(6, kModule, 310, "RtmpConnection::%s, the server did not accept the publication\n", "open");
        return false;
    }
    // Larger chunks: fewer headers per video tag.
    uint8_t size[4] = {0, 0, kChunkSize >> 8, kChunkSize & 0xff};
    RTMPPacket packet;
    RTMPPacket_Reset(&packet);
    if (RTMPPacket_Alloc(&packet, sizeof size)) {
        packet.m_packetType = RTMP_PACKET_TYPE_CHUNK_SIZE;
        packet.m_nChannel = 0x02;
        packet.m_headerType = RTMP_PACKET_SIZE_LARGE;
        packet.m_nBodySize = sizeof size;
        std::memcpy(packet.m_body, size, sizeof size);
        if (RTMP_SendPacket(mRtmp, &packet, FALSE))
            mRtmp->m_outChunkSize = kChunkSize;
        RTMPPacket_Free(&packet);
    }
    mPublished.store(true);
    return RTMP_IsConnected(mRtmp);
}

bool RtmpConnection::watch(const std::atomic<bool>& stop) {
    const int fd = mFd.load();
    char scratch[4096];
    while (!stop.load()) {
        pollfd p{fd, POLLIN | POLLRDHUP, 0};
        const int n = poll(&p, 1, 100);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return stop.load();
        if (n == 0)
            continue;
        if (p.revents & (POLLERR | POLLNVAL))
            return stop.load();
        // What the server sends after the publication (acknowledgements, status) is not needed.
        const ssize_t r = recv(fd, scratch, sizeof scratch, MSG_DONTWAIT);
        if (r == 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return stop.load();
    }
    return true;
}

void RtmpConnection::shutdownSocket() {
    const int fd = mFd.load();
    if (fd >= 0)
        shutdown(fd, SHUT_RDWR);
}

void RtmpConnection::close() {
    mStopping.store(true);
    SigpipeGuard guard;
    // A write blocked on a peer that stopped reading holds the lock: it is failed by shutting the
    // socket down if the lock does not come free at once. (Polled with try_lock: a timed lock would
    // do the same but is not understood by the thread checker.)
    bool locked = false;
    for (int i = 0; i < 60 && !(locked = mMutex.try_lock()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!locked) {
        shutdownSocket();
        mMutex.lock();
    }
    std::lock_guard<std::mutex> lock(mMutex, std::adopt_lock);
    if (mRtmp) {
        // Unpublishes (FCUnpublish, deleteStream) while the connection is up, then closes; a broken
        // connection is only closed.
        if (mBroken.load() || mLossClaimed.load())
            mRtmp->m_stream_id = 0;
        RTMP_Close(mRtmp);
        RTMP_Free(mRtmp);
        mRtmp = nullptr;
    }
    shutdownSocket();
}

void RtmpConnection::closeSocket() {
    std::lock_guard<std::mutex> lock(mMutex);
    const int fd = mFd.exchange(-1);
    if (fd >= 0)
        ::close(fd);
}

int RtmpConnection::SetStreamMetadata(const RtmpMetadata* metadata) {
    if (!metadata || metadata->mediaType > 1)
        return NwrError;
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<uint8_t>& header = mHeader[metadata->mediaType];
    header.clear();
    if (metadata->config && metadata->configSize) {
        if (metadata->mediaType == 1)
            header = {0x17, 0x00, 0x00, 0x00, 0x00}; // key frame, AVC sequence header, no offset
        else
            header = {0xAF, 0x00}; // AAC, 44 kHz / 16 bit / stereo flags as FLV requires, sequence header
        header.insert(header.end(), metadata->config, metadata->config + metadata->configSize);
    }
    mHeaderSent[metadata->mediaType] = false;
    return NwrOk;
}

// Media messages are chunked and written here rather than by librtmp: librtmp's writer, on a failed
// send, closes the connection itself and first tries to unpublish on the same stalled socket (another
// full send time-out each). Here one message has one deadline, and a failed write only marks the
// connection broken. librtmp never writes on these chunk streams, so its header state is untouched.
bool RtmpConnection::sendPacket(uint8_t type, int64_t timeMs, const uint8_t* body, uint32_t size) {
    if (mBroken.load())
        return false;
    const uint32_t ts = static_cast<uint32_t>(timeMs < 0 ? 0 : timeMs);
    const bool extended = ts >= 0xFFFFFF;
    const uint8_t csid = type == RTMP_PACKET_TYPE_VIDEO ? 0x06 : 0x05;
    const uint32_t chunk =
        mRtmp && mRtmp->m_outChunkSize > 0 ? static_cast<uint32_t>(mRtmp->m_outChunkSize) : 128;
    const uint32_t stream = mRtmp ? static_cast<uint32_t>(mRtmp->m_stream_id) : 1;
    std::vector<uint8_t> out;
    out.reserve(size + 16 + (size / chunk + 1) * 5);
    auto be = [&](uint32_t v, int bytes) {
        for (int i = bytes - 1; i >= 0; --i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    out.push_back(csid); // type 0 header: every message carries its absolute time
    be(extended ? 0xFFFFFF : ts, 3);
    be(size, 3);
    out.push_back(type);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(stream >> (8 * i))); // little-endian stream id
    if (extended)
        be(ts, 4);
    for (uint32_t offset = 0; offset < size; offset += chunk) {
        if (offset > 0) {
            out.push_back(static_cast<uint8_t>(0xC0 | csid));
            if (extended)
                be(ts, 4);
        }
        const uint32_t n = std::min(chunk, size - offset);
        out.insert(out.end(), body + offset, body + offset + n);
    }
    if (!writeAll(out.data(), out.size())) {
        mBroken.store(true);
        return false;
    }
    return true;
}

bool RtmpConnection::writeAll(const uint8_t* data, size_t size) {
    const int fd = mFd.load();
    if (fd < 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(sendTimeoutMs());
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            data += n;
            size -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            LOG_EVENT(6, kModule, 310, "RtmpConnection::%s, the peer took nothing for %d ms\n", "writeAll",
                      sendTimeoutMs());
            return false;
        }
        pollfd p{fd, POLLOUT, 0};
        if (poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 100))) < 0 && errno != EINTR)
            return false;
        if (p.revents & (POLLERR | POLLHUP | POLLNVAL))
            return false;
    }
    return true;
}

int RtmpConnection::failedWrite() {
    if (mStopping.load())
        return kWriteDropped;
    return claimLoss() ? kWriteCritical : kWriteDropped;
}

int RtmpConnection::WriteTag(uint8_t tagType, int64_t timeMs, const uint8_t* body, uint32_t size) {
    if (tagType != RTMP_PACKET_TYPE_AUDIO && tagType != RTMP_PACKET_TYPE_VIDEO)
        return NwrError;
    if (!body || size == 0)
        return kWriteTaken;
    SigpipeGuard guard;
    std::lock_guard<std::mutex> lock(mMutex);
    if (mStopping.load() || !mPublished.load() || mLossClaimed.load())
        return kWriteDropped;
    if (!mRtmp || !RTMP_IsConnected(mRtmp))
        return failedWrite();
    const int kind = tagType == RTMP_PACKET_TYPE_VIDEO ? 1 : 0;
    if (!mHeaderSent[kind] && !mHeader[kind].empty()) {
        if (!sendPacket(tagType, timeMs, mHeader[kind].data(), static_cast<uint32_t>(mHeader[kind].size())))
            return failedWrite();
        mHeaderSent[kind] = true;
    }
    if (!sendPacket(tagType, timeMs, body, size))
        return failedWrite();
    return kWriteSent;
}

} // namespace NetworkStreaming
} // namespace MainConcept
