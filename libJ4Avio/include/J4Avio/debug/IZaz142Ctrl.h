// A board's command channel as the upper layers see it, in slot order. The encoder operations take their
// channel last; the codec manager takes it first.
#pragma once

#include <J4Avio/debug/FrameLog.h>
#include <J4Avio/debug/IZaz142Base.h>
#include <J4Avio/debug/SignalFormat.h>

#include <J4Avio/J4AvioDef.h>
#include <cmn/timecode.h>

class CPciMemCmdData;
class CEncData;
class CDecData;
struct DecEsInfo;
struct MemMapInfo;

class IZaz142Ctrl {
public:
    virtual int DeleteInstance() = 0;
    virtual int initialise(int boardIndex) = 0;
    virtual IZaz142Base* GetBaseApi() = 0;
    virtual const char* getVersion() = 0;
    virtual int getBoardMode() = 0;
    virtual int getBoardVersion(unsigned* kind, unsigned* count, unsigned* words) = 0;
    virtual int changeBoard(int board) = 0;
    virtual int resetBoard(int board) = 0;
    virtual int initialiseBoard(int a, int configArg, int keep) = 0;
    virtual int getInitParam(int* formatCode) = 0;
    virtual int setMemMap(MemMapInfo* info) = 0;
    virtual int changeMonitorOut(int source, int txOn, int monitorOn, int target) = 0;
    virtual int changeReferenceFormat(VIDEO_SIZE size, FRAME_RATE rate) = 0;
    virtual int changeVideoFormat(VIDEO_SIZE size, FRAME_RATE rate, CHROMA_FORMAT chroma, int option) = 0;
    virtual int setInternalLockMode(int on) = 0;
    virtual int changeRefShift(int h, int v, int d, int e, int f, int g) = 0;
    virtual int changeResizeMode(int format, int scale) = 0;
    virtual int setDataOutMode(int mode, int b, int enc, int c, int clear) = 0;
    virtual int setDataInMode(int mode, int dec, int b) = 0;
    virtual int setBasebandData(unsigned char* data, int address, int size, int flags, int* remaining,
                                int transfer) = 0;
    virtual int getBasebandData(unsigned char* data, int& width, int& height, FrameLog* request,
                                int select) = 0;
    virtual int getResizeData(unsigned char* data, int& width, int& height, FrameLog* request) = 0;
    virtual int getFrameLog(FrameLog* records, int* lastIndex, int withSecond) = 0;
    virtual int startFsync(CALLBACKFUNC func, CallBackParam* param) = 0;
    virtual int startReport(CALLBACKFUNC func, CallBackParam* param) = 0;
    virtual int setCaptureCallback(CALLBACKFUNC func, CallBackParam* param) = 0;
    virtual int readyToCapture(int channel) = 0;
    virtual int prepareToCapture(CEncData* consumer, int mode, int request, int channel) = 0;
    virtual int startCapture(cmn::timecode& system, int frames, const char* startText, const char* endText,
                             int option, int begin, int localDecode, int channel) = 0;
    virtual int stopCapture(int a, int b, int channel) = 0;
    virtual int endCapture(int channel) = 0;
    virtual int changeBitRate(int rate, int vbr, int send, int channel) = 0;
    virtual int getBitRate(int* vbr, int channel) = 0;
    virtual int changeGopStructure(int n, int m, int iStart, int closed, int channel) = 0;
    virtual int changeHeaderParam(char profile, int qExt, int dispExt, int aspect, int channel) = 0;
    virtual int setGopStructure(int count, const int* types, int channel) = 0;
    virtual int getGopStructure(int* m, int* iStart, int* closed, int channel) = 0;
    virtual int setEncOption(int unused, int streamMode, EncOption* option, int channel) = 0;
    virtual int setEncParam(EncParam* param, int channel) = 0;
    virtual int getEncOption(EncOption& option, int channel) = 0;
    virtual int getEncParam(EncParam& param, int channel) = 0;
    virtual int GetEncTimeCode(int channel) = 0;
    virtual int setPlayCallback(CALLBACKFUNC func, CallBackParam* param) = 0;
    virtual int initDecoder(int arg) = 0;
    virtual int readyToPlay(int& channel, int wanted) = 0;
    virtual int prepareToPlay(CDecData* source, int arg, int speed, int start) = 0;
    virtual int startPlay(int channel, int count, int arg) = 0;
    virtual int stepPlay(int channel, int direction, int count) = 0;
    virtual int cueUpPlay(int channel, int b, int c, int d, int e) = 0;
    virtual int scrubPlay(int channel, int position, int speed, int flag, int mode) = 0;
    virtual int stopPlay(int channel) = 0;
    virtual int endPlay(int channel) = 0;
    virtual int storePlay(int channel) = 0;
    virtual int loadPlay(int channel) = 0;
    virtual int setDecEs(const DecEsInfo* info, std::uint8_t* data) = 0;
    virtual int setPlaySpeed(int channel, int speed, int percent, int option) = 0;
    virtual int getPlaySpeed(int channel) = 0;
    virtual int setDecoderMem(int a, int b, int c, int d, int e, int f) = 0;
    virtual int getDecodeNum(int channel, int& number, int& second, int& third) = 0;
    virtual int getDecodeInfo(int channel) = 0;
    virtual int getStreamInfo(int channel) = 0;
    virtual int startDecode(int channel, int arg) = 0;
    virtual int endDecode(int channel) = 0;
    virtual int setEditCallback(CALLBACKFUNC func, CallBackParam* param) = 0;
    virtual int readyToEdit(int a) = 0;
    virtual int prepareToEdit(CDecData* a, CDecData* b, CEncData* c, int d, int e, int f, int g, int h, int i,
                              int j, int k) = 0;
    virtual int startEdit(int a, int b, int c, int d, int e, int f, int g, int h, int i, int j, int k, int l,
                          int m, int n, int o, int p, int q) = 0;
    virtual int endEdit() = 0;
    virtual int startDub(int a, int b) = 0;
    virtual int endDub() = 0;
    virtual int prepareToPciMemCmd(CPciMemCmdData* data, int a) = 0;
    virtual int startPciMemCmd() = 0;
    virtual int endPciMemCmd() = 0;
    virtual int setRxMetaAudioMode(int mode, int option) = 0;
    virtual int setTxMetaAudioMode(int mode, int flags) = 0;
    virtual int getMetaAudioData(FrameLog* request, unsigned char* meta, unsigned char* audio) = 0;
    virtual int setMetaAudioData(unsigned char* meta, unsigned char* audio, int address, int flags,
                                 int target, int code, int* remaining) = 0;
    virtual int setMetaDataEntry(unsigned kind, unsigned index, unsigned c, unsigned d, unsigned short e,
                                 unsigned short f, bool enable) = 0;
    virtual int selectTc(unsigned source) = 0;
    virtual int changeSystemClock(VideoFormat* detected) = 0;
    virtual int getChipType(int a) = 0;
    virtual int getChipId(int a, int b) = 0;
    virtual int getChannelNum(int a) = 0;
    virtual int changeVideoFormat(int format, int rateFlag, int wide, int option, int reference) = 0;
    virtual int setDataModeSetting(int channels, int width, int height, int packing, int option,
                                   int structure, int d, int e) = 0;
    virtual int setVideoPath(int txSource, int* chipSources, int* resizeSources, int chipCount,
                             int resizeCount, int b, int c) = 0;
    virtual int setHFilterMode(int count, const int* sources, const int* values, int b, int c) = 0;
    virtual int startEncode(cmn::timecode& system, EncStartOption* start, int packedTc, int begin,
                            int channel) = 0;
    virtual int stopEncode(int frames, int a, int b, int packedTc, int tag, int channel) = 0;
    virtual int sendTransparent(CMDHEAD* header, void* body, unsigned size) = 0;
    virtual int getMcsPacket(CMDHEAD* header, _MCSCommonProtocol* packet, unsigned size) = 0;
    virtual int mcsFileIo(CMDHEAD* header, void* body, unsigned size) = 0;
    virtual int rdEeprom(CMDHEAD* header, void* buffer, unsigned size) = 0;
    virtual int rdComposite(CMDHEAD* header, void* buffer, unsigned size) = 0;
    virtual int StartAVCamReport(CALLBACKFUNC func, CallBackParam* param) = 0;
    virtual int StartScanReport(CALLBACKFUNC func, CallBackParam* param) = 0;
    virtual int StartUtilReport(CALLBACKFUNC func, CallBackParam* param) = 0;
    virtual int setDebugMode(int mode) = 0;
    virtual ~IZaz142Ctrl() = default;
    virtual int initialise() = 0;
};
