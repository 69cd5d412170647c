// Frames and calls that are not run: each kind gives one log line and no dispatch, and a flood of them
// gives a bounded number of lines (one per kind and connection each second, with the count of the rest).
#include "IPtcProbe.h"
#include "PtcProbeAdapter.h"
#include "TestSupport.h"

#include <ptc/DropLog.h>
#include <ptc/Receiver.h>
#include <ptc/SocketRemoteReceiver.h>
#include <ptc/SocketRemoteSender.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <ostream>
#include <string>

using namespace ptctest;

namespace {

constexpr long kModule = 1;
constexpr long kObject = 42;
constexpr long kProbe = 120;

// The drop logs' clock, moved by hand: a flood sent "within one second" whatever the machine's speed.
std::atomic<long> gSeconds{1000};
PTC::DropLog::TimePoint testNow() {
    return PTC::DropLog::TimePoint(std::chrono::seconds(gSeconds.load()));
}

struct CountingProbe : IPtcProbe {
    explicit CountingProbe(std::atomic<int>& calls) : calls(calls) {}
    void sendScalars(int, ProbeDefine::_tagScalars) override { ++calls; }
    void sendText(int, std::wstring, std::string) override { ++calls; }
    void ping() override { ++calls; }
    void broadcast(int, std::wstring) override { ++calls; }
    void registerCallBack(IPtcProbeCallBack*) override { ++calls; }
    void registerNotify(tagPtcProbeNotify) override { ++calls; }
    void unregisterCallBack(int) override { ++calls; }
    void unregisterNotify(int) override { ++calls; }
    std::atomic<int>& calls;
};

struct DropCase {
    const char* name;
    long destination, object, method, lengthWord;
    const char* logged; // what the one line says
};

void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

class Drops : public ::testing::TestWithParam<DropCase> {
protected:
    void SetUp() override {
        PTC::DropLog::setClock(&testNow);
        port = freePort();
        endpoint = std::make_unique<SocketRemoteReceiver>(0);
        ASSERT_TRUE(endpoint->initialize(port));
        auto* receiver = new PTC::Receiver(kModule);
        receiver->addAdapter(new RecordingAdapter(kObject, log));
        auto* probe = new PtcProbeAdapter(kProbe);
        probe->setTarget(static_cast<IPtcProbe*>(new CountingProbe(probeCalls)));
        receiver->addAdapter(probe);
        endpoint->addReceiver(receiver);
        socket = connectTo(port);
        ASSERT_GE(socket, 0);
    }
    void TearDown() override {
        close(socket);
        endpoint.reset();
        PTC::DropLog::setClock(nullptr);
    }
    // Sends the case's frame n times, then a good call; true once the good call arrived, so that
    // everything before it has been handled.
    bool sendAndSettle(int n) {
        const DropCase& c = GetParam();
        auto bad = makeFrame(c.destination, c.object, c.method, {0, 0, 0, 0}, false, true, c.lengthWord);
        for (int i = 0; i < n; ++i)
            if (!writeAll(socket, bad.data(), bad.size()))
                return false;
        auto good = makeFrame(kModule, kObject, 5, {0, 0, 0, 0});
        size_t before = log.size();
        return writeAll(socket, good.data(), good.size()) &&
               waitFor([&] { return log.size() == before + 1; });
    }
    size_t lines(LogLines& l) { return l.matching({GetParam().logged}).size(); }

    long port = 0;
    int socket = -1;
    CallLog log;
    std::atomic<int> probeCalls{0};
    std::unique_ptr<SocketRemoteReceiver> endpoint;
};

TEST_P(Drops, OneLineEachAndABoundedNumberForAFlood) {
    LogLines logged;
    ASSERT_TRUE(sendAndSettle(1));
    EXPECT_EQ(lines(logged), 1u);
    // Nothing but the good calls reached an adapter.
    EXPECT_EQ(log.size(), 1u);
    for (auto& call : log.calls())
        EXPECT_EQ(call.method, 5);
    EXPECT_EQ(probeCalls.load(), 0);

    gSeconds += 1;
    const int kFlood = 10000;
    ASSERT_TRUE(sendAndSettle(kFlood));
    EXPECT_EQ(lines(logged), 2u) << "a flood within one second gives one line";
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(probeCalls.load(), 0);

    // A second later the next one is logged with the count of those that were not.
    gSeconds += 1;
    ASSERT_TRUE(sendAndSettle(1));
    auto all = logged.matching({GetParam().logged});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_NE(all.back().find("(9999 more like it not logged)"), std::string::npos) << all.back();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Drops,
    ::testing::Values(
        DropCase{"LengthMinusOne", kModule, kObject, 1, -1, "payload length -1"},
        DropCase{"LengthZero", kModule, kObject, 1, 0, "payload length 0"},
        DropCase{"Length20425", kModule, kObject, 1, 20425, "payload length 20425 exceeds the frame"},
        DropCase{"UnknownDestination", 9, kObject, 1, 4, "no receiver for destination 9"},
        DropCase{"UnknownObject", kModule, 4242, 1, 4, "call 4242/1 dropped: no adapter"},
        DropCase{"UnknownMethod", kModule, kProbe, 99, 4, "PtcProbeAdapter: call 99 dropped: unknown method"},
        // Four zero bytes: a client id of 0, then no text where sendText has one.
        DropCase{"UndecodablePayload", kModule, kProbe, 2, 4, "PtcProbeAdapter::sendText: text:"}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

// Calls a sender cannot deliver are logged boundedly too: a flood to a peer that is gone.
TEST(SenderDrops, CallsToAPeerThatIsGoneAreLoggedBoundedly) {
    PTC::DropLog::setClock(&testNow);
    LogLines logged;
    long port = freePort();
    auto endpoint = std::make_unique<SocketRemoteReceiver>(0);
    ASSERT_TRUE(endpoint->initialize(port));
    SocketRemoteSender sender(kModule);
    ASSERT_TRUE(sender.initialize(port));
    endpoint.reset();
    unsigned char zero[4] = {};
    ASSERT_TRUE(waitFor([&] {
        sender.send(new PTC::Event(kObject, 1, zero, 4, true, false));
        return sender.isGone();
    }));
    gSeconds += 1;
    for (int i = 0; i < 10000; ++i)
        sender.send(new PTC::Event(kObject, 1, zero, 4, true, false));
    std::string identity = "identity " + std::to_string(port);
    EXPECT_EQ(logged.matching({identity, "dropped: not connected"}).size(), 1u);
    EXPECT_EQ(logged.matching({identity, "treated as gone"}).size(), 1u);
    PTC::DropLog::setClock(nullptr);
}

} // namespace
