/*
 * Keeps the equaliser, filter, dynamics, trim and pan settings of four channels and exchanges them
 * with a proxy obtained from the factory. setSubPanelFactory has to run first to create the proxy;
 * getClientID then stores the ID that outgoing records carry and registers for notifications. A
 * deal operation works on the channel chosen with setAccessChannel: it sends a record and then
 * writes the same setting to the cache. Data coming in through setAccessData and
 * getAccessGainReductionNotify goes to the cache without being sent back, and the getters read
 * only that cache.
 */
#include <subpanelaudio/SubUIAudioAccessController.h>

#include <subpanelshell/SubPanelFactory.h>

namespace {
// Valid channels are 0 to 3. The generated getters and setters rely on this test before they index
// their arrays, and the -1 that marks a refused channel fails it too.
bool inRange(int channel) {
    return channel >= 0 && channel < 4;
}

// The three-entry mode lists (limiter, compressor, off / expander, noise gate, off) to their codes.
int32_t modeCode(int listIndex) {
    // The codes do not follow the list order: index 2 (off) becomes 0 while index 0 becomes 1, so
    // a list index must be translated here before it is sent or cached.
    switch (listIndex) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 0;
    default:
        // Indexes outside 0 to 2, such as -1, give 3, a code that none of the three entries uses.
        return 3;
    }
}
} // namespace

SubUIAudioAccessController::~SubUIAudioAccessController() {
    // Both registrations are withdrawn by client ID, so this needs a proxy and an ID other than
    // -1.
    if (mClientId != -1 && mProxy) {
        mProxy->unregisterCallBack(mClientId);
        mProxy->unregisterNotify(mClientId);
    }
    mProxy = nullptr; // the factory's
}

void SubUIAudioAccessController::setSubPanelFactory(SubPanelFactory* factory) {
    if (!factory)
        return;
    // A null factory has already returned, so an earlier factory and proxy stay in use in that
    // case.
    mFactory = factory;
    mProxy = mFactory->createStub<IAudioAccessController>(4);
    if (mProxy)
        mProxy->registerCallBack(static_cast<IAudioAccessControllerCallBack*>(this));
}

// Receives the ID rather than returning it. The notify registration is made here and not in
// setSubPanelFactory because its record must carry the client ID, while the callback is registered
// without one.
void SubUIAudioAccessController::getClientID(int clientId) {
    mClientId = clientId;
    if (mProxy) {
        _tagAudioAccessControllerNotify record;
        record.notify = static_cast<IAudioAccessControllerNotify*>(this);
        record.clientID = clientId;
        mProxy->registerNotify(record);
    }
}

// A channel outside the four is refused: the deal operations then send nothing instead of acting on
// a channel that does not exist.
bool SubUIAudioAccessController::setAccessChannel(int channel) {
    if (!inRange(channel)) {
        // The earlier choice is dropped as well, so after a refused 4 later operations do not go
        // on changing the previous channel.
        mAccessChannel = -1;
        return false;
    }
    mAccessChannel = channel;
    return true;
}

// Spreads a full record for one channel over the cache. Each setter checks the channel itself, so
// a fader number outside 0 to 3 changes nothing, though the signal is still emitted. The expander
// settings and the gain reduction are not copied here and keep their values.
void SubUIAudioAccessController::setAccessData(LAAudioDefine::_tagAudioAccessData data) {
    const int c = data.faderNumber;
    setEQEnable(c, data.eqEnable);
    setHighFreq(c, data.highFreq);
    setHighLevel(c, data.highLevel);
    setMiddleFreq(c, data.middleFreq);
    setMiddleLevel(c, data.middleLevel);
    setLowFreq(c, data.lowFreq);
    setLowLevel(c, data.lowLevel);
    setHighCut(c, data.highCut);
    setLowCut(c, data.lowCut);
    // The cast leaves the number unchanged, so getLimtterType hands back the code the record
    // carried, not a list index.
    setLimtterType(c, static_cast<LAAudioDefine::_emLIMITTER_TYPE>(data.limitterType));
    setLcThreshold(c, data.lcThreshold);
    setLcAttack(c, data.lcAttack);
    setLcRelease(c, data.lcRelease);
    setGainStatus(c, data.gainStatus);
    setTrimValue(c, data.trimValue);
    setPanValue(c, data.panValue);
    // Emitted after the last setter so that a directly connected slot already reads the new
    // values.
    emit signalUpdateReduction();
}

// Replaces the reduction of all four channels, whichever one is selected, and emits no signal.
// dealLimiterCompSingleValue writes to the same array, so an entry holds whichever of the two came
// last.
void SubUIAudioAccessController::getAccessGainReductionNotify(
    LAAudioDefine::_tagGainReduction gainReduction) {
    for (int i = 0; i < 4; ++i)
        mGainReduction[i] = gainReduction.gainReduction[i];
}

// Generates one deal operation: fill the record for the selected channel, pass it to the proxy,
// then call the setter so that the cache matches what was sent. If channelOpen refuses, nothing is
// sent or cached and the result is false. A true result does not tell whether the service accepted
// the value, because nothing is read back from the proxy call. Record is written without its
// namespace, since the macro adds LAAudioDefine:: in front.
#define ACCESS_DEAL(name, Type, Record, method, setter)                                                      \
    bool SubUIAudioAccessController::name(Type value) {                                                      \
        if (!channelOpen())                                                                                  \
            return false;                                                                                    \
        LAAudioDefine::Record r;                                                                             \
        r.faderNumber = mAccessChannel;                                                                      \
        r.value = value;                                                                                     \
        r.clientID = mClientId;                                                                              \
        mProxy->method(r);                                                                                   \
        setter(mAccessChannel, value);                                                                       \
        return true;                                                                                         \
    }
// With channel 2 selected, dealEQHighFreq(8000.0f) sends a _tagEQHighFreq for fader 2 with value
// 8000 and then stores 8000 in mHighFreq[2]. Record, proxy method and setter in a row must belong
// together: most of them take a float, so the compiler would not notice a mixed-up row.
ACCESS_DEAL(dealEQHighFreq, float, _tagEQHighFreq, setEQHighFreq, setHighFreq)
ACCESS_DEAL(dealEQHighLevel, float, _tagEQHighLevel, setEQHighLevel, setHighLevel)
ACCESS_DEAL(dealEQMiddleFreq, float, _tagEQMiddleFreq, setEQMiddleFreq, setMiddleFreq)
ACCESS_DEAL(dealEQMiddleLevel, float, _tagEQMiddleLevel, setEQMiddleLevel, setMiddleLevel)
ACCESS_DEAL(dealEQLowFreq, float, _tagEQLowFreq, setEQLowFreq, setLowFreq)
ACCESS_DEAL(dealEQLowLevel, float, _tagEQLowLevel, setEQLowLevel, setLowLevel)
ACCESS_DEAL(dealLimiterCompressorThresHold, float, _tagLcThresHold, setLimterCompressorThresHold,
            setLcThreshold)
ACCESS_DEAL(dealLimiterCompressorAttack, float, _tagLcAttack, setLimterCompressorAttack, setLcAttack)
ACCESS_DEAL(dealLimiterCompressorRelease, float, _tagLcRelease, setLimterCompressorRelease, setLcRelease)
ACCESS_DEAL(dealExpanderThresHold, float, _tagExpThresHold, setExpanderThresHold, setExpThreshold)
ACCESS_DEAL(dealExpanderAttack, float, _tagExpAttack, setExpanderAttack, setExpAttack)
ACCESS_DEAL(dealExpanderRelease, float, _tagExpRelease, setExpanderRelease, setExpRelease)
ACCESS_DEAL(dealExpanderRatio, float, _tagExpRatio, setExpanderRatio, setExpRatio)
ACCESS_DEAL(dealExpanderRange, float, _tagExpRange, setExpanderRange, setExpRange)
ACCESS_DEAL(dealPanValue, float, _tagPanValue, setPanValue, setPanValue)
ACCESS_DEAL(dealInputTrimValue, float, _tagInputTrimValue, setInputTrimValue, setTrimValue)
#undef ACCESS_DEAL

bool SubUIAudioAccessController::dealEQOnOff(bool on) {
    if (!channelOpen())
        return false;
    // The braces fill the record by position, so the channel must come first and the client ID
    // last.
    mProxy->setEQOnOff({mAccessChannel, on, mClientId});
    setEQEnable(mAccessChannel, on);
    return true;
}

bool SubUIAudioAccessController::dealFilterHighCut(bool on) {
    if (!channelOpen())
        return false;
    mProxy->setFilterHighCut({mAccessChannel, on, mClientId});
    setHighCut(mAccessChannel, on);
    return true;
}

bool SubUIAudioAccessController::dealFilterLowCut(bool on) {
    if (!channelOpen())
        return false;
    mProxy->setFiterLowCut({mAccessChannel, on, mClientId});
    setLowCut(mAccessChannel, on);
    return true;
}

// Takes a position in the mode list, not an on/off flag. Index 1 goes out as code 2 and index 2 as
// code 0, and the cache keeps the code, so a caller that wants the list position back must
// translate it.
bool SubUIAudioAccessController::dealLimiterCompressorOff(int listIndex) {
    if (!channelOpen())
        return false;
    const int32_t code = modeCode(listIndex);
    mProxy->setLimterCompressorOff({mAccessChannel, code, mClientId});
    setLimtterType(mAccessChannel, static_cast<LAAudioDefine::_emLIMITTER_TYPE>(code));
    return true;
}

// Uses the same list order and codes as the limiter, but with its own proxy method and cache
// array, so one channel can hold a different mode for each.
bool SubUIAudioAccessController::dealExpanderOff(int listIndex) {
    if (!channelOpen())
        return false;
    const int32_t code = modeCode(listIndex);
    mProxy->setExpanderOff({mAccessChannel, code, mClientId});
    setExpanderType(mAccessChannel, static_cast<LAAudioDefine::_emEXPANDER_TYPE>(code));
    return true;
}

// The service takes a whole number; the cache keeps what the caller gave.
bool SubUIAudioAccessController::dealLimiterCompSingleValue(float value) {
    if (!channelOpen())
        return false;
    // The cast cuts the fraction off toward zero: 7.8 is sent as 7, while the cache keeps 7.8.
    mProxy->setLimterCompressorSignleValue({mAccessChannel, static_cast<int32_t>(value), mClientId});
    setGainReduction(mAccessChannel, value);
    return true;
}

// Generates a getter and setter over a four-entry array. A channel outside 0 to 3 reads as the
// given outside value, and a write to it returns false and leaves the array alone. The setters
// neither send nor signal anything, which lets the deal operations and setAccessData share them.
#define ACCESS_FIELD(getter, setter, member, Type, outside)                                                  \
    Type SubUIAudioAccessController::getter(int channel) {                                                   \
        return inRange(channel) ? member[channel] : outside;                                                 \
    }                                                                                                        \
    bool SubUIAudioAccessController::setter(int channel, Type value) {                                       \
        if (!inRange(channel))                                                                               \
            return false;                                                                                    \
        member[channel] = value;                                                                             \
        return true;                                                                                         \
    }
// getEQEnable(4) returns false without touching mEQEnable. The fallback looks the same as a stored
// false or 0.0f, so a caller that needs to tell them apart must check the channel first.
ACCESS_FIELD(getEQEnable, setEQEnable, mEQEnable, bool, false)
ACCESS_FIELD(getHighFreq, setHighFreq, mHighFreq, float, 0.0f)
ACCESS_FIELD(getHighLevel, setHighLevel, mHighLevel, float, 0.0f)
ACCESS_FIELD(getMiddleFreq, setMiddleFreq, mMiddleFreq, float, 0.0f)
ACCESS_FIELD(getMiddleLevel, setMiddleLevel, mMiddleLevel, float, 0.0f)
ACCESS_FIELD(getLowFreq, setLowFreq, mLowFreq, float, 0.0f)
ACCESS_FIELD(getLowLevel, setLowLevel, mLowLevel, float, 0.0f)
ACCESS_FIELD(getHighCut, setHighCut, mHighCut, bool, false)
ACCESS_FIELD(getLowCut, setLowCut, mLowCut, bool, false)
ACCESS_FIELD(getLimtterType, setLimtterType, mLimtterType, LAAudioDefine::_emLIMITTER_TYPE,
             LAAudioDefine::LIMITTER_NONE)
ACCESS_FIELD(getLcThreshold, setLcThreshold, mLcThreshold, float, 0.0f)
ACCESS_FIELD(getLcAttack, setLcAttack, mLcAttack, float, 0.0f)
ACCESS_FIELD(getLcRelease, setLcRelease, mLcRelease, float, 0.0f)
ACCESS_FIELD(getGainReduction, setGainReduction, mGainReduction, float, 0.0f)
ACCESS_FIELD(getGainStatus, setGainStatus, mGainStatus, bool, false)
ACCESS_FIELD(getExpanderType, setExpanderType, mExpanderType, LAAudioDefine::_emEXPANDER_TYPE,
             LAAudioDefine::EXPANDER_NONE)
ACCESS_FIELD(getExpThreshold, setExpThreshold, mExpThreshold, float, 0.0f)
ACCESS_FIELD(getExpAttack, setExpAttack, mExpAttack, float, 0.0f)
ACCESS_FIELD(getExpRelease, setExpRelease, mExpRelease, float, 0.0f)
ACCESS_FIELD(getExpRatio, setExpRatio, mExpRatio, float, 0.0f)
ACCESS_FIELD(getExpRange, setExpRange, mExpRange, float, 0.0f)
ACCESS_FIELD(getTrimValue, setTrimValue, mTrimValue, float, 0.0f)
ACCESS_FIELD(getPanValue, setPanValue, mPanValue, float, 0.0f)
#undef ACCESS_FIELD
