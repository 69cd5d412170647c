/*
 * Connects the sub panel to the power manager behind a stub and passes power events both ways.
 * setSubPanelFactory makes the stub and registers the callback; the client id that then arrives in
 * getClientID is needed for the notify registration and for closing the client. The destructor
 * closes the client, waits, and only then unregisters and deletes the stub.
 */
#include <subpanelshell/SubPowerController.h>

#include <subpanelshell/ShellLog.h>
#include <subpanelshell/SubPanelFactory.h>

#include <cmnfw/Clock.h>
#include <cmnfw/Singleton.h>

#include <thread>

namespace {
LazySingleton<SubPowerController> gInstance;
}

ISubPowerController* ISubPowerController::getInstance() {
    return SubPowerController::getInstance();
}
void ISubPowerController::clearInstance() {
    gInstance.reset();
}

SubPowerController* SubPowerController::getInstance() {
    return gInstance.get([] { return new SubPowerController(); });
}

void SubPowerController::setSubPanelFactory(SubPanelFactory* factory) {
    mFactory = factory;
    // A later factory still replaces mFactory, but the stub and its registration are kept from the
    // first successful call.
    if (!factory || mPower)
        return;
    mPower = factory->createStub<IPowerManager>(71);
    if (mPower)
        mPower->registerCallBack(this);
}

void SubPowerController::getClientID(int clientID) {
    mNotify.notify = this;
    mNotify.clientID = clientID;
    if (mPower)
        mPower->registerNotify(mNotify);
}

void SubPowerController::powerOff() {
    SUB_SHELL_LOG("[SubPowerController][powerOff]", " sub signalPowerOff");
    emit signalPowerOff();
}

void SubPowerController::powerOffBack() {
    SUB_SHELL_LOG("[SubPowerController][powerOffBack]", " sub closeClient");
    if (mPower)
        mPower->closeClient(mNotify.clientID);
}

void SubPowerController::shutDown() {
    if (mPower)
        mPower->powerOff();
}

SubPowerController::~SubPowerController() {
    if (mPower) {
        SUB_SHELL_LOG("[SubPowerController][~SubPowerController]", " sub closeClient");
        mPower->closeClient(mNotify.clientID);
    }
    // The back-end closes its side of the sub panel in these seconds; the unregistrations come after.
    Clock& clock = Clock::get();
    // The deadline is on the replaceable Clock while the sleep below takes real time, so under a
    // manual clock another thread has to advance it or the loop does not end.
    const auto end = clock.now() + kCloseWait;
    while (clock.now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    mFactory = nullptr;
    // An id of -1 means none was received, so there is nothing to unregister.
    if (mNotify.clientID != -1 && mPower) {
        mPower->unregisterCallBack(mNotify.clientID);
        mPower->unregisterNotify(mNotify.clientID);
    }
    delete mPower;
    mPower = nullptr;
}
