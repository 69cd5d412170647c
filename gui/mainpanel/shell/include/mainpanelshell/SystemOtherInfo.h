// The system setup's "others" settings as the main panel uses them (the system-setup controller
// fills them from the back-end's reply, the main window shows them).
#pragma once

#include <payload/SystemSetupDef.h>

#include <QMetaType>

struct SystemOtherInfo {
    bool bAuxLocked = false;
    int32_t iGPIFunctionIn[SystemSetupDef::kGPICount] = {-1, -1, -1, -1};
    int32_t iGPIFunctionOut[SystemSetupDef::kGPICount] = {-1, -1, -1, -1};
    bool bIsUpper = false;
    bool bIsGUITallyEnable = false;
    SystemSetupDef::tagTranslationRateNumber leftRate;
    SystemSetupDef::tagTranslationRateNumber middleRate;
    SystemSetupDef::tagTranslationRateNumber rightRate;

    static SystemOtherInfo from(const SystemSetupDef::tagSystemOtherParam& p);
};

Q_DECLARE_METATYPE(SystemOtherInfo)
