/*
 * Turns single metadata values into the texts of a non-real-time metadata document: dates, UMIDs,
 * time codes, frame rates, codec and port names, ratios and half-precision numbers. The functions
 * share no changing state, so they can be called in any order, and numbers pass through
 * classic-locale streams, which keeps the process locale out of the output. Codec, port and status
 * values without a defined text fail util::assertion_check, while 8-bit named codes fall back to
 * decimal digits. The constant tables also steer the coder, which walks the dark item rows to
 * decide what to write and how to read it.
 */
#include "NonRealTimeFormat.h"

#include "ClassicStreams.h"

#include <wtqx/TimecodeCalculator.h>
#include <wtqx/WTQXKit.h>
#include <wtqx/util/assertion.h>

#include <cmath>
#include <iomanip>

namespace nrt {

char const* const NRT_NAMESPACE = "urn:schemas-quellanMedia:nonRealTimeMeta:ver.2.00";
char const* const LIB_NAMESPACE = "urn:schemas-quellanMedia:lib:ver.2.00";
char const* const CDL_NAMESPACE = "urn:ASC:CDL:v1.01";
char const* const XML_NAMESPACE = "http://www.w3.org/XML/1998/namespace";

namespace {

// Width resets after each output and so is set inside the loop, while base, case and fill stay on.
// The cast makes a byte print as a number, not a character: 0x0A gives 0A.
std::string hexBytes(std::vector<unsigned char> const& bytes) {
    zentalib::ostringstream_classic out;
    out << std::hex << std::uppercase << std::setfill('0');
    for (unsigned char b : bytes)
        out << std::setw(2) << static_cast<unsigned>(b);
    return out.str();
}

// Writes milliseconds too; formatDateTime keeps only the part before the point. Seconds fill six
// places, two digits, the point and three decimals: second 8 with 125 quarterMilliseconds is 8 +
// 0.5, written 08.500.
std::string formatTimestamp(MXFTimestamp const& t) {
    zentalib::ostringstream_classic out;
    out << std::setfill('0') << std::setw(4) << t.year << '-' << std::setw(2) << unsigned(t.month) << '-'
        << std::setw(2) << unsigned(t.day) << 'T' << std::setw(2) << unsigned(t.hour) << ':' << std::setw(2)
        << unsigned(t.minute) << ':' << std::fixed << std::setprecision(3) << std::setw(6)
        << (t.second + t.quarterMilliseconds / 250.0);
    return out.str();
}

} // namespace

std::string formatDateTime(MXFTimestamp const& timestamp, std::string const& timeZone) {
    std::string text = formatTimestamp(timestamp);
    // Cutting at the last point truncates the fraction, so 08.996 becomes 08. The zone is joined
    // after the cut, so a point inside it does no harm.
    return text.substr(0, text.rfind('.')) + timeZone;
}

std::string formatUMID(UMID const& umid) {
    util::assertion_check(umid.getKind() == UMID::basic && umid.getBytes().size() == 32, "basic UMID");
    return hexBytes(umid.getBytes());
}

std::uint16_t timecodeBase(MXFRational const& editRate) {
    return roundedTimecodeBase(editRate, true);
}

// The packing is left to timecodeUserStamp: count goes in as the start time code, and origin and
// edit unit are both 0, so count alone carries the position.
std::string formatLTC(MXFRational const& editRate, bool dropFrame, std::uint32_t count) {
    bool const high = isHighFrameRate(editRate);
    std::shared_ptr<TimecodeCalculator> calculator =
        createTimecodeCalculator(static_cast<unsigned char>(timecodeBase(editRate)), dropFrame, high);
    // The user date/time stamp of the system item packs the same four bytes after its type byte.
    WTQXDefaultMetadata at;
    at.editRate = editRate;
    at.dropFrame = dropFrame;
    at.startTimecode = count;
    at.origin = 0;
    std::array<std::uint8_t, 17> const stamp = timecodeUserStamp(*calculator, at, 0);
    // Byte 0 of the stamp is skipped and the next four, the packed address, give the eight digits.
    return hexBytes(std::vector<unsigned char>(stamp.begin() + 1, stamp.begin() + 5));
}

// An interlaced rate is given in frames but written in fields, hence the factor 2: 30000/1001
// gives 59.94i. Precision counts significant digits and grows with the size of x to keep two
// decimals: 24000/1001 needs four for 23.98p, 120000/1001 five for 119.88p. Trailing zeros are
// dropped, so 48 gives 48p. The caller must rule out a zero denominator.
std::string formatFrameRate(MXFRational const& rate, bool progressive) {
    double const x = static_cast<double>(rate.numerator) * (progressive ? 1 : 2) / rate.denominator;
    zentalib::ostringstream_classic out;
    out << std::setprecision(x < 1 ? 2 : x < 10 ? 3 : x < 100 ? 4 : 5) << x << (progressive ? 'p' : 'i');
    return out.str();
}

namespace {

// Bit rates must match exactly. 50000000 bit/s, 1920 by 540 interlaced and profile 0x82 give
// MPEG2HD50CBR_1920_1080_422P@HL. The default cases rely on assertion_check not returning, since
// rate or profile would still be null.
std::string mpeg2Codec(WTQXMasterMetadata& m) {
    std::uint32_t const bitRate = m.getBitRate();
    char const* rate = nullptr;
    switch (bitRate) {
    case 8750000:
        rate = "8.75";
        break;
    case 12500000:
        rate = "12.5CBR";
        break;
    case 17500000:
        rate = "17.5";
        break;
    case 18300000:
        rate = "18.3CBR";
        break;
    case 25000000:
        rate = "25CBR";
        break;
    case 35000000:
        rate = "35";
        break;
    case 50000000:
        rate = "50CBR";
        break;
    default:
        util::assertion_check(false, "supported MPEG HD bitRate");
    }
    auto const size = m.getDisplaySize();
    // For interlaced material the display height is that of one field, so it is doubled to frame
    // lines: 540 becomes 1080.
    std::uint32_t const lines = size.second * (m.isProgressive() ? 1 : 2);
    char const* profile = nullptr;
    switch (m.getProfileAndLevel()) {
    case 0x44:
        profile = "MP@HL";
        break;
    case 0x46:
        profile = "MP@H-14";
        break;
    case 0x82:
        profile = "422P@HL";
        break;
    default:
        util::assertion_check(false, "supported profileAndLevel");
    }
    return std::string("MPEG2HD") + rate + "_" + decimal(size.first) + "_" + decimal(lines) + "_" + profile;
}

std::string studioProfileCodec(WTQXMasterMetadata& m) {
    MXFRational const rounded = roundEditRate(m.getEditRate());
    // The product is taken in 64 bits because bit rate times denominator can exceed 32. At a
    // rounded rate of 24/1, 360000000 / 24 / 8 is 1875000, SQ at 1080 lines. The comparisons below
    // are exact, so the rounded rate matters: 24000/1001 would give 1876875 and match nothing.
    std::uint64_t const bytesPerFrame = static_cast<std::uint64_t>(m.getBitRate()) *
                                        static_cast<std::uint64_t>(rounded.denominator) /
                                        static_cast<std::uint64_t>(rounded.numerator) / 8;
    auto const size = m.getDisplaySize();
    std::uint32_t const lines = size.second * (m.isProgressive() ? 1 : 2);
    char const* quality = nullptr;
    // One frame size can mean two qualities: 937500 bytes is SQ at 720 lines but Lite at 1080. An
    // unlisted size leaves quality null and is refused below.
    if (lines == 720) {
        quality = bytesPerFrame == 468750 ? "Lite" : bytesPerFrame == 937500 ? "SQ" : nullptr;
    } else if (lines == 1080) {
        quality = bytesPerFrame == 937500    ? "Lite"
                  : bytesPerFrame == 1875000 ? "SQ"
                  : bytesPerFrame == 3750000 ? "HQ"
                                             : nullptr;
    } else {
        util::assertion_check(false, "supported MPEG-4 SStP displaySize");
    }
    util::assertion_check(quality != nullptr, "supported MPEG-4 SStP bitRate/editRate");
    auto const sub = m.getSubsampling();
    bool const rgb = m.isRGBPictureEssence();
    bool const xyz = m.isXYZPictureEssence();
    std::uint32_t const depth = m.getComponentDepth();
    // The 4:4:4 forms leave out their usual depth, 10 bits for RGB and 12 for XYZ: RGB at 12 bits
    // gives 444RGB12, XYZ at 12 bits 444XYZ. The 422 form never shows a depth.
    std::string chroma;
    if (sub == std::make_pair(2u, 1u) && !rgb)
        chroma = "422";
    else if (sub == std::make_pair(1u, 1u) && rgb)
        chroma = "444RGB" + (depth == 10 ? std::string() : decimal(depth));
    else if (sub == std::make_pair(1u, 1u) && xyz)
        chroma = "444XYZ" + (depth == 12 ? std::string() : decimal(depth));
    else
        util::assertion_check(false, "valid subsampling/chroma");
    return std::string("MPEG4SStP_") + quality + "_" + decimal(size.first) + "_" + decimal(lines) + "_" +
           chroma;
}

// Bits 8 to 11 of the value select the family, bits 4 to 7 the quality, and a low digit of 2 adds
// HFR; 0x0312 at 4096 by 2160 gives Z83RAWHFRHQ_4096_2160. Qualities 0 and 2 share the text SQ.
// The height is not doubled for interlaced material here.
std::string rawCodec(WTQXMasterMetadata& m) {
    auto const size = m.getDisplaySize();
    std::uint16_t const pl = m.getProfileAndLevel();
    unsigned const family = (pl >> 8) & 0xF;
    unsigned const quality = (pl >> 4) & 0xF;
    util::assertion_check((family == 0 || family == 3 || family == 4) && quality <= 4,
                          "valid QiraRawProfileAndLevel");
    static char const* const qualities[] = {"SQ", "HQ", "SQ", "Lite", "NC"};
    return std::string(family == 4 ? "Z81RAW" : "Z83RAW") + ((pl & 0xF) == 2 ? "HFR" : "") +
           qualities[quality] + "_" + decimal(size.first) + "_" + decimal(size.second);
}

// The high byte is the profile, the low byte the level. 0x7A29 is profile 122, level 41; with
// 100000000 bit/s, 1920 by 540 interlaced and constraint bit 0x10 set, the name is
// AVC100CBG_1920_1080_H422IP@L41. Outside the two bit rate bands klass stays empty.
std::string avcCodec(WTQXMasterMetadata& m) {
    auto const size = m.getDisplaySize();
    std::uint32_t const lines = size.second * (m.isProgressive() ? 1 : 2);
    std::uint16_t const pl = m.getProfileAndLevel();
    unsigned const profile = pl >> 8;
    unsigned level = pl & 0xFF;
    std::uint8_t const constraint = m.getProfileConstraint();
    std::uint32_t const bitRate = m.getBitRate();
    char const* profileText = profile == 100   ? "H"
                              : profile == 110 ? "H10"
                              : profile == 122 ? "H422"
                                               : nullptr;
    util::assertion_check(profileText != nullptr, "valid AVC profile");
    std::string klass;
    if (profile == 110 && bitRate >= 45000000 && bitRate <= 55000000)
        klass = "50CBG";
    else if (profile == 122 && bitRate >= 90000000 && bitRate <= 115000000)
        klass = "100CBG";
    // Whole levels lose their zero: 50 is written 5, while 41 stays 41.
    if (level % 10 == 0)
        level /= 10;
    return "AVC" + klass + "_" + decimal(size.first) + "_" + decimal(lines) + "_" + profileText +
           ((constraint & 0x10) ? "I" : "") + "P@L" + decimal(level);
}

} // namespace

std::string formatVideoCodec(WTQXMasterMetadata& m) {
    switch (m.getEssenceFormat()) {
    case ESSENCE_FORMAT_D10:
        switch (m.getBitRate()) {
        case 30000000:
            return "QVZ30";
        case 40000000:
            return "QVZ40";
        case 50000000:
            return "QVZ50";
        default:
            util::assertion_check(false, "valid D-10 bitRate");
        }
        break;
    case ESSENCE_FORMAT_DV: {
        util::assertion_check(m.getBitRate() == 25000000, "valid DV bitRate");
        auto const sub = m.getSubsampling();
        if (sub == std::make_pair(4u, 1u))
            return "DV25DATA_411";
        if (sub == std::make_pair(2u, 2u))
            return "DV25DATA_420";
        util::assertion_check(false, "valid DV subsampling");
        break;
    }
    case ESSENCE_FORMAT_MPEG_ES:
        return m.isMPEG4StudioProfile() ? studioProfileCodec(m) : mpeg2Codec(m);
    case ESSENCE_FORMAT_ZKPROXY:
        return "ZK-SubStream";
    case ESSENCE_FORMAT_Z83RAW:
        return rawCodec(m);
    case ESSENCE_FORMAT_AVC:
        return avcCodec(m);
    default:
        break;
    }
    util::assertion_check(false, "valid essence format");
    return std::string();
}

std::string formatTargetMaterialStatus(std::int32_t code) {
    static char const* const texts[] = {"OK", "NG", "KEEP"};
    util::assertion_check(code >= 0 && code <= 2, "valid TargetMaterialStatus");
    return texts[code];
}

std::string formatVideoPort(std::int32_t code) {
    static char const* const texts[] = {"ANALOG-COMPONENT",
                                        "ANALOG-COMPOSITE",
                                        "DIGITAL-COMPONENT",
                                        "DIGITAL-COMPOSITE",
                                        "DIRECT",
                                        "VEXBUS",
                                        "MXF",
                                        "SDTI",
                                        "SDTI-CP",
                                        "OTHERS"};
    util::assertion_check(code >= 0 && code <= 9, "valid VideoPort");
    return texts[code];
}

// The code is the index, and the numbering differs from the video ports: MXF is 4 here but 6
// there. The coder passes 4 for channels without a recorded port, so that entry must keep its
// place.
std::string formatAudioPort(std::int32_t code) {
    static char const* const texts[] = {"ANALOG", "AES-EBU", "DIRECT",  "VEXBUS",      "MXF",
                                        "SDI",    "SDTI",    "SDTI-CP", "DIGITAL-KVT", "OTHERS"};
    util::assertion_check(code >= 0 && code <= 9, "valid AudioPort");
    return texts[code];
}

// The array bounds are repeated in the header's extern declarations, so adding a row means
// changing both.
NamedCode const IMAGE_SENSOR_READOUT_MODES[4] = {
    {0, "InterlacedField"}, {1, "InterlacedFrame"}, {2, "ProgressiveFrame"}, {255, "UndefinedMethod"}};

// Codes 2 to 4 are the log curves of the camera makers; their texts are ours.
NamedCode const GAMMAS_FOR_CDL[7] = {{0, "ContentVideo"}, {1, "SceneLinear"}, {2, "CameraLogA"},
                                     {3, "CameraLogB"},   {4, "CameraLogC"},  {5, "R709Video"},
                                     {255, "Undefined"}};

std::string formatImageSensorReadoutMode(std::uint8_t code) {
    return formatNamedCode(IMAGE_SENSOR_READOUT_MODES, code);
}

std::string formatGammaForCDL(std::uint8_t code) {
    return formatNamedCode(GAMMAS_FOR_CDL, code);
}

// The terms are not reduced: 32 over 18 stays 32:18. An empty result makes makeAttributes drop the
// attribute, whereas writeItem still writes the item with an empty value.
std::string formatRatio(MXFRational const& ratio, char separator, bool emptyWhenNoDenominator) {
    if (emptyWhenNoDenominator && ratio.denominator == 0)
        return std::string();
    return decimal(ratio.numerator) + separator + decimal(ratio.denominator);
}

std::string textUpToNul(std::string const& text) {
    return text.substr(0, text.find('\0'));
}

char const* const CAMERA_MODEL_GROUP = "QiraZ83CameraMetadataSet";
char const* const LENS_PROTOCOL_GROUP = "CookeProtocolLensMetadataSet";
// Byte 9 tells the two sets apart, 0x50 against 0x4F. Their difference in byte 11 does not count,
// as isSetIdentifier skips it, so a further set must differ outside bytes 10 and 11.
std::array<unsigned char, 16> const CAMERA_MODEL_SET_IDENTIFIER = {
    0x96, 0x69, 0x08, 0x00, 0x46, 0x78, 0x03, 0x1C, 0x20, 0x50, 0x00, 0x00, 0xF0, 0xC0, 0x11, 0x81};
std::array<unsigned char, 16> const LENS_PROTOCOL_SET_IDENTIFIER = {
    0x96, 0x69, 0x08, 0x00, 0x46, 0x78, 0x03, 0x1C, 0x20, 0x4F, 0x00, 0x01, 0xF0, 0xC0, 0x11, 0x81};

bool isSetIdentifier(std::array<unsigned char, 16> const& identifier, KLVKey const& key) {
    for (std::size_t i = 0; i < 16; ++i)
        if (i != 10 && i != 11 && key[i] != identifier[i])
            return false;
    return true;
}

// The coder writes items in row order, not tag order: 0xE10B comes before 0xE108. The form picks
// the type the stored bytes are read into, so it must match them.
DarkItem const CAMERA_MODEL_ITEMS[10] = {{"EffectiveMarkerCoverage", 0xE101, DarkItemForm::slashRatio},
                                         {"EffectiveMarkerAspectRatio", 0xE102, DarkItemForm::colonRatio},
                                         {"CameraProcessDiscriminationCode", 0xE103, DarkItemForm::hex16},
                                         {"RotaryShutterMode", 0xE104, DarkItemForm::onOff},
                                         {"RawBlackCodeValue", 0xE105, DarkItemForm::decimal16},
                                         {"RawGrayCodeValue", 0xE106, DarkItemForm::decimal16},
                                         {"RawWhiteCodeValue", 0xE107, DarkItemForm::decimal16},
                                         {"MonitoringBaseCurve", 0xE10B, DarkItemForm::label},
                                         {"MonitoringCharacteristics", 0xE108, DarkItemForm::label},
                                         {"MonitoringDescriptions", 0xE109, DarkItemForm::text}};

DarkItem const LENS_PROTOCOL_ITEMS[1] = {{"LensAttributes", 0x8007, DarkItemForm::text}};

// Digits come from an integer, not from stream formatting: n is the magnitude times 1e14, s its
// leading digits, and e the power of ten of the first one, which places the point. For 0.5 at
// precision 5, n is 5 followed by 13 zeros, k is 13, e is -1 and the text is 0.50000.
std::string formatHalf(unsigned sign, unsigned mantissa, unsigned exponent, int precision) {
    util::assertion_check(precision >= 1 && precision <= 6, "valid precision");
    util::assertion_check(exponent != 31, "Binary16 is finite");
    float magnitude = 0.0f;
    // A non-zero exponent has a bias of 15 and an implied leading 1, so exponent 15 with mantissa
    // 0 is 1.0. Exponent 0 covers zero and subnormals, which have no implied 1.
    if (exponent != 0)
        magnitude =
            std::ldexp(1.0f + static_cast<float>(mantissa) / 1024.0f, static_cast<int>(exponent) - 15);
    else
        magnitude = std::ldexp(static_cast<float>(mantissa) / 1024.0f, -14);
    // The largest finite value, 65504, gives about 6.55e18, which fits 64 bits. The smallest,
    // 2^-24, still gives 5960464, seven digits where at most six are asked for.
    std::uint64_t n = static_cast<std::uint64_t>(static_cast<double>(magnitude) * 1e14);
    std::string const signText = sign ? "-" : "";
    // Zero has no leading digit to place, so it is answered here, with its sign kept: -0.0000 at
    // precision 5.
    if (n == 0)
        return precision == 1 ? signText + "0" : signText + "0." + std::string(precision - 1, '0');
    int k = static_cast<int>(decimal(n).size()) - 1;
    int const shift = k + 1 - precision;
    std::uint64_t q = n;
    if (shift > 0) {
        std::uint64_t divisor = 1;
        for (int i = 0; i < shift; ++i)
            divisor *= 10;
        q = n / divisor;
        std::uint64_t const rest = n % divisor;
        // Nearest, ties to even.
        if (rest * 2 > divisor || (rest * 2 == divisor && (q & 1)))
            ++q;
    } else {
        for (int i = 0; i < -shift; ++i)
            q *= 10;
    }
    std::string const s = decimal(q);
    // With the 1e14 scale, a first digit at position 14 is the units digit and e is 0. From e -4
    // down the exponent form is used: digits 10002 give 1.0002e-4.
    int const e = k - 14;
    if (e <= -4)
        return signText + s.substr(0, 1) + "." + s.substr(1) + "e" + decimal(e);
    if (e < 0)
        return signText + "0." + std::string(-e - 1, '0') + s;
    // t counts the digits before the point. 1000 at precision 5 has t 4, which splits 10000 into
    // 1000.0; 65504 at precision 3 has digits 655 and t 5, so zeros pad it to 65500.
    std::size_t const t = static_cast<std::size_t>(e) + 1;
    if (t < static_cast<std::size_t>(precision))
        return signText + s.substr(0, t) + "." + s.substr(t);
    return signText + s + std::string(t - precision, '0');
}

} // namespace nrt
