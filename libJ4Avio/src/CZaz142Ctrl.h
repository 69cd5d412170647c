// The per-board command channel: owns the board's driver object, packet builder and system manager,
// and carries the board's results from the driver into a bounded pool and on to the system manager on
// an analysis thread of its own, watching the error counters and the board's presence on the way.
#pragma once

#include "AvioThread.h"
#include "CCmdPkt.h"
#include "CPacketPool.h"
#include "CSystemMng.h"
#include "IZaz142Ctrl.h"

#include <condition_variable>
#include <deque>
#include <mutex>

class CBoardApi : public IZaz142Ctrl {
public:
    IZaz142Base* GetBaseApi() override { return m_driver; }
    const char* getVersion() override { return m_version; }
    int initialise() override; // creates the driver object only

protected:
    int m_boardMode = -1;
    int m_reserved = 0;
    char m_version[32] = {};
    IZaz142Base* m_driver = nullptr;
};

class CZaz142Ctrl : public CBoardApi {
public:
    CZaz142Ctrl();
    ~CZaz142Ctrl() override;

    using CBoardApi::initialise;
    int DeleteInstance() override;
    int initialise(int boardIndex) override;
    int getBoardMode() override;
    int getBoardVersion(unsigned* kind, unsigned* count, unsigned* words) override;
    int changeBoard(int board) override;
    int resetBoard(int board) override;
    int initialiseBoard(int a, int configArg, int keep) override;
    int getInitParam(int* formatCode) override;
    int setMemMap(MemMapInfo* info) override;
    int changeMonitorOut(int source, int txOn, int monitorOn, int target) override;
    int changeReferenceFormat(VIDEO_SIZE size, FRAME_RATE rate) override;
    int changeVideoFormat(VIDEO_SIZE size, FRAME_RATE rate, CHROMA_FORMAT chroma, int option) override;
    int setInternalLockMode(int on) override;
    int changeRefShift(int h, int v, int d, int e, int f, int g) override;
    int getFrameLog(FrameLog* records, int* lastIndex, int withSecond) override;
    int startFsync(CALLBACKFUNC func, CallBackParam* param) override;
    int startReport(CALLBACKFUNC func, CallBackParam* param) override;
    int selectTc(unsigned source) override;
    int changeSystemClock(VideoFormat* detected) override;
    int getChipType(int a) override;
    int getChipId(int a, int b) override;
    int getChannelNum(int a) override;
    int changeVideoFormat(int format, int rateFlag, int wide, int option, int reference) override;
    int setVideoPath(int txSource, int* chipSources, int* resizeSources, int chipCount, int resizeCount,
                     int b, int c) override;
    int setHFilterMode(int count, const int* sources, const int* values, int b, int c) override;
    int sendTransparent(CMDHEAD* header, void* body, unsigned size) override;
    int getMcsPacket(CMDHEAD* header, _MCSCommonProtocol* packet, unsigned size) override;
    int mcsFileIo(CMDHEAD* header, void* body, unsigned size) override;
    int rdEeprom(CMDHEAD* header, void* buffer, unsigned size) override;
    int rdComposite(CMDHEAD* header, void* buffer, unsigned size) override;
    int StartAVCamReport(CALLBACKFUNC func, CallBackParam* param) override;
    int StartScanReport(CALLBACKFUNC func, CallBackParam* param) override;
    int StartUtilReport(CALLBACKFUNC func, CallBackParam* param) override;
    int setDebugMode(int mode) override;

    static int getResultByInterrupt(CallBackParam* param);
    int storeResultPacket(ResultPacket* packet);
    int getResultPacket(ResultPacket** packet);

    CSystemMng* systemManager() const { return m_system; }
    CCmdPkt* builder() const { return m_builder; }
    CPacketPool& pool() { return m_pool; }

private:
    void intake();
    void errorCounterReport();
    void analysisResult();

    CSystemMng* m_system = nullptr;
    CCmdPkt* m_builder = nullptr;
    j4avio::AvioThread m_analysis;
    std::mutex m_wakeMutex;
    std::condition_variable m_wakeCv;
    int m_wakeFlags = 0; // bit 0 new results stored, bit 31 exit
    CPacketPool m_pool;
    std::deque<ResultPacket*> m_ready;
    std::mutex m_readyMutex;
    CallBackParam m_param{};
    // Touched only by the intake on the driver's result thread.
    std::uint32_t m_savedCounters[4] = {0, 0, 0, 0};
    int m_reportCounter = 0;
    std::int64_t m_lastReport = 0;
};
