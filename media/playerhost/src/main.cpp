// PlayerHostServer: listens on the loopback port and forks one worker per connection, so a player
// library that crashes or hangs costs one worker and never its client. The spawner only accepts, forks
// and reaps.
#include "Worker.h"

#include <j4sys.h>

#include <X11/Xlib.h>
#include <fcntl.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <langinfo.h>

namespace {

const char* kVersion = "PlayerHostServer : 2.02 Rev.12603";
int gTermPipe[2] = {-1, -1};
int gChildPipe[2] = {-1, -1}; // a byte for each reaped worker: the loop waiting at the bound wakes
// Workers alive at once. The media service holds a dozen (its discovery slots, the importer's, the
// player); a connection beyond the bound (a local flood) gets no worker that would open its own display
// connection and toolkit. It waits in the listen queue for a worker to end, about a second at most, and
// is then closed: a flood's workers end when its connections close, and a client that comes just as
// they do is served.
constexpr int kMaxWorkers = 32;
constexpr int kBoundWaitMs = 1000;
std::atomic<int> gWorkers{0};

// The bound; a test sets a smaller one with the test-only variable PLAYERHOST_TEST_MAX_WORKERS.
int maxWorkers() {
    if (const char* v = std::getenv("PLAYERHOST_TEST_MAX_WORKERS")) {
        const int n = std::atoi(v);
        if (n > 0)
            return n;
    }
    return kMaxWorkers;
}
static_assert(std::atomic<int>::is_always_lock_free, "counted in the signal handler");

void onSignal(int sig) {
    const int saved = errno;
    if (sig == SIGCHLD) {
        bool reaped = false;
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
            gWorkers.fetch_sub(1, std::memory_order_relaxed);
            reaped = true;
        }
        const char c = 1;
        if (reaped && write(gChildPipe[1], &c, 1) < 0) {
        } // a full pipe has woken the loop already
    } else if (sig == SIGTERM) {
        // The accept loop does the rest; a handler may only note the request.
        const char c = 1;
        if (write(gTermPipe[1], &c, 1) < 0) {
        }
    }
    errno = saved;
}

std::string servicePort() {
    const char* port = std::getenv("PLAYERREMOTE_TEST_PORT"); // test-only, as in the client library
    return port && *port ? port : "60999";
}

int createListener() {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string port = servicePort();
    const int rc = getaddrinfo(nullptr, port.c_str(), &hints, &found);
    if (rc != 0) {
        j4sys_syslog(3, "Spawner 403: getaddrinfo failed : %s\n", gai_strerror(rc));
        return -1;
    }
    const int fd = socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
    if (fd < 0) {
        j4sys_syslog(3, "Spawner 404: socket() failed.\n");
        freeaddrinfo(found);
        return -1;
    }
    int on = 1;
    if (setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0)
        j4sys_syslog(4, "Spawner 304: setsockopt(SO_REUSEADDR) failed.\n");
    if (setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0)
        j4sys_syslog(4, "Spawner 305: setsockopt(TCP_NODELAY) failed.\n");
    if (bind(fd, found->ai_addr, found->ai_addrlen) != 0) {
        j4sys_syslog(3, "Spawner 405: Failed to bind the initial socket.\n");
        freeaddrinfo(found);
        close(fd);
        return -1;
    }
    freeaddrinfo(found);
    if (listen(fd, 5) != 0) {
        j4sys_syslog(3, "Spawner 406: Failed to listen to the initial socket.\n");
        close(fd);
        return -1;
    }
    return fd;
}

// The uid owning the other end of a loopback TCP connection. SO_PEERCRED answers only for local
// sockets, so the kernel's socket table is asked for the socket whose local end is our peer's address:
// one exact lookup over sock_diag, since a scan of /proc/net/tcp can miss an entry while other
// connections come and go.
bool peerUid(int socket, uid_t& uid) {
    sockaddr_in peer{}, self{};
    socklen_t len = sizeof peer;
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &len) < 0 || peer.sin_family != AF_INET)
        return false;
    len = sizeof self;
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&self), &len) < 0)
        return false;
    const int nl = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (nl < 0)
        return false;
    struct {
        nlmsghdr nlh;
        inet_diag_req_v2 req;
    } request{};
    request.nlh.nlmsg_len = sizeof request;
    request.nlh.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    request.nlh.nlmsg_flags = NLM_F_REQUEST;
    request.req.sdiag_family = AF_INET;
    request.req.sdiag_protocol = IPPROTO_TCP;
    request.req.idiag_states = ~0u;
    request.req.id.idiag_sport = peer.sin_port;
    request.req.id.idiag_dport = self.sin_port;
    request.req.id.idiag_src[0] = peer.sin_addr.s_addr;
    request.req.id.idiag_dst[0] = self.sin_addr.s_addr;
    request.req.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    request.req.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    bool found = false;
    if (sendto(nl, &request, sizeof request, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) ==
        static_cast<ssize_t>(sizeof request)) {
        alignas(nlmsghdr) char buf[8192];
        const ssize_t n = recv(nl, buf, sizeof buf, 0);
        const auto* h = reinterpret_cast<const nlmsghdr*>(buf);
        if (n > 0 && NLMSG_OK(h, static_cast<unsigned>(n)) && h->nlmsg_type == SOCK_DIAG_BY_FAMILY) {
            uid = static_cast<const inet_diag_msg*>(NLMSG_DATA(h))->idiag_uid;
            found = true;
        }
    }
    close(nl);
    return found;
}

// Only local peers of this user (or root) get a worker.
bool peerAllowed(int fd) {
    uid_t uid = static_cast<uid_t>(-1);
    return peerUid(fd, uid) && (uid == getuid() || uid == 0);
}

// Whether the client has closed its end already, having sent nothing: such a connection (the tail of
// a flood, a client that gave up waiting) needs no worker.
bool peerGone(int fd) {
    pollfd p{fd, POLLRDHUP, 0};
    return poll(&p, 1, 0) == 1 && playerhost::clientGoneSilently(fd, p.revents);
}

bool pendingConnection(int listener) {
    pollfd p{listener, POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

// A refused connection is told once a second at most, with the count of those refused since the last
// line: a flood beyond the bound writes no line for each of its connections.
void logRefusal(int workers) {
    static timespec last{};
    static bool logged = false;
    static unsigned long unlogged = 0;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long sinceMs = (now.tv_sec - last.tv_sec) * 1000 + (now.tv_nsec - last.tv_nsec) / 1000000;
    if (logged && sinceMs < 1000) {
        ++unlogged;
        return;
    }
    if (unlogged)
        j4sys_syslog(4,
                     "Spawner 307: a connection was refused: %d workers run already. (%lu more like it not "
                     "logged)\n",
                     workers, unlogged);
    else
        j4sys_syslog(4, "Spawner 307: a connection was refused: %d workers run already.\n", workers);
    last = now;
    logged = true;
    unlogged = 0;
}

void drain(int fd) {
    char buf[64];
    while (read(fd, buf, sizeof buf) > 0) {
    }
}

void terminate() {
    j4sys_syslog(6, "Spawner 900: signalHandler() : Terminating all child processes on SIGTERM.\n");
    signal(SIGTERM, SIG_IGN); // the group's signal reaches the spawner too
    kill(0, SIGTERM);
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    j4sys_syslog(6, "Spawner 901: signalHandler() : Exiting on SIGTERM.\n");
    j4sys_closelog();
    _exit(0);
}

void setUtf8Locale() {
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

} // namespace

int main() {
    setUtf8Locale();
    j4sys_init(); // the data root, which bounds the files clients have written
    j4sys_openlog("PlayerHostServer", 1, 128);
    j4sys_syslog(6, "Spawner 000: main() started. %s\n", kVersion);
    // Its workers join its process group. Started as a session leader already (as a service manager
    // or a run's script starts it), it leads that group: setsid() would only fail there.
    if (getsid(0) != getpid() && setsid() < 0)
        j4sys_syslog(4, "Spawner 300: the spawner failed to become a session leader.\n");
    XInitThreads();
    const int listener = createListener();
    if (listener < 0) {
        j4sys_syslog(3, "Spawner 400: failed to create the initial socket and listen to it. Exit.\n");
        j4sys_closelog();
        return 1;
    }
    if (pipe2(gTermPipe, O_CLOEXEC | O_NONBLOCK) != 0 || pipe2(gChildPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return 1;
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sa.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGCHLD, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);

    const int workers = maxWorkers();
    // At the bound the listener is left alone; a connection seen waiting there is refused once it has
    // waited kBoundWaitMs with no worker ending.
    bool waitingAtBound = false;
    timespec waitingSince{};
    for (;;) {
        const bool full = gWorkers.load(std::memory_order_relaxed) >= workers;
        int timeout = -1;
        if (!full) {
            waitingAtBound = false;
        } else if (!waitingAtBound && pendingConnection(listener)) {
            waitingAtBound = true;
            clock_gettime(CLOCK_MONOTONIC, &waitingSince);
        }
        if (full) {
            timeout = kBoundWaitMs / 4;
            if (waitingAtBound) {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                const long waited = (now.tv_sec - waitingSince.tv_sec) * 1000 +
                                    (now.tv_nsec - waitingSince.tv_nsec) / 1000000;
                if (waited >= kBoundWaitMs) {
                    // Every connection waiting now is refused; the next one waits its own while.
                    while (pendingConnection(listener)) {
                        const int conn = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
                        if (conn < 0)
                            break;
                        if (!peerGone(conn))
                            logRefusal(workers);
                        close(conn);
                    }
                    waitingAtBound = false;
                    continue;
                }
                timeout = static_cast<int>(std::min<long>(timeout, kBoundWaitMs - waited));
            }
        }
        pollfd fds[3] = {
            {gTermPipe[0], POLLIN, 0}, {gChildPipe[0], POLLIN, 0}, {full ? -1 : listener, POLLIN, 0}};
        if (poll(fds, 3, timeout) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[0].revents & POLLIN)
            terminate();
        if (fds[1].revents & POLLIN)
            drain(gChildPipe[0]);
        if (!(fds[2].revents & POLLIN))
            continue;
        const int conn = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (conn < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            break;
        }
        if (!peerAllowed(conn)) {
            j4sys_syslog(4, "Spawner 306: a peer of another user was refused.\n");
            close(conn);
            continue;
        }
        if (peerGone(conn)) {
            close(conn);
            continue;
        }
        int on = 1;
        if (setsockopt(conn, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0)
            j4sys_syslog(4, "Spawner 301: setsockopt(TCP_NODELAY) to accepted socket failed.\n");
        // Counted before the fork: the child may end, and be reaped, before the parent goes on.
        gWorkers.fetch_add(1, std::memory_order_relaxed);
        const pid_t pid = fork();
        if (pid < 0) {
            gWorkers.fetch_sub(1, std::memory_order_relaxed);
            j4sys_syslog(3, "Spawner 302: failed to fork.\n");
            close(conn);
            j4sys_syslog(3, "Spawner 303: socketConnected was closed by the parent for fork error.\n");
            continue;
        }
        if (pid == 0) {
            for (int fd : {gTermPipe[0], gTermPipe[1], gChildPipe[0], gChildPipe[1]})
                close(fd);
            _exit(playerhost::childProcessTask(conn, listener));
        }
        close(conn);
    }
    j4sys_syslog(3, "Spawner 401: Failed to accept the initial socket. Exit.\n");
    j4sys_closelog();
    return 1;
}
