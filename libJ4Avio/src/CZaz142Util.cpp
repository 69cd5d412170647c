// The board utility's set-up, configuration and status operations.
#include "CZaz142Util.h"

#include "AvioLog.h"
#include "CSystemMng.h"
#include "IZaz142Ctrl.h"
#include "VidFmt.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using j4avio::avioLog;

// ---------------------------------------------------------------------------------------------------
// Channel holder

int CApiMgr::createInstance(int slot) {
    IZaz142Ctrl* c = CreateCtrlInstance(this);
    if (!c)
        return static_cast<int>(0x80000001);
    m_ctrl = c;
    const int r = c->initialise(slot);
    if (r == 0)
        return 0;
    const unsigned u = static_cast<unsigned>(r);
    if ((u & ~0x80000001u) == 0) {
        uninstall();
        return r;
    }
    if ((u & ~0x40000001u) == 0)
        return 0x40000001;
    return 0;
}

int CApiMgr::install(int slot) {
    m_ctrl = nullptr;
    const int r = createInstance(slot);
    if (r == 0 || r == 0x40000001)
        return r;
    return static_cast<int>(0x80000001);
}

int CApiMgr::uninstall() {
    IZaz142Ctrl* c = m_ctrl;
    m_ctrl = nullptr;
    return c ? c->DeleteInstance() : 0;
}

// ---------------------------------------------------------------------------------------------------
// Utility object

extern "C" __attribute__((visibility("default"))) CZaz142Util* CreateZaz142UtilInstance() {
    return new CZaz142Util();
}

CZaz142Util::CZaz142Util() {
    const int size = GetVideoDataSize(1920, 1080, 0, 32, 0);
    for (auto& p : m_rxPath)
        p.dataSize = size;
    for (auto& p : m_tx)
        p.dataSize = size;
    for (int i = 0; i < 16; ++i)
        m_decParam[i].parameter = &m_dec[i];
}

CZaz142Util::~CZaz142Util() {
    {
        std::lock_guard<std::mutex> lock(m_checkerMutex);
        if (m_txc)
            m_txc->stop(1000);
        delete m_txc;
        m_txc = nullptr;
        if (m_rx)
            m_rx->stop(1000);
        delete m_rx;
        m_rx = nullptr;
    }
    delete m_fsync;
    m_fsync = nullptr;
    m_api.uninstall();
}

int CZaz142Util::DeleteInstance() {
    delete this;
    return 0;
}

int CZaz142Util::Config(int slot) {
    m_api.uninstall();
    m_configured = 1;
    m_slot = slot;
    int r = m_api.createInstance(slot);
    if (r == static_cast<int>(0x80000001)) {
        m_configured = 0;
        return r;
    }
    IZaz142Ctrl* c = m_api.ctrl();
    IZaz142Base* b = c ? c->GetBaseApi() : nullptr;
    if (!c || !b || b->GetOpenIndex() == -1) {
        m_api.uninstall();
        m_configured = 0;
        return _ZAZ142UTIL_ERR_CREATE_API;
    }
    return 0;
}

IZaz142Ctrl* CZaz142Util::GetCtrl() {
    return m_configured ? m_api.ctrl() : nullptr;
}

IZaz142Base* CZaz142Util::GetBase() {
    IZaz142Ctrl* c = GetCtrl();
    return c ? c->GetBaseApi() : nullptr;
}

int CZaz142Util::deviceId() {
    IZaz142Base* b = GetBase();
    return b ? b->ReadBoardId(nullptr, nullptr, nullptr) : 0;
}

int CZaz142Util::slotCount(const PathFormat& p) {
    const int s = (p.dataSize + 0xFFFF) & ~0xFFFF;
    if (s <= 0)
        return -1;
    return std::min(15, p.area.length / s - 1);
}

int CZaz142Util::InitialiseBoard(int, int video, int exec) {
    if (!m_configured)
        return _ZAZ142UTIL_ERR_NO_DEVICE;
    IZaz142Ctrl* c = GetCtrl();
    if (!c)
        return _ZAZ142UTIL_ERR_GET_CTRL;
    int code = video;
    if (exec == 0) {
        int kept = 169;
        if (c->getInitParam(&kept) == 0 && kept >= 0 && kept <= 168)
            code = kept;
    }
    m_format = code;
    const int row = VidFmtIndexOfCode(code);
    if (row < 0) {
        printf("%s Unknown video format %d\n", "InitialiseBoard", code);
        fflush(stdout);
        return static_cast<int>(0x88000007);
    }
    int r = c->changeVideoFormat(code, m_rateFlag, m_wide, m_option[0] * 256 + m_option[1], 255);
    if (r < 0)
        return r;
    if (!m_fsync) {
        m_fsync = new CFSyncMng(c);
        m_fsync->init();
    }
    r = c->initialiseBoard(3, m_configArg, exec);
    if (r < 0)
        return r;
    const int kept = r;
    m_row = row;
    m_width = g_vidFmt[row].width;
    m_height = g_vidFmt[row].height;
    for (PathFormat* p : {&m_rxPath[0], &m_rxPath[1], &m_rxPath[2], &m_tx[0], &m_tx[1], &m_tx[2]}) {
        p->width = m_width;
        p->height = m_height;
        p->dataSize = GetVideoDataSize(p->width, p->height, p->bitDepth, p->ddrFmt, p->pixFmt);
    }
    SetMemoryMap(c, m_configArg);
    m_encCount = c->getChannelNum(1);
    m_decCount = c->getChannelNum(2);
    return kept;
}

int CZaz142Util::SetMemoryMap(IZaz142Ctrl* c, int) {
    IZaz142Base* b = c ? c->GetBaseApi() : nullptr;
    if (!c || !b)
        return _ZAZ142UTIL_ERR_GET_CTRL;
    int id = b->ReadBoardId(nullptr, nullptr, nullptr) & 0xFFFF;
    if (id == 15) {
        avioLog(LOG_INFO, "AVIO %03d:%s use default device ID", 101, "SetMemoryMap");
        id = J4AVIO_DEVICE_PXD304;
    }
    const BoardKind kind = BoardKindOf(id);
    DefaultMemMap(kind, m_memMap);
    auto place = [](MemMapUtilCtrl& a, std::uint32_t base, std::uint32_t size) {
        a = MemMapUtilCtrl{static_cast<std::int32_t>(base),
                           static_cast<std::int32_t>(size),
                           0x10000,
                           static_cast<std::int32_t>(base),
                           0,
                           0};
    };
    if (kind == BoardKind::Pxd304) {
        place(m_tx[0].area, 0x0A000000, 0x02000000);
        place(m_tx[1].area, 0x0C000000, 0x02000000);
        place(m_tx[2].area, 0x0E000000, 0x02000000);
        place(m_auArea, m_memMap.pair[3][0], m_memMap.pair[3][1]);
    } else if (kind == BoardKind::Zqm52) {
        place(m_tx[0].area, 0x1EA00000, 0);
        place(m_tx[1].area, 0x1EA00000, 0);
        place(m_tx[2].area, m_memMap.pair[10][0], m_memMap.pair[10][1]);
        place(m_auArea, m_memMap.pair[8][0], m_memMap.pair[8][1]);
    }
    if (kind != BoardKind::Krb) {
        m_tx[2].slots = slotCount(m_tx[2]);
        m_auSlots = 15;
    }
    return c->setMemMap(&m_memMap);
}

int CZaz142Util::ResetBoard(int board) {
    IZaz142Ctrl* c = GetCtrl();
    return c ? c->resetBoard(board) : _ZAZ142UTIL_ERR_GET_CTRL;
}

int CZaz142Util::ConfigBasebandFormat(int bbdPortType, int width, int height, int bitDepth, int ddrFmt,
                                      int pixFmt) {
    IZaz142Ctrl* c = GetCtrl();
    if (!c)
        return _ZAZ142UTIL_ERR_GET_CTRL;
    PathFormat* p = nullptr;
    bool transmit = false;
    switch (bbdPortType) {
    case 1:
    case 2: {
        const int chip = bbdPortType - 1;
        if (c->getChipType(chip) == 2) {
            p = &m_rxPath[chip];
        } else {
            p = &m_tx[chip];
            transmit = true;
        }
        break;
    }
    case 16:
        p = &m_rxPath[2];
        break;
    case 4:
        p = &m_tx[2];
        transmit = true;
        break;
    default:
        return 1;
    }
    p->width = width;
    p->height = height;
    p->bitDepth = bitDepth;
    p->ddrFmt = ddrFmt;
    p->pixFmt = pixFmt;
    p->dataSize = GetVideoDataSize(width, height, bitDepth, ddrFmt, pixFmt);
    if (p->dataSize == 0)
        return _ZAZ142UTIL_ERR_INVALID_BB_PARAM;
    if (transmit)
        p->slots = slotCount(*p);
    return c->setDataModeSetting(bbdPortType, width, height, bitDepth, ddrFmt, pixFmt, -1, -1);
}

int CZaz142Util::ConfigVideoMode(VideoSetting* s, int timeCode, int boardTime) {
    if (!s)
        return _ZAZ142UTIL_ERR_INVALID_PARAM;
    IZaz142Ctrl* c = GetCtrl();
    if (!c)
        return _ZAZ142UTIL_ERR_GET_CTRL;
    const std::uint32_t o = s->set_option;
    bool any = false;
    int r;
    if (o & (_VID_SET_SDI_TX_0_SRC | _VID_SET_CHIP_RX_0_SRC | _VID_SET_CHIP_RX_1_SRC | _VID_SET_RSZ_RX_0_SRC |
             _VID_SET_RSZ_RX_1_SRC)) {
        any = true;
        int chip[2] = {o & _VID_SET_CHIP_RX_0_SRC ? s->chip_rx_src[0] : -1,
                       o & _VID_SET_CHIP_RX_1_SRC ? s->chip_rx_src[1] : -1};
        int rsz[2] = {o & _VID_SET_RSZ_RX_0_SRC ? s->rsz_rx_src[0] : -1,
                      o & _VID_SET_RSZ_RX_1_SRC ? s->rsz_rx_src[1] : -1};
        r = c->setVideoPath(o & _VID_SET_SDI_TX_0_SRC ? s->sdi_tx_src : -1, chip, rsz, 2, 2, -1, -1);
        if (r != 0)
            return r;
    }
    if (o & (_VID_SET_FILTER_0 | _VID_SET_FILTER_1)) {
        any = true;
        int kinds[2], values[2], n = 0;
        if (o & _VID_SET_FILTER_0) {
            kinds[n] = 16;
            values[n++] = s->filter[0];
        }
        if (o & _VID_SET_FILTER_1) {
            kinds[n] = 17;
            values[n++] = s->filter[1];
        }
        r = c->setHFilterMode(n, kinds, values, timeCode, boardTime);
        if (r != 0)
            return r;
    }
    if (o & _VID_SET_REF_TC) {
        any = true;
        r = c->selectTc(s->ref_tc);
        if (r != 0)
            return r;
    }
    if (o & _VID_SET_REF_SHIFT_HV) {
        any = true;
        r = c->changeRefShift(s->ref_shift_h, s->ref_shift_v, 0, 0, 0, 0);
        if (r != 0)
            return r;
    }
    return any ? 0 : _ZAZ142UTIL_ERR_NO_PROCESS;
}

int CZaz142Util::ConfigResizeMode(int portBit, int ratio, int filter, int option, int path) {
    IZaz142Ctrl* c = GetCtrl();
    if (!c)
        return _ZAZ142UTIL_ERR_GET_CTRL;
    if (portBit > 255)
        return _ZAZ142UTIL_ERR_INVALID_RSZ_ID;
    const int a = (option & 0xFF) * 16 + (filter & 3);
    const int b = (ratio != 0) + portBit * 0x10000 + (option & 0xF00);
    const int word = ((a * 0x10000) & 0x1130000) + (b & 0x103);
    m_resizeMode[0] = m_resizeMode[1] = word;
    int r = c->changeResizeMode(a, b);
    if (r != 0)
        return r;
    if ((portBit & 1) && path >= 0)
        r = c->changeMonitorOut(path, 0, 1, -1);
    return r;
}

void CZaz142Util::GetReizeInfo(int index, int* modeWord, int* a, int* b) {
    IZaz142Ctrl* c = GetCtrl();
    if (c && (index == 0 || index == 1)) {
        int x = 0, y = 0;
        c->getResizeData(nullptr, x, y, nullptr);
        if (modeWord)
            *modeWord = m_resizeMode[index];
        if (a)
            *a = x;
        if (b)
            *b = y;
        return;
    }
    for (int* p : {modeWord, a, b})
        if (p)
            *p = 0;
}

int CZaz142Util::ConfigRxMetaAudioMode(int rxGp, int rxMode) {
    IZaz142Ctrl* c = GetCtrl();
    return c ? c->setRxMetaAudioMode(rxGp, rxMode) : _ZAZ142UTIL_ERR_GET_CTRL;
}

int CZaz142Util::ConfigTxMetaAudioMode(int defaultCh, int muteDuration, int dataChannel) {
    IZaz142Ctrl* c = GetCtrl();
    if (!c)
        return _ZAZ142UTIL_ERR_GET_CTRL;
    const int word = 2 + ((defaultCh * 64) & 0xFF) + ((muteDuration * 256) & 0xFF00) +
                     ((dataChannel * 0x10000) & 0x0FFF0000);
    return c->setTxMetaAudioMode(word, 1);
}

int CZaz142Util::ConfigMetaDataEntry(std::uint32_t a, std::uint32_t b, std::uint32_t cc, std::uint32_t d,
                                     std::uint16_t e, std::uint16_t f, bool enable) {
    IZaz142Ctrl* c = GetCtrl();
    return c ? c->setMetaDataEntry(a, b, cc, d, e, f, enable) : _ZAZ142UTIL_ERR_GET_CTRL;
}

int CZaz142Util::GetChannelNum(int type) {
    return type == 1 ? m_encCount : type == 2 ? m_decCount : 0;
}

void CZaz142Util::GetVideoInfo(int* width, int* height, int* rate, int* rateFlag) {
    const VidFmt& f = g_vidFmt[m_row];
    if (width)
        *width = m_width;
    if (height)
        *height = m_height;
    if (rate)
        *rate = (f.scan == 0 && f.sub != 3) ? f.rate / 2 : f.rate;
    if (rateFlag)
        *rateFlag = m_rateFlag;
}

int CZaz142Util::GetBoardStatus(BOARDSTATUSINFO* info) {
    if (!m_fsync)
        return _ZAZ142UTIL_ERR_GET_CTRL;
    if (!info)
        return _ZAZ142UTIL_ERR_INVALID_PARAM;
    CFrmLogMgr& m = m_fsync->frameLog();
    m.lock();
    const FrameLog* r = m.get(0);
    info->frame_count = r->words[0];
    info->time_info = r->words[1];
    info->time_code = r->words[2];
    m.unlock();
    return 0;
}

int CZaz142Util::GetSystemTc(cmn::timecode* tc) {
    if (!m_fsync)
        return _ZAZ142UTIL_ERR_GET_CTRL;
    if (!tc)
        return _ZAZ142UTIL_ERR_INVALID_PARAM;
    CFrmLogMgr& m = m_fsync->frameLog();
    m.lock();
    *tc = m.current();
    m.unlock();
    return 0;
}

int CZaz142Util::GetFrameLogHead(void* buffer, int length) {
    if (!m_fsync)
        return _ZAZ142UTIL_ERR_GET_CTRL;
    if (!buffer || length <= 0)
        return _ZAZ142UTIL_ERR_INVALID_PARAM;
    CFrmLogMgr& m = m_fsync->frameLog();
    m.lock();
    const size_t n = std::min<size_t>(static_cast<size_t>(length), sizeof(FrameLog));
    memcpy(buffer, m.get(0), n);
    m.unlock();
    if (static_cast<size_t>(length) > n)
        memset(static_cast<std::uint8_t*>(buffer) + n, 0, static_cast<size_t>(length) - n);
    return 0;
}

int CZaz142Util::SetFsync(CALLBACKFUNC func, CallBackParam* param, int mode) {
    if (!func || !param)
        return _ZAZ142UTIL_ERR_INVALID_EVENT;
    if (!m_fsync)
        return _ZAZ142UTIL_ERR_GET_CTRL;
    if (mode == 1)
        return m_fsync->add(func, param) == 0 ? 0 : _ZAZ142UTIL_ERR_INVALID_EVENT;
    if (mode == 0)
        return m_fsync->del(func, param) == 1 ? 0 : _ZAZ142UTIL_ERR_INVALID_EVENT;
    return _ZAZ142UTIL_ERR_INVALID_PARAM;
}

int CZaz142Util::StartReport(CALLBACKFUNC func, CallBackParam* param) {
    IZaz142Ctrl* c = GetCtrl();
    return c ? c->startReport(func, param) : _ZAZ142UTIL_ERR_GET_CTRL;
}

bool CZaz142Util::hasRxChecker() {
    std::lock_guard<std::mutex> lock(m_checkerMutex);
    return m_rx != nullptr;
}

bool CZaz142Util::hasTxChecker() {
    std::lock_guard<std::mutex> lock(m_checkerMutex);
    return m_txc != nullptr;
}

int CZaz142Util::rxPortMask(int ticketId) {
    std::lock_guard<std::mutex> lock(m_checkerMutex);
    return m_rx ? m_rx->PortMaskOf(ticketId) : -1;
}

bool CZaz142Util::rxTicket(int ticketId, CRxChecker::RxTicketInfo& out) {
    std::lock_guard<std::mutex> lock(m_checkerMutex);
    return m_rx && m_rx->TicketOf(ticketId, out);
}
