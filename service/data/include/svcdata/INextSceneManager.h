// One live scene state (the preview NEXT or the programme PGM), as the services see it.
#pragma once

#include <payload/KeyDefine.h>
#include <payload/SceneCommonDefine.h>

#include <string>

class ProjectScene;

class INextSceneManager {
public:
    virtual ~INextSceneManager() = default;

    // Older "NEXT" (isNext) or "PGM" node of CurrentStatus.xml.
    virtual bool initialize(std::string path, bool isNext) = 0;
    // Writes the older node, then the B file; true only when both were written.
    virtual bool save(bool isNext) = 0;
    virtual bool selectScene(int id) = 0;
    virtual bool selectInput(int id) = 0;
    virtual bool selectLogo(KeyDefine::LOGO_NO_t no, int id) = 0;
    virtual bool selectTitle(KeyDefine::TITLE_NO_t no, int id) = 0;
    virtual bool setTransType(int type) = 0;
    virtual bool selectEffect(int id) = 0;
    virtual bool selectAux(int id) = 0;
    virtual bool selectEffectBGInput(int id) = 0;
    virtual bool selectEffectFGInput(KeyDefine::FG_NO_t no, int id) = 0;
    virtual bool setLogoStatus(KeyDefine::LOGO_NO_t no, bool display) = 0;
    virtual bool setTitleStatus(KeyDefine::TITLE_NO_t no, bool display) = 0;
    virtual bool setCameraSsOn(bool on) = 0;
    virtual bool setTransStatus(bool on) = 0;
    virtual bool setTransSpeed(SceneCommonDefine::emTranslationType speed) = 0;
    virtual bool setAuxStatus(bool display) = 0;
    virtual bool changeLogoPos(KeyDefine::LOGO_NO_t no, float x, float y) = 0;
    virtual void setChromakeyAutoArea(const SceneCommonDefine::tagChromakeyAutoArea& area) = 0;
    virtual bool changeChromakeyCcParam(const SceneCommonDefine::tagSceneItemFGChromakeyCcParam_t& cc) = 0;
    virtual bool changeFGProp(const SceneCommonDefine::tagFGProp& prop) = 0;
    virtual bool deleteLogo(KeyDefine::LOGO_NO_t no) = 0;
    virtual bool deleteTitle(KeyDefine::TITLE_NO_t no) = 0;
    virtual bool deleteTrans() = 0;
    virtual bool deleteCameraSs() = 0;
    virtual bool deleteCameraSsFG(KeyDefine::FG_NO_t no) = 0;
    virtual bool deleteAux() = 0;
    virtual bool deleteEffect() = 0;
    virtual bool setCurrentScene(ProjectScene& scene) const = 0;
    virtual void setFGSnapShot(KeyDefine::FG_NO_t no, int id) = 0;
    virtual void setBGSnapShot(int id) = 0;
    virtual void setIsFGSnapShotExist(KeyDefine::FG_NO_t no, bool exist) = 0;
    virtual void setIsBGSnapShotExist(bool exist) = 0;
    virtual void setTitleProp(KeyDefine::TITLE_NO_t no, KeyDefine::TITLE_PROP_ID_t id, float value) = 0;
    virtual void setAuxByMisc(int id, bool display) = 0;
    virtual void removeLogo1(int id) = 0;
    virtual void removeLogo2(int id) = 0;
    virtual void removeTitle1(int id) = 0;
    virtual void removeTitle2(int id) = 0;
    virtual void removeAUX(int id) = 0;
    virtual void removeInput(int id) = 0;
    virtual void setSelectedInputID(int id) = 0;
    virtual void resetData() = 0;
    // The take: called on PGM with NEXT as the source.
    virtual void copyData(const INextSceneManager* source) = 0;
    virtual void copyLogoProperty(KeyDefine::LOGO_NO_t no, float x, float y) = 0;
    virtual void copyTitleProperty(KeyDefine::TITLE_NO_t no, const KeyDefine::TitleInfo_t& info) = 0;
    virtual void copyEmbeddedAudio(bool on) = 0;
    virtual void settheTitleIsProtect(KeyDefine::TITLE_NO_t no, bool protect) = 0;
    virtual void settheLogoIsProtect(KeyDefine::LOGO_NO_t no, bool protect) = 0;
    virtual void setAutoTrackDisableOthers(const SceneCommonDefine::tagAutoTrackDisableOthers& v) = 0;
    virtual const SceneCommonDefine::tagSceneItemEffect& getSceneItemEffect() const = 0;
    virtual void getChromakeyAutoArea(SceneCommonDefine::tagChromakeyAutoArea& area) const = 0;
    virtual bool getCurrentLogo1Pos(float& x, float& y) const = 0;
    virtual bool getCurrentLogo2Pos(float& x, float& y) const = 0;
    virtual int getSelectedInputID() const = 0;
    virtual int getBGInputID() const = 0;
    virtual int getFGInputID(KeyDefine::FG_NO_t no) const = 0;
    virtual bool getIsEffectExist() const = 0;
    virtual int getEffectID() const = 0;
    virtual const SceneCommonDefine::tagSnapShotInfo_t& getBGSnapShotInfo() const = 0;
    virtual const SceneCommonDefine::tagSnapShotInfo_t& getFGSnapShotInfo(KeyDefine::FG_NO_t no) const = 0;
    virtual SceneCommonDefine::emTranslationType getTransSpeed() const = 0;
    virtual bool getIsTitleExist(KeyDefine::TITLE_NO_t no) const = 0;
    virtual bool getIsTitleDisplay(KeyDefine::TITLE_NO_t no) const = 0;
    virtual int getTitleID(KeyDefine::TITLE_NO_t no) const = 0;
    virtual float getTitleClip(KeyDefine::TITLE_NO_t no) const = 0;
    virtual float getTitleDensity(KeyDefine::TITLE_NO_t no) const = 0;
    virtual float getTitleGain(KeyDefine::TITLE_NO_t no) const = 0;
    virtual int getTransType() const = 0;
    virtual bool getIsLogoExist(KeyDefine::LOGO_NO_t no) const = 0;
    virtual bool getIsLogoDisplay(KeyDefine::LOGO_NO_t no) const = 0;
    virtual int getLogoID(KeyDefine::LOGO_NO_t no) const = 0;
    virtual float getLogoPosX(KeyDefine::LOGO_NO_t no) const = 0;
    virtual float getLogoPosY(KeyDefine::LOGO_NO_t no) const = 0;
    virtual bool getAuxIsExist() const = 0;
    virtual bool getAuxIsDisplay() const = 0;
    virtual bool getEmbeddedAudio() const = 0;
    virtual void getProtectIDTitle(KeyDefine::TITLE_NO_t no, int& id) const = 0;
    virtual void getProtectIDLogo(KeyDefine::LOGO_NO_t no, int& id) const = 0;
    virtual bool getTitleIsProtect(KeyDefine::TITLE_NO_t no) const = 0;
    virtual bool getLogoIsProtect(KeyDefine::LOGO_NO_t no) const = 0;
    virtual bool getOptionIsDisplayTitle(KeyDefine::TITLE_NO_t no, bool& display) const = 0;
    virtual bool getOptionIsDisplayLogo(KeyDefine::LOGO_NO_t no, bool& display) const = 0;
    virtual int getLastSs() const = 0;
    virtual int gettheLogoID(KeyDefine::LOGO_NO_t no) const = 0;
    virtual int gettheTitleID(KeyDefine::TITLE_NO_t no) const = 0;
    virtual int getAuxID() const = 0;
    virtual void setBsxmlPath(std::string path) = 0;
    // The older file whose "NEXT"/"PGM" node save() keeps current, when the state came from its B file.
    virtual void setOldFilePath(std::string path) = 0;
    virtual bool loadBsxml() = 0;
    virtual bool saveBsxml() = 0;
};
