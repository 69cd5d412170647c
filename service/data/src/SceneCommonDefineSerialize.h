// Stored form of the scene payload records inside B files: one element per member, in the order
// below, with the class versions the files carry. Older chroma-key (version 0: "bOnlyView") and
// rotation records (version 0: "bIsHAxis") are still read; every write uses the current versions.
#pragma once

#include "BSXML.h"
#include <payload/SceneCommonDefine.h>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_free.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/version.hpp>

BOOST_CLASS_VERSION(SceneCommonDefine::tagSceneItemFGChromakey_t, 1)
BOOST_CLASS_VERSION(SceneCommonDefine::tagSceneItemFGTFormRotParam_t, 1)

namespace boost {
namespace serialization {

template <class Ar>
void serialize(Ar& ar, SceneCommonDefine::tagSceneItemFGChromakeyCcParam_t& r, unsigned version) {
    BSXMLCheckVersion<SceneCommonDefine::tagSceneItemFGChromakeyCcParam_t>(version);
    ar& make_nvp("fccClip", r.fccClip);
    ar& make_nvp("fccGain", r.fccGain);
    ar& make_nvp("fccLum", r.fccLum);
    ar& make_nvp("fccSat", r.fccSat);
    ar& make_nvp("fccHue", r.fccHue);
    ar& make_nvp("fybLum", r.fybLum);
    ar& make_nvp("fybClip", r.fybClip);
    ar& make_nvp("fybGain", r.fybGain);
}

template <class Ar>
void serialize(Ar& ar, SceneCommonDefine::tagSceneItemFGChromakey_t& r, unsigned version) {
    BSXMLCheckVersion<SceneCommonDefine::tagSceneItemFGChromakey_t>(version);
    ar& make_nvp("bIsOn", r.bIsOn);
    ar& make_nvp("eMode", r.eMode);
    ar& make_nvp("bColorCancel", r.bColorCancel);
    if (version == 0)
        ar& make_nvp("bOnlyView", r.bDisableOthers);
    else
        ar& make_nvp("bDisableOthers", r.bDisableOthers);
    ar& make_nvp("fClip", r.fClip);
    ar& make_nvp("fGain", r.fGain);
    ar& make_nvp("fHue", r.fHue);
    ar& make_nvp("fDensity", r.fDensity);
    ar& make_nvp("ccParam", r.ccParam);
}

template <class Ar> void serialize(Ar& ar, SceneCommonDefine::tagSceneItemFGDensity_t& r, unsigned version) {
    BSXMLCheckVersion<SceneCommonDefine::tagSceneItemFGDensity_t>(version);
    ar& make_nvp("fDensity", r.fDensity);
}

template <class Ar>
void serialize(Ar& ar, SceneCommonDefine::tagSceneItemFGCropParam_t& r, unsigned version) {
    BSXMLCheckVersion<SceneCommonDefine::tagSceneItemFGCropParam_t>(version);
    ar& make_nvp("fLeft", r.fLeft);
    ar& make_nvp("fRight", r.fRight);
    ar& make_nvp("fTop", r.fTop);
    ar& make_nvp("fBottom", r.fBottom);
}

template <class Ar> void serialize(Ar& ar, SceneCommonDefine::tagSceneItemFGCrop_t& r, unsigned version) {
    BSXMLCheckVersion<SceneCommonDefine::tagSceneItemFGCrop_t>(version);
    ar& make_nvp("bIsOn", r.bIsOn);
    ar& make_nvp("eResetType", r.eResetType);
    ar& make_nvp("cropParam", r.cropParam);
}

template <class Ar>
void serialize(Ar& ar, SceneCommonDefine::tagSceneItemFGBorderColorParam_t& r, unsigned version) {
    BSXMLCheckVersion<SceneCommonDefine::tagSceneItemFGBorderColorParam_t>(version);
    ar& make_nvp("fLum", r.fLum);
    ar& make_nvp("fSat", r.fSat);
    ar& make_nvp("fHue", r.fHue);
}

template <class Ar> void serialize(Ar& ar, SceneCommonDefine::tagSceneItemFGBorder_t& r, unsigned version) {
    BSXMLCheckVersion<SceneCommonDefine::tagSceneItemFGBorder_t>(version);
    ar& make_nvp("bIsOn", r.bIsOn);
    ar& make_nvp("fWidth", r.fWidth);
    ar& make_nvp("colorParam", r.colorParam);
}

template <class Ar>
void serialize(Ar& ar, SceneCommonDefine::tagSceneItemFGTFormRotParam_t& r, unsigned version) {
    BSXMLCheckVersion<SceneCommonDefine::tagSceneItemFGTFormRotParam_t>(version);
    if (version == 0)
        ar& make_nvp("bIsHAxis", r.bIsRotV);
    else
        ar& make_nvp("bIsRotV", r.bIsRotV);
    ar& make_nvp("fAngle", r.fAngle);
}

template <class Ar>
void serialize(Ar& ar, SceneCommonDefine::tagSceneItemFGTFormPosParam_t& r, unsigned version) {
    BSXMLCheckVersion<SceneCommonDefine::tagSceneItemFGTFormPosParam_t>(version);
    ar& make_nvp("fPosX", r.fPosX);
    ar& make_nvp("fPosY", r.fPosY);
}

template <class Ar> void serialize(Ar& ar, SceneCommonDefine::tagSceneItemFGTForm_t& r, unsigned version) {
    BSXMLCheckVersion<SceneCommonDefine::tagSceneItemFGTForm_t>(version);
    ar& make_nvp("bIsOn", r.bIsOn);
    ar& make_nvp("fSize", r.fSize);
    ar& make_nvp("rotParam", r.rotParam);
    ar& make_nvp("posParam", r.posParam);
}

template <class Ar> void serialize(Ar& ar, SceneCommonDefine::tagSceneItemFG_t& r, unsigned version) {
    BSXMLCheckVersion<SceneCommonDefine::tagSceneItemFG_t>(version);
    ar& make_nvp("fgNo", r.fgNo);
    ar& make_nvp("bIsKeyOn", r.bIsKeyOn);
    ar& make_nvp("chromakey", r.chromakey);
    ar& make_nvp("density", r.density);
    ar& make_nvp("crop", r.crop);
    ar& make_nvp("border", r.border);
    ar& make_nvp("tform", r.tform);
}

template <class Ar> void serialize(Ar& ar, SceneCommonDefine::tagSceneItemEffect& r, unsigned version) {
    BSXMLCheckVersion<SceneCommonDefine::tagSceneItemEffect>(version);
    ar& make_nvp("iID", r.iID);
    ar& make_nvp("bIsFGRevPriority", r.bIsFGRevPriority);
    ar& make_nvp("fg1", r.fg1);
    ar& make_nvp("fg2", r.fg2);
}

template <class Ar> void serialize(Ar& ar, SceneCommonDefine::tagSnapShotInfo_t& r, unsigned version) {
    BSXMLCheckVersion<SceneCommonDefine::tagSnapShotInfo_t>(version);
    ar& make_nvp("iID", r.iID);
    ar& make_nvp("bIsExist", r.bIsExist);
}

template <class Ar> void serialize(Ar& ar, SceneCommonDefine::tagEffectInfo_t& r, unsigned version) {
    BSXMLCheckVersion<SceneCommonDefine::tagEffectInfo_t>(version);
    ar& make_nvp("name", r.name);
    ar& make_nvp("detail", r.detail);
    ar& make_nvp("thumbnailPath", r.thumbnailPath);
}

template <class Ar> void serialize(Ar& ar, SceneCommonDefine::tagEffectPattern_t& r, unsigned version) {
    BSXMLCheckVersion<SceneCommonDefine::tagEffectPattern_t>(version);
    ar& make_nvp("effect", r.effect);
    ar& make_nvp("info", r.info);
}

template <class Ar> void serialize(Ar& ar, SceneCommonDefine::tagChromakeyAutoArea& r, unsigned version) {
    BSXMLCheckVersion<SceneCommonDefine::tagChromakeyAutoArea>(version);
    ar& make_nvp("clientID", r.clientID);
    ar& make_nvp("fCentX", r.fCentX);
    ar& make_nvp("fCentY", r.fCentY);
    ar& make_nvp("fSize", r.fSize);
}

} // namespace serialization
} // namespace boost

// The flat key members of the older (version 0) scene layouts, shared by the project scene and the
// live scene files: the chroma-key values and the crop and position handles of one picture-in-picture.
namespace oldlayout {

template <class Ar> void loadChromakey(Ar& ar, SceneCommonDefine::tagSceneItemFG_t& fg) {
    using boost::serialization::make_nvp;
    ar >> make_nvp("mColorCancel", fg.chromakey.bColorCancel) >>
        make_nvp("mOnlyView", fg.chromakey.bDisableOthers);
    ar >> make_nvp("mClip", fg.chromakey.fClip) >> make_nvp("mGain", fg.chromakey.fGain) >>
        make_nvp("mHue", fg.chromakey.fHue) >> make_nvp("mDensity", fg.chromakey.fDensity);
    SceneCommonDefine::tagSceneItemFGChromakeyCcParam_t& cc = fg.chromakey.ccParam;
    ar >> make_nvp("mCcClip", cc.fccClip) >> make_nvp("mCcGain", cc.fccGain) >>
        make_nvp("mCcLum", cc.fccLum) >> make_nvp("mCcSat", cc.fccSat) >> make_nvp("mCcHue", cc.fccHue) >>
        make_nvp("mYbLum", cc.fybLum) >> make_nvp("mYbClip", cc.fybClip) >> make_nvp("mYbGain", cc.fybGain);
}

// pip: "mPip1" or "mPip2"
template <class Ar>
void loadPipHandles(Ar& ar, const std::string& pip, SceneCommonDefine::tagSceneItemFG_t& fg) {
    using boost::serialization::make_nvp;
    const std::string left = pip + "HundleLeft", right = pip + "HundleRight", top = pip + "HundleTop",
                      bottom = pip + "HundleButtom", size = pip + "Size", x = pip + "HundleX",
                      y = pip + "HundleY";
    ar >> make_nvp(left.c_str(), fg.crop.cropParam.fLeft) >>
        make_nvp(right.c_str(), fg.crop.cropParam.fRight) >> make_nvp(top.c_str(), fg.crop.cropParam.fTop) >>
        make_nvp(bottom.c_str(), fg.crop.cropParam.fBottom);
    ar >> make_nvp(size.c_str(), fg.tform.fSize) >> make_nvp(x.c_str(), fg.tform.posParam.fPosX) >>
        make_nvp(y.c_str(), fg.tform.posParam.fPosY);
}

} // namespace oldlayout
