// Calls between this process and a real second process over loopback: registration, client ids,
// calls with arguments, callbacks and a notify broadcast to several clients, refused registrations.
#include "ProbeClient.h"
#include "ProbeSamples.h"
#include "PtcProbeBlocksRemoteProxy.h"

#include <cmnfw/ILogManager.h>
#include <fixtures/TempRoot.h>
#include <ptc/MsgPack.h>

#include <gtest/gtest.h>

#include <memory>

using namespace ptctest;

namespace {

class TwoProcesses : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::make_unique<testing_support::TempRootGuard>();
        CSimpleBuffer::simplebuffer_system_init(4, myMalloc, myFree);
        base = freeIdentityBase();
        ASSERT_GT(base, 0);
        PTC::setIdentityBase(base);
        PTC::setOwnModuleId(2);
        peer = std::make_unique<PeerProcess>(base, base);
        ASSERT_EQ(peer->line(), "ready");
    }
    void TearDown() override {
        peer.reset();
        PTC::setIdentityBase(1000);
        PTC::setOwnModuleId(1);
        root.reset();
    }
    std::unique_ptr<testing_support::TempRootGuard> root;
    long base = 0;
    std::unique_ptr<PeerProcess> peer;
};

TEST_F(TwoProcesses, RegisteredClientsGetIdsCallbacksAndBroadcasts) {
    Client a(base + 1, base), b(base + 2, base), c(base + 3, base);
    int idA = a.registerBoth(), idB = b.registerBoth(), idC = c.registerBoth();
    EXPECT_EQ(idA, 1);
    EXPECT_EQ(idB, 2);
    EXPECT_EQ(idC, 3);

    a.probe->sendScalars(idA, probe::sampleScalars());
    for (int i = 0; i < probe::kTexts; ++i)
        b.probe->sendText(idB, probe::sampleText(i), probe::sampleBlock());
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> l(a.state.lock);
        return a.state.scalars.size() == 1;
    }));
    EXPECT_TRUE(probe::sameScalars(a.state.scalars[0], probe::sampleScalars()));
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> l(b.state.lock);
        return b.state.texts.size() == probe::kTexts;
    }));
    for (int i = 0; i < probe::kTexts; ++i) {
        EXPECT_EQ(b.state.texts[i].first, probe::sampleText(i));
        EXPECT_EQ(b.state.texts[i].second, probe::sampleBlock());
    }

    c.probe->broadcast(idC, L"all of you \u00e9");
    for (Client* x : {&a, &b, &c}) {
        ASSERT_TRUE(waitFor([&] {
            std::lock_guard<std::mutex> l(x->state.lock);
            return x->state.broadcasts.size() == 1;
        }));
        EXPECT_EQ(x->state.broadcasts[0], L"all of you \u00e9");
    }
    // A request with a client id the service never gave out is ignored; later ones are served.
    a.probe->broadcast(99, L"nobody");
    a.probe->sendScalars(idA, probe::sampleScalars());
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> l(a.state.lock);
        return a.state.scalars.size() == 2;
    }));
    std::lock_guard<std::mutex> l(a.state.lock);
    EXPECT_EQ(a.state.broadcasts.size(), 1u);
}

TEST_F(TwoProcesses, RegistrationsFromForeignPortsAreRefused) {
    Client good(base + 1, base);
    // A raw registration frame naming the unused identity base+6, then one naming port 2000, then a
    // proper one: the service handles them in order, so when the proper one is answered the two
    // before it have been refused.
    auto* sender = good.factory.senderForService(base);
    for (long port : {base + 6, 2000L}) {
        simplebuffer buffer;
        CSimpleBuffer::simplebuffer_init(&buffer, nullptr, 0);
        CPack_Simplebuffer::pack_simplebuffer_int32(&buffer, 0);
        CPack_Simplebuffer::pack_simplebuffer_int32(&buffer, static_cast<int32_t>(port));
        sender->send(new PTC::Event(120, 7, buffer.data, static_cast<long>(buffer.size), true, false));
        CSimpleBuffer::simplebuffer_destroy(&buffer);
    }
    EXPECT_EQ(peer->line(), "CALL registerCallBack {\"accepted\": false}");
    EXPECT_EQ(peer->line(), "CALL registerCallBack {\"accepted\": false}");
    EXPECT_EQ(good.registerBoth(), 1);
    EXPECT_EQ(peer->line(), "CALL registerCallBack {\"accepted\": true}");
    std::lock_guard<std::mutex> l(good.state.lock);
    EXPECT_EQ(good.state.clientIds, std::vector<int>{1});
}

TEST_F(TwoProcesses, UnknownObjectAndMethodIdsAreIgnored) {
    Client good(base + 1, base);
    auto* sender = good.factory.senderForService(base);
    unsigned char zero[4] = {};
    sender->send(new PTC::Event(119, 1, zero, 4, true, false)); // nobody serves 119
    sender->send(new PTC::Event(120, 0, zero, 4, true, false)); // method 0
    sender->send(new PTC::Event(120, 9, zero, 4, true, false)); // above the highest id
    unsigned char truncated[3] = {0xd2, 0, 0};
    sender->send(new PTC::Event(120, 1, truncated, 3, true, false)); // arguments cut short
    good.probe->ping();
    EXPECT_EQ(peer->line(), "CALL ping {}");
}

// A client id is the service's answer to one registration: each registration gets its own, through the
// one adapter the client made for that interface and target, and a client id that no registration
// awaits (a peer's, over a connection of its own) changes nothing.
TEST_F(TwoProcesses, EachRegistrationTakesOneClientIdThroughOneAdapter) {
    struct Logging {
        Logging() { INIT_LOGGING(L"ptc_proc_tests"); }
        ~Logging() { UNINIT_LOGGING(); }
    } logging;
    LogLines logged;
    Client a(base + 1, base);
    auto ids = [&] {
        std::lock_guard<std::mutex> l(a.state.lock);
        return a.state.clientIds;
    };
    a.probe->registerCallBack(&a.callback);
    ASSERT_TRUE(waitFor([&] { return ids().size() == 1; }));
    a.probe->registerCallBack(&a.callback);
    ASSERT_TRUE(waitFor([&] { return ids().size() == 2; }));
    auto made = logged.matching({"made for interface 121"});
    ASSERT_EQ(made.size(), 1u) << "one adapter for both registrations";
    const long adapter = std::stol(made[0].substr(made[0].find("callback adapter ") + 17));

    int s = connectTo(base + 1);
    ASSERT_GE(s, 0);
    auto hostile = makeFrame(toModuleId(base + 1), adapter, 1, {0xd2, 0, 0, 0, 99}, true);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(writeAll(s, hostile.data(), hostile.size()));
    EXPECT_TRUE(
        waitFor([&] { return !logged.matching({"a client id that no registration awaits"}).empty(); }));
    // The drop log writes one line a second for a kind: a call of no method of the interface, last on
    // the same connection, whose frames are handled in order, says that the three before it were handled
    // (one still on its way would be taken by the next registration).
    auto unknown = makeFrame(toModuleId(base + 1), adapter, 250, {0xd2, 0, 0, 0, 0}, true);
    ASSERT_TRUE(writeAll(s, unknown.data(), unknown.size()));
    EXPECT_TRUE(waitFor([&] { return !logged.matching({"dropped: unknown method"}).empty(); }));
    close(s);
    EXPECT_EQ(ids(), (std::vector<int>{1, 2}));

    // The next registration is answered as before.
    a.probe->registerCallBack(&a.callback);
    ASSERT_TRUE(waitFor([&] { return ids().size() == 3; }));
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(logged.matching({"made for interface 121"}).size(), 1u);
}

} // namespace

// The block probe's proxy hook: its client stubs come with the sample records, no test here calls it.
void probeHookedProxy(PtcProbeBlocksRemoteProxy& stub, int clientID, int value) {
    stub.forward_hooked(clientID, value + 1000);
}
