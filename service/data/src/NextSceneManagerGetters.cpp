// The live scene state: getters.
#include "NextSceneManager.h"
#include "NextSceneManagerParts.h"

#include "ProjectEffectPattern.h"

using KeyDefine::FG_NO_t;
using KeyDefine::LOGO_NO_t;
using KeyDefine::TITLE_NO_t;
using nextscene::Guard;
using nextscene::isFirst;
using SceneCommonDefine::tagSnapShotInfo_t;

const SceneCommonDefine::tagSceneItemEffect& NextSceneManager::getSceneItemEffect() const {
    Guard g(mMutex);
    return mSceneItemEffect;
}

void NextSceneManager::getChromakeyAutoArea(SceneCommonDefine::tagChromakeyAutoArea& area) const {
    Guard g(mMutex);
    area = mChromakeyAutoArea;
}

bool NextSceneManager::getCurrentLogo1Pos(float& x, float& y) const {
    Guard g(mMutex);
    x = mflogo1PosX;
    y = mflogo1PosY;
    return true;
}

bool NextSceneManager::getCurrentLogo2Pos(float& x, float& y) const {
    Guard g(mMutex);
    x = mflogo2PosX;
    y = mflogo2PoxY;
    return true;
}

int NextSceneManager::getSelectedInputID() const {
    Guard g(mMutex);
    return miISelectedInputID;
}

int NextSceneManager::getBGInputID() const {
    Guard g(mMutex);
    return mBGInput;
}

int NextSceneManager::getFGInputID(FG_NO_t no) const {
    Guard g(mMutex);
    return (no == KeyDefine::FG1 || no == KeyDefine::FG2) ? mFGInputArray[no] : -1;
}

bool NextSceneManager::getIsEffectExist() const {
    Guard g(mMutex);
    return mbIsEffectExist;
}

int NextSceneManager::getEffectID() const {
    Guard g(mMutex);
    return miTheEffect;
}

const tagSnapShotInfo_t& NextSceneManager::getBGSnapShotInfo() const {
    Guard g(mMutex);
    return mBGSnapShotInfo;
}

const tagSnapShotInfo_t& NextSceneManager::getFGSnapShotInfo(FG_NO_t no) const {
    Guard g(mMutex);
    return mFGSnapShotInfoArray[no == KeyDefine::FG2 ? 1 : 0];
}

SceneCommonDefine::emTranslationType NextSceneManager::getTransSpeed() const {
    Guard g(mMutex);
    return mfTransSpeed;
}

bool NextSceneManager::getIsTitleExist(TITLE_NO_t no) const {
    Guard g(mMutex);
    return isFirst(no) ? mbIsTitle1Exist : mbIsTitle2Exist;
}

bool NextSceneManager::getIsTitleDisplay(TITLE_NO_t no) const {
    Guard g(mMutex);
    return isFirst(no) ? mbisTitle1Display : mbisTitle2Display;
}

int NextSceneManager::getTitleID(TITLE_NO_t no) const {
    Guard g(mMutex);
    return isFirst(no) ? miTitle1 : miTitle2;
}

float NextSceneManager::getTitleClip(TITLE_NO_t no) const {
    Guard g(mMutex);
    return isFirst(no) ? mfTItle1Clip : mfTItle2Clip;
}

float NextSceneManager::getTitleDensity(TITLE_NO_t no) const {
    Guard g(mMutex);
    return isFirst(no) ? mfTitle1Density : mfTitle2Density;
}

float NextSceneManager::getTitleGain(TITLE_NO_t no) const {
    Guard g(mMutex);
    return isFirst(no) ? mfTitle1Gain : mfTitle2Gain;
}

int NextSceneManager::getTransType() const {
    Guard g(mMutex);
    return miTheTrans;
}

bool NextSceneManager::getIsLogoExist(LOGO_NO_t no) const {
    Guard g(mMutex);
    return isFirst(no) ? mbIsLogo1Exist : mbIsLogo2Exist;
}

bool NextSceneManager::getIsLogoDisplay(LOGO_NO_t no) const {
    Guard g(mMutex);
    return isFirst(no) ? mbisLogo1Display : mbisLogo2Display;
}

int NextSceneManager::getLogoID(LOGO_NO_t no) const {
    Guard g(mMutex);
    return isFirst(no) ? miLogo1 : miLogo2;
}

float NextSceneManager::getLogoPosX(LOGO_NO_t no) const {
    Guard g(mMutex);
    return isFirst(no) ? mflogo1PosX : mflogo2PosX;
}

float NextSceneManager::getLogoPosY(LOGO_NO_t no) const {
    Guard g(mMutex);
    return isFirst(no) ? mflogo1PosY : mflogo2PoxY;
}

bool NextSceneManager::getAuxIsExist() const {
    Guard g(mMutex);
    return mbIsAuxExist;
}

bool NextSceneManager::getAuxIsDisplay() const {
    Guard g(mMutex);
    return mbIsAuxDisplay;
}

bool NextSceneManager::getEmbeddedAudio() const {
    Guard g(mMutex);
    return mbEmbeddedAudio;
}

void NextSceneManager::getProtectIDTitle(TITLE_NO_t no, int& id) const {
    if (ISystemSetupLayers* setup = systemSetup())
        id = setup->getTitleSelected(no);
}

void NextSceneManager::getProtectIDLogo(LOGO_NO_t no, int& id) const {
    if (ISystemSetupLayers* setup = systemSetup())
        id = setup->getLogoSelected(no);
}

bool NextSceneManager::getTitleIsProtect(TITLE_NO_t no) const {
    ISystemSetupLayers* setup = systemSetup();
    return setup ? setup->getTitleIsProtected(no) : false;
}

bool NextSceneManager::getLogoIsProtect(LOGO_NO_t no) const {
    ISystemSetupLayers* setup = systemSetup();
    return setup ? setup->getLogoIsProtected(no) : false;
}

bool NextSceneManager::getOptionIsDisplayTitle(TITLE_NO_t no, bool& display) const {
    ISystemSetupLayers* setup = systemSetup();
    if (!setup)
        return false;
    display = setup->getIsTitleDisplay(no);
    return true;
}

bool NextSceneManager::getOptionIsDisplayLogo(LOGO_NO_t no, bool& display) const {
    ISystemSetupLayers* setup = systemSetup();
    if (!setup)
        return false;
    display = setup->getIsLogoDisplay(no);
    return true;
}

int NextSceneManager::getLastSs() const {
    Guard g(mMutex);
    return miLastSs;
}

int NextSceneManager::gettheLogoID(LOGO_NO_t no) const {
    return getLogoID(no);
}
int NextSceneManager::gettheTitleID(TITLE_NO_t no) const {
    return getTitleID(no);
}

int NextSceneManager::getAuxID() const {
    Guard g(mMutex);
    return miTheAux;
}

NextSceneManager::OlderEffectLayout NextSceneManager::getOlderEffectLayout() const {
    Guard g(mMutex);
    return OlderEffectLayout{mfeffectLeftPosX,  mfeffectLeftPosY,   mfeffectRightPosX,  mfeffectRightPosY,
                             mfEffectLeftWidth, mfEffectLeftHeight, mfEffectRightWidth, mfEffectRightHeight,
                             miEffectBGSs,      miEffectLeftSs,     miEffectRightSs,    mEffectSize};
}

void NextSceneManager::getFileOnlySnapShotFlags(bool& pip1, bool& pip2, bool& bg) const {
    Guard g(mMutex);
    pip1 = mbIsPIP1SnapShotExist;
    pip2 = mbIsPIP2SnapShotExist;
    bg = mbIsBGSnapShotExist;
}

int NextSceneManager::getSelectedSceneID() const {
    Guard g(mMutex);
    return miISelectedSceneID;
}

int NextSceneManager::getTheCameraSs() const {
    Guard g(mMutex);
    return miTheCameraSs;
}

std::string NextSceneManager::getCamUUID() const {
    Guard g(mMutex);
    return msCamUUID;
}

bool NextSceneManager::getIsCamSsExist() const {
    Guard g(mMutex);
    return mbIsCamSsExist;
}

bool NextSceneManager::getIsCamSsDisplay() const {
    Guard g(mMutex);
    return mbIsCamSsDisplay;
}

bool NextSceneManager::getIsTransExist() const {
    Guard g(mMutex);
    return mbIsTransExist;
}

bool NextSceneManager::getIsTransOn() const {
    Guard g(mMutex);
    return mbIsTransOn;
}

bool NextSceneManager::getIsEffectDisplay() const {
    Guard g(mMutex);
    return mbIsEffectDisplay;
}

float NextSceneManager::getTitlePosX(TITLE_NO_t no) const {
    Guard g(mMutex);
    return isFirst(no) ? mftitle1PosX : mftitle2PosX;
}

float NextSceneManager::getTitlePosY(TITLE_NO_t no) const {
    Guard g(mMutex);
    return isFirst(no) ? mftitle1PosY : mftitle2PosY;
}
