// The library frame: the load-time core that opens the driver node and lists the boards, the library
// object of CreateJ4AvioLib with its board-wide operations, and the time-code frame alignment.
#include "CJ4AvioCore.h"

#include "AvioLog.h"

#include <j4avio_seam/DriverIoctl.h>
#include <j4avio_seam/DriverPort.h>

#include <fcntl.h>

#include <cstdio>
#include <cstring>

using j4avio::avioLog;

#define J4AVIO_EXPORT __attribute__((visibility("default")))

// Constructed in this order when the library is loaded.
CJ4AvioCore gJ4AvioCore;
CJ4LocalSync g_localSync;

// ---------------------------------------------------------------------------------------------------
// Core

CJ4AvioCore::CJ4AvioCore() {
    avioLog(LOG_INFO, "AVIO %03d:Version=%s Revision=%s", 1, J4AVIO_LIB_VERSION, J4AVIO_LIB_REVISION);
    open();
}

CJ4AvioCore::~CJ4AvioCore() {
    close();
    avioLog(LOG_INFO, "AVIO %03d:Version=%s Revision=%s", 999, J4AVIO_LIB_VERSION, J4AVIO_LIB_REVISION);
}

void CJ4AvioCore::open() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd > 0)
        j4avio::driverPort().close(m_fd);
    m_open = false;
    m_fd = 0;
    for (auto* d : m_devices)
        delete d;
    m_devices.clear();
    try {
        const std::string node = std::string("/dev/") + j4avio::AVIO_NODE_NAME;
        const int fd = j4avio::driverPort().open(node.c_str(), O_RDWR);
        m_fd = fd > 0 ? fd : 0;
        enumerate(true);
        if (m_fd >= 1)
            m_open = true;
    } catch (...) {
        m_open = false;
    }
}

void CJ4AvioCore::close() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open = false;
    if (m_fd > 0)
        j4avio::driverPort().close(m_fd);
    m_fd = 0;
    for (auto* d : m_devices)
        delete d;
    m_devices.clear();
}

int CJ4AvioCore::enumerate(bool force) {
    if (m_fd <= 0)
        return J4_ERR_NOT_READY;
    if (!m_devices.empty() && !force)
        return 0;
    for (auto*& d : m_devices) {
        delete d;
        d = nullptr;
    }
    m_devices.assign(4, nullptr);
    std::uint8_t arg[32] = {};
    if (j4avio::driverPort().ioctl(m_fd, j4avio::IOCTL_GET_BOARD_LIST, arg) != 0)
        return J4_ERR_DRIVER_REQUEST;
    arg[15] = 0;
    m_driverVersion = reinterpret_cast<const char*>(arg);
    for (int slot = 0; slot < 4; ++slot) {
        std::uint32_t word;
        memcpy(&word, arg + 16 + 4 * slot, 4);
        if (word != 0)
            m_devices[static_cast<size_t>(slot)] = J4Avio::CreateDeviceForBoard(word, slot, this);
    }
    return 0;
}

J4Avio::IJ4AvioDevice* CJ4AvioCore::device(int slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= m_devices.size())
        return nullptr;
    return m_devices[static_cast<size_t>(slot)];
}

CJ4LocalSync::CJ4LocalSync() {
    param.parameter = this;
}

// ---------------------------------------------------------------------------------------------------
// Exported functions

J4AVIO_EXPORT boost::shared_ptr<J4Avio::IJ4AvioLib> CreateJ4AvioLib(int videoFormat) {
    gJ4AvioCore.setFormat(videoFormat);
    return boost::shared_ptr<J4Avio::IJ4AvioLib>(new J4Avio::CJ4AvioLib(&gJ4AvioCore));
}

namespace J4Avio {

J4AVIO_EXPORT void printJ4AvioLibVersionKeywordChar() {
    printf("libJ4Avio_Version[%s]\n", J4AVIO_LIB_VERSION);
    fflush(stdout);
}

J4AVIO_EXPORT int callbackLocalSync(CallBackParam* param) {
    if (!param || !param->parameter || (param->field & 1))
        return 0;
    auto* sync = static_cast<CJ4LocalSync*>(param->parameter);
    std::lock_guard<std::mutex> lock(sync->counter);
    if (sync->signalled != sync->target) {
        ++sync->signalled;
        sync->cv.notify_all();
    }
    return 0;
}

const char* BoardNameOf(std::uint32_t word) {
    switch (word & 0xFFFF) {
    case J4AVIO_DEVICE_ZQM52:
        return "ZQM52";
    case J4AVIO_DEVICE_KRB510:
        return "KRB510";
    case J4AVIO_DEVICE_KRB511:
        return "KRB511";
    case J4AVIO_DEVICE_KRB512:
        return "KRB512";
    case J4AVIO_DEVICE_PXD304:
        return "PXD304";
    default:
        return "Unknown";
    }
}

// ---------------------------------------------------------------------------------------------------
// Library object

IJ4AvioDevice* CJ4AvioLib::deviceFor(const _J4AvioResource* item) {
    if (!m_core->isOpen() || !item)
        return nullptr;
    return m_core->device(item->slotNumber);
}

J4_RESULT CJ4AvioLib::GetResourceList(std::vector<_J4AvioResource>* pList) {
    if (!m_core->isOpen())
        return J4_ERR_NOT_READY;
    if (!pList)
        return J4_ERR_INVALID_ARGUMENT;
    pList->clear();
    m_core->enumerate(false);
    for (int slot = 0; slot < 4; ++slot)
        if (IJ4AvioDevice* d = m_core->device(slot))
            d->GetResourceList(pList);
    return J4_SUCCESS;
}

boost::shared_ptr<IJ4AvioSystem> CJ4AvioLib::OpenSystemResource(_J4AvioResource* pItem) {
    IJ4AvioDevice* d = deviceFor(pItem);
    return d ? d->OpenSystemResource(pItem) : boost::shared_ptr<IJ4AvioSystem>();
}

boost::shared_ptr<IJ4AvioVSync> CJ4AvioLib::OpenVSyncResource(_J4AvioResource* pItem) {
    IJ4AvioDevice* d = deviceFor(pItem);
    return d ? d->OpenVSyncResource(pItem) : boost::shared_ptr<IJ4AvioVSync>();
}

boost::shared_ptr<IJ4AvioVideo> CJ4AvioLib::OpenVideoResource(_J4AvioResource* pItem) {
    IJ4AvioDevice* d = deviceFor(pItem);
    return d ? d->OpenVideoResource(pItem) : boost::shared_ptr<IJ4AvioVideo>();
}

boost::shared_ptr<IJ4AvioCodec> CJ4AvioLib::OpenCodecResource(_J4AvioResource* pItem) {
    IJ4AvioDevice* d = deviceFor(pItem);
    return d ? d->OpenCodecResource(pItem) : boost::shared_ptr<IJ4AvioCodec>();
}

boost::shared_ptr<IJ4AvioControl> CJ4AvioLib::OpenControlResource(_J4AvioResource* pItem) {
    IJ4AvioDevice* d = deviceFor(pItem);
    return d ? d->OpenControlResource(pItem) : boost::shared_ptr<IJ4AvioControl>();
}

J4_RESULT CJ4AvioLib::ResetBoard(int slot) {
    if (!m_core->isOpen())
        return J4_ERR_NOT_READY;
    std::vector<_J4AvioResource> list;
    J4_RESULT r = GetResourceList(&list);
    if (r != 0)
        return r;
    bool marked[4] = {false, false, false, false};
    int counted = 0;
    J4_RESULT first = 0;
    auto note = [&first](J4_RESULT code) {
        if (first == 0)
            first = code;
    };
    for (auto& row : list) {
        if (row.resourceType != J4RSC_TYPE_SYSTEM || row.slotNumber > 3 || marked[row.slotNumber])
            continue;
        if (slot >= 0 && row.slotNumber != slot)
            continue;
        ++counted;
        boost::shared_ptr<IJ4AvioSystem> sys = OpenSystemResource(&row);
        if (!sys) {
            printf("Found slot:%d but cannot open resource\n", row.slotNumber);
            note(J4_ERR_OPEN_SYSTEM);
            continue;
        }
        const J4_RESULT rr = sys->ResetBoard();
        if (rr != 0) {
            printf("Reset slot:%d failed\n", row.slotNumber);
            note(rr);
        } else {
            marked[row.slotNumber] = true;
        }
    }
    if (counted == 0) {
        fflush(stdout);
        return slot >= 0 ? J4_ERR_INVALID_ARGUMENT : J4_ERR_NOT_READY;
    }
    for (auto& row : list) {
        if (row.slotNumber > 3 || !marked[row.slotNumber])
            continue;
        boost::shared_ptr<IJ4AvioSystem> sys = OpenSystemResource(&row);
        if (!sys) {
            printf("Found slot:%d but cannot open resource\n", row.slotNumber);
            note(J4_ERR_OPEN_SYSTEM);
            continue;
        }
        const J4_RESULT ri = sys->InitialiseBoard(0, m_core->format(), 0);
        if (ri != 0) {
            printf("Initilize failed slot:%d\n", row.slotNumber);
            note(ri);
        }
        marked[row.slotNumber] = false;
    }
    fflush(stdout);
    return first;
}

J4_RESULT CJ4AvioLib::SetTimeCode(cmn::timecode tcSys) {
    if (!m_core->isOpen())
        return J4_ERR_NOT_READY;
    std::vector<_J4AvioResource> list;
    J4_RESULT r = GetResourceList(&list);
    if (r != 0)
        return r;
    bool marked[4] = {false, false, false, false};
    int counted = 0;
    J4_RESULT first = 0;
    auto note = [&first](J4_RESULT code) {
        if (first == 0)
            first = code;
    };
    std::vector<boost::shared_ptr<IJ4AvioSystem>> systems;
    for (auto& row : list) {
        if (row.resourceType != J4RSC_TYPE_SYSTEM || row.slotNumber > 3 || marked[row.slotNumber])
            continue;
        ++counted;
        boost::shared_ptr<IJ4AvioSystem> sys = OpenSystemResource(&row);
        if (sys) {
            systems.push_back(sys);
            marked[row.slotNumber] = true;
        } else {
            printf("%s: Found slot:%d but cannot open resource\n", "SetTimeCode", row.slotNumber);
            note(J4_ERR_OPEN_SYSTEM);
        }
    }
    if (counted == 0) {
        fflush(stdout);
        return first != 0 ? first : J4_ERR_NOT_READY;
    }
    for (auto& row : list) {
        if (row.resourceType != J4RSC_TYPE_EVENT)
            continue;
        boost::shared_ptr<IJ4AvioVSync> vsync = OpenVSyncResource(&row);
        if (!vsync)
            continue;
        const J4_RESULT reg = vsync->SetFsync(&callbackLocalSync, &g_localSync.param, 1);
        if (reg != 0) {
            note(reg);
            continue;
        }
        try {
            std::lock_guard<std::mutex> outer(g_localSync.outer);
            std::unique_lock<std::mutex> lock(g_localSync.counter);
            const int base = g_localSync.signalled;
            g_localSync.target = base + 1;
            int timeouts = 0;
            while (g_localSync.signalled == base) {
                const auto deadline = std::chrono::system_clock::now() +
                                      j4avio::driverPort().waitLength(std::chrono::microseconds(500000));
                if (g_localSync.cv.wait_until(lock, deadline) == std::cv_status::timeout &&
                    g_localSync.signalled == base && ++timeouts == 2) {
                    printf("%s: Cannot get sync\n", "SetTimeCode");
                    note(J4_ERR_NO_SYNC);
                    break;
                }
            }
        } catch (...) {
            printf("%s: Exception wait sync\n", "SetTimeCode");
            note(J4_ERR_EXCEPTION);
        }
        const J4_RESULT un = vsync->SetFsync(&callbackLocalSync, &g_localSync.param, 0);
        if (un != 0)
            note(un);
        break;
    }
    for (auto& sys : systems) {
        const J4_RESULT rs = sys->SetSystemTC(tcSys);
        if (rs != 0) {
            printf("Cannot set system time\n");
            note(rs);
        }
    }
    fflush(stdout);
    return first;
}

J4_RESULT CJ4AvioLib::versions(std::vector<std::string>* pList, bool detailed) {
    if (!pList)
        return J4_ERR_INVALID_ARGUMENT;
    pList->clear();
    if (!m_core->isOpen())
        return J4_ERR_NOT_READY;
    pList->push_back("Driver:" + m_core->driverVersion());
    pList->push_back(std::string("Library:") + J4AVIO_LIB_VERSION);
    std::vector<_J4AvioResource> list;
    J4_RESULT r = GetResourceList(&list);
    if (r != 0)
        return r;
    bool visited[4] = {false, false, false, false};
    J4_RESULT last = 0;
    for (auto& row : list) {
        if (row.resourceType != J4RSC_TYPE_SYSTEM || row.slotNumber > 3 || visited[row.slotNumber])
            continue;
        visited[row.slotNumber] = true;
        const std::string name = BoardNameOf(row.deviceId);
        boost::shared_ptr<IJ4AvioSystem> sys = OpenSystemResource(&row);
        if (!sys) {
            pList->push_back(name + ":Open failed");
            continue;
        }
        std::vector<std::string> lines;
        last = detailed ? sys->GetVersion2(&lines) : sys->GetVersion(&lines);
        if (last != 0 && lines.empty())
            pList->push_back(name + ":Command failed");
        else
            pList->insert(pList->end(), lines.begin(), lines.end());
    }
    return last;
}

J4_RESULT CJ4AvioLib::GetVersion(std::vector<std::string>* pList) {
    return versions(pList, false);
}

J4_RESULT CJ4AvioLib::GetVersion2(std::vector<std::string>* pList) {
    return versions(pList, true);
}

} // namespace J4Avio
