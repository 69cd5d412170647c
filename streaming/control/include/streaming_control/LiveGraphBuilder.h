// The live graph: the H.264 decoder and the live encoder behind the capture-to-live connector, and the
// network renderer that publishes audio and video through the RTMP engine's data sender. A fresh
// builder serves every live start; its graph is built at the first play, after the engine handed its
// data sender over, and a speed controller adapts the live encoder while it plays.
//
// The decoder delivers UYVY pictures (the codec layer's decoder), so the live encoder takes UYVY
// input: configured for I420, every decoded picture would have the wrong size and be skipped.
#pragma once

#include <streaming_control/SpeedController.h>
#include <streaming_graph/AVCDecoder.h>
#include <streaming_graph/AVCEncoder.h>
#include <streaming_graph/GraphBuilder.h>
#include <streaming_graph/NetRenderer.h>

#include <atomic>
#include <memory>
#include <mutex>

class LiveGraphBuilder : public BaseGraphBuilder {
public:
    LiveGraphBuilder() = default;
    LiveGraphBuilder(const LiveGraphBuilder&) : BaseGraphBuilder() {}
    LiveGraphBuilder& operator=(const LiveGraphBuilder&) { return *this; }
    ~LiveGraphBuilder() override;

    MCRESULT buildGraph() override;
    MCRESULT play() override;
    MCRESULT stop() override;
    MCRESULT connectAVCEncoderLiveToNetRenderer(int blockSize, int blockCount, IMCConnection** connOut);
    void updateSender(const void* sender);
    MCRESULT initNetrenderer();
    MCRESULT setServerWorkingMode(unsigned mode);
    MCRESULT setServerOutgoingInterface();
    MCRESULT setBufferLength(unsigned ms);
    MCRESULT onUpdateEncodeSetting();
    MCRESULT InitInstance() { return MC_OK; }
    MCRESULT onEventReceived(EventProps) override { return MC_OK; }

    MCRESULT addAVCDecoder();
    MCRESULT addAVCEncoderLive(double frameRate, int bitRateKbps, unsigned fourcc);
    MCRESULT addNetRenderer();

    // The renderer once the graph is built (other threads may ask while the engine's thread builds).
    NetRenderer* renderer() { return mBuiltRenderer.load(); }
    bool hasSpeedController();

private:
    MCRESULT setRendererParam(const _MCGUID& id, const void* value, unsigned size);
    void stopSpeedController();

    NetRenderer* mpNetRenderer = nullptr;
    std::atomic<NetRenderer*> mBuiltRenderer{nullptr};
    AVCEncoder* mpAVCEncoderLive = nullptr;
    AVCDecoder* mpAVCDecoder = nullptr;
    const void* mpDataSender = nullptr;
    std::mutex mSpeedMutex;
    std::unique_ptr<SpeedController> mpSpeedController;
};
