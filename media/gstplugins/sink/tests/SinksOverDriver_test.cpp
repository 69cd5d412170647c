// The card sinks loaded as plug-ins into a program that carries the card library's static core over
// the driver double (its exported factory takes the card library's place): no frame sync comes unless
// the test fires one, so every field wait is one that only a stop can end.
#include <avio_driver/CardSetSupport.h>

#include <gst/gst.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

class GstSinks : public ::testing::Environment {
public:
    void SetUp() override {
        registry =
            (std::filesystem::temp_directory_path() / ("gstreg-zqmd-" + std::to_string(getpid()) + ".bin"))
                .string();
        setenv("GST_REGISTRY", registry.c_str(), 1);
        setenv("GST_REGISTRY_FORK", "no", 1);
        setenv("GST_PLUGIN_PATH", ZQMSINK_PLUGIN_DIR, 1);
        gst_init(nullptr, nullptr);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove(registry, ec);
    }
    std::string registry;
};
const auto* const gstSinks = ::testing::AddGlobalTestEnvironment(new GstSinks);

const char* const VideoPipeline =
    "videotestsrc is-live=true ! video/x-raw,format=UYVY,width=1920,height=1080,"
    "framerate=30000/1001 ! zqmvideosink name=sink video-format=2";
const char* const AudioPipeline =
    "audiotestsrc is-live=true ! audio/x-raw,format=S24LE,rate=48000,channels=2 ! "
    "zqmaudiosink name=sink video-format=2";

class SinksOverDriver : public j4avio_test::CardSet {
protected:
    void SetUp() override { install({0x7500}); }
    void TearDown() override {
        for (GstElement* p : pipelines) {
            gst_element_set_state(p, GST_STATE_NULL);
            gst_object_unref(p);
        }
        pipelines.clear();
        CardSet::TearDown();
    }
    // A pipeline whose sink has taken at least one buffer.
    GstElement* play(const char* description) {
        GError* error = nullptr;
        GstElement* p = gst_parse_launch(description, &error);
        EXPECT_NE(p, nullptr) << (error ? error->message : "");
        if (!p)
            return nullptr;
        pipelines.push_back(p);
        GstElement* sink = gst_bin_get_by_name(GST_BIN(p), "sink");
        GstPad* pad = gst_element_get_static_pad(sink, "sink");
        auto* seen = new int(0);
        gst_pad_add_probe(
            pad, GST_PAD_PROBE_TYPE_BUFFER,
            [](GstPad*, GstPadProbeInfo*, gpointer data) {
                __atomic_store_n(static_cast<int*>(data), 1, __ATOMIC_RELEASE);
                return GST_PAD_PROBE_OK;
            },
            seen, [](gpointer data) { delete static_cast<int*>(data); });
        EXPECT_NE(gst_element_set_state(p, GST_STATE_PLAYING), GST_STATE_CHANGE_FAILURE);
        EXPECT_TRUE(j4avio_test::waitFor([&] { return __atomic_load_n(seen, __ATOMIC_ACQUIRE) == 1; }));
        gst_object_unref(pad);
        gst_object_unref(sink);
        return p;
    }
    // The data-out modes the library sent the board (body word 1 of the baseband output mode: 1 on).
    std::vector<std::uint32_t> dataOutModes() const {
        std::vector<std::uint32_t> modes;
        for (const avio_double::Command& c : sent(0x2011))
            modes.push_back(c.word(1) ? 1025 : 1024);
        return modes;
    }
    std::vector<GstElement*> pipelines;
};

TEST_F(SinksOverDriver, PlayingToNullReturnsWithoutFrameSync) {
    for (const char* description : {VideoPipeline, AudioPipeline}) {
        GstElement* p = play(description);
        ASSERT_NE(p, nullptr);
        // The sink waits for a second field that never comes; stopping ends the wait.
        EXPECT_EQ(gst_element_set_state(p, GST_STATE_NULL), GST_STATE_CHANGE_SUCCESS) << description;
    }
}

TEST_F(SinksOverDriver, DataOutModeStaysOnAcrossAnAudioPause) {
    ASSERT_NE(play(VideoPipeline), nullptr);
    GstElement* audio = play(AudioPipeline);
    ASSERT_NE(audio, nullptr);
    ASSERT_FALSE(dataOutModes().empty());
    EXPECT_EQ(dataOutModes().back(), 1025u);
    const size_t before = dataOutModes().size();
    ASSERT_NE(gst_element_set_state(audio, GST_STATE_PAUSED), GST_STATE_CHANGE_FAILURE);
    gst_element_get_state(audio, nullptr, nullptr, 10 * GST_SECOND);
    const std::vector<std::uint32_t> modes = dataOutModes();
    for (size_t i = before; i < modes.size(); ++i)
        EXPECT_EQ(modes[i], 1025u) << "mode " << i;
    EXPECT_EQ(modes.back(), 1025u) << "the video sink's data path stays on";
}

} // namespace
