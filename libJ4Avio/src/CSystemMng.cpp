#include "CSystemMng.h"

#include "AvioLog.h"
#include "CCmdPkt.h"
#include "MngSupport.h"

#include <j4avio_seam/DriverPort.h>

#include <endian.h>

#include <algorithm>
#include <cstring>

using j4avio::avioLog;
using j4avio::waitTwice;

namespace {

constexpr int ERR_NO_MANAGER = static_cast<int>(0x8800000B);
constexpr int ERR_NO_DRIVER = static_cast<int>(0xC0000002);
constexpr int ERR_BUSY = static_cast<int>(0xC0000009);
constexpr int ERR_REPLY_TIMEOUT = static_cast<int>(0x88000009);
constexpr int ERR_EXCEPTION = static_cast<int>(0xC0000006);
constexpr int ERR_ARGUMENT = static_cast<int>(0x88000007);
constexpr std::uint32_t TAG_RSLT = 0x52534C54;
constexpr std::uint32_t TAG_WARN = 0x5741524E;
constexpr std::uint32_t TAG_ERRO = 0x4552524F;
constexpr int LOG_BUFFER_SIZE = 12288;

std::chrono::microseconds waitOf(std::chrono::seconds nominal) {
    return j4avio::driverPort().waitLength(nominal);
}

std::uint32_t bodyWord(const ResultPacket* p, int i) {
    return p->word(4 + i);
}

} // namespace

BoardKind BoardKindOf(int deviceId) {
    if (deviceId == 0x7500)
        return BoardKind::Zqm52;
    if (deviceId >= 0x7501 && deviceId <= 0x7503)
        return BoardKind::Krb;
    return BoardKind::Pxd304;
}

BoardManagerFactory& boardManagerFactory() {
    static BoardManagerFactory factory = defaultBoardManagerFactory();
    return factory;
}

CSystemMng::CSystemMng(CCmdPkt* builder, IZaz142Base* driver)
    : m_builder(builder), m_driver(driver), m_signal(builder, driver) {}

CSystemMng::~CSystemMng() {
    m_destroying = true;
    delete m_codec.exchange(nullptr);
    delete m_video.exchange(nullptr);
    delete m_audio.exchange(nullptr);
    m_logBuffer.reset();
}

int CSystemMng::deviceId() {
    if (m_deviceId == 0 && m_driver)
        m_deviceId = m_driver->ReadBoardId(nullptr, nullptr, nullptr);
    return m_deviceId;
}

BoardKind CSystemMng::kind() {
    return BoardKindOf(deviceId());
}

int CSystemMng::changeBoard(int board) {
    return m_driver ? m_driver->CreateDevice(board) : ERR_NO_DRIVER;
}

int CSystemMng::resetBoard(int board) {
    avioLog(LOG_INFO, "AVIO %03d:Reset  %d", 107, board);
    return m_driver ? m_driver->ResetBoard() : ERR_NO_DRIVER;
}

void CSystemMng::defaultMemMap(MemMapInfo& info) {
    DefaultMemMap(kind(), info);
}

void DefaultMemMap(BoardKind boardKind, MemMapInfo& info) {
    static const std::uint32_t pxd[7][2] = {{0x00400000, 0x02C00000}, {0x03000000, 0x02C00000},
                                            {0x05C00000, 0x00200000}, {0x05E00000, 0x00200000},
                                            {0x06000000, 0x02000000}, {0x0A000000, 0x06000000},
                                            {0x08000000, 0x02000000}};
    static const std::uint32_t zqm[12][2] = {
        {0x00400000, 0x0C000000}, {0x0C400000, 0x04000000}, {0x10400000, 0x04000000},
        {0x14400000, 0x02000000}, {0x16400000, 0x02000000}, {0x18400000, 0x02000000},
        {0x1A400000, 0x02000000}, {0x1C400000, 0x00200000}, {0x1C600000, 0x00200000},
        {0x1C800000, 0x00200000}, {0x1EA00000, 0x06000000}, {0x1CA00000, 0x02000000}};
    static const std::uint32_t krb[11][2] = {
        {0x02000000, 0x03000000}, {0x05000000, 0x03000000}, {0x08000000, 0x03000000},
        {0x0E000000, 0x01000000}, {0x0F000000, 0x01000000}, {0x00400000, 0x01C00000},
        {0x10000000, 0x00400000}, {0x10400000, 0x00400000}, {0x10800000, 0x00800000},
        {0x0C600000, 0x002F0000}, {0x0C900000, 0x002F0000}};
    memset(&info, 0, sizeof info);
    switch (boardKind) {
    case BoardKind::Zqm52:
        memcpy(info.pair, zqm, sizeof zqm);
        break;
    case BoardKind::Krb:
        memcpy(info.pair, krb, sizeof krb);
        break;
    default:
        memcpy(info.pair, pxd, sizeof pxd);
        break;
    }
}

int CSystemMng::waitVersion() {
    std::unique_lock<std::mutex> lock(m_versionMutex);
    return waitTwice(lock, m_versionCv, std::chrono::seconds(3), [this] { return m_versionReceived; })
               ? 0
               : static_cast<int>(0x88000006);
}

int CSystemMng::waitConfigDone() {
    try {
        std::unique_lock<std::mutex> lock(m_configMutex);
        return waitTwice(lock, m_configCv, std::chrono::seconds(3), [this] { return m_configDone; })
                   ? 0
                   : static_cast<int>(0x88000002);
    } catch (...) {
        return static_cast<int>(0x88000002);
    }
}

int CSystemMng::initialise() {
    const int id = deviceId();
    const BoardKind k = BoardKindOf(id);
    if (id == 15)
        avioLog(LOG_INFO, "AVIO %03d:%s use default device ID", 101, "initialise");
    BoardManagerFactory& factory = boardManagerFactory();
    if (!m_video && factory.video) {
        m_video = factory.video(k, m_builder, m_driver);
        if (!m_video)
            return static_cast<int>(0x8200000B);
    }
    if (!m_audio && factory.audio) {
        m_audio = factory.audio(k, m_builder, m_driver);
        if (!m_audio)
            return static_cast<int>(0x8200000B);
    }
    if (!m_logBuffer) {
        m_logBuffer.reset(new (std::nothrow) std::uint8_t[LOG_BUFFER_SIZE]);
        if (!m_logBuffer)
            return static_cast<int>(0x8200000B);
        memset(m_logBuffer.get(), 0, LOG_BUFFER_SIZE);
    }
    if (IVideoMngFace* v = m_video.load())
        v->SetVideoFormat(m_signal.formatInfo(), m_outputOption);
    if (IAudioMngFace* a = m_audio.load())
        a->SetVideoFormat(m_signal.formatInfo());
    MemMapInfo info;
    defaultMemMap(info);
    int r = setMemMap(&info);
    m_memMapConfigured = 1;
    {
        std::lock_guard<std::mutex> lock(m_versionMutex);
        m_versionReceived = false;
    }
    if (r != 0)
        return r;
    if (!m_builder)
        return ERR_NO_MANAGER;
    r = m_builder->SendVersion(-1, -1);
    if (r != 0)
        return r;
    return waitVersion();
}

// ---------------------------------------------------------------------------------------------------
// Result dispatch

int CSystemMng::SetResult(ResultPacket* packet) {
    if (!packet)
        return 0;
    const std::uint32_t word = packet->word(1);
    const int code = static_cast<int>(word & 0xFF), cls = static_cast<int>((word >> 8) & 0xFF);
    const int id = static_cast<int>((word >> 16) & 0xFF);
    const std::uint32_t length = packet->word(0);
    switch (cls) {
    case 0xA1:
    case 0xA2:
    case 0xA4:
        return m_avCamQueue.SetPacket(packet);
    case 0xA3:
        return code == 1 ? m_scanQueue.SetPacket(packet) : 0;
    case 0xA5: {
        std::lock_guard<std::mutex> lock(m_fileIoMutex);
        std::uint32_t done = bodyWord(packet, 0);
        if (done == 1 || done == 2)
            m_fileIoCode = static_cast<int>(done);
        m_fileIoCv.notify_all();
        return 0;
    }
    case 0xA6: {
        {
            std::lock_guard<std::mutex> lock(m_mcsSlot.mutex);
            int l = static_cast<int>(length) - 16;
            if (l > 0) {
                unsigned n = std::min<unsigned>((static_cast<unsigned>(l) + 3) & ~3u, 240);
                if (m_mcsSlot.buffer && m_mcsSlot.capacity >= n) {
                    _conv_cpy32(m_mcsSlot.buffer, packet->data + 16, n);
                    m_mcsSlot.buffer = nullptr;
                    m_mcsSlot.length = l;
                    m_mcsSlot.cv.notify_all();
                }
            }
        }
        return m_utilQueue.SetPacket(packet);
    }
    case 0x20:
        break;
    case 1:
    case 2:
        if (ICodecMngFace* c = m_codec.load())
            c->SetResult(cls, code, reinterpret_cast<char*>(packet->data));
        return 0;
    default:
        return 0;
    }

    // System results.
    switch (code) {
    case 2:
        setBoardVersion(packet);
        return 0;
    case 3:
        setConfigDone(packet);
        return 0;
    case 4: {
        const std::uint32_t tag = packet->word(31);
        const std::uint32_t w0 = bodyWord(packet, 0), w1 = bodyWord(packet, 1);
        char* raw = reinterpret_cast<char*>(packet->data);
        if (tag == TAG_WARN || tag == TAG_ERRO) {
            if (m_builder)
                m_builder->SysLog(raw);
        } else if (tag == TAG_RSLT) {
            if (id == 8 && w0 == 0x84000001) {
                m_signal.setResultVideoFormat(raw);
            } else if (id == 0x20 && w0 == 0x81000001) {
                std::lock_guard<std::mutex> lock(m_debugMutex);
                m_debugWord = w1 | 0x80000000u;
                m_debugCv.notify_all();
            } else if (id == 0x20 && w0 == 0x81000002 && (w1 & 0x000FFF00u)) {
                if ((w1 >> 8) & 0xFF)
                    if (IVideoMngFace* v = m_video.load())
                        v->SetClearDone(static_cast<int>((w1 >> 8) & 0xFF));
                if ((w1 >> 16) & 0xF)
                    if (IAudioMngFace* a = m_audio.load())
                        a->SetClearDone(static_cast<int>((w1 >> 16) & 0xF));
            } else {
                if (m_builder)
                    m_builder->SysLog(raw);
                return 0;
            }
            avioLog(LOG_INFO, "AVIO %03d:RsltRpt ID=%02x CODE=%02x SUB=%08x", 105, id, w0, w1);
        }
        return 0;
    }
    case 0x10:
        avioLog(LOG_INFO, "AVIO %03d:RsltRdEep ID=%02x ADRS=%08x SIZE=%08x", 105, id, bodyWord(packet, 0),
                bodyWord(packet, 1));
        deliverRead(m_eepromSlot, packet);
        return 0;
    case 0x11:
        avioLog(LOG_INFO, "AVIO %03d: Comp RsltRdComp ID=%02x ADRS=%08x SIZE=%08x", 105, id,
                bodyWord(packet, 0), bodyWord(packet, 1));
        deliverRead(m_compositeSlot, packet);
        return 0;
    default:
        return 0;
    }
}

void CSystemMng::deliverRead(Slot& slot, const ResultPacket* packet) {
    const std::uint32_t length = packet->word(0);
    std::lock_guard<std::mutex> lock(slot.mutex);
    // The data follows the address and size words: a result shorter than those carries none, and one
    // longer than the waiting buffer or the packet itself is not copied.
    if (!slot.buffer || length < 24 || length > sizeof packet->data || length - 16 > slot.capacity)
        return;
    memcpy(slot.buffer, packet->data + 24, length - 24);
    slot.buffer = nullptr;
    slot.length = static_cast<int>(length - 16);
    slot.cv.notify_all();
}

void CSystemMng::setBoardVersion(const ResultPacket* packet) {
    const int id = deviceId();
    const BoardKind k = BoardKindOf(id);
    if (id == 15)
        avioLog(LOG_INFO, "AVIO %03d:%s use default device ID", 101, "setBoardVersion");
    BoardManagerFactory& factory = boardManagerFactory();
    if (!m_codec.load() && k != BoardKind::Zqm52 && factory.codec)
        m_codec = factory.codec(k, m_builder, m_driver, &m_memMapConfigured);
    std::lock_guard<std::mutex> lock(m_versionMutex);
    m_versionA = bodyWord(packet, 2);
    m_versionB = bodyWord(packet, 3);
    if (k != BoardKind::Pxd304) {
        memcpy(m_versionData, packet->data, sizeof m_versionData);
    } else {
        std::uint32_t kindWord = bodyWord(packet, 0);
        int count = (kindWord == 1 || kindWord == 9) ? 9 : kindWord == 2 ? 14 : kindWord == 32 ? 12 : 2;
        m_versionCount = count;
        memset(m_versionData, 0, sizeof m_versionData);
        m_versionData[0] = kindWord;
        m_versionData[1] = bodyWord(packet, 8);
        m_versionData[2] = bodyWord(packet, 9);
        if (count > 2)
            for (int i = 0; i < count - 2; ++i)
                m_versionData[3 + i] = bodyWord(packet, 10 + i);
        for (int i = 0; i < 4; ++i) {
            std::uint32_t w = bodyWord(packet, 4 + i);
            for (int b = 0; b < 4; ++b)
                m_updateFlags[4 * i + b] = static_cast<std::uint8_t>(w >> (24 - 8 * b));
        }
        m_signal.setRefPhaseType(static_cast<int>((bodyWord(packet, 3) >> 24) & 0xF));
    }
    m_versionReceived = true;
    m_versionCv.notify_all();
}

void CSystemMng::setConfigDone(const ResultPacket* packet) {
    std::uint32_t fifth;
    {
        std::lock_guard<std::mutex> lock(m_versionMutex);
        fifth = m_versionData[4];
    }
    avioLog(LOG_INFO, "AVIO %03d:CnfgDone=%d %08x Ver=%06x,%08x %08x", 107, bodyWord(packet, 0),
            bodyWord(packet, 1), fifth, m_versionA, m_versionB);
    std::lock_guard<std::mutex> lock(m_configMutex);
    m_configStatus = bodyWord(packet, 1);
    m_configDone = true;
    m_configCv.notify_all();
}

// ---------------------------------------------------------------------------------------------------
// Board initialisation

void CSystemMng::fillInitParams(BoardCmdConfig& p, int configArg, int keep) {
    const VidFmtInfo info = m_signal.formatInfo();
    const VidFmt& row = VidFmtRow(info.index);
    auto w = [&p](int word) -> std::uint32_t& { return p.body[word - 4]; }; // the record's words 4-15
    const std::uint32_t lock = m_signal.lockIndex();
    ICodecMngFace* codec = m_codec.load();
    w(4) = 0;
    w(5) = row.scan == 2 ? VidFmtRow(info.index - 3).code : row.code;
    w(6) = w(7) = row.code;
    w(8) = (lock == 255 || lock == 254) ? w(6) : lock;
    w(9) = lock == 255 ? 0 : lock == 254 ? 2 : 33;
    w(10) = info.fractional ? 15 : 0;
    w(11) = (codec && configArg >= 0) ? static_cast<std::uint32_t>(codec->GetConfigType()) : 0;
    w(12) = (codec && configArg >= 0) ? static_cast<std::uint32_t>(codec->GetPathType()) : 0;
    w(13) = 0;
    w(14) = static_cast<std::uint32_t>(m_outputOption);
    w(15) = static_cast<std::uint32_t>(keep);
}

int CSystemMng::initialiseBoard(int, int configArg, int keep) {
    if (!m_builder)
        return ERR_NO_MANAGER;
    {
        std::lock_guard<std::mutex> lock(m_configMutex);
        m_configDone = false;
    }
    const VidFmtInfo info = m_signal.formatInfo();
    if (ICodecMngFace* codec = m_codec.load()) {
        codec->SetVideoFormat(info, m_chroma, m_filterFlags, m_outputOption);
        int c = codec->Config(configArg);
        if (c != 0)
            return c;
    }
    BoardCmdConfig params{};
    fillInitParams(params, configArg, keep);
    const std::uint32_t refMode = params.body[9 - 4];
    const std::uint32_t pathType = params.body[12 - 4];
    int r = m_builder->SendInitBoard(-1, -1, &params);
    if (r != 0)
        return r;
    if (IVideoMngFace* v = m_video.load()) {
        v->SetVideoPath(static_cast<int>(pathType));
        v->SetVideoFormat(info, m_outputOption);
    }
    if (IAudioMngFace* a = m_audio.load())
        a->SetVideoFormat(info);
    m_signal.SetRefAdjustValue();
    r = m_signal.changeRefShift(m_signal.refPhaseType(), 0, 0, 0, 0, 0, 0);
    m_signal.setLockIndex(255);
    m_signal.SetVideoPath(pathType);
    int waited = waitConfigDone();
    if (waited == 0 && (refMode & 1)) {
        std::lock_guard<std::mutex> lock(m_configMutex);
        if (!(m_configStatus & (1u << 25)))
            r = 0x08000004;
    }
    if (info.index <= 63 && info.narrow1440 && VidFmtRow(info.index).width == 1920) {
        if (m_filterFlags & 1) {
            const int sources[2] = {5, 6}, values[2] = {1, 1};
            m_signal.setHFilterMode(2, sources, values, -1, -1);
        }
        if (m_filterFlags & 2) {
            const int sources[2] = {1, 2}, values[2] = {1, 1};
            m_signal.setHFilterMode(2, sources, values, -1, -1);
        }
    }
    return waited != 0 ? waited : r;
}

int CSystemMng::reinitialiseBoard(int type) {
    if (!m_builder)
        return ERR_NO_MANAGER;
    {
        std::lock_guard<std::mutex> lock(m_configMutex);
        m_configDone = false;
    }
    ICodecMngFace* codec = m_codec.load();
    int mask = codec ? codec->GetConfigType() : 0;
    if (type == 1)
        mask &= 0x0F;
    else if (type == 2)
        mask &= 0xF0;
    if (mask == 0)
        return 0;
    BoardCmdConfig params{};
    if (m_builder->GetInitBoard(&params) != 0 || params.head.length == 0) {
        params = BoardCmdConfig{};
        fillInitParams(params, type, 1);
        params.body[8 - 4] = VidFmtRow(m_signal.formatInfo().index).code;
        params.body[9 - 4] = 33;
    }
    params.body[11 - 4] = static_cast<std::uint32_t>(mask);
    params.body[4 - 4] = 1;
    params.body[15 - 4] = 1;
    int r = m_builder->SendInitBoard(-1, -1, &params);
    if (r != 0)
        return r;
    return waitConfigDone();
}

int CSystemMng::getInitParam(int* formatCode) {
    if (!formatCode) {
        avioLog(LOG_WARNING, "AVIO %03d:%s", 320, "getInitParam");
        return ERR_ARGUMENT;
    }
    if (!m_builder)
        return ERR_NO_MANAGER;
    BoardCmdConfig params{};
    int r = m_builder->GetInitBoard(&params);
    if (r != 0)
        return r;
    *formatCode = params.head.length != 0 ? static_cast<int>(params.body[5 - 4]) : 0xA9;
    return 0;
}

int CSystemMng::changeVideoFormat(VIDEO_SIZE size, FRAME_RATE rate, CHROMA_FORMAT chroma, int option) {
    m_chroma = chroma;
    m_filterFlags = option & 3;
    m_outputOption = (option >> 8) & 2;
    return m_signal.changeVideoFormat(size, rate);
}

int CSystemMng::changeVideoFormat(int format, int rateFlag, int wide, int option, int reference) {
    m_filterFlags = option & 3;
    m_outputOption = (option >> 8) & 2;
    return m_signal.changeVideoFormat(format, rateFlag, wide, reference);
}

int CSystemMng::changeSystemClock(VideoFormat* detected) {
    return m_signal.changeSystemClock(detected);
}

int CSystemMng::startFsync(CALLBACKFUNC func, CallBackParam* param) {
    return m_driver ? m_driver->SetFsyncCallback(func, param) : static_cast<int>(0x80000001);
}

// ---------------------------------------------------------------------------------------------------
// Memory map

int CSystemMng::ChkMemMap(const BoardCmdSetMemMap* map, int areaCount) {
    for (int i = 0; i < areaCount; ++i) {
        const std::uint32_t si = map[i].start, zi = map[i].size;
        if (si == 0xFFFFFFFFu || zi == 0xFFFFFFFFu)
            continue;
        for (int j = 0; j < areaCount; ++j) {
            if (j == i || map[j].start == 0xFFFFFFFFu)
                continue;
            const std::uint32_t sj = map[j].start, zj = map[j].size;
            if (si < sj + zj && sj < si + zi)
                return ERR_ARGUMENT;
        }
    }
    return 0;
}

int CSystemMng::setMemMap(MemMapInfo* info) {
    if (!info)
        return ERR_ARGUMENT;
    BoardCmdSetMemMap map[16];
    memset(map, 0xFF, sizeof map);
    IVideoMngFace* v = m_video.load();
    IAudioMngFace* a = m_audio.load();
    ICodecMngFace* c = m_codec.load();
    if (v)
        v->ChkMemMap(map, info);
    if (a)
        a->ChkMemMap(map, info);
    if (c)
        c->ChkMemMap(map, info);
    const int id = deviceId();
    if (id == 15)
        avioLog(LOG_INFO, "AVIO %03d:%s use default device ID", 101, "ChkMemMap");
    if (ChkMemMap(map, BoardKindOf(id) == BoardKind::Krb ? 11 : 10) != 0)
        return ERR_ARGUMENT;
    if (v)
        v->SetMemMap(map);
    if (a)
        a->SetMemMap(map);
    if (c)
        c->SetMemMap(map);
    return m_builder ? m_builder->SendMemoryMap(-1, map) : ERR_NO_MANAGER;
}

// ---------------------------------------------------------------------------------------------------
// Logs

int CSystemMng::getFrameLog(FrameLog* records, int* lastIndex, int withSecond) {
    if (!m_logBuffer)
        return static_cast<int>(0x8200000B);
    if (!m_driver)
        return ERR_NO_DRIVER;
    int n = m_driver->GetFrameLog(m_logBuffer.get(), LOG_BUFFER_SIZE);
    if (n <= 0 || (n != 12288 && n != 8192))
        return n;
    std::uint8_t* primaryBytes;
    std::uint8_t* secondaryBytes;
    if (n == 12288) {
        writeFirmwareLog(reinterpret_cast<_tagFirmwareLog*>(m_logBuffer.get()));
        primaryBytes = m_logBuffer.get() + 8192;
        secondaryBytes = m_logBuffer.get() + 4096;
    } else {
        primaryBytes = m_logBuffer.get();
        secondaryBytes = m_logBuffer.get() + 4096;
    }
    auto* primary = reinterpret_cast<FrameLog*>(primaryBytes);
    auto* secondary = reinterpret_cast<FrameLog*>(secondaryBytes);
    int newest = 0;
    std::uint32_t max = 0;
    for (int i = 0; i < 16; ++i) {
        for (int w = 0; w < 3; ++w)
            primary[i].words[w] = be32toh(primary[i].words[w]);
        if (primary[i].words[1] > max) {
            max = primary[i].words[1];
            newest = i;
        }
    }
    int k = 0;
    bool delivered = false, broken = false;
    std::uint32_t previous = 0;
    FrameLog* second = reinterpret_cast<FrameLog*>(reinterpret_cast<std::uint8_t*>(records) + 4096);
    for (int step = 1; step <= 16; ++step) {
        const int i = (newest + step) % 16;
        const std::uint32_t seq = primary[i].words[1];
        if (!delivered) {
            if (seq <= m_lastFrameSequence)
                continue;
        } else if (seq != previous + 1) {
            broken = true;
            break;
        }
        if (records) {
            records[k] = primary[i];
            if (withSecond & 1) {
                FrameLog s = secondary[i];
                for (int w = 0; w < 3; ++w)
                    s.words[w] = be32toh(s.words[w]);
                if (s.words[1] == seq)
                    second[k] = s;
                else
                    memset(&second[k], 0, sizeof second[k]);
            }
        }
        ++k;
        delivered = true;
        previous = seq;
    }
    m_lastFrameSequence = max;
    if (lastIndex)
        *lastIndex = broken ? -1 : k - 1;
    return 0;
}

void CSystemMng::writeFirmwareLog(_tagFirmwareLog* records) {
    int newest = 0;
    std::uint32_t max = 0;
    for (int i = 0; i < 16; ++i) {
        _tagFirmwareLog& r = records[i];
        r.frame_count = be32toh(r.frame_count);
        r.time_info = be32toh(r.time_info);
        r.time_code = be32toh(r.time_code);
        r.length = be32toh(r.length);
        if (r.length != 0 && r.text[0] != 0)
            r.text[std::min<std::uint32_t>(r.length, 240) - 1] = 0;
        if (r.time_info >= max) {
            max = r.time_info;
            newest = i;
        }
    }
    const int id = deviceId();
    for (int step = 1; step <= 16; ++step) {
        _tagFirmwareLog& r = records[(newest + step) % 16];
        if (r.time_info <= m_lastFirmwareSequence || r.length == 0)
            continue;
        std::uint32_t sequence = 0;
        if (m_driver && m_driver->ToWrFirmLog(r.time_info, &sequence) != 0) {
            if (sequence != 0)
                m_lastFirmwareSequence = sequence;
            continue;
        }
        const std::uint32_t end = std::min<std::uint32_t>(r.length, 240);
        r.text[end - 1] = 0;
        for (std::uint32_t pos = 0; pos < end;) {
            const char* line = r.text + pos;
            size_t len = strnlen(line, end - pos);
            if (len > 0)
                avioLog(LOG_INFO,
                        "AVIO %03d:DevID:%04x Log[%s] frame_count=%08x time_info=%08x time_code=%08x", 102,
                        id, line, r.frame_count, r.time_info, r.time_code);
            pos += static_cast<std::uint32_t>(len) + 1;
        }
    }
    m_lastFirmwareSequence = max;
}

// ---------------------------------------------------------------------------------------------------
// Versions

int CSystemMng::getBoardVersion(unsigned* kindOut, unsigned* count, unsigned* words) {
    const int offered = count ? static_cast<int>(*count) : -1;
    if (!m_builder)
        return ERR_NO_MANAGER;
    {
        std::lock_guard<std::mutex> lock(m_versionMutex);
        m_versionReceived = false;
    }
    int r = m_builder->SendVersion(-1, -1);
    if (r != 0)
        return r;
    r = waitVersion();
    if (r != 0)
        return r;
    m_deviceId = 0;
    const int id = deviceId();
    std::lock_guard<std::mutex> lock(m_versionMutex);
    if (BoardKindOf(id) != BoardKind::Pxd304) {
        if (kindOut)
            *kindOut = static_cast<unsigned>(id);
        // The caller's array holds what it offered (60 words when it said nothing).
        if (words)
            memcpy(words, m_versionData,
                   4 * static_cast<size_t>(offered >= 0 && offered < 60 ? offered : 60));
        if (count)
            *count = 60;
        return 0;
    }
    if (kindOut)
        *kindOut = m_versionData[0];
    const int capacity = offered >= 0 ? offered : 14;
    if (count)
        *count = static_cast<unsigned>(m_versionCount);
    if (words) {
        const int n = std::min(m_versionCount, std::max(capacity, 0));
        for (int i = 0; i < n; ++i)
            words[i] = m_versionData[1 + i];
        if (count)
            *count = static_cast<unsigned>(n);
        auto set = [&](int index, bool flag) {
            if (flag && index < capacity)
                words[index] |= 0x10000000u;
        };
        for (int i = 0; i < 5; ++i)
            set(2 + i, m_updateFlags[i] == 1);
        for (int i = 7; i <= 11; ++i)
            set(i, m_updateFlags[5] == 1);
        if (12 < capacity)
            words[12] = m_versionA;
        if (13 < capacity)
            words[13] = m_versionB;
    }
    return 0;
}

int CSystemMng::getChipType(int a) {
    ICodecMngFace* c = m_codec.load();
    return c ? c->getChipType(a) : ERR_NO_MANAGER;
}

int CSystemMng::getChipId(int a, int b) {
    ICodecMngFace* c = m_codec.load();
    return c ? c->getChipId(a, b) : ERR_NO_MANAGER;
}

int CSystemMng::getChannelNum(int a) {
    ICodecMngFace* c = m_codec.load();
    return c ? c->getChannelNum(a) : ERR_NO_MANAGER;
}

// ---------------------------------------------------------------------------------------------------
// Control packets

int CSystemMng::sendTransparent(CMDHEAD* header, void* body, unsigned size) {
    if (!m_builder)
        return ERR_NO_MANAGER;
    if (!m_builder->driver())
        return ERR_NO_DRIVER;
    return m_builder->driver()->SetCommand(header, body, size);
}

int CSystemMng::requestReply(Slot& slot, CMDHEAD* header, void* body, unsigned size, unsigned capacity) {
    try {
        std::unique_lock<std::mutex> lock(slot.mutex);
        if (slot.buffer)
            return ERR_BUSY;
        if (!m_builder)
            return ERR_NO_MANAGER;
        if (!m_builder->driver())
            return ERR_NO_DRIVER;
        // Sent while holding the slot, so that the reply cannot be delivered before the slot is armed.
        int r = m_builder->driver()->SetCommand(header, body, size);
        if (r != 0)
            return r;
        slot.buffer = body;
        slot.capacity = capacity;
        try {
            if (waitTwice(lock, slot.cv, std::chrono::seconds(20), [&] { return slot.buffer == nullptr; }))
                return 0;
        } catch (...) {
            slot.buffer = nullptr;
            return ERR_EXCEPTION;
        }
        slot.buffer = nullptr;
        return ERR_REPLY_TIMEOUT;
    } catch (...) {
        return ERR_EXCEPTION;
    }
}

int CSystemMng::getMcsPacket(CMDHEAD* header, _MCSCommonProtocol* packet, unsigned size) {
    return requestReply(m_mcsSlot, header, packet, size, sizeof(_MCSCommonProtocol));
}

int CSystemMng::rdEeprom(CMDHEAD* header, void* buffer, unsigned size) {
    return requestReply(m_eepromSlot, header, buffer, size, size);
}

int CSystemMng::rdComposite(CMDHEAD* header, void* buffer, unsigned size) {
    return requestReply(m_compositeSlot, header, buffer, size, size);
}

int CSystemMng::mcsFileIo(CMDHEAD* header, void* body, unsigned size) {
    try {
        std::unique_lock<std::mutex> lock(m_fileIoMutex);
        m_fileIoCode = 0;
        if (!m_builder)
            return ERR_NO_MANAGER;
        if (!m_builder->driver())
            return ERR_NO_DRIVER;
        if (!header)
            return ERR_ARGUMENT;
        int r = m_builder->driver()->SetCommand(header, body, size);
        if (r != 0)
            return r;
        const int code = static_cast<int>(header->command & 0xFF);
        return waitTwice(lock, m_fileIoCv, std::chrono::seconds(20), [&] { return m_fileIoCode == code; })
                   ? 0
                   : ERR_REPLY_TIMEOUT;
    } catch (...) {
        return ERR_EXCEPTION;
    }
}

int CSystemMng::StartScanReport(CALLBACKFUNC func, CallBackParam* param) {
    return m_scanQueue.SetCallback(func, param);
}
int CSystemMng::StartAVCamReport(CALLBACKFUNC func, CallBackParam* param) {
    return m_avCamQueue.SetCallback(func, param);
}
int CSystemMng::StartUtilReport(CALLBACKFUNC func, CallBackParam* param) {
    return m_utilQueue.SetCallback(func, param);
}

int CSystemMng::setDebugMode(int mode) {
    if (!m_builder)
        return ERR_NO_MANAGER;
    {
        std::lock_guard<std::mutex> lock(m_debugMutex);
        m_debugWord = 0;
    }
    int r = m_builder->SetDebugMode(-1, -1, mode);
    if (r != 0)
        return r;
    if (mode != 0 && mode != 256)
        return 0;
    std::unique_lock<std::mutex> lock(m_debugMutex);
    int timeouts = 0;
    for (;;) {
        bool signalled = m_debugCv.wait_for(lock, waitOf(std::chrono::seconds(3)),
                                            [this] { return (m_debugWord & 0x80000000u) != 0; });
        if (m_debugWord & 0x80000000u) {
            int code = static_cast<int>(m_debugWord & 0x7FFFFFFFu);
            if (code == 0)
                return 0;
            return mode == 256 ? code : static_cast<int>(0x88000010);
        }
        if (!signalled && ++timeouts == 2)
            return ERR_REPLY_TIMEOUT;
    }
}
