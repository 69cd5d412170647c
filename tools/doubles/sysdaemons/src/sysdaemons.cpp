// sysdaemons: loopback stand-in for the surrogate parent (command service, power-button channel,
// SIGUSR2 shutdown) and the delayed power-off service. It never runs request text: every request
// is appended to a JSON-lines journal and answered from a script table. The one exception is a stick
// given with --stick: the exFAT daemon's mount of that device and the unmount of its mount, both under
// the run's media folder, run for real (as argument vectors, with the built daemon).
#include <sysdaemons/MiniJson.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The bytes of a request (or of the shutdown port's lines) held at once before its end comes.
constexpr size_t kMaxPending = 64 * 1024;

const char kUsage[] =
    "usage: sysdaemons [--command-port N] [--shutdown-port N | --no-shutdown-port]\n"
    "                  [--journal FILE] [--script FILE] [--ready-file FILE]\n"
    "                  [--stick DEVICE... --exfatmount PROGRAM] [-- PROGRAM ARGS...]\n"
    "  Ports default to $SYSDAEMONS_COMMAND_PORT / $SYSDAEMONS_SHUTDOWN_PORT, else 12865 / 12866;\n"
    "  0 picks a free port. Both listen on 127.0.0.1 only. The ready file receives\n"
    "  \"<command port> <shutdown port>\\n\" once both listen. PROGRAM is started as this\n"
    "  process's child with J4SYS_SURROGATE_PORT / J4SYS_SHUTDOWN_PORT set to the ports.\n"
    "  SIGUSR1 sends \"Power Button Pressed\" on every open power-button channel.\n"
    "  SIGUSR2 (the immediate shutdown request) is journalled with the sender's pid.\n"
    "  --stick: requests to mount that device (its node or a link to it) with /usr/bin/exfatmount on\n"
    "  $QV_ROOT/media or a folder below it run PROGRAM with the request's arguments, and \"/bin/fusermount\n"
    "  -u\" of such a mount runs fusermount; both are journalled with event \"ran\".\n"
    "Script (JSON): {\"commands\": {\"<command>\" or \"<prefix>*\": ENTRY, ...}, \"default\": ENTRY}\n"
    "  ENTRY: {\"status\": N or null, \"output\": [lines] or \"raw text\", \"reply\": \"raw first reply\",\n"
    "          \"pid\": N, \"hold\": true/false}\n";

struct Entry {
    bool hasStatus = true;
    int status = 0;
    std::string output; // exactly the bytes sent after "start"
    bool hasReply = false;
    std::string reply; // sent in place of the status or pid line, then the connection is closed
    int pid = 0;
    bool hold = false; // a stream stays open after its output until "kill" or the client closes
};

Entry entryFrom(const minijson::Value& v, Entry e) {
    if (v.has("status")) {
        e.hasStatus = !v["status"].isNull();
        e.status = static_cast<int>(v["status"].integer());
    }
    if (v["output"].isArray()) {
        e.output.clear();
        for (const auto& line : v["output"].array)
            e.output += line.str() + "\n";
    } else if (v["output"].isString()) {
        e.output = v["output"].string;
    }
    if (v["reply"].isString()) {
        e.hasReply = true;
        e.reply = v["reply"].string;
    }
    if (v.has("pid"))
        e.pid = static_cast<int>(v["pid"].integer());
    if (v.has("hold"))
        e.hold = v["hold"].boolean;
    return e;
}

struct Script {
    std::map<std::string, minijson::Value> commands;
    minijson::Value dflt;

    Entry lookup(const std::string& command) const {
        Entry base;
        if (command == "|") {
            // the power-button channel stays open while the surrogate parent runs
            base.hold = true;
            base.hasStatus = false;
        }
        base = entryFrom(dflt, base);
        auto it = commands.find(command);
        if (it != commands.end())
            return entryFrom(it->second, base);
        const minijson::Value* best = nullptr;
        size_t bestLen = 0;
        for (const auto& [key, v] : commands) {
            if (key.empty() || key.back() != '*')
                continue;
            std::string prefix = key.substr(0, key.size() - 1);
            if (command.compare(0, prefix.size(), prefix) == 0 && prefix.size() >= bestLen) {
                best = &v;
                bestLen = prefix.size();
            }
        }
        return best ? entryFrom(*best, base) : base;
    }
};

enum class Kind { Command, Shutdown };
enum class Phase { Request, AwaitStart, Held, Shutdown };

struct Conn {
    int fd;
    Kind kind;
    Phase phase;
    std::string in;
    std::string command;
    Entry entry;
};

int journalFd = STDOUT_FILENO;
long seq = 0;

void journal(const std::string& fields) {
    std::string line = "{\"seq\":" + std::to_string(++seq) + "," + fields + "}\n";
    // one write per line, so a reader never sees two entries interleaved
    if (write(journalFd, line.data(), line.size()) < 0)
        perror("sysdaemons: journal");
}

std::string field(const char* name, const std::string& value) {
    return std::string("\"") + name + "\":" + minijson::quote(value);
}
std::string field(const char* name, long long value) {
    return std::string("\"") + name + "\":" + std::to_string(value);
}

bool sendAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t w = send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(w);
    }
    return true;
}

int listenOn(int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 64) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

int boundPort(int fd) {
    sockaddr_in a{};
    socklen_t l = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &l);
    return ntohs(a.sin_port);
}

std::string readFile(const std::string& path) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        throw std::runtime_error("cannot open " + path + ": " + strerror(errno));
    std::string s;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        s.append(buf, n);
    fclose(f);
    return s;
}

int portArg(const char* env, int dflt) {
    const char* v = getenv(env);
    return v && *v ? atoi(v) : dflt;
}

// The words of a request line as libj4sys joins an argument vector: each one in single quotes, a
// quote inside as '\''; words separated by one space. Any other form is not taken apart.
bool splitQuoted(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] != '\'')
            return false;
        std::string w;
        for (;;) {
            size_t close = line.find('\'', i + 1);
            if (close == std::string::npos)
                return false;
            w.append(line, i + 1, close - i - 1);
            i = close + 1;
            if (line.compare(i, 3, "\\''") == 0) {
                w += '\'';
                i += 2; // at the quote that reopens
                continue;
            }
            break;
        }
        words.push_back(w);
        if (i == line.size())
            break;
        if (line[i] != ' ')
            return false;
        ++i;
    }
    return !words.empty();
}

std::string realPath(const std::string& p) {
    char* r = realpath(p.c_str(), nullptr);
    if (!r)
        return "";
    std::string out = r;
    free(r);
    return out;
}

// The run's media folder (where the back-end mounts a stick) or a folder below it, named without "..".
bool belowMedia(const std::string& dir) {
    const char* root = getenv("QV_ROOT");
    if (!root || !*root || dir.find("/../") != std::string::npos || dir.find('\n') != std::string::npos)
        return false;
    std::string media = realPath(std::string(root) + "/media");
    std::string real = realPath(dir);
    return !media.empty() && !real.empty() &&
           (real == media || real.compare(0, media.size() + 1, media + "/") == 0);
}

// Whether dir is the mount point of an exFAT daemon's mount (the mount list of this namespace).
bool exfatMountAt(const std::string& dir) {
    FILE* f = fopen("/proc/self/mounts", "re");
    if (!f)
        return false;
    char source[4096], point[4096], type[256];
    bool found = false;
    std::string real = realPath(dir);
    while (fscanf(f, "%4095s %4095s %255s %*[^\n]", source, point, type) == 3)
        if (std::string(type) == "fuse.exfatmount" && (point == dir || point == real))
            found = true;
    fclose(f);
    return found;
}

// The stick of the emulated run: which requests about it run for real.
struct Stick {
    std::vector<std::string> devices; // real paths of the device nodes
    std::string exfatmount;           // the built daemon

    bool enabled() const { return !devices.empty() && !exfatmount.empty(); }
    bool isDevice(const std::string& path) const {
        std::string real = realPath(path);
        for (const auto& d : devices)
            if (!real.empty() && real == d)
                return true;
        return false;
    }
    // "/usr/bin/exfatmount exfat DEVICE DIR ..." of the stick, in the background.
    bool isMount(const std::vector<std::string>& w, const char* mode) const {
        return enabled() && strcmp(mode, "background") == 0 && w.size() >= 4 &&
               w[0] == "/usr/bin/exfatmount" && w[1] == "exfat" && isDevice(w[2]) && belowMedia(w[3]);
    }
    // "/bin/fusermount -u DIR" of an exFAT daemon's mount below the media folder, waited for.
    bool isUnmount(const std::vector<std::string>& w, const char* mode) const {
        return enabled() && strcmp(mode, "wait") == 0 && w.size() == 3 && w[0] == "/bin/fusermount" &&
               w[1] == "-u" && belowMedia(w[2]) && exfatMountAt(w[2]);
    }
};

// Starts program with args[1..] (args[0] names it for the process), output to this process's
// standard error; -1 when it could not be started.
pid_t spawn(const std::string& program, std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return -1;
    pid_t pid = fork();
    if (pid == 0) {
        ::close(report[0]);
        dup2(STDERR_FILENO, STDOUT_FILENO);
        int in = open("/dev/null", O_RDONLY);
        if (in >= 0)
            dup2(in, STDIN_FILENO);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execv(program.c_str(), argv.data());
        const int e = errno;
        (void)!write(report[1], &e, sizeof e);
        _exit(127);
    }
    ::close(report[1]);
    int e = 0;
    if (pid > 0 && read(report[0], &e, sizeof e) == static_cast<ssize_t>(sizeof e)) {
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    ::close(report[0]);
    return pid;
}

class Daemon {
public:
    Script script;
    std::vector<Conn> conns;
    int nextPid = 40000;
    pid_t child = -1;
    Stick stick;
    std::vector<pid_t> daemons; // exFAT daemons started for the stick, ended with the double

    // Runs a request about the stick for real; false when the request is not one.
    bool runForReal(Conn& c, const char* mode) {
        std::vector<std::string> w;
        if (!stick.enabled() || !splitQuoted(c.command, w))
            return false;
        if (stick.isMount(w, mode)) {
            std::vector<std::string> args = w;
            args[0] = stick.exfatmount;
            pid_t pid = spawn(stick.exfatmount, args);
            journal(field("port", "command") + "," + field("event", "ran") + "," +
                    field("command", c.command) + "," + field("pid", pid));
            if (pid > 0)
                daemons.push_back(pid);
            sendAll(c.fd, std::to_string(pid > 0 ? pid : nextPid++) + "\n");
            close(c, nullptr);
            return true;
        }
        if (stick.isUnmount(w, mode)) {
            pid_t pid = spawn(w[0], w);
            int status = 127 << 8;
            if (pid > 0)
                while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
                }
            journal(field("port", "command") + "," + field("event", "ran") + "," +
                    field("command", c.command) + "," + field("status", status));
            sendAll(c.fd, std::to_string(status) + "\n");
            close(c, nullptr);
            return true;
        }
        return false;
    }

    // The exFAT daemons still running end with the double (their mounts go with them).
    void endDaemons() {
        for (pid_t p : daemons)
            kill(p, SIGTERM);
        for (pid_t p : daemons)
            waitpid(p, nullptr, 0);
        daemons.clear();
    }

    void close(Conn& c, const char* event) {
        if (event && c.kind == Kind::Command)
            journal(field("port", "command") + "," + field("event", event) + "," +
                    field("command", c.command));
        ::close(c.fd);
        c.fd = -1;
    }

    void onCommandData(Conn& c) {
        if (c.phase == Phase::Request) {
            size_t first = c.in.find('\n');
            size_t second = first == std::string::npos ? first : c.in.find('\n', first + 1);
            if (second == std::string::npos)
                return;
            std::string cwd = c.in.substr(0, first);
            std::string line = c.in.substr(first + 1, second - first - 1);
            c.in.erase(0, second + 1);
            const char* mode = "wait";
            if (line.size() >= 2 && line.compare(line.size() - 2, 2, " &") == 0) {
                mode = "background";
                line.resize(line.size() - 2);
            } else if (line.size() >= 2 && line.compare(line.size() - 2, 2, " |") == 0) {
                mode = "stream";
                line.resize(line.size() - 2);
            }
            c.command = line;
            c.entry = script.lookup(line);
            journal(field("port", "command") + "," + field("mode", mode) + "," + field("cwd", cwd) + "," +
                    field("command", line));
            if (runForReal(c, mode))
                return;
            int pid = c.entry.pid ? c.entry.pid : nextPid++;
            if (c.entry.hasReply) {
                sendAll(c.fd, c.entry.reply);
                close(c, nullptr);
                return;
            }
            if (strcmp(mode, "wait") == 0) {
                sendAll(c.fd, std::to_string(c.entry.status) + "\n");
                close(c, nullptr);
            } else if (strcmp(mode, "background") == 0) {
                sendAll(c.fd, std::to_string(pid) + "\n");
                close(c, nullptr);
            } else {
                sendAll(c.fd, std::to_string(pid) + "\n");
                c.phase = Phase::AwaitStart;
            }
        }
        for (;;) {
            if (c.fd < 0)
                return;
            size_t nl = c.in.find('\n');
            if (nl == std::string::npos)
                return;
            std::string word = c.in.substr(0, nl);
            c.in.erase(0, nl + 1);
            if (word == "kill") {
                close(c, "kill");
                return;
            }
            if (word == "start" && c.phase == Phase::AwaitStart) {
                journal(field("port", "command") + "," + field("event", "start") + "," +
                        field("command", c.command));
                sendAll(c.fd, c.entry.output);
                if (c.entry.hold) {
                    c.phase = Phase::Held;
                } else {
                    if (c.entry.hasStatus)
                        sendAll(c.fd, std::to_string(c.entry.status) + "\n");
                    close(c, nullptr);
                    return;
                }
                continue;
            }
            journal(field("port", "command") + "," + field("event", "unexpected") + "," +
                    field("data", word));
        }
    }

    void onShutdownData(Conn& c) {
        size_t nl;
        while ((nl = c.in.find('\n')) != std::string::npos) {
            journal(field("port", "shutdown") + "," + field("request", c.in.substr(0, nl)));
            c.in.erase(0, nl + 1);
        }
    }

    void onEof(Conn& c) {
        if (c.kind == Kind::Shutdown) {
            if (!c.in.empty())
                journal(field("port", "shutdown") + "," + field("request", c.in) + ",\"incomplete\":true");
            close(c, nullptr);
        } else if (c.phase == Phase::Request) {
            journal(field("port", "command") + "," + field("event", "incomplete") + "," +
                    field("data", c.in));
            close(c, nullptr);
        } else {
            close(c, "closed");
        }
    }

    void press() {
        int n = 0;
        for (auto& c : conns)
            if (c.fd >= 0 && c.phase == Phase::Held && c.command == "|" &&
                sendAll(c.fd, "Power Button Pressed\n"))
                ++n;
        journal(field("event", "press") + "," + field("channels", n));
    }

    void startChild(char** argv, int commandPort, int shutdownPort) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (strncmp(*e, "J4SYS_SURROGATE_PORT=", 21) != 0 && strncmp(*e, "J4SYS_SHUTDOWN_PORT=", 20) != 0)
                env.emplace_back(*e);
        env.push_back("J4SYS_SURROGATE_PORT=" + std::to_string(commandPort));
        // a closed port when the double does not serve the delayed power-off
        env.push_back("J4SYS_SHUTDOWN_PORT=" + std::to_string(shutdownPort > 0 ? shutdownPort : 1));
        std::vector<char*> envp;
        for (auto& s : env)
            envp.push_back(s.data());
        envp.push_back(nullptr);
        // The child ends with the double: a test that loses the double (killed, or its output pipe
        // closed) must not leave a back-end running on the machine.
        int report[2];
        if (pipe2(report, O_CLOEXEC) != 0) {
            journal(field("event", "child-failed") + "," + field("error", strerror(errno)));
            child = -1;
            return;
        }
        const pid_t parent = getpid();
        child = fork();
        if (child == 0) {
            ::close(report[0]);
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent)
                _exit(127);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            execvpe(argv[0], argv, envp.data());
            const int e = errno;
            (void)!write(report[1], &e, sizeof e);
            _exit(127);
        }
        ::close(report[1]);
        int r = 0;
        if (child < 0) {
            r = errno;
        } else if (read(report[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r)) {
            waitpid(child, nullptr, 0);
        } else {
            r = 0;
        }
        ::close(report[0]);
        if (r != 0) {
            journal(field("event", "child-failed") + "," + field("error", strerror(r)));
            child = -1;
        } else {
            journal(field("event", "child-started") + "," + field("pid", child));
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    int commandPort = portArg("SYSDAEMONS_COMMAND_PORT", 12865);
    int shutdownPort = portArg("SYSDAEMONS_SHUTDOWN_PORT", 12866);
    std::string journalPath, scriptPath, readyPath;
    char** childArgv = nullptr;
    Daemon d;

    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                fprintf(stderr, "sysdaemons: %s needs a value\n%s", a.c_str(), kUsage);
                exit(2);
            }
            return argv[++i];
        };
        if (a == "--command-port")
            commandPort = atoi(value().c_str());
        else if (a == "--shutdown-port")
            shutdownPort = atoi(value().c_str());
        else if (a == "--no-shutdown-port")
            shutdownPort = -1;
        else if (a == "--journal")
            journalPath = value();
        else if (a == "--script")
            scriptPath = value();
        else if (a == "--ready-file")
            readyPath = value();
        else if (a == "--stick") {
            std::string real = realPath(value());
            if (real.empty()) {
                fprintf(stderr, "sysdaemons: --stick %s: %s\n", argv[i], strerror(errno));
                return 2;
            }
            d.stick.devices.push_back(real);
        } else if (a == "--exfatmount")
            d.stick.exfatmount = value();
        else if (a == "--") {
            if (i + 1 < argc)
                childArgv = argv + i + 1;
            break;
        } else if (a == "--help" || a == "-h") {
            fputs(kUsage, stdout);
            return 0;
        } else {
            fprintf(stderr, "sysdaemons: unknown option %s\n%s", a.c_str(), kUsage);
            return 2;
        }
    }

    if (!d.stick.devices.empty() && d.stick.exfatmount.empty()) {
        fprintf(stderr, "sysdaemons: --stick needs --exfatmount\n%s", kUsage);
        return 2;
    }
    try {
        if (!scriptPath.empty()) {
            minijson::Value s = minijson::parse(readFile(scriptPath));
            if (s["commands"].isObject())
                d.script.commands = s["commands"].object;
            d.script.dflt = s["default"];
        }
    } catch (const std::exception& e) {
        fprintf(stderr, "sysdaemons: script: %s\n", e.what());
        return 2;
    }
    if (!journalPath.empty()) {
        journalFd = open(journalPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (journalFd < 0) {
            perror(journalPath.c_str());
            return 2;
        }
    }

    sigset_t sigs;
    sigemptyset(&sigs);
    for (int s : {SIGUSR1, SIGUSR2, SIGCHLD, SIGTERM, SIGINT, SIGHUP})
        sigaddset(&sigs, s);
    sigprocmask(SIG_BLOCK, &sigs, nullptr);
    int sfd = signalfd(-1, &sigs, SFD_CLOEXEC);

    int cmdFd = listenOn(commandPort);
    if (cmdFd < 0) {
        fprintf(stderr, "sysdaemons: listen on 127.0.0.1:%d: %s\n", commandPort, strerror(errno));
        return 1;
    }
    int shutFd = -1;
    if (shutdownPort >= 0) {
        shutFd = listenOn(shutdownPort);
        if (shutFd < 0) {
            fprintf(stderr, "sysdaemons: listen on 127.0.0.1:%d: %s\n", shutdownPort, strerror(errno));
            return 1;
        }
        shutdownPort = boundPort(shutFd);
    }
    commandPort = boundPort(cmdFd);
    journal(field("event", "ready") + "," + field("command_port", commandPort) + "," +
            field("shutdown_port", shutdownPort));
    if (!readyPath.empty()) {
        std::string tmp = readyPath + ".tmp";
        FILE* f = fopen(tmp.c_str(), "w");
        if (!f || fprintf(f, "%d %d\n", commandPort, shutdownPort) < 0 || fclose(f) != 0 ||
            rename(tmp.c_str(), readyPath.c_str()) != 0) {
            perror(readyPath.c_str());
            return 1;
        }
    }
    if (childArgv)
        d.startChild(childArgv, commandPort, shutdownPort);

    for (;;) {
        std::vector<pollfd> pfds = {{sfd, POLLIN, 0}, {cmdFd, POLLIN, 0}, {shutFd, POLLIN, 0}};
        for (auto& c : d.conns)
            pfds.push_back({c.fd, POLLIN, 0});
        if (poll(pfds.data(), pfds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            perror("poll");
            return 1;
        }
        if (pfds[0].revents & POLLIN) {
            signalfd_siginfo si;
            if (read(sfd, &si, sizeof si) == sizeof si) {
                if (si.ssi_signo == SIGUSR1) {
                    d.press();
                } else if (si.ssi_signo == SIGUSR2) {
                    journal(field("event", "signal") + "," + field("signal", "SIGUSR2") + "," +
                            field("from", si.ssi_pid));
                } else if (si.ssi_signo == SIGCHLD) {
                    int status;
                    pid_t p;
                    while ((p = waitpid(-1, &status, WNOHANG)) > 0) {
                        auto it = std::find(d.daemons.begin(), d.daemons.end(), p);
                        if (it != d.daemons.end()) {
                            d.daemons.erase(it);
                            journal(field("event", "daemon-exit") + "," + field("pid", p) + "," +
                                    field("status", status));
                            continue;
                        }
                        journal(field("event", "child-exit") + "," + field("pid", p) + "," +
                                field("status", status));
                    }
                } else {
                    d.endDaemons();
                    journal(field("event", "exit"));
                    return 0;
                }
            }
        }
        for (int k = 1; k <= 2; ++k) {
            if (!(pfds[k].revents & POLLIN))
                continue;
            int fd = accept4(pfds[k].fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0)
                d.conns.push_back({fd, k == 1 ? Kind::Command : Kind::Shutdown,
                                   k == 1 ? Phase::Request : Phase::Shutdown, "", "", Entry()});
        }
        for (size_t k = 3; k < pfds.size(); ++k) {
            if (!pfds[k].revents)
                continue;
            Conn* c = nullptr;
            for (auto& x : d.conns)
                if (x.fd == pfds[k].fd)
                    c = &x;
            if (!c)
                continue;
            char buf[4096];
            ssize_t n = recv(c->fd, buf, sizeof buf, 0);
            if (n <= 0) {
                d.onEof(*c);
                continue;
            }
            c->in.append(buf, static_cast<size_t>(n));
            if (c->in.size() > kMaxPending) {
                // No request of the system comes near this; a peer that never ends its line is let go.
                journal(field("port", c->kind == Kind::Command ? "command" : "shutdown") + "," +
                        field("event", "too-long") + "," +
                        field("bytes", static_cast<long long>(c->in.size())));
                ::close(c->fd);
                c->fd = -1;
                continue;
            }
            if (c->kind == Kind::Command)
                d.onCommandData(*c);
            else
                d.onShutdownData(*c);
        }
        std::vector<Conn> open;
        for (auto& c : d.conns)
            if (c.fd >= 0)
                open.push_back(std::move(c));
        d.conns.swap(open);
    }
}
