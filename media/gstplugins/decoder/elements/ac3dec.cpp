// AC3Decoder: the AC3 stream decoder.
#include "AudioElement.h"

AUDIO_DECODER_ELEMENT(gst_ac3_decoder, GstAC3Decoder, "ac3decoder", "AC3Decoder", "AC3 stream decoder", MC_AC3Decoder,
                      "audio/x-ac3, channels=(int)[1,6], rate=(int)[4000,96000]", "audio/x-ac3", 0)

#define PACKAGE "gstreamer-qira-plugin-package"
GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, ac3decoder, "AC3 stream decoder", gst_ac3_decoder_plugin_init, "0.10.0", "Proprietary",
                  "gstreamer-qira-plugin-package", "https://www.orvanta.example/")

// The plug-in loader looks the descriptor up by the library's file name (libgstac3dec).
extern "C" __attribute__((visibility("default"))) const GstPluginDesc* gst_plugin_ac3dec_get_desc(void) {
    return gst_plugin_ac3decoder_get_desc();
}
