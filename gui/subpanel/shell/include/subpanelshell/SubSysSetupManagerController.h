// The system setup's manager controller, a process-wide singleton: registers the sub panel with the
// back-end's system setup service (114) and project data service (76) and relays their client ids
// and setup signals. Of the setup pages' controllers only what the shell reads is kept here: the
// languages, the system format (HDCP handling) and the input settings by port; the pages and the rest
// of their controllers come with the system setup views.
#pragma once

#include <ISystemSetupManager.h>

#include <payload/SystemSetupDef.h>

#include <QObject>
#include <QString>

#include <map>

// Keeps the setup values in two plain singletons, one for languages and one for video, and moves
// news about them through Qt signals. SubSysSetupManagerController owns the receiver of the
// service's replies and notifies; that receiver declares the same language and video signals as
// ISysSetupManagerController, so listeners need to know only the abstract class. Work starts with
// initialize() and the factory, but the requests to the service wait for the client id, which
// arrives later in getClientID().
class SubPanelFactory;

// The current system and input languages, as the system setup service reports them.
class ISysLanguageController {
public:
    static ISysLanguageController* getInstance();
    static void clearInstance();
    SystemSetupDef::emSystemLanguageType getSystemLanguage() const { return mSystem; }
    SystemSetupDef::emInputLanguageType getInputLanguage() const { return mInput; }
    // Only stores the value. This class is no QObject and emits nothing, so the caller has to
    // announce the change itself.
    void setSystemLanguage(SystemSetupDef::emSystemLanguageType language) { mSystem = language; }
    void setInputLanguage(SystemSetupDef::emInputLanguageType language) { mInput = language; }

private:
    // Both languages start as NONE, so a reader that comes before the first setter call gets NONE
    // and must cope with it.
    SystemSetupDef::emSystemLanguageType mSystem = SystemSetupDef::SYSTEM_LANGUAGE_NONE;
    SystemSetupDef::emInputLanguageType mInput = SystemSetupDef::INPUT_LANGUAGE_NONE;
};

// The system format and the video input settings, keyed by port number.
class ISysVideoController {
public:
    static ISysVideoController* getInstance();
    static void clearInstance();
    // Returns the address of the member, not a copy: it is never null, writes through it change
    // the stored format, and a later setVideoSysFormatData() shows through a pointer obtained
    // earlier.
    SystemSetupDef::tagSystemFormat* getVideoSysFormatData() { return &mFormat; }
    // The reference is to the live map, so copy it if it must survive a later setter call, and do
    // not run a setter while iterating over it. Being const it has no operator[]; look a port up
    // with find() and handle the port that is not there.
    const std::map<int32_t, SystemSetupDef::tagSystemVideoInputSetting>& getVideoInputSettings() const {
        return mInputs;
    }
    void setVideoSysFormatData(const SystemSetupDef::tagSystemFormat& format) { mFormat = format; }
    // A whole list replaces the map; a record count above what arrived is read as what arrived.
    void setVideoInputSettings(const SystemSetupDef::tagSystemInputSettingList& list);
    // Addresses a single port, so a renamed input does not need the whole list sent again.
    void setVideoInputName(int32_t port, const std::wstring& name);

private:
    SystemSetupDef::tagSystemFormat mFormat;
    // Iteration runs by ascending port number, not in the order the records came: ports 4, 1, 3
    // are visited as 1, 3, 4. A port has at most one entry.
    std::map<int32_t, SystemSetupDef::tagSystemVideoInputSetting> mInputs;
};

class ISysSetupManagerController : public QObject {
    Q_OBJECT
public:
    static ISysSetupManagerController* getInstance();
    static void clearInstance();
    virtual void initialize(SubPanelFactory* factory) = 0;
    virtual void GetVersion(QString version) = 0;
    // Both getters return the process-wide singletons rather than members, so callers share their
    // state with code that uses getInstance() on those classes directly.
    ISysLanguageController* getSysLanguageController() { return ISysLanguageController::getInstance(); }
    ISysVideoController* getSysVideoController() { return ISysVideoController::getInstance(); }
signals:
    void signalSetSysProjectController();
    // This signal and the two video ones below carry no data; a slot has to read the values from
    // the language or video controller, so these must be up to date before the emit.
    void signalsLanguageCallBack();
    void signalsVideoInputCallBack();
    void signalsVideoFormatCallBack();
    // Unlike the signals above, the two change signals carry the new language, so a slot can use
    // the argument without reading the controller.
    void signalsChangeSystemLanguage(SystemSetupDef::emSystemLanguageType language);
    void signalsChangeInputLanguage(SystemSetupDef::emInputLanguageType language);
public slots:
    // Does nothing by default. Because it is virtual, an override in a derived class also runs for
    // connections made to this base slot.
    virtual void slotProjectLoadSystemSetupData() {}
};

// The system setup service's callback (115) and notify (116) receiver. With the client id it registers
// its notify face and asks for the languages, the system format and the input settings.
class SubSystemSetupManagerCallBack : public QObject,
                                      public ISystemSetupManagerCallBack,
                                      public ISystemSetupManagerNotify {
    Q_OBJECT
public:
    ~SubSystemSetupManagerCallBack() override;
    void initialize(SubPanelFactory* factory);
    int clientID() const { return mClientID; }

    // Despite the name it returns nothing: the id is delivered as the argument. The registration
    // of the notify face and the first requests depend on it, so no setup data can be expected
    // before this call.
    void getClientID(int clientID) override;
    void getLanguageInfoCallBack(SystemSetupDef::tagSystemLanguageParam param) override;
    // The empty bodies here and below accept a reply and drop it; a page that needs one of them
    // has to give it a body and a way to pass the data on.
    void getDateTimeInfoCallBack(SystemSetupDef::tagSystemDateTimeParam) override {}
    void getNetworkIPV4CallBack(SystemSetupDef::tagSystemNetworkIPV4) override {}
    void getNetworkIPV6CallBack(SystemSetupDef::tagSystemNetworkIPV6) override {}
    void getNetworkSNMPCallBack(SystemSetupDef::tagSystemNetworkSNMP) override {}
    void initializeLogListCallBack(int) override {}
    void getLogListCallBack(SystemSetupDef::tagLogParam) override {}
    void getUsbDeviceListCallBack(SystemSetupDef::tagUsbParam) override {}
    // Brings the whole list, in the same type that ISysVideoController::setVideoInputSettings()
    // takes.
    void getVideoSetupInputCallBack(SystemSetupDef::tagSystemInputSettingList param) override;
    void getVideoSetupSystemFormatCallBack(SystemSetupDef::tagSystemFormat param) override;
    void getCameraNameCallBack(SystemSetupDef::tagSystemCameraNameID) override {}
    void getVideoSetupOutputCallBack(SystemSetupDef::tagSystemOutputList) override {}
    void getVideoSetupSystemTimeCodeCallBack(SystemSetupDef::tagSystemTimeCode) override {}
    void getSystemOtherInfoCallBack(SystemSetupDef::tagSystemOtherParam) override {}
    void getInformationCallBack(SystemSetupDef::tagSystemInformation) override {}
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

    void setAuxLockNotify(bool) override {}
    void setGPIFunctionNotify(SystemSetupDef::tagSystemOtherGPI) override {}
    void setPGMMonitorUpperNotify(bool) override {}
    void setGUITallyEnableNotify(bool) override {}
    void setLeftTransRateNotify(SystemSetupDef::tagTranslationRateNumber) override {}
    void setMiddleTransRateNotify(SystemSetupDef::tagTranslationRateNumber) override {}
    void setRightTransRateNotify(SystemSetupDef::tagTranslationRateNumber) override {}
    void InputNameNotify(SystemSetupDef::tagSystemInputName) override {}
    // Reports a change of one language on its own, whereas getLanguageInfoCallBack() delivers the
    // language record that was asked for.
    void setInputLanguageNotify(SystemSetupDef::emInputLanguageType language) override;
    void setSystemLanguageNotify(SystemSetupDef::emSystemLanguageType language) override;
    // Of the two notifies about input names this is the one with a handler; InputNameNotify()
    // above is ignored.
    void setVideoSetupInputNotify(SystemSetupDef::tagSystemVideoInputName param) override;
    void exportLogNotify(SystemSetupDef::tagSystemLogExportProcessParam) override {}
    void setSystemDateTimeNotify(bool) override {}
    void setAuxCleanNotify() override {}
    void videoFormatTypeNotify(SystemSetupDef::tagVideoFormatAutoType) override {}
    void setAutoTrackEnableNotify(SystemSetupDef::tagSystemAutoTrackEnableParam) override {}
signals:
    void signalsClientIDCallBack(int32_t clientID);
    void signalsLanguageCallBack();
    void signalsVideoInputCallBack();
    void signalsVideoFormatCallBack();
    void signalsChangeSystemLanguage(SystemSetupDef::emSystemLanguageType language);
    void signalsChangeInputLanguage(SystemSetupDef::emInputLanguageType language);

private:
    ISystemSetupManager* mSetup = nullptr;
    int mClientID = -1;
};

class SubSysSetupManagerController : public ISysSetupManagerController {
    Q_OBJECT
public:
    SubSysSetupManagerController();
    ~SubSysSetupManagerController() override;
    void initialize(SubPanelFactory* factory) override;
    // Stores the version it is given, despite its name, and emits no signal.
    void GetVersion(QString version) override { mVersion = version; }
    // Points into this controller, so the pointer is valid only while the controller lives and
    // must not be deleted.
    SubSystemSetupManagerCallBack* systemSetupCallBack() { return &mSystemSetup; }

public slots:
    // The argument is spelled int32_t, as in
    // SubProjectDataManagerCallBack::signalsClientIDCallBack. Connections made with SIGNAL and
    // SLOT compare the spelled types, so changing one side to int would make such a connect fail
    // at run time.
    void slotsProjectDataClientIDCallBack(int32_t clientID);

private:
    SubPanelFactory* mFactory = nullptr;
    // Held by value, so it is created and destroyed with the controller, and Qt drops its
    // connections at that point. Do not give it a QObject parent, which would try to delete it as
    // well.
    SubSystemSetupManagerCallBack mSystemSetup;
    // Separate from the id inside mSystemSetup: that one belongs to the system setup service, this
    // one to the project data service, and they must not be exchanged.
    int mProjectClientID = -1;
    QString mVersion;
};
