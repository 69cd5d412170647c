// A scripted stand-in for the worker server: accepts one connection per script on the listening socket
// it inherits, runs each script in a forked child (as the server runs a worker per connection), and
// journals every command it reads. Steps of a script, separated by blanks:
//   pid                 MsgWorkerPID with code 0 and the child's process id
//   cmd                 read one command and journal "<connection> <class> [<file name>]"
//   cmdopen             as cmd; an open's line adds " video_format=<code> mask=<mask>"
//   notify:T:E:O:N      a player notification of message type T, error code E, old state O, new state N
//   ack:N               MsgAckBase(N)
//   ackslow:N           MsgAckBase(N), one byte per write
//   notifyack:N         a state-change notification and MsgAckBase(N) in one write
//   qos                 a quality-of-service notification
//   status:P:D          MsgPlayerStatus(0, P, D)
//   bigmeta:N           MsgDiscovererMetadata(0) whose container type has N characters
//   garbage             a frame whose header is no header
//   now                 journal "<connection> now <T>", T the monotonic clock in microseconds
//   hbs:COUNT:MS        COUNT heartbeats MS milliseconds apart, journalling "<connection> heartbeat <B> <A>"
//                       for each (the monotonic clock in microseconds just before and just after it went
//                       out), then "<connection> heartbeats-done"
//   qoss:COUNT:MS       the same with quality-of-service notifications: "<connection> qos <B> <A>", then
//                       "<connection> qos-done"
//   catchterm           journal "<connection> sigterm" on SIGTERM and carry on
//   silent              read and drop everything until the client closes, then journal "<connection> eof"
//   exit                end the worker at once
//   pidchild            fork a child that waits, and report its id as the worker's
//   standin             end that child, reap it and give its id to a new child that journals
//                       "standin-signalled" on SIGTERM; journal "standin <old> <new>"
#include <playerremote/Framing.h>
#include <playerremote/WorkerProtocol.h>

#include <cxxabi.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

using namespace LibPlayCore;

PROTOCOL_EMPTY_EXECUTE(CmdDiscovererOpen)
PROTOCOL_EMPTY_EXECUTE(CmdDiscovererClose)
PROTOCOL_EMPTY_EXECUTE(CmdDiscovererGetMetadata)
PROTOCOL_EMPTY_EXECUTE(CmdDiscovererGetSupportedExtensions)
PROTOCOL_EMPTY_EXECUTE(CmdDiscovererMakeImageFile)
PROTOCOL_EMPTY_EXECUTE(CmdPlayerOpen)
PROTOCOL_EMPTY_EXECUTE(CmdPlayerClose)
PROTOCOL_EMPTY_EXECUTE(CmdPlayerPlay)
PROTOCOL_EMPTY_EXECUTE(CmdPlayerPause)
PROTOCOL_EMPTY_EXECUTE(CmdPlayerSeek)
PROTOCOL_EMPTY_EXECUTE(CmdPlayerGetStatus)
PROTOCOL_EMPTY_EXECUTE(CmdImporterImport)
PROTOCOL_EMPTY_EXECUTE(CmdImporterCancel)
PROTOCOL_EMPTY_EXECUTE(CmdImporterGetStatus)
PROTOCOL_EMPTY_EXECUTE(MsgAckBase)
PROTOCOL_EMPTY_EXECUTE(MsgWorkerPID)
PROTOCOL_EMPTY_EXECUTE(MsgDiscovererMetadata)
PROTOCOL_EMPTY_EXECUTE(MsgDiscovererSupportedExtensions)
PROTOCOL_EMPTY_EXECUTE(MsgBaseStatus)
PROTOCOL_EMPTY_EXECUTE(MsgPlayerStatus)
PROTOCOL_EMPTY_EXECUTE(MsgImporterStatus)
PROTOCOL_EMPTY_EXECUTE(MsgHeartBeat)
PROTOCOL_EMPTY_EXECUTE(MsgBaseNotify)
PROTOCOL_EMPTY_EXECUTE(MsgPlayerNotify)
PROTOCOL_EMPTY_EXECUTE(MsgImporterNotify)

namespace {

int gJournal = -1;
int gConnection = 0;
char gTermLine[64];
size_t gTermLineLen = 0;

void journal(const std::string& line) {
    const std::string l = line + "\n";
    if (write(gJournal, l.data(), l.size()) < 0)
        std::perror("journal");
}

long long monotonicUs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000LL + t.tv_nsec / 1000;
}

void onTerm(int) {
    if (write(gJournal, gTermLine, gTermLineLen) < 0)
        _exit(3);
}

void sendAll(int fd, const std::vector<uint8_t>& bytes) {
    if (send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size()))
        _exit(2);
}

std::vector<uint8_t> frameOf(const CmdBase& msg) {
    std::wstring text;
    serializeCmd(&msg, text);
    return encodeMessageFrame(text);
}

std::string className(const CmdBase& c) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
    std::string s = name ? name : typeid(c).name();
    std::free(name);
    const auto colon = s.rfind("::");
    return colon == std::string::npos ? s : s.substr(colon + 2);
}

std::string narrow(const std::wstring& w) {
    return CmdBase::wstringToStringType(w);
}

struct Reader {
    int fd;
    FrameAssembler frames;
    // Text of the next command; false at the end of the connection.
    bool next(std::wstring& text) {
        for (;;) {
            if (frames.nextCommand(text) == FrameAssembler::Result::Frame)
                return true;
            // Short waits: a sanitizer's runtime delivers a caught signal only when a call returns.
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 50) == 0)
                continue;
            char buf[4096];
            const ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0)
                return false;
            frames.append(buf, static_cast<size_t>(n));
        }
    }
};

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::stringstream in(s);
    std::string p;
    while (std::getline(in, p, sep))
        if (!p.empty())
            parts.push_back(p);
    return parts;
}

void runScript(int fd, const std::string& script) {
    Reader reader{fd, {}};
    const std::string me = std::to_string(gConnection);
    pid_t child = -1, standin = -1;
    int childPipe[2] = {-1, -1};
    for (const std::string& step : split(script, ' ')) {
        const std::vector<std::string> a = split(step, ':');
        const std::string& op = a[0];
        auto num = [&](size_t i) { return std::atoll(a.at(i).c_str()); };
        if (op == "pid") {
            sendAll(fd, frameOf(MsgWorkerPID(0, getpid())));
        } else if (op == "cmd" || op == "cmdopen") {
            std::wstring text;
            if (!reader.next(text)) {
                journal(me + " eof");
                break;
            }
            CmdBase* raw = nullptr;
            try {
                deserializeCmd(text, &raw);
            } catch (...) {
                journal(me + " unreadable");
                continue;
            }
            std::unique_ptr<CmdBase> cmd(raw);
            std::string line = me + " " + className(*cmd);
            if (auto* c = dynamic_cast<CmdPlayerOpen*>(cmd.get())) {
                line += " " + narrow(c->getFileName());
                if (op == "cmdopen")
                    line += " video_format=" + std::to_string(c->getVideoFormat()) +
                            " mask=" + std::to_string(c->getMask());
            }
            if (auto* c = dynamic_cast<CmdDiscovererMakeImageFile*>(cmd.get()))
                line += " " + narrow(c->getFileName());
            journal(line);
        } else if (op == "ack") {
            sendAll(fd, frameOf(MsgAckBase(static_cast<int32_t>(num(1)))));
        } else if (op == "ackslow") {
            for (uint8_t b : frameOf(MsgAckBase(static_cast<int32_t>(num(1))))) {
                if (send(fd, &b, 1, MSG_NOSIGNAL) != 1)
                    _exit(2);
                usleep(200);
            }
        } else if (op == "notifyack") {
            MediaPlayerNotify n;
            n.type = MessageStateChanged;
            n.old_state = StatePaused;
            n.new_state = StatePlaying;
            std::vector<uint8_t> both = frameOf(MsgPlayerNotify(n));
            const std::vector<uint8_t> ack = frameOf(MsgAckBase(static_cast<int32_t>(num(1))));
            both.insert(both.end(), ack.begin(), ack.end());
            sendAll(fd, both);
        } else if (op == "notify") {
            MediaPlayerNotify n;
            n.type = static_cast<MessageType>(num(1));
            n.error_code = static_cast<int>(num(2));
            n.old_state = static_cast<State>(num(3));
            n.new_state = static_cast<State>(num(4));
            sendAll(fd, frameOf(MsgPlayerNotify(n)));
        } else if (op == "qos") {
            MediaPlayerNotify n;
            n.type = MessageQos;
            n.dropped = 3;
            sendAll(fd, frameOf(MsgPlayerNotify(n)));
        } else if (op == "status") {
            MediaPlayerStatus s;
            s.position = num(1);
            s.duration = num(2);
            sendAll(fd, frameOf(MsgPlayerStatus(0, s)));
        } else if (op == "bigmeta") {
            MediaMetaInfo m;
            for (long long i = 0; i < num(1); ++i)
                m.system.type.push_back(static_cast<wchar_t>(L'a' + i % 26));
            m.num_of_audio_stream = 2;
            m.audio[7].sample_rate = 48000;
            sendAll(fd, frameOf(MsgDiscovererMetadata(0, m)));
        } else if (op == "garbage") {
            std::wstring text;
            serializeCmd(std::make_unique<MsgAckBase>(0).get(), text);
            std::vector<uint8_t> frame = encodeMessageFrame(text);
            frame[0] = 'z'; // the first hexadecimal digit
            sendAll(fd, frame);
        } else if (op == "now") {
            journal(me + " now " + std::to_string(monotonicUs()));
        } else if (op == "hbs" || op == "qoss") {
            // The times on both sides of each send bound when it went out, however long this process
            // was held up around it.
            MediaPlayerNotify n;
            n.type = MessageQos;
            const std::vector<uint8_t> frame =
                op == "hbs" ? frameOf(MsgHeartBeat()) : frameOf(MsgPlayerNotify(n));
            const std::string kind = op == "hbs" ? " heartbeat " : " qos ";
            for (long long i = 0; i < num(1); ++i) {
                const long long before = monotonicUs();
                sendAll(fd, frame);
                journal(me + kind + std::to_string(before) + " " + std::to_string(monotonicUs()));
                usleep(static_cast<useconds_t>(num(2) * 1000));
            }
            journal(me + (op == "hbs" ? " heartbeats-done" : " qos-done"));
        } else if (op == "catchterm") {
            gTermLineLen =
                static_cast<size_t>(std::snprintf(gTermLine, sizeof gTermLine, "%s sigterm\n", me.c_str()));
            struct sigaction sa {};
            sa.sa_handler = onTerm;
            sa.sa_flags = SA_RESTART; // the worker goes on reading
            sigaction(SIGTERM, &sa, nullptr);
        } else if (op == "silent") {
            std::wstring text;
            while (reader.next(text)) {
            }
            journal(me + " eof");
        } else if (op == "exit") {
            break;
        } else if (op == "pidchild") {
            if (pipe(childPipe) != 0)
                _exit(2);
            child = fork();
            if (child == 0) {
                close(childPipe[1]);
                char c;
                while (read(childPipe[0], &c, 1) > 0) {
                }
                _exit(0);
            }
            close(childPipe[0]);
            sendAll(fd, frameOf(MsgWorkerPID(0, child)));
        } else if (op == "standin") {
            close(childPipe[1]);
            waitpid(child, nullptr, 0);
            // Hand the freed id to the next child of this namespace.
            const int last = open("/proc/sys/kernel/ns_last_pid", O_WRONLY);
            const std::string value = std::to_string(child - 1);
            if (last < 0 || write(last, value.data(), value.size()) < 0)
                journal("standin-failed");
            if (last >= 0)
                close(last);
            standin = fork();
            if (standin == 0) {
                gTermLineLen =
                    static_cast<size_t>(std::snprintf(gTermLine, sizeof gTermLine, "standin-signalled\n"));
                struct sigaction sa {};
                sa.sa_handler = onTerm;
                sigaction(SIGTERM, &sa, nullptr);
                for (;;)
                    pause();
            }
            journal("standin " + std::to_string(child) + " " + std::to_string(standin));
        }
    }
    if (standin > 0) {
        kill(standin, SIGKILL);
        waitpid(standin, nullptr, 0);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 64;
    const int listener = std::atoi(argv[1]);
    gJournal = open(argv[2], O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (gJournal < 0)
        return 65;
    std::vector<pid_t> children;
    for (int i = 3; i < argc; ++i) {
        const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return 66;
        ++gConnection;
        const pid_t pid = fork();
        if (pid == 0) {
            close(listener);
            runScript(fd, argv[i]);
            close(fd);
            _exit(0);
        }
        close(fd);
        children.push_back(pid);
    }
    for (pid_t pid : children)
        waitpid(pid, nullptr, 0);
    return 0;
}
