// The system setup's client hub: makes the nine setup controllers, registers the receivers with the
// back-end's system setup (114) and project data (76) services, initialises the controllers with the
// proxy and the client id once the back-end has given one (and again after a project load), and passes
// the receivers' signals on. Process-wide singleton, GUI thread only.
#pragma once

#include <subpanelsetup/SysBasicControllers.h>
#include <subpanelsetup/SysNetWorkController.h>
#include <subpanelsetup/SysOthersController.h>
#include <subpanelsetup/SysProjectController.h>
#include <subpanelsetup/SysServiceController.h>
#include <subpanelsetup/SysVersionController.h>
#include <subpanelsetup/SysVideoController.h>

#include <IProjectDataManager.h>
#include <ISystemSetupManager.h>

#include <payload/SystemSetupDef.h>

#include <QObject>
#include <QString>

// Gives the setup pages one object from which to fetch any of the nine controllers and on which to
// hear that data has arrived. Pages work with the abstract class, which carries the signals and
// the getters, while the derived class holds the controllers and the back-end connections. There
// are two such connections, each with its own callback, notify, proxy and client id. Both ids
// start at -1 and arrive later through private slots, so having the hub does not yet mean that its
// controllers can send requests.
class SubPanelFactory;
class ISubMediaPlayerController;
class SystemSetupManagerCallBack;
class SystemSetupManagerNotify;
class SubProjectDataManagerCallBack;
class SubProjectDataManagerNotify;

// Declares the signals and the project-load slot itself, so connections can be made against this
// type without including or knowing the implementing class.
class ISysSetupManagerController : public QObject {
    Q_OBJECT
public:
    static ISysSetupManagerController* getInstance();
    static void clearInstance();
    ~ISysSetupManagerController() override = default;

    // Must come before use of the getters' results: the controllers behind them need a proxy and a
    // client id, which arrive only after the hub has been set going.
    virtual void initialize(SubPanelFactory* factory) = 0;
    virtual ISysProjectController* getSysProjectController() = 0;
    virtual ISysLanguageController* getSysLanguageController() = 0;
    virtual ISysDateTimeController* getSysDateTimeController() = 0;
    virtual ISysNetWorkController* getSysNetWorkController() = 0;
    virtual ISysVideoController* getSysVideoController() = 0;
    virtual ISysOthersController* getSysOthersController() = 0;
    virtual ISysServiceController* getSysServiceController() = 0;
    virtual ISysVersionController* getSysVersionController() = 0;
    virtual ISysLCDController* getSysBackLightController() = 0;
    // Despite its name it takes the version text as an argument and returns nothing, so a caller
    // cannot read a version from it.
    virtual void GetVersion(QString version) = 0;
signals:
    // The CallBack signals carry no data. A receiver has to fetch the matching controller and read
    // the new state there.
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
    void signalsVersionCallBack();
    void signalsBackLightCallBack();
    // Unlike the CallBack signals, the two language signals bring the new value along, so a
    // receiver can switch without asking the language controller.
    void signalsChangeSystemLanguage(SystemSetupDef::emSystemLanguageType language);
    void signalsChangeInputLanguage(SystemSetupDef::emInputLanguageType language);
    void signalsSystemTimerChanged();
    void signalSetSysProjectController();
public slots:
    virtual void slotProjectLoadSystemSetupData() = 0;
};

class SubSysSetupManagerController : public ISysSetupManagerController {
    Q_OBJECT
public:
    // The constructor is public, so the compiler does not enforce the single instance; code that
    // wants the shared hub has to go through getInstance.
    SubSysSetupManagerController();

    void initialize(SubPanelFactory* factory) override;
    // The getters hand out the stored pointers as they are, null as long as the member has not
    // been filled. The hub keeps using the same objects, so callers must not delete them.
    ISysProjectController* getSysProjectController() override { return mProject; }
    ISysLanguageController* getSysLanguageController() override { return mLanguage; }
    ISysDateTimeController* getSysDateTimeController() override { return mDateTime; }
    ISysNetWorkController* getSysNetWorkController() override { return mNetWork; }
    ISysVideoController* getSysVideoController() override { return mVideo; }
    ISysOthersController* getSysOthersController() override { return mOthers; }
    ISysServiceController* getSysServiceController() override { return mService; }
    ISysVersionController* getSysVersionController() override { return mVersion; }
    ISysLCDController* getSysBackLightController() override { return mBackLight; }
    void GetVersion(QString version) override;
    // Returns -1 until the system setup service has assigned an id. projectClientID is a separate
    // number from the project data service, and neither can stand in for the other.
    int clientID() const { return mClientID; }
    int projectClientID() const { return mProjectClientID; }
    SubPanelFactory* factory() const { return mFactory; }

public slots:
    void slotProjectLoadSystemSetupData() override;

private slots:
    // A connection made with the SIGNAL and SLOT macros compares the parameter types as text, so
    // int32_t must be spelled the same way on the signal's side.
    void slotsSysSetupManagerClientIDCallBack(int32_t clientID);
    void slotsProjectDataClientIDCallBack(int32_t clientID);
    void slotUpdateCameraControlName();
    void slotSetVideoInputFinish();
    void slotSetVideoOutputFinish();
    void slotSetVideoFormatFinish();

private:
    ISysDateTimeController* mDateTime = nullptr;
    ISysLanguageController* mLanguage = nullptr;
    ISysLCDController* mBackLight = nullptr;
    ISysNetWorkController* mNetWork = nullptr;
    ISysOthersController* mOthers = nullptr;
    ISysProjectController* mProject = nullptr;
    ISysServiceController* mService = nullptr;
    ISysVersionController* mVersion = nullptr;
    ISysVideoController* mVideo = nullptr;
    // Has no getter, unlike the nine controllers above it, so it is for the hub's internal use
    // only.
    ISubMediaPlayerController* mMediaPlayer = nullptr;
    // These four members belong to the system setup service; the four beginning with
    // mProjectCallBack repeat the arrangement for project data. Keep each id with its own proxy.
    SystemSetupManagerCallBack* mCallBack = nullptr;
    SystemSetupManagerNotify* mNotify = nullptr;
    ISystemSetupManager* mManager = nullptr;
    int mClientID = -1;
    SubProjectDataManagerCallBack* mProjectCallBack = nullptr;
    SubProjectDataManagerNotify* mProjectNotify = nullptr;
    IProjectDataManager* mProjectManager = nullptr;
    int mProjectClientID = -1;
    SubPanelFactory* mFactory = nullptr;
};
