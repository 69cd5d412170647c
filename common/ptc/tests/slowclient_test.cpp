// Clients that stop reading or go away, with the probe peer as the service: a client that takes no
// frames is given up within the bound while every other client is served; a client that comes back
// registers again and is reached again.
#include "ProbeClient.h"
#include "ProbeSamples.h"
#include "ptc_catalogue.h"

#include <fixtures/TempRoot.h>
#include <ptc/MsgPack.h>

#include <gtest/gtest.h>

#include <poll.h>

#include <memory>

using namespace ptctest;

namespace {

constexpr auto kGuard = std::chrono::seconds(60);

// A client process's endpoint that accepts the service's connection and never reads from it.
class StuckEndpoint {
public:
    explicit StuckEndpoint(long identity) {
        mListen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int on = 1, small = 4096;
        setsockopt(mListen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        setsockopt(mListen, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(identity));
        mOk = bind(mListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && listen(mListen, 4) == 0;
    }
    ~StuckEndpoint() {
        if (mConnection >= 0)
            close(mConnection);
        close(mListen);
    }
    bool ok() const { return mOk; }
    bool accept() {
        pollfd p{mListen, POLLIN, 0};
        if (poll(&p, 1, 30000) != 1)
            return false;
        mConnection = accept4(mListen, nullptr, nullptr, SOCK_CLOEXEC);
        return mConnection >= 0;
    }

private:
    int mListen = -1;
    int mConnection = -1;
    bool mOk = false;
};

class SlowClients : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::make_unique<testing_support::TempRootGuard>();
        CSimpleBuffer::simplebuffer_system_init(4, myMalloc, myFree);
        base = freeIdentityBase();
        ASSERT_GT(base, 0);
        PTC::setIdentityBase(base);
        PTC::setOwnModuleId(2);
        // The service's log lines come on its output as "LOG <line>".
        peer = std::make_unique<PeerProcess>(base, base, std::vector<std::string>{"PTC_PROBE_LOG=1"});
        ASSERT_TRUE(waitFor([&] { return !peer->matching({"ready"}).empty(); }));
    }
    void TearDown() override {
        peer.reset();
        PTC::setIdentityBase(1000);
        PTC::setOwnModuleId(1);
        root.reset();
    }
    size_t broadcasts(Client& c) {
        std::lock_guard<std::mutex> l(c.state.lock);
        return c.state.broadcasts.size();
    }
    // Registers both and waits until the service has handled the notify registration: a call sent after
    // it on the same connection has been answered. Another client's broadcast cannot overtake it then.
    int registerAndSettle(Client& c) {
        int id = c.registerBoth();
        auto answered = [&] {
            std::lock_guard<std::mutex> l(c.state.lock);
            return c.state.scalars.size();
        };
        size_t before = answered();
        c.probe->sendScalars(id, probe::sampleScalars());
        return waitFor([&] { return answered() == before + 1; }) ? id : -1;
    }
    std::string identity(long offset) { return "identity " + std::to_string(base + offset) + " "; }

    std::unique_ptr<testing_support::TempRootGuard> root;
    long base = 0;
    std::unique_ptr<PeerProcess> peer;
};

TEST_F(SlowClients, ClientThatNeverReadsIsGivenUpWhileOthersAreServedAndItsReturnWorks) {
    Client flooder(base + 1, base), other(base + 3, base);
    int idFlooder = registerAndSettle(flooder), idOther = registerAndSettle(other);
    ASSERT_GT(idFlooder, 0);
    ASSERT_GT(idOther, 0);
    {
        StuckEndpoint stuck(base + 2);
        ASSERT_TRUE(stuck.ok());
        // Its notify registration, as a raw frame: adapter 5 at identity base+2, client id 50.
        simplebuffer b;
        CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
        for (long v : {5L, base + 2, 50L})
            CPack_Simplebuffer::pack_simplebuffer_int32(&b, static_cast<int32_t>(v));
        flooder.factory.senderForService(base)->send(
            new PTC::Event(PtcCatalogue::IPtcProbe_ID, PtcCatalogue::IPtcProbe_registerNotify, b.data,
                           static_cast<long>(b.size), true, false));
        CSimpleBuffer::simplebuffer_destroy(&b);
        ASSERT_TRUE(stuck.accept());

        // Each broadcast notifies the three clients; the stuck one's buffers fill after a few hundred.
        const size_t kNotifications = 10000;
        for (size_t i = 0; i < kNotifications; ++i)
            flooder.probe->broadcast(idFlooder, L"n");
        other.probe->sendScalars(idOther, probe::sampleScalars());
        ASSERT_TRUE(waitFor(
            [&] {
                std::lock_guard<std::mutex> l(other.state.lock);
                return other.state.scalars.size() == 2;
            },
            kGuard));
        ASSERT_TRUE(waitFor([&] { return broadcasts(flooder) == kNotifications; }, kGuard));
        ASSERT_TRUE(waitFor([&] { return broadcasts(other) == kNotifications; }, kGuard));

        // One line names it; its registration is released, so nothing more is even tried towards it.
        auto given = peer->matching({"LOG", identity(2), "took no bytes", "treated as gone"});
        EXPECT_EQ(given.size(), 1u);
        EXPECT_TRUE(peer->matching({"LOG", identity(2), "not connected"}).empty());
    }

    // It comes back as a client that reads: it registers again, gets a new id and is reached.
    Client back(base + 2, base);
    int idBack = registerAndSettle(back);
    EXPECT_GT(idBack, idOther);
    other.probe->broadcast(idOther, L"again");
    ASSERT_TRUE(waitFor([&] { return broadcasts(back) == 1; }));
    std::lock_guard<std::mutex> l(back.state.lock);
    EXPECT_EQ(back.state.broadcasts[0], L"again");
}

TEST_F(SlowClients, PanelThatLostItsConnectionRegistersAgainAndReceivesTheNextNotification) {
    Client other(base + 3, base);
    int idOther = registerAndSettle(other);
    int first = 0;
    {
        Client panel(base + 1, base);
        first = registerAndSettle(panel);
        other.probe->broadcast(idOther, L"one");
        ASSERT_TRUE(waitFor([&] { return broadcasts(panel) == 1; }));
    } // the panel process ends: its endpoint closes

    Client again(base + 1, base);
    int second = registerAndSettle(again);
    EXPECT_GT(second, first);
    other.probe->broadcast(idOther, L"two");
    ASSERT_TRUE(waitFor([&] { return broadcasts(again) == 1; }));
    ASSERT_TRUE(waitFor([&] { return broadcasts(other) == 2; }));
    {
        std::lock_guard<std::mutex> l(again.state.lock);
        EXPECT_EQ(again.state.broadcasts[0], L"two");
    }
    EXPECT_EQ(peer->matching({"LOG", identity(1), "registers again"}).size(), 1u);
    EXPECT_TRUE(peer->matching({"LOG", identity(1), "not connected"}).empty());
}

} // namespace
