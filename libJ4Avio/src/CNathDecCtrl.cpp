#include "CNathDecCtrl.h"

#include "CCmdPkt.h"
#include "IZaz142Base.h"
#include "MngSupport.h"

#include <cstring>

namespace {
constexpr int ERR_NOT_ATTACHED = static_cast<int>(0x8B000002);
constexpr int ERR_SOURCE = static_cast<int>(0x8B000004);
constexpr int ERR_BUSY = static_cast<int>(0x8B000005);
constexpr int ERR_TERMINATION = static_cast<int>(0x88000009);
constexpr int ERR_ARGUMENT = static_cast<int>(0x88000007);
constexpr std::uint32_t TOP = 0x80000000u;

// Word k of a decode command (words 0-3 are the head).
std::uint32_t& word(DecCmdInfo& c, int k) {
    return c.body[k - 4];
}
std::uint32_t word(const DecCmdInfo& c, int k) {
    return c.body[k - 4];
}
} // namespace

CNathDecCtrl::CNathDecCtrl(CCmdPkt* builder, IZaz142Base* driver, std::uint8_t* slice)
    : m_builder(builder), m_driver(driver), m_bank(new CBankMng()), m_slice(slice) {}

CNathDecCtrl::~CNathDecCtrl() {
    delete m_bank;
}

void CNathDecCtrl::setDecDataClass(CDecData* source, int channel) {
    m_template.head.length = DEC_CMD_BYTES;
    m_template.head.command = ((m_builder ? m_builder->boardField() : 0xFFu) << 24) |
                              ((static_cast<std::uint32_t>(channel) & 0xFF) << 16) | 0x202;
    m_args[0] = m_args[1] = 0xFFFFFFFFu;
    word(m_template, 4) = static_cast<std::uint32_t>(channel);
    m_source = source;
}

void CNathDecCtrl::setBankParameter(int bankMode, int maxOutstanding, int start, int end) {
    m_bankMode = bankMode;
    m_maxOutstanding = maxOutstanding;
    std::lock_guard<std::mutex> lock(m_lockA);
    m_bank->setMemoryArea(start, end);
}

void CNathDecCtrl::initParameters() {
    m_outstanding = 0;
    m_target = 0;
    m_position = TOP;
    word(m_template, 9) = 255;
    m_lastScrub = -1;
    m_preSent = -1;
    if (attached() && m_builder)
        m_builder->SendClearBuffer(-1, channel(), m_clearMode);
}

void CNathDecCtrl::resetDecoder(int, int clear) {
    m_speed = 100;
    m_clearMode = clear ? 1 : 0;
    initParameters();
    {
        std::lock_guard<std::mutex> lock(m_lockA);
        m_bank->resetBank();
    }
    std::lock_guard<std::mutex> lock(m_lockB);
    m_display = -1;
    m_display2 = -1;
    m_flagA = 1;
    m_flagB = 0;
}

void CNathDecCtrl::setSpeed(int speed, int, int option) {
    if (!attached())
        return;
    m_option = option;
    m_speed = speed < -2100 ? -2100 : speed > 2100 ? 2100 : speed;
    std::uint32_t& dir = word(m_template, 9);
    if (dir == 255)
        dir = m_speed < 0 ? 1 : 0;
    else if (playState != 0 && m_speed != 0)
        dir = m_speed > 0 ? 0 : 1;
    if (m_builder)
        m_builder->SendSpeedDec(-1, channel(), m_speed, option);
    if (m_source)
        m_source->setPlaySpeed(dir == 1 ? m_speed + 3 : m_speed + 1);
}

int CNathDecCtrl::playEs(int, int max) {
    while (m_outstanding < max) {
        m_args[0] = m_args[1] = 0;
        word(m_template, 5) = 0;
        word(m_template, 8) = 0;
        for (int k = 10; k <= 16; ++k)
            word(m_template, k) = 0;
        int size = 0, last = 0;
        if (m_source->getVideoData(&m_head, m_slice, size, last) != 0)
            return ERR_SOURCE;
        if (size == 0)
            return 0;
        // A source that hands over data itself has no board address for it here.
        return ERR_SOURCE;
    }
    return 0;
}

int CNathDecCtrl::preSetVideo(int first, int max, int) {
    std::lock_guard<std::mutex> lock(m_lockA);
    if (!attached() || !m_source)
        return ERR_NOT_ATTACHED;
    if (first)
        word(m_template, 11) = 0;
    if (max <= 0)
        max = m_maxOutstanding;
    if (m_source->getFormat() != 0)
        return 0;
    m_bankMode = 0;
    return playEs(first, max);
}

int CNathDecCtrl::sendStream(const DecEsInfo* info, std::uint8_t* data) {
    if (!info || info->size < 0)
        return ERR_ARGUMENT;
    if (!m_driver || !m_builder)
        return ERR_NOT_ATTACHED;
    const std::uint32_t size = static_cast<std::uint32_t>(info->size);
    const std::uint32_t length = j4avio::roundUp1024(size);
    if (length != 0) {
        if (!data || !m_slice)
            return ERR_ARGUMENT;
        int r;
        if (size == length) {
            r = m_driver->WriteDataToPciFromPc(data, static_cast<int>(info->address),
                                               static_cast<int>(length), 0);
        } else {
            // The DMA moves whole kilobytes: the tail goes through a zero-padded block of the slice.
            r = 0;
            if (length > 1024)
                r = m_driver->WriteDataToPciFromPc(data, static_cast<int>(info->address),
                                                   static_cast<int>(length - 1024), 0);
            if (r == 0) {
                // The slice's block is shared by every writer of this controller.
                std::lock_guard<std::mutex> tailLock(m_tailMutex);
                const std::uint32_t tail = size - (length - 1024);
                memcpy(m_slice, data + (length - 1024), tail);
                memset(m_slice + tail, 0, 1024 - tail);
                r = m_driver->WriteDataToPciFromPc(m_slice, static_cast<int>(info->address + length - 1024),
                                                   1024, 0);
            }
        }
        if (r != 0)
            return r;
    }
    DecCmdInfo cmd{};
    cmd.head.length = m_template.head.length;
    cmd.head.command = m_template.head.command;
    cmd.head.arg0 = m_args[0];
    cmd.head.arg1 = m_args[1];
    word(cmd, 4) = word(m_template, 4);
    word(cmd, 5) = info->word;
    word(cmd, 6) = info->address;
    word(cmd, 7) = length;
    word(cmd, 9) = 0;
    word(cmd, 8) = info->info8;
    word(cmd, 16) = info->info16;
    for (int k = 0; k < 5; ++k)
        word(cmd, 10 + k) = info->info[k];
    word(cmd, 15) = info->flag;
    ++m_outstanding;
    int r = m_builder->SendDecCmdInfo(-1, &cmd);
    // A command the board never got is never echoed.
    if (r != 0)
        --m_outstanding;
    return r;
}

int CNathDecCtrl::setResult(const DecCmdInfo* echo) {
    if (!echo)
        return 0;
    std::lock_guard<std::mutex> lock(m_lockA);
    if (static_cast<std::int32_t>(word(*echo, 6)) == -1) {
        m_termDone = true;
        m_termCv.notify_all();
        return 0;
    }
    m_bank->getBankData(static_cast<int>(word(*echo, 6)), static_cast<int>(word(*echo, 7)));
    int expected = m_outstanding.load();
    while (expected > 0 && !m_outstanding.compare_exchange_weak(expected, expected - 1)) {
    }
    if (word(m_template, 11) == 0 && attached() && m_source && m_source->getFormat() == 0)
        return playEs(1, m_maxOutstanding);
    return 0;
}

int CNathDecCtrl::startDecode(int tag) {
    if (!attached() || !m_builder)
        return ERR_NOT_ATTACHED;
    const std::uint32_t dir = word(m_template, 9);
    if (m_speed != 0 && ((dir == 1 && m_speed > 0) || (dir == 0 && m_speed < 0)))
        transient();
    return m_builder->SendBeginDec(tag, channel());
}

int CNathDecCtrl::stopDecode() {
    if (!attached())
        return ERR_NOT_ATTACHED;
    endDecode(1);
    return 0;
}

int CNathDecCtrl::endDecode(int wait) {
    if (!attached() || !m_builder)
        return ERR_NOT_ATTACHED;
    std::unique_lock<std::mutex> lock(m_lockA);
    m_termDone = false;
    m_builder->SendTermDec(-1, channel(), wait);
    word(m_template, 11) = 1;
    if (wait)
        return 0;
    return j4avio::waitTwice(lock, m_termCv, std::chrono::milliseconds(300), [this] { return m_termDone; })
               ? 0
               : ERR_TERMINATION;
}

int CNathDecCtrl::transient() {
    endDecode(0);
    std::uint32_t& dir = word(m_template, 9);
    dir = dir == 1 ? 0 : 1;
    if (m_source)
        m_source->setPlaySpeed(m_speed + 2 * static_cast<int>(dir) + 1);
    int displayed, second;
    {
        std::lock_guard<std::mutex> lock(m_lockB);
        displayed = m_display;
        second = m_display2;
    }
    if (second < 0)
        return 0;
    m_position = ((static_cast<std::uint32_t>(displayed) & 0x7FFFFFFFu) + 2 * dir + 1) ^ TOP;
    if (playState == 3 && m_builder)
        m_builder->SendSpeedDec(-1, channel(), m_speed, 0);
    {
        std::lock_guard<std::mutex> lock(m_lockA);
        m_bank->setAllRead();
    }
    m_outstanding = 0;
    return preSetVideo(1, 0, 0);
}

int CNathDecCtrl::stepDecode(int direction, int count) {
    if (!attached() || !m_builder)
        return ERR_NOT_ATTACHED;
    int r = m_builder->SendStepDec(-1, channel(), direction, count);
    if (static_cast<std::uint32_t>(direction) != word(m_template, 9))
        transient();
    return r;
}

int CNathDecCtrl::scrubVideo(int p) {
    if (p == m_preSent) {
        if (m_source)
            m_source->skipGop(1, nullptr);
        return 0;
    }
    if (m_outstanding > 1)
        return ERR_BUSY;
    m_target = 0;
    m_position = static_cast<std::uint32_t>(p) == TOP ? TOP : static_cast<std::uint32_t>(p) ^ TOP;
    return preSetVideo(1, 0, 0);
}

int CNathDecCtrl::scrubDecode(int position, int speed, int preload, int mode) {
    if (!attached() || !m_builder)
        return ERR_NOT_ATTACHED;
    const int sub = (mode >> 8) & 0xF;
    if (sub == 2)
        return m_builder->SendScrubDecode(-1, 0, 0, 0, 0, 2);
    if (preload) {
        const std::uint32_t id = static_cast<std::uint32_t>(position - 1) ^ TOP;
        std::uint32_t s0, s1;
        {
            std::lock_guard<std::mutex> lock(m_lockA);
            s0 = m_bank->getSendGopId(0);
            s1 = m_bank->getSendGopId(1);
        }
        if (s0 != id && s1 != id) {
            int r = scrubVideo(position - 1);
            if (r != 0)
                return r;
            m_preSent = position - 1;
        }
    }
    if (position != m_lastScrub) {
        int r = scrubVideo(position);
        if (r != 0)
            return r;
        if (m_lastScrub == -1)
            startDecode(-1);
        m_lastScrubSpeed = speed;
        m_lastScrub = position;
        m_preSent = -1;
    }
    return m_builder->SendScrubDecode(-1, channel(), position, speed, mode & 0xFF, sub);
}

void CNathDecCtrl::resetBuffer() {
    m_outstanding = 0;
    m_position = TOP;
    if (attached() && m_builder)
        m_builder->SendClearBuffer(-1, channel(), m_clearMode);
    std::lock_guard<std::mutex> lock(m_lockA);
    m_bank->resetBank();
}

int CNathDecCtrl::storeDecodeStatus() {
    if (!attached())
        return ERR_NOT_ATTACHED;
    const int remembered = m_speed;
    setSpeed(0, 0, 0);
    endDecode(0);
    {
        std::lock_guard<std::mutex> lock(m_lockB);
        m_position = static_cast<std::uint32_t>(m_display);
        m_target = m_display2;
    }
    std::lock_guard<std::mutex> lock(m_lockA);
    if (remembered >= -500 && remembered <= 500)
        m_bank->setAllRead();
    else
        m_bank->resetBank();
    return 0;
}

int CNathDecCtrl::loadDecodeStatus() {
    if (m_target >= 0)
        cueUpDecode(static_cast<int>(m_position & 0x7FFFFFFFu), m_target, 0, m_option, 1);
    return 0;
}

int CNathDecCtrl::cueUpDecode(int position, int target, int speed, int option, int reset) {
    if (!m_source || playState == 0 || playState == 1 || !m_builder)
        return ERR_NOT_ATTACHED;
    if (target < 0)
        return m_builder->SendBeginDec(-1, channel());
    const std::uint32_t savedDir = speed < 0 ? 1 : speed > 0 ? 0 : word(m_template, 9);
    initParameters();
    int count = 0;
    int limit;
    if (m_source->skipGop(-1, &count) == -1) {
        m_position = static_cast<std::uint32_t>(position) + 0x7FFFFFFFu;
        limit = 3;
    } else {
        m_position = static_cast<std::uint32_t>(position) ^ TOP;
        limit = 2;
    }
    int r = m_builder->SendSpeedDec(-1, channel(), speed, option);
    m_option = option;
    m_speed = speed;
    m_target = target;
    word(m_template, 9) = 0;
    m_source->setPlaySpeed(speed + 1 - 2 * static_cast<int>(savedDir));
    {
        std::lock_guard<std::mutex> lock(m_lockA);
        if (reset)
            m_bank->resetBank();
        else
            m_bank->setAllRead();
    }
    r |= preSetVideo(1, limit, 0);
    word(m_template, 9) = savedDir;
    if (savedDir == 1) {
        std::lock_guard<std::mutex> lock(m_lockA);
        word(m_template, 13) = 0;
    }
    if (playState >= 2)
        r |= m_builder->SendBeginDec(-1, channel());
    return r;
}

void CNathDecCtrl::setDecodeDone(int number, int word2, int word3, int flagA, int flagB) {
    std::lock_guard<std::mutex> lock(m_lockB);
    m_display = number;
    m_display2 = word2;
    m_display3 = word3;
    m_flagA = flagA;
    m_flagB = flagB;
}

int CNathDecCtrl::getDisplayNum(int& a, int& b, int& c) {
    if (!attached())
        return 1;
    std::lock_guard<std::mutex> lock(m_lockB);
    a = m_display & 0x7FFFFFFF;
    b = m_display2;
    c = ((m_flagB & 0xFF) << 16) | (m_display3 & 0xFFFF);
    return 0;
}
