// The audio section of the setup menu over the real audio setup controller, with the back-end's audio
// setup service (16) played by the Python frame peer (decoding with msgpack): what the pages send,
// what they log, and that loading the controller's copy sends and logs nothing.
#include <subpaneltest/AudioTestSupport.h>

#include <subpanelsetup/AudioSetupViews.h>
#include <subpanelsetup/ISysSetupManagerController.h>
#include <subpanelsetup/SysSetupMainPanel.h>
#include <subpanelsetup/SysVideoView.h>

#include <subpanelaudio/SubUIAudioMixerController.h>
#include <subpanelaudio/SubUIAudioSetupController.h>
#include <subpanelshell/SubMessageController.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXSlider.h>

#include <QImage>
#include <QJsonObject>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using audiotest::Frame;
using audiotest::kSetup;

// The bytes of a raw item as the peer decoded them.
QByteArray rawOf(const QJsonValue& item) {
    // An item without a "raw" object yields empty bytes, since Qt's JSON getters return empty
    // values on a type mismatch; a comparison with expected text then fails instead of crashing.
    QByteArray raw;
    // The peer lists the bytes as numbers, and the cast to char brings values above 127 back to
    // the same byte. A closing zero byte is kept, so expected texts must count it.
    for (const QJsonValue& b : item.toObject().value(QStringLiteral("raw")).toArray())
        raw.append(char(b.toInt()));
    return raw;
}

// Fixture with a live setup controller and a shown frame that are not yet connected. A test calls
// setAudioSetupController() itself, mostly after storeCopy(), so the state before the hand-over
// can be tested too.
class AudioSetupPages : public audiotest::AudioTest {
protected:
    void SetUp() override {
        // The 6 is the client id given out by the back-end. It comes back as the last number of
        // the expected setup frames, such as {16, 10, 9, 6}.
        startBackEnd(6);
        mSetup = new SubUIAudioSetupController();
        mSetup->setSubPanelFactory(mFactory);
        // Both waits are needed before a test may send: first the controller's own request has to
        // reach the peer, then the answer has to set the client id that later frames carry.
        ASSERT_EQ(mPeer->wait(kSetup, 19, 1).size(), 1u);
        ASSERT_TRUE(settle([&] { return mSetup->clientId() == 6; }));
        // No page uses the mixer controller. It serves the sentinel call below, so the marker
        // comes from a different controller than the one under test.
        mMixer = new SubUIAudioMixerController();
        mMixer->setSubPanelFactory(mFactory);
        mPeer->wait(audiotest::kMixer, 13, 1);
        // The lambda reads mMixer when it is called, not when it is made, so it must not run after
        // TearDown() has deleted the mixer.
        mSentinel = [this](float level) { mMixer->dealMonitorFaderLevel(level); };
        // The embedded-input test needs this: a refused choice goes out through the message
        // controller, and its close comes back as that controller's signal.
        ISubMessageController::getInstance()->initialize(mFactory);
        // The frame is given the font's address, so the font is a member that outlives the frame,
        // and its size is set before the pages are built.
        mFont.setPixelSize(24);
        mFrame = std::make_unique<AudioSetupMain>(&mFont, nullptr);
        mFrame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mFrame.get(), 30000));
        // Reading the operation records also uses them up. This call drops what start-up wrote, so
        // a test's first newOperations() holds its own records alone.
        newOperations();
    }
    // The frame goes first because its pages may still hold mSetup. The controllers follow while
    // the base class's back-end and factory are still there, and the base TearDown() comes last.
    void TearDown() override {
        mFrame.reset();
        delete mMixer;
        delete mSetup;
        ISubMessageController::clearInstance();
        AudioTest::TearDown();
    }
    // A stored copy with values out of range among them, as a project may carry.
    void storeCopy() {
        // Positions run from 0 to 30, so 31 here and 40 for the oscillator level are out of range
        // and show as 8 and 20. The MIX delay of 10 is valid and shows as 2.50.
        mSetup->setPGMOutDelay(31.0f);
        mSetup->setMIXOutDelay(10.0f);
        mSetup->setOSCLevel(40.0f);
        mSetup->setOSCFreq(static_cast<LAAudioDefine::_emFREQ_TYPE>(7));
        mSetup->setIsPGMOut(true);
        mSetup->setIsMIXOut(false);
        // Level values match the order of the level list: 2 shows as Low(-44dB) for input 1, and 0
        // as High(+4dB) for input 2.
        mSetup->setMicOrLineLevel(0, static_cast<LAAudioDefine::_emMICORLINE_LEVEL>(2));
        mSetup->setMicOrLineLevel(1, static_cast<LAAudioDefine::_emMICORLINE_LEVEL>(0));
        // Stored types count from 1 while list rows count from 0: type 1 is row 0, MIC/LINE1.
        // Fader 2 holds SDI1 (9) and fader 4 HDMI4 (8) on both sides; fader 3 has 13 and 0, which
        // match no row.
        const int left[4] = {1, 9, 13, 8}, right[4] = {2, 9, 0, 8};
        for (int f = 0; f < 4; ++f) {
            mSetup->setInputChannelAssignFaderName(f, L"F" + std::to_wstring(f + 1));
            mSetup->setTypeInputL(f, static_cast<LAAudioDefine::_emINPUTASSIGNTYPE>(left[f]));
            mSetup->setTypeInputR(f, static_cast<LAAudioDefine::_emINPUTASSIGNTYPE>(right[f]));
            // PGM is on for indexes 0 and 2, that is faders 1 and 3, so neighbouring faders differ
            // and a page showing the wrong fader's state is noticed.
            mSetup->setInputIsPGMOut(f, f % 2 == 0);
            mSetup->setInputIsMIXOut(f, true);
        }
    }
    void releaseTab(int tab, bool outside = false) { touch(mFrame->tab(tab), outside); }
    void touchInput(int input, bool outside = false) {
        AudioSetupMicLineMain* page = mFrame->micLinePage();
        touch(page->inputButton(input), outside);
    }
    // Plays a touch by emitting the button's signals directly, without mouse events. The press is
    // the same in both cases; the outside flag on the release alone says whether the finger slid
    // off.
    static void touch(VidodEventButton* button, bool outside) {
        // The cast makes the lookup start in QPushButton, so the base class's pressed() signal is
        // the one emitted.
        emit static_cast<QPushButton*>(button)->pressed();
        emit button->signalReleased(outside);
    }
    // Flattens each frame to object, method and its numbers: {16, 10, 9, 6} is service 16, method
    // 10, position 9, client 6. As doubles, integers and floats compare alike, so a test that
    // cares about the wire type must look at Frame::types.
    static std::vector<std::vector<double>> valuesOf(const std::vector<Frame>& frames) {
        std::vector<std::vector<double>> out;
        for (const Frame& f : frames)
            out.push_back([&] {
                std::vector<double> v{double(f.object), double(f.method)};
                for (double x : audiotest::numbers(f))
                    v.push_back(x);
                return v;
            }());
        return out;
    }

    QFont mFont;
    // The null initial values matter when an ASSERT ends SetUp() early: googletest still runs
    // TearDown(), and deleting a null pointer does nothing.
    SubUIAudioSetupController* mSetup = nullptr;
    SubUIAudioMixerController* mMixer = nullptr;
    std::unique_ptr<AudioSetupMain> mFrame;
};

TEST(AudioSetupTexts, DelayAndOscillatorLevelTexts) {
    // A position is a quarter step: 10 / 4 gives "2.50" and 27 / 4 gives "6.75". Whole results
    // drop the decimals, so 28 gives "7".
    const std::pair<int, const char*> delays[] = {{0, "0"},     {1, "0.25"},  {2, "0.50"}, {4, "1"},
                                                  {10, "2.50"}, {27, "6.75"}, {28, "7"},   {30, "7.50"}};
    for (const auto& [p, text] : delays)
        EXPECT_EQ(audioDelayText(p), QString::fromLatin1(text)) << p;
    // The scale bends at 10. Up to there a step is 4 dB (1 gives -76, 9 gives -44), above it 2 dB
    // (11 gives -38, 30 gives 0), and both parts meet at -40. Position 0 is silence, not -80.
    const std::pair<int, const char*> levels[] = {{0, "-∞"},   {1, "-76"},  {9, "-44"},  {10, "-40"},
                                                  {11, "-38"}, {20, "-20"}, {23, "-14"}, {30, "0"}};
    for (const auto& [p, text] : levels)
        EXPECT_EQ(audioOscLevelText(p), QString::fromUtf8(text)) << p;
}

// The MIC/LINE page sets its row of input buttons off from the level row with the pane separator, tiled
// across the page from x = 2 as on the channel page.
TEST(AudioSetupLooks, TheMicLinePageDrawsTheSeparatorUnderItsInputButtons) {
    QFont font;
    AudioSetupMicLineMain page(&font, nullptr);
    // Both images are brought to RGB32 so that their pixel values can be compared directly,
    // whatever format the grab or the resource had.
    const QImage shot = page.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage separator =
        QPixmap(QStringLiteral(":/Pane_Tab/Separator_H")).toImage().convertToFormat(QImage::Format_RGB32);
    // This must stop the test: with a null image of height 0 the inner loop of drawnAt() would
    // compare nothing and report a match on every row.
    ASSERT_FALSE(separator.isNull());
    // QRect::bottom() is the last row inside the rectangle, so the first row below the buttons is
    // one further down.
    const int top = page.inputButton(0)->geometry().bottom() + 1;
    const int bottom = page.levelBox()->geometry().top();
    // Compares every fifth column over the separator's full height. Tiling starts at x = 2, so
    // page column x must match separator column (x - 2) modulo its width.
    auto drawnAt = [&](int y) {
        for (int x = 2; x < 946; x += 5)
            for (int sy = 0; sy < separator.height(); ++sy)
                if (shot.pixel(x, y + sy) != separator.pixel((x - 2) % separator.width(), sy))
                    return false;
        return true;
    };
    int rows = 0;
    // The bound keeps the whole separator height above the level box, so neither the box nor rows
    // beyond the search area are read.
    for (int y = top; y + separator.height() <= bottom; ++y)
        rows += drawnAt(y);
    EXPECT_GE(rows, 1) << "no separator between y " << top << " and " << bottom;
}

TEST_F(AudioSetupPages, TabsInOrderAndAReleaseOutsideChangesNothing) {
    const char* const texts[] = {"Input Channel Assign", "MIC/LINE", "Output", "OSC(Oscillator)"};
    for (int i = 0; i < AudioSetupMain::TabCount; ++i)
        EXPECT_EQ(mFrame->tab(i)->text(), QString::fromLatin1(texts[i])) << i;
    EXPECT_EQ(mFrame->shownTab(), AudioSetupMain::ChannelTab);
    EXPECT_TRUE(mFrame->tab(0)->isSelected());

    releaseTab(AudioSetupMain::OSCTab, true);
    EXPECT_EQ(mFrame->shownTab(), AudioSetupMain::ChannelTab);
    EXPECT_FALSE(mFrame->tab(AudioSetupMain::OSCTab)->isSelected());

    releaseTab(AudioSetupMain::MicLineTab);
    EXPECT_EQ(mFrame->shownTab(), AudioSetupMain::MicLineTab);
    EXPECT_TRUE(mFrame->tab(AudioSetupMain::MicLineTab)->isSelected());
    EXPECT_FALSE(mFrame->tab(AudioSetupMain::ChannelTab)->isSelected());

    // Leaving and coming back keeps the tab; a return released outside leaves the frame in view.
    emit mFrame->header()->signalReleased(true);
    EXPECT_TRUE(mFrame->isVisible());
    // The spy starts after the release outside, so the count of 1 belongs to the proper release
    // alone.
    QSignalSpy returned(mFrame.get(), &AudioSetupMain::signalAudioSetupReturn);
    emit mFrame->header()->signalReleased(false);
    EXPECT_EQ(returned.count(), 1);
    EXPECT_FALSE(mFrame->isVisible());
    mFrame->show();
    EXPECT_EQ(mFrame->shownTab(), AudioSetupMain::MicLineTab);
}

// Without a controller each tab shows its page's built-in values and nothing is sent or logged.
TEST_F(AudioSetupPages, WithoutAControllerTabsShowDefaultsAndSendNothing) {
    const size_t from = mark();
    // Moves the slider off its default first. Without this, the 8 expected below would also pass
    // if selecting the tab loaded nothing.
    mFrame->outputPage()->pgmSlider()->setValue(20);
    releaseTab(AudioSetupMain::OutputTab);
    EXPECT_EQ(mFrame->outputPage()->pgmSlider()->value(), 8);
    EXPECT_EQ(mFrame->outputPage()->pgmBox()->text(), QStringLiteral("2"));
    releaseTab(AudioSetupMain::OSCTab);
    EXPECT_EQ(mFrame->oscPage()->levelSlider()->value(), 20);
    EXPECT_EQ(mFrame->oscPage()->levelBox()->text(), QStringLiteral("-20"));
    EXPECT_FALSE(mFrame->oscPage()->pgmBox()->isChecked());
    releaseTab(AudioSetupMain::MicLineTab);
    EXPECT_EQ(mFrame->micLinePage()->levelBox()->currentText(), QStringLiteral("Middle(-20dB)"));
    EXPECT_TRUE(framesUpToSentinel(from).empty());
    EXPECT_TRUE(newOperations().isEmpty());
}

// Loading is silent: the hand-over, every tab and every input selection's load send no frame and write
// no operation record but the operator's own fader selections, and values out of range show the
// fallbacks without being written back.
TEST_F(AudioSetupPages, HandOverAndTabsSendAndLogNothing) {
    storeCopy();
    const size_t from = mark();
    // The second round repeats the hand-over and the loads on widgets that already hold values,
    // where a change signal from loading could slip through as an operator's action.
    for (int round = 0; round < 2; ++round) {
        mFrame->setAudioSetupController(mSetup);
        for (int tab : {3, 2, 1, 0, 1})
            releaseTab(tab);
        releaseTab(0);
        // Fader 1 comes last so that each touch moves to another fader. The log counts from 1, so
        // touching index 1 is recorded as Fader2.
        for (int fader : {1, 2, 3, 4, 0})
            touch(mFrame->channelPage()->faderButton(fader), false);
    }
    EXPECT_TRUE(framesUpToSentinel(from).empty());
    QStringList selections;
    for (int round = 0; round < 2; ++round)
        for (int fader : {2, 3, 4, 5, 1})
            selections << QStringLiteral("Audio Setup|Select Fader%1").arg(fader);
    EXPECT_EQ(newOperations(), selections);
    EXPECT_EQ(mSetup->getPGMOutDelay(), 31.0f) << "the stored value is not replaced behind the operator";

    AudioSetupOutputMain* out = mFrame->outputPage();
    // Stored 31 falls back to 8, shown as 2, while the valid 10 is shown as stored. Below, the
    // oscillator level 40 falls back to 20 and frequency 7 to the first entry.
    EXPECT_EQ(out->pgmSlider()->value(), 8);
    EXPECT_EQ(out->pgmBox()->text(), QStringLiteral("2"));
    EXPECT_EQ(out->mixSlider()->value(), 10);
    EXPECT_EQ(out->mixBox()->text(), QStringLiteral("2.50"));
    AudioSetupOSCMain* osc = mFrame->oscPage();
    EXPECT_EQ(osc->levelSlider()->value(), 20);
    EXPECT_EQ(osc->levelBox()->text(), QStringLiteral("-20"));
    EXPECT_EQ(osc->freqBox()->currentIndex(), 0);
    EXPECT_TRUE(osc->pgmBox()->isChecked());
    EXPECT_FALSE(osc->mixBox()->isChecked());
    EXPECT_EQ(mFrame->micLinePage()->levelBox()->currentText(), QStringLiteral("Low(-44dB)"));
}

TEST_F(AudioSetupPages, OutputDelaysSendTheirPositionAndLogIt) {
    storeCopy();
    mFrame->setAudioSetupController(mSetup);
    releaseTab(AudioSetupMain::OutputTab);
    AudioSetupOutputMain* out = mFrame->outputPage();
    const size_t from = mark();
    // The press fixes the "from" position in the log. It is 8, the fallback on display, not the
    // stored 31.
    emit out->pgmSlider()->signalMousePressed();
    out->pgmSlider()->setValue(9);
    out->pgmSlider()->setValue(10);
    emit out->pgmSlider()->signalMouseRelease();
    // Moved without press or release signals, the slider still sends its position but leaves no
    // record: the log follows the mouse signals, the frames follow the value.
    out->mixSlider()->setValue(30);
    const std::vector<Frame> sent = framesUpToSentinel(from);
    EXPECT_EQ(valuesOf(sent),
              (std::vector<std::vector<double>>{{16, 10, 9, 6}, {16, 10, 10, 6}, {16, 11, 30, 6}}));
    // The delay travels as a MessagePack float (0xca), the client id as an int32 (0xd2).
    ASSERT_EQ(sent.size(), 3u);
    // valuesOf() has turned the numbers into doubles, so the wire types are checked here on the
    // frame itself.
    EXPECT_EQ(sent[1].types.at(0).toInt(), 0xca);
    EXPECT_EQ(sent[1].types.at(1).toInt(), 0xd2);
    EXPECT_EQ(out->pgmBox()->text(), QStringLiteral("2.50"));
    EXPECT_EQ(out->mixBox()->text(), QStringLiteral("7.50"));
    EXPECT_EQ(newOperations(), (QStringList{QStringLiteral("Audio Setup|Adjust PGM OUT Delay from 8Frame"),
                                            QStringLiteral("Audio Setup|Adjust PGM OUT Delay to 10Frame")}));
    EXPECT_EQ(mSetup->getPGMOutDelay(), 10.0f);
}

TEST_F(AudioSetupPages, LineInputsRunAtTheFixedLineLevel) {
    storeCopy();
    mFrame->setAudioSetupController(mSetup);
    releaseTab(AudioSetupMain::MicLineTab);
    AudioSetupMicLineMain* page = mFrame->micLinePage();
    EXPECT_GT(page->inputButton(0)->x(), page->inputButton(5)->x()) << "input 1 is the rightmost";

    size_t from = mark();
    // Index 4 is MIC/LINE5, a line input. Selecting it sends level 3 for input 4, and the level
    // change is logged before the selection.
    touchInput(4);
    EXPECT_EQ(valuesOf(framesUpToSentinel(from)), (std::vector<std::vector<double>>{{16, 8, 4, 3, 6}}));
    EXPECT_EQ(newOperations(), (QStringList{QStringLiteral("Audio Setup|Change MIC/LINE Level -10dB"),
                                            QStringLiteral("Audio Setup|Select MIC/LINE5")}));
    EXPECT_FALSE(page->levelBox()->isEnabled());
    EXPECT_EQ(page->levelBox()->currentText(), QStringLiteral("-10dB"));

    from = mark();
    // Going from one line input to the next logs the selection but sends no level.
    touchInput(5);
    EXPECT_TRUE(framesUpToSentinel(from).empty());
    EXPECT_EQ(newOperations(), QStringList{QStringLiteral("Audio Setup|Select MIC/LINE6")});

    // Back on a MIC/LINE input the fixed entry goes, and the stored level is shown, not sent.
    from = mark();
    touchInput(1);
    EXPECT_TRUE(framesUpToSentinel(from).empty());
    EXPECT_EQ(newOperations(), QStringList{QStringLiteral("Audio Setup|Select MIC/LINE2")});
    EXPECT_EQ(page->levelBox()->count(), 3);
    EXPECT_TRUE(page->levelBox()->isEnabled());
    EXPECT_EQ(page->levelBox()->currentText(), QStringLiteral("High(+4dB)"));

    // A touch sliding off a button changes nothing; a level chosen goes to the current input.
    touchInput(2, true);
    EXPECT_EQ(page->currentInput(), 1);
    from = mark();
    page->levelBox()->setCurrentIndex(2);
    EXPECT_EQ(valuesOf(framesUpToSentinel(from)), (std::vector<std::vector<double>>{{16, 8, 1, 2, 6}}));
    EXPECT_EQ(newOperations(), QStringList{QStringLiteral("Audio Setup|Change MIC/LINE Level Low(-44dB)")});
}

TEST_F(AudioSetupPages, OscillatorSendsEveryStepAndLogsTheEnds) {
    // A valid level is stored instead of using storeCopy(), whose 40 would start from the
    // fallback. Position 20 gives the -20dBFS in the log.
    mSetup->setOSCLevel(20.0f);
    mFrame->setAudioSetupController(mSetup);
    releaseTab(AudioSetupMain::OSCTab);
    AudioSetupOSCMain* osc = mFrame->oscPage();
    size_t from = mark();
    emit osc->levelSlider()->signalMousePressed();
    // Each step sends a frame, but the log gets one pair from press and release: position 23 ends
    // as -60 + 2 * 23 = -14.
    for (int p : {21, 22, 23})
        osc->levelSlider()->setValue(p);
    emit osc->levelSlider()->signalMouseRelease();
    EXPECT_EQ(valuesOf(framesUpToSentinel(from)),
              (std::vector<std::vector<double>>{{16, 15, 21, 6}, {16, 15, 22, 6}, {16, 15, 23, 6}}));
    EXPECT_EQ(osc->levelBox()->text(), QStringLiteral("-14"));
    EXPECT_EQ(newOperations(), (QStringList{QStringLiteral("Audio Setup|Adjust OUT Level from -20dBFS"),
                                            QStringLiteral("Audio Setup|Adjust OUT Level to -14dBFS")}));

    from = mark();
    osc->freqBox()->setCurrentIndex(2);
    // storeCopy() is not used here, so the PGM box starts clear and the toggle sends 1.
    osc->pgmBox()->setChecked(!osc->pgmBox()->isChecked());
    osc->mixBox()->setChecked(true);
    EXPECT_EQ(valuesOf(framesUpToSentinel(from)),
              (std::vector<std::vector<double>>{{16, 14, 2, 6}, {16, 16, 1, 6}, {16, 17, 1, 6}}));
    EXPECT_EQ(newOperations(), (QStringList{QStringLiteral("Audio Setup|Change OSC Freq 1kHz"),
                                            QStringLiteral("Audio Setup|Tap OSC OUT PGM Checkbox"),
                                            QStringLiteral("Audio Setup|Tap OSC OUT MIX Checkbox")}));
}

// The setup menu's frame hands the controller to the audio section, shows it without resetting it,
// and relays the connector states to it and its embedded-audio reports to the video section.
TEST_F(AudioSetupPages, SetupFrameHandsOverAndRelays) {
    storeCopy();
    // This panel has its own audio section; mFrame stays without a controller and adds nothing to
    // the traffic. As a local, the panel is destroyed before TearDown() deletes mSetup.
    SysSetupMainPanel setup(&mFont, nullptr);
    setup.show();
    auto* audio = qobject_cast<AudioSetupMain*>(setup.page(SysSetupMainPanel::Audio));
    ASSERT_NE(audio, nullptr);
    // The spy must exist before the hand-over, because the reports are emitted while the stored
    // inputs are loaded.
    QSignalSpy toVideo(setup.videoView(), &SysVideoView::signalAudioIncludeCorrectType);
    const size_t from = mark();
    setup.setAudioSetupController(mSetup);
    EXPECT_EQ(audio->channelPage()->nameField()->text(), QStringLiteral("F1"));
    EXPECT_EQ(toVideo.count(), 4);
    // The report pairs a connector number with whether an embedded input uses it. Fader 4 stores
    // HDMI4, hence {4, true}.
    EXPECT_EQ(toVideo.at(1), (QList<QVariant>{4, true}));
    EXPECT_TRUE(framesUpToSentinel(from).empty());

    // Picks a tab other than the first, so that a reset on reopening the section would be noticed.
    touch(audio->tab(AudioSetupMain::OSCTab), false);
    setup.slotLoadSysSetupTopViewPanel();
    setup.slotLoadSysAudioSetupMainPanel();
    EXPECT_EQ(setup.shownPage(), int(SysSetupMainPanel::Audio));
    EXPECT_EQ(audio->shownTab(), AudioSetupMain::OSCTab);

    QSignalSpy rgb(audio, &AudioSetupMain::signalVideoOnRGB);
    QSignalSpy initial(audio, &AudioSetupMain::signalVideoOnCompositeForInputChannelOnInitial);
    emit setup.videoView()->signalVideoOnRGB(3, true);
    emit setup.videoView()->signalVideoOnCompositeForInputChannelOnInitial(1, false);
    EXPECT_EQ(rgb.count(), 1);
    EXPECT_EQ(initial.count(), 1);
    emit audio->header()->signalReleased(false);
    EXPECT_EQ(setup.shownPage(), int(SysSetupMainPanel::Top));
    // Cleared here and not in TearDown(), since this is the one test that builds the whole setup
    // panel; the instance would otherwise carry over into later tests.
    ISysSetupManagerController::clearInstance();
}

// With SETUP_AUDIO_SNAPSHOTS set to a folder, every tab over a stored copy is saved there as a PNG.
TEST_F(AudioSetupPages, Snapshots) {
    const QByteArray folder = qgetenv("SETUP_AUDIO_SNAPSHOTS");
    // An unset and an empty variable are both skipped.
    if (folder.isEmpty())
        GTEST_SKIP() << "SETUP_AUDIO_SNAPSHOTS not set";
    storeCopy();
    mFrame->setAudioSetupController(mSetup);
    // The names must stay in tab order, as the tab index picks the file name.
    const char* const names[] = {"channel", "micline", "output", "osc"};
    for (int tab = 0; tab < AudioSetupMain::TabCount; ++tab) {
        releaseTab(tab);
        // Runs the event loop briefly so that pending layout and paint events are handled before
        // the grab. The folder must exist already: save() does not create it, and its false result
        // fails the test.
        QTest::qWait(50);
        EXPECT_TRUE(mFrame->grab().save(QString::fromLocal8Bit(folder) +
                                        QStringLiteral("/audio-%1.png").arg(names[tab])));
    }
}

// A fader selection shows that fader's stored values; fader 5 has only its outputs.
TEST_F(AudioSetupPages, FaderSelectionShowsTheStoredAssignment) {
    storeCopy();
    mFrame->setAudioSetupController(mSetup);
    AudioSetupChannelMain* page = mFrame->channelPage();
    EXPECT_EQ(page->leftList()->currentText(), QStringLiteral("MIC/LINE1"));
    EXPECT_EQ(page->rightList()->currentText(), QStringLiteral("MIC/LINE2"));
    EXPECT_EQ(page->nameField()->text(), QStringLiteral("F1"));
    EXPECT_EQ(page->faderNameLabel(3)->text(), QStringLiteral("F4"));
    // Fader 3 stores 13 on the left and 0 on the right, one beyond each end of the list, so both
    // sides must show no selection.
    touch(page->faderButton(2), false);
    EXPECT_EQ(page->leftList()->currentIndex(), -1) << "a stored type above 12 shows no selection";
    EXPECT_EQ(page->rightList()->currentIndex(), -1);
    EXPECT_TRUE(page->pgmBox()->isChecked());
    touch(page->faderButton(1), true);
    EXPECT_EQ(page->currentFader(), 2) << "a touch sliding off changes nothing";
    touch(page->faderButton(4), false);
    EXPECT_FALSE(page->nameField()->isEnabled());
    EXPECT_FALSE(page->leftList()->isEnabled());
    EXPECT_EQ(page->leftList()->currentIndex(), -1);
    EXPECT_EQ(page->nameField()->text(), QString());
    EXPECT_EQ(newOperations(), (QStringList{QStringLiteral("Audio Setup|Select Fader3"),
                                            QStringLiteral("Audio Setup|Select Fader5")}));
    const size_t from = mark();
    // storeCopy() fills the first four faders only, so fader 5's MIX box starts clear and the
    // toggle sends 1 for index 4.
    page->mixBox()->setChecked(!page->mixBox()->isChecked());
    EXPECT_EQ(valuesOf(framesUpToSentinel(from)), (std::vector<std::vector<double>>{{16, 6, 4, 1, 6}}));
    EXPECT_EQ(newOperations(), QStringList{QStringLiteral("Audio Setup|Tap MIX OUT Checkbox")});
}

TEST_F(AudioSetupPages, FaderNameIsSentAsTextOfAtMostSixCharacters) {
    storeCopy();
    mFrame->setAudioSetupController(mSetup);
    AudioSetupChannelMain* page = mFrame->channelPage();
    page->nameField()->setFocus();
    page->nameField()->clear();
    // The soft keyboard hands the field one character at a time.
    for (QChar c : QStringLiteral("VO.X1234"))
        page->nameField()->insert(QString(c));
    EXPECT_EQ(page->nameField()->text(), QStringLiteral("VOX123"));
    page->nameField()->setText(QStringLiteral("VOX1"));
    const size_t from = mark();
    // The completed entry sends the name. The single record checked at the end also shows that
    // typing logged nothing.
    emit page->nameField()->signalEntreComplete();
    const std::vector<Frame> sent = framesUpToSentinel(from);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, 1);
    ASSERT_EQ(sent[0].values.size(), 3);
    EXPECT_EQ(sent[0].values[0].toInt(), 0);
    // The length 5 takes in the closing zero byte of "VOX1", which travels with the text.
    EXPECT_EQ(rawOf(sent[0].values[1]), QByteArray("VOX1", 5));
    EXPECT_EQ(sent[0].values[2].toInt(), 6);
    EXPECT_EQ(page->faderNameLabel(0)->text(), QStringLiteral("VOX1"));
    EXPECT_EQ(newOperations(), QStringList{QStringLiteral("Audio Setup|Input Fader Name VOX1")});
}

// An embedded input keeps both channels on it, the paired side sent first; one whose video input is
// on its analogue connector is refused with a message and the close shows the stored inputs again.
TEST_F(AudioSetupPages, EmbeddedInputsPairAndAreGuarded) {
    storeCopy();
    QSignalSpy reports(mFrame.get(), &AudioSetupMain::signalAudioIncludeCorrectType);
    mFrame->setAudioSetupController(mSetup);
    // Returns the reports since the last call and clears the spy, so each check sees its own step
    // only.
    auto reported = [&] {
        std::vector<std::pair<int, bool>> out;
        for (const QList<QVariant>& r : reports)
            out.emplace_back(r.at(0).toInt(), r.at(1).toBool());
        reports.clear();
        return out;
    };
    // Fader 2 stores SDI1, fader 4 HDMI4.
    EXPECT_EQ(reported(), (std::vector<std::pair<int, bool>>{{2, false}, {4, true}, {1, true}, {3, false}}));
    AudioSetupChannelMain* page = mFrame->channelPage();

    // Video inputs count from 0 in this signal: 3 is the fourth input, the one HDMI4 depends on.
    // List row 7 below is type 8, HDMI4.
    emit mFrame->signalVideoOnRGB(3, true);
    size_t from = mark();
    page->leftList()->setCurrentIndex(7);
    const std::vector<Frame> refused = framesUpToSentinel(from);
    ASSERT_EQ(refused.size(), 1u);
    // The only frame is the message request to service 65. It carries the input number as text,
    // "4" with its closing zero, and no assignment goes to service 16.
    EXPECT_EQ(refused[0].object, 65);
    EXPECT_EQ(refused[0].method, 3);
    EXPECT_EQ(rawOf(refused[0].values.at(4)), QByteArray("4", 2));
    EXPECT_EQ(refused[0].values.at(5).toInt(), int(MessageDef::ID_2005));
    EXPECT_EQ(newOperations(), QStringList());
    EXPECT_EQ(page->rightList()->currentText(), QStringLiteral("HDMI4")) << "shown until the close";
    MessageDefine::tagCloseParam close;
    close.messageID = MessageDef::ID_2005;
    close.closeType = 1;
    emit ISubMessageController::getInstance()->signalCloseMessage(close);
    EXPECT_EQ(page->leftList()->currentText(), QStringLiteral("MIC/LINE1"));
    EXPECT_EQ(page->rightList()->currentText(), QStringLiteral("MIC/LINE2"));
    // Starting at from + 1 passes over the message frame already checked, so this covers what the
    // close itself sent.
    EXPECT_TRUE(framesUpToSentinel(from + 1).empty());
    EXPECT_TRUE(reported().empty());

    // Takes input 4 off its analogue connector through the other signal, which shows that both
    // signals feed the same guard.
    emit mFrame->signalVideoOnCompositeForInputChannelOnInitial(3, false);
    from = mark();
    page->leftList()->setCurrentIndex(7);
    // Method 3 is the right side and 2 the left. The left list was changed, so the right, its
    // pair, is sent first.
    EXPECT_EQ(valuesOf(framesUpToSentinel(from)),
              (std::vector<std::vector<double>>{{16, 3, 0, 8, 6}, {16, 2, 0, 8, 6}}));
    EXPECT_EQ(newOperations(), (QStringList{QStringLiteral("Audio Setup|Change Input(R) HDMI4"),
                                            QStringLiteral("Audio Setup|Change Input(L) HDMI4")}));
    // The report is the same as after loading, as fader 4 was already using HDMI4.
    EXPECT_EQ(reported(), (std::vector<std::pair<int, bool>>{{2, false}, {4, true}, {1, true}, {3, false}}));

    // Leaving the embedded input takes the other channel along; SDI5 pairs without a message.
    from = mark();
    // Row 2 is type 3 and row 10 is type 11. The right list is changed now, so the left side
    // (method 2) is sent first both times.
    page->rightList()->setCurrentIndex(2);
    page->rightList()->setCurrentIndex(10);
    EXPECT_EQ(valuesOf(framesUpToSentinel(from)),
              (std::vector<std::vector<double>>{
                  {16, 2, 0, 3, 6}, {16, 3, 0, 3, 6}, {16, 2, 0, 11, 6}, {16, 3, 0, 11, 6}}));
    newOperations();
    // Fader 2 on SDI1: choosing MIC/LINE3 on the right brings the left along.
    touch(page->faderButton(1), false);
    // Puts video input 1, which SDI1 depends on, on its analogue connector. The guard applies to
    // choosing an embedded input, not to leaving one.
    emit mFrame->signalVideoOnRGB(0, true);
    from = mark();
    page->rightList()->setCurrentIndex(2);
    EXPECT_EQ(valuesOf(framesUpToSentinel(from)),
              (std::vector<std::vector<double>>{{16, 2, 1, 3, 6}, {16, 3, 1, 3, 6}}));
    EXPECT_EQ(page->leftList()->currentText(), QStringLiteral("MIC/LINE3"));
    // A plain input on one side leaves the other as it is.
    from = mark();
    // Both sides hold MIC/LINE3 by now, so no pairing applies and a single frame for the right
    // side goes out.
    page->rightList()->setCurrentIndex(0);
    EXPECT_EQ(valuesOf(framesUpToSentinel(from)), (std::vector<std::vector<double>>{{16, 3, 1, 1, 6}}));
}

} // namespace
