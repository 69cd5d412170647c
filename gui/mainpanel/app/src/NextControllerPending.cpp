// Stand-in for the next controller while it is not built: there is none, and TAKE, CUT and the PGM
// view do nothing.
#include <mainpanelshell/INextController.h>

INextController* INextController::getInstance() {
    return nullptr;
}

void INextController::clearInstance() {}
