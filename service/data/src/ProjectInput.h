// One source of the input list: a card input, colour bar, black, title picture, titler title or
// media-player source, named by its id in scenes and in the live composition state.
#pragma once

#include "BSXML.h"

#include <payload/SceneCommonDefineLists.h>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/version.hpp>

#include <string>

class ProjectInput {
public:
    int getID() const { return mInputID; }
    void setID(int id) { mInputID = id; }
    SceneCommonDefine::emCommonInputType getType() const { return mType; }
    void setType(SceneCommonDefine::emCommonInputType type) { mType = type; }
    std::wstring getPath() const { return mPath; }
    void setPath(std::wstring path) { mPath = path; }
    int getPortNum() const { return mPortNum; }
    void setPortNum(int port) { mPortNum = port; }
    std::wstring getThumbnailPath() const { return mThumbnailPath; }
    void setThumbnailPath(std::wstring path) { mThumbnailPath = path; }
    std::wstring getName() const { return mName; }
    void setName(std::wstring name) { mName = name; }

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<ProjectInput>(version);
        ar& BOOST_SERIALIZATION_NVP(mInputID);
        ar& BOOST_SERIALIZATION_NVP(mType);
        ar& BOOST_SERIALIZATION_NVP(mPath);
        ar& BOOST_SERIALIZATION_NVP(mPortNum);
        ar& BOOST_SERIALIZATION_NVP(mThumbnailPath);
        ar& BOOST_SERIALIZATION_NVP(mName);
        if (Ar::is_loading::value)
            BSXMLPointeeLoaded(this);
    }

private:
    int mInputID = -1;
    SceneCommonDefine::emCommonInputType mType = SceneCommonDefine::COMMON_INPUT_UNKNOW;
    std::wstring mPath;
    int mPortNum = -1;
    std::wstring mThumbnailPath;
    std::wstring mName;
};

BSXML_POINTEE(ProjectInput)
