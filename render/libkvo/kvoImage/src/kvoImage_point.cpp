// Point operations on 8-bit grey images: contrast stretch, fixed and adaptive binarisation, noise.
// The vectorised routines write whole 16-pixel blocks, row padding included.
#include <kvo/kvoImage.h>

#include "kvoAssert.h"
#include "kvoCpu.h"

#include <emmintrin.h>
#include <immintrin.h>

#include <cstdlib>
#include <cstring>

namespace {

inline unsigned char* row(kvoImage_t* image, int y) {
    return image->data + size_t(y) * image->step;
}
inline const unsigned char* row(const kvoImage_t* image, int y) {
    return image->data + size_t(y) * image->step;
}

// The stretch's extremes over the first whole 32-pixel chunks of each row, widened into lo and hi;
// returns the first column left to the 16-byte form.
KVO_AVX2 int stretchExtremesAvx2(const kvoImage_t* src, int& lo, int& hi) {
    int w = src->width, whole = w / 32;
    if (whole == 0)
        return 0;
    __m256i vmin = _mm256_set1_epi8(char(0xff)), vmax = _mm256_setzero_si256();
    for (int y = 0; y < src->height; ++y) {
        const unsigned char* s = row(src, y);
        for (int b = 0; b < whole; ++b) {
            __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 32 * b));
            vmin = _mm256_min_epu8(vmin, v);
            vmax = _mm256_max_epu8(vmax, v);
        }
    }
    alignas(32) unsigned char mins[32], maxs[32];
    _mm256_store_si256(reinterpret_cast<__m256i*>(mins), vmin);
    _mm256_store_si256(reinterpret_cast<__m256i*>(maxs), vmax);
    for (int i = 0; i < 32; ++i) {
        lo = mins[i] < lo ? mins[i] : lo;
        hi = maxs[i] > hi ? maxs[i] : hi;
    }
    return whole * 32;
}

// (source - lo) x scale rounded to nearest, ties to even, over 32 pixels (two 16-pixel blocks);
// the same single-precision steps as the 16-byte form.
KVO_AVX2 inline __m256i stretched32(__m256i v, __m256i vlo, __m256 vscale) {
    const __m256i zero = _mm256_setzero_si256();
    v = _mm256_subs_epu8(v, vlo);
    __m256i v0 = _mm256_unpacklo_epi8(v, zero), v1 = _mm256_unpackhi_epi8(v, zero);
    // written out lane by lane: an array here ends up on the stack
    __m256i q0 =
        _mm256_cvtps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_unpacklo_epi16(v0, zero)), vscale));
    __m256i q1 =
        _mm256_cvtps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_unpackhi_epi16(v0, zero)), vscale));
    __m256i q2 =
        _mm256_cvtps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_unpacklo_epi16(v1, zero)), vscale));
    __m256i q3 =
        _mm256_cvtps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_unpackhi_epi16(v1, zero)), vscale));
    // unpacking and packing both work within 16-byte halves, so the bytes come back in order
    return _mm256_packus_epi16(_mm256_packs_epi32(q0, q1), _mm256_packs_epi32(q2, q3));
}

// The stretch's writing pass over pairs of 16-pixel blocks; returns the first block left to the
// 16-byte form.
KVO_AVX2 int stretchBlocksAvx2(kvoImage_t* dst, const kvoImage_t* src, int lo, float scale) {
    const __m256i vlo = _mm256_set1_epi8(char(lo));
    const __m256 vscale = _mm256_set1_ps(scale);
    int pairs = (src->width + 15) / 16 / 2;
    for (int y = 0; y < src->height; ++y) {
        const unsigned char* s = row(src, y);
        unsigned char* d = row(dst, y);
        for (int b = 0; b < pairs; ++b) {
            __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 32 * b));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 32 * b), stretched32(v, vlo, vscale));
        }
    }
    return 2 * pairs;
}

} // namespace

extern "C" {

void adjustKvoImageSSE_U8G(kvoImage_t* dst, const kvoImage_t* src) {
    int w = src->width, h = src->height;
    if (w < 1 || h < 1)
        return;
    // Extremes over the image's own pixels, never the padding.
    const bool avx2 = kvo::hasAvx2();
    __m128i vmin = _mm_set1_epi8(char(0xff)), vmax = _mm_setzero_si128();
    int whole = w / 16;
    int lo = 255, hi = 0;
    int start = avx2 ? stretchExtremesAvx2(src, lo, hi) / 16 : 0;
    for (int y = 0; y < h; ++y) {
        const unsigned char* s = row(src, y);
        for (int b = start; b < whole; ++b) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16 * b));
            vmin = _mm_min_epu8(vmin, v);
            vmax = _mm_max_epu8(vmax, v);
        }
        for (int x = whole * 16; x < w; ++x) {
            lo = s[x] < lo ? s[x] : lo;
            hi = s[x] > hi ? s[x] : hi;
        }
    }
    alignas(16) unsigned char mins[16], maxs[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(mins), vmin);
    _mm_store_si128(reinterpret_cast<__m128i*>(maxs), vmax);
    if (whole > start) {
        for (int i = 0; i < 16; ++i) {
            lo = mins[i] < lo ? mins[i] : lo;
            hi = maxs[i] > hi ? maxs[i] : hi;
        }
    }
    float scale = hi == lo ? 1.0f : 255.0f / float(hi - lo);
    const __m128 vscale = _mm_set1_ps(scale);
    // Image pixels are never below the minimum, so a saturating subtraction is exact for them (the
    // padding, which means nothing, may clamp at 0).
    const __m128i vlo = _mm_set1_epi8(char(lo)), zero = _mm_setzero_si128();
    auto scaled = [vscale](__m128i v32) { return _mm_cvtps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(v32), vscale)); };
    int blocks = (w + 15) / 16;
    int first = avx2 ? stretchBlocksAvx2(dst, src, lo, scale) : 0;
    for (int y = 0; first < blocks && y < h; ++y) {
        const unsigned char* s = row(src, y);
        unsigned char* d = row(dst, y);
        for (int b = first; b < blocks; ++b) {
            __m128i v = _mm_subs_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16 * b)), vlo);
            __m128i v0 = _mm_unpacklo_epi8(v, zero), v1 = _mm_unpackhi_epi8(v, zero);
            __m128i q0 = scaled(_mm_unpacklo_epi16(v0, zero)), q1 = scaled(_mm_unpackhi_epi16(v0, zero));
            __m128i q2 = scaled(_mm_unpacklo_epi16(v1, zero)), q3 = scaled(_mm_unpackhi_epi16(v1, zero));
            __m128i r = _mm_packus_epi16(_mm_packs_epi32(q0, q1), _mm_packs_epi32(q2, q3));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16 * b), r);
        }
    }
}

void adjustKvoImage_U8G(kvoImage_t* dst, const kvoImage_t* src) {
    adjustKvoImageSSE_U8G(dst, src);
}

void adjustKvoImage(kvoImage_t* dst, const kvoImage_t* src) {
    KVO_ASSERT(dst->type == src->type);
    KVO_ASSERT(dst->width == src->width && dst->height == src->height);
    if (src->type == KVO_PIXEL_TYPE_U8G)
        adjustKvoImage_U8G(dst, src);
}

void binalizeKvoImageSSE_U8G(kvoImage_t* dst, const kvoImage_t* src, kvoValue_s32 threshold) {
    const __m128i t = _mm_set1_epi8(char(threshold & 0xff));
    int blocks = (src->width + 15) / 16;
    for (int y = 0; y < src->height; ++y) {
        const unsigned char* s = row(src, y);
        unsigned char* d = row(dst, y);
        for (int b = 0; b < blocks; ++b) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16 * b));
            // v >= t exactly where max(v, t) == v (unsigned)
            __m128i r = _mm_cmpeq_epi8(_mm_max_epu8(v, t), v);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16 * b), r);
        }
    }
}

void binalizeKvoImage_U8G(kvoImage_t* dst, const kvoImage_t* src, kvoValue_s32 threshold) {
    binalizeKvoImageSSE_U8G(dst, src, threshold);
}

void binalizeKvoImage(kvoImage_t* dst, const kvoImage_t* src, kvoValue_s32 threshold) {
    KVO_ASSERT(dst->type == src->type);
    KVO_ASSERT(dst->width == src->width && dst->height == src->height);
    if (src->type == KVO_PIXEL_TYPE_U8G)
        binalizeKvoImage_U8G(dst, src, threshold);
}

// Sparse 7-tap mean with spacing 4 (weights 2 7 14 18 14 7 2, sum 64) in 16-bit lanes.
static inline __m128i sparseMean(__m128i a12, __m128i b12, __m128i a8, __m128i b8, __m128i a4, __m128i b4,
                                 __m128i c) {
    const __m128i k2 = _mm_set1_epi16(2), k7 = _mm_set1_epi16(7), k14 = _mm_set1_epi16(14),
                  k18 = _mm_set1_epi16(18);
    __m128i sum = _mm_mullo_epi16(_mm_add_epi16(a12, b12), k2);
    sum = _mm_add_epi16(sum, _mm_mullo_epi16(_mm_add_epi16(a8, b8), k7));
    sum = _mm_add_epi16(sum, _mm_mullo_epi16(_mm_add_epi16(a4, b4), k14));
    sum = _mm_add_epi16(sum, _mm_mullo_epi16(c, k18));
    return _mm_srli_epi16(sum, 6);
}

void binalizeKvoImageAdaptiveSSE_U8G(kvoImage_t* dst, const kvoImage_t* src, kvoImage_t* tmp) {
    const __m128i zero = _mm_setzero_si128();
    int w = src->width, h = src->height;
    auto load8 = [&](const unsigned char* p) {
        return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
    };
    // Horizontal pass: blocks of 8 from column 16 while a block starts at or before width - 17; the
    // last block's reads end at most 19 columns after its start, which stays inside the row's step.
    for (int y = 0; y < h; ++y) {
        const unsigned char* s = row(src, y);
        unsigned char* t = row(tmp, y);
        for (int b = 16; b <= w - 17; b += 8) {
            const unsigned char* p = s + b;
            __m128i m = sparseMean(load8(p - 12), load8(p + 12), load8(p - 8), load8(p + 8), load8(p - 4),
                                   load8(p + 4), load8(p));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(t + b), _mm_packus_epi16(m, m));
        }
    }
    if (dst->width <= 32 || dst->height <= 32)
        return;
    for (int y = 16; y < h - 16; ++y) {
        const unsigned char* s = row(src, y);
        unsigned char* d = row(dst, y);
        const unsigned char* t[7];
        for (int k = 0; k < 7; ++k)
            t[k] = row(static_cast<const kvoImage_t*>(tmp), y + 4 * (k - 3));
        for (int b = 16; b < w - 16; b += 16) {
            __m128i r[7];
            for (int k = 0; k < 7; ++k)
                r[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t[k] + b));
            __m128i lo = sparseMean(_mm_unpacklo_epi8(r[0], zero), _mm_unpacklo_epi8(r[6], zero),
                                    _mm_unpacklo_epi8(r[1], zero), _mm_unpacklo_epi8(r[5], zero),
                                    _mm_unpacklo_epi8(r[2], zero), _mm_unpacklo_epi8(r[4], zero),
                                    _mm_unpacklo_epi8(r[3], zero));
            __m128i hi = sparseMean(_mm_unpackhi_epi8(r[0], zero), _mm_unpackhi_epi8(r[6], zero),
                                    _mm_unpackhi_epi8(r[1], zero), _mm_unpackhi_epi8(r[5], zero),
                                    _mm_unpackhi_epi8(r[2], zero), _mm_unpackhi_epi8(r[4], zero),
                                    _mm_unpackhi_epi8(r[3], zero));
            __m128i mean = _mm_packus_epi16(lo, hi);
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + b));
            __m128i out = _mm_cmpeq_epi8(_mm_max_epu8(v, mean), v);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + b), out);
        }
    }
}

void binalizeKvoImageAdaptive_U8G(kvoImage_t* dst, const kvoImage_t* src, kvoImage_t* tmp) {
    binalizeKvoImageAdaptiveSSE_U8G(dst, src, tmp);
}

void binalizeKvoImageAdaptive(kvoImage_t* dst, const kvoImage_t* src, kvoImage_t* tmp) {
    KVO_ASSERT(dst->type == src->type);
    KVO_ASSERT(dst->width == src->width && dst->height == src->height);
    if (src->type == KVO_PIXEL_TYPE_U8G)
        binalizeKvoImageAdaptive_U8G(dst, src, tmp);
}

void applyKvoFilterNoise(kvoImage_t* dst, const kvoImage_t* src, kvoValue_s32 amplitude) {
    KVO_ASSERT(dst->type == src->type);
    KVO_ASSERT(dst->step == src->step && dst->width == src->width && dst->height == src->height);
    if (src->type != KVO_PIXEL_TYPE_U8G)
        return;
    // A negative amplitude has no meaning (and would make the modulus 0 or negative): it copies, as 0 does.
    if (amplitude <= 0) {
        for (int y = 0; y < src->height; ++y)
            std::memcpy(row(dst, y), row(src, y), size_t(src->width));
        return;
    }
    long long span = 2LL * amplitude + 1;
    for (int y = 0; y < src->height; ++y) {
        const unsigned char* s = row(src, y);
        unsigned char* d = row(dst, y);
        for (int x = 0; x < src->width; ++x) {
            long long v = s[x] + (std::rand() % span) - amplitude;
            d[x] = static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
        }
    }
}

} // extern "C"
