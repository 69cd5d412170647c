// One PTZ camera's stored settings. The object is exactly one CameraCtrl::tagCameraSetting record
// and nothing else (no virtual functions): the camera controller copies the whole 48-byte record in
// and out and writes single members by their place in it. Stored at class version 1 as the record
// ("mSetting"); the flat version-0 form of older B files is still read.
#pragma once

#include "BSXML.h"
#include <payload/images/CameraSetting.h>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/version.hpp>

#include <cstddef>
#include <type_traits>

class CameraSetting {
public:
    CameraSetting();

    void setID(int id) { mSetting.iID = id; }
    int getID() const { return mSetting.iID; }
    void setIsBackLight(bool on) { mSetting.camera.bIsBackLightOn = on; }
    void setIsFocusAuto(bool on) { mSetting.camera.bIsFocusAuto = on; }
    void setIsIrisAuto(bool on) { mSetting.camera.bIsIrisAuto = on; }
    void setIsAWB(bool on) { mSetting.camera.bIsAWBOn = on; }
    void setIsPanReverse(bool on) { mSetting.camera.bIsPanReverse = on; }
    void setIsTiltReverse(bool on) { mSetting.camera.bIsTiltReverse = on; }
    void setWhiteBalance(CameraCtrl::emWhiteBalance mode) { mSetting.camera.eWBMode = mode; }
    // Gains are whole numbers: the value is truncated toward zero.
    void setRGValue(float value) { mSetting.camera.iRGainLevel = toGain(value); }
    void setBGValue(float value) { mSetting.camera.iBGainLevel = toGain(value); }
    // Sets the tracking values of presets 1 to 3; any other preset changes nothing.
    void applyAutoTrackPreset();

    // The whole record, for the camera controller (the tracking members have no setters).
    CameraCtrl::tagCameraSetting& getSetting() { return mSetting; }
    const CameraCtrl::tagCameraSetting& getSetting() const { return mSetting; }

    template <class Ar> void save(Ar& ar, unsigned version) const;
    template <class Ar> void load(Ar& ar, unsigned version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    static int toGain(float value);

private:
    template <class Ar> void loadVersion0(Ar& ar);

    CameraCtrl::tagCameraSetting mSetting;
};

static_assert(sizeof(CameraSetting) == sizeof(CameraCtrl::tagCameraSetting),
              "CameraSetting is the record only");
static_assert(std::is_standard_layout<CameraSetting>::value, "CameraSetting must keep the record's layout");

BOOST_CLASS_VERSION(CameraSetting, 1)
BSXML_POINTEE(CameraSetting)

namespace boost {
namespace serialization {

template <class Ar> void serialize(Ar& ar, CameraCtrl::tagCameraSettingCamera& r, unsigned version) {
    BSXMLCheckVersion<CameraCtrl::tagCameraSettingCamera>(version);
    ar& make_nvp("bIsBackLightOn", r.bIsBackLightOn);
    ar& make_nvp("bIsFocusAuto", r.bIsFocusAuto);
    ar& make_nvp("bIsIrisAuto", r.bIsIrisAuto);
    ar& make_nvp("bIsAWBOn", r.bIsAWBOn);
    ar& make_nvp("bIsPanReverse", r.bIsPanReverse);
    ar& make_nvp("bIsTiltReverse", r.bIsTiltReverse);
    ar& make_nvp("eWBMode", r.eWBMode);
    ar& make_nvp("iBGainLevel", r.iBGainLevel);
    ar& make_nvp("iRGainLevel", r.iRGainLevel);
}

template <class Ar> void serialize(Ar& ar, CameraCtrl::tagCameraSettingAutoTrack& r, unsigned version) {
    BSXMLCheckVersion<CameraCtrl::tagCameraSettingAutoTrack>(version);
    ar& make_nvp("ePresetId", r.ePresetId);
    ar& make_nvp("eAspectRatioId", r.eAspectRatioId);
    ar& make_nvp("iSize", r.iSize);
    ar& make_nvp("iSpeed", r.iSpeed);
    ar& make_nvp("ePositionOffsetId", r.ePositionOffsetId);
    ar& make_nvp("bIsStabilize", r.bIsStabilize);
}

template <class Ar> void serialize(Ar& ar, CameraCtrl::tagCameraSetting& r, unsigned version) {
    BSXMLCheckVersion<CameraCtrl::tagCameraSetting>(version);
    ar& make_nvp("iID", r.iID);
    ar& make_nvp("camera", r.camera);
    ar& make_nvp("autoTrack", r.autoTrack);
}

} // namespace serialization
} // namespace boost

template <class Ar> void CameraSetting::save(Ar& ar, unsigned) const {
    ar& BOOST_SERIALIZATION_NVP(mSetting);
}

template <class Ar> void CameraSetting::load(Ar& ar, unsigned version) {
    BSXMLCheckVersion<CameraSetting>(version);
    if (version == 0)
        loadVersion0(ar);
    else
        ar& BOOST_SERIALIZATION_NVP(mSetting);
    BSXMLPointeeLoaded(this);
}

// The flat form of class version 0; the tracking members keep the constructor's values (preset 2).
template <class Ar> void CameraSetting::loadVersion0(Ar& ar) {
    using boost::serialization::make_nvp;
    CameraCtrl::tagCameraSettingCamera& c = mSetting.camera;
    float rg = 0.0f;
    float bg = 0.0f;
    ar& make_nvp("mID", mSetting.iID);
    ar& make_nvp("mIsBackLight", c.bIsBackLightOn);
    ar& make_nvp("mIsIrisAuto", c.bIsIrisAuto);
    ar& make_nvp("mIsAWB", c.bIsAWBOn);
    ar& make_nvp("mIsPanReverse", c.bIsPanReverse);
    ar& make_nvp("mIsTiltReverse", c.bIsTiltReverse);
    ar& make_nvp("mRGValue", rg);
    ar& make_nvp("mBGValue", bg);
    ar& make_nvp("mIsFocusAuto", c.bIsFocusAuto);
    ar& make_nvp("mWhiteBalance", c.eWBMode);
    setRGValue(rg);
    setBGValue(bg);
}
