// The two clip libraries' differences.
#include "RecordingDataManager.h"
#include "VODDataManager.h"

#include <cmnfw/IPathManagerEx.h>

const ClipLibraryKind RecordingDataManager::kLibraryKind = {
    &IPathManagerEx::getMXFsPath, "RecordingDataManager", true, true, false, true};
const ClipLibraryKind VODDataManager::kLibraryKind = {
    &IPathManagerEx::getVODsPath, "VODDataManager", false, false, true, false};
