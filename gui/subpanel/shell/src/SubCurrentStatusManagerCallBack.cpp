#include <subpanelshell/SubCurrentStatusManagerCallBack.h>

#include <subpanelshell/SubPanelFactory.h>

#include <cmnfw/Singleton.h>

namespace {
LazySingleton<SubCurrentStatusManagerCallBack> gInstance;
}

ISubCurrentStatusManager* ISubCurrentStatusManager::getInstance() {
    return gInstance.get([] { return new SubCurrentStatusManagerCallBack(); });
}
void ISubCurrentStatusManager::clearInstance() {
    gInstance.reset();
}

SubCurrentStatusManagerCallBack::~SubCurrentStatusManagerCallBack() {
    if (mClientID != -1 && mStatus)
        mStatus->unregisterCallbackFunc(mClientID);
    delete mStatus;
}

void SubCurrentStatusManagerCallBack::setMainPanelFactory(SubPanelFactory* factory) {
    if (!factory || mStatus)
        return;
    mStatus = factory->createStub<ICurrentStatusManager>(29);
    if (mStatus)
        mStatus->registerCallbackFunc(this);
}

void SubCurrentStatusManagerCallBack::getClientID(int clientID) {
    mClientID = clientID;
    if (mStatus && clientID >= 0)
        mStatus->getMessageBoxCanShow(clientID);
}

// The request names this client by the id it holds (the record's own id is the one of the last
// reply, none before it comes); nothing is asked before an id is held.
void SubCurrentStatusManagerCallBack::setShowFileManagerMessageBox(bool show) {
    if (show == mRecord.flag)
        return;
    mRecord.flag = show;
    mRecord.clientID = mClientID;
    if (mStatus && mClientID >= 0)
        mStatus->setMessageBoxCanShow(mRecord);
}
