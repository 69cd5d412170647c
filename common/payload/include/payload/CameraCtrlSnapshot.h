// One camera snapshot item as the back-end lists it to a panel and a panel hands it back when it
// selects a snapshot. Packed member by member in this order: three integers, two texts, one flag.
#pragma once

#include <cstdint>
#include <string>

namespace CameraCtrl {

struct tagCameraSsData {
    int32_t iClientID = 0;
    int32_t iSsID = -1;
    int32_t iSsUUID = 0;
    std::wstring wstrSsName;
    std::wstring wstrThumbnailPath = L"undefined";
    bool bIsEmpty = true;
};

} // namespace CameraCtrl
