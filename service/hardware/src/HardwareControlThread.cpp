#include <svchardware/HardwareControlThread.h>

#include <svchardware/AudioDeviceController.h>
#include <svchardware/CameraDriveController.h>
#include <svchardware/FrameMemoryDeviceController.h>
#include <svchardware/HDCPState.h>
#include <svchardware/HardwareReceivers.h>
#include <svchardware/SwitchDeviceController.h>
#include <svchardware/UtilityDeviceController.h>

#include "IAudioCommandReceiver.h"
#include "ISwitchCommandReceiver.h"

#include <cmnfw/Clock.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/LastError.h>
#include <cmnfw/SystemPath.h>
#include <imaging/ImageResizer.h>
#include <j4sys.h>
#include <svccommon/SystemUtility.h>

#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <syslog.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

// The card library is whichever the process loads (the card's, or its emulation); a process without
// one still links, and the thread then reports that no library could be created.
boost::shared_ptr<J4Avio::IJ4AvioLib> CreateJ4AvioLib(int videoFormat) __attribute__((weak));

using namespace SceneCommonDefine;

std::atomic<bool> HardwareControlThread::hwctAvioOpenError{false};

namespace {

std::mutex gInstanceMutex;
std::atomic<HardwareControlThread*> gInstance{nullptr};
std::mutex gHooksMutex;
HardwareControlThread::CardLibraryFactory gCardFactory;
// The camera family unless a test plugs in another.
HardwareControlThread::CameraQueueFactory gCameraQueueFactory = CameraDriveController::queueFactory();
HardwareControlThread::CameraDriveFactory gCameraDriveFactory = CameraDriveController::driveFactory();

constexpr std::uint32_t kZqm = J4AvioBoardWord(J4AVIO_DEVICE_ZQM52);
constexpr std::uint32_t k510 = J4AvioBoardWord(J4AVIO_DEVICE_KRB510);
constexpr std::uint32_t k511 = J4AvioBoardWord(J4AVIO_DEVICE_KRB511);
constexpr std::uint32_t k512 = J4AvioBoardWord(J4AVIO_DEVICE_KRB512);

void logHw(int code, const std::wstring& text, int level) {
    LOG_EVENT(Module_AVIO, code, text, level);
}
std::wstring num(long long v) {
    return std::to_wstring(v);
}

unsigned char* alignedBuffer(size_t size) {
    void* p = nullptr;
    if (posix_memalign(&p, 4096, size) != 0)
        return nullptr;
    std::memset(p, 0, size);
    return static_cast<unsigned char*>(p);
}

} // namespace

// ---- the error queue ----

void HwErrorQue::Push(emControlSignal signal) {
    std::lock_guard<std::mutex> lock(mMutex);
    mQueue.push_back(signal);
    mHasData.store(true, std::memory_order_release);
}

emControlSignal HwErrorQue::Pop() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mQueue.empty())
        return SIGNAL_NONE;
    emControlSignal s = mQueue.front();
    mQueue.pop_front();
    return s;
}

// ---- singleton, callbacks ----

IHardwareControlThread* IHardwareControlThread::getInstance() {
    return HardwareControlThread::getInstance();
}
void IHardwareControlThread::cleanUp() {
    HardwareControlThread::cleanUp();
}

HardwareControlThread* HardwareControlThread::getInstance() {
    if (HardwareControlThread* t = gInstance.load(std::memory_order_acquire))
        return t;
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    HardwareControlThread* t = gInstance.load(std::memory_order_relaxed);
    if (!t) {
        try {
            t = new HardwareControlThread();
        } catch (...) {
            t = nullptr;
        }
        gInstance.store(t, std::memory_order_release);
    }
    return t;
}

HardwareControlThread* HardwareControlThread::peekInstance() {
    return gInstance.load(std::memory_order_acquire);
}

void HardwareControlThread::cleanUp() {
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    HardwareControlThread* t = gInstance.load(std::memory_order_relaxed);
    if (!t)
        return;
    // The object answers callbacks until its destructor has unhooked them from the card.
    delete t;
    gInstance.store(nullptr, std::memory_order_release);
}

void HardwareControlThread::setCardLibraryFactory(CardLibraryFactory factory) {
    std::lock_guard<std::mutex> lock(gHooksMutex);
    gCardFactory = std::move(factory);
}

void HardwareControlThread::setCameraFamily(CameraQueueFactory queue, CameraDriveFactory drive) {
    std::lock_guard<std::mutex> lock(gHooksMutex);
    gCameraQueueFactory = std::move(queue);
    gCameraDriveFactory = std::move(drive);
}

int vsyncCallBack(CallBackParam* param) {
    if (HardwareControlThread* t = HardwareControlThread::peekInstance())
        t->resetVsyncSignal(param);
    return 1;
}
int scanControlCallBack(CallBackParam* param) {
    if (HardwareControlThread* t = HardwareControlThread::peekInstance())
        if (param)
            t->received(param->buffer, param->dataSize);
    return 1;
}
int notificationCallBack(CallBackParam* param) {
    if (HardwareControlThread* t = HardwareControlThread::peekInstance())
        if (param)
            t->receiveNotification(param->buffer, param->dataSize);
    return 1;
}

// ---- construction and shutdown ----

HardwareControlThread::HardwareControlThread() {
    m_pThreadName = "HardwareControlThread";
    mTimer = std::thread([this] { runReleaseTimer(); });
}

HardwareControlThread::~HardwareControlThread() {
    if (mVsync) {
        int r = mVsync->SetFsync(vsyncCallBack, &mVsyncParam, 0);
        if (r != 0)
            LOG_EVENT(Module_VSYNC, 901, L"set Vysnc call back is failed: " + num(r), LOG_ERR);
    }
    if (mControl) {
        mControl->ReportScanControl(nullptr, nullptr);
        mControl->ReportAVCamControl(nullptr, nullptr);
    }
    for (auto* s : {&mSystemControl, &mSystemControl510, &mSystemControl511, &mSystemControl512})
        if (*s)
            (*s)->ReportNotification(nullptr, nullptr);
    {
        std::lock_guard<std::mutex> lock(mVsyncMutex);
        mRunning.store(false, std::memory_order_release);
        mVsyncWaiting = false;
    }
    mVsyncCond.notify_all();
    threadDestroy();
    threadJoin();
    mCameraDrive.reset();
    mAudioQueue.reset();
    mCameraQueue.reset();
    mSwitchQueue.reset();
    mUtilityQueue.reset();
    mFrameMemoryQueue.reset();
    free(mStillBuffer);
    free(mLogoBuffer);
    {
        std::lock_guard<std::mutex> lock(mTimerMutex);
        mTimerCancel = true;
    }
    mTimerCond.notify_all();
    if (mTimer.joinable())
        mTimer.join();
    delete mAudioReceiver;
    delete mSwitchReceiver;
}

// ---- start-up ----

void HardwareControlThread::failOpen() {
    hwctAvioOpenError.store(true, std::memory_order_release);
    postHardwareSignal(SIGNAL_HARDWAREERROR, 0, 0);
}

bool HardwareControlThread::initializeConfigMemory(SystemSetupDef::emSystemFormat format) {
    CardLibraryFactory factory;
    {
        std::lock_guard<std::mutex> lock(gHooksMutex);
        factory = gCardFactory;
    }
    const int code = format == 0 ? 3 : 2;
    boost::shared_ptr<J4Avio::IJ4AvioLib> lib;
    if (factory)
        lib = factory(code);
    else if (CreateJ4AvioLib)
        lib = CreateJ4AvioLib(code);
    {
        std::lock_guard<std::mutex> lock(mResourcesMutex);
        mLib = lib;
    }
    if (!mLib) {
        logHw(401, L"HardwareControlThread::initializeAVIOlib() leave , return false", LOG_ERR);
        failOpen();
        return false;
    }
    mLib->LogRev(J4AVIO_IF_REV);
    std::vector<_J4AvioResource> resources;
    const int listed = mLib->GetResourceList(&resources);
    {
        std::lock_guard<std::mutex> lock(mResourcesMutex);
        mResources = listed == 0 ? resources : std::vector<_J4AvioResource>();
    }
    if (listed != 0) {
        logHw(401, L"HardwareControlThread::initializeAVIOlib  leave ,Get Resource List failed", LOG_ERR);
        failOpen();
        return false;
    }
    for (const auto& r : mResources)
        if (openVideoFMResources(r))
            return true;
    return false;
}

bool HardwareControlThread::openVideoFMResources(const _J4AvioResource& record) {
    if (record.resourceType != J4RSC_TYPE_VIDEO || record.deviceId != kZqm ||
        !(record.capability & J4RSC_FRAME_MEM))
        return false;
    mFmRecord = record;
    mVideoFM = mLib->OpenVideoResource(&mFmRecord);
    if (!mVideoFM) {
        logHw(401, L"HardwareControlThread openVideoResources  failed", LOG_ERR);
    } else {
        int r = 0;
        for (int i = 0; i < 3 && r == 0; ++i)
            r = mVideoFM->ConfigFrameMemorySetting(i, 1920, 1080, 0, 16, 3);
        for (int i = 0; i < 2 && r == 0; ++i)
            r = mVideoFM->ConfigLOGOSetting(i, 320, 320, 0, 1, 3);
        if (r == 0)
            return true;
        logHw(401, L"HardwareControlThread openVideoResources  ConfigFrameMemorySetting failed", LOG_ERR);
    }
    failOpen();
    return true;
}

bool HardwareControlThread::initialize() {
    mAudioQueue.reset(new AudioCommandInvoke);
    {
        std::lock_guard<std::mutex> lock(gHooksMutex);
        mCameraQueue.reset(gCameraQueueFactory ? gCameraQueueFactory() : new PlainCommandInvoke);
    }
    mSwitchQueue.reset(new SwitchCommandInvoke);
    mUtilityQueue.reset(new UtilityCommandInvoke);
    mFrameMemoryQueue.reset(new FrameMemoryCommandInvoke);
    try {
        mResizer.reset(new ImageResizer);
    } catch (...) {
        mResizer.reset();
    }
    mFmServConvData.reset(new FrameMemoryServConvData);
    mFmServConvData->setResizer(mResizer.get());
    if (!mStillBuffer)
        mStillBuffer = alignedBuffer(FrameMemoryServConvData::kStillSize);
    if (!mLogoBuffer)
        mLogoBuffer = alignedBuffer(FrameMemoryServConvData::kLogoSize);

    if (!initializeAVIOlib()) {
        if (hwctAvioOpenError.load()) {
            logHw(370, L"HardwareControlThread::initialize,0 SIGNAL_HARDWAREERROR(", LOG_INFO);
            postHardwareSignal(SIGNAL_HARDWAREERROR, 0, 0);
        }
        return false;
    }
    // The in-process receivers from the back-end's object factory.
    void* out = nullptr;
    HardwareReceivers::createInstance(HardwareReceivers::kAudioReceiverId, &out);
    mAudioReceiver = static_cast<IAudioCommandReceiver*>(out);
    out = nullptr;
    HardwareReceivers::createInstance(HardwareReceivers::kCameraReceiverId, &out);
    mCameraReceiver = out;
    out = nullptr;
    HardwareReceivers::createInstance(HardwareReceivers::kSwitchReceiverId, &out);
    mSwitchReceiver = static_cast<ISwitchCommandReceiver*>(out);

    if (!mCameraQueue || !mControl)
        return false;
    {
        std::lock_guard<std::mutex> lock(gHooksMutex);
        // The camera drive needs its receiver; without the camera family neither exists yet.
        if (gCameraDriveFactory) {
            if (!mCameraReceiver)
                return false;
            mCameraDrive.reset(gCameraDriveFactory(mCameraQueue.get(), mCameraReceiver, mControl, &mStore));
        }
    }
    if (IUtilityDeviceController* u = IUtilityDeviceController::getInstance())
        u->setSystemAudioStatus(true);
    mRunning.store(true, std::memory_order_release);
    Run();
    LOG_EVENT(Module_VSYNC, 2, L"HardwareControlThread", LOG_INFO);
    mInitialized.store(1, std::memory_order_release);
    if (hwctAvioOpenError.load()) {
        logHw(370, L"HardwareControlThread::initialize,  SIGNAL_HARDWAREERROR(", LOG_INFO);
        postHardwareSignal(SIGNAL_HARDWAREERROR, 0, 0);
    }
    return true;
}

bool HardwareControlThread::initializeAVIOlib() {
    if (!mLib)
        return false;
    if (!initializeAVIOResources()) {
        logHw(401, L"HardwareControlThread::initializeAVIOlib  leave, initializeAVIOResources is failed",
              LOG_ERR);
        return false;
    }
    mVsyncParam = CallBackParam{};
    mVsyncParam.parameter = this;
    if (mVsync) {
        int r = mVsync->SetFsync(vsyncCallBack, &mVsyncParam, 1);
        if (r != 0)
            LOG_EVENT(Module_VSYNC, 0, L"regist Vysnc call back is failed: " + num(r), LOG_ERR);
    }
    mScanParam = CallBackParam{};
    mScanParam.parameter = this;
    mScanParam.buffer = mScanBuffer;
    mScanParam.bufferSize = sizeof mScanBuffer;
    if (mControl)
        mControl->ReportScanControl(scanControlCallBack, &mScanParam);
    mNotifyParam = CallBackParam{};
    mNotifyParam.parameter = this;
    mNotifyParam.buffer = mNotifyBuffer;
    mNotifyParam.bufferSize = sizeof mNotifyBuffer;
    const std::pair<boost::shared_ptr<J4Avio::IJ4AvioSystem>*, const wchar_t*> systems[] = {
        {&mSystemControl, L"mSystemControl"},
        {&mSystemControl510, L"mSystemControl510"},
        {&mSystemControl511, L"mSystemControl511"},
        {&mSystemControl512, L"mSystemControl512"}};
    for (const auto& s : systems) {
        if (!*s.first)
            continue;
        logHw(0,
              std::wstring(L"HardwareControlThread::initializeNotificationCallBack ") + s.second +
                  L" ReportNotification",
              LOG_INFO);
        (*s.first)->ReportNotification(notificationCallBack, &mNotifyParam);
    }
    return true;
}

bool HardwareControlThread::initializeAVIOResources() {
    for (const auto& r : mResources) {
        if (!openControlResources(r) || !openVsyncResources(r) || !openSystemResources(r) ||
            !openVideoResources(r) || !openVideoInResources(r))
            return false;
    }
    const std::pair<boost::shared_ptr<J4Avio::IJ4AvioVideo>*, const wchar_t*> boards[] = {
        {&mVideo510, L"510"}, {&mVideo511, L"511"}, {&mVideo512, L"512"}};
    for (const auto& b : boards) {
        if (*b.first)
            continue;
        logHw(401,
              std::wstring(L"HardwareControlThread::initializeAVIOResources Leave, openVideoResources ") +
                  b.second + L" is failed",
              LOG_ERR);
        failOpen();
    }
    return true;
}

bool HardwareControlThread::openControlResources(const _J4AvioResource& r) {
    if (r.deviceId != kZqm || r.resourceType != J4RSC_TYPE_MISC_CTRL || !(r.capability & J4RSC_SWITCHER_CMD))
        return true;
    mControlRecord = r;
    mControl = mLib->OpenControlResource(&mControlRecord);
    if (!mControl) {
        logHw(401, L"HardwareControlThread::openControlResources Leave, OpenControlResource is failed",
              LOG_ERR);
        failOpen();
        return false;
    }
    mStore.Initialize(mControl);
    return true;
}

bool HardwareControlThread::openVsyncResources(const _J4AvioResource& r) {
    if (r.deviceId != kZqm || r.resourceType != J4RSC_TYPE_EVENT || !(r.capability & J4RSC_VSYNC))
        return true;
    mVsyncRecord = r;
    mVsync = mLib->OpenVSyncResource(&mVsyncRecord);
    if (!mVsync) {
        logHw(401, L"HardwareControlThread::openVsyncResources Leave, OpenVSyncResource is failed", LOG_ERR);
        failOpen();
        return false;
    }
    return true;
}

bool HardwareControlThread::openSystemResources(const _J4AvioResource& r) {
    if (r.resourceType != J4RSC_TYPE_SYSTEM)
        return true;
    boost::shared_ptr<J4Avio::IJ4AvioSystem>* slot = nullptr;
    if (r.deviceId == kZqm && (r.capability & J4RSC_SYSTEM))
        slot = &mSystemControl;
    else if (r.deviceId == k510)
        slot = &mSystemControl510;
    else if (r.deviceId == k511)
        slot = &mSystemControl511;
    else if (r.deviceId == k512)
        slot = &mSystemControl512;
    if (!slot)
        return true;
    _J4AvioResource copy = r;
    *slot = mLib->OpenSystemResource(&copy);
    if (!*slot)
        failOpen();
    return true;
}

bool HardwareControlThread::openVideoResources(const _J4AvioResource& r) {
    if (r.resourceType != J4RSC_TYPE_VIDEO)
        return true;
    boost::shared_ptr<J4Avio::IJ4AvioVideo>* slot = r.deviceId == k510   ? &mVideo510
                                                    : r.deviceId == k511 ? &mVideo511
                                                    : r.deviceId == k512 ? &mVideo512
                                                                         : nullptr;
    if (slot && !*slot) {
        _J4AvioResource copy = r;
        *slot = mLib->OpenVideoResource(&copy);
    }
    return true;
}

bool HardwareControlThread::openVideoInResources(const _J4AvioResource& r) {
    if (r.resourceType != J4RSC_TYPE_VIDEO)
        return true;
    _J4AvioResource copy = r;
    if (r.deviceId == k510) {
        if (!(r.capability & J4RSC_SDI))
            return true;
        if (r.portNumber == 1 && r.direction == J4RSC_DIR_INPUT)
            mIn510_1 = mLib->OpenVideoResource(&copy);
        else if (r.portNumber == 2)
            mIn510_2 = mLib->OpenVideoResource(&copy);
    } else if (r.deviceId == k511 || r.deviceId == k512) {
        auto& in1 = r.deviceId == k511 ? mIn511_1 : mIn512_1;
        auto& in2 = r.deviceId == k511 ? mIn511_2 : mIn512_2;
        if (r.portNumber == 1 && (r.capability & J4RSC_SDI)) {
            copy.capability = 1;
            in1 = mLib->OpenVideoResource(&copy);
        } else if (r.portNumber == 2 && (r.capability & J4RSC_HDMI)) {
            copy.capability = 2;
            in2 = mLib->OpenVideoResource(&copy);
        }
    }
    return true;
}

// ---- queues ----

void HardwareControlThread::addAudioCommand(HardwareControlCommand* c) {
    if (!c)
        return;
    if (mAudioQueue)
        mAudioQueue->pushBack(c, true);
    else
        delete c;
}
void HardwareControlThread::addSwitchCommand(HardwareControlCommand* c) {
    if (!c)
        return;
    if (mSwitchQueue)
        mSwitchQueue->pushBack(c, true);
    else
        delete c;
}
void HardwareControlThread::addUtilityCommand(HardwareControlCommand* c) {
    if (!c)
        return;
    if (mUtilityQueue)
        mUtilityQueue->pushBack(c, true);
    else
        delete c;
}
void HardwareControlThread::addFrameMemoryCommand(HardwareControlCommand* c) {
    if (!c)
        return;
    if (mFrameMemoryQueue)
        mFrameMemoryQueue->pushBack(c, true);
    else
        delete c;
}
void HardwareControlThread::addCameraCommand(HardwareControlCommand* c) {
    if (mCameraDrive)
        mCameraDrive->AddCameraCommand(c);
    else
        delete c;
}
void HardwareControlThread::setAutoTrackCommand(const CameraAutoTrackCommand& command) {
    if (mCameraDrive)
        mCameraDrive->SetAutoTrackCommand(command);
}

void HardwareControlThread::registerNextVideoController(IHardwareSignalReceiver* controller) {
    mNextVideoController.store(controller, std::memory_order_release);
}
void HardwareControlThread::registerSystemSetup(IVideoTypeReceiver* manager, ISystemSetup* setup) {
    mOwnedSetup.reset(setup ? new SystemSetupHardwareSetup(setup) : nullptr);
    registerHardwareSetup(manager, mOwnedSetup.get());
}
void HardwareControlThread::registerHardwareSetup(IVideoTypeReceiver* manager, IHardwareSetup* setup) {
    mSystemSetupManager.store(manager, std::memory_order_release);
    mSetup.store(setup, std::memory_order_release);
}

bool HardwareControlThread::waitRunning(int ms) {
    const int sleeps = (ms > 50 ? ms : 50) / 50 + 1;
    for (int i = 0;; ++i) {
        if (mRunning.load(std::memory_order_acquire))
            return true;
        if (i == sleeps)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void HardwareControlThread::waitThreadIsRunning() {
    for (int i = 0; i < 11; ++i) {
        if (mInitialized.load(std::memory_order_acquire) == 1)
            return;
        if (i < 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    LOG_EVENT(Module_Initialize, 401, L"waitThreadIsRunning TIMEOUT, SOFTWAREERROR", LOG_ERR);
}

// ---- the thread ----

void HardwareControlThread::setThreadSched() {
    sched_param param{};
    param.sched_priority = 99;
    // Not allowed without the right: the thread then keeps its inherited policy, silently.
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
}

unsigned int HardwareControlThread::ThreadMain() {
    LOG_EVENT(LOG_INFO, m_pThreadName, 2, "Starting thread");
    setThreadSched();
    while (mRunning.load(std::memory_order_acquire)) {
        bool field = false;
        waitVsyncSignal(field);
        if (!mRunning.load(std::memory_order_acquire))
            break;
        onVsyncSignal(field);
    }
    return 0;
}

void HardwareControlThread::waitVsyncSignal(bool& field) {
    try {
        std::unique_lock<std::mutex> lock(mVsyncMutex);
        mVsyncWaiting = true;
        // Timed slices so that a stop request is seen even without a vsync (the card may be gone).
        while (mVsyncWaiting && mRunning.load(std::memory_order_acquire))
            mVsyncCond.wait_for(lock, std::chrono::milliseconds(100));
        field = mVsyncField;
    } catch (...) {
        field = false;
    }
}

void HardwareControlThread::resetVsyncSignal(CallBackParam* param) {
    {
        std::lock_guard<std::mutex> lock(mVsyncMutex);
        mVsyncWaiting = false;
        mVsyncField = param && param->field == 1;
    }
    mVsyncCond.notify_all();
}

void HardwareControlThread::onVsyncSignal(bool field) {
    if (!sendFrameMemoryCommand(field)) {
        postTakeSwitcherFinish();
        sendSwitchCommand(field);
    }
    if (mCameraDrive)
        mCameraDrive->HandleCameraCommand(field);
    sendAudioCommand(field);
    receiveAudioCommand();
    sendUtilityCommand(field);
    stepHdcp();
    if (!mReleasePassTaken.load(std::memory_order_acquire) && UcGlobal::IsGuiInitGoing()) {
        if (++mGuiVsyncCount > 150 && !mReleasePassTaken.exchange(true, std::memory_order_acq_rel))
            releasePass(false);
    }
    mCycles.fetch_add(1, std::memory_order_acq_rel);
}

bool HardwareControlThread::sendFrameMemoryCommand(bool field) {
    if (!field || !mFrameMemoryQueue || !mFrameMemoryQueue->getFront())
        return false;
    mFrameMemoryQueue->execute(mControl, true, false);
    return true;
}

void HardwareControlThread::postTakeSwitcherFinish() {
    if (!mSwitchQueue)
        return;
    HardwareControlCommand* front = mSwitchQueue->getFront();
    if (!front)
        return;
    if (mTransTarget != 0) {
        if (mTransElapsed == mTransTarget) {
            if (front->mType == SWITCH_COMMAND_DELAYED)
                front->mType = SWITCH_COMMAND_PACKET;
            ++mTransElapsed;
        } else if (mTransElapsed < mTransTarget) {
            ++mTransElapsed;
        } else {
            mTransElapsed = mTransTarget = 0;
            if (front->mType == SWITCH_COMMAND_TAKE_FINISH) {
                mSwitchQueue->dropFront();
                if (mSwitchReceiver)
                    mSwitchReceiver->receiveSwitchtakeFinish();
            }
        }
        return;
    }
    if (front->mType == SWITCH_COMMAND_DELAYED) {
        front->mType = SWITCH_COMMAND_PACKET;
    } else if (front->mType == SWITCH_COMMAND_TAKE_FINISH) {
        mSwitchQueue->dropFront();
        if (mSwitchReceiver)
            mSwitchReceiver->receiveSwitchtakeFinish();
    }
}

void HardwareControlThread::sendSwitchCommand(bool field) {
    if (!mSwitchQueue)
        return;
    HardwareControlCommand* front = mSwitchQueue->getFront();
    if (front) {
        const bool nextView = isNextViewCmd(front);
        for (int i = 0; i < 15; ++i) {
            front = mSwitchQueue->getFront();
            if (!front || isNextViewCmd(front) != nextView)
                break;
            if (!mSwitchQueue->execute(mControl, field, false))
                switchNeedWaitRate();
        }
    }
    mSwitchQueue->resetWaitVsyncSignal();
}

void HardwareControlThread::switchNeedWaitRate() {
    HardwareControlCommand* front = mSwitchQueue->getFront();
    if (!front || front->mType != SWITCH_COMMAND_AUTO_TRANSITION || mSwitchQueue->getWaitVsyncSignal() ||
        !front->mData)
        return;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(front->mData);
    const int rate = p[14] * 100 + (p[15] >> 4) * 10 + (p[15] & 0x0F);
    mTransTarget = (rate + (UcGlobal::IsNextEffectExist() ? 2 : 0)) * 2;
    mTransElapsed = 0;
    mSwitchQueue->dropFront();
    LOG_EVENT(Module_SWITCH, 273,
              L"SwitchCommandInvoke::postTakeSwitcherFinish transRate need wait cout : " + num(mTransTarget),
              LOG_INFO);
}

void HardwareControlThread::sendAudioCommand(bool field) {
    if (!mAudioQueue)
        return;
    for (int i = 0; i < 3; ++i)
        mAudioQueue->execute(mControl, field, false);
    mAudioQueue->resetWaitVsyncSignal();
}

void HardwareControlThread::receiveAudioCommand() {
    if (!mControl)
        return;
    _MCSCommonProtocol packet;
    if (mStore.GetAudioControl(&packet) != 0 || !mAudioReceiver)
        return;
    LAAudioCommandDefine::_tagAudioCommand record;
    std::memcpy(record.data, &packet, sizeof packet);
    // The proxy copies the record into the event, so a local one will do.
    mAudioReceiver->receiveAudioCommand(&record);
}

void HardwareControlThread::sendUtilityCommand(bool field) {
    if (!mUtilityQueue)
        return;
    for (int i = 0; i < 3; ++i)
        mUtilityQueue->execute(mControl, field, false);
}

void HardwareControlThread::stepHdcp() {
    HDCPStateManager::GetInstance()->step();
}

// ---- reports and control signals ----

void HardwareControlThread::received(void* data, int size) {
    if (!data || size <= 11)
        return;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    if (p[9] == 1) {
        if (size > 13 && p[13] == 0) {
            logHw(200, L"HardwareControlThread::received, SIGNAL_TAKE", LOG_INFO);
            hardwareSignal(SIGNAL_TAKE);
        }
    } else if (p[9] == 7) {
        logHw(370, L"HardwareControlThread::received,  parseErrorMessage", LOG_INFO);
        if (size > 12)
            parseErrorMessage(p);
    }
}

void HardwareControlThread::parseErrorMessage(const unsigned char* p) {
    if (p[12] != 1)
        return;
    static const struct {
        emControlSignal signal;
        const wchar_t* text;
    } kinds[] = {
        {SIGNAL_SYSTEMFORMATMISSMATCH,
         L"HardwareControlThread::parseErrorMessage,  SIGNAL_SYSTEMFORMATMISSMATCH("},
        {SIGNAL_FANSTOP, L"HardwareControlThread::parseErrorMessage,  SIGNAL_FANSTOP("},
        {SIGNAL_BADTEMPERATURE, L"HardwareControlThread::parseErrorMessage,  SIGNAL_BADTEMPERATURE("},
        {SIGNAL_HARDWAREERROR, L"HardwareControlThread::parseErrorMessage,  SIGNAL_HARDWAREERROR("},
        {SIGNAL_SOFTWAREERROR, L"HardwareControlThread::parseErrorMessage,  SIGNAL_SOFTWAREERROR("}};
    const int kind = p[11];
    if (kind < 1 || kind > 5)
        return;
    logHw(370, kinds[kind - 1].text, LOG_INFO);
    if (kind == 1)
        if (LastError* e = LastError::getInstance())
            e->setLastError(SystemSetupDef::LAST_ERROR_SYSTEM_FORMAT_MISMATCH);
    postHardwareSignal(kinds[kind - 1].signal, 0, 0);
}

void HardwareControlThread::receiveNotification(void* record, int size) {
    if (!record || size < 24)
        return;
    unsigned code, detail;
    std::memcpy(&code, static_cast<unsigned char*>(record) + 16, 4);
    std::memcpy(&detail, static_cast<unsigned char*>(record) + 20, 4);
    HDCPStateManager::GetInstance()->onNotification(code, detail);
    reportFormat(code, detail);
}

void HardwareControlThread::reportFormat(unsigned code, unsigned detail) {
    SystemSetupDef::tagVideoFormatAutoType type;
    type.iValue = static_cast<int>((detail >> 8) & 0xFF);
    const unsigned d = detail & 0xF;
    switch (code) {
    case 0x44000001:
        type.iType = d == 0 ? 0 : d == 2 ? 1 : d == 4 ? 2 : d == 5 ? 3 : -1;
        break;
    case 0x44000004:
        type.iType = d == 1 ? 6 : d == 3 ? 7 : -1;
        break;
    case 0x44000005:
        type.iType = d == 1 ? 8 : d == 3 ? 9 : -1;
        if (((detail >> 16) & 0xF) == 0)
            type.iValue = 129;
        break;
    case 0x44000006:
        type.iType = 11;
        break;
    case 0x44000007:
        type.iType = 10;
        break;
    case 0x44000008:
        type.iType = d == 0 ? 4 : d == 2 ? 5 : -1;
        break;
    default:
        postHardwareSignal(SIGNAL_HARDWAREERROR, code, detail);
        logHw(0, L"HardwareControlThread::receiveNotification _ERR_CATEGORY_* " + num(code), LOG_INFO);
        return;
    }
    if (IVideoTypeReceiver* m = mSystemSetupManager.load(std::memory_order_acquire))
        m->GetVideoType(type);
}

void HardwareControlThread::postHardwareSignal(emControlSignal signal, unsigned code, unsigned subCode) {
    if (code != 0 && signal == SIGNAL_HARDWAREERROR) {
        LOG_USER_OPERATE("HardwareControlThread", 200, "Show Message 2061. code=%08x sub_code=%08x", code,
                         subCode);
        LOG_EVENT(LOG_ERR, "HwCnt", 370, "Show Message 2061. code=%08x sub_code=%08x", code, subCode);
    }
    if (mErrorQue.released()) {
        hardwareSignal(signal);
        return;
    }
    mErrorQue.Push(signal);
    logHw(0, L"HardwareControlThread::postHardwareSignal pushed", LOG_INFO);
}

int HardwareControlThread::hardwareSignal(emControlSignal signal) {
    IHardwareSignalReceiver* next = mNextVideoController.load(std::memory_order_acquire);
    if (!next) {
        logHw(0, L"HardwareControlThread::hardwareSignal NULL mNextVideoController", LOG_INFO);
        return 0;
    }
    std::lock_guard<std::mutex> lock(mHardwareSignalMutex);
    if (signal == SIGNAL_HARDWAREERROR) {
        hwctAvioOpenError.store(false, std::memory_order_release);
        // The marker lives under the data root, like every other marker file of the system.
        char data[4096];
        std::string marker;
        ssize_t n = j4sys_getenv_qv_data(data, sizeof data);
        if (n >= 0 && static_cast<size_t>(n) < sizeof data)
            marker = std::string(data) + "/ignorehwe";
        struct stat st;
        if (!marker.empty() && stat(marker.c_str(), &st) == 0) {
            logHw(401, L"Ignored a H/W ERROR by env", LOG_ERR);
            return 0;
        }
        logHw(401, L"DO a H/W ERROR by env", LOG_ERR);
    }
    return next->controlSignal(signal);
}

void HardwareControlThread::checkZqmStatus() {
    boost::shared_ptr<J4Avio::IJ4AvioLib> lib;
    std::vector<_J4AvioResource> resources;
    {
        std::lock_guard<std::mutex> lock(mResourcesMutex);
        lib = mLib;
        resources = mResources;
    }
    for (const auto& r : resources) {
        if (r.resourceType != J4RSC_TYPE_SYSTEM || r.deviceId != kZqm || !(r.capability & J4RSC_SYSTEM))
            continue;
        _J4AvioResource copy = r;
        boost::shared_ptr<J4Avio::IJ4AvioSystem> s = lib ? lib->OpenSystemResource(&copy) : nullptr;
        if (s) {
            LOG_EVENT(L"checkZqmStatus", 0, L"OK", LOG_INFO);
        } else {
            hwctAvioOpenError.store(true, std::memory_order_release);
            postHardwareSignal(SIGNAL_HARDWAREERROR, 0, 0);
            LOG_EVENT(L"checkZqmStatus", 401, L"OpenSystemResource NULL", LOG_ERR);
        }
        return;
    }
}

void HardwareControlThread::releasePass(bool fromTimer) {
    checkZqmStatus();
    if (fromTimer)
        LOG_EVENT(Module_Initialize, 101,
                  mErrorQue.hasData() ? L"HardwareControlThread::timeoutErrorPop exist"
                                      : L"HardwareControlThread::timeoutErrorPop No Data",
                  LOG_INFO);
    if (mErrorQue.hasData()) {
        for (emControlSignal s = mErrorQue.Pop(); s != SIGNAL_NONE; s = mErrorQue.Pop()) {
            hardwareSignal(s);
            LOG_EVENT(Module_Initialize, 101, L"poped 1", LOG_INFO);
        }
    }
    mErrorQue.setReleased();
}

void HardwareControlThread::runReleaseTimer() {
    const auto deadline = Clock::get().now() + std::chrono::seconds(20);
    std::unique_lock<std::mutex> lock(mTimerMutex);
    while (!mTimerCancel && Clock::get().now() < deadline)
        mTimerCond.wait_for(lock, std::chrono::milliseconds(20));
    if (mTimerCancel)
        return;
    lock.unlock();
    // The vsync path and this timer race for the one release pass; the first to take it runs it.
    if (mReleasePassTaken.exchange(true, std::memory_order_acq_rel))
        LOG_EVENT(L"HardwareControlThread", 701, L"timeoutErrorPop nothing by GuiInitDone", LOG_INFO);
    else
        releasePass(true);
}

// ---- HDCP ----

void HardwareControlThread::configVideoFormatHdcp(int) {
    IHardwareSetup* s = mSetup.load(std::memory_order_acquire);
    HDCPStateManager* m = HDCPStateManager::GetInstance();
    m->mExpectedInputCode.store(s && s->getConnector(3) == 2 ? HDCPStateManager::kRgbInputCode
                                                             : HDCPStateManager::kHdmiInputCode);
    m->mStartRequest.store(true);
    m->mWaiting.store(true);
}

void HardwareControlThread::setHdcpFatalError(unsigned code, unsigned detail) {
    postHardwareSignal(SIGNAL_HARDWAREERROR, code, detail);
}
