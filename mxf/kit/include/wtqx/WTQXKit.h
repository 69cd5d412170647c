// The kit's entry points: its version and platform, the edit-rate helpers, the header-metadata builder
// with its default instance UID generator, and the label and code functions the builder shares with
// the driver. Every object comes back as a boost::shared_ptr, the one handle type of the kit and its
// users.
#pragma once

#include <wtqx/Export.h>
#include <wtqx/KLVKey.h>
#include <wtqx/MXFMetadataModelHandler.h>
#include <wtqx/MXFUIDGenerator.h>
#include <wtqx/MXFValueTypes.h>
#include <wtqx/WTQXConstants.h>
#include <wtqx/WTQXMasterMetadata.h>
#include <wtqx/util/assertion.h>

#include <boost/shared_ptr.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Preface;

// ---- version ----

// 4, 0, 0, 74, 1: version 4.0.0, build 74, released.
WTQX_API MXFProductVersion getWTQXToolkitVersion();
// "Qira MXF Development Kit (Linux)".
WTQX_API std::wstring getWTQXPlatform();

// ---- edit rates ----

// a equals b when both denominators are zero or both are not, and the cross products (64 bits) agree:
// 50/1 equals 100/2, and a zero denominator equals no real rate.
WTQX_API bool rationalEquals(MXFRational const& a, MXFRational const& b);
// 47.95, 48, 50, 59.94 and 60.
WTQX_API bool isHighFrameRate(MXFRational const& editRate);
// The whole-number rate the edit rate counts time code in ("valid edit rate").
WTQX_API MXFRational roundEditRate(MXFRational const& editRate);
// 30 gives 0, 25 gives 1, 24 gives 2 ("valid rounded timecode base").
WTQX_API unsigned getTimecodeBaseIndex(std::uint8_t roundedTimecodeBase);
// numerator / denominator rounded to the nearest whole number, low 16 bits; halved for high frame rates
// when halveHighFrameRates is true (a time code frame then spans two edit units).
WTQX_API std::uint16_t roundedTimecodeBase(MXFRational const& editRate, bool halveHighFrameRates);

// ---- header metadata ----

// Instance UIDs from libuuid.
class WTQX_API WTQXDefaultUIDGenerator : public MXFUIDGenerator {
public:
    ~WTQXDefaultUIDGenerator() override;
    MXFUID create() override;
};

// The whole header metadata of a file described by the master metadata, rooted in its Preface. The
// generator is asked for every instance UID in a fixed order, so a generator that repeats its
// sequence gives the same header for the same master metadata.
WTQX_API boost::shared_ptr<Preface> createWTQXMetadataModel(boost::shared_ptr<WTQXMasterMetadata> metadata,
                                                            boost::shared_ptr<MXFUIDGenerator> generator);
WTQX_API boost::shared_ptr<Preface> createWTQXMetadataModel(boost::shared_ptr<WTQXMasterMetadata> metadata);

// The master metadata a parsed header describes: the inverse of createWTQXMetadataModel for the shape
// the kit writes (identification, content storage, a material package with a time code track, a file
// source package with a timeline track and a picture descriptor, alone or in a multiple descriptor).
// A missing piece fails a precondition naming it ("model has a MaterialPackage", ...).
WTQX_API boost::shared_ptr<WTQXMasterMetadata>
createWTQXMasterMetadata(boost::shared_ptr<Preface const> preface);
// The same from the objects a metadata handler receives: objects[0] must be the Preface.
WTQX_API boost::shared_ptr<WTQXMasterMetadata> createWTQXMasterMetadata(MXFModelObjects const& model);

// ---- labels and codes shared with the driver ----

// The essence container that carries the picture ("valid essence format", "valid edit rate", "valid
// bit rate").
WTQX_API KLVKey pictureEssenceContainerLabel(std::int32_t essenceFormat, std::uint32_t bitRate,
                                             MXFRational const& editRate);
// The label of the system metadata pack.
WTQX_API KLVKey systemItemLabel(std::int32_t essenceFormat, std::uint32_t bitRate,
                                MXFRational const& editRate, bool hasSound, bool hasANC);
// The essence containers of a file: picture, sound, ANC, then the multiple-wrappings label when there
// are two or more.
WTQX_API std::vector<KLVKey> essenceContainerLabels(std::int32_t essenceFormat, std::uint32_t bitRate,
                                                    MXFRational const& editRate, bool hasSound, bool hasANC);
// The SMPTE 326 content package rate byte.
WTQX_API std::uint8_t contentPackageRateCode(MXFRational const& editRate);
// Bytes of one 25 Mb/s DV frame.
WTQX_API std::uint32_t dvFrameSize(MXFRational const& editRate);

// The 17-byte SMPTE 12M user date/time stamp of the edit unit at `position`. `Calculator` is the
// kit's time code calculator: normalize(int32) wraps a count into one day, getTimecode(uint32, h, m,
// s, f, subFrame*) splits it.
template <class Calculator>
std::array<std::uint8_t, 17> timecodeUserStamp(Calculator& calculator, WTQXMasterMetadata& metadata,
                                               std::uint32_t position) {
    std::int32_t const count =
        static_cast<std::int32_t>(position + static_cast<std::uint32_t>(metadata.getStartTimecode()) -
                                  static_cast<std::uint32_t>(metadata.getOrigin()));
    std::uint32_t const inDay = calculator.normalize(count);
    unsigned char h = 0, m = 0, s = 0, f = 0, field = 0;
    calculator.getTimecode(inDay, h, m, s, f, &field);
    util::assertion_check(h < 30 && m < 80 && s < 80 && f < 40, "valid tens");
    auto bcd = [](unsigned char v) { return static_cast<std::uint8_t>(((v / 10) << 4) | (v % 10)); };
    std::array<std::uint8_t, 17> stamp{};
    stamp[0] = 0x81;
    stamp[1] = bcd(f);
    stamp[2] = bcd(s);
    stamp[3] = bcd(m);
    stamp[4] = bcd(h);
    std::uint8_t const fieldBit = field ? 0x80 : 0x00;
    if (getTimecodeBaseIndex(static_cast<std::uint8_t>(roundedTimecodeBase(metadata.getEditRate(), true))) ==
        1)
        stamp[4] = static_cast<std::uint8_t>((stamp[4] & 0x7F) | fieldBit);
    else
        stamp[2] = static_cast<std::uint8_t>((stamp[2] & 0x7F) | fieldBit);
    if (metadata.isDropFrame())
        stamp[1] |= 0x40;
    else
        stamp[1] &= static_cast<std::uint8_t>(~0x40);
    return stamp;
}
