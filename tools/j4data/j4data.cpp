// Runs the data registry's start-up on the environment's roots, prints each group's result, then
// shuts the registry down (which takes the backup of the resources folder). Exit status 0 when the
// start-up gave usable data, 1 otherwise.
#include <cmnfw/ILogManager.h>
#include <cmnfw/LastError.h>
#include <j4sys.h>
#include <svcdata/DataListStartReport.h>
#include <svcdata/IDataListManager.h>

#include <cstdio>

namespace {

const char* text(int result) {
    switch (result) {
    case DataListStartPass::Loaded:
        return "loaded";
    case DataListStartPass::Failed:
        return "FAILED";
    default:
        return "not run";
    }
}

} // namespace

int main() {
    if (j4sys_init() != 0) {
        std::fprintf(stderr, "j4data: the system library could not be initialised\n");
        return 1;
    }
    INIT_LOGGING(L"j4data");
    IDataListManager* registry = IDataListManager::getInstance();
    const bool ok = registry && registry->initialize();
    const DataListStartReport report = getDataListStartReport();
    int n = 0;
    for (const DataListStartPass& pass : report.passes) {
        std::printf("pass %d\n", ++n);
        std::printf("  default files    %s\n", text(pass.defaultFiles));
        std::printf("  libraries        %s\n", text(pass.libraries));
        std::printf("  system settings  %s\n", text(pass.systemSettings));
        std::printf("  current project  %s\n", text(pass.currentProject));
        std::printf("  other projects   %s\n", text(pass.otherProjects));
        std::printf("  current status   %s\n", text(pass.currentStatus));
    }
    if (!report.restoreSource.empty())
        std::printf("restored from %s\n", report.restoreSource.c_str());
    if (!report.movedAside.empty())
        std::printf("previous resources kept in %s\n", report.movedAside.c_str());
    if (LastError* last = LastError::getInstance())
        std::printf("last error %d\n", int(last->getLastError()));
    std::printf("start-up %s\n", ok ? "ok" : "FAILED");
    IDataListManager::cleanUp();
    std::printf("shut-down done\n");
    UNINIT_LOGGING();
    j4sys_exit();
    return ok ? 0 : 1;
}
