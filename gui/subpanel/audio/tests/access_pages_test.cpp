// The filter, input trim and pan pages of the channel access frame over the access controller at the
// back-end's identity played by the Python peer: opening a channel sends nothing and logs nothing,
// a gesture sends its frame and one line, and the texts the frame shows.
#include <subpaneltest/AudioTestSupport.h>

#include <subpanelaudio/AudioAccessPages.h>
#include <subpanelaudio/SubUIAudioAccessController.h>
#include <subpanelaudio/SubUIAudioMixerController.h>

#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXSlider.h>

#include <QLabel>

using namespace audiotest;

namespace {
// The object number that the access controller's frames carry at the peer. Each wait on it below
// adds a method number.
constexpr long long kAccess = 4;

// Both texts count from the centre position 15. Position 7 gives trim 7 - 15 = -8 and pan 15 - 7 =
// 8, written 8L; position 16 gives +1 and R1. The pan letter follows the number on the left side
// and precedes it on the right.
TEST(AccessPageTexts, TrimAndPanPositions) {
    const struct {
        int position;
        const char* trim;
        const char* pan;
    } cases[] = {{0, "-15", "15L"}, {7, "-8", "8L"},  {14, "-1", "1L"},
                 {15, "0", "CNT"},  {16, "+1", "R1"}, {30, "+15", "R15"}};
    for (const auto& c : cases) {
        EXPECT_EQ(trimValueText(c.position), QString::fromLatin1(c.trim)) << c.position;
        EXPECT_EQ(panValueText(c.position), QString::fromLatin1(c.pan)) << c.position;
    }
}

class AccessPages : public AudioTest {
protected:
    // The order matters. The access controller must hold client id 8 before a gesture, because
    // that id ends each record compared below. The mixer serves only to send the sentinel frame,
    // and the pages come last because all three are handed the same access controller.
    void SetUp() override {
        startBackEnd(8);
        mAccess = new SubUIAudioAccessController();
        mAccess->setSubPanelFactory(mFactory);
        ASSERT_TRUE(settle([&] { return mAccess->clientId() == 8; }));
        // Lets this setup frame arrive first, so that a later mark does not count it as traffic of
        // a test.
        mPeer->wait(kAccess, 27, 1);
        mMixer = new SubUIAudioMixerController();
        mMixer->setSubPanelFactory(mFactory);
        mPeer->wait(kMixer, 13, 1);
        mSentinel = [this](float level) { mMixer->dealMonitorFaderLevel(level); };
        mFilter = new AudioAccessFilterMain(&mFont);
        mTrim = new AudioAccessInputMain(&mFont);
        mPan = new AudioAccessPanMain(&mFont);
        mFilter->setAudioAccessController(mAccess);
        mTrim->setAudioAccessController(mAccess);
        mPan->setAudioAccessController(mAccess);
        QObject::connect(mFilter, &AudioAccessFilterMain::signalCurrentIndexChanged,
                         [this](QString high, QString low) { mFilterShown = high + QLatin1Char('/') + low; });
        QObject::connect(mTrim, &AudioAccessInputMain::signalValueChanged, [this](int v) { mTrimShown = v; });
        QObject::connect(mPan, &AudioAccessPanMain::signalValueChanged, [this](int v) { mPanShown = v; });
        // Discards the log lines written so far, so a test compares only the lines it causes
        // itself.
        newOperations();
    }
    // The pages go before the access controller they were given, and both controllers go before
    // the base class tears down the back-end.
    void TearDown() override {
        delete mFilter;
        delete mTrim;
        delete mPan;
        delete mMixer;
        delete mAccess;
        AudioTest::TearDown();
    }
    // The channel has to be set first: the three page calls take no channel and load whatever the
    // shared controller has as its current one.
    void open(int channel) {
        mAccess->setAccessChannel(channel);
        mFilter->initializeFilterWidgetDate();
        mTrim->initializeInputTrimWidgetDate();
        mPan->initializePanWidgetDate();
    }
    QFont mFont;
    SubUIAudioAccessController* mAccess = nullptr;
    SubUIAudioMixerController* mMixer = nullptr;
    AudioAccessFilterMain* mFilter = nullptr;
    AudioAccessInputMain* mTrim = nullptr;
    AudioAccessPanMain* mPan = nullptr;
    QString mFilterShown;
    // -1 lies outside the positions used here, so a test can tell that no value has been signalled
    // yet.
    int mTrimShown = -1;
    int mPanShown = -1;
};

// Opening fills the pages from the cache: no frame, no operation-log line, and the frame's buttons
// still learn each page's state (a stored 15.9 trim loads at 15, a stored pan 7.9 as 8L).
TEST_F(AccessPages, OpeningEveryChannelSendsNothingAndLogsNothing) {
    LAAudioDefine::_tagAudioAccessData d;
    d.faderNumber = 2;
    d.highCut = true;
    d.trimValue = 15.9f;
    d.panValue = 7.9f;
    mAccess->setAccessData(d);
    const size_t from = mark();
    // Channel 2 comes last because the expectations below read its stored values. Opening each
    // channel twice also covers a reload in which nothing changes.
    for (int channel : {0, 1, 3, 2}) {
        open(channel);
        open(channel);
    }
    // The sentinel is sent after the openings, so an empty list shows that nothing went out before
    // it, with no need to wait for a timeout.
    EXPECT_TRUE(framesUpToSentinel(from).empty());
    EXPECT_TRUE(newOperations().isEmpty());
    EXPECT_EQ(mFilterShown, QStringLiteral("On/Off"));
    EXPECT_EQ(mTrimShown, 15);
    // 15.9 is cut to position 15, shown as 15 - 15 = 0. Rounding would give 16 and the text +1.
    EXPECT_EQ(mTrim->valueBox()->text(), QStringLiteral("0"));
    EXPECT_EQ(mPanShown, 7);
    EXPECT_EQ(panValueText(mPan->slider()->value()), QStringLiteral("8L"));
    // Returning to a channel without stored data must replace what channel 2 left in the pages:
    // both cuts off and pan at the centre, 15.
    open(0);
    EXPECT_EQ(mFilterShown, QStringLiteral("Off/Off"));
    EXPECT_EQ(mPanShown, 15);
}

// The records hold channel, new value and client id, so trim position 16 on channel 1 arrives as
// 1, 16, 8. The position is sent, not the decibel text.
TEST_F(AccessPages, GesturesSendTheirFrameAndWriteOneLine) {
    open(1);
    size_t from = mark();
    // Row 0 of the box is On, which travels as 1.
    mFilter->highCutBox()->setCurrentIndex(0);
    EXPECT_EQ(numbers(mPeer->wait(kAccess, 8, 1, from).at(0)), (std::vector<double>{1, 1, 8}));
    EXPECT_EQ(mFilterShown, QStringLiteral("On/Off"));
    from = mark();
    mFilter->lowCutBox()->setCurrentIndex(0);
    EXPECT_EQ(numbers(mPeer->wait(kAccess, 9, 1, from).at(0)), (std::vector<double>{1, 1, 8}));
    from = mark();
    mFilter->highCutBox()->setCurrentIndex(-1);
    EXPECT_TRUE(framesUpToSentinel(from).empty()) << "a cleared selection sends nothing";
    from = mark();
    mTrim->slider()->setValue(16);
    EXPECT_EQ(numbers(mPeer->wait(kAccess, 23, 1, from).at(0)), (std::vector<double>{1, 16, 8}));
    EXPECT_EQ(mTrim->valueBox()->text(), QStringLiteral("+1"));
    mTrim->slider()->setValue(0);
    EXPECT_EQ(mTrim->valueBox()->text(), QStringLiteral("-15"));
    from = mark();
    mPan->slider()->setValue(30);
    EXPECT_EQ(numbers(mPeer->wait(kAccess, 22, 1, from).at(0)), (std::vector<double>{1, 30, 8}));
    EXPECT_EQ(mPanShown, 30);
    EXPECT_EQ(mAccess->getPanValue(1), 30.0f);
    // Trim and pan were moved too but leave no line: setValue alone does not log, as slider lines
    // come from the press and release signals.
    EXPECT_EQ(newOperations(), (QStringList{QStringLiteral("Audio Access-Filter|Change High Cut To On"),
                                            QStringLiteral("Audio Access-Filter|Change Low Cut To On")}));
}

// Each line takes its text from the slider's position at that moment: pan is pressed at 15, giving
// CNT, and released at 30, giving R15.
TEST_F(AccessPages, SliderPressAndReleaseAreLoggedWithTheirTexts) {
    open(0);
    QMetaObject::invokeMethod(mPan->slider(), "signalMousePressed");
    mPan->slider()->setValue(30);
    QMetaObject::invokeMethod(mPan->slider(), "signalMouseRelease");
    // The trim is moved before the press, so both lines read the same position: 12 - 15 = -3.
    mTrim->slider()->setValue(12);
    QMetaObject::invokeMethod(mTrim->slider(), "signalMousePressed");
    QMetaObject::invokeMethod(mTrim->slider(), "signalMouseRelease");
    EXPECT_EQ(newOperations(), (QStringList{QStringLiteral("Audio Access-Pan|Adjust Pan from CNT"),
                                            QStringLiteral("Audio Access-Pan|Adjust Pan to R15"),
                                            QStringLiteral("Audio Access-Input Trim|Adjust Trim from -3dB"),
                                            QStringLiteral("Audio Access-Input Trim|Adjust Trim to -3dB")}));
    mTrim->slider()->setValue(18);
    // The slot is invoked by name, so the name and the argument type must match its declaration or
    // the call does nothing. Position 18 gives 18 - 15 = +3.
    QMetaObject::invokeMethod(mTrim, "onDrawInputTrimTip", Q_ARG(VXSLider*, mTrim->slider()));
    ASSERT_NE(mTrim->slider()->tip(), nullptr);
    EXPECT_EQ(mTrim->slider()->tip()->text(), QStringLiteral("+3dB"));
}
} // namespace
