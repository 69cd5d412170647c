// Integer fixed point of the tracking algorithm: values carry n fraction bits (Qn, value x 2^n) and
// every rounding goes to nearest with halves away from zero. The range checks stay in release builds:
// the tracker's sums are sized to fit, and a value outside them would wrap silently instead.
#pragma once

#include <kvo/kvoImage.h>

#include <stdint.h>

typedef int32_t kvoValue_sq32;
typedef int64_t kvoValue_s64;
typedef int64_t kvoValue_sq64;
typedef uint32_t kvoValue_u32;
typedef float kvoValue_f32;
typedef int32_t kvoBoolean;

typedef struct kvoSize2D_s32_ {
    int32_t x;
    int32_t y;
} kvoSize2D_s32_t;

typedef struct kvoPoint2D_s32_ {
    int32_t x;
    int32_t y;
} kvoPoint2D_s32_t;

// The vision library's report of a broken precondition (program, source, line, function, condition),
// after which the process stops.
namespace kvo {
[[noreturn]] void assertFail(const char* condition, const char* file, int line, const char* function);
}

// The condition is expanded before it is quoted, so a report shows what the compiler saw (NULL as
// __null); `source` names the unit the report gives.
#define KVO_TRACK_ASSERT_TEXT(cond, source)                                                                  \
    ((cond) ? (void)0 : ::kvo::assertFail(#cond, source, __LINE__, __PRETTY_FUNCTION__))
#define KVO_TRACK_ASSERT(cond, source) KVO_TRACK_ASSERT_TEXT(cond, source)

#define KVO_FIXEDPOINT_ROUND_SOURCE "./kvoFixedpoint/include/kvoFixedPointRound"
#define KVO_FIXEDPOINT_MULTIPLICATION_SOURCE "./kvoFixedpoint/include/kvoFixedPointMultiplication"
#define KVO_FIXEDPOINT_DIVISION_SOURCE "./kvoFixedpoint/include/kvoFixedPointDivision"

// value / 2^shift_bit, rounded half away from zero.
kvoValue_sq32 kvoFixedPointRound(kvoValue_sq32 value, kvoValue_s32 shift_bit);

// a x b / 2^shift_bit, rounded half away from zero; the product must fit in 31 bits and a sign.
static inline kvoValue_sq32 kvoFixedPointMultiplicationRound(kvoValue_sq32 src1, kvoValue_sq32 src2,
                                                             kvoValue_s32 shift_bit) {
    KVO_TRACK_ASSERT((kvoValue_s64)src1 * (kvoValue_s64)src2 < 0x7fffffff,
                     KVO_FIXEDPOINT_MULTIPLICATION_SOURCE);
    KVO_TRACK_ASSERT((kvoValue_s64)src1 * (kvoValue_s64)src2 > -((kvoValue_s64)0x80000000),
                     KVO_FIXEDPOINT_MULTIPLICATION_SOURCE);
    const kvoValue_s64 a = src1 < 0 ? -(kvoValue_s64)src1 : src1;
    const kvoValue_s64 b = src2 < 0 ? -(kvoValue_s64)src2 : src2;
    const kvoValue_s64 half = shift_bit > 0 ? ((kvoValue_s64)1 << (shift_bit - 1)) : 0;
    const kvoValue_s64 magnitude = (a * b + half) >> shift_bit;
    return (kvoValue_sq32)(((src1 < 0) != (src2 < 0)) ? -magnitude : magnitude);
}

// a x 2^shift_bit / b, rounded half away from zero; b is not 0 and |a| leaves room for the shift.
static inline kvoValue_sq32 kvoFixedPointDivision(kvoValue_sq32 dividend, kvoValue_sq32 divisor,
                                                  kvoValue_s32 shift_bit) {
    const bool negative = (dividend < 0) != (divisor < 0);
    const kvoValue_s64 src1 = dividend < 0 ? -(kvoValue_s64)dividend : dividend;
    const kvoValue_s64 src2 = divisor < 0 ? -(kvoValue_s64)divisor : divisor;
    // clang-format off
    KVO_TRACK_ASSERT(src2!=0, KVO_FIXEDPOINT_DIVISION_SOURCE);
    // clang-format on
    // clang-format off
    KVO_TRACK_ASSERT(src1 <= (0x7FFFFFFF >> (shift_bit+1)), KVO_FIXEDPOINT_DIVISION_SOURCE);
    // clang-format on
    const kvoValue_s64 magnitude = (((src1 << (shift_bit + 1)) / src2) + 1) >> 1;
    return (kvoValue_sq32)(negative ? -magnitude : magnitude);
}
