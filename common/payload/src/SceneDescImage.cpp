// Field-by-field byte image of the GPU renderer's scene record, and its default scene. One walk over
// the fields serves both directions, so the writer and the reader cannot disagree on an offset.
#include <payload/images/SceneDesc.h>

#include "ImageBytes.h"

#include <cstring>
#include <type_traits>

namespace GPURenderer {

namespace {

struct Put {
    payload_image::Writer w;
    template <typename E> void i32(size_t off, const E& v) { w.i32(off, static_cast<int32_t>(v)); }
    void f32(size_t off, const float& v) { w.f32(off, v); }
    void b(size_t off, const bool& v) { w.b(off, v); }
};

struct Get {
    payload_image::Reader r;
    template <typename E> void i32(size_t off, E& v) { v = static_cast<E>(r.i32(off)); }
    void f32(size_t off, float& v) { v = r.f32(off); }
    void b(size_t off, bool& v) { v = r.b(off); }
};

template <typename Io, typename Key> void walkDME(Io& io, size_t o, Key& k) {
    io.b(o + 0, k.enabled);
    io.i32(o + 4, k.srcType);
    io.i32(o + 8, k.srcId);
    io.f32(o + 12, k.locX);
    io.f32(o + 16, k.locY);
    io.f32(o + 20, k.size);
    io.b(o + 24, k.rotOn);
    io.i32(o + 28, k.rotParam.rotAxis);
    io.f32(o + 32, k.rotParam.rotX);
    io.f32(o + 36, k.rotParam.rotY);
    io.f32(o + 40, k.rotParam.perspective);
    io.b(o + 44, k.edgeOn);
    io.f32(o + 48, k.edgeParam.color.hue);
    io.f32(o + 52, k.edgeParam.color.saturation);
    io.f32(o + 56, k.edgeParam.color.luminance);
    io.f32(o + 60, k.edgeParam.width);
    io.b(o + 64, k.edgeParam.softOn);
    io.f32(o + 68, k.edgeParam.softness);
    io.b(o + 72, k.cropOn);
    io.f32(o + 76, k.cropParam.top);
    io.f32(o + 80, k.cropParam.bottom);
    io.f32(o + 84, k.cropParam.left);
    io.f32(o + 88, k.cropParam.right);
    io.i32(o + 92, k.keyType);
    io.f32(o + 96, k.lumKeyParam.clip);
    io.f32(o + 100, k.lumKeyParam.gain);
    io.f32(o + 104, k.lumKeyParam.density);
    auto& c = k.chromaKeyParam;
    io.i32(o + 108, c.mode);
    io.b(o + 112, c.keyInvOn);
    io.b(o + 113, c.colCancelOn);
    io.b(o + 114, c.ybOn);
    io.f32(o + 116, c.hue);
    io.f32(o + 120, c.clip);
    io.f32(o + 124, c.gain);
    io.f32(o + 128, c.density);
    io.f32(o + 132, c.crop);
    io.f32(o + 136, c.angle);
    io.f32(o + 140, c.ccClip);
    io.f32(o + 144, c.ccGain);
    io.f32(o + 148, c.ccLum);
    io.f32(o + 152, c.ccSat);
    io.f32(o + 156, c.ccHue);
    io.f32(o + 160, c.ybLum);
    io.f32(o + 164, c.ybClip);
    io.f32(o + 168, c.ybGain);
}

template <typename Io, typename Desc> void walk(Io& io, Desc& d) {
    io.i32(0, d.bgSrcType);
    io.i32(4, d.bgSrcId);
    for (size_t i = 0; i < 4; ++i)
        walkDME(io, 8 + 172 * i, d.dmeKeyDesc[i]);
    for (size_t i = 0; i < 2; ++i) {
        const size_t o = 696 + 28 * i;
        auto& s = d.simpleKeyDesc[i];
        io.b(o + 0, s.enabled);
        io.i32(o + 4, s.srcType);
        io.i32(o + 8, s.srcId);
        io.i32(o + 12, s.keyType);
        io.f32(o + 16, s.lumKeyParam.clip);
        io.f32(o + 20, s.lumKeyParam.gain);
        io.f32(o + 24, s.lumKeyParam.density);
    }
    for (size_t i = 0; i < 2; ++i) {
        const size_t o = 752 + 16 * i;
        auto& l = d.logoKeyDesc[i];
        io.b(o + 0, l.enabled);
        io.i32(o + 4, l.srcId);
        io.f32(o + 8, l.locX);
        io.f32(o + 12, l.locY);
    }
    io.i32(784, d.auxOutputType);
    io.i32(788, d.auxSrcType);
    io.i32(792, d.auxSrcId);
    for (size_t i = 0; i < kLayerCount; ++i)
        io.i32(796 + 4 * i, d.layerId[i]);
}

} // namespace

_SceneDesc defaultSceneDesc() {
    _SceneDesc d;
    std::memset(&d, 0, sizeof d);
    d.bgSrcType = VIDEO_INPUT;
    d.bgSrcId = 0;
    for (DMEKeyDesc& k : d.dmeKeyDesc) {
        k.enabled = false;
        k.srcType = VIDEO_INPUT;
        k.srcId = 0;
        k.locX = k.locY = 0.0f;
        k.size = 1.0f;
        k.rotOn = false;
        k.rotParam = RotParam{ROT_AXIS_NONE, 0.0f, 0.0f, 1.0f};
        k.edgeOn = false;
        k.edgeParam.color = EdgeColor{0.0f, 0.0f, 100.0f};
        k.edgeParam.width = 0.5f;
        k.edgeParam.softOn = false;
        k.edgeParam.softness = 0.0f;
        k.cropOn = false;
        k.cropParam = CropParam{100.0f, -100.0f, -100.0f, 100.0f};
        k.keyType = KEY_INPUT_ALWAYS;
        k.lumKeyParam = LumKeyParam{0.0f, 0.0f, 100.0f};
        ChromaKeyParam& c = k.chromaKeyParam;
        c.mode = CRK_MODE_MANUAL;
        c.keyInvOn = c.colCancelOn = c.ybOn = false;
        c.hue = c.clip = c.gain = 0.0f;
        c.density = 100.0f;
        c.crop = 20.35f;
        c.angle = 97.55f;
        c.ccClip = c.ccGain = c.ccLum = c.ccSat = c.ccHue = c.ybLum = c.ybClip = c.ybGain = 0.0f;
    }
    for (SimpleKeyDesc& s : d.simpleKeyDesc) {
        s.enabled = false;
        s.srcType = VIDEO_STILL;
        s.srcId = 0;
        s.keyType = KEY_INPUT_ALPHA;
        s.lumKeyParam = LumKeyParam{0.0f, 0.0f, 100.0f};
    }
    for (LogoKeyDesc& l : d.logoKeyDesc) {
        l.enabled = false;
        l.srcId = 0;
        l.locX = l.locY = 0.0f;
    }
    d.auxOutputType = AUX_OUTPUT_PGM;
    d.auxSrcType = VIDEO_INPUT;
    d.auxSrcId = 0;
    const LayerId order[6] = {LAYER_FGB, LAYER_FGA, LAYER_TITLE2, LAYER_TITLE1, LAYER_LOGO2, LAYER_LOGO1};
    for (int i = 0; i < 6; ++i)
        d.layerId[i] = order[i];
    // The renderer decides whether it reads the last two entries; they are written as 0.
    d.layerId[6] = d.layerId[7] = static_cast<LayerId>(0);
    return d;
}

void writeImage(const _SceneDesc& desc, uint8_t* out) {
    std::memset(out, 0, kSceneDescImageSize);
    Put put{payload_image::Writer(out)};
    walk(put, desc);
}

bool writeImage(const _SceneDesc& desc, uint8_t* out, size_t len) {
    if (out == nullptr || len != kSceneDescImageSize)
        return false;
    writeImage(desc, out);
    return true;
}

bool readImage(const uint8_t* in, size_t len, _SceneDesc& desc) {
    if (in == nullptr || len != kSceneDescImageSize)
        return false;
    _SceneDesc d;
    std::memset(&d, 0, sizeof d);
    Get get{payload_image::Reader(in)};
    walk(get, d);
    desc = d;
    return true;
}

} // namespace GPURenderer
