// The live scene state: take (NEXT to PGM) and reset.
#include "NextSceneManager.h"
#include "NextSceneManagerParts.h"

#include "ProjectEffectPattern.h"

using KeyDefine::LOGO_NO_t;
using KeyDefine::TITLE_NO_t;
using nextscene::Guard;
using nextscene::isFirst;
using SceneCommonDefine::tagSnapShotInfo_t;

void NextSceneManager::copyLogoData(LOGO_NO_t no, const INextSceneManager* source) {
    ISystemSetupLayers* setup = systemSetup();
    if (setup) {
        logoID(no) = setup->getLogoSelected(no);
        logoExist(no) = logoID(no) >= 0;
        logoDisplay(no) = setup->getIsLogoDisplay(no);
    }
    if (isFirst(no))
        source->getCurrentLogo1Pos(mflogo1PosX, mflogo1PosY);
    else
        source->getCurrentLogo2Pos(mflogo2PosX, mflogo2PoxY);
}

void NextSceneManager::copyTitleData(TITLE_NO_t no) {
    ISystemSetupLayers* setup = systemSetup();
    if (!setup)
        return;
    titleID(no) = setup->getTitleSelected(no);
    titleExist(no) = titleID(no) >= 0;
    titleDisplay(no) = setup->getIsTitleDisplay(no);
}

void NextSceneManager::copyData(const INextSceneManager* source) {
    if (!source || source == this)
        return;
    Guard g(mMutex);
    mBGInput = source->getBGInputID();
    mBGSnapShotInfo = source->getBGSnapShotInfo();
    // Without a system setup the layers keep what they held; only the positions follow NEXT.
    copyLogoData(KeyDefine::LOGO1, source);
    copyLogoData(KeyDefine::LOGO2, source);
    miTheEffect = source->getEffectID();
    mbIsEffectExist = source->getIsEffectExist();
    mFGInputArray[0] = source->getFGInputID(KeyDefine::FG1);
    mFGSnapShotInfoArray[0] = source->getFGSnapShotInfo(KeyDefine::FG1);
    mFGInputArray[1] = source->getFGInputID(KeyDefine::FG2);
    mFGSnapShotInfoArray[1] = source->getFGSnapShotInfo(KeyDefine::FG2);
    miISelectedInputID = source->getSelectedInputID();
    mfTransSpeed = source->getTransSpeed();
    copyTitleData(KeyDefine::TITLE1);
    copyTitleData(KeyDefine::TITLE2);
    miTheAux = source->getAuxID();
    mbIsAuxExist = source->getAuxIsExist();
    mbIsAuxDisplay = source->getAuxIsDisplay();
    mSceneItemEffect = source->getSceneItemEffect();
}

void NextSceneManager::resetKeyData() {
    miISelectedSceneID = -1;
    miLogo1 = miLogo2 = -1;
    miTitle1 = miTitle2 = -1;
    miTheAux = -1;
    miTheCameraSs = -1;
    miTheEffect = -1;
    miTheTrans = 1;
    msCamUUID.clear();
    mbIsLogo1Exist = mbIsLogo2Exist = mbIsTitle1Exist = mbIsTitle2Exist = false;
    mbIsCamSsExist = mbIsEffectExist = mbIsTransExist = mbIsAuxExist = false;
    mFGInputArray = {{-1, -1}};
    mBGInput = -1;
    mFGSnapShotInfoArray = {{{-1, false}, {-1, false}}};
    mBGSnapShotInfo = tagSnapShotInfo_t{-1, false};
    mChromakeyAutoArea.fCentX = 0.0f;
    mChromakeyAutoArea.fCentY = 0.0f;

    mSceneItemEffect.iID = -1;
    mSceneItemEffect.bIsFGRevPriority = false;
    for (SceneCommonDefine::tagSceneItemFG_t* fg : {&mSceneItemEffect.fg1, &mSceneItemEffect.fg2}) {
        fg->bIsKeyOn = false;
        fg->chromakey.bIsOn = false;
        fg->chromakey.eMode = SceneCommonDefine::CHROMAKEY_MODE_MANUAL;
        fg->chromakey.bColorCancel = false;
        fg->chromakey.bDisableOthers = false;
        fg->chromakey.fClip = 0.0f;
        fg->chromakey.fGain = 0.0f;
        fg->chromakey.fHue = 0.0f;
        fg->chromakey.fDensity = 100.0f;
        fg->chromakey.ccParam = SceneCommonDefine::tagSceneItemFGChromakeyCcParam_t{};
        fg->density.fDensity = 100.0f;
        fg->crop.bIsOn = false;
        fg->crop.eResetType = SceneCommonDefine::RESET_TYPE_FULL;
        fg->crop.cropParam = SceneCommonDefine::tagSceneItemFGCropParam_t{-100.0f, 100.0f, 100.0f, -100.0f};
        fg->border.bIsOn = false;
        fg->border.fWidth = 100.0f;
        fg->border.colorParam = SceneCommonDefine::tagSceneItemFGBorderColorParam_t{100.0f, 0.0f, 0.0f};
        fg->tform.bIsOn = true;
        fg->tform.fSize = 100.0f;
        fg->tform.rotParam.bIsRotV = false;
        fg->tform.rotParam.fAngle = 0.0f;
        fg->tform.posParam = SceneCommonDefine::tagSceneItemFGTFormPosParam_t{0.0f, 0.0f};
    }
}

void NextSceneManager::resetData() {
    Guard g(mMutex);
    resetKeyData();
    mflogo1PosX = mflogo1PosY = mflogo2PosX = mflogo2PoxY = 0.0f;
    mftitle1PosX = mftitle1PosY = mftitle2PosX = mftitle2PosY = 0.0f;
    mbisLogo1Display = mbisLogo2Display = mbisTitle1Display = mbisTitle2Display = false;
    mfTransSpeed = SceneCommonDefine::TRANSLATION_NONE;
    mbIsAuxDisplay = mbIsEffectDisplay = mbIsCamSsDisplay = mbIsTransOn = false;
    // A reset title is keyed with the record's own defaults: clip and gain 0, density 100. A
    // density of 0 would key a fully transparent title after the next selection.
    mfTItle1Clip = mfTItle2Clip = 0.0f;
    mfTitle1Gain = mfTitle2Gain = 0.0f;
    mfTitle1Density = mfTitle2Density = kDefaultTitleDensity;
}
