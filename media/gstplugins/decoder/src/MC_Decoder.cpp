// The decoder adapters and their function interface.
#include <gstdecodebase/decoder.h>

#include <gst/audio/audio.h>
#include <j4sys.h>

#include <syslog.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Implements the push path of both families. A buffer is mapped, the parser is set up on first
// use, the header is looked for until the format is known, and the rest of the bytes go to
// parseFrame() until none are left or none are taken. Flags record which of these steps are done,
// so later buffers go straight to decoding, and flush() clears some of them to repeat the setup.
// Output follows one order: request space on m_pSrcBs, fill it, confirm the bytes used, then stamp
// them.
MC_Decoder* adapter(decoder_handle h) {
    return static_cast<MC_Decoder*>(h);
}

int64_t bufferTime(GstBuffer* buffer) {
    // An unstamped buffer reads as -1, as the signed comparisons of the stamping rules expect.
    return GST_BUFFER_PTS_IS_VALID(buffer) ? int64_t(GST_BUFFER_PTS(buffer)) : -1;
}

} // namespace

// ---- MC_Decoder ------------------------------------------------------------------------------------

MC_Decoder::MC_Decoder(decoder_log_func_t pDbgLogFunc, GstDebugCategory* pDbgLogCat)
    : m_pDbgLogFunc(pDbgLogFunc), m_pDbgLogCat(pDbgLogCat) {}

MC_Decoder::~MC_Decoder() = default;

void MC_Decoder::log(int level, const char* function, int line, const char* format, ...) const {
    if (!m_pDbgLogFunc)
        return;
    // Longer messages are cut to 1023 characters and the closing zero.
    char text[1024];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    // The finished text goes out as an argument of "%s", so a percent sign inside it is not read
    // as a format again.
    m_pDbgLogFunc(m_pDbgLogCat, level, __FILE__, function, line, "%s", text);
}

int MC_Decoder::prepare(GstPad* sinkPad, GstPad* srcPad, decoder_attr_cb_t cb, void* cbArg) {
    MC_LOG(4, "MC_Decoder::prepare() called\n");
    m_pSinkPad = sinkPad;
    m_pSrcPad = srcPad;
    m_pCB_attr = cb;
    m_pCB_attr_arg = cbArg;
    // The output stream is opened with the family's own buffer size, as getBufSize() is virtual,
    // and before openDecoder() runs.
    m_pSrcBs = open_buf_gst_pad_decoder_w(srcPad, getBufSize(), 0, nullptr, this, m_pDbgLogCat);
    m_pDecoder = openDecoder();
    if (m_pDecoder)
        MC_LOG(4, "MC_Decoder::prepare() created a decoder successfully.\n");
    MC_LOG(4, "MC_Decoder::prepare() finished.\n");
    // The result is 1 even if openDecoder() gave null. pushData() tests m_pDecoder and then
    // ignores the buffers.
    return 1;
}

int MC_Decoder::shutdown() {
    // The pointers are cleared once released, so a second call does nothing. That matters for
    // video, whose destructor calls shutdown() again after decoder_shutdown().
    if (m_pDecoder) {
        m_pDecoder->done(m_pDecoder, 0);
        m_pDecoder->free(m_pDecoder);
        m_pDecoder = nullptr;
    }
    if (m_pSrcBs) {
        close_buf_gst_pad_decoder(m_pSrcBs, 0);
        m_pSrcBs = nullptr;
    }
    return 1;
}

void MC_Decoder::stamp(int64_t start, int64_t stop) {
    // Times are in nanoseconds, like the buffer times they are counted from. Both families call
    // this right after confirm(), for the bytes just confirmed.
    sample_info_struct si{start, stop, 0, 0};
    m_pSrcBs->auxinfo(m_pSrcBs, 0, TIME_STAMP_INFO, &si, sizeof si);
}

// ---- video -----------------------------------------------------------------------------------------

MC_VideoDecoder::~MC_VideoDecoder() {
    MC_VideoDecoder::shutdown();
}

int MC_VideoDecoder::shutdown() {
    MC_Decoder::shutdown();
    freeWorkArea();
    return 1;
}

bool MC_VideoDecoder::allocateWorkArea() {
    // Freed first because this runs more than once: setDataAttr() allocates, and so does a header
    // found later in the stream.
    freeWorkArea();
    m_pOutputFrame = new (std::nothrow) frame_tt();
    if (!m_pOutputFrame)
        return false;
    m_pOutputFrame->width = m_width;
    m_pOutputFrame->height = m_height;
    m_pOutputFrame->four_cc = 0x59565955; // UYVY
    // UYVY packs two pixels into four bytes, so a line of 1920 pixels takes 3840 bytes.
    m_pOutputFrame->stride[0] = m_width * 2;
    return true;
}

void MC_VideoDecoder::freeWorkArea() {
    delete m_pOutputFrame;
    m_pOutputFrame = nullptr;
}

void MC_VideoDecoder::recomputeFrameDuration() {
    int64_t num = m_frameRateNumerator, den = m_frameRateDenominator;
    if (num <= 0 || den <= 0) {
        // Caps may say 0/1: the sequence header's rate holds, else 30000/1001.
        if (m_pSEQ && m_pSEQ->frame_rate_num > 0 && m_pSEQ->frame_rate_den > 0) {
            num = m_pSEQ->frame_rate_num;
            den = m_pSEQ->frame_rate_den;
        } else {
            num = 30000;
            den = 1001;
        }
    }
    // Whole nanoseconds, rounded down: 25000/1000 gives 40000000 and 30000/1001 gives 33366666.
    // The 64-bit operands keep the product from overflowing.
    m_frameDuration = den * 1000000000 / num;
}

int MC_VideoDecoder::pushData(GstBuffer* buffer) {
    MC_LOG(4, "MC_VideoDecoder::pushData() called\n");
    // Every path returns 0, so the result does not tell the caller whether anything was decoded.
    if (!m_pDecoder || !buffer || !m_pSrcBs)
        return 0;
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ))
        return 0;
    const uint8_t* data = map.data;
    uint32_t size = uint32_t(map.size);
    if (!m_PARSE_initialized) {
        aux(getDecodingOptions(), PARSE_OPTIONS);
        aux(0, PARSE_INIT);
        m_PARSE_initialized = true;
    }
    if (!m_SEQ_found) {
        // On failure the rest of this buffer is dropped and the search goes on with the next one.
        // On success data and size have moved past the bytes consumed, and what is left is decoded
        // below.
        if (!findSequenceHeader(data, size)) {
            gst_buffer_unmap(buffer, &map);
            return 0;
        }
        MC_LOG(4, "Sequence Header was found\n");
        // Has to follow findSequenceHeader(), which sets the width and height that the frame
        // description is built from.
        allocateWorkArea();
        // Set before the callback, because getDataAttr() answers -1 until this flag is true and
        // the callback is the moment to ask for the attributes.
        m_SEQ_found = true;
        if (m_pCB_attr)
            m_pCB_attr(m_pCB_attr_arg);
    }
    // Until the first picture comes out, the smallest buffer time is kept. Buffers arrive in
    // decoding order, so with reordered pictures timed 80, 0 and 40 the first one shown belongs at
    // 0.
    if (!m_startTimestampFound && bufferTime(buffer) < m_startTimestamp)
        m_startTimestamp = bufferTime(buffer);
    // Done for each buffer, since setDataAttr() may have changed the rate since the last one.
    recomputeFrameDuration();
    if (!m_FRAME_initialized) {
        if (!initializeFrameParser()) {
            gst_buffer_unmap(buffer, &map);
            return 0;
        }
        m_FRAME_initialized = true;
    }
    while (size > 0) {
        const uint32_t before = size;
        parseFrame(data, size);
        // A feed that takes nothing ends this chunk instead of spinning on it.
        if (size == before)
            break;
    }
    gst_buffer_unmap(buffer, &map);
    return 0;
}

bool MC_VideoDecoder::findSequenceHeader(const uint8_t*& data, uint32_t& size) {
    aux(0, PARSE_SEQ_HDR);
    const uint32_t used = feed(data, size);
    if (used == 0) {
        MC_LOG(1, "Could not find sequence header\n");
        return false;
    }
    data += used;
    size -= used;
    const uint32_t state = aux(0, CLEAN_PARSE_STATE);
    // Both flags are needed: the parser must have finished, and what it finished must be a
    // sequence header.
    if ((state & (SEQ_HDR_FLAG | PARSE_DONE_FLAG)) != (SEQ_HDR_FLAG | PARSE_DONE_FLAG)) {
        MC_LOG(1, "Could not find sequence header\n");
        return false;
    }
    const seq_params_t* seq = nullptr;
    if (aux(0, GET_SEQ_PARAMSP, &seq, sizeof seq) != 0 || !seq) {
        MC_LOG(1, "Could not get SEQ info\n");
        return false;
    }
    // The pointer comes from the decoder and is not freed here. recomputeFrameDuration() reads it
    // later when caps give no usable rate.
    m_pSEQ = seq;
    MC_LOG(4, "width %d height %d fps code %d\n", seq->horizontal_size, seq->vertical_size, seq->frame_rate_code);
    std::fflush(stdout);
    m_width = seq->horizontal_size;
    m_height = seq->vertical_size;
    static const int32_t rates[10][2] = {{30000, 1000}, {24000, 1001}, {24000, 1000}, {25000, 1000}, {30000, 1001},
                                         {30000, 1000}, {50000, 1000}, {60000, 1001}, {60000, 1000}, {48000, 1000}};
    // Codes outside 1 to 9 fall back to entry 0, which is 30000/1000. Code 4, for example, gives
    // 30000/1001.
    const int code = seq->frame_rate_code >= 1 && seq->frame_rate_code <= 9 ? seq->frame_rate_code : 0;
    m_frameRateNumerator = rates[code][0];
    m_frameRateDenominator = rates[code][1];
    return true;
}

bool MC_VideoDecoder::initializeFrameParser() {
    if (aux(0, INIT_FRAME_PARSER) != 0) {
        MC_LOG(1, "Could not initialize frame parser\n");
        return false;
    }
    aux(getDecodingOptions(), PARSE_OPTIONS);
    if (aux(0, PARSE_FRAMES) != 0) {
        MC_LOG(1, "Could not start parsing of frames\n");
        return false;
    }
    return true;
}

void MC_VideoDecoder::parseFrame(const uint8_t*& data, uint32_t& size) {
    const uint32_t used = feed(data, size);
    MC_LOG(4, "frame parsing : usedBytes = %d, chunkSize = %d\n", used, size);
    data += used;
    size -= used;
    const uint32_t state = aux(0, CLEAN_PARSE_STATE);
    MC_LOG(4, "state = 0x%x\n", state);
    // Without both flags the picture is still incomplete. The bytes are consumed all the same, and
    // the next call goes on from there.
    if ((state & (PIC_DECODED_FLAG | PARSE_DONE_FLAG)) != (PIC_DECODED_FLAG | PARSE_DONE_FLAG))
        return;
    MC_LOG(4, "end of frame achieved\n");
    // A decoded picture that is not both full and valid gives no output and does not advance the
    // clock.
    if ((state & (PIC_FULL_FLAG | PIC_VALID_FLAG)) != (PIC_FULL_FLAG | PIC_VALID_FLAG))
        return;
    MC_LOG(4, "read out frame data\n");
    int64_t start;
    // Only the first picture after a start or a flush takes its time from the buffers. Later ones
    // follow on from the end of the one before, whatever times their buffers carry.
    if (!m_startTimestampFound) {
        start = m_startTimestamp;
        m_startTimestampFound = true;
    } else {
        start = m_timestamp;
    }
    // Advanced before the error test, so that a damaged picture still uses up its slot. With 40 ms
    // pictures starting at 0, a bad second one leaves the third at 80 ms instead of pulling it to
    // 40.
    m_timestamp = start + m_frameDuration;
    if (state & PIC_ERROR_FLAG)
        return;
    const uint32_t bytes = uint32_t(m_width) * uint32_t(m_height) * 2;
    uint8_t* out = m_pSrcBs->request(m_pSrcBs, bytes);
    if (!out || !m_pOutputFrame) {
        MC_LOG(1, "A frame with error. Skipped\n");
        std::fflush(stdout);
        return;
    }
    // The codec writes straight into the output buffer, with no copy between.
    m_pOutputFrame->plane[0] = out;
    if (aux(0, GET_PIC, m_pOutputFrame, sizeof *m_pOutputFrame) != 0)
        MC_LOG(1, "read failed.\n");
    aux(0, GET_PIC_PARAMSP, &m_pPIC, sizeof m_pPIC);
    m_pSrcBs->confirm(m_pSrcBs, bytes);
    stamp(start, start + m_frameDuration);
}

void MC_VideoDecoder::flushCachedFrames() {
    const uint32_t all = PIC_DECODED_FLAG | PARSE_DONE_FLAG | PIC_FULL_FLAG | PIC_VALID_FLAG;
    // Drains the pictures the codec holds back for reordering: an empty feed makes it release
    // them, one round at a time.
    for (;;) {
        // The drain's count is the number of delayed pictures, not bytes taken.
        const uint32_t count = m_pDecoder->copybytes(m_pDecoder, nullptr, 0);
        const uint32_t state = aux(0, CLEAN_PARSE_STATE);
        // The picture is taken before count is tested, so one that arrives together with a count
        // of 0 is still written.
        if ((state & all) == all && m_pOutputFrame) {
            MC_LOG(4, "read out frame data 2\n");
            const uint32_t bytes = uint32_t(m_width) * uint32_t(m_height) * 2;
            uint8_t* out = m_pSrcBs->request(m_pSrcBs, bytes + 1000);
            if (out) {
                m_pOutputFrame->plane[0] = out;
                aux(0, GET_PIC, m_pOutputFrame, sizeof *m_pOutputFrame);
                aux(0, GET_PIC_PARAMSP, &m_pPIC, sizeof m_pPIC);
                m_pSrcBs->confirm(m_pSrcBs, bytes);
                // m_timestamp is the end of the last picture written, so the drained ones follow
                // without a gap.
                const int64_t start = m_timestamp;
                m_timestamp = start + m_frameDuration;
                stamp(start, m_timestamp);
            }
        }
        if (count == 0)
            break;
    }
}

// Sends nothing to the codec itself. The cleared flags make the next pushData() repeat the parser
// setup and take a new start time, while the header found and the work area stay valid.
int MC_VideoDecoder::flush() {
    MC_LOG(4, "MC_VideoDecoder::flush()\n");
    m_PARSE_initialized = false;
    m_startTimestampFound = false;
    m_FRAME_initialized = false;
    m_startTimestamp = INT64_MAX;
    return 0;
}

int MC_VideoDecoder::eos() {
    // Draining needs a running frame parser; after a flush with no new data there is none, and the
    // call does nothing.
    if (m_SEQ_found && m_FRAME_initialized && m_pDecoder && m_pSrcBs)
        flushCachedFrames();
    return 0;
}

int MC_VideoDecoder::getDataAttr(void* attr) {
    MC_LOG(4, "MC_VideoDecoder::getDataAttr()\n");
    if (!attr || !m_SEQ_found)
        return -1;
    auto* a = static_cast<video_decoder_data_attr*>(attr);
    a->width = m_width;
    a->height = m_height;
    a->frameRateNumerator = m_frameRateNumerator;
    a->frameRateDenominator = m_frameRateDenominator;
    return 0;
}

void MC_VideoDecoder::setDataAttr(const void* attr) {
    MC_LOG(4, "MC_VideoDecoder::setDataAttr()\n");
    if (!attr)
        return;
    if (m_SEQ_found)
        MC_LOG(1, "MC_VideoDecoder::setDataAttr() : overwriting data attributes.\n");
    const auto* a = static_cast<const video_decoder_data_attr*>(attr);
    // With the format given from outside, pushData() no longer searches for a header. m_pSEQ may
    // then be null, which recomputeFrameDuration() allows for.
    m_SEQ_found = true;
    m_width = a->width;
    m_height = a->height;
    m_frameRateNumerator = a->frameRateNumerator;
    m_frameRateDenominator = a->frameRateDenominator;
    allocateWorkArea();
}

// ---- audio -----------------------------------------------------------------------------------------

MC_AudioDecoder::~MC_AudioDecoder() {
    // Frees the work buffer alone. The decoder and the byte stream are closed by shutdown(), which
    // therefore has to run before the adapter is destroyed.
    freeWorkArea();
}

int MC_AudioDecoder::shutdown() {
    MC_Decoder::shutdown();
    // The variable counts as soon as it exists, whatever its value. The work buffer then outlives
    // shutdown() and is freed by the destructor.
    if (std::getenv("GST_DEBUG_R8719_DISABLED")) {
        j4sys_syslog(LOG_INFO, "GSTPLUGINS 102: gstdecoderbase : bugfix r8719 is disabled\n");
        j4sys_closelog();
    } else {
        j4sys_syslog(LOG_INFO, "GSTPLUGINS 102: gstdecoderbase : bugfix r8719 is enabled\n");
        j4sys_closelog();
        freeWorkArea();
    }
    return 1;
}

bool MC_AudioDecoder::allocateWorkArea() {
    freeWorkArea();
    m_pWorkBuf = new (std::nothrow) uint8_t[131072];
    if (!m_pWorkBuf) {
        MC_LOG(1, "failed to allocate wrok buffer\n");
        return false;
    }
    m_workBufSize = 131072;
    return true;
}

void MC_AudioDecoder::freeWorkArea() {
    delete[] m_pWorkBuf;
    m_pWorkBuf = nullptr;
    m_workBufSize = 0;
}

int MC_AudioDecoder::pushData(GstBuffer* buffer) {
    MC_LOG(4, "MC_AudioDecoder::pushData() called\n");
    if (!m_pDecoder || !buffer || !m_pSrcBs)
        return 0;
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ))
        return 0;
    const uint8_t* data = map.data;
    uint32_t size = uint32_t(map.size);
    // The end clip belongs to one unit, so a remainder from the previous buffer must not carry
    // over.
    m_skipEnd = 0;
    if (const GstAudioClippingMeta* clip = gst_buffer_get_audio_clipping_meta(buffer);
        clip && clip->format == GST_FORMAT_DEFAULT) {
        // Added rather than assigned, because an earlier unit's start clip may not be used up yet.
        // Clips in formats other than GST_FORMAT_DEFAULT, which counts samples, are ignored.
        m_skipStart += clip->start;
        m_skipEnd = clip->end;
    }
    if (!m_PARSE_initialized) {
        aux(0, PARSE_INIT);
        m_PARSE_initialized = true;
    }
    if (!m_HDR_found) {
        if (!findSequenceHeader(data, size)) {
            MC_LOG(4, "failed to find a sequence header\n");
            gst_buffer_unmap(buffer, &map);
            return 0;
        }
        MC_LOG(4, "A sequence header was found\n");
        allocateWorkArea();
        // Set before the callback for the same reason as in video: getDataAttr() refuses to answer
        // while it is false.
        m_HDR_found = true;
        if (m_pCB_attr)
            m_pCB_attr(m_pCB_attr_arg);
    }
    if (!m_startTimestampFound && bufferTime(buffer) < m_startTimestamp)
        m_startTimestamp = bufferTime(buffer);
    if (!m_FRAME_initialized) {
        if (!initializeFrameParser()) {
            gst_buffer_unmap(buffer, &map);
            return 0;
        }
        m_FRAME_initialized = true;
    }
    while (size > 0) {
        const uint32_t before = size;
        // A false result means the decoder would not take the output buffer. Success without
        // output is true, so the loop goes on through bytes that yield no samples yet.
        if (!parseFrame(data, size) || size == before)
            break;
    }
    gst_buffer_unmap(buffer, &map);
    return 0;
}

bool MC_AudioDecoder::findSequenceHeader(const uint8_t*& data, uint32_t& size) {
    aux(0, PARSE_OPTIONS);
    aux(0, PARSE_AUD_HDR);
    const uint32_t used = feed(data, size);
    data += used;
    size -= used;
    const uint32_t state = aux(0, GET_PARSE_STATE);
    MC_LOG(4, "state = 0x%x\n", state);
    // data and size have already moved on, but pushData() drops the rest of the buffer when this
    // fails.
    if (!(state & PARSE_DONE_FLAG)) {
        MC_LOG(2, "Could not find sequence header\n");
        return false;
    }
    // The header learned gives the stream's rate and channels.
    const void* info = nullptr;
    // The subclass owns the destination, and getFrameInfoSize() must fit both it and the decoder's
    // record. m_rate and m_channels are not touched here.
    if (aux(0, GET_PIC_PARAMSP, &info, sizeof info) == 0 && info && getFrameInfoPtr())
        std::memcpy(getFrameInfoPtr(), info, getFrameInfoSize());
    return true;
}

bool MC_AudioDecoder::initializeFrameParser() {
    // The subclass fills its configuration first, since the next call hands that block to the
    // decoder.
    setupConfigData();
    if (aux(0, INIT_FRAME_PARSER, getConfigDataPtr(), getConfigDataSize()) != 0) {
        MC_LOG(1, "Could not initialize frame parser\n");
        return false;
    }
    return true;
}

bool MC_AudioDecoder::parseFrame(const uint8_t*& data, uint32_t& size) {
    MC_LOG(4, "parseFrame() : chunkSize = %d\n", size);
    decoded_buffer_t out{m_pWorkBuf, m_workBufSize};
    // Repeated before each feed: it tells the decoder where to put the samples, and out.size is
    // read only after the feed.
    if (aux(0, PARSE_FRAMES, &out, sizeof out) != 0) {
        MC_LOG(1, "Could not start parsing of frames\n");
        return false;
    }
    const uint32_t used = feed(data, size);
    MC_LOG(4, "frame parsing : usedBytes = %d, chunkSize = %d\n", used, size);
    data += used;
    size -= used;
    const uint32_t state = aux(0, GET_PARSE_STATE);
    MC_LOG(4, "state = 0x%x\n", state);
    MC_LOG(4, "decodedSize = %d\n", int(out.size));
    if (state & PARSE_DONE_FLAG) {
        const void* info = nullptr;
        if (aux(0, GET_PIC_PARAMSP, &info, sizeof info) == 0 && info && getFrameInfoPtr())
            std::memcpy(getFrameInfoPtr(), info, getFrameInfoSize());
    }
    // Must come after size is reduced, as size == 0 is what marks the last output of the unit.
    dropClippedSamples(out, size == 0);
    // Nothing was decoded, or all of it was clipped. Returning before the stamping keeps the start
    // time for the first samples that are really sent.
    if (out.size == 0)
        return true;
    uint8_t* dst = m_pSrcBs->request(m_pSrcBs, getBufSize());
    if (dst)
        std::memcpy(dst, out.buffer, size_t(out.size));
    else
        MC_LOG(1, "failed to request a buffer\n");
    int64_t start;
    // If no output buffer was given the samples are lost, but the clock still advances by their
    // length, so later sound keeps its place.
    if (!m_startTimestampFound) {
        start = m_startTimestamp;
        m_startTimestampFound = true;
    } else {
        start = m_timestamp;
    }
    MC_LOG(4, "timestamp = %lld\n", (long long)start);
    // Bytes per second. Stereo with 2-byte samples at 48000 gives 192000, so 4096 bytes last
    // 21333333 ns. A zero product would divide by zero, hence the test below.
    const int64_t perSecond = int64_t(m_channels) * m_width * m_rate;
    m_timestamp = start + (perSecond > 0 ? int64_t(out.size) * 1000000000 / perSecond : 0);
    if (dst) {
        m_pSrcBs->confirm(m_pSrcBs, uint32_t(out.size));
        stamp(start, m_timestamp);
    }
    return true;
}

// The samples outside the clip are dropped as the container says, so that the sound starts with the
// pictures: the leading ones from the decoded output (the stamps then begin with the first sample
// kept), the trailing ones from the last output of their unit.
void MC_AudioDecoder::dropClippedSamples(decoded_buffer_t& out, bool lastOfUnit) {
    // One frame is a sample for each channel; clip counts are in frames. Non-positive values fall
    // back to 1 channel and 2 bytes, so the division is always possible.
    const uint64_t frameBytes =
        uint64_t(m_channels > 0 ? m_channels : 1) * uint64_t(m_width > 0 ? m_width : 2);
    uint64_t frames = out.size / frameBytes;
    if (m_skipStart > 0 && frames > 0) {
        // Takes what this output can give and leaves the rest for the next. With 1105 to skip and
        // outputs of 1024 frames, the first vanishes whole and the second loses 81, or 324 bytes
        // in 2-byte stereo, leaving 943.
        const uint64_t drop = std::min(m_skipStart, frames);
        out.buffer += drop * frameBytes;
        out.size -= drop * frameBytes;
        frames -= drop;
        m_skipStart -= drop;
    }
    if (lastOfUnit && m_skipEnd > 0 && frames > 0) {
        const uint64_t drop = std::min(m_skipEnd, frames);
        // Shortening the size is enough to cut the tail. The count is cleared even if it was
        // larger than this output, as earlier outputs of the unit have already been sent.
        out.size -= drop * frameBytes;
        m_skipEnd = 0;
    }
}

int MC_AudioDecoder::flush() {
    MC_LOG(4, "MC_AudioDecoder::flush()\n");
    m_skipStart = 0;
    m_skipEnd = 0;
    m_PARSE_initialized = false;
    // Streams whose format came from caps keep it across a flush; the others must find a header
    // again.
    if (needToReadHDR())
        m_HDR_found = false;
    m_startTimestampFound = false;
    m_FRAME_initialized = false;
    m_startTimestamp = INT64_MAX;
    return 0;
}

int MC_AudioDecoder::getDataAttr(void* attr) {
    MC_LOG(4, "MC_AudioDecoder::getDataAttr()\n");
    if (!attr || !m_HDR_found)
        return -1;
    auto* a = static_cast<audio_decoder_data_attr*>(attr);
    a->samplingRate = m_rate;
    a->numChannels = m_channels;
    a->width = m_width;
    a->depth = m_depth;
    a->signedSample = 1;
    return 0;
}

void MC_AudioDecoder::setDataAttr(const void* attr) {
    MC_LOG(4, "MC_AudioDecoder::setDataAttr()\n");
    if (!attr)
        return;
    if (m_HDR_found)
        MC_LOG(1, "MC_AudioDecoder::setDataAttr() : overwriting data attributes.\n");
    const auto* a = static_cast<const audio_decoder_data_attr*>(attr);
    m_rate = a->samplingRate;
    m_channels = a->numChannels;
    m_width = a->width;
    m_depth = a->depth;
    // Any earlier buffer is released first, so repeated caps do not leak.
    allocateWorkArea();
    // When the stream's header is still required, the flag stays as it was and pushData() goes on
    // to look for it.
    if (!needToReadHDR())
        m_HDR_found = true;
}

// ---- function interface ----------------------------------------------------------------------------

int decoder_prepare(decoder_handle h, GstPad* sinkPad, GstPad* srcPad, decoder_attr_cb_t cb, void* cbArg) {
    return adapter(h)->prepare(sinkPad, srcPad, cb, cbArg);
}
int decoder_pushData(decoder_handle h, GstBuffer* buffer) {
    return adapter(h)->pushData(buffer);
}
int decoder_getDataAttr(decoder_handle h, void* attr) {
    return adapter(h)->getDataAttr(attr);
}
void decoder_setDataAttr(decoder_handle h, const void* attr) {
    adapter(h)->setDataAttr(attr);
}
int decoder_flush(decoder_handle h) {
    return adapter(h)->flush();
}
int decoder_eos(decoder_handle h) {
    return adapter(h)->eos();
}
int decoder_shutdown(decoder_handle h) {
    return adapter(h)->shutdown();
}
void decoder_destroy(decoder_handle h) {
    // The virtual destructor makes this right for every subclass, although the handle carries no
    // type.
    delete adapter(h);
}
