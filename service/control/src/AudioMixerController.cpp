/*
 * Drives the faders, monitor and PFL of the audio board and passes the board's readings on to
 * clients. A setter usually checks the client, calls the device, then stores and saves, restoring
 * the stored value if the save fails. Fader and monitor state lives in the panel status, while the
 * PGM and MIX levels live in the mixer data. In the other direction, registerNotify registers this
 * object with the device, and deviceAudioNotify unpacks a status block, stores its readings and
 * informs the notify clients.
 */
#include <svccontrol/AudioMixerController.h>

#include "AudioSetterCore.h"

#include <svcdata/IAudioAccessData.h>
#include <svcdata/IAudioMixerData.h>
#include <svcdata/IAudioSettingListManager.h>
#include <svcdata/ICurrentStatusListManager.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/StatusFields.h>

namespace {
using D = IAudioDeviceController;
using M = IAudioMixerData;
constexpr int kPfl = 4;
using Level = AUDIO_DEVICE_RETURN::_tagChannelLevel;
// Maps a fader index from 0 to its named field, so index 0 is iFader1 and index 4 is iFader5. The
// order must follow the fader numbers, and kBoardFaders must not exceed the five entries.
constexpr int32_t Level::*kFaderLevels[] = {&Level::iFader1, &Level::iFader2, &Level::iFader3,
                                            &Level::iFader4, &Level::iFader5};
using Pfl = AUDIO_DEVICE_RETURN::_tagPFLStatus;
// The same mapping for PFL: entry c belongs to pflStatus[c] of a request.
constexpr bool Pfl::*kPflFlags[kPfl] = {&Pfl::bPFL1, &Pfl::bPFL2, &Pfl::bPFL3, &Pfl::bPFL4};
} // namespace

AudioMixerController::AudioMixerController() : AudioMixerController(IDataListManager::getInstance()) {}

AudioMixerController::AudioMixerController(IDataListManager* registry)
    : mMixer(registry ? registry->getAudioMixerDataInstance() : nullptr),
      mStatus(registry ? registry->getCurrentStatusInstance() : nullptr), mRegistry(registry),
      mAccess(registry ? registry->getAudioAccessDataInstance() : nullptr),
      mList(registry ? registry->getAudioSettingInstance() : nullptr) {}

// Builds the full set of levels that the device takes in one call. A caller that changes a single
// fader starts from this record, so the other faders are sent with their recorded levels.
IAudioDeviceController::ChannelLevel AudioMixerController::faderRecord(ICurrentStatusListManager* status,
                                                                       float pgmLevel) {
    IAudioDeviceController::ChannelLevel levels{};
    for (int f = 0; f < kBoardFaders; ++f) {
        // A fresh 0 for each fader: if a read fails and writes nothing, that fader goes out as 0
        // and not with its neighbour's level.
        double v = 0;
        StatusFields::get(status, StatusFields::FaderLevel, f, v);
        levels.*kFaderLevels[f] = static_cast<int>(v);
    }
    levels.iPGM = static_cast<int>(pgmLevel);
    levels.iMIX = 0;
    return levels;
}

// A missing status counts as success, so callers undo only after a real save failure.
bool AudioMixerController::saveStatus(const char* op) {
    if (!mStatus || mStatus->save())
        return true;
    LOG_EVENT(LOG_ERR, audiocore::kModule, 403, "%s: the panel status could not be saved", op);
    return false;
}

void AudioMixerController::setCustomFaderLevel(LAAudioDefine::_tagCustomFaderLevel p) {
    if (!mClients.isEnableID(p.clientID) ||
        !audiocore::channelInRange("setCustomFaderLevel", p.faderNumber, kFaders))
        return;
    IAudioDeviceController* device = D::getInstance();
    if (!device || !mMixer)
        return;
    const int level = static_cast<int>(p.level);
    IAudioDeviceController::ChannelLevel levels = faderRecord(mStatus, mMixer->getPGMFaderLevel());
    // The record was built from the status, which still has the old level, so the new one is
    // patched in. An index of kBoardFaders or more has no field here: the board gets the recorded
    // levels unchanged and the new level goes to the status alone.
    if (p.faderNumber < kBoardFaders)
        levels.*kFaderLevels[p.faderNumber] = level;
    device->setCustomFaderLevel(levels);
    double before = 0;
    if (!StatusFields::get(mStatus, StatusFields::FaderLevel, p.faderNumber, before))
        return;
    StatusFields::set(mStatus, StatusFields::FaderLevel, p.faderNumber, level);
    if (!saveStatus("setCustomFaderLevel"))
        StatusFields::set(mStatus, StatusFields::FaderLevel, p.faderNumber, before);
}

void AudioMixerController::setMixOutFaderLevel(LAAudioDefine::_tagMixOutFaderLevel p) {
    static const audiocore::ValueRow<M, float, float> row = {"setMixOutFaderLevel", &D::setMixOutFaderLevel,
                                                             &M::getMIXFaderLevel, &M::setMIXFaderLevel};
    // The row supplies the device call, getter and setter; runValueRow does the client check,
    // sending, storing and undo.
    audiocore::runValueRow(row, mClients, mMixer, mList, p.clientID, p.level);
}

void AudioMixerController::setPGMoutFaderLevel(LAAudioDefine::_tagPGMFaderLevel p) {
    if (!mClients.isEnableID(p.clientID))
        return;
    IAudioDeviceController* device = D::getInstance();
    if (!device)
        return;
    // The new PGM level is passed in directly because the mixer data still holds the old one.
    // faderRecord cuts a fraction off for the board, while the mixer data below is given p.level
    // itself.
    device->setCustomFaderLevel(faderRecord(mStatus, p.level));
    if (!mMixer)
        return;
    const float before = mMixer->getPGMFaderLevel();
    mMixer->setPGMFaderLevel(p.level);
    audiocore::saveOrUndo(mList, "setPGMoutFaderLevel", [&] { mMixer->setPGMFaderLevel(before); });
}

void AudioMixerController::setMoniterLevel(LAAudioDefine::_tagMoniterLevel p) {
    if (!mClients.isEnableID(p.clientID))
        return;
    IAudioDeviceController* device = D::getInstance();
    if (!device)
        return;
    device->setMoniterLevel(p.level);
    double before = 0;
    if (!mMixer || !StatusFields::get(mStatus, StatusFields::MonLevel, 0, before))
        return;
    // The status gets a whole number, so 3.7 is recorded as 3, though the device was given p.level
    // uncut.
    StatusFields::set(mStatus, StatusFields::MonLevel, 0, static_cast<int>(p.level));
    if (!saveStatus("setMoniterLevel"))
        StatusFields::set(mStatus, StatusFields::MonLevel, 0, before);
}

void AudioMixerController::setChannelStatus(LAAudioDefine::_tagChannelStatus p) {
    if (!mClients.isEnableID(p.clientID) ||
        !audiocore::channelInRange("setChannelStatus", p.faderNumber, kFaders))
        return;
    IAudioDeviceController* device = D::getInstance();
    if (!device)
        return;
    device->setChannelStatus(p.faderNumber, p.isOn);
    double before = 0;
    if (!mMixer || !StatusFields::get(mStatus, StatusFields::FaderAssigned, p.faderNumber, before))
        return;
    StatusFields::set(mStatus, StatusFields::FaderAssigned, p.faderNumber, p.isOn);
    if (!saveStatus("setChannelStatus"))
        StatusFields::set(mStatus, StatusFields::FaderAssigned, p.faderNumber, before);
}

void AudioMixerController::setPLFStatus(LAAudioDefine::_tagPLFStatus p) {
    if (!mClients.isEnableID(p.clientID))
        return;
    IAudioDeviceController* device = D::getInstance();
    if (!device)
        return;
    // The braces clear all flags before the four from the request are copied in.
    AUDIO_DEVICE_RETURN::_tagPFLStatus flags{};
    for (int c = 0; c < kPfl; ++c)
        flags.*kPflFlags[c] = p.pflStatus[c];
    plfNotify(flags);
    device->setPLFStatus(flags);
    audiocore::saveOrUndo(mList, "setPLFStatus", [] {});
}

// Tells clients what is being monitored. One set flag is enough for MONITOR_PFL, as with false,
// false, true, false; with all four clear, clients get mMonitorObject again. PFL never overwrites
// that member, which is why the earlier choice can come back.
void AudioMixerController::plfNotify(const AUDIO_DEVICE_RETURN::_tagPFLStatus& flags) {
    bool any = false;
    for (int c = 0; c < kPfl; ++c)
        any = any || flags.*kPflFlags[c];
    notifyMonitorObject(any ? LAAudioDefine::MONITOR_PFL : mMonitorObject);
}

void AudioMixerController::notifyMonitorObject(int object) {
    // The cast has no runtime check, so each notify client registered in mClients must be an
    // IAudioMixerControllerNotify. Null entries are skipped.
    for (auto& client : mClients.getNotifyClients())
        if (client.second)
            static_cast<IAudioMixerControllerNotify*>(client.second)->AudioMonitorObjectIsUpdate(object);
}

void AudioMixerController::setMoniterObject(LAAudioDefine::_tagMoniterObject p) {
    if (!mClients.isEnableID(p.clientID))
        return;
    IAudioDeviceController* device = D::getInstance();
    if (!device)
        return;
    notifyMonitorObject(p.monitorObject);
    device->setMoniterObject(static_cast<LAAudioDefine::_emMONITOR_OBJECT>(p.monitorObject));
    double before = 0;
    if (!mMixer || !StatusFields::get(mStatus, StatusFields::MonType, 0, before))
        return;
    StatusFields::set(mStatus, StatusFields::MonType, 0, p.monitorObject);
    // Remembered so that plfNotify has an object to report once no PFL flag is set.
    mMonitorObject = p.monitorObject;
    if (!saveStatus("setMoniterObject"))
        StatusFields::set(mStatus, StatusFields::MonType, 0, before);
}

// The monitor numbers are taken from any caller, registered or not.
void AudioMixerController::setMoniterLLevel(LAAudioDefine::_tagMoniterLLevel p) {
    if (!mMixer)
        return;
    const int before = mMixer->getMonitorNumberL();
    mMixer->setMonitorNumberL(p.value);
    audiocore::saveOrUndo(mList, "setMoniterLLevel", [&] { mMixer->setMonitorNumberL(before); });
}

void AudioMixerController::setMoniterRLevel(LAAudioDefine::_tagMoniterRLevel p) {
    if (!mMixer)
        return;
    const int before = mMixer->getMonitorNumberR();
    mMixer->setMonitorNumberR(p.value);
    audiocore::saveOrUndo(mList, "setMoniterRLevel", [&] { mMixer->setMonitorNumberR(before); });
}

// Unpacks the status block by fixed byte positions: 1 and 3 are the left and right monitor
// numbers, 2 and 4 the matching peaks. The highest position read is 15, so the data must hold at
// least 16 bytes.
void AudioMixerController::deviceAudioNotify(AUDIO_DEVICE_RETURN::DeviceStatusSenseReturn& status) {
    const unsigned char* b = status.data;
    if (mMixer) {
        // These are the same fields that setMoniterLLevel and setMoniterRLevel write, so a report
        // from the board replaces what a client stored. Nothing is saved here.
        mMixer->setMonitorNumberL(b[1]);
        mMixer->setMonitorNumberR(b[3]);
    }
    if (!mAccess)
        return;
    // Channel c is read from byte 9 + 2 * c, so channel 2 comes from byte 13. The byte, 0 to 255,
    // becomes a float without scaling.
    const int offsets[] = {9, 11, 13, 15};
    for (int c = 0; c < 4; ++c)
        mAccess->setGainReduction(c, static_cast<float>(b[offsets[c]]));
    LAAudioDefine::_tagPGMLightValue value;
    value.monitorNumberL = b[1];
    value.monitorNumberR = b[3];
    value.monitorPeakL = b[2];
    value.monitorPeakR = b[4];
    for (auto& client : mClients.getNotifyClients())
        if (client.second)
            static_cast<IAudioMixerControllerNotify*>(client.second)->AudioIsUpdate(value);
}

void AudioMixerController::registerCallBack(IAudioMixerControllerCallBack* callback) {
    audiocore::registerCallBack(mClients, callback);
}

void AudioMixerController::registerNotify(_tagAudioMixerManagerNotify record) {
    if (record.notify)
        mClients.registerNotifyClient(record.clientID, record.notify);
    // The link to the device is made on each call, even without a notify object. If the device
    // does not exist yet, no link is made, and a later registerNotify call has to do it.
    if (IAudioDeviceController* device = D::getInstance())
        device->registerDeviceReturn(this);
}

void AudioMixerController::unregisterCallBack(int clientID) {
    mClients.unregisterClient(clientID);
}

void AudioMixerController::unregisterNotify(int clientID) {
    mClients.unregisterNotifyClient(clientID);
}
