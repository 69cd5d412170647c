/*
 * Caches the mixer state, which covers six channels, the PGM, MIX and monitor outputs and the
 * meters, and passes changes on to a proxy from the factory. Deal operations return false without
 * a proxy, so setSubPanelFactory has to run first; they send a record with the client ID and then
 * update the cache. setMixerData, AudioIsUpdate and the plain setters change the cache only.
 * Channel names are fetched from the audio setup controller, and embedded port values are
 * requested by signal.
 */
#include <subpanelaudio/SubUIAudioMixerController.h>

#include <subpanelcommon/ISubUIAudioSetupController.h>
#include <subpanelsoftkeyboard/SoftKeyBoardWindow.h>
#include <subpanelshell/SubPanelFactory.h>

namespace {
// The default count fits the channel arrays and the fader 5 levels kept per input. dealPFLChannel
// passes 4 instead, as only four channels have a PFL state.
bool inRange(int index, int count = 6) {
    return index >= 0 && index < count;
}
} // namespace

SubUIAudioMixerController::~SubUIAudioMixerController() {
    // Undoes the registrations made in setSubPanelFactory and getClientID. Both are withdrawn by
    // ID, so with -1 neither call is made.
    if (mClientId != -1 && mProxy) {
        mProxy->unregisterCallBack(mClientId);
        mProxy->unregisterNotify(mClientId);
    }
    mProxy = nullptr; // the factory's
}

void SubUIAudioMixerController::setSubPanelFactory(SubPanelFactory* factory) {
    if (!factory)
        return;
    mFactory = factory;
    mProxy = mFactory->createStub<IAudioMixerController>(13);
    if (mProxy)
        mProxy->registerCallBack(static_cast<IAudioMixerControllerCallBack*>(this));
}

void SubUIAudioMixerController::getClientID(int clientId) {
    mClientId = clientId;
    // Without a proxy the ID is kept but no notify registration takes place, and
    // setSubPanelFactory does not make up for it later. The factory therefore has to be set before
    // the ID arrives.
    if (mProxy) {
        _tagAudioMixerManagerNotify record;
        record.notify = static_cast<IAudioMixerControllerNotify*>(this);
        record.clientID = clientId;
        mProxy->registerNotify(record);
    }
}

void SubUIAudioMixerController::setMixerInputId(int id) {
    mEmbeddedInputId = id;
    emit signalSetFader5InputId(id);
}

// The input list page passes its embedded input, -1 before one is chosen: an index outside the six
// entries is refused instead of written past them.
bool SubUIAudioMixerController::setCustomFader5LevelOfInputId(int index, float level) {
    if (!inRange(index))
        return false;
    mFader5LevelByInput[index] = level;
    return true;
}

// An index outside 0 to 5 reads as 0.0f, which a caller cannot tell from a stored level of zero.
float SubUIAudioMixerController::getCustomFader5LevelOfInputId(int index) {
    return inRange(index) ? mFader5LevelByInput[index] : 0.0f;
}

// The name is not cached here, so a renamed channel shows its new name at the next call. No range
// check is needed, because the setup controller returns an empty name for a channel outside 0 to
// 5.
QString SubUIAudioMixerController::getChannelName(int channel) {
    ISubUIAudioSetupController* setup = ISubUIAudioSetupController::getISubUIAudioSetupControllerInstance();
    if (!setup)
        return QString();
    return QString::fromStdWString(setup->getInputChannelAssignFaderName(channel));
}

bool SubUIAudioMixerController::dealMonitorName(LAAudioDefine::_emMONITOR_OBJECT source) {
    if (!mProxy)
        return false;
    mProxy->setMoniterObject({static_cast<int32_t>(source), mClientId});
    mMonitorType = source;
    return true;
}

// Channel requests refuse a channel outside 0-5 rather than send it to the back-end.
bool SubUIAudioMixerController::dealChannelFaderLevel(int, int channel, float level) {
    if (!mProxy || !inRange(channel))
        return false;
    // While the tab moves fader 5 itself (a take's fade), the moves stay local.
    if (!(mTranslating && channel == 4))
        mProxy->setCustomFaderLevel({channel, level, mClientId});
    // The cache is updated even when the send was skipped, so during a fade getCustomFaderLevel(4)
    // still follows the moves. Index 4 is fader 5.
    mChannelLevel[channel] = level;
    return true;
}

// A true result means that a proxy was there and the level was handed over and cached; nothing is
// read back from the proxy call.
bool SubUIAudioMixerController::dealMIXOutFaderLevel(float level) {
    if (!mProxy)
        return false;
    mProxy->setMixOutFaderLevel({level, mClientId});
    mMIXLevel = level;
    return true;
}

bool SubUIAudioMixerController::dealPGMOutFaderLevel(float level) {
    if (!mProxy)
        return false;
    mProxy->setPGMoutFaderLevel({level, mClientId});
    mPGMLevel = level;
    return true;
}

bool SubUIAudioMixerController::dealMonitorFaderLevel(float level) {
    if (!mProxy)
        return false;
    mProxy->setMoniterLevel({level, mClientId});
    mMonitorLevel = level;
    return true;
}

bool SubUIAudioMixerController::dealChannelOnOff(int channel, bool on) {
    if (!mProxy || !inRange(channel))
        return false;
    // As with the levels, a switch of fader 5 stays local while mTranslating is set; the other
    // five channels are still sent.
    if (!(mTranslating && channel == 4))
        mProxy->setChannelStatus({channel, on, mClientId});
    mChannelOn[channel] = on;
    return true;
}

bool SubUIAudioMixerController::dealPFLChannel(int channel, bool on) {
    if (!mProxy || !inRange(channel))
        return false;
    // Channels 5 and 6 have no PFL: the four states go out unchanged.
    if (inRange(channel, 4))
        mPFL[channel] = on;
    // The request carries all four states, not just the changed one. If channels 0 and 2 are on
    // and 1 is switched on, it sends on, on, on, off. The cache must be updated before this point,
    // or the old state would go out.
    LAAudioDefine::_tagPLFStatus r;
    r.clientID = mClientId;
    for (int i = 0; i < 4; ++i)
        r.pflStatus[i] = mPFL[i];
    mProxy->setPLFStatus(r);
    return true;
}

// Replaces the cached levels, switches, monitor choice and meters in one go. PFL states and the
// fader 5 levels per input are not touched. No signal is emitted, so a page has to read the
// getters again after this call.
void SubUIAudioMixerController::setMixerData(LAAudioDefine::_tagAudioMixerData data) {
    for (int i = 0; i < 6; ++i) {
        mChannelLevel[i] = data.faders[i].level;
        mChannelOn[i] = data.faders[i].isAssigned;
    }
    mPGMLevel = data.PGMFaderLevel;
    mMIXLevel = data.MIXFaderLevel;
    mMonitorLevel = data.monitorLevel;
    mMonitorType = static_cast<LAAudioDefine::_emMONITOR_OBJECT>(data.monitorType);
    mMeterL = data.monitorNumberL;
    mMeterR = data.monitorNumberR;
    mPeakL = data.monitorPeakL;
    mPeakR = data.monitorPeakR;
}

bool SubUIAudioMixerController::getCustomFaderStatus(int channel) {
    // The range test must stay on the left: && stops there for a bad channel, before the array is
    // read.
    return inRange(channel) && mChannelOn[channel];
}

float SubUIAudioMixerController::getCustomFaderLevel(int channel) {
    return inRange(channel) ? mChannelLevel[channel] : 0.0f;
}

void SubUIAudioMixerController::setAudioMixerFader5StatusType(SceneCommonDefine::tagInputItem* item) {
    emit signalUpdataFader5Data(item);
}

// Returns whatever mEmbeddedStatusReply holds once the emit is over, so the receiver has to fill
// it during the emit. A direct connection allows that; with a queued one, or none at all, the
// earlier reply would be returned.
bool SubUIAudioMixerController::getEmbeddedAudioStatusByPortNum(int port) {
    emit signalGetEmbeddedAudioStatus(port);
    return mEmbeddedStatusReply;
}

// Same exchange as for the status, with a reply field of its own, so the two queries do not
// overwrite each other.
float SubUIAudioMixerController::getEmbeddedAudioLevelByPortNum(int port) {
    emit signalGetEmbeddedAudioLevel(port);
    return mEmbeddedLevelReply;
}

bool SubUIAudioMixerController::keyboardShown() const {
    return mKeyboard && !mKeyboard->isHidden();
}

// Updates that arrive while the keyboard is shown are dropped, not saved up: the meters keep their
// last values until the first update after it is hidden.
void SubUIAudioMixerController::AudioIsUpdate(LAAudioDefine::_tagPGMLightValue value) {
    if (keyboardShown())
        return;
    mMeterL = value.monitorNumberL;
    mMeterR = value.monitorNumberR;
    mPeakL = value.monitorPeakL;
    mPeakR = value.monitorPeakR;
}

// Generates a setter that runs the given statement and returns true. The statement is inserted as
// text, so it must call the new value v. Nothing is sent to the proxy; changes meant for the
// back-end go through the deal operations.
#define MIXER_SETTER(name, statement, Type)                                                                  \
    bool SubUIAudioMixerController::name(Type v) {                                                           \
        statement;                                                                                           \
        return true;                                                                                         \
    }
// Method names count faders from 1 and the arrays from 0: setCustomFader5Level writes
// mChannelLevel[4], the entry that dealChannelFaderLevel keeps local during a fade.
MIXER_SETTER(setCustomFader1Status, mChannelOn[0] = v, bool)
MIXER_SETTER(setCustomFader2Status, mChannelOn[1] = v, bool)
MIXER_SETTER(setCustomFader3Status, mChannelOn[2] = v, bool)
MIXER_SETTER(setCustomFader4Status, mChannelOn[3] = v, bool)
MIXER_SETTER(setCustomFader5Status, mChannelOn[4] = v, bool)
MIXER_SETTER(setCustomFader6Status, mChannelOn[5] = v, bool)
MIXER_SETTER(setCustomFader1Level, mChannelLevel[0] = v, float)
MIXER_SETTER(setCustomFader2Level, mChannelLevel[1] = v, float)
MIXER_SETTER(setCustomFader3Level, mChannelLevel[2] = v, float)
MIXER_SETTER(setCustomFader4Level, mChannelLevel[3] = v, float)
MIXER_SETTER(setCustomFader5Level, mChannelLevel[4] = v, float)
MIXER_SETTER(setCustomFader6Level, mChannelLevel[5] = v, float)
MIXER_SETTER(setPGMFaderLevel, mPGMLevel = v, float)
MIXER_SETTER(setMIXFaderLevel, mMIXLevel = v, float)
MIXER_SETTER(setMonitorLevel, mMonitorLevel = v, float)
MIXER_SETTER(setMonitorType, mMonitorType = v, LAAudioDefine::_emMONITOR_OBJECT)
MIXER_SETTER(setMonitorNumberL, mMeterL = v, int)
MIXER_SETTER(setMonitorPeakL, mPeakL = v, int)
MIXER_SETTER(setMonitorPeakR, mPeakR = v, int)
MIXER_SETTER(setMonitorNumberR, mMeterR = v, int)
#undef MIXER_SETTER
