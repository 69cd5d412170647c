// mxffilesrc: the demuxing file source for MXF files.
#include "MC_MXFDemuxer.h"

#include <gstfiledemuxbase/gstdemuxfilesrcbase.h>

GST_DEBUG_CATEGORY_STATIC(mxffilesrc_debug);
#define GST_CAT_DEFAULT mxffilesrc_debug

// GObject treats a pointer to this struct as a pointer to its base, which works only while the
// base is the first member.
struct GstMxfFileSrc {
    GstDemuxFileSrcBase base;
};
struct GstMxfFileSrcClass {
    GstDemuxFileSrcBaseClass base;
};

// The macro's definition inherits C linkage from this line; without it the function would get a
// C++ name.
extern "C" GType gst_mxf_file_src_get_type(void);
G_DEFINE_TYPE(GstMxfFileSrc, gst_mxf_file_src, GST_TYPE_DEMUX_FILE_SRC_BASE)

static GstStateChangeReturn gst_mxf_file_src_change_state(GstElement* element, GstStateChange transition) {
    GST_DEBUG_OBJECT(element, "gst_mxf_file_src_change_state() called\n");
    // Nothing is handled locally, so the parent's result is passed back as it is.
    return GST_ELEMENT_CLASS(gst_mxf_file_src_parent_class)->change_state(element, transition);
}

static void* createDemuxer(GstDemuxFileSrcBase* base) {
    // Supplies this plug-in's own debug category, so the adapter's messages are logged under
    // mxffilesrc. A failed allocation comes back as null.
    return MC_MXFDemuxer_create(base->filename, base->pDbgLogFunc, mxffilesrc_debug, base->pCbNotifyStreamAttrUpdated,
                                base);
}

static void gst_mxf_file_src_class_init(GstMxfFileSrcClass* klass) {
    GstElementClass* element = GST_ELEMENT_CLASS(klass);
    gst_element_class_set_static_metadata(element, "MxfFileSrc", "Source/Video/Codec/File",
                                          "MXF file source element with demuxing function",
                                          "Orvanta media team <media@orvanta.example>");
    element->change_state = gst_mxf_file_src_change_state;
    // Filling this slot is what makes the generic file source read MXF.
    klass->base.createDemuxer = createDemuxer;
}

static void gst_mxf_file_src_init(GstMxfFileSrc* self) {
    GST_DEBUG_OBJECT(self, "gst_mxf_file_src_init()\n");
}

static gboolean mxffilesrc_init(GstPlugin* plugin) {
    // Guards against setting up the category twice, and runs before any element can log through
    // it.
    if (!mxffilesrc_debug)
        GST_DEBUG_CATEGORY_INIT(mxffilesrc_debug, "mxffilesrc", 0, "MXF file source with demuxing");
    // The name given here is the one pipelines use; rank none keeps the element out of automatic
    // selection.
    return gst_element_register(plugin, "mxffilesrc", GST_RANK_NONE, gst_mxf_file_src_get_type());
}

#define PACKAGE "gstreamer-qira-plugin-package"
GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, mxffilesrc, "MXF file source with demuxing", mxffilesrc_init,
                  "0.10.0", "Proprietary", "gstreamer-qira-plugin-package", "https://www.orvanta.example/")

// The plug-in loader looks the descriptor up by the library's file name (libgstmxfsource).
extern "C" __attribute__((visibility("default"))) const GstPluginDesc* gst_plugin_mxfsource_get_desc(void) {
    // GST_PLUGIN_DEFINE names its accessor after the plug-in, mxffilesrc, so the file-based name
    // needs this forwarding function.
    return gst_plugin_mxffilesrc_get_desc();
}
