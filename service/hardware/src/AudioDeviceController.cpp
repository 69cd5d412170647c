#include <svchardware/AudioDeviceController.h>

#include <svchardware/AudioCmdMaker.h>
#include <svchardware/HardwareReceivers.h>
#include <svchardware/IHardwareControlThread.h>
#include <svchardware/ZQMCmdMaker.h>

#include "IAudioCommandReceiver.h"

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/Singleton.h>

#include <syslog.h>

using namespace LAAudioDefine;

// ---- commands and the queue ----

void AudioControlCommand::execute(boost::shared_ptr<J4Avio::IJ4AvioControl> control) {
    if (!mData || !control)
        return;
    LOG_EVENT(Module_AUDIO, 103,
              L"Audio -> " + CommonFunction::commandToWstring(reinterpret_cast<unsigned char*>(mData) + 9,
                                                              static_cast<int>(mDataSize) - 11),
              LOG_INFO);
    control->SetAudioControl(mData, static_cast<int>(mDataSize));
}

AudioControlCommand* AudioCommandMaker::createCommand(AudioCommandType type, _MCSCommonProtocol* packet,
                                                      int length) {
    auto* c = new AudioControlCommand;
    c->mType = type;
    c->mData = packet;
    c->mDataSize = length > 0 ? static_cast<uint32_t>(length) : 0;
    return c;
}

bool AudioCommandInvoke::executeCommand(boost::shared_ptr<J4Avio::IJ4AvioControl> control, bool) {
    HardwareControlCommand* front = getFront();
    if (!front)
        return true;
    if (mWait.load(std::memory_order_acquire))
        return false;
    if (front->mType == AUDIO_COMMAND_WAIT_ONCE) {
        mWait.store(true, std::memory_order_release);
        return true;
    }
    front->execute(control);
    return true;
}

void AudioCommandInvoke::filterCommand(HardwareControlCommand* incoming) {
    if (!incoming ||
        (incoming->mType != AUDIO_COMMAND_CUSTOM_FADER_LEVEL && incoming->mType != AUDIO_COMMAND_PFL_STATUS))
        return;
    // Called with the queue's lock held. The front may be on its way to the board: it stays.
    for (size_t i = mCommands.size(); i-- > 1;) {
        if (mCommands[i]->mType == incoming->mType) {
            delete mCommands[i];
            mCommands.erase(mCommands.begin() + static_cast<long>(i));
        }
    }
}

void AudioCommandInvoke::resetWaitVsyncSignal() {
    if (mWait.load(std::memory_order_acquire))
        LOG_EVENT(Module_AUDIO, 215, L"AudioCommandInvoke::resetWaitVsyncSignal, wait once", LOG_INFO);
    mWait.store(false, std::memory_order_release);
}

// ---- the controller ----

namespace {
LazySingleton<AudioDeviceController> gAudio;
std::atomic<IAudioDeviceController*> gAudioReplacement{nullptr};

template <class Make> bool one(AudioCommandType type, Make make) {
    unsigned char body[30] = {};
    int n = 0;
    if (!make(body, n))
        return false;
    return AudioDeviceController::makeCmdPackage(type, body, n);
}
template <class Make> bool one(Make make) {
    return one(AUDIO_COMMAND_PACKET, make);
}
} // namespace

IAudioDeviceController* IAudioDeviceController::getInstance() {
    if (IAudioDeviceController* r = gAudioReplacement.load(std::memory_order_acquire))
        return r;
    return AudioDeviceController::getInstance();
}
void IAudioDeviceController::cleanUp() {
    AudioDeviceController::cleanUp();
}
void IAudioDeviceController::setInstanceForTest(IAudioDeviceController* replacement) {
    gAudioReplacement.store(replacement, std::memory_order_release);
}
AudioDeviceController* AudioDeviceController::getInstance() {
    return gAudio.get([] { return new AudioDeviceController(); });
}
void AudioDeviceController::cleanUp() {
    gAudio.reset();
}

AudioDeviceController::~AudioDeviceController() {
    if (mReceiver) {
        mReceiver->unregisterReceiver();
        delete mReceiver;
    }
}

bool AudioDeviceController::initialize() {
    if (mInitialized)
        return true;
    mInitialized = true;
    void* out = nullptr;
    HardwareReceivers::createInstance(HardwareReceivers::kAudioReceiverId, &out);
    mReceiver = static_cast<IAudioCommandReceiver*>(out);
    if (mReceiver)
        mReceiver->registerReceiver(this);
    return true;
}

bool AudioDeviceController::makeCmdPackage(AudioCommandType type, const unsigned char* body, int n) {
    auto* packet = new _MCSCommonProtocol();
    int length = 0;
    if (type != AUDIO_COMMAND_WAIT_ONCE && !ZQMCmdMaker::makeAudioCmd(packet, length, body, n)) {
        delete packet;
        return false;
    }
    if (type == AUDIO_COMMAND_WAIT_ONCE) {
        delete packet;
        packet = nullptr;
    }
    AudioControlCommand* command = AudioCommandMaker::createCommand(type, packet, length);
    if (IHardwareControlThread* t = IHardwareControlThread::getInstance())
        t->addAudioCommand(command);
    else
        delete command;
    return true;
}

bool AudioDeviceController::needWaitOnceVsync() {
    return makeCmdPackage(AUDIO_COMMAND_WAIT_ONCE, nullptr, 0);
}

bool AudioDeviceController::setEQOnOff(int ch, bool on) {
    return one([&](unsigned char* b, int& n) { return AudioCmdMaker::makeEQHIGHOnOffCmd(b, n, ch, on); }) &&
           one([&](unsigned char* b, int& n) { return AudioCmdMaker::makeEQMIDOnOffCmd(b, n, ch, on); }) &&
           one([&](unsigned char* b, int& n) { return AudioCmdMaker::makeEQLOWOnOffCmd(b, n, ch, on); });
}

#define AUDIO_CH_FLOAT(setter, encoder)                                                                      \
    bool AudioDeviceController::setter(int ch, float v) {                                                    \
        return one([&](unsigned char* b, int& n) { return AudioCmdMaker::encoder(b, n, ch, v); });           \
    }
AUDIO_CH_FLOAT(setEQHighFreq, makeEQHighFreqCmd)
AUDIO_CH_FLOAT(setEQHighLevel, makeEQHighLevelCmd)
AUDIO_CH_FLOAT(setEQMiddleFreq, makeEQMiddleFreqCmd)
AUDIO_CH_FLOAT(setEQMiddleLevel, makeEQMiddleLevelCmd)
AUDIO_CH_FLOAT(setEQLowFreq, makeEQLowFreqCmd)
AUDIO_CH_FLOAT(setEQLowLevel, makeEQLowLevelCmd)
AUDIO_CH_FLOAT(setLimiterCompressorThresHold, makeLimiterCompressorThresHoldCmd)
AUDIO_CH_FLOAT(setLimiterCompressorAttack, makeLimiterCompressorAttackCmd)
AUDIO_CH_FLOAT(setLimiterCompressorRelease, makeLimiterCompressorReleaseCmd)
AUDIO_CH_FLOAT(setExpanderThresHold, makeExpanderThresHoldCmd)
AUDIO_CH_FLOAT(setExpanderAttack, makeExpanderAttackCmd)
AUDIO_CH_FLOAT(setExpanderRelease, makeExpanderReleaseCmd)
AUDIO_CH_FLOAT(setExpanderRatio, makeExpanderRatioCmd)
AUDIO_CH_FLOAT(setExpanderRange, makeExpanderRangeCmd)
AUDIO_CH_FLOAT(setPanValue, makePanValueCmd)
AUDIO_CH_FLOAT(setInputTrimValue, makeInputTrimValueCmd)
#undef AUDIO_CH_FLOAT

#define AUDIO_CH_BOOL(setter, encoder)                                                                       \
    bool AudioDeviceController::setter(int ch, bool on) {                                                    \
        return one([&](unsigned char* b, int& n) { return AudioCmdMaker::encoder(b, n, ch, on); });          \
    }
AUDIO_CH_BOOL(setFilterHighCut, makeFilterHighCutCmd)
AUDIO_CH_BOOL(setFiterLowCut, makeFilterLowCutCmd)
AUDIO_CH_BOOL(setChannelStatus, makeChannelStatuCmd)
AUDIO_CH_BOOL(setIsPGMOut, makeIsPGMOutCmd)
AUDIO_CH_BOOL(setMIXOut, makeMIXOutCmd)
AUDIO_CH_BOOL(setPanIn, makePanInCmd)
#undef AUDIO_CH_BOOL

#define AUDIO_FLOAT(setter, encoder)                                                                         \
    bool AudioDeviceController::setter(float v) {                                                            \
        return one([&](unsigned char* b, int& n) { return AudioCmdMaker::encoder(b, n, v); });               \
    }
AUDIO_FLOAT(setMixOutFaderLevel, makeMixOutFaderLevelCmd)
AUDIO_FLOAT(setMoniterLevel, makeMoniterLevelCmd)
AUDIO_FLOAT(setPGMOutputDelay, makePGMOutputDelayCmd)
AUDIO_FLOAT(setMIXOutputDelay, makeMIXOutputDelayCmd)
AUDIO_FLOAT(setOSCLevel, makeOSCLevelCmd)
#undef AUDIO_FLOAT

bool AudioDeviceController::setLimiterCompressorOff(int ch, _emLIMITTER_TYPE t) {
    if (!one([&](unsigned char* b, int& n) {
            return AudioCmdMaker::makeLimiterCompressorOffCmd(b, n, ch, t != 0);
        }))
        return false;
    if (t == 1 || t == 2)
        return one([&](unsigned char* b, int& n) {
            return AudioCmdMaker::makeLimiterCompressorRatioCmd(b, n, ch, t);
        });
    return true;
}

bool AudioDeviceController::setExpanderOff(int ch, _emEXPANDER_TYPE t) {
    if (!one([&](unsigned char* b, int& n) { return AudioCmdMaker::makeExpanderOffCmd(b, n, ch, t != 0); }))
        return false;
    const int change = (t != 0 && t != 1) ? 1 : 0;
    return one(
        [&](unsigned char* b, int& n) { return AudioCmdMaker::makeExpanderChangeCmd(b, n, ch, change); });
}

bool AudioDeviceController::setCustomFaderLevel(ChannelLevel levels) {
    return one(AUDIO_COMMAND_CUSTOM_FADER_LEVEL, [&](unsigned char* b, int& n) {
        return AudioCmdMaker::makeCustomFaderLevelCmd(b, n, levels);
    });
}
bool AudioDeviceController::setPLFStatus(AUDIO_DEVICE_RETURN::_tagPFLStatus status) {
    return one(AUDIO_COMMAND_PFL_STATUS,
               [&](unsigned char* b, int& n) { return AudioCmdMaker::makePLFStatusCmd(b, n, status); });
}
bool AudioDeviceController::setMoniterObject(_emMONITOR_OBJECT object) {
    return one([&](unsigned char* b, int& n) { return AudioCmdMaker::makeMoniterObjectCmd(b, n, object); });
}
bool AudioDeviceController::setInputLType(int fader, _emINPUTASSIGNTYPE t) {
    return one([&](unsigned char* b, int& n) { return AudioCmdMaker::makeInputLTypeCmd(b, n, fader, t); });
}
bool AudioDeviceController::setInputRType(int fader, _emINPUTASSIGNTYPE t) {
    return one([&](unsigned char* b, int& n) { return AudioCmdMaker::makeInputRTypeCmd(b, n, fader, t); });
}
bool AudioDeviceController::setMICORLINELevel(int ch, _emMICORLINE_LEVEL level) {
    return one(
        [&](unsigned char* b, int& n) { return AudioCmdMaker::makeMICORLINELevelCmd(b, n, ch, level); });
}
bool AudioDeviceController::setOSCFreq(_emFREQ_TYPE freq) {
    return one([&](unsigned char* b, int& n) { return AudioCmdMaker::makeOSCFreqCmd(b, n, freq); });
}
bool AudioDeviceController::setOSCOut(AUDIO_DEVICE_RETURN::_tagOSCOUTData out) {
    return one([&](unsigned char* b, int& n) { return AudioCmdMaker::makeOSCOutCmd(b, n, out); });
}
bool AudioDeviceController::setIncomRecLevel(int unused, int level) {
    return one(
        [&](unsigned char* b, int& n) { return AudioCmdMaker::makeIncomRchLevelCmd(b, n, unused, level); });
}
bool AudioDeviceController::setCameraIncomMute(bool mute) {
    return one([&](unsigned char* b, int& n) { return AudioCmdMaker::makeCameraIncomMuteCmd(b, n, mute); });
}
bool AudioDeviceController::setInComInputMtx(_emINPUTASSIGNTYPE t, bool flag) {
    return one([&](unsigned char* b, int& n) {
               return AudioCmdMaker::makeInputLTypeCmd(b, n, flag ? 8 : 4, t);
           }) &&
           one([&](unsigned char* b, int& n) {
               return AudioCmdMaker::makeInputRTypeCmd(b, n, flag ? 9 : 4, t);
           });
}
bool AudioDeviceController::setMonitorOutMtx(bool m) {
    return one([&](unsigned char* b, int& n) {
               return AudioCmdMaker::makeMoniterOutputMtx(b, n, true, m);
           }) &&
           one([&](unsigned char* b, int& n) { return AudioCmdMaker::makeMoniterOutputMtx(b, n, false, m); });
}
bool AudioDeviceController::setTransition(ChannelOn on, ChannelLevel levels, int time) {
    return one([&](unsigned char* b, int& n) {
        return AudioCmdMaker::makeFaderAutoTransitionCmd(b, n, on, levels, time);
    });
}

bool AudioDeviceController::registerDeviceReturn(IAudioStatusReceiver* mixer) {
    mMixer.store(mixer, std::memory_order_release);
    return true;
}
bool AudioDeviceController::registerAccessDeviceReturn(IAudioStatusReceiver* access) {
    mAccess.store(access, std::memory_order_release);
    return true;
}
bool AudioDeviceController::deviceStatusSenseReturn(AUDIO_DEVICE_RETURN::DeviceStatusSenseReturn& status) {
    bool called = false;
    if (IAudioStatusReceiver* m = mMixer.load(std::memory_order_acquire)) {
        m->deviceAudioNotify(status);
        called = true;
    }
    if (IAudioStatusReceiver* a = mAccess.load(std::memory_order_acquire)) {
        a->deviceAudioNotify(status);
        called = true;
    }
    return called;
}
