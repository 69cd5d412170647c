// The emulated card library object: one card set (ZQM-52 in slot 0, KRB-510, KRB-511 and KRB-512 in
// slots 1-3), every resource opened as its emulated counterpart whatever row is passed, except the
// switcher's movie picture (the HPS GUI input), which shows what the HPS output sends.
#pragma once

#include <J4Avio/IJ4AvioLib.h>

#include <boost/shared_ptr.hpp>

namespace avsim {

class EmVSync;

// The emulation's own revision text, logged beside the caller's.
extern const char* const EMU_REVISION;

class CEmAvioLib : public J4Avio::IJ4AvioLib {
public:
    explicit CEmAvioLib(int videoFormat);
    virtual ~CEmAvioLib();
    CEmAvioLib(const CEmAvioLib&) = delete;
    CEmAvioLib& operator=(const CEmAvioLib&) = delete;

    J4_RESULT GetResourceList(std::vector<_J4AvioResource>* pList) override;
    boost::shared_ptr<J4Avio::IJ4AvioSystem> OpenSystemResource(_J4AvioResource* pItem) override;
    boost::shared_ptr<J4Avio::IJ4AvioVSync> OpenVSyncResource(_J4AvioResource* pItem) override;
    boost::shared_ptr<J4Avio::IJ4AvioVideo> OpenVideoResource(_J4AvioResource* pItem) override;
    boost::shared_ptr<J4Avio::IJ4AvioCodec> OpenCodecResource(_J4AvioResource* pItem) override;
    boost::shared_ptr<J4Avio::IJ4AvioControl> OpenControlResource(_J4AvioResource* pItem) override;
    J4_RESULT ResetBoard(int slot) override;
    J4_RESULT SetTimeCode(cmn::timecode tcSys) override;
    J4_RESULT GetVersion(std::vector<std::string>* pList) override;
    J4_RESULT GetVersion2(std::vector<std::string>* pList) override;
    J4_RESULT LogRev(const char* macroRevStr) override;

private:
    boost::shared_ptr<EmVSync> pMainVSync;
    const int videoFormat_;
};

} // namespace avsim
