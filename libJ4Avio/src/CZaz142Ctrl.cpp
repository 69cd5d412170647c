#include "CZaz142Ctrl.h"

#include "AvioLog.h"
#include "ErrorCount.h"

#include <j4avio_seam/DriverPort.h>

#include <cstdio>
#include <cstring>

using j4avio::avioLog;

namespace {
constexpr int ERR_NO_MANAGER = static_cast<int>(0x8800000B);
constexpr int ERR_EXCEPTION = static_cast<int>(0x8800000F);
constexpr int EXIT_FLAG = static_cast<int>(0x80000000u);
} // namespace

IZaz142Ctrl* CreateCtrlInstance(CApiMgr*) {
    try {
        return new CZaz142Ctrl();
    } catch (...) {
        return nullptr;
    }
}

int CBoardApi::initialise() {
    m_driver = CreateZaz142DrvInterface();
    return m_driver ? 0 : static_cast<int>(0x88000001);
}

CZaz142Ctrl::CZaz142Ctrl() {
    m_param.parameter = this;
    m_lastReport = j4avio::driverPort().nowMicros();
    m_analysis.start([this] { analysisResult(); });
}

CZaz142Ctrl::~CZaz142Ctrl() {
    // No new intake after this returns (the driver waits for a running one).
    if (m_driver)
        m_driver->SetRsltCallBack(nullptr, nullptr);
    {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_wakeFlags |= EXIT_FLAG;
        m_wakeCv.notify_all();
    }
    bool joined = j4avio::boundedStop(m_analysis, [this] {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_wakeFlags |= EXIT_FLAG;
        m_wakeCv.notify_all();
    });
    if (!joined) {
        printf("EXIT_CTRL_RSLT_THREAD_ERR\n");
        fflush(stdout);
        m_analysis.join();
    }
    delete m_builder;
    m_builder = nullptr;
    delete m_system;
    m_system = nullptr;
    if (m_driver)
        m_driver->DeleteInterface();
    m_driver = nullptr;
}

int CZaz142Ctrl::DeleteInstance() {
    delete this;
    return 0;
}

int CZaz142Ctrl::initialise(int boardIndex) {
    try {
        if (CBoardApi::initialise() != 0) {
            m_driver = nullptr;
            return static_cast<int>(0x88000001);
        }
        // Made before the board opens: the builder's board byte is 0xFF.
        m_builder = new CCmdPkt(m_driver, m_driver->GetOpenIndex());
        m_system = new CSystemMng(m_builder, m_driver);
        int opened = m_system->changeBoard(boardIndex);
        if (opened < 0)
            return opened;
        int r = m_driver->SetRsltCallBack(&CZaz142Ctrl::getResultByInterrupt, &m_param);
        if (r != 0)
            return r;
        r = m_system->initialise();
        if (r != 0)
            return r;
        return opened;
    } catch (...) {
        return ERR_EXCEPTION;
    }
}

// ---------------------------------------------------------------------------------------------------
// Result intake (on the driver object's result thread)

int CZaz142Ctrl::getResultByInterrupt(CallBackParam* param) {
    if (!param || !param->parameter)
        return static_cast<int>(0x88000007);
    try {
        static_cast<CZaz142Ctrl*>(param->parameter)->intake();
    } catch (...) {
        return ERR_EXCEPTION;
    }
    return 0;
}

void CZaz142Ctrl::intake() {
    bool lastStored = true;
    for (;;) {
        ResultPacket* packet = nullptr;
        if (m_pool.getFree(&packet) != 0) {
            // The results not read stay in the driver for a later intake.
            avioLog(LOG_WARNING, "AVIO %03d:Packet buffer full %s", 330, "interruptProc");
            return;
        }
        int code = 0;
        if (m_driver->GetResult(&code, reinterpret_cast<char*>(packet->data), sizeof packet->data) != 0) {
            m_pool.setFree(packet);
            if (m_builder)
                m_builder->DeviceCheck();
            return;
        }
        if (m_builder)
            errorCounterReport();
        int r = storeResultPacket(packet);
        if (r != 0) {
            if (lastStored && m_builder) {
                std::uint32_t words[64] = {};
                words[1] = 0x4552524F;
                words[4] = 0x08000001;
                words[5] = static_cast<std::uint32_t>(r);
                char notification[256];
                memcpy(notification, words, sizeof notification);
                notification[0] = static_cast<char>(0xFF);
                m_builder->SysLog(notification);
            }
            lastStored = false;
        } else {
            lastStored = true;
        }
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_wakeFlags |= 1;
        m_wakeCv.notify_all();
    }
}

void CZaz142Ctrl::errorCounterReport() {
    std::uint32_t now[4];
    bool same = true;
    for (unsigned i = 0; i < 4; ++i) {
        now[i] = J4Avio::J4GetErrorCount(i);
        same = same && now[i] == m_savedCounters[i];
    }
    if (m_reportCounter == 0 && same)
        return;
    const std::int64_t t = j4avio::driverPort().nowMicros();
    if (t - m_lastReport <= 1000999 && ++m_reportCounter <= 300)
        return;
    for (unsigned i = 0; i < 4; ++i) {
        if (now[i] == m_savedCounters[i])
            continue;
        m_savedCounters[i] = now[i];
        char packet[256];
        MakeErrorNotification(packet, 0x01000013, J4AvioBoardWord(0x7500 + i));
        m_builder->SysLog(packet);
    }
    m_lastReport = t;
    m_reportCounter = 0;
}

int CZaz142Ctrl::storeResultPacket(ResultPacket* packet) {
    std::lock_guard<std::mutex> lock(m_readyMutex);
    if (!packet || !packet->owner)
        return static_cast<int>(0x88000007);
    int r = packet->owner->setReady(packet, &m_ready);
    if (packet->state != 2)
        packet->owner->setFree(packet);
    return r;
}

int CZaz142Ctrl::getResultPacket(ResultPacket** packet) {
    std::lock_guard<std::mutex> lock(m_readyMutex);
    if (m_ready.empty())
        return 1;
    *packet = m_ready.front();
    m_ready.pop_front();
    (*packet)->state = 1;
    return 0;
}

void CZaz142Ctrl::analysisResult() {
    j4avio::raiseToFifoMinimum();
    for (;;) {
        int flags;
        {
            std::unique_lock<std::mutex> lock(m_wakeMutex);
            m_wakeCv.wait(lock, [this] { return m_wakeFlags != 0; });
            flags = m_wakeFlags;
            m_wakeFlags = 0;
        }
        if (flags & EXIT_FLAG)
            return;
        ResultPacket* packet = nullptr;
        while (getResultPacket(&packet) == 0) {
            if (packet->data[5] == 0x40) {
                printf("result(dbg): %.240s\n", reinterpret_cast<const char*>(packet->data + 16));
            } else if (m_system) {
                try {
                    m_system->SetResult(packet);
                } catch (...) {
                    m_pool.setFree(packet);
                    return;
                }
            }
            if (packet->state == 1)
                m_pool.setFree(packet);
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Forwarded operations

#define SYSTEM_OR_NONE(call) return m_system ? m_system->call : ERR_NO_MANAGER
#define SIGNAL_OR_NONE(call) return m_system ? m_system->signal().call : ERR_NO_MANAGER

int CZaz142Ctrl::getBoardMode() {
    SYSTEM_OR_NONE(getBoardMode());
}
int CZaz142Ctrl::getBoardVersion(unsigned* kind, unsigned* count, unsigned* words) {
    SYSTEM_OR_NONE(getBoardVersion(kind, count, words));
}
int CZaz142Ctrl::changeBoard(int board) {
    SYSTEM_OR_NONE(changeBoard(board));
}
int CZaz142Ctrl::resetBoard(int board) {
    SYSTEM_OR_NONE(resetBoard(board));
}
int CZaz142Ctrl::initialiseBoard(int a, int configArg, int keep) {
    SYSTEM_OR_NONE(initialiseBoard(a, configArg, keep));
}
int CZaz142Ctrl::getInitParam(int* formatCode) {
    SYSTEM_OR_NONE(getInitParam(formatCode));
}
int CZaz142Ctrl::setMemMap(MemMapInfo* info) {
    SYSTEM_OR_NONE(setMemMap(info));
}
int CZaz142Ctrl::changeMonitorOut(int source, int txOn, int monitorOn, int target) {
    SIGNAL_OR_NONE(changeMonitorOut(source, txOn, monitorOn, target));
}
int CZaz142Ctrl::changeReferenceFormat(VIDEO_SIZE size, FRAME_RATE rate) {
    SIGNAL_OR_NONE(changeReferenceFormat(size, rate));
}
int CZaz142Ctrl::changeVideoFormat(VIDEO_SIZE size, FRAME_RATE rate, CHROMA_FORMAT chroma, int option) {
    SYSTEM_OR_NONE(changeVideoFormat(size, rate, chroma, option));
}
int CZaz142Ctrl::setInternalLockMode(int on) {
    SIGNAL_OR_NONE(setInternalLockMode(on));
}
int CZaz142Ctrl::changeRefShift(int h, int v, int d, int e, int f, int g) {
    SIGNAL_OR_NONE(changeRefShift(-1, h, v, d, e, f, g));
}
int CZaz142Ctrl::getFrameLog(FrameLog* records, int* lastIndex, int withSecond) {
    SYSTEM_OR_NONE(getFrameLog(records, lastIndex, withSecond));
}
int CZaz142Ctrl::startFsync(CALLBACKFUNC func, CallBackParam* param) {
    SYSTEM_OR_NONE(startFsync(func, param));
}
int CZaz142Ctrl::startReport(CALLBACKFUNC func, CallBackParam* param) {
    if (!m_builder)
        return ERR_NO_MANAGER;
    try {
        return m_builder->StartReport(func, param);
    } catch (...) {
        return ERR_EXCEPTION;
    }
}
int CZaz142Ctrl::selectTc(unsigned source) {
    SIGNAL_OR_NONE(selectTc(source));
}
int CZaz142Ctrl::changeSystemClock(VideoFormat* detected) {
    SYSTEM_OR_NONE(changeSystemClock(detected));
}
int CZaz142Ctrl::getChipType(int a) {
    SYSTEM_OR_NONE(getChipType(a));
}
int CZaz142Ctrl::getChipId(int a, int b) {
    SYSTEM_OR_NONE(getChipId(a, b));
}
int CZaz142Ctrl::getChannelNum(int a) {
    SYSTEM_OR_NONE(getChannelNum(a));
}
int CZaz142Ctrl::changeVideoFormat(int format, int rateFlag, int wide, int option, int reference) {
    SYSTEM_OR_NONE(changeVideoFormat(format, rateFlag, wide, option, reference));
}
int CZaz142Ctrl::setVideoPath(int txSource, int* chipSources, int* resizeSources, int chipCount,
                              int resizeCount, int b, int c) {
    SIGNAL_OR_NONE(setVideoPath(txSource, chipSources, resizeSources, chipCount, resizeCount, b, c));
}
int CZaz142Ctrl::setHFilterMode(int count, const int* sources, const int* values, int b, int c) {
    SIGNAL_OR_NONE(setHFilterMode(count, sources, values, b, c));
}
int CZaz142Ctrl::sendTransparent(CMDHEAD* header, void* body, unsigned size) {
    SYSTEM_OR_NONE(sendTransparent(header, body, size));
}
int CZaz142Ctrl::getMcsPacket(CMDHEAD* header, _MCSCommonProtocol* packet, unsigned size) {
    SYSTEM_OR_NONE(getMcsPacket(header, packet, size));
}
int CZaz142Ctrl::mcsFileIo(CMDHEAD* header, void* body, unsigned size) {
    SYSTEM_OR_NONE(mcsFileIo(header, body, size));
}
int CZaz142Ctrl::rdEeprom(CMDHEAD* header, void* buffer, unsigned size) {
    SYSTEM_OR_NONE(rdEeprom(header, buffer, size));
}
int CZaz142Ctrl::rdComposite(CMDHEAD* header, void* buffer, unsigned size) {
    SYSTEM_OR_NONE(rdComposite(header, buffer, size));
}
int CZaz142Ctrl::StartAVCamReport(CALLBACKFUNC func, CallBackParam* param) {
    SYSTEM_OR_NONE(StartAVCamReport(func, param));
}
int CZaz142Ctrl::StartScanReport(CALLBACKFUNC func, CallBackParam* param) {
    SYSTEM_OR_NONE(StartScanReport(func, param));
}
int CZaz142Ctrl::StartUtilReport(CALLBACKFUNC func, CallBackParam* param) {
    SYSTEM_OR_NONE(StartUtilReport(func, param));
}
int CZaz142Ctrl::setDebugMode(int mode) {
    SYSTEM_OR_NONE(setDebugMode(mode));
}
