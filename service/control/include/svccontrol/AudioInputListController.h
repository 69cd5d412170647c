// The audio of the input list (interface 7): per-source embedded audio on/off and level (fader 5),
// and scene solo.
#pragma once

#include "IAudioInputListController.h"

#include <ptc/ClientNotify.h>

class IAudioInputListData;
class IAudioMixerData;
class IAudioSettingListManager;
class IAudioSetupData;
class ICurrentStatusListManager;
class IDataListManager;

class AudioInputListController : public IAudioInputListController {
public:
    // The level fader 5 takes when scene solo starts.
    static constexpr int kSoloLevel = 194;
    static constexpr int kSources = 6;

    AudioInputListController();
    explicit AudioInputListController(IDataListManager* registry);

    void setEmbeddedAudio(LAAudioDefine::_tagEmbeddedAudio param) override;
    void setSCENESOLO(LAAudioDefine::_tagSceneSolo param) override;
    void setFaderLevel(LAAudioDefine::_tagFaderLevel param) override;
    void registerCallBack(IAudioInputListControllerCallBack* callback) override;
    void unregisterCallBack(int clientID) override;

    // In-process: scene solo on and off, and the board's fader record while solo starts.
    void setSOLOFalse();
    void setSOLOTrue();
    void setSOLOFaderLevel();

private:
    bool saveStatus(const char* op);

    ClientNotify mClients;
    IAudioInputListData* mInputList;
    IDataListManager* mRegistry;
    IAudioMixerData* mMixer;
    ICurrentStatusListManager* mStatus;
    IAudioSetupData* mSetup;
    IAudioSettingListManager* mList;
};
