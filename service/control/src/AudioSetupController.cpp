/*
 * Changes the audio setup: input types, delays, output routing, fader names and the oscillator.
 * Constant rows tie an operation's log name to its device call, getter and setter, and the public
 * methods pass a row with the request to runChannelRow or runValueRow, which check, send, store
 * and save. Some operations take another path: the fader name skips the device, deviceOnly calls
 * store nothing, and the two oscillator switches share setOscillatorOutput because the device
 * takes them together.
 */
#include <svccontrol/AudioSetupController.h>

#include "AudioSetterCore.h"

#include <svcdata/IAudioSetupData.h>
#include <svcdata/IDataListManager.h>

namespace {

using LAAudioDefine::_emFREQ_TYPE;
using LAAudioDefine::_emINPUTASSIGNTYPE;
using LAAudioDefine::_emMICORLINE_LEVEL;
using D = IAudioDeviceController;
using S = IAudioSetupData;
// The upper limit for the fader number in the channel rows; valid numbers run from 0 to kCh - 1.
constexpr int kCh = AudioSetupController::kChannels;

// The template arguments are the store, the type the device takes and the type the store keeps.
// The getter and setter must refer to the same stored value, since the undo writes back what the
// getter returned.
const audiocore::ChannelRow<S, _emINPUTASSIGNTYPE, _emINPUTASSIGNTYPE> kInputL = {
    "setInputLType", kCh, &D::setInputLType, &S::getTypeInputL, &S::setTypeInputL};
const audiocore::ChannelRow<S, _emINPUTASSIGNTYPE, _emINPUTASSIGNTYPE> kInputR = {
    "setInputRType", kCh, &D::setInputRType, &S::getTypeInputR, &S::setTypeInputR};
// The device accepts the fader delay and sends nothing; the delay is stored all the same.
const audiocore::ChannelRow<S, float, float> kFaderDelay = {"setFaderDelay", kCh, &D::setFaderDelay,
                                                            &S::getInputDelay, &S::setInputDelay};
const audiocore::ChannelRow<S, bool, bool> kIsPGMOut = {"setIsPGMOut", kCh, &D::setIsPGMOut,
                                                        &S::getInputIsPGMOut, &S::setInputIsPGMOut};
const audiocore::ChannelRow<S, bool, bool> kMIXOut = {"setMIXOut", kCh, &D::setMIXOut, &S::getInputIsMIXOut,
                                                      &S::setInputIsMIXOut};
const audiocore::ChannelRow<S, _emMICORLINE_LEVEL, _emMICORLINE_LEVEL> kMicLine = {
    "setMICORLINELevel", kCh, &D::setMICORLINELevel, &S::getMicOrLineLevel, &S::setMicOrLineLevel};
// A value row has no channel count, and its device call must not be null: runValueRow calls it
// without a test, while runChannelRow accepts a null one.
const audiocore::ValueRow<S, float, float> kPGMDelay = {"setPGMOutputDelay", &D::setPGMOutputDelay,
                                                        &S::getPGMOutDelay, &S::setPGMOutDelay};
const audiocore::ValueRow<S, float, float> kMIXDelay = {"setMIXOutputDelay", &D::setMIXOutputDelay,
                                                        &S::getMIXOutDelay, &S::setMIXOutDelay};
const audiocore::ValueRow<S, _emFREQ_TYPE, _emFREQ_TYPE> kOSCFreq = {"setOSCFreq", &D::setOSCFreq,
                                                                     &S::getOSCFreq, &S::setOSCFreq};
const audiocore::ValueRow<S, float, float> kOSCLevel = {"setOSCLevel", &D::setOSCLevel, &S::getOSCLevel,
                                                        &S::setOSCLevel};

// The rows that reach the board only, with nothing stored: the device accepts and ignores them.
template <typename Op, typename A, typename B>
void deviceOnly(ClientNotify& clients, int clientID, Op op, A a, B b) {
    // With no stored value there is nothing to save or undo. The operation is passed as a member
    // pointer, so one template serves device calls whose second argument differs in type.
    if (!clients.isEnableID(clientID))
        return;
    if (IAudioDeviceController* device = IAudioDeviceController::getInstance())
        (device->*op)(a, b);
}

} // namespace

AudioSetupController::AudioSetupController() : AudioSetupController(IDataListManager::getInstance()) {}

// A null registry leaves the data and list pointers null. The row functions then still reach the
// device but store nothing.
AudioSetupController::AudioSetupController(IDataListManager* registry)
    : mData(registry ? registry->getAudioSetupDataInstance() : nullptr), mRegistry(registry),
      mList(registry ? registry->getAudioSettingInstance() : nullptr) {}

// No device involved: the name is stored and saved without the board.
void AudioSetupController::setFaderName(LAAudioDefine::_tagFaderName p) {
    // The null device entry makes runChannelRow skip both the device lookup and the call, so a
    // name can be changed before the board is open.
    static const audiocore::ChannelRow<S, std::wstring, std::wstring> row = {
        "setFaderName", kCh, nullptr, &S::getInputChannelAssignFaderName, &S::setInputChannelAssignFaderName};
    // runChannelRow treats a missing list as a successful save and would keep the name in memory
    // only; this test refuses the request instead.
    if (!mList)
        return;
    audiocore::runChannelRow(row, mClients, mData, mList, p.clientID, p.faderNumber, p.name);
}

void AudioSetupController::setInputLType(LAAudioDefine::_tagInputLType p) {
    // For fader 2 the row sends the type to the device for channel 2, reads the stored type of
    // channel 2, writes the new one, and writes the old one back if the save fails. The other
    // channel rows work the same way.
    audiocore::runChannelRow(kInputL, mClients, mData, mList, p.clientID, p.faderNumber,
                             static_cast<_emINPUTASSIGNTYPE>(p.type));
}
void AudioSetupController::setInputRType(LAAudioDefine::_tagInputRType p) {
    audiocore::runChannelRow(kInputR, mClients, mData, mList, p.clientID, p.faderNumber,
                             static_cast<_emINPUTASSIGNTYPE>(p.type));
}
void AudioSetupController::setFaderDelay(LAAudioDefine::_tagFaderDelay p) {
    audiocore::runChannelRow(kFaderDelay, mClients, mData, mList, p.clientID, p.faderNumber, p.value);
}
void AudioSetupController::setIsPGMOut(LAAudioDefine::_tagIsPGMOut p) {
    audiocore::runChannelRow(kIsPGMOut, mClients, mData, mList, p.clientID, p.faderNumber, p.isOn);
}
void AudioSetupController::setMIXOut(LAAudioDefine::_tagMIXOut p) {
    audiocore::runChannelRow(kMIXOut, mClients, mData, mList, p.clientID, p.faderNumber, p.isOn);
}
void AudioSetupController::setAudioNo(LAAudioDefine::_tagAudioNo p) {
    deviceOnly(mClients, p.clientID, &D::setAudioNo, p.faderNumber, p.value);
}
void AudioSetupController::setMICORLINELevel(LAAudioDefine::_tagMICORLINELevel p) {
    audiocore::runChannelRow(kMicLine, mClients, mData, mList, p.clientID, p.faderNumber,
                             static_cast<_emMICORLINE_LEVEL>(p.type));
}
void AudioSetupController::setMICORLINEAudioNo(LAAudioDefine::_tagMICORLINEAudioNo p) {
    deviceOnly(mClients, p.clientID, &D::setMICORLINEAudioNo, p.faderNumber, p.value);
}
void AudioSetupController::setPGMOutputDelay(LAAudioDefine::_tagPGMOutputDelay p) {
    // The delay travels in the request's level field. Without a device runValueRow stops before
    // storing, so the delay is not kept for later.
    audiocore::runValueRow(kPGMDelay, mClients, mData, mList, p.clientID, p.level);
}
void AudioSetupController::setMIXOutputDelay(LAAudioDefine::_tagMIXOutputDelay p) {
    audiocore::runValueRow(kMIXDelay, mClients, mData, mList, p.clientID, p.level);
}
void AudioSetupController::setFaderUsePGMOutPutDelay(LAAudioDefine::_tagFaderUsePGMOutPutDelay p) {
    deviceOnly(mClients, p.clientID, &D::setFaderUsePGMOutPutDelay, p.faderNumber, p.isOn);
}
void AudioSetupController::setFaderUseMIXOutputDelay(LAAudioDefine::_tagFaderUseMIXOutPutDelay p) {
    deviceOnly(mClients, p.clientID, &D::setFaderUseMIXOutputDelay, p.faderNumber, p.isOn);
}
void AudioSetupController::setOSCFreq(LAAudioDefine::_tagOSCFreq p) {
    audiocore::runValueRow(kOSCFreq, mClients, mData, mList, p.clientID, static_cast<_emFREQ_TYPE>(p.value));
}
void AudioSetupController::setOSCLevel(LAAudioDefine::_tagOSCLevel p) {
    audiocore::runValueRow(kOSCLevel, mClients, mData, mList, p.clientID, p.level);
}
void AudioSetupController::setUsePGM(LAAudioDefine::_tagUsePGM p) {
    // The last argument picks the output to change: true for PGM here, false for MIX in setUseMIX.
    setOscillatorOutput(p.clientID, p.isOn, true);
}
void AudioSetupController::setUseMIX(LAAudioDefine::_tagUseMIX p) {
    setOscillatorOutput(p.clientID, p.isOn, false);
}

void AudioSetupController::setOscillatorOutput(int clientID, bool on, bool pgm) {
    // The data is needed before anything is sent, because the output that is not being changed is
    // read from it.
    if (!mClients.isEnableID(clientID) || !mData || !mList)
        return;
    IAudioDeviceController* device = IAudioDeviceController::getInstance();
    if (!device)
        return;
    AUDIO_DEVICE_RETURN::_tagOSCOUTData out;
    // bOut1 is PGM and bOut2 is MIX. The requested side takes the new value and the other its
    // stored one: with PGM stored off and MIX stored on, setUsePGM with isOn true sends true and
    // true, so MIX stays on.
    out.bOut1 = pgm ? on : mData->getIsPGMOut();
    out.bOut2 = pgm ? mData->getIsMIXOut() : on;
    device->setOSCOut(out);
    // Must come before the write on the next line, or the undo would put back the new value.
    const bool before = pgm ? mData->getIsPGMOut() : mData->getIsMIXOut();
    pgm ? mData->setIsPGMOut(on) : mData->setIsMIXOut(on);
    // The undo tests pgm again so that it restores the same output. Capturing by reference works
    // because saveOrUndo runs the lambda before it returns.
    audiocore::saveOrUndo(mList, pgm ? "setUsePGM" : "setUseMIX",
                          [&] { pgm ? mData->setIsPGMOut(before) : mData->setIsMIXOut(before); });
}

void AudioSetupController::registerCallBack(IAudioSetupControllerCallBack* callback) {
    // The id given to the callback here is the one each request must carry; the setters drop a
    // request whose id is not enabled.
    audiocore::registerCallBack(mClients, callback);
}

void AudioSetupController::unregisterCallBack(int clientID) {
    mClients.unregisterClient(clientID);
}
