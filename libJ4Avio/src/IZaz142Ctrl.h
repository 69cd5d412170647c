// A board's command channel as the upper layers see it, in slot order. The slots that forward to the
// video, audio and codec managers (16-21, 25-77, 84, 87, 88) join at their places with those managers.
#pragma once

#include "CSignalMng.h"
#include "FrameLog.h"
#include "IZaz142Base.h"

#include <J4Avio/J4AvioDef.h>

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
    virtual int getFrameLog(FrameLog* records, int* lastIndex, int withSecond) = 0;
    virtual int startFsync(CALLBACKFUNC func, CallBackParam* param) = 0;
    virtual int startReport(CALLBACKFUNC func, CallBackParam* param) = 0;
    virtual int selectTc(unsigned source) = 0;
    virtual int changeSystemClock(VideoFormat* detected) = 0;
    virtual int getChipType(int a) = 0;
    virtual int getChipId(int a, int b) = 0;
    virtual int getChannelNum(int a) = 0;
    virtual int changeVideoFormat(int format, int rateFlag, int wide, int option, int reference) = 0;
    virtual int setVideoPath(int txSource, int* chipSources, int* resizeSources, int chipCount,
                             int resizeCount, int b, int c) = 0;
    virtual int setHFilterMode(int count, const int* sources, const int* values, int b, int c) = 0;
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

class CApiMgr;
// Creates one command channel (the argument is not used).
IZaz142Ctrl* CreateCtrlInstance(CApiMgr* unused);
