// Conversions between the host's character sets and UTF-16, over glibc iconv.
//
// Contract of every conversion: (source, in/out source units left, destination, in/out destination
// units: room in, written out). Result 0 when the source is used up, 1 when a character cannot be
// converted (the lengths tell how far it got; the source stops at that character), 2 when the
// destination is full. Units are bytes for the host side and 16-bit units for UTF-16.
#pragma once

#include <cstddef>
#include <cstdint>

using exfat_to_utf16_fn = int (*)(const uint8_t* src, size_t* srclen, uint16_t* dst, size_t* dstlen);
using exfat_from_utf16_fn = int (*)(const uint16_t* src, size_t* srclen, uint8_t* dst, size_t* dstlen);

struct exfatiocharset_row {
    int number;
    const char* name;
    exfat_to_utf16_fn to_utf16;
    exfat_from_utf16_fn from_utf16;
};

// The table: rows 0 to 4 and 15 to 29 (no ISO 8859-12), 20 rows.
extern const exfatiocharset_row exfatiocharset[20];
constexpr int EXFAT_CHARSET_ROWS = 20;
// The row whose number is the code, or null.
const exfatiocharset_row* exfat_charset_by_number(int number);

int ASCIIstoUTF16s(const uint8_t* src, size_t* srclen, uint16_t* dst, size_t* dstlen);
int UTF16stoASCIIs(const uint16_t* src, size_t* srclen, uint8_t* dst, size_t* dstlen);
// Single-byte code pages by number: ISO 8859-1 is 5 ... -11 is 15, -13 is 16 ... -16 is 19.
int SBCSstoUCS2s(int codepage, const uint8_t* src, size_t* srclen, uint16_t* dst, size_t* dstlen);
int UCS2stoSBCSs(int codepage, const uint16_t* src, size_t* srclen, uint8_t* dst, size_t* dstlen);
