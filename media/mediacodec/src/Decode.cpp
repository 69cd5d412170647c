// The decoders as stream records over libavcodec. A record's Buf_IO_struct is its decoder object; the
// operations a decoder does not serve (request, confirm, split ...) stay null.
#include <mediacodec/decode.h>

extern "C" {
#include <libavcodec/ac3_parser.h>
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <deque>
#include <new>
#include <vector>

namespace {

// Decodes MPEG-2, H.264 and MPEG-4 video to UYVY pictures, and AAC and AC-3 audio to interleaved
// 16-bit PCM. An open function builds a decoder and hands out the stream record that lives inside
// it; calls through the record's function pointers land in the virtual copybytes and auxinfo of
// that object. Commands set the mode through auxinfo, coded bytes go in through copybytes, and
// state and results are asked for through auxinfo again. Pictures wait in a queue until they are
// read, while PCM is written during the feed itself, into the buffer named by the PARSE_FRAMES
// before it.
constexpr uint32_t UYVY = 0x59565955;
// Pictures held between decoding and reading out; beyond this the oldest is dropped.
constexpr size_t PictureQueueLimit = 16;
// The largest chunk a decoder takes in one call.
constexpr uint32_t ChunkLimit = 64u << 20;

// Owns the codec context and the record, and translates the record's C callbacks into virtual
// calls. The derived classes decide how bytes are cut into units and what becomes of the decoded
// frames.
class Decoder {
public:
    Decoder() {
        std::memset(&mBs, 0, sizeof mBs);
        mBs.copybytes = &Decoder::copybytesOp;
        mBs.auxinfo = &Decoder::auxinfoOp;
        mBs.done = &Decoder::doneOp;
        mBs.free = &Decoder::freeOp;
        mBs.flags = 1;
        // The callbacks find their object through this pointer. It is stored as a Decoder*, the
        // type self() casts back to, so it stays right for derived classes too.
        mBs.Buf_IO_struct = this;
    }
    virtual ~Decoder() { avcodec_free_context(&mCtx); }
    // A copied record would still point at the first object through Buf_IO_struct, so copying is
    // ruled out.
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    bufstream_tt* record() { return &mBs; }

protected:
    virtual uint32_t copybytes(const uint8_t* data, uint32_t size) = 0;
    virtual uint32_t auxinfo(uint32_t offs, uint32_t id, void* ptr, uint32_t size) = 0;

    // Replaces any context already open, so it also serves to reopen the codec with another
    // configuration.
    bool openCodec(AVCodecID id, const uint8_t* extradata = nullptr, int extradataSize = 0) {
        avcodec_free_context(&mCtx);
        const AVCodec* codec = avcodec_find_decoder(id);
        if (!codec)
            return false;
        mCtx = avcodec_alloc_context3(codec);
        if (!mCtx)
            return false;
        // One thread, because frame threading would hold pictures back by several units before
        // they come out.
        mCtx->thread_count = 1;
        if (extradata && extradataSize > 0) {
            // The context takes ownership and frees this with av_free, so it must come from the
            // av_malloc family. libavcodec may read past the end of the data, hence the zeroed
            // padding.
            mCtx->extradata = static_cast<uint8_t*>(av_mallocz(size_t(extradataSize) + AV_INPUT_BUFFER_PADDING_SIZE));
            if (!mCtx->extradata)
                return false;
            std::memcpy(mCtx->extradata, extradata, size_t(extradataSize));
            mCtx->extradata_size = extradataSize;
        }
        if (avcodec_open2(mCtx, codec, nullptr) < 0) {
            avcodec_free_context(&mCtx);
            return false;
        }
        return true;
    }

    // Sends one unit; every frame it completes goes to take. False when the decoder refused the unit.
    template <class F> bool decode(const uint8_t* data, uint32_t size, F take) {
        // The context is null after the record's done operation or a failed reopen; units are then
        // refused.
        if (!mCtx)
            return false;
        AVPacket* pkt = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        bool ok = pkt && frame;
        if (ok && data) {
            // The packet gets its own padded copy of the bytes, so the caller's buffer needs no
            // padding and may be reused as soon as the call returns.
            ok = av_new_packet(pkt, int(size)) == 0;
            if (ok)
                std::memcpy(pkt->data, data, size);
        }
        // A null packet puts the decoder into draining: it gives out the frames it still holds and
        // takes no more input until it is flushed.
        if (ok)
            ok = avcodec_send_packet(mCtx, data ? pkt : nullptr) == 0;
        // Reads until the decoder has nothing more to give, so that its output is empty before the
        // next send. The frame is valid only during take, since it is unreferenced right after;
        // whoever wants to keep it must take a reference.
        while (ok && avcodec_receive_frame(mCtx, frame) == 0) {
            take(frame);
            av_frame_unref(frame);
        }
        av_packet_free(&pkt);
        av_frame_free(&frame);
        return ok;
    }

    AVCodecContext* mCtx = nullptr;
    uint32_t mOptions = 0;

private:
    static Decoder* self(bufstream_tt* bs) { return bs ? static_cast<Decoder*>(bs->Buf_IO_struct) : nullptr; }
    static uint32_t copybytesOp(bufstream_tt* bs, uint8_t* ptr, uint32_t n) {
        Decoder* d = self(bs);
        if (!d)
            return 0;
        // An oversized chunk is cut, not refused. The return value tells how much was used, so a
        // caller must go on from there and not assume that the whole chunk went in.
        if (ptr && n > ChunkLimit)
            n = ChunkLimit;
        // A null pointer counts as an empty feed whatever n says; for video that means end of
        // stream.
        return d->copybytes(ptr, ptr ? n : 0);
    }
    static uint32_t auxinfoOp(bufstream_tt* bs, uint32_t offs, uint32_t id, void* ptr, uint32_t size) {
        Decoder* d = self(bs);
        return d ? d->auxinfo(offs, id, ptr, size) : 1;
    }
    // Releases the codec but leaves the object and record in place, so free must still follow. The
    // context pointer is nulled here, which makes the destructor's second release harmless.
    static void doneOp(bufstream_tt* bs, int32_t) {
        Decoder* d = self(bs);
        if (d)
            avcodec_free_context(&d->mCtx);
    }
    // The record is a member of the object deleted here, so bs itself is gone after this call.
    static void freeOp(bufstream_tt* bs) { delete self(bs); }

    bufstream_tt mBs;
};

// ---- video ---------------------------------------------------------------------------------------

int32_t frameRateCode(AVRational r) {
    // Compared by value and not term by term: 60000/2002 equals 30000/1001 and gives 4. A rate
    // that is unset or not in the table gives 0, and the exact fraction is still reported beside
    // the code.
    static const struct {
        int num, den, code;
    } table[] = {{24000, 1001, 1}, {24, 1, 2}, {25, 1, 3}, {30000, 1001, 4}, {30, 1, 5},
                 {50, 1, 6},       {60000, 1001, 7}, {60, 1, 8}, {48, 1, 9}};
    if (r.num <= 0 || r.den <= 0)
        return 0;
    for (const auto& e : table)
        if (av_cmp_q(r, AVRational{e.num, e.den}) == 0)
            return e.code;
    return 0;
}

// Queues decoded pictures and shows the caller the front one. The cycle is feed, query the state,
// read the picture; the state query marks the front picture as seen, and the next feed removes it.
class VideoDecoder : public Decoder {
public:
    explicit VideoDecoder(AVCodecID id) : mId(id) {}
    ~VideoDecoder() override {
        clear();
        sws_freeContext(mSws);
    }
    bool open() { return openCodec(mId); }

protected:
    // Feeds one chunk, or with no data drains the decoder and returns the number of pictures
    // waiting. Say the queue is empty and the decoder holds three pictures: the first empty feed
    // returns 3, and after each state query the next one returns 2, 1 and then 0. Without the
    // state query in between, the count does not go down.
    uint32_t copybytes(const uint8_t* data, uint32_t size) override {
        popReported();
        if (!data || size == 0) {
            // The end of stream is sent once; further empty feeds only step through the queue.
            if (!mDrained) {
                mDrained = true;
                decode(nullptr, 0, [this](AVFrame* f) { keep(f); });
            }
            return uint32_t(mQueue.size());
        }
        // After draining, libavcodec refuses packets until its buffers are flushed, so data that
        // follows an end of stream needs this first.
        if (mDrained) {
            avcodec_flush_buffers(mCtx);
            mDrained = false;
        }
        decode(data, size, [this](AVFrame* f) { keep(f); });
        // The codec context has a picture size only once a sequence header has been decoded, so
        // the size serves as the sign that the header was found.
        if (mCtx && mCtx->width > 0 && mCtx->height > 0)
            mSeqKnown = true;
        return size;
    }

    uint32_t auxinfo(uint32_t offs, uint32_t id, void* ptr, uint32_t) override {
        switch (id) {
        case PARSE_OPTIONS:
            mOptions = offs;
            return 0;
        case PARSE_INIT:
            if (!mCtx)
                return 1;
            // Starts afresh after a seek or a break: references inside the codec and queued
            // pictures both go. mSeqKnown stays set, so the last known sequence is still reported.
            avcodec_flush_buffers(mCtx);
            clear();
            mDrained = false;
            mHeaderSearch = false;
            return 0;
        case PARSE_SEQ_HDR:
            // Changes only what state() reports. Feeds still decode and queue pictures, so those
            // found during the search come up once PARSE_FRAMES ends it.
            mHeaderSearch = true;
            return 0;
        case INIT_FRAME_PARSER:
            return mCtx ? 0 : 1;
        case PARSE_FRAMES:
            mHeaderSearch = false;
            return 0;
        case CLEAN_PARSE_STATE:
        case GET_PARSE_STATE:
            return state();
        // Hands out a pointer to a member, not a copy. The contents are refreshed by the next such
        // query, and the pointer is good only as long as the decoder.
        case GET_SEQ_PARAMSP:
            if (!ptr || !mSeqKnown)
                return 1;
            mSeq.horizontal_size = mCtx->width;
            mSeq.vertical_size = mCtx->height;
            mSeq.frame_rate_code = frameRateCode(mCtx->framerate);
            mSeq.frame_rate_num = mCtx->framerate.num;
            mSeq.frame_rate_den = mCtx->framerate.den;
            *static_cast<const seq_params_t**>(ptr) = &mSeq;
            return 0;
        // The record behind this pointer is filled by state(), so it describes the picture at the
        // last state query that found one.
        case GET_PIC_PARAMSP:
            if (!ptr)
                return 1;
            *static_cast<const pic_params_t**>(ptr) = &mPic;
            return 0;
        case GET_PIC:
            return picture(static_cast<frame_tt*>(ptr));
        default:
            return 1;
        }
    }

private:
    void keep(AVFrame* f) {
        // A new reference to the same picture buffers, without copying pixels. It is needed
        // because decode() drops its own reference as soon as this returns.
        AVFrame* copy = av_frame_clone(f);
        if (!copy)
            return;
        if (mQueue.size() >= PictureQueueLimit) {
            av_frame_free(&mQueue.front());
            mQueue.pop_front();
            mReported = false;
        }
        mQueue.push_back(copy);
    }

    // Runs at the start of each feed. A front picture that no state query has reported stays
    // queued, so a caller may feed several chunks before looking, up to the queue limit.
    void popReported() {
        if (mReported && !mQueue.empty()) {
            av_frame_free(&mQueue.front());
            mQueue.pop_front();
        }
        mReported = false;
    }

    void clear() {
        for (AVFrame*& f : mQueue)
            av_frame_free(&f);
        mQueue.clear();
        mReported = false;
    }

    // Both state queries end here, and it has side effects: it fills mPic from the front picture
    // and marks that picture for removal at the next feed. During a header search it does neither,
    // so no picture is used up.
    uint32_t state() {
        uint32_t flags = 0;
        if (mHeaderSearch)
            return mSeqKnown ? (SEQ_HDR_FLAG | PARSE_DONE_FLAG) : 0;
        if (mSeqKnown)
            flags |= SEQ_HDR_FLAG;
        if (!mQueue.empty()) {
            const AVFrame* f = mQueue.front();
            flags |= PARSE_DONE_FLAG | PIC_DECODED_FLAG | PIC_FULL_FLAG | PIC_VALID_FLAG;
            const bool damaged = f->decode_error_flags != 0 || (f->flags & AV_FRAME_FLAG_CORRUPT);
            if (damaged)
                flags |= PIC_ERROR_FLAG;
            mPic.picture_type = f->pict_type == AV_PICTURE_TYPE_I ? 1 : f->pict_type == AV_PICTURE_TYPE_P ? 2
                                : f->pict_type == AV_PICTURE_TYPE_B ? 3 : 0;
            mPic.interlaced = f->interlaced_frame;
            mPic.top_field_first = f->top_field_first;
            mPic.error = damaged ? 1 : 0;
            mReported = true;
        }
        return flags;
    }

    // Scales and converts the front picture to the size the caller set in the record. It does not
    // take the picture off the queue, so the same one can be read again, in another size if
    // wanted. Returns 1 when nothing is queued or the record is not a usable UYVY target.
    uint32_t picture(frame_tt* out) {
        if (!out || mQueue.empty() || out->four_cc != UYVY || !out->plane[0] || out->width <= 0 ||
            out->height <= 0 || out->width > 16384 || out->height > 16384)
            return 1;
        const AVFrame* f = mQueue.front();
        if (f->width <= 0 || f->height <= 0)
            return 1;
        // Reuses the scaler while sizes and format stay the same and builds a new one when they
        // change; the old one is freed by the call, so the result must replace mSws.
        mSws = sws_getCachedContext(mSws, f->width, f->height, AVPixelFormat(f->format), out->width, out->height,
                                    AV_PIX_FMT_UYVY422, SWS_BICUBIC, nullptr, nullptr, nullptr);
        if (!mSws)
            return 1;
        uint8_t* dst[4] = {out->plane[0], nullptr, nullptr, nullptr};
        // UYVY takes two bytes a pixel, so a 1920 pixel line without a given stride is 3840 bytes.
        int dstStride[4] = {out->stride[0] > 0 ? out->stride[0] : out->width * 2, 0, 0, 0};
        return sws_scale(mSws, f->data, f->linesize, 0, f->height, dst, dstStride) > 0 ? 0 : 1;
    }

    AVCodecID mId;
    std::deque<AVFrame*> mQueue;
    bool mReported = false; // the front picture was reported by a state query; the next feed drops it
    bool mDrained = false;
    bool mHeaderSearch = false;
    // Set when a feed leaves the codec with a picture size, and not cleared afterwards.
    bool mSeqKnown = false;
    seq_params_t mSeq{};
    pic_params_t mPic{};
    SwsContext* mSws = nullptr;
};

// ---- audio ---------------------------------------------------------------------------------------

class AudioDecoder : public Decoder {
public:
    // The settings start with the stream's own channel layout as output, and a table that sends
    // each of the six positions to its own slot (position 0 to slot 1, up to position 5 to slot
    // 6).
    explicit AudioDecoder(AVCodecID id) : mId(id) {
        std::memset(&mAc3Info, 0, sizeof mAc3Info);
        std::memset(&mAacInfo, 0, sizeof mAacInfo);
        std::memset(&mSettings, 0, sizeof mSettings);
        mSettings.output_word_size = 16;
        mSettings.match_input_mode = 1;
        mSettings.output_lfe = 1;
        mSettings.num_output_channels = 6;
        for (int i = 0; i < 6; ++i)
            mSettings.channel_table[i] = i + 1;
    }
    ~AudioDecoder() override {
        swr_free(&mSwr);
        av_channel_layout_uninit(&mSwrIn);
        av_channel_layout_uninit(&mSwrOut);
    }
    bool open() { return openCodec(mId); }

protected:
    uint32_t copybytes(const uint8_t* data, uint32_t size) override {
        // The output record of PARSE_FRAMES serves the one feed that follows it: the caller's record
        // may be gone by the next call.
        mOut = mNextOut;
        mNextOut = nullptr;
        const uint32_t used = feed(data, size);
        mOut = nullptr;
        return used;
    }

    // Handles at most one frame a call and returns the bytes it used, so the caller repeats with
    // the rest. Bytes before a header, a header search and a frame are each separate steps with
    // their own return. mState is cleared first and therefore tells about this call alone.
    uint32_t feed(const uint8_t* data, uint32_t size) {
        mState = 0;
        if (mOut)
            mOut->size = 0;
        if (!data || size == 0)
            return 0;
        if (mHeaderSearch)
            return searchHeader(data, size);
        // Raw AAC frames have no sync word or length, so the caller must pass exactly one whole
        // frame a call.
        if (mRaw) {
            decodeFrame(data, size);
            return size;
        }
        if (!mHold.empty()) {
            // Completes a frame begun earlier. With a 768 byte frame of which 500 bytes came
            // first, this takes at most 268 and leaves the rest of the chunk to the next call.
            const uint32_t take = std::min<uint32_t>(uint32_t(mHoldNeed - mHold.size()), size);
            mHold.insert(mHold.end(), data, data + take);
            if (mHold.size() == mHoldNeed) {
                decodeFrame(mHold.data(), uint32_t(mHold.size()));
                mHold.clear();
            }
            return take;
        }
        const uint32_t at = findSync(data, size);
        if (at > 0)
            return at; // bytes before a frame header are skipped
        const uint32_t frameSize = headerSize(data, size);
        if (frameSize == 0)
            return size < 8 ? size : 1; // a header cut at the chunk's end, or a false sync word

        if (frameSize <= size) {
            decodeFrame(data, frameSize);
            return frameSize;
        }
        // The chunk ends inside the frame: all of it is kept, and the next feeds go to the held
        // frame before any new sync search.
        mHold.assign(data, data + size);
        mHoldNeed = frameSize;
        return size;
    }

    uint32_t auxinfo(uint32_t offs, uint32_t id, void* ptr, uint32_t size) override {
        switch (id) {
        case PARSE_OPTIONS:
            mOptions = offs;
            return 0;
        case PARSE_INIT:
            if (mCtx)
                avcodec_flush_buffers(mCtx);
            // A half-collected frame must not be joined to bytes from a new position in the
            // stream.
            mHold.clear();
            mHeaderSearch = false;
            mState = 0;
            return 0;
        case PARSE_AUD_HDR:
            mHeaderSearch = true;
            return 0;
        case INIT_FRAME_PARSER:
            mHeaderSearch = false;
            return initFrameParser(ptr, size) ? 0 : 1;
        case PARSE_FRAMES:
            mHeaderSearch = false;
            mNextOut = static_cast<decoded_buffer_t*>(ptr);
            // The record's size field has two meanings: the capacity on the way in, the bytes
            // written on the way out. The capacity is saved now because the feed sets the field to
            // 0, so the caller must set it again before each PARSE_FRAMES. With a null record the
            // next feed decodes but delivers no samples.
            mCapacity = (mNextOut && mNextOut->buffer) ? mNextOut->size : 0;
            return 0;
        case GET_PARSE_STATE:
        case CLEAN_PARSE_STATE:
            return mState;
        case GET_PIC_PARAMSP:
            if (!ptr)
                return 1;
            *static_cast<const void**>(ptr) = mId == AV_CODEC_ID_AC3 ? static_cast<const void*>(&mAc3Info)
                                                                     : static_cast<const void*>(&mAacInfo);
            return 0;
        case GET_PARSE_SETTINGS:
            if (mId != AV_CODEC_ID_AC3 || !ptr || size < sizeof mSettings)
                return 1;
            std::memcpy(ptr, &mSettings, sizeof mSettings);
            return 0;
        case PUT_PARSE_SETTINGS: {
            if (mId != AV_CODEC_ID_AC3 || !ptr || size < sizeof mSettings)
                return 1;
            // Checked in a local copy, so refused settings leave the current ones untouched. Table
            // entries are slots counted from 1, and 0 mutes a position.
            dd_parser_settings s;
            std::memcpy(&s, ptr, sizeof s);
            if (s.num_output_channels < 1 || s.num_output_channels > 6)
                return 1;
            for (int v : s.channel_table)
                if (v < 0 || v > 6)
                    return 1;
            mSettings = s;
            swr_free(&mSwr);
            return 0;
        }
        default:
            return 1;
        }
    }

private:
    // Chooses between AAC with ADTS headers and raw AAC, reopening the codec for either. AC-3
    // needs no choice and keeps the codec it was created with.
    bool initFrameParser(void* ptr, uint32_t size) {
        mRaw = false;
        if (mId != AV_CODEC_ID_AAC)
            return mCtx != nullptr;
        aac_decoder_config config;
        std::memset(&config, 0xFF, sizeof config);
        if (ptr && size >= sizeof config)
            std::memcpy(&config, ptr, sizeof config);
        if (config.bitstream_format != AAC_BITSTREAM_RAW)
            return openCodec(mId);
        // Raw frames carry no header: the configuration of an AAC-LC stream is made from the rate and
        // the channel count.
        static const int rates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000, 7350};
        int index = -1;
        for (int i = 0; i < 13; ++i)
            if (rates[i] == config.sampling_rate)
                index = i;
        if (index < 0 || config.channels < 1 || config.channels > 7)
            return false;
        // Five bits of object type (2, AAC-LC), four of rate index, four of channel configuration
        // and three zero bits. For 48000 Hz (index 3) and 2 channels this is 0x1000 + 0x180 + 0x10
        // = 0x1190, stored as 0x11 0x90.
        const uint16_t asc = uint16_t(2 << 11 | index << 7 | config.channels << 3);
        const uint8_t extradata[2] = {uint8_t(asc >> 8), uint8_t(asc)};
        mRaw = true;
        return openCodec(mId, extradata, 2);
    }

    // Returns the offset of the first plausible frame header, or n when there is none. A sync word
    // alone can occur inside frame data, so the header behind it must be valid too, unless fewer
    // than 8 bytes are left to judge it by.
    uint32_t findSync(const uint8_t* d, uint32_t n) const {
        for (uint32_t i = 0; i + 1 < n; ++i) {
            // The mask 0xF6 ignores the MPEG version and checksum bits but wants the layer bits to
            // be zero: 0xF1 and 0xF9 pass, while 0xFB, an MP3 header, does not.
            if (mId == AV_CODEC_ID_AC3 ? (d[i] == 0x0B && d[i + 1] == 0x77) : (d[i] == 0xFF && (d[i + 1] & 0xF6) == 0xF0))
                if (headerSize(d + i, n - i) > 0 || n - i < 8)
                    return i;
        }
        // A last byte that could be the first half of a sync word is left unused, so that the
        // caller offers it again with what follows.
        return n > 0 && (mId == AV_CODEC_ID_AC3 ? d[n - 1] == 0x0B : d[n - 1] == 0xFF) ? n - 1 : n;
    }

    // The frame size a valid header at d announces, 0 when d holds no valid header.
    uint32_t headerSize(const uint8_t* d, uint32_t n) const {
        // learnHeader reads up to the eighth byte, so a header counts as valid only when that many
        // are there.
        if (n < 8)
            return 0;
        if (mId == AV_CODEC_ID_AC3) {
            uint8_t bsid = 0;
            uint16_t frameSize = 0;
            if (av_ac3_parse_header(d, n, &bsid, &frameSize) < 0 || frameSize < 8)
                return 0;
            return frameSize;
        }
        if (d[0] != 0xFF || (d[1] & 0xF6) != 0xF0)
            return 0;
        // The 13-bit ADTS frame length, header included, spread over three bytes. With d[3] =
        // 0x80, d[4] = 0x2E and d[5] = 0x7F it is 0 + 368 + 3 = 371.
        const uint32_t length = uint32_t(d[3] & 3) << 11 | uint32_t(d[4]) << 3 | d[5] >> 5;
        const int rateIndex = (d[2] >> 2) & 0xF;
        // A frame cannot be shorter than its 7 byte header, and the rate index must stay below 13
        // because learnHeader uses it to index a table of 13 rates.
        return (length >= 7 && rateIndex < 13) ? length : 0;
    }

    // Reads the header but does not use it up: the return value stops in front of it, so the same
    // frame can be fed again for decoding. A chunk without a complete header is used up whole.
    uint32_t searchHeader(const uint8_t* data, uint32_t size) {
        const uint32_t at = findSync(data, size);
        if (at >= size || headerSize(data + at, size - at) == 0)
            return size;
        learnHeader(data + at, size - at);
        mState = PARSE_DONE_FLAG;
        return at;
    }

    // Fills the info record from a header that headerSize() has already accepted; the table
    // lookups rely on that check.
    void learnHeader(const uint8_t* d, uint32_t) {
        if (mId == AV_CODEC_ID_AC3) {
            static const int rates[] = {48000, 44100, 32000, 0};
            static const int channelsOf[] = {2, 1, 2, 3, 3, 4, 4, 5};
            static const int kbits[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 448, 512, 576, 640};
            std::memcpy(mAc3Info.header, d, 7);
            mAc3Info.fscod = d[4] >> 6;
            mAc3Info.frmsizecod = d[4] & 0x3F;
            const int acmod = d[6] >> 5;
            // lfeon follows the mix levels the coding mode carries.
            int bit = 3;
            if ((acmod & 1) && acmod != 1)
                bit += 2;
            if (acmod & 4)
                bit += 2;
            if (acmod == 2)
                bit += 2;
            const uint16_t w = uint16_t(d[6] << 8 | d[7]);
            // For coding mode 7 (three front, two surround) both mix levels are present, so bit is
            // 3 + 2 + 2 = 7, the lowest bit of d[6]. If it is set, the channel count is 5 + 1 = 6.
            const int lfeon = (w >> (15 - bit)) & 1;
            mAc3Info.acmod = acmod;
            mAc3Info.audioRate = rates[mAc3Info.fscod];
            mAc3Info.sampleSize = 16;
            // Two neighbouring size codes share a bit rate, hence the halving: code 28 gives entry
            // 14, 384000 bit/s.
            mAc3Info.audioBitrate = mAc3Info.frmsizecod / 2 < 19 ? kbits[mAc3Info.frmsizecod / 2] * 1000 : 0;
            mAc3Info.bytesPerSample = 2;
            mAc3Info.channels = channelsOf[acmod] + lfeon;
            mAc3Info.samplesInFrame = 1536;
            mAc3Info.bytesInFrame = int32_t(headerSize(d, 8));
        } else {
            static const int rates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000, 7350};
            mAacInfo.sampling_rate = rates[(d[2] >> 2) & 0xF];
            // The channel configuration straddles two bytes. With d[2] = 0x4C and d[3] = 0x80 it
            // is 2; the same d[2] gives rate index 3 (48000) and object type 1 + 1 = 2.
            // Configuration 7 stands for eight channels.
            const int config = (d[2] & 1) << 2 | d[3] >> 6;
            mAacInfo.channels = config == 7 ? 8 : config;
            mAacInfo.object_type = (d[2] >> 6) + 1;
            mAacInfo.samples = 1024;
            mAacInfo.bytes = int32_t(headerSize(d, 8));
        }
    }

    // Reports a frame as done whether or not the codec accepts it. The header is read first, so
    // that convert() can then replace its figures with those of the samples really delivered.
    void decodeFrame(const uint8_t* data, uint32_t size) {
        mState = PARSE_DONE_FLAG;
        if (mId == AV_CODEC_ID_AC3 && size >= 8)
            learnHeader(data, size);
        else if (!mRaw && size >= 8)
            learnHeader(data, size);
        else
            mAacInfo.bytes = int32_t(size);
        decode(data, size, [this](AVFrame* f) { convert(f); });
    }

    // Interleaved 16-bit samples of the frame, down-mixed and routed as the settings say, appended to
    // the caller's record as far as it holds them.
    void convert(const AVFrame* f) {
        if (!mOut || !mOut->buffer || f->nb_samples <= 0)
            return;
        AVChannelLayout outLayout;
        if (mId == AV_CODEC_ID_AC3 && !mSettings.match_input_mode) {
            if (mSettings.num_output_channels == 1)
                outLayout = AV_CHANNEL_LAYOUT_MONO;
            else if (mSettings.num_output_channels == 2)
                outLayout = AV_CHANNEL_LAYOUT_STEREO;
            else
                av_channel_layout_default(&outLayout, mSettings.num_output_channels);
        } else if (av_channel_layout_copy(&outLayout, &f->ch_layout) < 0) {
            return;
        }
        // Rebuilt only when the input or output form changes. Input and output rates are equal, so
        // this converts sample format and layout without changing the number of samples.
        if (!mSwr || av_channel_layout_compare(&mSwrIn, &f->ch_layout) != 0 || mSwrRate != f->sample_rate ||
            mSwrFormat != f->format || av_channel_layout_compare(&mSwrOut, &outLayout) != 0) {
            swr_free(&mSwr);
            if (swr_alloc_set_opts2(&mSwr, &outLayout, AV_SAMPLE_FMT_S16, f->sample_rate, const_cast<AVChannelLayout*>(&f->ch_layout),
                                    AVSampleFormat(f->format), f->sample_rate, 0, nullptr) < 0 ||
                swr_init(mSwr) < 0) {
                swr_free(&mSwr);
                av_channel_layout_uninit(&outLayout);
                return;
            }
            av_channel_layout_uninit(&mSwrIn);
            av_channel_layout_uninit(&mSwrOut);
            av_channel_layout_copy(&mSwrIn, &f->ch_layout);
            av_channel_layout_copy(&mSwrOut, &outLayout);
            mSwrRate = f->sample_rate;
            mSwrFormat = f->format;
        }
        const int channels = outLayout.nb_channels;
        std::vector<int16_t> pcm(size_t(f->nb_samples) * size_t(channels) + 64);
        uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(pcm.data())};
        const int samples = swr_convert(mSwr, dst, f->nb_samples, const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
        if (samples <= 0) {
            av_channel_layout_uninit(&outLayout);
            return;
        }
        std::vector<int16_t> routed;
        const int16_t* src = pcm.data();
        int outChannels = channels;
        if (mId == AV_CODEC_ID_AC3 && mSettings.use_channel_table) {
            outChannels = mSettings.match_input_mode ? channels : mSettings.num_output_channels;
            routed.assign(size_t(samples) * size_t(outChannels), 0);
            // Copies each channel to the slot the table gives it; slots nobody claims stay silent
            // from the assign above. A table entry of 3 for the centre puts it in the third output
            // channel. Entries of 0, or beyond the output count, drop the channel, and of two
            // channels sent to one slot the later wins.
            for (int c = 0; c < channels; ++c) {
                const int position = positionOf(av_channel_layout_channel_from_index(&outLayout, unsigned(c)));
                const int to = position >= 0 ? mSettings.channel_table[position] - 1 : -1;
                if (to < 0 || to >= outChannels)
                    continue;
                for (int s = 0; s < samples; ++s)
                    routed[size_t(s) * size_t(outChannels) + size_t(to)] = pcm[size_t(s) * size_t(channels) + size_t(c)];
            }
            src = routed.data();
        }
        av_channel_layout_uninit(&outLayout);
        const uint64_t bytes = uint64_t(samples) * uint64_t(outChannels) * 2;
        // Room is counted from what earlier frames of this feed wrote. A frame of 1536 stereo
        // samples needs 6144 bytes; with 4096 free, 4096 are written and the rest is not kept for
        // a later call.
        const uint64_t room = mCapacity > mOut->size ? mCapacity - mOut->size : 0;
        const uint64_t n = std::min(bytes, room) & ~uint64_t(1);
        std::memcpy(mOut->buffer + mOut->size, src, size_t(n));
        mOut->size += n;
        if (mId == AV_CODEC_ID_AAC) {
            // The decoded figures take precedence over the header: with spectral band replication,
            // an ADTS header may give half the rate that comes out.
            mAacInfo.sampling_rate = f->sample_rate;
            mAacInfo.channels = outChannels;
            mAacInfo.samples = samples;
        } else {
            mAc3Info.channels = outChannels;
        }
    }

    // The index into channel_table, in the order left, centre, right, left surround, right
    // surround, LFE. Side and back pairs both count as surrounds because layouts name them
    // differently; other channels have no position and are dropped by the routing.
    static int positionOf(AVChannel c) {
        switch (c) {
        case AV_CHAN_FRONT_LEFT: return 0;
        case AV_CHAN_FRONT_CENTER: return 1;
        case AV_CHAN_FRONT_RIGHT: return 2;
        case AV_CHAN_SIDE_LEFT:
        case AV_CHAN_BACK_LEFT: return 3;
        case AV_CHAN_SIDE_RIGHT:
        case AV_CHAN_BACK_RIGHT: return 4;
        case AV_CHAN_LOW_FREQUENCY: return 5;
        default: return -1;
        }
    }

    AVCodecID mId;
    bool mHeaderSearch = false;
    bool mRaw = false;
    uint32_t mState = 0;
    decoded_buffer_t* mNextOut = nullptr;
    decoded_buffer_t* mOut = nullptr; // during a feed only
    // Bytes the caller's buffer holds, taken at PARSE_FRAMES.
    uint64_t mCapacity = 0;
    std::vector<uint8_t> mHold; // a frame begun in an earlier chunk
    // The full size of the frame in mHold; meaningful only while mHold is not empty.
    size_t mHoldNeed = 0;
    ac3_frame_info mAc3Info;
    aac_frame_info mAacInfo;
    dd_parser_settings mSettings;
    SwrContext* mSwr = nullptr;
    AVChannelLayout mSwrIn{};
    AVChannelLayout mSwrOut{};
    int mSwrRate = 0;
    int mSwrFormat = -1;
};

// On success the caller owns the decoder through the returned record and must end it with the
// record's free operation. Null when memory is short or the codec cannot be opened.
template <class D> bufstream_tt* openDecoder(AVCodecID id) {
    D* d = new (std::nothrow) D(id);
    if (!d)
        return nullptr;
    if (!d->open()) {
        delete d;
        return nullptr;
    }
    return d->record();
}

} // namespace

// This and the open functions below ignore their arguments and differ only in the decoder class
// and the codec they choose.
bufstream_tt* open_MPEGin_Video_stream_ex(void*, int32_t, int32_t) {
    return openDecoder<VideoDecoder>(AV_CODEC_ID_MPEG2VIDEO);
}

bufstream_tt* open_h264in_Video_stream_ex(void*, int32_t, int32_t) {
    return openDecoder<VideoDecoder>(AV_CODEC_ID_H264);
}

bufstream_tt* open_mpeg4in_Video_stream_ex(void*, int32_t, int32_t) {
    return openDecoder<VideoDecoder>(AV_CODEC_ID_MPEG4);
}

bufstream_tt* open_AACin_Audio_stream_ex(void*, int32_t, int32_t) {
    return openDecoder<AudioDecoder>(AV_CODEC_ID_AAC);
}

bufstream_tt* open_DDin_Audio_stream_ex(void*, int32_t, int32_t) {
    return openDecoder<AudioDecoder>(AV_CODEC_ID_AC3);
}
