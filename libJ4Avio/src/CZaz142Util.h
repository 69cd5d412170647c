// A board's utility object: owns the board's command channel, its frame-sync manager and checkers, and
// the tables of the board's data paths, buffer areas and encoder and decoder slots.
#pragma once

#include "BoardManagers.h"
#include "CEncTrans.h"
#include "CFSyncMng.h"
#include "CFrmLogChecker.h"
#include "IZaz142Util.h"
#include "TransferHelpers.h"

#include <mutex>

class IZaz142Ctrl;

// Holder of the board's command channel.
class CApiMgr {
public:
    ~CApiMgr() { uninstall(); }
    int createInstance(int slot);
    int install(int slot);
    int deleteInstance(int) { return uninstall(); }
    int uninstall();
    IZaz142Ctrl* ctrl() const { return m_ctrl; }

private:
    IZaz142Ctrl* m_ctrl = nullptr;
};

class CZaz142Util : public IZaz142Util {
public:
    CZaz142Util();
    CZaz142Util(const CZaz142Util&) = delete;
    CZaz142Util& operator=(const CZaz142Util&) = delete;

    int DeleteInstance() override;
    const char* GetVersion() override { return m_version; }
    int Config(int slot) override;
    IZaz142Ctrl* GetCtrl() override;
    IZaz142Base* GetBase() override;
    int InitialiseBoard(int mode, int video, int exec) override;
    int ResetBoard(int board) override;
    int ConfigVideoFormat(int, int, int) override { return 0; }
    int ConfigVideoMode(VideoSetting* setting, int timeCode, int boardTime) override;
    int ConfigResizeMode(int portBit, int ratio, int filter, int option, int path) override;
    int ConfigRxMetaAudioMode(int rxGp, int rxMode) override;
    int ConfigTxMetaAudioMode(int defaultCh, int muteDuration, int dataChannel) override;
    int ConfigMetaDataEntry(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                            std::uint16_t e, std::uint16_t f, bool enable) override;
    int ConfigBasebandFormat(int bbdPortType, int width, int height, int bitDepth, int ddrFmt,
                             int pixFmt) override;
    int GetChannelNum(int type) override;
    void GetVideoInfo(int* width, int* height, int* rate, int* rateFlag) override;
    void GetReizeInfo(int index, int* modeWord, int* a, int* b) override;
    int GetBoardStatus(BOARDSTATUSINFO* info) override;
    int GetSystemTc(cmn::timecode* tc) override;
    int GetFrameLogHead(void* buffer, int length) override;
    int SetFsync(CALLBACKFUNC func, CallBackParam* param, int mode) override;
    int StartReport(CALLBACKFUNC func, CallBackParam* param) override;
    int StartBasebandTx(CALLBACKFUNC bbFunc, CallBackParam* bbParam, CALLBACKFUNC auFunc,
                        CallBackParam* auParam, int timeCode, int boardTime) override;
    int StopBasebandTx(int type, int timeCode, int boardTime) override;
    int StartBasebandRx(CALLBACKFUNC func, CallBackParam* param, int& ticketNo, int rxOpt, int bbPort,
                        int rsPort, int auPort, int timeCode, int boardTime) override;
    int StopBasebandRx(int ticketNo, int timeCode, int boardTime) override;
    int GetRxData(int ticketId, RxDataInfo* info, int* isEnd, int* restNum) override;
    int SetFrame(std::uint8_t* data, int size, int isEnd, int* restNum, int bbdPortType, int id,
                 std::uint8_t* metaData, std::uint8_t* audioData) override;
    int GetFrame(std::uint8_t* data, int* isEnd, int* restNum, int bbdPortType, int id) override;
    int GetResize(std::uint8_t*, int*, int*, int) override { return 0; }
    int GetMetaAudio(std::uint8_t*, std::uint8_t*, MetaAudioInfo*, int*, int*, int) override { return 0; }
    int SetMetaAudio(std::uint8_t* metaData, std::uint8_t* audioData, int isEnd, int option, int* restNum,
                     int id) override;
    int InitialiseDecoder(CALLBACKFUNC func, CallBackParam* param, int codec, int id,
                          int* bbdPortType) override;
    int StartDecode(CALLBACKFUNC func, CallBackParam* param, int* ticketId, int id, int timeCode,
                    int boardTime) override;
    int TerminateDecoder(int id, int timeCode, int boardTime) override;
    int SetEs(std::uint8_t* data, int size, int type, int isUnit, int isEnd, int id) override;
    int InitialiseEncoder(CALLBACKFUNC func, CallBackParam* param, EncOption* option, EncParam* encParam,
                          int id, int* bbdPortType) override;
    int StartEncode(CALLBACKFUNC func, CallBackParam* param, cmn::timecode& startTime, EncStartOption* option,
                    int id, int timeCode, int boardTime) override;
    int TerminateEncoder(int encNum, int addSeqEnd, int id, int timeCode, int boardTime) override;
    int GetEs(std::uint8_t* data, int* size, int* isEnd, int* isNext, EncEsInfo* info, int id) override;
    int SetStill(std::uint8_t* data, int size, int* unused, int index, int* address) override;
    virtual ~CZaz142Util();

    // Inspection for diagnostics and tests.
    CFSyncMng* fsync() const { return m_fsync; }
    bool hasRxChecker();
    bool hasTxChecker();
    int txSlotCount(int path) const { return m_tx[path].slots; }
    int txFramesSent(int path) const { return m_tx[path].sent; }
    const MemMapUtilCtrl& txArea(int path) const { return m_tx[path].area; }
    int metaAudioSlotCount() const { return m_auSlots; }
    int currentFormat() const { return m_format; }
    int rxPortMask(int ticketId);
    bool rxTicket(int ticketId, CRxChecker::RxTicketInfo& out);
    const MemMapInfo& memMap() const { return m_memMap; }

    // The still picture buffers live from this address on, 8 MiB each, up to the board window's end.
    static constexpr std::uint32_t STILL_BASE = 0x12000000u;
    static constexpr std::uint32_t STILL_SIZE = 0x00800000u;

private:
    struct PathFormat {
        int width = 1920;
        int height = 1080;
        int bitDepth = 0;
        int ddrFmt = 32;
        int pixFmt = 0;
        int dataSize = 0;
        int sent = 0;
        int slots = 0;
        MemMapUtilCtrl area{};
    };
    struct DecSlot {
        int playId = -1;
        int chip = -1;
        int ticket = -1;
        CDecTrans trans;
        MemMapUtilCtrl area{};
        CALLBACKFUNC func = nullptr;
        CallBackParam* param = nullptr;
    };
    struct EncSlot {
        int captureId = -1;
        int chip = -1;
        CEncTrans trans;
    };

    int SetMemoryMap(IZaz142Ctrl* ctrl, int argument);
    int deviceId();
    static int slotCount(const PathFormat& p);
    // Creates the checker of this board's kind when there is none (under the checker mutex).
    void ensureRxChecker(int id);
    void ensureTxChecker(int id);
    void dropTxCheckerIfIdle(); // under the checker mutex
    void closeEncoder(EncSlot& s);
    void closeDecoder(DecSlot& s);
    static int decEsEvent(CallBackParam* p, StreamHead* head, std::uint8_t* data, int* size, int* other);

    int m_configured = 0;
    int m_slot = 0;
    int m_configArg = 0;
    int m_encCount = 0;
    int m_decCount = 0;
    char m_version[32] = {};
    CApiMgr m_api;
    CFSyncMng* m_fsync = nullptr;
    CRxChecker* m_rx = nullptr;
    CBbTxChecker* m_txc = nullptr;
    std::mutex m_checkerMutex;
    int m_format = 2;
    int m_rateFlag = 3;
    int m_wide = 0;
    std::uint8_t m_option[2] = {2, 0};
    int m_row = 0;
    int m_width = 1920;
    int m_height = 1080;
    PathFormat m_rxPath[3];
    PathFormat m_tx[3];
    int m_auSlots = 0;
    MemMapUtilCtrl m_auArea{};
    int m_resizeMode[2] = {1, 1};
    MemMapInfo m_memMap{};
    DecSlot m_dec[16];
    CallBackParam m_decParam[16]{};
    EncSlot m_enc[16];
};
