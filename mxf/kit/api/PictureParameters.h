// The picture parameter rules of the header-metadata builder: what a master metadata leaves unset is
// derived from the essence format, the profile and level and the frame layout; and the picture
// essence coding labels. Pure functions; every refusal is a util::assertion_failure.
#pragma once

#include <wtqx/WTQXConstants.h>
#include <wtqx/WTQXMasterMetadata.h>

#include <array>
#include <cstdint>

namespace wtqxbuild {

std::uint32_t defaultDisplayWidth(std::uint16_t profileAndLevel);
MXFRational defaultAspectRatio(WTQXSize const& displaySize, bool progressive);
WTQXSize defaultSubsampling(bool studioProfile, std::uint16_t profileAndLevel, bool rgbOrXYZ, bool avc);
// 0 when no level of the studio profile fits. Sizes and rates are multiplied in 64 bits: a size from a
// parsed document can be anything, and a product that wraps would pass a level's limit.
std::uint8_t computeMPEG4SStPProfileAndLevel(WTQXSize const& displaySize, bool progressive,
                                             WTQXSize const& subsampling, std::uint32_t componentDepth,
                                             MXFRational const& editRate, std::uint32_t bitRate);
std::uint32_t storedHeightForDisplay(std::uint32_t displayHeight);
std::uint8_t colourSitingForSubsampling(WTQXSize const& subsampling, std::uint16_t version);
KLVKey mpegPictureEssenceCoding(bool studioProfile, std::uint16_t profileAndLevel, bool halfHeight);
KLVKey avcPictureEssenceCoding(std::uint8_t profile, std::uint8_t profileConstraint,
                               std::uint32_t displayHeight, bool progressive, MXFRational const& editRate,
                               std::uint32_t bitRate);
std::uint32_t rawStoredWidth(std::uint32_t displayWidth, std::uint16_t profileAndLevel);
std::uint32_t rawStoredHeight(std::uint32_t displayHeight, std::uint16_t profileAndLevel);
KLVKey rawPictureEssenceCoding(std::uint16_t profileAndLevel);
std::uint32_t proxyStoredHeight(MXFRational const& editRate);
std::array<std::uint8_t, 18> proxyPictureParameters(MXFRational const& editRate,
                                                    MXFRational const& aspectRatio);

std::uint8_t signalStandard(bool xyz, WTQXSize const& displaySize, std::uint32_t componentDepth);
std::pair<std::int32_t, std::int32_t> defaultVideoLineMap(std::uint32_t displayHeight, bool progressive);

// The five values every MPEG, MPEG-4 studio and AVC picture descriptor computes, in this order.
struct PictureParameters {
    WTQXSize displaySize;
    MXFRational aspectRatio;
    WTQXSize subsampling;
    std::uint32_t componentDepth;
    std::uint16_t profileAndLevel;
};
PictureParameters pictureParameters(WTQXMasterMetadata& m, bool withAspectRatio = true);

} // namespace wtqxbuild
