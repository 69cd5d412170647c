// The channel access frame hosted as the sub panel's window hosts it (1264 x 752 at (8, 8)), with the
// access controller at the back-end's identity played by the Python peer.
#include <subpaneltest/AudioTestSupport.h>

#include <subpanelaudio/AudioAccessEqMain.h>
#include <subpanelaudio/AudioAccessLimitterMain.h>
#include <subpanelaudio/AudioAccessMain.h>
#include <subpanelaudio/AudioAccessPages.h>
#include <subpanelaudio/SubUIAudioAccessController.h>
#include <subpanelaudio/SubUIAudioMixerController.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXSlider.h>

#include <QLabel>
#include <QStackedWidget>
#include <QTest>

using namespace audiotest;

namespace {
// Exercises the access frame as a whole: its five pages, the state texts beside them, its copy of
// the channel fader, the name balloon and the return button. A test opens a channel through the
// helper, which loads the stored data and then sets the fader, and afterwards acts on the pages or
// raises button signals. The fader's moves are collected in mMoved, since the frame reports them
// by signal for the mixer tab. Filling the frame from stored data must cause no frame, log line or
// move.
constexpr long long kAccess = 4;

class AccessFrame : public AudioTest {
protected:
    void SetUp() override {
        startBackEnd(8);
        mAccess = new SubUIAudioAccessController();
        mAccess->setSubPanelFactory(mFactory);
        ASSERT_TRUE(settle([&] { return mAccess->clientId() == 8; }));
        mPeer->wait(kAccess, 27, 1);
        mMixer = new SubUIAudioMixerController();
        mMixer->setSubPanelFactory(mFactory);
        mPeer->wait(kMixer, 13, 1);
        mSentinel = [this](float level) { mMixer->dealMonitorFaderLevel(level); };
        // The host leaves a margin of 8 around the frame: 8 + 1264 + 8 is 1280 and 8 + 752 + 8 is
        // 768.
        mHost.resize(1280, 768);
        mFrame = new AudioAccessMain(&mFont, &mHost);
        mFrame->setGeometry(8, 8, 1264, 752);
        mFrame->setStyleSheet(QStringLiteral(".QWidget { background-color: rgb(38, 38, 38); }"));
        mFrame->setAudioAccessController(mAccess);
        QObject::connect(mFrame, &AudioAccessMain::currentChannelSliderValueChanged,
                         [this](qint32 channel, qint32 value) { mMoved.emplace_back(channel, value); });
        mHost.show();
        newOperations();
    }
    void TearDown() override {
        // The frame is a child of mHost but is deleted here first, while its controller still
        // exists. A deleted child leaves its parent's list, so the host does not delete it again.
        delete mFrame;
        delete mMixer;
        delete mAccess;
        AudioTest::TearDown();
    }
    // The shell's slotLoadAccessWidget.
    void open(int channel, const QString& name = QStringLiteral("MIC1"), int value = 194) {
        mFrame->initializeAccessDate(channel);
        mFrame->soltSetSliderCurrentStatus(channel, name, value, true);
    }
    // A tap is a press followed by a release. Note the release's argument order: the outside flag
    // comes before the page index.
    void tapPage(int index, bool outside = false) {
        mFrame->pressedOnButtonClicked(index);
        mFrame->releasedOnButtonClicked(outside, index);
    }
    QFont mFont;
    QWidget mHost;
    SubUIAudioAccessController* mAccess = nullptr;
    SubUIAudioMixerController* mMixer = nullptr;
    AudioAccessMain* mFrame = nullptr;
    std::vector<std::pair<int, int>> mMoved;
};

TEST_F(AccessFrame, EachChannelRemembersItsPage) {
    open(2);
    EXPECT_EQ(mFrame->pageStack()->currentIndex(), 0);
    EXPECT_EQ(mFrame->pageButton(0)->getButtonState(), BUTTON_STATE_SELECTED);
    tapPage(4);
    EXPECT_EQ(mFrame->pageStack()->currentIndex(), 4);
    // Channel 0 has not been opened before, so it starts on page 0 although the frame was just
    // showing page 4 for channel 2.
    open(0);
    EXPECT_EQ(mFrame->pageStack()->currentIndex(), 0);
    tapPage(3, true);
    EXPECT_EQ(mFrame->pageStack()->currentIndex(), 0) << "a release outside changes nothing";
    EXPECT_EQ(mFrame->pageButton(3)->getButtonState(), BUTTON_STATE_REST);
    // Back on channel 2, both the page and its selected button must return, not just one of them.
    open(2);
    EXPECT_EQ(mFrame->pageStack()->currentIndex(), 4);
    EXPECT_EQ(mFrame->pageButton(4)->getButtonState(), BUTTON_STATE_SELECTED);
}

// Opening every channel fills every page and the frame's fader from stored data: no frame, no line.
TEST_F(AccessFrame, OpeningEveryChannelSendsNothingAndLogsNothing) {
    LAAudioDefine::_tagAudioAccessData d;
    d.faderNumber = 3;
    d.limitterType = 0;
    // An Off limiter with a stored threshold is the delicate case: filling the disabled slider
    // must not write its position back over the 10.
    d.lcThreshold = 10.0f;
    d.highLevel = 31.7f;
    d.eqEnable = true;
    d.highCut = true;
    d.lowCut = true;
    d.trimValue = 16.0f;
    d.panValue = 30.0f;
    mAccess->setAccessData(d);
    const size_t from = mark();
    for (int channel = 0; channel < 4; ++channel)
        for (int page = 0; page < 5; ++page) {
            // The fader gets a different position for each channel, 150 to 153, so that filling it
            // changes it and a leaked move would show up in mMoved.
            open(channel, QStringLiteral("MIC%1").arg(channel + 1), 150 + channel);
            tapPage(page);
        }
    EXPECT_TRUE(framesUpToSentinel(from).empty());
    EXPECT_TRUE(newOperations().isEmpty());
    EXPECT_TRUE(mMoved.empty()) << "the fader copy moves no mixer fader when it is filled";
    EXPECT_EQ(mAccess->getLcThreshold(3), 10.0f);
    // The loop ends on channel 3, the one with the record. Trim 16 is one above the centre 15 and
    // reads +1dB, pan 30 is fifteen above and reads R15, and the label counts from one, so it
    // shows 4.
    EXPECT_EQ(mFrame->stateText(0), QStringLiteral("On"));
    EXPECT_EQ(mFrame->stateText(1), QStringLiteral("Low/High"));
    EXPECT_EQ(mFrame->stateText(2), QStringLiteral("Off"));
    EXPECT_EQ(mFrame->stateText(3), QStringLiteral("+1dB"));
    EXPECT_EQ(mFrame->stateText(4), QStringLiteral("R15"));
    EXPECT_EQ(mFrame->channelLabel()->text(), QStringLiteral("4"));
    EXPECT_EQ(mFrame->accessFader()->value(), 153);
}

TEST_F(AccessFrame, StateTextsFollowThePages) {
    open(1);
    const struct {
        bool high, low;
        const char* text;
    } filters[] = {
        {true, false, "High"}, {false, true, "Low"}, {true, true, "Low/High"}, {false, false, "Off"}};
    for (const auto& f : filters) {
        // In both cut boxes entry 0 is on and entry 1 is off, hence the inverted choice.
        mFrame->filterPage()->highCutBox()->setCurrentIndex(f.high ? 0 : 1);
        mFrame->filterPage()->lowCutBox()->setCurrentIndex(f.low ? 0 : 1);
        EXPECT_EQ(mFrame->stateText(1), QString::fromLatin1(f.text));
    }
    const struct {
        int v;
        const char* pan;
        // Both scales are centred on 15. Pan puts the distance before L on the left but after R on
        // the right: 10 gives 5L and 16 gives R1. Trim is the position minus 15 with a sign.
        const char* trim;
    } values[] = {{0, "15L", "-15dB"},
                  {10, "5L", "-5dB"},
                  {15, "Center", "0dB"},
                  {16, "R1", "+1dB"},
                  {30, "R15", "+15dB"}};
    for (const auto& v : values) {
        mFrame->panPage()->slider()->setValue(v.v);
        mFrame->trimPage()->slider()->setValue(v.v);
        EXPECT_EQ(mFrame->stateText(4), QString::fromLatin1(v.pan)) << v.v;
        EXPECT_EQ(mFrame->stateText(3), QString::fromLatin1(v.trim)) << v.v;
    }
    const char* limits[] = {"Limit.", "Comp.", "Off"};
    // The channel starts with its limiter Off, which is entry 2, so beginning with 0 makes each
    // step a real change of the box.
    for (int i : {0, 1, 2}) {
        mFrame->limiterPage()->modeBox()->setCurrentIndex(i);
        EXPECT_EQ(mFrame->stateText(2), QString::fromLatin1(limits[i]));
    }
}

TEST_F(AccessFrame, FaderSnapsAndTellsTheMixerTab) {
    open(2, QStringLiteral("MIC3"), 100);
    const struct {
        int moved;
        int sent;
    } cases[] = {{193, 194}, {195, 194}, {1, 0}, {2, 0}, {3, 0}, {4, 4}, {196, 196}, {192, 192}};
    for (const auto& c : cases) {
        // Parks the fader away from the tested positions so that the next setValue is a change;
        // the report of this move is then cleared.
        mFrame->accessFader()->setValue(120);
        mMoved.clear();
        mFrame->accessFader()->setValue(c.moved);
        EXPECT_EQ(mFrame->accessFader()->value(), c.sent) << c.moved;
        ASSERT_FALSE(mMoved.empty()) << c.moved;
        // Just the last report is compared, because a snap may announce the raw position before
        // the corrected one. The mixer tab must end up with the snapped value.
        EXPECT_EQ(mMoved.back(), std::make_pair(2, c.sent)) << c.moved;
    }
    const struct {
        int position;
        const char* tip;
    } tips[] = {{0, "-\u221e"}, {194, "0dB"}, {255, "+10dB"}, {1, "-77.1dB"}};
    for (const auto& t : tips) {
        // Without the snap (position 1 would go to 0): the tip of the position itself.
        const bool was = mFrame->accessFader()->blockSignals(true);
        mFrame->accessFader()->setValue(t.position);
        mFrame->accessFader()->blockSignals(was);
        QMetaObject::invokeMethod(mFrame->accessFader(), "signalDrawTip",
                                  Q_ARG(VXSLider*, mFrame->accessFader()));
        ASSERT_NE(mFrame->accessFader()->tip(), nullptr);
        EXPECT_EQ(mFrame->accessFader()->tip()->text(), QString::fromUtf8(t.tip));
    }
}

TEST_F(AccessFrame, LongNamesShowTheirBalloonWhileHeld) {
    // Six letters still fit, so pressing the name opens no balloon; the seventh letter is what
    // makes it appear. Releasing takes it away.
    open(0, QStringLiteral("Guitar"));
    // The call goes by name, so renaming the slot would not break the build but would make this
    // call do nothing.
    QMetaObject::invokeMethod(mFrame, "pressedFaderName");
    EXPECT_EQ(mFrame->balloon(), nullptr);
    open(0, QStringLiteral("Guitars"));
    QMetaObject::invokeMethod(mFrame, "pressedFaderName");
    EXPECT_NE(mFrame->balloon(), nullptr);
    QMetaObject::invokeMethod(mFrame, "slotReleaseSliderNameButton", Q_ARG(bool, false));
    EXPECT_EQ(mFrame->balloon(), nullptr);
}

TEST_F(AccessFrame, ReturnOnlyOnAReleaseInside) {
    int returned = 0;
    QObject::connect(mFrame, &AudioAccessMain::returnButtonClicked, [&] { ++returned; });
    // One button seen through two types: pressed comes from QAbstractButton, while the release
    // with its flag belongs to VidodEventButton. The flag is true when the finger left the button.
    QAbstractButton* button = mFrame->returnButton();
    VidodEventButton* touch = mFrame->returnButton();
    emit button->pressed();
    emit touch->signalReleased(true);
    EXPECT_EQ(returned, 0);
    emit button->pressed();
    emit touch->signalReleased(false);
    EXPECT_EQ(returned, 1);
}
} // namespace
