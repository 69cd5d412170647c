// The sub panel's audio mixer (interface 13): custom faders 1 to 6, the MIX and PGM output faders,
// channel on/off, pre-fader listen, the monitor object, level and numbers; the board's meter values
// and the monitor object back to every registered panel.
#pragma once

#include "IAudioMixerController.h"

#include <ptc/ClientNotify.h>
#include <svchardware/AudioDeviceController.h>
#include <svchardware/HardwarePeers.h>

class IAudioAccessData;
class IAudioMixerData;
class IAudioSettingListManager;
class ICurrentStatusListManager;
class IDataListManager;

class AudioMixerController : public IAudioMixerController, public IAudioStatusReceiver {
public:
    // Custom faders 0 to 5 (faders 1 to 6); the board's fader record holds faders 1 to 5.
    static constexpr int kFaders = 6;
    static constexpr int kBoardFaders = 5;

    AudioMixerController();
    explicit AudioMixerController(IDataListManager* registry);

    void setCustomFaderLevel(LAAudioDefine::_tagCustomFaderLevel param) override;
    void setMixOutFaderLevel(LAAudioDefine::_tagMixOutFaderLevel param) override;
    void setPGMoutFaderLevel(LAAudioDefine::_tagPGMFaderLevel param) override;
    void setMoniterLevel(LAAudioDefine::_tagMoniterLevel param) override;
    void setChannelStatus(LAAudioDefine::_tagChannelStatus param) override;
    void setPLFStatus(LAAudioDefine::_tagPLFStatus param) override;
    void setMoniterObject(LAAudioDefine::_tagMoniterObject param) override;
    void setMoniterLLevel(LAAudioDefine::_tagMoniterLLevel param) override;
    void setMoniterRLevel(LAAudioDefine::_tagMoniterRLevel param) override;
    void registerCallBack(IAudioMixerControllerCallBack* callback) override;
    void registerNotify(_tagAudioMixerManagerNotify record) override;
    void unregisterCallBack(int clientID) override;
    void unregisterNotify(int clientID) override;

    void deviceAudioNotify(AUDIO_DEVICE_RETURN::DeviceStatusSenseReturn& status) override;
    // Tells every panel the monitor object: 2 while any PFL flag is set, else the current one.
    void plfNotify(const AUDIO_DEVICE_RETURN::_tagPFLStatus& flags);

    // The board's fader record: faders 1 to 5 from the status record, the PGM level given, MIX 0.
    static IAudioDeviceController::ChannelLevel faderRecord(ICurrentStatusListManager* status,
                                                            float pgmLevel);

private:
    bool saveStatus(const char* op);
    void notifyMonitorObject(int object);

    ClientNotify mClients;
    IAudioMixerData* mMixer;
    ICurrentStatusListManager* mStatus;
    IDataListManager* mRegistry;
    IAudioAccessData* mAccess;
    int mMonitorObject = 0;
    IAudioSettingListManager* mList;
};
