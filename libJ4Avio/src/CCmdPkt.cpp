#include "CCmdPkt.h"

#include "AvioLog.h"

#include <J4Avio/J4AvioDef.h>

#include <cstring>
#include <vector>

using j4avio::avioLog;

namespace {
constexpr std::uint32_t TAG_ERRO = 0x4552524F;

std::uint32_t u(int v) {
    return static_cast<std::uint32_t>(v);
}
} // namespace

void MakeErrorNotification(char* packet, std::uint32_t subCode, std::uint32_t boardWord) {
    std::uint32_t words[64] = {};
    words[0] = 128;
    words[1] = 0xFF002004;
    words[4] = subCode;
    words[5] = boardWord;
    words[31] = TAG_ERRO;
    memcpy(packet, words, sizeof words);
}

CCmdPkt::CCmdPkt(IZaz142Base* driver, int boardIndex) : m_driver(driver), m_boardIndex(boardIndex) {}

CCmdPkt::~CCmdPkt() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reportCallback = nullptr;
    m_reportParam = nullptr;
}

std::uint32_t CCmdPkt::commandWord(std::uint32_t code, int channel) const {
    return (u(m_boardIndex) & 0xFF) << 24 | (u(channel) & 0xFF) << 16 | (code & 0xFFFF);
}

int CCmdPkt::send(std::uint32_t code, int channel, int arg0, int arg1, std::initializer_list<int> body) {
    std::uint32_t words[16];
    size_t n = 0;
    for (int v : body)
        words[n++] = u(v);
    CMDHEAD head{static_cast<std::uint32_t>(16 + 4 * n), commandWord(code, channel), u(arg0), u(arg1)};
    if (!m_driver)
        return static_cast<int>(0x88000007);
    return m_driver->SetCommand(&head, n ? words : nullptr, static_cast<std::uint32_t>(4 * n));
}

int CCmdPkt::sendRecord(void* record, std::uint32_t length, std::uint32_t code, int channel, int arg0,
                        int arg1, bool keepArg1) {
    if (!record || !m_driver)
        return static_cast<int>(0x88000007);
    auto* head = static_cast<CMDHEAD*>(record);
    head->length = length;
    head->command = commandWord(code, channel);
    head->arg0 = u(arg0);
    if (!keepArg1)
        head->arg1 = u(arg1);
    return m_driver->SetCommand(head, static_cast<std::uint8_t*>(record) + 16, length - 16);
}

int CCmdPkt::SendVersion(int a, int b) {
    return send(0x2004, 0, a, b, {});
}
int CCmdPkt::SetSerial(int a, int b, int c, int d) {
    return send(0x2008, 0, a, b, {c, d});
}
int CCmdPkt::SetDebugMode(int a, int b, int c) {
    return send(0x200B, 0, a, b, {c});
}

int CCmdPkt::SendInitBoard(int a, int b, BoardCmdConfig* config) {
    if (!config || !m_driver)
        return static_cast<int>(0x88000007);
    config->head = CMDHEAD{64, commandWord(0x2002), u(a), u(b)};
    avioLog(LOG_INFO, "AVIO %03d:Init   %d(%d) Sys=%02x Ref=%d", 104, config->body[0], config->body[7],
            config->body[1], config->body[5]);
    if (config->body[11] != 0) {
        m_driver->SetConfig(&config->head, config->body, sizeof config->body, 0);
    } else {
        BoardCmdConfig stored{};
        stored.head.length = 64;
        m_driver->GetConfig(&stored.head, stored.body, sizeof stored.body, 0);
        if (stored.head.length == 0)
            m_driver->SetConfig(&config->head, config->body, sizeof config->body, 0);
    }
    return m_driver->SetCommand(&config->head, config->body, sizeof config->body);
}

int CCmdPkt::SendCheckVidFmt(int a, int b, BoardCmdConfig* config) {
    if (!config)
        return static_cast<int>(0x88000007);
    avioLog(LOG_INFO, "AVIO %03d:Check  Sys=%02x", 104, config->body[1]);
    return sendRecord(config, 64, 0x2007, 0, a, b, false);
}

int CCmdPkt::SendMemoryMap(int a, BoardCmdSetMemMap* map) {
    return sendRecord(map, 128, 0x2005, 0, a, 0, true);
}

int CCmdPkt::SendBbSetting(int a, int b, int c, int d, int e, int f, int g, int h) {
    avioLog(LOG_INFO, "AVIO %03d:BbdSet %02x %dx%d,%d,%d,%02x", 104, c, d, e, f, g, h);
    return send(0x2010, 0, a, b, {c, d, e, f, g, h});
}

int CCmdPkt::SendBbOutMode(int a, int b, int c, int d, int e, int f, int g, int h, int i) {
    avioLog(LOG_INFO, "AVIO %03d:BbdOut %02x On=%d Enc=%d Clr=%d", 104, c, d, e, f);
    return send(0x2011, 0, a, b, {c, d, e, f, g, h, i});
}

int CCmdPkt::SendBbOutInfo(int a, int b, int c, int d, int e, int f, int g, int h, int i) {
    return send(0x2012, 0, a, b, {c, d, e, f, g, h, i});
}

int CCmdPkt::SendBbInMode(int a, int b, int c, int d, int e, int f) {
    avioLog(LOG_INFO, "AVIO %03d:BbdIn  %02x On=%d Dec=%d", 104, c, d, e);
    return send(0x2013, 0, a, b, {c, d, e, f});
}

int CCmdPkt::SendHFilter(int a, int b, int c, int d, int e) {
    avioLog(LOG_INFO, "AVIO %03d:Filter 0=%d 1=%d", 104, d, e);
    return send(0x2014, 0, a, b, {c, d, e});
}

int CCmdPkt::SendRefShift(int a, int b, int c, int d, int e, int f, int g, int h) {
    avioLog(LOG_INFO, "AVIO %03d:RefSft %d %d", 104, c, d);
    return send(0x2020, 0, a, b, {c, d, e, f, g, h});
}

int CCmdPkt::SendTcSel(int a, int b) {
    avioLog(LOG_INFO, "AVIO %03d:SelTc  %d", 104, b);
    return send(0x2021, 0, a, 0, {b});
}

int CCmdPkt::SendSetMetaParam(int a, BoardCmdSetMeta* record) {
    return sendRecord(record, 44, 0x2022, 0, a, 0, true);
}

int CCmdPkt::SendSetAudioRx(int a, int b, int c, int d, int e) {
    return send(0x2023, 0, a, 0, {b, c, d, e});
}

int CCmdPkt::SendSetAudioTx(int a, BoardCmdAudioTx* record) {
    return sendRecord(record, 88, 0x2024, 0, a, 0, true);
}

int CCmdPkt::SendResizeMode(int a, int b, int c, int d, int e, int f, int g) {
    avioLog(LOG_INFO, "AVIO %03d:Resize %04x %d %d %d %d", 104, b, c, d, e, f);
    return send(0x2025, 0, a, 0, {b, c, d, e, f, g});
}

int CCmdPkt::SendSetVidPath(int a, int b, int c, int d, int e, int f, int g, int h, int i) {
    avioLog(LOG_INFO, "AVIO %03d:VPath  %04x %d %d %d %d %d", 104, c, d, f, g, h, i);
    return send(0x2026, 0, a, b, {c, d, e, f, g, h, i});
}

int CCmdPkt::SendDecInit(int a, int ch, DecCmdInit* record) {
    avioLog(LOG_INFO, "AVIO %03d:DecInit %d", 112, ch);
    return sendRecord(record, 40, 0x0101, ch, a, 0, true);
}

int CCmdPkt::SendEncInit(int a, int ch, EncCmdInit* record) {
    avioLog(LOG_INFO, "AVIO %03d:EncInit %d", 111, ch);
    return sendRecord(record, 68, 0x0103, ch, a, 0, true);
}

int CCmdPkt::SendSetSeq(int a, int ch, int c, EncCmdSetSeq* record) {
    if (!record)
        return static_cast<int>(0x88000007);
    record->body[1] = u(c);
    avioLog(LOG_INFO, "AVIO %03d:EncSeq  %d %d", 111, ch, c);
    return sendRecord(record, 108, 0x0104, ch, a, 0, true);
}

int CCmdPkt::SendEsRequest(int a, int ch, int c, int d) {
    return send(0x0105, ch, a, 0, {ch, c, d});
}

namespace {
std::uint32_t packOrInvalid(const TIME_CODE* tc) {
    return tc ? tc->packed() : 0xFFFFFFFFu;
}
} // namespace

int CCmdPkt::SendBeginEnc(cmn::timecode& start, int a, TIME_CODE* tc, int ch, int e, int f, int g) {
    const cmn::timecode_mode* mode = start.mode.mode;
    std::uint32_t startWord = 0, modeWord = 0;
    if (start.frame == -1)
        startWord = 0xFFFFFFFFu;
    else if (mode)
        startWord = u(mode->frame_to_tc(start.frame).value);
    if (mode) {
        modeWord = u(mode->fps);
        if (mode->get_drop())
            modeWord |= 0x00010000;
        if (start.mode.scale == 1001)
            modeWord |= 0x01000000;
    }
    std::uint32_t packed = packOrInvalid(tc);
    avioLog(LOG_INFO, "AVIO %03d:EncBgn   %d (%d,%08x) %d TC:%08x DF:%d", 111, ch, a, packed, e, startWord,
            (modeWord >> 16) & 1);
    return send(0x0106, ch, a, static_cast<int>(packed),
                {ch, e, f, g, static_cast<int>(startWord), static_cast<int>(modeWord)});
}

int CCmdPkt::SendTermEnc(int a, TIME_CODE* tc, int ch, int d, int e, int f) {
    std::uint32_t packed = packOrInvalid(tc);
    avioLog(LOG_INFO, "AVIO %03d:EncTerm  %d (%d,%08x) %d %x", 111, ch, a, packed, d, e);
    return send(0x0107, ch, a, static_cast<int>(packed), {ch, d, e, f});
}

int CCmdPkt::setGopStructure(int a, int ch, EncCmdSetGopStrcture* record) {
    if (!record)
        return static_cast<int>(0x88000007);
    record->body[0] = u(ch);
    return sendRecord(record, 88, 0x0112, ch, a, 0, true);
}

int CCmdPkt::SendLocalDec(int a, int ch, int c, int d) {
    avioLog(LOG_INFO, "AVIO %03d:DecLcal   %d->%d %d", 111, ch, c, d);
    return send(0x0113, ch, a, -1, {ch, c, d});
}

int CCmdPkt::SendBeginDec(int a, int ch) {
    avioLog(LOG_INFO, "AVIO %03d:DecBgn  %d", 112, ch);
    return send(0x0203, ch, a, 0, {ch});
}

int CCmdPkt::SendTermDec(int a, int ch, int c) {
    avioLog(LOG_INFO, "AVIO %03d:DecTerm  %d %d", 112, ch, c);
    return send(0x0204, ch, a, 0, {ch, c});
}

int CCmdPkt::SendStepDec(int a, int ch, int c, int d) {
    avioLog(LOG_INFO, "AVIO %03d:DecStep  %d %d %d", 112, ch, c, d);
    return send(0x0208, ch, a, 0, {ch, c, d});
}

int CCmdPkt::SendSpeedDec(int a, int ch, int c, int d) {
    avioLog(LOG_INFO, "AVIO %03d:DecSped  %d %d %d", 112, ch, c, d);
    return send(0x0209, ch, a, 0, {ch, c, d});
}

int CCmdPkt::SendClearBuffer(int a, int ch, int c) {
    avioLog(LOG_INFO, "AVIO %03d:ClrBuff  %d %d", 112, ch, c);
    return send(0x020D, ch, a, 0, {ch, c});
}

int CCmdPkt::SendBeginStepDec(int a, int ch) {
    return send(0x020F, ch, a, 0, {ch});
}
int CCmdPkt::SendTermStepDec(int a, int ch) {
    return send(0x0210, ch, a, 0, {ch, 0});
}

int CCmdPkt::SendScrubDecode(int a, int ch, int c, int d, int e, int f) {
    int offset = static_cast<int>(u(c) - 0x80000000u);
    return send(0x0211, ch, a, 0, {ch, offset, d, e, f});
}

int CCmdPkt::getDecodeInfo(int a, int ch) {
    return send(0x0213, ch, a, 0, {ch});
}
int CCmdPkt::getStreamInfo(int a, int ch) {
    return send(0x0214, ch, a, 0, {ch});
}

int CCmdPkt::SendDecCmdInfo(int, DecCmdInfo* record) {
    // The record names its own length: it must lie within the record.
    if (!record || !m_driver || record->head.length < 16 || record->head.length > sizeof(DecCmdInfo))
        return static_cast<int>(0x88000007);
    return m_driver->SetCommand(&record->head, record->body, record->head.length - 16);
}

int CCmdPkt::GetInitBoard(BoardCmdConfig* config) {
    if (!config || !m_driver)
        return static_cast<int>(0x88000007);
    config->head.length = 64;
    return m_driver->GetConfig(&config->head, config->body, sizeof config->body, 0);
}

bool CCmdPkt::reportUsable() const {
    return m_reportCallback && m_reportParam && m_reportParam->buffer && m_reportParam->bufferSize >= 24;
}

int CCmdPkt::StartReport(CALLBACKFUNC func, CallBackParam* param) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (func) {
        if (!param || !param->buffer || param->bufferSize < 24)
            return static_cast<int>(0x88000007);
        m_reportCallback = func;
        m_reportParam = param;
        m_deviceCheckCount = 0;
    } else {
        m_reportCallback = nullptr;
        m_reportParam = nullptr;
    }
    return 0;
}

void CCmdPkt::sysLogLocked(char* packet) {
    if (!reportUsable() || !packet)
        return;
    memcpy(m_reportParam->buffer, packet, 24);
    m_reportParam->dataSize = 24;
    m_reportCallback(m_reportParam);
    std::uint32_t words[32];
    memcpy(words, packet, sizeof words);
    avioLog(LOG_INFO, "AVIO %03d:Notified TYPE=%08x Code=%08x Sub=%08x %p", 214, words[31], words[4],
            words[5], static_cast<void*>(this));
}

void CCmdPkt::SysLog(char* packet) {
    std::lock_guard<std::mutex> lock(m_mutex);
    sysLogLocked(packet);
}

void CCmdPkt::DeviceCheck() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!reportUsable() || !m_driver)
        return;
    std::uint32_t value = 0;
    if (m_driver->ReadPciReg(0, &value, 1, 4) != 0 || value != 0xFFFFFFFFu) {
        m_deviceCheckCount = 0;
        return;
    }
    // The board no longer answers on the bus: reported at once, then every thirtieth reading.
    if (m_deviceCheckCount % 30 == 0) {
        char packet[256];
        int deviceId = m_driver->ReadBoardId(nullptr, nullptr, nullptr);
        MakeErrorNotification(packet, 0x01000012, J4AvioBoardWord(u(deviceId)));
        sysLogLocked(packet);
    }
    ++m_deviceCheckCount;
}
