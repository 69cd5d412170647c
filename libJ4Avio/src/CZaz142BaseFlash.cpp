// Board registers and flash programming of the driver object. The flash controller works on the
// board memory from offset 0 as its staging area and reports completion through the misc interrupt.
#include "CZaz142Base.h"

#include "AvioLog.h"

#include <j4avio_seam/DriverPort.h>

#include <cstdlib>
#include <cstring>

using namespace j4avio;

namespace {

constexpr unsigned REG_STATUS_A = 0x414;
constexpr unsigned REG_STATUS_B = 0x418;
constexpr unsigned REG_RESULT_COUNTER = 0x444;
constexpr unsigned REG_WRITE_PROTECT = 0x450;
constexpr unsigned REG_FLASH_CONTROL = 0x460;
constexpr unsigned REG_FLASH_START = 0x464;
constexpr unsigned REG_FLASH_ADDRESS = 0x468;
constexpr unsigned REG_FLASH_LENGTH = 0x46C;
constexpr unsigned REG_FLASH_BUS = 0x470;
constexpr int FLASH_SIZE = 0x4000000;

unsigned bankRegister(int type) {
    switch (type) {
    case 0:
        return 0x4D0;
    case 1:
        return 0x4D8;
    case 2:
        return 0x4A0;
    default:
        return 0x4A8;
    }
}

std::uint32_t flashLength(int size) {
    return (static_cast<std::uint32_t>(size) + 0x1FFFF) & 0xFFFE0000u;
}

void pauseMs(int ms) {
    driverPort().pause(std::chrono::milliseconds(ms));
}

struct AlignedCopy {
    void* p = nullptr;
    ~AlignedCopy() { free(p); }
};

} // namespace

int CZaz142Base::ReadBoardId(int* index, int* deviceId, int* status) {
    if (index)
        *index = m_openIndex;
    if (deviceId)
        *deviceId = m_deviceId;
    if (!status)
        return m_deviceId;
    std::uint32_t a = 0, b = 0;
    int r = ReadPciReg(REG_STATUS_A, &a) | ReadPciReg(REG_STATUS_B, &b);
    status[0] = 1;
    status[1] = 1;
    if (r != 0) {
        avioLog(LOG_ERR, "AVIO %03d:%s %d %x", 407, "ReadBoardId", r, m_deviceId);
        return 15;
    }
    return m_deviceId;
}

int CZaz142Base::GetResultCounter(int* count) {
    std::uint32_t value = 0;
    if (ReadPciReg(REG_RESULT_COUNTER, &value) != 0)
        return AVIO_ERR_RESULT_COUNTER;
    if (count)
        *count = static_cast<int>(value);
    return value == 0 ? AVIO_WARN_COUNTER_ZERO : 0;
}

int CZaz142Base::SetFlashUpdateBus() {
    return WritePciReg(REG_FLASH_BUS, 1u) != 0 ? AVIO_ERR_REGISTER : 0;
}

int CZaz142Base::SetZqmPpcBus() {
    return WritePciReg(REG_FLASH_BUS, 0u) != 0 ? AVIO_ERR_REGISTER : 0;
}

int CZaz142Base::IsFlashWrProtect() {
    std::uint32_t value = 0;
    if (ReadPciReg(REG_WRITE_PROTECT, &value) != 0)
        return 0;
    return value & 1;
}

int CZaz142Base::ClearDataCount(int mask) {
    int r = 0;
    if (mask & 0x4)
        r |= WritePciReg(0x4A4, 1u);
    if (mask & 0x1)
        r |= WritePciReg(0x4D4, 1u);
    if (mask & 0x2)
        r |= WritePciReg(0x4DC, 1u);
    return r;
}

int CZaz142Base::GetBank(int* count, int type) {
    std::uint32_t value = 0;
    int r = ReadPciReg(bankRegister(type), &value);
    if (r == 0 && count)
        *count = static_cast<int>(value);
    return r;
}

int CZaz142Base::SetBank(int which, int type) {
    unsigned reg = bankRegister(type) + (which == 0 ? 0 : 4);
    return WritePciReg(reg, 1u);
}

int CZaz142Base::ClearFlashUpdate() {
    try {
        std::lock_guard<std::mutex> lock(m_miscStatusMutex);
        std::uint32_t factor = 0;
        int r = GetMiscFactor(&factor);
        if (r == 0)
            m_status |= factor & (STATUS_FLASH_UPDATE | STATUS_FLASH_VERIFY);
        m_status &= ~STATUS_FLASH_UPDATE;
        return r;
    } catch (...) {
        return AVIO_ERR_EXCEPTION;
    }
}

int CZaz142Base::ClearFlashVerify() {
    try {
        std::lock_guard<std::mutex> lock(m_miscStatusMutex);
        std::uint32_t factor = 0;
        if (GetMiscFactor(&factor) == 0)
            m_status |= factor & (STATUS_FLASH_UPDATE | STATUS_FLASH_VERIFY);
        m_status &= ~STATUS_FLASH_VERIFY;
    } catch (...) {
    }
    return 0;
}

int CZaz142Base::waitFlash(std::uint32_t bit, std::condition_variable& done,
                           std::chrono::microseconds timeout) {
    try {
        std::unique_lock<std::mutex> lock(m_miscStatusMutex);
        int timeouts = 0;
        for (;;) {
            if (m_status & bit)
                return 0;
            auto deadline = std::chrono::steady_clock::now() + driverPort().waitLength(timeout);
            if (done.wait_until(lock, deadline) == std::cv_status::timeout && ++timeouts == 2)
                return 1;
        }
    } catch (...) {
        return AVIO_ERR_EXCEPTION;
    }
}

int CZaz142Base::WaitFlashUpdate(int size) {
    auto timeout = std::chrono::seconds(26) + std::chrono::seconds(25) * (size / 0x100000);
    return waitFlash(STATUS_FLASH_UPDATE, m_flashUpdateDone, timeout);
}

int CZaz142Base::WaitFlashVerify(int size) {
    auto timeout = std::chrono::seconds(6) + std::chrono::seconds(1) * (size / 0x400000);
    return waitFlash(STATUS_FLASH_VERIFY, m_flashVerifyDone, timeout);
}

int CZaz142Base::writeFlashRegisters(int control, std::uint32_t address, int size, bool pauseBeforeStart) {
    int r = WritePciReg(REG_FLASH_ADDRESS, address);
    r |= WritePciReg(REG_FLASH_LENGTH, flashLength(size));
    r |= WritePciReg(REG_FLASH_CONTROL, static_cast<std::uint32_t>(control));
    if (pauseBeforeStart)
        pauseMs(100);
    r |= WritePciReg(REG_FLASH_START, static_cast<std::uint32_t>(control));
    return r;
}

// A negative area number is refused like one above 2: its low bits would silently select another area.
static bool badFlashArea(int type, int boardId) {
    return type > 2 || type < 0 || boardId == 15;
}

int CZaz142Base::ReadFlashData(std::uint8_t* buffer, int type, int offset, int size) {
    if (size < 0 || offset < 0 || static_cast<long long>(offset) + size > FLASH_SIZE)
        return AVIO_ERR_FLASH_RANGE;
    int status[2];
    if (badFlashArea(type, ReadBoardId(nullptr, nullptr, status)))
        return AVIO_ERR_FLASH_AREA;
    int code = StartMisc(1);
    if (code == 0) {
        ClearFlashVerify();
        if (buffer)
            memset(buffer, 0, static_cast<size_t>(size));
        int staged = WriteDataToPciFromPc(buffer, 0, size, 0);
        std::uint32_t address = ((static_cast<std::uint32_t>(type) << 28) & 0x30000000u) |
                                (static_cast<std::uint32_t>(offset) & 0x0FFFFFFFu);
        int regs = writeFlashRegisters(2, address, size, false);
        if (staged != 0 || regs != 0) {
            code = AVIO_ERR_REGISTER;
        } else {
            int w = WaitFlashVerify(size);
            code = w == 1 ? AVIO_ERR_FLASH_VERIFY_TIMEOUT : w;
        }
    }
    if (code == 0) {
        int read = ReadDataFromPciToPc(buffer, 0, (size + 1023) & ~1023, 0);
        StartMisc(0);
        int w = WritePciReg(REG_FLASH_CONTROL, 0u);
        return read != 0 ? read : (w != 0 ? AVIO_ERR_REGISTER : 0);
    }
    StartMisc(0);
    WritePciReg(REG_FLASH_CONTROL, 0u);
    return code;
}

int CZaz142Base::UpdateFlashData(std::uint8_t* data, int type, int offset, int size) {
    if (size < 0 || offset < 0 || static_cast<long long>(offset) + size > FLASH_SIZE)
        return AVIO_ERR_FLASH_RANGE;
    pauseMs(100);
    int status[2];
    if (badFlashArea(type, ReadBoardId(nullptr, nullptr, status)))
        return AVIO_ERR_FLASH_AREA;
    int r = WriteDataToPciFromPc(data, 0, size, 0);
    if (r != 0)
        return r;
    pauseMs(100);
    AlignedCopy copy;
    if (posix_memalign(&copy.p, 1024, static_cast<size_t>(size) + 4096) != 0)
        return AVIO_ERR_NO_MEMORY;
    auto* staged = static_cast<std::uint8_t*>(copy.p);

    int code = 0;
    int failedStep = 0;
    // The image as the board holds it before the controller starts.
    code = ReadDataFromPciToPc(staged, 0, size, 0);
    if (code == 0 && memcmp(staged, data, static_cast<size_t>(size)) != 0)
        code = AVIO_ERR_STAGING;
    if (code != 0)
        failedStep = 5;

    if (code == 0) {
        pauseMs(100);
        StartMisc(1);
        ClearFlashUpdate();
        std::uint32_t address = (static_cast<std::uint32_t>(offset) & 0x0FFFFFFFu) |
                                ((static_cast<std::uint32_t>(type) & 3u) << 28);
        if (writeFlashRegisters(1, address, size, true) != 0) {
            code = AVIO_ERR_REGISTER;
        } else {
            int w = WaitFlashUpdate(size);
            code = w == 1 ? AVIO_ERR_FLASH_UPDATE_TIMEOUT : w;
        }
        if (code != 0)
            failedStep = 6;
    }
    if (code == 0) {
        pauseMs(100);
        ClearFlashVerify();
        memset(staged, 0, static_cast<size_t>(size));
        int z = WriteDataToPciFromPc(staged, 0, size, 0);
        int w = WritePciReg(REG_FLASH_CONTROL, 2u);
        w |= WritePciReg(REG_FLASH_START, 2u);
        if (z != 0 || w != 0) {
            code = AVIO_ERR_REGISTER;
        } else {
            int v = WaitFlashVerify(size);
            code = v == 1 ? AVIO_ERR_FLASH_VERIFY_TIMEOUT : v;
        }
        if (code != 0)
            failedStep = 7;
    }
    if (code == 0) {
        pauseMs(100);
        // What the controller read back from the flash.
        code = ReadDataFromPciToPc(staged, 0, size, 0);
        if (code == 0 && memcmp(staged, data, static_cast<size_t>(size)) != 0)
            code = AVIO_ERR_FLASH_READBACK;
    }
    if (failedStep == 5)
        pauseMs(300);
    else if (failedStep == 6)
        pauseMs(200);
    else if (failedStep == 7)
        pauseMs(100);
    StartMisc(0);
    int w = WritePciReg(REG_FLASH_CONTROL, 0u);
    if (code != 0)
        return code;
    return w != 0 ? AVIO_ERR_REGISTER : 0;
}
