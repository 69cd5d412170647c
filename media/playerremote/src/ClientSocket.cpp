#include <playerremote/ClientSocket.h>
#include <playerremote/PeerStatus.h>

#include <j4sys.h>

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace LibPlayCore {

ClientSocket::~ClientSocket() {
    close();
}

int ClientSocket::connect(const char* pPortString) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    // No host and no AI_PASSIVE: the loopback address.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int rc = getaddrinfo(nullptr, pPortString, &hints, &found);
    if (rc != 0) {
        j4sys_syslog(3, "libplayerremote 407: ClientSocket : getaddrinfo failed : %s\n", gai_strerror(rc));
        return -1;
    }
    const int fd = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
    if (fd < 0) {
        j4sys_syslog(3, "libplayerremote 408: ClientSocket : socket() failed.\n");
        freeaddrinfo(found);
        return -1;
    }
    if (::connect(fd, found->ai_addr, found->ai_addrlen) != 0) {
        j4sys_syslog(3, "libplayerremote 409: ClientSocket : connect() failed. : errno = %d\n", errno);
        freeaddrinfo(found);
        ::close(fd);
        return -1;
    }
    freeaddrinfo(found);
    int on = 1;
    if (setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0) {
        j4sys_syslog(3, "libplayerremote 410: setsockopt(TCP_NODELAY) to connected socket failed.\n");
        ::close(fd);
        return -1;
    }
    m_fd = fd;
    m_connected = true;
    return fd;
}

void ClientSocket::close() {
    if (m_fd >= 0) {
        ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
    }
    m_fd = -1;
    m_connected = false;
}

void ClientSocket::shutdown() {
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_RDWR);
}

ssize_t ClientSocket::send(const void* buf, size_t len, int flags) {
    if (!m_connected) {
        j4sys_syslog(3, "libplayerremote 413: ClientSocket : send() failed. The socket is not connected.\n");
        return -1;
    }
    const ssize_t sent = ::send(m_fd, buf, len, flags | MSG_NOSIGNAL);
    if (sent < 0)
        j4sys_syslog(3, "libplayerremote 411: ClientSocket : send() failed. : errno = %d\n", errno);
    else if (static_cast<size_t>(sent) != len)
        j4sys_syslog(3,
                     "libplayerremote 412: ClientSocket : send() failed to send all data. length = %d, "
                     "sentBytes = %d\n",
                     static_cast<int>(len), static_cast<int>(sent));
    return sent;
}

// poll stands where select stood: a descriptor above FD_SETSIZE in a busy process must not overrun the set.
bool ClientSocket::waitWithTimeout(int timeout_ms) {
    if (timeout_ms < 1)
        return true;
    pollfd p{m_fd, POLLIN, 0};
    const int rc = ::poll(&p, 1, timeout_ms);
    if (rc == 0)
        return false;
    if (rc < 0) {
        j4sys_syslog(3, "libplayerremote 415: ClientSocket : select() returned with error.\n");
        return false;
    }
    if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) {
        j4sys_syslog(4,
                     "libplayerremote 307: ClientSocket : select() returned with unknown file descriptor.\n");
        return false;
    }
    return true;
}

ssize_t ClientSocket::recv(void* buf, size_t len, int flags, int timeout_check_ms, PeerStatus& rPeerStatus) {
    if (!m_connected) {
        j4sys_syslog(3, "libplayerremote 414: recv() failed. The socket is not connected.\n");
        rPeerStatus.notifyAck(1);
        return -1;
    }
    if (!(flags & MSG_DONTWAIT)) {
        while (!waitWithTimeout(timeout_check_ms)) {
            if (rPeerStatus.checkTimeout())
                return -1;
        }
    }
    const ssize_t n = ::recv(m_fd, buf, len, flags);
    if (n < 0) {
        j4sys_syslog(3, "libplayerremote 413: ClientSocket : recv() failed. : errno = %d\n", errno);
        rPeerStatus.notifyAck(1);
    } else if (n == 0) {
        j4sys_syslog(4, "libplayerremote 306: ClientSocket : the peer worker closed the connection\n");
        rPeerStatus.notifyAck(1);
    }
    return n;
}

} // namespace LibPlayCore
