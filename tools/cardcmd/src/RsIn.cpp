// The capture task: frames the card delivers go straight into reserved items of the frame file's
// writer, with one ".aud" record per frame in the audio file beside it; without a file they go to three
// monitor buffers whose newest frame is handed to a linked frame-memory control. Receive notifications
// are counted and turned into wake-ups by the first field of each frame sync.
#include <cardcmd/Benchmark.h>
#include <cardcmd/Tasks.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Receives frames from the card on a worker thread and either stores them through two buffered
// writers or cycles them through a small pool for display. SetBbParam must come before Init, which
// reads its values, and Init before Start. The receive callback raises m_nPending, the frame-sync
// callback turns it into _EVENT_0, CaptureLoop waits for that event and CaptureStep fetches the
// frames. m_NotifyLock guards the pending count; m_QueueLock guards the pool lists and the link to
// the frame-memory control. When the loop ends it releases the buffers and writers through Term,
// so a new capture needs another Init.
constexpr std::uint64_t AUDIO_WORK = 0x40000;
constexpr std::uint64_t RECORD_CAPACITY = 0x20000;

unsigned char* alignedAlloc(std::uint64_t size) {
    void* p = nullptr;
    if (posix_memalign(&p, 1024, size) != 0)
        return nullptr;
    memset(p, 0, size);
    return static_cast<unsigned char*>(p);
}

int benchChannel(const _J4AvioResource& r) {
    switch (r.deviceId & 0xFFFF) {
    case 0x7500:
        return r.capability == 0x2000 ? 4 : r.capability == 0x4000 ? 6 : r.capability == 0x1000 ? 5 : 16;
    case 0x7501:
        // Odd ports take the lower channel of each pair: device 0x7501 gives 7 for port 3 and 8
        // for port 2.
        return (r.portNumber & 1) ? 7 : 8;
    case 0x7502:
        return (r.portNumber & 1) ? 9 : 10;
    case 0x7503:
        return (r.portNumber & 1) ? 11 : 12;
    default:
        return 16;
    }
}

} // namespace

CRsIn::CRsIn(boost::shared_ptr<J4Avio::IJ4AvioVideo> video) : m_pVideo(std::move(video)) {
    // The callbacks find their object through this pointer, so the object must stay at its address
    // while they are registered.
    m_RxParam.parameter = this;
    m_SyncParam.parameter = this;
    if (!m_pVideo)
        return;
    _J4AvioResource info{};
    m_pVideo->GetResourceInfo(&info);
    // The extra zero byte terminates the name even when it fills the whole field.
    char name[sizeof info.name + 1] = {};
    memcpy(name, info.name, sizeof info.name);
    m_Name = name;
    m_nBenchChannel = benchChannel(info);
    const int r = m_pVideo->SetFsync(FsyncFunc, &m_SyncParam, 1);
    if (r != 0)
        printf("SetFsync %d\n", r);
    m_bFsync = r == 0;
}

CRsIn::~CRsIn() {
    // Frame sync is unregistered first, since its callback uses this object; then the finish event
    // lets a waiting CaptureLoop leave.
    if (m_pVideo && m_bFsync) {
        const int r = m_pVideo->SetFsync(FsyncFunc, &m_SyncParam, 0);
        if (r != 0)
            printf("SetFsync %d\n", r);
    }
    m_bFsync = false;
    AddEventBit(0, _EVENT_FINISH);
    // Stop is repeated as long as it answers -1, because Term below frees buffers the capture
    // thread works with.
    while (CThreadBase::Stop(0, 6000) == -1) {
    }
    CRsIn::Term();
    m_pVideo.reset();
}

int CRsIn::SetBbParam(int width, int height, int bitCode, int ddrFormat, int pixelFormat, int resize) {
    m_nWidth = width;
    m_nHeight = height;
    m_nBitCode = bitCode;
    m_nDdrFormat = ddrFormat;
    m_nPixelFormat = pixelFormat;
    m_nResizeMode = resize;
    return 0;
}

std::string CRsIn::GetName() const {
    return m_pVideo ? m_Name : std::string();
}

void CRsIn::Link(CFrameMemoryCtrl* control) {
    // CaptureStep calls the control while holding this lock, so a control cannot be detached or
    // replaced in the middle of SetMezzanine. Linking the same control again does not detach it.
    std::lock_guard<std::mutex> lock(m_QueueLock);
    if (m_pLinked && m_pLinked != control)
        m_pLinked->Detach();
    m_pLinked = control;
    m_bLinked = control != nullptr;
    printf("Linked %s %d\n", m_Name.c_str(), m_bLinked ? 1 : 0);
}

int CRsIn::Term() {
    {
        // Callers must not hold m_QueueLock, since one thread cannot lock a std::mutex twice.
        std::lock_guard<std::mutex> lock(m_QueueLock);
        if (m_pLinked)
            m_pLinked->Detach();
        m_pLinked = nullptr;
        m_bLinked = false;
        // Buffers are freed where they are listed, so CaptureStep must put each one it took back
        // into a list before it returns.
        for (auto* q : {&m_FreeFrames, &m_ReadyFrames, &m_FreeAudio, &m_ReadyAudio}) {
            for (unsigned char* b : *q)
                free(b);
            q->clear();
        }
    }
    free(m_pFrame);
    m_pFrame = nullptr;
    free(m_pAudioWork);
    m_pAudioWork = nullptr;
    // Both point into m_pAudioWork and have nothing of their own to free.
    m_pAudioData = m_pMetaData = nullptr;
    delete m_pVideoOut;
    m_pVideoOut = nullptr;
    delete m_pAudioOut;
    m_pAudioOut = nullptr;
    return 0;
}

// Returns 1 for an active thread or a file that does not open, 2 for a zero buffer size or a
// failed thread set-up, and 3 for lack of memory. A null path selects the monitor buffers.
int CRsIn::Init(const char* path, int rxType, int rxMode, std::uint64_t target, int bufferingMode,
                std::uint64_t bufferBytes, TaskDoneFunc done, void* doneArg, bool wait) {
    if (CThreadBase::IsActive(0))
        return 1;
    if (bufferBytes == 0)
        return 2;
    CRsIn::Term();
    m_nRxType = rxType;
    m_nRxMode = rxMode;
    m_pDoneFunc = done;
    m_pDoneArg = doneArg;
    m_TargetCount = target;
    // Modes 4 and 5 are treated as 1 and 2; mode 1 is the one in which OverflowCheck ends the
    // capture.
    m_nBufferingMode = bufferingMode == 4 ? 1 : bufferingMode == 5 ? 2 : bufferingMode;
    m_nRxKind = (rxType == 1 || rxType == 33) ? 1 : (rxType == 2 || rxType == 18) ? 2 : 16;
    m_bSkipped = false;
    if (path) {
        // Bit 0 selects a quarter of each dimension instead of half: 3840 by 2160 becomes 960 by
        // 540, otherwise 1920 by 1080.
        const int shift = (m_nResizeMode & 1) ? 2 : 1;
        m_nResizeWidth = m_nWidth >> shift;
        m_nResizeHeight = m_nHeight >> shift;
        if (m_pVideo)
            m_pVideo->ConfigResizeMode(rxType, m_nResizeMode & 1, (m_nResizeMode >> 4) & 3,
                                       (m_nResizeMode >> 8) & 0x111, -1);
        // Two bytes per pixel to start with, doubled by each of the two bits below: 960 by 540 is
        // 1036800 bytes, 2073600 with one bit and 4147200 with both. Negative dimensions count as
        // 0.
        m_FrameSize = static_cast<std::uint64_t>(m_nResizeWidth > 0 ? m_nResizeWidth : 0) *
                      static_cast<std::uint64_t>(m_nResizeHeight > 0 ? m_nResizeHeight : 0) * 2;
        if (m_nResizeMode & 0x1000)
            m_FrameSize *= 2;
        if (m_nResizeMode & 0x10000)
            m_FrameSize *= 2;
        m_pFrame = alignedAlloc(m_FrameSize ? m_FrameSize : 1024);
        m_pAudioWork = alignedAlloc(AUDIO_WORK);
        if (!m_pFrame || !m_pAudioWork) {
            printf("Failed VirtualAlloc(). GetLastError() Code = 0x08%x\n", errno);
            CRsIn::Term();
            return 3;
        }
        // In file mode audio runs from 0x3000 up to the metadata at 0x20000; the monitor buffers
        // instead hold metadata at 0 and audio at 0x3000.
        m_pAudioData = m_pAudioWork + 0x3000;
        m_pMetaData = m_pAudioWork + 0x20000;
        m_Record.assign(RECORD_CAPACITY, 0);
        try {
            m_pVideoOut = new CDataOutBuffering(bufferBytes, m_FrameSize ? m_FrameSize : 1024, 0);
            m_pVideoOut->m_nDebugLevel = m_nDebugLevel;
            if (m_pVideoOut->Open(path) != 0) {
                CRsIn::Term();
                return 1;
            }
            m_pAudioOut = new CDataOutBuffering(bufferBytes / 2, RECORD_CAPACITY, 0);
            m_pAudioOut->m_nDebugLevel = m_nDebugLevel;
            const std::string audioPath = std::string(path) + ".aud";
            if (m_pAudioOut->Open(audioPath.c_str()) != 0) {
                CRsIn::Term();
                return 1;
            }
        } catch (const std::bad_alloc&) {
            CRsIn::Term();
            return 3;
        }
        if (m_pVideo)
            m_pVideo->ConfigRxMetaAudioMode(1, 0);
    } else {
        if (m_pVideo)
            m_pVideo->ConfigBasebandFormat(m_nRxKind, m_nWidth, m_nHeight, m_nBitCode, m_nDdrFormat,
                                           m_nPixelFormat);
        const std::uint64_t size = BbFrameSize(m_nWidth, m_nHeight, m_nBitCode, m_nPixelFormat);
        // Rounds up to a multiple of 1024, for example 5000 to 5120.
        m_FrameSize = (size + 1023) / 1024 * 1024;
        const bool valid = size != 0 && !(m_nBitCode == 4 && m_nPixelFormat == 3) &&
                           !(m_nBitCode == 0 && m_nPixelFormat == 4);
        // SetMezzanine is told that a frame holds MEZZANINE_SIZE bytes, so a smaller buffer would
        // be read past its end.
        if (!valid || m_FrameSize < MEZZANINE_SIZE) {
            m_FrameSize = MEZZANINE_SIZE;
            printf("Resize for mezzanine size=%d\n", static_cast<int>(m_FrameSize));
        }
        if (m_pVideo)
            m_pVideo->ConfigResizeMode(0, 0, 0, 0x10, -1);
        std::lock_guard<std::mutex> lock(m_QueueLock);
        for (int i = 0; i < m_nBufNum; ++i) {
            unsigned char* f = alignedAlloc(m_FrameSize);
            unsigned char* a = alignedAlloc(AUDIO_WORK);
            if (f)
                m_FreeFrames.push_back(f);
            if (a)
                m_FreeAudio.push_back(a);
        }
    }
    if (CThreadBase::Init(0, wait) != 0) {
        CRsIn::Term();
        return 2;
    }
    m_Count = 0;
    // Zero means no record has been packed yet, which makes CaptureStep skip the audio space check
    // for the first frame.
    m_AudioSize = 0;
    return 0;
}

int CRsIn::Start(int, int, bool, int) {
    if (!CThreadBase::IsActive(0))
        return 1;
    // Must be set before the thread runs: CaptureLoop skips receiving and goes straight to its
    // clean-up when it finds false.
    m_Started.store(true);
    return CThreadBase::Start(0);
}

int CRsIn::Stop(int, int, bool, std::uint32_t timeout) {
    // Unlinking comes first, so the control gets no more frames while the thread is being joined.
    Link(nullptr);
    if (!CThreadBase::IsActive(0))
        return 1;
    const int r = CThreadBase::Stop(0, timeout);
    if (r != 0)
        printf("Thread join failed %s\n", m_Name.c_str());
    return r;
}

int CRsIn::NotifyFunc(CallBackParam* param) {
    if (!param || !param->parameter)
        return -1;
    CRsIn* self = static_cast<CRsIn*>(param->parameter);
    if (self->m_nDebugLevel >= 5)
        printf("Rx: %d %s\n", param->frameNum, self->m_Name.c_str());
    std::lock_guard<std::mutex> lock(self->m_NotifyLock);
    ++self->m_nPending;
    return 0;
}

int CRsIn::FsyncFunc(CallBackParam* param) {
    if (!param || !param->parameter || !(param->field & 1))
        return 0;
    CRsIn* self = static_cast<CRsIn*>(param->parameter);
    std::lock_guard<std::mutex> lock(self->m_NotifyLock);
    // At most one wake-up is raised per sync, so three pending notifications are spread over three
    // first fields.
    if (self->m_nPending > 0) {
        self->AddEventBit(0, _EVENT_0);
        --self->m_nPending;
    }
    return 0;
}

int CRsIn::ThreadCore(int slot) {
    return slot == 0 ? CaptureLoop() : 0;
}

int CRsIn::OverflowCheck() {
    // Mode 1 ends the capture with 35 once a frame was skipped; other modes forget the skip and go
    // on.
    if (m_bSkipped && m_nBufferingMode == 1)
        return 35;
    m_bSkipped = false;
    return 0;
}

int CRsIn::CaptureLoop() {
    int result = 0;
    if (m_pVideo && m_Started.load()) {
        result = m_pVideo->StartBasebandRx(NotifyFunc, &m_RxParam, m_hRx, m_nRxMode, 0, m_nRxType, 0, -1, -1);
        while (result == 0) {
            // A target of 0 means no limit.
            if (m_TargetCount > 0 && m_Count >= m_TargetCount)
                break;
            std::uint32_t bits = 0;
            const bool ok = GetEventBit(bits, 0, 5000);
            // Finish is tested before the frame bit, so a stop request wins when both are set; a
            // wait that brings neither ends the capture with 8.
            if (bits & _EVENT_FINISH)
                break;
            if (!(bits & _EVENT_0)) {
                printf("Wait Err. %d %s\n", ok ? 1 : 0, m_Name.c_str());
                result = 8;
                break;
            }
            result = OverflowCheck();
            if (result != 0)
                break;
            bool end = false;
            result = CaptureStep(end);
            if (end)
                break;
        }
    }
    // The writers must finish before Term deletes them, and receiving must be stopped before Term
    // frees the buffers. This tail also runs when the capture failed to start.
    if (m_pVideoOut && m_pVideoOut->WaitForWrComp(1, 30000) != 0)
        printf("failed to write rs file %08x\n", static_cast<unsigned>(-1));
    if (m_pAudioOut && m_pAudioOut->WaitForWrComp(1, 30000) != 0)
        printf("failed to write au file %08x\n", static_cast<unsigned>(-1));
    if (m_hRx >= 0 && m_pVideo)
        m_pVideo->StopBasebandRx(m_hRx, -1, -1);
    m_hRx = -1;
    CRsIn::Term();
    // The callback comes after Term, so the writers are already destroyed when the owner is told.
    if (m_pDoneFunc)
        m_pDoneFunc(m_pDoneArg);
    if (m_nDebugLevel >= 1)
        printf("Target=%ld Rx(%02x)=%ld %08x %s\n", static_cast<long>(m_TargetCount), m_nRxKind,
               static_cast<long>(m_Count), static_cast<unsigned>(result), m_Name.c_str());
    fflush(stdout);
    return result;
}

// Fetches up to 16 frames per wake-up. Lack of space or buffers leaves the loop with 0, while
// file-mode failures return 3, 4 or 5; end tells CaptureLoop that the card reported the end of the
// stream.
int CRsIn::CaptureStep(bool& end) {
    if (!m_pVideo)
        return -1;
    const bool fileMode = m_pVideoOut != nullptr;
    int steps = 0;
    for (;;) {
        RxDataInfo record{};
        unsigned char* item = nullptr;
        bool reserved = false;
        unsigned char* frame = nullptr;
        unsigned char* audio = nullptr;
        if (fileMode) {
            if (m_pVideoOut->GetFreeSize() < m_FrameSize) {
                m_bSkipped = true;
                break;
            }
            std::uint64_t capacity = 0;
            const int r = m_pVideoOut->setDataStart(m_FrameSize, &item, &capacity);
            // An answer of 0 means the card can write straight into the writer's item, 1 is an
            // error, and others fall back to m_pFrame, which setData copies in later.
            if (r == 1) {
                printf("Error: CDataOutBuffering::setDataStart(). [err]=0x%08x\n", r);
                break;
            }
            reserved = r == 0;
            // The last record's length serves as the estimate for the next one. Without room for
            // it the reserved video item is given back, so that the two files stay in step.
            if (m_AudioSize && m_pAudioOut->GetFreeSize() < m_AudioSize) {
                if (reserved)
                    m_pVideoOut->setDataCancel();
                m_bSkipped = true;
                break;
            }
            record.rszData = reserved ? item : m_pFrame;
            record.metaData = m_pMetaData;
            record.audioData = m_pAudioData;
        } else {
            std::lock_guard<std::mutex> lock(m_QueueLock);
            // When no free buffer is left, the oldest waiting frame is overwritten, which keeps
            // the newest ones.
            if (!m_FreeFrames.empty()) {
                frame = m_FreeFrames.front();
                m_FreeFrames.pop_front();
            } else if (!m_ReadyFrames.empty()) {
                frame = m_ReadyFrames.front();
                m_ReadyFrames.pop_front();
                if (m_bLinked)
                    printf("SkipV: %s\n", m_Name.c_str());
            } else if (m_bLinked) {
                printf("SkipV fatal: %s\n", m_Name.c_str());
            }
            if (!m_FreeAudio.empty()) {
                audio = m_FreeAudio.front();
                m_FreeAudio.pop_front();
            } else if (!m_ReadyAudio.empty()) {
                audio = m_ReadyAudio.front();
                m_ReadyAudio.pop_front();
                if (m_bLinked)
                    printf("SkipA: %s\n", m_Name.c_str());
            } else if (m_bLinked) {
                printf("SkipA fatal: %s\n", m_Name.c_str());
            }
            // Frame and audio are used as a pair; if one is missing, the other goes back to the
            // front of its free list.
            if (!frame || !audio) {
                if (frame)
                    m_FreeFrames.push_front(frame);
                if (audio)
                    m_FreeAudio.push_front(audio);
                break;
            }
            record.rszData = frame;
            record.metaData = audio;
            record.audioData = audio + 0x3000;
        }
        int isEnd = 0, pending = 0;
        g_bench.Mark(static_cast<unsigned>(m_nBenchChannel), 1);
        const int r = m_pVideo->GetRxData(m_hRx, &record, &isEnd, &pending);
        g_bench.Mark(static_cast<unsigned>(m_nBenchChannel), 0);
        const bool show = m_nDebugLevel > 7 || (m_nDebugLevel > 2 && m_Count % 128 == 0) || isEnd;
        if (r == 0x08000003) {
            if (show)
                printf("RxRs %d %8d/%8d (%d) End=%d DummyAudio %s\n", m_nRxType, static_cast<int>(m_Count),
                       static_cast<int>(m_TargetCount), pending, isEnd, m_Name.c_str());
        } else if (show || r < 0) {
            printf("RxRs %d %8d/%8d (%d) End=%d Err=%08x %s\n", m_nRxType, static_cast<int>(m_Count),
                   static_cast<int>(m_TargetCount), pending, isEnd, static_cast<unsigned>(r), m_Name.c_str());
        }
        // A frame counts when the card delivered one (a "no new data yet" answer delivers none).
        const bool delivered = r >= 0 && r != static_cast<int>(0x9000000E) && pending > 0;
        if (fileMode) {
            // 0x9000000E is negative as an int but means no new data, so it is not an error here
            // and the reservation is cancelled further down.
            if (r < 0 && r != static_cast<int>(0x9000000E)) {
                if (reserved)
                    m_pVideoOut->setDataCancel();
                printf("Error, IZaz142Util::GetRxData(). [err]=0x%08x %s\n", static_cast<unsigned>(r),
                       m_Name.c_str());
                return 3;
            }
            if (delivered) {
                if (reserved) {
                    if (m_pVideoOut->setDataCommit(m_FrameSize) != 0) {
                        printf("Error, CDataInBuffering::setDataCommit(). [err]=0x%08x\n",
                               static_cast<unsigned>(-1));
                        m_pVideoOut->setDataCancel();
                        return 5;
                    }
                } else if (m_pVideoOut->setData(m_pFrame, m_FrameSize) != 0) {
                    printf("Error, CDataInBuffering::setData(). [err]=0x%08x\n", static_cast<unsigned>(-1));
                }
            } else if (reserved) {
                m_pVideoOut->setDataCancel();
            }
            if (m_pVideoOut->RequestWrite() != 0)
                return 4;
            if (delivered) {
                unsigned char* slot = nullptr;
                std::uint64_t capacity = 0;
                const bool areserved = m_pAudioOut->setDataStart(m_AudioSize, &slot, &capacity) == 0;
                unsigned char* to = areserved ? slot : m_Record.data();
                std::uint32_t length = PackAudioRecord(m_pMetaData, m_pAudioData, to, RECORD_CAPACITY);
                if (length == 0) {
                    // Areas the record cannot hold: an empty record keeps the files frame by frame.
                    printf("RxRs audio record dropped %s\n", m_Name.c_str());
                    memset(to, 0, 16);
                    to[4] = 16;
                    length = 16;
                }
                // Remembered as the size to check for and reserve at the next frame.
                m_AudioSize = length;
                const int w =
                    areserved ? m_pAudioOut->setDataCommit(length) : m_pAudioOut->setData(to, length);
                if (w != 0)
                    printf("Error, CDataInBuffering::setData(). [err]=0x%08x\n", static_cast<unsigned>(w));
            }
            if (m_pAudioOut->RequestWrite() != 0)
                return 4;
        } else {
            std::lock_guard<std::mutex> lock(m_QueueLock);
            if (delivered) {
                m_ReadyFrames.push_back(frame);
                m_ReadyAudio.push_back(audio);
            } else {
                m_FreeFrames.push_back(frame);
                m_FreeAudio.push_back(audio);
            }
        }
        if (delivered) {
            ++steps;
            ++m_Count;
        }
        if (isEnd) {
            end = true;
            break;
        }
        // Stopping after 16 frames lets CaptureLoop see a stop request. The count in pending
        // includes the frame just fetched, so below 2 nothing more is waiting.
        if (steps >= 16 || pending < 2 || (m_TargetCount > 0 && m_Count >= m_TargetCount))
            break;
    }
    if (!fileMode) {
        std::lock_guard<std::mutex> lock(m_QueueLock);
        // Only the newest frame is shown: with three ready, two are reported as skipped and the
        // third goes to the control. Unlinked, the frames stay listed until they are reused.
        if (m_bLinked && m_pLinked) {
            while (!m_ReadyFrames.empty()) {
                unsigned char* f = m_ReadyFrames.front();
                m_ReadyFrames.pop_front();
                if (m_ReadyFrames.empty())
                    m_pLinked->SetMezzanine(f, MEZZANINE_SIZE, MEZZANINE_WIDTH, MEZZANINE_HEIGHT);
                else
                    printf("Skip Mezzanine %s\n", m_Name.c_str());
                m_FreeFrames.push_back(f);
            }
            // The audio is not used further in monitor mode; its buffers just return to the free
            // list.
            while (!m_ReadyAudio.empty()) {
                m_FreeAudio.push_back(m_ReadyAudio.front());
                m_ReadyAudio.pop_front();
            }
        }
    }
    return 0;
}
