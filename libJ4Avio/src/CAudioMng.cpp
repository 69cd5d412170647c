#include "CAudioMng.h"

#include "AvioLog.h"
#include "CCmdPkt.h"
#include "IZaz142Base.h"

#include <algorithm>
#include <cstring>

using j4avio::AreaRecord;
using j4avio::avioLog;

const int FIVE_SEQ_SAMPLE[8][5] = {
    {800, 800, 800, 800, 800},      {960, 960, 960, 960, 960},      {1600, 1600, 1600, 1600, 1600},
    {1920, 1920, 1920, 1920, 1920}, {2000, 2000, 2000, 2000, 2000}, {2002, 2002, 2002, 2002, 2002},
    {801, 801, 800, 801, 801},      {1602, 1601, 1602, 1601, 1602},
};

namespace {

constexpr int ERR_ARGUMENT = static_cast<int>(0x88000007);
constexpr int ERR_NO_MANAGER = static_cast<int>(0x8800000B);
constexpr int ERR_CLEAR = static_cast<int>(0x8800000D);
constexpr int ERR_NO_SLOT = static_cast<int>(0x83000004);
constexpr int WARN_SUBSTITUTED = 0x08000003;
constexpr std::uint32_t KB = 0x400, MB = 0x100000;
constexpr std::uint32_t SLOT_ALIGN = 0x20000;
constexpr std::uint32_t PRIMING_ADDRESS = 0x1FF7E000;
constexpr int META_ENTRIES = 12;
constexpr int META_SLOT = 320;
constexpr int GROUP17 = 6144;
constexpr int GROUP18 = 32768;
constexpr int META_TYPE_A = 64, META_TYPE_B = 65;

std::uint16_t u16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
void putU16(unsigned char* p, unsigned v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

// The packet header: type, sequence, group byte, 0, line, payload length.
void putHeader(unsigned char* p, int type, unsigned sequence, int groupByte, int line, int length) {
    p[0] = static_cast<unsigned char>(type);
    p[1] = static_cast<unsigned char>(sequence);
    p[2] = static_cast<unsigned char>(groupByte);
    p[3] = 0;
    putU16(p + 4, static_cast<unsigned>(line));
    putU16(p + 6, static_cast<unsigned>(length));
}

int roundTo(int n, int unit) {
    return (n + unit - 1) / unit * unit;
}

int cadenceRowOf(VidFmtInfo info) {
    const VidFmt& row = VidFmtRow(info.index >= 64 ? 2 : info.index);
    const bool wideProgressive = row.width == 1280 && row.scan == 1;
    const bool fractional = info.fractional != 0;
    switch (row.rate) {
    case 60:
        if (fractional)
            return wideProgressive ? 6 : 7;
        return wideProgressive ? 0 : 2;
    case 30:
        return fractional ? 7 : 2;
    case 50:
        return wideProgressive ? 1 : 3;
    case 25:
        return 3;
    case 24:
        return fractional ? 5 : 4;
    default:
        return 7;
    }
}

} // namespace

CAudioMng::CAudioMng(CCmdPkt* builder, IZaz142Base* driver)
    : m_builder(builder), m_driver(driver), m_staging(STAGING_SIZE), m_savedMeta(SAVED_META) {
    m_txRing.place(0x05C00000u, 0x00200000u, SLOT_ALIGN);
    m_rxArea.place(0x05E00000u, 0x00200000u, SLOT_ALIGN);
    VidFmtInfo info{};
    info.index = static_cast<std::uint8_t>(VidFmtIndexOfCode(2));
    SetVideoFormat(info);
}

CAudioMng::~CAudioMng() = default;

int CAudioMng::SetVideoFormat(VidFmtInfo info) {
    m_format = info;
    m_cadenceRow = cadenceRowOf(info);
    const int first = FIVE_SEQ_SAMPLE[m_cadenceRow][0];
    if (m_cadenceRow >= 6) {
        m_low = first - 1;
        m_high = first;
        return m_high;
    }
    m_low = first;
    m_high = 0;
    return first;
}

int CAudioMng::getAudioSample() const {
    return FIVE_SEQ_SAMPLE[m_cadenceRow][m_cadencePosition];
}

void CAudioMng::storeTxRing(const BoardCmdSetMemMap& area) {
    m_txRing.place(area.start, area.size, SLOT_ALIGN);
    m_usableSlots = std::max(0, static_cast<int>(area.size / SLOT) - 1);
}

int CAudioMng::checkPair(BoardCmdSetMemMap* map, int entry, const MemMapInfo* info, int pair,
                         std::uint32_t minSize, std::uint32_t maxSize, std::uint32_t minStart,
                         const AreaRecord& current) {
    const std::uint32_t start = info->pair[pair][0], size = info->pair[pair][1];
    if (j4avio::pairAccepted(start, size, minSize, maxSize, minStart)) {
        map[entry] = {start, size};
        return 0;
    }
    map[entry] = {current.start, current.size};
    return ERR_ARGUMENT;
}

int CAudioMng::ChkMemMap(BoardCmdSetMemMap* map, const MemMapInfo* info) {
    if (!map || !info)
        return ERR_ARGUMENT;
    int r = checkPair(map, 4, info, 2, MB, 4 * MB, MB, m_rxArea);
    r |= checkPair(map, 5, info, 3, MB, 4 * MB, MB, m_txRing);
    return r ? ERR_ARGUMENT : 0;
}

int CAudioMng::SetMemMap(BoardCmdSetMemMap* map) {
    if (!map)
        return ERR_ARGUMENT;
    m_rxArea.place(map[4].start, map[4].size, SLOT_ALIGN);
    storeTxRing(map[5]);
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Clear handshake (one flag for the meta/audio path)

void CAudioMng::ResetClearDone(int mask) {
    if (!(mask & 1))
        return;
    std::lock_guard<std::mutex> lock(m_clearMutex);
    m_clearDone = false;
}

int CAudioMng::SetClearDone(int mask) {
    if (!(mask & 1))
        return 0;
    std::lock_guard<std::mutex> lock(m_clearMutex);
    m_clearDone = true;
    m_clearCv.notify_all();
    return 0;
}

int CAudioMng::WaitClearDone(int mask) {
    if (!(mask & 1))
        return 0;
    try {
        std::unique_lock<std::mutex> lock(m_clearMutex);
        return j4avio::waitTwice(lock, m_clearCv, std::chrono::milliseconds(100),
                                 [this] { return m_clearDone; })
                   ? 0
                   : ERR_CLEAR;
    } catch (...) {
        return ERR_CLEAR;
    }
}

// ---------------------------------------------------------------------------------------------------
// Receive

int CAudioMng::setRxMetaAudioMode(int mode, int option) {
    m_cadencePosition = 0;
    m_savedLength = 0;
    m_substitutions = 0;
    m_rxMode = ((option & 1) << 8) | (mode & 0x33);
    return m_builder ? m_builder->SendSetAudioRx(-1, mode, 0, 0, option) : ERR_NO_MANAGER;
}

int CAudioMng::splitAudioMetaData(unsigned char* meta, unsigned char* audio, const unsigned char* stream,
                                  int* samples, int length) {
    int groupBytes[8] = {}, groupType[8] = {}, entries = 0, foreign = 0, seen = 0;
    bool anyGroup = false;
    for (int g = 0; g < 8; ++g)
        samples[g] = 0;
    if (meta)
        memset(meta, 0, 256);
    if (audio)
        memset(audio, 0, 256);
    int offset = 0;
    while (offset + 128 <= length) {
        const unsigned char* p = stream + offset;
        const int type = p[0];
        const int len = u16(p + 6);
        int step = 128;
        if (audio && type == 17) {
            const int g = p[2];
            if (g <= 7 && len >= 1 && len <= 120 && groupBytes[g] + len <= GROUP17 - 1) {
                memcpy(audio + 256 + GROUP17 * g + groupBytes[g], p + 8, len);
                groupType[g] = 17;
                groupBytes[g] += len;
                samples[g] += len / 3;
                seen |= g;
                anyGroup = true;
            } else {
                ++foreign;
            }
        } else if (audio && type == 18) {
            const int g = (p[2] >> 2) & 1;
            if (len >= 1 && len <= 112 && groupBytes[g] + len <= GROUP18 - 1) {
                memcpy(audio + 256 + GROUP18 * g + groupBytes[g], p + 8, len);
                groupType[g] = 18;
                groupBytes[g] += len;
                samples[g] += len / 16;
                seen |= g;
                anyGroup = true;
            } else {
                ++foreign;
            }
        } else if (!audio || type == META_TYPE_A || type == META_TYPE_B) {
            // An entry's bytes run on over the following packets of its long packet; they are its own,
            // not packets of their own.
            step = roundTo(8 + len, 128);
            if (offset + 8 + len > length) {
                ++foreign;
                break;
            }
            if (meta && entries < META_ENTRIES) {
                unsigned char* d = meta + 16 + 8 * entries;
                d[0] = static_cast<unsigned char>(type);
                d[4] = p[4];
                d[5] = p[5];
                if (len < META_SLOT) {
                    putU16(d + 6, static_cast<unsigned>(len));
                    memcpy(meta + 256 + META_SLOT * entries, p + 8, len);
                }
                ++entries;
            }
        } else {
            ++foreign;
        }
        offset += step;
    }
    if (meta)
        meta[0] = static_cast<unsigned char>(entries);
    if (audio) {
        const int groups = anyGroup ? 1 + seen : 1;
        audio[0] = static_cast<unsigned char>(groups);
        for (int g = 0; g < groups; ++g) {
            audio[16 + 8 * g] = static_cast<unsigned char>(groupType[g]);
            putU16(audio + 16 + 8 * g + 6, static_cast<unsigned>(groupBytes[g]));
        }
    }
    return foreign;
}

void CAudioMng::makeDummyAudio(unsigned char* meta, unsigned char* audio) {
    if (m_savedLength > 0)
        memcpy(meta, m_savedMeta.get(), m_savedLength);
    else
        memset(meta, 0, 256);
    memset(audio, 0, 256);
    const int L = m_rxMode & 3;
    const bool wide = (m_rxMode & 0x100) != 0;
    int first, count, type;
    if (L == 3)
        first = 0, count = wide ? 2 : 8;
    else if (L == 2)
        first = wide ? 1 : 4, count = wide ? 1 : 4;
    else
        first = 0, count = wide ? 1 : 4;
    type = wide ? 18 : 17;
    const int entry = getAudioSample();
    for (int g = first; g < first + count; ++g) {
        const int bytes = type == 17 ? std::min(3 * entry, GROUP17) : std::min(16 * entry, GROUP18);
        unsigned char* at = audio + 256 + (type == 17 ? GROUP17 : GROUP18) * g;
        memset(at, 0, bytes);
        audio[16 + 8 * g] = static_cast<unsigned char>(type);
        putU16(audio + 16 + 8 * g + 6, static_cast<unsigned>(bytes));
    }
    audio[0] = static_cast<unsigned char>(count);
}

int CAudioMng::getMetaAudioData(FrameLog* request, unsigned char* meta, unsigned char* audio) {
    if (!meta || !audio || !request)
        return ERR_ARGUMENT;
    const std::uint32_t address = request->words[60];
    const std::uint32_t length = request->words[61];
    int samples[8] = {};
    int foreign = 0;
    bool good = false;
    if (address != 0 && length >= 1 && length <= static_cast<std::uint32_t>(SLOT) && m_driver &&
        m_staging.get() &&
        m_driver->ReadDataFromPciToPc(m_staging.get(), static_cast<int>(address),
                                      static_cast<int>(j4avio::roundUp1024(length)), 0) == 0) {
        foreign = splitAudioMetaData(meta, audio, m_staging.get(), samples, static_cast<int>(length));
        if (foreign == 0) {
            const int got = samples[0] != 0 ? samples[0] : samples[4];
            const int expected = FIVE_SEQ_SAMPLE[m_cadenceRow][0];
            good = got >= expected - 19 && got <= expected + 19;
        }
    }
    if (good) {
        const int entries = meta[0];
        if (entries > 0) {
            m_savedLength = std::min(256 + META_SLOT * entries, SAVED_META);
            memcpy(m_savedMeta.get(), meta, m_savedLength);
        }
        return 0;
    }
    const int old = m_substitutions++;
    if (old % 100 == 0)
        avioLog(LOG_INFO, "AVIO %03d:DummyAudio %x/%x (%d,%d) Err=%d count=%d", 213, address, length,
                samples[0], samples[4], foreign, m_substitutions);
    makeDummyAudio(meta, audio);
    m_cadencePosition = (m_cadencePosition + 1) % 5;
    return WARN_SUBSTITUTED;
}

// ---------------------------------------------------------------------------------------------------
// Transmit

int make_audio_silent_data(unsigned char* buffer, int* firstHalf, int* secondHalf, int samples, int type) {
    if (!buffer || !firstHalf || !secondHalf)
        return 0;
    memset(buffer, 0, CAudioMng::SLOT);
    if (samples <= 0) {
        *firstHalf = *secondHalf = 0;
        return 0;
    }
    const int groups = type == 17 ? 8 : 2;
    const int perPacket = type == 17 ? 40 : 7;
    const int bytesPerSample = type == 17 ? 3 : 16;
    int covered = 0, offset = 0;
    // A count the buffer cannot hold is cut at the last whole pass that fits.
    while (covered < samples && offset + groups * 128 <= CAudioMng::SLOT) {
        const int n = std::min(samples - covered, perPacket);
        for (int g = 0; g < groups; ++g) {
            putHeader(buffer + offset, type, 0, type == 17 ? g : g * 4, 0, bytesPerSample * n);
            offset += 128;
        }
        covered += n;
    }
    const int total = roundTo(offset, 256);
    *firstHalf = total / 2;
    *secondHalf = total - total / 2;
    return total / 2;
}

int CAudioMng::setTxMetaAudioMode(int mode, int flags) {
    if (!m_builder || !m_driver)
        return ERR_NO_MANAGER;
    BoardCmdAudioTx block{};
    const int structure = (mode & 3) == 0 ? 8 : (mode & 3) == 1 ? 4 : 0;
    block.body[1] = static_cast<std::uint32_t>((flags & 3) | 0x80 | structure | ((mode & 8) ? 0x10 : 0));
    block.body[12] = static_cast<std::uint32_t>((mode >> 8) & 0xFF);
    block.body[13] = static_cast<std::uint32_t>(m_cadenceRow);
    block.body[14] = static_cast<std::uint32_t>(((mode >> 6) & 3) << 2);
    block.body[16] = static_cast<std::uint32_t>((mode >> 16) & 0xFFFF);
    if (flags & 1)
        ResetClearDone(1);
    int r = m_builder->SendSetAudioTx(-1, &block);
    if (r != 0)
        return r;
    if (flags & 1) {
        if (WaitClearDone(1) != 0)
            return ERR_CLEAR;
        r = m_driver->SetBank(1, 3);
        if (r != 0)
            return r;
    }
    const int width = (mode >> 4) & 3;
    if (width == 0 || !(mode & 8))
        return 0;
    if (!m_staging.get())
        return static_cast<int>(0x8200000B);
    unsigned char* half = m_staging.get() + SLOT;
    for (int step = 1; step <= 2; ++step) {
        const int n = step == 1 ? m_low : m_high;
        if (n == 0)
            continue;
        int first = 0, second = 0;
        make_audio_silent_data(half, &first, &second, n, width == 1 ? 17 : 18);
        const std::uint32_t address = PRIMING_ADDRESS + static_cast<std::uint32_t>(step - 1) * SLOT_ALIGN;
        r = m_driver->WriteDataToPciFromPc(
            half, static_cast<int>(address),
            static_cast<int>(j4avio::roundUp1024(static_cast<std::uint32_t>(first + second))), 0);
        if (r != 0)
            return r;
        BoardCmdAudioTx prime{};
        prime.body[1] = 0x10;
        prime.body[2] = 3;
        prime.body[3] = static_cast<std::uint32_t>(4 * width);
        prime.body[6] = address;
        prime.body[7] = static_cast<std::uint32_t>(first);
        prime.body[10] = address + static_cast<std::uint32_t>(first);
        prime.body[11] = static_cast<std::uint32_t>(second);
        prime.body[14] = static_cast<std::uint32_t>(step);
        prime.body[15] = static_cast<std::uint32_t>(n);
        r = m_builder->SendSetAudioTx(-1, &prime);
        if (r != 0)
            return r;
    }
    return 0;
}

void CAudioMng::mergeAudioMetaData(const unsigned char* meta, const unsigned char* audio, unsigned char* out,
                                   AudioMergeInfo& info) {
    info = AudioMergeInfo{};
    const VidFmt& row = VidFmtRow(m_format.index >= 64 ? 2 : m_format.index);
    int boundary = 1125;
    if (row.scan != 1) {
        boundary = 562;
        if (row.width <= 720)
            boundary = (row.code == 0 || row.code == 16)   ? 262
                       : (row.code == 1 || row.code == 17) ? 312
                                                           : 1125;
    }
    const unsigned sequence = m_txCounter & 0xFF;
    int errors = 0;
    int offset = 0;

    // Metadata, field by field.
    int entries = meta ? meta[0] : 0;
    if (entries > META_ENTRIES) {
        entries = META_ENTRIES;
        ++errors;
    }
    bool usable[META_ENTRIES] = {};
    for (int j = 0; j < entries; ++j) {
        const int len = u16(meta + 16 + 8 * j + 6);
        usable[j] = len != 0 && len <= META_SLOT;
        if (!usable[j])
            ++errors;
    }
    for (int field = 1; field <= 2; ++field) {
        const int fieldStart = offset;
        for (int j = 0; j < entries; ++j) {
            if (!usable[j])
                continue;
            const unsigned char* d = meta + 16 + 8 * j;
            const int line = static_cast<std::int16_t>(u16(d + 4));
            if ((field == 1) != (line < boundary))
                continue;
            const int len = u16(d + 6);
            const int packet = roundTo(8 + len, 128);
            memset(out + offset, 0, packet);
            putHeader(out + offset, d[0], sequence, 0, line, len);
            memcpy(out + offset + 8, meta + 256 + META_SLOT * j, len);
            offset += packet;
        }
        const int padded = roundTo(offset - fieldStart, 256);
        memset(out + offset, 0, fieldStart + padded - offset);
        offset = fieldStart + padded;
        (field == 1 ? info.field1Bytes : info.field2Bytes) = padded;
    }

    // Audio: at most the first two groups, interleaved one packet at a time.
    const int audioStart = offset;
    int groups = audio ? audio[0] : 0;
    if (groups > 8)
        ++errors;
    groups = std::min(groups, 2);
    int type[2] = {}, bytes[2] = {}, sent[2] = {}, samples[2] = {};
    bool valid[2] = {};
    for (int j = 0; j < groups; ++j) {
        type[j] = audio[16 + 8 * j];
        bytes[j] = u16(audio + 16 + 8 * j + 6);
        if (type[j] == 17 && bytes[j] <= GROUP17 - 1) {
            valid[j] = true;
            samples[j] = bytes[j] / 3;
        } else if (type[j] == 18 && bytes[j] < GROUP18) {
            valid[j] = true;
            samples[j] = bytes[j] / 16;
        } else {
            ++errors;
        }
    }
    bool more = true;
    while (more) {
        more = false;
        for (int j = 0; j < groups; ++j) {
            if (!valid[j] || sent[j] >= bytes[j])
                continue;
            const int n = std::min(bytes[j] - sent[j], type[j] == 17 ? 120 : 112);
            const unsigned char* src = audio + 256 + (type[j] == 17 ? GROUP17 : GROUP18) * j + sent[j];
            memset(out + offset, 0, 128);
            putHeader(out + offset, type[j], sequence, type[j] == 17 ? j : j * 4, 0, n);
            memcpy(out + offset + 8, src, n);
            offset += 128;
            sent[j] += n;
            info.lastType18 = type[j] == 18;
            more = true;
        }
    }
    const int audioBytes = roundTo(offset - audioStart, 512);
    memset(out + offset, 0, audioStart + audioBytes - offset);
    info.audioBytes = audioBytes;
    if (groups > 0 && valid[0] && bytes[0] > 0) {
        info.groupPresent |= 1;
        info.samples = samples[0];
    }
    if (groups > 1 && valid[1] && type[1] == 18 && bytes[1] > 0) {
        info.groupPresent |= 2;
        if (info.samples == 0)
            info.samples = samples[1];
    }
    ++m_txCounter;
    info.errors = errors;
    if (errors)
        avioLog(LOG_WARNING, "AVIO %03d:TxAumData Error = %d", 334, errors);
}

int CAudioMng::setMetaAudioData(unsigned char* meta, unsigned char* audio, int address, int flags, int target,
                                int code, int* remaining) {
    if (!m_builder || !m_driver)
        return ERR_NO_MANAGER;
    const int c = code & 0xFF;
    if ((c >= 1 && c <= 63) || c == 0x80) {
        int counter = 0;
        int r = m_driver->GetBank(&counter, 3);
        if (r != 0)
            return r;
        if (counter >= m_usableSlots)
            return ERR_NO_SLOT;
        if (c == 0x80)
            return 0;
    }
    const bool any = meta || audio;
    BoardCmdAudioTx block{};
    AudioMergeInfo info{};
    if (any) {
        std::uint32_t position;
        if (c <= 63) {
            position = m_txRing.lastBytes ? m_txRing.writePosition + SLOT : m_txRing.writePosition;
            if (static_cast<std::uint64_t>(position) + SLOT >
                static_cast<std::uint64_t>(m_txRing.start) + m_txRing.size)
                position = m_txRing.start;
            m_txRing.writePosition = position;
            m_txRing.lastBytes = SLOT;
        } else {
            position = static_cast<std::uint32_t>(address);
        }
        if (!m_staging.get())
            return static_cast<int>(0x8200000B);
        unsigned char* out = m_staging.get() + SLOT;
        mergeAudioMetaData(meta, audio, out, info);
        const std::uint32_t total =
            static_cast<std::uint32_t>(info.field1Bytes + info.field2Bytes + info.audioBytes);
        int r = m_driver->WriteDataToPciFromPc(out, static_cast<int>(position),
                                               static_cast<int>(j4avio::roundUp1024(total)), 0);
        if (r != 0)
            return r;
        block.body[2] = info.groupPresent;
        block.body[3] = info.lastType18 ? 8 : 4;
        block.body[4] = position;
        block.body[5] = static_cast<std::uint32_t>(info.field1Bytes);
        block.body[8] = position + static_cast<std::uint32_t>(info.field1Bytes);
        block.body[9] = static_cast<std::uint32_t>(info.field2Bytes);
        block.body[6] = block.body[8] + block.body[9];
        block.body[7] = static_cast<std::uint32_t>(info.audioBytes);
        block.body[10] = block.body[6] + block.body[7];
        block.body[15] = static_cast<std::uint32_t>(info.samples);
    } else {
        block.body[1] = 17;
        block.body[3] = 4;
    }
    block.body[0] = static_cast<std::uint32_t>(flags);
    block.body[13] = static_cast<std::uint32_t>(m_cadenceRow);
    if ((flags & 0xF00) && remaining)
        block.body[17] = static_cast<std::uint32_t>(*remaining);
    if (flags & 0x10)
        ResetClearDone(1);
    int r = m_builder->SendSetAudioTx(target, &block);
    if (r != 0)
        return r;
    if (flags & 0x10) {
        if (WaitClearDone(1) != 0)
            return ERR_CLEAR;
        r = m_driver->SetBank(1, 3);
        if (r != 0)
            return r;
    }
    if (c >= 64 || !any)
        return info.errors;
    r = m_driver->SetBank(0, 3);
    if (remaining) {
        int counter = 0;
        m_driver->GetBank(&counter, 3);
        *remaining = m_usableSlots - counter;
    }
    return r != 0 ? r : info.errors;
}

int CAudioMng::setMetaDataEntry(unsigned kind, unsigned index, unsigned c, unsigned d, unsigned short e,
                                unsigned short f, bool enable) {
    if (index > 8 || kind < 1 || kind > 3)
        return ERR_ARGUMENT;
    if (!m_builder)
        return ERR_NO_MANAGER;
    BoardCmdSetMeta block{};
    block.body[0] = index;
    block.body[1] = enable ? 1 : 0;
    block.body[2] = c & 0xFF;
    block.body[3] = d & 0xFF;
    block.body[4] = e;
    block.body[5] = f;
    block.body[6] = kind;
    return m_builder->SendSetMetaParam(-1, &block);
}

// ---------------------------------------------------------------------------------------------------
// Variants

int CAudioMngKrb::ChkMemMap(BoardCmdSetMemMap* map, const MemMapInfo* info) {
    if (!map || !info)
        return ERR_ARGUMENT;
    AreaRecord own;
    own.place(m_own.start, m_own.size, SLOT_ALIGN);
    int r = checkPair(map, 8, info, 6, 512 * KB, 8 * MB, MB, m_txRing);
    r |= checkPair(map, 9, info, 7, 512 * KB, 8 * MB, MB, m_rxArea);
    r |= checkPair(map, 10, info, 8, 4 * MB, 32 * MB, MB, own);
    return r ? ERR_ARGUMENT : 0;
}

int CAudioMngKrb::SetMemMap(BoardCmdSetMemMap* map) {
    if (!map)
        return ERR_ARGUMENT;
    // The usable slots follow the ring, so a small ring never has more frames outstanding than it holds.
    storeTxRing(map[8]);
    m_rxArea.place(map[9].start, map[9].size, SLOT_ALIGN);
    m_own = map[10];
    return 0;
}

CAudioMngZqm::CAudioMngZqm(CCmdPkt* builder, IZaz142Base* driver) : CAudioMng(builder, driver) {
    m_rxArea.place(0x14400000u, 0x00200000u, SLOT_ALIGN);
    m_txRing.place(0x14600000u, 0x00200000u, SLOT_ALIGN);
}

int CAudioMngZqm::ChkMemMap(BoardCmdSetMemMap* map, const MemMapInfo* info) {
    if (!map || !info)
        return ERR_ARGUMENT;
    int r = checkPair(map, 10, info, 8, MB, 4 * MB, MB, m_txRing);
    r |= checkPair(map, 9, info, 7, MB, 4 * MB, MB, m_rxArea);
    return r ? ERR_ARGUMENT : 0;
}

int CAudioMngZqm::SetMemMap(BoardCmdSetMemMap* map) {
    if (!map)
        return ERR_ARGUMENT;
    storeTxRing(map[10]);
    m_rxArea.place(map[9].start, map[9].size, SLOT_ALIGN);
    return 0;
}
