// The records of the panels' status service: a client id and one value each, the camera table and
// the chroma-key box.
#pragma once

#include <cstdint>
#include <string>

namespace CurrentStatusDefine {

struct _tagCurrentStatusOptionsIDParam {
    int32_t clientID = 0;
    int32_t itemID = 0;
};
struct _tagInputStatusParam {
    int32_t clientID = 0;
    int32_t inputID = 0;
};
// A client id and one flag: shown, selected, protected, camera settings shown, message box may show.
struct _tagCurrentStatusFlagParam {
    int32_t clientID = 0;
    bool flag = false;
};
using _tagCurrentStatusOptionsIsDisplayParam = _tagCurrentStatusFlagParam;
using _tagCurrentStatusOptionsIsSelectedParam = _tagCurrentStatusFlagParam;
using _tagCurrentStatusOptionsIsProtectedParam = _tagCurrentStatusFlagParam;
using _tagCameraSettingIsDisplay = _tagCurrentStatusFlagParam;
using _tagCurrentMessageBoxInfoParam = _tagCurrentStatusFlagParam;

struct _tagTransitionParam {
    int32_t clientID = 0;
    int32_t transitionKind = 1; // SceneCommonDefine::transitionEnum
};
struct _tagEffectSelectGroundParam {
    int32_t clientID = 0;
    int32_t effectSelectGround = 0; // SystemSetupDef::emEffectSelect
};
struct _tagCurrentCameraInfoParam {
    int32_t clientID = 0;
    int32_t currentCameraID = -1;
    bool isCameraSelected = false;
};
// Cameras 1 to 6: per camera its id and snapshot, two little-endian int32, back to back.
struct _tagCameraInformation {
    std::string cameraInfo;
    int32_t clientID = -1;
    int32_t count = -1;
    int32_t dataSize = -1;
};
struct _tagFaderIntInformation {
    int32_t clientID = 0;
    int32_t level = 0;
};
struct _tagFaderMonitorType {
    int32_t clientID = 0;
    std::wstring monType;
};
struct _tagCurrentStatusSceneInputTabParam {
    int32_t clientID = 0;
    std::wstring mainType;
};
struct _tagChromakeyAutoBoxPosition {
    int32_t clientID = 0;
    float leftUpPosX = 0.0f;
    float leftUpPosY = 0.0f;
    float rightDownPosX = 0.0f;
    float rightDownPosY = 0.0f;
};

} // namespace CurrentStatusDefine
