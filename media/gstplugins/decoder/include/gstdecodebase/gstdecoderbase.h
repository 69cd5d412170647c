// GstDecoderBase: the base element of the decoders (GStreamer 1.22). It owns "sink" and "src" (from
// the subclass's templates), negotiates through the six hooks of its class, feeds every buffer into
// the decoder adapter and relays EOS and segments to it.
#pragma once

#include <gstdecodebase/decoder.h>

#include <gst/gst.h>

G_BEGIN_DECLS

#define GST_TYPE_DECODER_BASE (gst_decoder_base_get_type())
#define GST_DECODER_BASE(obj) (G_TYPE_CHECK_INSTANCE_CAST((obj), GST_TYPE_DECODER_BASE, GstDecoderBase))
#define GST_DECODER_BASE_GET_CLASS(obj) (G_TYPE_INSTANCE_GET_CLASS((obj), GST_TYPE_DECODER_BASE, GstDecoderBaseClass))

struct GstDecoderBase {
    GstElement element;
    GstPad* sinkPad;
    GstPad* srcPad;
    gboolean silent;
    void* pDecoder;
    gboolean isSrcCapsDetermined;
    decoder_log_func_t pDbgLogFunc;
};

struct GstDecoderBaseClass {
    GstElementClass parent_class;
    void* (*createDecoder)(GstDecoderBase* base);
    GstCaps* (*getCapsOfSink)(GstDecoderBase* base);
    GstCaps* (*getCapsOfSrc)(GstDecoderBase* base);
    GstCaps* (*makeSrcCapsFromSinkCaps)(GstCaps* sinkCaps);
    gboolean (*configureSelf)(GstDecoderBase* base, GstCaps* sinkCaps, GstCaps* srcCaps);
    void (*updateCapsOfSrc)(GstDecoderBase* base, GstPad* srcPad);
};

GType gst_decoder_base_get_type(void);
void gst_decoder_base_log(GstDebugCategory* category, int level, const char* file, const char* function, int line,
                          const char* format, ...) G_GNUC_PRINTF(6, 7);

// Sets caps on the source pad; on failure the negotiation error goes to the bus ("Faild to set caps to
// the given pad", as the players expect it) and FALSE is returned.
gboolean gst_decoder_base_set_src_caps(GstDecoderBase* base, GstCaps* caps);

G_END_DECLS
