// The part of the driver object that speaks to the driver: the five descriptors of one board, the
// single requests, the transfers and the interrupt waits.
#pragma once

#include "IZaz142Base.h"

#include <atomic>
#include <cstdint>

class CZaz142BasicIo : public IZaz142Base {
public:
    CZaz142BasicIo();
    virtual ~CZaz142BasicIo();

    int CreateDevice(int index) override;
    int ReleaseDevice() override;
    int IsDeviceCreate() override;
    int GetOpenIndex() override;
    int GetDriverVersion(void* version) override;
    int Reset(int value) override;
    int ReadMaintenance() override;
    int ReadPciCfg(unsigned offset, void* buffer, unsigned count, unsigned width) override;
    int ReadPciReg(unsigned offset, void* buffer, unsigned count, unsigned width) override;
    int WritePciReg(unsigned offset, void* buffer, unsigned count, unsigned width) override;
    int ReadFromDev(long offset, void* buffer, long size, int flag) override;
    int WriteToDev(long offset, const void* data, long size, int flag) override;
    int SendCommand(CMDHEAD* header, void* body, std::uint32_t bodyLength) override;
    int SetConfig(CMDHEAD* header, void* body, std::uint32_t bodyLength, int mode) override;
    int GetConfig(CMDHEAD* header, void* body, std::uint32_t bodyLength, int mode) override;
    int ReceiveResult(char* buffer, int size) override;

    virtual int GetDeviceId();
    virtual int ReadPciReg(unsigned offset, std::uint32_t* value);
    virtual int WritePciReg(unsigned offset, std::uint32_t value);
    virtual int ReadLog(void* buffer, int size);
    virtual int FirmLog(std::uint32_t value, std::uint32_t* out);

    // Interrupt sources, arming (1) and disarming (0), and one wait on each.
    int SetIntr(int mask, int value, int* out = nullptr);
    int ResetIntr(int mask, int value, int* out = nullptr);
    int HupIntr(int mask);
    int GetMiscFactor(std::uint32_t* factor);
    int StartResultIntr(int on);
    int StartSyncIntr(int on);
    int StartMiscIntr(int on);
    int WaitResultIntr();
    int WaitSyncIntr();
    int WaitMiscIntr();

    // Opens the driver node; the descriptor, or a negative code.
    int OpenDevice(const char* name);

protected:
    enum Source { SRC_RESULT, SRC_SYNC, SRC_MISC };
    int startIntr(Source source, int on);
    int waitIntr(Source source);
    int sourceDescriptor(Source source) const;
    void logDmaTiming(int fd, j4avio::timing_info& before, const char* name);
    int transfer(bool toBoard, long offset, void* buffer, long size);
    int failOpenStep(int number, const char* role, int* fd);
    void releaseDescriptors();

    int m_openIndex = -1;
    int m_deviceId = 0;
    bool m_timingLog = false;
    int m_top = 0;
    int m_dmaWrite = 0;
    int m_dmaRead = 0;
    int m_sync = 0;
    int m_misc = 0;
    // Armed and disarmed by the caller while a thread may be waiting on them.
    std::atomic<int> m_resultEpoll{0};
    std::atomic<int> m_syncEpoll{0};
    std::atomic<int> m_miscEpoll{0};
};
