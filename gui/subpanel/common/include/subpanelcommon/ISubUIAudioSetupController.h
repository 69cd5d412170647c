// The audio setup as the sub panel's pages and controllers use it: one process-wide keeper of the
// fader names, input assignments, delays, outputs, MIC/LINE levels and the oscillator. The instance
// is made by the audio views' library (SubUIAudioSetupController); this face names no Qt type.
#pragma once

#include <subpanelcommon/IController.h>

#include <payload/LAAudioDefine.h>

#include <QString>

#include <string>

class SubPanelFactory;

class ISubUIAudioSetupController : public IController {
public:
    ~ISubUIAudioSetupController() override = default;

    // The single instance, made on the first call (creation guarded by a process-wide mutex).
    static ISubUIAudioSetupController* getISubUIAudioSetupControllerInstance();
    // Deletes the instance, if any, and forgets it, so that no later call hands out freed memory.
    static void clearISubUIAudioSetupControllerInstance();
    // The instance if one exists, without making one.
    static ISubUIAudioSetupController* peekInstance();

    virtual bool initialize() = 0;
    virtual bool setFaderNameData(LAAudioDefine::_tagFaderNameOfAudioSetup& data) = 0;
    virtual bool setTypeInputData(LAAudioDefine::_tagFaderInputTypeOfAudioSetup& data) = 0;
    virtual bool setInputDelayData(LAAudioDefine::_tagFaderInputDelayOfAudioSetup& data) = 0;
    virtual bool setMIXorPGMData(LAAudioDefine::_tagFaderOutOfAudioSetup& data) = 0;
    virtual bool setMICLineData(LAAudioDefine::_tagMICLineAudioSetup& data) = 0;
    virtual bool setOSCData(LAAudioDefine::_tagOSCAudioSetup& data) = 0;
    virtual void setSubPanelFactory(SubPanelFactory* factory) = 0;
    virtual void getClientID(int clientId) = 0;
    virtual bool dealChannelName(int fader, QString name) = 0;
    virtual bool dealChannelLeftInput(int fader, int listIndex) = 0;
    virtual bool dealChannelRightInput(int fader, int listIndex) = 0;
    virtual bool dealChannelInputDelay(int fader, float delay) = 0;
    virtual bool dealChannelPGMOut(int fader, bool on) = 0;
    virtual bool dealChannelMIXOut(int fader, bool on) = 0;
    virtual bool dealMicOrLineLevel(int input, int level) = 0;
    virtual bool dealOutputPGMDelay(float delay) = 0;
    virtual bool dealOutputMIXDelay(float delay) = 0;
    virtual bool dealOutputIsPGMOut(int fader, bool use) = 0;
    virtual bool dealOutputIsMIXOut(int fader, bool use) = 0;
    virtual bool dealOSCFreq(int freq) = 0;
    virtual bool dealOSCOutLevel(float level) = 0;
    virtual bool dealOSCOutPGM(bool on) = 0;
    virtual bool dealOSCOutMIX(bool on) = 0;
    virtual std::wstring getInputChannelAssignFaderName(int fader) = 0;
    virtual LAAudioDefine::_emINPUTASSIGNTYPE getTypeInputL(int fader) = 0;
    virtual LAAudioDefine::_emINPUTASSIGNTYPE getTypeInputR(int fader) = 0;
    virtual float getInputDelay(int fader) = 0;
    virtual bool getInputIsPGMOut(int fader) = 0;
    virtual bool getInputIsMIXOut(int fader) = 0;
    virtual LAAudioDefine::_emMICORLINE_LEVEL getMicOrLineLevel(int input) = 0;
    virtual float getPGMOutDelay() = 0;
    virtual float getMIXOutDelay() = 0;
    virtual bool getOutputIsPGMOut(int fader) = 0;
    virtual bool getOutputIsMIXOut(int fader) = 0;
    virtual LAAudioDefine::_emFREQ_TYPE getOSCFreq() = 0;
    virtual float getOSCLevel() = 0;
    virtual bool getIsPGMOut() = 0;
    virtual bool getIsMIXOut() = 0;
};
