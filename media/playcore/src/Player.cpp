#include "Player.h"

#include "PlayCoreCodes.h"

#include <utf8conv/Utf8.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <sys/stat.h>

#include <chrono>

#include <cstring>
#include <string>
#include <vector>

using namespace LibPlayCore;

namespace playcore {

namespace {

struct Content {
    std::string source;       // the file source element, empty for a still
    std::string videoDecoder; // empty: raw or none
    std::string audioDecoder; // empty: PCM or none
    std::string stillDecoder;
    bool hasVideo = false;
    bool hasAudio = false;
    bool monoPair = false; // MXF: the first two tracks are mono and play as left and right
};

const char* videoDecoderOf(AVCodecID id) {
    switch (id) {
    case AV_CODEC_ID_H264:
        return "h264decoder";
    case AV_CODEC_ID_MPEG2VIDEO:
    case AV_CODEC_ID_MPEG1VIDEO:
        return "mpeg2videodecoder";
    case AV_CODEC_ID_MPEG4:
        return "mpeg4videodecoder";
    default:
        return nullptr;
    }
}

// 0 with the content, or the code of a clip that cannot be played.
int probe(const std::string& path, Content& c) {
    AVFormatContext* f = nullptr;
    if (avformat_open_input(&f, path.c_str(), nullptr, nullptr) < 0)
        return kUnusable;
    avformat_find_stream_info(f, nullptr);
    const std::string name = f->iformat->name;
    int rc = kOk;
    if (name.find("mp4") != std::string::npos || name.find("mov") != std::string::npos)
        c.source = "mp4filesrc";
    else if (name == "mxf")
        c.source = "mxffilesrc";
    else if (name == "mpegts" || name == "mpeg")
        c.source = "mp2filesrc";
    else if (name == "image2" || (name.size() > 5 && name.compare(name.size() - 5, 5, "_pipe") == 0)) {
        // A still: its decoder by the picture's codec (the image demuxer names several kinds alike).
        const AVCodecID id = f->nb_streams ? f->streams[0]->codecpar->codec_id : AV_CODEC_ID_NONE;
        if (id == AV_CODEC_ID_MJPEG)
            c.stillDecoder = "jpegdec";
        else if (id == AV_CODEC_ID_PNG)
            c.stillDecoder = "pngdec";
        else if (id == AV_CODEC_ID_BMP)
            c.stillDecoder = "gdkpixbufdec";
        else
            rc = kUnusable;
    } else {
        rc = kUnusable;
    }
    if (!c.source.empty()) {
        int monoTracks = 0;
        for (unsigned i = 0; i < f->nb_streams; ++i) {
            const AVCodecParameters* p = f->streams[i]->codecpar;
            if (p->codec_type == AVMEDIA_TYPE_VIDEO && !c.hasVideo) {
                const char* d = videoDecoderOf(p->codec_id);
                if (!d) {
                    rc = kVideoCodec;
                    break;
                }
                c.videoDecoder = d;
                c.hasVideo = true;
            } else if (p->codec_type == AVMEDIA_TYPE_AUDIO && !c.hasAudio) {
                if (p->codec_id == AV_CODEC_ID_AAC)
                    c.audioDecoder = "aacdecoder";
                else if (p->codec_id == AV_CODEC_ID_AC3)
                    c.audioDecoder = "ac3decoder";
                c.hasAudio = true;
                c.monoPair = c.source == "mxffilesrc" && p->ch_layout.nb_channels == 1;
                monoTracks = c.monoPair ? 1 : 0;
            } else if (p->codec_type == AVMEDIA_TYPE_AUDIO && monoTracks == 1) {
                monoTracks = p->ch_layout.nb_channels == 1 ? 2 : 0;
            }
        }
        c.monoPair = c.monoPair && monoTracks == 2;
    } else if (rc == kOk) {
        c.hasVideo = true;
    }
    avformat_close_input(&f);
    return rc;
}

GstElement* make(const char* factory) {
    return gst_element_factory_make(factory, nullptr);
}

// Links the elements in a row inside the bin; the first one, or null when one is missing.
GstElement* chain(GstElement* bin, const std::vector<GstElement*>& row) {
    for (GstElement* e : row)
        if (!e)
            return nullptr;
    for (GstElement* e : row)
        gst_bin_add(GST_BIN(bin), e);
    for (size_t i = 1; i < row.size(); ++i)
        if (!gst_element_link(row[i - 1], row[i]))
            return nullptr;
    return row.front();
}

// How long a clip asked to play may stand still before it ends with an error, and how long an open
// waits for the first pictures.
constexpr int64_t kStallNs = 4 * GST_SECOND;
constexpr GstClockTime kPrerollWait = 4 * GST_SECOND;

int64_t monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

GstElement* capsFilter(const char* caps) {
    GstElement* f = make("capsfilter");
    if (f) {
        GstCaps* c = gst_caps_from_string(caps);
        g_object_set(f, "caps", c, nullptr);
        gst_caps_unref(c);
    }
    return f;
}

} // namespace

Player::~Player() {
    close();
}

void Player::onPadAdded(GstElement*, GstPad* pad, gpointer data) {
    auto* self = static_cast<Player*>(data);
    gchar* name = gst_pad_get_name(pad);
    GstPad* target = nullptr;
    if (g_str_has_prefix(name, "video_00"))
        target = self->m_videoIn;
    else if (g_str_has_prefix(name, "audio_00"))
        target = self->m_audioIn;
    else if (g_str_has_prefix(name, "audio_01"))
        target = self->m_audioIn2;
    g_free(name);
    if (target && !gst_pad_is_linked(target))
        gst_pad_link(pad, target);
}

// A new lane of the queue feeding the branch that starts with `branch`; the lane's sink pad, or null.
GstPad* Player::queueInto(GstElement* queue, GstElement* branch) {
    if (!queue || !branch)
        return nullptr;
    GstPad* sink = gst_element_request_pad_simple(queue, "sink_%u");
    if (!sink)
        return nullptr;
    // The queue names a lane's two pads alike: sink_N feeds src_N.
    gchar* name = gst_pad_get_name(sink);
    gchar* srcName = g_strdup_printf("src_%s", name + 5);
    g_free(name);
    GstPad* src = gst_element_get_static_pad(queue, srcName);
    g_free(srcName);
    GstPad* in = gst_element_get_static_pad(branch, "sink");
    const bool ok = src && in && gst_pad_link(src, in) == GST_PAD_LINK_OK;
    if (src)
        gst_object_unref(src);
    if (in)
        gst_object_unref(in);
    if (!ok) {
        gst_element_release_request_pad(queue, sink);
        gst_object_unref(sink);
        return nullptr;
    }
    return sink;
}

void Player::releaseQueuePads() {
    for (GstPad** pad : {&m_videoIn, &m_audioIn, &m_audioIn2}) {
        if (*pad) {
            if (m_queue)
                gst_element_release_request_pad(m_queue, *pad);
            gst_object_unref(*pad);
        }
        *pad = nullptr;
    }
    m_queue = nullptr;
}

int Player::open(const std::wstring& filename, int32_t video_format) {
    close();
    std::string path;
    if (!utf8::ws2s(filename, path))
        return kBadArgument;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return kSourceGone;
    Content c;
    const int rc = probe(path, c);
    if (rc != kOk)
        return rc;
    const bool ntsc = video_format != 3;
    const std::string videoCaps = std::string("video/x-raw,format=UYVY,width=1920,height=1080,framerate=") +
                                  (ntsc ? "30000/1001" : "25/1");
    m_pipeline = gst_pipeline_new("player");
    GstElement* vsink = make("zqmvideosink");
    if (vsink)
        g_object_set(vsink, "video-format", video_format, nullptr);
    bool ok = true;
    if (!c.stillDecoder.empty()) {
        // A picture's colours are converted into the HD matrix the card shows.
        GstElement* src = make("filesrc");
        if (src)
            g_object_set(src, "location", path.c_str(), nullptr);
        ok = chain(m_pipeline, {src, make(c.stillDecoder.c_str()), make("videoconvert"), make("videoscale"),
                                make("imagefreeze"), make("videorate"),
                                capsFilter((videoCaps + ",colorimetry=bt709").c_str()), vsink}) != nullptr;
    } else {
        GstElement* src = make(c.source.c_str());
        if (src) {
            g_object_set(src, "location", path.c_str(), nullptr);
            gst_bin_add(GST_BIN(m_pipeline), src);
            g_signal_connect(src, "pad-added", G_CALLBACK(&Player::onPadAdded), this);
        }
        // Every branch starts with a lane of one multiqueue: the source pushes them all from one task,
        // and a sink that prerolls must not hold back another branch. The lanes are bounded by count
        // only, so a lane that runs dry (a decoder dropping damaged pictures while videorate holds its
        // first one) lets a full one grow instead of blocking that task before the pipeline prerolls.
        m_queue = make("multiqueue");
        if (m_queue) {
            g_object_set(m_queue, "max-size-time", guint64(0), "max-size-bytes", guint(0), "max-size-buffers",
                         guint(60), nullptr);
            gst_bin_add(GST_BIN(m_pipeline), m_queue);
        }
        ok = src != nullptr && m_queue != nullptr;
        if (ok && c.hasVideo)
            ok = (m_videoIn =
                      queueInto(m_queue, chain(m_pipeline, {make(c.videoDecoder.c_str()), make("videoscale"),
                                                            make("videorate"), capsFilter(videoCaps.c_str()),
                                                            vsink}))) != nullptr;
        else if (vsink)
            gst_object_unref(vsink);
        if (ok && c.hasAudio) {
            std::vector<GstElement*> row;
            GstElement* pair = nullptr;
            if (c.monoPair) {
                // The aggregator-based interleaver: the older one never returns from a flushing seek.
                pair = make("audiointerleave");
                row.push_back(pair);
            } else if (!c.audioDecoder.empty()) {
                row.push_back(make(c.audioDecoder.c_str()));
            }
            for (GstElement* e :
                 {make("audioconvert"), make("audioresample"),
                  capsFilter("audio/x-raw,format=S24LE,rate=48000,channels=2,layout=interleaved"),
                  make("zqmaudiosink")})
                row.push_back(e);
            if (row.back())
                g_object_set(row.back(), "video-format", video_format, nullptr);
            GstElement* first = chain(m_pipeline, row);
            ok = first != nullptr;
            if (ok && pair) {
                // The two mono tracks each through a lane into the interleaver: track 1 left, 2 right.
                GstElement* leftConvert = chain(m_pipeline, {make("audioconvert")});
                GstElement* rightConvert = chain(m_pipeline, {make("audioconvert")});
                m_audioIn = queueInto(m_queue, leftConvert);
                m_audioIn2 = queueInto(m_queue, rightConvert);
                ok = m_audioIn && m_audioIn2 && gst_element_link(leftConvert, pair) &&
                     gst_element_link(rightConvert, pair);
            } else if (ok) {
                m_audioIn = queueInto(m_queue, first);
                ok = m_audioIn != nullptr;
            }
        }
    }
    if (!ok) {
        close();
        return kUnusable;
    }
    m_playRequested = false;
    m_ended = false;
    m_watchRestart = true;
    m_position = 0;
    m_duration = 0;
    m_watching = true;
    m_busThread = std::thread([this] { watchBus(); });
    if (gst_element_set_state(m_pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) {
        close();
        return kUnusable;
    }
    GstState state;
    if (gst_element_get_state(m_pipeline, &state, nullptr, kPrerollWait) == GST_STATE_CHANGE_FAILURE) {
        close();
        return kUnusable;
    }
    return kOk;
}

int Player::close() {
    if (m_pipeline)
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
    m_watching = false;
    if (m_busThread.joinable())
        m_busThread.join();
    releaseQueuePads();
    if (m_pipeline)
        gst_object_unref(m_pipeline);
    m_pipeline = nullptr;
    m_playRequested = false;
    return kOk;
}

int Player::play() {
    if (!m_pipeline)
        return kNotOpen;
    m_watchRestart = true;
    m_playRequested = true;
    return gst_element_set_state(m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE ? kUnusable : kOk;
}

int Player::pause() {
    if (!m_pipeline)
        return kNotOpen;
    m_playRequested = false;
    return gst_element_set_state(m_pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE ? kUnusable : kOk;
}

int Player::seek(int64_t position_ns, int) {
    if (!m_pipeline)
        return kNotOpen;
    if (position_ns < 0)
        return kBadArgument;
    m_ended = false;
    m_watchRestart = true;
    const bool ok = gst_element_seek_simple(
        m_pipeline, GST_FORMAT_TIME, static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
        position_ns);
    if (ok)
        m_position = position_ns;
    return ok ? kOk : kUnusable;
}

int Player::getStatus(MediaPlayerStatus* status) {
    if (!m_pipeline)
        return kNotOpen;
    if (!status)
        return kBadArgument;
    // While a seek's pictures are still on their way the pipeline cannot say where it is: the place
    // last known (the seek's target) holds, never 0, which would show the clip back at its start.
    gint64 pos = -1, dur = -1;
    if (gst_element_query_position(m_pipeline, GST_FORMAT_TIME, &pos) && pos >= 0)
        m_position = pos;
    if (gst_element_query_duration(m_pipeline, GST_FORMAT_TIME, &dur) && dur >= 0)
        m_duration = dur;
    status->position = m_position;
    status->duration = m_duration;
    return kOk;
}

int Player::registerNotify(std::function<void(MediaPlayerNotify&)> callback) {
    std::lock_guard<std::mutex> lock(m_notifyMutex);
    m_callback = std::move(callback);
    return kOk;
}

int Player::generateDotFile(const std::wstring&) {
    return kOk;
}

void Player::notify(MediaPlayerNotify& n) {
    std::function<void(MediaPlayerNotify&)> cb;
    {
        std::lock_guard<std::mutex> lock(m_notifyMutex);
        cb = m_callback;
    }
    if (cb)
        cb(n);
}

// The pipeline's own state changes, the end of the stream and errors reach the registered callback.
void Player::watchBus() {
    GstBus* bus = gst_element_get_bus(m_pipeline);
    while (m_watching) {
        if (stalled(monotonicNs())) {
            MediaPlayerNotify n;
            n.type = MessageError;
            n.error_code = kUnusable;
            n.error_string = L"the clip stopped advancing while playing";
            notify(n);
        }
        GstMessage* msg = gst_bus_timed_pop_filtered(
            bus, 100 * GST_MSECOND,
            static_cast<GstMessageType>(GST_MESSAGE_STATE_CHANGED | GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        if (!msg)
            continue;
        MediaPlayerNotify n;
        if (GST_MESSAGE_TYPE(msg) == GST_MESSAGE_STATE_CHANGED) {
            if (GST_MESSAGE_SRC(msg) == GST_OBJECT(m_pipeline)) {
                GstState o, ns, p;
                gst_message_parse_state_changed(msg, &o, &ns, &p);
                n.type = MessageStateChanged;
                n.old_state = static_cast<State>(o);
                n.new_state = static_cast<State>(ns);
                n.pending_state = static_cast<State>(p);
                notify(n);
            }
        } else if (GST_MESSAGE_TYPE(msg) == GST_MESSAGE_EOS) {
            m_ended = true;
            n.type = MessageEos;
            notify(n);
            // A clip played to its end stands paused on its last picture, so every client is told it
            // no longer plays (a pipeline stays PLAYING at its end otherwise).
            if (m_playRequested.exchange(false))
                gst_element_set_state(m_pipeline, GST_STATE_PAUSED);
        } else {
            GError* err = nullptr;
            gst_message_parse_error(msg, &err, nullptr);
            n.type = MessageError;
            n.error_code = err ? err->code : kUnusable;
            n.error_string = err ? utf8::s2wsOrReplace(err->message) : std::wstring();
            if (err)
                g_error_free(err);
            notify(n);
        }
        gst_message_unref(msg);
    }
    gst_object_unref(bus);
}

} // namespace playcore

namespace playcore {

// On the bus thread: true once, when a clip asked to play has shown no progress of its position for the
// bound (a pipeline that cannot preroll, a branch that waits for ever).
bool Player::stalled(int64_t nowNs) {
    if (m_watchRestart.exchange(false)) {
        m_lastPosition = -1;
        m_lastProgressNs = nowNs;
        m_stallReported = false;
    }
    if (!m_playRequested || m_ended || m_stallReported) {
        m_lastProgressNs = nowNs;
        return false;
    }
    gint64 position = -1;
    if (!gst_element_query_position(m_pipeline, GST_FORMAT_TIME, &position))
        position = -1;
    if (position != m_lastPosition) {
        m_lastPosition = position;
        m_lastProgressNs = nowNs;
        return false;
    }
    if (nowNs - m_lastProgressNs < kStallNs)
        return false;
    m_stallReported = true;
    return true;
}

} // namespace playcore
