// The word types of the card input classes (kept inside the renderer's namespace: X11's headers have
// a BOOL of their own).
#pragma once

#include <cstdint>

namespace GPURenderer {

typedef int BOOL;
typedef std::uint32_t DWORD;
typedef std::uint8_t U8;
typedef std::uint32_t U32;

} // namespace GPURenderer
