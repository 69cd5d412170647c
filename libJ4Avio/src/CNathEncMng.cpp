#include "CNathEncMng.h"

#include "CCmdPkt.h"
#include "IZaz142Base.h"
#include "TIME_CODE.h"

#include <cctype>
#include <cstring>

namespace {

constexpr int ERR_BUSY = static_cast<int>(0x8A000001);
constexpr int ERR_NOT_READY = static_cast<int>(0x8A000002);
constexpr int ERR_GOP = static_cast<int>(0x8A000004);
constexpr int ERR_PRESET = static_cast<int>(0x88000007);
constexpr int ERR_NO_MANAGER = static_cast<int>(0x8800000B);
constexpr std::size_t STREAM_BUFFER = 0x200000;
constexpr std::size_t META_BUFFER = 512;

// Sequence record words.
enum {
    S_WITH_INIT = 1,
    S_WIDTH = 2,
    S_HEIGHT = 3,
    S_RATE = 4,
    S_VBV = 5,
    S_VBR = 6,
    S_FLAGS = 7,
    S_ASPECT = 8,
    S_FRAME_RATE = 9,
    S_PROFILE = 10,
    S_LEVEL = 11,
    S_M = 12,
    S_N = 13,
    S_I_START = 14,
    S_GOP_CLOSED = 15,
    S_CHROMA = 16,
    S_DEBLOCK = 17,
    S_V_FILT = 18,
    S_SLICE = 19,
    S_STORED_B = 20,
    S_Q_EXT = 21,
    S_DISP_EXT = 22
};
// Initialisation record words.
enum {
    I_MODE = 1,
    I_WIDTH = 3,
    I_HEIGHT = 4,
    I_PROGRESSIVE = 5,
    I_FIELD = 6,
    I_DEPTH = 7,
    I_CODEC = 8,
    I_CODING = 9,
    I_OUTPUT = 11
};

struct Preset {
    int number, codec, mode, coding, depthCode, chromaCode;
    std::uint32_t bitRate;
    int coded; // 0 format size, 1 three quarters of the width, 2 the standard-definition size
    int vbr;
    int dispExt;
};

const Preset PRESETS[] = {
    {1, 1, 2, 0, 0, 2, 50000000, 2, 0, -1},     {16, 1, 6, 0, 0, 2, 50000000, 0, 0, -1},
    {17, 1, 6, 0, 0, 1, 35000000, 1, 1, -1},    {18, 1, 6, 0, 0, 1, 17500000, 1, 1, -1},
    {32, 1, 6, 0, 0, 1, 25000000, 1, 0, -1},    {33, 1, 6, 0, 0, 1, 35000000, 0, 1, -1},
    {48, 0, 3, 0, 3, 2, 100000000, 0, 0, 0x20}, {49, 0, 3, 1, 3, 1, 50000000, 1, 0, 0x20},
};

std::uint32_t wordAt(const std::uint8_t* p, int offset) {
    std::uint32_t v;
    memcpy(&v, p + offset, 4);
    return v;
}

// "hh:mm:ss:ff", exactly.
bool timeText(const char* text) {
    if (!text || strlen(text) != 11)
        return false;
    for (int i = 0; i < 11; ++i) {
        if (i % 3 == 2) {
            if (text[i] != ':')
                return false;
        } else if (!isdigit(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

CNathEncMng::CNathEncMng(CCmdPkt* builder, IZaz142Base* driver, int option)
    : m_builder(builder), m_driver(driver), m_stream(STREAM_BUFFER), m_meta(META_BUFFER), m_option(option) {}

CNathEncMng::~CNathEncMng() = default;

void CNathEncMng::SetVideoFormat(VidFmtInfo format, CHROMA_FORMAT chroma, int, int) {
    m_format = format;
    if (m_format.index > 63)
        m_format.index = 2;
    m_chroma = chroma;
}

int CNathEncMng::Config() {
    m_init = EncCmdInit{};
    m_seq = EncCmdSetSeq{};
    seq(S_Q_EXT) = 1;
    init(I_PROGRESSIVE) = row().scan != 0 ? 1 : 0;
    int none = 0;
    SetPresetMode(48, none);
    return 0;
}

int CNathEncMng::SetPresetMode(int number, int& inout) {
    const Preset* p = nullptr;
    for (const Preset& candidate : PRESETS)
        if (candidate.number == number)
            p = &candidate;
    if (!p || (number != 48 && number != 49 && !(m_option & 1))) {
        inout = 0;
        return ERR_PRESET;
    }
    const VidFmt& r = row();
    init(I_MODE) = static_cast<std::uint32_t>(p->mode);
    init(I_CODEC) = static_cast<std::uint32_t>(p->codec);
    init(I_CODING) = static_cast<std::uint32_t>(p->coding);
    init(I_DEPTH) = static_cast<std::uint32_t>(p->depthCode);
    init(I_FIELD) = 0;
    init(I_WIDTH) = r.width;
    init(I_HEIGHT) = interlaced() ? (r.height + 1u) / 2 : r.height;
    seq(S_RATE) = p->bitRate;
    seq(S_CHROMA) = static_cast<std::uint32_t>(p->chromaCode);
    seq(S_VBR) = static_cast<std::uint32_t>(p->vbr);
    if (p->coded == 2) {
        seq(S_WIDTH) = 720;
        seq(S_HEIGHT) = r.rate == 50 ? 608 : 512;
    } else {
        seq(S_WIDTH) = p->coded == 1 ? r.width * 3u / 4 : r.width;
        seq(S_HEIGHT) = r.height;
    }
    if (p->dispExt >= 0)
        seq(S_DISP_EXT) = static_cast<std::uint32_t>(p->dispExt);
    m_preset = number;
    int result = 0;
    if (inout != 0) {
        if (!m_builder)
            return ERR_NO_MANAGER;
        result = m_builder->SendEncInit(-1, channel, &m_init);
        if (result != 0)
            return result;
        for (int k : {S_FRAME_RATE, S_N, S_M, S_PROFILE, S_LEVEL, S_VBV, S_FLAGS, S_SLICE})
            seq(k) = 0;
        seq(S_VBR) = static_cast<std::uint32_t>(p->vbr);
        result = UpdateSeqParam();
        if (result != 0)
            return result;
        result = m_builder->SendSetSeq(-1, chip, 1, &m_seq);
    }
    inout = channel + 1;
    return result;
}

int CNathEncMng::UpdateSeqParam() {
    const VidFmt& r = row();
    const bool progressive = r.scan != 0;
    const bool mpeg2 = init(I_CODEC) == 1;
    const std::uint32_t mode = init(I_MODE);
    const bool intra = mode >= 2 && mode <= 5;
    int defaultN = 12;
    if (seq(S_FRAME_RATE) == 0) {
        switch (r.rate) {
        case 60:
            seq(S_FRAME_RATE) = progressive ? 7 : 4;
            if (!progressive)
                defaultN = 15;
            break;
        case 50:
            seq(S_FRAME_RATE) = progressive ? 6 : 3;
            break;
        case 25:
            seq(S_FRAME_RATE) = 3;
            break;
        case 24:
            seq(S_FRAME_RATE) = m_format.fractional ? 1 : 2;
            break;
        default:
            seq(S_FRAME_RATE) = 4;
            defaultN = 15;
            break;
        }
    }
    if (seq(S_N) == 0)
        seq(S_N) = static_cast<std::uint32_t>(defaultN);
    if (seq(S_M) == 0)
        seq(S_M) = 3;
    if (intra)
        seq(S_N) = seq(S_M) = 1;
    const bool sd = r.width <= 720;
    if (seq(S_ASPECT) == 0)
        seq(S_ASPECT) = sd ? 2 : 3;
    const bool c422 = seq(S_CHROMA) == 2;
    const bool nm1 = seq(S_N) == 1 && seq(S_M) == 1;
    std::uint32_t profile, level = 0, vbv, rate;
    if (sd && !c422) {
        profile = mpeg2 ? 0x48 : 1, level = mpeg2 ? 0 : 30, vbv = mpeg2 ? 0x1C0000 : 4000000, rate = 8000000;
    } else if (sd) {
        if (mpeg2)
            profile = 0x85, vbv = 0x900000,
            rate = ((r.code == 16 || r.code == 17) && nm1) ? 50000000 : 15000000;
        else
            profile = 4, level = 30, vbv = 8000000, rate = 15000000;
    } else if (c422) {
        if (mpeg2)
            profile = 0x82, vbv = 0x1100000, rate = 50000000;
        else
            profile = nm1 ? 7 : 4, level = 41, vbv = 8000000, rate = nm1 ? 100000000 : 50000000;
    } else if (mpeg2) {
        if (seq(S_WIDTH) == 1440)
            profile = 0x46, vbv = 0x700000, rate = 35000000;
        else
            profile = 0x44, vbv = 0x954000, rate = 25000000;
    } else {
        profile = (nm1 && init(I_DEPTH) == 3) ? 6 : 2, level = 40, vbv = 8000000, rate = 50000000;
    }
    if (seq(S_PROFILE) == 0)
        seq(S_PROFILE) = profile;
    if (seq(S_LEVEL) == 0)
        seq(S_LEVEL) = level;
    if (seq(S_VBV) == 0)
        seq(S_VBV) = vbv;
    if (seq(S_RATE) == 0)
        seq(S_RATE) = rate;
    if (seq(S_FLAGS) == 0)
        seq(S_FLAGS) = intra ? 0x85 : mpeg2 ? 0xF1 : 0xE1;
    if (seq(S_SLICE) == 0)
        seq(S_SLICE) = mpeg2 ? 1 : sd ? 1 : 8;
    recomputeVbv();
    return 0;
}

void CNathEncMng::recomputeVbv() {
    if (init(I_CODEC) != 1)
        return;
    std::uint32_t limit;
    switch (seq(S_PROFILE)) {
    case 0x48:
        limit = 0x1C0000;
        break;
    case 0x46:
        limit = 0x700000;
        break;
    case 0x44:
        limit = 0x954000;
        break;
    case 0x85:
        limit = 0x900000;
        break;
    default:
        limit = 0x1100000;
        break;
    }
    if (seq(S_VBR)) {
        if (seq(S_VBV) == 0 || seq(S_VBV) > limit)
            seq(S_VBV) = limit;
        return;
    }
    // 272/375 of a second at the bit rate.
    const std::uint32_t byRate =
        static_cast<std::uint32_t>(static_cast<double>(seq(S_RATE)) * 0.7253333333333334);
    const std::uint32_t candidate = byRate < limit ? byRate : limit;
    if (seq(S_VBV) == 0 || seq(S_VBV) > candidate)
        seq(S_VBV) = candidate;
}

int CNathEncMng::setEncOption(int, int streamMode, EncOption* option, int& inout) {
    bool changed = false;
    if ((streamMode == 0 || streamMode == 1) && static_cast<std::uint32_t>(streamMode) != init(I_OUTPUT)) {
        init(I_OUTPUT) = static_cast<std::uint32_t>(streamMode);
        changed = true;
    }
    if (option) {
        std::uint32_t& set = option->set_option;
        if (!(m_option & 1))
            set &= 0x40;
        if (set & 0x40) {
            int r = SetPresetMode(option->preset, inout);
            if (inout != 0)
                return r;
            set &= ~0x40u;
        }
        if (set & 0x01)
            init(I_MODE) = option->enc_mode;
        if (set & 0x04)
            init(I_CODING) = option->coding_type;
        if (set & 0x20) {
            if (option->bit_depth == 0)
                init(I_DEPTH) = 0;
            else if (option->bit_depth == 2)
                init(I_DEPTH) = 3;
            else
                set &= ~0x20u;
        }
        if (set & 0x02) {
            if (option->codec_type <= 1)
                init(I_CODEC) = option->codec_type;
            else
                set &= ~0x02u;
        }
        if (set & 0x10) {
            if (!interlaced() && option->field_str == 0) {
                init(I_PROGRESSIVE) = 1;
                init(I_FIELD) = 0;
            } else if (interlaced() && (option->field_str == 1 || option->field_str == 2)) {
                init(I_PROGRESSIVE) = 0;
                init(I_FIELD) = 1;
            } else {
                set &= ~0x10u;
            }
        }
        if (set & 0x08) {
            init(I_WIDTH) = option->width;
            init(I_HEIGHT) = interlaced() ? (option->height + 1u) / 2 : option->height;
            seq(S_WIDTH) = (option->width == 1920 && m_format.narrow1440) ? 1440 : option->width;
            seq(S_HEIGHT) = option->height;
        }
        if (set & 0xFFF)
            changed = true;
    }
    if (init(I_CODEC) == 1) {
        init(I_CODING) = 0;
        init(I_DEPTH) = 0;
        init(I_MODE) = init(I_MODE) < 2 ? 6 : 0;
        init(I_PROGRESSIVE) = row().scan != 0 ? 1 : 0;
        init(I_FIELD) = 0;
    } else if (init(I_MODE) == 2 || init(I_MODE) == 3) {
        init(I_FIELD) = 0;
        seq(S_DISP_EXT) = 0x20;
    }
    if (!changed)
        return 0;
    if (!m_builder)
        return ERR_NO_MANAGER;
    m_preset = 0;
    inout = channel + 1;
    int r = m_builder->SendEncInit(-1, channel, &m_init);
    if (r != 0)
        return r;
    for (int k : {S_FRAME_RATE, S_N, S_M, S_PROFILE, S_LEVEL, S_RATE, S_VBV, S_FLAGS, S_SLICE})
        seq(k) = 0;
    UpdateSeqParam();
    return m_builder->SendSetSeq(-1, chip, 1, &m_seq);
}

int CNathEncMng::setEncParam(EncParam* p) {
    if (!(m_option & 1) || !p)
        return 0;
    std::uint32_t& set = p->set_param;
    const bool h264 = init(I_CODEC) == 0;
    if (set & 0x0001)
        seq(S_RATE) = p->bit_rate;
    if (set & 0x0002)
        seq(S_VBV) = p->vbv_size;
    if (set & 0x0004)
        seq(S_VBR) = p->vbr_mode;
    if (set & 0x0008) {
        int code = -1;
        switch (p->chr_fmt) {
        case 16:
            code = h264 ? 0 : -1;
            break;
        case 0:
            code = 1;
            break;
        case 1:
            code = 2;
            break;
        case 2:
            code = h264 ? 3 : -1;
            break;
        }
        if (code < 0)
            set &= ~0x0008u;
        else
            seq(S_CHROMA) = static_cast<std::uint32_t>(code);
    }
    if (set & 0x0010) {
        int code = -1;
        const int v = p->frame_rate;
        if (interlaced())
            code = v == 1 ? 4 : v == 2 ? 3 : -1;
        else
            code = v == 3                ? 4
                   : v == 4              ? 3
                   : (v == 5 || v == 9)  ? 2
                   : (v == 6 || v == 10) ? 1
                   : v == 7              ? 7
                   : v == 8              ? 6
                                         : -1;
        if (code < 0)
            set &= ~0x0010u;
        else
            seq(S_FRAME_RATE) = static_cast<std::uint32_t>(code);
    }
    struct Ranged {
        std::uint32_t bit;
        std::uint8_t value;
        int low, high, word;
    } ranged[] = {{0x0400, p->m_para, 1, 4, S_M},
                  {0x0800, p->n_para, 1, 18, S_N},
                  {0x1000, p->i_start, 0, 1, S_I_START},
                  {0x2000, p->gop_closed, 0, 1, S_GOP_CLOSED},
                  {0x4000, p->profile_id, 0, 200, S_PROFILE},
                  {0x8000, p->level_id, 0, 52, S_LEVEL},
                  {0x10000, p->q_ext, 0, 1, S_Q_EXT}};
    for (const Ranged& r : ranged) {
        if (!(set & r.bit))
            continue;
        if (r.value < r.low || r.value > r.high)
            set &= ~r.bit;
        else
            seq(r.word) = r.value;
    }
    if (set & 0x20000) {
        if (p->disp_ext & ~0x31)
            set &= ~0x20000u;
        else
            seq(S_DISP_EXT) = p->disp_ext;
    }
    if (!(set & 0xFFFF))
        return 0;
    if (!m_builder)
        return ERR_NO_MANAGER;
    m_preset = 0;
    UpdateSeqParam();
    return m_builder->SendSetSeq(-1, channel, 0, &m_seq);
}

int CNathEncMng::getEncOption(EncOption& o) {
    o.width = static_cast<std::uint16_t>(seq(S_WIDTH));
    o.height = static_cast<std::uint16_t>(seq(S_HEIGHT));
    o.enc_mode = static_cast<std::uint8_t>(init(I_MODE));
    o.codec_type = static_cast<std::uint8_t>(init(I_CODEC));
    o.coding_type = static_cast<std::uint8_t>(init(I_CODING));
    o.bit_depth = init(I_DEPTH) ? 2 : 0;
    o.field_str = row().scan != 0 ? 0 : init(I_FIELD) ? 2 : 1;
    o.preset = static_cast<std::uint8_t>(m_preset);
    return 0;
}

int CNathEncMng::getEncParam(EncParam& p) {
    p.bit_rate = seq(S_RATE);
    p.vbv_size = seq(S_VBV);
    p.vbr_mode = static_cast<std::uint8_t>(seq(S_VBR));
    static const std::uint8_t chroma[4] = {16, 0, 1, 2};
    p.chr_fmt = seq(S_CHROMA) < 4 ? chroma[seq(S_CHROMA)] : 0;
    const std::uint32_t fr = seq(S_FRAME_RATE);
    if (interlaced())
        p.frame_rate = fr == 4 ? 1 : fr == 3 ? 2 : 0;
    else
        p.frame_rate = fr == 1 ? 10 : fr == 2 ? 9 : fr == 3 ? 4 : fr == 4 ? 3 : fr == 6 ? 8 : fr == 7 ? 7 : 0;
    p.aspect_ratio = static_cast<std::uint8_t>(seq(S_ASPECT));
    p.slice_num = static_cast<std::uint8_t>(seq(S_SLICE));
    p.deblock_filt = static_cast<std::uint8_t>(seq(S_DEBLOCK));
    p.v_filt = static_cast<std::uint8_t>(seq(S_V_FILT));
    p.stored_b_mode = static_cast<std::uint8_t>(seq(S_STORED_B));
    p.m_para = static_cast<std::uint8_t>(seq(S_M));
    p.n_para = static_cast<std::uint8_t>(seq(S_N));
    p.i_start = static_cast<std::uint8_t>(seq(S_I_START));
    p.gop_closed = static_cast<std::uint8_t>(seq(S_GOP_CLOSED));
    p.profile_id = static_cast<std::uint8_t>(seq(S_PROFILE));
    p.level_id = static_cast<std::uint8_t>(seq(S_LEVEL));
    p.q_ext = static_cast<std::uint8_t>(seq(S_Q_EXT));
    p.disp_ext = static_cast<std::uint8_t>(seq(S_DISP_EXT));
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Capture

int CNathEncMng::setCaptureCallback(CALLBACKFUNC func, CallBackParam* param) {
    std::lock_guard<std::mutex> lock(m_streamMutex);
    m_callback = func;
    m_callbackParam = param;
    return 0;
}

int CNathEncMng::readyToCapture() {
    std::lock_guard<std::mutex> lock(m_streamMutex);
    if (m_capture)
        return ERR_BUSY;
    m_capture = 1;
    m_stop = 0;
    m_counters[0] = Counters{};
    return 0;
}

int CNathEncMng::prepareToCapture(CEncData* consumer, int mode, int request) {
    {
        std::lock_guard<std::mutex> lock(m_streamMutex);
        if (!m_capture)
            return ERR_NOT_READY;
        m_consumer = consumer;
        m_mode = mode;
        m_request = request;
    }
    return m_builder ? m_builder->SendEsRequest(-1, channel, consumer ? 1 : 0, request) : ERR_NO_MANAGER;
}

int CNathEncMng::localDecodeSend(int wanted) {
    int device = 0;
    if (m_driver)
        device = m_driver->ReadBoardId(nullptr, nullptr, nullptr);
    if (device == 9 || wanted <= 0 || localDecode < wanted)
        return m_builder->SendLocalDec(-1, channel, 0, 0);
    return m_builder->SendLocalDec(-1, channel, wanted, 1);
}

int CNathEncMng::startEncode(cmn::timecode& system, EncStartOption* start, int packedTc, int begin) {
    {
        std::lock_guard<std::mutex> lock(m_streamMutex);
        if (!m_capture)
            return ERR_NOT_READY;
    }
    if (!m_builder)
        return ERR_NO_MANAGER;
    const int wanted = (start && (start->set_option & 1)) ? static_cast<int>(start->is_local_dec) : 0;
    int r = localDecodeSend(wanted);
    if (r != 0)
        return r;
    TIME_CODE tc;
    tc.uint_to_tc(static_cast<std::uint32_t>(packedTc));
    const int drop = (system.mode.mode && system.mode.mode->get_drop()) ? 1 : 0;
    r = m_builder->SendBeginEnc(system, begin, &tc, channel, 0, 0, drop);
    if (r != 0)
        return r;
    {
        std::lock_guard<std::mutex> lock(m_tcMutex);
        m_latest = 0;
    }
    std::lock_guard<std::mutex> lock(m_streamMutex);
    m_stop = 0;
    return 0;
}

int CNathEncMng::stopEncode(int frames, int a, int b, int packedTc, int tag) {
    if (!m_builder)
        return ERR_NO_MANAGER;
    TIME_CODE tc;
    int sentFrames = frames;
    {
        std::lock_guard<std::mutex> lock(m_streamMutex);
        if (tc.uint_to_tc(static_cast<std::uint32_t>(packedTc))) {
            m_stop = 0;
            sentFrames = 0;
        } else {
            m_stop = frames;
            tc.invalidate();
        }
    }
    return m_builder->SendTermEnc(tag, &tc, channel, sentFrames, a, b);
}

int CNathEncMng::startCapture(cmn::timecode& system, int frames, const char* startText, const char* endText,
                              int option, int begin, int localDecodeWanted) {
    int stop;
    {
        std::lock_guard<std::mutex> lock(m_streamMutex);
        if (!m_capture)
            return ERR_NOT_READY;
        if (frames > m_stop)
            m_stop = frames;
        stop = m_stop;
    }
    {
        std::lock_guard<std::mutex> lock(m_tcMutex);
        m_latest = 0;
    }
    if (!m_builder)
        return ERR_NO_MANAGER;
    if (!timeText(startText)) {
        startText = nullptr;
        endText = nullptr;
    } else if (!timeText(endText)) {
        endText = nullptr;
        std::lock_guard<std::mutex> lock(m_streamMutex);
        m_stop = stop = 0;
    }
    TIME_CODE startTc, endTc;
    if (startText)
        startTc.a_to_tc(startText);
    if (endText)
        endTc.a_to_tc(endText);
    int result = localDecodeSend(localDecodeWanted);
    const int frameArg = (option && frames) ? frames : 0;
    result |=
        m_builder->SendBeginEnc(system, -1, startText ? &startTc : nullptr, channel, 0, frameArg, begin);
    if (frameArg)
        return result;
    if (stop)
        result |= m_builder->SendTermEnc(-1, nullptr, channel, frames, option, 0);
    else if (endText)
        result |= m_builder->SendTermEnc(-1, &endTc, channel, frames, option, 0);
    return result;
}

int CNathEncMng::stopCapture(int a, int b) {
    return m_builder ? m_builder->SendTermEnc(-1, nullptr, channel, 0, a, b) : ERR_NO_MANAGER;
}

int CNathEncMng::GetEncTimeCode() {
    std::lock_guard<std::mutex> lock(m_tcMutex);
    return static_cast<int>(m_latest);
}

int CNathEncMng::handOver(const std::uint8_t* packet) {
    if (!m_consumer)
        return 0;
    const int address = static_cast<int>(wordAt(packet, 24));
    const int size = static_cast<int>(wordAt(packet, 28));
    const int flags = static_cast<int>(wordAt(packet, 44) & 0xFF);
    const int vbv = static_cast<int>(wordAt(packet, 40));
    const int tc = static_cast<int>(wordAt(packet, 12));
    const int info = static_cast<int>(wordAt(packet, 8));
    std::uint8_t* meta = m_meta.get();
    if (m_mode & 0x10) {
        if (!meta)
            return m_consumer->setVideoData(nullptr, address, size, nullptr, 0, flags, vbv, tc, info, 0);
        const std::uint32_t head[4] = {wordAt(packet, 32), wordAt(packet, 36), wordAt(packet, 48),
                                       wordAt(packet, 52)};
        memcpy(meta, head, 16);
        if (m_mode & 1) {
            memcpy(meta + 16, packet + 56, 76);
            memset(meta + 92, 0, 256 - 92);
        }
        return m_consumer->setVideoData(nullptr, address, size, meta, 92, flags, vbv, tc, info, 0);
    }
    // Copy mode needs its buffers; without them a piece goes over like one too large for them.
    if (size < 0 || static_cast<std::uint32_t>(size) > STREAM_BUFFER || !m_stream.get() || !meta)
        return m_consumer->setVideoData(m_stream.get(), -1, -1, nullptr, 0, flags, vbv, tc, info, 0);
    if (size > 0) {
        if (!m_driver)
            return ERR_NO_MANAGER;
        int r = m_driver->ReadDataFromPciToPc(
            m_stream.get(), address, static_cast<int>(j4avio::roundUp1024(static_cast<std::uint32_t>(size))),
            0);
        if (r != 0)
            return r;
    }
    if (m_mode & 1) {
        memcpy(meta, packet + 56, 76);
        memset(meta + 76, 0, 256 - 76);
    }
    return m_consumer->setVideoData(m_stream.get(), -1, size, meta, 76, flags, vbv, tc, info, 0);
}

int CNathEncMng::setEsRequest(const std::uint8_t* packet) {
    if (!packet)
        return 0;
    const std::uint32_t index = wordAt(packet, 16);
    const int size = static_cast<int>(wordAt(packet, 28));
    const std::uint32_t flags = wordAt(packet, 44);
    const int fields = ((flags >> 4) & 3) == 3 ? 2 : 1;
    const std::uint32_t tc = wordAt(packet, 12);
    int handed;
    bool stopReached = false;
    {
        std::lock_guard<std::mutex> lock(m_streamMutex);
        // Counters exist for stream indexes 0-3 only; any other index touches none.
        Counters* c = index < 4 ? &m_counters[index] : nullptr;
        if (c) {
            if ((flags & 0xF) == 1 && c->gopBytes && c->gopFields)
                c->gopBytes = c->gopFields = 0;
            c->gopBytes += size;
            c->gopFields += fields;
        }
        handed = handOver(packet);
        if (c && size != 0) {
            c->totalBytes += size;
            c->totalFields += fields;
        }
        stopReached = c && m_stop != 0 && m_stop <= c->totalFields / 2;
    }
    {
        std::lock_guard<std::mutex> lock(m_tcMutex);
        if (m_latest != 0xFFFFFFFFu && tc > m_latest)
            m_latest = tc;
    }
    if (handed != 0 || ((flags >> 8) & 0xFF) || stopReached)
        endCapture();
    return handed;
}

int CNathEncMng::endCapture() {
    std::lock_guard<std::mutex> lock(m_streamMutex);
    if (!m_capture)
        return 0;
    int r = 0;
    if (m_builder) {
        r |= m_builder->SendTermEnc(-1, nullptr, channel, 0, 0, 0);
        r |= m_builder->SendEsRequest(-1, channel, 0, 0);
    }
    if (m_consumer)
        r |= m_consumer->setVideoData(nullptr, -1, 0, nullptr, 0, 0, 0, 0, 0, 1);
    m_request = 0;
    m_capture = 0;
    m_consumer = nullptr;
    {
        std::lock_guard<std::mutex> tcLock(m_tcMutex);
        m_latest = 0xFFFFFFFFu;
    }
    if (m_callback && m_callbackParam) {
        m_callbackParam->frameNum = (m_counters[0].totalFields + 1) / 2;
        m_callbackParam->frameSize = m_counters[0].totalBytes;
        m_callback(m_callbackParam);
    }
    return r;
}

// ---------------------------------------------------------------------------------------------------
// Changes during operation

int CNathEncMng::changeVideoFormat(VIDEO_SIZE size, FRAME_RATE rate, CHROMA_FORMAT chroma) {
    m_size = size;
    m_rate = rate;
    seq(S_CHROMA) = chroma == 16 ? 0 : chroma == 0 ? 1 : chroma == 1 ? 2 : chroma == 2 ? 3 : seq(S_CHROMA);
    seq(S_VBV) = 0;
    recomputeVbv();
    return 0;
}

int CNathEncMng::changeBitRate(int rate, int vbr, int send) {
    seq(S_RATE) = static_cast<std::uint32_t>(rate);
    seq(S_VBR) = static_cast<std::uint32_t>(vbr & 1);
    seq(S_VBV) = 0;
    recomputeVbv();
    if (!send)
        return 0;
    return m_builder ? m_builder->SendSetSeq(-1, channel, 0, &m_seq) : ERR_NO_MANAGER;
}

int CNathEncMng::changeGopStructure(int n, int m, int iStart, int closed) {
    seq(S_N) = static_cast<std::uint32_t>(n & 0xFF);
    seq(S_M) = static_cast<std::uint32_t>(m & 0xFF);
    seq(S_I_START) = static_cast<std::uint32_t>(iStart & 0xFF);
    seq(S_GOP_CLOSED) = static_cast<std::uint32_t>(closed & 0xFF);
    return 0;
}

int CNathEncMng::changeHeaderParam(char profile, int qExt, int dispExt, int aspect) {
    if (profile != 0)
        seq(S_PROFILE) = static_cast<std::uint8_t>(profile);
    seq(S_ASPECT) = (aspect >= 1 && aspect <= 4) ? static_cast<std::uint32_t>(aspect) : 1;
    seq(S_Q_EXT) = static_cast<std::uint32_t>(qExt & 0xFF);
    seq(S_DISP_EXT) = static_cast<std::uint32_t>(dispExt & 0xFF);
    return 0;
}

int CNathEncMng::getBitRate(int* vbr) {
    if (vbr)
        *vbr = static_cast<int>(seq(S_VBR));
    return static_cast<int>(seq(S_RATE));
}

int CNathEncMng::getGopStructure(int* m, int* iStart, int* closed) {
    if (m)
        *m = static_cast<int>(seq(S_M));
    if (iStart)
        *iStart = static_cast<int>(seq(S_I_START));
    if (closed)
        *closed = static_cast<int>(seq(S_GOP_CLOSED));
    return static_cast<int>(seq(S_N));
}

int CNathEncMng::setGopStructure(int count, const int* types) {
    if (count < 1 || count > 15 || !types)
        return ERR_GOP;
    for (int i = 0; i < count; ++i)
        if (types[i] < 1 || types[i] > 3)
            return ERR_GOP;
    EncCmdSetGopStrcture cmd{};
    cmd.body[1] = static_cast<std::uint32_t>(count);
    for (int i = 0; i < count; ++i)
        cmd.body[2 + i] = static_cast<std::uint32_t>(types[i]);
    return m_builder ? m_builder->setGopStructure(-1, channel, &cmd) : ERR_NO_MANAGER;
}
