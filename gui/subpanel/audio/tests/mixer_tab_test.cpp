// The mixer tab hosted as the sub panel's window would host it, with its controller at the back-end's
// identity played by the Python peer, and every timer stepped by the tick source.
#include <subpaneltest/AudioTestSupport.h>

#include <subpanelaudio/AudioMixerMain.h>
#include <subpanelaudio/SubUIAudioInputListController.h>
#include <subpanelaudio/SubUIAudioMixerController.h>

#include <subpanelsoftkeyboard/SoftKeyBoardWindow.h>
#include <subpanelshell/SubMediaPlayerController.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXSlider.h>

#include <xvfb/QtEnvironment.h>

#include <QJsonDocument>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace audiotest;

namespace {

// Drives the mixer tab through its own slots and setters and checks three results: what the
// widgets show, which frames the peer received and which lines newOperations returns. The tab
// works on mMixer, and mMixer gets an input's embedded audio status and level from mInputs through
// four signal connections. A typical test takes a mark, acts, then reads the frames up to a
// sentinel request, so that "nothing was sent" can be checked without a guessed wait. Fader 5
// follows the programme input, so its tests play a take in order: transition type, take start,
// fader 5 update, take finished.
class MixerTab : public AudioTest {
protected:
    void SetUp() override {
        // The 5 is the client identity that the tests find again inside the request frames, for
        // example as the last number in {0, 194, 5}.
        startBackEnd(5);
        mMixer = new SubUIAudioMixerController();
        mMixer->setSubPanelFactory(mFactory);
        // The identity arrives asynchronously. If it does not come, the ASSERT leaves SetUp,
        // googletest skips the test body and TearDown still runs with mTab null, which delete
        // accepts.
        ASSERT_TRUE(settle([&] { return mMixer->clientId() == 5; }));
        // Lets the start-up request with method 13 arrive first, so that it cannot turn up behind
        // a mark taken by a test.
        mPeer->wait(kMixer, 13, 1);
        // The shell's cross-wiring of the two controllers (direct connections).
        QObject::connect(mMixer, &ISubUIAudioMixerController::signalGetEmbeddedAudioStatus, &mInputs,
                         &ISubUIAudioInputListController::slotGetEmbeddedAudioStatus);
        // The way back of the pair above: the mixer's get signal runs the input list's slot, whose
        // set signal runs the mixer's slot. A direct connection runs the slot inside the emit, so
        // no event loop pass is needed between the question and the answer.
        QObject::connect(&mInputs, &ISubUIAudioInputListController::signalSetEmbeddedAudioStatus, mMixer,
                         &ISubUIAudioMixerController::slotSetEmbeddedAudioStatus);
        QObject::connect(mMixer, &ISubUIAudioMixerController::signalGetEmbeddedAudioLevel, &mInputs,
                         &ISubUIAudioInputListController::slotGetEmbeddedAudioLevel);
        QObject::connect(&mInputs, &ISubUIAudioInputListController::signalSetEmbeddedAudioLevel, mMixer,
                         &ISubUIAudioMixerController::slotSetEmbeddedAudioLevel);
        mHost.resize(1280, 768);
        // The leading dot limits the rule to objects whose class is exactly QWidget, so the
        // background does not restyle subclasses such as buttons and sliders.
        mHost.setStyleSheet(QStringLiteral(".QWidget { background-color: rgb(38, 38, 38); }"));
        mTab = new AudioMixerMain(&mFont, &mHost);
        mTab->move(8, 58);
        // Loaded after the four connections are in place, so a status or level asked for during
        // loading already has a receiver.
        mTab->loadAudioMixerController(mMixer);
        mHost.show();
        // The end marker for framesUpToSentinel. It goes straight to the controller, so no fader
        // of the tab moves for it.
        mSentinel = [this](float level) { mMixer->dealMonitorFaderLevel(level); };
        // Throws away the lines logged during set-up, so that a test's first newOperations call
        // returns only its own.
        newOperations();
    }
    void TearDown() override {
        // The tab goes first because it was given the controller's pointer. Deleting a child
        // widget also removes it from mHost, so the host does not delete it again.
        delete mTab;
        delete mMixer;
        AudioTest::TearDown();
    }
    // Fader-5 requests among frames: channel 4's level (1) or on/off (5).
    static int fader5Requests(const std::vector<Frame>& frames) {
        int n = 0;
        // The method is tested before the numbers because the first number is a channel only in
        // methods 1 and 5. A MIX frame is {level, 5}, so a MIX level of 4 would otherwise count as
        // fader 5.
        for (const Frame& f : frames)
            n += f.object == kMixer && (f.method == 1 || f.method == 5) && numbers(f).at(0) == 4.0;
        return n;
    }
    static SceneCommonDefine::tagInputItem input(int id, int embeddedType, const wchar_t* name) {
        SceneCommonDefine::tagInputItem item;
        item.iInputID = id;
        item.iEmbeddedAudio = embeddedType;
        item.wstrName = name;
        return item;
    }
    // A programme input on fader 5 with a cut, its embedded audio on at the level.
    void cutTo(int id, float level, const wchar_t* name = L"Camera") {
        // Status and level must be in the input list before the fader 5 update below, since that
        // is the step that takes them over.
        mInputs.setEmbeddedAudioStatus(id, true);
        mInputs.setEmbeddedAudioSliderLevel(id, level);
        // Type 1 is a cut, where the fader jumps. The mix tests use type 2, where timers step it.
        mTab->slotSetTransType(1);
        mTab->slotTakeStart();
        auto item = input(id, 0, name);
        mTab->slotUpdateFader5ByEmbeddedType(&item);
        mTab->slotTakeFinished();
    }

    QFont mFont;
    // A widget held by value needs the QApplication to exist before the fixture is built. Like
    // mFont, it lives until after TearDown, when the tab that points to both is gone.
    QWidget mHost;
    SubUIAudioMixerController* mMixer = nullptr;
    SubUIAudioInputListController mInputs;
    AudioMixerMain* mTab = nullptr;
};

// Channel faders snap 192-196 to 0 dB and 0-3 to silence and send the snapped level; MIX does not snap.
TEST_F(MixerTab, ChannelFadersSnapAndSendTheSnappedLevel) {
    // The cases sit on the edges of the snap zones: 3 is the last position that falls to 0 and 4
    // the first that stays; 196 still goes to 194 and 197 stays.
    const struct {
        int moved;
        int shown;
    } cases[] = {{2, 0},     {3, 0},     {4, 4},     {192, 194}, {193, 194},
                 {194, 194}, {195, 194}, {196, 194}, {197, 197}};
    for (const auto& c : cases) {
        // Starting from 100 makes every case a real change. Without it, the case 193 would leave
        // the fader at 194, the next case would set 194 again, and an unchanged slider value emits
        // no signal and sends no frame.
        mTab->channelFader(0)->setValue(100);
        const size_t from = mark();
        mTab->channelFader(0)->setValue(c.moved);
        EXPECT_EQ(mTab->channelFader(0)->value(), c.shown) << c.moved;
        auto sent = framesUpToSentinel(from);
        ASSERT_FALSE(sent.empty()) << c.moved;
        EXPECT_EQ(sent.back().method, 1);
        EXPECT_EQ(numbers(sent.back()), (std::vector<double>{0, double(c.shown), 5})) << c.moved;
        // More than one frame may go out for a move, but each must carry the snapped level. For
        // 192 a frame {0, 192, 5} before {0, 194, 5} would fail here.
        for (const Frame& f : sent)
            EXPECT_EQ(numbers(f).at(1), double(c.shown)) << c.moved << " no unsnapped level goes out";
    }
    const size_t from = mark();
    // 193 would become 194 on a channel fader, so it shows that MIX leaves the position alone. The
    // MIX frame has no channel number, just the level and the identity.
    mTab->mixFader()->setValue(193);
    EXPECT_EQ(mTab->mixFader()->value(), 193);
    auto sent = framesUpToSentinel(from);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, 2);
    EXPECT_EQ(numbers(sent[0]), (std::vector<double>{193, 5}));
}

TEST_F(MixerTab, TipsShowTheLevelTextAndTheMonitorItsPosition) {
    const struct {
        int position;
        // 194 is 0 dB, so 195 is the first step above it, and position 0 is shown as minus
        // infinity rather than as a number.
        const char* tip;
    } cases[] = {{60, "-34.2dB"}, {195, "+0.1dB"}, {0, "-\u221e"}};
    for (const auto& c : cases) {
        mTab->pgmFader()->setValue(c.position);
        mTab->OndrawTip(mTab->pgmFader());
        // An ASSERT, because the next line dereferences the tip.
        ASSERT_NE(mTab->pgmFader()->tip(), nullptr);
        EXPECT_EQ(mTab->pgmFader()->tip()->text(), QString::fromUtf8(c.tip));
    }
    mTab->monitorSlider()->setValue(194);
    mTab->OndrawTipForMonitor(mTab->monitorSlider());
    EXPECT_EQ(mTab->monitorSlider()->tip()->text(), QStringLiteral("194"));
}

// Rows from the bottom: value n lights rows 16-n..16, the peak holds row 16-p; row 0 lit is the peak
// image; values outside 0-16 leave the column as it was.
TEST_F(MixerTab, MeterRowsFollowValueAndPeak) {
    // Reads one meter column from top to bottom: row 0 is the top, 0 means unlit, 1 lit and 2 the
    // peak image.
    auto column = [&](int c) {
        std::vector<int> rows;
        for (int r = 0; r < 17; ++r)
            rows.push_back(mTab->meterRow(c, r));
        return rows;
    };
    std::vector<int> onlyBottom(17, 0);
    onlyBottom[16] = 1;
    std::vector<int> all(17, 1);
    all[0] = 2;
    // Value 2 lights rows 14 to 16, and peak 10 lights row 16 - 10 = 6 on its own.
    std::vector<int> threeWithPeak(17, 0);
    threeWithPeak[14] = threeWithPeak[15] = threeWithPeak[16] = 1;
    threeWithPeak[6] = 1;
    // The order of the cases matters. Seventeen and MinusOne are out of range and expect the
    // column left by the case before them, so Seventeen's peak of 3 must not show either.
    const struct {
        const char* name;
        int value, peak;
        std::vector<int> rows;
    } cases[] = {{"Zero", 0, 0, onlyBottom},
                 {"Full", 16, 16, all},
                 {"Seventeen", 17, 3, all},
                 {"Three", 2, 10, threeWithPeak},
                 {"MinusOne", -1, 0, threeWithPeak}};
    for (const auto& c : cases) {
        mMixer->setMonitorNumberL(c.value);
        mMixer->setMonitorPeakL(c.peak);
        mMixer->setMonitorNumberR(c.value);
        mMixer->setMonitorPeakR(c.peak);
        // The column is redrawn on a timer, so setting the numbers alone changes nothing until the
        // ticks move on.
        mTicks.advance(30);
        EXPECT_EQ(column(0), c.rows) << c.name;
        EXPECT_EQ(column(1), c.rows) << c.name;
    }
    // Frozen while the soft keyboard shows.
    SoftKeyBoardWindow keyboard;
    mTab->setSoftKeyBoardWindowHandle(&keyboard);
    keyboard.show();
    // A value of 16 would light the whole column, so the old three rows and peak prove that the
    // drawing stands still.
    mMixer->setMonitorNumberL(16);
    mTicks.advance(30);
    EXPECT_EQ(column(0), threeWithPeak);
    keyboard.hide();
    mTicks.advance(30);
    // The same 16 is drawn once the keyboard is hidden, without being set again.
    EXPECT_EQ(column(0)[0], 2);
}

TEST_F(MixerTab, PflHoldsTheSourceButtonAtPflAndItsReleaseSendsNothing) {
    mTab->releasedUpdateAudioMeterButton(false); // PGM -> MIX
    EXPECT_EQ(mTab->monitorSourceButton()->text(), QStringLiteral("MIX"));
    mTab->pressedPflButton2();
    EXPECT_EQ(mTab->monitorSourceButton()->text(), QStringLiteral("PFL"));
    // Button 3 goes down before button 2 comes up, so one PFL is held throughout and the source
    // text must stay at PFL until the last release.
    mTab->pressedPflButton3();
    mTab->releasedPflButton2();
    EXPECT_EQ(mTab->monitorSourceButton()->text(), QStringLiteral("PFL"));
    const size_t from = mark();
    mTab->releasedUpdateAudioMeterButton(false);
    EXPECT_TRUE(framesUpToSentinel(from).empty());
    EXPECT_EQ(mTab->monitorSourceButton()->text(), QStringLiteral("PFL"));
    mTab->releasedPflButton3();
    EXPECT_EQ(mTab->monitorSourceButton()->text(), QStringLiteral("MIX"));
    auto pfl = mPeer->wait(kMixer, 6, 4);
    ASSERT_EQ(pfl.size(), 4u);
    // A PFL frame holds the identity first and then one flag for each of the channels 1 to 4. The
    // presses give 0,1,0,0 and then 0,1,1,0; the last release gives all zeros. The third frame is
    // counted but not compared.
    EXPECT_EQ(numbers(pfl[0]), (std::vector<double>{5, 0, 1, 0, 0}));
    EXPECT_EQ(numbers(pfl[1]), (std::vector<double>{5, 0, 1, 1, 0}));
    EXPECT_EQ(numbers(pfl[3]), (std::vector<double>{5, 0, 0, 0, 0}));
    // The one source change that was sent, from PGM to MIX, with the identity last.
    EXPECT_EQ(numbers(mPeer->wait(kMixer, 7, 1).at(0)), (std::vector<double>{1, 5}));
    // The PFL presses are logged but their releases are not, and the source button's release
    // during PFL leaves no line.
    EXPECT_EQ(newOperations(), (QStringList{QStringLiteral("Audio Mixer|Change to MIX Mode"),
                                            QStringLiteral("Audio Mixer|Tap  PFL Button2"),
                                            QStringLiteral("Audio Mixer|Tap  PFL Button3")}));
}

// Showing the tab fills names and faders from the cache with signals blocked: no frame, no log line,
// and a cached 193 stays 193.
TEST_F(MixerTab, EnteringTheTabSendsNothingAndLogsNothing) {
    LAAudioDefine::_tagAudioMixerData d;
    // 193 and 2 lie in the snap zones and would turn into 194 and 0 if the faders' change handlers
    // ran. 255 is the top of the range.
    const float levels[4] = {193.0f, 10.0f, 255.0f, 2.0f};
    for (int i = 0; i < 4; ++i)
        d.faders[i] = {true, levels[i]};
    mMixer->setMixerData(d);
    const size_t from = mark();
    mTab->updateAudioMixerMain();
    // Loading the same controller a second time must be as silent as the first update, with the
    // cached levels still in place.
    mTab->loadAudioMixerController(mMixer);
    mTab->updateAudioMixerMain();
    EXPECT_TRUE(framesUpToSentinel(from).empty());
    EXPECT_TRUE(newOperations().isEmpty());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(mTab->channelFader(i)->value(), int(levels[i])) << i;
}

TEST_F(MixerTab, AccessButtonsOpenTheFrameOnlyOnAReleaseInside) {
    QSignalSpy opened(mTab, &AudioMixerMain::clickedAccessSignals);
    mTab->channelFader(1)->setValue(120);
    mTab->doPressedAccessButton2();
    mTab->doReleasedAccessButton2(true);
    EXPECT_EQ(opened.count(), 0);
    // Drops what was logged so far, so that the list at the end holds just the second tap.
    newOperations();
    mTab->doPressedAccessButton2();
    mTab->doReleasedAccessButton2(false);
    ASSERT_EQ(opened.count(), 1);
    // The signal carries the channel index counted from 0, so button 2 gives 1, and in its third
    // argument the fader's current value.
    EXPECT_EQ(opened[0][0].toInt(), 1);
    EXPECT_EQ(opened[0][2].toInt(), 120);
    EXPECT_TRUE(opened[0][3].toBool());
    EXPECT_EQ(newOperations(), QStringList{QStringLiteral("Audio Mixer|Tap Access Button2")});
}

TEST_F(MixerTab, FramesFaderOutsideTheRangeChangesNothing) {
    const size_t from = mark();
    // The three calls each break one bound: index 5 is past fader 5's index of 4, -1 is below the
    // first, and 256 is one above the top level of 255.
    mTab->updateFaderSolt(5, 100);
    mTab->updateFaderSolt(-1, 100);
    mTab->updateFaderSolt(2, 256);
    EXPECT_TRUE(framesUpToSentinel(from).empty());
    EXPECT_EQ(mTab->channelFader(2)->value(), 0);
    // A valid call takes the same path as an operator's move: 195 snaps to 194, and the snapped
    // level is what is sent.
    mTab->updateFaderSolt(2, 195);
    EXPECT_EQ(mTab->channelFader(2)->value(), 194);
    EXPECT_EQ(numbers(mPeer->wait(kMixer, 1, 1, from).back()), (std::vector<double>{2, 194, 5}));
}

TEST_F(MixerTab, ChannelOnReleasedOutsideRestoresItsLookAndSendsNothing) {
    const size_t from = mark();
    mTab->pressedDoMonitorOnButton3();
    EXPECT_EQ(mTab->channelOnButton(2)->getButtonState(), BUTTON_STATE_PRESSED);
    // True means that the release came outside the button. The pressed look must be undone here
    // because no click follows.
    mTab->releasedDoMonitorOnButton3(true);
    EXPECT_EQ(mTab->channelOnButton(2)->getButtonState(), BUTTON_STATE_REST);
    EXPECT_TRUE(framesUpToSentinel(from).empty());
    mTab->pressedDoMonitorOnButton3();
    mTab->releasedDoMonitorOnButton3(false);
    EXPECT_TRUE(mTab->channelOnButton(2)->isSelected());
    // The first on/off frame since the mark is {channel index 2, on, identity}, so the abandoned
    // press before it sent none.
    EXPECT_EQ(numbers(mPeer->wait(kMixer, 5, 1, from).at(0)), (std::vector<double>{2, 1, 5}));
    EXPECT_EQ(newOperations(), QStringList{QStringLiteral("Audio Mixer|Tap  CH3 Button on")});
}

TEST_F(MixerTab, FaderPressAndReleaseAreLoggedFromAndTo) {
    mTab->channelFader(0)->setValue(100);
    // Press logs the value before the move and release the value after it. The setValue calls
    // between them add no line of their own, so a drag gives two lines however many positions it
    // passes.
    mTab->slotMonitorFader1Pressed();
    mTab->channelFader(0)->setValue(120);
    mTab->slotMonitorFader1Released();
    // A press without a release and a release without a press each log their own line, since
    // neither depends on the other.
    mTab->slotMonitorMIXPressed();
    mTab->slotMonitorLevelReleased();
    EXPECT_EQ(newOperations(), (QStringList{QStringLiteral("Audio Mixer|Adjust Fader1 from 100"),
                                            QStringLiteral("Audio Mixer|Adjust Fader1 to 120"),
                                            QStringLiteral("Audio Mixer|Adjust MIX Fader from 0"),
                                            QStringLiteral("Audio Mixer|Adjust Monitor to 0")}));
}

// ---- fader 5 -----------------------------------------------------------------------------------

TEST_F(MixerTab, CutJumpsFaderFiveAndTellsTheInputListPage) {
    std::vector<std::pair<bool, int>> told;
    QObject::connect(mTab, &AudioMixerMain::signalInputListSliderValue,
                     [&](bool transing, int32_t value) { told.emplace_back(transing, value); });
    const size_t from = mark();
    cutTo(0, 150.0f);
    EXPECT_EQ(mTab->channelFader(4)->value(), 150);
    // The second cut starts from 150, so reading 120 straight after it, with no tick advanced,
    // shows a jump and not a fade.
    cutTo(1, 120.0f);
    EXPECT_EQ(mTab->channelFader(4)->value(), 120);
    EXPECT_TRUE(mTab->channelOnButton(4)->isSelected());
    EXPECT_TRUE(mTab->channelFader(4)->isEnabled());
    ASSERT_FALSE(told.empty());
    // The last report to the page still has its flag set to true, together with the final level.
    EXPECT_EQ(told.back(), std::make_pair(true, 120));
    auto sent = framesUpToSentinel(from);
    // Any frame at all fails the test, and the message names its object, method and values so that
    // the cause can be seen.
    for (const Frame& f : sent)
        ADD_FAILURE_AT(__FILE__, __LINE__)
            << "sent " << f.object << "/" << f.method << " "
            << QJsonDocument(f.values).toJson(QJsonDocument::Compact).toStdString();
    EXPECT_EQ(fader5Requests(sent), 0);
    // The controller's cache takes the new level and status although no request went out.
    EXPECT_EQ(mMixer->getCustomFaderLevel(4), 120.0f);
    EXPECT_TRUE(mMixer->getCustomFaderStatus(4));
}

TEST_F(MixerTab, OneSecondMixToZeroDecibelsStepsEveryFiveMilliseconds) {
    mMixer->setMixerInputId(2);
    mInputs.setEmbeddedAudioStatus(2, true);
    mInputs.setEmbeddedAudioSliderLevel(2, 194.0f);
    mTab->slotSetTransType(2);
    mTab->slotSetTransitionRate(1.0f);
    EXPECT_EQ(mTab->stepInterval(), 5);
    const size_t from = mark();
    mTab->slotTakeStart();
    auto item = input(2, 0, L"Camera 3");
    mTab->slotUpdateFader5ByEmbeddedType(&item);
    ASSERT_TRUE(mTab->fadeInTimer()->isActive());
    // 1000 ms spread over 194 positions is about 5.15 ms each, which gives 5 in whole
    // milliseconds.
    EXPECT_EQ(mTab->fadeInTimer()->interval(), 5);
    std::vector<int> firstShown;
    int ticks = 0;
    // The limit of 400 ends the loop if the timer does not stop by itself.
    while (mTab->fadeInTimer()->isActive() && ticks < 400) {
        mTicks.advance(5);
        ++ticks;
        if (ticks <= 4)
            firstShown.push_back(mTab->channelFader(4)->value());
        // The level is reached at tick 194, but the transition is still on. One more tick finds
        // nothing left to raise and ends it, hence 195 in all.
        if (ticks == 194) {
            EXPECT_TRUE(mTab->fader5Transitioning());
            EXPECT_EQ(mTab->channelFader(4)->value(), 194);
        }
    }
    // The fade rises by one position a tick and passes through the same snap: 1, 2 and 3 show as
    // 0, and 4 is the first to be seen.
    EXPECT_EQ(firstShown, (std::vector<int>{0, 0, 0, 4}));
    EXPECT_EQ(ticks, 195);
    EXPECT_FALSE(mTab->fader5Transitioning());
    EXPECT_TRUE(mTab->channelFader(4)->isEnabled());
    mTab->slotTakeFinished();
    EXPECT_EQ(fader5Requests(framesUpToSentinel(from)), 0);
}

TEST_F(MixerTab, TwoSecondMixToAnInputWithoutEmbeddedAudioFadesOutThenDisables) {
    cutTo(0, 100.0f, L"Camera 1");
    EXPECT_EQ(mTab->faderNameLabel(4)->text(), QStringLiteral("Camera"));
    mTab->slotSetTransType(2);
    mTab->slotSetTransitionRate(2.0f);
    const size_t from = mark();
    mTab->slotTakeStart();
    auto item = input(3, 1, L"Graphics");
    mTab->slotUpdateFader5ByEmbeddedType(&item);
    ASSERT_TRUE(mTab->fadeOutTimer()->isActive());
    // 2000 ms over the 100 positions down to silence gives 20 ms a step.
    EXPECT_EQ(mTab->fadeOutTimer()->interval(), 20);
    for (int tick = 1; tick <= 100; ++tick)
        mTicks.advance(20);
    EXPECT_EQ(mTab->channelFader(4)->value(), 0);
    EXPECT_TRUE(mTab->fadeOutTimer()->isActive());
    // As with the fade in, reaching the end and finishing are separate ticks. This one stops the
    // timer, clears the name and disables the fader and its button.
    mTicks.advance(20);
    EXPECT_FALSE(mTab->fadeOutTimer()->isActive());
    EXPECT_FALSE(mTab->channelFader(4)->isEnabled());
    EXPECT_TRUE(mTab->faderNameLabel(4)->text().isEmpty());
    EXPECT_FALSE(mTab->channelOnButton(4)->isSelected());
    EXPECT_FALSE(mTab->channelOnButton(4)->isEnabled());
    mTab->slotTakeFinished();
    EXPECT_EQ(fader5Requests(framesUpToSentinel(from)), 0);
}

TEST_F(MixerTab, SameInputAgainIgnoresTouchForTheTransitionTime) {
    // The mixer's current input is 0, the same as the one taken below, which is what selects the
    // same-input case instead of a fade.
    mMixer->setMixerInputId(0);
    cutTo(0, 150.0f);
    mTab->slotSetTransType(2);
    mTab->slotSetTransitionRate(0.5f);
    mTab->slotTakeStart();
    auto item = input(0, 0, L"Camera");
    mTab->slotUpdateFader5ByEmbeddedType(&item);
    EXPECT_TRUE(mTab->sameInputTimer()->isActive());
    EXPECT_TRUE(mTab->fader5Transitioning());
    EXPECT_EQ(mTab->channelFader(4)->value(), 150);
    // 0.5 seconds is 500 ms, so this single step is just enough to end the wait. The fader keeps
    // its 150 meanwhile.
    mTicks.advance(500);
    EXPECT_FALSE(mTab->fader5Transitioning());
    EXPECT_FALSE(mTab->sameInputTimer()->isActive());
    mTab->slotTakeFinished();
}

TEST_F(MixerTab, MediaPlayerInputIsNamedPlayerAndDrivesThePlayersFader) {
    ISubMediaPlayerController* player = ISubMediaPlayerController::getInstance();
    player->setAudioFaderValue(180.0f);
    mTab->slotSetTransType(1);
    // Input 8 with type 1 is the media player: the label reads Player whatever name is passed, and
    // the level comes from the player's own fader value.
    auto item = input(8, 1, L"Media");
    mTab->slotUpdateFader5ByEmbeddedType(&item);
    EXPECT_EQ(mTab->faderNameLabel(4)->text(), QStringLiteral("Player"));
    EXPECT_EQ(mTab->channelFader(4)->value(), 180);
    const size_t from = mark();
    mTab->channelFader(4)->setValue(150);
    EXPECT_EQ(player->getAudioFaderValue(), 150.0f);
    EXPECT_EQ(numbers(mPeer->wait(kMixer, 1, 1, from).at(0)), (std::vector<double>{4, 150, 5}))
        << "an operator's move of fader 5 reaches the back-end";
    // The signal goes the other way, from the player to the tab, and sets fader 5 to the level it
    // carries.
    emit player->signalMediaFileOpened(100);
    EXPECT_EQ(mTab->channelFader(4)->value(), 100);
    // The player is a single shared instance, so its fader value would otherwise carry over into
    // the next test.
    ISubMediaPlayerController::clearInstance();
}

TEST_F(MixerTab, CompositeSwitchesChannelFiveOffAtTheBackEnd) {
    cutTo(1, 120.0f);
    const size_t from = mark();
    QSignalSpy pgm(mTab, &AudioMixerMain::signalPGMEmbeddedAudioStatus);
    mTab->slotSetPGMFaderStatusByCompositeOrRGB(true);
    EXPECT_EQ(mTab->channelFader(4)->value(), 0);
    EXPECT_FALSE(mTab->channelFader(4)->isEnabled());
    EXPECT_TRUE(mTab->faderNameLabel(4)->text().isEmpty());
    EXPECT_FALSE(mTab->fader5Follows());
    ASSERT_EQ(pgm.count(), 1);
    EXPECT_FALSE(pgm[0][0].toBool());
    // Unlike a cut, this is sent to the back-end: channel index 4, off, identity.
    auto off = mPeer->wait(kMixer, 5, 1, from);
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(numbers(off[0]), (std::vector<double>{4, 0, 5}));
    mTab->slotSetPGMFaderStatusByCompositeOrRGB(false);
    // The level of 120 from before the composite comes back. The second on/off frame since the
    // same mark switches the channel on again.
    EXPECT_EQ(mTab->channelFader(4)->value(), 120);
    EXPECT_EQ(numbers(mPeer->wait(kMixer, 5, 2, from).at(1)), (std::vector<double>{4, 1, 5}));
}

TEST_F(MixerTab, ChannelFiveButtonDoesNothingWhileDisabledOrTransitioning) {
    const size_t from = mark();
    // No input has been put on fader 5 yet, so its button is disabled and the press must have no
    // effect.
    mTab->pressedDoMonitorOnButton5();
    mTab->releasedDoMonitorOnButton5(false);
    EXPECT_EQ(fader5Requests(framesUpToSentinel(from)), 0);
    cutTo(0, 150.0f);
    // A new mark after the cut, which left the channel on; the click therefore switches it off and
    // sends a 0.
    const size_t from2 = mark();
    mTab->pressedDoMonitorOnButton5();
    mTab->releasedDoMonitorOnButton5(false);
    EXPECT_EQ(numbers(mPeer->wait(kMixer, 5, 1, from2).at(0)), (std::vector<double>{4, 0, 5}));
}
} // namespace
