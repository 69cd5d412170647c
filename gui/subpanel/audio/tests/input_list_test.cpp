// The input tab's embedded-audio page with its controller at the back-end's identity played by the
// Python peer, wired to the mixer tab as the sub panel's window wires them.
#include <subpaneltest/AudioTestSupport.h>

#include <subpanelaudio/AudioInputListMain.h>
#include <subpanelaudio/AudioMixerMain.h>
#include <subpanelaudio/SubUIAudioInputListController.h>
#include <subpanelaudio/SubUIAudioMixerController.h>

#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXSlider.h>

#include <xvfb/QtEnvironment.h>

#include <QLabel>
#include <QTest>

using namespace audiotest;

namespace {

// The name is cut to six characters first and doubled afterwards, because Qt takes a single
// ampersand in a button text as a shortcut mark. A&B&C&D becomes A&B&C& and then A&&B&&C&&.
// Doubling first could let the cut split a pair. The shown text may therefore be up to twelve
// characters long.
TEST(InputListPage, SpecialSymbolsAreDoubledAfterTheCut) {
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {{"A&B&C&D", "A&&B&&C&&"}, {"", ""}, {"Camera", "Camera"}, {"&&&&&&&&", "&&&&&&&&&&&&"}};
    for (const auto& c : cases)
        EXPECT_EQ(doWithSpecialSymbols(QString::fromUtf8(c.name).left(6)), QString::fromUtf8(c.shown))
            << c.name;
}

class InputListPageTest : public AudioTest {
protected:
    // Both controllers must have client id 4 before the widgets are built. The controllers are
    // joined first, because the tab and the page ask them for levels and states as soon as they
    // are loaded.
    void SetUp() override {
        startBackEnd(4);
        mInputs = new SubUIAudioInputListController();
        mInputs->setSubPanelFactory(mFactory);
        ASSERT_TRUE(settle([&] { return mInputs->clientId() == 4; }));
        mMixer = new SubUIAudioMixerController();
        mMixer->setSubPanelFactory(mFactory);
        ASSERT_TRUE(settle([&] { return mMixer->clientId() == 4; }));
        mPeer->wait(kMixer, 13, 1);
        mSentinel = [this](float level) { mMixer->dealMonitorFaderLevel(level); };
        // These four connections let the mixer ask the input list for a port's state or level. All
        // objects live in this thread, so Qt calls the slots directly and the answer is there when
        // the mixer's getter returns.
        QObject::connect(mMixer, &ISubUIAudioMixerController::signalGetEmbeddedAudioStatus, mInputs,
                         &ISubUIAudioInputListController::slotGetEmbeddedAudioStatus);
        QObject::connect(mInputs, &ISubUIAudioInputListController::signalSetEmbeddedAudioStatus, mMixer,
                         &ISubUIAudioMixerController::slotSetEmbeddedAudioStatus);
        QObject::connect(mMixer, &ISubUIAudioMixerController::signalGetEmbeddedAudioLevel, mInputs,
                         &ISubUIAudioInputListController::slotGetEmbeddedAudioLevel);
        QObject::connect(mInputs, &ISubUIAudioInputListController::signalSetEmbeddedAudioLevel, mMixer,
                         &ISubUIAudioMixerController::slotSetEmbeddedAudioLevel);
        mTab = new AudioMixerMain(&mFont, nullptr);
        mTab->loadAudioMixerController(mMixer);
        mPage = new AudioInputListMain(&mFont, nullptr);
        mPage->setAudioInputController(mInputs);
        // The window's wiring between the page and the mixer tab.
        QObject::connect(mPage, &AudioInputListMain::signalEmbeddedStatus, mTab,
                         &AudioMixerMain::slotChangeFader5Status);
        QObject::connect(mPage, &AudioInputListMain::signalGetCurrentFader5Value, mTab,
                         &AudioMixerMain::slotGetCurrentFader5Value);
        QObject::connect(mTab, &AudioMixerMain::signalSetCurrentFader5Value, mPage,
                         &AudioInputListMain::slotSetInputFader5Value);
        QObject::connect(mTab, &AudioMixerMain::signalPGMEmbeddedAudioStatus, mPage,
                         &AudioInputListMain::slotPGMEmbeddedAudioStatus);
        QObject::connect(mTab, &AudioMixerMain::signalInputListSliderValue, mPage,
                         &AudioInputListMain::slotInputListSliderValue);
        // The main controller's slotSetFader5ValueByInput.
        QObject::connect(mPage, &AudioInputListMain::signalInputSliderValueToMixerController,
                         [this](int32_t port, int32_t value) {
                             // Keeps what the mixer answered for each value the page passed on, so
                             // a test can see a refusal as well as a stored level.
                             mStored.push_back(mMixer->setCustomFader5LevelOfInputId(port, float(value)));
                         });
        mPage->show();
        newOperations();
    }
    void TearDown() override {
        // The widgets go first, since they were handed the controllers deleted after them.
        delete mPage;
        delete mTab;
        delete mMixer;
        delete mInputs;
        AudioTest::TearDown();
    }
    // The programme input is set before the chosen one, so the page can already tell whether the
    // two are the same when the choice arrives.
    void choose(int embedded, int pgm) {
        mInputs->setEmbeddedPGMInputId(pgm);
        mInputs->setEmbeddedInputId(embedded);
    }
    // The traffic also holds other frames, such as mixer ones. Only the input list's method 3 is a
    // fader level, and its first value is the level.
    std::vector<double> faderLevelsSent(size_t from) {
        std::vector<double> out;
        for (const Frame& f : framesUpToSentinel(from))
            if (f.object == kInputList && f.method == 3)
                out.push_back(numbers(f).at(0));
        return out;
    }

    QFont mFont;
    SubUIAudioInputListController* mInputs = nullptr;
    SubUIAudioMixerController* mMixer = nullptr;
    AudioMixerMain* mTab = nullptr;
    AudioInputListMain* mPage = nullptr;
    std::vector<bool> mStored;
};

// Before an input is chosen the page passes port -1: the mixer refuses it instead of writing past its
// six entries.
TEST_F(InputListPageTest, PortMinusOneIsRefusedByTheMixer) {
    mPage->fader()->setValue(100);
    ASSERT_FALSE(mStored.empty());
    EXPECT_FALSE(mStored.back());
    // Once port 2 is chosen, the same gesture is accepted and the level lands in that port's
    // entry.
    choose(2, 0);
    mPage->fader()->setValue(120);
    EXPECT_TRUE(mStored.back());
    EXPECT_EQ(mMixer->getCustomFader5LevelOfInputId(2), 120.0f);
}

TEST_F(InputListPageTest, FaderSnapsAndSendsTheSnappedLevel) {
    choose(2, 0);
    // Positions close to a mark jump to it: 193 goes to 194 and 3 goes to 0, while 4 and 197 stay.
    // A jump sends two frames, both with the final level, so the raw 193 or 3 never reaches the
    // back-end. A move that does not jump sends one.
    const struct {
        int moved;
        int shown;
        std::vector<double> sent;
    } cases[] = {{193, 194, {194, 194}}, {3, 0, {0, 0}}, {4, 4, {4}}, {197, 197, {197}}};
    for (const auto& c : cases) {
        // Starting from 100 makes each case a real change, as setValue does nothing when the value
        // is already there. The mark follows, so this move is not counted.
        mPage->fader()->setValue(100);
        const size_t from = mark();
        mPage->fader()->setValue(c.moved);
        EXPECT_EQ(mPage->fader()->value(), c.shown) << c.moved;
        EXPECT_EQ(faderLevelsSent(from), c.sent) << c.moved;
    }
    auto f = mPeer->wait(kInputList, 3, 1);
    // The last level frame carries level 197, port 2 and client id 4.
    EXPECT_EQ(numbers(f.back()), (std::vector<double>{197, 2, 4}));
}

TEST_F(InputListPageTest, OffDisablesTheFaderAndOnEnablesItOffProgrammeOnly) {
    choose(2, 0);
    // Stored before the switch, so that turning the input on has a level to load into the fader.
    mInputs->setEmbeddedAudioSliderLevel(2, 150.0f);
    const size_t from = mark();
    // Row 0 is on and row 1 is off.
    mPage->list()->setCurrentIndex(0);
    EXPECT_TRUE(mPage->fader()->isEnabled());
    EXPECT_EQ(mPage->fader()->value(), 150);
    mPage->list()->setCurrentIndex(1);
    EXPECT_FALSE(mPage->fader()->isEnabled());
    auto sent = framesUpToSentinel(from);
    ASSERT_GE(sent.size(), 2u);
    // The status frame comes first: on as 1, client id 4, port 2.
    EXPECT_EQ(numbers(sent[0]), (std::vector<double>{1, 4, 2}));
    EXPECT_EQ(newOperations(), (QStringList{QStringLiteral("Input Tab|Change Embedded Audio Mode to ON"),
                                            QStringLiteral("Input Tab|Change Embedded Audio Mode to Off ")}));
    // Here the chosen input is also the programme input, so switching it on must leave the fader
    // disabled.
    choose(0, 0);
    mPage->list()->setCurrentIndex(0);
    EXPECT_FALSE(mPage->fader()->isEnabled()) << "the programme input's level is fader 5's";
}

TEST_F(InputListPageTest, ProgrammeInputTakesItsLevelFromFaderFive) {
    // The mixer, the page and the item below must all name input 1. Fader 5 then starts from the
    // level of 90 stored for it, and the page follows fader 5.
    mMixer->setMixerInputId(1);
    choose(1, 1);
    mInputs->setEmbeddedAudioSliderLevel(1, 90.0f);
    mTab->slotSetTransType(1);
    SceneCommonDefine::tagInputItem item;
    item.iInputID = 1;
    item.iEmbeddedAudio = 3;
    item.wstrName = L"Camera 2";
    mTab->slotUpdateFader5ByEmbeddedType(&item);
    // Stops the test if fader 5 did not load 90, since the move to 130 would then prove little.
    ASSERT_EQ(mTab->channelFader(4)->value(), 90);
    mTab->channelFader(4)->setValue(130); // the operator moves fader 5
    EXPECT_EQ(mPage->fader()->value(), 130);
    // Switching on must keep the 130 taken from fader 5 and not bring back the stored 90.
    mPage->list()->setCurrentIndex(0);
    EXPECT_EQ(mPage->fader()->value(), 130);
    EXPECT_FALSE(mPage->fader()->isEnabled());
}

// The balloon depends on the length of the full name. A&B&C&D has seven characters, one over the
// limit, so it shows while the button is held and is gone on release. Cam1 fits and brings up
// none.
TEST_F(InputListPageTest, NamesAreCutToSixAndTheBalloonShowsLongOnes) {
    choose(2, 0);
    mInputs->setEmbeddedInputName(L"A&B&C&D");
    EXPECT_EQ(mPage->nameButton()->text(), QStringLiteral("A&&B&&C&&"));
    QTest::mousePress(mPage->nameButton(), Qt::LeftButton);
    EXPECT_NE(mPage->balloon(), nullptr);
    QTest::mouseRelease(mPage->nameButton(), Qt::LeftButton);
    EXPECT_EQ(mPage->balloon(), nullptr);
    mInputs->setEmbeddedInputName(L"Cam1");
    QTest::mousePress(mPage->nameButton(), Qt::LeftButton);
    EXPECT_EQ(mPage->balloon(), nullptr);
    QTest::mouseRelease(mPage->nameButton(), Qt::LeftButton);
    std::vector<std::wstring> names;
    QObject::connect(mPage, &AudioInputListMain::signalSetAudioMixerFader5Name,
                     [&](std::wstring n) { names.push_back(n); });
    // Input 4 is neither the chosen input, 2, nor the programme input, 0, so its name changes
    // nothing.
    mPage->slotUpdateEmbeddedInputName(4, L"Other");
    EXPECT_EQ(mPage->nameButton()->text(), QStringLiteral("Cam1"));
    EXPECT_TRUE(names.empty());
    // A new name for the programme input is passed on for fader 5, while the page goes on showing
    // the chosen input.
    mPage->slotUpdateEmbeddedInputName(0, L"Programme");
    EXPECT_EQ(names, std::vector<std::wstring>{L"Programme"});
}

TEST_F(InputListPageTest, RefreshSendsNothingAndDirectModeNeverEnablesTheFader) {
    choose(2, 0);
    // Port 2 is on and not on programme, which would normally enable the fader. Direct mode is
    // thus the one reason it stays disabled.
    mInputs->setEmbeddedAudioStatus(2, true);
    mInputs->setEmbeddedAudioSliderLevel(2, 60.0f);
    mInputs->setDirectModeStatus(true);
    const size_t from = mark();
    mPage->slotInitializeEmbeddedData();
    EXPECT_FALSE(mPage->fader()->isEnabled());
    // Only input list frames are ruled out; the refresh may load the fader, but that must not be
    // sent as if the operator had moved it.
    for (const Frame& f : framesUpToSentinel(from))
        EXPECT_NE(f.object, kInputList) << "refresh sent " << f.method;
}
} // namespace
