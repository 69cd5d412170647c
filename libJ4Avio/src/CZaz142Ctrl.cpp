#include "CZaz142Ctrl.h"

#include "AvioLog.h"
#include "CAudioMng.h"
#include "CModuleMng.h"
#include "CVideoMng.h"
#include "ErrorCount.h"

#include <j4avio_seam/DriverPort.h>

#include <cstdio>
#include <cstring>

using j4avio::avioLog;

namespace {
constexpr int ERR_NO_MANAGER = static_cast<int>(0x8800000B);
constexpr int ERR_EXCEPTION = static_cast<int>(0x8800000F);
constexpr int EXIT_FLAG = static_cast<int>(0x80000000u);
} // namespace

IZaz142Ctrl* CreateCtrlInstance(CApiMgr*) {
    try {
        return new CZaz142Ctrl();
    } catch (...) {
        return nullptr;
    }
}

int CBoardApi::initialise() {
    m_driver = CreateZaz142DrvInterface();
    return m_driver ? 0 : static_cast<int>(0x88000001);
}

CZaz142Ctrl::CZaz142Ctrl() {
    m_param.parameter = this;
    m_lastReport = j4avio::driverPort().nowMicros();
    m_analysis.start([this] { analysisResult(); });
}

CZaz142Ctrl::~CZaz142Ctrl() {
    // No new intake after this returns (the driver waits for a running one).
    if (m_driver)
        m_driver->SetRsltCallBack(nullptr, nullptr);
    {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_wakeFlags |= EXIT_FLAG;
        m_wakeCv.notify_all();
    }
    bool joined = j4avio::boundedStop(m_analysis, [this] {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_wakeFlags |= EXIT_FLAG;
        m_wakeCv.notify_all();
    });
    if (!joined) {
        printf("EXIT_CTRL_RSLT_THREAD_ERR\n");
        fflush(stdout);
        m_analysis.join();
    }
    delete m_builder;
    m_builder = nullptr;
    delete m_system;
    m_system = nullptr;
    if (m_driver)
        m_driver->DeleteInterface();
    m_driver = nullptr;
}

int CZaz142Ctrl::DeleteInstance() {
    delete this;
    return 0;
}

int CZaz142Ctrl::initialise(int boardIndex) {
    try {
        if (CBoardApi::initialise() != 0) {
            m_driver = nullptr;
            return static_cast<int>(0x88000001);
        }
        // Made before the board opens: the builder's board byte is 0xFF.
        m_builder = new CCmdPkt(m_driver, m_driver->GetOpenIndex());
        m_system = new CSystemMng(m_builder, m_driver);
        int opened = m_system->changeBoard(boardIndex);
        if (opened < 0)
            return opened;
        int r = m_driver->SetRsltCallBack(&CZaz142Ctrl::getResultByInterrupt, &m_param);
        if (r != 0)
            return r;
        r = m_system->initialise();
        if (r != 0)
            return r;
        return opened;
    } catch (...) {
        return ERR_EXCEPTION;
    }
}

// ---------------------------------------------------------------------------------------------------
// Result intake (on the driver object's result thread)

int CZaz142Ctrl::getResultByInterrupt(CallBackParam* param) {
    if (!param || !param->parameter)
        return static_cast<int>(0x88000007);
    try {
        static_cast<CZaz142Ctrl*>(param->parameter)->intake();
    } catch (...) {
        return ERR_EXCEPTION;
    }
    return 0;
}

void CZaz142Ctrl::intake() {
    bool lastStored = true;
    for (;;) {
        ResultPacket* packet = nullptr;
        if (m_pool.getFree(&packet) != 0) {
            // The results not read stay in the driver for a later intake.
            avioLog(LOG_WARNING, "AVIO %03d:Packet buffer full %s", 330, "interruptProc");
            return;
        }
        int code = 0;
        if (m_driver->GetResult(&code, reinterpret_cast<char*>(packet->data), sizeof packet->data) != 0) {
            m_pool.setFree(packet);
            if (m_builder)
                m_builder->DeviceCheck();
            return;
        }
        if (m_builder)
            errorCounterReport();
        int r = storeResultPacket(packet);
        if (r != 0) {
            if (lastStored && m_builder) {
                std::uint32_t words[64] = {};
                words[1] = 0x4552524F;
                words[4] = 0x08000001;
                words[5] = static_cast<std::uint32_t>(r);
                char notification[256];
                memcpy(notification, words, sizeof notification);
                notification[0] = static_cast<char>(0xFF);
                m_builder->SysLog(notification);
            }
            lastStored = false;
        } else {
            lastStored = true;
        }
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_wakeFlags |= 1;
        m_wakeCv.notify_all();
    }
}

void CZaz142Ctrl::errorCounterReport() {
    std::uint32_t now[4];
    bool same = true;
    for (unsigned i = 0; i < 4; ++i) {
        now[i] = J4Avio::J4GetErrorCount(i);
        same = same && now[i] == m_savedCounters[i];
    }
    if (m_reportCounter == 0 && same)
        return;
    const std::int64_t t = j4avio::driverPort().nowMicros();
    if (t - m_lastReport <= 1000999 && ++m_reportCounter <= 300)
        return;
    for (unsigned i = 0; i < 4; ++i) {
        if (now[i] == m_savedCounters[i])
            continue;
        m_savedCounters[i] = now[i];
        char packet[256];
        MakeErrorNotification(packet, 0x01000013, J4AvioBoardWord(0x7500 + i));
        m_builder->SysLog(packet);
    }
    m_lastReport = t;
    m_reportCounter = 0;
}

void CZaz142Ctrl::dump_monitor(std::uint32_t address, int size, const unsigned char* data) {
    if (!data || size <= 0)
        return;
    const int lines = (size - 1) / 16 + 1;
    for (int line = 0; line < lines; ++line) {
        const int first = line * 16;
        std::printf("%08x ", address + static_cast<std::uint32_t>(first));
        for (int j = 0; j < 16; ++j) {
            if (j == 8)
                std::fputs(" ", stdout);
            if (first + j < size)
                std::printf("%02x ", data[first + j]);
            else
                std::fputs("   ", stdout);
        }
        std::fputs("  ", stdout);
        for (int j = 0; j < 16; ++j) {
            if (j == 8)
                std::fputs(" ", stdout);
            const int i = first + j;
            if (i >= size)
                std::fputs("  ", stdout);
            else if (data[i] >= 0x20 && data[i] <= 0x7F)
                std::printf("%c ", data[i]);
            else
                std::fputs(". ", stdout);
        }
        std::fputs("\n", stdout);
    }
    std::fflush(stdout);
}

int CZaz142Ctrl::storeResultPacket(ResultPacket* packet) {
    std::lock_guard<std::mutex> lock(m_readyMutex);
    if (!packet || !packet->owner)
        return static_cast<int>(0x88000007);
    int r = packet->owner->setReady(packet, &m_ready);
    if (packet->state != 2)
        packet->owner->setFree(packet);
    return r;
}

int CZaz142Ctrl::getResultPacket(ResultPacket** packet) {
    std::lock_guard<std::mutex> lock(m_readyMutex);
    if (m_ready.empty())
        return 1;
    *packet = m_ready.front();
    m_ready.pop_front();
    (*packet)->state = 1;
    return 0;
}

void CZaz142Ctrl::analysisResult() {
    j4avio::raiseToFifoMinimum();
    for (;;) {
        int flags;
        {
            std::unique_lock<std::mutex> lock(m_wakeMutex);
            m_wakeCv.wait(lock, [this] { return m_wakeFlags != 0; });
            flags = m_wakeFlags;
            m_wakeFlags = 0;
        }
        if (flags & EXIT_FLAG)
            return;
        ResultPacket* packet = nullptr;
        while (getResultPacket(&packet) == 0) {
            if (packet->data[5] == 0x40) {
                printf("result(dbg): %.240s\n", reinterpret_cast<const char*>(packet->data + 16));
            } else if (m_system) {
                try {
                    m_system->SetResult(packet);
                } catch (...) {
                    m_pool.setFree(packet);
                    return;
                }
            }
            if (packet->state == 1)
                m_pool.setFree(packet);
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Forwarded operations

#define SYSTEM_OR_NONE(call) return m_system ? m_system->call : ERR_NO_MANAGER
#define SIGNAL_OR_NONE(call) return m_system ? m_system->signal().call : ERR_NO_MANAGER

int CZaz142Ctrl::getBoardMode() {
    SYSTEM_OR_NONE(getBoardMode());
}
int CZaz142Ctrl::getBoardVersion(unsigned* kind, unsigned* count, unsigned* words) {
    SYSTEM_OR_NONE(getBoardVersion(kind, count, words));
}
int CZaz142Ctrl::changeBoard(int board) {
    SYSTEM_OR_NONE(changeBoard(board));
}
int CZaz142Ctrl::resetBoard(int board) {
    SYSTEM_OR_NONE(resetBoard(board));
}
int CZaz142Ctrl::initialiseBoard(int a, int configArg, int keep) {
    SYSTEM_OR_NONE(initialiseBoard(a, configArg, keep));
}
int CZaz142Ctrl::getInitParam(int* formatCode) {
    SYSTEM_OR_NONE(getInitParam(formatCode));
}
int CZaz142Ctrl::setMemMap(MemMapInfo* info) {
    SYSTEM_OR_NONE(setMemMap(info));
}
int CZaz142Ctrl::changeMonitorOut(int source, int txOn, int monitorOn, int target) {
    SIGNAL_OR_NONE(changeMonitorOut(source, txOn, monitorOn, target));
}
int CZaz142Ctrl::changeReferenceFormat(VIDEO_SIZE size, FRAME_RATE rate) {
    SIGNAL_OR_NONE(changeReferenceFormat(size, rate));
}
int CZaz142Ctrl::changeVideoFormat(VIDEO_SIZE size, FRAME_RATE rate, CHROMA_FORMAT chroma, int option) {
    SYSTEM_OR_NONE(changeVideoFormat(size, rate, chroma, option));
}
int CZaz142Ctrl::setInternalLockMode(int on) {
    SIGNAL_OR_NONE(setInternalLockMode(on));
}
int CZaz142Ctrl::changeRefShift(int h, int v, int d, int e, int f, int g) {
    SIGNAL_OR_NONE(changeRefShift(-1, h, v, d, e, f, g));
}
int CZaz142Ctrl::getFrameLog(FrameLog* records, int* lastIndex, int withSecond) {
    SYSTEM_OR_NONE(getFrameLog(records, lastIndex, withSecond));
}
int CZaz142Ctrl::startFsync(CALLBACKFUNC func, CallBackParam* param) {
    SYSTEM_OR_NONE(startFsync(func, param));
}
int CZaz142Ctrl::startReport(CALLBACKFUNC func, CallBackParam* param) {
    if (!m_builder)
        return ERR_NO_MANAGER;
    try {
        return m_builder->StartReport(func, param);
    } catch (...) {
        return ERR_EXCEPTION;
    }
}
int CZaz142Ctrl::selectTc(unsigned source) {
    SIGNAL_OR_NONE(selectTc(source));
}
int CZaz142Ctrl::changeSystemClock(VideoFormat* detected) {
    SYSTEM_OR_NONE(changeSystemClock(detected));
}
int CZaz142Ctrl::getChipType(int a) {
    SYSTEM_OR_NONE(getChipType(a));
}
int CZaz142Ctrl::getChipId(int a, int b) {
    SYSTEM_OR_NONE(getChipId(a, b));
}
int CZaz142Ctrl::getChannelNum(int a) {
    SYSTEM_OR_NONE(getChannelNum(a));
}
int CZaz142Ctrl::changeVideoFormat(int format, int rateFlag, int wide, int option, int reference) {
    SYSTEM_OR_NONE(changeVideoFormat(format, rateFlag, wide, option, reference));
}
int CZaz142Ctrl::setVideoPath(int txSource, int* chipSources, int* resizeSources, int chipCount,
                              int resizeCount, int b, int c) {
    SIGNAL_OR_NONE(setVideoPath(txSource, chipSources, resizeSources, chipCount, resizeCount, b, c));
}
int CZaz142Ctrl::setHFilterMode(int count, const int* sources, const int* values, int b, int c) {
    SIGNAL_OR_NONE(setHFilterMode(count, sources, values, b, c));
}
int CZaz142Ctrl::sendTransparent(CMDHEAD* header, void* body, unsigned size) {
    SYSTEM_OR_NONE(sendTransparent(header, body, size));
}
int CZaz142Ctrl::getMcsPacket(CMDHEAD* header, _MCSCommonProtocol* packet, unsigned size) {
    SYSTEM_OR_NONE(getMcsPacket(header, packet, size));
}
int CZaz142Ctrl::mcsFileIo(CMDHEAD* header, void* body, unsigned size) {
    SYSTEM_OR_NONE(mcsFileIo(header, body, size));
}
int CZaz142Ctrl::rdEeprom(CMDHEAD* header, void* buffer, unsigned size) {
    SYSTEM_OR_NONE(rdEeprom(header, buffer, size));
}
int CZaz142Ctrl::rdComposite(CMDHEAD* header, void* buffer, unsigned size) {
    SYSTEM_OR_NONE(rdComposite(header, buffer, size));
}
int CZaz142Ctrl::StartAVCamReport(CALLBACKFUNC func, CallBackParam* param) {
    SYSTEM_OR_NONE(StartAVCamReport(func, param));
}
int CZaz142Ctrl::StartScanReport(CALLBACKFUNC func, CallBackParam* param) {
    SYSTEM_OR_NONE(StartScanReport(func, param));
}
int CZaz142Ctrl::StartUtilReport(CALLBACKFUNC func, CallBackParam* param) {
    SYSTEM_OR_NONE(StartUtilReport(func, param));
}
int CZaz142Ctrl::setDebugMode(int mode) {
    SYSTEM_OR_NONE(setDebugMode(mode));
}

// ---------------------------------------------------------------------------------------------------
// Video, audio and codec managers

namespace {
template <class M, class F> int withManager(M* manager, F call) {
    return manager ? call(manager) : ERR_NO_MANAGER;
}
} // namespace

#define VIDEO_OR_NONE(call)                                                                                  \
    return withManager(m_system ? dynamic_cast<CVideoMng*>(m_system->videoManager()) : nullptr,              \
                       [&](CVideoMng* mng_) { return mng_->call; })
#define AUDIO_OR_NONE(call)                                                                                  \
    return withManager(m_system ? dynamic_cast<CAudioMng*>(m_system->audioManager()) : nullptr,              \
                       [&](CAudioMng* mng_) { return mng_->call; })
#define CODEC_OR_NONE(call)                                                                                  \
    return withManager(m_system ? dynamic_cast<CModuleMng*>(m_system->codecManager()) : nullptr,             \
                       [&](CModuleMng* mng_) { return mng_->call; })

int CZaz142Ctrl::changeResizeMode(int format, int scale) {
    VIDEO_OR_NONE(changeResizeMode(format, scale));
}
int CZaz142Ctrl::setDataOutMode(int mode, int b, int enc, int c, int clear) {
    VIDEO_OR_NONE(setDataOutMode(mode, b, enc, c, clear));
}
int CZaz142Ctrl::setDataInMode(int mode, int dec, int b) {
    VIDEO_OR_NONE(setDataInMode(mode, dec, b));
}
int CZaz142Ctrl::setBasebandData(unsigned char* data, int address, int size, int flags, int* remaining,
                                 int transfer) {
    VIDEO_OR_NONE(setBasebandData(data, address, size, flags, remaining, transfer));
}
int CZaz142Ctrl::getBasebandData(unsigned char* data, int& width, int& height, FrameLog* request,
                                 int select) {
    VIDEO_OR_NONE(getBasebandData(data, width, height, request, select));
}
int CZaz142Ctrl::getResizeData(unsigned char* data, int& width, int& height, FrameLog* request) {
    VIDEO_OR_NONE(getResizeData(data, width, height, request));
}
int CZaz142Ctrl::setDataModeSetting(int channels, int width, int height, int packing, int option,
                                    int structure, int d, int e) {
    VIDEO_OR_NONE(setDataModeSetting(channels, width, height, packing, option, structure, d, e, 1));
}

int CZaz142Ctrl::setRxMetaAudioMode(int mode, int option) {
    AUDIO_OR_NONE(setRxMetaAudioMode(mode, option));
}
int CZaz142Ctrl::setTxMetaAudioMode(int mode, int flags) {
    AUDIO_OR_NONE(setTxMetaAudioMode(mode, flags));
}
int CZaz142Ctrl::getMetaAudioData(FrameLog* request, unsigned char* meta, unsigned char* audio) {
    AUDIO_OR_NONE(getMetaAudioData(request, meta, audio));
}
int CZaz142Ctrl::setMetaAudioData(unsigned char* meta, unsigned char* audio, int address, int flags,
                                  int target, int code, int* remaining) {
    AUDIO_OR_NONE(setMetaAudioData(meta, audio, address, flags, target, code, remaining));
}
int CZaz142Ctrl::setMetaDataEntry(unsigned kind, unsigned index, unsigned c, unsigned d, unsigned short e,
                                  unsigned short f, bool enable) {
    AUDIO_OR_NONE(setMetaDataEntry(kind, index, c, d, e, f, enable));
}

int CZaz142Ctrl::setCaptureCallback(CALLBACKFUNC func, CallBackParam* param) {
    CODEC_OR_NONE(setCaptureCallback(func, param));
}
int CZaz142Ctrl::readyToCapture(int channel) {
    CODEC_OR_NONE(readyToCapture(channel));
}
int CZaz142Ctrl::prepareToCapture(CEncData* consumer, int mode, int request, int channel) {
    CODEC_OR_NONE(prepareToCapture(channel, consumer, mode, request));
}
int CZaz142Ctrl::startCapture(cmn::timecode& system, int frames, const char* startText, const char* endText,
                              int option, int begin, int localDecode, int channel) {
    CODEC_OR_NONE(startCapture(system, channel, frames, startText, endText, option, begin, localDecode));
}
int CZaz142Ctrl::stopCapture(int a, int b, int channel) {
    CODEC_OR_NONE(stopCapture(channel, a, b));
}
int CZaz142Ctrl::endCapture(int channel) {
    CODEC_OR_NONE(endCapture(channel));
}
int CZaz142Ctrl::changeBitRate(int rate, int vbr, int send, int channel) {
    CODEC_OR_NONE(changeBitRate(channel, rate, vbr, send));
}
int CZaz142Ctrl::getBitRate(int* vbr, int channel) {
    CODEC_OR_NONE(getBitRate(channel, vbr));
}
int CZaz142Ctrl::changeGopStructure(int n, int m, int iStart, int closed, int channel) {
    CODEC_OR_NONE(changeGopStructure(channel, n, m, iStart, closed));
}
int CZaz142Ctrl::changeHeaderParam(char profile, int qExt, int dispExt, int aspect, int channel) {
    CODEC_OR_NONE(changeHeaderParam(channel, profile, qExt, dispExt, aspect));
}
int CZaz142Ctrl::setGopStructure(int count, const int* types, int channel) {
    CODEC_OR_NONE(setGopStructure(channel, count, types));
}
int CZaz142Ctrl::getGopStructure(int* m, int* iStart, int* closed, int channel) {
    CODEC_OR_NONE(getGopStructure(channel, m, iStart, closed));
}
int CZaz142Ctrl::setEncOption(int unused, int streamMode, EncOption* option, int channel) {
    CModuleMng* codec = m_system ? dynamic_cast<CModuleMng*>(m_system->codecManager()) : nullptr;
    if (!codec)
        return ERR_NO_MANAGER;
    int reinitialise = 1;
    int r = codec->setEncOption(channel, unused, streamMode, option, reinitialise);
    if (r != 0 || reinitialise == 0)
        return r;
    try {
        return m_system->reinitialiseBoard(reinitialise);
    } catch (...) {
        return ERR_EXCEPTION;
    }
}
int CZaz142Ctrl::setEncParam(EncParam* param, int channel) {
    CODEC_OR_NONE(setEncParam(channel, param));
}
int CZaz142Ctrl::getEncOption(EncOption& option, int channel) {
    CODEC_OR_NONE(getEncOption(channel, option));
}
int CZaz142Ctrl::getEncParam(EncParam& param, int channel) {
    CODEC_OR_NONE(getEncParam(channel, param));
}
int CZaz142Ctrl::GetEncTimeCode(int channel) {
    CODEC_OR_NONE(GetEncTimeCode(channel));
}
int CZaz142Ctrl::startEncode(cmn::timecode& system, EncStartOption* start, int packedTc, int begin,
                             int channel) {
    CODEC_OR_NONE(startEncode(system, start, packedTc, begin, channel));
}
int CZaz142Ctrl::stopEncode(int frames, int a, int b, int packedTc, int tag, int channel) {
    CODEC_OR_NONE(stopEncode(frames, a, b, packedTc, tag, channel));
}
int CZaz142Ctrl::setPlayCallback(CALLBACKFUNC func, CallBackParam* param) {
    CODEC_OR_NONE(setPlayCallback(func, param));
}
int CZaz142Ctrl::initDecoder(int arg) {
    CODEC_OR_NONE(initDecoder(arg));
}
int CZaz142Ctrl::readyToPlay(int& channel, int wanted) {
    CODEC_OR_NONE(readyToPlay(channel, wanted));
}
int CZaz142Ctrl::prepareToPlay(CDecData* source, int arg, int speed, int start) {
    CODEC_OR_NONE(prepareToPlay(source, arg, speed, start));
}
int CZaz142Ctrl::startPlay(int channel, int count, int arg) {
    CODEC_OR_NONE(startPlay(channel, count, arg));
}
int CZaz142Ctrl::stepPlay(int channel, int direction, int count) {
    CODEC_OR_NONE(stepPlay(channel, direction, count));
}
int CZaz142Ctrl::cueUpPlay(int channel, int b, int c, int d, int e) {
    CODEC_OR_NONE(cueUpPlay(channel, b, c, d, e));
}
int CZaz142Ctrl::scrubPlay(int channel, int position, int speed, int flag, int mode) {
    CODEC_OR_NONE(scrubPlay(channel, position, speed, flag, mode));
}
int CZaz142Ctrl::stopPlay(int channel) {
    CODEC_OR_NONE(stopPlay(channel));
}
int CZaz142Ctrl::endPlay(int channel) {
    CODEC_OR_NONE(endPlay(channel));
}
int CZaz142Ctrl::storePlay(int channel) {
    CODEC_OR_NONE(storePlay(channel));
}
int CZaz142Ctrl::loadPlay(int channel) {
    CODEC_OR_NONE(loadPlay(channel));
}
int CZaz142Ctrl::setDecEs(const DecEsInfo* info, std::uint8_t* data) {
    CODEC_OR_NONE(setDecEs(info, data));
}
int CZaz142Ctrl::setPlaySpeed(int channel, int speed, int percent, int option) {
    return withManager(m_system ? dynamic_cast<CModuleMng*>(m_system->codecManager()) : nullptr,
                       [&](CModuleMng* m) {
                           m->setPlaySpeed(channel, speed, percent, option);
                           return 0;
                       });
}
int CZaz142Ctrl::getPlaySpeed(int channel) {
    CODEC_OR_NONE(getPlaySpeed(channel));
}
int CZaz142Ctrl::setDecoderMem(int a, int b, int c, int d, int e, int f) {
    CODEC_OR_NONE(setDecoderMem(a, b, c, d, e, f));
}
int CZaz142Ctrl::getDecodeNum(int channel, int& number, int& second, int& third) {
    CODEC_OR_NONE(getDecodeNum(channel, number, second, third));
}
int CZaz142Ctrl::getDecodeInfo(int channel) {
    CODEC_OR_NONE(getDecodeInfo(channel));
}
int CZaz142Ctrl::getStreamInfo(int channel) {
    CODEC_OR_NONE(getStreamInfo(channel));
}
int CZaz142Ctrl::startDecode(int channel, int arg) {
    CODEC_OR_NONE(startDecode(channel, arg));
}
int CZaz142Ctrl::endDecode(int channel) {
    CODEC_OR_NONE(endDecode(channel));
}
int CZaz142Ctrl::setEditCallback(CALLBACKFUNC func, CallBackParam* param) {
    CODEC_OR_NONE(setEditCallback(func, param));
}
int CZaz142Ctrl::readyToEdit(int a) {
    CODEC_OR_NONE(readyToEdit(a));
}
int CZaz142Ctrl::prepareToEdit(CDecData* a, CDecData* b, CEncData* c, int d, int e, int f, int g, int h,
                               int i, int j, int k) {
    CODEC_OR_NONE(prepareToEdit(a, b, c, d, e, f, g, h, i, j, k));
}
int CZaz142Ctrl::startEdit(int a, int b, int c, int d, int e, int f, int g, int h, int i, int j, int k, int l,
                           int m, int n, int o, int p, int q) {
    CODEC_OR_NONE(startEdit(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q));
}
int CZaz142Ctrl::endEdit() {
    CODEC_OR_NONE(endEdit());
}
int CZaz142Ctrl::startDub(int a, int b) {
    CODEC_OR_NONE(startDub(a, b));
}
int CZaz142Ctrl::endDub() {
    CODEC_OR_NONE(endDub());
}
int CZaz142Ctrl::prepareToPciMemCmd(CPciMemCmdData* data, int a) {
    CODEC_OR_NONE(prepareToPciMemCmd(data, a));
}
int CZaz142Ctrl::startPciMemCmd() {
    CODEC_OR_NONE(startPciMemCmd());
}
int CZaz142Ctrl::endPciMemCmd() {
    CODEC_OR_NONE(endPciMemCmd());
}
