#include "Worker.h"

#include <playerremote/Framing.h>

#include <j4sys.h>

#include <QApplication>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

using namespace LibPlayCore;

namespace playerhost {

namespace {

std::mutex gSendMutex;
constexpr size_t kReceiveBuffer = 32768;
constexpr int kIdleWaitsPerHeartbeat = 1000;

// The 20 ms wait; a test shortens it with the test-only variable PLAYERHOST_TEST_POLL_MS.
int pollMs() {
    if (const char* v = std::getenv("PLAYERHOST_TEST_POLL_MS")) {
        const int ms = std::atoi(v);
        if (ms > 0)
            return ms;
    }
    return 20;
}

// Executes one command text and sends its reply; a negative result ends the worker.
int processCommand(const std::wstring& text) {
    CmdBase* received = nullptr;
    std::unique_ptr<CmdBase> reply;
    int result = 0;
    try {
        deserializeCmd(text, &received);
    } catch (...) {
        received = nullptr;
    }
    std::unique_ptr<CmdBase> cmd(received);
    if (!cmd) {
        j4sys_syslog(3, "Worker 411: receiveAndProcessMessage : Failed to deserialize command\n");
        reply = std::make_unique<MsgAckBase>(1);
    } else {
        CmdBase* out = nullptr;
        // A command that throws (a player call on a clip it cannot take) is answered as refused; the
        // worker goes on with the next.
        try {
            result = cmd->execute(nullptr, &out);
            reply.reset(out);
        } catch (const std::exception& e) {
            delete out;
            j4sys_syslog(3, "Worker 412: receiveAndProcessMessage : the command threw: %s\n", e.what());
            reply = std::make_unique<MsgAckBase>(1);
            result = 0;
        } catch (...) {
            delete out;
            j4sys_syslog(3, "Worker 412: receiveAndProcessMessage : the command threw\n");
            reply = std::make_unique<MsgAckBase>(1);
            result = 0;
        }
    }
    if (!reply || sendMsgToClient(worker().socketConnected, reply.get()) != 0)
        result = -1;
    return result;
}

// Watches the client while the worker starts. Until the worker's first message, which carries its
// process id, no client can end it; a client that goes away before then (a connection opened and
// closed at once, a client that gave up waiting on a display that hangs) ends the worker at once,
// whatever the start is doing, so that it does not hold a worker's place for seconds or for good.
class StartWatch {
public:
    explicit StartWatch(int socket) {
        if (pipe2(m_stop, O_CLOEXEC) != 0) {
            m_stop[0] = m_stop[1] = -1;
            return;
        }
        try {
            m_thread = std::thread([this, socket] { watch(socket); });
        } catch (const std::system_error&) {
            // No thread to spare: the worker starts unwatched, as a client that stays will have it.
        }
    }
    ~StartWatch() { stop(); }
    // The worker is up: its client can end it from here on.
    void stop() {
        if (m_thread.joinable()) {
            const char c = 1;
            if (write(m_stop[1], &c, 1) < 0) {
            }
            m_thread.join();
        }
        for (int& fd : m_stop) {
            if (fd >= 0)
                close(fd);
            fd = -1;
        }
    }

private:
    void watch(int socket) {
        pollfd fds[2] = {{socket, POLLRDHUP, 0}, {m_stop[0], POLLIN, 0}};
        for (;;) {
            if (poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (fds[1].revents)
                return;
            if (fds[0].revents & (POLLRDHUP | POLLHUP | POLLERR)) {
                if (!clientGoneSilently(socket, fds[0].revents))
                    return;
                j4sys_syslog(4, "Worker 308: childProcessTask : the client went away before the worker was "
                                "ready. Exit.\n");
                _exit(0);
            }
        }
    }

    int m_stop[2] = {-1, -1};
    std::thread m_thread;
};

} // namespace

bool clientGoneSilently(int socket, short revents) {
    if (revents & POLLERR)
        return true;
    if (!(revents & (POLLRDHUP | POLLHUP)))
        return false;
    int unread = 0;
    return ioctl(socket, FIONREAD, &unread) != 0 || unread == 0;
}

WorkerState& worker() {
    static WorkerState state;
    return state;
}

int sendMsgToClient(int sock, CmdBase* msg) {
    if (!msg)
        return -1;
    std::wstring text;
    try {
        serializeCmd(msg, text);
    } catch (...) {
        j4sys_syslog(3, "Worker 410: sendMsgToClient : Failed to serialize message\n");
        return 0;
    }
    const std::vector<uint8_t> frame = encodeMessageFrame(text);
    std::lock_guard<std::mutex> lock(gSendMutex);
    const ssize_t sent = send(sock, frame.data(), frame.size(), MSG_NOSIGNAL);
    if (sent != static_cast<ssize_t>(frame.size())) {
        j4sys_syslog(
            3,
            "Worker 409: sendMsgToClient : Failed to send a complete packet to the client. dataSize = %ld, "
            "sentSize = %ld\n",
            static_cast<long>(frame.size()), static_cast<long>(sent));
        return -1;
    }
    return 0;
}

bool isWritablePath(const std::wstring& path) {
    const ssize_t len = j4sys_getenv_qv_data(nullptr, 0);
    if (len < 1)
        return false;
    std::string data(static_cast<size_t>(len) + 1, '\0');
    j4sys_getenv_qv_data(data.data(), data.size());
    data.resize(static_cast<size_t>(len));
    std::string narrow = CmdBase::wstringToStringType(path);
    return narrow.find('\0') == std::string::npos && j4sys_path_within(data.c_str(), narrow.c_str()) == 1;
}

int childProcessTask(int socketConnected, int listener) {
    WorkerState& w = worker();
    w.socketConnected = socketConnected;
    close(listener);
    j4sys_syslog(6, "Worker 200: A new worker process is spawned. PID = %ld\n", static_cast<long>(getpid()));
    signal(SIGCHLD, SIG_DFL);
    signal(SIGTERM, SIG_DFL);

    auto startWatch = std::make_unique<StartWatch>(socketConnected);
    std::unique_ptr<QApplication> app;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        j4sys_syslog(3, "Worker 417: childProcessTask : Cannot open X display. Exit.\n");
    } else {
        static int argc = 1;
        static char name[] = "PlayerHostServer";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "xcb");
        app = std::make_unique<QApplication>(argc, argv);
        std::setlocale(LC_NUMERIC, "C");
        InterfaceFactory::initialize();
        MsgWorkerPID first(0, getpid());
        const int firstSent = sendMsgToClient(socketConnected, &first);
        startWatch.reset();
        if (firstSent != 0) {
            j4sys_syslog(
                3, "Worker 417: childProcessTask : Cannot send the first message to the client. Exit.\n");
        } else {
            std::vector<uint8_t> buffer(kReceiveBuffer);
            // Commands are read up to their NUL however the stream splits or merges them.
            FrameAssembler commands;
            const int waitMs = pollMs();
            int idle = 0;
            for (bool running = true; running;) {
                pollfd p{socketConnected, POLLIN, 0};
                const int rc = poll(&p, 1, waitMs);
                if (rc < 0) {
                    j4sys_syslog(
                        3, "Worker 407: childProcessTask : select() failed with unknown reason. Exit.\n");
                    break;
                }
                if (rc == 0) {
                    if (++idle > kIdleWaitsPerHeartbeat - 1) {
                        MsgHeartBeat beat;
                        if (sendMsgToClient(socketConnected, &beat) != 0) {
                            j4sys_syslog(
                                3, "Worker 420: childProcessTask : Failed to send heartbeat to the client. "
                                   "Exit.\n");
                            break;
                        }
                        idle = 0;
                    }
                } else {
                    const ssize_t n = recv(socketConnected, buffer.data(), buffer.size(), 0);
                    if (n <= 0) {
                        j4sys_syslog(
                            3, "Worker 408: receiveAndProcessMessage : socketConnected read() error.\n");
                        break;
                    }
                    commands.append(buffer.data(), static_cast<size_t>(n));
                    std::wstring text;
                    while (running && commands.nextCommand(text) == FrameAssembler::Result::Frame) {
                        if (processCommand(text) < 0)
                            running = false;
                        QApplication::processEvents();
                    }
                }
                QApplication::processEvents();
            }
        }
    }
    // Objects a client left open go with the worker.
    if (w.pPlayer) {
        w.pPlayer->close();
        delete w.pPlayer;
        w.pPlayer = nullptr;
    }
    if (w.pDiscoverer) {
        w.pDiscoverer->close();
        delete w.pDiscoverer;
        w.pDiscoverer = nullptr;
    }
    if (w.pImporter) {
        w.pImporter->cancel();
        delete w.pImporter;
        w.pImporter = nullptr;
    }
    app.reset();
    if (display)
        XCloseDisplay(display);
    shutdown(socketConnected, SHUT_RDWR);
    close(socketConnected);
    j4sys_syslog(6, "Worker 200: A spawned worker process exited. PID = %ld\n", static_cast<long>(getpid()));
    j4sys_closelog();
    return 0;
}

} // namespace playerhost
