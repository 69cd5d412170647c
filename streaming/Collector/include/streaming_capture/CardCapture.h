// The card capture channel: the source that takes the switcher board's streaming output (960 x 540
// BGRA, scaled by the card) with its audio from the card library on every frame, converts the
// picture to UYVY and hands picture and audio to the collector when it reads. One object serves as
// video source (type 0) and audio source (type 6); its use count makes the first start open the card
// and the last stop close it.
#pragma once

#include <streaming_capture/AVStreamItem.h>
#include <streaming_capture/SourceInterfaces.h>
#include <streaming_capture/ThreadBase.h>

#include <J4Avio/IJ4AvioLib.h>

#include <boost/shared_ptr.hpp>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class ColorspaceConverter;

// The base of card sources: the three source interfaces with empty reads, and a use count.
class DeviceProxy : public IAudioSource, public IVideoSource, public ISourceEngine {
public:
    int getInterface(long id, void** out) override;
    void getAudioData(void*, int&, int) override {}
    virtual ~DeviceProxy() = default;
    void getVideoData(void*, int&, int) override {}
    void startSource() override {}
    void stopSource() override {}

protected:
    int mUseCount = 0;
};

// The hand-over point between the channel's convert thread and the readers: a read waits for the
// next converted frame (2 s at most per wait).
class DataCollector {
public:
    static constexpr int kVideoBytes = 1036800;
    static constexpr int kAudioBytes = 262144;
    DataCollector();
    void onInBufDataReady();
    void getVideoAudioData(char* video, int* videoSize, char* audio, int* audioSize);
    uint8_t* getVideoBuffer() { return mItem.getVideoBuffer(); }
    uint8_t* getAudioBuffer() { return mItem.getAudioBuffer(); }
    std::mutex& lock() { return mMutex; }
    // Only for tests: the wait of one read (2 s in the system).
    void setWaitForTest(std::chrono::milliseconds wait) { mWait = wait; }

private:
    AVStreamItem mItem;
    std::mutex mMutex;
    std::condition_variable mCond;
    bool mReady = false;
    std::chrono::milliseconds mWait{2000};
};

// Bytes of one picture of the card's formats (0 for a combination it does not have).
int GetVideoDataSize(int width, int height, int bitDepth, int ddrFormat, int pixelFormat, int extra);

// The receive channel: main (slot 0), receive (slot 1) and convert (slot 2) threads.
class CBbInOut : public ThreadBase {
public:
    CBbInOut(boost::shared_ptr<J4Avio::IJ4AvioVideo> video, boost::shared_ptr<J4Avio::IJ4AvioVSync> vsync);
    ~CBbInOut() override;

    int ThreadCore(int slot) override;
    virtual int Start(int, int, bool, bool);
    virtual int Stop(int, int, bool, unsigned timeoutMs);
    virtual bool IsActive();
    virtual void SetLogLevel(int level) { mLogLevel = level; }

    void SetBbParam(DataCollector* target, int width, int height, int bitDepth, int ddrFormat,
                    int pixelFormat, int extra);
    int Init(int inputType, long frameLimit, unsigned long totalBytes, void (*callback)(void*),
             void* parameter, bool wait);
    void Clear();
    size_t bufferCount();
    static int portTypeOf(int inputType);

    static constexpr int kMetaBytes = 12288;
    static constexpr int kAudioBytes = 118784;

private:
    static int rxCallback(CallBackParam*) { return 0; }
    static int vsyncCallback(CallBackParam* param);
    int mainThread();
    int receiveThread();
    int convertThread();
    int startProc();
    int GetFrame();
    int CnvFrame();

    boost::shared_ptr<J4Avio::IJ4AvioVideo> mVideo;
    boost::shared_ptr<J4Avio::IJ4AvioVSync> mVSync;
    std::deque<uint8_t*> mFree, mReady;
    std::vector<void*> mAllocations;
    size_t mFrameBytes = 0; // F
    int mTicket = -1;
    int mWidth = 1920, mHeight = 1080, mBitDepth = 0, mDdrFormat = 0, mPixelFormat = 3, mPortType = 16;
    int mExtra = 0;
    long mFrameLimit = 0, mRxCount = 0, mCxCount = 0;
    void (*mCallback)(void*) = nullptr;
    void* mCallbackParam = nullptr;
    CallBackParam mRxParam{};
    CallBackParam mVSyncParam{};
    int mLogLevel = 4;
    DataCollector* mTarget = nullptr;
    std::unique_ptr<ColorspaceConverter> mConverter;
};

// Opens and closes the card resources of the channel.
class CCommandIf {
public:
    using LibraryFactory = std::function<boost::shared_ptr<J4Avio::IJ4AvioLib>(int videoFormat)>;
    CCommandIf();
    ~CCommandIf();
    int initialise();
    int cmd_bbinout_init(DataCollector* collector);
    int cmd_bbinout_start();
    int cmd_bbinout_stop();
    int uninitialize();
    boost::shared_ptr<J4Avio::IJ4AvioVideo> openResource(int slot, int type, int direction, int capability,
                                                         int port);
    boost::shared_ptr<J4Avio::IJ4AvioVSync> j4_open_sync(int slot);
    void setCardNum(int slot) { mSlot = slot; }
    CBbInOut* channel() { return mChannel.get(); }
    // The card library's factory (CreateJ4AvioLib unless a test puts another in).
    static void setLibraryFactory(LibraryFactory factory);
    // Openings of the card that succeeded, and closings of an opened card, in this process.
    static int openCount();
    static int closeCount();

private:
    boost::shared_ptr<J4Avio::IJ4AvioLib> mLib;
    std::vector<_J4AvioResource> mResources;
    boost::shared_ptr<J4Avio::IJ4AvioVideo> mVideo;
    boost::shared_ptr<J4Avio::IJ4AvioVSync> mVSync;
    std::unique_ptr<CBbInOut> mChannel;
    int mSlot = 0;
    int mLogLevel = 5;
};

class AVIOProxy : public DeviceProxy {
public:
    AVIOProxy();
    ~AVIOProxy() override;
    void getAudioData(void* out, int& size, int frameIndex) override;
    void getVideoData(void* out, int& size, int frameIndex) override;
    void startSource() override;
    void stopSource() override;
    int initialize();
    static bool isValidAvio();
    int useCount();
    DataCollector& collector() { return mCollector; }
    CCommandIf& command() { return mCommand; }

    static constexpr int kVideoBytes = 1036800;

private:
    int getVideoAudio();

    CCommandIf mCommand;
    DataCollector mCollector;
    AVStreamItem mWork;
    std::mutex mMutex;
};
