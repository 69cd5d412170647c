// Neighbourhood filters on 8-bit grey sources: Gaussian 5 x 5 (scalar, 16-bit intermediate, zeroed
// border), Gaussian 7 x 7 (vectorised, rounded 8-bit intermediate, border untouched), the sparse
// Laplacian of arm 5, the Sobel gradient magnitude and the square median. The vectorised passes start
// their blocks at aligned columns and never read past a row's step.
#include <kvo/kvoImage.h>

#include "kvoAssert.h"
#include "kvoCpu.h"

#include <emmintrin.h>
#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

template <typename T = unsigned char> inline T* row(kvoImage_t* image, int y) {
    return reinterpret_cast<T*>(image->data + size_t(y) * image->step * image->channels * image->bytes);
}
template <typename T = unsigned char> inline const T* row(const kvoImage_t* image, int y) {
    return reinterpret_cast<const T*>(image->data + size_t(y) * image->step * image->channels * image->bytes);
}

inline __m128i load8(const unsigned char* p) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
}

// (2 (a3 + b3) + 7 (a2 + b2) + 14 (a1 + b1) + 18 c + 32) >> 6 in 16-bit lanes (at most 16352).
inline __m128i gauss7(__m128i a3, __m128i b3, __m128i a2, __m128i b2, __m128i a1, __m128i b1, __m128i c) {
    __m128i sum = _mm_mullo_epi16(_mm_add_epi16(a3, b3), _mm_set1_epi16(2));
    sum = _mm_add_epi16(sum, _mm_mullo_epi16(_mm_add_epi16(a2, b2), _mm_set1_epi16(7)));
    sum = _mm_add_epi16(sum, _mm_mullo_epi16(_mm_add_epi16(a1, b1), _mm_set1_epi16(14)));
    sum = _mm_add_epi16(sum, _mm_mullo_epi16(c, _mm_set1_epi16(18)));
    return _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(32)), 6);
}

// gauss7 for 32 outputs at once from the seven tap vectors v0 .. v6 (bytes): the symmetric taps are
// interleaved byte-wise so that one multiply-add of unsigned bytes by the kernel's bytes gives each
// pair's weighted sum, and the centre tap is paired with a byte 1 to add the rounding 32. Every sum
// stays within 16 bits (at most 16352), so the result is that of the 16-bit lanes exactly.
KVO_AVX2 inline __m256i gauss7x32(__m256i v0, __m256i v1, __m256i v2, __m256i v3, __m256i v4, __m256i v5,
                                  __m256i v6) {
    const __m256i k2 = _mm256_set1_epi8(2), k7 = _mm256_set1_epi8(7), k14 = _mm256_set1_epi8(14);
    const __m256i k18 = _mm256_set1_epi16(18 | (32 << 8)), one = _mm256_set1_epi8(1);
    __m256i lo = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(v0, v6), k2);
    lo = _mm256_add_epi16(lo, _mm256_maddubs_epi16(_mm256_unpacklo_epi8(v1, v5), k7));
    lo = _mm256_add_epi16(lo, _mm256_maddubs_epi16(_mm256_unpacklo_epi8(v2, v4), k14));
    lo = _mm256_add_epi16(lo, _mm256_maddubs_epi16(_mm256_unpacklo_epi8(v3, one), k18));
    __m256i hi = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(v0, v6), k2);
    hi = _mm256_add_epi16(hi, _mm256_maddubs_epi16(_mm256_unpackhi_epi8(v1, v5), k7));
    hi = _mm256_add_epi16(hi, _mm256_maddubs_epi16(_mm256_unpackhi_epi8(v2, v4), k14));
    hi = _mm256_add_epi16(hi, _mm256_maddubs_epi16(_mm256_unpackhi_epi8(v3, one), k18));
    // unpacking and packing both work within 16-byte halves, so the bytes come back in order
    return _mm256_packus_epi16(_mm256_srli_epi16(lo, 6), _mm256_srli_epi16(hi, 6));
}

KVO_AVX2 inline __m256i load32(const unsigned char* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// The 7 x 7 Gaussian's horizontal pass over four 8-column blocks at a time, from column 8 while all
// four start at or before width - 9 (their reads then end at least 6 bytes before the row's step).
// Returns the first block left to the 16-byte form.
KVO_AVX2 int gauss7RowAvx2(unsigned char* t, const unsigned char* s, int w) {
    int b = 8;
    for (; b + 24 <= w - 9; b += 32) {
        const unsigned char* p = s + b - 3;
        // the taps loaded one by one: an array here ends up on the stack
        __m256i v0 = load32(p), v1 = load32(p + 1), v2 = load32(p + 2), v3 = load32(p + 3),
                v4 = load32(p + 4), v5 = load32(p + 5), v6 = load32(p + 6);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(t + b), gauss7x32(v0, v1, v2, v3, v4, v5, v6));
    }
    return b;
}

// The vertical pass of one destination row over two 16-column blocks at a time, from column 8 while
// both start before width - 8, with the row's even columns into the half-size row o when given.
// t holds the seven temporary rows y - 3 .. y + 3. Returns the first block left to the 16-byte form.
KVO_AVX2 int gauss7ColumnsAvx2(unsigned char* d, unsigned char* o, const unsigned char* const* t, int w) {
    int b = 8;
    for (; b + 16 < w - 8; b += 32) {
        __m256i res = gauss7x32(load32(t[0] + b), load32(t[1] + b), load32(t[2] + b), load32(t[3] + b),
                                load32(t[4] + b), load32(t[5] + b), load32(t[6] + b));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + b), res);
        if (o) {
            __m256i even =
                _mm256_packus_epi16(_mm256_and_si256(res, _mm256_set1_epi16(0xff)), _mm256_setzero_si256());
            even = _mm256_permute4x64_epi64(even, 0x08); // the two halves' eight bytes side by side
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + b / 2), _mm256_castsi256_si128(even));
        }
    }
    return b;
}

// The middle of a 3 x 3 window from its columns sorted top to bottom: the middle of (the largest
// column minimum, the middle of the column middles, the smallest column maximum) is the window's
// sorted middle element exactly. The SSE2 and the AVX2 forms take the same steps on 16 and 32 lanes.
inline void sort2(__m128i& a, __m128i& b) {
    __m128i t = _mm_min_epu8(a, b);
    b = _mm_max_epu8(a, b);
    a = t;
}
inline __m128i middle3(__m128i a, __m128i b, __m128i c) {
    return _mm_max_epu8(_mm_min_epu8(a, b), _mm_min_epu8(_mm_max_epu8(a, b), c));
}
// 16 output pixels at column x from the rows above, at and below it.
inline __m128i median3Block(const unsigned char* const r[3], int x) {
    __m128i lo[3], mid[3], hi[3];
    for (int i = 0; i < 3; ++i) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r[0] + x + i - 1));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r[1] + x + i - 1));
        __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r[2] + x + i - 1));
        sort2(a, b);
        sort2(b, c);
        sort2(a, b);
        lo[i] = a;
        mid[i] = b;
        hi[i] = c;
    }
    __m128i low = _mm_max_epu8(_mm_max_epu8(lo[0], lo[1]), lo[2]);
    __m128i high = _mm_min_epu8(_mm_min_epu8(hi[0], hi[1]), hi[2]);
    return middle3(low, middle3(mid[0], mid[1], mid[2]), high);
}

KVO_AVX2 inline void sort2(__m256i& a, __m256i& b) {
    __m256i t = _mm256_min_epu8(a, b);
    b = _mm256_max_epu8(a, b);
    a = t;
}
KVO_AVX2 inline __m256i middle3(__m256i a, __m256i b, __m256i c) {
    return _mm256_max_epu8(_mm256_min_epu8(a, b), _mm256_min_epu8(_mm256_max_epu8(a, b), c));
}

// Blocks of 32 from column 1 while a block's reads end inside the row; returns the next column.
KVO_AVX2 int median3RowAvx2(unsigned char* d, const unsigned char* const r[3], int w) {
    int x = 1;
    for (; x + 32 <= w - 1; x += 32) {
        __m256i lo[3], mid[3], hi[3];
        for (int i = 0; i < 3; ++i) {
            __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r[0] + x + i - 1));
            __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r[1] + x + i - 1));
            __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r[2] + x + i - 1));
            sort2(a, b);
            sort2(b, c);
            sort2(a, b);
            lo[i] = a;
            mid[i] = b;
            hi[i] = c;
        }
        __m256i low = _mm256_max_epu8(_mm256_max_epu8(lo[0], lo[1]), lo[2]);
        __m256i high = _mm256_min_epu8(_mm256_min_epu8(hi[0], hi[1]), hi[2]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x),
                            middle3(low, middle3(mid[0], mid[1], mid[2]), high));
    }
    return x;
}

void median3x3(kvoImage_t* dst, const kvoImage_t* src) {
    int w = src->width, h = src->height;
    const bool avx2 = kvo::hasAvx2();
    for (int y = 0; y < h; ++y) {
        unsigned char* d = row(dst, y);
        if (y < 1 || y + 1 >= h) {
            std::memset(d, 0, size_t(w));
            continue;
        }
        const unsigned char* r[3] = {row(src, y - 1), row(src, y), row(src, y + 1)};
        d[0] = 0;
        d[w - 1] = 0;
        int x = avx2 ? median3RowAvx2(d, r, w) : 1;
        for (; x + 16 <= w - 1; x += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), median3Block(r, x));
        // The last columns as one block ending at the last inner column, over pixels already written
        // with the same values, so that no window is sorted one by one.
        if (x < w - 1 && w - 1 >= 17) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + w - 17), median3Block(r, w - 17));
            x = w - 1;
        }
        for (; x < w - 1; ++x) {
            unsigned char v[9];
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    v[3 * j + i] = r[j][x + i - 1];
            std::nth_element(v, v + 4, v + 9);
            d[x] = v[4];
        }
    }
}

} // namespace

extern "C" {

void applyKvoFilterGaussian5X5_downsampling(kvoImage_t* dst, kvoImage_t* half, const kvoImage_t* src,
                                            kvoImage_t* tmp) {
    KVO_ASSERT(src->data != __null && dst->data != __null && tmp->data != __null);
    KVO_ASSERT(dst->type == src->type && src->width == dst->width && dst->height == src->height);
    if (src->type != KVO_PIXEL_TYPE_U8G)
        return;
    KVO_ASSERT(tmp->type == KVO_PIXEL_TYPE_S16G);
    int w = src->width, h = src->height;
    for (int y = 0; y < h; ++y) {
        const unsigned char* s = row(src, y);
        int16_t* t = row<int16_t>(tmp, y);
        for (int x = 0; x < w; ++x) {
            if (x < 2 || x >= w - 2)
                t[x] = 0;
            else
                t[x] = int16_t(s[x - 2] + 4 * s[x - 1] + 6 * s[x] + 4 * s[x + 1] + s[x + 2]);
        }
    }
    for (int y = 0; y < h; ++y) {
        unsigned char* d = row(dst, y);
        if (y < 2 || y >= h - 2) {
            std::memset(d, 0, size_t(w));
            continue;
        }
        const int16_t* t[5];
        for (int k = 0; k < 5; ++k)
            t[k] = row<int16_t>(static_cast<const kvoImage_t*>(tmp), y + k - 2);
        for (int x = 0; x < w; ++x) {
            if (x < 2 || x >= w - 2)
                d[x] = 0;
            else
                d[x] = static_cast<unsigned char>(
                    (t[0][x] + 4 * t[1][x] + 6 * t[2][x] + 4 * t[3][x] + t[4][x] + 128) >> 8);
        }
    }
    if (half) {
        for (int y = 0; y < h; y += 2) {
            const unsigned char* d = row(static_cast<const kvoImage_t*>(dst), y);
            unsigned char* o = row(half, y / 2);
            for (int x = 0; x < w; x += 2)
                o[x / 2] = d[x];
        }
    }
}

void applyKvoFilterGaussian5X5(kvoImage_t* dst, const kvoImage_t* src, kvoImage_t* tmp) {
    applyKvoFilterGaussian5X5_downsampling(dst, nullptr, src, tmp);
}

void applyKvoFilterGaussianSSE7X7_downsampling(kvoImage_t* dst, kvoImage_t* half, const kvoImage_t* src,
                                               kvoImage_t* tmp) {
    KVO_ASSERT(src->data != __null && dst->data != __null && tmp->data != __null);
    KVO_ASSERT(dst->type == src->type && src->width == dst->width && dst->height == src->height);
    if (src->type != KVO_PIXEL_TYPE_U8G)
        return;
    KVO_ASSERT(tmp->type == KVO_PIXEL_TYPE_U8G);
    const __m128i zero = _mm_setzero_si128();
    const int w = src->width, h = src->height;
    if (w <= 16)
        return;
    const bool avx2 = kvo::hasAvx2();
    // Horizontal: blocks of 8 from column 8 while a block starts at or before width - 9; two blocks
    // are worked at once while both belong to the row (their reads end where the second block's do).
    auto horizontal = [&](int y) {
        const unsigned char* s = row(src, y);
        unsigned char* t = row(tmp, y);
        int b = avx2 ? gauss7RowAvx2(t, s, w) : 8;
        for (; b + 8 <= w - 9; b += 16) {
            const unsigned char* p = s + b;
            __m128i v[7];
            for (int k = 0; k < 7; ++k)
                v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k - 3));
            __m128i lo = gauss7(_mm_unpacklo_epi8(v[0], zero), _mm_unpacklo_epi8(v[6], zero),
                                _mm_unpacklo_epi8(v[1], zero), _mm_unpacklo_epi8(v[5], zero),
                                _mm_unpacklo_epi8(v[2], zero), _mm_unpacklo_epi8(v[4], zero),
                                _mm_unpacklo_epi8(v[3], zero));
            __m128i hi = gauss7(_mm_unpackhi_epi8(v[0], zero), _mm_unpackhi_epi8(v[6], zero),
                                _mm_unpackhi_epi8(v[1], zero), _mm_unpackhi_epi8(v[5], zero),
                                _mm_unpackhi_epi8(v[2], zero), _mm_unpackhi_epi8(v[4], zero),
                                _mm_unpackhi_epi8(v[3], zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(t + b), _mm_packus_epi16(lo, hi));
        }
        for (; b <= w - 9; b += 8) {
            const unsigned char* p = s + b;
            __m128i m = gauss7(load8(p - 3), load8(p + 3), load8(p - 2), load8(p + 2), load8(p - 1),
                               load8(p + 1), load8(p));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(t + b), _mm_packus_epi16(m, m));
        }
    };
    // Vertical: rows y (and y + 1 when both are made) share the unpacked temporary rows; blocks of
    // 16 from column 8 while a block starts before width - 8.
    auto vertical = [&](int y, bool two) {
        const unsigned char* t[8];
        for (int k = 0; k < 8; ++k)
            t[k] = row(static_cast<const kvoImage_t*>(tmp), y + k - 3 < h ? y + k - 3 : h - 1);
        unsigned char* d[2] = {row(dst, y), two ? row(dst, y + 1) : nullptr};
        unsigned char* o = nullptr;
        int oy = 0;
        if (half && (y % 2) == 0)
            o = row(half, (oy = y) / 2);
        else if (half && two)
            o = row(half, (oy = y + 1) / 2);
        int first = 8;
        if (avx2)
            for (int j = 0; j < (two ? 2 : 1); ++j)
                first = gauss7ColumnsAvx2(d[j], o && y + j == oy ? o : nullptr, t + j, w);
        for (int b = first; b < w - 8; b += 16) {
            __m128i lo[8], hi[8];
            for (int k = 0; k < (two ? 8 : 7); ++k) {
                __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t[k] + b));
                lo[k] = _mm_unpacklo_epi8(r, zero);
                hi[k] = _mm_unpackhi_epi8(r, zero);
            }
            for (int j = 0; j < (two ? 2 : 1); ++j) {
                const __m128i* l = lo + j;
                const __m128i* u = hi + j;
                __m128i res = _mm_packus_epi16(gauss7(l[0], l[6], l[1], l[5], l[2], l[4], l[3]),
                                               gauss7(u[0], u[6], u[1], u[5], u[2], u[4], u[3]));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d[j] + b), res);
                if (o && y + j == oy) {
                    // the even columns of the block are the low bytes of its 16-bit lanes
                    __m128i even = _mm_packus_epi16(_mm_and_si128(res, _mm_set1_epi16(0xff)), zero);
                    _mm_storel_epi64(reinterpret_cast<__m128i*>(o + b / 2), even);
                }
            }
        }
    };
    // Destination rows are made as soon as their temporary rows exist, while those are still in cache.
    int made = 0;
    for (int y = 3; h > 6 && y < h - 3; y += 2) {
        bool two = y + 1 < h - 3;
        for (int last = y + (two ? 4 : 3); made <= last; ++made)
            horizontal(made);
        vertical(y, two);
    }
    for (; made < h; ++made)
        horizontal(made);
}

void applyKvoFilterGaussianSSE7X7(kvoImage_t* dst, const kvoImage_t* src, kvoImage_t* tmp) {
    applyKvoFilterGaussianSSE7X7_downsampling(dst, nullptr, src, tmp);
}
void applyKvoFilterGaussian7X7(kvoImage_t* dst, const kvoImage_t* src, kvoImage_t* tmp) {
    applyKvoFilterGaussianSSE7X7_downsampling(dst, nullptr, src, tmp);
}
void applyKvoFilterGaussian7X7_downsampling(kvoImage_t* dst, kvoImage_t* half, const kvoImage_t* src,
                                            kvoImage_t* tmp) {
    applyKvoFilterGaussianSSE7X7_downsampling(dst, half, src, tmp);
}

void applyKvoFilterLaplacianSSE3X3(kvoImage_t* dst, const kvoImage_t* src) {
    KVO_ASSERT(dst->step == src->step && dst->width == src->width && dst->height == src->height);
    if (src->type != KVO_PIXEL_TYPE_U8G)
        return;
    KVO_ASSERT(dst->type == KVO_PIXEL_TYPE_S16G);
    const __m128i zero = _mm_setzero_si128();
    int w = src->width, h = src->height;
    if (h <= 10)
        return;
    for (int y = 5; y < h - 5; ++y) {
        const unsigned char* s = row(src, y);
        const unsigned char* up = row(src, y - 5);
        const unsigned char* down = row(src, y + 5);
        int16_t* d = row<int16_t>(dst, y);
        for (int b = 8; b < w - 8; b += 16) {
            __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + b));
            __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + b - 5));
            __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + b + 5));
            __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(up + b));
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(down + b));
            __m128i lo = _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi8(l, zero), _mm_unpacklo_epi8(r, zero)),
                                       _mm_add_epi16(_mm_unpacklo_epi8(u, zero), _mm_unpacklo_epi8(v, zero)));
            __m128i hi = _mm_add_epi16(_mm_add_epi16(_mm_unpackhi_epi8(l, zero), _mm_unpackhi_epi8(r, zero)),
                                       _mm_add_epi16(_mm_unpackhi_epi8(u, zero), _mm_unpackhi_epi8(v, zero)));
            lo = _mm_sub_epi16(lo, _mm_slli_epi16(_mm_unpacklo_epi8(c, zero), 2));
            hi = _mm_sub_epi16(hi, _mm_slli_epi16(_mm_unpackhi_epi8(c, zero), 2));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + b), lo);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + b + 8), hi);
        }
    }
}

void applyKvoFilterLaplacian3X3(kvoImage_t* dst, const kvoImage_t* src) {
    applyKvoFilterLaplacianSSE3X3(dst, src);
}

void applyKvoFilterSobelSSE3X3(kvoImage_t* dst, const kvoImage_t* src) {
    KVO_ASSERT(dst->step == src->step && dst->width == src->width && dst->height == src->height);
    if (src->type != KVO_PIXEL_TYPE_U8G)
        return;
    KVO_ASSERT(dst->type == KVO_PIXEL_TYPE_S16G);
    int w = src->width, h = src->height;
    if (h <= 2 || w <= 32)
        return;
    for (int y = 1; y < h - 1; ++y) {
        const unsigned char* s0 = row(src, y - 1);
        const unsigned char* s1 = row(src, y);
        const unsigned char* s2 = row(src, y + 1);
        int16_t* d = row<int16_t>(dst, y);
        int b = 16;
        // Blocks of 4 columns while the next block starts before width - 16; two blocks are worked
        // in one pass of 8 lanes when both belong to the row.
        while (b < w - 16) {
            bool pair = b + 4 < w - 16;
            __m128i l0 = load8(s0 + b - 1), l1 = load8(s1 + b - 1), l2 = load8(s2 + b - 1);
            __m128i c0 = load8(s0 + b), c2 = load8(s2 + b);
            __m128i r0 = load8(s0 + b + 1), r1 = load8(s1 + b + 1), r2 = load8(s2 + b + 1);
            __m128i left = _mm_add_epi16(_mm_add_epi16(l0, l2), _mm_slli_epi16(l1, 1));
            __m128i right = _mm_add_epi16(_mm_add_epi16(r0, r2), _mm_slli_epi16(r1, 1));
            __m128i top = _mm_add_epi16(_mm_add_epi16(l0, r0), _mm_slli_epi16(c0, 1));
            __m128i bottom = _mm_add_epi16(_mm_add_epi16(l2, r2), _mm_slli_epi16(c2, 1));
            __m128i gx = _mm_sub_epi16(left, right), gy = _mm_sub_epi16(top, bottom);
            __m128i sq0 = _mm_unpacklo_epi16(gx, gy), sq1 = _mm_unpackhi_epi16(gx, gy);
            __m128i m0 = _mm_cvtps_epi32(_mm_sqrt_ps(_mm_cvtepi32_ps(_mm_madd_epi16(sq0, sq0))));
            __m128i m1 = _mm_cvtps_epi32(_mm_sqrt_ps(_mm_cvtepi32_ps(_mm_madd_epi16(sq1, sq1))));
            __m128i out = _mm_packs_epi32(m0, m1);
            if (pair) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + b), out);
                b += 8;
            } else {
                _mm_storel_epi64(reinterpret_cast<__m128i*>(d + b), out);
                b += 4;
            }
        }
        // b is now the first column after the last block
        std::memset(d + b, 0, 4 * sizeof(int16_t));
    }
}

void applyKvoFilterSobel3X3(kvoImage_t* dst, const kvoImage_t* src) {
    applyKvoFilterSobelSSE3X3(dst, src);
}

int comparePixelValue(const void* a, const void* b) {
    unsigned char x = *static_cast<const unsigned char*>(a), y = *static_cast<const unsigned char*>(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

void applyKvoFilterMedianNXN(kvoImage_t* dst, const kvoImage_t* src, kvoValue_s32 n) {
    KVO_ASSERT(dst->step == src->step && dst->width == src->width && dst->height == src->height);
    // A negative radius has no window: nothing is written.
    if (src->type != KVO_PIXEL_TYPE_U8G || n < 0)
        return;
    int w = src->width, h = src->height;
    long long side = 2LL * n + 1;
    if (side > w || side > h) {
        // Every pixel is border; no window needs to be held.
        for (int y = 0; y < h; ++y)
            std::memset(row(dst, y), 0, size_t(w));
        return;
    }
    if (n == 1) {
        median3x3(dst, src);
        return;
    }
    size_t count = size_t(side * side);
    unsigned char* window = new (std::nothrow) unsigned char[count];
    if (!window)
        return;
    // The middle element of the sorted window, found by selection (the value is the sort's).
    size_t middle = size_t(2LL * n * (n + 1));
    for (int y = 0; y < h; ++y) {
        unsigned char* d = row(dst, y);
        bool borderRow = y < n || y + n >= h;
        for (int x = 0; x < w; ++x) {
            if (borderRow || x < n || x + n >= w) {
                d[x] = 0;
                continue;
            }
            size_t k = 0;
            for (int j = y - n; j <= y + n; ++j) {
                const unsigned char* s = row(src, j);
                std::memcpy(window + k, s + x - n, size_t(side));
                k += size_t(side);
            }
            std::nth_element(window, window + middle, window + count);
            d[x] = window[middle];
        }
    }
    delete[] window;
}

void applyKvoFilterMedian3X3(kvoImage_t*, const kvoImage_t*) {}

} // extern "C"
