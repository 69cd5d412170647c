#include "ProjectScene.h"

ProjectScene::ProjectScene() {
    // A new scene refers to snapshot 0 (none set), not to the record's own default of -1.
    for (auto& s : mFGSnapShotInfoArray)
        s = SceneCommonDefine::tagSnapShotInfo_t{0, false};
    mBGSnapShotInfo = SceneCommonDefine::tagSnapShotInfo_t{0, false};
}

void ProjectScene::setEffectFGWidth(KeyDefine::FG_NO_t no, float v) {
    (no == KeyDefine::FG1 ? mEffectLeftWidth : mEffectRightWidth) = static_cast<int>(v);
}

float ProjectScene::getEffectFGWidth(KeyDefine::FG_NO_t no) const {
    return static_cast<float>(no == KeyDefine::FG1 ? mEffectLeftWidth : mEffectRightWidth);
}

void ProjectScene::setEffectFGHeight(KeyDefine::FG_NO_t no, float v) {
    (no == KeyDefine::FG1 ? mEffectLeftHeight : mEffectRightHeight) = static_cast<int>(v);
}

float ProjectScene::getEffectFGHeight(KeyDefine::FG_NO_t no) const {
    return static_cast<float>(no == KeyDefine::FG1 ? mEffectLeftHeight : mEffectRightHeight);
}

void ProjectScene::setEffectFGInput(KeyDefine::FG_NO_t no, int v) {
    if (no == KeyDefine::FG1 || no == KeyDefine::FG2)
        mFGInputArray[no] = v;
}

int ProjectScene::getEffectFGInput(KeyDefine::FG_NO_t no) const {
    if (no == KeyDefine::FG1 || no == KeyDefine::FG2)
        return mFGInputArray[no];
    return -1;
}

SceneCommonDefine::tagSceneItem ProjectScene::toSceneItem() const {
    SceneCommonDefine::tagSceneItem s;
    s.iSceneID = mID;
    s.wstrName = mName;
    s.iInput = mInput;
    s.wstrThumbnail = mThumbnail;
    s.bIsAnimate = mIsAnimate;
    s.iLogo1 = mLogo1;
    s.iLogo2 = mLogo2;
    s.iTitle1 = mTitle1;
    s.iTitle2 = mTitle2;
    s.iAux = mAux;
    s.iEffect = mEffect;
    s.iTrans = mTrans;
    s.bIsLogo1Display = mIsLogo1Display;
    s.bIsLogo2Display = mIsLogo2Display;
    s.iTitle1PosX = mTitle1PosX;
    s.iTitle1PosY = mTitle1PosY;
    s.bIsTitle1Display = mIsTitle1Display;
    s.iTitle2PosX = mTitle2PosX;
    s.iTitle2PosY = mTitle2PosY;
    s.bIsTitle2Display = mIsTitle2Display;
    s.bIsLogo1Exist = mIsLogo1Exist;
    s.bIsLogo2Exist = mIsLogo2Exist;
    s.bIsTitle1Exist = mIsTitle1Exist;
    s.bIsTitle2Exist = mIsTitle2Exist;
    s.bIsEffectExist = mIsEffectExist;
    s.bIsTransExist = mIsTransExist;
    s.bIsAuxExist = mIsAuxExist;
    s.bIsFileWarningExist = mFileWarning;
    s.iFGInput1 = mFGInputArray[0];
    s.iFGInput2 = mFGInputArray[1];
    s.iBGInput = mInput;
    s.bIsAuxDisplay = mIsAuxDisplay;
    s.bIsEffectDisplay = mIsEffectDisplay;
    s.eEffectSize = mEffectSize;
    s.wstrEffectCurrentSelect = wstrEffectCurrentSelect;
    s.FG1SnapShot = mFGSnapShotInfoArray[0];
    s.FG2SnapShot = mFGSnapShotInfoArray[1];
    s.BGSnapShot = mBGSnapShotInfo;
    s.eTranslationType = mTranslationType;
    s.iLastSnapShotID = mLastSsID;
    s.sceneItemEffect = mSceneItemEffect;
    s.autoTrackDisableOthers = mAutoTrackDisableOthers;
    return s;
}

// Defined here rather than with the record: it needs the scene, which only the back-end has.
void SceneCommonDefine::tagSceneItemEffect::ConvertDataFromScene_V1_0(ProjectScene& scene) {
    if (!scene.getIsEffectExist())
        return;
    const tagSceneItemEffect old = *this;
    iID = scene.getEffect();
    SetDefaultValue();
    ConvertFromOlderLayout(old, scene.getEffectSize(), scene.getEffectFGPosX(KeyDefine::FG1),
                           scene.getEffectFGPosY(KeyDefine::FG1), false);
}
