// The audio decoder elements (AC-3, AAC): their leaf adapters and the element family, expanded once per
// plug-in with AUDIO_DECODER_ELEMENT.
#pragma once

#include <gstdecodebase/gstdecoderbase.h>

#include <cstring>
#include <new>

// Adapts the AC-3 and AAC decoder streams to MC_AudioDecoder and generates a GStreamer element
// around each adapter. An element's createDecoder hook makes the adapter, whose overrides then
// supply the stream to open, the configuration record and the storage for frame information. The
// AC-3 adapter also steps in after the header search to have streams of more than two channels
// decoded to stereo. The AAC adapter instead builds its configuration from the inherited rate and
// channel count. On the element side, channels and rate come from the caps or from the decoder and
// are turned into S16LE caps for the source pad.
class MC_AC3Decoder : public MC_AudioDecoder {
public:
    using MC_AudioDecoder::MC_AudioDecoder;
    // Shuts down while this class's members and overrides still exist. Left to the base
    // destructor, virtual calls would no longer reach the overrides here, and m_frameInfo would
    // already be gone. The qualified name settles which shutdown() runs.
    ~MC_AC3Decoder() override { MC_AudioDecoder::shutdown(); }
    // The result of the open call is handed on unchecked, so a null stream is for the caller to
    // detect.
    bufstream_tt* openDecoder() override { return open_DDin_Audio_stream_ex(nullptr, 0, 0); }
    // AC-3 supplies no configuration record. This empty method, the null pointer and the size 0
    // below belong together and have to change together if a record is ever added.
    void setupConfigData() override {}
    void* getConfigDataPtr() override { return nullptr; }
    uint32_t getConfigDataSize() override { return 0; }
    // Pointer and size describe the same member. The caller sees only untyped memory, so if the
    // record's type changes, both have to keep referring to it. The pointer is valid only as long
    // as this object lives.
    void* getFrameInfoPtr() override { return &m_frameInfo; }
    uint32_t getFrameInfoSize() override { return sizeof m_frameInfo; }
    // Logs whatever m_frameInfo holds at the moment. Until something has been written through
    // getFrameInfoPtr(), each value prints as 0.
    void printFrameInfo() override {
        MC_LOG(4, "FrameInfo : fscod %d frmsizecod %d acmod %d\n", m_frameInfo.fscod, m_frameInfo.frmsizecod,
               m_frameInfo.acmod);
        MC_LOG(4, "FrameInfo : audioRate %d sampleSize %d\n", m_frameInfo.audioRate, m_frameInfo.sampleSize);
        MC_LOG(4, "FrameInfo : audioBitrate %d bytesPerSample %d\n", m_frameInfo.audioBitrate,
               m_frameInfo.bytesPerSample);
        MC_LOG(4, "FrameInfo : channels %d samplesInFrame %d\n", m_frameInfo.channels, m_frameInfo.samplesInFrame);
        MC_LOG(4, "FrameInfo : bytesInFrame %d\n", m_frameInfo.bytesInFrame);
    }

    // Every field of the parser settings, the down-mix table six values a line.
    void printSetting(const dd_parser_settings* s) const {
        if (!s) {
            MC_LOG(4, "dd_parser_settings ptr is NULL.\n");
            return;
        }
        MC_LOG(4, "dd_parser_settings.output_word_size        : %d\n", s->output_word_size);
        MC_LOG(4, "dd_parser_settings.match_input_mode        : %d\n", s->match_input_mode);
        MC_LOG(4, "dd_parser_settings.output_mode             : %d\n", s->output_mode);
        MC_LOG(4, "dd_parser_settings.output_lfe              : %d\n", s->output_lfe);
        MC_LOG(4, "dd_parser_settings.num_output_channels     : %d\n", s->num_output_channels);
        MC_LOG(4, "dd_parser_settings.compression_mode        : %d\n", s->compression_mode);
        MC_LOG(4, "dd_parser_settings.stereo_output_mode      : %d\n", s->stereo_output_mode);
        MC_LOG(4, "dd_parser_settings.use_channel_table       : %d\n", s->use_channel_table);
        MC_LOG(4, "dd_parser_settings.channel_table           : %d %d %d %d %d %d\n", s->channel_table[0],
               s->channel_table[1], s->channel_table[2], s->channel_table[3], s->channel_table[4],
               s->channel_table[5]);
    }
    // Differs from the AAC adapter, which answers false because its rate and channel count are put
    // into the configuration record up front.
    bool needToReadHDR() override { return true; }

    bool initializeFrameParser() override {
        // aux() returns 0 on success. Only this call decides the result: if the settings cannot be
        // read afterwards, their log lines are left out and the method still returns true.
        if (aux(0, INIT_FRAME_PARSER) != 0) {
            MC_LOG(1, "Could not initialize frame parser\n");
            return false;
        }
        // Left uninitialised, so its fields may be read only inside the branch where the decoder
        // has filled it.
        dd_parser_settings s;
        if (aux(0, GET_PARSE_SETTINGS, &s, sizeof s) == 0) {
            MC_LOG(4, "AC-3 parser settings:\n");
            MC_LOG(4, "  output_word_size : %d\n", s.output_word_size);
            MC_LOG(4, "  match_input_mode : %d\n", s.match_input_mode);
            MC_LOG(4, "  output_mode : %d\n", s.output_mode);
            MC_LOG(4, "  output_lfe : %d\n", s.output_lfe);
            MC_LOG(4, "  num_output_channels : %d\n", s.num_output_channels);
            MC_LOG(4, "  compression_mode : %d\n", s.compression_mode);
            MC_LOG(4, "  stereo_output_mode  : %d\n", s.stereo_output_mode);
        }
        return true;
    }

    // Although data and size are passed by reference, the caller's values stay as they were,
    // whatever the search does with the copies. The return value is that of the search alone, so a
    // failed change of the parser settings is logged but does not turn a found header into a
    // failure.
    bool findSequenceHeader(const uint8_t*& data, uint32_t& size) override {
        MC_LOG(4, "MC_AC3Decoder::findSequenceHeader A\n");
        // The search runs on a copy: the header frame itself is decoded afterwards.
        const uint8_t* copy = data;
        uint32_t copySize = size;
        // The qualified call reaches the base search. An unqualified one would call this override
        // again without end.
        const bool found = MC_AudioDecoder::findSequenceHeader(copy, copySize);
        // Placed after the search so that it sees the channel count as the search left it. With
        // m_channels at 6 the settings are changed, while 1 or 2 needs no down-mix and skips the
        // block. The condition does not look at found, only at the count and the flag.
        if (!m_put_parse_settings && m_channels > 2) {
            dd_parser_settings s;
            // Reads the current settings first because the whole record is written back. Fields
            // not touched below, such as output_word_size and compression_mode, thereby keep the
            // decoder's values. Starting from an empty record would overwrite them.
            const uint32_t got = aux(0, GET_PARSE_SETTINGS, &s, sizeof s);
            if (got != 0) {
                MC_LOG(4, "auxinfo() failed.  [GET_PARSE_SETTINGS] ret:0x%08x\n", got);
            } else {
                MC_LOG(4, "GET_PARSE_SETTINGS (default)\n");
                printSetting(&s);
                // These three fields and the table form one change: the output no longer follows
                // the input's layout, two channels come out, and the table is put to use. All of
                // them must be in place before the record is written back.
                s.match_input_mode = 0;
                s.num_output_channels = 2;
                s.use_channel_table = 1;
                const int32_t table[6] = {1, 0, 2, 0, 0, 0};
                // Copies 24 bytes, six values of 32 bits each. The element type of the local table
                // has to match that of channel_table, since memcpy converts nothing.
                std::memcpy(s.channel_table, table, sizeof table);
                MC_LOG(4, "GET_PARSE_SETTINGS (before setting)\n");
                printSetting(&s);
                // If the decoder refuses, neither the flag nor m_channels changes. The count then
                // still describes the real output, and the next header search tries again.
                const uint32_t put = aux(0, PUT_PARSE_SETTINGS, &s, sizeof s);
                if (put != 0) {
                    MC_LOG(4, "auxinfo() failed.  [PUT_PARSE_SETTINGS] ret:0x%08x\n", put);
                } else {
                    // The read-back serves the log only. If it fails, the change still counts as
                    // made, because the decoder has already accepted the write.
                    dd_parser_settings after;
                    if (aux(0, GET_PARSE_SETTINGS, &after, sizeof after) == 0) {
                        MC_LOG(4, "GET_PARSE_SETTINGS (after setting)\n");
                        printSetting(&after);
                    }
                    // Flag and count change together, and only after a successful write. The flag
                    // prevents a second write even if a later header raises m_channels above 2
                    // again.
                    m_put_parse_settings = 1;
                    // From here on the inherited count describes what the decoder puts out, not
                    // what the stream carries. For a stream of 6 channels it goes from 6 to 2.
                    m_channels = 2;
                }
            }
        }
        MC_LOG(4, "MC_AC3Decoder::findSequenceHeader B\n");
        return found;
    }

private:
    ac3_frame_info m_frameInfo{};
    // Stays 0 until the decoder has accepted the stereo settings, and nothing in this class sets
    // it back. A newly created adapter starts at 0 and applies the settings to its own stream.
    int32_t m_put_parse_settings = 0;
};

class MC_AACDecoder : public MC_AudioDecoder {
public:
    using MC_AudioDecoder::MC_AudioDecoder;
    // Shuts down here for the same reason as the AC-3 adapter. The configuration record and the
    // frame information are members of this class, and pointers to them have been handed out.
    ~MC_AACDecoder() override { MC_AudioDecoder::shutdown(); }
    bufstream_tt* openDecoder() override { return open_AACin_Audio_stream_ex(nullptr, 0, 0); }
    // Takes the rate and channel count from the inherited members, so these have to be set before
    // the call. With 48000 and 6 the record asks for 48000 Hz, 6 channels and at most 6 output
    // channels. A later change of either member has no effect on the record until this runs again.
    void setupConfigData() override {
        // Sets every bit first, so a field not assigned below holds -1 if it is a signed integer,
        // not 0. This has to stay ahead of the assignments, or it would wipe them out. A field
        // that needs a real value must be assigned explicitly.
        std::memset(&m_configData, 0xFF, sizeof m_configData);
        m_configData.bitstream_format = AAC_BITSTREAM_RAW;
        m_configData.output_format = AAC_OUTPUT_S16;
        m_configData.sampling_rate = m_rate;
        m_configData.channels = m_channels;
        // Same number as the input channels, so unlike the AC-3 path no reduction to stereo is set
        // up here.
        m_configData.max_output_channels = m_channels;
    }
    // Points into this object, not to a copy. Before setupConfigData() has run, the record is all
    // zeros from its initialiser, and afterwards a repeated setup changes what the holder of the
    // pointer sees.
    void* getConfigDataPtr() override { return &m_configData; }
    uint32_t getConfigDataSize() override { return sizeof m_configData; }
    void* getFrameInfoPtr() override { return &m_frameInfo; }
    uint32_t getFrameInfoSize() override { return sizeof m_frameInfo; }
    void printFrameInfo() override {
        MC_LOG(4, "FrameInfo : rate %d chs %d\n", m_frameInfo.sampling_rate, m_frameInfo.channels);
    }
    // The rate and channel count are already in the configuration record, so no header has to
    // supply them.
    bool needToReadHDR() override { return false; }

private:
    aac_decoder_config m_configData{};
    aac_frame_info m_frameInfo{};
};

// Returns new caps that the caller owns and must release. Both arguments are plain ints, so
// swapping them compiles without complaint: channels come first here, whereas
// audio_decoder_data_attr takes the rate first. The closing null ends the variable argument list
// and cannot be dropped.
inline GstCaps* s16Caps(int channels, int rate) {
    return gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout", G_TYPE_STRING, "interleaved",
                               "channels", G_TYPE_INT, channels, "rate", G_TYPE_INT, rate, nullptr);
}

// Stands in while channels and rate are unknown. Leaving the two fields out places no limit on
// them, whereas writing 0 would match nothing in the source pad template. The caller owns the
// result here as well.
inline GstCaps* bareS16Caps() {
    return gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout", G_TYPE_STRING, "interleaved",
                               nullptr);
}

// The base member must stay first in both structs, since the casts between element and base rely
// on it. Channels and rate are valid only once isSrcCapsDetermined is set: configureSelf takes
// them from the source caps and passes them to an existing decoder, while updateCapsOfSrc takes
// them from the decoder. Until then bare caps are given out. An mpegversion of 0 leaves that field
// out of the sink caps. createDecoder returns null when memory runs out. Rank none keeps automatic
// plugging from choosing the element, so a pipeline has to name it.
#define AUDIO_DECODER_ELEMENT(prefix, TypeName, factoryName, longName, description, Leaf, sinkCapsString,          \
                              sinkMedia, mpegversion)                                                              \
    GST_DEBUG_CATEGORY_STATIC(prefix##_debug);                                                                     \
    struct TypeName {                                                                                              \
        GstDecoderBase base;                                                                                       \
        gint32 channels, rate;                                                                                     \
    };                                                                                                             \
    struct TypeName##Class {                                                                                       \
        GstDecoderBaseClass base;                                                                                  \
    };                                                                                                             \
    extern "C" GType prefix##_get_type(void);                                                                      \
    G_DEFINE_TYPE(TypeName, prefix, GST_TYPE_DECODER_BASE)                                                         \
    static void* prefix##_createDecoder(GstDecoderBase* base) {                                                    \
        return new (std::nothrow) Leaf(base->pDbgLogFunc, prefix##_debug);                                        \
    }                                                                                                              \
    static GstCaps* prefix##_getCapsOfSink(GstDecoderBase*) {                                                      \
        return mpegversion ? gst_caps_new_simple(sinkMedia, "mpegversion", G_TYPE_INT, mpegversion, nullptr)       \
                           : gst_caps_new_empty_simple(sinkMedia);                                                 \
    }                                                                                                              \
    static GstCaps* prefix##_getCapsOfSrc(GstDecoderBase* base) {                                                  \
        auto* self = reinterpret_cast<TypeName*>(base);                                                            \
        return base->isSrcCapsDetermined ? s16Caps(self->channels, self->rate) : bareS16Caps();                   \
    }                                                                                                              \
    static GstCaps* prefix##_makeSrcCapsFromSinkCaps(GstCaps* sinkCaps) {                                          \
        const GstStructure* s = gst_caps_get_size(sinkCaps) ? gst_caps_get_structure(sinkCaps, 0) : nullptr;      \
        gint channels = 0, rate = 0;                                                                               \
        if (s && gst_structure_get_int(s, "channels", &channels) && gst_structure_get_int(s, "rate", &rate)) {     \
            GST_CAT_DEBUG(prefix##_debug, "makeSrcCapsFromSinkCaps() : channels %d samplingrate %d\n", channels,   \
                          rate);                                                                                   \
            return s16Caps(channels, rate);                                                                        \
        }                                                                                                          \
        GST_CAT_ERROR(prefix##_debug, "makeSrcCapsFromSinkCaps() : the caps is not fixed yet.\n");                 \
        return bareS16Caps();                                                                                      \
    }                                                                                                              \
    static gboolean prefix##_configureSelf(GstDecoderBase* base, GstCaps*, GstCaps* srcCaps) {                     \
        auto* self = reinterpret_cast<TypeName*>(base);                                                            \
        const GstStructure* s = gst_caps_get_structure(srcCaps, 0);                                                \
        gint channels = 0, rate = 0;                                                                               \
        if (!gst_structure_get_int(s, "channels", &channels) || !gst_structure_get_int(s, "rate", &rate))          \
            return FALSE;                                                                                          \
        self->channels = channels;                                                                                 \
        self->rate = rate;                                                                                         \
        if (base->pDecoder) {                                                                                      \
            GST_CAT_DEBUG(prefix##_debug, "Configure the decoder\n");                                              \
            audio_decoder_data_attr a{rate, channels, 2, 2, 1};                                                    \
            decoder_setDataAttr(base->pDecoder, &a);                                                               \
        } else {                                                                                                   \
            GST_CAT_DEBUG(prefix##_debug, "The decoder is not ready.\n");                                          \
        }                                                                                                          \
        base->isSrcCapsDetermined = TRUE;                                                                          \
        return TRUE;                                                                                               \
    }                                                                                                              \
    static void prefix##_updateCapsOfSrc(GstDecoderBase* base, GstPad*) {                                          \
        auto* self = reinterpret_cast<TypeName*>(base);                                                            \
        audio_decoder_data_attr a{};                                                                               \
        GstCaps* caps;                                                                                             \
        if (base->pDecoder && decoder_getDataAttr(base->pDecoder, &a) == 0) {                                      \
            caps = s16Caps(a.numChannels, a.samplingRate);                                                         \
            self->channels = a.numChannels;                                                                        \
            self->rate = a.samplingRate;                                                                           \
            base->isSrcCapsDetermined = TRUE;                                                                      \
            GST_CAT_DEBUG(prefix##_debug, "new caps: channels %d sampling rate %d \n", a.numChannels,               \
                          a.samplingRate);                                                                         \
        } else {                                                                                                   \
            GST_CAT_DEBUG(prefix##_debug, "caps are not available yet.\n");                                        \
            caps = bareS16Caps();                                                                                  \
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
        GstCaps* sink = gst_caps_from_string(sinkCapsString);                                                      \
        gst_element_class_add_pad_template(element, gst_pad_template_new("sink", GST_PAD_SINK, GST_PAD_ALWAYS, sink)); \
        gst_caps_unref(sink);                                                                                      \
        GstCaps* src = gst_caps_from_string("audio/x-raw, format=(string)S16LE, layout=(string)interleaved, "       \
                                            "channels=(int)[1,6], rate=(int)[4000,96000]");                        \
        gst_element_class_add_pad_template(element, gst_pad_template_new("src", GST_PAD_SRC, GST_PAD_ALWAYS, src)); \
        gst_caps_unref(src);                                                                                       \
        gst_element_class_set_static_metadata(element, longName, "Decoder/Audio", description,                    \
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
