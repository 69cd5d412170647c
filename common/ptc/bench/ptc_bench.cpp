// Calls per second of one proxy to one receiver over loopback (packing, the full 20480-byte frame, the
// endpoint's read and dispatch to the adapter, which decodes the arguments) against the same frames
// moved by a bare loop as the framework moves them: the reader acknowledges every read with the
// three-byte acknowledgement and the writer takes the acknowledgements that wait before each frame,
// so that what is left between the two is the framework's own work; both connections are set up as
// the framework's are (receive buffers of 122880 bytes, no delay). Both send as fast as the connection
// takes the frames. The machine is shared: the two take turns in slices of a few hundred frames (each
// slice timed until its last frame has been read), the one that goes first changing from turn to turn;
// a round of turns gives one ratio of the two rates, and the figure is the median of the rounds' ratios
// with its quartiles (goal at least 0.90). Every thread of the run is held on one processor, the least
// busy as it starts, so that both sides' slices run on the same one (see benchfigure/Processors.h).
//
//   ptc_bench [--rounds=N] [--turns=N (a round, even)] [--frames=N (a slice)]
#include <benchfigure/Processors.h>
#include <benchfigure/RatioRounds.h>
#include <benchfigure/Turns.h>
#include <fixtures/FreePort.h>
#include <fixtures/Loopback.h>
#include <ptc/Frame.h>
#include <ptc/MsgPack.h>
#include <ptc/Proxy.h>
#include <ptc/Receiver.h>
#include <ptc/SocketRemoteReceiver.h>
#include <ptc/SocketRemoteSender.h>
#include <ptc/StubSupport.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Frames counted by the receiving side; the waiter is woken once the round's last one has come.
class Arrivals {
public:
    void expect(long total) {
        std::lock_guard<std::mutex> lock(mLock);
        mTarget.store(total, std::memory_order_release);
    }
    void arrived() {
        const long n = mCount.fetch_add(1, std::memory_order_acq_rel) + 1;
        if (n == mTarget.load(std::memory_order_acquire)) {
            std::lock_guard<std::mutex> lock(mLock);
            mDone.notify_all();
        }
    }
    // False when the frames did not all come within the bound.
    bool waitFor(long total) {
        std::unique_lock<std::mutex> lock(mLock);
        return mDone.wait_for(lock, std::chrono::seconds(60),
                              [&] { return mCount.load(std::memory_order_acquire) >= total; });
    }
    long count() const { return mCount.load(std::memory_order_acquire); }

private:
    std::atomic<long> mCount{0};
    std::atomic<long> mTarget{-1};
    std::mutex mLock;
    std::condition_variable mDone;
};

class CountingAdapter : public PTC::CallbackAdapter {
public:
    explicit CountingAdapter(Arrivals& arrivals) : PTC::CallbackAdapter(42), mArrivals(arrivals) {}
    void receive(PTC::Event* e) override {
        PTC::PayloadReader r(e->payload, e->payloadLength);
        int32_t id;
        std::wstring text;
        if (r.readIntAs(id) && r.readWString(text))
            mArrivals.arrived();
    }
    void setTarget(void*) override {}

private:
    Arrivals& mArrivals;
};

// What the framework's sockets are given.
constexpr int kSocketBuffer = 122880;

// The framework's side: a proxy's calls through its sender to an endpoint with a plain receiver.
class ThroughProxy {
public:
    bool start() {
        const long port = fixtures::freeTcpPort();
        auto* receiver = new PTC::Receiver(1);
        receiver->addAdapter(new CountingAdapter(arrivals));
        mEndpoint.addReceiver(receiver);
        if (!mEndpoint.initialize(port) || !mSender.initialize(port))
            return false;
        mProxy.setSender(&mSender);
        return true;
    }
    void send(long calls) {
        for (long i = 0; i < calls; ++i) {
            // As the generated proxies pack a call: into the thread's call buffer, which keeps its room.
            PTC::CallBuffer call;
            simplebuffer& b = call.get();
            CPack_Simplebuffer::pack_simplebuffer_int32(&b, static_cast<int32_t>(mSent++));
            CPack_Simplebuffer::pack_simplebuffer_wstring(&b, mName);
            mProxy.invokeMethod(1, b.data, static_cast<long>(b.size));
        }
    }
    Arrivals arrivals;

private:
    // The caller's argument, held as a caller holds its strings: making a wide string from a literal
    // on every call (an allocation and a copy) is the caller's work, not the framework's.
    const std::wstring mName = L"scene name";
    SocketRemoteReceiver mEndpoint{0};
    SocketRemoteSender mSender{1};
    PTC::Proxy mProxy{42, true};
    long mSent = 0;
};

// The peer: the same frames, written and read by a bare loop with the framework's acknowledgements.
class BareLoop {
public:
    bool start() {
        const long port = fixtures::freeTcpPort();
        int on = 1, size = kSocketBuffer;
        // The buffers are given before the connection is made, as the framework gives them.
        const int listening = socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in a = fixtures::loopbackAddress(port);
        setsockopt(listening, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        setsockopt(listening, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        if (listening < 0 || bind(listening, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
            listen(listening, 1) != 0)
            return false;
        mWriter = socket(AF_INET, SOCK_STREAM, 0);
        setsockopt(mWriter, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        if (connect(mWriter, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0)
            return false;
        const int reader = accept(listening, nullptr, nullptr);
        close(listening);
        if (reader < 0)
            return false;
        setsockopt(mWriter, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        setsockopt(reader, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // Named, so that a profile tells the peer's reader from the endpoint's connection thread.
        mReader = std::thread([this, reader] {
            pthread_setname_np(pthread_self(), "bare-reader");
            read(reader);
        });
        return true;
    }
    ~BareLoop() {
        if (mWriter >= 0)
            shutdown(mWriter, SHUT_RDWR);
        if (mReader.joinable())
            mReader.join();
        if (mWriter >= 0)
            close(mWriter);
    }
    void send(long frames) {
        for (long i = 0; i < frames; ++i) {
            unsigned char acks[256];
            (void)!recv(mWriter, acks, sizeof acks, MSG_DONTWAIT);
            size_t done = 0;
            while (done < mFrame.size()) {
                const ssize_t n = ::send(mWriter, mFrame.data() + done, mFrame.size() - done, MSG_NOSIGNAL);
                if (n <= 0)
                    return;
                done += static_cast<size_t>(n);
            }
        }
    }
    Arrivals arrivals;

private:
    // As the endpoint reads: up to six frames a read, each read acknowledged.
    void read(int s) {
        std::vector<unsigned char> buffer(PTC::kFrameSize * 6);
        size_t count = 0;
        for (;;) {
            const ssize_t n = ::read(s, buffer.data() + count, buffer.size() - count);
            if (n <= 0)
                break;
            count += static_cast<size_t>(n);
            size_t done = 0;
            for (; count - done >= PTC::kFrameSize; done += PTC::kFrameSize)
                arrivals.arrived();
            if (done) {
                std::memmove(buffer.data(), buffer.data() + done, count - done);
                count -= done;
            }
            (void)!::send(s, PTC::kAck, sizeof PTC::kAck, MSG_DONTWAIT | MSG_NOSIGNAL);
        }
        close(s);
    }

    int mWriter = -1;
    std::thread mReader;
    std::vector<unsigned char> mFrame = std::vector<unsigned char>(PTC::kFrameSize, 0);
};

// Seconds of one side's slice: sends the frames and waits until the last has been read.
template <typename Side> double slice(Side& side, long frames) {
    const long total = side.arrivals.count() + frames;
    side.arrivals.expect(total);
    const auto t0 = Clock::now();
    side.send(frames);
    if (!side.arrivals.waitFor(total))
        return -1;
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

long option(int argc, char** argv, const char* name, long fallback) {
    const size_t n = std::strlen(name);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], name, n) == 0)
            return std::max(1L, std::atol(argv[i] + n));
    return fallback;
}

} // namespace

int main(int argc, char** argv) {
    const long rounds = option(argc, argv, "--rounds=", 21);
    const int turns = static_cast<int>(option(argc, argv, "--turns=", 20));
    const long frames = option(argc, argv, "--frames=", 500);
    if (turns % 2 != 0) {
        std::fprintf(stderr, "ptc_bench: --turns must be even, so that each side goes first as often\n");
        return 2;
    }
    std::printf("%s\n", benchfigure::holdOnQuietProcessors(1).c_str());
    ThroughProxy proxy;
    BareLoop bare;
    if (!proxy.start() || !bare.start()) {
        std::fprintf(stderr, "ptc_bench: cannot set up the loopback connections\n");
        return 1;
    }
    const std::vector<benchfigure::Turns::Slice> sides = {[&] { return slice(proxy, frames); },
                                                          [&] { return slice(bare, frames); }};
    // A first round warms the connections and the caches up.
    if (benchfigure::Turns::run(sides, turns).empty()) {
        std::fprintf(stderr, "ptc_bench: the frames of the first round did not all arrive within 60 s\n");
        return 1;
    }
    benchfigure::RatioRounds figure(benchfigure::Goal::atLeast(0.90));
    for (long r = 0; r < rounds; ++r) {
        const std::vector<double> seconds = benchfigure::Turns::run(sides, turns);
        if (seconds.empty()) {
            std::fprintf(stderr, "ptc_bench: round %ld: the frames did not all arrive within 60 s\n", r + 1);
            return 1;
        }
        const double sent = static_cast<double>(frames) * turns;
        const double ours = sent / seconds[0], peer = sent / seconds[1];
        figure.add(ours, peer);
        std::printf("round %ld: proxy %.0f calls/s, bare loop %.0f frames/s, ratio %.2f\n", r + 1, ours, peer,
                    ours / peer);
        std::fflush(stdout);
    }
    figure.print("IPC proxy calls/s (peer: the same frames in a bare loop with the acknowledgements)", 0);
    return 0;
}
