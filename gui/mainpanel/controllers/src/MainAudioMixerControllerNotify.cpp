/*
 * Connects the main panel to the audio mixer service, number 13 of the factory, as both callback
 * and notify receiver. initialize() obtains the proxy and getClientID() registers the notify
 * record under the ID it is given, which needs the proxy to exist by then. The destructor undoes
 * both registrations.
 */
#include <mainpanelcontrollers/MainAudioMixerControllerNotify.h>

#include <mainpanelshell/MainPanelFactory.h>

#include <cmnfw/Singleton.h>

namespace {
LazySingleton<MainAudioMixerControllerNotify> gInstance;
constexpr long kServiceId = 13;
} // namespace

IMainAudioMixerControllerNotify* IMainAudioMixerControllerNotify::getInstance() {
    return MainAudioMixerControllerNotify::getInstance();
}

void IMainAudioMixerControllerNotify::clearInstance() {
    MainAudioMixerControllerNotify::clearInstance();
}

MainAudioMixerControllerNotify* MainAudioMixerControllerNotify::getInstance() {
    return gInstance.get([] { return new MainAudioMixerControllerNotify(); });
}

void MainAudioMixerControllerNotify::clearInstance() {
    gInstance.reset();
}

MainAudioMixerControllerNotify::~MainAudioMixerControllerNotify() {
    // Both registrations are withdrawn under the client ID, and before the delete, since the proxy
    // makes the calls.
    if (mClientID != -1 && mService) {
        mService->unregisterCallBack(mClientID);
        mService->unregisterNotify(mClientID);
    }
    delete mService;
    mService = nullptr;
}

void MainAudioMixerControllerNotify::initialize(MainPanelFactory* factory) {
    if (!factory)
        return;
    // A repeated call keeps the existing proxy but registers the callback again.
    if (!mService) {
        void* proxy = nullptr;
        factory->createInstance(kServiceId, &proxy);
        if (!proxy)
            return;
        mService = static_cast<IAudioMixerController*>(proxy);
    }
    mService->registerCallBack(static_cast<IAudioMixerControllerCallBack*>(this));
}

void MainAudioMixerControllerNotify::getClientID(int clientID) {
    mClientID = clientID;
    if (!mService)
        return;
    _tagAudioMixerManagerNotify record;
    record.notify = this;
    record.clientID = clientID;
    mService->registerNotify(record);
}
