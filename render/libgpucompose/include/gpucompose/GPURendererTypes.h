// The records, enumerations and constants that cross the renderer's boundary with the main panel.
// The scene record itself is the 828-byte memory image the back-end sends (one copy, in payload);
// this header adds the renderer's own names beside it. Standard and payload headers only.
#pragma once

#include <payload/images/SceneDesc.h>

#include <cstdint>

namespace GPURenderer {

const int32_t MAX_NUM_DME_KEY = 4;
const int32_t MAX_NUM_SIMPLE_KEY = 2;
const int32_t MAX_NUM_LOGO_KEY = 2;

// Layers left out of the clean picture. These are the renderer's bits; the back-end's wire bits
// differ (title and logo pairs swapped) and are converted by the main panel.
const uint32_t MASK_TITLE_0 = 1;
const uint32_t MASK_TITLE_1 = 2;
const uint32_t MASK_LOGO_0 = 16;
const uint32_t MASK_LOGO_1 = 32;

typedef void (*Callback)(void* userdata);

// The tags of the scene image carry no underscore; the renderer's interface names both forms.
typedef VideoSourceType _VideoSourceType;
typedef RotAxis _RotAxis;
typedef KeyType _KeyType;
typedef ChromaKeyMode _ChromaKeyMode;
typedef AuxOutputType _AuxOutputType;
typedef LayerId _LayerId;
typedef EdgeColor _ColorHSL;
typedef EdgeColor ColorHSL;
typedef RotParam _RotParam;
typedef EdgeParam _EdgeParam;
typedef CropParam _CropParam;
typedef LumKeyParam _LumKeyParam;
typedef ChromaKeyParam _ChromaKeyParam;
typedef DMEKeyDesc _DMEKeyDesc;
typedef SimpleKeyDesc _SimpleKeyDesc;
typedef LogoKeyDesc _LogoKeyDesc;
typedef _SceneDesc SceneDesc;

enum _WipePattern : int32_t {
    WIPE_LEFT_TO_RIGHT = 1,
    WIPE_RIGHT_TO_LEFT = 2,
    WIPE_TOP_TO_BOTTOM = 3,
    WIPE_BOTTOM_TO_TOP = 4,
};
typedef _WipePattern WipePattern;

enum _MonitorEnum : int32_t { MON_INVALID = -1, MON_PGM = 0, MON_NEXT = 1 };
typedef _MonitorEnum MonitorEnum;

enum _ThumbnailEnum : int32_t {
    THN_INVALID = -1,
    THN_PGM = 0,
    THN_NEXT = 1,
    THN_CLEAN = 2,
    THN_MOVIE_IN_1 = 3,
    THN_VIN_1 = 4,
    THN_VIN_2 = 5,
    THN_VIN_3 = 6,
    THN_VIN_4 = 7,
    THN_VIN_5 = 8,
    THN_VIN_6 = 9,
};
typedef _ThumbnailEnum ThumbnailEnum;

enum _RenderingAccent : int32_t { NORMAL = 0, DIM = 1, HIGHLIGHT = 2 };
typedef _RenderingAccent RenderingAccent;

struct _WipeParam {
    WipePattern pattern;
};
typedef _WipeParam WipeParam;

struct _AutoChromaKeySampleAreaParam {
    LayerId layerId;
    float centX;
    float centY;
    float size;
};
typedef _AutoChromaKeySampleAreaParam AutoChromaKeySampleAreaParam;

struct _AutoChromaKeyParam {
    float hue;
    float clip;
    float gain;
    float ccClip;
    float ccGain;
    float ccLum;
    float ccSat;
    float ccHue;
    float ybLum;
    float ybClip;
    float ybGain;
};
typedef _AutoChromaKeyParam AutoChromaKeyParam;

static_assert(sizeof(_SceneDesc::dmeKeyDesc) / sizeof(DMEKeyDesc) == MAX_NUM_DME_KEY, "DME keys");
static_assert(sizeof(_SceneDesc::simpleKeyDesc) / sizeof(SimpleKeyDesc) == MAX_NUM_SIMPLE_KEY, "titles");
static_assert(sizeof(_SceneDesc::logoKeyDesc) / sizeof(LogoKeyDesc) == MAX_NUM_LOGO_KEY, "logos");
static_assert(sizeof(_WipePattern) == 4 && sizeof(_MonitorEnum) == 4 && sizeof(_ThumbnailEnum) == 4 &&
                  sizeof(_RenderingAccent) == 4,
              "the interface's enumerations are 32 bits wide");

} // namespace GPURenderer

// A callback with the pointer handed back to it; both null when unset.
struct CallbackData {
    GPURenderer::Callback callback = nullptr;
    void* userdata = nullptr;
};
