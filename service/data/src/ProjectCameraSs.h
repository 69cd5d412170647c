// One stored camera position preset (snapshot) of a project: camera number, preset number, name,
// thumbnail, detail text, what the preset holds, and the camera's white balance.
#pragma once

#include "BSXML.h"

#include <payload/CameraCtrlWhiteBalance.h>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include <string>

class ProjectCameraSs {
public:
    int getUUID() const { return mUUID; }
    void setUUID(int v) { mUUID = v; }
    int getID() const { return mID; }
    void setID(int v) { mID = v; }
    std::wstring getName() const { return mName; }
    void setName(std::wstring v) { mName = v; }
    std::wstring getThumbnailPath() const { return mThumbnailPath; }
    void setThumbnailPath(std::wstring v) { mThumbnailPath = v; }
    std::wstring getDetail() const { return mDetail; }
    void setDetail(std::wstring v) { mDetail = v; }
    bool getIsEmpty() const { return mIsEmpty; }
    void setIsEmpty(bool v) { mIsEmpty = v; }
    bool getIsPanTiltEnable() const { return mIsPanTiltEnable; }
    void setIsPanTiltEnable(bool v) { mIsPanTiltEnable = v; }
    bool getIsZoomEnable() const { return mIsZoomEnable; }
    void setIsZoomEnable(bool v) { mIsZoomEnable = v; }
    CameraCtrl::emWhiteBalance getWhiteBalance() const { return mWhiteBalance; }
    void setWhiteBalance(CameraCtrl::emWhiteBalance v) { mWhiteBalance = v; }

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<ProjectCameraSs>(version);
        ar& BOOST_SERIALIZATION_NVP(mUUID);
        ar& BOOST_SERIALIZATION_NVP(mID);
        ar& BOOST_SERIALIZATION_NVP(mName);
        ar& BOOST_SERIALIZATION_NVP(mThumbnailPath);
        ar& BOOST_SERIALIZATION_NVP(mDetail);
        ar& BOOST_SERIALIZATION_NVP(mIsEmpty);
        ar& BOOST_SERIALIZATION_NVP(mIsPanTiltEnable);
        ar& BOOST_SERIALIZATION_NVP(mIsZoomEnable);
        ar& BOOST_SERIALIZATION_NVP(mWhiteBalance);
        if (Ar::is_loading::value)
            BSXMLPointeeLoaded(this);
    }

private:
    int mUUID = 0;
    int mID = 0;
    std::wstring mName;
    std::wstring mThumbnailPath;
    std::wstring mDetail;
    bool mIsEmpty = false;
    bool mIsPanTiltEnable = false;
    bool mIsZoomEnable = false;
    CameraCtrl::emWhiteBalance mWhiteBalance = CameraCtrl::WB_DISABLE;
};

BSXML_POINTEE(ProjectCameraSs)
