#include <svcsystem/SystemSetupLinks.h>

#include <j4sys_net.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/INextSceneManager.h>
#include <svcdata/IServiceDataListManager.h>
#include <svcdata/SystemSetupObjects.h>
#include <svchardware/IHardwareControlThread.h>

#include <cstring>
#include <mutex>

namespace {

class RegistryLinks : public ISystemSetupDataLinks {
public:
    ISystemSetup* systemSetup() override {
        IDataListManager* r = IDataListManager::getInstance();
        return r ? r->getSystemSetupInstance() : nullptr;
    }
    std::unique_ptr<IServiceDataListManager> newServiceDataList() override {
        return SystemSetupObjects::makeServiceDataListManager();
    }
    INextSceneManager* programScene() override {
        IDataListManager* r = IDataListManager::getInstance();
        return r ? r->getPGMSceneInstance() : nullptr;
    }
    INextSceneManager* nextScene() override {
        IDataListManager* r = IDataListManager::getInstance();
        return r ? r->getNextSceneInstance() : nullptr;
    }
    int programOnAirInput() override {
        INextSceneManager* pgm = programScene();
        if (!pgm)
            return -1;
        return pgm->getIsEffectExist() ? pgm->getBGInputID() : pgm->getSelectedInputID();
    }
    void copyProgramEmbeddedAudio(bool on) override {
        if (INextSceneManager* pgm = programScene())
            pgm->copyEmbeddedAudio(on);
    }
    bool renameFirstItemOfInput(ListKind kind, int port, const std::wstring& name) override {
        IDataListManager* r = IDataListManager::getInstance();
        if (!r)
            return false;
        switch (kind) {
        case TITLE1_LIST:
            return SystemSetupObjects::renameFirstTitleOfInput(r->getProjectTitle1ListInstance(), port, name);
        case TITLE2_LIST:
            return SystemSetupObjects::renameFirstTitleOfInput(r->getProjectTitle2ListInstance(), port, name);
        case INPUT_LIST:
            return SystemSetupObjects::renameFirstInputOfPort(r->getProjectInputSerializerInstance(), port,
                                                              name);
        case AUX_LIST:
            return SystemSetupObjects::renameFirstAuxOfInput(r->getProjectAuxSerializerInstance(), port,
                                                             name);
        }
        return false;
    }
    void updateInputNameMessage(SceneCommonDefine::tagSystemModifyInputName info) override {
        if (IDataListManager* r = IDataListManager::getInstance())
            r->updateInputNameMessage(info);
    }
    void updateInputConnectMessage(SceneCommonDefine::tagSystemModifyConnect info) override {
        if (IDataListManager* r = IDataListManager::getInstance())
            r->updateInputConnectMessage(info);
    }
    void updateInputRemoteControlMessage(SceneCommonDefine::tagSystemRemoteControl info) override {
        if (IDataListManager* r = IDataListManager::getInstance())
            r->updateInputRemoteControlMessage(info);
    }
};

class HardwareTimeCode : public ITimeCodeLink {
public:
    bool setTimeCode(SystemSetupDef::tagFreeRunTimeCode code) override {
        IHardwareControlThread* t = IHardwareControlThread::getInstance();
        if (!t)
            return false;
        t->setTimeCode(code);
        return true;
    }
    void setLocalTime() override {
        if (IHardwareControlThread* t = IHardwareControlThread::getInstance())
            t->setLocalTime();
    }
    void registerSystemSetup(IVideoTypeReceiver* receiver, ISystemSetup* setup) override {
        if (IHardwareControlThread* t = IHardwareControlThread::getInstance())
            t->registerSystemSetup(receiver, setup);
    }
};

NetifState readEth0() {
    NetifState s;
    j4sys_netif nif;
    std::memset(&nif, 0, sizeof nif);
    if (j4sys_get_netif("eth0", &nif) != 0)
        return s;
    s.read = true;
    s.ipv4Configured = nif.v4.mode != J4SYS_NET_OFF;
    s.ipv6Configured = nif.v6.mode != J4SYS_NET_OFF;
    s.linkUp = nif.linkup != 0;
    return s;
}

std::mutex gMakersMutex;
std::function<std::shared_ptr<ISwitchLogicLink>()> gSwitchLogicMaker;
std::function<std::shared_ptr<IRecordingLink>()> gRecordingLinkMaker;
std::function<void(std::function<void()>)> gPoster;

} // namespace

void setDefaultSwitchLogicMaker(std::function<std::shared_ptr<ISwitchLogicLink>()> maker) {
    std::lock_guard<std::mutex> lock(gMakersMutex);
    gSwitchLogicMaker = std::move(maker);
}

void setDefaultRecordingLinkMaker(std::function<std::shared_ptr<IRecordingLink>()> maker) {
    std::lock_guard<std::mutex> lock(gMakersMutex);
    gRecordingLinkMaker = std::move(maker);
}

void installSystemSetupLocalTime(std::shared_ptr<ITimeCodeLink> timeCode,
                                 std::shared_ptr<ISystemSetupDataLinks> data) {
    if (!timeCode)
        timeCode = std::make_shared<HardwareTimeCode>();
    if (!data)
        data = std::make_shared<RegistryLinks>();
    SystemSetupObjects::setLocalTimeHook([timeCode, data](const ISystemSetup& read) {
        if (data->systemSetup() == &read)
            timeCode->setLocalTime();
    });
}

void setDefaultSystemSetupPoster(std::function<void(std::function<void()>)> post) {
    std::lock_guard<std::mutex> lock(gMakersMutex);
    gPoster = std::move(post);
}

SystemSetupLinks makeDefaultSystemSetupLinks() {
    SystemSetupLinks links;
    links.data = std::make_shared<RegistryLinks>();
    links.timeCode = std::make_shared<HardwareTimeCode>();
    links.readNetif = &readEth0;
    std::lock_guard<std::mutex> lock(gMakersMutex);
    if (gSwitchLogicMaker)
        links.switchLogic = gSwitchLogicMaker();
    links.post = gPoster;
    links.makeRecordingLink = [] {
        std::function<std::shared_ptr<IRecordingLink>()> maker;
        {
            std::lock_guard<std::mutex> lock(gMakersMutex);
            maker = gRecordingLinkMaker;
        }
        return maker ? maker() : nullptr;
    };
    return links;
}
