// The main panel's only way into the renderer: IGPURenderer (life cycle, GL callbacks, output
// textures) and IVideoControllerGPU (images, scenes, takes, clean mask, hardware composition,
// automatic chroma-key sampling). The virtual operations are in slot order; the host and the library
// are built together, so the order is the contract. The host calls: createInstance, the three callback
// setters, init, IVideoControllerGPU::createInstance (the same object), any scene, take, image,
// texture-id and accent calls, and shutdown before it drops the last pointer.
#pragma once

#include <gpucompose/GPURendererTypes.h>

#include <cstdint>
#include <memory>
#include <vector>

#define GPUCOMPOSE_API __attribute__((visibility("default")))

namespace GPURenderer {

class ImageWrapper;

class GPUCOMPOSE_API IGPURenderer {
public:
    virtual ~IGPURenderer() {}

    static std::shared_ptr<IGPURenderer> createInstance();
    static const char* getVersion();

    // vfmt: 2 for 1080/60i, 3 for 1080/50i; returns once the render thread is initialised.
    virtual void init(uint32_t vfmt) = 0;
    virtual void shutdown() = 0;
    virtual void setCallbackMakeCurrent(Callback callback, void* userdata) = 0;
    virtual void setCallbackMakeCurrentIo(Callback callback, void* userdata) = 0;
    virtual void setCallbackImageProcessed(Callback callback, void* userdata) = 0;
    virtual int32_t getNumMonitors() = 0;
    virtual int32_t getNumThumbnails() = 0;
    virtual void getTexIdGroups(std::vector<uint32_t>& rVecMonitorTexId,
                                std::vector<uint32_t>& rVecThumbnailTexId) = 0;
    virtual void setRenderingAccent(MonitorEnum monitor, RenderingAccent accent) = 0;
    virtual int32_t getIndexFromThumbnailEnum(ThumbnailEnum thumbnail) = 0;
    virtual int32_t getIndexFromMonitorEnum(MonitorEnum monitor) = 0;

protected:
    IGPURenderer() = default;

private:
    IGPURenderer(const IGPURenderer&) = delete;
    IGPURenderer& operator=(const IGPURenderer&) = delete;
};

class GPUCOMPOSE_API IVideoControllerGPU {
public:
    virtual ~IVideoControllerGPU() {}

    static std::shared_ptr<IVideoControllerGPU> createInstance();
    static const char* getVersion();

    virtual int32_t getNumStillImageMemories() = 0;
    virtual void setStillImage(int32_t id, std::shared_ptr<ImageWrapper> spImage) = 0;
    virtual int32_t getNumLogoImageMemories() = 0;
    virtual void setLogoImage(int32_t id, std::shared_ptr<ImageWrapper> spImage) = 0;
    virtual void setNextScene(const SceneDesc& rDesc) = 0;
    virtual void setNextThumbnailScene(const SceneDesc& rDesc) = 0;
    virtual void take() = 0;
    virtual void takeCut() = 0;
    // Durations count rendered frames (one per card frame).
    virtual void takeMix(int32_t duration) = 0;
    virtual void takeWipe(int32_t duration, const WipeParam& rParam) = 0;
    virtual void setProgramScene(const SceneDesc& rDesc) = 0;
    // Bits of MASK_TITLE_0, MASK_TITLE_1, MASK_LOGO_0, MASK_LOGO_1.
    virtual void disableComponentsInClean(uint32_t bitmap) = 0;
    virtual void setProgramCompositionWithHardware(bool useHW) = 0;
    virtual bool getProgramCompositionWithHardware() = 0;
    virtual void setAutoChromaKeySampleArea(const AutoChromaKeySampleAreaParam& rAreaParam,
                                            AutoChromaKeyParam& rAutoCRKParam) = 0;

protected:
    IVideoControllerGPU() = default;

private:
    IVideoControllerGPU(const IVideoControllerGPU&) = delete;
    IVideoControllerGPU& operator=(const IVideoControllerGPU&) = delete;
};

} // namespace GPURenderer
