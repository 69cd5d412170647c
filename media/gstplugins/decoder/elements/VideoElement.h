// The video decoder elements (MPEG-2, H.264, MPEG-4) share everything but the names, the sink caps,
// the codec layer's decoder and two caps rules; each plug-in source fills a VideoElementTraits and
// expands VIDEO_DECODER_ELEMENT.
#pragma once

#include <gstdecodebase/gstdecoderbase.h>

#include <new>

struct VideoElementTraits {
    bufstream_tt* (*open)(void*, int32_t, int32_t);
    const char* sinkMedia;        // the sink caps' media type
    int mpegversion;              // 0: none
    bool fixedRateOnPathB;        // source caps from the adapter carry 30000/1001
    bool srcCapsFromAdapter;      // source getcaps asks the adapter each time
};

// The leaf adapter: its own operation opens the codec layer's decoder.
class MC_LeafVideoDecoder : public MC_VideoDecoder {
public:
    MC_LeafVideoDecoder(decoder_log_func_t f, GstDebugCategory* c, bufstream_tt* (*open)(void*, int32_t, int32_t))
        : MC_VideoDecoder(f, c), m_open(open) {}
    ~MC_LeafVideoDecoder() override { MC_VideoDecoder::shutdown(); }
    bufstream_tt* openDecoder() override { return m_open(nullptr, 0, 0); }

private:
    bufstream_tt* (*m_open)(void*, int32_t, int32_t);
};

struct GstVideoDecoderFields {
    GstDecoderBase base;
    gint32 width, height, framerate_numerator, framerate_denominator;
};

inline GstCaps* uyvyCaps(int width, int height, int num, int den) {
    return gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "UYVY", "width", G_TYPE_INT, width, "height",
                               G_TYPE_INT, height, "framerate", GST_TYPE_FRACTION, num, den, nullptr);
}

inline GstCaps* bareUyvyCaps() {
    return gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "UYVY", nullptr);
}

#define VIDEO_DECODER_ELEMENT(prefix, TypeName, factoryName, fileStem, longName, description, traits)              \
    GST_DEBUG_CATEGORY_STATIC(prefix##_debug);                                                                     \
    struct TypeName {                                                                                              \
        GstVideoDecoderFields f;                                                                                   \
    };                                                                                                             \
    struct TypeName##Class {                                                                                       \
        GstDecoderBaseClass base;                                                                                  \
    };                                                                                                             \
    extern "C" GType prefix##_get_type(void);                                                                      \
    G_DEFINE_TYPE(TypeName, prefix, GST_TYPE_DECODER_BASE)                                                         \
    static GstCaps* prefix##_sink_caps() {                                                                         \
        return traits.mpegversion ? gst_caps_new_simple(traits.sinkMedia, "mpegversion", G_TYPE_INT,               \
                                                        traits.mpegversion, nullptr)                               \
                                  : gst_caps_new_empty_simple(traits.sinkMedia);                                   \
    }                                                                                                              \
    static void* prefix##_createDecoder(GstDecoderBase* base) {                                                    \
        return new (std::nothrow) MC_LeafVideoDecoder(base->pDbgLogFunc, prefix##_debug, traits.open);            \
    }                                                                                                              \
    static GstCaps* prefix##_getCapsOfSink(GstDecoderBase*) {                                                      \
        GST_CAT_DEBUG(prefix##_debug, "getCapsOfSink() called\n");                                               \
        return prefix##_sink_caps();                                                                               \
    }                                                                                                              \
    static GstCaps* prefix##_getCapsOfSrc(GstDecoderBase* base) {                                                  \
        auto* self = reinterpret_cast<TypeName*>(base);                                                            \
        GST_CAT_DEBUG(prefix##_debug, "getCapsOfSrc() called\n");                                                 \
        if (traits.srcCapsFromAdapter) {                                                                           \
            video_decoder_data_attr a{};                                                                           \
            if (base->pDecoder && decoder_getDataAttr(base->pDecoder, &a) == 0)                                    \
                return uyvyCaps(a.width, a.height, a.frameRateNumerator, a.frameRateDenominator);                  \
            return bareUyvyCaps();                                                                                 \
        }                                                                                                          \
        if (!base->isSrcCapsDetermined)                                                                            \
            return bareUyvyCaps();                                                                                 \
        return uyvyCaps(self->f.width, self->f.height, self->f.framerate_numerator, self->f.framerate_denominator); \
    }                                                                                                              \
    static GstCaps* prefix##_makeSrcCapsFromSinkCaps(GstCaps* sinkCaps) {                                          \
        GST_CAT_DEBUG(prefix##_debug, "makeSrcCapsFromSinkCaps() called\n");                                      \
        const GstStructure* s = gst_caps_get_size(sinkCaps) ? gst_caps_get_structure(sinkCaps, 0) : nullptr;      \
        gint num = 0, den = 0, width = 0, height = 0;                                                              \
        if (s && gst_structure_get_fraction(s, "framerate", &num, &den) &&                                         \
            gst_structure_get_int(s, "width", &width) && gst_structure_get_int(s, "height", &height))             \
            return uyvyCaps(width, height, num, den);                                                              \
        GST_CAT_ERROR(prefix##_debug, "getCapsOfSrc() : the caps is not fixed yet.\n");                            \
        return bareUyvyCaps();                                                                                     \
    }                                                                                                              \
    static gboolean prefix##_configureSelf(GstDecoderBase* base, GstCaps*, GstCaps* srcCaps) {                     \
        auto* self = reinterpret_cast<TypeName*>(base);                                                            \
        const GstStructure* s = gst_caps_get_structure(srcCaps, 0);                                                \
        gint num = 0, den = 0, width = 0, height = 0;                                                              \
        if (!gst_structure_get_fraction(s, "framerate", &num, &den) || !gst_structure_get_int(s, "width", &width) || \
            !gst_structure_get_int(s, "height", &height))                                                          \
            return FALSE;                                                                                          \
        self->f.width = width;                                                                                     \
        self->f.height = height;                                                                                   \
        self->f.framerate_numerator = num;                                                                         \
        self->f.framerate_denominator = den;                                                                       \
        if (base->pDecoder) {                                                                                      \
            GST_CAT_DEBUG(prefix##_debug, "Configure the decoder\n");                                              \
            video_decoder_data_attr a{width, height, num, den, 0x59565955};                                        \
            decoder_setDataAttr(base->pDecoder, &a);                                                               \
        } else {                                                                                                   \
            GST_CAT_DEBUG(prefix##_debug, "The decoder is not ready.\n");                                          \
        }                                                                                                          \
        base->isSrcCapsDetermined = TRUE;                                                                          \
        return TRUE;                                                                                               \
    }                                                                                                              \
    static void prefix##_updateCapsOfSrc(GstDecoderBase* base, GstPad*) {                                          \
        auto* self = reinterpret_cast<TypeName*>(base);                                                            \
        GST_CAT_DEBUG(prefix##_debug, "updateCapsOfSrc() called\n");                                              \
        video_decoder_data_attr a{};                                                                               \
        GstCaps* caps;                                                                                             \
        if (base->pDecoder && decoder_getDataAttr(base->pDecoder, &a) == 0) {                                      \
            if (traits.fixedRateOnPathB) {                                                                         \
                a.frameRateNumerator = 30000;                                                                      \
                a.frameRateDenominator = 1001;                                                                     \
            }                                                                                                      \
            caps = uyvyCaps(a.width, a.height, a.frameRateNumerator, a.frameRateDenominator);                      \
            self->f.width = a.width;                                                                               \
            self->f.height = a.height;                                                                             \
            self->f.framerate_numerator = a.frameRateNumerator;                                                    \
            self->f.framerate_denominator = a.frameRateDenominator;                                                \
            base->isSrcCapsDetermined = TRUE;                                                                      \
            GST_CAT_DEBUG(prefix##_debug, "new caps: width %d height %d framerate %d/%d\n", a.width, a.height,     \
                          a.frameRateNumerator, a.frameRateDenominator);                                           \
        } else {                                                                                                   \
            GST_CAT_ERROR(prefix##_debug, "new caps are not available yet.\n");                                    \
            caps = bareUyvyCaps();                                                                                 \
        }                                                                                                          \
        gst_decoder_base_set_src_caps(base, caps);                                                                 \
        gst_caps_unref(caps);                                                                                      \
    }                                                                                                              \
    static GstStateChangeReturn prefix##_change_state(GstElement* element, GstStateChange transition) {            \
        GST_CAT_DEBUG(prefix##_debug, #prefix "_change_state() called\n");                                         \
        return GST_ELEMENT_CLASS(prefix##_parent_class)->change_state(element, transition);                        \
    }                                                                                                              \
    static void prefix##_class_init(TypeName##Class* klass) {                                                      \
        if (!prefix##_debug)                                                                                       \
            GST_DEBUG_CATEGORY_INIT(prefix##_debug, factoryName, 0, description);                                  \
        GstElementClass* element = GST_ELEMENT_CLASS(klass);                                                       \
        GstCaps* sink = prefix##_sink_caps();                                                                      \
        gst_caps_set_simple(sink, "framerate", GST_TYPE_FRACTION_RANGE, 0, 1, 255, 1, nullptr);                    \
        gst_element_class_add_pad_template(element, gst_pad_template_new("sink", GST_PAD_SINK, GST_PAD_ALWAYS, sink)); \
        gst_caps_unref(sink);                                                                                      \
        GstCaps* src = gst_caps_from_string("video/x-raw, format=(string)UYVY, width=(int)[1,4096], "               \
                                            "height=(int)[1,4096], framerate=(fraction)[0/1,255/1]");             \
        gst_element_class_add_pad_template(element, gst_pad_template_new("src", GST_PAD_SRC, GST_PAD_ALWAYS, src)); \
        gst_caps_unref(src);                                                                                       \
        gst_element_class_set_static_metadata(element, longName, "Decoder/Video", description,                    \
                                              "Orvanta media team <media@orvanta.example>");                       \
        element->change_state = prefix##_change_state;                                                             \
        klass->base.createDecoder = prefix##_createDecoder;                                                        \
        klass->base.getCapsOfSink = prefix##_getCapsOfSink;                                                        \
        klass->base.getCapsOfSrc = prefix##_getCapsOfSrc;                                                          \
        klass->base.makeSrcCapsFromSinkCaps = prefix##_makeSrcCapsFromSinkCaps;                                    \
        klass->base.configureSelf = prefix##_configureSelf;                                                        \
        klass->base.updateCapsOfSrc = prefix##_updateCapsOfSrc;                                                    \
    }                                                                                                              \
    static void prefix##_init(TypeName*) {}                                                                        \
    static gboolean prefix##_plugin_init(GstPlugin* plugin) {                                                      \
        return gst_element_register(plugin, factoryName, GST_RANK_NONE, prefix##_get_type());                     \
    }
