// Geometry: resampling, crop and border, mirrors, the projective warp and rectangle forms. Pixel
// copies move whole pixels of 1 (grey), 2 (signed 16-bit grey), 3 or 4 bytes; other formats are left
// alone.
#include <kvo/kvoImage.h>

#include "kvoAssert.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Resamples, crops, borders, mirrors and warps pixels from src into dst, and converts rectangles
// between corner and centre descriptions. The copying routines ask pixelBytes for the pixel width,
// give up on 0, then either copy whole rows or give remap a function that names the source pixel
// for each destination pixel. The blending routines do their own arithmetic instead: one in float
// on 8-bit grey, two in integers on four-byte pixels. The caller supplies dst already sized, and
// its dimensions set the scale of a resize.
int pixelBytes(int32_t type) {
    switch (type) {
    case KVO_PIXEL_TYPE_U8G:
        return 1;
    case KVO_PIXEL_TYPE_S16G:
        return 2;
    case KVO_PIXEL_TYPE_U8BGR:
    case KVO_PIXEL_TYPE_U8RGB:
        return 3;
    case KVO_PIXEL_TYPE_U8BGRA:
    case KVO_PIXEL_TYPE_U8RGBA:
        return 4;
    default:
        return 0;
    }
}

// The step counts pixels, not bytes: it is added to x before the multiplication by the pixel size.
// With step 8 and 3-byte pixels, (2, 1) lies at byte (8 + 2) * 3 = 30. Coordinates are not checked
// here, so callers clamp or reject them first.
inline unsigned char* at(kvoImage_t* image, int x, int y, int pixel) {
    return image->data + (size_t(y) * image->step + size_t(x)) * pixel;
}
inline const unsigned char* at(const kvoImage_t* image, int x, int y, int pixel) {
    return image->data + (size_t(y) * image->step + size_t(x)) * pixel;
}

// A struct of bytes has alignment 1, so it can overlay 3-byte pixels at odd addresses, and
// assigning it copies exactly N bytes.
template <int N> struct Pixel { unsigned char b[N]; };

// Walks every destination pixel and copies the source pixel that map(x, y, &sx, &sy) names; map
// returns false for a destination pixel that takes zeros.
template <int N, typename Map> void remapPixels(kvoImage_t* dst, const kvoImage_t* src, Map map) {
    for (int y = 0; y < dst->height; ++y) {
        Pixel<N>* d = reinterpret_cast<Pixel<N>*>(at(dst, 0, y, N));
        for (int x = 0; x < dst->width; ++x) {
            int sx = 0, sy = 0;
            if (map(x, y, &sx, &sy))
                d[x] = *reinterpret_cast<const Pixel<N>*>(at(src, sx, sy, N));
            else
                d[x] = Pixel<N>{};
        }
    }
}

// Turns the run-time pixel size into a template argument, so the inner loop copies a fixed number
// of bytes. The map runs once per destination pixel, and the source is read while dst is being
// written, so a map that reorders pixels needs two separate buffers.
template <typename Map> void remap(kvoImage_t* dst, const kvoImage_t* src, int pixel, Map map) {
    switch (pixel) {
    case 1:
        return remapPixels<1>(dst, src, map);
    case 2:
        return remapPixels<2>(dst, src, map);
    case 3:
        return remapPixels<3>(dst, src, map);
    case 4:
        return remapPixels<4>(dst, src, map);
    }
    for (int y = 0; y < dst->height; ++y) {
        for (int x = 0; x < dst->width; ++x) {
            int sx = 0, sy = 0;
            unsigned char* d = at(dst, x, y, pixel);
            if (map(x, y, &sx, &sy))
                std::memcpy(d, at(src, sx, sy, pixel), size_t(pixel));
            else
                std::memset(d, 0, size_t(pixel));
        }
    }
}

// Euclid's algorithm: gcd(6, 4) goes through (4, 2) and (2, 0) and gives 2. The callers pass sizes
// of at least 1, which keeps the result at least 1 and usable as a divisor.
int gcd(int a, int b) {
    while (b != 0) {
        int t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// Both of the fixed-point resamples read and write four bytes per pixel whatever the format says; an
// image whose pixels are not four bytes wide would be walked past its end.
bool fourBytePixels(const kvoImage_t* image) {
    return image->channels * image->bytes == 4;
}

} // namespace

extern "C" {

void resizeKvoImage(kvoImage_t* dst, const kvoImage_t* src) {
    KVO_ASSERT(dst->type == src->type);
}

void resizeKvoImageNearest(kvoImage_t* dst, const kvoImage_t* src) {
    KVO_ASSERT(dst->type == src->type);
    int pixel = pixelBytes(src->type);
    // The size tests also keep the ratios below from dividing by zero and the clamps from
    // producing index -1.
    if (pixel == 0 || dst->width < 1 || dst->height < 1 || src->width < 1 || src->height < 1)
        return;
    // The real ratios, so that enlarging and non-integer factors resample the whole source.
    float sx = float(src->width) / float(dst->width), sy = float(src->height) / float(dst->height);
    int w = src->width, h = src->height;
    remap(dst, src, pixel, [&](int x, int y, int* px, int* py) {
        // Samples at the centre of the destination pixel. Going from 5 columns to 2, the ratio is
        // 2.5, so x = 0 gives 1.25, column 1, and x = 1 gives 3.75, column 3. The clamps below
        // catch a product that float rounding has lifted to the full width or height.
        int cx = int((float(x) + 0.5f) * sx), cy = int((float(y) + 0.5f) * sy);
        *px = cx < w ? cx : w - 1;
        *py = cy < h ? cy : h - 1;
        return true;
    });
}

// Blends the four source pixels around each sample position, in float and for 8-bit grey only;
// another type leaves dst untouched.
void resizeKvoImageBilinear(kvoImage_t* dst, const kvoImage_t* src) {
    KVO_ASSERT(dst->type == src->type);
    if (src->type != KVO_PIXEL_TYPE_U8G || dst->width < 1 || dst->height < 1 || src->width < 1 ||
        src->height < 1)
        return;
    float sx = float(src->width) / float(dst->width), sy = float(src->height) / float(dst->height);
    int w = src->width, h = src->height;
    for (int y = 0; y < dst->height; ++y) {
        // The scaled centre is used directly as the position between rows y0 and y0 + 1. Halving 4
        // rows to 2 gives 1.0 and 3.0, so rows 1 and 3 are taken with no blending.
        float fy = (float(y) + 0.5f) * sy;
        int y0 = int(fy);
        y0 = y0 < h ? y0 : h - 1;
        float ay = fy - float(y0);
        // On the last row both neighbours are the same row, so nothing below the image is read and
        // the weight ay has no effect there. The columns follow the same rule through x1.
        int y1 = y0 == h - 1 ? y0 : y0 + 1;
        const unsigned char* r0 = at(src, 0, y0, 1);
        const unsigned char* r1 = at(src, 0, y1, 1);
        unsigned char* d = at(dst, 0, y, 1);
        for (int x = 0; x < dst->width; ++x) {
            float fx = (float(x) + 0.5f) * sx;
            int x0 = int(fx);
            x0 = x0 < w ? x0 : w - 1;
            float ax = fx - float(x0);
            int x1 = x0 == w - 1 ? x0 : x0 + 1;
            // The added 0.5 makes the truncating cast below round to nearest. The weights sum to
            // 1, so the largest value is 255.5, which still truncates to 255.
            float v = (float(r0[x0]) * (1.0f - ax) + float(r0[x1]) * ax) * (1.0f - ay) +
                      (float(r1[x0]) * (1.0f - ax) + float(r1[x1]) * ax) * ay + 0.5f;
            d[x] = static_cast<unsigned char>(v);
        }
    }
}

// Keeps the top left pixel of every 2x2 block and drops the other three, without averaging. An odd
// last source row or column is never read, since the halved size rounds down.
void resizeKvoImageHalf(kvoImage_t* dst, const kvoImage_t* src) {
    KVO_ASSERT(dst->type == src->type);
    KVO_ASSERT(dst->width == src->width / 2);
    KVO_ASSERT(dst->height == src->height / 2);
    int pixel = pixelBytes(src->type);
    if (pixel == 0)
        return;
    if (pixel == 1) {
        // Grey, the tracker's pyramid: the even bytes of every even row, 16 at a time while the
        // block's 32 source bytes lie inside the row.
        const __m128i even = _mm_set1_epi16(0x00ff);
        for (int y = 0; y < dst->height; ++y) {
            const unsigned char* s = at(src, 0, 2 * y, 1);
            unsigned char* d = at(dst, 0, y, 1);
            int x = 0;
            // With a source 70 wide the destination is 35 wide: blocks start at x = 0 and 16, a
            // third would need 96 source bytes, and the scalar loop finishes columns 32 to 34.
            for (; 2 * (x + 16) <= src->width; x += 16) {
                // On this little-endian platform the low byte of each 16-bit lane is the
                // even-numbered pixel, so the mask leaves those and clears the odd ones. Every
                // lane is then at most 255 and the saturating pack changes no value.
                __m128i a = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * x)), even);
                __m128i b =
                    _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * x + 16)), even);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(a, b));
            }
            for (; x < dst->width; ++x)
                d[x] = s[2 * x];
        }
        return;
    }
    remap(dst, src, pixel, [](int x, int y, int* px, int* py) {
        *px = 2 * x;
        *py = 2 * y;
        return true;
    });
}

void resizeKvoImageDeborder(kvoImage_t* dst, const kvoImage_t* src, kvoValue_s32 size) {
    KVO_ASSERT(dst->type == src->type);
    // The condition's text is reported as it stands.
    // clang-format off
    KVO_ASSERT(dst->width == src->width - 2*size && dst->height == src->height - 2*size);
    // clang-format on
    int pixel = pixelBytes(src->type);
    // A negative border would read outside the source.
    if (pixel == 0 || size < 0)
        return;
    // Destination row 0 starts at source pixel (size, size). With size 2, a 10x8 source gives 6x4,
    // taken from columns 2 to 7 and rows 2 to 5.
    for (int y = 0; y < dst->height; ++y)
        std::memcpy(at(dst, 0, y, pixel), at(src, size, y + size, pixel), size_t(dst->width) * pixel);
}

// Surrounds the source with a border that repeats its nearest edge pixel; the corners repeat the
// corner pixels.
void resizeKvoImageEnborder(kvoImage_t* dst, const kvoImage_t* src, kvoValue_s32 size) {
    KVO_ASSERT(dst->type == src->type);
    // The condition's text is reported as it stands.
    // clang-format off
    KVO_ASSERT(dst->width == src->width +2*size && dst->height == src->height + 2*size);
    // clang-format on
    int pixel = pixelBytes(src->type);
    // A negative border would write outside the destination.
    if (pixel == 0 || size < 0 || src->width < 1 || src->height < 1)
        return;
    int w = src->width, h = src->height;
    for (int y = 0; y < dst->height; ++y) {
        // Border rows reuse the first or last source row. With h = 4 and size = 2, rows 0 to 7
        // read source rows 0, 0, 0, 1, 2, 3, 3, 3.
        int sy = y < size ? 0 : y >= size + h ? h - 1 : y - size;
        // This copy must come before the side borders, which take their colour from the first and
        // last pixels it has just written to dst.
        std::memcpy(at(dst, size, y, pixel), at(src, 0, sy, pixel), size_t(w) * pixel);
        for (int x = 0; x < size; ++x) {
            std::memcpy(at(dst, x, y, pixel), at(dst, size, y, pixel), size_t(pixel));
            std::memcpy(at(dst, size + w + x, y, pixel), at(dst, size + w - 1, y, pixel), size_t(pixel));
        }
    }
}

// Fixed-point bilinear resize in two passes: each source row is stretched to the destination width
// in 16-bit storage, then pairs of those rows are blended. Weights run from 0 to 255 out of 256.
// The position is x * w / W with no half-pixel offset, so column 0 maps exactly to column 0.
void resizeLinerInterpolation(kvoImage_t* dst, const kvoImage_t* src) {
    int w = src->width, h = src->height, W = dst->width, H = dst->height;
    if (w < 1 || h < 1 || W < 1 || H < 1 || !fourBytePixels(src) || !fourBytePixels(dst))
        return;
    // Reducing the ratio gives exact integer positions. For w = 4 and W = 6, P = 3 and Q = 2: x =
    // 0 to 5 gives left columns 0, 0, 1, 2, 2, 3 and weights 0, 170, 85, 0, 170, 85.
    int g = gcd(W, w);
    long long P = W / g, Q = w / g;
    std::vector<int> A(static_cast<size_t>(W)), c(static_cast<size_t>(W));
    long long col = 0;
    for (int x = 0; x < W; ++x) {
        long long xq = x * Q;
        // Advances col to xq / P rounded down; xq only grows with x, so col never has to move
        // back.
        while ((col + 1) * P <= xq)
            ++col;
        A[size_t(x)] = int(((xq % P) * 256) / P);
        c[size_t(x)] = int(col < w ? col : w - 1);
    }
    int gh = gcd(H, h);
    long long PH = H / gh, QH = h / gh;
    std::vector<int> B(static_cast<size_t>(H)), r(static_cast<size_t>(H));
    long long rw = 0;
    for (int y = 0; y < H; ++y) {
        long long yq = y * QH;
        while ((rw + 1) * PH <= yq)
            ++rw;
        B[size_t(y)] = int(((yq % PH) * 256) / PH);
        r[size_t(y)] = int(rw < h ? rw : h - 1);
    }
    std::vector<uint16_t> I;
    try {
        // One row more than the source has, so the vertical pass can always read the row after
        // r[y]. If this allocation fails, dst has not been written yet.
        I.resize(size_t(h + 1) * W * 4);
    } catch (const std::bad_alloc&) {
        return;
    }
    for (int yy = 0; yy < h; ++yy) {
        const unsigned char* s = at(src, 0, yy, 4);
        uint16_t* out = &I[size_t(yy) * W * 4];
        for (int x = 0; x < W; ++x) {
            int c0 = c[size_t(x)], c1 = c0 + 1 < w ? c0 + 1 : c0, a = A[size_t(x)];
            // The weights add up to 256, so the result after the shift is at most 255. At the last
            // column c1 equals c0 and the pixel blends with itself.
            for (int k = 0; k < 3; ++k)
                out[4 * x + k] = uint16_t(((256 - a) * s[4 * c0 + k] + a * s[4 * c1 + k]) >> 8);
            // The fourth byte is not interpolated. It is zero in every intermediate row, so it is
            // zero in every destination pixel too.
            out[4 * x + 3] = 0;
        }
    }
    // Fills the extra row with a copy of the last one, so the bottom edge blends with itself.
    std::memcpy(&I[size_t(h) * W * 4], &I[size_t(h - 1) * W * 4], size_t(W) * 4 * sizeof(uint16_t));
    for (int y = 0; y < H; ++y) {
        const uint16_t* i0 = &I[size_t(r[size_t(y)]) * W * 4];
        const uint16_t* i1 = i0 + size_t(W) * 4;
        int b = B[size_t(y)];
        unsigned char* d = at(dst, 0, y, 4);
        for (int x = 0; x < 4 * W; ++x)
            d[x] = static_cast<unsigned char>((i0[x] * (256 - b) + i1[x] * b) >> 8);
    }
}

// Shrinks by area averaging: rows are narrowed inside a private copy, then the narrowed rows are
// averaged downwards into dst. Height may grow as well as shrink, because the second pass writes
// to dst and not back into the copy.
void zero_order_hold_plus_ave(kvoImage_t* dst, const kvoImage_t* src) {
    int w = src->width, h = src->height, W = dst->width, H = dst->height;
    // Enlarging horizontally would write the reduced rows past the copy's own rows.
    if (w < 1 || h < 1 || W < 1 || H < 1 || W > w || !fourBytePixels(src) || !fourBytePixels(dst))
        return;
    // The horizontal pass overwrites its input, and src is const. From here on every return must
    // release the copy.
    kvoImage_t* copy = cloneKvoImage(src);
    if (!copy)
        return;
    // For w = 3 and W = 2, P = 2 and Q = 3: column 0 becomes (2*s0 + s1) / 3 and column 1 becomes
    // (s1 + 2*s2) / 3.
    int g = gcd(W, w);
    long long P = W / g, Q = w / g;
    // Destination column j is the mean of the Q values j*Q .. j*Q+Q-1 of the row with every pixel
    // repeated P times, i.e. of source pixels k / P: each source pixel i counts as often as its P
    // repeats i*P .. i*P+P-1 overlap that span. It reads only columns at or after j, so the row can be
    // reduced in place.
    for (int y = 0; y < h; ++y) {
        unsigned char* s = at(copy, 0, y, 4);
        for (int j = 0; j < W; ++j) {
            unsigned sum[4] = {0, 0, 0, 0};
            long long from = j * Q, to = (j + 1) * Q;
            for (long long i = from / P; i * P < to; ++i) {
                // The overlap of source pixel i with the span. Over one span these counts add up
                // to Q, which is why the sum is divided by Q; the division drops the fraction.
                unsigned n = unsigned(std::min((i + 1) * P, to) - std::max(i * P, from));
                for (int ch = 0; ch < 4; ++ch)
                    sum[ch] += n * s[4 * i + ch];
            }
            for (int ch = 0; ch < 4; ++ch)
                s[4 * j + ch] = static_cast<unsigned char>(sum[ch] / unsigned(Q));
        }
    }
    // The same down the columns, a destination row at a time: row k is the mean of rows k*Z ..
    // k*Z+Z-1 with every row repeated R times.
    int gv = gcd(H, h);
    // When enlarging, R exceeds Z. With h = 1 and H = 2, R = 2 and Z = 1, so both destination rows
    // equal the single source row.
    long long R = H / gv, Z = h / gv;
    // One running total per byte of a narrowed row. Only the first W columns of the copy are
    // meaningful after the horizontal pass, and only those are read.
    std::vector<unsigned> sums;
    try {
        sums.resize(size_t(W) * 4);
    } catch (const std::bad_alloc&) {
        releaseKvoImage(&copy);
        return;
    }
    for (int k = 0; k < H; ++k) {
        std::fill(sums.begin(), sums.end(), 0u);
        long long from = k * Z, to = (k + 1) * Z;
        for (long long i = from / R; i * R < to; ++i) {
            unsigned n = unsigned(std::min((i + 1) * R, to) - std::max(i * R, from));
            const unsigned char* s = at(copy, 0, int(i), 4);
            for (size_t x = 0; x < sums.size(); ++x)
                sums[x] += n * s[x];
        }
        unsigned char* d = at(dst, 0, k, 4);
        for (size_t x = 0; x < sums.size(); ++x)
            d[x] = static_cast<unsigned char>(sums[x] / unsigned(Z));
    }
    releaseKvoImage(&copy);
}

// Mirrors left to right: column 0 takes column w - 1. In one shared buffer the left half would be
// overwritten before the right half reads it, so dst must be separate from src.
void rotateKvoImageH(kvoImage_t* dst, const kvoImage_t* src) {
    KVO_ASSERT(dst->type == src->type);
    KVO_ASSERT(dst->width == src->width && dst->height == src->height);
    int pixel = pixelBytes(src->type);
    if (pixel == 0)
        return;
    int w = src->width;
    remap(dst, src, pixel, [w](int x, int y, int* px, int* py) {
        *px = w - 1 - x;
        *py = y;
        return true;
    });
}

// Mirrors top to bottom. The order within a row does not change, so whole rows are copied; dst
// must again be a separate buffer.
void rotateKvoImageV(kvoImage_t* dst, const kvoImage_t* src) {
    KVO_ASSERT(dst->type == src->type);
    KVO_ASSERT(dst->width == src->width && dst->height == src->height);
    int pixel = pixelBytes(src->type);
    if (pixel == 0)
        return;
    int h = src->height;
    for (int y = 0; y < h; ++y)
        std::memcpy(at(dst, 0, y, pixel), at(src, 0, h - 1 - y, pixel), size_t(src->width) * pixel);
}

// Both mirrors at once, which equals a half turn: pixel (0, 0) takes (w - 1, h - 1).
void rotateKvoImageVH(kvoImage_t* dst, const kvoImage_t* src) {
    KVO_ASSERT(dst->type == src->type);
    KVO_ASSERT(dst->width == src->width && dst->height == src->height);
    int pixel = pixelBytes(src->type);
    if (pixel == 0)
        return;
    int w = src->width, h = src->height;
    remap(dst, src, pixel, [w, h](int x, int y, int* px, int* py) {
        *px = w - 1 - x;
        *py = h - 1 - y;
        return true;
    });
}

// The matrix, given row by row, takes destination positions to source positions, so each
// destination pixel gets exactly one value and no holes appear. Positions that fall outside the
// source become zeros.
void rotateKvoImageHomography(kvoImage_t* dst, const kvoImage_t* src, float h11, float h12, float h13,
                              float h21, float h22, float h23, float h31, float h32, float h33) {
    KVO_ASSERT(dst->type == src->type);
    int pixel = pixelBytes(src->type);
    if (pixel == 0)
        return;
    bool grey = src->type == KVO_PIXEL_TYPE_U8G;
    // 8-bit grey maps the pixel centre and truncates; other types map the pixel's corner and
    // round. The identity matrix gives the same image either way, but at a scale of 2, x = 1 reads
    // column 3 in grey and column 2 otherwise.
    float off = grey ? 0.5f : 0.0f, bias = grey ? 0.0f : 0.5f;
    float w = float(src->width), h = float(src->height);
    // A position truncates into [0, w) exactly when it lies in (-1, w); testing the float keeps
    // out-of-range and not-a-number positions away from the integer conversion.
    remap(dst, src, pixel, [&](int x, int y, int* px, int* py) {
        float u = float(x) + off, v = float(y) + off;
        // A zero q makes the quotients infinite or not-a-number. The range tests are written as a
        // negated "inside" because every comparison with not-a-number is false, so such positions
        // are rejected.
        float q = h31 * u + h32 * v + h33;
        float fx = (h11 * u + h12 * v + h13) / q + bias;
        if (!(fx > -1.0f && fx < w))
            return false;
        float fy = (h21 * u + h22 * v + h23) / q + bias;
        if (!(fy > -1.0f && fy < h))
            return false;
        *px = int(fx);
        *py = int(fy);
        return true;
    });
}

// Rectangle forms. Integer halves truncate toward zero; the float forms multiply by 0.5.
void kvo_rectangle_translate_pp1_to_ps1_s32(kvoRectangle_ps1_s32_t* dst, const kvoRectangle_pp1_s32_t* src) {
    // The size is the plain difference of the corners, so x2 and y2 lie just past the rectangle: 3
    // and 8 give width 5. Here and in the other conversions the result is complete before dst is
    // written.
    kvoRectangle_ps1_s32_t r = {src->x1, src->y1, src->x2 - src->x1, src->y2 - src->y1};
    *dst = r;
}
void kvo_rectangle_translate_pp1_to_ps2_s32(kvoRectangle_ps2_s32_t* dst, const kvoRectangle_pp1_s32_t* src) {
    // The halved sum truncates toward zero: corners 3 and 8 give centre 5, and -4 and -1 give -2.
    kvoRectangle_ps2_s32_t r = {(src->x1 + src->x2) / 2, (src->y1 + src->y2) / 2, src->x2 - src->x1,
                                src->y2 - src->y1};
    *dst = r;
}
void kvo_rectangle_translate_ps1_to_pp1_s32(kvoRectangle_pp1_s32_t* dst, const kvoRectangle_ps1_s32_t* src) {
    kvoRectangle_pp1_s32_t r = {src->x, src->y, src->x + src->width, src->y + src->height};
    *dst = r;
}
void kvo_rectangle_translate_ps1_to_ps2_s32(kvoRectangle_ps2_s32_t* dst, const kvoRectangle_ps1_s32_t* src) {
    // Halves the size, not the sum of the corners, so x = -4 with width 3 gives centre -3. Going
    // back subtracts the same half and restores x exactly.
    kvoRectangle_ps2_s32_t r = {src->width / 2 + src->x, src->height / 2 + src->y, src->width, src->height};
    *dst = r;
}
void kvo_rectangle_translate_ps2_to_pp1_s32(kvoRectangle_pp1_s32_t* dst, const kvoRectangle_ps2_s32_t* src) {
    // The far corner is built from the near one, which preserves an odd size: centre 5 and width 5
    // give 3 and 8, while adding half the width to the centre would give 7.
    int32_t x1 = src->cx - src->width / 2, y1 = src->cy - src->height / 2;
    kvoRectangle_pp1_s32_t r = {x1, y1, x1 + src->width, y1 + src->height};
    *dst = r;
}
void kvo_rectangle_translate_ps2_to_ps1_s32(kvoRectangle_ps1_s32_t* dst, const kvoRectangle_ps2_s32_t* src) {
    kvoRectangle_ps1_s32_t r = {src->cx - src->width / 2, src->cy - src->height / 2, src->width, src->height};
    *dst = r;
}
void kvo_rectangle_translate_pp1_to_ps1_f32(kvoRectangle_ps1_f32_t* dst, const kvoRectangle_pp1_f32_t* src) {
    kvoRectangle_ps1_f32_t r = {src->x1, src->y1, src->x2 - src->x1, src->y2 - src->y1};
    *dst = r;
}
void kvo_rectangle_translate_pp1_to_ps2_f32(kvoRectangle_ps2_f32_t* dst, const kvoRectangle_pp1_f32_t* src) {
    // No truncation here: corners 3 and 8 give centre 5.5.
    kvoRectangle_ps2_f32_t r = {(src->x1 + src->x2) * 0.5f, (src->y1 + src->y2) * 0.5f, src->x2 - src->x1,
                                src->y2 - src->y1};
    *dst = r;
}
void kvo_rectangle_translate_ps1_to_pp1_f32(kvoRectangle_pp1_f32_t* dst, const kvoRectangle_ps1_f32_t* src) {
    kvoRectangle_pp1_f32_t r = {src->x, src->y, src->x + src->width, src->y + src->height};
    *dst = r;
}
void kvo_rectangle_translate_ps1_to_ps2_f32(kvoRectangle_ps2_f32_t* dst, const kvoRectangle_ps1_f32_t* src) {
    kvoRectangle_ps2_f32_t r = {src->width * 0.5f + src->x, src->height * 0.5f + src->y, src->width,
                                src->height};
    *dst = r;
}
void kvo_rectangle_translate_ps2_to_pp1_f32(kvoRectangle_pp1_f32_t* dst, const kvoRectangle_ps2_f32_t* src) {
    // As in the integer form, the far corner is the near one plus the full size.
    float x1 = src->cx - src->width * 0.5f, y1 = src->cy - src->height * 0.5f;
    kvoRectangle_pp1_f32_t r = {x1, y1, x1 + src->width, y1 + src->height};
    *dst = r;
}
void kvo_rectangle_translate_ps2_to_ps1_f32(kvoRectangle_ps1_f32_t* dst, const kvoRectangle_ps2_f32_t* src) {
    kvoRectangle_ps1_f32_t r = {src->cx - src->width * 0.5f, src->cy - src->height * 0.5f, src->width,
                                src->height};
    *dst = r;
}

} // extern "C"
