// Panels as the system setup service sees them: a callback and a notify interface that record every
// call in order with its argument.
#pragma once

#include "ISystemSetupManager.h"

#include <any>
#include <mutex>
#include <string>
#include <vector>

namespace ssfakes {

struct Call {
    std::string name;
    std::any arg; // empty for a call without an argument
};

class CallLog {
public:
    std::vector<Call> calls() {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (auto& c : calls())
            out.push_back(c.name);
        return out;
    }
    // The arguments of every call of that name, in order.
    template <typename T> std::vector<T> args(const std::string& name) {
        std::vector<T> out;
        for (auto& c : calls())
            if (c.name == name)
                out.push_back(std::any_cast<T>(c.arg));
        return out;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.clear();
    }

protected:
    void add(const char* name, std::any arg) {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back({name, std::move(arg)});
    }

private:
    std::mutex mutex_;
    std::vector<Call> calls_;
};

class PanelCallBack : public ISystemSetupManagerCallBack, public CallLog {
public:
    void getClientID(int iClientID) override { add("getClientID", iClientID); }
    void getLanguageInfoCallBack(SystemSetupDef::tagSystemLanguageParam param) override {
        add("getLanguageInfoCallBack", param);
    }
    void getDateTimeInfoCallBack(SystemSetupDef::tagSystemDateTimeParam param) override {
        add("getDateTimeInfoCallBack", param);
    }
    void getNetworkIPV4CallBack(SystemSetupDef::tagSystemNetworkIPV4 param) override {
        add("getNetworkIPV4CallBack", param);
    }
    void getNetworkIPV6CallBack(SystemSetupDef::tagSystemNetworkIPV6 param) override {
        add("getNetworkIPV6CallBack", param);
    }
    void getNetworkSNMPCallBack(SystemSetupDef::tagSystemNetworkSNMP param) override {
        add("getNetworkSNMPCallBack", param);
    }
    void initializeLogListCallBack(int count) override { add("initializeLogListCallBack", count); }
    void getLogListCallBack(SystemSetupDef::tagLogParam param) override { add("getLogListCallBack", param); }
    void getUsbDeviceListCallBack(SystemSetupDef::tagUsbParam param) override {
        add("getUsbDeviceListCallBack", param);
    }
    void getVideoSetupInputCallBack(SystemSetupDef::tagSystemInputSettingList param) override {
        add("getVideoSetupInputCallBack", param);
    }
    void getVideoSetupSystemFormatCallBack(SystemSetupDef::tagSystemFormat param) override {
        add("getVideoSetupSystemFormatCallBack", param);
    }
    void getCameraNameCallBack(SystemSetupDef::tagSystemCameraNameID param) override {
        add("getCameraNameCallBack", param);
    }
    void getVideoSetupOutputCallBack(SystemSetupDef::tagSystemOutputList param) override {
        add("getVideoSetupOutputCallBack", param);
    }
    void getVideoSetupSystemTimeCodeCallBack(SystemSetupDef::tagSystemTimeCode param) override {
        add("getVideoSetupSystemTimeCodeCallBack", param);
    }
    void getSystemOtherInfoCallBack(SystemSetupDef::tagSystemOtherParam param) override {
        add("getSystemOtherInfoCallBack", param);
    }
    void getInformationCallBack(SystemSetupDef::tagSystemInformation param) override {
        add("getInformationCallBack", param);
    }
    void getVersionInfoCallBack(SystemSetupDef::tagGetSystemVersionParam param) override {
        add("getVersionInfoCallBack", param);
    }
    void getBackLightInfoCallBack(SystemSetupDef::tagSystemBackLightParam param) override {
        add("getBackLightInfoCallBack", param);
    }
    void setSystemLanguageCallBack(int result) override { add("setSystemLanguageCallBack", result); }
    void setInputLanguageCallBack(int result) override { add("setInputLanguageCallBack", result); }
    void setTimeZoneCallBack(SystemSetupDef::tagSystemDateTimeParam param) override {
        add("setTimeZoneCallBack", param);
    }
    void setDateTimeCallBack(int result) override { add("setDateTimeCallBack", result); }
    void setNetworkIPV4CallBack(int result) override { add("setNetworkIPV4CallBack", result); }
    void setNetworkIPV6CallBack(int result) override { add("setNetworkIPV6CallBack", result); }
    void setNetworkSNMPCallBack(int result) override { add("setNetworkSNMPCallBack", result); }
    void serviceLogErrorCallBack(SystemSetupDef::tagServiceLogErrorMsgParam param) override {
        add("serviceLogErrorCallBack", param);
    }
    void setVideoSetupInputCallBack(int result) override { add("setVideoSetupInputCallBack", result); }
    void setVideoSetupSystemFormatCallBack(int result) override {
        add("setVideoSetupSystemFormatCallBack", result);
    }
    void setVideoSetupOutputCallBack(int result) override { add("setVideoSetupOutputCallBack", result); }
    void setVideoSetupSystemTimeCodeFreeRunTimeCallBack(int result) override {
        add("setVideoSetupSystemTimeCodeFreeRunTimeCallBack", result);
    }
    void setVideoSetupSystemTimeCodeSelectedCallBack(int result) override {
        add("setVideoSetupSystemTimeCodeSelectedCallBack", result);
    }
    void setAuxCleanTitle1StatusCallBack(int result) override {
        add("setAuxCleanTitle1StatusCallBack", result);
    }
    void setAuxCleanTitle2StatusCallBack(int result) override {
        add("setAuxCleanTitle2StatusCallBack", result);
    }
    void setAuxCleanLogo1StatusCallBack(int result) override {
        add("setAuxCleanLogo1StatusCallBack", result);
    }
    void setAuxCleanLogo2StatusCallBack(int result) override {
        add("setAuxCleanLogo2StatusCallBack", result);
    }
    void setAuxLockStatusCallBack(int result) override { add("setAuxLockStatusCallBack", result); }
    void setSystemOtherAutoPowerControlCallBack(int result) override {
        add("setSystemOtherAutoPowerControlCallBack", result);
    }
    void setSystemOtherPGMMonitorPositionCallBack(int result) override {
        add("setSystemOtherPGMMonitorPositionCallBack", result);
    }
    void setSystemOtherGPIFunctionCallBack(int result) override {
        add("setSystemOtherGPIFunctionCallBack", result);
    }
    void setSystemOtherGUITallyEnableCallBack(int result) override {
        add("setSystemOtherGUITallyEnableCallBack", result);
    }
    void setSystemOtherLeftTransRateCallBack(int result) override {
        add("setSystemOtherLeftTransRateCallBack", result);
    }
    void setSystemOtherMiddleTransRateCallBack(int result) override {
        add("setSystemOtherMiddleTransRateCallBack", result);
    }
    void setSystemOtherAuxRightTransRateCallBack(int result) override {
        add("setSystemOtherAuxRightTransRateCallBack", result);
    }
    void setSystemShutdownCallBack(int result) override { add("setSystemShutdownCallBack", result); }
    void setMainPanelBackLightCallBack(int result) override { add("setMainPanelBackLightCallBack", result); }
    void setSubPanelBackLightCallBack(int result) override { add("setSubPanelBackLightCallBack", result); }
    void getLastErrorCallBack(SystemSetupDef::tagGetLastError param) override {
        add("getLastErrorCallBack", param);
    }
};

class PanelNotify : public ISystemSetupManagerNotify, public CallLog {
public:
    void setAuxLockNotify(bool locked) override { add("setAuxLockNotify", locked); }
    void setGPIFunctionNotify(SystemSetupDef::tagSystemOtherGPI param) override {
        add("setGPIFunctionNotify", param);
    }
    void setPGMMonitorUpperNotify(bool upper) override { add("setPGMMonitorUpperNotify", upper); }
    void setGUITallyEnableNotify(bool enabled) override { add("setGUITallyEnableNotify", enabled); }
    void setLeftTransRateNotify(SystemSetupDef::tagTranslationRateNumber param) override {
        add("setLeftTransRateNotify", param);
    }
    void setMiddleTransRateNotify(SystemSetupDef::tagTranslationRateNumber param) override {
        add("setMiddleTransRateNotify", param);
    }
    void setRightTransRateNotify(SystemSetupDef::tagTranslationRateNumber param) override {
        add("setRightTransRateNotify", param);
    }
    void InputNameNotify(SystemSetupDef::tagSystemInputName param) override { add("InputNameNotify", param); }
    void setInputLanguageNotify(SystemSetupDef::emInputLanguageType language) override {
        add("setInputLanguageNotify", language);
    }
    void setSystemLanguageNotify(SystemSetupDef::emSystemLanguageType language) override {
        add("setSystemLanguageNotify", language);
    }
    void setVideoSetupInputNotify(SystemSetupDef::tagSystemVideoInputName param) override {
        add("setVideoSetupInputNotify", param);
    }
    void exportLogNotify(SystemSetupDef::tagSystemLogExportProcessParam param) override {
        add("exportLogNotify", param);
    }
    void setSystemDateTimeNotify(bool ok) override { add("setSystemDateTimeNotify", ok); }
    void setAuxCleanNotify() override { add("setAuxCleanNotify", {}); }
    void videoFormatTypeNotify(SystemSetupDef::tagVideoFormatAutoType param) override {
        add("videoFormatTypeNotify", param);
    }
    void setAutoTrackEnableNotify(SystemSetupDef::tagSystemAutoTrackEnableParam param) override {
        add("setAutoTrackEnableNotify", param);
    }
};

} // namespace ssfakes
