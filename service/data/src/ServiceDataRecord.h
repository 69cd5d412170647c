// The service-log record of the system-setup payload. It belongs to the shared payload definitions;
// until those are part of the build, the same record (same namespace, name, members and defaults)
// comes from the stand-in below. Remove the stand-in once the payload header is there.
#pragma once

#if __has_include(<payload/SystemSetupDef.h>)
#include <payload/SystemSetupDef.h>
#else
#include <string>

namespace SystemSetupDef {

// One service-log file.
struct tagServiceDataInfo {
    int iID = -1;
    int iFileSize = -1;
    std::wstring wstrDate;
    std::wstring wstrPath;
    int iState1 = 0;
    int iState2 = 0;
    int iState3 = 0;
};

} // namespace SystemSetupDef
#endif
