#include "CVideoMng.h"

#include "CCmdPkt.h"
#include "IZaz142Base.h"

#include <j4avio_seam/DriverPort.h>

#include <algorithm>
#include <climits>

using j4avio::AreaRecord;

namespace {

constexpr int ERR_RING_FULL = static_cast<int>(0x83000004);
constexpr int ERR_NO_CHANNEL = static_cast<int>(0x83000005);
constexpr int ERR_DIRECTION = static_cast<int>(0x83000006);
constexpr int ERR_FORMAT = static_cast<int>(0x8C000006);
constexpr int ERR_RANGE = static_cast<int>(0x88000004);
constexpr int ERR_MAP = static_cast<int>(0x88000007);
constexpr int ERR_NO_MANAGER = static_cast<int>(0x8800000B);
constexpr int ERR_CLEAR = static_cast<int>(0x8800000D);
constexpr std::uint32_t MB = 0x100000;
constexpr std::uint32_t FRAME_ALIGN = 0x10000;
constexpr std::uint64_t READ_LIMIT = 0x1F400000;
constexpr std::size_t RESIZE_BUFFER = 4147200;

bool isInput(int direction) {
    return direction == 2 || direction == 3;
}

} // namespace

CVideoMng::CVideoMng(CCmdPkt* builder, IZaz142Base* driver)
    : m_builder(builder), m_driver(driver), m_resizeBuffer(RESIZE_BUFFER) {
    for (int ch = 0; ch < 4; ++ch) {
        m_area[ch].place(0x08000000u + 0x02000000u * static_cast<std::uint32_t>(ch), 0x02000000u,
                         FRAME_ALIGN);
        m_width[ch] = 1920;
        m_height[ch] = 1080;
        m_packing[ch] = 2;
        m_structure[ch] = 0;
        m_option[ch] = 0;
        m_frameSize[ch] = 4147200;
        m_frameCount[ch] = 8;
        m_direction[ch] = ch == 3 ? 3 : 0;
    }
    m_resizeArea[0].place(0x07000000u, 0x00800000u, FRAME_ALIGN);
    m_resizeArea[1].place(0x07800000u, 0x00800000u, FRAME_ALIGN);
}

CVideoMng::~CVideoMng() = default;

long long CVideoMng::FrameBytes(int packing, int structure, int width, int height) {
    const long long w = width, h = height;
    if (w <= 0 || h <= 0)
        return -1;
    switch (packing) {
    case 0:
        switch (structure) {
        case 0:
            return 2 * w * h;
        case 1:
            return 3 * w * h;
        case 3:
        case 4:
            return 4 * w * h;
        }
        return -1;
    case 2:
        switch (structure) {
        case 0:
            return 4 * h * ((2 * w + 2) / 3);
        case 1:
            return 4 * w * h;
        case 3:
            return (16 * w * h) / 3;
        }
        return -1;
    case 4:
        switch (structure) {
        case 0:
            return 4 * w * h;
        case 1:
            return 6 * w * h;
        case 3:
            return 8 * w * h;
        }
        return -1;
    default:
        return -1;
    }
}

// Frames are counted by their 64 KiB slots, as they are placed: a count by the bare frame size could
// exceed the slots the area has, and the ring would then overwrite a frame the board has not taken.
void CVideoMng::recountFrames(int ch) {
    const std::uint32_t slot =
        (static_cast<std::uint32_t>(m_frameSize[ch]) + FRAME_ALIGN - 1) & ~(FRAME_ALIGN - 1);
    m_frameCount[ch] =
        m_frameSize[ch] > 0 ? static_cast<int>(std::min<std::uint32_t>(m_area[ch].size / slot, 16)) : 0;
}

void CVideoMng::storeChannelArea(int ch, const BoardCmdSetMemMap& area) {
    m_area[ch].place(area.start, area.size, FRAME_ALIGN);
    recountFrames(ch);
}

void CVideoMng::updateResizeSize() {
    const VidFmt& row = VidFmtRow(m_format.index);
    const int shift = (m_resizeScale & 1) ? 2 : 1;
    m_resizeWidth = row.width >> shift;
    m_resizeHeight = row.height >> shift;
    m_resizeBytes = m_resizeWidth * m_resizeHeight * ((m_resizeFormat & 0x100) ? 4 : 2);
}

int CVideoMng::checkPair(BoardCmdSetMemMap* map, int entry, const MemMapInfo* info, int pair,
                         std::uint32_t minSize, std::uint32_t maxSize, std::uint32_t minStart,
                         const AreaRecord& current) {
    const std::uint32_t start = info->pair[pair][0], size = info->pair[pair][1];
    if (j4avio::pairAccepted(start, size, minSize, maxSize, minStart)) {
        map[entry] = {start, size};
        return 0;
    }
    map[entry] = {current.start, current.size};
    return ERR_MAP;
}

int CVideoMng::ChkMemMap(BoardCmdSetMemMap* map, const MemMapInfo* info) {
    if (!map || !info)
        return ERR_MAP;
    int r = checkPair(map, 6, info, 6, 16 * MB, 256 * MB, 16 * MB, m_area[3]);
    const std::uint32_t start = info->pair[5][0], size = info->pair[5][1];
    if (j4avio::pairAccepted(start, size, 16 * MB, 512 * MB, 16 * MB)) {
        const std::uint32_t shares = info->pair[8][1];
        const std::uint32_t s[3] = {shares & 0xF, (shares >> 4) & 0xF, (shares >> 8) & 0xF};
        std::uint32_t bytes[3];
        if (s[0] && s[1] && s[2]) {
            const std::uint32_t unit = (size / (s[0] + s[1] + s[2])) & ~0xFFFu;
            for (int i = 0; i < 3; ++i)
                bytes[i] = s[i] * unit;
        } else {
            bytes[0] = bytes[1] = bytes[2] = (size / 3) & ~0xFFFu;
        }
        const int entries[3] = {8, 9, 7};
        std::uint32_t at = start;
        for (int i = 0; i < 3; ++i) {
            map[entries[i]] = {at, bytes[i]};
            at += bytes[i];
        }
    } else {
        map[8] = {m_area[0].start, m_area[0].size};
        map[9] = {m_area[1].start, m_area[1].size};
        map[7] = {m_area[2].start, m_area[2].size};
        r = ERR_MAP;
    }
    const std::uint32_t rs = info->pair[4][0], rz = info->pair[4][1];
    if (j4avio::pairAccepted(rs, rz, 4 * MB, 32 * MB, 16 * MB)) {
        const std::uint32_t half = (rz / 2) & ~0xFFFu;
        map[10] = {rs, half};
        map[11] = {rs + half, half};
    } else {
        map[10] = {m_resizeArea[0].start, m_resizeArea[0].size};
        map[11] = {m_resizeArea[1].start, m_resizeArea[1].size};
        r = ERR_MAP;
    }
    return r;
}

int CVideoMng::SetMemMap(BoardCmdSetMemMap* map) {
    if (!map)
        return ERR_MAP;
    storeChannelArea(0, map[8]);
    storeChannelArea(1, map[9]);
    storeChannelArea(2, map[7]);
    storeChannelArea(3, map[6]);
    m_resizeArea[0].place(map[10].start, map[10].size, FRAME_ALIGN);
    m_resizeArea[1].place(map[11].start, map[11].size, FRAME_ALIGN);
    return 0;
}

int CVideoMng::SetVideoPath(int pathType) {
    const int low = pathType & 0xF, next = (pathType >> 4) & 0xF;
    if (low == 1 || low == 2)
        m_direction[0] = low;
    if (next == 1 || next == 2)
        m_direction[1] = next;
    return 0;
}

int CVideoMng::SetVideoFormat(VidFmtInfo info, int packing3) {
    m_format = info;
    if (m_format.index >= 64)
        m_format.index = 2;
    const VidFmt& row = VidFmtRow(m_format.index);
    setDataModeSetting(0x17, row.width, row.height, packing3, m_option[3], m_structure[3], -1, -1, 0);
    updateResizeSize();
    return 0;
}

int CVideoMng::setDataModeSetting(int channels, int width, int height, int packing, int option, int structure,
                                  int d, int e, int send) {
    const long long bytes = FrameBytes(packing, structure, width, height);
    if (bytes < 0)
        return ERR_FORMAT;
    const long long rounded = (bytes + 1023) & ~1023LL;
    if (rounded <= 3072 || rounded > INT_MAX)
        return ERR_FORMAT;
    const int bits[4] = {1, 2, 4, 0x10};
    for (int ch = 0; ch < 4; ++ch) {
        if (!(channels & bits[ch]))
            continue;
        m_width[ch] = width;
        m_height[ch] = height;
        m_packing[ch] = packing;
        m_structure[ch] = structure;
        m_option[ch] = option;
        m_frameSize[ch] = static_cast<int>(rounded);
        recountFrames(ch);
    }
    if (!send)
        return 0;
    if (!m_builder)
        return ERR_NO_MANAGER;
    int r = m_builder->SendBbSetting(e, d, channels, width, height, structure, option, packing);
    // The board needs time to re-arrange an input before the first frame is asked of it.
    if ((channels & 0x10) || ((channels & 1) && m_direction[0] == 2) ||
        ((channels & 2) && m_direction[1] == 2))
        j4avio::driverPort().pause(std::chrono::milliseconds(100));
    return r;
}

int CVideoMng::setDataInMode(int mode, int dec, int b) {
    int mask = 0x10;
    for (int ch = 0; ch < 4; ++ch)
        if (m_direction[ch] == 2)
            mask |= 1 << ch;
    const int mode16 = mode & 0xFFFF;
    if (mode16 >= 256)
        mask &= (mode16 >> 8) & 0xFF;
    if (mask == 0)
        return ERR_NO_CHANNEL;
    if (!m_builder)
        return ERR_NO_MANAGER;
    if (mode & 0xFF) {
        m_dataIn = 1;
        return m_builder->SendBbInMode(-1, -1, mask, 1, dec, b);
    }
    m_dataIn = 0;
    return m_builder->SendBbInMode(-1, -1, mask, 0, 0, 0);
}

int CVideoMng::setDataOutMode(int mode, int b, int enc, int c, int clear) {
    int mask = 4;
    if (m_direction[0] != 2)
        mask |= 1;
    if (m_direction[1] != 2)
        mask |= 2;
    if ((mode >> 8) & 0xFF)
        mask &= (mode >> 8) & 0xFF;
    if (mask == 0)
        return ERR_NO_CHANNEL;
    if (!m_builder || !m_driver)
        return ERR_NO_MANAGER;
    if (clear) {
        ResetClearDone(mask);
        int r = m_builder->SendBbOutInfo(-1, -1, mask, 0, 0, 0, 0, 1, 0);
        if (r != 0)
            return r;
        if (WaitClearDone(mask) != 0)
            return ERR_CLEAR;
        r = m_driver->ClearDataCount(mask);
        if (r != 0)
            return r;
    }
    switch (mode & 0xFF) {
    case 1:
        return m_builder->SendBbOutMode(-1, -1, mask, 1, b, enc, c, 255, 0);
    case 0:
        return m_builder->SendBbOutMode(-1, -1, mask, 0, 0, 0, 0, 255, 0);
    default:
        return 0;
    }
}

void CVideoMng::ResetClearDone(int mask) {
    std::lock_guard<std::mutex> lock(m_clearMutex);
    for (int ch = 0; ch < 4; ++ch)
        if (mask & (1 << ch))
            m_clearDone[ch] = false;
}

int CVideoMng::SetClearDone(int mask) {
    std::lock_guard<std::mutex> lock(m_clearMutex);
    for (int ch = 0; ch < 4; ++ch)
        if (mask & (1 << ch)) {
            m_clearDone[ch] = true;
            m_clearCv[ch].notify_all();
        }
    return 0;
}

int CVideoMng::WaitClearDone(int mask) {
    try {
        std::unique_lock<std::mutex> lock(m_clearMutex);
        // Channel 3 is not confirmed by the board.
        for (int ch = 0; ch < 3; ++ch) {
            if (!(mask & (1 << ch)))
                continue;
            if (!j4avio::waitTwice(lock, m_clearCv[ch], std::chrono::milliseconds(100),
                                   [&] { return m_clearDone[ch]; }))
                return ERR_CLEAR;
        }
        return 0;
    } catch (...) {
        return ERR_CLEAR;
    }
}

int CVideoMng::setBasebandData(unsigned char* data, int address, int size, int flags, int* remaining,
                               int transfer) {
    const int code = flags & 0xFF;
    const int select = (flags >> 8) & 0xFF;
    int ch = -1;
    if (select == 0) {
        for (int i = 0; i < 4 && ch < 0; ++i)
            if (m_direction[i] != 2)
                ch = i;
        if (ch < 0)
            return ERR_DIRECTION;
    } else {
        ch = (select & 1) ? 0 : (select & 2) ? 1 : (select & 4) ? 2 : -1;
        if (ch < 0)
            return ERR_NO_CHANNEL;
    }
    // A channel without a board area (channels 0 and 1 of the ZQM-52) has nowhere for a frame to go.
    if (isInput(m_direction[ch]) || !m_area[ch].present())
        return ERR_DIRECTION;
    if (!m_driver || !m_builder)
        return ERR_NO_MANAGER;
    if ((code >= 1 && code <= 63) || code == 0x80) {
        int counter = 0;
        int r = m_driver->GetBank(&counter, ch);
        if (r != 0)
            return r;
        if (counter >= m_frameCount[ch])
            return ERR_RING_FULL;
        if (code == 0x80)
            return 0;
    }
    AreaRecord& area = m_area[ch];
    std::uint32_t position;
    int length;
    if (code <= 63) {
        // A ring that holds no frame at all takes none.
        if (m_frameCount[ch] == 0)
            return ERR_RING_FULL;
        length = m_frameSize[ch];
        if (data) {
            position = area.writePosition + area.lastBytes + area.lastPadding;
            const std::uint32_t frame = static_cast<std::uint32_t>(length);
            const std::uint32_t padding =
                ((frame + area.alignment - 1) / area.alignment) * area.alignment - frame;
            if (static_cast<std::uint64_t>(position) + frame + padding >
                static_cast<std::uint64_t>(area.start) + area.size)
                position = area.start;
            area.writePosition = position;
            area.lastBytes = frame;
            area.lastPadding = padding;
            int r = m_driver->WriteDataToPciFromPc(data, static_cast<int>(position), length, transfer & 3);
            if (r != 0)
                return r;
        } else {
            position = area.writePosition;
        }
    } else {
        position = static_cast<std::uint32_t>(address);
        length = size;
        if (data) {
            int r = m_driver->WriteDataToPciFromPc(data, address, size, transfer & 3);
            if (r != 0)
                return r;
        }
    }
    if (code == 0)
        return 0;
    const int extra = ((transfer & 0xF00) && remaining) ? *remaining : 0;
    int r = m_builder->SendBbOutInfo(-1, -1, 1 << ch, static_cast<int>(position), length, 0, 0, 0, extra);
    if (r != 0 || code >= 64)
        return r;
    r = m_driver->SetBank(0, ch);
    if (remaining) {
        int counter = 0;
        m_driver->GetBank(&counter, ch);
        *remaining = m_frameCount[ch] - counter;
    }
    return r;
}

int CVideoMng::getBasebandData(unsigned char* data, int& width, int& height, FrameLog* request, int select) {
    const int bits = (select >> 8) & 0xFF;
    int ch = -1;
    if (bits == 0) {
        for (int i = 0; i < 3 && ch < 0; ++i)
            if (isInput(m_direction[i]))
                ch = i;
        if (ch < 0)
            ch = isInput(m_direction[3]) ? 3 : 0;
    } else {
        ch = (bits & 1) ? 0 : (bits & 2) ? 1 : (bits & 0x10) ? 3 : -1;
        if (ch < 0)
            return ERR_NO_CHANNEL;
    }
    if (m_direction[ch] == 0 || !m_area[ch].present())
        return ERR_DIRECTION;
    width = m_width[ch];
    height = m_height[ch];
    if (!data || !request || m_frameSize[ch] == 0)
        return 0;
    const std::uint32_t address = request->words[60];
    if (static_cast<std::uint64_t>(address) + static_cast<std::uint32_t>(m_frameSize[ch]) > READ_LIMIT)
        return ERR_RANGE;
    if (!m_driver)
        return ERR_NO_MANAGER;
    return m_driver->ReadDataFromPciToPc(data, static_cast<int>(address), m_frameSize[ch], 0);
}

int CVideoMng::getResizeData(unsigned char* data, int& width, int& height, FrameLog* request) {
    width = m_resizeWidth;
    height = m_resizeHeight;
    if (!data || !request)
        return 0;
    const std::uint32_t address = request->words[60];
    if (static_cast<std::uint64_t>(address) + static_cast<std::uint32_t>(m_resizeBytes) > READ_LIMIT)
        return ERR_RANGE;
    if (!m_driver)
        return ERR_NO_MANAGER;
    const std::uint32_t bytes = static_cast<std::uint32_t>(m_resizeBytes);
    if (request->words[62] & 2) {
        const std::uint32_t both = j4avio::roundUp1024(2 * bytes);
        // Two fields of the largest formats would not fit the host buffer.
        if (!m_resizeBuffer.get() || both > m_resizeBuffer.size())
            return ERR_MAP;
        int r = m_driver->ReadDataFromPciToPc(m_resizeBuffer.get(), static_cast<int>(address),
                                              static_cast<int>(both), 0);
        if (r == 0)
            covertFieldRsToFrameRs(data, m_resizeBuffer.get(), width, height, m_resizeBytes);
        return r;
    }
    return m_driver->ReadDataFromPciToPc(data, static_cast<int>(address),
                                         static_cast<int>(j4avio::roundUp1024(bytes)), 0);
}

void CVideoMng::covertFieldRsToFrameRs(unsigned char* dst, const unsigned char* src, int, int, int bytes) {
    if (!dst || !src || bytes <= 0)
        return;
    const int whole = bytes & ~15;
    for (int i = 0; i < whole; ++i)
        dst[i] = static_cast<unsigned char>((src[i] + src[bytes + i]) / 2);
}

int CVideoMng::changeResizeMode(int format, int scale) {
    m_resizeScale = (scale & 0xF) ? ((scale & 0x100) | 1) : 0;
    m_resizeFormat = format & 0x113;
    updateResizeSize();
    if (!m_builder)
        return ERR_NO_MANAGER;
    const bool progressive = VidFmtRow(m_format.index).scan == 1;
    return m_builder->SendResizeMode(-1, (scale >> 16) & 0xFF,
                                     (((format >> 8) & 1) << 4) | ((format >> 4) & 1), (scale >> 8) & 1,
                                     format & 3, (scale & 0xF) ? 1 : 0, progressive ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------------
// KRB input-module boards

CVideoMngKrb::CVideoMngKrb(CCmdPkt* builder, IZaz142Base* driver) : CVideoMng(builder, driver) {
    m_direction[0] = m_direction[1] = m_direction[2] = 3;
    m_direction[3] = 0;
}

int CVideoMngKrb::ChkMemMap(BoardCmdSetMemMap* map, const MemMapInfo* info) {
    if (!map || !info)
        return ERR_MAP;
    int r = 0;
    r |= checkPair(map, 2, info, 0, 16 * MB, 256 * MB, 16 * MB, m_area[0]);
    r |= checkPair(map, 3, info, 1, 16 * MB, 256 * MB, 16 * MB, m_area[1]);
    r |= checkPair(map, 4, info, 2, 16 * MB, 256 * MB, 16 * MB, m_area[3]);
    AreaRecord extra[2];
    for (int i = 0; i < 2; ++i)
        extra[i].place(m_extra[i].start, m_extra[i].size, FRAME_ALIGN);
    r |= checkPair(map, 11, info, 9, 3 * MB, 16 * MB, 3 * MB, extra[0]);
    r |= checkPair(map, 12, info, 10, 3 * MB, 16 * MB, 3 * MB, extra[1]);
    r |= checkPair(map, 5, info, 3, 16 * MB, 256 * MB, 16 * MB, m_resizeArea[0]);
    r |= checkPair(map, 6, info, 4, 16 * MB, 256 * MB, 16 * MB, m_resizeArea[1]);
    return r ? ERR_MAP : 0;
}

int CVideoMngKrb::SetMemMap(BoardCmdSetMemMap* map) {
    if (!map)
        return ERR_MAP;
    storeChannelArea(0, map[2]);
    storeChannelArea(1, map[3]);
    // The output channel's frames go where the board's map puts them (its initial area would lie in the
    // resize area).
    storeChannelArea(3, map[4]);
    m_extra[0] = map[11];
    m_extra[1] = map[12];
    m_resizeArea[0].place(map[5].start, map[5].size, FRAME_ALIGN);
    m_resizeArea[1].place(map[6].start, map[6].size, FRAME_ALIGN);
    return 0;
}

int CVideoMngKrb::SetVideoPath(int pathType) {
    const int low = pathType & 0xF;
    if (low == 1 || low == 2)
        m_direction[3] = low;
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// ZQM-52 switcher board

CVideoMngZqm::CVideoMngZqm(CCmdPkt* builder, IZaz142Base* driver) : CVideoMng(builder, driver) {
    for (int k = 0; k < 4; ++k)
        m_zqmArea[k].place(0x0C400000u + static_cast<std::uint32_t>(k) * 0x00800000u, 0x00800000u,
                           FRAME_ALIGN);
}

int CVideoMngZqm::ChkMemMap(BoardCmdSetMemMap* map, const MemMapInfo* info) {
    if (!map || !info)
        return ERR_MAP;
    int r = 0;
    for (int k = 0; k < 4; ++k)
        r |= checkPair(map, 5 + k, info, 3 + k, 16 * MB, 256 * MB, 4 * MB, m_zqmArea[k]);
    r |= checkPair(map, 12, info, 11, 16 * MB, 256 * MB, 16 * MB, m_area[3]);
    r |= checkPair(map, 3, info, 1, 16 * MB, 512 * MB, 16 * MB, m_area[2]);
    return r ? ERR_MAP : 0;
}

int CVideoMngZqm::SetMemMap(BoardCmdSetMemMap* map) {
    if (!map)
        return ERR_MAP;
    for (int k = 0; k < 4; ++k)
        m_zqmArea[k].place(map[5 + k].start, map[5 + k].size, FRAME_ALIGN);
    // No manager supplies areas 14 and 15: channels 0 and 1 keep the map's "none" and take no frames.
    storeChannelArea(0, map[14]);
    storeChannelArea(1, map[15]);
    storeChannelArea(2, map[3]);
    storeChannelArea(3, map[12]);
    return 0;
}

int CVideoMngZqm::SetVideoPath(int pathType) {
    return CVideoMng::SetVideoPath(pathType);
}
