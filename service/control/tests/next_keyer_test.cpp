// Foreground keyer properties, the auto chroma key and the camera snapshots of the NEXT scene through
// the next-video service, checked on the journal of the device controllers and the panels' callbacks;
// the renderer's record is read back with Python's struct.
#include "EditsRoot.h"

#include <payload/FGPropTable.h>

#include <svcdata/SceneItemReaders.h>

#include <cstdio>
#include <sstream>

using namespace controltest;
using namespace KeyDefine;

namespace {

// Ignores the position and number of matches; tests that care about order compare the whole list
// instead. The unnamed namespace keeps this copy local to its source file.
bool has(const Lines& lines, const std::string& fragment) {
    for (const auto& l : lines)
        if (l.find(fragment) != std::string::npos)
            return true;
    return false;
}

// Gives each test a NEXT scene with effect 1, background 1001 and foreground 1 keyed on with input
// 1002. Requests then go through the controller, while change() prepares NEXT without touching the
// board.
class Keyer : public EditsRoot {
public:
    void SetUp() override {
        EditsRoot::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the lines below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        next()->selectInput(1001);
        next()->selectEffect(1);
        next()->selectEffectBGInput(1001);
        next()->selectEffectFGInput(FG1, 1002);
        change(SW_IS_KEY_ON, true);
        // Removes whatever the preparation journaled, so that tests can compare the complete
        // journal from their first request on.
        fakes->journal.clear();
    }
    // A change of NEXT alone (no service, no board).
    void change(FG_PROP_ID_t id, bool on) {
        // The foreground number is left at its default; the tests read the result back as fg1.
        SceneCommonDefine::tagFGProp p;
        p.ePropID = id;
        p.bValue = on;
        next()->changeFGProp(p);
    }
    // The last argument becomes bIsSave, which decides whether NEXT is also written to disk. The
    // local p hides the fixture's panel, hence this->p for the client id.
    SceneCommonDefine::tagFGProp prop(FG_PROP_ID_t id, float value, bool final = false) {
        SceneCommonDefine::tagFGProp p;
        p.iClientID = this->p->clientID;
        p.ePropID = id;
        p.fValue = value;
        p.bIsSave = final;
        return p;
    }
    std::string nextFile() {
        return narrow(IPathManagerEx::getInstance()->getCurrentStatusPath()) + "/NextB.xml";
    }
    // Returns the complete text, so a test can detect a store by comparing two readings without
    // knowing the format.
    static std::string fileText(const std::string& path) {
        return testing_support::TempRootGuard::readFile(path);
    }
    // Keeps lines that start with "switch." and preserves their order; panel, camera and frame
    // memory lines drop out.
    static Lines boardLines(const Lines& all) {
        Lines out;
        for (const auto& l : all)
            if (l.rfind("switch.", 0) == 0)
                out.push_back(l);
        return out;
    }
};

TEST_F(Keyer, ANonFinalChangeReachesPanelsAndBoardButIsNotStored) {
    const std::string before = fileText(nextFile());
    controller->setFGProp(prop(AN_BORDER_LUM, 42.0f));
    // The panel hears first and the board last. Side 1 is NEXT and the 0 after it is foreground 1,
    // followed by the property id and its value.
    EXPECT_EQ(
        (Lines{"panel1.setFGPropCallBack 1", "panel1.setNextSceneCallBack", "panel1.setNextThumbnailScene",
               "switch.setFGPropAnalog 1 0 " + std::to_string(AN_BORDER_LUM) + " 42"}),
        journal());
    // The value is already in NEXT in memory even though the file on disk has not changed.
    EXPECT_FLOAT_EQ(42.0f, next()->getSceneItemEffect().fg1.border.colorParam.fLum);
    EXPECT_EQ(before, fileText(nextFile()));
    controller->setFGProp(prop(AN_BORDER_LUM, 43.0f, true));
    EXPECT_NE(before, fileText(nextFile()));
}

// With the chroma key on, the crop properties are renamed on their way to the board: left edge to
// mask left, crop switch to mask switch. The values pass through unchanged, so -50 stays -50.
TEST_F(Keyer, CropChangesWithTheChromaKeyOnReachTheBoardAsMaskChanges) {
    // Set directly in NEXT, so the switch to chroma key leaves no line in the journal compared
    // below.
    change(SW_IS_CRK, true);
    controller->setFGProp(prop(AN_CROP_LEFT, -50.0f));
    // The same switch request is sent again in the second half, so any difference in the board
    // lines comes from the chroma key.
    SceneCommonDefine::tagFGProp on = prop(SW_CROP_IS_ON, 0.0f);
    on.bValue = true;
    controller->setFGProp(on);
    EXPECT_EQ((Lines{"switch.setFGPropAnalog 1 0 " + std::to_string(AN_CRK_MASK_LEFT) + " -50",
                     "switch.setFGPropSwitch 1 0 " + std::to_string(SW_CRK_IS_MASK_ON) + " 1"}),
              boardLines(journal()));
    // Without the chroma key the same changes are crop changes, the switch with its density.
    change(SW_IS_CRK, false);
    fakes->journal.clear();
    controller->setFGProp(prop(AN_CROP_LEFT, -40.0f));
    controller->setFGProp(on);
    // Here the crop switch brings a third line with the density of the foreground. journalArg
    // formats that number the way the fakes write it, which an ordinary conversion might not.
    EXPECT_EQ((Lines{"switch.setFGPropAnalog 1 0 " + std::to_string(AN_CROP_LEFT) + " -40",
                     "switch.setFGPropSwitch 1 0 " + std::to_string(SW_CROP_IS_ON) + " 1",
                     "switch.setFGPropAnalogDensity 1 0 " +
                         device_fakes::journalArg(next()->getSceneItemEffect().fg1.density.fDensity) + " 1"}),
              boardLines(journal()));
}

TEST_F(Keyer, AFinalNopOnlyStoresNext) {
    controller->setFGProp(prop(AN_BORDER_SAT, 12.0f));
    // Read after the non-final change, so the text does not yet hold the saturation of 12. The
    // difference found below is what the NOP stored.
    const std::string before = fileText(nextFile());
    fakes->journal.clear();
    controller->setFGProp(prop(NOP, 0.0f, true));
    EXPECT_TRUE(journal().empty());
    EXPECT_NE(before, fileText(nextFile()));
}

// A reset in direct mode has to expand into the single transform properties, and for each of them
// the NEXT call must come before the PGM call.
TEST_F(Keyer, ATransformResetInDirectModeSendsEveryTransformPropertyToBothSidesNextFirst) {
    change(SW_TFORM_IS_ON, true);
    controller->openDirectMode(p->clientID);
    const std::string before = fileText(nextFile());
    controller->setFGProp(prop(SW_TFORM_RESET, 0.0f));
    const Lines board = boardLines(journal());
    for (int id : {SW_TFORM_IS_ON, AN_TFORM_SIZE, SW_TFORM_ROT_IS_ROT_V, AN_TFORM_ROT_ANGLE, AN_TFORM_POS_X,
                   AN_TFORM_POS_Y}) {
        // The 0 is foreground 1, and the spaces around the id keep a short id from matching inside
        // a longer one. In "switch.setFGPropAnalog 1 0 <id> 42" the key matches right after the
        // side digit.
        const std::string key = " 0 " + std::to_string(id) + " ";
        int nextAt = -1, pgmAt = -1;
        for (int i = 0; i < static_cast<int>(board.size()); ++i) {
            if (board[i].find(key) == std::string::npos)
                continue;
            if (board[i].find("switch.setFGProp") == 0 && board[i].find("Prop") != std::string::npos) {
                // The side is the first number after the operation name, so "Switch 1 " or "Analog
                // 1 " marks NEXT and anything else counts as PGM.
                const bool nextSide = board[i].find("Switch 1 ") != std::string::npos ||
                                      board[i].find("Analog 1 ") != std::string::npos;
                // Refers to the slot of the side just found. The slot is filled once, so a later
                // repeat of the property does not move its position.
                int& at = nextSide ? nextAt : pgmAt;
                if (at < 0)
                    at = i;
            }
        }
        EXPECT_GE(nextAt, 0) << KeyDefine::GetFGPropName(id);
        // Also fails when PGM got nothing: pgmAt is then still -1, which is not greater than a
        // valid position.
        EXPECT_GT(pgmAt, nextAt) << KeyDefine::GetFGPropName(id);
    }
    // The reset ends with one final NOP: NEXT is stored with the type's defaults.
    EXPECT_NE(before, fileText(nextFile()));
    SceneCommonDefine::tagSceneItemEffect defaults;
    // The defaults depend on the effect type, so the id must be copied in before SetDefaultValue
    // runs.
    defaults.iID = next()->getSceneItemEffect().iID;
    defaults.SetDefaultValue();
    EXPECT_FLOAT_EQ(defaults.fg1.tform.fSize, next()->getSceneItemEffect().fg1.tform.fSize);
    EXPECT_FLOAT_EQ(defaults.fg1.tform.fSize, pgm()->getSceneItemEffect().fg1.tform.fSize);
}

// One reset request stands for several properties, and the panels have to hear of each. The exact
// count of six also rules out a doubled echo.
TEST_F(Keyer, AGroupResetEchoesEachPropertyToThePanels) {
    controller->setFGProp(prop(SW_BORDER_RESET, 0.0f));
    int echoes = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& l : journal())
        echoes += l == "panel1.setFGPropCallBack 1";
    EXPECT_EQ(1 + 5, echoes); // the reset, then border on, width, lum, sat, hue
}

// Type 0 opens the crop fully, from -100 to 100 both ways. Type 1 pulls left and right in to -75
// and 75 and keeps the full height.
TEST_F(Keyer, ACropResetAppliesTheRectangleOfItsType) {
    struct Case {
        int reset;
        float left, right, top, bottom;
    };
    for (const Case& c : {Case{0, -100, 100, 100, -100}, Case{1, -75, 75, 100, -100}}) {
        SceneCommonDefine::tagFGProp r = prop(MODE_CROP_RESET, 0.0f);
        // Mode properties carry their choice in iValue, while analog ones use fValue and switches
        // bValue.
        r.iValue = c.reset;
        controller->setFGProp(r);
        const auto& crop = next()->getSceneItemEffect().fg1.crop.cropParam;
        EXPECT_FLOAT_EQ(c.left, crop.fLeft);
        EXPECT_FLOAT_EQ(c.right, crop.fRight);
        EXPECT_FLOAT_EQ(c.top, crop.fTop);
        EXPECT_FLOAT_EQ(c.bottom, crop.fBottom);
    }
}

// Choosing the automatic mode is a matter for the panels: they get the sample area to draw, and
// the board receives no command at all.
TEST_F(Keyer, TheChromaKeyModeRepliesTheAutoAreaToEachPanelAndSendsNothingToTheBoard) {
    SceneCommonDefine::tagFGProp mode = prop(MODE_CRK, 0.0f);
    mode.iValue = SceneCommonDefine::CHROMAKEY_MODE_AUTO;
    controller->setFGProp(mode);
    EXPECT_TRUE(has(journal(), "panel1.area "));
    EXPECT_TRUE(boardLines(journal()).empty());
}

// The panel sends the area in its own coordinates and the service converts it before storing: the
// point 373.5, 209.5 becomes the origin 0, 0, and size 7 becomes 2.
TEST_F(Keyer, TheSampleAreaIsStoredInKeyCoordinates) {
    SceneCommonDefine::tagChromakeyAutoArea area;
    area.clientID = p->clientID;
    area.fCentX = 373.5f;
    area.fCentY = 209.5f;
    area.fSize = 7.0f;
    controller->setAutoChromakeySampleArea(area);
    // The echo carries the converted numbers, the same ones read back from NEXT below.
    EXPECT_EQ((Lines{"panel1.area 0 0 2"}), journal());
    SceneCommonDefine::tagChromakeyAutoArea stored;
    next()->getChromakeyAutoArea(stored);
    EXPECT_FLOAT_EQ(0.0f, stored.fCentX);
    EXPECT_FLOAT_EQ(0.0f, stored.fCentY);
    EXPECT_FLOAT_EQ(2.0f, stored.fSize);
    // Another client id is not registered: nothing changes.
    area.clientID = 77;
    area.fCentX = 0.0f;
    fakes->journal.clear();
    controller->setAutoChromakeySampleArea(area);
    // An unregistered sender gets a stricter answer here than with selectInput, which queues the
    // crosspoint even for an unknown client: this request leaves no line at all.
    EXPECT_TRUE(journal().empty());
}

// Follows one colour cancel result along three ways: to both panels, into NEXT, and into the byte
// image of the renderer's scene description.
TEST_F(Keyer, TheColourCancelResultReachesEveryPanelAndTheRenderersRecord) {
    RecordingPanel& second = addPanel();
    SceneCommonDefine::tagChromakeyAutoInfo info;
    // Sent by the second panel, so the line for panel1 proves that the result goes beyond the
    // sender.
    info.clientID = second.clientID;
    info.fClip = 9.0f;
    info.ccParam.fccLum = 12.5f;
    info.ccParam.fccSat = 3.0f;
    info.ccParam.fccHue = -7.0f;
    controller->setAutoChromakeyInfo(info);
    EXPECT_EQ((Lines{"panel1.autoinfo 1 12.5", "panel2.autoinfo 2 12.5"}), journal());
    EXPECT_FLOAT_EQ(12.5f, next()->getSceneItemEffect().fg1.chromakey.ccParam.fccLum);

    GPURenderer::_SceneDesc desc;
    edits().gpuScene()->GetSceneData(desc);
    uint8_t bytes[GPURenderer::kSceneDescImageSize];
    ASSERT_TRUE(GPURenderer::writeImage(desc, bytes, sizeof bytes));
    const std::string file = tempRoot.root().string() + "/desc.bin";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Python opens it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    // The first DME key's chroma-key block starts at 8 + 108; ccLum, ccSat, ccHue at +32, +36, +40.
    const std::string cmd = std::string(PYTHON3) +
                            " -c \"import struct,sys; b=open(sys.argv[1],'rb').read(); "
                            "print(len(b), *struct.unpack_from('<3f', b, 156))\" " +
                            file;
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    char out[128] = {};
    // Reads up to the end of the output or 127 bytes, whichever comes first, and must happen
    // before pclose.
    const size_t n = fread(out, 1, sizeof out - 1, pipe);
    pclose(pipe);
    // The newline comes from Python's print. 12.5, 3 and -7 are exact in a 32-bit float, so they
    // print without rounding digits.
    EXPECT_EQ("828 12.5 3.0 -7.0\n", std::string(out, n));
}

// The sweep of a routed foreground, each board call shown as its operation and property name.
Lines sweepNames(const Lines& board) {
    Lines out;
    // Turns each board line into the operation without its "switch." prefix of seven characters,
    // so the order of the sweep can be compared without its values.
    for (const auto& l : board) {
        std::istringstream in(l);
        std::string op;
        int area = 0, fg = 0, id = 0;
        in >> op >> area >> fg;
        // Just these two operations have a property id as their third number. Density and key type
        // calls are therefore listed by operation name alone.
        if (op == "switch.setFGPropSwitch" || op == "switch.setFGPropAnalog") {
            in >> id;
            out.push_back(op.substr(7) + " " + GetFGPropName(id));
        } else {
            out.push_back(op.substr(7));
        }
    }
    return out;
}

TEST_F(Keyer, TheSweepSendsTheTwentyFiveIdsChromaKeyGroupOnlyWithTheChromaKey) {
    // The scene item is built by hand and passed straight to the sweep, so the state of NEXT plays
    // no part.
    SceneCommonDefine::tagSceneItem item;
    item.bIsEffectExist = true;
    item.sceneItemEffect.iID = 3;
    item.sceneItemEffect.SetDefaultValue();
    // The order both variants are built around. A density call follows the density, crop and
    // border switches and the border width, so the same name appears four times.
    const Lines common = {"setFGPropSwitch SW_DENSITY_IS_REV_PRI", "setFGPropAnalogDensity",
                          "setFGPropSwitch SW_CROP_IS_ON",         "setFGPropAnalogDensity",
                          "setFGPropAnalog AN_CROP_LEFT",          "setFGPropAnalog AN_CROP_RIGHT",
                          "setFGPropAnalog AN_CROP_TOP",           "setFGPropAnalog AN_CROP_BOTTOM",
                          "setFGPropSwitch SW_BORDER_IS_ON",       "setFGPropAnalogDensity",
                          "setFGPropAnalog AN_BORDER_WIDTH",       "setFGPropAnalogDensity",
                          "setFGPropAnalog AN_BORDER_LUM",         "setFGPropAnalog AN_BORDER_SAT",
                          "setFGPropAnalog AN_BORDER_HUE",         "setFGPropSwitch SW_TFORM_IS_ON",
                          "setFGPropAnalog AN_TFORM_SIZE",         "setFGPropSwitch SW_TFORM_ROT_IS_ROT_V",
                          "setFGPropAnalog AN_TFORM_ROT_ANGLE",    "setFGPropAnalog AN_TFORM_POS_X",
                          "setFGPropAnalog AN_TFORM_POS_Y"};
    edits().sendSwitcherFGPropAll(item, 1, FG1);
    // With the chroma key off, the mask switch goes ahead of the common part and the chroma key
    // group is left out.
    Lines off = {"setKeyTypeIsChromakey", "setFGPropSwitch SW_CRK_IS_MASK_ON"};
    off.insert(off.end(), common.begin(), common.end());
    EXPECT_EQ(off, sweepNames(journal()));

    // With the chroma key on: its group too, and the crop ids as the mask's.
    item.sceneItemEffect.fg1.chromakey.bIsOn = true;
    fakes->journal.clear();
    edits().sendSwitcherFGPropAll(item, 1, FG1);
    const Lines got = sweepNames(journal());
    // With the chroma key on, the two switches trade places: the crop switch comes early, and the
    // mask switch stands where the crop switch was. The list ends at the first mask edge, enough
    // to show the renaming.
    const Lines head = {"setKeyTypeIsChromakey",           "setFGPropSwitch SW_CROP_IS_ON",
                        "setFGPropAnalog AN_CRK_WIN_CROP", "setFGPropAnalog AN_CRK_WIN_ANGLE",
                        "setFGPropSwitch SW_CRK_IS_CC_ON", "setFGPropSwitch SW_CRK_IS_DISABLE_OTHERS_ON",
                        "setFGPropAnalog AN_CRK_CLIP",     "setFGPropAnalog AN_CRK_GAIN",
                        "setFGPropAnalog AN_CRK_HUE",      "setFGPropAnalog AN_CRK_DENSITY",
                        "setFGPropAnalog AN_CRK_CC_LUM",   "setFGPropAnalog AN_CRK_CC_SAT",
                        "setFGPropAnalog AN_CRK_CC_HUE",   "setFGPropSwitch SW_DENSITY_IS_REV_PRI",
                        "setFGPropAnalogDensity",          "setFGPropSwitch SW_CRK_IS_MASK_ON",
                        "setFGPropAnalog AN_CRK_MASK_LEFT"};
    // Guards the iterator arithmetic below, which needs at least as many lines as the expected
    // head.
    ASSERT_GE(got.size(), head.size());
    EXPECT_EQ(head, Lines(got.begin(), got.begin() + head.size()));
}

// ---------------------------------------------------------------------------------------------
// Camera snapshots: cameras 1, 2 and 5 are connected; port 0 is camera 1, port 1 camera 2, port 2
// camera 5, port 6 (an input beyond the card's ports) camera 5 as well.

class Snapshots : public Keyer {
public:
    // Id of the input at port 6, or -1 until SetUp has added it.
    int farInput = -1;
    void SetUp() override {
        Keyer::SetUp();
        if (HasFatalFailure())
            return;
        for (unsigned camera : {1u, 2u, 5u}) {
            // The braces zero the fields that are not set here.
            CamMessage::tagCamMessage m{};
            m.type = 3;
            m.camID = camera;
            m.isOn = true;
            CameraNotifyCenter::GetInstance().OnCamMsgReceived(m);
        }
        setup()->setRemoteControl(0, SystemSetupDef::SYSTEM_VISCA1);
        setup()->setRemoteControl(1, SystemSetupDef::SYSTEM_VISCA2);
        setup()->setRemoteControl(2, SystemSetupDef::SYSTEM_VISCA5);
        // Port 6 shares camera 5 with port 2. The camera is connected, so a missing command for
        // this input can be put down to its port number alone.
        setup()->setRemoteControl(6, SystemSetupDef::SYSTEM_VISCA5);
        farInput = addInput(SceneCommonDefine::COMMON_INPUT_INPUT, 6);
        ASSERT_GT(farInput, 0);
        fakes->journal.clear();
    }
    // The notify center is a singleton and outlives the fixture; without the reset, the connected
    // cameras would carry over into later tests.
    void TearDown() override {
        CameraNotifyCenter::GetInstance().resetForTest();
        Keyer::TearDown();
    }
    Lines cameraLines() {
        Lines out;
        for (const auto& l : journal())
            if (l.rfind("camera.", 0) == 0)
                out.push_back(l);
        return out;
    }
    // Writes all three sources and their snapshots into NEXT. Foreground 1 is already keyed on by
    // Keyer::SetUp, so just foreground 2 has to be switched on here.
    void scene(int bg, int bgSnapshot, int fg1, int fg1Snapshot, int fg2, int fg2Snapshot) {
        next()->selectEffectBGInput(bg);
        next()->setBGSnapShot(bgSnapshot);
        next()->selectEffectFGInput(FG1, fg1);
        next()->setFGSnapShot(FG1, fg1Snapshot);
        next()->selectEffectFGInput(FG2, fg2);
        next()->setFGSnapShot(FG2, fg2Snapshot);
        SceneCommonDefine::tagFGProp on;
        on.eFGNo = FG2;
        on.ePropID = SW_IS_KEY_ON;
        on.bValue = true;
        next()->changeFGProp(on);
    }
};

TEST_F(Snapshots, TheRecallMapSendsOneSnapshotPerCameraBackgroundFirst) {
    struct Case {
        const char* name;
        int bg, bgSs, fg1, fg1Ss, fg2, fg2Ss;
        Lines expected;
    };
    // In the first case 1001 is camera 1 for both background and foreground 1, so snapshot 3 beats
    // 7, and 1003 adds camera 5 with 9. In the second, the commands come out as cameras 1, 2, 5
    // although the background is camera 5.
    const std::vector<Case> cases = {
        {"same camera: the background wins",
         1001,
         3,
         1001,
         7,
         1003,
         9,
         {"camera.selectCameraSnapShotAndInquiry 1 3", "camera.selectCameraSnapShotAndInquiry 5 9"}},
        {"ascending camera positions",
         1003,
         4,
         1002,
         6,
         1001,
         8,
         {"camera.selectCameraSnapShotAndInquiry 1 8", "camera.selectCameraSnapShotAndInquiry 2 6",
          "camera.selectCameraSnapShotAndInquiry 5 4"}},
        {"snapshot 0 recalls nothing", 1001, 0, 1002, 0, 1003, 0, {}},
        {"a port of 6 or more is never offered", farInput, 5, 1002, -1, 1003, 0, {}},
        {"foreground 1 before foreground 2",
         1002,
         0,
         1003,
         2,
         1003,
         3,
         {"camera.selectCameraSnapShotAndInquiry 5 2"}},
    };
    for (const Case& c : cases) {
        // Each case overwrites all six settings, so nothing remains from the one before. A
        // snapshot of 0 or -1 expects no command.
        scene(c.bg, c.bgSs, c.fg1, c.fg1Ss, c.fg2, c.fg2Ss);
        fakes->journal.clear();
        edits().judgeToSetSSMsgToCamera();
        EXPECT_EQ(c.expected, cameraLines()) << c.name;
    }
}

// Storing and recalling are separate: the snapshot number always lands in NEXT here, but a command
// goes out when the camera behind the input's port is connected.
TEST_F(Snapshots, ASnapshotForTheBackgroundIsStoredAndRecalledOnAConnectedCamera) {
    next()->selectEffectBGInput(1002);
    SceneCommonDefine::tagBGSnapShot bg;
    bg.clientID = p->clientID;
    bg.snapshotID = 4;
    controller->setBGSnapShot(bg);
    // Input 1002 is port 1, which SetUp mapped to camera 2, hence camera 2 with snapshot 4.
    EXPECT_EQ((Lines{"camera.selectCameraSnapShotAndInquiry 2 4"}), cameraLines());
    EXPECT_EQ(4, next()->getBGSnapShotInfo().iID);
    // Camera 3 is not connected: stored, no command.
    setup()->setRemoteControl(1, SystemSetupDef::SYSTEM_VISCA3);
    fakes->journal.clear();
    // Differs from the stored 4, so the last check proves that this request was stored as well.
    bg.snapshotID = 6;
    controller->setBGSnapShot(bg);
    EXPECT_TRUE(cameraLines().empty());
    EXPECT_EQ(6, next()->getBGSnapShotInfo().iID);
}

// Without a system setup the request cannot be kept as sent: on with port 3 is stored as off with
// port -1, and the panel still gets its scene callback.
TEST_F(Snapshots, DisableOthersWithoutASystemSetupIsStoredClearedWithPortMinus1) {
    edits().dropSystemSetup();
    SceneCommonDefine::tagAutoTrackDisableOthers d;
    d.bIsOn = true;
    d.iPortNum = 3;
    controller->setAutoTrackDisableOthers(d);
    SceneCommonDefine::tagSceneItem item;
    // Stops the test if NEXT cannot be read, because the checks below would then look at a default
    // item.
    ASSERT_TRUE(SceneItemReaders::readSceneItem(next(), item));
    EXPECT_FALSE(item.autoTrackDisableOthers.bIsOn);
    EXPECT_EQ(-1, item.autoTrackDisableOthers.iPortNum);
    EXPECT_TRUE(has(journal(), "panel1.setNextSceneCallBack"));
}

} // namespace
