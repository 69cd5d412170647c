#include <streaming_capture/AVCollector.h>
#include <streaming_capture/AVDataQueue.h>
#include <streaming_capture/CapturePacing.h>
#include <streaming_capture/FileSources.h>

#include <streaming_common/StreamingConfig.h>

#include <cmnfw/ILogManager.h>

#include <chrono>
#include <cstring>
#include <pthread.h>
#include <sched.h>
#include <thread>

namespace {
const char kModule[] = "StreamingCollector";
std::mutex gCollectorMutex;
AVCollector* gCollector = nullptr;
} // namespace

// ---------------------------------------------------------------------------------------------------

int AVCollectingManager::pushAVStreamToAVDataQueue(AVStreamItem* item) {
    if (!item)
        return -1;
    auto* copy = new (std::nothrow) AVStreamItem(0, 0);
    if (!copy)
        return -1;
    *copy = *item;
    AVDataQueue* queue = AVDataQueue::getInstance();
    if (!queue) {
        delete copy;
        return -1;
    }
    queue->push(copy); // the queue owns it, also when it drops it
    return 0;
}

// ---------------------------------------------------------------------------------------------------

InOutController::~InOutController() = default;

int InOutController::initialize() {
    updateSource();
    return 0;
}

int InOutController::start() {
    try {
        updateSource();
        return 0;
    } catch (...) {
        return -1;
    }
}

void InOutController::stopEngine(IBase* object) {
    if (auto* engine = sourceInterface<ISourceEngine>(object, IBase::ID_ENGINE))
        engine->stopSource();
}

bool InOutController::videoChanged() {
    const std::string name = StreamingConfig::getInstance()->getVideoInput();
    if (mLastVideoName.empty() || mLastVideoName != name) {
        mLastVideoName = name;
        return true;
    }
    return false;
}

bool InOutController::audioChanged(int audioType) {
    StreamingConfig* cfg = StreamingConfig::getInstance();
    const std::string name = audioType == AV_SOURCE_VINPUT ? cfg->getVideoInput() : cfg->getAudioInput();
    if (mLastAudioName.empty() || mLastAudioName != name) {
        mLastAudioName = name;
        return true;
    }
    return false;
}

void InOutController::switchSource(IBase* audio, IBase* video, int audioType) {
    if (!audio || !video)
        return;
    const bool audioNew = audioChanged(audioType);
    const bool videoNew = videoChanged();
    auto adoptAudio = [&] {
        auto* a = sourceInterface<IAudioSource>(audio, IBase::ID_AUDIO);
        if (a || audioType == AV_SOURCE_VINPUT) {
            mAudio = a;
            mAudioObject = audio;
        }
    };
    auto adoptVideo = [&] {
        if (auto* v = sourceInterface<IVideoSource>(video, IBase::ID_VIDEO)) {
            mVideo.store(v);
            mVideoObject = video;
        }
    };
    auto startEngine = [](IBase* object) {
        if (auto* engine = sourceInterface<ISourceEngine>(object, IBase::ID_ENGINE))
            engine->startSource();
    };
    if (audioNew) {
        stopEngine(mAudioObject);
        adoptAudio();
        if (videoNew) {
            stopEngine(mVideoObject);
            adoptVideo();
            startEngine(audio);
            startEngine(video);
        } else {
            startEngine(audio);
        }
    } else if (videoNew) {
        stopEngine(mVideoObject);
        adoptVideo();
        startEngine(video);
    }
}

void InOutController::updateSource() {
    try {
        std::lock_guard<std::mutex> lock(mMutex);
        StreamingConfig* cfg = StreamingConfig::getInstance();
        const int a = cfg->getAudioSourceType();
        const int v = cfg->getVideoSourceType();
        void* audio = nullptr;
        void* video = nullptr;
        if (a != AV_SOURCE_VINPUT && a != AV_SOURCE_NONE)
            AVSourceFactory::createInstance(a, &audio);
        else if (a == AV_SOURCE_VINPUT && v != AV_SOURCE_NONE)
            AVSourceFactory::createInstance(v, &audio);
        if (v != AV_SOURCE_NONE)
            AVSourceFactory::createInstance(v, &video);
        switchSource(static_cast<IBase*>(audio), static_cast<IBase*>(video), a);
    } catch (...) {
    }
}

int InOutController::stop() {
    try {
        std::lock_guard<std::mutex> lock(mMutex);
        stopEngine(mAudioObject);
        stopEngine(mVideoObject);
        mAudio = nullptr;
        mAudioObject = nullptr;
        mVideo.store(nullptr);
        mVideoObject = nullptr;
        AVSourceFactory::cleanAllInstance();
        return 0;
    } catch (...) {
        return -1;
    }
}

bool InOutController::hasSource() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mAudio != nullptr || mVideo.load() != nullptr;
}

int InOutController::getAudioBuffer(void* buffer, int& size, int frameIndex) {
    std::lock_guard<std::mutex> lock(mMutex);
    try {
        if (mAudio)
            mAudio->getAudioData(buffer, size, frameIndex);
        else if (buffer && size > 0)
            std::memset(buffer, 0, static_cast<size_t>(size));
    } catch (...) {
    }
    return 0;
}

int InOutController::getVideoBuffer(void* buffer, int size, int frameIndex) {
    try {
        if (IVideoSource* v = mVideo.load()) {
            int copy = size;
            v->getVideoData(buffer, copy, frameIndex);
        }
    } catch (...) {
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------------

AVCollector* AVCollector::getInstance() {
    std::lock_guard<std::mutex> lock(gCollectorMutex);
    if (!gCollector)
        gCollector = new (std::nothrow) AVCollector();
    return gCollector;
}

void AVCollector::cleanUp() {
    {
        std::lock_guard<std::mutex> lock(gCollectorMutex);
        delete gCollector;
        gCollector = nullptr;
    }
    AVSourceFactory::cleanAllInstance();
}

AVCollector::~AVCollector() {
    ThreadStop(true);
    uninitialize();
}

int AVCollector::setFrameSize() {
    mFrameSize = StreamingConfig::getInstance()->getRawVideoFrameSize();
    return mFrameSize;
}

int AVCollector::setAudioSize() {
    mAudioSize = StreamingConfig::getInstance()->getRawAudioFrameSize();
    return mAudioSize;
}

int AVCollector::initialize() {
    std::lock_guard<std::mutex> lock(mPartsMutex);
    mManager.reset();
    mController.reset();
    mManager.reset(new (std::nothrow) AVCollectingManager);
    mController.reset(new (std::nothrow) InOutController);
    return mManager && mController ? 0 : -1;
}

void AVCollector::uninitialize() {
    std::lock_guard<std::mutex> lock(mPartsMutex);
    mManager.reset();
    mController.reset();
}

void AVCollector::updateSource() {
    std::lock_guard<std::mutex> lock(mPartsMutex);
    if (mController)
        mController->updateSource();
}

int AVCollector::start() {
    if (mRunning)
        return 0;
    LOG_EVENT(6, kModule, 201, "AVCollector start thread.");
    if (ThreadRun() != 0) {
        LOG_EVENT(6, kModule, 310, "AVCollector start thread failed.");
        return -1;
    }
    mRunning = true;
    return 0;
}

int AVCollector::stop() {
    if (!mRunning)
        return 0;
    LOG_EVENT(6, kModule, 201, "AVCollector stop....");
    ThreadStop(true);
    LOG_EVENT(6, kModule, 201, "AVCollector stop success.");
    mRunning = false;
    return 0;
}

int AVCollector::fnRoutine() {
    sched_param param{};
    param.sched_priority = 99;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &param); // refused without the right: ignored

    if (initialize() != 0 || !mController || !mManager) {
        LOG_EVENT(6, kModule, 320, "%s mpInOutController or mpIAVCollectingManager is  null.", "fnRoutine");
        uninitialize();
        return static_cast<int>(0x80000001u);
    }
    AVStreamItem* item = nullptr;
    try {
        mController->start();
        item = new (std::nothrow) AVStreamItem(mFrameSize.load(), mAudioSize.load());
        if (!item || !item->getVideoBuffer() || !item->getAudioBuffer()) {
            delete item;
            LOG_EVENT(6, kModule, 320, "%s pAVStreamItem is  null.", "fnRoutine");
            return static_cast<int>(0x80000001u);
        }
        const int capacity = static_cast<int>(item->getAudioBufferCapacity());
        const int frameSize = mFrameSize.load();
        // The first read starts at once: a card read waits for the card's next frame, and the card's
        // hand-over keeps only the latest, so a wait here would throw away the first frames of a
        // recording that started the capture.
        while (true) {
            WaitForThreadToActivate();
            if (CheckIfShouldExit())
                break;
            // The whole allocation is offered to every read; the valid count of the last read only
            // says how many bytes this cycle's copy carries.
            int size = capacity;
            mController->getAudioBuffer(item->getAudioBuffer(), size, 0);
            item->setAudioBufferValidSize(size);
            mController->getVideoBuffer(item->getVideoBuffer(), frameSize, 0);
            mManager->pushAVStreamToAVDataQueue(item);
            // No source selected: nothing waited in this cycle, and a real-time thread must not spin.
            if (!mController->hasSource())
                capture_pacing::sleepFor(capture_pacing::kFramePeriod);
        }
        mController->stop();
    } catch (...) {
        LOG_EVENT(6, kModule, 311, "%s Try catch error.", "fnRoutine");
        delete item;
        mRunning = false;
        return static_cast<int>(0x80000001u);
    }
    uninitialize();
    delete item;
    mRunning = false;
    return 0;
}
