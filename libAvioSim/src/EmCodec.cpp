#include "EmCodec.h"

#include "EmPaths.h"
#include "TestStreams.h"
#include <avsim/EmVSync.h>

#include <chrono>
#include <cstdio>

namespace avsim {

EmCodec::EmCodec(boost::shared_ptr<EmVSync> vsync, int videoFormat)
    : vsync_(std::move(vsync)), videoFormat_(videoFormat), encoder_(vsync_, videoFormat) {
    printf("J4Avio -- > create emcodec\n");
    std::fflush(stdout);
}

EmCodec::~EmCodec() {
    Stop();
    closeFiles();
    printf("J4Avio -- > delete emcodec\n");
    std::fflush(stdout);
}

void EmCodec::closeFiles() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mpAudioFile)
        std::fclose(mpAudioFile);
    if (mpVideoFile)
        std::fclose(mpVideoFile);
    mpAudioFile = mpVideoFile = nullptr;
}

J4_RESULT EmCodec::GetVideoInformation(VideoInformation* info) {
    if (!info)
        return J4_ERR_INVALID_ARGUMENT;
    // What the card reports for the running system format: 1080 lines interlaced at 59.94 Hz
    // (30000/1001 frames) or, for code 3, at 50 Hz (25000/1000).
    const bool fifty = videoFormat_ == 3;
    info->width = 1920;
    info->height = 1080;
    info->type = 0;
    info->bitDepth = 8;
    info->numerator = fifty ? 25000 : 30000;
    info->denominator = fifty ? 1000 : 1001;
    info->fieldFrame = 0;
    info->dropFrame = fifty ? 0 : 1;
    return J4_SUCCESS;
}

J4_RESULT EmCodec::InitialiseEncoder(CALLBACKFUNC func, PCALLBACKPARAM param, EncOption* option,
                                     EncParam* params, int index, int* channel) {
    return encoder_.initialise(func, param, option, params, index, channel);
}

J4_RESULT EmCodec::StartEncode(CALLBACKFUNC func, PCALLBACKPARAM param, cmn::timecode& tc, EncStartOption*,
                               int index, int, int) {
    return encoder_.start(func, param, tc, index);
}

J4_RESULT EmCodec::TerminateEncoder(int count, int addSeqEnd, int index, int, int) {
    return encoder_.terminate(count, addSeqEnd, index);
}

J4_RESULT EmCodec::GetEs(unsigned char* data, int* size, int* isEnd, int* pending, EncEsInfo* info,
                         int index) {
    return encoder_.getEs(data, size, isEnd, pending, info, index);
}

J4_RESULT EmCodec::SetFsync(CALLBACKFUNC func, PCALLBACKPARAM param, int mode) {
    return vsync_->clock().setFsync(func, param, mode);
}

J4_RESULT EmCodec::GetTimeCode(cmn::timecode* pTc) {
    if (!pTc)
        return J4_ERR_INVALID_ARGUMENT;
    *pTc = encoder_.systemTimeCode();
    return J4_SUCCESS;
}

J4_RESULT EmCodec::StartBasebandRx(CALLBACKFUNC func, PCALLBACKPARAM param, int&, int, int, int, int, int,
                                   int) {
    printf("J4Avio -- > start base band rx\n");
    // A receive already running is stopped first, so there is never a second receive thread.
    Stop();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mpAudioFile)
            std::fclose(mpAudioFile);
        if (mpVideoFile)
            std::fclose(mpVideoFile);
        std::string audioPath = testDataPath(AUDIO_FILE_NAME);
        mpAudioFile = std::fopen(audioPath.c_str(), "rb");
        if (!mpAudioFile)
            printf("Audio File open Failed. Path : %s\n ", audioPath.c_str());
        std::string videoPath = testDataPath(VIDEO_FILE_NAME);
        mpVideoFile = std::fopen(videoPath.c_str(), "rb");
        if (!mpVideoFile)
            printf("Video File open Failed. Path : %s\n ", videoPath.c_str());
    }
    mfunc = func;
    mparam = param;
    printf("J4Avio -- > start vsync thread\n");
    std::fflush(stdout);
    Start();
    return J4_SUCCESS;
}

J4_RESULT EmCodec::StopBasebandRx(int, int, int) {
    printf("J4Avio -- > stop base band rx\n");
    std::fflush(stdout);
    Stop();
    closeFiles();
    return J4_SUCCESS;
}

unsigned int EmCodec::ThreadMain() {
    unsigned pace = 100;
    while (!IsStop()) {
        if (SleepUntilStop(std::chrono::steady_clock::now() + std::chrono::milliseconds(pace / 3)))
            break;
        if (mfunc)
            mfunc(mparam);
        pace = 100 + pace % 3;
    }
    return 0;
}

J4_RESULT EmCodec::GetRxData(int, RxDataInfo* info, int*, int*) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mpAudioFile || !mpVideoFile || !info)
        return J4_REFUSED;
    if (info->audioData)
        readRound(mpAudioFile, info->audioData, AUDIO_PIECE);
    if (info->rszData)
        readRound(mpVideoFile, info->rszData, VIDEO_PIECE);
    return J4_SUCCESS;
}

J4_RESULT EmCodec::GetResourceInfo(_J4AvioResource*) {
    return J4_SUCCESS;
}
J4_RESULT EmCodec::InitialiseDecoder(CALLBACKFUNC, PCALLBACKPARAM, int, int, int*) {
    return J4_SUCCESS;
}
J4_RESULT EmCodec::StartDecode(CALLBACKFUNC, PCALLBACKPARAM, int*, int, int, int) {
    return J4_SUCCESS;
}
J4_RESULT EmCodec::TerminateDecoder(int, int, int) {
    return J4_SUCCESS;
}
J4_RESULT EmCodec::SetEs(unsigned char*, int, int, int, int, int) {
    return J4_SUCCESS;
}
J4_RESULT EmCodec::ConfigRxMetaAudioMode(int, int) {
    return J4_SUCCESS;
}
J4_RESULT EmCodec::InitialiseBoard(int, int, int) {
    return J4_SUCCESS;
}
J4_RESULT EmCodec::ConfigVideoMode(VideoSetting*, int, int) {
    return J4_SUCCESS;
}
J4_RESULT EmCodec::GetBoardStatus(BOARDSTATUSINFO*) {
    return J4_SUCCESS;
}
J4_RESULT EmCodec::ConfigVideoFormat(int, int, int, int, int, int) {
    return J4_SUCCESS;
}
J4_RESULT EmCodec::ConfigVideoFormat(int, int, int) {
    return J4_SUCCESS;
}
J4_RESULT EmCodec::InitialiseBoard(int) {
    return J4_SUCCESS;
}
J4_RESULT EmCodec::GetSystemTime(cmn::timecode*) {
    return J4_SUCCESS;
}

} // namespace avsim
