/*
 * Passes a title status change to the reporter that was set, or to EditTitlerController when none,
 * or an empty one, is set.
 */
#include <titler/EditTitlerController.h>
#include <titler/TitleStatusReport.h>

#include <mutex>

namespace titlestatus {
namespace {
std::mutex gMutex;
Reporter& reporter() {
    static Reporter r;
    return r;
}
} // namespace

void report(FileManagerDefine::_emTITLECHANGE_TYPE type, const QString& path) {
    Reporter r;
    {
        // Copying under the lock and calling outside it lets a reporter call setReporter without
        // deadlocking on gMutex.
        std::lock_guard<std::mutex> lock(gMutex);
        r = reporter();
    }
    if (r)
        r(type, path);
    else
        EditTitlerController::getInstance()->changeTitlerStatus(type, path);
}

void setReporter(Reporter r) {
    std::lock_guard<std::mutex> lock(gMutex);
    reporter() = std::move(r);
}
} // namespace titlestatus
