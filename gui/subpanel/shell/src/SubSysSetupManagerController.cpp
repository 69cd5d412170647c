#include <subpanelshell/SubSysSetupManagerController.h>

#include <subpanelshell/SubPanelFactory.h>
#include <subpanelshell/SubProjectDataManager.h>

#include <cmnfw/Singleton.h>

namespace {
LazySingleton<ISysSetupManagerController> gInstance;
}

ISysSetupManagerController* ISysSetupManagerController::getInstance() {
    return gInstance.get([] { return new SubSysSetupManagerController(); });
}

void ISysSetupManagerController::clearInstance() {
    gInstance.reset();
}

SubSystemSetupManagerCallBack::~SubSystemSetupManagerCallBack() {
    if (mClientID != -1 && mSetup)
        mSetup->unregisterCallBack(mClientID);
    delete mSetup;
}

void SubSystemSetupManagerCallBack::initialize(SubPanelFactory* factory) {
    if (!factory || mSetup)
        return;
    mSetup = factory->createStub<ISystemSetupManager>(114);
    if (mSetup)
        mSetup->registerCallBack(this);
}

void SubSystemSetupManagerCallBack::getClientID(int clientID) {
    mClientID = clientID;
    emit signalsClientIDCallBack(clientID);
}

SubSysSetupManagerController::SubSysSetupManagerController() {
    connect(SubProjectDataManagerCallBack::getInstance(),
            &SubProjectDataManagerCallBack::signalsClientIDCallBack, this,
            &SubSysSetupManagerController::slotsProjectDataClientIDCallBack);
}

// The setup's release also releases the project data receivers it took.
SubSysSetupManagerController::~SubSysSetupManagerController() {
    SubProjectDataManagerNotify::clearInstance();
    SubProjectDataManagerCallBack::clearInstance();
}

void SubSysSetupManagerController::initialize(SubPanelFactory* factory) {
    mFactory = factory;
    mSystemSetup.initialize(factory);
    SubProjectDataManagerCallBack::getInstance()->initialize(factory);
}

void SubSysSetupManagerController::slotsProjectDataClientIDCallBack(int32_t clientID) {
    mProjectClientID = clientID;
    SubProjectDataManagerNotify::getInstance()->initialize(mFactory, clientID);
    emit signalSetSysProjectController();
}
