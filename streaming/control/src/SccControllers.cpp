/*
 * Switches capture, recording and live streaming on and off, and reports each successful switch to
 * StreamingMonitor. Capture and recording drive their graph builder directly and hold their mutex
 * for the whole switch. Live streaming builds a new RTMP server and graph builder for each start;
 * the server then drives the graph through the On... callbacks, which hand over the sender and
 * play or stop it. Because of these callbacks the live controller never holds its mutex while it
 * starts, stops or destroys the server.
 */
#include <streaming_control/SccControllers.h>

#include <streaming_capture/AVCollector.h>

#include <cmnfw/ILogManager.h>

#include <cstdio>
#include <strings.h>

namespace {
const char kModule[] = "StreamingController";
}

// ---- capture ----

int CaptureController::toggle(bool on) {
    // Held across play and stop, so two callers cannot both pass the test below and start the
    // graph twice.
    std::lock_guard<std::mutex> lock(mMutex);
    if (on == mbRunning.load())
        return 1;
    const MCRESULT r = on ? mBuilder.play() : mBuilder.stop();
    // After a failure the flag and the monitor keep the old state, so the same request can be made
    // again.
    if (r == MC_OK) {
        mbRunning.store(on);
        if (StreamingMonitor* monitor = StreamingMonitor::getInstance())
            monitor->setCaptureStatus(on);
    }
    return r;
}

// Takes no mutex, so an update does not wait for a play or stop under way in toggle.
void CaptureController::OnUpdate(tagUpdateTypeEnum type) {
    switch (type) {
    case UPDATE_CAPTURE_SOURCE:
        if (AVCollector* collector = AVCollector::getInstance())
            collector->updateSource();
        break;
    case UPDATE_RESTART_VIDEO_ENCODER:
        mBuilder.restartAVCEncoder();
        break;
    case UPDATE_RECORDING_THUMBNAIL:
        mBuilder.createThumbnail();
        break;
    default:
        break;
    }
}

MCRESULT CaptureController::changeLiveConnectorStatus(bool on) {
    return BaseGraphBuilder::changeCaptureLiveConnectorStatus(on);
}

MCRESULT CaptureController::changeVODConnectorStatus(bool on) {
    return BaseGraphBuilder::changeCaptureVODConnectorStatus(on);
}

// ---- recording ----

int VODController::toggle(bool on) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (on == mbRunning.load())
        return 0;
    StreamingMonitor* monitor = StreamingMonitor::getInstance();
    MCRESULT r;
    if (on) {
        // Asked for before play, so the request goes out even if play then fails.
        if (monitor)
            monitor->onUpdate(UPDATE_RECORDING_THUMBNAIL);
        r = mBuilder.play();
    } else {
        r = mBuilder.stop();
    }
    if (r == MC_OK) {
        mbRunning.store(on);
        if (monitor)
            monitor->setVodRecordStatus(on);
    }
    return r;
}

// ---- live ----

LiveController::~LiveController() {
    // The server goes first, while the builder is still in place for its last callbacks. It is
    // moved out under the lock but destroyed outside it, since a callback that calls builder()
    // would otherwise lock the same mutex twice and hang.
    std::unique_ptr<RtmpServerController> rtmp;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        rtmp = std::move(mpRtmpServerController);
    }
    rtmp.reset();
    // Stops the graph if live is still marked as running. This needs mpLiveGraphBuilder, so it
    // comes before the builder is moved out.
    OnClose();
    // Declared outside the locked block, so the builder is destroyed after the mutex is released.
    std::unique_ptr<LiveGraphBuilder> builder;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        builder = std::move(mpLiveGraphBuilder);
    }
}

// The lock covers just the read of the pointer, which leaves the callbacks free to play or stop
// without holding it. Ownership stays with the controller.
LiveGraphBuilder* LiveController::builder() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mpLiveGraphBuilder.get();
}

int LiveController::initialize() {
    // The old objects go outside the lock: releasing the engine may call back (OnStop, OnClose).
    std::unique_ptr<RtmpServerController> oldRtmp;
    std::unique_ptr<LiveGraphBuilder> oldBuilder;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        oldRtmp = std::move(mpRtmpServerController);
    }
    oldRtmp.reset();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        oldBuilder = std::move(mpLiveGraphBuilder);
    }
    oldBuilder.reset();
    std::unique_ptr<RtmpServerController> rtmp(new (std::nothrow) RtmpServerController());
    std::unique_ptr<LiveGraphBuilder> builder(new (std::nothrow) LiveGraphBuilder());
    // With nothrow a failed allocation gives null instead of an exception. The old pair is already
    // gone by then, so both members stay empty.
    if (!rtmp || !builder)
        return -1;
    // Set before the server is stored, so no other thread can find a server without its callback
    // target.
    rtmp->setIRtmpGraphController(this);
    std::lock_guard<std::mutex> lock(mMutex);
    mpRtmpServerController = std::move(rtmp);
    mpLiveGraphBuilder = std::move(builder);
    // The old sender arrived through the previous server's callback and must not outlast it.
    mpLastSender = nullptr;
    return 0;
}

int LiveController::toggle(bool on) {
    if (on == mbRunning.load())
        return 0;
    if (on && initialize() != 0)
        return -1;
    RtmpServerController* rtmp;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        rtmp = mpRtmpServerController.get();
    }
    if (!rtmp)
        return static_cast<int>(0x80000004u);
    // Not under the lock: a stop joins the publishing thread, which may be in a callback.
    const int r = rtmp->toggleLiveStreaming(on);
    if (r != 0)
        return r;
    // Changed only after the server has finished. During a stop the flag is therefore still true
    // in the callbacks, and OnClose stops the graph instead of returning early.
    mbRunning.store(on);
    if (StreamingMonitor* monitor = StreamingMonitor::getInstance()) {
        monitor->setLiveStatus(on);
        monitor->resetAllHeartBeat();
    }
    return 0;
}

void LiveController::onUpdate(tagUpdateTypeEnum type) {
    if (type != UPDATE_ENCODER_SETTINGS)
        return;
    if (LiveGraphBuilder* b = builder())
        b->onUpdateEncodeSetting();
}

int LiveController::OnSetSender(const NS::IUniversalDataSender* sender) {
    LOG_EVENT(6, kModule, 200, "RTMPSERVERRESULT LiveController::%s, pSender = %p\n", "OnSetSender",
              static_cast<const void*>(sender));
    if (!sender) {
        LOG_EVENT(6, kModule, 320, "RTMPSERVERRESULT LiveController::%s, pSender = NULL\n", "OnSetSender");
        return 1;
    }
    // Held through updateSender, so initialize cannot take the builder away between the test and
    // the call.
    std::lock_guard<std::mutex> lock(mMutex);
    mpLastSender = sender;
    if (mpLiveGraphBuilder)
        mpLiveGraphBuilder->updateSender(sender);
    LOG_EVENT(6, kModule, 210, "RTMPSERVERRESULT LiveController::%s\n", "OnSetSender");
    return 0;
}

int LiveController::OnPlay() {
    LiveGraphBuilder* b = builder();
    // The conditional applies to the whole && expression, so a missing builder gives 1 here.
    // OnStop and OnClose give 0 in that case, as there is nothing to stop.
    return b && b->play() == MC_OK ? 0 : 1;
}

int LiveController::OnStop() {
    LOG_EVENT(6, kModule, 200, "%s In\n", "OnStop");
    LiveGraphBuilder* b = builder();
    const MCRESULT r = b ? b->stop() : MC_OK;
    LOG_EVENT(6, kModule, 210, "%s Out\n", "OnStop");
    return r == MC_OK ? 0 : 1;
}

int LiveController::OnClose() {
    if (!mbRunning.load())
        return 0;
    LiveGraphBuilder* b = builder();
    return b && b->stop() != MC_OK ? 1 : 0;
}

int LiveController::OnBufferLength(unsigned length) {
    LiveGraphBuilder* b = builder();
    return b && b->setBufferLength(length) == MC_OK ? 0 : 1;
}

int LiveController::OnCall(const signed char* name, const NS::IRtmpObject* command,
                           const NS::IRtmpObject* optional, NS::IRtmpObject* response) {
    LOG_EVENT(6, kModule, 200,
              "RTMPSERVERRESULT LiveController::%s, pCommandName = %p, pCommandObject = %p, pOptional = %p, "
              "pResponse = %p\n",
              "OnCall", static_cast<const void*>(name), static_cast<const void*>(command),
              static_cast<const void*>(optional), static_cast<void*>(response));
    if (name && response) {
        const char* text = reinterpret_cast<const char*>(name);
        std::printf("Receive unknown command: %s", text);
        // Added before the name is compared, so a command that is turned down below also gets this
        // entry.
        response->AddEntry(0, 1, 0, -1);
        if (strcasecmp(text, "_checkbw") == 0) {
            LOG_EVENT(6, kModule, 210, "RTMPSERVERRESULT LiveController::%s, return ServerRtmpOk\n",
                      "OnCall");
            return 0;
        }
    }
    // Reached for missing arguments and equally for a command other than _checkbw.
    LOG_EVENT(
        6, kModule, 320,
        "RTMPSERVERRESULT LiveController::%s, pCommandName && pResponse = false, return ServerRtmpError",
        "OnCall");
    return 1;
}

int LiveController::OnAuthRequest(const signed char*, NS::_tagRTMPAUTHINFO* info) {
    fillRtmpAuthInfo(info);
    return 0;
}
