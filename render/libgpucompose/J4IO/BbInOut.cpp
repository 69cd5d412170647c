/*
 * Receives video from the card's inputs in step with its field syncs and puts each frame into a
 * buffer the renderer uploads from. Init() creates the main worker and Start() lets it run; it
 * opens the inputs, registers the sync and starts two receive workers. A first field advances the
 * frame count and buffer index, and the second field wakes the workers, which fetch one frame for
 * each open input they serve. The table m_Inputs ties an input to its ticket, worker, event bit
 * and renderer channel. On the way down the sync is removed first, then the workers are stopped,
 * then the receivers.
 */
#include "BbInOut.h"

#include <J4Avio/mcs_frame.h>

#include <j4sys.h>

#include <boost/thread/thread.hpp>

#include <cstring>

namespace GPURenderer {

namespace {
// The switcher board's clean picture: 480 x 270 BGRA.
constexpr size_t kCleanPictureBytes = 480 * 270 * 4;
} // namespace

namespace {
// The event bits of the m_Inputs table joined, 0x3FB. BbInOutRx() takes a wake-up with none of
// them as a missing sync, so a new input's bit must be added here too.
constexpr DWORD ALL_INPUT_BITS = 0x001 | 0x002 | 0x200 | 0x008 | 0x010 | 0x020 | 0x040 | 0x080 | 0x100;
// Has the same value as the first input's bit without clashing, because events are set and read
// per worker and this one is for worker 0.
constexpr DWORD MAIN_EVENT = 0x001;
} // namespace

// Both values go out with the highest byte first: type 0x01020304 becomes 01 02 03 04. The cast to
// unsigned before shifting keeps the sign of a negative value out of it. A null packet gives -1.
int CreateUtilityPacket(_MCSCommonProtocol* packet, int /*size*/, int type, int mode) {
    if (!packet)
        return -1;
    const std::uint8_t body[8] = {
        static_cast<std::uint8_t>(static_cast<std::uint32_t>(type) >> 24),
        static_cast<std::uint8_t>(static_cast<std::uint32_t>(type) >> 16),
        static_cast<std::uint8_t>(static_cast<std::uint32_t>(type) >> 8),
        static_cast<std::uint8_t>(static_cast<std::uint32_t>(type)),
        static_cast<std::uint8_t>(static_cast<std::uint32_t>(mode) >> 24),
        static_cast<std::uint8_t>(static_cast<std::uint32_t>(mode) >> 16),
        static_cast<std::uint8_t>(static_cast<std::uint32_t>(mode) >> 8),
        static_cast<std::uint8_t>(static_cast<std::uint32_t>(mode)),
    };
    return mcs::buildFrame(packet, mcs::IDS_UTILITY, body, sizeof body);
}

// The table stores addresses of this object's own members, so a copied or moved object would still
// point into the old one. Worker 1 serves the first five rows and worker 2 the last four; the
// second row alone is marked clean.
CBbInOut::CBbInOut(VideoPtr utilIn01, VideoPtr utilIn02, VideoPtr utilIn04, VideoPtr utilIn10,
                   VideoPtr utilIn11, VideoPtr utilIn20, VideoPtr utilIn21, VideoPtr utilIn30,
                   VideoPtr utilIn31, VSyncPtr utilVSync)
    : m_UtilIn01(std::move(utilIn01)), m_UtilIn02(std::move(utilIn02)), m_UtilIn04(std::move(utilIn04)),
      m_UtilIn10(std::move(utilIn10)), m_UtilIn11(std::move(utilIn11)), m_UtilIn20(std::move(utilIn20)),
      m_UtilIn21(std::move(utilIn21)), m_UtilIn30(std::move(utilIn30)), m_UtilIn31(std::move(utilIn31)),
      m_UtilVSync(std::move(utilVSync)),
      m_Inputs{
          {&m_UtilIn01, &m_TicketId1, &NotifyRxFunc1, 1, 0x001, 6, 0, false},
          {&m_UtilIn02, &m_TicketId2, &NotifyRxFunc2, 1, 0x002, 7, 1, true},
          {&m_UtilIn04, &m_TicketId4, &NotifyRxFunc4, 1, 0x200, 8, 0, false},
          {&m_UtilIn10, &m_TicketId10, &NotifyRxFunc10, 1, 0x008, 4, 0, false},
          {&m_UtilIn11, &m_TicketId11, &NotifyRxFunc11, 1, 0x010, 5, 1, false},
          {&m_UtilIn20, &m_TicketId20, &NotifyRxFunc20, 2, 0x020, 2, 0, false},
          {&m_UtilIn21, &m_TicketId21, &NotifyRxFunc21, 2, 0x040, 3, 1, false},
          {&m_UtilIn30, &m_TicketId30, &NotifyRxFunc30, 2, 0x080, 0, 0, false},
          {&m_UtilIn31, &m_TicketId31, &NotifyRxFunc31, 2, 0x100, 1, 1, false},
      } {
    // Zeroed first, then given this object: the static callbacks get no other way back to it.
    std::memset(&m_cbParam, 0, sizeof m_cbParam);
    std::memset(&m_syncParam, 0, sizeof m_syncParam);
    m_cbParam.parameter = this;
    m_syncParam.parameter = this;
}

CBbInOut::~CBbInOut() {
    // The workers use this object's members: they end here, before any member goes, and a thread
    // that does not end in time is waited for without limit rather than released while it runs.
    for (int slot = 0; slot < 3; ++slot) {
        // Slot 0 goes first because the main worker, on its way out, stops slots 1 and 2 itself.
        if (CThreadBase::Stop(slot, 1000) == -1) {
            j4sys_syslog(4, "GPUR 432: CBbInOut::%s(): worker %d still running, waiting for it\n",
                         "~CBbInOut", slot);
            CThreadBase::Stop(slot, CTB_INFINITE);
        }
    }
    removeSync();
}

// To be called before Start(), since the workers read these members without a lock. The renderer
// is kept as a plain pointer and never deleted here, so it must outlive the workers. With a null
// renderer GetFrame() finds no buffer and returns 0 without receiving.
int CBbInOut::SetBbParam(CardBufferServices* gpuRenderer, bool isUsePBO, int pixelWidth, int pixelHeight,
                         BIT_DEPTH wordWidth, int ddrFormat, int pixelFormat) {
    mGPURenderer = gpuRenderer;
    mIsUsePBO = isUsePBO;
    m_pixelWidth = pixelWidth;
    m_pixelHeight = pixelHeight;
    m_wordWidth = wordWidth;
    m_ddrFormat = ddrFormat;
    m_pixelFormat = pixelFormat;
    return 0;
}

// Returns 1 and changes nothing while the main worker exists. The callback is kept for the end of
// BbInOutMain(), where it runs on the worker's thread.
int CBbInOut::Init(int portType, CallbackFunc callbackFunc, CallbackParam* callbackParam,
                   BOOL bWaitForReady) {
    if (CThreadBase::IsActive(0))
        return 1;
    Clear();
    m_callbackFunc = callbackFunc;
    m_callbackParam = callbackParam;
    switch (portType) {
    case 1:
        m_RxPort = 1, m_TxPort = 4;
        break;
    case 2:
        m_RxPort = 2, m_TxPort = 4;
        break;
    case 16:
        m_RxPort = 16, m_TxPort = 1;
        break;
    case 18:
        m_RxPort = 2, m_TxPort = 1;
        break;
    case 32:
        m_RxPort = 16, m_TxPort = 2;
        break;
    case 33:
        m_RxPort = 1, m_TxPort = 2;
        break;
    default:
        m_RxPort = _PORT_BBD_FROM_SDI_RX, m_TxPort = _PORT_BBD_TO_SDI_TX;
        break;
    }
    // The tickets are reset before the main worker exists, so it never sees a stale one.
    for (Input& in : m_Inputs)
        *in.ticket = -1;
    return CThreadBase::Init(0, bWaitForReady != 0);
}

int CBbInOut::Start(int, int, BOOL, BOOL) {
    if (!CThreadBase::IsActive(0))
        return 1;
    const int r = CThreadBase::Start(0);
    // Sent whatever Start() returned, so a thread in waitForInitFinishMessage() is not left
    // waiting after a failure. It does not mean that the inputs are open: the worker may still be
    // in StartProc().
    sendInitFinishMessage();
    return r;
}

int CBbInOut::Stop(int, int, BOOL, DWORD waitTime) {
    if (!CThreadBase::IsActive(0))
        return 1;
    // Only the main worker is asked to end; it takes the sync, the receive workers and the
    // receivers down itself.
    return CThreadBase::Stop(0, waitTime);
}

BOOL CBbInOut::IsActive() {
    return CThreadBase::IsActive(0) ? 1 : 0;
}

void CBbInOut::SetLogLevel(int level) {
    m_LogLevel = level;
}

int CBbInOut::ThreadCore(int id) {
    switch (id) {
    case 0:
        j4sys_syslog(6, "GPUR 002: BbInOutMain()\n");
        return BbInOutMain();
    case 1:
        j4sys_syslog(6, "GPUR 002: BbInOutRx(1)\n");
        return BbInOutRx(1);
    case 2:
        j4sys_syslog(6, "GPUR 002: BbInOutRx(2)\n");
        return BbInOutRx(2);
    default:
        return 0;
    }
}

// Each step runs only if the one before gave 0. A failure skips the wait and goes through the same
// teardown as a normal end, so the callback is called in both cases.
int CBbInOut::BbInOutMain() {
    int result = StartProc();
    if (result == 0) {
        result = CThreadBase::Init(1, true);
        if (result == 0)
            result = CThreadBase::Start(1);
        if (result == 0)
            result = CThreadBase::Init(2, true);
        if (result == 0)
            result = CThreadBase::Start(2);
    }
    if (result == 0) {
        for (;;) {
            DWORD bits = 0;
            // Waits without limit. MAIN_EVENT just leads to the next wait, the finish bit ends
            // with 0, and a wake-up with neither ends with 8.
            GetEventBit(bits, 0, CTB_INFINITE);
            if (bits & _EVENT_FINISH) {
                result = 0;
                break;
            }
            if (!(bits & MAIN_EVENT)) {
                j4sys_syslog(3, "GPUR 430: CBbInOut::%s(): Wait Err. \n", "BbInOutMain");
                result = 8;
                break;
            }
        }
    }
    // No sync may reach the workers or this object once they start to go.
    removeSync();
    CThreadBase::Stop(1, 1000);
    CThreadBase::Stop(2, 1000);
    // Comes after the stop of the workers, as GetFrame() reads through the same tickets. The
    // removeSync() inside it then finds the flag cleared and does nothing.
    StopProc();
    Clear();
    if (m_callbackFunc)
        m_callbackFunc(m_callbackParam);
    return result;
}

int CBbInOut::StartProc() {
    // Two passes: the open inputs are configured before the first of them starts to receive.
    // Inputs without a resource are skipped throughout.
    for (const Input& in : m_Inputs)
        if (*in.rsc)
            (*in.rsc)->ConfigResizeMode(0, in.clean ? 1 : 0, 1, 16, -1);
    for (const Input& in : m_Inputs)
        if (*in.rsc)
            (*in.rsc)->StartBasebandRx(in.callback, &m_cbParam, *in.ticket, 0, 0, in.stream, 0, -1, -1);
    // Stays -1 when there is neither a sync source nor one of the three inputs below, and
    // BbInOutMain() then goes straight to its teardown.
    int result = -1;
    if (m_UtilVSync) {
        result = m_UtilVSync->SetFsync(&NotifySyncFunc, &m_syncParam, 1);
        m_SyncRegistered.store(true, std::memory_order_release);
    }
    for (VideoPtr* rsc : {&m_UtilIn01, &m_UtilIn02, &m_UtilIn04}) {
        if (!*rsc)
            continue;
        VideoSetting setting;
        std::memset(&setting, 0, sizeof setting);
        setting.option_size = 32;
        setting.set_option = 1;
        setting.sdi_tx_src = _VID_SRC_BBD_SDI_TX;
        result = (*rsc)->ConfigVideoMode(&setting, -1, -1);
    }
    return result;
}

int CBbInOut::StopProc() {
    removeSync();
    for (const Input& in : m_Inputs)
        if (*in.rsc)
            (*in.rsc)->StopBasebandRx(*in.ticket, -1, -1);
    return 0;
}

// Reached from the main worker and from the destructor, maybe more than once. The exchange lets
// just one call see true, so one registration is removed once.
void CBbInOut::removeSync() {
    if (m_SyncRegistered.exchange(false, std::memory_order_acq_rel) && m_UtilVSync)
        m_UtilVSync->SetFsync(&NotifySyncFunc, &m_syncParam, 0);
}

int CBbInOut::NotifySyncFunc(CallBackParam* param) {
    CBbInOut* self = param ? static_cast<CBbInOut*>(param->parameter) : nullptr;
    const int field = param ? param->field : -1;
    if (field == 0) {
        if (!self)
            return -1;
        const int fcnt = self->m_fcnt.load(std::memory_order_acquire);
        self->sendFSyncMessage(fcnt);
        // Wraps from 255 to 0. The message sent above carries the count before this step, while
        // the buffer index below comes from the one after it.
        const int next = (fcnt + 1) & 0xFF;
        self->m_fcnt.store(next, std::memory_order_release);
        const int buffers = self->getNumPbo(0);
        // The mask works as a remainder only for a power of two: with 4 buffers count 5 gives 1,
        // and the wrap at 256 keeps the cycle unbroken. Channel 0's buffer count stands for every
        // channel. Workers are woken by field 1, so they find the index already moved.
        self->m_nextBufId.store(buffers > 0 ? next & (buffers - 1) : 0, std::memory_order_release);
        return 0;
    }
    if (field == 1) {
        if (self)
            self->NotifySyncProc();
        return 0;
    }
    return -1;
}

// Raises bits for open inputs only, which is why a worker without one has to wait for its end in a
// loop of its own.
void CBbInOut::NotifySyncProc() {
    for (const Input& in : m_Inputs)
        if (*in.rsc)
            AddEventBit(in.worker, in.eventBit);
}

// The receive callbacks have nothing to do: frames are fetched by the workers through GetRxData(),
// but StartBasebandRx() is given one for each input.
int CBbInOut::NotifyRxFunc1(CallBackParam*) {
    return 0;
}
int CBbInOut::NotifyRxFunc2(CallBackParam*) {
    return 0;
}
int CBbInOut::NotifyRxFunc4(CallBackParam*) {
    return 0;
}
int CBbInOut::NotifyRxFunc10(CallBackParam*) {
    return 0;
}
int CBbInOut::NotifyRxFunc11(CallBackParam*) {
    return 0;
}
int CBbInOut::NotifyRxFunc20(CallBackParam*) {
    return 0;
}
int CBbInOut::NotifyRxFunc21(CallBackParam*) {
    return 0;
}
int CBbInOut::NotifyRxFunc30(CallBackParam*) {
    return 0;
}
int CBbInOut::NotifyRxFunc31(CallBackParam*) {
    return 0;
}
int CBbInOut::NotifyAuFunc(CallBackParam*) {
    return 0;
}

// A GL context is current per thread, so the worker itself has to take it before it maps its first
// buffer. Without PBOs the worker makes no GL call here.
int CBbInOut::BbInOutRx(int id) {
    if (mIsUsePBO)
        makeCurrent();
    // A worker none of whose inputs is open (the KRB-511's and KRB-512's on the card emulation) is woken
    // by no sync: it waits for its end only, and a gap it could not see is none.
    bool hasInput = false;
    for (const Input& in : m_Inputs)
        hasInput = hasInput || (in.worker == id && *in.rsc);
    if (!hasInput) {
        for (;;) {
            DWORD bits = 0;
            GetEventBit(bits, id, CTB_INFINITE);
            if (bits & _EVENT_FINISH)
                return 0;
        }
    }
    bool gapLogged = false;
    for (;;) {
        DWORD bits = 0;
        // The wait time is read again each round, so a new value counts from the next wait on.
        GetEventBit(bits, id, m_RxWaitMs.load(std::memory_order_acquire));
        if (bits & _EVENT_FINISH)
            return 0;
        if (!(bits & ALL_INPUT_BITS)) {
            // A gap in the card's syncs: noted once, and the worker waits on for the next one.
            if (!gapLogged)
                j4sys_syslog(3, "GPUR 431: CBbInOut %s Wait Err. \n", "UINT CBbInOut::BbInOutRx(int)");
            gapLogged = true;
            continue;
        }
        gapLogged = false;
        // One buffer for the whole frame, even when the next first field moves the index meanwhile.
        const int bufId = m_nextBufId.load(std::memory_order_acquire);
        // One wake-up may carry several bits; they are served in table order, all with the same
        // bufId. A result of -2 ends the worker, any other lets it go on.
        for (Input& in : m_Inputs) {
            if (!(bits & in.eventBit) || in.worker != id)
                continue;
            if (GetFrame(*in.rsc, *in.ticket, in.eventBit, bufId) == -2)
                return 0;
        }
    }
}

const CBbInOut::Input* CBbInOut::inputOfBit(DWORD bit) const {
    for (const Input& in : m_Inputs)
        if (in.eventBit == bit)
            return &in;
    return nullptr;
}

int CBbInOut::GetFrame(VideoPtr& utilIn, int ticketId, DWORD eventNo, int bufId) {
    const Input* in = inputOfBit(eventNo);
    if (!in || !utilIn)
        return 0;
    // The frame's buffer, or another when the renderer still uploads that one.
    if (mGPURenderer)
        bufId = mGPURenderer->fillBuffer(in->channel, bufId);
    unsigned char* rxBuff = mIsUsePBO ? mapPbo(in->channel, bufId) : getInBufAddr(in->channel, bufId);
    if (!rxBuff) {
        if (mGPURenderer)
            mGPURenderer->filledBuffer(in->channel, bufId, false);
        return 0;
    }
    RxDataInfo rxInfo;
    std::memset(&rxInfo, 0, sizeof rxInfo);
    rxInfo.rszData = rxBuff;
    // A clean input is received into a separate area of the full J4AVIO_RSZ_AREA_SIZE, and just
    // the 480 * 270 * 4 = 518400 bytes of picture are copied on. The area is allocated at the
    // first frame and then reused; it needs no lock because one input, and so one worker, uses it.
    if (in->clean) {
        if (m_CleanArea.size() != J4AVIO_RSZ_AREA_SIZE)
            m_CleanArea.assign(J4AVIO_RSZ_AREA_SIZE, 0);
        rxInfo.rszData = m_CleanArea.data();
    }
    int result = -1;
    bool stored = false;
    // storedNum decides whether a frame came, not the return value. The pause stands before
    // repeated calls only, so a frame that is ready costs no delay. If no call stores anything the
    // result stays -1, and J4_RX_DUMMY_AUDIO counts as success.
    for (int call = 0; call < RX_TRIES && !stored; ++call) {
        if (call > 0)
            boost::this_thread::sleep_for(boost::chrono::microseconds(100));
        int isEnd = 0;
        int storedNum = 0;
        int r = utilIn->GetRxData(ticketId, &rxInfo, &isEnd, &storedNum);
        if (r == static_cast<int>(J4_RX_DUMMY_AUDIO))
            r = 0;
        if (storedNum != 0) {
            result = r;
            stored = true;
        }
    }
    // Nothing stored after every call: the channel keeps its last picture for this frame.
    if (stored && in->clean)
        std::memcpy(rxBuff, m_CleanArea.data(), kCleanPictureBytes);
    if (!stored)
        j4sys_syslog(6, "GPUR 100: CBbInOut::%s() : retry GetRxData falied (exceeds %d times) eventNo=%d\n",
                     "GetFrame", 5, static_cast<int>(eventNo));
    // GL does not upload from a buffer that is mapped in the ordinary way, so the unmap has to
    // come before the renderer is told.
    if (mIsUsePBO)
        unmapPbo(in->channel, bufId);
    // Only now may the renderer upload it.
    if (mGPURenderer)
        mGPURenderer->filledBuffer(in->channel, bufId, stored);
    return result;
}

// Holds one message, not a queue: two syncs before a wait leave the later count, and one wait uses
// it up.
void CBbInOut::sendFSyncMessage(int frameCount) {
    boost::lock_guard<boost::mutex> lock(mFSyncMsgReceivedMutex);
    mFcnt.store(frameCount, std::memory_order_release);
    mFSyncMsgReceived = true;
    mFSyncMsgReceivedCondition.notify_one();
}

int CBbInOut::waitForFSyncMessage() {
    boost::unique_lock<boost::mutex> lock(mFSyncMsgReceivedMutex);
    // The flag is tested in a loop because a condition can wake without a notify, and a message
    // sent before the wait is found at once.
    while (!mFSyncMsgReceived)
        mFSyncMsgReceivedCondition.wait(lock);
    mFSyncMsgReceived = false;
    return mFcnt.load(std::memory_order_acquire);
}

int CBbInOut::waitForFSyncMessage(DWORD timeoutMs) {
    boost::unique_lock<boost::mutex> lock(mFSyncMsgReceivedMutex);
    // A fixed deadline, so that stray wake-ups do not lengthen the wait. A message that arrives
    // just as time runs out is still taken; otherwise -1 is returned, which no frame count from 0
    // to 255 can equal.
    const auto deadline = boost::chrono::steady_clock::now() + boost::chrono::milliseconds(timeoutMs);
    while (!mFSyncMsgReceived)
        if (mFSyncMsgReceivedCondition.wait_until(lock, deadline) == boost::cv_status::timeout &&
            !mFSyncMsgReceived)
            return -1;
    mFSyncMsgReceived = false;
    return mFcnt.load(std::memory_order_acquire);
}

void CBbInOut::sendInitFinishMessage() {
    boost::lock_guard<boost::mutex> lock(mInitFinishMutex);
    mInitFinish = true;
    mInitFinishCondition.notify_one();
}

void CBbInOut::waitForInitFinishMessage() {
    boost::unique_lock<boost::mutex> lock(mInitFinishMutex);
    while (!mInitFinish)
        mInitFinishCondition.wait(lock);
    // Cleared by the waiter, so one Start() releases one wait.
    mInitFinish = false;
}

void CBbInOut::makeCurrent() {
    if (mGPURenderer)
        mGPURenderer->makeIOBoardContextCurrent();
}

int CBbInOut::getNumPbo(int ch) {
    // Without a renderer the answer is 1, which makes the mask in NotifySyncFunc() 0 and keeps the
    // buffer index at 0.
    return mGPURenderer ? mGPURenderer->getNumPbo(ch) : 1;
}

unsigned char* CBbInOut::mapPbo(int ch, int id) {
    return mGPURenderer ? mGPURenderer->mapPbo(ch, id) : nullptr;
}

void CBbInOut::unmapPbo(int ch, int id) {
    if (mGPURenderer)
        mGPURenderer->unmapPbo(ch, id);
}

unsigned char* CBbInOut::getInBufAddr(int ch, int id) {
    return mGPURenderer ? mGPURenderer->getInBufAddr(ch, id) : nullptr;
}

} // namespace GPURenderer
