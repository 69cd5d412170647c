// One scene transition of the project's catalogue (class version 0 inside the transition list's
// B file).
#pragma once

#include "BSXML.h"

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include <string>

class ProjectTrans {
public:
    int getID() const { return mTransID; }
    void setID(int id) { mTransID = id; }
    std::wstring getThumbnail() const { return mThumbnail; }
    void setThumbnail(std::wstring v) { mThumbnail = std::move(v); }
    std::wstring getName() const { return mName; }
    void setName(std::wstring v) { mName = std::move(v); }
    std::wstring getDetail() const { return mDetail; }
    void setDetail(std::wstring v) { mDetail = std::move(v); }

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<ProjectTrans>(version);
        ar& BOOST_SERIALIZATION_NVP(mTransID);
        ar& BOOST_SERIALIZATION_NVP(mThumbnail);
        ar& BOOST_SERIALIZATION_NVP(mName);
        ar& BOOST_SERIALIZATION_NVP(mDetail);
        if (Ar::is_loading::value)
            BSXMLPointeeLoaded(this);
    }

private:
    int mTransID = 0;
    std::wstring mThumbnail;
    std::wstring mName;
    std::wstring mDetail;
};

BSXML_POINTEE(ProjectTrans)

// The attributes of one "trans" element of the older "Trans.xml", as text.
struct ProjectTransInfo_t {
    std::string strID;
    std::string strPath;
    std::string strName;
    std::string strDetail;
};
