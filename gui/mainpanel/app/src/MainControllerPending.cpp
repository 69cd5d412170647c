// Stand-in for the main controller while it is not built: there is none. The entry then leaves the
// window hidden (no status reply can come).
#include <mainpanelshell/IMainController.h>

IMainController* IMainController::getInstance() {
    return nullptr;
}

void IMainController::clearInstance() {}
