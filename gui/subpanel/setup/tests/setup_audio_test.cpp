// The audio section of the setup menu over the real audio setup controller, with the back-end's audio
// setup service (16) played by the Python frame peer (decoding with msgpack): what the pages send,
// what they log, and that loading the controller's copy sends and logs nothing.
#include "AudioTestSupport.h"

#include <subpanelsetup/AudioSetupViews.h>

#include <subpanelaudio/SubUIAudioMixerController.h>
#include <subpanelaudio/SubUIAudioSetupController.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXSlider.h>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using audiotest::Frame;
using audiotest::kSetup;

class AudioSetupPages : public audiotest::AudioTest {
protected:
    void SetUp() override {
        startBackEnd(6);
        mSetup = new SubUIAudioSetupController();
        mSetup->setSubPanelFactory(mFactory);
        ASSERT_EQ(mPeer->wait(kSetup, 19, 1).size(), 1u);
        ASSERT_TRUE(settle([&] { return mSetup->clientId() == 6; }));
        mMixer = new SubUIAudioMixerController();
        mMixer->setSubPanelFactory(mFactory);
        mPeer->wait(audiotest::kMixer, 13, 1);
        mSentinel = [this] { mMixer->dealMonitorFaderLevel(77.0f); };
        mFont.setPixelSize(24);
        mFrame = std::make_unique<AudioSetupMain>(&mFont, nullptr);
        mFrame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mFrame.get()));
        newOperations();
    }
    void TearDown() override {
        mFrame.reset();
        delete mMixer;
        delete mSetup;
        AudioTest::TearDown();
    }
    // A stored copy with values out of range among them, as a project may carry.
    void storeCopy() {
        mSetup->setPGMOutDelay(31.0f);
        mSetup->setMIXOutDelay(10.0f);
        mSetup->setOSCLevel(40.0f);
        mSetup->setOSCFreq(static_cast<LAAudioDefine::_emFREQ_TYPE>(7));
        mSetup->setIsPGMOut(true);
        mSetup->setIsMIXOut(false);
        mSetup->setMicOrLineLevel(0, static_cast<LAAudioDefine::_emMICORLINE_LEVEL>(2));
        mSetup->setMicOrLineLevel(1, static_cast<LAAudioDefine::_emMICORLINE_LEVEL>(0));
    }
    void releaseTab(int tab, bool outside = false) { touch(mFrame->tab(tab), outside); }
    void touchInput(int input, bool outside = false) {
        AudioSetupMicLineMain* page = mFrame->micLinePage();
        touch(page->inputButton(input), outside);
    }
    static void touch(VidodEventButton* button, bool outside) {
        emit static_cast<QPushButton*>(button)->pressed();
        emit button->signalReleased(outside);
    }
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
    SubUIAudioSetupController* mSetup = nullptr;
    SubUIAudioMixerController* mMixer = nullptr;
    std::unique_ptr<AudioSetupMain> mFrame;
};

TEST(AudioSetupTexts, DelayAndOscillatorLevelTexts) {
    const std::pair<int, const char*> delays[] = {{0, "0"},     {1, "0.25"},  {2, "0.50"}, {4, "1"},
                                                  {10, "2.50"}, {27, "6.75"}, {28, "7"},   {30, "7.50"}};
    for (const auto& [p, text] : delays)
        EXPECT_EQ(audioDelayText(p), QString::fromLatin1(text)) << p;
    const std::pair<int, const char*> levels[] = {{0, "-∞"},   {1, "-76"},  {9, "-44"},  {10, "-40"},
                                                  {11, "-38"}, {20, "-20"}, {23, "-14"}, {30, "0"}};
    for (const auto& [p, text] : levels)
        EXPECT_EQ(audioOscLevelText(p), QString::fromUtf8(text)) << p;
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
// no operation record, and values out of range show the fallbacks without being written back.
TEST_F(AudioSetupPages, HandOverAndTabsSendAndLogNothing) {
    storeCopy();
    const size_t from = mark();
    for (int round = 0; round < 2; ++round) {
        mFrame->setAudioSetupController(mSetup);
        for (int tab : {3, 2, 1, 0, 1})
            releaseTab(tab);
    }
    EXPECT_TRUE(framesUpToSentinel(from).empty());
    EXPECT_EQ(newOperations(), QStringList());
    EXPECT_EQ(mSetup->getPGMOutDelay(), 31.0f) << "the stored value is not replaced behind the operator";

    AudioSetupOutputMain* out = mFrame->outputPage();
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
    emit out->pgmSlider()->signalMousePressed();
    out->pgmSlider()->setValue(9);
    out->pgmSlider()->setValue(10);
    emit out->pgmSlider()->signalMouseRelease();
    out->mixSlider()->setValue(30);
    EXPECT_EQ(valuesOf(framesUpToSentinel(from)),
              (std::vector<std::vector<double>>{{16, 10, 9, 6}, {16, 10, 10, 6}, {16, 11, 30, 6}}));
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
    touchInput(4);
    EXPECT_EQ(valuesOf(framesUpToSentinel(from)), (std::vector<std::vector<double>>{{16, 8, 4, 3, 6}}));
    EXPECT_EQ(newOperations(), (QStringList{QStringLiteral("Audio Setup|Change MIC/LINE Level -10dB"),
                                            QStringLiteral("Audio Setup|Select MIC/LINE5")}));
    EXPECT_FALSE(page->levelBox()->isEnabled());
    EXPECT_EQ(page->levelBox()->currentText(), QStringLiteral("-10dB"));

    from = mark();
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
    mSetup->setOSCLevel(20.0f);
    mFrame->setAudioSetupController(mSetup);
    releaseTab(AudioSetupMain::OSCTab);
    AudioSetupOSCMain* osc = mFrame->oscPage();
    size_t from = mark();
    emit osc->levelSlider()->signalMousePressed();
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
    osc->pgmBox()->setChecked(!osc->pgmBox()->isChecked());
    osc->mixBox()->setChecked(true);
    EXPECT_EQ(valuesOf(framesUpToSentinel(from)),
              (std::vector<std::vector<double>>{{16, 14, 2, 6}, {16, 16, 1, 6}, {16, 17, 1, 6}}));
    EXPECT_EQ(newOperations(), (QStringList{QStringLiteral("Audio Setup|Change OSC Freq 1kHz"),
                                            QStringLiteral("Audio Setup|Tap OSC OUT PGM Checkbox"),
                                            QStringLiteral("Audio Setup|Tap OSC OUT MIX Checkbox")}));
}

} // namespace
