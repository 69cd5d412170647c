// The next controller's take, cut and direct mode on the fake back-end: the requests to the
// next-video service (decoded from the generated stub's frames), exact and in order.
#include <mainpaneltest/NextTestSupport.h>

#include <ISubPanelController.h>
#include <ptc_catalogue.h>
#include <ptc_records_SceneCommonDefine.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace nexttest;
using SceneCommonDefine::tagSceneItem;

namespace {

// Takes the list by value, so the caller's journal stays whole. Every entry equal to the name goes
// and the rest keep their order, which lets a test compare an exact sequence while leaving out
// requests it does not care about.
std::vector<std::string> without(std::vector<std::string> v, const std::string& name) {
    v.erase(std::remove(v.begin(), v.end(), name), v.end());
    return v;
}

// Each test starts with three inputs on ports 0 to 2 and a small effect table. The tests lean on
// these exact numbers: input 1002 is expected back as port 1, for example.
class NextTakeTest : public NextTest {
protected:
    void SetUp() override {
        NextTest::SetUp();
        inputs.add(1001, 0);
        inputs.add(1002, 1);
        inputs.add(1003, 2);
        // Effects 5, 12 and 13 have one foreground and effect 8 has two. A test that selects the
        // second foreground therefore has to use effect 8.
        effects.types = {{5, 1}, {12, 1}, {13, 1}, {8, 2}};
        status.ints["EffectSelectGroud"] = 0;
    }

    // A scene with an effect whose background (1002) differs from its plain input (1001).
    tagSceneItem effectScene(int effect) {
        // Nearly every value set here is distinct, so a field copied from the wrong place shows up
        // as a wrong number. The fractions compared later, such as 0.125 and -0.5, are exact in
        // binary and can be tested with plain equality.
        tagSceneItem s;
        s.iSceneID = 5;
        s.iInput = 1001;
        s.bIsEffectExist = true;
        s.iEffect = effect;
        s.iBGInput = 1002;
        s.iFGInput1 = 1003;
        s.bIsTransExist = true;
        s.iTrans = 2;
        s.eEffectSize = SceneCommonDefine::EFFECT_SIZE_LARGE;
        s.sceneItemEffect.iID = effect;
        auto& fg = s.sceneItemEffect.fg1;
        // These key values travel as single properties on direct-mode entry: clip 31 is expected
        // at index 1 and density 34 at index 4 of the chroma key group. A new value here needs the
        // same change in DirectModeEntrySendsTheSavedKeyer.
        fg.chromakey.bColorCancel = true;
        fg.chromakey.fClip = 31.0f;
        fg.chromakey.fGain = 32.0f;
        fg.chromakey.fHue = 33.0f;
        fg.chromakey.fDensity = 34.0f;
        fg.chromakey.ccParam.fccLum = 1.5f;
        fg.chromakey.ccParam.fybGain = 2.5f;
        fg.crop.bIsOn = true;
        fg.crop.cropParam.fLeft = 0.125f;
        fg.tform.fSize = 1.0f;
        fg.tform.posParam.fPosX = 0.25f;
        fg.tform.posParam.fPosY = -0.5f;
        // Set on the second foreground only, so finding 7 in the second block of properties proves
        // that the block was filled from fg2 and not from fg1 again.
        s.sceneItemEffect.fg2.border.fWidth = 7.0f;
        s.sceneItemEffect.bIsFGRevPriority = true;
        return s;
    }

    // Target 110 receives the sub panel's requests, while 68 receives those of the next-video
    // service. Only updatePGM frames are decoded, in the order they were sent.
    std::vector<SceneCommonDefine::tagInputItem> pgmUpdates() const {
        std::vector<SceneCommonDefine::tagInputItem> out;
        for (const auto& s : backEnd.to(110, PtcCatalogue::ISubPanelController_updatePGM))
            out.push_back(ctltest::decode<SceneCommonDefine::tagInputItem>(
                s, ptc_unpack_SceneCommonDefine_tagInputItem_pgm));
        return out;
    }

    // Keeps the sending order, because the direct-mode test finds each property by its position in
    // this list.
    std::vector<SceneCommonDefine::tagFGProp> fgProps() const {
        std::vector<SceneCommonDefine::tagFGProp> out;
        for (const auto& s : sent(PtcCatalogue::INextVideoController_setFGProp))
            out.push_back(ctltest::decode<SceneCommonDefine::tagFGProp>(
                s, ptc_unpack_SceneCommonDefine_tagFGProp_wire));
        return out;
    }
};

TEST_F(NextTakeTest, RegistrationCarriesTheClientIdAndEveryRequestUsesIt) {
    // Clearing the instance sends unregister requests, as the end of this test shows. The back end
    // is emptied after that and before getInstance, so the journal holds just the new instance's
    // registration.
    NextController::clearInstance();
    backEnd.clear();
    next = NextController::getInstance();
    next->setCurrentStatusCache(&status);
    next->setMainPanelFactory(nextFactory.get());
    ASSERT_EQ(journal(), std::vector<std::string>{"registerCallBack"});
    ASSERT_TRUE(backEnd.targets.size() >= 1u);
    // Before the id arrives a request carries -1; the service drops it.
    next->tapTake();
    EXPECT_EQ(ctltest::decodeInt(sent(PtcCatalogue::INextVideoController_take).at(0)), -1);
    backEnd.clear();
    // Despite its name this hands the id in: it answers with registerNotify, and later requests
    // carry 41 instead of -1.
    next->getClientID(41);
    ASSERT_EQ(journal(), std::vector<std::string>{"registerNotify"});
    next->tapTake();
    next->setTransitionSpeed(1);
    EXPECT_EQ(ctltest::decodeInt(sent(PtcCatalogue::INextVideoController_take).at(0)), 41);
    auto speed = ctltest::decode<SceneCommonDefine::tagSpeedMode>(
        sent(PtcCatalogue::INextVideoController_transSpeed).at(0),
        ptc_unpack_SceneCommonDefine_tagSpeedMode_wire);
    EXPECT_EQ(speed.clientID, 41);
    // The value sent is one above the rate: 1 goes out as 2 here, and -1 goes out as 0 in
    // ARateOfMinusOneThenCut.
    EXPECT_EQ(speed.speed, 2);
    backEnd.clear();
    NextController::clearInstance();
    // The pointer to the cleared instance is dropped so that nothing can use it afterwards.
    next = nullptr;
    EXPECT_EQ(journal(), (std::vector<std::string>{"unregisterCallBack", "unregisterNotify"}));
    // The first unregister request must still carry 41, so the id has to outlive the start of the
    // shutdown.
    EXPECT_EQ(ctltest::decodeInt(backEnd.to(68).at(0)), 41);
}

TEST_F(NextTakeTest, CallbacksGoToTheBindingUnchanged) {
    SceneCommonDefine::tagSceneDesc desc;
    // The length is only a marker: reading 828 back from the binding shows that the descriptor
    // came through.
    desc.length = 828;
    next->setNextSceneCallBack(desc);
    next->takeMixCallBack(120.0f);
    SceneCommonDefine::tagWipeInfo wipe;
    wipe.speed = 60.0f;
    wipe.pattern = 3;
    next->takeWipeCallBack(wipe);
    next->takeCutCallBack();
    next->setNextThumbnailScene(desc);
    next->setProgramSceneCallBack(desc);
    next->disableComponentsInCleanCallBack(0x21);
    EXPECT_EQ(binding.calls, (std::vector<std::string>{"setNextScene", "takeMix", "takeWipe", "takeCut",
                                                       "setNextThumbnailScene", "setProgramScene",
                                                       "disableComponentsInClean"}));
    EXPECT_EQ(binding.lastMix, 120.0f); // the length as received: the binding converts it
    EXPECT_EQ(binding.lastWipe.pattern, 3);
    EXPECT_EQ(binding.lastNext.length, 828);
    // A callback reports what the service has already done. Sending anything back to it from here
    // would turn a report into a new request.
    EXPECT_TRUE(backEnd.to(68).empty());
}

// The input reported depends on the button and on the AUX state. With effect 5 in NEXT, a take
// reports the effect background 1002, a cut reports the plain input 1001, and a media player on
// AUX overrides the background with 1009.
TEST_F(NextTakeTest, TakeAndCutTellTheSubPanelTheInputGoingToAir) {
    auto scene = effectScene(5);
    next->setCurrentSceneItem(&scene);
    ASSERT_EQ(next->getCurrentSceneItem()->iInput, 1001);
    ASSERT_EQ(next->getCurrentSceneItem()->iBGInput, 1002);
    struct Case {
        const char* name;
        bool cut;
        bool mediaPlayerAux;
        int input;
        int port;
        const char* request;
    };
    // The scene never names input 1009. It is registered on port 8 so that the media player case
    // has an input to resolve to.
    inputs.add(1009, 8);
    for (const Case& c : {Case{"take: effect background", false, false, 1002, 1, "take"},
                          Case{"cut: plain input", true, false, 1001, 0, "cut"},
                          Case{"take: media player on AUX", false, true, 1009, 8, "take"}}) {
        SCOPED_TRACE(c.name);
        backEnd.clear();
        // Set for every case, so that no case inherits the AUX state of the one before.
        aux.selectedMediaPlayer = c.mediaPlayerAux;
        c.cut ? next->tapCut() : next->tapTake();
        auto updates = pgmUpdates();
        ASSERT_EQ(updates.size(), 1u);
        EXPECT_EQ(updates[0].iInputID, c.input);
        EXPECT_EQ(updates[0].iPortNum, c.port);
        // The preview mode must reach the service before the take or cut itself.
        EXPECT_EQ(journal(), (std::vector<std::string>{"setPreviewMode", c.request}));
        auto mode = ctltest::decode<SceneCommonDefine::tagPreviewMode>(
            sent(PtcCatalogue::INextVideoController_setPreviewMode).at(0),
            ptc_unpack_SceneCommonDefine_tagPreviewMode_wire);
        EXPECT_EQ(mode.clientID, 7);
        // The last frame to the service is the take or cut, and its only checked content is the
        // fixture's client id, 7.
        EXPECT_EQ(ctltest::decodeInt(backEnd.to(68).back()), 7);
        // The take leaves NEXT, the programme copy and the saved copy equal.
        EXPECT_EQ(next->pgmSceneItem().iBGInput, 1002);
        EXPECT_EQ(next->savedSceneItem().iInput, 1001);
        EXPECT_EQ(next->savedSceneItem().wstrEffectCurrentSelect, L"BG");
    }
}

// The speed request goes out at once and is not held until the cut, so it stands first in the
// journal.
TEST_F(NextTakeTest, ARateOfMinusOneThenCut) {
    next->setTransitionSpeed(-1);
    next->tapCut();
    EXPECT_EQ(journal(), (std::vector<std::string>{"transSpeed", "setPreviewMode", "cut"}));
    auto speed = ctltest::decode<SceneCommonDefine::tagSpeedMode>(
        sent(PtcCatalogue::INextVideoController_transSpeed).at(0),
        ptc_unpack_SceneCommonDefine_tagSpeedMode_wire);
    EXPECT_EQ(speed.speed, 0);
    EXPECT_EQ(status.value("TransType"), -1); // not told
}

TEST_F(NextTakeTest, TakeStopBecomesOneSignal) {
    int stops = 0;
    QObject::connect(next, &NextController::signalsTakeStop, [&] { ++stops; });
    next->takeStopNotify();
    EXPECT_EQ(stops, 1);
}

// Direct-mode entry with the keyer of the saved record sent back: effect 5 without and effect 12
// with the automatic chroma key.
TEST_F(NextTakeTest, DirectModeEntrySendsTheSavedKeyer) {
    // Both effects run through the same steps. Effect 12 differs by one automatic chroma key
    // request and five more properties.
    for (int effect : {5, 12}) {
        SCOPED_TRACE(effect);
        auto scene = effectScene(effect);
        next->setCurrentSceneItem(&scene);
        next->tapTake();
        // Effect 5 is replaced by 13 and effect 12 by 5. Without this change the entry would send
        // no selectEffect, as the next test shows.
        next->setEffect(effect == 5 ? 13 : 5); // NEXT's keyer now differs from the saved one
        backEnd.clear();
        int takeStarts = 0;
        auto c = QObject::connect(next, &NextController::signalsTakeStart, [&] { ++takeStarts; });
        next->tapPGM(true);
        // The lambda holds a reference to a counter that lives for one turn of the loop. Left
        // connected, a later signal would write to a variable that no longer exists.
        QObject::disconnect(c);
        EXPECT_EQ(takeStarts, 0); // the copy runs before direct mode starts

        std::vector<std::string> expected = {"selectEffect", "selectEffectBGInput", "selectEffectFGInput"};
        if (effect == 12)
            expected.push_back("setAutoChromakeyInfo");
        // Nineteen properties for each of two foregrounds plus one closing entry give 39. Effect
        // 12 adds five chroma key properties in front, which gives 44.
        const size_t props = (effect == 12 ? 5 : 0) + 19 * 2 + 1;
        expected.insert(expected.end(), props, "setFGProp");
        // The whole saved keyer has to be sent before direct mode opens, and the preview mode
        // follows last.
        expected.push_back("openDirectMode");
        expected.push_back("setPreviewMode");
        EXPECT_EQ(journal(), expected);

        auto info = sent(PtcCatalogue::INextVideoController_selectEffect);
        ASSERT_EQ(info.size(), 1u);
        auto e = ctltest::decode<SceneCommonDefine::tagEffectInputInfo>(
            info[0], ptc_unpack_SceneCommonDefine_tagEffectInputInfo_wire);
        // Effect and inputs come from the record saved by the take, not from the effect selected
        // after it.
        EXPECT_EQ(e.effectID, effect);
        EXPECT_EQ(e.bgInputID, 1002);
        EXPECT_EQ(e.fg1InputID, 1003);

        auto p = fgProps();
        ASSERT_EQ(p.size(), props);
        // One index runs through both groups, so the second loop starts at 5 for effect 12 and at
        // 0 for effect 5.
        size_t i = 0;
        if (effect == 12) {
            auto chroma = ctltest::decode<SceneCommonDefine::tagChromakeyAutoInfo>(
                sent(PtcCatalogue::INextVideoController_setAutoChromakeyInfo).at(0),
                ptc_unpack_SceneCommonDefine_tagChromakeyAutoInfo_wire);
            // Clip and hue go out as 0 in the automatic request although 31 and 33 were saved,
            // while the ccParam values are kept. The saved clip follows as a separate property,
            // checked below.
            EXPECT_EQ(chroma.fClip, 0.0f);
            EXPECT_EQ(chroma.fHue, 0.0f);
            EXPECT_EQ(chroma.ccParam.fccLum, 1.5f);
            EXPECT_EQ(chroma.ccParam.fybGain, 2.5f);
            for (auto id : nextctl::kPropIdTableChromakey) {
                EXPECT_EQ(p[i].ePropID, id);
                // The five chroma key properties are sent for the first foreground only.
                EXPECT_EQ(p[i].eFGNo, KeyDefine::FG1);
                ++i;
            }
            EXPECT_TRUE(p[0].bValue);      // SW_CRK_IS_CC_ON
            EXPECT_EQ(p[1].fValue, 31.0f); // AN_CRK_CLIP
            EXPECT_EQ(p[4].fValue, 34.0f); // AN_CRK_DENSITY
        }
        // The foreground is the outer loop, so a property sits at fg0 + 19 * foreground + its
        // place in the table. Reordering either table changes what the fixed indices below refer
        // to.
        for (auto fg : nextctl::kFgNoTable)
            for (auto id : nextctl::kPropIdTable) {
                EXPECT_EQ(p[i].ePropID, id);
                EXPECT_EQ(p[i].eFGNo, fg);
                EXPECT_EQ(p[i].iClientID, 7);
                EXPECT_FALSE(p[i].bIsSave);
                ++i;
            }
        const size_t fg0 = effect == 12 ? 5 : 0;
        EXPECT_TRUE(p[fg0 + 0].bValue);          // SW_DENSITY_IS_REV_PRI
        EXPECT_TRUE(p[fg0 + 2].bValue);          // SW_CROP_IS_ON
        EXPECT_EQ(p[fg0 + 4].fValue, 0.125f);    // AN_CROP_LEFT
        EXPECT_EQ(p[fg0 + 17].fValue, 0.25f);    // AN_TFORM_POS_X
        EXPECT_EQ(p[fg0 + 18].fValue, -0.5f);    // AN_TFORM_POS_Y
        // For effect 12 this is index 5 + 19 + 9 = 33, and for effect 5 it is 28.
        EXPECT_EQ(p[fg0 + 19 + 9].fValue, 7.0f); // FG 1's AN_BORDER_WIDTH
        // The run ends with a NOP on the second foreground, the one entry with the save flag set.
        // The properties in the table loop above leave it off.
        EXPECT_EQ(p.back().ePropID, KeyDefine::NOP);
        EXPECT_EQ(p.back().eFGNo, KeyDefine::FG2);
        EXPECT_TRUE(p.back().bIsSave);
        EXPECT_TRUE(next->directMode());
        // Leaves direct mode so that the next effect starts from the same state as the first.
        next->tapPGM(false);
    }
}

TEST_F(NextTakeTest, DirectModeEntryWithAnUnchangedKeyerLeavesTheEffect) {
    auto scene = effectScene(5);
    next->setCurrentSceneItem(&scene);
    next->tapTake();
    backEnd.clear();
    next->tapPGM(true);
    // No effect request; the keyer is still sent for the saved effect.
    EXPECT_EQ(backEnd.count(68, PtcCatalogue::INextVideoController_selectEffect), 0);
    // The same 19 * 2 + 1 as above; effect 5 has no chroma key group in front.
    EXPECT_EQ(backEnd.count(68, PtcCatalogue::INextVideoController_setFGProp), 39);
}

// The take saves clip 10, gain 20 and density 90. Entering direct mode sends these back and also
// writes them into the title object, undoing the later 55 and 40.
TEST_F(NextTakeTest, TitleValuesChangedAfterTheTakeComeBack) {
    auto title = titles.add(0, 3001);
    title->fClip = 10.0f;
    title->fGain = 20.0f;
    title->fDensity = 90.0f;
    next->setTitle1(3001);
    next->tapTake();
    title->fClip = 55.0f; // the operator changed the key after the take
    title->fDensity = 40.0f;
    backEnd.clear();
    next->tapPGM(true);
    // The mode requests are filtered out because this test is about the restored parts. All three
    // title properties are sent, even the gain, which did not change.
    EXPECT_EQ(without(without(journal(), "openDirectMode"), "setPreviewMode"),
              (std::vector<std::string>{"selectTitle", "setTitleOn", "setTitleProp", "setTitleProp",
                                        "setTitleProp", "selectInput", "setTransType"}));
    auto props = sent(PtcCatalogue::INextVideoController_setTitleProp);
    ASSERT_EQ(props.size(), 3u);
    const float values[3] = {10.0f, 20.0f, 90.0f};
    for (int i = 0; i < 3; ++i) {
        auto p = ctltest::decode<SceneCommonDefine::tagTitleProp>(
            props[i], ptc_unpack_SceneCommonDefine_tagTitleProp_wire);
        // Properties 0, 1 and 2 are clip, gain and density, in the order of the values array.
        EXPECT_EQ(p.property, i);
        EXPECT_EQ(p.value, values[i]);
        EXPECT_EQ(p.layer, KeyDefine::TITLE1);
        // Each value is sent as a finished move, not as a step of one still going on.
        EXPECT_TRUE(p.isMoveFinish);
    }
    EXPECT_EQ(title->fClip, 10.0f);
    EXPECT_EQ(title->fDensity, 90.0f);
}

TEST_F(NextTakeTest, OnlyAMovedLogoIsSentBack) {
    auto logo = logos.add(0, 4001);
    logo->fPosX = 0.1f;
    logo->fPosY = 0.2f;
    next->setLogo1(4001);
    next->tapTake();
    backEnd.clear();
    next->tapPGM(true);
    // The position still equals the one saved by the take, so the entry sends nothing for the
    // logo.
    EXPECT_EQ(backEnd.count(68, PtcCatalogue::INextVideoController_setLOGOPosition), 0);
    EXPECT_EQ(backEnd.count(68, PtcCatalogue::INextVideoController_selectLOGO), 0);
    next->tapPGM(false);

    // No second take follows, so the saved position is still 0.1 and 0.2 when direct mode is
    // entered again.
    logo->fPosX = 0.7f; // moved after the take
    backEnd.clear();
    next->tapPGM(true);
    auto moves = sent(PtcCatalogue::INextVideoController_setLOGOPosition);
    ASSERT_EQ(moves.size(), 1u);
    auto item = ctltest::decode<SceneCommonDefine::tagLOGOItem>(
        moves[0], ptc_unpack_SceneCommonDefine_tagLOGOItem_wire);
    EXPECT_EQ(item.iLogoID, 4001);
    // 0.1 has no exact binary form, but equality holds because the value is copied and never
    // calculated.
    EXPECT_EQ(item.fPosX, 0.1f);
    EXPECT_EQ(item.fPosY, 0.2f);
    EXPECT_EQ(item.eLogoNo, KeyDefine::LOGO1);
    // The logo object itself is moved back too, so the panel's data agrees with what was sent.
    EXPECT_EQ(logo->fPosX, 0.1f);
}

TEST_F(NextTakeTest, FirstEntryBeforeAnyTakeAndTheAuxLock) {
    aux.add(1);
    // No take yet: AUX 1 and transition 2.
    next->tapPGM(true);
    EXPECT_EQ(without(journal(), "setPreviewMode"),
              (std::vector<std::string>{"selectInput", "selectAUX", "setTransType", "openDirectMode"}));
    auto a = ctltest::decode<SceneCommonDefine::tagAuxItem>(
        sent(PtcCatalogue::INextVideoController_selectAUX).at(0),
        ptc_unpack_SceneCommonDefine_tagAuxItem_wire);
    EXPECT_EQ(a.iAuxID, 1);
    EXPECT_EQ(aux.notes.front(), "setMonitorState 1");
    next->tapPGM(false);

    // With the AUX lock on the AUX part and its monitor state stay untouched.
    next->setAux(-1);
    // This take saves the state after setAux(-1), and AUX 1 is asked for only afterwards. The
    // entry below must therefore neither select nor delete an AUX on behalf of the saved record.
    next->tapTake();
    next->setAuxLockForNotify(true);
    // Cleared before setAux(1), so the zero count at the end covers that call as well as the
    // entry.
    aux.notes.clear();
    next->setAux(1);
    backEnd.clear();
    next->tapPGM(true);
    EXPECT_EQ(backEnd.count(68, PtcCatalogue::INextVideoController_selectAUX), 0);
    EXPECT_EQ(backEnd.count(68, PtcCatalogue::INextVideoController_deleteAux), 0);
    EXPECT_EQ(std::count(aux.notes.begin(), aux.notes.end(), "setMonitorState 1"), 0);
}

TEST_F(NextTakeTest, EveryChangeInDirectModeIsATake) {
    titles.add(0, 3001);
    next->tapPGM(true);
    int takeStarts = 0;
    // Connected after the entry, so only the four changes that follow are counted: title, title
    // on/off, input and effect, one signal each.
    QObject::connect(next, &NextController::signalsTakeStart, [&] { ++takeStarts; });
    next->setTitle1(3001);
    next->setOnTitle1(false);
    auto item = inputs.getInputDataItem(1002);
    next->setCurrentInputItem(item.get());
    next->setEffect(5);
    EXPECT_EQ(takeStarts, 4);
    EXPECT_EQ(next->getSceneItem(true).iEffect, 5); // the programme view is NEXT in direct mode
    next->tapPGM(false);
    // Reset after leaving, so that the leave itself cannot count. The same title call now has to
    // stay silent.
    takeStarts = 0;
    next->setTitle1(3001);
    EXPECT_EQ(takeStarts, 0);
}

} // namespace

namespace {

// Inputs, grounds and snapshots: which request goes out for which ground, and none in direct mode.
TEST_F(NextTakeTest, InputsGroundsAndSnapshots) {
    // A local object that the controller only points to. It is detached at the end of the test,
    // before it goes out of scope.
    FakeCamera camera;
    next->setCameraController(&camera);
    auto in1001 = inputs.getInputDataItem(1001);
    auto in1002 = inputs.getInputDataItem(1002);
    auto in1003 = inputs.getInputDataItem(1003);
    next->setCurrentInputItem(in1001.get());
    next->setEffect(8); // two foregrounds
    next->selectEffectFG2();
    backEnd.clear();
    next->setCurrentInputItem(in1003.get());
    ASSERT_EQ(journal(), std::vector<std::string>{"selectEffectFGInput"});
    auto fg = ctltest::decode<SceneCommonDefine::tagInputID>(
        sent(PtcCatalogue::INextVideoController_selectEffectFGInput).at(0),
        ptc_unpack_SceneCommonDefine_tagInputID_wire);
    // The index counts foregrounds from zero, so the second foreground is 1.
    EXPECT_EQ(fg.index, 1);
    EXPECT_EQ(fg.inputID, 1003);
    // With the second foreground selected, the new input lands in iFGInput2 and the plain input
    // stays as it was.
    EXPECT_EQ(next->getCurrentSceneItem()->iInput, 1001);
    EXPECT_EQ(next->getCurrentSceneItem()->iFGInput2, 1003);

    // In direct mode the effect's input steps change NEXT and send no input request.
    next->tapTake();
    next->tapPGM(true);
    next->selectEffectBG();
    // Puts the ground back to the background after the earlier FG2 selection, so input 1002
    // becomes iBGInput, as checked below.
    status.ints["EffectSelectGroud"] = 0;
    next->setCurrentInputItem(in1002.get());
    // Cleared after the input change, so the journal shows the effect step alone: selectEffect
    // without the background and foreground input requests that normally belong to it.
    backEnd.clear();
    next->setEffect(8);
    EXPECT_EQ(journal(), std::vector<std::string>{"selectEffect"});
    EXPECT_EQ(next->getCurrentSceneItem()->iBGInput, 1002);
    next->tapPGM(false);

    // A snapshot recorded for the background is saved, not recalled.
    next->deleteEffect();
    backEnd.clear();
    next->selectCameraSnapShot(4, true);
    EXPECT_EQ(journal(), std::vector<std::string>{"saveBGSnapShot"});
    backEnd.clear();
    // A recall takes two requests: the snapshot first, then the flag that says one exists.
    next->selectCameraSnapShot(5, false);
    EXPECT_EQ(journal(), (std::vector<std::string>{"setBGSnapShot", "setIsBGSnapShotExist"}));
    // Without an effect the camera is deleted from the background whatever the ground.
    next->selectEffectFG2();
    backEnd.clear();
    next->deleteCamera();
    EXPECT_EQ(journal(), std::vector<std::string>{"deleteCAM"});
    next->setCameraController(nullptr);
}

TEST_F(NextTakeTest, SceneTransitionAuxAndLiveTitleRules) {
    trans.add(4);
    aux.add(2001);
    // A scene without a transition selects transition 2 and does not tell the sub panel.
    tagSceneItem scene;
    scene.iSceneID = 6;
    scene.iInput = 1001;
    scene.bIsTransExist = false;
    next->setCurrentSceneItem(&scene);
    EXPECT_EQ(next->getCurrentSceneItem()->iTrans, 2);
    // The back end is not cleared between the two scenes, so these counts add up: none after the
    // first scene, and the single one after the second comes from transition 4.
    EXPECT_EQ(backEnd.count(110, PtcCatalogue::ISubPanelController_setTransType), 0);
    scene.bIsTransExist = true;
    scene.iTrans = 4;
    next->setCurrentSceneItem(&scene);
    EXPECT_EQ(backEnd.count(110, PtcCatalogue::ISubPanelController_setTransType), 1);
    // A negative id falls back to transition 2, as a scene without a transition does.
    next->setTrans(-5);
    EXPECT_EQ(next->getCurrentSceneItem()->iTrans, 2);

    // setAux(-1) in direct mode clears the saved AUX part too.
    next->setAux(2001);
    // The take puts AUX 2001 into the saved record, so there is something for setAux(-1) to clear.
    next->tapTake();
    next->tapPGM(true);
    next->setAux(-1);
    EXPECT_EQ(next->savedSceneItem().iAux, -1);
    EXPECT_FALSE(next->savedSceneItem().bIsAuxExist);
    next->tapPGM(false);

    // A key change of a live-input title in layer 1 reaches the title on the same port in layer 2.
    auto live = titles.add(0, 3001);
    live->iType = 1;
    live->iPortNum = 3;
    // The twin has a different id, 3101, and shares only port 3 with the first title. The match
    // therefore goes by port.
    auto twin = titles.add(1, 3101);
    twin->iPortNum = 3;
    next->setTitle1(3001);
    SceneCommonDefine::tagTitleParam param;
    param.layer = KeyDefine::TITLE1;
    param.property = KeyDefine::TITLE_PROP_GAIN;
    param.value = 77.0f;
    // The change arrives as a report from the service, and the one value of 77 has to end up in
    // both title objects.
    next->setTitlePropCallBack(param);
    EXPECT_EQ(live->fGain, 77.0f);
    EXPECT_EQ(twin->fGain, 77.0f);
}

} // namespace
