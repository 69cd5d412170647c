// The per-project system setup: accessors, the option-list reset and the B file.
#include "SystemSetup.h"

#include <cmnfw/CommonFunction.h>
#include <cmnfw/XMLLoader.h>

using namespace SystemSetupDef;
using KeyDefine::LOGO_NO_t;
using KeyDefine::TITLE_NO_t;

namespace {

bool isFirst(TITLE_NO_t no) {
    return no == KeyDefine::TITLE1;
}
bool isFirst(LOGO_NO_t no) {
    return no == KeyDefine::LOGO1;
}

template <class E> E none() {
    return static_cast<E>(-1);
}

} // namespace

SystemSetup::~SystemSetup() {
    delete mXMLLoader;
}

bool SystemSetup::initialize(std::wstring path) {
    if (!mXMLLoader)
        mXMLLoader = new XMLLoader;
    mFilePath = CommonFunction::wstringToStringType(path);
    return BSXMLLoadByOldName(mFilePath, *this) == 0;
}

bool SystemSetup::save() {
    return BSXMLWriteByOldName(mFilePath, *this) == 0;
}

// ---------------------------------------------------------------------------------------------
// Inputs

int SystemSetup::getPortNumber(int input) {
    return validInput(input) ? mstArraySystemVideoInput[input].iPortNumber : -1;
}
void SystemSetup::setPortNumber(int input, int v) {
    if (validInput(input))
        mstArraySystemVideoInput[input].iPortNumber = v;
}
std::wstring SystemSetup::getName(int input) {
    return validInput(input) ? mstArraySystemVideoInput[input].wstrName : std::wstring();
}
void SystemSetup::setName(int input, std::wstring v) {
    if (validInput(input))
        mstArraySystemVideoInput[input].wstrName = std::move(v);
}
emSystemConnector SystemSetup::getConnector(int input) {
    return validInput(input) ? mstArraySystemVideoInput[input].emConnnector : none<emSystemConnector>();
}
void SystemSetup::setConnector(int input, emSystemConnector v) {
    if (validInput(input))
        mstArraySystemVideoInput[input].emConnnector = v;
}
emSystemVideoFormat SystemSetup::getVideoFormat(int input) {
    return validInput(input) ? mstArraySystemVideoInput[input].emVideoFormat : none<emSystemVideoFormat>();
}
void SystemSetup::setVideoFormat(int input, emSystemVideoFormat v) {
    if (validInput(input))
        mstArraySystemVideoInput[input].emVideoFormat = v;
}
emSystemBeddedAudio SystemSetup::getEmbeddedAudio(int input) {
    return validInput(input) ? mstArraySystemVideoInput[input].emBeddedAudio : none<emSystemBeddedAudio>();
}
void SystemSetup::setEmbeddedAudio(int input, emSystemBeddedAudio v) {
    if (validInput(input))
        mstArraySystemVideoInput[input].emBeddedAudio = v;
}
emSystemRemoteControl SystemSetup::getRemoteControl(int input) {
    return validInput(input) ? mstArraySystemVideoInput[input].emRemoteControl
                             : none<emSystemRemoteControl>();
}
void SystemSetup::setRemoteControl(int input, emSystemRemoteControl v) {
    if (validInput(input))
        mstArraySystemVideoInput[input].emRemoteControl = v;
}
int SystemSetup::getCAMUUID(int input) {
    return validInput(input) ? mstArraySystemVideoInput[input].iCamUuid : -1;
}
void SystemSetup::setCAMUUID(int input, int v) {
    if (validInput(input))
        mstArraySystemVideoInput[input].iCamUuid = v;
}
bool SystemSetup::getIsEmbeddedAudio(int input) {
    return validInput(input) ? misArraymbeddedAudio[input] : false;
}
void SystemSetup::setIsEmbeddedAudio(int input, bool v) {
    if (validInput(input))
        misArraymbeddedAudio[input] = v;
}
emSystemSDInputAspect SystemSetup::getSDInputAspect(int input) {
    return validInput(input) ? mstArraySystemVideoInput[input].emSDInputAspect
                             : none<emSystemSDInputAspect>();
}
void SystemSetup::setSDInputAspect(int input, emSystemSDInputAspect v) {
    if (validInput(input))
        mstArraySystemVideoInput[input].emSDInputAspect = v;
}

void SystemSetup::setAutoTracking(int input, emSystemAutoTracking v) {
    if (!validInput(input))
        return;
    mstArraySystemVideoInput[input].emAutoTracking = v;
    if (v != AUTO_TRACKING_ON)
        return;
    for (int i = 0; i < kInputs; ++i)
        if (i != input)
            mstArraySystemVideoInput[i].emAutoTracking = AUTO_TRACKING_OFF;
}

emSystemAutoTracking SystemSetup::getAutoTracking(int input) {
    return validInput(input) ? mstArraySystemVideoInput[input].emAutoTracking : none<emSystemAutoTracking>();
}

int SystemSetup::getAutoTrackingPortNumber() {
    for (const tagSystemVideoInputSetting& in : mstArraySystemVideoInput)
        if (in.emAutoTracking == AUTO_TRACKING_ON)
            return in.iPortNumber;
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Outputs and GPI

emSystemOutputType SystemSetup::getSystemOutputType(int output) {
    return validOutput(output) ? mstSystemOutput[output].outputType : none<emSystemOutputType>();
}
void SystemSetup::setSystemOutputType(int output, emSystemOutputType v) {
    if (validOutput(output))
        mstSystemOutput[output].outputType = v;
}
emSystemVideoSourceType SystemSetup::getSystemVideoSourceType(int output) {
    return validOutput(output) ? mstSystemOutput[output].videoSourceType : none<emSystemVideoSourceType>();
}
void SystemSetup::setSystemVideoSourceType(int output, emSystemVideoSourceType v) {
    if (validOutput(output))
        mstSystemOutput[output].videoSourceType = v;
}
emSystemAudioSourceType SystemSetup::getSystemAudioSourceType(int output) {
    return validOutput(output) ? mstSystemOutput[output].audioSourceType : none<emSystemAudioSourceType>();
}
void SystemSetup::setSystemAudioSourceType(int output, emSystemAudioSourceType v) {
    if (validOutput(output))
        mstSystemOutput[output].audioSourceType = v;
}
emSystemVideoFormat SystemSetup::getOutPutVideoFormat(int output) {
    return validOutput(output) ? mstSystemOutput[output].videoFormat : none<emSystemVideoFormat>();
}
void SystemSetup::setOutPutVideoFormat(int output, emSystemVideoFormat v) {
    if (validOutput(output))
        mstSystemOutput[output].videoFormat = v;
}
emSystemSDOutputAspect SystemSetup::getSDOutputAspect(int output) {
    return validOutput(output) ? mstSystemOutput[output].sdOutputAspect : none<emSystemSDOutputAspect>();
}
void SystemSetup::setSDOutputAspect(int output, emSystemSDOutputAspect v) {
    if (validOutput(output))
        mstSystemOutput[output].sdOutputAspect = v;
}

void SystemSetup::setGPIFunctionIn(unsigned index, int v) {
    if (index < SystemSetupGPIArray::kSize)
        mGPIFunctionIn.elems[index] = v;
}
int SystemSetup::getGPIFunctionIn(unsigned index) {
    return index < SystemSetupGPIArray::kSize ? mGPIFunctionIn.elems[index] : -1;
}
void SystemSetup::setGPIFunctionOut(unsigned index, int v) {
    if (index < SystemSetupGPIArray::kSize)
        mGPIFunctionOut.elems[index] = v;
}
int SystemSetup::getGPIFunctionOut(unsigned index) {
    return index < SystemSetupGPIArray::kSize ? mGPIFunctionOut.elems[index] : -1;
}

// ---------------------------------------------------------------------------------------------
// Title and logo layers: 0 is layer 1, anything else layer 2

int SystemSetup::getTitleSelected(TITLE_NO_t no) {
    return isFirst(no) ? miTitle1Selected : miTitle2Selected;
}
bool SystemSetup::getIsTitleDisplay(TITLE_NO_t no) {
    return isFirst(no) ? misTitle1Display : misTitle2Display;
}
void SystemSetup::setIsTitleDisplay(TITLE_NO_t no, bool display) {
    (isFirst(no) ? misTitle1Display : misTitle2Display) = display;
}
void SystemSetup::setTitleSelected(TITLE_NO_t no, int id) {
    (isFirst(no) ? miTitle1Selected : miTitle2Selected) = id;
}
void SystemSetup::setTitleIsProtected(TITLE_NO_t no, bool v) {
    (isFirst(no) ? misTitle1IsProtected : misTitle2IsProtected) = v;
}
bool SystemSetup::getTitleIsProtected(TITLE_NO_t no) {
    return isFirst(no) ? misTitle1IsProtected : misTitle2IsProtected;
}

int SystemSetup::getLogoSelected(LOGO_NO_t no) {
    return isFirst(no) ? miLogo1Selected : miLogo2Selected;
}
bool SystemSetup::getIsLogoDisplay(LOGO_NO_t no) {
    return isFirst(no) ? misLogo1Display : misLogo2Display;
}
void SystemSetup::setIsLogoDisplay(LOGO_NO_t no, bool display) {
    (isFirst(no) ? misLogo1Display : misLogo2Display) = display;
}
void SystemSetup::setLogoSelected(LOGO_NO_t no, int id) {
    (isFirst(no) ? miLogo1Selected : miLogo2Selected) = id;
}
void SystemSetup::setLogoIsProtected(LOGO_NO_t no, bool v) {
    (isFirst(no) ? misLogo1IsProtected : misLogo2IsProtected) = v;
}
bool SystemSetup::getLogoIsProtected(LOGO_NO_t no) {
    return isFirst(no) ? misLogo1IsProtected : misLogo2IsProtected;
}

// ---------------------------------------------------------------------------------------------
// Cameras and the option-list reset

int SystemSetup::getCamID(int camera) {
    return validCamera(camera) ? mCamInfo[camera - 1].iCameraID : -1;
}
void SystemSetup::setCamID(int camera, int v) {
    if (validCamera(camera))
        mCamInfo[camera - 1].iCameraID = v;
}
int SystemSetup::getCamSelSnapShot(int camera) {
    return validCamera(camera) ? mCamInfo[camera - 1].iSnapshotID : -1;
}
void SystemSetup::setCamSelSnapShot(int camera, int v) {
    if (validCamera(camera))
        mCamInfo[camera - 1].iSnapshotID = v;
}

void SystemSetup::resetCameraForResetOptions() {
    for (int camera = 1; camera <= kResetCameras; ++camera) {
        mCamInfo[camera - 1].iCameraID = camera;
        mCamInfo[camera - 1].iSnapshotID = -1;
    }
}

void SystemSetup::resetOptionListStatus(bool keepAuxAndTransition) {
    miTitle1Selected = -1;
    miTitle2Selected = -1;
    misTitle1Display = false;
    misTitle2Display = false;
    miEffectSelected = -1;
    mBGInputID = -3;
    mFG1InputID = -3;
    mFG2InputID = -3;
    mEffectSelectedGround = EFFECT_SELECT_BG;
    miLogo1Selected = -1;
    miLogo2Selected = -1;
    misLogo1Display = false;
    misLogo2Display = false;
    if (keepAuxAndTransition) {
        miAuxSelected = 1;
        miTransSelected = 2;
    } else {
        miAuxSelected = -1;
    }
    resetCameraForResetOptions();
}

void SystemSetup::initializeBeforeLoad() {
    mIsGUITallyEnable = false;
    mGPIFunctionIn = SystemSetupGPIArray();
    mGPIFunctionOut = SystemSetupGPIArray();
    for (tagSystemVideoInputSetting& in : mstArraySystemVideoInput) {
        in.emSDInputAspect = SD_INPUT_ASPECT_4_3_CENTER;
        in.emAutoTracking = AUTO_TRACKING_OFF;
    }
    memHdcp = SYSTEM_HDCP_OFF;
    for (tagSystemOutput& out : mstSystemOutput)
        out.sdOutputAspect = SD_OUTPUT_ASPECT_LETTER_BOX;
}
