/*
 * Reads clips through FFmpeg: reports what streams a file holds and writes one decoded, scaled
 * picture as raw pixels. open() fills m_format, which getMetadata() and makeImageFile() then
 * share; without it both answer kNotOpen. makeImageFile() moves the read position of that shared
 * context, so calls on one object must not overlap. The decoder, packet and frames belong to a
 * single makeImageFile() call and are gone when it returns.
 */
#include "Discoverer.h"

#include "PlayCoreCodes.h"

#include <j4sys.h>
#include <utf8conv/Utf8.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace LibPlayCore;

namespace playcore {

namespace {

std::wstring widen(const char* s) {
    return s ? utf8::s2wsOrReplace(s) : std::wstring();
}

bool isStillCodec(AVCodecID id) {
    return id == AV_CODEC_ID_MJPEG || id == AV_CODEC_ID_PNG || id == AV_CODEC_ID_BMP;
}

// FFmpeg's free functions take the address of a pointer and null it; here that is the deleter's
// own copy. Through these deleters every early return in makeImageFile() releases what it had
// allocated.
struct CodecDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};

} // namespace

Discoverer::~Discoverer() {
    close();
}

int Discoverer::open(const std::wstring& filename) {
    // Closing first means that a failed open leaves no clip open, rather than the previous one
    // still answering.
    close();
    std::string path;
    if (!utf8::ws2s(filename, path))
        return kBadArgument;
    struct stat st {};
    // A missing path or a folder gives kSourceGone; a regular file that libavformat cannot make
    // sense of gives kUnusable.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return kSourceGone;
    if (avformat_open_input(&m_format, path.c_str(), nullptr, nullptr) < 0) {
        m_format = nullptr;
        return kUnusable;
    }
    if (avformat_find_stream_info(m_format, nullptr) < 0) {
        close();
        return kUnusable;
    }
    return kOk;
}

int Discoverer::close() {
    if (m_format)
        avformat_close_input(&m_format);
    m_format = nullptr;
    return kOk;
}

int Discoverer::getMetadata(MediaMetaInfo* metadata) {
    if (!m_format)
        return kNotOpen;
    if (!metadata)
        return kBadArgument;
    // Filled locally and copied out at the end. Fields not set below, such as mime_type, reach the
    // caller with their defaults.
    MediaMetaInfo m;
    m.system.type = widen(m_format->iformat->name);
    m.system.seekable = m_format->pb && (m_format->pb->seekable & AVIO_SEEKABLE_NORMAL);
    m.system.duration = m_format->duration == AV_NOPTS_VALUE ? 0 : m_format->duration * 1000; // us -> ns
    for (unsigned i = 0; i < m_format->nb_streams; ++i) {
        const AVStream* s = m_format->streams[i];
        const AVCodecParameters* p = s->codecpar;
        if (p->codec_type == AVMEDIA_TYPE_VIDEO && m.num_of_video_stream == 0) {
            // Cover art is stored as a video stream. Skipping it keeps video[0] free for a real
            // video stream further on, and a song with a cover reports no video.
            if (s->disposition & AV_DISPOSITION_ATTACHED_PIC)
                continue;
            VideoMetaInfo& v = m.video[0];
            v.type = widen(avcodec_get_name(p->codec_id));
            v.width = p->width;
            v.height = p->height;
            v.depth = 24;
            // The average rate has a zero numerator when it is unknown, and then the container's
            // base rate stands in. A zero denominator becomes 1 below, so that readers can divide
            // by it.
            AVRational rate = s->avg_frame_rate.num ? s->avg_frame_rate : s->r_frame_rate;
            v.framerate_num = rate.num;
            v.framerate_denom = rate.den ? rate.den : 1;
            if (p->sample_aspect_ratio.num > 0 && p->sample_aspect_ratio.den > 0) {
                v.par_num = p->sample_aspect_ratio.num;
                v.par_denom = p->sample_aspect_ratio.den;
            }
            // An unknown field order counts as progressive.
            v.is_interlaced = p->field_order != AV_FIELD_PROGRESSIVE && p->field_order != AV_FIELD_UNKNOWN;
            v.bitrate = static_cast<int>(p->bit_rate);
            v.max_bitrate = v.bitrate;
            v.is_image = isStillCodec(p->codec_id);
            m.num_of_video_stream = 1;
        } else if (p->codec_type == AVMEDIA_TYPE_AUDIO && m.num_of_audio_stream < 8) {
            // The limit of 8 in the condition is the size of audio[]; further audio streams are
            // left out.
            AudioMetaInfo& a = m.audio[m.num_of_audio_stream++];
            a.type = widen(avcodec_get_name(p->codec_id));
            a.channels = p->ch_layout.nb_channels;
            a.sample_rate = p->sample_rate;
            // The raw sample size wins where the codec states it: 24-bit sound decoded into 32-bit
            // samples reports 24. Otherwise the decoded format decides, so 4-byte float samples
            // report 32.
            a.depth = p->bits_per_raw_sample
                          ? p->bits_per_raw_sample
                          : av_get_bytes_per_sample(static_cast<AVSampleFormat>(p->format)) * 8;
            a.bitrate = static_cast<int>(p->bit_rate);
            a.max_bitrate = a.bitrate;
        }
    }
    m.system.playable = m.num_of_video_stream > 0 || m.num_of_audio_stream > 0;
    *metadata = m;
    return kOk;
}

int Discoverer::getImage(int64_t, int, int, void*) {
    return kBadArgument;
}

int Discoverer::makeImageFile(int64_t position_ns, int width, int height, const std::wstring& filename) {
    if (!m_format)
        return kNotOpen;
    // The bounds also limit the buffer below: at most 7680 x 4320 x 4 = 132,710,400 bytes.
    if (width <= 0 || height <= 0 || width > 7680 || height > 4320)
        return kBadArgument;
    std::string path;
    if (!utf8::ws2s(filename, path))
        return kBadArgument;
    const int index = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0)
        return kUnusable;
    AVStream* stream = m_format->streams[index];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return kVideoCodec;
    std::unique_ptr<AVCodecContext, CodecDeleter> dec(avcodec_alloc_context3(codec));
    if (!dec || avcodec_parameters_to_context(dec.get(), stream->codecpar) < 0 ||
        avcodec_open2(dec.get(), codec, nullptr) < 0)
        return kVideoCodec;
    // Converts nanoseconds to the stream's ticks. With a time base of 1/90000, 2,000,000,000 ns
    // become 180000; if the stream starts at 9000, the wanted timestamp is 189000.
    const int64_t target = av_rescale_q(position_ns, AVRational{1, 1000000000}, stream->time_base);
    const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    // Decoding has to begin at a key frame, so the seek goes to one at or before the target, and
    // the frames in between are decoded and dropped.
    av_seek_frame(m_format, index, start + target, AVSEEK_FLAG_BACKWARD);
    std::unique_ptr<AVPacket, PacketDeleter> pkt(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    std::unique_ptr<AVFrame, FrameDeleter> chosen(av_frame_alloc());
    bool have = false, done = false;
    // Empties the decoder, keeping the latest frame in chosen, and sets done at the first frame at
    // or after the target. A frame without a timestamp is accepted at once, as it cannot be
    // compared. chosen is unreferenced before the move, which would otherwise overwrite and leak
    // its buffers.
    auto take = [&]() {
        while (avcodec_receive_frame(dec.get(), frame.get()) == 0) {
            const int64_t pts = frame->best_effort_timestamp;
            av_frame_unref(chosen.get());
            av_frame_move_ref(chosen.get(), frame.get());
            have = true;
            if (pts == AV_NOPTS_VALUE || pts >= start + target) {
                done = true;
                return;
            }
        }
    };
    while (!done && av_read_frame(m_format, pkt.get()) >= 0) {
        // Frames are taken out after each accepted packet, so the decoder has room for the next
        // one.
        if (pkt->stream_index == index && avcodec_send_packet(dec.get(), pkt.get()) >= 0)
            take();
        av_packet_unref(pkt.get());
    }
    // The file ended before the target was reached. The null packet makes the decoder give up the
    // frames it still holds back; for a position past the end, the last picture is used.
    if (!done) {
        avcodec_send_packet(dec.get(), nullptr);
        take();
    }
    if (!have)
        return kUnusable;
    SwsContext* sws =
        sws_getContext(chosen->width, chosen->height, static_cast<AVPixelFormat>(chosen->format), width,
                       height, AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!sws)
        return kPictureSize;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    uint8_t* dst[4] = {pixels.data(), nullptr, nullptr, nullptr};
    // Rows are packed without padding, which the file's plain layout relies on: a width of 1920
    // gives 7680 bytes a row.
    int dstStride[4] = {width * 4, 0, 0, 0};
    sws_scale(sws, chosen->data, chosen->linesize, 0, chosen->height, dst, dstStride);
    sws_freeContext(sws);
    // Byte 3 of each pixel is the alpha; it is set here so that the picture is opaque whatever the
    // scaler left there.
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 0xFF;
    if (j4sys_write_file_atomic(path.c_str(), pixels.data(), pixels.size(), 0644) != 0)
        return kWriteFailed;
    return kOk;
}

int Discoverer::getElementType(PipelineInfo_t&) {
    return kOk;
}

int Discoverer::getSupportedExtensions(MediaExtensionsInfo* extensions) {
    if (!extensions)
        return kBadArgument;
    // The count must match the list, and each extension keeps its trailing blank. Unlike the
    // out-of-process discoverer, this one returns 0 and gives the number in num alone.
    extensions->data = L".f4v .mov .m2ts .mxf .mp4 ";
    extensions->num = 5;
    return kOk;
}

} // namespace playcore
