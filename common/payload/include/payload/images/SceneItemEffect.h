// The key settings of a scene (`tagSceneItemEffect`, 288 bytes). Their bytes travel unchanged inside
// scene payloads between the back-end and the panels, so the layout is fixed: fixed-width members,
// explicit padding, and static_asserts on size and every offset. Use writeImage/readImage to move
// the record through a byte buffer; never memcpy the struct (its padding is not zeroed).
#pragma once

#include <payload/KeyDefine.h>

#include <cfloat>
#include <cstddef>
#include <cstdint>

class ProjectScene;

namespace SceneCommonDefine {

// Chroma-key mode as sent by the panels (0 manual, 1 auto); other values are stored unchanged.
enum enChromaKeyMode : int32_t { CHROMAKEY_MODE_MANUAL = 0, CHROMAKEY_MODE_AUTO = 1 };

// The crop a chroma-key reset returns to: 0 full picture, 1 4:3 area, 2 no choice.
enum enChromaKeyCropResetType : int32_t { RESET_TYPE_FULL = 0, RESET_TYPE_4_3 = 1, RESET_TYPE_NO_CHOICE = 2 };

struct tagFGProp;

struct tagSceneItemFGChromakeyCcParam_t {
    float fccClip = 0.0f;
    float fccGain = 0.0f;
    float fccLum = 0.0f;
    float fccSat = 0.0f;
    float fccHue = 0.0f;
    float fybLum = 0.0f;
    float fybClip = 0.0f;
    float fybGain = 0.0f;
    void SetDisable();
};

struct tagSceneItemFGChromakey_t {
    bool bIsOn = false;
    uint8_t pad1[3] = {0, 0, 0};
    enChromaKeyMode eMode = CHROMAKEY_MODE_MANUAL;
    bool bColorCancel = false;
    bool bDisableOthers = false;
    uint8_t pad2[2] = {0, 0};
    float fClip = 0.0f;
    float fGain = 0.0f;
    float fHue = 0.0f;
    float fDensity = 100.0f;
    tagSceneItemFGChromakeyCcParam_t ccParam;
    void SetDisable();
};

struct tagSceneItemFGDensity_t {
    float fDensity = 100.0f;
    void SetDisable();
};

struct tagSceneItemFGCropParam_t {
    float fLeft = 0.0f;
    float fRight = 0.0f;
    float fTop = 0.0f;
    float fBottom = 0.0f;
};

struct tagSceneItemFGCrop_t {
    bool bIsOn = false;
    uint8_t pad1[3] = {0, 0, 0};
    enChromaKeyCropResetType eResetType = RESET_TYPE_FULL;
    tagSceneItemFGCropParam_t cropParam;
    void SetDisable();
};

struct tagSceneItemFGBorderColorParam_t {
    float fLum = 100.0f;
    float fSat = 0.0f;
    float fHue = 0.0f;
};

struct tagSceneItemFGBorder_t {
    bool bIsOn = false;
    uint8_t pad1[3] = {0, 0, 0};
    float fWidth = 100.0f;
    tagSceneItemFGBorderColorParam_t colorParam;
    void SetDisable();
};

struct tagSceneItemFGTFormRotParam_t {
    bool bIsRotV = false;
    uint8_t pad1[3] = {0, 0, 0};
    float fAngle = 0.0f;
};

struct tagSceneItemFGTFormPosParam_t {
    float fPosX = 0.0f;
    float fPosY = 0.0f;
};

struct tagSceneItemFGTForm_t {
    bool bIsOn = false;
    uint8_t pad1[3] = {0, 0, 0};
    float fSize = 0.0f;
    tagSceneItemFGTFormRotParam_t rotParam;
    tagSceneItemFGTFormPosParam_t posParam;
    void SetDisable();
};

// One foreground key (140 bytes).
struct tagSceneItemFG_t {
    KeyDefine::FG_NO_t fgNo = KeyDefine::FG1;
    bool bIsKeyOn = false;
    uint8_t pad1[3] = {0, 0, 0};
    tagSceneItemFGChromakey_t chromakey;
    tagSceneItemFGDensity_t density;
    tagSceneItemFGCrop_t crop;
    tagSceneItemFGBorder_t border;
    tagSceneItemFGTForm_t tform;

    // Every part off at its neutral values; fgNo is kept.
    void SetDisable();
};

// The complete key settings of a scene (288 bytes).
struct tagSceneItemEffect {
    int32_t iID = -1;
    bool bIsFGRevPriority = false;
    uint8_t pad1[3] = {0, 0, 0};
    tagSceneItemFG_t fg1;
    tagSceneItemFG_t fg2;

    tagSceneItemEffect() { fg2.fgNo = KeyDefine::FG2; }

    // Clears the record, then sets the fixed values and the operator defaults of effect type iID.
    void SetDefaultValue();
    void setClearValue();
    void setReadOnlyValue();
    void setReadWriteValueDefault();

    // Applies one FG property change (the FG is fg1 for eFGNo 0, fg2 otherwise); ids outside the
    // property table change nothing.
    void SetFGProp(const tagFGProp& prop);
    // Copies the analog field that id names in FG fg into value; false for ids that name none.
    bool GetPropAnalog(KeyDefine::FG_NO_t fg, KeyDefine::FG_PROP_ID_t id, float& value) const;

    // Rebuilds the record from a scene read in the older (1.0) layout, whose key values the reader
    // has placed in this record. Defined with ProjectScene in the back-end's data library.
    void ConvertDataFromScene_V1_0(ProjectScene& scene);
    // Rebuilds the record from the project's effect-list item with the same id (older projects
    // without effect patterns). Defined in the back-end's data library.
    void ConvertDataFromEffectXML();

    // The per-type step shared by both conversions: old is the record as it was before
    // SetDefaultValue, effectSize/fg1PosX/fg1PosY the older effect model's values; cropOn switches
    // FG1's crop on for types 1 and 2.
    void ConvertFromOlderLayout(const tagSceneItemEffect& old, int32_t effectSize, float fg1PosX,
                                float fg1PosY, bool cropOn);
};

// Memory image: size and offsets the panels rely on.
static_assert(sizeof(bool) == 1, "bool must be one byte");
static_assert(sizeof(float) == 4 && FLT_MANT_DIG == 24, "float must be IEEE single");
static_assert(sizeof(tagSceneItemFGChromakeyCcParam_t) == 32, "cc param size");
static_assert(sizeof(tagSceneItemFGChromakey_t) == 60, "chroma key size");
static_assert(offsetof(tagSceneItemFGChromakey_t, eMode) == 4, "offset");
static_assert(offsetof(tagSceneItemFGChromakey_t, bColorCancel) == 8, "offset");
static_assert(offsetof(tagSceneItemFGChromakey_t, bDisableOthers) == 9, "offset");
static_assert(offsetof(tagSceneItemFGChromakey_t, fClip) == 12, "offset");
static_assert(offsetof(tagSceneItemFGChromakey_t, fDensity) == 24, "offset");
static_assert(offsetof(tagSceneItemFGChromakey_t, ccParam) == 28, "offset");
static_assert(sizeof(tagSceneItemFGCrop_t) == 24, "crop size");
static_assert(offsetof(tagSceneItemFGCrop_t, eResetType) == 4, "offset");
static_assert(offsetof(tagSceneItemFGCrop_t, cropParam) == 8, "offset");
static_assert(sizeof(tagSceneItemFGBorder_t) == 20, "border size");
static_assert(offsetof(tagSceneItemFGBorder_t, fWidth) == 4, "offset");
static_assert(offsetof(tagSceneItemFGBorder_t, colorParam) == 8, "offset");
static_assert(sizeof(tagSceneItemFGTForm_t) == 24, "transform size");
static_assert(offsetof(tagSceneItemFGTForm_t, fSize) == 4, "offset");
static_assert(offsetof(tagSceneItemFGTForm_t, rotParam) == 8, "offset");
static_assert(offsetof(tagSceneItemFGTForm_t, posParam) == 16, "offset");
static_assert(sizeof(tagSceneItemFG_t) == 140, "tagSceneItemFG_t must be 140 bytes");
static_assert(offsetof(tagSceneItemFG_t, fgNo) == 0, "offset");
static_assert(offsetof(tagSceneItemFG_t, bIsKeyOn) == 4, "offset");
static_assert(offsetof(tagSceneItemFG_t, chromakey) == 8, "offset");
static_assert(offsetof(tagSceneItemFG_t, chromakey) + offsetof(tagSceneItemFGChromakey_t, eMode) == 12,
              "offset");
static_assert(offsetof(tagSceneItemFG_t, chromakey) + offsetof(tagSceneItemFGChromakey_t, bColorCancel) == 16,
              "offset");
static_assert(offsetof(tagSceneItemFG_t, chromakey) + offsetof(tagSceneItemFGChromakey_t, bDisableOthers) ==
                  17,
              "offset");
static_assert(offsetof(tagSceneItemFG_t, chromakey) + offsetof(tagSceneItemFGChromakey_t, fClip) == 20,
              "offset");
static_assert(offsetof(tagSceneItemFG_t, chromakey) + offsetof(tagSceneItemFGChromakey_t, fDensity) == 32,
              "offset");
static_assert(offsetof(tagSceneItemFG_t, chromakey) + offsetof(tagSceneItemFGChromakey_t, ccParam) == 36,
              "offset");
static_assert(offsetof(tagSceneItemFG_t, density) == 68, "offset");
static_assert(offsetof(tagSceneItemFG_t, crop) == 72, "offset");
static_assert(offsetof(tagSceneItemFG_t, crop) + offsetof(tagSceneItemFGCrop_t, cropParam) == 80, "offset");
static_assert(offsetof(tagSceneItemFG_t, border) == 96, "offset");
static_assert(offsetof(tagSceneItemFG_t, border) + offsetof(tagSceneItemFGBorder_t, colorParam) == 104,
              "offset");
static_assert(offsetof(tagSceneItemFG_t, tform) == 116, "offset");
static_assert(offsetof(tagSceneItemFG_t, tform) + offsetof(tagSceneItemFGTForm_t, rotParam) == 124, "offset");
static_assert(offsetof(tagSceneItemFG_t, tform) + offsetof(tagSceneItemFGTForm_t, rotParam) +
                      offsetof(tagSceneItemFGTFormRotParam_t, fAngle) ==
                  128,
              "offset");
static_assert(offsetof(tagSceneItemFG_t, tform) + offsetof(tagSceneItemFGTForm_t, posParam) == 132, "offset");
static_assert(sizeof(tagSceneItemEffect) == 288, "tagSceneItemEffect must be 288 bytes");
static_assert(offsetof(tagSceneItemEffect, iID) == 0, "offset");
static_assert(offsetof(tagSceneItemEffect, bIsFGRevPriority) == 4, "offset");
static_assert(offsetof(tagSceneItemEffect, fg1) == 8, "offset");
static_assert(offsetof(tagSceneItemEffect, fg2) == 148, "offset");

constexpr size_t kSceneItemFGImageSize = 140;
constexpr size_t kSceneItemEffectImageSize = 288;

// Field-by-field little-endian image into a zeroed buffer of exactly the image size.
void writeImage(const tagSceneItemFG_t& fg, uint8_t* out);
void writeImage(const tagSceneItemEffect& effect, uint8_t* out);
// Reads an image; false (record untouched) unless len is exactly the image size.
bool readImage(const uint8_t* data, size_t len, tagSceneItemFG_t& fg);
bool readImage(const uint8_t* data, size_t len, tagSceneItemEffect& effect);

} // namespace SceneCommonDefine
