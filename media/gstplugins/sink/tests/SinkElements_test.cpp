// The card sinks loaded as plug-ins into this program, whose CreateJ4AvioLib puts the scripted card
// emulation behind them (vertical sync ticked by hand): the audio cadence and its carry, the hand-over
// at the second field, set-caps, the black frame at stop, an element without a video format, the
// reset at pause, the properties.
#include "ScriptedCard.h"

#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>

#include <gst/audio/gstaudiosink.h>
#include <gst/gst.h>
#include <gst/video/gstvideosink.h>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

using scripted_card::Script;

// gtest runs this environment once around the whole program, so every fixture finds GStreamer
// initialised and both plug-ins discoverable. The process id in the registry's name keeps runs
// side by side from sharing one cache file.
class GstSinks : public ::testing::Environment {
public:
    void SetUp() override {
        registry =
            (std::filesystem::temp_directory_path() / ("gstreg-zqm-" + std::to_string(getpid()) + ".bin"))
                .string();
        // All three variables must stand before gst_init, which reads them as it scans for
        // plug-ins. With the fork off, the scan happens in this process instead of a helper
        // process.
        setenv("GST_REGISTRY", registry.c_str(), 1);
        setenv("GST_REGISTRY_FORK", "no", 1);
        setenv("GST_PLUGIN_PATH", ZQMSINK_PLUGIN_DIR, 1);
        gst_init(nullptr, nullptr);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload reports failure through ec, so a registry that was never written
        // does not throw out of the teardown.
        std::filesystem::remove(registry, ec);
    }
    std::string registry;
};
// Registered during static initialisation, because gtest needs its environments before the tests
// run. gtest owns the object and deletes it.
const auto* const gstSinks = ::testing::AddGlobalTestEnvironment(new GstSinks);

// Polls on the calling thread, about once a millisecond, for up to 30 seconds. The condition is
// tested before the deadline, so it runs at least once; it has to take whatever locks its data
// needs, and the caller must not already hold them.
bool waitFor(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The GLib warnings the sinks give.
std::mutex warningLock;
std::vector<std::string> warnings;
// Ignores domain and level, so the list takes whatever reaches GLib's default handler. The lock is
// needed because streaming threads can log while the test thread reads.
void keepWarning(const gchar*, GLogLevelFlags, const gchar* message, gpointer) {
    std::lock_guard<std::mutex> guard(warningLock);
    warnings.emplace_back(message);
}

// Gives each test its own scripted card and an empty message list. A pipeline made by launch
// belongs to the fixture; an element a test makes from a factory is the test's own to stop and
// release.
class Sinks : public testing_support::TempRoot {
protected:
    Sinks() {
        scripted_card::current() = &script;
        g_log_set_default_handler(keepWarning, nullptr);
        std::lock_guard<std::mutex> guard(warningLock);
        warnings.clear();
    }
    ~Sinks() override {
        if (pipeline) {
            // The pipeline has to stop while script is still alive and current, since the sinks
            // call into the card on their way down. Members are destroyed only after this body
            // ends.
            gst_element_set_state(pipeline, GST_STATE_NULL);
            gst_object_unref(pipeline);
        }
        g_log_set_default_handler(g_log_default_handler, nullptr);
        scripted_card::current() = nullptr;
        // The environment outlives a test, so the switch one test sets would otherwise turn the
        // workaround off for those after it.
        unsetenv("GST_DEBUG_R8723_DISABLED");
    }
    // A parse failure is recorded with GStreamer's own message and yields null, so callers wrap
    // the call in ASSERT_TRUE. Call it once per test: a second call would overwrite the only
    // pointer to the first pipeline.
    GstElement* launch(const std::string& description) {
        GError* error = nullptr;
        pipeline = gst_parse_launch(description.c_str(), &error);
        EXPECT_NE(pipeline, nullptr) << (error ? error->message : "");
        return pipeline;
    }
    // The result carries a new reference that the caller must drop with gst_object_unref.
    GstElement* byName(const char* name) { return gst_bin_get_by_name(GST_BIN(pipeline), name); }
    // One frame of the vertical sync: the first field, then the second.
    void frame() {
        script.clock->tick();
        script.clock->tick();
    }
    size_t count(const char* op) { return script.callsOf(op).size(); }
    size_t blocks() {
        // Takes script.lock, so calling this with that lock already held would deadlock.
        std::lock_guard<std::mutex> guard(script.lock);
        return script.metaBlocks.size();
    }
    bool hasWarning(const std::string& text) {
        std::lock_guard<std::mutex> guard(warningLock);
        // Compares the whole text, trailing newline included: some of the sinks' messages end in
        // one and others do not.
        for (const std::string& w : warnings)
            if (w == text)
                return true;
        return false;
    }
    LogCapture log;
    Script script;
    GstElement* pipeline = nullptr;
};

// 24-bit stereo where sample i carries i on the left and i + 0x100000 on the right.
void pushRamp(GstElement* src, int samples, int start = 0) {
    // Six bytes per sample: three for each of the two interleaved channels.
    GstBuffer* b = gst_buffer_new_allocate(nullptr, gsize(6 * samples), nullptr);
    GstMapInfo map;
    gst_buffer_map(b, &map, GST_MAP_WRITE);
    for (int i = 0; i < samples; ++i)
        for (int c = 0; c < 2; ++c) {
            // The mask keeps the value within 24 bits. Sample 5 gives 5 and 0x100005, stored low
            // byte first as 05 00 00 05 00 10.
            const int v = (start + i + c * 0x100000) & 0xFFFFFF;
            for (int k = 0; k < 3; ++k)
                map.data[6 * i + 3 * c + k] = guint8(v >> (8 * k));
        }
    gst_buffer_unmap(b, &map);
    // The time stamp follows from the position in the ramp. A start of 0 with 20000 samples gives
    // time 0 and a duration of 416666666 ns.
    GST_BUFFER_PTS(b) = gst_util_uint64_scale_int(guint64(start), GST_SECOND, 48000);
    GST_BUFFER_DURATION(b) = gst_util_uint64_scale_int(guint64(samples), GST_SECOND, 48000);
    GstFlowReturn ret;
    g_signal_emit_by_name(src, "push-buffer", b, &ret);
    // The push-buffer signal takes a reference of its own, so this one must still be released
    // here.
    gst_buffer_unref(b);
}

int sample(const std::vector<unsigned char>& block, int channel, int i) {
    // The samples begin at byte 256, and each channel has a separate run of 6144 bytes, unlike the
    // interleaved input. Channel 1, sample 2 is at 256 + 6144 + 6 = 6406. The value comes back
    // unsigned, without sign extension.
    const unsigned char* s = block.data() + 256 + 6144 * channel + 3 * i;
    return s[0] | (s[1] << 8) | (s[2] << 16);
}

class Cadence : public Sinks {
protected:
    // Runs one frame more than there are sizes, because each block is checked against the start of
    // its successor. The expected sizes are in samples per channel.
    void run(int format, const std::vector<int>& sizes) {
        ASSERT_TRUE(launch("appsrc name=src format=time caps=audio/x-raw,format=S24LE,rate=48000,channels=2,"
                           "layout=interleaved ! zqmaudiosink name=sink video-format=" +
                           std::to_string(format)));
        GstElement* src = byName("src");
        // Queued before PLAYING because the sink needs data to preroll; without it the wait for
        // the state change would not succeed. 20000 samples are also more than the longest run
        // here uses.
        pushRamp(src, 20000);
        gst_object_unref(src);
        ASSERT_NE(gst_element_set_state(pipeline, GST_STATE_PLAYING), GST_STATE_CHANGE_FAILURE);
        ASSERT_EQ(gst_element_get_state(pipeline, nullptr, nullptr, 10 * GST_SECOND),
                  GST_STATE_CHANGE_SUCCESS);
        // No second field, no block.
        EXPECT_EQ(blocks(), 0u);
        for (size_t k = 0; k <= sizes.size(); ++k) {
            // The next frame is ticked only after the block has arrived, which keeps one second
            // field to one block.
            frame();
            ASSERT_TRUE(waitFor([&] { return blocks() == k + 1; })) << "block " << k;
        }
        // Taken only after the last wait, since blocks() locks the same mutex.
        std::lock_guard<std::mutex> guard(script.lock);
        for (size_t k = 0; k < sizes.size(); ++k) {
            const std::vector<unsigned char>& b = script.metaBlocks[k];
            // Bytes 22 and 23 hold one channel's length in bytes, low byte first: 1602 samples are
            // 4806 bytes, stored as C6 12.
            EXPECT_EQ((b[22] | (b[23] << 8)) / 3, sizes[k]) << "block " << k;
            // The next block starts where this one ended: carried samples go out once, in order.
            const int first = sample(b, 0, 0), next = sample(script.metaBlocks[k + 1], 0, 0);
            // Compares distances, not absolute positions. If the first block starts at 0, the
            // 59.94i run continues at 1602, 3203, 4805, 6406 and 8008.
            EXPECT_EQ(next - first, sizes[k]) << "block " << k;
            EXPECT_EQ(sample(b, 1, 0), first + 0x100000);
        }
    }
};

// First in this program, so the library-wide frame counter starts at 0: 8008 samples in five frames
// from five 1602-sample segments, two carried.
TEST_F(Cadence, At5994iFromCounterZero) {
    // A frame lasts 1001/30000 s, which is 1601.6 samples at 48 kHz, so the sizes can only average
    // out over five frames. A test that ran ahead of this one would move the counter and shift the
    // pattern.
    run(2, {1602, 1601, 1602, 1601, 1602});
    EXPECT_TRUE(log.contains("GSTPLUGINS 101: zqmaudiosink : ZQM bugfix r8723 is enaled."));
}

TEST_F(Cadence, At50iEveryFrameTakesASegment) {
    // 48000 / 25 is exactly 1920, so nothing is left to carry.
    run(3, {1920, 1920, 1920});
}

// On a loaded machine the next frame's second field can come while the element is still handing a
// block over: that field is the next block's turn, and the block goes out without a further field.
TEST_F(Cadence, ASecondFieldDuringAHandOverLetsTheNextBlockGo) {
    ASSERT_TRUE(launch("appsrc name=src format=time caps=audio/x-raw,format=S24LE,rate=48000,channels=2,"
                       "layout=interleaved ! zqmaudiosink name=sink video-format=3"));
    GstElement* src = byName("src");
    pushRamp(src, 20000);
    gst_object_unref(src);
    // Shared with the hook because the hook stays in script until the fixture stops the pipeline,
    // after this test's locals are gone. The exchange lets only the first hand-over tick;
    // otherwise each block would call up another.
    auto once = std::make_shared<std::atomic<bool>>(false);
    // Installed before PLAYING so that it is in place for the first hand-over.
    script.afterHandOver = [this, once] {
        if (!once->exchange(true))
            frame();
    };
    ASSERT_NE(gst_element_set_state(pipeline, GST_STATE_PLAYING), GST_STATE_CHANGE_FAILURE);
    ASSERT_EQ(gst_element_get_state(pipeline, nullptr, nullptr, 10 * GST_SECOND), GST_STATE_CHANGE_SUCCESS);
    frame();
    EXPECT_TRUE(waitFor([&] { return blocks() == 2; })) << "the field that came during the first hand-over";
    EXPECT_EQ(blocks(), 2u);
}

// The audio sink's write hook called as its ring buffer calls it, one segment at a time, with the
// second-field flag raised by hand: the cadence's arithmetic without the ring buffer's timing.
class AudioWrite : public Sinks {
protected:
    // Follows the order the base class uses: the property first, then READY to open the device,
    // then prepare. The sink never goes beyond READY, so no ring buffer thread calls write at the
    // same time as the test.
    void open(int format) {
        sink = gst_element_factory_make("zqmaudiosink", nullptr);
        ASSERT_NE(sink, nullptr);
        g_object_set(sink, "video-format", format, nullptr);
        ASSERT_EQ(gst_element_set_state(sink, GST_STATE_READY), GST_STATE_CHANGE_SUCCESS);
        klass = GST_AUDIO_SINK_GET_CLASS(sink);
        GstAudioRingBufferSpec spec{};
        spec.type = GST_AUDIO_RING_BUFFER_FORMAT_TYPE_RAW;
        gst_audio_info_set_format(&spec.info, GST_AUDIO_FORMAT_S24LE, 48000, 2, nullptr);
        ASSERT_TRUE(klass->prepare(GST_AUDIO_SINK(sink), &spec));
        EXPECT_EQ(spec.segtotal, 5);
        // Prepare writes the segment size into the spec, so it can be read only afterwards. Format
        // 2 gives 9612 bytes, which is 1602 samples.
        segment = spec.segsize;
        // RTLD_NOLOAD finds only a library that is already loaded, so the flag raised is the one
        // the running sink reads. The dlclose below merely gives this extra reference back;
        // GStreamer keeps the plug-in loaded and setFlag valid.
        void* module = dlopen((std::string(ZQMSINK_PLUGIN_DIR) + "/libgstzqmaudiosink.so").c_str(),
                              RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(module, nullptr);
        setFlag = reinterpret_cast<void (*)(void*, int)>(dlsym(module, "SetIs2ndField"));
        dlclose(module);
        ASSERT_NE(setFlag, nullptr);
    }
    ~AudioWrite() override {
        if (sink) {
            // Runs ahead of the base destructor, so the scripted card is still current while the
            // sink closes.
            gst_element_set_state(sink, GST_STATE_NULL);
            gst_object_unref(sink);
        }
    }
    // Segment n of a ramp (sample i of the stream carries i on the left).
    std::vector<guint8> rampSegment(int n) {
        const int samples = segment / 6;
        std::vector<guint8> data(static_cast<size_t>(segment));
        for (int i = 0; i < samples; ++i)
            for (int c = 0; c < 2; ++c) {
                // With 1602 samples per segment, segment 1 starts at 1602. The 4100 frames of the
                // long test stay below 24 bits, so its ramp does not wrap.
                const int v = (n * samples + i + c * 0x100000) & 0xFFFFFF;
                for (int k = 0; k < 3; ++k)
                    data[size_t(6 * i + 3 * c + k)] = guint8(v >> (8 * k));
            }
        return data;
    }
    gint write(std::vector<guint8>& data) {
        // Write gives 0 both when the flag is down and when it hands a segment back. Raising the
        // flag before each call leaves only the second meaning.
        setFlag(nullptr, 1);
        return klass->write(GST_AUDIO_SINK(sink), data.data(), guint(data.size()));
    }
    // First sample and sample count of the last block sent.
    std::pair<int, int> lastBlock() {
        // Needs at least one recorded block, as back() on an empty list is undefined. The values
        // are copied out under the lock.
        std::lock_guard<std::mutex> guard(script.lock);
        const std::vector<unsigned char>& b = script.metaBlocks.back();
        return {sample(b, 0, 0), (b[22] | (b[23] << 8)) / 3};
    }
    GstElement* sink = nullptr;
    GstAudioSinkClass* klass = nullptr;
    gint segment = 0;
    void (*setFlag)(void*, int) = nullptr;
};

TEST_F(AudioWrite, FlagDownSendsNothing) {
    open(2);
    std::vector<guint8> data = rampSegment(0);
    // Lowered explicitly because the flag belongs to the library and may still be up from an
    // earlier test. The class hook is called directly because the write helper would raise it
    // again.
    setFlag(nullptr, 0);
    EXPECT_EQ(klass->write(GST_AUDIO_SINK(sink), data.data(), guint(data.size())), 0);
    EXPECT_EQ(blocks(), 0u);
}

// After 1601 frames without the extra sample the carry holds a segment less one; the segment that
// follows is handed back (write gives 0) and sent again from its start. Every sample goes out once.
TEST_F(AudioWrite, ACarryOfAWholeSegmentHandsTheSegmentBack) {
    open(2);
    EXPECT_EQ(segment, 1602 * 6);
    int n = 0, handedBack = 0, shortFrames = 0;
    std::pair<int, int> previous{-1, 0};
    // 4100 frames are 820 whole cycles of five with two short frames each: 1640 short frames
    // wherever the counter starts. That fills the carry once but not twice.
    for (int frame = 0; frame < 4100; ++frame) {
        std::vector<guint8> data = rampSegment(n);
        const gint r = write(data);
        if (r == 0)
            ++handedBack;
        else
            ASSERT_EQ(r, segment);
        // A segment handed back is not counted, so the next pass builds the same one again, as the
        // ring buffer would resend it.
        if (r != 0)
            ++n;
        // Read even after a 0, because a block still goes out then, from the carry. Had none been
        // sent, the previous block would show up again and fail the continuity check.
        const std::pair<int, int> block = lastBlock();
        if (previous.first >= 0) {
            ASSERT_EQ(block.first, (previous.first + previous.second) & 0xFFFFFF) << "frame " << frame;
        }
        shortFrames += block.second == 1601;
        previous = block;
        // Locked only after lastBlock, which takes the same mutex. Dropping all but the newest
        // block keeps the long run from piling up thousands of them.
        std::lock_guard<std::mutex> guard(script.lock);
        script.metaBlocks.erase(script.metaBlocks.begin(), script.metaBlocks.end() - 1);
    }
    EXPECT_GE(shortFrames, 1601);
    EXPECT_EQ(handedBack, 1);
}

TEST_F(Sinks, PropertiesStartAtZero) {
    for (const char* name : {"zqmvideosink", "zqmaudiosink"}) {
        GstElement* e = gst_element_factory_make(name, nullptr);
        ASSERT_NE(e, nullptr) << name;
        // Starts at -1 so that a read that leaves it untouched cannot pass for the expected 0.
        gint value = -1;
        g_object_get(e, "video-format", &value, nullptr);
        EXPECT_EQ(value, 0) << name;
        g_object_set(e, "video-format", 3, nullptr);
        g_object_get(e, "video-format", &value, nullptr);
        EXPECT_EQ(value, 3) << name;
        gst_object_unref(e);
    }
}

TEST_F(Sinks, AudioPauseResetsTheMetaAudioPathOnceAndDropsTheCarry) {
    ASSERT_TRUE(launch("appsrc name=src format=time caps=audio/x-raw,format=S24LE,rate=48000,channels=2,"
                       "layout=interleaved ! zqmaudiosink name=sink video-format=2"));
    GstElement* src = byName("src");
    pushRamp(src, 20000);
    ASSERT_NE(gst_element_set_state(pipeline, GST_STATE_PLAYING), GST_STATE_CHANGE_FAILURE);
    ASSERT_EQ(gst_element_get_state(pipeline, nullptr, nullptr, 10 * GST_SECOND), GST_STATE_CHANGE_SUCCESS);
    frame();
    ASSERT_TRUE(waitFor([&] { return blocks() == 1; }));
    // A baseline, so that resets made while the pipeline was starting are not counted as the
    // pause's own.
    const size_t stops = count("StopBasebandTx");
    ASSERT_EQ(gst_element_set_state(pipeline, GST_STATE_PAUSED), GST_STATE_CHANGE_SUCCESS);
    EXPECT_EQ(count("StopBasebandTx"), stops + 1);
    for (const scripted_card::Call& c : script.callsOf("StopBasebandTx"))
        EXPECT_EQ(c.args[0], 2) << "only the meta-audio path is reset";
    EXPECT_TRUE(script.video->txVideoStarted());
    ASSERT_NE(gst_element_set_state(pipeline, GST_STATE_PLAYING), GST_STATE_CHANGE_FAILURE);
    frame();
    EXPECT_TRUE(waitFor([&] { return blocks() >= 2; }));
    // Resuming must not reset the path a second time.
    EXPECT_EQ(count("StopBasebandTx"), stops + 1);
    gst_object_unref(src);
}

TEST_F(Sinks, AudioWithoutVideoFormatCannotOpen) {
    GstElement* sink = gst_element_factory_make("zqmaudiosink", nullptr);
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(gst_element_set_state(sink, GST_STATE_READY), GST_STATE_CHANGE_FAILURE);
    EXPECT_TRUE(hasWarning("ZQM resource is not allocated"));
    // The failure comes before a card is even requested.
    EXPECT_EQ(script.creates, 0);
    gst_element_set_state(sink, GST_STATE_NULL);
    gst_object_unref(sink);
}

// The plug-in's own copy of the flag.
int videoLibraryFlag() {
    // Gives -1 when the library is not loaded or lacks the function, so neither case can be
    // mistaken for a lowered flag.
    void* module =
        dlopen((std::string(ZQMSINK_PLUGIN_DIR) + "/libgstzqmvideosink.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!module)
        return -1;
    auto get = reinterpret_cast<int (*)(void*)>(dlsym(module, "GetIs2ndField"));
    const int value = get ? get(nullptr) : -1;
    dlclose(module);
    return value;
}

TEST_F(Sinks, VideoFrameWaitsForTheSecondFieldAndBlackEndsIt) {
    ASSERT_TRUE(launch("videotestsrc num-buffers=1 ! video/x-raw,format=UYVY,width=1920,height=1080,"
                       "framerate=30000/1001 ! zqmvideosink name=sink video-format=2"));
    // ASYNC because the sink still holds its preroll picture; the ticks that release it must come
    // after this call.
    EXPECT_EQ(gst_element_set_state(pipeline, GST_STATE_PAUSED), GST_STATE_CHANGE_ASYNC);
    // The preroll picture waits: the first field does not let it through.
    script.clock->tick();
    EXPECT_EQ(count("SetFrame"), 0u);
    script.clock->tick();
    ASSERT_TRUE(waitFor([&] { return count("SetFrame") == 1; }));
    EXPECT_EQ(gst_element_get_state(pipeline, nullptr, nullptr, 10 * GST_SECOND), GST_STATE_CHANGE_SUCCESS);
    EXPECT_EQ(videoLibraryFlag(), 0) << "the flag is down again after the hand-over";
    EXPECT_TRUE(log.contains("GSTPLUGINS 101: zqmvideosink : ZQM bugfix r8723 is enaled."));
    // At stop exactly one black frame, then the card is let go.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    // No tick is given during the stop, so the black frame goes out without one.
    EXPECT_EQ(count("SetFrame"), 2u);
    EXPECT_EQ(script.clock->registrations(), 0u);
    const scripted_card::Call last = script.callsOf("SetFrame").back();
    // One full UYVY picture: 1920 x 1080 x 2 bytes.
    EXPECT_EQ(last.args[0], 4147200);
}

// The same for a picture: a second field that comes while a frame is handed over lets the next one go.
TEST_F(Sinks, VideoSecondFieldDuringAHandOverLetsTheNextFrameGo) {
    // With sync=false the pipeline clock does not pace the frames, which leaves the fields to
    // decide when each one goes.
    ASSERT_TRUE(launch("videotestsrc num-buffers=3 ! video/x-raw,format=UYVY,width=1920,height=1080,"
                       "framerate=30000/1001 ! zqmvideosink name=sink video-format=2 sync=false"));
    auto handOvers = std::make_shared<std::atomic<int>>(0);
    script.afterHandOver = [this, handOvers] {
        if (handOvers->fetch_add(1) == 0) {
            script.clock->tick();
            script.clock->tick();
        }
    };
    EXPECT_EQ(gst_element_set_state(pipeline, GST_STATE_PLAYING), GST_STATE_CHANGE_ASYNC);
    script.clock->tick();
    script.clock->tick();
    EXPECT_TRUE(waitFor([&] { return count("SetFrame") >= 2; }))
        << "the field that came during the first hand-over";
}

TEST_F(Sinks, VideoBlackBeforeStopWithTheWorkaroundOff) {
    setenv("GST_DEBUG_R8723_DISABLED", "1", 1);
    GstElement* sink = gst_element_factory_make("zqmvideosink", nullptr);
    g_object_set(sink, "video-format", 3, nullptr);
    ASSERT_EQ(gst_element_set_state(sink, GST_STATE_READY), GST_STATE_CHANGE_SUCCESS);
    EXPECT_EQ(gst_element_set_state(sink, GST_STATE_NULL), GST_STATE_CHANGE_SUCCESS);
    // No picture was ever shown: going from READY to NULL is enough to send the black frame.
    EXPECT_EQ(count("SetFrame"), 1u);
    EXPECT_TRUE(log.contains("GSTPLUGINS 101: zqmvideosink : ZQM bugfix r8723 is disabled."));
    gst_object_unref(sink);
}

TEST_F(Sinks, VideoWithoutVideoFormatRunsWithoutCard) {
    ASSERT_TRUE(launch("videotestsrc num-buffers=3 ! video/x-raw,format=UYVY,width=1920,height=1080,"
                       "framerate=30000/1001 ! zqmvideosink sync=false"));
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    // Waits for the end of stream or an error, whichever comes first, and gives null after 30
    // seconds. Reaching the end shows that the sink consumes its frames without a card.
    GstMessage* m =
        gst_bus_timed_pop_filtered(bus, 30 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(GST_MESSAGE_TYPE(m), GST_MESSAGE_EOS);
    gst_message_unref(m);
    gst_object_unref(bus);
    EXPECT_TRUE(hasWarning("No ZQM video resource is allocated\n"));
    EXPECT_TRUE(hasWarning("The video format error\n"));
    EXPECT_EQ(script.creates, 0);
    EXPECT_EQ(count("SetFrame"), 0u);
}

// The size is compared only for accepted caps, so refused rows leave it at 0. The name becomes
// part of the test's name and may hold only letters, digits and underscores.
struct CapsCase {
    const char* name;
    const char* caps;
    bool accepted;
    int width, height;
};

class VideoCaps : public Sinks, public ::testing::WithParamInterface<CapsCase> {};

TEST_P(VideoCaps, SetCapsTable) {
    const CapsCase& c = GetParam();
    GstElement* sink = gst_element_factory_make("zqmvideosink", nullptr);
    g_object_set(sink, "video-format", 2, nullptr);
    // PAUSED activates the pad; an inactive one would refuse every event, and the refusal cases
    // would pass for the wrong reason.
    ASSERT_NE(gst_element_set_state(sink, GST_STATE_PAUSED), GST_STATE_CHANGE_FAILURE);
    GstPad* pad = gst_element_get_static_pad(sink, "sink");
    // GStreamer expects stream-start ahead of caps on a pad.
    gst_pad_send_event(pad, gst_event_new_stream_start("test"));
    GstCaps* caps = gst_caps_from_string(c.caps);
    // The pad returns false when the sink turns the caps down. The event holds its own reference
    // to the caps, so the test's one is dropped below.
    EXPECT_EQ(bool(gst_pad_send_event(pad, gst_event_new_caps(caps))), c.accepted);
    gst_caps_unref(caps);
    if (c.accepted) {
        EXPECT_EQ(GST_VIDEO_SINK_WIDTH(sink), c.width);
        EXPECT_EQ(GST_VIDEO_SINK_HEIGHT(sink), c.height);
    }
    gst_object_unref(pad);
    gst_element_set_state(sink, GST_STATE_NULL);
    gst_object_unref(sink);
}

// Each refused row departs from an accepted one in a single point: size, rate, missing rate or
// pixel format. Pal1080 passes although the test sets video-format to 2, so set-caps does not tie
// the rate to that property.
const CapsCase capsCases[] = {
    {"Ntsc1080", "video/x-raw,format=UYVY,width=1920,height=1080,framerate=30000/1001,pixel-aspect-ratio=1/1",
     true, 1920, 1080},
    {"Pal1080", "video/x-raw,format=UYVY,width=1920,height=1080,framerate=25/1", true, 1920, 1080},
    {"Size720", "video/x-raw,format=UYVY,width=1280,height=720,framerate=30000/1001", false, 0, 0},
    {"Rate30", "video/x-raw,format=UYVY,width=1920,height=1080,framerate=30/1", false, 0, 0},
    {"NoRate", "video/x-raw,format=UYVY,width=1920,height=1080", false, 0, 0},
    {"Yuy2", "video/x-raw,format=YUY2,width=1920,height=1080,framerate=25/1", false, 0, 0},
};
// The lambda names each case after its row, for example Table/VideoCaps.SetCapsTable/Rate30, in
// place of a bare index.
INSTANTIATE_TEST_SUITE_P(Table, VideoCaps, ::testing::ValuesIn(capsCases),
                         [](const ::testing::TestParamInfo<CapsCase>& i) {
                             return std::string(i.param.name);
                         });

} // namespace
