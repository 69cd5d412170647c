// The three demuxers over one libavformat core. A demuxer reads a file of its own family only (an MXF
// file given to the MP4 demuxer fails its open), describes each stream in the family's records and, once
// a parser exists and streams are added, pushes one packet per step into the added streams' records.
#include <mediacodec/demux.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/bsf.h>
#include <libavformat/avformat.h>
#include <libavutil/intreadwrite.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <deque>
#include <cstdio>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace {

// The 27 MHz tick in which this code reports and compares times.
constexpr AVRational Tick27 = {1, 27000000};
// The most packets a seek reads while looking for the key frame it resumes at.
constexpr int SeekReadLimit = 20000;
// No single allocation of FFmpeg's allocator in a process that demuxes outside files goes beyond this:
// a size field of a hostile file cannot reserve memory its bytes do not fill, and no picture or packet
// this system handles needs more.
constexpr size_t AllocationCeiling = size_t(48) << 20;

enum Family { FamilyMp4, FamilyMxf, FamilyMp2 };

// Converts a stream time to 27 MHz ticks: 90000 in a 1/90000 time base is one second, hence
// 27000000.
int64_t to27(int64_t v, AVRational tb) {
    return av_rescale_q(v, tb, Tick27);
}

void be32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// Delivery state of one file stream. A null bs means the stream was not added and its packets are
// dropped; bs belongs to the caller, while bsf is owned here. The last known time stands in for
// packets that carry none.
struct Output {
    bufstream_tt* bs = nullptr;
    AVBSFContext* bsf = nullptr;
    int64_t lastPts = 0;
};

// The demuxer behind all three public interfaces. The expected order is open, newParser,
// addStream, then push until it returns 0; seeks may come in between. Callers number streams by
// position in mStreams, while FFmpeg and mOut use the file's index, so code that crosses between
// the two has to translate.
class Core {
public:
    Core(Family family, get_rc_ex_tt getRc, void* app) : mFamily(family), mApp(app) {
        // The host's callbacks are optional. Without getRc, or when it returns null for a print
        // function, the messages are dropped.
        if (getRc) {
            mMalloc = reinterpret_cast<malloc_ex_tt>(getRc(app, "malloc_ex"));
            mFree = reinterpret_cast<free_ex_tt>(getRc(app, "free_ex"));
            mErr = reinterpret_cast<printf_ex_tt>(getRc(app, "err_printf_ex"));
            mWrn = reinterpret_cast<printf_ex_tt>(getRc(app, "wrn_printf_ex"));
            mInf = reinterpret_cast<printf_ex_tt>(getRc(app, "inf_printf_ex"));
        }
    }
    ~Core() { close(); }
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    int open(const char* filename) {
        // Opening again drops the previous file with its parser, added streams and queued packets,
        // even if the new open then fails.
        close();
        if (!filename)
            return -1;
        AVFormatContext* fc = nullptr;
        if (avformat_open_input(&fc, filename, nullptr, nullptr) < 0) {
            error("unable to open %s", filename);
            return -1;
        }
        mFc = fc;
        // FFmpeg names this demuxer with a comma-separated list that includes mp4, so MP4 is
        // matched by substring, while MXF, transport and program streams need the exact name.
        const std::string name = fc->iformat->name;
        const bool ours = (mFamily == FamilyMp4 && name.find("mp4") != std::string::npos) ||
                          (mFamily == FamilyMxf && name == "mxf") ||
                          (mFamily == FamilyMp2 && (name == "mpegts" || name == "mpeg"));
        if (!ours || avformat_find_stream_info(fc, nullptr) < 0) {
            error("%s is not a file of this demuxer (%s)", filename, name.c_str());
            close();
            return -1;
        }
        // With programs present, the streams of the first one are listed and the others stay
        // hidden. Stream number 0 is then the program's first stream, which need not be index 0 in
        // the file.
        if (mFamily == FamilyMp2 && fc->nb_programs > 0) {
            const AVProgram* p = fc->programs[0];
            for (unsigned i = 0; i < p->nb_stream_indexes; ++i)
                if (p->stream_index[i] < fc->nb_streams)
                    mStreams.push_back(int(p->stream_index[i]));
        } else {
            for (unsigned i = 0; i < fc->nb_streams; ++i)
                mStreams.push_back(int(i));
        }
        // Sized by the file's streams, not by the listed ones, because packets arrive with the
        // file's index.
        mOut.assign(fc->nb_streams, Output());
        info("opened %s: %zu streams", filename, mStreams.size());
        return 0;
    }

    // May be called repeatedly, with or without an open file. The parser number returns to 0, so
    // pushes are refused until newParser is called again.
    void close() {
        clearPending();
        for (Output& o : mOut)
            av_bsf_free(&o.bsf);
        mOut.clear();
        mStreams.clear();
        mAdded.clear();
        mParser = 0;
        if (mFc)
            avformat_close_input(&mFc);
    }

    bool isOpen() const { return mFc != nullptr; }
    int streamCount() const { return int(mStreams.size()); }
    // Maps a caller's stream number to the FFmpeg stream. Null for a number out of range or when
    // no file is open, which the public functions use as their check.
    AVStream* stream(int i) const {
        return (mFc && i >= 0 && i < int(mStreams.size())) ? mFc->streams[mStreams[size_t(i)]] : nullptr;
    }

    int32_t mediaType(int i) const {
        const AVStream* st = stream(i);
        if (!st)
            return mctUnknown;
        const AVCodecParameters* p = st->codecpar;
        switch (p->codec_id) {
        case AV_CODEC_ID_MPEG1VIDEO: return mctMPEG1V;
        case AV_CODEC_ID_MPEG2VIDEO: return mctMPEG2V;
        case AV_CODEC_ID_MPEG4: return mctMPEG4V;
        case AV_CODEC_ID_H263: return mctH263;
        case AV_CODEC_ID_H264: return mctH264;
        case AV_CODEC_ID_DVVIDEO: return mctDV;
        case AV_CODEC_ID_JPEG2000: return mctJ2K;
        case AV_CODEC_ID_MP1: return mctMPEG1A;
        case AV_CODEC_ID_MP2:
        case AV_CODEC_ID_MP3: return mctMPEG2A;
        case AV_CODEC_ID_AAC:
            // The same codec is reported by how the container carries it: bare frames in MP4, ADTS
            // frames in MPEG-2 streams and a generic type in MXF. The write method relies on the
            // raw type to decide on adding headers.
            return mFamily == FamilyMp4 ? mctAAC_RAW : mFamily == FamilyMp2 ? mctAAC_ADTS : mctAAC_Generic;
        case AV_CODEC_ID_AAC_LATM: return mctAAC_LATM;
        case AV_CODEC_ID_AC3: return mctAC3;
        case AV_CODEC_ID_EAC3: return mctAC3_DDPlus;
        case AV_CODEC_ID_PCM_BLURAY: return mctHDMV_LPCM;
        case AV_CODEC_ID_PCM_DVD: return mctDVD_LPCM;
        case AV_CODEC_ID_S302M: return mctAES_302M;
        case AV_CODEC_ID_PCM_ALAW: return mctALaw;
        case AV_CODEC_ID_PCM_MULAW: return mctMuLaw;
        case AV_CODEC_ID_ADPCM_IMA_QT: return mctIMA_ADPCM;
        case AV_CODEC_ID_ADPCM_MS: return mctMS_ADPCM;
        default: break;
        }
        if (isPlainPcm(p->codec_id)) {
            // MP4 sound tagged twos gets its own type, because its chunk record has a shorter
            // layout than that of the other PCM tags.
            if (mFamily == FamilyMp4)
                return p->codec_tag == MKTAG('t', 'w', 'o', 's') ? mctTWOS_LPCM : mctQT_PCM;
            // MXF sound is wave (broadcast wave) PCM: little-endian, signed above 8 bits.
            return mFamily == FamilyMxf ? mctBWF : mctPCM;
        }
        return mctUnknown;
    }

    // The PCM codecs whose bit depth follows from the codec id, so that the byte rate can be
    // calculated as channels * rate * bytes per sample.
    static bool isPlainPcm(AVCodecID id) {
        switch (id) {
        case AV_CODEC_ID_PCM_S8: case AV_CODEC_ID_PCM_U8:
        case AV_CODEC_ID_PCM_S16LE: case AV_CODEC_ID_PCM_S16BE:
        case AV_CODEC_ID_PCM_S24LE: case AV_CODEC_ID_PCM_S24BE:
        case AV_CODEC_ID_PCM_S32LE: case AV_CODEC_ID_PCM_S32BE:
        case AV_CODEC_ID_PCM_F32LE: case AV_CODEC_ID_PCM_F32BE:
        case AV_CODEC_ID_PCM_F64LE: case AV_CODEC_ID_PCM_F64BE:
            return true;
        default:
            return false;
        }
    }

    // Frame rate of a stream, or 0/1.
    AVRational frameRate(const AVStream* st) const {
        // The guess may consult the container as well as the stream. A result without a positive
        // numerator and denominator becomes 0/1, so callers need to test the numerator alone.
        AVRational r = av_guess_frame_rate(mFc, const_cast<AVStream*>(st), nullptr);
        return (r.num > 0 && r.den > 0) ? r : AVRational{0, 1};
    }

    // The clip's edit rate: the first video stream's frame rate.
    AVRational editRate() const {
        for (int i = 0; i < streamCount(); ++i)
            if (stream(i)->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
                AVRational r = frameRate(stream(i));
                if (r.num > 0)
                    return r;
            }
        return {0, 1};
    }

    // True for MXF video with a stated field order. Such a stream is described with half the
    // height, so 1080 lines are reported as 540.
    bool separateFields(const AVStream* st) const {
        const AVFieldOrder f = st->codecpar->field_order;
        return mFamily == FamilyMxf && st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
               (f == AV_FIELD_TT || f == AV_FIELD_BB || f == AV_FIELD_TB || f == AV_FIELD_BT);
    }

    // Fills the format record and its video or audio part.
    void describe(int i, mc_stream_format* format, mc_video_format_t* video, mc_audio_format_t* audio) const {
        // The records are cleared first, so an unknown stream leaves a null pFormat and a zero
        // size. Otherwise pFormat points at the caller's own video or audio record, which must
        // live as long as the format is used; a copied record still points into the original.
        std::memset(format, 0, sizeof *format);
        std::memset(video, 0, sizeof *video);
        std::memset(audio, 0, sizeof *audio);
        const AVStream* st = stream(i);
        format->stream_mediatype = mediaType(i);
        if (!st)
            return;
        const AVCodecParameters* p = st->codecpar;
        const int32_t type = format->stream_mediatype;
        // The numeric range of the media type decides which record is filled: 2 to 127 is video,
        // 130 to 259 is audio. A new type code must fall in the proper range to be described.
        if (type >= 2 && type <= 127) {
            video->profile = p->profile;
            video->level = p->level;
            video->avg_bitrate = int32_t(std::min<int64_t>(p->bit_rate, INT32_MAX));
            const AVRational r = frameRate(st);
            // Frame time in units of 100 ns: 25 fps gives 400000, and 30000/1001 gives 333667
            // after rounding. Without a known rate the field stays 0.
            if (r.num > 0)
                video->avg_time_per_frame = int64_t(std::llround(1e7 * r.den / r.num));
            video->stated_time_per_frame = video->avg_time_per_frame;
            video->width = p->width;
            video->height = separateFields(st) ? p->height / 2 : p->height;
            // The picture's aspect is its size times the sample aspect, left unreduced: 720x576
            // with 64:45 samples gives 46080:25920, which is 16:9. The full height is used even
            // when the fields are separate.
            video->pictAspRatioX = p->sample_aspect_ratio.num > 0 ? p->width * p->sample_aspect_ratio.num : p->width;
            video->pictAspRatioY = p->sample_aspect_ratio.num > 0 ? p->height * p->sample_aspect_ratio.den : p->height;
            format->pFormat = video;
            format->format_size = sizeof *video;
        } else if (type >= 130 && type <= 259) {
            audio->profile = p->profile;
            audio->channels = p->ch_layout.nb_channels;
            audio->samples_per_sec = p->sample_rate;
            int bits = av_get_bits_per_sample(p->codec_id);
            // These formats pack their samples behind headers, so the depth comes from the
            // stream's raw sample bits, with 16 when it is not stated.
            if (p->codec_id == AV_CODEC_ID_PCM_BLURAY || p->codec_id == AV_CODEC_ID_PCM_DVD ||
                p->codec_id == AV_CODEC_ID_S302M)
                bits = p->bits_per_raw_sample > 0 ? p->bits_per_raw_sample : 16;
            audio->bits_per_sample = bits > 0 ? bits : 16;
            // Plain PCM has a fixed rate: stereo at 48000 Hz and 16 bits is 2 * 48000 * 2 = 192000
            // bytes per second. Other codecs use the stated bit rate, which is 0 when unknown.
            if (isPlainPcm(p->codec_id))
                audio->avg_bytes_per_sec = audio->channels * audio->samples_per_sec * (audio->bits_per_sample / 8);
            else
                audio->avg_bytes_per_sec = int32_t(std::min<int64_t>(p->bit_rate / 8, INT32_MAX));
            format->pFormat = audio;
            format->format_size = sizeof *audio;
        }
    }

    int64_t startTime27(const AVStream* st) const {
        return st->start_time != AV_NOPTS_VALUE ? to27(st->start_time, st->time_base) : 0;
    }

    // Prefers the stream's own duration, then the container's, which FFmpeg keeps in microseconds.
    // 0 means unknown, and seek then skips its check against the end.
    int64_t duration27(const AVStream* st) const {
        if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
            return to27(st->duration, st->time_base);
        if (mFc->duration != AV_NOPTS_VALUE && mFc->duration > 0)
            return to27(mFc->duration, AV_TIME_BASE_Q);
        return 0;
    }

    // Uses the count stated by the container, or else the number of index entries FFmpeg has
    // gathered, which can be 0 for a file without an index.
    int64_t sampleCount(const AVStream* st) const {
        if (st->nb_frames > 0)
            return st->nb_frames;
        return avformat_index_get_entries_count(st);
    }

    // Edit units of the clip a stream covers (at the clip's edit rate).
    int64_t editUnits(const AVStream* st) const {
        const AVRational rate = editRate();
        if (rate.num <= 0)
            return sampleCount(st);
        // Video with a known frame count needs no conversion. Sound is measured by time in the
        // clip's edit units: ten seconds in a 25 fps clip are 250 units, whatever its sample rate.
        if (st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && st->nb_frames > 0)
            return st->nb_frames;
        const int64_t d = duration27(st);
        return av_rescale_q(d, Tick27, av_inv_q(rate));
    }

    // ---- parsers and pushing ----

    int32_t newParser(bool annexB = false, bool adts = false) {
        // One parser exists at a time and its number is 1. A result of 0 means that no file is
        // open or that the parser is already taken.
        if (!mFc || mParser)
            return 0;
        mAnnexB = annexB;
        mAdts = adts;
        mParser = 1;
        return mParser;
    }

    bool transport() const { return mFc && std::strcmp(mFc->iformat->name, "mpegts") == 0; }

    // Detaches all streams and frees their filters, after which newParser can succeed again. The
    // file stays open at its current position.
    void freeParser(int32_t parser) {
        if (parser == mParser && mParser) {
            mParser = 0;
            mAdded.clear();
            for (Output& o : mOut) {
                av_bsf_free(&o.bsf);
                o.bs = nullptr;
            }
        }
    }

    // Connects a stream to the caller's writer. A stream can be added once per parser, and a
    // failure in the filter setup clears bs again so that the stream counts as not added.
    int32_t addStream(int32_t parser, int i, bufstream_tt* bs) {
        AVStream* st = stream(i);
        if (!st || parser != mParser || !mParser || !bs)
            return -1;
        Output& o = mOut[size_t(st->index)];
        if (o.bs)
            return -1;
        o.bs = bs;
        // Until the first timestamp arrives, packets are reported at the stream's start time.
        o.lastPts = startTime27(st);
        const char* filter = nullptr;
        // Configuration data beginning with 1 is the MP4 form of H.264, with length fields in
        // place of start codes, so it needs converting. Streams that already have start codes pass
        // through without a filter.
        if (st->codecpar->codec_id == AV_CODEC_ID_H264 && mAnnexB && st->codecpar->extradata_size > 0 &&
            st->codecpar->extradata[0] == 1)
            filter = "h264_mp4toannexb";
        else if (st->codecpar->codec_id == AV_CODEC_ID_MPEG4 && mFamily == FamilyMp4 &&
                 st->codecpar->extradata_size > 0)
            filter = "dump_extra";
        if (filter) {
            const AVBitStreamFilter* f = av_bsf_get_by_name(filter);
            if (!f || av_bsf_alloc(f, &o.bsf) < 0 || avcodec_parameters_copy(o.bsf->par_in, st->codecpar) < 0) {
                av_bsf_free(&o.bsf);
                o.bs = nullptr;
                return -1;
            }
            // The time base must be set before init, as the filter reads it there.
            o.bsf->time_base_in = st->time_base;
            if (av_bsf_init(o.bsf) < 0) {
                av_bsf_free(&o.bsf);
                o.bs = nullptr;
                return -1;
            }
        }
        mAdded.push_back(i);
        return 0;
    }

    int firstAdded() const { return mAdded.empty() ? -1 : mAdded.front(); }

    // One step: the next packet of the file. Bytes read (at least 1), 0 at the end, -1 on an error.
    int32_t push(int32_t parser) {
        if (!mFc || parser != mParser || !mParser)
            return -1;
        AVPacket* pkt = nullptr;
        // A seek leaves the key packet it found in this queue. It has to go out before new reads,
        // or the stream would resume one packet late.
        if (!mPending.empty()) {
            pkt = mPending.front();
            mPending.pop_front();
        } else {
            pkt = av_packet_alloc();
            if (!pkt)
                return -1;
            const int r = av_read_frame(mFc, pkt);
            if (r < 0) {
                av_packet_free(&pkt);
                // A read error once the input is exhausted, such as a cut last packet, counts as
                // the normal end.
                if (r == AVERROR_EOF || avio_feof(mFc->pb))
                    return 0;
                error("demuxing failed (%d)", r);
                return -1;
            }
        }
        // Taken before delivery, because a filter empties the packet it accepts. An empty packet
        // still counts as 1, since 0 tells the caller that the file has ended.
        const int32_t consumed = std::max(1, pkt->size);
        // Streams that turn up during reading can have an index beyond mOut; their packets are
        // dropped like those of streams not added.
        if (pkt->stream_index >= 0 && size_t(pkt->stream_index) < mOut.size() && mOut[size_t(pkt->stream_index)].bs)
            deliver(pkt);
        av_packet_free(&pkt);
        return consumed;
    }

    // ---- seeking ----

    // Repositions so that demuxing resumes at the key frame of stream i at or before target (27 MHz);
    // ref gets that frame's time. 0 on success.
    int seek(int i, int64_t target, int64_t* ref) {
        AVStream* st = stream(i);
        if (!st || !ref)
            return -1;
        const int64_t start = startTime27(st);
        const int64_t end = start + duration27(st);
        // The end is checked when the duration is known; a target before the stream's start is
        // refused in either case.
        if (target < start || (end > start && target > end))
            return -1;
        int64_t back = 0;
        // FFmpeg may land on a key frame later than the target, so the attempts aim further back:
        // 0 s, 1 s, 2 s, 4 s and so on, up to 1024 s on the twelfth.
        for (int attempt = 0; attempt < 12; ++attempt) {
            const int64_t t = std::max(start, target - back);
            clearPending();
            const int64_t ts = av_rescale_q(t, Tick27, st->time_base);
            // If the timed seek fails, reading starts from the beginning of the file instead. The
            // attempt fails when that is not possible either.
            if (av_seek_frame(mFc, st->index, ts, AVSEEK_FLAG_BACKWARD) < 0 && rewind() < 0)
                return -1;
            int64_t found = 0;
            if (!readToKey(st->index, &found))
                return -1;
            // Once the search has reached the stream's start there is nothing earlier to try, so
            // the first key frame found is accepted even if it lies after the target.
            if (found <= target || t == start) {
                *ref = found;
                return 0;
            }
            back = back ? back * 2 : 27000000;
        }
        return -1;
    }

    int rewind() {
        clearPending();
        if (!mFc)
            return -1;
        int r;
        // MPEG-2 files go back to byte 0, which needs no timestamps. The other families seek by
        // time, to the container's start time when it is known.
        if (mFamily == FamilyMp2)
            r = av_seek_frame(mFc, -1, 0, AVSEEK_FLAG_BYTE);
        else
            r = av_seek_frame(mFc, -1, mFc->start_time != AV_NOPTS_VALUE ? mFc->start_time : 0, AVSEEK_FLAG_BACKWARD);
        // A filter may still hold data from the old position, which must not mix with what is read
        // next.
        resetFilters();
        return r < 0 ? -1 : 0;
    }

    // Moves to a byte offset without looking for a key frame, so the next packets may depend on
    // pictures that came before the position.
    int seekBytes(int64_t position) {
        clearPending();
        if (!mFc || position < 0)
            return -1;
        const int r = av_seek_frame(mFc, -1, position, AVSEEK_FLAG_BYTE);
        resetFilters();
        return r < 0 ? -1 : 0;
    }

    // Stream i must exist, as it is not checked here. Video times are calculated from the frame
    // rate: sample 50 at 25 fps is two seconds, or 54000000 ticks, after the start.
    int64_t sampleTime(int i, int64_t sample) const {
        const AVStream* st = stream(i);
        const AVRational r = frameRate(st);
        if (st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && r.num > 0)
            return startTime27(st) + av_rescale_q(sample, av_inv_q(r), Tick27);
        // Other streams take the time from FFmpeg's index. A sample without an entry falls back to
        // the stream's start.
        const AVIndexEntry* e = avformat_index_get_entry(const_cast<AVStream*>(st), int(sample));
        return e ? to27(e->timestamp, st->time_base) : startTime27(st);
    }

    int64_t samples(int i) const {
        const AVStream* st = stream(i);
        return st ? sampleCount(st) : 0;
    }

private:
    // The format attribute counts the hidden this pointer as argument 1, hence 2 and 3. Texts
    // beyond 511 characters are cut.
    void error(const char* format, ...) const __attribute__((format(printf, 2, 3))) {
        if (!mErr)
            return;
        char text[512];
        va_list ap;
        va_start(ap, format);
        std::vsnprintf(text, sizeof text, format, ap);
        va_end(ap);
        // The finished text is passed as an argument and not as the format, so a percent sign in a
        // file name is printed as it is.
        mErr(mApp, "%s\n", text);
    }
    void info(const char* format, ...) const __attribute__((format(printf, 2, 3))) {
        if (!mInf)
            return;
        char text[512];
        va_list ap;
        va_start(ap, format);
        std::vsnprintf(text, sizeof text, format, ap);
        va_end(ap);
        mInf(mApp, "%s\n", text);
    }

    // The queue owns its packets, so they are freed before the pointers are dropped.
    void clearPending() {
        for (AVPacket*& p : mPending)
            av_packet_free(&p);
        mPending.clear();
    }

    void resetFilters() {
        for (Output& o : mOut)
            if (o.bsf)
                av_bsf_flush(o.bsf);
    }

    // Reads until the first key packet of stream index; it stays queued, the packets before it go.
    bool readToKey(int index, int64_t* found) {
        // The caller must have emptied the queue and moved the file position already. Packets of
        // other streams read before the key packet are dropped too, so all streams resume from
        // that point in the file.
        resetFilters();
        for (int n = 0; n < SeekReadLimit; ++n) {
            AVPacket* pkt = av_packet_alloc();
            if (!pkt || av_read_frame(mFc, pkt) < 0) {
                av_packet_free(&pkt);
                return false;
            }
            if (pkt->stream_index == index && (pkt->flags & AV_PKT_FLAG_KEY)) {
                const AVStream* st = mFc->streams[index];
                // The presentation time is preferred, then the decoding time; without either, the
                // stream's start time is reported.
                const int64_t t = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
                *found = t != AV_NOPTS_VALUE ? to27(t, st->time_base) : startTime27(st);
                mPending.push_back(pkt);
                return true;
            }
            av_packet_free(&pkt);
        }
        return false;
    }

    // Sends a packet to the stream's writer, directly or through its filter. One packet in may
    // give none or several out, so the filter is drained each time.
    void deliver(AVPacket* in) {
        const AVStream* st = mFc->streams[in->stream_index];
        Output& o = mOut[size_t(in->stream_index)];
        if (!o.bsf) {
            write(st, o, in);
            return;
        }
        if (av_bsf_send_packet(o.bsf, in) < 0)
            return; // a unit the filter cannot take (damaged parameter sets) is dropped
        AVPacket* out = av_packet_alloc();
        while (out && av_bsf_receive_packet(o.bsf, out) == 0) {
            write(st, o, out);
            av_packet_unref(out);
        }
        av_packet_free(&out);
    }

    // Writes the unit's bytes first, then a chunk record with its type-dependent fields, length,
    // file position and time. The writer behind bs must provide auxinfo, which is called directly.
    void write(const AVStream* st, Output& o, const AVPacket* pkt) {
        dmux_chunk_info ci;
        std::memset(&ci, 0, sizeof ci);
        const uint8_t* data = pkt->data;
        size_t size = size_t(pkt->size);
        const AVCodecParameters* p = st->codecpar;
        const int32_t type = mediaTypeOf(st);
        const int channels = p->ch_layout.nb_channels;
        const int bits = av_get_bits_per_sample(p->codec_id);
        size_t extra = 0;
        uint8_t adts[7];
        switch (type) {
        case mctTWOS_LPCM:
            ci.flags = MCDMUX_FLAGS_TWOS_LPCM;
            ci.info[0] = uint8_t(bits);
            ci.info[1] = uint8_t(channels);
            // Flags rates above 48000 Hz; the rate itself is not part of this record.
            ci.info[2] = p->sample_rate > 48000 ? 1 : 0;
            ci.info_len = 3;
            break;
        case mctQT_PCM: {
            ci.flags = MCDMUX_FLAGS_QT_PCM;
            ci.info[0] = uint8_t(bits);
            ci.info[1] = uint8_t(channels);
            // The layout is depth, channels, four bytes of rate and four bytes of flags, ten in
            // all. The numbers are big-endian.
            be32(ci.info + 2, uint32_t(p->sample_rate));
            uint32_t flags = BS_PCM_FLAGS_IS_PACKED;
            // Byte order and sample kind are read from FFmpeg's codec name, where the character at
            // index 4 follows the prefix pcm_: pcm_s16be gives signed and big-endian, pcm_f32le
            // gives float, and pcm_u8 gives neither.
            const char* name = avcodec_get_name(p->codec_id);
            if (std::strstr(name, "be"))
                flags |= BS_PCM_FLAGS_IS_BIG_ENDIAN;
            if (name[4] == 'f')
                flags |= BS_PCM_FLAGS_IS_FLOAT;
            else if (name[4] == 's')
                flags |= BS_PCM_FLAGS_IS_SIGNED;
            be32(ci.info + 6, flags);
            ci.info_len = 10;
            break;
        }
        case mctHDMV_LPCM:
        case mctAES_302M:
            // The four header bytes lead every unit in the file; they travel in the record.
            if (size < 4)
                return;
            ci.flags = type == mctHDMV_LPCM ? MCDMUX_FLAGS_HDMV_LPCM : MCDMUX_FLAGS_AES3_302M;
            std::memcpy(ci.info, data, 4);
            ci.info_len = 4;
            data += 4;
            size -= 4;
            break;
        case mctDVD_LPCM: {
            ci.flags = MCDMUX_FLAGS_DVD_LPCM;
            const int q = bits >= 24 ? 2 : bits >= 20 ? 1 : 0;
            ci.info[5] = uint8_t(q << 6 | (p->sample_rate > 48000 ? 1 : 0) << 4 | ((channels - 1) & 7));
            ci.info_len = 6;
            break;
        }
        case mctAAC_RAW:
            // When no header can be built, for an unlisted rate or an oversized frame, the raw
            // frame is written alone and the length stays that of the payload.
            if (mAdts && adtsHeader(p, size, adts)) {
                put(o.bs, adts, 7);
                extra = 7;
            }
            break;
        default:
            break;
        }
        // The length covers the ADTS header as well, so that it matches the bytes written for this
        // unit.
        ci.length = int32_t(std::min<size_t>(size + extra, INT32_MAX));
        ci.file_pos = pkt->pos;
        const int64_t t = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
        // A packet without any timestamp repeats the time of the one before it in the same stream.
        if (t != AV_NOPTS_VALUE)
            o.lastPts = to27(t, st->time_base);
        ci.PTS = o.lastPts;
        size_t sideSize = 0;
        if (const uint8_t* skip = av_packet_get_side_data(pkt, AV_PKT_DATA_SKIP_SAMPLES, &sideSize);
            skip && sideSize >= 8) {
            // The side data begins with two little-endian 32-bit counts: the samples to drop at
            // the start and at the end of the decoded unit.
            const uint32_t start = AV_RL32(skip), end = AV_RL32(skip + 4);
            // A unit decodes to at most a few thousand samples: larger values are no edit list's.
            ci.skip_start = int32_t(std::min<uint32_t>(start, 1u << 20));
            ci.skip_end = int32_t(std::min<uint32_t>(end, 1u << 20));
        }
        put(o.bs, data, size);
        o.bs->auxinfo(o.bs, 0, DMUX_CHUNK_INFO, &ci, sizeof ci);
    }

    // Finds the caller's stream number for an FFmpeg stream, because mediaType works by that
    // number. A stream outside the listed program is unknown.
    int32_t mediaTypeOf(const AVStream* st) const {
        for (int i = 0; i < streamCount(); ++i)
            if (stream(i) == st)
                return mediaType(i);
        return mctUnknown;
    }

    // The writer serves a request when the unit fits; a refused request goes through copy bytes,
    // which keeps what fits.
    static void put(bufstream_tt* bs, const uint8_t* data, size_t size) {
        if (size == 0)
            return;
        // This optional call comes before the space is requested. A writer that offers request
        // must offer confirm too, since it is called for the memory handed out.
        if (bs->chunksize)
            bs->chunksize(bs);
        const uint32_t n = uint32_t(std::min<size_t>(size, UINT32_MAX));
        uint8_t* dst = bs->request ? bs->request(bs, n) : nullptr;
        if (dst) {
            std::memcpy(dst, data, n);
            bs->confirm(bs, n);
        } else if (bs->copybytes) {
            bs->copybytes(bs, const_cast<uint8_t*>(data), n);
        }
    }

    static bool adtsHeader(const AVCodecParameters* p, size_t payload, uint8_t* h) {
        static const int rates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000, 7350};
        int index = -1;
        for (int i = 0; i < 13; ++i)
            if (rates[i] == p->sample_rate)
                index = i;
        // The ADTS length field has 13 bits and includes the header, so payloads above 8184 bytes
        // are refused.
        const size_t length = payload + 7;
        if (index < 0 || length > 0x1FFF)
            return false;
        const int profile = p->profile >= 0 ? p->profile : 1; // AAC LC
        const int channels = p->ch_layout.nb_channels & 7;
        h[0] = 0xFF;
        h[1] = 0xF1;
        // For LC stereo at 48000 Hz the profile is 1, the rate index 3 and the channels 2, so h[2]
        // is 0x4C. With a 400-byte payload the length is 407, giving h[3] = 0x80, h[4] = 0x32 and
        // h[5] = 0xFF.
        h[2] = uint8_t((profile & 3) << 6 | index << 2 | channels >> 2);
        h[3] = uint8_t((channels & 3) << 6 | length >> 11);
        h[4] = uint8_t(length >> 3);
        h[5] = uint8_t((length & 7) << 5 | 0x1F);
        h[6] = 0xFC;
        return true;
    }

    Family mFamily;
    void* mApp;
    malloc_ex_tt mMalloc = nullptr; // asked for as the hosts expect; packets use FFmpeg's allocator
    free_ex_tt mFree = nullptr;
    printf_ex_tt mErr = nullptr;
    printf_ex_tt mWrn = nullptr;
    printf_ex_tt mInf = nullptr;
    AVFormatContext* mFc = nullptr;
    std::vector<int> mStreams; // our stream number -> index in the file
    std::vector<Output> mOut;  // by index in the file
    std::vector<int> mAdded;   // our stream numbers, in the order added
    std::deque<AVPacket*> mPending;
    int32_t mParser = 0;
    bool mAnnexB = false;
    bool mAdts = false;
};

// Both settings hold for the whole process, not for one demuxer: other users of FFmpeg in it share
// the ceiling and lose its log output too. They are applied once, when the first demuxer is
// created.
void limitAllocations() {
    static std::once_flag once;
    std::call_once(once, [] {
        av_max_alloc(AllocationCeiling);
        av_log_set_level(AV_LOG_QUIET);
    });
}

// The public handle is the Core pointer under another type. When memory runs out the result is
// null, which the public functions taking a handle accept.
template <class T> T* create(Family family, get_rc_ex_tt getRc, void* app) {
    limitAllocations();
    Core* core = new (std::nothrow) Core(family, getRc, app);
    return reinterpret_cast<T*>(core);
}

} // namespace

// Empty types that keep the three families' handles apart for the compiler. No object of them is
// created; a handle has to come from the New function of its family.
struct mp4dmux_tt {};
struct mxfdmux_tt {};
struct mp2dmux_tt {};

namespace {
template <class T> Core* core(T* d) {
    return reinterpret_cast<Core*>(d);
}
} // namespace

// ---- MP4 -----------------------------------------------------------------------------------------

mp4dmux_tt* mp4DemuxNew(get_rc_ex_tt getRc, void* app, const mp4dmux_settings*) {
    return create<mp4dmux_tt>(FamilyMp4, getRc, app);
}

int32_t mp4DemuxOpen(mp4dmux_tt* d, void*, const char* filename) {
    return d ? core(d)->open(filename) : -1;
}

int32_t mp4DemuxGetFileInfo(mp4dmux_tt* d, mp4dmux_file_info* info) {
    if (!d || !info || !core(d)->isOpen())
        return -1;
    std::memset(info, 0, sizeof *info);
    info->stream_count = core(d)->streamCount();
    return 0;
}

// The stream check also covers the case of no open file. Track width and height are the coded
// size, which is 0 for sound.
int32_t mp4DemuxGetStreamFormat(mp4dmux_tt* d, mp4dmux_stream_format_tt* f, int32_t i) {
    if (!d || !f || !core(d)->stream(i))
        return -1;
    Core* c = core(d);
    std::memset(f, 0, sizeof *f);
    c->describe(i, &f->format, &f->video, &f->audio);
    const AVStream* st = c->stream(i);
    f->sample_count = c->sampleCount(st);
    f->first_timestamp = c->startTime27(st);
    f->duration = c->duration27(st);
    f->track_width = st->codecpar->width;
    f->track_height = st->codecpar->height;
    return 0;
}

int32_t mp4DemuxGetStreamInfo(mp4dmux_tt* d, mp4dmux_stream_info* info, int32_t i) {
    if (!d || !info || !core(d)->stream(i))
        return -1;
    info->ID = core(d)->stream(i)->id;
    return 0;
}

int32_t mp4DemuxNewParser(mp4dmux_tt* d, const mp4dmux_parser_settings* s) {
    if (!d)
        return 0;
    // Without settings: H.264 with start codes, AAC raw.
    return core(d)->newParser(s ? s->annexb_output != 0 : true, s ? s->add_adts_headers != 0 : false);
}

int32_t mp4DemuxAddStream(mp4dmux_tt* d, int32_t parser, const mp4dmux_stream_settings* s) {
    // The parser number is checked further down, in addStream, together with the stream number and
    // the writer.
    return (d && s) ? core(d)->addStream(parser, s->stream_num, s->bs) : -1;
}

int32_t mp4DemuxPush(mp4dmux_tt* d, int32_t parser) {
    return d ? core(d)->push(parser) : -1;
}

int32_t mp4DemuxSeek(mp4dmux_tt* d, mp4dmux_seek_info* s) {
    if (!d || !s)
        return -1;
    Core* c = core(d);
    // The sample must lie within the known count, so a stream whose count is 0 cannot be sought.
    // The parser number just has to be non-zero.
    if (s->parser_num == 0 || !c->stream(s->stream_num) || s->seek_sample < 0 ||
        s->seek_sample >= c->samples(s->stream_num))
        return -1;
    const int64_t target = c->sampleTime(s->stream_num, s->seek_sample);
    // The requested sample's time is stored before the seek and stays set if the seek fails. On
    // success ref_PTS tells where reading really resumes, which is usually an earlier key frame.
    s->seek_PTS = target;
    int64_t ref = 0;
    if (c->seek(s->stream_num, target, &ref) != 0)
        return -1;
    s->ref_PTS = ref;
    return 0;
}

void mp4DemuxFreeParser(mp4dmux_tt* d, int32_t parser) {
    if (d)
        core(d)->freeParser(parser);
}

void mp4DemuxClose(mp4dmux_tt* d) {
    if (d)
        core(d)->close();
}

void mp4DemuxFree(mp4dmux_tt* d) {
    // Deleting a null handle does nothing; otherwise the destructor closes the file first.
    delete core(d);
}

// ---- MXF -----------------------------------------------------------------------------------------

mxfdmux_tt* mxfDemuxNew(get_rc_ex_tt getRc, void* app, const mxfdmux_settings*) {
    return create<mxfdmux_tt>(FamilyMxf, getRc, app);
}

int32_t mxfDemuxOpen(mxfdmux_tt* d, void*, const char* filename) {
    return d ? core(d)->open(filename) : -1;
}

int32_t mxfDemuxGetFileInfo(mxfdmux_tt* d, mxfdmux_file_info* info) {
    if (!d || !info || !core(d)->isOpen())
        return -1;
    std::memset(info, 0, sizeof *info);
    info->stream_count = core(d)->streamCount();
    return 0;
}

int32_t mxfDemuxGetStreamFormat(mxfdmux_tt* d, mxfdmux_stream_format_tt* f, int32_t i) {
    if (!d || !f || !core(d)->stream(i))
        return -1;
    Core* c = core(d);
    std::memset(f, 0, sizeof *f);
    c->describe(i, &f->format, &f->video, &f->audio);
    const AVStream* st = c->stream(i);
    f->ID = st->id;
    // A layout of 1 marks separate fields, in step with the halved height that describe reports.
    f->frame_layout = c->separateFields(st) ? 1 : 0;
    // Here the duration is a count of edit units, while the other two families report 27 MHz
    // ticks.
    f->duration = c->editUnits(st);
    f->origin = c->startTime27(st);
    return 0;
}

int32_t mxfDemuxGetStreamInfo(mxfdmux_tt* d, mxfdmux_stream_info* info, int32_t i) {
    if (!d || !info || !core(d)->stream(i))
        return -1;
    info->track_id = core(d)->stream(i)->id;
    return 0;
}

int32_t mxfDemuxNewParser(mxfdmux_tt* d, const mxfdmux_parser_settings*) {
    return d ? core(d)->newParser() : 0;
}

int32_t mxfDemuxAddStream(mxfdmux_tt* d, int32_t parser, const mxfdmux_stream_settings* s) {
    return (d && s) ? core(d)->addStream(parser, s->stream_num, s->bs) : -1;
}

int32_t mxfDemuxPush(mxfdmux_tt* d, int32_t parser) {
    return d ? core(d)->push(parser) : -1;
}

int32_t mxfDemuxSetPositions(mxfdmux_tt* d, int32_t parser, mxfdmux_seek_settings_t* s) {
    if (!d || !s || parser == 0)
        return -1;
    Core* c = core(d);
    // The position applies to the whole file but is searched along the stream added first, so at
    // least one stream must have been added. Adding video first makes the seek land on a video key
    // frame.
    const int first = c->firstAdded();
    if (first < 0)
        return -1;
    // The rewind flag takes precedence and start_pos is then ignored. The reported time is the
    // stream's stated start, not that of a packet read.
    if (s->seek_flags & MXF_SEEK_REWIND) {
        if (c->rewind() != 0)
            return -1;
        s->ref_time = c->startTime27(c->stream(first));
        return 0;
    }
    int64_t ref = 0;
    if (c->seek(first, s->start_pos, &ref) != 0)
        return -1;
    s->ref_time = ref;
    return 0;
}

void mxfDemuxFreeParser(mxfdmux_tt* d, int32_t parser) {
    if (d)
        core(d)->freeParser(parser);
}

void mxfDemuxClose(mxfdmux_tt* d) {
    if (d)
        core(d)->close();
}

void mxfDemuxFree(mxfdmux_tt* d) {
    delete core(d);
}

// ---- MPEG-2 --------------------------------------------------------------------------------------

mp2dmux_tt* mp2DemuxNew(get_rc_ex_tt getRc, void* app, const mp2dmux_settings_t*) {
    return create<mp2dmux_tt>(FamilyMp2, getRc, app);
}

int32_t mp2DemuxOpen(mp2dmux_tt* d, void*, const char* filename) {
    return d ? core(d)->open(filename) : -1;
}

int32_t mp2DemuxGetFileInfo(mp2dmux_tt* d, mp2dmux_file_info_t* info) {
    if (!d || !info || !core(d)->isOpen())
        return -1;
    std::memset(info, 0, sizeof *info);
    // One program is reported because open lists a single program's streams. The functions that
    // take a program number accept just 0.
    info->program_count = 1;
    return 0;
}

int32_t mp2DemuxGetProgramInfo(mp2dmux_tt* d, mp2dmux_program_info_t* info, int32_t program) {
    if (!d || !info || !core(d)->isOpen() || program != 0)
        return -1;
    std::memset(info, 0, sizeof *info);
    info->stream_count = core(d)->streamCount();
    return 0;
}

int32_t mp2DemuxGetStreamFormat(mp2dmux_tt* d, mp2dmux_stream_format_t* f, int32_t program, int32_t i) {
    if (!d || !f || program != 0 || !core(d)->stream(i))
        return -1;
    Core* c = core(d);
    std::memset(f, 0, sizeof *f);
    c->describe(i, &f->format, &f->video, &f->audio);
    const AVStream* st = c->stream(i);
    // A transport stream names its elementary streams by PID, a program stream by stream id.
    if (c->transport())
        f->elementary_PID = st->id;
    else
        f->ID = st->id;
    f->first_pts = c->startTime27(st);
    f->duration = c->duration27(st);
    return 0;
}

int32_t mp2DemuxNewParser(mp2dmux_tt* d, const mp2dmux_parser_settings_t*) {
    return d ? core(d)->newParser() : 0;
}

int32_t mp2DemuxAddStream(mp2dmux_tt* d, int32_t parser, const mp2dmux_stream_settings_t* s) {
    if (!d || !s || s->program_idx != 0)
        return -1;
    return core(d)->addStream(parser, s->stream_idx, s->bs);
}

int32_t mp2DemuxPush(mp2dmux_tt* d, int32_t parser) {
    return d ? core(d)->push(parser) : -1;
}

int32_t mp2DemuxSeekTime(mp2dmux_tt* d, mp2dmux_seek_settings_t* s) {
    if (!d || !s || s->parser_num == 0 || s->program_idx != 0)
        return -1;
    int64_t ref = 0;
    // The stream index chooses whose key frames count, and that stream need not have been added.
    // The time is in 27 MHz ticks and includes the stream's start time, so it does not begin at 0.
    if (core(d)->seek(s->stream_idx, s->seek_time, &ref) != 0)
        return -1;
    s->ref_time = ref;
    return 0;
}

int32_t mp2DemuxSeekPos(mp2dmux_tt* d, int32_t parser, int64_t position) {
    if (!d || parser == 0)
        return -1;
    // No time is reported back; the caller learns the new position from the records of the
    // following packets.
    return core(d)->seekBytes(position);
}

void mp2DemuxFreeParser(mp2dmux_tt* d, int32_t parser) {
    if (d)
        core(d)->freeParser(parser);
}

void mp2DemuxClose(mp2dmux_tt* d) {
    if (d)
        core(d)->close();
}

void mp2DemuxFree(mp2dmux_tt* d) {
    delete core(d);
}
