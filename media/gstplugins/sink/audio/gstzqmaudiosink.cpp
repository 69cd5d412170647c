// zqmaudiosink: 24-bit 48 kHz PCM onto the card's meta-audio path beside the 1080i output, one output
// frame's samples per frame handed over at the second field (1602/1601 in a five-frame cadence at
// 59.94i, with the surplus of the 1602-sample segments carried from call to call; 1920 at 50i).
#include <zqmsink/zqm_api.h>

#include <j4sys.h>

#include <gst/audio/gstaudiosink.h>
#include <gst/gst.h>

#include <syslog.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#define PACKAGE "my-plugin-package"

GST_DEBUG_CATEGORY_STATIC(gst_zqmaudiosink_debug);
#define GST_CAT_DEFAULT gst_zqmaudiosink_debug

namespace {

// Pause before write reports nothing consumed when no second field is pending; short against a
// frame of 33 or 40 ms.
constexpr gulong FIELD_POLL_US = 500;

// Frames sent at 59.94i by every element of the library: the cadence phase carries over.
std::atomic<unsigned> frame_seq_count{0};

// Element state. The parent structure has to stay the first member, because GObject casts between
// the two by address. GObject zero-fills the instance, so pointers and counts start at null and 0.
struct GstZqmAudioSink {
    GstAudioSink audiosink;
    GstCaps* cached_caps;
    // Counted in samples, whereas the ring buffer spec's segsize is in bytes.
    gint segsize;
    guint segtotal;
    guint rate, depth, width, channels;
    // Whole samples in a frame, rounded down: 1601 at 29.97 and 1920 at 25.
    guint sample_per_frame;
    // Covers one sample of every channel, so 3 for mono and 6 for stereo.
    guint bytes_per_sample;
    guint video_format;
    gdouble framerate;
    GValue* par;
    // One segment long. Its first stored_sample_num samples are still owed to the card from the
    // previous segment.
    guint8* stored_sample;
    // Has to stay below segsize; write drops the segment when it does not.
    guint stored_sample_num;
    GstClockTime base_time;
    GstClockTime running_time;
    gboolean is_paused;
    gboolean is_played;
    // Set by open and cleared at the first change to PLAYING, so that later resumes keep the same
    // base_time.
    gboolean is_first_frame;
    // Null while the device is closed; write, clear and frameTime test it before calling the card.
    void* zqm_api;
    // Raised by reset/pause/stop: the write in progress gives its segment up instead of waiting for a
    // second field that may never come; lowered when the ring buffer runs again.
    gint unlocked;
    // The carry buffer is touched by write and by the reset at PLAYING to PAUSED.
    GMutex carry_lock;
};

struct GstZqmAudioSinkClass {
    GstAudioSinkClass parent_class;
};

enum { PROP_0, PROP_VIDEO_FORMAT };

// S24LE fixes a channel's sample at 3 bytes, which the card interface checks against the channel
// count. Two channels are the most this element accepts.
GstStaticPadTemplate sinkTemplate =
    GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS,
                            GST_STATIC_CAPS("audio/x-raw, format=(string)S24LE, layout=(string)interleaved, "
                                            "rate=(int)48000, channels=(int)[ 1, 2 ]"));

// The variable's presence counts, whatever its value, and it is looked up again on each call.
bool r8723Disabled() {
    return std::getenv("GST_DEBUG_R8723_DISABLED") != nullptr;
}

} // namespace

extern "C" GST_PLUGIN_EXPORT GType gst_zqmaudiosink_get_type(void);
// Declares the static class_init and init functions at global scope and defines
// gst_zqmaudiosink_parent_class, so those two functions have to stay outside the anonymous
// namespaces.
G_DEFINE_TYPE(GstZqmAudioSink, gst_zqmaudiosink, GST_TYPE_AUDIO_SINK)
#define GST_ZQMAUDIOSINK(obj)                                                                                \
    (G_TYPE_CHECK_INSTANCE_CAST((obj), gst_zqmaudiosink_get_type(), GstZqmAudioSink))

namespace {

void logBaseTime(GstZqmAudioSink* sink) {
    const GstClockTime t = sink->base_time;
    GST_DEBUG_OBJECT(sink, "zqmsink initial base time = %u:%02u:%02u.%09u", guint(t / (GST_SECOND * 3600)),
                     guint((t / (GST_SECOND * 60)) % 60), guint((t / GST_SECOND) % 60),
                     guint(t % GST_SECOND));
}

// Turns the card's frame number into nanoseconds at 33.3 ms a frame: 300 frames give about 9.99 s.
// A missing handle or a count of 0 or below gives 0.
GstClockTime frameTime(GstZqmAudioSink* sink) {
    if (!sink->zqm_api)
        return 0;
    const int frames = GetFrameNum(sink->zqm_api);
    return frames > 0 ? GstClockTime(double(frames) * 33.3 * 1000000.0) : 0;
}

void gst_zqmaudiosink_clear(GstZqmAudioSink* sink) {
    g_mutex_lock(&sink->carry_lock);
    sink->is_paused = TRUE;
    // Zeroing the count is enough, since the next write copies over the old bytes from the start.
    // The lock keeps this from landing between write's use of the count and its update.
    sink->stored_sample_num = 0;
    g_mutex_unlock(&sink->carry_lock);
    if (sink->zqm_api)
        ResetAudioBuffer(sink->zqm_api);
}

// Opens the card and resets the stream state. It has to come before prepare, which needs the frame
// rate set here. A video-format still at 0 fails, because the card interface accepts 2 and 3
// alone.
gboolean gst_zqmaudiosink_open(GstAudioSink* audiosink) {
    GstZqmAudioSink* sink = GST_ZQMAUDIOSINK(audiosink);
    if (InitializeZqm(&sink->zqm_api, int(sink->video_format)) != 0) {
        g_warning("ZQM resource is not allocated");
        sink->zqm_api = nullptr;
        return FALSE;
    }
    j4sys_syslog(LOG_INFO, r8723Disabled() ? "GSTPLUGINS 101: zqmaudiosink : ZQM bugfix r8723 is disabled.\n"
                                           : "GSTPLUGINS 101: zqmaudiosink : ZQM bugfix r8723 is enaled.\n");
    j4sys_closelog();
    sink->base_time = 0;
    sink->running_time = 0;
    sink->is_first_frame = TRUE;
    sink->is_paused = FALSE;
    sink->is_played = FALSE;
    sink->stored_sample_num = 0;
    g_atomic_int_set(&sink->unlocked, 0);
    // Leaves the freshly started output about two frames of time before its audio path is reset.
    g_usleep(66000);
    ResetAudioBuffer(sink->zqm_api);
    sink->framerate = sink->video_format == 2 ? 29.97 : 25.0;
    GST_DEBUG_OBJECT(sink, "ZQM is initialized with %dI", sink->video_format == 2 ? 60 : 50);
    return TRUE;
}

// Sizes the ring buffer so that one segment feeds one video frame, and allocates the carry buffer
// to match. The changed spec is what the ring buffer is then built from.
gboolean gst_zqmaudiosink_prepare(GstAudioSink* audiosink, GstAudioRingBufferSpec* spec) {
    GstZqmAudioSink* sink = GST_ZQMAUDIOSINK(audiosink);
    sink->rate = guint(GST_AUDIO_INFO_RATE(&spec->info));
    sink->depth = guint(GST_AUDIO_INFO_DEPTH(&spec->info));
    sink->width = guint(GST_AUDIO_INFO_WIDTH(&spec->info));
    sink->channels = guint(GST_AUDIO_INFO_CHANNELS(&spec->info));
    sink->bytes_per_sample = guint(GST_AUDIO_INFO_BPF(&spec->info));
    if (sink->framerate <= 0)
        return FALSE;
    // 48000 / 29.97 is 1601.6, cut to 1601; 48000 / 25 is exactly 1920.
    const guint S = guint(double(sink->rate) / sink->framerate);
    const guint B = sink->bytes_per_sample;
    sink->sample_per_frame = S;
    sink->segsize = gint(S);
    // Five segments hold about 167 ms at 59.94i and 200 ms at 50i.
    spec->segtotal = 5;
    spec->segsize = gint(S * B);
    GST_DEBUG_OBJECT(sink,
                     "rate %u depth %u width %u channels %u samples per frame %u bytes per sample %u "
                     "bytes per frame %u",
                     sink->rate, sink->depth, sink->width, sink->channels, S, B, S * B);
    // One sample more than the rounded-down frame, so that a segment covers the longer frame of
    // the cadence: 1602 samples, or 9612 bytes in stereo.
    if (sink->video_format == 2) {
        sink->segsize = gint(S + 1);
        spec->segsize += gint(B);
    }
    // A repeated prepare may find a buffer of another size here. The try variant returns null
    // instead of aborting the process.
    g_free(sink->stored_sample);
    sink->stored_sample = static_cast<guint8*>(g_try_malloc(gsize(spec->segsize)));
    if (!sink->stored_sample)
        return FALSE;
    sink->stored_sample_num = 0;
    GST_DEBUG_OBJECT(sink,
                     "type %d format %s buffer time %" G_GINT64_FORMAT " latency time %" G_GINT64_FORMAT
                     " segments %d",
                     int(spec->type), GST_AUDIO_INFO_NAME(&spec->info), gint64(spec->buffer_time),
                     gint64(spec->latency_time), spec->segtotal);
    return TRUE;
}

// The carry buffer is kept; the next prepare, close or finalize releases it.
gboolean gst_zqmaudiosink_unprepare(GstAudioSink*) {
    return TRUE;
}

gboolean gst_zqmaudiosink_close(GstAudioSink* audiosink) {
    GstZqmAudioSink* sink = GST_ZQMAUDIOSINK(audiosink);
    UninitializeZqm(sink->zqm_api);
    sink->zqm_api = nullptr;
    g_free(sink->stored_sample);
    sink->stored_sample = nullptr;
    return TRUE;
}

// Sends n samples per channel without carry or cadence of its own; the caller decides how many are
// due and has already seen the second field.
gint gst_zqmaudiosink_write_one_frame(GstZqmAudioSink* sink, guint8* data, guint n) {
    // The flag goes down before the hand-over: a second field that comes while the card takes the block
    // raises it again for the next frame, which lowering it afterwards would lose.
    SetIs2ndField(sink->zqm_api, 0);
    SetMetaAudioData(sink->zqm_api, nullptr, data, int(n), int(sink->bytes_per_sample), int(sink->channels));
    GST_DEBUG_OBJECT(sink, "%d audio sample data is set to ZQM", n);
    return gint(n * sink->bytes_per_sample);
}

// The result is the number of bytes taken from the segment. 0 makes the ring buffer offer the same
// segment again, which is how waiting for the second field works without blocking here; the full
// length gives the segment up.
gint gst_zqmaudiosink_write(GstAudioSink* audiosink, gpointer data, guint length) {
    GstZqmAudioSink* sink = GST_ZQMAUDIOSINK(audiosink);
    // The ring buffer calls again until the segment is consumed: a stopping or pausing sink gives it up.
    if (g_atomic_int_get(&sink->unlocked))
        return gint(length);
    if (!sink->zqm_api)
        return 0;
    if (!GetIs2ndField(sink->zqm_api)) {
        g_usleep(FIELD_POLL_US);
        return 0;
    }
    const guint B = sink->bytes_per_sample;
    const guint S = sink->sample_per_frame;
    auto* segment = static_cast<guint8*>(data);
    // 1920 samples divide evenly at 25 frames a second, so the segment goes out directly and
    // nothing is carried.
    if (sink->video_format == 3) {
        gst_zqmaudiosink_write_one_frame(sink, segment, S);
        return gint(S * B);
    }
    if (sink->video_format != 2)
        return 0;
    // Held over the hand-over and the carry update, so a clear on another thread sees the count
    // before or after a whole frame.
    g_mutex_lock(&sink->carry_lock);
    const guint G = guint(sink->segsize);
    guint k = sink->stored_sample_num;
    // A carry as long as the segment or longer would leave no room for new samples, and G - k,
    // being unsigned, would wrap if k exceeded G.
    if (!sink->stored_sample || length < G * B || k >= G) {
        g_mutex_unlock(&sink->carry_lock);
        return gint(length);
    }
    // Counts 0 to 4 give 1602, 1601, 1602, 1601, 1602: 8008 samples in five frames, exactly 5 x
    // 1601.6.
    const bool addOne = frame_seq_count.load() % 5 % 2 == 0;
    // Owed samples come first and the segment's head fills the rest, so the buffer again holds G
    // samples in stream order.
    std::memcpy(sink->stored_sample + k * B, segment, (G - k) * B);
    gst_zqmaudiosink_write_one_frame(sink, sink->stored_sample, S + (addOne ? 1 : 0));
    // Counted after the hand-over; calls that return early for a missing field do not move the
    // cadence.
    frame_seq_count.fetch_add(1);
    if (!addOne) {
        // A short frame leaves the buffer's last sample unsent, so one more is owed. At k = 1601
        // the frame used up the old samples alone and the count wraps to 0, which happens about
        // every 4005 frames, or 134 s.
        k = (k + 1) % G;
        if (k == 0) {
            // All of this segment's samples are still owed: it comes back and is sent from its start.
            sink->stored_sample_num = 0;
            g_mutex_unlock(&sink->carry_lock);
            return 0;
        }
    }
    // Uses the updated k, so after a short frame the tail begins one sample earlier and includes
    // the unsent one. With k going from 0 to 1, sample 1601 is kept.
    std::memcpy(sink->stored_sample, segment + (G - k) * B, k * B);
    sink->stored_sample_num = k;
    g_mutex_unlock(&sink->carry_lock);
    return gint(G * B);
}

// Reports nothing queued in the device; the 1600 * 3 exists in the log text alone.
guint gst_zqmaudiosink_delay(GstAudioSink* audiosink) {
    GST_LOG_OBJECT(audiosink, "Delay 1600 * 3");
    return 0;
}

// Touches the flag and nothing else; the carried samples stay until the clear at PLAYING to
// PAUSED.
void gst_zqmaudiosink_reset(GstAudioSink* audiosink) {
    g_atomic_int_set(&GST_ZQMAUDIOSINK(audiosink)->unlocked, 1);
}

void gst_zqmaudiosink_resume(GstAudioSink* audiosink) {
    g_atomic_int_set(&GST_ZQMAUDIOSINK(audiosink)->unlocked, 0);
}

// Hands the caller a reference of its own. The template's caps are copied once and cached under
// the object lock, as queries may come from several threads.
GstCaps* gst_zqmaudiosink_get_caps(GstBaseSink* base, GstCaps* filter) {
    GstZqmAudioSink* sink = GST_ZQMAUDIOSINK(base);
    GstCaps* caps;
    GST_OBJECT_LOCK(sink);
    if (sink->cached_caps) {
        caps = gst_caps_ref(sink->cached_caps);
        GST_DEBUG_OBJECT(sink, "Returning cached caps: %" GST_PTR_FORMAT, caps);
    } else {
        GstPadTemplate* templ = gst_element_class_get_pad_template(GST_ELEMENT_GET_CLASS(sink), "sink");
        // The comma expression drops the object lock before this early return; otherwise the next
        // user of the lock would hang.
        g_return_val_if_fail(templ != nullptr, (GST_OBJECT_UNLOCK(sink), nullptr));
        sink->cached_caps = gst_caps_copy(gst_pad_template_get_caps(templ));
        caps = gst_caps_ref(sink->cached_caps);
        GST_DEBUG_OBJECT(sink, "returning caps %" GST_PTR_FORMAT, caps);
    }
    GST_OBJECT_UNLOCK(sink);
    if (filter) {
        // Intersecting in this mode keeps the filter's order of preference.
        GstCaps* both = gst_caps_intersect_full(filter, caps, GST_CAPS_INTERSECT_FIRST);
        gst_caps_unref(caps);
        caps = both;
    }
    return caps;
}

GstStateChangeReturn gst_zqmaudiosink_change_state(GstElement* element, GstStateChange transition) {
    GstZqmAudioSink* sink = GST_ZQMAUDIOSINK(element);
    switch (transition) {
    case GST_STATE_CHANGE_NULL_TO_READY:
        // The parent class opens the device, and it has not run yet, so on a fresh start there is
        // no handle and the time is 0.
        sink->base_time = sink->zqm_api ? frameTime(sink) : 0;
        logBaseTime(sink);
        break;
    case GST_STATE_CHANGE_PAUSED_TO_PLAYING:
        g_atomic_int_set(&sink->unlocked, 0);
        // The frame counter is read once per open, just before the parent starts playback.
        if (sink->is_first_frame) {
            sink->base_time = frameTime(sink);
            sink->is_first_frame = FALSE;
        }
        logBaseTime(sink);
        break;
    case GST_STATE_CHANGE_PLAYING_TO_PAUSED:
        if (r8723Disabled())
            gst_zqmaudiosink_clear(sink);
        break;
    default:
        break;
    }
    const GstStateChangeReturn ret =
        GST_ELEMENT_CLASS(gst_zqmaudiosink_parent_class)->change_state(element, transition);
    // By default the clear follows the parent's own pause handling, so that samples written up to
    // then are dropped too; with the environment variable set it runs ahead of it. A failed
    // transition leaves the carry alone.
    if (transition == GST_STATE_CHANGE_PLAYING_TO_PAUSED && !r8723Disabled() &&
        ret != GST_STATE_CHANGE_FAILURE)
        gst_zqmaudiosink_clear(sink);
    return ret;
}

// Changes the stored number and not an open card. prepare and write read it as well, so it has to
// be set before the element leaves NULL.
void gst_zqmaudiosink_set_property(GObject* object, guint id, const GValue* value, GParamSpec* pspec) {
    GstZqmAudioSink* sink = GST_ZQMAUDIOSINK(object);
    if (id == PROP_VIDEO_FORMAT) {
        sink->video_format = guint(g_value_get_int(value));
        GST_DEBUG_OBJECT(sink, "video-format set to %u", sink->video_format);
    } else {
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
    }
}

void gst_zqmaudiosink_get_property(GObject* object, guint id, GValue* value, GParamSpec* pspec) {
    GstZqmAudioSink* sink = GST_ZQMAUDIOSINK(object);
    if (id == PROP_VIDEO_FORMAT)
        g_value_set_int(value, gint(sink->video_format));
    else
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
}

// Also covers an element that was prepared but not closed. The parent's finalize goes last, since
// it ends the life of the instance.
void gst_zqmaudiosink_finalize(GObject* object) {
    GstZqmAudioSink* sink = GST_ZQMAUDIOSINK(object);
    if (sink->par) {
        g_value_unset(sink->par);
        g_free(sink->par);
        sink->par = nullptr;
    }
    if (sink->cached_caps)
        gst_caps_unref(sink->cached_caps);
    g_free(sink->stored_sample);
    g_mutex_clear(&sink->carry_lock);
    G_OBJECT_CLASS(gst_zqmaudiosink_parent_class)->finalize(object);
}

} // namespace

static void gst_zqmaudiosink_class_init(GstZqmAudioSinkClass* klass) {
    if (!gst_zqmaudiosink_debug)
        GST_DEBUG_CATEGORY_INIT(gst_zqmaudiosink_debug, "zqmaudiosink", 0, "Video sink");
    GObjectClass* object = G_OBJECT_CLASS(klass);
    GstElementClass* element = GST_ELEMENT_CLASS(klass);
    GstAudioSinkClass* audio = GST_AUDIO_SINK_CLASS(klass);
    object->finalize = gst_zqmaudiosink_finalize;
    object->set_property = gst_zqmaudiosink_set_property;
    object->get_property = gst_zqmaudiosink_get_property;
    // The declared default is not applied to a new element: it holds 0 until the property is set.
    g_object_class_install_property(
        object, PROP_VIDEO_FORMAT,
        g_param_spec_int("video-format", "Video Format",
                         "Type of video format (0x02=1080/60I, 0x03=1080/50I)", 2, 3, 2,
                         GParamFlags(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS)));
    gst_element_class_add_static_pad_template(element, &sinkTemplate);
    gst_element_class_set_static_metadata(element, "zqm audio sink", "Sink/Audio", "audio output ",
                                          "Orvanta media team <media@orvanta.example>");
    element->change_state = gst_zqmaudiosink_change_state;
    GST_BASE_SINK_CLASS(klass)->get_caps = gst_zqmaudiosink_get_caps;
    // The base class calls these in the order open, prepare, write repeatedly, unprepare, close,
    // with write on its own thread and reset or resume arriving from others.
    audio->open = gst_zqmaudiosink_open;
    audio->prepare = gst_zqmaudiosink_prepare;
    audio->unprepare = gst_zqmaudiosink_unprepare;
    audio->close = gst_zqmaudiosink_close;
    audio->write = gst_zqmaudiosink_write;
    audio->delay = gst_zqmaudiosink_delay;
    audio->reset = gst_zqmaudiosink_reset;
    audio->resume = gst_zqmaudiosink_resume;
}

static void gst_zqmaudiosink_init(GstZqmAudioSink* sink) {
    sink->par = g_new0(GValue, 1);
    g_value_init(sink->par, GST_TYPE_FRACTION);
    gst_value_set_fraction(sink->par, 1, 1);
    g_mutex_init(&sink->carry_lock);
    // Buffers more than 20 ms late may be dropped, and QoS events are sent upstream.
    gst_base_sink_set_max_lateness(GST_BASE_SINK(sink), 20000000);
    gst_base_sink_set_qos_enabled(GST_BASE_SINK(sink), TRUE);
}

// 256 is GStreamer's primary rank, so automatic sink selection will consider this element.
static gboolean gst_zqmaudiosink_plugin_init(GstPlugin* plugin) {
    return gst_element_register(plugin, "zqmaudiosink", 256, gst_zqmaudiosink_get_type());
}

GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, zqmaudiosink, "ZQM audio sink plugin",
                  gst_zqmaudiosink_plugin_init, "0.10.0", "Proprietary", "gstreamer-qira-plugin-package",
                  "https://www.orvanta.example/")
