#include "ErrorCount.h"

namespace J4Avio {

namespace {
// Counted by whichever thread writes a command and read by the channels' result threads: every
// access is atomic, also through the address handed out.
unsigned g_errorCounters[4] = {0, 0, 0, 0};
} // namespace

__attribute__((visibility("default"))) unsigned J4IncErrorCount(unsigned index) {
    if (index > 3)
        return 0;
    return __atomic_add_fetch(&g_errorCounters[index], 1u, __ATOMIC_ACQ_REL);
}

__attribute__((visibility("default"))) unsigned J4GetErrorCount(unsigned index) {
    if (index > 3)
        return 0;
    return __atomic_load_n(&g_errorCounters[index], __ATOMIC_ACQUIRE);
}

__attribute__((visibility("default"))) unsigned* J4GetErrorCountPtr() {
    return g_errorCounters;
}

} // namespace J4Avio
