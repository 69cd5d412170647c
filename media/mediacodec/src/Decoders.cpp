/*
 * Decodes AAC to interleaved 16-bit PCM and H.264 to UYVY pictures through FFmpeg, and reads MP4
 * files into per-track byte streams that such decoders can take. Both decoders share one feeding
 * loop: bytes go through a parser, complete units go to the codec, and a callback converts the
 * frame and hands it to the caller's sink. The demuxer is opened first, then gets a destination
 * per track, and is then stepped with push, which rewrites H.264 to Annex B and gives AAC frames
 * ADTS headers. Buffers passed to sinks and destinations are reused for the next frame or packet.
 */
#include <mediacodec/Decoders.h>

#include <mediacodec/PictureConverter.h>
#include <mediacodec/frame.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/bsf.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cstring>

namespace mc {

namespace {

// Owns the FFmpeg objects of one decoder. If open fails midway, the members already allocated stay
// set and the destructor releases them, since FFmpeg's free functions accept null.
struct CodecState {
    AVCodecContext* ctx = nullptr;
    AVCodecParserContext* parser = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;

    bool open(AVCodecID id) {
        const AVCodec* codec = avcodec_find_decoder(id);
        if (!codec)
            return false;
        ctx = avcodec_alloc_context3(codec);
        parser = av_parser_init(id);
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        return ctx && parser && packet && frame && avcodec_open2(ctx, codec, nullptr) == 0;
    }
    ~CodecState() {
        av_parser_close(parser);
        avcodec_free_context(&ctx);
        av_packet_free(&packet);
        av_frame_free(&frame);
    }
    // Splits the bytes into packets and decodes them; onFrame sees every frame. Returns the frames
    // decoded or -1 on an error of the decoder.
    template <class F> int feed(const uint8_t* data, size_t size, F onFrame) {
        // The parser keeps an incomplete unit between calls, so callers may cut the stream at any
        // byte. The size must fit an int, because that is what the parser takes.
        if (!ctx)
            return -1;
        int frames = 0;
        while (size > 0) {
            uint8_t* out = nullptr;
            int outSize = 0;
            const int used = av_parser_parse2(parser, ctx, &out, &outSize, data, static_cast<int>(size),
                                              AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
            if (used < 0)
                return -1;
            data += used;
            size -= static_cast<size_t>(used);
            if (outSize > 0) {
                // The packet borrows the parser's buffer and holds no reference of its own, so it
                // is never unreferenced here.
                packet->data = out;
                packet->size = outSize;
                if (avcodec_send_packet(ctx, packet) < 0)
                    continue; // a damaged unit is skipped; the next one may decode
                // One packet may give no frame or several, so the decoder is drained before the
                // next packet is sent.
                while (avcodec_receive_frame(ctx, frame) == 0) {
                    onFrame(frame);
                    ++frames;
                    av_frame_unref(frame);
                }
            }
            // With nothing consumed and nothing produced, another round would see the same input,
            // so this ends what would be an endless loop.
            if (used == 0 && outSize == 0)
                break;
        }
        return frames;
    }
};

} // namespace

struct AacDecoder::Impl {
    CodecState codec;
    SwrContext* swr = nullptr;
    int swrRate = 0, swrChannels = 0, swrFormat = -1;
    std::vector<uint8_t> pcm;
    bool ok = false;
    ~Impl() { swr_free(&swr); }
};

AacDecoder::AacDecoder() : mImpl(new Impl) {
    mImpl->ok = mImpl->codec.open(AV_CODEC_ID_AAC);
}
AacDecoder::~AacDecoder() = default;
bool AacDecoder::valid() const {
    return mImpl->ok;
}

int AacDecoder::feed(const uint8_t* data, size_t size, const FrameSink& sink) {
    Impl& m = *mImpl;
    if (!m.ok)
        return -1;
    return m.codec.feed(data, size, [&](AVFrame* f) {
        const int channels = f->ch_layout.nb_channels;
        // The converter depends on rate, channel count and sample format, all of which can change
        // mid-stream. The remembered values are updated after a successful init, and a failure
        // leaves the converter null so that the next frame tries again.
        if (!m.swr || m.swrRate != f->sample_rate || m.swrChannels != channels || m.swrFormat != f->format) {
            swr_free(&m.swr);
            if (swr_alloc_set_opts2(&m.swr, &f->ch_layout, AV_SAMPLE_FMT_S16, f->sample_rate, &f->ch_layout,
                                    static_cast<AVSampleFormat>(f->format), f->sample_rate, 0, nullptr) < 0 ||
                swr_init(m.swr) < 0) {
                swr_free(&m.swr);
                return;
            }
            m.swrRate = f->sample_rate;
            m.swrChannels = channels;
            m.swrFormat = f->format;
        }
        // Input and output rates are equal, so the sample count stays the same: 1024 stereo
        // samples need 1024 * 2 * 2 = 4096 bytes.
        m.pcm.resize(static_cast<size_t>(f->nb_samples) * channels * 2);
        uint8_t* out[1] = {m.pcm.data()};
        const int got = swr_convert(m.swr, out, f->nb_samples, const_cast<const uint8_t**>(f->extended_data),
                                    f->nb_samples);
        if (got > 0)
            sink(m.pcm.data(), static_cast<size_t>(got) * channels * 2);
    });
}

struct H264Decoder::Impl {
    CodecState codec;
    SwsContext* sws = nullptr;
    int w = 0, h = 0, fmt = -1;
    std::vector<uint8_t> uyvy;
    bool ok = false;
    ~Impl() { sws_freeContext(sws); }
};

H264Decoder::H264Decoder() : mImpl(new Impl) {
    mImpl->ok = mImpl->codec.open(AV_CODEC_ID_H264);
}
H264Decoder::~H264Decoder() = default;
bool H264Decoder::valid() const {
    return mImpl->ok;
}

int H264Decoder::feed(const uint8_t* data, size_t size, const PictureSink& sink) {
    Impl& m = *mImpl;
    if (!m.ok)
        return -1;
    return m.codec.feed(data, size, [&](AVFrame* f) {
        // UYVY stores two pixels in four bytes, so pictures of odd width are passed over. They
        // still count in the number feed returns.
        if (f->width <= 0 || f->height <= 0 || (f->width % 2) != 0)
            return;
        if (!m.sws || m.w != f->width || m.h != f->height || m.fmt != f->format) {
            sws_freeContext(m.sws);
            m.sws = sws_getContext(f->width, f->height, static_cast<AVPixelFormat>(f->format), f->width,
                                   f->height, AV_PIX_FMT_UYVY422, SWS_POINT | SWS_ACCURATE_RND | SWS_BITEXACT,
                                   nullptr, nullptr, nullptr);
            if (!m.sws)
                return;
            // Source and destination get the same BT.601 matrix and limited range, with neutral
            // brightness, contrast and saturation (1 << 16 is 1.0), so the conversion changes the
            // sample layout but not the colours.
            const int* bt601 = sws_getCoefficients(SWS_CS_ITU601);
            sws_setColorspaceDetails(m.sws, bt601, 0, bt601, 0, 0, 1 << 16, 1 << 16);
            m.w = f->width;
            m.h = f->height;
            m.fmt = f->format;
        }
        // Two bytes per pixel without row padding: 720x576 gives a stride of 1440 and a buffer of
        // 829440 bytes.
        m.uyvy.resize(static_cast<size_t>(m.w) * m.h * 2);
        uint8_t* dst[4] = {m.uyvy.data(), nullptr, nullptr, nullptr};
        int dstStride[4] = {m.w * 2, 0, 0, 0};
        if (sws_scale(m.sws, f->data, f->linesize, 0, m.h, dst, dstStride) == m.h)
            sink(m.uyvy.data(), m.w, m.h);
    });
}

// The vectors bsf and dest are indexed by the file's stream index and sized in open. Filters are
// owned here; destinations belong to the caller.
struct Mp4Demuxer::Impl {
    std::string path;
    AVFormatContext* fmt = nullptr;
    AVPacket* packet = nullptr;
    std::vector<AVBSFContext*> bsf; // H.264 tracks: MP4 form to Annex B
    std::vector<bufstream_tt*> dest;
    std::vector<uint8_t> adts;
    ~Impl() {
        for (AVBSFContext*& b : bsf)
            av_bsf_free(&b);
        av_packet_free(&packet);
        avformat_close_input(&fmt);
    }
    // Runs on open and again after a restart. The old filters go first because they carry state
    // from the previous pass; a failure on one H.264 track fails the whole call.
    bool makeFilters() {
        for (AVBSFContext*& b : bsf)
            av_bsf_free(&b);
        for (unsigned i = 0; i < fmt->nb_streams; ++i) {
            if (kind(static_cast<int>(i)) != KIND_VIDEO_H264)
                continue;
            const AVBitStreamFilter* f = av_bsf_get_by_name("h264_mp4toannexb");
            if (!f || av_bsf_alloc(f, &bsf[i]) < 0 ||
                avcodec_parameters_copy(bsf[i]->par_in, fmt->streams[i]->codecpar) < 0 ||
                av_bsf_init(bsf[i]) < 0) {
                av_bsf_free(&bsf[i]);
                return false;
            }
        }
        return true;
    }
    Kind kind(int track) const {
        if (!fmt || track < 0 || track >= static_cast<int>(fmt->nb_streams))
            return KIND_OTHER;
        const AVCodecParameters* p = fmt->streams[track]->codecpar;
        if (p->codec_id == AV_CODEC_ID_H264)
            return KIND_VIDEO_H264;
        if (p->codec_id == AV_CODEC_ID_AAC)
            return KIND_AUDIO_AAC;
        return KIND_OTHER;
    }
    // An ADTS header for one raw AAC frame of the track.
    void adtsFrame(const AVCodecParameters* p, const uint8_t* data, int size) {
        static const int rates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                    22050, 16000, 12000, 11025, 8000,  7350};
        // A sample rate missing from the table keeps index 4, which is 44100 Hz.
        int rateIndex = 4;
        for (int i = 0; i < 13; ++i)
            if (rates[i] == p->sample_rate)
                rateIndex = i;
        int profile = 1; // AAC LC, unless the track's configuration says otherwise
        // The top five bits of the configuration hold the audio object type, and ADTS stores that
        // type minus one: a first byte of 0x12 gives 2, hence profile 1. Types that do not fit the
        // two-bit field fall back to LC.
        if (p->extradata && p->extradata_size >= 2)
            profile = (p->extradata[0] >> 3) - 1;
        if (profile < 0 || profile > 3)
            profile = 1;
        const int channels = p->ch_layout.nb_channels;
        // The ADTS length counts its own seven header bytes and is spread over h[3] to h[5]. A
        // 300-byte frame has length 307, so h[4] is 38 and h[5] is 0x7F.
        const int length = size + 7;
        adts.resize(static_cast<size_t>(length));
        uint8_t* h = adts.data();
        h[0] = 0xFF;
        h[1] = 0xF1;
        h[2] = static_cast<uint8_t>((profile << 6) | (rateIndex << 2) | ((channels >> 2) & 1));
        h[3] = static_cast<uint8_t>(((channels & 3) << 6) | ((length >> 11) & 3));
        h[4] = static_cast<uint8_t>((length >> 3) & 0xFF);
        h[5] = static_cast<uint8_t>(((length & 7) << 5) | 0x1F);
        h[6] = 0xFC;
        std::memcpy(h + 7, data, static_cast<size_t>(size));
    }
};

Mp4Demuxer::Mp4Demuxer() : mImpl(new Impl) {}
Mp4Demuxer::~Mp4Demuxer() = default;

namespace {
// Opens an MP4-family file with its stream information; null on failure.
AVFormatContext* openMp4(const std::string& path) {
    AVFormatContext* fmt = nullptr;
    // Naming the input format makes FFmpeg open the file as MP4 instead of probing for other
    // containers.
    const AVInputFormat* mp4 = av_find_input_format("mp4");
    if (avformat_open_input(&fmt, path.c_str(), mp4, nullptr) != 0)
        return nullptr;
    if (avformat_find_stream_info(fmt, nullptr) < 0)
        avformat_close_input(&fmt);
    return fmt;
}
} // namespace

int Mp4Demuxer::open(const std::string& path) {
    Impl& m = *mImpl;
    // An object opens one file in its life; a second call is refused while a file is held.
    if (m.fmt)
        return -1;
    m.fmt = openMp4(path);
    if (!m.fmt)
        return -1;
    m.path = path;
    m.packet = av_packet_alloc();
    m.bsf.assign(m.fmt->nb_streams, nullptr);
    m.dest.assign(m.fmt->nb_streams, nullptr);
    return m.packet && m.makeFilters() ? 0 : -1;
}

int Mp4Demuxer::trackCount() const {
    return mImpl->fmt ? static_cast<int>(mImpl->fmt->nb_streams) : 0;
}

Mp4Demuxer::Kind Mp4Demuxer::trackKind(int track) const {
    return mImpl->kind(track);
}

// An unknown track is ignored. A null destination detaches the track, since push skips tracks
// without one.
void Mp4Demuxer::addStream(int track, bufstream_tt* destination) {
    if (track >= 0 && track < trackCount())
        mImpl->dest[static_cast<size_t>(track)] = destination;
}

// Returns 1 after handling one packet of a connected track, 0 at the end of the file and a
// negative value on an error. Packets of unconnected tracks are dropped inside the loop.
int Mp4Demuxer::push() {
    Impl& m = *mImpl;
    if (!m.fmt)
        return -1;
    while (true) {
        const int r = av_read_frame(m.fmt, m.packet);
        if (r == AVERROR_EOF)
            return 0;
        if (r < 0)
            return r;
        const int track = m.packet->stream_index;
        bufstream_tt* d = m.dest[static_cast<size_t>(track)];
        if (!d || !d->copybytes) {
            av_packet_unref(m.packet);
            continue;
        }
        if (m.kind(track) == KIND_VIDEO_H264 && m.bsf[static_cast<size_t>(track)]) {
            AVBSFContext* b = m.bsf[static_cast<size_t>(track)];
            // On success the filter takes over the packet's reference and leaves it blank, which
            // is why the same packet can receive the output. On failure the reference is still
            // ours to release.
            if (av_bsf_send_packet(b, m.packet) < 0) {
                av_packet_unref(m.packet);
                return -1;
            }
            while (av_bsf_receive_packet(b, m.packet) == 0) {
                d->copybytes(d, m.packet->data, static_cast<uint32_t>(m.packet->size));
                av_packet_unref(m.packet);
            }
        } else if (m.kind(track) == KIND_AUDIO_AAC) {
            m.adtsFrame(m.fmt->streams[track]->codecpar, m.packet->data, m.packet->size);
            d->copybytes(d, m.adts.data(), static_cast<uint32_t>(m.adts.size()));
            av_packet_unref(m.packet);
        } else {
            d->copybytes(d, m.packet->data, static_cast<uint32_t>(m.packet->size));
            av_packet_unref(m.packet);
        }
        return 1;
    }
}

// Starting again is opening the file again: every track then begins with its first packet, the
// encoder's priming included, as on the first pass (a time seek may land after them).
int Mp4Demuxer::seekToStart() {
    Impl& m = *mImpl;
    if (!m.fmt)
        return -1;
    // The new file is opened before the old one is closed, so a failure here leaves the current
    // position usable. The stream count must match because the destinations stay in place by
    // index.
    AVFormatContext* again = openMp4(m.path);
    if (!again || again->nb_streams != m.fmt->nb_streams) {
        avformat_close_input(&again);
        return -1;
    }
    avformat_close_input(&m.fmt);
    m.fmt = again;
    return m.makeFilters() ? 0 : -1;
}

} // namespace mc
