/*
 * Serves the calls other processes make on the titler by handing them to two singletons: create,
 * edit and callback registration go to EditContextController, the mask requests to
 * ShowMessageController. It keeps no state of its own.
 */
#include <titler/Titler.h>

#include <titler/EditContextController.h>
#include <titler/MessageBoxController.h>

#include <cmnfw/ILogManager.h>

#include <syslog.h>

// Creates both singletons up front, so they exist before the first call arrives.
Titler::Titler() {
    EditContextController::getInstance();
    ShowMessageController::getInstance();
}

Titler::~Titler() = default;

void Titler::registerCallBack(ITitlerCallBack* callback) {
    if (!callback) {
        // The framework made no proxy (refused or unreachable port): the previous client stays.
        LOG_EVENT(LOG_WARNING, "Titler", 201, "registration without a reachable client; callback kept");
        return;
    }
    // From here EditContextController owns the callback and deletes the previous one if it is a
    // different object.
    EditContextController::getInstance()->resultCallBack(callback);
}

void Titler::showTitlerCreate(int target) {
    EditContextController::getInstance()->showTitlerCreate(static_cast<_CALL_TITLER_TYPE>(target));
}

// An empty path still ends a pending create and changes the target, but no signal to show a title
// is emitted.
void Titler::showTitlerEdit(int layer, std::wstring xmlPath) {
    _SHOW_TITLER_PARAMTER p;
    p.type = static_cast<_CALL_TITLER_TYPE>(layer);
    p.path = xmlPath;
    EditContextController::getInstance()->showTitlerEdit(p);
}

void Titler::showDialogMaskWidget(bool show) {
    ShowMessageController* messages = ShowMessageController::getInstance();
    if (show)
        messages->showDialogOpacityWidget();
    else
        messages->hideDialogOpacityWidget();
}

void Titler::showMessageMaskWidget(bool show) {
    ShowMessageController* messages = ShowMessageController::getInstance();
    if (show)
        messages->showMessageOpacityWidget();
    else
        messages->hideMessageOpacityWidget();
}
