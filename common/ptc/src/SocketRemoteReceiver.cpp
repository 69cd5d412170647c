#include <ptc/SocketRemoteReceiver.h>

#include <cmnfw/ILogManager.h>
#include <ptc/Frame.h>
#include <ptc/PeerCheck.h>
#include <ptc/Receiver.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <syslog.h>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace {
constexpr int kSocketBuffer = 122880;
constexpr size_t kFramesPerRead = 6;
// Kinds of dropped frames, for the bounded log.
const char kEmpty[] = "empty";
const char kNotPacked[] = "not packed";
const char kTooLong[] = "too long";
const char kForeignUid[] = "foreign uid";
const char kTooMany[] = "too many connections";

} // namespace

SocketRemoteReceiver::SocketRemoteReceiver(long id) : PTC::RemoteReceiver(id) {}

SocketRemoteReceiver::~SocketRemoteReceiver() {
    stopAll();
    deleteReceivers();
}

void SocketRemoteReceiver::stopAll() {
    mStop = true;
    if (mWakeFd >= 0) {
        uint64_t one = 1;
        (void)!write(mWakeFd, &one, sizeof one);
    }
    if (mListener.joinable())
        mListener.join();
    std::list<std::unique_ptr<Connection>> connections;
    {
        std::lock_guard<std::mutex> lock(mConnectionsLock);
        connections.swap(mConnections);
    }
    // Wakes every connection thread out of its read; each ends on the zero-length read.
    for (auto& c : connections)
        shutdown(c->socket, SHUT_RDWR);
    for (auto& c : connections) {
        if (c->thread.joinable())
            c->thread.join();
        close(c->socket);
    }
    if (mListenSocket >= 0)
        close(mListenSocket);
    if (mWakeFd >= 0)
        close(mWakeFd);
    mListenSocket = mWakeFd = -1;
}

bool SocketRemoteReceiver::initialize(long identity) {
    if (mListenSocket >= 0)
        return false;
    mIdentity = identity;
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) {
        printf("[Error]Socket Server create failed!\n");
        return false;
    }
    const char* failure = nullptr;
    int on = 1, size = kSocketBuffer;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(identity));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) < 0)
        failure = "[Error]Socket Server reuse address failed!";
    else if (setsockopt(s, SOL_SOCKET, SO_RCVBUF, &size, sizeof size) < 0)
        failure = "[Error]Socket Server set Rec buffer failed!";
    else if (bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0)
        failure = "[Error]Socket Server create failed!";
    else if (listen(s, 10) < 0)
        failure = "[Error]create socket server listenner failed!";
    if (failure) {
        printf("%s\n", failure);
        fflush(stdout);
        close(s);
        return false;
    }
    mWakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (mWakeFd < 0) {
        close(s);
        return false;
    }
    mListenSocket = s;
    connectListeners();
    return true;
}

void SocketRemoteReceiver::connectListeners() {
    mListener = std::thread(&SocketRemoteReceiver::waitClientLink, this);
}

void SocketRemoteReceiver::waitClientLink() {
    pollfd fds[2] = {{mListenSocket, POLLIN, 0}, {mWakeFd, POLLIN, 0}};
    while (!mStop) {
        fds[0].revents = fds[1].revents = 0;
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (mStop || fds[1].revents)
            break;
        int c = accept4(mListenSocket, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            printf("[Error]bad client!\n");
            fflush(stdout);
            continue;
        }
        // Only processes of our own user (or root) may call us.
        uid_t uid = static_cast<uid_t>(-1);
        if (!PTC::isPeerAllowed(c, uid)) {
            mDrops.log(kForeignUid, static_cast<long>(uid), LOG_WARNING, 120,
                       "connection from uid %d on identity %ld refused", static_cast<int>(uid), mIdentity);
            close(c);
            continue;
        }
        // The acknowledgements are tiny: each leaves at once instead of waiting behind the one before
        // for the peer's TCP acknowledgement, which would make the peer's next frame carry it out.
        int on = 1;
        (void)setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        mLastClient = c;
        // Accepted at once, without a pause between connections: a burst of connections (cut ones
        // included) must not keep the next peer waiting behind it. The bound on connections at once
        // in addClientThread is what limits a flood.
        addClientThread(c);
    }
}

void SocketRemoteReceiver::reapConnections() {
    for (auto it = mConnections.begin(); it != mConnections.end();) {
        if ((*it)->done) {
            (*it)->thread.join();
            close((*it)->socket);
            it = mConnections.erase(it);
        } else {
            ++it;
        }
    }
}

int SocketRemoteReceiver::addClientThread(int socket) {
    std::lock_guard<std::mutex> lock(mConnectionsLock);
    reapConnections();
    if (mConnections.size() >= kMaxConnections) {
        mDrops.log(kTooMany, -1, LOG_WARNING, 126,
                   "connection on identity %ld refused: %zu connections are open already", mIdentity,
                   mConnections.size());
        close(socket);
        return -1;
    }
    auto connection = std::make_unique<Connection>();
    connection->socket = socket;
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &len) == 0 && peer.sin_family == AF_INET)
        connection->peerPort = ntohs(peer.sin_port);
    try {
        connection->thread = std::thread(&SocketRemoteReceiver::ThreadMain, this, connection.get());
    } catch (const std::exception&) {
        close(socket);
        return -1;
    }
    mConnections.push_back(std::move(connection));
    return 0;
}

bool SocketRemoteReceiver::sendACK(int socket) {
    for (;;) {
        ssize_t n = ::send(socket, PTC::kAck, sizeof PTC::kAck, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n >= 0)
            return true;
        if (errno == EINTR)
            continue;
        // A peer that does not read its acknowledgements loses some; they carry nothing.
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

void SocketRemoteReceiver::ThreadMain(Connection* connection) {
    try {
        // Room for several frames: a peer that sends faster than we dispatch is read in fewer,
        // larger reads (one acknowledgement each). Bytes after the last whole frame stay for the next.
        std::vector<unsigned char> buffer(PTC::kFrameSize * kFramesPerRead, 0);
        size_t count = 0;
        while (!mStop) {
            // recv rather than read: the same bytes without the file layer's extra steps on every call.
            ssize_t n = recv(connection->socket, buffer.data() + count, buffer.size() - count, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (isRecvDataFailed(n < 0 ? -1 : n))
                break;
            count += static_cast<size_t>(n);
            size_t done = 0;
            for (; count - done >= PTC::kFrameSize; done += PTC::kFrameSize)
                executePacket(buffer.data() + done, connection->peerPort);
            if (done) {
                memmove(buffer.data(), buffer.data() + done, count - done);
                count -= done;
            }
            // The acknowledgement goes after the hand-over: nobody waits for it, and a queued
            // receiver's worker starts on the call while this thread is still in the send.
            if (!sendACK(connection->socket))
                break;
        }
    } catch (const std::exception& e) {
        LOG_EVENT(LOG_ERR, "PTC", 121, "connection thread caught exception: %s", e.what());
    }
    shutdown(connection->socket, SHUT_RDWR);
    connection->done = true;
}

void SocketRemoteReceiver::executePacket(unsigned char* frame, long source) {
    PTC::EventPacket packet;
    packet.source = source;
    packet.destination = PTC::getFrameWord(frame, PTC::kWordDestination);
    packet.objectId = PTC::getFrameWord(frame, PTC::kWordObject);
    packet.methodIndex = PTC::getFrameWord(frame, PTC::kWordMethod);
    packet.callback = (frame[PTC::kWordCallback * 8] & 0xff) != 0;
    packet.payloadLength = PTC::getFrameWord(frame, PTC::kWordLength);
    packet.remote = (frame[PTC::kWordRemote * 8] & 0xff) != 0;
    if (packet.payloadLength <= 0) {
        // Every call carries a payload (four zero bytes when it has no arguments).
        mDrops.log(kEmpty, source, LOG_WARNING, 125,
                   "frame for %ld/%ld dropped: payload length %ld (from port %ld)", packet.objectId,
                   packet.methodIndex, packet.payloadLength, source);
        return;
    }
    if (!packet.remote) {
        // Records handed over unpacked (addresses included) only ever come from a local sender.
        mDrops.log(kNotPacked, source, LOG_ERR, 123,
                   "frame for %ld/%ld dropped: not a packed call (from port %ld)", packet.objectId,
                   packet.methodIndex, source);
        return;
    }
    if (packet.payloadLength > PTC::kMaxPayload) {
        mDrops.log(kTooLong, source, LOG_ERR, 122,
                   "frame for %ld/%ld dropped: payload length %ld exceeds the frame (from port %ld)",
                   packet.objectId, packet.methodIndex, packet.payloadLength, source);
        return;
    }
    // The payload is read where it lies; a receiver that keeps the call for later gets its own copy.
    packet.payload = frame + PTC::kFrameHeaderSize;
    unsigned char* end = packet.payload + packet.payloadLength;
    const size_t rest = static_cast<size_t>(frame + PTC::kFrameSize - end);
    // Under the address checker the frame's zero fill behind the payload is out of bounds during the
    // call, as the end of a payload of its own would be: a decoder that reads past the length shows.
    ASAN_POISON_MEMORY_REGION(end, rest);
    handleFramePacket(packet);
    ASAN_UNPOISON_MEMORY_REGION(end, rest);
}
