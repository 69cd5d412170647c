/*
 * Receives the request to show the titler and emits it as a signal, and sends folder status
 * changes back through the stub in mProxy.
 */
#include <titler/ShowTitlerController.h>

#include <titler/TitlerToolFactory.h>

#include "ptc_catalogue.h"

TITLER_SINGLETON(ShowTitlerController)

ShowTitlerController::ShowTitlerController() {
    qRegisterMetaType<titler_paramter>("titler_paramter");
}

ShowTitlerController::~ShowTitlerController() {
    delete mProxy;
}

// May be called again: the new stub replaces the old one, which is deleted first. If no new stub
// can be made, the old one stays in use.
void ShowTitlerController::setFactory(TitlerToolFactory* factory) {
    if (!factory)
        return;
    IShowTitlerController* proxy =
        factory->createStub<IShowTitlerController>(PtcCatalogue::IShowTitlerController_ID);
    if (!proxy)
        return;
    delete mProxy;
    mProxy = proxy;
    mProxy->registerCallBack(this);
}

void ShowTitlerController::showTitler() {
    emit signalShowTitlerParameter(titler_paramter{1, std::wstring()});
}

void ShowTitlerController::changeFolderStatus(SubCommonDefine::_tagFOLDER_TYPE status) {
    if (mProxy)
        mProxy->setFolderStatus(status);
}
