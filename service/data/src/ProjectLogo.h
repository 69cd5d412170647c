// One logo of logo list 1 or 2: a picture of the logo library and its position in the picture.
#pragma once

#include "BSXML.h"

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include <string>

class ProjectLogo {
public:
    virtual ~ProjectLogo() = default;
    virtual void setID(int id) { mID = id; }
    virtual void setName(std::wstring name) { mName = name; }
    virtual void setPath(std::wstring path) { mPath = path; }
    virtual void setPosX(float x) { mPosX = x; }
    virtual void setPosY(float y) { mPosY = y; }
    virtual int getID() const { return mID; }
    virtual std::wstring getName() const { return mName; }
    virtual std::wstring getPath() const { return mPath; }
    virtual float getPosX() const { return mPosX; }
    virtual float getPosY() const { return mPosY; }

    // Where a new logo sits, and where the logo services put a logo back.
    static constexpr float kDefaultPosX = 13.325f;
    static constexpr float kDefaultPosY = 6.32494f;

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<ProjectLogo>(version);
        ar& BOOST_SERIALIZATION_NVP(mID);
        ar& BOOST_SERIALIZATION_NVP(mName);
        ar& BOOST_SERIALIZATION_NVP(mPath);
        ar& BOOST_SERIALIZATION_NVP(mPosX);
        ar& BOOST_SERIALIZATION_NVP(mPosY);
        if (Ar::is_loading::value)
            BSXMLPointeeLoaded(this);
    }

private:
    int mID = -1;
    std::wstring mName;
    std::wstring mPath;
    float mPosX = kDefaultPosX;
    float mPosY = kDefaultPosY;
};

BSXML_POINTEE(ProjectLogo)
