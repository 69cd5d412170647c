// The sub panel's receivers of the system setup service: the callback receiver (115) registers with
// the service and hands each reply to the setup controller that owns it, raising once per process the
// signal that a category's first data has arrived; the notify receiver (116) turns the broadcasts the
// setup pages need into controller calls and signals. GUI thread only.
#pragma once

#include <subpanelcommon/ISubCameraController.h>

#include <ISystemSetupManager.h>

#include <payload/CameraCtrl.h>
#include <payload/SystemSetupDef.h>

#include <QMap>
#include <QObject>

class SubPanelFactory;

// QObject has to stay first in the base list, because moc accepts it in no other position when a
// class has several bases. The overrides take their records by value, so a handler may alter its
// parameter without touching the sender's copy.
class SystemSetupManagerCallBack : public QObject, public ISystemSetupManagerCallBack {
    Q_OBJECT
public:
    // Instance access is static and is paired with clearInstance(). A pointer kept from an earlier
    // call must not be used once clearInstance() has run.
    static SystemSetupManagerCallBack* getInstance();
    static void clearInstance();
    ~SystemSetupManagerCallBack() override;

    // Takes the factory alone, without a client id: the id reaches this object separately, through
    // getClientID().
    virtual void initialize(SubPanelFactory* factory);
    // The result can be null, since mManager starts as nullptr, so a caller that may run before
    // set-up has to test it. The method is const, yet the pointer it returns gives full access to
    // the service.
    ISystemSetupManager* getSystemSetupManager() const { return mManager; }

    // Despite its name this returns nothing: it is the callback through which the service delivers
    // the id as its argument.
    void getClientID(int clientID) override;
    void getLanguageInfoCallBack(SystemSetupDef::tagSystemLanguageParam param) override;
    void getDateTimeInfoCallBack(SystemSetupDef::tagSystemDateTimeParam param) override;
    void getNetworkIPV4CallBack(SystemSetupDef::tagSystemNetworkIPV4 param) override;
    void getNetworkIPV6CallBack(SystemSetupDef::tagSystemNetworkIPV6 param) override;
    void getNetworkSNMPCallBack(SystemSetupDef::tagSystemNetworkSNMP param) override;
    void initializeLogListCallBack(int count) override;
    void getLogListCallBack(SystemSetupDef::tagLogParam param) override;
    void getUsbDeviceListCallBack(SystemSetupDef::tagUsbParam param) override;
    void getVideoSetupInputCallBack(SystemSetupDef::tagSystemInputSettingList param) override;
    void getVideoSetupSystemFormatCallBack(SystemSetupDef::tagSystemFormat param) override;
    void getCameraNameCallBack(SystemSetupDef::tagSystemCameraNameID param) override;
    void getVideoSetupOutputCallBack(SystemSetupDef::tagSystemOutputList param) override;
    void getVideoSetupSystemTimeCodeCallBack(SystemSetupDef::tagSystemTimeCode param) override;
    void getSystemOtherInfoCallBack(SystemSetupDef::tagSystemOtherParam param) override;
    void getInformationCallBack(SystemSetupDef::tagSystemInformation param) override;
    void getVersionInfoCallBack(SystemSetupDef::tagGetSystemVersionParam param) override;
    void getBackLightInfoCallBack(SystemSetupDef::tagSystemBackLightParam param) override;
    // The empty body drops this result: neither a signal nor a controller call follows from it.
    // Code that waits for a language change to take effect has to listen to something else, such
    // as the language signals.
    void setSystemLanguageCallBack(int) override {}
    void setInputLanguageCallBack(int) override {}
    // Unlike the neighbouring set callbacks, which carry an int result, this one brings a whole
    // date and time record.
    void setTimeZoneCallBack(SystemSetupDef::tagSystemDateTimeParam param) override;
    void setDateTimeCallBack(int result) override;
    void setNetworkIPV4CallBack(int result) override;
    void setNetworkIPV6CallBack(int result) override;
    void setNetworkSNMPCallBack(int result) override;
    void serviceLogErrorCallBack(SystemSetupDef::tagServiceLogErrorMsgParam param) override;
    void setVideoSetupInputCallBack(int result) override;
    void setVideoSetupSystemFormatCallBack(int result) override;
    void setVideoSetupOutputCallBack(int result) override;
    void setVideoSetupSystemTimeCodeFreeRunTimeCallBack(int result) override;
    void setVideoSetupSystemTimeCodeSelectedCallBack(int result) override;
    void setAuxCleanTitle1StatusCallBack(int result) override;
    void setAuxCleanTitle2StatusCallBack(int result) override;
    void setAuxCleanLogo1StatusCallBack(int result) override;
    void setAuxCleanLogo2StatusCallBack(int result) override;
    void setAuxLockStatusCallBack(int result) override;
    void setSystemOtherAutoPowerControlCallBack(int result) override;
    void setSystemOtherPGMMonitorPositionCallBack(int result) override;
    void setSystemOtherGPIFunctionCallBack(int result) override;
    void setSystemOtherGUITallyEnableCallBack(int result) override;
    void setSystemOtherLeftTransRateCallBack(int result) override;
    void setSystemOtherMiddleTransRateCallBack(int result) override;
    void setSystemOtherAuxRightTransRateCallBack(int result) override;
    void setSystemShutdownCallBack(int) override {}
    void setMainPanelBackLightCallBack(int result) override;
    void setSubPanelBackLightCallBack(int result) override;
    // Replies to a last-error request end here unused, so asking the service for its last error
    // has no visible effect through this receiver.
    void getLastErrorCallBack(SystemSetupDef::tagGetLastError) override {}
signals:
    // The two language signals carry the new value themselves. The category signals further down
    // have no arguments: they say only that data has arrived, and a listener must read the values
    // elsewhere.
    void signalsChangeSystemLanguage(SystemSetupDef::emSystemLanguageType language);
    void signalsChangeInputLanguage(SystemSetupDef::emInputLanguageType language);
    void signalsClientIDCallBack(int32_t clientID);
    void signalsLanguageCallBack();
    void signalsDateTimeCallBack();
    void signalsIPv4CallBack();
    void signalsIPv6CallBack();
    void signalsSNMPCallBack();
    void signalsVideoInputCallBack();
    void signalsVideoFormatCallBack();
    void signalsVideoOutputCallBack();
    void signalsVideoTimeCodeCallBack();
    void signalsOthersCallBack();
    void signalsServiceCallBack();
    void signalsBackLightCallBack();
    void signalsSetVideoInputFinish();
    void signalsSetVideoOutputFinish();
    void signalsSetVideoFormatFinish();

private:
    // The enumerators double as indexes into mSeen, which is why the enum is unscoped and starts
    // at 0: Language is 0 and BackLight is 11. Giving one an explicit value could leave gaps or
    // point past the array.
    enum Category {
        Language,
        DateTime,
        IPv4,
        IPv6,
        SNMP,
        VideoInput,
        VideoFormat,
        VideoOutput,
        TimeCode,
        Others,
        Service,
        BackLight,
        // Must stay last: with twelve categories before it its value is 12, the length of mSeen. A
        // new category goes above it, and the array then grows by itself.
        CategoryCount
    };
    // True the first time a category's data arrives in this process.
    bool first(Category category);
    // A refused "others" change: the record in force is asked for again, so its page shows it.
    void othersResult(int result);

    ISystemSetupManager* mManager = nullptr;
    bool mRegistered = false;
    // The empty braces set each flag to false, so no category counts as seen at the start. The
    // flags belong to the object, so a newly created instance starts again with none seen.
    bool mSeen[CategoryCount] = {};
    int mClientID = -1;
};

// Also the camera controller's receiver of camera notices (their counts decide when camera names are
// asked for again).
class SystemSetupManagerNotify : public QObject,
                                 public ISystemSetupManagerNotify,
                                 public ISubCameraSetupNotify {
    Q_OBJECT
public:
    // Works like the callback receiver's accessor, but the two classes keep separate instances,
    // and each has its own clearInstance().
    static SystemSetupManagerNotify* getInstance();
    static void clearInstance();
    SystemSetupManagerNotify();
    ~SystemSetupManagerNotify() override;

    // The client id is a parameter, so it must be known before this call. The callback receiver is
    // the one that gets it from the service, which puts its set-up first.
    virtual void initialize(SubPanelFactory* factory, int clientID);

    // Broadcasts with empty bodies are ignored on purpose of the interface alone: they change no
    // state here and raise no signal, so a page cannot rely on this class to learn of them.
    void setAuxLockNotify(bool) override {}
    void setGPIFunctionNotify(SystemSetupDef::tagSystemOtherGPI) override {}
    void setPGMMonitorUpperNotify(bool) override {}
    void setGUITallyEnableNotify(bool) override {}
    void setLeftTransRateNotify(SystemSetupDef::tagTranslationRateNumber) override {}
    void setMiddleTransRateNotify(SystemSetupDef::tagTranslationRateNumber) override {}
    void setRightTransRateNotify(SystemSetupDef::tagTranslationRateNumber) override {}
    void InputNameNotify(SystemSetupDef::tagSystemInputName) override {}
    void setInputLanguageNotify(SystemSetupDef::emInputLanguageType language) override;
    void setSystemLanguageNotify(SystemSetupDef::emSystemLanguageType language) override;
    void setVideoSetupInputNotify(SystemSetupDef::tagSystemVideoInputName param) override;
    void exportLogNotify(SystemSetupDef::tagSystemLogExportProcessParam param) override;
    void setSystemDateTimeNotify(bool ok) override;
    void setAuxCleanNotify() override {}
    void videoFormatTypeNotify(SystemSetupDef::tagVideoFormatAutoType param) override;
    void setAutoTrackEnableNotify(SystemSetupDef::tagSystemAutoTrackEnableParam) override {}

    void sendCamInitStatusNotify(CameraCtrl::tagCamInitStatus status) override;
    void sendCamConnectionNotify(CameraCtrl::tagCamConnectionStatus status) override;
    // Gives read access to the running count; no public method sets it directly.
    int finishedCameraInitialisations() const { return mFinishedInits; }
signals:
    // These two signals have the same names as those of the callback receiver but are separate
    // ones. A listener that wants language changes from both sources needs a connection to each
    // object.
    void signalsChangeSystemLanguage(SystemSetupDef::emSystemLanguageType language);
    void signalsChangeInputLanguage(SystemSetupDef::emInputLanguageType language);
    void signalsSystemTimerChanged();
    void signalUpdateCameraControlName();

private:
    ISystemSetupManager* mManager = nullptr;
    int mFinishedInits = 0;
    // Keyed by int, so a key holds one value and a later insert replaces the earlier one. Reading
    // with operator[] would add a missing key with value 0, and so change the number of entries;
    // value() or contains() does not.
    QMap<int, int> mConnections;
    // Starts at -1, so the value before initialize() can be told apart from an id of 0.
    int mClientID = -1;
};
