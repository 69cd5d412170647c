#include "CModuleMng.h"

#include "CNathDecMng.h"
#include "CNathEncMng.h"

#include <new>

namespace {
constexpr int ERR_ALLOC = static_cast<int>(0x8200000B);
constexpr int ERR_REQUEST = static_cast<int>(0x88000005);
constexpr int ERR_AREA = static_cast<int>(0x88000007);
constexpr int ERR_ENC_THROW = static_cast<int>(0x8A000001);
constexpr int ERR_NO_ENCODER = static_cast<int>(0x8A000005);
constexpr int ERR_DEC_THROW = static_cast<int>(0x8B000001);
constexpr int ERR_NO_DECODER = static_cast<int>(0x8B000003);
constexpr int ENCODER = 1, DECODER = 2;
} // namespace

CNathMng::CNathMng(CCmdPkt* builder, IZaz142Base* driver, int option)
    : CNathMng(builder, driver, option, 2) {}

CNathMng::CNathMng(CCmdPkt* builder, IZaz142Base* driver, int option, int chips)
    : m_builder(builder), m_driver(driver), m_option(option), m_chips(chips) {
    if (chips == 2) {
        m_areaBase[0] = 0x400000, m_areaSize[0] = 0x2C00000;
        m_areaBase[1] = 0x3000000, m_areaSize[1] = 0x2C00000;
    } else {
        m_areaBase[0] = 0x400000, m_areaSize[0] = 0x5800000;
        m_areaBase[1] = 0, m_areaSize[1] = 0;
    }
}

CNathMng::~CNathMng() {
    CleanMng(3);
}

void CNathMng::CleanMng(int which) {
    if (which & 1) {
        for (auto* m : m_enc)
            delete m;
        m_enc.clear();
        m_encPresent[0] = m_encPresent[1] = 0;
    }
    if (which & 2) {
        for (auto* m : m_dec)
            delete m;
        m_dec.clear();
        m_decChannels[0] = m_decChannels[1] = 0;
    }
}

int CNathMng::SetVideoFormat(VidFmtInfo format, CHROMA_FORMAT chroma, int a, int b) {
    m_format = format;
    m_chroma = chroma;
    m_word1 = a;
    m_word2 = b;
    return 0;
}

int CNathMng::build(const int* roles) {
    const bool mixed = m_chips == 2 && roles[0] != roles[1];
    int encChannel = 0, decChannel = 0;
    for (int chip = 0; chip < m_chips; ++chip) {
        if (roles[chip] == ENCODER) {
            auto* enc = new (std::nothrow) CNathEncMng(m_builder, m_driver, m_option);
            if (!enc)
                return ERR_ALLOC;
            m_enc.push_back(enc);
            enc->SetVideoFormat(m_format, m_chroma, m_word1, m_word2);
            enc->Config();
            enc->channel = encChannel++;
            enc->chip = chip;
            enc->localDecode = mixed ? 1 : 0;
            m_encPresent[chip] = 1;
        } else {
            auto* dec = new (std::nothrow) CNathDecMng(m_builder, m_driver, m_option);
            if (!dec)
                return ERR_ALLOC;
            m_dec.push_back(dec);
            dec->SetVideoFormat(m_format, m_chroma, m_word1);
            dec->SetMemMap(m_areaBase[chip], m_areaSize[chip]);
            dec->Config();
            dec->baseChannel = decChannel;
            dec->chip = chip;
            decChannel += dec->channelCount();
            m_decChannels[chip] = dec->channelCount();
        }
    }
    return 0;
}

int CNathMng::Config(int request) {
    CleanMng(3);
    int roles[2];
    switch (request) {
    case 0:
    case 16:
        roles[0] = ENCODER, roles[1] = DECODER;
        break;
    case 19:
        roles[0] = DECODER, roles[1] = ENCODER;
        break;
    case 17:
        roles[0] = roles[1] = ENCODER;
        break;
    case 2:
    case 18:
        roles[0] = roles[1] = DECODER;
        break;
    default:
        return ERR_REQUEST;
    }
    int r = build(roles);
    if (r != 0) {
        CleanMng(3);
        return r;
    }
    m_configType = roles[0] | roles[1] << 4;
    m_pathType = m_configType;
    return 0;
}

CNathEncMng* CNathMng::GetEncMng(int n) const {
    if (n < 0)
        return nullptr;
    for (auto* m : m_enc)
        if (auto* enc = dynamic_cast<CNathEncMng*>(m))
            if (n-- == 0)
                return enc;
    return nullptr;
}

CNathDecMng* CNathMng::GetDecMng(int n) const {
    if (n < 0)
        return nullptr;
    int sum = 0;
    for (auto* m : m_dec)
        if (auto* dec = dynamic_cast<CNathDecMng*>(m)) {
            sum += dec->channelCount();
            if (n < sum)
                return dec;
        }
    return nullptr;
}

int CNathMng::SetResult(int kind, int code, char* packet) {
    if (!packet)
        return 0;
    const int ch = static_cast<unsigned char>(packet[6]);
    if (kind == 1) {
        CNathEncMng* enc = GetEncMng(ch);
        if (!enc)
            return ERR_NO_ENCODER;
        try {
            enc->setEsRequest(reinterpret_cast<const std::uint8_t*>(packet));
        } catch (...) {
            return ERR_ENC_THROW;
        }
        return 0;
    }
    if (kind == 2) {
        CNathDecMng* dec = GetDecMng(ch);
        if (!dec)
            return ERR_NO_DECODER;
        try {
            dec->setDecResult(static_cast<std::uint32_t>(code), packet);
        } catch (...) {
            return ERR_DEC_THROW;
        }
        return 0;
    }
    return 0;
}

int CNathMng::getChipType(int chip) {
    if (chip < 0 || chip >= m_chips)
        return -1;
    const int role = (m_configType >> (4 * chip)) & 0xF;
    return role == ENCODER || role == DECODER ? role : 0;
}

int CNathMng::getChipId(int kind, int n) {
    int count = 0;
    for (int chip = 0; chip < m_chips; ++chip) {
        if (getChipType(chip) != kind)
            continue;
        bool held = false;
        if (kind == ENCODER)
            for (auto* m : m_enc)
                held |= dynamic_cast<CNathEncMng*>(m) && static_cast<CNathEncMng*>(m)->chip == chip;
        else
            for (auto* m : m_dec)
                held |= dynamic_cast<CNathDecMng*>(m) && static_cast<CNathDecMng*>(m)->chip == chip;
        if (held && count++ == n)
            return chip;
    }
    return -1;
}

int CNathMng::getChannelNum(int kind) {
    int n = 0;
    if (kind == 1) {
        for (auto* m : m_enc)
            n += dynamic_cast<CNathEncMng*>(m) ? 1 : 0;
    } else if (kind == 2) {
        for (auto* m : m_dec)
            if (auto* dec = dynamic_cast<CNathDecMng*>(m))
                n += dec->channelCount();
    }
    return n;
}

int CNathMng::checkArea(BoardCmdSetMemMap* map, int entry, std::uint32_t base, std::uint32_t size, int chip) {
    if (size >= 0x1000000 && size <= 0x8000000 && base >= 0x100000 &&
        static_cast<std::uint64_t>(base) + size <= 0x1F000000) {
        map[entry] = {base, size};
        return 0;
    }
    map[entry] = {m_areaBase[chip], m_areaSize[chip]};
    return ERR_AREA;
}

int CNathMng::ChkMemMap(BoardCmdSetMemMap* map, const MemMapInfo* info) {
    if (!map || !info)
        return ERR_AREA;
    const bool swapped = m_configType == 0x12;
    int r = checkArea(map, swapped ? 3 : 2, info->pair[0][0], info->pair[0][1], swapped ? 1 : 0);
    r |= checkArea(map, swapped ? 2 : 3, info->pair[1][0], info->pair[1][1], swapped ? 0 : 1);
    return r ? ERR_AREA : 0;
}

int CNathMng::SetMemMap(BoardCmdSetMemMap* map) {
    if (!map)
        return ERR_AREA;
    for (int chip = 0; chip < 2; ++chip) {
        m_areaBase[chip] = map[2 + chip].start;
        m_areaSize[chip] = map[2 + chip].size;
    }
    size_t next = 0;
    for (int chip = 0; chip < 2; ++chip) {
        if (getChipType(chip) != DECODER)
            continue;
        while (next < m_dec.size() && !dynamic_cast<CNathDecMng*>(m_dec[next]))
            ++next;
        if (next < m_dec.size())
            static_cast<CNathDecMng*>(m_dec[next++])->SetMemMap(m_areaBase[chip], m_areaSize[chip]);
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Encoder routing

#define ENC_OR_NONE(n, call)                                                                                 \
    do {                                                                                                     \
        CNathEncMng* enc = GetEncMng(n);                                                                     \
        return enc ? enc->call : ERR_NO_ENCODER;                                                             \
    } while (0)

int CNathMng::setCaptureCallback(CALLBACKFUNC func, CallBackParam* param) {
    ENC_OR_NONE(param ? param->fileId : 0, setCaptureCallback(func, param));
}
int CNathMng::readyToCapture(int ch) {
    ENC_OR_NONE(ch, readyToCapture());
}
int CNathMng::prepareToCapture(int ch, CEncData* consumer, int mode, int request) {
    ENC_OR_NONE(ch, prepareToCapture(consumer, mode, request));
}
int CNathMng::startCapture(cmn::timecode& system, int ch, int frames, const char* startText,
                           const char* endText, int option, int begin, int localDecode) {
    ENC_OR_NONE(ch, startCapture(system, frames, startText, endText, option, begin, localDecode));
}
int CNathMng::stopCapture(int ch, int a, int b) {
    ENC_OR_NONE(ch, stopCapture(a, b));
}
int CNathMng::endCapture(int ch) {
    ENC_OR_NONE(ch, endCapture());
}
int CNathMng::startEncode(cmn::timecode& system, EncStartOption* start, int packedTc, int begin, int ch) {
    ENC_OR_NONE(ch, startEncode(system, start, packedTc, begin));
}
int CNathMng::stopEncode(int frames, int a, int b, int packedTc, int tag, int ch) {
    ENC_OR_NONE(ch, stopEncode(frames, a, b, packedTc, tag));
}
int CNathMng::GetEncTimeCode(int ch) {
    ENC_OR_NONE(ch, GetEncTimeCode());
}
int CNathMng::changeBitRate(int ch, int rate, int vbr, int send) {
    ENC_OR_NONE(ch, changeBitRate(rate, vbr, send));
}
int CNathMng::changeGopStructure(int ch, int n, int m, int iStart, int closed) {
    ENC_OR_NONE(ch, changeGopStructure(n, m, iStart, closed));
}
int CNathMng::changeHeaderParam(int ch, char profile, int qExt, int dispExt, int aspect) {
    ENC_OR_NONE(ch, changeHeaderParam(profile, qExt, dispExt, aspect));
}
int CNathMng::getBitRate(int ch, int* vbr) {
    ENC_OR_NONE(ch, getBitRate(vbr));
}
int CNathMng::getGopStructure(int ch, int* m, int* iStart, int* closed) {
    ENC_OR_NONE(ch, getGopStructure(m, iStart, closed));
}
int CNathMng::setGopStructure(int ch, int count, const int* types) {
    ENC_OR_NONE(ch, setGopStructure(count, types));
}
int CNathMng::setEncOption(int ch, int unused, int streamMode, EncOption* option, int& inout) {
    ENC_OR_NONE(ch, setEncOption(unused, streamMode, option, inout));
}
int CNathMng::setEncParam(int ch, EncParam* param) {
    ENC_OR_NONE(ch, setEncParam(param));
}
int CNathMng::getEncOption(int ch, EncOption& option) {
    ENC_OR_NONE(ch, getEncOption(option));
}
int CNathMng::getEncParam(int ch, EncParam& param) {
    ENC_OR_NONE(ch, getEncParam(param));
}

// ---------------------------------------------------------------------------------------------------
// Decoder routing

#define DEC_OR_NONE(n, call)                                                                                 \
    do {                                                                                                     \
        CNathDecMng* dec = GetDecMng(n);                                                                     \
        return dec ? dec->call : ERR_NO_DECODER;                                                             \
    } while (0)

int CNathMng::initDecoder(int arg) {
    const int ch = arg & 0xFF;
    DEC_OR_NONE(ch, initDecoder(ch - dec->baseChannel, (arg >> 8) & 0xFF));
}
int CNathMng::setPlayCallback(CALLBACKFUNC func, CallBackParam* param) {
    DEC_OR_NONE(0, setPlayCallback(func, param));
}
int CNathMng::readyToPlay(int& channel, int wanted) {
    if (wanted >= 0) {
        DEC_OR_NONE(wanted, readyToPlay(channel, wanted - dec->baseChannel));
    }
    int r = ERR_NO_DECODER;
    for (auto* m : m_dec) {
        auto* dec = dynamic_cast<CNathDecMng*>(m);
        if (!dec)
            return ERR_NO_DECODER;
        r = dec->readyToPlay(channel, -1);
        if (r == 0)
            return 0;
    }
    return r;
}
int CNathMng::prepareToPlay(CDecData* source, int arg, int speed, int start) {
    DEC_OR_NONE(arg & 0xFF, prepareToPlay(source, arg, speed, start));
}
int CNathMng::startPlay(int ch, int count, int arg) {
    DEC_OR_NONE(ch, startPlay(ch, count, arg));
}
int CNathMng::stopPlay(int ch) {
    DEC_OR_NONE(ch, stopPlay(ch));
}
int CNathMng::stepPlay(int ch, int direction, int count) {
    DEC_OR_NONE(ch, stepPlay(ch, direction, count));
}
int CNathMng::cueUpPlay(int ch, int b, int c, int d, int e) {
    DEC_OR_NONE(ch, cueUpPlay(ch, b, c, d, e));
}
int CNathMng::scrubPlay(int ch, int position, int speed, int flag, int mode) {
    DEC_OR_NONE(ch, scrubPlay(ch, position, speed, flag, mode));
}
int CNathMng::endPlay(int ch) {
    DEC_OR_NONE(ch, endPlay(ch));
}
int CNathMng::storePlay(int ch) {
    DEC_OR_NONE(ch, storePlay(ch));
}
int CNathMng::loadPlay(int ch) {
    DEC_OR_NONE(ch, loadPlay(ch));
}
int CNathMng::setDecEs(const DecEsInfo* info, std::uint8_t* data) {
    if (!info)
        return ERR_NO_DECODER;
    DEC_OR_NONE(info->channel, setDecEs(info, data));
}
void CNathMng::setPlaySpeed(int ch, int speed, int percent, int option) {
    if (CNathDecMng* dec = GetDecMng(ch))
        dec->setPlaySpeed(ch, speed, percent, option);
}
int CNathMng::getPlaySpeed(int ch) {
    DEC_OR_NONE(ch, getPlaySpeed(ch));
}
int CNathMng::startDecode(int ch, int arg) {
    DEC_OR_NONE(ch, startDecode(ch, arg));
}
int CNathMng::endDecode(int ch) {
    DEC_OR_NONE(ch, endDecode(ch));
}
int CNathMng::getDecodeNum(int ch, int& a, int& b, int& c) {
    DEC_OR_NONE(ch, getDecodeNum(ch, a, b, c));
}
int CNathMng::getDecodeInfo(int ch) {
    DEC_OR_NONE(ch, getDecodeInfo(ch));
}
int CNathMng::getStreamInfo(int ch) {
    DEC_OR_NONE(ch, getStreamInfo(ch));
}

// ---------------------------------------------------------------------------------------------------
// KRB boards: one chip

CNathMngKrb::CNathMngKrb(CCmdPkt* builder, IZaz142Base* driver, int option)
    : CNathMng(builder, driver, option, 1) {}

int CNathMngKrb::Config(int request) {
    CleanMng(3);
    int roles[2] = {0, 0};
    switch (request) {
    case 0:
    case 1:
    case 16:
    case 17:
        roles[0] = ENCODER;
        break;
    case 2:
    case 18:
    case 19:
        roles[0] = DECODER;
        break;
    default:
        return ERR_REQUEST;
    }
    int r = build(roles);
    if (r != 0) {
        CleanMng(3);
        return r;
    }
    m_configType = m_pathType = roles[0];
    return 0;
}

int CNathMngKrb::getChipType(int chip) {
    if (chip != 0)
        return -1;
    const int role = m_configType & 0xF;
    return role == ENCODER || role == DECODER ? role : 0;
}

int CNathMngKrb::getChipId(int kind, int n) {
    return (getChipType(0) == kind && n >= 0 && n < getChannelNum(kind)) ? 0 : -1;
}

int CNathMngKrb::ChkMemMap(BoardCmdSetMemMap* map, const MemMapInfo* info) {
    if (!map || !info)
        return ERR_AREA;
    return checkArea(map, 7, info->pair[5][0], info->pair[5][1], 0);
}

int CNathMngKrb::SetMemMap(BoardCmdSetMemMap* map) {
    if (!map)
        return ERR_AREA;
    m_areaBase[0] = map[7].start;
    m_areaSize[0] = map[7].size;
    if (getChipType(0) == DECODER)
        if (CNathDecMng* dec = GetDecMng(0))
            dec->SetMemMap(m_areaBase[0], m_areaSize[0]);
    return 0;
}
