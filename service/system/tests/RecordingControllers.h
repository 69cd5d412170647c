// Device-controller fakes that record every command in order ("name(arg, ...)"), as the system
// setup service sends them; a command named in `failing` reports failure.
#pragma once

#include <svchardware/AudioDeviceController.h>
#include <svchardware/CameraDevicesController.h>
#include <svchardware/SwitchDeviceController.h>
#include <svchardware/UtilityDeviceController.h>

#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ssfakes {

class CommandLog {
public:
    std::vector<std::string> calls() {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.clear();
    }
    std::set<std::string> failing;

protected:
    bool note(const std::string& name, const std::string& args) {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(name + "(" + args + ")");
        return failing.count(name) == 0;
    }
    template <typename T> static std::string arg(const T& v) {
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
            std::ostringstream o;
            o << static_cast<long long>(v);
            return o.str();
        } else {
            return "?";
        }
    }

private:
    std::mutex mutex_;
    std::vector<std::string> calls_;
};

class RecordingSwitchDeviceController : public ISwitchDeviceController, public CommandLog {
public:
    bool initialize() override { return note("initialize", ""); }
    bool selectLOGOXpt(int logo, int xpid, int area) override {
        return note("selectLOGOXpt", arg(logo) + ", " + arg(xpid) + ", " + arg(area));
    }
    bool setLOGOPosition(int logo, float x, float y, int area) override {
        return note("setLOGOPosition", arg(logo) + ", " + arg(x) + ", " + arg(y) + ", " + arg(area));
    }
    bool setKeyerOn(SWITCHER_DEVICE::tagKeyerStatus status, int area, bool take) override {
        return note("setKeyerOn", arg(status) + ", " + arg(area) + ", " + arg(take));
    }
    bool setKeyerOff(SWITCHER_DEVICE::tagKeyerStatus status, int area, bool take) override {
        return note("setKeyerOff", arg(status) + ", " + arg(area) + ", " + arg(take));
    }
    bool copyKeyer(int keyer) override { return note("copyKeyer", arg(keyer)); }
    bool selectTitle(int title, int xpid, int area) override {
        return note("selectTitle", arg(title) + ", " + arg(xpid) + ", " + arg(area));
    }
    bool setTitleInfo(int title, KeyDefine::TitleInfo_t info, int area) override {
        return note("setTitleInfo", arg(title) + ", " + arg(info) + ", " + arg(area));
    }
    bool setNextTransition(SWITCHER_DEVICE::tagNextTransitionStatus status) override {
        return note("setNextTransition", arg(status));
    }
    bool setTransitionType(int keyer, int type) override {
        return note("setTransitionType", arg(keyer) + ", " + arg(type));
    }
    bool autoTransitionStart(int keyer, int rate) override {
        return note("autoTransitionStart", arg(keyer) + ", " + arg(rate));
    }
    bool setTransWipePattern(int pattern) override { return note("setTransWipePattern", arg(pattern)); }
    bool selectAux(int xpid) override { return note("selectAux", arg(xpid)); }
    bool selectBGXpt(int xpid, int area, bool take) override {
        return note("selectBGXpt", arg(xpid) + ", " + arg(area) + ", " + arg(take));
    }
    bool selectFGXpt(int fg, int xpid, int area) override {
        return note("selectFGXpt", arg(fg) + ", " + arg(xpid) + ", " + arg(area));
    }
    bool setOnInitialize() override { return note("setOnInitialize", ""); }
    bool setFGPropSwitch(int area, int fg, int id, bool on) override {
        return note("setFGPropSwitch", arg(area) + ", " + arg(fg) + ", " + arg(id) + ", " + arg(on));
    }
    bool setFGPropAnalog(int area, int fg, int id, float x) override {
        return note("setFGPropAnalog", arg(area) + ", " + arg(fg) + ", " + arg(id) + ", " + arg(x));
    }
    bool setFGPropAnalogDensity(int area, int fg, float x, bool root) override {
        return note("setFGPropAnalogDensity", arg(area) + ", " + arg(fg) + ", " + arg(x) + ", " + arg(root));
    }
    bool setKeyTypeIsChromakey(int area, int fg, bool on) override {
        return note("setKeyTypeIsChromakey", arg(area) + ", " + arg(fg) + ", " + arg(on));
    }
    bool setFrameMemoryOutput(int a, int b) override {
        return note("setFrameMemoryOutput", arg(a) + ", " + arg(b));
    }
    bool needWaitOnceVsync() override { return note("needWaitOnceVsync", ""); }
    bool needWait1stField() override { return note("needWait1stField", ""); }
    bool needWait2ndField() override { return note("needWait2ndField", ""); }
    bool takeFinish() override { return note("takeFinish", ""); }
    void onTakeFinish() override { note("onTakeFinish", ""); }
    bool setInputVideoFormat(int input, int connector, int format, int rate) override {
        return note("setInputVideoFormat",
                    arg(input) + ", " + arg(connector) + ", " + arg(format) + ", " + arg(rate));
    }
    bool setEmbeddedAudioChannel(int input, int audio, int area) override {
        return note("setEmbeddedAudioChannel", arg(input) + ", " + arg(audio) + ", " + arg(area));
    }
    bool setSystemFormat(int format) override { return note("setSystemFormat", arg(format)); }
    bool setSystemHdcp(int hdcp) override { return note("setSystemHdcp", arg(hdcp)); }
    bool setVideoSource(int outFixed, int source) override {
        return note("setVideoSource", arg(outFixed) + ", " + arg(source));
    }
    bool setAudioSource(int output, int source, int area) override {
        return note("setAudioSource", arg(output) + ", " + arg(source) + ", " + arg(area));
    }
    bool setOutputVideoFormat(int output, int format, int rate) override {
        return note("setOutputVideoFormat", arg(output) + ", " + arg(format) + ", " + arg(rate));
    }
    bool setSDInputAspect(int input, int aspect) override {
        return note("setSDInputAspect", arg(input) + ", " + arg(aspect));
    }
    bool setSDOutputAspect(int aspect) override { return note("setSDOutputAspect", arg(aspect)); }
    bool setAuxClean(int area, int keyer, bool on) override {
        return note("setAuxClean", arg(area) + ", " + arg(keyer) + ", " + arg(on));
    }
    bool setAuxAssign(int auxType) override { return note("setAuxAssign", arg(auxType)); }
    bool registerTakeStopNotify(ITakeStopReceiver* receiver) override {
        return note("registerTakeStopNotify", arg(receiver));
    }
    bool setKRBBoardFormat(int format) override { return note("setKRBBoardFormat", arg(format)); }
};

class RecordingUtilityDeviceController : public IUtilityDeviceController, public CommandLog {
public:
    std::vector<std::string> shortList, detailList;
    bool initialize() override { return note("initialize", ""); }
    bool setMainPanelLCDLevel(int level) override { return note("setMainPanelLCDLevel", arg(level)); }
    bool setSubPanelLCDLevel(int level) override { return note("setSubPanelLCDLevel", arg(level)); }
    bool setSystemTimeCode(SystemSetupDef::tagSystemSystemSetupDate date,
                           SystemSetupDef::tagSystemSystemSetupTime time) override {
        return note("setSystemTimeCode", arg(date) + ", " + arg(time));
    }
    bool getVersion(std::vector<std::string>* list) override {
        if (list)
            *list = shortList;
        return note("getVersion", "");
    }
    bool getVersion2(std::vector<std::string>* list) override {
        if (list)
            *list = detailList;
        return note("getVersion2", "");
    }
    bool setSystemAudioStatus(bool on) override { return note("setSystemAudioStatus", arg(on)); }
    bool setGPIOData(int value) override { return note("setGPIOData", arg(value)); }
};

class RecordingAudioDeviceController : public IAudioDeviceController, public CommandLog {
public:
    bool initialize() override { return note("initialize", ""); }
    bool setEQOnOff(int ch, bool on) override { return note("setEQOnOff", arg(ch) + ", " + arg(on)); }
    bool setEQHighFreq(int ch, float v) override { return note("setEQHighFreq", arg(ch) + ", " + arg(v)); }
    bool setEQHighLevel(int ch, float v) override { return note("setEQHighLevel", arg(ch) + ", " + arg(v)); }
    bool setEQMiddleFreq(int ch, float v) override {
        return note("setEQMiddleFreq", arg(ch) + ", " + arg(v));
    }
    bool setEQMiddleLevel(int ch, float v) override {
        return note("setEQMiddleLevel", arg(ch) + ", " + arg(v));
    }
    bool setEQLowFreq(int ch, float v) override { return note("setEQLowFreq", arg(ch) + ", " + arg(v)); }
    bool setEQLowLevel(int ch, float v) override { return note("setEQLowLevel", arg(ch) + ", " + arg(v)); }
    bool setFilterHighCut(int ch, bool on) override {
        return note("setFilterHighCut", arg(ch) + ", " + arg(on));
    }
    bool setFiterLowCut(int ch, bool on) override { return note("setFiterLowCut", arg(ch) + ", " + arg(on)); }
    bool setLimiterCompressorOff(int ch, LAAudioDefine::_emLIMITTER_TYPE t) override {
        return note("setLimiterCompressorOff", arg(ch) + ", " + arg(t));
    }
    bool setLimiterCompressorThresHold(int ch, float v) override {
        return note("setLimiterCompressorThresHold", arg(ch) + ", " + arg(v));
    }
    bool setLimiterCompressorAttack(int ch, float v) override {
        return note("setLimiterCompressorAttack", arg(ch) + ", " + arg(v));
    }
    bool setLimiterCompressorRelease(int ch, float v) override {
        return note("setLimiterCompressorRelease", arg(ch) + ", " + arg(v));
    }
    bool setLimiterCompressorSignleValue(int ch, float v) override {
        return note("setLimiterCompressorSignleValue", arg(ch) + ", " + arg(v));
    }
    bool setExpanderOff(int ch, LAAudioDefine::_emEXPANDER_TYPE t) override {
        return note("setExpanderOff", arg(ch) + ", " + arg(t));
    }
    bool setExpanderThresHold(int ch, float v) override {
        return note("setExpanderThresHold", arg(ch) + ", " + arg(v));
    }
    bool setExpanderAttack(int ch, float v) override {
        return note("setExpanderAttack", arg(ch) + ", " + arg(v));
    }
    bool setExpanderRelease(int ch, float v) override {
        return note("setExpanderRelease", arg(ch) + ", " + arg(v));
    }
    bool setExpanderRatio(int ch, float v) override {
        return note("setExpanderRatio", arg(ch) + ", " + arg(v));
    }
    bool setExpanderRange(int ch, float v) override {
        return note("setExpanderRange", arg(ch) + ", " + arg(v));
    }
    bool setPanValue(int ch, float v) override { return note("setPanValue", arg(ch) + ", " + arg(v)); }
    bool setInputTrimValue(int ch, float v) override {
        return note("setInputTrimValue", arg(ch) + ", " + arg(v));
    }
    bool setEmbeddedAudio(int ch, int v) override {
        return note("setEmbeddedAudio", arg(ch) + ", " + arg(v));
    }
    bool setSCENESOLO(bool on) override { return note("setSCENESOLO", arg(on)); }
    bool setFaderLevel(int ch, float v) override { return note("setFaderLevel", arg(ch) + ", " + arg(v)); }
    bool setInstantLevel(int ch, float v) override {
        return note("setInstantLevel", arg(ch) + ", " + arg(v));
    }
    bool setCustomFaderLevel(ChannelLevel levels) override {
        return note("setCustomFaderLevel", arg(levels));
    }
    bool setMixOutFaderLevel(float v) override { return note("setMixOutFaderLevel", arg(v)); }
    bool setMoniterLevel(float v) override { return note("setMoniterLevel", arg(v)); }
    bool setChannelStatus(int ch, bool on) override {
        return note("setChannelStatus", arg(ch) + ", " + arg(on));
    }
    bool setPLFStatus(AUDIO_DEVICE_RETURN::_tagPFLStatus status) override {
        return note("setPLFStatus", arg(status));
    }
    bool setMoniterObject(LAAudioDefine::_emMONITOR_OBJECT object) override {
        return note("setMoniterObject", arg(object));
    }
    bool setInputLType(int fader, LAAudioDefine::_emINPUTASSIGNTYPE t) override {
        return note("setInputLType", arg(fader) + ", " + arg(t));
    }
    bool setInputRType(int fader, LAAudioDefine::_emINPUTASSIGNTYPE t) override {
        return note("setInputRType", arg(fader) + ", " + arg(t));
    }
    bool setFaderDelay(int ch, float v) override { return note("setFaderDelay", arg(ch) + ", " + arg(v)); }
    bool setIsPGMOut(int ch, bool on) override { return note("setIsPGMOut", arg(ch) + ", " + arg(on)); }
    bool setMIXOut(int ch, bool on) override { return note("setMIXOut", arg(ch) + ", " + arg(on)); }
    bool setAudioNo(int ch, int v) override { return note("setAudioNo", arg(ch) + ", " + arg(v)); }
    bool setMICORLINELevel(int ch, LAAudioDefine::_emMICORLINE_LEVEL level) override {
        return note("setMICORLINELevel", arg(ch) + ", " + arg(level));
    }
    bool setMICORLINEAudioNo(int ch, int v) override {
        return note("setMICORLINEAudioNo", arg(ch) + ", " + arg(v));
    }
    bool setPGMOutputDelay(float v) override { return note("setPGMOutputDelay", arg(v)); }
    bool setMIXOutputDelay(float v) override { return note("setMIXOutputDelay", arg(v)); }
    bool setFaderUsePGMOutPutDelay(int ch, bool on) override {
        return note("setFaderUsePGMOutPutDelay", arg(ch) + ", " + arg(on));
    }
    bool setFaderUseMIXOutputDelay(int ch, bool on) override {
        return note("setFaderUseMIXOutputDelay", arg(ch) + ", " + arg(on));
    }
    bool setOSCFreq(LAAudioDefine::_emFREQ_TYPE freq) override { return note("setOSCFreq", arg(freq)); }
    bool setOSCLevel(float v) override { return note("setOSCLevel", arg(v)); }
    bool setOSCOut(AUDIO_DEVICE_RETURN::_tagOSCOUTData out) override { return note("setOSCOut", arg(out)); }
    bool setIncomRecLevel(int unused, int level) override {
        return note("setIncomRecLevel", arg(unused) + ", " + arg(level));
    }
    bool setCameraIncomMute(bool mute) override { return note("setCameraIncomMute", arg(mute)); }
    bool setInComInputMtx(LAAudioDefine::_emINPUTASSIGNTYPE t, bool flag) override {
        return note("setInComInputMtx", arg(t) + ", " + arg(flag));
    }
    bool setMonitorOutMtx(bool m) override { return note("setMonitorOutMtx", arg(m)); }
    bool registerDeviceReturn(IAudioStatusReceiver* mixer) override {
        return note("registerDeviceReturn", arg(mixer));
    }
    bool registerAccessDeviceReturn(IAudioStatusReceiver* access) override {
        return note("registerAccessDeviceReturn", arg(access));
    }
    bool deviceStatusSenseReturn(AUDIO_DEVICE_RETURN::DeviceStatusSenseReturn& status) override {
        return note("deviceStatusSenseReturn", arg(status));
    }
    bool setPanIn(int ch, bool on) override { return note("setPanIn", arg(ch) + ", " + arg(on)); }
    bool setTransition(ChannelOn on, ChannelLevel levels, int time) override {
        return note("setTransition", arg(on) + ", " + arg(levels) + ", " + arg(time));
    }
    bool needWaitOnceVsync() override { return note("needWaitOnceVsync", ""); }
};

class RecordingCameraDevicesController : public ICameraDevicesController, public CommandLog {
public:
    std::map<int, int> types;
    bool initialize() override { return note("initialize", ""); }
    void initializeDeviceCamera() override { note("initializeDeviceCamera", ""); }
    void resetCamera(int camera, const CameraCtrl::tagCameraSettingCamera& settings) override {
        note("resetCamera", arg(camera) + ", " + arg(settings));
    }
    bool setCameraPowerStatus(int camera, bool on) override {
        return note("setCameraPowerStatus", arg(camera) + ", " + arg(on));
    }
    bool setZoomLevel(int camera, int speed) override {
        return note("setZoomLevel", arg(camera) + ", " + arg(speed));
    }
    bool setFocusLevel(int camera, int speed) override {
        return note("setFocusLevel", arg(camera) + ", " + arg(speed));
    }
    bool setFocusAuto(int camera, bool on) override {
        return note("setFocusAuto", arg(camera) + ", " + arg(on));
    }
    bool setWhiteBalance(int camera, CameraCtrl::emWhiteBalance wb) override {
        return note("setWhiteBalance", arg(camera) + ", " + arg(wb));
    }
    bool setAWBStatus(int camera, bool go) override {
        return note("setAWBStatus", arg(camera) + ", " + arg(go));
    }
    bool setRGainLevel(int camera, int value) override {
        return note("setRGainLevel", arg(camera) + ", " + arg(value));
    }
    bool setBGainLevel(int camera, int value) override {
        return note("setBGainLevel", arg(camera) + ", " + arg(value));
    }
    bool setIrisAuto(int camera, bool on) override {
        return note("setIrisAuto", arg(camera) + ", " + arg(on));
    }
    bool setIrisLevel(int camera, int dir) override {
        return note("setIrisLevel", arg(camera) + ", " + arg(dir));
    }
    bool setBackLight(int camera, bool on) override {
        return note("setBackLight", arg(camera) + ", " + arg(on));
    }
    bool delCameraSnapShot(int camera, int number) override {
        return note("delCameraSnapShot", arg(camera) + ", " + arg(number));
    }
    bool saveCameraSnapShot(int camera, int number) override {
        return note("saveCameraSnapShot", arg(camera) + ", " + arg(number));
    }
    bool selectCameraSnapShotAndInquiry(int camera, int number) override {
        return note("selectCameraSnapShotAndInquiry", arg(camera) + ", " + arg(number));
    }
    bool setPanAndTilt(int camera, int panDir, int panSpeed, int tiltDir, int tiltSpeed) override {
        return note("setPanAndTilt", arg(camera) + ", " + arg(panDir) + ", " + arg(panSpeed) + ", " +
                                         arg(tiltDir) + ", " + arg(tiltSpeed));
    }
    bool resetPanAndTilt(int camera) override { return note("resetPanAndTilt", arg(camera)); }
    bool setPanReverse(int camera, bool on) override {
        return note("setPanReverse", arg(camera) + ", " + arg(on));
    }
    bool setTiltReverse(int camera, bool on) override {
        return note("setTiltReverse", arg(camera) + ", " + arg(on));
    }
    bool setTallyStatus(int camera, bool on) override {
        return note("setTallyStatus", arg(camera) + ", " + arg(on));
    }
    bool setAllCameraTallyOFF() override { return note("setAllCameraTallyOFF", ""); }
    bool setPanTiltLimit(int camera, bool isKMR, bool panReverse,
                         const CameraCtrl::tagCamPanTiltLimitParam& param) override {
        return note("setPanTiltLimit",
                    arg(camera) + ", " + arg(isKMR) + ", " + arg(panReverse) + ", " + arg(param));
    }
    void OnCamMsgReceived(CamMessage::tagCamMessage message) override {
        note("OnCamMsgReceived", arg(message));
    }
    void OnCameraSettingMsgReceived(CamMessage::tagCamMessage message) override {
        note("OnCameraSettingMsgReceived", arg(message));
    }
    void OnCameraSettingMsgReceived(HardwareCommandDefine::tagHardwareCommand& record) override {
        note("OnCameraSettingMsgReceived", arg(record));
    }
    void OnCameraInitMsgReceived(HardwareCommandDefine::tagHardwareCommand& record) override {
        note("OnCameraInitMsgReceived", arg(record));
    }
    void OnCameraActionMsgReceived(HardwareCommandDefine::tagHardwareCommand& record) override {
        note("OnCameraActionMsgReceived", arg(record));
    }
    int getCameraType(int index) override {
        note("getCameraType", arg(index));
        auto it = types.find(index);
        return it == types.end() ? 0 : it->second;
    }
    void setCamPowerOffFinish() override { note("setCamPowerOffFinish", ""); }
    void setCamPowerOffStart() override { note("setCamPowerOffStart", ""); }
    void setAutoTrackCommand(const CameraAutoTrackCommand& command) override {
        note("setAutoTrackCommand", arg(command));
    }
    void putCameraInfoLog() override { note("putCameraInfoLog", ""); }
};

} // namespace ssfakes
