// The main panel's client of the back-end's system setup service (interface 114): the settings that
// change the panel's looks and behaviour, their change notifications as signals, and the answer to
// the back-end's last start-up error.
#pragma once

#include <mainpanelshell/SystemOtherInfo.h>

#include <payload/MessageDefine.h>

#include <ISystemSetupManager.h>

#include <QObject>

// Turns the system setup service's notifications and replies into Qt signals for the rest of the
// panel. The inline handlers pass a value straight on and keep no copy, so a listener that
// connects late does not get earlier values from here. Calls the panel has no use for end in empty
// bodies. The start-up error is the exception to this pass-through: its reply, the closing of
// message 0042 and the flag mWaitingClose0042 belong to one exchange that spans several calls.
class MainPanelFactory;

// QObject has to stay the first base, because moc requires it under multiple inheritance.
class SystemSetupController : public QObject,
                              public ISystemSetupManagerNotify,
                              public ISystemSetupManagerCallBack {
    Q_OBJECT
public:
    // Public, with no getInstance in front of it: each object created is a client of its own with
    // its own mClientID, and its creator decides how long it lives.
    SystemSetupController();
    // QObject's destructor drops the signal connections, but mService is a plain pointer that Qt
    // knows nothing about.
    ~SystemSetupController() override;

    int clientId() const { return mClientID; }

    void setMainPanelFactory(MainPanelFactory* factory);
    // Once the first status refresh has been handled: asks for the last start-up error.
    void initializeFinish();

    // ISystemSetupManagerNotify
    void setAuxLockNotify(bool locked) override { emit signalAuxLock(locked); }
    // Ignored, so a change of the GPI function raises no signal when it is notified.
    void setGPIFunctionNotify(SystemSetupDef::tagSystemOtherGPI) override {}
    void setPGMMonitorUpperNotify(bool upper) override { emit signalPGMMonitorUpper(upper); }
    void setGUITallyEnableNotify(bool enabled) override { emit signalGUITallyEnable(enabled); }
    // The rate goes on as the whole struct, and each of the three rates has its own signal, so a
    // receiver knows from the signal which one changed.
    void setLeftTransRateNotify(SystemSetupDef::tagTranslationRateNumber p) override {
        emit signalLeftTransRate(p);
    }
    void setMiddleTransRateNotify(SystemSetupDef::tagTranslationRateNumber p) override {
        emit signalMiddleTransRate(p);
    }
    void setRightTransRateNotify(SystemSetupDef::tagTranslationRateNumber p) override {
        emit signalRightTransRate(p);
    }
    void InputNameNotify(SystemSetupDef::tagSystemInputName) override {}
    void setInputLanguageNotify(SystemSetupDef::emInputLanguageType l) override {
        emit signalsChangeInputLanguage(l);
    }
    void setSystemLanguageNotify(SystemSetupDef::emSystemLanguageType l) override {
        emit signalsChangeSystemLanguage(l);
    }
    void setVideoSetupInputNotify(SystemSetupDef::tagSystemVideoInputName) override {}
    void exportLogNotify(SystemSetupDef::tagSystemLogExportProcessParam) override {}
    // A notification with ok false is dropped without a signal. The signal carries no time either,
    // so a receiver has to read the clock itself.
    void setSystemDateTimeNotify(bool ok) override {
        if (ok)
            emit signalsSystemTimeChanged();
    }
    void setAuxCleanNotify() override { emit signalsAuxCleanChanged(); }
    void videoFormatTypeNotify(SystemSetupDef::tagVideoFormatAutoType p) override {
        emit signalVideoFormatTypeNotify(p);
    }
    // Unpacks the struct into two plain arguments: iPortNumber 3 with bAutoTracking true becomes
    // signalsChangeVideoSetupInput(3, true). Despite the signal's broad name, only auto tracking
    // arrives this way, since setVideoSetupInputNotify above emits nothing.
    void setAutoTrackEnableNotify(SystemSetupDef::tagSystemAutoTrackEnableParam p) override {
        emit signalsChangeVideoSetupInput(p.iPortNumber, p.bAutoTracking);
    }

    // ISystemSetupManagerCallBack
    void getClientID(int iClientID) override;
    void getLanguageInfoCallBack(SystemSetupDef::tagSystemLanguageParam param) override;
    void getDateTimeInfoCallBack(SystemSetupDef::tagSystemDateTimeParam) override {}
    void getNetworkIPV4CallBack(SystemSetupDef::tagSystemNetworkIPV4) override {}
    void getNetworkIPV6CallBack(SystemSetupDef::tagSystemNetworkIPV6) override {}
    void getNetworkSNMPCallBack(SystemSetupDef::tagSystemNetworkSNMP) override {}
    void initializeLogListCallBack(int) override {}
    void getLogListCallBack(SystemSetupDef::tagLogParam) override {}
    void getUsbDeviceListCallBack(SystemSetupDef::tagUsbParam) override {}
    void getVideoSetupInputCallBack(SystemSetupDef::tagSystemInputSettingList) override {}
    // Only the two formats the box runs in restart the renderer; another value is refused with a line.
    void getVideoSetupSystemFormatCallBack(SystemSetupDef::tagSystemFormat param) override;
    void getCameraNameCallBack(SystemSetupDef::tagSystemCameraNameID) override {}
    void getVideoSetupOutputCallBack(SystemSetupDef::tagSystemOutputList) override {}
    void getVideoSetupSystemTimeCodeCallBack(SystemSetupDef::tagSystemTimeCode) override {}
    // Converts the service's struct before emitting, so receivers depend on SystemOtherInfo and
    // not on the service's own type.
    void getSystemOtherInfoCallBack(SystemSetupDef::tagSystemOtherParam param) override {
        emit signalOtherInfo(SystemOtherInfo::from(param));
    }
    void getInformationCallBack(SystemSetupDef::tagSystemInformation) override {}
    void getVersionInfoCallBack(SystemSetupDef::tagGetSystemVersionParam) override {}
    void getBackLightInfoCallBack(SystemSetupDef::tagSystemBackLightParam) override {}
    // What the replies to the set calls carry is dropped, from here to
    // setSubPanelBackLightCallBack. Changes reach the panel through the notifications instead: for
    // a new system language this reply does nothing, while setSystemLanguageNotify emits
    // signalsChangeSystemLanguage.
    void setSystemLanguageCallBack(int) override {}
    void setInputLanguageCallBack(int) override {}
    void setTimeZoneCallBack(SystemSetupDef::tagSystemDateTimeParam) override {}
    void setDateTimeCallBack(int) override {}
    void setNetworkIPV4CallBack(int) override {}
    void setNetworkIPV6CallBack(int) override {}
    void setNetworkSNMPCallBack(int) override {}
    void serviceLogErrorCallBack(SystemSetupDef::tagServiceLogErrorMsgParam) override {}
    void setVideoSetupInputCallBack(int) override {}
    void setVideoSetupSystemFormatCallBack(int) override {}
    void setVideoSetupOutputCallBack(int) override {}
    void setVideoSetupSystemTimeCodeFreeRunTimeCallBack(int) override {}
    void setVideoSetupSystemTimeCodeSelectedCallBack(int) override {}
    void setAuxCleanTitle1StatusCallBack(int) override {}
    void setAuxCleanTitle2StatusCallBack(int) override {}
    void setAuxCleanLogo1StatusCallBack(int) override {}
    void setAuxCleanLogo2StatusCallBack(int) override {}
    void setAuxLockStatusCallBack(int) override {}
    void setSystemOtherAutoPowerControlCallBack(int) override {}
    void setSystemOtherPGMMonitorPositionCallBack(int) override {}
    void setSystemOtherGPIFunctionCallBack(int) override {}
    void setSystemOtherGUITallyEnableCallBack(int) override {}
    void setSystemOtherLeftTransRateCallBack(int) override {}
    void setSystemOtherMiddleTransRateCallBack(int) override {}
    void setSystemOtherAuxRightTransRateCallBack(int) override {}
    void setSystemShutdownCallBack(int) override {}
    void setMainPanelBackLightCallBack(int) override {}
    void setSubPanelBackLightCallBack(int) override {}
    void getLastErrorCallBack(SystemSetupDef::tagGetLastError param) override;

signals:
    void signalAuxLock(bool block);
    void signalPGMMonitorUpper(bool bupper);
    void signalGUITallyEnable(bool bIsEnable);
    // For a queued connection Qt has to copy the argument, so the struct types used in these
    // signals must be known to its meta-type system; a direct connection does not need that.
    void signalLeftTransRate(SystemSetupDef::tagTranslationRateNumber param);
    void signalMiddleTransRate(SystemSetupDef::tagTranslationRateNumber param);
    void signalRightTransRate(SystemSetupDef::tagTranslationRateNumber param);
    void signalOtherInfo(SystemOtherInfo param);
    void signalsChangeSystemLanguage(SystemSetupDef::emSystemLanguageType language);
    void signalsChangeInputLanguage(SystemSetupDef::emInputLanguageType language);
    void signalsChangeVideoSetupInput(int32_t portNum, bool isAutoTrackingEnable);
    void signalsSystemTimeChanged();
    // Carries no value, so a receiver cannot tell from the signal what changed and has to obtain
    // the state itself.
    void signalsAuxCleanChanged();
    void signalSystemFormatFinish(SystemSetupDef::emSystemFormat param);
    void signalVideoFormatTypeNotify(SystemSetupDef::tagVideoFormatAutoType param);

public slots:
    void slotProjectLoadSystemSetupData();
    void slotUpdateLanguage();
    // Runs when the message is closed, which is a later call than the one that brought the error;
    // mWaitingClose0042 is the only flag this class keeps between calls.
    void slotCloseMessage0042(MessageDefine::tagCloseParam param);

private:
    // Stays -1 until an id has been stored, and clientId() returns it as it is.
    int mClientID = -1;
    // This pointer and the two after it start null, so code that can run before they are set has
    // to check them.
    MainPanelFactory* mFactory = nullptr;
    ISystemSetupManager* mService = nullptr;
    QObject* mProjectDataNotify = nullptr;
    bool mWaitingClose0042 = false;
};
