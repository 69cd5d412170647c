#include <streaming_graph/Capturer.h>

#include <streaming_capture/AVCollector.h>
#include <streaming_capture/AVDataQueue.h>
#include <streaming_capture/AVStreamItem.h>
#include <streaming_capture/StreamingHelper.h>
#include <streaming_common/StreamingConfig.h>
#include <streaming_common/StreamingMonitor.h>
#include <streaming_common/VodThumbnail.h>

#include <cmnfw/ILogManager.h>

#include <cstring>
#include <vector>

namespace {

std::atomic<ICaptureInput*> gTestInput{nullptr};

class CollectorInput : public ICaptureInput {
public:
    int start() override { return collector() ? collector()->start() : -1; }
    int stop() override { return collector() ? collector()->stop() : -1; }
    int setFrameSize() override { return collector() ? collector()->setFrameSize() : -1; }
    int setAudioSize() override { return collector() ? collector()->setAudioSize() : -1; }

private:
    static AVCollector* collector() { return AVCollector::getInstance(); }
};

CollectorInput gCollectorInput;

void writeThumbnail(AVStreamItem* item) {
    if (!item || !item->getVideoBuffer() || item->getVideoBufferSize() <= 0)
        return;
    StreamingConfig* config = StreamingConfig::getInstance();
    if (!config)
        return;
    std::vector<unsigned char> copy(item->getVideoBuffer(), item->getVideoBuffer() + item->getVideoBufferSize());
    const std::string path = config->getVodPath() + "/thumbnail.bmp";
    const int width = config->getRawVideoWidthSize(), height = config->getRawVideoHeightSize();
    // The thumbnail writer reads width x height x 2 bytes: a shorter frame is not written.
    if (static_cast<long>(copy.size()) < static_cast<long>(width) * height * 2)
        return;
    VodThumbnail::createThumbnail(copy.data(), path.c_str(), static_cast<unsigned>(width),
                                  static_cast<unsigned>(height));
}

} // namespace

std::atomic<int> Capturer::sThumbnailCounter{0};

// ---- CapturerOutPin ----

CapturerOutPin::CapturerOutPin(IMCComponent* component)
    : BaseOutPin(component, makeMediaType(MT_MAJOR_ANY, MT_SUBTYPE_AAC)) {}

MCRESULT CapturerOutPin::SendData(AVStreamItem* item, int64_t time) {
    IMCConnection* connection = getConnection();
    bool sent = false;
    IMCMediaSample* sample = nullptr;
    if (connection)
        connection->AllocSample(sample);
    if (sample && mbStartSegment.load()) {
        MCSampleProps* props = nullptr;
        sample->GetSampleProps(props);
        props->length = 0;
        props->type = SAMPLE_TYPE_MARKER;
        mbStartSegment.store(false);
        if (connection->SendSample(sample) != MC_OK) {
            sample->Release();
            LOG_EVENT(6, kStreamingComponentModule, 310, "%s sendMediaSamples Error\n", "SendData");
            return MC_E_FAIL;
        }
        sample = nullptr;
        connection->AllocSample(sample);
    }
    if (sample) {
        MCSampleProps* props = nullptr;
        sample->GetSampleProps(props);
        if (props->data) {
            props->length = sizeof(AVStreamItem*);
            props->type = SAMPLE_TYPE_DATA;
            props->time = time - mBaseTime;
            std::memcpy(props->data, &item, sizeof item);
            if (connection->SendSample(sample) == MC_OK)
                sent = true;
            else
                sample->Release();
        } else {
            sample->Release();
        }
    }
    if (!sent) {
        LOG_EVENT(6, kStreamingComponentModule, 310, "%s sendMediaSamples Error\n", "SendData");
        return MC_E_FAIL;
    }
    return MC_OK;
}

// ---- Capturer ----

Capturer::Capturer() {
    mClassId = CLSID_Capturer;
    addPin(new CapturerOutPin(this));
}

Capturer* Capturer::CreateInstance() {
    return new (std::nothrow) Capturer();
}

Capturer::~Capturer() {
    mbStopRequested.store(true);
    ThreadStop(true);
    if (mItem && mQueue)
        mQueue->settle();
    delete mItem;
    releasePins();
}

void Capturer::setCaptureInputForTest(ICaptureInput* input) {
    gTestInput.store(input);
}

MCRESULT Capturer::Run() {
    if (getState() == COMPONENT_STATE_RUNNING)
        return MC_OK;
    mStartTime.store(GetCurrentTimeInMilliseconds());
    mLastItemTime.store(0);
    mbStopRequested.store(false);
    BaseComponent::Run();
    const int r = ThreadRun();
    sThumbnailCounter.store(1);
    return r;
}

MCRESULT Capturer::Pause() {
    if (getState() == COMPONENT_STATE_PAUSED)
        return MC_OK;
    BaseComponent::Pause();
    ThreadPause();
    return MC_OK;
}

MCRESULT Capturer::Stop() {
    if (getState() == COMPONENT_STATE_STOPPED)
        return MC_OK;
    // A send blocked for a block on this thread gives up once this is set.
    mbStopRequested.store(true);
    BaseComponent::Stop();
    ThreadStop(true);
    if (mQueue)
        mQueue->releaseAllStream();
    return MC_OK;
}

MCRESULT Capturer::Reset() {
    return BaseComponent::Reset();
}

int Capturer::fnRoutine() {
    graph_thread::setStopFlag(&mbStopRequested);
    ICaptureInput* test = gTestInput.load();
    mInput = test ? test : &gCollectorInput;
    mQueue = AVDataQueue::getInstance();
    mInput->setFrameSize();
    mInput->setAudioSize();
    mInput->start();
    while (!CheckIfShouldExit()) {
        WaitForThreadToActivate();
        if (CheckIfShouldExit())
            break;
        if (StreamingMonitor* monitor = StreamingMonitor::getInstance())
            monitor->heartBeat(getName());
        onePass();
    }
    mInput->stop();
    graph_thread::setStopFlag(nullptr);
    return 0;
}

void Capturer::onePass() {
    if (!mItem) {
        if (!mQueue || mQueue->pop(&mItem) != 0) {
            mItem = nullptr;
            return;
        }
    }
    const long long now = GetCurrentTimeInMilliseconds();
    mLastItemTime.store(now);
    for (IMCPin* pin : mOutPins)
        if (auto* out = dynamic_cast<CapturerOutPin*>(pin))
            out->SendData(mItem, now - mStartTime.load());
    StreamingConfig* config = StreamingConfig::getInstance();
    thumbnailStep(mItem, config ? config->getVideoFrameRate() : 0.0);
    mItem->releaseAVBuffer();
    delete mItem;
    mItem = nullptr;
    // Everything downstream took the item on this thread: its frame is in the encoders, what they
    // made of it in the sinks' queues.
    mQueue->settle();
}

void Capturer::thumbnailStep(AVStreamItem* item, double frameRate) {
    if (!mbThumbnailRequested.load() || !item)
        return;
    const int counter = sThumbnailCounter.load();
    if (counter == 1)
        writeThumbnail(item);
    if (counter == static_cast<int>(frameRate * 10)) {
        mbThumbnailRequested.store(false);
        sThumbnailCounter.store(0);
        writeThumbnail(item);
    }
    sThumbnailCounter.fetch_add(1);
}
