// The three line controllers of the control centre: capture, recording (VOD) and live. Each keeps its
// line's running flag and mirrors it to the streaming monitor. The live controller is also the RTMP
// engine's graph controller: it gets a fresh RTMP controller and live graph at every start, and answers
// the engine's callbacks (sender, play, stop, close, buffer length, remote calls, authentication).
#pragma once

#include <streaming_common/StreamingMonitor.h>
#include <streaming_control/CaptureGraphBuilder.h>
#include <streaming_control/LiveGraphBuilder.h>
#include <streaming_control/RtmpServerController.h>
#include <streaming_control/VODGraphBuilder.h>

#include <atomic>
#include <memory>
#include <mutex>

class SccBaseController {
public:
    virtual ~SccBaseController() = default;
    virtual int toggle(bool on) = 0;
    virtual bool isRunning() { return mbRunning.load(); }

protected:
    std::atomic<bool> mbRunning{false};
};

class CaptureController : public SccBaseController {
public:
    // 1 when the capture is already in the asked state, else the builder's result.
    int toggle(bool on) override;
    void OnUpdate(tagUpdateTypeEnum type);
    MCRESULT changeLiveConnectorStatus(bool on);
    MCRESULT changeVODConnectorStatus(bool on);
    CaptureGraphBuilder& builder() { return mBuilder; }

private:
    std::mutex mMutex;
    CaptureGraphBuilder mBuilder;
};

class VODController : public SccBaseController {
public:
    int toggle(bool on) override;
    VODGraphBuilder& builder() { return mBuilder; }

private:
    std::mutex mMutex;
    VODGraphBuilder mBuilder;
};

class LiveController : public SccBaseController, public NS::IRtmpGraphController {
public:
    ~LiveController() override;

    int toggle(bool on) override;
    int initialize();
    void onUpdate(tagUpdateTypeEnum type);

    int AddRef() override { return 0; }
    int Release() override { return 0; }
    int OnSetSender(const NS::IUniversalDataSender* sender) override;
    int OnPlay() override;
    int OnTogglePause() override { return 0; }
    int OnSeek() override { return 0; }
    int OnCall(const signed char* name, const NS::IRtmpObject* command, const NS::IRtmpObject* optional,
               NS::IRtmpObject* response) override;
    int OnPlay2() override { return 5; }
    int OnStop() override;
    int OnClose() override;
    int OnBufferLength(unsigned length) override;
    int OnAuthRequest(const signed char* name, NS::_tagRTMPAUTHINFO* info) override;

    // The live graph of the current start (tests); null before the first start.
    LiveGraphBuilder* builder();

private:
    std::mutex mMutex; // the two owned objects against the engine's callbacks
    std::unique_ptr<RtmpServerController> mpRtmpServerController;
    const NS::IUniversalDataSender* mpLastSender = nullptr;
    std::unique_ptr<LiveGraphBuilder> mpLiveGraphBuilder;
};
