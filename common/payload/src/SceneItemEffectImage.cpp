// Field-by-field byte image of the scene item effect record. Writing goes into a zeroed buffer so
// padding bytes are always 0; reading accepts only a buffer of exactly the image size.
#include <payload/images/SceneItemEffect.h>

#include "ImageBytes.h"

#include <cstring>

namespace SceneCommonDefine {

namespace {

using payload_image::Reader;
using payload_image::Writer;

// Offsets inside one FG record; checked against the struct by the header's static_asserts.
void putFG(Writer& w, size_t o, const tagSceneItemFG_t& fg) {
    w.i32(o + 0, fg.fgNo);
    w.b(o + 4, fg.bIsKeyOn);
    const tagSceneItemFGChromakey_t& c = fg.chromakey;
    w.b(o + 8, c.bIsOn);
    w.i32(o + 12, c.eMode);
    w.b(o + 16, c.bColorCancel);
    w.b(o + 17, c.bDisableOthers);
    w.f32(o + 20, c.fClip);
    w.f32(o + 24, c.fGain);
    w.f32(o + 28, c.fHue);
    w.f32(o + 32, c.fDensity);
    const float cc[8] = {c.ccParam.fccClip, c.ccParam.fccGain, c.ccParam.fccLum,  c.ccParam.fccSat,
                         c.ccParam.fccHue,  c.ccParam.fybLum,  c.ccParam.fybClip, c.ccParam.fybGain};
    for (int i = 0; i < 8; ++i)
        w.f32(o + 36 + 4 * i, cc[i]);
    w.f32(o + 68, fg.density.fDensity);
    w.b(o + 72, fg.crop.bIsOn);
    w.i32(o + 76, fg.crop.eResetType);
    w.f32(o + 80, fg.crop.cropParam.fLeft);
    w.f32(o + 84, fg.crop.cropParam.fRight);
    w.f32(o + 88, fg.crop.cropParam.fTop);
    w.f32(o + 92, fg.crop.cropParam.fBottom);
    w.b(o + 96, fg.border.bIsOn);
    w.f32(o + 100, fg.border.fWidth);
    w.f32(o + 104, fg.border.colorParam.fLum);
    w.f32(o + 108, fg.border.colorParam.fSat);
    w.f32(o + 112, fg.border.colorParam.fHue);
    w.b(o + 116, fg.tform.bIsOn);
    w.f32(o + 120, fg.tform.fSize);
    w.b(o + 124, fg.tform.rotParam.bIsRotV);
    w.f32(o + 128, fg.tform.rotParam.fAngle);
    w.f32(o + 132, fg.tform.posParam.fPosX);
    w.f32(o + 136, fg.tform.posParam.fPosY);
}

void getFG(const Reader& r, size_t o, tagSceneItemFG_t& fg) {
    fg.fgNo = static_cast<KeyDefine::FG_NO_t>(r.i32(o + 0));
    fg.bIsKeyOn = r.b(o + 4);
    tagSceneItemFGChromakey_t& c = fg.chromakey;
    c.bIsOn = r.b(o + 8);
    c.eMode = static_cast<enChromaKeyMode>(r.i32(o + 12));
    c.bColorCancel = r.b(o + 16);
    c.bDisableOthers = r.b(o + 17);
    c.fClip = r.f32(o + 20);
    c.fGain = r.f32(o + 24);
    c.fHue = r.f32(o + 28);
    c.fDensity = r.f32(o + 32);
    float* cc[8] = {&c.ccParam.fccClip, &c.ccParam.fccGain, &c.ccParam.fccLum,  &c.ccParam.fccSat,
                    &c.ccParam.fccHue,  &c.ccParam.fybLum,  &c.ccParam.fybClip, &c.ccParam.fybGain};
    for (int i = 0; i < 8; ++i)
        *cc[i] = r.f32(o + 36 + 4 * i);
    fg.density.fDensity = r.f32(o + 68);
    fg.crop.bIsOn = r.b(o + 72);
    fg.crop.eResetType = static_cast<enChromaKeyCropResetType>(r.i32(o + 76));
    fg.crop.cropParam.fLeft = r.f32(o + 80);
    fg.crop.cropParam.fRight = r.f32(o + 84);
    fg.crop.cropParam.fTop = r.f32(o + 88);
    fg.crop.cropParam.fBottom = r.f32(o + 92);
    fg.border.bIsOn = r.b(o + 96);
    fg.border.fWidth = r.f32(o + 100);
    fg.border.colorParam.fLum = r.f32(o + 104);
    fg.border.colorParam.fSat = r.f32(o + 108);
    fg.border.colorParam.fHue = r.f32(o + 112);
    fg.tform.bIsOn = r.b(o + 116);
    fg.tform.fSize = r.f32(o + 120);
    fg.tform.rotParam.bIsRotV = r.b(o + 124);
    fg.tform.rotParam.fAngle = r.f32(o + 128);
    fg.tform.posParam.fPosX = r.f32(o + 132);
    fg.tform.posParam.fPosY = r.f32(o + 136);
}

} // namespace

void writeImage(const tagSceneItemFG_t& fg, uint8_t* out) {
    std::memset(out, 0, kSceneItemFGImageSize);
    Writer w(out);
    putFG(w, 0, fg);
}

void writeImage(const tagSceneItemEffect& effect, uint8_t* out) {
    std::memset(out, 0, kSceneItemEffectImageSize);
    Writer w(out);
    w.i32(0, effect.iID);
    w.b(4, effect.bIsFGRevPriority);
    putFG(w, 8, effect.fg1);
    putFG(w, 148, effect.fg2);
}

bool readImage(const uint8_t* data, size_t len, tagSceneItemFG_t& fg) {
    if (!data || len != kSceneItemFGImageSize)
        return false;
    getFG(Reader(data), 0, fg);
    return true;
}

bool readImage(const uint8_t* data, size_t len, tagSceneItemEffect& effect) {
    if (!data || len != kSceneItemEffectImageSize)
        return false;
    Reader r(data);
    effect.iID = r.i32(0);
    effect.bIsFGRevPriority = r.b(4);
    getFG(r, 8, effect.fg1);
    getFG(r, 148, effect.fg2);
    return true;
}

} // namespace SceneCommonDefine
