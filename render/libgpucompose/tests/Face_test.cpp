// The interfaces in slot order: a host's implementation is called through each slot as declared.
#include <gpucompose/IGPURenderer.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace GPURenderer;

// Implements both renderer interfaces in one object and calls it through a reference to each, as a
// host would be called. Methods of interest append a word, some with an argument's number, to one
// shared string, so a single comparison checks which overrides ran, in what order and with what
// values. The getters return fixed answers, and the remaining overrides do nothing, being there so
// that the struct can be instantiated.
struct Recorder : IGPURenderer, IVideoControllerGPU {
    std::string calls;
    void init(uint32_t) override { calls += "init "; }
    void shutdown() override { calls += "shutdown "; }
    void setCallbackMakeCurrent(Callback, void*) override { calls += "mc "; }
    void setCallbackMakeCurrentIo(Callback, void*) override { calls += "mcio "; }
    void setCallbackImageProcessed(Callback, void*) override { calls += "ip "; }
    int32_t getNumMonitors() override { return 2; }
    int32_t getNumThumbnails() override { return 10; }
    // Sizes agree with getNumMonitors and getNumThumbnails, 2 and 10; assign also drops whatever
    // the caller's vectors held before.
    void getTexIdGroups(std::vector<uint32_t>& m, std::vector<uint32_t>& t) override {
        m.assign(2, 1);
        t.assign(10, 2);
    }
    void setRenderingAccent(MonitorEnum, RenderingAccent a) override {
        calls += "accent" + std::to_string(a) + " ";
    }
    int32_t getIndexFromThumbnailEnum(ThumbnailEnum t) override { return t >= 0 && t <= 9 ? t : -1; }
    int32_t getIndexFromMonitorEnum(MonitorEnum m) override { return m == MON_NEXT ? 1 : 0; }
    int32_t getNumStillImageMemories() override { return 8; }
    void setStillImage(int32_t, std::shared_ptr<ImageWrapper>) override {}
    int32_t getNumLogoImageMemories() override { return 4; }
    void setLogoImage(int32_t, std::shared_ptr<ImageWrapper>) override {}
    void setNextScene(const SceneDesc&) override { calls += "next "; }
    void setNextThumbnailScene(const SceneDesc&) override {}
    void take() override {}
    void takeCut() override {}
    void takeMix(int32_t d) override { calls += "mix" + std::to_string(d) + " "; }
    void takeWipe(int32_t, const WipeParam& p) override { calls += "wipe" + std::to_string(p.pattern) + " "; }
    void setProgramScene(const SceneDesc&) override {}
    void disableComponentsInClean(uint32_t) override {}
    void setProgramCompositionWithHardware(bool) override {}
    bool getProgramCompositionWithHardware() override { return false; }
    void setAutoChromaKeySampleArea(const AutoChromaKeySampleAreaParam&, AutoChromaKeyParam& r) override {
        r.hue = 1;
    }
};

TEST(RendererFace, CallsReachTheirSlots) {
    Recorder rec;
    IGPURenderer& r = rec;
    IVideoControllerGPU& v = rec;
    r.init(3);
    r.setRenderingAccent(MON_NEXT, DIM);
    v.setNextScene(defaultSceneDesc());
    v.takeMix(6);
    v.takeWipe(6, WipeParam{WIPE_TOP_TO_BOTTOM});
    r.shutdown();
    // Both references write to the same string, so the order across the two interfaces is checked
    // too. DIM prints as 1 and WIPE_TOP_TO_BOTTOM as 3, which pins those enumerators' values.
    EXPECT_EQ(rec.calls, "init accent1 next mix6 wipe3 shutdown ");
    EXPECT_EQ(r.getIndexFromThumbnailEnum(THN_INVALID), -1);
    // Unlike the thumbnail lookup, the monitor lookup here has no -1 answer: whatever is not
    // MON_NEXT gives 0.
    EXPECT_EQ(r.getIndexFromMonitorEnum(MON_INVALID), 0);
    CallbackData unset;
    EXPECT_EQ(unset.callback, nullptr);
    EXPECT_EQ(unset.userdata, nullptr);
    ColorHSL c{0, 0, 1.0f};
    EXPECT_EQ(c.luminance, 1.0f);
}

} // namespace
