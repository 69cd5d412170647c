#include "CNathDecMng.h"

#include "CCmdPkt.h"

#include <cstring>
#include <new>

namespace {
constexpr int ERR_NO_FREE = static_cast<int>(0x8B000001);
constexpr int ERR_STATE = static_cast<int>(0x8B000002);
constexpr int ERR_CHANNEL = static_cast<int>(0x8B000003);
constexpr int ERR_SPEED = static_cast<int>(0x8B000007);
constexpr int ERR_CUE_UP = static_cast<int>(0x8200000E);
constexpr std::size_t STAGING = 0xC00000;
constexpr std::size_t SLICE = 0x400000;
} // namespace

CNathDecMng::CNathDecMng(CCmdPkt* builder, IZaz142Base* driver, int option)
    : m_builder(builder), m_driver(driver), m_staging(STAGING), m_option(option) {
    for (int i = 0; i < 3; ++i)
        m_ctrl[i] =
            new CNathDecCtrl(builder, driver, m_staging.get() ? m_staging.get() + SLICE * i : nullptr);
}

CNathDecMng::~CNathDecMng() {
    for (auto* c : m_ctrl)
        delete c;
}

void CNathDecMng::SetVideoFormat(VidFmtInfo format, CHROMA_FORMAT chroma, int word) {
    m_format = format;
    m_chroma = chroma;
    m_formatWord = word;
}

void CNathDecMng::SetMemMap(std::uint32_t base, std::uint32_t size) {
    m_areaBase = base;
    m_areaSize = size;
}

void CNathDecMng::giveSlice(int i) {
    const int count = channelCount();
    std::uint32_t slice = (m_areaSize == 0 || count == 0) ? 0x1000000u : (m_areaSize / count) & ~0xFFFFu;
    const std::uint32_t start = m_areaBase + static_cast<std::uint32_t>(i) * slice;
    m_ctrl[i]->setBankParameter(1, 2, static_cast<int>(start), static_cast<int>(start + slice));
}

int CNathDecMng::initDecoder(int index, int flag) {
    if (index != 0)
        return ERR_CHANNEL;
    m_ctrl[0]->resetDecoder(0, flag);
    return 0;
}

int CNathDecMng::setPlayCallback(CALLBACKFUNC func, CallBackParam* param) {
    m_callback = func;
    m_callbackParam = param;
    return 0;
}

int CNathDecMng::readyToPlay(int& channel, int start) {
    m_stepArg = 0;
    const int first = (start >= 0 && start <= 2) ? start : 0;
    const int last = (start >= 0 && start <= 2) ? start : 1;
    for (int i = first; i <= last; ++i) {
        int expected = 0;
        if (m_ctrl[i]->playState.compare_exchange_strong(expected, 1)) {
            channel = i + baseChannel;
            return 0;
        }
    }
    channel = -1;
    return ERR_NO_FREE;
}

int CNathDecMng::prepareToPlay(CDecData* source, int arg, int speed, int start) {
    if ((arg & 0xFF) != baseChannel)
        return ERR_CHANNEL;
    CNathDecCtrl* c = m_ctrl[0];
    if (c->playState == 0)
        return ERR_STATE;
    if (speed < 0)
        return ERR_SPEED;
    c->setDecDataClass(source, baseChannel);
    giveSlice(0);
    int r = initDecoder(0, (arg >> 8) & 1);
    if (r != 0)
        return r;
    c->setSpeed(100, 0, 0);
    c->setSpeed(speed, 0, 0);
    c->setStartPosition(start);
    r = c->preSetVideo(1, 0, 0);
    if (r == 0)
        c->playState = 2;
    return r;
}

int CNathDecMng::startPlay(int channel, int, int arg) {
    const int relative = channel - baseChannel;
    for (int i = 0; i < rangeEnd(relative); ++i) {
        CNathDecCtrl* c = m_ctrl[i];
        if (c->playState <= 1)
            continue;
        c->clearTarget();
        int r = c->startDecode(arg);
        if (r != 0)
            return r;
        c->playState = c->speed() != 0 ? 3 : 4;
    }
    return 0;
}

int CNathDecMng::stopPlay(int channel) {
    const int relative = channel - baseChannel;
    for (int i = 0; i < rangeEnd(relative); ++i) {
        CNathDecCtrl* c = m_ctrl[i];
        const int s = c->playState;
        if ((s >= 2 && s <= 4) || s == 6 || s == 7) {
            int r = c->stopDecode();
            if (r != 0)
                return r;
        }
        c->playState = 0;
    }
    return 0;
}

int CNathDecMng::endPlay(int channel) {
    const int relative = channel - baseChannel;
    int result = 0;
    for (int i = 0; i < rangeEnd(relative); ++i) {
        CNathDecCtrl* c = m_ctrl[i];
        const int s = c->playState;
        if (s < 2) {
            result = ERR_STATE;
        } else if (s != 5) {
            result |= c->endDecode(0);
            if (s == 6 && m_builder)
                m_builder->SendTermStepDec(-1, baseChannel);
        }
        c->playState = 0;
    }
    m_active = -1;
    return result;
}

int CNathDecMng::setPlaySpeed(int channel, int speed, int percent, int option) {
    const int relative = channel - baseChannel;
    for (int i = 0; i < rangeEnd(relative); ++i)
        m_ctrl[i]->setSpeed(speed, percent, option);
    if (relative >= 0 && relative <= 2) {
        CNathDecCtrl* c = m_ctrl[relative];
        if (speed == 0 && c->playState == 3)
            c->playState = 4;
        else if (speed != 0 && c->playState == 4)
            c->playState = 3;
    }
    return 0;
}

int CNathDecMng::getPlaySpeed(int channel) {
    const int relative = channel - baseChannel;
    if (relative < 0 || relative > 2)
        return ERR_CHANNEL;
    return m_ctrl[relative]->speed();
}

int CNathDecMng::stepPlay(int channel, int direction, int count) {
    const int relative = channel - baseChannel;
    for (int i = 0; i < rangeEnd(relative); ++i) {
        CNathDecCtrl* c = m_ctrl[i];
        if (c->playState != 2 && c->playState != 4)
            continue;
        int r = c->stepDecode(direction, count);
        if (r != 0)
            return r;
        c->playState = 4;
    }
    return 0;
}

int CNathDecMng::startDecode(int channel, int arg) {
    const int relative = channel - baseChannel;
    for (int i = 0; i < rangeEnd(relative); ++i) {
        CNathDecCtrl* c = m_ctrl[i];
        if (c->playState < 2 || c->playState > 4)
            continue;
        if (!m_builder)
            return ERR_STATE;
        int r = m_builder->SendBeginStepDec(-1, baseChannel);
        if (r != 0)
            return r;
        m_stepArg = arg;
        m_stepCount = 0;
        c->setSpeed(100, 0, 0);
        c->playState = 6;
        c->stepDecode(0, 0);
    }
    return 0;
}

int CNathDecMng::endDecode(int channel) {
    const int relative = channel - baseChannel;
    for (int i = 0; i < rangeEnd(relative); ++i) {
        CNathDecCtrl* c = m_ctrl[i];
        if (c->playState != 6)
            continue;
        int r = m_builder ? m_builder->SendTermStepDec(-1, baseChannel) : ERR_STATE;
        if (r != 0)
            return r;
        c->playState = 3;
    }
    return 0;
}

int CNathDecMng::cueUpPlay(int, int, int, int, int) {
    return ERR_CUE_UP;
}

int CNathDecMng::getActiveId(int relative) {
    if (m_active == relative)
        return 0;
    if (m_active >= 0) {
        int r = storePlay(m_active + baseChannel);
        if (r != 0)
            return r;
    }
    return loadPlay(relative + baseChannel);
}

int CNathDecMng::scrubPlay(int channel, int position, int speed, int flag, int mode) {
    const int relative = channel - baseChannel;
    if (relative < 0 || relative > 2)
        return ERR_CHANNEL;
    int r = getActiveId(relative);
    // Without an active controller (nothing stored to load) no controller is touched.
    if (m_active != relative)
        return r != 0 ? r : ERR_STATE;
    CNathDecCtrl* c = m_ctrl[m_active];
    if (c->playState == 3)
        return 0;
    if (c->playState == 1) {
        c->playState = 5;
        c->resetBuffer();
    }
    return c->scrubDecode(position, speed, flag, mode);
}

int CNathDecMng::storePlay(int channel) {
    if (channel != baseChannel || m_active != 0)
        return ERR_CHANNEL;
    CNathDecCtrl* c = m_ctrl[0];
    const int s = c->playState;
    if (s == 7)
        return 0;
    if (s < 2 || s > 5)
        return ERR_STATE;
    int r = c->storeDecodeStatus();
    if (r != 0)
        return r;
    c->playState = 7;
    m_active = -1;
    return 0;
}

int CNathDecMng::loadPlay(int channel) {
    if (channel != baseChannel)
        return ERR_CHANNEL;
    CNathDecCtrl* c = m_ctrl[0];
    if (c->playState != 7)
        return ERR_STATE;
    int r = c->loadDecodeStatus();
    if (r != 0)
        return r;
    m_active = 0;
    c->playState = 4;
    return 0;
}

int CNathDecMng::setDecEs(const DecEsInfo* info, std::uint8_t* data) {
    if (!info || info->channel != baseChannel)
        return ERR_CHANNEL;
    return m_ctrl[0]->sendStream(info, data);
}

int CNathDecMng::getDecodeNum(int channel, int& number, int& second, int& third) {
    if (channel != baseChannel)
        return ERR_CHANNEL;
    m_ctrl[0]->getDisplayNum(number, second, third);
    return 0;
}

int CNathDecMng::getDecodeInfo(int channel) {
    if (channel != baseChannel)
        return ERR_CHANNEL;
    return m_builder ? m_builder->getDecodeInfo(-1, channel) : ERR_STATE;
}

int CNathDecMng::getStreamInfo(int channel) {
    if (channel != baseChannel)
        return ERR_CHANNEL;
    return m_builder ? m_builder->getStreamInfo(-1, channel) : ERR_STATE;
}

int CNathDecMng::setDecResult(std::uint32_t code, char* packet) {
    if (!packet)
        return 0;
    auto wordAt = [packet](int offset) {
        std::int32_t v;
        memcpy(&v, packet + offset, 4);
        return v;
    };
    switch (code) {
    case 2: {
        const std::int32_t ch = wordAt(16);
        if (ch < 0 || ch != baseChannel)
            return 1;
        DecCmdInfo echo{};
        memcpy(&echo, packet, DEC_CMD_BYTES);
        int r = m_ctrl[0]->setResult(&echo);
        if (r != 0)
            m_ctrl[0]->endDecode(0);
        return r;
    }
    case 3:
    case 4:
        if (m_builder)
            m_builder->SysLog(packet);
        return 0;
    case 5: {
        if (wordAt(16) != baseChannel)
            return 0;
        const int flagA = wordAt(32), flagB = wordAt(36);
        CNathDecCtrl* c = m_ctrl[0];
        c->setDecodeDone(wordAt(20), wordAt(24), wordAt(28), flagA, flagB);
        const int s = c->playState;
        if ((s == 3 || s == 4) && m_callback && m_callbackParam && (flagA == 0 || flagA == 1) &&
            (flagB == 0 || flagB == 1)) {
            m_callbackParam->fileId = baseChannel;
            m_callbackParam->frameNum = flagB;
            m_callbackParam->frameSize = flagA;
            m_callback(m_callbackParam);
        }
        return 0;
    }
    default:
        return 0;
    }
}
