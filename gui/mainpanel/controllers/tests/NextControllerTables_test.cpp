// The next controller's tables and rules: rates, control signals, the keyer property map both
// ways, effect size codes, the programme queries, protect and error ids, the status restore, and
// the option controller in front of it.
#include <mainpaneltest/NextTestSupport.h>

#include <mainpanelcontrollers/MainAudioMixerControllerNotify.h>
#include <mainpanelcontrollers/MainCameraController.h>
#include <mainpanelcontrollers/MainCameraControllerNotify.h>
#include <mainpanelcontrollers/MainCurrentStatusManagerCallBack.h>
#include <mainpanelcontrollers/MainMediaPlayerNotify.h>
#include <mainpanelcontrollers/MainStreamingControllerNotify.h>
#include <mainpanelcontrollers/MainSubPanelControllerNotify.h>
#include <mainpanelcontrollers/OptionController.h>
#include <mainpanelcontrollers/PowerController.h>
#include <mainpanelcontrollers/TransController.h>
#include <mainpanelshell/MainMessageController.h>

#include <IMessageCenter.h>
#include <IPowerManager.h>
#include <payload/FGPropTable.h>
#include <ptc_catalogue.h>
#include <ptc_records_MessageDefine.h>
#include <ptc_records_SceneCommonDefine.h>

#include <gtest/gtest.h>

#include <cmnfw/Clock.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <type_traits>

using namespace nexttest;
using SceneCommonDefine::tagSceneItem;
using SceneCommonDefine::tagSceneItemEffect;
using SceneCommonDefine::tagSceneItemFG_t;

namespace {

// The tests lean on these entries: inputs 1001, 1002 and 1003 sit on ports 0, 1 and 2, effect 5 is
// of type 1 (one foreground) and effect 8 of type 2 (two). Changing an id, a port or a type here
// changes expected values further down.
class NextTablesTest : public NextTest {
protected:
    void SetUp() override {
        NextTest::SetUp();
        inputs.add(1001, 0);
        inputs.add(1002, 1);
        inputs.add(1003, 2);
        effects.types = {{5, 1}, {8, 2}};
        // The key is spelled this way in the status cache, so it has to be matched letter for
        // letter; RestoreCases uses the same spelling.
        status.ints["EffectSelectGroud"] = 0;
    }
};

// The status value is the rate plus one, except that -1 stays -1. The mode is defined for rates 0
// to 2 alone: rate 5 gives mode 0 but still status 6, so the two results have to be checked apart.
TEST(NextRates, RateTable) {
    struct Case {
        int rate, mode, status;
    };
    for (const Case c : {Case{0, 1, 1}, Case{1, 2, 2}, Case{2, 3, 3}, Case{-1, 0, -1}, Case{5, 0, 6}}) {
        SCOPED_TRACE(c.rate);
        auto r = nextctl::rateChoice(c.rate);
        EXPECT_EQ(r.mode, c.mode);
        EXPECT_EQ(r.status, c.status);
    }
}

TEST_F(NextTablesTest, RatesReachTheServiceAndTheStatusCache) {
    // Rate 5 lies outside the table, which splits the two receivers: the service is sent speed 0,
    // while the cache keeps 5 + 1 = 6.
    next->setTransitionSpeed(5);
    // The first call is decoded before the second rate is set, so the speed checked below belongs
    // to rate 5.
    auto speed = ctltest::decode<SceneCommonDefine::tagSpeedMode>(
        sent(PtcCatalogue::INextVideoController_transSpeed).at(0),
        ptc_unpack_SceneCommonDefine_tagSpeedMode_wire);
    EXPECT_EQ(speed.speed, 0);
    EXPECT_EQ(status.value("TransType"), 6);
    next->setTransitionSpeed(2);
    EXPECT_EQ(status.value("TransType"), 3);
    // The getter and the scene record hold the status form, not the rate that was passed in:
    // setting 2 reads back as 3.
    EXPECT_EQ(next->getTransitionSpeed(), 3);
    EXPECT_EQ(next->getCurrentSceneItem()->eTranslationType, 3);
}

// The power controller's destruction waits 5 s on the process clock; a manual clock is moved on.
void clearPowerController(ManualClock& clock) {
    // Written by this thread and read by the mover, hence atomic.
    std::atomic<bool> done{false};
    // The wait blocks the thread that calls clearInstance, so the time has to be moved on from
    // another one. Each turn adds 500 ms of manual time for about 1 ms of real time, so the 5 s
    // wait is over after some ten turns.
    std::thread mover([&] {
        while (!done.load()) {
            clock.advance(std::chrono::milliseconds(500));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    PowerController::clearInstance();
    // Set only once the destruction has returned; stopping the mover sooner could leave the wait
    // without a clock that moves. The join must follow before this function ends, because the
    // mover holds references to the local flag and to the caller's clock.
    done = true;
    mover.join();
}

TEST_F(NextTablesTest, ControlSignalsInAndOutOfDirectMode) {
    ManualClock clock;
    // Installed before the power controller is used, so that its wait on destruction runs on
    // manual time. The clock is a local object and has to be taken out again before the test
    // returns.
    Clock::install(&clock);
    MainMessageController::getInstance()->initialize(nextFactory.get());
    PowerController::getInstance()->setMainPanelFactory(nextFactory.get());
    int hardwareTakes = 0, fanErrors = 0;
    QObject::connect(next, &NextController::signalHardwareTake, [&] { ++hardwareTakes; });
    QObject::connect(next, &NextController::signalFanError, [&] { ++fanErrors; });
    // Gives the ids of the messages posted since the last clear of the back-end, in the order they
    // were sent, so one comparison covers both which messages went out and how many.
    auto posted = [&] {
        std::vector<int> ids;
        for (const auto& s : backEnd.to(65, PtcCatalogue::IMessageCenter_postMessage))
            ids.push_back(ctltest::decode<MessageDefine::_tagMessageParam>(
                              s, ptc_unpack_MessageDefine__tagMessageParam_wire)
                              .messageID);
        return ids;
    };
    // Signal 1 asks for a take, but only outside direct mode; signal 3 reports the fan in both
    // modes. Signals 4 and 5 raise no Qt signal here and post messages 166 and 167 instead, and 2
    // and 6 leave no trace in the counters or the messages.
    struct Case {
        bool direct;
        int signal;
        int takes, fans;
        std::vector<int> messages;
    };
    for (const Case& c : {Case{false, 1, 1, 0, {}}, Case{true, 1, 0, 0, {}}, Case{false, 3, 0, 1, {}},
                          Case{true, 3, 0, 1, {}}, Case{false, 4, 0, 0, {166}}, Case{true, 5, 0, 0, {167}},
                          Case{false, 2, 0, 0, {}}, Case{false, 6, 0, 0, {}}}) {
        SCOPED_TRACE(std::to_string(c.signal) + (c.direct ? " direct" : ""));
        // The mode is switched only when the case needs the other one, and before the counters and
        // the back-end are cleared, so that whatever the switch itself causes is not counted for
        // the signal.
        if (c.direct != next->directMode())
            next->tapPGM(c.direct);
        hardwareTakes = fanErrors = 0;
        backEnd.clear();
        next->controlSignalNotify(static_cast<SceneCommonDefine::emControlSignal>(c.signal));
        EXPECT_EQ(hardwareTakes, c.takes);
        EXPECT_EQ(fanErrors, c.fans);
        EXPECT_EQ(posted(), c.messages);
    }
    // Closing 166 does nothing; closing 167 powers the system off.
    backEnd.clear();
    // One parameter is used for all three emissions with only its id changed. The 167 handler must
    // therefore ignore the first emission, which carries 166, and still be connected for the
    // second.
    MessageDefine::tagCloseParam close;
    close.messageID = 166;
    emit MainMessageController::getInstance()->signalCloseMessage(close);
    EXPECT_EQ(backEnd.count(71, PtcCatalogue::IPowerManager_powerOff), 0);
    close.messageID = 167;
    emit MainMessageController::getInstance()->signalCloseMessage(close);
    EXPECT_EQ(backEnd.count(71, PtcCatalogue::IPowerManager_powerOff), 1);
    emit MainMessageController::getInstance()->signalCloseMessage(close); // disconnected after one
    EXPECT_EQ(backEnd.count(71, PtcCatalogue::IPowerManager_powerOff), 1);
    MainMessageController::clearInstance();
    // This comes before the clock is uninstalled: the destruction waits on the process clock, and
    // only the manual one is moved on by the helper.
    clearPowerController(clock);
    Clock::install(nullptr);
}

// Every keyer property id and the field it stands for, written down apart from the shared table.
struct PropField {
    KeyDefine::FG_PROP_ID_t id;
    char kind; // f float, b switch, m mode
    // Returns an address inside the record it is given, so the same row serves FG1 and FG2, and
    // the pointer is good only as long as that record.
    std::function<void*(tagSceneItemFG_t&)> field;
};

// The crop fields appear under two sets of ids: AN_CROP_LEFT and AN_CRK_MASK_LEFT both lead to
// crop.cropParam.fLeft, and the two switches share crop.bIsOn. The table is built on the first
// call and lives until the program ends, so the returned reference may be kept.
const std::vector<PropField>& propFields() {
    static const std::vector<PropField> table = {
        {KeyDefine::SW_IS_KEY_ON, 'b', [](tagSceneItemFG_t& f) -> void* { return &f.bIsKeyOn; }},
        {KeyDefine::SW_IS_CRK, 'b', [](tagSceneItemFG_t& f) -> void* { return &f.chromakey.bIsOn; }},
        {KeyDefine::MODE_CRK, 'm', [](tagSceneItemFG_t& f) -> void* { return &f.chromakey.eMode; }},
        {KeyDefine::SW_CRK_IS_CC_ON, 'b',
         [](tagSceneItemFG_t& f) -> void* { return &f.chromakey.bColorCancel; }},
        {KeyDefine::SW_CRK_IS_DISABLE_OTHERS_ON, 'b',
         [](tagSceneItemFG_t& f) -> void* { return &f.chromakey.bDisableOthers; }},
        {KeyDefine::AN_CRK_CLIP, 'f', [](tagSceneItemFG_t& f) -> void* { return &f.chromakey.fClip; }},
        {KeyDefine::AN_CRK_GAIN, 'f', [](tagSceneItemFG_t& f) -> void* { return &f.chromakey.fGain; }},
        {KeyDefine::AN_CRK_HUE, 'f', [](tagSceneItemFG_t& f) -> void* { return &f.chromakey.fHue; }},
        {KeyDefine::AN_CRK_DENSITY, 'f', [](tagSceneItemFG_t& f) -> void* { return &f.chromakey.fDensity; }},
        {KeyDefine::AN_CRK_CC_LUM, 'f',
         [](tagSceneItemFG_t& f) -> void* { return &f.chromakey.ccParam.fccLum; }},
        {KeyDefine::AN_CRK_CC_SAT, 'f',
         [](tagSceneItemFG_t& f) -> void* { return &f.chromakey.ccParam.fccSat; }},
        {KeyDefine::AN_CRK_CC_HUE, 'f',
         [](tagSceneItemFG_t& f) -> void* { return &f.chromakey.ccParam.fccHue; }},
        {KeyDefine::AN_DENSITY_DENSITY, 'f',
         [](tagSceneItemFG_t& f) -> void* { return &f.density.fDensity; }},
        {KeyDefine::SW_CROP_IS_ON, 'b', [](tagSceneItemFG_t& f) -> void* { return &f.crop.bIsOn; }},
        {KeyDefine::SW_CRK_IS_MASK_ON, 'b', [](tagSceneItemFG_t& f) -> void* { return &f.crop.bIsOn; }},
        {KeyDefine::MODE_CROP_RESET, 'm', [](tagSceneItemFG_t& f) -> void* { return &f.crop.eResetType; }},
        {KeyDefine::AN_CROP_LEFT, 'f', [](tagSceneItemFG_t& f) -> void* { return &f.crop.cropParam.fLeft; }},
        {KeyDefine::AN_CROP_RIGHT, 'f',
         [](tagSceneItemFG_t& f) -> void* { return &f.crop.cropParam.fRight; }},
        {KeyDefine::AN_CROP_TOP, 'f', [](tagSceneItemFG_t& f) -> void* { return &f.crop.cropParam.fTop; }},
        {KeyDefine::AN_CROP_BOTTOM, 'f',
         [](tagSceneItemFG_t& f) -> void* { return &f.crop.cropParam.fBottom; }},
        {KeyDefine::AN_CRK_MASK_LEFT, 'f',
         [](tagSceneItemFG_t& f) -> void* { return &f.crop.cropParam.fLeft; }},
        {KeyDefine::AN_CRK_MASK_RIGHT, 'f',
         [](tagSceneItemFG_t& f) -> void* { return &f.crop.cropParam.fRight; }},
        {KeyDefine::AN_CRK_MASK_TOP, 'f',
         [](tagSceneItemFG_t& f) -> void* { return &f.crop.cropParam.fTop; }},
        {KeyDefine::AN_CRK_MASK_BOTTOM, 'f',
         [](tagSceneItemFG_t& f) -> void* { return &f.crop.cropParam.fBottom; }},
        {KeyDefine::SW_BORDER_IS_ON, 'b', [](tagSceneItemFG_t& f) -> void* { return &f.border.bIsOn; }},
        {KeyDefine::AN_BORDER_WIDTH, 'f', [](tagSceneItemFG_t& f) -> void* { return &f.border.fWidth; }},
        {KeyDefine::AN_BORDER_LUM, 'f',
         [](tagSceneItemFG_t& f) -> void* { return &f.border.colorParam.fLum; }},
        {KeyDefine::AN_BORDER_SAT, 'f',
         [](tagSceneItemFG_t& f) -> void* { return &f.border.colorParam.fSat; }},
        {KeyDefine::AN_BORDER_HUE, 'f',
         [](tagSceneItemFG_t& f) -> void* { return &f.border.colorParam.fHue; }},
        {KeyDefine::SW_TFORM_IS_ON, 'b', [](tagSceneItemFG_t& f) -> void* { return &f.tform.bIsOn; }},
        {KeyDefine::AN_TFORM_SIZE, 'f', [](tagSceneItemFG_t& f) -> void* { return &f.tform.fSize; }},
        {KeyDefine::SW_TFORM_ROT_IS_ROT_V, 'b',
         [](tagSceneItemFG_t& f) -> void* { return &f.tform.rotParam.bIsRotV; }},
        {KeyDefine::AN_TFORM_ROT_ANGLE, 'f',
         [](tagSceneItemFG_t& f) -> void* { return &f.tform.rotParam.fAngle; }},
        {KeyDefine::AN_TFORM_POS_X, 'f',
         [](tagSceneItemFG_t& f) -> void* { return &f.tform.posParam.fPosX; }},
        {KeyDefine::AN_TFORM_POS_Y, 'f',
         [](tagSceneItemFG_t& f) -> void* { return &f.tform.posParam.fPosY; }},
    };
    return table;
}

// The property callback stores each id into its field of the right FG, and reading the record back
// (as direct mode sends it) gives the value again.
TEST_F(NextTablesTest, EveryKeyerPropertyToItsFieldAndBack) {
    for (int fgNo : {0, 1}) {
        for (const PropField& row : propFields()) {
            SCOPED_TRACE(std::string(KeyDefine::GetFGPropName(row.id)) + " FG " + std::to_string(fgNo));
            tagSceneItemEffect& effect = next->getCurrentSceneItem()->sceneItemEffect;
            // Starting each row from a default record keeps a value left by an earlier row from
            // passing for this one, which matters because the crop and mask ids share their
            // fields.
            effect = tagSceneItemEffect();
            SceneCommonDefine::tagFGProp prop;
            prop.eFGNo = static_cast<KeyDefine::FG_NO_t>(fgNo);
            prop.ePropID = row.id;
            // All three value members are filled, so the callback has to choose by the property id
            // which one to store. 42.5 has an exact float form, which allows the plain equality
            // checks below.
            prop.fValue = 42.5f;
            prop.bValue = true;
            prop.iValue = 2;
            next->setFGPropCallBack(prop);
            // FG number 0 is fg1 and 1 is fg2. Both references point into the live NEXT record, so
            // they show what the callback has just written.
            tagSceneItemFG_t& target = fgNo == 0 ? effect.fg1 : effect.fg2;
            tagSceneItemFG_t& other = fgNo == 0 ? effect.fg2 : effect.fg1;
            // The expected state of the other foreground is taken from a new default record, the
            // same state the live one was reset to above.
            const tagSceneItemFG_t untouched =
                fgNo == 0 ? tagSceneItemEffect().fg2 : tagSceneItemEffect().fg1;
            switch (row.kind) {
            case 'f':
                EXPECT_EQ(*static_cast<float*>(row.field(target)), 42.5f);
                break;
            case 'b':
                EXPECT_TRUE(*static_cast<bool*>(row.field(target)));
                break;
            // Modes are enumerations in the record and are read here through their 32-bit integer
            // form.
            default:
                EXPECT_EQ(*static_cast<int32_t*>(row.field(target)), 2);
                break;
            }
            // Comparing the written images covers the whole foreground record without naming its
            // fields, so a callback that writes to both foregrounds is caught whichever field it
            // touches.
            uint8_t a[SceneCommonDefine::kSceneItemFGImageSize], b[SceneCommonDefine::kSceneItemFGImageSize];
            SceneCommonDefine::writeImage(other, a);
            SceneCommonDefine::writeImage(untouched, b);
            EXPECT_EQ(std::memcmp(a, b, sizeof a), 0) << "the other FG changed";
            SceneCommonDefine::tagFGProp back;
            // Asserted rather than expected, since the value members of back mean nothing when the
            // read reports failure.
            ASSERT_TRUE(nextctl::readFGProp(effect, prop.eFGNo, row.id, back));
            if (row.kind == 'f')
                EXPECT_EQ(back.fValue, 42.5f);
            else if (row.kind == 'b')
                EXPECT_TRUE(back.bValue);
            else
                EXPECT_EQ(back.iValue, 2);
        }
    }
    // The priority switch is the effect record's own, whatever the FG number.
    for (int fgNo : {0, 1}) {
        auto& effect = next->getCurrentSceneItem()->sceneItemEffect;
        // Cleared in each round; otherwise the true stored for the first FG number would let the
        // second round pass without a write.
        effect.bIsFGRevPriority = false;
        SceneCommonDefine::tagFGProp prop;
        prop.eFGNo = static_cast<KeyDefine::FG_NO_t>(fgNo);
        prop.ePropID = KeyDefine::SW_DENSITY_IS_REV_PRI;
        prop.bValue = true;
        next->setFGPropCallBack(prop);
        EXPECT_TRUE(effect.bIsFGRevPriority) << fgNo;
    }
    // Ids without a field store nothing.
    for (auto id :
         {KeyDefine::NOP, KeyDefine::SW_CRK_RESET, KeyDefine::SW_IS_RESIZER_ON, KeyDefine::AN_CRK_WIN_CROP}) {
        SceneCommonDefine::tagFGProp prop;
        prop.ePropID = id;
        // readFGProp reports an id that has no field by returning false, so a caller must look at
        // the result before it uses the property.
        EXPECT_FALSE(nextctl::readFGProp(tagSceneItemEffect(), KeyDefine::FG1, id, prop));
    }
}

TEST_F(NextTablesTest, ChromaKeyModeAndOnlyViewSignals) {
    // The lists record each emission with its value, so the comparison at the end shows the number
    // and the order of the signals as well.
    std::vector<bool> modes, views;
    QObject::connect(next, &NextController::signalChromakeyModeChanged, [&](bool a) { modes.push_back(a); });
    QObject::connect(next, &NextController::signalChromakeyOnlyViewChanged,
                     [&](bool a) { views.push_back(a); });
    SceneCommonDefine::tagFGProp prop;
    prop.ePropID = KeyDefine::MODE_CRK;
    // Only mode 1 is signalled as true. Modes 0 and 2 both come out as false, and the second false
    // shows that the signal follows each callback, not just a change of its value.
    for (int v : {1, 0, 2}) {
        prop.iValue = v;
        next->setFGPropCallBack(prop);
    }
    // The same property object goes on with iValue still at 2; for a switch id only bValue counts,
    // so the view list gets a single true and the mode list stays at three entries.
    prop.ePropID = KeyDefine::SW_CRK_IS_DISABLE_OTHERS_ON;
    prop.bValue = true;
    next->setFGPropCallBack(prop);
    EXPECT_EQ(modes, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(views, (std::vector<bool>{true}));
}

// The size of a one-foreground effect becomes its code by the nearest tenth. Truncating ten times
// the float turned 0.7f into 6 (code 0: the foreground got size 0 and vanished) and 0.9f into 8.
TEST(NextSizes, SizeCodesBothWays) {
    struct Case {
        float size;
        int code;
    };
    // Only three sizes have a code: 1.0 gives 1, 0.8 gives 2 and 0.7 gives 3. Size 0.9 rounds to
    // nine tenths, which has no code, and so ends at 0 just as size 0.0 does.
    for (const Case c : {Case{1.0f, 1}, Case{0.9f, 0}, Case{0.8f, 2}, Case{0.7f, 3}, Case{0.0f, 0}}) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(nextctl::effectSizeCode(c.size), c.code);
    }
    struct Back {
        int code;
        float size;
    };
    // Codes outside 1 to 3 all turn into size 0, here 0 and 4. The equality is exact, so the
    // function has to return the very float named in the row.
    for (const Back b : {Back{1, 1.0f}, Back{2, 0.8f}, Back{3, 0.7f}, Back{0, 0.0f}, Back{4, 0.0f}}) {
        SCOPED_TRACE(b.code);
        EXPECT_EQ(nextctl::effectSizeOfCode(b.code), b.size);
        // The way back holds only for codes that have a size: code 4 becomes 0.0 and would return
        // as 0.
        if (b.code >= 1 && b.code <= 3) {
            EXPECT_EQ(nextctl::effectSizeCode(nextctl::effectSizeOfCode(b.code)), b.code);
        }
    }
}

TEST_F(NextTablesTest, ATypeOneEffectTakesItsSizeCodeFromTheEffectPane) {
    for (float size : {0.7f, 0.9f, 1.0f}) {
        SCOPED_TRACE(size);
        // The pane's size is read when the effect is set, so it has to be in place first. Setting
        // effect 5 again with another size must work the code out anew: 0.7 gives 3, 0.9 gives 0
        // and 1.0 gives 1.
        effects.fgData.fSize = size;
        next->setEffect(5);
        EXPECT_EQ(next->getCurrentSceneItem()->eEffectSize, nextctl::effectSizeCode(size));
    }
}

TEST_F(NextTablesTest, ForegroundInputsAndTheProgrammeView) {
    // The scene names both foreground inputs from the start, so the answers below depend on the
    // effect's type and not on a missing id.
    tagSceneItem scene;
    scene.iSceneID = 3;
    scene.bIsEffectExist = true;
    scene.iEffect = 5; // one foreground
    scene.iInput = 1001;
    scene.iBGInput = 1001;
    scene.iFGInput1 = 1002;
    scene.iFGInput2 = 1003;
    next->setCurrentSceneItem(&scene);
    EXPECT_EQ(next->getFGInputID(KeyDefine::FG1, false), 1002);
    EXPECT_EQ(next->getFGInputID(KeyDefine::FG2, false), -1); // type 1 has no second foreground
    EXPECT_EQ(next->getFGInputID(KeyDefine::FG1, true), -1);  // nothing went to air yet
    // Only the effect changes: effect 8 is of type 2, so the same iFGInput2 that was answered with
    // -1 under effect 5 now comes back as 1003.
    scene.iEffect = 8;
    next->setCurrentSceneItem(&scene);
    EXPECT_EQ(next->getFGInputID(KeyDefine::FG2, false), 1003);
    // The type of an effect is looked up through the effect controller. Without one the second
    // foreground cannot be confirmed, and the answer is -1 although the scene still holds 1003.
    next->setIEffectController(nullptr);
    EXPECT_EQ(next->getFGInputID(KeyDefine::FG2, false), -1);
    next->setIEffectController(&effects);
    // The argument true asks for the programme's record. Outside direct mode that is the PGM
    // scene; once direct mode is on, NEXT is itself on air and the same call returns the current
    // scene, so the programme and NEXT queries agree. The checks compare addresses, not contents.
    EXPECT_EQ(&next->getSceneItem(true), &next->pgmSceneItem());
    next->tapPGM(true);
    EXPECT_EQ(&next->getSceneItem(true), next->getCurrentSceneItem());
    EXPECT_EQ(next->getFGInputID(KeyDefine::FG2, true), next->getCurrentSceneItem()->iFGInput2);
    EXPECT_EQ(next->getBGInputID(true), next->getBGInputID(false));
}

TEST_F(NextTablesTest, ExportingQueries) {
    auto titleItem = titles.add(0, 3001);
    logos.add(0, 4001);
    next->setTitle1(3001);
    next->setLogo1(4001);
    auto in1001 = inputs.getInputDataItem(1001);
    auto in1003 = inputs.getInputDataItem(1003);
    // Nothing has been taken yet, and input 1001 already counts as exporting because it is
    // selected in NEXT; 1003 is in neither scene and does not.
    next->setCurrentInputItem(in1001.get());
    EXPECT_TRUE(next->getInputIsExporting(in1001.get()));
    EXPECT_FALSE(next->getInputIsExporting(in1003.get()));
    // The AUX side is matched by text: input 1003 was added on port 2, so the string 2 makes it
    // count as exporting although no scene uses it. It is cleared afterwards so that the title and
    // logo checks rest on the scenes alone.
    aux.exporting = L"2"; // AUX shows port 2
    EXPECT_TRUE(next->getInputIsExporting(in1003.get()));
    aux.exporting.clear();
    EXPECT_TRUE(next->getTitle1IsExporting(titleItem.get()));
    EXPECT_TRUE(next->getLogo1IsExporting(4001));
    // The take puts the title and the logo on air, and the next two calls change NEXT only. The
    // queries must stay true from the programme's record until the second take carries the changes
    // over.
    next->tapTake();
    next->setOnLogo1(false);
    next->deleteTitle1();
    EXPECT_TRUE(next->getTitle1IsExporting(titleItem.get())); // still on air
    EXPECT_TRUE(next->getLogo1IsExporting(4001));
    // A logo that is in PGM but not displayed there is not exporting.
    next->tapTake();
    EXPECT_FALSE(next->getLogo1IsExporting(4001));
    EXPECT_FALSE(next->getTitle1IsExporting(titleItem.get()));
    // A title on AUX is recognised by the path of its middle image, where an input is recognised
    // by its port.
    aux.exporting = titleItem->wstrMiddleImagePath;
    EXPECT_TRUE(next->getTitle1IsExporting(titleItem.get()));
}

TEST_F(NextTablesTest, ProtectAndErrorIds) {
    titles.add(0, 3001);
    titles.add(0, 3002);
    next->setTitle1(3001);
    next->setProtectTitle1(true);
    // The protection goes to two places: the status cache, from which it can be read again, and
    // the service, which is told exactly once.
    EXPECT_EQ(status.value("ProtectTitle1"), 1);
    EXPECT_EQ(backEnd.count(68, PtcCatalogue::INextVideoController_setTitleIsProtect), 1);
    tagSceneItem scene;
    scene.iSceneID = 9;
    scene.bIsTitle1Exist = true;
    scene.iTitle1 = 3002;
    scene.iInput = 1001;
    // The scene brings title 3002, but the protected 3001 stays in NEXT. Recalling a scene and
    // saving one therefore take different paths, as the next call shows with the same scene.
    next->setCurrentSceneItem(&scene);
    EXPECT_EQ(next->getCurrentSceneItem()->iTitle1, 3001); // protected
    next->setSaveSceneItem(&scene);
    EXPECT_EQ(next->getCurrentSceneItem()->iTitle1, 3002); // saving ignores the protection
    // The protection has to go before the next step, or the scene's title would again be kept out
    // of NEXT.
    next->setProtectTitle1(false);

    // A title whose file is missing stays in NEXT with display off, the scene's flag cleared too.
    scene.iTitle1 = -3001;
    scene.bIsTitle1Display = true;
    // The call also writes to the scene it is given: the caller's own display flag is false
    // afterwards, so a caller that needs the original flags must keep a copy.
    next->setCurrentSceneItem(&scene);
    EXPECT_EQ(next->getCurrentSceneItem()->iTitle1, -3001);
    EXPECT_FALSE(next->getCurrentSceneItem()->bIsTitle1Display);
    EXPECT_FALSE(scene.bIsTitle1Display);
    EXPECT_TRUE(next->getTitle1IsError());

    // Logos: -2 is the error logo, -3 deletes.
    logos.add(0, 4001);
    next->setLogo1(4001);
    backEnd.clear();
    // The error logo is still a selection: the service gets selectLOGO, not deleteLOGO, and the
    // logo's display can be switched on afterwards.
    next->setLogo1(-2);
    EXPECT_EQ(journal(), std::vector<std::string>{"selectLOGO"});
    EXPECT_TRUE(next->getLogo1IsError());
    backEnd.clear();
    next->setOnLogo1(true); // works on the error logo
    EXPECT_EQ(journal(), std::vector<std::string>{"setLOGOOn"});
    backEnd.clear();
    // The delete id is not stored: the service gets a single deleteLOGO and the scene's logo
    // becomes -1, the value for none, which also ends the error state.
    next->setLogo1(-3);
    EXPECT_EQ(journal(), std::vector<std::string>{"deleteLOGO"});
    EXPECT_EQ(next->getCurrentSceneItem()->iLogo1, -1);
    EXPECT_FALSE(next->getLogo1IsError());
    backEnd.clear();
    next->setOnLogo1(true); // no logo: nothing
    next->deleteTitle1();
    backEnd.clear();
    next->setOnTitle1(true); // no title: nothing
    EXPECT_TRUE(journal().empty());
    // A logo id of -3 is no error logo, a title id of -3 is an error title.
    tagSceneItem s2;
    s2.iSceneID = 10;
    s2.bIsLogo1Exist = true;
    s2.iLogo1 = -3;
    s2.bIsTitle1Exist = true;
    s2.iTitle1 = -3;
    next->setCurrentSceneItem(&s2);
    EXPECT_FALSE(next->getLogo1IsError());
    EXPECT_EQ(next->getCurrentSceneItem()->iLogo1, -1); // unknown logo cleared
    EXPECT_TRUE(next->getTitle1IsError());
}

TEST_F(NextTablesTest, RestoreCases) {
    // The first four members are what the status cache remembers, the rest what must come of it.
    // In the first case the remembered -3 is no usable input, so black input 1000 takes its place,
    // and transition 0 is sent as 2. In the second, input 1002 and transition 4 are known and pass
    // through unchanged.
    struct Case {
        const char* name;
        int effect;
        int remembered;
        int transition;
        std::vector<std::string> expected;
        int tab;
        int bg;
        int sentTrans;
    };
    // The fallback input must be in the list as well as named as black; its port of -1 keeps it
    // apart from the inputs on real ports.
    inputs.black = 1000;
    inputs.add(1000, -1);
    // Makes transition 4 known to the controller, so the second case can expect it to be sent as
    // it stands.
    trans.add(4);
    for (const Case& c : {Case{"effect -1, inputs -3, transition 0",
                               -1,
                               -3,
                               0,
                               {"deleteEffect", "setTransType"},
                               1001,
                               1000,
                               2},
                          Case{"effect 5, transition 4",
                               5,
                               1002,
                               4,
                               {"selectEffect", "selectEffectBGInput", "selectEffectFGInput", "setTransType"},
                               1002,
                               1002,
                               4}}) {
        SCOPED_TRACE(c.name);
        // The whole map is replaced, so nothing the fixture or the previous case stored can reach
        // this restore.
        status.ints = {{"InputID", 1001},
                       {"SceneID", 3},
                       {"Title1ID", -1},
                       {"Title2ID", -1},
                       {"Logo1ID", -1},
                       {"Logo2ID", -1},
                       {"AuxID", -1},
                       {"EffectID", c.effect},
                       {"EffectSelectGroud", 0},
                       {"NextBGInput", c.remembered},
                       {"NextPIP1Input", c.remembered},
                       {"NextPIP2Input", c.remembered},
                       {"TransID", c.transition}};
        status.notes.clear();
        backEnd.clear();
        int done = 0;
        // The handler refers to a counter that lives for one round only, so the connection is kept
        // and cut before the round ends; left in place, it would write to a dead variable in the
        // next case.
        auto conn = QObject::connect(next, &NextController::signalsInitializeCurrentStatus, [&] { ++done; });
        next->slotsGetCurrentStatusCallBack();
        QObject::disconnect(conn);
        // Titles, logos and the AUX source at -1 delete, which the service is told of only with the
        // list controllers present.
        auto j = journal();
        // Only the effect and transition calls are compared, in their order. The effect is
        // selected before its inputs, and the transition type comes last.
        std::vector<std::string> effectAndTrans;
        for (const auto& name : j)
            if (name.find("Effect") != std::string::npos || name == "setTransType")
                effectAndTrans.push_back(name);
        EXPECT_EQ(effectAndTrans, c.expected);
        // Without an effect the tab shown is that of the plain input 1001; with effect 5 it
        // follows the remembered 1002.
        EXPECT_EQ(inputs.shownTab, c.tab);
        EXPECT_EQ(next->rememberedInput(0), c.bg);
        EXPECT_EQ(next->rememberedInput(1), c.bg);
        auto t = ctltest::decode<SceneCommonDefine::tagTransItem>(
            sent(PtcCatalogue::INextVideoController_setTransType).at(0),
            ptc_unpack_SceneCommonDefine_tagTransItem_wire);
        EXPECT_EQ(t.transID, c.sentTrans);
        // The status manager hears that the restore is finished as the last note, after the
        // restored values have been dealt with, and the signal to the panes comes exactly once.
        EXPECT_EQ(status.notes.back(), "initializeFinished 1");
        EXPECT_EQ(done, 1);
        EXPECT_EQ(next->getCurrentSceneItem()->iSceneID, 3);
        // The saved scene starts from black input 1000 in both cases, whatever input the status
        // restored into NEXT.
        EXPECT_EQ(next->savedSceneItem().iInput, 1000);
    }
}

TEST_F(NextTablesTest, SceneChecksAndComparisons) {
    titles.add(0, 3001);
    tagSceneItem s;
    s.iSceneID = 4;
    s.bIsTitle1Exist = true;
    s.iTitle1 = 3999; // unknown
    s.bIsEffectExist = true;
    s.iEffect = 5;
    s.iBGInput = 1001;
    s.iFGInput1 = 1002;
    s.iFGInput2 = 4444; // not looked at for a type-1 effect
    // A true flag means the part can be used. A part the scene does not have counts as usable,
    // which is why bTitle2 is true while the unknown title 3999 makes bTitle1 false.
    SceneCommonDefine::tagSceneCheckInfo info;
    next->checkSceneInfo(&s, info);
    EXPECT_FALSE(info.bTitle1);
    EXPECT_TRUE(info.bTitle2);
    EXPECT_TRUE(info.bInput);
    // With a type-2 effect the second foreground is looked at too, so the same unknown input 4444
    // now turns bInput false.
    s.iEffect = 8;
    next->checkSceneInfo(&s, info);
    EXPECT_FALSE(info.bInput);

    // The checks for selecting a scene compare it with NEXT and return true on a difference. The
    // scene just loaded gives false; with its second foreground moved from 4444 to 1003 it gives
    // true.
    next->setCurrentSceneItem(&s);
    EXPECT_FALSE(next->checkEffectForSelectScene(s));
    tagSceneItem moved = s;
    moved.iFGInput2 = 1003;
    EXPECT_TRUE(next->checkEffectForSelectScene(moved));
    s.iEffect = 5;
    next->setCurrentSceneItem(&s);
    moved = s;
    // The effect's geometry counts as well as its ids: moving the first foreground to 0.3 is
    // enough to make the scene differ.
    moved.sceneItemEffect.fg1.tform.posParam.fPosX = 0.3f;
    EXPECT_TRUE(next->checkEffectForSelectScene(moved));
    moved = s;
    // Each part is compared on its own, so a different title leaves the logo check at false.
    moved.iTitle1 = 3001;
    EXPECT_TRUE(next->checkTitleForSelectScene(moved));
    EXPECT_FALSE(next->checkLogoForSelectScene(moved));
}

TEST(OptionControllerTest, ForwardsAndDefaults) {
    auto* option = OptionController::getInstance();
    // With no NEXT controller set, initialize reports false and the calls below still have to
    // answer with plain defaults rather than reach for a controller.
    EXPECT_FALSE(option->initialize());
    NextOptionItems* items = option->getOptionItem();
    EXPECT_FALSE(items->logo1 || items->title1 || items->effect || items->cameraSs);
    // The choice is kept in the option controller itself while there is nobody to forward it to,
    // so it can be read back as 2.
    option->selectEffectFG2();
    EXPECT_EQ(option->getEffectStatus(), 2);
    EXPECT_FALSE(option->getOnTitle1());
    EXPECT_EQ(option->getEffectTypeByEffectId(5), 0);
    EXPECT_TRUE(option->getCurrentStatus().empty());

    // A NEXT controller that returns no block leaves the copy as it was.
    struct NoBlock : INextController {
        void tapTake() override {}
        void tapCut() override {}
        void tapPGM(bool) override {}
        void setTransitionSpeed(int) override {}
        int getTransitionSpeed() override { return 0; }
        void setAutoChromakeySampleArea(float, float, float) override {}
        void sendAutoTrackingMousePressEvent(int, int) override {}
        int getEffectStatus() override { return 1; }
        void setTitle1(int id) override { title = id; }
        int title = 0;
    } noBlock;
    option->setNextController(&noBlock);
    EXPECT_TRUE(option->initialize());
    // The items stay at the same address after a controller is set, so a pane that holds the
    // pointer from before can go on using it.
    EXPECT_EQ(option->getOptionItem(), items);
    EXPECT_FALSE(items->title1);
    option->setTitle1(3001u);
    EXPECT_EQ(noBlock.title, 3001);
    EXPECT_EQ(option->getEffectStatus(), 1);
    // The singleton is dropped while the local controller it was given still exists, and the next
    // test starts with a new one.
    OptionController::clearInstance();
}

TEST_F(NextTablesTest, OptionControllerCopiesTheItems) {
    titles.add(0, 3001);
    next->setTitle1(3001);
    auto* option = OptionController::getInstance();
    option->setNextController(next);
    // Two flags that are both off would be equal as well, so the check that follows makes sure the
    // title is really on.
    EXPECT_EQ(option->getOptionItem()->title1, next->getOptionItem()->title1);
    EXPECT_TRUE(option->getOnTitle1());
    // Changes take the other direction: they are made on the option controller and read back from
    // the next controller, which stays the owner of the state.
    option->setProtectLogo2(true);
    EXPECT_TRUE(next->getProtectLogo2());
    option->selectEffectFG1();
    EXPECT_EQ(next->getEffectStatus(), 1);
    OptionController::clearInstance();
}

} // namespace

namespace {

// The window, the main controller and the option controller connect to the next controller by
// name: every signal and slot they name exists on the instance with that signature.
TEST_F(NextTablesTest, SignalsAndSlotsByName) {
    // Connections by name are resolved only at run time: a wrong signature compiles, and the
    // connect merely fails with a warning. Looking each one up in the meta-object turns that into
    // a test failure; normalizedSignature brings the text to the form moc stores.
    const QMetaObject* meta = next->metaObject();
    for (const char* s :
         {"signalsUpdateInput(int32_t,bool,bool)", "signalsSendOptionUpdate()",
          "signalSendCameraUpdate(bool)", "signalSendSelectedPortNumUpdate(int32_t,bool)",
          "signalSetCamListTitle(QString)", "signalSelectAux()", "signalOptionUpdateAux()",
          "signalsInitializeNextCtrl()", "signalsInitializeCurrentStatus()", "signalsDirectModePGMToNext()",
          "signalsTransSpeed(emTranslationType)", "signalsTakeStop()", "signalsTakeStart()",
          "signalFanError()", "signalHardwareTake()", "signalChromakeyModeChanged(bool)",
          "signalChromakeyOnlyViewChanged(bool)", "signalUpdateEffectStatus(SystemSetupDef::emEffectSelect)"})
        EXPECT_GE(meta->indexOfSignal(QMetaObject::normalizedSignature(s)), 0) << s;
    for (const char* s :
         {"slotCloseMessage(MessageDefine::tagCloseParam)", "slotsGetCurrentStatusCallBack()",
          "slotPanSpeedLevelChange(CameraCtrl::emSpeedLevel)",
          "slotTiltSpeedLevelChange(CameraCtrl::emSpeedLevel)",
          "slotPanMoveDirectionChange(CameraCtrl::emMoveDirection)",
          "slotTiltMoveDirectionChange(CameraCtrl::emMoveDirection)", "slotZoomChange(int32_t)",
          "slotStopChange()", "slotCamTabStateByUser(bool)", "slotAuxCleanChanged()",
          "slotInputTabShowChanged(bool)", "slotMediaPlayerTabShowChanged(bool)",
          "slotEmbeddedAudioStatus(bool)", "slotEmbeddedAudioStatusForInitial(bool)"})
        EXPECT_GE(meta->indexOfSlot(QMetaObject::normalizedSignature(s)), 0) << s;
    // The option controller's relay of the status signal, signal to signal.
    EXPECT_TRUE(QObject::connect(next, SIGNAL(signalsInitializeCurrentStatus()),
                                 OptionController::getInstance(), SIGNAL(signalsInitializeCurrentStatus())));
    // The option panes listen through the interface: the relayed signal must be the one they hear.
    IOptionController* face = OptionController::getInstance();
    int initialized = 0;
    QList<std::pair<int, int>> cameras;
    QObject::connect(face, &IOptionController::signalsInitializeCurrentStatus, [&] { ++initialized; });
    QObject::connect(face, &IOptionController::signalChangeOptionCameraID, [&](int camera, int snapshot) {
        cameras.append({camera, snapshot});
    });
    // The signal passes from the next controller through the relay to the listener on the
    // interface. All of them live in this thread, so it has arrived by the time emit returns.
    emit next->signalsInitializeCurrentStatus();
    EXPECT_EQ(initialized, 1);
    // Emits the signal by its name alone. The argument types must match the declared ones, or the
    // call returns false and nothing is heard.
    EXPECT_TRUE(QMetaObject::invokeMethod(OptionController::getInstance(), "signalChangeOptionCameraID",
                                          Q_ARG(int, 2), Q_ARG(int, 5)));
    EXPECT_EQ(cameras, (QList<std::pair<int, int>>{{2, 5}}));
    // Removing the instance also ends its connections, whose handlers refer to this test's local
    // variables.
    OptionController::clearInstance();
}

// A signal declared again in a controller would hide its interface's: whoever connects through the
// interface would hear nothing. Each of these must be the interface's own member.
#define FACE_SIGNAL(Concrete, Face, name)                                                                    \
    static_assert(std::is_same_v<decltype(&Concrete::name), decltype(&Face::name)>,                          \
                  #Concrete "::" #name " hides " #Face "::" #name)
// A pointer to an inherited member has the class that declares it in its type, so the two types
// are equal only while the concrete class does not declare the name again. The check runs at
// compile time and needs no instance.
FACE_SIGNAL(OptionController, IOptionController, signalsInitializeCurrentStatus);
FACE_SIGNAL(OptionController, IOptionController, signalChangeOptionCameraID);
FACE_SIGNAL(TransController, ITransController, signalsInitializeTransCtrl);
FACE_SIGNAL(MainCameraController, IMainCameraController, signalsInitializeCameraCtrl);
FACE_SIGNAL(MainCameraControllerNotify, IMainCameraControllerNotify, signalCamInitStatusNotify);
FACE_SIGNAL(MainCameraControllerNotify, IMainCameraControllerNotify, signalCamConnectStatusNotify);
FACE_SIGNAL(MainCameraControllerNotify, IMainCameraControllerNotify, signalSendClientID);
FACE_SIGNAL(MainAudioMixerControllerNotify, IMainAudioMixerControllerNotify,
            signalUpdateMainAudioMonitorObject);
FACE_SIGNAL(MainCurrentStatusManagerCallBack, IMainCurrentStatusManagerCallBack,
            signalGetCurrentStatusCallBack);
FACE_SIGNAL(MainMediaPlayerNotify, IMainMediaPlayerNotify, signalMediaFileOpenedAtSubPanel);
FACE_SIGNAL(MainStreamingControllerNotify, IMainStreamingNotify, signalThroughput);
FACE_SIGNAL(MainSubPanelControllerNotify, IMainSubPanelControllerNotify, signalSendQEventNotify);
FACE_SIGNAL(MainSubPanelControllerNotify, IMainSubPanelControllerNotify, signalSendCameraTabShow);
FACE_SIGNAL(MainSubPanelControllerNotify, IMainSubPanelControllerNotify, signalSendSofKeyBoardNotify);
FACE_SIGNAL(MainSubPanelControllerNotify, IMainSubPanelControllerNotify, signalCamInitStatusNotify);
FACE_SIGNAL(MainSubPanelControllerNotify, IMainSubPanelControllerNotify, signalCamConnectStatusNotify);
FACE_SIGNAL(MainSubPanelControllerNotify, IMainSubPanelControllerNotify, signalSendModeDialogShow);
FACE_SIGNAL(MainSubPanelControllerNotify, IMainSubPanelControllerNotify, signalSendRebootDialogShow);
FACE_SIGNAL(MainSubPanelControllerNotify, IMainSubPanelControllerNotify, signalCamWidgetShowStatus);
FACE_SIGNAL(MainSubPanelControllerNotify, IMainSubPanelControllerNotify, signalInputTabShowChanged);
FACE_SIGNAL(MainSubPanelControllerNotify, IMainSubPanelControllerNotify, signalMediaPlayerTabShowChanged);
FACE_SIGNAL(MainSubPanelControllerNotify, IMainSubPanelControllerNotify, signalEmbeddedAudioStatus);
FACE_SIGNAL(MainSubPanelControllerNotify, IMainSubPanelControllerNotify, signalEmbeddedAudioStatusForInitial);
#undef FACE_SIGNAL

TEST_F(NextTablesTest, CameraSteeringAndTabsReachTheSubPanel) {
    // One zoom call, one stop and one tab change make six calls to the sub panel. The stop alone
    // accounts for four, speed then direction for pan and the same for tilt, and the order is part
    // of the comparison.
    next->slotZoomChange(12);
    next->slotStopChange();
    next->slotCamTabStateByUser(true);
    using namespace PtcCatalogue;
    std::vector<long> methods;
    for (const auto& s : backEnd.to(110))
        methods.push_back(s.method);
    EXPECT_EQ(methods, (std::vector<long>{ISubPanelController_setCameraZoomValue,
                                          ISubPanelController_setCameraPanMoveSpeed,
                                          ISubPanelController_setCameraPanMoveOrientation,
                                          ISubPanelController_setCameraTiltMoveSpeed,
                                          ISubPanelController_setCameraTiltMoveOrientation,
                                          ISubPanelController_setSubCameraPanZoomEnable}));
    // The user-operation log, a file under the temporary root.
    int zoomLines = 0;
    // The search goes through every regular file under the root, so it does not depend on the
    // log's name or folder. The text has no space before the 12 and must be matched as it is
    // written.
    for (const auto& e : std::filesystem::recursive_directory_iterator(tempRoot.root())) {
        if (!e.is_regular_file())
            continue;
        std::ifstream in(e.path());
        for (std::string l; std::getline(in, l);)
            zoomLines += l.find("Overlaid Controller") != std::string::npos &&
                         l.find("Adjust Zoom to12") != std::string::npos;
    }
    EXPECT_EQ(zoomLines, 1);
    // The tab change made above is also kept in the status cache, besides the call to the sub
    // panel.
    EXPECT_EQ(status.value("CameraSettingIsDisplayCallBack"), 1);
    // The tab states change the preview-audio mode the service is told.
    inputs.add(1009, 8);
    // Dropping the earlier calls makes the first setPreviewMode read below the one caused by this
    // tab change.
    backEnd.clear();
    next->slotMediaPlayerTabShowChanged(true);
    auto mode = ctltest::decode<SceneCommonDefine::tagPreviewMode>(
        sent(PtcCatalogue::INextVideoController_setPreviewMode).at(0),
        ptc_unpack_SceneCommonDefine_tagPreviewMode_wire);
    EXPECT_TRUE(mode.isFixedInput);
    EXPECT_TRUE(mode.isIntercomOn); // the media player is not on the programme
}

} // namespace
