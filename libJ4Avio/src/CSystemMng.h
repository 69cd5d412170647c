// The per-board hub: board-level requests (initialise, reset, memory map, versions, EEPROM and
// composite reads, debug mode, frame log, video formats), the transport of the switcher board's
// control packets, and the dispatch of every result packet the board returns.
#pragma once

#include "BoardManagers.h"
#include "CMcsCallbackInfo.h"
#include "CPacketPool.h"
#include "CSignalMng.h"
#include "FrameLog.h"
#include "IZaz142Base.h"

#include <J4Avio/J4AvioDef.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

class CCmdPkt;

// The default memory map of a board kind (twelve pairs of start and size, unused pairs zero).
void DefaultMemMap(BoardKind kind, MemMapInfo& info);

class CSystemMng : public CBaseMng {
public:
    CSystemMng(CCmdPkt* builder, IZaz142Base* driver);
    ~CSystemMng() override;

    virtual int getBoardMode() { return 0; }
    virtual int changeBoard(int board);
    virtual int resetBoard(int board);
    virtual int initialiseBoard(int unused, int configArg, int keep);
    virtual int getInitParam(int* formatCode);
    virtual int changeVideoFormat(VIDEO_SIZE size, FRAME_RATE rate, CHROMA_FORMAT chroma, int option);
    virtual int changeVideoFormat(int format, int rateFlag, int wide, int option, int reference);
    virtual int changeSystemClock(VideoFormat* detected);
    virtual int startFsync(CALLBACKFUNC func, CallBackParam* param);
    virtual int setMemMap(MemMapInfo* info);
    virtual int getFrameLog(FrameLog* records, int* lastIndex, int withSecond);
    virtual int getBoardVersion(unsigned* kind, unsigned* count, unsigned* words);
    virtual int getChipType(int a);
    virtual int getChipId(int a, int b);
    virtual int getChannelNum(int a);
    virtual int sendTransparent(CMDHEAD* header, void* body, unsigned size);
    virtual int getMcsPacket(CMDHEAD* header, _MCSCommonProtocol* packet, unsigned size);
    virtual int mcsFileIo(CMDHEAD* header, void* body, unsigned size);
    virtual int rdEeprom(CMDHEAD* header, void* buffer, unsigned size);
    virtual int rdComposite(CMDHEAD* header, void* buffer, unsigned size);
    virtual int StartScanReport(CALLBACKFUNC func, CallBackParam* param);
    virtual int StartAVCamReport(CALLBACKFUNC func, CallBackParam* param);
    virtual int StartUtilReport(CALLBACKFUNC func, CallBackParam* param);
    virtual int setDebugMode(int mode);

    int initialise();
    int SetResult(ResultPacket* packet);
    void setBoardVersion(const ResultPacket* packet);
    void setConfigDone(const ResultPacket* packet);
    void writeFirmwareLog(_tagFirmwareLog* records);
    int reinitialiseBoard(int type);
    // Overlap check over the first 10 areas (11 on a KRB board): 0x88000007 when two areas overlap.
    static int ChkMemMap(const BoardCmdSetMemMap* map, int areaCount);

    CSignalMng& signal() { return m_signal; }
    IVideoMngFace* videoManager() const { return m_video.load(); }
    IAudioMngFace* audioManager() const { return m_audio.load(); }
    ICodecMngFace* codecManager() const { return m_codec.load(); }

private:
    struct Slot {
        std::mutex mutex;
        std::condition_variable cv;
        void* buffer = nullptr;
        unsigned capacity = 0;
        int length = 0;
    };
    int deviceId();
    BoardKind kind();
    int requestReply(Slot& slot, CMDHEAD* header, void* body, unsigned size, unsigned capacity);
    void deliverRead(Slot& slot, const ResultPacket* packet);
    int waitVersion();
    int waitConfigDone();
    void fillInitParams(BoardCmdConfig& params, int configArg, int keep);
    void defaultMemMap(MemMapInfo& info);

    CCmdPkt* m_builder;
    IZaz142Base* m_driver;
    CMcsCallbackInfo m_avCamQueue;
    CMcsCallbackInfo m_scanQueue;
    CMcsCallbackInfo m_utilQueue;
    int m_versionCount = 0;
    std::uint32_t m_versionA = 0;
    std::uint32_t m_versionB = 0;
    std::uint8_t m_updateFlags[16] = {};
    std::uint32_t m_versionData[60] = {};
    int m_filterFlags = 0;
    int m_outputOption = 0;
    int m_chroma = 1;
    std::unique_ptr<std::uint8_t[]> m_logBuffer;
    Slot m_mcsSlot;
    Slot m_eepromSlot;
    Slot m_compositeSlot;
    std::mutex m_fileIoMutex;
    std::condition_variable m_fileIoCv;
    int m_fileIoCode = 0;
    std::mutex m_debugMutex;
    std::condition_variable m_debugCv;
    std::uint32_t m_debugWord = 0;
    std::atomic<int> m_deviceId{0};
    bool m_destroying = false;
    std::mutex m_configMutex;
    std::condition_variable m_configCv;
    bool m_configDone = false;
    std::uint32_t m_configStatus = 0;
    std::mutex m_versionMutex;
    std::condition_variable m_versionCv;
    bool m_versionReceived = false;
    std::uint32_t m_lastFrameSequence = 0;
    int m_memMapConfigured = 0;
    std::uint32_t m_lastFirmwareSequence = 0;
    CSignalMng m_signal;
    // Made by the caller's initialise or on the result thread (the codec manager, at the first version).
    std::atomic<IVideoMngFace*> m_video{nullptr};
    std::atomic<IAudioMngFace*> m_audio{nullptr};
    std::atomic<ICodecMngFace*> m_codec{nullptr};
};
