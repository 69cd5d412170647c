// The test patterns of display_check, drawn into a 1920 x 2160 surface that spans the two stacked
// panels: the main panel (1920 x 1080) at (0, 0) and the sub panel (1280 x 768) at (320, 1080).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

namespace display_check {

// A colour word: bits 8-15 red, 16-23 green, 24-31 blue; bits 0-7 are not used.
using ColorWord = uint32_t;

enum class Pattern { Ramp, ColorBar, Line, Black, White, Red, Green, Blue, Gray, Hs, Rgb };

bool pattern_of(const std::string& name, Pattern* out);

class Canvas {
public:
    explicit Canvas(SDL_Surface* s) : s_(s) {}
    void setOffset(int x, int y) { ox_ = x, oy_ = y; }
    // Panel-relative; 1 when outside the surface's limits.
    int hline(int x, int y, int len, ColorWord c, bool update = true);
    // -1 for a pixel size the surface does not use.
    int vline(int x, int y, int len, ColorWord c, bool update = true);
    // Inclusive corners: -1 when x2 < x1, -2 when y2 < y1.
    int rect(int x1, int y1, int x2, int y2, ColorWord c, bool update);
    void pixel(int x, int y, ColorWord c);
    void updateAll();

private:
    uint32_t map(ColorWord c) const;
    void put(int x, int y, uint32_t v);
    SDL_Surface* s_;
    int ox_ = 0, oy_ = 0;
};

// Draws the pattern on the main panel and then on the sub panel; rgb is the -c colour.
void draw(Canvas& canvas, Pattern p, ColorWord rgb);

} // namespace display_check
