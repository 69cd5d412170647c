// The pad buffer writer on a test pad: cut and refusal rules at the capacity, unit ends with and
// without time records, the one chunk notification and the caps it sets, closing with a partly filled
// buffer, and the decoder variant's capacity from GST_DEC_BUF_EXPANSION.
#include <gstpadwriter/buf_gst_pad.h>

#include <j4sys_capture/LogCapture.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Writes units into pad writers and compares what comes out of a linked pair of real pads with
// what went in. A test opens a writer on the fixture's source pad, fills it through the function
// pointers of bufstream_tt, and ends the unit with an auxinfo record. The push then runs
// synchronously into TestPad's chain function, so the results can be checked as soon as auxinfo
// returns. Tables of cases drive the capacity, time stamp and expansion tests. GStreamer has to be
// initialised before the first fixture creates its pads, which the global environment sees to.
class GstEnvironment : public ::testing::Environment {
public:
    void SetUp() override { gst_init(nullptr, nullptr); }
};
// The variable exists so that the registration runs during static initialisation, before the tests
// start. GoogleTest takes ownership of the environment, so nothing here deletes it.
const auto* const gstEnvironment = ::testing::AddGlobalTestEnvironment(new GstEnvironment);

// A source pad linked to a sink pad that keeps every buffer and notes caps events in order.
class TestPad {
public:
    TestPad() {
        src = gst_pad_new("src", GST_PAD_SRC);
        sink = gst_pad_new("sink", GST_PAD_SINK);
        // The static callbacks find their TestPad through this pointer, so it is set before an
        // event or buffer can arrive.
        gst_pad_set_element_private(sink, this);
        gst_pad_set_chain_function(sink, &TestPad::chain);
        gst_pad_set_event_function(sink, &TestPad::event);
        gst_pad_link(src, sink);
        // Both pads must be active before the pushes below, because an inactive pad refuses data
        // and events as flushing.
        gst_pad_set_active(sink, TRUE);
        gst_pad_set_active(src, TRUE);
        // Stream-start, caps and segment go out in the order GStreamer requires ahead of the first
        // buffer.
        gst_pad_push_event(src, gst_event_new_stream_start("writer"));
        GstCaps* caps = gst_caps_from_string("video/x-h264");
        gst_pad_set_caps(src, caps);
        gst_caps_unref(caps);
        GstSegment segment;
        gst_segment_init(&segment, GST_FORMAT_TIME);
        gst_pad_push_event(src, gst_event_new_segment(&segment));
        // The caps event sent above has already been noted by event(). Clearing the list makes
        // order[0] the first thing a writer causes.
        order.clear();
    }
    ~TestPad() {
        // Each stored buffer holds the reference that chain() received, and it is given back here.
        for (GstBuffer* b : buffers)
            gst_buffer_unref(b);
        gst_pad_set_active(src, FALSE);
        gst_pad_set_active(sink, FALSE);
        gst_object_unref(src);
        gst_object_unref(sink);
    }
    TestPad(const TestPad&) = delete;
    TestPad& operator=(const TestPad&) = delete;

    // Returns a copy, so the result outlives the mapping. An index past the last buffer makes at()
    // throw instead of reading outside the vector.
    std::vector<uint8_t> bytes(size_t i) const {
        GstMapInfo map;
        gst_buffer_map(buffers.at(i), &map, GST_MAP_READ);
        std::vector<uint8_t> v(map.data, map.data + map.size);
        gst_buffer_unmap(buffers.at(i), &map);
        return v;
    }

    GstPad* src;
    GstPad* sink;
    std::vector<GstBuffer*> buffers;
    std::vector<std::string> order;

private:
    static GstFlowReturn chain(GstPad* pad, GstObject*, GstBuffer* buffer) {
        auto* self = static_cast<TestPad*>(gst_pad_get_element_private(pad));
        // A chain function owns the buffer it is given, so storing the pointer takes no further
        // reference.
        self->buffers.push_back(buffer);
        self->order.push_back("buffer " + std::to_string(gst_buffer_get_size(buffer)));
        return GST_FLOW_OK;
    }
    static gboolean event(GstPad* pad, GstObject*, GstEvent* e) {
        auto* self = static_cast<TestPad*>(gst_pad_get_element_private(pad));
        if (GST_EVENT_TYPE(e) == GST_EVENT_CAPS) {
            GstCaps* caps = nullptr;
            // The parsed caps still belong to the event, so they are not unreferenced and are used
            // only before the event is released below. The string is a separate allocation and is
            // freed.
            gst_event_parse_caps(e, &caps);
            gchar* text = gst_caps_to_string(caps);
            self->order.push_back(std::string("caps ") + text);
            g_free(text);
        }
        gst_event_unref(e);
        return TRUE;
    }
};

// Subtracts a base of 2700 ticks and then scales 27 ticks to 1000 ns, truncating. 2700 + 900900
// gives 900900000 / 27 = 33366666.
int64_t translate(void*, int64_t native) {
    return (native - 2700) * 1000 / 27;
}

struct Notified {
    int count = 0;
    GstPad* pad = nullptr;
};

// Sets caps from inside the callback, as an element would once it has learned the stream's
// attributes. Their place in TestPad's order list shows whether the callback ran before the push.
int32_t notify(void* client, int, void*) {
    auto* n = static_cast<Notified*>(client);
    ++n->count;
    GstCaps* caps = gst_caps_from_string("video/x-h264, width=(int)1920");
    gst_pad_set_caps(n->pad, caps);
    gst_caps_unref(caps);
    return 0;
}

// Exposes the writer's private state. The cast holds only for streams opened by the pad writer
// functions.
impl_stream* impl(bufstream_tt* bs) {
    return static_cast<impl_stream*>(bs->Buf_IO_struct);
}

void endUnit(bufstream_tt* bs, int64_t pts) {
    dmux_chunk_info ci;
    std::memset(&ci, 0, sizeof ci);
    ci.PTS = pts;
    bs->auxinfo(bs, 0, DMUX_CHUNK_INFO, &ci, sizeof ci);
}

class PadWriter : public ::testing::Test {
protected:
    // Clears both switches before each test, since the tests that set them do not restore them and
    // the settings would carry over to the next one in the same process.
    void SetUp() override {
        unsetenv("GST_DEBUG_R8710_DISABLED");
        unsetenv("GST_DEC_BUF_EXPANSION");
        notified.pad = pad.src;
    }
    bufstream_tt* open(uint32_t size) {
        return open_buf_gst_pad_demuxer_w(pad.src, size, nullptr, translate, &notified, notify, 3, nullptr);
    }
    LogCapture log;
    TestPad pad;
    Notified notified;
};

// One unit written in a 16-byte writer, then ended.
struct EdgeCase {
    const char* name;
    std::function<uint32_t(bufstream_tt*, uint8_t*)> write; // returns what the last operation returned
    uint32_t returned;
    size_t pushed;
};

class PadWriterEdges : public PadWriter, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(PadWriterEdges, CapacityRules) {
    bufstream_tt* bs = open(16);
    ASSERT_NE(bs, nullptr);
    // One byte more than the capacity, all different and non-zero, so that cut, shifted or
    // unwritten bytes show up in the comparison.
    uint8_t data[17];
    for (int i = 0; i < 17; ++i)
        data[i] = uint8_t(i + 1);
    EXPECT_EQ(GetParam().write(bs, data), GetParam().returned);
    endUnit(bs, 2700 + 27000);
    // One buffer is expected in every case, also for a refused request or an empty unit, which
    // arrive as a buffer of size 0.
    ASSERT_EQ(pad.buffers.size(), 1u);
    EXPECT_EQ(gst_buffer_get_size(pad.buffers[0]), GetParam().pushed);
    // 2700 + 27000 ticks translate to 27000 * 1000 / 27 = 1000000 ns.
    EXPECT_EQ(GST_BUFFER_PTS(pad.buffers[0]), 1000000u);
    EXPECT_FALSE(GST_BUFFER_DURATION_IS_VALID(pad.buffers[0]));
    const std::vector<uint8_t> got = pad.bytes(0);
    EXPECT_EQ(got, std::vector<uint8_t>(data, data + GetParam().pushed));
    close_buf_gst_pad_demuxer(bs, 0);
}

const EdgeCase edgeCases[] = {
    {"RequestExactFit",
     [](bufstream_tt* bs, uint8_t* d) {
         uint8_t* p = bs->request(bs, 16);
         if (!p)
             return 0u;
         std::memcpy(p, d, 16);
         return bs->confirm(bs, 16);
     },
     16, 16},
    {"RequestOneOverRefused",
     [](bufstream_tt* bs, uint8_t*) { return bs->request(bs, 17) == nullptr ? 1u : 0u; }, 1, 0},
    {"RequestBeyondTheRestRefused",
     [](bufstream_tt* bs, uint8_t* d) {
         // 10 of 16 bytes are used, so 6 remain and a request for 7 must fail. The 10 returned
         // here only marks that refusal, and the pushed size shows that the earlier bytes survive
         // it.
         bs->copybytes(bs, d, 10);
         return bs->request(bs, 7) == nullptr ? 10u : 0u;
     },
     10, 10},
    {"CopyOneOverCut", [](bufstream_tt* bs, uint8_t* d) { return bs->copybytes(bs, d, 17); }, 16, 16},
    {"ConfirmOneOverCut",
     [](bufstream_tt* bs, uint8_t* d) {
         uint8_t* p = bs->request(bs, 16);
         std::memcpy(p, d, 16);
         // Confirms one byte more than was requested and copied. The count must be held to 16, or
         // the buffer would claim a byte it has no room for.
         return bs->confirm(bs, 17);
     },
     16, 16},
    {"EmptyUnit", [](bufstream_tt* bs, uint8_t*) { return bs->chunksize(bs); }, 16, 0},
    {"CopyWithoutAHeldBuffer", [](bufstream_tt* bs, uint8_t* d) { return bs->copybytes(bs, d, 5); }, 5, 5},
};

INSTANTIATE_TEST_SUITE_P(Table, PadWriterEdges, ::testing::ValuesIn(edgeCases),
                         [](const ::testing::TestParamInfo<EdgeCase>& i) { return std::string(i.param.name); });

TEST_F(PadWriter, UsableBytesBeforeAnyBufferIsTheCapacity) {
    bufstream_tt* bs = open(4096);
    // Asking for the free space must not allocate, while chunksize() does fetch a buffer. After 3
    // bytes the free space is 4096 - 3 = 4093.
    EXPECT_EQ(bs->usable_bytes(bs), 4096u);
    EXPECT_EQ(impl(bs)->pBuffer, nullptr);
    EXPECT_EQ(bs->chunksize(bs), 4096u);
    EXPECT_NE(impl(bs)->pBuffer, nullptr);
    bs->copybytes(bs, reinterpret_cast<uint8_t*>(const_cast<char*>("abc")), 3);
    EXPECT_EQ(bs->usable_bytes(bs), 4093u);
    close_buf_gst_pad_demuxer(bs, 0);
}

TEST_F(PadWriter, FirstChunkNotifiedOnceAndItsCapsGoAheadOfThatBuffer) {
    bufstream_tt* bs = open(64);
    for (int unit = 0; unit < 3; ++unit) {
        bs->copybytes(bs, reinterpret_cast<uint8_t*>(const_cast<char*>("unit")), 4);
        endUnit(bs, 2700 + unit * 900900);
    }
    // A seek flushes the pads; the writer stays and is not notified again.
    gst_pad_push_event(pad.src, gst_event_new_flush_start());
    gst_pad_push_event(pad.src, gst_event_new_flush_stop(TRUE));
    // Flush-stop discards the segment kept on the pad, so a new one has to precede the next
    // buffer.
    GstSegment segment;
    gst_segment_init(&segment, GST_FORMAT_TIME);
    gst_pad_push_event(pad.src, gst_event_new_segment(&segment));
    bs->copybytes(bs, reinterpret_cast<uint8_t*>(const_cast<char*>("after")), 5);
    endUnit(bs, 2700 + 27000000);
    EXPECT_EQ(notified.count, 1);
    ASSERT_EQ(pad.buffers.size(), 4u);
    ASSERT_GE(pad.order.size(), 2u);
    EXPECT_EQ(pad.order[0], "caps video/x-h264, width=(int)1920");
    EXPECT_EQ(pad.order[1], "buffer 4");
    EXPECT_EQ(GST_BUFFER_PTS(pad.buffers[1]), 33366666u);
    EXPECT_EQ(GST_BUFFER_PTS(pad.buffers[3]), 1000000000u);
    close_buf_gst_pad_demuxer(bs, 0);
}

struct StampCase {
    const char* name;
    bool record;
    int32_t mode;
    bool stamped;
};

class PadWriterStamps : public PadWriter, public ::testing::WithParamInterface<StampCase> {};

TEST_P(PadWriterStamps, TimeStampRecordPushesAlways) {
    bufstream_tt* bs = open(32);
    bs->copybytes(bs, reinterpret_cast<uint8_t*>(const_cast<char*>("pcm!")), 4);
    // The record's times are used as they stand: PTS 5000 and duration 45000 - 5000 = 40000. Had
    // they gone through translate(), 5000 would have become 85185.
    sample_info_struct si{5000, 45000, 0, GetParam().mode};
    bs->auxinfo(bs, 0, TIME_STAMP_INFO, GetParam().record ? &si : nullptr, sizeof si);
    ASSERT_EQ(pad.buffers.size(), 1u);
    EXPECT_EQ(gst_buffer_get_size(pad.buffers[0]), 4u);
    if (GetParam().stamped) {
        EXPECT_EQ(GST_BUFFER_PTS(pad.buffers[0]), 5000u);
        EXPECT_EQ(GST_BUFFER_DURATION(pad.buffers[0]), 40000u);
    } else {
        EXPECT_FALSE(GST_BUFFER_PTS_IS_VALID(pad.buffers[0]));
        EXPECT_FALSE(GST_BUFFER_DURATION_IS_VALID(pad.buffers[0]));
    }
    // Time records never reach the chunk notification; other ids push nothing.
    bs->auxinfo(bs, 0, SAMPLE_INFO, &si, sizeof si);
    bs->auxinfo(bs, 0, 0x1234, nullptr, 0);
    EXPECT_EQ(pad.buffers.size(), 1u);
    EXPECT_EQ(notified.count, 0);
    close_buf_gst_pad_demuxer(bs, 0);
}

const StampCase stampCases[] = {
    {"ModeZero", true, 0, true},
    {"ModeOne", true, 1, false},
    {"NoRecord", false, 0, false},
};
INSTANTIATE_TEST_SUITE_P(Table, PadWriterStamps, ::testing::ValuesIn(stampCases),
                         [](const ::testing::TestParamInfo<StampCase>& i) { return std::string(i.param.name); });

TEST_F(PadWriter, ClosingDropsAPartlyFilledBuffer) {
    bufstream_tt* bs = open(32);
    bs->copybytes(bs, reinterpret_cast<uint8_t*>(const_cast<char*>("half")), 4);
    // The extra reference keeps the buffer alive beyond the close so that its count can be read. A
    // count of 1 then means that the writer gave up its own.
    GstBuffer* held = gst_buffer_ref(impl(bs)->pBuffer);
    close_buf_gst_pad_demuxer(bs, 0);
    EXPECT_TRUE(pad.buffers.empty());
    EXPECT_EQ(GST_MINI_OBJECT_REFCOUNT_VALUE(held), 1);
    gst_buffer_unref(held);
    EXPECT_TRUE(log.contains("GSTPLUGINS 103: gstdemuxfilesrcbase : bugfix r8710 is enabled"));
}

TEST_F(PadWriter, ClosingKeepsThePartlyFilledBufferWithTheR8710Switch) {
    setenv("GST_DEBUG_R8710_DISABLED", "", 1);
    bufstream_tt* bs = open(32);
    bs->copybytes(bs, reinterpret_cast<uint8_t*>(const_cast<char*>("half")), 4);
    GstBuffer* held = gst_buffer_ref(impl(bs)->pBuffer);
    close_buf_gst_pad_demuxer(bs, 0);
    EXPECT_TRUE(pad.buffers.empty());
    // The writer let go of the buffer without releasing its reference.
    EXPECT_EQ(GST_MINI_OBJECT_REFCOUNT_VALUE(held), 2);
    // Two releases are needed, one for the test's own reference and one for the reference the
    // writer left behind.
    gst_buffer_unref(held);
    gst_buffer_unref(held);
    EXPECT_TRUE(log.contains("GSTPLUGINS 103: gstdemuxfilesrcbase : bugfix r8710 is disabled"));
}

TEST_F(PadWriter, FailedPushIsKeptForTheElementAndWritingGoesOn) {
    bufstream_tt* bs = open(32);
    // With no peer the push fails and still consumes the buffer. The first unit is therefore gone
    // for good, and only the one written after relinking arrives.
    gst_pad_unlink(pad.src, pad.sink);
    bs->copybytes(bs, reinterpret_cast<uint8_t*>(const_cast<char*>("lost")), 4);
    endUnit(bs, 2700);
    EXPECT_EQ(buf_gst_pad_demuxer_last_flow(bs), GST_FLOW_NOT_LINKED);
    gst_pad_link(pad.src, pad.sink);
    bs->copybytes(bs, reinterpret_cast<uint8_t*>(const_cast<char*>("kept")), 4);
    endUnit(bs, 2700);
    EXPECT_EQ(buf_gst_pad_demuxer_last_flow(bs), GST_FLOW_OK);
    EXPECT_EQ(pad.buffers.size(), 1u);
    close_buf_gst_pad_demuxer(bs, 0);
}

struct ExpansionCase {
    const char* name;
    const char* value; // null: unset
    uint32_t capacity; // of a 1000-byte decoder writer
};

class DecoderWriter : public PadWriter, public ::testing::WithParamInterface<ExpansionCase> {};

TEST_P(DecoderWriter, CapacityFromTheExpansionRate) {
    // The variable is set before opening because the capacity is checked right after. "2" gives
    // 1000 * 2 = 2000, and unusable values fall back to 10000.
    if (GetParam().value)
        setenv("GST_DEC_BUF_EXPANSION", GetParam().value, 1);
    bufstream_tt* bs = open_buf_gst_pad_decoder_w(pad.src, 1000, 0, nullptr, nullptr, nullptr);
    ASSERT_NE(bs, nullptr);
    EXPECT_EQ(bs->usable_bytes(bs), GetParam().capacity);
    EXPECT_TRUE(log.contains("GSTPLUGINS 100: gstdecoderbase : Decoder buffer expansion rate is " +
                             std::to_string(GetParam().capacity / 1000)));
    // A chunk record stamps and pushes without any notification.
    bs->copybytes(bs, reinterpret_cast<uint8_t*>(const_cast<char*>("pic")), 3);
    endUnit(bs, 27000);
    ASSERT_EQ(pad.buffers.size(), 1u);
    // Without a translate function the record's PTS is taken unchanged. The fixture's translate()
    // would have turned 27000 into 900000.
    EXPECT_EQ(GST_BUFFER_PTS(pad.buffers[0]), 27000u);
    close_buf_gst_pad_decoder(bs, 0);
    EXPECT_TRUE(log.contains("GSTPLUGINS 103: gstdecoderbase : bugfix r8710 is enabled"));
}

const ExpansionCase expansionCases[] = {
    {"Unset", nullptr, 10000}, {"Zero", "0", 10000}, {"Negative", "-3", 10000},
    {"NotANumber", "x", 10000}, {"Two", "2", 2000},
};
INSTANTIATE_TEST_SUITE_P(Table, DecoderWriter, ::testing::ValuesIn(expansionCases),
                         [](const ::testing::TestParamInfo<ExpansionCase>& i) { return std::string(i.param.name); });

} // namespace
