// The baseband loop task: slot 1 receives frames into free buffers, slot 2 passes them on, slot 3
// writes them to the switcher's frame-memory or logo store; the audio of every received frame is
// appended to "test.wav". Slot 0 sets the card up, runs the three stages and tears everything down.
#include <cardcmd/Tasks.h>

#include <cstdlib>
#include <cstring>

namespace {

// Every frame buffer is the picture followed by 0x20000 bytes: 0x3000 of metadata, then audio in
// the remaining 0x1D000 (118784) bytes.
constexpr std::uint64_t AREA_EXTRA = 0x20000;
constexpr std::uint64_t AUDIO_OFFSET = 0x3000;
constexpr std::uint64_t AUDIO_AREA = AREA_EXTRA - AUDIO_OFFSET;
// 12 bytes of RIFF header, 24 of "fmt ", 8 + 602 of "bext" and 8 of "data" header make 654, so the
// first sample lies at byte 654.
constexpr int WAVE_HEADER = 654;

void put16(unsigned char* p, unsigned v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
void put32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

} // namespace

// Negative dimensions count as 0. A combination that no case covers leaves size at 0, which the
// final rounding keeps at 0, and Init refuses such a format with 2.
std::uint64_t BbFrameSize(int width, int height, int bitDepth, int pixelFormat) {
    const std::uint64_t w = width > 0 ? static_cast<std::uint64_t>(width) : 0;
    const std::uint64_t h = height > 0 ? static_cast<std::uint64_t>(height) : 0;
    std::uint64_t size = 0;
    if (bitDepth == 0) {
        switch (pixelFormat) {
        case 0:
            size = w * h * 2;
            break;
        case 1:
            size = w * h * 3;
            break;
        case 3:
        case 4:
            size = w * h * 4;
            break;
        }
    } else if (bitDepth == 2) {
        switch (pixelFormat) {
        case 0:
            // Six pixels take 16 bytes and each row is filled up to a whole group: 1280 pixels
            // need (1280 + 5) / 6 = 214 groups, or 3424 bytes.
            size = 16 * h * ((w + 5) / 6);
            break;
        case 1:
            size = w * h * 4;
            break;
        case 3:
            // Multiplying before dividing keeps the fraction until the end: 1920 x 1080 gives
            // 11059200 bytes.
            size = w * h * 16 / 3;
            break;
        }
    } else if (bitDepth == 4) {
        if (pixelFormat == 0)
            size = w * h * 4;
        else if (pixelFormat == 1)
            size = w * h * 6;
    }
    return (size + 255) / 256 * 256;
}

CBbInOut::CBbInOut(boost::shared_ptr<J4Avio::IJ4AvioVideo> rx, boost::shared_ptr<J4Avio::IJ4AvioVideo> tx)
    : m_Rx(std::move(rx)), m_Tx(std::move(tx)) {
    // The card's callback is a static function; this pointer is how NotifyRxFunc finds its object
    // again.
    m_Param.parameter = this;
}

CBbInOut::~CBbInOut() {
    // Slot 0 stops the stages it started; a stage left over (a failed main) is stopped here.
    for (int slot = 0; slot < 4; ++slot)
        CThreadBase::Stop(slot, 1000);
    // The second pass repeats for as long as Stop answers -1, because the wave file and the
    // buffers released below are still used by a running stage.
    for (int slot = 0; slot < 4; ++slot)
        while (CThreadBase::Stop(slot, CTB_INFINITE) == -1) {
        }
    CloseWave();
    FreeBuffers();
}

// Only stores the values. Init sizes the buffers from them and SetUp later hands the same fields
// to the card, so they have to be set before Init and left alone until the task has ended.
int CBbInOut::SetBbParam(int width, int height, int bitDepth, int ddrFormat, int pixelFormat, int resize) {
    m_Width = width;
    m_Height = height;
    m_BitDepth = bitDepth;
    m_Ddr = ddrFormat;
    m_Pixel = pixelFormat;
    m_Resize = resize;
    return 0;
}

// Frees what the three queues hold. A buffer that the output stage has taken out for an upload is
// in none of them, so the stages have to be stopped first.
void CBbInOut::FreeBuffers() {
    Lock();
    for (auto* q : {&m_Free, &m_Received, &m_Ready}) {
        for (unsigned char* b : *q)
            free(b);
        q->clear();
    }
    Unlock();
}

// Writes the header with the RIFF and data sizes still 0; CloseWave fills them in. If the file
// cannot be opened or the header is cut short, m_Wave stays null and the loop runs without
// recording.
void CBbInOut::OpenWave() {
    CloseWave();
    m_Wave = fopen("test.wav", "wb");
    if (!m_Wave)
        return;
    unsigned char h[WAVE_HEADER] = {};
    memcpy(h, "RIFF", 4);
    memcpy(h + 8, "WAVE", 4);
    memcpy(h + 12, "fmt ", 4);
    put32(h + 16, 16);
    put16(h + 20, 1);
    put16(h + 22, static_cast<unsigned>(m_Channels));
    put32(h + 24, static_cast<std::uint32_t>(m_Rate));
    // With the default format this is 48000 x 2 x 3 = 288000 bytes a second, and the block size
    // below is 6.
    put32(h + 28, static_cast<std::uint32_t>(m_Rate * m_Channels * m_BytesPerSample));
    put16(h + 32, static_cast<unsigned>(m_Channels * m_BytesPerSample));
    put16(h + 34, static_cast<unsigned>(m_Bits));
    memcpy(h + 36, "bext", 4);
    put32(h + 40, 602);
    put16(h + 44 + 346, 1); // the broadcast extension's version
    memcpy(h + 646, "data", 4);
    if (fwrite(h, 1, sizeof h, m_Wave) != sizeof h) {
        fclose(m_Wave);
        m_Wave = nullptr;
    }
}

// Takes the pointer away under the lock, so AppendAudio, which runs with the lock held, sees
// either an open file or null. A second call finds null and does nothing.
void CBbInOut::CloseWave() {
    Lock();
    FILE* f = m_Wave;
    m_Wave = nullptr;
    Unlock();
    if (!f)
        return;
    fflush(f);
    const long size = ftell(f);
    // Both sizes follow from the file length: one second of default audio gives 288654 bytes,
    // hence 288646 at byte 4 and 288000 at byte 650. A failed ftell (-1) also skips the patching.
    if (size >= WAVE_HEADER) {
        unsigned char v[4];
        put32(v, static_cast<std::uint32_t>(size - 8));
        fseek(f, 4, SEEK_SET);
        fwrite(v, 1, 4, f);
        put32(v, static_cast<std::uint32_t>(size - WAVE_HEADER));
        fseek(f, 650, SEEK_SET);
        fwrite(v, 1, 4, f);
    }
    fclose(f);
}

// With the lock held (the receive stage).
void CBbInOut::AppendAudio(const unsigned char* area) {
    if (!m_Wave)
        return;
    // Byte 0 holds the number of blocks. Their 8-byte descriptors start at byte 16 and the samples
    // at byte 256, so at most 16 descriptors are accepted.
    int blocks = area[0];
    if (blocks > 16)
        blocks = 16;
    // The first descriptor's format byte sets the distance between blocks for all channels.
    const std::uint64_t step = area[16] == 0x11 ? 6144 : 32768;
    int channels = blocks < m_Channels ? blocks : m_Channels;
    // A frame without audio blocks adds nothing to the file, not even silence.
    if (channels <= 0)
        return;
    // The shortest channel decides how many samples are written, which keeps the channels
    // interleaved in step. A length of 4800 bytes at 3 bytes a sample gives 1600 samples, or 9600
    // bytes in the file for two channels.
    std::uint64_t samples = ~0ull;
    for (int c = 0; c < channels; ++c) {
        const unsigned len = area[16 + 8 * c + 6] | (area[16 + 8 * c + 7] << 8);
        // A block that would run outside the area is not read.
        if (256 + c * step + len > AUDIO_AREA)
            return;
        const std::uint64_t n = len / static_cast<unsigned>(m_BytesPerSample);
        if (n < samples)
            samples = n;
    }
    std::string out;
    out.reserve(samples * m_Channels * m_BytesPerSample);
    for (std::uint64_t i = 0; i < samples; ++i)
        for (int c = 0; c < m_Channels; ++c) {
            // Channels the frame does not carry are written as silence, since the header promises
            // m_Channels samples in every block.
            if (c < channels)
                out.append(reinterpret_cast<const char*>(area + 256 + c * step + i * m_BytesPerSample),
                           static_cast<size_t>(m_BytesPerSample));
            else
                out.append(static_cast<size_t>(m_BytesPerSample), '\0');
        }
    fwrite(out.data(), 1, out.size(), m_Wave);
}

int CBbInOut::Init(int selector, int target, std::uint64_t bufferBytes, TaskDoneFunc done, void* doneArg,
                   bool wait) {
    // An active slot 0 may still be using the buffers and the wave file, both of which are
    // replaced below.
    if (CThreadBase::IsActive(0)) {
        printf("CBbInOut::Init threadBase already active\n");
        return 1;
    }
    CloseWave();
    FreeBuffers();
    // Rounding to 1024 puts the metadata behind the picture on a 1024-byte boundary too. For 1280
    // x 720, depth 2, pixel format 0, 2465280 bytes become 2465792.
    m_FrameSize = (BbFrameSize(m_Width, m_Height, m_BitDepth, m_Pixel) + 1023) / 1024 * 1024;
    m_Target = target;
    m_Done = done;
    m_DoneArg = doneArg;
    // Selects the receive and transmit port types that SetUp configures; an unlisted selector gets
    // the pair 16 and 4.
    switch (selector) {
    case 1:
        m_RxPortType = 1, m_TxPortType = 4;
        break;
    case 2:
        m_RxPortType = 2, m_TxPortType = 4;
        break;
    case 16:
        m_RxPortType = 16, m_TxPortType = 1;
        break;
    case 18:
        m_RxPortType = 2, m_TxPortType = 1;
        break;
    case 32:
        m_RxPortType = 16, m_TxPortType = 2;
        break;
    case 33:
        m_RxPortType = 1, m_TxPortType = 2;
        break;
    default:
        m_RxPortType = 16, m_TxPortType = 4;
        break;
    }
    int result;
    // A frame size of 0 must not reach the allocation loop, whose total would then never grow.
    if (bufferBytes == 0 || m_FrameSize == 0) {
        result = 2;
    } else {
        std::uint64_t total = 0;
        int count = 0;
        Lock();
        // Allocates until the pictures alone cover bufferBytes; the extra areas are not counted.
        // With 5529600-byte frames, 64 MiB gives 13 buffers. A failed allocation keeps the buffers
        // obtained so far, and only having none at all is an error (3).
        while (total < bufferBytes) {
            void* p = nullptr;
            if (posix_memalign(&p, 1024, m_FrameSize + AREA_EXTRA) != 0) {
                printf("Failed to AllocMem %08x x %d = %08x < %08x\n", static_cast<unsigned>(m_FrameSize),
                       count, static_cast<unsigned>(total), static_cast<unsigned>(bufferBytes));
                break;
            }
            memset(p, 0, m_FrameSize + AREA_EXTRA);
            m_Free.push_back(static_cast<unsigned char*>(p));
            total += m_FrameSize;
            ++count;
        }
        Unlock();
        if (count == 0) {
            result = 3;
        } else {
            result = CThreadBase::Init(0, wait);
            if (result == 0) {
                m_RxCount = m_CxCount = m_TxCount = 0;
            }
        }
    }
    OpenWave();
    return result;
}

int CBbInOut::Start(int, int, bool, int) {
    if (!CThreadBase::IsActive(0))
        return 1;
    // Set before slot 0 is released, because BbInOutMain tests it first to tell a real start from
    // a stop that came earlier.
    m_Started.store(true);
    return CThreadBase::Start(0);
}

// Addresses slot 0 only; BbInOutMain stops the three stages itself on its way out.
int CBbInOut::Stop(int, int, bool, std::uint32_t timeout) {
    if (!CThreadBase::IsActive(0))
        return 1;
    return CThreadBase::Stop(0, timeout);
}

// Only raises an event for slot 1, so the frame is fetched on the receive stage's thread and not
// inside the card's callback.
int CBbInOut::NotifyRxFunc(CallBackParam* param) {
    if (!param || !param->parameter)
        return -1;
    static_cast<CBbInOut*>(param->parameter)->AddEventBit(1, _EVENT_0);
    return 0;
}

// A slot's number is also the number of the event word it waits on: AddEventBit(2, ...) wakes the
// pass stage, and a finish bit on 0 ends the main procedure.
int CBbInOut::ThreadCore(int slot) {
    switch (slot) {
    case 0:
        return BbInOutMain();
    case 1:
        return BbInOutRx();
    case 2:
        return BbInOutCx();
    case 3:
        return BbInOutTx();
    default:
        return 0;
    }
}

// Sets both formats before receiving starts. The first failing checked step returns its status,
// and BbInOutMain then skips the stages and goes straight to the teardown.
int CBbInOut::SetUp() {
    if (!m_Rx)
        return -1;
    int r = m_Rx->ConfigBasebandFormat(m_RxPortType, m_Width, m_Height, m_BitDepth, m_Ddr, m_Pixel);
    if (r != 0)
        return r;
    if (m_Tx) {
        r = m_Tx->ConfigBasebandFormat(m_TxPortType, m_Width, m_Height, m_BitDepth, m_Ddr, m_Pixel);
        if (r != 0)
            return r;
    }
    r = m_Rx->ConfigResizeMode(0, 0, 0, 16, -1);
    if (r != 0)
        return r;
    if (m_Tx) {
        // Frame memories 0 to 3 and logos 0 and 1 correspond to output numbers 0 to 3 and 4 to 5
        // in BbInOutTx.
        for (int n = 0; n < 4; ++n)
            m_Tx->ConfigFrameMemorySetting(n, 1920, 1080, 0, 0, 3);
        for (int n = 0; n < 2; ++n)
            m_Tx->ConfigLOGOSetting(n, 320, 320, 0, 0, 3);
    }
    const int resizePort = (m_InputNumber == 1 || m_InputNumber == 17) ? 1 : 0;
    r = m_Rx->StartBasebandRx(NotifyRxFunc, &m_Param, m_Ticket, 0, 0, resizePort, 0, -1, -1);
    if (r != 0)
        return r;
    r = m_Rx->ConfigRxMetaAudioMode(1, 0);
    if (r != 0)
        return r;
    VideoSetting setting{};
    setting.option_size = 32;
    setting.set_option = 1;
    setting.sdi_tx_src = 20;
    m_Rx->ConfigVideoMode(&setting, -1, -1);
    // Without a transmit resource the setup ends in -1 although receiving has begun; BbInOutMain
    // stops it through the ticket.
    return m_Tx ? m_Tx->ConfigVideoMode(&setting, -1, -1) : -1;
}

int CBbInOut::BbInOutMain() {
    if (m_DebugLevel > 5)
        printf("%s Start\n", "UINT CBbInOut::BbInOutMain()");
    if (!m_Started.load()) {
        CloseWave();
        FreeBuffers();
        return 0;
    }
    int result = SetUp();
    // All three slots are initialised before any is started, so a stage that notifies the next one
    // finds its slot set up.
    for (int slot = 1; slot <= 3 && result == 0; ++slot)
        result = CThreadBase::Init(slot, true);
    for (int slot = 1; slot <= 3 && result == 0; ++slot)
        result = CThreadBase::Start(slot);
    if (result == 0) {
        for (;;) {
            std::uint32_t bits = 0;
            // Sleeps until the finish bit arrives. BbInOutTx raises it whenever it ends, so
            // reaching the target there ends the whole task.
            GetEventBit(bits, 0, CTB_INFINITE);
            if (bits & _EVENT_FINISH)
                break;
            if (!(bits & _EVENT_0)) {
                printf("Wait Err. \n");
                result = 8;
                break;
            }
        }
    }
    // The teardown also runs after a failed setup. The stages go first, then the card's streams,
    // and last the wave file and the buffers they were using.
    for (int slot = 1; slot <= 3; ++slot)
        CThreadBase::Stop(slot, 1000);
    if (m_Ticket >= 0 && m_Rx)
        m_Rx->StopBasebandRx(m_Ticket, -1, -1);
    m_Ticket = -1;
    if (m_Tx)
        m_Tx->StopBasebandTx(3, -1, -1);
    CloseWave();
    FreeBuffers();
    // Runs on slot 0's own thread before it returns, so a callback that waited for this task to
    // end would be waiting for itself.
    if (m_Done)
        m_Done(m_DoneArg);
    if (m_DebugLevel >= 1)
        printf("Target=%d Rx(%02x)=%d Cx=%d Tx(%02x)=%d Err=%08x\n", static_cast<int>(m_Target), m_RxPortType,
               static_cast<int>(m_RxCount), static_cast<int>(m_CxCount), m_TxPortType,
               static_cast<int>(m_TxCount), static_cast<unsigned>(result));
    fflush(stdout);
    return result;
}

int CBbInOut::BbInOutRx() {
    int result = 0;
    for (;;) {
        // A target of 0 or less means no limit; the stage then runs until it is stopped or fails.
        if (m_Target > 0 && m_RxCount >= m_Target)
            break;
        std::uint32_t bits = 0;
        // Unlike the other two stages, this one limits its wait: if no frame is announced in time,
        // it ends with 8.
        const bool ok = GetEventBit(bits, 1, 5000);
        if (m_DebugLevel > 5)
            printf("%s timed_wait:%d wait=%s\n", "UINT CBbInOut::BbInOutRx()", ok ? 1 : 0,
                   ok ? "OK" : "timeout");
        if (bits & _EVENT_FINISH)
            break;
        if (!(bits & _EVENT_0)) {
            printf("Wait Err. \n");
            result = 8;
            break;
        }
        // The lock stays held through the fetch and AppendAudio, which needs it against CloseWave.
        Lock();
        // With no free buffer the event is used up without a fetch, and the stage waits for the
        // next one.
        if (m_Free.empty()) {
            Unlock();
            continue;
        }
        unsigned char* buffer = m_Free.front();
        m_Free.pop_front();
        RxDataInfo info{};
        info.rszData = buffer;
        info.metaData = buffer + m_FrameSize;
        info.audioData = buffer + m_FrameSize + AUDIO_OFFSET;
        int end = 0, rest = 0;
        int r = m_Rx->GetRxData(m_Ticket, &info, &end, &rest);
        const bool good = r == 0 || r == 0x08000003;
        if (good)
            AppendAudio(info.audioData);
        if (m_DebugLevel > 7 || (m_DebugLevel > 2 && m_RxCount % 128 == 0) || !good)
            printf("RxBb%02x %x %8ld/ %8ld Err=%08x %08x\n", m_RxPortType, static_cast<unsigned>(m_Ticket),
                   static_cast<long>(m_RxCount), static_cast<long>(m_Target), static_cast<unsigned>(r),
                   static_cast<unsigned>(rest));
        // A good status with a rest of 0 counts as no frame, so the buffer returns to the free
        // queue and the count stays.
        if (good && rest == 0)
            r = -1;
        if (good && r != -1) {
            m_Received.push_back(buffer);
            Unlock();
            AddEventBit(2, _EVENT_0);
            ++m_RxCount;
            continue;
        }
        // Nothing is dropped: the buffer waits at the front for the next notification.
        m_Free.push_front(buffer);
        Unlock();
    }
    if (m_DebugLevel >= 1)
        printf("Rx(%02x)=%ld Done (%d) \n", m_RxPortType, static_cast<long>(m_RxCount), result);
    return result;
}

int CBbInOut::BbInOutCx() {
    if (m_DebugLevel > 5)
        printf("%s Start\n", "UINT CBbInOut::BbInOutCx()");
    int result = 0;
    for (;;) {
        if (m_Target > 0 && m_CxCount >= m_Target)
            break;
        std::uint32_t bits = 0;
        GetEventBit(bits, 2, CTB_INFINITE);
        if (bits & _EVENT_FINISH)
            break;
        if (!(bits & _EVENT_0)) {
            printf("Wait Err. \n");
            result = 8;
            break;
        }
        // Merged notifications: everything received so far moves on.
        Lock();
        int moved = 0;
        // One event bit can stand for several frames: three that arrived before the wake-up move
        // together and are announced to the output stage once.
        while (!m_Received.empty() && !(m_Target > 0 && m_CxCount + moved >= m_Target)) {
            m_Ready.push_back(m_Received.front());
            m_Received.pop_front();
            ++moved;
        }
        Unlock();
        if (moved) {
            m_CxCount += moved;
            AddEventBit(3, _EVENT_0);
        }
    }
    if (m_DebugLevel >= 1)
        printf("Cx(--)=%ld Done (%d) \n", static_cast<long>(m_CxCount), result);
    return result;
}

int CBbInOut::BbInOutTx() {
    int result = 0;
    for (;;) {
        if (m_Target > 0 && m_TxCount >= m_Target)
            break;
        std::uint32_t bits = 0;
        GetEventBit(bits, 3, CTB_INFINITE);
        if (bits & _EVENT_FINISH)
            break;
        if (!(bits & _EVENT_0)) {
            printf("Wait Err. \n");
            result = 8;
            break;
        }
        // Empties the queue on each wake-up, because BbInOutCx raises a single event for a whole
        // batch.
        for (;;) {
            Lock();
            if (m_Ready.empty()) {
                Unlock();
                break;
            }
            unsigned char* buffer = m_Ready.front();
            m_Ready.pop_front();
            // The upload runs without the lock so that receiving can go on meanwhile; until it
            // returns, only this stage holds the buffer.
            Unlock();
            int r = 0, rest = 0;
            // With a resize mode set, or an output number outside 0 to 5, nothing is uploaded, yet
            // the buffer is recycled and counted as sent.
            if (m_Resize == 0 && m_Tx) {
                if (m_OutputNumber >= 0 && m_OutputNumber <= 3)
                    r = m_Tx->SetFrameMemoryData(buffer, static_cast<int>(m_FrameSize), &rest, 0);
                else if (m_OutputNumber == 4 || m_OutputNumber == 5)
                    r = m_Tx->SetLOGOData(buffer, 409600, &rest, 0);
            }
            Lock();
            // Returning the buffer to the front keeps the frame order. It is not counted, and the
            // next attempt comes with the next event.
            if (r != 0) {
                m_Ready.push_front(buffer); // kept for the next attempt
                Unlock();
                break;
            }
            m_Free.push_back(buffer);
            Unlock();
            ++m_TxCount;
            if (m_Target > 0 && m_TxCount >= m_Target)
                break;
        }
    }
    // Reached on every way out of the loop; this bit is what lets BbInOutMain leave its wait and
    // tear the task down.
    AddEventBit(0, _EVENT_FINISH);
    if (m_DebugLevel >= 1)
        printf("Tx(%02x)=%ld Done (%d) \n", m_TxPortType, static_cast<long>(m_TxCount), result);
    return result;
}
