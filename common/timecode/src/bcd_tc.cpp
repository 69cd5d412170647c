#include <cmn/bcd_tc.h>

#include <cstdint>

namespace cmn {

namespace {
// Conversions between the signed byte and its octet, so no value ever spills into sign bits.
inline std::uint8_t octet(bcd8_t b) {
    return static_cast<std::uint8_t>(b);
}
inline bcd8_t byte_of(std::uint32_t word, int shift) {
    return static_cast<bcd8_t>(static_cast<std::uint8_t>((word >> shift) & 0xFFu));
}
} // namespace

bcd8_t bcd(int n) {
    // Wide arithmetic: numbers far outside 0..99 give a meaningless byte, never an overflow.
    long long const v = static_cast<long long>(n / 10) * 16 + n % 10;
    return static_cast<bcd8_t>(static_cast<std::uint8_t>(static_cast<unsigned long long>(v) & 0xFFu));
}

int dec(bcd8_t b) {
    int const v = b;
    return (v / 16) * 10 + v % 16;
}

bcd32_t pack(bcd8_t h, bcd8_t m, bcd8_t s, bcd8_t f) {
    std::uint32_t const w = std::uint32_t(octet(h)) << 24 | std::uint32_t(octet(m)) << 16 |
                            std::uint32_t(octet(s)) << 8 | std::uint32_t(octet(f));
    return static_cast<bcd32_t>(w);
}

bcd_tc::bcd_tc(bcd8_t h, bcd8_t m, bcd8_t s, bcd8_t f) : value(pack(h, m, s, f)) {}
bcd_tc::bcd_tc(int h, int m, int s, int f) : value(pack(bcd(h), bcd(m), bcd(s), bcd(f))) {}
bcd_tc::bcd_tc(int word) : value(word) {}

bcd8_t bcd_tc::H() const {
    return byte_of(static_cast<std::uint32_t>(value), 24);
}
bcd8_t bcd_tc::M() const {
    return byte_of(static_cast<std::uint32_t>(value), 16);
}
bcd8_t bcd_tc::S() const {
    return byte_of(static_cast<std::uint32_t>(value), 8);
}
bcd8_t bcd_tc::F() const {
    return byte_of(static_cast<std::uint32_t>(value), 0);
}

int bcd_tc::h() const {
    return dec(H());
}
int bcd_tc::m() const {
    return dec(M());
}
int bcd_tc::s() const {
    return dec(S());
}
int bcd_tc::f() const {
    return dec(F());
}

void bcd_tc::F(bcd8_t b) {
    value = pack(H(), M(), S(), b);
}
void bcd_tc::f(int n) {
    F(bcd(n));
}

} // namespace cmn
