// A board's frame sync: the driver's sync call only sets event bits; the manager's own thread fetches
// the board's new frame-log records once per frame (first field) into a ring of the last 16, keeps the
// current time code and calls every registered client in registration order.
#pragma once

#include "AvioThread.h"
#include "FrameLog.h"

#include <J4Avio/J4AvioDef.h>
#include <cmn/timecode.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

class IZaz142Ctrl;

// The 256-byte status block the board pairs with each frame-log record (carried, not interpreted).
struct _tagBoardStatusInfo {
    std::uint8_t bytes[256];
};

// The 12-byte audio status block of a frame-log record.
struct AuStatus {
    std::uint8_t bytes[12];
};

static_assert(sizeof(_tagBoardStatusInfo) == 256 && sizeof(AuStatus) == 12, "frame-log blocks");

struct CallBackInf {
    CALLBACKFUNC func;
    CallBackParam* param;
};

// Readers of the frame-log ring.
constexpr int FRMLOG_READER_TX = 0;
constexpr int FRMLOG_READER_RX = 1;
constexpr int FRMLOG_RING = 16;

class CFrmLogMgr {
public:
    explicit CFrmLogMgr(IZaz142Ctrl* ctrl);
    CFrmLogMgr(const CFrmLogMgr&) = delete;
    CFrmLogMgr& operator=(const CFrmLogMgr&) = delete;

    // Fetches the board's new records; the channel's result. `count` gets the number taken.
    int update(int* count);
    // k places behind the newest (0 = newest); callers hold the manager's mutex.
    const FrameLog* get(int k) const;
    const _tagBoardStatusInfo* get_state(int k) const;
    bool empty() const { return m_head < 0; }
    // The current time code (the frame-sync thread reads it without the mutex: it is the one writer).
    cmn::timecode current() const { return m_tc; }
    // Records not yet taken by a reader (the caller holds the mutex); take() resets the count.
    int pending(int reader) const { return m_notTaken[reader]; }
    void taken(int reader) { m_notTaken[reader] = 0; }

    void lock() { m_mutex.lock(); }
    void unlock() { m_mutex.unlock(); }

private:
    IZaz142Ctrl* m_ctrl;
    FrameLog m_ring[FRMLOG_RING];
    _tagBoardStatusInfo m_state[FRMLOG_RING];
    int m_head = -1;
    cmn::timecode m_tc;
    int m_notTaken[2] = {0, 0};
    std::mutex m_mutex;
    FrameLog m_fetch[2 * FRMLOG_RING]; // what the channel delivers: 16 records, then their status blocks
};

class CFSyncMng {
public:
    explicit CFSyncMng(IZaz142Ctrl* ctrl);
    virtual ~CFSyncMng();
    CFSyncMng(const CFSyncMng&) = delete;
    CFSyncMng& operator=(const CFSyncMng&) = delete;

    // Registers with the channel and starts the thread: 0, or 3 when that is refused.
    int init();
    // 1 when the pair is already registered (nothing added); 0 otherwise (null arguments add nothing).
    int add(CALLBACKFUNC func, CallBackParam* param);
    // 1 when found and removed, 0 otherwise.
    int del(CALLBACKFUNC func, CallBackParam* param);
    static int fsyncProc(CallBackParam* p);
    void sync(CallBackParam* p);
    void terminate();
    void lock() { m_listMutex.lock(); }
    void unlock() { m_listMutex.unlock(); }

    CFrmLogMgr& frameLog() { return m_log; }

private:
    void threadProc();
    void withdraw();

    IZaz142Ctrl* m_ctrl;
    CFrmLogMgr m_log;
    std::uint32_t m_flags = 0; // bit 0 sync, bit 1 second field, bit 31 terminate
    int m_field = 0;           // the field of the last sync, under the flags mutex
    std::atomic<bool> m_stop{false};
    j4avio::AvioThread m_thread;
    std::mutex m_flagsMutex;
    std::condition_variable m_flagsCv;
    std::mutex m_listMutex;
    std::deque<CallBackInf> m_clients;
    CallBackParam m_syncParam{};
    std::mutex m_registrationMutex;
    bool m_registered = false;
};
