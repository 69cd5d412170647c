// mp2filesrc: the demuxing file source for MPEG-2 program and transport streams.
#include "MC_MP2Demuxer.h"

#include <gstfiledemuxbase/gstdemuxfilesrcbase.h>

GST_DEBUG_CATEGORY_STATIC(mp2filesrc_debug);
#define GST_CAT_DEFAULT mp2filesrc_debug

// Adds no state of its own. The base struct has to stay the first member, because GObject uses one
// pointer for both the derived and the base type.
struct GstMp2FileSrc {
    GstDemuxFileSrcBase base;
};
struct GstMp2FileSrcClass {
    GstDemuxFileSrcBaseClass base;
};

// Declared ahead of G_DEFINE_TYPE so that the function the macro generates takes C linkage from
// this declaration.
extern "C" GType gst_mp2_file_src_get_type(void);
G_DEFINE_TYPE(GstMp2FileSrc, gst_mp2_file_src, GST_TYPE_DEMUX_FILE_SRC_BASE)

static GstStateChangeReturn gst_mp2_file_src_change_state(GstElement* element, GstStateChange transition) {
    GST_DEBUG_OBJECT(element, "gst_mp2_file_src_change_state() called\n");
    // Chaining up is essential: this override only logs, and the state change itself is carried
    // out by the parent class.
    return GST_ELEMENT_CLASS(gst_mp2_file_src_parent_class)->change_state(element, transition);
}

static void* createDemuxer(GstDemuxFileSrcBase* base) {
    // The element passes itself as the filter argument, which the adapter hands back as the first
    // argument of the attribute callback.
    return MC_MP2Demuxer_create(base->filename, base->pDbgLogFunc, mp2filesrc_debug, base->pCbNotifyStreamAttrUpdated,
                                base);
}

static void gst_mp2_file_src_class_init(GstMp2FileSrcClass* klass) {
    GstElementClass* element = GST_ELEMENT_CLASS(klass);
    gst_element_class_set_static_metadata(element, "Mp2FileSrc", "Source/Video/Codec/File",
                                          "MPEG-2 file source element with demuxing function",
                                          "Orvanta media team <media@orvanta.example>");
    element->change_state = gst_mp2_file_src_change_state;
    // This slot is the link between the shared base class and the MPEG-2 adapter.
    klass->base.createDemuxer = createDemuxer;
}

static void gst_mp2_file_src_init(GstMp2FileSrc* self) {
    GST_DEBUG_OBJECT(self, "gst_mp2_file_src_init()\n");
}

static gboolean mp2filesrc_init(GstPlugin* plugin) {
    // The category is created once and before the element is registered, since the debug macros
    // above use it as their default.
    if (!mp2filesrc_debug)
        GST_DEBUG_CATEGORY_INIT(mp2filesrc_debug, "mp2filesrc", 0, "MPEG-2 file source with demuxing");
    // Rank none keeps autoplugging from picking the element, so a pipeline has to name it.
    return gst_element_register(plugin, "mp2filesrc", GST_RANK_NONE, gst_mp2_file_src_get_type());
}

#define PACKAGE "gstreamer-qira-plugin-package"
GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, mp2filesrc, "MPEG-2 file source with demuxing", mp2filesrc_init,
                  "0.10.0", "Proprietary", "gstreamer-qira-plugin-package", "https://www.orvanta.example/")

// The plug-in loader looks the descriptor up by the library's file name (libgstmp2source).
extern "C" __attribute__((visibility("default"))) const GstPluginDesc* gst_plugin_mp2source_get_desc(void) {
    return gst_plugin_mp2filesrc_get_desc();
}
