// sysdaemons: loopback stand-in for the surrogate parent (command service, power-button channel,
// SIGUSR2 shutdown) and the delayed power-off service. It never runs request text: every request
// is appended to a JSON-lines journal and answered from a script table.
#include <sysdaemons/MiniJson.h>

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
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

const char kUsage[] =
    "usage: sysdaemons [--command-port N] [--shutdown-port N | --no-shutdown-port]\n"
    "                  [--journal FILE] [--script FILE] [--ready-file FILE] [-- PROGRAM ARGS...]\n"
    "  Ports default to $SYSDAEMONS_COMMAND_PORT / $SYSDAEMONS_SHUTDOWN_PORT, else 12865 / 12866;\n"
    "  0 picks a free port. Both listen on 127.0.0.1 only. The ready file receives\n"
    "  \"<command port> <shutdown port>\\n\" once both listen. PROGRAM is started as this\n"
    "  process's child with J4SYS_SURROGATE_PORT / J4SYS_SHUTDOWN_PORT set to the ports.\n"
    "  SIGUSR1 sends \"Power Button Pressed\" on every open power-button channel.\n"
    "  SIGUSR2 (the immediate shutdown request) is journalled with the sender's pid.\n"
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

class Daemon {
public:
    Script script;
    std::vector<Conn> conns;
    int nextPid = 40000;
    pid_t child = -1;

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

    Daemon d;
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
                    while ((p = waitpid(-1, &status, WNOHANG)) > 0)
                        journal(field("event", "child-exit") + "," + field("pid", p) + "," +
                                field("status", status));
                } else {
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
