#include <streaming_control/VODGraphBuilder.h>

#include <streaming_common/StreamingConfig.h>
#include <streaming_common/StreamingMonitor.h>

#include <streaming_capture/AVDataQueue.h>

#include <cmnfw/ILogManager.h>

namespace {
// How long a stop waits for the frames captured before it to reach the file. Under load the capture
// queue holds seconds of frames (the encoders run behind the card); a capture that stalls outright
// does not hold the stop longer than this.
constexpr std::chrono::milliseconds kDrainGuard{5000};
} // namespace

VODGraphBuilder::~VODGraphBuilder() {
    stopEventThread();
    if (mpMP4Muxer) {
        removeComponent(mpMP4Muxer); // drops the graph's and the member's reference
        mpMP4Muxer = nullptr;
    }
    // Instances of an earlier failed build hold only the graph's reference.
    for (IMCComponent* component : componentList()) {
        component->AddRef();
        removeComponent(component);
    }
    cleanPinAndConnection();
    mVODConnectionList.clear();
}

MCRESULT VODGraphBuilder::addMP4Muxer() {
    if (mpMP4Muxer) {
        mpMP4Muxer->Release();
        mpMP4Muxer = nullptr;
    }
    mpMP4Muxer = MP4Muxer::CreateInstance();
    if (!mpMP4Muxer)
        return MC_E_FAIL;
    return AddFilter(mpMP4Muxer, L"MP4Muxer");
}

MCRESULT VODGraphBuilder::buildGraph() {
    MCRESULT r = addMP4Muxer();
    if (r < 0)
        return r;
    GraphConnector* vod = captureVODConnector();
    const int links[2][4] = {{0, 0, 8, 10}, {1, 1, 640000, 10}};
    for (const auto& l : links) {
        IMCConnection* c = nullptr;
        r = connectTwoComponent(vod, mpMP4Muxer, l[0], l[1], l[2], l[3], &c, false);
        if (c)
            mVODConnectionList.push_back(c);
        if (r < 0)
            return r;
    }
    return MC_OK;
}

MCRESULT VODGraphBuilder::initMP4Muxer() {
    if (!mpMP4Muxer)
        return MC_E_FAIL;
    const std::string name = StreamingConfig::getInstance()->getFileName();
    return mpMP4Muxer->mp4Init(name.c_str());
}

MCRESULT VODGraphBuilder::play() {
    MCRESULT r = BaseGraphBuilder::play();
    if (r != MC_OK)
        return r;
    if ((r = initMP4Muxer()) != MC_OK)
        return r;
    if (StreamingMonitor* monitor = StreamingMonitor::getInstance())
        monitor->onUpdate(UPDATE_RESTART_VIDEO_ENCODER);
    return captureVODConnector()->Run();
}

void VODGraphBuilder::drain() {
    // The frames the card gave before the stop are still on their way when the encoders run behind:
    // they are the recording's last seconds, so they go into the file before it is closed. Frames
    // captured meanwhile may join them (a frame or two, the time of the last pass).
    if (AVDataQueue* queue = AVDataQueue::getInstance()) {
        const uint64_t captured = queue->accepted();
        if (!queue->waitSettled(captured, kDrainGuard))
            LOG_EVENT(6, kStreamingComponentModule, 310,
                      "VOD stop: the frames captured before it did not pass the capture in %lld ms\n",
                      static_cast<long long>(kDrainGuard.count()));
    }
    if (mpMP4Muxer && !mpMP4Muxer->waitQueueEmpty(kDrainGuard))
        LOG_EVENT(6, kStreamingComponentModule, 310, "VOD stop: the recording queue did not empty in %lld ms\n",
                  static_cast<long long>(kDrainGuard.count()));
}

MCRESULT VODGraphBuilder::stop() {
    drain();
    captureVODConnector()->Stop();
    if (mpMP4Muxer) {
        mpMP4Muxer->Stop();
        mpMP4Muxer->Reset();
    }
    return MC_OK;
}
