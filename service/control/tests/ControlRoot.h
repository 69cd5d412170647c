// Fixture of the control services' tests: a temporary root whose installation prefix holds the staged
// factory data sets, the real data registry started from them, and the recording device-controller
// fakes installed behind the controllers' getInstance. The panel side is a recording callback and
// notify object that writes into the same journal as the fakes, so one ordered list shows what the
// board was sent and what the panel was told.
#pragma once

#include <svccontrol/FrameMemoryManager.h>
#include <svccontrol/NextVideoController.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/IXMLLoader.h>
#include <device_fakes/InstalledDeviceFakes.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <j4sys_card.h>
#include <svccommon/SystemUtility.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/INextSceneManager.h>
#include <svcdata/IProjectAuxListManager.h>
#include <svcdata/IProjectInputListManager.h>
#include <svcdata/IProjectLogoListManager.h>
#include <svcdata/IProjectTitleListManager.h>
#include <svcdata/ISystemSetup.h>
#include <svcdata/ITitleImageManager.h>
#include <svcdata/ProjectItemMakers.h>
#include <svchardware/CameraNotifyCenter.h>
#include <svchardware/HardwareControlCommand.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace controltest {

// The panel: every reply and notice as a journal line "panel.<operation> <arguments>".
class RecordingPanel : public INextVideoControllerCallBack, public INextVideoControllerNotify {
public:
    // The journal is held by reference and belongs to the device fakes, so this panel can record
    // only while the fakes exist.
    explicit RecordingPanel(device_fakes::DeviceJournal& journal) : mJournal(journal) {}
    int clientID = 0;

    void getClientID(int id) override {
        // The id is stored before the line is added, so the line already carries it: id 1 gives
        // "panel1.getClientID 1".
        clientID = id;
        add("getClientID " + std::to_string(id));
    }
    void initializeCallBack(bool result) override {
        add(std::string("initializeCallBack ") + (result ? "1" : "0"));
    }
    void setTitlePropCallBack(SceneCommonDefine::tagTitleParam p) override {
        add("setTitlePropCallBack " + std::to_string(p.clientID) + " " + std::to_string(p.layer) + " " +
            std::to_string(p.property) + " " + device_fakes::journalArg(p.value));
    }
    void setLOGOPositionCallBack(SceneCommonDefine::tagLOGOParam p) override {
        add("setLOGOPositionCallBack " + std::to_string(p.iReceiverID) + " " +
            device_fakes::journalArg(p.fPosX) + " " + device_fakes::journalArg(p.fPosY));
    }
    void setStillImageCallBack(SceneCommonDefine::tagImageInfo i) override {
        add("setStillImageCallBack" + image(i));
    }
    void setLogoImageCallBack(SceneCommonDefine::tagImageInfo i) override {
        add("setLogoImageCallBack" + image(i));
    }
    // The journal line carries only the operation's name; the scene itself is kept in lastDesc and
    // descs, where a test reads its fields.
    void setNextSceneCallBack(SceneCommonDefine::tagSceneDesc d) override {
        lastDesc = d;
        descs.push_back(d);
        add("setNextSceneCallBack");
    }
    void setProgramSceneCallBack(SceneCommonDefine::tagSceneDesc) override { add("setProgramSceneCallBack"); }
    void takeCallBack() override { add("takeCallBack"); }
    void takeCutCallBack() override { add("takeCutCallBack"); }
    void takeMixCallBack(float speed) override { add("takeMixCallBack " + device_fakes::journalArg(speed)); }
    void disableComponentsInCleanCallBack(unsigned int mask) override {
        add("disableComponentsInCleanCallBack " + std::to_string(mask));
    }
    void setProgramCompositionWithHardwareCallBack(bool) override {
        add("setProgramCompositionWithHardwareCallBack");
    }
    void takeWipeCallBack(SceneCommonDefine::tagWipeInfo wipe) override {
        add("takeWipeCallBack " + device_fakes::journalArg(wipe.speed) + " " + std::to_string(wipe.pattern));
    }
    void setNextThumbnailScene(SceneCommonDefine::tagSceneDesc) override { add("setNextThumbnailScene"); }
    void setAutoChromakeySampleAreaCallBack(SceneCommonDefine::tagChromakeyAutoArea a) override {
        add("area " + device_fakes::journalArg(a.fCentX) + " " + device_fakes::journalArg(a.fCentY) + " " +
            device_fakes::journalArg(a.fSize));
    }
    // Only the client id and the fccLum value reach the journal, so a difference in another field
    // of the parameter does not show there.
    void setChromakeyFRGD1AutoInfoCallBack(SceneCommonDefine::tagChromakeyAutoInfo i) override {
        add("autoinfo " + std::to_string(i.clientID) + " " + device_fakes::journalArg(i.ccParam.fccLum));
    }
    void setFGPropCallBack(SceneCommonDefine::tagFGProp p) override {
        add("setFGPropCallBack " + std::to_string(p.iClientID));
    }

    void takeStopNotify() override { add("takeStopNotify"); }
    // The signal is written as its enum number, so an expected line depends on the order of the
    // enumerators.
    void controlSignalNotify(SceneCommonDefine::emControlSignal s) override {
        add("controlSignalNotify " + std::to_string(static_cast<int>(s)));
    }
    void setAutoChromakeyInfoNotify(SceneCommonDefine::tagChromakeyAutoInfo) override {
        add("autoinfoNotify");
    }

    SceneCommonDefine::tagSceneDesc lastDesc;
    std::vector<SceneCommonDefine::tagSceneDesc> descs; // every NEXT scene received, in order

private:
    // The text begins with a space so that it can follow the operation's name directly: memory 3
    // and type 1 give "setStillImageCallBack 3 1".
    static std::string image(const SceneCommonDefine::tagImageInfo& i) {
        return " " + std::to_string(i.memoryNo) + " " + std::to_string(i.imageType);
    }
    // The client id is part of the prefix, which tells the lines of several panels apart. Before
    // registration the id is 0 and the prefix is "panel0.".
    void add(const std::string& line) { mJournal.add("panel" + std::to_string(clientID) + "." + line); }
    device_fakes::DeviceJournal& mJournal;
};

// SetUp leaves the registry running and the fakes installed but creates no controller; a test
// calls makeController and then addPanel, which dereferences the controller. Managers reached
// through getInstance are shared by the whole process, so SetUp and TearDown both reset state.
class ControlRoot : public testing_support::TempRoot {
public:
    void SetUp() override {
        j4sys_exit();
        j4sys_init();
        INIT_LOGGING(L"svccontrol_tests");
        std::memset(&j4sys_avio_status, 0, sizeof j4sys_avio_status);
        // The data sets have to be on disk before the registry initializes, because it starts from
        // them.
        stageFactory();
        // A failed assertion leaves only this function, with fakes still null. A derived SetUp
        // therefore has to check HasFatalFailure before it goes on.
        ASSERT_TRUE(registry()->initialize());
        FrameMemoryManager::GetInstance()->resetForTest();
        UcGlobal::resetForTest();
        CameraNotifyCenter::GetInstance().resetForTest();
        // The journal is created here together with the fakes, so nothing the registry did while
        // starting can appear in it.
        fakes.reset(new device_fakes::InstalledDeviceFakes);
    }
    void TearDown() override {
        // The controller goes first: it was built on the registry and the frame memory manager,
        // which are reset below, and its panels write into the journal owned by the fakes.
        controller.reset();
        fakes.reset();
        FrameMemoryManager::GetInstance()->resetForTest();
        UcGlobal::resetForTest();
        IDataListManager::cleanUp();
        IPathManagerEx::clearUp();
        IXMLLoader::cleanUp();
        SystemUtility::cleanUp();
        std::memset(&j4sys_avio_status, 0, sizeof j4sys_avio_status);
        j4sys_exit();
    }

    // Copies both factory sets below the prefix of the temporary root. The copy does not
    // overwrite, so a second call on the same root throws on the first file that already exists.
    void stageFactory() {
        namespace fs = std::filesystem;
        const std::string sets = tempRoot.prefix().string() + "/share/orvanta/root";
        fs::create_directories(sets);
        for (const char* d : {"DefaultData_ZJ", "DefaultData_CN"})
            fs::copy(std::string(ORVANTA_FACTORY_STAGE) + "/" + d, sets + "/" + d,
                     fs::copy_options::recursive);
    }

    // The accessors ask for the instance on each call and cache nothing, because TearDown cleans
    // the registry up and the next test gets a new one.
    static IDataListManager* registry() { return IDataListManager::getInstance(); }
    static INextSceneManager* next() { return registry()->getNextSceneInstance(); }
    static INextSceneManager* pgm() { return registry()->getPGMSceneInstance(); }
    static ISystemSetup* setup() { return registry()->getSystemSetupInstance(); }

    // A controller on the real registry and banks, with no hardware thread.
    NextVideoController& makeController() {
        // The new controller is constructed before the old one is destroyed. Panels registered
        // with the old one are not carried over and have to be added again.
        controller.reset(new NextVideoController(
            NextVideoController::Parts{registry(), FrameMemoryManager::GetInstance(), nullptr}));
        return *controller;
    }
    // A registered panel (callback and notify); the journal starts empty after it.
    RecordingPanel& addPanel() {
        // The panel is held through a pointer, so its address, which the controller is given,
        // stays the same when the vector grows.
        panels.emplace_back(new RecordingPanel(fakes->journal));
        RecordingPanel& p = *panels.back();
        // This has to come before the notify registration: the notify record below copies
        // p.clientID, which is set only through getClientID.
        controller->registerCallBack(&p);
        tagNextVideoCtrlNotify n;
        n.notify = &p;
        n.clientID = p.clientID;
        controller->registerNotify(n);
        // This clears the whole journal, including lines of panels added earlier, so add all
        // panels before the calls to be checked.
        fakes->journal.clear();
        return p;
    }

    int addInput(int type, int port, const std::wstring& name = L"x", const std::wstring& path = L"") {
        return ProjectItemMakers::addInput(registry()->getProjectInputSerializerInstance(), type, port, name,
                                           path);
    }
    // A title picture of the title image library (record and picture files) and a still input that
    // shows it; the library is scanned again so the live states find it.
    int addStillInput(const std::string& name) {
        namespace fs = std::filesystem;
        const std::string folder =
            CommonFunction::wstringToStringType(IPathManagerEx::getInstance()->getTitleImagesPath()) + "/" +
            name;
        fs::create_directories(folder);
        writeText(folder + "/DataTitle.xml",
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root><property name=\"" + name +
                      "\" clip=\"0\" gain=\"0\" density=\"100\"/><images middleImagePath=\"" + name +
                      "/GPURender.png\"/></root>\n");
        // The content is plain text and not an image, so this input suits only tests that never
        // decode the picture.
        writeText(folder + "/GPURender.png", "picture");
        registry()->getTitleImageInstance()->initialize();
        // The name serves as both the input's name and its path. It is widened byte by byte, which
        // is right for ASCII names only.
        return addInput(SceneCommonDefine::COMMON_INPUT_TITLE_IMAGE, -1,
                        std::wstring(name.begin(), name.end()), std::wstring(name.begin(), name.end()));
    }
    static void writeText(const std::string& path, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the caller reads it. Binary mode keeps the line ends as written.
        std::ofstream(path, std::ios::binary) << text;
    }
    int addTitle(KeyDefine::TITLE_NO_t layer, int type, int port, KeyDefine::TitleInfo_t info) {
        return ProjectItemMakers::addTitle(registry()->getProjectTitleListInstance(layer), type, port, L"",
                                           info);
    }
    int addLogo(KeyDefine::LOGO_NO_t layer, float x, float y) {
        return ProjectItemMakers::addLogo(registry()->getProjectLogoListInstance(layer), x, y, L"");
    }
    int addAux(int type, int inputId) {
        return ProjectItemMakers::addAux(registry()->getProjectAuxSerializerInstance(), type, inputId);
    }
    // Returns a copy, so a test can keep the lines across a later journal.clear().
    std::vector<std::string> journal() const { return fakes->journal.lines(); }

    std::unique_ptr<device_fakes::InstalledDeviceFakes> fakes;
    std::unique_ptr<NextVideoController> controller;
    // The panels are freed with the fixture, after TearDown has reset the controller, so the
    // controller never outlives a panel it points to.
    std::vector<std::unique_ptr<RecordingPanel>> panels;
};

} // namespace controltest
