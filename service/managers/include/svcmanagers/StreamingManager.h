// The project's streaming settings for the panels (interface 105): URL, stream key, URL-is-full flag,
// encode preset, video and audio source, VOD name. The sources are routed to the switcher's streaming
// output (4) when they are set and when the settings are read. The URL and key are never logged.
#pragma once

#include <svcmanagers/ListManagerCore.h>

#include "IStreamingManager.h"

class IDataListManager;
class IStreamingSetting;
class ISystemSetup;

class StreamingManager : public IStreamingManager {
public:
    static constexpr int kStreamingOutput = 4;
    static constexpr int kAudioArea = 3;

    StreamingManager();
    explicit StreamingManager(IDataListManager* registry);

    void setStreamingURL(LAStreamingDefine::_tagStrandIntParam param) override;
    void setStreamingURLIsFull(LAStreamingDefine::_tagUrlIsFull param) override;
    void setStreamingKey(LAStreamingDefine::_tagStrandIntParam param) override;
    void setEncodePresetID(LAStreamingDefine::_tagEncodePresetID param) override;
    void setVideoSource(LAStreamingDefine::_tagStreamingVideoSource param) override;
    void setAudioSource(LAStreamingDefine::_tagStreamingAudioSource param) override;
    void setVODName(LAStreamingDefine::_tagStrandIntParam param) override;
    void getStreamingParam(int clientID) override;
    void registerCallBack(IStreamingManagerCallBack* callback) override;
    void unregisterCallBack(int clientID) override;

    // The switcher's source type for a streaming source value: 0 for 1, 1 for any other.
    static int routingType(int source) { return source == 1 ? 0 : 1; }

private:
    // Store and save one setting; a failed save puts the old value back.
    template <typename V>
    bool store(const char* op, V (IStreamingSetting::*get)(), void (IStreamingSetting::*set)(V), V value);
    void routeVideo(int source);
    void routeAudio(int source);

    svcmanagers::ManagerClients<IStreamingManagerCallBack> mClients;
    IDataListManager* mRegistry;
    IStreamingSetting* mSettings;
    ISystemSetup* mSetup;
};
