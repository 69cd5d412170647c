// The emulated system resource: accepts every operation and touches nothing, except the version line and
// the notification callback, which receives the emulated outputs' format reports (EmNotify).
#pragma once

#include <J4Avio/IJ4AvioLib.h>

namespace avsim {

class EmSystem : public J4Avio::IJ4AvioSystem {
public:
    EmSystem() = default;
    virtual ~EmSystem();

    J4_RESULT GetResourceInfo(_J4AvioResource* pItem) override;
    // Appends "Version String Const by Em1\n" without clearing the list.
    J4_RESULT GetVersion(std::vector<std::string>* pList) override;
    J4_RESULT GetVersion2(std::vector<std::string>* pList) override;
    J4_RESULT ReportNotification(CALLBACKFUNC func, PCALLBACKPARAM param) override;
    J4_RESULT SetFlashUpdateBus() override;
    J4_RESULT SetZqmPpcBus() override;
    J4_RESULT ReadFlashData(unsigned char* buf, int area, int offset, int length) override;
    J4_RESULT UpdateFlashData(unsigned char* data, int area, int offset, int length) override;
    J4_RESULT RdEeprom(unsigned char* buf, int area, int address, int size) override;
    J4_RESULT WrEeprom(unsigned char* data, int area, int address, int size) override;
    J4_RESULT SetSerialNo(int board, int serial) override;
    J4_RESULT RdComposite(unsigned char* buf, int address, int size) override;
    J4_RESULT ResetBoard() override;
    J4_RESULT InitialiseBoard(int mode, int ref_fmt, int exec) override;
    J4_RESULT SetSystemTC(cmn::timecode tcSys) override;
    J4_RESULT GetTimeCode(cmn::timecode* pTc) override;
    J4_RESULT SetFsync(CALLBACKFUNC func, PCALLBACKPARAM param, int mode) override;
    IZaz142Util* GetDebugIf() override;
    virtual J4_RESULT InitializeBoard();
};

} // namespace avsim
