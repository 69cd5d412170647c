/*
 * Links the panel to the power service, passing key events and shutdown requests to its proxy and
 * turning the service's callbacks into Qt signals. setMainPanelFactory must come first, as it
 * obtains the proxy and registers for callbacks; getClientID then stores the id that closing and
 * unregistering need.
 */
#include <mainpanelcontrollers/PowerController.h>

#include <mainpanelshell/MainPanelFactory.h>

#include <cmnfw/Clock.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/Singleton.h>

#include <chrono>
#include <syslog.h>
#include <thread>

namespace {
LazySingleton<PowerController> gInstance;
constexpr long kServiceId = 71;
constexpr auto kCloseWait = std::chrono::seconds(5);
} // namespace

IPowerController* IPowerController::getInstance() {
    return PowerController::getInstance();
}

void IPowerController::clearInstance() {
    PowerController::clearInstance();
}

PowerController* PowerController::getInstance() {
    return gInstance.get([] { return new PowerController(); });
}

void PowerController::clearInstance() {
    gInstance.reset();
}

// The client is closed first but stays registered while the loop polls for five seconds, with or
// without a service. Unregistering goes through the proxy and so has to come before its deletion.
PowerController::~PowerController() {
    if (mService) {
        LOG_EVENT(LOG_INFO, "[PowerController][~PowerController]", 200, " Main closeClient");
        mService->closeClient(mClientID);
    }
    const Clock::time_point until = Clock::get().now() + kCloseWait;
    while (Clock::get().now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    mFactory = nullptr;
    if (mClientID != -1 && mService) {
        mService->unregisterCallBack(mClientID);
        mService->unregisterNotify(mClientID);
    }
    delete mService;
    mService = nullptr;
}

// The proxy is fetched once; a later call only replaces the stored factory. It arrives as a void
// pointer, so kServiceId and the cast below must change together.
void PowerController::setMainPanelFactory(MainPanelFactory* factory) {
    mFactory = factory;
    if (!factory || mService)
        return;
    void* proxy = nullptr;
    factory->createInstance(kServiceId, &proxy);
    if (!proxy)
        return;
    mService = static_cast<IPowerManager*>(proxy);
    mService->registerCallBack(static_cast<IPowerManagerCallBack*>(this));
}

// Receives the id rather than returning it. mNotify is filled before it is registered, because it
// carries both the receiver and the id.
void PowerController::getClientID(int clientID) {
    mClientID = clientID;
    mNotify.notify = this;
    mNotify.clientID = clientID;
    if (mService)
        mService->registerNotify(mNotify);
}

void PowerController::KeyRelease() {
    if (mService)
        mService->willPowerOff();
}

void PowerController::WillPowerOff() {
    if (mService)
        mService->powerOff();
}

void PowerController::powerOff() {
    LOG_EVENT(LOG_INFO, "[PowerController][powerOff]", 200, " Main signalPowerOff");
    emit signalPowerOff();
}

void PowerController::powerOffBack() {
    LOG_EVENT(LOG_INFO, "[PowerController][powerOffBack]", 200, " Main closeClient");
    if (mService)
        mService->closeClient(mClientID);
}

void PowerController::willPowerOffNotify() {
    LOG_EVENT(LOG_INFO, "[PowerController][willPowerOffNotify]", 200, " Main willPowerOffNotify");
    emit signalWillPowerOff();
}
