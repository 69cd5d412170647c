// Holder of the process's last system-level error.
#include <cmnfw/LastError.h>

#include <cmnfw/Singleton.h>

namespace {
LazySingleton<LastError> gLastError;
}

LastError* LastError::getInstance() {
    return gLastError.get([] { return new LastError(); });
}

void LastError::cleanUp() {
    gLastError.reset();
}
