#include <subpanelshell/SubPanelController.h>

#include <subpanelshell/SubMainController.h>

#include <cmnfw/Singleton.h>

namespace {
LazySingleton<SubPanelController> gInstance;
}

SubPanelController* SubPanelController::getInstance() {
    return gInstance.get([] { return new SubPanelController(); });
}

void SubPanelController::releaseInstance() {
    gInstance.reset();
}

void SubPanelController::StartSub() {
    if (SubMainController* main = SubMainController::getInstance())
        main->StartSub();
}

void SubPanelController::registerNotify(_tagISubPanelControllerNotify record) {
    delete mNotify;
    mNotify = record.notify;
}
