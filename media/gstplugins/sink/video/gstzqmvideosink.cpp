// zqmvideosink: 1920 x 1080 UYVY pictures onto the card's SDI output through the HPS transmit path,
// each written whole right after the second field of an output frame has begun, and legal black left
// on the output when the sink stops.
#include <zqmsink/zqm_api.h>

#include <j4sys.h>

#include <gst/gst.h>
#include <gst/video/gstvideosink.h>
#include <gst/video/video.h>

#include <syslog.h>

#include <cstdlib>
#include <cstring>

// GST_PLUGIN_DEFINE at the end of the file expands PACKAGE, so it has to be defined before that
// point.
#define PACKAGE "my-plugin-package"

GST_DEBUG_CATEGORY_STATIC(gst_zqmvideosink_debug);
#define GST_CAT_DEFAULT gst_zqmvideosink_debug

namespace {

// UYVY stores two bytes per pixel, so a whole picture is 1920 * 1080 * 2 = 4147200 bytes, exactly
// 4050 units of 1024.
constexpr int FRAME_BYTES = 1920 * 1080 * 2;
// Sleep between two looks at the field flag, in microseconds. It bounds how late a frame goes out
// after the second field begins, and how long an unlock goes unnoticed.
constexpr gulong FIELD_POLL_US = 100;

// The parent instance has to stay the first member, because GObject casts the same pointer between
// the two types. GObject zeroes the rest before init runs, so zqm_api starts out null.
struct GstZqmVideoSink {
    GstVideoSink videosink;
    gint width, height;
    guint video_format;
    GstVideoFormat format;
    gboolean enable_navigation_events;
    gboolean keep_aspect_ratio;
    GValue* par;
    // Card handle, filled in at NULL to READY and set back to null by stop. The frame and black
    // writers test it before they touch the card.
    void* zqm_api;
    // Raised by unlock: a wait for the second field ends without handing the frame over.
    gint unlocked;
};

struct GstZqmVideoSinkClass {
    GstVideoSinkClass parent_class;
};

enum { PROP_0, PROP_VIDEO_FORMAT };

// The one picture size and layout the sink negotiates. set_caps tests incoming caps against this
// template, and get_caps answers from it. The rate may be anything up to 30000/1001, including 0/1
// for a variable rate.
GstStaticPadTemplate sinkTemplate = GST_STATIC_PAD_TEMPLATE(
    "sink", GST_PAD_SINK, GST_PAD_ALWAYS,
    GST_STATIC_CAPS(
        "video/x-raw, format=(string)UYVY, framerate=(fraction)[ 0/1, 30000/1001 ], width=(int)1920, "
        "height=(int)1080"));

// Tests presence, not value, so even GST_DEBUG_R8723_DISABLED=0 counts as disabled. The answer
// picks where black is written: in stop when the variable is absent, at READY to NULL when it is
// set.
bool r8723Disabled() {
    return std::getenv("GST_DEBUG_R8723_DISABLED") != nullptr;
}

// A block aligned to 1024 bytes (the card's transfer unit), its size rounded up to that unit.
unsigned char* alignedBlock(gsize size) {
    // aligned_alloc wants a size that is a multiple of the alignment, hence the rounding: 1025
    // bytes become 2048, while 4147200 stays as it is. The caller releases the block with
    // std::free and has to check for null.
    return static_cast<unsigned char*>(std::aligned_alloc(1024, (size + 1023) / 1024 * 1024));
}

} // namespace

extern "C" GST_PLUGIN_EXPORT GType gst_zqmvideosink_get_type(void);
// The macro declares the class_init and init functions as static at file scope, which is why those
// two are defined outside the unnamed namespaces. It also provides gst_zqmvideosink_parent_class,
// used for chaining up.
G_DEFINE_TYPE(GstZqmVideoSink, gst_zqmvideosink, GST_TYPE_VIDEO_SINK)
#define GST_ZQMVIDEOSINK(obj)                                                                                \
    (G_TYPE_CHECK_INSTANCE_CAST((obj), gst_zqmvideosink_get_type(), GstZqmVideoSink))

namespace {

// Black as the SDI output needs it: Y 0x10 and Cb/Cr 0x80 (a zero luma byte is an SDI timing code).
void gst_zqmvideosink_clear(GstZqmVideoSink* sink) {
    unsigned char* black = alignedBlock(FRAME_BYTES);
    if (!black)
        return;
    // UYVY runs Cb, Y, Cr, Y, so even offsets hold chroma and odd offsets hold luma.
    for (int i = 0; i < FRAME_BYTES; i += 2) {
        black[i] = 0x80;
        black[i + 1] = 0x10;
    }
    if (sink->zqm_api)
        SetBasebandData(sink->zqm_api, black, FRAME_BYTES);
    std::free(black);
}

// Opens the card on the way up before the parent class handles the transition. Transitions not
// named here go straight to the parent.
GstStateChangeReturn gst_zqmvideosink_change_state(GstElement* element, GstStateChange transition) {
    GstZqmVideoSink* sink = GST_ZQMVIDEOSINK(element);
    switch (transition) {
    case GST_STATE_CHANGE_NULL_TO_READY:
        // The video-format property reaches the card only through this call, so it has to be set
        // while the element is still in NULL. A failure is just logged: the state change goes on,
        // and the pipeline can run without a card.
        if (InitializeZqm(&sink->zqm_api, int(sink->video_format)) != 0) {
            g_warning("No ZQM video resource is allocated\n");
        } else {
            j4sys_syslog(LOG_INFO, r8723Disabled()
                                       ? "GSTPLUGINS 101: zqmvideosink : ZQM bugfix r8723 is disabled.\n"
                                       : "GSTPLUGINS 101: zqmvideosink : ZQM bugfix r8723 is enaled.\n");
            j4sys_closelog();
        }
        break;
    case GST_STATE_CHANGE_READY_TO_NULL:
        if (r8723Disabled())
            gst_zqmvideosink_clear(sink);
        break;
    default:
        break;
    }
    return GST_ELEMENT_CLASS(gst_zqmvideosink_parent_class)->change_state(element, transition);
}

// Nothing to prepare here, since the card was already opened at NULL to READY.
gboolean gst_zqmvideosink_start(GstBaseSink*) {
    return TRUE;
}

gboolean gst_zqmvideosink_stop(GstBaseSink* base) {
    GstZqmVideoSink* sink = GST_ZQMVIDEOSINK(base);
    if (sink->zqm_api) {
        // Black has to go out while the handle is still open, so this comes before
        // UninitializeZqm.
        if (!r8723Disabled())
            gst_zqmvideosink_clear(sink);
        UninitializeZqm(sink->zqm_api);
        // Cleared so that a later frame or black write finds no card instead of a released handle.
        sink->zqm_api = nullptr;
    }
    return TRUE;
}

// The base class calls this from another thread while show_frame may be waiting, hence the atomic
// store. The flag stays up until unlock_stop, and a frame shown in between is dropped without
// being handed over.
gboolean gst_zqmvideosink_unlock(GstBaseSink* base) {
    g_atomic_int_set(&GST_ZQMVIDEOSINK(base)->unlocked, 1);
    return TRUE;
}

gboolean gst_zqmvideosink_unlock_stop(GstBaseSink* base) {
    g_atomic_int_set(&GST_ZQMVIDEOSINK(base)->unlocked, 0);
    return TRUE;
}

GstCaps* gst_zqmvideosink_get_caps(GstBaseSink* base, GstCaps* filter) {
    GstCaps* caps = gst_pad_get_pad_template_caps(GST_BASE_SINK_PAD(base));
    if (filter) {
        // Intersecting with the filter first keeps the peer's order of preference. The result is a
        // new reference, so the template caps are released before being replaced.
        GstCaps* both = gst_caps_intersect_full(filter, caps, GST_CAPS_INTERSECT_FIRST);
        gst_caps_unref(caps);
        caps = both;
    }
    return caps;
}

// Accepts caps that meet the template, remembers their format for show_frame, and derives the
// display size the base class keeps. The display size does not alter the bytes sent to the card. A
// FALSE return refuses the caps.
gboolean gst_zqmvideosink_set_caps(GstBaseSink* base, GstCaps* caps) {
    GstZqmVideoSink* sink = GST_ZQMVIDEOSINK(base);
    GstCaps* templ = gst_pad_get_pad_template_caps(GST_BASE_SINK_PAD(base));
    GST_DEBUG_OBJECT(sink, "In setcaps. Possible caps %" GST_PTR_FORMAT ", setting caps %" GST_PTR_FORMAT,
                     templ, caps);
    const gboolean compatible = gst_caps_can_intersect(templ, caps);
    gst_caps_unref(templ);
    if (!compatible) {
        GST_ERROR_OBJECT(sink, "caps incompatible");
        return FALSE;
    }
    GstVideoInfo info;
    if (!gst_video_info_from_caps(&info, caps)) {
        gchar* text = gst_caps_to_string(caps);
        GST_DEBUG_OBJECT(sink, "Could not locate image format from caps %s", text);
        g_free(text);
        return FALSE;
    }
    sink->format = GST_VIDEO_INFO_FORMAT(&info);
    const gint width = GST_VIDEO_INFO_WIDTH(&info), height = GST_VIDEO_INFO_HEIGHT(&info);
    gint fpsN = 0, fpsD = 0;
    const GstStructure* s = gst_caps_get_structure(caps, 0);
    // The template test lets caps without a framerate through, because a missing field does not
    // prevent an intersection, so its presence is checked here. The value itself is not stored.
    if (!gst_structure_get_fraction(s, "framerate", &fpsN, &fpsD) || width == 0 || height == 0) {
        GST_DEBUG_OBJECT(sink, "Failed to retrieve either width, height or framerate from intersected caps");
        return FALSE;
    }
    gint parN = 1, parD = 1;
    // A missing field leaves the pair untouched, so such caps count as having square pixels.
    gst_structure_get_fraction(s, "pixel-aspect-ratio", &parN, &parD);
    gint displayParN = 1, displayParD = 1;
    if (sink->par && G_VALUE_HOLDS(sink->par, GST_TYPE_FRACTION)) {
        displayParN = gst_value_get_fraction_numerator(sink->par);
        displayParD = gst_value_get_fraction_denominator(sink->par);
    }
    guint num = 0, den = 0;
    // Gives the reduced ratio of the picture as displayed. With square pixels on both sides 1920 x
    // 1080 yields 16/9; with a pixel aspect ratio of 4/3 it yields 64/27.
    if (gst_video_calculate_display_ratio(&num, &den, guint(width), guint(height), guint(parN), guint(parD),
                                          guint(displayParN), guint(displayParD))) {
        GST_DEBUG_OBJECT(sink, "video width/height: %dx%d, calculated display ratio: %d/%d", width, height,
                         num, den);
        gint displayWidth, displayHeight;
        // Keeps whichever side gives a whole number for the other. For 16/9, 1080 % 9 is 0, so the
        // width is 1080 * 16 / 9 = 1920; for 64/27 it is 2560. For 16/63 the height does not
        // divide, but 1920 % 16 is 0, so the height becomes 7560.
        if (guint(height) % den == 0) {
            GST_DEBUG_OBJECT(sink, "keeping video height");
            displayWidth = gint(guint(height) * num / den);
            displayHeight = height;
        } else if (guint(width) % num == 0) {
            GST_DEBUG_OBJECT(sink, "keeping video width");
            displayWidth = width;
            displayHeight = gint(guint(width) * den / num);
        } else {
            GST_DEBUG_OBJECT(sink, "approximating while keeping video height");
            // Neither side divides evenly, so the integer division rounds the width down.
            displayWidth = gint(guint(height) * num / den);
            displayHeight = height;
        }
        GST_VIDEO_SINK_WIDTH(sink) = displayWidth;
        GST_VIDEO_SINK_HEIGHT(sink) = displayHeight;
        GST_DEBUG_OBJECT(sink, "scaling to %dx%d", displayWidth, displayHeight);
        if (displayWidth > 0 && displayHeight > 0)
            return TRUE;
    }
    GST_WARNING_OBJECT(sink, "error: %s", "Error calculating the output display ratio of the video.");
    GST_ELEMENT_ERROR(sink, CORE, NEGOTIATION, (nullptr),
                      ("Error calculating the output display ratio of the video."));
    return FALSE;
}

// Copies the picture into an aligned block, waits for the second field and hands the block to the
// card. Every outcome returns GST_FLOW_OK, so a frame that can't be mapped, copied or shown is
// dropped and the stream keeps running.
GstFlowReturn gst_zqmvideosink_show_frame(GstVideoSink* videosink, GstBuffer* buffer) {
    GstZqmVideoSink* sink = GST_ZQMVIDEOSINK(videosink);
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ))
        return GST_FLOW_OK;
    unsigned char* block = alignedBlock(map.size);
    if (block)
        std::memcpy(block, map.data, map.size);
    const gsize size = map.size;
    // Unmapped before the wait, which can last until an unlock, so the buffer is not kept mapped
    // all that time.
    gst_buffer_unmap(buffer, &map);
    if (!block)
        return GST_FLOW_OK;
    const GstVideoFormatInfo* finfo = gst_video_format_get_info(sink->format);
    // Without a card or a known YUV format the frame is dropped at once, with no wait for a field.
    if (!sink->zqm_api || !finfo || !GST_VIDEO_FORMAT_INFO_IS_YUV(finfo)) {
        g_warning("The video format error\n");
    } else if (sink->format == GST_VIDEO_FORMAT_UYVY) {
        // The card takes the frame during the second field; the wait polls in short slices so that an
        // unlock (stop, flush) ends it even when the card gives no frame sync.
        bool taken = false;
        // The flag is tested before the first look at the field, so a frame that arrives during an
        // unlock is dropped even if a second field is pending.
        while (!g_atomic_int_get(&sink->unlocked)) {
            void* api = sink->zqm_api;
            if (api && GetIs2ndField(api)) {
                GST_DEBUG_OBJECT(sink, "The UYVY frame data is set to ZQM");
                // Down before the hand-over, so that a second field during it stays the next frame's.
                SetIs2ndField(api, 0);
                SetBasebandData(api, block, int(size));
                taken = true;
                break;
            }
            g_usleep(FIELD_POLL_US);
        }
        if (!taken)
            GST_DEBUG_OBJECT(sink, "unlocked while waiting for the second field");
    }
    // Reached both after a hand-over and after a dropped frame, so the block is released on each
    // path.
    std::free(block);
    return GST_FLOW_OK;
}

void gst_zqmvideosink_set_property(GObject* object, guint id, const GValue* value, GParamSpec* pspec) {
    GstZqmVideoSink* sink = GST_ZQMVIDEOSINK(object);
    if (id == PROP_VIDEO_FORMAT) {
        // Only stored here; the card sees the new value at the next NULL to READY.
        sink->video_format = guint(g_value_get_int(value));
        GST_DEBUG_OBJECT(sink, "video-format set to %u", sink->video_format);
    } else {
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
    }
}

void gst_zqmvideosink_get_property(GObject* object, guint id, GValue* value, GParamSpec* pspec) {
    GstZqmVideoSink* sink = GST_ZQMVIDEOSINK(object);
    if (id == PROP_VIDEO_FORMAT)
        g_value_set_int(value, gint(sink->video_format));
    else
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
}

void gst_zqmvideosink_finalize(GObject* object) {
    GstZqmVideoSink* sink = GST_ZQMVIDEOSINK(object);
    if (sink->par) {
        // The value is unset before its memory is freed, as GValue requires, and the parent
        // finalize comes last because it ends the instance.
        g_value_unset(sink->par);
        g_free(sink->par);
        sink->par = nullptr;
    }
    G_OBJECT_CLASS(gst_zqmvideosink_parent_class)->finalize(object);
}

} // namespace

static void gst_zqmvideosink_class_init(GstZqmVideoSinkClass* klass) {
    if (!gst_zqmvideosink_debug)
        GST_DEBUG_CATEGORY_INIT(gst_zqmvideosink_debug, "zqmvideosink", 0, "Video sink");
    GObjectClass* object = G_OBJECT_CLASS(klass);
    GstElementClass* element = GST_ELEMENT_CLASS(klass);
    GstBaseSinkClass* base = GST_BASE_SINK_CLASS(klass);
    object->finalize = gst_zqmvideosink_finalize;
    object->set_property = gst_zqmvideosink_set_property;
    object->get_property = gst_zqmvideosink_get_property;
    // The declared default is not applied to a new element: it holds 0 until the property is set.
    g_object_class_install_property(
        object, PROP_VIDEO_FORMAT,
        g_param_spec_int("video-format", "Video Format",
                         "Type of video format (0x02=1080/60I, 0x03=1080/50I)", 2, 3, 2,
                         GParamFlags(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS)));
    gst_element_class_add_static_pad_template(element, &sinkTemplate);
    gst_element_class_set_static_metadata(element, "zqm video sink", "Sink/Video Baseband",
                                          "Output Video Data", "Orvanta media team <media@orvanta.example>");
    // These overrides replace the parent's entries. change_state chains up explicitly, while the
    // base sink hooks do not.
    element->change_state = gst_zqmvideosink_change_state;
    base->get_caps = gst_zqmvideosink_get_caps;
    base->set_caps = gst_zqmvideosink_set_caps;
    base->start = gst_zqmvideosink_start;
    base->stop = gst_zqmvideosink_stop;
    base->unlock = gst_zqmvideosink_unlock;
    base->unlock_stop = gst_zqmvideosink_unlock_stop;
    GST_VIDEO_SINK_CLASS(klass)->show_frame = gst_zqmvideosink_show_frame;
}

static void gst_zqmvideosink_init(GstZqmVideoSink* sink) {
    // g_value_init needs zeroed memory, hence g_new0. The 1/1 set here is the display's pixel
    // aspect ratio that set_caps reads.
    sink->par = g_new0(GValue, 1);
    g_value_init(sink->par, GST_TYPE_FRACTION);
    gst_value_set_fraction(sink->par, 1, 1);
    sink->enable_navigation_events = TRUE;
    sink->keep_aspect_ratio = FALSE;
    // In nanoseconds: the base class drops a frame more than 20 ms late, which is less than the
    // 33.4 ms a frame lasts at 30000/1001. QoS events also tell upstream elements about lateness.
    gst_base_sink_set_max_lateness(GST_BASE_SINK(sink), 20000000);
    gst_base_sink_set_qos_enabled(GST_BASE_SINK(sink), TRUE);
}

static gboolean gst_zqmvideosink_plugin_init(GstPlugin* plugin) {
    // 256 is GST_RANK_PRIMARY, so elements that choose a sink by rank take this one into account.
    return gst_element_register(plugin, "zqmvideosink", 256, gst_zqmvideosink_get_type());
}

// The plug-in name is part of the exported symbol that GStreamer derives from the library's file
// name, so the two have to match.
GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, zqmvideosink, "zqm video sink plugin",
                  gst_zqmvideosink_plugin_init, "0.10.0", "Proprietary", "gstreamer-qira-plugin-package",
                  "https://www.orvanta.example/")
