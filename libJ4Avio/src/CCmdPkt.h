// The command packet builder of one board: turns the managers' requests into command packets for the
// board's processor and hands them to the driver object; also the library's notification outlet
// (SysLog) and the watch for a board that has left the bus (DeviceCheck).
#pragma once

#include "BoardCmd.h"
#include "IZaz142Base.h"
#include "TIME_CODE.h"

#include <cmn/timecode.h>

#include <initializer_list>
#include <mutex>

class CCmdPkt {
public:
    CCmdPkt(IZaz142Base* driver, int boardIndex);
    ~CCmdPkt();
    CCmdPkt(const CCmdPkt&) = delete;
    CCmdPkt& operator=(const CCmdPkt&) = delete;

    IZaz142Base* driver() const { return m_driver; }
    // The board byte every command word carries.
    std::uint32_t boardField() const { return static_cast<std::uint32_t>(m_boardIndex) & 0xFF; }

    int SendVersion(int a, int b);
    int SetSerial(int a, int b, int c, int d);
    int SetDebugMode(int a, int b, int c);
    int SendInitBoard(int a, int b, BoardCmdConfig* config);
    int SendCheckVidFmt(int a, int b, BoardCmdConfig* config);
    int SendMemoryMap(int a, BoardCmdSetMemMap* map);
    int SendBbSetting(int a, int b, int c, int d, int e, int f, int g, int h);
    int SendBbOutMode(int a, int b, int c, int d, int e, int f, int g, int h, int i);
    int SendBbOutInfo(int a, int b, int c, int d, int e, int f, int g, int h, int i);
    int SendBbInMode(int a, int b, int c, int d, int e, int f);
    int SendHFilter(int a, int b, int c, int d, int e);
    int SendRefShift(int a, int b, int c, int d, int e, int f, int g, int h);
    int SendTcSel(int a, int b);
    int SendSetMetaParam(int a, BoardCmdSetMeta* record);
    int SendSetAudioRx(int a, int b, int c, int d, int e);
    int SendSetAudioTx(int a, BoardCmdAudioTx* record);
    int SendResizeMode(int a, int b, int c, int d, int e, int f, int g);
    int SendSetVidPath(int a, int b, int c, int d, int e, int f, int g, int h, int i);
    int SendDecInit(int a, int ch, DecCmdInit* record);
    int SendEncInit(int a, int ch, EncCmdInit* record);
    int SendSetSeq(int a, int ch, int c, EncCmdSetSeq* record);
    int SendEsRequest(int a, int ch, int c, int d);
    int SendBeginEnc(cmn::timecode& start, int a, TIME_CODE* tc, int ch, int e, int f, int g);
    int SendTermEnc(int a, TIME_CODE* tc, int ch, int d, int e, int f);
    int setGopStructure(int a, int ch, EncCmdSetGopStrcture* record);
    int SendLocalDec(int a, int ch, int c, int d);
    int SendBeginDec(int a, int ch);
    int SendTermDec(int a, int ch, int c);
    int SendStepDec(int a, int ch, int c, int d);
    int SendSpeedDec(int a, int ch, int c, int d);
    int SendClearBuffer(int a, int ch, int c);
    int SendBeginStepDec(int a, int ch);
    int SendTermStepDec(int a, int ch);
    int SendScrubDecode(int a, int ch, int c, int d, int e, int f);
    int getDecodeInfo(int a, int ch);
    int getStreamInfo(int a, int ch);
    int SendDecCmdInfo(int a, DecCmdInfo* record);

    int GetInitBoard(BoardCmdConfig* config);
    int StartReport(CALLBACKFUNC func, CallBackParam* param);
    void SysLog(char* packet);
    void DeviceCheck();

private:
    std::uint32_t commandWord(std::uint32_t code, int channel = 0) const;
    int send(std::uint32_t code, int channel, int arg0, int arg1, std::initializer_list<int> body);
    int sendRecord(void* record, std::uint32_t length, std::uint32_t code, int channel, int arg0, int arg1,
                   bool keepArg1);
    bool reportUsable() const; // with m_mutex held
    void sysLogLocked(char* packet);

    IZaz142Base* m_driver;
    int m_boardIndex;
    std::mutex m_mutex;
    CALLBACKFUNC m_reportCallback = nullptr;
    CallBackParam* m_reportParam = nullptr;
    int m_deviceCheckCount = 0;
};

// The notification record of a board error (error counter changed, board gone): 256 bytes.
void MakeErrorNotification(char* packet, std::uint32_t subCode, std::uint32_t boardWord);
