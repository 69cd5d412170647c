#include <subpanelshell/ShowTitlerController.h>

#include <subpanelshell/ShellLog.h>

IShowTitlerControllerCallBack* ShowTitlerController::mpIShowTitlerControllerCallBack = nullptr;

void ShowTitlerController::registerCallBack(IShowTitlerControllerCallBack* callback) {
    if (!callback || callback == mpIShowTitlerControllerCallBack)
        return;
    delete mpIShowTitlerControllerCallBack;
    mpIShowTitlerControllerCallBack = callback;
    SUB_SHELL_LOG("[ShowTitlerController][registerCallBack]", " titler registered");
}

void ShowTitlerController::showTitler() {
    if (mpIShowTitlerControllerCallBack)
        mpIShowTitlerControllerCallBack->showTitler();
}

void ShowTitlerController::releaseCallBack() {
    delete mpIShowTitlerControllerCallBack;
    mpIShowTitlerControllerCallBack = nullptr;
}
