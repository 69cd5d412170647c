/*
 * Encodes raw pictures to H.264 with libx264 and 16-bit stereo PCM at 48 kHz to AAC, and hands the
 * resulting units to a stream supplied by the caller. Both encoders work alike: create opens the
 * codec and its buffers, a put call feeds input and then drains packets, and flush ends the input
 * and drains what is left. Each drain turns packet times into 27,000,000 ticks a second, fills a
 * record and passes it with the bytes to writeUnit. The stream pointer is kept, not copied, so the
 * stream must stay valid while its encoder is being fed or flushed.
 */
#include <mediacodec/auxinfo.h>
#include <mediacodec/encode.h>
#include <mediacodec/frame.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

namespace mc {

namespace {

constexpr int64_t kTicksPerSecond = 27000000;

// An unlisted code gives AV_PIX_FMT_NONE, which H264Encoder::create turns into a null encoder
// before any codec is opened.
AVPixelFormat pixelFormat(uint32_t fourcc) {
    if (fourcc == mc::fourcc("UYVY"))
        return AV_PIX_FMT_UYVY422;
    if (fourcc == mc::fourcc("I420") || fourcc == mc::fourcc("IYUV"))
        return AV_PIX_FMT_YUV420P;
    if (fourcc == mc::fourcc("YUY2"))
        return AV_PIX_FMT_YUYV422;
    if (fourcc == mc::fourcc("BGR3"))
        return AV_PIX_FMT_BGR24;
    return AV_PIX_FMT_NONE;
}

// Writes one access unit and its record into the caller's stream; false when the stream refuses.
bool writeUnit(bufstream_tt* out, const uint8_t* data, uint32_t size, uint32_t infoId, void* record,
               uint32_t recordSize) {
    // The request and confirm callbacks are both required, while auxinfo is optional: without it
    // the bytes still go out and the result is still true.
    if (!out || !out->request || !out->confirm)
        return false;
    uint8_t* region = out->request(out, size);
    if (!region)
        return false;
    std::memcpy(region, data, size);
    // Confirm comes after the copy, so the stream is told of the bytes only once they are in the
    // region it gave out.
    out->confirm(out, size);
    // The record lives on the stack of the calling drain, so the callback has to finish with it or
    // copy it before returning.
    if (out->auxinfo)
        out->auxinfo(out, 0, infoId, record, recordSize);
    return true;
}

// Builds and opens a context that the caller must free; null means bad settings or a failed open.
// The numeric checks come first because the rate is inverted below and must not be zero.
AVCodecContext* openH264(const H264EncoderSettings& s, bool globalHeader) {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec || s.width <= 0 || s.height <= 0 || s.frameRate <= 0 || s.bitRate <= 0)
        return nullptr;
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    if (!ctx)
        return nullptr;
    // The rate becomes a fraction and the time base its inverse, so one time unit is one picture:
    // 29.97 gives 2997/100 and a time base of 100/2997. That is why a plain picture counter can
    // serve as pts.
    const AVRational rate = av_d2q(s.frameRate, 100000);
    ctx->width = s.width;
    ctx->height = s.height;
    ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    ctx->time_base = av_inv_q(rate);
    ctx->framerate = rate;
    ctx->bit_rate = s.bitRate;
    ctx->rc_max_rate = s.bitRate;
    // With no buffer size given, the buffer holds one second at the target rate: 4,000,000 bits
    // for 4,000,000 bits a second.
    ctx->rc_buffer_size = s.vbvBufferSize > 0 ? s.vbvBufferSize : s.bitRate;
    // The key interval is set in seconds but the codec counts pictures: 25 a second for 2 seconds
    // gives 50. The floor of 1 covers a zero or very short interval.
    ctx->gop_size = std::max(1, static_cast<int>(std::lround(s.frameRate * s.keyIntervalSeconds)));
    // Without B-frames packets come out in picture order, and drain can label each one as either
    // key (1) or predicted (2).
    ctx->max_b_frames = 0;
    ctx->thread_count = encodeThreads(s);
    // With this flag the parameter sets go to extradata instead of into the stream. parameterSets
    // needs them there; create passes false so that the stream carries them itself.
    if (globalHeader)
        ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // Preset and tune are x264 private options read when the codec opens, so they must be set
    // before avcodec_open2.
    av_opt_set(ctx->priv_data, "preset", videoTypePreset(s.videoType), 0);
    // This tune turns off lookahead and frame threading, so a picture's packet does not wait for
    // later pictures.
    av_opt_set(ctx->priv_data, "tune", "zerolatency", 0);
    if (avcodec_open2(ctx, codec, nullptr) < 0) {
        avcodec_free_context(&ctx);
        return nullptr;
    }
    return ctx;
}

} // namespace

int encodeThreads(const H264EncoderSettings& s) {
    if (s.threads > 0)
        return s.threads;
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown; the clamp makes that 1 and also
    // caps large machines at 4. An explicit thread setting above is not capped.
    return static_cast<int>(std::clamp(cores, 1u, 4u));
}

const char* videoTypePreset(int videoType) {
    switch (videoType) {
    case 1:
        return "veryfast";
    case 2:
        return "faster";
    case 11:
        return "superfast";
    case 9:
        return "ultrafast";
    default:
        return "veryfast";
    }
}

// ---- H.264 ----

struct H264Encoder::Impl {
    AVCodecContext* ctx = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* sws = nullptr;
    AVPixelFormat inFormat = AV_PIX_FMT_NONE;
    int inWidth = 0, inHeight = 0;
    // Index of the next picture, used as its pts. The lending and copying paths share it, so times
    // run on when putFrame changes from one to the other.
    int64_t next = 0;
    // Pictures already in the encoder's format and size go to it as they are: the encoder copies each
    // into a picture of its own as it takes it, so a copy of ours before it (3 MB a 1080p picture)
    // would be a second one. `direct` lends the caller's planes for one putFrame.
    AVFrame* direct = nullptr;
    // Set once in create; putLent can clear it, and nothing sets it again.
    bool lendable = false;
    // The FFmpeg free functions used here accept null, so create can return early at any step and
    // leave a half-built Impl to this destructor.
    ~Impl() {
        sws_freeContext(sws);
        av_packet_free(&packet);
        av_frame_free(&direct);
        av_frame_free(&frame);
        avcodec_free_context(&ctx);
    }
};

// Opens a throwaway encoder just to read the headers it makes at open time; no picture is encoded.
// The sets match the stream only if the same settings are later given to create.
bool H264Encoder::parameterSets(const H264EncoderSettings& settings, std::vector<uint8_t>& out) {
    AVCodecContext* ctx = openH264(settings, true);
    if (!ctx)
        return false;
    out.assign(ctx->extradata, ctx->extradata + ctx->extradata_size);
    avcodec_free_context(&ctx);
    return !out.empty();
}

std::unique_ptr<H264Encoder> H264Encoder::create(const H264EncoderSettings& settings, bufstream_tt* out) {
    std::unique_ptr<H264Encoder> encoder(new H264Encoder());
    encoder->mSettings = settings;
    encoder->mOut = out;
    encoder->mImpl.reset(new Impl());
    Impl& d = *encoder->mImpl;
    d.inFormat = pixelFormat(settings.inputFourcc);
    // An input size of zero or less means the input already has the encoded size.
    d.inWidth = settings.inputWidth > 0 ? settings.inputWidth : settings.width;
    d.inHeight = settings.inputHeight > 0 ? settings.inputHeight : settings.height;
    if (d.inFormat == AV_PIX_FMT_NONE)
        return nullptr;
    d.ctx = openH264(settings, false);
    d.frame = av_frame_alloc();
    d.packet = av_packet_alloc();
    if (!d.ctx || !d.frame || !d.packet)
        return nullptr;
    d.frame->format = AV_PIX_FMT_YUV420P;
    d.frame->width = settings.width;
    d.frame->height = settings.height;
    if (av_frame_get_buffer(d.frame, 32) < 0)
        return nullptr;
    d.sws = sws_getContext(d.inWidth, d.inHeight, d.inFormat, settings.width, settings.height, AV_PIX_FMT_YUV420P,
                           SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!d.sws)
        return nullptr;
    // Lending needs the same format and size, and even sides: the caller's chroma planes are taken
    // as exactly half the luma size, whereas FFmpeg rounds odd sides up.
    d.lendable = d.inFormat == AV_PIX_FMT_YUV420P && d.inWidth == settings.width &&
                 d.inHeight == settings.height && settings.width % 2 == 0 && settings.height % 2 == 0;
    if (d.lendable && !(d.direct = av_frame_alloc()))
        return nullptr;
    return encoder;
}

H264Encoder::~H264Encoder() = default;

namespace {
// The caller's memory stays the caller's: nothing is freed when the last reference goes.
void keepCallersPicture(void*, uint8_t*) {}
} // namespace

// Wraps the caller's planes in `direct` without copying. Call it only while lendable is set, since
// `direct` is allocated only in that case.
int H264Encoder::putLent(const uint8_t* picture, int stride) {
    Impl& d = *mImpl;
    const int s = stride > 0 ? stride : d.inWidth;
    const size_t lumaBytes = static_cast<size_t>(s) * d.inHeight;
    // One luma plane plus two quarter-size chroma planes, back to back: stride 1920 and height
    // 1080 give 2,073,600 + 2 * 518,400 = 3,110,400 bytes.
    const size_t bytes = lumaBytes + 2 * static_cast<size_t>(s / 2) * (d.inHeight / 2);
    AVFrame* f = d.direct;
    f->format = AV_PIX_FMT_YUV420P;
    f->width = mSettings.width;
    f->height = mSettings.height;
    // The buffer gives the frame a reference count, so the encoder can take a reference instead of
    // copying. The read-only flag makes code that wants to write take its own copy first.
    f->buf[0] = av_buffer_create(const_cast<uint8_t*>(picture), bytes, keepCallersPicture, nullptr,
                                 AV_BUFFER_FLAG_READONLY);
    if (!f->buf[0])
        return -1;
    f->data[0] = const_cast<uint8_t*>(picture);
    f->data[1] = f->data[0] + lumaBytes;
    f->data[2] = f->data[1] + static_cast<size_t>(s / 2) * (d.inHeight / 2);
    f->linesize[0] = s;
    f->linesize[1] = f->linesize[2] = s / 2;
    f->pts = d.next++;
    // A reference of our own across the encoder's, to see whether it let go of the picture.
    AVBufferRef* watch = av_buffer_ref(f->buf[0]);
    // If the extra reference could not be made, the picture is not sent, because there would be no
    // way to tell whether it was kept. Once `direct` is released, a count above 1 means someone
    // besides `watch` still holds it.
    int r = watch && avcodec_send_frame(d.ctx, f) >= 0 ? 0 : -1;
    // This drops the frame's own reference and resets its fields, which is why format, size and
    // planes are filled in again on every call.
    av_frame_unref(f);
    if (r == 0)
        r = drain();
    // The encoder takes a picture as it is sent and packets are drained until it asks for more, so it
    // holds none on return; one that did would read the caller's memory after this call. Such a codec
    // library gets our own copy of every picture from now on.
    if (watch && av_buffer_get_ref_count(watch) > 1)
        d.lendable = false;
    av_buffer_unref(&watch);
    return r;
}

int H264Encoder::putFrame(const uint8_t* picture, int stride) {
    Impl& d = *mImpl;
    if (!picture)
        return -1;
    if (d.lendable && stride >= 0)
        return putLent(picture, stride);
    // The encoder may still hold a reference to the last picture sent from this frame; in that
    // case the frame gets a new buffer, so scaling does not overwrite it.
    if (av_frame_make_writable(d.frame) < 0)
        return -1;
    const uint8_t* planes[4] = {picture, nullptr, nullptr, nullptr};
    int strides[4] = {stride, 0, 0, 0};
    if (d.inFormat == AV_PIX_FMT_YUV420P) {
        // A stride of 0 means tightly packed rows. U follows Y directly and V follows U, each with
        // half the luma stride.
        const int s = stride > 0 ? stride : d.inWidth;
        strides[0] = s;
        strides[1] = strides[2] = s / 2;
        planes[1] = picture + static_cast<size_t>(s) * d.inHeight;
        planes[2] = planes[1] + static_cast<size_t>(s / 2) * (d.inHeight / 2);
    } else if (stride == 0) {
        // Tight packed rows take 3 bytes a pixel for BGR24 and 2 for the 4:2:2 formats: a width of
        // 1920 gives 5760 or 3840.
        strides[0] = d.inWidth * (d.inFormat == AV_PIX_FMT_BGR24 ? 3 : 2);
    } else if (stride < 0) {
        // Rows stored bottom-up: start at the last row.
        planes[0] = picture + static_cast<ptrdiff_t>(-stride) * (d.inHeight - 1);
    }
    sws_scale(d.sws, planes, strides, 0, d.inHeight, d.frame->data, d.frame->linesize);
    d.frame->pts = d.next++;
    if (avcodec_send_frame(d.ctx, d.frame) < 0)
        return -1;
    return drain();
}

int H264Encoder::drain() {
    Impl& d = *mImpl;
    while (true) {
        const int r = avcodec_receive_packet(d.ctx, d.packet);
        // EAGAIN means the encoder wants another picture, and EOF that a flush has finished; both
        // are normal ends of draining.
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            return 0;
        if (r < 0)
            return -1;
        // Packet times count pictures, so they are scaled by the ticks per picture: at 25 a second
        // that is 1,080,000, and picture 3 gets 3,240,000. Rounding happens after the
        // multiplication, so fractional ticks do not add up over time.
        const double tick = static_cast<double>(kTicksPerSecond) / mSettings.frameRate;
        AccessUnitRecord record{};
        record.length = static_cast<uint32_t>(d.packet->size);
        record.keyFrame = (d.packet->flags & AV_PKT_FLAG_KEY) ? 1 : 0;
        record.pictureType = record.keyFrame ? 1 : 2;
        record.pts = static_cast<int64_t>(std::llround(static_cast<double>(d.packet->pts) * tick));
        record.dts = static_cast<int64_t>(std::llround(static_cast<double>(d.packet->dts) * tick));
        writeUnit(mOut, d.packet->data, static_cast<uint32_t>(d.packet->size), AUX_VIDEO_AU, &record, sizeof record);
        av_packet_unref(d.packet);
    }
}

// A rate of zero or less is refused before anything changes. A buffer size of zero or less again
// means one second at the new rate.
int H264Encoder::updateBitRate(int bitRate, int vbvBufferSize) {
    if (bitRate <= 0)
        return -1;
    // libx264 takes the new rate and buffer with the next picture.
    mImpl->ctx->bit_rate = bitRate;
    mImpl->ctx->rc_max_rate = bitRate;
    mImpl->ctx->rc_buffer_size = vbvBufferSize > 0 ? vbvBufferSize : bitRate;
    mSettings.bitRate = bitRate;
    mSettings.vbvBufferSize = vbvBufferSize;
    return 0;
}

int H264Encoder::flush() {
    // A null picture marks the end of input. The codec then refuses further pictures, so flush
    // belongs at the end of the encoder's life.
    if (avcodec_send_frame(mImpl->ctx, nullptr) < 0)
        return -1;
    return drain();
}

// ---- AAC ----

struct AacEncoder::Impl {
    AVCodecContext* ctx = nullptr;
    SwrContext* swr = nullptr;
    AVAudioFifo* fifo = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    // Counts samples rather than frames, matching the 1/48000 time base.
    int64_t next = 0;
    ~Impl() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        if (fifo)
            av_audio_fifo_free(fifo);
        swr_free(&swr);
        avcodec_free_context(&ctx);
    }
};

std::unique_ptr<AacEncoder> AacEncoder::create(int bitRate, bufstream_tt* out) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec || bitRate <= 0)
        return nullptr;
    std::unique_ptr<AacEncoder> encoder(new AacEncoder());
    encoder->mOut = out;
    encoder->mImpl.reset(new Impl());
    Impl& d = *encoder->mImpl;
    d.ctx = avcodec_alloc_context3(codec);
    if (!d.ctx)
        return nullptr;
    d.ctx->sample_rate = 48000;
    d.ctx->sample_fmt = AV_SAMPLE_FMT_FLTP;
    d.ctx->bit_rate = bitRate;
    d.ctx->profile = FF_PROFILE_AAC_LOW;
    d.ctx->time_base = AVRational{1, 48000};
    av_channel_layout_default(&d.ctx->ch_layout, 2);
    if (avcodec_open2(d.ctx, codec, nullptr) < 0)
        return nullptr;
    AVChannelLayout stereo;
    av_channel_layout_default(&stereo, 2);
    // Rate and layout are the same on both sides, so only the sample format changes, from
    // interleaved 16-bit to planar float. Each input sample therefore gives one output sample.
    if (swr_alloc_set_opts2(&d.swr, &stereo, AV_SAMPLE_FMT_FLTP, 48000, &stereo, AV_SAMPLE_FMT_S16, 48000, 0,
                            nullptr) < 0 ||
        swr_init(d.swr) < 0)
        return nullptr;
    // 4096 is only the starting capacity; the FIFO grows when more is written.
    d.fifo = av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, 2, 4096);
    d.frame = av_frame_alloc();
    d.packet = av_packet_alloc();
    if (!d.fifo || !d.frame || !d.packet)
        return nullptr;
    d.frame->format = AV_SAMPLE_FMT_FLTP;
    // frame_size is known only after avcodec_open2, so the frame has to be set up after the codec
    // is opened.
    d.frame->nb_samples = d.ctx->frame_size;
    av_channel_layout_copy(&d.frame->ch_layout, &d.ctx->ch_layout);
    d.frame->sample_rate = 48000;
    if (av_frame_get_buffer(d.frame, 0) < 0)
        return nullptr;
    return encoder;
}

AacEncoder::~AacEncoder() = default;

// Accepts PCM of any length and encodes whenever a full frame has gathered. Null is allowed only
// with zero bytes.
int AacEncoder::putBytes(const uint8_t* pcm, uint32_t bytes) {
    Impl& d = *mImpl;
    if (!pcm && bytes)
        return -1;
    // One sample is 4 bytes, 2 for each of two channels. A remainder of 1 to 3 bytes is not
    // carried to the next call, so pass whole samples.
    const int samples = static_cast<int>(bytes / 4);
    if (samples > 0) {
        // Converted in pieces no larger than one frame's worth, so no buffer is sized by the input.
        int done = 0;
        while (done < samples) {
            const int n = std::min(samples - done, d.ctx->frame_size);
            uint8_t* planes[2];
            if (av_samples_alloc(planes, nullptr, 2, n, AV_SAMPLE_FMT_FLTP, 0) < 0)
                return -1;
            const uint8_t* in[1] = {pcm + static_cast<size_t>(done) * 4};
            const int converted = swr_convert(d.swr, planes, n, in, n);
            if (converted > 0)
                av_audio_fifo_write(d.fifo, reinterpret_cast<void**>(planes), converted);
            // Both planes share one allocation that starts at planes[0], so this single free
            // releases them both.
            av_freep(&planes[0]);
            if (converted < 0)
                return -1;
            done += n;
        }
    }
    // Samples short of a full frame wait in the FIFO for the next call. With 1024-sample frames
    // and 480 samples a call, the third call reaches 1440, sends one frame and leaves 416.
    while (av_audio_fifo_size(d.fifo) >= d.ctx->frame_size) {
        if (av_frame_make_writable(d.frame) < 0)
            return -1;
        av_audio_fifo_read(d.fifo, reinterpret_cast<void**>(d.frame->data), d.ctx->frame_size);
        d.frame->pts = d.next;
        d.next += d.ctx->frame_size;
        if (avcodec_send_frame(d.ctx, d.frame) < 0)
            return -1;
        if (drain() < 0)
            return -1;
    }
    return 0;
}

int AacEncoder::drain() {
    Impl& d = *mImpl;
    while (true) {
        const int r = avcodec_receive_packet(d.ctx, d.packet);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            return 0;
        if (r < 0)
            return -1;
        AudioFrameRecord record{};
        record.length = static_cast<uint32_t>(d.packet->size);
        record.samples = static_cast<uint32_t>(d.packet->duration > 0 ? d.packet->duration : d.ctx->frame_size);
        // The encoder starts its times before 0 by its priming samples: the first frame is at 0.
        const int64_t pts = std::max<int64_t>(0, d.packet->pts + d.ctx->initial_padding);
        // Multiplying first matters because a sample lasts 562.5 ticks: 1024 samples give exactly
        // 576,000, whereas dividing first would lose the half.
        record.ticks = pts * kTicksPerSecond / 48000;
        writeUnit(mOut, d.packet->data, static_cast<uint32_t>(d.packet->size), AUX_AUDIO_AU, &record, sizeof record);
        av_packet_unref(d.packet);
    }
}

int AacEncoder::flush() {
    if (avcodec_send_frame(mImpl->ctx, nullptr) < 0)
        return -1;
    return drain();
}

} // namespace mc
