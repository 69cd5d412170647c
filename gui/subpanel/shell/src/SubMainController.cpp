#include <subpanelshell/SubMainController.h>

#include "ServiceDiskAdapter.h"

#include <subpanelrecording/SubRecordingController.h>
#include <subpanelsetup/ISysSetupManagerController.h>
#include <subpanelshell/AudioManagerController.h>
#include <subpanelshell/IMECallBackController.h>
#include <subpanelshell/ShellLog.h>
#include <subpanelshell/ShowTitlerController.h>
#include <subpanelshell/SubAPPEventFilterController.h>
#include <subpanelshell/SubCurrentStatusManagerCallBack.h>
#include <subpanelshell/SubFileManagerControllers.h>
#include <subpanelshell/SubMediaPlayerController.h>
#include <subpanelshell/SubMessageController.h>
#include <subpanelshell/SubPanelController.h>
#include <subpanelshell/SubPanelFactory.h>
#include <subpanelshell/SubPowerController.h>
#include <subpanelshell/SubProjectDataManager.h>
#include <subpanelshell/SubStreamingController.h>
#include <subpanelshell/SubUIAudioAccessController.h>
#include <subpanelshell/SubUIAudioInputListController.h>
#include <subpanelshell/SubUIAudioMixerController.h>
#include <subpanelshell/SubUIAudioSetupController.h>
#include <subpanelsoftkeyboard/SoftKeyBoardWindow.h>

#include <cmnfw/Clock.h>
#include <cmnfw/Singleton.h>
#include <ptc/ModuleId.h>
#include <ptc/SocketRemoteSender.h>

#include <ISoftKeyBoardController.h>

#include <j4sys.h>

#include <cstring>
#include <new>

namespace {
SubMainController* gMain = nullptr;
// Slots of the asked-for table.
enum Slot { kSlotMixer = 0, kSlotSetup = 1, kSlotInputList = 2, kSlotEmbedded = 3, kSlotAccess0 = 4 };
const char* const kSlotNames[] = {"mixer data",    "audio setup data", "input list data", "embedded levels",
                                  "access data 0", "access data 1",    "access data 2",   "access data 3"};

// The start-up wait: reported every 5 s, given up after 60 s.
constexpr int kStartupReportPeriod = 5;
constexpr int kStartupWaitBound = 60;
} // namespace

SubMainController::SubMainController() {
    // Replies that do not come are asked for once more; the check runs every second.
    mOverdueTimer.setInterval(1000);
    connect(&mOverdueTimer, &QTimer::timeout, this, &SubMainController::checkOverdueReplies);
    mStartupTimer.setInterval(1000);
    connect(&mStartupTimer, &QTimer::timeout, this, &SubMainController::checkAwaitedPeers);
}

SubMainController* SubMainController::getInstance() {
    return gMain;
}

bool SubMainController::initialize() {
    gMain = this;
    onInitializeSuccess();
    initializeInstance();
    initializeFactory();
    setController();
    setConnect();
    mOverdueTimer.start();
    return true;
}

void SubMainController::onInitializeSuccess() {
    SubMainController* self = gMain;
    if (!self)
        return;
    if (!self->mRegistry)
        self->mRegistry = new AudioManagerController();
    if (!self->mStreaming)
        self->mStreaming = new SubStreamingController();
    if (!self->mRecording)
        self->mRecording = new SubRecordingController();
    self->mMediaPlayer = ISubMediaPlayerController::getInstance();
    self->mMediaPlayerDialog = ISubMediaPlayerDialogController::getInstance();
}

void SubMainController::initializeInstance() {
    ISubDiskController::getInstance();
    ISubExplorerController::getInstance();
    ISubExportController::getInstance();
    ISubImportController::getInstance();
    mSysSetup = ISysSetupManagerController::getInstance();
    ISubCurrentStatusManager::getInstance();
    mPower = ISubPowerController::getInstance();
    mSubPanel = SubPanelController::getInstance();
}

void SubMainController::initializeFactory() {
    mFactory = new (std::nothrow) SubPanelFactory();
    if (!mFactory)
        return;
    mFactory->initialize();
    mRegistry->initializeSubPanelFactory(mFactory);
    mStreaming->setSubPanelFactory(mFactory);
    mRecording->setSubPanelFactory(mFactory);
    initializeFileManager(mFactory);
    initalizeSystemSetup(mFactory);
    ISubCurrentStatusManager::getInstance()->setMainPanelFactory(mFactory);
    ISubMessageController::getInstance()->initialize(mFactory);
    mPower->setSubPanelFactory(mFactory);
    ISubAPPEventFilterController::getInstance()->initialize(mFactory);
    mMediaPlayer->setSubPanelFactoryInstance(mFactory);
    mMediaPlayerDialog->setSubPanelFactoryInstance(mFactory);
    mAudio = mFactory->createStub<IAudioManager>(11);
    if (mAudio)
        mAudio->registerCallBack(this);
    for (long offset : {0L, 8L}) {
        long port = PTC::identityBase() + offset;
        auto* sender = dynamic_cast<SocketRemoteSender*>(mFactory->findSender(port));
        if (sender && !sender->isConnected())
            mAwaitedPorts.push_back(port);
    }
    if (!mAwaitedPorts.empty()) {
        mAwaitSince = Clock::get().now();
        mStartupTimer.start();
    }
}

// Ticks each second on the GUI thread, measured on the process clock.
void SubMainController::checkAwaitedPeers() {
    const int waited = static_cast<int>(
        std::chrono::duration_cast<std::chrono::seconds>(Clock::get().now() - mAwaitSince).count());
    const bool report = waited >= mAwaitReported + kStartupReportPeriod;
    if (report)
        mAwaitReported = waited / kStartupReportPeriod * kStartupReportPeriod;
    const int seconds = report ? mAwaitReported : waited;
    for (auto it = mAwaitedPorts.begin(); it != mAwaitedPorts.end();) {
        auto* sender = mFactory ? dynamic_cast<SocketRemoteSender*>(mFactory->findSender(*it)) : nullptr;
        if (!sender || sender->isConnected()) {
            SUB_SHELL_LOG("[SubMainController][checkAwaitedPeers]", "port %ld accepted after %d s", *it,
                          seconds);
            it = mAwaitedPorts.erase(it);
        } else if (seconds >= kStartupWaitBound) {
            SUB_SHELL_LOG("[SubMainController][checkAwaitedPeers]",
                          "port %ld absent after %d s: going on, its features come when it accepts", *it,
                          seconds);
            it = mAwaitedPorts.erase(it);
        } else {
            if (report)
                SUB_SHELL_LOG("[SubMainController][checkAwaitedPeers]", "waiting for port %ld (%d s)", *it,
                              seconds);
            ++it;
        }
    }
    if (mAwaitedPorts.empty())
        mStartupTimer.stop();
}

void SubMainController::initializeFileManager(SubPanelFactory* factory) {
    ISubDiskController::getInstance()->initialize(factory);
    // The service and update pages reach the drives through their own narrow face of this controller.
    servicediskadapter::install(ISubDiskController::getInstance());
    ISubExplorerController::getInstance()->initialize(factory);
    ISubExportController::getInstance()->initialize(factory);
    ISubImportController::getInstance()->initialize(factory);
}

void SubMainController::initalizeSystemSetup(SubPanelFactory* factory) {
    if (mSysSetup)
        mSysSetup->initialize(factory);
}

void SubMainController::setController() {
    mAccess = mRegistry->getAudioAccessController();
    mInputList = mRegistry->getAudioInputListController();
    mMixer = mRegistry->getAudioMixerController();
    mSetup = mRegistry->getAudioSetupController();
}

void SubMainController::setConnect() {
    connect(mSysSetup, &ISysSetupManagerController::signalSetSysProjectController, this,
            &SubMainController::signalSetSysProjectController);
    connect(mSysSetup, &ISysSetupManagerController::signalsLanguageCallBack, this,
            &SubMainController::signalsLanguageCallBack);
    connect(mSysSetup, &ISysSetupManagerController::signalsDateTimeCallBack, this,
            &SubMainController::signalsDateTimeCallBack);
    connect(mSysSetup, &ISysSetupManagerController::signalsIPv4CallBack, this,
            &SubMainController::signalsIPv4CallBack);
    connect(mSysSetup, &ISysSetupManagerController::signalsIPv6CallBack, this,
            &SubMainController::signalsIPv6CallBack);
    connect(mSysSetup, &ISysSetupManagerController::signalsSNMPCallBack, this,
            &SubMainController::signalsSNMPCallBack);
    connect(mSysSetup, &ISysSetupManagerController::signalsVideoInputCallBack, this,
            &SubMainController::signalsVideoInputCallBack);
    connect(mSysSetup, &ISysSetupManagerController::signalsVideoFormatCallBack, this,
            &SubMainController::signalsVideoFormatCallBack);
    connect(mSysSetup, &ISysSetupManagerController::signalsVideoOutputCallBack, this,
            &SubMainController::signalsVideoOutputCallBack);
    connect(mSysSetup, &ISysSetupManagerController::signalsVideoTimeCodeCallBack, this,
            &SubMainController::signalsVideoTimeCodeCallBack);
    connect(mSysSetup, &ISysSetupManagerController::signalsOthersCallBack, this,
            &SubMainController::signalsOthersCallBack);
    connect(mSysSetup, &ISysSetupManagerController::signalsServiceCallBack, this,
            &SubMainController::signalsServiceCallBack);
    connect(mSysSetup, &ISysSetupManagerController::signalsVersionCallBack, this,
            &SubMainController::signalsVersionCallBack);
    connect(mSysSetup, &ISysSetupManagerController::signalsBackLightCallBack, this,
            &SubMainController::signalsBackLightCallBack);
    connect(mSysSetup, &ISysSetupManagerController::signalsSystemTimerChanged, this,
            &SubMainController::signalsSystemTimerChanged);
    connect(mSysSetup, &ISysSetupManagerController::signalsChangeSystemLanguage, this,
            &SubMainController::signalsChangeSystemLanguage);
    connect(mSysSetup, &ISysSetupManagerController::signalsChangeInputLanguage, this,
            &SubMainController::signalsChangeInputLanguage);
    connect(mPower, &ISubPowerController::signalPowerOff, this, &SubMainController::signalPowerOff);
    connect(SubProjectDataManagerNotify::getInstance(), &SubProjectDataManagerNotify::signalLoadAudioData,
            this, &SubMainController::slotProjectLoadAudioData);
    connect(mMixer, &ISubUIAudioMixerController::signalGetEmbeddedAudioStatus, mInputList,
            &ISubUIAudioInputListController::slotGetEmbeddedAudioStatus);
    connect(mInputList, &ISubUIAudioInputListController::signalSetEmbeddedAudioStatus, mMixer,
            &ISubUIAudioMixerController::slotSetEmbeddedAudioStatus);
    connect(mMixer, &ISubUIAudioMixerController::signalGetEmbeddedAudioLevel, mInputList,
            &ISubUIAudioInputListController::slotGetEmbeddedAudioLevel);
    connect(mInputList, &ISubUIAudioInputListController::signalSetEmbeddedAudioLevel, mMixer,
            &ISubUIAudioMixerController::slotSetEmbeddedAudioLevel);
}

void SubMainController::setSoftKeyBoardCallBack(ISoftKeyBoardControllerCallBack* callback, bool owned) {
    if (callback == mKeyboardCallBack)
        return;
    if (mKeyboardCallBackOwned)
        delete mKeyboardCallBack;
    mKeyboardCallBack = callback;
    mKeyboardCallBackOwned = owned && callback;
}

SubMainController::~SubMainController() {
    setSoftKeyBoardCallBack(nullptr, false);
    mOverdueTimer.stop();
    mStartupTimer.stop();
    if (mClientID != -1 && mAudio)
        mAudio->unregisterCallBack(mClientID);
    delete mAudio;
    mAudio = nullptr;
    // deleteAudioController
    delete mRegistry;
    mRegistry = nullptr;
    delete mStreaming;
    mStreaming = nullptr;
    delete mRecording;
    mRecording = nullptr;
    delete mIME;
    mIME = nullptr;
    mAccess = nullptr;
    mInputList = nullptr;
    mMixer = nullptr;
    mSetup = nullptr;
    // unInitialzeSystemSetup and the singletons' release
    ISysSetupManagerController::clearInstance();
    mSysSetup = nullptr;
    ISubMediaPlayerController::clearInstance();
    ISubMediaPlayerDialogController::clearInstance();
    mMediaPlayer = nullptr;
    mMediaPlayerDialog = nullptr;
    ISubPowerController::clearInstance();
    mPower = nullptr;
    SubPanelController::releaseInstance();
    mSubPanel = nullptr;
    // clearInstance
    servicediskadapter::remove();
    ISubDiskController::clearInstance();
    ISubExplorerController::clearInstance();
    ISubExportController::clearInstance();
    ISubImportController::clearInstance();
    ISubMessageController::clearInstance();
    ISubCurrentStatusManager::clearInstance();
    ISubAPPEventFilterController::clearInstance();
    delete mFactory;
    mFactory = nullptr;
    // The class-wide registrations of the served objects go with the process's main controller.
    ShowTitlerController::releaseCallBack();
    SubPanelController::resetClassState();
    if (gMain == this)
        gMain = nullptr;
}

// ---- audio data and the readiness gate --------------------------------------------------------

void SubMainController::markAsked(int slot) {
    mAsked[slot].waiting = true;
    mAsked[slot].reasked = false;
    mAsked[slot].at = Clock::get().now();
}

void SubMainController::requestMixer() {
    markAsked(kSlotMixer);
    mAudio->getAudioMixerData(mClientID);
}

void SubMainController::requestAccess(int channel) {
    if (channel >= 0 && channel < 4)
        markAsked(kSlotAccess0 + channel);
    mAudio->getAccessData(LAAudioDefine::_tagGetAccessDataParam{mClientID, channel});
}

void SubMainController::requestSetup() {
    markAsked(kSlotSetup);
    mAudio->getAudioSetupData(mClientID);
}

void SubMainController::requestInputList() {
    markAsked(kSlotInputList);
    mAudio->getInputListData(mClientID);
}

void SubMainController::requestEmbedded() {
    markAsked(kSlotEmbedded);
    mAudio->getInputEmbeddedLevelData(mClientID);
}

void SubMainController::requestAll() {
    if (!mAudio)
        return;
    requestMixer();
    for (int channel = 0; channel < 4; ++channel)
        requestAccess(channel);
    requestSetup();
    requestInputList();
    requestEmbedded();
}

void SubMainController::getClientID(int clientID) {
    mClientID = clientID;
    requestAll();
}

void SubMainController::slotProjectLoadAudioData() {
    requestAll();
}

void SubMainController::slotAudioIsUpdate() {
    if (!mAudio)
        return;
    requestMixer();
    requestAccess(mCurrentAccessID);
}

void SubMainController::checkOverdueReplies() {
    if (!mAudio)
        return;
    const auto now = Clock::get().now();
    for (int slot = 0; slot < 8; ++slot) {
        Asked& asked = mAsked[slot];
        if (!asked.waiting || asked.reasked || now - asked.at < kReaskAfter)
            continue;
        asked.reasked = true;
        SUB_SHELL_LOG(
            "[SubMainController][checkOverdueReplies]", "no %s after %lld s, asked again", kSlotNames[slot],
            static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(kReaskAfter).count()));
        switch (slot) {
        case kSlotMixer:
            mAudio->getAudioMixerData(mClientID);
            break;
        case kSlotSetup:
            mAudio->getAudioSetupData(mClientID);
            break;
        case kSlotInputList:
            mAudio->getInputListData(mClientID);
            break;
        case kSlotEmbedded:
            mAudio->getInputEmbeddedLevelData(mClientID);
            break;
        default:
            mAudio->getAccessData(LAAudioDefine::_tagGetAccessDataParam{mClientID, slot - kSlotAccess0});
            break;
        }
    }
}

void SubMainController::sendSuccessMSG() {
    if (mAccessReady && mInputListReady && mMixerReady && mSetupReady && mEmbeddedReady) {
        mAccessReady = mInputListReady = mMixerReady = mSetupReady = mEmbeddedReady = false;
        emit signalInitSuccess();
    }
}

void SubMainController::getAudioMixerDataCallBack(LAAudioDefine::_tagAudioMixerData data) {
    if (mMixer)
        mMixer->setMixerData(data);
    markAnswered(kSlotMixer);
    mMixerReady = true;
    sendSuccessMSG();
}

void SubMainController::getInputListDataCallBack(LAAudioDefine::_tagInputListData data) {
    if (mInputList)
        mInputList->setInputListData(data);
    markAnswered(kSlotInputList);
    mInputListReady = true;
    sendSuccessMSG();
}

void SubMainController::getAccessDataCallBack(LAAudioDefine::_tagAudioAccessData data) {
    if (mAccess)
        mAccess->setAccessData(data);
    // Counted per channel: a repeated reply of one channel does not stand in for another's.
    if (data.faderNumber >= 0 && data.faderNumber < 4) {
        markAnswered(kSlotAccess0 + data.faderNumber);
        mAccessChannels |= 1u << data.faderNumber;
    }
    if (mAccessChannels == 0xF) {
        mAccessReady = true;
        mAccessChannels = 0;
    }
    sendSuccessMSG();
}

void SubMainController::getInputEmbeddedLevelDataCallBack(LAAudioDefine::_tagInputFaderLevel data) {
    if (mInputList)
        mInputList->setInputListSliderLevel(data);
    markAnswered(kSlotEmbedded);
    mEmbeddedReady = true;
    sendSuccessMSG();
}

void SubMainController::setupHandOver() {
    for (bool part : mSetupParts)
        if (!part)
            return;
    markAnswered(kSlotSetup);
    if (mSetup) {
        mSetup->setFaderNameData(mFaderNames);
        mSetup->setTypeInputData(mInputTypes);
        mSetup->setInputDelayData(mInputDelays);
        mSetup->setMIXorPGMData(mFaderOuts);
        mSetup->setMICLineData(mMicLine);
        mSetup->setOSCData(mOsc);
    }
    for (bool& part : mSetupParts)
        part = false;
    mSetupReady = true;
    sendSuccessMSG();
}

void SubMainController::getAudioSetupFaderNameCallBack(LAAudioDefine::_tagFaderNameOfAudioSetup data) {
    mFaderNames = data;
    mSetupParts[0] = true;
    setupHandOver();
}

void SubMainController::getAudioSetupInputTypeCallBack(LAAudioDefine::_tagFaderInputTypeOfAudioSetup data) {
    mInputTypes = data;
    mSetupParts[1] = true;
    setupHandOver();
}

void SubMainController::getAudioSetupInputDelayCallBack(LAAudioDefine::_tagFaderInputDelayOfAudioSetup data) {
    mInputDelays = data;
    mSetupParts[2] = true;
    setupHandOver();
}

void SubMainController::getAudioSetupFaderOutCallBack(LAAudioDefine::_tagFaderOutOfAudioSetup data) {
    mFaderOuts = data;
    mSetupParts[3] = true;
    setupHandOver();
}

void SubMainController::getAudioSetupMicLineCallBack(LAAudioDefine::_tagMICLineAudioSetup data) {
    mMicLine = data;
    mSetupParts[4] = true;
    setupHandOver();
}

void SubMainController::getAudioSetupOscCallBack(LAAudioDefine::_tagOSCAudioSetup data) {
    mOsc = data;
    mSetupParts[5] = true;
    setupHandOver();
}

// ---- towards the main panel -------------------------------------------------------------------

void SubMainController::subKeyRelease(SubCommonDefine::KEYBOARD_TYPE type) {
    if (mSubPanel)
        mSubPanel->sendQEventNotify(type);
}

void SubMainController::sendSoftKeyBoardState(bool shown) {
    if (mSubPanel)
        mSubPanel->sendSoftKeyBoardNotify(shown);
}

void SubMainController::setCameraWidgetShow(bool shown) {
    if (!mSubPanel || shown == mLastCameraWidget)
        return;
    mLastCameraWidget = shown;
    mSubPanel->sendCamWidgetShowStatus(shown);
}

void SubMainController::sendInputTabShowNotify(bool shown) {
    if (!mSubPanel || shown == mLastInputTab)
        return;
    mLastInputTab = shown;
    mSubPanel->sendInputTabShowNotify(shown);
    if (mInputList)
        mInputList->setInputTabShowStatus(mLastInputTab);
}

void SubMainController::sendMediaPlayerTabShowNotify(bool shown) {
    if (!mSubPanel || shown == mLastMediaPlayerTab)
        return;
    mLastMediaPlayerTab = shown;
    mSubPanel->sendMediaPlayerTabShowNotify(shown);
}

void SubMainController::MediaPlayerOpenNotify(bool open) {
    if (mSubPanel)
        mSubPanel->MediaPlayerOpenNotify(open);
}

void SubMainController::sendEmbeddedAudioStatus(bool on) {
    if (mSubPanel)
        mSubPanel->sendEmbeddedAudioStatus(on);
}

void SubMainController::sendEmbeddedAudioStatusForInitial(bool on) {
    if (mSubPanel)
        mSubPanel->sendEmbeddedAudioStatusForInitial(on);
}

void SubMainController::enterRecordingPanel() {
    if (mSubPanel)
        mSubPanel->enterRecordingPanel();
}

// ---- embedded audio ---------------------------------------------------------------------------

void SubMainController::setEmbeddedInputId(int id) {
    if (!mInputList)
        return;
    mEmbeddedInputId = id;
    mInputList->setEmbeddedInputId(id);
    if (mMixer)
        mMixer->setMixerInputId(id);
}

void SubMainController::setEmbeddedPGMInputId(int id) {
    if (mInputList)
        mInputList->setEmbeddedPGMInputId(id);
    if (mMediaPlayer)
        mMediaPlayer->setEmbeddedPGMInputId(id);
}

void SubMainController::setAudioMixerFader5Data(SceneCommonDefine::tagInputItem* item) {
    if (mMixer)
        mMixer->setAudioMixerFader5StatusType(item);
}

void SubMainController::setEmbeddedName(std::wstring name) {
    if (mInputList)
        mInputList->setEmbeddedInputName(name);
}

void SubMainController::setDirectModeStatus(bool on) {
    if (mInputList)
        mInputList->setDirectModeStatus(on);
}

// ---- keyboard, setup, power -------------------------------------------------------------------

void SubMainController::setSoftKeyBoardWindowHandle(SoftKeyBoardWindow* window) {
    if (mRegistry)
        mRegistry->setSoftKeyBoardWindowHandle(window);
    ISubAPPEventFilterController::getInstance()->setSoftKeyBoardWindowHandle(window);
}

void SubMainController::initializeIIME() {
    if (!mFactory || mIME)
        return;
    mIME = mFactory->createStub<IIME>(39);
    if (mIME)
        mIME->registerCallBack(IMECallBackController::getInstance());
}

void SubMainController::GetVersion(QString version) {
    if (mSysSetup)
        mSysSetup->GetVersion(version);
}

QString SubMainController::getPrefixPath() const {
    char buffer[100];
    std::memset(buffer, 0, sizeof buffer);
    j4sys_getenv_qv_prefix(buffer, sizeof buffer - 1);
    return QString::fromLatin1(buffer, static_cast<int>(std::strlen(buffer)));
}

void SubMainController::PowerOffBack() {
    if (mPower)
        mPower->powerOffBack();
}

void SubMainController::slotRebootSystem() {
    if (mPower)
        mPower->shutDown();
}
