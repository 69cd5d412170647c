// GstDemuxFileSrcBase: the base element of the demuxing file sources (GStreamer 1.22). It reads the file
// named by "location" through the demuxer adapter its subclass creates, exposes "video_00" for the
// first video stream and "audio_NN" for each audio stream (made at NULL to READY), and runs the
// streaming task on the video pad.
#pragma once

#include <gstfiledemuxbase/demuxer.h>

#include <gst/gst.h>

G_BEGIN_DECLS

#define GST_TYPE_DEMUX_FILE_SRC_BASE (gst_demux_file_src_base_get_type())
#define GST_DEMUX_FILE_SRC_BASE(obj) (G_TYPE_CHECK_INSTANCE_CAST((obj), GST_TYPE_DEMUX_FILE_SRC_BASE, GstDemuxFileSrcBase))
#define GST_DEMUX_FILE_SRC_BASE_CLASS(klass)                                                                         \
    (G_TYPE_CHECK_CLASS_CAST((klass), GST_TYPE_DEMUX_FILE_SRC_BASE, GstDemuxFileSrcBaseClass))
#define GST_DEMUX_FILE_SRC_BASE_GET_CLASS(obj)                                                                       \
    (G_TYPE_INSTANCE_GET_CLASS((obj), GST_TYPE_DEMUX_FILE_SRC_BASE, GstDemuxFileSrcBaseClass))

struct GstDemuxFileSrcBase {
    GstElement element;
    GstPad* videoSrcPad;
    GList* audioSrcPadList;
    gboolean silent;
    gchar* filename;
    void* pDemuxer;
    gint32 demuxedPosition;
    GstEvent* pending_newsegment;
    gint64 last_stop;
    demuxer_log_func_t pDbgLogFunc;
    demuxer_attr_cb_t pCbNotifyStreamAttrUpdated;
};

struct GstDemuxFileSrcBaseClass {
    GstElementClass parent_class;
    void* (*createDemuxer)(GstDemuxFileSrcBase* base);
};

GType gst_demux_file_src_base_get_type(void);
void gst_demux_file_src_base_log(GstDebugCategory* category, int level, const char* file, const char* function,
                                 int line, const char* format, ...) G_GNUC_PRINTF(6, 7);
void cb_notify_stream_attr_updated(void* filter, int streamId);

// The caps of a stream as the pads carry them (media/gstplugins/CAPS.md); ANY without a demuxer.
GstCaps* gst_demux_file_src_base_caps_of_stream(GstDemuxFileSrcBase* base, int stream);

G_END_DECLS
