#include <streaming_capture/CardCapture.h>

#include <streaming_common/ColorspaceConverter.h>
#include <streaming_common/StreamingConfig.h>

#include <cmnfw/ILogManager.h>
#include <mediacodec/frame.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
std::atomic<int> gValidAvio{0};
std::atomic<int> gOpenings{0}, gClosings{0};
std::mutex gFactoryMutex;
CCommandIf::LibraryFactory gFactory;

constexpr int kAudioLayout17 = 17;
constexpr size_t kAudioHeader = 256;
constexpr size_t kStride17 = 6144;
constexpr size_t kStrideOther = 32768;
} // namespace

bool cardSourceEverConstructed() {
    return gValidAvio.load() == 1;
}

// ---------------------------------------------------------------------------------------------------

int DeviceProxy::getInterface(long id, void** out) {
    if (!out)
        return -1;
    switch (id) {
    case ID_ENGINE:
        *out = static_cast<ISourceEngine*>(this);
        return 0;
    case ID_AUDIO:
        *out = static_cast<IAudioSource*>(this);
        return 0;
    case ID_VIDEO:
        *out = static_cast<IVideoSource*>(this);
        return 0;
    default:
        *out = nullptr;
        return -1;
    }
}

// ---------------------------------------------------------------------------------------------------

DataCollector::DataCollector() : mItem(kVideoBytes, kAudioBytes) {}

void DataCollector::onInBufDataReady() {
    // Called with the lock held by the convert thread, which has just filled the buffers.
    mReady = true;
    mCond.notify_all();
}

void DataCollector::getVideoAudioData(char* video, int* videoSize, char* audio, int* audioSize) {
    std::unique_lock<std::mutex> lock(mMutex);
    while (true) {
        if (mCond.wait_for(lock, mWait) == std::cv_status::timeout && !mReady) {
            if (videoSize)
                *videoSize = 0;
            if (audioSize)
                *audioSize = 0;
            break;
        }
        if (video && mItem.getVideoBuffer())
            std::memcpy(video, mItem.getVideoBuffer(), kVideoBytes);
        if (audio && mItem.getAudioBuffer())
            std::memcpy(audio, mItem.getAudioBuffer(), kAudioBytes);
        if (videoSize)
            *videoSize = kVideoBytes;
        if (audioSize)
            *audioSize = kAudioBytes;
        if (mReady)
            break;
    }
    mReady = false;
}

// ---------------------------------------------------------------------------------------------------

int GetVideoDataSize(int width, int height, int bitDepth, int, int pixelFormat, int) {
    if (bitDepth == 0) {
        switch (pixelFormat) {
        case 0:
            return width * 2 * height;
        case 1:
            return width * 3 * height;
        case 3:
            return width * 4 * height;
        default:
            return 0;
        }
    }
    if (bitDepth == 2) {
        switch (pixelFormat) {
        case 0:
            return 16 * height * ((width + 5) / 6);
        case 1:
            return width * 4 * height;
        case 3:
            return width * height * 16 / 3;
        default:
            return 0;
        }
    }
    return 0;
}

CBbInOut::CBbInOut(boost::shared_ptr<J4Avio::IJ4AvioVideo> video,
                   boost::shared_ptr<J4Avio::IJ4AvioVSync> vsync)
    : mVideo(std::move(video)), mVSync(std::move(vsync)),
      mConverter(new ColorspaceConverter(mc::fourcc("BGRA"), mc::fourcc("UYVY"), 960, 540)) {
    mRxParam.parameter = this;
    mVSyncParam.parameter = this;
}

CBbInOut::~CBbInOut() {
    Stop(-1, -1, true, kInfinite);
    // No vertical-sync callback may reach the channel once it is gone.
    if (mVSync)
        mVSync->SetFsync(vsyncCallback, &mVSyncParam, 0);
    Clear();
}

int CBbInOut::portTypeOf(int inputType) {
    switch (inputType) {
    case 1:
    case 33:
        return 1;
    case 2:
    case 18:
        return 2;
    default:
        return 16;
    }
}

void CBbInOut::SetBbParam(DataCollector* target, int width, int height, int bitDepth, int ddrFormat,
                          int pixelFormat, int extra) {
    mTarget = target;
    mWidth = width;
    mHeight = height;
    mBitDepth = bitDepth;
    mDdrFormat = ddrFormat;
    mPixelFormat = pixelFormat;
    mExtra = extra;
}

void CBbInOut::Clear() {
    baseThreadLock();
    mFree.clear();
    mReady.clear();
    for (void* p : mAllocations)
        std::free(p);
    mAllocations.clear();
    baseThreadUnlock();
}

size_t CBbInOut::bufferCount() {
    baseThreadLock();
    const size_t n = mAllocations.size();
    baseThreadUnlock();
    return n;
}

int CBbInOut::Init(int inputType, long frameLimit, unsigned long totalBytes, void (*callback)(void*),
                   void* parameter, bool wait) {
    if (isActive(0))
        return 1;
    Clear();
    const int picture = GetVideoDataSize(mWidth, mHeight, mBitDepth, mDdrFormat, mPixelFormat, mExtra);
    mFrameBytes = picture <= 0 ? 0 : (static_cast<size_t>(picture) + 1023) / 1024 * 1024;
    mFrameLimit = frameLimit;
    mCallback = callback;
    mCallbackParam = parameter;
    mPortType = portTypeOf(inputType);
    if (totalBytes == 0 || mFrameBytes == 0)
        return 2;
    const size_t bufferBytes = mFrameBytes + kMetaBytes + kAudioBytes;
    unsigned long sum = 0;
    baseThreadLock();
    while (sum < totalBytes) {
        void* p = nullptr;
        if (posix_memalign(&p, 1024, bufferBytes) != 0 || !p) {
            std::fprintf(stderr, "Failed to AllocMem %08x x %d = %08x < %08x\n",
                         static_cast<unsigned>(mFrameBytes), static_cast<int>(mAllocations.size()),
                         static_cast<unsigned>(sum), static_cast<unsigned>(totalBytes));
            break;
        }
        std::memset(p, 0, bufferBytes);
        mAllocations.push_back(p);
        mFree.push_back(static_cast<uint8_t*>(p));
        sum += mFrameBytes;
    }
    const bool none = mAllocations.empty();
    baseThreadUnlock();
    if (none)
        return 3;
    const int r = initialize(0, wait);
    if (r != 0)
        return r;
    mRxCount = mCxCount = 0;
    mTicket = -1;
    return 0;
}

int CBbInOut::Start(int, int, bool, bool) {
    return isActive(0) ? start(0) : 1;
}

int CBbInOut::Stop(int, int, bool, unsigned timeoutMs) {
    if (!isActive(0))
        return 1;
    return stop(0, timeoutMs);
}

bool CBbInOut::IsActive() {
    return isActive(0);
}

int CBbInOut::ThreadCore(int slot) {
    switch (slot) {
    case 0:
        return mainThread();
    case 1:
        return receiveThread();
    case 2:
        return convertThread();
    default:
        return 0;
    }
}

int CBbInOut::startProc() {
    int r = mVideo->ConfigBasebandFormat(16, 1920, 1080, 0, 0, 3);
    if (r != 0)
        return r;
    r = mVideo->ConfigResizeMode(1, 0, 1, 16, -1);
    if (r != 0)
        return r;
    mVideo->StartBasebandRx(rxCallback, &mRxParam, mTicket, 0, 0, 0, 0, -1, -1);
    r = mVSync->SetFsync(vsyncCallback, &mVSyncParam, 1);
    if (r != 0)
        return r;
    r = mVideo->ConfigRxMetaAudioMode(1, 0);
    if (r != 0)
        return r;
    VideoSetting setting{};
    setting.option_size = 32;
    setting.set_option = 1;
    setting.sdi_tx_src = 20;
    return mVideo->ConfigVideoMode(&setting, -1, -1);
}

int CBbInOut::mainThread() {
    int result = startProc();
    if (result == 0) {
        initialize(1, true);
        initialize(2, true);
        start(1);
        start(2);
        while (true) {
            unsigned events = 0;
            if (!getEventBit(events, 0, kInfinite))
                continue;
            if (events & kStopBit) {
                result = 0;
                break;
            }
            if (!(events & 1)) {
                std::fprintf(stderr, "Wait Err. \n");
                result = 8;
                break;
            }
        }
    }
    // The vertical-sync callback goes before the threads it wakes.
    mVSync->SetFsync(vsyncCallback, &mVSyncParam, 0);
    stop(1, kInfinite);
    stop(2, kInfinite);
    mVideo->StopBasebandRx(mTicket, -1, -1);
    Clear();
    if (mCallback)
        mCallback(mCallbackParam);
    return result;
}

int CBbInOut::vsyncCallback(CallBackParam* param) {
    if (!param)
        return -1;
    if (param->field != 1)
        return 0;
    static_cast<CBbInOut*>(param->parameter)->addEventBit(1, 1);
    return 0;
}

int CBbInOut::receiveThread() {
    unsigned last = 0;
    while (true) {
        unsigned events = 0;
        const bool got = getEventBit(events, 1, 5000);
        if (mLogLevel > 6)
            std::printf("%s timed_wait:%d wait=%s\n", "UINT CBbInOut::BbInOutRx()", got ? 1 : 0,
                        got ? "OK" : "timeout");
        if (got)
            last = events;
        if (last & kStopBit)
            return 0;
        if (!(last & 1)) {
            std::fprintf(stderr, "%s Wait Err. \n", "UINT CBbInOut::BbInOutRx()");
            return 8;
        }
        if (GetFrame() == -2)
            return 0;
    }
}

int CBbInOut::GetFrame() {
    baseThreadLock();
    if (mFree.empty()) {
        baseThreadUnlock();
        return 0;
    }
    uint8_t* buf = mFree.front();
    mFree.pop_front();
    RxDataInfo info{};
    info.bbdData = nullptr;
    info.rszData = buf;
    info.metaData = buf + mFrameBytes;
    info.audioData = buf + mFrameBytes + kMetaBytes;
    int isEnd = 0, rest = 0;
    int r = mVideo->GetRxData(mTicket, &info, &isEnd, &rest);
    if (r == 0 || r == 0x8000003)
        r = rest == 0 ? -1 : 0;
    if (r != 0) {
        mFree.push_front(buf);
        baseThreadUnlock();
        return r;
    }
    mReady.push_back(buf);
    baseThreadUnlock();
    addEventBit(2, 1);
    ++mRxCount;
    return (mFrameLimit > 0 && mRxCount >= mFrameLimit) ? -2 : 0;
}

int CBbInOut::convertThread() {
    if (mLogLevel > 5)
        std::printf("%s Start\n", "UINT CBbInOut::BbInOutCx()");
    int result = 0;
    try {
        while (true) {
            unsigned events = 0;
            if (!getEventBit(events, 2, kInfinite))
                continue;
            if (events & kStopBit)
                break;
            if (!(events & 1)) {
                std::fprintf(stderr, "%s Wait Err. \n", "UINT CBbInOut::BbInOutCx()");
                result = 8;
                break;
            }
            // Every frame received since the last event is converted.
            int r;
            while ((r = CnvFrame()) == 1) {
            }
            if (r == -2)
                break;
        }
    } catch (...) {
        result = -1;
    }
    if (mLogLevel >= 1)
        std::printf("Cx(--)=%ld Done (%d) \n", mCxCount, result);
    return result;
}

// 1 after a converted frame, 0 with nothing waiting, -2 at the frame limit.
int CBbInOut::CnvFrame() {
    baseThreadLock();
    if (mReady.empty()) {
        baseThreadUnlock();
        return 0;
    }
    uint8_t* buf = mReady.front();
    mReady.pop_front();
    baseThreadUnlock();
    if (mTarget) {
        std::lock_guard<std::mutex> lock(mTarget->lock());
        mConverter->convert(buf, mTarget->getVideoBuffer());
        std::memcpy(mTarget->getAudioBuffer(), buf + mFrameBytes + kMetaBytes, kAudioBytes);
        mTarget->onInBufDataReady();
    }
    baseThreadLock();
    mFree.push_back(buf);
    baseThreadUnlock();
    ++mCxCount;
    return (mFrameLimit > 0 && mCxCount >= mFrameLimit) ? -2 : 1;
}

// ---------------------------------------------------------------------------------------------------

CCommandIf::CCommandIf() = default;

CCommandIf::~CCommandIf() {
    uninitialize();
}

void CCommandIf::setLibraryFactory(LibraryFactory factory) {
    std::lock_guard<std::mutex> lock(gFactoryMutex);
    gFactory = std::move(factory);
}

int CCommandIf::initialise() {
    StreamingConfig* cfg = StreamingConfig::getInstance();
    const int format = cfg ? cfg->getVideoFormat() : 2;
    {
        std::lock_guard<std::mutex> lock(gFactoryMutex);
        mLib = gFactory ? gFactory(format) : CreateJ4AvioLib(format);
    }
    if (!mLib) {
        std::fprintf(stderr, "AVIO not ready\n");
        return -1;
    }
    mResources.clear();
    const int r = mLib->GetResourceList(&mResources);
    if (r != 0)
        return r;
    for (_J4AvioResource& rec : mResources) {
        if (rec.resourceType == J4RSC_TYPE_VIDEO && (rec.direction & 1) && (rec.capability & 0x4000) &&
            (rec.portNumber & 1)) {
            mSlot = rec.slotNumber;
            rec.direction = 1;
            rec.capability = 0x4000;
            rec.portNumber = 1;
            mVideo = mLib->OpenVideoResource(&rec);
            if (mVideo && mLogLevel > 5)
                std::printf("Open Slot:%d Device:%08x index:%d Resource = %s\n", rec.slotNumber, rec.deviceId,
                            rec.index, rec.name);
            break;
        }
    }
    if (!mVideo) {
        std::fprintf(stderr, "AVIO ClnGui input resource open failed\n");
        return -1;
    }
    mVSync = j4_open_sync(mSlot);
    if (!mVSync) {
        std::fprintf(stderr, "CCommandIf::%s(): AVIO VSync resource open failed\n", "initialise");
        return -1;
    }
    mChannel.reset(new (std::nothrow) CBbInOut(mVideo, mVSync));
    if (!mChannel)
        return -2;
    ++gOpenings;
    return 0;
}

boost::shared_ptr<J4Avio::IJ4AvioVideo> CCommandIf::openResource(int slot, int type, int direction,
                                                                 int capability, int port) {
    if (!mLib)
        return nullptr;
    for (_J4AvioResource& rec : mResources)
        if (rec.slotNumber == slot && rec.resourceType == type && (rec.direction & direction) &&
            (rec.capability & static_cast<unsigned>(capability)) && (rec.portNumber & port))
            return mLib->OpenVideoResource(&rec);
    return nullptr;
}

boost::shared_ptr<J4Avio::IJ4AvioVSync> CCommandIf::j4_open_sync(int slot) {
    if (!mLib)
        return nullptr;
    for (_J4AvioResource& rec : mResources)
        if (rec.slotNumber == slot && rec.resourceType == J4RSC_TYPE_EVENT)
            return mLib->OpenVSyncResource(&rec);
    return nullptr;
}

int CCommandIf::cmd_bbinout_init(DataCollector* collector) {
    if (!mChannel)
        return -1;
    mChannel->SetLogLevel(5);
    mChannel->SetBbParam(collector, 1920, 1080, 0, 0, 3, 0);
    return mChannel->Init(0, 0, 16777216, nullptr, nullptr, true);
}

int CCommandIf::cmd_bbinout_start() {
    return mChannel ? mChannel->Start(-1, -1, true, false) : -1;
}

int CCommandIf::cmd_bbinout_stop() {
    return mChannel ? mChannel->Stop(-1, -1, true, 0xFFFFFFFF) : -1;
}

int CCommandIf::openCount() {
    return gOpenings.load();
}

int CCommandIf::closeCount() {
    return gClosings.load();
}

int CCommandIf::uninitialize() {
    if (mChannel)
        ++gClosings;
    mChannel.reset();
    mVideo.reset();
    mVSync.reset();
    mLib.reset();
    mResources.clear();
    return 0;
}

// ---------------------------------------------------------------------------------------------------

AVIOProxy::AVIOProxy() : mWork(kVideoBytes, 0x40000) {
    gValidAvio.store(1);
}

AVIOProxy::~AVIOProxy() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mUseCount > 0) {
        mCommand.cmd_bbinout_stop();
        mCommand.uninitialize();
        mUseCount = 0;
    }
}

bool AVIOProxy::isValidAvio() {
    return cardSourceEverConstructed();
}

int AVIOProxy::useCount() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mUseCount;
}

int AVIOProxy::initialize() {
    const int r = mCommand.initialise();
    if (r != 0)
        return r;
    return mCommand.cmd_bbinout_init(&mCollector);
}

void AVIOProxy::startSource() {
    try {
        std::lock_guard<std::mutex> lock(mMutex);
        if (++mUseCount == 1 && initialize() == 0)
            mCommand.cmd_bbinout_start();
    } catch (...) {
    }
}

void AVIOProxy::stopSource() {
    try {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mUseCount == 0)
            return;
        if (--mUseCount == 0) {
            mCommand.cmd_bbinout_stop();
            mCommand.uninitialize();
        }
    } catch (...) {
    }
}

int AVIOProxy::getVideoAudio() {
    int videoSize = 0, audioSize = 0;
    mCollector.getVideoAudioData(reinterpret_cast<char*>(mWork.getVideoBuffer()), &videoSize,
                                 reinterpret_cast<char*>(mWork.getAudioBuffer()), &audioSize);
    return videoSize != 0 && audioSize != 0 ? 0 : -1;
}

void AVIOProxy::getAudioData(void* out, int& size, int) {
    try {
        if (getVideoAudio() != 0)
            return;
        if (mWork.getAudioBufferSize() <= 0 || !out)
            return;
        const uint8_t* a = mWork.getAudioBuffer();
        const int layout = a[16];
        size_t length = size_t(a[22]) | size_t(a[23]) << 8;
        const size_t stride = layout == kAudioLayout17 ? kStride17 : kStrideOther;
        // The card's header may describe more samples than a channel block holds, and more than the
        // caller's buffer takes: both are cut to what fits, and the cut is logged.
        size_t samples = length / 3;
        const size_t blockSamples = stride / 3;
        const size_t outSamples = size > 0 ? static_cast<size_t>(size) / 4 : 0;
        if (samples > blockSamples || samples > outSamples) {
            LOG_EVENT(6, "StreamingCollector", 312, "AVIOProxy audio length %zu (layout %d) cut to fit\n",
                      length, layout);
            samples = std::min(samples, std::min(blockSamples, outSamples));
        }
        const uint8_t* ch1 = a + kAudioHeader;
        const uint8_t* ch2 = ch1 + stride;
        uint8_t* o = static_cast<uint8_t*>(out);
        for (size_t i = 0; i < samples; ++i) {
            o[4 * i] = ch1[3 * i + 1];
            o[4 * i + 1] = ch1[3 * i + 2];
            o[4 * i + 2] = ch2[3 * i + 1];
            o[4 * i + 3] = ch2[3 * i + 2];
        }
        size = static_cast<int>(samples * 4);
    } catch (...) {
        LOG_EVENT(6, "StreamingCollector", 311, "Try catch error, get audio buffer.");
    }
}

void AVIOProxy::getVideoData(void* out, int& size, int) {
    StreamingConfig* cfg = StreamingConfig::getInstance();
    if (cfg && cfg->needSleep(false) && getVideoAudio() != 0)
        std::printf("AVIOProxy Collecting Error!");
    if (!out || !mWork.getVideoBuffer())
        return;
    const int n = size > 0 && size < kVideoBytes ? size : kVideoBytes;
    std::memcpy(out, mWork.getVideoBuffer(), static_cast<size_t>(n));
}
