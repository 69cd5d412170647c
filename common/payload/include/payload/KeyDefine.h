// Key layer selectors and key property ids shared by the back-end, the panels and the renderer.
#pragma once

#include <cstdint>

namespace KeyDefine {

// 0 selects the first layer; the lists and live states treat every other value as the second.
enum FG_NO_t : int32_t { FG1 = 0, FG2 = 1 };
enum TITLE_NO_t : int32_t { TITLE1 = 0, TITLE2 = 1 };
enum LOGO_NO_t : int32_t { LOGO1 = 0, LOGO2 = 1 };

// Foreground key property ids. The high bits carry the value class: 0x2000000 analog (float),
// 0x4000000 switch (bool), 0x8000000 mode (int).
enum FG_PROP_ID_t : int32_t {
    UNKNOWN = 0,
    NOP = 0x1000100,

    PROP_CLASS_ANALOG = 0x2000000,
    PROP_CLASS_SWITCH = 0x4000000,
    PROP_CLASS_MODE = 0x8000000,

    AN_CRK_CLIP = 0x2000204,
    AN_CRK_GAIN = 0x2000205,
    AN_CRK_HUE = 0x2000206,
    AN_CRK_DENSITY = 0x2000207,
    AN_CRK_MASK_LEFT = 0x2000211,
    AN_CRK_MASK_RIGHT = 0x2000212,
    AN_CRK_MASK_TOP = 0x2000213,
    AN_CRK_MASK_BOTTOM = 0x2000214,
    AN_CRK_CC_LUM = 0x2000215,
    AN_CRK_CC_SAT = 0x2000216,
    AN_CRK_CC_HUE = 0x2000217,
    AN_CRK_WIN_CROP = 0x2000218,
    AN_CRK_WIN_ANGLE = 0x2000219,
    AN_DENSITY_DENSITY = 0x2000402,
    AN_CROP_LEFT = 0x2000802,
    AN_CROP_RIGHT = 0x2000803,
    AN_CROP_TOP = 0x2000804,
    AN_CROP_BOTTOM = 0x2000805,
    AN_BORDER_WIDTH = 0x2001002,
    AN_BORDER_LUM = 0x2001003,
    AN_BORDER_SAT = 0x2001004,
    AN_BORDER_HUE = 0x2001005,
    AN_TFORM_SIZE = 0x2002002,
    AN_TFORM_ROT_ANGLE = 0x2002004,
    AN_TFORM_POS_X = 0x2002005,
    AN_TFORM_POS_Y = 0x2002006,

    SW_CRK_RESET = 0x4000200,
    SW_CRK_IS_CC_ON = 0x4000201,
    SW_CRK_IS_DISABLE_OTHERS_ON = 0x4000202,
    SW_CRK_IS_MASK_ON = 0x4000210,
    SW_DENSITY_RESET = 0x4000400,
    SW_DENSITY_IS_REV_PRI = 0x4000401,
    SW_CROP_IS_ON = 0x4000800,
    SW_BORDER_RESET = 0x4001000,
    SW_BORDER_IS_ON = 0x4001001,
    SW_TFORM_RESET = 0x4002000,
    SW_TFORM_IS_ON = 0x4002001,
    SW_TFORM_ROT_IS_ROT_V = 0x4002003,
    SW_IS_KEY_ON = 0x4800000,
    SW_IS_CRK = 0x4800001,
    SW_IS_RESIZER_ON = 0x4800002,

    MODE_CRK = 0x8000203,
    MODE_CROP_RESET = 0x8000801,
};

enum TITLE_PROP_ID_t : int32_t { TITLE_PROP_CLIP = 0, TITLE_PROP_GAIN = 1, TITLE_PROP_DENSITY = 2 };

// The three title key values in the order clip, gain, density.
struct TitleInfo_t {
    float fClip = 0.0f;
    float fGain = 0.0f;
    float fDensity = 0.0f;
};

} // namespace KeyDefine
