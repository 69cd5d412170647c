// A board's utility object as the device objects see it, in slot order: board set-up and status, frame
// sync, baseband receive and transmit, and the encoder and decoder slots.
#pragma once

#include <J4Avio/J4AvioDef.h>
#include <cmn/timecode.h>

#include <cstdint>

class IZaz142Ctrl;
class IZaz142Base;

class IZaz142Util {
public:
    virtual int DeleteInstance() = 0;
    virtual const char* GetVersion() = 0;
    virtual int Config(int slot) = 0;
    virtual IZaz142Ctrl* GetCtrl() = 0;
    virtual IZaz142Base* GetBase() = 0;
    virtual int InitialiseBoard(int mode, int video, int exec) = 0;
    virtual int ResetBoard(int board) = 0;
    virtual int ConfigVideoFormat(int video, int select, int port) = 0;
    virtual int ConfigVideoMode(VideoSetting* setting, int timeCode, int boardTime) = 0;
    virtual int ConfigResizeMode(int portBit, int ratio, int filter, int option, int path) = 0;
    virtual int ConfigRxMetaAudioMode(int rxGp, int rxMode) = 0;
    virtual int ConfigTxMetaAudioMode(int defaultCh, int muteDuration, int dataChannel) = 0;
    virtual int ConfigMetaDataEntry(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                                    std::uint16_t e, std::uint16_t f, bool enable) = 0;
    virtual int ConfigBasebandFormat(int bbdPortType, int width, int height, int bitDepth, int ddrFmt,
                                     int pixFmt) = 0;
    virtual int GetChannelNum(int type) = 0;
    virtual void GetVideoInfo(int* width, int* height, int* rate, int* rateFlag) = 0;
    virtual void GetReizeInfo(int index, int* modeWord, int* a, int* b) = 0;
    virtual int GetBoardStatus(BOARDSTATUSINFO* info) = 0;
    virtual int GetSystemTc(cmn::timecode* tc) = 0;
    virtual int GetFrameLogHead(void* buffer, int length) = 0;
    virtual int SetFsync(CALLBACKFUNC func, CallBackParam* param, int mode) = 0;
    virtual int StartReport(CALLBACKFUNC func, CallBackParam* param) = 0;
    virtual int StartBasebandTx(CALLBACKFUNC bbFunc, CallBackParam* bbParam, CALLBACKFUNC auFunc,
                                CallBackParam* auParam, int timeCode, int boardTime) = 0;
    virtual int StopBasebandTx(int type, int timeCode, int boardTime) = 0;
    virtual int StartBasebandRx(CALLBACKFUNC func, CallBackParam* param, int& ticketNo, int rxOpt, int bbPort,
                                int rsPort, int auPort, int timeCode, int boardTime) = 0;
    virtual int StopBasebandRx(int ticketNo, int timeCode, int boardTime) = 0;
    virtual int GetRxData(int ticketId, RxDataInfo* info, int* isEnd, int* restNum) = 0;
    virtual int SetFrame(std::uint8_t* data, int size, int isEnd, int* restNum, int bbdPortType, int id,
                         std::uint8_t* metaData, std::uint8_t* audioData) = 0;
    virtual int GetFrame(std::uint8_t* data, int* isEnd, int* restNum, int bbdPortType, int id) = 0;
    virtual int GetResize(std::uint8_t* data, int* a, int* b, int c) = 0;
    virtual int GetMetaAudio(std::uint8_t* meta, std::uint8_t* audio, MetaAudioInfo* info, int* a, int* b,
                             int c) = 0;
    virtual int SetMetaAudio(std::uint8_t* metaData, std::uint8_t* audioData, int isEnd, int option,
                             int* restNum, int id) = 0;
    virtual int InitialiseDecoder(CALLBACKFUNC func, CallBackParam* param, int codec, int id,
                                  int* bbdPortType) = 0;
    virtual int StartDecode(CALLBACKFUNC func, CallBackParam* param, int* ticketId, int id, int timeCode,
                            int boardTime) = 0;
    virtual int TerminateDecoder(int id, int timeCode, int boardTime) = 0;
    virtual int SetEs(std::uint8_t* data, int size, int type, int isUnit, int isEnd, int id) = 0;
    virtual int InitialiseEncoder(CALLBACKFUNC func, CallBackParam* param, EncOption* option,
                                  EncParam* encParam, int id, int* bbdPortType) = 0;
    virtual int StartEncode(CALLBACKFUNC func, CallBackParam* param, cmn::timecode& startTime,
                            EncStartOption* option, int id, int timeCode, int boardTime) = 0;
    virtual int TerminateEncoder(int encNum, int addSeqEnd, int id, int timeCode, int boardTime) = 0;
    virtual int GetEs(std::uint8_t* data, int* size, int* isEnd, int* isNext, EncEsInfo* info, int id) = 0;
    virtual int SetStill(std::uint8_t* data, int size, int* unused, int index, int* address) = 0;

protected:
    ~IZaz142Util() = default;
};

// Result codes of the board utility.
constexpr int _ZAZ142UTIL_NO_ERR = 0;
constexpr int _ZAZ142UTIL_ERR_CREATE_API = static_cast<int>(0x90000001);
constexpr int _ZAZ142UTIL_ERR_NO_DEVICE = static_cast<int>(0x90000002);
constexpr int _ZAZ142UTIL_ERR_GET_CTRL = static_cast<int>(0x90000004);
constexpr int _ZAZ142UTIL_ERR_INVALID_PARAM = static_cast<int>(0x90000005);
constexpr int _ZAZ142UTIL_ERR_INVALID_RSZ_ID = static_cast<int>(0x90000007);
constexpr int _ZAZ142UTIL_ERR_INVALID_PLAY_ID = static_cast<int>(0x90000009);
constexpr int _ZAZ142UTIL_ERR_NO_INIT_DECODER = static_cast<int>(0x9000000A);
constexpr int _ZAZ142UTIL_ERR_NO_INIT_ENCODER = static_cast<int>(0x9000000B);
constexpr int _ZAZ142UTIL_ERR_NO_INIT_BB_RX = static_cast<int>(0x9000000C);
constexpr int _ZAZ142UTIL_ERR_NO_INIT_BB_TX = static_cast<int>(0x9000000D);
constexpr int _ZAZ142UTIL_ERR_NO_RX_RSLT = static_cast<int>(0x9000000E);
constexpr int _ZAZ142UTIL_ERR_NO_ENC_RSLT = static_cast<int>(0x90000010);
constexpr int _ZAZ142UTIL_ERR_INVALID_BB_PARAM = static_cast<int>(0x90000012);
constexpr int _ZAZ142UTIL_ERR_INVALID_EVENT = static_cast<int>(0x90000013);
constexpr int _ZAZ142UTIL_ERR_NO_PROCESS = static_cast<int>(0x90000015);

// VideoSetting.set_option bits.
constexpr std::uint32_t _VID_SET_SDI_TX_0_SRC = 0x1;
constexpr std::uint32_t _VID_SET_CHIP_RX_0_SRC = 0x10;
constexpr std::uint32_t _VID_SET_CHIP_RX_1_SRC = 0x20;
constexpr std::uint32_t _VID_SET_RSZ_RX_0_SRC = 0x100;
constexpr std::uint32_t _VID_SET_RSZ_RX_1_SRC = 0x200;
constexpr std::uint32_t _VID_SET_FILTER_0 = 0x1000;
constexpr std::uint32_t _VID_SET_FILTER_1 = 0x2000;
constexpr std::uint32_t _VID_SET_REF_TC = 0x10000;
constexpr std::uint32_t _VID_SET_REF_SHIFT_HV = 0x100000;
