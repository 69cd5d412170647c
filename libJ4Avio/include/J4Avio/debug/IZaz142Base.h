// The per-board driver object's interface, in slot order, public so that diagnostic tools reach a board
// through GetDebugIf. It has no virtual destructor: objects are destroyed through DeleteInterface.
#pragma once

#include <J4Avio/J4AvioDef.h>

#include <cstdint>

namespace j4avio {
struct CMDHEAD;
}
using j4avio::CMDHEAD;

class IZaz142Base {
public:
    virtual int DeleteInterface() = 0;
    virtual int CreateDevice(int index) = 0;
    virtual int ReleaseDevice() = 0;
    virtual int IsDeviceCreate() = 0;
    virtual int GetOpenIndex() = 0;
    virtual int GetDriverVersion(void* version) = 0;
    virtual int Reset(int value) = 0;
    virtual int ReadMaintenance() = 0;
    virtual int ReadPciCfg(unsigned offset, void* buffer, unsigned count, unsigned width) = 0;
    virtual int ReadPciReg(unsigned offset, void* buffer, unsigned count, unsigned width) = 0;
    virtual int WritePciReg(unsigned offset, void* buffer, unsigned count, unsigned width) = 0;
    virtual int ReadFromDev(long offset, void* buffer, long size, int flag) = 0;
    virtual int WriteToDev(long offset, const void* data, long size, int flag) = 0;
    virtual int SendCommand(CMDHEAD* header, void* body, std::uint32_t bodyLength) = 0;
    virtual int SetConfig(CMDHEAD* header, void* body, std::uint32_t bodyLength, int mode) = 0;
    virtual int GetConfig(CMDHEAD* header, void* body, std::uint32_t bodyLength, int mode) = 0;
    virtual int ReceiveResult(char* buffer, int size) = 0;
    virtual int ReadBoardId(int* index, int* deviceId, int* status) = 0;
    virtual int ResetBoard() = 0;
    virtual int GetFrameLog(std::uint8_t* buffer, int size) = 0;
    virtual int ReadDataFromPciToPc(std::uint8_t* buffer, int offset, int size, int flag) = 0;
    virtual int WriteDataToPciFromPc(std::uint8_t* data, int offset, int size, int flag) = 0;
    virtual int SetCommand(CMDHEAD* header, void* body, std::uint32_t bodyLength) = 0;
    virtual int SetCommand(int unused, const char* format, ...) __attribute__((format(printf, 3, 4))) = 0;
    virtual int GetResult(int* code, char* buffer, int size) = 0;
    virtual int GetResultCounter(int* count) = 0;
    virtual int SetFlashUpdateBus() = 0;
    virtual int SetZqmPpcBus() = 0;
    virtual int UpdateFlashData(std::uint8_t* data, int type, int offset, int size) = 0;
    virtual int ReadFlashData(std::uint8_t* buffer, int type, int offset, int size) = 0;
    virtual int IsFlashWrProtect() = 0;
    virtual int SetFsyncCallback(CALLBACKFUNC func, CallBackParam* param) = 0;
    virtual int SetRsltCallBack(CALLBACKFUNC func, CallBackParam* param) = 0;
    virtual int ClearDataCount(int mask) = 0;
    virtual int GetBank(int* count, int type) = 0;
    virtual int SetBank(int which, int type) = 0;
    virtual int ToWrFirmLog(std::uint32_t value, std::uint32_t* out) = 0;

protected:
    ~IZaz142Base() = default;
};

// Result codes of the driver object.
constexpr int AVIO_ERR_OPEN = static_cast<int>(0x80000001);
constexpr int AVIO_ERR_RESULT_COUNTER = static_cast<int>(0x81000001);
constexpr int AVIO_ERR_REGISTER = static_cast<int>(0x81000002);
constexpr int AVIO_ERR_DMA_READ_ARGS = static_cast<int>(0x81000003);
constexpr int AVIO_ERR_DMA_WRITE_ARGS = static_cast<int>(0x81000004);
constexpr int AVIO_ERR_COMMAND_REFUSED = static_cast<int>(0x82000002);
constexpr int AVIO_ERR_RESULT_READ = static_cast<int>(0x82000003);
constexpr int AVIO_ERR_STAGING = static_cast<int>(0x82000006);
constexpr int AVIO_ERR_FLASH_UPDATE_TIMEOUT = static_cast<int>(0x82000007);
constexpr int AVIO_ERR_FLASH_VERIFY_TIMEOUT = static_cast<int>(0x82000008);
constexpr int AVIO_ERR_FLASH_READBACK = static_cast<int>(0x82000009);
constexpr int AVIO_ERR_NO_MEMORY = static_cast<int>(0x8200000B);
constexpr int AVIO_ERR_FLASH_AREA = static_cast<int>(0x8200000C);
constexpr int AVIO_ERR_TOP_NOT_OPEN = static_cast<int>(0x8200000F);
constexpr int AVIO_ERR_FLASH_RANGE = static_cast<int>(0x82000013);
constexpr int AVIO_WARN_COUNTER_ZERO = 0x42000001;
constexpr int AVIO_ERR_CALLBACK_PARAM = static_cast<int>(0x88000007);
constexpr int AVIO_ERR_EXCEPTION = static_cast<int>(0x8800000F);
constexpr int AVIO_ERR_DRIVER = static_cast<int>(0xC0000014);
constexpr int AVIO_ERR_INTERRUPT = static_cast<int>(0xC0000015);
