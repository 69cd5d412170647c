// A stand-alone callback object of the audio mixer service (14): it only keeps the client id the
// service hands out at registration. The mixer controller is its own callback object and does not use
// this one; it serves a client that needs nothing of the mixer but its id.
#pragma once

#include <IAudioMixerController.h>

class ISubAudioMixControllerCallBack : public IAudioMixerControllerCallBack {
public:
    ~ISubAudioMixControllerCallBack() override = default;
    // The client id received, -1 before the service's reply.
    virtual int getAudioAccessClientID() = 0;
};

class SubAudioMixControllerCallBack : public ISubAudioMixControllerCallBack {
public:
    void getClientID(int clientID) override;
    int getAudioAccessClientID() override;

private:
    int mClientId = -1;
};
