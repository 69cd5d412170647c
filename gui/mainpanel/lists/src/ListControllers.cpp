/*
 * Gives the list panels access to the application's controllers, either as the process-wide
 * singletons or as a replacement set installed through setServices.
 */
#include <mainpanellists/ListControllers.h>

#include <mainpanelcontrollers/IMainAPPEventFilterController.h>
#include <mainpanelshell/IMainController.h>
#include <mainpanelshell/IMainMessageController.h>

#include <cmnfw/ILogManager.h>

namespace mainpanellists {
namespace {
Services gServices;
bool gReplaced = false;
} // namespace

void setServices(const Services& services) {
    gServices = services;
    // One non-null pointer is enough to switch all five getters to the given set, so a member left
    // null is then returned as null. Passing five nulls brings the singletons back.
    gReplaced =
        services.messages || services.appEvents || services.main || services.sources || services.mediaFiles;
}

IMainMessageController* messages() {
    return gReplaced ? gServices.messages : IMainMessageController::getInstance();
}
IMainAPPEventFilterController* appEvents() {
    return gReplaced ? gServices.appEvents : IMainAPPEventFilterController::getInstance();
}
IMainController* mainController() {
    return gReplaced ? gServices.main : IMainController::getInstance();
}
IMainSourceManagerCallBack* sources() {
    return gReplaced ? gServices.sources : IMainSourceManagerCallBack::getInstance();
}
IMainMediaFileManagerCallBack* mediaFiles() {
    return gReplaced ? gServices.mediaFiles : IMainMediaFileManagerCallBack::getInstance();
}

void logOperation(const char* module, const QString& text) {
    // The text goes in as an argument to "%s", so percent signs inside it are not read as format
    // fields.
    LOG_USER_OPERATE(module, 200, "%s", text.toUtf8().constData());
}

} // namespace mainpanellists
