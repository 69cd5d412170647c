// CBbInOut: the card's baseband receive for the renderer. The card's vertical sync drives it: at the
// first field of a card frame the callback posts the frame counter to the render thread and moves the
// next buffer index; at the second field it wakes two receive workers, which fetch each opened
// channel's resized picture into that buffer of the channel's input texture (a mapped pixel buffer, or
// the host buffer) through the renderer core's buffer services; the core may give the worker the other
// buffer when it still uploads that one (fillBuffer), and learns when the picture is whole (filledBuffer).
//
// Workers (CThreadBase slots): 0 the main worker (starts and stops the card's receive streams and the
// two receive workers), 1 and 2 the receive workers (1: the switcher board's three pictures and the
// KRB-510's two inputs; 2: the KRB-511's and the KRB-512's).
#pragma once

#include "J4IOTypes.h"
#include <gpucompose/CardBufferServices.h>

#include <ctb/CThreadBase.h>

#include <J4Avio/IJ4AvioLib.h>

#include <boost/shared_ptr.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

#include <atomic>
#include <vector>

namespace GPURenderer {

// Fills the first 19 bytes of a switcher-board utility request: type and mode, most significant byte
// first, framed by the one packet codec. size is not used. Returns the frame length (19), -1 without
// a packet.
int CreateUtilityPacket(_MCSCommonProtocol* packet, int size, int type, int mode);

class CBbInOut : public CThreadBase {
public:
    struct CallbackParam {
        void* param;
        int id;
        int err;
    };
    typedef void (*CallbackFunc)(const CallbackParam*);
    typedef boost::shared_ptr<J4Avio::IJ4AvioVideo> VideoPtr;
    typedef boost::shared_ptr<J4Avio::IJ4AvioVSync> VSyncPtr;

    // The receive workers' wait for a sync before they note a gap.
    static constexpr DWORD RX_WAIT_MS = 5000;
    // Number of GetRxData calls per picture before the fetch gives up.
    static constexpr int RX_TRIES = 7;

    CBbInOut(VideoPtr utilIn01, VideoPtr utilIn02, VideoPtr utilIn04, VideoPtr utilIn10, VideoPtr utilIn11,
             VideoPtr utilIn20, VideoPtr utilIn21, VideoPtr utilIn30, VideoPtr utilIn31, VSyncPtr utilVSync);
    // Stops the workers (timed attempts, then without limit) and removes the sync registration before
    // any member goes.
    virtual ~CBbInOut();

    int SetBbParam(CardBufferServices* gpuRenderer, bool isUsePBO, int pixelWidth, int pixelHeight,
                   BIT_DEPTH wordWidth, int ddrFormat, int pixelFormat);
    // 1 when the main worker exists; the result of creating it otherwise (-1: its initialisation
    // failed, 2: it could not be created).
    int Init(int portType, CallbackFunc callbackFunc, CallbackParam* callbackParam, BOOL bWaitForReady);

    int ThreadInit(int id) override { return CThreadBase::ThreadInit(id); }
    int ThreadCore(int id) override;

    virtual int Start(int timeCode, int boardTime, BOOL offsetTime, BOOL bWaitForStart);
    virtual int Stop(int timeCode, int boardTime, BOOL offsetTime, DWORD waitTime);
    virtual BOOL IsActive();
    virtual void SetLogLevel(int level);

    // Frame-sync message: waits for the next one and returns its counter.
    int waitForFSyncMessage();
    // The same with a bound: -1 when no frame sync came within timeoutMs.
    int waitForFSyncMessage(DWORD timeoutMs);
    void waitForInitFinishMessage();
    int getFSyncMessage() const { return mFcnt.load(std::memory_order_acquire); }

    // Buffer services of the renderer core.
    void makeCurrent();
    int getNumPbo(int ch);
    unsigned char* mapPbo(int ch, int id);
    void unmapPbo(int ch, int id);
    unsigned char* getInBufAddr(int ch, int id);

    // Card callbacks.
    static int NotifySyncFunc(CallBackParam* param);
    static int NotifyRxFunc1(CallBackParam* param);
    static int NotifyRxFunc2(CallBackParam* param);
    static int NotifyRxFunc4(CallBackParam* param);
    static int NotifyRxFunc10(CallBackParam* param);
    static int NotifyRxFunc11(CallBackParam* param);
    static int NotifyRxFunc20(CallBackParam* param);
    static int NotifyRxFunc21(CallBackParam* param);
    static int NotifyRxFunc30(CallBackParam* param);
    static int NotifyRxFunc31(CallBackParam* param);
    static int NotifyAuFunc(CallBackParam* param);

    int Clear() { return 0; }

    // The receive workers' wait for a sync (RX_WAIT_MS); tests shorten it.
    void setRxWaitTime(DWORD ms) { m_RxWaitMs.store(ms, std::memory_order_release); }
    int rxPort() const { return m_RxPort; }
    int txPort() const { return m_TxPort; }
    int nextBufId() const { return m_nextBufId.load(std::memory_order_acquire); }

private:
    struct Input {
        VideoPtr* rsc;
        int* ticket;
        CALLBACKFUNC callback;
        int worker;
        DWORD eventBit;
        int channel;
        int stream;
        bool clean;
    };
    static constexpr int NUM_INPUTS = 9;

    int BbInOutMain();
    int BbInOutRx(int id);
    int StartProc();
    int StopProc();
    void NotifySyncProc();
    void removeSync();
    int GetFrame(VideoPtr& utilIn, int ticketId, DWORD eventNo, int bufId);
    void sendFSyncMessage(int frameCount);
    void sendInitFinishMessage();
    const Input* inputOfBit(DWORD bit) const;

    CardBufferServices* mGPURenderer = nullptr;
    std::atomic<int> mFcnt{0};
    std::atomic<int> m_fcnt{0};
    std::atomic<int> m_nextBufId{0};
    boost::mutex mFSyncMsgReceivedMutex;
    boost::condition_variable mFSyncMsgReceivedCondition;
    bool mFSyncMsgReceived = false;
    boost::mutex mInitFinishMutex;
    boost::condition_variable mInitFinishCondition;
    bool mInitFinish = false;

    VideoPtr m_UtilIn01, m_UtilIn02, m_UtilIn04, m_UtilIn10, m_UtilIn11, m_UtilIn20, m_UtilIn21, m_UtilIn30,
        m_UtilIn31;
    VSyncPtr m_UtilVSync;

    CallbackFunc m_callbackFunc = nullptr;
    CallbackParam* m_callbackParam = nullptr;

    int m_TicketId1 = -1, m_TicketId2 = -1, m_TicketId4 = -1, m_TicketId10 = -1, m_TicketId11 = -1,
        m_TicketId20 = -1, m_TicketId21 = -1, m_TicketId30 = -1, m_TicketId31 = -1;
    int m_RxPort = _PORT_BBD_FROM_SDI_RX;
    int m_TxPort = _PORT_BBD_TO_SDI_TX;
    int m_pixelWidth = 1920;
    int m_pixelHeight = 1080;
    BIT_DEPTH m_wordWidth = _bitdepth_8BIT;
    int m_ddrFormat = _DDR_FORMAT_U_Y_V_Y;
    int m_pixelFormat = _PIXEL_FORMAT_4444;
    int m_LogLevel = 4;
    CallBackParam m_cbParam;
    CallBackParam m_syncParam;
    bool mIsUsePBO = false;

    // The clean picture's buffers hold 480 x 270 pixels, a quarter of the card's resized area, which a
    // card may fill whole: that channel is received here first (used by its receive worker only).
    std::vector<unsigned char> m_CleanArea;

    std::atomic<DWORD> m_RxWaitMs{RX_WAIT_MS};
    std::atomic<bool> m_SyncRegistered{false};
    Input m_Inputs[NUM_INPUTS];
};

} // namespace GPURenderer
