// Linked into every test program: a crash (a bad address, a bus error, an arithmetic trap, an illegal
// instruction, an abort) writes the case that was running and the call stack on standard error, where
// CTest keeps a failed test's output, and then ends the process by the same signal. Without it a crash
// of the normal build left CTest's one word ("SegFault") and nothing to find the fault by.
//
// The sanitizers' builds have a report of their own for the same signals, which this would hide, so
// there it stays off. A handler someone else installed first (a test of signal handling) is left alone.
// The handler writes with plain system calls and backtrace_symbols_fd only: no lock, no allocation.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CRASHTRACE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define CRASHTRACE_SANITIZED 1
#endif
#endif

namespace {
#ifndef CRASHTRACE_SANITIZED
// The running case's names: gtest's own strings, which live as long as the process.
std::atomic<const char*> gSuite{nullptr};
std::atomic<const char*> gName{nullptr};

struct Fatal {
    int number;
    const char* name;
};
constexpr Fatal kFatal[] = {
    {SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"}, {SIGFPE, "SIGFPE"}, {SIGILL, "SIGILL"}, {SIGABRT, "SIGABRT"},
};

// Room for the handler's own stack: a crash by stack overflow has none left on the thread's.
alignas(16) unsigned char gAltStack[64 * 1024];

void put(const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        ssize_t n = ::write(STDERR_FILENO, text, left);
        if (n <= 0)
            return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

void putNumber(unsigned long value, unsigned base) {
    char digits[24];
    size_t i = sizeof digits;
    digits[--i] = '\0';
    do {
        digits[--i] = "0123456789abcdef"[value % base];
        value /= base;
    } while (value && i > 0);
    put(digits + i);
}

void onFatal(int number, siginfo_t* info, void*) {
    const char* name = "signal";
    for (const Fatal& f : kFatal)
        if (f.number == number)
            name = f.name;
    const char* suite = gSuite.load();
    const char* test = gName.load();
    put("\n*** ");
    put(name);
    if (suite && test) {
        put(" in ");
        put(suite);
        put(".");
        put(test);
    } else {
        put(" outside any case");
    }
    put(" (pid ");
    putNumber(static_cast<unsigned long>(::getpid()), 10);
    if (number != SIGABRT && info) {
        put(", address 0x");
        putNumber(reinterpret_cast<unsigned long>(info->si_addr), 16);
    }
    // A frame's address is where its call returns to: one byte before it is still in the call.
    put("); the call stack, innermost first (addr2line -f -C -e <program> <+offset - 1> names a frame):\n");
    void* frames[64];
    const int n = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, n, STDERR_FILENO);
    put("*** end of the call stack\n");
    // SA_RESETHAND gave the signal its default action back: raised again, it is taken as the handler
    // returns (and a fault's instruction, run again, faults again), so the process ends by it as before.
    ::raise(number);
}

class CaseNames : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& info) override {
        gName.store(nullptr);
        gSuite.store(info.test_suite_name());
        gName.store(info.name());
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        gName.store(nullptr);
        gSuite.store(nullptr);
    }
};

bool install() {
    // backtrace loads the unwinder on its first call, which allocates: done here, not in a handler.
    void* warm[1];
    (void)::backtrace(warm, 1);
    stack_t alt{};
    alt.ss_sp = gAltStack;
    alt.ss_size = sizeof gAltStack;
    ::sigaltstack(&alt, nullptr);
    for (const Fatal& f : kFatal) {
        struct sigaction old {};
        if (::sigaction(f.number, nullptr, &old) != 0 || old.sa_handler != SIG_DFL ||
            (old.sa_flags & SA_SIGINFO))
            continue;
        struct sigaction action {};
        action.sa_sigaction = onFatal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
        ::sigaction(f.number, &action, nullptr);
    }
    ::testing::UnitTest::GetInstance()->listeners().Append(new CaseNames);
    return true;
}

[[maybe_unused]] const bool gInstalled = install();
#endif
} // namespace
