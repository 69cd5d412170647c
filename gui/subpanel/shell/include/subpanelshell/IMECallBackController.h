// The receiver of the input-method server's results (40), registered the first time the soft
// keyboard shows. What it does with a result comes with the soft keyboard.
#pragma once

#include <IIME.h>

class IMECallBackController : public IIMECallBack {
public:
    static IMECallBackController* getInstance();
    void resultCallBack(IMEDefine::_controlresult) override {}
};
