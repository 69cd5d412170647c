// Mpeg2VideoDecoder: the MPEG-2 video stream decoder.
#include "VideoElement.h"

static const VideoElementTraits traits = {open_MPEGin_Video_stream_ex, "video/mpeg", 2, false, false};
VIDEO_DECODER_ELEMENT(gst_mpeg2_video_decoder, GstMpeg2VideoDecoder, "mpeg2videodecoder", mpeg2vdec,
                      "Mpeg2VideoDecoder", "MPEG-2 video stream decoder", traits)

#define PACKAGE "gstreamer-qira-plugin-package"
GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, mpeg2videodecoder, "MPEG-2 video stream decoder", gst_mpeg2_video_decoder_plugin_init, "0.10.0", "Proprietary",
                  "gstreamer-qira-plugin-package", "https://www.orvanta.example/")

// The plug-in loader looks the descriptor up by the library's file name (libgstmpeg2vdec).
extern "C" __attribute__((visibility("default"))) const GstPluginDesc* gst_plugin_mpeg2vdec_get_desc(void) {
    return gst_plugin_mpeg2videodecoder_get_desc();
}
