#include <mainpanelcontrollers/MainRecordingController.h>

#include <mainpanelshell/MainPanelFactory.h>

#include <cmnfw/Singleton.h>

namespace {
LazySingleton<MainRecordingController> gInstance;
constexpr long kServiceId = 81;
// A stop reported with this code leaves the window's recording state as it is.
constexpr int kStopIgnored = 7;
} // namespace

IMainRecordingController* IMainRecordingController::getInstance() {
    return MainRecordingController::getInstance();
}

void IMainRecordingController::clearInstance() {
    MainRecordingController::clearInstance();
}

MainRecordingController* MainRecordingController::getInstance() {
    return gInstance.get([] { return new MainRecordingController(); });
}

void MainRecordingController::clearInstance() {
    gInstance.reset();
}

MainRecordingController::~MainRecordingController() {
    if (mService && mClientID != -1) {
        mService->unregisterNotify(mClientID);
        mService->unregisterCallBack(mClientID);
    }
    delete mService;
    mService = nullptr;
}

bool MainRecordingController::initialize(MainPanelFactory* factory) {
    if (!factory || mService)
        return true;
    void* proxy = nullptr;
    factory->createInstance(kServiceId, &proxy);
    if (!proxy)
        return true;
    mService = static_cast<IRecordingController*>(proxy);
    mService->registerCallBack(static_cast<IRecordingControllerCallBack*>(this));
    return true;
}

void MainRecordingController::setClientID(int clientID) {
    mClientID = clientID;
    if (!mService)
        return;
    mService->getRemainTimes(clientID);
    _tagRecordingNotify record;
    record.notify = this;
    record.clientID = clientID;
    mService->registerNotify(record);
}

void MainRecordingController::slotEnterRecordingPanel() {
    if (mService && mClientID != -1)
        mService->getRemainTimes(mClientID);
}

void MainRecordingController::recStartNotify(int code) {
    if (code == 0)
        emit signalStartRecording();
}

void MainRecordingController::recStopNotify(int code) {
    if (code != kStopIgnored)
        emit signalStopRecording(static_cast<RecordingDefine::_emRecordingErrorCode>(code));
}
