#include <subpanelsetup/SysVersionController.h>

#include <subpanelshell/SubPanelFactory.h>
#include <subpanelshell/SubPowerController.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/Singleton.h>

namespace {
LazySingleton<SubSysVersionController> gVersion;

// The version types the version page shows (the renderer and the main application are reported by
// the main panel itself).
bool askedType(int type) {
    return type >= 0 && type < SystemSetupDef::kSystemVersionCount && type != 3 && type != 5;
}
} // namespace

ISysVersionController* ISysVersionController::getInstance() {
    return SubSysVersionController::getInstance();
}
void ISysVersionController::clearInstance() {
    gVersion.reset();
}
SubSysVersionController* SubSysVersionController::getInstance() {
    return gVersion.get([] { return new SubSysVersionController(); });
}

SubSysVersionController::~SubSysVersionController() {
    if (mUpdate && mUpdateClientID != -1) {
        mUpdate->unRegisterNotify(mUpdateClientID);
        mUpdate->unRegisterCallBack(mUpdateClientID);
    }
    delete mUpdate;
}

void SubSysVersionController::initialize(SubPanelFactory* factory, ISystemSetupManager* manager,
                                         int clientID) {
    if (manager) {
        mManager = manager;
        mClientID = clientID;
        mVersions.iClientID = clientID;
        emit signalSetController();
    }
    if (factory && !mUpdate) {
        mUpdate = factory->createStub<IUpdateManager>(124);
        if (mUpdate)
            mUpdate->registerCallBack(this);
    }
}

void SubSysVersionController::setClientID(int clientID) {
    mUpdateClientID = clientID;
    if (!mUpdate)
        return;
    mUpdate->registerNotify(_tagUpdateManagerNotify{this, clientID});
    mUpdate->getVersion(clientID);
}

void SubSysVersionController::getVersionCallBack(std::wstring version) {
    mSoftwareVersion = QString::fromStdWString(version);
}

void SubSysVersionController::iniData() {
    if (!mManager)
        return;
    mManager->getInformation(mClientID);
    for (int type = 0; type < SystemSetupDef::kSystemVersionCount; ++type) {
        if (!askedType(type))
            continue;
        SystemSetupDef::tagGetSystemVersionParam ask;
        ask.iClientID = mClientID;
        ask.emVersion = type;
        mManager->getVersionInfo(ask);
    }
}

void SubSysVersionController::initVersionData(SystemSetupDef::tagGetSystemVersionParam param) {
    if (askedType(param.emVersion))
        mVersions.wstrVersion[param.emVersion] = param.wstrVersion;
    emit signalUpdateVersionData();
}

void SubSysVersionController::initInformationData(SystemSetupDef::tagSystemInformation param) {
    mInformation = param;
    emit signalUpdateInformationData();
}

void SubSysVersionController::getGUIData(QString text) {
    mGUIVersion = text;
    emit signalUpdateGUI(text);
}

void SubSysVersionController::setShutDown() {
    if (ISubPowerController* power = ISubPowerController::getInstance())
        power->shutDown();
}

// ---- the update chain ---------------------------------------------------------------------------

void SubSysVersionController::tapUpdateStart(QString path) {
    if (!mUpdate)
        return;
    mFirstAttempt = true;
    mEndAfterCleaning = false;
    mPackagePath = path;
    mUpdate->prepareUpdate(mUpdateClientID);
}

void SubSysVersionController::prepareUpdateCallBack(SystemSetupDef::emSystemSetupUpdateStatus status) {
    if (!mUpdate)
        return;
    if (status == SystemSetupDef::UPDATE_PREPARE_FAILED) {
        // A failed preparation ends the run as a failed unpacking does: the update files are removed,
        // the update is ended (the other panels saw it start), and the page takes its progress down,
        // releases the device and says the package could not be read.
        clean(true);
        emit signalUnZipFileStatue(false);
        return;
    }
    if (status != SystemSetupDef::UPDATE_PREPARE_SUCCESS)
        return;
    SystemSetupDef::tagSystemUpdateFileParam param;
    param.iClientID = mUpdateClientID;
    param.wstrFilePath = mPackagePath.toStdWString();
    mUpdate->unzipUpdateFile(param);
}

void SubSysVersionController::clean(bool thenEnd) {
    if (thenEnd)
        mEndAfterCleaning = true;
    mUpdate->cleanUpdateFile(mUpdateClientID);
}

void SubSysVersionController::unzipUpdateFileCallBack(SystemSetupDef::emSystemSetupUpdateStatus status) {
    if (!mUpdate)
        return;
    switch (static_cast<int>(status)) {
    case 3:
        emit signalUnZipFileStatue(true);
        break;
    case 4:
        clean(true);
        emit signalUnZipFileStatue(false);
        break;
    case 5:
        clean(true);
        emit signalUnZipFileStatueForDiskFull();
        break;
    default:
        break;
    }
}

void SubSysVersionController::confirmUpdate(bool install) {
    if (!mUpdate)
        return;
    if (install)
        mUpdate->updateStep1(mUpdateClientID);
    else
        clean(true);
}

// The first failure leaves the files in place for a retry from step 1; a later one cleans up and ends.
void SubSysVersionController::stepFailed() {
    if (mFirstAttempt) {
        mFirstAttempt = false;
        emit signalIsFirstError();
        return;
    }
    emit signalIsScendError();
    clean(true);
}

void SubSysVersionController::updateStep1CallBack(SystemSetupDef::emSystemSetupUpdateStatus status) {
    if (!mUpdate)
        return;
    if (status == SystemSetupDef::UPDATE_STEP1_SUCCESS)
        mUpdate->updateStep2(mUpdateClientID);
    else
        stepFailed();
}

void SubSysVersionController::updateStep2CallBack(SystemSetupDef::emSystemSetupUpdateStatus status) {
    if (!mUpdate)
        return;
    if (status == SystemSetupDef::UPDATE_STEP2_SUCCESS)
        mUpdate->updateStep3(mUpdateClientID);
    else
        stepFailed();
}

void SubSysVersionController::updateStep3CallBack(SystemSetupDef::emSystemSetupUpdateStatus status) {
    if (!mUpdate)
        return;
    if (status == SystemSetupDef::UPDATE_STEP3_SUCCESS)
        clean(false);
    else
        stepFailed();
}

// Update files that could not be removed stay on the disk until the next update clears them; the run goes
// on as after a removal, as the installed software or the failure before is what the operator is waiting
// to hear of (held up here, the page kept "do not turn the power off" standing for good, and the update
// was never ended for the other panels).
void SubSysVersionController::cleanUpdateFileCallBack(SystemSetupDef::emSystemSetupUpdateStatus status) {
    if (!mUpdate)
        return;
    if (status == SystemSetupDef::UPDATE_CLEAN_FAILED)
        LOG_EVENT(4, "[SysVersionController]", 200, "The update files could not be removed; the update goes on.");
    else if (status != SystemSetupDef::UPDATE_CLEAN_SUCCESS)
        return;
    const bool end = mEndAfterCleaning;
    mEndAfterCleaning = false;
    if (end)
        mUpdate->endUpdate(mUpdateClientID);
    else
        emit signalUpdateFinish();
}
