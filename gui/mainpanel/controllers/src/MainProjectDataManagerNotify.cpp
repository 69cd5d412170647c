#include <mainpanelcontrollers/MainProjectDataManagerNotify.h>

#include <mainpanelcontrollers/IMainCurrentStatusManagerCallBack.h>
#include <mainpanelshell/MainPanelFactory.h>

#include <cmnfw/Singleton.h>

namespace {
LazySingleton<MainProjectDataManagerNotify> gInstance;
constexpr long kServiceId = 76;
} // namespace

MainProjectDataManagerNotify* MainProjectDataManagerNotify::getInstance() {
    return gInstance.get([] { return new MainProjectDataManagerNotify(); });
}

void MainProjectDataManagerNotify::clearInstance() {
    gInstance.reset();
}

MainProjectDataManagerNotify::~MainProjectDataManagerNotify() {
    if (mClientID != -1 && mService) {
        mService->unregisterCallBack(mClientID);
        mService->unregisterNotifyCallBack(mClientID);
    }
    delete mService;
    mService = nullptr;
}

void MainProjectDataManagerNotify::initialize(MainPanelFactory* factory) {
    mInitialized = false;
    if (!factory)
        return;
    if (!mService) {
        void* proxy = nullptr;
        factory->createInstance(kServiceId, &proxy);
        if (!proxy)
            return;
        mService = static_cast<IProjectDataManager*>(proxy);
    }
    mService->registerCallBack(static_cast<IProjectDataManagerCallBack*>(this));
}

void MainProjectDataManagerNotify::getClientID(int clientID) {
    mClientID = clientID;
    if (!mService)
        return;
    _tagProjectDataManagerNotify record;
    record.notify = this;
    record.clientID = clientID;
    mService->registerNotifyCallBack(record);
}

void MainProjectDataManagerNotify::loadNotify(SystemSetupDef::emLoadProjectState state) {
    // Nothing is mirrored to the back-end until the next controller has taken in the status of the
    // project that comes.
    IMainCurrentStatusManagerCallBack::getInstance()->initializeFinished(false);
    if (state != SystemSetupDef::LOAD_PROJECT_DEFAULT_DONE && state != SystemSetupDef::LOAD_PROJECT_DONE)
        return;
    emit signalStopUpdateVideoView();
    emit signalProjectTitleData();
    emit signalProjectTransData();
    emit signalProjectEffectData();
    emit signalProjectLogoData();
    emit signalProjectAUXData();
    emit signalProjectCAMData();
    emit signalProjectSystemSetupData();
    emit signalFinishLoadProject(state == SystemSetupDef::LOAD_PROJECT_DEFAULT_DONE);
}
