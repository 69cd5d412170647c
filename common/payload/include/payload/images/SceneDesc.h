// The scene record of the main panel's GPU renderer (`GPURenderer::_SceneDesc`, 828 bytes): the
// back-end builds it from the NEXT scene and sends its bytes unchanged inside the next-video
// callbacks, and the renderer reads the same layout, so the layout is fixed: fixed-width members,
// explicit padding, static_asserts on the size and on every offset the peers rely on. Move it
// through bytes with writeImage/readImage, never memcpy (the padding is not guaranteed zero).
#pragma once

#include <cfloat>
#include <cstddef>
#include <cstdint>

namespace GPURenderer {

enum VideoSourceType : int32_t { VIDEO_INPUT = 0, VIDEO_STILL = 1, VIDEO_SG = 2, VIDEO_MOVIE = 3 };
enum RotAxis : int32_t { ROT_AXIS_NONE = 0, ROT_AXIS_X = 1, ROT_AXIS_Y = 2 };
enum KeyType : int32_t { KEY_INPUT_ALWAYS = 0, KEY_INPUT_ALPHA = 1, KEY_INPUT_LUM = 2, KEY_INPUT_CHROMA = 3 };
enum ChromaKeyMode : int32_t { CRK_MODE_MANUAL = 0, CRK_MODE_AUTO = 1 };
enum AuxOutputType : int32_t { AUX_OUTPUT_PGM = 0, AUX_OUTPUT_CLEAN = 1, AUX_OUTPUT_SOURCE = 2 };
enum LayerId : int32_t {
    LAYER_BGA = 0,
    LAYER_BGB = 1,
    LAYER_FGA = 2,
    LAYER_FG1 = 2,
    LAYER_FGB = 3,
    LAYER_FG2 = 3,
    LAYER_TITLE1 = 4,
    LAYER_TITLE2 = 5,
    LAYER_LOGO1 = 6,
    LAYER_LOGO2 = 7,
    LAYER_FGVFA = 8,
    LAYER_FGVFB = 9,
};

struct RotParam {
    RotAxis rotAxis;
    float rotX;
    float rotY;
    float perspective;
};

struct EdgeColor {
    float hue;
    float saturation;
    float luminance;
};

struct EdgeParam {
    EdgeColor color;
    float width;
    bool softOn;
    uint8_t pad1[3];
    float softness;
};

struct CropParam {
    float top;
    float bottom;
    float left;
    float right;
};

struct LumKeyParam {
    float clip;
    float gain;
    float density;
};

struct ChromaKeyParam {
    ChromaKeyMode mode;
    bool keyInvOn;
    bool colCancelOn;
    bool ybOn;
    uint8_t pad1;
    float hue;
    float clip;
    float gain;
    float density;
    float crop;
    float angle;
    float ccClip;
    float ccGain;
    float ccLum;
    float ccSat;
    float ccHue;
    float ybLum;
    float ybClip;
    float ybGain;
};

struct DMEKeyDesc {
    bool enabled;
    uint8_t pad1[3];
    VideoSourceType srcType;
    int32_t srcId;
    float locX;
    float locY;
    float size;
    bool rotOn;
    uint8_t pad2[3];
    RotParam rotParam;
    bool edgeOn;
    uint8_t pad3[3];
    EdgeParam edgeParam;
    bool cropOn;
    uint8_t pad4[3];
    CropParam cropParam;
    KeyType keyType;
    LumKeyParam lumKeyParam;
    ChromaKeyParam chromaKeyParam;
};

struct SimpleKeyDesc {
    bool enabled;
    uint8_t pad1[3];
    VideoSourceType srcType;
    int32_t srcId;
    KeyType keyType;
    LumKeyParam lumKeyParam;
};

struct LogoKeyDesc {
    bool enabled;
    uint8_t pad1[3];
    int32_t srcId;
    float locX;
    float locY;
};

// Back to front.
constexpr int kLayerCount = 8;

struct _SceneDesc {
    VideoSourceType bgSrcType;
    int32_t bgSrcId;
    DMEKeyDesc dmeKeyDesc[4];
    SimpleKeyDesc simpleKeyDesc[2];
    LogoKeyDesc logoKeyDesc[2];
    AuxOutputType auxOutputType;
    VideoSourceType auxSrcType;
    int32_t auxSrcId;
    LayerId layerId[kLayerCount];
};

constexpr size_t kSceneDescImageSize = 828;

static_assert(sizeof(bool) == 1, "bool must be one byte");
static_assert(sizeof(float) == 4 && FLT_MANT_DIG == 24, "float must be IEEE single");
static_assert(sizeof(VideoSourceType) == 4 && sizeof(RotAxis) == 4 && sizeof(KeyType) == 4 &&
                  sizeof(ChromaKeyMode) == 4 && sizeof(AuxOutputType) == 4 && sizeof(LayerId) == 4,
              "enumerations must be 32-bit");
static_assert(sizeof(DMEKeyDesc) == 172, "DME key size");
static_assert(offsetof(DMEKeyDesc, enabled) == 0, "offset");
static_assert(offsetof(DMEKeyDesc, srcType) == 4, "offset");
static_assert(offsetof(DMEKeyDesc, srcId) == 8, "offset");
static_assert(offsetof(DMEKeyDesc, locX) == 12, "offset");
static_assert(offsetof(DMEKeyDesc, locY) == 16, "offset");
static_assert(offsetof(DMEKeyDesc, size) == 20, "offset");
static_assert(offsetof(DMEKeyDesc, rotOn) == 24, "offset");
static_assert(offsetof(DMEKeyDesc, rotParam) == 28, "offset");
static_assert(offsetof(DMEKeyDesc, rotParam) + offsetof(RotParam, rotX) == 32, "offset");
static_assert(offsetof(DMEKeyDesc, rotParam) + offsetof(RotParam, rotY) == 36, "offset");
static_assert(offsetof(DMEKeyDesc, rotParam) + offsetof(RotParam, perspective) == 40, "offset");
static_assert(offsetof(DMEKeyDesc, edgeOn) == 44, "offset");
static_assert(offsetof(DMEKeyDesc, edgeParam) == 48, "offset");
static_assert(offsetof(DMEKeyDesc, edgeParam) + offsetof(EdgeParam, width) == 60, "offset");
static_assert(offsetof(DMEKeyDesc, edgeParam) + offsetof(EdgeParam, softOn) == 64, "offset");
static_assert(offsetof(DMEKeyDesc, edgeParam) + offsetof(EdgeParam, softness) == 68, "offset");
static_assert(sizeof(EdgeParam) == 24, "edge size");
static_assert(offsetof(DMEKeyDesc, cropOn) == 72, "offset");
static_assert(offsetof(DMEKeyDesc, cropParam) == 76, "offset");
static_assert(offsetof(DMEKeyDesc, keyType) == 92, "offset");
static_assert(offsetof(DMEKeyDesc, lumKeyParam) == 96, "offset");
static_assert(offsetof(DMEKeyDesc, chromaKeyParam) == 108, "offset");
static_assert(sizeof(ChromaKeyParam) == 64, "chroma key size");
static_assert(offsetof(ChromaKeyParam, keyInvOn) == 4, "offset");
static_assert(offsetof(ChromaKeyParam, colCancelOn) == 5, "offset");
static_assert(offsetof(ChromaKeyParam, ybOn) == 6, "offset");
static_assert(offsetof(ChromaKeyParam, hue) == 8, "offset");
static_assert(offsetof(ChromaKeyParam, crop) == 24, "offset");
static_assert(offsetof(ChromaKeyParam, angle) == 28, "offset");
static_assert(offsetof(ChromaKeyParam, ccClip) == 32, "offset");
static_assert(offsetof(ChromaKeyParam, ccHue) == 48, "offset");
static_assert(offsetof(ChromaKeyParam, ybGain) == 60, "offset");
static_assert(sizeof(SimpleKeyDesc) == 28, "simple key size");
static_assert(offsetof(SimpleKeyDesc, srcType) == 4, "offset");
static_assert(offsetof(SimpleKeyDesc, srcId) == 8, "offset");
static_assert(offsetof(SimpleKeyDesc, keyType) == 12, "offset");
static_assert(offsetof(SimpleKeyDesc, lumKeyParam) == 16, "offset");
static_assert(sizeof(LogoKeyDesc) == 16, "logo key size");
static_assert(offsetof(LogoKeyDesc, srcId) == 4, "offset");
static_assert(offsetof(LogoKeyDesc, locX) == 8, "offset");
static_assert(offsetof(LogoKeyDesc, locY) == 12, "offset");
static_assert(sizeof(_SceneDesc) == kSceneDescImageSize, "_SceneDesc must be 828 bytes");
static_assert(offsetof(_SceneDesc, bgSrcType) == 0, "offset");
static_assert(offsetof(_SceneDesc, bgSrcId) == 4, "offset");
static_assert(offsetof(_SceneDesc, dmeKeyDesc) == 8, "offset");
static_assert(offsetof(_SceneDesc, dmeKeyDesc) + 1 * sizeof(DMEKeyDesc) == 180, "offset");
static_assert(offsetof(_SceneDesc, dmeKeyDesc) + 2 * sizeof(DMEKeyDesc) == 352, "offset");
static_assert(offsetof(_SceneDesc, dmeKeyDesc) + 3 * sizeof(DMEKeyDesc) == 524, "offset");
static_assert(offsetof(_SceneDesc, simpleKeyDesc) == 696, "offset");
static_assert(offsetof(_SceneDesc, simpleKeyDesc) + sizeof(SimpleKeyDesc) == 724, "offset");
static_assert(offsetof(_SceneDesc, logoKeyDesc) == 752, "offset");
static_assert(offsetof(_SceneDesc, logoKeyDesc) + sizeof(LogoKeyDesc) == 768, "offset");
static_assert(offsetof(_SceneDesc, auxOutputType) == 784, "offset");
static_assert(offsetof(_SceneDesc, auxSrcType) == 788, "offset");
static_assert(offsetof(_SceneDesc, auxSrcId) == 792, "offset");
static_assert(offsetof(_SceneDesc, layerId) == 796, "offset");

// The renderer's default scene (every build starts from it): background input 0, the six layers of
// the back-end in their usual order, entries 6 and 7 of the layer order 0, every key disabled.
_SceneDesc defaultSceneDesc();

// Writes the 828-byte image field by field into out (zeroed first).
void writeImage(const _SceneDesc& desc, uint8_t* out);
// The same, refusing (false, buffer untouched) any length other than the image size.
bool writeImage(const _SceneDesc& desc, uint8_t* out, size_t len);
// Reads an image; false (record untouched) unless len is exactly the image size. A flag byte other
// than 0 reads as true.
bool readImage(const uint8_t* in, size_t len, _SceneDesc& desc);

} // namespace GPURenderer
