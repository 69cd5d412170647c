// The system setting service (interface 112): it accepts registrations, keeps nothing and sends no
// client id.
#pragma once

#include "ISystemSettingManager.h"

class SystemSettingManager : public ISystemSettingManager {
public:
    void registerCallBack(ISystemSettingManagerCallBack*) override {}
    void unregisterCallBack(int) override {}
};
