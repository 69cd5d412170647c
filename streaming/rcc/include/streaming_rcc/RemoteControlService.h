// The operations the streaming commands of the text server reach, the records they pass and the two
// answer interfaces: reads are answered through the client's callback object, changes, starts and
// stops as a status to every notification object.
#pragma once

#include <cstdint>
#include <string>

class StreamingControlCenter;

namespace LAStreamingDefine {
struct _tagRCCHead {
    int32_t clientID = -1;
    int32_t originID = -1;
    uint64_t commandID = 0;
};
struct _tagRCCVoid : _tagRCCHead {};
struct _tagRCCBool : _tagRCCHead {
    bool value = false;
};
struct _tagRCCInt32_t : _tagRCCHead {
    int32_t value = 0;
};
struct _tagRCCDouble : _tagRCCHead {
    double value = 0.0;
};
struct _tagRCCWstring : _tagRCCHead {
    std::wstring value;
};
struct _tagRCCErrorCode : _tagRCCHead {
    int32_t value = 0;
};
struct _tagRCCConnectionsList : _tagRCCHead {
    std::wstring value;
};
struct _tagRCCCommandValueList : _tagRCCHead {
    bool captureOn = false;
    bool liveOn = false;
    bool vodOn = false;
    std::wstring url;
    std::wstring audioInput;
    int32_t maxAudioBitrate = -1;
    int32_t audioBitrate = -1;
    int32_t audioSampleRate = -1;
    std::wstring videoInput;
    int32_t maxVideoBitrate = -1;
    int32_t videoBitrate = -1;
    double videoFrameRate = -1.0;
    double maxVideoFrameRate = -1.0;
    std::wstring vodFile;
    std::wstring videoCodec;
    std::wstring audioCodec;
    std::wstring protocol;
    int32_t videoWidth = -1;
    int32_t vvRate = 3;
    int32_t veSpeed = 0;
    int32_t veBufferSize = 0;
    int32_t bufferThreshold = 0;
};
} // namespace LAStreamingDefine

class IRemoteControlServiceCallBack {
public:
    virtual ~IRemoteControlServiceCallBack() = default;
    using B = LAStreamingDefine::_tagRCCBool;
    using W = LAStreamingDefine::_tagRCCWstring;
    using I = LAStreamingDefine::_tagRCCInt32_t;
    using D = LAStreamingDefine::_tagRCCDouble;
    virtual void getClientID(int id) = 0;
    virtual void getLiveStatusCallBack(B) = 0;
    virtual void getVODStatusCallBack(B) = 0;
    virtual void getStreamingServerStatusCallBack(B) = 0;
    virtual void getProtocolCallBack(W) = 0;
    virtual void getURLCallBack(W) = 0;
    virtual void getVODFileCallBack(W) = 0;
    virtual void getAudioInputCallBack(W) = 0;
    virtual void getAudioCodecCallBack(W) = 0;
    virtual void getMaxAudioBitrateCallBack(I) = 0;
    virtual void getCurrentAudioBitrateCallBack(I) = 0;
    virtual void getAudioSampleRateCallBack(I) = 0;
    virtual void getVideoInputCallBack(W) = 0;
    virtual void getVideoCodecCallBack(W) = 0;
    virtual void getVideoBitrateCallBack(I) = 0;
    virtual void getCurrentVideoBirateCallBack(I) = 0;
    virtual void getMaxVideoFrameRateCallBack(D) = 0;
    virtual void getCurrentVideoFrameRateCallBack(D) = 0;
    virtual void getVVideoRateCallBack(I) = 0;
    virtual void getCurrentVideoWidthCallBack(I) = 0;
    virtual void getCurrentVESpeedCallBack(I) = 0;
    virtual void getCommandValueListCallBack(LAStreamingDefine::_tagRCCCommandValueList& list) = 0;
    virtual void getConnectionsListCallBack(LAStreamingDefine::_tagRCCConnectionsList) = 0;
    virtual void getRccSettingListCallBack(W) = 0;
    virtual void setRccSettingListCallBack(W) = 0;
};

class IRemoteControlServiceNotify {
public:
    virtual ~IRemoteControlServiceNotify() = default;
    using E = LAStreamingDefine::_tagRCCErrorCode;
    virtual void startLiveNotify(E) = 0;
    virtual void stopLiveNotify(E) = 0;
    virtual void startVODNotify(E) = 0;
    virtual void stopVODNotify(E) = 0;
    virtual void startCaptureNotify(E) = 0;
    virtual void stopCaptureNotify(E) = 0;
    virtual void setProtocolNotify(E) = 0;
    virtual void setURLNotify(E) = 0;
    virtual void setVODFileNotify(E) = 0;
    virtual void setAudioInputNotify(E) = 0;
    virtual void setAudioCodecNotify(E) = 0;
    virtual void setMaxAudioBitrateNotify(E) = 0;
    virtual void setCurrentAudioBitrateNotify(E) = 0;
    virtual void setAudioSampleRateNotify(E) = 0;
    virtual void setVideoInputNotify(E) = 0;
    virtual void setVideoCodecNotify(E) = 0;
    virtual void setMaxVideoBitrateNotify(E) = 0;
    virtual void setCurrentVideoBitrateNotify(E) = 0;
    virtual void setMaxVideoFrameRateNotify(E) = 0;
    virtual void setCurrentVideoFrameRateNotify(E) = 0;
    virtual void setVVideoRateNotify(E) = 0;
    virtual void setCurrentVideoWidthNotify(E) = 0;
    virtual void setLoadNotify(E) = 0;
    virtual void setSaveNotify(E) = 0;
};

class IRemoteControlService {
public:
    virtual ~IRemoteControlService() = default;
    using V = LAStreamingDefine::_tagRCCVoid;
    using W = LAStreamingDefine::_tagRCCWstring;
    using I = LAStreamingDefine::_tagRCCInt32_t;
    using D = LAStreamingDefine::_tagRCCDouble;
    virtual void getLiveStatus(V) = 0;
    virtual void startLive(V) = 0;
    virtual void stopLive(V) = 0;
    virtual void getVODStatus(V) = 0;
    virtual void startVOD(V) = 0;
    virtual void stopVOD(V) = 0;
    virtual void getCaptureStatus(V) = 0;
    virtual void startCapture(V) = 0;
    virtual void stopCapture(V) = 0;
    virtual void getProtocol(V) = 0;
    virtual void setProtocol(W) = 0;
    virtual void getURL(V) = 0;
    virtual void setURL(W) = 0;
    virtual void getVODFile(V) = 0;
    virtual void setVODFile(W) = 0;
    virtual void getAudioInput(V) = 0;
    virtual void setAudioInput(W) = 0;
    virtual void getAudioCodec(V) = 0;
    virtual void setAudioCodec(W) = 0;
    virtual void getMaxAudioBitrate(V) = 0;
    virtual void setMaxAudioBitrate(I) = 0;
    virtual void getCurrentAudioBitrate(V) = 0;
    virtual void setCurrentAudioBitrate(I) = 0;
    virtual void getAudioSampleRate(V) = 0;
    virtual void setAudioSampleRate(I) = 0;
    virtual void getVideoInput(V) = 0;
    virtual void setVideoInput(W) = 0;
    virtual void getVideoCodec(V) = 0;
    virtual void setVideoCodec(W) = 0;
    virtual void getMaxVideoBitrate(V) = 0;
    virtual void setMaxVideoBitrate(I) = 0;
    virtual void getCurrentVideoBitrate(V) = 0;
    virtual void setCurrentVideoBitrate(I) = 0;
    virtual void getMaxVideoFrameRate(V) = 0;
    virtual void setMaxVideoFrameRate(D) = 0;
    virtual void getCurrentVideoFrameRate(V) = 0;
    virtual void setCurrentVideoFrameRate(D) = 0;
    virtual void getVVideoRate(V) = 0;
    virtual void setVVideoRate(I) = 0;
    virtual void getCurrentVideoWidth(V) = 0;
    virtual void setCurrentVideoWidth(I) = 0;
    virtual void getCurrentVESpeed(V) = 0;
    virtual void getCurrentVEBufferSize(V) = 0;
    virtual void getCommandValueList(V) = 0;
    virtual void getConnectionsList(V) = 0;
    virtual void getRccSettingList(W) = 0;
    virtual void setRccSettingList(W) = 0;
    virtual void registerCallback(IRemoteControlServiceCallBack* callback) = 0;
    virtual void registerNotify(IRemoteControlServiceNotify* notify) = 0;
    virtual void registerStreamingControlCenter(StreamingControlCenter* centre) = 0;
};
