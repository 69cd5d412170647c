// The PGM and MIX master fader levels and the monitor numbers of the project's audio mixer.
#pragma once

class IAudioMixerData {
public:
    virtual ~IAudioMixerData() = default;
    // Sets every member to 0; returns 0.
    virtual int initializeBeforeLoad() = 0;
    virtual float getPGMFaderLevel() const = 0;
    virtual float getMIXFaderLevel() const = 0;
    virtual int getMonitorNumberL() const = 0;
    virtual int getMonitorNumberR() const = 0;
    virtual bool setPGMFaderLevel(float level) = 0;
    virtual bool setMIXFaderLevel(float level) = 0;
    virtual bool setMonitorNumberL(int number) = 0;
    virtual bool setMonitorNumberR(int number) = 0;
};
