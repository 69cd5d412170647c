// The audio of the input list: embedded-audio switch, SOLO switch and fader level.
#pragma once

class IAudioInputListData {
public:
    virtual ~IAudioInputListData() = default;
    virtual bool getEmbeddedAudioStatus() const = 0;
    virtual bool getSOLOStatus() const = 0;
    virtual float getFaderLevel() const = 0;
    virtual bool setEmbeddedAudioStatus(bool on) = 0;
    virtual bool setSOLOStatus(bool on) = 0;
    virtual bool setFaderLevel(float level) = 0;
};
