// The driver object as the rest of the library uses it: the driver requests of CZaz142BasicIo plus
// the result, frame-sync and misc threads, the callbacks they run, the locks, the command retries,
// the board registers and the flash programming.
#pragma once

#include "AvioThread.h"
#include "CZaz142BasicIo.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

class CZaz142Base : public CZaz142BasicIo {
public:
    CZaz142Base();
    ~CZaz142Base() override;

    int DeleteInterface() override;
    int CreateDevice(int index) override;
    int ReleaseDevice() override;
    int ReadBoardId(int* index, int* deviceId, int* status) override;
    int ResetBoard() override;
    int GetFrameLog(std::uint8_t* buffer, int size) override;
    int ReadDataFromPciToPc(std::uint8_t* buffer, int offset, int size, int flag) override;
    int WriteDataToPciFromPc(std::uint8_t* data, int offset, int size, int flag) override;
    int SetCommand(CMDHEAD* header, void* body, std::uint32_t bodyLength) override;
    int SetCommand(int unused, const char* format, ...) override __attribute__((format(printf, 3, 4)));
    int GetResult(int* code, char* buffer, int size) override;
    int GetResultCounter(int* count) override;
    int SetFlashUpdateBus() override;
    int SetZqmPpcBus() override;
    int UpdateFlashData(std::uint8_t* data, int type, int offset, int size) override;
    int ReadFlashData(std::uint8_t* buffer, int type, int offset, int size) override;
    int IsFlashWrProtect() override;
    int SetFsyncCallback(CALLBACKFUNC func, CallBackParam* param) override;
    int SetRsltCallBack(CALLBACKFUNC func, CallBackParam* param) override;
    int ClearDataCount(int mask) override;
    int GetBank(int* count, int type) override;
    int SetBank(int which, int type) override;
    int ToWrFirmLog(std::uint32_t value, std::uint32_t* out) override;

    using CZaz142BasicIo::ReadPciReg;
    using CZaz142BasicIo::WritePciReg;

    // Flash helpers (also used by the tests).
    int ClearFlashUpdate();
    int ClearFlashVerify();
    int WaitFlashUpdate(int size);
    int WaitFlashVerify(int size);
    int StartMisc(int on);

    static int DefaultResultProc(CallBackParam* param);

    static constexpr std::uint32_t STATUS_FLASH_UPDATE = 0x08;
    static constexpr std::uint32_t STATUS_FLASH_VERIFY = 0x10;

private:
    void ResultProc();
    void FsyncProc();
    void MiscProc();
    int stopResult();
    int stopFsync();
    int stopMisc();
    int stopThread(j4avio::AvioThread& thread, std::atomic<bool>& running, int hupMask, const char* name);
    int waitFlash(std::uint32_t bit, std::condition_variable& done, std::chrono::microseconds timeout);
    int writeFlashRegisters(int control, std::uint32_t address, int size, bool pauseBeforeStart);

    j4avio::AvioThread m_resultThread;
    j4avio::AvioThread m_fsyncThread;
    j4avio::AvioThread m_miscThread;
    std::condition_variable m_flashUpdateDone;
    std::condition_variable m_flashVerifyDone;
    std::mutex m_miscStatusMutex;
    std::mutex m_dmaWriteMutex;
    std::mutex m_dmaReadMutex;
    std::mutex m_resultReadMutex;
    std::mutex m_commandSendMutex;
    std::mutex m_resultCallbackMutex;
    CALLBACKFUNC m_resultCallback;
    CallBackParam* m_resultParam;
    CALLBACKFUNC m_fsyncCallback = nullptr;
    CallBackParam* m_fsyncParam = nullptr;
    CallBackParam m_defaultParam{};
    std::uint32_t m_status = 0; // guarded by m_miscStatusMutex
    std::atomic<bool> m_resultRunning{false};
    std::atomic<bool> m_fsyncRunning{false};
    std::atomic<bool> m_miscRunning{false};
};
