// Which wider instruction sets the running processor offers. The library is built for SSE2; routines
// that have an AVX2 form (compiled with a target attribute) take it only where the processor and the
// system support it. Both forms compute the same integer and single-precision steps, so their results
// are identical.
#pragma once

#define KVO_AVX2 __attribute__((target("avx2")))

namespace kvo {

// KVO_NO_AVX2 builds the library's sources with the wide forms switched off, so that the tests can
// compare the SSE2 forms on a processor that has AVX2.
inline bool hasAvx2() {
#ifdef KVO_NO_AVX2
    return false;
#endif
    static const bool avx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
    return avx2;
}

} // namespace kvo
