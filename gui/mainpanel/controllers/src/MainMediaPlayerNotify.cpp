#include <mainpanelcontrollers/MainMediaPlayerNotify.h>

#include <mainpanelshell/MainPanelFactory.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/Singleton.h>

namespace {
LazySingleton<MainMediaPlayerNotify> gInstance;
constexpr long kServiceId = 59;
} // namespace

IMainMediaPlayerNotify* IMainMediaPlayerNotify::getInstance() {
    return MainMediaPlayerNotify::getInstance();
}

void IMainMediaPlayerNotify::clearInstance() {
    MainMediaPlayerNotify::clearInstance();
}

MainMediaPlayerNotify* MainMediaPlayerNotify::getInstance() {
    return gInstance.get([] { return new MainMediaPlayerNotify(); });
}

void MainMediaPlayerNotify::clearInstance() {
    gInstance.reset();
}

MainMediaPlayerNotify::~MainMediaPlayerNotify() {
    if (mClientID != -1 && mService) {
        mService->unregisterCallBack(mClientID);
        mService->unregisterNotify(mClientID);
    }
    delete mService;
    mService = nullptr;
}

void MainMediaPlayerNotify::initialize(MainPanelFactory* factory) {
    if (!factory)
        return;
    if (!mService) {
        void* proxy = nullptr;
        factory->createInstance(kServiceId, &proxy);
        if (!proxy)
            return;
        mService = static_cast<IMediaPlayController*>(proxy);
    }
    mService->registerCallBack(static_cast<IMediaPlayControllerCallBack*>(this));
}

void MainMediaPlayerNotify::setClientID(int clientID) {
    mClientID = clientID;
    if (!mService)
        return;
    _tagMediaPlayNotify record;
    record.notify = this;
    record.clientID = clientID;
    mService->registerNotify(record);
}

void MainMediaPlayerNotify::openFileNotify(MediaPlayDefine::_tagMediaPlayFileType file) {
    LOG_DEBUG_OPERATE(L"MainMediaPlayerNotify", 200, L"MainMediaPlayerNotify::openFileNotify");
    emit signalMediaFileOpenedAtSubPanel(file.wstrFilePath, file.wstrName);
}
