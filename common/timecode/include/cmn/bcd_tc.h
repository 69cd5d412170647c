// BCD timecode words: four BCD bytes (hours, minutes, seconds, frames) packed into one 32-bit word.
#pragma once

#include <cstdint>

namespace cmn {

typedef std::int8_t bcd8_t;   // one BCD byte: tens digit in the high nibble, units in the low nibble
typedef std::int32_t bcd32_t; // four BCD bytes, hours in the top byte

// BCD byte of n (meant for 0 to 99).
bcd8_t bcd(int n);
// Decimal value of a BCD byte taken as signed: bytes of 0x80 and above decode negative, so the
// validity checks reject them.
int dec(bcd8_t b);
// h<<24 | m<<16 | s<<8 | f, each byte confined to its own eight bits.
bcd32_t pack(bcd8_t h, bcd8_t m, bcd8_t s, bcd8_t f);

struct bcd_tc {
    // Hours in bits 31-24, minutes 23-16, seconds 15-8, frames 7-0. All ones is the invalid timecode.
    bcd32_t value;

    // Bytes already in BCD.
    bcd_tc(bcd8_t h, bcd8_t m, bcd8_t s, bcd8_t f);
    // Decimal numbers, encoded to BCD.
    bcd_tc(int h, int m, int s, int f);
    // Raw word.
    bcd_tc(int word);

    bcd8_t H() const;
    bcd8_t M() const;
    bcd8_t S() const;
    bcd8_t F() const;

    int h() const;
    int m() const;
    int s() const;
    int f() const;

    // Replace the frames byte, keeping the other three.
    void F(bcd8_t b);
    void f(int n);
};

} // namespace cmn
