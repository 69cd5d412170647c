// Pixel-format conversion: the dispatcher and one routine per format pair. The vectorised routines
// work on whole blocks that may run into the row padding; the scalar ones stop at the row's width
// (the YUV ones at its last pixel pair).
#include <kvo/kvoImage.h>

#include "kvoAssert.h"
#include "kvoCpu.h"

#include <emmintrin.h>
#include <immintrin.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Gives the first byte of row y. The step counts pixels, so it is scaled by channels and bytes per
// element; starting the product from size_t keeps the whole offset out of 32-bit arithmetic.
inline unsigned char* row(kvoImage_t* image, int y) {
    return image->data + size_t(y) * image->step * image->channels * image->bytes;
}
inline const unsigned char* row(const kvoImage_t* image, int y) {
    return image->data + size_t(y) * image->step * image->channels * image->bytes;
}

// Takes the magnitude and drops its low seven bits, so the sign is lost: both 1000 and -1000 give
// 7, and 32767 gives 255. Widening to int before negating keeps -32768 representable; its 256 is
// then masked to 0.
inline unsigned char s16ToU8(int16_t v) {
    int a = v < 0 ? -int(v) : int(v);
    return static_cast<unsigned char>((a >> 7) & 0xff);
}

// Scalar YUV to colour: sums left to right, truncated, negative to 0 and above 255 to 255.
inline unsigned char truncClamp(float v) {
    // Both range checks come before the cast because converting a float that does not fit the
    // target integer type is undefined. Inside the range the fraction is cut off, so 254.9 becomes
    // 254.
    if (v < 0.0f)
        return 0;
    if (v > 255.0f)
        return 255;
    return static_cast<unsigned char>(v);
}

// Reads one U Y0 V Y1 group per two pixels and applies the shared chroma to both. With U 128, V
// 228 and Y 126 the luma term is 128.04, so red is 307.34 and clamps to 255, green is 74.64 and
// truncates to 74, and blue is 128.
template <int Channels, bool RedFirst> void yuvToColourScalar(kvoImage_t* dst, const kvoImage_t* src) {
    // Rounds an odd width up to a whole pair: width 5 gives 3 pairs, so a sixth pixel is written.
    // It lands in the row padding, which exists for every odd width because the step is a multiple
    // of 16.
    int pairs = ((dst->width - 1) / 2) + 1;
    for (int y = 0; y < dst->height; ++y) {
        const unsigned char* s = row(src, y);
        unsigned char* d = row(dst, y);
        for (int p = 0; p < pairs; ++p, s += 4) {
            float u = float(int(s[0]) - 128);
            float v = float(int(s[2]) - 128);
            for (int k = 0; k < 2; ++k, d += Channels) {
                // Luma sits at the odd offsets of the group, so k = 0 reads byte 1 and k = 1 reads
                // byte 3.
                float yp = 1.164f * float(int(s[1 + 2 * k]) - 16);
                unsigned char r = truncClamp(yp + 1.793f * v);
                unsigned char g = truncClamp(yp - 0.213f * u - 0.534f * v);
                unsigned char b = truncClamp(yp + 2.115f * u);
                d[0] = RedFirst ? r : b;
                d[1] = g;
                d[2] = RedFirst ? b : r;
                if (Channels == 4)
                    d[3] = 0;
            }
        }
    }
}

// Four blocks (16 pixels, 32 source bytes) at a time from the row's start while all four belong to
// the row: each 16-byte half goes through the same single-precision steps as the two-block form of
// yuvToColourSSE. Returns the number of blocks done.
template <bool RedFirst>
KVO_AVX2 int yuvToColourRowAvx2(unsigned char* d, const unsigned char* s, int blocks) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256 c128 = _mm256_set1_ps(128.0f), c16 = _mm256_set1_ps(16.0f);
    const __m256 kY = _mm256_set1_ps(1.164f), kRV = _mm256_set1_ps(1.793f), kGU = _mm256_set1_ps(-0.213f),
                 kGV = _mm256_set1_ps(-0.534f), kBU = _mm256_set1_ps(2.115f);
    const __m256i low16 = _mm256_set1_epi32(0xffff);
    int b = 0;
    // Needs four whole blocks still to do, so 7 blocks yield one round here and the caller
    // finishes the other 3 from the returned count.
    for (; b + 3 < blocks; b += 4, s += 32, d += 64) {
        __m256i raw = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
        // The 256-bit unpacks work inside each 128-bit half, so lo holds source bytes 0 to 7 and
        // 16 to 23, and hi holds 8 to 15 and 24 to 31. Pixel order stays split this way until the
        // final permutes.
        __m256i lo = _mm256_unpacklo_epi8(raw, zero), hi = _mm256_unpackhi_epi8(raw, zero);
        // Each 32-bit lane carries a chroma value in its low 16 bits and a luma value above it.
        // The mask isolates U and V here; the shift by 16 further down isolates Y.
        __m256 c0 = _mm256_cvtepi32_ps(_mm256_and_si256(lo, low16)),
               c1 = _mm256_cvtepi32_ps(_mm256_and_si256(hi, low16));
        __m256 u = _mm256_sub_ps(_mm256_shuffle_ps(c0, c1, _MM_SHUFFLE(2, 0, 2, 0)), c128);
        __m256 v = _mm256_sub_ps(_mm256_shuffle_ps(c0, c1, _MM_SHUFFLE(3, 1, 3, 1)), c128);
        __m256 r4 = _mm256_mul_ps(kRV, v);
        // The two chroma products are added before the luma term, as in the SSE2 loops.
        // Floating-point addition is not associative, so another grouping could round differently
        // and make the result depend on the processor.
        __m256 g4 = _mm256_add_ps(_mm256_mul_ps(kGU, u), _mm256_mul_ps(kGV, v));
        __m256 b4 = _mm256_mul_ps(kBU, u);
        __m256 yp0 = _mm256_mul_ps(kY, _mm256_sub_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(lo, 16)), c16));
        __m256 yp1 = _mm256_mul_ps(kY, _mm256_sub_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(hi, 16)), c16));
        // Unpacking r4 with itself duplicates each pair's chroma term, giving pairs 0 0 1 1 to
        // line up with Y0 Y1 Y2 Y3 in every half.
        __m256i r0 = _mm256_cvtps_epi32(_mm256_add_ps(_mm256_unpacklo_ps(r4, r4), yp0));
        __m256i r1 = _mm256_cvtps_epi32(_mm256_add_ps(_mm256_unpackhi_ps(r4, r4), yp1));
        __m256i g0 = _mm256_cvtps_epi32(_mm256_add_ps(_mm256_unpacklo_ps(g4, g4), yp0));
        __m256i g1 = _mm256_cvtps_epi32(_mm256_add_ps(_mm256_unpackhi_ps(g4, g4), yp1));
        __m256i b0 = _mm256_cvtps_epi32(_mm256_add_ps(_mm256_unpacklo_ps(b4, b4), yp0));
        __m256i b1 = _mm256_cvtps_epi32(_mm256_add_ps(_mm256_unpackhi_ps(b4, b4), yp1));
        __m256i first = RedFirst ? _mm256_packs_epi32(r0, r1) : _mm256_packs_epi32(b0, b1);
        __m256i third = RedFirst ? _mm256_packs_epi32(b0, b1) : _mm256_packs_epi32(r0, r1);
        // Clamping takes two steps: the signed pack narrows to 16 bits, which these sums fit, and
        // the unsigned pack turns negatives into 0 and anything above 255 into 255. Each half then
        // holds eight first-channel bytes followed by eight green bytes.
        __m256i c01 = _mm256_packus_epi16(first, _mm256_packs_epi32(g0, g1));
        __m256i c2z = _mm256_packus_epi16(third, zero);
        __m256i pairs = _mm256_unpacklo_epi8(c01, _mm256_srli_si256(c01, 8));
        __m256i rest = _mm256_unpacklo_epi8(c2z, zero);
        // each half holds its own 8 pixels: 0 to 3 and 8 to 11 in x, 4 to 7 and 12 to 15 in y
        __m256i x = _mm256_unpacklo_epi16(pairs, rest), y = _mm256_unpackhi_epi16(pairs, rest);
        // Selector 0x20 joins the low halves of x and y, giving pixels 0 to 7; 0x31 below joins
        // the high halves, giving pixels 8 to 15. Storing x and y directly would leave the pixels
        // out of order.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_permute2x128_si256(x, y, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 32), _mm256_permute2x128_si256(x, y, 0x31));
    }
    return b;
}

// Four pixels (two pairs, 8 source bytes) per block; chroma terms first, then Y', rounded to nearest
// even by the conversion to integers, clamped by the saturating packs.
template <bool RedFirst> void yuvToColourSSE(kvoImage_t* dst, const kvoImage_t* src) {
    const __m128i zero = _mm_setzero_si128();
    const __m128 c128 = _mm_set1_ps(128.0f), c16 = _mm_set1_ps(16.0f);
    const __m128 kY = _mm_set1_ps(1.164f), kRV = _mm_set1_ps(1.793f), kGU = _mm_set1_ps(-0.213f),
                 kGV = _mm_set1_ps(-0.534f), kBU = _mm_set1_ps(2.115f);
    const __m128i low16 = _mm_set1_epi32(0xffff);
    // Rounds up to whole four-pixel blocks, so width 5 converts 8 pixels. The excess stays inside
    // the row because the step is a multiple of 16, and therefore of 4; a tighter step would let
    // the last block reach the next row.
    int blocks = (dst->width + 3) / 4;
    const bool avx2 = kvo::hasAvx2();
    for (int y = 0; y < dst->height; ++y) {
        const unsigned char* s = row(src, y);
        unsigned char* d = row(dst, y);
        int b = 0;
        if (avx2) {
            b = yuvToColourRowAvx2<RedFirst>(d, s, blocks);
            // Moves both pointers past the finished blocks, at 8 source and 16 destination bytes
            // each, so the loops below resume at block b. A row with fewer than four blocks
            // returns 0 and moves nothing.
            s += 8 * b;
            d += 16 * b;
        }
        // Two blocks at once while both belong to the row: the chroma terms are worked once per pair
        // and then given to both of its pixels.
        for (; b + 1 < blocks; b += 2, s += 16, d += 32) {
            __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            __m128i lo = _mm_unpacklo_epi8(raw, zero), hi = _mm_unpackhi_epi8(raw, zero);
            // 32-bit lanes of lo: U0|Y0, V0|Y1, U1|Y2, V1|Y3 (hi likewise for pixels 4 to 7)
            __m128 c0 = _mm_cvtepi32_ps(_mm_and_si128(lo, low16)),
                   c1 = _mm_cvtepi32_ps(_mm_and_si128(hi, low16));
            // Even lanes of c0 and c1 are U0 U1 U2 U3 and odd lanes are V0 V1 V2 V3, so one
            // register holds the chroma of all four pairs, centred on zero by subtracting 128.
            __m128 u = _mm_sub_ps(_mm_shuffle_ps(c0, c1, _MM_SHUFFLE(2, 0, 2, 0)), c128);
            __m128 v = _mm_sub_ps(_mm_shuffle_ps(c0, c1, _MM_SHUFFLE(3, 1, 3, 1)), c128);
            __m128 r4 = _mm_mul_ps(kRV, v);
            __m128 g4 = _mm_add_ps(_mm_mul_ps(kGU, u), _mm_mul_ps(kGV, v));
            __m128 b4 = _mm_mul_ps(kBU, u);
            __m128 yp0 = _mm_mul_ps(kY, _mm_sub_ps(_mm_cvtepi32_ps(_mm_srli_epi32(lo, 16)), c16));
            __m128 yp1 = _mm_mul_ps(kY, _mm_sub_ps(_mm_cvtepi32_ps(_mm_srli_epi32(hi, 16)), c16));
            __m128i r0 = _mm_cvtps_epi32(_mm_add_ps(_mm_unpacklo_ps(r4, r4), yp0));
            __m128i r1 = _mm_cvtps_epi32(_mm_add_ps(_mm_unpackhi_ps(r4, r4), yp1));
            __m128i g0 = _mm_cvtps_epi32(_mm_add_ps(_mm_unpacklo_ps(g4, g4), yp0));
            __m128i g1 = _mm_cvtps_epi32(_mm_add_ps(_mm_unpackhi_ps(g4, g4), yp1));
            __m128i b0 = _mm_cvtps_epi32(_mm_add_ps(_mm_unpacklo_ps(b4, b4), yp0));
            __m128i b1 = _mm_cvtps_epi32(_mm_add_ps(_mm_unpackhi_ps(b4, b4), yp1));
            __m128i first = RedFirst ? _mm_packs_epi32(r0, r1) : _mm_packs_epi32(b0, b1);
            __m128i third = RedFirst ? _mm_packs_epi32(b0, b1) : _mm_packs_epi32(r0, r1);
            __m128i c01 = _mm_packus_epi16(first, _mm_packs_epi32(g0, g1)); // c0 of 8 pixels, then c1
            __m128i c2z = _mm_packus_epi16(third, zero);
            // Shifting c01 right by 8 bytes brings the second channel under the first, and the
            // unpack alternates them. Interleaving the result with rest in 16-bit units yields c0
            // c1 c2 0 for each pixel.
            __m128i pairs = _mm_unpacklo_epi8(c01, _mm_srli_si128(c01, 8)); // c0 c1 per pixel
            __m128i rest = _mm_unpacklo_epi8(c2z, zero);                    // c2 0 per pixel
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_unpacklo_epi16(pairs, rest));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16), _mm_unpackhi_epi16(pairs, rest));
        }
        // Handles a last unpaired block. It loads just 8 source bytes, and it groups the sums
        // exactly as the paired loop does, so a pixel's value does not depend on which loop
        // reached it.
        for (; b < blocks; ++b, s += 8, d += 16) {
            __m128i bytes = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)), zero);
            // 16-bit lanes: U0 Y0 V0 Y1 U1 Y2 V1 Y3
            __m128i lanes = _mm_unpacklo_epi16(bytes, zero);  // U0 Y0 V0 Y1
            __m128i lanes2 = _mm_unpackhi_epi16(bytes, zero); // U1 Y2 V1 Y3
            __m128 f0 = _mm_cvtepi32_ps(lanes), f1 = _mm_cvtepi32_ps(lanes2);
            // per output pixel: U and V of its pair, its own Y
            __m128 u = _mm_shuffle_ps(f0, f1, _MM_SHUFFLE(0, 0, 0, 0));
            // Lane 2 of each half is V, repeated for both pixels of its pair: V0 V0 V1 V1. The
            // next shuffle takes lanes 1 and 3, giving Y0 Y1 Y2 Y3.
            __m128 v = _mm_shuffle_ps(f0, f1, _MM_SHUFFLE(2, 2, 2, 2));
            __m128 yy = _mm_shuffle_ps(f0, f1, _MM_SHUFFLE(3, 1, 3, 1));
            u = _mm_sub_ps(u, c128);
            v = _mm_sub_ps(v, c128);
            __m128 yp = _mm_mul_ps(kY, _mm_sub_ps(yy, c16));
            __m128 r = _mm_add_ps(_mm_mul_ps(kRV, v), yp);
            __m128 g = _mm_add_ps(_mm_add_ps(_mm_mul_ps(kGU, u), _mm_mul_ps(kGV, v)), yp);
            __m128 bl = _mm_add_ps(_mm_mul_ps(kBU, u), yp);
            __m128i ri = _mm_cvtps_epi32(r), gi = _mm_cvtps_epi32(g), bi = _mm_cvtps_epi32(bl);
            __m128i first = RedFirst ? ri : bi, third = RedFirst ? bi : ri;
            // interleave c0 c1 c2 0 per pixel in 32-bit lanes, then narrow with saturation
            __m128i lo = _mm_packs_epi32(first, gi);   // c0[0..3] c1[0..3] as 16-bit, saturated
            __m128i hi = _mm_packs_epi32(third, zero); // c2[0..3] 0000
            __m128i a = _mm_unpacklo_epi16(lo, _mm_srli_si128(lo, 8)); // c0 c1 pairs per pixel
            __m128i bz = _mm_unpacklo_epi16(hi, zero);                 // c2 0 pairs per pixel
            __m128i px01 = _mm_unpacklo_epi32(a, bz);                  // pixel 0, 1 as c0 c1 c2 0
            __m128i px23 = _mm_unpackhi_epi32(a, bz);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(px01, px23));
        }
    }
}

// Copies the source's byte count in one go instead of row by row, so it relies on both records
// having the same format and dimensions and on data areas that do not overlap. A size of zero
// skips the call, so the data pointers are then not used.
void byteCopy(kvoImage_t* dst, const kvoImage_t* src) {
    if (src->size > 0)
        std::memcpy(dst->data, src->data, size_t(src->size));
}

// Reduces each 16-bit value through s16ToU8 and repeats it in three channels, which makes the
// result independent of red and blue order. A fourth channel is set to 0.
template <int Channels> void s16ToColour(kvoImage_t* dst, const kvoImage_t* src) {
    for (int y = 0; y < dst->height; ++y) {
        const int16_t* s = reinterpret_cast<const int16_t*>(row(src, y));
        unsigned char* d = row(dst, y);
        for (int x = 0; x < dst->width; ++x, d += Channels) {
            d[0] = d[1] = d[2] = s16ToU8(s[x]);
            if (Channels == 4)
                d[3] = 0;
        }
    }
}

// Takes the unweighted mean of three channels, so RGB and BGR sources can share it. The sum is at
// most 765 and the mean at most 255, with the fraction dropped: 10, 20 and 25 give 18. A fourth
// source channel is skipped. For 16-bit output the value stays in 0 to 255 and is not scaled up.
template <int Channels, typename Out> void colourToGrey(kvoImage_t* dst, const kvoImage_t* src) {
    for (int y = 0; y < dst->height; ++y) {
        const unsigned char* s = row(src, y);
        Out* d = reinterpret_cast<Out*>(row(dst, y));
        for (int x = 0; x < dst->width; ++x, s += Channels)
            d[x] = Out((int(s[0]) + s[1] + s[2]) / 3);
    }
}

template <int In, int Out, bool Swap, bool KeepAlpha>
void colourToColour(kvoImage_t* dst, const kvoImage_t* src) {
    for (int y = 0; y < dst->height; ++y) {
        const unsigned char* s = row(src, y);
        unsigned char* d = row(dst, y);
        for (int x = 0; x < dst->width; ++x, s += In, d += Out) {
            // All three channels are read before any is written, so a swap between equal channel
            // counts still works when both records share the same data.
            unsigned char c0 = s[0], c1 = s[1], c2 = s[2];
            d[0] = Swap ? c2 : c0;
            d[1] = c1;
            d[2] = Swap ? c0 : c2;
            // The source's last channel is a true fourth channel only when In is 4, so KeepAlpha
            // must be true only for four-channel sources, as in the one instantiation that sets
            // it.
            if (Out == 4)
                d[3] = KeepAlpha ? s[In - 1] : 0;
        }
    }
}

} // namespace

extern "C" {

// Widens by interleaving with zero bytes, so 200 stays 200. This is not the inverse of the 16-bit
// to 8-bit routine, which shifts right by seven: 200 would come back as 1.
void convertKvoImageSSE_U8G_to_S16G(kvoImage_t* dst, const kvoImage_t* src) {
    const __m128i zero = _mm_setzero_si128();
    // Blocks are 16 pixels wide and rounded up: width 20 runs 2 blocks and covers 32 pixels,
    // exactly the padded row. Each block writes two registers because the output elements are
    // twice as wide.
    int blocks = (dst->width + 15) / 16;
    for (int y = 0; y < dst->height; ++y) {
        const __m128i* s = reinterpret_cast<const __m128i*>(row(src, y));
        __m128i* d = reinterpret_cast<__m128i*>(row(dst, y));
        for (int b = 0; b < blocks; ++b) {
            __m128i v = _mm_loadu_si128(s + b);
            _mm_storeu_si128(d + 2 * b, _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(d + 2 * b + 1, _mm_unpackhi_epi8(v, zero));
        }
    }
}

// Expands 16 grey values into 48 bytes through a local array, writing each value three times. The
// whole array is copied out even for a partly used last block, so padding pixels are overwritten
// too.
void convertKvoImageSSE_U8G_to_U8XYZ(kvoImage_t* dst, const kvoImage_t* src) {
    int blocks = (dst->width + 15) / 16;
    for (int y = 0; y < dst->height; ++y) {
        const unsigned char* s = row(src, y);
        unsigned char* d = row(dst, y);
        for (int b = 0; b < blocks; ++b, s += 16, d += 48) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            alignas(16) unsigned char g[16];
            _mm_store_si128(reinterpret_cast<__m128i*>(g), v);
            alignas(16) unsigned char out[48];
            for (int i = 0; i < 16; ++i)
                out[3 * i] = out[3 * i + 1] = out[3 * i + 2] = g[i];
            std::memcpy(d, out, 48);
        }
    }
}

void convertKvoImageSSE_U8G_to_U8XYZA(kvoImage_t* dst, const kvoImage_t* src) {
    const __m128i zero = _mm_setzero_si128();
    int blocks = (dst->width + 15) / 16;
    for (int y = 0; y < dst->height; ++y) {
        const __m128i* s = reinterpret_cast<const __m128i*>(row(src, y));
        __m128i* d = reinterpret_cast<__m128i*>(row(dst, y));
        for (int b = 0; b < blocks; ++b) {
            __m128i g = _mm_loadu_si128(s + b);
            // Pairing "g g" units with "g 0" units in 16-bit steps gives g g g 0 for each pixel.
            // One source register becomes four output registers, in pixel order.
            __m128i gg0 = _mm_unpacklo_epi8(g, g), gg1 = _mm_unpackhi_epi8(g, g);     // g g per pixel
            __m128i g0 = _mm_unpacklo_epi8(g, zero), g1 = _mm_unpackhi_epi8(g, zero); // g 0 per pixel
            _mm_storeu_si128(d + 4 * b, _mm_unpacklo_epi16(gg0, g0));
            _mm_storeu_si128(d + 4 * b + 1, _mm_unpackhi_epi16(gg0, g0));
            _mm_storeu_si128(d + 4 * b + 2, _mm_unpacklo_epi16(gg1, g1));
            _mm_storeu_si128(d + 4 * b + 3, _mm_unpackhi_epi16(gg1, g1));
        }
    }
}

// Copies luma unchanged, without the 16 offset or the 1.164 gain of the colour conversions: a Y of
// 16 stays 16 here but contributes 0 there.
void convertKvoImageSSE_U8YUV_to_U8G(kvoImage_t* dst, const kvoImage_t* src) {
    int blocks = (dst->width + 15) / 16;
    for (int y = 0; y < dst->height; ++y) {
        const __m128i* s = reinterpret_cast<const __m128i*>(row(src, y));
        __m128i* d = reinterpret_cast<__m128i*>(row(dst, y));
        for (int b = 0; b < blocks; ++b) {
            // Each 16-bit lane has chroma in the low byte and luma in the high byte, so the shift
            // by 8 leaves luma alone. The lanes are then at most 255 and the unsigned pack below
            // never clips. Two source registers supply the 16 pixels of one output register.
            __m128i a = _mm_srli_epi16(_mm_loadu_si128(s + 2 * b), 8);
            __m128i c = _mm_srli_epi16(_mm_loadu_si128(s + 2 * b + 1), 8);
            _mm_storeu_si128(d + b, _mm_packus_epi16(a, c));
        }
    }
}

// The vectorised entries for three-channel output carry the scalar conversion.
void convertKvoImageSSE_U8YUV_to_U8RGB(kvoImage_t* dst, const kvoImage_t* src) {
    yuvToColourScalar<3, true>(dst, src);
}
void convertKvoImageSSE_U8YUV_to_U8BGR(kvoImage_t* dst, const kvoImage_t* src) {
    yuvToColourScalar<3, false>(dst, src);
}
// Goes to the block-based template, so unlike the three-channel entries above it rounds to nearest
// and may write into the row padding.
void convertKvoImageSSE_U8YUV_to_U8RGBA(kvoImage_t* dst, const kvoImage_t* src) {
    yuvToColourSSE<true>(dst, src);
}
void convertKvoImageSSE_U8YUV_to_U8BGRA(kvoImage_t* dst, const kvoImage_t* src) {
    yuvToColourSSE<false>(dst, src);
}

// The names without SSE forward to the vectorised routines wherever the result is grey, 16-bit
// grey or four-channel, so both names give the same bytes, padding included.
void convertKvoImage_U8G_to_S16G(kvoImage_t* dst, const kvoImage_t* src) {
    convertKvoImageSSE_U8G_to_S16G(dst, src);
}
void convertKvoImage_U8G_to_U8XYZ(kvoImage_t* dst, const kvoImage_t* src) {
    convertKvoImageSSE_U8G_to_U8XYZ(dst, src);
}
void convertKvoImage_U8G_to_U8XYZA(kvoImage_t* dst, const kvoImage_t* src) {
    convertKvoImageSSE_U8G_to_U8XYZA(dst, src);
}
void convertKvoImage_U8YUV_to_U8G(kvoImage_t* dst, const kvoImage_t* src) {
    convertKvoImageSSE_U8YUV_to_U8G(dst, src);
}
void convertKvoImage_U8YUV_to_U8RGBA(kvoImage_t* dst, const kvoImage_t* src) {
    convertKvoImageSSE_U8YUV_to_U8RGBA(dst, src);
}
void convertKvoImage_U8YUV_to_U8BGRA(kvoImage_t* dst, const kvoImage_t* src) {
    convertKvoImageSSE_U8YUV_to_U8BGRA(dst, src);
}
// Calls the same scalar template as its SSE-named counterpart, so the two entries give identical
// results.
void convertKvoImage_U8YUV_to_U8RGB(kvoImage_t* dst, const kvoImage_t* src) {
    yuvToColourScalar<3, true>(dst, src);
}
void convertKvoImage_U8YUV_to_U8BGR(kvoImage_t* dst, const kvoImage_t* src) {
    yuvToColourScalar<3, false>(dst, src);
}

// Stops at the row's width, so the destination's padding keeps its old contents, unlike after the
// vectorised routines.
void convertKvoImage_S16G_to_U8G(kvoImage_t* dst, const kvoImage_t* src) {
    for (int y = 0; y < dst->height; ++y) {
        const int16_t* s = reinterpret_cast<const int16_t*>(row(src, y));
        unsigned char* d = row(dst, y);
        for (int x = 0; x < dst->width; ++x)
            d[x] = s16ToU8(s[x]);
    }
}

void convertKvoImage_S16G_to_U8XYZ(kvoImage_t* dst, const kvoImage_t* src) {
    s16ToColour<3>(dst, src);
}
void convertKvoImage_S16G_to_U8XYZA(kvoImage_t* dst, const kvoImage_t* src) {
    s16ToColour<4>(dst, src);
}

// X, Y and Z stand for positions, not colours, so the dispatcher uses this routine for both RGB
// and BGR sources.
void convertKvoImage_U8XYZ_to_U8G(kvoImage_t* dst, const kvoImage_t* src) {
    colourToGrey<3, uint8_t>(dst, src);
}
void convertKvoImage_U8XYZ_to_S16G(kvoImage_t* dst, const kvoImage_t* src) {
    colourToGrey<3, int16_t>(dst, src);
}
void convertKvoImage_U8XYZA_to_U8G(kvoImage_t* dst, const kvoImage_t* src) {
    colourToGrey<4, uint8_t>(dst, src);
}
void convertKvoImage_U8XYZA_to_S16G(kvoImage_t* dst, const kvoImage_t* src) {
    colourToGrey<4, int16_t>(dst, src);
}

// In and Out channel counts; Swap exchanges the first and third channel; a fourth output channel takes
// the source's fourth when KeepAlpha, else 0.

void convertKvoImage_U8XYZ_to_U8ZYX(kvoImage_t* dst, const kvoImage_t* src) {
    colourToColour<3, 3, true, false>(dst, src);
}
void convertKvoImage_U8XYZ_to_U8XYZA(kvoImage_t* dst, const kvoImage_t* src) {
    colourToColour<3, 4, false, false>(dst, src);
}
// The source has no fourth channel to carry over, so the added one is 0.
void convertKvoImage_U8XYZ_to_U8ZYXA(kvoImage_t* dst, const kvoImage_t* src) {
    colourToColour<3, 4, true, false>(dst, src);
}
void convertKvoImage_U8XYZA_to_U8XYZ(kvoImage_t* dst, const kvoImage_t* src) {
    colourToColour<4, 3, false, false>(dst, src);
}
void convertKvoImage_U8XYZA_to_U8ZYX(kvoImage_t* dst, const kvoImage_t* src) {
    colourToColour<4, 3, true, false>(dst, src);
}
// The one conversion that carries the fourth channel over from the source; the others that produce
// a fourth channel write 0.
void convertKvoImage_U8XYZA_to_U8ZYXA(kvoImage_t* dst, const kvoImage_t* src) {
    colourToColour<4, 4, true, true>(dst, src);
}

// Checks the dimensions, maps both format codes to table positions and calls the routine found
// there. The individual routines take their loop bounds from the destination and check nothing, so
// a direct caller must ensure matching sizes and the right formats itself.
void convertKvoImage(kvoImage_t* dst, const kvoImage_t* src) {
    KVO_ASSERT(dst->width == src->width && dst->height == src->height);
    typedef void (*Conv)(kvoImage_t*, const kvoImage_t*);
    // Rows: source 0, 3, 8, 16, 24, 32, 40; columns: the same destinations. Null: nothing happens;
    // the diagonal is a byte copy.
    const Conv copy = byteCopy;
    // Names are relative to the source's channel order. RGB (24) to BGRA (16) looks up row 4,
    // column 3 and gets the swapping U8ZYXA routine, while BGR to BGRA, row 2, column 3, gets the
    // plain U8XYZA one. YUV is reachable only from YUV, and YUV to 16-bit grey is null.
    const Conv table[7][7] = {
        {copy, convertKvoImage_U8G_to_S16G, convertKvoImage_U8G_to_U8XYZ, convertKvoImage_U8G_to_U8XYZA,
         convertKvoImage_U8G_to_U8XYZ, convertKvoImage_U8G_to_U8XYZA, nullptr},
        {convertKvoImage_S16G_to_U8G, copy, convertKvoImage_S16G_to_U8XYZ, convertKvoImage_S16G_to_U8XYZA,
         convertKvoImage_S16G_to_U8XYZ, convertKvoImage_S16G_to_U8XYZA, nullptr},
        {convertKvoImage_U8XYZ_to_U8G, convertKvoImage_U8XYZ_to_S16G, copy, convertKvoImage_U8XYZ_to_U8XYZA,
         convertKvoImage_U8XYZ_to_U8ZYX, convertKvoImage_U8XYZ_to_U8ZYXA, nullptr},
        {convertKvoImage_U8XYZA_to_U8G, convertKvoImage_U8XYZA_to_S16G, convertKvoImage_U8XYZA_to_U8XYZ, copy,
         convertKvoImage_U8XYZA_to_U8ZYX, convertKvoImage_U8XYZA_to_U8ZYXA, nullptr},
        {convertKvoImage_U8XYZ_to_U8G, convertKvoImage_U8XYZ_to_S16G, convertKvoImage_U8XYZ_to_U8ZYX,
         convertKvoImage_U8XYZ_to_U8ZYXA, copy, convertKvoImage_U8XYZ_to_U8XYZA, nullptr},
        {convertKvoImage_U8XYZA_to_U8G, convertKvoImage_U8XYZA_to_S16G, convertKvoImage_U8XYZA_to_U8ZYX,
         convertKvoImage_U8XYZA_to_U8ZYXA, convertKvoImage_U8XYZA_to_U8XYZ, copy, nullptr},
        {convertKvoImage_U8YUV_to_U8G, nullptr, convertKvoImage_U8YUV_to_U8BGR,
         convertKvoImage_U8YUV_to_U8BGRA, convertKvoImage_U8YUV_to_U8RGB, convertKvoImage_U8YUV_to_U8RGBA,
         copy},
    };
    // Turns the sparse format codes into positions 0 to 6. The order must match the table's rows
    // and columns, so a new format needs a case here as well as a new row and column.
    auto index = [](int32_t type) {
        switch (type) {
        case KVO_PIXEL_TYPE_U8G:
            return 0;
        case KVO_PIXEL_TYPE_S16G:
            return 1;
        case KVO_PIXEL_TYPE_U8BGR:
            return 2;
        case KVO_PIXEL_TYPE_U8BGRA:
            return 3;
        case KVO_PIXEL_TYPE_U8RGB:
            return 4;
        case KVO_PIXEL_TYPE_U8RGBA:
            return 5;
        case KVO_PIXEL_TYPE_U8YUV:
            return 6;
        default:
            return -1;
        }
    };
    int s = index(src->type), d = index(dst->type);
    // An unlisted code on either side returns before the table is indexed with -1, leaving the
    // destination untouched.
    if (s < 0 || d < 0)
        return;
    if (Conv conv = table[s][d])
        conv(dst, src);
}

} // extern "C"
