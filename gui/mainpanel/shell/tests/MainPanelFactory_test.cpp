// The main panel's factory on a claimed identity block: which ids give stubs and adapters, adapter
// ids in one sequence, one connection per serving process, and calls made before the back-end
// listens reaching it once it does, without the GUI thread waiting.
#include "ShellTestSupport.h"

#include <mainpanelshell/MainPanelFactory.h>

#include "IMessageCenter.h"

#include <fixtures/FreePort.h>
#include <ptc/Frame.h>
#include <ptc/ModuleId.h>

#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using shelltest::waitFor;

// A listener at a port of the block that counts the connections it accepts and keeps their frames.
class Listener {
public:
    // Success is kept in ok_ for the test to assert, because a fatal gtest assertion cannot be
    // used in a constructor. Address reuse lets the bind succeed while connections of an earlier
    // test on that port are still winding down.
    explicit Listener(long port) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        ok_ = bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(fd_, 8) == 0;
    }
    // The accepted sockets are separate descriptors and have to be closed besides the listening
    // one.
    ~Listener() {
        for (int c : conns_)
            close(c);
        close(fd_);
    }
    bool ok() const { return ok_; }
    // Accepts what is waiting and reads what has arrived; no waiting.
    void poll() {
        // A timeout of zero makes this a pure check, so a test can call poll() repeatedly from its
        // wait condition.
        pollfd p{fd_, POLLIN, 0};
        while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
            int c = accept(fd_, nullptr, nullptr);
            if (c < 0)
                break;
            // Both vectors grow together: index i is the same connection in each.
            conns_.push_back(c);
            buffers_.emplace_back();
        }
        for (size_t i = 0; i < conns_.size(); ++i) {
            pollfd q{conns_[i], POLLIN, 0};
            while (::poll(&q, 1, 0) > 0 && (q.revents & POLLIN)) {
                unsigned char buf[65536];
                ssize_t n = recv(conns_[i], buf, sizeof buf, 0);
                // The peer has closed or the read failed. The socket stays in conns_, so
                // connections() goes on counting it.
                if (n <= 0)
                    break;
                // One acknowledgement goes out per read, however many frames the read held. The
                // flags keep a closed peer from raising SIGPIPE and a full send buffer from
                // blocking the test.
                send(conns_[i], PTC::kAck, sizeof PTC::kAck, MSG_NOSIGNAL | MSG_DONTWAIT);
                buffers_[i].insert(buffers_[i].end(), buf, buf + n);
            }
        }
    }
    size_t connections() const { return conns_.size(); }
    // The frames of every connection, whole ones only.
    std::vector<std::vector<unsigned char>> frames() const {
        // Bytes after the last full frame stay out until a later poll() completes them. Frames are
        // grouped by connection, not sorted by arrival across connections.
        std::vector<std::vector<unsigned char>> out;
        for (const auto& b : buffers_)
            for (size_t off = 0; off + PTC::kFrameSize <= b.size(); off += PTC::kFrameSize)
                out.emplace_back(b.begin() + off, b.begin() + off + PTC::kFrameSize);
        return out;
    }

private:
    int fd_ = -1;
    bool ok_ = false;
    std::vector<int> conns_;
    std::vector<std::vector<unsigned char>> buffers_;
};

// Gives each test a factory that has not been initialized, so that a test can set up its listeners
// first and then decide when initialize() runs.
class FactoryTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        base_ = fixtures::freeIdentityBase();
        ASSERT_GT(base_, 0);
        // Set before the factory is made, so that the factory never sees the identity base of an
        // earlier test.
        PTC::setIdentityBase(base_);
        factory_ = std::make_unique<MainPanelFactory>();
    }
    void TearDown() override {
        // The factory goes before the base fixture takes down the surroundings it runs in.
        factory_.reset();
        ShellTest::TearDown();
    }
    long base_ = 0;
    std::unique_ptr<MainPanelFactory> factory_;
};

TEST_F(FactoryTest, TablesGiveStubsAndLeaveOtherIdsUntouched) {
    ASSERT_TRUE(factory_->initialize());
    const long services[] = {1,  4,  7,  9,  11, 13,  16,  18,  21,  24,  27,  29,  31, 33, 36,
                             41, 43, 46, 48, 53, 59,  65,  68,  71,  74,  76,  79,  81, 87, 90,
                             92, 94, 95, 97, 99, 105, 110, 112, 114, 117, 119, 122, 124};
    for (long id : services) {
        void* p = nullptr;
        factory_->createInstance(id, &p);
        EXPECT_NE(p, nullptr) << "interface " << id;
        EXPECT_TRUE(MainPanelFactory::isServiceId(id));
    }
    // A recognisable non-null value shows whether createInstance() wrote anything at all; starting
    // from null would hide a null being written.
    void* sentinel = reinterpret_cast<void*>(0x1234);
    void* p = sentinel;
    // The input-method server and the media service are not the main panel's to call.
    for (long id : {39L, 51L, 0L, -1L, 125L, 1000L}) {
        p = sentinel;
        factory_->createInstance(id, &p);
        EXPECT_EQ(p, sentinel) << "interface " << id;
    }
    // 66 is one of the ids that get an adapter in the next test, so asking for a proxy gives none.
    EXPECT_EQ(factory_->createProxy(66, 0, base_), nullptr);
}

TEST_F(FactoryTest, AdaptersNumberedFromZeroWhateverTheirInterface) {
    ASSERT_TRUE(factory_->initialize());
    struct Target : IMessageCenterCallBack {
        void setClientID(int) override {}
        void getTopWindowCallBack(MessageDefine::_emTopWindow) override {}
    } target;
    PTC::IReceiver* receiver = factory_->receiver();
    // The ids are neither sorted nor close together, so the expected numbers 0, 1 and 2 can only
    // come from the order of creation.
    const long ids[] = {66, 2, 116};
    for (long i = 0; i < 3; ++i) {
        PTC::IAdapterBase* a = factory_->createAdapter(ids[i], receiver, &target);
        ASSERT_NE(a, nullptr) << ids[i];
        EXPECT_EQ(a->getId(), i);
    }
    // Not the panel's: none, and the sequence goes on unchanged.
    EXPECT_EQ(factory_->createAdapter(40, receiver, &target), nullptr);
    EXPECT_EQ(factory_->createAdapter(52, receiver, &target), nullptr);
    // The two refused ids used up no number: after 0, 1 and 2 this adapter gets 3.
    PTC::IAdapterBase* a = factory_->createAdapter(67, receiver, &target);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getId(), 3);
}

TEST_F(FactoryTest, OneConnectionPerServingProcess) {
    // Two ports of the block play two serving processes, and both listen before the factory
    // starts.
    Listener backEnd(base_ + 0), subPanel(base_ + 2);
    ASSERT_TRUE(backEnd.ok() && subPanel.ok());
    ASSERT_TRUE(factory_->initialize());
    void* a = nullptr;
    void* b = nullptr;
    void* c = nullptr;
    factory_->createInstance(65, &a);
    factory_->createInstance(29, &b);
    factory_->createInstance(110, &c);
    ASSERT_TRUE(a && b && c);
    // Two calls through one stub have to arrive as two frames over a single connection.
    static_cast<IMessageCenter*>(a)->getTopWindow(1);
    static_cast<IMessageCenter*>(a)->getTopWindow(2);
    // The listeners have no thread of their own, so the wait condition has to drive them.
    ASSERT_TRUE(waitFor([&] {
        backEnd.poll();
        subPanel.poll();
        return backEnd.frames().size() >= 2 && subPanel.connections() >= 1;
    }));
    EXPECT_EQ(backEnd.connections(), 1u);
    EXPECT_EQ(subPanel.connections(), 1u);
}

TEST_F(FactoryTest, CallsBeforeTheBackEndListensAreSentWhenItDoes) {
    ASSERT_TRUE(factory_->initialize());
    void* p = nullptr;
    factory_->createInstance(65, &p); // returns at once although nobody listens
    ASSERT_NE(p, nullptr);
    struct Target : IMessageCenterCallBack {
        void setClientID(int) override {}
        void getTopWindowCallBack(MessageDefine::_emTopWindow) override {}
    } target;
    static_cast<IMessageCenter*>(p)->registerCallBack(&target);
    // The GUI thread goes on meanwhile.
    int ticks = 0;
    // A zero timer can fire only if the event loop turns, which shows that the unanswered
    // connection attempt is not holding the thread.
    QObject ticker;
    QTimer::singleShot(0, &ticker, [&] { ++ticks; });
    ASSERT_TRUE(waitFor([&] { return ticks == 1; }));
    // The port opens only now, so a frame arriving here was kept from the call made earlier.
    Listener backEnd(base_ + 0);
    ASSERT_TRUE(backEnd.ok());
    ASSERT_TRUE(waitFor([&] {
        backEnd.poll();
        return !backEnd.frames().empty();
    }));
    const auto frame = backEnd.frames().front();
    // The first frame names the target object, which is the interface id the stub was created for,
    // and the method called on it.
    EXPECT_EQ(PTC::getFrameWord(frame.data(), PTC::kWordObject), 65);
    EXPECT_EQ(PTC::getFrameWord(frame.data(), PTC::kWordMethod), 8); // registerCallBack
}

TEST_F(FactoryTest, EndpointInUseFailsWithLogLine) {
    // The panel's own endpoint is at the base plus 1. Occupying it has to make initialize() fail
    // and leave exactly one log line.
    Listener own(base_ + 1);
    ASSERT_TRUE(own.ok());
    EXPECT_FALSE(factory_->initialize());
    EXPECT_EQ(logLinesWith("the panel's endpoint"), 1);
}

} // namespace
