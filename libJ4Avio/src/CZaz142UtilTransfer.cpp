// The board utility's data traffic: baseband receive and transmit, still pictures, and the encoder and
// decoder slots. The checkers are created, used and deleted under the checker mutex only.
#include "CZaz142Util.h"

#include "AvioLog.h"
#include "IZaz142Ctrl.h"
#include "MngSupport.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int ERR_EXCEPTION = static_cast<int>(0x8800000F);
constexpr int ERR_RING_FULL = static_cast<int>(0x83000004);
constexpr int WARN_DUMMY_AUDIO = 0x08000003;

bool isKrb(int id) {
    return id >= 0x7501 && id <= 0x7503;
}

// bit_depth of an audio status byte's sample kind.
int bitDepthOf(std::uint8_t s) {
    int depth = 0;
    switch ((s >> 4) & 7) {
    case 1:
        depth = 16;
        break;
    case 6:
        depth = 17;
        break;
    case 2:
        depth = 18;
        break;
    case 4:
        depth = 19;
        break;
    case 5:
        depth = 20;
        break;
    default:
        return 0;
    }
    return (s & 0x80) ? depth + 4 : depth;
}
} // namespace

void CZaz142Util::ensureRxChecker(int id) {
    if (m_rx)
        return;
    IZaz142Ctrl* c = GetCtrl();
    const int dev = id & 0xFFFF;
    if (dev == 0x7500)
        m_rx = new CRxCheckerZqm(c, m_fsync);
    else if (isKrb(dev))
        m_rx = new CRxCheckerKrb(c, m_fsync);
    else
        m_rx = new CRxChecker(c, m_fsync);
    m_rx->prepare(true);
    m_rx->start(true);
}

void CZaz142Util::ensureTxChecker(int id) {
    if (m_txc)
        return;
    IZaz142Ctrl* c = GetCtrl();
    const int dev = id & 0xFFFF;
    if (dev == 0x7500)
        m_txc = new CBbTxCheckerZqm(c, m_fsync);
    else if (isKrb(dev))
        m_txc = new CBbTxCheckerKrb(c, m_fsync);
    else
        m_txc = new CBbTxChecker(c, m_fsync);
    m_txc->prepare(true);
    m_txc->start(true);
}

void CZaz142Util::dropTxCheckerIfIdle() {
    if (m_txc && m_txc->GetEventNum() == 0) {
        m_txc->stop(1000);
        delete m_txc;
        m_txc = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------------
// Receive

int CZaz142Util::StartBasebandRx(CALLBACKFUNC func, CallBackParam* param, int& ticketNo, int rxOpt,
                                 int bbPort, int rsPort, int auPort, int, int) {
    try {
        IZaz142Ctrl* c = GetCtrl();
        if (!c)
            return _ZAZ142UTIL_ERR_GET_CTRL;
        if (rsPort < 0 && bbPort < 0 && auPort < 0)
            return _ZAZ142UTIL_ERR_NO_PROCESS;
        const int id = deviceId() & 0xFFFF;
        std::lock_guard<std::mutex> lock(m_checkerMutex);
        ensureRxChecker(id);
        auto fromOptions = [rxOpt] {
            if (rxOpt & _RX_OPT_ENC_0)
                return 1;
            if (rxOpt & _RX_OPT_ENC_1)
                return 2;
            if (rxOpt & _RX_OPT_ENC)
                return 3;
            return 16;
        };
        int mask;
        if (id == 0x7500 || isKrb(id)) {
            mask = bbPort;
        } else if (bbPort == 16) {
            int r = c->setDataInMode(0x1001, 0, 0);
            if (r != 0)
                return r;
            mask = fromOptions();
        } else {
            if (bbPort >= 0 && c->getChipType(bbPort) == 2) {
                int r = c->setDataInMode((0x100 << bbPort) | 1, 1, 0);
                if (r != 0)
                    return r;
            }
            if (rsPort >= 0 && bbPort < 0) {
                if (rxOpt & _RX_OPT_RS_AUTO)
                    mask = (rxOpt & 0xF) ? 3 : 16;
                else
                    mask = 1 << rsPort;
            } else {
                mask = fromOptions();
            }
        }
        ticketNo = -1;
        m_rx->SetRxEvent(ticketNo, rxOpt, mask, bbPort, rsPort, auPort, func, param);
        return 0;
    } catch (...) {
        return ERR_EXCEPTION;
    }
}

int CZaz142Util::StopBasebandRx(int ticketNo, int, int) {
    if (!GetCtrl())
        return ERR_EXCEPTION;
    std::lock_guard<std::mutex> lock(m_checkerMutex);
    if (!m_rx)
        return _ZAZ142UTIL_ERR_NO_PROCESS;
    if (ticketNo >= 0)
        m_rx->SetRxEvent(ticketNo, 0, 0, 0, 0, 0, nullptr, nullptr);
    if (m_rx->GetEventNum() == 0) {
        m_rx->stop(1000);
        delete m_rx;
        m_rx = nullptr;
    }
    return 0;
}

int CZaz142Util::GetRxData(int ticketId, RxDataInfo* info, int* isEnd, int* restNum) {
    // From inside a receive callback the checker holds its ticket data: taking the checker lock here
    // would invert the order another thread takes them in (start a receive: checker lock, then data).
    if (CRxChecker::onClientCallback())
        return _ZAZ142UTIL_ERR_INVALID_EVENT;
    IZaz142Ctrl* c = GetCtrl();
    if (!c)
        return _ZAZ142UTIL_ERR_GET_CTRL;
    unsigned bbd = 0xFFFFFFFFu, rsz = 0xFFFFFFFFu, meta = 0xFFFFFFFFu;
    int portType = -1, rszInfo = 0, metaSize = 0, chip = 0, rest = 1, end = 0;
    AuStatus au{};
    {
        std::lock_guard<std::mutex> lock(m_checkerMutex);
        if (!m_rx)
            return _ZAZ142UTIL_ERR_NO_PROCESS;
        if (!info) {
            if (restNum)
                *restNum = m_rx->GetStockNum(ticketId);
            return 0;
        }
        int r = m_rx->GetRxAdrs(ticketId, bbd, portType, rsz, rszInfo, meta, metaSize, &au, chip, rest, &end);
        if (r != 0)
            return r;
    }
    if (end) {
        if (restNum)
            *restNum = 0;
        if (isEnd)
            *isEnd = 1;
        return 0;
    }
    if (restNum)
        *restNum = rest;
    FrameLog request{};
    int width = 0, height = 0;
    if (bbd != 0xFFFFFFFFu && info->bbdData) {
        request.words[60] = bbd;
        if (c->getBasebandData(info->bbdData, width, height, &request, portType << 8) != 0)
            return _ZAZ142UTIL_ERR_NO_RX_RSLT;
    }
    if (rsz != 0xFFFFFFFFu && info->rszData) {
        request = FrameLog{};
        request.words[60] = rsz;
        request.words[62] = static_cast<std::uint32_t>(rszInfo);
        int r = c->getResizeData(info->rszData, width, height, &request);
        if (r != 0)
            return r;
    }
    if (!info->metaData || !info->audioData)
        return 0;
    request = FrameLog{};
    request.words[60] = meta;
    request.words[61] = static_cast<std::uint32_t>(metaSize);
    const int r = c->getMetaAudioData(&request, info->metaData, info->audioData);
    memcpy(&info->info.sampleNum[0], au.bytes, 2);
    memcpy(&info->info.sampleNum[1], au.bytes + 2, 2);
    for (int i = 0; i < 8; ++i) {
        const std::uint8_t s = au.bytes[4 + i];
        info->info.status[i].base_mode = s & 1;
        info->info.status[i].channel_mode = (s >> 1) & 7;
        info->info.status[i].bit_depth = static_cast<std::uint8_t>(bitDepthOf(s));
    }
    return r;
}

// ---------------------------------------------------------------------------------------------------
// Transmit

int CZaz142Util::StartBasebandTx(CALLBACKFUNC bbFunc, CallBackParam* bbParam, CALLBACKFUNC auFunc,
                                 CallBackParam* auParam, int, int) {
    try {
        IZaz142Ctrl* c = GetCtrl();
        if (!c)
            return _ZAZ142UTIL_ERR_GET_CTRL;
        const int id = deviceId();
        if (bbFunc) {
            int r = c->setDataOutMode(0x401, 0, 1, 0, 0);
            if (r != 0)
                return r;
            std::lock_guard<std::mutex> lock(m_checkerMutex);
            ensureTxChecker(id);
            m_txc->SetTxInfo(0, 2, bbFunc, bbParam, m_tx[2].slots);
            m_tx[2].sent = 1;
        }
        if (auFunc) {
            {
                std::lock_guard<std::mutex> lock(m_checkerMutex);
                ensureTxChecker(id);
                m_txc->SetTxInfo(1, 0, auFunc, auParam, m_auSlots);
            }
            c->setTxMetaAudioMode(9, 1);
        }
        return 0;
    } catch (...) {
        return ERR_EXCEPTION;
    }
}

int CZaz142Util::StopBasebandTx(int type, int, int) {
    IZaz142Ctrl* c = GetCtrl();
    if (!c)
        return _ZAZ142UTIL_ERR_GET_CTRL;
    std::lock_guard<std::mutex> lock(m_checkerMutex);
    if (!m_txc)
        return 0;
    if (type & 1) {
        m_txc->SetTxInfo(0, 2, nullptr, nullptr, 0);
        int r = c->setDataOutMode(0x400, 0, 1, 0, 0);
        if (r != 0)
            return r;
    }
    if (type & 2) {
        m_txc->SetTxInfo(1, 0, nullptr, nullptr, 0);
        c->setTxMetaAudioMode(0, 1);
    }
    dropTxCheckerIfIdle();
    m_tx[2].slots = 0;
    return 0;
}

int CZaz142Util::SetFrame(std::uint8_t* data, int size, int, int* restNum, int bbdPortType, int id,
                          std::uint8_t* metaData, std::uint8_t* audioData) {
    int path;
    if (bbdPortType == 4) {
        if (id != 0)
            return _ZAZ142UTIL_ERR_INVALID_PARAM;
        path = 2;
    } else {
        if (id < 0 || id > 15)
            return _ZAZ142UTIL_ERR_INVALID_PARAM;
        const EncSlot& s = m_enc[id];
        if (s.captureId < 0 || s.chip < 0)
            return _ZAZ142UTIL_ERR_NO_INIT_ENCODER;
        if (s.chip > 1 || bbdPortType != (1 << s.chip))
            return _ZAZ142UTIL_ERR_INVALID_PARAM;
        path = s.chip;
    }
    IZaz142Ctrl* c = GetCtrl();
    if (!c)
        return _ZAZ142UTIL_ERR_GET_CTRL;
    const int m = path == 2 ? 4 : 1 << path;
    int count = 0;
    if (size == 0 || !data) {
        c->setDataOutMode((m << 8) | 2, 0, 0, 0, 1);
    } else {
        {
            std::lock_guard<std::mutex> lock(m_checkerMutex);
            if (!m_txc)
                return _ZAZ142UTIL_ERR_NO_INIT_BB_TX;
        }
        // The transfer takes a whole frame of the path's format: a shorter buffer is refused rather
        // than read past its end.
        if (size < m_tx[path].dataSize)
            return _ZAZ142UTIL_ERR_INVALID_PARAM;
        int r = c->setBasebandData(nullptr, 0, 0, (m << 8) | 0x80, nullptr, 0);
        if (r != 0)
            return r;
        int transfer = 0;
        if (metaData || audioData) {
            if (c->setMetaAudioData(nullptr, nullptr, 0, 0, 0, 0x80, nullptr) != 0)
                return ERR_RING_FULL;
            count = m_tx[path].sent;
            r = c->setMetaAudioData(metaData, audioData, m_auArea.position, m << 8, -1, 8, &count);
            if (r != 0)
                return r;
            transfer = 256;
        }
        count = m_tx[path].sent;
        r = c->setBasebandData(data, m_tx[path].area.position, m_tx[path].dataSize, (m << 8) | 8, &count,
                               transfer);
        if (r != 0)
            return r;
        ++m_tx[path].sent;
    }
    if (restNum) {
        std::lock_guard<std::mutex> lock(m_checkerMutex);
        if (m_txc)
            *restNum = count;
    }
    return 0;
}

int CZaz142Util::SetMetaAudio(std::uint8_t* metaData, std::uint8_t* audioData, int, int option, int* restNum,
                              int id) {
    IZaz142Ctrl* c = GetCtrl();
    if (!c)
        return _ZAZ142UTIL_ERR_GET_CTRL;
    if (!metaData && !audioData)
        return 0;
    // One meta/audio area: id 0.
    if (id != 0)
        return _ZAZ142UTIL_ERR_INVALID_PARAM;
    {
        std::lock_guard<std::mutex> lock(m_checkerMutex);
        if (!m_txc)
            return _ZAZ142UTIL_ERR_NO_INIT_BB_TX;
    }
    return c->setMetaAudioData(metaData, audioData, m_auArea.position, option, -1, (id << 8) | 8, restNum);
}

int CZaz142Util::SetStill(std::uint8_t* data, int size, int*, int index, int* address) {
    IZaz142Base* b = GetBase();
    if (!GetCtrl() || !b)
        return _ZAZ142UTIL_ERR_GET_CTRL;
    // The still buffers lie between their base and the end of the board window; an index (or a
    // picture) that would leave that range writes over other areas and is refused.
    const std::int64_t room = static_cast<std::int64_t>(j4avio::BOARD_MEMORY_SIZE) - STILL_BASE;
    const std::int64_t offset = static_cast<std::int64_t>(index) * STILL_SIZE;
    if (index < 0 || offset + STILL_SIZE > room || size < 0 || size > static_cast<int>(STILL_SIZE))
        return _ZAZ142UTIL_ERR_INVALID_PARAM;
    const std::uint32_t a = static_cast<std::uint32_t>(index + 36) << 23;
    if (size != 0 && data) {
        int r = b->WriteDataToPciFromPc(data, static_cast<int>(a), size, 0);
        if (r != 0)
            return r;
    }
    if (address)
        *address = static_cast<int>(a);
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Encoder slots

void CZaz142Util::closeEncoder(EncSlot& s) {
    s.captureId = -1;
    s.chip = -1;
}

int CZaz142Util::InitialiseEncoder(CALLBACKFUNC func, CallBackParam* param, EncOption* option,
                                   EncParam* encParam, int id, int* bbdPortType) {
    if (id < 0 || id > 15)
        return _ZAZ142UTIL_ERR_INVALID_PARAM;
    EncSlot& s = m_enc[id];
    s.captureId = id;
    IZaz142Ctrl* c = GetCtrl();
    if (!c) {
        closeEncoder(s);
        return _ZAZ142UTIL_ERR_GET_CTRL;
    }
    auto fail = [&](int r) {
        c->endCapture(id);
        closeEncoder(s);
        return r;
    };
    int r = c->readyToCapture(id);
    if (r != 0)
        return fail(r);
    {
        _BoardEncEsInfo drop;
        while (s.trans.GetEsInfo(drop) > 0) {
        }
    }
    s.trans.channel = static_cast<std::uint32_t>(id);
    s.trans.callback = func;
    s.trans.callbackParam = param;
    s.trans.control = c;
    s.trans.received = 0;
    s.trans.lost = 0;
    s.trans.queuedBytes = 0;
    s.trans.capacity = id == 0 ? m_memMap.pair[0][1] : m_memMap.pair[1][1];
    r = c->prepareToCapture(&s.trans, 16, 0, id);
    if (r != 0)
        return fail(r);
    const int chip = c->getChipId(1, id);
    if (chip < 0)
        return fail(static_cast<int>(0x8A000005));
    s.chip = chip;
    EncOption defaults{};
    defaults.set_option = 0x40;
    defaults.preset = 0x21;
    r = c->setEncOption(0, 0, option ? option : &defaults, id);
    if (r != 0)
        return fail(r);
    if (encParam) {
        r = c->setEncParam(encParam, id);
        if (r != 0)
            return fail(r);
    }
    EncOption readOption{};
    EncParam readParam{};
    c->getEncOption(readOption, id);
    c->getEncParam(readParam, id);
    if (encParam)
        *encParam = readParam;
    if (bbdPortType) {
        if (id == 0 || id == 1) {
            *bbdPortType = id + 1;
            m_tx[id].sent = 1;
        } else {
            *bbdPortType = -1;
        }
    }
    return 0;
}

int CZaz142Util::StartEncode(CALLBACKFUNC func, CallBackParam* param, cmn::timecode& startTime,
                             EncStartOption* option, int id, int timeCode, int boardTime) {
    if (id < 0 || id > 15)
        return _ZAZ142UTIL_ERR_INVALID_PARAM;
    EncSlot& s = m_enc[id];
    if (s.captureId < 0 || s.chip < 0)
        return _ZAZ142UTIL_ERR_NO_INIT_ENCODER;
    IZaz142Ctrl* c = GetCtrl();
    if (!c)
        return _ZAZ142UTIL_ERR_GET_CTRL;
    auto fail = [&](int r) {
        c->setDataOutMode(0, 0, 1, 0, 0);
        c->endCapture(s.captureId);
        closeEncoder(s);
        return r;
    };
    try {
        if (func) {
            int r = c->setDataOutMode((0x100 << s.chip) | 1, 0, 1, 0, 1);
            if (r != 0)
                return fail(r);
            const int dev = deviceId();
            std::lock_guard<std::mutex> lock(m_checkerMutex);
            ensureTxChecker(dev);
            if (s.chip <= 2) {
                m_tx[s.chip].slots = slotCount(m_tx[s.chip]);
                m_txc->SetTxInfo(0, s.chip, func, param, m_tx[s.chip].slots);
            }
        }
        int r = c->startEncode(startTime, option, timeCode, boardTime, s.captureId);
        if (r != 0)
            return fail(r);
        return 0;
    } catch (...) {
        fail(0);
        return ERR_EXCEPTION;
    }
}

int CZaz142Util::GetEs(std::uint8_t* data, int* size, int* isEnd, int* isNext, EncEsInfo* info, int id) {
    if (id < 0 || id > 15)
        return _ZAZ142UTIL_ERR_INVALID_PARAM;
    EncSlot& s = m_enc[id];
    if (s.captureId < 0 || s.chip < 0)
        return _ZAZ142UTIL_ERR_NO_INIT_ENCODER;
    IZaz142Ctrl* c = GetCtrl();
    if (!c)
        return _ZAZ142UTIL_ERR_GET_CTRL;
    if (!data) {
        int bytes = 0;
        const int n = s.trans.GetEsSize(bytes);
        if (n == 0)
            return _ZAZ142UTIL_ERR_NO_ENC_RSLT;
        if (size)
            *size = bytes;
        if (isNext)
            *isNext = n;
        return 0;
    }
    IZaz142Base* b = GetBase();
    if (!b)
        return _ZAZ142UTIL_ERR_GET_CTRL;
    _BoardEncEsInfo piece{};
    const int n = s.trans.GetEsInfo(piece);
    if (n == 0)
        return _ZAZ142UTIL_ERR_NO_ENC_RSLT;
    if (piece.size > 0 && piece.boardOffset >= 0) {
        int r = b->ReadDataFromPciToPc(
            data, piece.boardOffset,
            static_cast<int>(j4avio::roundUp1024(static_cast<std::uint32_t>(piece.size))), 0);
        if (r != 0)
            return r;
    }
    int result = 0;
    if (info) {
        info->size = piece.size;
        info->pictType = piece.pictureInfo & 0xF;
        info->pictStruct = (piece.pictureInfo >> 4) & 0xF;
        info->vbvOccupancy = piece.vbvOccupancy;
        info->timeCode = piece.timeCode;
        info->timeInfo = piece.timeInfo;
        info->isEnd = piece.endFlag;
        info->sysTc = piece.systemTimeCode;
        info->encTc = piece.encoderTimeCode;
        if (info->metaData && info->audioData) {
            FrameLog request{};
            request.words[60] = static_cast<std::uint32_t>(piece.metaWord);
            request.words[61] = static_cast<std::uint32_t>(piece.audioWord);
            result = c->getMetaAudioData(&request, info->metaData, info->audioData);
            if (result == WARN_DUMMY_AUDIO)
                result = 0;
        }
    }
    if (isEnd)
        *isEnd = piece.endFlag;
    if (size)
        *size = piece.size;
    if (isNext)
        *isNext = n < 1 ? 0 : n - 1;
    if (piece.endFlag) {
        std::lock_guard<std::mutex> lock(m_checkerMutex);
        if (m_txc) {
            m_txc->SetTxInfo(0, s.chip, nullptr, nullptr, 0);
            dropTxCheckerIfIdle();
        }
        closeEncoder(s);
    }
    return result;
}

int CZaz142Util::TerminateEncoder(int encNum, int addSeqEnd, int id, int timeCode, int boardTime) {
    if (id < 0 || id > 15)
        return _ZAZ142UTIL_ERR_INVALID_PARAM;
    EncSlot& s = m_enc[id];
    if (s.captureId < 0 || s.chip < 0)
        return _ZAZ142UTIL_ERR_NO_INIT_ENCODER;
    IZaz142Ctrl* c = GetCtrl();
    if (!c) {
        closeEncoder(s);
        return _ZAZ142UTIL_ERR_GET_CTRL;
    }
    int r = c->setDataOutMode(0x100 << s.chip, 0, 1, 0, 0);
    if (r != 0) {
        c->setDataOutMode(0, 0, 1, 0, 0);
        c->endCapture(s.captureId);
        closeEncoder(s);
        return r;
    }
    c->stopEncode(encNum, addSeqEnd, 0, timeCode, boardTime, s.captureId);
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Decoder slots

void CZaz142Util::closeDecoder(DecSlot& s) {
    s.playId = -1;
    s.chip = -1;
    s.ticket = -1;
}

int CZaz142Util::decEsEvent(CallBackParam* p, StreamHead*, std::uint8_t*, int*, int*) {
    auto* s = p ? static_cast<DecSlot*>(p->parameter) : nullptr;
    return s && s->func ? s->func(s->param) : 0;
}

int CZaz142Util::InitialiseDecoder(CALLBACKFUNC func, CallBackParam* param, int codec, int id,
                                   int* bbdPortType) {
    if (id < 0 || id > 15 || m_dec[id].playId >= 0 || m_dec[id].chip >= 0)
        return _ZAZ142UTIL_ERR_INVALID_PLAY_ID;
    DecSlot& s = m_dec[id];
    s.func = func;
    s.param = param;
    s.trans.SetDecEvent(&CZaz142Util::decEsEvent, &m_decParam[id]);
    IZaz142Ctrl* c = GetCtrl();
    if (!c)
        return _ZAZ142UTIL_ERR_GET_CTRL;
    int playId = -1;
    int r = c->readyToPlay(playId, id);
    if (r == 0) {
        s.playId = playId;
        r = c->prepareToPlay(&s.trans, (codec != 0 ? 0x100 : 0) | playId, 100, 0);
    }
    if (r == 0) {
        s.chip = c->getChipId(2, playId);
        if (s.chip < 0)
            r = 1;
    }
    if (r != 0) {
        c->endPlay(playId);
        closeDecoder(s);
        return r;
    }
    if (bbdPortType)
        *bbdPortType = s.chip == 0 ? 1 : s.chip == 1 ? 2 : -1;
    return 0;
}

int CZaz142Util::StartDecode(CALLBACKFUNC func, CallBackParam* param, int* ticketId, int id, int, int) {
    if (id < 0 || id > 15)
        return _ZAZ142UTIL_ERR_INVALID_PLAY_ID;
    DecSlot& s = m_dec[id];
    if (s.playId < 0 || s.chip < 0)
        return _ZAZ142UTIL_ERR_NO_INIT_DECODER;
    IZaz142Ctrl* c = GetCtrl();
    if (!c)
        return _ZAZ142UTIL_ERR_GET_CTRL;
    auto fail = [&](int r) {
        c->endPlay(s.playId);
        closeDecoder(s);
        return r;
    };
    try {
        int t = -1;
        if (func) {
            int r = c->setDataInMode((0x100 << s.chip) | 1, 1, 0);
            if (r != 0)
                return fail(r);
            const int dev = deviceId();
            std::lock_guard<std::mutex> lock(m_checkerMutex);
            ensureRxChecker(dev);
            m_rx->SetRxEvent(t, _RX_OPT_DEC, 1 << s.chip, 1 << s.chip, -1, -1, func, param);
        }
        if (ticketId)
            *ticketId = t;
        s.ticket = t;
        int r = c->startPlay(s.playId, -1, -1);
        if (r != 0)
            return fail(r);
        return 0;
    } catch (...) {
        fail(0);
        return ERR_EXCEPTION;
    }
}

int CZaz142Util::SetEs(std::uint8_t* data, int size, int, int, int isEnd, int id) {
    if (id < 0 || id > 15)
        return _ZAZ142UTIL_ERR_INVALID_PLAY_ID;
    DecSlot& s = m_dec[id];
    if (s.playId < 0 || s.chip < 0)
        return _ZAZ142UTIL_ERR_NO_INIT_DECODER;
    if (isEnd == 0 && (size == 0 || !data))
        return 0;
    IZaz142Ctrl* c = GetCtrl();
    if (!c)
        return _ZAZ142UTIL_ERR_GET_CTRL;
    s.area.Calc(size);
    DecEsInfo es{};
    es.channel = s.playId;
    es.word = 0;
    es.address = static_cast<std::uint32_t>(s.area.position);
    es.size = size;
    es.flag = static_cast<std::uint8_t>(isEnd & 1);
    int r = c->setDecEs(&es, data);
    if (r != 0)
        return r;
    s.trans.SetEs();
    return 0;
}

int CZaz142Util::GetFrame(std::uint8_t* data, int* isEnd, int* restNum, int bbdPortType, int id) {
    IZaz142Ctrl* c = GetCtrl();
    {
        std::lock_guard<std::mutex> lock(m_checkerMutex);
        if (!m_rx)
            return _ZAZ142UTIL_ERR_NO_INIT_BB_RX;
    }
    if (!c)
        return _ZAZ142UTIL_ERR_GET_CTRL;
    int path;
    DecSlot* slot = nullptr;
    bool decoder = false;
    if (bbdPortType == 16) {
        if (id != 0)
            return _ZAZ142UTIL_ERR_INVALID_PARAM;
        path = 2;
        slot = &m_dec[0];
    } else {
        if (id < 0 || id > 15)
            return _ZAZ142UTIL_ERR_INVALID_PLAY_ID;
        slot = &m_dec[id];
        const int chip = bbdPortType - 1;
        if ((chip == 0 || chip == 1) && c->getChipType(chip) == 2) {
            decoder = true;
            if (slot->playId < 0 || slot->chip < 0)
                return _ZAZ142UTIL_ERR_NO_INIT_DECODER;
            if (slot->chip > 1 || bbdPortType != (1 << slot->chip))
                return _ZAZ142UTIL_ERR_INVALID_PARAM;
            path = slot->chip;
        } else {
            path = std::max(0, std::min(chip, 2));
        }
    }
    unsigned bbd = 0xFFFFFFFFu, rsz = 0xFFFFFFFFu, meta = 0xFFFFFFFFu;
    int portType = -1, rszInfo = 0, metaSize = 0, chipState = 0, rest = 0, end = 0;
    {
        std::lock_guard<std::mutex> lock(m_checkerMutex);
        if (!m_rx)
            return _ZAZ142UTIL_ERR_NO_INIT_BB_RX;
        if (m_rx->IsValidEvent(slot->ticket) != 1)
            return _ZAZ142UTIL_ERR_INVALID_PARAM;
        m_rx->GetRxAdrs(slot->ticket, bbd, portType, rsz, rszInfo, meta, metaSize, nullptr, chipState, rest,
                        &end);
    }
    int result = _ZAZ142UTIL_ERR_NO_RX_RSLT;
    if (rest > 0 && !end) {
        FrameLog request{};
        request.words[60] = bbd;
        if (c->getBasebandData(data, m_rxPath[path].width, m_rxPath[path].height, &request,
                               bbdPortType << 8) != 0)
            return _ZAZ142UTIL_ERR_NO_RX_RSLT;
        result = 0;
    }
    if (isEnd)
        *isEnd = end;
    if (restNum)
        *restNum = rest;
    if (decoder && end) {
        {
            std::lock_guard<std::mutex> lock(m_checkerMutex);
            if (m_rx) {
                m_rx->SetRxEvent(slot->ticket, 0, 0, 0, 0, 0, nullptr, nullptr);
                if (m_rx->GetEventNum() == 0) {
                    m_rx->stop(1000);
                    delete m_rx;
                    m_rx = nullptr;
                }
            }
        }
        c->endPlay(slot->playId);
        closeDecoder(*slot);
    }
    return result;
}

int CZaz142Util::TerminateDecoder(int id, int, int) {
    if (id < 0 || id > 15)
        return _ZAZ142UTIL_ERR_INVALID_PLAY_ID;
    DecSlot& s = m_dec[id];
    if (s.playId < 0 || s.chip < 0)
        return _ZAZ142UTIL_ERR_NO_INIT_DECODER;
    if (IZaz142Ctrl* c = GetCtrl()) {
        if (c->stopPlay(s.playId) != 0) {
            c->endPlay(s.playId);
            closeDecoder(s);
            return 1;
        }
    }
    if (s.ticket < 0)
        closeDecoder(s);
    return 0;
}
