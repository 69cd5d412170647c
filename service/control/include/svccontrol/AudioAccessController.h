// The sub panel's per-channel audio processing (EQ, filters, limiter/compressor, expander, pan, trim)
// to the board's audio mixer and the project's audio settings (interface 4), and the board's gain
// reduction of channels 0 to 3 back to every registered panel.
#pragma once

#include "IAudioAccessController.h"

#include <ptc/ClientNotify.h>
#include <svchardware/HardwarePeers.h>

class IAudioAccessData;
class IAudioSettingListManager;
class IDataListManager;

class AudioAccessController : public IAudioAccessController, public IAudioStatusReceiver {
public:
    // The access data has values for these channels only.
    static constexpr int kChannels = 4;

    AudioAccessController();
    explicit AudioAccessController(IDataListManager* registry);

    void setEQOnOff(LAAudioDefine::_tagEQOnOff param) override;
    void setEQHighFreq(LAAudioDefine::_tagEQHighFreq param) override;
    void setEQHighLevel(LAAudioDefine::_tagEQHighLevel param) override;
    void setEQMiddleFreq(LAAudioDefine::_tagEQMiddleFreq param) override;
    void setEQMiddleLevel(LAAudioDefine::_tagEQMiddleLevel param) override;
    void setEQLowFreq(LAAudioDefine::_tagEQLowFreq param) override;
    void setEQLowLevel(LAAudioDefine::_tagEQLowLevel param) override;
    void setFilterHighCut(LAAudioDefine::_tagFilterHighCut param) override;
    void setFiterLowCut(LAAudioDefine::_tagFilterLowCut param) override;
    void setLimterCompressorOff(LAAudioDefine::_tagLcOff param) override;
    void setLimterCompressorThresHold(LAAudioDefine::_tagLcThresHold param) override;
    void setLimterCompressorAttack(LAAudioDefine::_tagLcAttack param) override;
    void setLimterCompressorRelease(LAAudioDefine::_tagLcRelease param) override;
    void setLimterCompressorSignleValue(LAAudioDefine::_tagLcSignleValue param) override;
    void setExpanderOff(LAAudioDefine::_tagExpOff param) override;
    void setExpanderThresHold(LAAudioDefine::_tagExpThresHold param) override;
    void setExpanderAttack(LAAudioDefine::_tagExpAttack param) override;
    void setExpanderRelease(LAAudioDefine::_tagExpRelease param) override;
    void setExpanderRatio(LAAudioDefine::_tagExpRatio param) override;
    void setExpanderRange(LAAudioDefine::_tagExpRange param) override;
    void setXMLimterSignleValue(LAAudioDefine::_tagDeviceStatusSenseReturn param) override;
    void setPanValue(LAAudioDefine::_tagPanValue param) override;
    void setInputTrimValue(LAAudioDefine::_tagInputTrimValue param) override;
    void registerCallBack(IAudioAccessControllerCallBack* callback) override;
    void registerNotify(_tagAudioAccessControllerNotify record) override;
    void unregisterCallBack(int clientID) override;
    void unregisterNotify(int clientID) override;

    // The board's audio status, from the audio device controller (on the receiver-1 worker).
    void deviceAudioNotify(AUDIO_DEVICE_RETURN::DeviceStatusSenseReturn& status) override;

private:
    // Stores the gain reduction bytes (channels 0 to 3) found at the offsets given.
    void storeGainReduction(const unsigned char* bytes, const int (&offsets)[kChannels]);
    void setFloat(int row, const LAAudioDefine::_tagChannelValue& param);

    ClientNotify mClients;
    IDataListManager* mRegistry;
    IAudioAccessData* mData;
    IAudioSettingListManager* mList;
};
