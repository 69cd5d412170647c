// The pad buffer writer; compiled once per base library, the decoder variant with
// GST_PAD_WRITER_DECODER. The slot functions are local to each library, so the two copies never meet.
#include <gstpadwriter/buf_gst_pad.h>

#include <j4sys.h>

#include <syslog.h>

#include <gst/audio/audio.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#ifdef GST_PAD_WRITER_DECODER
#define WRITER_LIBRARY "gstdecoderbase"
#else
#define WRITER_LIBRARY "gstdemuxfilesrcbase"
#endif

#define GST_CAT_DEFAULT (pImpl->category)

namespace {

// The category of a writer opened without one.
GstDebugCategory* fallbackCategory() {
    static GstDebugCategory* category = [] {
        GstDebugCategory* c = nullptr;
        GST_DEBUG_CATEGORY_INIT(c, "bufgstpad", 0, "pad buffer writer");
        return c;
    }();
    return category;
}

impl_stream* implOf(bufstream_tt* bs) {
    return bs ? static_cast<impl_stream*>(bs->Buf_IO_struct) : nullptr;
}

// Overflows, failed allocations and failed pushes are errors for the decoders, debug lines and
// warnings for the demuxers.
#define WRITER_DEBUG_OR_ERROR(...)                                                                                 \
    do {                                                                                                           \
        if (pImpl->decoder)                                                                                        \
            GST_CAT_ERROR(GST_CAT_DEFAULT, __VA_ARGS__);                                                           \
        else                                                                                                       \
            GST_CAT_DEBUG(GST_CAT_DEFAULT, __VA_ARGS__);                                                           \
    } while (0)
#define WRITER_WARNING_OR_ERROR(...)                                                                               \
    do {                                                                                                           \
        if (pImpl->decoder)                                                                                        \
            GST_CAT_ERROR(GST_CAT_DEFAULT, __VA_ARGS__);                                                           \
        else                                                                                                       \
            GST_CAT_WARNING(GST_CAT_DEFAULT, __VA_ARGS__);                                                         \
    } while (0)

void releaseMapping(impl_stream* pImpl) {
    if (pImpl->pBuffer && pImpl->bfr) {
        gst_buffer_unmap(pImpl->pBuffer, &pImpl->map);
        pImpl->bfr = nullptr;
    }
}

bool getNewBuffer(impl_stream* pImpl) {
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, pImpl->bfr_size, nullptr);
    if (!buffer || !gst_buffer_map(buffer, &pImpl->map, GST_MAP_WRITE)) {
        if (buffer)
            gst_buffer_unref(buffer);
        GST_CAT_ERROR(GST_CAT_DEFAULT, "getNewBuffer failed\n");
        pImpl->pBuffer = nullptr;
        pImpl->bfr = nullptr;
        return false;
    }
    // Caps belong to the pad: the buffer goes out under the caps the pad holds when it is pushed,
    // a change announced by a caps event ahead of it.
    pImpl->pBuffer = buffer;
    pImpl->bfr = pImpl->map.data;
    pImpl->idx = 0;
    pImpl->chunk_size = pImpl->bfr_size;
    return true;
}

bool holdBuffer(impl_stream* pImpl) {
    return pImpl->pBuffer || getNewBuffer(pImpl);
}

void pushBuffer(impl_stream* pImpl, uint32_t writtenByte) {
    ++pImpl->seqNo;
    GST_CAT_DEBUG(GST_CAT_DEFAULT, "pushBuffer() : writtenByte = %d sequence = %d\n", writtenByte, pImpl->seqNo);
    GstBuffer* buffer = pImpl->pBuffer;
    releaseMapping(pImpl);
    pImpl->pBuffer = nullptr;
    gst_buffer_set_size(buffer, writtenByte);
    const GstFlowReturn ret = gst_pad_push(pImpl->pPad, buffer);
    pImpl->lastFlow = ret;
    if (ret != GST_FLOW_OK)
        WRITER_WARNING_OR_ERROR("pushBuffer: gst_pad_push failed : ret = %d\n", int(ret));
}

uint32_t fw_usable_bytes(bufstream_tt* bs) {
    impl_stream* pImpl = implOf(bs);
    return pImpl ? pImpl->bfr_size - pImpl->idx : 0;
}

uint8_t* fw_request(bufstream_tt* bs, uint32_t numbytes) {
    impl_stream* pImpl = implOf(bs);
    if (!pImpl || !holdBuffer(pImpl))
        return nullptr;
    if (numbytes > pImpl->bfr_size) {
        GST_CAT_ERROR(GST_CAT_DEFAULT, " Failed: larger than the whole buffer size %d\n", pImpl->bfr_size);
        return nullptr;
    }
    if (pImpl->idx + uint64_t(numbytes) > pImpl->bfr_size) {
        GST_CAT_ERROR(GST_CAT_DEFAULT, " Failed: larger than the rest of the buffer: idx %d buf_size%d\n", pImpl->idx,
                      pImpl->bfr_size);
        return nullptr;
    }
    return pImpl->bfr + pImpl->idx;
}

uint32_t fw_confirm(bufstream_tt* bs, uint32_t numbytes) {
    impl_stream* pImpl = implOf(bs);
    if (!pImpl || !pImpl->pBuffer)
        return 0;
    if (pImpl->idx + uint64_t(numbytes) <= pImpl->bfr_size) {
        pImpl->idx += numbytes;
        return numbytes;
    }
    WRITER_DEBUG_OR_ERROR("buf_gst_pad: fw_confirm: the total amount of written data exceeds the buffer size. The "
                          "excess is discarded.\n");
    const uint32_t fitted = pImpl->bfr_size - pImpl->idx;
    pImpl->idx = pImpl->bfr_size;
    return fitted;
}

uint32_t fw_copybytes(bufstream_tt* bs, uint8_t* ptr, uint32_t numbytes) {
    impl_stream* pImpl = implOf(bs);
    // Without a buffer held (no request or chunk-size call came first) one is obtained here.
    if (!pImpl || !holdBuffer(pImpl))
        return 0;
    if (pImpl->idx + uint64_t(numbytes) > pImpl->bfr_size) {
        numbytes = pImpl->bfr_size - pImpl->idx;
        WRITER_DEBUG_OR_ERROR("buf_gst_pad: fw_confirm: the total amount of copied data exceeds the buffer size. The "
                              "excess is discarded.\n");
    }
    if (numbytes > 0 && ptr)
        std::memcpy(pImpl->bfr + pImpl->idx, ptr, numbytes);
    else if (!ptr)
        numbytes = 0;
    pImpl->idx += numbytes;
    return numbytes;
}

uint32_t fw_chunksize(bufstream_tt* bs) {
    impl_stream* pImpl = implOf(bs);
    if (!pImpl)
        return 0;
    holdBuffer(pImpl);
    return pImpl->chunk_size;
}

uint32_t fw_auxinfo(bufstream_tt* bs, uint32_t offs, uint32_t info_ID, void* info_ptr, uint32_t info_size) {
    impl_stream* pImpl = implOf(bs);
    if (!pImpl)
        return 0;
    GST_CAT_LOG(GST_CAT_DEFAULT, "fw_auxinfo: offs %u id 0x%x size %u\n", offs, info_ID, info_size);
    switch (info_ID) {
    case DMUX_CHUNK_INFO: {
        const dmux_chunk_info* ci = static_cast<const dmux_chunk_info*>(info_ptr);
        if (ci)
            GST_CAT_DEBUG(GST_CAT_DEFAULT, "DMUX_CHUNK_INFO: length %d flags 0x%x pack_pos %lld file_pos %lld\n",
                          ci->length, ci->flags, (long long)ci->pack_pos, (long long)ci->file_pos);
        if (!pImpl->decoder && !pImpl->first_chunk_info_notified && pImpl->notifyChunkInfo) {
            // The notification may set new caps on the pad: they go downstream as a caps event ahead
            // of this buffer.
            pImpl->notifyChunkInfo(pImpl->pClient, pImpl->streamId, info_ptr);
            pImpl->first_chunk_info_notified = 1;
        }
        // A unit-end record with no buffer held (its allocation failed) pushes nothing.
        if (!pImpl->pBuffer)
            return 0;
        if (ci) {
            const int64_t t = pImpl->translateFunc ? pImpl->translateFunc(pImpl->pClient, ci->PTS) : ci->PTS;
            // GStreamer times cannot be negative: a unit before the first time of the stream that sets
            // the origin (an AAC priming frame) is stamped 0 rather than a time far in the future.
            GST_BUFFER_PTS(pImpl->pBuffer) = GstClockTime(t < 0 ? 0 : t);
            // The samples the decoder drops to honour the edit list (the encoder's priming, the
            // padding at the end) travel with the unit as GStreamer's clipping record.
            if (ci->skip_start > 0 || ci->skip_end > 0)
                gst_buffer_add_audio_clipping_meta(pImpl->pBuffer, GST_FORMAT_DEFAULT,
                                                   guint64(std::max(ci->skip_start, 0)),
                                                   guint64(std::max(ci->skip_end, 0)));
        }
        GST_BUFFER_DURATION(pImpl->pBuffer) = GST_CLOCK_TIME_NONE;
        pushBuffer(pImpl, pImpl->idx);
        getNewBuffer(pImpl);
        return 0;
    }
    case TIME_STAMP_INFO: {
        if (!pImpl->pBuffer)
            return 0;
        const sample_info_struct* si = static_cast<const sample_info_struct*>(info_ptr);
        if (si && si->mode == 0) {
            GST_BUFFER_PTS(pImpl->pBuffer) = GstClockTime(si->rtStart);
            GST_BUFFER_DURATION(pImpl->pBuffer) = GstClockTime(si->rtStop - si->rtStart);
        }
        pushBuffer(pImpl, pImpl->idx);
        getNewBuffer(pImpl);
        return 0;
    }
    case SAMPLE_INFO: {
        const sample_info_struct* si = static_cast<const sample_info_struct*>(info_ptr);
        if (si)
            GST_CAT_DEBUG(GST_CAT_DEFAULT, "SAMPLE_INFO: rtStart %lld rtStop %lld\n", (long long)si->rtStart,
                          (long long)si->rtStop);
        return 0;
    }
    default:
        GST_CAT_DEBUG(GST_CAT_DEFAULT, "  not handled auxinfo\n");
        return 0;
    }
}

int32_t fw_split(bufstream_tt* bs) {
    impl_stream* pImpl = implOf(bs);
    if (pImpl)
        GST_CAT_DEBUG(GST_CAT_DEFAULT, "buf_gst_pad: fw_split: Not implemented yet!\n");
    return 0;
}

void fw_done(bufstream_tt* bs, int32_t) {
    impl_stream* pImpl = implOf(bs);
    if (!pImpl)
        return;
    if (std::getenv("GST_DEBUG_R8710_DISABLED")) {
        j4sys_syslog(LOG_INFO, "GSTPLUGINS 103: " WRITER_LIBRARY " : bugfix r8710 is disabled\n");
        j4sys_closelog();
        // The old behaviour, kept behind the switch: the held buffer is not released.
        releaseMapping(pImpl);
    } else {
        j4sys_syslog(LOG_INFO, "GSTPLUGINS 103: " WRITER_LIBRARY " : bugfix r8710 is enabled\n");
        j4sys_closelog();
        if (pImpl->pBuffer) {
            releaseMapping(pImpl);
            gst_buffer_unref(pImpl->pBuffer);
        }
    }
    pImpl->pBuffer = nullptr;
    delete pImpl;
    bs->Buf_IO_struct = nullptr;
}

void fw_free(bufstream_tt* bs) {
    if (!bs)
        return;
    if (bs->Buf_IO_struct)
        bs->done(bs, 0);
    delete bs;
}

bufstream_tt* openWriter(GstPad* pad, uint32_t bufSize, buf_gst_pad_translate_t translate, void* client,
                         buf_gst_pad_notify_t notify, int streamId, GstDebugCategory* category, int decoder) {
    bufstream_tt* bs = new (std::nothrow) bufstream_tt;
    if (!bs)
        return nullptr;
    std::memset(bs, 0, sizeof *bs);
    impl_stream* pImpl = new (std::nothrow) impl_stream;
    if (!pImpl) {
        GST_CAT_ERROR(category ? category : fallbackCategory(), "buf_gst_pad: init_gst_pad_buf_write() malloc failed\n");
        delete bs;
        return nullptr;
    }
    std::memset(static_cast<void*>(pImpl), 0, sizeof *pImpl);
    pImpl->pPad = pad;
    pImpl->bfr_size = bufSize;
    pImpl->chunk_size = bufSize;
    pImpl->translateFunc = translate;
    pImpl->pClient = client;
    pImpl->notifyChunkInfo = notify;
    pImpl->streamId = streamId;
    pImpl->category = category ? category : fallbackCategory();
    pImpl->decoder = decoder;
    pImpl->lastFlow = GST_FLOW_OK;
    bs->usable_bytes = fw_usable_bytes;
    bs->request = fw_request;
    bs->confirm = fw_confirm;
    bs->copybytes = fw_copybytes;
    bs->chunksize = fw_chunksize;
    bs->auxinfo = fw_auxinfo;
    bs->split = fw_split;
    bs->done = fw_done;
    bs->free = fw_free;
    bs->flags = 1;
    bs->Buf_IO_struct = pImpl;
    return bs;
}

GstFlowReturn lastFlow(bufstream_tt* bs) {
    impl_stream* pImpl = implOf(bs);
    return pImpl ? pImpl->lastFlow : GST_FLOW_OK;
}

} // namespace

#ifdef GST_PAD_WRITER_DECODER

int buf_gst_pad_decoder_expansion(void) {
    const char* value = std::getenv("GST_DEC_BUF_EXPANSION");
    if (!value)
        return 10;
    char text[100];
    std::strncpy(text, value, 99);
    text[99] = '\0';
    char* end = nullptr;
    const long rate = std::strtol(text, &end, 10);
    if (end == text || rate <= 0 || rate > 1000)
        return 10;
    return int(rate);
}

bufstream_tt* open_buf_gst_pad_decoder_w(GstPad* pad, uint32_t bufSize, int, buf_gst_pad_translate_t translate,
                                         void* client, GstDebugCategory* category) {
    const int rate = buf_gst_pad_decoder_expansion();
    j4sys_syslog(LOG_INFO, "GSTPLUGINS 100: gstdecoderbase : Decoder buffer expansion rate is %d\n", rate);
    // A capacity beyond 32 bits is refused rather than wrapped.
    const uint64_t capacity = uint64_t(bufSize) * uint64_t(rate);
    if (capacity > UINT32_MAX)
        return nullptr;
    return openWriter(pad, uint32_t(capacity), translate, client, nullptr, -1, category, 1);
}

void close_buf_gst_pad_decoder(bufstream_tt* bs, int32_t abort) {
    if (!bs)
        return;
    bs->done(bs, abort);
    bs->free(bs);
}

GstFlowReturn buf_gst_pad_decoder_last_flow(bufstream_tt* bs) {
    return lastFlow(bs);
}

#else

bufstream_tt* open_buf_gst_pad_demuxer_w(GstPad* pad, uint32_t bufSize, buf_gst_pad_err_disp_t,
                                         buf_gst_pad_translate_t translate, void* client,
                                         buf_gst_pad_notify_t notify, int streamId, GstDebugCategory* category) {
    return openWriter(pad, bufSize, translate, client, notify, streamId, category, 0);
}

void close_buf_gst_pad_demuxer(bufstream_tt* bs, int32_t abort) {
    if (!bs)
        return;
    bs->done(bs, abort);
    bs->free(bs);
}

GstFlowReturn buf_gst_pad_demuxer_last_flow(bufstream_tt* bs) {
    return lastFlow(bs);
}

#endif
