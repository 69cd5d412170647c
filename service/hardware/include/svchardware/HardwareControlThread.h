// The hardware control thread: opens the card's resources, registers the card callbacks and runs, at
// real-time priority, one cycle per vertical sync (frame memory, switch, camera, audio, utility,
// HDCP, release of held-back signals). It also offers the synchronous format, resize, time-code and
// version operations and turns the card's reports into control signals and format reports.
#pragma once

#include <svchardware/IHardwareControlThread.h>
#include <svchardware/UcAvioGetFifo.h>

#include <cmnfw/BaseThread.h>
#include <payload/SceneCommonDefine.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class ImageResizer;
class IAudioCommandReceiver;
class ISwitchCommandReceiver;

// The camera drive, as the thread drives it (the camera family plugs in here).
class ICameraDrive {
public:
    virtual ~ICameraDrive() = default;
    virtual void HandleCameraCommand(bool field) = 0;
    virtual void AddCameraCommand(HardwareControlCommand* command) = 0;
    virtual void SetAutoTrackCommand(const CameraAutoTrackCommand& command) = 0;
};

// Holding queue of control signals raised before a GUI is up.
class HwErrorQue {
public:
    void Push(SceneCommonDefine::emControlSignal signal);
    SceneCommonDefine::emControlSignal Pop();
    bool hasData() const { return mHasData.load(std::memory_order_acquire); }
    bool released() const { return mReleased.load(std::memory_order_acquire); }
    void setReleased() { mReleased.store(true, std::memory_order_release); }

private:
    std::mutex mMutex;
    std::deque<SceneCommonDefine::emControlSignal> mQueue;
    std::atomic<bool> mHasData{false};
    std::atomic<bool> mReleased{false};
};

class HardwareControlThread : public BaseThread, public IHardwareControlThread {
public:
    using CardLibraryFactory = std::function<boost::shared_ptr<J4Avio::IJ4AvioLib>(int)>;
    using CameraQueueFactory = std::function<CommandInvoke*()>;
    using CameraDriveFactory = std::function<ICameraDrive*(CommandInvoke* cameraQueue, void* cameraReceiver,
                                                           boost::shared_ptr<J4Avio::IJ4AvioControl> control,
                                                           J4Avio::UcAvioGetFifo* store)>;

    static HardwareControlThread* getInstance();
    static HardwareControlThread* peekInstance();
    static void cleanUp();

    // The card library the thread opens (default: CreateJ4AvioLib of whichever card library the
    // process loads). Tests put an in-memory card here; set before initializeConfigMemory.
    static void setCardLibraryFactory(CardLibraryFactory factory);
    // The camera family: its queue and its drive (by default the camera drive's); with null factories
    // the camera queue keeps the base behaviour and no drive runs.
    static void setCameraFamily(CameraQueueFactory queue, CameraDriveFactory drive);
    // Whether opening a card resource failed (cleared when a hardware error is handed on).
    static bool avioOpenError() { return hwctAvioOpenError.load(std::memory_order_acquire); }

    ~HardwareControlThread() override;

    // IHardwareControlThread
    bool initialize() override;
    bool initializeConfigMemory(SystemSetupDef::emSystemFormat format) override;
    void addAudioCommand(HardwareControlCommand* command) override;
    void addCameraCommand(HardwareControlCommand* command) override;
    void addSwitchCommand(HardwareControlCommand* command) override;
    void addUtilityCommand(HardwareControlCommand* command) override;
    void addFrameMemoryCommand(HardwareControlCommand* command) override;
    void setAutoTrackCommand(const CameraAutoTrackCommand& command) override;
    FrameMemoryServConvData* getFmServConvData() override { return mFmServConvData.get(); }
    void addSwitchLOGOResource(std::wstring path, int memory) override;
    void addSwitchFMResource(std::wstring path, int memory) override;
    void configVideoFormatIn(int videoId, int selectId, int portNum, int input) override;
    void configVideoFormatOut(int videoId, int selectId, int portNum) override;
    void configVideoFormatHdcp(int unused) override;
    void configVideoFormatHdcpHdmiIn(int pos) override;
    void configVideoFormatHdcpHdmiOut(int pos) override;
    void configVideoFormatHdcpZqm(int pos) override;
    void configResizeModeInput(int input, int a, int b, int c, int d, int e) override;
    void configResizeModeOutput(int a, int b, int c, int d, int e) override;
    bool getVersion(std::vector<std::string>* list) override;
    bool getVersion2(std::vector<std::string>* list) override;
    bool waitRunning(int ms) override;
    void registerNextVideoController(IHardwareSignalReceiver* controller) override;
    void registerSystemSetup(IVideoTypeReceiver* manager, ISystemSetup* setup) override;
    void configVideoAudioChannel(int input, int mode) override;
    bool setTimeCode(cmn::timecode tc) override;
    bool getTimeCode(cmn::timecode& tc) override;
    void setTimeCode(SystemSetupDef::tagFreeRunTimeCode tc) override;
    void setLocalTime() override;
    void setKRBSystemFormat(int format) override;
    void setHdcpFatalError(unsigned code, unsigned detail) override;

    // The same registration with the settings behind a narrow interface (not owned).
    void registerHardwareSetup(IVideoTypeReceiver* manager, IHardwareSetup* setup);

    // Card callbacks' targets.
    void resetVsyncSignal(CallBackParam* param);
    void received(void* data, int size);
    void receiveNotification(void* record, int size);

    // Control signals.
    void postHardwareSignal(SceneCommonDefine::emControlSignal signal, unsigned code, unsigned subCode);
    int hardwareSignal(SceneCommonDefine::emControlSignal signal);
    void checkZqmStatus();

    // The queues (null before initialize).
    CommandInvoke* audioQueue() { return mAudioQueue.get(); }
    CommandInvoke* switchQueue() { return mSwitchQueue.get(); }
    CommandInvoke* utilityQueue() { return mUtilityQueue.get(); }
    CommandInvoke* frameMemoryQueue() { return mFrameMemoryQueue.get(); }
    CommandInvoke* cameraQueue() { return mCameraQueue.get(); }
    J4Avio::UcAvioGetFifo& store() { return mStore; }
    static bool isNextViewCmd(const HardwareControlCommand* command) {
        return command && command->mType == 1;
    }

    // Vsyncs the thread has run a cycle for (tests wait on it).
    unsigned long cyclesRun() const { return mCycles.load(std::memory_order_acquire); }
    // Whether the thread is waiting for the next vsync (a vsync that comes while a cycle runs is not
    // queued up, so tests hand over the next one only then).
    bool isWaitingForVsync() {
        std::lock_guard<std::mutex> lock(mVsyncMutex);
        return mVsyncWaiting;
    }

    unsigned int ThreadMain() override;

private:
    HardwareControlThread();

    struct OneTimeConfigOut {
        int videoId = -1;
        int selectId = -1;
        int portNum = -1;
        std::mutex mutex;
        int configVideoFormat(const boost::shared_ptr<J4Avio::IJ4AvioVideo>& video, int videoId, int selectId,
                              int portNum);
    };

    bool initializeAVIOlib();
    bool initializeAVIOResources();
    bool openVideoFMResources(const _J4AvioResource& record);
    bool openControlResources(const _J4AvioResource& record);
    bool openVsyncResources(const _J4AvioResource& record);
    bool openSystemResources(const _J4AvioResource& record);
    bool openVideoResources(const _J4AvioResource& record);
    bool openVideoInResources(const _J4AvioResource& record);
    void failOpen();
    void waitThreadIsRunning();
    static void setThreadSched();

    void waitVsyncSignal(bool& field);
    void onVsyncSignal(bool field);
    bool sendFrameMemoryCommand(bool field);
    void postTakeSwitcherFinish();
    void sendSwitchCommand(bool field);
    void switchNeedWaitRate();
    void sendAudioCommand(bool field);
    void receiveAudioCommand();
    void sendUtilityCommand(bool field);
    void stepHdcp();
    void releasePass(bool fromTimer);
    void parseErrorMessage(const unsigned char* data);
    void reportFormat(unsigned code, unsigned detail);
    void runReleaseTimer();
    int hdmiOutVideoId(int output, int systemFormat);

    static std::atomic<bool> hwctAvioOpenError;

    std::unique_ptr<CommandInvoke> mAudioQueue, mCameraQueue, mSwitchQueue, mUtilityQueue, mFrameMemoryQueue;
    IAudioCommandReceiver* mAudioReceiver = nullptr;
    void* mCameraReceiver = nullptr;
    ISwitchCommandReceiver* mSwitchReceiver = nullptr;
    std::unique_ptr<ICameraDrive> mCameraDrive;
    std::unique_ptr<ImageResizer> mResizer;
    std::unique_ptr<FrameMemoryServConvData> mFmServConvData;
    unsigned char* mStillBuffer = nullptr;
    unsigned char* mLogoBuffer = nullptr;
    std::atomic<bool> mRunning{false};
    std::atomic<int> mInitialized{0};
    int mTransElapsed = 0;
    int mTransTarget = 0;

    std::mutex mVsyncMutex;
    std::condition_variable mVsyncCond;
    bool mVsyncWaiting = false;
    bool mVsyncField = false;
    std::atomic<unsigned long> mCycles{0};

    boost::shared_ptr<J4Avio::IJ4AvioLib> mLib;
    std::vector<_J4AvioResource> mResources;
    // The release timer's thread reads the library and the resource list that the hardware thread
    // sets while it opens the card; both are set and taken under this lock.
    std::mutex mResourcesMutex;
    _J4AvioResource mControlRecord{}, mVsyncRecord{}, mFmRecord{};
    boost::shared_ptr<J4Avio::IJ4AvioControl> mControl;
    boost::shared_ptr<J4Avio::IJ4AvioVSync> mVsync;
    boost::shared_ptr<J4Avio::IJ4AvioSystem> mSystemControl, mSystemControl510, mSystemControl511,
        mSystemControl512;
    boost::shared_ptr<J4Avio::IJ4AvioVideo> mVideoFM, mVideo510, mVideo511, mVideo512;
    boost::shared_ptr<J4Avio::IJ4AvioVideo> mIn510_1, mIn510_2, mIn511_1, mIn511_2, mIn512_1, mIn512_2;
    J4Avio::UcAvioGetFifo mStore;

    std::atomic<IHardwareSignalReceiver*> mNextVideoController{nullptr};
    std::atomic<IVideoTypeReceiver*> mSystemSetupManager{nullptr};
    std::atomic<IHardwareSetup*> mSetup{nullptr};
    std::unique_ptr<IHardwareSetup> mOwnedSetup;

    CallBackParam mScanParam{}, mNotifyParam{}, mVsyncParam{};
    unsigned char mScanBuffer[sizeof(_MCSCommonProtocol)] = {};
    unsigned char mNotifyBuffer[24] = {};

    std::mutex mHardwareSignalMutex;
    HwErrorQue mErrorQue;
    std::atomic<bool> mReleasePassTaken{false};
    unsigned mGuiVsyncCount = 0;
    std::atomic<int> mHdcpPortIndex{0};

    // The release timer: one expiry, 20 s after construction, on the process clock.
    std::thread mTimer;
    std::mutex mTimerMutex;
    std::condition_variable mTimerCond;
    bool mTimerCancel = false;

    OneTimeConfigOut mOut511, mOut512, mOutZqm;
};

// Card callbacks (each forwards to the singleton and returns 1).
int vsyncCallBack(CallBackParam* param);
int scanControlCallBack(CallBackParam* param);
int notificationCallBack(CallBackParam* param);
