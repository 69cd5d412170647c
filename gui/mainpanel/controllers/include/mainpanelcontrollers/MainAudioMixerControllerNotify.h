// The client of the back-end's audio mixer controller (interface 13): keeps the last PGM level values
// for the meters that poll them and signals a change of the monitor object.
#pragma once

#include <mainpanelcontrollers/IMainAudioMixerControllerNotify.h>

#include <IAudioMixerController.h>

class MainAudioMixerControllerNotify : public IMainAudioMixerControllerNotify,
                                       public IAudioMixerControllerNotify,
                                       public IAudioMixerControllerCallBack {
    Q_OBJECT
public:
    static MainAudioMixerControllerNotify* getInstance();
    static void clearInstance();
    ~MainAudioMixerControllerNotify() override;

    int clientId() const { return mClientID; }

    void initialize(MainPanelFactory* factory) override;
    LAAudioDefine::_tagPGMLightValue getPGMLightValue() override { return mPGMLightValue; }

    void AudioIsUpdate(LAAudioDefine::_tagPGMLightValue value) override { mPGMLightValue = value; }
    void AudioMonitorObjectIsUpdate(int monitorObject) override {
        emit signalUpdateMainAudioMonitorObject(static_cast<LAAudioDefine::_emMONITOR_OBJECT>(monitorObject));
    }
    void getClientID(int clientID) override;

private:
    MainAudioMixerControllerNotify() = default;

    IAudioMixerController* mService = nullptr;
    LAAudioDefine::_tagPGMLightValue mPGMLightValue{};
    int mClientID = -1;
};
