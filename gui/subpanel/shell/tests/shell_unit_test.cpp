// The shell's parts in one process: the readiness gate and its second asking (manual clock, the
// requests read by a listener at the back-end's identity), the setup hand-over, the registry's
// release, the factory's identities and the message tester's stepping.
#include <subpanelshell/AudioManagerController.h>
#include <subpanelshell/MessageBox.h>
#include <subpanelshell/SubMainController.h>
#include <subpanelshell/SubPanelFactory.h>
#include <subpanelshell/SubUIAudioSetupController.h>

#include <fixtures/FreePort.h>
#include <fixtures/TempRoot.h>
#include <xvfb/QtEnvironment.h>

#include <cmnfw/Clock.h>
#include <ptc/ModuleId.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);

constexpr size_t kFrame = 20480;
constexpr size_t kHeader = 56;

struct Frame {
    long long objectId;
    long long method;
    std::vector<unsigned char> payload;
};

// The back-end's identity played by a thread: keeps every frame's object, method and payload.
class FrameListener {
public:
    explicit FrameListener(long port) {
        mSock = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(mSock, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        bind(mSock, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(mSock, 4);
        mThread = std::thread([this] { run(); });
    }
    ~FrameListener() {
        shutdown(mSock, SHUT_RDWR);
        close(mSock);
        if (mConn >= 0)
            shutdown(mConn, SHUT_RDWR);
        mThread.join();
        if (mConn >= 0)
            close(mConn);
    }
    // Frames of interface object id and method so far, once at least count are in (or after 30 s).
    std::vector<Frame> wait(long long objectId, long long method, size_t count) {
        std::unique_lock<std::mutex> lock(mMutex);
        mCond.wait_for(lock, std::chrono::seconds(30),
                       [&] { return matching(objectId, method).size() >= count; });
        return matching(objectId, method);
    }

private:
    std::vector<Frame> matching(long long objectId, long long method) const {
        std::vector<Frame> out;
        for (const Frame& f : mFrames)
            if (f.objectId == objectId && f.method == method)
                out.push_back(f);
        return out;
    }
    void run() {
        int conn = accept(mSock, nullptr, nullptr);
        if (conn < 0)
            return;
        mConn = conn;
        std::vector<unsigned char> data;
        unsigned char chunk[65536];
        for (;;) {
            ssize_t n = recv(conn, chunk, sizeof chunk, 0);
            if (n <= 0)
                return;
            data.insert(data.end(), chunk, chunk + n);
            std::lock_guard<std::mutex> lock(mMutex);
            while (data.size() >= kFrame) {
                long long words[7];
                std::memcpy(words, data.data(), sizeof words);
                Frame f{words[1], words[2], {}};
                size_t length = words[5] > 0 ? std::min<size_t>(words[5], kFrame - kHeader) : 0;
                f.payload.assign(data.begin() + kHeader, data.begin() + kHeader + length);
                mFrames.push_back(f);
                data.erase(data.begin(), data.begin() + kFrame);
            }
            mCond.notify_all();
        }
    }
    int mSock = -1;
    std::atomic<int> mConn{-1};
    std::thread mThread;
    std::mutex mMutex;
    std::condition_variable mCond;
    std::vector<Frame> mFrames;
};

// The second int32 (0xd2 + 4 big-endian bytes) of a payload: the access channel of getAccessData.
int secondInt32(const std::vector<unsigned char>& p) {
    if (p.size() < 10 || p[5] != 0xd2)
        return -100;
    return static_cast<int32_t>((p[6] << 24) | (p[7] << 16) | (p[8] << 8) | p[9]);
}

constexpr long long kAudioManager = 11;
constexpr long long kGetAccessData = 1;

class MainControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        mBase = fixtures::freeIdentityBase();
        ASSERT_GT(mBase, 0);
        PTC::setIdentityBase(mBase);
        mBackEnd = std::make_unique<FrameListener>(mBase);
        Clock::install(&mClock);
        mMain = new SubMainController();
        mMain->initialize();
        mMain->getClientID(5);
        // The eight requests of the first round.
        ASSERT_EQ(mBackEnd->wait(kAudioManager, kGetAccessData, 4).size(), 4u);
    }
    void TearDown() override {
        // The power controller's release waits its seconds on the clock: moved along meanwhile.
        std::atomic<bool> done{false};
        std::thread mover([&] {
            while (!done) {
                mClock.advance(std::chrono::seconds(1));
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        delete mMain;
        done = true;
        mover.join();
        Clock::install(nullptr);
        mBackEnd.reset();
    }
    void access(int channel) {
        LAAudioDefine::_tagAudioAccessData d;
        d.faderNumber = channel;
        mMain->getAccessDataCallBack(d);
    }
    void others() {
        mMain->getAudioMixerDataCallBack({});
        mMain->getInputListDataCallBack({});
        mMain->getInputEmbeddedLevelDataCallBack({});
        mMain->getAudioSetupFaderNameCallBack({});
        mMain->getAudioSetupInputTypeCallBack({});
        mMain->getAudioSetupInputDelayCallBack({});
        mMain->getAudioSetupFaderOutCallBack({});
        mMain->getAudioSetupMicLineCallBack({});
        mMain->getAudioSetupOscCallBack({});
    }
    int askedForChannel(int channel, size_t atLeast) {
        int n = 0;
        for (const Frame& f : mBackEnd->wait(kAudioManager, kGetAccessData, atLeast))
            n += secondInt32(f.payload) == channel;
        return n;
    }

    testing_support::TempRootGuard mRoot;
    ManualClock mClock;
    long mBase = -1;
    std::unique_ptr<FrameListener> mBackEnd;
    SubMainController* mMain = nullptr;
};

struct GateCase {
    const char* name;
    std::vector<int> channels; // access replies, in order; the other sets come first
    int opens;
};

class GateTable : public MainControllerTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateTable, OpensOncePerCompleteSet) {
    QSignalSpy opened(mMain, &SubMainController::signalInitSuccess);
    others();
    for (int channel : GetParam().channels)
        access(channel);
    EXPECT_EQ(opened.count(), GetParam().opens);
}

INSTANTIATE_TEST_SUITE_P(SubMainController, GateTable,
                         ::testing::Values(GateCase{"InOrder", {0, 1, 2, 3}, 1},
                                           GateCase{"AnyOrder", {3, 1, 0, 2}, 1},
                                           GateCase{"ChannelZeroTwiceWithoutThree", {0, 0, 1, 2}, 0},
                                           GateCase{"RepeatsBeforeTheLast", {2, 2, 1, 0, 1, 3}, 1},
                                           GateCase{"OutsideTheChannels", {0, 1, 2, 7}, 0}),
                         [](const ::testing::TestParamInfo<GateCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(MainControllerTest, MissingChannelIsAskedOnceMoreAfterTenSeconds) {
    QSignalSpy opened(mMain, &SubMainController::signalInitSuccess);
    others();
    for (int channel : {0, 0, 1, 2})
        access(channel);
    mClock.advance(std::chrono::seconds(9));
    mMain->checkOverdueReplies();
    mClock.advance(std::chrono::seconds(1));
    mMain->checkOverdueReplies();
    mMain->checkOverdueReplies();
    EXPECT_EQ(askedForChannel(3, 5), 2);
    EXPECT_EQ(askedForChannel(0, 5), 1);
    access(3);
    EXPECT_EQ(opened.count(), 1);
}

TEST_F(MainControllerTest, ProjectReloadOpensTheGateAgainAndAFifthReplyStartsANewCount) {
    QSignalSpy opened(mMain, &SubMainController::signalInitSuccess);
    others();
    for (int channel : {0, 1, 2, 3})
        access(channel);
    access(0);
    mMain->slotProjectLoadAudioData();
    EXPECT_EQ(mBackEnd->wait(kAudioManager, kGetAccessData, 8).size(), 8u);
    others();
    for (int channel : {1, 2, 3})
        access(channel);
    EXPECT_EQ(opened.count(), 2);
}

TEST_F(MainControllerTest, SetupPartsAreHandedOverOnceInTheirOrder) {
    auto* setup = dynamic_cast<SubUIAudioSetupController*>(ISubUIAudioSetupController::peekInstance());
    ASSERT_NE(setup, nullptr);
    mMain->getAudioSetupOscCallBack({});
    mMain->getAudioSetupMicLineCallBack({});
    mMain->getAudioSetupOscCallBack({});
    mMain->getAudioSetupFaderOutCallBack({});
    mMain->getAudioSetupInputDelayCallBack({});
    mMain->getAudioSetupInputTypeCallBack({});
    EXPECT_TRUE(setup->handOvers().empty());
    mMain->getAudioSetupFaderNameCallBack({});
    EXPECT_EQ(setup->handOvers(),
              (std::vector<std::string>{"names", "types", "delays", "outputs", "micline", "osc"}));
}

TEST(AudioManagerController, ReleaseForgetsTheSetupSingletonAndRepeatsSafely) {
    AudioManagerController registry;
    ISubUIAudioSetupController* setup = registry.getAudioSetupController();
    ASSERT_NE(setup, nullptr);
    auto* access = registry.getAudioAccessController();
    registry.createInstance();
    EXPECT_EQ(registry.getAudioAccessController(), access);
    registry.releaseInstance();
    EXPECT_EQ(ISubUIAudioSetupController::peekInstance(), nullptr);
    EXPECT_EQ(registry.getAudioSetupController(), nullptr);
    EXPECT_EQ(registry.getCameraController(), nullptr);
    registry.releaseInstance();
    EXPECT_EQ(registry.getAudioMixerController(), nullptr);
}

TEST(SubPanelFactory, SenderIdentitiesOfPorts) {
    PTC::setIdentityBase(1000);
    const std::pair<long, long> cases[] = {{1000, 1}, {1001, 2}, {1002, 3}, {1003, 4}, {1004, 5}, {1005, 6},
                                           {1006, 3}, {1007, 7}, {1008, 8}, {999, 3},  {2000, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(SubPanelFactory::toModuleId(c.first), c.second) << c.first;
}

TEST(SubPanelFactory, NoBackChannelForServiceIds) {
    SubPanelFactory factory;
    for (long id : {92L, 95L, 110L})
        EXPECT_EQ(factory.createProxy(id, 0, 1001), nullptr) << id;
}

TEST(MessageBox, NextNameSteps) {
    QMap<QString, int> table;
    for (const auto& entry : MessageDef::messageNameTable())
        table.insert(QString::fromStdString(entry.first), entry.second);
    struct Step {
        const char* from;
        const char* to;
        bool wrapped;
    };
    const Step steps[] = {{"ID_1074", "ID_2001", false}, {"ID_3054", "ID_0001", true},
                          {"ID_0001", "ID_0002", false}, {"ID_xxxx", "ID_0001", false},
                          {"ID_1032", "ID_2001", false}, {"ID_0049", "ID_1001", false}};
    for (const Step& s : steps) {
        bool wrapped = !s.wrapped;
        EXPECT_EQ(MessageBox::nextName(s.from, table, &wrapped), QString(s.to)) << s.from;
        EXPECT_EQ(wrapped, s.wrapped) << s.from;
    }
}
} // namespace
