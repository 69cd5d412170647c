// The next-video service: registration, the take and the cut, the copy of NEXT to PGM, the reply to
// the panel and the notices. The switcher sequence is in NextVideoSequence.cpp.
#include <svccontrol/NextVideoController.h>

#include <svccontrol/FrameMemoryManager.h>
#include <svccontrol/GPUSceneData.h>
#include <svccontrol/SwitchLogicController.h>

#include <cmnfw/ILogManager.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/INextSceneManager.h>
#include <svcdata/ISystemSetup.h>
#include <svcdata/SceneItemReaders.h>
#include <svchardware/IHardwareControlThread.h>
#include <svchardware/SwitchDeviceController.h>

using namespace SwitchValues;

namespace {

// Puts the NEXT scene on air for a registered panel and keeps the lists of panels and notice
// receivers. A take runs in three steps: the board transition, the copy of the NEXT state over
// PGM, then the reply telling the panel which transition to draw. That order matters, because the
// choice of transition compares the outgoing PGM with NEXT. mLastTrans carries the chosen
// transition from the board step to the reply. The scene pointers come from the registry and may
// be null, so methods test them before use.
constexpr const char* kSwitchModule = "Switch";
constexpr int kSwitchCode = 101;
constexpr int kLevelInfo = 6;

bool isStillType(int type) {
    return type == SceneCommonDefine::COMMON_INPUT_TITLE_IMAGE ||
           type == SceneCommonDefine::COMMON_INPUT_TITLE_RESOURCE;
}

} // namespace

NextVideoController::NextVideoController()
    : NextVideoController(Parts{IDataListManager::getInstance(), FrameMemoryManager::GetInstance(),
                                IHardwareControlThread::getInstance()}) {}

// The two helpers created here belong to the service and are deleted in the destructor; the three
// parts are borrowed and are not. Without a registry the scene and setup pointers are not fetched.
NextVideoController::NextVideoController(const Parts& parts)
    : mRegistry(parts.registry), mBanks(parts.banks), mHardware(parts.hardware) {
    mLogic = new SwitchLogicController(mRegistry);
    mGPUScene = new GPUSceneData(mBanks, mRegistry);
    if (mRegistry) {
        mRegistry->initialize();
        mInputs = mRegistry->getProjectInputSerializerInstance();
        mNext = mRegistry->getNextSceneInstance();
        mPGM = mRegistry->getPGMSceneInstance();
        mSetup = mRegistry->getSystemSetupInstance();
    }
    // Comes last, when the helpers and scene pointers are in place, since a signal can arrive once
    // the receiver is registered.
    if (mHardware)
        mHardware->registerNextVideoController(&mSignals);
}

NextVideoController::~NextVideoController() {
    // Neither the hardware thread nor the switch controller may call into a service that is gone.
    if (mHardware)
        mHardware->registerNextVideoController(nullptr);
    // Cleared if this object registered itself, so a service that never did leaves the handler as
    // it is.
    if (mTakeStopRegistered)
        if (ISwitchDeviceController* sw = ISwitchDeviceController::getInstance())
            sw->registerTakeStopNotify(nullptr);
    delete mGPUScene;
    delete mLogic;
}

// Adapter handed to the hardware thread: it passes the signal to the owner, which sends it on to
// the notify clients, and returns 0.
int NextVideoController::SignalReceiver::controlSignal(SceneCommonDefine::emControlSignal signal) {
    mOwner.controlSignal(signal);
    return 0;
}

bool NextVideoController::isRegistered(int clientID) {
    return mClients.isEnableID(clientID);
}

// ---------------------------------------------------------------------------------------------
// Registration

void NextVideoController::registerCallBack(INextVideoControllerCallBack* callback) {
    // The programme is blacked once per back-end life: a panel that comes back after every panel has
    // left (a GUI restart) finds the air as it was.
    if (!mRegistrationSeen)
        setPGMBlack();
    // Set even for a null callback, so a second call does not black the programme again.
    mRegistrationSeen = true;
    if (callback) {
        mLastCallBack = callback;
        const int id = mClients.registerClient(callback);
        // The panel needs this ID: take, cut and the direct mode switches ignore a caller whose ID
        // is not registered.
        callback->getClientID(id);
    }
    if (ISwitchDeviceController* sw = ISwitchDeviceController::getInstance()) {
        sw->registerTakeStopNotify(this);
        mTakeStopRegistered = true;
    }
}

void NextVideoController::unregisterCallBack(int clientID) {
    mClients.unregisterClient(clientID);
}

// The caller brings its own ID here, whereas registerCallBack assigns one. A null receiver is
// dropped, because the notice loops call their entries without a test.
void NextVideoController::registerNotify(tagNextVideoCtrlNotify record) {
    if (!record.notify)
        return;
    mRegistrationSeen = true;
    mClients.registerNotifyClient(record.clientID, record.notify);
}

void NextVideoController::unregisterNotify(int clientID) {
    mClients.unregisterNotifyClient(clientID);
}

// The scene pointers are fetched again after the registry is initialised, even for an unregistered
// ID; registration decides just whether the reply goes out.
void NextVideoController::initialize(int clientID) {
    if (mRegistry) {
        mRegistry->initialize();
        mNext = mRegistry->getNextSceneInstance();
        mPGM = mRegistry->getPGMSceneInstance();
    }
    if (!isRegistered(clientID))
        return;
    if (auto* cb = static_cast<INextVideoControllerCallBack*>(mClients.getCurrentMethod(clientID)))
        cb->initializeCallBack(true);
}

void NextVideoController::openDirectMode(int clientID) {
    if (isRegistered(clientID))
        mDirectMode = true;
}

void NextVideoController::closeDirectMode(int clientID) {
    if (isRegistered(clientID))
        mDirectMode = false;
}

// ---------------------------------------------------------------------------------------------
// Notices

void NextVideoController::takeStop() {
    for (auto& client : mClients.getNotifyClients())
        static_cast<INextVideoControllerNotify*>(client.second)->takeStopNotify();
}

void NextVideoController::controlSignal(SceneCommonDefine::emControlSignal signal) {
    for (auto& client : mClients.getNotifyClients())
        static_cast<INextVideoControllerNotify*>(client.second)->controlSignalNotify(signal);
}

void NextVideoController::updateCameraTally() {
    sendCameraTally(false);
}

// ---------------------------------------------------------------------------------------------
// The take

void NextVideoController::take(int clientID) {
    LOG_EVENT(kLevelInfo, kSwitchModule, kSwitchCode, "%s Enter.",
              "virtual void NextVideoController::take(int32_t)");
    if (!isRegistered(clientID))
        return;
    // cut() does its own board step, copy and reply, so going on from here would run a second
    // transition.
    if (isForceCutByBGCondition()) {
        cut(clientID);
        return;
    }
    switcherTake();
    copyNextToPGM();
    takeForGPU(clientID, false);
}

void NextVideoController::cut(int clientID) {
    LOG_EVENT(kLevelInfo, kSwitchModule, kSwitchCode, "%s Enter.",
              "virtual void NextVideoController::cut(int32_t)");
    if (!isRegistered(clientID))
        return;
    execTrans(TRANS_CUT);
    copyNextToPGM();
    takeForGPU(clientID, true);
}

// Picks the board transition from the NEXT type: 1 is a cut, 2 asks for a mix, other values ask
// for a wipe. For the last two getTransTypeForBkgd has the final word, given both scenes, and its
// answer is run and remembered.
void NextVideoController::switcherTake() {
    if (!mNext)
        return;
    const int transition = mNext->getTransType();
    if (transition == 1) {
        execTrans(TRANS_CUT);
        return;
    }
    if (!mLogic)
        return;
    const int requested = transition == 2 ? TRANS_MIX : TRANS_WIPE;
    mLastTrans = mLogic->getTransTypeForBkgd(requested, mPGM, mNext);
    execTrans(mLastTrans);
}

// True when both backgrounds are stills with different input IDs. Stills 5 and 8 force a cut;
// still 5 on both sides, or a still against another kind of input, does not. A missing scene or an
// unreadable input gives false, which leaves the normal transition.
bool NextVideoController::isForceCutByBGCondition() {
    if (!mNext || !mPGM)
        return false;
    SceneCommonDefine::tagSceneItem next, pgm;
    SceneItemReaders::readSceneItem(mNext, next);
    SceneItemReaders::readSceneItem(mPGM, pgm);
    SceneItemReaders::InputInfo a, b;
    if (!SceneItemReaders::readInput(mInputs, next.iInput, a) ||
        !SceneItemReaders::readInput(mInputs, pgm.iInput, b))
        return false;
    return isStillType(a.type) && isStillType(b.type) && next.iInput != pgm.iInput;
}

void NextVideoController::copyNextToPGM() {
    if (mPGM && mNext)
        mPGM->copyData(mNext);
    // Logo position and title geometry are worked out from what the setup has selected for the
    // layer, then set on PGM on top of the copied state.
    if (mPGM && mSetup && mLogic) {
        for (KeyDefine::LOGO_NO_t layer : {KeyDefine::LOGO1, KeyDefine::LOGO2}) {
            float x = 0.0f, y = 0.0f;
            mLogic->getLogoPosition(layer, mSetup->getLogoSelected(layer), x, y);
            mPGM->copyLogoProperty(layer, x, y);
        }
        for (KeyDefine::TITLE_NO_t layer : {KeyDefine::TITLE1, KeyDefine::TITLE2}) {
            KeyDefine::TitleInfo_t info{0.0f, 0.0f, 0.0f};
            mLogic->getTitleInfo(layer, mSetup->getTitleSelected(layer), info);
            mPGM->copyTitleProperty(layer, info);
        }
    }
    if (mBanks)
        mBanks->ClearUpdateStatus();
}

double NextVideoController::getTransSeconds() {
    if (!mSetup || !mNext)
        return 0.0;
    // Stays 0.0 when the speed setting is none of the three positions, which map to the stored
    // rates 0, 1 and 2.
    double seconds = 0.0;
    switch (mNext->getTransSpeed()) {
    case SceneCommonDefine::TRANSLATION_LEFT:
        seconds = svcdata::transRate(*mSetup, 0).seconds();
        break;
    case SceneCommonDefine::TRANSLATION_MIDDLE:
        seconds = svcdata::transRate(*mSetup, 1).seconds();
        break;
    case SceneCommonDefine::TRANSLATION_RIGHT:
        seconds = svcdata::transRate(*mSetup, 2).seconds();
        break;
    default:
        break;
    }
    // A rate never set runs as the rate the panels show for it (transRate); one of 0.0 s has no
    // duration (a cut on the board, 0 for the panel).
    return seconds > 0.0 ? seconds : 0.0;
}

// Seconds times 60: a rate of 0.5 s gives 30.0.
float NextVideoController::getTransSpeed() {
    return static_cast<float>(getTransSeconds() * 60.0);
}

// Types 3 to 6 become patterns 1 to 4, so type 5 gives pattern 3. Type 2 carries a speed but no
// pattern, and other types keep the default values.
SceneCommonDefine::tagWipeInfo NextVideoController::getWipeInfo() {
    SceneCommonDefine::tagWipeInfo wipe;
    const int transition = mNext ? mNext->getTransType() : 0;
    if (transition == 2) {
        wipe.speed = getTransSpeed();
    } else if (transition >= 3 && transition <= 6) {
        wipe.speed = getTransSpeed();
        wipe.pattern = transition - 2;
    }
    return wipe;
}

// With cut set the panel is told to cut at once; otherwise mLastTrans decides, so the board step
// has to come first for panel and board to agree. A value other than mix, wipe or cut sends
// nothing.
void NextVideoController::takeForGPU(int clientID, bool cut) {
    if (!isRegistered(clientID))
        return;
    auto* cb = static_cast<INextVideoControllerCallBack*>(mClients.getCurrentMethod(clientID));
    if (!cb)
        return;
    if (cut) {
        cb->takeCutCallBack();
        return;
    }
    const SceneCommonDefine::tagWipeInfo wipe = getWipeInfo();
    switch (mLastTrans) {
    case TRANS_MIX:
        cb->takeMixCallBack(wipe.speed);
        break;
    case TRANS_WIPE:
        cb->takeWipeCallBack(wipe);
        break;
    case TRANS_CUT:
        cb->takeCutCallBack();
        break;
    default:
        break;
    }
}
