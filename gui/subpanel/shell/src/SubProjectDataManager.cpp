/*
 * Receives the project data manager's replies and its load and save notifications, each through a
 * singleton with its own stub. The callback receiver registers first and gets a client id; its
 * signal passes that id on, and the notify receiver registers under it. Replies are handed to the
 * project controller, while load states become signals.
 */
#include <subpanelshell/SubProjectDataManager.h>

#include <subpanelsetup/SysProjectController.h>
#include <subpanelshell/SubMessageController.h>
#include <subpanelshell/SubPanelFactory.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/Singleton.h>

#include <sys/time.h>
#include <syslog.h>

namespace {
LazySingleton<SubProjectDataManagerCallBack> gCallBack;
LazySingleton<SubProjectDataManagerNotify> gNotify;

// Logs the wall clock time, so the load's duration can be read from the difference between its
// start and finish lines.
void logTime(const char* what) {
    timeval now{};
    gettimeofday(&now, nullptr);
    LOG_EVENT(LOG_INFO, "SystemSetup", 200, "SubProjectDataManagerNotify::%s, sec: %ld usec: %ld", what,
              static_cast<long>(now.tv_sec), static_cast<long>(now.tv_usec));
}
} // namespace

SubProjectDataManagerCallBack* SubProjectDataManagerCallBack::getInstance() {
    return gCallBack.get([] { return new SubProjectDataManagerCallBack(); });
}
void SubProjectDataManagerCallBack::clearInstance() {
    gCallBack.reset();
}

SubProjectDataManagerCallBack::~SubProjectDataManagerCallBack() {
    // The unregistration travels through the stub and so has to come before the delete.
    if (mClientID != -1 && mProject)
        mProject->unregisterCallBack(mClientID);
    delete mProject;
}

void SubProjectDataManagerCallBack::initialize(SubPanelFactory* factory) {
    // mRegistered is set only after the registration, so a call that had no factory or got no stub
    // can be repeated.
    if (mRegistered || !factory)
        return;
    mProject = factory->createStub<IProjectDataManager>(76);
    if (!mProject)
        return;
    mProject->registerCallBack(this);
    mRegistered = true;
}

void SubProjectDataManagerCallBack::getClientID(int clientID) {
    mClientID = clientID;
    // The id is stored before the signal goes out, so a directly connected slot already finds it
    // in place.
    emit signalsClientIDCallBack(clientID);
}

void SubProjectDataManagerCallBack::initializeProjectListCallBack(int count) {
    // With no project controller the reply is dropped.
    if (ISysProjectController* project = ISysProjectController::getInstance())
        project->initializeProjectListCallBack(count);
}

void SubProjectDataManagerCallBack::getProjectListCallBack(SystemSetupDef::tagSystemProjectListParam param) {
    if (ISysProjectController* project = ISysProjectController::getInstance())
        project->getProjectListCallBack(param);
}

void SubProjectDataManagerCallBack::saveProjectCheckCallBack(
    SystemSetupDef::emSaveProjectCheckResult result) {
    if (ISysProjectController* project = ISysProjectController::getInstance())
        project->saveProjectCheckCallBack(result);
}

SubProjectDataManagerNotify* SubProjectDataManagerNotify::getInstance() {
    return gNotify.get([] { return new SubProjectDataManagerNotify(); });
}
void SubProjectDataManagerNotify::clearInstance() {
    gNotify.reset();
}

SubProjectDataManagerNotify::~SubProjectDataManagerNotify() {
    if (mClientID != -1 && mProject)
        mProject->unregisterNotifyCallBack(mClientID);
    delete mProject;
}

void SubProjectDataManagerNotify::initialize(SubPanelFactory* factory, int clientID) {
    if (mRegistered || !factory)
        return;
    mClientID = clientID;
    mProject = factory->createStub<IProjectDataManager>(76);
    if (!mProject)
        return;
    // The registration carries the id given to the callback receiver, although it goes out through
    // this receiver's own stub.
    mProject->registerNotifyCallBack(_tagProjectDataManagerNotify{this, clientID});
    mRegistered = true;
}

void SubProjectDataManagerNotify::loadNotify(SystemSetupDef::emLoadProjectState state) {
    // States 1 and 2 both count as loaded, and 6 and 7 both as a changed system format. Others,
    // such as 4 and 5, emit nothing.
    switch (static_cast<int>(state)) {
    case 0:
        logTime("LoadStartTime");
        emit signalLoadProjectWaiting();
        break;
    case 1:
    case 2:
        logTime("LoadCommonFinishTime");
        // The order matters to directly connected slots: audio, chromakey and setup data are dealt
        // with before anyone hears that the load has finished.
        emit signalLoadAudioData();
        emit signalInitChromakeyPanel();
        emit signalLoadSystemSetupData();
        emit signalLoadProjectFinished();
        break;
    case 3:
        emit signalLoadProjectFailed();
        break;
    case 6:
    case 7:
        emit signalLoadProjectSystemFormatChanged();
        break;
    default:
        break;
    }
}

void SubProjectDataManagerNotify::saveProjectNotify() {
    emit signalSaveProjectNotify();
    ISubMessageController::getInstance()->postMessage(MessageDef::ID_0030);
}
