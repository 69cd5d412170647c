// The shell's parts in one process: the readiness gate and its second asking (manual clock, the
// requests read by a listener at the back-end's identity), the setup hand-over, the registry's
// release, the factory's identities and the message tester's stepping.
#include <subpanelsetup/ISysSetupManagerController.h>
#include <subpanelsetup/SystemSetupManagerReceivers.h>
#include <subpanelshell/AudioManagerController.h>
#include <subpanelshell/MessageBox.h>
#include <subpanelshell/SubCurrentStatusManagerCallBack.h>
#include <subpanelshell/SubMainController.h>
#include <subpanelshell/SubMessageController.h>
#include <subpanelshell/SubPanelController.h>
#include <subpanelshell/SubPanelFactory.h>
#include <subpanelshell/SubProjectDataManager.h>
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
// GoogleTest owns the registered environment and sets it up before the first test; a
// namespace-level constant gets it registered before main runs.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);

// Frames have a fixed size on the wire, whatever their payload's length. The header's seven words
// of 8 bytes take 56, which leaves 20424 bytes for the payload.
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
    // Binding and listening happen here, before the thread starts, so a peer that connects right
    // after construction is queued even if accept has not been reached yet.
    explicit FrameListener(long port) {
        mSock = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        // Allows the port to be bound again while an earlier connection on it is still in its
        // closing wait.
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
        // The shutdowns end a blocked accept or recv; without them the join below could wait for
        // ever.
        shutdown(mSock, SHUT_RDWR);
        close(mSock);
        if (mConn >= 0)
            shutdown(mConn, SHUT_RDWR);
        // The connection is closed only after the join, so the thread cannot read from a
        // descriptor number that has meanwhile been given to something else.
        mThread.join();
        if (mConn >= 0)
            close(mConn);
    }
    // Frames of interface object id and method so far, once at least count are in (or after 30 s).
    std::vector<Frame> wait(long long objectId, long long method, size_t count) {
        std::unique_lock<std::mutex> lock(mMutex);
        // The condition is tested before any waiting, so a count of 0 returns at once with what is
        // in. After a timeout the list is simply shorter than asked, and callers have to check its
        // size.
        mCond.wait_for(lock, std::chrono::seconds(30),
                       [&] { return matching(objectId, method).size() >= count; });
        return matching(objectId, method);
    }

private:
    // Reads mFrames without locking, so the caller must hold mMutex. wait does, and its predicate
    // also runs with the lock held.
    std::vector<Frame> matching(long long objectId, long long method) const {
        std::vector<Frame> out;
        for (const Frame& f : mFrames)
            if (f.objectId == objectId && f.method == method)
                out.push_back(f);
        return out;
    }
    void run() {
        // One connection is accepted, so the frames read are those of a single peer, in the order
        // it sent them.
        int conn = accept(mSock, nullptr, nullptr);
        if (conn < 0)
            return;
        // Atomic because the destructor looks at it from the test's thread.
        mConn = conn;
        std::vector<unsigned char> data;
        unsigned char chunk[65536];
        for (;;) {
            ssize_t n = recv(conn, chunk, sizeof chunk, 0);
            if (n <= 0)
                return;
            data.insert(data.end(), chunk, chunk + n);
            // The lock is taken after recv has returned, so a test can search the frames while
            // this thread waits for data.
            std::lock_guard<std::mutex> lock(mMutex);
            // TCP keeps no frame borders. A full chunk of 65536 bytes holds three whole frames,
            // 61440 bytes, and the other 4096 stay in data until the rest of their frame arrives.
            while (data.size() >= kFrame) {
                long long words[7];
                std::memcpy(words, data.data(), sizeof words);
                // Word 1 is the object id, word 2 the method and word 5 the payload's length, all
                // in the machine's own byte order.
                Frame f{words[1], words[2], {}};
                // A length of zero or less gives an empty payload, and one above 20424 is cut to
                // what the frame can hold.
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

// The items of a payload as the message-pack forms the stubs write: integers and raw strings (a wide
// string travels as UTF-8 with its terminating zero, read here without it).
struct Item {
    // Exactly one of number and text is meaningful; the helpers below leave the other at its
    // default, so the comparison can look at all three fields.
    bool isText = false;
    long long number = 0;
    std::string text;
    bool operator==(const Item& o) const {
        return isText == o.isText && number == o.number && text == o.text;
    }
};
Item num(long long v) {
    return Item{false, v, {}};
}
Item str(const char* t) {
    return Item{true, 0, t};
}
// GoogleTest finds this operator when it prints items that differ, so a failure shows values
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Item& i) {
    return i.isText ? os << '"' << i.text << '"' : os << i.number;
}

std::vector<Item> items(const std::vector<unsigned char>& p) {
    std::vector<Item> out;
    size_t i = 0;
    // Reads n bytes, highest first, and moves i past them: 01 2c gives 300. The at call throws on
    // a payload that ends too early.
    auto be = [&](size_t n) {
        unsigned long long v = 0;
        for (size_t k = 0; k < n; ++k)
            v = (v << 8) | p.at(i + k);
        i += n;
        return v;
    };
    while (i < p.size()) {
        unsigned char b = p[i++];
        // A byte up to 0x7f is its own value, and one from 0xe0 up is a small negative number,
        // 0xff being -1. The booleans 0xc2 and 0xc3 become 0 and 1, so expected flags can be
        // written as num(0) and num(1).
        if (b <= 0x7f)
            out.push_back(num(b));
        else if (b >= 0xe0)
            out.push_back(num(static_cast<signed char>(b)));
        else if (b == 0xc2 || b == 0xc3)
            out.push_back(num(b == 0xc3));
        else if (b == 0xcc || b == 0xcd || b == 0xce)
            out.push_back(num(static_cast<long long>(be(b == 0xcc ? 1 : b == 0xcd ? 2 : 4))));
        else if (b == 0xd0)
            out.push_back(num(static_cast<int8_t>(be(1))));
        else if (b == 0xd1)
            out.push_back(num(static_cast<int16_t>(be(2))));
        else if (b == 0xd2)
            out.push_back(num(static_cast<int32_t>(be(4))));
        else if ((b >= 0xa0 && b <= 0xbf) || b == 0xda) {
            // The short form has its length in the marker itself, 0xa3 meaning three bytes, while
            // 0xda is followed by a length of two bytes.
            size_t n = b == 0xda ? be(2) : b - 0xa0;
            std::string t(p.begin() + i, p.begin() + i + n);
            i += n;
            if (!t.empty() && t.back() == '\0')
                t.pop_back();
            out.push_back(str(t.c_str()));
        } else {
            // The length of a form not handled here is unknown, so reading stops. The question
            // mark stays in the result and shows up in the comparison.
            out.push_back(str("?"));
            break;
        }
    }
    return out;
}

constexpr long long kAudioManager = 11;
constexpr long long kGetAccessData = 1;

// Runs a real main controller against the listener. The requests it sends are checked on the wire,
// while the replies are made by calling its callbacks directly.
class MainControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        mBase = fixtures::freeIdentityBase();
        ASSERT_GT(mBase, 0);
        // The base has to be set before the controller starts, since ports are derived from it,
        // and the listener takes the base port itself as the back-end's.
        PTC::setIdentityBase(mBase);
        mBackEnd = std::make_unique<FrameListener>(mBase);
        // Installed before the controller exists, so the times it notes are on the manual clock
        // from the start.
        Clock::install(&mClock);
        mMain = new SubMainController();
        mMain->initialize();
        // The listener only reads and never answers, so the client id that a back-end would send
        // is handed in here.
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
        // The clock is taken out only when the mover and the controller, which both use it, are
        // gone. The listener goes last, so the controller still has its peer during the release.
        Clock::install(nullptr);
        mBackEnd.reset();
    }
    // One access data reply for a channel; the rest of the record keeps its defaults.
    void access(int channel) {
        LAAudioDefine::_tagAudioAccessData d;
        d.faderNumber = channel;
        mMain->getAccessDataCallBack(d);
    }
    // The nine replies besides the access data, with default contents. Together with access
    // channels 0 to 3 they make up a complete set.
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
    // atLeast counts the requests for every channel together, including the four of the first
    // round, and the result counts only those for the given channel.
    int askedForChannel(int channel, size_t atLeast) {
        int n = 0;
        for (const Frame& f : mBackEnd->wait(kAudioManager, kGetAccessData, atLeast))
            n += secondInt32(f.payload) == channel;
        return n;
    }

    // Declared first and therefore destroyed last, so the temporary root outlives the other
    // members.
    testing_support::TempRootGuard mRoot;
    ManualClock mClock;
    long mBase = -1;
    std::unique_ptr<FrameListener> mBackEnd;
    // A plain pointer, because TearDown must delete it at a chosen moment, while the mover thread
    // is advancing the clock.
    SubMainController* mMain = nullptr;
};

struct GateCase {
    const char* name;
    std::vector<int> channels; // access replies, in order; the other sets come first
    int opens;
};
// A case's parameter prints as its name: the default printer dumps the record's bytes, padding among
// them, which the memory checker reports as reads of uninitialised memory in every case's process.
void PrintTo(const GateCase& c, std::ostream* os) {
    *os << c.name;
}

class GateTable : public MainControllerTest, public ::testing::WithParamInterface<GateCase> {};

// What counts is which channels have answered, not how many replies came. 0, 0, 1, 2 are four
// replies without channel 3 and open nothing, while 2, 2, 1, 0, 1, 3 opens once, at the final 3.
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
                             // GoogleTest builds the test's name from this, so the case names must
                             // be distinct and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// Channel 0 answers twice and 3 not at all. After nine seconds the check does nothing, at ten it
// asks for channel 3 again, and the check right after that stays silent.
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
    // Five requests in all: the four of the first round and the repeated one. Channel 3 therefore
    // occurs twice and channel 0, which had answered, once.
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
    // The gate has already opened, so this reply belongs to the next set. It still counts after
    // the reload, which is why channels 1, 2 and 3 are enough below.
    access(0);
    mMain->slotProjectLoadAudioData();
    // The reload asks for the four channels again, which makes eight access requests with those of
    // the first round.
    EXPECT_EQ(mBackEnd->wait(kAudioManager, kGetAccessData, 8).size(), 8u);
    others();
    for (int channel : {1, 2, 3})
        access(channel);
    EXPECT_EQ(opened.count(), 2);
}

// No media service listens here: the start-up wait for it runs on the event loop until 60 s have
// passed on the clock and then goes on; the back-end, which listens, leaves the list at the first tick.
TEST_F(MainControllerTest, StartUpWaitForAnAbsentPeerEndsAfterSixtySeconds) {
    const long media = mBase + 8;
    auto awaited = [&] { return mMain->awaitedPorts(); };
    // Turns the event loop until the condition holds. The limit of 20 seconds uses the real steady
    // clock, because the manual one stands still unless the test moves it.
    auto settle = [&](auto done) {
        for (auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);
             !done() && std::chrono::steady_clock::now() < guard;)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return done();
    };
    // Waiting for exactly this list shows that the back-end's port has dropped out and the media
    // port is the only one left.
    ASSERT_TRUE(settle([&] { return awaited() == std::vector<long>{media}; }));
    mClock.advance(std::chrono::seconds(60));
    EXPECT_TRUE(settle([&] { return awaited().empty(); }));
}

TEST_F(MainControllerTest, SetupPartsAreHandedOverOnceAllSixAreIn) {
    // Peeking makes sure that the controller under test is the one the main controller created; a
    // plain get would create one and hide its absence.
    auto* setup = dynamic_cast<SubUIAudioSetupController*>(ISubUIAudioSetupController::peekInstance());
    ASSERT_NE(setup, nullptr);
    LAAudioDefine::_tagFaderNameOfAudioSetup names;
    names.faderName[2] = L"Vocal";
    LAAudioDefine::_tagFaderInputTypeOfAudioSetup types;
    types.inputType[3] = 5; // the right input of fader 2 (fader 1 L, fader 1 R, fader 2 L, ...)
    types.inputType[6] = 9; // the left input of fader 4
    LAAudioDefine::_tagFaderInputDelayOfAudioSetup delays;
    delays.inputDelay[1] = 2.5f;
    LAAudioDefine::_tagFaderOutOfAudioSetup outs;
    outs.MIXOutDelay = 3.0f;
    outs.isPGMOut = true;
    LAAudioDefine::_tagMICLineAudioSetup micLine;
    micLine.micLineLevel[4] = 2;
    LAAudioDefine::_tagOSCAudioSetup osc;
    osc.oscLevel = 7.5f;
    mMain->getAudioSetupOscCallBack(osc);
    mMain->getAudioSetupMicLineCallBack(micLine);
    // The repeated part must not pass for the missing one. Six replies arrive before the checks,
    // but only five different parts, so the getters below still give their defaults.
    mMain->getAudioSetupOscCallBack(osc);
    mMain->getAudioSetupFaderOutCallBack(outs);
    mMain->getAudioSetupInputDelayCallBack(delays);
    mMain->getAudioSetupInputTypeCallBack(types);
    EXPECT_EQ(setup->getOSCLevel(), 0.0f);
    EXPECT_EQ(setup->getInputChannelAssignFaderName(2), L"");
    mMain->getAudioSetupFaderNameCallBack(names);
    EXPECT_EQ(setup->getInputChannelAssignFaderName(2), L"Vocal");
    // The input types lie in left and right pairs, and the getters count faders from 0: index 3 is
    // 1 * 2 + 1, the right input of fader 1, and index 6 is 3 * 2, the left input of fader 3.
    // Index 7, the right input of that fader, was not set and reads 0.
    EXPECT_EQ(setup->getTypeInputR(1), 5);
    EXPECT_EQ(setup->getTypeInputL(3), 9);
    EXPECT_EQ(setup->getTypeInputR(3), 0);
    EXPECT_EQ(setup->getInputDelay(1), 2.5f);
    EXPECT_EQ(setup->getMIXOutDelay(), 3.0f);
    EXPECT_TRUE(setup->getIsPGMOut());
    EXPECT_EQ(setup->getMicOrLineLevel(4), 2);
    EXPECT_EQ(setup->getOSCLevel(), 7.5f);
}

TEST_F(MainControllerTest, MessageFormsFillTheRecordAsTheirTableSays) {
    auto* messages = SubMessageController::getInstance();
    messages->setClientID(7);
    messages->postMessage(MessageDef::ID_1010);
    messages->postMessage(MessageDef::ID_1028, QString("one"));
    messages->postMessage(MessageDef::ID_2001, QString("a"), QString("b"));
    // The letter U+00E9 shows the conversion to UTF-8, since it has to arrive as the two bytes c3
    // a9.
    messages->postMessage(MessageDef::ID_1029, 8, QString("t\u00e9xt"));
    auto posted = mBackEnd->wait(65, 3, 4);
    ASSERT_EQ(posted.size(), 4u);
    // A row holds the client id, a 2 common to all four, the number argument or -1, the second
    // text, the first text and a number belonging to the message. The second text comes before the
    // first, so posting a and b gives b, then a.
    const std::vector<Item> expected[] = {
        {num(7), num(2), num(-1), str(""), str(""), num(43)},
        {num(7), num(2), num(-1), str(""), str("one"), num(53)},
        {num(7), num(2), num(-1), str("b"), str("a"), num(133)},
        {num(7), num(2), num(8), str(""), str("t\xc3\xa9xt"), num(177)},
    };
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(items(posted[k].payload), expected[k]) << k;
}

TEST_F(MainControllerTest, EveryCloseIsRelayedAndANewControllerPostsNothingUntilInitialized) {
    QSignalSpy closed(SubMessageController::getInstance(), &ISubMessageController::signalCloseMessage);
    SubMessageController::getInstance()->closeMessageNotify(MessageDefine::_tagCloseParam{-1, 1, 12});
    EXPECT_EQ(closed.count(), 1);
    // Drops the controller that the main controller had initialized; the next get creates a fresh
    // one that has not been.
    ISubMessageController::clearInstance();
    ISubMessageController::getInstance()->postMessage(MessageDef::ID_1010);
    // The id arrives after the post, which shows that the post was not merely held back until an
    // id was known.
    SubMessageController::getInstance()->setClientID(3);
    // A later frame on the same connection (the status client's first request, on its id) shows that
    // nothing was posted before it.
    static_cast<SubCurrentStatusManagerCallBack*>(ISubCurrentStatusManager::getInstance())->getClientID(4);
    EXPECT_EQ(mBackEnd->wait(29, 70, 1).size(), 1u);
    // A count of 0 returns at once; the frame awaited above has already shown that an earlier post
    // would be in by now.
    EXPECT_TRUE(mBackEnd->wait(65, 3, 0).empty());
}

// The flag goes out on a change only, under the client id held: none before the id comes, and the
// id itself while the reply to the first request (whose record carries the id) is still on its way.
TEST_F(MainControllerTest, FileManagerFlagIsSentOnChangeOnlyUnderTheIdHeld) {
    auto* status = static_cast<SubCurrentStatusManagerCallBack*>(ISubCurrentStatusManager::getInstance());
    // There is no client id yet, so the flag is stored without a frame, and the getter already
    // gives the new value.
    status->setShowFileManagerMessageBox(true);
    EXPECT_TRUE(status->getShowFileManagerMessageBox());
    status->getClientID(4);
    // The stored flag is true, so these four calls send false, true, nothing and false: three
    // frames, each under id 4.
    status->setShowFileManagerMessageBox(false);
    status->setShowFileManagerMessageBox(true);
    status->setShowFileManagerMessageBox(true);
    status->setShowFileManagerMessageBox(false);
    // The first request went out once. The listener never answers it, so the flags above were sent
    // with its reply still outstanding.
    ASSERT_EQ(mBackEnd->wait(29, 70, 1).size(), 1u);
    auto sent = mBackEnd->wait(29, 32, 3);
    const std::vector<Item> expected[] = {{num(4), num(0)}, {num(4), num(1)}, {num(4), num(0)}};
    ASSERT_EQ(sent.size(), 3u);
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(items(sent[k].payload), expected[k]) << k;
    EXPECT_FALSE(status->getShowFileManagerMessageBox());
}

// The setup controller's seventeen signals reach the window through the main controller's.
TEST_F(MainControllerTest, TheInputLanguageOfTheSetupControllerIsRelayed) {
    std::vector<int> relayed;
    QObject::connect(mMain, &SubMainController::signalsChangeInputLanguage,
                     [&](SystemSetupDef::emInputLanguageType l) { relayed.push_back(static_cast<int>(l)); });
    // The signal is emitted straight on the setup controller, so the test covers the relay alone
    // and needs no reply from a back-end.
    emit ISysSetupManagerController::getInstance()->signalsChangeInputLanguage(
        static_cast<SystemSetupDef::emInputLanguageType>(2));
    EXPECT_EQ(relayed, std::vector<int>{2});
}

// Without the input list controller the embedded id stays the one the buttons were shown with.
TEST(SubMainController, EmbeddedIdIsKeptUntilTheInputListControllerExists) {
    testing_support::TempRootGuard root;
    SubMainController main; // not initialized: no feature controllers yet
    std::vector<int> ports;
    QObject::connect(&main, &SubMainController::signalButtonShow,
                     [&](int32_t port, SubCommonDefine::SIGNALTYPE) { ports.push_back(port); });
    // This id does not take effect, so the signal below still carries the initial 0 and not 7.
    main.setEmbeddedInputId(7);
    main.sendSignalButtonShow(static_cast<SubCommonDefine::SIGNALTYPE>(3));
    EXPECT_EQ(ports, std::vector<int>{0});
}

// The main panel's notify receiver as the sub panel's own code reaches it: every call it gets, in order.
class RecordingPanelNotify : public ISubPanelControllerNotify {
public:
    std::vector<std::string> calls;
    void note(const char* name, bool on) { calls.push_back(std::string(name) + (on ? " 1" : " 0")); }
    void sendQEventNotify(SubCommonDefine::KEYBOARD_TYPE) override {}
    void sendCameraTabShowNotify(bool) override {}
    void sendSoftKeyBoardNotify(bool) override {}
    void sendCamInitStatusNotify(CameraCtrl::tagCamInitStatus) override {}
    void sendCamConnectionNotify(CameraCtrl::tagCamConnectionStatus) override {}
    void sendModeDialogShowNotify(bool) override {}
    void sendRebootDialogShowNotify(bool) override {}
    void sendCamWidgetShowStatus(bool on) override { note("camera", on); }
    void sendInputTabShowNotify(bool on) override { note("input", on); }
    void sendMediaPlayerTabShowNotify(bool on) override { note("player", on); }
    void MediaPlayerOpenNotify(bool) override {}
    void sendEmbeddedAudioStatus(bool) override {}
    void sendEmbeddedAudioStatusForInitial(bool) override {}
    void enterRecordingPanel() override {}
};

struct ChangeCase {
    const char* name;
    std::vector<std::pair<char, bool>> calls; // c camera widget, i input tab, p media player tab
    std::vector<std::string> sent;
};
void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class ChangeOnlyTable : public MainControllerTest, public ::testing::WithParamInterface<ChangeCase> {};

// The served object the main panel registers with is not the singleton the main controller sends
// through: the registration on a second object must reach the singleton's sends.
TEST_P(ChangeOnlyTable, SentOnlyWhenTheStateOfItsKindChanges) {
    auto* target = new RecordingPanelNotify(); // the controller owns it from here on
    SubPanelController served;
    served.registerNotify(_tagISubPanelControllerNotify{target, 1});
    // The calls go through the main controller, so they pass its singleton and not the served
    // object that holds the registration.
    for (auto [kind, on] : GetParam().calls) {
        if (kind == 'c')
            mMain->setCameraWidgetShow(on);
        else if (kind == 'i')
            mMain->sendInputTabShowNotify(on);
        else
            mMain->sendMediaPlayerTabShowNotify(on);
    }
    EXPECT_EQ(target->calls, GetParam().sent);
}

// Each kind starts as false, so a false at the start is no change. In the last case the second
// input true is dropped although other kinds came in between, and so is the second player false:
// six calls give four sends.
INSTANTIATE_TEST_SUITE_P(
    SubMainController, ChangeOnlyTable,
    ::testing::Values(
        ChangeCase{"FalseAtStartSendsNothing", {{'c', false}, {'i', false}, {'p', false}}, {}},
        ChangeCase{
            "SecondTrueSendsNothing", {{'c', true}, {'c', true}, {'c', false}}, {"camera 1", "camera 0"}},
        ChangeCase{"EachKindKeepsItsOwnLastState",
                   {{'i', true}, {'p', true}, {'c', true}, {'i', true}, {'p', false}, {'p', false}},
                   {"input 1", "player 1", "camera 1", "player 0"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The second registration has a null target and must not displace the first. The send goes through
// the singleton although both registrations were made on another object.
TEST(SubPanelController, NullRegistrationKeepsTheTarget) {
    auto* target = new RecordingPanelNotify();
    SubPanelController served;
    served.registerNotify(_tagISubPanelControllerNotify{target, 1});
    served.registerNotify(_tagISubPanelControllerNotify{nullptr, 2});
    SubPanelController::getInstance()->sendInputTabShowNotify(true);
    SubPanelController::releaseInstance();
    EXPECT_EQ(target->calls, (std::vector<std::string>{"input 1"}));
}

TEST(SystemSetupCallBack, KeepsLanguagesFormatAndInputsAndTheReleaseForgetsThem) {
    SystemSetupManagerCallBack* callBack = SystemSetupManagerCallBack::getInstance();
    SystemSetupManagerNotify* notify = SystemSetupManagerNotify::getInstance();
    // The replies are handed to the callback object directly, so the test needs neither a stub nor
    // a client id.
    callBack->getLanguageInfoCallBack({3, SystemSetupDef::SYSTEM_CHINESE, SystemSetupDef::INPUT_GERMAN});
    callBack->getVideoSetupSystemFormatCallBack(
        {3, SystemSetupDef::SYSTEM_FORMAT_UNKNOWN, SystemSetupDef::SYSTEM_HDCP_ON});
    SystemSetupDef::tagSystemInputSettingList list;
    list.iCount = 5; // more than arrived: only the two records are read
    list.items.resize(2);
    list.items[0].iPortNumber = 4;
    list.items[0].wstrName = L"CAM 4";
    list.items[1].iPortNumber = 1;
    callBack->getVideoSetupInputCallBack(list);
    // The list named port 4 CAM 4; this later notification has to replace that name in the stored
    // input.
    notify->setVideoSetupInputNotify({4, L"Stage"});
    notify->setVideoSetupInputNotify({7, L"none"}); // no such input: nothing is made up

    EXPECT_EQ(ISysLanguageController::getInstance()->getSystemLanguage(), SystemSetupDef::SYSTEM_CHINESE);
    EXPECT_EQ(ISysLanguageController::getInstance()->getInputLanguage(), SystemSetupDef::INPUT_GERMAN);
    EXPECT_EQ(ISysVideoController::getInstance()->getVideoSysFormatData()->emHdcp, 1);
    const ISysVideoController::InputMap* inputs =
        ISysVideoController::getInstance()->getVideoSetupInputData();
    // Two inputs, not the five that iCount claims, and no third one from the notification for port
    // 7.
    ASSERT_EQ(inputs->size(), 2);
    EXPECT_EQ(inputs->value(4)->wstrName, L"Stage");
    EXPECT_FALSE(inputs->contains(7));

    SystemSetupManagerCallBack::clearInstance();
    SystemSetupManagerNotify::clearInstance();
    ISysLanguageController::clearInstance();
    ISysVideoController::clearInstance();
    // The get after the clear creates a new controller, so the 0 and the empty map show that
    // nothing outlived the release.
    EXPECT_EQ(ISysVideoController::getInstance()->getVideoSysFormatData()->emHdcp, 0);
    EXPECT_TRUE(ISysVideoController::getInstance()->getVideoSetupInputData()->isEmpty());
    // The two checks above created the controller again, so it is cleared once more and later
    // tests in this process start without it.
    ISysVideoController::clearInstance();
}

struct LoadCase {
    const char* name;
    int state;
    std::vector<std::string> emitted;
};
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadStateTable : public ::testing::TestWithParam<LoadCase> {};

// The links call their slots directly on this thread, so the order in seen is the order in which
// loadNotify emits.
TEST_P(LoadStateTable, SignalsInTheirOrder) {
    testing_support::TempRootGuard root;
    auto* notify = SubProjectDataManagerNotify::getInstance();
    std::vector<std::string> seen;
    // The failure signal is not linked, so the case for state 3 expects an empty list even though
    // loadNotify emits that signal.
    std::vector<QMetaObject::Connection> links = {
        QObject::connect(notify, &SubProjectDataManagerNotify::signalLoadAudioData,
                         [&] { seen.push_back("audio"); }),
        QObject::connect(notify, &SubProjectDataManagerNotify::signalInitChromakeyPanel,
                         [&] { seen.push_back("chromakey"); }),
        QObject::connect(notify, &SubProjectDataManagerNotify::signalLoadSystemSetupData,
                         [&] { seen.push_back("setup"); }),
        QObject::connect(notify, &SubProjectDataManagerNotify::signalLoadProjectFinished,
                         [&] { seen.push_back("finished"); }),
        QObject::connect(notify, &SubProjectDataManagerNotify::signalLoadProjectWaiting,
                         [&] { seen.push_back("waiting"); }),
        QObject::connect(notify, &SubProjectDataManagerNotify::signalLoadProjectSystemFormatChanged,
                         [&] { seen.push_back("format"); })};
    notify->loadNotify(static_cast<SystemSetupDef::emLoadProjectState>(GetParam().state));
    EXPECT_EQ(seen, GetParam().emitted);
    // The notify object is a singleton that outlives the test, while the slots write to the local
    // seen, so the links have to be cut before the test returns.
    for (auto& link : links)
        QObject::disconnect(link);
}

// Shared by states 1 and 2, which loadNotify handles in one branch.
const std::vector<std::string> kLoaded = {"audio", "chromakey", "setup", "finished"};
INSTANTIATE_TEST_SUITE_P(SubProjectDataManagerNotify, LoadStateTable,
                         ::testing::Values(LoadCase{"Start", 0, {"waiting"}}, LoadCase{"Default", 1, kLoaded},
                                           LoadCase{"Chosen", 2, kLoaded}, LoadCase{"Failed", 3, {}},
                                           LoadCase{"Four", 4, {}}, LoadCase{"Five", 5, {}},
                                           LoadCase{"Format", 6, {"format"}},
                                           LoadCase{"PgmFormat", 7, {"format"}}, LoadCase{"Above", 8, {}}),
                         [](const ::testing::TestParamInfo<LoadCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(AudioManagerController, ReleaseForgetsTheSetupSingletonAndRepeatsSafely) {
    AudioManagerController registry;
    ISubUIAudioSetupController* setup = registry.getAudioSetupController();
    ASSERT_NE(setup, nullptr);
    auto* access = registry.getAudioAccessController();
    // Creating again must keep the controllers that exist; the same pointer afterwards shows it.
    registry.createInstance();
    EXPECT_EQ(registry.getAudioAccessController(), access);
    registry.releaseInstance();
    // The registry's release also has to clear the singleton behind the setup controller, not just
    // its own pointer.
    EXPECT_EQ(ISubUIAudioSetupController::peekInstance(), nullptr);
    // After the release the getters return null and do not create their controllers anew.
    EXPECT_EQ(registry.getAudioSetupController(), nullptr);
    EXPECT_EQ(registry.getCameraController(), nullptr);
    // The second release finds nothing left to release and has to leave the getters at null.
    registry.releaseInstance();
    EXPECT_EQ(registry.getAudioMixerController(), nullptr);
}

TEST(SubPanelFactory, SenderIdentitiesOfPorts) {
    PTC::setIdentityBase(1000);
    // The ports cover each offset from 0 to 8 and both sides of that range: 999 gives offset -1
    // and 2000 gives 1000, and both fall back to module 3.
    const std::pair<long, long> cases[] = {{1000, 1}, {1001, 2}, {1002, 3}, {1003, 4}, {1004, 5}, {1005, 6},
                                           {1006, 3}, {1007, 7}, {1008, 8}, {999, 3},  {2000, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(SubPanelFactory::toModuleId(c.first), c.second) << c.first;
}

TEST(SubPanelFactory, NoBackChannelForServiceIds) {
    SubPanelFactory factory;
    // These are the ids under which the factory serves its own objects; asking for a proxy on any
    // of them gives null.
    for (long id : {92L, 95L, 110L})
        EXPECT_EQ(factory.createProxy(id, 0, 1001), nullptr) << id;
}

TEST(MessageBox, NextNameSteps) {
    // QMap keeps its keys sorted, so the names can be stepped through in text order whatever the
    // order of the source table.
    QMap<QString, int> table;
    for (const auto& entry : MessageDef::messageNameTable())
        table.insert(QString::fromStdString(entry.first), entry.second);
    struct Step {
        const char* from;
        const char* to;
        bool wrapped;
    };
    // Stepping on from ID_3054 returns to ID_0001 and reports a wrap, while ID_xxxx also leads to
    // ID_0001 but without one. ID_0049 shows a step across a gap in the numbers, to ID_1001.
    const Step steps[] = {{"ID_1074", "ID_2001", false}, {"ID_3054", "ID_0001", true},
                          {"ID_0001", "ID_0002", false}, {"ID_xxxx", "ID_0001", false},
                          {"ID_1032", "ID_2001", false}, {"ID_0049", "ID_1001", false}};
    for (const Step& s : steps) {
        // Starts as the opposite of the expected value, so the check fails if nextName does not
        // write the flag.
        bool wrapped = !s.wrapped;
        EXPECT_EQ(MessageBox::nextName(s.from, table, &wrapped), QString(s.to)) << s.from;
        EXPECT_EQ(wrapped, s.wrapped) << s.from;
    }
}
} // namespace
