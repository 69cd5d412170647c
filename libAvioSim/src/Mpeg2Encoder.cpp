#include "Mpeg2Encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cstring>

namespace avsim {

const std::uint8_t Mpeg2Encoder::SEQUENCE_END[4] = {0x00, 0x00, 0x01, 0xB7};

// Source pictures made once at the open: the encoder keeps references to the pictures it still
// reorders, and a picture it holds is never written; a free one of the ring is taken for each frame
// instead of a new picture buffer of the coded size per frame.
constexpr int kSourcePictures = 8;
// The average a variable rate aims at, as a share of its peak.
constexpr AVRational kVbrAverage{3, 4};

struct Mpeg2Encoder::Impl {
    AVCodecContext* ctx = nullptr;
    AVFrame* frames[kSourcePictures] = {};
    AVPacket* pkt = nullptr;
    SwsContext* sws = nullptr;
    bool flushed = false;

    // A source picture the encoder no longer holds (null when it holds them all).
    AVFrame* freePicture() {
        for (AVFrame* f : frames)
            if (f && av_frame_is_writable(f))
                return f;
        return nullptr;
    }

    ~Impl() {
        sws_freeContext(sws);
        av_packet_free(&pkt);
        for (AVFrame*& f : frames)
            av_frame_free(&f);
        avcodec_free_context(&ctx);
    }
};

Mpeg2Settings settingsOf(const EncoderSetup& setup, const EncFormat& format) {
    Mpeg2Settings s;
    s.width = setup.codedWidth;
    s.height = setup.codedHeight;
    s.chroma422 = setup.chromaCode == 2;
    s.rateNum = format.rateNum;
    s.rateDen = format.rateDen;
    s.bitRate = setup.bitRate;
    s.vbr = setup.vbrMode != 0;
    s.vbvBits = static_cast<int>(setup.vbvSize);
    s.gop = setup.nPara;
    s.anchor = setup.mPara;
    s.closedGop = setup.gopClosed != 0;
    return s;
}

Mpeg2Encoder::Mpeg2Encoder() = default;
Mpeg2Encoder::~Mpeg2Encoder() = default;

bool Mpeg2Encoder::open(const Mpeg2Settings& s, std::string* error) {
    auto fail = [error](const char* what) {
        if (error)
            *error = what;
        return false;
    };
    impl_.reset(new Impl);
    next_pts_ = 0;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG2VIDEO);
    if (!codec)
        return fail("no mpeg2video encoder");
    AVCodecContext* c = impl_->ctx = avcodec_alloc_context3(codec);
    if (!c)
        return fail("no codec context");
    const AVPixelFormat pix = s.chroma422 ? AV_PIX_FMT_YUV422P : AV_PIX_FMT_YUV420P;
    c->width = s.width;
    c->height = s.height;
    c->pix_fmt = pix;
    c->time_base = AVRational{s.rateDen, s.rateNum};
    c->framerate = AVRational{s.rateNum, s.rateDen};
    // The coded picture always shows 16:9.
    av_reduce(&c->sample_aspect_ratio.num, &c->sample_aspect_ratio.den, 16LL * s.height, 9LL * s.width, 255);
    c->gop_size = s.gop;
    c->max_b_frames = s.anchor > 1 ? s.anchor - 1 : 0;
    // The preset's rate is the stream's peak, which its sequence header carries (rc_max_rate). A constant
    // rate holds the average at the peak (the minimum too); a variable one aims below it, as FFmpeg's rate
    // control can reach an average only where the peak leaves it room.
    c->rc_max_rate = s.bitRate;
    if (s.vbr) {
        c->bit_rate = s.bitRate * kVbrAverage.num / kVbrAverage.den;
    } else {
        c->bit_rate = s.bitRate;
        c->rc_min_rate = s.bitRate;
    }
    c->rc_buffer_size = s.vbvBits;
    c->flags |= AV_CODEC_FLAG_INTERLACED_DCT | AV_CODEC_FLAG_INTERLACED_ME;
    if (s.closedGop)
        c->flags |= AV_CODEC_FLAG_CLOSED_GOP;
    c->thread_count = s.threads;
    c->thread_type = FF_THREAD_SLICE;
    // GOPs keep their length: no extra I pictures on scene changes.
    av_opt_set_int(c->priv_data, "sc_threshold", 1000000000, 0);
    if (avcodec_open2(c, codec, nullptr) < 0)
        return fail("mpeg2video refused the settings");

    impl_->pkt = av_packet_alloc();
    if (!impl_->pkt)
        return fail("out of memory");
    for (AVFrame*& f : impl_->frames) {
        f = av_frame_alloc();
        if (!f)
            return fail("out of memory");
        f->format = pix;
        f->width = s.width;
        f->height = s.height;
        if (av_frame_get_buffer(f, 0) < 0)
            return fail("out of memory");
    }
    impl_->sws = sws_getContext(SOURCE_WIDTH, SOURCE_HEIGHT, AV_PIX_FMT_UYVY422, s.width, s.height, pix,
                                SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!impl_->sws)
        return fail("no scaler");
    return true;
}

bool Mpeg2Encoder::encode(const std::uint8_t* uyvy, std::vector<EsPicture>& out) {
    if (!impl_ || !impl_->ctx || impl_->flushed)
        return false;
    AVFrame* f = impl_->freePicture();
    // The encoder holds every picture of the ring (it never holds more than its reordering needs):
    // the first one gets a buffer of its own.
    if (!f && av_frame_make_writable(f = impl_->frames[0]) < 0)
        return false;
    if (uyvy) {
        const std::uint8_t* src[1] = {uyvy};
        const int stride[1] = {SOURCE_WIDTH * 2};
        sws_scale(impl_->sws, src, stride, 0, SOURCE_HEIGHT, f->data, f->linesize);
    } else {
        const int chromaRows = impl_->ctx->pix_fmt == AV_PIX_FMT_YUV422P ? f->height : f->height / 2;
        std::memset(f->data[0], 128, static_cast<std::size_t>(f->linesize[0]) * f->height);
        std::memset(f->data[1], 128, static_cast<std::size_t>(f->linesize[1]) * chromaRows);
        std::memset(f->data[2], 128, static_cast<std::size_t>(f->linesize[2]) * chromaRows);
    }
    f->pts = next_pts_++;
    f->interlaced_frame = 1;
    f->top_field_first = 1;
    if (avcodec_send_frame(impl_->ctx, f) < 0)
        return false;
    return drain(out);
}

bool Mpeg2Encoder::flush(std::vector<EsPicture>& out) {
    if (!impl_ || !impl_->ctx)
        return false;
    if (!impl_->flushed) {
        impl_->flushed = true;
        if (avcodec_send_frame(impl_->ctx, nullptr) < 0)
            return false;
    }
    return drain(out);
}

bool Mpeg2Encoder::drain(std::vector<EsPicture>& out) {
    for (;;) {
        int r = avcodec_receive_packet(impl_->ctx, impl_->pkt);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            return true;
        if (r < 0)
            return false;
        EsPicture pic;
        pic.data.assign(impl_->pkt->data, impl_->pkt->data + impl_->pkt->size);
        pic.pts = impl_->pkt->pts;
        size_t statsSize = 0;
        const std::uint8_t* stats =
            av_packet_get_side_data(impl_->pkt, AV_PKT_DATA_QUALITY_STATS, &statsSize);
        int type = stats && statsSize >= 5 ? stats[4] : 0;
        if (type == 0)
            type = (impl_->pkt->flags & AV_PKT_FLAG_KEY) ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_P;
        pic.pictType = type == AV_PICTURE_TYPE_I ? 1 : type == AV_PICTURE_TYPE_B ? 3 : 2;
        out.push_back(std::move(pic));
        av_packet_unref(impl_->pkt);
    }
}

} // namespace avsim
