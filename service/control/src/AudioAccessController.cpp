/*
 * Applies the panels' per-channel audio settings (equaliser, filters, limiter, expander, pan,
 * trim) and passes the board's gain reduction on to the panels. Each setter picks a constant row
 * that pairs a device call with the getter and setter of the stored value, and hands it to
 * runChannelRow with the client, channel and value. Gain reduction comes the other way: status
 * bytes are copied into the same stored data, then sent to the notify clients. Registering for
 * notices also registers this object at the audio device, so status returns through that route
 * depend on a registerNotify call having found the device.
 */
#include <svccontrol/AudioAccessController.h>

#include "AudioSetterCore.h"

#include <svcdata/IAudioAccessData.h>
#include <svcdata/IAudioSettingListManager.h>
#include <svcdata/IDataListManager.h>

namespace {

using LAAudioDefine::_emEXPANDER_TYPE;
using LAAudioDefine::_emLIMITTER_TYPE;
using D = IAudioDeviceController;
using S = IAudioAccessData;
using FloatRow = audiocore::ChannelRow<S, float, float>;
using BoolRow = audiocore::ChannelRow<S, bool, bool>;
// Shared by the rows and the offset table. The offsets list four values, so a larger count would
// leave the added channels at offset 0, reading the first status byte.
constexpr int kCh = AudioAccessController::kChannels;

// The float setters, in the interface's order.
enum FloatOp {
    // The enumerators index kFloatRows, so they must count up from 0 without gaps.
    EQHighFreq,
    EQHighLevel,
    EQMiddleFreq,
    EQMiddleLevel,
    EQLowFreq,
    EQLowLevel,
    LcThresHold,
    LcAttack,
    LcRelease,
    ExpThresHold,
    ExpAttack,
    ExpRelease,
    ExpRatio,
    ExpRange,
    Pan,
    Trim,
    // Stays last: its value, 16, is the number of setters above and sizes the table.
    FloatOps
};
// Row order must match FloatOp exactly, as nothing but position ties them: ExpRatio is 12 and so
// takes the thirteenth row. A row added in only one of the two places would send later requests to
// the wrong setting, or leave a last row of null pointers.
const FloatRow kFloatRows[FloatOps] = {
    {"setEQHighFreq", kCh, &D::setEQHighFreq, &S::getHighFreq, &S::setHighFreq},
    {"setEQHighLevel", kCh, &D::setEQHighLevel, &S::getHighLevel, &S::setHighLevel},
    {"setEQMiddleFreq", kCh, &D::setEQMiddleFreq, &S::getMiddleFreq, &S::setMiddleFreq},
    {"setEQMiddleLevel", kCh, &D::setEQMiddleLevel, &S::getMiddleLevel, &S::setMiddleLevel},
    {"setEQLowFreq", kCh, &D::setEQLowFreq, &S::getLowFreq, &S::setLowFreq},
    {"setEQLowLevel", kCh, &D::setEQLowLevel, &S::getLowLevel, &S::setLowLevel},
    {"setLimterCompressorThresHold", kCh, &D::setLimiterCompressorThresHold, &S::getLcThreshold,
     &S::setLcThreshold},
    {"setLimterCompressorAttack", kCh, &D::setLimiterCompressorAttack, &S::getLcAttack, &S::setLcAttack},
    {"setLimterCompressorRelease", kCh, &D::setLimiterCompressorRelease, &S::getLcRelease, &S::setLcRelease},
    {"setExpanderThresHold", kCh, &D::setExpanderThresHold, &S::getExpThreshold, &S::setExpThreshold},
    {"setExpanderAttack", kCh, &D::setExpanderAttack, &S::getExpAttack, &S::setExpAttack},
    {"setExpanderRelease", kCh, &D::setExpanderRelease, &S::getExpRelease, &S::setExpRelease},
    {"setExpanderRatio", kCh, &D::setExpanderRatio, &S::getExpRatio, &S::setExpRatio},
    {"setExpanderRange", kCh, &D::setExpanderRange, &S::getExpRange, &S::setExpRange},
    {"setPanValue", kCh, &D::setPanValue, &S::getPanValue, &S::setPanValue},
    {"setInputTrimValue", kCh, &D::setInputTrimValue, &S::getTrimValue, &S::setTrimValue},
};
const BoolRow kEQOnOff = {"setEQOnOff", kCh, &D::setEQOnOff, &S::getEQEnable, &S::setEQEnable};
const BoolRow kHighCut = {"setFilterHighCut", kCh, &D::setFilterHighCut, &S::getHighCut, &S::setHighCut};
const BoolRow kLowCut = {"setFiterLowCut", kCh, &D::setFiterLowCut, &S::getLowCut, &S::setLowCut};
// This row and the expander one carry the enum type itself as the value, so they cannot share the
// float table.
const audiocore::ChannelRow<S, _emLIMITTER_TYPE, _emLIMITTER_TYPE> kLcOff = {
    "setLimterCompressorOff", kCh, &D::setLimiterCompressorOff, &S::getLimtterType, &S::setLimtterType};
const audiocore::ChannelRow<S, _emEXPANDER_TYPE, _emEXPANDER_TYPE> kExpOff = {
    "setExpanderOff", kCh, &D::setExpanderOff, &S::getExpanderType, &S::setExpanderType};
// Stored only: the panel's gain reduction of a channel.
const audiocore::ChannelRow<S, float, float> kGainReduction = {"setLimterCompressorSignleValue", kCh, nullptr,
                                                               &S::getGainReduction, &S::setGainReduction};

// Where the gain reduction of channels 0 to 3 lies in the board's status record.
constexpr int kGainOffsets[kCh] = {9, 11, 13, 15};

} // namespace

AudioAccessController::AudioAccessController() : AudioAccessController(IDataListManager::getInstance()) {}

// Without a registry both data pointers stay null. The initialisers read the parameter and not
// mRegistry, so they don't depend on the order in which the members are declared.
AudioAccessController::AudioAccessController(IDataListManager* registry)
    : mRegistry(registry), mData(registry ? registry->getAudioAccessDataInstance() : nullptr),
      mList(registry ? registry->getAudioSettingInstance() : nullptr) {}

// The row number is not range-checked; callers pass FloatOp constants below FloatOps.
void AudioAccessController::setFloat(int row, const LAAudioDefine::_tagChannelValue& p) {
    audiocore::runChannelRow(kFloatRows[row], mClients, mData, mList, p.clientID, p.faderNumber, p.value);
}

void AudioAccessController::setEQOnOff(LAAudioDefine::_tagEQOnOff p) {
    audiocore::runChannelRow(kEQOnOff, mClients, mData, mList, p.clientID, p.faderNumber, p.isOn);
}
void AudioAccessController::setEQHighFreq(LAAudioDefine::_tagEQHighFreq p) {
    setFloat(EQHighFreq, p);
}
void AudioAccessController::setEQHighLevel(LAAudioDefine::_tagEQHighLevel p) {
    setFloat(EQHighLevel, p);
}
void AudioAccessController::setEQMiddleFreq(LAAudioDefine::_tagEQMiddleFreq p) {
    setFloat(EQMiddleFreq, p);
}
void AudioAccessController::setEQMiddleLevel(LAAudioDefine::_tagEQMiddleLevel p) {
    setFloat(EQMiddleLevel, p);
}
void AudioAccessController::setEQLowFreq(LAAudioDefine::_tagEQLowFreq p) {
    setFloat(EQLowFreq, p);
}
void AudioAccessController::setEQLowLevel(LAAudioDefine::_tagEQLowLevel p) {
    setFloat(EQLowLevel, p);
}
void AudioAccessController::setFilterHighCut(LAAudioDefine::_tagFilterHighCut p) {
    audiocore::runChannelRow(kHighCut, mClients, mData, mList, p.clientID, p.faderNumber, p.isOn);
}
void AudioAccessController::setFiterLowCut(LAAudioDefine::_tagFilterLowCut p) {
    audiocore::runChannelRow(kLowCut, mClients, mData, mList, p.clientID, p.faderNumber, p.isOn);
}
void AudioAccessController::setLimterCompressorOff(LAAudioDefine::_tagLcOff p) {
    audiocore::runChannelRow(kLcOff, mClients, mData, mList, p.clientID, p.faderNumber,
                             static_cast<_emLIMITTER_TYPE>(p.limitterType));
}
void AudioAccessController::setLimterCompressorThresHold(LAAudioDefine::_tagLcThresHold p) {
    setFloat(LcThresHold, p);
}
void AudioAccessController::setLimterCompressorAttack(LAAudioDefine::_tagLcAttack p) {
    setFloat(LcAttack, p);
}
void AudioAccessController::setLimterCompressorRelease(LAAudioDefine::_tagLcRelease p) {
    setFloat(LcRelease, p);
}
// The row holds floats, hence the cast. Its device setter is null, so the value concerns the
// stored data alone.
void AudioAccessController::setLimterCompressorSignleValue(LAAudioDefine::_tagLcSignleValue p) {
    audiocore::runChannelRow(kGainReduction, mClients, mData, mList, p.clientID, p.faderNumber,
                             static_cast<float>(p.value));
}
void AudioAccessController::setExpanderOff(LAAudioDefine::_tagExpOff p) {
    audiocore::runChannelRow(kExpOff, mClients, mData, mList, p.clientID, p.faderNumber,
                             static_cast<_emEXPANDER_TYPE>(p.expanderType));
}
void AudioAccessController::setExpanderThresHold(LAAudioDefine::_tagExpThresHold p) {
    setFloat(ExpThresHold, p);
}
void AudioAccessController::setExpanderAttack(LAAudioDefine::_tagExpAttack p) {
    setFloat(ExpAttack, p);
}
void AudioAccessController::setExpanderRelease(LAAudioDefine::_tagExpRelease p) {
    setFloat(ExpRelease, p);
}
void AudioAccessController::setExpanderRatio(LAAudioDefine::_tagExpRatio p) {
    setFloat(ExpRatio, p);
}
void AudioAccessController::setExpanderRange(LAAudioDefine::_tagExpRange p) {
    setFloat(ExpRange, p);
}
void AudioAccessController::setPanValue(LAAudioDefine::_tagPanValue p) {
    setFloat(Pan, p);
}
void AudioAccessController::setInputTrimValue(LAAudioDefine::_tagInputTrimValue p) {
    setFloat(Trim, p);
}

// Takes a whole status record from a client, unlike deviceAudioNotify, which gets it from the
// device. It stores all four channels and goes through saveOrUndo, but sends no notice.
void AudioAccessController::setXMLimterSignleValue(LAAudioDefine::_tagDeviceStatusSenseReturn p) {
    if (!mClients.isEnableID(p.clientID) || !mData)
        return;
    // The old values must be read before the store below overwrites them; they are all the undo
    // has to work from.
    float before[kChannels];
    for (int c = 0; c < kChannels; ++c)
        before[c] = mData->getGainReduction(c);
    storeGainReduction(p.statusBytes, kGainOffsets);
    // The lambda captures the local array by reference, so it may run only while this call lasts.
    audiocore::saveOrUndo(mList, "setXMLimterSignleValue", [&] {
        for (int c = 0; c < kChannels; ++c)
            mData->setGainReduction(c, before[c]);
    });
}

// Callers check mData first, and the record must hold at least 16 bytes, since the last offset is
// 15. Bytes are stored unscaled: a 20 at offset 9 becomes 20.0 for channel 0.
void AudioAccessController::storeGainReduction(const unsigned char* bytes, const int (&offsets)[kChannels]) {
    for (int c = 0; c < kChannels; ++c)
        mData->setGainReduction(c, static_cast<float>(bytes[offsets[c]]));
}

// Stores the levels without asking for a save, then tells the notify clients.
void AudioAccessController::deviceAudioNotify(AUDIO_DEVICE_RETURN::DeviceStatusSenseReturn& status) {
    if (!mData)
        return;
    storeGainReduction(status.data, kGainOffsets);
    // Filled from the stored data after the update, so clients receive what the store now holds
    // rather than the raw bytes.
    LAAudioDefine::_tagGainReduction reduction;
    for (int c = 0; c < kChannels; ++c)
        reduction.gainReduction[c] = mData->getGainReduction(c);
    // Entries without a pointer are skipped. The cast relies on registerNotify having entered
    // pointers of this interface.
    for (auto& client : mClients.getNotifyClients())
        if (client.second)
            static_cast<IAudioAccessControllerNotify*>(client.second)
                ->getAccessGainReductionNotify(reduction);
}

void AudioAccessController::registerCallBack(IAudioAccessControllerCallBack* callback) {
    audiocore::registerCallBack(mClients, callback);
}

// A record without a notify pointer adds no client but still registers this object at the device.
void AudioAccessController::registerNotify(_tagAudioAccessControllerNotify record) {
    if (record.notify)
        mClients.registerNotifyClient(record.clientID, record.notify);
    // Repeated on each call, so if the device does not exist yet, a later registration can still
    // make the link.
    if (IAudioDeviceController* device = IAudioDeviceController::getInstance())
        device->registerAccessDeviceReturn(this);
}

void AudioAccessController::unregisterCallBack(int clientID) {
    mClients.unregisterClient(clientID);
}

// Removes only the client's notice entry; the registration at the device stays, so status records
// can still update the stored levels.
void AudioAccessController::unregisterNotify(int clientID) {
    mClients.unregisterNotifyClient(clientID);
}
