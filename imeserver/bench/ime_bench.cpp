// Time per key of the input-method server: each key is sent to identity 1004 as the keyboard sends
// it and the reply is awaited before the next. The peer is what the key cannot avoid: the round trip
// of the same two frames through an echo peer, plus the same input-method calls (anthy, libhangul or
// the Chinese engine) made in this process. The echo peer moves its frames as the framework does:
// the key on one connection and the reply on another, every read acknowledged and every sender taking
// the acknowledgements that wait before its frame, so that what is left between the two is the
// server's own work. The machine may be busy: the three are timed in short slices of whole key
// cycles (the same keys on every side), in turns, the order turning from turn to turn, so that load
// falls on the three alike; a round of nine turns gives one ratio (server / (echo + in process)) and
// the figure is the median of the rounds' ratios with their quartiles (goal at most 1.10). Every round's
// times and the processor time a key costs each side go to the log: on a crowded machine a process
// woken for every key also waits for a processor. The server, the echo peer and this process are held
// on one processor, the least busy as the run starts, so that the server's slices and the peers' run
// on the same one (see benchfigure/Processors.h).
// Usage: ime_bench <imeserver> <romaji table> <Chinese engine's data folder>
//        [--rounds=N | --seconds=S (per language, 4 unless told)] [--language=Japanese|Korean|Chinese]
#include <imeserver/ChineseIME.h>
#include <imeserver/HangulIME.h>
#include <imeserver/JapaneseIME.h>

#include <benchfigure/Processors.h>
#include <benchfigure/RatioRounds.h>
#include <benchfigure/Turns.h>
#include <fixtures/FreePort.h>
#include <fixtures/Loopback.h>
#include <ptc/Frame.h>
#include <ptc/MsgPack.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Key {
    int text;
    int code;
};

std::vector<Key> japaneseKeys() {
    std::vector<Key> keys;
    for (char c : std::string("kanji"))
        keys.push_back({c, c - 'a' + 'A'});
    keys.push_back({0, 0x01000000});
    return keys;
}

// Pinyin of two characters, then Escape clears the input bar, as the other languages' cycles do.
std::vector<Key> chineseKeys() {
    std::vector<Key> keys;
    for (char c : std::string("zhongguo"))
        keys.push_back({c, c - 'a' + 'A'});
    keys.push_back({0, 0x01000000});
    return keys;
}

std::vector<Key> koreanKeys() {
    std::vector<Key> keys;
    for (char c : std::string("rksk"))
        keys.push_back({c, c - 'a' + 'A'});
    keys.push_back({0, 0x01000000});
    return keys;
}

// Frames go out as soon as they are written, as the framework's transports send them.
void noDelay(int s) {
    int on = 1;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

int connectTo(long port) {
    const int s = fixtures::connectLoopback(port);
    if (s >= 0)
        noDelay(s);
    return s;
}

// The echo peer's own ends are set up as the framework sets up the server's: a receive buffer of
// 122880 bytes given before the connection is made (on the listening socket for the end it accepts),
// no delay. The keyboard's ends are the same plain sockets on both sides.
constexpr int kFrameworkBuffer = 122880;

int frameworkSocket() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1, size = kFrameworkBuffer;
    if (s >= 0) {
        setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        setsockopt(s, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    }
    return s;
}

int frameworkListen(long port) {
    const int s = frameworkSocket();
    const sockaddr_in a = fixtures::loopbackAddress(port);
    if (s >= 0 && (bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || listen(s, 4) != 0)) {
        close(s);
        return -1;
    }
    return s;
}

int frameworkConnect(long port) {
    const int s = frameworkSocket();
    const sockaddr_in a = fixtures::loopbackAddress(port);
    if (s >= 0 && connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        close(s);
        return -1;
    }
    if (s >= 0)
        noDelay(s);
    return s;
}

bool writeAll(int s, const unsigned char* p, size_t n) {
    while (n) {
        ssize_t w = send(s, p, n, MSG_NOSIGNAL);
        if (w <= 0)
            return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

bool readFrame(int s, std::vector<unsigned char>& frame) {
    frame.resize(PTC::kFrameSize);
    size_t got = 0;
    while (got < frame.size()) {
        ssize_t r = recv(s, frame.data() + got, frame.size() - got, 0);
        if (r <= 0)
            return false;
        got += static_cast<size_t>(r);
    }
    return true;
}

std::vector<unsigned char> frameOf(long method, const simplebuffer& payload) {
    std::vector<unsigned char> frame(PTC::kFrameSize, 0);
    const int64_t header[7] = {5, 39, method, 0, 0, static_cast<int64_t>(payload.size), 1};
    std::memcpy(frame.data(), header, sizeof header);
    std::memcpy(frame.data() + PTC::kFrameHeaderSize, payload.data, payload.size);
    return frame;
}

std::vector<unsigned char> keyFrame(const Key& k) {
    simplebuffer b;
    CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
    CPack_Simplebuffer::pack_simplebuffer_int(&b, k.text);
    CPack_Simplebuffer::pack_simplebuffer_int(&b, k.code);
    auto f = frameOf(1, b);
    CSimpleBuffer::simplebuffer_destroy(&b);
    return f;
}

std::vector<unsigned char> intFrame(long method, std::vector<int32_t> values, bool fixed) {
    simplebuffer b;
    CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
    for (int32_t v : values)
        fixed ? CPack_Simplebuffer::pack_simplebuffer_int32(&b, v)
              : CPack_Simplebuffer::pack_simplebuffer_int(&b, v);
    auto f = frameOf(method, b);
    CSimpleBuffer::simplebuffer_destroy(&b);
    return f;
}

// Takes the acknowledgements that have arrived, as the framework's sender does before each frame.
void takeAcks(int s) {
    unsigned char buf[256];
    for (;;) {
        const ssize_t n = recv(s, buf, sizeof buf, MSG_DONTWAIT);
        if (n < static_cast<ssize_t>(sizeof buf))
            return;
    }
}

void acknowledge(int s) {
    send(s, PTC::kAck, sizeof PTC::kAck, MSG_DONTWAIT | MSG_NOSIGNAL);
}

// The keyboard's side of one key: the key frame out on one connection, the reply frame back on the
// other and acknowledged there.
struct Keyboard {
    int toPeer = -1;
    int fromPeer = -1;

    bool roundTrip(const std::vector<unsigned char>& key, std::vector<unsigned char>& reply) {
        takeAcks(toPeer);
        if (!writeAll(toPeer, key.data(), key.size()) || !readFrame(fromPeer, reply))
            return false;
        acknowledge(fromPeer);
        return true;
    }

    void close() {
        for (int* s : {&toPeer, &fromPeer})
            if (*s >= 0) {
                ::close(*s);
                *s = -1;
            }
    }
};

// The server and the keyboard's two connections to it.
struct Server {
    pid_t pid = -1;
    Keyboard keyboard;
    int keyboardListen = -1;
    std::filesystem::path root;

    bool start(const char* program, const char* table, const std::filesystem::path& chinese) {
        const long base = fixtures::freeIdentityBase();
        if (base < 0)
            return false;
        std::string tmpl = (std::filesystem::temp_directory_path() / "imebench.XXXXXX").string();
        const char* dir = mkdtemp(tmpl.data());
        if (!dir)
            return false;
        root = dir;
        std::filesystem::create_directories(root / "usr/share/orvanta/anthyengine");
        for (const char* d : {"orvanta", "etc", "var/log", "tmp", "home"})
            std::filesystem::create_directories(root / d);
        std::filesystem::copy_file(table, root / "usr/share/orvanta/anthyengine/input.txt");
        std::filesystem::create_directories(root / "usr/share/orvanta/cimeengine");
        for (const char* f : {"clist.txt", "plist.txt", "plib.txt", "cangjiepinyin.txt"})
            std::filesystem::copy_file(chinese / f, root / "usr/share/orvanta/cimeengine" / f);
        keyboardListen = fixtures::listenLoopback(base + 2);
        if (keyboardListen < 0)
            return false;
        pid = fork();
        if (pid == 0) {
            setenv("QV_ROOT", root.c_str(), 1);
            setenv("QV_PREFIX", "/usr", 1);
            setenv("QV_DATA", "/orvanta", 1);
            setenv("J4SYS_NO_FALLBACK", "1", 1);
            setenv("HOME", (root / "home").c_str(), 1);
            setenv("PTC_TEST_IDENTITY_BASE", std::to_string(base).c_str(), 1);
            execl(program, program, static_cast<char*>(nullptr));
            _exit(127);
        }
        // The endpoint opens at once; a bounded wait for it.
        for (int i = 0; i < 3000 && keyboard.toPeer < 0; ++i) {
            keyboard.toPeer = connectTo(base + 4);
            if (keyboard.toPeer < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (keyboard.toPeer < 0)
            return false;
        auto reg = intFrame(4, {7, static_cast<int32_t>(base + 2)}, true);
        if (!writeAll(keyboard.toPeer, reg.data(), reg.size()))
            return false;
        keyboard.fromPeer = accept(keyboardListen, nullptr, nullptr);
        noDelay(keyboard.fromPeer);
        return keyboard.fromPeer >= 0;
    }

    void switchTo(int number) {
        auto f = intFrame(2, {number}, false);
        takeAcks(keyboard.toPeer);
        writeAll(keyboard.toPeer, f.data(), f.size());
    }

    void stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        keyboard.close();
        if (keyboardListen >= 0)
            close(keyboardListen);
        if (!root.empty())
            std::filesystem::remove_all(root);
    }
};

// A peer process that answers every key frame with a reply frame, with the framework's
// acknowledgements and nothing else: the key arrives on one connection, the reply leaves on the other.
// A process of its own, as the server is: each key then crosses between two address spaces on both
// sides, which a key through 1004 cannot avoid either.
class EchoPeer {
public:
    bool start(const std::vector<unsigned char>& reply) {
        const long inPort = fixtures::freeTcpPort();
        const long outPort = fixtures::freeTcpPort();
        const int in = frameworkListen(inPort);
        const int out = fixtures::listenLoopback(outPort);
        if (in < 0 || out < 0 || inPort == outPort) {
            for (int s : {in, out})
                if (s >= 0)
                    close(s);
            return false;
        }
        keyboard.toPeer = connectTo(inPort);
        const int peerIn = accept(in, nullptr, nullptr);
        const int peerOut = frameworkConnect(outPort);
        keyboard.fromPeer = accept(out, nullptr, nullptr);
        close(in);
        close(out);
        if (keyboard.toPeer < 0 || keyboard.fromPeer < 0 || peerIn < 0 || peerOut < 0) {
            for (int s : {peerIn, peerOut})
                if (s >= 0)
                    close(s);
            return false;
        }
        noDelay(peerIn);
        noDelay(keyboard.fromPeer);
        mPid = fork();
        if (mPid == 0) {
            keyboard.close();
            serve(peerIn, peerOut, reply);
            _exit(0);
        }
        close(peerIn);
        close(peerOut);
        return mPid > 0;
    }

    ~EchoPeer() {
        keyboard.close();
        if (mPid > 0)
            waitpid(mPid, nullptr, 0);
    }

    Keyboard keyboard;
    // The peer process's clock, for the processor time a key costs it.
    bool clock(clockid_t& id) { return mPid > 0 && clock_getcpuclockid(mPid, &id) == 0; }

private:
    static void serve(int in, int out, const std::vector<unsigned char>& reply) {
        std::vector<unsigned char> frame(PTC::kFrameSize);
        for (;;) {
            size_t got = 0;
            while (got < frame.size()) {
                const ssize_t r = recv(in, frame.data() + got, frame.size() - got, 0);
                if (r <= 0)
                    return;
                got += static_cast<size_t>(r);
                if (got < frame.size())
                    acknowledge(in);
            }
            // The read that completes the frame is acknowledged after the reply, as the endpoint
            // does once the call has run.
            takeAcks(out);
            if (!writeAll(out, reply.data(), reply.size()))
                return;
            acknowledge(in);
        }
    }

    pid_t mPid = -1;
};

std::string gTable;
std::string gChineseData; // with its trailing "/", as the engine joins names to it

using Clock = std::chrono::steady_clock;

// Seconds per key over whole cycles of the language's keys; negative when the peer stopped answering.
using Side = std::function<double(int cycles)>;

double keysThrough(Keyboard& keyboard, const std::vector<std::vector<unsigned char>>& frames, int cycles,
                   std::vector<unsigned char>* lastReply = nullptr) {
    std::vector<unsigned char> reply;
    const auto t0 = Clock::now();
    for (int c = 0; c < cycles; ++c)
        for (const auto& frame : frames)
            if (!keyboard.roundTrip(frame, reply))
                return -1;
    const std::chrono::duration<double> elapsed = Clock::now() - t0;
    if (lastReply)
        *lastReply = reply;
    return elapsed.count() / static_cast<double>(cycles * frames.size());
}

template <typename Method> double keysInProcess(Method& method, const std::vector<Key>& keys, int cycles) {
    const auto t0 = Clock::now();
    for (int c = 0; c < cycles; ++c)
        for (const Key& k : keys) {
            IMEDefine::_ime_key_event e;
            e.iKey = k.text;
            e.iState = k.code;
            method.keyProcess(&e);
            // The server reads all four after every key; the results must not be optimised away.
            volatile size_t sink = method.getSelection().size();
            sink = sink + method.getPinYin()->size();
            sink = sink + method.getAllCandidate()->size();
            sink = sink + method.getCursorPos();
        }
    const std::chrono::duration<double> elapsed = Clock::now() - t0;
    return elapsed.count() / static_cast<double>(cycles * keys.size());
}

double cpuSeconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Whole cycles that make a slice of about the target time, from one cycle's time. Short slices in
// many rounds: load that comes and goes over milliseconds falls on the three sides of a round alike.
int cyclesFor(double perKey, size_t keys) {
    constexpr double kSlice = 0.002;
    const double cycle = perKey * static_cast<double>(keys);
    return std::max(1, static_cast<int>(kSlice / std::max(cycle, 1e-9)));
}

// Rounds until the time budget is spent (or the given number of rounds), each round's times in
// microseconds per key.
bool measure(const char* lang, size_t keys, Side sides[3], int rounds, double budget,
             benchfigure::RatioRounds& figure) {
    static const char* const kNames[3] = {"server", "echo", "in process"};
    int cycles[3];
    for (int s = 0; s < 3; ++s) {
        // A first slice warms caches and connections up and sizes the slices.
        sides[s](1);
        const double t = sides[s](1);
        if (t < 0)
            return false;
        cycles[s] = cyclesFor(t, keys);
    }
    // A round is several turns of one slice of each side, the order rotating from turn to turn; a
    // multiple of the three sides, so that each takes each place in the order equally often.
    constexpr int kTurns = 9;
    bool stopped = false;
    std::vector<benchfigure::Turns::Slice> slices;
    for (int s = 0; s < 3; ++s)
        slices.push_back([&, s] {
            const double t = sides[s](cycles[s]);
            if (t < 0 && !stopped) {
                std::fprintf(stderr, "ime_bench: %s: the %s stopped answering\n", lang, kNames[s]);
                stopped = true;
            }
            return t;
        });
    const auto start = Clock::now();
    for (int r = 0;
         rounds > 0 ? r < rounds : std::chrono::duration<double>(Clock::now() - start).count() < budget;
         ++r) {
        const std::vector<double> sum = benchfigure::Turns::run(slices, kTurns);
        if (sum.empty())
            return false;
        const double t[3] = {sum[0] / kTurns, sum[1] / kTurns, sum[2] / kTurns};
        figure.add(t[0] * 1e6, (t[1] + t[2]) * 1e6);
        std::printf("%s round %d: server %.1f us, echo %.1f us, in process %.2f us per key (%d/%d/%d "
                    "cycles a slice, %d turns), ratio %.2f\n",
                    lang, r + 1, t[0] * 1e6, t[1] * 1e6, t[2] * 1e6, cycles[0], cycles[1], cycles[2], kTurns,
                    t[0] / (t[1] + t[2]));
    }
    return figure.rounds() > 0;
}

} // namespace

int main(int argc, char** argv) {
    signal(SIGPIPE, SIG_IGN);
    int rounds = 0;
    double seconds = 4;
    std::vector<std::string> languages = {"Japanese", "Korean", "Chinese"};
    while (argc > 4) {
        if (std::strncmp(argv[argc - 1], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[argc - 1] + 9));
        else if (std::strncmp(argv[argc - 1], "--seconds=", 10) == 0)
            seconds = std::max(0.1, std::atof(argv[argc - 1] + 10));
        else if (std::strncmp(argv[argc - 1], "--language=", 11) == 0)
            languages = {argv[argc - 1] + 11};
        else
            break;
        --argc;
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: ime_bench <imeserver> <romaji table> <Chinese engine's data folder> "
                             "[--rounds=N | --seconds=S] [--language=Japanese|Korean|Chinese]\n");
        return 2;
    }
    std::printf("%s\n", benchfigure::holdOnQuietProcessors(1).c_str());
    gTable = argv[2];
    gChineseData = std::string(argv[3]) + "/";
    const std::string home =
        std::filesystem::temp_directory_path() / ("imebench-home." + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    Server server;
    if (!server.start(argv[1], argv[2], argv[3])) {
        std::fprintf(stderr, "ime_bench: the server did not start\n");
        server.stop();
        std::filesystem::remove_all(home);
        return 1;
    }
    int status = 0;
    for (const std::string& lang : languages) {
        int number = 0;
        std::vector<Key> keys;
        std::unique_ptr<IIMEInterface> method;
        if (lang == "Japanese") {
            number = 2;
            keys = japaneseKeys();
            method = std::make_unique<JapaneseIME>(gTable);
        } else if (lang == "Korean") {
            number = 3;
            keys = koreanKeys();
            method = std::make_unique<HangulIME>();
        } else if (lang == "Chinese") {
            number = 1;
            keys = chineseKeys();
            method = std::make_unique<ChineseIME>(gChineseData);
        } else {
            std::fprintf(stderr, "ime_bench: no language %s\n", lang.c_str());
            status = 2;
            break;
        }
        std::vector<std::vector<unsigned char>> frames;
        for (const Key& k : keys)
            frames.push_back(keyFrame(k));
        server.switchTo(number);
        // The echo peer answers with a reply of this language as the server gave it.
        std::vector<unsigned char> reply;
        if (keysThrough(server.keyboard, frames, 1, &reply) < 0) {
            std::fprintf(stderr, "ime_bench: the server did not answer\n");
            status = 1;
            break;
        }
        EchoPeer echo;
        if (!echo.start(reply)) {
            std::fprintf(stderr, "ime_bench: no echo peer\n");
            status = 1;
            break;
        }
        // Processor time beside the wall-clock figure, for the log: what a key costs the server's
        // process, the echo peer's process and this thread, so that time spent waiting for a processor
        // shows as such.
        clockid_t serverClock;
        const bool haveServerClock = clock_getcpuclockid(server.pid, &serverClock) == 0;
        clockid_t echoClock;
        const bool haveEchoClock = echo.clock(echoClock);
        double serverCpu = 0, echoCpu = 0, inProcessCpu = 0;
        long serverKeys = 0, echoKeys = 0, inProcessKeys = 0;
        Side sides[3] = {
            [&](int cycles) {
                const double c0 = haveServerClock ? cpuSeconds(serverClock) : 0;
                const double t = keysThrough(server.keyboard, frames, cycles);
                serverCpu += haveServerClock ? cpuSeconds(serverClock) - c0 : 0;
                serverKeys += cycles * static_cast<long>(frames.size());
                return t;
            },
            [&](int cycles) {
                const double c0 = haveEchoClock ? cpuSeconds(echoClock) : 0;
                const double t = keysThrough(echo.keyboard, frames, cycles);
                echoCpu += haveEchoClock ? cpuSeconds(echoClock) - c0 : 0;
                echoKeys += cycles * static_cast<long>(frames.size());
                return t;
            },
            [&](int cycles) {
                const double c0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
                const double t = keysInProcess(*method, keys, cycles);
                inProcessCpu += cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - c0;
                inProcessKeys += cycles * static_cast<long>(keys.size());
                return t;
            },
        };
        benchfigure::RatioRounds f(benchfigure::Goal::atMost(1.10));
        if (!measure(lang.c_str(), keys.size(), sides, rounds, seconds, f)) {
            status = 1;
            break;
        }
        if (haveServerClock && haveEchoClock && serverKeys > 0 && echoKeys > 0 && inProcessKeys > 0)
            std::printf("%s: processor time per key: server process %.1f us, echo process %.1f us, in "
                        "process %.2f us\n",
                        lang.c_str(), serverCpu / static_cast<double>(serverKeys) * 1e6,
                        echoCpu / static_cast<double>(echoKeys) * 1e6,
                        inProcessCpu / static_cast<double>(inProcessKeys) * 1e6);
        f.print(lang + " key through 1004, us (peer: echo round trip + same calls in process)", 1);
        std::fflush(stdout);
    }
    server.stop();
    std::filesystem::remove_all(home);
    return status;
}
