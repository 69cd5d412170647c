/*
 * Holds the single audio setup controller: getting it creates it on first use, peeking returns
 * null when there is none, and clearing drops it.
 */
#include <subpanelshell/SubUIAudioSetupController.h>

#include <cmnfw/Singleton.h>

namespace {
LazySingleton<ISubUIAudioSetupController> gInstance;
}

ISubUIAudioSetupController* ISubUIAudioSetupController::getISubUIAudioSetupControllerInstance() {
    return gInstance.get([] { return new SubUIAudioSetupController(); });
}

ISubUIAudioSetupController* ISubUIAudioSetupController::peekInstance() {
    return gInstance.peek();
}

void ISubUIAudioSetupController::clearInstance() {
    gInstance.reset();
}

SubUIAudioSetupController::~SubUIAudioSetupController() = default;
