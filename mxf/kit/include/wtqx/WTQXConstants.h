// The constants the kit's interface layer shares: edit rates, picture geometry, the essence container,
// element and coding labels of the formats it writes, and the validation report codes. Labels that
// users of the kit also carry live in KitLabels.h and are not repeated here.
//
// Everything is constant-initialised: the recording library runs the kit on its own thread inside a
// host that loads it with dlopen, so no value may depend on the order in which libraries initialise.
#pragma once

#include <wtqx/KitLabels.h>
#include <wtqx/MXFValueTypes.h>
#include <wtqx/ProductIdentifiers.h>
#include <wtqx/util/uuid.h>

#include <array>
#include <cstdint>

// ---- edit rates ----

constexpr MXFRational wtqxRational(int numerator, int denominator) {
    MXFRational r;
    r.numerator = numerator;
    r.denominator = denominator;
    return r;
}

inline constexpr MXFRational RATE_23_98 = wtqxRational(24000, 1001);
inline constexpr MXFRational RATE_24 = wtqxRational(24, 1);
inline constexpr MXFRational RATE_25 = wtqxRational(25, 1);
inline constexpr MXFRational RATE_29_97 = wtqxRational(30000, 1001);
inline constexpr MXFRational RATE_30 = wtqxRational(30, 1);
inline constexpr MXFRational RATE_47_95 = wtqxRational(48000, 1001);
inline constexpr MXFRational RATE_48 = wtqxRational(48, 1);
inline constexpr MXFRational RATE_50 = wtqxRational(50, 1);
inline constexpr MXFRational RATE_59_94 = wtqxRational(60000, 1001);
inline constexpr MXFRational RATE_60 = wtqxRational(60, 1);
inline constexpr MXFRational RATE_UNKNOWN = wtqxRational(0, 1);

// ---- picture geometry ----

// Width and height in pixels; the height of an interlaced picture is the height of one field.
struct WTQXSize {
    std::uint32_t width;
    std::uint32_t height;
    constexpr bool operator==(WTQXSize const& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(WTQXSize const& o) const { return !(*this == o); }
};

inline constexpr WTQXSize DISPLAY_SIZE_D10_625_50I{720, 288};
inline constexpr WTQXSize DISPLAY_SIZE_D10_525_60I{720, 243};
inline constexpr WTQXSize DISPLAY_SIZE_DV_625_50I{720, 288};
inline constexpr WTQXSize DISPLAY_SIZE_DV_525_60I{720, 240};
inline constexpr WTQXSize DISPLAY_SIZE_MPEGHD_1440_1080P{1440, 1080};
inline constexpr WTQXSize DISPLAY_SIZE_MPEGHD_1440_1080I{1440, 540};
inline constexpr WTQXSize DISPLAY_SIZE_MPEGHD_1440_540P{1440, 540};
inline constexpr WTQXSize DISPLAY_SIZE_MPEGHD_1280_720P{1280, 720};
inline constexpr WTQXSize DISPLAY_SIZE_MPEGHD_1920_1080P{1920, 1080};
inline constexpr WTQXSize DISPLAY_SIZE_MPEGHD_1920_1080I{1920, 540};
inline constexpr WTQXSize DISPLAY_SIZE_MPEGHD_1920_540P{1920, 540};
inline constexpr WTQXSize DISPLAY_SIZE_MPEGHD_2048_1080P{2048, 1080};
inline constexpr WTQXSize DISPLAY_SIZE_MPEGHD_2048_1556P{2048, 1556};
inline constexpr WTQXSize DISPLAY_SIZE_MPEGHD_3840_2160P{3840, 2160};
inline constexpr WTQXSize DISPLAY_SIZE_MPEGHD_4096_2160P{4096, 2160};
inline constexpr WTQXSize DISPLAY_SIZE_ZKPROXY_23_98P{352, 240};
inline constexpr WTQXSize DISPLAY_SIZE_ZKPROXY_25P{352, 288};
inline constexpr WTQXSize DISPLAY_SIZE_ZKPROXY_29_97P{352, 240};
inline constexpr WTQXSize DISPLAY_SIZE_Z83RAW_DCINEMA_4K{4096, 2160};
inline constexpr WTQXSize DISPLAY_SIZE_Z83RAW_QFHD{3840, 2160};
inline constexpr WTQXSize DISPLAY_SIZE_UNKNOWN{0, 0};

// Horizontal and vertical chroma subsampling.
inline constexpr WTQXSize SUBSAMPLING_444{1, 1};
inline constexpr WTQXSize SUBSAMPLING_422{2, 1};
inline constexpr WTQXSize SUBSAMPLING_420{2, 2};
inline constexpr WTQXSize SUBSAMPLING_UNKNOWN{0, 0};

inline constexpr MXFRational ASPECT_RATIO_4_3 = wtqxRational(4, 3);
inline constexpr MXFRational ASPECT_RATIO_16_9 = wtqxRational(16, 9);
inline constexpr MXFRational ASPECT_RATIO_512_389 = wtqxRational(512, 389);
inline constexpr MXFRational ASPECT_RATIO_256_135 = wtqxRational(256, 135);
inline constexpr MXFRational ASPECT_RATIO_UNKNOWN = wtqxRational(0, 0);

// ---- operational patterns and general labels ----

inline constexpr KLVKey ZKPROXY_OPERATIONAL_PATTERN =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0E, 0x06, 0x02, 0x01, 0x40, 0x01, 0x09, 0x00);
// The dark property of the proxy picture descriptor that carries its coding parameters.
inline constexpr KLVKey ZKPROXY_PICTURE_PARAMETERS =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0E, 0x06, 0x06, 0x02, 0x02, 0x01, 0x00, 0x00);
inline constexpr KLVKey TEXT_BASED_DM_FRAMEWORK_SCHEME =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x0C, 0x0D, 0x01, 0x04, 0x01, 0x04, 0x01, 0x01, 0x00);
inline constexpr KLVKey NRT_SCHEME_IDENTIFIER =
    kitLabel(0x8A, 0x39, 0x08, 0x00, 0x46, 0x78, 0x03, 0x1C, 0x78, 0x6D, 0x4D, 0x20, 0x82, 0x80, 0x11, 0xDE);
inline constexpr KLVKey XML_METADATA_ITEM =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x05, 0x03, 0x01, 0x02, 0x20, 0x01, 0x00, 0x00, 0x00);
// The kit's internal property that tells the model coder in which order to write some sets.
inline constexpr KLVKey SET_ORDER_HINT =
    kitLabel(0x9C, 0xEF, 0x38, 0xE7, 0xD8, 0x04, 0x25, 0xC1, 0xC3, 0xD2, 0x00, 0x02, 0x9C, 0xAD, 0x11, 0xE0);

// ---- essence containers ----

// D-10 (SMPTE 386): byte 14 01/03/05 = 50/40/30 Mb/s 625/50, 02/04/06 = the same at 525/60.
constexpr KLVKey d10EssenceContainer(unsigned char variant) {
    return kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0D, 0x01, 0x03, 0x01, 0x02, 0x01,
                    variant, 0x01);
}
inline constexpr KLVKey D10_50_625_50 = d10EssenceContainer(0x01);
inline constexpr KLVKey D10_50_525_60 = d10EssenceContainer(0x02);
inline constexpr KLVKey D10_40_625_50 = d10EssenceContainer(0x03);
inline constexpr KLVKey D10_40_525_60 = d10EssenceContainer(0x04);
inline constexpr KLVKey D10_30_625_50 = d10EssenceContainer(0x05);
inline constexpr KLVKey D10_30_525_60 = d10EssenceContainer(0x06);
// IEC DV 25 Mb/s, frame wrapped.
inline constexpr KLVKey DV_525_60_FRAME_WRAP =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0D, 0x01, 0x03, 0x01, 0x02, 0x02, 0x01, 0x01);
inline constexpr KLVKey DV_625_50_FRAME_WRAP =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0D, 0x01, 0x03, 0x01, 0x02, 0x02, 0x02, 0x01);
inline constexpr KLVKey MPEG_ES_FRAME_WRAP =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x02, 0x0D, 0x01, 0x03, 0x01, 0x02, 0x04, 0x60, 0x01);
inline constexpr KLVKey MPEG_ES_CUSTOM_WRAP_CLOSED_GOP =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x02, 0x0D, 0x01, 0x03, 0x01, 0x02, 0x04, 0x61, 0x07);
inline constexpr KLVKey AVC_NAL_FRAME_WRAP =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x0A, 0x0D, 0x01, 0x03, 0x01, 0x02, 0x0F, 0x60, 0x01);
inline constexpr KLVKey AVC_BYTE_FRAME_WRAP =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x0A, 0x0D, 0x01, 0x03, 0x01, 0x02, 0x10, 0x60, 0x01);
inline constexpr KLVKey AES3_FRAME_WRAP =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0D, 0x01, 0x03, 0x01, 0x02, 0x06, 0x03, 0x00);
inline constexpr KLVKey ALAW_CUSTOM_WRAP =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x03, 0x0D, 0x01, 0x03, 0x01, 0x02, 0x0A, 0x03, 0x00);
inline constexpr KLVKey ANC_DATA_CONTAINER =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x09, 0x0D, 0x01, 0x03, 0x01, 0x02, 0x0E, 0x00, 0x00);
inline constexpr KLVKey Z83RAW_FRAME_WRAP =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x06, 0x0E, 0x06, 0x0D, 0x03, 0x02, 0x01, 0x01, 0x00);
inline constexpr KLVKey ALAW_SOUND_CODING =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x03, 0x04, 0x02, 0x02, 0x02, 0x03, 0x01, 0x01, 0x00);
// The sound coding the AES3 descriptors of AVC files name.
inline constexpr KLVKey AVC_FILE_SOUND_CODING =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x0A, 0x04, 0x02, 0x02, 0x01, 0x01, 0x00, 0x00, 0x00);

// ---- essence element keys ----

constexpr KLVKey gcElementKey(unsigned char itemType, unsigned char count, unsigned char type,
                              unsigned char number) {
    return kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0D, 0x01, 0x03, 0x01, itemType, count,
                    type, number);
}
inline constexpr KLVKey D10_PICTURE_ELEMENT = gcElementKey(0x05, 0x01, 0x01, 0x00);
inline constexpr KLVKey D10_SOUND_ELEMENT = gcElementKey(0x06, 0x01, 0x10, 0x00);
inline constexpr KLVKey DV_COMPOUND_ELEMENT = gcElementKey(0x18, 0x01, 0x01, 0x00);
inline constexpr KLVKey MPEG_FRAME_WRAP_ELEMENT = gcElementKey(0x15, 0x01, 0x05, 0x00);
inline constexpr KLVKey MPEG_CUSTOM_WRAP_ELEMENT = gcElementKey(0x15, 0x01, 0x07, 0x00);
inline constexpr KLVKey ANC_DATA_ELEMENT = gcElementKey(0x17, 0x01, 0x02, 0x01);
// Sound elements; bytes 13 (count) and 15 (number) depend on the track.
inline constexpr KLVKey AES3_SOUND_ELEMENT = gcElementKey(0x16, 0x00, 0x03, 0x00);
inline constexpr KLVKey ALAW_SOUND_ELEMENT = gcElementKey(0x16, 0x00, 0x0A, 0x00);
inline constexpr KLVKey Z83RAW_FRAME_WRAP_ELEMENT =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02, 0x01, 0x06, 0x0E, 0x06, 0x7F, 0x03, 0x15, 0x01, 0x7F, 0x00);

// ---- picture codings ----

inline constexpr KLVKey MPEG4_VISUAL_PROXY_CODING =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x03, 0x04, 0x01, 0x02, 0x02, 0x01, 0x20, 0x02, 0x04);

// ---- validation report codes ----

// Version 1 UUIDs 4C.50.HH.LL.95.D8.11.E1.BB.B2 ending in the maker's node identifier, as every report
// code of the kit does.
constexpr util::uuid wtqxReportCode(unsigned char hi, unsigned char lo) {
    return util::uuid(std::array<unsigned char, 16>{0x4C, 0x50, hi, lo, 0x95, 0xD8, 0x11, 0xE1, 0xBB, 0xB2,
                                                    WTQX_NODE_IDENTIFIER[0], WTQX_NODE_IDENTIFIER[1],
                                                    WTQX_NODE_IDENTIFIER[2], WTQX_NODE_IDENTIFIER[3],
                                                    WTQX_NODE_IDENTIFIER[4], WTQX_NODE_IDENTIFIER[5]});
}
