// The library's process-wide core (driver node, board list, one device object per occupied slot, the
// format code), the library object handed out by CreateJ4AvioLib, and the sync object SetTimeCode uses
// to write the time code right after a frame sync.
#pragma once

#include "CJ4AvioDevice.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

constexpr const char* J4AVIO_LIB_VERSION = "01.24";
constexpr const char* J4AVIO_LIB_REVISION = "12603";

class CJ4AvioCore {
public:
    CJ4AvioCore();
    ~CJ4AvioCore();
    CJ4AvioCore(const CJ4AvioCore&) = delete;
    CJ4AvioCore& operator=(const CJ4AvioCore&) = delete;

    bool isOpen() const { return m_open; }
    int enumerate(bool force);
    // The device object of a slot (null for an empty slot or one beyond the list).
    J4Avio::IJ4AvioDevice* device(int slot);
    const std::string& driverVersion() const { return m_driverVersion; }
    int format() const { return m_format.load(std::memory_order_acquire); }
    void setFormat(int code) { m_format.store(code, std::memory_order_release); }

    // Opens the node and enumerates (the load-time step; also used by tests that install a driver
    // double after the library was loaded).
    void open();
    // Closes the node and forgets the boards (tests).
    void close();

private:
    std::mutex m_mutex;
    std::vector<J4Avio::IJ4AvioDevice*> m_devices;
    std::string m_driverVersion;
    bool m_open = false;
    int m_fd = 0;
    std::atomic<int> m_format{0};
};

extern CJ4AvioCore gJ4AvioCore;

class CJ4LocalSync {
public:
    CJ4LocalSync();
    std::mutex outer;
    std::mutex counter;
    std::condition_variable cv;
    CallBackParam param{};
    int signalled = 0;
    int target = 0;
};

extern CJ4LocalSync g_localSync;

namespace J4Avio {

class CJ4AvioLib : public IJ4AvioLib {
public:
    explicit CJ4AvioLib(CJ4AvioCore* core) : m_core(core) {}
    virtual ~CJ4AvioLib() = default;

    J4_RESULT GetResourceList(std::vector<_J4AvioResource>* pList) override;
    boost::shared_ptr<IJ4AvioSystem> OpenSystemResource(_J4AvioResource* pItem) override;
    boost::shared_ptr<IJ4AvioVSync> OpenVSyncResource(_J4AvioResource* pItem) override;
    boost::shared_ptr<IJ4AvioVideo> OpenVideoResource(_J4AvioResource* pItem) override;
    boost::shared_ptr<IJ4AvioCodec> OpenCodecResource(_J4AvioResource* pItem) override;
    boost::shared_ptr<IJ4AvioControl> OpenControlResource(_J4AvioResource* pItem) override;
    J4_RESULT ResetBoard(int slot) override;
    J4_RESULT SetTimeCode(cmn::timecode tcSys) override;
    J4_RESULT GetVersion(std::vector<std::string>* pList) override;
    J4_RESULT GetVersion2(std::vector<std::string>* pList) override;

private:
    J4Avio::IJ4AvioDevice* deviceFor(const _J4AvioResource* item);
    J4_RESULT versions(std::vector<std::string>* pList, bool detailed);
    CJ4AvioCore* m_core;
};

int callbackLocalSync(CallBackParam* param);
void printJ4AvioLibVersionKeywordChar();

// The board name of a board word's device ID ("Unknown" for any other).
const char* BoardNameOf(std::uint32_t boardWord);

} // namespace J4Avio
