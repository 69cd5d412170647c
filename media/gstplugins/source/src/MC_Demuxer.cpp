// The demuxer adapter base, its format adapters' skeleton and the demuxer_* function interface.
#include <gstfiledemuxbase/demuxer.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Frame rates as fractions that frameDurationToFraction() can snap to. Its loop bound is the
// literal 10, so a new entry means changing both.
const struct {
    int32_t num, den;
} framerate_array[10] = {{24000, 1001}, {30000, 1001}, {60000, 1001}, {10, 1}, {24, 1},
                         {25, 1},       {30, 1},       {48, 1},       {50, 1}, {60, 1}};

// Reads a big-endian 32-bit value: bytes 00 00 BB 80 give 48000. The casts come before the shifts
// so that a high first byte isn't shifted into the sign bit of an int.
uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The first argument is the codec layer's context and is ignored. Memory from here comes from
// std::malloc, so it has to go back through free_ex().
void* malloc_ex(void*, uint64_t size) {
    GST_DEBUG("malloc_ex() : size %lud\n", (unsigned long)size);
    return std::malloc(size_t(size));
}

void free_ex(void*, void* p) {
    GST_DEBUG("free_ex()\n");
    std::free(p);
}

// Formats into a fixed buffer, cutting text after 511 characters. It uses up the argument list,
// which the calling wrapper then ends.
void message(const char* which, const char* format, va_list ap) {
    GST_DEBUG("%s", which);
    char text[512];
    std::vsnprintf(text, sizeof text, format, ap);
    GST_DEBUG("%s\n", text);
}

void inf_printf_ex(void*, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    message("inf_print_ex()\n", format, ap);
    va_end(ap);
}

void wrn_printf_ex(void*, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    message("wrn_print_ex()\n", format, ap);
    va_end(ap);
}

void err_printf_ex(void*, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    message("err_print_ex()\n", format, ap);
    va_end(ap);
}

// Undoes the conversion to a void pointer. The handle must have been made from an MC_Demuxer
// pointer, as the creation functions return, and it is not checked for null.
MC_Demuxer* adapter(demuxer_handle h) {
    return static_cast<MC_Demuxer*>(h);
}

} // namespace

// Turns a frame duration in units of 100 ns into a frame rate: it finds the nearest table entry
// and uses it if it is close enough, otherwise it expresses the duration itself as a fraction.
// Null outputs make it return without writing.
void frameDurationToFraction(int64_t frameDuration, int32_t* numerator, int32_t* denominator) {
    if (!numerator || !denominator)
        return;
    int best = -1;
    int64_t bestDiff = 0, bestExpected = 0;
    for (int i = 0; i < 10; ++i) {
        const float ratio = float(framerate_array[i].den) * 10000000.0f / float(framerate_array[i].num);
        // Rounds to the nearest unit, so 30000/1001 gives an expected duration of 333667.
        const int64_t expected = int64_t(double(ratio) + 0.5);
        const int64_t diff = expected > frameDuration ? expected - frameDuration : frameDuration - expected;
        if (best < 0 || diff < bestDiff) {
            best = i;
            bestDiff = diff;
            bestExpected = expected;
        }
    }
    // The tolerance is 0.05 percent, narrow enough to keep 30 (333333) and 30000/1001 (333667)
    // apart, as each accepts less than 166 units of difference. A duration of 666667 matches
    // nothing and becomes 10000000/666667, about 15 frames per second.
    if (bestDiff < bestExpected / 2000) {
        *numerator = framerate_array[best].num;
        *denominator = framerate_array[best].den;
    } else {
        *numerator = 10000000;
        *denominator = int32_t(frameDuration);
    }
}

MC_Demuxer::MC_Demuxer(const char* pFilename, demuxer_log_func_t pDbgLogFunc, GstDebugCategory* pDbgLogCat,
                       demuxer_attr_cb_t pCbNotifyStreamAttrUpdated, void* filter)
    : m_pDbgLogFunc(pDbgLogFunc), m_pDbgLogCat(pDbgLogCat), m_pCbNotifyStreamAttrUpdated(pCbNotifyStreamAttrUpdated),
      m_pFilter(filter), m_pInFile(pFilename) {
    // Zeroed attributes mean no PCM flags are known yet, and null formats make getDataAttr2() skip
    // its format step until a file has been analyzed.
    std::memset(m_streamAttr, 0, sizeof m_streamAttr);
    std::memset(m_pStreamFormat, 0, sizeof m_pStreamFormat);
}

MC_Demuxer::~MC_Demuxer() = default;

void MC_Demuxer::log(int level, const char* function, int line, const char* format, ...) const {
    if (!m_pDbgLogFunc)
        return;
    char text[1024];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    // The finished text goes out through "%s", so a percent sign in it isn't taken as a format a
    // second time. Text over 1023 characters is cut.
    m_pDbgLogFunc(m_pDbgLogCat, level, __FILE__, function, line, "%s", text);
}

// Converts 27 MHz ticks to nanoseconds after removing the stream's start offset: with an offset of
// 27000, tick 54000 becomes 1,000,000 ns. Without an adapter the offset counts as 0.
int64_t MC_Demuxer::translateTimeStamp(void* p, int64_t nativeTS) {
    const int64_t offset = p ? static_cast<MC_Demuxer*>(p)->getNativeTSOffset() : 0;
    return (nativeTS - offset) * 1000 / 27;
}

// Callback given to each output writer. It decodes the chunk's audio header first and notifies the
// element only on success, so that the new attributes are already in place when the element asks
// for them.
int32_t MC_Demuxer::notifyChunkInfo(void* pClient, int streamId, void* data) {
    auto* self = static_cast<MC_Demuxer*>(pClient);
    if (!self)
        return 1;
    const int result = self->analyzeChunkInfo(streamId, static_cast<const dmux_chunk_info*>(data));
    if (result == 0)
        self->CbNotifyStreamAttrUpdated(streamId);
    return result;
}

void MC_Demuxer::CbNotifyStreamAttrUpdated(int streamId) {
    if (m_pCbNotifyStreamAttrUpdated)
        m_pCbNotifyStreamAttrUpdated(m_pFilter, streamId);
}

// Looks up by name the service functions that the codec layer may call. The context is ignored,
// and an unknown or null name gives null.
void* MC_Demuxer::get_rc_ex(void*, const char* name) {
    if (!name)
        return nullptr;
    if (!std::strcmp(name, "malloc_ex"))
        return reinterpret_cast<void*>(&malloc_ex);
    if (!std::strcmp(name, "free_ex"))
        return reinterpret_cast<void*>(&free_ex);
    if (!std::strcmp(name, "err_printf_ex"))
        return reinterpret_cast<void*>(&err_printf_ex);
    if (!std::strcmp(name, "wrn_printf_ex"))
        return reinterpret_cast<void*>(&wrn_printf_ex);
    if (!std::strcmp(name, "inf_printf_ex"))
        return reinterpret_cast<void*>(&inf_printf_ex);
    return nullptr;
}

// Builds the attributes in two steps: common fields from the stream's format record, then the
// adapter's own getDataAttr(). That order is required, because the MXF adapter adjusts the height
// written here.
int MC_Demuxer::getDataAttr2(int stream, demuxer_data_attr* buf) {
    MC_LOG(4, "MC_Demuxer::getDataAttr2()\n");
    if (!buf || stream < 0 || stream >= MC_MAX_STREAMS)
        return -1;
    const mc_stream_format* f = m_pStreamFormat[stream];
    // Without a format record the common fields are left as the caller set them, and the adapter's
    // step still decides the result.
    if (f && f->pFormat) {
        const int32_t type = f->stream_mediatype;
        if (type >= 2 && type <= 127) {
            const auto* v = static_cast<const mc_video_format_t*>(f->pFormat);
            buf->width = v->width;
            buf->height = v->height;
            frameDurationToFraction(int32_t(v->avg_time_per_frame), &buf->framerate_numerator,
                                    &buf->framerate_denominator);
        } else if (type >= 131 && type <= 258) {
            const auto* a = static_cast<const mc_audio_format_t*>(f->pFormat);
            buf->avg_bytes_per_sec = a->avg_bytes_per_sec;
            buf->bits_per_sample = a->bits_per_sample;
            buf->samples_per_sec = a->samples_per_sec;
            buf->channels = a->channels;
            // Flags found in the chunk data take precedence over the defaults. Each field receives
            // the masked bit's own value, so readers should test for nonzero and not compare with
            // 1.
            if (m_streamAttr[stream].lpcm_flags_valid) {
                buf->pcm_is_float = int32_t(m_streamAttr[stream].qt_lpcm_flags & BS_PCM_FLAGS_IS_FLOAT);
                buf->pcm_is_bigendian = int32_t(m_streamAttr[stream].qt_lpcm_flags & BS_PCM_FLAGS_IS_BIG_ENDIAN);
                buf->pcm_is_signed = int32_t(m_streamAttr[stream].qt_lpcm_flags & BS_PCM_FLAGS_IS_SIGNED);
            } else {
                buf->pcm_is_float = 0;
                buf->pcm_is_bigendian = 0;
                buf->pcm_is_signed = 4;
            }
        }
    }
    return getDataAttr(stream, buf) == 0 ? 0 : -1;
}

// Decodes the audio parameters that a chunk carries in its info bytes. The first matching flag
// selects the layout; the result is 0 when one matched and 1 when the input is unusable, in which
// case the stored attributes stay unchanged.
int MC_Demuxer::analyzeChunkInfo(int streamId, const dmux_chunk_info* data) {
    if (!data || streamId < 0 || streamId >= MC_MAX_STREAMS)
        return 1;
    const uint8_t* info = data->info;
    stream_attr_t& a = m_streamAttr[streamId];
    const char* kind;
    if (data->flags & MCDMUX_FLAGS_DVD_LPCM) {
        kind = "MCDMUX_FLAGS_DVD_LPCM";
        a.audio_format = 0;
        // The sixth byte packs three values: 0x51 has 1 in its top two bits for 20-bit samples, 1
        // in the next two for 96000 Hz, and 1 in the low three for two channels.
        const int q = info[5] >> 6;
        a.bits_per_sample = q == 1 ? 20 : q == 2 ? 24 : 16;
        a.sample_rate = (info[5] >> 4 & 3) == 0 ? 48000 : 96000;
        a.num_channels = uint8_t((info[5] & 7) + 1);
        a.qt_lpcm_flags = 14;
        a.lpcm_flags_valid = 1;
    } else if (data->flags & MCDMUX_FLAGS_HDMV_LPCM) {
        kind = "MCDMUX_FLAGS_HDMV_LPCM";
        a.audio_format = 1;
        const int q = info[3] >> 6;
        a.bits_per_sample = q == 2 ? 20 : q == 3 ? 24 : 16;
        // The low half of this byte selects the rate and the high half the channel layout: 0xB5
        // means 192000 Hz and eight channels.
        const int r = info[2] & 0xF;
        a.sample_rate = r == 4 ? 96000 : r == 5 ? 192000 : 48000;
        const int c = info[2] >> 4;
        // Several layout codes share one count, and the result is always even; codes outside 4 to
        // 11 give two channels.
        a.num_channels = (c == 10 || c == 11) ? 8 : (c == 8 || c == 9) ? 6 : (c >= 4 && c <= 7) ? 4 : 2;
        a.qt_lpcm_flags = 14;
        a.lpcm_flags_valid = 1;
    } else if (data->flags & MCDMUX_FLAGS_AES3_302M) {
        kind = "MCDMUX_FLAGS_AES3_302M";
        a.audio_format = 2;
        // The AES3 branches don't touch the PCM flags, so a stream that has had no others keeps
        // the defaults of getDataAttr2().
        const int q = info[3] >> 4 & 3;
        a.bits_per_sample = q == 1 ? 20 : q == 2 ? 24 : 16;
        a.sample_rate = 48000;
        // The top two bits count channel pairs, less one: values 0 to 3 give 2, 4, 6 and 8
        // channels.
        a.num_channels = uint8_t((info[2] >> 6) * 2 + 2);
    } else if (data->flags & MCDMUX_FLAGS_AES3_331M) {
        kind = "MCDMUX_FLAGS_AES3_331M";
        a.audio_format = 3;
        a.bits_per_sample = 24;
        a.sample_rate = 48000;
        // Each set bit stands for one channel, so 0x0F gives four.
        a.num_channels = uint8_t(__builtin_popcount(info[3]));
    } else if (data->flags & MCDMUX_FLAGS_AES3_382M) {
        kind = "MCDMUX_FLAGS_AES3_382M";
        a.audio_format = 4;
        a.bits_per_sample = info[0];
        a.sample_rate = info[2] ? 96000 : 48000;
        a.num_channels = info[1];
    } else if (data->flags & MCDMUX_FLAGS_TWOS_LPCM) {
        kind = "MCDMUX_FLAGS_TWOS_LPCM";
        a.audio_format = 5;
        a.bits_per_sample = info[0];
        a.sample_rate = info[2] ? 96000 : 48000;
        a.num_channels = info[1];
        // The flags occupy bytes 3 to 6, so at least seven bytes are needed; a shorter record gets
        // the default.
        a.qt_lpcm_flags = data->info_len <= 6 ? 14 : be32(info + 3);
        a.lpcm_flags_valid = 1;
    } else if (data->flags & MCDMUX_FLAGS_QT_PCM) {
        kind = "MCDMUX_FLAGS_QT_PCM";
        a.audio_format = 6;
        a.bits_per_sample = info[0];
        // The rate is stored in full here, as a big-endian number in bytes 2 to 5, instead of as a
        // code.
        a.sample_rate = int32_t(be32(info + 2));
        a.num_channels = info[1];
        // Bytes 6 to 9 hold the flags and are read only if the record has ten bytes or more.
        a.qt_lpcm_flags = data->info_len <= 9 ? 14 : be32(info + 6);
        a.lpcm_flags_valid = 1;
    } else {
        return 1;
    }
    MC_LOG(4, "  *** Analyzed audio Attribute in chnk info %d ***\n", streamId);
    MC_LOG(4, "  %s audio_format %d num_channels %d sample_rate %d bits_per_sample %d flags 0x%x\n", kind,
           a.audio_format, a.num_channels, a.sample_rate, a.bits_per_sample, a.qt_lpcm_flags);
    std::fflush(stdout);
    return 0;
}

void MC_Demuxer::printContents(const mc_stream_format* format, int streamId) const {
    if (!format)
        return;
    const int32_t t = format->stream_mediatype;
    const char* name = t == 2 ? "MPEG-1 video" : t == 3 ? "MPEG-2 video" : t == 4 ? "MPEG-4 video" : t == 5 ? "H263 video"
                       : t == 10 ? "AVC video" : t == 20 ? "DV video" : t == 25 ? "JPEG-2000 video"
                       : (t == 131 || t == 132) ? "MPEG audio" : (t >= 140 && t <= 143) ? "AAC audio"
                       : t == 150 ? "Dolby Digital audio" : t == 151 ? "Dolby Digital Plus audio"
                       : (t >= 210 && t <= 213) ? "AES3 audio" : t == 230 ? "TWOS LPCM audio" : t == 231 ? "Qt PCM audio"
                       : t == 241 ? "A-Law audio" : "Other";
    char line[256];
    std::snprintf(line, sizeof line, "  Stream: %d, [%3d] %s\n", streamId, t, name);
    MC_LOG(4, "%s", line);
    // The media type decides which structure pFormat is cast to, so the range test has to come
    // before the cast.
    if (t >= 2 && t <= 127 && format->pFormat) {
        const auto* v = static_cast<const mc_video_format_t*>(format->pFormat);
        MC_LOG(4, "    avg_time_per_frame %lld width %d height %d\n", (long long)v->avg_time_per_frame, v->width, v->height);
    } else if (t >= 130 && t <= 259 && format->pFormat) {
        const auto* a = static_cast<const mc_audio_format_t*>(format->pFormat);
        MC_LOG(4, "    channels %d samples_per_sec %d avg_bytes_per_sec %d bits_per_sample %d\n", a->channels,
               a->samples_per_sec, a->avg_bytes_per_sec, a->bits_per_sample);
    }
}

// ---- skeleton -------------------------------------------------------------------------------------

MC_SkeletonDemuxer::~MC_SkeletonDemuxer() {
    // Last resort for writers still open. After an adapter's shutdown() the entries are null and
    // nothing is closed twice.
    closeWriters();
}

// Prepares the lists for a new analysis. The counts must be zero before classify() runs, since it
// appends at the current count.
void MC_SkeletonDemuxer::resetIds() {
    m_numAllStreams = m_numVideoStreams = m_numAudioStreams = m_numDemuxedStreams = 0;
    for (int i = 0; i < MC_MAX_STREAMS; ++i)
        m_videoStreamIdArray[i] = m_audioStreamIdArray[i] = m_demuxedStreamIdArray[i] = -1;
}

// Types 2 to 127 go to the video list, and 131 to 198 and 201 to 258 to the audio list. There is
// no bounds check: it relies on each of at most MC_MAX_STREAMS streams being passed once after
// resetIds().
void MC_SkeletonDemuxer::classify(int streamId, int32_t t) {
    if (t >= 2 && t <= 127)
        m_videoStreamIdArray[m_numVideoStreams++] = streamId;
    else if ((t >= 201 && t <= 258) || (t >= 131 && t <= 198))
        m_audioStreamIdArray[m_numAudioStreams++] = streamId;
}

int MC_SkeletonDemuxer::getNumStreams(int type) {
    return type == 0 ? m_numVideoStreams : type == 1 ? m_numAudioStreams : 0;
}

// Maps a position within the video (0) or audio (1) list to the file's stream id. With streams 0
// video, 1 audio and 2 audio, type 1 and index 1 give 2. A wrong type or index gives -1.
int MC_SkeletonDemuxer::getStreamId(int type, int index) {
    if (type == 0)
        return index >= 0 && index < m_numVideoStreams ? m_videoStreamIdArray[index] : -1;
    if (type == 1)
        return index >= 0 && index < m_numAudioStreams ? m_audioStreamIdArray[index] : -1;
    return -1;
}

bufstream_tt* MC_SkeletonDemuxer::openWriter(int streamId, GstPad* pad) {
    MC_LOG(4, "streamId = %d\n", streamId);
    // The virtual call asks the concrete adapter, so the format records must be filled before a
    // writer is opened.
    const int t = getStreamFormat(streamId);
    // Buffer size by kind of stream: 256 KiB for PCM audio, 128 KiB for other audio and 2 MiB for
    // the rest, including unknown formats.
    uint32_t capacity;
    if (t >= 200 && t <= 259) {
        MC_LOG(4, "stream type PCM audio\n");
        capacity = 262144;
    } else if (t >= 130 && t <= 199) {
        MC_LOG(4, "stream non-PCM audio\n");
        capacity = 131072;
    } else {
        MC_LOG(4, "stream type video\n");
        capacity = 2097152;
    }
    // The writer is given this adapter for its timestamp and chunk callbacks, so the adapter has
    // to outlive it.
    bufstream_tt* bs = open_buf_gst_pad_demuxer_w(pad, capacity, nullptr, &MC_Demuxer::translateTimeStamp, this,
                                                  &MC_Demuxer::notifyChunkInfo, streamId, m_pDbgLogCat);
    if (!bs)
        MC_LOG(1, "Unable to create an output bufstream.\n");
    return bs;
}

void MC_SkeletonDemuxer::closeWriters() {
    // Visits every slot and not just the demuxed count, because a prepare() that failed halfway
    // may have opened only some writers.
    for (int i = 0; i < MC_MAX_STREAMS; ++i) {
        if (m_ppOutBs[i])
            close_buf_gst_pad_demuxer(m_ppOutBs[i], 0);
        m_ppOutBs[i] = nullptr;
        // The pad is only forgotten; no reference is dropped here.
        m_ppPad[i] = nullptr;
    }
}

void MC_SkeletonDemuxer::forgetStreams() {
    closeWriters();
    // The id arrays keep their old values, but with the counts at zero the lookups above no longer
    // return them.
    m_numAllStreams = m_numVideoStreams = m_numAudioStreams = m_numDemuxedStreams = 0;
}

// Checks and stores the selection. The arrays run in parallel, pads[i] belonging to stream ids[i],
// and may be null only when n is 0.
bool MC_SkeletonDemuxer::takeDemuxed(int n, const int* ids, GstPad** pads, bool haveDemuxer) {
    if (!validCount(n) || !haveDemuxer || (n > 0 && (!ids || !pads))) {
        // A refused selection also cancels the previous one, so that no later call works on stale
        // streams.
        m_numDemuxedStreams = 0;
        return false;
    }
    for (int i = 0; i < n; ++i) {
        m_demuxedStreamIdArray[i] = ids[i];
        m_ppPad[i] = pads[i];
    }
    m_numDemuxedStreams = n;
    return true;
}

// Gives a video stream's frame duration in nanoseconds: 400000 units of 100 ns become 40,000,000.
// Audio, a missing format or a duration that isn't positive gives 100, so the result is always
// above zero and can be divided by.
int64_t MC_SkeletonDemuxer::frameDurationOf(const mc_stream_format& f) {
    if (!f.pFormat || f.stream_mediatype < 2 || f.stream_mediatype > 127)
        return 100;
    const int64_t d = static_cast<const mc_video_format_t*>(f.pFormat)->avg_time_per_frame * 100;
    return d > 0 ? d : 100;
}

// Combines the last flow results of all writers into one. A fatal result from one stream wins at
// once, while an unlinked pad matters only if all of them are unlinked.
GstFlowReturn MC_SkeletonDemuxer::flowReturn() {
    bool any = false, allNotLinked = true;
    for (int i = 0; i < m_numDemuxedStreams; ++i) {
        if (!m_ppOutBs[i])
            continue;
        const GstFlowReturn r = buf_gst_pad_demuxer_last_flow(m_ppOutBs[i]);
        // The final comparison catches every code below NOT_NEGOTIATED, custom errors among them.
        // EOS is not in this test, so it counts as a linked stream.
        if (r == GST_FLOW_FLUSHING || r == GST_FLOW_NOT_NEGOTIATED || r == GST_FLOW_ERROR || r < GST_FLOW_NOT_NEGOTIATED)
            return r;
        any = true;
        if (r != GST_FLOW_NOT_LINKED)
            allNotLinked = false;
    }
    // With no open writer the result is OK, not NOT_LINKED.
    return any && allNotLinked ? GST_FLOW_NOT_LINKED : GST_FLOW_OK;
}

// Clears the remembered results, since flowReturn() would otherwise go on reporting an earlier
// FLUSHING or error.
void MC_SkeletonDemuxer::resetFlow() {
    for (int i = 0; i < MC_MAX_STREAMS; ++i)
        if (m_ppOutBs[i] && m_ppOutBs[i]->Buf_IO_struct)
            static_cast<impl_stream*>(m_ppOutBs[i]->Buf_IO_struct)->lastFlow = GST_FLOW_OK;
}

// ---- function interface -------------------------------------------------------------------------

int demuxer_analyzeFormat(demuxer_handle h) {
    // This and the functions below only forward to the adapter's virtual methods; they need a live
    // handle.
    return adapter(h)->analyzeFormat();
}
int demuxer_prepare(demuxer_handle h, int n, int* ids, GstPad** pads) {
    return adapter(h)->prepare(n, ids, pads);
}
int demuxer_getNumStreams(demuxer_handle h, int type) {
    return adapter(h)->getNumStreams(type);
}
int demuxer_getStreamId(demuxer_handle h, int type, int index) {
    return adapter(h)->getStreamId(type, index);
}
int demuxer_getStreamFormat(demuxer_handle h, int streamId) {
    return adapter(h)->getStreamFormat(streamId);
}
int64_t demuxer_getTotalDuration(demuxer_handle h) {
    return adapter(h)->getTotalDuration();
}
int64_t demuxer_getFrameDuration(demuxer_handle h) {
    return adapter(h)->getFrameDuration();
}
int demuxer_getDataAttr(demuxer_handle h, int streamId, demuxer_data_attr* attr) {
    // Uses getDataAttr2() and not getDataAttr(), which on its own would leave the common fields
    // unfilled.
    return adapter(h)->getDataAttr2(streamId, attr);
}
int demuxer_pushData(demuxer_handle h) {
    return adapter(h)->pushData();
}
int64_t demuxer_seek(demuxer_handle h, int64_t time) {
    return adapter(h)->seek(time);
}
int demuxer_shutdown(demuxer_handle h) {
    // Releases the file and streams but keeps the adapter object, which still has to be given to
    // demuxer_destroy().
    return adapter(h)->shutdown();
}
void demuxer_destroy(demuxer_handle h) {
    // The virtual destructor runs the adapter's shutdown(), so a separate demuxer_shutdown()
    // beforehand is optional. A null handle is harmless here, as deleting null does nothing.
    delete adapter(h);
}
GstFlowReturn demuxer_flowReturn(demuxer_handle h) {
    return adapter(h)->flowReturn();
}
void demuxer_resetFlow(demuxer_handle h) {
    adapter(h)->resetFlow();
}
