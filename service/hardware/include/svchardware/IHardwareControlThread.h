// The back-end's owner of the video I/O card: queues of the device families, the synchronous
// configuration operations, the registration of the peers that take its reports.
#pragma once

#include <svchardware/HardwareControlCommand.h>
#include <svchardware/HardwarePeers.h>

#include <cmn/timecode.h>
#include <payload/SystemSetupDef.h>

#include <string>
#include <vector>

struct CameraAutoTrackCommand;
class FrameMemoryServConvData;

class IHardwareControlThread {
public:
    static IHardwareControlThread* getInstance();
    static void cleanUp();

    virtual bool initialize() = 0;
    virtual bool initializeConfigMemory(SystemSetupDef::emSystemFormat format) = 0;
    virtual void addAudioCommand(HardwareControlCommand* command) = 0;
    virtual void addCameraCommand(HardwareControlCommand* command) = 0;
    virtual void addSwitchCommand(HardwareControlCommand* command) = 0;
    virtual void addUtilityCommand(HardwareControlCommand* command) = 0;
    virtual void addFrameMemoryCommand(HardwareControlCommand* command) = 0;
    virtual void setAutoTrackCommand(const CameraAutoTrackCommand& command) = 0;
    virtual FrameMemoryServConvData* getFmServConvData() = 0;
    virtual void addSwitchLOGOResource(std::wstring path, int memory) = 0;
    virtual void addSwitchFMResource(std::wstring path, int memory) = 0;
    virtual void configVideoFormatIn(int videoId, int selectId, int portNum, int input) = 0;
    virtual void configVideoFormatOut(int videoId, int selectId, int portNum) = 0;
    virtual void configVideoFormatHdcp(int unused) = 0;
    virtual void configVideoFormatHdcpHdmiIn(int pos) = 0;
    virtual void configVideoFormatHdcpHdmiOut(int pos) = 0;
    virtual void configVideoFormatHdcpZqm(int pos) = 0;
    virtual void configResizeModeInput(int input, int a, int b, int c, int d, int e) = 0;
    virtual void configResizeModeOutput(int a, int b, int c, int d, int e) = 0;
    virtual bool getVersion(std::vector<std::string>* list) = 0;
    virtual bool getVersion2(std::vector<std::string>* list) = 0;
    virtual bool waitRunning(int ms) = 0;
    virtual void registerNextVideoController(IHardwareSignalReceiver* controller) = 0;
    virtual void registerSystemSetup(IVideoTypeReceiver* manager, ISystemSetup* setup) = 0;
    virtual void configVideoAudioChannel(int input, int mode) = 0;
    virtual bool setTimeCode(cmn::timecode tc) = 0;
    virtual bool getTimeCode(cmn::timecode& tc) = 0;
    virtual void setTimeCode(SystemSetupDef::tagFreeRunTimeCode tc) = 0;
    virtual void setLocalTime() = 0;
    virtual void setKRBSystemFormat(int format) = 0;
    virtual void setHdcpFatalError(unsigned code, unsigned detail) = 0;

protected:
    ~IHardwareControlThread() = default;
};
