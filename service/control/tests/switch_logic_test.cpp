// The switch logic's rules as tables over the real registry, the frame-memory bank cycle and the
// input controller's camera binding.
#include "ControlRoot.h"

#include <svccontrol/InputController.h>
#include <svccontrol/SwitchLogicController.h>

#include <j4sys_capture/LogCapture.h>
#include <svcdata/ICurrentStatusListManager.h>
#include <svcdata/SceneItemReaders.h>

using namespace controltest;
using namespace SwitchValues;

namespace {

// The logic controller is made after the base set-up and dropped before the base tear-down,
// because it holds the registry instance it was given and must not outlive the state the root
// prepares.
class SwitchLogic : public ControlRoot {
public:
    std::unique_ptr<SwitchLogicController> logic;
    void SetUp() override {
        ControlRoot::SetUp();
        logic.reset(new SwitchLogicController(IDataListManager::getInstance()));
    }
    void TearDown() override {
        logic.reset();
        ControlRoot::TearDown();
    }

    // Sets one foreground property of the NEXT state's effect.
    static void fgProp(KeyDefine::FG_NO_t fg, KeyDefine::FG_PROP_ID_t id, float value, bool flag = false) {
        // NEXT gets the whole property record in one call. The flag defaults to false, so a caller
        // with an analog property passes only its value.
        SceneCommonDefine::tagFGProp p;
        p.eFGNo = fg;
        p.ePropID = id;
        p.fValue = value;
        p.bValue = flag;
        next()->changeFGProp(p);
    }
};

// ---------------------------------------------------------------------------------------------
// Foreground cut judgement

struct FGCase {
    // The delta is added to the value read back from NEXT, so a row states a change and not an
    // absolute setting.
    const char* name;
    KeyDefine::FG_PROP_ID_t prop;
    float delta;
    bool cut;
};

class ForegroundCut : public SwitchLogic, public testing::WithParamInterface<FGCase> {};

TEST_P(ForegroundCut, ByTheChangedProperty) {
    // PGM is copied from NEXT only after the input, the effect and three properties are set, so
    // both sides start equal. The assertion on FG1 below proves that baseline; without it an
    // expected cut could come from some older difference.
    next()->selectInput(1001);
    next()->selectEffect(1);
    fgProp(KeyDefine::FG1, KeyDefine::AN_CRK_CLIP, 50.0f);
    fgProp(KeyDefine::FG1, KeyDefine::AN_TFORM_SIZE, 50.0f);
    fgProp(KeyDefine::FG1, KeyDefine::AN_TFORM_POS_X, 10.0f);
    pgm()->copyData(next());
    ASSERT_FALSE(logic->judgeFGIsCut(KeyDefine::FG1, pgm(), next()));
    // The starting value is read back because not every tested property is set above:
    // AN_TFORM_POS_Y keeps whatever the effect holds.
    float before = 0.0f;
    ASSERT_TRUE(next()->getSceneItemEffect().GetPropAnalog(KeyDefine::FG1, GetParam().prop, before));
    fgProp(KeyDefine::FG1, GetParam().prop, before + GetParam().delta);
    float after = 0.0f;
    next()->getSceneItemEffect().GetPropAnalog(KeyDefine::FG1, GetParam().prop, after);
    // This guards the rows that expect no cut. They would also pass if the new value had been
    // ignored, and then they would prove nothing.
    ASSERT_NE(before, after) << "the property did not change";
    EXPECT_EQ(GetParam().cut, logic->judgeFGIsCut(KeyDefine::FG1, pgm(), next()));
    EXPECT_FALSE(logic->judgeFGIsCut(KeyDefine::FG2, pgm(), next()));
}

// The two clip rows bracket the tolerance from a start of 50: a change to 50.04 is no cut, a
// change to 50.06 is one. Size and position stay without a cut even for changes of 20 and 5.
INSTANTIATE_TEST_SUITE_P(Properties, ForegroundCut,
                         testing::Values(FGCase{"ChromaClipBy004", KeyDefine::AN_CRK_CLIP, 0.04f, false},
                                         FGCase{"ChromaClipBy006", KeyDefine::AN_CRK_CLIP, 0.06f, true},
                                         FGCase{"SizeNever", KeyDefine::AN_TFORM_SIZE, 20.0f, false},
                                         FGCase{"PositionNever", KeyDefine::AN_TFORM_POS_X, 5.0f, false},
                                         FGCase{"PositionYNever", KeyDefine::AN_TFORM_POS_Y, 5.0f, false}),
                         [](const testing::TestParamInfo<FGCase>& i) { return i.param.name; });

// Only the keyed input differs here, 1002 on PGM against 1003 on NEXT. All properties are equal,
// so the cut can come from the input alone.
TEST_F(SwitchLogic, AnotherForegroundInputIsACut) {
    next()->selectInput(1001);
    next()->selectEffect(1);
    next()->selectEffectFGInput(KeyDefine::FG1, 1002);
    pgm()->copyData(next());
    next()->selectEffectFGInput(KeyDefine::FG1, 1003);
    EXPECT_TRUE(logic->judgeFGIsCut(KeyDefine::FG1, pgm(), next()));
}

// ---------------------------------------------------------------------------------------------
// Crosspoints and the background transition

TEST_F(SwitchLogic, CrosspointOfEveryKindOfInput) {
    // The port passed for each input need not be the expected source. The clip has port -1 and
    // still gives XPID_MEDIAPLAYER, and a still gives XPID_BKGD_FM, so the kind decides for these.
    // Inputs 1001 and 1006 give their ports 0 and 5, while -1 and the unknown id 4242 fall back to
    // black.
    const int colourBar = addInput(SceneCommonDefine::COMMON_INPUT_COLORBAR, 7);
    const int black = addInput(SceneCommonDefine::COMMON_INPUT_BLACK, 6);
    const int still = addStillInput("StillA");
    const int clip = addInput(SceneCommonDefine::COMMON_INPUT_MEDIAPLAYER_MOVIE, -1);
    const struct {
        int id;
        int source;
    } table[] = {{-1, XPID_BLACK},
                 {4242, XPID_BLACK},
                 {1001, 0},
                 {1006, 5},
                 {colourBar, XPID_COLORBAR},
                 {black, XPID_BLACK},
                 {still, XPID_BKGD_FM},
                 {clip, XPID_MEDIAPLAYER}};
    for (const auto& row : table)
        EXPECT_EQ(row.source, logic->getInputXptEnum(row.id)) << "input " << row.id;
    EXPECT_TRUE(logic->getInputIsStill(still));
    EXPECT_FALSE(logic->getInputIsStill(1001));
    EXPECT_FALSE(logic->getInputIsStill(4242));
}

TEST_F(SwitchLogic, TwoDifferentStillsAreNeverMixed) {
    const int a = addStillInput("StillA"), b = addStillInput("StillB");
    // Only two different stills turn a requested mix or wipe into a cut. The same still on both
    // sides, or a still against an ordinary input in either direction, keeps the requested type.
    const struct {
        int pgm, next, requested, result;
    } table[] = {{a, b, TRANS_MIX, TRANS_CUT},      {a, b, TRANS_WIPE, TRANS_CUT},
                 {a, a, TRANS_MIX, TRANS_MIX},      {a, 1002, TRANS_MIX, TRANS_MIX},
                 {1001, b, TRANS_WIPE, TRANS_WIPE}, {1001, 1002, TRANS_MIX, TRANS_MIX}};
    for (const auto& row : table) {
        // PGM is filled by way of NEXT: the row's PGM input is selected there and copied, and only
        // then does NEXT move on to its own input.
        next()->selectInput(row.pgm);
        pgm()->copyData(next());
        next()->selectInput(row.next);
        EXPECT_EQ(row.result, logic->getTransTypeForBkgd(row.requested, pgm(), next()))
            << row.pgm << " -> " << row.next;
    }
}

TEST_F(SwitchLogic, AnAuxShowingAClipCarriesTheEmbeddedAudio) {
    next()->selectInput(1003);
    // Input 1003 is port 2. An AUX showing a clip takes precedence over it, but an AUX on input 4
    // does not, so the answer returns to 2 and not to 4. A null scene counts as black.
    EXPECT_EQ(2, logic->getEmbeddedInputXptEnum(next()));
    next()->selectAux(addAux(SceneCommonDefine::AUX_MEDIAPLAYER_MOVIE, -1));
    EXPECT_EQ(XPID_MEDIAPLAYER, logic->getEmbeddedInputXptEnum(next()));
    next()->selectAux(addAux(SceneCommonDefine::AUX_INPUT, 4));
    EXPECT_EQ(2, logic->getEmbeddedInputXptEnum(next()));
    EXPECT_EQ(XPID_BLACK, logic->getEmbeddedInputXptEnum(nullptr));
}

// ---------------------------------------------------------------------------------------------
// Tally and GPI

TEST_F(SwitchLogic, TallyPortsAreSortedAndReducedAndAppended) {
    // Background and foreground 1 both use input 1004, which is port 3, and the title uses port 1.
    // The result must hold 3 once, with 1 before it.
    next()->selectInput(1004);
    next()->selectEffect(1); // foreground 1 keyed on
    next()->selectEffectFGInput(KeyDefine::FG1, 1004);
    const int title = addTitle(KeyDefine::TITLE1, SceneCommonDefine::TitleType_input, 1, {0, 0, 100});
    setup()->setTitleSelected(KeyDefine::TITLE1, title);
    setup()->setIsTitleDisplay(KeyDefine::TITLE1, true);
    // The vector starts with a 9 to show that the call appends: existing entries stay in front and
    // are not sorted in with the new ports, which gives 9, 1, 3.
    std::vector<int> ports{9};
    logic->getInputPortIDVectorForCameraTally(ports, next(), false);
    EXPECT_EQ((std::vector<int>{9, 1, 3}), ports);
    // The PGM side counts its own titles, not the system setup's.
    pgm()->resetData();
    pgm()->setSelectedInputID(1004);
    ports.clear();
    logic->getInputPortIDVectorForCameraTally(ports, pgm(), true);
    EXPECT_EQ((std::vector<int>{3}), ports);
}

TEST_F(SwitchLogic, GPIOutputsFollowTheirFunction) {
    setup()->setGPIFunctionOut(0, 8); // tally of input port 1 on NEXT
    setup()->setGPIFunctionOut(1, 1); // tally of input port 0 on PGM
    setup()->setGPIFunctionOut(2, 0);
    setup()->setGPIFunctionOut(3, 13);
    // Output n is bit n of the result. With 1001 on PGM and 1002 on NEXT both functions match and
    // give 1 + 2 = 3. At a take the PGM function is judged by the NEXT scene too, so 1002 / 1001
    // gives 2 and 1001 / 1002 gives 1. Outputs 2 and 3 add no bit in any row.
    const struct {
        int pgmInput, nextInput;
        bool atTake;
        int bits;
    } table[] = {{1002, 1001, false, 0}, {1001, 1002, false, 3}, {1003, 1002, false, 1},
                 {1001, 1003, false, 2}, {1002, 1001, true, 2},  {1001, 1002, true, 1}};
    for (const auto& row : table) {
        next()->selectInput(row.pgmInput);
        pgm()->copyData(next());
        next()->selectInput(row.nextInput);
        EXPECT_EQ(row.bits, logic->getGPIOutData(pgm(), next(), row.atTake))
            << row.pgmInput << " / " << row.nextInput << (row.atTake ? " at a take" : "");
    }
    // A negative port counts as black (6), which no function names.
    EXPECT_EQ(0, logic->getGPIOutData(std::vector<int>{-1, 7}, false));
}

// ---------------------------------------------------------------------------------------------
// Frame memory and frames

TEST_F(SwitchLogic, FrameMemoryOutputNumbersOfTheBankSlots) {
    // Slots 0 to 3 select title outputs 1 to 4 and logo outputs 9 to 12, and slots 4 and 5 select
    // background outputs 5 and 6. A slot outside a function's own range falls back to its first
    // output: 1, 9 or 5.
    const struct {
        int slot, title, logo, bkgd;
    } table[] = {{-1, 1, 9, 5}, {0, 1, 9, 5}, {1, 2, 10, 5}, {2, 3, 11, 5}, {3, 4, 12, 5},
                 {4, 1, 9, 5},  {5, 1, 9, 6}, {6, 1, 9, 5},  {7, 1, 9, 5}};
    for (const auto& row : table) {
        EXPECT_EQ(row.title, SwitchLogicController::getFMTitleOutNum(row.slot)) << row.slot;
        EXPECT_EQ(row.logo, SwitchLogicController::getFMLogoOutNum(row.slot)) << row.slot;
        EXPECT_EQ(row.bkgd, SwitchLogicController::getFMBKGDOutNum(row.slot)) << row.slot;
    }
}

TEST_F(SwitchLogic, FramesFromSecondsBySystemFormat) {
    // Format 1 counts 60 frames a second and format 0 counts 50, so 1.5 s is 90 or 75. A fraction
    // is not rounded up: 0.01 s at 50 is half a frame and gives 0. Formats 2 and -1 give no
    // frames.
    const struct {
        int format;
        double seconds;
        int frames;
    } table[] = {{1, 1.5, 90}, {0, 1.5, 75}, {2, 1.5, 0}, {-1, 1.5, 0}, {1, 0.05, 3}, {0, 0.01, 0}};
    for (const auto& row : table) {
        setup()->setSystemFormat(static_cast<SystemSetupDef::emSystemFormat>(row.format));
        EXPECT_EQ(row.frames, logic->getEmbeddedAudioConverg(row.seconds))
            << row.format << " " << row.seconds;
    }
    // A controller without a registry has no format to read and must answer 0 as well.
    SwitchLogicController none(nullptr);
    EXPECT_EQ(0, none.getEmbeddedAudioConverg(1.5));
}

TEST_F(SwitchLogic, TitleAndLogoLookupsLeaveTheOutputsOfAMissingItem) {
    const int title = addTitle(KeyDefine::TITLE2, SceneCommonDefine::TitleType_colorbar, 7, {1, 2, 3});
    // The outputs are filled with 9 beforehand, so an untouched value can be told from one that
    // was written. An item is looked up by layer and id together: the id of a TITLE2 entry finds
    // nothing under TITLE1.
    KeyDefine::TitleInfo_t info{9, 9, 9};
    logic->getTitleInfo(KeyDefine::TITLE2, title, info);
    EXPECT_EQ(2.0f, info.fGain);
    info = {9, 9, 9};
    logic->getTitleInfo(KeyDefine::TITLE1, title, info); // another layer's list
    EXPECT_EQ(9.0f, info.fGain);
    int port = -5;
    EXPECT_TRUE(logic->getTitleXpid(KeyDefine::TITLE2, title, port));
    EXPECT_EQ(7, port);
    const int logo = addLogo(KeyDefine::LOGO1, 0.25f, -0.5f);
    float x = 9, y = 9;
    logic->getLogoPosition(KeyDefine::LOGO1, logo, x, y);
    EXPECT_EQ(0.25f, x);
    EXPECT_EQ(-0.5f, y);
    x = y = 9;
    logic->getLogoPosition(KeyDefine::LOGO2, logo, x, y);
    EXPECT_EQ(9.0f, x);
}

// ---------------------------------------------------------------------------------------------
// Frame-memory banks

TEST(FrameMemoryBanks, EachLayerFlipsOncePerTakeCycle) {
    FrameMemoryManager* banks = FrameMemoryManager::GetInstance();
    // The bank manager is a single shared instance, so the test resets it at both ends to neither
    // inherit nor leave flipped banks.
    banks->resetForTest();
    // One base slot for each bank, indexed by bank number. The array must have an entry for each
    // of the kBankCount banks, since the loops index it up to that count.
    const int base[] = {4, 0, 2, 0, 2};
    for (int bank = 0; bank < FrameMemoryManager::kBankCount; ++bank) {
        EXPECT_EQ(base[bank], banks->getBank(bank)) << bank;
        // The second update in the same cycle must do nothing: bank 0 goes from 4 to 5 and stays
        // there. Only after ClearUpdateStatus does another update take it back from 5 to 4.
        banks->updateBank(bank);
        banks->updateBank(bank);
        EXPECT_EQ(base[bank] + 1, banks->getBank(bank)) << bank;
    }
    banks->ClearUpdateStatus();
    for (int bank = 0; bank < FrameMemoryManager::kBankCount; ++bank) {
        banks->updateBank(bank);
        EXPECT_EQ(base[bank], banks->getBank(bank)) << bank;
    }
    for (int bad : {-1, 5, 1000}) {
        EXPECT_EQ(-1, banks->getBank(bad));
        banks->updateBank(bad); // nothing
    }
    banks->resetForTest();
}

// ---------------------------------------------------------------------------------------------
// Input controller

struct InputPanel : IInputControllerCallBack {
    // The client id goes into its own member and not into this list, so an empty list means that
    // neither an initialize nor an input list reached the panel.
    std::vector<std::string> calls;
    int id = 0;
    void initialize() override { calls.push_back("initialize"); }
    void getInputListCallback(SceneCommonDefine::tagInputDataListParam l) override {
        calls.push_back("list " + std::to_string(l.clientID) + " " + std::to_string(l.count) + " " +
                        std::to_string(l.items.size()) + " " + std::to_string(l.dataSize));
    }
    void getClientID(int clientID) override { id = clientID; }
};

// The binding logs its refusals: the log goes to the test's own root.
class InputControllerBinding : public testing_support::TempRoot {};

TEST_F(InputControllerBinding, ACameraIsBoundToOneSlotAndABadSlotChangesNothing) {
    InputController c;
    SceneCommonDefine::tagBindInput bind;
    bind.cameraUUID = L"X";
    // The same camera is bound to slot 5 and then to slot 2. The second binding must empty slot 5,
    // since a camera holds one slot at a time.
    bind.inputIndex = 5;
    c.bindCameraInput(bind);
    bind.inputIndex = 2;
    c.bindCameraInput(bind);
    EXPECT_EQ(L"", c.boundCamera(5));
    EXPECT_EQ(L"X", c.boundCamera(2));
    INIT_LOGGING(L"svccontrol_tests");
    LogCapture log;
    // The bad slots lie just below the range, just above it and far beyond it. The camera name is
    // still X, so a refused binding must not release the camera's present slot 2 first.
    for (int bad : {-1, 7, 1000000}) {
        bind.inputIndex = bad;
        c.bindCameraInput(bind);
    }
    EXPECT_TRUE(log.contains("bindCameraInput refused: input slot 7 is outside 0 to 6"));
    EXPECT_TRUE(log.contains("bindCameraInput refused: input slot -1 is outside 0 to 6"));
    EXPECT_EQ(L"X", c.boundCamera(2));
    for (int slot = 0; slot < InputController::kInputSlots; ++slot)
        EXPECT_EQ(slot == 2 ? L"X" : L"", c.boundCamera(slot)) << slot;
    EXPECT_EQ(L"", c.boundCamera(7));
    // This ends the logging started above, so that it does not run on into later tests.
    ILogManager::clearUp();
}

TEST_F(InputControllerBinding, TheListIsEmptyAndOnlyForARegisteredClient) {
    InputController c;
    InputPanel a, b;
    c.registerCallBack(&a);
    c.registerCallBack(&b);
    // Ids count up from 1 in order of registration. The null callback comes third, so the request
    // for client 3 below must reach nobody.
    c.registerCallBack(nullptr);
    EXPECT_EQ(1, a.id);
    EXPECT_EQ(2, b.id);
    c.getInputList(3);
    EXPECT_TRUE(a.calls.empty() && b.calls.empty());
    c.getInputList(2);
    EXPECT_EQ((std::vector<std::string>{"list 2 0 0 0"}), b.calls);
    c.unregisterCallBack(2);
    c.getInputList(2);
    // After unregistering, the request for id 2 adds nothing, so the single earlier reply is still
    // the only one.
    EXPECT_EQ(1u, b.calls.size());
    EXPECT_TRUE(a.calls.empty());
}

} // namespace
