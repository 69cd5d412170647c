// Test patterns and constant fills. Every value is computed as the pattern table gives it (integer
// division, single-precision scaling), so an independent generator can be compared byte for byte.
#include <fwqor/VideoTestImage.h>

#include <fwqor/PngFile.h>
#include <fwqor/PpmFile.h>
#include <fwqor/Texture.h>

#include <j4sys.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <tuple>
#include <vector>

namespace {

// Constants for one component width. max has all bits set, so it serves both as the top value and
// as the mask that wraps ramps; the shifts move an 8-bit or 10-bit counter to the top of the
// component.
struct Levels {
    uint32_t max, mid, low, shift8, shift10, mask10;
};

// Widths other than 2 and 4 get the 8-bit row. There shift10 and mask10 are 0, so the 10-bit ramps
// come out the same as H_RAMP.
Levels levelsFor(uint32_t bytePerCol) {
    switch (bytePerCol) {
    case 2:
        return {65535u, 32768u, 4096u, 8, 6, 63u};
    case 4:
        return {4294967295u, 2147483648u, 268435456u, 24, 22, 4194303u};
    default:
        return {255u, 128u, 16u, 0, 0, 0u};
    }
}

// Maps v out of n to the range of maxv, truncated. Callers pass v below n, so the top value is not
// quite reached in 8 bits: 128 of 256 gives 127.5, hence 127, and 255 of 256 gives 254.
uint32_t scaled(uint32_t v, uint32_t maxv, uint32_t n) {
    if (n == 0)
        return 0;
    const float r = static_cast<float>(v) * static_cast<float>(maxv) / static_cast<float>(n);
    // As a float, 4294967295 rounds up to 2^32, and converting that to uint32_t would be
    // undefined, so it is caught first.
    return r >= 4294967295.0f ? 4294967295u : static_cast<uint32_t>(r);
}

// Truncates a level (0 to 1) times MAX, kept within MAX.
uint32_t level(double v, uint32_t maxv) {
    const double x = v * static_cast<double>(maxv);
    // Written as a negation so that NaN gives 0 as well as negative levels. Above that, 0.75 of
    // 255 is 191.25 and becomes 191.
    if (!(x > 0.0))
        return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(x) & maxv);
}

// Puts one pixel's components into memory order. An order without a case of its own is written as
// Cb, K, Cr, Y.
void writeOrdered(uint8_t* p, uint32_t colOrder, const uint8_t c[4]) {
    // c: Cr, Y, Cb, K
    switch (colOrder) {
    case VideoTestImage::COL_ARGB:
        p[0] = c[3], p[1] = c[0], p[2] = c[1], p[3] = c[2];
        break;
    case VideoTestImage::COL_RGBA:
        p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = c[3];
        break;
    case VideoTestImage::COL_ABGR:
        p[0] = c[3], p[1] = c[2], p[2] = c[1], p[3] = c[0];
        break;
    default:
        p[0] = c[2], p[1] = c[3], p[2] = c[0], p[3] = c[1];
        break;
    }
}

// Same arrangement as writeOrdered, for components already converted to 16 bits; the two switches
// must stay in step.
void writeOrdered16(uint16_t* p, uint32_t colOrder, const uint16_t c[4]) {
    switch (colOrder) {
    case VideoTestImage::COL_ARGB:
        p[0] = c[3], p[1] = c[0], p[2] = c[1], p[3] = c[2];
        break;
    case VideoTestImage::COL_RGBA:
        p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = c[3];
        break;
    case VideoTestImage::COL_ABGR:
        p[0] = c[3], p[1] = c[2], p[2] = c[1], p[3] = c[0];
        break;
    default:
        p[0] = c[2], p[1] = c[3], p[2] = c[0], p[3] = c[1];
        break;
    }
}

// The length is fixed at four, so suffix must have four characters too. Case counts: "a.PNG" does
// not match ".png".
bool hasSuffix(const std::string& name, const char* suffix) {
    // The last four characters, compared exactly; a shorter name has none.
    return name.size() >= 4 && name.compare(name.size() - 4, 4, suffix) == 0;
}

} // namespace

// Fills three arrays of eight levels, one entry per bar from white to black. With isRGB set, the
// Cr, Y and Cb arrays carry red, green and blue; the pattern fills below use it that way. A type
// other than COLOUR_BAR_75 gives full-level bars.
void VideoTestImage::generateColorBarData(float* Cr, float* Y, float* Cb, uint32_t type, uint32_t isRGB) {
    static const int rgb[8][3] = {{1, 1, 1}, {1, 1, 0}, {0, 1, 1}, {0, 1, 0},
                                  {1, 0, 1}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}};
    if (isRGB) {
        const float l = type == COLOUR_BAR_75 ? 0.75f : 1.0f;
        for (int i = 0; i < 8; ++i) {
            const float li = i == 0 ? 1.0f : l; // white is at full level in both bar types
            Cr[i] = static_cast<float>(rgb[i][0]) * li;
            Y[i] = static_cast<float>(rgb[i][1]) * li;
            Cb[i] = static_cast<float>(rgb[i][2]) * li;
        }
        return;
    }
    // The 75% bars come from a table of 8-bit codes, brought to the 0 to 1 scale that level()
    // expects.
    if (type == COLOUR_BAR_75) {
        static const int table[8][3] = {{128, 235, 128}, {136, 168, 44}, {44, 145, 147}, {52, 133, 63},
                                        {204, 63, 193},  {212, 51, 109}, {120, 28, 212}, {128, 16, 128}};
        for (int i = 0; i < 8; ++i) {
            Cr[i] = static_cast<float>(table[i][0]) / 255.0f;
            Y[i] = static_cast<float>(table[i][1]) / 255.0f;
            Cb[i] = static_cast<float>(table[i][2]) / 255.0f;
        }
        return;
    }
    for (int i = 0; i < 8; ++i) {
        const float src[3] = {static_cast<float>(rgb[i][0]), static_cast<float>(rgb[i][1]),
                              static_cast<float>(rgb[i][2])};
        float dst[3];
        RGBToCrYCb(src, dst);
        Cr[i] = dst[0];
        Y[i] = dst[1];
        Cb[i] = dst[2];
    }
}

// Converts with the BT.709 luma weights into limited range. The divisors are 1 minus the red and
// blue weights, so both differences span -1 to 1 before scaling. The extra 0.5 in each offset
// makes later truncation to 10 bits round: white gives Y = 940.5 / 1024, black 64.5 / 1024, and
// any grey gives 512.5 / 1024 for Cr and Cb.
void VideoTestImage::RGBToCrYCb(const float* src, float* dst) {
    const float r = src[0];
    const float g = src[1];
    const float b = src[2];
    const float e = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    dst[1] = 0.85546875f * e + 64.5f / 1024.0f;
    dst[0] = 0.4375f * (r - e) / 0.7874f + 512.5f / 1024.0f;
    dst[2] = 0.4375f * (b - e) / 0.9278f + 512.5f / 1024.0f;
}

// Computes the four components (Cr, Y, Cb, K) of a single pixel from its position, without
// touching picture memory. Values fill the range of byte_per_col. colbarCol holds 24 levels, eight
// each for Cr, Y and Cb, and is read only by the colour bar cases.
void VideoTestImage::generatePatternData(uint32_t sig_sel, uint32_t width, uint32_t height, uint32_t x,
                                         uint32_t y, uint32_t byte_per_col, uint32_t fd, uint32_t* data,
                                         const float* colbarCol) {
    const Levels L = levelsFor(byte_per_col);
    const uint32_t MAX = L.max, MID = L.mid, LOW = L.low;
    // The mask makes the ramp repeat every 256 steps: x = 300 gives 44 in 8 bits, and 44 * 256 =
    // 11264 in 16 bits.
    auto ramp = [&](uint32_t v) { return (v << L.shift8) & MAX; };
    auto set = [&](uint32_t cr, uint32_t yy, uint32_t cb, uint32_t k) {
        data[0] = cr;
        data[1] = yy;
        data[2] = cb;
        data[3] = k;
    };
    switch (sig_sel) {
    // The first four rows test one component each, in the order Cb, Y, Cr, K, with the other three
    // at 0, K included.
    case COMBI:
        if (y == 0)
            set(0, 0, ramp(x), 0);
        else if (y == 1)
            set(0, ramp(x), 0, 0);
        else if (y == 2)
            set(ramp(x), 0, 0, 0);
        else if (y == 3)
            set(0, 0, 0, ramp(x));
        else {
            // Rows 4 to 255 are a vertical grey ramp; from row 256 on, the ramp runs horizontally.
            const uint32_t g = y < 256 ? ramp(y) : ramp(x);
            set(g, g, g, MAX);
        }
        break;
    case H_RAMP: {
        const uint32_t g = ramp(x);
        set(g, g, g, MAX);
        break;
    }
    case V_RAMP: {
        const uint32_t g = ramp(y);
        set(g, g, g, MAX);
        break;
    }
    case HV_RAMP:
        set(scaled(x, MAX, width), MID, scaled(y, MAX, height), MAX);
        break;
    case H_RAMP_SHAROW: {
        const uint32_t g = scaled(x, MAX, width);
        set(g, g, g, MAX);
        break;
    }
    case H_RAMP_SHAROW_Y:
        set(MID, scaled(x, MAX, width), MID, MAX);
        break;
    case H_RAMP_10BIT: {
        const uint32_t g = (x << L.shift10) & MAX;
        set(g, g, g, MAX);
        break;
    }
    case H_RAMP_10BIT_2: {
        // Adding the low bits lets a 16-bit ramp reach full scale: x = 1023 gives 65472 + 63 =
        // 65535, where H_RAMP_10BIT stops at 65472.
        const uint32_t g = ((x << L.shift10) + (x & L.mask10)) & MAX;
        set(g, g, g, MAX);
        break;
    }
    case H_RAMP_MAXVAL: {
        // Falls from MAX and wraps: in 8 bits x = 300 gives 211. K follows the ramp here instead
        // of staying at MAX.
        const uint32_t g = (MAX - x) & MAX;
        set(g, g, g, g);
        break;
    }
    case CENTRE: {
        // The vertical bar of the cross is two columns wide around the middle. The horizontal bar
        // depends on fd: 0 draws the lower middle row, 1 the upper one, 2 both.
        bool on = x == width / 2 || x == width / 2 - 1;
        if ((fd == 0 || fd == 2) && y == height / 2)
            on = true;
        if ((fd == 1 || fd == 2) && y == height / 2 - 1)
            on = true;
        if (on)
            set(MAX - 1, MAX - 1, MAX - 1, MAX);
        else
            set(0, 0, 0, MAX);
        break;
    }
    case WHITE_FRAME:
        if (x == 0 || x == width - 1 || y == 0 || y == height - 1)
            set(MID, MAX - 1, MID, MAX);
        else
            set(MID, 0, MID, MAX);
        break;
    case H_GRID:
        set(MID, x % 3 == 2 ? MAX - 1 : 0, MID, MAX);
        break;
    case V_GRID:
        set(MID, (y % 100 == 0 || y % 100 == 1) ? MAX - 1 : 0, MID, MAX);
        break;
    case H_IMPULSE:
        if (x == width / 2)
            set(MAX - 1, MAX - 1, MAX - 1, MAX);
        else
            set(MID, LOW, MID, MAX);
        break;
    case CIRCLE: {
        // The radius is a sixteenth of the width. Unless fd is 2, each row counts as two lines and
        // fd shifts it by one line, so the disc covers about half as many rows as it would in a
        // full frame.
        const long r = static_cast<long>(width / 16);
        const long dy = fd == 2
                            ? static_cast<long>(y) - static_cast<long>(height / 2)
                            : 2 * static_cast<long>(y) - static_cast<long>(height) + static_cast<long>(fd);
        bool in = false;
        if (-r < dy && dy < r) {
            // Half the chord at this row, from Pythagoras. Both comparisons are strict, so the
            // limits themselves stay dark: with width 1920, r is 120 and the middle row lights dx
            // from -119 to 119.
            const long h = static_cast<long>(std::sqrt(static_cast<double>(r * r - dy * dy)));
            const long dx = static_cast<long>(x) - static_cast<long>(width / 2);
            in = -h < dx && dx < h;
        }
        if (in)
            set(MAX, MAX, MAX, MAX);
        else
            set(0, 0, 0, MAX);
        break;
    }
    case DIGONAL_LINE:
        set(MID, x % 50 == y % 50 ? 0 : MAX - 1, MID, MAX);
        break;
    case COLOUR_MATS: {
        // Integer division leaves the remainder to the later columns: for width 10 the limits are
        // 2, 5 and 6, so the last mat covers columns 6 to 9. The upper half holds the unused
        // components at 0, while the lower half mostly holds them at MID.
        const uint32_t q = width / 4;
        if (y < height / 2) {
            if (x < q)
                set(MAX - 1, 0, 0, MAX);
            else if (x < width / 2)
                set(0, MAX - 1, 0, MAX);
            else if (x < 3 * q)
                set(0, 0, MAX - 1, MAX);
            else
                set(MID, MID, MID, MAX);
        } else {
            if (x < q)
                set(MAX - 1, 0, MID, MAX);
            else if (x < width / 2)
                set(MID, MAX - 1, MID, MAX);
            else if (x < 3 * q)
                set(0, MID, MAX - 1, MAX);
            else
                set(MID, MID, MID, MAX);
        }
        break;
    }
    case COLOUR_BAR_100:
    case COLOUR_BAR_75: {
        // A picture narrower than the eight bars shows the first one (the width would divide by zero).
        const uint32_t barWidth = width / 8;
        // The mask keeps the index within the eight bars when the width is not a multiple of 8. At
        // width 1924 a bar is 240 wide, so x = 1920 gives 8, which wraps to bar 0.
        const uint32_t i = barWidth ? (x / barWidth) & 7 : 0;
        set(level(colbarCol[i], MAX), level(colbarCol[8 + i], MAX), level(colbarCol[16 + i], MAX), MAX);
        break;
    }
    case H_SWEEP: {
        const float X = static_cast<float>(x);
        // The phase grows with the square of x, so the frequency rises steadily from left to
        // right. For Y it reaches half a cycle per pixel at the right edge, the finest detail a
        // row can hold; Cr and Cb sweep at half that rate. Levels stay between 0.1 and 0.9.
        const float t = 0.5f * X / static_cast<float>(width);
        const double c = (std::sin(static_cast<double>(t) * 0.5 * static_cast<double>(X) * M_PI) * 0.4 + 0.5);
        const double v = (std::sin(static_cast<double>(X) * static_cast<double>(t) * M_PI) * 0.4 + 0.5);
        const uint32_t cc = level(c, MAX);
        set(cc, level(v, MAX), cc, MAX);
        break;
    }
    case COLOUR_MAT_BLACK:
        set(0, 0, 0, MAX);
        break;
    case COLOUR_MAT_WHITE:
        set(MAX, MAX, MAX, MAX);
        break;
    // An unknown pattern clears K as well, unlike COLOUR_MAT_BLACK, which keeps it at MAX.
    default:
        set(0, 0, 0, 0);
        break;
    }
}

// Writes a pattern into a region of an interleaved four-component picture. Pixel values depend on
// the position in the whole picture, not in the region, so a partial fill matches the same area of
// a full one. pitch counts pixels.
void VideoTestImage::fillTestPattern(uint8_t* mem, uint32_t colOrder, uint32_t width, uint32_t height,
                                     uint32_t pitch, uint32_t sig_sel, uint32_t fd, uint32_t posX,
                                     uint32_t posY, uint32_t sizeX, uint32_t sizeY, bool isFp16) {
    if (!mem)
        return;
    float bars[24];
    generateColorBarData(bars, bars + 8, bars + 16, sig_sel, 1);
    // The region stays inside the picture and its rows.
    const uint32_t xEnd =
        static_cast<uint32_t>(std::min<uint64_t>(uint64_t{posX} + sizeX, std::min(width, pitch)));
    // Summing in 64 bits keeps a large posY + sizeY from wrapping to a small end. A start at or
    // beyond the end simply writes nothing.
    const uint32_t yEnd = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{posY} + sizeY, height));
    for (uint32_t x = posX; x < xEnd; ++x) {
        for (uint32_t y = posY; y < yEnd; ++y) {
            uint32_t d[4];
            generatePatternData(sig_sel, width, height, x, y, 1, fd, d, bars);
            // Counts components, not bytes, so the same index works for 8-bit and 16-bit memory:
            // with pitch 1920, pixel (2, 1) starts at component 7688.
            const size_t at = (static_cast<size_t>(y) * pitch + x) * 4;
            const uint8_t c[4] = {static_cast<uint8_t>(d[0]), static_cast<uint8_t>(d[1]),
                                  static_cast<uint8_t>(d[2]), static_cast<uint8_t>(d[3])};
            // Patterns are computed in 8 bits even for half-float pictures, which therefore hold
            // at most 256 distinct levels per component.
            if (isFp16) {
                const uint16_t h[4] = {uint8ToFp16(c[0]), uint8ToFp16(c[1]), uint8ToFp16(c[2]),
                                       uint8ToFp16(c[3])};
                writeOrdered16(reinterpret_cast<uint16_t*>(mem) + at, colOrder, h);
            } else {
                writeOrdered(mem + at, colOrder, c);
            }
        }
    }
}

// Writes one component of the pattern, chosen by colour (0 Cr, 1 Y, 2 Cb, 3 K), into a plane of
// its own. Filling a whole picture takes one call per plane. Other component numbers or widths
// leave the memory untouched.
void VideoTestImage::fillTestPatternPlanar(uint8_t* mem, uint32_t width, uint32_t height, uint32_t pitch,
                                           uint32_t sig_sel, uint32_t fd, uint32_t colour,
                                           uint32_t byte_per_col, uint32_t posX, uint32_t posY,
                                           uint32_t sizeX, uint32_t sizeY) {
    if (!mem || colour > 3 || (byte_per_col != 1 && byte_per_col != 2 && byte_per_col != 4))
        return;
    float bars[24];
    generateColorBarData(bars, bars + 8, bars + 16, sig_sel, 1);
    const uint32_t xEnd =
        static_cast<uint32_t>(std::min<uint64_t>(uint64_t{posX} + sizeX, std::min(width, pitch)));
    const uint32_t yEnd = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{posY} + sizeY, height));
    for (uint32_t x = posX; x < xEnd; ++x) {
        for (uint32_t y = posY; y < yEnd; ++y) {
            uint32_t d[4];
            generatePatternData(sig_sel, width, height, x, y, byte_per_col, fd, d, bars);
            // One sample per pixel, so pitch counts samples of byte_per_col bytes; the casts below
            // turn the index into the right byte offset and need mem aligned to that size.
            const size_t at = static_cast<size_t>(y) * pitch + x;
            if (byte_per_col == 1)
                mem[at] = static_cast<uint8_t>(d[colour]);
            else if (byte_per_col == 2)
                reinterpret_cast<uint16_t*>(mem)[at] = static_cast<uint16_t>(d[colour]);
            else
                reinterpret_cast<uint32_t*>(mem)[at] = d[colour];
        }
    }
}

void VideoTestImage::fillTexturePattern(Texture* tex, uint32_t pattern, uint32_t texBufIndex, uint32_t fid,
                                        bool isFp16) {
    if (!tex)
        return;
    fillTexturePattern(tex, pattern, 0, 0, tex->getWidth(), tex->getHeight(), texBufIndex, fid, isFp16);
}

// Takes size, pitch and component order from the texture. A buffer index that yields a null
// address ends in fillTestPattern, which returns without writing.
void VideoTestImage::fillTexturePattern(Texture* tex, uint32_t pattern, uint32_t posX, uint32_t posY,
                                        uint32_t sizeX, uint32_t sizeY, uint32_t texBufIndex, uint32_t fid,
                                        bool isFp16) {
    if (!tex)
        return;
    fillTestPattern(tex->getAddress(texBufIndex), tex->getColourOrder(), tex->getWidth(), tex->getHeight(),
                    tex->getPitchInPix(), pattern, fid, posX, posY, sizeX, sizeY, isFp16);
}

// Rebuilds the sign, exponent and mantissa of a float as a half, truncating instead of rounding.
// 0.75 has exponent -1 and top mantissa bits 512, which gives 512 + 14 * 1024 = 14848, or 0x3A00.
uint16_t VideoTestImage::fp32Tofp16(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    const uint32_t s = bits >> 31;
    const int e = static_cast<int>((bits >> 23) & 0xFF) - 127;
    const uint32_t m = (bits >> 13) & 0x3FF; // the top 10 mantissa bits, truncated
    if (e > 15) {
        // Beyond the half range: the largest finite half, sign kept (an exponent of 16 would make
        // infinity or NaN of it).
        return static_cast<uint16_t>(s * 32768u + 0x7BFFu);
    }
    // Zero comes through here: its exponent reads as -127 and its mantissa as 0, so only the sign
    // remains. Below -15 the sum in the last line would have a negative exponent field.
    if (e < -15)
        return static_cast<uint16_t>(s * 32768u + m);
    return static_cast<uint16_t>(s * 32768u + m + static_cast<uint32_t>(e + 15) * 1024u);
}

// Maps 0 to 255 onto 0.0 to 1.0, so 255 becomes 0x3C00.
uint16_t VideoTestImage::uint8ToFp16(uint8_t v) {
    return fp32Tofp16(static_cast<float>(v / 255.0));
}

void VideoTestImage::fillTextureColour(Texture* tex, uint8_t Cr, uint8_t Y, uint8_t Cb, uint8_t K,
                                       uint32_t fid) {
    if (!tex)
        return;
    fillTextureColour(tex, Cr, Y, Cb, K, 0, 0, tex->getWidth(), tex->getHeight(), fid);
}

// Fills the region in every buffer of the texture, not just one. fid chooses the rows: 2 takes all
// of them, 1 every second row from posY + 1, other values every second row from posY.
void VideoTestImage::fillTextureColour(Texture* tex, uint8_t Cr, uint8_t Y, uint8_t Cb, uint8_t K,
                                       uint32_t posX, uint32_t posY, uint32_t sizeX, uint32_t sizeY,
                                       uint32_t fid) {
    if (!tex)
        return;
    // The rows below are filled by copying four bytes per pixel, which fits only four components
    // of one byte each.
    if (tex->getNumColours() != 4 || tex->getBytesPerColour() != 1) {
        j4sys_syslog(
            3,
            "VideoTestImage::fillTextureColourPartial(): numColours=%d or numBytesPerColour=%d is not "
            "supported!!, Does nothing\n",
            static_cast<int>(tex->getNumColours()), static_cast<int>(tex->getBytesPerColour()));
        return;
    }
    const uint8_t c[4] = {Cr, Y, Cb, K};
    uint8_t ordered[4];
    writeOrdered(ordered, tex->getColourOrder(), c);
    // This pitch is in bytes and offsets rows, whereas the column limit further down uses the
    // pitch in pixels.
    const uint32_t pitch = tex->getPitch();
    // A field gets half the rows, rounded down: sizeY = 6 from posY = 0 with fid 1 fills rows 1, 3
    // and 5, and sizeY = 5 would fill only 1 and 3.
    const uint32_t lines = fid == 2 ? sizeY : sizeY / 2;
    const uint32_t step = fid == 2 ? 1 : 2;
    const uint32_t first = posY + (fid == 1 ? 1 : 0);
    const uint32_t xEnd =
        static_cast<uint32_t>(std::min<uint64_t>(uint64_t{posX} + sizeX, tex->getPitchInPix()));
    for (uint32_t b = 0; b < tex->getNumBuffers(); ++b) {
        uint8_t* mem = tex->getAddress(b);
        if (!mem)
            continue;
        for (uint32_t l = 0; l < lines; ++l) {
            const uint64_t row = uint64_t{first} + uint64_t{l} * step;
            if (row >= tex->getHeight())
                break; // rows beyond the buffer are not the buffer's
            for (uint32_t x = posX; x < xEnd; ++x)
                std::memcpy(mem + row * pitch + uint64_t{x} * 4, ordered, 4);
        }
    }
}

// Writes the four low bytes of fill in the order given, with no component reordering. Nothing is
// clipped: pitch is in pixels, and the caller must supply memory for all height rows.
void VideoTestImage::fillColour(uint8_t* mem, uint32_t width, uint32_t height, uint32_t pitch,
                                const uint32_t* fill) {
    if (!mem || !fill)
        return;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* p = mem + (static_cast<size_t>(x) + static_cast<size_t>(y) * pitch) * 4;
            for (int i = 0; i < 4; ++i)
                p[i] = static_cast<uint8_t>(fill[i]);
        }
}

// The one-component counterpart of fillColour. fill is cut to the sample width, and widths other
// than 1, 2 and 4 write nothing.
void VideoTestImage::fillColourPlanar(uint8_t* mem, uint32_t width, uint32_t height, uint32_t pitch,
                                      uint32_t byte_per_col, uint32_t fill) {
    if (!mem)
        return;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const size_t at = static_cast<size_t>(x) + static_cast<size_t>(y) * pitch;
            if (byte_per_col == 1)
                mem[at] = static_cast<uint8_t>(fill);
            else if (byte_per_col == 2)
                reinterpret_cast<uint16_t*>(mem)[at] = static_cast<uint16_t>(fill);
            else if (byte_per_col == 4)
                reinterpret_cast<uint32_t*>(mem)[at] = fill;
        }
}

// The name's ending alone picks the reader, whose result is passed on. On -1 from here the three
// outputs are left unset.
int VideoTestImage::getWidthHeightFromFile(std::string fname, uint32_t* width, uint32_t* height,
                                           uint32_t* bytePerCol) {
    if (hasSuffix(fname, ".png"))
        return getWidthHeightFromPngFile(fname, width, height, bytePerCol);
    if (hasSuffix(fname, ".ppm"))
        return getWidthHeightFromPpmFile(fname, width, height, bytePerCol);
    return -1; // no reader for this name: the caller falls back to a colour mat
}

namespace {

// A fill's picture: what was asked and the form of the buffer it was written into.
using FillKey =
    std::tuple<std::string, uint32_t, uint32_t, bool, uint32_t, uint32_t, uint32_t, uint32_t, bool>;
// The picture of a first fill: in the host buffer it went into (at), or, filled into the staging
// buffer, a copy of its own.
struct Picture {
    // Borrowed, not owned: the host buffer must keep both its address and its contents while this
    // entry exists, or forget() must drop the entry first.
    const uint8_t* at = nullptr;
    std::vector<uint8_t> copy;
    const uint8_t* data() const { return at ? at : copy.data(); }
    size_t size = 0;
};
// What one thread keeps while a DecodeOnce scope is open: pictures already decoded, and one
// reusable staging buffer that is released with it.
struct Decoded {
    std::map<FillKey, Picture> pictures;
    void* staging = nullptr;
    size_t stagingSize = 0;
    ~Decoded() { std::free(staging); }
};
// Per thread, so no lock is needed and threads do not share pictures. Null outside a scope, which
// turns the reuse in fillTextureFile off.
thread_local Decoded* tDecoded = nullptr;
thread_local int tDecodeScopes = 0;

} // namespace

// Scopes may nest: only the outermost creates the store, and inner ones share it.
VideoTestImage::DecodeOnce::DecodeOnce() {
    if (tDecodeScopes++ == 0)
        tDecoded = new Decoded();
}

VideoTestImage::DecodeOnce::~DecodeOnce() {
    // When the outermost scope ends, the staging buffer goes too, so pointers from staging() must
    // not outlive it.
    if (--tDecodeScopes == 0) {
        delete tDecoded;
        tDecoded = nullptr;
    }
}

// Returns the shared buffer, enlarged if needed; its contents are not carried over. Growth
// invalidates pointers handed out earlier, and a later call may return the same memory again.
void* VideoTestImage::DecodeOnce::staging(size_t bytes, size_t align) {
    // The buffer is allocated at 4096, which satisfies every smaller power of two. The bit test
    // rejects other alignments: 64 & 63 is 0, but 48 & 47 is 32.
    if (!tDecoded || align == 0 || (align & (align - 1)) != 0 || align > 4096)
        return nullptr;
    if (tDecoded->stagingSize < bytes) {
        void* p = nullptr;
        // The new block is obtained before the old one is freed, so a failed allocation leaves the
        // existing staging buffer usable.
        if (posix_memalign(&p, 4096, bytes) != 0)
            return nullptr;
        std::free(tDecoded->staging);
        tDecoded->staging = p;
        tDecoded->stagingSize = bytes;
    }
    return tDecoded->staging;
}

// Drops pictures that live in this host buffer; to be called before it is freed or overwritten.
// Pictures with a copy of their own have a null at and stay.
void VideoTestImage::DecodeOnce::forget(const void* hostBuffer) {
    if (!tDecoded || !hostBuffer)
        return;
    // erase() returns the following entry, which keeps the iterator valid while entries are
    // removed.
    for (auto it = tDecoded->pictures.begin(); it != tDecoded->pictures.end();)
        it = it->second.at == hostBuffer ? tDecoded->pictures.erase(it) : std::next(it);
}

// Decodes a picture file into a texture buffer, or copies an earlier result when the same request
// was already met in the open scope. Names ending in neither .png nor .ppm are ignored.
void VideoTestImage::fillTextureFile(std::string filename, Texture* tex, uint32_t texBufIndex, uint32_t fid,
                                     uint32_t shift, bool isFp16) {
    const bool png = hasSuffix(filename, ".png");
    if (!png && !hasSuffix(filename, ".ppm"))
        return;
    uint8_t* buffer = tex ? tex->getAddress(texBufIndex) : nullptr;
    const size_t bytes = tex ? static_cast<size_t>(tex->getHeight()) * tex->getPitch() : 0;
    FillKey key;
    if (tDecoded && buffer) {
        // The buffer's dimensions, pitch and format belong to the key because they shape the bytes
        // written. texBufIndex does not, so a picture decoded into one buffer can serve another.
        key = FillKey(filename, fid, shift, isFp16, tex->getWidth(), tex->getHeight(), tex->getPitch(),
                      tex->getBytesPerColour(), tex->getIsInterlaced());
        auto found = tDecoded->pictures.find(key);
        if (found != tDecoded->pictures.end()) {
            // If the picture already lives in this very buffer there is nothing to do, and memcpy
            // must not be given overlapping ranges.
            if (found->second.data() != buffer)
                std::memcpy(buffer, found->second.data(), std::min(bytes, found->second.size));
            return;
        }
    }
    const int result = png ? fillTextureFromPngFile(filename, tex, texBufIndex, fid, shift, isFp16)
                           : fillTextureFromPpmFile(filename, tex, texBufIndex, fid, shift, isFp16);
    // Only a result of 0 is remembered, so a failed read is tried again on the next call.
    if (tDecoded && buffer && result == 0) {
        Picture picture;
        picture.size = bytes;
        // The staging buffer is reused by later fills, so its picture needs a copy; for other
        // buffers the address is enough and saves the memory.
        if (buffer == tDecoded->staging)
            picture.copy.assign(buffer, buffer + bytes);
        else
            picture.at = buffer;
        tDecoded->pictures.emplace(key, std::move(picture));
    }
}
