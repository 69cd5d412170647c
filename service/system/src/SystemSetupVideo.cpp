// The video setup: inputs, outputs, system format, time code, and the detected formats.
#include <svcsystem/SystemSetupManager.h>

#include <cmnfw/ILogManager.h>
#include <svcdata/ISystemSetup.h>
#include <svchardware/AudioDeviceController.h>
#include <svchardware/CameraDevicesController.h>
#include <svchardware/CameraNotifyCenter.h>
#include <svchardware/SwitchDeviceController.h>

#include <algorithm>

using namespace SystemSetupDef;

namespace {

constexpr int kInputCount = 6;
constexpr int kOutputCount = 4;
constexpr int kEffectAddress = 3;

bool validInput(int n) {
    return n >= 0 && n < kInputCount;
}
bool validOutputType(int t) {
    return t >= 0 && t < kOutputCount;
}

} // namespace

int SystemSetupManager::formatFlag() {
    return mSystemSetup && mSystemSetup->getSystemFormat() == SYSTEM_FORMAT_50 ? 1 : 0;
}

bool SystemSetupManager::configVideoSetupInput(int input, int connector, int format, int embeddedAudio) {
    if (!mSwitchDeviceController || !mSystemSetup)
        return false;
    const int flag = formatFlag();
    const bool ok1 = mSwitchDeviceController->setInputVideoFormat(input, connector, format, flag);
    const bool ok2 = mSwitchDeviceController->setEmbeddedAudioChannel(input, embeddedAudio, kEffectAddress);
    if (ok1 && ok2)
        mAppliedInputs[input] = AppliedInput{connector, format, embeddedAudio, flag};
    else
        mAppliedInputs.erase(input);
    return ok1 && ok2;
}

void SystemSetupManager::configSDInputAspect(int input, int aspect) {
    if (!mSwitchDeviceController)
        return;
    if (mSwitchDeviceController->setSDInputAspect(input, aspect))
        mAppliedAspects[input] = aspect;
    else
        mAppliedAspects.erase(input);
}

int SystemSetupManager::cameraTypeOf(int camera) {
    ICameraDevicesController* cameras = ICameraDevicesController::getInstance();
    return camera != -1 && cameras ? cameras->getCameraType(camera) : 0;
}

void SystemSetupManager::getVideoSetupInput(int iClientID) {
    if (!registered(iClientID) || !mSystemSetup)
        return;
    ISystemSetup& s = *mSystemSetup;
    tagSystemInputSettingList list;
    list.iClientID = iClientID;
    for (int i = 0; i < kInputCount; ++i) {
        tagSystemVideoInputSetting in;
        in.iPortNumber = s.getPortNumber(i);
        in.wstrName = s.getName(i);
        in.emConnnector = s.getConnector(i);
        in.emVideoFormat = s.getVideoFormat(i);
        in.emBeddedAudio = s.getEmbeddedAudio(i);
        in.emRemoteControl = s.getRemoteControl(i);
        in.emSDInputAspect = s.getSDInputAspect(i);
        in.emAutoTracking = s.getAutoTracking(i);
        in.iCamUuid = s.getCAMUUID(i);
        // The boards keep what they were given: only an input whose stored setup differs is configured.
        const auto applied = mAppliedInputs.find(in.iPortNumber);
        if (applied == mAppliedInputs.end() ||
            !(applied->second == AppliedInput{in.emConnnector, in.emVideoFormat, in.emBeddedAudio, formatFlag()}))
            configVideoSetupInput(in.iPortNumber, in.emConnnector, in.emVideoFormat, in.emBeddedAudio);
        const auto aspect = mAppliedAspects.find(in.iPortNumber);
        if (aspect == mAppliedAspects.end() || aspect->second != in.emSDInputAspect)
            configSDInputAspect(in.iPortNumber, in.emSDInputAspect);
        in.emCameraType = static_cast<emSystemSetupCameraType>(cameraTypeOf(in.emRemoteControl));
        list.items.push_back(in);
    }
    list.iCount = kInputCount;
    auto* cb = callbackOf(iClientID);
    if (!cb)
        return;
    cb->getVideoSetupInputCallBack(list);
    // Inputs the boards kept are not detected again: the asking panel gets what the card detected last.
    std::vector<tagVideoFormatAutoType> detected;
    {
        std::lock_guard<std::mutex> lock(mDetectedMutex);
        for (const auto& d : mDetectedTypes)
            detected.push_back(d.second);
    }
    for (auto& client : mClientNotify.getNotifyClients()) {
        if (client.first != iClientID)
            continue;
        for (const auto& d : detected)
            static_cast<ISystemSetupManagerNotify*>(client.second)->videoFormatTypeNotify(d);
    }
    for (int i = 0; i < kInputCount; ++i) {
        tagSystemAutoTrackEnableParam p;
        p.iClientID = 0;
        p.iPortNumber = i;
        p.bAutoTracking = s.getAutoTracking(i) == AUTO_TRACKING_ON;
        broadcast([&](ISystemSetupManagerNotify* n) { n->setAutoTrackEnableNotify(p); });
    }
}

void SystemSetupManager::renameInput(int input, const std::wstring& name) {
    if (!mLinks.data)
        return;
    static const ISystemSetupDataLinks::ListKind order[] = {
        ISystemSetupDataLinks::TITLE1_LIST, ISystemSetupDataLinks::TITLE2_LIST,
        ISystemSetupDataLinks::INPUT_LIST, ISystemSetupDataLinks::AUX_LIST};
    for (auto kind : order) {
        if (!mLinks.data->renameFirstItemOfInput(kind, input, name))
            continue;
        SceneCommonDefine::tagSystemModifyInputName info;
        info.portNo = input;
        info.name = name;
        info.listType = kind;
        mLinks.data->updateInputNameMessage(info);
    }
}

void SystemSetupManager::setEmbeddedPGMStatus(int newConnector, int input) {
    if (!mLinks.data || !mLinks.switchLogic || !mLinks.data->programScene())
        return;
    if (mLinks.switchLogic->getInputXptEnum(mLinks.data->programOnAirInput()) == input)
        mLinks.data->copyProgramEmbeddedAudio(newConnector != 1 && newConnector != 2);
}

void SystemSetupManager::setInputMtx(int oldConnector, int input) {
    if (!mLinks.data || !mLinks.switchLogic || !mLinks.data->programScene())
        return;
    if (mLinks.switchLogic->getEmbeddedInputXptEnum(mLinks.data->programScene()) != input)
        return;
    if (oldConnector != 1 && oldConnector != 2)
        return;
    static const int types[4] = {9, 7, 10, 8};
    if (input < 0 || input > 3)
        return;
    if (IAudioDeviceController* audio = IAudioDeviceController::getInstance())
        audio->setInComInputMtx(static_cast<LAAudioDefine::_emINPUTASSIGNTYPE>(types[input]), false);
}

void SystemSetupManager::sendCameraTallyCommand(int camera, bool on) {
    if (camera < 1 || camera > 7)
        return;
    ICameraDevicesController* cameras = ICameraDevicesController::getInstance();
    if (!cameras || !CameraNotifyCenter::GetInstance().IsCameraConnected(static_cast<unsigned>(camera)))
        return;
    cameras->setTallyStatus(camera, on);
}

void SystemSetupManager::setCameraTallyStatus(int input, int oldCamera, int newCamera) {
    if (!mLinks.data || !mLinks.switchLogic)
        return;
    std::vector<int> ports;
    mLinks.switchLogic->getInputPortIDVectorForCameraTally(ports, mLinks.data->programScene(), 1);
    if (std::find(ports.begin(), ports.end(), input) == ports.end())
        return;
    sendCameraTallyCommand(oldCamera, false);
    sendCameraTallyCommand(newCamera, true);
}

void SystemSetupManager::changeCamera(int input, int oldCamera, int newCamera) {
    if (oldCamera == newCamera)
        return;
    mSystemSetup->setRemoteControl(input, static_cast<emSystemRemoteControl>(newCamera));
    mSystemSetup->save();
    if (mLinks.data) {
        SceneCommonDefine::tagSystemRemoteControl info;
        info.portNo = input;
        info.remoteControl = newCamera;
        info.option = newCamera == -1 ? 0 : cameraTypeOf(newCamera);
        mLinks.data->updateInputRemoteControlMessage(info);
    }
    setCameraTallyStatus(input, oldCamera, newCamera);
}

void SystemSetupManager::setVideoSetupInput(tagSystemInputSettingInfo param) {
    if (!registered(param.iClientID) || !mSystemSetup)
        return;
    const tagSystemVideoInputSetting& in = param.setting;
    const int n = in.iPortNumber;
    if (!validInput(n)) {
        LOG_EVENT(3, "SystemSetup", 300, "setVideoSetupInput: input %d refused", n);
        if (auto* cb = callbackOf(param.iClientID))
            cb->setVideoSetupInputCallBack(SYSTEMSETUP_ERROR);
        return;
    }
    ISystemSetup& s = *mSystemSetup;
    // What a failed save puts back (auto tracking of one input switches the others off).
    const std::wstring oldName = s.getName(n);
    const int oldPort = s.getPortNumber(n), oldCamUuid = s.getCAMUUID(n);
    emSystemAutoTracking oldTrackingAll[kInputCount];
    for (int i = 0; i < kInputCount; ++i)
        oldTrackingAll[i] = s.getAutoTracking(i);
    if (oldName != in.wstrName)
        renameInput(n, in.wstrName);
    const int oldConnector = s.getConnector(n);
    const bool connectorChanged = oldConnector != in.emConnnector;
    if (connectorChanged) {
        s.setConnector(n, in.emConnnector);
        if (mLinks.data) {
            SceneCommonDefine::tagSystemModifyConnect info;
            info.portNo = n;
            info.connector = in.emConnnector;
            mLinks.data->updateInputConnectMessage(info);
        }
        setEmbeddedPGMStatus(in.emConnnector, n);
        setInputMtx(oldConnector, n);
    }
    const int oldCamera = s.getRemoteControl(n);
    changeCamera(n, oldCamera, in.emRemoteControl);
    const int oldFormat = s.getVideoFormat(n), oldAudio = s.getEmbeddedAudio(n);
    const int oldAspect = s.getSDInputAspect(n), oldTracking = s.getAutoTracking(n);
    s.setPortNumber(n, n);
    s.setName(n, in.wstrName);
    s.setVideoFormat(n, in.emVideoFormat);
    s.setEmbeddedAudio(n, in.emBeddedAudio);
    s.setCAMUUID(n, in.iCamUuid);
    s.setSDInputAspect(n, in.emSDInputAspect);
    s.setAutoTracking(n, in.emAutoTracking);
    const bool saved = s.save();
    auto* cb = callbackOf(param.iClientID);
    if (!saved) {
        s.setPortNumber(n, oldPort);
        s.setName(n, oldName);
        s.setConnector(n, static_cast<emSystemConnector>(oldConnector));
        s.setRemoteControl(n, static_cast<emSystemRemoteControl>(oldCamera));
        s.setVideoFormat(n, static_cast<emSystemVideoFormat>(oldFormat));
        s.setEmbeddedAudio(n, static_cast<emSystemBeddedAudio>(oldAudio));
        s.setCAMUUID(n, oldCamUuid);
        s.setSDInputAspect(n, static_cast<emSystemSDInputAspect>(oldAspect));
        for (int i = 0; i < kInputCount; ++i)
            s.setAutoTracking(i, AUTO_TRACKING_OFF);
        for (int i = 0; i < kInputCount; ++i)
            if (oldTrackingAll[i] == AUTO_TRACKING_ON)
                s.setAutoTracking(i, AUTO_TRACKING_ON);
        if (cb)
            cb->setVideoSetupInputCallBack(SYSTEMSETUP_ERROR);
        return;
    }
    if (!cb)
        return;
    if (oldFormat != in.emVideoFormat || connectorChanged || oldAudio != in.emBeddedAudio)
        configVideoSetupInput(n, in.emConnnector, in.emVideoFormat, in.emBeddedAudio);
    if (oldAspect != in.emSDInputAspect)
        configSDInputAspect(n, in.emSDInputAspect);
    // The pages wait for the reply (its callback is shared with setVideoSetupInputInfo).
    cb->setVideoSetupInputCallBack(SYSTEMSETUP_SUCCESS);
    if (oldTracking != in.emAutoTracking) {
        tagSystemAutoTrackEnableParam p;
        p.iClientID = 0;
        p.iPortNumber = n;
        p.bAutoTracking = in.emAutoTracking == AUTO_TRACKING_ON;
        broadcast([&](ISystemSetupManagerNotify* notify) { notify->setAutoTrackEnableNotify(p); });
    }
}

void SystemSetupManager::setVideoSetupInputInfo(tagSystemInputNameAndVISCA param) {
    if (!registered(param.iClientID) || !mSystemSetup)
        return;
    const int n = param.iPortNumber;
    if (!validInput(n)) {
        LOG_EVENT(3, "SystemSetup", 300, "setVideoSetupInputInfo: input %d refused", n);
        if (auto* cb = callbackOf(param.iClientID))
            cb->setVideoSetupInputCallBack(SYSTEMSETUP_ERROR);
        return;
    }
    ISystemSetup& s = *mSystemSetup;
    if (s.getName(n) != param.wstrName)
        renameInput(n, param.wstrName);
    changeCamera(n, s.getRemoteControl(n), param.emRemoteControl);
    s.setPortNumber(n, n);
    s.setName(n, param.wstrName);
    const bool saved = s.save();
    if (auto* cb = callbackOf(param.iClientID))
        cb->setVideoSetupInputCallBack(saved ? SYSTEMSETUP_SUCCESS : SYSTEMSETUP_ERROR);
}

bool SystemSetupManager::setSourceToHardWare(int type, int video, int audio, int format) {
    if (!mSwitchDeviceController || !mSystemSetup)
        return false;
    bool source;
    if (type == 0) {
        source = mSwitchDeviceController->setVideoSource(0, video);
    } else if (type == 2 || type == 3) {
        source = mSwitchDeviceController->setVideoSource(type, video) &&
                 mSwitchDeviceController->setAudioSource(type, audio, kEffectAddress);
    } else {
        // The PGM SDI output always carries the programme, sound and picture.
        source = mSwitchDeviceController->setVideoSource(1, 0) &&
                 mSwitchDeviceController->setAudioSource(1, 0, kEffectAddress);
    }
    const bool fmt = mSwitchDeviceController->setOutputVideoFormat(type, format, formatFlag());
    return source && fmt;
}

bool SystemSetupManager::setSDOutputAspectToHardWare(int type, int aspect) {
    if (!mSwitchDeviceController)
        return false;
    return type == 1 ? mSwitchDeviceController->setSDOutputAspect(aspect) : true;
}

void SystemSetupManager::setVideoSetupOutput(tagSystemOutputInfo param) {
    if (!registered(param.iClientID))
        return;
    const tagSystemOutput& o = param.output;
    auto* cb = callbackOf(param.iClientID);
    if (!validOutputType(o.outputType)) {
        LOG_EVENT(3, "SystemSetup", 300, "setVideoSetupOutput: output type %d refused", o.outputType);
        if (cb)
            cb->setVideoSetupOutputCallBack(SYSTEMSETUP_ERROR);
        return;
    }
    ISystemSetup& s = *mSystemSetup;
    const int id = o.outputType;
    if (s.getSDOutputAspect(id) == o.sdOutputAspect)
        setSourceToHardWare(o.outputType, o.videoSourceType, o.audioSourceType, o.videoFormat);
    else
        setSDOutputAspectToHardWare(o.outputType, o.sdOutputAspect);
    s.setSystemVideoSourceType(id, o.videoSourceType);
    s.setSystemAudioSourceType(id, o.audioSourceType);
    s.setOutPutVideoFormat(id, o.videoFormat);
    s.setSDOutputAspect(id, o.sdOutputAspect);
    const bool saved = s.save();
    // The output page waits for this reply.
    if (cb)
        cb->setVideoSetupOutputCallBack(saved ? SYSTEMSETUP_SUCCESS : SYSTEMSETUP_ERROR);
}

void SystemSetupManager::getVideoSetupOutput(int iClientID) {
    if (!registered(iClientID) || !mSystemSetup)
        return;
    ISystemSetup& s = *mSystemSetup;
    tagSystemOutputList list;
    list.iClientID = iClientID;
    for (int i = 0; i < kOutputCount; ++i) {
        tagSystemOutput o;
        o.outputType = s.getSystemOutputType(i);
        o.videoSourceType = s.getSystemVideoSourceType(i);
        o.audioSourceType = s.getSystemAudioSourceType(i);
        o.videoFormat = s.getOutPutVideoFormat(i);
        o.sdOutputAspect = s.getSDOutputAspect(i);
        setSourceToHardWare(o.outputType, o.videoSourceType, o.audioSourceType, o.videoFormat);
        setSDOutputAspectToHardWare(o.outputType, o.sdOutputAspect);
        list.items.push_back(o);
    }
    list.iCount = kOutputCount;
    if (auto* cb = callbackOf(iClientID))
        cb->getVideoSetupOutputCallBack(list);
}

void SystemSetupManager::setVideoSetupSystemFormat(tagSystemFormat param) {
    if (!registered(param.iClientID))
        return;
    ISystemSetup& s = *mSystemSetup;
    const emSystemFormat oldFormat = s.getSystemFormat();
    const emSystemHdcp oldHdcp = s.getSystemHdcp();
    s.setSystemFormat(param.emFormat);
    s.setSystemHdcp(param.emHdcp);
    const bool saved = s.save();
    if (!saved) {
        s.setSystemFormat(oldFormat);
        s.setSystemHdcp(oldHdcp);
    } else if (oldFormat != param.emFormat && mSwitchDeviceController) {
        mSwitchDeviceController->setSystemFormat(formatFlag());
        mSwitchDeviceController->setKRBBoardFormat(formatFlag());
    }
    if (auto* cb = callbackOf(param.iClientID))
        cb->setVideoSetupSystemFormatCallBack(saved ? SYSTEMSETUP_SUCCESS : SYSTEMSETUP_ERROR);
}

void SystemSetupManager::getVideoSetupSystemFormat(int iClientID) {
    if (!registered(iClientID) || !mSystemSetup)
        return;
    tagSystemFormat r;
    r.iClientID = iClientID;
    r.emFormat = mSystemSetup->getSystemFormat();
    r.emHdcp = mSystemSetup->getSystemHdcp();
    if (mSwitchDeviceController) {
        mSwitchDeviceController->setSystemFormat(formatFlag());
        mSwitchDeviceController->setSystemHdcp(r.emHdcp);
    }
    if (auto* cb = callbackOf(iClientID))
        cb->getVideoSetupSystemFormatCallBack(r);
}

void SystemSetupManager::setVideoSetupSystemTimeCodeSelected(tagSystemTimeCodeSelected param) {
    if (!registered(param.iClientID))
        return;
    ISystemSetup& s = *mSystemSetup;
    const bool old = s.getIsVideoSetupIsSelect();
    s.setIsVideoSetupIsSelect(param.bLocalTime);
    const bool saved = s.save();
    if (!saved)
        s.setIsVideoSetupIsSelect(old);
    if (mLinks.timeCode) {
        if (param.bLocalTime) {
            mLinks.timeCode->setLocalTime();
        } else {
            tagFreeRunTimeCode code;
            code.iHour = param.iHour;
            code.iMinute = param.iMinute;
            code.iSecond = param.iSecond;
            mLinks.timeCode->setTimeCode(code);
        }
    }
    if (auto* cb = callbackOf(param.iClientID))
        cb->setVideoSetupSystemTimeCodeSelectedCallBack(saved ? SYSTEMSETUP_SUCCESS : SYSTEMSETUP_ERROR);
}

void SystemSetupManager::setVideoSetupSystemTimeCodeFreeRunTime(tagFreeRunTimeCode param) {
    // The record's first word carries the client id.
    if (!registered(param.iReserved) || !mSystemSetup)
        return;
    const bool ok1 = mLinks.timeCode && mLinks.timeCode->setTimeCode(param);
    ISystemSetup& s = *mSystemSetup;
    const int h = s.getFreeRunTimeHour(), m = s.getFreeRunTimeMinute(), sec = s.getFreeRunTimeSecond();
    s.setFreeRunTimeHour(param.iHour);
    s.setFreeRunTimeMinute(param.iMinute);
    s.setFreeRunTimeSecond(param.iSecond);
    const bool ok2 = s.save();
    if (!ok2) {
        s.setFreeRunTimeHour(h);
        s.setFreeRunTimeMinute(m);
        s.setFreeRunTimeSecond(sec);
    }
    if (auto* cb = callbackOf(param.iReserved))
        cb->setVideoSetupSystemTimeCodeFreeRunTimeCallBack(ok1 && ok2 ? SYSTEMSETUP_SUCCESS
                                                                      : SYSTEMSETUP_ERROR);
}

void SystemSetupManager::getVideoSetupSystemTimeCode(int iClientID) {
    if (!registered(iClientID) || !mSystemSetup)
        return;
    ISystemSetup& s = *mSystemSetup;
    tagSystemTimeCode r;
    r.iClientID = iClientID;
    r.bLocalTime = s.getIsVideoSetupIsSelect();
    r.iLocalHour = s.getLocalTimeHour();
    r.iLocalMinute = s.getLocalTimeMinute();
    r.iLocalSecond = s.getLocalTimeSecond();
    r.iFreeRunHour = s.getFreeRunTimeHour();
    r.iFreeRunMinute = s.getFreeRunTimeMinute();
    r.iFreeRunSecond = s.getFreeRunTimeSecond();
    if (mLinks.timeCode) {
        if (r.bLocalTime) {
            mLinks.timeCode->setLocalTime();
        } else {
            tagFreeRunTimeCode code;
            code.iHour = r.iFreeRunHour;
            code.iMinute = r.iFreeRunMinute;
            code.iSecond = r.iFreeRunSecond;
            mLinks.timeCode->setTimeCode(code);
        }
    }
    if (auto* cb = callbackOf(iClientID))
        cb->getVideoSetupSystemTimeCodeCallBack(r);
}
