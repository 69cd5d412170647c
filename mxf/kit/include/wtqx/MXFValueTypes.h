// Value types of header-metadata properties; their byte forms are private to the kit.
#pragma once

#include <wtqx/Export.h>
#include <wtqx/util/assertion.h>

#include <array>
#include <ctime>

struct MXFRational {
    int numerator = 0;
    int denominator = 0;
    bool operator==(MXFRational const& o) const {
        return numerator == o.numerator && denominator == o.denominator;
    }
    bool operator!=(MXFRational const& o) const { return !(*this == o); }
};

struct WTQX_API MXFTimestamp {
    // The kit's current UTC time (see setKitTimeSource), quarter-milliseconds 0.
    MXFTimestamp();
    MXFTimestamp(unsigned short y, unsigned char mo, unsigned char d, unsigned char h, unsigned char mi,
                 unsigned char s, unsigned char q)
        : year(y), month(mo), day(d), hour(h), minute(mi), second(s), quarterMilliseconds(q) {}

    unsigned short year;
    unsigned char month;
    unsigned char day;
    unsigned char hour;
    unsigned char minute;
    unsigned char second;
    unsigned char quarterMilliseconds;

    bool operator==(MXFTimestamp const& o) const {
        return year == o.year && month == o.month && day == o.day && hour == o.hour && minute == o.minute &&
               second == o.second && quarterMilliseconds == o.quarterMilliseconds;
    }
    bool operator!=(MXFTimestamp const& o) const { return !(*this == o); }
};

// The one time source behind the kit's default dates; tests fix it. Null restores the system clock.
typedef std::time_t (*KitTimeSource)();
WTQX_API void setKitTimeSource(KitTimeSource source);
WTQX_API std::time_t kitNow();

struct MXFProductVersion {
    unsigned short majorVersion = 0;
    unsigned short minorVersion = 0;
    unsigned short patchVersion = 0;
    unsigned short buildVersion = 0;
    unsigned short releaseVersion = 0;
    bool operator==(MXFProductVersion const& o) const {
        return majorVersion == o.majorVersion && minorVersion == o.minorVersion &&
               patchVersion == o.patchVersion && buildVersion == o.buildVersion &&
               releaseVersion == o.releaseVersion;
    }
};

struct RGBAComponent {
    unsigned char code = 0;
    unsigned char depth = 0;
    bool operator==(RGBAComponent const& o) const { return code == o.code && depth == o.depth; }
};

struct RGBALayout {
    RGBAComponent components[8];
    bool operator==(RGBALayout const& o) const {
        for (int i = 0; i < 8; ++i)
            if (!(components[i] == o.components[i]))
                return false;
        return true;
    }
};

// One AES3 channel-status block, copied unchanged. A new one is 24 zero bytes with the first byte 1
// (professional use).
struct AES3ChannelStatusData {
    std::array<unsigned char, 24> bytes{{1}};
    bool operator==(AES3ChannelStatusData const& other) const { return bytes == other.bytes; }

    // Writes the sampling frequency in Hz into byte 0 bits 6-7 and byte 4 bits 2-5 (AES3 channel
    // status, professional use), keeping the other bits; 0 says "not indicated". Other frequencies
    // fail with "valid sampling frequency".
    AES3ChannelStatusData& sampling_frequency(unsigned int frequency) {
        struct Code {
            unsigned int hz;
            unsigned char byte0;
            unsigned char byte4;
        };
        static constexpr Code codes[] = {{0, 0x00, 0x00},     {22050, 0x00, 0x24}, {24000, 0x00, 0x04},
                                         {32000, 0xC0, 0x00}, {44100, 0x40, 0x00}, {48000, 0x80, 0x00},
                                         {88200, 0x00, 0x28}, {96000, 0x00, 0x08}, {176400, 0x00, 0x2C},
                                         {192000, 0x00, 0x0C}};
        for (Code const& c : codes) {
            if (c.hz == frequency) {
                bytes[0] = static_cast<unsigned char>((bytes[0] & 0x3F) | c.byte0);
                bytes[4] = static_cast<unsigned char>((bytes[4] & 0xC3) | c.byte4);
                return *this;
            }
        }
        util::assertion_check(false, "valid sampling frequency");
        return *this;
    }
};
