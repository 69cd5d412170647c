// The controllers and callbacks the lists and dialogs talk to, and the one place that finds them: the
// process's instances by default, others put in by a test. The interface headers are the controllers'
// own once they exist, else the declarations in pending/ (chosen by the lists' CMakeLists.txt).
#pragma once

#ifdef MAINPANEL_LISTS_HAVE_INPUT_CONTROLLER
#include <mainpanelcontrollers/IUIInputController.h>
#else
#include <mainpanellists/pending/IUIInputController.h>
#endif
#ifdef MAINPANEL_LISTS_HAVE_SOURCE_CALLBACK
#include <mainpanelcontrollers/IMainSourceManagerCallBack.h>
#else
#include <mainpanellists/pending/IMainSourceManagerCallBack.h>
#endif
#ifdef MAINPANEL_LISTS_HAVE_MEDIA_CALLBACK
#include <mainpanelcontrollers/IMainMediaFileManagerCallBack.h>
#else
#include <mainpanellists/pending/IMainMediaFileManagerCallBack.h>
#endif

class IMainAPPEventFilterController;
class IMainController;
class IMainMessageController;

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
