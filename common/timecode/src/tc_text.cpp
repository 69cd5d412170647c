// Timecode texts. Formatting and scanning are done here rather than with printf/sscanf so that a field
// is exactly one octet on output and exactly "optional white space, then at most two digits" on input:
// sscanf would also take signs and "0x" prefixes in a hexadecimal field.
#include <cctype>
#include <cstdint>

#include "tc_internal.h"

namespace cmn {
namespace detail {

namespace {

char const HEX[] = "0123456789abcdef";

int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool is_space(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Reads the conversion at fmt[i] ('%' already seen); returns the index after it and sets width/kind.
std::size_t parse_conversion(char const* fmt, std::size_t i, int& width, char& kind) {
    width = 0;
    while (fmt[i] >= '0' && fmt[i] <= '9')
        width = width * 10 + (fmt[i++] - '0');
    kind = fmt[i] ? fmt[i++] : '\0';
    return i;
}

} // namespace

std::string format_tc(char const* fmt, bcd_tc const& tc, int rate) {
    bcd8_t const bytes[4] = {tc.H(), tc.M(), tc.S(), tc.F()};
    int next_byte = 0;
    // The longest text has 25 characters; the bound only guards against a longer format.
    char buf[32];
    std::size_t len = 0;
    auto put = [&](char c) {
        if (len < sizeof buf)
            buf[len++] = c;
    };
    for (std::size_t i = 0; fmt[i];) {
        if (fmt[i] != '%') {
            put(fmt[i++]);
            continue;
        }
        int width;
        char kind;
        i = parse_conversion(fmt, i + 1, width, kind);
        if (kind == 'x' && next_byte < 4) {
            auto const o = static_cast<std::uint8_t>(bytes[next_byte++]);
            put(HEX[o >> 4]);
            put(HEX[o & 0xF]);
        } else if (kind == 'd') {
            std::string const digits = std::to_string(rate);
            for (int pad = width - static_cast<int>(digits.size()); pad > 0; --pad)
                put(' ');
            for (char c : digits)
                put(c);
        }
    }
    return std::string(buf, len);
}

scanned_tc scan_tc(char const* fmt, std::string const& text) {
    scanned_tc result;
    int fields[4] = {0, 0, 0, 0};
    int next_field = 0;
    std::size_t pos = 0;
    std::size_t const len = text.size();
    for (std::size_t i = 0; fmt[i];) {
        if (fmt[i] != '%') {
            if (pos >= len || text[pos] != fmt[i])
                break;
            ++pos;
            ++i;
            continue;
        }
        int width;
        char kind;
        i = parse_conversion(fmt, i + 1, width, kind);
        if (kind == 'c') {
            if (pos >= len)
                break;
            result.has_next = true;
            result.next = text[pos++];
            continue;
        }
        while (pos < len && is_space(text[pos]))
            ++pos;
        if (kind == 'x') {
            int value = 0;
            int digits = 0;
            while (digits < width && pos < len && hex_value(text[pos]) >= 0) {
                value = value * 16 + hex_value(text[pos++]);
                ++digits;
            }
            if (digits == 0)
                break;
            if (next_field < 4)
                fields[next_field++] = value;
        } else if (kind == 'd') {
            // The rate of an SMPTE text is read (sign counts towards the width) and ignored.
            int used = 0;
            if (pos < len && (text[pos] == '+' || text[pos] == '-') && width > 1) {
                ++pos;
                ++used;
            }
            int digits = 0;
            while (used < width && pos < len && std::isdigit(static_cast<unsigned char>(text[pos]))) {
                ++pos;
                ++used;
                ++digits;
            }
            if (digits == 0)
                break;
        } else {
            break;
        }
    }
    result.tc = bcd_tc(static_cast<bcd8_t>(static_cast<std::uint8_t>(fields[0])),
                       static_cast<bcd8_t>(static_cast<std::uint8_t>(fields[1])),
                       static_cast<bcd8_t>(static_cast<std::uint8_t>(fields[2])),
                       static_cast<bcd8_t>(static_cast<std::uint8_t>(fields[3])));
    return result;
}

} // namespace detail
} // namespace cmn
