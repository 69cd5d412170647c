#include "CZaz142Base.h"

#include "AvioLog.h"

#include <j4avio_seam/DriverPort.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

using namespace j4avio;

IZaz142Base* CreateZaz142DrvInterface() {
    try {
        return new CZaz142Base();
    } catch (...) {
        return nullptr;
    }
}

CZaz142Base::CZaz142Base()
    : m_resultCallback(&CZaz142Base::DefaultResultProc), m_resultParam(&m_defaultParam) {
    m_defaultParam.parameter = this;
}

CZaz142Base::~CZaz142Base() {
    CZaz142Base::ReleaseDevice();
}

int CZaz142Base::DeleteInterface() {
    delete this;
    return 0;
}

int CZaz142Base::CreateDevice(int index) {
    int r = CZaz142BasicIo::CreateDevice(index);
    if (r != 0)
        return r;
    int first = SetIntr(INTR_ALL, 0);
    int init = AVIO_ERR_TOP_NOT_OPEN;
    if (m_top > 0) {
        init = 0;
        if (driverPort().ioctl(m_top, IOCTL_INIT_CMD_IF, reinterpret_cast<void*>(6L)) < 0) {
            avioLog(LOG_WARNING, "AVIO %03d:Failed ioctl IOCTL_INIT_CMD_IF %x %s", 305, AVIO_ERR_DRIVER,
                    strerror(errno));
            init = AVIO_ERR_DRIVER;
        }
    }
    m_resultRunning = true;
    m_resultThread.start([this] { ResultProc(); });
    return first != 0 ? first : init;
}

int CZaz142Base::ReleaseDevice() {
    stopResult();
    stopFsync();
    stopMisc();
    return CZaz142BasicIo::ReleaseDevice();
}

int CZaz142Base::ResetBoard() {
    return Reset(0);
}

int CZaz142Base::GetFrameLog(std::uint8_t* buffer, int size) {
    return ReadLog(buffer, size);
}

int CZaz142Base::ToWrFirmLog(std::uint32_t value, std::uint32_t* out) {
    return FirmLog(value, out);
}

// ---------------------------------------------------------------------------------------------------
// Guarded transfers

namespace {
bool dmaArgumentsRefused(const void* data, int offset, int size) {
    return !data || offset % static_cast<int>(DMA_GRANULE) != 0 ||
           size % static_cast<int>(DMA_GRANULE) != 0 || offset < 0 ||
           static_cast<long long>(offset) + size > static_cast<long long>(BOARD_MEMORY_SIZE) ||
           static_cast<unsigned>(size) > DMA_MAX_SIZE;
}
} // namespace

int CZaz142Base::WriteDataToPciFromPc(std::uint8_t* data, int offset, int size, int flag) {
    if (dmaArgumentsRefused(data, offset, size)) {
        avioLog(LOG_WARNING, "AVIO %03d:ERR DMA_WRITE_CONDITION: %08x(%08x)", 320, offset, size);
        return AVIO_ERR_DMA_WRITE_ARGS;
    }
    int r;
    try {
        std::lock_guard<std::mutex> lock(m_dmaWriteMutex);
        r = WriteToDev(offset, data, size, flag);
    } catch (...) {
        r = AVIO_ERR_EXCEPTION;
    }
    if (r != 0)
        avioLog(LOG_INFO, "AVIO %03d:ERR DMA_WRITE: %08x(%08x)", 335, offset, size);
    return r;
}

int CZaz142Base::ReadDataFromPciToPc(std::uint8_t* buffer, int offset, int size, int flag) {
    if (dmaArgumentsRefused(buffer, offset, size)) {
        avioLog(LOG_WARNING, "AVIO %03d:ERR DMA_READ_CONDITION: %08x(%08x)", 320, offset, size);
        return AVIO_ERR_DMA_READ_ARGS;
    }
    int r;
    try {
        std::lock_guard<std::mutex> lock(m_dmaReadMutex);
        r = ReadFromDev(offset, buffer, size, flag);
    } catch (...) {
        r = AVIO_ERR_EXCEPTION;
    }
    if (r != 0)
        avioLog(LOG_WARNING, "AVIO %03d:ERR DMA_READ: %08x(%08x)", 335, offset, size);
    return r;
}

// ---------------------------------------------------------------------------------------------------
// Commands and results

int CZaz142Base::SetCommand(CMDHEAD* header, void* body, std::uint32_t bodyLength) {
    int r = AVIO_ERR_COMMAND_REFUSED;
    try {
        std::lock_guard<std::mutex> lock(m_commandSendMutex);
        for (int attempt = 0; attempt < 10; ++attempt) {
            if (SendCommand(header, body, bodyLength) == 0)
                return 0;
            if (attempt < 9)
                driverPort().pause(std::chrono::milliseconds(1));
        }
    } catch (...) {
        r = AVIO_ERR_EXCEPTION;
    }
    avioLog(LOG_WARNING, "AVIO %03d:ERR SET_COMMAND", 336);
    return r;
}

int CZaz142Base::SetCommand(int, const char* format, ...) {
    unsigned char packet[256];
    memset(packet, 0, sizeof packet);
    va_list ap;
    va_start(ap, format);
    vsnprintf(reinterpret_cast<char*>(packet + 16), 240, format, ap);
    va_end(ap);
    packet[255] = 0;
    std::uint32_t textLength = static_cast<std::uint32_t>(strlen(reinterpret_cast<char*>(packet + 16)));
    CMDHEAD* header = reinterpret_cast<CMDHEAD*>(packet);
    header->length = (16 + textLength + 1 + 3) & ~3u;
    header->command = 0xFF004000;
    header->arg0 = 0;
    header->arg1 = 0;
    return SetCommand(header, packet + 16, header->length - 16);
}

int CZaz142Base::GetResult(int* code, char* buffer, int size) {
    int result;
    {
        std::lock_guard<std::mutex> lock(m_resultReadMutex);
        if (!m_resultRunning)
            return AVIO_ERR_RESULT_READ;
        int r = ReceiveResult(buffer, size);
        if (r == 0 && code)
            *code = static_cast<unsigned char>(buffer[0]);
        result = r == 0 ? 0 : AVIO_ERR_RESULT_READ;
    }
    if (!m_resultRunning)
        return AVIO_ERR_RESULT_READ;
    return result;
}

int CZaz142Base::DefaultResultProc(CallBackParam* param) {
    if (!param || !param->parameter)
        return AVIO_ERR_CALLBACK_PARAM;
    auto* self = static_cast<CZaz142Base*>(param->parameter);
    char buffer[256];
    int code = 0;
    while (self->GetResult(&code, buffer, sizeof buffer) == 0) {
    }
    return 0;
}

int CZaz142Base::SetRsltCallBack(CALLBACKFUNC func, CallBackParam* param) {
    try {
        std::lock_guard<std::mutex> lock(m_resultCallbackMutex);
        if (func) {
            m_resultCallback = func;
            m_resultParam = param;
        } else {
            m_resultCallback = &CZaz142Base::DefaultResultProc;
            m_resultParam = &m_defaultParam;
        }
    } catch (...) {
        return AVIO_ERR_EXCEPTION;
    }
    return 0;
}

int CZaz142Base::SetFsyncCallback(CALLBACKFUNC func, CallBackParam* param) {
    int r = stopFsync();
    if (func) {
        m_fsyncCallback = func;
        m_fsyncParam = param;
        m_fsyncRunning = true;
        m_fsyncThread.start([this] { FsyncProc(); });
    }
    return r;
}

// ---------------------------------------------------------------------------------------------------
// Threads

void CZaz142Base::ResultProc() {
    raiseToFifoMinimum();
    if (!m_resultRunning)
        return;
    if (StartResultIntr(1) != 0)
        return;
    for (;;) {
        int r = WaitResultIntr();
        if (!m_resultRunning)
            break;
        if (r == -1 || r == -3)
            break;
        // A time-out collects too: results are drained at least once a second without an interrupt.
        if (r == -2 || (r > 0 && (r & 1))) {
            try {
                std::lock_guard<std::mutex> lock(m_resultCallbackMutex);
                if (m_resultCallback)
                    m_resultCallback(m_resultParam);
            } catch (...) {
            }
        }
    }
    StartResultIntr(0);
}

void CZaz142Base::FsyncProc() {
    raiseToFifoMinimum();
    if (!m_fsyncRunning)
        return;
    if (StartSyncIntr(1) != 0)
        return;
    for (;;) {
        int r = WaitSyncIntr();
        if (!m_fsyncRunning)
            break;
        if (r == -2 || r == 0)
            continue;
        if (r == -1 || r == -3)
            break;
        if (m_fsyncCallback) {
            if (m_fsyncParam)
                m_fsyncParam->field = (r >> 1) & 1;
            try {
                m_fsyncCallback(m_fsyncParam);
            } catch (...) {
            }
        }
        if (!m_fsyncRunning)
            break;
    }
    StartSyncIntr(0);
}

void CZaz142Base::MiscProc() {
    raiseToFifoMinimum();
    for (;;) {
        int r = WaitMiscIntr();
        if (!m_miscRunning)
            break;
        if (r == -2 || r == 0)
            continue;
        if (r == -1 || r == -3)
            break;
        {
            std::lock_guard<std::mutex> lock(m_miscStatusMutex);
            std::uint32_t factor = 0;
            if (GetMiscFactor(&factor) == 0) {
                m_status |= factor & (STATUS_FLASH_UPDATE | STATUS_FLASH_VERIFY);
                if (factor & STATUS_FLASH_UPDATE)
                    m_flashUpdateDone.notify_all();
                if (factor & STATUS_FLASH_VERIFY)
                    m_flashVerifyDone.notify_all();
            }
        }
        if (!m_miscRunning)
            break;
    }
}

int CZaz142Base::StartMisc(int on) {
    if (!on) {
        // The thread is stopped before its wait descriptor is closed: closing it under a waiting
        // epoll_wait would let the number be reused while the thread still waits on it.
        const int stopped = stopMisc();
        StartMiscIntr(0);
        return stopped;
    }
    stopMisc();
    if (StartMiscIntr(1) != 0)
        return AVIO_ERR_EXCEPTION;
    m_miscRunning = true;
    if (!m_miscThread.start([this] { MiscProc(); }))
        return AVIO_ERR_EXCEPTION;
    return 0;
}

int CZaz142Base::stopThread(AvioThread& thread, std::atomic<bool>& running, int hupMask, const char* name) {
    running = false;
    if (!thread.joinable())
        return 0;
    int result = 0;
    bool joined = boundedStop(thread, [&] {
        try {
            HupIntr(hupMask);
        } catch (...) {
            result = AVIO_ERR_EXCEPTION;
        }
        running = false;
    });
    if (!joined) {
        avioLog(LOG_WARNING, "AVIO %03d:Failed to join %s thread %p", 338, name, static_cast<void*>(this));
        // Never left running behind a released board: every wait of the thread is bounded.
        thread.join();
    }
    return result;
}

int CZaz142Base::stopResult() {
    {
        std::lock_guard<std::mutex> lock(m_resultReadMutex);
        m_resultRunning = false;
    }
    return stopThread(m_resultThread, m_resultRunning, INTR_RESULT, "result");
}

int CZaz142Base::stopFsync() {
    return stopThread(m_fsyncThread, m_fsyncRunning, INTR_FSYNC, "sync");
}

int CZaz142Base::stopMisc() {
    return stopThread(m_miscThread, m_miscRunning, INTR_FLASH, "misc");
}
