// One scene description held by the render controller (programme, next, next thumbnail): reset to
// the defaults, the black start state, and whole-record replacement. No lock of its own: the
// controller reads and replaces its holders under its scene lock.
#pragma once

#include <gpucompose/GPURendererTypes.h>

namespace GPURenderer {

class GPURendererScene {
public:
    GPURendererScene();

    void init();
    // Reset, then signal-generator image 0 as every source with every layer off.
    void setBlack();
    void setScene(const SceneDesc& rDesc);
    void setSceneExceptFgVfAB(const SceneDesc& rDesc);
    SceneDesc& getScene() { return mScene; }
    const SceneDesc& getScene() const { return mScene; }

private:
    // DME keys 2 and 3 and layer order entries 6 and 7 are carried as they are.
    void initSceneDesc();

    SceneDesc mScene{};
};

} // namespace GPURenderer
