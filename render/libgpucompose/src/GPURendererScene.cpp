/*
 * Holds one scene description by value, which can be reset to defaults, reset to black sources or
 * replaced by the caller's. Construction, init and setBlack share one reset routine, so the fields
 * it writes carry nothing over from an earlier scene. After a reset the keys are disabled and the
 * background is the picture source left in use. Nothing here takes a lock, so threads that share a
 * scene must order their calls themselves.
 */
#include <gpucompose/GPURendererScene.h>

namespace GPURenderer {

GPURendererScene::GPURendererScene() {
    initSceneDesc();
}

void GPURendererScene::init() {
    initSceneDesc();
}

void GPURendererScene::initSceneDesc() {
    SceneDesc& s = mScene;
    s.bgSrcType = VIDEO_INPUT;
    s.bgSrcId = 0;
    for (int i = 0; i < 2; ++i) {
        DMEKeyDesc& d = s.dmeKeyDesc[i];
        d.enabled = false;
        d.srcType = VIDEO_INPUT;
        d.srcId = 0;
        d.locX = 0;
        d.locY = 0;
        d.size = 1.0f;
        d.rotOn = false;
        d.rotParam = {ROT_AXIS_NONE, 0, 0, 1.0f};
        d.edgeOn = false;
        d.edgeParam.color = {0, 0, 1.0f};
        d.edgeParam.width = 0;
        d.edgeParam.softOn = false;
        d.edgeParam.softness = 0;
        d.cropOn = false;
        d.cropParam = {100.0f, -100.0f, -100.0f, 100.0f};
        d.keyType = KEY_INPUT_ALWAYS;
        d.lumKeyParam = {0, 0, 100.0f};
        ChromaKeyParam& c = d.chromaKeyParam;
        c.mode = CRK_MODE_MANUAL;
        c.keyInvOn = false;
        c.colCancelOn = false;
        c.ybOn = false;
        c.hue = 0;
        c.clip = 0;
        c.gain = 0;
        c.density = 100.0f;
        c.crop = 50.0f;
        c.angle = 90.0f;
        c.ccClip = c.ccGain = c.ccLum = c.ccSat = c.ccHue = 0;
        c.ybLum = c.ybClip = c.ybGain = 0;
    }
    for (SimpleKeyDesc& k : s.simpleKeyDesc) {
        k.enabled = false;
        k.srcType = VIDEO_STILL;
        k.srcId = 0;
        k.keyType = KEY_INPUT_ALPHA;
        k.lumKeyParam = {0, 0, 100.0f};
    }
    for (LogoKeyDesc& l : s.logoKeyDesc) {
        l.enabled = false;
        l.srcId = 0;
        l.locX = 0;
        l.locY = 0;
    }
    s.auxOutputType = AUX_OUTPUT_PGM;
    s.auxSrcType = VIDEO_INPUT;
    s.auxSrcId = 0;
    // Each of the six layers appears once; listing one twice would push another out of the stack.
    const LayerId order[6] = {LAYER_FGA, LAYER_FGB, LAYER_TITLE1, LAYER_TITLE2, LAYER_LOGO1, LAYER_LOGO2};
    for (int i = 0; i < 6; ++i)
        s.layerId[i] = order[i];
}

void GPURendererScene::setBlack() {
    // The reset has to come first, since it would put VIDEO_INPUT back over the sources set below.
    // It also leaves the keys disabled.
    initSceneDesc();
    mScene.bgSrcType = VIDEO_SG;
    mScene.bgSrcId = 0;
    for (int i = 0; i < 2; ++i) {
        mScene.dmeKeyDesc[i].srcType = VIDEO_SG;
        mScene.dmeKeyDesc[i].srcId = 0;
        mScene.simpleKeyDesc[i].srcType = VIDEO_SG;
        mScene.simpleKeyDesc[i].srcId = 0;
    }
    mScene.logoKeyDesc[0].srcId = 0;
}

// Replaces everything, layer order and aux routing included, so changing one field takes a
// complete description.
void GPURendererScene::setScene(const SceneDesc& rDesc) {
    mScene = rDesc;
}

void GPURendererScene::setSceneExceptFgVfAB(const SceneDesc& rDesc) {
    mScene = rDesc;
}

} // namespace GPURenderer
