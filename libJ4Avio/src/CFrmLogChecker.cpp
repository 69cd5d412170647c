#include "CFrmLogChecker.h"

#include "AvioLog.h"

#include <j4avio_seam/DriverPort.h>

#include <endian.h>

#include <algorithm>
#include <cstring>
#include <vector>

using j4avio::avioLog;

namespace {
constexpr int ERR_PARAM = static_cast<int>(0x88000007);
constexpr int ERR_TIMEOUT = static_cast<int>(0x88000009);
constexpr int ERR_STATE = static_cast<int>(0x8800000B);
constexpr int ERR_EXCEPTION = static_cast<int>(0x8800000F);
constexpr int ERR_JOIN = static_cast<int>(0xC0000008);
constexpr int ERR_INVALID_PARAM = static_cast<int>(0x90000005);
constexpr int ERR_NO_RX_RSLT = static_cast<int>(0x9000000E);
constexpr int ERR_INVALID_EVENT = static_cast<int>(0x90000013);

constexpr std::uint32_t EV_NEW = 1u;
constexpr std::uint32_t EV_TERMINATE = 0x80000000u;
constexpr std::uint32_t ST_READY = 1u, ST_RUNNING = 2u, ST_ENDED = 4u;

const std::uint8_t* bytesOf(const FrameLog& r) {
    return reinterpret_cast<const std::uint8_t*>(&r);
}
// A big-endian word of the record at a byte offset.
std::uint32_t swapped(const FrameLog& r, int offset) {
    return be32toh(r.words[offset / 4]);
}
std::uint32_t stored(const FrameLog& r, int offset) {
    return r.words[offset / 4];
}
} // namespace

// ---------------------------------------------------------------------------------------------------
// Base: the thread and its start hand-shake

CFrmLogChecker::CFrmLogChecker(int readerIndex, IZaz142Ctrl* ctrl, CFSyncMng* fsync)
    : m_reader(readerIndex), m_ctrl(ctrl), m_fsync(fsync) {
    memset(m_ring, 0, sizeof m_ring);
    memset(m_state, 0, sizeof m_state);
    m_param.parameter = this;
}

CFrmLogChecker::~CFrmLogChecker() {
    stop(100);
    m_thread.join();
}

int CFrmLogChecker::prepare(bool wait) {
    if (m_thread.joinable())
        return ERR_STATE;
    {
        std::lock_guard<std::mutex> lock(m_shakeMutex);
        m_command = 0;
        m_status = 0;
    }
    {
        std::lock_guard<std::mutex> lock(m_eventMutex);
        m_events = 0;
        m_stop = false;
    }
    if (!m_thread.start([this] { threadProc(); }))
        return ERR_EXCEPTION;
    return wait ? waitStatus(ST_READY) : 0;
}

int CFrmLogChecker::waitStatus(std::uint32_t bit) {
    try {
        std::unique_lock<std::mutex> lock(m_shakeMutex);
        for (int step = 0; step < 2; ++step) {
            if (m_shakeCv.wait_for(lock, j4avio::driverPort().waitLength(std::chrono::seconds(1)),
                                   [&] { return (m_status & bit) != 0; })) {
                m_status &= ~bit;
                return 0;
            }
        }
        return ERR_TIMEOUT;
    } catch (...) {
        return ERR_EXCEPTION;
    }
}

int CFrmLogChecker::start(bool wait) {
    if (!m_thread.joinable())
        return ERR_STATE;
    {
        std::lock_guard<std::mutex> lock(m_shakeMutex);
        m_command |= 1u;
        m_shakeCv.notify_all();
    }
    return wait ? waitStatus(ST_RUNNING) : 0;
}

int CFrmLogChecker::stop(unsigned ms) {
    if (!m_thread.joinable())
        return ERR_STATE;
    start(false);
    auto wake = [this] {
        std::lock_guard<std::mutex> lock(m_eventMutex);
        m_stop = true;
        m_events |= EV_TERMINATE;
        m_eventCv.notify_all();
    };
    wake();
    const auto each = j4avio::driverPort().waitLength(std::chrono::milliseconds(ms));
    for (int i = 0; (ms == 0xFFFFFFFFu || i < 51) && m_thread.joinable(); ++i) {
        wake();
        if (m_thread.tryJoinFor(ms == 0xFFFFFFFFu ? std::chrono::microseconds(50000) : each))
            break;
    }
    if (m_thread.joinable()) {
        avioLog(LOG_WARNING, "AVIO %03d:Failed to join Check thread %p", 338, static_cast<void*>(this));
        return ERR_JOIN;
    }
    return 0;
}

int CFrmLogChecker::notifyFunc(CallBackParam* p) {
    if (!p || !p->parameter)
        return ERR_PARAM;
    return static_cast<CFrmLogChecker*>(p->parameter)->notify();
}

int CFrmLogChecker::notify() {
    try {
        std::lock_guard<std::mutex> lock(m_eventMutex);
        m_events |= EV_NEW;
        m_eventCv.notify_all();
        return 0;
    } catch (...) {
        return ERR_EXCEPTION;
    }
}

bool CFrmLogChecker::onCheckerThread() {
    std::lock_guard<std::mutex> lock(m_shakeMutex);
    return m_threadId == std::this_thread::get_id();
}

void CFrmLogChecker::threadProc() {
    j4avio::raiseToFifoMinimum();
    {
        std::lock_guard<std::mutex> lock(m_shakeMutex);
        m_threadId = std::this_thread::get_id();
    }
    {
        std::lock_guard<std::mutex> lock(m_data[1]);
        m_head = 0;
    }
    const bool registered = m_fsync && m_fsync->add(&CFrmLogChecker::notifyFunc, &m_param) == 0;
    if (registered) {
        {
            std::unique_lock<std::mutex> lock(m_shakeMutex);
            m_status |= ST_READY;
            m_shakeCv.notify_all();
            m_shakeCv.wait(lock, [this] { return (m_command & 1u) != 0; });
            m_command &= ~1u;
        }
        const auto poll = j4avio::driverPort().waitLength(std::chrono::milliseconds(50));
        long total = 0;
        bool running = false;
        for (;;) {
            std::uint32_t events;
            {
                std::unique_lock<std::mutex> lock(m_eventMutex);
                if (m_stop)
                    break;
                if (m_events == 0)
                    m_eventCv.wait_for(lock, poll);
                events = m_events;
                m_events = 0;
                if (m_stop)
                    break;
            }
            if (events & EV_TERMINATE)
                break;
            if (!(events & EV_NEW))
                continue;
            int n = 0;
            if (getFrameLog(&n) == 0)
                total += n;
            if (!running && total != 0) {
                running = true;
                std::lock_guard<std::mutex> lock(m_shakeMutex);
                m_status |= ST_RUNNING;
                m_shakeCv.notify_all();
            }
        }
        m_fsync->del(&CFrmLogChecker::notifyFunc, &m_param);
    }
    std::lock_guard<std::mutex> lock(m_shakeMutex);
    m_status |= ST_ENDED;
    m_shakeCv.notify_all();
}

int CFrmLogChecker::getFrameLog(int* count) {
    int copied = 0;
    int first = 0;
    if (m_fsync) {
        CFrmLogMgr& mgr = m_fsync->frameLog();
        mgr.lock();
        {
            std::lock_guard<std::mutex> lock(m_data[1]);
            copied = mgr.pending(m_reader);
            first = m_head;
            for (int k = copied - 1; k >= 0; --k) {
                m_ring[m_head] = *mgr.get(k);
                m_state[m_head] = *mgr.get_state(k);
                m_head = (m_head + 1) % FRMLOG_RING;
            }
            mgr.taken(m_reader);
        }
        mgr.unlock();
    }
    for (int i = 0; i < copied; ++i) {
        // The private ring is written only by this thread: the copies stay put while being parsed.
        FrameLog record;
        _tagBoardStatusInfo state;
        {
            std::lock_guard<std::mutex> lock(m_data[1]);
            record = m_ring[(first + i) % FRMLOG_RING];
            state = m_state[(first + i) % FRMLOG_RING];
        }
        parseFrameLog(&record, &state, copied - i);
    }
    if (count)
        *count = copied;
    return 0;
}

const FrameLog* CFrmLogChecker::findRecord(std::uint32_t sequence) const {
    for (int k = 1; k <= FRMLOG_RING; ++k) {
        const FrameLog& r = m_ring[((m_head - k) % FRMLOG_RING + FRMLOG_RING) % FRMLOG_RING];
        if (r.words[1] == sequence)
            return &r;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Receive checker

CRxChecker::CRxChecker(IZaz142Ctrl* ctrl, CFSyncMng* fsync) : CFrmLogChecker(FRMLOG_READER_RX, ctrl, fsync) {}

CRxChecker::~CRxChecker() {
    stop(100); // before the parsing of this class is gone
}

void CRxChecker::SetRxEvent(int& ticketNo, int rxOpt, int portMask, int bbPort, int rsPort, int auPort,
                            CALLBACKFUNC func, CallBackParam* param) {
    std::lock_guard<std::mutex> lock(m_data[0]);
    if (ticketNo >= 0) {
        for (auto it = m_tickets.begin(); it != m_tickets.end(); ++it)
            if (it->id == ticketNo) {
                m_tickets.erase(it);
                break;
            }
        return;
    }
    const int n = static_cast<int>(m_tickets.size());
    std::vector<bool> used(static_cast<size_t>(n), false);
    for (const auto& t : m_tickets)
        if (t.id >= 0 && t.id < n)
            used[static_cast<size_t>(t.id)] = true;
    int id = n;
    for (int i = 0; i < n; ++i)
        if (!used[static_cast<size_t>(i)]) {
            id = i;
            break;
        }
    m_tickets.push_back({id, rxOpt, portMask, bbPort, rsPort, auPort, 0, func, param, {}});
    ticketNo = id;
}

CRxChecker::RxTicketInfo* CRxChecker::find(int ticketId) {
    for (auto& t : m_tickets)
        if (t.id == ticketId)
            return &t;
    return nullptr;
}

bool CRxChecker::insideCallback(int ticketId) {
    bool current;
    {
        std::lock_guard<std::mutex> lock(m_eventMutex);
        current = m_currentEvent == ticketId;
    }
    return current && onCheckerThread();
}

int CRxChecker::IsValidEvent(int ticketId) {
    if (insideCallback(ticketId))
        return ERR_INVALID_EVENT;
    std::lock_guard<std::mutex> lock(m_data[0]);
    return find(ticketId) ? 1 : 0;
}

int CRxChecker::GetStockNum(int ticketId) {
    if (insideCallback(ticketId))
        return ERR_INVALID_EVENT;
    std::lock_guard<std::mutex> lock(m_data[0]);
    RxTicketInfo* t = find(ticketId);
    return t ? static_cast<int>(t->stock.size()) : 0;
}

int CRxChecker::GetEventNum() {
    std::lock_guard<std::mutex> lock(m_data[0]);
    return static_cast<int>(m_tickets.size());
}

int CRxChecker::PortMaskOf(int ticketId) {
    std::lock_guard<std::mutex> lock(m_data[0]);
    RxTicketInfo* t = find(ticketId);
    return t ? t->portMask : -1;
}

bool CRxChecker::TicketOf(int ticketId, RxTicketInfo& out) {
    std::lock_guard<std::mutex> lock(m_data[0]);
    RxTicketInfo* t = find(ticketId);
    if (!t)
        return false;
    out = RxTicketInfo{t->id,     t->rxOpt, t->portMask, t->bbPort, t->rsPort,
                       t->auPort, t->lost,  t->func,     t->param,  {}};
    return true;
}

void CRxChecker::push(RxTicketInfo& t, size_t index, std::uint32_t value) {
    if (t.stock.size() >= STOCK_LIMIT) {
        t.stock.pop_front();
        ++t.lost;
        avioLog(LOG_WARNING, "AVIO %03d:Rx%d Lost=%d", 332, static_cast<int>(index), t.lost);
    }
    t.stock.push_back(value);
}

namespace {
thread_local int tClientCallbacks = 0;
} // namespace

bool CRxChecker::onClientCallback() {
    return tClientCallbacks > 0;
}

void CRxChecker::callClient(RxTicketInfo& t) {
    if (t.stock.empty() || !t.func)
        return;
    {
        std::lock_guard<std::mutex> lock(m_eventMutex);
        m_currentEvent = t.id;
    }
    ++tClientCallbacks;
    t.func(t.param);
    --tClientCallbacks;
    std::lock_guard<std::mutex> lock(m_eventMutex);
    m_currentEvent = -1;
}

int CRxChecker::parseFrameLog(FrameLog* log, _tagBoardStatusInfo*, int) {
    const FrameLog& r = *log;
    const std::uint8_t* b = bytesOf(r);
    const std::uint32_t seq = r.words[1];
    std::lock_guard<std::mutex> lock(m_data[0]);
    size_t i = 0;
    for (auto& t : m_tickets) {
        bool queueSeq = false, queueEnd = false;
        if (t.portMask == 16 && swapped(r, 128) != 0) {
            queueSeq = true;
        } else {
            for (int c = 0; c < 2; ++c) {
                if (!(t.portMask & (1 << c)) || swapped(r, 152 + 4 * c) == 0)
                    continue;
                const int s = b[144 + c];
                bool match = false;
                if ((t.rxOpt & 0xF) == 0) {
                    queueSeq = match = true;
                } else if (t.rxOpt & _RX_OPT_DEC) {
                    if (s & 3) {
                        queueSeq = match = true;
                        queueEnd = (s & 2) != 0;
                    }
                } else if (t.rxOpt & _RX_OPT_ENC) {
                    if (s == 6) {
                        queueSeq = match = true;
                    } else if (m_chipState[c] > 4 && s == 4) {
                        queueEnd = match = true;
                    }
                }
                if (match)
                    break;
            }
        }
        if (queueSeq && seq != END_MARK)
            push(t, i, seq);
        if (queueEnd)
            push(t, i, END_MARK);
        callClient(t);
        ++i;
    }
    m_chipState[0] = b[144];
    m_chipState[1] = b[145];
    return 0;
}

int CRxChecker::GetRxAdrs(int ticketId, unsigned& bbdAdrs, int& bbdPortType, unsigned& rszAdrs, int& rszInfo,
                          unsigned& metaAudioAdrs, int& metaAudioSize, AuStatus* auStatus, int& chipState,
                          int& restNum, int* isEnd) {
    return handOut(ticketId, bbdAdrs, bbdPortType, rszAdrs, rszInfo, metaAudioAdrs, metaAudioSize, auStatus,
                   chipState, restNum, isEnd, false);
}

int CRxChecker::handOut(int ticketId, unsigned& bbdAdrs, int& bbdPortType, unsigned& rszAdrs, int& rszInfo,
                        unsigned& metaAudioAdrs, int& metaAudioSize, AuStatus* auStatus, int& chipState,
                        int& restNum, int* isEnd, bool logMissing) {
    if (insideCallback(ticketId))
        return ERR_INVALID_EVENT;
    std::lock_guard<std::mutex> lock(m_data[0]);
    RxTicketInfo* t = find(ticketId);
    if (!t) {
        if (logMissing)
            avioLog(LOG_WARNING, "AVIO %03d:TicketId=%d", 323, ticketId);
        return ERR_INVALID_PARAM;
    }
    int r = checkTicket(*t);
    if (r != 0)
        return r;
    if (t->stock.empty()) {
        restNum = 0;
        return ERR_NO_RX_RSLT;
    }
    if (restNum == 1)
        while (t->stock.front() != END_MARK && t->stock.size() >= 2)
            t->stock.pop_front();
    if (t->stock.front() == END_MARK) {
        if (isEnd)
            *isEnd = 1;
        restNum = static_cast<int>(t->stock.size());
        t->stock.pop_front();
        return 0;
    }
    FrameLog copy;
    for (;;) {
        bool found = false;
        {
            std::lock_guard<std::mutex> ringLock(m_data[1]);
            if (const FrameLog* rec = findRecord(t->stock.front())) {
                copy = *rec;
                found = true;
            }
        }
        if (found)
            break;
        t->stock.pop_front();
        if (t->stock.empty()) {
            restNum = 0;
            return ERR_NO_RX_RSLT;
        }
        if (t->stock.front() == END_MARK) {
            if (isEnd)
                *isEnd = 1;
            restNum = static_cast<int>(t->stock.size());
            t->stock.pop_front();
            return 0;
        }
    }
    fillOutputs(*t, copy, bbdAdrs, bbdPortType, rszAdrs, rszInfo, metaAudioAdrs, metaAudioSize, auStatus,
                chipState);
    restNum = static_cast<int>(t->stock.size());
    t->stock.pop_front();
    return 0;
}

int CRxChecker::fillOutputs(const RxTicketInfo& t, const FrameLog& r, unsigned& bbdAdrs, int& bbdPortType,
                            unsigned& rszAdrs, int& rszInfo, unsigned& metaAudioAdrs, int& metaAudioSize,
                            AuStatus* auStatus, int& chipState) {
    const std::uint8_t* b = bytesOf(r);
    switch (t.bbPort) {
    case 16:
        bbdAdrs = swapped(r, 128);
        bbdPortType = t.bbPort;
        break;
    case 1:
        bbdAdrs = swapped(r, 152);
        bbdPortType = t.bbPort;
        break;
    case 2:
        bbdAdrs = swapped(r, 156);
        bbdPortType = t.bbPort;
        break;
    default:
        break;
    }
    if (t.rxOpt & _RX_OPT_RS_AUTO) {
        rszAdrs = stored(r, 24);
        rszInfo = b[23];
    } else if (t.rsPort == 0 || t.rsPort == 1) {
        rszAdrs = swapped(r, 160 + 4 * t.rsPort);
        rszInfo = b[23];
    }
    if (t.auPort == 0) {
        metaAudioAdrs = stored(r, 104);
        metaAudioSize = static_cast<int>(stored(r, 108));
        if (auStatus)
            memcpy(auStatus, b + 80, sizeof *auStatus);
    }
    chipState = b[145] * 256 + b[144];
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// KRB and ZQM-52 receive checkers

int CRxCheckerKrb::parseFrameLog(FrameLog* log, _tagBoardStatusInfo*, int) {
    const std::uint32_t seq = log->words[1];
    std::lock_guard<std::mutex> lock(m_data[0]);
    size_t i = 0;
    for (auto& t : m_tickets) {
        if (seq != END_MARK)
            push(t, i, seq);
        callClient(t);
        ++i;
    }
    return 0;
}

int CRxCheckerKrb::GetRxAdrs(int ticketId, unsigned& bbdAdrs, int& bbdPortType, unsigned& rszAdrs,
                             int& rszInfo, unsigned& metaAudioAdrs, int& metaAudioSize, AuStatus* auStatus,
                             int& chipState, int& restNum, int* isEnd) {
    return handOut(ticketId, bbdAdrs, bbdPortType, rszAdrs, rszInfo, metaAudioAdrs, metaAudioSize, auStatus,
                   chipState, restNum, isEnd, true);
}

int CRxCheckerKrb::checkTicket(const RxTicketInfo& t) {
    if (t.rsPort < 0 || t.rsPort > maxResizePort()) {
        avioLog(LOG_WARNING, "AVIO %03d:TicketId=%d port=%d", 324, t.id, t.rsPort);
        return ERR_INVALID_PARAM;
    }
    return 0;
}

int CRxCheckerKrb::fillOutputs(const RxTicketInfo& t, const FrameLog& r, unsigned& bbdAdrs, int& bbdPortType,
                               unsigned& rszAdrs, int& rszInfo, unsigned&, int&, AuStatus*, int& chipState) {
    const std::uint8_t* b = bytesOf(r);
    static const int portTypes[4] = {1, 2, 4, 16};
    if (t.bbPort >= 0 && t.bbPort <= 3) {
        bbdAdrs = swapped(r, 160 + 4 * t.bbPort);
        bbdPortType = portTypes[t.bbPort];
    }
    rszAdrs = swapped(r, 152 + 4 * t.rsPort);
    rszInfo = b[148 + t.rsPort];
    chipState = 0;
    return 0;
}

int CRxCheckerZqm::fillOutputs(const RxTicketInfo& t, const FrameLog& r, unsigned&, int&, unsigned& rszAdrs,
                               int& rszInfo, unsigned& metaAudioAdrs, int& metaAudioSize, AuStatus* auStatus,
                               int& chipState) {
    const std::uint8_t* b = bytesOf(r);
    rszAdrs = swapped(r, 112 + 4 * t.rsPort);
    rszInfo = b[16 + t.rsPort];
    if (t.auPort == 0) {
        metaAudioAdrs = swapped(r, 80);
        metaAudioSize = static_cast<int>(swapped(r, 96));
        if (auStatus)
            memcpy(auStatus, b + 64, sizeof *auStatus);
    }
    chipState = 0;
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Transmit checker

CBbTxChecker::CBbTxChecker(IZaz142Ctrl* ctrl, CFSyncMng* fsync)
    : CFrmLogChecker(FRMLOG_READER_TX, ctrl, fsync) {}

CBbTxChecker::~CBbTxChecker() {
    stop(100);
}

CBbTxChecker::Path* CBbTxChecker::path(int kind, int index) {
    if (kind == 0 && index >= 0 && index <= 2)
        return &m_paths[index];
    if (kind == 1 && index == 0)
        return &m_paths[3];
    return nullptr;
}

void CBbTxChecker::SetTxInfo(int kind, int index, CALLBACKFUNC func, CallBackParam* param, int threshold) {
    std::lock_guard<std::mutex> lock(m_data[0]);
    Path* p = path(kind, index);
    if (!p)
        return;
    p->func = func;
    p->param = func ? param : nullptr;
    p->threshold = threshold;
    p->commands = 0;
    p->previous = 0;
}

void CBbTxChecker::IncTxCmdNum(int kind, int index) {
    std::lock_guard<std::mutex> lock(m_data[0]);
    if (Path* p = path(kind, index))
        ++p->commands;
}

int CBbTxChecker::GetTxCmdNum(int kind, int index) {
    std::lock_guard<std::mutex> lock(m_data[0]);
    Path* p = path(kind, index);
    return p ? p->commands + p->stock + p->previous : 255;
}

int CBbTxChecker::GetEventNum() {
    std::lock_guard<std::mutex> lock(m_data[0]);
    int n = 0;
    for (const auto& p : m_paths)
        if (p.func)
            ++n;
    return n;
}

int CBbTxChecker::parseFrameLog(FrameLog* log, _tagBoardStatusInfo*, int remaining) {
    if (remaining != 1)
        return 0;
    const std::uint8_t* b = bytesOf(*log);
    std::lock_guard<std::mutex> lock(m_data[0]);
    for (int i = 0; i < 4; ++i) {
        Path& p = m_paths[i];
        if (!p.func)
            continue;
        p.previous = p.commands;
        const int commands = p.commands;
        p.commands = 0;
        p.stock = i < 3 ? b[148 + i] : b[121];
        if (commands + p.stock < p.threshold)
            p.func(p.param);
    }
    return 0;
}
