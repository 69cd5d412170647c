// CThreadBase: the event-bit worker base. One object owns up to 20 worker threads (slots 0 to 19);
// every thread runs ThreadBaseProc for its slot: the derived class's ThreadInit, a "ready" report, a
// wait for Start, then the derived class's ThreadCore. Owner and thread talk through a 32-bit event
// mask per slot (AddEventBit from any thread, GetEventBit on the slot's own thread); Stop posts
// _EVENT_FINISH, sets the slot's exit flag and, when the thread does not end in time, interrupts its
// waits (boost interruption: condition waits, joins and sleeps of the thread end at once).
//
// Results: Init 0 started, 1 slot above 19, 2 slot busy or no thread, -1 (with wait) ThreadInit failed;
// Start 0, 1, 2 (idle slot); Stop 0 joined, 1, 2 (idle slot), -1 still running.
//
// The destructor stops every slot with two 1000 ms attempts and then, for a thread that still runs,
// waits for it without limit (with a log line): a thread is never destroyed while it runs. Derived
// classes stop their slots in their own destructors, before their members go.
#pragma once

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>

#include <atomic>
#include <cstdint>
#include <memory>

constexpr std::uint32_t _EVENT_0 = 0x00000001;
constexpr std::uint32_t _EVENT_1 = 0x00000002;
constexpr std::uint32_t _EVENT_2 = 0x00000004;
constexpr std::uint32_t _EVENT_3 = 0x00000008;
constexpr std::uint32_t _EVENT_4 = 0x00000010;
constexpr std::uint32_t _EVENT_5 = 0x00000020;
constexpr std::uint32_t _EVENT_6 = 0x00000040;
constexpr std::uint32_t _EVENT_7 = 0x00000080;
constexpr std::uint32_t _EVENT_8 = 0x00000100;
constexpr std::uint32_t _EVENT_9 = 0x00000200;
constexpr std::uint32_t _EVENT_10 = 0x00000400;
constexpr std::uint32_t _EVENT_11 = 0x00000800;
constexpr std::uint32_t _EVENT_12 = 0x00001000;
constexpr std::uint32_t _EVENT_13 = 0x00002000;
constexpr std::uint32_t _EVENT_14 = 0x00004000;
constexpr std::uint32_t _EVENT_15 = 0x00008000;
constexpr std::uint32_t _EVENT_FINISH = 0x80000000;

constexpr std::uint32_t CTB_INFINITE = 0xFFFFFFFF;

class CThreadBase {
public:
    enum { _in_event_start = 0, _in_event_stop = 1, _in_event_max = 2 };
    enum {
        _out_event_ready = 0,
        _out_event_started = 1,
        _out_event_stopped = 2,
        _out_event_err = 3,
        _out_event_max = 4
    };

    CThreadBase();
    ~CThreadBase();
    CThreadBase(const CThreadBase&) = delete;
    CThreadBase& operator=(const CThreadBase&) = delete;

    virtual int ThreadInit(int slot);
    virtual int ThreadCore(int slot);

    int Init(int slot, bool wait);
    int Start(int slot);
    int Stop(int slot, std::uint32_t timeout);
    bool IsActive(int slot) const;
    void Lock();
    void Unlock();

    // The slot's report bits (ready 0x1, stopped 0x4, ThreadInit failed 0x8).
    int OutNotify(int slot) const;

protected:
    void AddEventBit(int slot, std::uint32_t bits);
    bool GetEventBit(std::uint32_t& bits, int slot, std::uint32_t timeout);
    unsigned ThreadBaseProc(int slot);

private:
    static constexpr int N = 20;
    bool slotOk(int slot) const { return static_cast<unsigned>(slot) < static_cast<unsigned>(N); }

    boost::condition_variable m_InEvents[N][_in_event_max];
    boost::condition_variable m_OutEvents[N][_out_event_max];
    mutable boost::mutex m_NotifyMutex;
    int m_InNotify[N];
    int m_OutNotify[N];
    std::atomic<bool> m_bExit[N];
    std::uint32_t m_EventBit[N];
    boost::mutex m_Mutex[N];
    boost::condition_variable m_Cond[N];

public:
    const int m_MaxThread = N;

private:
    boost::mutex m_CriticalSec;
    std::unique_ptr<boost::thread> m_Thread[N]; // owner's side only
    std::atomic<bool> m_HasThread[N];           // whether m_Thread holds a thread, for the worker's waits
};
