// Mpeg4VideoDecoder: the MPEG-4 video stream decoder.
#include "VideoElement.h"

static const VideoElementTraits traits = {open_mpeg4in_Video_stream_ex, "video/mpeg", 4, true, true};
VIDEO_DECODER_ELEMENT(gst_mpeg4_video_decoder, GstMpeg4VideoDecoder, "mpeg4videodecoder", mpeg4vdec,
                      "Mpeg4VideoDecoder", "MPEG-4 video stream decoder", traits)

#define PACKAGE "gstreamer-qira-plugin-package"
GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, mpeg4videodecoder, "MPEG-4 video stream decoder", gst_mpeg4_video_decoder_plugin_init, "0.10.0", "Proprietary",
                  "gstreamer-qira-plugin-package", "https://www.orvanta.example/")

// The plug-in loader looks the descriptor up by the library's file name (libgstmpeg4vdec).
extern "C" __attribute__((visibility("default"))) const GstPluginDesc* gst_plugin_mpeg4vdec_get_desc(void) {
    return gst_plugin_mpeg4videodecoder_get_desc();
}
