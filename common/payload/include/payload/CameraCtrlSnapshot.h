// One camera snapshot item as the back-end lists it to a panel and a panel hands it back when it
// selects a snapshot. Packed member by member in this order: three integers, two texts, one flag.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace CameraCtrl {

struct tagCameraSsData {
    int32_t iClientID = 0;
    int32_t iSsID = -1;
    int32_t iSsUUID = 0;
    std::wstring wstrSsName;
    std::wstring wstrThumbnailPath = L"undefined";
    bool bIsEmpty = true;
};

// The snapshots of one camera: the request names the camera.
struct tagCameraListParam {
    int32_t clientID = 0;
    int32_t cameraNo = 0;
};

// A range of the project's whole snapshot list.
struct tagCameraSsParam {
    int32_t clientID = 0;
    int32_t start = 0;
    int32_t count = 0;
};

// Reply of the per-camera read.
struct tagSnapShotItemParam {
    int32_t clientID = 0;
    std::vector<tagCameraSsData> items;
    int32_t dataSize = 0;
    int32_t cameraNo = 0;
    int32_t count = 0;
};

// Reply of the range read: the block's length first and the block last, and no client id.
struct tagSnapShotParam {
    int32_t dataSize = 0;
    int32_t count = 0;
    int32_t start = 0;
    std::vector<tagCameraSsData> items;
};

} // namespace CameraCtrl
