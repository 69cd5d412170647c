#include <subpanelshell/SoftKeyBoardController.h>

#include <subpanelshell/SubMainController.h>

void SoftKeyBoardController::show(SubCommonDefine::_tagSoftKeyBoardInitData data) {
    if (SubMainController* main = SubMainController::getInstance())
        main->sendSignalShowSoftKeyBoardWindow(data);
}
