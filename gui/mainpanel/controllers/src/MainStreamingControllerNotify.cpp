#include <mainpanelcontrollers/MainStreamingControllerNotify.h>

#include <mainpanelshell/MainPanelFactory.h>

#include <cmnfw/Singleton.h>

namespace {
LazySingleton<MainStreamingControllerNotify> gInstance;
constexpr long kServiceId = 99;
} // namespace

IMainStreamingNotify* IMainStreamingNotify::getInstance() {
    return MainStreamingControllerNotify::getInstance();
}

void IMainStreamingNotify::clearInstance() {
    MainStreamingControllerNotify::clearInstance();
}

MainStreamingControllerNotify* MainStreamingControllerNotify::getInstance() {
    return gInstance.get([] { return new MainStreamingControllerNotify(); });
}

void MainStreamingControllerNotify::clearInstance() {
    gInstance.reset();
}

MainStreamingControllerNotify::~MainStreamingControllerNotify() {
    if (mClientID != -1 && mService) {
        mService->unregisterCallBack(mClientID);
        mService->unregisterNotify(mClientID);
    }
    delete mService;
    mService = nullptr;
}

void MainStreamingControllerNotify::initialize(MainPanelFactory* factory) {
    if (!factory)
        return;
    if (!mService) {
        void* proxy = nullptr;
        factory->createInstance(kServiceId, &proxy);
        if (!proxy)
            return;
        mService = static_cast<IStreamingController*>(proxy);
    }
    mService->registerCallBack(static_cast<IStreamingControllerCallBack*>(this));
}

void MainStreamingControllerNotify::getClientID(int clientID) {
    mClientID = clientID;
    if (!mService)
        return;
    _tagStreamingNotify record;
    record.notify = this;
    record.clientID = clientID;
    mService->registerNotify(record);
}
