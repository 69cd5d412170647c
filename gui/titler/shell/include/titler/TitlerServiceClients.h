// The titler's clients of the back-end's system setup (114), power (71) and project data (76)
// services and of the application event filter (1): the product model and the languages, the
// power-off notice and the titler's leave at shut-down, a fresh language request after a project load,
// and the cross-panel touch lock with its restore requests.
#pragma once

#include <titler/TitlerDefines.h>

#include <IAPPEventFilter.h>
#include <IPowerManager.h>
#include <IProjectDataManager.h>
#include <ISystemSetupManager.h>

#include <payload/APPEventDefine.h>
#include <payload/SystemSetupDef.h>

#include <vxlock/IAPPEventLockPeer.h>

#include <QObject>

#include <functional>

class TitlerToolFactory;

// Lets the event record and the two language enums be stored in a QVariant and carried as signal
// arguments. The macro has to stand at global scope, after the payload headers that define the
// types.
Q_DECLARE_METATYPE(APPEventDefine::_tagAPPEvent)
Q_DECLARE_METATYPE(SystemSetupDef::emInputLanguageType)
Q_DECLARE_METATYPE(SystemSetupDef::emSystemLanguageType)

class SystemSetupInfoController : public QObject,
                                  public ISystemSetupManagerNotify,
                                  public ISystemSetupManagerCallBack {
    Q_OBJECT
public:
    static SystemSetupInfoController* getInstance();
    // Objects connected to the signals get nothing more from this instance afterwards, and
    // pointers to it must be dropped.
    static void clearInstance();
    ~SystemSetupInfoController() override;

    void setFactory(TitlerToolFactory* factory);
    // Returns nothing, so the model cannot be read from the call. It reaches listeners through
    // signalsSystemInfo, which they should connect before asking.
    void getModuleInfo();
    // Like getModuleInfo this returns no value; the input language is announced by
    // signalsInputLanguageInfo.
    void getInputLanguage();
    bool isRegistered() const { return mRegistered; }
    int clientID() const { return mClientID; }

    // Called with the client id as its argument; the name reads like a getter, but clientID() is
    // the one that returns the stored id.
    void getClientID(int clientID) override;
    // The answer to a question arrives as a whole parameter record, whereas the two language
    // notices below bring just the enum value of the language that was set.
    void getLanguageInfoCallBack(SystemSetupDef::tagSystemLanguageParam param) override;
    void getInformationCallBack(SystemSetupDef::tagSystemInformation param) override;
    void setInputLanguageNotify(SystemSetupDef::emInputLanguageType language) override;
    void setSystemLanguageNotify(SystemSetupDef::emSystemLanguageType language) override;
    // The titler takes only languages and system information from this service. The remaining
    // answers have empty bodies, and so an error reported through getLastErrorCallBack or
    // serviceLogErrorCallBack goes unnoticed by the titler as well.
    void getDateTimeInfoCallBack(SystemSetupDef::tagSystemDateTimeParam) override {}
    void getNetworkIPV4CallBack(SystemSetupDef::tagSystemNetworkIPV4) override {}
    void getNetworkIPV6CallBack(SystemSetupDef::tagSystemNetworkIPV6) override {}
    void getNetworkSNMPCallBack(SystemSetupDef::tagSystemNetworkSNMP) override {}
    void initializeLogListCallBack(int) override {}
    void getLogListCallBack(SystemSetupDef::tagLogParam) override {}
    void getUsbDeviceListCallBack(SystemSetupDef::tagUsbParam) override {}
    void getCameraNameCallBack(SystemSetupDef::tagSystemCameraNameID) override {}
    void getVideoSetupOutputCallBack(SystemSetupDef::tagSystemOutputList) override {}
    void getVideoSetupSystemTimeCodeCallBack(SystemSetupDef::tagSystemTimeCode) override {}
    void getSystemOtherInfoCallBack(SystemSetupDef::tagSystemOtherParam) override {}
    void getVersionInfoCallBack(SystemSetupDef::tagGetSystemVersionParam) override {}
    void getBackLightInfoCallBack(SystemSetupDef::tagSystemBackLightParam) override {}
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
    void getLastErrorCallBack(SystemSetupDef::tagGetLastError) override {}

    // Notices without effect on the titler. The last three of the group mix two answers about the
    // video setup with a notice, and they are ignored in the same way.
    void setAuxLockNotify(bool) override {}
    void setGPIFunctionNotify(SystemSetupDef::tagSystemOtherGPI) override {}
    void setPGMMonitorUpperNotify(bool) override {}
    void setGUITallyEnableNotify(bool) override {}
    void setLeftTransRateNotify(SystemSetupDef::tagTranslationRateNumber) override {}
    void setMiddleTransRateNotify(SystemSetupDef::tagTranslationRateNumber) override {}
    void setRightTransRateNotify(SystemSetupDef::tagTranslationRateNumber) override {}
    void InputNameNotify(SystemSetupDef::tagSystemInputName) override {}
    void exportLogNotify(SystemSetupDef::tagSystemLogExportProcessParam) override {}
    void setSystemDateTimeNotify(bool) override {}
    void setAuxCleanNotify() override {}
    void videoFormatTypeNotify(SystemSetupDef::tagVideoFormatAutoType) override {}
    void setAutoTrackEnableNotify(SystemSetupDef::tagSystemAutoTrackEnableParam) override {}
    void getVideoSetupInputCallBack(SystemSetupDef::tagSystemInputSettingList) override {}
    void getVideoSetupSystemFormatCallBack(SystemSetupDef::tagSystemFormat) override {}
    void setVideoSetupInputNotify(SystemSetupDef::tagSystemVideoInputName) override {}

signals:
    // Input language and system language are separate enums and separate signals; a listener that
    // depends on both needs two connections.
    void signalsInputLanguageInfo(SystemSetupDef::emInputLanguageType language);
    void signalsSystemLanguageInfo(SystemSetupDef::emSystemLanguageType language);
    // The product model (1 is the CN model).
    void signalsSystemInfo(int model);

private:
    // Private, which leaves creation to getInstance; a second instance would be a second client
    // with its own stub and id.
    SystemSetupInfoController();

    // Null at the start, as are the stub pointers of the other clients below. It is a plain
    // pointer, so its release does not follow from the destruction of the member.
    ISystemSetupManager* mProxy = nullptr;
    bool mRegistered = false;
    int mClientID = -1;
};

// Turns the power manager's on and off calls into Qt signals that carry no arguments. Its
// destruction is part of the shut-down sequence, so the moment at which the instance is cleared
// matters more than for the other clients.
class TitlerPowerController : public QObject, public IPowerManagerCallBack, public IPowerManagerNotify {
    Q_OBJECT
public:
    static TitlerPowerController* getInstance();
    // Destroying the instance runs the destructor below, so the calling thread is held for its
    // 5-second wait. A test that clears the instance should install its own function with
    // setShutDownWait first, which receives the number of seconds.
    static void clearInstance();
    // Tells the power manager the titler has gone, waits 5 s (for the power manager to go on with its
    // power-off), then unregisters.
    ~TitlerPowerController() override;

    void setFactory(TitlerToolFactory* factory);
    bool isRegistered() const { return mRegistered; }
    int clientID() const { return mClientID; }
    // Test seam: the 5-second wait of the shut-down (a sleep by default).
    static void setShutDownWait(std::function<void(int seconds)> wait);

    void getClientID(int clientID) override;
    void powerOn() override;
    void powerOff() override;
    // The advance notice is ignored; the titler hears of a power-off through powerOff.
    void willPowerOffNotify() override {}

signals:
    void signalPowerOn();
    void signalPowerOff();

private:
    TitlerPowerController() = default;

    IPowerManager* mProxy = nullptr;
    bool mRegistered = false;
    int mClientID = -1;
};

// Declares no signals: what follows from a project load is a new language request, and its answer
// comes out through the signals of SystemSetupInfoController. Code interested in the language
// after a load should therefore connect there.
class TitlerProjectDataController : public QObject,
                                    public IProjectDataManagerCallBack,
                                    public IProjectDataManagerNotify {
    Q_OBJECT
public:
    static TitlerProjectDataController* getInstance();
    static void clearInstance();
    ~TitlerProjectDataController() override;

    void setFactory(TitlerToolFactory* factory);
    bool isRegistered() const { return mRegistered; }

    void getClientID(int clientID) override;
    // Project lists and the check before saving are of no concern to the titler, so these answers
    // are dropped.
    void initializeProjectListCallBack(int) override {}
    void getProjectListCallBack(SystemSetupDef::tagSystemProjectListParam) override {}
    void saveProjectCheckCallBack(SystemSetupDef::emSaveProjectCheckResult) override {}
    // Apart from getClientID, the one call of this service that is not an empty body; saving a
    // project, unlike loading one, triggers nothing.
    void loadNotify(SystemSetupDef::emLoadProjectState state) override;
    void saveProjectNotify() override {}

private:
    TitlerProjectDataController() = default;

    IProjectDataManager* mProxy = nullptr;
    bool mRegistered = false;
    // Has no public getter, unlike the ids of the other clients declared here.
    int mClientID = -1;
};

// The abstract side of the touch lock: users call initialize and connect to the three signals
// without depending on the IPC interfaces, which are added only by TitlerAPPEventFilterController.
// Another implementation can inherit the signals and need not declare them again.
class ITitlerAPPEventFilterController : public QObject, public IAPPEventLockPeer {
    Q_OBJECT
public:
    static ITitlerAPPEventFilterController* getInstance();
    static void clearInstance();

    virtual void initialize(TitlerToolFactory* factory) = 0;

signals:
    void signalSendAPPEvent(APPEventDefine::_tagAPPEvent appEvent);
    void signalRestoreOriginal();
    void signalRestoreFocus();
};

// Joins both directions of the lock: sendAPPEvent and informRestoreOriginal go out, the three post
// functions come in. QObject is inherited through the first base, so it must not be listed again,
// and that base has to stay first for moc.
class TitlerAPPEventFilterController : public ITitlerAPPEventFilterController,
                                       public IAPPEventFilterCallBack,
                                       public IAPPEventFilterNotify {
    Q_OBJECT
public:
    // Hides the static function of the base and returns the concrete type, which is needed for
    // clientID().
    static TitlerAPPEventFilterController* getInstance();
    static void clearInstance();
    ~TitlerAPPEventFilterController() override;

    void initialize(TitlerToolFactory* factory) override;
    // The flag gives the new state of the lock named by the type, so switching on and switching
    // off are two calls with the same type.
    void sendAPPEvent(APPEventDefine::LOCKTYPE type, bool on) override;
    void informRestoreOriginal(APPEventDefine::EventRevicer receiver) override;
    // Nothing of the titler restores the others' focus.
    void informRestoreFocus() override {}
    int clientID() const { return mClientID; }

    void setClientID(int clientID) override;
    // Takes the same record that signalSendAPPEvent carries, so a listener can receive the event
    // complete.
    void postAPPEventFilterNotify(APPEventDefine::_tagAPPEvent appEvent) override;
    // The notice brings an event record, but signalRestoreOriginal has no parameter. Anything that
    // depends on the record has to be decided here, because listeners cannot see it.
    void postRestoreOriginalNotify(APPEventDefine::_tagAPPEvent appEvent) override;
    // Restoring focus is one-sided: the titler reacts to this notice through signalRestoreFocus,
    // while its own informRestoreFocus does nothing.
    void postRestoreFocusNotify() override;

private:
    TitlerAPPEventFilterController() = default;

    IAPPEventFilter* mProxy = nullptr;
    // Stays -1 until an id is stored; this client has no isRegistered() to ask instead.
    int mClientID = -1;
};
