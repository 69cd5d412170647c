// What the hardware layer needs of the services around it, as small interfaces: the switcher logic
// (control signals, take stop), the system-setup manager (detected formats), the audio mixer and
// access controllers (audio status) and the settings it reads. The owners implement them; tests put
// recording doubles in their place.
#pragma once

#include <payload/AudioDeviceReturn.h>
#include <payload/SceneCommonDefine.h>
#include <payload/SystemSetupDef.h>

class ISystemSetup;

// The switcher logic's reaction to a condition of the card.
class IHardwareSignalReceiver {
public:
    virtual int controlSignal(SceneCommonDefine::emControlSignal signal) = 0;

protected:
    ~IHardwareSignalReceiver() = default;
};

// Ends the running take.
class ITakeStopReceiver {
public:
    virtual void takeStop() = 0;

protected:
    ~ITakeStopReceiver() = default;
};

// Forwards a detected format to the GUI clients.
class IVideoTypeReceiver {
public:
    virtual void GetVideoType(SystemSetupDef::tagVideoFormatAutoType type) = 0;

protected:
    ~IVideoTypeReceiver() = default;
};

// Takes the board's audio status.
class IAudioStatusReceiver {
public:
    virtual void deviceAudioNotify(AUDIO_DEVICE_RETURN::DeviceStatusSenseReturn& status) = 0;

protected:
    ~IAudioStatusReceiver() = default;
};

// The settings the hardware layer reads.
class IHardwareSetup {
public:
    virtual ~IHardwareSetup() = default;
    virtual int getSystemFormat() = 0;
    virtual int getSystemHdcp() = 0;
    virtual int getSystemOutputType(int output) = 0;
    virtual int getOutPutVideoFormat(int output) = 0;
    virtual int getConnector(int input) = 0;
};

// The settings of the system setup data object (not owned).
class SystemSetupHardwareSetup : public IHardwareSetup {
public:
    explicit SystemSetupHardwareSetup(ISystemSetup* setup) : mSetup(setup) {}
    int getSystemFormat() override;
    int getSystemHdcp() override;
    int getSystemOutputType(int output) override;
    int getOutPutVideoFormat(int output) override;
    int getConnector(int input) override;

private:
    ISystemSetup* mSetup;
};
