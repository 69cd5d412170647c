// The file sources as elements in pipelines: their registry entries, pads and caps per CAPS.md, buffer
// counts and times against ffprobe's packets, seeks and their segments, queries, a missing file, and
// the task's end when no pad is linked.
#include <fixtures/media/GstTestSupport.h>
#include <fixtures/media/MediaSupport.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace {

using namespace mediatest;

const auto* const gstEnvironment = ::testing::AddGlobalTestEnvironment(new gsttest::GstEnvironment);

// One file source in a pipeline; chosen pads go to appsinks, every pad is watched by probes.
class Harness {
public:
    // An unknown factory leaves src null and the pipeline empty, so tests that want a clear
    // failure assert src before they go on.
    Harness(const char* factory, const std::string& location) {
        pipeline = gst_pipeline_new(nullptr);
        src = gst_element_factory_make(factory, "src");
        if (!src)
            return;
        // An empty location leaves the property unset, which is not the same as setting it to an
        // empty string.
        if (!location.empty())
            g_object_set(src, "location", location.c_str(), nullptr);
        // The bin takes over the element's floating reference. src is therefore a borrowed
        // pointer, valid as long as the pipeline lives.
        gst_bin_add(GST_BIN(pipeline), src);
    }
    ~Harness() {
        // Going to NULL stops the streaming threads first, so no probe can write to the maps while
        // the caps are being released. Unreferencing the pipeline then frees the source and the
        // sinks in it.
        gst_element_set_state(pipeline, GST_STATE_NULL);
        for (auto& [name, c] : caps)
            gst_caps_unref(c);
        gst_object_unref(pipeline);
    }
    // The pad probes hold the address of this object, so it must not be copied.
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // To READY (the pads appear), then each pad linked when link says so.
    GstStateChangeReturn ready(const std::function<bool(const std::string&)>& link = [](const std::string&) { return true; }) {
        // The source creates its pads during this change, so they can be listed only afterwards.
        // When the change fails, the tests expect the list to stay empty.
        const GstStateChangeReturn r = gst_element_set_state(pipeline, GST_STATE_READY);
        GstIterator* it = gst_element_iterate_src_pads(src);
        GValue item = G_VALUE_INIT;
        while (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
            // Borrowed from the iterator's value and valid only until that value is reset at the
            // end of the round.
            GstPad* pad = GST_PAD(g_value_get_object(&item));
            const std::string name = GST_PAD_NAME(pad);
            pads.push_back(name);
            // Every pad gets its probe before any linking, so events and buffers are recorded on
            // pads that stay unlinked too.
            gst_pad_add_probe(pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
                              &Harness::probe, this, nullptr);
            if (link(name)) {
                GstElement* sink = gst_element_factory_make("appsink", nullptr);
                // The probes keep what the tests look at: the sink holds nothing back.
                g_object_set(sink, "sync", FALSE, "async", FALSE, "max-buffers", 1u, "drop", TRUE,
                             "wait-on-eos", FALSE, nullptr);
                gst_bin_add(GST_BIN(pipeline), sink);
                // The pipeline is already in READY when the sink joins it, and a newly added
                // element does not take over the state by itself.
                gst_element_sync_state_with_parent(sink);
                GstPad* sinkPad = gst_element_get_static_pad(sink, "sink");
                gst_pad_link(pad, sinkPad);
                gst_object_unref(sinkPad);
            }
            g_value_reset(&item);
        }
        g_value_unset(&item);
        gst_iterator_free(it);
        return r;
    }

    // Plays to the end; the message that ended it (EOS or error), or null after the guard.
    GstMessage* play() {
        // The change may complete asynchronously, so its result is not looked at. The bus message
        // decides how the run ended.
        gst_element_set_state(pipeline, GST_STATE_PLAYING);
        return waitEnd();
    }
    GstMessage* waitEnd() {
        GstBus* bus = gst_element_get_bus(pipeline);
        // The pipeline posts EOS only once all its sinks have had theirs. Messages of other types
        // are thrown away while waiting, and the caller must unreference the one returned.
        GstMessage* m = gst_bus_timed_pop_filtered(bus, 30 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        gst_object_unref(bus);
        return m;
    }

    GstElement* pipeline = nullptr;
    GstElement* src = nullptr;
    // In the order of the element's iterator, so tests sort a copy before comparing.
    std::vector<std::string> pads;
    // Guards the maps below, which the probes fill from the streaming thread while the test thread
    // reads them.
    std::mutex lock;
    // Buffer times for each pad in the order pushed. They pile up across seeks until a test clears
    // them.
    std::map<std::string, std::vector<GstClockTime>> times;
    // The start of every segment event, so the size tells how many segments a pad has sent.
    std::map<std::string, std::vector<int64_t>> segments;
    // The latest caps of each pad, with a reference owned here.
    std::map<std::string, GstCaps*> caps;
    // A run of buffers counts as one entry: a plain playback reads stream-start, caps, segment,
    // buffer, eos, however many buffers there were.
    std::map<std::string, std::vector<std::string>> order; // "stream-start", "caps", "segment", "buffer"

private:
    static GstPadProbeReturn probe(GstPad* pad, GstPadProbeInfo* info, gpointer data) {
        auto* self = static_cast<Harness*>(data);
        std::lock_guard<std::mutex> guard(self->lock);
        const std::string name = GST_PAD_NAME(pad);
        auto& order = self->order[name];
        if (info->type & GST_PAD_PROBE_TYPE_BUFFER) {
            // Noted as the buffer leaves the source, before the peer answers. A buffer that is
            // then refused or finds no peer is counted as well.
            self->times[name].push_back(GST_BUFFER_PTS(GST_PAD_PROBE_INFO_BUFFER(info)));
            if (order.empty() || order.back() != "buffer")
                order.push_back("buffer");
        } else {
            GstEvent* e = GST_PAD_PROBE_INFO_EVENT(info);
            order.push_back(GST_EVENT_TYPE_NAME(e));
            if (GST_EVENT_TYPE(e) == GST_EVENT_CAPS) {
                GstCaps* c = nullptr;
                gst_event_parse_caps(e, &c);
                // Caps can be announced more than once on a pad, so the reference to the earlier
                // ones is given back first.
                if (self->caps[name])
                    gst_caps_unref(self->caps[name]);
                // The event only lends its caps, so a reference is needed to keep them after the
                // event is gone.
                self->caps[name] = gst_caps_ref(c);
            } else if (GST_EVENT_TYPE(e) == GST_EVENT_SEGMENT) {
                const GstSegment* s = nullptr;
                gst_event_parse_segment(e, &s);
                self->segments[name].push_back(int64_t(s->start));
            }
        }
        return GST_PAD_PROBE_OK;
    }
};

// Returns the packet times of one stream in 27 MHz ticks, in the order ffprobe lists the packets.
// Packets without a time are left out.
std::vector<int64_t> probedTimes(const std::string& file, int stream, int64_t* first27) {
    const std::string tb = runProgram({Ffprobe, "-v", "error", "-select_streams", std::to_string(stream), "-show_entries",
                                       "stream=time_base", "-of", "csv=p=0", file});
    // The time base is printed as a fraction such as 1/90000. stoll stops at the first character
    // that is not a digit, so the line end after the denominator does no harm. With that time
    // base, a time of 3003 becomes 3003 * 27000000 / 90000 = 900900 ticks.
    const long long num = std::stoll(tb.substr(0, tb.find('/'))), den = std::stoll(tb.substr(tb.find('/') + 1));
    std::istringstream out(runProgram({Ffprobe, "-v", "error", "-select_streams", std::to_string(stream), "-show_entries",
                                       "packet=pts", "-of", "csv=p=0", file}));
    std::vector<int64_t> ticks;
    std::string line;
    while (std::getline(out, line))
        if (!line.empty() && line != "N/A")
            ticks.push_back(int64_t(std::llround(double(std::stoll(line)) * 27e6 * double(num) / double(den))));
    // The smallest time and not the first one, because with B-frames the first packet stored need
    // not be the first shown. With no packets the caller's value is left as it was.
    if (first27 && !ticks.empty())
        *first27 = *std::min_element(ticks.begin(), ticks.end());
    return ticks;
}

TEST(Registry, ElementsWithTheirDetails) {
    for (const char* name : {"mp4filesrc", "mxffilesrc", "mp2filesrc"}) {
        // Returns a reference of the test's own, given back at the end of the round.
        GstElementFactory* f = gst_element_factory_find(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_STREQ(gst_element_factory_get_metadata(f, GST_ELEMENT_METADATA_KLASS), "Source/Video/Codec/File");
        // Rank NONE keeps automatic plugging from choosing these elements. They are used only when
        // asked for by name.
        EXPECT_EQ(gst_plugin_feature_get_rank(GST_PLUGIN_FEATURE(f)), guint(GST_RANK_NONE));
        GstPlugin* plugin = gst_plugin_feature_get_plugin(GST_PLUGIN_FEATURE(f));
        ASSERT_NE(plugin, nullptr);
        EXPECT_STREQ(gst_plugin_get_version(plugin), "0.10.0");
        EXPECT_STREQ(gst_plugin_get_package(plugin), "gstreamer-qira-plugin-package");
        // Each element sits in a plug-in of its own that has the same name.
        EXPECT_STREQ(gst_plugin_get_name(plugin), name);
        gst_object_unref(plugin);
        // A set, because the order in which the templates were registered does not matter.
        std::set<std::string> templates;
        // The list belongs to the factory and must not be freed here.
        for (const GList* l = gst_element_factory_get_static_pad_templates(f); l; l = l->next) {
            auto* t = static_cast<GstStaticPadTemplate*>(l->data);
            // Sometimes pads, because which streams exist is known only after the file has been
            // analysed.
            EXPECT_EQ(t->presence, GST_PAD_SOMETIMES);
            templates.insert(t->name_template);
        }
        EXPECT_EQ(templates, (std::set<std::string>{"video_%02d", "audio_%02d"}));
        GstElement* e = gst_element_factory_create(f, nullptr);
        EXPECT_NE(g_object_class_find_property(G_OBJECT_GET_CLASS(e), "location"), nullptr);
        gst_object_unref(e);
        gst_object_unref(f);
    }
    EXPECT_STREQ(gst_element_factory_get_metadata(gst_element_factory_find("mp4filesrc"), GST_ELEMENT_METADATA_LONGNAME),
                 "Mp4FileSrc");
    // gst-inspect-1.0 reads the same registry entries (an instrumented plug-in cannot be loaded by it).
    if (GSTPLUGINS_SANITIZED)
        return;
    const std::pair<const char*, const char*> elements[] = {
        {"mp4filesrc", "Mp4FileSrc"}, {"mxffilesrc", "MxfFileSrc"}, {"mp2filesrc", "Mp2FileSrc"}};
    for (const auto& [name, longName] : elements) {
        int status = -1;
        const std::string out = runProgram({"/usr/bin/gst-inspect-1.0", name}, &status);
        EXPECT_EQ(status, 0) << name;
        // The runs of spaces follow gst-inspect-1.0's column layout, so a text is found only with
        // exactly that padding.
        for (const std::string& text :
             {std::string("Long-name                ") + longName,
              std::string("Klass                    Source/Video/Codec/File"),
              std::string("SRC template: 'video_%02d'"), std::string("SRC template: 'audio_%02d'"),
              std::string("Availability: Sometimes"), std::string("location ")})
            EXPECT_NE(out.find(text), std::string::npos) << name << " lacks \"" << text << "\":\n" << out;
    }
}

struct PipelineCase {
    const char* name;
    const char* factory;
    const char* file;
    // Sorted by name, as the test sorts the pads it finds.
    std::vector<std::string> pads;
    // Matched to pads by index: caps[i] belongs to pads[i].
    std::vector<std::string> caps;
};

// The caps are compared for equality and not for compatibility, so a field the source adds must be
// listed here. The MXF video has its interlace-mode for that reason.
const PipelineCase pipelineCases[] = {
    {"H264AacMp4", "mp4filesrc", "h264aac.mp4", {"audio_00", "video_00"},
     {"audio/mpeg, mpegversion=4, stream-format=raw, rate=48000, channels=2",
      "video/x-h264, stream-format=byte-stream, alignment=au, width=1920, height=1080, framerate=30000/1001"}},
    {"Mpeg2Ac3Ts", "mp2filesrc", "mpeg2ac3.ts", {"audio_00", "video_00"},
     {"audio/x-ac3, rate=48000, channels=6",
      "video/mpeg, mpegversion=2, systemstream=false, width=1920, height=1080, framerate=30000/1001"}},
    {"Mpeg2PcmMxf", "mxffilesrc", "mpeg2pcm.mxf", {"audio_00", "audio_01", "video_00"},
     {"audio/x-raw, format=S16LE, layout=interleaved, rate=48000, channels=1",
      "audio/x-raw, format=S16LE, layout=interleaved, rate=48000, channels=1",
      "video/mpeg, mpegversion=2, systemstream=false, width=1920, height=1080, framerate=30000/1001, "
      "interlace-mode=interleaved"}},
};

class Pipelines : public ::testing::TestWithParam<PipelineCase> {};

TEST_P(Pipelines, PadsCapsCountsAndTimesAsFfprobeSeesThem) {
    const PipelineCase& c = GetParam();
    const std::string file = Fixtures + "/" + c.file;
    Harness h(c.factory, file);
    ASSERT_NE(h.src, nullptr);
    ASSERT_EQ(h.ready(), GST_STATE_CHANGE_SUCCESS);
    std::vector<std::string> pads = h.pads;
    std::sort(pads.begin(), pads.end());
    ASSERT_EQ(pads, c.pads);
    GstMessage* end = h.play();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(GST_MESSAGE_TYPE(end), GST_MESSAGE_EOS);
    gst_message_unref(end);
    // EOS on the bus does not mean that the streaming thread has finished, so the maps are still
    // read under the lock.
    std::lock_guard<std::mutex> guard(h.lock);
    // The earliest time of stream 0, the video, is the zero point for all pads, which keeps the
    // offset between audio and video.
    int64_t origin = 0;
    // Called only for the origin. The returned times are not needed here.
    probedTimes(file, 0, &origin);
    for (size_t i = 0; i < pads.size(); ++i) {
        const std::string& pad = pads[i];
        GstCaps* expected = gst_caps_from_string(c.caps[i].c_str());
        ASSERT_NE(h.caps[pad], nullptr) << pad;
        EXPECT_TRUE(gst_caps_is_equal(h.caps[pad], expected)) << pad << ": " << gst_caps_to_string(h.caps[pad]);
        gst_caps_unref(expected);
        // stream-start, caps and segment come before the first buffer.
        const std::vector<std::string>& order = h.order[pad];
        // Fatal, because the range of four entries built next would otherwise run past the end.
        ASSERT_GE(order.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
                  (std::vector<std::string>{"stream-start", "caps", "segment", "buffer"}));
        EXPECT_EQ(order.back(), "eos");
        // ffprobe's packets of that stream: stream 0 is the video, the audio streams follow.
        const int stream = pad == "video_00" ? 0 : 1 + std::stoi(pad.substr(6));
        const std::vector<int64_t> ticks = probedTimes(file, stream, nullptr);
        const std::vector<GstClockTime>& times = h.times[pad];
        // Fatal as well: the loop below indexes both lists by the same number.
        ASSERT_EQ(times.size(), ticks.size()) << pad;
        for (size_t k = 0; k < ticks.size(); ++k) {
            // From 27 MHz ticks to nanoseconds: 900900 ticks after the origin are 33366666 ns.
            // Packets that lie before the first video frame come out negative and are expected at
            // 0.
            const int64_t expectedNs = std::max<int64_t>(0, (ticks[k] - origin) * 1000 / 27);
            // Within one 27 MHz tick (ffprobe's times are rounded into ticks, ours truncated out of them).
            EXPECT_NEAR(double(times[k]), double(expectedNs), 1000.0 / 27) << pad << " buffer " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Pipelines, ::testing::ValuesIn(pipelineCases),
                         [](const ::testing::TestParamInfo<PipelineCase>& i) { return std::string(i.param.name); });

// Every seek flushes, so it takes effect without waiting for queued data. The stop type NONE
// leaves the end of the segment as it was. gst_element_send_event takes ownership of the event.
GstEvent* seekTo(int64_t ns, GstSeekFlags more = GST_SEEK_FLAG_NONE) {
    return gst_event_new_seek(1.0, GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH | more),
                              GST_SEEK_TYPE_SET, ns, GST_SEEK_TYPE_NONE, -1);
}

TEST(Element, SeeksSegmentsAndQueries) {
    Harness h("mp4filesrc", Fixtures + "/mpeg4aac.mp4");
    ASSERT_EQ(h.ready(), GST_STATE_CHANGE_SUCCESS);
    gint64 value = -1;
    // The default format counts video frames: one second of this clip is 25. Conversions from or
    // to bytes are refused, and the duration exists only as a time.
    EXPECT_TRUE(gst_element_query_convert(h.src, GST_FORMAT_TIME, GST_SECOND, GST_FORMAT_DEFAULT, &value));
    EXPECT_EQ(value, 25);
    EXPECT_FALSE(gst_element_query_convert(h.src, GST_FORMAT_BYTES, 100, GST_FORMAT_DEFAULT, &value));
    EXPECT_FALSE(gst_element_query_convert(h.src, GST_FORMAT_TIME, GST_SECOND, GST_FORMAT_BYTES, &value));
    EXPECT_TRUE(gst_element_query_duration(h.src, GST_FORMAT_TIME, &value));
    EXPECT_EQ(value, 3000000000);
    EXPECT_FALSE(gst_element_query_duration(h.src, GST_FORMAT_BYTES, &value));
    // The first run goes to the end, so the seeks below also show that a source whose stream has
    // ended starts again.
    GstMessage* end = h.play();
    ASSERT_NE(end, nullptr);
    gst_message_unref(end);
    // After EOS the position is the last seek position: none yet.
    EXPECT_TRUE(gst_element_query_position(h.src, GST_FORMAT_TIME, &value));
    EXPECT_EQ(value, 0);

    // Under half a second: a segment from 0.
    ASSERT_TRUE(gst_element_send_event(h.src, seekTo(300000000)));
    // The flushing seek restarts the stream, which then runs to its end and posts a new EOS.
    end = h.waitEnd();
    ASSERT_NE(end, nullptr);
    gst_message_unref(end);
    {
        std::lock_guard<std::mutex> guard(h.lock);
        EXPECT_EQ(h.segments["video_00"].back(), 0);
        EXPECT_EQ(h.segments["audio_00"].back(), 0);
    }

    // Two seeks with no task iteration between them (the stream lock held): one segment, the second's.
    GstPad* video = gst_element_get_static_pad(h.src, "video_00");
    // Counted under the lock before the seeks, so that exactly one more segment can be asked for
    // afterwards.
    size_t before;
    {
        std::lock_guard<std::mutex> guard(h.lock);
        before = h.segments["video_00"].size();
    }
    // The task needs this lock to push, so it cannot run between the two seeks. The lock is
    // recursive, so the seek handling on this same thread can still take it.
    GST_PAD_STREAM_LOCK(video);
    ASSERT_TRUE(gst_element_send_event(h.src, seekTo(2500000000)));
    ASSERT_TRUE(gst_element_send_event(h.src, seekTo(2000000000)));
    GST_PAD_STREAM_UNLOCK(video);
    end = h.waitEnd();
    ASSERT_NE(end, nullptr);
    gst_message_unref(end);
    {
        std::lock_guard<std::mutex> guard(h.lock);
        // A second segment here would mean that the replaced seek to 2.5 s had reached downstream
        // as well.
        ASSERT_EQ(h.segments["video_00"].size(), before + 1);
        EXPECT_EQ(h.segments["video_00"].back(), 2000000000); // a key frame
    }
    // The stream has run to its end again, but the position still answers where the last seek
    // went.
    EXPECT_TRUE(gst_element_query_position(h.src, GST_FORMAT_TIME, &value));
    EXPECT_EQ(value, 2000000000);
    gst_object_unref(video);

    // An accurate seek between key frames: the data resume at the key frame before (the decoders need
    // it), the segment starts where the seek asked, so that the sinks leave out what lies before.
    {
        // Clears the times of earlier runs, so that front() below is the first buffer after the
        // accurate seek.
        std::lock_guard<std::mutex> guard(h.lock);
        h.times.clear();
    }
    // The same 0.3 s as in the first seek, which gave a segment from 0. With the accurate flag the
    // segment keeps 0.3 s, while the first video buffer is still the key frame at 0.
    ASSERT_TRUE(gst_element_send_event(h.src, seekTo(300000000, GST_SEEK_FLAG_ACCURATE)));
    end = h.waitEnd();
    ASSERT_NE(end, nullptr);
    gst_message_unref(end);
    {
        std::lock_guard<std::mutex> guard(h.lock);
        EXPECT_EQ(h.segments["video_00"].back(), 300000000);
        EXPECT_EQ(h.segments["audio_00"].back(), 300000000);
        ASSERT_FALSE(h.times["video_00"].empty());
        EXPECT_EQ(h.times["video_00"].front(), 0u);
    }
    // After an accurate seek the position is the requested time and not the key frame's.
    EXPECT_TRUE(gst_element_query_position(h.src, GST_FORMAT_TIME, &value));
    EXPECT_EQ(value, 300000000);
}

// A file a source cannot open or analyse fails the change to READY with its error on the bus, for every
// file source; and the stock launcher ends with that error at once instead of waiting for a preroll.
struct Unopenable {
    const char* factory;
    std::string location; // empty: unset
    GQuark domain;
    int code;
};

class UnopenableFile : public ::testing::TestWithParam<Unopenable> {};

TEST_P(UnopenableFile, FailsTheChangeToReadyWithItsError) {
    const Unopenable& c = GetParam();
    Harness h(c.factory, c.location);
    ASSERT_NE(h.src, nullptr);
    EXPECT_EQ(h.ready(), GST_STATE_CHANGE_FAILURE);
    EXPECT_TRUE(h.pads.empty());
    GstBus* bus = gst_element_get_bus(h.pipeline);
    // Does not wait: the source must have posted its error by the time the state change returned.
    GstMessage* m = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
    gst_object_unref(bus);
    ASSERT_NE(m, nullptr);
    GError* error = nullptr;
    gst_message_parse_error(m, &error, nullptr);
    EXPECT_TRUE(g_error_matches(error, c.domain, c.code)) << error->message;
    g_error_free(error);
    gst_message_unref(m);

    // The second half runs the stock launcher as a separate process. timeout ends it after 10 s
    // and then exits with 124, which tells a hang from a prompt failure.
    std::string command = std::string("timeout 10 gst-launch-1.0 -q ") + c.factory;
    if (!c.location.empty())
        command += " location='" + c.location + "'";
    command += " ! fakesink > /dev/null 2>&1";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    // The exit status has a meaning only if the shell ended normally, so this is checked first and
    // is fatal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(WEXITSTATUS(status), 124) << "gst-launch-1.0 waited for a preroll";
    // Half the launcher's time limit, so a slow failure is noticed as well as a hang.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// A text file named as a clip, removed at the end of the program.
struct TextFile {
    // The process id in the name keeps test programs that run side by side from removing each
    // other's file.
    TextFile()
        : path((std::filesystem::temp_directory_path() / ("gstsrc-text-" + std::to_string(getpid()) + ".mp4"))
                   .string()) {
        std::ofstream(path) << "not a clip, only a line of text\n";
    }
    ~TextFile() {
        // With an error code the removal does not throw, which a destructor must not do.
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    std::string path;
};

std::string textFile() {
    // Created on the first call, which comes from the table below during static initialization.
    // The file is therefore there before any test runs, and one file serves all the cases that
    // name it.
    static const TextFile file;
    return file.path;
}

// A missing or unset location is a resource error, while a file that opens but is not the source's
// format is a stream error. The transport stream given to the MP4 source shows that a valid clip
// of another format counts as the second kind.
const Unopenable unopenableCases[] = {
    {"mp4filesrc", "", GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_NOT_FOUND},
    {"mp4filesrc", Fixtures + "/missing.mp4", GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_NOT_FOUND},
    {"mxffilesrc", Fixtures + "/missing.mxf", GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_NOT_FOUND},
    {"mp2filesrc", Fixtures + "/missing.ts", GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_NOT_FOUND},
    {"mp4filesrc", Fixtures + "/mpeg2ac3.ts", GST_STREAM_ERROR, GST_STREAM_ERROR_DEMUX},
    {"mp4filesrc", textFile(), GST_STREAM_ERROR, GST_STREAM_ERROR_DEMUX},
    {"mxffilesrc", textFile(), GST_STREAM_ERROR, GST_STREAM_ERROR_DEMUX},
    {"mp2filesrc", textFile(), GST_STREAM_ERROR, GST_STREAM_ERROR_DEMUX},
};

INSTANTIATE_TEST_SUITE_P(Table, UnopenableFile, ::testing::ValuesIn(unopenableCases),
                         [](const ::testing::TestParamInfo<Unopenable>& info) {
                             // The index is needed because factories repeat in the table and test
                             // names must be unique.
                             return std::string(info.param.factory) + "_" + std::to_string(info.index);
                         });

TEST(Element, TwosCapsFollowTheFirstChunksHeader) {
    Harness h("mp4filesrc", Fixtures + "/twos.mov");
    ASSERT_EQ(h.ready(), GST_STATE_CHANGE_SUCCESS);
    GstMessage* end = h.play();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(GST_MESSAGE_TYPE(end), GST_MESSAGE_EOS);
    gst_message_unref(end);
    // The harness keeps only the latest caps, so the comparison sees the big-endian ones. That
    // others were sent before them shows in the event order.
    std::lock_guard<std::mutex> guard(h.lock);
    // Signed little-endian until the first chunk is analysed; big-endian from its header on, announced
    // before that chunk's buffer.
    EXPECT_TRUE(gst_caps_is_equal(h.caps["audio_00"], gst_caps_from_string("audio/x-raw, format=S16BE, "
                                                                           "layout=interleaved, rate=48000, channels=2")))
        << gst_caps_to_string(h.caps["audio_00"]);
    const std::vector<std::string>& order = h.order["audio_00"];
    // The prefix has five entries here and not four, because the second caps event sits between
    // the segment and the first buffer.
    ASSERT_GE(order.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 5),
              (std::vector<std::string>{"stream-start", "caps", "segment", "caps", "buffer"}));
}

class ElementFiles : public testing_support::TempRoot {};

TEST_F(ElementFiles, ASecondVideoStreamGetsNoPad) {
    // Two different test pictures and a tone, each cut to one second, so either video stream alone
    // has 25 frames.
    const std::string file = (tempRoot.root() / "tmp" / "twovideos.mp4").string();
    int status = -1;
    runProgram({Ffmpeg, "-v", "error", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-f", "lavfi", "-i",
                "testsrc2=size=160x120:rate=25", "-f", "lavfi", "-i", "sine", "-t", "1", "-map", "0", "-map", "1",
                "-map", "2", "-c:v", "mpeg4", "-c:a", "aac", file},
               &status);
    ASSERT_EQ(status, 0);
    Harness h("mp4filesrc", file);
    ASSERT_EQ(h.ready(), GST_STATE_CHANGE_SUCCESS);
    std::vector<std::string> pads = h.pads;
    std::sort(pads.begin(), pads.end());
    EXPECT_EQ(pads, (std::vector<std::string>{"audio_00", "video_00"}));
    GstMessage* end = h.play();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(GST_MESSAGE_TYPE(end), GST_MESSAGE_EOS);
    gst_message_unref(end);
    std::lock_guard<std::mutex> guard(h.lock);
    // 25 and not 50: packets of the second video stream must not come out of the first one's pad.
    EXPECT_EQ(h.times["video_00"].size(), 25u);
}

TEST(Element, UnlinkedAudioBesideLinkedVideoKeepsVideoFlowing) {
    const std::string file = Fixtures + "/mpeg2pcm.mxf";
    Harness h("mxffilesrc", file);
    // Only the video gets a sink, so the pushes on both audio pads find no peer. The task must
    // ignore that as long as one pad is linked.
    ASSERT_EQ(h.ready([](const std::string& pad) { return pad == "video_00"; }), GST_STATE_CHANGE_SUCCESS);
    GstMessage* end = h.play();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(GST_MESSAGE_TYPE(end), GST_MESSAGE_EOS);
    gst_message_unref(end);
    std::lock_guard<std::mutex> guard(h.lock);
    // All frames of the clip, so the unlinked pads did not end the stream early.
    EXPECT_EQ(h.times["video_00"].size(), 60u);
}

TEST(Element, NoPadLinkedStopsTheTaskWithTheFlowError) {
    Harness h("mp4filesrc", Fixtures + "/h264aac.mp4");
    // With no pad linked there is no sink to post EOS, so the source's own error is what ends the
    // wait.
    ASSERT_EQ(h.ready([](const std::string&) { return false; }), GST_STATE_CHANGE_SUCCESS);
    GstMessage* end = h.play();
    ASSERT_NE(end, nullptr);
    ASSERT_EQ(GST_MESSAGE_TYPE(end), GST_MESSAGE_ERROR);
    GError* error = nullptr;
    gst_message_parse_error(end, &error, nullptr);
    EXPECT_TRUE(g_error_matches(error, GST_STREAM_ERROR, GST_STREAM_ERROR_FAILED));
    g_error_free(error);
    gst_message_unref(end);
    std::lock_guard<std::mutex> guard(h.lock);
    // Some buffers may be pushed before the task stops, so only an upper bound is checked.
    EXPECT_LT(h.times["video_00"].size(), 90u);
}

// A push that fails downstream ends the task with the standard flow error even while other pads take
// their buffers: caps the peer refuses (not-negotiated), or a peer answering error.
struct FailedPushCase {
    const char* name;
    // True lets a capsfilter refuse the caps, false lets the caps pass and makes the first
    // buffer's push answer an error.
    bool refuseCaps;
};

class FailedPush : public ::testing::TestWithParam<FailedPushCase> {};

// Returning HANDLED tells the pad that the probe has dealt with the buffer, so the probe must
// release it and clear the pointer. The flow value set here is what the pushing source gets back.
GstPadProbeReturn answerError(GstPad*, GstPadProbeInfo* info, gpointer) {
    GST_PAD_PROBE_INFO_FLOW_RETURN(info) = GST_FLOW_ERROR;
    gst_buffer_unref(GST_PAD_PROBE_INFO_BUFFER(info));
    GST_PAD_PROBE_INFO_DATA(info) = nullptr;
    return GST_PAD_PROBE_HANDLED;
}

TEST_P(FailedPush, StopsTheTaskWithTheFlowError) {
    const FailedPushCase& c = GetParam();
    Harness h("mp4filesrc", Fixtures + "/h264aac.mp4");
    // The audio goes to the harness's usual sink. The video is left out, because it is linked by
    // hand to a branch that fails.
    ASSERT_EQ(h.ready([](const std::string& pad) { return pad != "video_00"; }), GST_STATE_CHANGE_SUCCESS);
    GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(sink, nullptr);
    if (c.refuseCaps) {
        // The source offers H.264 on this pad, so a filter for raw video can never accept its
        // caps.
        GstCaps* raw = gst_caps_from_string("video/x-raw");
        g_object_set(filter, "caps", raw, nullptr);
        gst_caps_unref(raw);
    }
    g_object_set(sink, "sync", FALSE, "async", FALSE, "max-buffers", 1u, "drop", TRUE, "wait-on-eos", FALSE,
                 nullptr);
    // The bin takes over both floating references, so neither element is released by the test.
    gst_bin_add_many(GST_BIN(h.pipeline), filter, sink, nullptr);
    ASSERT_TRUE(gst_element_link(filter, sink));
    // Both joined after the pipeline had gone to READY and must be brought to its state before
    // data arrive.
    gst_element_sync_state_with_parent(filter);
    gst_element_sync_state_with_parent(sink);
    GstPad* video = gst_element_get_static_pad(h.src, "video_00");
    GstPad* filterSink = gst_element_get_static_pad(filter, "sink");
    // Linked unchecked, so the refusal comes from the caps event before the first buffer.
    ASSERT_EQ(gst_pad_link_full(video, filterSink, GST_PAD_LINK_CHECK_NOTHING), GST_PAD_LINK_OK);
    // Placed on the peer's pad and not on the source's, so the harness probe sees the buffer first
    // and still counts it.
    if (!c.refuseCaps)
        gst_pad_add_probe(filterSink, GST_PAD_PROBE_TYPE_BUFFER, answerError, nullptr, nullptr);
    gst_object_unref(filterSink);
    gst_object_unref(video);

    GstMessage* end = h.play();
    ASSERT_NE(end, nullptr);
    ASSERT_EQ(GST_MESSAGE_TYPE(end), GST_MESSAGE_ERROR);
    GError* error = nullptr;
    gchar* debug = nullptr;
    gst_message_parse_error(end, &error, &debug);
    EXPECT_TRUE(g_error_matches(error, GST_STREAM_ERROR, GST_STREAM_ERROR_FAILED)) << error->message;
    // The error must come from the source itself, since elements downstream could post errors of
    // their own.
    EXPECT_EQ(GST_MESSAGE_SRC(end), GST_OBJECT(h.src));
    // The error code is the same in both cases. Only the flow name in the debug text tells them
    // apart.
    EXPECT_NE(std::string(debug ? debug : "").find(c.refuseCaps ? "not-negotiated" : "reason error"),
              std::string::npos)
        << debug;
    g_free(debug);
    g_error_free(error);
    gst_message_unref(end);
    // Every pad is ended (a pad whose caps were refused cannot pass its EOS on). The error is posted
    // before the task pushes the EOS on the other pads, so the audio pad's is waited for.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A unique_lock, because the loop has to let go of it while sleeping. Otherwise the probe
    // could not record the EOS that is being waited for.
    std::unique_lock<std::mutex> guard(h.lock);
    while ((h.order["audio_00"].empty() || h.order["audio_00"].back() != "eos") &&
           std::chrono::steady_clock::now() < until) {
        guard.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        guard.lock();
    }
    EXPECT_LT(h.times["video_00"].size(), 90u);
    // Fatal, because back() on an empty list is undefined. The wait above can also end by its time
    // limit with nothing recorded.
    ASSERT_FALSE(h.order["audio_00"].empty());
    EXPECT_EQ(h.order["audio_00"].back(), "eos");
}

const FailedPushCase failedPushCases[] = {{"NotNegotiated", true}, {"Error", false}};
INSTANTIATE_TEST_SUITE_P(Table, FailedPush, ::testing::ValuesIn(failedPushCases),
                         [](const ::testing::TestParamInfo<FailedPushCase>& i) {
                             return std::string(i.param.name);
                         });

} // namespace
