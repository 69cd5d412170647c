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
    int changeResizeMode(int format, int scale) override;
    int setDataOutMode(int mode, int b, int enc, int c, int clear) override;
    int setDataInMode(int mode, int dec, int b) override;
    int setBasebandData(unsigned char* data, int address, int size, int flags, int* remaining,
                        int transfer) override;
    int getBasebandData(unsigned char* data, int& width, int& height, FrameLog* request, int select) override;
    int getResizeData(unsigned char* data, int& width, int& height, FrameLog* request) override;
    int getFrameLog(FrameLog* records, int* lastIndex, int withSecond) override;
    int startFsync(CALLBACKFUNC func, CallBackParam* param) override;
    int startReport(CALLBACKFUNC func, CallBackParam* param) override;
    int setCaptureCallback(CALLBACKFUNC func, CallBackParam* param) override;
    int readyToCapture(int channel) override;
    int prepareToCapture(CEncData* consumer, int mode, int request, int channel) override;
    int startCapture(cmn::timecode& system, int frames, const char* startText, const char* endText,
                     int option, int begin, int localDecode, int channel) override;
    int stopCapture(int a, int b, int channel) override;
    int endCapture(int channel) override;
    int changeBitRate(int rate, int vbr, int send, int channel) override;
    int getBitRate(int* vbr, int channel) override;
    int changeGopStructure(int n, int m, int iStart, int closed, int channel) override;
    int changeHeaderParam(char profile, int qExt, int dispExt, int aspect, int channel) override;
    int setGopStructure(int count, const int* types, int channel) override;
    int getGopStructure(int* m, int* iStart, int* closed, int channel) override;
    int setEncOption(int unused, int streamMode, EncOption* option, int channel) override;
    int setEncParam(EncParam* param, int channel) override;
    int getEncOption(EncOption& option, int channel) override;
    int getEncParam(EncParam& param, int channel) override;
    int GetEncTimeCode(int channel) override;
    int setPlayCallback(CALLBACKFUNC func, CallBackParam* param) override;
    int initDecoder(int arg) override;
    int readyToPlay(int& channel, int wanted) override;
    int prepareToPlay(CDecData* source, int arg, int speed, int start) override;
    int startPlay(int channel, int count, int arg) override;
    int stepPlay(int channel, int direction, int count) override;
    int cueUpPlay(int channel, int b, int c, int d, int e) override;
    int scrubPlay(int channel, int position, int speed, int flag, int mode) override;
    int stopPlay(int channel) override;
    int endPlay(int channel) override;
    int storePlay(int channel) override;
    int loadPlay(int channel) override;
    int setDecEs(const DecEsInfo* info, std::uint8_t* data) override;
    int setPlaySpeed(int channel, int speed, int percent, int option) override;
    int getPlaySpeed(int channel) override;
    int setDecoderMem(int a, int b, int c, int d, int e, int f) override;
    int getDecodeNum(int channel, int& number, int& second, int& third) override;
    int getDecodeInfo(int channel) override;
    int getStreamInfo(int channel) override;
    int startDecode(int channel, int arg) override;
    int endDecode(int channel) override;
    int setEditCallback(CALLBACKFUNC func, CallBackParam* param) override;
    int readyToEdit(int a) override;
    int prepareToEdit(CDecData* a, CDecData* b, CEncData* c, int d, int e, int f, int g, int h, int i, int j,
                      int k) override;
    int startEdit(int a, int b, int c, int d, int e, int f, int g, int h, int i, int j, int k, int l, int m,
                  int n, int o, int p, int q) override;
    int endEdit() override;
    int startDub(int a, int b) override;
    int endDub() override;
    int prepareToPciMemCmd(CPciMemCmdData* data, int a) override;
    int startPciMemCmd() override;
    int endPciMemCmd() override;
    int setRxMetaAudioMode(int mode, int option) override;
    int setTxMetaAudioMode(int mode, int flags) override;
    int getMetaAudioData(FrameLog* request, unsigned char* meta, unsigned char* audio) override;
    int setMetaAudioData(unsigned char* meta, unsigned char* audio, int address, int flags, int target,
                         int code, int* remaining) override;
    int setMetaDataEntry(unsigned kind, unsigned index, unsigned c, unsigned d, unsigned short e,
                         unsigned short f, bool enable) override;
    int selectTc(unsigned source) override;
    int changeSystemClock(VideoFormat* detected) override;
    int getChipType(int a) override;
    int getChipId(int a, int b) override;
    int getChannelNum(int a) override;
    int changeVideoFormat(int format, int rateFlag, int wide, int option, int reference) override;
    int setDataModeSetting(int channels, int width, int height, int packing, int option, int structure, int d,
                           int e) override;
    int setVideoPath(int txSource, int* chipSources, int* resizeSources, int chipCount, int resizeCount,
                     int b, int c) override;
    int setHFilterMode(int count, const int* sources, const int* values, int b, int c) override;
    int startEncode(cmn::timecode& system, EncStartOption* start, int packedTc, int begin,
                    int channel) override;
    int stopEncode(int frames, int a, int b, int packedTc, int tag, int channel) override;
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

    // A hex dump of board data to standard output for diagnosis: per 16 bytes the address, the bytes
    // in hexadecimal and as characters; a short last line shows only the bytes given.
    static void dump_monitor(std::uint32_t address, int size, const unsigned char* data);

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
