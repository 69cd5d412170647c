/*
 * Derives picture values and coding labels from profile, size and rate, mostly by fixed tables
 * written out as code. A lookup whose input has no entry usually raises an assertion, while a few
 * answer with zero or an unknown constant instead. pictureParameters is the one function that
 * reads the metadata, and it fills its result in a fixed order because later defaults use earlier
 * ones: the display size feeds the aspect ratio, and size, subsampling and depth together feed the
 * studio profile and level. The functions share no state; the rest take what they need as
 * arguments.
 */
#include "PictureParameters.h"

#include <wtqx/WTQXKit.h>
#include <wtqx/util/assertion.h>

namespace wtqxbuild {

namespace {

// Serves the MPEG labels as well as the AVC ones: they differ only in the eighth byte and the last
// three. b13 to b15 are named by zero-based position, so b13 is the fourteenth byte.
KLVKey avcLabel(unsigned char version, unsigned char b13, unsigned char b14, unsigned char b15) {
    return kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, version, 0x04, 0x01, 0x02, 0x02, 0x01, b13, b14,
                    b15);
}

WTQXSize sizeOf(std::pair<std::uint32_t, std::uint32_t> const& p) {
    return WTQXSize{p.first, p.second};
}

} // namespace

std::uint32_t defaultDisplayWidth(std::uint16_t pl) {
    if (pl == 0x44 || pl == 0x46)
        return 1440;
    // A caller without a display size needs one of these three values; an unset 0 is refused too.
    util::assertion_check(pl == 0x82, "recognized profileAndLevel");
    return 1920;
}

MXFRational defaultAspectRatio(WTQXSize const& s, bool progressive) {
    // Interlaced sizes are field sizes, so a 1080-line picture arrives here as 540 lines.
    if (!progressive)
        return (s == WTQXSize{1440, 540} || s == WTQXSize{1920, 540}) ? ASPECT_RATIO_16_9
                                                                      : ASPECT_RATIO_UNKNOWN;
    // The 540-line sizes count as progressive too, because half vertical resolution turns 1080
    // into 540.
    if (s == WTQXSize{1440, 1080} || s == WTQXSize{1440, 540} || s == WTQXSize{1280, 720} ||
        s == WTQXSize{1920, 1080} || s == WTQXSize{1920, 540})
        return ASPECT_RATIO_16_9;
    // For the 2048-wide sizes the ratio is the pixel size reduced: 2048/1080 divided by 8 gives
    // 256/135, and 2048/1556 divided by 4 gives 512/389.
    if (s == WTQXSize{2048, 1080})
        return ASPECT_RATIO_256_135;
    if (s == WTQXSize{2048, 1556})
        return ASPECT_RATIO_512_389;
    return ASPECT_RATIO_UNKNOWN;
}

WTQXSize defaultSubsampling(bool studioProfile, std::uint16_t pl, bool rgbOrXYZ, bool avc) {
    if (avc) {
        // For AVC the high byte holds the profile: 0x7A29 >> 8 is 0x7A, profile 122. An unset 0
        // gives profile 0, which the check below refuses.
        unsigned const profile = pl >> 8;
        if (profile == 44 || profile == 244)
            return SUBSAMPLING_444;
        util::assertion_check(profile == 66 || profile == 77 || profile == 88 || profile == 100 ||
                                  profile == 110 || profile == 122,
                              "recognized profileAndLevel");
        return SUBSAMPLING_422;
    }
    // The studio answer must not depend on pl, which may still be 0 here: pictureParameters
    // computes it afterwards from this very subsampling.
    if (studioProfile)
        return rgbOrXYZ ? SUBSAMPLING_444 : SUBSAMPLING_422;
    if (pl == 0x44 || pl == 0x46)
        return SUBSAMPLING_420;
    util::assertion_check(pl == 0x82 || pl == 0x85, "recognized profileAndLevel");
    return SUBSAMPLING_422;
}

std::uint8_t computeMPEG4SStPProfileAndLevel(WTQXSize const& s, bool progressive, WTQXSize const& ss,
                                             std::uint32_t depth, MXFRational const& r,
                                             std::uint32_t bitRate) {
    // A zero would slip under every limit in the table and earn the lowest level, so it is turned
    // away first.
    if (s.width == 0 || s.height == 0 || depth == 0 || bitRate == 0)
        return 0;
    std::uint64_t samples = std::uint64_t(s.width) * s.height;
    // Counts samples of all components: three per pixel for 4:4:4, two on average for 4:2:2. Other
    // subsamplings have no level.
    if (ss == SUBSAMPLING_444)
        samples *= 3;
    else if (ss == SUBSAMPLING_422)
        samples *= 2;
    else
        return 0;
    // The fractional rates count as the next whole rate, so 59.94 is measured against the limits
    // as 60.
    std::uint64_t fps = 0;
    if (rationalEquals(r, RATE_23_98) || rationalEquals(r, RATE_24))
        fps = 24;
    else if (rationalEquals(r, RATE_25))
        fps = 25;
    else if (rationalEquals(r, RATE_29_97) || rationalEquals(r, RATE_30))
        fps = 30;
    else if (rationalEquals(r, RATE_50))
        fps = 50;
    else if (rationalEquals(r, RATE_59_94) || rationalEquals(r, RATE_60))
        fps = 60;
    else
        return 0;
    // An interlaced size is one field, hence the doubling. 1920x540 interlaced 4:2:2 at 25 has
    // 2,073,600 samples a field and 103,680,000 a second, the same per second as 1920x1080
    // progressive at 25.
    std::uint64_t const perSecond = samples * fps * (progressive ? 1 : 2);
    // Rows must stay ordered from tightest to loosest, since the first fit wins. 1920x1080
    // progressive 4:2:2 at 50 needs 207,360,000 samples a second, too many for 0xE2 and 0xE3, so
    // with 10 bits and 600 Mb/s it gets 0xE4.
    static constexpr struct {
        std::uint8_t code;
        std::uint64_t samples, perSecond, bitRate;
        std::uint32_t depth;
    } levels[] = {{0xE2, 4194304, 125829120, 600000000, 10},
                  {0xE3, 6291456, 188743680, 900000000, 12},
                  {0xE4, 12582912, 377487360, 1800000000, 12},
                  {0xEB, 26542080, 796262400, 1800000000, 12},
                  {0xEC, 53084160, 1592524800, 3600000000u, 12}};
    for (auto const& l : levels)
        if (samples <= l.samples && perSecond <= l.perSecond && bitRate <= l.bitRate && depth <= l.depth)
            return l.code;
    return 0;
}

// Each result is the height rounded up to a multiple of 16: 1080 becomes 68 * 16 = 1088, while 720
// and 2160 already fit.
std::uint32_t storedHeightForDisplay(std::uint32_t h) {
    switch (h) {
    case 540:
        return 544;
    case 720:
        return 720;
    case 1080:
        return 1088;
    case 1556:
        return 1568;
    case 2160:
        return 2160;
    default:
        util::assertion_check(false, "recognized displayHeight");
        return 0;
    }
}

std::uint8_t colourSitingForSubsampling(WTQXSize const& ss, std::uint16_t version) {
    // Versions below 0x0103 get the same 0xFF for 4:2:0 as an unknown subsampling does.
    if (ss == SUBSAMPLING_420)
        return version < 0x0103 ? 0xFF : 6;
    if (ss == SUBSAMPLING_422 || ss == SUBSAMPLING_444)
        return 0;
    util::assertion_check(ss == SUBSAMPLING_UNKNOWN, "recognized MPEG subsampling");
    return 0xFF;
}

KLVKey mpegPictureEssenceCoding(bool studioProfile, std::uint16_t pl, bool halfHeight) {
    // The studio profile is decided first, so halfHeight has no effect on it. A level of 0,
    // meaning that none fitted, is refused below.
    if (studioProfile) {
        // The last byte is the level's distance from 0xE0, so 0xE3 gives 0x03. 0xEB and 0xEC carry
        // on with 0x05 and 0x06 under a different version byte.
        if (pl >= 0xE1 && pl <= 0xE4)
            return avcLabel(0x03, 0x20, 0x10, static_cast<unsigned char>(pl - 0xE0));
        if (pl == 0xEB)
            return avcLabel(0x0B, 0x20, 0x10, 0x05);
        util::assertion_check(pl == 0xEC, "recognized profileAndLevel");
        return avcLabel(0x0B, 0x20, 0x10, 0x06);
    }
    if (halfHeight) {
        // Zero marks an unmatched profile, so no real kind may be zero.
        unsigned char kind = 0;
        if (pl == 0x44)
            kind = 0x03;
        else if (pl == 0x46)
            kind = 0x05;
        else if (pl == 0x82)
            kind = 0x04;
        util::assertion_check(kind != 0, "recognized profileAndLevel");
        return kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x03, 0x0E, 0x06, 0x41, 0x02, 0x01, kind,
                        0x03, 0x01);
    }
    switch (pl) {
    case 0x44:
        return avcLabel(0x03, 0x03, 0x03, 0x00);
    case 0x46:
        return avcLabel(0x08, 0x05, 0x03, 0x00);
    case 0x48:
        return avcLabel(0x03, 0x01, 0x11, 0x00);
    case 0x82:
        return avcLabel(0x03, 0x04, 0x03, 0x00);
    case 0x85:
        return avcLabel(0x03, 0x02, 0x03, 0x00);
    default:
        util::assertion_check(false, "recognized profileAndLevel");
        return KLVKey();
    }
}

KLVKey avcPictureEssenceCoding(std::uint8_t profile, std::uint8_t constraint, std::uint32_t height,
                               bool progressive, MXFRational const& r, std::uint32_t bitRate) {
    // Only profiles 110, 122 and 244 look at this bit; the others have one label whatever the
    // constraint says.
    bool const intra = (constraint & 0x10) != 0;
    switch (profile) {
    case 66:
        return avcLabel(0x0D, 0x31, 0x10, 0x01);
    case 77:
        return avcLabel(0x0D, 0x31, 0x20, 0x01);
    case 88:
        return avcLabel(0x0D, 0x31, 0x30, 0x01);
    case 100:
        return avcLabel(0x0D, 0x31, 0x40, 0x01);
    case 244:
        return intra ? avcLabel(0x0D, 0x32, 0x40, 0x01) : avcLabel(0x0D, 0x31, 0x70, 0x01);
    case 44:
        return avcLabel(0x0D, 0x32, 0x50, 0x01);
    case 110:
    case 122: {
        bool const high10 = profile == 110;
        if (!intra)
            return avcLabel(0x0D, 0x31, high10 ? 0x50 : 0x60, 0x01);
        unsigned char const family = high10 ? 0x20 : 0x30;
        // Both ends of the bit rate range are included. Outside it, size and rate are not examined
        // and the general intra label is used.
        bool const inWindow = high10 ? (bitRate >= 45000000 && bitRate <= 55000000)
                                     : (bitRate >= 90000000 && bitRate <= 115000000);
        unsigned char cls = 0;
        if (inWindow) {
            // Heights are field heights when interlaced, hence 540 below. Whole rates of 24, 30
            // and 60 match no class. Profile 110 at 50 Mb/s, 540 interlaced at 25, gets class 0x02
            // and a label ending 0x32, 0x21, 0x02.
            if (height == 1080 && progressive &&
                (rationalEquals(r, RATE_23_98) || rationalEquals(r, RATE_29_97) ||
                 rationalEquals(r, RATE_59_94)))
                cls = 0x03;
            else if (height == 1080 && progressive &&
                     (rationalEquals(r, RATE_25) || rationalEquals(r, RATE_50)))
                cls = 0x04;
            else if (height == 720 && progressive && rationalEquals(r, RATE_59_94))
                cls = 0x08;
            else if (height == 720 && progressive && rationalEquals(r, RATE_50))
                cls = 0x09;
            else if (height == 540 && !progressive && rationalEquals(r, RATE_29_97))
                cls = 0x01;
            else if (height == 540 && !progressive && rationalEquals(r, RATE_25))
                cls = 0x02;
        }
        // No class is not an error: the label then names just the family, with 0x01 last.
        if (cls == 0)
            return avcLabel(0x0A, 0x32, family, 0x01);
        return avcLabel(0x0A, 0x32, static_cast<unsigned char>(family | 0x01), cls);
    }
    default:
        util::assertion_check(false, "recognized profile");
        return KLVKey();
    }
}

std::uint32_t rawStoredWidth(std::uint32_t w, std::uint16_t pl) {
    // The third hex digit selects the family, so 0x421 gives 0x400. Unlike
    // rawPictureEssenceCoding, this refuses a profile of 0.
    unsigned const family = pl & 0xF00;
    if (family == 0x400) {
        util::assertion_check(w == 2048 || w == 4096, "recognized displayWidth");
        return w == 2048 ? 2064 : 4128;
    }
    util::assertion_check(family == 0x300, "recognized profileAndLevel");
    util::assertion_check(w == 3840 || w == 4096, "recognized displayWidth");
    return 4160;
}

std::uint32_t rawStoredHeight(std::uint32_t h, std::uint16_t pl) {
    unsigned const family = pl & 0xF00;
    if (family == 0x400) {
        util::assertion_check(h == 1080 || h == 2160, "recognized displayHeight");
        return h == 1080 ? 1096 : 2192;
    }
    util::assertion_check(family == 0x300, "recognized profileAndLevel");
    util::assertion_check(h == 2160, "recognized displayHeight");
    return 2204;
}

KLVKey rawPictureEssenceCoding(std::uint16_t pl) {
    // Each row's bytes spell the digits of its value, 0x342 giving 3, 4, 2. The exception is
    // 0x000, which shares the label of 0x321. Values must match exactly, so 0x411 is refused here
    // although the stored size functions accept its family.
    static constexpr struct {
        std::uint16_t pl;
        unsigned char a, b, c;
    } codings[] = {{0x311, 3, 1, 1}, {0x312, 3, 1, 2}, {0x321, 3, 2, 1}, {0x000, 3, 2, 1},
                   {0x322, 3, 2, 2}, {0x331, 3, 3, 1}, {0x332, 3, 3, 2}, {0x341, 3, 4, 1},
                   {0x342, 3, 4, 2}, {0x421, 4, 2, 1}, {0x431, 4, 3, 1}};
    for (auto const& c : codings)
        if (c.pl == pl)
            return kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x06, 0x0E, 0x06, 0x04, 0x01, 0x02, c.a,
                            c.b, c.c);
    util::assertion_check(false, "recognized profileAndLevel");
    return KLVKey();
}

std::uint32_t proxyStoredHeight(MXFRational const& r) {
    // Rates of exactly 24 or 30 are refused, as in proxyPictureParameters.
    if (rationalEquals(r, RATE_29_97) || rationalEquals(r, RATE_23_98))
        return 240;
    util::assertion_check(rationalEquals(r, RATE_25), "valid editRate");
    return 288;
}

std::array<std::uint8_t, 18> proxyPictureParameters(MXFRational const& r, MXFRational const& a) {
    std::int64_t const num = a.numerator, den = a.denominator;
    // Cross-multiplying accepts unreduced ratios: 1920/1080 gives 1080 * 16 = 17280 = 1920 * 9.
    // The zero test is needed because 0/0 would satisfy the equation.
    bool const wide = den != 0 && den * 16 == num * 9;
    bool const narrow = den * 4 == num * 3 && den != 0;
    std::array<std::uint8_t, 8> middle{};
    bool found = true;
    // 23.98 is accepted with 16:9 only; 25 and 29.97 take either ratio.
    if (rationalEquals(r, RATE_23_98) && wide)
        middle = {0x05, 0x14, 0x57, 0x70, 0x28, 0x58, 0x20, 0xF0};
    else if (rationalEquals(r, RATE_29_97) && narrow)
        middle = {0x05, 0x0C, 0x5D, 0x4C, 0x28, 0x58, 0x20, 0xF0};
    else if (rationalEquals(r, RATE_29_97) && wide)
        middle = {0x05, 0x14, 0x5D, 0x4C, 0x28, 0x58, 0x20, 0xF0};
    else if (rationalEquals(r, RATE_25) && narrow)
        middle = {0x05, 0x08, 0x40, 0x06, 0x68, 0x58, 0x21, 0x20};
    else if (rationalEquals(r, RATE_25) && wide)
        middle = {0x05, 0x10, 0x40, 0x06, 0x68, 0x58, 0x21, 0x20};
    else
        found = false;
    util::assertion_check(found, "valid combination of editRate and aspectRatio");
    // Eight fixed bytes, the eight chosen above, then two fixed ones make up the 18.
    std::array<std::uint8_t, 18> out{0x00, 0x00, 0x01, 0x04, 0x00, 0x00, 0x01, 0x20};
    for (std::size_t i = 0; i < 8; ++i)
        out[8 + i] = middle[i];
    out[16] = 0xA3;
    out[17] = 0x1F;
    return out;
}

std::uint8_t signalStandard(bool xyz, WTQXSize const& s, std::uint32_t depth) {
    // Depth matters only for XYZ, and size only for everything else.
    if (xyz)
        return depth == 12 ? 7 : 0;
    if (s.height == 540 || s.height == 1080)
        return s.width == 2048 ? 0 : 4;
    return s.height == 720 ? 5 : 0;
}

std::pair<std::int32_t, std::int32_t> defaultVideoLineMap(std::uint32_t height, bool progressive) {
    if (height == 1556)
        return {32, 0};
    if (height == 720)
        return {26, 0};
    // Any other height lands here without a check. The second line number is set only for
    // interlaced pictures, which have two fields.
    return progressive ? std::make_pair(42, 0) : std::make_pair(21, 584);
}

PictureParameters pictureParameters(WTQXMasterMetadata& m, bool withAspectRatio) {
    PictureParameters p{};
    p.displaySize = sizeOf(m.getDisplaySize());
    if (p.displaySize == DISPLAY_SIZE_UNKNOWN) {
        // A profile of 0 is refused here, so the level computation at the end only ever sees a
        // size the metadata gave.
        p.displaySize.width = defaultDisplayWidth(m.getProfileAndLevel());
        // Halving applies after the field height is chosen: 1080 becomes 540 when progressive, 540
        // becomes 270 when interlaced.
        p.displaySize.height = (m.isProgressive() ? 1080u : 540u) >> (m.isHalfVerticalResolution() ? 1 : 0);
    }
    if (withAspectRatio) {
        p.aspectRatio = m.getAspectRatio();
        // A zero denominator marks an unset ratio.
        if (p.aspectRatio.denominator == 0)
            p.aspectRatio = defaultAspectRatio(p.displaySize, m.isProgressive());
    }
    bool const studio = m.isMPEG4StudioProfile();
    bool const avc = m.getEssenceFormat() == ESSENCE_FORMAT_AVC;
    p.subsampling = sizeOf(m.getSubsampling());
    if (p.subsampling == SUBSAMPLING_UNKNOWN) {
        bool const rgbOrXYZ = studio && (m.isRGBPictureEssence() || m.isXYZPictureEssence());
        p.subsampling = defaultSubsampling(studio, m.getProfileAndLevel(), rgbOrXYZ, avc);
    }
    p.componentDepth = m.getComponentDepth();
    // XYZ gets 12 bits in any format; otherwise studio and AVC get 10 and the remaining formats 8.
    if (p.componentDepth == 0) {
        bool const xyz = m.isXYZPictureEssence();
        if (!studio && !xyz)
            p.componentDepth = avc ? 10 : 8;
        else
            p.componentDepth = xyz ? 12 : 10;
    }
    p.profileAndLevel = m.getProfileAndLevel();
    // Has to come last, as it uses the size, subsampling and depth settled above. Outside the
    // studio profile a 0 stays 0, and it also stays 0 when no level fits.
    if (p.profileAndLevel == 0 && studio)
        p.profileAndLevel =
            computeMPEG4SStPProfileAndLevel(p.displaySize, m.isProgressive(), p.subsampling, p.componentDepth,
                                            m.getEditRate(), m.getBitRate());
    return p;
}

} // namespace wtqxbuild
