/*
 * Copies a clip's streams into a new QuickTime file on a worker thread, refusing clips whose
 * codec, size or rate is not on its lists. import() starts the thread in run(), which lets copy()
 * fill a temporary file, syncs it, renames it to the destination and reports through finish().
 * m_mutex guards the status, the callback and the events waiting for one, as the worker and the
 * callers both use them. m_cancel is the one signal to the worker; cancel() sets it and waits for
 * the thread to end.
 */
#include "Importer.h"

#include "PlayCoreCodes.h"

#include <j4sys.h>
#include <utf8conv/Utf8.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

using namespace LibPlayCore;

namespace playcore {

namespace {

bool playableVideo(AVCodecID id) {
    return id == AV_CODEC_ID_H264 || id == AV_CODEC_ID_MPEG2VIDEO || id == AV_CODEC_ID_MPEG4;
}

bool playableAudio(AVCodecID id) {
    return id == AV_CODEC_ID_AAC || id == AV_CODEC_ID_AC3 || id == AV_CODEC_ID_PCM_S16LE ||
           id == AV_CODEC_ID_PCM_S16BE || id == AV_CODEC_ID_PCM_S24LE;
}

// Compares by exact value, not by nearness: 48/2 equals 24/1 and passes, but 2997/100 is not
// 30000/1001 (2,999,997 against 3,000,000 after cross-multiplying) and is refused. An unknown rate
// of 0/0 matches nothing.
bool cardRate(AVRational r) {
    const AVRational rates[] = {{24000, 1001}, {24, 1}, {25, 1},       {30000, 1001},
                                {30, 1},       {50, 1}, {60000, 1001}, {60, 1}};
    for (const AVRational& c : rates)
        if (av_cmp_q(r, c) == 0)
            return true;
    return false;
}

// FFmpeg reports system errors as negated errno values, so a full disk can be told from other
// write failures.
int writeError(int err) {
    return err == AVERROR(ENOSPC) ? kDiskFull : kWriteFailed;
}

} // namespace

Importer::~Importer() {
    cancel();
}

int Importer::import(const std::wstring& srcfile, const std::wstring& dstfile) {
    // Ends and joins an earlier import first; assigning to a std::thread that is still joinable
    // would terminate the process.
    cancel();
    std::string src, dst;
    if (!utf8::ws2s(srcfile, src) || !utf8::ws2s(dstfile, dst))
        return kBadArgument;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_status = MediaImporterStatus();
        m_finished = false;
        m_dst = dst;
    }
    // Cleared before the thread starts, since the cancel() above may have set it and the new copy
    // would stop at once.
    m_cancel = false;
    // The paths are captured by value because the locals are gone while the thread still runs.
    // Apart from a name that cannot be converted, failures arrive as events and not as this call's
    // result.
    m_thread = std::thread([this, src, dst] { run(src, dst); });
    return kOk;
}

// Also collects a thread that has already finished, where the flag no longer matters. It must be
// called from a thread other than the worker, and so not from a callback running there, because a
// thread cannot join itself.
int Importer::cancel() {
    if (!m_thread.joinable())
        return kOk;
    m_cancel = true;
    m_thread.join();
    return kOk;
}

int Importer::getStatus(MediaImporterStatus* status) {
    if (!status)
        return kBadArgument;
    std::lock_guard<std::mutex> lock(m_mutex);
    *status = m_status;
    return kOk;
}

int Importer::registerNotify(std::function<void(MediaImporterNotify&)> callback) {
    std::vector<MediaImporterNotify> pending;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_callback = callback;
        // Taken under the same lock that stores the callback, so an event from finish() lands
        // either in this batch or with the new callback. The batch is delivered on the caller's
        // thread, before this call returns.
        pending.swap(m_pending);
    }
    if (callback)
        for (MediaImporterNotify& n : pending)
            callback(n);
    return kOk;
}

int Importer::generateDotFile(const std::wstring&) {
    return kOk;
}

void Importer::finish(int code) {
    MediaImporterNotify n;
    n.type = code == kOk ? MessageEos : MessageError;
    n.error_code = code;
    n.result = code;
    std::function<void(MediaImporterNotify&)> cb;
    {
        // Looking for a callback and queueing the event happen under one lock, so no registration
        // can slip in between. The callback itself runs after the lock is released, which lets it
        // call getStatus() without a deadlock.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_finished = code == kOk;
        cb = m_callback;
        if (!cb)
            m_pending.push_back(n);
    }
    if (cb)
        cb(n);
}

// The copy is built beside the destination and takes its name only when whole and synced, so a failed
// or cancelled import leaves nothing and never costs a file that was there before. Its temporary has
// the form of the atomic writer's (".<name>.XXXXXX"), which the back-end's start removes where a cut left
// one in its libraries.
void Importer::run(std::string src, std::string dst) {
    // "/clips/a.mov" gives the folder "/clips" and the temporary "/clips/.a.mov.XXXXXX"; a bare
    // "a.mov" gives "./.a.mov.XXXXXX". Being in the same folder keeps the rename within one file
    // system.
    const std::string::size_type slash = dst.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : dst.substr(0, slash);
    std::string temp = folder + "/." + dst.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
    // mkstemp writes the chosen name into temp and creates the file. The descriptor is closed
    // again because the muxer opens the file by name.
    const int fd = ::mkstemp(temp.data());
    int code = fd < 0 ? (errno == ENOSPC ? kDiskFull : kWriteFailed) : kOk;
    if (fd >= 0)
        ::close(fd);
    if (code == kOk) {
        // The import of a clip a client named runs on this thread: what it throws ends that import as
        // failed, never the worker.
        try {
            code = copy(src, temp);
        } catch (...) {
            code = kWriteFailed;
        }
    }
    if (code == kOk) {
        // The muxer has closed its handle, so the file is reopened to sync it. This comes before
        // the rename: otherwise a power cut could leave the final name on incomplete data.
        const int synced = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
        if (synced < 0 || ::fsync(synced) != 0)
            code = errno == ENOSPC ? kDiskFull : kWriteFailed;
        if (synced >= 0)
            ::close(synced);
    }
    if (code == kOk && ::rename(temp.c_str(), dst.c_str()) != 0)
        code = kWriteFailed;
    if (code == kOk)
        j4sys_sync_folder(folder.c_str());
    // Without a descriptor no temporary was created, so there is nothing to remove.
    if (code != kOk && fd >= 0)
        ::unlink(temp.c_str());
    // A cancelled import sends no event; cancel() waits for this thread instead.
    if (!m_cancel)
        finish(code);
}

int Importer::copy(const std::string& src, const std::string& dst) {
    struct stat st {};
    if (::stat(src.c_str(), &st) != 0)
        return kSourceGone;
    AVFormatContext* in = nullptr;
    if (avformat_open_input(&in, src.c_str(), nullptr, nullptr) < 0)
        return kUnusable;
    if (avformat_find_stream_info(in, nullptr) < 0) {
        avformat_close_input(&in);
        return kUnusable;
    }
    int code = kOk;
    // Output index for each input stream, -1 for those that are dropped. With data, video and
    // audio at 0, 1 and 2 it becomes {-1, 0, 1}.
    std::vector<int> map(in->nb_streams, -1);
    int video = -1;
    // The first refused stream ends the check and decides the code. One unsuitable audio track
    // refuses the whole clip, while further video streams are merely left out. The size limits are
    // per side: 1080 x 1920 fails on its height.
    for (unsigned i = 0; i < in->nb_streams && code == kOk; ++i) {
        const AVStream* s = in->streams[i];
        const AVCodecParameters* p = s->codecpar;
        if (p->codec_type == AVMEDIA_TYPE_VIDEO && video < 0 &&
            !(s->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            if (!playableVideo(p->codec_id))
                code = kVideoCodec;
            else if (p->width <= 0 || p->height <= 0 || p->width > 1920 || p->height > 1080)
                code = kPictureSize;
            else if (!cardRate(s->avg_frame_rate.num ? s->avg_frame_rate : s->r_frame_rate))
                code = kFrameRate;
            video = static_cast<int>(i);
        } else if (p->codec_type == AVMEDIA_TYPE_AUDIO) {
            if (!playableAudio(p->codec_id))
                code = kAudioCodec;
            else if (p->sample_rate != 48000 && p->sample_rate != 44100 && p->sample_rate != 32000)
                code = kSampleRate;
        }
    }
    if (code == kOk && video < 0)
        code = kUnusable;
    AVFormatContext* out = nullptr;
    // The QuickTime form whatever the name ends with.
    if (code == kOk && avformat_alloc_output_context2(&out, nullptr, "mov", dst.c_str()) < 0)
        code = kWriteFailed;
    int64_t duration = in->duration == AV_NOPTS_VALUE ? 0 : in->duration * 1000;
    for (unsigned i = 0; i < in->nb_streams && code == kOk; ++i) {
        const AVCodecParameters* p = in->streams[i]->codecpar;
        if (p->codec_type != AVMEDIA_TYPE_VIDEO && p->codec_type != AVMEDIA_TYPE_AUDIO)
            continue;
        if (p->codec_type == AVMEDIA_TYPE_VIDEO && static_cast<int>(i) != video)
            continue;
        AVStream* o = avformat_new_stream(out, nullptr);
        if (!o || avcodec_parameters_copy(o->codecpar, p) < 0) {
            code = kWriteFailed;
            break;
        }
        // The tag belongs to the source container and may not be valid in QuickTime; zero lets the
        // muxer choose its own.
        o->codecpar->codec_tag = 0;
        o->time_base = in->streams[i]->time_base;
        map[i] = o->index;
    }
    if (code == kOk) {
        // avformat_write_header can return a positive number on success, so code is set back to
        // kOk afterwards; the steps below would take it for a failure.
        const int rc = avio_open(&out->pb, dst.c_str(), AVIO_FLAG_WRITE);
        if (rc < 0)
            code = writeError(rc);
        else if ((code = avformat_write_header(out, nullptr)) < 0)
            code = writeError(code);
        else
            code = kOk;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_status.duration = duration;
    }
    AVPacket* pkt = av_packet_alloc();
    while (code == kOk && !m_cancel) {
        const int rc = av_read_frame(in, pkt);
        if (rc == AVERROR_EOF)
            break;
        if (rc < 0) {
            // A read error with the source no longer there, as when its disk was pulled out, is
            // reported as such and not as a bad clip.
            code = ::stat(src.c_str(), &st) != 0 ? kSourceGone : kUnusable;
            break;
        }
        // Some containers reveal streams while being read, so an index can lie beyond the map
        // built at the start.
        if (pkt->stream_index < 0 || pkt->stream_index >= static_cast<int>(map.size()) ||
            map[pkt->stream_index] < 0) {
            av_packet_unref(pkt);
            continue;
        }
        AVStream* is = in->streams[pkt->stream_index];
        AVStream* os = out->streams[map[pkt->stream_index]];
        // Progress follows the video alone and counts from its start: pts 99000 with start 9000
        // and time base 1/90000 gives 1,000,000,000 ns. It must precede the rescaling, while pts
        // is still in source ticks.
        if (pkt->pts != AV_NOPTS_VALUE && pkt->stream_index == video) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_status.position =
                av_rescale_q(pkt->pts - (is->start_time == AV_NOPTS_VALUE ? 0 : is->start_time),
                             is->time_base, AVRational{1, 1000000000});
        }
        // Writing the header may have changed the output's time base, so it is read from the
        // stream here and not assumed equal to the source's.
        av_packet_rescale_ts(pkt, is->time_base, os->time_base);
        pkt->stream_index = os->index;
        pkt->pos = -1;
        // The muxer takes over the packet's data and leaves pkt blank, ready for the next read.
        const int w = av_interleaved_write_frame(out, pkt);
        if (w < 0)
            code = writeError(w);
    }
    av_packet_free(&pkt);
    // The trailer writes out packets still queued for interleaving and the index a player needs.
    // It is skipped after a failure or cancel, as run() then deletes the file.
    if (code == kOk && !m_cancel) {
        const int rc = av_write_trailer(out);
        if (rc < 0)
            code = writeError(rc);
    }
    // Freeing the context does not close its file. Closing it here also flushes the last bytes
    // before run() syncs.
    if (out) {
        if (out->pb)
            avio_closep(&out->pb);
        avformat_free_context(out);
    }
    avformat_close_input(&in);
    if (code == kOk && m_cancel)
        code = kBadArgument; // cancelled: the caller removes the file
    // The last video packet starts before the clip's end, for example at 9.96 s of 10 s at 25
    // frames a second, so the position is moved to the full duration.
    if (code == kOk) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_status.position = m_status.duration;
    }
    return code;
}

} // namespace playcore
