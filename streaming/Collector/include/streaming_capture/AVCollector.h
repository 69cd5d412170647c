// The entry of the streaming capture: one collector thread (real-time, SCHED_FIFO 99 where allowed)
// reads one audio block and one video frame per cycle from the selected sources and queues a copy of
// the pair in the capture queue. The sources follow the configuration's source types and input names;
// a change is applied while capture runs (updateSource).
#pragma once

#include <streaming_capture/AVStreamItem.h>
#include <streaming_capture/SourceInterfaces.h>
#include <streaming_common/ThreadHelper.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

class AVCollectingManager {
public:
    virtual ~AVCollectingManager() = default;
    int initialize() { return 0; }
    // Queues a copy of the item: 0, or -1 for a null item or no queue.
    int pushAVStreamToAVDataQueue(AVStreamItem* item);
};

class InOutController {
public:
    virtual ~InOutController();
    int initialize();
    int start();
    void updateSource();
    int stop();
    // size: the capacity on entry, the bytes delivered on return. No audio source: silence.
    int getAudioBuffer(void* buffer, int& size, int frameIndex);
    // No video source: the buffer is left as it was.
    int getVideoBuffer(void* buffer, int size, int frameIndex);
    // Whether any source is selected (a cycle without one waits a frame period itself).
    bool hasSource();

private:
    void switchSource(IBase* audio, IBase* video, int audioType);
    bool audioChanged(int audioType);
    bool videoChanged();
    static void stopEngine(IBase* object);

    std::mutex mMutex;
    IAudioSource* mAudio = nullptr;
    IBase* mAudioObject = nullptr;
    std::atomic<IVideoSource*> mVideo{nullptr};
    IBase* mVideoObject = nullptr;
    std::string mLastAudioName, mLastVideoName;
};

class AVCollector : public ThreadHelper {
public:
    static AVCollector* getInstance();
    static void cleanUp();
    ~AVCollector() override;

    virtual int initialize();
    virtual int collectingThread() { return -1; }
    // 0 once the thread runs (also when it already ran), -1 when it could not be started.
    virtual int start();
    virtual int stop();
    virtual int setFrameSize();
    virtual int setAudioSize();
    virtual void uninitialize();
    void updateSource();
    int fnRoutine() override;
    bool running() const { return mRunning.load(); }

private:
    AVCollector() = default;

    std::mutex mPartsMutex; // the manager and controller against updateSource from request threads
    std::unique_ptr<AVCollectingManager> mManager;
    std::unique_ptr<InOutController> mController;
    std::atomic<int> mFrameSize{1036800};
    std::atomic<int> mAudioSize{8192};
    std::atomic<bool> mRunning{false};
};
