// What the system setup service makes or changes of the data outside the registry's own calls: a
// fresh system setup object (for a service that is given none, and for tests), the service-log list
// object it creates on first use, and the rename of an input in the project lists.
#pragma once

#include <functional>
#include <memory>
#include <string>

class IProjectAuxListManager;
class IProjectInputListManager;
class IProjectTitleListManager;
class IServiceDataListManager;
class ISystemSetup;

namespace SystemSetupObjects {

std::unique_ptr<ISystemSetup> makeSystemSetup();
std::unique_ptr<IServiceDataListManager> makeServiceDataListManager();

// What every system setup's older-file reader runs, with the record it read, when the file's time code
// follows the local time: preset the card's time-code generator to the local time of day. The
// back-end's start-up installs the hardware control's; null: the request is logged and skipped.
void setLocalTimeHook(std::function<void(const ISystemSetup&)> hook);

// The first item whose input is port (the port number of a title or an input, the input id of an
// AUX item) gets name and the list is saved; later items of the same input keep theirs. False when
// the list is null, has no such item, or the save failed.
bool renameFirstTitleOfInput(IProjectTitleListManager* list, int port, const std::wstring& name);
bool renameFirstInputOfPort(IProjectInputListManager* list, int port, const std::wstring& name);
bool renameFirstAuxOfInput(IProjectAuxListManager* list, int port, const std::wstring& name);

} // namespace SystemSetupObjects
