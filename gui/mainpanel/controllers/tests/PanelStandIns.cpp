// The shell's window refers to the main and next controllers, which this program does not build:
// there are none here.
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
