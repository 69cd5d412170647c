// Calls per second of one proxy to one receiver (full frames, packing, dispatch) against a raw loopback
// TCP loop moving the same 20480-byte frames; prints the ratio of the two.
#include <ptc/Frame.h>
#include <ptc/MsgPack.h>
#include <ptc/Proxy.h>
#include <ptc/Receiver.h>
#include <ptc/SocketRemoteReceiver.h>
#include <ptc/SocketRemoteSender.h>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fixtures/FreePort.h>
#include <map>

#include <string>
#include <thread>
#include <vector>

namespace {

long freePort() {
    return fixtures::freeTcpPort();
}

class CountingAdapter : public PTC::CallbackAdapter {
public:
    explicit CountingAdapter(std::atomic<long>& n) : PTC::CallbackAdapter(42), n(n) {}
    void receive(PTC::Event* e) override {
        PTC::PayloadReader r(e->payload, e->payloadLength);
        int32_t id;
        std::wstring text;
        if (r.readIntAs(id) && r.readWString(text))
            n.fetch_add(1, std::memory_order_release);
    }
    void setTarget(void*) override {}
    std::atomic<long>& n;
};

void waitUntil(const std::atomic<long>& n, long target) {
    while (n.load(std::memory_order_acquire) < target)
        std::this_thread::yield();
}

void BM_ProxyToReceiver(benchmark::State& state) {
    std::atomic<long> received{0};
    long port = freePort();
    SocketRemoteReceiver endpoint(0);
    auto* receiver = new PTC::Receiver(1);
    receiver->addAdapter(new CountingAdapter(received));
    endpoint.addReceiver(receiver);
    if (!endpoint.initialize(port)) {
        state.SkipWithError("cannot listen");
        return;
    }
    SocketRemoteSender sender(1);
    sender.initialize(port);
    PTC::Proxy proxy(42, true);
    proxy.setSender(&sender);
    long sent = 0;
    for (auto _ : state) {
        simplebuffer b;
        CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
        CPack_Simplebuffer::pack_simplebuffer_int32(&b, static_cast<int32_t>(sent));
        CPack_Simplebuffer::pack_simplebuffer_wstring(&b, L"scene name");
        proxy.invokeMethod(1, b.data, static_cast<long>(b.size));
        CSimpleBuffer::simplebuffer_destroy(&b);
        ++sent;
    }
    waitUntil(received, sent);
    state.SetItemsProcessed(sent);
}

void BM_RawLoopbackFrames(benchmark::State& state) {
    long port = freePort();
    int ls = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(ls, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    bind(ls, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(ls, 1);
    std::atomic<long> received{0};
    std::thread reader([&] {
        int c = accept(ls, nullptr, nullptr);
        std::vector<unsigned char> frame(PTC::kFrameSize);
        size_t count = 0;
        for (;;) {
            ssize_t n = read(c, frame.data() + count, frame.size() - count);
            if (n <= 0)
                break;
            count += static_cast<size_t>(n);
            if (count == frame.size()) {
                count = 0;
                received.fetch_add(1, std::memory_order_release);
            }
        }
        close(c);
    });
    int s = socket(AF_INET, SOCK_STREAM, 0);
    connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    std::vector<unsigned char> frame(PTC::kFrameSize, 0);
    long sent = 0;
    for (auto _ : state) {
        size_t done = 0;
        while (done < frame.size()) {
            ssize_t n = send(s, frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        ++sent;
    }
    waitUntil(received, sent);
    state.SetItemsProcessed(sent);
    close(s);
    reader.join();
    close(ls);
}

BENCHMARK(BM_ProxyToReceiver)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_RawLoopbackFrames)->MinTime(2.0)->UseRealTime();

// Keeps the calls per second of each run for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            auto it = r.counters.find("items_per_second");
            if (it != r.counters.end())
                rates[r.benchmark_name()] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> rates;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double proxy = 0, raw = 0;
    for (auto& e : reporter.rates) {
        if (e.first.find("BM_ProxyToReceiver") == 0)
            proxy = e.second;
        if (e.first.find("BM_RawLoopbackFrames") == 0)
            raw = e.second;
    }
    if (proxy > 0 && raw > 0) {
        printf("proxy calls/s %.0f, raw frames/s %.0f, ratio %.2f (goal >= 0.5)\n", proxy, raw, proxy / raw);
        // The line scripts/bench.sh gathers into its table.
        printf("figure\tIPC proxy calls/s (peer: raw loopback frames/s)\t%.0f\t%.0f\t%.2f\t>= 0.50\t%s\n",
               proxy, raw, proxy / raw, proxy / raw >= 0.5 ? "met" : "MISSED");
    }
    return 0;
}
