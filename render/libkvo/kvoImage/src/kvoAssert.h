// Broken preconditions of the vision library are programming errors: they are reported the way the C
// library's assert() reports (program, source location, the operation's signature, the condition's
// text) and the process stops. Unlike assert() they stay in release builds, where NDEBUG is set.
#pragma once

namespace kvo {
[[noreturn]] void assertFail(const char* condition, const char* file, int line, const char* function);
}

#define KVO_ASSERT(cond)                                                                                     \
    ((cond) ? (void)0 : ::kvo::assertFail(#cond, __FILE__, __LINE__, __PRETTY_FUNCTION__))
