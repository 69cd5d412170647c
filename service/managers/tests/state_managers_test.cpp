// The current status, encode-preset, streaming-setting, system-setting and project services on the
// real registry: every status field round-trips and survives a restart, presets are stored with every
// change, the streaming sources are routed on the board (device-controller fakes), and the services
// without data hand out ids or none as their interfaces say.
#include "ManagersRoot.h"

#include <svcmanagers/CurrentStatusManager.h>
#include <svcmanagers/EncodeParamManager.h>
#include <svcmanagers/ProjectController.h>
#include <svcmanagers/ProjectManager.h>
#include <svcmanagers/StreamingManager.h>
#include <svcmanagers/SystemSettingManager.h>

#include <svcdata/EncodePresetAccess.h>
#include <svcdata/IEncodePresetDataManager.h>
#include <svcdata/INextSceneManager.h>
#include <svcdata/IStreamingSetting.h>
#include <svcdata/ISystemSetup.h>
#include <svcdata/StatusFields.h>

#include <j4sys_capture/LogCapture.h>
#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <map>

using namespace managerstest;
using namespace CurrentStatusDefine;

namespace {

using Lines = std::vector<std::string>;

// The status panel: the last value of every reply, by callback.
class StatusPanel : public ICurrentStatusManagerCallBack {
public:
    // Stays 0 until registration; start() asserts that it becomes 1, and the tests then pass a
    // plain 1 as the client.
    int clientID = 0;
    // Keyed by callback name. A missing key means that the reply has not come, which the
    // round-trip test checks with count().
    std::map<std::string, double> values;
    std::map<std::string, std::wstring> texts;
    _tagCameraInformation cameras;
    _tagChromakeyAutoBoxPosition box;
    _tagCurrentCameraInfoParam camera;
    // Goes up with every callback except getClientID, so an equal number before and after a call
    // proves that the panel heard nothing.
    int replies = 0;

    void getClientID(int id) override { clientID = id; }
// The stringised method name becomes the map key. It has to match FieldCase::reply, which ROW
// builds from its Reply argument in the same way.
#define ID_REPLY(name)                                                                                       \
    void name(_tagCurrentStatusOptionsIDParam r) override {                                                  \
        put(#name, r.itemID);                                                                                \
    }
#define INPUT_REPLY(name)                                                                                    \
    void name(_tagInputStatusParam r) override {                                                             \
        put(#name, r.inputID);                                                                               \
    }
#define FLAG_REPLY(name)                                                                                     \
    void name(_tagCurrentStatusFlagParam r) override {                                                       \
        put(#name, r.flag);                                                                                  \
    }
    void getTransitionCallBack(_tagTransitionParam r) override {
        put("getTransitionCallBack", r.transitionKind);
    }
    ID_REPLY(getSceneTopCallBack)
    ID_REPLY(getTransSelectedCallBack)
    ID_REPLY(getAuxSelectCallBack)
    FLAG_REPLY(getIsTitle1DisplayCallBack)
    FLAG_REPLY(getIsTitle2DisplayCallBack)
    FLAG_REPLY(getIsLogo1DisplayCallBack)
    FLAG_REPLY(getIsLogo2DisplayCallBack)
    FLAG_REPLY(getIsTitle1SelectedCallBack)
    FLAG_REPLY(getIsTitle2SelectedCallBack)
    FLAG_REPLY(getIsTransSelectedCallBack)
    void getMainTypeCallBack(_tagCurrentStatusSceneInputTabParam r) override {
        texts["getMainTypeCallBack"] = r.mainType;
        ++replies;
    }
    INPUT_REPLY(getInputSelectedCallBack)
    INPUT_REPLY(getPIP1InputSelectedCallBack)
    INPUT_REPLY(getPIP2InputSelectedCallBack)
    ID_REPLY(getSceneSelectedCallBack)
    ID_REPLY(getTitle1SelectedCallBack)
    ID_REPLY(getTitle2SelectedCallBack)
    ID_REPLY(getLogo1SelectedCallBack)
    ID_REPLY(getLogo2SelectedCallBack)
    ID_REPLY(getEffectSelectedCallBack)
    FLAG_REPLY(getIsAuxSelectedCallBack)
    FLAG_REPLY(getIsEffectSelectedCallBack)
    FLAG_REPLY(getIsLogo1SelectedCallBack)
    FLAG_REPLY(getIsLogo2SelectedCallBack)
    void getCameraInformationCallBack(_tagCameraInformation r) override {
        cameras = r;
        ++replies;
    }
    void getMonTypeCallBack(_tagFaderMonitorType r) override {
        texts["getMonTypeCallBack"] = r.monType;
        ++replies;
    }
    void getMonLevelCallBack(_tagFaderIntInformation r) override {
        put("getMonLevelCallBack", r.level);
    }
    FLAG_REPLY(getLogo1IsProtectedCallBack)
    FLAG_REPLY(getLogo2IsProtectedCallBack)
    FLAG_REPLY(getTitle1IsProtectedCallBack)
    FLAG_REPLY(getTitle2IsProtectedCallBack)
    void getCameraStatusCallBack(_tagCurrentCameraInfoParam r) override {
        camera = r;
        ++replies;
    }
    FLAG_REPLY(getMessageBoxCanShowCallBack)
    FLAG_REPLY(getCameraSettingIsDisplayCallBack)
    void getChromakeyBoxPositionCallBack(_tagChromakeyAutoBoxPosition r) override {
        box = r;
        ++replies;
    }
    INPUT_REPLY(getPIP1InputIDCallBack)
    INPUT_REPLY(getPIP2InputIDCallBack)
    INPUT_REPLY(getBGInputIDCallBack)
    void getEffectGroundSelected(_tagEffectSelectGroundParam r) override {
        // This reply has no CallBack suffix, so its key is the same text as the name of the
        // manager's getter.
        put("getEffectGroundSelected", r.effectSelectGround);
    }
#undef ID_REPLY
#undef INPUT_REPLY
#undef FLAG_REPLY

private:
    // Ids, flags and levels share one map as double, which holds a 32-bit int exactly, so the
    // tests can compare with ==.
    void put(const char* name, double v) {
        values[name] = v;
        ++replies;
    }
};

using M = CurrentStatusManager;
// One field: write it for a client, ask for it, the reply method and the value to write.
struct FieldCase {
    // Becomes the suffix of the test's name, so it must be unique and consist of letters, digits
    // and underscores.
    std::string name;
    std::function<void(M&, int client, int value)> set;
    std::function<void(M&, int client)> get;
    std::string reply;
    // Must differ from the value stored at the start; otherwise the round trip would pass without
    // any write.
    int value;
};

_tagCurrentStatusOptionsIDParam idp(int c, int v) {
    _tagCurrentStatusOptionsIDParam r;
    r.clientID = c, r.itemID = v;
    return r;
}
_tagInputStatusParam inp(int c, int v) {
    _tagInputStatusParam r;
    r.clientID = c, r.inputID = v;
    return r;
}
// Any value but 0 counts as true, so flag fields fit the int-valued FieldCase.
_tagCurrentStatusFlagParam flg(int c, int v) {
    _tagCurrentStatusFlagParam r;
    r.clientID = c, r.flag = v != 0;
    return r;
}

// Set and Get are compiled as member calls, but Reply is only turned into text: a misspelt
// callback still builds and shows up as "no reply on" when the test runs.
#define ROW(Set, Get, Reply, Make, Value)                                                                    \
    FieldCase {                                                                                              \
#Set, [](M & m, int c, int v) { m.Set(Make(c, v)); }, [](M & m, int c) { m.Get(c); }, #Reply, Value  \
    }

// Fields with a shared parameter record are built by ROW; the transition and the effect ground
// have records of their own and are written out. The flags are written as 1, except
// setMessageBoxCanShow, which gets 0 because the round trip demands a value unlike the stored one.
std::vector<FieldCase> fieldCases() {
    return {
        FieldCase{"setTransitionKind",
                  [](M& m, int c, int v) {
                      _tagTransitionParam r;
                      r.clientID = c, r.transitionKind = v;
                      m.setTransitionKind(r);
                  },
                  [](M& m, int c) { m.getTransition(c); }, "getTransitionCallBack", 3},
        ROW(setSceneTop, getSceneTop, getSceneTopCallBack, idp, 7),
        ROW(setTransSelected, getTransSelected, getTransSelectedCallBack, idp, 4),
        ROW(setAuxSelected, getAuxSelected, getAuxSelectCallBack, idp, 12),
        ROW(setIsTitle1Display, getIsTitle1Display, getIsTitle1DisplayCallBack, flg, 1),
        ROW(setIsTitle2Display, getIsTitle2Display, getIsTitle2DisplayCallBack, flg, 1),
        ROW(setIsLogo1Display, getIsLogo1Display, getIsLogo1DisplayCallBack, flg, 1),
        ROW(setIsLogo2Display, getIsLogo2Display, getIsLogo2DisplayCallBack, flg, 1),
        ROW(setInputSelected, getInputSelected, getInputSelectedCallBack, inp, 1003),
        ROW(setPIP1InputSelected, getPIP1InputSelected, getPIP1InputSelectedCallBack, inp, 1004),
        ROW(setPIP2InputSelected, getPIP2InputSelected, getPIP2InputSelectedCallBack, inp, 1005),
        ROW(setSceneSelected, getSceneSelected, getSceneSelectedCallBack, idp, 9),
        ROW(setTitle1Selected, getTitle1Selected, getTitle1SelectedCallBack, idp, 6),
        ROW(setTitle2Selected, getTitle2Selected, getTitle2SelectedCallBack, idp, 7),
        ROW(setLogo1Selected, getLogo1Selected, getLogo1SelectedCallBack, idp, 2),
        ROW(setLogo2Selected, getLogo2Selected, getLogo2SelectedCallBack, idp, 3),
        ROW(setEffectSelected, getEffectSelected, getEffectSelectedCallBack, idp, 5),
        ROW(setIsAuxSelected, getIsAuxSelected, getIsAuxSelectedCallBack, flg, 1),
        ROW(setIsEffectSelected, getIsEffectSelected, getIsEffectSelectedCallBack, flg, 1),
        ROW(setIsLogo1Selected, getIsLogo1Selected, getIsLogo1SelectedCallBack, flg, 1),
        ROW(setIsLogo2Selected, getIsLogo2Selected, getIsLogo2SelectedCallBack, flg, 1),
        ROW(setIsTitle1Selected, getIsTitle1Selected, getIsTitle1SelectedCallBack, flg, 1),
        ROW(setIsTitle2Selected, getIsTitle2Selected, getIsTitle2SelectedCallBack, flg, 1),
        ROW(setIsTransSelected, getIsTransSelected, getIsTransSelectedCallBack, flg, 1),
        ROW(setLogo1IsProtected, getLogo1IsProtected, getLogo1IsProtectedCallBack, flg, 1),
        ROW(setLogo2IsProtected, getLogo2IsProtected, getLogo2IsProtectedCallBack, flg, 1),
        ROW(setTitle1IsProtected, getTitle1IsProtected, getTitle1IsProtectedCallBack, flg, 1),
        ROW(setTitle2IsProtected, getTitle2IsProtected, getTitle2IsProtectedCallBack, flg, 1),
        ROW(setMessageBoxCanShow, getMessageBoxCanShow, getMessageBoxCanShowCallBack, flg, 0),
        ROW(setPIP1InputID, getPIP1InputID, getPIP1InputIDCallBack, inp, 1002),
        ROW(setPIP2InputID, getPIP2InputID, getPIP2InputIDCallBack, inp, 1006),
        ROW(setBGInputID, getBGInputID, getBGInputIDCallBack, inp, 1001),
        FieldCase{"setEffectGroundSelected",
                  [](M& m, int c, int v) {
                      _tagEffectSelectGroundParam r;
                      r.clientID = c, r.effectSelectGround = v;
                      m.setEffectGroundSelected(r);
                  },
                  [](M& m, int c) { m.getEffectGroundSelected(c); }, "getEffectGroundSelected", 2},
        ROW(setCameraSettingIsDisplay, getCameraSettingIsDisplay, getCameraSettingIsDisplayCallBack, flg, 1),
    };
}
#undef ROW

class StatusTest : public ManagersRoot {
protected:
    void SetUp() override {
        ManagersRoot::SetUp();
        // A fatal failure in the base SetUp only ends that function, so without this check start()
        // would run on a root that was not set up.
        if (HasFatalFailure())
            return;
        start();
    }
    void TearDown() override {
        // The manager was built on the registry, so it is released before the base class tears
        // down.
        manager.reset();
        ManagersRoot::TearDown();
    }
    // Serves the first start and the one after restart(). The new panel begins empty, so a value
    // seen after a restart cannot be left over from before it. The old manager goes before the old
    // panel it calls back.
    void start() {
        manager.reset(new CurrentStatusManager(registry()));
        panel.reset(new StatusPanel);
        manager->registerCallbackFunc(panel.get());
        ASSERT_EQ(panel->clientID, 1);
    }
    std::unique_ptr<CurrentStatusManager> manager;
    std::unique_ptr<StatusPanel> panel;
};

class StatusFieldsTest : public StatusTest, public ::testing::WithParamInterface<FieldCase> {};

// The first read proves that the reply arrives and that the stored value is a different one;
// without that, the later comparisons could pass on a setter that does nothing.
TEST_P(StatusFieldsTest, RoundTripsAndSurvivesARestart) {
    const FieldCase& c = GetParam();
    c.get(*manager, 1);
    ASSERT_EQ(panel->values.count(c.reply), 1u) << "no reply on " << c.reply;
    ASSERT_NE(panel->values[c.reply], c.value) << "pick a value other than the stored one";
    c.set(*manager, 1, c.value);
    c.get(*manager, 1);
    EXPECT_EQ(panel->values[c.reply], c.value);
    // The order is fixed: drop the manager, restart the root, then build a new manager and panel
    // on the new registry.
    manager.reset();
    restart();
    start();
    c.get(*manager, 1);
    EXPECT_EQ(panel->values[c.reply], c.value) << "not saved";
}

// Client 9 is not registered. The reply count, the value and the status file are each compared,
// since a write could change the store without a reply, and a reply could come without a change.
TEST_P(StatusFieldsTest, AnUnregisteredClientChangesAndHearsNothing) {
    const FieldCase& c = GetParam();
    const std::string status = readAll(find("CurrentStatusB.xml"));
    c.get(*manager, 1);
    const double before = panel->values[c.reply];
    const int replies = panel->replies;
    c.set(*manager, 9, c.value);
    c.get(*manager, 9);
    EXPECT_EQ(panel->replies, replies);
    // Asked as client 1 again, because client 9 gets no answer that could show a silent change.
    c.get(*manager, 1);
    EXPECT_EQ(panel->values[c.reply], before);
    // Compared byte for byte with the text read at the start, so a change to some other field
    // fails as well.
    EXPECT_EQ(readAll(find("CurrentStatusB.xml")), status);
}

INSTANTIATE_TEST_SUITE_P(Status, StatusFieldsTest, ::testing::ValuesIn(fieldCases()),
                         [](const ::testing::TestParamInfo<FieldCase>& i) { return i.param.name; });

TEST_F(StatusTest, TheStatusFileStaysReadableByTheBackEndOnly) {
    _tagCurrentStatusSceneInputTabParam tab;
    tab.clientID = 1, tab.mainType = L"scene";
    manager->setMainType(tab);
    manager->getMainType(1);
    EXPECT_EQ(panel->texts["getMainTypeCallBack"], L"scene");
    struct stat st {};
    ASSERT_EQ(::stat(find("CurrentStatusB.xml").c_str(), &st), 0);
    // The mask drops the file type bits; 0600 is read and write for the owner and nothing for
    // group and others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // xmllint parses the file without printing it. The result is 0 only if the tool is installed
    // and the XML is well formed.
    EXPECT_EQ(std::system(("xmllint --noout '" + find("CurrentStatusB.xml").string() + "'").c_str()), 0);
}

TEST_F(StatusTest, ChromakeyCornersAreWholeNumbers) {
    _tagChromakeyAutoBoxPosition box;
    box.clientID = 1, box.leftUpPosX = 10.7f, box.leftUpPosY = 20.2f, box.rightDownPosX = 300.9f,
    box.rightDownPosY = 400.0f;
    manager->setChromakeyBoxPosition(box);
    manager->getChromakeyBoxPosition(1);
    EXPECT_FLOAT_EQ(panel->box.leftUpPosX, 10.0f);
    EXPECT_FLOAT_EQ(panel->box.leftUpPosY, 20.0f);
    EXPECT_FLOAT_EQ(panel->box.rightDownPosX, 300.0f);
    manager.reset();
    restart();
    start();
    manager->getChromakeyBoxPosition(1);
    EXPECT_FLOAT_EQ(panel->box.leftUpPosX, 10.0f);
}

// The id and the selected flag travel in one record. They are read through a new manager into a
// new panel, so both must have been stored.
TEST_F(StatusTest, CameraStatusRoundTrips) {
    _tagCurrentCameraInfoParam c;
    c.clientID = 1, c.currentCameraID = 5, c.isCameraSelected = true;
    manager->setCameraStatus(c);
    manager.reset();
    restart();
    start();
    manager->getCameraStatus(1);
    EXPECT_EQ(panel->camera.currentCameraID, 5);
    EXPECT_TRUE(panel->camera.isCameraSelected);
}

// Code 1 reads as MIX and 2 as PFL, while 0 and the unlisted 5 both read as PGM. The loop writes
// straight into the store, past the manager, so that a code such as 5 reaches the conversion to
// text.
TEST_F(StatusTest, MonitorTypeReadsAsText) {
    for (auto [stored, text] :
         {std::pair<int, const wchar_t*>{2, L"PFL"}, {0, L"PGM"}, {5, L"PGM"}, {1, L"MIX"}}) {
        ASSERT_TRUE(
            StatusFields::set(registry()->getCurrentStatusInstance(), StatusFields::MonType, 0, stored));
        manager->getMonType(1);
        EXPECT_EQ(panel->texts["getMonTypeCallBack"], text) << stored;
    }
}

// The flag is still off after the AUX and logo 1 reads and goes on with the title 1 read. These
// getters therefore do more than answer: which of them have been called changes state outside the
// manager.
TEST_F(StatusTest, FourReadsMarkPanelInitialisation) {
    manager->getAuxSelected(1);
    manager->getIsLogo1Display(1);
    EXPECT_FALSE(UcGlobal::IsGuiInitGoing());
    manager->getIsTitle1Display(1);
    EXPECT_TRUE(UcGlobal::IsGuiInitGoing());
}

// Packs each pair as two int32 values in host byte order with no header, so an entry takes 8
// bytes: five make 40 and six make 48, the dataSize values used below.
std::string cameraBlock(std::initializer_list<std::pair<int, int>> entries) {
    std::string block;
    for (auto e : entries) {
        const int32_t v[2] = {e.first, e.second};
        block.append(reinterpret_cast<const char*>(v), sizeof v);
    }
    return block;
}

// Five entries are refused even though their count and size agree with the block. Six are taken,
// survive a restart and come back unchanged.
TEST_F(StatusTest, CameraInformationTakesExactlySixEntries) {
    _tagCameraInformation info;
    info.clientID = 1;
    info.cameraInfo = cameraBlock({{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}});
    info.count = 5;
    info.dataSize = 40;
    manager->setCameraInformation(info);
    ISystemSetup* setup = registry()->getSystemSetupInstance();
    // The first pair is camera 1 with snapshot 2, so a block of five that was taken in part would
    // show up here.
    EXPECT_NE(setup->getCamSelSnapShot(1), 2);
    info.cameraInfo = cameraBlock({{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}});
    info.count = 6;
    info.dataSize = 48;
    manager->setCameraInformation(info);
    manager.reset();
    restart();
    start();
    manager->getCameraInformation(1);
    EXPECT_EQ(panel->cameras.count, 6);
    EXPECT_EQ(panel->cameras.dataSize, 48);
    // Equal bytes mean that the reply uses the layout and the order of the request, after a trip
    // through storage.
    EXPECT_EQ(panel->cameras.cameraInfo, info.cameraInfo);
}

// getCameraInformation does more than read: it also sends the NEXT scene's snapshot to the camera.
// The chain runs from input to port to remote camera, so all three have to be set up before the
// call.
TEST_F(StatusTest, CameraInformationRecallsTheNextScenesSnapshot) {
    // Input 1003 is port 2, whose remote camera is 4; the NEXT scene shows it with snapshot 5.
    ISystemSetup* setup = registry()->getSystemSetupInstance();
    setup->setRemoteControl(2, SystemSetupDef::SYSTEM_VISCA4);
    INextSceneManager* next = registry()->getNextSceneInstance();
    ASSERT_TRUE(next->selectInput(1003));
    // The background snapshot set below is the one under test, so the scene must hold no effect.
    ASSERT_FALSE(next->getIsEffectExist());
    next->setBGSnapShot(5);
    next->setIsBGSnapShotExist(true);
    // Setting up the scene may have caused device calls of its own; clearing leaves only what the
    // read causes.
    fakes->journal.clear();
    manager->getCameraInformation(1);
    EXPECT_EQ(journal(), (Lines{"camera.selectCameraSnapShotAndInquiry 4 5"}));
    EXPECT_EQ(panel->cameras.count, 6);
    // The exist flag is still true from above, so the number 0 alone has to stop the recall.
    next->setBGSnapShot(0);
    fakes->journal.clear();
    manager->getCameraInformation(1);
    EXPECT_TRUE(journal().empty()) << "snapshot 0 recalls nothing";
}

// Presets.
class PresetPanel : public IEncodeParamManagerCallBack, public IEncodeParamManagerNotify {
public:
    int clientID = 0;
    std::vector<LAStreamingDefine::_tagEncodeParamList> lists;
    std::vector<LAStreamingDefine::_tagEncodeParam> saved;
    // Counts the notices that come through the notify interface. The create callback below is left
    // empty, so this is the only trace of a new preset in the panel.
    int created = 0;
    void getClientID(int id) override { clientID = id; }
    void getEncodeParamListCallBack(LAStreamingDefine::_tagEncodeParamList l) override { lists.push_back(l); }
    void createEncodeParamCallBack(LAStreamingDefine::_tagEncodeParam) override {}
    void saveEncodeParamCallBack(LAStreamingDefine::_tagEncodeParam p) override { saved.push_back(p); }
    void createEncodeParamNOtify() override { ++created; }
};

class PresetTest : public ManagersRoot {
protected:
    void SetUp() override {
        ManagersRoot::SetUp();
        if (HasFatalFailure())
            return;
        start();
        // An empty store to begin with.
        for (int id = 1; id <= 200 && store()->getEncodeParamCount() > 0; ++id)
            store()->deleteEncodeParam(id);
        // The loop above tries ids 1 to 200 and stops once the store is empty. A preset outside
        // that range is caught here, before it can upset the tests that count on the first new id
        // being 1.
        ASSERT_EQ(store()->getEncodeParamCount(), 0);
    }
    void TearDown() override {
        manager.reset();
        ManagersRoot::TearDown();
    }
    void start() {
        manager.reset(new EncodeParamManager(registry()));
        // Registration fills panel.clientID, which the notify record on the next line copies, so
        // these two calls cannot change places.
        manager->registerCallBack(&panel);
        manager->registerNotify(_tagEncodeParamManagerNotify{&panel, panel.clientID});
    }
    // Asked for anew on each call, so no pointer from before a restart() is kept.
    IEncodePresetDataManager* store() { return registry()->getEncodePresetDataInstance(); }
    // Leaves the id at its default, as the new preset is numbered when it is stored. The width of
    // 1280 is there to be recognised in the listed output.
    void create(const std::wstring& name, int frameRate = 60) {
        LAStreamingDefine::_tagAddSaveEncodePresetParam p;
        p.clientID = panel.clientID;
        p.encodeParam.mWstrEncodeName = name;
        p.encodeParam.miFrameRate = frameRate;
        p.encodeParam.miFrameSizeWide = 1280;
        manager->createEncodeParam(p);
    }
    void remove(int id) {
        LAStreamingDefine::_tagDeleteEncodePresetParam d;
        d.clientID = panel.clientID, d.encodeID = id;
        manager->deleteEncodeParam(d);
    }
    // The list as a panel reads it: (id, frame rate) of each packed preset, by Python's msgpack.
    std::string listed() {
        // Old replies are cleared first, so the one reply must come from this request; none or
        // several give "no reply", which fails the callers' comparisons.
        panel.lists.clear();
        manager->getEncodeParamList(panel.clientID);
        if (panel.lists.size() != 1)
            return "no reply";
        const auto& l = panel.lists[0];
        return decode({{"list", l.encodeParam}})[0] + " count " + std::to_string(l.count);
    }
    PresetPanel panel;
    std::unique_ptr<EncodeParamManager> manager;
};

// Five presets less two leave ids 1, 2 and 5 with a count of 3. Running from 1 up to the count
// would miss 5, so the gap has to be skipped. The presets were created with 60, yet the list shows
// 30: the rate shown follows the system format set here and not the stored one.
TEST_F(PresetTest, ListsTheStoredIdsAndTheStoresCount) {
    for (int i = 1; i <= 5; ++i)
        create(L"p" + std::to_wstring(i));
    EXPECT_EQ(panel.created, 5);
    remove(3);
    remove(4);
    registry()->getSystemSetupInstance()->setSystemFormat(static_cast<SystemSetupDef::emSystemFormat>(1));
    // Twelve items per preset: id, name, container, then nine int32 with the frame rate 7th.
    EXPECT_EQ(
        listed(),
        "list [1, \"p1\", \"\", 0, 0, 0, 30, 1280, 0, 0, 0, 0, 2, \"p2\", \"\", 0, 0, 0, 30, 1280, 0, 0, "
        "0, 0, 5, \"p5\", \"\", 0, 0, 0, 30, 1280, 0, 0, 0, 0] count 3");
}

// Only ids 1 and 120 remain. The count comes from the store and says 2, while the list holds just
// preset 1, so a panel cannot take the count as the number of entries.
TEST_F(PresetTest, APresetAboveNinetyNineIsCountedButNotListed) {
    for (int i = 1; i <= 120; ++i)
        create(L"p");
    for (int id = 2; id <= 119; ++id)
        remove(id);
    ASSERT_EQ(store()->getEncodeParamCount(), 2);
    const std::string l = listed();
    // "count 2" is seven characters, the tail that listed() appends. The rfind with position 0 on
    // the next line is a starts-with test.
    EXPECT_EQ(l.substr(l.size() - 7), "count 2");
    EXPECT_EQ(l.rfind("list [1, ", 0), 0u);
    // Searching for the bare digits works because the other numbers in the list, 1280 included, do
    // not contain 120.
    EXPECT_EQ(l.find("120"), std::string::npos) << l;
}

// The names alone come to 99 * 300 = 29,700 characters, more than the 20424 - 64 = 20,360 bytes
// allowed, so they cannot be packed whole. The count must still be 99, and a size above 0 rules
// out an empty list as the way to fit.
TEST_F(PresetTest, TheListStaysWithinOneFrame) {
    for (int i = 1; i <= 99; ++i)
        create(std::wstring(300, L'n'));
    panel.lists.clear();
    manager->getEncodeParamList(panel.clientID);
    ASSERT_EQ(panel.lists.size(), 1u);
    EXPECT_EQ(panel.lists[0].count, 99);
    EXPECT_GT(panel.lists[0].dataSize, 0);
    EXPECT_LE(panel.lists[0].dataSize, 20424 - 64);
}

// Ids run from 1 to 4; once 2 and 3 are removed, 1 and 4 are left. The next id is 4 + 1 = 5, not
// the free 2 and not count + 1 = 3.
TEST_F(PresetTest, NewIdsFollowTheLargest) {
    create(L"first");
    LAStreamingDefine::_tagEncodeParam p;
    EXPECT_TRUE(EncodePresetAccess::read(store(), 1, p));
    for (int i = 0; i < 3; ++i)
        create(L"x");
    remove(2);
    remove(3);
    create(L"next");
    ASSERT_TRUE(EncodePresetAccess::read(store(), 5, p));
    EXPECT_EQ(p.mWstrEncodeName, L"next");
}

// The panel sends back the 30 that the list showed. Saving takes the name and the bit rate from
// the edit but keeps the stored 60, so a rate that was only displayed does not replace the
// preset's own.
TEST_F(PresetTest, AnEditedPresetSurvivesARestartWithItsOwnFrameRate) {
    create(L"old", 60);
    LAStreamingDefine::_tagAddSaveEncodePresetParam edit;
    edit.clientID = panel.clientID;
    edit.encodeParam.miEncodeID = 1;
    edit.encodeParam.mWstrEncodeName = L"edited";
    edit.encodeParam.miFrameRate = 30; // what the list showed
    edit.encodeParam.miVideoBitRate = 4000;
    manager->saveEncodeParam(edit);
    ASSERT_EQ(panel.saved.size(), 1u);
    EXPECT_EQ(panel.saved[0].mWstrEncodeName, L"edited");
    // No new manager is started: the preset is read straight from the restarted store, so the
    // values can only come from what was saved.
    manager.reset();
    restart();
    LAStreamingDefine::_tagEncodeParam p;
    ASSERT_TRUE(EncodePresetAccess::read(store(), 1, p));
    EXPECT_EQ(p.mWstrEncodeName, L"edited");
    EXPECT_EQ(p.miVideoBitRate, 4000);
    EXPECT_EQ(p.miFrameRate, 60);
}

TEST_F(PresetTest, AFailedStoreLeavesThePresetAndSaysSo) {
    create(L"kept", 25);
    LAStreamingDefine::_tagAddSaveEncodePresetParam edit;
    edit.clientID = panel.clientID;
    edit.encodeParam.miEncodeID = 1;
    edit.encodeParam.mWstrEncodeName = L"lost";
    // Writes fail from here until the call with -1, so both the save and the create run into the
    // fault. Presets are read again only after it is lifted.
    j4sys_fault_write_after(0);
    manager->saveEncodeParam(edit);
    create(L"never");
    j4sys_fault_write_after(-1);
    LAStreamingDefine::_tagEncodeParam p;
    ASSERT_TRUE(EncodePresetAccess::read(store(), 1, p));
    EXPECT_EQ(p.mWstrEncodeName, L"kept");
    ASSERT_EQ(panel.saved.size(), 1u);
    // The answer carries the stored name and not the requested one, so the panel goes back to what
    // is really saved.
    EXPECT_EQ(panel.saved[0].mWstrEncodeName, L"kept");
    // The refused preset must not stay behind in memory either; the one left was made before the
    // fault.
    EXPECT_EQ(store()->getEncodeParamCount(), 1);
    EXPECT_EQ(panel.created, 1) << "no notice for a preset that was not stored";
}

// The reply comes even for id 42, which is not in the store, so a panel waiting for an answer gets
// one, and no preset is created in its place.
TEST_F(PresetTest, AnUnknownIdIsStillAnswered) {
    LAStreamingDefine::_tagAddSaveEncodePresetParam edit;
    edit.clientID = panel.clientID;
    edit.encodeParam.miEncodeID = 42;
    manager->saveEncodeParam(edit);
    EXPECT_EQ(panel.saved.size(), 1u);
    EXPECT_EQ(store()->getEncodeParamCount(), 0);
}

// Streaming settings.
class StreamingPanel : public IStreamingManagerCallBack {
public:
    int clientID = 0;
    std::vector<LAStreamingDefine::_tagStreamingInfo> infos;
    // Has to be set before a reply arrives, since the callback uses it unchecked. It points to the
    // fakes' own journal, so panel replies and device calls fall into one sequence.
    device_fakes::DeviceJournal* journal = nullptr;
    void setClientID(int id) override { clientID = id; }
    void getStreamingParamCallBack(LAStreamingDefine::_tagStreamingInfo i) override {
        infos.push_back(i);
        journal->add("panel.getStreamingParamCallBack");
    }
};

TEST_F(ManagersRoot, StreamingSourcesAreRoutedToOutputFour) {
    StreamingManager manager(registry());
    StreamingPanel panel;
    panel.journal = &fakes->journal;
    manager.registerCallBack(&panel);
    ASSERT_EQ(panel.clientID, 1);
    // Drops whatever construction and registration have recorded, so the comparison covers just
    // the calls below.
    fakes->journal.clear();
    LAStreamingDefine::_tagStreamingVideoSource v;
    v.clientID = 1, v.videoSource = LAStreamingDefine::VIDEO_SOURCE_PGM;
    manager.setVideoSource(v);
    v.videoSource = LAStreamingDefine::VIDEO_SOURCE_AUX;
    manager.setVideoSource(v);
    LAStreamingDefine::_tagStreamingAudioSource a;
    a.clientID = 1, a.audioSource = LAStreamingDefine::AUDIO_SOURCE_PGM;
    manager.setAudioSource(a);
    LAStreamingDefine::_tagStrandIntParam key;
    key.clientID = 1, key.text = L"SECRETKEY123";
    manager.setStreamingKey(key);
    manager.getStreamingParam(1);
    // The first number is the output, 4; for video, the second is 0 for PGM and 1 for AUX. The AUX
    // route is sent once more just before the reply, so the panel hears its settings after the
    // board has them.
    EXPECT_EQ(journal(), (Lines{"switch.setVideoSource 4 0", "switch.setVideoSource 4 1",
                                "switch.setAudioSource 4 0 3", "switch.setAudioSource 4 0 3",
                                "switch.setVideoSource 4 1", "panel.getStreamingParamCallBack"}));
    ASSERT_EQ(panel.infos.size(), 1u);
    EXPECT_EQ(panel.infos[0].streamingKey, L"SECRETKEY123");
    EXPECT_EQ(panel.infos[0].videoSource, LAStreamingDefine::VIDEO_SOURCE_AUX);
    restart();
    // Read from the registry after the restart, which shows that the key was saved and not just
    // held in memory.
    EXPECT_EQ(registry()->getStreamSettingInstance()->getStreamingKey(), L"SECRETKEY123");
}

TEST_F(ManagersRoot, AFailedSaveOfTheKeyPutsItBackAndLogsNoSecret) {
    StreamingManager manager(registry());
    StreamingPanel panel;
    panel.journal = &fakes->journal;
    manager.registerCallBack(&panel);
    LAStreamingDefine::_tagStrandIntParam key;
    key.clientID = 1, key.text = L"OLDKEY";
    manager.setStreamingKey(key);
    // The capture begins after the good save, so the log examined holds what the two failing calls
    // write.
    LogCapture log;
    key.text = L"SECRETKEY123";
    j4sys_fault_write_after(0);
    manager.setStreamingKey(key);
    // The key is also part of this URL, so a log line quoting the URL would give it away as well;
    // the one search at the end covers both calls.
    key.text = L"rtmp://example.invalid/live/SECRETKEY123";
    manager.setStreamingURL(key);
    j4sys_fault_write_after(-1);
    // The setting has to return to the last saved key, or memory and file would disagree until the
    // next restart.
    EXPECT_EQ(registry()->getStreamSettingInstance()->getStreamingKey(), L"OLDKEY");
    // This also proves that the capture works; without it the check for absence below would pass
    // on an empty log.
    EXPECT_TRUE(log.contains("setStreamingKey")) << "the failure is logged";
    EXPECT_FALSE(log.contains("SECRETKEY123"));
}

// Registration only.
struct IdPanel : IProjectControllerCallBack, IProjectManagerCallBack, ISystemSettingManagerCallBack {
    // One getClientID overrides that of all three interfaces, so the ids from the different
    // services land here in call order.
    std::vector<int> ids;
    int other = 0;
    void getClientID(int id) override { ids.push_back(id); }
    void getProjectListCallBack(SceneCommonDefine::tagProjectItemParam) override { ++other; }
};

// The controller gives the same panel 1 and then 2, so a repeated registration counts as a new
// client. The project manager numbers its clients from 1 on its own, and the system settings add
// nothing, which leaves 1, 2, 1.
TEST(RegistrationOnly, ProjectServicesHandOutIdsAndSystemSettingsNone) {
    IdPanel panel;
    ProjectController controller;
    controller.registerCallBack(static_cast<IProjectControllerCallBack*>(&panel));
    controller.registerCallBack(static_cast<IProjectControllerCallBack*>(&panel));
    controller.setSindingCAM(SceneCommonDefine::tagSindCam{1, 2, 3});
    controller.initialize();
    ProjectManager manager;
    manager.registerCallBack(static_cast<IProjectManagerCallBack*>(&panel));
    // Asked with a valid id, but no project list comes back: other is still 0 at the end.
    manager.getProjectManager(1);
    SystemSettingManager settings;
    settings.registerCallBack(static_cast<ISystemSettingManagerCallBack*>(&panel));
    // This service handed out no id, and unregistering 1 is accepted all the same.
    settings.unregisterCallBack(1);
    EXPECT_EQ(panel.ids, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(panel.other, 0);
}

} // namespace
