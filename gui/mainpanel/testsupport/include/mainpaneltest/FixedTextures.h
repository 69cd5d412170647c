// For the views' tests and the refresh benchmark: a renderer behind the binding's seam that hands out
// fixed texture ids and reports a frame when told, and a wait that keeps the Qt event loop turning.
#pragma once

#include <gpucompose/IGPURenderer.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdint>
#include <memory>
#include <vector>

namespace mpvideo_testing {

// The texture ids, the index lookups and the frame callback work; scene, take and image calls are
// accepted and dropped. A test fills monitors and thumbnails, lets the binding register its
// callback, then uses done with doneData to report a frame.
struct FixedTextures : GPURenderer::IGPURenderer, GPURenderer::IVideoControllerGPU {
    void init(uint32_t) override {}
    void shutdown() override {}
    void setCallbackMakeCurrent(GPURenderer::Callback, void*) override {}
    void setCallbackMakeCurrentIo(GPURenderer::Callback, void*) override {}
    void setCallbackImageProcessed(GPURenderer::Callback c, void* d) override {
        done = c;
        doneData = d;
    }
    // Two monitors and ten thumbnails match the index lookups below, which give 0 to 1 and 0 to 9.
    // Change them together.
    int32_t getNumMonitors() override { return 2; }
    int32_t getNumThumbnails() override { return 10; }
    // Replaces the caller's vectors with copies, so ids changed later are seen after another call.
    void getTexIdGroups(std::vector<uint32_t>& m, std::vector<uint32_t>& t) override {
        m = monitors;
        t = thumbnails;
    }
    void setRenderingAccent(GPURenderer::MonitorEnum, GPURenderer::RenderingAccent) override {}
    int32_t getIndexFromThumbnailEnum(GPURenderer::ThumbnailEnum t) override {
        // 9 gives 9, while 10 gives -1.
        return t >= 0 && t <= 9 ? t : -1;
    }
    int32_t getIndexFromMonitorEnum(GPURenderer::MonitorEnum m) override { return m == 1 ? 1 : 0; }
    int32_t getNumStillImageMemories() override { return 0; }
    void setStillImage(int32_t, std::shared_ptr<GPURenderer::ImageWrapper>) override {}
    int32_t getNumLogoImageMemories() override { return 0; }
    void setLogoImage(int32_t, std::shared_ptr<GPURenderer::ImageWrapper>) override {}
    void setNextScene(const GPURenderer::SceneDesc&) override {}
    void setNextThumbnailScene(const GPURenderer::SceneDesc&) override {}
    void take() override {}
    void takeCut() override {}
    void takeMix(int32_t) override {}
    void takeWipe(int32_t, const GPURenderer::WipeParam&) override {}
    void setProgramScene(const GPURenderer::SceneDesc&) override {}
    void disableComponentsInClean(uint32_t) override {}
    void setProgramCompositionWithHardware(bool) override {}
    bool getProgramCompositionWithHardware() override { return false; }
    void setAutoChromaKeySampleArea(const GPURenderer::AutoChromaKeySampleAreaParam&,
                                    GPURenderer::AutoChromaKeyParam&) override {}

    // Null until setCallbackImageProcessed is called, so don't call it earlier.
    GPURenderer::Callback done = nullptr;
    void* doneData = nullptr;
    std::vector<uint32_t> monitors, thumbnails;
};

// Runs the event loop until f() holds; false after 30 s.
template <class F> bool waitFor(F f) {
    QElapsedTimer t;
    t.start();
    // f is tested before the clock, so a condition that already holds returns true without
    // handling an event.
    while (!f()) {
        if (t.elapsed() > 30000)
            return false;
        // Returns early when no event is waiting, so the sleep below keeps the loop from spinning.
        // Slots run in here and may change the caller's objects.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::usleep(500);
    }
    return true;
}

} // namespace mpvideo_testing
