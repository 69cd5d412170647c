// The system setup's manager controller, a process-wide singleton: registers the sub panel with the
// back-end's system setup service (114) and project data service (76) and relays their client ids
// and setup signals. The setup pages and their controllers come with the system setup views.
#pragma once

#include <ISystemSetupManager.h>

#include <payload/SystemSetupDef.h>

#include <QObject>
#include <QString>

class SubPanelFactory;

class ISysSetupManagerController : public QObject {
    Q_OBJECT
public:
    static ISysSetupManagerController* getInstance();
    static void clearInstance();
    virtual void initialize(SubPanelFactory* factory) = 0;
    virtual void GetVersion(QString version) = 0;
signals:
    void signalSetSysProjectController();
public slots:
    virtual void slotProjectLoadSystemSetupData() {}
};

// The system setup service's callback receiver (115).
class SubSystemSetupManagerCallBack : public QObject, public ISystemSetupManagerCallBack {
    Q_OBJECT
public:
    ~SubSystemSetupManagerCallBack() override;
    void initialize(SubPanelFactory* factory);
    int clientID() const { return mClientID; }

    void getClientID(int clientID) override;
    void getLanguageInfoCallBack(SystemSetupDef::tagSystemLanguageParam) override {}
    void getDateTimeInfoCallBack(SystemSetupDef::tagSystemDateTimeParam) override {}
    void getNetworkIPV4CallBack(SystemSetupDef::tagSystemNetworkIPV4) override {}
    void getNetworkIPV6CallBack(SystemSetupDef::tagSystemNetworkIPV6) override {}
    void getNetworkSNMPCallBack(SystemSetupDef::tagSystemNetworkSNMP) override {}
    void initializeLogListCallBack(int) override {}
    void getLogListCallBack(SystemSetupDef::tagLogParam) override {}
    void getUsbDeviceListCallBack(SystemSetupDef::tagUsbParam) override {}
    void getVideoSetupInputCallBack(SystemSetupDef::tagSystemInputSettingList) override {}
    void getVideoSetupSystemFormatCallBack(SystemSetupDef::tagSystemFormat) override {}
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
signals:
    void signalsClientIDCallBack(int32_t clientID);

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
    void GetVersion(QString version) override { mVersion = version; }
    SubSystemSetupManagerCallBack* systemSetupCallBack() { return &mSystemSetup; }

public slots:
    void slotsProjectDataClientIDCallBack(int32_t clientID);

private:
    SubPanelFactory* mFactory = nullptr;
    SubSystemSetupManagerCallBack mSystemSetup;
    int mProjectClientID = -1;
    QString mVersion;
};
