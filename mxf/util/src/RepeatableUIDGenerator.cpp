#include <wtqxutil/RepeatableUIDGenerator.h>

#include <algorithm>

namespace util {

namespace {

uint32_t rot(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

void mix(uint32_t& a, uint32_t& b, uint32_t& c) {
    a -= c;
    a ^= rot(c, 4);
    c += b;
    b -= a;
    b ^= rot(a, 6);
    a += c;
    c -= b;
    c ^= rot(b, 8);
    b += a;
    a -= c;
    a ^= rot(c, 16);
    c += b;
    b -= a;
    b ^= rot(a, 19);
    a += c;
    c -= b;
    c ^= rot(b, 4);
    b += a;
}

void final(uint32_t& a, uint32_t& b, uint32_t& c) {
    c ^= b;
    c -= rot(b, 14);
    a ^= c;
    a -= rot(c, 11);
    b ^= a;
    b -= rot(a, 25);
    c ^= b;
    c -= rot(b, 16);
    a ^= c;
    a -= rot(c, 4);
    b ^= a;
    b -= rot(a, 14);
    c ^= b;
    c -= rot(b, 24);
}

// Bytes from offset on, as a little-endian word of up to four bytes.
uint32_t word(unsigned char const* p, std::size_t n) {
    uint32_t v = 0;
    for (std::size_t i = 0; i < n && i < 4; ++i)
        v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

} // namespace

void hashlittle2(void const* key, std::size_t length, uint32_t& c, uint32_t& b) {
    auto const* k = static_cast<unsigned char const*>(key);
    uint32_t a = 0xDEADBEEF + static_cast<uint32_t>(length) + c;
    uint32_t bb = a;
    uint32_t cc = a + b;
    while (length > 12) {
        a += word(k, 4);
        bb += word(k + 4, 4);
        cc += word(k + 8, 4);
        mix(a, bb, cc);
        length -= 12;
        k += 12;
    }
    if (length == 0) { // nothing left to add: the last mix stands
        c = cc;
        b = bb;
        return;
    }
    a += word(k, std::min<std::size_t>(length, 4));
    if (length > 4)
        bb += word(k + 4, std::min<std::size_t>(length - 4, 4));
    if (length > 8)
        cc += word(k + 8, length - 8);
    final(a, bb, cc);
    c = cc;
    b = bb;
}

void minstd_engine::seed(uint32_t s) {
    if (mode_ == signed_seed) {
        state_ = static_cast<int32_t>(s) % modulus; // a state of 0 stays 0
    } else {
        state_ = static_cast<int64_t>(s % static_cast<uint32_t>(modulus));
        if (state_ == 0)
            state_ = 1;
    }
}

uint32_t minstd_engine::operator()() {
    state_ = (state_ * 16807) % modulus;
    while (state_ <= 0)
        state_ += modulus;
    return static_cast<uint32_t>(state_);
}

std::array<unsigned char, 16> const RepeatableUIDGenerator::seedUID = {
    0x5A, 0x17, 0xC3, 0x8E, 0x22, 0x94, 0x6B, 0xD1, 0x0F, 0x7C, 0xA8, 0x35, 0xE6, 0x49, 0xB2, 0x1D};

boost::shared_ptr<MXFUIDGenerator> createRepeatableInstanceUIDGenerator(UMID const& umid,
                                                                        minstd_engine::SeedMode mode) {
    std::vector<unsigned char> const& bytes = umid.getBytes();
    std::size_t const length =
        std::min<std::size_t>(umid.getKind() == UMID::extended ? 64 : 32, bytes.size());
    uint32_t c = 0, b = 0;
    hashlittle2(bytes.data(), length, c, b);

    auto engines = boost::shared_ptr<rng_vector<minstd_engine>>(
        new rng_vector<minstd_engine>(std::vector<minstd_engine>{minstd_engine(1, mode)}));
    engines->engines()[0].seed(c);
    engines->engines().push_back(minstd_engine(b, mode));
    return boost::shared_ptr<MXFUIDGenerator>(
        new RepeatableUIDGenerator(RepeatableUIDGenerator::seedUID, engines));
}

} // namespace util
