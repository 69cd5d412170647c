// The remote-control service: the streaming settings with the checks of each value, the starts and
// stops of the three lines through the control centre, and the settings list behind LIST, SAVE and
// LOAD.
//
// Safeguards:
//  - SAVE and LOAD files must lie inside LastData.sav's folder and the recording file inside the VOD
//    folder, after their paths are canonicalised (the service runs as root for any local client);
//  - LOAD applies every value through its setter's checks; a refused value is logged and the current
//    one kept;
//  - a live stop that has started counts as success for PUBLISHER STOP and CAPTURE STOP.
#pragma once

#include <streaming_rcc/RemoteControlService.h>

#include <ptc/ClientNotify.h>

#include <list>
#include <string>

class IMonitoredControlCenter;

class RemoteControlService : public IRemoteControlService {
public:
    RemoteControlService() = default;
    ~RemoteControlService() override;

#define RCC_OP(op, T) void op(T) override;
    RCC_OP(getLiveStatus, V)
    RCC_OP(startLive, V)
    RCC_OP(stopLive, V)
    RCC_OP(getVODStatus, V)
    RCC_OP(startVOD, V)
    RCC_OP(stopVOD, V)
    RCC_OP(getCaptureStatus, V)
    RCC_OP(startCapture, V)
    RCC_OP(stopCapture, V)
    RCC_OP(getProtocol, V)
    RCC_OP(setProtocol, W)
    RCC_OP(getURL, V)
    RCC_OP(setURL, W)
    RCC_OP(getVODFile, V)
    RCC_OP(setVODFile, W)
    RCC_OP(getAudioInput, V)
    RCC_OP(setAudioInput, W)
    RCC_OP(getAudioCodec, V)
    RCC_OP(setAudioCodec, W)
    RCC_OP(getMaxAudioBitrate, V)
    RCC_OP(setMaxAudioBitrate, I)
    RCC_OP(getCurrentAudioBitrate, V)
    RCC_OP(setCurrentAudioBitrate, I)
    RCC_OP(getAudioSampleRate, V)
    RCC_OP(setAudioSampleRate, I)
    RCC_OP(getVideoInput, V)
    RCC_OP(setVideoInput, W)
    RCC_OP(getVideoCodec, V)
    RCC_OP(setVideoCodec, W)
    RCC_OP(getMaxVideoBitrate, V)
    RCC_OP(setMaxVideoBitrate, I)
    RCC_OP(getCurrentVideoBitrate, V)
    RCC_OP(setCurrentVideoBitrate, I)
    RCC_OP(getMaxVideoFrameRate, V)
    RCC_OP(setMaxVideoFrameRate, D)
    RCC_OP(getCurrentVideoFrameRate, V)
    RCC_OP(setCurrentVideoFrameRate, D)
    RCC_OP(getVVideoRate, V)
    RCC_OP(setVVideoRate, I)
    RCC_OP(getCurrentVideoWidth, V)
    RCC_OP(setCurrentVideoWidth, I)
    RCC_OP(getCurrentVESpeed, V)
    RCC_OP(getCurrentVEBufferSize, V)
    RCC_OP(getCommandValueList, V)
    RCC_OP(getConnectionsList, V)
    RCC_OP(getRccSettingList, W)
    RCC_OP(setRccSettingList, W)
#undef RCC_OP
    void registerCallback(IRemoteControlServiceCallBack* callback) override;
    void registerNotify(IRemoteControlServiceNotify* notify) override;
    void registerStreamingControlCenter(StreamingControlCenter* centre) override;
    // The centre as the lines' switch (tests give a scripted one).
    void setLineSwitch(IMonitoredControlCenter* centre) {
        mpCentre = centre;
    }
    void registerConnection(std::string name) {
        mConnections.push_back(std::move(name));
    }

    int rccGetCommandValueList(LAStreamingDefine::_tagRCCCommandValueList& list, std::string& text);
    int rccExecuteCommandValueList(const LAStreamingDefine::_tagRCCCommandValueList& list);
    void rccBroadcastNotify(unsigned kind, int status, uint64_t commandID, int originID);
    static bool isValidFrameRate(double d);
    static bool validFrameRate(double x);

private:
    template <typename R> IRemoteControlServiceCallBack* reader(const R& r);
    template <typename R> bool known(const R& r) {
        return mClients.isEnableID(r.clientID);
    }
    template <typename R, typename A> A answer(const R& r) {
        A a;
        a.clientID = 1;
        a.originID = r.originID;
        a.commandID = r.commandID;
        return a;
    }
    int applyAudioBitrate(int n, bool current);
    int applyAudioSampleRate(int n);
    int applyVideoBitrate(int n, bool current);
    int applyFrameRate(double x, bool current);
    int applyVVideoRate(int n);
    int applyWidth(int n);
    int applyVODFile(const std::string& path);
    // 0, a status, or 1 when nothing is to be reported (a kind without a format check).
    int applyInput(const std::string& text, bool video);
    int lineStop(int type);
    static std::string narrow(const std::wstring& w);
    static std::wstring widen(const std::string& s);

    ClientNotify mClients;
    std::list<IRemoteControlServiceNotify*> mNotifies;
    IMonitoredControlCenter* mpCentre = nullptr;
    std::list<std::string> mConnections;
};
