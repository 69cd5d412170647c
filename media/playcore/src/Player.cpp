#include "Player.h"

#include "PlayCoreCodes.h"

#include <utf8conv/Utf8.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <sys/stat.h>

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
    GstElement* target = nullptr;
    if (g_str_has_prefix(name, "video_00"))
        target = self->m_videoIn;
    else if (g_str_has_prefix(name, "audio_00"))
        target = self->m_audioIn;
    else if (g_str_has_prefix(name, "audio_01"))
        target = self->m_audioIn2;
    g_free(name);
    if (!target)
        return;
    GstPad* sink = gst_element_get_static_pad(target, "sink");
    if (sink && !gst_pad_is_linked(sink))
        gst_pad_link(pad, sink);
    if (sink)
        gst_object_unref(sink);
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
        ok = src != nullptr;
        if (ok && c.hasVideo)
            // Each branch starts with a queue: the source pushes both from one task, and a sink that
            // prerolls must not hold back the other branch.
            ok = (m_videoIn = chain(m_pipeline,
                                    {make("queue"), make(c.videoDecoder.c_str()), make("videoscale"),
                                     make("videorate"), capsFilter(videoCaps.c_str()), vsink})) != nullptr;
        else if (vsink)
            gst_object_unref(vsink);
        if (ok && c.hasAudio) {
            std::vector<GstElement*> row;
            GstElement* pair = nullptr;
            if (c.monoPair) {
                // The aggregator-based interleaver: the older one never returns from a flushing seek.
                pair = make("audiointerleave");
                row.push_back(pair);
            } else {
                row.push_back(make("queue"));
                if (!c.audioDecoder.empty())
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
                // The two mono tracks each through a queue into the interleaver: track 1 left, 2 right.
                GstElement* leftConvert = make("audioconvert");
                GstElement* rightConvert = make("audioconvert");
                m_audioIn = chain(m_pipeline, {make("queue"), leftConvert});
                m_audioIn2 = chain(m_pipeline, {make("queue"), rightConvert});
                ok = m_audioIn && m_audioIn2 && gst_element_link(leftConvert, pair) &&
                     gst_element_link(rightConvert, pair);
            } else {
                m_audioIn = first;
            }
        }
    }
    if (!ok) {
        close();
        return kUnusable;
    }
    m_watching = true;
    m_busThread = std::thread([this] { watchBus(); });
    if (gst_element_set_state(m_pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) {
        close();
        return kUnusable;
    }
    GstState state;
    if (gst_element_get_state(m_pipeline, &state, nullptr, 10 * GST_SECOND) == GST_STATE_CHANGE_FAILURE) {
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
    if (m_pipeline)
        gst_object_unref(m_pipeline);
    m_pipeline = nullptr;
    m_videoIn = m_audioIn = m_audioIn2 = nullptr;
    return kOk;
}

int Player::play() {
    if (!m_pipeline)
        return kNotOpen;
    return gst_element_set_state(m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE ? kUnusable : kOk;
}

int Player::pause() {
    if (!m_pipeline)
        return kNotOpen;
    return gst_element_set_state(m_pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE ? kUnusable : kOk;
}

int Player::seek(int64_t position_ns, int) {
    if (!m_pipeline)
        return kNotOpen;
    if (position_ns < 0)
        return kBadArgument;
    const bool ok = gst_element_seek_simple(
        m_pipeline, GST_FORMAT_TIME, static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
        position_ns);
    return ok ? kOk : kUnusable;
}

int Player::getStatus(MediaPlayerStatus* status) {
    if (!m_pipeline)
        return kNotOpen;
    if (!status)
        return kBadArgument;
    gint64 pos = 0, dur = 0;
    gst_element_query_position(m_pipeline, GST_FORMAT_TIME, &pos);
    gst_element_query_duration(m_pipeline, GST_FORMAT_TIME, &dur);
    status->position = pos;
    status->duration = dur;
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
            n.type = MessageEos;
            notify(n);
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
