// The decoder base element on GStreamer 1.22: getcaps are caps-query answers, setcaps is the sink's
// caps event (the derived caps set on "src" before configureSelf; a failure refuses the event).
#include <gstdecodebase/gstdecoderbase.h>

#include <cstdarg>

// Connects the adapter to GStreamer's pads, states and events. The decoder exists from NULL to
// READY until the return to NULL; between those, the caps event sets the output format through the
// class hooks and chain() hands each buffer over. When the decoder finds the format in the stream
// itself, a callback from inside that push lets the subclass update the source caps. EOS drains
// the decoder and a new segment resets its timing, both before the event travels on.
GST_DEBUG_CATEGORY_STATIC(gst_decoder_base_debug);
#define GST_CAT_DEFAULT gst_decoder_base_debug

// GObject reserves property id 0, so real ids begin at 1.
enum { PROP_0, PROP_SILENT };

// Abstract, so only subclasses can be instantiated. The macro also defines
// gst_decoder_base_parent_class, through which the overrides below chain up.
G_DEFINE_ABSTRACT_TYPE(GstDecoderBase, gst_decoder_base, GST_TYPE_ELEMENT)

namespace {

// Runs within decoder_pushData(), after the header is found and before the rest of that buffer is
// decoded, so new source caps can go out ahead of the first output.
void notifyDecoderAttributesAvailable(void* arg) {
    auto* base = GST_DECODER_BASE(arg);
    GstDecoderBaseClass* klass = GST_DECODER_BASE_GET_CLASS(base);
    if (klass->updateCapsOfSrc)
        klass->updateCapsOfSrc(base, base->srcPad);
}

// Caps the source pad can carry: within its template and fixed there. The bare format the hooks give
// when a field is missing is not (the template's ranges stay open), so it is refused.
bool usable(GstDecoderBase* base, GstCaps* caps) {
    // Null is accepted here so that callers can pass a hook's result without testing it.
    if (!caps || gst_caps_is_empty(caps))
        return false;
    GstCaps* templ = gst_pad_get_pad_template_caps(base->srcPad);
    GstCaps* both = gst_caps_intersect(caps, templ);
    // The intersection is tested, not caps itself: a field that caps leaves out takes the
    // template's range, which makes the result unfixed.
    const bool ok = !gst_caps_is_empty(both) && gst_caps_is_fixed(both);
    gst_caps_unref(both);
    gst_caps_unref(templ);
    return ok;
}

gboolean setCapsSink(GstDecoderBase* base, GstCaps* caps) {
    GST_DEBUG_OBJECT(base, "gst_decoder_base_set_caps_sink() called\n");
    GstDecoderBaseClass* klass = GST_DECODER_BASE_GET_CLASS(base);
    // This hook and configureSelf are called without a null test, so a subclass has to provide
    // them. The returned caps belong to this function and are released below.
    GstCaps* srcCaps = klass->makeSrcCapsFromSinkCaps(caps);
    gboolean result = FALSE;
    // configureSelf runs only once the source pad has accepted the caps; if either step fails,
    // result stays FALSE and upstream sees the caps refused.
    if (usable(base, srcCaps) && gst_pad_set_caps(base->srcPad, srcCaps))
        result = klass->configureSelf(base, caps, srcCaps);
    if (srcCaps)
        gst_caps_unref(srcCaps);
    GST_DEBUG_OBJECT(base, "gst_decoder_base_set_caps_sink() finished : result = %d\n", result);
    return result;
}

GstFlowReturn chain(GstPad* pad, GstObject* parent, GstBuffer* buffer) {
    auto* base = GST_DECODER_BASE(parent);
    GST_LOG_OBJECT(base, "gst_decoder_base_chain() called\n");
    // The decoder's result is not looked at: a buffer that yields nothing does not stop the
    // stream, and upstream always gets GST_FLOW_OK.
    if (pad == base->sinkPad && base->pDecoder)
        decoder_pushData(base->pDecoder, buffer);
    else
        GST_DEBUG_OBJECT(base, "a buffer on another pad\n");
    // A chain function owns its buffer. The adapter has unmapped it by now, so it can be released.
    gst_buffer_unref(buffer);
    GST_LOG_OBJECT(base, "gst_decoder_base_chain() finished\n");
    return GST_FLOW_OK;
}

gboolean event(GstPad* pad, GstObject* parent, GstEvent* e) {
    auto* base = GST_DECODER_BASE(parent);
    GST_DEBUG_OBJECT(base, "gst_decoder_base_event_handler() called\n");
    switch (GST_EVENT_TYPE(e)) {
    case GST_EVENT_CAPS: {
        if (pad != base->sinkPad)
            break;
        GstCaps* caps = nullptr;
        // The caps are borrowed from the event, so the event may be released only after
        // setCapsSink() has finished with them.
        gst_event_parse_caps(e, &caps);
        const gboolean result = setCapsSink(base, caps);
        // The event ends here and is not passed to the default handler, since the source pad gets
        // its own caps; that leaves this function to release it.
        gst_event_unref(e);
        return result;
    }
    case GST_EVENT_EOS:
        // Drained before the default handler forwards EOS, because downstream accepts no buffers
        // after it.
        if (base->pDecoder)
            decoder_eos(base->pDecoder);
        break;
    case GST_EVENT_SEGMENT:
        // Makes the first buffers of the new segment set the start time again instead of counting
        // on from the old one.
        if (base->pDecoder)
            decoder_flush(base->pDecoder);
        break;
    case GST_EVENT_LATENCY:
        GST_DEBUG_OBJECT(base, "latency event\n");
        break;
    default:
        GST_DEBUG_OBJECT(base, "gst_decoder_base_event_handler() : Unknown event type 0x%08x\n",
                         unsigned(GST_EVENT_TYPE(e)));
        break;
    }
    return gst_pad_event_default(pad, parent, e);
}

gboolean query(GstPad* pad, GstObject* parent, GstQuery* q) {
    auto* base = GST_DECODER_BASE(parent);
    // Both pads share this function; other kinds of query keep GStreamer's own answers.
    if (GST_QUERY_TYPE(q) != GST_QUERY_CAPS)
        return gst_pad_query_default(pad, parent, q);
    GstDecoderBaseClass* klass = GST_DECODER_BASE_GET_CLASS(base);
    GST_LOG_OBJECT(base, pad == base->sinkPad ? "gst_decoder_base_getcaps_sink() called\n"
                                              : "gst_decoder_base_getcaps_src() called\n");
    // The hooks must return a reference the caller may release. Null is allowed and falls back to
    // the pad's template.
    GstCaps* caps = pad == base->sinkPad ? klass->getCapsOfSink(base) : klass->getCapsOfSrc(base);
    if (!caps)
        caps = gst_pad_get_pad_template_caps(pad);
    GstCaps* filter = nullptr;
    gst_query_parse_caps(q, &filter);
    if (filter) {
        // The filter is borrowed from the query and not released. Putting it first in this mode
        // keeps the asking side's order of preference.
        GstCaps* both = gst_caps_intersect_full(filter, caps, GST_CAPS_INTERSECT_FIRST);
        gst_caps_unref(caps);
        caps = both;
    }
    gst_query_set_caps_result(q, caps);
    // The query holds its own reference to the result, so this one is given up.
    gst_caps_unref(caps);
    GST_LOG_OBJECT(base, pad == base->sinkPad ? "gst_decoder_base_getcaps_sink() finished\n"
                                              : "gst_decoder_base_getcaps_src() finished\n");
    return TRUE;
}

GstStateChangeReturn changeState(GstElement* element, GstStateChange transition) {
    auto* base = GST_DECODER_BASE(element);
    GstDecoderBaseClass* klass = GST_DECODER_BASE_GET_CLASS(base);
    GST_DEBUG_OBJECT(base, "gst_decoder_base_change_state() called\n");
    switch (transition) {
    case GST_STATE_CHANGE_NULL_TO_READY:
        GST_DEBUG_OBJECT(base, "GST_STATE_CHANGE_NULL_TO_READY\n");
        // Created before the parent's transition, so the decoder is there before any data can
        // flow. A decoder left from an earlier attempt is reused.
        if (!base->pDecoder && klass->createDecoder) {
            base->pDecoder = klass->createDecoder(base);
            // If the hook gives null the element still reaches READY, and chain() then discards
            // the buffers.
            if (base->pDecoder)
                decoder_prepare(base->pDecoder, base->sinkPad, base->srcPad, notifyDecoderAttributesAvailable, base);
        }
        break;
    case GST_STATE_CHANGE_READY_TO_PAUSED: GST_DEBUG_OBJECT(base, "GST_STATE_CHANGE_READY_TO_PAUSE\n"); break;
    case GST_STATE_CHANGE_PAUSED_TO_PLAYING: GST_DEBUG_OBJECT(base, "GST_STATE_CHANGE_PAUSE_TO_PLAY\n"); break;
    case GST_STATE_CHANGE_PLAYING_TO_PAUSED: GST_DEBUG_OBJECT(base, "GST_STATE_CHANGE_PLAY_TO_PAUSE\n"); break;
    case GST_STATE_CHANGE_PAUSED_TO_READY: GST_DEBUG_OBJECT(base, "GST_STATE_CHANGE_PAUSE_TO_READY\n"); break;
    case GST_STATE_CHANGE_READY_TO_NULL: GST_DEBUG_OBJECT(base, "GST_STATE_CHANGE_READY_TO_NULL\n"); break;
    default: break;
    }
    // Setup comes before this call and teardown after it, the usual order for GStreamer elements.
    const GstStateChangeReturn ret = GST_ELEMENT_CLASS(gst_decoder_base_parent_class)->change_state(element, transition);
    // A failed transition leaves the decoder in place; a later change to NULL or finalize()
    // releases it.
    if (ret == GST_STATE_CHANGE_FAILURE)
        return ret;
    // The pads were deactivated on the way from PAUSED to READY, so no chain() call can still be
    // using the decoder. Shutdown must precede destroy, because the audio adapter's destructor
    // does not close its decoder.
    if (transition == GST_STATE_CHANGE_READY_TO_NULL && base->pDecoder) {
        decoder_shutdown(base->pDecoder);
        decoder_destroy(base->pDecoder);
        base->pDecoder = nullptr;
    }
    return ret;
}

void setProperty(GObject* object, guint id, const GValue* value, GParamSpec* pspec) {
    if (id == PROP_SILENT)
        GST_DECODER_BASE(object)->silent = g_value_get_boolean(value);
    else
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
}

void getProperty(GObject* object, guint id, GValue* value, GParamSpec* pspec) {
    if (id == PROP_SILENT)
        g_value_set_boolean(value, GST_DECODER_BASE(object)->silent);
    else
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
}

// The pads come from the subclass's templates: during the base's instance initialisation the instance
// still shows the base class, so they are made once the object is constructed.
void constructed(GObject* object) {
    auto* base = GST_DECODER_BASE(object);
    GstElementClass* klass = GST_ELEMENT_GET_CLASS(base);
    // The subclass must have added templates named "sink" and "src" to its class by now.
    base->sinkPad = gst_pad_new_from_template(gst_element_class_get_pad_template(klass, "sink"), "sink");
    gst_pad_set_query_function(base->sinkPad, query);
    gst_pad_set_chain_function(base->sinkPad, chain);
    gst_pad_set_event_function(base->sinkPad, event);
    // The element takes over the pad's reference, so sinkPad and srcPad are plain borrowed
    // pointers and are not released in finalize().
    gst_element_add_pad(GST_ELEMENT(base), base->sinkPad);
    base->srcPad = gst_pad_new_from_template(gst_element_class_get_pad_template(klass, "src"), "src");
    // Not marked as fixed caps: an AC-3 stream's down-mix changes the caps after they were first set,
    // and a fixed-caps pad would refuse the change; its caps queries are answered by getCapsOfSrc.
    gst_pad_set_query_function(base->srcPad, query);
    gst_pad_set_event_function(base->srcPad, event);
    gst_element_add_pad(GST_ELEMENT(base), base->srcPad);
    G_OBJECT_CLASS(gst_decoder_base_parent_class)->constructed(object);
}

void finalize(GObject* object) {
    auto* base = GST_DECODER_BASE(object);
    // Normally changeState() has already cleared this. It catches a decoder that is left when the
    // element goes away without completing that step.
    if (base->pDecoder) {
        decoder_shutdown(base->pDecoder);
        decoder_destroy(base->pDecoder);
        base->pDecoder = nullptr;
    }
    G_OBJECT_CLASS(gst_decoder_base_parent_class)->finalize(object);
}

} // namespace

static void gst_decoder_base_class_init(GstDecoderBaseClass* klass) {
    // Until this has run the category is null, a case gst_decoder_base_log() tests for.
    if (!gst_decoder_base_debug)
        GST_DEBUG_CATEGORY_INIT(gst_decoder_base_debug, "gstdecoderbase", 0, "Base of decoder");
    GObjectClass* object = G_OBJECT_CLASS(klass);
    object->set_property = setProperty;
    object->get_property = getProperty;
    object->finalize = finalize;
    object->constructed = constructed;
    g_object_class_install_property(object, PROP_SILENT,
                                    g_param_spec_boolean("silent", "Silent", "Produce verbose output ?", FALSE,
                                                         GParamFlags(G_PARAM_READWRITE)));
    GST_ELEMENT_CLASS(klass)->change_state = changeState;
}

static void gst_decoder_base_init(GstDecoderBase* base) {
    base->sinkPad = nullptr;
    base->srcPad = nullptr;
    base->silent = FALSE;
    base->pDecoder = nullptr;
    base->isSrcCapsDetermined = FALSE;
    // Set at instance creation, so it is ready when createDecoder runs and can be passed to the
    // adapter's constructor.
    base->pDbgLogFunc = gst_decoder_base_log;
}

void gst_decoder_base_log(GstDebugCategory* category, int level, const char* file, const char* function, int line,
                          const char* format, ...) {
    if (!category)
        category = gst_decoder_base_debug;
    // Lower levels are more severe: at a threshold of 2, an adapter message of level 1 passes and
    // one of level 4 is dropped.
    if (!category || GstDebugLevel(level) > gst_debug_category_get_threshold(category))
        return;
    va_list ap;
    va_start(ap, format);
    // Takes the va_list as it is; the null stands for the object, as the adapters are not
    // GObjects.
    gst_debug_log_valist(category, GstDebugLevel(level), file, function, line, nullptr, format, ap);
    va_end(ap);
}

gboolean gst_decoder_base_set_src_caps(GstDecoderBase* base, GstCaps* caps) {
    // caps stays the caller's to release, on success and on failure. Null or unfixed caps take the
    // failure path below.
    if (usable(base, caps) && gst_pad_set_caps(base->srcPad, caps))
        return TRUE;
    GST_ERROR_OBJECT(base, "gst_pad_set_caps() failed\n");
    GST_WARNING_OBJECT(base, "error: %s", "Faild to set caps to the given pad");
    // Posts an error message on the bus, which applications commonly answer by stopping the
    // pipeline, so call this only when the caps are meant to be final.
    GST_ELEMENT_ERROR(base, CORE, NEGOTIATION, (nullptr), ("Faild to set caps to the given pad"));
    return FALSE;
}
