#include "CSignalMng.h"

#include "CCmdPkt.h"

#include <j4avio_seam/DriverPort.h>

#include <chrono>
#include <cstring>

namespace {

constexpr int WARN_UNKNOWN_FORMAT = 0x42000002;
constexpr int WARN_REFERENCE = 0x42000003;
constexpr int ERR_ARGUMENT = static_cast<int>(0x88000007);
constexpr int ERR_NO_ROUTE = static_cast<int>(0x8200000A);
constexpr int ERR_NO_CHIP = static_cast<int>(0x82000010);
constexpr int WARN_PARTLY_ROUTED = 0x08000002;

struct SizeRate {
    int size, rate, code, samples, formatId;
};
const SizeRate kSizeRates[] = {
    {1, 1, 2, 2200, 2},   {1, 2, 3, 2640, 4},    {1, 3, 7, 2200, 3},   {1, 4, 8, 2640, 5},
    {1, 5, 9, 2750, 6},   {1, 6, 9, 2750, 7},    {1, 9, 6, 2750, 26},  {1, 10, 6, 2750, 9},
    {2, 1, 2, 2200, 15},  {2, 2, 3, 2640, 16},   {2, 3, 7, 2200, 35},  {2, 4, 8, 2640, 36},
    {2, 5, 9, 2750, 31},  {2, 6, 9, 2750, 32},   {3, 7, 10, 1650, 10}, {3, 8, 11, 1980, 11},
    {3, 9, 14, 4125, 12}, {3, 10, 14, 4125, 13}, {4, 2, 1, 1728, 1},   {5, 1, 0, 1716, 0},
    {6, 2, 17, 1728, 65}, {7, 1, 16, 1716, 64},
};

struct RefAdjust {
    int format, lock, h, v;
};
const RefAdjust kRefAdjust[] = {
    {0, 0, -220, 0},    {16, 0, -220, 0}, {1, 1, -215, 3},    {17, 1, -215, 3}, {2, 2, -282, -3},
    {2, 0, -598, -4},   {3, 3, -719, -3}, {3, 1, -194, -4},   {7, 2, -282, -3}, {7, 7, -282, -3},
    {7, 0, -598, -4},   {8, 3, -719, -3}, {8, 8, -719, -3},   {8, 1, -194, -4}, {9, 9, -830, 0},
    {10, 10, -304, -7}, {10, 0, -70, -8}, {11, 11, -637, -7}, {11, 1, 548, -8},
};

} // namespace

CSignalMng::CSignalMng(CCmdPkt* builder, IZaz142Base* driver) : m_builder(builder), m_driver(driver) {
    initialise();
}

void CSignalMng::initialise() {
    m_format = VidFmtInfo{2, 2, 1, 0};
    m_samplesPerLine = 2200;
    m_lockIndex = 255;
    m_refPhaseType = 0;
    {
        std::lock_guard<std::mutex> lock(m_reportMutex);
        m_reportFlag = m_locked = m_signal = m_bits16 = m_matched = m_bits28 = false;
        m_detected = 255;
        m_lowCode = 255;
    }
    SetRefAdjustValue();
    m_routeChip0 = m_routeChip1 = 0;
}

int CSignalMng::changeVideoFormat(int code, int fractional, int narrow, int reference) {
    int r = 0;
    int index = VidFmtIndexOfCode(code);
    if (index < 0) {
        index = 2;
        r = WARN_UNKNOWN_FORMAT;
    }
    m_format.index = static_cast<std::uint8_t>(index);
    if (reference == 254 || reference == 255) {
        m_lockIndex = static_cast<std::uint32_t>(reference);
    } else {
        int ref = VidFmtIndexOfCode(reference);
        if (ref < 0) {
            m_lockIndex = 255;
            if (r == 0)
                r = WARN_REFERENCE;
        } else if (m_refPhaseType != 0 && ref != index) {
            m_lockIndex = static_cast<std::uint32_t>(index);
            if (r == 0)
                r = WARN_REFERENCE;
        } else {
            m_lockIndex = static_cast<std::uint32_t>(ref);
        }
    }
    const VidFmt& row = g_vidFmt[index];
    if (r == 0 && (fractional == 0 || fractional == 1))
        m_format.fractional = static_cast<std::uint8_t>(fractional);
    else
        m_format.fractional = (row.rate == 50 || row.rate == 25) ? 0 : 1;
    m_format.narrow1440 = (narrow != 0 && row.width == 1920) ? 1 : 0;

    int samples = row.width == 1280                   ? 1650
                  : (row.code == 0 || row.code == 16) ? 1716
                  : (row.code == 1 || row.code == 17) ? 1728
                                                      : 2200;
    if (row.width != 720) {
        switch (row.rate) {
        case 50:
            samples = samples * 6 / 5;
            break;
        case 25:
            // 25 frames have the lines of 50 fields (SMPTE ST 274: 2640; ST 296: 3960 at 1280 wide),
            // not those of the 30-frame family.
            samples = row.width == 1280 ? samples * 12 / 5 : samples * 6 / 5;
            break;
        case 30:
            if (row.width == 1280)
                samples *= 2;
            break;
        case 24:
            samples = row.width == 1280 ? samples * 5 / 2 : samples * 5 / 4;
            break;
        default:
            break;
        }
    }
    m_samplesPerLine = samples;
    return r;
}

int CSignalMng::changeVideoFormat(VIDEO_SIZE size, FRAME_RATE rate) {
    for (const SizeRate& e : kSizeRates) {
        if (e.size != size || e.rate != rate)
            continue;
        m_format.formatId = static_cast<std::uint8_t>(e.formatId);
        m_samplesPerLine = e.samples;
        m_format.index = static_cast<std::uint8_t>(VidFmtIndexOfCode(e.code));
        m_format.fractional = (rate == 2 || rate == 4 || rate == 5 || rate == 8 || rate == 9) ? 0 : 1;
        m_format.narrow1440 = size == VIDEO_SIZE_1920_1080_1440 ? 1 : 0;
        return 0;
    }
    return WARN_UNKNOWN_FORMAT;
}

int CSignalMng::changeReferenceFormat(VIDEO_SIZE size, FRAME_RATE rate) {
    int mapped = -1;
    if (size == 1) {
        const int byRate[] = {-1, 2, 3, 7, 8, 9, 9, -1, -1, 6, 6};
        if (rate >= 1 && rate <= 10)
            mapped = byRate[rate];
    } else if (size == 3) {
        mapped = rate == 7 ? 10 : rate == 8 ? 11 : (rate == 9 || rate == 10) ? 14 : -1;
    } else if ((size == 4 || size == 6) && rate == 2) {
        mapped = 1;
    } else if ((size == 5 || size == 7) && rate == 1) {
        mapped = 0;
    }
    if (mapped < 0) {
        m_lockIndex = 255;
        return WARN_UNKNOWN_FORMAT;
    }
    if (m_refPhaseType != 0 && mapped != m_format.index) {
        m_lockIndex = m_format.index;
        return WARN_REFERENCE;
    }
    m_lockIndex = static_cast<std::uint32_t>(mapped);
    return 0;
}

int CSignalMng::setInternalLockMode(int on) {
    m_lockIndex = on == 0 ? 255 : 254;
    return 0;
}

int CSignalMng::SetRefAdjustValue() {
    m_refAdjustH = m_refAdjustV = 0;
    if (m_lockIndex == 254 || m_lockIndex == 255)
        return 0;
    bool listedFormat = false;
    for (const RefAdjust& a : kRefAdjust) {
        if (a.format != m_format.index)
            continue;
        listedFormat = true;
        if (static_cast<std::uint32_t>(a.lock) == m_lockIndex) {
            m_refAdjustH = a.h;
            m_refAdjustV = a.v;
            return 0;
        }
    }
    return listedFormat ? static_cast<int>(0x8C000005) : 0;
}

int CSignalMng::changeRefShift(int phaseType, int h, int v, int d, int e, int f, int g) {
    const int total = m_samplesPerLine, half = total / 2;
    if (h < -half - 10 || h > half + 10)
        return ERR_ARGUMENT;
    if (phaseType < 0)
        phaseType = m_refPhaseType;
    else
        m_refPhaseType = phaseType;
    if (phaseType != 0 && m_lockIndex != 254 && m_lockIndex != 255) {
        h -= 12;
    } else {
        h += m_refAdjustH;
        v += m_refAdjustV;
    }
    if (h < -half) {
        h += total;
        v -= 1;
    }
    if (h >= half) {
        h -= total;
        v += 1;
    }
    if (v < -127 || v > 127)
        return ERR_ARGUMENT;
    return m_builder->SendRefShift(-1, -1, h, v, d, e, f, g);
}

int CSignalMng::SetVideoPath(unsigned pathType) {
    unsigned low = pathType & 0xF, high = (pathType >> 4) & 0xF;
    if (low == 1 || low == 2)
        m_routeChip0 = static_cast<int>(low);
    if (high == 1 || high == 2)
        m_routeChip1 = static_cast<int>(high);
    return static_cast<int>(low);
}

bool CSignalMng::place(int s, std::uint32_t& out) const {
    if (s != 1 && s != 2 && s != 5 && s != 6)
        return false;
    const bool groupX = s == 1 || s == 2;
    const bool first = s == 1 || s == 5;
    auto takes = [groupX](int routing) { return groupX ? routing == 2 : routing == 1; };
    if (takes(m_routeChip0)) {
        if (first) {
            out = 16;
            return true;
        }
        if (takes(m_routeChip1)) {
            out = 17;
            return true;
        }
        return false;
    }
    if (first && takes(m_routeChip1)) {
        out = 17;
        return true;
    }
    return false;
}

bool CSignalMng::mapTransmit(int s, std::uint32_t& out) const {
    switch (s) {
    case 0:
    case 16:
    case 17:
        out = static_cast<std::uint32_t>(s);
        return true;
    case 20:
        out = 2;
        return true;
    case 24:
        out = 1;
        return true;
    default:
        return place(s, out);
    }
}

int CSignalMng::setVideoPath(int tx, int* chips, int* resizes, int chipCount, int resizeCount, int b, int c) {
    std::uint32_t out[5] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    std::uint32_t mask = 0x331;
    int warning = 0;
    if (resizeCount > 2)
        resizeCount = 2;
    if (!resizes)
        resizeCount = resizeCount < 0 ? resizeCount : 0;
    if (resizeCount >= 0) {
        if (!mapTransmit(tx, out[0])) {
            mask &= ~0x1u;
            if (tx != -1)
                warning = WARN_PARTLY_ROUTED;
        }
        for (int k = 0; k < resizeCount; ++k) {
            if (!mapTransmit(resizes[k], out[1 + k])) {
                out[1 + k] = 0xFFFFFFFFu;
                mask &= ~(0x100u << k);
                if (resizes[k] != -1)
                    warning = WARN_PARTLY_ROUTED;
            }
        }
    }
    if (chipCount > 2)
        chipCount = 2;
    if (!chips)
        chipCount = 0;
    for (int k = 0; k < chipCount; ++k) {
        int s = chips[k];
        if (s == 0 || s == 16 || s == 17) {
            out[3 + k] = static_cast<std::uint32_t>(s);
        } else if (s == 24) {
            out[3 + k] = 1;
        } else {
            mask &= ~(0x10u << k);
            if (s != -1)
                warning = WARN_PARTLY_ROUTED;
        }
    }
    if (mask == 0)
        return ERR_NO_ROUTE;
    int r = m_builder->SendSetVidPath(c, b, static_cast<int>(mask), static_cast<int>(out[0]), 0,
                                      static_cast<int>(out[1]), static_cast<int>(out[2]),
                                      static_cast<int>(out[3]), static_cast<int>(out[4]));
    return r != 0 ? r : warning;
}

int CSignalMng::changeMonitorOut(int source, int txOn, int monitorOn, int target) {
    std::uint32_t mapped = 0;
    if (!mapTransmit(source, mapped))
        return ERR_NO_ROUTE;
    int m = static_cast<int>(mapped);
    return m_builder->SendSetVidPath(target, -1, ((monitorOn & 1) << 12) | (txOn & 1), m, 0, m, 0, 0, 0);
}

int CSignalMng::setHFilterMode(int count, const int* sources, const int* values, int b, int c) {
    if (count <= 0 || !sources || !values)
        return ERR_NO_CHIP;
    int selected = 0, value0 = 0, value1 = 0;
    for (int i = 0; i < count; ++i) {
        std::uint32_t chip = 0;
        if (sources[i] == 16 || sources[i] == 17)
            chip = static_cast<std::uint32_t>(sources[i]);
        else if (!place(sources[i], chip))
            continue;
        if (chip == 16) {
            selected |= 1;
            value0 = values[i];
        } else {
            selected |= 2;
            value1 = values[i];
        }
    }
    if (selected == 0)
        return ERR_NO_CHIP;
    return m_builder->SendHFilter(c, b, selected, value0, value1);
}

int CSignalMng::selectTc(unsigned source) {
    if (source > 2)
        return ERR_ARGUMENT;
    return m_builder->SendTcSel(-1, static_cast<int>(source));
}

int CSignalMng::changeSystemClock(VideoFormat* detected) {
    if (!detected)
        return ERR_ARGUMENT;
    detected->format = 255;
    for (int code : {2, 3, 0}) {
        {
            std::lock_guard<std::mutex> lock(m_reportMutex);
            m_reportFlag = false;
        }
        BoardCmdConfig params{};
        for (int w = 5; w <= 8; ++w)
            params.body[w - 4] = static_cast<std::uint32_t>(code);
        params.body[10 - 4] = 15;
        int r = m_builder->SendCheckVidFmt(-1, -1, &params);
        if (r != 0)
            return r;
        std::unique_lock<std::mutex> lock(m_reportMutex);
        int timeouts = 0;
        auto deadline =
            std::chrono::steady_clock::now() + j4avio::driverPort().waitLength(std::chrono::seconds(3));
        while (!m_reportFlag) {
            if (m_reportCv.wait_until(lock, deadline) == std::cv_status::timeout && !m_reportFlag) {
                if (++timeouts == 2)
                    return static_cast<int>(0x88000009);
                deadline = std::chrono::steady_clock::now() +
                           j4avio::driverPort().waitLength(std::chrono::seconds(3));
            }
        }
        if (m_locked) {
            detected->format = m_detected;
            return 0;
        }
        if (!m_signal)
            return static_cast<int>(0x88000008);
    }
    return static_cast<int>(0x8800000A);
}

int CSignalMng::setResultVideoFormat(const char* result) {
    std::uint32_t word;
    memcpy(&word, result + 20, 4); // body word 1
    std::lock_guard<std::mutex> lock(m_reportMutex);
    m_lowCode = word & 0xFF;
    m_detected = (word >> 8) & 0xFF;
    m_bits16 = ((word >> 16) & 0xF) != 0;
    m_signal = ((word >> 20) & 0xF) != 0;
    m_matched = ((word >> 24) & 0xF) != 0;
    m_bits28 = ((word >> 28) & 0xF) != 0;
    m_locked = m_signal && m_matched;
    m_reportFlag = true;
    m_reportCv.notify_all();
    return 0;
}
