/*
 * Loads the list of projects in batches, loads a project by number or the default one, and saves a
 * project after its name has been checked. Each request goes to the manager handed over in
 * initialize, and the reply comes back through a callback method. The list load starts with
 * getProjectResource: the reply gives a count, getList asks for the batches, and
 * getProjectListCallBack fills a list kept aside until it replaces the one in force. A save runs
 * from saveProject to saveProjectCheckCallBack and, when the name already exists, on to
 * overwriteExitProject.
 */
#include <subpanelsetup/SysProjectController.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/Singleton.h>
#include <payload/FileManagerDefine.h>

#include <QDebug>

#include <algorithm>

namespace {
// Both getInstance methods reach this one holder, which builds the controller on first use;
// clearInstance empties it.
LazySingleton<SubSysProjectController> gProject;
// The number of projects of the most recent announcement.
int PROJECT_LIST_NUM = 0;
} // namespace

ISysProjectController* ISysProjectController::getInstance() {
    return SubSysProjectController::getInstance();
}
void ISysProjectController::clearInstance() {
    gProject.reset();
}
SubSysProjectController* SubSysProjectController::getInstance() {
    return gProject.get([] { return new SubSysProjectController(); });
}

// The timer fires once per start. Since an accepted batch that leaves the list incomplete starts
// it again, it measures the silence since the last batch and not the length of the whole load.
SubSysProjectController::SubSysProjectController() {
    mListTimer.setSingleShot(true);
    mListTimer.setInterval(kReplyTimeoutMs);
    connect(&mListTimer, &VXTickTimer::timeout, this, &SubSysProjectController::listTimedOut);
}

void SubSysProjectController::initialize(IProjectDataManager* manager, int clientID) {
    mManager = manager;
    mClientID = clientID;
}

// Does nothing until initialize has given a manager and a client number other than -1. The answer
// arrives as a count in initializeProjectListCallBack.
void SubSysProjectController::getProjectResource() {
    if (mManager && mClientID != -1)
        mManager->initializeProjectList(mClientID);
}

// A new list is built aside; the one in force stays until every announced project has arrived.
void SubSysProjectController::initializeProjectListCallBack(int count) {
    mListTimer.stop();
    // The limit is tested before any storage is set up or batch requested; a count equal to the
    // limit still passes.
    if (count > FileManagerDefine::kMaxListedFiles) {
        LOG_EVENT(3, "Project", 300, "project list of %d projects refused (at most %d)", count,
                  FileManagerDefine::kMaxListedFiles);
        return;
    }
    if (count >= 0 && mClientID != -1) {
        // Room is taken as the projects come, never for the count alone.
        mIncoming.reset(new (std::nothrow) SystemSetupDef::tagSystemProjectListParam());
        // mArrived runs parallel to the items of mIncoming, one flag per position, so the two are
        // emptied and resized together.
        mArrived.clear();
        mAnnounced = count;
        // The allocation does not throw; when it fails mIncoming is null, no batch is asked for,
        // and getProjectListCallBack ignores what may still arrive.
        if (mIncoming && count > 0) {
            PROJECT_LIST_NUM = count;
            getList(count);
            mListTimer.start();
        } else if (mIncoming) {
            // An empty list has no batches to wait for, so it comes into force at once and the
            // retry flag is ready for the next load.
            PROJECT_LIST_NUM = 0;
            mProjects = std::shared_ptr<SystemSetupDef::tagSystemProjectListParam>(mIncoming.release());
            mListTimer.stop();
            mListRetried = false;
        }
    }
    if (count == 0)
        emit signalsGetProjectResourceOK();
}

// Splits the count into requests of at most kBatch. For a count of 2 * kBatch + 1 the starts are
// 0, kBatch and 2 * kBatch, and the last request asks for 1 project. The caller must have a
// manager, as it is not tested here.
void SubSysProjectController::getList(int count) {
    for (int start = 0; start < count; start += kBatch) {
        SystemSetupDef::tagSystemProjectParam ask;
        ask.iClientID = mClientID;
        ask.iTransPos = start;
        ask.iTransNum = std::min(kBatch, count - start);
        mManager->getProjectList(ask);
    }
}

void SubSysProjectController::getProjectListCallBack(SystemSetupDef::tagSystemProjectListParam param) {
    if (!mIncoming)
        return;
    // The sum is formed in 64 bits so that a large start cannot overflow. With 10 announced, a
    // batch of 3 at position 8 would end at 11 and is dropped whole; one of 2 at position 8 just
    // fits.
    const long long announced = mAnnounced;
    const long long start = param.iTransPos;
    const long long n = static_cast<long long>(param.items.size());
    if (start < 0 || start + n > announced) {
        LOG_EVENT(3, "Project", 300, "project list batch %lld+%lld outside the announced %lld dropped", start,
                  n, announced);
        return;
    }
    // Batches may arrive in any order. The list grows to the end of the furthest one, and
    // positions not yet delivered keep a false flag.
    if (static_cast<long long>(mIncoming->items.size()) < start + n) {
        mIncoming->items.resize(static_cast<size_t>(start + n));
        mArrived.resize(static_cast<size_t>(start + n), false);
    }
    for (long long i = 0; i < n; ++i) {
        const size_t at = static_cast<size_t>(start + i);
        // iSendNum counts distinct positions, not deliveries: a repeated project overwrites its
        // entry without bringing the list nearer to complete.
        if (!mArrived[at]) {
            mArrived[at] = true;
            ++mIncoming->iSendNum;
        }
        mIncoming->items[at] = param.items[static_cast<size_t>(i)];
    }
    mIncoming->iByteLength += std::max(0, param.iByteLength);
    // Releasing mIncoming also ends the reception, because later batches find it null. The new
    // list is in place before the signal, so a slot that reads it gets the complete one.
    if (mIncoming->iSendNum == PROJECT_LIST_NUM) {
        mListTimer.stop();
        mListRetried = false;
        mProjects = std::shared_ptr<SystemSetupDef::tagSystemProjectListParam>(mIncoming.release());
        mArrived.clear();
        emit signalsGetProjectResourceOK();
        return;
    }
    mListTimer.start();
}

// The list is asked for once more; after a second silence the load ends and the list in force stays.
void SubSysProjectController::listTimedOut() {
    // Dropping the partial list makes late batches of the silent load count for nothing until a
    // new count arrives.
    mIncoming.reset();
    mArrived.clear();
    if (mListRetried) {
        mListRetried = false;
        LOG_EVENT(3, "Project", 300, "project list: no batch within %d ms after asking again; given up",
                  kReplyTimeoutMs);
        return;
    }
    // The flag outlives the new request: a count above zero does not clear it, so a second silence
    // ends the load. Completing a list clears it.
    mListRetried = true;
    LOG_EVENT(3, "Project", 300, "project list: no batch within %d ms; asked once more", kReplyTimeoutMs);
    getProjectResource();
}

void SubSysProjectController::loadProject(int projectID) {
    if (!mManager)
        return;
    // Remembered so that loadProjectWhenSystemFormatChanged can repeat the same load.
    mLastProjectID = projectID;
    mLastWasDefault = false;
    mManager->loadProject({mClientID, projectID, false});
}

void SubSysProjectController::loadDefaultProject() {
    if (!mManager)
        return;
    mLastWasDefault = true;
    mManager->loadDefaultProject({mClientID, 0, false});
}

// Repeats the last load, default or numbered, with the third request value true where the ordinary
// loads pass false.
void SubSysProjectController::loadProjectWhenSystemFormatChanged() {
    if (!mManager)
        return;
    if (mLastWasDefault)
        mManager->loadDefaultProject({mClientID, 0, true});
    else
        mManager->loadProject({mClientID, mLastProjectID, true});
}

// An empty name and client number -1 mean that no save is waiting; overwriteExitProject tests
// both.
void SubSysProjectController::clearPendingSave() {
    mSaveName.clear();
    mSaveClientID = -1;
}

// One check at a time: a second save before the check's reply is refused, so the name that was checked
// is the name that is saved.
void SubSysProjectController::saveProject(std::wstring name) {
    if (!mManager)
        return;
    if (mCheckInFlight) {
        LOG_EVENT(6, "Project", 200, "save refused: the check of the previous name is still open");
        return;
    }
    // Name and client are stored before the check is sent, because the reply carries only a result
    // and the save takes both from here.
    mSaveName = name;
    mSaveClientID = mClientID;
    mCheckInFlight = true;
    mManager->saveProjectCheck({mClientID, name});
}

void SubSysProjectController::saveProjectCheckCallBack(SystemSetupDef::emSaveProjectCheckResult result) {
    if (!mManager || static_cast<int>(result) < 0 || static_cast<int>(result) > 4)
        return;
    // Cleared before the signals go out, so that a slot can call saveProject again at once.
    mCheckInFlight = false;
    switch (static_cast<int>(result)) {
    case 0:
        mManager->saveProject({mSaveClientID, mSaveName});
        clearPendingSave();
        break;
    case 1:
        // The old name is cleared before the signal; in the other order, a name stored by a slot
        // that saves again would be wiped.
        clearPendingSave();
        emit signalProjectNameNull();
        break;
    case 2:
        // The name stays pending here, since overwriteExitProject needs it if the operator agrees
        // to overwrite.
        emit signalProjectNameExist();
        break;
    case 3:
        clearPendingSave();
        emit signalDiskFull();
        break;
    case 4:
        emit signalProjectMaxNumber();
        break;
    }
}

// Either answer ends the pending save, so a second call finds an empty name and sends nothing.
void SubSysProjectController::overwriteExitProject(bool overwrite) {
    if (!mManager)
        return;
    if (overwrite && !mSaveName.empty() && mSaveClientID != -1)
        mManager->saveProject({mSaveClientID, mSaveName});
    clearPendingSave();
}

void SubSysProjectController::getProjectResourceWhenDelete(FileManagerDefine::_emINFO_TYPE category,
                                                           std::wstring fileName) {
    if (static_cast<int>(category) != 5 || !mManager)
        return;
    // The reload only starts here; the signal goes out while the list in force may still hold the
    // deleted file.
    getProjectResource();
    emit signalProjectFiledeleted(fileName);
}
