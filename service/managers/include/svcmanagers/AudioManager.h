// The panels' read of the project's stored audio settings (interface 11): setup per fader, mixer
// levels, channel processing, input list with solo, embedded-audio levels, instant start. The first
// read of a group after start-up also pushes that group's stored values to the board, once per
// process life (the setup group only once a device controller was there to take it).
#pragma once

#include <svcmanagers/ListManagerCore.h>

#include "IAudioManager.h"

#include <atomic>

class IAudioAccessData;
class IAudioInputListData;
class IAudioInstantStartData;
class IAudioMixerData;
class IAudioSetupData;
class ICurrentStatusListManager;
class IDataListManager;

class AudioManager : public IAudioManager {
public:
    AudioManager();
    explicit AudioManager(IDataListManager* registry);

    void getAccessData(LAAudioDefine::_tagGetAccessDataParam param) override;
    void getInputInStantStartData(int clientID) override;
    void getInputListData(int clientID) override;
    void getAudioMixerData(int clientID) override;
    void getAudioSetupData(int clientID) override;
    void getInputEmbeddedLevelData(int clientID) override;
    void registerCallBack(IAudioManagerCallBack* callback) override;
    void unregisterCallBack(int clientID) override;

    // The four push-once flags live for the process: every manager object shares them.
    static void resetPushesForTest();

private:
    void setAccessDataToZQM();
    void setMixerDataToZQM();
    void setInputListDataTOZQM();

    svcmanagers::ManagerClients<IAudioManagerCallBack> mClients;
    IDataListManager* mRegistry;
    IAudioMixerData* mMixer;
    ICurrentStatusListManager* mStatus;
    IAudioSetupData* mSetup;
    IAudioInputListData* mInputList;
    IAudioInstantStartData* mInstant;
    IAudioAccessData* mAccess;
};
