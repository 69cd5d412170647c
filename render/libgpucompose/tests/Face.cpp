// The renderer's public face compiled alone: standard headers and the payload's scene image only.
#include <gpucompose/IGPURenderer.h>

namespace {
static_assert(GPURenderer::MASK_TITLE_0 == 1 && GPURenderer::MASK_TITLE_1 == 2 &&
                  GPURenderer::MASK_LOGO_0 == 16 && GPURenderer::MASK_LOGO_1 == 32,
              "the renderer's clean-mask bits");
static_assert(sizeof(GPURenderer::SceneDesc) == 828, "one scene record, the memory image");
static_assert(GPURenderer::THN_VIN_6 == 9 && GPURenderer::MON_INVALID == -1 && GPURenderer::HIGHLIGHT == 2,
              "enumerators");
} // namespace
