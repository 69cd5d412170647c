// The client of the back-end's per-channel audio processing service (4): a cache of the four access
// channels' settings, the channel the access frame has open, one deal operation per setting (sent
// for the open channel, then cached) and the gain-reduction broadcast (6). GUI thread only.
#pragma once

#include <subpanelcommon/IController.h>

#include <IAudioAccessController.h>

#include <payload/LAAudioDefine.h>

#include <QObject>

// Settings come in as one block through setAccessData() and are kept per channel in arrays of
// four, from which the getters answer without asking the back-end. An operator's change takes the
// other way: the frame selects a channel with setAccessChannel(), a deal operation sends the value
// through the proxy for that channel, and the matching setter updates the array. Gain reduction
// arrives unasked through the notify method and is announced by a signal. The selected channel is
// shared state, so a deal call made before the selection goes to whichever channel was selected
// earlier.
class SubPanelFactory;

// QObject has to stay the first base, since Qt's meta-object compiler requires that under multiple
// inheritance. The widgets hold pointers to this interface, which leaves the per-channel setters
// of the implementing class out of their reach.
class ISubUIAudioAccessController : public QObject, public IController {
    Q_OBJECT
public:
    virtual void setAccessData(LAAudioDefine::_tagAudioAccessData data) = 0;
    virtual void setSubPanelFactory(SubPanelFactory* factory) = 0;
    virtual bool initialize() = 0;
    // Call this before the deal operations, which have no channel parameter. After
    // setAccessChannel(2), for example, dealPanValue() addresses channel 2 and the result is read
    // back with getPanValue(2).
    virtual bool setAccessChannel(int channel) = 0;
    virtual int getAccessChannel() = 0;
    // The result should be checked: a deal needs both a proxy and a channel from 0 to 3, as
    // channelOpen() tests, and without them there is nowhere to send the value.
    virtual bool dealEQOnOff(bool on) = 0;
    virtual bool dealEQHighFreq(float value) = 0;
    virtual bool dealEQHighLevel(float value) = 0;
    virtual bool dealEQMiddleFreq(float value) = 0;
    virtual bool dealEQMiddleLevel(float value) = 0;
    virtual bool dealEQLowFreq(float value) = 0;
    virtual bool dealEQLowLevel(float value) = 0;
    virtual bool dealFilterHighCut(bool on) = 0;
    virtual bool dealFilterLowCut(bool on) = 0;
    // Takes the row of a list as a plain int, while getLimtterType() returns an enum, so the order
    // of the list and the enum's meaning have to agree.
    virtual bool dealLimiterCompressorOff(int listIndex) = 0;
    virtual bool dealLimiterCompressorThresHold(float value) = 0;
    virtual bool dealLimiterCompressorAttack(float value) = 0;
    virtual bool dealLimiterCompressorRelease(float value) = 0;
    // This value has no getter of its own in the interface, unlike the threshold, attack and
    // release next to it.
    virtual bool dealLimiterCompSingleValue(float value) = 0;
    virtual bool dealExpanderOff(int listIndex) = 0;
    virtual bool dealExpanderThresHold(float value) = 0;
    virtual bool dealExpanderAttack(float value) = 0;
    virtual bool dealExpanderRelease(float value) = 0;
    virtual bool dealExpanderRatio(float value) = 0;
    virtual bool dealExpanderRange(float value) = 0;
    virtual bool dealPanValue(float value) = 0;
    virtual bool dealInputTrimValue(float value) = 0;
    // The getters name their channel and do not use the open one, so a channel can be read without
    // being selected. Valid channels are 0 to 3, the size of the arrays behind them.
    virtual bool getEQEnable(int channel) = 0;
    virtual float getHighFreq(int channel) = 0;
    virtual float getHighLevel(int channel) = 0;
    virtual float getMiddleFreq(int channel) = 0;
    virtual float getMiddleLevel(int channel) = 0;
    virtual float getLowFreq(int channel) = 0;
    virtual float getLowLevel(int channel) = 0;
    virtual bool getHighCut(int channel) = 0;
    virtual bool getLowCut(int channel) = 0;
    virtual LAAudioDefine::_emLIMITTER_TYPE getLimtterType(int channel) = 0;
    virtual float getLcThreshold(int channel) = 0;
    virtual float getLcAttack(int channel) = 0;
    virtual float getLcRelease(int channel) = 0;
    virtual LAAudioDefine::_emEXPANDER_TYPE getExpanderType(int channel) = 0;
    virtual float getExpThreshold(int channel) = 0;
    virtual float getExpAttack(int channel) = 0;
    virtual float getExpRelease(int channel) = 0;
    virtual float getExpRatio(int channel) = 0;
    virtual float getExpRange(int channel) = 0;
    virtual float getGainReduction(int channel) = 0;
    virtual bool getGainStatus(int channel) = 0;
    virtual float getTrimValue(int channel) = 0;
    virtual float getPanValue(int channel) = 0;

signals:
    // Carries neither channel nor value. The receiver reads getGainReduction() and getGainStatus()
    // for the channel it shows, so the new values must be stored before this is emitted.
    void signalUpdateReduction();
};

// One object plays three parts: the controller the widgets use, the callback that receives the
// client id, and the receiver of gain notifications. The base subobjects can lie at different
// addresses, so let the compiler convert the pointer and do not pass it through void*.
class SubUIAudioAccessController : public ISubUIAudioAccessController,
                                   public IAudioAccessControllerCallBack,
                                   public IAudioAccessControllerNotify {
    Q_OBJECT
public:
    SubUIAudioAccessController() = default;
    ~SubUIAudioAccessController() override;

    void setAccessData(LAAudioDefine::_tagAudioAccessData data) override;
    void setSubPanelFactory(SubPanelFactory* factory) override;
    // Does nothing and always succeeds, so true is no sign that the service is reachable; a
    // non-null mProxy is what channelOpen() relies on.
    bool initialize() override { return true; }
    bool setAccessChannel(int channel) override;
    // Returns the stored number without the range and proxy test of channelOpen(), so the result
    // alone does not show that a deal can be sent.
    int getAccessChannel() override { return mAccessChannel; }
    bool dealEQOnOff(bool on) override;
    bool dealEQHighFreq(float value) override;
    bool dealEQHighLevel(float value) override;
    bool dealEQMiddleFreq(float value) override;
    bool dealEQMiddleLevel(float value) override;
    bool dealEQLowFreq(float value) override;
    bool dealEQLowLevel(float value) override;
    bool dealFilterHighCut(bool on) override;
    bool dealFilterLowCut(bool on) override;
    bool dealLimiterCompressorOff(int listIndex) override;
    bool dealLimiterCompressorThresHold(float value) override;
    bool dealLimiterCompressorAttack(float value) override;
    bool dealLimiterCompressorRelease(float value) override;
    bool dealLimiterCompSingleValue(float value) override;
    bool dealExpanderOff(int listIndex) override;
    bool dealExpanderThresHold(float value) override;
    bool dealExpanderAttack(float value) override;
    bool dealExpanderRelease(float value) override;
    bool dealExpanderRatio(float value) override;
    bool dealExpanderRange(float value) override;
    bool dealPanValue(float value) override;
    bool dealInputTrimValue(float value) override;
    bool getEQEnable(int channel) override;
    float getHighFreq(int channel) override;
    float getHighLevel(int channel) override;
    float getMiddleFreq(int channel) override;
    float getMiddleLevel(int channel) override;
    float getLowFreq(int channel) override;
    float getLowLevel(int channel) override;
    bool getHighCut(int channel) override;
    bool getLowCut(int channel) override;
    LAAudioDefine::_emLIMITTER_TYPE getLimtterType(int channel) override;
    float getLcThreshold(int channel) override;
    float getLcAttack(int channel) override;
    float getLcRelease(int channel) override;
    LAAudioDefine::_emEXPANDER_TYPE getExpanderType(int channel) override;
    float getExpThreshold(int channel) override;
    float getExpAttack(int channel) override;
    float getExpRelease(int channel) override;
    float getExpRatio(int channel) override;
    float getExpRange(int channel) override;
    float getGainReduction(int channel) override;
    bool getGainStatus(int channel) override;
    float getTrimValue(int channel) override;
    float getPanValue(int channel) override;

    // Despite its name this delivers the id to the object: it returns nothing, and clientId() is
    // the way to read it.
    void getClientID(int clientId) override;
    void getAccessGainReductionNotify(LAAudioDefine::_tagGainReduction gainReduction) override;

    // The setters take their channel explicitly and are the cache half of a deal. Calling one
    // directly changes what the getters report without the request that a deal sends, so the cache
    // and the back-end can then differ.
    virtual bool setEQEnable(int channel, bool value);
    virtual bool setHighFreq(int channel, float value);
    virtual bool setHighLevel(int channel, float value);
    virtual bool setMiddleFreq(int channel, float value);
    virtual bool setMiddleLevel(int channel, float value);
    virtual bool setLowFreq(int channel, float value);
    virtual bool setLowLevel(int channel, float value);
    virtual bool setHighCut(int channel, bool value);
    virtual bool setLowCut(int channel, bool value);
    virtual bool setLimtterType(int channel, LAAudioDefine::_emLIMITTER_TYPE value);
    virtual bool setLcThreshold(int channel, float value);
    virtual bool setLcAttack(int channel, float value);
    virtual bool setLcRelease(int channel, float value);
    // Gain reduction and its status have setters but no deal operation, because they are measured
    // by the back-end and not chosen by the operator.
    virtual bool setGainReduction(int channel, float value);
    virtual bool setGainStatus(int channel, bool value);
    virtual bool setExpanderType(int channel, LAAudioDefine::_emEXPANDER_TYPE value);
    virtual bool setExpThreshold(int channel, float value);
    virtual bool setExpAttack(int channel, float value);
    virtual bool setExpRelease(int channel, float value);
    virtual bool setExpRatio(int channel, float value);
    virtual bool setExpRange(int channel, float value);
    virtual bool setTrimValue(int channel, float value);
    virtual bool setPanValue(int channel, float value);

    // Stays at -1 until getClientID() has been called.
    int clientId() const { return mClientId; }

private:
    // The channel the requests go to, or -1 when the frame has opened none that exists.
    bool channelOpen() const { return mProxy && mAccessChannel >= 0 && mAccessChannel < 4; }

    SubPanelFactory* mFactory = nullptr;
    // While this is null channelOpen() is false, whatever channel is selected.
    IAudioAccessController* mProxy = nullptr;
    // Starts at 0, which is a valid channel. Once a proxy exists channelOpen() is therefore true
    // even if no channel has been selected explicitly.
    int mAccessChannel = 0;
    int mClientId = -1;
    // Every array here has one element per access channel, and channelOpen() repeats the same
    // limit of 4. A change in the number of channels has to touch both.
    bool mEQEnable[4] = {};
    // The starting value is written out four times because C++ sets elements missing from the list
    // to zero: {15.0f} would give 15, 0, 0, 0. These numbers stand until real settings are stored.
    float mHighFreq[4] = {15.0f, 15.0f, 15.0f, 15.0f};
    float mHighLevel[4] = {15.0f, 15.0f, 15.0f, 15.0f};
    float mMiddleFreq[4] = {15.0f, 15.0f, 15.0f, 15.0f};
    float mMiddleLevel[4] = {15.0f, 15.0f, 15.0f, 15.0f};
    float mLowFreq[4] = {15.0f, 15.0f, 15.0f, 15.0f};
    float mLowLevel[4] = {15.0f, 15.0f, 15.0f, 15.0f};
    bool mHighCut[4] = {};
    bool mLowCut[4] = {};
    // Empty braces set each element to the enum value zero, which must therefore be an acceptable
    // type before the first settings arrive.
    LAAudioDefine::_emLIMITTER_TYPE mLimtterType[4] = {};
    float mLcThreshold[4] = {10.0f, 10.0f, 10.0f, 10.0f};
    float mLcAttack[4] = {12.0f, 12.0f, 12.0f, 12.0f};
    float mLcRelease[4] = {15.0f, 15.0f, 15.0f, 15.0f};
    float mGainReduction[4] = {15.0f, 15.0f, 15.0f, 15.0f};
    bool mGainStatus[4] = {};
    LAAudioDefine::_emEXPANDER_TYPE mExpanderType[4] = {};
    float mExpThreshold[4] = {10.0f, 10.0f, 10.0f, 10.0f};
    float mExpAttack[4] = {15.0f, 15.0f, 15.0f, 15.0f};
    float mExpRelease[4] = {15.0f, 15.0f, 15.0f, 15.0f};
    float mExpRatio[4] = {15.0f, 15.0f, 15.0f, 15.0f};
    float mExpRange[4] = {15.0f, 15.0f, 15.0f, 15.0f};
    float mTrimValue[4] = {15.0f, 15.0f, 15.0f, 15.0f};
    float mPanValue[4] = {15.0f, 15.0f, 15.0f, 15.0f};
};
