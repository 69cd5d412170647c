/*
 * Joins the system setup controllers to the two back-end clients they depend on, one for system
 * setup and one for project data. The constructor collects the controllers, and initialize
 * connects the signals and starts both registrations. Each registration answers with a client id
 * in its own slot, and only then are the controllers given a manager and an id. Most back-end
 * signals are passed on as signals of the hub, so pages can listen to the hub alone. When a
 * project loads its setup data, most of the controllers are initialized again with the manager and
 * id already held.
 */
#include <subpanelsetup/ISysSetupManagerController.h>

#include <subpanelsetup/SystemSetupManagerReceivers.h>

#include <subpanelshell/SubMediaPlayerController.h>
#include <subpanelshell/SubPanelFactory.h>
#include <subpanelshell/SubProjectDataManager.h>

#include <cmnfw/Singleton.h>

namespace {
// Holds the one hub of the process; getInstance fills it and clearInstance empties it.
LazySingleton<ISysSetupManagerController> gHub;
} // namespace

ISysSetupManagerController* ISysSetupManagerController::getInstance() {
    // Callers see only the interface; this is the place that decides which class stands behind it.
    return gHub.get([] { return new SubSysSetupManagerController(); });
}

void ISysSetupManagerController::clearInstance() {
    // Asks for the hub without creating it. If there is none, the method returns and leaves the
    // other singletons alone.
    if (!gHub.peek())
        return;
    // The hub keeps plain pointers to these objects and goes last. From here until the reset those
    // pointers must not be used, so nothing may call into the hub while this runs.
    ISysDateTimeController::clearInstance();
    ISysLanguageController::clearInstance();
    ISysLCDController::clearInstance();
    ISysNetWorkController::clearInstance();
    ISysOthersController::clearInstance();
    ISysProjectController::clearInstance();
    ISysServiceController::clearInstance();
    ISysVersionController::clearInstance();
    ISysVideoController::clearInstance();
    SystemSetupManagerCallBack::clearInstance();
    SystemSetupManagerNotify::clearInstance();
    SubProjectDataManagerCallBack::clearInstance();
    SubProjectDataManagerNotify::clearInstance();
    gHub.reset();
}

// Only collects the controllers; none of them has a manager or a client id until the registrations
// started by initialize have answered.
SubSysSetupManagerController::SubSysSetupManagerController() {
    mDateTime = ISysDateTimeController::getInstance();
    mLanguage = ISysLanguageController::getInstance();
    mBackLight = ISysLCDController::getInstance();
    mNetWork = ISysNetWorkController::getInstance();
    mOthers = ISysOthersController::getInstance();
    mProject = ISysProjectController::getInstance();
    mService = ISysServiceController::getInstance();
    mVersion = ISysVersionController::getInstance();
    if (mVersion)
        connect(mVersion, &ISysVersionController::signalSetController, this,
                &ISysSetupManagerController::signalsVersionCallBack);
    mVideo = ISysVideoController::getInstance();
    mMediaPlayer = ISubMediaPlayerController::getInstance();
}

// Every connection is made before either registration goes out, so no client id can be missed.
void SubSysSetupManagerController::initialize(SubPanelFactory* factory) {
    mCallBack = SystemSetupManagerCallBack::getInstance();
    mNotify = SystemSetupManagerNotify::getInstance();
    mProjectCallBack = SubProjectDataManagerCallBack::getInstance();
    mProjectNotify = SubProjectDataManagerNotify::getInstance();
    if (!mCallBack || !mNotify || !mProjectCallBack || !mProjectNotify)
        return;

    using CB = SystemSetupManagerCallBack;
    using Hub = ISysSetupManagerController;
    connect(mCallBack, &CB::signalsClientIDCallBack, this,
            &SubSysSetupManagerController::slotsSysSetupManagerClientIDCallBack, Qt::UniqueConnection);
    connect(mCallBack, &CB::signalsLanguageCallBack, this, &Hub::signalsLanguageCallBack,
            Qt::UniqueConnection);
    connect(mCallBack, &CB::signalsDateTimeCallBack, this, &Hub::signalsDateTimeCallBack,
            Qt::UniqueConnection);
    connect(mCallBack, &CB::signalsIPv4CallBack, this, &Hub::signalsIPv4CallBack, Qt::UniqueConnection);
    connect(mCallBack, &CB::signalsIPv6CallBack, this, &Hub::signalsIPv6CallBack, Qt::UniqueConnection);
    connect(mCallBack, &CB::signalsSNMPCallBack, this, &Hub::signalsSNMPCallBack, Qt::UniqueConnection);
    connect(mCallBack, &CB::signalsVideoInputCallBack, this, &Hub::signalsVideoInputCallBack,
            Qt::UniqueConnection);
    connect(mCallBack, &CB::signalsVideoFormatCallBack, this, &Hub::signalsVideoFormatCallBack,
            Qt::UniqueConnection);
    connect(mCallBack, &CB::signalsVideoOutputCallBack, this, &Hub::signalsVideoOutputCallBack,
            Qt::UniqueConnection);
    connect(mCallBack, &CB::signalsVideoTimeCodeCallBack, this, &Hub::signalsVideoTimeCodeCallBack,
            Qt::UniqueConnection);
    connect(mCallBack, &CB::signalsOthersCallBack, this, &Hub::signalsOthersCallBack, Qt::UniqueConnection);
    connect(mCallBack, &CB::signalsServiceCallBack, this, &Hub::signalsServiceCallBack, Qt::UniqueConnection);
    connect(mCallBack, &CB::signalsBackLightCallBack, this, &Hub::signalsBackLightCallBack,
            Qt::UniqueConnection);
    connect(mNotify, &SystemSetupManagerNotify::signalsChangeSystemLanguage, this,
            &Hub::signalsChangeSystemLanguage, Qt::UniqueConnection);
    connect(mCallBack, &CB::signalsChangeSystemLanguage, this, &Hub::signalsChangeSystemLanguage,
            Qt::UniqueConnection);
    connect(mNotify, &SystemSetupManagerNotify::signalsChangeInputLanguage, this,
            &Hub::signalsChangeInputLanguage, Qt::UniqueConnection);
    connect(mCallBack, &CB::signalsChangeInputLanguage, this, &Hub::signalsChangeInputLanguage,
            Qt::UniqueConnection);
    connect(mNotify, &SystemSetupManagerNotify::signalsSystemTimerChanged, this,
            &Hub::signalsSystemTimerChanged, Qt::UniqueConnection);
    connect(mNotify, &SystemSetupManagerNotify::signalUpdateCameraControlName, this,
            &SubSysSetupManagerController::slotUpdateCameraControlName, Qt::UniqueConnection);
    connect(mProjectCallBack, &SubProjectDataManagerCallBack::signalsClientIDCallBack, this,
            &SubSysSetupManagerController::slotsProjectDataClientIDCallBack, Qt::UniqueConnection);
    connect(mProjectNotify, &SubProjectDataManagerNotify::signalLoadSystemSetupData, this,
            &SubSysSetupManagerController::slotProjectLoadSystemSetupData, Qt::UniqueConnection);
    if (mProject) {
        connect(mProjectNotify, &SubProjectDataManagerNotify::signalLoadProjectFinished, mProject,
                &ISysProjectController::signalLoadProjectFinished, Qt::UniqueConnection);
        connect(mProjectNotify, &SubProjectDataManagerNotify::signalLoadProjectWaiting, mProject,
                &ISysProjectController::signalLoadProjectWaiting, Qt::UniqueConnection);
        connect(mProjectNotify, &SubProjectDataManagerNotify::signalLoadProjectFailed, mProject,
                &ISysProjectController::signalLoadProjectFailed, Qt::UniqueConnection);
        connect(mProjectNotify, &SubProjectDataManagerNotify::signalLoadProjectSystemFormatChanged, mProject,
                &ISysProjectController::signalLoadProjectSystemFormatChanged, Qt::UniqueConnection);
    }
    connect(mCallBack, &CB::signalsSetVideoInputFinish, this,
            &SubSysSetupManagerController::slotSetVideoInputFinish, Qt::UniqueConnection);
    connect(mCallBack, &CB::signalsSetVideoOutputFinish, this,
            &SubSysSetupManagerController::slotSetVideoOutputFinish, Qt::UniqueConnection);
    connect(mCallBack, &CB::signalsSetVideoFormatFinish, this,
            &SubSysSetupManagerController::slotSetVideoFormatFinish, Qt::UniqueConnection);

    mFactory = factory;
    mCallBack->initialize(factory);
    mProjectCallBack->initialize(factory);
}

void SubSysSetupManagerController::slotsSysSetupManagerClientIDCallBack(int32_t clientID) {
    mClientID = clientID;
    mNotify->initialize(mFactory, clientID);
    mManager = mCallBack->getSystemSetupManager();
    if (!mManager || mClientID == -1)
        return;
    mDateTime->initialize(mManager, mClientID, true);
    mLanguage->initialize(mManager, mClientID);
    mBackLight->initialize(mManager, mClientID);
    mNetWork->initialize(mManager, mClientID, true);
    mOthers->initialize(mManager, mClientID);
    mService->initialize(mManager, mClientID);
    if (mVersion)
        mVersion->initialize(mFactory, mManager, mClientID);
    mVideo->initialize(mManager, mClientID);
}

void SubSysSetupManagerController::slotsProjectDataClientIDCallBack(int32_t clientID) {
    mProjectClientID = clientID;
    mProjectManager = mProjectCallBack->getProjectDataManger();
    mProjectNotify->initialize(mFactory, clientID);
    if (mProjectManager && mProjectClientID != -1 && mProject)
        mProject->initialize(mProjectManager, mProjectClientID);
    emit signalSetSysProjectController();
}

void SubSysSetupManagerController::slotProjectLoadSystemSetupData() {
    if (!mManager || mClientID == -1)
        return;
    mDateTime->initialize(mManager, mClientID, false);
    mLanguage->initialize(mManager, mClientID);
    mBackLight->initialize(mManager, mClientID);
    mNetWork->initialize(mManager, mClientID, false);
    mOthers->initialize(mManager, mClientID);
    mVideo->initialize(mManager, mClientID);
}

void SubSysSetupManagerController::slotUpdateCameraControlName() {
    if (mVideo)
        mVideo->getCameraCameraNameCallback();
}

void SubSysSetupManagerController::slotSetVideoInputFinish() {
    if (mVideo)
        mVideo->setVideoInputFinish();
}

// The output page waits for this finish.
void SubSysSetupManagerController::slotSetVideoOutputFinish() {
    if (mVideo)
        mVideo->setVideoOutputFinish();
}

void SubSysSetupManagerController::slotSetVideoFormatFinish() {
    if (mVideo)
        mVideo->setVideoFormatFinish();
}

void SubSysSetupManagerController::GetVersion(QString version) {
    if (mVersion)
        mVersion->getGUIData(version);
}
