// Constant data of the recording library.
#pragma once

#include <wtqx/MXFUID.h>
#include <wtqx/ProductIdentifiers.h>

#include <utility>

// Chroma subsampling (horizontal, vertical).
inline constexpr std::pair<unsigned, unsigned> SUBSAMPLING_444{1, 1};
inline constexpr std::pair<unsigned, unsigned> SUBSAMPLING_422{2, 1};
inline constexpr std::pair<unsigned, unsigned> SUBSAMPLING_420{2, 2};
inline constexpr std::pair<unsigned, unsigned> SUBSAMPLING_411{4, 1};
inline constexpr std::pair<unsigned, unsigned> SUBSAMPLING_311{3, 1};
inline constexpr std::pair<unsigned, unsigned> SUBSAMPLING_UNKNOWN{0, 0};

// The recorder's product UID: a time-based UUID ending in the maker's node identifier.
inline MXFUID const MXFUID_ORVANTA_VIDOD(std::array<unsigned char, 16>{
    0x08, 0x53, 0x53, 0xB0, 0x2A, 0x38, 0x11, 0xE2, 0x81, 0xC1, WTQX_NODE_IDENTIFIER[0],
    WTQX_NODE_IDENTIFIER[1], WTQX_NODE_IDENTIFIER[2], WTQX_NODE_IDENTIFIER[3], WTQX_NODE_IDENTIFIER[4],
    WTQX_NODE_IDENTIFIER[5]});
