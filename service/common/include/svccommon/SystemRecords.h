// The system-setup and file-manager records that SystemUtility fills and reads. They belong to the
// shared payload definitions; until those are part of the build, the same records (same namespaces,
// names and member order) come from the stand-in below.
#pragma once

#if __has_include(<payload/SystemSetupDef.h>) && __has_include(<payload/FileManagerDefine.h>)
#include <payload/FileManagerDefine.h>
#include <payload/SystemSetupDef.h>
#else
#include <svccommon/SystemRecordsStandIn.h>
#endif
