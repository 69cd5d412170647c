// The NEXT scene edits through the next-video service on the real registry: selection of inputs and
// scenes, the option setters, AUX, titles and logos, each checked on the ordered journal of the
// device controllers and the panel's callbacks.
#include "EditsRoot.h"

#include <svcdata/IProjectSceneListManager.h>
#include <svcdata/SceneItemReaders.h>

using namespace controltest;

namespace {

// The end of the journal after a NEXT edit by panel1 outside direct mode: the new scene, its
// thumbnail, then the GPI output. Tests put their board lines in front of it and compare the whole
// list, so an extra or misplaced call fails them.
const Lines kReply = {"panel1.setNextSceneCallBack", "panel1.setNextThumbnailScene", "utility.setGPIOData 0"};

// Appends the parts in argument order and keeps duplicates, so the result can be compared line by
// line with journal().
Lines join(std::initializer_list<Lines> parts) {
    Lines out;
    for (const Lines& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Matches a substring anywhere in a line and ignores order and count. A short fragment such as
// "framememory." therefore stands for every call of that controller, which is what the negative
// checks rely on.
bool has(const Lines& lines, const std::string& fragment) {
    for (const auto& l : lines)
        if (l.find(fragment) != std::string::npos)
            return true;
    return false;
}

// Builds requests that carry the client id of the fixture's panel, because the replies go to the
// panel registered under that id.
class Edits : public EditsRoot {
public:
    SceneCommonDefine::tagInputID input(int id) {
        SceneCommonDefine::tagInputID in;
        in.clientID = p->clientID;
        in.inputID = id;
        return in;
    }
    // The layer index counts from 0: option(0, true) addresses KeyDefine::TITLE1 in the title test
    // below.
    SceneCommonDefine::tagOptionStatus option(int layer, bool on) {
        SceneCommonDefine::tagOptionStatus s;
        s.clientID = p->clientID;
        s.index = layer;
        s.isOn = on;
        return s;
    }
};

// ---------------------------------------------------------------------------------------------
// Inputs

TEST_F(Edits, ACameraInputQueuesOnlyTheNextCrosspointAndReplies) {
    controller->selectInput(input(1002));
    // Input 1002 shows up as crosspoint 1. Comparing the complete journal also proves that no
    // picture is loaded and no take runs.
    EXPECT_EQ(join({{"switch.selectBGXpt 1 1 0"}, kReply}), journal());
    EXPECT_EQ(1002, next()->getSelectedInputID());
    EXPECT_EQ(4, FrameMemoryManager::GetInstance()->getBank(FrameMemoryManager::BANK_BKGD));
}

// Checks that one bank number is used throughout: the panel is told the bank, the picture is
// loaded into it, and the crosspoint follows.
TEST_F(Edits, AStillFlipsBank0OnceAndTheSameBankReachesPanelAndBoard) {
    const int still = addPictureInput("StillA");
    // The bank is read before and after instead of being written as a number, so the test depends
    // on the flip and not on the starting bank.
    const int before = FrameMemoryManager::GetInstance()->getBank(FrameMemoryManager::BANK_BKGD);
    controller->selectInput(input(still));
    const int bank = FrameMemoryManager::GetInstance()->getBank(FrameMemoryManager::BANK_BKGD);
    EXPECT_NE(before, bank);
    const std::string full = titleImagesFolder() + "/StillA/Full.png";
    // The order is part of the expectation: panel first, then the load of Full.png, then the
    // crosspoint. The same bank variable appears in the first two lines, so a panel and a board
    // that disagree fail here.
    EXPECT_EQ(
        join({{"panel1.setStillImageCallBack " + std::to_string(bank) + " 5",
               "framememory.selectBGFM " + full + " " + std::to_string(bank), "switch.selectBGXpt 11 1 0"},
              kReply}),
        journal());
    // A second still before the next take stays in the same bank (one flip per take cycle).
    const int other = addPictureInput("StillB");
    // Without this, front() below would be the line of the first still and would pass whatever the
    // second one did.
    fakes->journal.clear();
    controller->selectInput(input(other));
    EXPECT_EQ(bank, FrameMemoryManager::GetInstance()->getBank(FrameMemoryManager::BANK_BKGD));
    EXPECT_EQ("panel1.setStillImageCallBack " + std::to_string(bank) + " 5", journal().front());
}

// A failed load must not stop the edit: the panel is still told and the crosspoint is still
// queued, while the frame memory step drops out.
TEST_F(Edits, AStillWhosePictureCannotBeReadStillReachesThePanel) {
    const int still = addPictureInput("StillA");
    // The picture is overwritten after the input was added, so the input itself is valid and it is
    // the load during selectInput that fails.
    writeText(titleImagesFolder() + "/StillA/Full.png", "not a picture");
    controller->selectInput(input(still));
    const Lines got = journal();
    EXPECT_TRUE(has(got, "panel1.setStillImageCallBack"));
    EXPECT_FALSE(has(got, "framememory."));
    EXPECT_TRUE(has(got, "switch.selectBGXpt 11 1 0"));
}

// Calls the static helper on a bare description, with no scene or journal involved. A source id of
// -1 turns VIDEO_STILL into VIDEO_SG; with id 5 the type stays VIDEO_STILL.
TEST_F(Edits, AStillWithoutABankIsSentAsTheColourGenerator) {
    GPURenderer::_SceneDesc d = GPURenderer::defaultSceneDesc();
    d.bgSrcType = GPURenderer::VIDEO_STILL;
    d.bgSrcId = -1;
    EditsController::stillWithoutBankAsColour(d);
    EXPECT_EQ(GPURenderer::VIDEO_SG, d.bgSrcType);
    d.bgSrcType = GPURenderer::VIDEO_STILL;
    d.bgSrcId = 5;
    EditsController::stillWithoutBankAsColour(d);
    EXPECT_EQ(GPURenderer::VIDEO_STILL, d.bgSrcType);
}

TEST_F(Edits, DirectModeTakesTheInputToAirAndRepliesWithTheTake) {
    // Direct mode has to be open before the selection. The same request would otherwise stop at
    // NEXT, as the camera input test shows.
    controller->openDirectMode(p->clientID);
    controller->selectInput(input(1003));
    const Lines got = journal();
    EXPECT_EQ(1003, pgm()->getSelectedInputID());
    EXPECT_TRUE(has(got, "switch.takeFinish"));
    // The take reply follows the NEXT scene (a cut: no transition duration is set).
    const Lines tail(got.end() - 4, got.end());
    // Compared with kReply, the take callback is slotted in between the scene and the thumbnail,
    // and the GPI output stays last.
    EXPECT_EQ((Lines{"panel1.setNextSceneCallBack", "panel1.takeCutCallBack", "panel1.setNextThumbnailScene",
                     "utility.setGPIOData 0"}),
              tail);
}

TEST_F(Edits, RequestsWithoutACallbackStillSendTheGPIOutput) {
    SceneCommonDefine::tagInputID in = input(1002);
    // No panel is registered under 99, so the panel lines of kReply disappear. The crosspoint and
    // the GPI output do not depend on the sender and must remain.
    in.clientID = 99;
    controller->selectInput(in);
    EXPECT_EQ((Lines{"switch.selectBGXpt 1 1 0", "utility.setGPIOData 0"}), journal());
}

TEST_F(Edits, AForegroundInputQueuesItsNextCrosspointWithoutStills) {
    SceneCommonDefine::tagInputID in = input(1003);
    // The index counts foregrounds from 0, so 1 is FG2, which the last check reads back.
    in.index = 1;
    controller->selectEffectFGInput(in);
    EXPECT_EQ(join({{"switch.selectFGXpt 1 2 1"}, kReply}), journal());
    EXPECT_EQ(1003, next()->getFGInputID(KeyDefine::FG2));
}

TEST_F(Edits, DeleteEffectSwitchesTheKeyersOffAndLeavesACut) {
    // The take with an effect in NEXT leaves a mix as the last transition kind. The check for kind
    // 2 at the end thus proves a change and cannot pass on a leftover value.
    next()->selectEffect(1);
    controller->take(p->clientID); // a mix is the last kind now
    fakes->journal.clear();
    SceneCommonDefine::tagEffectID effect;
    effect.clientID = p->clientID;
    controller->deleteEffect(effect);
    // The keyer mask has one digit per keyer, and six ones switch all six off. Other tests here
    // show the first digit as TITLE1 and the third as LOGO1.
    EXPECT_EQ(join({{"switch.setKeyerOff 111111 1 0"}, kReply}), journal());
    EXPECT_FALSE(next()->getIsEffectExist());
    EXPECT_EQ(2, controller->lastTransitionKind());
}

// The request is sent without a client id, and both panels are answered. Each panel gets its three
// callbacks before the next panel's turn, and the list holds neither a board line nor a GPI
// output.
TEST_F(Edits, ABroadcastInDirectModeTellsEveryPanelToCut) {
    addPanel();
    controller->openDirectMode(p->clientID);
    SceneCommonDefine::tagAutoTrackDisableOthers d;
    controller->setAutoTrackDisableOthers(d);
    EXPECT_EQ(
        (Lines{"panel1.setNextSceneCallBack", "panel1.takeCutCallBack", "panel1.setNextThumbnailScene",
               "panel2.setNextSceneCallBack", "panel2.takeCutCallBack", "panel2.setNextThumbnailScene"}),
        journal());
}

// ---------------------------------------------------------------------------------------------
// Option setters and AUX

TEST_F(Edits, OptionSettersStoreNextAndInDirectModeChangePGMWithoutATake) {
    SceneCommonDefine::tagTransItem trans;
    trans.clientID = p->clientID;
    // Outside direct mode the value 4 must stay in NEXT, which is why PGM is checked for being
    // different.
    trans.transID = 4;
    controller->setTransType(trans);
    EXPECT_EQ(4, next()->getTransType());
    EXPECT_NE(4, pgm()->getTransType());
    controller->openDirectMode(p->clientID);
    // A new value, so that neither check can pass on the 4 stored before direct mode was opened.
    trans.transID = 5;
    controller->setTransType(trans);
    EXPECT_EQ(5, next()->getTransType());
    EXPECT_EQ(5, pgm()->getTransType());
    // No client id is filled in here; the speed still has to reach PGM in direct mode.
    SceneCommonDefine::tagSpeedMode speed;
    speed.speed = SceneCommonDefine::TRANSLATION_RIGHT;
    controller->transSpeed(speed);
    EXPECT_EQ(SceneCommonDefine::TRANSLATION_RIGHT, pgm()->getTransSpeed());
    // Covers all three setter calls at once: no board command, no take and no panel callback came
    // from any of them.
    EXPECT_TRUE(journal().empty());
}

// Sends the same request twice. Outside direct mode it is stored in NEXT silently; in direct mode
// it runs the transition, routes the AUX and brings it to PGM.
TEST_F(Edits, SelectAuxRunsAFullTakeOnlyInDirectMode) {
    const int aux = addAux(SceneCommonDefine::AUX_COLORBAR, -1);
    SceneCommonDefine::tagAuxItem item;
    item.iClientID = p->clientID;
    item.iAuxID = aux;
    controller->selectAUX(item);
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(aux, next()->getAuxID());
    controller->openDirectMode(p->clientID);
    controller->selectAUX(item);
    const Lines got = journal();
    EXPECT_TRUE(has(got, "switch.autoTransitionStart"));
    // The colour bar added above is expected as AUX source 7, whereas deleting the AUX routes
    // source 6.
    EXPECT_TRUE(has(got, "switch.selectAux 7"));
    // takeFinish has to be the very last line, so no panel callback may follow the take.
    EXPECT_EQ("switch.takeFinish", got.back());
    EXPECT_EQ(aux, pgm()->getAuxID());
}

// Unlike selectAUX in direct mode, this must not run a take: the complete journal is the
// assignment and the black source, with no panel reply.
TEST_F(Edits, DeleteAuxInDirectModeRoutesBlack) {
    controller->openDirectMode(p->clientID);
    controller->deleteAux(SceneCommonDefine::tagAuxID{});
    EXPECT_EQ((Lines{"switch.setAuxAssign 2", "switch.selectAux 6"}), journal());
}

TEST_F(Edits, TheAuxCleanMaskCarriesTheWireBits) {
    // A flag is true when the layer is on, and a layer that is off sets its bit: title 1 0x02,
    // title 2 0x01, logo 1 0x20, logo 2 0x10. With all four off the bits add up to 0x33.
    struct Case {
        bool t1, t2, l1, l2;
        unsigned mask;
    };
    // Switching off one layer per case pins each bit to its layer; a swap of two layers would go
    // unnoticed in the all-on and all-off cases.
    for (const Case& c : {Case{true, true, true, true, 0}, Case{false, true, true, true, 0x02},
                          Case{true, false, true, true, 0x01}, Case{true, true, false, true, 0x20},
                          Case{true, true, true, false, 0x10}, Case{false, false, false, false, 0x33}}) {
        setup()->setIsTitle1On(c.t1);
        setup()->setIsTitle2On(c.t2);
        setup()->setIsLogo1On(c.l1);
        setup()->setIsLogo2On(c.l2);
        // The list is compared whole, so lines left by the previous case would make this one fail.
        fakes->journal.clear();
        controller->setAuxClean(p->clientID);
        // to_string writes the mask in decimal, so 0x33 is expected as "51" in the journal.
        EXPECT_EQ((Lines{"panel1.disableComponentsInCleanCallBack " + std::to_string(c.mask)}), journal());
    }
}

// ---------------------------------------------------------------------------------------------
// Titles and logos

TEST_F(Edits, SetTitleOnWithALiveTitleLoadsNoFrameMemory) {
    const int t = addTitle(KeyDefine::TITLE1, SceneCommonDefine::TitleType_input, 3, {0.1f, 0.2f, 90.0f});
    // The request for setTitleOn carries a layer and a flag but no title id, so the title must
    // already be selected in both the setup and NEXT.
    setup()->setTitleSelected(KeyDefine::TITLE1, t);
    next()->selectTitle(KeyDefine::TITLE1, t);
    controller->setTitleOn(option(0, true));
    const Lines got = journal();
    EXPECT_EQ("switch.setKeyerOn 100000 1 0", got.front());
    EXPECT_FALSE(has(got, "framememory."));
    // This fragment covers both setStillImageCallBack and setLogoImageCallBack.
    EXPECT_FALSE(has(got, "ImageCallBack"));
    EXPECT_TRUE(setup()->getIsTitleDisplay(KeyDefine::TITLE1));
    EXPECT_EQ(2, controller->lastTransitionKind());
}

// Follows a title whose picture comes from a file: load into the bank, select on the board, then
// two scene descriptions to the panel around the news of the still image.
TEST_F(Edits, SelectTitleOfAStillTitleLoadsItsBankAndClearsItsKeyForThePanel) {
    const int t = ProjectItemMakers::addTitle(registry()->getProjectTitleListInstance(KeyDefine::TITLE2),
                                              SceneCommonDefine::TitleType_resource, -1,
                                              wide(addTitlerTitle("F", "t")), {0, 0, 100});
    // The layer is switched on beforehand in both places. With the layer off, its key would be
    // disabled anyway and the cleared key in the first description would prove nothing.
    setup()->setIsTitleDisplay(KeyDefine::TITLE2, true);
    next()->setTitleStatus(KeyDefine::TITLE2, true);
    SceneCommonDefine::tagTitleItem item;
    item.iClientID = p->clientID;
    item.eTitleNo = KeyDefine::TITLE2;
    item.iTitleID = t;
    controller->selectTitle(item);
    // Read after the selection, because choosing a still can flip the bank, as the background test
    // shows.
    const int bank = FrameMemoryManager::GetInstance()->getBank(FrameMemoryManager::BANK_TITLE2);
    const Lines got = journal();
    // Stops the test here on a short journal; the lines below index up to got[5] and would
    // otherwise read past its end.
    ASSERT_GE(got.size(), 6u);
    EXPECT_EQ("framememory.selectTitleFM " + titlerPicture("F/t.xml", "_m") + " " + std::to_string(bank),
              got[0]);
    // The leading 1 is TITLE2 counted from 0, and 10 is the source of the loaded picture. A live
    // title shows its port there instead, as in "switch.selectTitle 0 3 1".
    EXPECT_EQ("switch.selectTitle 1 10 1", got[1]);
    EXPECT_EQ("panel1.setNextSceneCallBack", got[2]);
    // The last number tells the panel which picture changed: 2 for TITLE2 here, 1 for TITLE1 and 5
    // for the background in the other tests.
    EXPECT_EQ("panel1.setStillImageCallBack " + std::to_string(bank) + " 2", got[5]);
    EXPECT_EQ(t, next()->getTitleID(KeyDefine::TITLE2));
    // The first description goes out with the layer's key cleared (its picture is not loaded yet).
    ASSERT_EQ(2u, p->descs.size());
    // simpleKeyDesc counts from 0, so entry 1 belongs to TITLE2. It must be off in the first
    // description and on in the second.
    EXPECT_FALSE(p->descs[0].data.simpleKeyDesc[1].enabled);
    EXPECT_TRUE(p->descs[1].data.simpleKeyDesc[1].enabled);
}

// The deletion has to clear three things together: the title in NEXT, the selection in the setup,
// where -1 means none, and the picture on air, through a take.
TEST_F(Edits, DeleteTitleInDirectModeTakesAndClearsTheSelection) {
    const int t = addTitle(KeyDefine::TITLE1, SceneCommonDefine::TitleType_input, 3, {0.1f, 0.2f, 90.0f});
    setup()->setTitleSelected(KeyDefine::TITLE1, t);
    next()->selectTitle(KeyDefine::TITLE1, t);
    controller->openDirectMode(p->clientID);
    SceneCommonDefine::tagTitleID title;
    title.clientID = p->clientID;
    title.layer = KeyDefine::TITLE1;
    controller->deleteTitle(title);
    EXPECT_TRUE(has(journal(), "switch.takeFinish"));
    EXPECT_EQ(-1, setup()->getTitleSelected(KeyDefine::TITLE1));
    EXPECT_FALSE(next()->getIsTitleExist(KeyDefine::TITLE1));
}

TEST_F(Edits, AFinalTitleValueInDirectModeReachesBothSidesANonFinalOnlyPGM) {
    const int t = addTitle(KeyDefine::TITLE1, SceneCommonDefine::TitleType_input, 3, {0.1f, 0.2f, 90.0f});
    setup()->setTitleSelected(KeyDefine::TITLE1, t);
    next()->selectTitle(KeyDefine::TITLE1, t);
    // PGM needs the same title before direct mode opens, so that the property change has a title
    // to act on there.
    pgm()->copyData(next());
    controller->openDirectMode(p->clientID);
    SceneCommonDefine::tagTitleProp prop;
    prop.clientID = p->clientID;
    prop.layer = KeyDefine::TITLE1;
    prop.property = KeyDefine::TITLE_PROP_GAIN;
    prop.value = 0.5f;
    prop.isMoveFinish = true;
    controller->setTitleProp(prop);
    Lines board;
    // Keeps the operation with its layer and the final side digit and drops the values between.
    // "switch.setTitleInfo 0" is 21 characters long, so the cut works for one-digit layers and
    // sides.
    for (const auto& l : journal())
        if (l.rfind("switch.setTitleInfo", 0) == 0)
            board.push_back(l.substr(0, 21) + " " + l.substr(l.size() - 1));
    // Side 1 is NEXT and side 0 is PGM, so a final value is sent to NEXT first and to PGM second.
    EXPECT_EQ((Lines{"switch.setTitleInfo 0 1", "switch.setTitleInfo 0 0"}), board);
    EXPECT_TRUE(has(journal(), "panel1.setTitlePropCallBack 1 0 1 0.5"));

    // Moves the clock on, so that a rate limit like the one in the logo test cannot swallow the
    // non-final change.
    advanceMs(100);
    prop.isMoveFinish = false;
    fakes->journal.clear();
    controller->setTitleProp(prop);
    board.clear();
    for (const auto& l : journal())
        if (l.rfind("switch.setTitleInfo", 0) == 0)
            board.push_back(l.substr(0, 21) + " " + l.substr(l.size() - 1));
    EXPECT_EQ((Lines{"switch.setTitleInfo 0 0"}), board);
}

// Three moves at 0, 10 and 11 ms: x = 1 passes, x = 3 falls into the window and is dropped, and x
// = 4 passes because it is final, although just 11 ms have gone by.
TEST_F(Edits, LogoMovesShareTheRateLimitWindowAndAFinalMoveAlwaysPasses) {
    const int logo = addLogo(KeyDefine::LOGO1, 0.0f, 0.0f);
    next()->selectLogo(KeyDefine::LOGO1, logo);
    SceneCommonDefine::tagLOGOItem move;
    move.iClientID = p->clientID;
    move.eLogoNo = KeyDefine::LOGO1;
    move.iLogoID = logo;
    move.fPosX = 1.0f;
    move.fPosY = 2.0f;
    controller->setLOGOPosition(move);
    advanceMs(10);
    move.fPosX = 3.0f;
    controller->setLOGOPosition(move);
    advanceMs(1);
    move.fPosX = 4.0f;
    move.bIsFinal = true;
    controller->setLOGOPosition(move);
    Lines board;
    // Keeps board and panel lines in one list, so the check also covers their order within each
    // move.
    for (const auto& l : journal())
        if (l.rfind("switch.setLOGOPosition", 0) == 0 || l.rfind("panel1.setLOGOPositionCallBack", 0) == 0)
            board.push_back(l);
    EXPECT_EQ((Lines{"switch.setLOGOPosition 0 1 2 1", "panel1.setLOGOPositionCallBack 1 1 2",
                     "switch.setLOGOPosition 0 4 2 1", "panel1.setLOGOPositionCallBack 1 4 2"}),
              board);
    EXPECT_FLOAT_EQ(4.0f, next()->getLogoPosX(KeyDefine::LOGO1));
}

// Recalls a scene that has its own title and logo while both layers are protected. The protected
// items must win, but the background input still comes from the scene.
TEST_F(Edits, SceneRecallKeepsAProtectedTitleAndShowsAProtectedLogo) {
    const int kept = addTitle(KeyDefine::TITLE1, SceneCommonDefine::TitleType_input, 3, {0, 0, 100});
    const int still = ProjectItemMakers::addTitle(registry()->getProjectTitleListInstance(KeyDefine::TITLE1),
                                                  SceneCommonDefine::TitleType_resource, -1,
                                                  wide(addTitlerTitle("F", "s")), {0, 0, 100});
    const int protectedLogo = addLogo(KeyDefine::LOGO1, 0.25f, 0.5f);
    const int sceneLogo = addLogo(KeyDefine::LOGO1, -0.5f, -0.25f);
    // The scene's items differ visibly from the protected ones: a still title against a live one,
    // and a logo at -0.5, -0.25 against 0.25, 0.5. Each check below can therefore tell which one
    // was used.
    ProjectItemMakers::SceneParts parts;
    parts.input = 1003;
    parts.title1 = still;
    parts.logo1 = sceneLogo;
    const int scene = ProjectItemMakers::addScene(registry()->getProjectSceneSerializerInstance(), parts);
    ASSERT_GE(scene, 0);

    // The items are selected in NEXT and in the setup before protection is switched on, so that
    // there is something to protect.
    next()->selectTitle(KeyDefine::TITLE1, kept);
    next()->selectLogo(KeyDefine::LOGO1, protectedLogo);
    setup()->setTitleSelected(KeyDefine::TITLE1, kept);
    setup()->setLogoSelected(KeyDefine::LOGO1, protectedLogo);
    for (bool title : {true, false}) {
        SceneCommonDefine::tagOptionIsProtect prot;
        prot.clientID = p->clientID;
        prot.index = 0;
        prot.isProtect = true;
        if (title)
            controller->setTitleIsProtect(prot);
        else
            controller->setLogoIsProtect(prot);
    }
    // Drops whatever the protection requests journaled; the checks below must see the recall
    // alone.
    fakes->journal.clear();
    SceneCommonDefine::tagSceneID id;
    id.clientID = p->clientID;
    id.sceneID = scene;
    controller->selectScene(id);
    const Lines got = journal();
    // A still image callback here would mean that the scene's own title had been taken, as the
    // test without protection shows.
    EXPECT_FALSE(has(got, "panel1.setStillImageCallBack"));
    EXPECT_TRUE(has(got, "panel1.setLogoImageCallBack"));
    EXPECT_TRUE(has(got, "switch.setLOGOPosition 0 0.25 0.5 1"));
    // The board keeps the protected live title (port 3) and shows the protected logo at its place.
    EXPECT_TRUE(has(got, "switch.selectTitle 0 3 1"));
    // Digit one is TITLE1 and digit three LOGO1, so both protected layers are keyed on together.
    EXPECT_TRUE(has(got, "switch.setKeyerOn 101000 1 0"));
    // Starting at -1 makes a getter that leaves its output untouched show up in the comparison.
    int protectedTitleId = -1, protectedLogoId = -1;
    next()->getProtectIDTitle(KeyDefine::TITLE1, protectedTitleId);
    next()->getProtectIDLogo(KeyDefine::LOGO1, protectedLogoId);
    EXPECT_EQ(kept, protectedTitleId);
    EXPECT_EQ(protectedLogo, protectedLogoId);
    EXPECT_EQ(kept, setup()->getTitleSelected(KeyDefine::TITLE1));
    EXPECT_EQ(1003, next()->getSelectedInputID());
}

// The counterpart without protection: the same kind of scene title is now loaded, announced to the
// panel and stored as the title of NEXT.
TEST_F(Edits, SceneRecallWithoutProtectionShowsTheScenesStillTitle) {
    const int still = ProjectItemMakers::addTitle(registry()->getProjectTitleListInstance(KeyDefine::TITLE1),
                                                  SceneCommonDefine::TitleType_resource, -1,
                                                  wide(addTitlerTitle("F", "s")), {0, 0, 100});
    ProjectItemMakers::SceneParts parts;
    parts.input = 1003;
    parts.title1 = still;
    const int scene = ProjectItemMakers::addScene(registry()->getProjectSceneSerializerInstance(), parts);
    SceneCommonDefine::tagSceneID id;
    id.clientID = p->clientID;
    id.sceneID = scene;
    controller->selectScene(id);
    const int bank = FrameMemoryManager::GetInstance()->getBank(FrameMemoryManager::BANK_TITLE1);
    const Lines got = journal();
    EXPECT_TRUE(has(got, "panel1.setStillImageCallBack " + std::to_string(bank) + " 1"));
    EXPECT_EQ(still, next()->getTitleID(KeyDefine::TITLE1));
    // The recall first tells the panel the scene with every key cleared, then the whole scene.
    ASSERT_EQ(2u, p->descs.size());
    // Checks both title keys and both logo keys in the first description.
    for (int k = 0; k < 2; ++k) {
        EXPECT_FALSE(p->descs[0].data.simpleKeyDesc[k].enabled);
        EXPECT_FALSE(p->descs[0].data.logoKeyDesc[k].enabled);
    }
}

// Compares the stored NEXT file before and after a recall, so the edit must have been written to
// disk by the time selectScene returns.
TEST_F(Edits, ASceneRecallIsStoredAsNext) {
    ProjectItemMakers::SceneParts parts;
    parts.input = 1004;
    const int scene = ProjectItemMakers::addScene(registry()->getProjectSceneSerializerInstance(), parts);
    const std::string file = narrow(IPathManagerEx::getInstance()->getCurrentStatusPath()) + "/NextB.xml";
    const std::string before = testing_support::TempRootGuard::readFile(file);
    SceneCommonDefine::tagSceneID id;
    id.clientID = p->clientID;
    id.sceneID = scene;
    controller->selectScene(id);
    const std::string after = testing_support::TempRootGuard::readFile(file);
    EXPECT_NE(before, after);
    // A changed file alone could come from any stored field, so the recalled scene's id is looked
    // up in its own element. On failure the first 2000 characters of the file are printed.
    EXPECT_NE(after.find("<miISelectedSceneID>" + std::to_string(scene) + "</miISelectedSceneID>"),
              std::string::npos)
        << after.substr(0, 2000);
}

} // namespace
