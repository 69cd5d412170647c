#include <ctb/CThreadBase.h>

#include <syslog.h>

#include <chrono>

extern "C" void j4sys_syslog(int priority, const char* format, ...) __attribute__((weak));

namespace {

void logLine(const char* text, int slot) {
    if (j4sys_syslog)
        j4sys_syslog(LOG_WARNING, "%s %d", text, slot);
    else
        syslog(LOG_WARNING, "%s %d", text, slot);
}

} // namespace

CThreadBase::CThreadBase() {
    for (int i = 0; i < N; ++i) {
        m_InNotify[i] = 0;
        m_OutNotify[i] = 0;
        m_bExit[i].store(false);
        m_EventBit[i] = 0;
        m_HasThread[i].store(false);
    }
}

CThreadBase::~CThreadBase() {
    for (int slot = 0; slot < N; ++slot) {
        if (Stop(slot, 1000) == -1 && m_Thread[slot]) {
            // Never release a running thread: wait for it, however long it takes.
            logLine("CThreadBase: thread still running after two timed joins, joining without limit, slot",
                    slot);
            m_Thread[slot]->join();
            m_Thread[slot].reset();
            m_HasThread[slot].store(false, std::memory_order_release);
        }
    }
}

int CThreadBase::ThreadInit(int) {
    return 0;
}

int CThreadBase::ThreadCore(int) {
    return 0;
}

int CThreadBase::Init(int slot, bool wait) {
    if (!slotOk(slot))
        return 1;
    if (m_Thread[slot])
        return 2;
    {
        boost::lock_guard<boost::mutex> lock(m_NotifyMutex);
        m_InNotify[slot] = 0;
        m_OutNotify[slot] = 0;
    }
    {
        boost::lock_guard<boost::mutex> lock(m_Mutex[slot]);
        m_EventBit[slot] = 0;
    }
    m_bExit[slot].store(false, std::memory_order_release);
    // The handle is marked present before the thread runs, so its start wait never sees an idle slot.
    m_HasThread[slot].store(true, std::memory_order_release);
    try {
        m_Thread[slot].reset(new boost::thread([this, slot] { ThreadBaseProc(slot); }));
    } catch (...) {
        m_HasThread[slot].store(false, std::memory_order_release);
        m_Thread[slot].reset();
        return 2;
    }
    if (!wait)
        return 0;
    boost::unique_lock<boost::mutex> lock(m_NotifyMutex);
    while (!(m_OutNotify[slot] & 0x1) && m_HasThread[slot].load(std::memory_order_acquire))
        m_OutEvents[slot][_out_event_ready].wait(lock);
    // A failed ThreadInit is a failure of Init (the thread has ended; its slot waits for Stop).
    return (m_OutNotify[slot] & 0x8) ? -1 : 0;
}

int CThreadBase::Start(int slot) {
    if (!slotOk(slot))
        return 1;
    if (!m_Thread[slot])
        return 2;
    boost::lock_guard<boost::mutex> lock(m_NotifyMutex);
    m_InNotify[slot] |= 0x1;
    m_InEvents[slot][_in_event_start].notify_all();
    return 0;
}

int CThreadBase::Stop(int slot, std::uint32_t timeout) {
    if (!slotOk(slot))
        return 1;
    if (!m_Thread[slot])
        return 2;
    Start(slot);
    AddEventBit(slot, _EVENT_FINISH);
    m_bExit[slot].store(true, std::memory_order_release);

    const bool endless = timeout == CTB_INFINITE;
    const auto attempt = std::chrono::milliseconds(endless ? 1000 : timeout);
    for (int tries = 0; m_Thread[slot] && (endless || tries < 2); ++tries) {
        bool ended;
        {
            // The thread procedure reports "stopped" as its last step; the join after it is immediate.
            boost::unique_lock<boost::mutex> lock(m_NotifyMutex);
            const auto deadline =
                boost::chrono::steady_clock::now() + boost::chrono::milliseconds(attempt.count());
            while (!(m_OutNotify[slot] & 0x4)) {
                if (m_OutEvents[slot][_out_event_stopped].wait_until(lock, deadline) ==
                    boost::cv_status::timeout)
                    break;
            }
            ended = (m_OutNotify[slot] & 0x4) != 0;
        }
        if (ended) {
            m_Thread[slot]->join();
            m_Thread[slot].reset();
            m_HasThread[slot].store(false, std::memory_order_release);
            break;
        }
        AddEventBit(slot, _EVENT_FINISH);
        m_bExit[slot].store(true, std::memory_order_release);
        m_Thread[slot]->interrupt();
    }
    return m_Thread[slot] ? -1 : 0;
}

bool CThreadBase::IsActive(int slot) const {
    return slotOk(slot) && m_Thread[slot] != nullptr;
}

void CThreadBase::Lock() {
    m_CriticalSec.lock();
}

void CThreadBase::Unlock() {
    m_CriticalSec.unlock();
}

int CThreadBase::OutNotify(int slot) const {
    if (!slotOk(slot))
        return 0;
    boost::lock_guard<boost::mutex> lock(m_NotifyMutex);
    return m_OutNotify[slot];
}

void CThreadBase::AddEventBit(int slot, std::uint32_t bits) {
    if (!slotOk(slot))
        return;
    boost::lock_guard<boost::mutex> lock(m_Mutex[slot]);
    m_EventBit[slot] |= bits;
    m_Cond[slot].notify_all();
}

bool CThreadBase::GetEventBit(std::uint32_t& bits, int slot, std::uint32_t timeout) {
    bits = 0;
    if (!slotOk(slot))
        return false;
    try {
        boost::unique_lock<boost::mutex> lock(m_Mutex[slot]);
        for (;;) {
            if (m_EventBit[slot] != 0) {
                bits = m_EventBit[slot];
                m_EventBit[slot] = 0;
                return true;
            }
            if (m_bExit[slot].load(std::memory_order_acquire)) {
                bits = _EVENT_FINISH;
                return true;
            }
            if (timeout == CTB_INFINITE) {
                m_Cond[slot].wait(lock);
            } else if (m_Cond[slot].wait_for(lock, boost::chrono::milliseconds(timeout)) ==
                       boost::cv_status::timeout) {
                // Every wake-up that found nothing restarted the full timeout.
                if (m_EventBit[slot] != 0)
                    continue;
                return false;
            }
        }
    } catch (const boost::thread_interrupted&) {
        if (m_bExit[slot].load(std::memory_order_acquire)) {
            bits = _EVENT_FINISH;
            return true;
        }
        return false;
    }
}

unsigned CThreadBase::ThreadBaseProc(int slot) {
    int result = -1;
    try {
        result = ThreadInit(slot);
    } catch (...) {
        result = -1;
    }
    {
        boost::lock_guard<boost::mutex> lock(m_NotifyMutex);
        m_OutNotify[slot] |= result == 0 ? 0x1 : 0x9;
        m_OutEvents[slot][_out_event_ready].notify_all();
    }
    if (result == 0) {
        try {
            boost::unique_lock<boost::mutex> lock(m_NotifyMutex);
            while (!(m_InNotify[slot] & 0x1) && m_HasThread[slot].load(std::memory_order_acquire) &&
                   !m_bExit[slot].load(std::memory_order_acquire))
                m_InEvents[slot][_in_event_start].wait(lock);
        } catch (const boost::thread_interrupted&) {
            // An interrupted start wait goes on to ThreadCore, which finds _EVENT_FINISH.
        }
        try {
            result = ThreadCore(slot);
        } catch (const boost::thread_interrupted&) {
            result = -1;
        } catch (...) {
            result = -1;
        }
    }
    {
        boost::lock_guard<boost::mutex> lock(m_NotifyMutex);
        m_OutNotify[slot] |= 0x4;
        m_OutEvents[slot][_out_event_stopped].notify_all();
    }
    return static_cast<unsigned>(result);
}
