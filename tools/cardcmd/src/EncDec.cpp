// The encode task (units fetched from the codec straight into the writer's 4 MiB items) and the decode
// task (a prefetched elementary stream, and a capture of the decoder's output through CRsIn).
#include <cardcmd/Tasks.h>

#include <boost/thread/thread.hpp>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

// 4 MiB, used both for the work buffers and as the item size of the reader and the writer. Their
// total of 0xC00000 bytes thus has room for three items.
constexpr std::uint64_t ES_BUFFER = 0x400000;
// GetEs answers this when no unit is waiting. FetchStep takes it as the normal end of its work,
// not as an error.
constexpr int ES_NONE_QUEUED = static_cast<int>(0x90000010);
// After the stop the card is given this long to deliver its last unit.
constexpr auto END_WAIT = std::chrono::milliseconds(6000);

// Gives memory aligned to 1024 bytes, or null on failure. It has to be released with free, as
// FreeAll and CDecProc::Term do, and not with delete.
unsigned char* alignedAlloc(std::uint64_t size) {
    void* p = nullptr;
    if (posix_memalign(&p, 1024, size) != 0)
        return nullptr;
    return static_cast<unsigned char*>(p);
}

// Stays empty. It is what CDecProc hands to the constructor of its base CRsIn, which expects a
// video resource.
boost::shared_ptr<J4Avio::IJ4AvioVideo> g_dmyAvioVideo;

} // namespace

// ---------------------------------------------------------------- CEncProc

CEncProc::CEncProc(boost::shared_ptr<J4Avio::IJ4AvioCodec> codec, int channel)
    : m_pCodec(std::move(codec)), m_nChannel(channel) {
    m_AddTc.frame = -1;
    // NotifyEsFunc is static and finds its object through this pointer, so the object has to stay
    // at its address while the codec can call back.
    m_Param.parameter = this;
}

// The thread uses the buffer, the writer and the codec, so Stop is repeated for as long as it
// answers -1, and only then are they released.
CEncProc::~CEncProc() {
    while (CThreadBase::Stop(0, 1000) == -1) {
    }
    FreeAll();
    m_pCodec.reset();
}

// Both pointers are nulled, so it may run again at any time the thread is not active, as Init does
// before each new setup.
void CEncProc::FreeAll() {
    free(m_pEsBuf);
    m_pEsBuf = nullptr;
    delete m_pEsOut;
    m_pEsOut = nullptr;
}

// Prepares buffer, writer and thread, but encoding waits for Start. Answers 4 while a thread is
// active or when the file does not open, 3 when memory runs out and 2 when the thread cannot be
// set up. With a null path units are still fetched and counted, just not written. Whatever a
// failed call has allocated is kept until the next Init or the destructor.
int CEncProc::Init(const char* path, int, std::int64_t target, int preset, const cmn::timecode* addTc, int,
                   std::uint64_t, int, int, bool wait) {
    if (CThreadBase::IsActive(0))
        return 4;
    FreeAll();
    m_AddTc.frame = -1;
    if (addTc)
        m_AddTc = *addTc;
    // Preset 0 is replaced by 33, so after Init the value is not zero and ThreadInit hands its
    // option block to the encoder.
    m_nPreset = preset == 0 ? 33 : preset;
    m_pEsBuf = alignedAlloc(ES_BUFFER);
    if (!m_pEsBuf)
        return 3;
    if (path) {
        try {
            m_pEsOut = new CDataOutBuffering(0xC00000, ES_BUFFER, 0);
        } catch (const std::bad_alloc&) {
            return 3;
        }
        m_pEsOut->m_nDebugLevel = m_nDebugLevel;
        if (m_pEsOut->Open(path) != 0)
            return 4;
    }
    m_TargetCount = target;
    return CThreadBase::Init(0, wait) == 0 ? 0 : 2;
}

// Needs an earlier successful Init. The begin values and m_Started are set before the thread is
// released, because EsProcMain reads them as soon as it runs.
int CEncProc::Start(int timeCode, int timeInfo, bool, int) {
    if (!CThreadBase::IsActive(0))
        return 4;
    m_nBeginTc = timeCode;
    m_nBeginTi = timeInfo;
    m_Started.store(true);
    return CThreadBase::Start(0);
}

// The outcome of the base Stop is not passed on: 0 says that the stop was asked for, not that the
// thread ended within the timeout.
int CEncProc::Stop(int, int, bool, std::uint32_t timeout) {
    if (!CThreadBase::IsActive(0))
        return 4;
    CThreadBase::Stop(0, timeout);
    return 0;
}

// Called by the codec. It only raises the event bit of slot 0; the units themselves are fetched by
// the encoder thread in FetchStep.
int CEncProc::NotifyEsFunc(CallBackParam* param) {
    if (!param || !param->parameter)
        return -1;
    static_cast<CEncProc*>(param->parameter)->AddEventBit(0, _EVENT_0);
    return 0;
}

// Resets the counters and sets up the encoder for slot 0, registering NotifyEsFunc before
// StartEncode can produce a unit. Answers -1 without a codec and 10 when the encoder refuses,
// otherwise the result of ConfigVideoMode.
int CEncProc::ThreadInit(int slot) {
    if (slot != 0)
        return 0;
    if (!m_pCodec)
        return -1;
    m_Count = 0;
    m_Bytes = 0;
    EncOption option{};
    option.set_option = 0x40;
    option.preset = static_cast<decltype(option.preset)>(m_nPreset);
    int r = m_pCodec->InitialiseEncoder(NotifyEsFunc, &m_Param, m_nPreset ? &option : nullptr, nullptr,
                                        m_nChannel, nullptr);
    if (r != 0) {
        printf("Failed IZaz142Util::InitialiseEncoder(%d). err Code = 0x%08x\n", m_nChannel,
               static_cast<unsigned>(r));
        return 10;
    }
    VideoSetting setting{};
    setting.option_size = 32;
    setting.set_option = 1;
    return m_pCodec->ConfigVideoMode(&setting, -1, -1);
}

int CEncProc::ThreadCore(int slot) {
    return slot == 0 ? EsProcMain() : 0;
}

// Moves waiting units from the codec to the writer. For each one a first GetEs without a buffer
// asks the size, so that space can be reserved in the writer, and a second one copies the data.
// The call returns when nothing is queued, when the codec reports no more, after 16 units with
// data, or at the end unit, which sets end. A value other than 0 is an error and ends the encode
// loop.
int CEncProc::FetchStep(bool& end) {
    int units = 0;
    for (;;) {
        int size = 0;
        int r = m_pCodec->GetEs(nullptr, &size, nullptr, nullptr, nullptr, m_nChannel);
        if (r == ES_NONE_QUEUED)
            return 0; // merged notifications: everything there was has been fetched
        if (r != 0)
            return r;
        unsigned char* buffer = m_pEsBuf;
        bool reserved = false;
        if (m_pEsOut && size > 0) {
            const std::uint64_t before = m_pEsOut->GetFreeSize();
            // Waits for written items to come free only when the unit does not fit: a unit of
            // 0x30000 bytes with 0x20000 free waits, with 0x30000 free it does not.
            if (before < static_cast<std::uint64_t>(size) && m_pEsOut->WaitForWrComp(0, CTB_INFINITE) != 0) {
                printf("Error: CDataOutBuffering::WaitForWrComp(). [err]=0x%08x\n",
                       static_cast<unsigned>(-1));
                return 3;
            }
            std::uint64_t capacity = 0;
            unsigned char* item = nullptr;
            // On 0 the codec copies straight into the writer's item. On 1 the fetch fails. Any
            // other answer leaves the work buffer in use, and setData passes its content on
            // afterwards.
            r = m_pEsOut->setDataStart(static_cast<std::uint64_t>(size), &item, &capacity);
            if (r == 1) {
                printf("Error: CDataOutBuffering::setDataStart(Es=%08x) free=%08x,%08x. [err]=0x%08x\n",
                       static_cast<unsigned>(size), static_cast<unsigned>(before),
                       static_cast<unsigned>(m_pEsOut->GetFreeSize()), 1);
                return 4;
            }
            if (r == 0) {
                buffer = item;
                reserved = true;
            }
        }
        if (!reserved && size > static_cast<int>(ES_BUFFER)) {
            // A unit the work buffer cannot hold is refused before the card copies it.
            printf("Error: CDataOutBuffering::setDataStart(Es=%08x) free=%08x,%08x. [err]=0x%08x\n",
                   static_cast<unsigned>(size), 0u, 0u, 1);
            return 4;
        }
        int isEnd = 0, more = 0;
        EncEsInfo info{};
        r = m_pCodec->GetEs(buffer, &size, &isEnd, &more, &info, m_nChannel);
        // Used for the log line only: pictStruct goes above the low four bits and pictType into
        // them, so 3 and 2 print as 32.
        const int type = size != 0 ? ((info.pictStruct << 4) | info.pictType) : 0;
        if (m_nDebugLevel > 6 || (m_nDebugLevel > 2 && m_Count % 128 == 0) || isEnd || r != 0)
            printf("RxEs%d %8d Size=%08x Type=%02x End=%d Err=%08x\n", m_nChannel, static_cast<int>(m_Count),
                   static_cast<unsigned>(size), type, isEnd, static_cast<unsigned>(r));
        // From here on a reservation has to end in a commit or a cancel on every path, or the
        // writer would be left with an open item.
        if (r != 0) {
            if (reserved)
                m_pEsOut->setDataCancel();
            printf("Error, Impegctrl::GetEs(). [err]=0x%08x\n", static_cast<unsigned>(r));
            return 3;
        }
        // A unit without data is neither written nor counted, but its end flag is still looked at
        // below.
        if (size <= 0) {
            if (reserved)
                m_pEsOut->setDataCancel();
        } else {
            if (m_pEsOut) {
                if (reserved) {
                    // Commits the size reported by the second GetEs, which has overwritten the one
                    // used for the reservation.
                    if (m_pEsOut->setDataCommit(static_cast<std::uint64_t>(size)) != 0) {
                        printf("Error, CDataInBuffering::setDataCommit(). [err]=0x%08x\n",
                               static_cast<unsigned>(-1));
                        m_pEsOut->setDataCancel();
                        return 5;
                    }
                } else if (m_pEsOut->setData(buffer, static_cast<std::uint64_t>(size)) != 0) {
                    printf("Error, CDataInBuffering::setData(). [err]=0x%08x\n", static_cast<unsigned>(-1));
                    return 4;
                }
                if (m_pEsOut->RequestWrite() != 0)
                    return 4;
            }
            ++m_Count;
            m_Bytes += static_cast<std::uint64_t>(size);
            ++units;
        }
        // Checked after the data has been handed to the writer, so the bytes of the last unit are
        // not lost.
        if (isEnd) {
            end = true;
            return 0;
        }
        if (units >= 16 || !more)
            return 0;
    }
}

// Body of the encoder thread: starts the encoder, then fetches units on each notification until
// the end unit, an error or the time limit after a stop. A thread released without Start finds
// m_Started false and leaves with 0 before touching the codec.
int CEncProc::EsProcMain() {
    const char* name = "UINT CEncProc::EsProcMain()";
    if (m_nDebugLevel >= 6)
        printf("%s Start\n", name);
    if (!m_Started.load())
        return 0;
    int result =
        m_pCodec->StartEncode(nullptr, nullptr, m_AddTc, nullptr, m_nChannel, m_nBeginTc, m_nBeginTi);
    if (result != 0) {
        printf("Failed IZaz142Util::StartEncode(%d). err Code = 0x%08x\n", m_nChannel,
               static_cast<unsigned>(result));
        return 10;
    }
    // With a target the encoder is told its end count right away and finishes by itself; with 0 or
    // less it runs until a stop is asked.
    if (m_TargetCount > 0)
        result = m_pCodec->TerminateEncoder(static_cast<int>(m_TargetCount), 0, m_nChannel, -1, -1);
    bool end = false;
    bool stopping = false;
    std::chrono::steady_clock::time_point deadline{};
    while (result == 0 && !end) {
        std::uint32_t bits = 0;
        const bool ok = GetEventBit(bits, 0, CTB_INFINITE);
        if (!ok)
            printf("Wait TimeOut Err. %s\n", name);
        // Notifications go first: when both bits are set, the units are fetched now and the stop
        // is dealt with on a later turn.
        if (bits & _EVENT_0) {
            result = FetchStep(end);
            continue;
        }
        if (bits & _EVENT_FINISH) {
            if (!stopping) {
                stopping = true;
                // With a target the encoder was already given its end before the loop, so only an
                // open-ended run is terminated here.
                if (m_TargetCount <= 0)
                    m_pCodec->TerminateEncoder(0, 0, m_nChannel, -1, -1);
                // Set once, at the first sight of the stop, so later turns do not push the limit
                // of 6 seconds further away.
                deadline = std::chrono::steady_clock::now() + END_WAIT;
            }
            // Once the stop is asked every wait returns at once: the last units are fetched in short
            // slices until the end unit comes or the card's time is up.
            result = FetchStep(end);
            if (result != 0 || end)
                break;
            if (std::chrono::steady_clock::now() >= deadline) {
                printf("Wait TimeOut Err. %s\n", name);
                printf("Wait Err. %s\n", name);
                result = 8;
                break;
            }
            // Without this pause the loop would spin, as the wait no longer blocks. An
            // interruption of the thread is caught here and ends the encode with 8 instead of
            // leaving the function as an exception.
            try {
                boost::this_thread::sleep_for(boost::chrono::milliseconds(10));
            } catch (const boost::thread_interrupted&) {
                printf("Wait Err. %s\n", name);
                result = 8;
                break;
            }
            continue;
        }
        // Neither bit is set, which also covers a wait that failed; the result 8 ends the loop.
        printf("Wait Err. %s\n", name);
        result = 8;
    }
    // Gives requested writes up to 30000 to complete before the thread ends, after an error as
    // well. The outcome does not change the result.
    if (m_pEsOut)
        m_pEsOut->WaitForWrComp(1, 30000);
    if (m_nDebugLevel >= 1)
        printf("Target=%ld Err=%08x\n", static_cast<long>(m_TargetCount), static_cast<unsigned>(result));
    fflush(stdout);
    return result;
}

// ---------------------------------------------------------------- CDecProc

CDecProc::CDecProc(int, int channel) : CRsIn(g_dmyAvioVideo), m_nChannel(channel) {
    m_EsParam.parameter = this;
}

// The finish bit wakes a capture thread that sits in its endless wait. Both threads have to be
// gone before Term, which frees the buffers they work with.
CDecProc::~CDecProc() {
    AddEventBit(0, _EVENT_FINISH);
    while (CThreadBase::Stop(1, 1000) == -1) {
    }
    while (CThreadBase::Stop(0, 1000) == -1) {
    }
    CDecProc::Term();
}

// Frees the stream side and then the capture side of CRsIn. It may be repeated, but only with both
// threads stopped, which Init checks before calling it.
int CDecProc::Term() {
    free(m_pEsBuf);
    m_pEsBuf = nullptr;
    delete m_pEsIn;
    m_pEsIn = nullptr;
    return CRsIn::Term();
}

// Slot 1 is the stream thread and slot 0 the capture inherited from CRsIn; a null file name leaves
// out that side. Answers 1 while either thread is active, 3 without memory, 4 for a stream too
// short to look at and 2 when thread 1 cannot be set up; other values come from the reader or
// CRsIn.
int CDecProc::Init(const char* esFile, const char* bbFile, std::uint64_t frames, int codecType,
                   int bufferingMode, std::uint64_t bufferBytes, bool wait) {
    if (CThreadBase::IsActive(1) || CThreadBase::IsActive(0))
        return 1;
    Term();
    m_nCodecType = codecType;
    m_pEsBuf = alignedAlloc(ES_BUFFER);
    if (!m_pEsBuf)
        return 3;
    if (esFile) {
        try {
            m_pEsIn = new CDataInBuffering(0xC00000, ES_BUFFER, 0);
        } catch (const std::bad_alloc&) {
            return 3;
        }
        m_pEsIn->m_nDebugLevel = m_nDebugLevel;
        std::uint64_t fileSize = 0;
        int r = m_pEsIn->Open(esFile, true, false, &fileSize);
        if (r != 0)
            return r;
        // A looping reader would repeat a short file into a whole block: its length decides first.
        if (fileSize < 4)
            return 4;
        // The first block is read and waited for here, since the codec type may have to be found
        // from its first bytes.
        r = m_pEsIn->RequestRead();
        if (r != 0)
            return r;
        r = m_pEsIn->WaitForRdComp(CTB_INFINITE, nullptr);
        if (r != 0)
            return r;
        unsigned char* head = nullptr;
        std::uint64_t n = 0;
        if (m_pEsIn->getDataStart(4, &head, &n) != 0 || !head)
            return 4;
        // The cast makes negative values large, so -1 counts as unknown just like 2 or more. The
        // type then becomes 1 if the stream starts with the four bytes below, and 0 otherwise; a
        // given 0 or 1 is kept.
        if (static_cast<unsigned>(m_nCodecType) > 1) {
            static const unsigned char sequence[4] = {0x00, 0x00, 0x01, 0xB3};
            m_nCodecType = memcmp(head, sequence, 4) == 0 ? 1 : 0;
        }
        // The four bytes were only looked at, so they are cancelled and not consumed.
        m_pEsIn->getDataCancel();
    }
    if (bbFile) {
        // The capture is set up and started already here, ahead of the stream thread, so it is
        // waiting before Start releases slot 1.
        int r = CRsIn::Init(bbFile, 0, 2, frames, bufferingMode, bufferBytes, nullptr, nullptr, true);
        if (r == 0)
            r = CRsIn::Start(-1, -1, false, 0);
        if (r != 0)
            return r;
    } else {
        // CRsIn::Init, which is given the frame count on the other path, is not called here, so
        // the target is stored directly.
        m_TargetCount = frames;
    }
    return CThreadBase::Init(1, wait) == 0 ? 0 : 2;
}

int CDecProc::Start(int, int, bool, int) {
    if (!CThreadBase::IsActive(1))
        return 1;
    return CThreadBase::Start(1);
}

// Concerns slot 1 only; the capture in slot 0 is not stopped here. Answers 1 when the thread is
// not active and -1 when the base Stop does not succeed within the timeout.
int CDecProc::Stop(int, int, bool, std::uint32_t timeout) {
    if (!CThreadBase::IsActive(1))
        return 1;
    return CThreadBase::Stop(1, timeout) == 0 ? 0 : -1;
}

// Raises the bit of slot 1, the stream thread, not that of the capture in slot 0.
int CDecProc::NotifyEsFunc(CallBackParam* param) {
    if (!param || !param->parameter)
        return -1;
    static_cast<CDecProc*>(param->parameter)->AddEventBit(1, _EVENT_0);
    return 0;
}

int CDecProc::ThreadInit(int) {
    return 0;
}

// Slot 0 does one capture pass for each call: one wait, then at most one CaptureStep.
int CDecProc::ThreadCore(int slot) {
    if (slot == 0) {
        if (m_nDebugLevel >= 6)
            printf("%s Start\n", "UINT CDecProc::BbProcMain()");
        // A target of 0 sets no limit. Once the count is reached the call returns before waiting,
        // as no further event may come.
        if (m_TargetCount > 0 && m_Count >= m_TargetCount)
            return 0;
        std::uint32_t bits = 0;
        GetEventBit(bits, 0, CTB_INFINITE);
        // The stop is looked at before new data, so units still pending are left alone; the
        // encoder, in contrast, goes on fetching after a stop.
        if (bits & _EVENT_FINISH)
            return 0;
        if (bits & _EVENT_0) {
            // CaptureStep runs only if the overflow check gives 0; otherwise the code of the check
            // is returned.
            int r = OverflowCheck();
            if (r == 0) {
                bool end = false;
                r = CaptureStep(end);
            }
            return r;
        }
        printf("Wait Err. \n");
        return 8;
    }
    if (slot == 1) {
        if (m_nDebugLevel >= 6)
            printf("%s Start\n", "UINT CDecProc::EsProcMain()");
        if (m_nDebugLevel >= 1)
            printf("Target=%ld Tx(%02x)=%ld Err=%08x\n", static_cast<long>(m_TargetCount), m_nRxKind,
                   static_cast<long>(m_Count), 0u);
        return 0;
    }
    return 0;
}
