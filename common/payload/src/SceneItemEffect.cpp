// Effect-type defaults, FG property changes and the shared step of the older-layout conversions of
// the scene item effect record.
#include <payload/FGPropTable.h>
#include <payload/SceneCommonDefine.h>

namespace SceneCommonDefine {

namespace {

void setCrop(tagSceneItemFGCrop_t& crop, bool on, enChromaKeyCropResetType reset, float left, float right,
             float top, float bottom) {
    crop.bIsOn = on;
    crop.eResetType = reset;
    crop.cropParam.fLeft = left;
    crop.cropParam.fRight = right;
    crop.cropParam.fTop = top;
    crop.cropParam.fBottom = bottom;
}

void setTForm(tagSceneItemFGTForm_t& tform, bool on, float size, float x, float y) {
    tform.bIsOn = on;
    tform.fSize = size;
    tform.rotParam.bIsRotV = false;
    tform.rotParam.fAngle = 0.0f;
    tform.posParam.fPosX = x;
    tform.posParam.fPosY = y;
}

void setBorder(tagSceneItemFGBorder_t& border, bool on, float width) {
    border.bIsOn = on;
    border.fWidth = width;
    border.colorParam.fLum = 100.0f;
    border.colorParam.fSat = 0.0f;
    border.colorParam.fHue = 0.0f;
}

void borderDefault(tagSceneItemFGBorder_t& border) {
    setBorder(border, true, 50.0f);
}

// Foreground on with its chroma key disabled and full density.
void keyOnPlain(tagSceneItemFG_t& fg) {
    fg.bIsKeyOn = true;
    fg.chromakey.SetDisable();
    fg.density.fDensity = 100.0f;
}

struct PinpLayout {
    float l1, s1, x1, y1;
    bool c2;
    float l2, s2, x2, y2;
};

// Picture-in-picture layouts of effect types 3 to 11.
const PinpLayout kPinp[9] = {
    {-75.0f, 50.0f, -6.8f, 1.8f, true, -75.0f, 50.0f, 6.8f, 1.8f},
    {-73.1f, 27.78f, -11.4f, -5.85f, false, -100.0f, 80.0f, 1.6f, 0.9f},
    {-73.1f, 27.78f, -11.4f, 5.85f, false, -100.0f, 80.0f, 1.6f, -0.9f},
    {-75.0f, 25.0f, -11.4f, -2.25f, false, -100.0f, 70.0f, 3.2f, 1.8f},
    {-75.0f, 25.0f, -11.4f, 5.85f, false, -100.0f, 70.0f, 3.2f, 1.8f},
    {-56.25f, 52.78f, 9.9f, -2.7f, true, -75.0f, 90.0f, -3.6f, 0.0f},
    {-56.25f, 52.78f, 9.9f, 2.7f, true, -75.0f, 90.0f, -3.6f, 0.0f},
    {-75.0f, 25.0f, 11.4f, -5.85f, true, -75.0f, 90.0f, -3.6f, 0.0f},
    {-75.0f, 25.0f, 11.4f, 5.85f, true, -75.0f, 90.0f, -3.6f, 0.0f},
};

} // namespace

void tagSceneItemFGChromakeyCcParam_t::SetDisable() {
    *this = tagSceneItemFGChromakeyCcParam_t();
}

void tagSceneItemFGChromakey_t::SetDisable() {
    bIsOn = false;
    eMode = CHROMAKEY_MODE_MANUAL;
    bColorCancel = false;
    bDisableOthers = false;
    fClip = 0.0f;
    fGain = 0.0f;
    fHue = 0.0f;
    fDensity = 0.0f;
    ccParam.SetDisable();
}

void tagSceneItemFGDensity_t::SetDisable() {
    fDensity = 100.0f;
}

void tagSceneItemFGCrop_t::SetDisable() {
    setCrop(*this, false, RESET_TYPE_NO_CHOICE, -100.0f, 100.0f, 100.0f, -100.0f);
}

void tagSceneItemFGBorder_t::SetDisable() {
    setBorder(*this, false, 0.0f);
}

void tagSceneItemFGTForm_t::SetDisable() {
    setTForm(*this, false, 100.0f, 0.0f, 0.0f);
}

void tagSceneItemFG_t::SetDisable() {
    bIsKeyOn = false;
    chromakey.SetDisable();
    density.SetDisable();
    crop.SetDisable();
    border.SetDisable();
    tform.SetDisable();
}

void tagSceneItemEffect::SetDefaultValue() {
    setClearValue();
    setReadOnlyValue();
    setReadWriteValueDefault();
}

void tagSceneItemEffect::setClearValue() {
    bIsFGRevPriority = false;
    fg1.SetDisable();
    fg2.SetDisable();
}

void tagSceneItemEffect::setReadOnlyValue() {
    switch (iID) {
    case 1:
        keyOnPlain(fg1);
        fg2.SetDisable();
        break;
    case 2:
        keyOnPlain(fg1);
        keyOnPlain(fg2);
        break;
    case 12:
    case 13:
        fg1.bIsKeyOn = true;
        fg1.chromakey.bIsOn = true;
        fg1.density.fDensity = 100.0f;
        setBorder(fg1.border, false, 0.0f);
        if (iID == 12)
            fg2.SetDisable();
        else
            keyOnPlain(fg2);
        break;
    default:
        if (iID >= 3 && iID <= 11) {
            const PinpLayout& p = kPinp[iID - 3];
            keyOnPlain(fg1);
            setCrop(fg1.crop, true, RESET_TYPE_NO_CHOICE, p.l1, -p.l1, 100.0f, -100.0f);
            setTForm(fg1.tform, true, p.s1, p.x1, p.y1);
            keyOnPlain(fg2);
            setCrop(fg2.crop, p.c2, RESET_TYPE_NO_CHOICE, p.l2, -p.l2, 100.0f, -100.0f);
            setTForm(fg2.tform, true, p.s2, p.x2, p.y2);
        }
        break;
    }
}

void tagSceneItemEffect::setReadWriteValueDefault() {
    if (iID < 1 || iID > 13)
        return;
    bIsFGRevPriority = false;
    switch (iID) {
    case 1:
        fg1.density.fDensity = 100.0f;
        setCrop(fg1.crop, true, RESET_TYPE_4_3, -75.0f, 75.0f, 100.0f, -100.0f);
        borderDefault(fg1.border);
        setTForm(fg1.tform, true, 50.0f, 0.0f, 0.0f);
        break;
    case 2:
        fg1.density.fDensity = 100.0f;
        setCrop(fg1.crop, true, RESET_TYPE_4_3, -75.0f, 75.0f, 100.0f, -100.0f);
        borderDefault(fg1.border);
        setTForm(fg1.tform, true, 50.0f, -7.0f, -3.5f);
        fg2.density.fDensity = 100.0f;
        setCrop(fg2.crop, true, RESET_TYPE_4_3, -75.0f, 75.0f, 100.0f, -100.0f);
        borderDefault(fg2.border);
        setTForm(fg2.tform, true, 50.0f, 7.0f, 3.5f);
        break;
    case 12:
    case 13:
        fg1.chromakey.SetDisable();
        fg1.chromakey.bIsOn = true;
        fg1.chromakey.fDensity = 100.0f;
        setCrop(fg1.crop, false, RESET_TYPE_FULL, -100.0f, 100.0f, 100.0f, -100.0f);
        setTForm(fg1.tform, true, 100.0f, 0.0f, 0.0f);
        if (iID == 13) {
            borderDefault(fg2.border);
            setCrop(fg2.crop, false, RESET_TYPE_FULL, -100.0f, 100.0f, 100.0f, -100.0f);
            setTForm(fg2.tform, true, 25.0f, 8.0f, 4.5f);
        }
        break;
    default: // 3 to 11
        borderDefault(fg1.border);
        borderDefault(fg2.border);
        break;
    }
}

void tagSceneItemEffect::ConvertFromOlderLayout(const tagSceneItemEffect& old, int32_t effectSize,
                                                float fg1PosX, float fg1PosY, bool cropOn) {
    auto sizeStep = [&]() {
        fg1.tform.bIsOn = true;
        float width = 62.5f, size = 37.5f;
        if (effectSize == EFFECT_SIZE_LARGE) {
            width = 46.9f;
            size = 50.0f;
        } else if (effectSize == EFFECT_SIZE_SMALL) {
            width = 93.8f;
            size = 25.0f;
        }
        fg1.border.fWidth = width;
        fg1.tform.fSize = size;
        fg1.tform.posParam.fPosX = fg1PosX;
        fg1.tform.posParam.fPosY = fg1PosY;
    };
    switch (iID) {
    case 1:
        setCrop(fg1.crop, cropOn ? true : fg1.crop.bIsOn, RESET_TYPE_FULL, -100.0f, 100.0f, 100.0f, -100.0f);
        sizeStep();
        break;
    case 2:
        setCrop(fg1.crop, cropOn ? true : fg1.crop.bIsOn, RESET_TYPE_4_3, -75.0f, 75.0f, 100.0f, -100.0f);
        fg2.density.fDensity = 0.0f;
        sizeStep();
        break;
    case 4:
    case 5:
        fg1.border.bIsOn = true;
        fg1.border.fWidth = 93.8f;
        fg2.border.bIsOn = false;
        break;
    case 8:
    case 9:
        fg1.border.bIsOn = true;
        fg1.border.fWidth = 44.4f;
        fg2.border.bIsOn = false;
        break;
    case 12:
    case 13: {
        // The older layout kept the chroma-key values the operator had set; put them back over the
        // defaults (the on flag and the mode stay those of the type).
        const bool on = fg1.chromakey.bIsOn;
        const enChromaKeyMode mode = fg1.chromakey.eMode;
        fg1.chromakey = old.fg1.chromakey;
        fg1.chromakey.bIsOn = on;
        fg1.chromakey.eMode = mode;
        fg1.crop = old.fg1.crop;
        fg1.tform.bIsOn = old.fg1.tform.bIsOn;
        fg1.tform.fSize = old.fg1.tform.fSize;
        fg1.tform.posParam = old.fg1.tform.posParam;
        if (iID == 13) {
            fg2.crop = old.fg2.crop;
            fg2.border.bIsOn = old.fg2.border.bIsOn;
            fg2.tform.bIsOn = old.fg2.tform.bIsOn;
            fg2.tform.fSize = old.fg2.tform.fSize;
            fg2.tform.posParam = old.fg2.tform.posParam;
            fg2.border.fWidth = 50.0f;
        }
        break;
    }
    default:
        fg1.border.bIsOn = false;
        fg2.border.bIsOn = false;
        break;
    }
}

void tagSceneItemEffect::SetFGProp(const tagFGProp& prop) {
    if (const FGPropTable::Row* row = FGPropTable::find(prop.ePropID))
        FGPropTable::set(*row, *this, prop);
}

bool tagSceneItemEffect::GetPropAnalog(KeyDefine::FG_NO_t fgNo, KeyDefine::FG_PROP_ID_t id,
                                       float& value) const {
    const FGPropTable::Row* row = FGPropTable::find(id);
    return row && FGPropTable::getFloat(*row, *this, fgNo, value);
}

} // namespace SceneCommonDefine
