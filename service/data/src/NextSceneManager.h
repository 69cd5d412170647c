// One live scene state: what a video bus shows right now (background input, two keyed foregrounds
// with their full key settings, two title and two logo layers, AUX, camera snapshots, transition).
// The back-end keeps two: the preview NEXT, which every operator request edits, and the programme
// PGM, which a take fills from NEXT. Stored as NextB.xml / PgmB.xml (class version 1; version 0 is
// still read) and as the "NEXT" / "PGM" node of the older CurrentStatus.xml.
//
// The record is shared between the back-end's request thread and the file library's delete job,
// so every operation holds the state's lock; a caller that needs several operations to see one
// consistent state (read ids, clear them, save) holds lockState() around them.
#pragma once

#include "BSXML.h"
#include "SceneCommonDefineSerialize.h"
#include <payload/SceneCommonDefine.h>
#include <svcdata/INextSceneLinks.h>
#include <svcdata/INextSceneManager.h>

#include <boost/serialization/array.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/version.hpp>

#include <array>
#include <functional>
#include <mutex>
#include <string>

class ICurrentStatusListManager;
class CurrentStatus;
class ProjectEffectPattern;
class ProjectInput;
class ProjectTitle;
class XMLLoader;

class NextSceneManager : public INextSceneManager {
public:
    // Key density of a title layer that holds no value of its own.
    static constexpr float kDefaultTitleDensity = 100.0f;

    // Binds the process's links (setNextSceneLinks).
    NextSceneManager();
    // Binds the given links (null: no data registry).
    explicit NextSceneManager(INextSceneLinks* links);
    ~NextSceneManager() override;
    NextSceneManager(const NextSceneManager&) = delete;
    NextSceneManager& operator=(const NextSceneManager&) = delete;

    std::unique_lock<std::recursive_mutex> lockState() const {
        return std::unique_lock<std::recursive_mutex>(mMutex);
    }

    bool initialize(std::string path, bool isNext) override;
    bool save(bool isNext) override;
    bool selectScene(int id) override;
    bool selectInput(int id) override;
    bool selectLogo(KeyDefine::LOGO_NO_t no, int id) override;
    bool selectTitle(KeyDefine::TITLE_NO_t no, int id) override;
    bool setTransType(int type) override;
    bool selectEffect(int id) override;
    bool selectAux(int id) override;
    bool selectEffectBGInput(int id) override;
    bool selectEffectFGInput(KeyDefine::FG_NO_t no, int id) override;
    bool setLogoStatus(KeyDefine::LOGO_NO_t no, bool display) override;
    bool setTitleStatus(KeyDefine::TITLE_NO_t no, bool display) override;
    bool setCameraSsOn(bool on) override;
    bool setTransStatus(bool on) override;
    bool setTransSpeed(SceneCommonDefine::emTranslationType speed) override;
    bool setAuxStatus(bool display) override;
    bool changeLogoPos(KeyDefine::LOGO_NO_t no, float x, float y) override;
    void setChromakeyAutoArea(const SceneCommonDefine::tagChromakeyAutoArea& area) override;
    bool changeChromakeyCcParam(const SceneCommonDefine::tagSceneItemFGChromakeyCcParam_t& cc) override;
    bool changeFGProp(const SceneCommonDefine::tagFGProp& prop) override;
    bool deleteLogo(KeyDefine::LOGO_NO_t no) override;
    bool deleteTitle(KeyDefine::TITLE_NO_t no) override;
    bool deleteTrans() override;
    bool deleteCameraSs() override;
    bool deleteCameraSsFG(KeyDefine::FG_NO_t no) override;
    bool deleteAux() override;
    bool deleteEffect() override;
    bool setCurrentScene(ProjectScene& scene) const override;
    void setFGSnapShot(KeyDefine::FG_NO_t no, int id) override;
    void setBGSnapShot(int id) override;
    void setIsFGSnapShotExist(KeyDefine::FG_NO_t no, bool exist) override;
    void setIsBGSnapShotExist(bool exist) override;
    void setTitleProp(KeyDefine::TITLE_NO_t no, KeyDefine::TITLE_PROP_ID_t id, float value) override;
    void setAuxByMisc(int id, bool display) override;
    void removeLogo1(int id) override;
    void removeLogo2(int id) override;
    void removeTitle1(int id) override;
    void removeTitle2(int id) override;
    void removeAUX(int id) override;
    void removeInput(int id) override;
    void setSelectedInputID(int id) override;
    void resetData() override;
    void copyData(const INextSceneManager* source) override;
    void copyLogoProperty(KeyDefine::LOGO_NO_t no, float x, float y) override;
    void copyTitleProperty(KeyDefine::TITLE_NO_t no, const KeyDefine::TitleInfo_t& info) override;
    void copyEmbeddedAudio(bool on) override;
    void settheTitleIsProtect(KeyDefine::TITLE_NO_t no, bool protect) override;
    void settheLogoIsProtect(KeyDefine::LOGO_NO_t no, bool protect) override;
    void setAutoTrackDisableOthers(const SceneCommonDefine::tagAutoTrackDisableOthers& v) override;
    const SceneCommonDefine::tagSceneItemEffect& getSceneItemEffect() const override;
    void getChromakeyAutoArea(SceneCommonDefine::tagChromakeyAutoArea& area) const override;
    bool getCurrentLogo1Pos(float& x, float& y) const override;
    bool getCurrentLogo2Pos(float& x, float& y) const override;
    int getSelectedInputID() const override;
    int getBGInputID() const override;
    int getFGInputID(KeyDefine::FG_NO_t no) const override;
    bool getIsEffectExist() const override;
    int getEffectID() const override;
    const SceneCommonDefine::tagSnapShotInfo_t& getBGSnapShotInfo() const override;
    const SceneCommonDefine::tagSnapShotInfo_t& getFGSnapShotInfo(KeyDefine::FG_NO_t no) const override;
    SceneCommonDefine::emTranslationType getTransSpeed() const override;
    bool getIsTitleExist(KeyDefine::TITLE_NO_t no) const override;
    bool getIsTitleDisplay(KeyDefine::TITLE_NO_t no) const override;
    int getTitleID(KeyDefine::TITLE_NO_t no) const override;
    float getTitleClip(KeyDefine::TITLE_NO_t no) const override;
    float getTitleDensity(KeyDefine::TITLE_NO_t no) const override;
    float getTitleGain(KeyDefine::TITLE_NO_t no) const override;
    int getTransType() const override;
    bool getIsLogoExist(KeyDefine::LOGO_NO_t no) const override;
    bool getIsLogoDisplay(KeyDefine::LOGO_NO_t no) const override;
    int getLogoID(KeyDefine::LOGO_NO_t no) const override;
    float getLogoPosX(KeyDefine::LOGO_NO_t no) const override;
    float getLogoPosY(KeyDefine::LOGO_NO_t no) const override;
    bool getAuxIsExist() const override;
    bool getAuxIsDisplay() const override;
    bool getEmbeddedAudio() const override;
    void getProtectIDTitle(KeyDefine::TITLE_NO_t no, int& id) const override;
    void getProtectIDLogo(KeyDefine::LOGO_NO_t no, int& id) const override;
    bool getTitleIsProtect(KeyDefine::TITLE_NO_t no) const override;
    bool getLogoIsProtect(KeyDefine::LOGO_NO_t no) const override;
    bool getOptionIsDisplayTitle(KeyDefine::TITLE_NO_t no, bool& display) const override;
    bool getOptionIsDisplayLogo(KeyDefine::LOGO_NO_t no, bool& display) const override;
    int getLastSs() const override;
    int gettheLogoID(KeyDefine::LOGO_NO_t no) const override;
    int gettheTitleID(KeyDefine::TITLE_NO_t no) const override;
    int getAuxID() const override;
    void setBsxmlPath(std::string path) override;
    void setOldFilePath(std::string path) override;
    bool loadBsxml() override;
    bool saveBsxml() override;

    // ---- older node of CurrentStatus.xml ----
    bool saveXML(std::string path, std::string nodeName);
    bool load(std::string path, std::string nodeName);
    const std::string& getOldFilePath() const { return mOldFilePath; }
    const std::string& getBsxmlPath() const { return mBsxmlPath; }

    // ---- key, title and logo edits written through to the project ----
    // Colour-cancel values of the given key (FG1 or FG2, anything else refused); the one-argument
    // form edits FG1.
    bool changeChromakeyCcParam(KeyDefine::FG_NO_t no,
                                const SceneCommonDefine::tagSceneItemFGChromakeyCcParam_t& cc);
    void setTitleProp(KeyDefine::TITLE_NO_t no, KeyDefine::TITLE_PROP_ID_t id, float value,
                      bool useProtected);
    void setLogoPos(KeyDefine::LOGO_NO_t no, float x, float y, bool useProtected);

    // ---- existence checks against the project's lists and the library files ----
    bool getInputIsExist(int id) const;
    bool getTitleIsExist(KeyDefine::TITLE_NO_t no, int id) const;
    bool getTitlePathIsExist(int type, std::wstring path) const;
    bool getTitlePathIsExistCaseImage(std::wstring path) const;
    bool getTitlePathIsExistCaseResource(std::wstring path) const;
    bool getLogoIsExist(KeyDefine::LOGO_NO_t no, int id) const;
    bool getLogoPathIsExist(std::wstring path) const;
    bool getAuxPointIsExist(int id) const;
    bool getEffectIsExist(int id) const;
    ProjectEffectPattern* getProjectEffectPattern(int id) const;

    // The members of the older effect layout, filled only by the older readers.
    struct OlderEffectLayout {
        float leftPosX, leftPosY, rightPosX, rightPosY;
        float leftWidth, leftHeight, rightWidth, rightHeight;
        int bgSs, leftSs, rightSs;
        SceneCommonDefine::EFFECT_SIZE size;
    };
    OlderEffectLayout getOlderEffectLayout() const;
    // The three flags kept for the B file only.
    void getFileOnlySnapShotFlags(bool& pip1, bool& pip2, bool& bg) const;
    const SceneCommonDefine::tagAutoTrackDisableOthers& getAutoTrackDisableOthers() const {
        return mAutoTrackDisableOthers;
    }
    int getSelectedSceneID() const;
    int getTheCameraSs() const;
    std::string getCamUUID() const;
    bool getIsCamSsExist() const;
    bool getIsCamSsDisplay() const;
    bool getIsTransExist() const;
    bool getIsTransOn() const;
    bool getIsEffectDisplay() const;
    float getTitlePosX(KeyDefine::TITLE_NO_t no) const;
    float getTitlePosY(KeyDefine::TITLE_NO_t no) const;

    template <class Ar> void serializeVersion1(Ar& ar);
    template <class Ar> void serializeIds(Ar& ar);
    template <class Ar> void serializeLayerPositions(Ar& ar);
    template <class Ar> void serializeTitleKeys(Ar& ar);
    template <class Ar> void save(Ar& ar, unsigned version) const;
    template <class Ar> void load(Ar& ar, unsigned version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    ISystemSetupLayers* systemSetup() const;
    CurrentStatus* initCurrent();
    void resetKeyData();

    // One title or logo layer of the record together with its selection in the system setup; the
    // rules for selecting, protecting and taking a layer from a scene are the same for all four.
    struct Layer {
        int& id;
        bool& exist;
        bool& display;
        bool isProtected;
        std::function<int()> heldId;
        std::function<void(int)> setHeldId;
        std::function<bool()> heldDisplay;
        std::function<void(bool)> setHeldDisplay;
    };
    Layer titleLayer(KeyDefine::TITLE_NO_t no, ISystemSetupLayers& setup);
    Layer logoLayer(KeyDefine::LOGO_NO_t no, ISystemSetupLayers& setup);
    void selectLayer(const Layer& layer, ISystemSetupLayers& setup, int id);
    void protectLayer(const Layer& layer, ISystemSetupLayers& setup);
    void unprotectLayer(const Layer& layer);
    void layerFromScene(const Layer& layer, ISystemSetupLayers& setup, int id, bool itemExists,
                        bool sceneDisplay, bool sceneExist);
    void copyLogoData(KeyDefine::LOGO_NO_t no, const INextSceneManager* source);
    void copyTitleData(KeyDefine::TITLE_NO_t no);

    void getSceneData(const ProjectScene* scene);
    void setTitleData(KeyDefine::TITLE_NO_t no, const ProjectScene* scene);
    void setLogoData(KeyDefine::LOGO_NO_t no, const ProjectScene* scene);
    void setInput(const ProjectScene* scene);
    void setEffect(const ProjectScene* scene);
    void setEffectBGInput(const ProjectScene* scene);
    void setEffectFGInput(KeyDefine::FG_NO_t no, const ProjectScene* scene);
    void setAuxData(const ProjectScene* scene);
    void getLogosData(IProjectLogoListManager* logo1, IProjectLogoListManager* logo2);
    void getTitleData(KeyDefine::TITLE_NO_t no, IProjectTitleListManager* list, ITitleLibrary* resources,
                      ITitleLibrary* images);
    bool getInputTItleIsExist(bool& exist, const ProjectInput* input) const;
    void setCurrentSceneTitle(ProjectScene& scene, KeyDefine::TITLE_NO_t no) const;
    void setCurrentSceneLogo(ProjectScene& scene, KeyDefine::LOGO_NO_t no) const;

    void setTitleCaseAnimationProp(KeyDefine::TITLE_NO_t no, KeyDefine::TITLE_PROP_ID_t id, float value,
                                   ProjectTitle* title);
    void checkTitleListProp(KeyDefine::TITLE_NO_t no, KeyDefine::TITLE_PROP_ID_t id, float value, int port);
    void setTitleCaseImageProp(KeyDefine::TITLE_PROP_ID_t id, float value, std::wstring path);
    void setTitleCaseResourceProp(KeyDefine::TITLE_PROP_ID_t id, float value, std::wstring path);

    void subSave();
    void subLoad();

    // Layer members by selector: 0 the first layer, any other value the second.
    int& logoID(KeyDefine::LOGO_NO_t no) { return no == KeyDefine::LOGO1 ? miLogo1 : miLogo2; }
    bool& logoExist(KeyDefine::LOGO_NO_t no) {
        return no == KeyDefine::LOGO1 ? mbIsLogo1Exist : mbIsLogo2Exist;
    }
    bool& logoDisplay(KeyDefine::LOGO_NO_t no) {
        return no == KeyDefine::LOGO1 ? mbisLogo1Display : mbisLogo2Display;
    }
    int& titleID(KeyDefine::TITLE_NO_t no) { return no == KeyDefine::TITLE1 ? miTitle1 : miTitle2; }
    bool& titleExist(KeyDefine::TITLE_NO_t no) {
        return no == KeyDefine::TITLE1 ? mbIsTitle1Exist : mbIsTitle2Exist;
    }
    bool& titleDisplay(KeyDefine::TITLE_NO_t no) {
        return no == KeyDefine::TITLE1 ? mbisTitle1Display : mbisTitle2Display;
    }
    float& titleValue(KeyDefine::TITLE_NO_t no, KeyDefine::TITLE_PROP_ID_t id);

    mutable std::recursive_mutex mMutex;
    INextSceneLinks* mLinks = nullptr;
    XMLLoader* mXmlLoader = nullptr;
    ICurrentStatusListManager* mCurrentStatusManager = nullptr;
    CurrentStatus* mCurrentStatus = nullptr;

    // ---- stored in the B file (version 1), in this order ----
    int miISelectedSceneID = 0;
    int miISelectedInputID = 0;
    int miLogo1 = 0;
    int miLogo2 = 0;
    int miTitle1 = 0;
    int miTitle2 = 0;
    int miTheAux = 0;
    int miTheCameraSs = 0;
    int miTheEffect = 0;
    int miTheTrans = 0;
    std::string msCamUUID;
    float mflogo1PosX = 0.0f;
    float mflogo1PosY = 0.0f;
    bool mbisLogo1Display = false;
    float mflogo2PosX = 0.0f;
    float mflogo2PoxY = 0.0f;
    bool mbisLogo2Display = false;
    float mftitle1PosX = 0.0f;
    float mftitle1PosY = 0.0f;
    bool mbisTitle1Display = false;
    float mftitle2PosX = 0.0f;
    float mftitle2PosY = 0.0f;
    bool mbisTitle2Display = false;
    SceneCommonDefine::emTranslationType mfTransSpeed = SceneCommonDefine::TRANSLATION_NONE;
    bool mbIsLogo1Exist = false;
    bool mbIsLogo2Exist = false;
    bool mbIsTitle1Exist = false;
    bool mbIsTitle2Exist = false;
    bool mbIsCamSsExist = false;
    bool mbIsEffectExist = false;
    bool mbIsTransExist = false;
    bool mbIsAuxExist = false;
    // A fresh state has no foreground inputs.
    std::array<int, 2> mFGInputArray{{-1, -1}};
    int mBGInput = 0;
    bool mbIsAuxDisplay = false;
    bool mbIsEffectDisplay = false;
    bool mbIsCamSsDisplay = false;
    bool mbIsTransOn = false;
    std::array<SceneCommonDefine::tagSnapShotInfo_t, 2> mFGSnapShotInfoArray{{{0, false}, {0, false}}};
    SceneCommonDefine::tagSnapShotInfo_t mBGSnapShotInfo{0, false};
    bool mbIsPIP1SnapShotExist = false;
    bool mbIsPIP2SnapShotExist = false;
    bool mbIsBGSnapShotExist = false;
    float mfTItle1Clip = 0.0f;
    float mfTitle1Gain = 0.0f;
    float mfTitle1Density = kDefaultTitleDensity;
    float mfTItle2Clip = 0.0f;
    float mfTitle2Gain = 0.0f;
    float mfTitle2Density = kDefaultTitleDensity;
    SceneCommonDefine::tagChromakeyAutoArea mChromakeyAutoArea;
    SceneCommonDefine::tagSceneItemEffect mSceneItemEffect;

    // ---- not in the B file ----
    float mfeffectLeftPosX = 0.0f;
    float mfeffectLeftPosY = 0.0f;
    float mfeffectRightPosX = 0.0f;
    float mfeffectRightPosY = 0.0f;
    float mfEffectLeftWidth = 0.0f;
    float mfEffectLeftHeight = 0.0f;
    float mfEffectRightWidth = 0.0f;
    float mfEffectRightHeight = 0.0f;
    int miEffectBGSs = 0;
    int miEffectLeftSs = 0;
    int miEffectRightSs = 0;
    SceneCommonDefine::EFFECT_SIZE mEffectSize = SceneCommonDefine::EFFECT_SIZE_NONE;
    bool mbEmbeddedAudio = false;
    int miLastSs = -1;
    SceneCommonDefine::tagAutoTrackDisableOthers mAutoTrackDisableOthers;
    std::string mOldFilePath;
    // The older file whose unreadable content was said (once a spell: each save tries it again).
    std::string mToldUnreadable;
    std::string mBsxmlPath;
};

BOOST_CLASS_VERSION(NextSceneManager, 1)

// The version 1 layout, written by every save and read by the loader.
template <class Ar> void NextSceneManager::serializeVersion1(Ar& ar) {
    serializeIds(ar);
    serializeLayerPositions(ar);
    ar& BOOST_SERIALIZATION_NVP(mfTransSpeed);
    ar& BOOST_SERIALIZATION_NVP(mbIsLogo1Exist) & BOOST_SERIALIZATION_NVP(mbIsLogo2Exist) &
        BOOST_SERIALIZATION_NVP(mbIsTitle1Exist) & BOOST_SERIALIZATION_NVP(mbIsTitle2Exist) &
        BOOST_SERIALIZATION_NVP(mbIsCamSsExist) & BOOST_SERIALIZATION_NVP(mbIsEffectExist) &
        BOOST_SERIALIZATION_NVP(mbIsTransExist) & BOOST_SERIALIZATION_NVP(mbIsAuxExist);
    ar& BOOST_SERIALIZATION_NVP(mFGInputArray) & BOOST_SERIALIZATION_NVP(mBGInput);
    ar& BOOST_SERIALIZATION_NVP(mbIsAuxDisplay) & BOOST_SERIALIZATION_NVP(mbIsEffectDisplay) &
        BOOST_SERIALIZATION_NVP(mbIsCamSsDisplay) & BOOST_SERIALIZATION_NVP(mbIsTransOn);
    ar& BOOST_SERIALIZATION_NVP(mFGSnapShotInfoArray) & BOOST_SERIALIZATION_NVP(mBGSnapShotInfo);
    ar& BOOST_SERIALIZATION_NVP(mbIsPIP1SnapShotExist) & BOOST_SERIALIZATION_NVP(mbIsPIP2SnapShotExist) &
        BOOST_SERIALIZATION_NVP(mbIsBGSnapShotExist);
    serializeTitleKeys(ar);
    ar& BOOST_SERIALIZATION_NVP(mChromakeyAutoArea) & BOOST_SERIALIZATION_NVP(mSceneItemEffect);
}

// Elements 1 to 11 of both versions.
template <class Ar> void NextSceneManager::serializeIds(Ar& ar) {
    ar& BOOST_SERIALIZATION_NVP(miISelectedSceneID) & BOOST_SERIALIZATION_NVP(miISelectedInputID) &
        BOOST_SERIALIZATION_NVP(miLogo1) & BOOST_SERIALIZATION_NVP(miLogo2) &
        BOOST_SERIALIZATION_NVP(miTitle1) & BOOST_SERIALIZATION_NVP(miTitle2) &
        BOOST_SERIALIZATION_NVP(miTheAux) & BOOST_SERIALIZATION_NVP(miTheCameraSs) &
        BOOST_SERIALIZATION_NVP(miTheEffect) & BOOST_SERIALIZATION_NVP(miTheTrans) &
        BOOST_SERIALIZATION_NVP(msCamUUID);
}

// Elements 12 to 23 of both versions.
template <class Ar> void NextSceneManager::serializeLayerPositions(Ar& ar) {
    ar& BOOST_SERIALIZATION_NVP(mflogo1PosX) & BOOST_SERIALIZATION_NVP(mflogo1PosY) &
        BOOST_SERIALIZATION_NVP(mbisLogo1Display) & BOOST_SERIALIZATION_NVP(mflogo2PosX) &
        BOOST_SERIALIZATION_NVP(mflogo2PoxY) & BOOST_SERIALIZATION_NVP(mbisLogo2Display) &
        BOOST_SERIALIZATION_NVP(mftitle1PosX) & BOOST_SERIALIZATION_NVP(mftitle1PosY) &
        BOOST_SERIALIZATION_NVP(mbisTitle1Display) & BOOST_SERIALIZATION_NVP(mftitle2PosX) &
        BOOST_SERIALIZATION_NVP(mftitle2PosY) & BOOST_SERIALIZATION_NVP(mbisTitle2Display);
}

// The six title key values, last in version 0, before the key records in version 1.
template <class Ar> void NextSceneManager::serializeTitleKeys(Ar& ar) {
    ar& BOOST_SERIALIZATION_NVP(mfTItle1Clip) & BOOST_SERIALIZATION_NVP(mfTitle1Gain) &
        BOOST_SERIALIZATION_NVP(mfTitle1Density) & BOOST_SERIALIZATION_NVP(mfTItle2Clip) &
        BOOST_SERIALIZATION_NVP(mfTitle2Gain) & BOOST_SERIALIZATION_NVP(mfTitle2Density);
}

template <class Ar> void NextSceneManager::save(Ar& ar, unsigned) const {
    // The archive only reads the members while saving.
    const_cast<NextSceneManager*>(this)->serializeVersion1(ar);
}

template <class Ar> void NextSceneManager::load(Ar& ar, unsigned version) {
    using boost::serialization::make_nvp;
    BSXMLCheckVersion<NextSceneManager>(version);
    if (version >= 1) {
        serializeVersion1(ar);
        return;
    }
    serializeIds(ar);
    serializeLayerPositions(ar);
    // Version 0: the older effect layout, with the key values as flat members.
    SceneCommonDefine::tagSceneItemFG_t& f1 = mSceneItemEffect.fg1;
    SceneCommonDefine::tagSceneItemFG_t& f2 = mSceneItemEffect.fg2;
    ar >> BOOST_SERIALIZATION_NVP(mfeffectLeftPosX) >> BOOST_SERIALIZATION_NVP(mfeffectLeftPosY) >>
        BOOST_SERIALIZATION_NVP(mfeffectRightPosX) >> BOOST_SERIALIZATION_NVP(mfeffectRightPosY);
    ar >> BOOST_SERIALIZATION_NVP(mfTransSpeed);
    ar >> BOOST_SERIALIZATION_NVP(mbIsLogo1Exist) >> BOOST_SERIALIZATION_NVP(mbIsLogo2Exist) >>
        BOOST_SERIALIZATION_NVP(mbIsTitle1Exist) >> BOOST_SERIALIZATION_NVP(mbIsTitle2Exist) >>
        BOOST_SERIALIZATION_NVP(mbIsCamSsExist) >> BOOST_SERIALIZATION_NVP(mbIsEffectExist) >>
        BOOST_SERIALIZATION_NVP(mbIsTransExist) >> BOOST_SERIALIZATION_NVP(mbIsAuxExist);
    ar >> make_nvp("miEffectLeftInput", mFGInputArray[0]) >>
        make_nvp("miEffectRightInput", mFGInputArray[1]) >> make_nvp("miEffectBGInput", mBGInput);
    ar >> BOOST_SERIALIZATION_NVP(mfEffectLeftWidth) >> BOOST_SERIALIZATION_NVP(mfEffectLeftHeight) >>
        BOOST_SERIALIZATION_NVP(mfEffectRightWidth) >> BOOST_SERIALIZATION_NVP(mfEffectRightHeight);
    ar >> BOOST_SERIALIZATION_NVP(miEffectBGSs) >> BOOST_SERIALIZATION_NVP(miEffectLeftSs) >>
        BOOST_SERIALIZATION_NVP(miEffectRightSs);
    ar >> BOOST_SERIALIZATION_NVP(mChromakeyAutoArea);
    oldlayout::loadChromakey(ar, f1);
    oldlayout::loadPipHandles(ar, "mPip1", f1);
    ar >> make_nvp("mPip1IsCropOn", f1.crop.bIsOn) >> make_nvp("mPip1IsSizeOn", f1.tform.bIsOn) >>
        make_nvp("mPip1ResetType", f1.crop.eResetType);
    oldlayout::loadPipHandles(ar, "mPip2", f2);
    ar >> make_nvp("mPip2IsCropOn", f2.crop.bIsOn) >> make_nvp("mPip2IsBorderOn", f2.border.bIsOn) >>
        make_nvp("mPip2IsSizeOn", f2.tform.bIsOn) >> make_nvp("mPip2ResetType", f2.crop.eResetType);
    ar >> BOOST_SERIALIZATION_NVP(mbIsAuxDisplay) >> BOOST_SERIALIZATION_NVP(mbIsEffectDisplay) >>
        BOOST_SERIALIZATION_NVP(mbIsCamSsDisplay) >> BOOST_SERIALIZATION_NVP(mbIsTransOn);
    ar >> BOOST_SERIALIZATION_NVP(mEffectSize);
    ar >> make_nvp("mPIP1SnapShot", mFGSnapShotInfoArray[0].iID) >>
        make_nvp("mPIP2SnapShot", mFGSnapShotInfoArray[1].iID) >>
        make_nvp("mBGSnapShot", mBGSnapShotInfo.iID);
    ar >> make_nvp("mbIsPIP1SnapShotExist", mFGSnapShotInfoArray[0].bIsExist) >>
        make_nvp("mbIsPIP2SnapShotExist", mFGSnapShotInfoArray[1].bIsExist) >>
        make_nvp("mbIsBGSnapShotExist", mBGSnapShotInfo.bIsExist);
    serializeTitleKeys(ar);
}
