// The setup, mixer and input list controllers against the back-end's identity played by the Python
// peer: what each operation sends (decoded there with msgpack), what it caches, what it refuses.
#include <subpaneltest/AudioTestSupport.h>

#include <subpanelaudio/AudioMixerMain.h>
#include <subpanelaudio/FaderScale.h>
#include <subpanelaudio/SubAudioMixControllerCallBack.h>
#include <subpanelaudio/SubUIAudioInputListController.h>
#include <subpanelaudio/SubUIAudioMixerController.h>
#include <subpanelaudio/SubUIAudioSetupController.h>
#include <subpanelshell/SubPanelFactory.h>

#include <subpanelsoftkeyboard/SoftKeyBoardWindow.h>

#include <vxtoolkit/VXSlider.h>

#include <xvfb/QtEnvironment.h>

#include <cstring>

using namespace audiotest;

namespace {

// Tests call start themselves instead of relying on SetUp, because the client id differs between
// them and one test needs the back-end to give none.
class MixerAtPeer : public AudioTest {
protected:
    void start(int clientId) {
        startBackEnd(clientId);
        mMixer = new SubUIAudioMixerController();
        mMixer->setSubPanelFactory(mFactory);
        // The registration (12) reaches the peer; with a client id the notify registration (13) follows.
        mPeer->wait(kMixer, 12, 1);
        // With -1 there is no notify registration, so waiting for frame 13 would wait for
        // something that is not sent.
        if (clientId != -1) {
            // The id arrives from the peer some time after registration. A frame sent before that
            // would carry -1 in place of the id.
            ASSERT_TRUE(settle([&] { return mMixer->clientId() == clientId; }));
            mPeer->wait(kMixer, 13, 1);
        }
        // framesUpToSentinel needs a frame it can recognise as the end of a test's traffic; a
        // monitor level sent through this mixer provides it.
        mSentinel = [this](float level) { mMixer->dealMonitorFaderLevel(level); };
    }
    void TearDown() override {
        // A test may already have deleted the mixer and set the pointer to null, in which case
        // this delete does nothing.
        delete mMixer;
        AudioTest::TearDown();
    }
    SubUIAudioMixerController* mMixer = nullptr;
};

// A fader moved before the id is known is neither held back nor lost. It goes out as channel 2,
// level 120 and id -1, and the level is cached as usual.
TEST_F(MixerAtPeer, FaderBeforeTheClientIdGoesOutWithMinusOne) {
    start(-1);
    QFont font;
    AudioMixerMain tab(&font, nullptr);
    tab.loadAudioMixerController(mMixer);
    tab.channelFader(2)->setValue(120);
    auto f = mPeer->wait(kMixer, 1, 1);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(numbers(f[0]), (std::vector<double>{2, 120.0, -1}));
    EXPECT_EQ(mMixer->getCustomFaderLevel(2), 120.0f);
}

TEST_F(MixerAtPeer, RegistersNotifyWithTheClientIdAndUnregistersBoth) {
    start(5);
    auto reg = mPeer->wait(kMixer, 13, 1);
    ASSERT_EQ(reg.size(), 1u);
    // The client id is the third value of the notify registration, hence index 2.
    EXPECT_EQ(numbers(reg[0]).at(2), 5.0);
    // Destruction is what sends the two unregister frames, 10 and 11, each holding just the client
    // id. It happens here so that the peer can still be asked for them, and the pointer is cleared
    // so that TearDown does not delete the object twice.
    delete mMixer;
    mMixer = nullptr;
    EXPECT_EQ(numbers(mPeer->wait(kMixer, 10, 1).at(0)), (std::vector<double>{5}));
    EXPECT_EQ(numbers(mPeer->wait(kMixer, 11, 1).at(0)), (std::vector<double>{5}));
}

// Channel five has index 4. While translating, its changes still return true and reach the cache,
// but no frame leaves. Index 3 is the control case: its frame is the single one expected, which
// shows that the mode holds back one channel and not the whole mixer.
TEST_F(MixerAtPeer, TranslatingKeepsChannelFiveLocal) {
    start(5);
    const size_t from = mark();
    mMixer->setIsTranslating(true);
    EXPECT_TRUE(mMixer->dealChannelOnOff(4, false));
    EXPECT_TRUE(mMixer->dealChannelFaderLevel(-1, 4, 80.0f));
    EXPECT_TRUE(mMixer->dealChannelOnOff(3, false));
    mMixer->setIsTranslating(false);
    auto sent = framesUpToSentinel(from);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, 5);
    // Channel 3, off as 0, then client id 5.
    EXPECT_EQ(numbers(sent[0]), (std::vector<double>{3, 0, 5}));
    EXPECT_FALSE(mMixer->getCustomFaderStatus(4));
    EXPECT_EQ(mMixer->getCustomFaderLevel(4), 80.0f);
}

// The record starts with the client id, unlike the other mixer records, and then gives the state
// of channels 0 to 3. Channel 2 on gives 0, 0, 1, 0. Channel 0 on then gives 1, 0, 1, 0, so the
// earlier channel stays on and is sent again.
TEST_F(MixerAtPeer, PflSendsAllFourStatesAfterEachChange) {
    start(5);
    mMixer->dealPFLChannel(2, true);
    mMixer->dealPFLChannel(0, true);
    auto f = mPeer->wait(kMixer, 6, 2);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(numbers(f[0]), (std::vector<double>{5, 0, 0, 1, 0}));
    EXPECT_EQ(numbers(f[1]), (std::vector<double>{5, 1, 0, 1, 0}));
}

TEST_F(MixerAtPeer, EachOperationSendsItsMethodAndRecord) {
    start(5);
    // One row per operation: the call, the method number the peer must see, and the record as
    // numbers. The client id 5 closes each record. In the fader row the first argument, 3, does
    // not appear in the frame; only channel 1 and level 150 do.
    struct Case {
        const char* name;
        std::function<bool()> call;
        long long method;
        std::vector<double> values;
    };
    const std::vector<Case> cases = {
        {"fader", [&] { return mMixer->dealChannelFaderLevel(3, 1, 150.0f); }, 1, {1, 150.0, 5}},
        {"mix", [&] { return mMixer->dealMIXOutFaderLevel(193.0f); }, 2, {193.0, 5}},
        {"pgm", [&] { return mMixer->dealPGMOutFaderLevel(10.0f); }, 3, {10.0, 5}},
        {"monitor", [&] { return mMixer->dealMonitorFaderLevel(200.0f); }, 4, {200.0, 5}},
        {"on", [&] { return mMixer->dealChannelOnOff(5, true); }, 5, {5, 1, 5}},
        {"source", [&] { return mMixer->dealMonitorName(LAAudioDefine::MONITOR_MIX); }, 7, {1, 5}},
    };
    for (const Case& c : cases) {
        // The mark limits the wait to frames sent from here on, so an earlier frame with the same
        // method number cannot satisfy it.
        const size_t from = mark();
        EXPECT_TRUE(c.call()) << c.name;
        auto f = mPeer->wait(kMixer, c.method, 1, from);
        ASSERT_EQ(f.size(), 1u) << c.name;
        EXPECT_EQ(numbers(f[0]), c.values) << c.name;
    }
    // A successful call also updates the cache, so the getters give the new values without any
    // answer from the peer.
    EXPECT_EQ(mMixer->getMIXFaderLevel(), 193.0f);
    EXPECT_EQ(mMixer->getMonitorType(), LAAudioDefine::MONITOR_MIX);
    EXPECT_TRUE(mMixer->getCustomFaderStatus(5));
}

// Channels outside 0-5 are refused, not sent (the back-end would act on a channel that does not exist).
TEST_F(MixerAtPeer, ChannelsOutsideTheSixAreRefused) {
    start(5);
    const size_t from = mark();
    // 6 is the first index past the end and -1 the usual value for no selection, so both edges of
    // the range are covered.
    for (int ch : {6, -1}) {
        EXPECT_FALSE(mMixer->dealChannelFaderLevel(0, ch, 10.0f)) << ch;
        EXPECT_FALSE(mMixer->dealChannelOnOff(ch, true)) << ch;
        EXPECT_FALSE(mMixer->dealPFLChannel(ch, true)) << ch;
        EXPECT_FALSE(mMixer->setCustomFader5LevelOfInputId(ch, 50.0f)) << ch;
        // The getters check the range as well and answer 0 for a channel that does not exist,
        // instead of reading beyond the six entries.
        EXPECT_EQ(mMixer->getCustomFaderLevel(ch), 0.0f);
        EXPECT_EQ(mMixer->getCustomFader5LevelOfInputId(ch), 0.0f);
    }
    // One check after the loop covers the refused calls for both channels, as the mark was taken
    // before it.
    EXPECT_TRUE(framesUpToSentinel(from).empty());
}

TEST_F(MixerAtPeer, MeterNoticesAreDroppedWhileTheKeyboardShows) {
    start(5);
    mPeer->wait(kMixer, 13, 1);
    SoftKeyBoardWindow keyboard;
    mMixer->setSoftKeyBoardWindowHandle(&keyboard);
    // Over the wire while the keyboard is hidden: stored.
    mPeer->command("meter 9 8 12 11");
    // The notice crosses the wire, so the test has to wait for it. The command gives left level,
    // right level, left peak and right peak, in that order.
    ASSERT_TRUE(settle([&] { return mMixer->getMonitorNumberL() == 9; }));
    EXPECT_EQ(mMixer->getMonitorNumberR(), 8);
    EXPECT_EQ(mMixer->getMonitorPeakL(), 12);
    EXPECT_EQ(mMixer->getMonitorPeakR(), 11);
    // Visibility decides, not the handle: the same keyboard object was already set while the first
    // notice was stored.
    keyboard.show();
    LAAudioDefine::_tagPGMLightValue v;
    v.monitorNumberL = 3;
    v.monitorNumberR = 3;
    // The notice is passed straight to the controller this time. Its levels of 3 differ from the
    // stored 9 and 8, so an accepted notice would show.
    mMixer->AudioIsUpdate(v);
    EXPECT_EQ(mMixer->getMonitorNumberL(), 9);
    EXPECT_EQ(mMixer->getMonitorNumberR(), 8);
}

// The stand-alone callback object registered with the mixer service keeps the id the service hands it.
TEST_F(AudioTest, StandAloneMixerCallBackKeepsTheClientIdTheServiceGives) {
    startBackEnd(9);
    SubAudioMixControllerCallBack callBack;
    // -1 means that no id has been received yet.
    EXPECT_EQ(callBack.getAudioAccessClientID(), -1);
    // The proxy is declared after the callback object and is therefore destroyed first, so the
    // callback outlives the proxy it was registered through.
    std::unique_ptr<IAudioMixerController> proxy(mFactory->createStub<IAudioMixerController>(13));
    ASSERT_TRUE(proxy);
    proxy->registerCallBack(&callBack);
    mPeer->wait(kMixer, 12, 1);
    EXPECT_TRUE(settle([&] { return callBack.getAudioAccessClientID() == 9; }));
}

// With no factory set, there is nothing to send through. The operations return false and leave the
// cache alone, so the level stays 0 and the monitor stays on its default, PGM. A caller can rely
// on false meaning that nothing changed.
TEST(MixerController, WithoutAProxyNothingIsCached) {
    SubUIAudioMixerController mixer;
    EXPECT_FALSE(mixer.dealChannelFaderLevel(0, 1, 20.0f));
    EXPECT_FALSE(mixer.dealMonitorName(LAAudioDefine::MONITOR_MIX));
    EXPECT_EQ(mixer.getCustomFaderLevel(1), 0.0f);
    EXPECT_EQ(mixer.getMonitorType(), LAAudioDefine::MONITOR_PGM);
}

TEST(MixerController, MixerDataReplacesTheCache) {
    SubUIAudioMixerController mixer;
    LAAudioDefine::_tagAudioMixerData d;
    // Fader 5 is the last of the six, so this also covers the end of the array.
    d.faders[5] = {true, 17.0f};
    d.PGMFaderLevel = 1.0f;
    d.MIXFaderLevel = 2.0f;
    d.monitorLevel = 3.0f;
    d.monitorType = 2;
    d.monitorNumberL = 4;
    d.monitorNumberR = 5;
    d.monitorPeakL = 6;
    d.monitorPeakR = 7;
    mixer.setMixerData(d);
    EXPECT_TRUE(mixer.getCustomFaderStatus(5));
    EXPECT_EQ(mixer.getCustomFaderLevel(5), 17.0f);
    EXPECT_EQ(mixer.getPGMFaderLevel(), 1.0f);
    EXPECT_EQ(mixer.getMIXFaderLevel(), 2.0f);
    EXPECT_EQ(mixer.getMonitorLevel(), 3.0f);
    // The record holds the monitor type as a plain number; 2 reads back as the PFL type.
    EXPECT_EQ(mixer.getMonitorType(), LAAudioDefine::MONITOR_PFL);
    // The sums check two fields at once: 4 + 5 = 9 here and 6 + 7 = 13 for the peaks.
    EXPECT_EQ(mixer.getMonitorNumberL() + mixer.getMonitorNumberR(), 9);
    EXPECT_EQ(mixer.getMonitorPeakL() + mixer.getMonitorPeakR(), 13);
}

// ---- setup controller ------------------------------------------------------------------------

class SetupAtPeer : public AudioTest {
protected:
    // The setup controller must have registered and received id 6 before a test sends anything, as
    // its records end with that id. The mixer is added to send the sentinel frame.
    void SetUp() override {
        startBackEnd(6);
        mSetup = new SubUIAudioSetupController();
        mSetup->setSubPanelFactory(mFactory);
        auto reg = mPeer->wait(kSetup, 19, 1);
        ASSERT_EQ(reg.size(), 1u);
        ASSERT_TRUE(settle([&] { return mSetup->clientId() == 6; }));
        mMixer = new SubUIAudioMixerController();
        mMixer->setSubPanelFactory(mFactory);
        mPeer->wait(kMixer, 13, 1);
        mSentinel = [this](float level) { mMixer->dealMonitorFaderLevel(level); };
    }
    void TearDown() override {
        delete mMixer;
        delete mSetup;
        AudioTest::TearDown();
    }
    SubUIAudioSetupController* mSetup = nullptr;
    SubUIAudioMixerController* mMixer = nullptr;
};

// A list row becomes a type by adding one: row 0 gives 1 and row 11 gives 12. Type 0 means
// unassigned, and both the row after the last type, 12, and an empty selection, -1, lead to it.
// The cache keeps the type and not the row.
TEST_F(SetupAtPeer, InputListIndexBecomesItsTypeOrUnassigned) {
    const struct {
        int index;
        int type;
    } cases[] = {{11, 12}, {12, 0}, {-1, 0}, {0, 1}};
    for (const auto& c : cases) {
        const size_t from = mark();
        EXPECT_TRUE(mSetup->dealChannelLeftInput(0, c.index));
        auto f = mPeer->wait(kSetup, 2, 1, from);
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(numbers(f[0]), (std::vector<double>{0, double(c.type), 6})) << c.index;
        EXPECT_EQ(mSetup->getTypeInputL(0), c.type) << c.index;
    }
    const size_t from = mark();
    // The right input follows the same rule under its own method number: row 4 on fader 3 is sent
    // as type 5.
    EXPECT_TRUE(mSetup->dealChannelRightInput(3, 4));
    EXPECT_EQ(numbers(mPeer->wait(kSetup, 3, 1, from).at(0)), (std::vector<double>{3, 5, 6}));
}

// Operations on a fader send its index, the value and the client id; operations on an output or
// the oscillator have no index and send just the value and the id. Flags travel as 1. Each row
// uses a method number of its own, so a call wired to the wrong method fails here.
TEST_F(SetupAtPeer, EveryDealOperationSendsItsMethod) {
    struct Case {
        const char* name;
        std::function<bool()> call;
        long long method;
        std::vector<double> values;
    };
    const std::vector<Case> cases = {
        {"delay", [&] { return mSetup->dealChannelInputDelay(1, 2.5f); }, 4, {1, 2.5, 6}},
        {"pgm", [&] { return mSetup->dealChannelPGMOut(2, true); }, 5, {2, 1, 6}},
        {"mix", [&] { return mSetup->dealChannelMIXOut(3, true); }, 6, {3, 1, 6}},
        {"micline", [&] { return mSetup->dealMicOrLineLevel(4, 2); }, 8, {4, 2, 6}},
        {"pgmdelay", [&] { return mSetup->dealOutputPGMDelay(1.5f); }, 10, {1.5, 6}},
        {"mixdelay", [&] { return mSetup->dealOutputMIXDelay(3.0f); }, 11, {3.0, 6}},
        {"usepgm", [&] { return mSetup->dealOutputIsPGMOut(5, true); }, 12, {5, 1, 6}},
        {"usemix", [&] { return mSetup->dealOutputIsMIXOut(0, true); }, 13, {0, 1, 6}},
        {"freq", [&] { return mSetup->dealOSCFreq(2); }, 14, {2, 6}},
        {"osclevel", [&] { return mSetup->dealOSCOutLevel(-12.0f); }, 15, {-12.0, 6}},
        {"oscpgm", [&] { return mSetup->dealOSCOutPGM(true); }, 16, {1, 6}},
        {"oscmix", [&] { return mSetup->dealOSCOutMIX(true); }, 17, {1, 6}},
    };
    for (const Case& c : cases) {
        const size_t from = mark();
        EXPECT_TRUE(c.call()) << c.name;
        auto f = mPeer->wait(kSetup, c.method, 1, from);
        ASSERT_EQ(f.size(), 1u) << c.name;
        EXPECT_EQ(numbers(f[0]), c.values) << c.name;
    }
    // The sends above must also have filled the cache, each under the fader it was called with:
    // delay on 1, PGM on 2, MIX on 3 and so on.
    EXPECT_EQ(mSetup->getInputDelay(1), 2.5f);
    EXPECT_TRUE(mSetup->getInputIsPGMOut(2) && mSetup->getInputIsMIXOut(3) && mSetup->getOutputIsPGMOut(5));
    EXPECT_TRUE(mSetup->getOutputIsMIXOut(0) && mSetup->getIsPGMOut() && mSetup->getIsMIXOut());
    EXPECT_EQ(mSetup->getMicOrLineLevel(4), 2);
    EXPECT_EQ(mSetup->getOSCFreq(), 2);
    EXPECT_EQ(mSetup->getOSCLevel(), -12.0f);
    EXPECT_EQ(mSetup->getPGMOutDelay(), 1.5f);
    EXPECT_EQ(mSetup->getMIXOutDelay(), 3.0f);
}

TEST_F(SetupAtPeer, NameGoesOutAsWideTextAndIsCached) {
    const size_t from = mark();
    EXPECT_TRUE(mSetup->dealChannelName(2, QStringLiteral("Vocal")));
    auto f = mPeer->wait(kSetup, 1, 1, from);
    ASSERT_EQ(f.size(), 1u);
    // The record is fader, name and client id. The middle value is text, so the two numbers are
    // checked one at a time instead of through the numeric list used elsewhere.
    ASSERT_EQ(f[0].values.size(), 3);
    EXPECT_EQ(f[0].values[0].toInt(), 2);
    EXPECT_EQ(f[0].values[2].toInt(), 6);
    EXPECT_EQ(mSetup->getInputChannelAssignFaderName(2), L"Vocal");
    // The setup controller of this fixture is made with new and is not the shared instance the
    // mixer looks names up in, so the mixer finds none.
    EXPECT_EQ(mMixer->getChannelName(2), QString()) << "the mixer asks the process's instance, not this one";
}

// Faders outside 0-5 are refused instead of sent, and a name too long for one frame is neither sent
// nor cached nor reported as sent.
TEST_F(SetupAtPeer, OutOfRangeFadersAndOverlongNamesAreRefused) {
    const size_t from = mark();
    for (int fader : {6, -1}) {
        EXPECT_FALSE(mSetup->dealChannelName(fader, QStringLiteral("X"))) << fader;
        EXPECT_FALSE(mSetup->dealChannelLeftInput(fader, 1)) << fader;
        EXPECT_FALSE(mSetup->dealChannelInputDelay(fader, 1.0f)) << fader;
        EXPECT_FALSE(mSetup->dealMicOrLineLevel(fader, 1)) << fader;
        EXPECT_FALSE(mSetup->dealOutputIsMIXOut(fader, true)) << fader;
        // Reading the name of a fader that does not exist gives an empty string.
        EXPECT_EQ(mSetup->getInputChannelAssignFaderName(fader), L"");
    }
    // Fader 1 is valid, so the length of 25000 characters is the only reason for the refusal. The
    // name must stay out of the cache too, or the panel would show one that the back-end never
    // received.
    EXPECT_FALSE(mSetup->dealChannelName(1, QString(25000, QLatin1Char('n'))));
    EXPECT_TRUE(mSetup->getInputChannelAssignFaderName(1).empty());
    EXPECT_TRUE(framesUpToSentinel(from).empty());
}

TEST_F(SetupAtPeer, UnregistersWithItsClientIdOnDestruction) {
    delete mSetup;
    // Cleared because TearDown deletes the same pointer again.
    mSetup = nullptr;
    EXPECT_EQ(numbers(mPeer->wait(kSetup, 18, 1).at(0)), (std::vector<double>{6}));
}

TEST(SetupController, WithoutAFactoryNothingIsSentOrCached) {
    SubUIAudioSetupController setup;
    // Without a factory there is no connection, so the request fails and the flag keeps its
    // default of false.
    EXPECT_FALSE(setup.dealOSCOutPGM(true));
    EXPECT_FALSE(setup.getIsPGMOut());
    LAAudioDefine::_tagFaderOutOfAudioSetup outs;
    for (int i = 0; i < 6; ++i)
        outs.inputIsPGMOut[i] = outs.inputIsMIXOut[i] = outs.outputIsPGMOut[i] = outs.outputIsMIXOut[i] =
            true;
    outs.isPGMOut = outs.isMIXOut = true;
    outs.PGMOutDelay = 2.0f;
    outs.MIXOutDelay = 3.0f;
    // Data given by a setter goes straight into the cache. Unlike the deal operations, it needs no
    // connection.
    setup.setMIXorPGMData(outs);
    EXPECT_TRUE(setup.getIsPGMOut() && setup.getIsMIXOut());
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(setup.getInputIsPGMOut(i) && setup.getInputIsMIXOut(i) && setup.getOutputIsPGMOut(i) &&
                    setup.getOutputIsMIXOut(i));
    EXPECT_EQ(setup.getPGMOutDelay(), 2.0f);
    EXPECT_EQ(setup.getMIXOutDelay(), 3.0f);
    // The setters check the fader range themselves, on both sides of 0 to 5.
    EXPECT_FALSE(setup.setInputDelay(6, 1.0f));
    EXPECT_FALSE(setup.setInputDelay(-1, 1.0f));
}

// The first call creates the instance and the next returns the same pointer. After the release the
// test uses peekInstance, which reports null, because the getter hands out an instance and could
// not show that the old one is gone. The pointer a must not be used from then on.
TEST(SetupController, SingletonIsClearedOnRelease) {
    ISubUIAudioSetupController* a = ISubUIAudioSetupController::getISubUIAudioSetupControllerInstance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(ISubUIAudioSetupController::getISubUIAudioSetupControllerInstance(), a);
    ISubUIAudioSetupController::clearISubUIAudioSetupControllerInstance();
    EXPECT_EQ(ISubUIAudioSetupController::peekInstance(), nullptr);
}

// The mixer is given no setup controller: it reads names from the process-wide instance at the
// time of the call. A channel outside the six, such as 7, gives an empty name.
TEST(SetupController, MixerNamesItsChannelsAfterTheSetup) {
    auto* setup = ISubUIAudioSetupController::getISubUIAudioSetupControllerInstance();
    LAAudioDefine::_tagFaderNameOfAudioSetup names;
    names.faderName[1] = L"Guitar";
    setup->setFaderNameData(names);
    SubUIAudioMixerController mixer;
    EXPECT_EQ(mixer.getChannelName(1), QStringLiteral("Guitar"));
    EXPECT_EQ(mixer.getChannelName(7), QString());
    // The instance is shared by the whole process, so it is released here to keep this name from
    // showing up in later tests.
    ISubUIAudioSetupController::clearISubUIAudioSetupControllerInstance();
}

// ---- input list controller -------------------------------------------------------------------

class InputListAtPeer : public AudioTest {
protected:
    void SetUp() override {
        startBackEnd(9);
        mList = new SubUIAudioInputListController();
        mList->setSubPanelFactory(mFactory);
        mPeer->wait(kInputList, 5, 1);
        // The id follows the registration by a separate route, so both are awaited before a test
        // sends its first request.
        ASSERT_TRUE(settle([&] { return mList->clientId() == 9; }));
    }
    void TearDown() override {
        delete mList;
        AudioTest::TearDown();
    }
    SubUIAudioInputListController* mList = nullptr;
};

// The position of the client id differs between these requests. The embedded audio switch sends
// status, id, port; solo sends status, id; the level sends level, port, id. Off for port 2 is
// therefore 0, 9, 2, while level 120 for the same port is 120, 2, 9.
TEST_F(InputListAtPeer, RequestsCarryTheirFieldsInWireOrder) {
    EXPECT_TRUE(mList->dealEmbeddedAudio(2, false));
    EXPECT_EQ(numbers(mPeer->wait(kInputList, 1, 1).at(0)), (std::vector<double>{0, 9, 2}));
    EXPECT_FALSE(mList->getEmbeddedAudioStatus(2));
    EXPECT_TRUE(mList->dealSOLOStatus(true));
    EXPECT_EQ(numbers(mPeer->wait(kInputList, 2, 1).at(0)), (std::vector<double>{1, 9}));
    EXPECT_TRUE(mList->dealFaderLevel(2, 120.0f));
    EXPECT_EQ(numbers(mPeer->wait(kInputList, 3, 1).at(0)), (std::vector<double>{120.0, 2, 9}));
    // One request fills two caches: the level of port 2 and the separate current fader level.
    EXPECT_EQ(mList->getEmbeddedAudioSliderLevel(2), 120.0f);
    EXPECT_EQ(mList->getFaderLevel(), 120.0f);
    // Deleting the list controller sends its unregister frame, which the peer must still be there
    // to receive.
    delete mList;
    mList = nullptr;
    EXPECT_EQ(numbers(mPeer->wait(kInputList, 4, 1).at(0)), (std::vector<double>{9}));
}

// Before any data arrives, a port counts as on at position 194, which the fader scale shows as
// 0dB. Port 6 does not exist and reads as off at 0. A request without a connection fails and
// leaves the default of 194 in place.
TEST(InputListController, DefaultsAreOnAtZeroDecibels) {
    SubUIAudioInputListController list;
    EXPECT_TRUE(list.getEmbeddedAudioStatus(3));
    EXPECT_EQ(list.getEmbeddedAudioSliderLevel(3), 194.0f);
    EXPECT_FALSE(list.getEmbeddedAudioStatus(6));
    EXPECT_EQ(list.getEmbeddedAudioSliderLevel(6), 0.0f);
    EXPECT_FALSE(list.dealFaderLevel(2, 120.0f));
    EXPECT_EQ(list.getEmbeddedAudioSliderLevel(2), 194.0f);
}

// The flags and levels are read within what the raw holds and the record's stated length.
TEST(InputListController, RecordsAreReadWithinTheirRawsAndLengths) {
    struct Case {
        const char* name;
        std::string flags;
        int32_t length;
        std::vector<bool> expect;
    };
    // A flag is taken only if its index lies within the six ports, the bytes present and the
    // stated length; other ports keep their default, on. ShortRaw holds two bytes, so ports 2 to 5
    // stay on, and ShortLength states 3, so ports 3 to 5 do. In Mixed the byte 2 counts as on,
    // like any value but zero. Sizes are given explicitly because the text would otherwise end at
    // its first zero byte.
    const std::vector<Case> cases = {
        {"AllOff", std::string(6, '\0'), 6, {false, false, false, false, false, false}},
        {"Mixed", std::string("\1\0\1\0\2\0", 6), 6, {true, false, true, false, true, false}},
        {"ShortRaw", std::string("\0\0", 2), 6, {false, false, true, true, true, true}},
        {"ShortLength", std::string(6, '\0'), 3, {false, false, false, true, true, true}},
        {"LongerRaw", std::string(40, '\0'), 40, {false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        // A new controller for each case, so that ports the record does not reach show the default
        // and not the previous case's flags.
        SubUIAudioInputListController list;
        LAAudioDefine::_tagInputListData d;
        d.isSolo = true;
        d.embeddedAudioAssigned = c.flags;
        d.dataSize = c.length;
        d.count = 6;
        list.setInputListData(d);
        for (int port = 0; port < 6; ++port)
            EXPECT_EQ(list.getEmbeddedAudioStatus(port), c.expect[port]) << c.name << " port " << port;
        EXPECT_TRUE(list.getSOLOStatus());
        EXPECT_TRUE(list.getEmbeddedAudioStatus(7) == false);
    }
    SubUIAudioInputListController list;
    LAAudioDefine::_tagInputFaderLevel lv;
    const int32_t values[6] = {0, 46, 194, 255, -3, 300};
    // The record claims 24 bytes, or six entries of four, but holds 20, so 20 / 4 = 5 entries are
    // read. Port 5 keeps 194 and the value 300 never arrives.
    lv.embeddedAudioLevel.assign(reinterpret_cast<const char*>(values), 20); // five whole entries
    lv.dataSize = 24;
    lv.count = 6;
    list.setInputListSliderLevel(lv);
    // Levels are stored as they come, with no clamping: -3 stays -3.
    const float expect[6] = {0.0f, 46.0f, 194.0f, 255.0f, -3.0f, 194.0f};
    for (int port = 0; port < 6; ++port)
        EXPECT_EQ(list.getEmbeddedAudioSliderLevel(port), expect[port]) << port;
}

// The mixer's getter emits a question and then returns what its own slot has stored meanwhile.
// This works only with direct connections, where the list's answer runs inside the emit. A queued
// connection would deliver the answer after the getter had returned the old value.
TEST(InputListController, RepliesToTheMixerBeforeItsEmitReturns) {
    SubUIAudioInputListController list;
    SubUIAudioMixerController mixer;
    QObject::connect(&mixer, &ISubUIAudioMixerController::signalGetEmbeddedAudioStatus, &list,
                     &ISubUIAudioInputListController::slotGetEmbeddedAudioStatus, Qt::DirectConnection);
    QObject::connect(&list, &ISubUIAudioInputListController::signalSetEmbeddedAudioStatus, &mixer,
                     &ISubUIAudioMixerController::slotSetEmbeddedAudioStatus, Qt::DirectConnection);
    QObject::connect(&mixer, &ISubUIAudioMixerController::signalGetEmbeddedAudioLevel, &list,
                     &ISubUIAudioInputListController::slotGetEmbeddedAudioLevel, Qt::DirectConnection);
    QObject::connect(&list, &ISubUIAudioInputListController::signalSetEmbeddedAudioLevel, &mixer,
                     &ISubUIAudioMixerController::slotSetEmbeddedAudioLevel, Qt::DirectConnection);
    list.setEmbeddedAudioSliderLevel(1, 120.0f);
    list.setEmbeddedAudioStatus(2, false);
    EXPECT_EQ(mixer.getEmbeddedAudioLevelByPortNum(1), 120.0f);
    EXPECT_TRUE(mixer.getEmbeddedAudioStatusByPortNum(1));
    EXPECT_FALSE(mixer.getEmbeddedAudioStatusByPortNum(2));
    // A port outside the six gives 0 from the mixer.
    EXPECT_EQ(mixer.getEmbeddedAudioLevelByPortNum(9), 0.0f);
}

// ---- fader scale -----------------------------------------------------------------------------

TEST(FaderScale, LevelTextsOfTellingPositions) {
    // The rows mark the telling points of the scale: infinity at 0, zero decibels at 194, a plus
    // sign above it and +10dB at the top. Positions 60 and 61 share one text, so a text cannot be
    // turned back into a single position.
    const struct {
        int position;
        const char* text;
    } cases[] = {{0, "-\u221e"},  {1, "-77.1dB"},  {13, "-66.8dB"}, {46, "-40dB"},   {60, "-34.2dB"},
                 {61, "-34.2dB"}, {102, "-20dB"},  {133, "-10dB"},  {193, "-0.1dB"}, {194, "0dB"},
                 {195, "+0.1dB"}, {226, "+5.1dB"}, {255, "+10dB"}};
    for (const auto& c : cases)
        EXPECT_EQ(faderLevelText(c.position), QString::fromUtf8(c.text)) << c.position;
    // Positions just outside 0 to 255 give a null text instead of reading past the table.
    EXPECT_EQ(faderLevelText(256), QString());
    EXPECT_EQ(faderLevelText(-1), QString());
}

// The table is indexed directly by fader position, so the first column must equal the row number.
// Levels may repeat from one row to the next but must not fall.
TEST(FaderScale, PositionsRiseWithTheirRowsAndLevelsNeverFall) {
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(FADER_INFOMATION[i][0], float(i));
        // Row 0 has no row before it to compare with.
        if (i > 0) {
            EXPECT_GE(FADER_INFOMATION[i][1], FADER_INFOMATION[i - 1][1]) << i;
        }
    }
}
} // namespace
