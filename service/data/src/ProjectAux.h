// One source the project offers for the AUX output.
#pragma once

#include "BSXML.h"

#include <payload/SceneCommonDefine.h>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include <string>

class ProjectAux {
public:
    int getID() const { return mAuxID; }
    void setID(int id) { mAuxID = id; }
    std::wstring getName() const { return mName; }
    void setName(std::wstring name) { mName = name; }
    SceneCommonDefine::AUXTYPE getType() const { return mType; }
    void setType(SceneCommonDefine::AUXTYPE type) { mType = type; }
    int getInputID() const { return mInputID; }
    void setInputID(int id) { mInputID = id; }
    std::wstring getPath() const { return mPath; }
    void setPath(std::wstring path) { mPath = path; }
    std::wstring getThumbnailPath() const { return mThumbnailPath; }
    void setThumbnailPath(std::wstring path) { mThumbnailPath = path; }
    bool getIsLock() const { return mIsLock; }
    void setIsLock(bool lock) { mIsLock = lock; }
    bool getIsAnimate() const { return mIsAnimate; }
    void setIsAnimate(bool animate) { mIsAnimate = animate; }

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<ProjectAux>(version);
        ar& BOOST_SERIALIZATION_NVP(mAuxID);
        ar& BOOST_SERIALIZATION_NVP(mName);
        ar& BOOST_SERIALIZATION_NVP(mType);
        ar& BOOST_SERIALIZATION_NVP(mInputID);
        ar& BOOST_SERIALIZATION_NVP(mPath);
        ar& BOOST_SERIALIZATION_NVP(mThumbnailPath);
        ar& BOOST_SERIALIZATION_NVP(mIsLock);
        ar& BOOST_SERIALIZATION_NVP(mIsAnimate);
        if (Ar::is_loading::value)
            BSXMLPointeeLoaded(this);
    }

private:
    int mAuxID = -1;
    std::wstring mName;
    SceneCommonDefine::AUXTYPE mType = static_cast<SceneCommonDefine::AUXTYPE>(0);
    int mInputID = -1;
    std::wstring mPath;
    std::wstring mThumbnailPath;
    bool mIsLock = false;
    bool mIsAnimate = false;
};

BSXML_POINTEE(ProjectAux)
