// The demuxing file-source base element on GStreamer 1.22. Caps belong to the pads: each pad gets
// stream-start and its caps when it is activated, and the streaming task pushes the segment before the
// first buffer.
#include <gstfiledemuxbase/gstdemuxfilesrcbase.h>

#include <cstdarg>

// Drives a file demuxer from a task on the video source pad and exposes its streams as sometimes
// pads. changeState() opens the demuxer and creates the pads on the way to READY, then activates
// them towards PAUSED, where activating the video pad starts loop(). Each pass of loop() sends a
// waiting segment, lets the demuxer push one portion of data, and pauses on end of stream or a bad
// flow result. seek() flushes, repositions the demuxer and leaves a new segment in
// pending_newsegment for the task. The caps for both queries and caps events are built from the
// demuxer's stream attributes.
GST_DEBUG_CATEGORY_STATIC(gst_demux_file_src_base_debug);
#define GST_CAT_DEFAULT gst_demux_file_src_base_debug

// GObject property ids start at 1, so PROP_0 only holds the zero place and is never installed.
enum { PROP_0, PROP_SILENT, PROP_LOCATION };

// Sometimes pads: they exist only once a demuxer has been opened and are removed again on the way
// back to NULL. addSourcePads() looks the templates up by these exact name strings, so the two
// places must stay in step.
static GstStaticPadTemplate video_src_template =
    GST_STATIC_PAD_TEMPLATE("video_%02d", GST_PAD_SRC, GST_PAD_SOMETIMES, GST_STATIC_CAPS_ANY);
static GstStaticPadTemplate audio_src_template =
    GST_STATIC_PAD_TEMPLATE("audio_%02d", GST_PAD_SRC, GST_PAD_SOMETIMES, GST_STATIC_CAPS_ANY);

// The type is abstract because createDemuxer is null here; a concrete subclass has to supply it
// before a file can be opened.
G_DEFINE_ABSTRACT_TYPE(GstDemuxFileSrcBase, gst_demux_file_src_base, GST_TYPE_ELEMENT)

namespace {

// Read by position queries, which may run on an application thread while a seek writes the value,
// hence the atomic load paired with the release store in setLastStop().
gint64 lastStop(GstDemuxFileSrcBase* base) {
    return __atomic_load_n(&base->last_stop, __ATOMIC_ACQUIRE);
}

void setLastStop(GstDemuxFileSrcBase* base, gint64 v) {
    __atomic_store_n(&base->last_stop, v, __ATOMIC_RELEASE);
}

// Every pad, video first.
void pushEventAll(GstDemuxFileSrcBase* base, GstEvent* event) {
    // Pushing an event gives its reference away, so each pad gets a reference of its own. The
    // caller's reference is dropped at the end, which means callers must not touch the event after
    // this call, and with no pads at all the event is simply freed.
    if (base->videoSrcPad) {
        gst_event_ref(event);
        gst_pad_push_event(base->videoSrcPad, event);
    }
    for (GList* l = base->audioSrcPadList; l; l = l->next) {
        gst_event_ref(event);
        gst_pad_push_event(GST_PAD(l->data), event);
    }
    gst_event_unref(event);
}

// Builds the TIME segment for playback from start. Start and stream time are equal, so downstream
// positions read as places in the file: a segment from 10 s reports 10 s for a buffer stamped 10
// s. The returned event belongs to the caller, who normally hands it to setPending(). Needs a
// demuxer.
GstEvent* makeSegment(GstDemuxFileSrcBase* base, gint64 start) {
    const gint64 total = demuxer_getTotalDuration(base->pDemuxer);
    const gint64 fd = demuxer_getFrameDuration(base->pDemuxer);
    GstSegment segment;
    gst_segment_init(&segment, GST_FORMAT_TIME);
    segment.rate = 1.0;
    segment.start = guint64(start);
    // A total that is zero or not beyond start would make an empty or reversed segment, so the end
    // is then left open.
    segment.stop = total > start ? guint64(total) : GST_CLOCK_TIME_NONE;
    segment.time = guint64(start);
    // The position is put one frame before start, clamped at zero: with start at 10 s and 40 ms
    // frames it is 9.96 s, and with start at 0 it stays 0.
    segment.position = guint64(start > fd ? start - fd : 0);
    return gst_event_new_segment(&segment);
}

// Takes ownership of segment and drops one that was never sent, so after two quick seeks only the
// later segment reaches the pads. Passing null just clears the slot.
void setPending(GstDemuxFileSrcBase* base, GstEvent* segment) {
    if (base->pending_newsegment)
        gst_event_unref(base->pending_newsegment);
    base->pending_newsegment = segment;
}

// The position in the pad list doubles as the demuxer's audio stream index, which holds because
// addSourcePads() appends the pads in stream order. An unknown pad is logged and treated as stream
// 0.
int audioIndexOf(GstDemuxFileSrcBase* base, GstPad* pad) {
    const int i = g_list_index(base->audioSrcPadList, pad);
    if (i < 0) {
        GST_ERROR_OBJECT(base, "gst_demux_file_src_base_getcaps_a() failed\n");
        return 0;
    }
    return i;
}

// Pushes fresh caps on audio pad i, built from the demuxer's present attributes. The demuxer may
// count more audio streams than there are pads; the list lookup then gives null and the call
// reports an error.
GstFlowReturn setCapsA(GstDemuxFileSrcBase* base, int i) {
    GstPad* pad = GST_PAD(g_list_nth_data(base->audioSrcPadList, guint(i)));
    if (!pad)
        return GST_FLOW_ERROR;
    GstCaps* caps = gst_demux_file_src_base_caps_of_stream(base, demuxer_getStreamId(base->pDemuxer, 1, i));
    const gboolean ok = gst_pad_set_caps(pad, caps);
    // Setting caps on a pad does not take over the caller's reference, so it is released here on
    // success and failure alike.
    gst_caps_unref(caps);
    if (!ok) {
        GST_ERROR_OBJECT(base, "setCapsA() failed\n");
        return GST_FLOW_ERROR;
    }
    return GST_FLOW_OK;
}

// Stream-start and the caps, the sticky events every pad carries before its first buffer.
void startStream(GstDemuxFileSrcBase* base, GstPad* pad, GstCaps* caps) {
    gchar* id = gst_pad_create_stream_id(pad, GST_ELEMENT(base), GST_PAD_NAME(pad));
    gst_pad_push_event(pad, gst_event_new_stream_start(id));
    g_free(id);
    // A caps event needs fixed caps, so ANY (format not recognised) and EMPTY (PCM attributes not
    // yet readable) are held back. An audio pad can still get its caps later through
    // cb_notify_stream_attr_updated().
    if (caps && !gst_caps_is_any(caps) && !gst_caps_is_empty(caps) && !gst_pad_set_caps(pad, caps))
        GST_ERROR_OBJECT(base, pad == base->videoSrcPad ? "setCapsV() failed\n" : "setCapsA() failed\n");
}

// Returns a reference the caller must release. Without a demuxer nothing is known about the
// stream, so the answer is ANY.
GstCaps* padCaps(GstDemuxFileSrcBase* base, GstPad* pad) {
    if (!base->pDemuxer)
        return gst_caps_new_any();
    if (pad == base->videoSrcPad)
        return gst_demux_file_src_base_caps_of_stream(base, demuxer_getStreamId(base->pDemuxer, 0, 0));
    return gst_demux_file_src_base_caps_of_stream(base, demuxer_getStreamId(base->pDemuxer, 1, audioIndexOf(base, pad)));
}

// One pass of the streaming task. The task calls it again and again with the video pad's stream
// lock held, and that one task feeds the audio pads too, so pausing it halts the whole element's
// output.
void loop(GstPad* pad) {
    auto* base = GST_DEMUX_FILE_SRC_BASE(GST_PAD_PARENT(pad));
    if (base->pending_newsegment) {
        GstEvent* segment = base->pending_newsegment;
        // The slot is emptied before the push because pushEventAll() uses up the reference; a
        // pointer left behind would be released a second time by the next setPending().
        base->pending_newsegment = nullptr;
        pushEventAll(base, segment);
    }
    if (!base->pDemuxer) {
        GST_DEBUG_OBJECT(base, "filter->pDemuxer is NULL\n");
        gst_pad_pause_task(pad);
        return;
    }
    // The demuxer pushes buffers itself on the pads it was given in demuxer_prepare(), so only the
    // amount consumed comes back here. Zero means there is nothing left to read, and the flow
    // result has to be asked for separately.
    const int consumed = demuxer_pushData(base->pDemuxer);
    base->demuxedPosition += consumed;
    if (consumed == 0) {
        GST_DEBUG_OBJECT(base, "gst_demux_file_src_base_loop() : reached EOS\n");
        pushEventAll(base, gst_event_new_eos());
        gst_pad_pause_task(pad);
        return;
    }
    const GstFlowReturn flow = demuxer_flowReturn(base->pDemuxer);
    // Flushing is not an error: seek() and pad deactivation both cause it on purpose, so no
    // message is posted and no EOS is sent.
    if (flow == GST_FLOW_FLUSHING) {
        // A seek or a state change is flushing the pads: it restarts or stops the task.
        GST_DEBUG_OBJECT(base, "pausing: flushing\n");
        gst_pad_pause_task(pad);
    } else if (flow == GST_FLOW_NOT_LINKED || flow <= GST_FLOW_NOT_NEGOTIATED) {
        // Flow values are negative for failures: NOT_LINKED is -1, FLUSHING -2, EOS -3,
        // NOT_NEGOTIATED -4 and ERROR -5, so this branch takes -1 and everything from -4 down. The
        // error goes to the bus first, then EOS lets downstream elements finish what they hold.
        GST_ELEMENT_FLOW_ERROR(base, flow);
        pushEventAll(base, gst_event_new_eos());
        gst_pad_pause_task(pad);
    }
}

// Runs on the thread that sent the seek, not on the streaming task, and borrows the event: the
// caller still has to release it. It needs the video pad, since that pad's task and stream lock
// are what bring the streaming to a halt. The steps depend on their order: flush, pause, lock,
// reposition, end the flush, queue the segment, restart.
gboolean seek(GstDemuxFileSrcBase* base, GstEvent* event) {
    gdouble rate;
    GstFormat format;
    GstSeekFlags flags;
    GstSeekType curType, stopType;
    gint64 cur, stop;
    gst_event_parse_seek(event, &rate, &format, &flags, &curType, &cur, &stopType, &stop);
    GST_DEBUG_OBJECT(base, "rate = %lf format = %d flags = 0x%08x cur_type = %d cur = %lld stop_type = %d stop = %lld\n",
                     rate, int(format), unsigned(flags), int(curType), (long long)cur, int(stopType), (long long)stop);
    if (!base->pDemuxer || !base->videoSrcPad)
        return FALSE;
    // Flush-start must come before the pause. The task may be blocked in a push to a full queue or
    // a prerolled sink; the flush makes that push return, whereas pausing first would wait for a
    // pass of loop() that cannot end.
    pushEventAll(base, gst_event_new_flush_start());
    gst_pad_pause_task(base->videoSrcPad);
    // Holding the stream lock guarantees that loop() is not inside the demuxer while it is moved,
    // nor reading pending_newsegment while it is replaced.
    GST_PAD_STREAM_LOCK(base->videoSrcPad);
    const gint64 actual = demuxer_seek(base->pDemuxer, cur < 0 ? 0 : cur);
    GST_DEBUG_OBJECT(base, "Seek : requested %lld actual %lld\n", (long long)cur, (long long)actual);
    // Pads refuse data until the flush ends, so this precedes the restart. TRUE resets the running
    // time to zero, which fits the fresh segment that follows.
    pushEventAll(base, gst_event_new_flush_stop(TRUE));
    // loop() pauses itself on a flushing result, so the result is reset before the task runs
    // again.
    demuxer_resetFlow(base->pDemuxer);
    // The demuxers resume at the key frame at or before the place asked for, which in a clip with few key
    // frames lies seconds before it. An accurate seek's segment starts at that place: the pictures and
    // sound from the key frame on still flow (the decoders need them) and the sinks leave out what lies
    // before it, so the player stands where the operator let the seek slider go.
    const gint64 total = demuxer_getTotalDuration(base->pDemuxer);
    // With a request for 7 s, a key frame at 5 s and a 60 s file, an accurate seek starts the
    // segment at 7 s and any other seek at 5 s. A request at or past the end falls back to the
    // demuxer's place, since a segment starting there would hold nothing.
    const gint64 start = (flags & GST_SEEK_FLAG_ACCURATE) && cur > actual && cur < total ? cur : actual;
    // Only queued here: the task sends it on its next pass, so it stays in order with the buffers
    // that follow it.
    setPending(base, makeSegment(base, start));
    // Position queries answer with the new place at once, before the first buffer after the seek
    // has been pushed.
    setLastStop(base, start);
    gst_pad_start_task(base->videoSrcPad, reinterpret_cast<GstTaskFunction>(loop), base->videoSrcPad, nullptr);
    GST_PAD_STREAM_UNLOCK(base->videoSrcPad);
    return TRUE;
}

// An event function owns the event it is given, so it is released once at the end for every
// branch; seek() only borrows it.
gboolean videoEvent(GstPad*, GstObject* parent, GstEvent* event) {
    auto* base = GST_DEMUX_FILE_SRC_BASE(parent);
    gboolean result = FALSE;
    switch (GST_EVENT_TYPE(event)) {
    case GST_EVENT_SEEK:
        seek(base, event);
        result = TRUE;
        break;
    case GST_EVENT_LATENCY:
        GST_DEBUG_OBJECT(base, "latency event\n");
        break;
    default:
        GST_DEBUG_OBJECT(base, "gst_demux_file_src_base_event_handler_v() : Unknown event type 0x%08x\n",
                         unsigned(GST_EVENT_TYPE(event)));
        break;
    }
    gst_event_unref(event);
    return result;
}

// Converts from time only, either to time or to a frame count in DEFAULT format. With 40 ms
// frames, 1 s becomes 25; a frame duration of zero gives 0 rather than a division by zero. The
// caller must make sure a demuxer exists.
gboolean convert(GstDemuxFileSrcBase* base, GstFormat srcFormat, gint64 srcValue, GstFormat* destFormat,
                 gint64* destValue) {
    if (srcFormat != GST_FORMAT_TIME) {
        GST_ERROR_OBJECT(base, "gst_demux_file_src_base_convert() : Unsupported source format %d\n", int(srcFormat));
        return FALSE;
    }
    if (*destFormat == GST_FORMAT_DEFAULT) {
        const gint64 fd = demuxer_getFrameDuration(base->pDemuxer);
        *destValue = fd > 0 ? srcValue / fd : 0;
    } else if (*destFormat == GST_FORMAT_TIME) {
        *destValue = srcValue;
    } else {
        GST_ERROR_OBJECT(base, "gst_demux_file_src_base_convert_time() : Unsupported destination format %d\n",
                         int(*destFormat));
        return FALSE;
    }
    return TRUE;
}

// Serves both the video pad and, through elementQuery(), the element itself; parent is the element
// in either case.
gboolean videoQuery(GstPad* pad, GstObject* parent, GstQuery* query) {
    auto* base = GST_DEMUX_FILE_SRC_BASE(parent);
    switch (GST_QUERY_TYPE(query)) {
    case GST_QUERY_POSITION: {
        const gint64 position = lastStop(base);
        // -1 marks a position that is not known, in which case the query fails instead of handing
        // out a false time.
        if (position == -1) {
            GST_ERROR_OBJECT(base, "  position : can't reply\n");
            return FALSE;
        }
        gst_query_set_position(query, GST_FORMAT_TIME, position);
        return TRUE;
    }
    case GST_QUERY_DURATION: {
        GstFormat format;
        gst_query_parse_duration(query, &format, nullptr);
        if (format != GST_FORMAT_TIME || !base->pDemuxer) {
            GST_ERROR_OBJECT(base, "  duration : can't reply\n");
            return FALSE;
        }
        gst_query_set_duration(query, GST_FORMAT_TIME, demuxer_getTotalDuration(base->pDemuxer));
        return TRUE;
    }
    case GST_QUERY_LATENCY: {
        gboolean live = FALSE;
        gst_query_parse_latency(query, &live, nullptr, nullptr);
        // Reports a non-live source that adds no latency, as a file can be read as fast as the
        // sinks ask.
        gst_query_set_latency(query, live, 0, 0);
        return TRUE;
    }
    case GST_QUERY_CONVERT: {
        GstFormat srcFormat, destFormat;
        gint64 srcValue, destValue = 0;
        gst_query_parse_convert(query, &srcFormat, &srcValue, &destFormat, nullptr);
        if (!base->pDemuxer || !convert(base, srcFormat, srcValue, &destFormat, &destValue))
            return FALSE;
        gst_query_set_convert(query, srcFormat, srcValue, destFormat, destValue);
        return TRUE;
    }
    case GST_QUERY_CAPS: {
        GstCaps* caps = padCaps(base, pad);
        GstCaps* filter = nullptr;
        gst_query_parse_caps(query, &filter);
        // The filter is the first operand and the mode is INTERSECT_FIRST, so the result keeps the
        // asker's order of preference. The intersection is a new object, hence the release of the
        // unfiltered caps.
        if (filter) {
            GstCaps* both = gst_caps_intersect_full(filter, caps, GST_CAPS_INTERSECT_FIRST);
            gst_caps_unref(caps);
            caps = both;
        }
        // The query takes its own reference to the result, so ours is released afterwards.
        gst_query_set_caps_result(query, caps);
        gst_caps_unref(caps);
        return TRUE;
    }
    default:
        GST_DEBUG_OBJECT(base, "  query type not handled : type %d\n", int(GST_QUERY_TYPE(query)));
        return FALSE;
    }
}

// Only caps need an answer from the demuxer; other queries go to GStreamer's default pad handler.
gboolean audioQuery(GstPad* pad, GstObject* parent, GstQuery* query) {
    if (GST_QUERY_TYPE(query) == GST_QUERY_CAPS) {
        GstCaps* caps = padCaps(GST_DEMUX_FILE_SRC_BASE(parent), pad);
        gst_query_set_caps_result(query, caps);
        gst_caps_unref(caps);
        return TRUE;
    }
    return gst_pad_query_default(pad, parent, query);
}

// Goes straight to push mode without asking the peer about scheduling, because the element drives
// the pipeline from its own task.
gboolean activateVideo(GstPad* pad, GstObject* parent) {
    (void)parent;
    return gst_pad_activate_mode(pad, GST_PAD_MODE_PUSH, TRUE);
}

// Starts and stops the streaming task along with the pad. The pad exists only while a demuxer
// does, which is why the push branch uses pDemuxer without a check.
gboolean activateVideoMode(GstPad* pad, GstObject* parent, GstPadMode mode, gboolean active) {
    auto* base = GST_DEMUX_FILE_SRC_BASE(parent);
    if (mode == GST_PAD_MODE_PULL) {
        GST_DEBUG_OBJECT(base, active ? "Activating in pull mode" : "Deactivating in pull mode");
        return FALSE;
    }
    if (mode != GST_PAD_MODE_PUSH)
        return FALSE;
    // Stopping joins the task's thread. The pad is already flushing by the time it is deactivated,
    // so a push in progress returns and the join can complete.
    if (!active)
        return gst_pad_stop_task(pad);
    GstCaps* caps = padCaps(base, pad);
    // These events must go out before the task starts, as the first thing loop() sends is the
    // segment, and that may not precede stream-start and caps.
    startStream(base, pad, caps);
    gst_caps_unref(caps);
    // A segment that is already waiting is kept; otherwise playback begins at 0.
    if (!base->pending_newsegment) {
        setPending(base, makeSegment(base, 0));
        setLastStop(base, 0);
    }
    demuxer_resetFlow(base->pDemuxer);
    return gst_pad_start_task(pad, reinterpret_cast<GstTaskFunction>(loop), pad, nullptr);
}

// Creates one video pad at most and one pad per audio stream, then hands the demuxer matching
// arrays in which pads[k] receives the stream ids[k].
void addSourcePads(GstDemuxFileSrcBase* base) {
    if (!base->pDemuxer)
        return;
    GstElementClass* klass = GST_ELEMENT_GET_CLASS(base);
    int ids[MC_MAX_STREAMS + 1];
    GstPad* pads[MC_MAX_STREAMS + 1];
    int n = 0;
    if (demuxer_getNumStreams(base->pDemuxer, 0) > 0) {
        GstPad* pad = gst_pad_new_from_template(gst_element_class_get_pad_template(klass, "video_%02d"), "video_00");
        gst_pad_use_fixed_caps(pad);
        gst_pad_set_activate_function(pad, activateVideo);
        gst_pad_set_activatemode_function(pad, activateVideoMode);
        gst_pad_set_event_function(pad, videoEvent);
        gst_pad_set_query_function(pad, videoQuery);
        // The field is set before the pad is added, because adding it emits pad-added, and a
        // handler that links the pad may query its caps; padCaps() recognises the video pad by
        // this pointer. The element owns the pad, the field merely borrows it.
        base->videoSrcPad = pad;
        gst_element_add_pad(GST_ELEMENT(base), pad);
        ids[n] = demuxer_getStreamId(base->pDemuxer, 0, 0);
        pads[n++] = pad;
    }
    const int audio = demuxer_getNumStreams(base->pDemuxer, 1);
    // The bound on n counts the video pad as well, so video and audio together stay within
    // MC_MAX_STREAMS and the arrays cannot overrun; audio streams beyond that get no pad.
    for (int i = 0; i < audio && n < MC_MAX_STREAMS; ++i) {
        gchar* name = g_strdup_printf("audio_%02d", i);
        GstPad* pad = gst_pad_new_from_template(gst_element_class_get_pad_template(klass, "audio_%02d"), name);
        g_free(name);
        // Listed before it is added for the same reason as the video pad: a caps query during
        // pad-added needs the pad's index in this list.
        base->audioSrcPadList = g_list_append(base->audioSrcPadList, pad);
        // Not marked as fixed caps: a PCM stream's caps change once its first chunk is analysed, and
        // a fixed-caps pad would refuse the change; the pad answers caps queries itself.
        gst_pad_set_query_function(pad, audioQuery);
        gst_element_add_pad(GST_ELEMENT(base), pad);
        ids[n] = demuxer_getStreamId(base->pDemuxer, 1, i);
        pads[n++] = pad;
    }
    demuxer_prepare(base->pDemuxer, n, ids, pads);
}

// Removing a pad drops the element's reference and may free it, so the pointers are cleared right
// after. The list nodes hold no references of their own, so freeing the list is enough.
void removeSourcePads(GstDemuxFileSrcBase* base) {
    if (base->videoSrcPad)
        gst_element_remove_pad(GST_ELEMENT(base), base->videoSrcPad);
    base->videoSrcPad = nullptr;
    for (GList* l = base->audioSrcPadList; l; l = l->next)
        gst_element_remove_pad(GST_ELEMENT(base), GST_PAD(l->data));
    g_list_free(base->audioSrcPadList);
    base->audioSrcPadList = nullptr;
}

// Work for upward changes is done before the parent class runs, and teardown after it, so the pads
// and demuxer are ready before the element enters a state and outlive its leaving.
GstStateChangeReturn changeState(GstElement* element, GstStateChange transition) {
    auto* base = GST_DEMUX_FILE_SRC_BASE(element);
    auto* klass = GST_DEMUX_FILE_SRC_BASE_GET_CLASS(base);
    switch (transition) {
    case GST_STATE_CHANGE_NULL_TO_READY:
        GST_DEBUG_OBJECT(base, "GST_STATE_CHANGE_NULL_TO_READY\n");
        // An existing demuxer is kept, and a class without createDemuxer passes through without
        // opening anything or creating pads.
        if (!base->pDemuxer && klass->createDemuxer) {
            // The player hears of a file it cannot read instead of waiting on a silent pipeline, and the
            // state change fails as a stock file source's does, so no one waits for a preroll that
            // cannot come.
            if (!base->filename || !g_file_test(base->filename, G_FILE_TEST_IS_REGULAR)) {
                GST_ELEMENT_ERROR(
                    base, RESOURCE, NOT_FOUND, (nullptr),
                    ("no file at location \"%s\"", base->filename ? base->filename : "(unset)"));
                return GST_STATE_CHANGE_FAILURE;
            }
            base->pDemuxer = klass->createDemuxer(base);
            if (!base->pDemuxer) {
                GST_ELEMENT_ERROR(base, RESOURCE, OPEN_READ, (nullptr),
                                  ("\"%s\" could not be opened", base->filename));
                return GST_STATE_CHANGE_FAILURE;
            }
            if (!demuxer_analyzeFormat(base->pDemuxer)) {
                GST_ELEMENT_ERROR(base, STREAM, DEMUX, (nullptr),
                                  ("\"%s\" could not be analysed", base->filename));
                // The half-opened demuxer is taken down and the pointer cleared, so another
                // attempt at READY starts from the beginning instead of skipping this block.
                demuxer_shutdown(base->pDemuxer);
                demuxer_destroy(base->pDemuxer);
                base->pDemuxer = nullptr;
                return GST_STATE_CHANGE_FAILURE;
            }
            addSourcePads(base);
        }
        break;
    case GST_STATE_CHANGE_READY_TO_PAUSED:
        GST_DEBUG_OBJECT(base, "GST_STATE_CHANGE_READY_TO_PAUSE\n");
        // The audio pads first: the video pad's activation starts the task that pushes on them all.
        for (GList* l = base->audioSrcPadList; l; l = l->next) {
            GstPad* pad = GST_PAD(l->data);
            // Activation comes before startStream(), since an inactive pad would refuse the
            // events.
            gst_pad_set_active(pad, TRUE);
            GstCaps* caps = padCaps(base, pad);
            startStream(base, pad, caps);
            gst_caps_unref(caps);
        }
        if (base->videoSrcPad)
            gst_pad_set_active(base->videoSrcPad, TRUE);
        break;
    case GST_STATE_CHANGE_PAUSED_TO_PLAYING:
        GST_DEBUG_OBJECT(base, "GST_STATE_CHANGE_PAUSE_TO_PLAY\n");
        break;
    default:
        break;
    }
    const GstStateChangeReturn ret =
        GST_ELEMENT_CLASS(gst_demux_file_src_base_parent_class)->change_state(element, transition);
    // Teardown is skipped when the parent class fails, leaving the pads and demuxer as they were.
    if (ret == GST_STATE_CHANGE_FAILURE)
        return ret;
    switch (transition) {
    case GST_STATE_CHANGE_PAUSED_TO_READY:
        GST_DEBUG_OBJECT(base, "GST_STATE_CHANGE_PAUSE_TO_READY\n");
        // The video pad goes first: deactivating it stops the task that also pushes on the audio
        // pads.
        if (base->videoSrcPad)
            gst_pad_set_active(base->videoSrcPad, FALSE);
        for (GList* l = base->audioSrcPadList; l; l = l->next)
            gst_pad_set_active(GST_PAD(l->data), FALSE);
        // A segment left from an unfinished seek would otherwise be picked up by the next
        // activation, which should begin at 0.
        setPending(base, nullptr);
        break;
    case GST_STATE_CHANGE_PLAYING_TO_PAUSED:
        GST_DEBUG_OBJECT(base, "GST_STATE_CHANGE_PLAY_TO_PAUSE\n");
        break;
    case GST_STATE_CHANGE_READY_TO_NULL:
        GST_DEBUG_OBJECT(base, "GST_STATE_CHANGE_READY_TO_NULL\n");
        if (base->pDemuxer)
            demuxer_shutdown(base->pDemuxer);
        // The demuxer was given these pads, so it is shut down before they are removed and
        // destroyed only afterwards.
        removeSourcePads(base);
        demuxer_destroy(base->pDemuxer);
        base->pDemuxer = nullptr;
        break;
    default:
        break;
    }
    return ret;
}

// Accepts seeks sent to the element itself and refuses everything else. It owns the event on each
// path, including the refusals.
gboolean sendEvent(GstElement* element, GstEvent* event) {
    auto* base = GST_DEMUX_FILE_SRC_BASE(element);
    if (GST_EVENT_TYPE(event) == GST_EVENT_SEEK && base->videoSrcPad) {
        const gboolean result = seek(base, event);
        gst_event_unref(event);
        return result;
    }
    gst_event_unref(event);
    return FALSE;
}

// Answers on behalf of the video pad, so it fails in the NULL state and for a file without video.
gboolean elementQuery(GstElement* element, GstQuery* query) {
    auto* base = GST_DEMUX_FILE_SRC_BASE(element);
    if (!base->videoSrcPad)
        return FALSE;
    return videoQuery(base->videoSrcPad, GST_OBJECT(element), query);
}

void setProperty(GObject* object, guint id, const GValue* value, GParamSpec* pspec) {
    auto* base = GST_DEMUX_FILE_SRC_BASE(object);
    switch (id) {
    case PROP_SILENT:
        base->silent = g_value_get_boolean(value);
        break;
    case PROP_LOCATION:
        g_free(base->filename);
        // Keeps a copy of the string, and null clears the path. changeState() checks the path only
        // when it opens a demuxer, so a new value does not affect a file already open.
        base->filename = g_value_dup_string(value);
        break;
    default:
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
        break;
    }
}

void getProperty(GObject* object, guint id, GValue* value, GParamSpec* pspec) {
    auto* base = GST_DEMUX_FILE_SRC_BASE(object);
    switch (id) {
    case PROP_SILENT:
        g_value_set_boolean(value, base->silent);
        break;
    case PROP_LOCATION:
        g_value_set_string(value, base->filename);
        break;
    default:
        G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
        break;
    }
}

// Releases what is left if the element never went back through READY_TO_NULL. Only the list nodes
// are freed here, since the pads belong to the element. The parent's finalize comes last because
// it frees the instance itself.
void finalize(GObject* object) {
    auto* base = GST_DEMUX_FILE_SRC_BASE(object);
    if (base->pDemuxer) {
        demuxer_shutdown(base->pDemuxer);
        demuxer_destroy(base->pDemuxer);
        base->pDemuxer = nullptr;
    }
    g_list_free(base->audioSrcPadList);
    base->audioSrcPadList = nullptr;
    setPending(base, nullptr);
    g_free(base->filename);
    G_OBJECT_CLASS(gst_demux_file_src_base_parent_class)->finalize(object);
}

} // namespace

static void gst_demux_file_src_base_class_init(GstDemuxFileSrcBaseClass* klass) {
    if (!gst_demux_file_src_base_debug)
        GST_DEBUG_CATEGORY_INIT(gst_demux_file_src_base_debug, "demuxfilesrcbase", 0, "Base of file source with demuxing");
    GObjectClass* object = G_OBJECT_CLASS(klass);
    GstElementClass* element = GST_ELEMENT_CLASS(klass);
    object->set_property = setProperty;
    object->get_property = getProperty;
    object->finalize = finalize;
    g_object_class_install_property(object, PROP_SILENT,
                                    g_param_spec_boolean("silent", "Silent", "Produce verbose output ?", FALSE,
                                                         GParamFlags(G_PARAM_READWRITE)));
    g_object_class_install_property(object, PROP_LOCATION,
                                    g_param_spec_string("location", "Location", "The location of the media file",
                                                        nullptr, GParamFlags(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS)));
    gst_element_class_add_static_pad_template(element, &video_src_template);
    gst_element_class_add_static_pad_template(element, &audio_src_template);
    element->change_state = changeState;
    element->send_event = sendEvent;
    element->query = elementQuery;
    // Left null for subclasses to fill in; changeState() tests it before calling.
    klass->createDemuxer = nullptr;
}

static void gst_demux_file_src_base_init(GstDemuxFileSrcBase* base) {
    base->videoSrcPad = nullptr;
    base->audioSrcPadList = nullptr;
    base->silent = FALSE;
    base->filename = nullptr;
    base->pDemuxer = nullptr;
    base->demuxedPosition = 0;
    base->pending_newsegment = nullptr;
    base->last_stop = 0;
    // Function pointers kept in the instance so that code holding only the element can log and
    // report changed stream attributes.
    base->pDbgLogFunc = gst_demux_file_src_base_log;
    base->pCbNotifyStreamAttrUpdated = cb_notify_stream_attr_updated;
}

// Printf-style bridge into GStreamer's log. A null category falls back to this element's own, and
// if that has not been set up yet the message is dropped. The threshold test comes before any
// formatting, so messages that are switched off cost little.
void gst_demux_file_src_base_log(GstDebugCategory* category, int level, const char* file, const char* function,
                                 int line, const char* format, ...) {
    if (!category)
        category = gst_demux_file_src_base_debug;
    if (!category || GstDebugLevel(level) > gst_debug_category_get_threshold(category))
        return;
    va_list ap;
    va_start(ap, format);
    gst_debug_log_valist(category, GstDebugLevel(level), file, function, line, nullptr, format, ap);
    va_end(ap);
}

// Resends the caps of the audio stream with this id; a video id or an unknown one matches nothing
// and is ignored. During createDemuxer the pointer is still null, and before the pads are added
// setCapsA() finds no pad, so early calls change nothing.
void cb_notify_stream_attr_updated(void* filter, int streamId) {
    auto* base = GST_DEMUX_FILE_SRC_BASE(filter);
    if (!base->pDemuxer)
        return;
    const int audio = demuxer_getNumStreams(base->pDemuxer, 1);
    for (int i = 0; i < audio; ++i)
        if (demuxer_getStreamId(base->pDemuxer, 1, i) == streamId) {
            setCapsA(base, i);
            return;
        }
}

namespace {

// Picks the GStreamer raw format name for a sample width in bits. One-byte samples have no byte
// order, so 8 gives just S8 or U8. Float data is 32 bits unless the width is 64, and an integer
// width not listed, such as 20, is taken as 16.
const char* pcmFormat(const demuxer_data_attr& a, int width) {
    const bool be = a.pcm_is_bigendian != 0;
    if (a.pcm_is_float)
        return width == 64 ? (be ? "F64BE" : "F64LE") : (be ? "F32BE" : "F32LE");
    const bool s = a.pcm_is_signed != 0;
    switch (width) {
    case 8: return s ? "S8" : "U8";
    case 24: return s ? (be ? "S24BE" : "S24LE") : (be ? "U24BE" : "U24LE");
    case 32: return s ? (be ? "S32BE" : "S32LE") : (be ? "U32BE" : "U32LE");
    default: return s ? (be ? "S16BE" : "S16LE") : (be ? "U16BE" : "U16LE");
    }
}

} // namespace

// Turns the demuxer's numeric stream format and attributes into caps, and returns a reference the
// caller must release. An unlisted format gives ANY. Attributes that are zero count as unknown and
// their fields are left out, so the caps may be incomplete.
GstCaps* gst_demux_file_src_base_caps_of_stream(GstDemuxFileSrcBase* base, int stream) {
    if (!base->pDemuxer) {
        GST_DEBUG_OBJECT(base, "Demuxer doesn't exist yet\n");
        return gst_caps_new_any();
    }
    demuxer_data_attr a = {};
    const int attr = demuxer_getDataAttr(base->pDemuxer, stream, &a);
    const int t = demuxer_getStreamFormat(base->pDemuxer, stream);
    GstCaps* caps = nullptr;
    bool pcm = false;
    switch (t) {
    case 2: case 3: case 4:
        // Formats 2, 3 and 4 map to mpegversion 1, 2 and 4.
        caps = gst_caps_new_simple("video/mpeg", "mpegversion", G_TYPE_INT, t == 2 ? 1 : t == 3 ? 2 : 4,
                                   "systemstream", G_TYPE_BOOLEAN, FALSE, nullptr);
        break;
    case 10:
        caps = gst_caps_new_simple("video/x-h264", "stream-format", G_TYPE_STRING, "byte-stream", "alignment",
                                   G_TYPE_STRING, "au", nullptr);
        break;
    case 131: case 132:
        caps = gst_caps_new_simple("audio/mpeg", "mpegversion", G_TYPE_INT, 1, nullptr);
        break;
    case 140:
        caps = gst_caps_new_simple("audio/mpeg", "mpegversion", G_TYPE_INT, 4, nullptr);
        break;
    case 141:
        caps = gst_caps_new_simple("audio/mpeg", "mpegversion", G_TYPE_INT, 4, "stream-format", G_TYPE_STRING, "raw",
                                   nullptr);
        break;
    case 150:
        caps = gst_caps_new_empty_simple("audio/x-ac3");
        break;
    case 202: case 203: case 210: case 211: case 212: case 213: case 214: case 230: case 231: case 232: case 233:
    case 240: case 241: case 242:
        pcm = true;
        break;
    default:
        return gst_caps_new_any();
    }
    // Without attributes a compressed stream still has its bare type to offer, but PCM has no
    // format name yet, so it gives EMPTY, which startStream() does not send.
    if (attr != 0)
        return caps ? caps : gst_caps_new_empty();
    GstStructure* s = caps ? gst_caps_get_structure(caps, 0) : nullptr;
    // The ranges rely on the switch above: each format in 2 to 127 or 131 to 198 that gets this
    // far already has caps, so s is not null. A format added to the switch in these ranges must
    // set caps as well.
    if (t >= 2 && t <= 127) {
        if (a.width)
            gst_structure_set(s, "width", G_TYPE_INT, a.width, nullptr);
        if (a.height)
            gst_structure_set(s, "height", G_TYPE_INT, a.height, nullptr);
        if (a.framerate_numerator && a.framerate_denominator)
            gst_structure_set(s, "framerate", GST_TYPE_FRACTION, a.framerate_numerator, a.framerate_denominator, nullptr);
        if (a.interlaced)
            gst_structure_set(s, "interlace-mode", G_TYPE_STRING, a.interlaced == 1 ? "interleaved" : "progressive",
                              nullptr);
    } else if (t >= 131 && t <= 198) {
        if (a.samples_per_sec)
            gst_structure_set(s, "rate", G_TYPE_INT, a.samples_per_sec, nullptr);
        if (a.channels)
            gst_structure_set(s, "channels", G_TYPE_INT, a.channels, nullptr);
    } else if (pcm) {
        int width = a.bits_per_sample;
        if (!a.pcm_is_float && a.channels && a.samples_per_sec) {
            // Finds how many bits each sample takes up in the stream, which can exceed its valid
            // bits. Stereo at 48000 Hz and 384000 bytes per second gives 384000 / 96000 = 4 bytes,
            // so 24-bit samples are described as 32 bits wide; at 288000 it is 3 bytes and they
            // stay 24. The division rounds down, and a result of 0 leaves bits_per_sample in
            // force.
            const int container = 8 * (a.avg_bytes_per_sec / (a.channels * a.samples_per_sec));
            if (container > 0 && a.bits_per_sample > 0)
                width = container > a.bits_per_sample ? container : a.bits_per_sample;
        }
        caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, pcmFormat(a, width), "layout", G_TYPE_STRING,
                                   "interleaved", nullptr);
        s = gst_caps_get_structure(caps, 0);
        if (a.samples_per_sec)
            gst_structure_set(s, "rate", G_TYPE_INT, a.samples_per_sec, nullptr);
        if (a.channels)
            gst_structure_set(s, "channels", G_TYPE_INT, a.channels, nullptr);
    }
    return caps;
}
