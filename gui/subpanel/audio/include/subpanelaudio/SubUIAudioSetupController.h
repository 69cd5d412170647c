// The sub panel's single keeper of the audio setup: a cache of the six setup records, and every change
// the operator makes sent to the back-end's audio setup service (16) before it is cached. Not a Qt
// object; it is its own callback object on 17.
#pragma once

#include <subpanelcommon/ISubUIAudioSetupController.h>

#include <IAudioSetupController.h>

class SubUIAudioSetupController : public IAudioSetupControllerCallBack, public ISubUIAudioSetupController {
public:
    SubUIAudioSetupController() = default;
    ~SubUIAudioSetupController() override;
    // Copying is forbidden because the object is handed out as a callback target and holds raw
    // pointers and a client id; a copy would carry the same id without being the registered
    // object.
    SubUIAudioSetupController(const SubUIAudioSetupController&) = delete;
    SubUIAudioSetupController& operator=(const SubUIAudioSetupController&) = delete;

    bool initialize() override { return true; }
    // The record setters take non-const references, so a caller needs a named record, not a
    // temporary, and cannot rely on the signature to leave it unchanged.
    bool setFaderNameData(LAAudioDefine::_tagFaderNameOfAudioSetup& data) override;
    bool setTypeInputData(LAAudioDefine::_tagFaderInputTypeOfAudioSetup& data) override;
    bool setInputDelayData(LAAudioDefine::_tagFaderInputDelayOfAudioSetup& data) override;
    bool setMIXorPGMData(LAAudioDefine::_tagFaderOutOfAudioSetup& data) override;
    bool setMICLineData(LAAudioDefine::_tagMICLineAudioSetup& data) override;
    bool setOSCData(LAAudioDefine::_tagOSCAudioSetup& data) override;
    void setSubPanelFactory(SubPanelFactory* factory) override;
    // Called back with the id for this client; until then mClientId stays at -1.
    void getClientID(int clientId) override { mClientId = clientId; }
    // The deal functions take values as the widgets hold them, such as a QString or a list index.
    // The set functions further down take the typed form, a std::wstring or an enum value.
    bool dealChannelName(int fader, QString name) override;
    bool dealChannelLeftInput(int fader, int listIndex) override;
    bool dealChannelRightInput(int fader, int listIndex) override;
    bool dealChannelInputDelay(int fader, float delay) override;
    // This switch and dealOutputIsPGMOut both take a fader and a bool but are distinct settings:
    // the class keeps input and output routing in separate arrays. Swapping them compiles without
    // a warning.
    bool dealChannelPGMOut(int fader, bool on) override;
    bool dealChannelMIXOut(int fader, bool on) override;
    bool dealMicOrLineLevel(int input, int level) override;
    bool dealOutputPGMDelay(float delay) override;
    bool dealOutputMIXDelay(float delay) override;
    bool dealOutputIsPGMOut(int fader, bool use) override;
    bool dealOutputIsMIXOut(int fader, bool use) override;
    bool dealOSCFreq(int freq) override;
    bool dealOSCOutLevel(float level) override;
    bool dealOSCOutPGM(bool on) override;
    bool dealOSCOutMIX(bool on) override;
    std::wstring getInputChannelAssignFaderName(int fader) override;
    LAAudioDefine::_emINPUTASSIGNTYPE getTypeInputL(int fader) override;
    LAAudioDefine::_emINPUTASSIGNTYPE getTypeInputR(int fader) override;
    float getInputDelay(int fader) override;
    bool getInputIsPGMOut(int fader) override;
    bool getInputIsMIXOut(int fader) override;
    LAAudioDefine::_emMICORLINE_LEVEL getMicOrLineLevel(int input) override;
    // The two output delays are single values for the whole output, unlike getInputDelay, which
    // needs a fader.
    float getPGMOutDelay() override { return mPGMOutDelay; }
    float getMIXOutDelay() override { return mMIXOutDelay; }
    bool getOutputIsPGMOut(int fader) override;
    bool getOutputIsMIXOut(int fader) override;
    LAAudioDefine::_emFREQ_TYPE getOSCFreq() override { return mOSCFreq; }
    float getOSCLevel() override { return mOSCLevel; }
    // Despite the general name this is the oscillator's routing, read from mOSCToPGM. The fader
    // routings are getInputIsPGMOut and getOutputIsPGMOut.
    bool getIsPGMOut() override { return mOSCToPGM; }
    bool getIsMIXOut() override { return mOSCToMIX; }

    // These setters are not on either interface as far as their names go in the tab's calls; they
    // work on typed values and report success as a bool.
    virtual bool setInputChannelAssignFaderName(int fader, std::wstring name);
    virtual bool setTypeInputL(int fader, LAAudioDefine::_emINPUTASSIGNTYPE type);
    virtual bool setTypeInputR(int fader, LAAudioDefine::_emINPUTASSIGNTYPE type);
    virtual bool setInputDelay(int fader, float delay);
    virtual bool setInputIsPGMOut(int fader, bool on);
    virtual bool setInputIsMIXOut(int fader, bool on);
    virtual bool setMicOrLineLevel(int input, LAAudioDefine::_emMICORLINE_LEVEL level);
    virtual bool setPGMOutDelay(float delay);
    virtual bool setMIXOutDelay(float delay);
    virtual bool setOutputIsPGMOut(int fader, bool on);
    virtual bool setOutputIsMIXOut(int fader, bool on);
    virtual bool setOSCFreq(LAAudioDefine::_emFREQ_TYPE freq);
    virtual bool setOSCLevel(float level);
    virtual bool setIsPGMOut(bool on);
    virtual bool setIsMIXOut(bool on);

    int clientId() const { return mClientId; }

private:
    // The per-fader arrays have six entries, so valid indices are 0 to 5. Names start empty,
    // switches off and delays at 0.0.
    std::wstring mFaderName[6];
    LAAudioDefine::_emINPUTASSIGNTYPE mTypeInputL[6] = {};
    LAAudioDefine::_emINPUTASSIGNTYPE mTypeInputR[6] = {};
    float mInputDelay[6] = {};
    bool mInputIsPGMOut[6] = {};
    bool mInputIsMIXOut[6] = {};
    // Indexed by input rather than by fader, although it also has six entries.
    LAAudioDefine::_emMICORLINE_LEVEL mMicOrLineLevel[6] = {};
    float mPGMOutDelay = 0.0f;
    float mMIXOutDelay = 0.0f;
    bool mOutputIsPGMOut[6] = {};
    bool mOutputIsMIXOut[6] = {};
    // The cache starts at FREQ_OFF, so getOSCFreq reports that value until another one is stored.
    LAAudioDefine::_emFREQ_TYPE mOSCFreq = LAAudioDefine::FREQ_OFF;
    float mOSCLevel = 0.0f;
    bool mOSCToPGM = false;
    bool mOSCToMIX = false;
    int mClientId = -1;
    // Null until assigned; both this pointer and the factory are raw and have to be checked before
    // use.
    IAudioSetupController* mProxy = nullptr;
    SubPanelFactory* mFactory = nullptr;
};
