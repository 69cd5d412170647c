// The system setup service over fakes: a real system setup object stored under a temporary root, the
// recording device controllers, and small fakes of the registry, the switching logic, the time code,
// the recording service and the network interface. Panels register through the service's own
// registration and record what they are sent.
#pragma once

#include "RecordingControllers.h"
#include "RecordingPanels.h"
#include <svcsystem/SystemSetupManager.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/IXMLLoader.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <svccommon/SystemUtility.h>
#include <svcdata/IServiceDataListManager.h>
#include <svcdata/ISystemSetup.h>
#include <svcdata/SystemSetupObjects.h>
#include <svchardware/CameraNotifyCenter.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ssfakes {

class DataLinks : public ISystemSetupDataLinks {
public:
    ISystemSetup* setup = nullptr;
    bool hasProgram = true;
    bool hasNext = true;
    int onAirInput = 0;
    std::vector<bool> embeddedCopies;
    // Lists that hold an item of the input; every other rename finds none.
    std::set<std::pair<int, int>> itemsOfInput; // (kind, port)
    std::vector<std::pair<int, int>> renames;   // (kind, port) renamed
    std::vector<SceneCommonDefine::tagSystemModifyInputName> nameMessages;
    std::vector<SceneCommonDefine::tagSystemModifyConnect> connectMessages;
    std::vector<SceneCommonDefine::tagSystemRemoteControl> cameraMessages;

    ISystemSetup* systemSetup() override { return setup; }
    std::unique_ptr<IServiceDataListManager> newServiceDataList() override {
        return SystemSetupObjects::makeServiceDataListManager();
    }
    // The scenes are only passed on to the switching logic; any non-null address will do.
    INextSceneManager* programScene() override {
        return hasProgram ? reinterpret_cast<INextSceneManager*>(this) : nullptr;
    }
    INextSceneManager* nextScene() override {
        return hasNext ? reinterpret_cast<INextSceneManager*>(&onAirInput) : nullptr;
    }
    int programOnAirInput() override { return hasProgram ? onAirInput : -1; }
    void copyProgramEmbeddedAudio(bool on) override { embeddedCopies.push_back(on); }
    bool renameFirstItemOfInput(ListKind kind, int port, const std::wstring&) override {
        if (!itemsOfInput.count({kind, port}))
            return false;
        renames.push_back({kind, port});
        return true;
    }
    void updateInputNameMessage(SceneCommonDefine::tagSystemModifyInputName info) override {
        nameMessages.push_back(info);
    }
    void updateInputConnectMessage(SceneCommonDefine::tagSystemModifyConnect info) override {
        connectMessages.push_back(info);
    }
    void updateInputRemoteControlMessage(SceneCommonDefine::tagSystemRemoteControl info) override {
        cameraMessages.push_back(info);
    }
};

class SwitchLogic : public ISwitchLogicLink {
public:
    std::map<int, int> xptOfInput; // input id -> crosspoint; 6 when missing
    int embeddedXpt = 6;
    std::vector<int> tallyPorts;
    int gpioData = 0x5a;
    int getInputXptEnum(int id) override {
        auto it = xptOfInput.find(id);
        return it == xptOfInput.end() ? 6 : it->second;
    }
    int getEmbeddedInputXptEnum(INextSceneManager*) override { return embeddedXpt; }
    void getInputPortIDVectorForCameraTally(std::vector<int>& ports, INextSceneManager*, int) override {
        ports = tallyPorts;
    }
    int getGPIOutData(INextSceneManager*, INextSceneManager*, int) override { return gpioData; }
};

class TimeCode : public ITimeCodeLink {
public:
    std::vector<std::string> calls;
    bool setTimeCode(SystemSetupDef::tagFreeRunTimeCode c) override {
        calls.push_back("setTimeCode(" + std::to_string(c.iReserved) + ", " + std::to_string(c.iHour) + ", " +
                        std::to_string(c.iMinute) + ", " + std::to_string(c.iSecond) + ")");
        return true;
    }
    void setLocalTime() override { calls.push_back("setLocalTime()"); }
    void registerSystemSetup(IVideoTypeReceiver*, ISystemSetup*) override {
        calls.push_back("registerSystemSetup");
    }
};

class RecordingLink : public IRecordingLink {
public:
    std::vector<IRecordingVersionReceiver*> registrations;
    std::vector<int> versionRequests;
    std::vector<int> unregistrations;
    void registerCallBack(IRecordingVersionReceiver* r) override { registrations.push_back(r); }
    void getVersion(int id) override { versionRequests.push_back(id); }
    void unregisterCallBack(int id) override { unregistrations.push_back(id); }
};

struct Panel {
    std::unique_ptr<PanelCallBack> callback = std::make_unique<PanelCallBack>();
    std::unique_ptr<PanelNotify> notify = std::make_unique<PanelNotify>();
    int id = 0;
};

} // namespace ssfakes

class SystemSetupFixture : public testing_support::TempRoot {
protected:
    void SetUp() override {
        // The data root's tmp folder (where the export packs its archive).
        tempRoot.writeFile(
            tempRoot.data() / "defaultuser/PathInfo.xml",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<PathInfo>\n  <tmp path=\"tmp\"/>\n</PathInfo>\n");
        IPathManagerEx::clearUp();
        j4sys_exit();
        ASSERT_EQ(0, j4sys_init());
        ISwitchDeviceController::setInstanceForTest(&switcher);
        IUtilityDeviceController::setInstanceForTest(&utility);
        IAudioDeviceController::setInstanceForTest(&audio);
        ICameraDevicesController::setInstanceForTest(&cameras);
        CameraNotifyCenter::GetInstance().resetForTest();
        setup = SystemSetupObjects::makeSystemSetup();
        setupPath = tempRoot.data().string() + "/SystemSetup.xml";
        setup->initialize(CommonFunction::stringToWstring(setupPath));
        data->setup = setup.get();
    }
    void TearDown() override {
        manager.reset();
        panels.clear();
        ISwitchDeviceController::setInstanceForTest(nullptr);
        IUtilityDeviceController::setInstanceForTest(nullptr);
        IAudioDeviceController::setInstanceForTest(nullptr);
        ICameraDevicesController::setInstanceForTest(nullptr);
        CameraNotifyCenter::GetInstance().resetForTest();
        IPathManagerEx::clearUp();
        IXMLLoader::cleanUp();
        SystemUtility::cleanUp();
        j4sys_exit();
    }

    SystemSetupLinks links() {
        SystemSetupLinks l;
        l.data = data;
        l.switchLogic = switchLogic;
        l.timeCode = timeCode;
        l.makeRecordingLink = [this] { return recording; };
        l.readNetif = [this] { return netif; };
        return l;
    }
    SystemSetupManager& make() {
        manager = std::make_unique<SystemSetupManager>(links());
        return *manager;
    }
    // A panel registered for replies and notices; its id.
    ssfakes::Panel& addPanel() {
        panels.push_back(std::make_unique<ssfakes::Panel>());
        ssfakes::Panel& p = *panels.back();
        manager->registerCallBack(p.callback.get());
        auto ids = p.callback->args<int>("getClientID");
        p.id = ids.empty() ? -1 : ids.back();
        p.callback->clear();
        _tagSystemSetupManagerNotify n;
        n.notify = p.notify.get();
        n.clientID = p.id;
        manager->registerNotifyCallBack(n);
        return p;
    }
    // Every later save fails: the file's folder is taken away.
    void breakSaves() {
        setup->initialize(
            CommonFunction::stringToWstring(tempRoot.data().string() + "/missing/SystemSetup.xml"));
    }

    ssfakes::RecordingSwitchDeviceController switcher;
    ssfakes::RecordingUtilityDeviceController utility;
    ssfakes::RecordingAudioDeviceController audio;
    ssfakes::RecordingCameraDevicesController cameras;
    std::unique_ptr<ISystemSetup> setup;
    std::string setupPath;
    std::shared_ptr<ssfakes::DataLinks> data = std::make_shared<ssfakes::DataLinks>();
    std::shared_ptr<ssfakes::SwitchLogic> switchLogic = std::make_shared<ssfakes::SwitchLogic>();
    std::shared_ptr<ssfakes::TimeCode> timeCode = std::make_shared<ssfakes::TimeCode>();
    std::shared_ptr<ssfakes::RecordingLink> recording = std::make_shared<ssfakes::RecordingLink>();
    NetifState netif;
    std::unique_ptr<SystemSetupManager> manager;
    std::vector<std::unique_ptr<ssfakes::Panel>> panels;
};
