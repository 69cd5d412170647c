/*
 * Flushes pending standard output, which an abort may otherwise lose, then reports the failed
 * condition on standard error and aborts.
 */
#include "kvoAssert.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace kvo {

void assertFail(const char* condition, const char* file, int line, const char* function) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s:%d: %s: Assertion `%s' failed.\n", program_invocation_short_name, file, line,
                 function, condition);
    std::abort();
}

} // namespace kvo
