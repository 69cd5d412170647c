// The live line's side of the RTMP publisher: RtmpServerController owns the publishing engine and the
// observer that receives its events; the live controller makes a fresh one at every live start, links
// itself as the graph controller and calls toggleLiveStreaming. The engine binds nothing (its port 0
// and server address are taken and ignored) and publishes on a thread of its own; a lost connection
// reaches MainObserver::OnClientDisconnect, which reports the network loss to the streaming monitor.
//
// The controller releases its engine when it goes (after the stop): left to the engine, every live
// start would leave an engine with its threads and connection behind. Log lines carry the publish URL,
// never the stream key.
#pragma once

#include <rtmppub/NetworkStreaming.h>

#include <mutex>
#include <string>

namespace NS = MainConcept::NetworkStreaming;

class MainObserver : public NS::IRtmpServerObserver, public NS::IRtmpClientsObserver {
public:
    MainObserver() = default;
    ~MainObserver() override;

    void setIRtmpGraphController(NS::IRtmpGraphController* controller);

    void OnServerStartup() override;
    void OnServerClose() override;
    void RequestRtmpControllerInterface(long id, const NS::IRtmpGraphController** out) override;
    void OnClientsCountOverflow() override;
    void OnNewClientConnection(long id, const signed char* clientAddress) override;
    void OnClientDisconnect(long id) override;
    void OnData(long id, const signed char* data, int length, bool isServerResponse) override;

private:
    std::mutex mMutex;
    NS::IRtmpGraphController* mpGraphController = nullptr;
};

class RtmpServerController {
public:
    // The engine parameter 3: the key block. The publisher uses none; the block is passed empty.
    static const unsigned char KeyStorage[257];

    RtmpServerController() = default;
    ~RtmpServerController();
    RtmpServerController(const RtmpServerController&) = delete;
    RtmpServerController& operator=(const RtmpServerController&) = delete;

    void setIRtmpGraphController(NS::IRtmpGraphController* controller);
    int createRTMPServer();
    int initRTMP();
    // 0, or 0x80000001 (the engine refused the record), 0x80000004 (no configuration, or a stop
    // without an engine), 0x80000006 (no engine could be made or started).
    int toggleLiveStreaming(bool on);
    bool hasEngine();

private:
    MainObserver mObserver;
    NS::IRtmpServerEngine* mpRTMPServerEngine = nullptr;
    std::mutex mMutex;
};

// The RTMP user name and password from the system configuration file ("rtmpUser", default "user";
// "rtmpPassword", default "guest"), as the graph controller answers an authentication request.
int fillRtmpAuthInfo(NS::_tagRTMPAUTHINFO* info);
