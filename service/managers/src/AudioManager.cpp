#include <svcmanagers/AudioManager.h>

#include <cstring>
#include <svcdata/IAudioAccessData.h>
#include <svcdata/IAudioInputListData.h>
#include <svcdata/IAudioInstantStartData.h>
#include <svcdata/IAudioMixerData.h>
#include <svcdata/IAudioSetupData.h>
#include <svcdata/ICurrentStatusListManager.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/StatusFields.h>
#include <svchardware/AudioDeviceController.h>

namespace {

constexpr int kFaders = 6;
constexpr int kAccessChannels = 4;
constexpr int kInputs = 6;
// Fader 5 (index 4) carries the embedded audio: its input types are never sent.
constexpr int kEmbeddedFader = 4;
// Pan and trim of channel 5 at their middle when the access data is pushed.
constexpr int kPanTrimChannel = 5;
constexpr float kPanTrimMiddle = 15.0f;

std::atomic<bool> gAccessSent{false};
std::atomic<bool> gInputListSent{false};
std::atomic<bool> gMixerSent{false};
std::atomic<bool> gSetupSent{false};

double status(ICurrentStatusListManager* s, StatusFields::Field f, int index = 0) {
    double v = 0;
    StatusFields::get(s, f, index, v);
    return v;
}

bool hasRecord(ICurrentStatusListManager* s) {
    double unused = 0;
    return StatusFields::get(s, StatusFields::MonLevel, 0, unused);
}

// The whole setup as one record, cut into the six replies.
struct SetupRecord {
    LAAudioDefine::_tagFaderNameOfAudioSetup names;
    LAAudioDefine::_tagFaderOutOfAudioSetup out;
    LAAudioDefine::_tagFaderInputTypeOfAudioSetup types;
    LAAudioDefine::_tagFaderInputDelayOfAudioSetup delays;
    LAAudioDefine::_tagMICLineAudioSetup micLine;
    LAAudioDefine::_tagOSCAudioSetup osc;
};

} // namespace

void AudioManager::resetPushesForTest() {
    gAccessSent = gInputListSent = gMixerSent = gSetupSent = false;
}

AudioManager::AudioManager() : AudioManager(IDataListManager::getInstance()) {}

AudioManager::AudioManager(IDataListManager* registry)
    : mRegistry(registry), mMixer(registry ? registry->getAudioMixerDataInstance() : nullptr),
      mStatus(registry ? registry->getCurrentStatusInstance() : nullptr),
      mSetup(registry ? registry->getAudioSetupDataInstance() : nullptr),
      mInputList(registry ? registry->getAudioInputListDataInstance() : nullptr),
      mInstant(registry ? registry->getAudioInstantStartDataInstance() : nullptr),
      mAccess(registry ? registry->getAudioAccessDataInstance() : nullptr) {}

void AudioManager::getAudioSetupData(int clientID) {
    if (!mClients.isRegistered(clientID) || !mSetup || !mMixer)
        return;
    IAudioDeviceController* device = gSetupSent ? nullptr : IAudioDeviceController::getInstance();
    SetupRecord r;
    for (int n = 0; n < kFaders; ++n) {
        const float delay = mSetup->getInputDelay(n);
        const bool toMix = mSetup->getInputIsMIXOut(n);
        const bool toPgm = mSetup->getInputIsPGMOut(n);
        const auto left = mSetup->getTypeInputL(n);
        const auto right = mSetup->getTypeInputR(n);
        const auto level = mSetup->getMicOrLineLevel(n);
        r.delays.inputDelay[n] = delay;
        r.out.inputIsMIXOut[n] = toMix;
        r.out.inputIsPGMOut[n] = toPgm;
        r.types.inputType[2 * n] = left;
        r.types.inputType[2 * n + 1] = right;
        r.micLine.micLineLevel[n] = level;
        r.names.faderName[n] = mSetup->getInputChannelAssignFaderName(n);
        r.out.outputIsMIXOut[n] = mSetup->getOutputIsMIXOut(n);
        r.out.outputIsPGMOut[n] = mSetup->getOutputIsPGMOut(n);
        if (device) {
            if (n != kEmbeddedFader) {
                device->setInputLType(n, left);
                device->setInputRType(n, right);
            }
            device->setFaderDelay(n, delay);
            device->setIsPGMOut(n, toPgm);
            device->setMIXOut(n, toMix);
            device->setMICORLINELevel(n, level);
        }
    }
    r.out.isMIXOut = mSetup->getIsMIXOut();
    r.out.isPGMOut = mSetup->getIsPGMOut();
    r.out.MIXOutDelay = mSetup->getMIXOutDelay();
    r.osc.oscFreq = mSetup->getOSCFreq();
    r.osc.oscLevel = mSetup->getOSCLevel();
    r.out.PGMOutDelay = mSetup->getPGMOutDelay();
    if (IAudioManagerCallBack* cb = mClients.callbackOf(clientID)) {
        cb->getAudioSetupFaderNameCallBack(r.names);
        cb->getAudioSetupFaderOutCallBack(r.out);
        cb->getAudioSetupInputTypeCallBack(r.types);
        cb->getAudioSetupInputDelayCallBack(r.delays);
        cb->getAudioSetupMicLineCallBack(r.micLine);
        cb->getAudioSetupOscCallBack(r.osc);
    }
    if (!device)
        return; // without a device controller the setup stays to be pushed at a later read
    device->setPGMOutputDelay(r.out.PGMOutDelay);
    device->setMIXOutputDelay(r.out.MIXOutDelay);
    device->setOSCFreq(static_cast<LAAudioDefine::_emFREQ_TYPE>(r.osc.oscFreq));
    device->setOSCLevel(r.osc.oscLevel);
    AUDIO_DEVICE_RETURN::_tagOSCOUTData osc;
    osc.bOut1 = r.out.isPGMOut;
    osc.bOut2 = r.out.isMIXOut;
    device->setOSCOut(osc);
    gSetupSent = true;
}

void AudioManager::getAudioMixerData(int clientID) {
    if (!mClients.isRegistered(clientID) || !mMixer || !hasRecord(mStatus))
        return;
    LAAudioDefine::_tagAudioMixerData r;
    for (int n = 0; n < kFaders; ++n) {
        r.faders[n].isAssigned = status(mStatus, StatusFields::FaderAssigned, n) != 0;
        r.faders[n].level = static_cast<float>(status(mStatus, StatusFields::FaderLevel, n));
    }
    r.PGMFaderLevel = mMixer->getPGMFaderLevel();
    r.MIXFaderLevel = mMixer->getMIXFaderLevel();
    r.monitorLevel = static_cast<float>(status(mStatus, StatusFields::MonLevel));
    r.monitorType = static_cast<int>(status(mStatus, StatusFields::MonType));
    r.monitorNumberL = mMixer->getMonitorNumberL();
    r.monitorNumberR = mMixer->getMonitorNumberR();
    if (IAudioManagerCallBack* cb = mClients.callbackOf(clientID))
        cb->getAudioMixerDataCallBack(r);
    if (!gMixerSent.exchange(true))
        setMixerDataToZQM();
}

void AudioManager::setMixerDataToZQM() {
    IAudioDeviceController* device = IAudioDeviceController::getInstance();
    if (!device)
        return;
    IAudioDeviceController::ChannelLevel levels{};
    int32_t* faders[] = {&levels.iFader1, &levels.iFader2, &levels.iFader3, &levels.iFader4, &levels.iFader5};
    for (int n = 0; n < 5; ++n)
        *faders[n] = static_cast<int>(status(mStatus, StatusFields::FaderLevel, n));
    levels.iPGM = static_cast<int>(mMixer->getPGMFaderLevel());
    levels.iMIX = 0;
    device->setCustomFaderLevel(levels);
    device->setMixOutFaderLevel(mMixer->getMIXFaderLevel());
    device->setMoniterLevel(static_cast<float>(status(mStatus, StatusFields::MonLevel)));
    for (int n = 0; n < 5; ++n)
        device->setChannelStatus(n, status(mStatus, StatusFields::FaderAssigned, n) != 0);
    device->setMoniterObject(
        static_cast<LAAudioDefine::_emMONITOR_OBJECT>(status(mStatus, StatusFields::MonType)));
}

void AudioManager::getAccessData(LAAudioDefine::_tagGetAccessDataParam p) {
    if (!mClients.isRegistered(p.clientID) || !mAccess)
        return;
    const int c = p.faderNumber;
    LAAudioDefine::_tagAudioAccessData r;
    r.faderNumber = c;
    r.eqEnable = mAccess->getEQEnable(c);
    r.highFreq = mAccess->getHighFreq(c);
    r.highLevel = mAccess->getHighLevel(c);
    r.middleFreq = mAccess->getMiddleFreq(c);
    r.middleLevel = mAccess->getMiddleLevel(c);
    r.lowFreq = mAccess->getLowFreq(c);
    r.lowLevel = mAccess->getLowLevel(c);
    r.highCut = mAccess->getHighCut(c);
    r.lowCut = mAccess->getLowCut(c);
    r.limitterType = mAccess->getLimtterType(c);
    r.lcThreshold = mAccess->getLcThreshold(c);
    r.lcAttack = mAccess->getLcAttack(c);
    r.lcRelease = mAccess->getLcRelease(c);
    r.gainReduction = mAccess->getGainReduction(c);
    r.gainStatus = mAccess->getGainStatus(c);
    r.trimValue = mAccess->getTrimValue(c);
    r.panValue = mAccess->getPanValue(c);
    if (IAudioManagerCallBack* cb = mClients.callbackOf(p.clientID))
        cb->getAccessDataCallBack(r);
    if (!gAccessSent.exchange(true))
        setAccessDataToZQM();
}

void AudioManager::setAccessDataToZQM() {
    IAudioDeviceController* d = IAudioDeviceController::getInstance();
    if (!d)
        return;
    for (int c = 0; c < kAccessChannels; ++c) {
        d->setEQOnOff(c, mAccess->getEQEnable(c));
        d->setEQHighFreq(c, mAccess->getHighFreq(c));
        d->setEQHighLevel(c, mAccess->getHighLevel(c));
        d->setEQMiddleFreq(c, mAccess->getMiddleFreq(c));
        d->setEQMiddleLevel(c, mAccess->getMiddleLevel(c));
        d->setEQLowFreq(c, mAccess->getLowFreq(c));
        d->setEQLowLevel(c, mAccess->getLowLevel(c));
        d->setFilterHighCut(c, mAccess->getHighCut(c));
        d->setFiterLowCut(c, mAccess->getLowCut(c));
        d->setLimiterCompressorOff(c, mAccess->getLimtterType(c));
        d->setLimiterCompressorThresHold(c, mAccess->getLcThreshold(c));
        d->setLimiterCompressorAttack(c, mAccess->getLcAttack(c));
        d->setLimiterCompressorRelease(c, mAccess->getLcRelease(c));
        d->setExpanderOff(c, mAccess->getExpanderType(c));
        d->setExpanderThresHold(c, mAccess->getExpThreshold(c));
        d->setExpanderAttack(c, mAccess->getExpAttack(c));
        d->setExpanderRelease(c, mAccess->getExpRelease(c));
        d->setExpanderRatio(c, mAccess->getExpRatio(c));
        d->setExpanderRange(c, mAccess->getExpRange(c));
        d->setPanValue(c, mAccess->getPanValue(c));
        d->setInputTrimValue(c, mAccess->getTrimValue(c));
    }
    d->setPanValue(kPanTrimChannel, kPanTrimMiddle);
    d->setInputTrimValue(kPanTrimChannel, kPanTrimMiddle);
}

void AudioManager::getInputListData(int clientID) {
    if (!mClients.isRegistered(clientID) || !mInputList || !hasRecord(mStatus))
        return;
    LAAudioDefine::_tagInputListData r;
    r.isSolo = mInputList->getSOLOStatus();
    for (int i = 0; i < kInputs; ++i)
        r.embeddedAudioAssigned.push_back(status(mStatus, StatusFields::EmbeddedAssigned, i) != 0 ? 1 : 0);
    r.dataSize = kInputs;
    r.count = kInputs;
    if (IAudioManagerCallBack* cb = mClients.callbackOf(clientID))
        cb->getInputListDataCallBack(r);
    if (!gInputListSent.exchange(true))
        setInputListDataTOZQM();
}

void AudioManager::setInputListDataTOZQM() {
    IAudioDeviceController* d = IAudioDeviceController::getInstance();
    if (!d)
        return;
    const bool solo = mInputList->getSOLOStatus();
    d->setSCENESOLO(solo);
    d->setChannelStatus(kEmbeddedFader, solo);
    if (solo)
        for (int c = 0; c < 4; ++c)
            d->setChannelStatus(c, false);
}

void AudioManager::getInputEmbeddedLevelData(int clientID) {
    if (!mClients.isRegistered(clientID) || !mMixer || !hasRecord(mStatus))
        return;
    LAAudioDefine::_tagInputFaderLevel r;
    for (int i = 0; i < kInputs; ++i) {
        const int32_t level = static_cast<int32_t>(status(mStatus, StatusFields::EmbeddedLevel, i));
        const uint32_t u = static_cast<uint32_t>(level);
        for (int b = 0; b < 4; ++b)
            r.embeddedAudioLevel.push_back(static_cast<char>((u >> (8 * b)) & 0xff));
    }
    r.dataSize = static_cast<int>(r.embeddedAudioLevel.size());
    r.count = kInputs;
    if (IAudioManagerCallBack* cb = mClients.callbackOf(clientID))
        cb->getInputEmbeddedLevelDataCallBack(r);
}

void AudioManager::getInputInStantStartData(int clientID) {
    if (!mClients.isRegistered(clientID) || !mInstant)
        return;
    LAAudioDefine::_tagInputInstantStartData r;
    r.instantLevel = mInstant->getInstantLevel();
    if (IAudioManagerCallBack* cb = mClients.callbackOf(clientID))
        cb->getInputStantStartDataCallBack(r);
}

void AudioManager::registerCallBack(IAudioManagerCallBack* callback) {
    mClients.registerCallBack(callback, [](IAudioManagerCallBack* cb, int id) { cb->getClientID(id); });
}

void AudioManager::unregisterCallBack(int clientID) {
    mClients.unregisterCallBack(clientID);
}
