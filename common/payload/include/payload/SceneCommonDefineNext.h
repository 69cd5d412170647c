// The records of the next-video and input services: the panels' requests (each with the caller's
// client id first) and the replies, as they travel between the panels and the back-end.
#pragma once

#include <payload/KeyDefine.h>
#include <payload/SceneCommonDefine.h>
#include <payload/images/SceneDesc.h>

#include <cstdint>
#include <string>
#include <vector>

namespace SceneCommonDefine {

struct tagSceneID {
    int32_t clientID = 0;
    int32_t sceneID = -1;
};

// `index`: the foreground (0 first, 1 second) for the effect foreground request, 0 otherwise.
struct tagInputID {
    int32_t clientID = 0;
    int32_t index = 0;
    int32_t inputID = -1;
};

struct tagEffectInputInfo {
    int32_t clientID = 0;
    int32_t effectID = -1;
    int32_t bgInputID = -1;
    int32_t fg1InputID = -1;
    int32_t fg2InputID = -1;
};

struct tagSpeedMode {
    int32_t clientID = 0;
    emTranslationType speed = TRANSLATION_NONE;
};

struct tagFGSnapShot {
    int32_t clientID = 0;
    KeyDefine::FG_NO_t fgNo = KeyDefine::FG1;
    int32_t snapshotID = -1;
};

struct tagBGSnapShot {
    int32_t clientID = 0;
    int32_t snapshotID = -1;
};

struct tagIsFGSnapShotExist {
    int32_t clientID = 0;
    KeyDefine::FG_NO_t fgNo = KeyDefine::FG1;
    bool isExist = false;
};

struct tagIsBGSnapShotExist {
    int32_t clientID = 0;
    bool isExist = false;
};

struct tagTitleProp {
    int32_t clientID = 0;
    KeyDefine::TITLE_NO_t layer = KeyDefine::TITLE1;
    KeyDefine::TITLE_PROP_ID_t property = KeyDefine::TITLE_PROP_CLIP;
    float value = 0.0f;
    bool isMoveFinish = false;
};

// `index`: the title or logo layer (read by the title and logo requests only); `value` is carried.
struct tagOptionStatus {
    int32_t clientID = 0;
    int32_t index = 0;
    int32_t value = 0;
    bool isOn = false;
};

struct tagTitleID {
    int32_t clientID = 0;
    KeyDefine::TITLE_NO_t layer = KeyDefine::TITLE1;
    int32_t titleID = -1;
};

struct tagLOGOID {
    int32_t clientID = 0;
    KeyDefine::LOGO_NO_t layer = KeyDefine::LOGO1;
    int32_t logoID = -1;
};

struct tagTransID {
    int32_t clientID = 0;
    int32_t transID = -1;
};

struct tagAuxID {
    int32_t clientID = 0;
    int32_t auxID = -1;
};

struct tagEffectID {
    int32_t clientID = 0;
    int32_t effectID = -1;
};

struct tagCamID {
    int32_t clientID = 0;
    int32_t fgNo = 0;
    int32_t snapshotID = -1;
};

struct tagOptionIsProtect {
    int32_t clientID = 0;
    int32_t index = 0;
    bool isProtect = false;
};

// The audio preview of the NEXT source: intercom on, a carried flag, the media player as source.
struct tagPreviewMode {
    int32_t clientID = 0;
    bool isIntercomOn = false;
    bool flag = false;
    bool isFixedInput = false;
};

// A title property change reported to one registered panel.
struct tagTitleParam {
    int32_t clientID = 0;
    KeyDefine::TITLE_NO_t layer = KeyDefine::TITLE1;
    KeyDefine::TITLE_PROP_ID_t property = KeyDefine::TITLE_PROP_CLIP;
    float value = 0.0f;
};

enum IMAGE_TYPE : int32_t {
    IMAGE_TYPE_TITLE1 = 1,
    IMAGE_TYPE_TITLE2 = 2,
    IMAGE_TYPE_LOGO1 = 3,
    IMAGE_TYPE_LOGO2 = 4,
    IMAGE_TYPE_BKGD = 5
};

// The clean-output mask as the back-end sends it (disableComponentsInCleanCallBack): a set bit hides
// that layer on the clean output. The renderer's own bits differ (title and logo layers swapped); the
// main panel converts.
enum CLEAN_MASK_WIRE : uint32_t {
    CLEAN_WIRE_TITLE2_OFF = 0x01,
    CLEAN_WIRE_TITLE1_OFF = 0x02,
    CLEAN_WIRE_LOGO2_OFF = 0x10,
    CLEAN_WIRE_LOGO1_OFF = 0x20
};

// A picture put into a frame-memory bank.
struct tagImageInfo {
    int32_t memoryNo = -1;
    std::wstring path;
    IMAGE_TYPE imageType = IMAGE_TYPE_TITLE1;
};

// The GPU renderer's scene record as it travels: the 828-byte image, then its length.
struct tagSceneDesc {
    GPURenderer::_SceneDesc data = GPURenderer::defaultSceneDesc();
    int32_t length = static_cast<int32_t>(GPURenderer::kSceneDescImageSize);
};

// The wipe of a take for the panel: duration in sixtieths of a second, pattern 0 to 4.
struct tagWipeInfo {
    float speed = 0.0f;
    int32_t pattern = 0;
};

// Binding of a camera identifier to an input slot (0 to 6).
struct tagBindInput {
    int32_t clientID = 0;
    std::wstring cameraUUID;
    int32_t inputIndex = 0;
};

// The whole input list (the input controller replies it empty).
struct tagInputDataListParam {
    int32_t clientID = 0;
    int32_t count = 0;
    std::vector<tagInputItem> items;
    int32_t dataSize = 0;
};

} // namespace SceneCommonDefine
