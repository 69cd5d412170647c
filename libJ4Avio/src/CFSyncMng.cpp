#include "CFSyncMng.h"

#include "AvioLog.h"
#include "IZaz142Ctrl.h"
#include "VidFmt.h"

#include <j4avio_seam/DriverPort.h>

#include <algorithm>
#include <cstring>

using j4avio::avioLog;

namespace {
constexpr std::uint32_t EV_SYNC = 1u;
constexpr std::uint32_t EV_SECOND = 2u;
constexpr std::uint32_t EV_TERMINATE = 0x80000000u;
constexpr int ERR_EXCEPTION = static_cast<int>(0x8800000F);
} // namespace

// ---------------------------------------------------------------------------------------------------
// Frame-log ring

CFrmLogMgr::CFrmLogMgr(IZaz142Ctrl* ctrl) : m_ctrl(ctrl), m_tc(cmn::frame_mode(0)) {
    memset(m_ring, 0, sizeof m_ring);
    memset(m_state, 0, sizeof m_state);
    m_tc.frame = 0;
}

const FrameLog* CFrmLogMgr::get(int k) const {
    const int head = m_head < 0 ? 0 : m_head;
    return &m_ring[((head - k) % FRMLOG_RING + FRMLOG_RING) % FRMLOG_RING];
}

const _tagBoardStatusInfo* CFrmLogMgr::get_state(int k) const {
    const int head = m_head < 0 ? 0 : m_head;
    return &m_state[((head - k) % FRMLOG_RING + FRMLOG_RING) % FRMLOG_RING];
}

int CFrmLogMgr::update(int* count) {
    if (count)
        *count = 0;
    if (!m_ctrl)
        return static_cast<int>(0x90000004);
    FrameLog* buffer = m_fetch;
    int last = -1;
    int r = m_ctrl->getFrameLog(buffer, &last, 17);
    if (r != 0)
        return r;
    const int n = std::min(last + 1, FRMLOG_RING);
    if (n <= 0)
        return 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_head >= 0) {
        const std::uint32_t stored = m_ring[m_head].words[1];
        const std::uint32_t first = buffer[0].words[1];
        if (static_cast<std::int32_t>(first - stored) > 1)
            avioLog(LOG_WARNING, "AVIO %03d:FrameLog (%d->%d)", 331, static_cast<int>(stored),
                    static_cast<int>(first));
    }
    for (int i = 0; i < n; ++i) {
        m_head = (m_head + 1) % FRMLOG_RING;
        m_ring[m_head] = buffer[i];
        memcpy(&m_state[m_head], &buffer[FRMLOG_RING + i], sizeof m_state[m_head]);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&buffer[i]);
        const int row = bytes[12];
        if (row < VIDFMT_ROWS) {
            const VidFmt& f = g_vidFmt[row];
            int rate = f.rate;
            if (f.scan == 0 && f.sub != 3 && (rate == 50 || rate == 60))
                rate /= 2;
            int code = rate;
            if (bytes[14] & 0x01)
                code += 0x10000;
            if (bytes[14] & 0x10)
                code += 0x1000000;
            cmn::frame_mode mode(code);
            m_tc.mode = mode;
            m_tc.frame = mode.mode ? mode.tc_to_frame(cmn::bcd_tc(static_cast<int>(buffer[i].words[2]))) : 0;
        }
    }
    for (int& t : m_notTaken)
        t = std::min(t + n, FRMLOG_RING);
    if (count)
        *count = n;
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Frame-sync manager

CFSyncMng::CFSyncMng(IZaz142Ctrl* ctrl) : m_ctrl(ctrl), m_log(ctrl) {
    m_syncParam.parameter = this;
}

CFSyncMng::~CFSyncMng() {
    m_stop = true;
    withdraw();
    terminate();
    std::lock_guard<std::mutex> lock(m_listMutex);
    m_clients.clear();
}

void CFSyncMng::withdraw() {
    std::lock_guard<std::mutex> lock(m_registrationMutex);
    if (m_registered && m_ctrl)
        m_ctrl->startFsync(nullptr, nullptr);
    m_registered = false;
}

int CFSyncMng::init() {
    {
        std::lock_guard<std::mutex> lock(m_flagsMutex);
        m_flags = 0;
    }
    m_stop = false;
    int r = 3;
    if (m_ctrl) {
        std::lock_guard<std::mutex> lock(m_registrationMutex);
        r = m_ctrl->startFsync(&CFSyncMng::fsyncProc, &m_syncParam) == 0 ? 0 : 3;
        m_registered = true;
    }
    if (r == 0 && m_thread.start([this] { threadProc(); }))
        return 0;
    withdraw();
    terminate();
    avioLog(LOG_ERR, "AVIO %03d:Failed to start Fsync service %p", 411, static_cast<void*>(this));
    return 3;
}

int CFSyncMng::add(CALLBACKFUNC func, CallBackParam* param) {
    if (!func || !param)
        return 0;
    std::lock_guard<std::mutex> lock(m_listMutex);
    for (const auto& c : m_clients)
        if (c.func == func && c.param == param)
            return 1;
    m_clients.push_back({func, param});
    return 0;
}

int CFSyncMng::del(CALLBACKFUNC func, CallBackParam* param) {
    if (!func || !param)
        return 0;
    std::lock_guard<std::mutex> lock(m_listMutex);
    for (auto it = m_clients.begin(); it != m_clients.end(); ++it)
        if (it->func == func && it->param == param) {
            m_clients.erase(it);
            return 1;
        }
    return 0;
}

int CFSyncMng::fsyncProc(CallBackParam* p) {
    try {
        if (p && p->parameter)
            static_cast<CFSyncMng*>(p->parameter)->sync(p);
        return 0;
    } catch (...) {
        return ERR_EXCEPTION;
    }
}

void CFSyncMng::sync(CallBackParam* p) {
    std::lock_guard<std::mutex> lock(m_flagsMutex);
    m_flags |= EV_SYNC;
    if (p && (p->field & 1))
        m_flags |= EV_SECOND;
    m_field = p ? p->field : 0;
    m_flagsCv.notify_all();
}

void CFSyncMng::terminate() {
    m_stop = true;
    bool joined = j4avio::boundedStop(m_thread, [this] {
        std::lock_guard<std::mutex> lock(m_flagsMutex);
        m_flags |= EV_TERMINATE;
        m_flagsCv.notify_all();
        m_stop = true;
    });
    if (!joined) {
        avioLog(LOG_WARNING, "AVIO %03d:Failed to join Fsync thread %p", 338, static_cast<void*>(this));
        m_thread.join(); // never left running behind a destroyed manager
    }
}

void CFSyncMng::threadProc() {
    j4avio::raiseToFifoMinimum();
    const auto poll = j4avio::driverPort().waitLength(std::chrono::milliseconds(50));
    while (!m_stop) {
        std::uint32_t flags;
        int field;
        {
            std::unique_lock<std::mutex> lock(m_flagsMutex);
            if (m_flags == 0)
                m_flagsCv.wait_for(lock, poll);
            flags = m_flags;
            field = m_field;
            m_flags = 0;
        }
        if (flags & EV_TERMINATE)
            break;
        if (!(flags & EV_SYNC))
            continue;
        if (!(flags & EV_SECOND))
            m_log.update(nullptr);
        const cmn::timecode tc = m_log.current();
        int frameNum = -1;
        if (tc.frame != -1)
            frameNum = tc.mode.mode ? tc.mode.mode->frame_to_tc(tc.frame).value : 0;
        std::lock_guard<std::mutex> lock(m_listMutex);
        for (const auto& c : m_clients) {
            c.param->field = field;
            c.param->frameNum = frameNum;
            c.param->frameSize = 0;
            c.func(c.param);
        }
    }
    // The driver's sync thread is joined by the withdrawal, so no flags lock is held here.
    withdraw();
}
