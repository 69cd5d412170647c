// The start inspection of a recording: the start timecode its header metadata declares against the
// timecode its first content package carries. The walk reads only the header partition and the first
// content package, whatever the length of the file.
#include <mxfutil/MxfUtil.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

unsigned char const GcPictureElement[16] = {0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02, 0x01, 0x01,
                                            0x0D, 0x01, 0x03, 0x01, 0x15, 0x01, 0x05, 0x00};
unsigned char const GcMpegEsFrameWrap[16] = {0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x02,
                                             0x0D, 0x01, 0x03, 0x01, 0x02, 0x04, 0x60, 0x01};
unsigned char const keyOP1a[16] = {0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01,
                                   0x0D, 0x01, 0x02, 0x01, 0x01, 0x01, 0x09, 0x00};

// Labels compare without byte 7, the registry version.
bool sameLabel(unsigned char const* a, unsigned char const* b) {
    for (int i = 0; i < 16; ++i)
        if (i != 7 && a[i] != b[i])
            return false;
    return true;
}

bool bytesAre(unsigned char const* key, int from, std::initializer_list<unsigned char> bytes) {
    for (unsigned char b : bytes)
        if (key[from++] != b)
            return false;
    return true;
}

uint64_t bigEndian(unsigned char const* p, std::size_t n) {
    uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i)
        v = (v << 8) | p[i];
    return v;
}

// Agreement of the sets seen so far: above 0 while all agree, below 0 once two differ.
void agree(uint64_t value, uint64_t& stored, int& count) {
    if (count == 0) {
        stored = value;
        count = 1;
    } else if (count > 0) {
        count = value == stored ? count + 1 : -1;
    } else {
        --count;
    }
}

// A fixed pack's value is read only this far; what a file claims beyond never sizes memory.
uint64_t const PackReadLimit = 65536;

} // namespace

int MxfUtil::getFirstTC(boost::shared_ptr<std::fstream> stream, cmn::timecode& actual,
                        cmn::timecode& declared, std::streampos& systemItemPos) {
    if (!stream)
        return -1;
    file = stream;
    file->clear();
    stopWalk = false;
    MxfKlvParser parser(file);
    unsigned char key[MxfKlvParser::KeyBufferSize];
    uint64_t length = 0;
    for (bool more = parser.getFirstKey(key, &length); more && !stopWalk;
         more = parser.getNextKey(key, &length)) {
        if (!(key[0] == 0x06 && key[1] == 0x0E && key[2] == 0x2B && key[3] == 0x34))
            continue;
        try {
            if (key[4] == 0x01)
                k01(key, length);
            else if (key[4] == 0x02)
                k02(key, length);
        } catch (...) {
            // A set that cannot be read is passed over.
        }
    }
    file->clear();
    if (!mpegVideo)
        return -1;

    uint32_t numerator = static_cast<uint32_t>(editRate >> 32);
    if (numerator > 1000)
        numerator /= 1000;
    uint32_t denominator = static_cast<uint32_t>(editRate & 0xFFFFFFFFu);
    if (denominator <= 999)
        denominator *= 1000;
    cmn::timecode tc{cmn::frame_mode(static_cast<int>(numerator), dropFrame, static_cast<int>(denominator))};
    tc.set_frame(static_cast<int>(static_cast<uint32_t>(startTc)));

    uint32_t rate = essenceRate;
    if (rate > 1000)
        rate /= 1000;
    if (!progressive && rate == 60)
        rate = 30;
    else if (!progressive && rate == 50)
        rate = 25;
    uint32_t scale = essenceScale;
    if (scale <= 999)
        scale *= 1000;
    bool const drop = (userTimecode & 0x40) != 0;
    actual = cmn::timecode(cmn::bcd_tc(static_cast<int>(userTimecode & 0x3F7F7F3F)),
                           cmn::frame_mode(static_cast<int>(rate), drop, static_cast<int>(scale)));
    if (startTcCount <= 0 || dropFrameCount <= 0 || editRateCount <= 0)
        tc.set_invalid();
    declared = tc;
    systemItemPos = std::streampos(firstSystemItemPos);
    return 0;
}

std::streamoff MxfUtil::valueStart() {
    return file->tellg();
}

void MxfUtil::firstOf(std::streamoff& slot, std::streamoff position) {
    if (slot == 0)
        slot = position;
    else
        stopWalk = true;
}

void MxfUtil::k01(unsigned char const* key, uint64_t length) {
    if (key[5] != 0x02)
        return;
    if (std::memcmp(key + 6, GcPictureElement + 6, 10) == 0)
        doPicture(key, length);
    else if (bytesAre(key, 6, {0x01, 0x01, 0x0D, 0x01, 0x03, 0x01})) {
        if (key[12] == 0x16)
            doGcSound(key, length);
        else if (key[12] == 0x17 && bytesAre(key, 13, {0x01, 0x02, 0x01}))
            doAncData(key, length);
    }
}

void MxfUtil::k02(unsigned char const* key, uint64_t length) {
    if (!bytesAre(key, 6, {0x01, 0x01, 0x0D, 0x01}))
        return;
    if (key[5] == 0x53) {
        if (bytesAre(key, 10, {0x01, 0x01, 0x01, 0x01}) && key[15] == 0x00)
            k025301010D0101(key, length);
        else if (bytesAre(key, 10, {0x02, 0x01, 0x01, 0x10, 0x01, 0x00}) && length > 12)
            doIdxTbl(key, length);
    } else if (key[5] == 0x05) {
        if (bytesAre(key, 10, {0x03, 0x01, 0x04, 0x01, 0x01, 0x00}))
            doSystemMeta(key, length);
        else if (bytesAre(key, 10, {0x02, 0x01, 0x01}) && key[14] == 0x04 && key[15] == 0x00)
            k020501010D01020101(key, length);
    }
}

void MxfUtil::k025301010D0101(unsigned char const* key, uint64_t length) {
    uint64_t value = 0;
    switch (key[14]) {
    case 0x14: // Timecode Component
        if (getTagVal(0x1501, &value, length))
            agree(value, startTc, startTcCount);
        if (getTagVal(0x1503, &value, length)) {
            uint64_t flag = dropFrame ? 1 : 0;
            agree(value != 0 ? 1 : 0, flag, dropFrameCount);
            dropFrame = flag != 0;
        }
        break;
    case 0x3B: // Timeline Track
        if (getTagVal(0x4B01, &value, length))
            agree(value, editRate, editRateCount);
        break;
    case 0x27: // Generic Picture Essence Descriptor
        doPictureDesc(key, length);
        break;
    default:
        break;
    }
}

void MxfUtil::k020501010D01020101(unsigned char const* key, uint64_t length) {
    if (key[13] == 0x02)
        doHeader(key, length);
    else if (key[13] == 0x04)
        doFooter(key, length);
}

void MxfUtil::doPicture(unsigned char const* key, uint64_t) {
    mpegVideo = true;
    // Key, first length byte and the long form's further length bytes.
    std::streamoff const lengthBytes = (key[16] & 0x80) ? (key[16] & 0x0F) : 0;
    firstOf(firstPicturePos, valueStart() - 17 - lengthBytes);
}

void MxfUtil::doGcSound(unsigned char const* key, uint64_t) {
    unsigned const number = key[15];
    if (number > 15)
        return;
    firstOf(firstSoundPos[number], valueStart() - 20);
}

void MxfUtil::doAncData(unsigned char const*, uint64_t) {
    firstOf(firstAncPos, valueStart() - 20);
}

void MxfUtil::doFooter(unsigned char const*, uint64_t) {
    stopWalk = true;
}

void MxfUtil::doSystemMeta(unsigned char const*, uint64_t length) {
    std::streamoff const start = valueStart();
    if (firstSystemItemPos != 0) {
        stopWalk = true;
        return;
    }
    firstSystemItemPos = start - 20;
    std::vector<unsigned char> value;
    std::streamoff at = 0;
    bool const read = readSet(std::min<uint64_t>(length, PackReadLimit), value, at);
    if (read && value.size() >= 2 && (essenceRate == 0 || essenceScale == 0)) {
        switch (value[1]) {
        case 3:
            essenceRate = 24000, essenceScale = 1001, progressive = true;
            break;
        case 4:
            essenceRate = 50000, essenceScale = 1000, progressive = false;
            break;
        case 7:
            essenceRate = 60000, essenceScale = 1001, progressive = false;
            break;
        case 10:
            essenceRate = 50000, essenceScale = 1000, progressive = true;
            break;
        case 13:
            essenceRate = 60000, essenceScale = 1001, progressive = true;
            break;
        default: // 2 and everything else
            essenceRate = 24000, essenceScale = 1000, progressive = true;
            break;
        }
    }
    if (read && !value.empty() && (value[0] & 0x10) && value.size() >= 45)
        userTimecode = static_cast<uint32_t>(value[44]) << 24 | static_cast<uint32_t>(value[43]) << 16 |
                       static_cast<uint32_t>(value[42]) << 8 | static_cast<uint32_t>(value[41]);
    file->clear();
    file->seekg(start);
}

void MxfUtil::doHeader(unsigned char const*, uint64_t length) {
    if (length < 104)
        return;
    std::streamoff const start = valueStart();
    std::vector<unsigned char> value;
    std::streamoff at = 0;
    if (readSet(std::min<uint64_t>(length, PackReadLimit), value, at) && value.size() >= 88 &&
        sameLabel(value.data() + 64, keyOP1a)) {
        uint64_t const count = bigEndian(value.data() + 80, 4);
        uint64_t const size = bigEndian(value.data() + 84, 4);
        if (size >= 16) {
            for (uint64_t i = 0; i < count; ++i) {
                uint64_t const item = 88 + i * size;
                if (item + 16 > value.size() || item + size > value.size())
                    break;
                if (sameLabel(value.data() + item, GcMpegEsFrameWrap))
                    mpegVideo = true;
            }
        }
    }
    file->clear();
    file->seekg(start);
}

std::vector<std::pair<uint16_t, std::vector<unsigned char>>> MxfUtil::localItems(uint64_t length) {
    std::vector<std::pair<uint16_t, std::vector<unsigned char>>> items;
    std::vector<unsigned char> set;
    std::streamoff start = 0;
    if (readSet(length, set, start)) {
        std::size_t offset = 0;
        while (offset + 4 <= set.size()) {
            uint16_t const tag = static_cast<uint16_t>((set[offset] << 8) | set[offset + 1]);
            std::size_t const n = static_cast<std::size_t>((set[offset + 2] << 8) | set[offset + 3]);
            std::size_t const value = offset + 4;
            if (value + n > set.size())
                break;
            items.emplace_back(
                tag, std::vector<unsigned char>(set.begin() + static_cast<std::ptrdiff_t>(value),
                                                set.begin() + static_cast<std::ptrdiff_t>(value + n)));
            offset = value + n;
        }
    }
    file->clear();
    if (start >= 0)
        file->seekg(start);
    return items;
}

void MxfUtil::doIdxTbl(unsigned char const*, uint64_t length) {
    for (auto const& item : localItems(length)) {
        if (item.first == 0x3F0B && item.second.size() == 8) {
            essenceRate = static_cast<uint32_t>(bigEndian(item.second.data(), 4));
            essenceScale = static_cast<uint32_t>(bigEndian(item.second.data() + 4, 4));
        }
    }
}

void MxfUtil::doPictureDesc(unsigned char const*, uint64_t length) {
    for (auto const& item : localItems(length)) {
        if (item.first == 0x3001 && item.second.size() >= 8) {
            essenceRate = static_cast<uint32_t>(bigEndian(item.second.data(), 4));
            essenceScale = static_cast<uint32_t>(bigEndian(item.second.data() + 4, 4));
        } else if (item.first == 0x3004 && item.second.size() >= 16 &&
                   sameLabel(item.second.data(), GcMpegEsFrameWrap)) {
            mpegVideo = true;
        } else if (item.first == 0x320C && !item.second.empty()) {
            progressive = item.second[0] == 0;
        }
    }
}
