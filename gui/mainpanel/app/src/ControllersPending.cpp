// Stand-in for the main panel's controllers while they are not built: there is no main controller
// and no next controller. The entry then leaves the window hidden (no status reply can come).
#include <mainpanelshell/IMainController.h>
#include <mainpanelshell/INextController.h>

IMainController* IMainController::getInstance() {
    return nullptr;
}

void IMainController::clearInstance() {}

INextController* INextController::getInstance() {
    return nullptr;
}

void INextController::clearInstance() {}
