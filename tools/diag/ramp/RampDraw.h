// The still pictures of ramp, drawn into framebuffer memory described by the device's screen
// information: a grid with colour ramps, 75 % colour bars, white, black, and the "OK" and "NG" result
// panels. The picture is laid out for 1920 x 1080; only what lies inside the device's resolution and
// its mapped memory is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <linux/fb.h>
#include <string>

namespace ramp {

enum class Pattern { Ramp, ColorBar, White, Black, Ok, Ng };

// The pattern named on the command line; false for an unknown name.
bool pattern_of(const std::string& name, Pattern* out);

struct Frame {
    uint8_t* mem;  // the mapping
    size_t len;    // its length (smem_len)
    unsigned bpp;  // bytes per pixel
    size_t line;   // bytes per line: bytes per pixel times the virtual width
    unsigned xres; // visible resolution
    unsigned yres;
    fb_bitfield red, green, blue;
};

Frame frame_of(uint8_t* mem, const fb_fix_screeninfo& fix, const fb_var_screeninfo& var);

void draw(const Frame& f, Pattern p);

} // namespace ramp
