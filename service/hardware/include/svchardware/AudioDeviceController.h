// The audio command family: audio commands, the audio queue (coalescing of fader-level and PFL
// packets, the wait-once marker) and the audio device controller, the back-end's one entry to the
// switcher board's audio mixer and the way the board's audio status reaches the audio controllers.
#pragma once

#include <svchardware/HardwareControlCommand.h>
#include <svchardware/HardwarePeers.h>

#include <payload/LAAudioDefine.h>

#include <atomic>

class IAudioCommandReceiver;

enum AudioCommandType : int {
    AUDIO_COMMAND_PACKET = 1,
    AUDIO_COMMAND_CUSTOM_FADER_LEVEL = 2,
    AUDIO_COMMAND_PFL_STATUS = 3,
    AUDIO_COMMAND_WAIT_ONCE = 4,
};

class AudioControlCommand : public HardwareControlCommand {
public:
    void execute(boost::shared_ptr<J4Avio::IJ4AvioControl> control) override;
};

class AudioCommandMaker {
public:
    static AudioControlCommand* createCommand(AudioCommandType type, _MCSCommonProtocol* packet, int length);
};

class AudioCommandInvoke : public CommandInvoke {
public:
    void resetWaitVsyncSignal() override;
    bool getWaitVsyncSignal() override { return mWait.load(std::memory_order_acquire); }
    bool executeCommand(boost::shared_ptr<J4Avio::IJ4AvioControl> control, bool field) override;
    void filterCommand(HardwareControlCommand* incoming) override;

private:
    std::atomic<bool> mWait{false};
};

class IAudioDeviceController {
public:
    using ChannelOn = AUDIO_DEVICE_RETURN::_tagChannelOn;
    using ChannelLevel = AUDIO_DEVICE_RETURN::_tagChannelLevel;

    static IAudioDeviceController* getInstance();
    static void cleanUp();
    // Test hook: getInstance returns this one while set (nullptr restores the real controller).
    static void setInstanceForTest(IAudioDeviceController* replacement);

    virtual ~IAudioDeviceController() = default;
    virtual bool initialize() = 0;
    virtual bool setEQOnOff(int ch, bool on) = 0;
    virtual bool setEQHighFreq(int ch, float v) = 0;
    virtual bool setEQHighLevel(int ch, float v) = 0;
    virtual bool setEQMiddleFreq(int ch, float v) = 0;
    virtual bool setEQMiddleLevel(int ch, float v) = 0;
    virtual bool setEQLowFreq(int ch, float v) = 0;
    virtual bool setEQLowLevel(int ch, float v) = 0;
    virtual bool setFilterHighCut(int ch, bool on) = 0;
    virtual bool setFiterLowCut(int ch, bool on) = 0;
    virtual bool setLimiterCompressorOff(int ch, LAAudioDefine::_emLIMITTER_TYPE t) = 0;
    virtual bool setLimiterCompressorThresHold(int ch, float v) = 0;
    virtual bool setLimiterCompressorAttack(int ch, float v) = 0;
    virtual bool setLimiterCompressorRelease(int ch, float v) = 0;
    virtual bool setLimiterCompressorSignleValue(int ch, float v) = 0;
    virtual bool setExpanderOff(int ch, LAAudioDefine::_emEXPANDER_TYPE t) = 0;
    virtual bool setExpanderThresHold(int ch, float v) = 0;
    virtual bool setExpanderAttack(int ch, float v) = 0;
    virtual bool setExpanderRelease(int ch, float v) = 0;
    virtual bool setExpanderRatio(int ch, float v) = 0;
    virtual bool setExpanderRange(int ch, float v) = 0;
    virtual bool setPanValue(int ch, float v) = 0;
    virtual bool setInputTrimValue(int ch, float v) = 0;
    virtual bool setEmbeddedAudio(int ch, int v) = 0;
    virtual bool setSCENESOLO(bool on) = 0;
    virtual bool setFaderLevel(int ch, float v) = 0;
    virtual bool setInstantLevel(int ch, float v) = 0;
    virtual bool setCustomFaderLevel(ChannelLevel levels) = 0;
    virtual bool setMixOutFaderLevel(float v) = 0;
    virtual bool setMoniterLevel(float v) = 0;
    virtual bool setChannelStatus(int ch, bool on) = 0;
    virtual bool setPLFStatus(AUDIO_DEVICE_RETURN::_tagPFLStatus status) = 0;
    virtual bool setMoniterObject(LAAudioDefine::_emMONITOR_OBJECT object) = 0;
    virtual bool setInputLType(int fader, LAAudioDefine::_emINPUTASSIGNTYPE t) = 0;
    virtual bool setInputRType(int fader, LAAudioDefine::_emINPUTASSIGNTYPE t) = 0;
    virtual bool setFaderDelay(int ch, float v) = 0;
    virtual bool setIsPGMOut(int ch, bool on) = 0;
    virtual bool setMIXOut(int ch, bool on) = 0;
    virtual bool setAudioNo(int ch, int v) = 0;
    virtual bool setMICORLINELevel(int ch, LAAudioDefine::_emMICORLINE_LEVEL level) = 0;
    virtual bool setMICORLINEAudioNo(int ch, int v) = 0;
    virtual bool setPGMOutputDelay(float v) = 0;
    virtual bool setMIXOutputDelay(float v) = 0;
    virtual bool setFaderUsePGMOutPutDelay(int ch, bool on) = 0;
    virtual bool setFaderUseMIXOutputDelay(int ch, bool on) = 0;
    virtual bool setOSCFreq(LAAudioDefine::_emFREQ_TYPE freq) = 0;
    virtual bool setOSCLevel(float v) = 0;
    virtual bool setOSCOut(AUDIO_DEVICE_RETURN::_tagOSCOUTData out) = 0;
    virtual bool setIncomRecLevel(int unused, int level) = 0;
    virtual bool setCameraIncomMute(bool mute) = 0;
    virtual bool setInComInputMtx(LAAudioDefine::_emINPUTASSIGNTYPE t, bool flag) = 0;
    virtual bool setMonitorOutMtx(bool m) = 0;
    virtual bool registerDeviceReturn(IAudioStatusReceiver* mixer) = 0;
    virtual bool registerAccessDeviceReturn(IAudioStatusReceiver* access) = 0;
    virtual bool deviceStatusSenseReturn(AUDIO_DEVICE_RETURN::DeviceStatusSenseReturn& status) = 0;
    virtual bool setPanIn(int ch, bool on) = 0;
    virtual bool setTransition(ChannelOn on, ChannelLevel levels, int time) = 0;
    virtual bool needWaitOnceVsync() = 0;
};

class AudioDeviceController : public IAudioDeviceController {
public:
    static AudioDeviceController* getInstance();
    static void cleanUp();
    ~AudioDeviceController() override;

    bool initialize() override;
    bool stopDeviceThread() { return true; }
    bool setEQOnOff(int ch, bool on) override;
    bool setEQHighFreq(int ch, float v) override;
    bool setEQHighLevel(int ch, float v) override;
    bool setEQMiddleFreq(int ch, float v) override;
    bool setEQMiddleLevel(int ch, float v) override;
    bool setEQLowFreq(int ch, float v) override;
    bool setEQLowLevel(int ch, float v) override;
    bool setFilterHighCut(int ch, bool on) override;
    bool setFiterLowCut(int ch, bool on) override;
    bool setLimiterCompressorOff(int ch, LAAudioDefine::_emLIMITTER_TYPE t) override;
    bool setLimiterCompressorThresHold(int ch, float v) override;
    bool setLimiterCompressorAttack(int ch, float v) override;
    bool setLimiterCompressorRelease(int ch, float v) override;
    bool setLimiterCompressorSignleValue(int, float) override { return true; }
    bool setExpanderOff(int ch, LAAudioDefine::_emEXPANDER_TYPE t) override;
    bool setExpanderThresHold(int ch, float v) override;
    bool setExpanderAttack(int ch, float v) override;
    bool setExpanderRelease(int ch, float v) override;
    bool setExpanderRatio(int ch, float v) override;
    bool setExpanderRange(int ch, float v) override;
    bool setPanValue(int ch, float v) override;
    bool setInputTrimValue(int ch, float v) override;
    bool setEmbeddedAudio(int, int) override { return true; }
    bool setSCENESOLO(bool) override { return true; }
    bool setFaderLevel(int, float) override { return true; }
    bool setInstantLevel(int, float) override { return true; }
    bool setCustomFaderLevel(ChannelLevel levels) override;
    bool setMixOutFaderLevel(float v) override;
    bool setMoniterLevel(float v) override;
    bool setChannelStatus(int ch, bool on) override;
    bool setPLFStatus(AUDIO_DEVICE_RETURN::_tagPFLStatus status) override;
    bool setMoniterObject(LAAudioDefine::_emMONITOR_OBJECT object) override;
    bool setInputLType(int fader, LAAudioDefine::_emINPUTASSIGNTYPE t) override;
    bool setInputRType(int fader, LAAudioDefine::_emINPUTASSIGNTYPE t) override;
    bool setFaderDelay(int, float) override { return true; }
    bool setIsPGMOut(int ch, bool on) override;
    bool setMIXOut(int ch, bool on) override;
    bool setAudioNo(int, int) override { return true; }
    bool setMICORLINELevel(int ch, LAAudioDefine::_emMICORLINE_LEVEL level) override;
    bool setMICORLINEAudioNo(int, int) override { return true; }
    bool setPGMOutputDelay(float v) override;
    bool setMIXOutputDelay(float v) override;
    bool setFaderUsePGMOutPutDelay(int, bool) override { return true; }
    bool setFaderUseMIXOutputDelay(int, bool) override { return true; }
    bool setOSCFreq(LAAudioDefine::_emFREQ_TYPE freq) override;
    bool setOSCLevel(float v) override;
    bool setOSCOut(AUDIO_DEVICE_RETURN::_tagOSCOUTData out) override;
    bool setIncomRecLevel(int unused, int level) override;
    bool setCameraIncomMute(bool mute) override;
    bool setInComInputMtx(LAAudioDefine::_emINPUTASSIGNTYPE t, bool flag) override;
    bool setMonitorOutMtx(bool m) override;
    bool registerDeviceReturn(IAudioStatusReceiver* mixer) override;
    bool registerAccessDeviceReturn(IAudioStatusReceiver* access) override;
    bool deviceStatusSenseReturn(AUDIO_DEVICE_RETURN::DeviceStatusSenseReturn& status) override;
    bool setPanIn(int ch, bool on) override;
    bool setTransition(ChannelOn on, ChannelLevel levels, int time) override;
    bool needWaitOnceVsync() override;

    // Frames a body, wraps it in a command of the type and queues it on the hardware control thread.
    static bool makeCmdPackage(AudioCommandType type, const unsigned char* body, int n);

private:
    AudioDeviceController() = default;
    std::atomic<IAudioStatusReceiver*> mMixer{nullptr};
    std::atomic<IAudioStatusReceiver*> mAccess{nullptr};
    IAudioCommandReceiver* mReceiver = nullptr;
    bool mInitialized = false;
};
