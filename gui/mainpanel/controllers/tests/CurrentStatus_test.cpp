// The status cache against the fake back-end: the refresh asks for the 35 parts in order and
// emitted once, stray replies only update the cache, the setters are gated and send only changes,
// the option pane is chosen by its priority, and the camera table is taken only as far as its bytes.
#include <mainpaneltest/ControllerTestSupport.h>

#include <mainpanelcontrollers/MainCurrentStatusManagerCallBack.h>

#include <ptc_catalogue.h>
#include <ptc_records_CurrentStatusDefine.h>

#include <cstring>
#include <functional>

namespace {

using CS = MainCurrentStatusManagerCallBack;
using namespace CurrentStatusDefine;

// The parts of a refresh that the tests vary; the rest are fixed values.
struct Status {
    // The default matches the 1001 that several tests expect from getInputID() after a plain
    // reply; a test that needs to tell two refreshes apart gives each its own input.
    int input = 1001;
    bool isTitle1Selected = false, isTitle2Selected = false, isLogo1Selected = false, isLogo2Selected = false,
         isEffectSelected = false, isAuxSelected = false, isTransSelected = false, cameraSelected = false;
    // Packed table as built by cameraBytes(), 8 bytes a camera. The count is a separate field, so
    // it has to be set along with the bytes: three pairs need cameraCount = 3.
    std::string cameras;
    int cameraCount = 0;
    int currentCamera = 1;
};

// Drives the status cache from both ends: its requests are read from backEnd.sent, and reply()
// plays the back-end by calling the callbacks directly. Client id 29 is used throughout, and each
// test decides itself when the first refresh starts, because SetUp does not hand over the id.
class CurrentStatusTest : public ctltest::ControllerTest {
protected:
    // The base fixture goes first because the factory comes from it. Registration has already gone
    // out when SetUp returns, so tests that look at exact traffic clear the back-end before they
    // act.
    void SetUp() override {
        ControllerTest::SetUp();
        cs = CS::getInstance();
        // Connected before the factory is set, so no completion signal from then on is missed. The
        // connection has no context object: it lasts as long as the sender, and the lambda writes
        // to this fixture.
        QObject::connect(cs, &CS::signalGetCurrentStatusCallBack, [this] { ++emitted; });
        cs->setMainPanelFactory(factory.get());
    }
    // Reverse order of SetUp: the controller instance is cleared while the base fixture it was
    // given its factory from is still up.
    void TearDown() override {
        CS::clearInstance();
        ControllerTest::TearDown();
    }
    // Delivers one full set of replies, synchronously and in request order. `skip` is the index of
    // a part to leave out, given as one of the CS::R_ constants; the default -1 matches no index,
    // so all 35 are delivered.
    void reply(const Status& s, int skip = -1) {
        auto id = [](int v) { return _tagCurrentStatusOptionsIDParam{29, v}; };
        auto flag = [](bool v) { return _tagCurrentStatusFlagParam{29, v}; };
        // The position in this array is the part's index, so an entry must stay at the place of
        // its R_ constant, or `skip` would drop the wrong reply. Capturing by reference is fine
        // here because the functions are called before reply() returns.
        std::function<void()> r[] = {
            [&] {
                cs->getTransitionCallBack({29, 2});
            },
            [&] { cs->getSceneTopCallBack(id(3)); },
            [&] { cs->getTransSelectedCallBack(id(4)); },
            [&] { cs->getAuxSelectCallBack(id(2001)); },
            [&] { cs->getIsTitle1DisplayCallBack(flag(true)); },
            [&] { cs->getIsTitle2DisplayCallBack(flag(false)); },
            [&] { cs->getIsLogo1DisplayCallBack(flag(true)); },
            [&] { cs->getIsLogo2DisplayCallBack(flag(false)); },
            [&] { cs->getIsTitle1SelectedCallBack(flag(s.isTitle1Selected)); },
            [&] { cs->getIsTitle2SelectedCallBack(flag(s.isTitle2Selected)); },
            [&] { cs->getIsTransSelectedCallBack(flag(s.isTransSelected)); },
            [&] {
                // This text is what getSceneInputTab() gives back after the refresh.
                cs->getMainTypeCallBack({29, L"Scene"});
            },
            [&] {
                cs->getInputSelectedCallBack({29, s.input});
            },
            [&] { cs->getSceneSelectedCallBack(id(5)); },
            [&] { cs->getTitle1SelectedCallBack(id(3001)); },
            [&] { cs->getTitle2SelectedCallBack(id(3002)); },
            [&] { cs->getLogo1SelectedCallBack(id(6)); },
            [&] { cs->getLogo2SelectedCallBack(id(7)); },
            [&] { cs->getEffectSelectedCallBack(id(8)); },
            [&] { cs->getIsAuxSelectedCallBack(flag(s.isAuxSelected)); },
            [&] { cs->getIsEffectSelectedCallBack(flag(s.isEffectSelected)); },
            [&] { cs->getIsLogo1SelectedCallBack(flag(s.isLogo1Selected)); },
            [&] { cs->getIsLogo2SelectedCallBack(flag(s.isLogo2Selected)); },
            [&] {
                // dataSize follows from the bytes, while count is taken as the test states it, so
                // the two can be made to disagree.
                _tagCameraInformation c;
                c.clientID = 29;
                c.count = s.cameraCount;
                c.cameraInfo = s.cameras;
                c.dataSize = static_cast<int>(s.cameras.size());
                cs->getCameraInformationCallBack(c);
            },
            [&] { cs->getCameraSettingIsDisplayCallBack(flag(false)); },
            [&] {
                // One reply carries two things: which camera is current and whether the camera
                // pane is the selected one.
                cs->getCameraStatusCallBack({29, s.currentCamera, s.cameraSelected});
            },
            [&] { cs->getMessageBoxCanShowCallBack(flag(true)); },
            [&] { cs->getLogo1IsProtectedCallBack(flag(true)); },
            [&] { cs->getLogo2IsProtectedCallBack(flag(false)); },
            [&] { cs->getTitle1IsProtectedCallBack(flag(false)); },
            [&] { cs->getTitle2IsProtectedCallBack(flag(true)); },
            [&] {
                cs->getBGInputIDCallBack({29, 1002});
            },
            [&] {
                cs->getPIP1InputIDCallBack({29, 1003});
            },
            [&] {
                cs->getPIP2InputIDCallBack({29, 1004});
            },
            [&] {
                // The 1 reads back as EFFECT_SELECT_FG1, which the setter test relies on as the
                // cached value.
                cs->getEffectGroundSelected({29, 1});
            },
        };
        // Stops the build when a part is added to the enum without a reply here. It checks the
        // number only; a swapped order would still compile.
        static_assert(sizeof(r) / sizeof(r[0]) == CS::R_COUNT, "one reply per part");
        for (int i = 0; i < CS::R_COUNT; ++i)
            if (i != skip)
                r[i]();
    }
    // Brings the cache to the state most tests start from: handing over the client id starts a
    // refresh, and the full set of replies completes it, so `emitted` has gone up by one.
    void startAndAnswer(const Status& s = Status()) {
        cs->getClientID(29);
        reply(s);
    }
    // Packs (camera id, snapshot id) pairs as two 32-bit integers each, in host byte order. Three
    // pairs give 24 bytes, with the second pair at offset 8.
    static std::string cameraBytes(std::vector<std::pair<int, int>> pairs) {
        std::string out(pairs.size() * 8, '\0');
        for (size_t i = 0; i < pairs.size(); ++i) {
            const int32_t v[2] = {pairs[i].first, pairs[i].second};
            // Copied rather than written through an int pointer, since a char buffer may not be
            // accessed as integers.
            std::memcpy(&out[i * 8], v, 8);
        }
        return out;
    }

    CS* cs = nullptr;
    // Completion signals seen so far in the test; it is never reset, so later expectations are
    // running totals.
    int emitted = 0;
};

// Checks one refresh from request to signal: what is asked and in which order, that 34 replies are
// not enough, and that the values then read back are those of the replies.
TEST_F(CurrentStatusTest, RefreshAsksForTheThirtyFivePartsInOrderAndSignalsOnce) {
    ASSERT_EQ(backEnd.count(29, PtcCatalogue::ICurrentStatusManager_registerCallbackFunc), 1);
    // Drops the registration traffic, so that index 0 below is the first request of the refresh.
    backEnd.clear();
    cs->getClientID(29);
    // Same order as the replies in reply(): entry i here is answered by entry i there.
    const long expected[] = {
        PtcCatalogue::ICurrentStatusManager_getTransition,
        PtcCatalogue::ICurrentStatusManager_getSceneTop,
        PtcCatalogue::ICurrentStatusManager_getTransSelected,
        PtcCatalogue::ICurrentStatusManager_getAuxSelected,
        PtcCatalogue::ICurrentStatusManager_getIsTitle1Display,
        PtcCatalogue::ICurrentStatusManager_getIsTitle2Display,
        PtcCatalogue::ICurrentStatusManager_getIsLogo1Display,
        PtcCatalogue::ICurrentStatusManager_getIsLogo2Display,
        PtcCatalogue::ICurrentStatusManager_getIsTitle1Selected,
        PtcCatalogue::ICurrentStatusManager_getIsTitle2Selected,
        PtcCatalogue::ICurrentStatusManager_getIsTransSelected,
        PtcCatalogue::ICurrentStatusManager_getMainType,
        PtcCatalogue::ICurrentStatusManager_getInputSelected,
        PtcCatalogue::ICurrentStatusManager_getSceneSelected,
        PtcCatalogue::ICurrentStatusManager_getTitle1Selected,
        PtcCatalogue::ICurrentStatusManager_getTitle2Selected,
        PtcCatalogue::ICurrentStatusManager_getLogo1Selected,
        PtcCatalogue::ICurrentStatusManager_getLogo2Selected,
        PtcCatalogue::ICurrentStatusManager_getEffectSelected,
        PtcCatalogue::ICurrentStatusManager_getIsAuxSelected,
        PtcCatalogue::ICurrentStatusManager_getIsEffectSelected,
        PtcCatalogue::ICurrentStatusManager_getIsLogo1Selected,
        PtcCatalogue::ICurrentStatusManager_getIsLogo2Selected,
        PtcCatalogue::ICurrentStatusManager_getCameraInformation,
        PtcCatalogue::ICurrentStatusManager_getCameraSettingIsDisplay,
        PtcCatalogue::ICurrentStatusManager_getCameraStatus,
        PtcCatalogue::ICurrentStatusManager_getMessageBoxCanShow,
        PtcCatalogue::ICurrentStatusManager_getLogo1IsProtected,
        PtcCatalogue::ICurrentStatusManager_getLogo2IsProtected,
        PtcCatalogue::ICurrentStatusManager_getTitle1IsProtected,
        PtcCatalogue::ICurrentStatusManager_getTitle2IsProtected,
        PtcCatalogue::ICurrentStatusManager_getBGInputID,
        PtcCatalogue::ICurrentStatusManager_getPIP1InputID,
        PtcCatalogue::ICurrentStatusManager_getPIP2InputID,
        PtcCatalogue::ICurrentStatusManager_getEffectGroundSelected,
    };
    // Fatal on purpose: the loop below indexes 35 entries and must not run past a shorter list.
    ASSERT_EQ(backEnd.sent.size(), 35u);
    for (size_t i = 0; i < 35; ++i) {
        EXPECT_EQ(backEnd.sent[i].method, expected[i]) << i;
        // The whole argument of each request is the client id.
        EXPECT_EQ(ctltest::decodeInt(backEnd.sent[i]), 29);
    }
    // With one part held back the signal must wait; the single callback that follows supplies the
    // 35th reply and releases it.
    reply(Status(), CS::R_PIP2_INPUT);
    EXPECT_EQ(emitted, 0); // one part still out
    cs->getPIP2InputIDCallBack({29, 1004});
    EXPECT_EQ(emitted, 1);
    EXPECT_EQ(cs->getInputID(), 1001);
    EXPECT_EQ(cs->getSceneTopID(), 3);
    EXPECT_EQ(cs->getTitle1ID(), 3001);
    EXPECT_EQ(cs->getAuxID(), 2001);
    EXPECT_EQ(cs->getNextBGInput(), 1002);
    EXPECT_EQ(cs->getNextPIP2InputID(), 1004);
    // Cast from the plain 2 in the transition reply.
    EXPECT_EQ(cs->getTransType(), SceneCommonDefine::transitionEnum(2));
    EXPECT_EQ(cs->getEffectGround(), SystemSetupDef::EFFECT_SELECT_FG1);
    EXPECT_TRUE(cs->getProtectLogo1());
    EXPECT_TRUE(cs->getTitle1OnStatus());
    EXPECT_EQ(cs->getSceneInputTab(), L"Scene");
}

// A reply with no refresh waiting for it is still stored, but must not count towards a completion,
// or listeners would be told of a refresh nobody asked for.
TEST_F(CurrentStatusTest, StrayRepliesOnlyUpdateTheCache) {
    startAndAnswer();
    ASSERT_EQ(emitted, 1);
    // Repeated and late replies after the refresh.
    cs->getInputSelectedCallBack({29, 1005});
    // The last part in request order, sent alone: completion must depend on what is outstanding
    // and not on this part having arrived.
    cs->getEffectGroundSelected({29, 2});
    // Even a complete set of 35 gives no signal without a refresh. It does overwrite the cache,
    // which is why the input goes from 1005 back to 1001.
    reply(Status());
    EXPECT_EQ(emitted, 1);
    EXPECT_EQ(cs->getInputID(), 1001);
    cs->getInputSelectedCallBack({29, 1006});
    EXPECT_EQ(cs->getInputID(), 1006);
    EXPECT_EQ(emitted, 1);
}

// A second refresh is started before the first has any answer. The first full set must not signal,
// since the second is still owed; only the set with input 1007 completes, and listeners see one
// signal instead of two.
TEST_F(CurrentStatusTest, OverlappingRefreshesSignalOnceWithTheNewerValues) {
    cs->getClientID(29);
    cs->reloadCurrentStatusFromCommon();
    Status older;
    older.input = 1001;
    reply(older);
    EXPECT_EQ(emitted, 0);
    Status newer;
    newer.input = 1007;
    reply(newer);
    EXPECT_EQ(emitted, 1);
    EXPECT_EQ(cs->getInputID(), 1007);
    // Both refreshes are settled by now, so a third set counts as stray.
    reply(newer);
    EXPECT_EQ(emitted, 1);
}

// Covers both timeouts: the first asks again, the second gives up. In either case the bookkeeping
// has to start clean, or replies left over from the failed round would hold back every later
// signal.
TEST_F(CurrentStatusTest, RefreshThatIsNotAnsweredIsAskedOnceMoreAndDoesNotWedgeLaterOnes) {
    cs->getClientID(29);
    reply(Status(), CS::R_CAMERA_STATUS); // one reply lost
    EXPECT_EQ(emitted, 0);
    backEnd.clear();
    // Exactly the limit. The manual clock makes the timeout fire here without any real waiting.
    ticks->advance(10000);
    EXPECT_EQ(logLinesWith("status refresh incomplete after 10000 ms; asked once more"), 1);
    // All 35 parts are asked for again, not just the camera status that was lost.
    EXPECT_EQ(backEnd.sent.size(), 35u);
    reply(Status());
    EXPECT_EQ(emitted, 1);
    // A refresh that stays unanswered twice is given up; the next one works.
    cs->reloadCurrentStatusFromCommon();
    // This advance triggers the repeat request, the next one lets the repeat run out as well.
    ticks->advance(10000);
    ticks->advance(10000);
    EXPECT_EQ(logLinesWith("status refresh incomplete again"), 1);
    cs->reloadCurrentStatusFromCommon();
    Status s;
    s.input = 1004;
    reply(s);
    // One signal from the repeat above and one from this last refresh; the refresh that was given
    // up in between added none.
    EXPECT_EQ(emitted, 2);
    EXPECT_EQ(cs->getInputID(), 1004);
}

// SetUp never passes an id, so a reload at this point has no client to ask for and must send
// nothing.
TEST_F(CurrentStatusTest, NoRefreshWithoutAClientId) {
    backEnd.clear();
    cs->reloadCurrentStatusFromCommon();
    EXPECT_TRUE(backEnd.sent.empty());
}

// Two separate conditions hold a setter back: the gate opened by initializeFinished(true), and the
// comparison with the cached value. The test takes them apart by first calling with the gate shut
// and then with equal and different values.
TEST_F(CurrentStatusTest, SettersAreGatedByInitializeFinishedAndSendOnlyChanges) {
    startAndAnswer();
    backEnd.clear();
    // With the gate shut the call is dropped whole: nothing is sent and the cache keeps 1001, so
    // the value is not sent later either.
    cs->setInputID(5);
    EXPECT_EQ(cs->getInputID(), 1001);
    EXPECT_TRUE(backEnd.sent.empty());
    cs->initializeFinished(true);

    struct Case {
        const char* name;
        std::function<void(int)> set; // 0: the cached value again, 1: another value
        long method;
    };
    // The value for 0 must equal what reply() delivered for that part, for example 3 for the scene
    // top. Flags follow the same rule: logo 1 protection was answered with true, so it passes !d,
    // while logo 2 display was answered with false and passes d. Changing a fixed reply means
    // changing its case here.
    const Case cases[] = {
        {"input", [&](int d) { cs->setInputID(d ? 1003 : 1001); },
         PtcCatalogue::ICurrentStatusManager_setInputSelected},
        {"scene top", [&](int d) { cs->setSceneTopID(d ? 9 : 3); },
         PtcCatalogue::ICurrentStatusManager_setSceneTop},
        {"scene", [&](int d) { cs->setSceneID(d ? 9 : 5); },
         PtcCatalogue::ICurrentStatusManager_setSceneSelected},
        {"title 1", [&](int d) { cs->setTitle1ID(d ? 9 : 3001); },
         PtcCatalogue::ICurrentStatusManager_setTitle1Selected},
        {"title 2", [&](int d) { cs->setTitle2ID(d ? 9 : 3002); },
         PtcCatalogue::ICurrentStatusManager_setTitle2Selected},
        {"logo 1", [&](int d) { cs->setLogo1ID(d ? 9 : 6); },
         PtcCatalogue::ICurrentStatusManager_setLogo1Selected},
        {"logo 2", [&](int d) { cs->setLogo2ID(d ? 9 : 7); },
         PtcCatalogue::ICurrentStatusManager_setLogo2Selected},
        {"effect", [&](int d) { cs->setEffectID(d ? 9 : 8); },
         PtcCatalogue::ICurrentStatusManager_setEffectSelected},
        {"aux", [&](int d) { cs->setAuxID(d ? 9 : 2001); },
         PtcCatalogue::ICurrentStatusManager_setAuxSelected},
        {"trans", [&](int d) { cs->setTransID(d ? 9 : 4); },
         PtcCatalogue::ICurrentStatusManager_setTransSelected},
        {"protect logo 1", [&](int d) { cs->setProtectLogo1(!d); },
         PtcCatalogue::ICurrentStatusManager_setLogo1IsProtected},
        {"protect title 2", [&](int d) { cs->setProtectTitle2(!d); },
         PtcCatalogue::ICurrentStatusManager_setTitle2IsProtected},
        {"title 1 on", [&](int d) { cs->setTitle1OnStatus(!d); },
         PtcCatalogue::ICurrentStatusManager_setIsTitle1Display},
        {"logo 2 on", [&](int d) { cs->setLogo2OnStatus(d); },
         PtcCatalogue::ICurrentStatusManager_setIsLogo2Display},
        {"trans kind", [&](int d) { cs->setTransType(SceneCommonDefine::transitionEnum(d ? 3 : 2)); },
         PtcCatalogue::ICurrentStatusManager_setTransitionKind},
        {"message box", [&](int d) { cs->setShowFileManagerMessageBox(!d); },
         PtcCatalogue::ICurrentStatusManager_setMessageBoxCanShow},
        {"camera setting", [&](int d) { cs->setCameraSettingIsDisplayCallBack(d); },
         PtcCatalogue::ICurrentStatusManager_setCameraSettingIsDisplay},
        {"pip 1", [&](int d) { cs->setNextPIP1Input(d ? 1009 : 1003); },
         PtcCatalogue::ICurrentStatusManager_setPIP1InputID},
        {"pip 2", [&](int d) { cs->setNextPIP2Input(d ? 1009 : 1004); },
         PtcCatalogue::ICurrentStatusManager_setPIP2InputID},
        {"bg", [&](int d) { cs->setNextBGInput(d ? 1009 : 1002); },
         PtcCatalogue::ICurrentStatusManager_setBGInputID},
        {"ground",
         [&](int d) {
             cs->setEffectSelectGroud(d ? SystemSetupDef::EFFECT_SELECT_FG2
                                        : SystemSetupDef::EFFECT_SELECT_FG1);
         },
         PtcCatalogue::ICurrentStatusManager_setEffectGroundSelected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the message checked below can only come from this setter.
        backEnd.clear();
        c.set(0);
        EXPECT_TRUE(backEnd.sent.empty());
        c.set(1);
        // Exactly one message for a change, and its method shows that the setter reached its own
        // part and not a neighbouring one.
        ASSERT_EQ(backEnd.sent.size(), 1u);
        EXPECT_EQ(backEnd.sent[0].method, c.method);
    }
    // The record goes whole, with the client id the back-end wrote into it.
    backEnd.clear();
    // The table above left the input at 1003, so 1008 is a change and is sent.
    cs->setInputID(1008);
    auto sent = ctltest::decode<_tagInputStatusParam>(
        backEnd.sent.at(0), ptc_unpack_CurrentStatusDefine__tagInputStatusParam_wire);
    // The setter is given only the input; the 29 comes from the record stored by the earlier
    // reply.
    EXPECT_EQ(sent.clientID, 29);
    EXPECT_EQ(sent.inputID, 1008);
    EXPECT_EQ(cs->getInputID(), 1008);
    // The camera id is sent again even when it is the same.
    backEnd.clear();
    // The replies already made camera 1 current, so both calls repeat the cached id, and both must
    // still go out.
    cs->setCameraID(1);
    cs->setCameraID(1);
    EXPECT_EQ(backEnd.count(29, PtcCatalogue::ICurrentStatusManager_setCameraStatus), 2);
    // A project load turns mirroring off again.
    cs->initializeFinished(false);
    backEnd.clear();
    // The cache holds 1008, so 1001 would be a change: the silence here is due to the closed gate
    // and not to an equal value.
    cs->setInputID(1001);
    EXPECT_TRUE(backEnd.sent.empty());
}

// Taken together the pairs give one order: effect, aux, transition, camera, logo 1, logo 2, title
// 1, title 2. Each case sets two neighbours, or a single flag, and expects the stronger one. Logo
// over title uses logo 2 against title 1, the weakest logo against the strongest title.
TEST_F(CurrentStatusTest, OptionDisplayFollowsThePanePriority) {
    struct Case {
        const char* name;
        std::function<void(Status&)> set;
        std::wstring shown;
    };
    const Case cases[] = {
        {"none", [](Status&) {}, L""},
        {"title 1", [](Status& s) { s.isTitle1Selected = true; }, L"Title1"},
        {"title 1 over title 2", [](Status& s) { s.isTitle1Selected = s.isTitle2Selected = true; },
         L"Title1"},
        {"title 2", [](Status& s) { s.isTitle2Selected = true; }, L"Title2"},
        {"logo over title", [](Status& s) { s.isTitle1Selected = s.isLogo2Selected = true; }, L"Logo2"},
        {"logo 1 over logo 2", [](Status& s) { s.isLogo1Selected = s.isLogo2Selected = true; }, L"Logo1"},
        {"effect over title", [](Status& s) { s.isTitle1Selected = s.isEffectSelected = true; }, L"Effect"},
        {"effect over aux", [](Status& s) { s.isAuxSelected = s.isEffectSelected = true; }, L"Effect"},
        {"aux over transition", [](Status& s) { s.isAuxSelected = s.isTransSelected = true; }, L"AUX"},
        {"transition over camera", [](Status& s) { s.isTransSelected = s.cameraSelected = true; },
         L"Transition"},
        {"camera over logo", [](Status& s) { s.cameraSelected = s.isLogo1Selected = true; }, L"Camera"},
    };
    // Only the first round has to hand over the client id, which starts a refresh by itself; later
    // rounds reload with the id already known.
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Status for each case, so that flags of the previous one are answered with false
        // again.
        Status s;
        c.set(s);
        if (first)
            cs->getClientID(29);
        else
            cs->reloadCurrentStatusFromCommon();
        first = false;
        reply(s);
        EXPECT_EQ(cs->getOptionDisplay(), c.shown);
    }
}

// Showing a pane first clears the eight selection flags in a fixed order and then sets the one
// that is shown, so the back-end is not left with two panes selected.
TEST_F(CurrentStatusTest, ShownPaneIsClearedThenSetOnTheBackEnd) {
    startAndAnswer();
    cs->initializeFinished(true);
    const long clearing[] = {
        PtcCatalogue::ICurrentStatusManager_setIsTitle1Selected,
        PtcCatalogue::ICurrentStatusManager_setIsTitle2Selected,
        PtcCatalogue::ICurrentStatusManager_setIsLogo1Selected,
        PtcCatalogue::ICurrentStatusManager_setIsLogo2Selected,
        PtcCatalogue::ICurrentStatusManager_setIsEffectSelected,
        PtcCatalogue::ICurrentStatusManager_setIsAuxSelected,
        PtcCatalogue::ICurrentStatusManager_setIsTransSelected,
        PtcCatalogue::ICurrentStatusManager_setCameraStatus,
    };
    struct Case {
        std::wstring name;
        // Method expected as the ninth message. It also occurs among the eight clearing ones:
        // Logo2 appears at index 3 and again at index 8.
        long extra; // -1: none
    };
    const Case cases[] = {
        {L"", -1},
        {L"Nothing", -1},
        {L"Logo2", PtcCatalogue::ICurrentStatusManager_setIsLogo2Selected},
        {L"Transition", PtcCatalogue::ICurrentStatusManager_setIsTransSelected},
        {L"Camera", PtcCatalogue::ICurrentStatusManager_setCameraStatus},
    };
    for (const Case& c : cases) {
        backEnd.clear();
        cs->setCurrentDisplay(c.name);
        // A name that belongs to no pane, such as Nothing, sends the eight clearing messages
        // alone. The check is fatal because the lines below index up to entry 8.
        ASSERT_EQ(backEnd.sent.size(), c.extra < 0 ? 8u : 9u);
        for (size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(backEnd.sent[i].method, clearing[i]);
        }
        if (c.extra >= 0) {
            EXPECT_EQ(backEnd.sent[8].method, c.extra);
        }
        // The name is kept as given, even when it matches no pane.
        EXPECT_EQ(cs->getOptionDisplay(), c.name);
    }
}

// Deleting what is selected sets the cached id to -1. Title 1 takes two messages, the selection
// first and then its display state; aux and camera take one each.
TEST_F(CurrentStatusTest, DeleteStatusSettersSendTheirRecords) {
    startAndAnswer();
    cs->initializeFinished(true);
    backEnd.clear();
    cs->setTitle1DeleteStatus();
    ASSERT_EQ(backEnd.sent.size(), 2u);
    EXPECT_EQ(backEnd.sent[0].method, PtcCatalogue::ICurrentStatusManager_setTitle1Selected);
    EXPECT_EQ(backEnd.sent[1].method, PtcCatalogue::ICurrentStatusManager_setIsTitle1Display);
    EXPECT_EQ(cs->getTitle1ID(), -1);
    EXPECT_TRUE(cs->getTitle1OnStatus());
    backEnd.clear();
    cs->setAuxDeleteStatus();
    cs->setCameraDeleteStatus();
    ASSERT_EQ(backEnd.sent.size(), 2u);
    EXPECT_EQ(backEnd.sent[0].method, PtcCatalogue::ICurrentStatusManager_setAuxSelected);
    EXPECT_EQ(cs->getAuxID(), -1);
    EXPECT_EQ(cs->getCameraID(), -1);
}

// The count in a camera reply comes from the other side, so it is checked against the bytes that
// came before the table is replaced.
TEST_F(CurrentStatusTest, CameraTableIsBoundedByItsBytes) {
    // Before any table: no snapshot, no table handed out.
    EXPECT_EQ(cs->getCameraSsID(1), -1);
    _tagCameraParam* table = nullptr;
    // Starts at a value other than 0 to prove that getCameraInfo() writes the count even when it
    // has no table to give.
    int count = 7;
    cs->getCameraInfo(&table, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(table, nullptr);

    Status s;
    // Camera 2 is in the table with -1, the same value getCameraSsID() returns for a camera that
    // is not there, so -1 alone does not tell the two apart.
    s.cameras = cameraBytes({{1, 10}, {2, -1}, {3, 30}});
    s.cameraCount = 3;
    // Makes the third pair the one that setCameraSsID() changes further down.
    s.currentCamera = 3;
    startAndAnswer(s);
    EXPECT_EQ(cs->getCameraSsID(1), 10);
    EXPECT_EQ(cs->getCameraSsID(3), 30);
    EXPECT_EQ(cs->getCameraSsID(4), -1);
    cs->getCameraInfo(&table, count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(table[1].cameraID, 2);

    // A count beyond the bytes that came: the table stays as it was.
    clearLog();
    // Six cameras would need 48 bytes; the two pairs given are 16, which is where the 2 in the log
    // line comes from.
    _tagCameraInformation lying;
    lying.count = 6;
    lying.cameraInfo = cameraBytes({{1, 11}, {2, 12}});
    cs->getCameraInformationCallBack(lying);
    EXPECT_EQ(logLinesWith("6 cameras announced, 2 in the reply"), 1);
    // Still 10 and not 11: the reply is refused as a whole, and the two pairs that did arrive are
    // not taken either.
    EXPECT_EQ(cs->getCameraSsID(1), 10);

    // The current camera's snapshot goes back with the whole table; an unknown camera sends it unchanged.
    cs->initializeFinished(true);
    backEnd.clear();
    cs->setCameraSsID(33);
    ASSERT_EQ(backEnd.sent.size(), 1u);
    auto info = ctltest::decode<_tagCameraInformation>(
        backEnd.sent[0], ptc_unpack_CurrentStatusDefine__tagCameraInformation_wire);
    // Only the pair of camera 3 changes, from 30 to 33; the other two go back as they came.
    EXPECT_EQ(info.cameraInfo, cameraBytes({{1, 10}, {2, -1}, {3, 33}}));
    // Camera 5 is not in the table. The back-end is cleared after this call because setting the
    // camera sends a message of its own.
    cs->setCameraID(5);
    backEnd.clear();
    cs->setCameraSsID(44);
    info = ctltest::decode<_tagCameraInformation>(backEnd.sent.at(0),
                                                  ptc_unpack_CurrentStatusDefine__tagCameraInformation_wire);
    // The 44 appears nowhere, and camera 3 keeps its 33: with no matching pair the table is sent
    // as it stands.
    EXPECT_EQ(info.cameraInfo, cameraBytes({{1, 10}, {2, -1}, {3, 33}}));
}

} // namespace
