// The camera chosen for one camera slot and the snapshot selected for it.
#pragma once

#include <cstdint>

struct _tagCameraInfo {
    int32_t iCameraID = 0;
    int32_t iSnapshotID = 0;
};
