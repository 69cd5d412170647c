// The emulated codec resource: baseband receive of the raw test-file pieces on every fetch, and the
// encoder channel (EmEncoder); the frame sync joins the vsync list; decoding is accepted and inert.
#pragma once

#include "EmEncoder.h"
#include <avsim/ThreadBase.h>

#include <J4Avio/IJ4AvioLib.h>

#include <boost/shared_ptr.hpp>

#include <cstdio>
#include <mutex>

namespace avsim {

class EmVSync;

class EmCodec : public J4Avio::IJ4AvioCodec, public BaseThread {
public:
    static constexpr std::size_t VIDEO_PIECE = 1036800;
    static constexpr std::size_t AUDIO_PIECE = 6400;

    EmCodec(boost::shared_ptr<EmVSync> vsync, int videoFormat);
    virtual ~EmCodec();

    J4_RESULT GetResourceInfo(_J4AvioResource* pItem) override;
    J4_RESULT GetVideoInformation(VideoInformation* info) override;
    J4_RESULT InitialiseEncoder(CALLBACKFUNC func, PCALLBACKPARAM param, EncOption* option, EncParam* params,
                                int index, int* channel) override;
    J4_RESULT StartEncode(CALLBACKFUNC func, PCALLBACKPARAM param, cmn::timecode& tc, EncStartOption* option,
                          int index, int beginTimeCode, int beginBoardTime) override;
    J4_RESULT TerminateEncoder(int count, int addSeqEnd, int index, int timeCode, int boardTime) override;
    J4_RESULT GetEs(unsigned char* data, int* size, int* isEnd, int* pending, EncEsInfo* info,
                    int index) override;
    J4_RESULT InitialiseDecoder(CALLBACKFUNC func, PCALLBACKPARAM param, int codec, int id,
                                int* portType) override;
    J4_RESULT StartDecode(CALLBACKFUNC func, PCALLBACKPARAM param, int* ticketNo, int id, int timeCode,
                          int boardTime) override;
    J4_RESULT TerminateDecoder(int id, int timeCode, int boardTime) override;
    J4_RESULT SetEs(unsigned char* data, int size, int type, int unit, int isEnd, int id) override;
    J4_RESULT StartBasebandRx(CALLBACKFUNC func, PCALLBACKPARAM param, int& ticketNo, int rxOpt, int bbPort,
                              int rsPort, int auPort, int timeCode, int boardTime) override;
    J4_RESULT StopBasebandRx(int ticketNo, int timeCode, int boardTime) override;
    J4_RESULT ConfigRxMetaAudioMode(int select, int mode) override;
    J4_RESULT InitialiseBoard(int video, int clk1001, int lockSrc) override;
    J4_RESULT ConfigVideoMode(VideoSetting* setting, int timeCode, int boardTime) override;
    J4_RESULT GetRxData(int ticketId, RxDataInfo* info, int* isEnd, int* restNum) override;
    J4_RESULT GetBoardStatus(BOARDSTATUSINFO* status) override;
    J4_RESULT SetFsync(CALLBACKFUNC func, PCALLBACKPARAM param, int mode) override;
    J4_RESULT GetTimeCode(cmn::timecode* pTc) override;

    virtual J4_RESULT ConfigVideoFormat(int video, int clk1001, int is1440, int bitDepth, int useHFilter,
                                        int lockSrc);
    virtual J4_RESULT ConfigVideoFormat(int video, int select, int port);
    virtual J4_RESULT InitialiseBoard(int mode);
    virtual J4_RESULT GetSystemTime(cmn::timecode* pTc);

protected:
    unsigned int ThreadMain() override;

private:
    void closeFiles();

    boost::shared_ptr<EmVSync> vsync_;
    const int videoFormat_;
    EmEncoder encoder_;

    std::mutex mMutex; // guards the test files
    CALLBACKFUNC mfunc = nullptr;
    PCALLBACKPARAM mparam = nullptr;
    FILE* mpAudioFile = nullptr;
    FILE* mpVideoFile = nullptr;
};

} // namespace avsim
