// The live scene state: plain setters, deletes and removes.
#include "NextSceneManager.h"
#include "NextSceneManagerParts.h"

using KeyDefine::FG_NO_t;
using KeyDefine::LOGO_NO_t;
using KeyDefine::TITLE_NO_t;
using nextscene::Guard;
using nextscene::isFirst;
using SceneCommonDefine::tagSnapShotInfo_t;

bool NextSceneManager::setTransType(int type) {
    Guard g(mMutex);
    miTheTrans = type;
    mbIsTransExist = true;
    mbIsTransOn = true;
    return true;
}

bool NextSceneManager::selectAux(int id) {
    Guard g(mMutex);
    miTheAux = id;
    mbIsAuxExist = true;
    mbIsAuxDisplay = true;
    return true;
}

bool NextSceneManager::setLogoStatus(LOGO_NO_t no, bool display) {
    Guard g(mMutex);
    logoDisplay(no) = display;
    return true;
}

bool NextSceneManager::setTitleStatus(TITLE_NO_t no, bool display) {
    Guard g(mMutex);
    titleDisplay(no) = display;
    return true;
}

bool NextSceneManager::setCameraSsOn(bool on) {
    Guard g(mMutex);
    mbIsCamSsDisplay = on;
    return true;
}

bool NextSceneManager::setTransStatus(bool on) {
    Guard g(mMutex);
    mbIsTransOn = on;
    return true;
}

bool NextSceneManager::setTransSpeed(SceneCommonDefine::emTranslationType speed) {
    Guard g(mMutex);
    mfTransSpeed = speed;
    return true;
}

bool NextSceneManager::setAuxStatus(bool display) {
    Guard g(mMutex);
    mbIsAuxDisplay = display;
    return true;
}

void NextSceneManager::setChromakeyAutoArea(const SceneCommonDefine::tagChromakeyAutoArea& area) {
    Guard g(mMutex);
    mChromakeyAutoArea = area;
}

bool NextSceneManager::deleteLogo(LOGO_NO_t no) {
    Guard g(mMutex);
    logoID(no) = -1;
    logoExist(no) = false;
    return true;
}

bool NextSceneManager::deleteTitle(TITLE_NO_t no) {
    Guard g(mMutex);
    titleID(no) = -1;
    titleExist(no) = false;
    return true;
}

bool NextSceneManager::deleteTrans() {
    Guard g(mMutex);
    miTheTrans = -1;
    mbIsTransExist = false;
    return true;
}

bool NextSceneManager::deleteCameraSs() {
    Guard g(mMutex);
    miTheCameraSs = -1;
    mbIsCamSsExist = false;
    miLastSs = -1;
    mBGSnapShotInfo = tagSnapShotInfo_t{-1, false};
    return true;
}

bool NextSceneManager::deleteCameraSsFG(FG_NO_t no) {
    Guard g(mMutex);
    miTheCameraSs = -1;
    mbIsCamSsExist = false;
    miLastSs = -1;
    if (no != KeyDefine::FG1 && no != KeyDefine::FG2)
        return false;
    mFGSnapShotInfoArray[no] = tagSnapShotInfo_t{-1, false};
    return true;
}

bool NextSceneManager::deleteAux() {
    Guard g(mMutex);
    miTheAux = -1;
    mbIsAuxExist = false;
    return true;
}

bool NextSceneManager::deleteEffect() {
    Guard g(mMutex);
    miTheEffect = -1;
    mbIsEffectExist = false;
    return true;
}

void NextSceneManager::setFGSnapShot(FG_NO_t no, int id) {
    Guard g(mMutex);
    const int self = no == KeyDefine::FG1 ? 0 : 1;
    const int other = 1 - self;
    mFGSnapShotInfoArray[self] = tagSnapShotInfo_t{id, id != -1};
    if (mFGInputArray[self] == mFGInputArray[other] || mFGInputArray[self] == mBGInput)
        miLastSs = id;
}

// A snapshot stored for a place is there; the id -1 is none (a panel's start records the snapshot of the
// camera its status names, and a status read from the older file names a camera with none).
void NextSceneManager::setBGSnapShot(int id) {
    Guard g(mMutex);
    mBGSnapShotInfo = tagSnapShotInfo_t{id, id != -1};
    if (mBGInput == mFGInputArray[0] || mBGInput == mFGInputArray[1])
        miLastSs = id;
}

void NextSceneManager::setIsFGSnapShotExist(FG_NO_t no, bool exist) {
    Guard g(mMutex);
    if (no == KeyDefine::FG1 || no == KeyDefine::FG2)
        mFGSnapShotInfoArray[no].bIsExist = exist;
}

void NextSceneManager::setIsBGSnapShotExist(bool exist) {
    Guard g(mMutex);
    mBGSnapShotInfo.bIsExist = exist;
}

void NextSceneManager::removeLogo1(int id) {
    Guard g(mMutex);
    if (id == miLogo1)
        mbIsLogo1Exist = false;
}

void NextSceneManager::removeLogo2(int id) {
    Guard g(mMutex);
    if (id == miLogo2)
        mbIsLogo2Exist = false;
}

void NextSceneManager::removeTitle1(int id) {
    Guard g(mMutex);
    if (id == miTitle1) {
        miTitle1 = -1;
        mbIsTitle1Exist = false;
    }
}

void NextSceneManager::removeTitle2(int id) {
    Guard g(mMutex);
    if (id == miTitle2) {
        miTitle2 = -1;
        mbIsTitle2Exist = false;
    }
}

void NextSceneManager::removeAUX(int id) {
    Guard g(mMutex);
    if (id == miTheAux)
        mbIsAuxExist = false;
}

void NextSceneManager::removeInput(int id) {
    Guard g(mMutex);
    if (id == miISelectedInputID)
        miISelectedInputID = -1;
}

void NextSceneManager::setSelectedInputID(int id) {
    Guard g(mMutex);
    miISelectedInputID = id;
}

void NextSceneManager::copyLogoProperty(LOGO_NO_t no, float x, float y) {
    Guard g(mMutex);
    (isFirst(no) ? mflogo1PosX : mflogo2PosX) = x;
    (isFirst(no) ? mflogo1PosY : mflogo2PoxY) = y;
}

void NextSceneManager::copyTitleProperty(TITLE_NO_t no, const KeyDefine::TitleInfo_t& info) {
    Guard g(mMutex);
    titleValue(no, KeyDefine::TITLE_PROP_CLIP) = info.fClip;
    titleValue(no, KeyDefine::TITLE_PROP_GAIN) = info.fGain;
    titleValue(no, KeyDefine::TITLE_PROP_DENSITY) = info.fDensity;
}

void NextSceneManager::copyEmbeddedAudio(bool on) {
    Guard g(mMutex);
    mbEmbeddedAudio = on;
}

void NextSceneManager::setAutoTrackDisableOthers(const SceneCommonDefine::tagAutoTrackDisableOthers& v) {
    Guard g(mMutex);
    mAutoTrackDisableOthers = v;
}
