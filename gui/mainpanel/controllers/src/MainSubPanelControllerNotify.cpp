#include <mainpanelcontrollers/MainSubPanelControllerNotify.h>

#include <mainpanelshell/MainPanelFactory.h>

#include <cmnfw/Singleton.h>

namespace {
LazySingleton<MainSubPanelControllerNotify> gInstance;
constexpr long kServiceId = 110;
} // namespace

IMainSubPanelControllerNotify* IMainSubPanelControllerNotify::getInstance() {
    return MainSubPanelControllerNotify::getInstance();
}

void IMainSubPanelControllerNotify::clearInstance() {
    MainSubPanelControllerNotify::clearInstance();
}

MainSubPanelControllerNotify* MainSubPanelControllerNotify::getInstance() {
    return gInstance.get([] { return new MainSubPanelControllerNotify(); });
}

void MainSubPanelControllerNotify::clearInstance() {
    gInstance.reset();
}

MainSubPanelControllerNotify::MainSubPanelControllerNotify() {
    mCamInitStatus.clientID = -1;
    mCamInitStatus.camID = -1;
    mCamInitStatus.isAllDone = false;
    mCamInitStatus.isInitResult = 0;
    mCamInitStatus.isNotReady = 0;
    mCamConnectionStatus.clientID = -1;
    mCamConnectionStatus.camID = -1;
    mCamConnectionStatus.isDisconnected = 0;
}

MainSubPanelControllerNotify::~MainSubPanelControllerNotify() {
    delete mSubPanelController;
    mSubPanelController = nullptr;
}

bool MainSubPanelControllerNotify::initialize(MainPanelFactory* factory) {
    if (!mFirstInitialize)
        return true;
    mFirstInitialize = false;
    if (!factory)
        return true;
    void* proxy = nullptr;
    factory->createInstance(kServiceId, &proxy);
    if (!proxy)
        return true;
    mSubPanelController = static_cast<ISubPanelController*>(proxy);
    _tagISubPanelControllerNotify record;
    record.notify = this;
    record.clientID = 0;
    mSubPanelController->registerNotify(record);
    return true;
}
