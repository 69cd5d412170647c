// GPURendererMain: the one object of the process behind both interfaces. init starts the render
// thread on the controller (after a two-second pause) and returns once the thread is initialised;
// shutdown stops and joins it. Everything else goes to the controller.
#pragma once

#include <gpucompose/GPURendererCtrl.h>
#include <gpucompose/IGPURenderer.h>

#include <memory>
#include <thread>

namespace GPURenderer {

// Runs the controller's thread body; the render thread holds a reference to it.
class GPURendererThreadHolder {
public:
    explicit GPURendererThreadHolder(std::shared_ptr<GPURendererCtrl> ctrl) : mApp(std::move(ctrl)) {}
    void operator()() { (*mApp)(); }
    const std::shared_ptr<GPURendererCtrl>& ctrl() const { return mApp; }

private:
    std::shared_ptr<GPURendererCtrl> mApp;
};

class GPURendererMain : public IGPURenderer, public IVideoControllerGPU {
public:
    GPURendererMain() = default;
    // A host that let go without shutdown still gets its render thread stopped and joined.
    ~GPURendererMain() override;

    void init(uint32_t vfmt) override;
    void shutdown() override;
    void setCallbackMakeCurrent(Callback callback, void* userdata) override;
    void setCallbackMakeCurrentIo(Callback callback, void* userdata) override;
    void setCallbackImageProcessed(Callback callback, void* userdata) override;
    int32_t getNumMonitors() override { return ctrl().getNumMonitors(); }
    int32_t getNumThumbnails() override { return ctrl().getNumThumbnails(); }
    void getTexIdGroups(std::vector<uint32_t>& rMon, std::vector<uint32_t>& rThn) override {
        ctrl().getTexIdGroups(rMon, rThn);
    }
    void setRenderingAccent(MonitorEnum monitor, RenderingAccent accent) override {
        ctrl().setRenderingAccent(monitor, accent);
    }
    int32_t getIndexFromThumbnailEnum(ThumbnailEnum t) override {
        return ctrl().getIndexFromThumbnailEnum(t);
    }
    int32_t getIndexFromMonitorEnum(MonitorEnum m) override { return ctrl().getIndexFromMonitorEnum(m); }

    void setNextScene(const SceneDesc& rDesc) override { ctrl().setNextScene(rDesc); }
    void setNextThumbnailScene(const SceneDesc& rDesc) override { ctrl().setNextThumbnailScene(rDesc); }
    void setProgramScene(const SceneDesc& rDesc) override { ctrl().setProgramScene(rDesc); }
    int32_t getNumStillImageMemories() override { return ctrl().getNumStillImageMemories(); }
    void setStillImage(int32_t id, std::shared_ptr<ImageWrapper> spImage) override {
        ctrl().setStillImage(id, std::move(spImage));
    }
    int32_t getNumLogoImageMemories() override { return ctrl().getNumLogoImageMemories(); }
    void setLogoImage(int32_t id, std::shared_ptr<ImageWrapper> spImage) override {
        ctrl().setLogoImage(id, std::move(spImage));
    }
    void take() override { ctrl().take(); }
    void takeCut() override { ctrl().takeCut(); }
    void takeMix(int32_t duration) override { ctrl().takeMix(duration); }
    void takeWipe(int32_t duration, const WipeParam& rParam) override { ctrl().takeWipe(duration, rParam); }
    void disableComponentsInClean(uint32_t bitmap) override { ctrl().disableComponentsInClean(bitmap); }
    void setProgramCompositionWithHardware(bool useHW) override {
        ctrl().setProgramCompositionWithHardware(useHW);
    }
    bool getProgramCompositionWithHardware() override { return ctrl().getProgramCompositionWithHardware(); }
    void setAutoChromaKeySampleArea(const AutoChromaKeySampleAreaParam& rAreaParam,
                                    AutoChromaKeyParam& rAutoCRKParam) override {
        ctrl().setAutoChromaKeySampleArea(rAreaParam, rAutoCRKParam);
    }

    // The controller of a started renderer (null before init and after shutdown); for test hosts.
    std::shared_ptr<GPURendererCtrl> controller() const { return mApp ? mApp->ctrl() : nullptr; }

private:
    GPURendererCtrl& ctrl() const { return *mApp->ctrl(); }

    std::shared_ptr<GPURendererThreadHolder> mApp;
    std::shared_ptr<std::thread> mAppThr;
    // The two-second set-up pause before the card starts (see init).
    std::shared_ptr<std::thread> mPauseThr;
    CallbackData mCallbackMakeCurrentIo;
    CallbackData mCallbackMakeCurrent;
    CallbackData mCallbackImageProcessed;
};

} // namespace GPURenderer
