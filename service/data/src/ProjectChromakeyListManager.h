// Chroma-key settings of the current project, stored as ChromakeySettingB.xml beside the older
// ChromakeySetting.xml they were once migrated from.
#pragma once

#include "BSXML.h"
#include <svcdata/IProjectChromakeyListManager.h>

#include <string>

class IXMLLoader;

class ProjectChromakeyListManager : public IProjectChromakeyListManager {
public:
    static constexpr int kKeys = 2;
    static constexpr int kForegrounds = 3;

    ProjectChromakeyListManager();
    ~ProjectChromakeyListManager() override = default;
    ProjectChromakeyListManager(const ProjectChromakeyListManager&) = delete;
    ProjectChromakeyListManager& operator=(const ProjectChromakeyListManager&) = delete;

    bool load(std::wstring path) override;
    // Writes the B file beside the file the settings were loaded from; false before any load.
    bool save() override;
    bool getMode(int key) override;
    bool getColorCancel(int key) override;
    bool getOnlyView(int key) override;
    float getClip(int key) override;
    float getGain(int key) override;
    float getHue(int key) override;
    float getDensity(int key) override;
    float getCcClip(int key) override;
    float getCcGain(int key) override;
    float getCcLum(int key) override;
    float getCcSat(int key) override;
    float getCcHue(int key) override;
    float getYbLum(int key) override;
    float getYbClip(int key) override;
    float getYbGain(int key) override;
    void setMode(int key, SceneCommonDefine::enChromaKeyMode mode) override;
    void setColorCancel(int key, bool on) override;
    void setOnlyView(int key, bool on) override;
    void setClip(int key, float v) override;
    void setGain(int key, float v) override;
    void setHue(int key, float v) override;
    void setDensity(int key, float v) override;
    void setChromakeyAutoInfo(int key, const SceneCommonDefine::tagChromakeyAutoInfo& info) override;
    bool getIsCropOn(int fg) override;
    bool getIsBorderOn(int fg) override;
    float getHundleLeft(int fg) override;
    float getHundleRight(int fg) override;
    float getHundleTop(int fg) override;
    float getHundleButtom(int fg) override;
    SceneCommonDefine::enChromaKeyCropResetType getResetType(int fg) override;
    void setIsCropOn(int fg, bool on) override;
    void setIsBorderOn(int fg, bool on) override;
    void setHundleLeft(int fg, float v) override;
    void setHundleRight(int fg, float v) override;
    void setHundleTop(int fg, float v) override;
    void setHundleButtom(int fg, float v) override;
    void setResetType(int fg, SceneCommonDefine::enChromaKeyCropResetType type) override;
    bool getIsResizer(int fg) override;
    float getSize(int fg) override;
    float getHundleX(int fg) override;
    float getHundleY(int fg) override;
    void setIsResizer(int fg, bool on) override;
    void setSize(int fg, float v) override;
    void setHundleX(int fg, float v) override;
    void setHundleY(int fg, float v) override;

    bool loadOld(std::string path);
    bool getChromakey1Attribute();
    bool getChromakey2Attribute();
    void getChromakeyAttribute(int key);
    void getCropAttribute(int fg);
    void getSizeAndPositionAttribute(int fg);

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<ProjectChromakeyListManager>(version);
        ar& BOOST_SERIALIZATION_NVP(mColorCancel);
        ar& BOOST_SERIALIZATION_NVP(mOnlyView);
        ar& BOOST_SERIALIZATION_NVP(mClip);
        ar& BOOST_SERIALIZATION_NVP(mGain);
        ar& BOOST_SERIALIZATION_NVP(mHue);
        ar& BOOST_SERIALIZATION_NVP(mDensity);
        ar& BOOST_SERIALIZATION_NVP(mCcClip);
        ar& BOOST_SERIALIZATION_NVP(mCcGain);
        ar& BOOST_SERIALIZATION_NVP(mCcLum);
        ar& BOOST_SERIALIZATION_NVP(mCcSat);
        ar& BOOST_SERIALIZATION_NVP(mCcHue);
        ar& BOOST_SERIALIZATION_NVP(mYbLum);
        ar& BOOST_SERIALIZATION_NVP(mYbClip);
        ar& BOOST_SERIALIZATION_NVP(mYbGain);
        ar& BOOST_SERIALIZATION_NVP(mCropOn);
        ar& BOOST_SERIALIZATION_NVP(mBorderOn);
        ar& BOOST_SERIALIZATION_NVP(mHundleLeft);
        ar& BOOST_SERIALIZATION_NVP(mHundleRight);
        ar& BOOST_SERIALIZATION_NVP(mHundleTop);
        ar& BOOST_SERIALIZATION_NVP(mHundleButtom);
        ar& BOOST_SERIALIZATION_NVP(mReset);
        ar& BOOST_SERIALIZATION_NVP(mResizer);
        ar& BOOST_SERIALIZATION_NVP(mSize);
        ar& BOOST_SERIALIZATION_NVP(mHundleX);
        ar& BOOST_SERIALIZATION_NVP(mHundleY);
    }

private:
    // The mode is neither stored nor in the older file; it starts as manual.
    SceneCommonDefine::enChromaKeyMode mMode[kKeys] = {SceneCommonDefine::CHROMAKEY_MODE_MANUAL,
                                                       SceneCommonDefine::CHROMAKEY_MODE_MANUAL};
    bool mColorCancel[kKeys] = {false, false};
    bool mOnlyView[kKeys] = {false, false};
    float mClip[kKeys] = {0.0f, 0.0f};
    float mGain[kKeys] = {0.0f, 0.0f};
    float mHue[kKeys] = {0.0f, 0.0f};
    float mDensity[kKeys] = {100.0f, 100.0f};
    float mCcClip[kKeys] = {0.0f, 0.0f};
    float mCcGain[kKeys] = {0.0f, 0.0f};
    float mCcLum[kKeys] = {0.0f, 0.0f};
    float mCcSat[kKeys] = {0.0f, 0.0f};
    float mCcHue[kKeys] = {0.0f, 0.0f};
    float mYbLum[kKeys] = {0.0f, 0.0f};
    float mYbClip[kKeys] = {0.0f, 0.0f};
    float mYbGain[kKeys] = {0.0f, 0.0f};
    bool mCropOn[kForegrounds] = {false, false, false};
    bool mBorderOn[kForegrounds] = {false, false, false};
    float mHundleLeft[kForegrounds] = {-100.0f, -100.0f, -100.0f};
    float mHundleRight[kForegrounds] = {100.0f, 100.0f, 100.0f};
    float mHundleTop[kForegrounds] = {100.0f, 100.0f, 100.0f};
    float mHundleButtom[kForegrounds] = {-100.0f, -100.0f, -100.0f};
    SceneCommonDefine::enChromaKeyCropResetType mReset[kForegrounds] = {SceneCommonDefine::RESET_TYPE_FULL,
                                                                        SceneCommonDefine::RESET_TYPE_FULL,
                                                                        SceneCommonDefine::RESET_TYPE_FULL};
    bool mResizer[kForegrounds] = {false, false, false};
    float mSize[kForegrounds] = {50.0f, 50.0f, 50.0f};
    float mHundleX[kForegrounds] = {0.0f, 0.0f, 0.0f};
    float mHundleY[kForegrounds] = {0.0f, 0.0f, 0.0f};
    IXMLLoader* mXmlLoader;
    std::string mFilePath;
};

inline bool BSXMLReadOldForm(ProjectChromakeyListManager& list, const std::string& oldPath) {
    return list.loadOld(oldPath);
}
