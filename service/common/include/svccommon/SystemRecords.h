// The system-setup and file-manager records that SystemUtility fills and reads.
#pragma once

#include <payload/FileManagerDefine.h>
#include <payload/SystemSetupDef.h>
