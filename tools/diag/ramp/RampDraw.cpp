/*
 * Composes still pictures straight in framebuffer memory. frame_of() condenses the device's screen
 * information into a Frame, and draw() picks a picture built from line(), block() and fill().
 * These all end in pixel(), the one place that writes memory and checks bounds, so the pictures
 * can use fixed 1920 x 1080 coordinates and a smaller device shows their top left part. Colours
 * are put together from the device's own channel fields. No picture clears the screen first: what
 * it does not paint stays as it was.
 */
#include "RampDraw.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace ramp {

namespace {

const int kWidth = 1920;
const int kHeight = 1080;

// All bits of one channel set: length 8 at offset 16 gives 0x00ff0000. A 32-bit length has its own
// case because shifting a 32-bit value by 32 is undefined.
uint32_t channel_max(const fb_bitfield& b) {
    return (b.length >= 32 ? 0xffffffffu : ((1u << b.length) - 1)) << b.offset;
}

// A fixed level is shifted into the field as it is (on a 5- or 6-bit field its low bits reach the
// neighbour, as on the unit's panels).
uint32_t level(const fb_bitfield& b, uint32_t v) {
    return v << b.offset;
}

void pixel(const Frame& f, int x, int y, uint32_t colour) {
    // Only inside the device's picture and its mapping: a smaller panel's framebuffer is not
    // written past its end.
    if (x < 0 || y < 0 || static_cast<unsigned>(x) >= f.xres || static_cast<unsigned>(y) >= f.yres)
        return;
    // Computed in size_t so that the product cannot wrap in 32-bit arithmetic on a 64-bit system.
    size_t at = static_cast<size_t>(y) * f.line + static_cast<size_t>(x) * f.bpp;
    if (f.bpp == 0 || at + f.bpp > f.len || f.bpp > 4)
        return;
    memcpy(f.mem + at, &colour, f.bpp); // the low bytes of the value, as the device stores it
}

// Horizontal or vertical only, with the end point left out: 0 to 240 writes 0 to 239, and equal
// end points write nothing. That lets neighbouring fills and bands share a boundary value. A
// slanted line only prints a message.
void line(const Frame& f, int x1, int y1, int x2, int y2, uint32_t colour) {
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    if (y1 == y2) {
        for (int x = x1; x < x2; ++x)
            pixel(f, x, y1, colour);
    } else if (x1 == x2) {
        for (int y = y1; y < y2; ++y)
            pixel(f, x1, y, colour);
    } else {
        printf("# not supported\n");
    }
}

// Black rectangle; result() cuts its letters out of the coloured ground with it.
void block(const Frame& f, int x, int y, int w, int h) {
    for (int c = x; c < x + w; ++c)
        line(f, c, y, c, y + h, 0);
}

void fill(const Frame& f, int x0, int x1, uint32_t colour) {
    for (int x = x0; x < x1; ++x)
        line(f, x, 0, x, kHeight, colour);
}

void ramp_picture(const Frame& f) {
    uint32_t white = channel_max(f.red) | channel_max(f.green) | channel_max(f.blue);
    for (int x = 0; x < kWidth; x += 8)
        line(f, x, 0, x, 1072, white);
    for (int y = 0; y < kHeight; y += 8)
        line(f, 0, y, 1911, y, white);
    const uint32_t rmax = (1u << f.red.length) - 1, gmax = (1u << f.green.length) - 1,
                   bmax = (1u << f.blue.length) - 1;
    // The 1728 columns leave a margin of 96 on both sides. Dividing by 1727, the last index, makes
    // the ramp reach both ends: on an 8-bit channel i = 0 gives 0, 863 gives 127 and 1727 gives
    // 255. The multiplication has to come first, or the integer division would give 0 for all but
    // the last column.
    for (int i = 0; i < 1728; ++i) {
        int x = 96 + i;
        uint32_t r = (static_cast<uint32_t>(i) * rmax / 1727) << f.red.offset;
        uint32_t g = (static_cast<uint32_t>(i) * gmax / 1727) << f.green.offset;
        uint32_t b = (static_cast<uint32_t>(i) * bmax / 1727) << f.blue.offset;
        line(f, x, 96, x, 96 + 184, r);
        line(f, x, 280, x, 280 + 184, g);
        line(f, x, 464, x, 464 + 184, b);
        line(f, x, 648, x, 648 + 184, r | g | b);
    }
}

void color_bars(const Frame& f) {
    auto c = [&](bool r, bool g, bool b, uint32_t v) {
        return (r ? level(f.red, v) : 0) | (g ? level(f.green, v) : 0) | (b ? level(f.blue, v) : 0);
    };
    // White is at full level, the six colours at 192, about three quarters of 255. Eight bars of
    // 240 pixels make up the 1920.
    const uint32_t bars[8] = {c(1, 1, 1, 255), c(1, 1, 0, 192), c(0, 1, 1, 192), c(0, 1, 0, 192),
                              c(1, 0, 1, 192), c(1, 0, 0, 192), c(0, 0, 1, 192), 0};
    for (int k = 0; k < 8; ++k)
        fill(f, k * 240, (k + 1) * 240, bars[k]);
}

void result(const Frame& f, bool ok) {
    const int u = 64, v = 54;
    // Only the right third is painted, green for OK and red for NG. The letters sit on cells of 64
    // x 54, which divide this area into 10 columns and 20 rows.
    fill(f, 1280, kWidth, level(ok ? f.green : f.red, 255));
    if (ok) {
        block(f, 1408, 108, u, 6 * v); // O
        block(f, 1728, 108, u, 6 * v);
        block(f, 1472, 54, 4 * u, v);
        block(f, 1472, 432, 4 * u, v);
        block(f, 1408, 594, u, 8 * v); // K
        // The arms of the K as stairs of single cells: the first four climb from the stem to the
        // top, the other four descend to the bottom right.
        for (auto [x, y] : {std::pair{1472, 756},
                            {1536, 702},
                            {1600, 648},
                            {1664, 594},
                            {1536, 810},
                            {1600, 864},
                            {1664, 918},
                            {1728, 972}})
            block(f, x, y, u, v);
    } else {
        block(f, 1408, 54, u, 8 * v); // N
        block(f, 1728, 54, u, 8 * v);
        block(f, 1472, 108, u, v);
        block(f, 1536, 162, u, 2 * v);
        block(f, 1600, 270, u, 2 * v);
        block(f, 1664, 378, u, v);
        block(f, 1408, 648, u, 6 * v); // G
        block(f, 1728, 648, u, v);
        block(f, 1728, 864, u, 2 * v);
        block(f, 1472, 594, 4 * u, v);
        block(f, 1472, 972, 4 * u, v);
        block(f, 1600, 810, 4 * u, v);
    }
}

} // namespace

bool pattern_of(const std::string& name, Pattern* out) {
    static const std::pair<const char*, Pattern> names[] = {
        {"ramp", Pattern::Ramp},   {"cb", Pattern::ColorBar}, {"white", Pattern::White},
        {"black", Pattern::Black}, {"ok", Pattern::Ok},       {"ng", Pattern::Ng}};
    for (const auto& [n, p] : names)
        if (name == n) {
            *out = p;
            return true;
        }
    return false;
}

// The Frame only borrows mem, so the mapping must outlive it.
Frame frame_of(uint8_t* mem, const fb_fix_screeninfo& fix, const fb_var_screeninfo& var) {
    Frame f{};
    f.mem = mem;
    f.len = fix.smem_len;
    f.bpp = var.bits_per_pixel / 8;
    // With 32 bits per pixel and a virtual width of 1920 a line is 7680 bytes.
    f.line = static_cast<size_t>(f.bpp) * var.xres_virtual;
    f.xres = var.xres;
    f.yres = var.yres;
    f.red = var.red;
    f.green = var.green;
    f.blue = var.blue;
    return f;
}

void draw(const Frame& f, Pattern p) {
    switch (p) {
    case Pattern::Ramp:
        ramp_picture(f);
        break;
    case Pattern::ColorBar:
        color_bars(f);
        break;
    case Pattern::White:
        fill(f, 0, kWidth, level(f.red, 255) | level(f.green, 255) | level(f.blue, 255));
        break;
    case Pattern::Black:
        fill(f, 0, kWidth, 0);
        break;
    case Pattern::Ok:
        result(f, true);
        break;
    case Pattern::Ng:
        result(f, false);
        break;
    }
}

} // namespace ramp
