// The kit's version, the edit-rate helpers, the default UID generator and the label and code functions
// the header-metadata builder shares with the driver.
#include <wtqx/WTQXKit.h>

#include <uuid/uuid.h>

#include <cstdint>

// Stateless helpers that turn an edit rate, an essence format and a bit rate into the labels,
// codes and sizes an MXF header needs. Rates are compared through rationalEquals, so a rate need
// not be in lowest terms to match a table entry. The label functions for system items and for the
// whole file build on the picture label and take over its checks of format, rate and bit rate when
// they call it. An unsupported value ends in a failed assertion_check, and the plain return after
// it only completes the function.
MXFProductVersion getWTQXToolkitVersion() {
    MXFProductVersion v;
    v.majorVersion = 4;
    v.minorVersion = 0;
    v.patchVersion = 0;
    v.buildVersion = 74;
    v.releaseVersion = 1;
    return v;
}

std::wstring getWTQXPlatform() {
    return L"Qira MXF Development Kit (Linux)";
}

bool rationalEquals(MXFRational const& a, MXFRational const& b) {
    // Without this guard 0/0 would equal every rate, since both cross products would be zero. Two
    // rates that both have a zero denominator still compare equal.
    if ((a.denominator == 0) != (b.denominator == 0))
        return false;
    // Cross multiplication avoids division and rounding: 50/2 matches 25/1 because 50 * 1 == 25 *
    // 2. The cast comes before the product so that it is computed in 64 bits.
    return static_cast<std::int64_t>(a.numerator) * b.denominator ==
           static_cast<std::int64_t>(b.numerator) * a.denominator;
}

bool isHighFrameRate(MXFRational const& r) {
    return rationalEquals(r, RATE_47_95) || rationalEquals(r, RATE_48) || rationalEquals(r, RATE_50) ||
           rationalEquals(r, RATE_59_94) || rationalEquals(r, RATE_60);
}

// Returns the table constant, not the argument, so 50/2 comes back as RATE_25. The 47.95 and 48
// rates have no branch here and reach the failed check.
MXFRational roundEditRate(MXFRational const& r) {
    if (rationalEquals(r, RATE_23_98) || rationalEquals(r, RATE_24))
        return RATE_24;
    if (rationalEquals(r, RATE_25))
        return RATE_25;
    if (rationalEquals(r, RATE_29_97) || rationalEquals(r, RATE_30))
        return RATE_30;
    if (rationalEquals(r, RATE_50))
        return RATE_50;
    if (rationalEquals(r, RATE_59_94) || rationalEquals(r, RATE_60))
        return RATE_60;
    util::assertion_check(false, "valid edit rate");
    return r;
}

// Takes only 24, 25 and 30, so a base from a high frame rate has to be halved first, as
// roundedTimecodeBase does on request.
unsigned getTimecodeBaseIndex(std::uint8_t base) {
    if (base == 24)
        return 2;
    if (base == 30)
        return 0;
    if (base == 25)
        return 1;
    util::assertion_check(false, "valid rounded timecode base");
    return 0;
}

std::uint16_t roundedTimecodeBase(MXFRational const& editRate, bool halveHighFrameRates) {
    // A zero denominator has no whole rate; callers check the rate first, this only stays defined.
    if (editRate.denominator == 0)
        return 0;
    // Adding a half before the truncation below rounds to nearest: 30000/1001 is about 29.97,
    // becomes 30.47 and ends as 30.
    double const rate = static_cast<double>(editRate.numerator) / editRate.denominator + 0.5;
    // Converting a double outside the target's range to an integer is undefined, so negative and
    // too large values leave here with 0.
    if (!(rate >= 0.0 && rate < 4294967296.0))
        return 0;
    std::uint16_t base = static_cast<std::uint16_t>(static_cast<std::uint32_t>(rate) & 0xFFFF);
    // Halving follows rounding, so 60000/1001 gives 60 and then 30.
    if (halveHighFrameRates && isHighFrameRate(editRate))
        base >>= 1;
    return base;
}

WTQXDefaultUIDGenerator::~WTQXDefaultUIDGenerator() = default;

MXFUID WTQXDefaultUIDGenerator::create() {
    std::array<unsigned char, 16> bytes;
    uuid_generate(bytes.data());
    return MXFUID(bytes);
}

namespace {

bool anyOf(MXFRational const& r, std::initializer_list<MXFRational> rates) {
    for (MXFRational const& candidate : rates)
        if (rationalEquals(r, candidate))
            return true;
    return false;
}

} // namespace

KLVKey pictureEssenceContainerLabel(std::int32_t format, std::uint32_t bitRate, MXFRational const& r) {
    // Without the range check an unknown format would drop into the default branch and be labelled
    // as AVC.
    util::assertion_check(format >= 0 && format <= 5, "valid essence format");
    switch (format) {
    case ESSENCE_FORMAT_D10: {
        util::assertion_check(anyOf(r, {RATE_25, RATE_29_97}), "valid edit rate");
        // The check above leaves two rates, so anything that is not 25 is 29.97 here.
        bool const pal = rationalEquals(r, RATE_25);
        if (bitRate == 50000000)
            return pal ? D10_50_625_50 : D10_50_525_60;
        if (bitRate == 40000000)
            return pal ? D10_40_625_50 : D10_40_525_60;
        if (bitRate == 30000000)
            return pal ? D10_30_625_50 : D10_30_525_60;
        // D10 has labels for exactly three bit rates; any other value fails here, and the break
        // leads to the empty key at the end.
        util::assertion_check(false, "valid bit rate");
        break;
    }
    case ESSENCE_FORMAT_DV:
        util::assertion_check(anyOf(r, {RATE_25, RATE_29_97}), "valid edit rate");
        util::assertion_check(bitRate == 25000000, "valid bit rate");
        return rationalEquals(r, RATE_25) ? DV_625_50_FRAME_WRAP : DV_525_60_FRAME_WRAP;
    case ESSENCE_FORMAT_MPEG_ES:
        util::assertion_check(
            anyOf(r, {RATE_23_98, RATE_24, RATE_25, RATE_29_97, RATE_30, RATE_50, RATE_59_94, RATE_60}),
            "valid edit rate");
        return MPEG_ES_FRAME_WRAP;
    // Narrower than the MPEG list: 24 and 30 are refused here. The bit rate is looked at only for
    // D10 and DV.
    case ESSENCE_FORMAT_ZKPROXY:
        util::assertion_check(anyOf(r, {RATE_23_98, RATE_25, RATE_29_97}), "valid edit rate");
        return MPEG_ES_CUSTOM_WRAP_CLOSED_GOP;
    case ESSENCE_FORMAT_Z83RAW:
        util::assertion_check(anyOf(r, {RATE_23_98, RATE_24, RATE_25, RATE_29_97, RATE_30, RATE_47_95,
                                        RATE_48, RATE_50, RATE_59_94, RATE_60}),
                              "valid edit rate");
        return Z83RAW_FRAME_WRAP;
    default:
        util::assertion_check(
            anyOf(r, {RATE_23_98, RATE_24, RATE_25, RATE_29_97, RATE_30, RATE_50, RATE_59_94, RATE_60}),
            "valid edit rate");
        return AVC_BYTE_FRAME_WRAP;
    }
    return KLVKey();
}

KLVKey systemItemLabel(std::int32_t format, std::uint32_t bitRate, MXFRational const& r, bool hasSound,
                       bool hasANC) {
    util::assertion_check(format >= 0 && format <= 5 && format != ESSENCE_FORMAT_ZKPROXY,
                          "valid essence format");
    // D10 keeps its own label even with sound or ANC. For the other formats this return comes
    // before any check of the rate or bit rate.
    if (format != ESSENCE_FORMAT_D10 && (hasSound || hasANC))
        return MULTIPLE_ESSENCE;
    return pictureEssenceContainerLabel(format, bitRate, r);
}

// The picture label always comes first. AVC with sound and ANC yields four labels: picture, AES3,
// ANC and the multiple-essence one; D10 with sound alone yields one, because its sound adds no
// label.
std::vector<KLVKey> essenceContainerLabels(std::int32_t format, std::uint32_t bitRate, MXFRational const& r,
                                           bool hasSound, bool hasANC) {
    std::vector<KLVKey> labels{pictureEssenceContainerLabel(format, bitRate, r)};
    if (hasSound) {
        if (format == ESSENCE_FORMAT_ZKPROXY)
            labels.push_back(ALAW_CUSTOM_WRAP);
        else if (format != ESSENCE_FORMAT_D10)
            labels.push_back(AES3_FRAME_WRAP);
    }
    if (hasANC)
        labels.push_back(ANC_DATA_CONTAINER);
    // The size is tested before this label is added, so it appears only when at least two real
    // containers are listed.
    if (labels.size() >= 2)
        labels.push_back(MULTIPLE_ESSENCE);
    return labels;
}

std::uint8_t contentPackageRateCode(MXFRational const& r) {
    static constexpr struct {
        MXFRational rate;
        std::uint8_t code;
    } codes[] = {{RATE_23_98, 3}, {RATE_24, 2}, {RATE_25, 4},  {RATE_29_97, 7},  {RATE_30, 6},
                 {RATE_47_95, 9}, {RATE_48, 8}, {RATE_50, 10}, {RATE_59_94, 13}, {RATE_60, 12}};
    // Matching is by value, so 50/2 finds the entry for 25 and returns 4.
    for (auto const& c : codes)
        if (rationalEquals(r, c.rate))
            return c.code;
    util::assertion_check(false, "valid edit rate");
    return 0;
}

// Accepts the same two rates as the DV branch of pictureEssenceContainerLabel, so a rate added to
// one needs an entry in the other.
std::uint32_t dvFrameSize(MXFRational const& r) {
    if (rationalEquals(r, RATE_25))
        return 144000;
    if (rationalEquals(r, RATE_29_97))
        return 120000;
    util::assertion_check(false, "valid edit rate");
    return 0;
}
