// Threads that read every new frame-log record of a board: the receive checker keeps per-client
// tickets with the frames that carry data for them and hands out the board addresses of that data; the
// transmit checker compares the board's stock of host frames with a threshold and asks for more.
#pragma once

#include "AvioThread.h"
#include "CFSyncMng.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

class IZaz142Ctrl;

class CFrmLogChecker {
public:
    CFrmLogChecker(int readerIndex, IZaz142Ctrl* ctrl, CFSyncMng* fsync);
    virtual ~CFrmLogChecker();
    CFrmLogChecker(const CFrmLogChecker&) = delete;
    CFrmLogChecker& operator=(const CFrmLogChecker&) = delete;

    virtual int parseFrameLog(FrameLog*, _tagBoardStatusInfo*, int) { return 0; }

    int prepare(bool wait);
    int start(bool wait);
    int stop(unsigned ms);
    static int notifyFunc(CallBackParam* p);
    int notify();
    int getFrameLog(int* count);
    void lock(int i) { m_data[i & 1].lock(); }
    void unlock(int i) { m_data[i & 1].unlock(); }

protected:
    // Whether the caller is the checker's own thread.
    bool onCheckerThread();
    // The private-ring record with this sequence number (newest first), or null; under lock(1).
    const FrameLog* findRecord(std::uint32_t sequence) const;

private:
    void threadProc();
    int waitStatus(std::uint32_t bit);

    int m_reader;

protected:
    IZaz142Ctrl* m_ctrl;
    CFSyncMng* m_fsync;
    FrameLog m_ring[FRMLOG_RING];
    _tagBoardStatusInfo m_state[FRMLOG_RING];
    int m_head = 0;

private:
    std::uint32_t m_events = 0; // bit 0 new records, bit 31 terminate
    bool m_stop = false;        // under the event mutex
    j4avio::AvioThread m_thread;
    std::mutex m_eventMutex;
    std::condition_variable m_eventCv;
    std::mutex m_shakeMutex;
    std::condition_variable m_shakeCv; // start, ready, running and ended share one condition
    std::uint32_t m_command = 0;       // bit 0 start
    std::uint32_t m_status = 0;        // bit 0 ready, bit 1 running, bit 2 ended
    std::thread::id m_threadId;        // under the hand-shake mutex
    CallBackParam m_param{};

protected:
    std::mutex m_data[2]; // 0 the client data, 1 the private ring
};

class CRxChecker : public CFrmLogChecker {
public:
    struct RxTicketInfo {
        int id;
        int rxOpt;
        int portMask;
        int bbPort;
        int rsPort;
        int auPort;
        int lost;
        CALLBACKFUNC func;
        CallBackParam* param;
        std::deque<std::uint32_t> stock;
    };
    static constexpr std::uint32_t END_MARK = 0xFFFFFFFFu;
    static constexpr size_t STOCK_LIMIT = 15;

    CRxChecker(IZaz142Ctrl* ctrl, CFSyncMng* fsync);
    ~CRxChecker() override;

    int parseFrameLog(FrameLog* log, _tagBoardStatusInfo* state, int remaining) override;
    virtual int GetRxAdrs(int ticketId, unsigned& bbdAdrs, int& bbdPortType, unsigned& rszAdrs, int& rszInfo,
                          unsigned& metaAudioAdrs, int& metaAudioSize, AuStatus* auStatus, int& chipState,
                          int& restNum, int* isEnd);

    void SetRxEvent(int& ticketNo, int rxOpt, int portMask, int bbPort, int rsPort, int auPort,
                    CALLBACKFUNC func, CallBackParam* param);
    int IsValidEvent(int ticketId);
    int GetStockNum(int ticketId);
    int GetEventNum();
    // Whether the calling thread is inside a receive client's callback (of any ticket): the board
    // utility refuses its receive operations there before taking its own lock, since the checker holds
    // its ticket data while the client runs.
    static bool onClientCallback();
    // The port mask of a ticket (-1 when there is none).
    int PortMaskOf(int ticketId);
    // A copy of a ticket's registration (its stock left out); false when there is none.
    bool TicketOf(int ticketId, RxTicketInfo& out);

protected:
    // Queues a value at the back of a ticket's stock, dropping the oldest beyond 15 (under lock(0)).
    void push(RxTicketInfo& t, size_t index, std::uint32_t value);
    // Calls the ticket's client when its stock holds entries (under lock(0)).
    void callClient(RxTicketInfo& t);
    RxTicketInfo* find(int ticketId);
    // Whether the request comes from inside that ticket's own callback.
    bool insideCallback(int ticketId);
    // The board's reading of one record into the outputs (PXD-304 here).
    virtual int fillOutputs(const RxTicketInfo& t, const FrameLog& rec, unsigned& bbdAdrs, int& bbdPortType,
                            unsigned& rszAdrs, int& rszInfo, unsigned& metaAudioAdrs, int& metaAudioSize,
                            AuStatus* auStatus, int& chipState);
    // The KRB and ZQM boards check the ticket's resize port first (0 or a refusal).
    virtual int checkTicket(const RxTicketInfo&) { return 0; }
    int handOut(int ticketId, unsigned& bbdAdrs, int& bbdPortType, unsigned& rszAdrs, int& rszInfo,
                unsigned& metaAudioAdrs, int& metaAudioSize, AuStatus* auStatus, int& chipState, int& restNum,
                int* isEnd, bool logMissing);

    int m_chipState[2] = {0, 0};
    std::deque<RxTicketInfo> m_tickets;
    std::mutex m_eventMutex;
    int m_currentEvent = -1;
};

class CRxCheckerKrb : public CRxChecker {
public:
    using CRxChecker::CRxChecker;
    int parseFrameLog(FrameLog* log, _tagBoardStatusInfo* state, int remaining) override;
    int GetRxAdrs(int ticketId, unsigned& bbdAdrs, int& bbdPortType, unsigned& rszAdrs, int& rszInfo,
                  unsigned& metaAudioAdrs, int& metaAudioSize, AuStatus* auStatus, int& chipState,
                  int& restNum, int* isEnd) override;

protected:
    int fillOutputs(const RxTicketInfo& t, const FrameLog& rec, unsigned& bbdAdrs, int& bbdPortType,
                    unsigned& rszAdrs, int& rszInfo, unsigned& metaAudioAdrs, int& metaAudioSize,
                    AuStatus* auStatus, int& chipState) override;
    int checkTicket(const RxTicketInfo& t) override;
    virtual int maxResizePort() const { return 1; }
};

class CRxCheckerZqm : public CRxCheckerKrb {
public:
    using CRxCheckerKrb::CRxCheckerKrb;

protected:
    int fillOutputs(const RxTicketInfo& t, const FrameLog& rec, unsigned& bbdAdrs, int& bbdPortType,
                    unsigned& rszAdrs, int& rszInfo, unsigned& metaAudioAdrs, int& metaAudioSize,
                    AuStatus* auStatus, int& chipState) override;
    int maxResizePort() const override { return 3; }
};

class CBbTxChecker : public CFrmLogChecker {
public:
    CBbTxChecker(IZaz142Ctrl* ctrl, CFSyncMng* fsync);
    ~CBbTxChecker() override;

    int parseFrameLog(FrameLog* log, _tagBoardStatusInfo* state, int remaining) override;
    void SetTxInfo(int kind, int index, CALLBACKFUNC func, CallBackParam* param, int threshold);
    void IncTxCmdNum(int kind, int index);
    int GetTxCmdNum(int kind, int index);
    int GetEventNum();

protected:
    struct Path {
        CALLBACKFUNC func = nullptr;
        CallBackParam* param = nullptr;
        int stock = 0;
        int threshold = 0;
        int commands = 0;
        int previous = 0;
    };
    Path* path(int kind, int index);
    Path m_paths[4]; // host-to-board paths 0-2, then the meta/audio path
};

// On these boards the transmit checker never calls its clients.
class CBbTxCheckerKrb : public CBbTxChecker {
public:
    using CBbTxChecker::CBbTxChecker;
    int parseFrameLog(FrameLog*, _tagBoardStatusInfo*, int) override { return 0; }
};

class CBbTxCheckerZqm : public CBbTxChecker {
public:
    using CBbTxChecker::CBbTxChecker;
    int parseFrameLog(FrameLog*, _tagBoardStatusInfo*, int) override { return 0; }
};
