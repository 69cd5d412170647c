// The titler link with the real factory: while the titler's endpoint is not listening the panel's
// calls return at once, and what was asked for reaches the titler once it listens.
#include <mainpaneltest/ControllerTestSupport.h>

#include <mainpanelcontrollers/TitlerCallBack.h>
#include <mainpanelshell/MainPanelFactory.h>

#include <fixtures/FreePort.h>
#include <ptc/Frame.h>
#include <ptc/ModuleId.h>
#include <ptc_catalogue.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The titler's endpoint: accepts, acknowledges and keeps the frames it gets.
class TitlerEndpoint {
public:
    // Binds to the loopback address only. ok_ becomes true when both bind and listen succeed;
    // SO_REUSEADDR lets the bind pass while old connections on that port are still winding down.
    explicit TitlerEndpoint(long port) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        ok_ = bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(fd_, 8) == 0;
    }
    ~TitlerEndpoint() {
        for (int c : conns_)
            close(c);
        close(fd_);
    }
    bool ok() const { return ok_; }
    // Runs on the test's own thread and must not block it, so each wait has a zero timeout: first
    // the pending connections are accepted, then each open one is drained.
    void poll() {
        pollfd p{fd_, POLLIN, 0};
        while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
            int c = accept(fd_, nullptr, nullptr);
            if (c < 0)
                break;
            conns_.push_back(c);
        }
        for (int c : conns_) {
            pollfd q{c, POLLIN, 0};
            while (::poll(&q, 1, 0) > 0 && (q.revents & POLLIN)) {
                unsigned char buf[65536];
                ssize_t n = recv(c, buf, sizeof buf, 0);
                // A peer that has closed also polls as readable, with recv returning 0. Leaving
                // the loop here avoids spinning on it; the descriptor stays in conns_ until the
                // destructor closes it.
                if (n <= 0)
                    break;
                // MSG_NOSIGNAL keeps a peer that has gone from killing the test with SIGPIPE, and
                // MSG_DONTWAIT keeps a full send buffer from blocking it.
                send(c, PTC::kAck, sizeof PTC::kAck, MSG_NOSIGNAL | MSG_DONTWAIT);
                data_.insert(data_.end(), buf, buf + n);
            }
        }
    }
    // The method ids of the whole frames received, in order.
    std::vector<long> methods() const {
        std::vector<long> out;
        // A trailing partial frame is left out until its remaining bytes arrive: two and a half
        // frames give two ids.
        for (size_t off = 0; off + PTC::kFrameSize <= data_.size(); off += PTC::kFrameSize)
            out.push_back(static_cast<long>(PTC::getFrameWord(data_.data() + off, 2)));
        return out;
    }

private:
    int fd_ = -1;
    bool ok_ = false;
    std::vector<int> conns_;
    std::vector<unsigned char> data_;
};

class TitlerLinkTest : public ctltest::ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        base_ = fixtures::freeIdentityBase();
        ASSERT_GT(base_, 0);
        PTC::setIdentityBase(base_);
        real_ = std::make_unique<MainPanelFactory>();
        ASSERT_TRUE(real_->initialize());
    }
    void TearDown() override {
        // The test hands the titler a raw pointer to real_, so the singleton goes before the
        // factory does.
        TitlerCallBack::clearInstance();
        real_.reset();
        ControllerTest::TearDown();
    }
    long base_ = 0;
    std::unique_ptr<MainPanelFactory> real_;
};

TEST_F(TitlerLinkTest, CallsReturnWhileTheTitlerIsAwayAndReachItOnceItListens) {
    auto* titler = TitlerCallBack::getInstance();
    // Nothing listens at the titler's endpoint: these return without waiting for it.
    titler->initialize(real_.get());
    titler->showTitlerCreate(CALL_TITLER_TITLE2);
    titler->showDialogMaskWidget(true);
    // Created only after the three calls, so that they were made with no listener on this port.
    TitlerEndpoint endpoint(base_ + 3);
    ASSERT_TRUE(endpoint.ok());
    QElapsedTimer guard;
    guard.start();
    // Events and the endpoint share this thread, so each pass serves both. After 60 seconds the
    // loop gives up and the comparison below reports what is missing.
    while (endpoint.methods().size() < 3 && guard.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        endpoint.poll();
        QThread::usleep(1000);
    }
    EXPECT_EQ(endpoint.methods(), (std::vector<long>{PtcCatalogue::ITitler_registerCallBack,
                                                     PtcCatalogue::ITitler_showTitlerCreate,
                                                     PtcCatalogue::ITitler_showDialogMaskWidget}));
}

} // namespace
