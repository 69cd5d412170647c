// One title of title list 1 or 2: a title picture, a titler title or an input used as a title,
// with its key values.
#pragma once

#include "BSXML.h"

#include <payload/KeyDefine.h>
#include <payload/SceneCommonDefineLists.h>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include <string>

class ProjectTitle {
public:
    int getID() const { return miID; }
    void setID(int id) { miID = id; }
    std::wstring getName() const { return mwstrName; }
    void setName(std::wstring name) { mwstrName = name; }
    std::wstring getPath() const { return mwstrPath; }
    void setPath(std::wstring path) { mwstrPath = path; }
    SceneCommonDefine::emTitleType getType() const { return mType; }
    void setType(SceneCommonDefine::emTitleType type) { mType = type; }
    int getPortNum() const { return mPortNum; }
    void setPortNum(int port) { mPortNum = port; }
    float getClip() const { return mClip; }
    void setClip(float v) { mClip = v; }
    float getGain() const { return mGain; }
    void setGain(float v) { mGain = v; }
    float getDensity() const { return mDensity; }
    void setDensity(float v) { mDensity = v; }

    void setProp(KeyDefine::TITLE_PROP_ID_t id, float value);
    float getProp(KeyDefine::TITLE_PROP_ID_t id) const;
    void getTitleInfo(KeyDefine::TitleInfo_t& info) const;

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<ProjectTitle>(version);
        ar& BOOST_SERIALIZATION_NVP(miID);
        ar& BOOST_SERIALIZATION_NVP(mwstrName);
        ar& BOOST_SERIALIZATION_NVP(mwstrPath);
        ar& BOOST_SERIALIZATION_NVP(mType);
        ar& BOOST_SERIALIZATION_NVP(mPortNum);
        ar& BOOST_SERIALIZATION_NVP(mClip);
        ar& BOOST_SERIALIZATION_NVP(mGain);
        ar& BOOST_SERIALIZATION_NVP(mDensity);
        if (Ar::is_loading::value)
            BSXMLPointeeLoaded(this);
    }

private:
    int miID = -1;
    std::wstring mwstrName;
    std::wstring mwstrPath;
    SceneCommonDefine::emTitleType mType = SceneCommonDefine::TitleType_unknow;
    int mPortNum = -1;
    float mClip = 0.0f;
    float mGain = 0.0f;
    float mDensity = 100.0f;
};

BSXML_POINTEE(ProjectTitle)
