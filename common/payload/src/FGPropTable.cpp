// The foreground key property table (see FGPropTable.h).
#include <payload/FGPropTable.h>

#include <cstring>

using SceneCommonDefine::tagSceneItemEffect;
using SceneCommonDefine::tagSceneItemFG_t;
using namespace KeyDefine;

namespace FGPropTable {

namespace {

tagSceneItemFG_t& fgOf(tagSceneItemEffect& e, FG_NO_t fg) {
    return fg == FG1 ? e.fg1 : e.fg2;
}

#define FIELD(expr)                                                                                          \
    [](tagSceneItemEffect& e, FG_NO_t n) -> void* {                                                          \
        tagSceneItemFG_t& fg = fgOf(e, n);                                                                   \
        (void)fg;                                                                                            \
        return &(expr);                                                                                      \
    }

const Row kRows[] = {
    {UNKNOWN, "UNKNOWN", Field::None, nullptr},
    {NOP, "NOP", Field::None, nullptr},
    {SW_CRK_RESET, "SW_CRK_RESET", Field::None, nullptr},
    {SW_CRK_IS_CC_ON, "SW_CRK_IS_CC_ON", Field::Bool, FIELD(fg.chromakey.bColorCancel)},
    {SW_CRK_IS_DISABLE_OTHERS_ON, "SW_CRK_IS_DISABLE_OTHERS_ON", Field::Bool,
     FIELD(fg.chromakey.bDisableOthers)},
    {MODE_CRK, "MODE_CRK", Field::ChromaMode, FIELD(fg.chromakey.eMode)},
    {AN_CRK_CLIP, "AN_CRK_CLIP", Field::Float, FIELD(fg.chromakey.fClip)},
    {AN_CRK_GAIN, "AN_CRK_GAIN", Field::Float, FIELD(fg.chromakey.fGain)},
    {AN_CRK_HUE, "AN_CRK_HUE", Field::Float, FIELD(fg.chromakey.fHue)},
    {AN_CRK_DENSITY, "AN_CRK_DENSITY", Field::Float, FIELD(fg.chromakey.fDensity)},
    {SW_DENSITY_RESET, "SW_DENSITY_RESET", Field::None, nullptr},
    {SW_DENSITY_IS_REV_PRI, "SW_DENSITY_IS_REV_PRI", Field::Bool, FIELD(e.bIsFGRevPriority)},
    {AN_DENSITY_DENSITY, "AN_DENSITY_DENSITY", Field::Float, FIELD(fg.density.fDensity)},
    {SW_CROP_IS_ON, "SW_CROP_IS_ON", Field::Bool, FIELD(fg.crop.bIsOn)},
    {MODE_CROP_RESET, "MODE_CROP_RESET", Field::CropReset, FIELD(fg.crop.eResetType)},
    {AN_CROP_LEFT, "AN_CROP_LEFT", Field::Float, FIELD(fg.crop.cropParam.fLeft)},
    {AN_CROP_RIGHT, "AN_CROP_RIGHT", Field::Float, FIELD(fg.crop.cropParam.fRight)},
    {AN_CROP_TOP, "AN_CROP_TOP", Field::Float, FIELD(fg.crop.cropParam.fTop)},
    {AN_CROP_BOTTOM, "AN_CROP_BOTTOM", Field::Float, FIELD(fg.crop.cropParam.fBottom)},
    {SW_BORDER_RESET, "SW_BORDER_RESET", Field::None, nullptr},
    {SW_BORDER_IS_ON, "SW_BORDER_IS_ON", Field::Bool, FIELD(fg.border.bIsOn)},
    {AN_BORDER_WIDTH, "AN_BORDER_WIDTH", Field::Float, FIELD(fg.border.fWidth)},
    {AN_BORDER_LUM, "AN_BORDER_LUM", Field::Float, FIELD(fg.border.colorParam.fLum)},
    {AN_BORDER_SAT, "AN_BORDER_SAT", Field::Float, FIELD(fg.border.colorParam.fSat)},
    {AN_BORDER_HUE, "AN_BORDER_HUE", Field::Float, FIELD(fg.border.colorParam.fHue)},
    {SW_TFORM_RESET, "SW_TFORM_RESET", Field::None, nullptr},
    {SW_TFORM_IS_ON, "SW_TFORM_IS_ON", Field::Bool, FIELD(fg.tform.bIsOn)},
    {AN_TFORM_SIZE, "AN_TFORM_SIZE", Field::Float, FIELD(fg.tform.fSize)},
    {SW_TFORM_ROT_IS_ROT_V, "SW_TFORM_ROT_IS_ROT_V", Field::Bool, FIELD(fg.tform.rotParam.bIsRotV)},
    {AN_TFORM_ROT_ANGLE, "AN_TFORM_ROT_ANGLE", Field::Float, FIELD(fg.tform.rotParam.fAngle)},
    {AN_TFORM_POS_X, "AN_TFORM_POS_X", Field::Float, FIELD(fg.tform.posParam.fPosX)},
    {AN_TFORM_POS_Y, "AN_TFORM_POS_Y", Field::Float, FIELD(fg.tform.posParam.fPosY)},
    {SW_IS_KEY_ON, "SW_IS_KEY_ON", Field::Bool, FIELD(fg.bIsKeyOn)},
    {SW_IS_CRK, "SW_IS_CRK", Field::Bool, FIELD(fg.chromakey.bIsOn)},
    {SW_IS_RESIZER_ON, "SW_IS_RESIZER_ON", Field::None, nullptr},
    // The chroma key's mask and the crop share one rectangle: the crop fields.
    {SW_CRK_IS_MASK_ON, "SW_CRK_IS_MASK_ON", Field::Bool, FIELD(fg.crop.bIsOn)},
    {AN_CRK_MASK_LEFT, "AN_CRK_MASK_LEFT", Field::Float, FIELD(fg.crop.cropParam.fLeft)},
    {AN_CRK_MASK_RIGHT, "AN_CRK_MASK_RIGHT", Field::Float, FIELD(fg.crop.cropParam.fRight)},
    {AN_CRK_MASK_TOP, "AN_CRK_MASK_TOP", Field::Float, FIELD(fg.crop.cropParam.fTop)},
    {AN_CRK_MASK_BOTTOM, "AN_CRK_MASK_BOTTOM", Field::Float, FIELD(fg.crop.cropParam.fBottom)},
    {AN_CRK_CC_LUM, "AN_CRK_CC_LUM", Field::Float, FIELD(fg.chromakey.ccParam.fccLum)},
    {AN_CRK_CC_SAT, "AN_CRK_CC_SAT", Field::Float, FIELD(fg.chromakey.ccParam.fccSat)},
    {AN_CRK_CC_HUE, "AN_CRK_CC_HUE", Field::Float, FIELD(fg.chromakey.ccParam.fccHue)},
    {AN_CRK_WIN_CROP, "AN_CRK_WIN_CROP", Field::None, nullptr},
    {AN_CRK_WIN_ANGLE, "AN_CRK_WIN_ANGLE", Field::None, nullptr},
};

#undef FIELD

static_assert(sizeof kRows / sizeof kRows[0] == 45, "the property table has 45 ids");

// The reading side takes a const record: the accessors only form an address.
tagSceneItemEffect& writable(const tagSceneItemEffect& e) {
    return const_cast<tagSceneItemEffect&>(e);
}

} // namespace

const Row* rows(size_t& count) {
    count = sizeof kRows / sizeof kRows[0];
    return kRows;
}

const Row* find(int32_t id) {
    for (const Row& r : kRows)
        if (r.id == id)
            return &r;
    return nullptr;
}

bool getFloat(const Row& row, const tagSceneItemEffect& effect, FG_NO_t fg, float& value) {
    if (row.field != Field::Float || !row.at)
        return false;
    value = *static_cast<const float*>(row.at(writable(effect), fg));
    return true;
}

bool getBool(const Row& row, const tagSceneItemEffect& effect, FG_NO_t fg, bool& value) {
    if (row.field != Field::Bool || !row.at)
        return false;
    value = *static_cast<const bool*>(row.at(writable(effect), fg));
    return true;
}

bool getMode(const Row& row, const tagSceneItemEffect& effect, FG_NO_t fg, int32_t& value) {
    if (!row.at)
        return false;
    if (row.field == Field::ChromaMode)
        value = *static_cast<const SceneCommonDefine::enChromaKeyMode*>(row.at(writable(effect), fg));
    else if (row.field == Field::CropReset)
        value =
            *static_cast<const SceneCommonDefine::enChromaKeyCropResetType*>(row.at(writable(effect), fg));
    else
        return false;
    return true;
}

void set(const Row& row, tagSceneItemEffect& effect, const SceneCommonDefine::tagFGProp& prop) {
    if (!row.at)
        return;
    void* field = row.at(effect, prop.eFGNo);
    switch (row.field) {
    case Field::Float:
        *static_cast<float*>(field) = prop.fValue;
        break;
    case Field::Bool:
        *static_cast<bool*>(field) = prop.bValue;
        break;
    case Field::ChromaMode:
        *static_cast<SceneCommonDefine::enChromaKeyMode*>(field) =
            static_cast<SceneCommonDefine::enChromaKeyMode>(prop.iValue);
        break;
    case Field::CropReset:
        *static_cast<SceneCommonDefine::enChromaKeyCropResetType*>(field) =
            static_cast<SceneCommonDefine::enChromaKeyCropResetType>(prop.iValue);
        break;
    case Field::None:
        break;
    }
}

} // namespace FGPropTable

namespace KeyDefine {

const char* GetFGPropName(int32_t id) {
    const FGPropTable::Row* row = FGPropTable::find(id);
    return row ? row->name : "Unknown";
}

} // namespace KeyDefine
