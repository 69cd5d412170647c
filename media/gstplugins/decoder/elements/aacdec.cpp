// AACDecoder: the AAC stream decoder.
#include "AudioElement.h"

AUDIO_DECODER_ELEMENT(gst_aac_decoder, GstAACDecoder, "aacdecoder", "AACDecoder", "AAC stream decoder", MC_AACDecoder,
                      "audio/mpeg, mpegversion=(int)4, channels=(int)[1,6], rate=(int)[4000,96000]", "audio/mpeg", 4)

#define PACKAGE "gstreamer-qira-plugin-package"
GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, aacdecoder, "AAC stream decoder", gst_aac_decoder_plugin_init, "0.10.0", "Proprietary",
                  "gstreamer-qira-plugin-package", "https://www.orvanta.example/")

// The plug-in loader looks the descriptor up by the library's file name (libgstaacdec).
extern "C" __attribute__((visibility("default"))) const GstPluginDesc* gst_plugin_aacdec_get_desc(void) {
    return gst_plugin_aacdecoder_get_desc();
}
