#include <avsim/EmVideo.h>

#include "EmHpsRoute.h"
#include "EmLog.h"
#include "EmNotify.h"
#include "EmOutputRecorder.h"
#include "EmPaths.h"
#include "EncoderSetup.h"
#include "TestStreams.h"
#include <avsim/EmVSync.h>
#include <avsim/RxLayout.h>

#include <J4Avio/debug/IZaz142Util.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

namespace avsim {

namespace {

const char* const BbdFilename = "rxbbd_data.bin";
const char* const RszFilename = "rxrsz_data.bin";
const char* const AudFilename = "rxaud_data.bin";
const char* const MetFilename = "rxmet_data.bin";
constexpr long long MAX_DATA_FILE = 10000000;

// Tickets of the process, across every video resource.
std::atomic<int> gTicketCounter{0};

// The four receive data files are optional pictures and sound of the card's own; without them the
// receive sends the test files. They lie with the test data, where the installed system keeps it, and
// one that is not there is the usual case, not a failure worth a line.
long long getFileSize(const char* name) {
    struct stat st;
    if (stat(name, &st) != 0) {
        if (errno != ENOENT)
            printf("getFileSize() failed to stat file %s: %s\n", name, std::strerror(errno));
        return -1;
    }
    if (st.st_size > MAX_DATA_FILE) {
        printf("getFileSize() too big > 10MB");
        return 0;
    }
    return st.st_size;
}

void copyBounded(unsigned char* to, const EmBuffer& from, std::size_t capacity) {
    if (!from.empty())
        std::memcpy(to, from.data.data(), std::min(from.data.size(), capacity));
}

} // namespace

void makeEmDataBuffer(EmBuffer& buffer, const char* name) {
    buffer.data.clear();
    const std::string path = testDataPath(name);
    long long size = getFileSize(path.c_str());
    if (size < 0)
        return;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        printf("tryReadFile() failed to open file %s: %s\n", path.c_str(), std::strerror(errno));
        return;
    }
    buffer.data.resize(static_cast<std::size_t>(size));
    std::size_t got = size > 0 ? std::fread(buffer.data.data(), 1, buffer.data.size(), f) : 0;
    buffer.data.resize(got);
    std::fclose(f);
}

EmVideo::EmVideo(boost::shared_ptr<EmVSync> vsync, int videoFormat, Role role, std::uint32_t board)
    : emVSync(std::move(vsync)), mRole(role), mBoard(board),
      mRateNum(EncFormat::fromCode(videoFormat).rateNum), mRateDen(EncFormat::fromCode(videoFormat).rateDen) {
}

EmVideo::~EmVideo() {
    Stop();
    closeFiles();
    if (emVSync)
        emVSync->ForgetEmVideo(this);
}

void EmVideo::closeFiles() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mpAudioFile)
        std::fclose(mpAudioFile);
    if (mpVideoFile)
        std::fclose(mpVideoFile);
    mpAudioFile = nullptr;
    mpVideoFile = nullptr;
}

J4_RESULT EmVideo::StartBasebandRx(CALLBACKFUNC func, PCALLBACKPARAM param, int& ticketNo, int, int, int, int,
                                   int, int) {
    // A receive already running is stopped first, so one resource never has two receive threads.
    Stop();
    ticketNo = ++gTicketCounter;
    mRxCallback = func;
    mRxParam = param;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mRxFrames = 0;
        makeEmDataBuffer(Bbd, BbdFilename);
        makeEmDataBuffer(Rsz, RszFilename);
        makeEmDataBuffer(Aud, AudFilename);
        makeEmDataBuffer(Met, MetFilename);
        if (mpAudioFile)
            std::fclose(mpAudioFile);
        if (mpVideoFile)
            std::fclose(mpVideoFile);
        std::string audioPath = testDataPath(AUDIO_FILE_NAME);
        mpAudioFile = std::fopen(audioPath.c_str(), "rb");
        if (!mpAudioFile)
            printf("Audio file open failed. Path : %s\n ", audioPath.c_str());
        std::string videoPath = testDataPath(VIDEO_FILE_NAME);
        mpVideoFile = std::fopen(videoPath.c_str(), "rb");
        if (!mpVideoFile)
            printf("Video File open Failed. Path : %s\n ", videoPath.c_str());
    }
    std::fflush(stdout);
    Start();
    return J4_SUCCESS;
}

J4_RESULT EmVideo::StopBasebandRx(int, int, int) {
    Stop();
    closeFiles();
    return J4_SUCCESS;
}

unsigned int EmVideo::ThreadMain() {
    unsigned pace = 100;
    while (!IsStop()) {
        if (SleepUntilStop(std::chrono::steady_clock::now() + std::chrono::milliseconds(pace / 3)))
            break;
        if (!mRxCallback)
            return 0xFFFFFFFFu;
        mRxCallback(mRxParam);
        pace = 100 + pace % 3;
    }
    return 0;
}

J4_RESULT EmVideo::GetRxData(int, RxDataInfo* info, int* isEnd, int* restNum) {
    if (isEnd)
        *isEnd = 0;
    const unsigned now = emVSync->clock().counter();
    std::lock_guard<std::mutex> lock(mMutex);
    if (mRxReturnedEmVsCounter == now) {
        if (restNum)
            *restNum = 0;
        return J4_RX_NO_NEW_DATA;
    }
    if (!info) {
        if (restNum)
            *restNum = 1;
        return J4_SUCCESS;
    }
    if (mRole == Role::MoviePicture) {
        // The switcher's movie picture: what the HPS output last showed, resized as the card resizes
        // its inputs. A picture caught while being written through every try is not delivered: the
        // call stores nothing, and the frame is asked again (the caller's buffer is one of a ring, and
        // holds an older picture than the one on air, not the last).
        if (info->rszData) {
            mPiece.resize(EmHpsRoute::PICTURE_BYTES);
            if (!EmHpsRoute::latest(mPiece.data())) {
                if (restNum)
                    *restNum = 0;
                return J4_RX_NO_NEW_DATA;
            }
            uyvyToBgra(mPiece.data(), mPiece.size(), info->rszData);
        }
        info->state = 0;
        if (restNum)
            *restNum = 1;
        mRxReturnedEmVsCounter = now;
        return J4_SUCCESS;
    }
    if (info->bbdData)
        copyBounded(info->bbdData, Bbd, J4AVIO_BBD_AREA_SIZE);
    // The card delivers a new picture on every frame and the sound of exactly that frame: the test
    // files are loops, a piece cut by a file's end goes on from its start.
    if (info->rszData) {
        if (mpVideoFile) {
            mPiece.resize(VIDEO_PIECE);
            if (readRound(mpVideoFile, mPiece.data(), VIDEO_PIECE))
                uyvyToBgra(mPiece.data(), VIDEO_PIECE, info->rszData);
        } else {
            copyBounded(info->rszData, Rsz, J4AVIO_RSZ_AREA_SIZE);
        }
    }
    if (info->audioData && info->metaData) {
        // The samples of this frame in the format's cadence (1602/1601 at 29.97, 1920 at 25), as the
        // header below says.
        const int samples = audioSamplesOfFrame(mRxFrames++, mRateNum, mRateDen);
        if (mpAudioFile) {
            mPcm.resize(static_cast<std::size_t>(samples) * AUDIO_FRAME_BYTES);
            if (readRound(mpAudioFile, mPcm.data(), mPcm.size()))
                fillAudioArea(mPcm.data(), mPcm.size(), info->audioData);
        } else {
            copyBounded(info->audioData, Aud, J4AVIO_AUDIO_AREA_SIZE);
        }
        if (!Met.empty())
            copyBounded(info->metaData, Met, J4AVIO_META_AREA_SIZE);
        else
            fillEmptyMetaArea(info->metaData);
        for (auto& n : info->info.sampleNum)
            n = static_cast<std::uint16_t>(samples);
        for (auto& s : info->info.status) {
            s.bit_depth = 0x11;
            s.channel_mode = 1;
            s.base_mode = 0;
        }
    }
    info->state = 0;
    if (restNum)
        *restNum = 1;
    mRxReturnedEmVsCounter = now;
    return J4_SUCCESS;
}

J4_RESULT EmVideo::ConfigFrameMemorySetting(int PortNo, int width, int height, int bitDepth, int ddrFmt,
                                            int pixFmt) {
    if (static_cast<unsigned>(PortNo) <= 3)
        emLog("Em 021: %s (%d,%d,%d,%d,%d,%d)", "ConfigFrameMemorySetting", PortNo, width, height, bitDepth,
              ddrFmt, pixFmt);
    else
        emLog("Em 091: %s PortNo Error:%d, mustbe 0123", "ConfigFrameMemorySetting", PortNo);
    return J4_SUCCESS;
}

J4_RESULT EmVideo::ConfigLOGOSetting(int PortNo, int width, int height, int bitDepth, int ddrFmt,
                                     int pixFmt) {
    if (static_cast<unsigned>(PortNo) <= 1)
        emLog("Em 032: %s (%d,%d,%d,%d,%d,%d)", "ConfigLOGOSetting", PortNo, width, height, bitDepth, ddrFmt,
              pixFmt);
    else
        emLog("Em 092: %s PortNo Error:%d, mustbe 01", "ConfigLOGOSetting", PortNo);
    return J4_SUCCESS;
}

namespace {

// Seconds field (0-59) of the local wall-clock time: the simulated transfer time grows with it.
int wallSeconds() {
    std::time_t t = std::time(nullptr);
    std::tm tm;
    localtime_r(&t, &tm);
    return tm.tm_sec > 59 ? 59 : tm.tm_sec;
}

} // namespace

void EmVideo::simulateUpload(const char* name, int delayMicros, const char* doneFormat) {
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros));
    emLog(doneFormat, name, delayMicros);
}

J4_RESULT EmVideo::SetFrameMemoryData(unsigned char*, int size, int*, int BufferNo) {
    const char* name = "SetFrameMemoryData";
    if (static_cast<unsigned>(BufferNo) <= 7) {
        emLog("Em 231: %s (ptr,%d,ptr,%d)", name, size, BufferNo);
    } else {
        char fmt[192];
        emLog(EmLogMakeFuncErrorFmt(fmt, sizeof fmt, "31", name, "BufferNo Error:%d, mustbe 0-7"), BufferNo);
    }
    simulateUpload(name, 20 * wallSeconds() + 100, "Em 232: %s took %d us");
    return J4_SUCCESS;
}

J4_RESULT EmVideo::SetLOGOData(unsigned char*, int size, int*, int BufferNo) {
    const char* name = "SetLOGOData";
    if (static_cast<unsigned>(BufferNo) <= 1) {
        emLog("Em 234: %s (ptr,%d,ptr,%d)", name, size, BufferNo);
    } else {
        char fmt[192];
        emLog(EmLogMakeFuncErrorFmt(fmt, sizeof fmt, "33", name, "BufferNo Error:%d, mustbe 01"), BufferNo);
    }
    simulateUpload(name, 20 * wallSeconds() + 50, "Em 235: %s took %d us");
    return J4_SUCCESS;
}

J4_RESULT EmVideo::SetMediaFrame(unsigned char*, int, int*, unsigned char*, unsigned char*) {
    const char* name = "SetMediaFrame";
    emLog("Em 292: %s not used in V1", name);
    simulateUpload(name, 10 * wallSeconds() + 300, "Em 236: %s took %d us");
    return J4_SUCCESS;
}

void EmVideo::VSync(unsigned int) {}

J4_RESULT EmVideo::GetResourceInfo(_J4AvioResource*) {
    return J4_SUCCESS;
}
J4_RESULT EmVideo::ConfigVideoFormat(int video, int select, int port) {
    EmNotify::configure(mBoard, video, select, port);
    return J4_SUCCESS;
}
J4_RESULT EmVideo::SetScanFrameMemory(int, int) {
    return J4_SUCCESS;
}
J4_RESULT EmVideo::SetScanLOGO(int, int) {
    return J4_SUCCESS;
}
J4_RESULT EmVideo::GetTimeCode(cmn::timecode*) {
    return J4_SUCCESS;
}
// The video resource's frame sync joins the vsync list, as the codec's does: capture tasks pace their
// fetches by it.
J4_RESULT EmVideo::SetFsync(CALLBACKFUNC func, PCALLBACKPARAM param, int mode) {
    return emVSync ? emVSync->clock().setFsync(func, param, mode) : J4_SUCCESS;
}
J4_RESULT EmVideo::ConfigRxMetaAudioMode(int, int) {
    return J4_SUCCESS;
}
J4_RESULT EmVideo::ConfigTxMetaAudioMode(int, int, int) {
    return J4_SUCCESS;
}
J4_RESULT EmVideo::ConfigVideoMode(VideoSetting*, int, int) {
    return J4_SUCCESS;
}
J4_RESULT EmVideo::ConfigResizeMode(int, int, int, int, int) {
    return J4_SUCCESS;
}

// ---------------------------------------------------------------------------------------------------
// Baseband transmit (the HPS output)

namespace {

constexpr int TX_PORT_TYPE = 4; // _PORT_BBD_TO_SDI_TX

} // namespace

J4_RESULT EmVideo::ConfigBasebandFormat(int portType, int width, int height, int bitDepth, int, int pixFmt) {
    if (portType != TX_PORT_TYPE)
        return J4_SUCCESS;
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        mTxConfigured.store(false);
        mTxFrameSize.store(0);
        return _ZAZ142UTIL_ERR_INVALID_BB_PARAM;
    }
    mTxWidth.store(width);
    mTxHeight.store(height);
    // Every format the card's callers configure is taken (the card console plays out other depths
    // and pixel formats); only 8-bit 4:2:2 frames, the sinks' UYVY, are checked, recorded and routed
    // to the movie picture.
    mTxFrameSize.store(bitDepth == 0 && pixFmt == 0 ? 2 * width * height : 0);
    mTxConfigured.store(true);
    return J4_SUCCESS;
}

J4_RESULT EmVideo::StartBasebandTx(CALLBACKFUNC frameFunc, PCALLBACKPARAM, CALLBACKFUNC audioFunc,
                                   PCALLBACKPARAM, int, int) {
    if (frameFunc)
        mTxVideo.store(true);
    if (audioFunc)
        mTxAudio.store(true);
    return J4_SUCCESS;
}

J4_RESULT EmVideo::StopBasebandTx(int type, int, int) {
    if (type & 1)
        mTxVideo.store(false);
    if (type & 2)
        mTxAudio.store(false);
    return J4_SUCCESS;
}

J4_RESULT EmVideo::SetFrame(unsigned char* data, int size, int, int* restNum, int portType, int id,
                            unsigned char*, unsigned char*) {
    if (restNum)
        *restNum = 0;
    if (portType != TX_PORT_TYPE)
        return J4_SUCCESS;
    if (id != 0)
        return _ZAZ142UTIL_ERR_INVALID_PARAM;
    if (!data || size == 0)
        return J4_SUCCESS;
    const int frameSize = mTxFrameSize.load();
    if (!mTxVideo.load() || !mTxConfigured.load())
        return _ZAZ142UTIL_ERR_NO_INIT_BB_TX;
    if (frameSize == 0)
        return J4_SUCCESS; // a format the recorder does not take: sent, not recorded
    // A whole frame of the configured format: a shorter buffer is refused rather than read past its end.
    if (size < frameSize)
        return _ZAZ142UTIL_ERR_INVALID_PARAM;
    EmOutputRecorder::frame(data, static_cast<std::size_t>(frameSize));
    // The card routes the HPS output into the switcher: the frame becomes the movie picture (a frame
    // of odd width has no whole last pixel pair and is not routed). A route that cannot be made is
    // logged once, not at every frame.
    static std::atomic<bool> routeFailureLogged{false};
    const int width = mTxWidth.load();
    if (width % 2 == 0 && !EmHpsRoute::publish(data, width, mTxHeight.load()) &&
        !EmHpsRoute::path().empty() && !routeFailureLogged.exchange(true))
        emLog("Em 293: %s cannot route the frame to %s", "SetFrame", EmHpsRoute::path().c_str());
    return J4_SUCCESS;
}

J4_RESULT EmVideo::SetMetaAudio(unsigned char* metaData, unsigned char* audioData, int, int option,
                                int* restNum, int id) {
    if (restNum)
        *restNum = 0;
    if (!metaData && !audioData)
        return J4_SUCCESS;
    if (id != 0)
        return _ZAZ142UTIL_ERR_INVALID_PARAM;
    if (!mTxAudio.load())
        return _ZAZ142UTIL_ERR_NO_INIT_BB_TX;
    if (!audioData)
        return J4_SUCCESS;
    // The header: a count byte of 4 per group of four channels, at most the six groups the block can
    // start; four channel entries of mode 0x11 or 0x12 with one byte count (three per sample) that fits
    // a plane; the planes read here (channels 1 and 2) inside the block.
    const int count = audioData[0];
    if (count < 4 || count > 24 || count % 4 != 0)
        return _ZAZ142UTIL_ERR_INVALID_PARAM;
    if (option < META_AUDIO_HEADER + 2 * META_AUDIO_PLANE)
        return _ZAZ142UTIL_ERR_INVALID_PARAM;
    int bytes = -1;
    for (int e = 0; e < 4; ++e) {
        const unsigned char* entry = audioData + 16 + 8 * e;
        if (entry[0] != 0x11 && entry[0] != 0x12)
            return _ZAZ142UTIL_ERR_INVALID_PARAM;
        const int n = entry[6] | (entry[7] << 8);
        if (n % 3 != 0 || n > META_AUDIO_PLANE || (bytes >= 0 && n != bytes))
            return _ZAZ142UTIL_ERR_INVALID_PARAM;
        bytes = n;
    }
    EmOutputRecorder::audio(audioData + META_AUDIO_HEADER, audioData + META_AUDIO_HEADER + META_AUDIO_PLANE,
                            static_cast<std::size_t>(bytes / 3));
    return J4_SUCCESS;
}

} // namespace avsim
