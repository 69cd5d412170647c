// The video adapter on a scripted decoder: the frame-rate code table, the stamping rules (smallest
// input time first, one frame on each, an error-flagged picture's slot consumed), the drain at EOS, a
// frame rate of 0 and a feed that consumes nothing.
#include <fixtures/media/GstTestSupport.h>

#include <gstdecodebase/decoder.h>

#include <cstring>
#include <deque>

namespace {

// GoogleTest takes ownership of the environment, and this static initialiser registers it before
// the tests are run.
const auto* const gstEnvironment = ::testing::AddGlobalTestEnvironment(new gsttest::GstEnvironment);

// A decoder whose answers are scripted: each feed consumes `consume` bytes (-1: all) and leaves the
// next state of `states`; the drain gives `delayed` more pictures.
struct Script {
    // Taken from the front, one per feed. Once the queue is empty a feed reports SEQ_HDR_FLAG
    // alone, which brings no picture.
    std::deque<uint32_t> states;
    int consume = -1;
    int rateCode = 4;
    int delayed = 0;
    // Left by the last feed or drain call and handed out through CLEAN_PARSE_STATE.
    uint32_t state = 0;
    int feeds = 0;
    seq_params_t seq{};
    pic_params_t pic{};
};

// The decoder callbacks are plain functions, so they reach the running test's script through this
// pointer. It is set from SetUp to TearDown; a feed outside that span would dereference null.
Script* script = nullptr;

// Null data is the drain request: with delayed at 2 the calls return 2, 1 and then 0, the last one
// with the state cleared so that no further picture is reported. With data, the result is the
// number of bytes taken, capped at size.
uint32_t scriptedCopy(bufstream_tt*, uint8_t* data, uint32_t size) {
    if (!data) {
        if (script->delayed == 0) {
            script->state = 0;
            return 0;
        }
        script->state = PARSE_DONE_FLAG | PIC_DECODED_FLAG | PIC_FULL_FLAG | PIC_VALID_FLAG;
        return uint32_t(script->delayed--);
    }
    ++script->feeds;
    script->state = script->states.empty() ? SEQ_HDR_FLAG : script->states.front();
    if (!script->states.empty())
        script->states.pop_front();
    return script->consume < 0 ? size : std::min(uint32_t(script->consume), size);
}

uint32_t scriptedAux(bufstream_tt*, uint32_t, uint32_t id, void* ptr, uint32_t) {
    switch (id) {
    case CLEAN_PARSE_STATE:
        return script->state;
    case GET_SEQ_PARAMSP:
        // Filled in at the moment of the request, so a rateCode changed after prepare still
        // counts; FrameRateCodes depends on that.
        script->seq = {64, 16, script->rateCode, 0, 0, 0};
        *static_cast<const seq_params_t**>(ptr) = &script->seq;
        return 0;
    case GET_PIC_PARAMSP:
        *static_cast<const pic_params_t**>(ptr) = &script->pic;
        return 0;
    case GET_PIC: {
        auto* f = static_cast<frame_tt*>(ptr);
        // Two bytes per pixel: a 64 by 16 picture fills 2048 bytes, the buffer size the first test
        // expects.
        std::memset(f->plane[0], 0x80, size_t(f->width) * size_t(f->height) * 2);
        return 0;
    }
    default:
        return 0;
    }
}

void scriptedDone(bufstream_tt*, int32_t) {}
void scriptedFree(bufstream_tt* bs) { delete bs; }

class ScriptedVideoDecoder : public MC_VideoDecoder {
public:
    ScriptedVideoDecoder() : MC_VideoDecoder(nullptr, nullptr) {}
    // By the time this runs, TearDown or FrameRateCodes has already called shutdown, so shutdown
    // has to bear being repeated.
    ~ScriptedVideoDecoder() override { MC_VideoDecoder::shutdown(); }
    bufstream_tt* openDecoder() override {
        // Released by scriptedFree with delete, so the two must change together.
        auto* bs = new bufstream_tt();
        bs->copybytes = scriptedCopy;
        bs->auxinfo = scriptedAux;
        bs->done = scriptedDone;
        bs->free = scriptedFree;
        return bs;
    }
};

class VideoAdapter : public ::testing::Test {
protected:
    void SetUp() override {
        script = &s;
        src = gst_pad_new("src", GST_PAD_SRC);
        sink = gst_pad_new("sink", GST_PAD_SINK);
        gst_pad_set_element_private(sink, this);
        // A chain function owns the buffer it is given, so the pointer is kept without another
        // reference and released in TearDown.
        gst_pad_set_chain_function(sink, [](GstPad* pad, GstObject*, GstBuffer* b) {
            static_cast<VideoAdapter*>(gst_pad_get_element_private(pad))->out.push_back(b);
            return GST_FLOW_OK;
        });
        gst_pad_link(src, sink);
        gst_pad_set_active(sink, TRUE);
        gst_pad_set_active(src, TRUE);
        // GStreamer expects stream-start and then a segment on a pad before its first buffer.
        gst_pad_push_event(src, gst_event_new_stream_start("video"));
        GstSegment segment;
        gst_segment_init(&segment, GST_FORMAT_TIME);
        gst_pad_push_event(src, gst_event_new_segment(&segment));
        adapter.prepare(nullptr, src, [](void* arg) { ++*static_cast<int*>(arg); }, &callbacks);
    }
    void TearDown() override {
        // The adapter goes first, while the script and both pads still exist.
        adapter.shutdown();
        for (GstBuffer* b : out)
            gst_buffer_unref(b);
        gst_pad_set_active(src, FALSE);
        gst_pad_set_active(sink, FALSE);
        gst_object_unref(src);
        gst_object_unref(sink);
        script = nullptr;
    }
    // The contents stay unset because the scripted decoder looks at the size alone. The test keeps
    // its own reference and drops it after the call.
    void push(GstClockTime pts, size_t size = 100) {
        GstBuffer* b = gst_buffer_new_allocate(nullptr, size, nullptr);
        GST_BUFFER_PTS(b) = pts;
        adapter.pushData(b);
        gst_buffer_unref(b);
    }

    Script s;
    GstPad* src = nullptr;
    GstPad* sink = nullptr;
    ScriptedVideoDecoder adapter;
    std::vector<GstBuffer*> out;
    int callbacks = 0;
};

constexpr uint32_t Header = SEQ_HDR_FLAG | PARSE_DONE_FLAG;
// The full set of flags for a finished picture; tests add PIC_ERROR_FLAG to it for a damaged one.
constexpr uint32_t Picture = SEQ_HDR_FLAG | PARSE_DONE_FLAG | PIC_DECODED_FLAG | PIC_FULL_FLAG | PIC_VALID_FLAG;

// Six feeds and two drained pictures make five picture slots, of which the second is
// error-flagged, so four buffers come out.
TEST_F(VideoAdapter, StampsFromTheSmallestTimeAndSkipsErrorPicturesWithTheirSlot) {
    s.states = {Header, SEQ_HDR_FLAG, SEQ_HDR_FLAG, Picture, Picture | PIC_ERROR_FLAG, Picture};
    s.delayed = 2;
    push(300000000); // the header's chunk, consumed by the search
    EXPECT_EQ(callbacks, 1);
    video_decoder_data_attr a{};
    ASSERT_EQ(adapter.getDataAttr(&a), 0);
    EXPECT_EQ(a.width, 64);
    EXPECT_EQ(a.frameRateNumerator, 30000);
    EXPECT_EQ(a.frameRateDenominator, 1001);
    push(200000000);
    push(100000000); // the smallest before the first picture
    push(400000000); // first picture
    push(500000000); // error-flagged: no buffer, its slot consumed
    push(600000000);
    adapter.eos();   // two delayed pictures
    ASSERT_EQ(out.size(), 4u);
    // One frame at 30000/1001 lasts 1001/30000 s, cut down to whole nanoseconds. The jump from the
    // first stamp to the second is two frames, the gap left by the damaged picture.
    const GstClockTime fd = 33366666;
    const GstClockTime expected[] = {100000000, 100000000 + 2 * fd, 100000000 + 3 * fd, 100000000 + 4 * fd};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(GST_BUFFER_PTS(out[i]), expected[i]) << i;
        EXPECT_EQ(GST_BUFFER_DURATION(out[i]), fd);
        EXPECT_EQ(gst_buffer_get_size(out[i]), 64u * 16 * 2);
    }
}

struct CodeCase {
    int code;
    int32_t num, den;
};

TEST_F(VideoAdapter, FrameRateCodes) {
    // Codes 0, 10 and 15 are expected to give the same 30000/1000 as code 5.
    const CodeCase cases[] = {{1, 24000, 1001}, {4, 30000, 1001}, {5, 30000, 1000}, {9, 48000, 1000},
                              {0, 30000, 1000}, {10, 30000, 1000}, {15, 30000, 1000}};
    for (const CodeCase& c : cases) {
        // A new decoder for each case, so that the header search runs again. It has no callback
        // and shares the fixture's source pad.
        ScriptedVideoDecoder fresh;
        fresh.prepare(nullptr, src, nullptr, nullptr);
        s.rateCode = c.code;
        s.states = {Header};
        GstBuffer* b = gst_buffer_new_allocate(nullptr, 10, nullptr);
        fresh.pushData(b);
        gst_buffer_unref(b);
        video_decoder_data_attr a{};
        ASSERT_EQ(fresh.getDataAttr(&a), 0);
        EXPECT_EQ(a.frameRateNumerator, c.num) << c.code;
        EXPECT_EQ(a.frameRateDenominator, c.den) << c.code;
        fresh.shutdown();
    }
}

TEST_F(VideoAdapter, FrameRateZeroFromCapsTakesTheDefaultAndNoSearchRuns) {
    video_decoder_data_attr a{64, 16, 0, 1, 0x59565955};
    adapter.setDataAttr(&a);
    s.states = {Picture, Picture};
    push(0);
    push(40000000);
    EXPECT_EQ(callbacks, 0);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(GST_BUFFER_DURATION(out[0]), 33366666u);
    // The second stamp is the first plus one frame, not the chunk's own 40000000.
    EXPECT_EQ(GST_BUFFER_PTS(out[1]), 33366666u);
}

TEST_F(VideoAdapter, AFeedThatConsumesNothingEndsTheChunk) {
    video_decoder_data_attr a{64, 16, 25, 1, 0x59565955};
    adapter.setDataAttr(&a);
    s.consume = 0;
    s.states = {Picture};
    push(0, 10); // one feed, then the chunk is given up instead of spinning
    EXPECT_EQ(s.feeds, 1);
    ASSERT_EQ(out.size(), 1u);
    // 25/1 gives 40 ms a frame; the picture reported by the feed that took nothing is still
    // output.
    EXPECT_EQ(GST_BUFFER_DURATION(out[0]), 40000000u);
    // A decoder that takes 3 bytes of 10 is fed until the chunk is gone.
    s.consume = 3;
    s.feeds = 0;
    push(40000000, 10);
    // Feeds of 3, 3, 3 and 1 bytes.
    EXPECT_EQ(s.feeds, 4);
}

TEST_F(VideoAdapter, AFlushRestartsTheStampsFromTheNextChunks) {
    video_decoder_data_attr a{64, 16, 25, 1, 0x59565955};
    adapter.setDataAttr(&a);
    s.states = {Picture, Picture};
    push(0);
    adapter.flush();
    // Replaces the Picture left over from before the flush. The first new chunk brings no picture,
    // so both times are known when the second one does, and the smaller is used.
    s.states = {SEQ_HDR_FLAG, Picture};
    push(9000000000);
    push(8000000000);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(GST_BUFFER_PTS(out[1]), 8000000000u);
}

} // namespace
