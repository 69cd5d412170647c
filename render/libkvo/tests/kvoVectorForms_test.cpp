// The vectorised routines that have a wider (AVX2) form beside their SSE2 one must give the very
// values of the written rules, whichever form the processor picks: each is compared exactly with a
// plain transcription of its rule on pictures whose widths end inside and outside the wide blocks.
// The same cases run a second time on the library's sources built with the wide forms switched off
// (KVO_FORMS_SUITE names the two runs apart).
#include <kvo/kvoImage.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#ifndef KVO_FORMS_SUITE
// A suite name given on the compiler command line wins over this default, so one source can be
// built twice under two names.
#define KVO_FORMS_SUITE KvoVectorForms
#endif

namespace {

// releaseKvoImage takes the address of a pointer; the by-value parameter gives it a local one, so
// the pointer kept by the unique_ptr is not touched.
struct ImageDeleter {
    void operator()(kvoImage_t* image) const { releaseKvoImage(&image); }
};
using Image = std::unique_ptr<kvoImage_t, ImageDeleter>;

// Destinations start with this byte, so a pixel the routine left alone can be told from one it
// wrote. It is not zero, because zero is an expected result in several tests.
constexpr unsigned char kFill = 0xa5;

Image random(int w, int h, int type, unsigned seed, int lo = 0, int hi = 255) {
    Image image(createKvoImage(w, h, type));
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> value(lo, hi);
    // The row padding gets random bytes as well, so a result that wrongly depended on it would
    // differ from the rule.
    for (int i = 0; i < image->size; ++i)
        image->data[i] = static_cast<unsigned char>(value(gen));
    return image;
}
Image filled(int w, int h, int type) {
    Image image(createKvoImage(w, h, type));
    std::memset(image->data, kFill, size_t(image->size));
    return image;
}
// step counts pixels, not bytes, so the channel factor is applied after the row offset. With step
// 48 and 4 channels, channel 2 of pixel (3, 1) is byte (48 + 3) * 4 + 2 = 206.
unsigned char at(const kvoImage_t* image, int x, int y, int c = 0) {
    return image->data[(size_t(y) * image->step + x) * image->channels + c];
}
// Rounding comes before clamping: 2.5 gives 2, 3.5 gives 4, and 255.5 goes to 256 and is then held
// at 255.
unsigned char rounded(float v) {
    float r = std::nearbyint(v); // the default mode: to nearest, ties to even
    return static_cast<unsigned char>(r < 0.0f ? 0.0f : r > 255.0f ? 255.0f : r);
}

// With 32-byte AVX2 blocks, 1920 and 64 divide evenly, 48 leaves half a block, and 33 and 97 leave
// a single pixel.
struct Size {
    int w, h;
} const kSizes[] = {{1920, 9}, {1919, 8}, {1000, 7}, {97, 10}, {64, 8}, {48, 7}, {33, 17}, {17, 7}};

std::string label(const Size& s) {
    return std::to_string(s.w) + "x" + std::to_string(s.h);
}

TEST(KVO_FORMS_SUITE, Gaussian7x7InteriorHalfAndBorder) {
    // The weights 2, 7, 14, 18, 14, 7, 2 add up to 64, so the shift by 6 keeps the brightness and
    // the 32 rounds to nearest: a flat 100 gives (6400 + 32) >> 6 = 100.
    auto taps = [](int a3, int b3, int a2, int b2, int a1, int b1, int c) {
        return (2 * (a3 + b3) + 7 * (a2 + b2) + 14 * (a1 + b1) + 18 * c + 32) >> 6;
    };
    for (const Size& s : kSizes) {
        Image src = random(s.w, s.h, KVO_PIXEL_TYPE_U8G, unsigned(s.w * 31 + s.h));
        Image dst = filled(s.w, s.h, 0), tmp = filled(s.w, s.h, 0),
              half = filled((s.w + 1) / 2, (s.h + 1) / 2, 0);
        applyKvoFilterGaussianSSE7X7_downsampling(dst.get(), half.get(), src.get(), tmp.get());
        // The horizontal pass is rounded to a whole number before the vertical pass uses it.
        // Folding both into one sum would round once and give other values.
        auto t = [&](int x, int y) {
            return taps(at(src.get(), x - 3, y), at(src.get(), x + 3, y), at(src.get(), x - 2, y),
                        at(src.get(), x + 2, y), at(src.get(), x - 1, y), at(src.get(), x + 1, y),
                        at(src.get(), x, y));
        };
        int wrong = 0, border = 0;
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) {
                // The top and bottom three rows and the first eight columns must keep the fill
                // byte. This comes before the right-hand skip, so the border rows are checked over
                // their full width.
                if (y < 3 || y >= s.h - 3 || x < 8) {
                    border += at(dst.get(), x, y) != kFill;
                    continue;
                }
                // Nothing is asserted for the last eight columns of inner rows. In the 17x7
                // picture this leaves one compared pixel, (8, 3).
                if (x > s.w - 9)
                    continue;
                int d = taps(t(x, y - 3), t(x, y + 3), t(x, y - 2), t(x, y + 2), t(x, y - 1), t(x, y + 1),
                             t(x, y));
                wrong += at(dst.get(), x, y) != d;
                if (y % 2 == 0 && x % 2 == 0)
                    wrong += at(half.get(), x / 2, y / 2) != d;
            }
        EXPECT_EQ(wrong, 0) << label(s);
        EXPECT_EQ(border, 0) << label(s);
    }
}

TEST(KVO_FORMS_SUITE, ContrastStretchEveryPixel) {
    struct Range {
        // The range 10 to 20 has scale 25.5 and so produces exact ties: 11 becomes 26 and 13
        // becomes 76. The range 90 to 90 exercises the flat picture.
        int lo, hi;
    } const ranges[] = {{0, 255}, {37, 200}, {10, 20}, {3, 4}, {90, 90}};
    for (const Size& s : kSizes)
        for (const Range& r : ranges) {
            Image src = random(s.w, s.h, KVO_PIXEL_TYPE_U8G, unsigned(s.w + r.lo), r.lo, r.hi);
            Image dst = filled(s.w, s.h, 0);
            adjustKvoImage(dst.get(), src.get());
            // The extremes are measured on the visible pixels, since a small random picture need
            // not reach both ends of its range.
            int lo = 255, hi = 0;
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x) {
                    lo = std::min<int>(lo, at(src.get(), x, y));
                    hi = std::max<int>(hi, at(src.get(), x, y));
                }
            float scale = hi == lo ? 1.0f : 255.0f / float(hi - lo);
            int wrong = 0;
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x)
                    wrong += at(dst.get(), x, y) != rounded(float(at(src.get(), x, y) - lo) * scale);
            EXPECT_EQ(wrong, 0) << label(s) << " values " << r.lo << " to " << r.hi;
        }
}

TEST(KVO_FORMS_SUITE, UyvyToRgbaAndBgraEveryPixel) {
    for (const Size& s : kSizes)
        for (bool redFirst : {true, false}) {
            Image src = random(s.w, s.h, KVO_PIXEL_TYPE_U8YUV, unsigned(s.w * 7 + s.h));
            Image dst = filled(s.w, s.h, redFirst ? KVO_PIXEL_TYPE_U8RGBA : KVO_PIXEL_TYPE_U8BGRA);
            convertKvoImage(dst.get(), src.get());
            int wrong = 0;
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x) {
                    // Two neighbours share their colour: for x = 5 the pair starts at 4, with U in
                    // pixel 4 and V in pixel 5. In an odd width the last column takes V from the
                    // padding, which random() has filled.
                    int pair = x & ~1;
                    float u = float(at(src.get(), pair, y, 0) - 128),
                          v = float(at(src.get(), pair + 1, y, 0) - 128);
                    float yp = 1.164f * float(at(src.get(), x, y, 1) - 16);
                    // Float addition depends on grouping, so the brackets in the green sum are
                    // part of the exact rule.
                    unsigned char r = rounded(1.793f * v + yp), g = rounded((-0.213f * u + -0.534f * v) + yp),
                                  b = rounded(2.115f * u + yp);
                    const unsigned char want[4] = {redFirst ? r : b, g, redFirst ? b : r, 0};
                    for (int c = 0; c < 4; ++c)
                        wrong += at(dst.get(), x, y, c) != want[c];
                }
            EXPECT_EQ(wrong, 0) << label(s) << (redFirst ? " RGBA" : " BGRA");
        }
}

// Every inner pixel is the middle of its sorted 3 x 3 window, the last columns of a row included
// (they fall after the last whole block); the one-pixel border is zero.
TEST(KVO_FORMS_SUITE, Median3EveryPixel) {
    for (const Size& s : kSizes) {
        Image src = random(s.w, s.h, KVO_PIXEL_TYPE_U8G, unsigned(s.w * 13 + s.h));
        Image dst = filled(s.w, s.h, 0);
        applyKvoFilterMedianNXN(dst.get(), src.get(), 1);
        int wrong = 0;
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) {
                // The fill byte is not zero, so a border pixel passes only if the routine really
                // wrote it.
                unsigned char want = 0;
                if (y > 0 && y < s.h - 1 && x > 0 && x < s.w - 1) {
                    unsigned char v[9];
                    for (int j = 0; j < 3; ++j)
                        for (int i = 0; i < 3; ++i)
                            v[3 * j + i] = at(src.get(), x + i - 1, y + j - 1);
                    std::sort(v, v + 9);
                    want = v[4];
                }
                wrong += at(dst.get(), x, y) != want;
            }
        EXPECT_EQ(wrong, 0) << label(s);
    }
}

// Grey halves take the even pixel of every even row, odd source widths included.
TEST(KVO_FORMS_SUITE, HalfResizeGreyEveryPixel) {
    for (const Size& s : kSizes) {
        Image src = random(s.w, s.h, KVO_PIXEL_TYPE_U8G, unsigned(s.w * 5 + s.h));
        // The size rounds down here: 97x10 gives 48x5, and the even column 96 has no place in the
        // result.
        Image dst = filled(s.w / 2, s.h / 2, 0);
        resizeKvoImageHalf(dst.get(), src.get());
        int wrong = 0;
        for (int y = 0; y < s.h / 2; ++y)
            for (int x = 0; x < s.w / 2; ++x)
                wrong += at(dst.get(), x, y) != at(src.get(), 2 * x, 2 * y);
        EXPECT_EQ(wrong, 0) << label(s);
    }
}

} // namespace
