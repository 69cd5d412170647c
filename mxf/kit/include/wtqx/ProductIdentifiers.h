// The maker's identifiers: its UUID node identifier, its registered organisation code, and the makers
// of the product UIDs and labels of its device families.
#pragma once

#include <wtqx/KLVKey.h>
#include <wtqx/MXFUID.h>

#include <array>

// The node of every UUID the maker issues; the same six bytes end the kit's report codes.
inline constexpr std::array<unsigned char, 6> WTQX_NODE_IDENTIFIER = {0x10, 0x9A, 0xDD, 0x4A, 0xC6, 0x8C};
// The maker's organisation code in its registered labels (byte 8 0E: organisationally registered).
inline constexpr std::array<unsigned char, 2> WTQX_ORGANISATION_CODE = {0x0E, 0x7A};

inline MXFUID createVELMOProductUID(unsigned char first, unsigned char second) {
    auto const& n = WTQX_NODE_IDENTIFIER;
    return MXFUID(std::array<unsigned char, 16>{0xCE, 0xDE, first, second, 0x82, 0x80, 0x11, 0xDE, 0x8A, 0x39,
                                                n[0], n[1], n[2], n[3], n[4], n[5]});
}

inline MXFUID createTARVESKProductUID(unsigned char first, unsigned char second) {
    auto const& n = WTQX_NODE_IDENTIFIER;
    return MXFUID(std::array<unsigned char, 16>{0xC3, 0x37, first, second, 0x62, 0x1F, 0x11, 0xDF, 0xA1, 0x0F,
                                                n[0], n[1], n[2], n[3], n[4], n[5]});
}

inline KLVKey createVELMOProductUL(unsigned char first, unsigned char second) {
    auto const& o = WTQX_ORGANISATION_CODE;
    return KLVKey(std::array<unsigned char, 16>{0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x03, o[0], o[1],
                                                0x01, 0x20, 0x02, first, second, 0x00});
}
