// The decoder elements: whole files through the file sources and the decoders against ffmpeg's decode;
// caps, times and negotiation with the elements driven through their pads; hostile chunks and a fuzz
// run of mutated units.
#include <fixtures/media/GstTestSupport.h>
#include <fixtures/media/MediaSupport.h>

#include <gstdecodebase/gstdecoderbase.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <tuple>

namespace {

using namespace mediatest;

// GoogleTest takes ownership of the environment and runs its set-up before the first test. It is
// registered while statics are initialised, so it is in place before the test run starts.
const auto* const gstEnvironment = ::testing::AddGlobalTestEnvironment(new gsttest::GstEnvironment);

// A decoder element between a test source pad and a test sink pad that keeps what comes out.
class Driven {
public:
    // If the factory is unknown, element and the pads stay null and the destructor returns at
    // once. A test that wants a clear failure checks element itself.
    explicit Driven(const char* factory) {
        element = gst_element_factory_make(factory, nullptr);
        if (!element)
            return;
        src = gst_pad_new("testsrc", GST_PAD_SRC);
        sink = gst_pad_new("testsink", GST_PAD_SINK);
        // The callbacks are static, so this pointer is their only way back to the object. It has
        // to be set before the pad can receive anything.
        gst_pad_set_element_private(sink, this);
        gst_pad_set_chain_function(sink, &Driven::chain);
        gst_pad_set_event_function(sink, &Driven::event);
        gst_pad_set_query_function(sink, &Driven::query);
        // gst_element_get_static_pad returns a reference of its own, which the destructor gives
        // back.
        decSink = gst_element_get_static_pad(element, "sink");
        decSrc = gst_element_get_static_pad(element, "src");
        gst_pad_link(src, decSink);
        gst_pad_link(decSrc, sink);
        // These two pads belong to no element, so no state change activates them, and an inactive
        // pad refuses data as flushing. The sink pad is active before the decoder goes to PAUSED,
        // so output can be received from the start.
        gst_pad_set_active(src, TRUE);
        gst_pad_set_active(sink, TRUE);
        gst_element_set_state(element, GST_STATE_PAUSED);
    }
    ~Driven() {
        if (!element)
            return;
        // The element goes to NULL first. It must not be disposed of in a higher state, and after
        // this it no longer pushes into the pads and members released below.
        gst_element_set_state(element, GST_STATE_NULL);
        gst_pad_set_active(src, FALSE);
        gst_pad_set_active(sink, FALSE);
        for (GstBuffer* b : buffers)
            gst_buffer_unref(b);
        if (caps)
            gst_caps_unref(caps);
        gst_object_unref(decSink);
        gst_object_unref(decSrc);
        gst_object_unref(src);
        gst_object_unref(sink);
        gst_object_unref(element);
    }
    // A copy would release every reference twice, and the sink pad would still point at the first
    // object.
    Driven(const Driven&) = delete;
    Driven& operator=(const Driven&) = delete;

    // stream-start, the caps (refused: false) and a segment.
    // Without caps text no caps event is sent: the decoder finds the stream's sequence itself.
    bool start(const char* capsText) {
        // GStreamer wants the sticky events in this order: stream-start, then caps, then segment,
        // all before the first buffer.
        gst_pad_push_event(src, gst_event_new_stream_start("test"));
        // Stays true when there is no caps text, since then nothing was offered that could be
        // refused.
        bool accepted = true;
        if (capsText) {
            GstCaps* c = gst_caps_from_string(capsText);
            // The event holds its own reference to the caps and the push takes the event over, so
            // only the local caps reference remains to be dropped.
            accepted = gst_pad_push_event(src, gst_event_new_caps(c));
            gst_caps_unref(c);
        }
        segment();
        return accepted;
    }
    // Sends a plain time segment: rate 1, starting at 0, with no stop. start() ends with it, and
    // tests send another one in mid-stream to see how the decoder takes up its times again.
    void segment() {
        GstSegment s;
        gst_segment_init(&s, GST_FORMAT_TIME);
        gst_pad_push_event(src, gst_event_new_segment(&s));
    }
    // Copies the bytes into a new buffer and calls the decoder's chain function directly, so the
    // result is the decoder's own. This bypasses src and with it the resending of sticky events
    // that gst_pad_push does before a buffer. The test of refused caps therefore pushes through
    // src instead.
    GstFlowReturn push(const std::vector<uint8_t>& bytes, GstClockTime pts) {
        GstBuffer* b = gst_buffer_new_memdup(bytes.data(), bytes.size());
        GST_BUFFER_PTS(b) = pts;
        return gst_pad_chain(decSink, b);
    }
    // Goes through the src pad, so the decoder handles it like an upstream end of stream. Pictures
    // it still holds come out before this returns.
    void eos() { gst_pad_push_event(src, gst_event_new_eos()); }

    GstElement* element = nullptr;
    GstPad* src = nullptr;
    GstPad* sink = nullptr;
    GstPad* decSink = nullptr;
    GstPad* decSrc = nullptr;
    // Owned references in order of arrival, since a chain function takes over the buffer it is
    // given. The destructor releases them.
    std::vector<GstBuffer*> buffers;
    // One entry for each thing that reaches the sink pad: the event's type name, or "buffer". It
    // lets a test check the order of events against data, which buffers alone cannot show.
    std::vector<std::string> order;
    // The caps of the latest caps event, with a reference held. Null means that the decoder has
    // not announced any output format.
    GstCaps* caps = nullptr;

private:
    static GstFlowReturn chain(GstPad* pad, GstObject*, GstBuffer* b) {
        auto* self = static_cast<Driven*>(gst_pad_get_element_private(pad));
        self->buffers.push_back(b);
        self->order.push_back("buffer");
        // Downstream always accepts here, so a result other than OK from push() does not come from
        // this pad.
        return GST_FLOW_OK;
    }
    // Any caps are welcome, also a change of them.
    static gboolean query(GstPad* pad, GstObject* parent, GstQuery* q) {
        // The sink pad has no template, so the default handler would fall back to the pad's
        // current caps once they are set and turn down a different format. Answering both caps
        // queries here keeps a change of format possible.
        if (GST_QUERY_TYPE(q) == GST_QUERY_ACCEPT_CAPS) {
            gst_query_set_accept_caps_result(q, TRUE);
            return TRUE;
        }
        if (GST_QUERY_TYPE(q) == GST_QUERY_CAPS) {
            GstCaps* any = gst_caps_new_any();
            gst_query_set_caps_result(q, any);
            // The query keeps its own reference to the result, so the local one is dropped.
            gst_caps_unref(any);
            return TRUE;
        }
        return gst_pad_query_default(pad, parent, q);
    }
    static gboolean event(GstPad* pad, GstObject*, GstEvent* e) {
        auto* self = static_cast<Driven*>(gst_pad_get_element_private(pad));
        self->order.push_back(GST_EVENT_TYPE_NAME(e));
        if (GST_EVENT_TYPE(e) == GST_EVENT_CAPS) {
            GstCaps* c = nullptr;
            // The parsed caps are only borrowed from the event. The reference has to be taken
            // before the event is released at the end of this function.
            gst_event_parse_caps(e, &c);
            if (self->caps)
                gst_caps_unref(self->caps);
            self->caps = gst_caps_ref(c);
        }
        // An event function owns its event, as the chain function owns its buffer. Events of every
        // type are answered with TRUE.
        gst_event_unref(e);
        return TRUE;
    }
};

// Demuxes one stream of a file completely into memory. Only that stream is prepared, so its
// collector is out[0]. A failed open or prepare, or a pushAll() result of zero or less, gives an
// empty vector, so callers check the size before they index.
std::vector<Unit> demuxUnits(Family family, const std::string& file, int stream) {
    AnyDemuxer d(family);
    std::vector<std::unique_ptr<Collector>> out;
    if (d.open(file) != 0 || d.prepare({stream}, out) != 0 || d.pushAll() <= 0)
        return {};
    return std::move(out[0]->units);
}

// Strict equality and not intersection: an additional or absent field makes it false. Null caps
// give false too, so a test can pass a format that was never announced.
bool capsEqual(GstCaps* caps, const char* text) {
    GstCaps* expected = gst_caps_from_string(text);
    const bool equal = caps && gst_caps_is_equal(caps, expected);
    gst_caps_unref(expected);
    return equal;
}

// ---- registry, details and state changes -------------------------------------------------------------

struct DetailsCase {
    const char* name;
    const char* longName;
    const char* klass;
    const char* description; // also the plug-in's and the debug category's
    const char* sinkCaps;    // what the sink template takes, one fixed example
    const char* srcCaps;
};

// The two caps of a row are each held against their own pad's template, so they need not belong to
// one stream. The AAC row has 2 channels at 44100 going in and 1 channel at 32000 coming out.
const DetailsCase detailsCases[] = {
    {"mpeg2videodecoder", "Mpeg2VideoDecoder", "Decoder/Video", "MPEG-2 video stream decoder",
     "video/mpeg, mpegversion=2, framerate=30000/1001",
     "video/x-raw, format=UYVY, width=1920, height=1080, framerate=25/1"},
    {"h264decoder", "H264Decoder", "Decoder/Video", "H.264/AVC video stream decoder",
     "video/x-h264, framerate=25/1", "video/x-raw, format=UYVY, width=1920, height=1080, framerate=25/1"},
    {"mpeg4videodecoder", "Mpeg4VideoDecoder", "Decoder/Video", "MPEG-4 video stream decoder",
     "video/mpeg, mpegversion=4, framerate=25/1",
     "video/x-raw, format=UYVY, width=720, height=480, framerate=25/1"},
    {"ac3decoder", "AC3Decoder", "Decoder/Audio", "AC3 stream decoder", "audio/x-ac3, channels=6, rate=48000",
     "audio/x-raw, format=S16LE, layout=interleaved, channels=2, rate=48000"},
    {"aacdecoder", "AACDecoder", "Decoder/Audio", "AAC stream decoder",
     "audio/mpeg, mpegversion=4, channels=2, rate=44100",
     "audio/x-raw, format=S16LE, layout=interleaved, channels=1, rate=32000"},
};

class Details : public ::testing::TestWithParam<DetailsCase> {};

TEST_P(Details, NamesKlassRankTemplatesAndDebugCategory) {
    const DetailsCase& c = GetParam();
    // The factory comes with a reference, released at the end of the test; the plug-in fetched
    // from it further down has its own.
    GstElementFactory* f = gst_element_factory_find(c.name);
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(gst_element_factory_get_metadata(f, GST_ELEMENT_METADATA_LONGNAME), c.longName);
    EXPECT_STREQ(gst_element_factory_get_metadata(f, GST_ELEMENT_METADATA_KLASS), c.klass);
    EXPECT_STREQ(gst_element_factory_get_metadata(f, GST_ELEMENT_METADATA_DESCRIPTION), c.description);
    // Only the presence of an address sign in the author field is checked, not the text.
    EXPECT_NE(std::string(gst_element_factory_get_metadata(f, GST_ELEMENT_METADATA_AUTHOR)).find('@'),
              std::string::npos);
    // Never auto-plugged: the players make them by name.
    EXPECT_EQ(gst_plugin_feature_get_rank(GST_PLUGIN_FEATURE(f)), guint(GST_RANK_NONE));
    GstPlugin* plugin = gst_plugin_feature_get_plugin(GST_PLUGIN_FEATURE(f));
    ASSERT_NE(plugin, nullptr);
    EXPECT_STREQ(gst_plugin_get_name(plugin), c.name);
    EXPECT_STREQ(gst_plugin_get_description(plugin), c.description);
    EXPECT_STREQ(gst_plugin_get_version(plugin), "0.10.0");
    EXPECT_STREQ(gst_plugin_get_license(plugin), "Proprietary");
    EXPECT_STREQ(gst_plugin_get_source(plugin), "gstreamer-qira-plugin-package");
    EXPECT_STREQ(gst_plugin_get_package(plugin), "gstreamer-qira-plugin-package");
    gst_object_unref(plugin);
    // Keyed by template name. The size of exactly 2, together with the two lookups, shows that
    // there is a sink and a src template and no third one.
    std::map<std::string, const GstStaticPadTemplate*> templates;
    for (const GList* l = gst_element_factory_get_static_pad_templates(f); l; l = l->next) {
        auto* t = static_cast<const GstStaticPadTemplate*>(l->data);
        EXPECT_EQ(t->presence, GST_PAD_ALWAYS) << t->name_template;
        templates[t->name_template] = t;
    }
    ASSERT_EQ(templates.size(), 2u);
    ASSERT_TRUE(templates.count("sink") && templates.count("src"));
    EXPECT_EQ(templates["sink"]->direction, GST_PAD_SINK);
    EXPECT_EQ(templates["src"]->direction, GST_PAD_SRC);
    for (const auto& [pad, text] :
         {std::pair<const char*, const char*>{"sink", c.sinkCaps}, {"src", c.srcCaps}}) {
        // The cast is needed because GStreamer takes a non-const template: it caches the parsed
        // caps inside the static structure.
        GstCaps* templ = gst_static_pad_template_get_caps(const_cast<GstStaticPadTemplate*>(templates[pad]));
        GstCaps* example = gst_caps_from_string(text);
        // Intersecting is enough, since the template holds ranges and the example is one point in
        // them. Width 1920, for instance, only has to lie within the allowed widths.
        EXPECT_TRUE(gst_caps_can_intersect(templ, example)) << pad << ": " << gst_caps_to_string(templ);
        gst_caps_unref(example);
        gst_caps_unref(templ);
    }
    // The element's creation made its debug category.
    GstElement* e = gst_element_factory_create(f, nullptr);
    ASSERT_NE(e, nullptr);
    // Looked up on the class, so the property is checked for existence only, not for its value.
    EXPECT_NE(g_object_class_find_property(G_OBJECT_GET_CLASS(e), "silent"), nullptr);
    gst_object_unref(e);
    // This looks a category up by name and does not create one, so null would mean that nothing
    // has registered it. That is why it is asked after the element was made.
    GstDebugCategory* category = _gst_debug_get_category(c.name);
    ASSERT_NE(category, nullptr);
    EXPECT_STREQ(gst_debug_category_get_description(category), c.description);
    gst_object_unref(f);
}

INSTANTIATE_TEST_SUITE_P(Table, Details, ::testing::ValuesIn(detailsCases),
                         [](const ::testing::TestParamInfo<DetailsCase>& i) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique within the suite. The factory names meet both.
                             return std::string(i.param.name);
                         });

// The parent class's NULL to READY, refused for one chosen element.
GstElement* refusedElement = nullptr;
// Holds GstElement's own change_state while refusingChangeState stands in its place, so that every
// call not refused can be passed on.
GstStateChangeReturn (*parentChangeState)(GstElement*, GstStateChange) = nullptr;
// Refuses a single transition of a single element. Other elements, and other transitions of the
// same element, behave as usual while the function is installed.
GstStateChangeReturn refusingChangeState(GstElement* e, GstStateChange t) {
    if (e == refusedElement && t == GST_STATE_CHANGE_NULL_TO_READY)
        return GST_STATE_CHANGE_FAILURE;
    return parentChangeState(e, t);
}

// Follows the pDecoder pointer through the states, for one video and one audio element. Comparing
// pointers, and not just testing for null, shows whether the adapter was kept or replaced.
TEST(DecoderState, AdapterLivesFromReadyDownToNull) {
    for (const char* factory : {"mpeg2videodecoder", "aacdecoder"}) {
        GstElement* e = gst_element_factory_make(factory, nullptr);
        ASSERT_NE(e, nullptr);
        GstDecoderBase* base = GST_DECODER_BASE(e);
        EXPECT_EQ(base->pDecoder, nullptr) << factory;
        ASSERT_EQ(gst_element_set_state(e, GST_STATE_READY), GST_STATE_CHANGE_SUCCESS);
        void* const first = base->pDecoder;
        EXPECT_NE(first, nullptr) << factory;
        ASSERT_EQ(gst_element_set_state(e, GST_STATE_PAUSED), GST_STATE_CHANGE_SUCCESS);
        ASSERT_EQ(gst_element_set_state(e, GST_STATE_READY), GST_STATE_CHANGE_SUCCESS);
        // Going down from PAUSED to READY must keep the same adapter; only the step to NULL
        // removes it.
        EXPECT_EQ(base->pDecoder, first) << factory;
        ASSERT_EQ(gst_element_set_state(e, GST_STATE_NULL), GST_STATE_CHANGE_SUCCESS);
        EXPECT_EQ(base->pDecoder, nullptr) << factory;

        // The parent's NULL to READY fails: the element stays in NULL with the adapter it made, and the
        // next NULL to READY takes that one instead of making another.
        GstElementClass* elementClass = GST_ELEMENT_CLASS(g_type_class_peek(GST_TYPE_ELEMENT));
        // The swap is made in the class structure of GstElement itself. Derived classes copied
        // their function pointers when they were initialised, so they still run their own handler
        // first and meet the refusal only when they chain up to the parent.
        parentChangeState = elementClass->change_state;
        refusedElement = e;
        elementClass->change_state = refusingChangeState;
        // EXPECT and not ASSERT, because an ASSERT would leave the test here with the refusing
        // function still installed for every element in the process. The two lines that follow
        // must run in any case.
        EXPECT_EQ(gst_element_set_state(e, GST_STATE_READY), GST_STATE_CHANGE_FAILURE);
        elementClass->change_state = parentChangeState;
        refusedElement = nullptr;
        GstState state = GST_STATE_VOID_PENDING;
        // A timeout of 0 reports the present state without waiting for a change.
        gst_element_get_state(e, &state, nullptr, 0);
        EXPECT_EQ(state, GST_STATE_NULL);
        void* const kept = base->pDecoder;
        EXPECT_NE(kept, nullptr) << factory;
        ASSERT_EQ(gst_element_set_state(e, GST_STATE_READY), GST_STATE_CHANGE_SUCCESS);
        EXPECT_EQ(base->pDecoder, kept) << factory;
        // The adapter was made again by the last step to READY, so the element has to go down to
        // NULL once more before its last reference is dropped.
        gst_element_set_state(e, GST_STATE_NULL);
        gst_object_unref(e);
    }
}

// ---- whole files against ffmpeg ---------------------------------------------------------------------

struct FileCase {
    const char* name;
    const char* pipeline; // {file} and {out} are replaced
    const char* file;
    std::vector<std::string> reference; // ffmpeg arguments after the input
    // Also selects the comparison: non-zero takes the picture branch, 0 one of the two sound
    // branches.
    size_t unitBytes;                   // bytes per picture, 0 for audio
    bool wholeSound;                    // audio: every sample as ffmpeg's, none more (the edit list honoured)
};

// UYVY takes 2 bytes per pixel, so a picture has 1920 x 1080 x 2 = 4,147,200 bytes, or 691,200 at
// 720 x 480. The reference arguments ask ffmpeg for the same layout as the decoder's output:
// uyvy422 for pictures, s16le for sound, with -ac 2 where the decoder mixes down to stereo.
const FileCase fileCases[] = {
    {"H264",
     "mp4filesrc location={file} name=s s.video_00 ! h264decoder ! filesink location={out}",
     "h264aac.mp4",
     {"-map", "0:0", "-pix_fmt", "uyvy422", "-f", "rawvideo"},
     4147200,
     false},
    {"Mpeg2Mxf",
     "mxffilesrc location={file} name=s s.video_00 ! mpeg2videodecoder ! filesink location={out}",
     "mpeg2pcm.mxf",
     {"-map", "0:0", "-pix_fmt", "uyvy422", "-f", "rawvideo"},
     4147200,
     false},
    {"Mpeg2Ts",
     "mp2filesrc location={file} name=s s.video_00 ! mpeg2videodecoder ! filesink location={out}",
     "mpeg2ac3.ts",
     {"-map", "0:0", "-pix_fmt", "uyvy422", "-f", "rawvideo"},
     4147200,
     false},
    {"Mpeg4",
     "mp4filesrc location={file} name=s s.video_00 ! mpeg4videodecoder ! filesink location={out}",
     "mpeg4aac.mp4",
     {"-map", "0:0", "-pix_fmt", "uyvy422", "-f", "rawvideo"},
     720 * 480 * 2,
     false},
    {"Ac3DownMix",
     "mp2filesrc location={file} name=s s.audio_00 ! ac3decoder ! filesink location={out}",
     "mpeg2ac3.ts",
     {"-map", "0:1", "-ac", "2", "-f", "s16le"},
     0,
     false},
    // The encoder's priming (1,024 samples in the edit list) is dropped as ffmpeg drops it: the sound
    // starts with the pictures.
    {"Aac",
     "mp4filesrc location={file} name=s s.audio_00 ! aacdecoder ! filesink location={out}",
     "h264aac.mp4",
     {"-map", "0:1", "-f", "s16le"},
     0,
     true},
    {"AacBesideMpeg4",
     "mp4filesrc location={file} name=s s.audio_00 ! aacdecoder ! filesink location={out}",
     "mpeg4aac.mp4",
     {"-map", "0:1", "-f", "s16le"},
     0,
     true},
};

// The temporary directory comes from a fixture that is a test class already, so the parameter is
// added through WithParamInterface. TestWithParam would bring in a second test base.
class WholeFiles : public testing_support::TempRoot, public ::testing::WithParamInterface<FileCase> {};

TEST_P(WholeFiles, DecodeEqualsFfmpeg) {
    const FileCase& c = GetParam();
    const std::string file = Fixtures + "/" + c.file;
    const std::string ours = (tempRoot.root() / "tmp" / "ours.raw").string();
    const std::string theirs = (tempRoot.root() / "tmp" / "theirs.raw").string();
    std::string description = c.pipeline;
    // The numbers 6 and 5 are the lengths of "{file}" and "{out}". Each placeholder is replaced
    // once, so a pipeline text must contain both, exactly one time.
    description.replace(description.find("{file}"), 6, file);
    description.replace(description.find("{out}"), 5, ours);
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
    ASSERT_NE(pipeline, nullptr) << (error ? error->message : "");
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    // Waits for whichever comes first, end of stream or an error, for at most 120 seconds. A
    // pipeline that hangs gives null and fails the next line.
    GstMessage* m = gst_bus_timed_pop_filtered(bus, 120 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(GST_MESSAGE_TYPE(m), GST_MESSAGE_EOS);
    gst_message_unref(m);
    gst_object_unref(bus);
    // The output must not be read before this: going to NULL makes filesink close the file, so all
    // its data is written.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);

    // ffmpeg applies options to the file that follows them, so the reference arguments stand
    // between the input and the output name.
    std::vector<std::string> argv = {Ffmpeg, "-v", "error", "-i", file};
    argv.insert(argv.end(), c.reference.begin(), c.reference.end());
    argv.push_back(theirs);
    // Starts at -1, so that a program which could not be run does not look like success.
    int status = -1;
    runProgram(argv, &status);
    ASSERT_EQ(status, 0);
    if (c.unitBytes) {
        // Every picture, the delayed ones drained at EOS included, read a picture at a time: a 1080
        // file is half a gigabyte, twice that for both, four times more under the thread checker.
        const auto size = std::filesystem::file_size(ours);
        // Equal sizes mean equal numbers of pictures, without which the PSNR would pair different
        // pictures or leave some out. One lost or surplus picture fails here.
        ASSERT_EQ(size, std::filesystem::file_size(theirs));
        EXPECT_EQ(size % c.unitBytes, 0u);
        // Equal, or a PSNR over the whole file above 45 dB.
        EXPECT_GT(filePsnr(ours, theirs, c.unitBytes), 45);
        return;
    }
    const std::vector<uint8_t> a = readFile(ours), b = readFile(theirs);
    if (c.wholeSound) {
        // Sample for sample, the first and the last included.
        ASSERT_EQ(a.size(), b.size());
        // This form of std::mismatch does not know where b ends, so the sizes had to be asserted
        // equal first. The offset is in bytes and a stereo sample takes 4 of them: a difference at
        // byte 4098 is reported as sample 1024.
        const auto differ = std::mismatch(a.begin(), a.end(), b.begin());
        EXPECT_TRUE(differ.first == a.end())
            << "first difference at sample " << (differ.first - a.begin()) / 4;
    } else {
        // 4 bytes per stereo sample; the duration's samples within one frame (the source's segment ends
        // at the video's end).
        const double duration = probeNumber(file, "", "format=duration");
        // 1536 samples are one AC-3 frame, 32 ms at 48000 Hz. For a file of 10 seconds the count
        // may lie between 478,464 and 481,536.
        EXPECT_NEAR(double(a.size()) / 4, duration * 48000, 1536);
        // The lengths may differ by the tolerance above, so only the common part is compared, and
        // that byte for byte. The check for n above 0 keeps two empty files from passing as equal.
        const size_t n = std::min(a.size(), b.size());
        ASSERT_GT(n, 0u);
        EXPECT_TRUE(std::equal(a.begin(), a.begin() + long(n), b.begin()));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WholeFiles, ::testing::ValuesIn(fileCases),
                         [](const ::testing::TestParamInfo<FileCase>& i) { return std::string(i.param.name); });

// ---- caps and times ---------------------------------------------------------------------------------

TEST(VideoCaps, BareBeforeAnyCaps) {
    for (const char* factory : {"mpeg2videodecoder", "h264decoder", "mpeg4videodecoder", "ac3decoder", "aacdecoder"}) {
        GstElement* e = gst_element_factory_make(factory, nullptr);
        ASSERT_NE(e, nullptr) << factory;
        GstPad* src = gst_element_get_static_pad(e, "src");
        GstCaps* caps = gst_pad_query_caps(src, nullptr);
        // The name h264decoder does not contain "video", so it is named separately; the two audio
        // factories fall through to the sound caps.
        const bool video = std::string(factory).find("video") != std::string::npos || std::string(factory) == "h264decoder";
        EXPECT_TRUE(capsEqual(caps, video ? "video/x-raw, format=UYVY" : "audio/x-raw, format=S16LE, layout=interleaved"))
            << factory << ": " << gst_caps_to_string(caps);
        gst_caps_unref(caps);
        gst_object_unref(src);
        gst_object_unref(e);
    }
}

struct RateCase {
    const char* name;
    // Null sends no caps event at all, which makes the decoder work from the stream alone.
    const char* caps;
    // Nanoseconds per picture, the fraction cut off.
    GstClockTime duration;
    const char* srcCaps;
};

class VideoRates : public ::testing::TestWithParam<RateCase> {};

TEST_P(VideoRates, SourceCapsAndDurationsFromTheSinkCaps) {
    const std::vector<Unit> units = demuxUnits(Family::Mp4, Fixtures + "/h264aac.mp4", 0);
    ASSERT_GE(units.size(), 20u);
    Driven d("h264decoder");
    ASSERT_TRUE(d.start(GetParam().caps));
    // The units' times count 27 MHz ticks, and 27 ticks are 1000 ns, so a PTS of 2,700,000 becomes
    // 100,000,000 ns. Multiplying before dividing keeps the precision.
    for (size_t i = 0; i < 20; ++i)
        EXPECT_EQ(d.push(units[i].bytes, GstClockTime(units[i].info.PTS * 1000 / 27)), GST_FLOW_OK);
    d.eos();
    // Counted only after eos(), because the decoder may hold pictures back until it is drained.
    // Twenty units in must give twenty pictures out.
    ASSERT_EQ(d.buffers.size(), 20u);
    EXPECT_TRUE(capsEqual(d.caps, GetParam().srcCaps)) << gst_caps_to_string(d.caps);
    // The first picture takes the smallest input time before it; each later one is a frame on.
    EXPECT_EQ(GST_BUFFER_PTS(d.buffers[0]), 0u);
    // Times add up from the truncated duration and are not recomputed from the rate. At 30000/1001
    // picture 3 is at 3 x 33,366,666 = 100,099,998 ns, not at 100,100,000, so a change in rounding
    // shows here.
    for (size_t i = 0; i < d.buffers.size(); ++i) {
        EXPECT_EQ(gst_buffer_get_size(d.buffers[i]), 4147200u);
        EXPECT_EQ(GST_BUFFER_DURATION(d.buffers[i]), GetParam().duration);
        EXPECT_EQ(GST_BUFFER_PTS(d.buffers[i]), i * GetParam().duration);
    }
    // The drained pictures come before the EOS.
    EXPECT_EQ(d.order.back(), "eos");
}

// One picture at 30000/1001 lasts 1001/30000 s = 33,366,666.67 ns, cut to 33,366,666; at 25/1 it
// is 40,000,000 ns. In the RateZero row the replacement rate affects the duration only, while the
// source caps still carry 0/1 as it came in.
const RateCase rateCases[] = {
    {"NtscRate", "video/x-h264, width=1920, height=1080, framerate=30000/1001", 33366666,
     "video/x-raw, format=UYVY, width=1920, height=1080, framerate=30000/1001"},
    {"Rate25", "video/x-h264, width=1920, height=1080, framerate=25/1", 40000000,
     "video/x-raw, format=UYVY, width=1920, height=1080, framerate=25/1"},
    // A rate of 0 never divides by zero: 30000/1001 stands in.
    {"RateZero", "video/x-h264, width=1920, height=1080, framerate=0/1", 33366666,
     "video/x-raw, format=UYVY, width=1920, height=1080, framerate=0/1"},
    // Without caps the decoder finds the sequence itself; H.264 then says 30000/1001.
    {"NoCaps", nullptr, 33366666, "video/x-raw, format=UYVY, width=1920, height=1080, framerate=30000/1001"},
};
INSTANTIATE_TEST_SUITE_P(Table, VideoRates, ::testing::ValuesIn(rateCases),
                         [](const ::testing::TestParamInfo<RateCase>& i) { return std::string(i.param.name); });

TEST(VideoCaps, Mpeg2CapsWithoutWidthAreRefused) {
    const std::vector<Unit> units = demuxUnits(Family::Mp2, Fixtures + "/mpeg2ac3.ts", 0);
    ASSERT_FALSE(units.empty());
    GstElement* e = gst_element_factory_make("mpeg2videodecoder", nullptr);
    gst_element_set_state(e, GST_STATE_PAUSED);
    GstPad* sink = gst_element_get_static_pad(e, "sink");
    GstPad* src = gst_element_get_static_pad(e, "src");
    gst_pad_send_event(sink, gst_event_new_stream_start("test"));
    GstCaps* caps = gst_caps_from_string("video/mpeg, mpegversion=2, height=1080, framerate=30000/1001");
    // Sent straight to the sink pad, so the return value is that of the element's own event
    // handling. A push from an upstream pad would not give that answer directly.
    EXPECT_FALSE(gst_pad_send_event(sink, gst_event_new_caps(caps)));
    gst_caps_unref(caps);
    // Returns a new reference or null. Null shows that the refusal left the source pad without a
    // format.
    GstCaps* current = gst_pad_get_current_caps(src);
    EXPECT_EQ(current, nullptr);
    if (current)
        gst_caps_unref(current);
    gst_object_unref(sink);
    gst_object_unref(src);
    gst_element_set_state(e, GST_STATE_NULL);
    gst_object_unref(e);
}

// Upstream behind refused caps cannot deliver its buffers: nothing comes out of the decoder.
TEST(VideoCaps, Mpeg2RefusedCapsProduceNothing) {
    const std::vector<Unit> units = demuxUnits(Family::Mp2, Fixtures + "/mpeg2ac3.ts", 0);
    ASSERT_GE(units.size(), 10u);
    Driven d("mpeg2videodecoder");
    // A refused sticky event is not reported by the push of the event itself but by the next buffer's.
    d.start("video/mpeg, mpegversion=2, height=1080, framerate=30000/1001");
    // A pad keeps a caps event only when its handler accepted it, so the refused caps must not
    // appear here.
    EXPECT_FALSE(gst_pad_has_current_caps(d.decSink));
    for (size_t i = 0; i < 10; ++i) {
        GstBuffer* b = gst_buffer_new_memdup(units[i].bytes.data(), units[i].bytes.size());
        GST_BUFFER_PTS(b) = i * 33366666;
        // Pushed through src and not with Driven::push: before each buffer the source pad offers
        // the pending caps again, they are refused again, and the push returns NOT_NEGOTIATED
        // without the buffer reaching the decoder.
        EXPECT_EQ(gst_pad_push(d.src, b), GST_FLOW_NOT_NEGOTIATED);
    }
    d.eos();
    EXPECT_TRUE(d.buffers.empty());
    EXPECT_EQ(d.caps, nullptr);
}

// A picture wider than the source template (found by the decoder itself, no sink caps): the source caps
// cannot be set, and the negotiation error reaches the bus with its debug text as the players know it.
class Negotiation : public testing_support::TempRoot {};

TEST_F(Negotiation, SourceCapsOutsideTheTemplatePostTheError) {
    const std::string file = (tempRoot.root() / "tmp" / "wide.mp4").string();
    int status = -1;
    // Without B-frames the pictures are coded in display order. One second at 25 pictures gives
    // more than the ten units needed.
    runProgram({Ffmpeg, "-v", "error", "-f", "lavfi", "-i", "testsrc=size=4112x16:rate=25", "-t", "1", "-c:v",
                "libx264", "-pix_fmt", "yuv420p", "-bf", "0", file},
               &status);
    ASSERT_EQ(status, 0);
    const std::vector<Unit> units = demuxUnits(Family::Mp4, file, 0);
    ASSERT_GE(units.size(), 10u);
    Driven d("h264decoder");
    // Outside a pipeline an element has no bus and its messages would be lost. The test supplies
    // one before the first data arrives.
    GstBus* bus = gst_bus_new();
    gst_element_set_bus(d.element, bus);
    d.start(nullptr);
    // The chain is expected to answer OK although the output format cannot be set. The failure
    // shows up as a message on the bus, not in the flow result.
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(d.push(units[i].bytes, i * 40000000), GST_FLOW_OK);
    // Does not wait: the message must already have been posted during the pushes above.
    GstMessage* m = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
    ASSERT_NE(m, nullptr);
    GError* error = nullptr;
    gchar* debug = nullptr;
    gst_message_parse_error(m, &error, &debug);
    EXPECT_TRUE(g_error_matches(error, GST_CORE_ERROR, GST_CORE_ERROR_NEGOTIATION)) << error->message;
    EXPECT_EQ(GST_MESSAGE_SRC(m), GST_OBJECT(d.element));
    // The text is matched as the element writes it, spelling included. Changing it in the element
    // breaks this check.
    EXPECT_NE(std::string(debug ? debug : "").find("Faild to set caps to the given pad"), std::string::npos)
        << debug;
    g_free(debug);
    g_error_free(error);
    gst_message_unref(m);
    // No caps event may have got as far as the test sink pad.
    EXPECT_EQ(d.caps, nullptr);
    // Detached before the test drops its own reference, so the element does not keep the bus until
    // Driven is destroyed.
    gst_element_set_bus(d.element, nullptr);
    gst_object_unref(bus);
}

TEST(AudioTimes, Ac3DownMixAndSegments) {
    const std::vector<Unit> units = demuxUnits(Family::Mp2, Fixtures + "/mpeg2ac3.ts", 1);
    ASSERT_GE(units.size(), 10u);
    Driven d("ac3decoder");
    ASSERT_TRUE(d.start("audio/x-ac3, channels=6, rate=48000"));
    // One AC-3 frame is 1536 samples, 32,000,000 ns at 48000 Hz. As 16-bit stereo that is 1536 x 4
    // = 6144 bytes, the size expected for each buffer below. The times start at 1 second, so
    // output counted from zero would be noticed.
    for (size_t i = 0; i < 5; ++i)
        d.push(units[i].bytes, 1000000000 + i * 32000000);
    // The header found, the caps become the stereo down-mix.
    EXPECT_TRUE(capsEqual(d.caps, "audio/x-raw, format=S16LE, layout=interleaved, channels=2, rate=48000"))
        << gst_caps_to_string(d.caps);
    ASSERT_EQ(d.buffers.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(gst_buffer_get_size(d.buffers[i]), 6144u);
        EXPECT_EQ(GST_BUFFER_PTS(d.buffers[i]), 1000000000 + i * 32000000);
        EXPECT_EQ(GST_BUFFER_DURATION(d.buffers[i]), 32000000u);
    }
    // After a segment the header is searched again; the first output takes the smallest time since.
    d.segment();
    // The first unit after the segment carries 5 s and the second an earlier 4 s. The second
    // output still follows on from the first, at 5,000,000,000 + 32,000,000 ns, so a backward
    // input time does not pull the output back.
    d.push(units[7].bytes, 5000000000);
    d.push(units[8].bytes, 4000000000);
    ASSERT_EQ(d.buffers.size(), 7u);
    EXPECT_EQ(GST_BUFFER_PTS(d.buffers[5]), 5000000000u);
    EXPECT_EQ(GST_BUFFER_PTS(d.buffers[6]), 5032000000u);
}

// The AC-3 decoder's debug log: the parser settings at the parser's start, and those read before,
// written for and read back after the stereo down-mix.
struct DebugLines {
    // The threshold has to be raised, since GStreamer drops messages below it before they reach a
    // log function. The object is registered by its address and so must stay where it is until it
    // is destroyed.
    explicit DebugLines(const char* category) : name(category) {
        gst_debug_set_threshold_for_name(category, GST_LEVEL_DEBUG);
        gst_debug_add_log_function(&DebugLines::take, this, nullptr);
    }
    ~DebugLines() {
        // Unregistered first, so that no further message is written into an object that is going
        // away.
        gst_debug_remove_log_function_by_data(this);
        gst_debug_unset_threshold_for_name(name.c_str());
    }
    static void take(GstDebugCategory* c, GstDebugLevel, const gchar*, const gchar*, gint, GObject*,
                     GstDebugMessage* m, gpointer self) {
        auto* d = static_cast<DebugLines*>(self);
        // A log function receives the messages of all categories, so others are filtered out by
        // name. Texts are appended without a separator; the line ends that the tests search for
        // are part of the messages themselves.
        if (d->name == gst_debug_category_get_name(c))
            d->text += gst_debug_message_get(m);
    }
    // The start offset lets a test look for a line after another one it has already found.
    size_t find(const std::string& what, size_t from = 0) const { return text.find(what, from); }
    std::string name, text;
};

TEST(AudioTimes, Ac3DownMixLogsTheParserSettingsItSetsAndReadsBack) {
    const std::vector<Unit> units = demuxUnits(Family::Mp2, Fixtures + "/mpeg2ac3.ts", 1);
    ASSERT_GE(units.size(), 2u);
    DebugLines log("ac3decoder");
    {
        // The inner block destroys the decoder before the log is read, so the text no longer
        // changes during the checks.
        Driven d("ac3decoder");
        ASSERT_TRUE(d.start("audio/x-ac3, channels=6, rate=48000"));
        d.push(units[0].bytes, 0);
        d.push(units[1].bytes, 32000000);
    }
    for (const char* line : {"  match_input_mode : ", "  output_mode : ", "  output_lfe : ", "  compression_mode : ",
                             "  stereo_output_mode  : "})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    // These are offsets into the collected text, so comparing them compares the order in which the
    // blocks were written.
    const size_t defaults = log.find("GET_PARSE_SETTINGS (default)\n");
    const size_t before = log.find("GET_PARSE_SETTINGS (before setting)\n");
    const size_t after = log.find("GET_PARSE_SETTINGS (after setting)\n");
    ASSERT_NE(defaults, std::string::npos) << log.text;
    ASSERT_NE(before, std::string::npos);
    ASSERT_NE(after, std::string::npos);
    EXPECT_LT(defaults, before);
    EXPECT_LT(before, after);
    // The settings written are those read back: two output channels through the table 1 0 2 0 0 0.
    for (size_t from : {before, after}) {
        EXPECT_NE(log.find("dd_parser_settings.num_output_channels     : 2\n", from), std::string::npos);
        EXPECT_NE(log.find("dd_parser_settings.channel_table           : 1 0 2 0 0 0\n", from), std::string::npos);
    }
    EXPECT_NE(log.find("dd_parser_settings.output_word_size        : ", defaults), std::string::npos);
}

// The base element's handlers and the video elements' caps hooks each write a line on entry (getcaps
// also on exit), so a debug log shows which of them negotiation went through.
TEST(VideoCaps, HandlersAndCapsHooksLogTheirEntry) {
    const std::vector<Unit> units = demuxUnits(Family::Mp2, Fixtures + "/mpeg2ac3.ts", 0);
    ASSERT_GE(units.size(), 2u);
    DebugLines hooks("mpeg2videodecoder");
    DebugLines base("gstdecoderbase");
    // DebugLines has just set this category to DEBUG. It is raised to the more detailed LOG here,
    // so this line must come after the constructor.
    gst_debug_set_threshold_for_name("gstdecoderbase", GST_LEVEL_LOG);
    {
        Driven d("mpeg2videodecoder");
        ASSERT_TRUE(d.start("video/mpeg, mpegversion=2, systemstream=false, width=720, height=576, framerate=25/1"));
        // Asking both pads for their caps is what calls the two getcaps handlers; the answers
        // themselves are not needed and are released at once.
        for (GstPad* pad : {d.decSink, d.decSrc})
            gst_caps_unref(gst_pad_query_caps(pad, nullptr));
        d.eos();
    }
    {
        // Without caps the adapter finds the sequence header and the element derives its caps from it.
        Driven d("mpeg2videodecoder");
        ASSERT_TRUE(d.start(nullptr));
        d.segment();
        // Real units are needed here: with no caps event, the source caps can only come from what
        // the decoder finds in the stream.
        for (size_t i = 0; i < 2; ++i)
            d.push(units[i].bytes, GstClockTime(i) * 40000000);
    }
    for (const char* line : {"getCapsOfSink() called\n", "getCapsOfSrc() called\n", "makeSrcCapsFromSinkCaps() called\n",
                             "updateCapsOfSrc() called\n"})
        EXPECT_NE(hooks.find(line), std::string::npos) << line << hooks.text;
    for (const char* line : {"gst_decoder_base_event_handler() called\n", "gst_decoder_base_change_state() called\n",
                             "gst_decoder_base_getcaps_sink() called\n", "gst_decoder_base_getcaps_sink() finished\n",
                             "gst_decoder_base_getcaps_src() called\n", "gst_decoder_base_getcaps_src() finished\n"})
        EXPECT_NE(base.find(line), std::string::npos) << line;
}

TEST(AudioTimes, AacGoesOnAtOnceAfterASegment) {
    const std::vector<Unit> units = demuxUnits(Family::Mp4, Fixtures + "/h264aac.mp4", 1);
    ASSERT_GE(units.size(), 10u);
    Driven d("aacdecoder");
    ASSERT_TRUE(d.start("audio/mpeg, mpegversion=4, stream-format=raw, channels=2, rate=48000"));
    d.push(units[0].bytes, 0);
    // An AAC frame here has 1024 samples: 21,333,333 ns at 48000 Hz, and 1024 x 4 = 4096 bytes as
    // 16-bit stereo.
    d.push(units[1].bytes, 21333333);
    d.segment();
    d.push(units[2].bytes, 42666666);
    // Three units give three buffers, so the unit right after the new segment is decoded at once
    // and not used up in a search. Its output carries its own input time.
    ASSERT_EQ(d.buffers.size(), 3u);
    EXPECT_EQ(GST_BUFFER_PTS(d.buffers[2]), 42666666u);
    EXPECT_EQ(gst_buffer_get_size(d.buffers[2]), 4096u);
}

// ---- hostile input ----------------------------------------------------------------------------------

TEST(Hostile, ZerosRandomBytesAndAnUnlinkedSourceNeverStopTheChain) {
    // A fixed seed: the standard defines this generator's sequence, so a failing run can be
    // repeated with the same bytes.
    std::mt19937 random(80);
    std::vector<uint8_t> zeros(100000, 0), noise(100000);
    for (uint8_t& b : noise)
        b = uint8_t(random());
    // The rows include awkward caps as well: H.264 has a rate of 0/1, and MPEG-4 gives neither
    // size nor rate.
    const std::pair<const char*, const char*> elements[] = {
        {"mpeg2videodecoder", "video/mpeg, mpegversion=2, width=1920, height=1080, framerate=30000/1001"},
        {"h264decoder", "video/x-h264, width=1920, height=1080, framerate=0/1"},
        {"mpeg4videodecoder", "video/mpeg, mpegversion=4"},
        {"ac3decoder", "audio/x-ac3, channels=6, rate=48000"},
        {"aacdecoder", "audio/mpeg, mpegversion=4, channels=2, rate=48000"},
    };
    for (const auto& [factory, caps] : elements) {
        Driven d(factory);
        ASSERT_NE(d.element, nullptr);
        d.start(caps);
        // Unlinked only after the events have passed. Any output from now on meets an unlinked
        // pad, and the chain must still report OK to its upstream.
        gst_pad_unlink(d.decSrc, d.sink);
        EXPECT_EQ(d.push(zeros, 0), GST_FLOW_OK) << factory;
        EXPECT_EQ(d.push(noise, 40000000), GST_FLOW_OK) << factory;
        d.eos();
    }
}

struct FuzzCase {
    const char* name;
    const char* factory;
    const char* caps;
    // The demuxer family, file and stream number go to demuxUnits(); the caps are those the
    // decoder is started with.
    Family family;
    const char* file;
    int stream;
};

const FuzzCase fuzzCases[] = {
    {"H264", "h264decoder", "video/x-h264, width=1920, height=1080, framerate=30000/1001", Family::Mp4, "h264aac.mp4", 0},
    {"Mpeg2", "mpeg2videodecoder", "video/mpeg, mpegversion=2, width=1920, height=1080, framerate=30000/1001",
     Family::Mp2, "mpeg2ac3.ts", 0},
    {"Mpeg4", "mpeg4videodecoder", "video/mpeg, mpegversion=4, width=720, height=480, framerate=25/1", Family::Mp4,
     "mpeg4aac.mp4", 0},
    {"Ac3", "ac3decoder", "audio/x-ac3, channels=6, rate=48000", Family::Mp2, "mpeg2ac3.ts", 1},
    {"Aac", "aacdecoder", "audio/mpeg, mpegversion=4, channels=2, rate=48000", Family::Mp4, "h264aac.mp4", 1},
};

class DecoderFuzz : public ::testing::TestWithParam<FuzzCase> {};

// Seeded mutations (flipped bytes, cut units, swapped order) of the first units of each stream.
TEST_P(DecoderFuzz, MutatedUnitsNeverCrash) {
    const FuzzCase& c = GetParam();
    std::vector<Unit> units = demuxUnits(c.family, Fixtures + "/" + c.file, c.stream);
    ASSERT_FALSE(units.empty());
    // Takes the smaller of the two sizes, so a short stream is never padded with empty units. It
    // also bounds the work of each iteration.
    units.resize(std::min<size_t>(units.size(), 24));
    // One generator serves all six iterations: each gets different mutations, yet the run as a
    // whole repeats exactly.
    std::mt19937 random(8080);
    for (int iteration = 0; iteration < 6; ++iteration) {
        // A new decoder for each iteration, so damage from one run does not carry over into the
        // next.
        Driven d(c.factory);
        d.start(c.caps);
        for (size_t i = 0; i < units.size(); ++i) {
            // Units are drawn at random with repetition, so some come twice, some not at all, and
            // the order changes, even where the bytes stay intact. The copy keeps the original
            // units unchanged for later draws.
            std::vector<uint8_t> bytes = units[random() % units.size()].bytes;
            // 0 flips bytes, 1 cuts the unit, 2 leaves it whole. A cut keeps between 0 and size -
            // 1 bytes, so the unit always gets shorter and can become empty.
            const int kind = int(random() % 3);
            // The XOR value lies between 1 and 255 and is never 0, so each of the 16 steps really
            // changes a byte. A position hit twice can return to its old value.
            if (kind == 0)
                for (int k = 0; k < 16 && !bytes.empty(); ++k)
                    bytes[random() % bytes.size()] ^= uint8_t(1 + random() % 255);
            else if (kind == 1 && !bytes.empty())
                bytes.resize(random() % bytes.size());
            // Times rise evenly with the position in the run, whichever unit was drawn. Damaged
            // data must not turn into a flow error, as that would stop the upstream element.
            EXPECT_EQ(d.push(bytes, i * 33366666), GST_FLOW_OK);
        }
        // The drain is part of the test: the decoder has to finish with whatever state the damaged
        // units left behind.
        d.eos();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DecoderFuzz, ::testing::ValuesIn(fuzzCases),
                         [](const ::testing::TestParamInfo<FuzzCase>& i) { return std::string(i.param.name); });

} // namespace
