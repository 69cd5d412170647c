/*
 * Holds the audio setup of six faders, the output delays and the OSC settings behind one shared
 * instance. Records that come in through the set...Data methods are spread over the cache by the
 * single-value setters and are not sent on. The deal operations work the other way: they check the
 * proxy and any index, send a record with the client ID, then call the same setters. Without a
 * proxy they return false and change nothing, so setSubPanelFactory has to run before them.
 */
#include <subpanelaudio/SubUIAudioSetupController.h>

#include <subpanelshell/SubPanelFactory.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/Singleton.h>
#include <ptc/Frame.h>

#include <ptc_records_LAAudioDefine.h>

namespace {
LazySingleton<ISubUIAudioSetupController> gInstance;

// The same bound serves faders and mic/line inputs, as both index arrays of six.
bool inRange(int index) {
    return index >= 0 && index < 6;
}

// List index 0-11 of the setup page's input list is assignment type 1-12; anything else unassigned.
LAAudioDefine::_emINPUTASSIGNTYPE typeOfListIndex(int listIndex) {
    // The test comes before the addition, so -1 and 12 both end as INPUT_ASSIGN_NONE; without it
    // 12 would be cast to a type 13.
    return (listIndex >= 0 && listIndex <= 11) ? static_cast<LAAudioDefine::_emINPUTASSIGNTYPE>(listIndex + 1)
                                               : LAAudioDefine::INPUT_ASSIGN_NONE;
}
} // namespace

ISubUIAudioSetupController* ISubUIAudioSetupController::getISubUIAudioSetupControllerInstance() {
    // The function passed in tells the holder how to build the concrete class, so callers need to
    // know only the interface.
    return gInstance.get([] { return new SubUIAudioSetupController(); });
}

void ISubUIAudioSetupController::clearISubUIAudioSetupControllerInstance() {
    gInstance.reset();
}

ISubUIAudioSetupController* ISubUIAudioSetupController::peekInstance() {
    // Passes no creating function, unlike the getter above, so the pointer has to be tested before
    // use.
    return gInstance.peek();
}

SubUIAudioSetupController::~SubUIAudioSetupController() {
    // Only the callback was registered in setSubPanelFactory, so only that is withdrawn here, and
    // only when an ID other than -1 is known.
    if (mClientId != -1 && mProxy)
        mProxy->unregisterCallBack(mClientId);
    mProxy = nullptr; // the factory's
}

// Stores received names through the setter, which sends nothing; calling dealChannelName instead
// would send the data straight back. The five loaders after this one work in the same way.
bool SubUIAudioSetupController::setFaderNameData(LAAudioDefine::_tagFaderNameOfAudioSetup& data) {
    for (int i = 0; i < 6; ++i)
        setInputChannelAssignFaderName(i, data.faderName[i]);
    return true;
}

bool SubUIAudioSetupController::setTypeInputData(LAAudioDefine::_tagFaderInputTypeOfAudioSetup& data) {
    // The record interleaves the faders: fader 1 left, fader 1 right, fader 2 left, ...
    for (int i = 0; i < 6; ++i) {
        // Fader index 2 takes entry 4 for its left side and entry 5 for its right, so six faders
        // use entries 0 to 11.
        setTypeInputL(i, static_cast<LAAudioDefine::_emINPUTASSIGNTYPE>(data.inputType[2 * i]));
        setTypeInputR(i, static_cast<LAAudioDefine::_emINPUTASSIGNTYPE>(data.inputType[2 * i + 1]));
    }
    return true;
}

bool SubUIAudioSetupController::setInputDelayData(LAAudioDefine::_tagFaderInputDelayOfAudioSetup& data) {
    for (int i = 0; i < 6; ++i)
        setInputDelay(i, data.inputDelay[i]);
    return true;
}

bool SubUIAudioSetupController::setMIXorPGMData(LAAudioDefine::_tagFaderOutOfAudioSetup& data) {
    // These two are the single OSC switches that dealOSCOutPGM and dealOSCOutMIX also change. The
    // arrays that follow hold separate flags for each fader.
    setIsPGMOut(data.isPGMOut);
    setIsMIXOut(data.isMIXOut);
    for (int i = 0; i < 6; ++i)
        setInputIsPGMOut(i, data.inputIsPGMOut[i]);
    for (int i = 0; i < 6; ++i)
        setInputIsMIXOut(i, data.inputIsMIXOut[i]);
    for (int i = 0; i < 6; ++i)
        setOutputIsPGMOut(i, data.outputIsPGMOut[i]);
    for (int i = 0; i < 6; ++i)
        setOutputIsMIXOut(i, data.outputIsMIXOut[i]);
    setPGMOutDelay(data.PGMOutDelay);
    setMIXOutDelay(data.MIXOutDelay);
    return true;
}

bool SubUIAudioSetupController::setMICLineData(LAAudioDefine::_tagMICLineAudioSetup& data) {
    for (int i = 0; i < 6; ++i)
        setMicOrLineLevel(i, static_cast<LAAudioDefine::_emMICORLINE_LEVEL>(data.micLineLevel[i]));
    return true;
}

bool SubUIAudioSetupController::setOSCData(LAAudioDefine::_tagOSCAudioSetup& data) {
    setOSCFreq(static_cast<LAAudioDefine::_emFREQ_TYPE>(data.oscFreq));
    setOSCLevel(data.oscLevel);
    return true;
}

void SubUIAudioSetupController::setSubPanelFactory(SubPanelFactory* factory) {
    // Stored before the null test, so a null factory is remembered too, while a proxy created
    // earlier stays in place.
    mFactory = factory;
    if (!mFactory)
        return;
    mProxy = mFactory->createStub<IAudioSetupController>(16);
    if (mProxy)
        mProxy->registerCallBack(this);
}

// The channel operations refuse a fader outside 0-5 rather than send it: the back-end would act on a
// record for a fader that does not exist.
bool SubUIAudioSetupController::dealChannelName(int fader, QString name) {
    if (!mProxy || !inRange(fader))
        return false;
    LAAudioDefine::_tagFaderName r;
    r.faderNumber = fader;
    r.name = name.toStdWString();
    r.clientID = mClientId;
    // A name too long for one frame is refused by the sender without a word: it is then neither
    // reported as sent nor cached.
    simplebuffer b;
    // A trial packing to learn the size. It measures the same r that is sent below, including the
    // fader number and client ID, so the limit applies to the whole record and not just to the
    // name.
    CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
    ptc_pack_LAAudioDefine__tagFaderName_wire(&b, r);
    // The outcome is kept in a variable because the buffer has to be destroyed before either way
    // out, the early return included.
    const bool fits = static_cast<long>(b.size) <= PTC::kMaxPayload;
    CSimpleBuffer::simplebuffer_destroy(&b);
    if (!fits) {
        LOG_EVENT(4, "SubUIAudioSetupController", 200, "fader name of fader %d too long to send", fader);
        return false;
    }
    mProxy->setFaderName(r);
    setInputChannelAssignFaderName(fader, r.name);
    return true;
}

// Translates the list index into an assignment type for both the record and the cache: index 3 is
// sent and stored as type 4. An index outside 0-11 is not refused; it makes the left side
// unassigned.
bool SubUIAudioSetupController::dealChannelLeftInput(int fader, int listIndex) {
    if (!mProxy || !inRange(fader))
        return false;
    LAAudioDefine::_tagInputLType r;
    r.faderNumber = fader;
    r.type = typeOfListIndex(listIndex);
    r.clientID = mClientId;
    mProxy->setInputLType(r);
    // Taken from the record, so the cache holds the type that was sent and not the list index.
    setTypeInputL(fader, static_cast<LAAudioDefine::_emINPUTASSIGNTYPE>(r.type));
    return true;
}

// Has its own record, proxy method and cache array, so the two sides of one fader can be assigned
// differently.
bool SubUIAudioSetupController::dealChannelRightInput(int fader, int listIndex) {
    if (!mProxy || !inRange(fader))
        return false;
    LAAudioDefine::_tagInputRType r;
    r.faderNumber = fader;
    r.type = typeOfListIndex(listIndex);
    r.clientID = mClientId;
    mProxy->setInputRType(r);
    setTypeInputR(fader, static_cast<LAAudioDefine::_emINPUTASSIGNTYPE>(r.type));
    return true;
}

// Only the fader is checked. The delay is sent and cached as given, so keeping it within a
// sensible range is up to the caller.
bool SubUIAudioSetupController::dealChannelInputDelay(int fader, float delay) {
    if (!mProxy || !inRange(fader))
        return false;
    mProxy->setFaderDelay({fader, delay, mClientId});
    setInputDelay(fader, delay);
    return true;
}

// Changes the fader's input flag alone; its output flag and the OSC switch to PGM are separate
// values with their own operations.
bool SubUIAudioSetupController::dealChannelPGMOut(int fader, bool on) {
    if (!mProxy || !inRange(fader))
        return false;
    mProxy->setIsPGMOut({fader, on, mClientId});
    setInputIsPGMOut(fader, on);
    return true;
}

bool SubUIAudioSetupController::dealChannelMIXOut(int fader, bool on) {
    if (!mProxy || !inRange(fader))
        return false;
    mProxy->setMIXOut({fader, on, mClientId});
    setInputIsMIXOut(fader, on);
    return true;
}

// The level is sent as a number and cached as _emMICORLINE_LEVEL without a check, so the caller
// must pass one of that type's values.
bool SubUIAudioSetupController::dealMicOrLineLevel(int input, int level) {
    if (!mProxy || !inRange(input))
        return false;
    mProxy->setMICORLINELevel({input, level, mClientId});
    setMicOrLineLevel(input, static_cast<LAAudioDefine::_emMICORLINE_LEVEL>(level));
    return true;
}

// There is one PGM delay for all faders, hence no index; dealOutputIsPGMOut sets for each fader
// whether it is used.
bool SubUIAudioSetupController::dealOutputPGMDelay(float delay) {
    if (!mProxy)
        return false;
    mProxy->setPGMOutputDelay({delay, mClientId});
    setPGMOutDelay(delay);
    return true;
}

bool SubUIAudioSetupController::dealOutputMIXDelay(float delay) {
    if (!mProxy)
        return false;
    mProxy->setMIXOutputDelay({delay, mClientId});
    setMIXOutDelay(delay);
    return true;
}

bool SubUIAudioSetupController::dealOutputIsPGMOut(int fader, bool use) {
    if (!mProxy || !inRange(fader))
        return false;
    mProxy->setFaderUsePGMOutPutDelay({fader, use, mClientId});
    setOutputIsPGMOut(fader, use);
    return true;
}

bool SubUIAudioSetupController::dealOutputIsMIXOut(int fader, bool use) {
    if (!mProxy || !inRange(fader))
        return false;
    mProxy->setFaderUseMIXOutputDelay({fader, use, mClientId});
    setOutputIsMIXOut(fader, use);
    return true;
}

// freq is a code of _emFREQ_TYPE: the plain number goes into the record and the same number is
// cast for the cache.
bool SubUIAudioSetupController::dealOSCFreq(int freq) {
    if (!mProxy)
        return false;
    mProxy->setOSCFreq({freq, mClientId});
    setOSCFreq(static_cast<LAAudioDefine::_emFREQ_TYPE>(freq));
    return true;
}

bool SubUIAudioSetupController::dealOSCOutLevel(float level) {
    if (!mProxy)
        return false;
    mProxy->setOSCLevel({level, mClientId});
    setOSCLevel(level);
    return true;
}

bool SubUIAudioSetupController::dealOSCOutPGM(bool on) {
    if (!mProxy)
        return false;
    mProxy->setUsePGM({on, mClientId});
    // This is the class's own setter, which writes the OSC switch. The proxy method of the same
    // name, used in dealChannelPGMOut, acts on one fader instead.
    setIsPGMOut(on);
    return true;
}

bool SubUIAudioSetupController::dealOSCOutMIX(bool on) {
    if (!mProxy)
        return false;
    mProxy->setUseMIX({on, mClientId});
    // Writes the OSC switch to MIX, not the flag of a fader, which setInputIsMIXOut holds.
    setIsMIXOut(on);
    return true;
}

// Returns a copy, empty for an index outside 0-5; the mixer's getChannelName passes its channel on
// unchecked and depends on this.
std::wstring SubUIAudioSetupController::getInputChannelAssignFaderName(int fader) {
    return inRange(fader) ? mFaderName[fader] : std::wstring();
}
// A fader outside 0-5 reads as unassigned, which matches how typeOfListIndex treats an unknown
// list index.
LAAudioDefine::_emINPUTASSIGNTYPE SubUIAudioSetupController::getTypeInputL(int fader) {
    return inRange(fader) ? mTypeInputL[fader] : LAAudioDefine::INPUT_ASSIGN_NONE;
}
LAAudioDefine::_emINPUTASSIGNTYPE SubUIAudioSetupController::getTypeInputR(int fader) {
    return inRange(fader) ? mTypeInputR[fader] : LAAudioDefine::INPUT_ASSIGN_NONE;
}
float SubUIAudioSetupController::getInputDelay(int fader) {
    return inRange(fader) ? mInputDelay[fader] : 0.0f;
}
bool SubUIAudioSetupController::getInputIsPGMOut(int fader) {
    return inRange(fader) && mInputIsPGMOut[fader];
}
bool SubUIAudioSetupController::getInputIsMIXOut(int fader) {
    return inRange(fader) && mInputIsMIXOut[fader];
}
// The fallback is a real level, MICORLINE_HIGH, so the result alone does not show that the input
// was out of range.
LAAudioDefine::_emMICORLINE_LEVEL SubUIAudioSetupController::getMicOrLineLevel(int input) {
    return inRange(input) ? mMicOrLineLevel[input] : LAAudioDefine::MICORLINE_HIGH;
}
bool SubUIAudioSetupController::getOutputIsPGMOut(int fader) {
    return inRange(fader) && mOutputIsPGMOut[fader];
}
bool SubUIAudioSetupController::getOutputIsMIXOut(int fader) {
    return inRange(fader) && mOutputIsMIXOut[fader];
}

// Generates a setter over a six-entry array. An index outside 0-5 returns false and changes
// nothing. The deal operations have checked the index by then and ignore the result, while the
// loaders count only from 0 to 5.
#define SETUP_SETTER(name, member, Type)                                                                     \
    bool SubUIAudioSetupController::name(int index, Type value) {                                            \
        if (!inRange(index))                                                                                 \
            return false;                                                                                    \
        member[index] = value;                                                                               \
        return true;                                                                                         \
    }
// setInputChannelAssignFaderName(5, name) fills the last entry; with index 6 it returns false and
// all names stay as they were.
SETUP_SETTER(setInputChannelAssignFaderName, mFaderName, std::wstring)
SETUP_SETTER(setTypeInputL, mTypeInputL, LAAudioDefine::_emINPUTASSIGNTYPE)
SETUP_SETTER(setTypeInputR, mTypeInputR, LAAudioDefine::_emINPUTASSIGNTYPE)
SETUP_SETTER(setInputDelay, mInputDelay, float)
SETUP_SETTER(setInputIsPGMOut, mInputIsPGMOut, bool)
SETUP_SETTER(setInputIsMIXOut, mInputIsMIXOut, bool)
SETUP_SETTER(setMicOrLineLevel, mMicOrLineLevel, LAAudioDefine::_emMICORLINE_LEVEL)
SETUP_SETTER(setOutputIsPGMOut, mOutputIsPGMOut, bool)
SETUP_SETTER(setOutputIsMIXOut, mOutputIsMIXOut, bool)
#undef SETUP_SETTER

bool SubUIAudioSetupController::setPGMOutDelay(float delay) {
    // There is no index to refuse, so the result is true for any value; the same goes for the
    // setters that follow.
    mPGMOutDelay = delay;
    return true;
}
bool SubUIAudioSetupController::setMIXOutDelay(float delay) {
    mMIXOutDelay = delay;
    return true;
}
bool SubUIAudioSetupController::setOSCFreq(LAAudioDefine::_emFREQ_TYPE freq) {
    mOSCFreq = freq;
    return true;
}
bool SubUIAudioSetupController::setOSCLevel(float level) {
    mOSCLevel = level;
    return true;
}
bool SubUIAudioSetupController::setIsPGMOut(bool on) {
    // The member tells what is meant: the OSC signal's switch to PGM, written from both
    // setMIXorPGMData and dealOSCOutPGM.
    mOSCToPGM = on;
    return true;
}
bool SubUIAudioSetupController::setIsMIXOut(bool on) {
    mOSCToMIX = on;
    return true;
}
