// The show-titler object the sub panel serves on 92 (the titler's front call). Its behaviour comes
// with the show-titler service; until then it accepts its calls and does nothing.
#pragma once

#include <IShowTitlerController.h>

class ShowTitlerController : public IShowTitlerController {
public:
    void setFolderStatus(SubCommonDefine::_tagFOLDER_TYPE) override {}
    void registerCallBack(IShowTitlerControllerCallBack* callback) override { delete callback; }
    void showTitler() {}
};
