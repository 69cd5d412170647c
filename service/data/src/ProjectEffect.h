// One picture-in-picture layout of the effect list.
#pragma once

#include "BSXML.h"

#include <payload/SceneCommonDefineLists.h>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include <string>

class ProjectEffect {
public:
    int getID() const { return mID; }
    void setID(int id) { mID = id; }
    std::wstring getName() const { return mName; }
    void setName(std::wstring v) { mName = v; }
    std::wstring getBGPath() const { return mBGPath; }
    void setBGPath(std::wstring v) { mBGPath = v; }
    std::wstring getDetail() const { return mDetail; }
    void setDetail(std::wstring v) { mDetail = v; }
    std::wstring getThumbnailPath() const { return mThumbnailPath; }
    void setThumbnailPath(std::wstring v) { mThumbnailPath = v; }
    SceneCommonDefine::EFFECT_EFFECTTYPE getEffectType() const { return meffectType; }
    void setEffectType(SceneCommonDefine::EFFECT_EFFECTTYPE v) { meffectType = v; }
    bool getEnableResize() const { return mEnableResize; }
    void setEnableResize(bool v) { mEnableResize = v; }
    bool getHasEdge() const { return mhasEdge; }
    void setHasEdge(bool v) { mhasEdge = v; }
    float getFGPosX1() const { return mFGPosX1; }
    void setFGPosX1(float v) { mFGPosX1 = v; }
    float getFGPosY1() const { return mFGPosY1; }
    void setFGPosY1(float v) { mFGPosY1 = v; }
    std::wstring getPIP1Path() const { return mPIP1Path; }
    void setPIP1Path(std::wstring v) { mPIP1Path = v; }
    float getFGPosX2() const { return mFGPosX2; }
    void setFGPosX2(float v) { mFGPosX2 = v; }
    float getFGPosY2() const { return mFGPosY2; }
    void setFGPosY2(float v) { mFGPosY2 = v; }
    std::wstring getPIP2Path() const { return mPIP2Path; }
    void setPIP2Path(std::wstring v) { mPIP2Path = v; }
    SceneCommonDefine::EFFECT_SIZE getSize() const { return mSize; }
    void setSize(SceneCommonDefine::EFFECT_SIZE v) { mSize = v; }

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<ProjectEffect>(version);
        ar& BOOST_SERIALIZATION_NVP(mID);
        ar& BOOST_SERIALIZATION_NVP(mName);
        ar& BOOST_SERIALIZATION_NVP(mBGPath);
        ar& BOOST_SERIALIZATION_NVP(mDetail);
        ar& BOOST_SERIALIZATION_NVP(mThumbnailPath);
        ar& BOOST_SERIALIZATION_NVP(meffectType);
        ar& BOOST_SERIALIZATION_NVP(mEnableResize);
        ar& BOOST_SERIALIZATION_NVP(mhasEdge);
        ar& BOOST_SERIALIZATION_NVP(mFGPosX1);
        ar& BOOST_SERIALIZATION_NVP(mFGPosY1);
        ar& BOOST_SERIALIZATION_NVP(mPIP1Path);
        ar& BOOST_SERIALIZATION_NVP(mFGPosX2);
        ar& BOOST_SERIALIZATION_NVP(mFGPosY2);
        ar& BOOST_SERIALIZATION_NVP(mPIP2Path);
        ar& BOOST_SERIALIZATION_NVP(mSize);
        if (Ar::is_loading::value)
            BSXMLPointeeLoaded(this);
    }

private:
    int mID = 0;
    std::wstring mName;
    std::wstring mBGPath;
    std::wstring mDetail;
    std::wstring mThumbnailPath;
    SceneCommonDefine::EFFECT_EFFECTTYPE meffectType = SceneCommonDefine::NO_EFFECTTYPE;
    bool mEnableResize = false;
    bool mhasEdge = false;
    float mFGPosX1 = 0.0f;
    float mFGPosY1 = 0.0f;
    std::wstring mPIP1Path;
    float mFGPosX2 = 0.0f;
    float mFGPosY2 = 0.0f;
    std::wstring mPIP2Path;
    SceneCommonDefine::EFFECT_SIZE mSize = SceneCommonDefine::EFFECT_SIZE_NONE;
};

BSXML_POINTEE(ProjectEffect)
