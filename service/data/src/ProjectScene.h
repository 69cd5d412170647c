// One scene of the current project: background input, two foreground keys, title and logo layers,
// AUX, transition and effect, camera snapshots and display flags. Stored only as an element of the
// scene list's B file (class version 1; version-0 scenes of the older flat layout are still read).
#pragma once

#include "BSXML.h"
#include "SceneCommonDefineSerialize.h"
#include <payload/KeyDefine.h>
#include <payload/SceneCommonDefine.h>

#include <boost/serialization/split_member.hpp>
#include <boost/serialization/version.hpp>

#include <string>

class ProjectScene {
public:
    ProjectScene();

    void setID(int v) { mID = v; }
    int getID() const { return mID; }
    void setName(std::wstring v) { mName = std::move(v); }
    std::wstring getName() const { return mName; }
    void setInput(int v) { mInput = v; }
    int getInput() const { return mInput; }
    void setThumbnail(std::wstring v) { mThumbnail = std::move(v); }
    std::wstring getThumbnail() const { return mThumbnail; }
    void setIsAnimate(bool v) { mIsAnimate = v; }
    bool getIsAnimate() const { return mIsAnimate; }
    void setTrans(int v) { mTrans = v; }
    int getTrans() const { return mTrans; }
    void setEffect(int v) { mEffect = v; }
    int getEffect() const { return mEffect; }
    void setAux(int v) { mAux = v; }
    int getAux() const { return mAux; }
    void setIsEffectExist(bool v) { mIsEffectExist = v; }
    bool getIsEffectExist() const { return mIsEffectExist; }
    void setIsTransExist(bool v) { mIsTransExist = v; }
    bool getIsTransExist() const { return mIsTransExist; }
    void setIsAuxExist(bool v) { mIsAuxExist = v; }
    bool getIsAuxExist() const { return mIsAuxExist; }
    void setIsFileWarningExist(bool v) { mFileWarning = v; }
    bool getIsFileWarningExist() const { return mFileWarning; }
    void setIsEffectDisplay(bool v) { mIsEffectDisplay = v; }
    bool getIsEffectDisplay() const { return mIsEffectDisplay; }
    void setIsAuxDisplay(bool v) { mIsAuxDisplay = v; }
    bool getIsAuxDisplay() const { return mIsAuxDisplay; }
    void setEffectSize(SceneCommonDefine::EFFECT_SIZE v) { mEffectSize = v; }
    SceneCommonDefine::EFFECT_SIZE getEffectSize() const { return mEffectSize; }
    void setLastSnapShotID(int v) { mLastSsID = v; }
    int getLastSnapShotID() const { return mLastSsID; }
    void setTranslationType(SceneCommonDefine::emTranslationType v) { mTranslationType = v; }
    SceneCommonDefine::emTranslationType getTranlationType() const { return mTranslationType; }
    void setEffectCurrentSelect(std::wstring v) { wstrEffectCurrentSelect = std::move(v); }
    std::wstring getEffectCurrentSelect() const { return wstrEffectCurrentSelect; }

    // Title and logo layers: 0 selects layer 1, every other value layer 2.
    void setTitle(KeyDefine::TITLE_NO_t no, int v) { (no == KeyDefine::TITLE1 ? mTitle1 : mTitle2) = v; }
    int getTitle(KeyDefine::TITLE_NO_t no) const { return no == KeyDefine::TITLE1 ? mTitle1 : mTitle2; }
    void setTitlePosX(KeyDefine::TITLE_NO_t no, int v) {
        (no == KeyDefine::TITLE1 ? mTitle1PosX : mTitle2PosX) = v;
    }
    int getTitlePosX(KeyDefine::TITLE_NO_t no) const {
        return no == KeyDefine::TITLE1 ? mTitle1PosX : mTitle2PosX;
    }
    void setTitlePosY(KeyDefine::TITLE_NO_t no, int v) {
        (no == KeyDefine::TITLE1 ? mTitle1PosY : mTitle2PosY) = v;
    }
    int getTitlePosY(KeyDefine::TITLE_NO_t no) const {
        return no == KeyDefine::TITLE1 ? mTitle1PosY : mTitle2PosY;
    }
    void setIsTitleDisplay(KeyDefine::TITLE_NO_t no, bool v) {
        (no == KeyDefine::TITLE1 ? mIsTitle1Display : mIsTitle2Display) = v;
    }
    bool getIsTitleDisplay(KeyDefine::TITLE_NO_t no) const {
        return no == KeyDefine::TITLE1 ? mIsTitle1Display : mIsTitle2Display;
    }
    void setIsTitleExist(KeyDefine::TITLE_NO_t no, bool v) {
        (no == KeyDefine::TITLE1 ? mIsTitle1Exist : mIsTitle2Exist) = v;
    }
    bool getIsTitleExist(KeyDefine::TITLE_NO_t no) const {
        return no == KeyDefine::TITLE1 ? mIsTitle1Exist : mIsTitle2Exist;
    }
    void setLogo(KeyDefine::LOGO_NO_t no, int v) { (no == KeyDefine::LOGO1 ? mLogo1 : mLogo2) = v; }
    int getLogo(KeyDefine::LOGO_NO_t no) const { return no == KeyDefine::LOGO1 ? mLogo1 : mLogo2; }
    void setIsLogoDisplay(KeyDefine::LOGO_NO_t no, bool v) {
        (no == KeyDefine::LOGO1 ? mIsLogo1Display : mIsLogo2Display) = v;
    }
    bool getIsLogoDisplay(KeyDefine::LOGO_NO_t no) const {
        return no == KeyDefine::LOGO1 ? mIsLogo1Display : mIsLogo2Display;
    }
    void setIsLogoExist(KeyDefine::LOGO_NO_t no, bool v) {
        (no == KeyDefine::LOGO1 ? mIsLogo1Exist : mIsLogo2Exist) = v;
    }
    bool getIsLogoExist(KeyDefine::LOGO_NO_t no) const {
        return no == KeyDefine::LOGO1 ? mIsLogo1Exist : mIsLogo2Exist;
    }

    // Older effect model: 0 selects the Left (FG1) member, every other value the Right (FG2) one.
    void setEffectFGPosX(KeyDefine::FG_NO_t no, float v) {
        (no == KeyDefine::FG1 ? mEffectLeftPosX : mEffectRightPosX) = v;
    }
    float getEffectFGPosX(KeyDefine::FG_NO_t no) const {
        return no == KeyDefine::FG1 ? mEffectLeftPosX : mEffectRightPosX;
    }
    void setEffectFGPosY(KeyDefine::FG_NO_t no, float v) {
        (no == KeyDefine::FG1 ? mEffectLeftPosY : mEffectRightPosY) = v;
    }
    float getEffectFGPosY(KeyDefine::FG_NO_t no) const {
        return no == KeyDefine::FG1 ? mEffectLeftPosY : mEffectRightPosY;
    }
    // Width and height are kept as their integer part (toward zero).
    void setEffectFGWidth(KeyDefine::FG_NO_t no, float v);
    float getEffectFGWidth(KeyDefine::FG_NO_t no) const;
    void setEffectFGHeight(KeyDefine::FG_NO_t no, float v);
    float getEffectFGHeight(KeyDefine::FG_NO_t no) const;

    // Only FG numbers 0 and 1 are valid: the setter ignores others, the getter returns -1 for them.
    void setEffectFGInput(KeyDefine::FG_NO_t no, int v);
    int getEffectFGInput(KeyDefine::FG_NO_t no) const;

    // FG snapshots: 0 and 1 select FG1 and FG2; any other number selects FG1.
    void setFGSnapShot(KeyDefine::FG_NO_t no, int id) { fgSnap(no).iID = id; }
    int getFGSnapShot(KeyDefine::FG_NO_t no) const { return fgSnap(no).iID; }
    void setIsFGSnapShotExist(KeyDefine::FG_NO_t no, bool v) { fgSnap(no).bIsExist = v; }
    bool getIsFGSnapShotExist(KeyDefine::FG_NO_t no) const { return fgSnap(no).bIsExist; }
    void setFGSnapShotInfo(KeyDefine::FG_NO_t no, const SceneCommonDefine::tagSnapShotInfo_t& v) {
        fgSnap(no) = v;
    }
    const SceneCommonDefine::tagSnapShotInfo_t& getFGSnapShotInfo(KeyDefine::FG_NO_t no) const {
        return fgSnap(no);
    }

    void setBGSnapShot(int id) { mBGSnapShotInfo.iID = id; }
    int getBGSnapShot() const { return mBGSnapShotInfo.iID; }
    void setIsBGSnapShotExist(bool v) { mBGSnapShotInfo.bIsExist = v; }
    bool getIsBGSnapShotExist() const { return mBGSnapShotInfo.bIsExist; }
    void setBGSnapShotInfo(const SceneCommonDefine::tagSnapShotInfo_t& v) { mBGSnapShotInfo = v; }
    const SceneCommonDefine::tagSnapShotInfo_t& getBGSnapShotInfo() const { return mBGSnapShotInfo; }

    void setSceneItemEffect(const SceneCommonDefine::tagSceneItemEffect& v) { mSceneItemEffect = v; }
    const SceneCommonDefine::tagSceneItemEffect& getSceneItemEffect() const { return mSceneItemEffect; }
    SceneCommonDefine::tagSceneItemEffect& getSceneItemEffectNonConst() { return mSceneItemEffect; }

    void setAutoTrackDisableOthers(const SceneCommonDefine::tagAutoTrackDisableOthers& v) {
        mAutoTrackDisableOthers = v;
    }
    const SceneCommonDefine::tagAutoTrackDisableOthers& getAutoTrackDisableOthers() const {
        return mAutoTrackDisableOthers;
    }

    // The scene as the panels see it.
    SceneCommonDefine::tagSceneItem toSceneItem() const;

    template <class Ar> void save(Ar& ar, unsigned version) const;
    template <class Ar> void load(Ar& ar, unsigned version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    SceneCommonDefine::tagSnapShotInfo_t& fgSnap(KeyDefine::FG_NO_t no) {
        return mFGSnapShotInfoArray[no == KeyDefine::FG2 ? 1 : 0];
    }
    const SceneCommonDefine::tagSnapShotInfo_t& fgSnap(KeyDefine::FG_NO_t no) const {
        return mFGSnapShotInfoArray[no == KeyDefine::FG2 ? 1 : 0];
    }
    template <class Ar> void storedVersion1(Ar& ar);
    template <class Ar> void storedHead(Ar& ar);
    template <class Ar> void storedPresence(Ar& ar);
    template <class Ar> void loadVersion0(Ar& ar);

    int mID = 0;
    std::wstring mName;
    int mInput = 1;
    std::wstring mThumbnail;
    bool mIsAnimate = false;
    int mTitle1 = 0;
    int mTitle2 = 0;
    int mTrans = 2;
    int mEffect = 0;
    int mLogo1 = 0;
    int mLogo2 = 0;
    int mAux = 0;
    bool mIsLogo1Display = false;
    bool mIsLogo2Display = false;
    int mTitle1PosX = 0;
    int mTitle1PosY = 0;
    bool mIsTitle1Display = false;
    int mTitle2PosX = 0;
    int mTitle2PosY = 0;
    bool mIsTitle2Display = false;
    float mEffectLeftPosX = 0.0f;
    float mEffectLeftPosY = 0.0f;
    float mEffectRightPosX = 0.0f;
    float mEffectRightPosY = 0.0f;
    bool mIsLogo1Exist = false;
    bool mIsLogo2Exist = false;
    bool mIsTitle1Exist = false;
    bool mIsTitle2Exist = false;
    bool mIsEffectExist = false;
    bool mIsTransExist = true;
    bool mIsAuxExist = false;
    bool mFileWarning = false;
    int mFGInputArray[2] = {0, 0};
    int mEffectLeftWidth = 0;
    int mEffectLeftHeight = 0;
    int mEffectRightWidth = 0;
    int mEffectRightHeight = 0;
    bool mIsEffectDisplay = false;
    bool mIsAuxDisplay = false;
    SceneCommonDefine::EFFECT_SIZE mEffectSize = SceneCommonDefine::EFFECT_SIZE_NONE;
    std::wstring wstrEffectCurrentSelect = L"BG";
    SceneCommonDefine::tagSnapShotInfo_t mFGSnapShotInfoArray[2];
    SceneCommonDefine::tagSnapShotInfo_t mBGSnapShotInfo;
    int mLastSsID = -1;
    SceneCommonDefine::emTranslationType mTranslationType = SceneCommonDefine::TRANSLATION_NONE;
    SceneCommonDefine::tagSceneItemEffect mSceneItemEffect;
    SceneCommonDefine::tagAutoTrackDisableOthers mAutoTrackDisableOthers;
};

BOOST_CLASS_VERSION(ProjectScene, 1)
BSXML_POINTEE(ProjectScene)

template <class Ar> void ProjectScene::save(Ar& ar, unsigned) const {
    const_cast<ProjectScene*>(this)->storedVersion1(ar);
}

template <class Ar> void ProjectScene::load(Ar& ar, unsigned version) {
    BSXMLCheckVersion<ProjectScene>(version);
    if (version == 0) {
        loadVersion0(ar);
        mSceneItemEffect.ConvertDataFromScene_V1_0(*this);
    } else {
        storedVersion1(ar);
    }
    BSXMLPointeeLoaded(this);
}

// The version-1 member sequence, written by every save.
template <class Ar> void ProjectScene::storedVersion1(Ar& ar) {
    storedHead(ar);
    storedPresence(ar);
    ar& BOOST_SERIALIZATION_NVP(mFGInputArray) & BOOST_SERIALIZATION_NVP(mIsEffectDisplay) &
        BOOST_SERIALIZATION_NVP(mIsAuxDisplay) & BOOST_SERIALIZATION_NVP(wstrEffectCurrentSelect);
    ar& BOOST_SERIALIZATION_NVP(mFGSnapShotInfoArray) & BOOST_SERIALIZATION_NVP(mBGSnapShotInfo) &
        BOOST_SERIALIZATION_NVP(mLastSsID) & BOOST_SERIALIZATION_NVP(mTranslationType) &
        BOOST_SERIALIZATION_NVP(mSceneItemEffect);
}

// Runs of members that both layouts hold in the same order: ids, then display flags and title
// positions; later the presence flags.
template <class Ar> void ProjectScene::storedHead(Ar& ar) {
    ar& BOOST_SERIALIZATION_NVP(mID) & BOOST_SERIALIZATION_NVP(mName) & BOOST_SERIALIZATION_NVP(mInput) &
        BOOST_SERIALIZATION_NVP(mThumbnail) & BOOST_SERIALIZATION_NVP(mIsAnimate) &
        BOOST_SERIALIZATION_NVP(mTitle1) & BOOST_SERIALIZATION_NVP(mTitle2) &
        BOOST_SERIALIZATION_NVP(mTrans) & BOOST_SERIALIZATION_NVP(mEffect) & BOOST_SERIALIZATION_NVP(mLogo1) &
        BOOST_SERIALIZATION_NVP(mLogo2) & BOOST_SERIALIZATION_NVP(mAux);
    ar& BOOST_SERIALIZATION_NVP(mIsLogo1Display) & BOOST_SERIALIZATION_NVP(mIsLogo2Display) &
        BOOST_SERIALIZATION_NVP(mTitle1PosX) & BOOST_SERIALIZATION_NVP(mTitle1PosY) &
        BOOST_SERIALIZATION_NVP(mIsTitle1Display) & BOOST_SERIALIZATION_NVP(mTitle2PosX) &
        BOOST_SERIALIZATION_NVP(mTitle2PosY) & BOOST_SERIALIZATION_NVP(mIsTitle2Display);
}

template <class Ar> void ProjectScene::storedPresence(Ar& ar) {
    ar& BOOST_SERIALIZATION_NVP(mIsLogo1Exist) & BOOST_SERIALIZATION_NVP(mIsLogo2Exist) &
        BOOST_SERIALIZATION_NVP(mIsTitle1Exist) & BOOST_SERIALIZATION_NVP(mIsTitle2Exist) &
        BOOST_SERIALIZATION_NVP(mIsEffectExist) & BOOST_SERIALIZATION_NVP(mIsTransExist) &
        BOOST_SERIALIZATION_NVP(mIsAuxExist) & BOOST_SERIALIZATION_NVP(mFileWarning);
}

// The flat layout of version 0, where the key settings were scene members. Element names are those
// the older files carry, misspellings included.
template <class Ar> void ProjectScene::loadVersion0(Ar& ar) {
    using boost::serialization::make_nvp;
    SceneCommonDefine::tagSceneItemFG_t& f1 = mSceneItemEffect.fg1;
    SceneCommonDefine::tagSceneItemFG_t& f2 = mSceneItemEffect.fg2;
    storedHead(ar);
    ar >> BOOST_SERIALIZATION_NVP(mEffectLeftPosX) >> BOOST_SERIALIZATION_NVP(mEffectLeftPosY) >>
        BOOST_SERIALIZATION_NVP(mEffectRightPosX) >> BOOST_SERIALIZATION_NVP(mEffectRightPosY);
    storedPresence(ar);
    ar >> make_nvp("mEffectLeftInput", mFGInputArray[0]) >> make_nvp("mEffectRightInput", mFGInputArray[1]);
    ar >> BOOST_SERIALIZATION_NVP(mEffectLeftWidth) >> BOOST_SERIALIZATION_NVP(mEffectLeftHeight) >>
        BOOST_SERIALIZATION_NVP(mEffectRightWidth) >> BOOST_SERIALIZATION_NVP(mEffectRightHeight);
    ar >> BOOST_SERIALIZATION_NVP(mIsEffectDisplay) >> BOOST_SERIALIZATION_NVP(mIsAuxDisplay) >>
        BOOST_SERIALIZATION_NVP(mEffectSize) >> BOOST_SERIALIZATION_NVP(wstrEffectCurrentSelect);
    ar >> make_nvp("mPIP1SnapShot", mFGSnapShotInfoArray[0].iID) >>
        make_nvp("mPIP2SnapShot", mFGSnapShotInfoArray[1].iID) >>
        make_nvp("mBGSnapShot", mBGSnapShotInfo.iID);
    ar >> make_nvp("mIsPIP1SnapShotExist", mFGSnapShotInfoArray[0].bIsExist) >>
        make_nvp("mIsPIP2SnapShotExist", mFGSnapShotInfoArray[1].bIsExist) >>
        make_nvp("mIsBGSnapShotExist", mBGSnapShotInfo.bIsExist);
    ar >> BOOST_SERIALIZATION_NVP(mLastSsID) >> BOOST_SERIALIZATION_NVP(mTranslationType);
    ar >> make_nvp("mCrkMode", f1.chromakey.eMode);
    oldlayout::loadChromakey(ar, f1);
    oldlayout::loadPipHandles(ar, "mPip1", f1);
    ar >> make_nvp("mPip1CropOn", f1.crop.bIsOn) >> make_nvp("mPip1SizeOn", f1.tform.bIsOn) >>
        make_nvp("mPip1ResetType", f1.crop.eResetType);
    oldlayout::loadPipHandles(ar, "mPip2", f2);
    ar >> make_nvp("mPip2CropOn", f2.crop.bIsOn) >> make_nvp("mPip2BorderOn", f2.border.bIsOn) >>
        make_nvp("mPip2SizeOn", f2.tform.bIsOn) >> make_nvp("mPip2ResetType", f2.crop.eResetType);
}
