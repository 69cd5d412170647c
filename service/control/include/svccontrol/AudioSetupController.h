// The audio setup page's settings (interface 16) to the board's audio mixer and the project's audio
// setup: fader names, input assignment, delays, PGM and MIX routing, mic/line level, the oscillator.
#pragma once

#include "IAudioSetupController.h"

#include <ptc/ClientNotify.h>

class IAudioSettingListManager;
class IAudioSetupData;
class IDataListManager;

class AudioSetupController : public IAudioSetupController {
public:
    static constexpr int kChannels = 6;

    AudioSetupController();
    explicit AudioSetupController(IDataListManager* registry);

    void setFaderName(LAAudioDefine::_tagFaderName param) override;
    void setInputLType(LAAudioDefine::_tagInputLType param) override;
    void setInputRType(LAAudioDefine::_tagInputRType param) override;
    void setFaderDelay(LAAudioDefine::_tagFaderDelay param) override;
    void setIsPGMOut(LAAudioDefine::_tagIsPGMOut param) override;
    void setMIXOut(LAAudioDefine::_tagMIXOut param) override;
    void setAudioNo(LAAudioDefine::_tagAudioNo param) override;
    void setMICORLINELevel(LAAudioDefine::_tagMICORLINELevel param) override;
    void setMICORLINEAudioNo(LAAudioDefine::_tagMICORLINEAudioNo param) override;
    void setPGMOutputDelay(LAAudioDefine::_tagPGMOutputDelay param) override;
    void setMIXOutputDelay(LAAudioDefine::_tagMIXOutputDelay param) override;
    void setFaderUsePGMOutPutDelay(LAAudioDefine::_tagFaderUsePGMOutPutDelay param) override;
    void setFaderUseMIXOutputDelay(LAAudioDefine::_tagFaderUseMIXOutPutDelay param) override;
    void setOSCFreq(LAAudioDefine::_tagOSCFreq param) override;
    void setOSCLevel(LAAudioDefine::_tagOSCLevel param) override;
    void setUsePGM(LAAudioDefine::_tagUsePGM param) override;
    void setUseMIX(LAAudioDefine::_tagUseMIX param) override;
    void registerCallBack(IAudioSetupControllerCallBack* callback) override;
    void unregisterCallBack(int clientID) override;

private:
    // The oscillator routing: this output's flag as asked, the other as stored.
    void setOscillatorOutput(int clientID, bool on, bool pgm);

    ClientNotify mClients;
    IAudioSetupData* mData;
    IDataListManager* mRegistry;
    IAudioSettingListManager* mList;
};
