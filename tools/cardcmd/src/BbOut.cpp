// The playout task: frames (and the capture's audio records) read ahead by two file readers, sent in
// batches of at most 16 at each first-field frame sync. A frame the card did not take now is sent
// first at the next sync, with the audio that was read for it.
#include <cardcmd/Tasks.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::uint32_t TX_NOT_TAKEN = 0x83000004;
constexpr std::uint64_t WORK_SIZE = 0x40000;
constexpr std::uint64_t WORK_AUDIO = 0x3000;
constexpr std::uint64_t STAGING = 0x20000;
constexpr std::uint64_t META_CAPACITY = 0x3000;
constexpr std::uint64_t AUDIO_CAPACITY = 0x1D000;
// A reader that does not answer within this time ends the playout (a stop must not wait on it).
constexpr std::uint32_t READER_WAIT_MS = 10000;

std::uint32_t get32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void put32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}
unsigned get16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}
std::uint64_t tableBytes(int count) {
    return static_cast<std::uint64_t>((count + 1) & ~1) * 8;
}
std::uint64_t up(std::uint64_t n, std::uint64_t to) {
    return (n + to - 1) / to * to;
}

// Bytes of one part of a record (descriptors and padded payloads), or ~0 when an entry runs outside
// the area.
std::uint64_t partBytes(const unsigned char* area, std::uint64_t capacity, bool audio) {
    const int count = area[0];
    if (16 + tableBytes(count) > capacity)
        return ~0ull;
    const std::uint64_t step = audio ? (area[16] == 0x11 ? 6144 : 32768) : 320;
    const std::uint64_t pad = audio ? 512 : 32;
    std::uint64_t bytes = tableBytes(count);
    for (int i = 0; i < count; ++i) {
        const unsigned len = get16(area + 16 + 8 * i + 6);
        if (256 + i * step + len > capacity || (!audio && len > step) || (audio && len > step))
            return ~0ull;
        bytes += up(len, pad);
    }
    return bytes;
}

std::uint64_t packPart(const unsigned char* area, bool audio, unsigned char* out) {
    const int count = area[0];
    const std::uint64_t step = audio ? (area[16] == 0x11 ? 6144 : 32768) : 320;
    const std::uint64_t pad = audio ? 512 : 32;
    std::uint64_t at = tableBytes(count);
    memset(out, 0, at);
    memcpy(out, area + 16, static_cast<size_t>(8 * count));
    for (int i = 0; i < count; ++i) {
        const unsigned len = get16(area + 16 + 8 * i + 6);
        const std::uint64_t padded = up(len, pad);
        memset(out + at, 0, padded);
        memcpy(out + at, area + 256 + i * step, len);
        at += padded;
    }
    return at;
}

// Unpacks one part of size bytes into an area of the capacity: false when it does not fit.
bool unpackPart(const unsigned char* part, std::uint64_t size, int count, bool audio, unsigned char* area,
                std::uint64_t capacity) {
    const std::uint64_t table = tableBytes(count);
    if (table > size || 16 + table > capacity)
        return false;
    area[0] = static_cast<unsigned char>(count);
    const std::uint64_t step = audio ? (count > 0 && part[0] == 0x11 ? 6144 : 32768) : 320;
    const std::uint64_t pad = audio ? 512 : 32;
    std::uint64_t at = table;
    for (int i = 0; i < count; ++i) {
        const unsigned char* d = part + 8 * i;
        const unsigned len = get16(d + 6);
        const std::uint64_t padded = up(len, pad);
        if (len > step || at + padded > size || 256 + i * step + len > capacity)
            return false;
        unsigned char* to = area + 16 + 8 * i;
        to[0] = d[0];
        to[4] = d[4];
        to[5] = d[5];
        to[6] = d[6];
        to[7] = d[7];
        memcpy(area + 256 + i * step, part + at, len);
        at += padded;
    }
    return true;
}

} // namespace

std::uint32_t AudioRecordSize(const unsigned char* meta, const unsigned char* audio) {
    const std::uint64_t m = partBytes(meta, META_CAPACITY, false);
    const std::uint64_t a = partBytes(audio, AUDIO_CAPACITY, true);
    if (m == ~0ull || a == ~0ull)
        return 0;
    return static_cast<std::uint32_t>(16 + m + a);
}

std::uint32_t PackAudioRecord(const unsigned char* meta, const unsigned char* audio, unsigned char* out,
                              std::uint32_t capacity) {
    const std::uint32_t total = AudioRecordSize(meta, audio);
    if (total == 0 || total > capacity)
        return 0;
    memset(out, 0, 16);
    out[0] = meta[0];
    out[1] = audio[0];
    const std::uint64_t m = packPart(meta, false, out + 16);
    const std::uint64_t a = packPart(audio, true, out + 16 + m);
    put32(out + 4, total);
    put32(out + 8, static_cast<std::uint32_t>(m));
    put32(out + 12, static_cast<std::uint32_t>(a));
    return total;
}

bool UnpackAudioRecord(const unsigned char* record, std::uint32_t length, unsigned char* work) {
    if (length < 16)
        return false;
    const std::uint64_t total = get32(record + 4), m = get32(record + 8), a = get32(record + 12);
    if (total != length || 16 + m + a > length)
        return false;
    memset(work, 0, STAGING);
    return unpackPart(record + 16, m, record[0], false, work, META_CAPACITY) &&
           unpackPart(record + 16 + m, a, record[1], true, work + WORK_AUDIO, AUDIO_CAPACITY);
}

CBbOut::CBbOut(boost::shared_ptr<J4Avio::IJ4AvioVideo> out, boost::shared_ptr<J4Avio::IJ4AvioVSync> vsync)
    : m_Out(std::move(out)), m_VSync(std::move(vsync)) {
    m_Param.parameter = this;
}

CBbOut::~CBbOut() {
    while (CThreadBase::Stop(0, 1000) == -1) {
    }
    Release();
}

int CBbOut::SetBbParam(int width, int height, int bitDepth, int ddrFormat, int pixelFormat) {
    m_Width = width;
    m_Height = height;
    m_BitDepth = bitDepth;
    m_Ddr = ddrFormat;
    m_Pixel = pixelFormat;
    printf("%s: %d %d %d %d %d %d\n", "SetBbParam", m_PortType, width, height, bitDepth, ddrFormat,
           pixelFormat);
    return 0;
}

void CBbOut::Release() {
    delete m_Video;
    m_Video = nullptr;
    delete m_Audio;
    m_Audio = nullptr;
    free(m_Frame);
    m_Frame = nullptr;
    free(m_AudioWork);
    m_AudioWork = nullptr;
}

int CBbOut::Init(const char* frameFile, const char* audioFile, int portType, int target, int mode,
                 std::uint64_t bufferBytes, TaskDoneFunc done, void* doneArg, bool wait) {
    if (CThreadBase::IsActive(0))
        return 4;
    Release();
    m_FrameSize = BbFrameSize(m_Width, m_Height, m_BitDepth, m_Pixel);
    m_Target = target;
    m_Done = done;
    m_DoneArg = doneArg;
    m_PortType = (portType == 1 || portType == 2) ? portType : 4;
    if (bufferBytes == 0 || m_FrameSize == 0)
        return 5;
    bool repeat = false;
    m_Mode = mode;
    if (mode == 4)
        m_Mode = 1, repeat = true;
    else if (mode == 5)
        m_Mode = 2, repeat = true;
    int result = 0;
    try {
        m_Video = new CDataInBuffering(bufferBytes, m_FrameSize, 0);
    } catch (...) {
        m_Video = nullptr;
    }
    void* p = nullptr;
    if (!m_Video || posix_memalign(&p, 1024, m_FrameSize) != 0) {
        result = 1;
    } else {
        m_Frame = static_cast<unsigned char*>(p);
        m_Video->m_nDebugLevel = m_DebugLevel;
        if (m_Video->Open(frameFile, repeat, m_Mode == 3, nullptr) != 0)
            result = 1;
    }
    if (result == 0 && audioFile) {
        try {
            m_Audio = new CDataInBuffering(0x100000, 0x20000, 0);
        } catch (...) {
            m_Audio = nullptr;
        }
        p = nullptr;
        if (!m_Audio || posix_memalign(&p, 1024, WORK_SIZE) != 0) {
            result = 1;
        } else {
            m_AudioWork = static_cast<unsigned char*>(p);
            memset(m_AudioWork, 0, WORK_SIZE);
            m_Audio->m_nDebugLevel = m_DebugLevel;
            if (m_Audio->Open(audioFile, repeat, m_Mode == 3, nullptr) != 0)
                result = 1;
            else if (m_Audio->RequestRead() != 0)
                result = 2;
            else if (m_Audio->WaitForRdComp(CTB_INFINITE, nullptr) != 0)
                result = 3;
        }
    }
    if (result == 0) {
        if (m_Video->RequestRead() != 0)
            result = 2;
        else if (m_Video->WaitForRdComp(CTB_INFINITE, nullptr) != 0)
            result = 3;
    }
    if (result != 0) {
        Release();
        return result;
    }
    return CThreadBase::Init(0, wait) == 0 ? 0 : 2;
}

int CBbOut::Start(int, int, bool, int) {
    if (!CThreadBase::IsActive(0))
        return 4;
    // Without a frame sync nothing would ever pace the playout: the start fails.
    if (!m_VSync)
        return 16;
    m_Started.store(true);
    return CThreadBase::Start(0);
}

int CBbOut::Stop(int, int, bool, std::uint32_t timeout) {
    if (!CThreadBase::IsActive(0))
        return 4;
    return CThreadBase::Stop(0, timeout);
}

int CBbOut::NotifyTxFunc(CallBackParam* param) {
    if (!param || !param->parameter || !(param->field & 1))
        return -1;
    static_cast<CBbOut*>(param->parameter)->AddEventBit(0, _EVENT_0);
    return 0;
}

int CBbOut::ThreadInit(int slot) {
    return slot == 0 ? BbOutInit() : 0;
}

int CBbOut::ThreadCore(int slot) {
    return slot == 0 ? BbOutMain() : 0;
}

int CBbOut::BbOutInit() {
    const char* name = "BbOutInit";
    if (!m_Out)
        return -1;
    m_Sent = 0;
    m_Pending = false;
    m_EndReached = false;
    int r = m_Out->ConfigBasebandFormat(m_PortType, m_Width, m_Height, m_BitDepth, m_Ddr, m_Pixel);
    if (r != 0) {
        printf("%s: ConfigBasebandFormat Failed(%d) %d %d %d %d %d %d\n", name, r, m_PortType, m_Width,
               m_Height, m_BitDepth, m_Ddr, m_Pixel);
        return r;
    }
    _J4AvioResource info{};
    r = m_Out->GetResourceInfo(&info);
    if (r != 0)
        printf("%s: Failed to get resource info %d\n", name, r);
    if (info.resourceType != 3 || info.capability != J4RSC_HPS) {
        for (int n = 0; n < 4; ++n)
            r = m_Out->ConfigFrameMemorySetting(n, 1920, 1080, 0, 0, 3);
        return r;
    }
    VideoSetting setting{};
    setting.option_size = 32;
    setting.set_option = 1;
    setting.sdi_tx_src = 20;
    r = m_Out->ConfigVideoMode(&setting, -1, -1);
    if (r != 0) {
        printf("%s: ConfigVideoMode failed %08x\n", name, static_cast<unsigned>(r));
        return r;
    }
    r = m_Out->ConfigBasebandFormat(m_PortType, m_Width, m_Height, m_BitDepth, m_Ddr, m_Pixel);
    if (r != 0) {
        printf("%s: ConfigBasebandFormat failed %08x\n", name, static_cast<unsigned>(r));
        return r;
    }
    r = m_Out->StartBasebandTx(NotifyTxFunc, &m_Param, nullptr, nullptr, -1, -1);
    if (r != 0)
        printf("%s: Media Player Setting %08x\n", name, static_cast<unsigned>(r));
    return r;
}

int CBbOut::EndCheck() {
    if (!m_EndReached)
        return 0;
    if (m_Video->IsEnd())
        return 34;
    if (m_Mode == 1) {
        printf("Information: buffering area empty.\n");
        return 35;
    }
    if (m_Mode == 2) {
        printf("Information: buffering area empty. reading data from file...\n");
        m_Video->RequestRead();
        if (m_Video->WaitForRdComp(READER_WAIT_MS, nullptr) != 0)
            return 36;
        printf("Information: read file completed. \n");
    }
    m_EndReached = false;
    return 0;
}

void CBbOut::ReadAudioRecord() {
    unsigned char* staging = m_AudioWork + STAGING;
    if (m_Audio->getData(staging, 16, true) != 0)
        return;
    const std::uint32_t length = get32(staging + 4);
    if (length < 16 || length > STAGING)
        return;
    if (m_Audio->getData(staging + 16, length - 16, true) != 0)
        return;
    // The record goes through a copy, since unpacking clears the area the staging copy is beside.
    std::string record(reinterpret_cast<const char*>(staging), length);
    if (!UnpackAudioRecord(reinterpret_cast<const unsigned char*>(record.data()), length, m_AudioWork))
        memset(m_AudioWork, 0, STAGING);
}

int CBbOut::SendFrames(int count) {
    int batch = 0;
    for (;;) {
        unsigned char* frame = m_Frame;
        if (!m_Pending && !m_InPlace) {
            if (m_Audio && !m_AudioTaken) {
                ReadAudioRecord();
                m_Audio->RequestRead();
                m_AudioTaken = true;
            }
            if (m_Mode != 3 && m_Video->GetDataSize() < m_FrameSize) {
                m_EndReached = true;
                break;
            }
            unsigned char* piece = nullptr;
            std::uint64_t n = 0;
            const int r = m_Video->getDataStart(m_FrameSize, &piece, &n);
            if (r == 1) {
                printf("Error: CDataInBuffering::getDataStart(). [err]=0x%08x\n", r);
                return 33;
            }
            if (r == 0) {
                m_InPlace = piece;
            } else {
                if (m_Video->getData(m_Frame, m_FrameSize, true) != 0) {
                    printf("Error: CDataInBuffering::getDataStart(). [err]=0x%08x\n", r);
                    return 33;
                }
                m_Pending = true;
            }
        } else if (m_InPlace) {
            // Given back after a refusal: the same piece is taken again.
            unsigned char* piece = nullptr;
            std::uint64_t n = 0;
            if (m_Video->getDataStart(m_FrameSize, &piece, &n) != 0) {
                printf("Error: CDataInBuffering::getDataStart(). [err]=0x%08x\n", 2);
                return 33;
            }
            m_InPlace = piece;
        }
        if (m_InPlace)
            frame = m_InPlace;
        int rest = 0, r = 0;
        const int size = static_cast<int>(m_FrameSize);
        if (m_OutputNumber >= 0 && m_OutputNumber <= 2)
            r = m_Out->SetFrameMemoryData(frame, size, &rest, 0);
        else if (m_OutputNumber == 4 || m_OutputNumber == 5)
            r = m_Out->SetLOGOData(frame, 409600, &rest, 0);
        else
            r = m_Out->SetFrame(frame, size, 0, &rest, m_PortType, 0, m_Audio ? m_AudioWork : nullptr,
                                m_Audio ? m_AudioWork + WORK_AUDIO : nullptr);
        const bool notTaken = static_cast<std::uint32_t>(r) == TX_NOT_TAKEN;
        if (m_DebugLevel > 7 || (m_DebugLevel >= 3 && m_Sent % 128 == 0) || (r != 0 && !notTaken))
            printf("TxBb%d %8d/ %8d (%d) Err=%08x\n", m_PortType, static_cast<int>(m_Sent),
                   static_cast<int>(m_Target), rest, static_cast<unsigned>(r));
        if (notTaken) {
            if (m_InPlace && m_Video->getDataCancel() != 0) {
                printf("Error, CDataInBuffering::getDataCancel(). [err]=0x%08x\n", static_cast<unsigned>(-1));
                return 33;
            }
            break; // the same frame goes first at the next sync
        }
        if (r != 0) {
            printf("Error, IZaz142Util::SetFrame(). [err]=0x%08x\n", static_cast<unsigned>(r));
            return 33;
        }
        m_Pending = false;
        m_AudioTaken = false;
        if (m_InPlace) {
            m_InPlace = nullptr;
            if (m_Video->getDataCommit(m_FrameSize) != 0) {
                m_Video->getDataCancel();
                return 33;
            }
        }
        if (m_Video->RequestRead() != 0)
            return 33;
        ++m_Sent;
        ++batch;
        if (batch > m_LargestBatch)
            m_LargestBatch = batch;
        if (batch >= count || rest <= 1)
            break;
    }
    return 0;
}

int CBbOut::BbOutMain() {
    if (m_DebugLevel > 5)
        printf("%s Start\n", "UINT CBbOut::BbOutMain()");
    int result = 0;
    if (!m_Started.load()) {
        Release();
        return 0;
    }
    if (!m_Out) {
        result = -1;
    } else {
        if (m_OutputNumber == 3)
            result = SendFrames(16);
        if (result == 0) {
            if (!m_VSync) {
                result = 16;
            } else {
                result = m_VSync->SetFsync(NotifyTxFunc, &m_Param, 1);
                m_FsyncOn = result == 0;
            }
        }
    }
    while (result == 0) {
        if (m_Target > 0 && m_Sent >= m_Target)
            break;
        std::uint32_t bits = 0;
        GetEventBit(bits, 0, CTB_INFINITE);
        if (bits & _EVENT_FINISH)
            break;
        if (!(bits & _EVENT_0)) {
            printf("Wait Err. \n");
            result = 8;
            break;
        }
        result = EndCheck();
        if (result != 0)
            break;
        std::int64_t n = 16;
        if (m_Target > 0 && m_Target - m_Sent < n)
            n = m_Target - m_Sent;
        if (n <= 0)
            break;
        result = SendFrames(static_cast<int>(n));
    }
    if (m_InPlace) {
        m_Video->getDataCancel();
        m_InPlace = nullptr;
    }
    if (m_OutputNumber == 3 && m_Out)
        m_Out->StopBasebandTx(1, -1, -1);
    if (m_FsyncOn)
        m_VSync->SetFsync(NotifyTxFunc, &m_Param, 0);
    m_FsyncOn = false;
    Release();
    if (m_Done)
        m_Done(m_DoneArg);
    if (m_DebugLevel >= 1)
        printf("Target=%ld Tx(%02x)=%ld Err=%08x\n", static_cast<long>(m_Target), m_PortType,
               static_cast<long>(m_Sent), static_cast<unsigned>(result));
    fflush(stdout);
    return result;
}
