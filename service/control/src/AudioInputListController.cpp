/*
 * Carries out clients' requests for embedded audio sources and scene solo. Each request must carry
 * an enabled client id, which registerCallBack hands out. The setters for a single source check
 * its number, read the old status value, write the new one and put the old one back if saving
 * fails. setSCENESOLO leaves the work to setSOLOTrue or setSOLOFalse, which talk to the board
 * first and update the input list and panel status afterwards.
 */
#include <svccontrol/AudioInputListController.h>

#include "AudioSetterCore.h"

#include <svccontrol/AudioMixerController.h>
#include <svcdata/IAudioInputListData.h>
#include <svcdata/IAudioMixerData.h>
#include <svcdata/ICurrentStatusListManager.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/StatusFields.h>

namespace {
constexpr int kFader5 = 4;
constexpr int kSoloMuted = 4; // faders 1 to 4 go off while solo is on

// Probes the status by reading the level of fader 0. The value is thrown away; only the success of
// the read counts.
bool hasRecord(ICurrentStatusListManager* status) {
    double unused = 0;
    return StatusFields::get(status, StatusFields::FaderLevel, 0, unused);
}
} // namespace

AudioInputListController::AudioInputListController()
    : AudioInputListController(IDataListManager::getInstance()) {}

AudioInputListController::AudioInputListController(IDataListManager* registry)
    : mInputList(registry ? registry->getAudioInputListDataInstance() : nullptr), mRegistry(registry),
      mMixer(registry ? registry->getAudioMixerDataInstance() : nullptr),
      mStatus(registry ? registry->getCurrentStatusInstance() : nullptr),
      mSetup(registry ? registry->getAudioSetupDataInstance() : nullptr),
      mList(registry ? registry->getAudioSettingInstance() : nullptr) {}

// Returns false only after a failed save; with no status there is nothing to save and the result
// is true. It restores nothing, so a caller that must undo keeps the old value itself.
bool AudioInputListController::saveStatus(const char* op) {
    if (!mStatus || mStatus->save())
        return true;
    LOG_EVENT(LOG_ERR, audiocore::kModule, 403, "%s: the panel status could not be saved", op);
    return false;
}

void AudioInputListController::setEmbeddedAudio(LAAudioDefine::_tagEmbeddedAudio p) {
    if (!mClients.isEnableID(p.clientID) ||
        !audiocore::channelInRange("setEmbeddedAudio", p.inputNumber, kSources))
        return;
    double before = 0;
    // This read does two jobs: it ends the request if the field cannot be read, and it supplies
    // the value for the undo below.
    if (!StatusFields::get(mStatus, StatusFields::EmbeddedAssigned, p.inputNumber, before))
        return;
    StatusFields::set(mStatus, StatusFields::EmbeddedAssigned, p.inputNumber, p.isAssigned);
    if (!saveStatus("setEmbeddedAudio"))
        StatusFields::set(mStatus, StatusFields::EmbeddedAssigned, p.inputNumber, before);
}

void AudioInputListController::setSCENESOLO(LAAudioDefine::_tagSceneSolo p) {
    if (!mClients.isEnableID(p.clientID))
        return;
    if (p.isOn)
        setSOLOTrue();
    else
        setSOLOFalse();
    // The audio settings list is saved here; the panel status was a separate save inside the
    // helpers.
    audiocore::saveOrUndo(mList, "setSCENESOLO", [] {});
}

// The level goes to the board's incoming-recording level whatever the source; the device controller
// is looked for first, since it does not exist before the card is open.
void AudioInputListController::setFaderLevel(LAAudioDefine::_tagFaderLevel p) {
    if (!mClients.isEnableID(p.clientID) ||
        !audiocore::channelInRange("setFaderLevel", p.inputNumber, kSources))
        return;
    IAudioDeviceController* device = IAudioDeviceController::getInstance();
    if (!device)
        return;
    // The cast drops any fraction, so 7.9 becomes 7, and the board and the status get the same
    // whole number.
    const int level = static_cast<int>(p.level);
    device->setIncomRecLevel(0, level);
    double before = 0;
    if (!StatusFields::get(mStatus, StatusFields::EmbeddedLevel, p.inputNumber, before))
        return;
    StatusFields::set(mStatus, StatusFields::EmbeddedLevel, p.inputNumber, level);
    if (!saveStatus("setFaderLevel"))
        StatusFields::set(mStatus, StatusFields::EmbeddedLevel, p.inputNumber, before);
}

void AudioInputListController::setSOLOTrue() {
    IAudioDeviceController* device = IAudioDeviceController::getInstance();
    if (!device)
        return;
    device->setSCENESOLO(true);
    // Fader 5 is switched on and given its level before faders 1 to 4 go off, so this sequence
    // never switches all five off at once.
    device->setChannelStatus(kFader5, true);
    setSOLOFaderLevel();
    for (int c = 0; c < kSoloMuted; ++c)
        device->setChannelStatus(c, false);
    if (mInputList && hasRecord(mStatus)) {
        mInputList->setSOLOStatus(true);
        StatusFields::set(mStatus, StatusFields::FaderLevel, kFader5, kSoloLevel);
        StatusFields::set(mStatus, StatusFields::FaderAssigned, kFader5, true);
        for (int c = 0; c < kSoloMuted; ++c)
            StatusFields::set(mStatus, StatusFields::FaderAssigned, c, false);
        saveStatus("setSOLOTrue");
    }
}

void AudioInputListController::setSOLOFaderLevel() {
    IAudioDeviceController* device = IAudioDeviceController::getInstance();
    if (!device || !hasRecord(mStatus) || !mMixer)
        return;
    IAudioDeviceController::ChannelLevel levels =
        AudioMixerController::faderRecord(mStatus, mMixer->getPGMFaderLevel());
    // The status still holds the old level of fader 5 here, because setSOLOTrue records kSoloLevel
    // only after this call, so the level is replaced by hand.
    levels.iFader5 = kSoloLevel;
    device->setCustomFaderLevel(levels);
}

// The levels and assignments of faders 1 to 4 stay as solo left them.
void AudioInputListController::setSOLOFalse() {
    IAudioDeviceController* device = IAudioDeviceController::getInstance();
    if (!device)
        return;
    device->setSCENESOLO(false);
    device->setChannelStatus(kFader5, false);
    if (mInputList && mMixer) {
        mInputList->setSOLOStatus(false);
        // Only the assignment is cleared; the recorded level of fader 5 is left alone.
        StatusFields::set(mStatus, StatusFields::FaderAssigned, kFader5, false);
        saveStatus("setSOLOFalse");
    }
}

void AudioInputListController::registerCallBack(IAudioInputListControllerCallBack* callback) {
    audiocore::registerCallBack(mClients, callback);
}

void AudioInputListController::unregisterCallBack(int clientID) {
    mClients.unregisterClient(clientID);
}
