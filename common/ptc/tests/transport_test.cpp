// The frame transport between a socket sender or a raw socket and a real endpoint over loopback.
#include "TestSupport.h"

#include <ptc/Frame.h>
#include <ptc/LTReceiver.h>
#include <ptc/ModuleId.h>
#include <ptc/Receiver.h>
#include <ptc/SocketRemoteReceiver.h>
#include <ptc/SocketRemoteSender.h>

#include <cmnfw/ILogManager.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>

#include <gtest/gtest.h>

#include <netinet/tcp.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <future>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace ptctest;

namespace {

constexpr long kModule = 1;
constexpr long kObject = 42;

// Logging goes to a private root for the whole run, so that the lines can be checked.
class LoggingEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        root = std::make_unique<testing_support::TempRootGuard>();
        INIT_LOGGING(L"ptc_tests");
    }
    void TearDown() override {
        UNINIT_LOGGING();
        root.reset();
    }
    std::unique_ptr<testing_support::TempRootGuard> root;
};
const auto* const gLogging = ::testing::AddGlobalTestEnvironment(new LoggingEnvironment);

class Endpoint : public ::testing::Test {
protected:
    void SetUp() override {
        port = freePort();
        endpoint = std::make_unique<SocketRemoteReceiver>(0);
        ASSERT_TRUE(endpoint->initialize(port));
        receiver = new PTC::Receiver(kModule);
        receiver->addAdapter(new RecordingAdapter(kObject, log));
        endpoint->addReceiver(receiver);
    }

    long port = 0;
    CallLog log;
    PTC::Receiver* receiver = nullptr;
    std::unique_ptr<SocketRemoteReceiver> endpoint;
};

TEST_F(Endpoint, FrameInOneByteReadsIsDispatchedOnceAndEveryReadAcknowledged) {
    int s = connectTo(port);
    ASSERT_GE(s, 0);
    auto frame = makeFrame(kModule, kObject, 7, {0xd2, 0, 0, 0, 9});
    // The next byte goes out only after the acknowledgement of the previous one, so the endpoint sees
    // exactly one byte per read.
    unsigned char ack[3];
    for (size_t i = 0; i < frame.size(); ++i) {
        ASSERT_TRUE(writeAll(s, &frame[i], 1));
        ASSERT_EQ(recv(s, ack, 3, MSG_WAITALL), 3);
        ASSERT_EQ(0, memcmp(ack, PTC::kAck, 3));
    }
    ASSERT_TRUE(waitFor([&] { return log.size() == 1; }));
    auto calls = log.calls();
    EXPECT_EQ(calls[0].method, 7);
    EXPECT_EQ(calls[0].payload, (std::vector<unsigned char>{0xd2, 0, 0, 0, 9}));
    EXPECT_TRUE(calls[0].remote);
    EXPECT_FALSE(calls[0].callback);
    close(s);
}

TEST_F(Endpoint, SeveralFramesInOneWriteAreDispatchedInOrder) {
    int s = connectTo(port);
    std::vector<unsigned char> all;
    for (int m = 1; m <= 3; ++m) {
        auto f = makeFrame(kModule, kObject, m, {static_cast<unsigned char>(m), 0, 0, 0});
        all.insert(all.end(), f.begin(), f.end());
    }
    ASSERT_TRUE(writeAll(s, all.data(), all.size()));
    ASSERT_TRUE(waitFor([&] { return log.size() == 3; }));
    auto calls = log.calls();
    for (int m = 1; m <= 3; ++m)
        EXPECT_EQ(calls[m - 1].method, m);
    close(s);
}

TEST_F(Endpoint, BadLengthWordsAndUnknownDestinationsAreDroppedAndLaterFramesServed) {
    LogLines lines;
    int s = connectTo(port);
    struct {
        long destination, object, lengthWord;
    } dropped[] = {{kModule, kObject, 0},     {kModule, kObject, -1},
                   {kModule, kObject, 20425}, {kModule, kObject, std::numeric_limits<long>::min()},
                   {9, kObject, 4},           {kModule, 4242, 4}};
    for (auto& d : dropped) {
        auto f = makeFrame(d.destination, d.object, 1, {0, 0, 0, 0}, false, true, d.lengthWord);
        ASSERT_TRUE(writeAll(s, f.data(), f.size()));
    }
    auto good = makeFrame(kModule, kObject, 5, {0, 0, 0, 0});
    ASSERT_TRUE(writeAll(s, good.data(), good.size()));
    ASSERT_TRUE(waitFor([&] { return log.size() == 1; }));
    EXPECT_EQ(log.calls()[0].method, 5);
    EXPECT_EQ(log.calls()[0].payload.size(), 4u);
    EXPECT_TRUE(lines.contains("payload length 20425"));
    close(s);
}

TEST_F(Endpoint, PeerThatNeverReadsAcknowledgementsCannotStallTheReceiver) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    int small = 2048;
    setsockopt(s, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    ASSERT_EQ(connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    const int kFrames = 10000;
    auto f = makeFrame(kModule, kObject, 1, {0, 0, 0, 0});
    for (int i = 0; i < kFrames; ++i)
        ASSERT_TRUE(writeAll(s, f.data(), f.size()));
    ASSERT_TRUE(waitFor([&] { return log.size() == kFrames; }));
    close(s);
}

TEST_F(Endpoint, SocketSenderDeliversWholeCallsAndRefusesOversizedPayloads) {
    LogLines lines;
    SocketRemoteSender sender(kModule);
    ASSERT_TRUE(sender.initialize(port));
    EXPECT_EQ(sender.getIdentity(), port);
    std::vector<unsigned char> big(PTC::kMaxPayload + 1, 1), max(PTC::kMaxPayload, 2), four(4, 0);
    sender.send(new PTC::Event(kObject, 1, big.data(), static_cast<long>(big.size()), true, false));
    sender.send(new PTC::Event(kObject, 2, max.data(), static_cast<long>(max.size()), true, true));
    sender.send(new PTC::Event(kObject, 3, four.data(), 4, false, false));
    sender.send(new PTC::Event(kObject, 4, four.data(), 4, true, false));
    sender.send(nullptr);
    EXPECT_TRUE(lines.contains("20425 bytes does not fit"));
    // A callback-flagged call goes to the callback table, where nothing is registered under 42; a frame
    // without the remote flag would pass for an in-process record and is refused by the endpoint.
    ASSERT_TRUE(waitFor([&] { return log.size() == 1; }));
    auto calls = log.calls();
    EXPECT_EQ(calls[0].method, 4);
    EXPECT_TRUE(calls[0].remote);
    EXPECT_TRUE(lines.contains("frame for 42/3 dropped: not a packed call"));
}

TEST_F(Endpoint, SendAfterPeerEndedReturnsAndDeliversNothing) {
    SocketRemoteSender sender(kModule);
    ASSERT_TRUE(sender.initialize(port));
    unsigned char zero[4] = {};
    sender.send(new PTC::Event(kObject, 1, zero, 4, true, false));
    ASSERT_TRUE(waitFor([&] { return log.size() == 1; }));
    endpoint.reset();
    for (int i = 0; i < 50; ++i)
        sender.send(new PTC::Event(kObject, 1, zero, 4, true, false));
    ASSERT_TRUE(waitFor([&] { return !sender.isConnected(); }));
    EXPECT_EQ(log.size(), 1u);
}

// A call is read where it lies in the connection's buffer only by a receiver that runs it at once; a
// receiver that keeps calls for later keeps its own copies, whatever frames come after them into that
// buffer. Each case holds its receiver busy (a first call that waits) while many frames of a second
// connection come in, then checks every later call's payload against what was sent. A plain receiver
// runs every call at once and is the case that reads in place all the time.
enum class Kind { Plain, Queued, OnCallerWhenIdle };
struct PayloadCase {
    const char* name;
    Kind kind;
};
class PayloadsAcrossReceivers : public ::testing::TestWithParam<PayloadCase> {};

std::vector<unsigned char> numberedPayload(int i) {
    std::vector<unsigned char> p(8 + static_cast<size_t>(i) * 13);
    for (size_t b = 0; b < p.size(); ++b)
        p[b] = static_cast<unsigned char>(i * 31 + static_cast<int>(b));
    return p;
}

TEST_P(PayloadsAcrossReceivers, EveryCallSeesTheBytesSentForItWhileLaterFramesArrive) {
    const long port = freePort();
    // What the calls touch is made before the endpoint, so that it outlives the connection threads the
    // endpoint ends on its way out.
    CallLog log;
    std::promise<void> started, release;
    std::shared_future<void> released = release.get_future().share();
    auto hold = [&](PTC::Event* e) {
        if (e->methodIndex == 0) {
            started.set_value();
            released.wait();
        }
    };
    SocketRemoteReceiver endpoint(0);
    PTC::Receiver* receiver = nullptr;
    switch (GetParam().kind) {
    case Kind::Plain:
        receiver = new PTC::Receiver(kModule);
        break;
    case Kind::Queued:
        receiver = new LTReceiver(kModule);
        break;
    case Kind::OnCallerWhenIdle:
        receiver = new LTReceiver(kModule, LTReceiver::Dispatch::OnCallerWhenIdle);
        break;
    }
    receiver->addAdapter(new RecordingAdapter(kObject, log, hold));
    endpoint.addReceiver(receiver);
    ASSERT_TRUE(endpoint.initialize(port));

    const int holder = connectTo(port), typist = connectTo(port);
    ASSERT_GE(holder, 0);
    ASSERT_GE(typist, 0);
    auto first = makeFrame(kModule, kObject, 0, {0, 0, 0, 0});
    ASSERT_TRUE(writeAll(holder, first.data(), first.size()));
    ASSERT_EQ(started.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    // Many more frames than a connection's buffer holds; meanwhile the first call still runs.
    constexpr int kFrames = 40;
    std::vector<unsigned char> all;
    for (int i = 1; i <= kFrames; ++i) {
        auto f = makeFrame(kModule, kObject, i, numberedPayload(i));
        all.insert(all.end(), f.begin(), f.end());
    }
    ASSERT_TRUE(writeAll(typist, all.data(), all.size()));
    if (GetParam().kind != Kind::Plain) {
        // The typist's connection thread goes on reading (and queueing) while the first call runs.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(log.size(), 1u);
    }
    release.set_value();
    ASSERT_TRUE(waitFor([&] { return log.size() == kFrames + 1; })) << "calls seen: " << log.size();
    auto calls = log.calls();
    for (int i = 1; i <= kFrames; ++i) {
        EXPECT_EQ(calls[static_cast<size_t>(i)].method, i);
        EXPECT_EQ(calls[static_cast<size_t>(i)].payload, numberedPayload(i)) << "call " << i;
    }
    close(holder);
    close(typist);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PayloadsAcrossReceivers,
                         ::testing::Values(PayloadCase{"Plain", Kind::Plain},
                                           PayloadCase{"Queued", Kind::Queued},
                                           PayloadCase{"OnCallerWhenIdle", Kind::OnCallerWhenIdle}),
                         [](const auto& info) { return std::string(info.param.name); });

// The local port and the peer's port of a socket (-1 where it has none).
std::pair<long, long> portsOf(int s) {
    sockaddr_in local{}, peer{};
    socklen_t a = sizeof local, b = sizeof peer;
    long l = getsockname(s, reinterpret_cast<sockaddr*>(&local), &a) == 0 ? ntohs(local.sin_port) : -1;
    long p = getpeername(s, reinterpret_cast<sockaddr*>(&peer), &b) == 0 ? ntohs(peer.sin_port) : -1;
    return {l, p};
}

bool sendsAtOnce(int s) {
    int on = 0;
    socklen_t n = sizeof on;
    return getsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, &n) == 0 && on != 0;
}

// The socket of this process connected to the port (the sender's), or -1.
int socketConnectedTo(long port) {
    for (int fd = 0; fd < 4096; ++fd) {
        auto [local, peer] = portsOf(fd);
        if (peer == port && local != port)
            return fd;
    }
    return -1;
}

// A frame is smaller than loopback's segment, and so is every acknowledgement: held back until the
// TCP acknowledgement of the bytes before (Nagle), they leave late or are carried out by the peer's
// own next write, on every call's path. Both ends of a connection the framework makes send at once.
TEST_F(Endpoint, SenderAndEndpointConnectionsSendEachWriteAtOnce) {
    SocketRemoteSender sender(kModule);
    ASSERT_TRUE(sender.initialize(port));
    unsigned char zero[4] = {};
    sender.send(new PTC::Event(kObject, 1, zero, 4, true, false));
    ASSERT_TRUE(waitFor([&] { return log.size() == 1; }));
    // The endpoint's side: the connection it accepted last.
    const int accepted = endpoint->getLastClientSocket();
    ASSERT_GE(accepted, 0);
    EXPECT_EQ(portsOf(accepted).first, port);
    EXPECT_TRUE(sendsAtOnce(accepted)) << "the endpoint's acknowledgements wait for the peer";
    // The sender's side: the one socket of this process connected to the endpoint's port.
    const int senderSocket = socketConnectedTo(port);
    ASSERT_GE(senderSocket, 0);
    EXPECT_TRUE(sendsAtOnce(senderSocket)) << "the sender's frames wait for the peer";
}

// Before a frame the sender takes the acknowledgements in one read; asked whether the peer is still
// there it reads on to the end, so that a peer that acknowledged and then closed is seen as gone.
TEST(Sender, PeerThatClosedAfterItsAcknowledgementsIsSeenAsGone) {
    const long port = freePort();
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    SocketRemoteSender sender(kModule);
    ASSERT_TRUE(sender.initialize(port));
    const int peer = accept(listener, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    unsigned char zero[4] = {};
    sender.send(new PTC::Event(kObject, 1, zero, 4, true, false));
    std::vector<unsigned char> frame(PTC::kFrameSize);
    ASSERT_EQ(recv(peer, frame.data(), frame.size(), MSG_WAITALL), static_cast<ssize_t>(frame.size()));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(writeAll(peer, PTC::kAck, sizeof PTC::kAck));
    close(peer);
    close(listener);
    // Once the close has reached the sender's socket, behind the acknowledgements, one look sees it.
    const int s = socketConnectedTo(port);
    ASSERT_GE(s, 0);
    ASSERT_TRUE(waitFor([&] {
        pollfd p{s, POLLRDHUP, 0};
        return poll(&p, 1, 0) == 1 && (p.revents & POLLRDHUP);
    }));
    EXPECT_FALSE(sender.checkConnection());
    EXPECT_FALSE(sender.isConnected());
}

TEST(Sender, QueuesCallsUntilTheFirstConnectionAndBoundsTheQueue) {
    LogLines lines;
    long port = freePort();
    SocketRemoteSender sender(kModule);
    sender.initializeAsync(port, true);
    unsigned char payload[4] = {};
    const long total = SocketRemoteSender::kMaxQueuedFrames + 6;
    for (long m = 1; m <= total; ++m)
        sender.send(new PTC::Event(kObject, m, payload, 4, true, false));
    EXPECT_TRUE(lines.contains("wait for the connection"));

    CallLog log;
    SocketRemoteReceiver endpoint(0);
    auto* receiver = new PTC::Receiver(kModule);
    receiver->addAdapter(new RecordingAdapter(kObject, log));
    endpoint.addReceiver(receiver);
    ASSERT_TRUE(endpoint.initialize(port));
    ASSERT_TRUE(waitFor([&] { return log.size() == SocketRemoteSender::kMaxQueuedFrames; }));
    sender.send(new PTC::Event(kObject, 1000, payload, 4, true, false));
    ASSERT_TRUE(waitFor([&] { return log.size() == SocketRemoteSender::kMaxQueuedFrames + 1; }));
    auto calls = log.calls();
    for (size_t i = 0; i < SocketRemoteSender::kMaxQueuedFrames; ++i)
        EXPECT_EQ(calls[i].method, static_cast<long>(i + 1));
    EXPECT_EQ(calls.back().method, 1000);
}

TEST(Sender, ReconnectsToARestartedPeer) {
    long port = freePort();
    SocketRemoteSender sender(kModule);
    sender.initializeAsync(port, true);
    unsigned char payload[4] = {};
    for (int round = 0; round < 2; ++round) {
        CallLog log;
        auto endpoint = std::make_unique<SocketRemoteReceiver>(0);
        auto* receiver = new PTC::Receiver(kModule);
        receiver->addAdapter(new RecordingAdapter(kObject, log));
        endpoint->addReceiver(receiver);
        ASSERT_TRUE(endpoint->initialize(port));
        ASSERT_TRUE(waitFor([&] {
            sender.send(new PTC::Event(kObject, 1, payload, 4, true, false));
            return log.size() > 0;
        }));
        // Each connection is counted: its clients see that the peer was restarted.
        EXPECT_EQ(static_cast<unsigned>(round + 1), sender.connectionCount());
        endpoint.reset();
        ASSERT_TRUE(waitFor([&] {
            sender.send(new PTC::Event(kObject, 1, payload, 4, true, false));
            return !sender.isConnected();
        }));
    }
}

TEST(Sender, OneAttemptFailsWhenNobodyListens) {
    SocketRemoteSender sender(kModule);
    EXPECT_FALSE(sender.initialize(freePort()));
    EXPECT_FALSE(sender.isConnected());
}

TEST(Endpoints, SecondEndpointOnTheSamePortFails) {
    long port = freePort();
    SocketRemoteReceiver a(0), b(0);
    ASSERT_TRUE(a.initialize(port));
    EXPECT_FALSE(b.initialize(port));
    EXPECT_EQ(a.getIdentity(), port);
}

TEST(Endpoints, SecondReceiverWithTheSameIdKeepsTheFirst) {
    long port = freePort();
    CallLog first, second; // before the endpoint: its connection threads end first
    SocketRemoteReceiver endpoint(0);
    ASSERT_TRUE(endpoint.initialize(port));
    auto* a = new PTC::Receiver(kModule);
    a->addAdapter(new RecordingAdapter(kObject, first));
    auto* b = new PTC::Receiver(kModule);
    b->addAdapter(new RecordingAdapter(kObject, second));
    endpoint.addReceiver(a);
    endpoint.addReceiver(b);
    delete b; // not taken by the endpoint
    int s = connectTo(port);
    auto f = makeFrame(kModule, kObject, 1, {0, 0, 0, 0});
    ASSERT_TRUE(writeAll(s, f.data(), f.size()));
    ASSERT_TRUE(waitFor([&] { return first.size() == 1; }));
    EXPECT_EQ(second.size(), 0u);
    close(s);
}

// Receivers are found by the frame's destination whatever its id (a module id or any other); one taken
// back gets no frame afterwards, and one filed again under that id gets the next.
TEST(Endpoints, FramesFollowTheReceiversFiledTakenBackAndFiledAgain) {
    LogLines lines;
    long port = freePort();
    // Receivers taken back outlive the endpoint: a connection thread may still be returning from the
    // call a taken receiver ran when it was taken.
    std::vector<std::unique_ptr<PTC::IReceiver>> taken;
    const long ids[] = {0, kModule, 15, 16, 9999};
    CallLog logs[std::size(ids)];
    SocketRemoteReceiver endpoint(0);
    ASSERT_TRUE(endpoint.initialize(port));
    for (size_t i = 0; i < std::size(ids); ++i) {
        auto* r = new PTC::Receiver(ids[i]);
        r->addAdapter(new RecordingAdapter(kObject, logs[i]));
        endpoint.addReceiver(r);
    }
    int s = connectTo(port);
    auto sendTo = [&](long destination, long method) {
        auto f = makeFrame(destination, kObject, method, {0, 0, 0, 0});
        return writeAll(s, f.data(), f.size());
    };
    for (size_t i = 0; i < std::size(ids); ++i)
        ASSERT_TRUE(sendTo(ids[i], static_cast<long>(i)));
    for (size_t i = 0; i < std::size(ids); ++i) {
        ASSERT_TRUE(waitFor([&] { return logs[i].size() == 1; })) << "receiver " << ids[i];
        EXPECT_EQ(logs[i].calls()[0].method, static_cast<long>(i));
    }
    for (long id : {kModule, 9999L}) {
        taken.emplace_back(endpoint.releaseReceiver(id));
        ASSERT_TRUE(taken.back());
        ASSERT_TRUE(sendTo(id, 50));
    }
    // A frame behind them shows that both were read (and dropped; the log line of the second is held
    // back by the drop log's bound).
    ASSERT_TRUE(sendTo(15, 51));
    ASSERT_TRUE(waitFor([&] { return logs[2].size() == 2; }));
    EXPECT_EQ(logs[1].size(), 1u);
    EXPECT_EQ(logs[4].size(), 1u);
    EXPECT_TRUE(lines.contains("no receiver for destination 1 "));
    CallLog again;
    auto* r = new PTC::Receiver(kModule);
    r->addAdapter(new RecordingAdapter(kObject, again));
    endpoint.addReceiver(r);
    ASSERT_TRUE(sendTo(kModule, 52));
    ASSERT_TRUE(waitFor([&] { return again.size() == 1; }));
    EXPECT_EQ(again.calls()[0].method, 52);
    close(s);
}

TEST(Endpoints, GarbageFromManyConnectionsLeavesAGoodClientServed) {
    long port = freePort();
    CallLog log;
    SocketRemoteReceiver endpoint(0);
    auto* receiver = new LTReceiver(kModule);
    receiver->addAdapter(new RecordingAdapter(kObject, log));
    endpoint.addReceiver(receiver);
    ASSERT_TRUE(endpoint.initialize(port));

    std::mt19937 rng(1234);
    SocketRemoteSender good(kModule);
    ASSERT_TRUE(good.initialize(port));
    unsigned char zero[4] = {};
    for (int round = 0; round < 6; ++round) {
        int s = connectTo(port);
        ASSERT_GE(s, 0);
        for (int i = 0; i < 40; ++i) {
            std::vector<unsigned char> junk;
            switch (rng() % 4) {
            case 0: // random bytes of random size
                junk.resize(rng() % 50000);
                for (auto& b : junk)
                    b = static_cast<unsigned char>(rng());
                break;
            case 1: { // a frame with a random length word and payload
                std::vector<unsigned char> p(rng() % 64);
                for (auto& b : p)
                    b = static_cast<unsigned char>(rng());
                junk = makeFrame(kModule, kObject, static_cast<long>(rng()), p, rng() % 2, rng() % 2,
                                 static_cast<long>(static_cast<int64_t>(rng()) - (1ll << 31)));
                break;
            }
            case 2: // a truncated frame
                junk = makeFrame(kModule, kObject, 1, {1, 2, 3});
                junk.resize(rng() % junk.size());
                break;
            default: // an oversized length word
                junk = makeFrame(kModule, kObject, 1, {}, false, true,
                                 PTC::kMaxPayload + 1 + static_cast<long>(rng() % 1000));
            }
            if (!writeAll(s, junk.data(), junk.size()))
                break;
        }
        close(s);
        good.send(new PTC::Event(kObject, 777, zero, 4, true, false));
        ASSERT_TRUE(waitFor([&] {
            int served = 0;
            for (auto& c : log.calls())
                served += c.method == 777 && c.payload.size() == 4;
            return served == round + 1;
        }));
    }
}

// A connection that ends (reset or closed) part-way through a frame's header or payload.
void cutConnection(long port, size_t bytes, bool reset) {
    int s = connectTo(port);
    ASSERT_GE(s, 0);
    auto frame = makeFrame(kModule, kObject, 1, {0, 0, 0, 0});
    ASSERT_TRUE(writeAll(s, frame.data(), bytes));
    if (reset) {
        linger l{1, 0};
        setsockopt(s, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    }
    close(s);
}

// Dispatched within the bound of 2 s: a fresh client right after a burst of connections.
bool freshClientServed(long port, CallLog& log, long method) {
    const auto start = std::chrono::steady_clock::now();
    int s = connectTo(port);
    if (s < 0)
        return false;
    auto good = makeFrame(kModule, kObject, method, {0, 0, 0, 0});
    bool sent = writeAll(s, good.data(), good.size());
    bool served = sent && waitFor([&] {
                      for (auto& c : log.calls())
                          if (c.method == method)
                              return true;
                      return false;
                  });
    close(s);
    return served && std::chrono::steady_clock::now() - start < std::chrono::seconds(2);
}

TEST_F(Endpoint, AFreshClientIsServedAtOnceAfterConnectionsCutMidFrameOrAFlood) {
    for (int n = 0; n < 20; ++n)
        cutConnection(port, n % 2 ? 30 : PTC::kFrameHeaderSize + 1000, n % 3 != 2);
    EXPECT_TRUE(freshClientServed(port, log, 501)) << "after 20 connections cut mid-frame";
    // 200 connections at once, none of which sends anything; the client comes once they closed.
    std::vector<int> flood;
    for (int n = 0; n < 200; ++n) {
        int s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port));
        (void)connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        flood.push_back(s);
    }
    for (int s : flood) {
        pollfd p{s, POLLOUT, 0};
        poll(&p, 1, 30000);
        close(s);
    }
    EXPECT_TRUE(freshClientServed(port, log, 502)) << "after a flood of 200 connections";
}

// Connections beyond the bound are closed at once with a log line; the ones served go on, and once
// some close a new client is served again.
TEST_F(Endpoint, ConnectionsBeyondTheBoundAreClosedAtOnce) {
    LogLines logged;
    std::vector<int> held;
    auto frame = makeFrame(kModule, kObject, 600, {0, 0, 0, 0});
    // Each held connection has been served (its frame dispatched) before the next one opens.
    for (size_t n = 0; n < SocketRemoteReceiver::kMaxConnections; ++n) {
        int s = connectTo(port);
        ASSERT_GE(s, 0);
        ASSERT_TRUE(writeAll(s, frame.data(), frame.size()));
        held.push_back(s);
        ASSERT_TRUE(waitFor([&] { return log.size() == n + 1; })) << n;
    }
    int beyond = connectTo(port);
    ASSERT_GE(beyond, 0);
    char byte = 0;
    pollfd p{beyond, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 30000), 1);
    EXPECT_EQ(recv(beyond, &byte, 1, 0), 0) << "closed without a read";
    close(beyond);
    EXPECT_TRUE(waitFor([&] { return logged.contains("connections are open already"); }));
    // A held connection is still served.
    auto more = makeFrame(kModule, kObject, 601, {0, 0, 0, 0});
    ASSERT_TRUE(writeAll(held[0], more.data(), more.size()));
    EXPECT_TRUE(waitFor([&] { return log.size() == SocketRemoteReceiver::kMaxConnections + 1; }));
    for (int s : held)
        close(s);
    EXPECT_TRUE(waitFor([&] {
        int s = connectTo(port);
        bool served = s >= 0 && writeAll(s, frame.data(), frame.size()) &&
                      waitFor([&] { return log.size() > SocketRemoteReceiver::kMaxConnections + 1; },
                              std::chrono::seconds(1));
        if (s >= 0)
            close(s);
        return served;
    }));
}

TEST(ModuleIds, IdentityTableWithOwnModuleAsFallback) {
    PTC::setIdentityBase(1000);
    PTC::setOwnModuleId(1);
    struct {
        long identity, module;
    } cases[] = {{1000, 1}, {1001, 2}, {1002, 3}, {1003, 4}, {1004, 5}, {1005, 6},
                 {1006, 1}, {1007, 7}, {1008, 8}, {999, 1},  {1009, 1}};
    for (auto& c : cases)
        EXPECT_EQ(toModuleId(c.identity), c.module) << c.identity;
    PTC::setOwnModuleId(3);
    EXPECT_EQ(toModuleId(1006), 3);
    EXPECT_EQ(toModuleId(1000), 1);
    PTC::setOwnModuleId(1);
}

} // namespace
