#include <subpanelsetup/SysVideoController.h>

#include <subpanelshell/SubPowerController.h>

#include <cmnfw/Singleton.h>

namespace {
LazySingleton<SubSysVideoController> gVideo;
} // namespace

ISysVideoController* ISysVideoController::getInstance() {
    return SubSysVideoController::getInstance();
}
void ISysVideoController::clearInstance() {
    gVideo.reset();
}
SubSysVideoController* SubSysVideoController::getInstance() {
    return gVideo.get([] { return new SubSysVideoController(); });
}

SubSysVideoController::SubSysVideoController() {
    mCameraTypes.insert(0, QString());
    mCameraTypes.insert(1, ISysVideoController::tr("KMR-2"));
    mCameraTypes.insert(2, ISysVideoController::tr("KMR-3"));
    mCameraTypes.insert(3, ISysVideoController::tr("KMR-4"));
    mCameraTypes.insert(4, ISysVideoController::tr("KMR-1"));
    mCameraTypes.insert(5, ISysVideoController::tr("LDX-2"));
    mCameraTypes.insert(6, ISysVideoController::tr("LDX-1"));
    mCameraTypes.insert(7, ISysVideoController::tr("TVQ-1"));
    mCameraTypes.insert(8, ISysVideoController::tr("Unknown"));
}

void SubSysVideoController::initialize(ISystemSetupManager* manager, int clientID) {
    if (!manager)
        return;
    mManager = manager;
    mClientID = clientID;
    mManager->getVideoSetupInput(clientID);
    mManager->getVideoSetupSystemFormat(clientID);
    mManager->getVideoSetupOutput(clientID);
    mManager->getVideoSetupSystemTimeCode(clientID);
}

// A whole list replaces the map; the adapter has already bounded the entries by what arrived.
void SubSysVideoController::initVideoSetupInputData(SystemSetupDef::tagSystemInputSettingList list) {
    InputMap inputs;
    for (const auto& item : list.items)
        inputs.insert(item.iPortNumber, std::make_shared<SystemSetupDef::tagSystemVideoInputSetting>(item));
    mInputs.swap(inputs);
    emit signalUpdateVideoSetupInputData();
}

void SubSysVideoController::initVideoSysFormatData(SystemSetupDef::tagSystemFormat format) {
    mFormat = format;
    emit signalUpdateVideoSysFormatData();
}

void SubSysVideoController::initVideoSysOutputData(SystemSetupDef::tagSystemOutputList list) {
    OutputMap outputs;
    for (const auto& item : list.items)
        outputs.insert(item.outputType, std::make_shared<SystemSetupDef::tagSystemOutput>(item));
    mOutputs.swap(outputs);
    emit signalUpdateVideoSysOutputData();
}

void SubSysVideoController::initVideoSysLocalTimeData(SystemSetupDef::tagSystemSystemSetupTime time) {
    mLocalTime = time;
    mLocalArrived = true;
    timeCodePartArrived();
}

void SubSysVideoController::initVideoSysFreeRunTimeData(SystemSetupDef::tagSystemSystemSetupTime time) {
    mFreeRun.iReserved = mClientID;
    mFreeRun.iHour = time.iHours;
    mFreeRun.iMinute = time.iMinutes;
    mFreeRun.iSecond = time.iSeconds;
    mFreeRunArrived = true;
    timeCodePartArrived();
}

void SubSysVideoController::initVideoSysTimeCodeSelected(bool selected) {
    mSelected.iClientID = mClientID;
    mSelected.bLocalTime = selected;
    mSelectedArrived = true;
    timeCodePartArrived();
}

void SubSysVideoController::timeCodePartArrived() {
    if (!mLocalArrived || !mFreeRunArrived || !mSelectedArrived)
        return;
    mLocalArrived = mFreeRunArrived = mSelectedArrived = false;
    emit signalUpdateVideoTimeCodeData();
}

void SubSysVideoController::getCameraViscaName(SystemSetupDef::tagSystemCameraNameID names) {
    for (int i = 0; i < SystemSetupDef::kCameraNameCount; ++i) {
        const int type = i < static_cast<int>(names.types.size()) ? names.types[static_cast<size_t>(i)] : -1;
        mCameraNames.insert(i, mCameraTypes.value(type));
    }
    emit signalUpdateCameraName();
}

void SubSysVideoController::getCameraCameraNameCallback() {
    if (mManager)
        mManager->getCameraName(mClientID);
}

void SubSysVideoController::updateVideoOutputData() {
    if (mManager && mClientID >= 0)
        mManager->getVideoSetupOutput(mClientID);
}

void SubSysVideoController::setVideoSetupInputData(SystemSetupDef::tagSystemVideoInputSetting* setting) {
    if (!mManager || !setting || mClientID < 0)
        return;
    SystemSetupDef::tagSystemInputSettingInfo info;
    info.iClientID = mClientID;
    info.setting = *setting;
    mManager->setVideoSetupInput(info);
}

void SubSysVideoController::setVideoSetupInputDataInfo(SystemSetupDef::tagSystemInputNameAndVISCA* info) {
    if (!mManager || !info || mClientID < 0)
        return;
    SystemSetupDef::tagSystemInputNameAndVISCA sent;
    sent.iClientID = mClientID;
    sent.iPortNumber = info->iPortNumber;
    sent.wstrName = info->wstrName;
    sent.emRemoteControl = info->emRemoteControl;
    mManager->setVideoSetupInputInfo(sent);
}

void SubSysVideoController::setVideoSysFormatData(SystemSetupDef::tagSystemFormat* format) {
    if (!mManager || !format)
        return;
    mFormat = *format;
    if (mFormat.iClientID >= 0)
        mManager->setVideoSetupSystemFormat(mFormat);
}

void SubSysVideoController::setVideoSysOutputData(SystemSetupDef::tagSystemOutput* output) {
    if (!mManager || !output || mClientID < 0)
        return;
    SystemSetupDef::tagSystemOutputInfo info;
    info.iClientID = mClientID;
    info.output = *output;
    mManager->setVideoSetupOutput(info);
}

void SubSysVideoController::setVideoSysFreeRunTimeData(SystemSetupDef::tagFreeRunTimeCode* code) {
    if (!mManager || !code)
        return;
    mFreeRun = *code;
    if (mFreeRun.iReserved >= 0)
        mManager->setVideoSetupSystemTimeCodeFreeRunTime(mFreeRun);
}

void SubSysVideoController::setVideoSysTimeCodeSelected(SystemSetupDef::tagSystemTimeCodeSelected* selected) {
    if (!mManager || !selected)
        return;
    mSelected = *selected;
    if (mSelected.iClientID >= 0)
        mManager->setVideoSetupSystemTimeCodeSelected(mSelected);
}

void SubSysVideoController::setSystemShutdown() {
    if (ISubPowerController* power = ISubPowerController::getInstance())
        power->shutDown();
}

void SubSysVideoController::videoFormatTypeNotify(SystemSetupDef::tagVideoFormatAutoType param) {
    mDetected.insert(param.iType, param);
    emit signalVideoFormatTypeNotify(param);
}

void SubSysVideoController::setVideoInputFinish() {
    emit signalSetVideoInputFinish();
}
void SubSysVideoController::setVideoOutputFinish() {
    emit signalSetVideoOutputFinish();
}
void SubSysVideoController::setVideoFormatFinish() {
    emit signalSetVideoFormatFinish();
}

// The entry in force is replaced by a changed copy: a page holding the old entry keeps its values.
void SubSysVideoController::setVideoInputName(int port, const std::wstring& name) {
    auto it = mInputs.find(port);
    if (it == mInputs.end() || !it.value())
        return;
    auto changed = std::make_shared<SystemSetupDef::tagSystemVideoInputSetting>(*it.value());
    changed->wstrName = name;
    it.value() = changed;
}
