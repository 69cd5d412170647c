// The live scene state in its older form: the "NEXT"/"PGM" node of CurrentStatus.xml.
#include "NextSceneManager.h"
#include "NextSceneManagerParts.h"
#include <svcdata/ICurrentStatusListManager.h>

#include "CurrentStatus.h"
#include "OldFormValues.h"
#include "PanelStateNode.h"
#include "ProjectEffectPattern.h"
#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/XMLLoader.h>

using nextscene::Guard;

bool NextSceneManager::initialize(std::string path, bool isNext) {
    Guard g(mMutex);
    const bool ok = load(path, isNext ? "NEXT" : "PGM");
    mOldFilePath = path;
    return ok;
}

bool NextSceneManager::save(bool isNext) {
    Guard g(mMutex);
    const bool xml = saveXML(mOldFilePath, isNext ? "NEXT" : "PGM");
    const bool bsxml = saveBsxml();
    // An older file that does not read was said by saveXML and is left as it is: the B file alone keeps
    // the scene then, and the save is as good as the B file's.
    const bool olderUnreadable = !mOldFilePath.empty() && mToldUnreadable == mOldFilePath;
    return (xml || olderUnreadable) && bsxml;
}

bool NextSceneManager::saveXML(std::string path, std::string nodeName) {
    Guard g(mMutex);
    if (!mXmlLoader->load(path) || !panelnode::selectNode(*mXmlLoader, nodeName)) {
        // The older file kept beside the B file, damaged: it is left as it is and said, once until it
        // reads again (the B file keeps the scene meanwhile).
        if (!path.empty() && mToldUnreadable != path) {
            mToldUnreadable = path;
            LOG_EVENT("saveXML", 445, "file:" + path + " cannot be read: its node " + nodeName + " is not kept", 3);
        }
        return false;
    }
    mToldUnreadable.clear();
    subSave();
    // A write that fails is reported: the file keeps its previous content.
    if (!mXmlLoader->save(path)) {
        LOG_EVENT("saveXML", 446, "file:" + path + " node " + nodeName + " not written", 3);
        return false;
    }
    return true;
}

void NextSceneManager::subSave() {
    using CF = CommonFunction;
    const SceneCommonDefine::tagSceneItemFG_t& f1 = mSceneItemEffect.fg1;
    const SceneCommonDefine::tagSceneItemFG_t& f2 = mSceneItemEffect.fg2;
    auto I = [](int v) { return CF::intToStringType(v); };
    auto F = [](float v) { return CF::floatToStringType(v); };
    auto B = [](bool v) { return CF::boolToStringType(v); };
    panelnode::writeAttributes(*mXmlLoader, [&](const std::string& e, const std::string& a, std::string& v) {
        const std::string key = e + "/" + a;
        // clang-format off
        if (key == "scene/id") v = I(miISelectedSceneID);
        else if (key == "scene/input") v = I(mBGInput);
        else if (key == "scene/snapshot") v = I(mBGSnapShotInfo.iID);
        else if (key == "scene/isSsExist") v = B(mBGSnapShotInfo.bIsExist);
        else if (key == "input/id") v = I(miISelectedInputID);
        else if (key == "logo1/id") v = I(miLogo1);
        else if (key == "logo1/posX") v = F(mflogo1PosX);
        else if (key == "logo1/posY") v = F(mflogo1PosY);
        else if (key == "logo1/isDisplay") v = B(mbisLogo1Display);
        else if (key == "logo1/isExist") v = B(mbIsLogo1Exist);
        else if (key == "logo2/id") v = I(miLogo2);
        else if (key == "logo2/posX") v = F(mflogo2PosX);
        else if (key == "logo2/posY") v = F(mflogo2PoxY);
        else if (key == "logo2/isDisplay") v = B(mbisLogo2Display);
        else if (key == "logo2/isExist") v = B(mbIsLogo2Exist);
        else if (key == "title1/id") v = I(miTitle1);
        else if (key == "title1/posX") v = F(mftitle1PosX);
        else if (key == "title1/posY") v = F(mftitle1PosY);
        else if (key == "title1/isDisplay") v = B(mbisTitle1Display);
        else if (key == "title1/isExist") v = B(mbIsTitle1Exist);
        else if (key == "title1/clip") v = F(mfTItle1Clip);
        else if (key == "title1/gain") v = F(mfTitle1Gain);
        else if (key == "title1/density") v = F(mfTitle1Density);
        else if (key == "title2/id") v = I(miTitle2);
        else if (key == "title2/posX") v = F(mftitle2PosX);
        else if (key == "title2/posY") v = F(mftitle2PosY);
        else if (key == "title2/isDisplay") v = B(mbisTitle2Display);
        else if (key == "title2/isExist") v = B(mbIsTitle2Exist);
        else if (key == "title2/clip") v = F(mfTItle2Clip);
        else if (key == "title2/gain") v = F(mfTitle2Gain);
        else if (key == "title2/density") v = F(mfTitle2Density);
        else if (key == "aux/id") v = I(miTheAux);
        else if (key == "aux/isExist") v = B(mbIsAuxExist);
        else if (key == "aux/isDisplay") v = B(mbIsAuxDisplay);
        else if (key == "trans/id") v = I(miTheTrans);
        else if (key == "trans/speed") v = I(mfTransSpeed);
        else if (key == "trans/isExist") v = B(mbIsTransExist);
        else if (key == "trans/enable") v = B(mbIsTransOn);
        else if (key == "cam/snapshot") v = I(miTheCameraSs);
        else if (key == "cam/id") v = msCamUUID;
        else if (key == "cam/isExist") v = B(mbIsCamSsExist);
        else if (key == "cam/isDisplay") v = B(mbIsCamSsDisplay);
        else if (key == "effect/id") v = I(miTheEffect);
        else if (key == "effect/isExist") v = B(mbIsEffectExist);
        else if (key == "effect/isDisplay") v = B(mbIsEffectDisplay);
        else if (key == "effect/size") v = CF::sizeToString(mEffectSize);
        else if (key == "PIP1/isSsExist") v = B(mFGSnapShotInfoArray[0].bIsExist);
        else if (key == "PIP1/snapshot") v = I(mFGSnapShotInfoArray[0].iID);
        else if (key == "PIP1/width") v = F(mfEffectLeftWidth);
        else if (key == "PIP1/height") v = F(mfEffectLeftHeight);
        else if (key == "PIP1/input") v = I(mFGInputArray[0]);
        else if (key == "PIP1/posX") v = F(mfeffectLeftPosX);
        else if (key == "PIP1/posY") v = F(mfeffectLeftPosY);
        else if (key == "PIP1/ColorPickerBoxSize") v = F(mChromakeyAutoArea.fSize);
        else if (key == "PIP1/ColorPickerBoxPositionX") v = F(mChromakeyAutoArea.fCentX);
        else if (key == "PIP1/ColorPickerBoxPositionY") v = F(mChromakeyAutoArea.fCentY);
        else if (key == "PIP1/isColorCancel") v = B(f1.chromakey.bColorCancel);
        else if (key == "PIP1/isOnlyView") v = B(f1.chromakey.bDisableOthers);
        else if (key == "PIP1/clip") v = F(f1.chromakey.fClip);
        else if (key == "PIP1/gain") v = F(f1.chromakey.fGain);
        else if (key == "PIP1/hue") v = F(f1.chromakey.fHue);
        else if (key == "PIP1/density") v = F(f1.chromakey.fDensity);
        else if (key == "PIP1/ccClip") v = F(f1.chromakey.ccParam.fccClip);
        else if (key == "PIP1/ccGain") v = F(f1.chromakey.ccParam.fccGain);
        else if (key == "PIP1/ccLum") v = F(f1.chromakey.ccParam.fccLum);
        else if (key == "PIP1/ccSat") v = F(f1.chromakey.ccParam.fccSat);
        else if (key == "PIP1/ccHue") v = F(f1.chromakey.ccParam.fccHue);
        else if (key == "PIP1/ybLum") v = F(f1.chromakey.ccParam.fybLum);
        else if (key == "PIP1/ybClip") v = F(f1.chromakey.ccParam.fybClip);
        else if (key == "PIP1/ybGain") v = F(f1.chromakey.ccParam.fybGain);
        else if (key == "PIP1/isCropOn") v = B(f1.crop.bIsOn);
        else if (key == "PIP1/hundleLeft") v = F(f1.crop.cropParam.fLeft);
        else if (key == "PIP1/hundleRight") v = F(f1.crop.cropParam.fRight);
        else if (key == "PIP1/hundleTop") v = F(f1.crop.cropParam.fTop);
        else if (key == "PIP1/hundleButtom") v = F(f1.crop.cropParam.fBottom);
        else if (key == "PIP1/reset") v = CF::resetTypeToString(f1.crop.eResetType);
        else if (key == "PIP1/isResizer") v = B(f1.tform.bIsOn);
        else if (key == "PIP1/size") v = F(f1.tform.fSize);
        else if (key == "PIP1/hundleX") v = F(f1.tform.posParam.fPosX);
        else if (key == "PIP1/hundleY") v = F(f1.tform.posParam.fPosY);
        else if (key == "PIP2/isSsExist") v = B(mFGSnapShotInfoArray[1].bIsExist);
        else if (key == "PIP2/snapshot") v = I(mFGSnapShotInfoArray[1].iID);
        else if (key == "PIP2/width") v = F(mfEffectRightWidth);
        else if (key == "PIP2/height") v = F(mfEffectRightHeight);
        else if (key == "PIP2/input") v = I(mFGInputArray[1]);
        else if (key == "PIP2/posX") v = F(mfeffectRightPosX);
        else if (key == "PIP2/posY") v = F(mfeffectRightPosY);
        else if (key == "PIP2/isCropOn") v = B(f2.crop.bIsOn);
        else if (key == "PIP2/isBorderOn") v = B(f2.border.bIsOn);
        else if (key == "PIP2/hundleLeft") v = F(f2.crop.cropParam.fLeft);
        else if (key == "PIP2/hundleRight") v = F(f2.crop.cropParam.fRight);
        else if (key == "PIP2/hundleTop") v = F(f2.crop.cropParam.fTop);
        else if (key == "PIP2/hundleButtom") v = F(f2.crop.cropParam.fBottom);
        else if (key == "PIP2/reset") v = CF::resetTypeToString(f2.crop.eResetType);
        else if (key == "PIP2/isResizer") v = B(f2.tform.bIsOn);
        else if (key == "PIP2/size") v = F(f2.tform.fSize);
        else if (key == "PIP2/hundleX") v = F(f2.tform.posParam.fPosX);
        else if (key == "PIP2/hundleY") v = F(f2.tform.posParam.fPosY);
        else return false;
        // clang-format on
        return true;
    });
}

CurrentStatus* NextSceneManager::initCurrent() {
    mCurrentStatusManager = mLinks ? mLinks->getCurrentStatusManager() : nullptr;
    mCurrentStatus = mCurrentStatusManager ? mCurrentStatusManager->getCurrentStatus() : nullptr;
    return mCurrentStatus;
}

bool NextSceneManager::load(std::string path, std::string nodeName) {
    Guard g(mMutex);
    if (!mXmlLoader->load(path) || !panelnode::selectNode(*mXmlLoader, nodeName))
        return false;
    XMLLoader& x = *mXmlLoader;
    auto I = [&](const char* e, const char* a) { return oldform::toInt(x.getAttribute(e, a)); };
    auto F = [&](const char* e, const char* a) { return oldform::toFloat(x.getAttribute(e, a)); };
    miISelectedSceneID = I("scene", "id");
    miISelectedInputID = I("input", "id");
    miLogo1 = I("logo1", "id");
    miLogo2 = I("logo2", "id");
    miTitle1 = I("title1", "id");
    miTitle2 = I("title2", "id");
    miTheAux = I("aux", "id");
    miTheCameraSs = I("cam", "snapshot");
    miTheEffect = I("effect", "id");
    miTheTrans = I("trans", "id");
    msCamUUID = x.getAttribute("cam", "id");
    mflogo1PosX = F("logo1", "posX");
    mflogo1PosY = F("logo1", "posY");
    mbisLogo1Display = oldform::toBool(x.getAttribute("logo1", "isDisplay"));
    mflogo2PosX = F("logo2", "posX");
    mflogo2PoxY = F("logo2", "posY");
    mbisLogo2Display = oldform::toBool(x.getAttribute("logo2", "isDisplay"));
    mftitle1PosX = F("title1", "posX");
    mftitle1PosY = F("title1", "posY");
    mbisTitle1Display = oldform::toBool(x.getAttribute("title1", "isDisplay"));
    mftitle2PosX = F("title2", "posX");
    mftitle2PosY = F("title2", "posY");
    mbisTitle2Display = oldform::toBool(x.getAttribute("title2", "isDisplay"));
    subLoad();
    return true;
}

void NextSceneManager::subLoad() {
    // The transition speed of the older layout is the panel's transition choice; without a panel
    // status record (not created yet) the speed keeps its value.
    if (CurrentStatus* status = initCurrent())
        mfTransSpeed = static_cast<SceneCommonDefine::emTranslationType>(status->getTransitionKind());
    XMLLoader& x = *mXmlLoader;
    auto I = [&](const char* e, const char* a) { return oldform::toInt(x.getAttribute(e, a)); };
    auto F = [&](const char* e, const char* a) { return oldform::toFloat(x.getAttribute(e, a)); };
    auto B = [&](const char* e, const char* a) { return oldform::toBool(x.getAttribute(e, a)); };
    mbIsLogo1Exist = B("logo1", "isExist");
    mbIsLogo2Exist = B("logo2", "isExist");
    mbIsTitle1Exist = B("title1", "isExist");
    mbIsTitle2Exist = B("title2", "isExist");
    mbIsCamSsExist = B("cam", "isExist");
    mbIsEffectExist = B("effect", "isExist");
    mbIsTransExist = B("trans", "isExist");
    mbIsAuxExist = B("aux", "isExist");
    mBGInput = I("scene", "input");
    miEffectBGSs = I("scene", "snapshot");
    mBGSnapShotInfo.iID = miEffectBGSs;
    mbIsAuxDisplay = B("aux", "isDisplay");
    mbIsEffectDisplay = B("effect", "isDisplay");
    mbIsCamSsDisplay = B("cam", "isDisplay");
    mbIsTransOn = B("trans", "enable");
    mEffectSize = static_cast<SceneCommonDefine::EFFECT_SIZE>(
        CommonFunction::stringToSIZE(x.getAttribute("effect", "size")));
    mBGSnapShotInfo.bIsExist = B("scene", "isSsExist");
    mfTItle1Clip = F("title1", "clip");
    mfTitle1Gain = F("title1", "gain");
    mfTitle1Density = F("title1", "density");
    mfTItle2Clip = F("title2", "clip");
    mfTitle2Gain = F("title2", "gain");
    mfTitle2Density = F("title2", "density");
    if (!x.selectNode("effect"))
        return;
    SceneCommonDefine::tagSceneItemFG_t& f1 = mSceneItemEffect.fg1;
    SceneCommonDefine::tagSceneItemFG_t& f2 = mSceneItemEffect.fg2;
    mFGSnapShotInfoArray[0].bIsExist = B("PIP1", "isSsExist");
    mFGSnapShotInfoArray[1].bIsExist = B("PIP2", "isSsExist");
    miEffectLeftSs = I("PIP1", "snapshot");
    mFGSnapShotInfoArray[0].iID = miEffectLeftSs;
    miEffectRightSs = I("PIP2", "snapshot");
    mFGSnapShotInfoArray[1].iID = miEffectRightSs;
    mfEffectLeftWidth = F("PIP1", "width");
    mfEffectLeftHeight = F("PIP1", "height");
    mfEffectRightWidth = F("PIP2", "width");
    mfEffectRightHeight = F("PIP2", "height");
    mFGInputArray[0] = I("PIP1", "input");
    mFGInputArray[1] = I("PIP2", "input");
    mfeffectLeftPosX = F("PIP1", "posX");
    mfeffectLeftPosY = F("PIP1", "posY");
    mfeffectRightPosX = F("PIP2", "posX");
    mfeffectRightPosY = F("PIP2", "posY");
    mChromakeyAutoArea.fSize = F("PIP1", "ColorPickerBoxSize");
    mChromakeyAutoArea.fCentX = F("PIP1", "ColorPickerBoxPositionX");
    mChromakeyAutoArea.fCentY = F("PIP1", "ColorPickerBoxPositionY");
    f1.chromakey.bColorCancel = B("PIP1", "isColorCancel");
    f1.chromakey.bDisableOthers = B("PIP1", "isOnlyView");
    f1.chromakey.fClip = F("PIP1", "clip");
    f1.chromakey.fGain = F("PIP1", "gain");
    f1.chromakey.fHue = F("PIP1", "hue");
    f1.chromakey.fDensity = F("PIP1", "density");
    f1.chromakey.ccParam.fccClip = F("PIP1", "ccClip");
    f1.chromakey.ccParam.fccGain = F("PIP1", "ccGain");
    f1.chromakey.ccParam.fccLum = F("PIP1", "ccLum");
    f1.chromakey.ccParam.fccSat = F("PIP1", "ccSat");
    f1.chromakey.ccParam.fccHue = F("PIP1", "ccHue");
    f1.chromakey.ccParam.fybLum = F("PIP1", "ybLum");
    f1.chromakey.ccParam.fybClip = F("PIP1", "ybClip");
    f1.chromakey.ccParam.fybGain = F("PIP1", "ybGain");
    f1.crop.bIsOn = B("PIP1", "isCropOn");
    f1.crop.cropParam.fLeft = F("PIP1", "hundleLeft");
    f1.crop.cropParam.fRight = F("PIP1", "hundleRight");
    f1.crop.cropParam.fTop = F("PIP1", "hundleTop");
    f1.crop.cropParam.fBottom = F("PIP1", "hundleButtom");
    f1.crop.eResetType = static_cast<SceneCommonDefine::enChromaKeyCropResetType>(
        CommonFunction::stringToResetType(x.getAttribute("PIP1", "reset")));
    f1.tform.bIsOn = B("PIP1", "isResizer");
    f1.tform.fSize = F("PIP1", "size");
    f1.tform.posParam.fPosX = F("PIP1", "hundleX");
    f1.tform.posParam.fPosY = F("PIP1", "hundleY");
    f2.crop.bIsOn = B("PIP2", "isCropOn");
    f2.border.bIsOn = B("PIP2", "isBorderOn");
    f2.crop.cropParam.fLeft = F("PIP2", "hundleLeft");
    f2.crop.cropParam.fRight = F("PIP2", "hundleRight");
    f2.crop.cropParam.fTop = F("PIP2", "hundleTop");
    f2.crop.cropParam.fBottom = F("PIP2", "hundleButtom");
    f2.crop.eResetType = static_cast<SceneCommonDefine::enChromaKeyCropResetType>(
        CommonFunction::stringToResetType(x.getAttribute("PIP2", "reset")));
    f2.tform.bIsOn = B("PIP2", "isResizer");
    f2.tform.fSize = F("PIP2", "size");
    f2.tform.posParam.fPosX = F("PIP2", "hundleX");
    f2.tform.posParam.fPosY = F("PIP2", "hundleY");
}
