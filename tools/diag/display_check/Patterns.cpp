/*
 * Paints a test pattern for both panels into one SDL surface. draw() takes the panels in turn,
 * moves the canvas offset to the panel's origin and calls a pattern function that knows only the
 * panel's width and height. Canvas adds the offset, converts the colour word to the surface's
 * pixel format, clips, and on request shows the changed area. The offset stays in force until the
 * next setOffset(), so it has to be set before anything is drawn for a panel.
 */
#include "Patterns.h"

#include <algorithm>
#include <cstring>

namespace display_check {

namespace {

const int kSurfaceW = 1920;
const int kSurfaceH = 2160;

struct Panel {
    int x, y, w, h;
};
// The sub panel is centred under the main one: (1920 - 1280) / 2 = 320.
const Panel kPanels[2] = {{0, 0, 1920, 1080}, {320, 1080, 1280, 768}};

const ColorWord kWhite = 0xFFFFFF00, kYellow = 0x00FFFF00, kAqua = 0xFFFF0000, kGreen = 0x00FF0000,
                kMagenta = 0xFF00FF00, kRed = 0x0000FF00, kBlue = 0xFF000000, kBlack = 0;

// The same level in all three channels: 128 gives 0x80808000.
ColorWord grey(int level) {
    uint32_t l = static_cast<uint32_t>(level) & 0xFF;
    return (l << 8) | (l << 16) | (l << 24);
}

// A white grid with a 10-pixel pitch, then four bands painted over it: red, green, blue and grey.
// The bands join without gaps and leave 40 pixels free at the top and bottom; with h = 1080 each
// is 250 high and they start at 40, 290, 540 and 790.
void ramp(Canvas& c, int w, int h) {
    c.hline(0, 0, w, kWhite);
    c.hline(0, h - 1, w, kWhite);
    c.vline(0, 0, h, kWhite);
    c.vline(w - 1, 0, h, kWhite);
    for (int x = 0; x < w; x += 10)
        c.vline(x, 0, h, kWhite);
    for (int y = 0; y < h; y += 10)
        c.hline(0, y, w, kWhite);
    if (w <= 80)
        return;
    for (int x = 40; x <= w - 41; ++x) {
        // The level follows the position on the whole panel, not in the band, so the ends are not
        // 0 and 255: with w = 1920 it runs from 5 at x = 40 to 249 at x = 1879.
        int level = x * 255 / w;
        uint32_t l = static_cast<uint32_t>(level);
        c.vline(x, 40, h / 4 - 20, l << 8);
        c.vline(x, h / 4 + 20, h / 4 - 20, l << 16);
        c.vline(x, h / 2, h / 4 - 20, l << 24);
        c.vline(x, 3 * h / 4 - 20, h / 4 - 20, grey(level));
    }
}

void bars(Canvas& c, int w, int h) {
    const ColorWord order[8] = {kWhite, kYellow, kAqua, kGreen, kMagenta, kRed, kBlue, kBlack};
    // The right corner is inclusive, so a bar also covers the first column of the next, which then
    // paints over it: with w = 1920 the first bar fills 0 to 240 and the second starts at 240.
    for (int k = 0; k < 8; ++k)
        c.rect(k * w / 8, 0, (k + 1) * w / 8, h - 1, order[k], true);
}

void lines(Canvas& c, int w, int h) {
    c.hline(0, 0, w, kAqua);
    c.hline(0, h - 1, w, kAqua);
    c.vline(0, 0, h, kAqua);
    c.vline(w - 1, 0, h, kAqua);
    c.vline(w / 2, 0, h, kAqua);
    c.hline(0, h / 2, w, kAqua);
    // A centred square a quarter of the panel's height: on the main panel side 270 with its corner
    // at (825, 405).
    int side = h / 4, x0 = w / 2 - side / 2, y0 = h / 2 - side / 2;
    c.hline(x0, y0, side, kAqua);
    c.hline(x0, y0 + side - 1, side, kAqua);
    c.vline(x0, y0, side, kAqua);
    c.vline(x0 + side - 1, y0, side, kAqua);
}

void checker(Canvas& c, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            c.pixel(x, y, (x & 1) != (y & 1) ? kWhite : kBlack);
}

} // namespace

// The match is exact and case-sensitive; on an unknown name *out keeps its value.
bool pattern_of(const std::string& name, Pattern* out) {
    static const std::pair<const char*, Pattern> names[] = {
        {"ramp", Pattern::Ramp},   {"cb", Pattern::ColorBar}, {"line", Pattern::Line},
        {"black", Pattern::Black}, {"white", Pattern::White}, {"red", Pattern::Red},
        {"green", Pattern::Green}, {"blue", Pattern::Blue},   {"gray", Pattern::Gray},
        {"hs", Pattern::Hs},       {"rgb", Pattern::Rgb}};
    for (const auto& [n, p] : names)
        if (name == n) {
            *out = p;
            return true;
        }
    return false;
}

uint32_t Canvas::map(ColorWord c) const {
    return SDL_MapRGB(s_->format, static_cast<Uint8>(c >> 8), static_cast<Uint8>(c >> 16),
                      static_cast<Uint8>(c >> 24));
}

void Canvas::put(int x, int y, uint32_t v) {
    // Never outside the surface, whatever the panel offset.
    if (x < 0 || y < 0 || x >= s_->w || y >= s_->h)
        return;
    // Rows are pitch bytes apart, which may be more than width times pixel size.
    uint8_t* p = static_cast<uint8_t*>(s_->pixels) + y * s_->pitch + x * s_->format->BytesPerPixel;
    switch (s_->format->BytesPerPixel) {
    case 1:
        *p = static_cast<uint8_t>(v);
        break;
    case 2:
        memcpy(p, &v, 2);
        break;
    case 3:
        p[0] = static_cast<uint8_t>(v), p[1] = static_cast<uint8_t>(v >> 8),
        p[2] = static_cast<uint8_t>(v >> 16);
        break;
    default:
        memcpy(p, &v, 4);
        break;
    }
}

void Canvas::pixel(int x, int y, ColorWord c) {
    put(x + ox_, y + oy_, map(c));
}

int Canvas::hline(int x, int y, int len, ColorWord c, bool update) {
    // Tested before the offset is added; what the offset then pushes off the surface is dropped in
    // put().
    if (x < 0 || x >= kSurfaceW || y < 0 || y >= kSurfaceH)
        return 1;
    x += ox_;
    y += oy_;
    // With the sub panel's offset of 320, a line from x = 0 is cut to 1600 pixels at most. A
    // length of zero or less draws nothing and still returns 0.
    len = std::min(len, kSurfaceW - x);
    uint32_t v = map(c);
    for (int i = 0; i < len; ++i)
        put(x + i, y, v);
    if (update && len > 0 && y < s_->h)
        SDL_UpdateRect(s_, x, y, static_cast<Uint32>(len), 1);
    return 0;
}

int Canvas::vline(int x, int y, int len, ColorWord c, bool update) {
    if (x < 0 || x >= kSurfaceW || y < 0 || y >= kSurfaceH)
        return 1;
    if (s_->format->BytesPerPixel < 1 || s_->format->BytesPerPixel > 4)
        return -1;
    x += ox_;
    y += oy_;
    len = std::min(len, kSurfaceH - y);
    uint32_t v = map(c);
    for (int i = 0; i < len; ++i)
        put(x, y + i, v);
    if (update && len > 0 && x < s_->w)
        SDL_UpdateRect(s_, x, y, 1, static_cast<Uint32>(std::min(len, s_->h - y)));
    return 0;
}

int Canvas::rect(int x1, int y1, int x2, int y2, ColorWord c, bool update) {
    if (x2 < x1)
        return -1;
    if (y2 < y1)
        return -2;
    SDL_Rect r;
    // Clipping comes before the narrowing casts below and keeps the update rectangle inside the
    // surface. A rectangle wholly outside is not an error and returns 0.
    int ax = std::max(0, x1 + ox_), ay = std::max(0, y1 + oy_);
    int bx = std::min(s_->w - 1, x2 + ox_), by = std::min(s_->h - 1, y2 + oy_);
    if (bx < ax || by < ay)
        return 0;
    r.x = static_cast<Sint16>(ax);
    r.y = static_cast<Sint16>(ay);
    // Both corners belong to the rectangle, hence the + 1.
    r.w = static_cast<Uint16>(bx - ax + 1);
    r.h = static_cast<Uint16>(by - ay + 1);
    SDL_FillRect(s_, &r, map(c));
    if (update)
        SDL_UpdateRect(s_, r.x, r.y, r.w, r.h);
    return 0;
}

void Canvas::updateAll() {
    // SDL takes four zeros as the whole surface.
    SDL_UpdateRect(s_, 0, 0, 0, 0);
}

void draw(Canvas& c, Pattern p, ColorWord rgb) {
    for (const Panel& panel : kPanels) {
        c.setOffset(panel.x, panel.y);
        int w = panel.w, h = panel.h;
        switch (p) {
        case Pattern::Ramp:
            ramp(c, w, h);
            break;
        case Pattern::ColorBar:
            bars(c, w, h);
            break;
        case Pattern::Line:
            lines(c, w, h);
            break;
        case Pattern::Hs:
            checker(c, w, h);
            break;
        // The single-colour patterns. Green and gray use half level (0x80), the other named
        // colours full level; Black takes the last branch.
        default: {
            ColorWord fill = p == Pattern::White   ? kWhite
                             : p == Pattern::Red   ? kRed
                             : p == Pattern::Green ? 0x00800000
                             : p == Pattern::Blue  ? kBlue
                             : p == Pattern::Gray  ? 0x80808000
                             : p == Pattern::Rgb   ? rgb
                                                   : kBlack;
            c.rect(0, 0, w - 1, h - 1, fill, true);
            break;
        }
        }
    }
    // checker() sets single pixels, which do not update the display, so the finished picture is
    // shown here in one go.
    if (p == Pattern::Hs)
        c.updateAll();
}

} // namespace display_check
