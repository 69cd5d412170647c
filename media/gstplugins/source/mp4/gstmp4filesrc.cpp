// mp4filesrc: the demuxing file source for MP4 files.
#include "MC_MP4Demuxer.h"

#include <gstfiledemuxbase/gstdemuxfilesrcbase.h>

GST_DEBUG_CATEGORY_STATIC(mp4filesrc_debug);
#define GST_CAT_DEFAULT mp4filesrc_debug

// The instance is just the base part, which has to come first so that GObject's casts between the
// two types hold.
struct GstMp4FileSrc {
    GstDemuxFileSrcBase base;
};
struct GstMp4FileSrcClass {
    GstDemuxFileSrcBaseClass base;
};

// Gives the type function C linkage; the definition made by G_DEFINE_TYPE below follows this
// earlier declaration.
extern "C" GType gst_mp4_file_src_get_type(void);
G_DEFINE_TYPE(GstMp4FileSrc, gst_mp4_file_src, GST_TYPE_DEMUX_FILE_SRC_BASE)

static GstStateChangeReturn gst_mp4_file_src_change_state(GstElement* element, GstStateChange transition) {
    GST_DEBUG_OBJECT(element, "gst_mp4_file_src_change_state() called\n");
    // gst_mp4_file_src_parent_class comes from G_DEFINE_TYPE. Without this call the base class
    // would not see the state change.
    return GST_ELEMENT_CLASS(gst_mp4_file_src_parent_class)->change_state(element, transition);
}

static void* createDemuxer(GstDemuxFileSrcBase* base) {
    // Returns null if the adapter can't be allocated. The result travels as a void pointer to
    // MC_Demuxer, the type that the demuxer_* functions cast it back to.
    return MC_MP4Demuxer_create(base->filename, base->pDbgLogFunc, mp4filesrc_debug, base->pCbNotifyStreamAttrUpdated,
                                base);
}

static void gst_mp4_file_src_class_init(GstMp4FileSrcClass* klass) {
    GstElementClass* element = GST_ELEMENT_CLASS(klass);
    gst_element_class_set_static_metadata(element, "Mp4FileSrc", "Source/Video/Codec/File",
                                          "MPEG-4 file source element with demuxing function",
                                          "Orvanta media team <media@orvanta.example>");
    element->change_state = gst_mp4_file_src_change_state;
    // The base class makes its adapter through this slot, so the element needs no other
    // MP4-specific code.
    klass->base.createDemuxer = createDemuxer;
}

static void gst_mp4_file_src_init(GstMp4FileSrc* self) {
    GST_DEBUG_OBJECT(self, "gst_mp4_file_src_init()\n");
}

static gboolean mp4filesrc_init(GstPlugin* plugin) {
    // Skips the setup if the category already exists.
    if (!mp4filesrc_debug)
        GST_DEBUG_CATEGORY_INIT(mp4filesrc_debug, "mp4filesrc", 0, "MPEG-4 file source with demuxing");
    // With rank none, autoplugging passes the element over and it is used only when asked for by
    // name.
    return gst_element_register(plugin, "mp4filesrc", GST_RANK_NONE, gst_mp4_file_src_get_type());
}

// GST_PLUGIN_DEFINE expects this macro to be defined before it is used.
#define PACKAGE "gstreamer-qira-plugin-package"
GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, mp4filesrc, "MPEG-4 file source with demuxing", mp4filesrc_init,
                  "0.10.0", "Proprietary", "gstreamer-qira-plugin-package", "https://www.orvanta.example/")

// The plug-in loader looks the descriptor up by the library's file name (libgstmp4source).
extern "C" __attribute__((visibility("default"))) const GstPluginDesc* gst_plugin_mp4source_get_desc(void) {
    return gst_plugin_mp4filesrc_get_desc();
}
