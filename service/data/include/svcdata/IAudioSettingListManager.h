// The project's audio mixer settings: five objects stored together in "AudioB.xml" beside the older
// "Audio.xml". The container owns the objects; the pointers it hands out live as long as it does.
#pragma once

#include <string>

class IAudioAccessData;
class IAudioInputListData;
class IAudioInstantStartData;
class IAudioMixerData;
class IAudioSetupData;

class IAudioSettingListManager {
public:
    virtual ~IAudioSettingListManager() = default;
    // path is the project's "Audio.xml". Reads the B file beside it, or migrates once from the older
    // file; true when the settings were read.
    virtual bool initialize(std::string path) = 0;
    // Rewrites the B file whole; false (nothing changed on disk) when it cannot be written.
    virtual bool save() = 0;
    virtual IAudioAccessData* getAudioAccessDataInstance() = 0;
    virtual IAudioInputListData* getAudioInputListDataInstance() = 0;
    virtual IAudioInstantStartData* getAudioInstantStartDataInstance() = 0;
    virtual IAudioMixerData* getAudioMixerDataInstance() = 0;
    virtual IAudioSetupData* getAudioSetupDataInstance() = 0;
};
