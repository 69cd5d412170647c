// The recording tab on the wire: the controller and the panel against the back-end's identity played
// by the Python frame peer (recording_backend_peer.py, decoding with msgpack), which also stands for the
// message centre (65): each widget action's request, the outcomes and their messages, the confirmations
// and their closes, the remaining time's colour on the screen, and what loading sends (nothing).
#include <subpanelrecording/SubRecordingMain.h>

#include <subpanelshell/SubMessageController.h>
#include <subpanelshell/SubPanelFactory.h>

#include <fixtures/FreePort.h>
#include <fixtures/TempRoot.h>
#include <xvfb/QtEnvironment.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXPicker.h>

#include <cmnfw/ILogManager.h>
#include <j4sys.h>
#include <ptc/ModuleId.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// Registered during static initialisation, so it is in place before the tests run. GoogleTest
// takes ownership of the object and deletes it.
static const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);

namespace {
// What the process sends to the system log, as "<priority> <line>".
QStringList gSyslog;
// The priority goes in front of the text so that a test can check both in one string: a line
// logged at priority 6 is kept as "6 " followed by its text.
void syslogLine(int priority, const char* line, void*) {
    gSyslog << QString::number(priority) + QLatin1Char(' ') + QString::fromUtf8(line);
}
} // namespace

namespace {

// The id the peer is told to hand out. It comes back as the first value of the recording requests,
// which is why the expected lists below start with "7".
constexpr int kClientId = 7;
// Object and method numbers as they appear in the frames: 81 is the recording service, 65 the
// message centre, and methods 3 and 5 belong to the message centre.
constexpr long long kRecording = 81;
constexpr long long kMessages = 65;
constexpr long long kPostMessage = 3;
constexpr long long kShowBar = 5;

// One call that reached the peer, rebuilt from the "o", "m" and "v" keys of a JSON line it
// printed.
struct Frame {
    long long object;
    long long method;
    QJsonArray values;
};

// The values of a frame as texts ("7", "SUBREC"), for readable comparisons.
std::vector<std::string> words(const Frame& f) {
    // Numbers pass through a double and QString's default format, so 7 gives "7", but a value
    // needing more than six significant digits would be rounded into exponent form. Keep the test
    // values small.
    std::vector<std::string> out;
    for (const QJsonValue& v : f.values)
        out.push_back(v.isString() ? v.toString().toStdString()
                                   : QString::number(v.toDouble()).toStdString());
    return out;
}

// Runs the Python peer as a child process and talks to it in lines: JSON commands go to its
// standard input, and "ready" and JSON frames come back on its standard output. Nothing is read in
// the background; frames are collected only when frames() or waitFor() calls read().
class BackEndPeer {
public:
    BackEndPeer(long base, int clientId) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Must be the base that start() gives to PTC::setIdentityBase(), so that both processes
        // work from the same one.
        env.insert("PTC_TEST_IDENTITY_BASE", QString::number(base));
        env.insert("PYTHONPATH", RECORDING_PEER_PYTHONPATH);
        env.insert("PTC_CATALOGUE", RECORDING_PEER_CATALOGUE);
        mProcess.setProcessEnvironment(env);
        // Standard output carries the protocol, so only the error channel is forwarded. A Python
        // traceback then shows up in the test's own output.
        mProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mProcess.start("/usr/bin/python3", {RECORDING_PEER_SCRIPT, QString::number(clientId)});
        QElapsedTimer t;
        t.start();
        // Ends on "ready", after 30 seconds, or as soon as the process has ended, so a script that
        // dies at once does not cost the whole wait. The constructor reports no failure itself;
        // the caller has to check ready().
        while (!mReady && t.elapsed() < 30000 && mProcess.state() != QProcess::NotRunning) {
            mProcess.waitForReadyRead(100);
            read();
        }
    }
    ~BackEndPeer() {
        // The peer is asked to quit, then sees the end of its input, and is killed only if it is
        // still running after 10 seconds. The second wait reaps the killed process before QProcess
        // is destroyed.
        mProcess.write("quit\n");
        mProcess.closeWriteChannel();
        if (!mProcess.waitForFinished(10000)) {
            mProcess.kill();
            mProcess.waitForFinished(5000);
        }
    }
    bool ready() const { return mReady; }
    // Takes in whatever has arrived, then returns the full history since the start. A later read
    // may grow the vector, so references and pointers to its elements do not survive another call.
    const std::vector<Frame>& frames() {
        read();
        return mFrames;
    }
    // A call to the adapter the sub panel registered for the service ("callback" or "notify").
    void send(const char* to, long long service, long long method, const std::vector<QJsonArray>& list) {
        // Each argument becomes one [type word, value] pair, and their order in the list is the
        // order of the call's arguments.
        QJsonArray items;
        for (const QJsonArray& i : list)
            items.append(i);
        QJsonObject o{{"to", to}, {"service", service}, {"method", method}, {"items", items}};
        // Compact JSON contains no raw line break, so the newline marks the end of exactly one
        // command.
        mProcess.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + "\n");
        // QProcess buffers its writes. Waiting here pushes the command out without relying on the
        // event loop.
        mProcess.waitForBytesWritten(5000);
    }
    // The predicate sees the whole history on every round, not just the new frames, so it has to
    // start its own counting afresh each time. It is tried before the clock is checked, so a
    // condition that already holds returns at once.
    bool waitFor(const std::function<bool(const std::vector<Frame>&)>& done) {
        QElapsedTimer t;
        t.start();
        for (;;) {
            read();
            if (done(mFrames))
                return true;
            if (t.elapsed() > 30000)
                return false;
            // The panel and the controller live in this thread, so their queued work has to be run
            // here while waiting for the peer.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            mProcess.waitForReadyRead(5);
        }
    }

private:
    void read() {
        // Output arrives in arbitrary pieces. An incomplete last line stays in mPending until a
        // later read brings its newline.
        mPending += mProcess.readAllStandardOutput();
        int nl;
        while ((nl = mPending.indexOf('\n')) >= 0) {
            const QByteArray line = mPending.left(nl).trimmed();
            mPending.remove(0, nl + 1);
            // The start signal is plain text, not JSON, so it is taken out before parsing.
            if (line == "ready") {
                mReady = true;
                continue;
            }
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            // An error reported by the peer fails the running test but does not stop the reading,
            // so the frames after it are still collected.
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

// The word names the wire type for the peer, since JSON alone cannot tell an int from an int32:
// item("int32", 7) becomes ["int32", 7].
QJsonArray item(const char* word, const QJsonValue& value) {
    return QJsonArray{word, value};
}

// Waits for a change inside this process, such as a stored record or an emitted signal. It runs
// the event loop but does not read the peer's output; use waitFor() for frames.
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

// Builds the whole chain for each test: logging, peer, factory, message controller, recording
// controller, panel. A test may delete the panel or the controller itself, but must then set the
// pointer to null because TearDown() deletes both.
class RecordingTest : public ::testing::Test {
protected:
    void SetUp() override { start(kClientId); }

    // Kept apart from SetUp() so that a derived fixture can choose another client id. A fatal
    // assertion leaves the members after it null, which TearDown() can handle because deleting a
    // null pointer does nothing.
    void start(int clientId) {
        // The system layer is shut down and started again so that each test begins with a fresh
        // one. mRoot already exists at this point, as members are built before SetUp() runs.
        j4sys_exit();
        j4sys_init();
        gSyslog.clear();
        j4sys_set_log_hook(&syslogLine, nullptr);
        INIT_LOGGING(L"subpanelrecording");
        // Chosen per run and set before the peer and the controllers are created, as both sides
        // need it from their first contact.
        mBase = fixtures::freeIdentityBase();
        ASSERT_GT(mBase, 0);
        PTC::setIdentityBase(mBase);
        mPeer = std::make_unique<BackEndPeer>(mBase, clientId);
        ASSERT_TRUE(mPeer->ready());
        mFactory = new SubPanelFactory();
        ASSERT_TRUE(mFactory->initialize());
        ISubMessageController::getInstance()->initialize(mFactory);
        mController = new SubRecordingController();
        mController->setSubPanelFactory(mFactory);
        // The controllers register asynchronously. Waiting for both registrations (method 20 on
        // 81, method 9 on 65) keeps them out of the frames a test measures. With -1 the wait is
        // skipped.
        if (clientId != -1) {
            ASSERT_TRUE(mPeer->waitFor([](const std::vector<Frame>& fs) {
                bool recording = false, messages = false;
                for (const Frame& f : fs) {
                    recording |= f.object == kRecording && f.method == 20;
                    messages |= f.object == kMessages && f.method == 9;
                }
                return recording && messages;
            }));
        }
        // The panel gets the font's address, so the font is a member and outlives it.
        mFont.setPixelSize(24);
        mPanel = new SubRecordingMain(&mFont, nullptr);
        mPanel->loadRecordingController(mController);
        mPanel->move(0, 0);
        mPanel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mPanel, 30000));
    }

    void TearDown() override {
        // The panel goes before the controller it uses, and the peer stays up until both are gone
        // so that their last calls still have a receiver. The log hook is removed last, which
        // keeps lines logged during the teardown flowing into gSyslog.
        delete mPanel;
        delete mController;
        ISubMessageController::clearInstance();
        mPeer.reset();
        delete mFactory;
        UNINIT_LOGGING();
        ILogManager::clearUp();
        j4sys_set_log_hook(nullptr, nullptr);
    }

    // The frames sent from now on, up to a sentinel (the message centre's showBar), which shows that
    // everything sent before it has arrived.
    std::vector<Frame> sentAfter(size_t mark) {
        // Frames are compared in order of arrival, so once this call is seen, nothing sent earlier
        // is still on its way. An action under test must not call showBar itself, or the
        // collection would end there.
        ISubMessageController::getInstance()->showBar(true);
        std::vector<Frame> out;
        EXPECT_TRUE(mPeer->waitFor([&](const std::vector<Frame>& fs) {
            // The predicate runs again over the same frames on each round; without the clear they
            // would be collected twice.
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
    // Gives the index just past its own sentinel. With 4 frames known and 2 more still arriving,
    // those two take indices 4 and 5, the sentinel takes 6, and the result is 4 + 2 + 1 = 7.
    size_t mark() {
        const size_t from = mPeer->frames().size();
        return from + sentAfter(from).size() + 1;
    }
    // What one action sends.
    std::vector<Frame> sentBy(const std::function<void()>& action) {
        // The mark first flushes what earlier steps sent, so their late frames are not counted as
        // the action's. The events are processed before the closing sentinel so that calls made
        // from queued work still count.
        const size_t from = mark();
        action();
        QCoreApplication::processEvents();
        return sentAfter(from);
    }
    // The message id is the sixth value of a postMessage frame. Frames of other objects and
    // methods are passed over.
    static std::vector<long long> posted(const std::vector<Frame>& fs) {
        std::vector<long long> ids;
        for (const Frame& f : fs)
            if (f.object == kMessages && f.method == kPostMessage)
                ids.push_back(f.values.at(5).toVariant().toLongLong());
        return ids;
    }
    // Keeps only calls to the recording service, in order, so that messages posted alongside do
    // not disturb the comparison.
    static std::vector<Frame> requests(const std::vector<Frame>& fs) {
        std::vector<Frame> out;
        for (const Frame& f : fs)
            if (f.object == kRecording)
                out.push_back(f);
        return out;
    }

    void recordingParam(int video, int audio, const QString& name, const QString& tail, int tcMode,
                        int display) {
        // On the wire the audio source comes before the video source, the reverse of this helper's
        // parameters.
        mPeer->send("callback", kRecording, 2,
                    {item("int", audio), item("int", video), item("int", 1), item("wstring", name),
                     item("wstring", tail), item("int", tcMode), item("int", display)});
        // Waits on the stored record, not on a signal, and compares only name, video source and
        // display mode. If these already match, the wait ends at once, so a call should change at
        // least one of them.
        ASSERT_TRUE(settle([&] {
            return mController->getRecordingParamData()->fileName == name.toStdWString() &&
                   mController->getRecordingParamData()->videoSource == video &&
                   mController->getRecordingParamData()->displayMode == display;
        }));
        QCoreApplication::processEvents();
    }
    // Plays the message centre reporting a closed message. In these tests type 1 confirms, 2 is
    // Yes, 4 is No and 10 is a cancel. The spy is set up before the send so that the signal cannot
    // be missed.
    void closeMessage(int closeType, int id) {
        QSignalSpy closed(ISubMessageController::getInstance(), &ISubMessageController::signalCloseMessage);
        mPeer->send("notify", kMessages, 2, {item("int32", 0), item("int", closeType), item("int32", id)});
        ASSERT_TRUE(settle([&] { return !closed.isEmpty(); }));
    }
    void notify(long long method, int code) {
        // Serves both notifications: method 3 reports how a start went, method 4 a stop or an
        // error while recording. Either signal ends the wait, so the caller need not say which one
        // it expects.
        QSignalSpy start(mController, &ISubRecordingController::signalRecStartNotify);
        QSignalSpy stop(mController, &ISubRecordingController::signalRecStopErrorNotify);
        mPeer->send("notify", kRecording, method, {item("int", code)});
        ASSERT_TRUE(settle([&] { return !start.isEmpty() || !stop.isEmpty(); }));
    }
    // The same button starts and stops, so what this click does depends on whether a recording is
    // running.
    void releaseRec() { QTest::mouseClick(mPanel->recButton(), Qt::LeftButton); }
    // Follows the real order: the click sends the request, and only the back-end's outcome 0 puts
    // the panel into recording.
    void startRecording() {
        recordingParam(0, 0, "SUBREC", "_01", 1, 2);
        releaseRec();
        notify(3, 0);
        ASSERT_TRUE(mPanel->isRecording());
    }
    // Cuts each line down to the part from "[Recording]" on, so whatever stands before it does not
    // matter in comparisons. A log that cannot be opened gives an empty list.
    QStringList operations() {
        QFile f(QString::fromStdString(mRoot.sys("/var/log/j4_ope.log").string()));
        QStringList out;
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (line.contains("[Recording]"))
                    out << QString::fromUtf8(line.mid(line.indexOf("[Recording]")));
        return out;
    }

    // Declared first and so destroyed last: the temporary root outlives every other member.
    testing_support::TempRootGuard mRoot;
    long mBase = -1;
    std::unique_ptr<BackEndPeer> mPeer;
    SubPanelFactory* mFactory = nullptr;
    SubRecordingController* mController = nullptr;
    SubRecordingMain* mPanel = nullptr;
    QFont mFont;
};

// ---- the controller ---------------------------------------------------------------------------------

TEST_F(RecordingTest, RegistersItsNotifyFaceWithTheHandedOutIdAndUnregistersAtTheEnd) {
    // Points into the peer's vector, so it is used only before the next call that reads frames.
    const Frame* reg = nullptr;
    for (const Frame& f : mPeer->frames())
        if (f.object == kRecording && f.method == 20)
            reg = &f;
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(words(*reg).back(), "7");
    EXPECT_EQ(mController->clientID(), kClientId);
    // The pointers are set to null so that TearDown() does not delete the objects a second time.
    const std::vector<Frame> sent = sentBy([&] {
        delete mPanel;
        mPanel = nullptr;
        delete mController;
        mController = nullptr;
    });
    // The frames are not filtered by object here, so this also shows that nothing else is sent.
    // Method 14 has to come before 15.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].method, 14);
    EXPECT_EQ(sent[1].method, 15);
    EXPECT_EQ(words(sent[0]), std::vector<std::string>{"7"});
    EXPECT_EQ(words(sent[1]), std::vector<std::string>{"7"});
}

TEST_F(RecordingTest, AnEmptyNameFromTheBackEndIsARefusalAndKeepsTheStoredName) {
    // A known name is stored first; otherwise there would be nothing to show that the empty one
    // did not replace it.
    recordingParam(0, 0, "CLIP", "", 1, 1);
    QSignalSpy spy(mController, &ISubRecordingController::signalUpdateFileName);
    mPeer->send("callback", kRecording, 6, {item("int32", 7), item("wstring", ""), item("wstring", "")});
    ASSERT_TRUE(settle([&] { return !spy.isEmpty(); }));
    // The signal's second argument tells a refusal from an accepted name.
    EXPECT_TRUE(spy.at(0).at(1).toBool());
    EXPECT_EQ(mController->getRecordingParamData()->fileName, L"CLIP");
    // The panel shows the refusal with the typed name.
    const std::vector<Frame> sent = sentAfter(0);
    // The refusal may have been posted while the signal was awaited, so a mark taken now could
    // miss it. The search therefore covers all frames from the start and looks at the last
    // message.
    ASSERT_FALSE(posted(sent).empty());
    EXPECT_EQ(posted(sent).back(), MessageDef::ID_2045);
}

TEST_F(RecordingTest, TheTimeCodeTextIsSentAsItsThreeNumbers) {
    // Each part is read on its own, and one that is not a number counts as 0 without spoiling its
    // neighbours: "23:5x:07" gives 23, 0, 7. The leading "7" is the client id.
    struct Case {
        const char* text;
        std::vector<std::string> sent;
    };
    for (const Case& c : {Case{"09:30:15", {"7", "9", "30", "15"}}, Case{"--:--:--", {"7", "0", "0", "0"}},
                          Case{"23:5x:07", {"7", "23", "0", "7"}}}) {
        const std::vector<Frame> sent = requests(sentBy([&] { mController->setSystemTimeCode(c.text); }));
        ASSERT_EQ(sent.size(), 1u) << c.text;
        EXPECT_EQ(sent[0].method, 18) << c.text;
        EXPECT_EQ(words(sent[0]), c.sent) << c.text;
    }
}

// ---- the panel's gestures ---------------------------------------------------------------------------

TEST_F(RecordingTest, EachGestureSendsItsRequest) {
    // Loads time code mode 1 and display mode 1. The radio cases below therefore pick the other
    // choice first and then return, so that each click is a real change.
    recordingParam(0, 0, "CLIP", "", 1, 1);
    struct Case {
        const char* name;
        std::function<void()> action;
        long long method;
        std::vector<std::string> values;
    };
    // The cases share one panel and run in this order, each starting from the state the previous
    // one left.
    const std::vector<Case> cases = {
        {"file name",
         [&] {
             mPanel->fileNameField()->setText("TAKE");
             QMetaObject::invokeMethod(mPanel->fileNameField(), "signalEntreComplete");
         },
         5,
         {"7", "TAKE"}},
        {"start time preset", [&] { mPanel->startPresetRadio()->click(); }, 7, {"7", "2"}},
        {"system time codes", [&] { mPanel->systemTimeCodeRadio()->click(); }, 7, {"7", "1"}},
        {"duration", [&] { mPanel->durationRadio()->click(); }, 11, {"7", "2"}},
        {"time code", [&] { mPanel->timeCodeRadio()->click(); }, 11, {"7", "1"}},
        {"preset chosen",
         [&] {
             // The dialog's signal is emitted directly, without opening the dialog: a pointer to
             // hour, minute and second, and their count.
             int values[3] = {9, 30, 15};
             emit mPanel->timeDialog()->signalvalChange(values, 3);
         },
         9,
         {"7", "9", "30", "15"}},
    };
    for (const Case& c : cases) {
        const std::vector<Frame> sent = requests(sentBy(c.action));
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(sent[0].method, c.method) << c.name;
        EXPECT_EQ(words(sent[0]), c.values) << c.name;
    }
    EXPECT_EQ(mPanel->startTimeField()->text(), "09:30:15");
    // The tab's opening asks for the four records.
    std::vector<long long> asked;
    for (const Frame& f : requests(sentBy([&] { mPanel->updateRecordingData(); })))
        asked.push_back(f.method);
    EXPECT_EQ(asked, (std::vector<long long>{4, 8, 10, 6}));
    EXPECT_TRUE(operations().contains("[Recording] 200: Change Display Mode to DURATION"));
    // The typed name is no gesture text: the log has the gesture only.
    EXPECT_TRUE(operations().contains("[Recording] 200: Input File Name"));
    // Both the operation log and the system log are searched, so the typed name must not leak into
    // either.
    for (const QString& line : operations() + gSyslog)
        EXPECT_FALSE(line.contains("TAKE")) << line.toStdString();
}

TEST_F(RecordingTest, TheDestructorLogsItsTwoLines) {
    delete mPanel;
    mPanel = nullptr;
    // Read straight after the delete, without a wait: both lines have to be logged within the
    // destructor.
    const QStringList lines = gSyslog.filter("[~SubRecordingMain]");
    ASSERT_EQ(lines.size(), 2) << gSyslog.join('\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith("6 ") && lines[0].endsWith("[~SubRecordingMain] 200: begin Destr."))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("6 ") && lines[1].endsWith("[~SubRecordingMain] 200: end Destr."))
        << lines[1].toStdString();
}

TEST_F(RecordingTest, RecSendsTheClockAsSystemTimeCodeThenRec) {
    recordingParam(0, 0, "SUBREC", "", 1, 1);
    SystemSetupDef::tagSystemSystemSetupTime clock{10, 20, 30};
    mPanel->slotSysFreeRunTime(&clock);
    const std::vector<Frame> sent = requests(sentBy([&] { releaseRec(); }));
    // The clock last given to the panel has to go out first, as method 18, and the recording
    // request, method 12, after it.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].method, 18);
    EXPECT_EQ(words(sent[0]), (std::vector<std::string>{"7", "10", "20", "30"}));
    EXPECT_EQ(sent[1].method, 12);
    // The button stays locked until the back-end reports an outcome, so a second click cannot send
    // another request.
    EXPECT_FALSE(mPanel->recButton()->isEnabled());
}

TEST_F(RecordingTest, OutcomeZeroStartsTheRecordingAndStopIsConfirmed) {
    recordingParam(0, 0, "SUBREC", "_01", 1, 2);
    QSignalSpy started(mPanel, &SubRecordingMain::signalRecordingIsStart);
    releaseRec();
    notify(3, 0);
    EXPECT_EQ(mPanel->recButton()->text(), "Stop");
    EXPECT_TRUE(mPanel->recButton()->isEnabled());
    // The inputs that describe the recording are locked while it runs; only the button stays
    // usable.
    for (QWidget* w : std::initializer_list<QWidget*>{mPanel->videoSourceBox(), mPanel->audioSourceBox(),
                                                      mPanel->fileNameField(), mPanel->systemTimeCodeRadio(),
                                                      mPanel->startPresetRadio(), mPanel->timeCodeRadio(),
                                                      mPanel->durationRadio()})
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    ASSERT_EQ(started.size(), 1);
    EXPECT_TRUE(started.at(0).at(0).toBool());
    // The signal carries the full name, the stored name joined with its tail: "SUBREC" and "_01".
    EXPECT_EQ(started.at(0).at(1).toString(), "SUBREC_01");
    EXPECT_EQ(mPanel->timeDisplay()->text(), "00:00:00");

    // Stop: confirmation 130; No keeps recording, Yes sends recStop.
    std::vector<Frame> sent = sentBy([&] { releaseRec(); });
    EXPECT_EQ(posted(sent), std::vector<long long>{MessageDef::ID_1005});
    EXPECT_TRUE(requests(sent).empty());
    sent = sentBy([&] { closeMessage(4, MessageDef::ID_1005); });
    EXPECT_TRUE(requests(sent).empty());
    EXPECT_TRUE(mPanel->recButton()->isEnabled());
    // Answering No used up the first confirmation, so the button has to be clicked again before
    // Yes can be given.
    releaseRec();
    sent = requests(sentBy([&] { closeMessage(2, MessageDef::ID_1005); }));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, 13);
    // Code 8 ends the recording on the panel: the button, the time display and the inputs return
    // to their idle state, and the signal is emitted a second time, now with false.
    notify(4, 8);
    EXPECT_EQ(mPanel->recButton()->text(), "REC");
    EXPECT_EQ(mPanel->timeDisplay()->text(), "--:--:--");
    EXPECT_TRUE(mPanel->fileNameField()->isEnabled());
    ASSERT_EQ(started.size(), 2);
    EXPECT_FALSE(started.at(1).at(0).toBool());
}

TEST_F(RecordingTest, StartOutcomesRaiseTheirMessages) {
    recordingParam(0, 0, "SUBREC", "", 1, 1);
    for (auto [code, message] :
         std::vector<std::pair<int, long long>>{{2, 135}, {3, 129}, {4, 127}, {5, 128}, {6, 134}, {7, 133}}) {
        // Clicking again in each round relies on the previous failure having unlocked the button.
        // The click stands outside sentBy(), so the requests it sends are not among the frames
        // checked.
        releaseRec();
        const std::vector<Frame> sent = sentBy([&] { notify(3, code); });
        EXPECT_EQ(posted(sent), std::vector<long long>{message}) << code;
        EXPECT_FALSE(mPanel->isRecording()) << code;
        EXPECT_EQ(mPanel->recButton()->text(), "REC") << code;
        EXPECT_TRUE(mPanel->recButton()->isEnabled()) << code;
    }
}

TEST_F(RecordingTest, TheTenMinuteWarningKeepsTheRecordingGoing) {
    startRecording();
    // Code 7 of method 4 posts the same message, 133, as code 7 of a start, but here the panel
    // must stay in recording with its inputs locked.
    const std::vector<Frame> sent = sentBy([&] { notify(4, 7); });
    EXPECT_EQ(posted(sent), std::vector<long long>{133});
    EXPECT_TRUE(mPanel->isRecording());
    EXPECT_EQ(mPanel->recButton()->text(), "Stop");
    EXPECT_FALSE(mPanel->fileNameField()->isEnabled());
    EXPECT_FALSE(mPanel->videoSourceBox()->isEnabled());
}

TEST_F(RecordingTest, ASourceChangeIsConfirmedAndACancelPutsTheBoxBackSilently) {
    recordingParam(0, 0, "CLIP", "", 1, 1);
    QSignalSpy output(mPanel, &SubRecordingMain::signalUpdateVideoOutput);
    // A changed selection sends no request by itself. It first posts a confirmation, 131 for video
    // and 132 for audio.
    std::vector<Frame> sent = sentBy([&] { mPanel->videoSourceBox()->setCurrentIndex(1); });
    EXPECT_EQ(posted(sent), std::vector<long long>{131});
    sent = sentBy([&] { closeMessage(10, 131); });
    EXPECT_TRUE(requests(sent).empty());
    // Putting the box back is itself a change of index, and it must not raise the confirmation
    // again.
    EXPECT_TRUE(posted(sent).empty());
    EXPECT_EQ(mPanel->videoSourceBox()->currentIndex(), 0);
    EXPECT_TRUE(output.isEmpty());
    // The audio source, confirmed.
    sent = sentBy([&] { mPanel->audioSourceBox()->setCurrentIndex(1); });
    EXPECT_EQ(posted(sent), std::vector<long long>{132});
    // Only the confirmed change reaches the back-end, as method 2 with the client id and the new
    // index.
    sent = requests(sentBy([&] { closeMessage(1, 132); }));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, 2);
    EXPECT_EQ(words(sent[0]), (std::vector<std::string>{"7", "1"}));
    EXPECT_EQ(output.size(), 1);
    // Back to the stored value raises nothing.
    sent = sentBy([&] {
        mPanel->audioSourceBox()->setCurrentIndex(0);
        mPanel->audioSourceBox()->setCurrentIndex(1);
    });
    // Two changes, one message: the one that lands on the stored value stays silent.
    EXPECT_EQ(posted(sent), std::vector<long long>{132});
}

TEST_F(RecordingTest, RecWithAnEmptyNameAsksAndClosingWithOkRestoresClip) {
    recordingParam(0, 0, "CLIP", "", 1, 1);
    mPanel->fileNameField()->setText("");
    std::vector<Frame> sent = sentBy([&] { releaseRec(); });
    EXPECT_EQ(posted(sent), std::vector<long long>{134});
    // The empty name is caught before anything is sent, so neither the time code nor the recording
    // request goes out.
    EXPECT_TRUE(requests(sent).empty());
    EXPECT_TRUE(mPanel->recButton()->isEnabled());
    sent = requests(sentBy([&] { closeMessage(1, 134); }));
    // Closing the message both refills the field and sends the name to the back-end, so the two
    // stay in step.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, 5);
    EXPECT_EQ(words(sent[0]), (std::vector<std::string>{"7", "CLIP"}));
    EXPECT_EQ(mPanel->fileNameField()->text(), "CLIP");
}

TEST_F(RecordingTest, TenRemainingMinutesAreRedOnTheScreen) {
    XVFB_REQUIRE_DISPLAY();
    // Pixels of the remaining-time field's text: the normal colour at 11, red at 10.
    const auto count = [&](int minutes, const QColor& colour) {
        mPeer->send("callback", kRecording, 3, {item("int32", minutes)});
        settle([&] { return mPanel->remainTimeField()->text() == QString::number(minutes); });
        QTest::qWait(0);
        mPanel->repaint();
        QCoreApplication::processEvents();
        // The field's geometry is relative to its parent. Adding the panel's position gives screen
        // coordinates, which the full-screen grab needs.
        const QRect field = mPanel->remainTimeField()->geometry().translated(mPanel->geometry().topLeft());
        const QImage shot = xvfb::grabScreen().copy(field);
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // Adds 1 for a pixel whose three channel differences sum to less than 30. Against
                // (220, 220, 220), a pixel of (210, 215, 220) differs by 15 and counts; a
                // half-tone edge of (120, 120, 120) differs by 300 and does not.
                n += qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) +
                         qAbs(c.blue() - colour.blue()) <
                     30;
            }
        return n;
    };
    // The limit is inclusive: 11 is still drawn in the normal colour, 10 already in red. Each
    // colour is also checked to be absent in the other case.
    EXPECT_GT(count(11, QColor(220, 220, 220)), 50);
    EXPECT_EQ(count(11, QColor(255, 0, 0)), 0);
    EXPECT_GT(count(10, QColor(255, 0, 0)), 50);
    EXPECT_EQ(count(10, QColor(220, 220, 220)), 0);
}

TEST_F(RecordingTest, LoadingAndOpeningTheTabWhileRecordingSendAndLogNothing) {
    // Compared with the log after loading, so lines written before this point do not matter.
    const QStringList before = operations();
    // The back-end's values fill the widgets: no confirmation, no request, no log line.
    std::vector<Frame> sent = sentBy([&] { recordingParam(1, 1, "LOADED", "_03", 2, 2); });
    EXPECT_TRUE(posted(sent).empty());
    EXPECT_TRUE(requests(sent).empty());
    EXPECT_EQ(mPanel->videoSourceBox()->currentIndex(), 1);
    EXPECT_EQ(mPanel->audioSourceBox()->currentIndex(), 1);
    EXPECT_EQ(mPanel->fileNameField()->text(), "LOADED");
    EXPECT_EQ(mPanel->fileTailLabel()->text(), "_03");
    EXPECT_TRUE(mPanel->durationRadio()->isChecked());
    EXPECT_TRUE(mPanel->startPresetRadio()->isChecked());
    EXPECT_EQ(operations(), before);

    // Recording: the tab opened again shows what it showed.
    startRecording();
    sent = sentBy([&] {
        // Opening the tab still asks for its four records while recording; only their effect on
        // the widgets is held back.
        mPanel->updateRecordingData();
        mPeer->send("callback", kRecording, 2,
                    {item("int", 0), item("int", 0), item("int", 1), item("wstring", "OTHER"),
                     item("wstring", ""), item("int", 1), item("int", 1)});
        // Waiting for the controller to store "OTHER" proves that the record did arrive, so the
        // unchanged widgets below are not just a matter of timing.
        settle([&] { return mController->getRecordingParamData()->fileName == L"OTHER"; });
    });
    EXPECT_TRUE(posted(sent).empty());
    std::vector<long long> asked;
    for (const Frame& f : requests(sent))
        asked.push_back(f.method);
    EXPECT_EQ(asked, (std::vector<long long>{4, 8, 10, 6}));
    // The widgets keep what startRecording() loaded: name "SUBREC" and display mode 2, although
    // the new record says "OTHER" and 1.
    EXPECT_EQ(mPanel->videoSourceBox()->currentIndex(), 0);
    EXPECT_EQ(mPanel->fileNameField()->text(), "SUBREC");
    EXPECT_TRUE(mPanel->durationRadio()->isChecked());
    EXPECT_FALSE(mPanel->fileNameField()->isEnabled());
}

class UnregisteredTest : public RecordingTest {
protected:
    // Passes -1 in place of an id, so start() does not wait for the registrations.
    void SetUp() override { start(-1); }
};

TEST_F(UnregisteredTest, DestructionBeforeAnIdSendsNoUnregistration) {
    // The counterpart of the first test, where the same two deletions send methods 14 and 15.
    const std::vector<Frame> sent = requests(sentBy([&] {
        delete mPanel;
        mPanel = nullptr;
        delete mController;
        mController = nullptr;
    }));
    EXPECT_TRUE(sent.empty());
}

} // namespace

namespace {
TEST_F(RecordingTest, TheLanguagesCataloguesGiveTheTabsTexts) {
    // Collects the texts of all labels below the panel, at any depth, so that a unit label can be
    // checked without an accessor. Called again after each language change, as the texts are
    // replaced on the living panel.
    const auto labels = [&] {
        QStringList out;
        for (QLabel* l : mPanel->findChildren<QLabel*>())
            out << l->text();
        return out;
    };
    mPanel->setSystemLanguage(SystemSetupDef::SYSTEM_ENGLISH);
    EXPECT_TRUE(labels().contains("min"));
    EXPECT_EQ(mPanel->systemTimeCodeRadio()->text(), "System Time Code");
    EXPECT_EQ(mPanel->recButton()->text(), "REC");
    mPanel->setSystemLanguage(SystemSetupDef::SYSTEM_CHINESE);
    EXPECT_TRUE(labels().contains(QString::fromUtf8("分钟")));
    EXPECT_EQ(mPanel->recButton()->text(), QString::fromUtf8("录制"));
}
} // namespace

namespace {
// Key releases the page sends its parent, in order.
class KeyWitness : public QWidget {
public:
    std::vector<int> keys;

protected:
    // The event is recorded and not passed on to the base class, so the key ends here.
    void keyReleaseEvent(QKeyEvent* e) override { keys.push_back(e->key()); }
};

TEST_F(RecordingTest, TheStartTimePickerRunsAfterF34AndOnlyThePanelSetsTheField) {
    recordingParam(0, 0, "CLIP", "", 1, 1);
    // The fixture's panel has no parent to receive keys, so it is replaced by one inside the
    // witness. The controller is kept.
    delete mPanel;
    KeyWitness parent;
    mPanel = new SubRecordingMain(&mFont, &parent);
    mPanel->loadRecordingController(mController);
    parent.resize(1264, 702);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent, 30000));
    // The values are the client id, then hour, minute and second, which the field shows padded as
    // 01:02:03.
    mPeer->send("callback", kRecording, 4,
                {item("int32", 7), item("int32", 1), item("int32", 2), item("int32", 3)});
    ASSERT_TRUE(settle([&] { return mController->getStartPresetTimeData()->sec == 3; }));
    mPanel->startPresetRadio()->click();
    EXPECT_EQ(mPanel->startTimeField()->text(), "01:02:03");
    // Typing into the field is taken back.
    mPanel->startTimeField()->insert("9");
    EXPECT_EQ(mPanel->startTimeField()->text(), "01:02:03");

    bool ran = false;
    std::vector<int> keysWhenShown;
    int shownValues[3] = {-1, -1, -1};
    const std::vector<Frame> sent = requests(sentBy([&] {
        // The dialog runs modally: it is looked at and answered from the event loop it runs.
        QTimer::singleShot(0, [&] {
            // The findings are copied into locals and checked after the click returns. The timer
            // has to be set before the click, because the click does not return while the dialog
            // is open.
            VXTimeDialog* dialog = mPanel->timeDialog();
            ASSERT_NE(dialog, nullptr);
            ran = dialog->isVisible();
            // A copy taken while the dialog is open: a key found in it was sent before this
            // moment, not after the dialog closed.
            keysWhenShown = parent.keys;
            for (int i = 0; i < 3; ++i)
                shownValues[i] = dialog->picker(i)->getCurrentValue();
            int chosen[3] = {9, 30, 15};
            emit dialog->signalvalChange(chosen, 3);
            // Ends the modal loop; without it the click below would never return. The chosen time
            // is already delivered by the signal, so rejecting the dialog does not undo it.
            dialog->reject();
        });
        QTest::mouseClick(mPanel->startTimeField(), Qt::LeftButton);
    }));
    EXPECT_TRUE(ran);
    ASSERT_FALSE(keysWhenShown.empty());
    EXPECT_EQ(keysWhenShown.front(), Qt::Key_F34);
    EXPECT_EQ((std::vector<int>{shownValues[0], shownValues[1], shownValues[2]}),
              (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, 9);
    EXPECT_EQ(words(sent[0]), (std::vector<std::string>{"7", "9", "30", "15"}));
    EXPECT_EQ(mPanel->startTimeField()->text(), "09:30:15");
    // The guard is back after the write.
    mPanel->startTimeField()->insert("1");
    EXPECT_EQ(mPanel->startTimeField()->text(), "09:30:15");
    // The panel is a child of the local parent, which would delete it on leaving the scope and
    // leave mPanel dangling for TearDown().
    delete mPanel;
    mPanel = nullptr;
}
} // namespace
