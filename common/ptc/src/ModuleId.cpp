#include <ptc/ModuleId.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace {
std::atomic<long> gBase{1000};
std::atomic<long> gOwnModule{1};
// Module ids of the identities base+0 .. base+8; 0 marks the identity no process uses.
constexpr long kModules[9] = {1, 2, 3, 4, 5, 6, 0, 7, 8};
} // namespace

namespace PTC {
void setIdentityBase(long base) {
    gBase = base;
}
long identityBase() {
    return gBase;
}
long applyTestIdentityBase() {
    const char* text = std::getenv(kTestIdentityBaseVariable);
    if (text && *text) {
        char* end = nullptr;
        errno = 0;
        long base = std::strtol(text, &end, 10);
        // The block spans base .. base + 8, all of it valid ports.
        if (errno == 0 && end && *end == '\0' && base >= 1 && base <= 65535 - 8)
            gBase = base;
    }
    return gBase;
}
void setOwnModuleId(long moduleId) {
    gOwnModule = moduleId;
}
long ownModuleId() {
    return gOwnModule;
}

bool isPeerIdentity(long identity, long ownIdentity) {
    long offset = identity - gBase;
    return offset >= 0 && offset <= 8 && kModules[offset] != 0 && identity != ownIdentity;
}
} // namespace PTC

long toModuleId(long identity) {
    long offset = identity - gBase;
    if (offset < 0 || offset > 8 || kModules[offset] == 0)
        return gOwnModule;
    return kModules[offset];
}
