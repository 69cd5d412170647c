// H264Decoder: the H.264/AVC video stream decoder.
#include "VideoElement.h"

static const VideoElementTraits traits = {open_h264in_Video_stream_ex, "video/x-h264", 0, true, false};
VIDEO_DECODER_ELEMENT(gst_h264_decoder, GstH264Decoder, "h264decoder", h264dec, "H264Decoder",
                      "H.264/AVC video stream decoder", traits)

#define PACKAGE "gstreamer-qira-plugin-package"
GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, h264decoder, "H.264/AVC video stream decoder", gst_h264_decoder_plugin_init, "0.10.0", "Proprietary",
                  "gstreamer-qira-plugin-package", "https://www.orvanta.example/")

// The plug-in loader looks the descriptor up by the library's file name (libgsth264dec).
extern "C" __attribute__((visibility("default"))) const GstPluginDesc* gst_plugin_h264dec_get_desc(void) {
    return gst_plugin_h264decoder_get_desc();
}
