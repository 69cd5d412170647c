// The streaming tab on the wire: the encode preset cache, the streaming controller and the page against
// the back-end's identity played by the Python frame peer (streaming_backend_peer.py, packing and
// decoding with msgpack), which also stands for the message centre (65): what each gesture sends, what
// a refresh sends (nothing), the running flags from the notices only, the VOD steps, the state codes'
// messages, the field locks, the masked stream key on the screen and the import's outcomes.
#include <subpanelstreaming/SubStreamingDialog.h>
#include <subpanelstreaming/SubStreamingMain.h>

#include <subpanelcommon/ISubDiskController.h>
#include <subpanelshell/SubMessageController.h>
#include <subpanelshell/SubPanelFactory.h>

#include <fixtures/FreePort.h>
#include <fixtures/TempRoot.h>
#include <xvfb/QtEnvironment.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXTickSource.h>
#include <vxtoolkit/VXTreeView.h>

#include <cmnfw/ILogManager.h>
#include <j4sys.h>
#include <ptc/ModuleId.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// GoogleTest takes ownership of the environment and deletes it. The pointer is kept just so that
// this initialiser runs before main() and the Qt environment is registered before the first test.
static const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);

namespace {
// Filled by the log hook, emptied in each SetUp and searched for secrets by the log test.
QStringList gSyslog;
// One entry reads as the priority, a blank and the text, so a search for a secret runs over the
// complete line.
void syslogLine(int priority, const char* line, void*) {
    gSyslog << QString::number(priority) + QLatin1Char(' ') + QString::fromUtf8(line);
}

// The peer is started with this number and hands it out as the client id. SetUp waits for it to
// reach the controller, and the expected requests therefore begin with "7".
constexpr int kClientId = 7;
// The numbers down to kMessages are object ids as the peer reports them in a frame's "o". The last
// two are methods of the message centre and mean something else on another object.
constexpr long long kController = 99;
constexpr long long kManager = 105;
constexpr long long kPresets = 33;
constexpr long long kMessages = 65;
constexpr long long kPostMessage = 3;
constexpr long long kShowBar = 5;

// One request as the peer received it, with its arguments already decoded and kept in wire order.
// The tests address arguments by position, so a changed order on the wire shows up here.
struct Frame {
    long long object;
    long long method;
    QJsonArray values;
};

// Brings arguments to text so that a mixed list compares with one vector of strings. Numbers pass
// through a double with six significant digits: 7 gives "7", but 1000000 would give "1e+06", so
// this suits small figures and not the large state codes.
std::vector<std::string> words(const Frame& f) {
    std::vector<std::string> out;
    for (const QJsonValue& v : f.values)
        out.push_back(v.isString() ? v.toString().toStdString()
                                   : QString::number(v.toDouble()).toStdString());
    return out;
}

// Runs the Python peer as a child process and talks to it in lines: one JSON object per line each
// way. Received frames are appended and stay for the life of the peer, which is why callers
// remember a position in the list instead of clearing it.
class BackEndPeer {
public:
    // Returns once the child has printed "ready", has ended, or 30 seconds have passed. It reports
    // no failure itself; the caller must check ready(). The base has to be the one given to
    // PTC::setIdentityBase(), or the two sides do not meet.
    BackEndPeer(long base, int clientId) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PTC_TEST_IDENTITY_BASE", QString::number(base));
        env.insert("PYTHONPATH", STREAMING_PEER_PYTHONPATH);
        env.insert("PTC_CATALOGUE", STREAMING_PEER_CATALOGUE);
        mProcess.setProcessEnvironment(env);
        // Python's error output goes straight to the test's own, so a traceback is visible and
        // does not mix with the JSON lines on standard output.
        mProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mProcess.start("/usr/bin/python3", {STREAMING_PEER_SCRIPT, QString::number(clientId)});
        QElapsedTimer t;
        t.start();
        // The state is tested as well as the time, so a child that cannot start or dies early ends
        // the wait at once instead of after 30 seconds.
        while (!mReady && t.elapsed() < 30000 && mProcess.state() != QProcess::NotRunning) {
            mProcess.waitForReadyRead(100);
            read();
        }
    }
    // Asks the child to leave, closes its input and gives it 10 seconds. Only then is it killed,
    // so a hanging peer does not outlive its test.
    ~BackEndPeer() {
        mProcess.write("quit\n");
        mProcess.closeWriteChannel();
        if (!mProcess.waitForFinished(10000)) {
            mProcess.kill();
            mProcess.waitForFinished(5000);
        }
    }
    bool ready() const { return mReady; }
    // Takes in what has already arrived and does not wait for more. The reference is to the
    // growing list itself, so a later read can move its elements; keep an index, not a pointer to
    // a frame.
    const std::vector<Frame>& frames() {
        read();
        return mFrames;
    }
    // Sends one push to the client. "to" is "callback" or "notify" in these tests, and each entry
    // of the list is a pair made by item(). The compact form has no line breaks, which the line
    // protocol needs.
    void send(const char* to, long long service, long long method, const std::vector<QJsonArray>& list) {
        QJsonArray items;
        for (const QJsonArray& i : list)
            items.append(i);
        QJsonObject o{{"to", to}, {"service", service}, {"method", method}, {"items", items}};
        mProcess.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + "\n");
        mProcess.waitForBytesWritten(5000);
    }
    // Calls the condition with all frames since the start, again and again, so a condition that
    // collects something must reset it on each call. It is tested before the clock, so one that
    // already holds returns without waiting.
    bool waitFor(const std::function<bool(const std::vector<Frame>&)>& done) {
        QElapsedTimer t;
        t.start();
        for (;;) {
            read();
            if (done(mFrames))
                return true;
            if (t.elapsed() > 30000)
                return false;
            // The client under test lives in this thread. Without its events being processed here
            // it could not send what is being waited for.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            mProcess.waitForReadyRead(5);
        }
    }

private:
    // Output arrives in arbitrary pieces. Complete lines are handled and an unfinished one stays
    // in mPending: after "{"o":99," nothing is parsed until the rest and its line break have come.
    void read() {
        mPending += mProcess.readAllStandardOutput();
        int nl;
        while ((nl = mPending.indexOf('\n')) >= 0) {
            const QByteArray line = mPending.left(nl).trimmed();
            mPending.remove(0, nl + 1);
            if (line == "ready") {
                mReady = true;
                continue;
            }
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            // An error told by the peer marks the test as failed but lets the reading go on, so
            // the frames that follow are still collected.
            if (o.contains("error"))
                ADD_FAILURE() << o.value("error").toString().toStdString();
            if (o.contains("o"))
                mFrames.push_back({o.value("o").toVariant().toLongLong(),
                                   o.value("m").toVariant().toLongLong(), o.value("v").toArray()});
        }
    }
    QProcess mProcess;
    QByteArray mPending;
    std::vector<Frame> mFrames;
    bool mReady = false;
};

// The word names the type the peer packs the value with, such as "int32" or "wstring". A JSON
// value alone could not tell these apart.
QJsonArray item(const char* word, const QJsonValue& value) {
    return QJsonArray{word, value};
}

// The counterpart of BackEndPeer::waitFor() for conditions on the client's own state. It runs the
// event loop until the condition holds and returns false after 30 seconds.
bool settle(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 30000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Text as the soft keyboard delivers it: one committed character at a time, through the field's checks.
void type(QWidget* field, const QString& text) {
    // Each character is an event of its own, so the field can refuse one and keep its neighbours:
    // typing "A.B" leaves "AB" in the VOD name.
    for (const QChar c : text) {
        QInputMethodEvent e;
        e.setCommitString(QString(c));
        QCoreApplication::sendEvent(field, &e);
    }
}

// One preset as the peer packs it: id, name, container, then the nine figures.
QJsonArray preset(int id, const char* name, int total, int video, int fps, int w, int h, int audio,
                  int rate) {
    // Container and both codec figures are fixed. With id 3, "Low", 596, 500, 25, 640, 360, 128
    // and 44100 the row becomes 3, "Low", "Flash", 596, 1, 500, 25, 640, 360, 1, 128, 44100; the
    // page shows the two ones as "H.264" and "AAC".
    return QJsonArray{id, name, "Flash", total, 1, video, fps, w, h, 1, audio, rate};
}

// Gives each test its own peer process, controller and visible page under a temporary root. Tests
// push data with the helpers that send and wait, and measure the client's output with sentBy(),
// which brackets an action between two marker requests.
class StreamingTest : public ::testing::Test {
protected:
    // The order matters: logging and the identity base first, then the peer, then the factory and
    // the controllers that connect through it, and the page last. A failed ASSERT leaves this
    // method and skips the test body, but TearDown still runs.
    void SetUp() override {
        // The temporary root is a member and so already exists when the system layer is closed and
        // opened again here.
        j4sys_exit();
        j4sys_init();
        gSyslog.clear();
        j4sys_set_log_hook(&syslogLine, nullptr);
        INIT_LOGGING(L"subpanelstreaming");
        // A base of its own for each test keeps the peer and client of one test apart from those
        // of another run. Both sides must have it before either connects.
        mBase = fixtures::freeIdentityBase();
        ASSERT_GT(mBase, 0);
        PTC::setIdentityBase(mBase);
        mPeer = std::make_unique<BackEndPeer>(mBase, kClientId);
        ASSERT_TRUE(mPeer->ready());
        mFactory = new SubPanelFactory();
        ASSERT_TRUE(mFactory->initialize());
        ISubMessageController::getInstance()->initialize(mFactory);
        mController = new SubStreamingController();
        mController->setSubPanelFactory(mFactory);
        // The tests push notices and replies without being asked, so set-up waits until these
        // three requests have reached the peer. They may come in any order, hence three flags over
        // the whole list.
        ASSERT_TRUE(mPeer->waitFor([](const std::vector<Frame>& fs) {
            bool notify = false, presets = false, messages = false;
            for (const Frame& f : fs) {
                notify |= f.object == kController && f.method == 12;
                presets |= f.object == kPresets && f.method == 1;
                messages |= f.object == kMessages && f.method == 9;
            }
            return notify && presets && messages;
        }));
        // The id arrives in an answer, later than the requests above. The page is built after it,
        // because its requests carry this id as their first value.
        ASSERT_TRUE(settle([&] { return mController->managerClientID() == kClientId; }));
        // The page receives a pointer to the font. As a member the font lives until after TearDown
        // has deleted the page.
        mFont.setPixelSize(24);
        mPanel = new SubStreamingMain(&mFont, nullptr);
        mPanel->loadStreamingController(mController);
        mPanel->move(0, 0);
        mPanel->show();
        // Focus, typed text and screen pictures need a window that is really on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mPanel, 30000));
    }

    // Takes things down against the order of their use: the page before its controller, then the
    // message controller, and the factory last. The peer is still alive while the page and the
    // controller send their goodbyes. Pointers that SetUp did not reach are null, and deleting
    // null does nothing.
    void TearDown() override {
        delete mPanel;
        delete mController;
        ISubMessageController::clearInstance();
        mPeer.reset();
        delete mFactory;
        UNINIT_LOGGING();
        ILogManager::clearUp();
        j4sys_set_log_hook(nullptr, nullptr);
    }

    // Sends a request of its own, showBar, as an end marker and collects what came before it. That
    // is how a test can prove that nothing was sent without sleeping. With the mark at 10 and
    // frames 99/2, 99/3, 65/5 from there, it returns the first two.
    std::vector<Frame> sentAfter(size_t mark) {
        ISubMessageController::getInstance()->showBar(true);
        std::vector<Frame> out;
        EXPECT_TRUE(mPeer->waitFor([&](const std::vector<Frame>& fs) {
            // The condition runs again for each batch of frames, so the collection starts afresh;
            // otherwise frames would be counted twice.
            out.clear();
            for (size_t i = mark; i < fs.size(); ++i) {
                if (fs[i].object == kMessages && fs[i].method == kShowBar)
                    return true;
                out.push_back(fs[i]);
            }
            return false;
        }));
        return out;
    }
    // Flushes what is still under way and returns the position just behind the marker. If 10
    // frames are known and two late ones arrive before the marker, the result is 10 + 2 + 1 = 13.
    size_t mark() {
        const size_t from = mPeer->frames().size();
        return from + sentAfter(from).size() + 1;
    }
    // The first marker keeps late frames of earlier steps out of the result and the second closes
    // it. Events are processed once after the action, so that work it has queued can send too.
    std::vector<Frame> sentBy(const std::function<void()>& action) {
        const size_t from = mark();
        action();
        QCoreApplication::processEvents();
        return sentAfter(from);
    }
    // The message id is the sixth argument of a post. The fifth is a text for the message, which
    // the import test looks at.
    static std::vector<long long> posted(const std::vector<Frame>& fs) {
        std::vector<long long> ids;
        for (const Frame& f : fs)
            if (f.object == kMessages && f.method == kPostMessage)
                ids.push_back(f.values.at(5).toVariant().toLongLong());
        return ids;
    }
    // Leaves out the message centre's and the drives' traffic, so a test about streaming requests
    // is not disturbed by a message that is posted at the same time.
    static std::vector<Frame> requests(const std::vector<Frame>& fs) {
        std::vector<Frame> out;
        for (const Frame& f : fs)
            if (f.object == kController || f.object == kManager || f.object == kPresets)
                out.push_back(f);
        return out;
    }
    // Reduces requests to object and method, for tests where the order of the calls counts and the
    // arguments do not.
    static std::vector<std::pair<long long, long long>> calls(const std::vector<Frame>& fs) {
        std::vector<std::pair<long long, long long>> out;
        for (const Frame& f : requests(fs))
            out.emplace_back(f.object, f.method);
        return out;
    }

    // The spy has to exist before the reply is sent, or a fast signal would be missed. The helpers
    // below follow the same pattern. Their ASSERT leaves the helper alone; the calling test goes
    // on with a failure noted.
    void presetList(const std::vector<QJsonArray>& presets) {
        QSignalSpy spy(mController, &ISubStreamingController::signalUpdateStreamingData);
        QJsonArray list;
        for (const QJsonArray& p : presets)
            list.append(p);
        mPeer->send("callback", kPresets, 1, {item("presets", list)});
        ASSERT_TRUE(settle([&] { return !spy.isEmpty(); }));
    }
    // Ids 1 to 3 lie at the combo's indexes 0 to 2, and their frame sizes differ, so the
    // information box shows which one is in use.
    void threePresets() {
        presetList({preset(1, "High", 2096, 2000, 30, 1280, 720, 96, 48000),
                    preset(2, "Medium", 896, 800, 30, 960, 540, 96, 48000),
                    preset(3, "Low", 596, 500, 30, 640, 360, 96, 48000)});
    }
    // The stored setting as the back-end sends it; the panel is filled once the preset list follows.
    void setting(const QString& url, const QString& key, bool full, int presetId, int video, int audio,
                 const QString& vod, const QString& tail) {
        // Both sources count from 1 on the wire and from 0 in the combos: a video source of 2
        // selects index 1.
        mPeer->send("callback", kManager, 2,
                    {item("wstring", url), item("wstring", key), item("int", full ? 1 : 0),
                     item("int32", presetId), item("int", video), item("int", audio), item("wstring", vod),
                     item("wstring", tail)});
        ASSERT_TRUE(
            settle([&] { return mController->getStreamingData()->VODFileName == vod.toStdWString(); }));
        threePresets();
        QCoreApplication::processEvents();
    }
    // Plays the user's answer to a message. It returns when the message controller has announced
    // the close; what the page does about it is for the caller to check.
    void closeMessage(int closeType, int id) {
        QSignalSpy closed(ISubMessageController::getInstance(), &ISubMessageController::signalCloseMessage);
        mPeer->send("notify", kMessages, 2, {item("int32", 0), item("int", closeType), item("int32", id)});
        ASSERT_TRUE(settle([&] { return !closed.isEmpty(); }));
    }
    // Which of the three signals follows depends on the method and the code, so any one of them
    // ends the wait. Codes that raise no message still have to emit one.
    void notify(long long method, long long code) {
        QSignalSpy live(mController, &ISubStreamingController::signalStreamingLiveStopError);
        QSignalSpy vod(mController, &ISubStreamingController::signalVODRecStopError);
        QSignalSpy net(mController, &ISubStreamingController::signalNetWorkStatus);
        // The codes are written as unsigned hex but travel as a signed 32-bit "int". 0x80010013
        // goes out as -2147418093; without the cast it would exceed what the type holds.
        mPeer->send("notify", kController, method,
                    {item("int", static_cast<double>(static_cast<int32_t>(code)))});
        ASSERT_TRUE(settle([&] { return !live.isEmpty() || !vod.isEmpty() || !net.isEmpty(); }));
    }
    // The same callback answers a changed name and a request to record. The last flag tells them
    // apart: with it set, a name that is not empty lets the recording start.
    void naming(const QString& name, const QString& tail, bool prepared) {
        QSignalSpy spy(mController, &ISubStreamingController::signalVODFileNameUpdate);
        mPeer->send("callback", kController, 3,
                    {item("int32", kClientId), item("wstring", name), item("wstring", tail),
                     item("int", prepared ? 1 : 0)});
        ASSERT_TRUE(settle([&] { return !spy.isEmpty(); }));
    }
    // The tests pair status 0 with a URL and a key, and status 1 with empty texts for a file that
    // has no URL.
    void importReply(const QString& url, const QString& key, int status) {
        QSignalSpy spy(mController, &ISubStreamingController::signalImportXMLIDCallBack);
        mPeer->send("callback", kController, 2,
                    {item("wstring", url), item("wstring", key), item("int", status)});
        ASSERT_TRUE(settle([&] { return !spy.isEmpty(); }));
    }
    // Emits the button's own signal instead of playing a mouse click, so it works on a disabled
    // button too. Whether a button can be used has to be checked with isEnabled().
    void release(VXPushbutton* b) { emit static_cast<VidodEventButton*>(b)->signalReleased(false); }
    void startLive() {
        setting("rtmp://127.0.0.1/live", "KEY", false, 2, 1, 1, "VODCLIP", "");
        release(mPanel->liveButton());
        notify(2, 0x20000001);
        ASSERT_TRUE(mController->getLiveStartStatus());
    }
    void startVod() {
        release(mPanel->recButton());
        naming("VODCLIP", "_01", true);
        notify(3, 0x20000003);
        ASSERT_TRUE(mController->getRecStartStatus());
    }
    // Reads the operation log below the temporary root and cuts each line at "[Streaming", so
    // whatever stands in front of it does not matter. The import dialog's "[Streaming Import]"
    // lines are included. A log that does not exist yet gives an empty list.
    QStringList operations() {
        QFile f(QString::fromStdString(mRoot.sys("/var/log/j4_ope.log").string()));
        QStringList out;
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (line.contains("[Streaming"))
                    out << QString::fromUtf8(line.mid(line.indexOf("[Streaming")));
        return out;
    }

    // Declared first, so the root is built before the other members and removed after them.
    testing_support::TempRootGuard mRoot;
    long mBase = -1;
    std::unique_ptr<BackEndPeer> mPeer;
    SubPanelFactory* mFactory = nullptr;
    SubStreamingController* mController = nullptr;
    SubStreamingMain* mPanel = nullptr;
    QFont mFont;
};

// ---- the preset cache and the controller ------------------------------------------------------------

TEST_F(StreamingTest, APresetReplyReplacesTheListAndOnlyKnownIdsFillTheInformationBox) {
    EXPECT_EQ(mController->getEncodeData(), nullptr) << "no list before the first reply";
    threePresets();
    ASSERT_NE(mController->getEncodeData(), nullptr);
    ASSERT_EQ(mController->getEncodeData()->size(), 3);
    // Id 3 comes again with other figures. One entry afterwards shows that a reply replaces the
    // list and is not merged into it.
    presetList({preset(3, "Low", 596, 500, 25, 640, 360, 128, 44100)});
    QList<LAStreamingDefine::_tagEncodeParam>* list = mController->getEncodeData();
    ASSERT_EQ(list->size(), 1);
    const LAStreamingDefine::_tagEncodeParam& p = list->at(0);
    EXPECT_EQ(p.miEncodeID, 3);
    EXPECT_EQ(p.mWstrEncodeName, L"Low");
    EXPECT_EQ(p.mWstrContainer, L"Flash");
    EXPECT_EQ((std::vector<int>{p.miTotalBitRate, p.memVideoCodecType, p.miVideoBitRate, p.miFrameRate,
                                p.miFrameSizeWide, p.miFrameSizeHeight, p.memAudioCodec, p.miAudioBitRate,
                                p.miSampleRate}),
              (std::vector<int>{596, 1, 500, 25, 640, 360, 1, 128, 44100}));
    // The combo's index 2 is preset id 3; id 1 is no longer listed and leaves the box as it was.
    mPanel->presetBox()->setCurrentIndex(2);
    const QStringList shown = mPanel->informationTexts();
    EXPECT_EQ(shown, (QStringList{"Flash", "596kbps", "H.264", "500kbps", "25fps", "640 x 360", "AAC",
                                  "128kbps", "44100Hz"}));
    mPanel->presetBox()->setCurrentIndex(0);
    EXPECT_EQ(mPanel->informationTexts(), shown);
    // An empty reply empties the list and still says so.
    presetList({});
    EXPECT_TRUE(mController->getEncodeData()->isEmpty());
}

// The bytes are packed by hand because the peer sends whole messages and cannot be asked for a
// broken one. decode() is called directly with the bytes and the announced count.
TEST_F(StreamingTest, ACutShortPresetEndsTheListWithTheWholeOnesBeforeIt) {
    std::string packed;
    // Two whole presets, then half of a third, packed by the cache's own peer format.
    const auto raw = [](const std::string& t) {
        // A msgpack short string: one head byte with the length, then the text and a closing zero
        // that is counted. "P" becomes a2 50 00. The head holds lengths up to 31, which is enough
        // here.
        return std::string(1, char(0xa0 | (t.size() + 1))) + t + '\0';
    };
    // A msgpack 32-bit integer, highest byte first: 3 becomes d2 00 00 00 03. The full width is
    // used for small numbers as well.
    const auto i32 = [](int v) {
        std::string s(1, char(0xd2));
        for (int k = 3; k >= 0; --k)
            s += char((v >> (8 * k)) & 0xff);
        return s;
    };
    for (int id : {1, 2}) {
        packed += i32(id) + raw("P") + raw("Flash");
        for (int k = 0; k < 9; ++k)
            packed += i32(k);
    }
    packed += i32(3) + raw("P");
    // Three are announced but the third breaks off after its name, so two come back. Half a preset
    // must not reach the list.
    EXPECT_EQ(SubEncodeParamManager::decode(packed, 3).size(), 2);
    EXPECT_EQ(SubEncodeParamManager::decode(packed, 1).size(), 1) << "the count bounds the reading";
    EXPECT_TRUE(SubEncodeParamManager::decode(std::string(), 5).isEmpty());
}

// Each row runs one setter and expects exactly one request with the client id in front, and the
// new value in the cache afterwards. The refresh has nothing to cache, so its check simply returns
// true.
TEST_F(StreamingTest, SettersUpdateTheCacheThenSendOnTheManager) {
    struct Case {
        const char* name;
        std::function<void()> action;
        long long object, method;
        std::vector<std::string> values;
        std::function<bool()> cached;
    };
    // This is the controller's live record and not a copy, so the checks in the table see each
    // change through the same pointer.
    LAStreamingDefine::_tagStreamingInfo* info = mController->getStreamingData();
    const std::vector<Case> cases = {
        {"url",
         [&] { mController->setUrlValue(L"rtmp://h/app"); },
         kManager,
         1,
         {"7", "rtmp://h/app"},
         [&] { return info->streamingURL == L"rtmp://h/app"; }},
        {"full",
         [&] { mController->setFullStatus(true); },
         kManager,
         2,
         {"7", "1"},
         [&] { return info->isFull; }},
        {"key",
         [&] { mController->setKeyValue(L"K1"); },
         kManager,
         3,
         {"7", "K1"},
         [&] { return info->streamingKey == L"K1"; }},
        {"preset",
         [&] { mController->setEncodePresets(3); },
         kManager,
         4,
         {"7", "3"},
         [&] { return info->encodePresetID == 3; }},
        {"video",
         [&] { mController->setVideoSource(2); },
         kManager,
         5,
         {"7", "2"},
         [&] { return info->videoSource == 2; }},
        {"audio",
         [&] { mController->setAudioSource(2); },
         kManager,
         6,
         {"7", "2"},
         [&] { return info->audioSource == 2; }},
        {"refresh", [&] { mController->updateStreamingData(); }, kManager, 8, {"7"}, [] { return true; }},
    };
    for (const Case& c : cases) {
        const std::vector<Frame> sent = requests(sentBy(c.action));
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(sent[0].object, c.object) << c.name;
        EXPECT_EQ(sent[0].method, c.method) << c.name;
        EXPECT_EQ(words(sent[0]), c.values) << c.name;
        EXPECT_TRUE(c.cached()) << c.name;
    }
    // The VOD name goes to the manager, then to the controller for its tail.
    const std::vector<Frame> sent = requests(sentBy([&] { mController->setVODFileName(L"SHOW"); }));
    ASSERT_EQ(calls(sent), (std::vector<std::pair<long long, long long>>{{kManager, 7}, {kController, 1}}));
    EXPECT_EQ(words(sent[1]), (std::vector<std::string>{"7", "SHOW"}));
    EXPECT_EQ(info->VODFileName, L"SHOW");
}

TEST_F(StreamingTest, LiveStartSendsTheWholeSettingThenStartAndVodWaitsForTheNamedFile) {
    setting("rtmp://h/live", "SK", false, 3, 2, 1, "VODCLIP", "");
    std::vector<Frame> sent = requests(sentBy([&] { mController->setLiveStartStatus(true); }));
    ASSERT_EQ(calls(sent),
              (std::vector<std::pair<long long, long long>>{{kController, 2}, {kController, 3}}));
    // In order: client id, VOD flag 0, preset 3, URL, key, Full 0, VOD name, video source 2 and
    // audio source 1. The VOD request below differs in the second value.
    EXPECT_EQ(words(sent[0]),
              (std::vector<std::string>{"7", "0", "3", "rtmp://h/live", "SK", "0", "VODCLIP", "2", "1"}));
    EXPECT_FALSE(mController->getLiveStartStatus()) << "only a notice says it runs";

    // VOD: the setting with the flag, nothing more until the back-end has named the file.
    sent = requests(sentBy([&] { mController->setRecStartStatus(true); }));
    ASSERT_EQ(calls(sent), (std::vector<std::pair<long long, long long>>{{kController, 2}}));
    EXPECT_EQ(words(sent[0])[1], "1");
    struct Naming {
        const char* name;
        const char* tail;
        bool prepared;
        bool starts;
    };
    // A name that is not prepared only updates the display, and a prepared one that is empty means
    // there is no file. Only the third case has both, and it alone leads to the start request,
    // method 5.
    for (const Naming& n : {Naming{"VODCLIP", "_02", false, false}, Naming{"", "", true, false},
                            Naming{"VODCLIP", "_02", true, true}}) {
        sent = requests(sentBy([&] { naming(n.name, n.tail, n.prepared); }));
        if (n.starts) {
            ASSERT_EQ(calls(sent), (std::vector<std::pair<long long, long long>>{{kController, 5}}))
                << n.name;
            EXPECT_EQ(words(sent[0]), std::vector<std::string>{"7"});
        } else {
            EXPECT_TRUE(sent.empty()) << "'" << n.name << "' prepared " << n.prepared;
        }
    }
    EXPECT_EQ(mController->getStreamingData()->VODFileName, L"VODCLIP")
        << "an empty name keeps the stored one";
}

TEST_F(StreamingTest, RunningFlagsFollowTheNoticesOnly) {
    struct Case {
        long long method;
        long long code;
        bool live, vod;
    };
    // 2 start, 4 stop, 6 live status, 8 network; 3 VOD start, 5 VOD stop, 7 VOD status.
    const std::vector<Case> cases = {
        {2, 0x20000001, true, false},  {6, 0x80010013, false, false}, {2, 0x20000001, true, false},
        {8, 0x80010004, false, false}, {3, 0x20000003, false, true},  {7, 0x40002009, false, true},
        {5, 0x20001023, false, false}, {3, 0x40002009, false, true},  {7, 0x80002049, false, false},
        {4, 0x20000001, true, false},  {4, 0x20000002, false, false},
    };
    for (const Case& c : cases) {
        notify(c.method, c.code);
        EXPECT_EQ(mController->getLiveStartStatus(), c.live) << c.method << " " << std::hex << c.code;
        EXPECT_EQ(mController->getRecStartStatus(), c.vod) << c.method << " " << std::hex << c.code;
    }
    // A VOD start with little time left says "begun" first, then the code.
    QStringList order;
    QObject::connect(mController, &ISubStreamingController::signalStartVODRecordNotify,
                     [&] { order << "begun"; });
    QObject::connect(mController, &ISubStreamingController::signalVODRecStopError,
                     [&](LAStreamingDefine::_emErrorList e) { order << QString::number(uint32_t(e), 16); });
    // Both lambdas write to one list as the signals are emitted, so the list shows their order and
    // not just that both came.
    notify(3, 0x40002009);
    EXPECT_EQ(order, (QStringList{"begun", "40002009"}));
}

TEST_F(StreamingTest, TheImportListIsDecodedAndEachReplyReplacesIt) {
    // The first word carries the record's type name, which tells the peer how to pack the JSON
    // objects. The number of items is sent along as the last value.
    const auto list = [&](const QJsonArray& items) {
        QSignalSpy spy(mController, &ISubStreamingController::signalImportListCallBack);
        mPeer->send("callback", kController, 1,
                    {item("list:record:LAStreamingDefine::_tagXMLInfo/wire", items), item("int32", 0),
                     item("int32", items.size())});
        ASSERT_TRUE(settle([&] { return !spy.isEmpty(); }));
    };
    const auto entry = [](int id, const char* name, int y, int m, int d) {
        return QJsonObject{{"ID", id}, {"fileName", name}, {"year", y}, {"month", m}, {"day", d}};
    };
    // The dialog the list opens is modal: it is shut as soon as it shows.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (mPanel->importDialog() && mPanel->importDialog()->isVisible())
            mPanel->importDialog()->reject();
    });
    // While the dialog is open its own event loop runs inside settle(), and the timer fires there;
    // without it the wait would not come back. It keeps repeating because both lists open the
    // dialog.
    closer.start(20);
    list(QJsonArray{entry(0, "a.xml", 2026, 1, 2), entry(1, "b.xml", 2026, 3, 4)});
    list(QJsonArray{entry(0, "c.xml", 2025, 12, 31)});
    const std::vector<SubCommonDefine::_tagStreamingXML>* got = mController->getXMLList();
    ASSERT_EQ(got->size(), 1u);
    EXPECT_EQ(got->at(0).fileName, L"c.xml");
    EXPECT_EQ((std::vector<int>{got->at(0).year, got->at(0).month, got->at(0).day}),
              (std::vector<int>{2025, 12, 31}));
}

// The pointers are set to null so that TearDown does not delete the objects again. The message
// controller stays alive, which sentBy() needs for its closing marker.
TEST_F(StreamingTest, DestructionUnregistersEveryClient) {
    const std::vector<Frame> sent = requests(sentBy([&] {
        delete mPanel;
        mPanel = nullptr;
        delete mController;
        mController = nullptr;
    }));
    EXPECT_EQ(calls(sent), (std::vector<std::pair<long long, long long>>{
                               {kController, 9}, {kController, 10}, {kManager, 9}, {kPresets, 5}}));
}

// ---- the page: refresh, fields and secrets ----------------------------------------------------------

TEST_F(StreamingTest, ARefreshFillsEveryFieldAndSendsAndLogsNothing) {
    // Taken after set-up, so lines logged while the page was being built do not count against the
    // refresh.
    const QStringList before = operations();
    const std::vector<Frame> sent =
        sentBy([&] { setting("rtmp://h/live", "SECRETKEY123", false, 3, 2, 2, "SHOW", "_04"); });
    EXPECT_TRUE(requests(sent).size() == 1 && requests(sent)[0].object == kPresets &&
                requests(sent)[0].method == 1)
        << "only the preset cache asks again";
    EXPECT_EQ(operations(), before);
    EXPECT_EQ(mPanel->urlField()->text(), "rtmp://h/live");
    EXPECT_EQ(mPanel->keyField()->text(), "SECRETKEY123");
    EXPECT_EQ(mPanel->vodNameField()->text(), "SHOW");
    EXPECT_EQ(mPanel->fileTailLabel()->text(), "_04");
    // Preset id 3 is the third entry and so index 2, and both sources of 2 become index 1.
    EXPECT_EQ(mPanel->presetBox()->currentIndex(), 2);
    EXPECT_EQ(mPanel->videoSourceBox()->currentIndex(), 1);
    EXPECT_EQ(mPanel->audioSourceBox()->currentIndex(), 1);
    EXPECT_EQ(mPanel->informationTexts().at(5), "640 x 360");
    // The page's own gestures do send.
    EXPECT_EQ(calls(sentBy([&] { mPanel->presetBox()->setCurrentIndex(0); })),
              (std::vector<std::pair<long long, long long>>{{kManager, 4}}));
    // The log carries the page's own label for the preset, not the name "High" from the wire.
    EXPECT_TRUE(operations().contains("[Streaming] 200: Select Encode Presets High Bandwidth-Flash"));
}

TEST_F(StreamingTest, FullDisablesTheKeyAndImportAfterARefreshAsAfterATick) {
    // The state comes from the back-end here and from the tick box further down. Both ways have to
    // lead to the same locks, with no run going on that could lock the fields for another reason.
    setting("rtmp://h/live/KEY", "", true, 1, 1, 1, "VODCLIP", "");
    EXPECT_TRUE(mPanel->fullBox()->isChecked());
    EXPECT_FALSE(mPanel->keyField()->isEnabled());
    EXPECT_FALSE(mPanel->importButton()->isEnabled());
    std::vector<Frame> sent = requests(sentBy([&] { mPanel->fullBox()->setChecked(false); }));
    EXPECT_EQ(calls(sent), (std::vector<std::pair<long long, long long>>{{kManager, 2}}));
    EXPECT_EQ(words(sent[0]), (std::vector<std::string>{"7", "0"}));
    EXPECT_TRUE(mPanel->keyField()->isEnabled());
    EXPECT_TRUE(mPanel->importButton()->isEnabled());
    mPanel->fullBox()->setChecked(true);
    EXPECT_FALSE(mPanel->keyField()->isEnabled());
    EXPECT_FALSE(mPanel->importButton()->isEnabled());
}

// With Full ticked the key is part of the URL, so the URL must stay out of the logs as well. The
// VOD name gets the same text, which brings its log lines into the search.
TEST_F(StreamingTest, TypedKeysAndFullUrlsNeverReachALog) {
    mPanel->keyField()->setFocus();
    const std::vector<Frame> sent = sentBy([&] { type(mPanel->keyField(), "SECRETKEY123"); });
    ASSERT_FALSE(requests(sent).empty());
    // Typing may send a request per character, so the last one is compared, which holds the
    // complete key.
    EXPECT_EQ(words(requests(sent).back()), (std::vector<std::string>{"7", "SECRETKEY123"}));
    mPanel->fullBox()->setChecked(true);
    mPanel->urlField()->setFocus();
    type(mPanel->urlField(), "rtmp://h/live/SECRETKEY123");
    mPanel->vodNameField()->clear();
    type(mPanel->vodNameField(), "SECRETKEY123");
    sentAfter(0);
    const QStringList ops = operations();
    // The action is logged and the entry ends after the label and its blank, where the text would
    // have stood.
    EXPECT_TRUE(ops.contains("[Streaming] 200: Input Stream Key ")) << ops.join('\n').toStdString();
    EXPECT_TRUE(ops.contains("[Streaming] 200: Input URL ")) << ops.join('\n').toStdString();
    for (const QString& line : ops + gSyslog)
        EXPECT_FALSE(line.contains("SECRETKEY123")) << line.toStdString();
}

TEST_F(StreamingTest, TheKeyFieldShowsTheSameMaskForEveryKeyOfOneLength) {
    XVFB_REQUIRE_DISPLAY();
    // Takes the picture from the real screen. The field's rectangle is first mapped to the page
    // and then moved by the page's place on the screen, which is the origin after SetUp.
    const auto shot = [&](const char* key) {
        mPanel->keyField()->setText(key);
        mPanel->repaint();
        QCoreApplication::processEvents();
        const QRect field(mPanel->keyField()->mapTo(mPanel, QPoint(0, 0)), mPanel->keyField()->size());
        return xvfb::grabScreen().copy(field.translated(mPanel->geometry().topLeft()));
    };
    // Two equal pictures would also result if the field drew nothing at all. The picture of the
    // empty field rules that out.
    const QImage empty = shot("");
    const QImage a = shot("AAAAAAAA");
    const QImage b = shot("BBBBBBBB");
    EXPECT_EQ(a, b) << "the key shows through its mask";
    EXPECT_NE(a, empty) << "the mask is drawn";
    a.save(QString::fromStdString(mRoot.sys("/key-field.png").string()));
}

TEST_F(StreamingTest, TheVodNameRefusesTheListedCharactersAndATwentyFirst) {
    VXLineEdit* f = mPanel->vodNameField();
    f->clear();
    f->setFocus();
    type(f, "A.B");
    EXPECT_EQ(f->text(), "AB");
    f->clear();
    // The text has 21 letters, A to U. The first 20 are kept and the U is refused; the field is
    // not emptied by the refusal.
    type(f, "ABCDEFGHIJKLMNOPQRSTU");
    EXPECT_EQ(f->text(), "ABCDEFGHIJKLMNOPQRST");
}

// ---- LIVE, REC and their messages -------------------------------------------------------------------

TEST_F(StreamingTest, LiveChecksTheDestinationAndItsStopAsksFirst) {
    // Without Full, URL and key are both empty, so LIVE stops at message 2012 before a request is
    // made and the button stays usable for another try.
    setting("", "", false, 2, 1, 1, "VODCLIP", "");
    std::vector<Frame> sent = sentBy([&] { release(mPanel->liveButton()); });
    EXPECT_TRUE(requests(sent).empty());
    EXPECT_EQ(posted(sent), std::vector<long long>{MessageDef::ID_2012});
    EXPECT_TRUE(mPanel->liveButton()->isEnabled());
    // With Full a URL alone is enough; an empty VOD name becomes "VODCLIP" on the way.
    mPanel->fullBox()->setChecked(true);
    mPanel->urlField()->setText("rtmp://h/live/K");
    mPanel->vodNameField()->clear();
    // Emptying the field has raised 2043, and closing it puts "VODCLIP" back. The field is then
    // emptied a second time, so that LIVE really meets an empty name.
    closeMessage(MessageDefine::CLOSE_OK, MessageDef::ID_2043);
    mPanel->vodNameField()->clear();
    QSignalSpy started(mPanel, &SubStreamingMain::signalStreamingLiveIsStart);
    sent = sentBy([&] { release(mPanel->liveButton()); });
    // The name put back on the way may send requests of its own first. Only the last two are
    // fixed: the whole setting, then the start.
    const auto c = calls(sent);
    ASSERT_GE(c.size(), 2u);
    EXPECT_EQ(c[c.size() - 2], std::make_pair(kController, 2LL));
    EXPECT_EQ(c.back(), std::make_pair(kController, 3LL));
    EXPECT_EQ(mPanel->vodNameField()->text(), "VODCLIP");
    ASSERT_FALSE(started.isEmpty());
    EXPECT_TRUE(started.at(0).at(0).toBool());
    EXPECT_FALSE(mPanel->liveButton()->isEnabled()) << "waits for a state code";
    notify(2, 0x20000001);
    EXPECT_EQ(mPanel->liveButton()->text(), "Stop");
    EXPECT_TRUE(mPanel->liveButton()->isEnabled());
    // 1004 closed with No keeps streaming; with Yes the stop goes out.
    sent = sentBy([&] { release(mPanel->liveButton()); });
    EXPECT_EQ(posted(sent), std::vector<long long>{MessageDef::ID_1004});
    sent = sentBy([&] { closeMessage(MessageDefine::CLOSE_NO, MessageDef::ID_1004); });
    EXPECT_TRUE(requests(sent).empty());
    EXPECT_EQ(mPanel->liveButton()->text(), "Stop");
    EXPECT_TRUE(mPanel->liveButton()->isEnabled());
    release(mPanel->liveButton());
    // The text changes to "Start" with the Yes. The notice that follows is what ends the run,
    // after which the button is enabled and the time shows dashes.
    sent = sentBy([&] { closeMessage(MessageDefine::CLOSE_YES, MessageDef::ID_1004); });
    EXPECT_EQ(calls(sent), (std::vector<std::pair<long long, long long>>{{kController, 4}}));
    EXPECT_EQ(mPanel->liveButton()->text(), "Start");
    notify(4, 0x20000002);
    EXPECT_TRUE(mPanel->liveButton()->isEnabled());
    EXPECT_EQ(mPanel->liveTimeLabel()->text(), "--:--:--");
}

TEST_F(StreamingTest, EachStateCodeRaisesItsMessage) {
    struct Case {
        long long method; // 2 live state, 3 VOD state, 8 network
        uint32_t code;
        std::vector<long long> ids;
    };
    // An empty list means that the code raises no message. The method counts too: 0x80010003 posts
    // 3003 as a network notice and nothing as a live state. Several codes share a message, such as
    // 0x80010005, 0x80010010 and 0x80010011 with 3013.
    const std::vector<Case> cases = {
        {2, 0x20000002, {}},
        {3, 0x20001023, {}},
        {3, 0x40000025, {MessageDef::ID_0025}},
        {3, 0x40000026, {MessageDef::ID_0026}},
        {3, 0x40000028, {MessageDef::ID_0028}},
        {3, 0x40000029, {MessageDef::ID_0029}},
        {7, 0x40002009, {MessageDef::ID_2009}},
        {3, 0x80002019, {MessageDef::ID_2019}},
        {3, 0x80002042, {MessageDef::ID_2042}},
        {3, 0x80002043, {MessageDef::ID_2043}},
        {3, 0x80002049, {MessageDef::ID_2049}},
        {6, 0x80010002, {MessageDef::ID_3005}},
        {6, 0x80010013, {MessageDef::ID_0020}},
        {8, 0x80010001, {MessageDef::ID_3054}},
        {8, 0x80010002, {MessageDef::ID_3005}},
        {8, 0x80010003, {MessageDef::ID_3003}},
        {8, 0x80010004, {MessageDef::ID_3002}},
        {8, 0x80010005, {MessageDef::ID_3013}},
        {8, 0x80010006, {MessageDef::ID_3014}},
        {8, 0x80010007, {MessageDef::ID_3015}},
        {8, 0x80010008, {MessageDef::ID_3005}},
        {8, 0x80010009, {MessageDef::ID_3004}},
        {8, 0x80010010, {MessageDef::ID_3013}},
        {8, 0x80010011, {MessageDef::ID_3013}},
        {8, 0x80010012, {MessageDef::ID_3053}},
        {8, 0x80010013, {MessageDef::ID_0020}},
        {8, 0x80000007, {}},
        {2, 0x80010003, {}},
    };
    for (const Case& c : cases) {
        const std::vector<Frame> sent = sentBy([&] { notify(c.method, c.code); });
        EXPECT_EQ(posted(sent), c.ids) << c.method << " 0x" << std::hex << c.code;
        // A state code leads to a message at most. The page does not answer it with a request of
        // its own, such as a stop.
        EXPECT_TRUE(requests(sent).empty()) << std::hex << c.code;
    }
}

TEST_F(StreamingTest, FieldsLockWhileARunGoesOnAndSourcesUntilTheLastEnds) {
    // Full is off on purpose. With it on, the key and the import button would be disabled even
    // without a run, and the table would not hold.
    setting("rtmp://h/live", "K", false, 2, 1, 1, "VODCLIP", "");
    struct Look {
        bool url, key, full, import, preset, vod, sources;
    };
    // The two source boxes are joined, so "true" stands for both being usable.
    const auto look = [&] {
        return Look{mPanel->urlField()->isEnabled(),
                    mPanel->keyField()->isEnabled(),
                    mPanel->fullBox()->isEnabled(),
                    mPanel->importButton()->isEnabled(),
                    mPanel->presetBox()->isEnabled(),
                    mPanel->vodNameField()->isEnabled(),
                    mPanel->videoSourceBox()->isEnabled() && mPanel->audioSourceBox()->isEnabled()};
    };
    const auto same = [](const Look& a, const Look& b) {
        return a.url == b.url && a.key == b.key && a.full == b.full && a.import == b.import &&
               a.preset == b.preset && a.vod == b.vod && a.sources == b.sources;
    };
    struct Step {
        const char* name;
        long long method;
        uint32_t code;
        Look expected;
    };
    // Each row continues from the one before. URL, key, Full, import and preset follow the live
    // run and the VOD name follows the recording, while the sources stay locked as long as either
    // goes on: after "live ends" they are still locked because VOD runs.
    const std::vector<Step> steps = {
        {"live runs", 2, 0x20000001, {false, false, false, false, false, true, false}},
        {"and VOD", 3, 0x20000003, {false, false, false, false, false, false, false}},
        {"live ends", 4, 0x20000002, {true, true, true, true, true, false, false}},
        {"VOD ends", 5, 0x20001023, {true, true, true, true, true, true, true}},
        {"VOD alone", 3, 0x20000003, {true, true, true, true, true, false, false}},
        {"VOD ends again", 7, 0x80002049, {true, true, true, true, true, true, true}},
    };
    for (const Step& s : steps) {
        notify(s.method, s.code);
        EXPECT_TRUE(same(look(), s.expected)) << s.name;
    }
}

TEST_F(StreamingTest, TheElapsedTimeCountsWholeSecondsAndShowsDashesAfterTheRun) {
    // Time is moved by hand with advance(), so the edge between 999 and 1000 milliseconds can be
    // tested exactly and without waiting.
    VXTickSource ticks;
    setting("rtmp://h/live", "K", false, 2, 1, 1, "VODCLIP", "");
    EXPECT_EQ(mPanel->liveTimeLabel()->text(), "--:--:--");
    notify(2, 0x20000001);
    EXPECT_EQ(mPanel->liveTimeLabel()->text(), "00:00:00");
    ticks.advance(999);
    EXPECT_EQ(mPanel->liveTimeLabel()->text(), "00:00:00");
    ticks.advance(1);
    EXPECT_EQ(mPanel->liveTimeLabel()->text(), "00:00:01");
    // One second has been shown already, so 61 more make 62, that is 00:01:02. Single steps let
    // the label pass the change of the minute.
    for (int i = 0; i < 61; ++i)
        ticks.advance(1000);
    EXPECT_EQ(mPanel->liveTimeLabel()->text(), "00:01:02");
    // VOD starts when live is at 62 seconds and still shows 00:00:01 after the next one: each run
    // counts from its own start.
    notify(3, 0x20000003);
    ticks.advance(1000);
    EXPECT_EQ(mPanel->vodTimeLabel()->text(), "00:00:01");
    notify(7, 0x40002009);
    ticks.advance(1000);
    EXPECT_EQ(mPanel->vodTimeLabel()->text(), "00:00:02") << "the warning stops nothing";
    notify(6, 0x20000002);
    EXPECT_EQ(mPanel->liveTimeLabel()->text(), "--:--:--");
}

TEST_F(StreamingTest, VodTakesTheNamedFileAndAnEmptyNameComesBackAsVodclip) {
    setting("rtmp://h/live", "K", false, 2, 1, 1, "VODCLIP", "");
    QSignalSpy recStart(mPanel, &SubStreamingMain::signalStreamingRecIsStart);
    std::vector<Frame> sent = sentBy([&] { release(mPanel->recButton()); });
    // REC sends just the setting. The start, method 5, follows when the peer has named the file
    // below.
    ASSERT_EQ(calls(sent), (std::vector<std::pair<long long, long long>>{{kController, 2}}));
    sent = sentBy([&] { naming("VODCLIP", "_03", true); });
    EXPECT_EQ(calls(sent), (std::vector<std::pair<long long, long long>>{{kController, 5}}));
    EXPECT_EQ(mPanel->fileTailLabel()->text(), "_03");
    ASSERT_FALSE(recStart.isEmpty());
    // The signal's second argument is the whole file name, made of the name and the tail:
    // "VODCLIP" and "_03".
    EXPECT_EQ(recStart.at(0).at(1).toString(), "VODCLIP_03");
    notify(3, 0x20000003);
    EXPECT_EQ(mPanel->recButton()->text(), "Stop");
    release(mPanel->recButton());
    // The recording's stop has a question of its own, 1023, where LIVE asks with 1004.
    sent = sentBy([&] { closeMessage(MessageDefine::CLOSE_YES, MessageDef::ID_1023); });
    EXPECT_EQ(calls(sent), (std::vector<std::pair<long long, long long>>{{kController, 6}}));
    notify(5, 0x20001023);
    EXPECT_EQ(mPanel->recButton()->text(), "Start");
    // An empty name: 2043, nothing to the back-end, and its close puts "VODCLIP" back and sends it.
    sent = sentBy([&] { mPanel->vodNameField()->clear(); });
    EXPECT_EQ(posted(sent), std::vector<long long>{MessageDef::ID_2043});
    EXPECT_TRUE(requests(sent).empty());
    sent = sentBy([&] { release(mPanel->recButton()); });
    EXPECT_TRUE(requests(sent).empty());
    sent = sentBy([&] { closeMessage(MessageDefine::CLOSE_OK, MessageDef::ID_2043); });
    EXPECT_EQ(mPanel->vodNameField()->text(), "VODCLIP");
    EXPECT_EQ(calls(sent), (std::vector<std::pair<long long, long long>>{{kManager, 7}, {kController, 1}}));
    // No free serial: 2046 with the name, and REC is usable again.
    release(mPanel->recButton());
    // Prepared but without a name is the back-end's way of saying that it found no file name to
    // use, so no start may follow.
    sent = sentBy([&] { naming("", "", true); });
    EXPECT_EQ(posted(sent), std::vector<long long>{MessageDef::ID_2046});
    EXPECT_TRUE(requests(sent).empty());
    EXPECT_TRUE(mPanel->recButton()->isEnabled());
}

// ---- import ----------------------------------------------------------------------------------------

TEST_F(StreamingTest, AnImportWithAUrlIsShownAndStoredAndOneWithoutChangesNothing) {
    setting("rtmp://old/live", "OLDKEY", false, 2, 1, 1, "VODCLIP", "");
    // Called directly in place of the dialog's choice. The page keeps the short name, because the
    // reply does not carry it and the message needs it.
    mPanel->slotGetXMLPath("/media/usb/nourl.xml", "nourl.xml");
    std::vector<Frame> sent = sentBy([&] { importReply("", "", 1); });
    EXPECT_TRUE(requests(sent).empty()) << "nothing is stored";
    ASSERT_EQ(posted(sent), std::vector<long long>{MessageDef::ID_2042});
    for (const Frame& f : sent) {
        if (f.object == kMessages && f.method == kPostMessage) {
            EXPECT_EQ(f.values.at(4).toString(), "nourl.xml");
        }
    }
    EXPECT_EQ(mController->getStreamingData()->streamingURL, L"rtmp://old/live");
    EXPECT_EQ(mController->getStreamingData()->streamingKey, L"OLDKEY");
    EXPECT_EQ(mPanel->urlField()->text(), "rtmp://old/live");
    EXPECT_EQ(mPanel->keyField()->text(), "OLDKEY");

    mPanel->slotGetXMLPath("/media/usb/good.xml", "good.xml");
    sent = sentBy([&] { importReply("rtmp://new/app", "NEWKEY", 0); });
    // The imported values go to the manager once each, URL before key. Filling the two fields must
    // not send them a second time.
    EXPECT_EQ(calls(sent), (std::vector<std::pair<long long, long long>>{{kManager, 1}, {kManager, 3}}));
    EXPECT_EQ(words(requests(sent)[0]), (std::vector<std::string>{"7", "rtmp://new/app"}));
    EXPECT_EQ(words(requests(sent)[1]), (std::vector<std::string>{"7", "NEWKEY"}));
    EXPECT_EQ(posted(sent), std::vector<long long>{MessageDef::ID_0028});
    EXPECT_EQ(mPanel->urlField()->text(), "rtmp://new/app");
    EXPECT_EQ(mPanel->keyField()->text(), "NEWKEY");
    // The chosen file's path went to the back-end with the controller's id.
    bool asked = false;
    // Searches the whole history, because the request went out in slotGetXMLPath(), before
    // sentBy() set its mark.
    for (const Frame& f : mPeer->frames())
        asked |= f.object == kController && f.method == 8 &&
                 words(f) == std::vector<std::string>{"7", "/media/usb/good.xml"};
    EXPECT_TRUE(asked);
}

} // namespace

// ---- the import dialog -----------------------------------------------------------------------------

namespace {

constexpr long long kDevices = 87;

// Adds the drive side to the streaming fixture: the disk controller, a small drive below the
// temporary root and the dialog. Each listing takes a request to mount, the peer's reply through
// mounted(), and an unmount.
class ImportDialogTest : public StreamingTest {
protected:
    void SetUp() override {
        StreamingTest::SetUp();
        // An ASSERT in the base's SetUp ends just that method. Without this check the code below
        // would go on with a factory and a page that may be null.
        if (HasFatalFailure())
            return;
        ISubDiskController::getInstance()->initialize(mFactory);
        // The tests push device lists and mount replies, so the disk controller's own first
        // request must have reached the peer before they begin.
        ASSERT_TRUE(mPeer->waitFor([](const std::vector<Frame>& fs) {
            for (const Frame& f : fs)
                if (f.object == kDevices && f.method == 13)
                    return true;
            return false;
        }));
        // The drive as the back-end mounts it: under the root's "/media".
        mDrive = QString::fromStdString(mRoot.sys("/media/usb").string());
        QDir().mkpath(mDrive + "/sub");
        // Names for both sides of the filter. "a.xml" and "B.XML" are to be listed whatever their
        // case; the hidden file, the name that merely contains ".xml" and the text file are not.
        // "d.xml" shows up once its folder is opened.
        for (const char* name : {"a.xml", "B.XML", "c.xml.txt", ".hidden.xml", "sub/d.xml", "notes.txt"}) {
            QFile f(mDrive + "/" + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("<root/>");
        }
        mDialog = new SubStreamingDialog(&mFont, &mFont, mPanel);
        mDialog->show();
    }
    // The dialog is a child of the page, so it is deleted first and leaves its parent's list. The
    // disk controller was set up with the factory, which the base deletes.
    void TearDown() override {
        delete mDialog;
        ISubDiskController::clearInstance();
        StreamingTest::TearDown();
    }
    // Selects one object's frames. requests() does not let the drives' object through, so the
    // dialog tests use this instead.
    static std::vector<Frame> of(const std::vector<Frame>& fs, long long object) {
        std::vector<Frame> out;
        for (const Frame& f : fs)
            if (f.object == object)
                out.push_back(f);
        return out;
    }
    // An empty list is a valid reply and still has to raise the signal, which the test without a
    // drive relies on.
    void deviceList(const QJsonArray& devices) {
        QSignalSpy spy(ISubDiskController::getInstance(), &ISubDiskController::signalsGetDeviceDiskListOK);
        mPeer->send("callback", kDevices, 2,
                    {item("int32", kClientId), item("int32", devices.size()), item("int32", 0),
                     item("list:record:FileManagerDefine::_tagDeviceInfo/list", devices)});
        ASSERT_TRUE(settle([&] { return !spy.isEmpty(); }));
    }
    // The mount path is empty because the drive is not mounted yet. Whether it can be is told by
    // the last field: 1 puts it in the combo, 0 keeps it out.
    static QJsonObject device(const char* name, int mountable) {
        return QJsonObject{{"devicePath", QString("/dev/disk/by-id/usb-") + name},
                           {"deviceName", name},
                           {"mountPath", ""},
                           {"fsType", "vfat"},
                           {"mountable", mountable}};
    }
    // Replies to a mount request, with 0 for success. The path is given without the temporary
    // root, and the dialog finds the files below that root. The events afterwards let the listing
    // finish before the caller looks at it.
    void mounted(int result = 0) {
        QSignalSpy spy(ISubDiskController::getInstance(), &ISubDiskController::signalsMountDeviceOK);
        mPeer->send("callback", kDevices, 7,
                    {item("int32", kClientId), item("wstring", "/dev/disk/by-id/usb-STICK"),
                     item("wstring", "/media/usb"), item("int", result)});
        ASSERT_TRUE(settle([&] { return !spy.isEmpty(); }));
        QCoreApplication::processEvents();
    }
    // The stick chosen in the combo: its root listed.
    void chooseStick() {
        sentBy([&] { emit mDialog->deviceBox()->signalPressed(); });
        deviceList(QJsonArray{device("STICK", 1)});
        mDialog->deviceBox()->hidePopup();
        ASSERT_EQ(mDialog->deviceBox()->count(), 1);
        // Setting the index in code does not emit activated(), which Qt keeps for the user's
        // choice, so the signal is emitted by hand on the next line.
        mDialog->deviceBox()->setCurrentIndex(0);
        emit mDialog->deviceBox()->activated(0);
        mounted();
    }
    // Looks among the rows now listed. A name that is not there gives an invalid index.
    QModelIndex row(const QString& name) {
        QAbstractItemModel* m = mDialog->listView()->model();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->index(i, 0).data().toString() == name)
                return m->index(i, 0);
        return {};
    }

    QString mDrive;
    SubStreamingDialog* mDialog = nullptr;
};

TEST_F(ImportDialogTest, EachListingMountsReadOnlyWithItsTagListsSettingsFilesAndUnmounts) {
    std::vector<Frame> sent = sentBy([&] { emit mDialog->deviceBox()->signalPressed(); });
    ASSERT_EQ(of(sent, kDevices).size(), 1u);
    EXPECT_EQ(of(sent, kDevices)[0].method, 2);
    deviceList(QJsonArray{device("STICK", 1), device("DISK", 0)});
    mDialog->deviceBox()->hidePopup();
    ASSERT_EQ(mDialog->deviceBox()->count(), 1) << "only mountable devices";
    EXPECT_EQ(mDialog->deviceBox()->currentIndex(), -1) << "the first fill selects none";

    mDialog->deviceBox()->setCurrentIndex(0); // the tapped row, as the list sets it
    sent = of(sentBy([&] { emit mDialog->deviceBox()->activated(0); }), kDevices);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, 7);
    // Client id, device, 0 and, at the end, the tag 7. The unmount further down has to bring the
    // same tag in its second value.
    EXPECT_EQ(words(sent[0]), (std::vector<std::string>{"7", "/dev/disk/by-id/usb-STICK", "0", "7"}));
    sent = of(sentBy([&] { mounted(); }), kDevices);
    ASSERT_EQ(sent.size(), 1u) << "unmounted right after the listing";
    EXPECT_EQ(sent[0].method, 6);
    EXPECT_EQ(words(sent[0])[1], "7");
    QStringList names = mDialog->rowNames();
    // The order of the listing is not what is tested. After sorting, capitals come first, hence
    // "B.XML" before "a.xml".
    names.sort();
    EXPECT_EQ(names, (QStringList{"B.XML", "a.xml", "sub"}));

    // Into the folder and back to the root.
    sent = of(sentBy([&] { mDialog->slotRowClicked(row("sub")); }), kDevices);
    // The drive was released after the last listing, so opening a folder has to mount it again.
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_TRUE(mDialog->backButton()->isEnabled());
    mounted();
    EXPECT_EQ(mDialog->rowNames(), QStringList{"d.xml"});
    EXPECT_EQ(mDialog->deviceBox()->currentText(), "sub");
    mDialog->slotBackReleased(false);
    mounted();
    EXPECT_EQ(mDialog->deviceBox()->currentText(), "STICK");
    EXPECT_FALSE(mDialog->backButton()->isEnabled());
    EXPECT_EQ(mDialog->rowNames().size(), 3);

    // OK with a file: its path and name, and the drive stays mounted until the page's doUnmount().
    QSignalSpy chosen(mDialog, &SubStreamingDialog::signalSelectXMLPath);
    EXPECT_FALSE(mDialog->okButton()->isEnabled());
    mDialog->slotRowClicked(row("a.xml"));
    EXPECT_TRUE(mDialog->okButton()->isEnabled());
    mDialog->slotOkReleased(false);
    // The mount request of OK went out before the mark. When its reply arrives the file is
    // announced, and no unmount may follow, because the page still has to have the file read.
    sent = of(sentBy([&] { mounted(); }), kDevices);
    EXPECT_TRUE(sent.empty()) << "no unmount after OK";
    ASSERT_EQ(chosen.size(), 1);
    // The path is the one on the real file system, temporary root included, though the peer
    // answered with "/media/usb".
    EXPECT_EQ(chosen.at(0).at(0).toString(), mDrive + "/a.xml");
    EXPECT_EQ(chosen.at(0).at(1).toString(), "a.xml");
    EXPECT_FALSE(mDialog->isVisible());
    sent = of(sentBy([&] { mDialog->doUnmount(); }), kDevices);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, 6);
}

TEST_F(ImportDialogTest, ASingleDriveStaysChoosableWithItsListOpen) {
    // Unlike in chooseStick(), the list is left open here, because the state being tested is the
    // closed box repainting behind it.
    sentBy([&] { emit mDialog->deviceBox()->signalPressed(); });
    deviceList(QJsonArray{device("STICK", 1)});
    // The closed box paints once it holds its one item (the toolkit's one-item rule runs there).
    mDialog->deviceBox()->repaint();
    QCoreApplication::processEvents();
    EXPECT_TRUE(mDialog->deviceBox()->isEnabled());
    EXPECT_TRUE(mDialog->deviceBox()->view()->isVisible()) << "the list open";
    mDialog->deviceBox()->hidePopup();
}

TEST_F(ImportDialogTest, TheBodyIsDrawnInTheDialogColour) {
    // Below the lower separator, left of OK: nothing but the dialog's own background.
    const QImage face = mDialog->grab().toImage();
    // The mask removes the alpha byte, which pixel() returns along with the colour.
    EXPECT_EQ(face.pixel(200, 620) & 0xFFFFFFu, 0x333333u);
    EXPECT_EQ(face.pixel(420, 40) & 0xFFFFFFu, 0x333333u) << "beside the title";
}

TEST_F(ImportDialogTest, NoDriveAsksAgainOnRetryAndAnUnusableOneSaysSo) {
    // No device at all posts 2019, which offers a retry. A device that is there but cannot be
    // mounted posts 2008 instead, as the second half shows.
    sentBy([&] { emit mDialog->deviceBox()->signalPressed(); });
    std::vector<Frame> sent = sentBy([&] { deviceList(QJsonArray{}); });
    EXPECT_EQ(posted(sent), std::vector<long long>{MessageDef::ID_2019});
    sent = sentBy([&] { closeMessage(MessageDefine::CLOSE_RETRY, MessageDef::ID_2019); });
    ASSERT_EQ(of(sent, kDevices).size(), 1u) << "retry asks once more";
    EXPECT_EQ(of(sent, kDevices)[0].method, 2);
    sent = sentBy([&] { deviceList(QJsonArray{}); });
    EXPECT_EQ(posted(sent), std::vector<long long>{MessageDef::ID_2019});
    sent = sentBy([&] { closeMessage(MessageDefine::CLOSE_NO, MessageDef::ID_2019); });
    EXPECT_TRUE(of(sent, kDevices).empty());
    EXPECT_EQ(mDialog->deviceBox()->count(), 0);

    sentBy([&] { emit mDialog->deviceBox()->signalPressed(); });
    sent = sentBy([&] { deviceList(QJsonArray{device("RAW", 0)}); });
    EXPECT_EQ(posted(sent), std::vector<long long>{MessageDef::ID_2008});
    EXPECT_EQ(mDialog->deviceBox()->count(), 0);
    // A mount refused with 16 says so too.
    chooseStick();
    // Choosing the same row again asks for another mount. This one is refused, after the first had
    // succeeded.
    emit mDialog->deviceBox()->activated(0);
    sent = sentBy([&] { mounted(16); });
    EXPECT_EQ(posted(sent), std::vector<long long>{MessageDef::ID_2008});
}

TEST_F(ImportDialogTest, OkWithoutAFileAndCancelCloseEmittingNothingAndCancelReleasesTheDrive) {
    chooseStick();
    QSignalSpy chosen(mDialog, &SubStreamingDialog::signalSelectXMLPath);
    // OK closes after the mount reply even when no file is chosen. Nothing is announced then, and
    // the rows are cleared for the next opening.
    mDialog->slotOkReleased(false);
    mounted();
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_FALSE(mDialog->isVisible());
    EXPECT_TRUE(mDialog->rowNames().isEmpty());
    mDialog->show();
    chooseStick();
    // The unmount after the listing lies before the mark, so the one request seen here is the one
    // that Cancel sends itself.
    const std::vector<Frame> sent = of(sentBy([&] { mDialog->slotCancelReleased(false); }), kDevices);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, 6);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_FALSE(mDialog->isVisible());
    EXPECT_TRUE(operations().contains("[Streaming Import] 200: Tap Cancel Button"));
}

} // namespace
