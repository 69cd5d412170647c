// The card library's face: the factory and the library and resource interfaces, in slot order. Both the
// card library and its emulation implement exactly these tables, so the order of the virtual
// operations below is contract and must never change. The interfaces have no virtual destructor:
// objects are released only through the shared pointer that created them.
#pragma once

#include <J4Avio/J4AvioDef.h>
#include <cmn/timecode.h>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class IZaz142Util; // a board's utility object, handed to diagnostic tools by GetDebugIf

namespace J4Avio {

class IJ4AvioSystem {
public:
    virtual J4_RESULT GetResourceInfo(_J4AvioResource* pItem) = 0;
    virtual J4_RESULT GetVersion(std::vector<std::string>* pList) = 0;
    virtual J4_RESULT GetVersion2(std::vector<std::string>* pList) = 0;
    virtual J4_RESULT ReportNotification(CALLBACKFUNC func, PCALLBACKPARAM param) = 0;
    virtual J4_RESULT SetFlashUpdateBus() = 0;
    virtual J4_RESULT SetZqmPpcBus() = 0;
    virtual J4_RESULT ReadFlashData(unsigned char* buf, int area, int offset, int length) = 0;
    virtual J4_RESULT UpdateFlashData(unsigned char* data, int area, int offset, int length) = 0;
    virtual J4_RESULT RdEeprom(unsigned char* buf, int area, int address, int size) = 0;
    virtual J4_RESULT WrEeprom(unsigned char* data, int area, int address, int size) = 0;
    virtual J4_RESULT SetSerialNo(int board, int serial) = 0;
    virtual J4_RESULT RdComposite(unsigned char* buf, int address, int size) = 0;
    virtual J4_RESULT ResetBoard() = 0;
    virtual J4_RESULT InitialiseBoard(int mode, int ref_fmt, int exec) = 0;
    virtual J4_RESULT SetSystemTC(cmn::timecode tcSys) = 0;
    virtual J4_RESULT GetTimeCode(cmn::timecode* pTc) = 0;
    virtual J4_RESULT SetFsync(CALLBACKFUNC func, PCALLBACKPARAM param, int mode) = 0;
    virtual IZaz142Util* GetDebugIf() = 0;

protected:
    ~IJ4AvioSystem() = default;
};

class IJ4AvioVSync {
public:
    virtual J4_RESULT GetResourceInfo(_J4AvioResource* pItem) = 0;
    virtual J4_RESULT SetFsync(CALLBACKFUNC func, PCALLBACKPARAM param, int mode) = 0;

protected:
    ~IJ4AvioVSync() = default;
};

class IJ4AvioVideo {
public:
    virtual J4_RESULT GetResourceInfo(_J4AvioResource* pItem) = 0;
    virtual J4_RESULT ConfigVideoFormat(int video, int select, int port) = 0;
    virtual J4_RESULT StartBasebandRx(CALLBACKFUNC func, PCALLBACKPARAM param, int& ticketNo, int rxOpt,
                                      int bbPort, int rsPort, int auPort, int timeCode, int boardTime) = 0;
    virtual J4_RESULT StopBasebandRx(int ticketNo, int timeCode, int boardTime) = 0;
    virtual J4_RESULT GetRxData(int ticketId, RxDataInfo* info, int* isEnd, int* restNum) = 0;
    virtual J4_RESULT StartBasebandTx(CALLBACKFUNC frameFunc, PCALLBACKPARAM frameParam,
                                      CALLBACKFUNC audioFunc, PCALLBACKPARAM audioParam, int timeCode,
                                      int boardTime) = 0;
    virtual J4_RESULT StopBasebandTx(int type, int timeCode, int boardTime) = 0;
    virtual J4_RESULT ConfigFrameMemorySetting(int PortNo, int width, int height, int bitDepth, int ddrFmt,
                                               int pixFmt) = 0;
    virtual J4_RESULT SetFrameMemoryData(unsigned char* data, int size, int* restNum, int BufferNo) = 0;
    virtual J4_RESULT SetScanFrameMemory(int PortNo, int BufferNo) = 0;
    virtual J4_RESULT ConfigLOGOSetting(int PortNo, int width, int height, int bitDepth, int ddrFmt,
                                        int pixFmt) = 0;
    virtual J4_RESULT SetLOGOData(unsigned char* data, int size, int* restNum, int BufferNo) = 0;
    virtual J4_RESULT SetScanLOGO(int PortNo, int BufferNo) = 0;
    virtual J4_RESULT SetMediaFrame(unsigned char* data, int size, int* restNum, unsigned char* metaData,
                                    unsigned char* audioData) = 0;
    virtual J4_RESULT GetTimeCode(cmn::timecode* pTc) = 0;
    virtual J4_RESULT SetFsync(CALLBACKFUNC func, PCALLBACKPARAM param, int mode) = 0;
    virtual J4_RESULT ConfigBasebandFormat(int portType, int width, int height, int bitDepth, int ddrFmt,
                                           int pixFmt) = 0;
    virtual J4_RESULT ConfigRxMetaAudioMode(int select, int mode) = 0;
    virtual J4_RESULT ConfigTxMetaAudioMode(int defaultChannel, int muteDuration, int dataChannel) = 0;
    virtual J4_RESULT ConfigVideoMode(VideoSetting* setting, int timeCode, int boardTime) = 0;
    virtual J4_RESULT ConfigResizeMode(int portBit, int ratio, int filter, int option, int path) = 0;
    virtual J4_RESULT SetFrame(unsigned char* data, int size, int isEnd, int* restNum, int portType, int id,
                               unsigned char* metaData, unsigned char* audioData) = 0;
    virtual J4_RESULT SetMetaAudio(unsigned char* metaData, unsigned char* audioData, int isEnd, int option,
                                   int* restNum, int id) = 0;

protected:
    ~IJ4AvioVideo() = default;
};

class IJ4AvioCodec {
public:
    virtual J4_RESULT GetResourceInfo(_J4AvioResource* pItem) = 0;
    virtual J4_RESULT GetVideoInformation(VideoInformation* info) = 0;
    virtual J4_RESULT InitialiseEncoder(CALLBACKFUNC func, PCALLBACKPARAM param, EncOption* option,
                                        EncParam* params, int index, int* channel) = 0;
    virtual J4_RESULT StartEncode(CALLBACKFUNC func, PCALLBACKPARAM param, cmn::timecode& tc,
                                  EncStartOption* option, int index, int beginTimeCode,
                                  int beginBoardTime) = 0;
    virtual J4_RESULT TerminateEncoder(int count, int addSeqEnd, int index, int timeCode, int boardTime) = 0;
    virtual J4_RESULT GetEs(unsigned char* data, int* size, int* isEnd, int* pending, EncEsInfo* info,
                            int index) = 0;
    virtual J4_RESULT InitialiseDecoder(CALLBACKFUNC func, PCALLBACKPARAM param, int codec, int id,
                                        int* portType) = 0;
    virtual J4_RESULT StartDecode(CALLBACKFUNC func, PCALLBACKPARAM param, int* ticketNo, int id,
                                  int timeCode, int boardTime) = 0;
    virtual J4_RESULT TerminateDecoder(int id, int timeCode, int boardTime) = 0;
    virtual J4_RESULT SetEs(unsigned char* data, int size, int type, int unit, int isEnd, int id) = 0;
    virtual J4_RESULT StartBasebandRx(CALLBACKFUNC func, PCALLBACKPARAM param, int& ticketNo, int rxOpt,
                                      int bbPort, int rsPort, int auPort, int timeCode, int boardTime) = 0;
    virtual J4_RESULT StopBasebandRx(int ticketNo, int timeCode, int boardTime) = 0;
    virtual J4_RESULT ConfigRxMetaAudioMode(int select, int mode) = 0;
    virtual J4_RESULT InitialiseBoard(int video, int clk1001, int lockSrc) = 0;
    virtual J4_RESULT ConfigVideoMode(VideoSetting* setting, int timeCode, int boardTime) = 0;
    virtual J4_RESULT GetRxData(int ticketId, RxDataInfo* info, int* isEnd, int* restNum) = 0;
    virtual J4_RESULT GetBoardStatus(BOARDSTATUSINFO* status) = 0;
    virtual J4_RESULT SetFsync(CALLBACKFUNC func, PCALLBACKPARAM param, int mode) = 0;
    virtual J4_RESULT GetTimeCode(cmn::timecode* pTc) = 0;

protected:
    ~IJ4AvioCodec() = default;
};

class IJ4AvioControl {
public:
    virtual J4_RESULT GetResourceInfo(_J4AvioResource* pItem) = 0;
    virtual J4_RESULT SetAudioControl(_MCSCommonProtocol* packet, int length) = 0;
    virtual J4_RESULT SetVideoControl(_MCSCommonProtocol* packet, int length) = 0;
    virtual J4_RESULT SetCameraControl(_MCSCommonProtocol* packet, int length) = 0;
    virtual J4_RESULT SetUtilityControl(_MCSCommonProtocol* packet, int length) = 0;
    virtual J4_RESULT GetUtilityControl(_MCSCommonProtocol* packet, int length) = 0;
    virtual J4_RESULT SetFileIoRequest(_MCSCommonProtocol* packet, int length, unsigned char* data,
                                       int size) = 0;
    virtual J4_RESULT GetFileIoRequest(_MCSCommonProtocol* packet, int length, unsigned char* data,
                                       int size) = 0;
    virtual J4_RESULT ReportScanControl(CALLBACKFUNC func, PCALLBACKPARAM param) = 0;
    virtual J4_RESULT ReportAVCamControl(CALLBACKFUNC func, PCALLBACKPARAM param) = 0;
    virtual J4_RESULT ReportUtilityControl(CALLBACKFUNC func, PCALLBACKPARAM param) = 0;
    virtual J4_RESULT SetFsync(CALLBACKFUNC func, PCALLBACKPARAM param, int mode) = 0;

protected:
    ~IJ4AvioControl() = default;
};

class IJ4AvioLib {
public:
    virtual J4_RESULT GetResourceList(std::vector<_J4AvioResource>* pList) = 0;
    virtual boost::shared_ptr<IJ4AvioSystem> OpenSystemResource(_J4AvioResource* pItem) = 0;
    virtual boost::shared_ptr<IJ4AvioVSync> OpenVSyncResource(_J4AvioResource* pItem) = 0;
    virtual boost::shared_ptr<IJ4AvioVideo> OpenVideoResource(_J4AvioResource* pItem) = 0;
    virtual boost::shared_ptr<IJ4AvioCodec> OpenCodecResource(_J4AvioResource* pItem) = 0;
    virtual boost::shared_ptr<IJ4AvioControl> OpenControlResource(_J4AvioResource* pItem) = 0;
    virtual J4_RESULT ResetBoard(int slot) = 0;
    virtual J4_RESULT SetTimeCode(cmn::timecode tcSys) = 0;
    virtual J4_RESULT GetVersion(std::vector<std::string>* pList) = 0;
    virtual J4_RESULT GetVersion2(std::vector<std::string>* pList) = 0;
    virtual J4_RESULT LogRev(const char* macroRevStr) { return J4_SUCCESS; }

protected:
    ~IJ4AvioLib() = default;
};

} // namespace J4Avio

// The one entry point of the card library (and of its emulation, which exports the same symbol).
boost::shared_ptr<J4Avio::IJ4AvioLib> CreateJ4AvioLib(int videoFormat);
