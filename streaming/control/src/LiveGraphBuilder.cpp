#include <streaming_control/LiveGraphBuilder.h>

#include <streaming_common/StreamingConfig.h>
#include <streaming_common/StreamingMonitor.h>

#include <cmnfw/ILogManager.h>
#include <mediacodec/frame.h>

namespace {
const char kModule[] = "StreamingController";
// The live encoder's input: the decoder's pictures (see the header).
const unsigned kLiveFourcc = mc::fourcc("UYVY");
} // namespace

LiveGraphBuilder::~LiveGraphBuilder() {
    stopEventThread();
    stopSpeedController();
    mBuiltRenderer.store(nullptr);
    // The monitor forgets the pins before they go.
    if (StreamingMonitor* monitor = StreamingMonitor::getInstance()) {
        monitor->registerSpeedMonitor(nullptr, nullptr);
        monitor->setNetRendererAudioPin(nullptr);
    }
    for (IMCComponent** member : {reinterpret_cast<IMCComponent**>(&mpAVCEncoderLive),
                                  reinterpret_cast<IMCComponent**>(&mpAVCDecoder),
                                  reinterpret_cast<IMCComponent**>(&mpNetRenderer)}) {
        if (*member) {
            removeComponent(*member);
            *member = nullptr;
        }
    }
    for (IMCComponent* component : componentList()) {
        component->AddRef();
        removeComponent(component);
    }
    cleanPinAndConnection();
    mLiveConnectionList.clear();
}

bool LiveGraphBuilder::hasSpeedController() {
    std::lock_guard<std::mutex> lock(mSpeedMutex);
    return mpSpeedController != nullptr;
}

void LiveGraphBuilder::stopSpeedController() {
    std::unique_ptr<SpeedController> old;
    {
        std::lock_guard<std::mutex> lock(mSpeedMutex);
        old = std::move(mpSpeedController);
    }
    if (old)
        old->stop();
}

MCRESULT LiveGraphBuilder::addAVCDecoder() {
    if (mpAVCDecoder) {
        mpAVCDecoder->Release();
        mpAVCDecoder = nullptr;
    }
    mpAVCDecoder = AVCDecoder::CreateInstance();
    if (!mpAVCDecoder)
        return MC_E_FAIL;
    return AddFilter(mpAVCDecoder, L"AVCDecoder");
}

MCRESULT LiveGraphBuilder::addAVCEncoderLive(double frameRate, int bitRateKbps, unsigned fourcc) {
    if (mpAVCEncoderLive) {
        mpAVCEncoderLive->Release();
        mpAVCEncoderLive = nullptr;
    }
    mpAVCEncoderLive = AVCEncoder::CreateInstance();
    if (!mpAVCEncoderLive)
        return MC_E_FAIL;
    const MCRESULT r = AddFilter(mpAVCEncoderLive, L"AVCEncoderLive");
    if (r != MC_OK)
        return r;
    StreamingConfig* config = StreamingConfig::getInstance();
    return mpAVCEncoderLive->SetDefaultEncoderSettingExt(static_cast<unsigned>(config->getWidthSize()),
                                                         static_cast<unsigned>(config->getHeightSize()),
                                                         fourcc, static_cast<float>(frameRate), bitRateKbps);
}

MCRESULT LiveGraphBuilder::addNetRenderer() {
    if (mpNetRenderer) {
        mpNetRenderer->Release();
        mpNetRenderer = nullptr;
    }
    mpNetRenderer = NetRenderer::CreateInstance();
    if (!mpNetRenderer)
        return MC_E_FAIL;
    initNetrenderer();
    return AddFilter(mpNetRenderer, L"NetRenderer");
}

MCRESULT LiveGraphBuilder::buildGraph() {
    StreamingConfig* config = StreamingConfig::getInstance();
    MCRESULT r;
    if ((r = addAVCDecoder()) < 0 ||
        (r = addAVCEncoderLive(config->getVideoFrameRate(), config->getVideoBitRate(), kLiveFourcc)) < 0 ||
        (r = addNetRenderer()) < 0)
        return r;
    GraphConnector* live = captureLiveConnector();
    struct Link {
        IMCComponent* up;
        IMCComponent* down;
        int out, in, size, count;
    };
    const Link links[] = {
        {live, mpAVCDecoder, 1, 0, 640000, 64},
        {mpAVCDecoder, mpAVCEncoderLive, 0, 0, 20, 64},
        {live, mpNetRenderer, 0, 0, 3000, 64},
    };
    for (size_t i = 0; i < 3; ++i) {
        IMCConnection* c = nullptr;
        r = connectTwoComponent(links[i].up, links[i].down, links[i].out, links[i].in, links[i].size,
                                links[i].count, &c, false);
        if (c)
            mLiveConnectionList.push_back(c);
        if (r < 0)
            return r;
        if (i == 2 && c)
            if (StreamingMonitor* monitor = StreamingMonitor::getInstance())
                monitor->setNetRendererAudioPin(
                    dynamic_cast<IMonitoredRendererPin*>(c->getPin(PIN_DIRECTION_INPUT)));
    }
    IMCConnection* c = nullptr;
    r = connectAVCEncoderLiveToNetRenderer(640000, 128, &c);
    if (c)
        mLiveConnectionList.push_back(c);
    if (r < 0)
        return r;
    mBuiltRenderer.store(mpNetRenderer);
    return MC_OK;
}

MCRESULT LiveGraphBuilder::connectAVCEncoderLiveToNetRenderer(int blockSize, int blockCount,
                                                              IMCConnection** connOut) {
    if (connOut)
        *connOut = nullptr;
    IMCPin* out = nullptr;
    IMCPin* in = nullptr;
    if (!mpAVCEncoderLive || !mpNetRenderer ||
        mpAVCEncoderLive->getPin(0, PIN_DIRECTION_OUTPUT, out) != MC_OK || !out ||
        mpNetRenderer->getPin(1, PIN_DIRECTION_INPUT, in) != MC_OK || !in)
        return MC_E_FAIL;
    out->AddRef();
    in->AddRef();
    MemBuffStreamConnection* connection = MemBuffStreamConnection::CreateInstance(blockCount, blockSize);
    MCRESULT r = MC_E_FAIL;
    if (connection) {
        r = BaseGraphBuilder::ConnectDirect(out, in, connection);
        if (r == MC_OK) {
            if (connOut)
                *connOut = connection;
            else
                connection->Release();
            connection->SetLogON(false, false, false);
            if (StreamingMonitor* monitor = StreamingMonitor::getInstance())
                monitor->registerSpeedMonitor(dynamic_cast<IMonitoredRendererPin*>(in), connection);
        } else {
            connection->Release();
        }
    }
    out->Release();
    in->Release();
    return r;
}

MCRESULT LiveGraphBuilder::play() {
    MCRESULT r = BaseGraphBuilder::play();
    if (r != MC_OK)
        return r;
    stopSpeedController();
    StreamingConfig* config = StreamingConfig::getInstance();
    auto speed = std::make_unique<SpeedController>();
    speed->start(static_cast<unsigned>(config->getIntervalTime()));
    speed->setMaxBitRate(config->getMaxVideoBitRate());
    {
        std::lock_guard<std::mutex> lock(mSpeedMutex);
        mpSpeedController = std::move(speed);
    }
    captureLiveConnector()->Run();
    return MC_OK;
}

MCRESULT LiveGraphBuilder::stop() {
    stopSpeedController();
    captureLiveConnector()->Stop();
    if (mpAVCDecoder) {
        mpAVCDecoder->changeStateAVCDecoder(COMPONENT_STATE_STOPPED);
        mpAVCDecoder->Reset();
    }
    if (mpAVCEncoderLive) {
        mpAVCEncoderLive->changeStateAVCEncoder(COMPONENT_STATE_STOPPED);
        mpAVCEncoderLive->Reset();
    }
    if (mpNetRenderer) {
        LOG_EVENT(6, "StreamingCollector", 201, "NetRenderer stop...");
        mpNetRenderer->Stop();
        LOG_EVENT(6, "StreamingCollector", 201, "NetRenderer stop success");
    }
    return MC_OK;
}

void LiveGraphBuilder::updateSender(const void* sender) {
    mpDataSender = sender;
}

MCRESULT LiveGraphBuilder::setRendererParam(const _MCGUID& id, const void* value, unsigned size) {
    IMCComponentConfig* config = configOf(mpNetRenderer);
    if (!config)
        return MC_E_NOTIMPL;
    const MCRESULT r = config->setParam(&id, value, size);
    config->Release();
    return r;
}

MCRESULT LiveGraphBuilder::initNetrenderer() {
    if (!mpNetRenderer)
        return MC_E_FAIL;
    setServerWorkingMode(0);
    setServerOutgoingInterface();
    return setRendererParam(MCNR_RtmpDataConsumer, mpDataSender, 8);
}

MCRESULT LiveGraphBuilder::setServerWorkingMode(unsigned mode) {
    return setRendererParam(MCNR_SetStreamingMode, &mode, 4);
}

MCRESULT LiveGraphBuilder::setServerOutgoingInterface() {
    IMCComponentConfig* config = configOf(mpNetRenderer);
    if (!config)
        return MC_E_NOTIMPL;
    config->Release();
    return MC_OK;
}

MCRESULT LiveGraphBuilder::setBufferLength(unsigned ms) {
    if (!mpNetRenderer)
        return MC_OK;
    IMCComponentConfig* config = configOf(mpNetRenderer);
    if (!config) {
        LOG_EVENT(6, kModule, 320, "RESULT LiveGraphBuilder::%s, pRendererConfig = NULL\n",
                  "setBufferLength");
        return MC_E_NOTIMPL;
    }
    const MCRESULT r = config->setParam(&MCNR_RtmpBufferingTime, &ms, 4);
    config->Release();
    return r;
}

MCRESULT LiveGraphBuilder::onUpdateEncodeSetting() {
    StreamingConfig* config = StreamingConfig::getInstance();
    IMCComponent* found = nullptr;
    const MCRESULT r = FindFilterByName(L"AVCEncoderLive", &found);
    auto* encoder = dynamic_cast<AVCEncoder*>(found);
    if (r != MC_OK || !encoder)
        return r != MC_OK ? r : MC_E_INVALIDARG;
    return encoder->updateSettings(
        static_cast<unsigned>(config->getWidthSize()), static_cast<unsigned>(config->getHeightSize()),
        kLiveFourcc, static_cast<float>(config->getVideoFrameRate()), config->getVideoBitRate());
}
