// The decoder adapters between a decoder element and one decoder of the codec layer: MC_Decoder, the
// video family MC_VideoDecoder, the audio family MC_AudioDecoder, and the decoder_* interface over an
// opaque handle.
#pragma once

#include <gstpadwriter/buf_gst_pad.h>
#include <mediacodec/decode.h>

#include <gst/gst.h>

#include <cstdint>

// Compressed buffers go in through pushData(), which feeds them to the codec in m_pDecoder, and
// decoded pictures or samples leave through m_pSrcBs, a byte stream opened on the source pad.
// prepare() has to come first, since it opens both ends; shutdown() closes them. Each family
// learns its format from the stream's header or from setDataAttr(), then stamps its output by
// counting on from one start time. flush() makes the parser and that count start afresh, and the
// decoder_* functions forward to the virtual methods.
typedef void (*decoder_log_func_t)(GstDebugCategory* category, int level, const char* file, const char* function,
                                   int line, const char* format, ...);
typedef void (*decoder_attr_cb_t)(void* arg);

struct video_decoder_data_attr {
    int32_t width;
    int32_t height;
    int32_t frameRateNumerator;
    int32_t frameRateDenominator;
    // MC_VideoDecoder::getDataAttr() leaves this field as the caller had it, so a caller that
    // reads it back must set it first.
    int32_t fourCC;
};

struct audio_decoder_data_attr {
    int32_t samplingRate;
    int32_t numChannels;
    int32_t width; // bytes per sample
    int32_t depth; // significant bytes
    int32_t signedSample;
};

class MC_Decoder {
public:
    MC_Decoder(decoder_log_func_t pDbgLogFunc, GstDebugCategory* pDbgLogCat);
    virtual ~MC_Decoder();
    // shutdown() frees the decoder and the byte stream through these pointers; a copy would hold
    // the same ones and free them again.
    MC_Decoder(const MC_Decoder&) = delete;
    MC_Decoder& operator=(const MC_Decoder&) = delete;

    virtual int prepare(GstPad* sinkPad, GstPad* srcPad, decoder_attr_cb_t cb, void* cbArg);
    virtual int pushData(GstBuffer* buffer) = 0;
    virtual int getDataAttr(void* attr) = 0;
    virtual void setDataAttr(const void* attr) = 0;
    virtual int flush() = 0;
    virtual int eos() = 0;
    virtual int shutdown();
    virtual uint32_t getBufSize() = 0;
    virtual bufstream_tt* openDecoder() = 0;

protected:
    // The attribute counts the hidden this as argument 1, which makes the format number 5 and its
    // first value number 6.
    void log(int level, const char* function, int line, const char* format, ...) const
        __attribute__((format(printf, 5, 6)));
    // What the result means depends on id: CLEAN_PARSE_STATE gives flag bits, while for
    // INIT_FRAME_PARSER or GET_PIC zero is success. m_pDecoder must not be null.
    uint32_t aux(uint32_t offs, uint32_t id, void* ptr = nullptr, uint32_t size = 0) {
        return m_pDecoder->auxinfo(m_pDecoder, offs, id, ptr, size);
    }
    // Consumes the chunk's bytes: never more than it holds.
    uint32_t feed(const uint8_t* data, uint32_t size) {
        // The clamp keeps the callers' size -= used from wrapping: with 100 bytes left and 120
        // reported, size becomes 0 and not 4294967276. The cast drops const from a buffer that was
        // mapped for reading, so the codec must not write to it.
        const uint32_t used = m_pDecoder->copybytes(m_pDecoder, const_cast<uint8_t*>(data), size);
        return used > size ? size : used;
    }
    void stamp(int64_t start, int64_t stop);

    decoder_log_func_t m_pDbgLogFunc;
    GstDebugCategory* m_pDbgLogCat;
    GstPad* m_pSinkPad = nullptr;
    bufstream_tt* m_pSrcBs = nullptr;
    GstPad* m_pSrcPad = nullptr;
    decoder_attr_cb_t m_pCB_attr = nullptr;
    void* m_pCB_attr_arg = nullptr;
    bufstream_tt* m_pDecoder = nullptr;
};

#define MC_LOG(level, ...) log(level, __func__, __LINE__, __VA_ARGS__)

class MC_VideoDecoder : public MC_Decoder {
public:
    using MC_Decoder::MC_Decoder;
    ~MC_VideoDecoder() override;
    int pushData(GstBuffer* buffer) override;
    int getDataAttr(void* attr) override;
    void setDataAttr(const void* attr) override;
    int flush() override;
    int eos() override;
    int shutdown() override;
    // Holds a 1920 by 1080 picture at two bytes a pixel, 4147200 bytes, and the 1000 more that
    // flushCachedFrames() asks for.
    uint32_t getBufSize() override { return 4194304; }

    virtual uint32_t getDecodingOptions() { return 16; }
    virtual bool allocateWorkArea();
    virtual void freeWorkArea();
    virtual bool findSequenceHeader(const uint8_t*& data, uint32_t& size);
    virtual bool initializeFrameParser();
    virtual void parseFrame(const uint8_t*& data, uint32_t& size);
    virtual void flushCachedFrames();

protected:
    void recomputeFrameDuration();

    const seq_params_t* m_pSEQ = nullptr;
    const pic_params_t* m_pPIC = nullptr;
    // Owned here, but it holds no pixels: plane[0] is pointed at a new output buffer for each
    // picture.
    frame_tt* m_pOutputFrame = nullptr;
    bool m_PARSE_initialized = false;
    bool m_SEQ_found = false;
    bool m_startTimestampFound = false;
    bool m_FRAME_initialized = false;
    // The largest value, so that the first buffer's time is smaller and replaces it.
    int64_t m_startTimestamp = INT64_MAX;
    int64_t m_timestamp = 0;
    int64_t m_frameDuration = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_frameRateNumerator = 1;
    int32_t m_frameRateDenominator = 1;
};

class MC_AudioDecoder : public MC_Decoder {
public:
    using MC_Decoder::MC_Decoder;
    ~MC_AudioDecoder() override;
    int pushData(GstBuffer* buffer) override;
    int getDataAttr(void* attr) override;
    void setDataAttr(const void* attr) override;
    int flush() override;
    int eos() override { return 0; }
    int shutdown() override;
    // parseFrame() copies out of the work buffer into a request of this size, and
    // allocateWorkArea() also uses 131072. An override that changes one has to keep the other in
    // step.
    uint32_t getBufSize() override { return 131072; }

    virtual void setupConfigData() = 0;
    virtual void* getConfigDataPtr() = 0;
    virtual uint32_t getConfigDataSize() = 0;
    virtual void* getFrameInfoPtr() = 0;
    virtual uint32_t getFrameInfoSize() = 0;
    virtual void printFrameInfo() = 0;
    // True when the stream's own header must be read even though caps gave the format; flush()
    // then makes the next buffer supply a header again.
    virtual bool needToReadHDR() = 0;
    virtual bool allocateWorkArea();
    virtual void freeWorkArea();
    virtual bool findSequenceHeader(const uint8_t*& data, uint32_t& size);
    virtual bool initializeFrameParser();
    virtual bool parseFrame(const uint8_t*& data, uint32_t& size);
    void dropClippedSamples(decoded_buffer_t& out, bool lastOfUnit);

protected:
    bool m_PARSE_initialized = false;
    bool m_HDR_found = false;
    bool m_startTimestampFound = false;
    bool m_FRAME_initialized = false;
    int64_t m_startTimestamp = INT64_MAX;
    int64_t m_timestamp = 0;
    int32_t m_channels = 2;
    int32_t m_rate = 48000;
    int32_t m_width = 2;
    int32_t m_depth = 2;
    uint32_t m_workBufSize = 0;
    uint8_t* m_pWorkBuf = nullptr;
    // Decoded samples still to be dropped at the start (the encoder's priming, which may span several
    // units) and at the end of the unit being fed, from the units' clipping records.
    uint64_t m_skipStart = 0;
    uint64_t m_skipEnd = 0;
};

// Must be made from an MC_Decoder pointer, because it is cast straight back to that type. The
// functions below do not test it for null.
typedef void* decoder_handle;

int decoder_prepare(decoder_handle h, GstPad* sinkPad, GstPad* srcPad, decoder_attr_cb_t cb, void* cbArg);
int decoder_pushData(decoder_handle h, GstBuffer* buffer);
int decoder_getDataAttr(decoder_handle h, void* attr);
void decoder_setDataAttr(decoder_handle h, const void* attr);
int decoder_flush(decoder_handle h);
int decoder_eos(decoder_handle h);
int decoder_shutdown(decoder_handle h);
void decoder_destroy(decoder_handle h);
