// Time per key of the input-method server: each key is sent to identity 1004 as the keyboard sends
// it and the reply is awaited before the next. The peer is what the key cannot avoid: the round trip
// of the same two frames through an echo peer, plus the same input-method calls (anthy or libhangul)
// made in this process. The machine may be busy: the three are timed in turns, language by language,
// for several rounds, and each keeps its best round, so that load falls on both sides alike.
// Usage: ime_bench <imeserver> <romaji table> <Chinese engine's data folder> [--rounds=N]
#include <imeserver/ChineseIME.h>
#include <imeserver/HangulIME.h>
#include <imeserver/JapaneseIME.h>

#include <fixtures/FreePort.h>
#include <ptc/Frame.h>
#include <ptc/MsgPack.h>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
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
    int s = socket(AF_INET, SOCK_STREAM, 0);
    noDelay(s);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(s);
        return -1;
    }
    return s;
}

int listenAt(long port) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(s, 4) != 0) {
        close(s);
        return -1;
    }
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

void drain(int s) {
    unsigned char buf[256];
    while (recv(s, buf, sizeof buf, MSG_DONTWAIT) > 0) {
    }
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

// The server and the keyboard's two connections to it.
struct Server {
    pid_t pid = -1;
    int toServer = -1;
    int fromServer = -1;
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
        keyboardListen = listenAt(base + 2);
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
        for (int i = 0; i < 3000 && toServer < 0; ++i) {
            toServer = connectTo(base + 4);
            if (toServer < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (toServer < 0)
            return false;
        auto reg = intFrame(4, {7, static_cast<int32_t>(base + 2)}, true);
        if (!writeAll(toServer, reg.data(), reg.size()))
            return false;
        fromServer = accept(keyboardListen, nullptr, nullptr);
        noDelay(fromServer);
        return fromServer >= 0;
    }

    void switchTo(int number) {
        auto f = intFrame(2, {number}, false);
        writeAll(toServer, f.data(), f.size());
    }

    bool roundTrip(const std::vector<unsigned char>& key, std::vector<unsigned char>& reply) {
        drain(toServer);
        if (!writeAll(toServer, key.data(), key.size()) || !readFrame(fromServer, reply))
            return false;
        send(fromServer, "OK", 3, MSG_DONTWAIT | MSG_NOSIGNAL);
        return true;
    }

    void stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        for (int s : {toServer, fromServer, keyboardListen})
            if (s >= 0)
                close(s);
        if (!root.empty())
            std::filesystem::remove_all(root);
    }
};

Server gServer;
std::string gTable;
std::string gChineseData; // with its trailing "/", as the engine joins names to it
std::map<std::string, std::vector<unsigned char>> gReplies; // a reply frame of each language

void serverKeys(benchmark::State& state, int number, const std::vector<Key>& keys, const char* name) {
    gServer.switchTo(number);
    std::vector<std::vector<unsigned char>> frames;
    for (const Key& k : keys)
        frames.push_back(keyFrame(k));
    std::vector<unsigned char> reply;
    size_t i = 0;
    for (auto _ : state) {
        if (!gServer.roundTrip(frames[i], reply)) {
            state.SkipWithError("the server did not answer");
            return;
        }
        i = (i + 1) % frames.size();
    }
    gReplies[name] = reply;
    state.SetItemsProcessed(state.iterations());
}

void BM_ServerJapanese(benchmark::State& state) {
    serverKeys(state, 2, japaneseKeys(), "ja");
}
void BM_ServerKorean(benchmark::State& state) {
    serverKeys(state, 3, koreanKeys(), "ko");
}
void BM_ServerChinese(benchmark::State& state) {
    serverKeys(state, 1, chineseKeys(), "zh");
}

// The same two frames through a peer that answers each with a frame of the reply's bytes.
void echo(benchmark::State& state, const char* name) {
    const long port = fixtures::freeTcpPort();
    int ls = listenAt(port);
    std::vector<unsigned char> reply = gReplies[name];
    if (ls < 0 || reply.empty()) {
        state.SkipWithError("no echo peer");
        return;
    }
    std::thread peer([&] {
        int c = accept(ls, nullptr, nullptr);
        noDelay(c);
        std::vector<unsigned char> frame;
        while (readFrame(c, frame)) {
            send(c, "OK", 3, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (!writeAll(c, reply.data(), reply.size()))
                break;
        }
        close(c);
    });
    int s = connectTo(port);
    auto key = keyFrame({'a', 'A'});
    std::vector<unsigned char> back;
    std::vector<unsigned char> buffer;
    for (auto _ : state) {
        writeAll(s, key.data(), key.size());
        // The acknowledgement and the reply come on the one connection here.
        size_t need = 3 + PTC::kFrameSize;
        buffer.resize(need);
        size_t got = 0;
        while (got < need) {
            ssize_t r = recv(s, buffer.data() + got, need - got, 0);
            if (r <= 0)
                break;
            got += static_cast<size_t>(r);
        }
    }
    shutdown(s, SHUT_RDWR);
    close(s);
    peer.join();
    close(ls);
    state.SetItemsProcessed(state.iterations());
}

void BM_EchoJapanese(benchmark::State& state) {
    echo(state, "ja");
}
void BM_EchoKorean(benchmark::State& state) {
    echo(state, "ko");
}
void BM_EchoChinese(benchmark::State& state) {
    echo(state, "zh");
}

template <typename Method>
void inProcess(benchmark::State& state, Method& method, const std::vector<Key>& keys) {
    size_t i = 0;
    for (auto _ : state) {
        IMEDefine::_ime_key_event e;
        e.iKey = keys[i].text;
        e.iState = keys[i].code;
        method.keyProcess(&e);
        benchmark::DoNotOptimize(method.getSelection());
        benchmark::DoNotOptimize(method.getPinYin());
        benchmark::DoNotOptimize(method.getAllCandidate());
        benchmark::DoNotOptimize(method.getCursorPos());
        i = (i + 1) % keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_InProcessJapanese(benchmark::State& state) {
    JapaneseIME method(gTable);
    inProcess(state, method, japaneseKeys());
}
void BM_InProcessKorean(benchmark::State& state) {
    HangulIME method;
    inProcess(state, method, koreanKeys());
}
void BM_InProcessChinese(benchmark::State& state) {
    ChineseIME method(gChineseData);
    inProcess(state, method, chineseKeys());
}

BENCHMARK(BM_ServerJapanese)->MinTime(0.5)->UseRealTime();
BENCHMARK(BM_ServerKorean)->MinTime(0.5)->UseRealTime();
BENCHMARK(BM_ServerChinese)->MinTime(0.5)->UseRealTime();
BENCHMARK(BM_EchoJapanese)->MinTime(0.5)->UseRealTime();
BENCHMARK(BM_EchoKorean)->MinTime(0.5)->UseRealTime();
BENCHMARK(BM_EchoChinese)->MinTime(0.5)->UseRealTime();
BENCHMARK(BM_InProcessJapanese)->MinTime(0.5)->UseRealTime();
BENCHMARK(BM_InProcessKorean)->MinTime(0.5)->UseRealTime();
BENCHMARK(BM_InProcessChinese)->MinTime(0.5)->UseRealTime();

class TimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (!r.error_occurred && r.iterations > 0) {
                double& best = seconds[r.benchmark_name().substr(0, r.benchmark_name().find('/'))];
                const double t = r.real_accumulated_time / static_cast<double>(r.iterations);
                if (best <= 0 || t < best)
                    best = t;
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    int rounds = 3;
    if (argc == 5 && std::strncmp(argv[4], "--rounds=", 9) == 0) {
        rounds = std::max(1, std::atoi(argv[4] + 9));
        --argc;
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: ime_bench <imeserver> <romaji table> <Chinese engine's data folder> "
                             "[--rounds=N]\n");
        return 2;
    }
    gTable = argv[2];
    gChineseData = std::string(argv[3]) + "/";
    const std::string home =
        std::filesystem::temp_directory_path() / ("imebench-home." + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    if (!gServer.start(argv[1], argv[2], argv[3])) {
        std::fprintf(stderr, "ime_bench: the server did not start\n");
        gServer.stop();
        std::filesystem::remove_all(home);
        return 1;
    }
    TimeReporter reporter;
    // The server's run of a language comes first in each round: the echo peer answers with its reply.
    for (int round = 0; round < rounds; ++round)
        for (const char* lang : {"Japanese", "Korean", "Chinese"})
            for (const char* side : {"Server", "Echo", "InProcess"})
                benchmark::RunSpecifiedBenchmarks(&reporter, std::string("^BM_") + side + lang + "/");
    gServer.stop();
    std::filesystem::remove_all(home);
    for (const char* lang : {"Japanese", "Korean", "Chinese"}) {
        const double ours = reporter.seconds["BM_Server" + std::string(lang)];
        const double peer = reporter.seconds["BM_Echo" + std::string(lang)] +
                            reporter.seconds["BM_InProcess" + std::string(lang)];
        if (ours <= 0 || peer <= 0)
            continue;
        const double ratio = ours / peer;
        std::printf("%s: %.1f us per key through 1004, peer %.1f us, ratio %.2f (goal <= 1.25)\n", lang,
                    ours * 1e6, peer * 1e6, ratio);
        std::printf("figure\t%s key through 1004, us (peer: echo round trip + same calls in "
                    "process)\t%.1f\t%.1f\t%.2f\t"
                    "<= 1.25\t%s\n",
                    lang, ours * 1e6, peer * 1e6, ratio, ratio <= 1.25 ? "met" : "MISSED");
    }
    return 0;
}
