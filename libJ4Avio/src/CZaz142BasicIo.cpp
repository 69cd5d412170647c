#include "CZaz142BasicIo.h"

#include "AvioLog.h"
#include "ErrorCount.h"

#include <j4avio_seam/DriverPort.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

using namespace j4avio;

namespace {

DriverPort& port() {
    return driverPort();
}

void* valueArg(long value) {
    return reinterpret_cast<void*>(value);
}

// The epoll waits of the library are one second long (shortened by a test's driver double).
int oneSecondMs() {
    auto us = port().waitLength(std::chrono::milliseconds(1000)).count();
    long ms = static_cast<long>((us + 999) / 1000);
    return ms < 1 ? 1 : static_cast<int>(ms);
}

} // namespace

CZaz142BasicIo::CZaz142BasicIo() = default;

CZaz142BasicIo::~CZaz142BasicIo() {
    CZaz142BasicIo::ReleaseDevice();
}

int CZaz142BasicIo::OpenDevice(const char* name) {
    if (!name)
        return -2;
    char path[256];
    snprintf(path, sizeof path, "/dev/%s", name);
    int fd = port().open(path, O_RDWR);
    if (fd < 0) {
        int e = errno;
        avioLog(LOG_WARNING, "AVIO %03d:Cannot open %s %d %s", 301, path, e, strerror(e));
        return AVIO_ERR_OPEN;
    }
    if (fd == 0) {
        avioLog(LOG_WARNING, "AVIO %03d:File descriptor 0 may be wrong %s", 301, path);
        port().close(0);
        return AVIO_ERR_OPEN;
    }
    return fd;
}

int CZaz142BasicIo::failOpenStep(int number, const char* role, int* fd) {
    int e = errno;
    if (fd && *fd > 0)
        port().close(*fd);
    if (fd)
        *fd = 0;
    avioLog(LOG_ERR, "AVIO %03d:Cannot select %s device %x %s", number, role, AVIO_ERR_OPEN, strerror(e));
    ReleaseDevice();
    return AVIO_ERR_OPEN;
}

int CZaz142BasicIo::CreateDevice(int index) {
    int fd = OpenDevice(AVIO_NODE_NAME);
    if (fd < 0)
        return failOpenStep(402, "Top", nullptr);
    m_top = fd;
    device_info info{};
    info.index = index;
    if (port().ioctl(m_top, IOCTL_GET_DEVICE_INFO, &info) < 0) {
        avioLog(LOG_ERR, "AVIO %03d:Cannot get device info %s", 401, strerror(errno));
        return failOpenStep(402, "Top", &m_top);
    }
    m_deviceId = info.deviceId;
    SelectArgs select{index, ROLE_TOP};
    int r = port().ioctl(m_top, IOCTL_SELECT_DEVICE, &select);
    if (r < 0)
        return failOpenStep(402, "Top", &m_top);
    if (r > 0) {
        ReleaseDevice();
        return r;
    }

    struct Step {
        int* fd;
        int role;
        int number;
        const char* name;
    };
    const Step steps[] = {
        {&m_dmaWrite, ROLE_DMA_WRITE, 403, "DMA Write"},
        {&m_dmaRead, ROLE_DMA_READ, 404, "DMA Read"},
        {&m_sync, ROLE_SYNC, 405, "Sync"},
        {&m_misc, ROLE_MISC, 406, "Misc"},
    };
    for (const Step& step : steps) {
        int d = OpenDevice(AVIO_NODE_NAME);
        if (d < 0)
            return failOpenStep(step.number, step.name, nullptr);
        *step.fd = d;
        SelectArgs args{index, step.role};
        if (port().ioctl(d, IOCTL_SELECT_DEVICE, &args) < 0)
            return failOpenStep(step.number, step.name, step.fd);
    }

    timing_info timing{};
    if (m_top > 0 && port().ioctl(m_top, IOCTL_GET_TIMING, &timing) == 0)
        m_timingLog = true;
    m_openIndex = index;
    return 0;
}

void CZaz142BasicIo::releaseDescriptors() {
    for (int* fd : {&m_dmaWrite, &m_dmaRead, &m_sync, &m_misc, &m_top}) {
        if (*fd > 0)
            port().close(*fd);
        *fd = 0;
    }
}

int CZaz142BasicIo::ReleaseDevice() {
    if (IsDeviceCreate())
        SetIntr(INTR_ALL, 0);
    StartSyncIntr(0);
    StartMiscIntr(0);
    StartResultIntr(0);
    releaseDescriptors();
    m_openIndex = -1;
    return 0;
}

int CZaz142BasicIo::IsDeviceCreate() {
    return m_top > 0 && m_dmaWrite > 0 && m_dmaRead > 0 ? 1 : 0;
}
int CZaz142BasicIo::GetOpenIndex() {
    return m_openIndex;
}
int CZaz142BasicIo::GetDeviceId() {
    return m_deviceId;
}
int CZaz142BasicIo::GetDriverVersion(void*) {
    return 0;
}

int CZaz142BasicIo::Reset(int value) {
    if (m_top <= 0)
        return AVIO_ERR_TOP_NOT_OPEN;
    int r = port().ioctl(m_top, IOCTL_RESET_BOARD, valueArg(value));
    if (r < 0) {
        avioLog(LOG_WARNING, "AVIO %03d:Failed ioctl IOCTL_RESET_BOARD %x %s", 307, AVIO_ERR_DRIVER,
                strerror(errno));
        return AVIO_ERR_DRIVER;
    }
    return r;
}

int CZaz142BasicIo::ReadMaintenance() {
    if (m_top <= 0)
        return AVIO_ERR_TOP_NOT_OPEN;
    return port().ioctl(m_top, IOCTL_RD_MAINTENANCE, valueArg(-1));
}

int CZaz142BasicIo::ReadPciCfg(unsigned offset, void* buffer, unsigned count, unsigned width) {
    IoAccess access{offset, buffer, width, count};
    if (port().ioctl(m_top, IOCTL_RD_PCI_CFG, &access) < 0) {
        avioLog(LOG_WARNING, "AVIO %03d:Failed ioctl IOCTL_RD_PCI_CFG %x %s", 308, AVIO_ERR_DRIVER,
                strerror(errno));
        return AVIO_ERR_DRIVER;
    }
    return 0;
}

int CZaz142BasicIo::ReadPciReg(unsigned offset, void* buffer, unsigned count, unsigned width) {
    IoAccess access{offset, buffer, width, count};
    if (port().ioctl(m_top, IOCTL_RD_BAR0_REG, &access) < 0) {
        avioLog(LOG_WARNING, "AVIO %03d:Failed ioctl IOCTL_RD_BAR0_REG %x %s", 309, AVIO_ERR_DRIVER,
                strerror(errno));
        return AVIO_ERR_DRIVER;
    }
    return 0;
}

int CZaz142BasicIo::WritePciReg(unsigned offset, void* buffer, unsigned count, unsigned width) {
    IoAccess access{offset, buffer, width, count};
    if (port().ioctl(m_top, IOCTL_WR_BAR0_REG, &access) < 0) {
        avioLog(LOG_WARNING, "AVIO %03d:Failed ioctl IOCTL_WR_BAR0_REG %x %s", 310, AVIO_ERR_DRIVER,
                strerror(errno));
        return AVIO_ERR_DRIVER;
    }
    return 0;
}

int CZaz142BasicIo::ReadPciReg(unsigned offset, std::uint32_t* value) {
    return ReadPciReg(offset, value, 1, 4);
}

int CZaz142BasicIo::WritePciReg(unsigned offset, std::uint32_t value) {
    return WritePciReg(offset, &value, 1, 4);
}

int CZaz142BasicIo::ReadLog(void* buffer, int size) {
    IoAccess access{0, buffer, 1, static_cast<std::uint64_t>(size)};
    int r = port().ioctl(m_top, IOCTL_RD_LOG, &access);
    if (r < 0) {
        avioLog(LOG_WARNING, "AVIO %03d:Failed ioctl IOCTL_RD_LOG %x %s", 311, AVIO_ERR_DRIVER,
                strerror(errno));
        return AVIO_ERR_DRIVER;
    }
    return r;
}

int CZaz142BasicIo::FirmLog(std::uint32_t value, std::uint32_t* out) {
    IntrArgs args{static_cast<std::int32_t>(value), 0};
    int r = port().ioctl(m_top, IOCTL_FIRM_LOG, &args);
    if (out)
        *out = static_cast<std::uint32_t>(args.value);
    return r;
}

int CZaz142BasicIo::SendCommand(CMDHEAD* header, void* body, std::uint32_t bodyLength) {
    CommandArgs args{header, body, bodyLength, 1};
    if (port().ioctl(m_top, IOCTL_WR_COMMAND, &args) >= 0)
        return 0;
    int e = errno;
    static const char* const names[] = {"ZQM52", "KRB510", "KRB511", "KRB512"};
    unsigned counter = static_cast<unsigned>(m_deviceId) - 0x7500u;
    if (counter < 4) {
        J4Avio::J4IncErrorCount(counter);
        avioLog(LOG_WARNING, "AVIO %03d:Failed ioctl IOCTL_WR_COMMAND %x %s(%s)%p", 315, AVIO_ERR_DRIVER,
                strerror(e), names[counter], static_cast<void*>(this));
    } else {
        avioLog(LOG_WARNING, "AVIO %03d:Failed ioctl IOCTL_WR_COMMAND %x %s(%x)%p", 315, AVIO_ERR_DRIVER,
                strerror(e), m_deviceId, static_cast<void*>(this));
    }
    return AVIO_ERR_DRIVER;
}

int CZaz142BasicIo::SetConfig(CMDHEAD* header, void* body, std::uint32_t bodyLength, int mode) {
    CommandArgs args{header, body, bodyLength, mode};
    if (port().ioctl(m_top, IOCTL_SET_CONFIG, &args) < 0) {
        avioLog(LOG_WARNING, "AVIO %03d:Failed ioctl IOCTL_SET_CONFIG %x %s", 317, AVIO_ERR_DRIVER,
                strerror(errno));
        return AVIO_ERR_DRIVER;
    }
    return 0;
}

int CZaz142BasicIo::GetConfig(CMDHEAD* header, void* body, std::uint32_t bodyLength, int mode) {
    CommandArgs args{header, body, bodyLength, mode};
    if (port().ioctl(m_top, IOCTL_GET_CONFIG, &args) < 0) {
        avioLog(LOG_WARNING, "AVIO %03d:Failed ioctl IOCTL_GET_CONFIG %x %s", 316, AVIO_ERR_DRIVER,
                strerror(errno));
        return AVIO_ERR_DRIVER;
    }
    return 0;
}

int CZaz142BasicIo::ReceiveResult(char* buffer, int size) {
    IoAccess access{0, buffer, 4, static_cast<std::uint64_t>(size)};
    if (port().ioctl(m_top, IOCTL_RD_RESULT, &access) < 0) {
        int e = errno;
        // Nothing pending: the ordinary end of every drain, never logged.
        if (e != ENOBUFS)
            avioLog(LOG_WARNING, "AVIO %03d:Failed ioctl IOCTL_RD_RESULT %x %s %d", 318, AVIO_ERR_DRIVER,
                    strerror(e), size);
        return AVIO_ERR_DRIVER;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Transfers

int CZaz142BasicIo::ReadFromDev(long offset, void* buffer, long size, int) {
    return transfer(false, offset, buffer, size);
}

int CZaz142BasicIo::WriteToDev(long offset, const void* data, long size, int) {
    return transfer(true, offset, const_cast<void*>(data), size);
}

int CZaz142BasicIo::transfer(bool toBoard, long offset, void* buffer, long size) {
    int fd = toBoard ? m_dmaWrite : m_dmaRead;
    const char* name = toBoard ? "Write" : "Read";
    if (port().lseek(fd, offset, SEEK_SET) < 0) {
        avioLog(LOG_WARNING, "AVIO %03d:Failed lseek %x %s", 302, AVIO_ERR_DRIVER, strerror(errno));
        return AVIO_ERR_DRIVER;
    }
    timing_info before{};
    if (m_timingLog && port().ioctl(fd, IOCTL_GET_TIMING, &before) != 0)
        before = timing_info{};
    ssize_t n = toBoard ? port().write(fd, buffer, static_cast<size_t>(size))
                        : port().read(fd, buffer, static_cast<size_t>(size));
    if (n < 0) {
        int e = errno;
        if (toBoard)
            avioLog(LOG_WARNING, "AVIO %03d:Failed write %x %s", 304, AVIO_ERR_DRIVER, strerror(e));
        else
            avioLog(LOG_WARNING, "AVIO %03d:Failed read %x %s", 303, AVIO_ERR_DRIVER, strerror(e));
        if (m_timingLog) {
            before.logLevel = 5;
            logDmaTiming(fd, before, name);
        }
        return AVIO_ERR_DRIVER;
    }
    if (n != size) {
        // A transfer that moved fewer bytes than asked leaves part of the destination stale: it is a
        // failure, not a success.
        avioLog(LOG_WARNING, "AVIO %03d:Short %s %x %zd of %ld", toBoard ? 304 : 303, name, AVIO_ERR_DRIVER,
                n, size);
        return AVIO_ERR_DRIVER;
    }
    if (m_timingLog)
        logDmaTiming(fd, before, name);
    return 0;
}

void CZaz142BasicIo::logDmaTiming(int fd, timing_info& b, const char* name) {
    if (b.deviceId == 0x7501 && b.logLevel <= 4)
        return;
    timing_info a{};
    if (port().ioctl(fd, IOCTL_GET_TIMING, &a) != 0)
        return;
    if (b.field1Time > b.field2Time) {
        avioLog(LOG_INFO, "AVIO %03d:DMA %s F2 %d F1 %d start %d end %d Dev=%04x", 212, name,
                static_cast<int>(b.field2Time - b.field1Time), 0, static_cast<int>(b.now - b.field1Time),
                static_cast<int>(a.now - b.field1Time), b.deviceId);
    } else if (a.field1Time > a.field2Time) {
        avioLog(LOG_INFO, "AVIO %03d:DMA %s F2 %lld start %lld F1 %lld end %lld Dev=%04x", 212, name, 0LL,
                static_cast<long long>(b.now - b.field2Time),
                static_cast<long long>(a.field1Time - a.field2Time),
                static_cast<long long>(a.now - a.field2Time), b.deviceId);
    } else if (b.logLevel > 4) {
        avioLog(LOG_INFO, "AVIO %03d:DMA %s In  F1(%d) %lld F2(%d) %lld now %lld Dev=%04x", 212, name,
                b.field1Count, static_cast<long long>(b.field1Time), b.field2Count,
                static_cast<long long>(b.field2Time), static_cast<long long>(b.now), b.deviceId);
        avioLog(LOG_INFO, "AVIO %03d:DMA %s Out F1(%d) %lld F2(%d) %lld now %lld Dev=%04x", 212, name,
                a.field1Count, static_cast<long long>(a.field1Time), a.field2Count,
                static_cast<long long>(a.field2Time), static_cast<long long>(a.now), b.deviceId);
    }
}

// ---------------------------------------------------------------------------------------------------
// Interrupts

int CZaz142BasicIo::SetIntr(int mask, int value, int* out) {
    if (m_top <= 0)
        return AVIO_ERR_TOP_NOT_OPEN;
    IntrArgs args{mask, value};
    if (port().ioctl(m_top, IOCTL_SET_INTR, &args) < 0) {
        avioLog(LOG_WARNING, "AVIO %03d:Failed ioctl IOCTL_SET_INTR %x %s", 312, AVIO_ERR_DRIVER,
                strerror(errno));
        return AVIO_ERR_DRIVER;
    }
    if (out)
        *out = args.mask;
    return 0;
}

int CZaz142BasicIo::ResetIntr(int mask, int value, int* out) {
    if (m_top <= 0)
        return AVIO_ERR_TOP_NOT_OPEN;
    IntrArgs args{mask, value};
    if (port().ioctl(m_top, IOCTL_RESET_INTR, &args) < 0) {
        avioLog(LOG_WARNING, "AVIO %03d:Failed ioctl IOCTL_RESET_INTR %x %s", 306, AVIO_ERR_DRIVER,
                strerror(errno));
        return AVIO_ERR_DRIVER;
    }
    if (out)
        *out = args.mask;
    return 0;
}

int CZaz142BasicIo::HupIntr(int mask) {
    int fd = mask == INTR_RESULT ? m_top : mask == INTR_FSYNC ? m_sync : m_misc;
    IntrArgs args{mask, 0};
    if (port().ioctl(fd, IOCTL_HUP_INTR, &args) < 0) {
        const char* line = mask == INTR_RESULT  ? "AVIO %03d:Failed ioctl IOCTL_HUP_INTR INTR_RESULT %x %s"
                           : mask == INTR_FSYNC ? "AVIO %03d:Failed ioctl IOCTL_HUP_INTR INTR_FSYNC %x %s"
                                                : "AVIO %03d:Failed ioctl IOCTL_HUP_INTR INTR_FLASH_ %x %s";
        avioLog(LOG_WARNING, line, 313, AVIO_ERR_DRIVER, strerror(errno));
        return AVIO_ERR_DRIVER;
    }
    return 0;
}

int CZaz142BasicIo::GetMiscFactor(std::uint32_t* factor) {
    std::uint32_t words[2] = {0, 0};
    if (port().ioctl(m_misc, IOCTL_GET_MISC_FACTOR, words) < 0) {
        avioLog(LOG_WARNING, "AVIO %03d:Failed ioctl IOCTL_GET_MISC_FACTOR %x %s", 314, AVIO_ERR_DRIVER,
                strerror(errno));
        return AVIO_ERR_DRIVER;
    }
    if (factor)
        *factor = words[0];
    return 0;
}

int CZaz142BasicIo::sourceDescriptor(Source source) const {
    return source == SRC_RESULT ? m_top : source == SRC_SYNC ? m_sync : m_misc;
}

int CZaz142BasicIo::startIntr(Source source, int on) {
    std::atomic<int>& epoll = source == SRC_RESULT ? m_resultEpoll
                              : source == SRC_SYNC ? m_syncEpoll
                                                   : m_miscEpoll;
    const int mask = source == SRC_RESULT ? INTR_RESULT : source == SRC_SYNC ? INTR_FSYNC : INTR_FLASH;
    const char* line = source == SRC_RESULT ? "AVIO %03d:Failed to prepare result interrupt epoll %x %s"
                       : source == SRC_SYNC ? "AVIO %03d:Failed to prepare Vsync interrupt epoll %x %s"
                                            : "AVIO %03d:Failed to prepare Misc interrupt epoll %x %s";
    const int number = source == SRC_RESULT ? 408 : source == SRC_SYNC ? 409 : 410;
    const int fd = sourceDescriptor(source);
    if (on) {
        if (epoll.load() != 0)
            return 0;
        if (fd <= 0)
            return AVIO_ERR_INTERRUPT;
        int ep = port().epollCreate(1);
        if (ep <= 0)
            return AVIO_ERR_INTERRUPT;
        epoll.store(ep);
        SetIntr(mask, 1);
        epoll_event ev{};
        ev.events = EPOLLIN | EPOLLPRI | EPOLLOUT | EPOLLRDHUP | EPOLLET;
        ev.data.fd = fd;
        if (port().epollCtl(ep, EPOLL_CTL_ADD, fd, &ev) != 0) {
            avioLog(LOG_ERR, line, number, AVIO_ERR_INTERRUPT, strerror(errno));
            epoll.store(0);
            port().close(ep);
            return AVIO_ERR_INTERRUPT;
        }
        return 0;
    }
    int ep = epoll.load();
    if (ep == 0)
        return 0;
    // The result source stays enabled until the board is released.
    if (source != SRC_RESULT)
        SetIntr(mask, 0);
    HupIntr(mask);
    port().pause(std::chrono::milliseconds(4));
    int r = port().epollCtl(ep, EPOLL_CTL_DEL, fd, nullptr);
    int e = errno;
    epoll.store(0);
    port().close(ep);
    if (r != 0) {
        avioLog(LOG_ERR, line, number, AVIO_ERR_INTERRUPT, strerror(e));
        return AVIO_ERR_INTERRUPT;
    }
    return 0;
}

int CZaz142BasicIo::StartResultIntr(int on) {
    return startIntr(SRC_RESULT, on);
}
int CZaz142BasicIo::StartSyncIntr(int on) {
    return startIntr(SRC_SYNC, on);
}
int CZaz142BasicIo::StartMiscIntr(int on) {
    return startIntr(SRC_MISC, on);
}

int CZaz142BasicIo::waitIntr(Source source) {
    int ep = (source == SRC_RESULT ? m_resultEpoll : source == SRC_SYNC ? m_syncEpoll : m_miscEpoll).load();
    if (ep == 0)
        return -3;
    epoll_event ev{};
    int n = port().epollWait(ep, &ev, 1, oneSecondMs());
    if (n <= 0) {
        int e = errno;
        if (source == SRC_RESULT) {
            if (n < 0)
                avioLog(LOG_INFO, "AVIO %03d:WaitResultIntr epoll %x %s", 326, n, strerror(e));
        } else if (source == SRC_SYNC) {
            avioLog(LOG_INFO, "AVIO %03d:WaitSyncIntr epoll %x %d %s %d %p %d", 327, n, n < 0 ? e : 0,
                    n < 0 ? strerror(e) : "timeout", ep, static_cast<void*>(this), m_sync);
        } else if (n < 0) {
            avioLog(LOG_INFO, "AVIO %03d:WaitMiscIntr epoll %x %d %s %d %p %d", 328, n, e, strerror(e), ep,
                    static_cast<void*>(this), m_misc);
        }
        return -2;
    }
    if (ev.events & (EPOLLHUP | EPOLLRDHUP))
        return -1;
    int r = 0;
    if (ev.events & (EPOLLIN | EPOLLPRI))
        r |= 1;
    if (ev.events & EPOLLOUT)
        r |= 2;
    return r;
}

int CZaz142BasicIo::WaitResultIntr() {
    return waitIntr(SRC_RESULT);
}
int CZaz142BasicIo::WaitSyncIntr() {
    return waitIntr(SRC_SYNC);
}
int CZaz142BasicIo::WaitMiscIntr() {
    return waitIntr(SRC_MISC);
}
