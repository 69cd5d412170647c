// The controllers and callbacks the lists and dialogs talk to, and the one place that finds them: the
// process's instances by default, others put in by a test.
#pragma once

#include <mainpanelcontrollers/IMainMediaFileManagerCallBack.h>
#include <mainpanelcontrollers/IMainSourceManagerCallBack.h>
#include <mainpanelcontrollers/IUIInputController.h>

#include <payload/SystemSetupDef.h>

class IMainAPPEventFilterController;
class IMainController;
class IMainMessageController;

using AddSourceDef::ADDSOURCESTATE;
using SceneCommonDefine::tagSystemModifyInputName;
using SystemSetupDef::tagVideoFormatAutoType;

namespace mainpanellists {

// Each getter gives the instance put in by setServices, or the process's own (may be null).
struct Services {
    IMainMessageController* messages = nullptr;
    IMainAPPEventFilterController* appEvents = nullptr;
    IMainController* main = nullptr;
    IMainSourceManagerCallBack* sources = nullptr;
    IMainMediaFileManagerCallBack* mediaFiles = nullptr;
};
// Test seam (owner: the lists' tests): replaces the instances; an all-null value restores the
// process's own.
void setServices(const Services& services);

IMainMessageController* messages();
IMainAPPEventFilterController* appEvents();
IMainController* mainController();
IMainSourceManagerCallBack* sources();
IMainMediaFileManagerCallBack* mediaFiles();

// Writes one operator action to the operation log (code 200).
void logOperation(const char* module, const QString& text);

} // namespace mainpanellists
