#include <mxfutil/MxfUtil.h>

#include <algorithm>
#include <vector>

namespace {

unsigned char const SequenceSetKey[16] = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x53, 0x01, 0x01,
                                          0x0D, 0x01, 0x01, 0x01, 0x01, 0x01, 0x0F, 0x00};
unsigned char const TimecodeComponent[16] = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x53, 0x01, 0x01,
                                             0x0D, 0x01, 0x01, 0x01, 0x01, 0x01, 0x14, 0x00};
unsigned char const SourceClipSetKey[16] = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x53, 0x01, 0x01,
                                            0x0D, 0x01, 0x01, 0x01, 0x01, 0x01, 0x11, 0x00};
unsigned char const SystemItem[16] = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x01,
                                      0x0D, 0x01, 0x03, 0x01, 0x04, 0x01, 0x01, 0x00};
unsigned char const GcPictureElement[16] = {0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02, 0x01, 0x01,
                                            0x0D, 0x01, 0x03, 0x01, 0x15, 0x01, 0x05, 0x00};
unsigned char const GcSoundElement[16] = {0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02, 0x01, 0x01,
                                          0x0D, 0x01, 0x03, 0x01, 0x16, 0x10, 0x03, 0x00};

uint16_t const DurationTag = 0x0202;
uint16_t const StartTimecodeTag = 0x1501;
uint16_t const DropFrameTag = 0x1503;

} // namespace

MxfUtil::MxfUtil() : stopWalk(false) {}

int MxfUtil::changeDuration(boost::shared_ptr<std::fstream> stream, uint64_t duration) {
    return edit(stream, DurationTag, true, duration);
}

int MxfUtil::changeStart(boost::shared_ptr<std::fstream> stream, uint64_t start) {
    return edit(stream, StartTimecodeTag, false, start);
}

int MxfUtil::changeDF(boost::shared_ptr<std::fstream> stream, uint64_t flag) {
    return edit(stream, DropFrameTag, false, flag);
}

// The tables are built per call, so edits in different threads share nothing.
int MxfUtil::edit(boost::shared_ptr<std::fstream> const& stream, uint16_t tag, bool durations,
                  uint64_t value) {
    if (!stream || !stream->good())
        return -1;
    file = stream;
    auto const end = [this](uint64_t v, uint64_t n) { return execEnd(v, n); };
    std::function<int(uint64_t, uint64_t)> rewrite;
    if (tag == DurationTag)
        rewrite = [this](uint64_t v, uint64_t n) { return execDur(v, n); };
    else if (tag == StartTimecodeTag)
        rewrite = [this](uint64_t v, uint64_t n) { return execStart(v, n); };
    else
        rewrite = [this](uint64_t v, uint64_t n) { return execDF(v, n); };

    std::vector<_KeyParam> table;
    if (durations)
        table.push_back({SequenceSetKey, 16, rewrite, value});
    table.push_back({TimecodeComponent, 16, rewrite, value});
    if (durations)
        table.push_back({SourceClipSetKey, 16, rewrite, value});
    table.push_back({SystemItem, 16, end, value});
    table.push_back({GcPictureElement, 16, end, value});
    table.push_back({GcSoundElement, 16, end, value});
    table.push_back({nullptr, 0, nullptr, 0});
    int const result = execute(table.data());
    file.reset();
    return result;
}

int MxfUtil::execute(_KeyParam const* table) {
    stopWalk = false;
    std::streampos const written = file->tellp();
    MxfKlvParser parser(file);
    unsigned char key[MxfKlvParser::KeyBufferSize];
    uint64_t length = 0;
    for (bool more = parser.getFirstKey(key, &length); more; more = parser.getNextKey(key, &length)) {
        for (_KeyParam const* row = table; row->keyLen > 0; ++row) {
            if (std::equal(key, key + row->keyLen, row->key)) {
                try {
                    row->handler(row->value, length);
                } catch (...) {
                    // A set that cannot be handled is left as it is; the walk goes on.
                }
                break;
            }
        }
        if (stopWalk)
            break;
    }
    file->clear();
    if (written != std::streampos(-1))
        file->seekp(written);
    return 0;
}

int MxfUtil::execDur(uint64_t value, uint64_t length) {
    return rewriteTag(DurationTag, value, length);
}

int MxfUtil::execStart(uint64_t value, uint64_t length) {
    return rewriteTag(StartTimecodeTag, value, length);
}

int MxfUtil::execDF(uint64_t value, uint64_t length) {
    return rewriteTag(DropFrameTag, value, length);
}

int MxfUtil::execEnd(uint64_t, uint64_t) {
    stopWalk = true;
    return 0;
}

bool MxfUtil::readSet(uint64_t size, std::vector<unsigned char>& bytes, std::streamoff& start) {
    start = file->tellg();
    if (start < 0)
        return false;
    file->seekg(0, std::ios_base::end);
    std::streamoff const end = file->tellg();
    file->seekg(start);
    if (end < start || file->fail())
        return false;
    // Only what the file holds is read: a set length from the file never sizes memory by itself.
    uint64_t const present = static_cast<uint64_t>(end - start);
    bytes.resize(static_cast<std::size_t>(size < present ? size : present));
    file->read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return !file->fail();
}

int MxfUtil::rewriteTag(uint16_t tag, uint64_t value, uint64_t size) {
    std::vector<unsigned char> set;
    std::streamoff start = 0;
    if (!readSet(size, set, start))
        return -1;
    std::size_t offset = 0;
    while (offset + 4 <= set.size()) {
        uint16_t const itemTag = static_cast<uint16_t>((set[offset] << 8) | set[offset + 1]);
        std::size_t const itemLength = static_cast<std::size_t>((set[offset + 2] << 8) | set[offset + 3]);
        std::size_t const itemValue = offset + 4;
        if (itemTag == tag) {
            // Never past the bytes of the set that were read.
            if (itemLength >= 1 && itemLength <= 8 && itemValue + itemLength <= set.size()) {
                unsigned char bytes[8];
                for (std::size_t i = 0; i < itemLength; ++i)
                    bytes[i] = static_cast<unsigned char>(value >> (8 * (itemLength - 1 - i)));
                file->seekp(start + static_cast<std::streamoff>(itemValue));
                file->write(reinterpret_cast<char const*>(bytes), static_cast<std::streamsize>(itemLength));
                file->flush();
                return file->fail() ? -1 : 1;
            }
            return 0;
        }
        offset = itemValue + itemLength;
    }
    return 0;
}

void MxfUtil::setFile(boost::shared_ptr<std::fstream> stream) {
    file = std::move(stream);
}

int MxfUtil::getTagVal(uint16_t tag, uint64_t* value, uint64_t size) {
    if (!file || !value)
        return 0;
    std::vector<unsigned char> set;
    std::streamoff start = 0;
    bool const read = readSet(size, set, start);
    *value = 0;
    int found = 0;
    if (read) {
        std::size_t offset = 0;
        while (offset + 4 <= set.size()) {
            uint16_t const itemTag = static_cast<uint16_t>((set[offset] << 8) | set[offset + 1]);
            std::size_t const itemLength = static_cast<std::size_t>((set[offset + 2] << 8) | set[offset + 3]);
            std::size_t const itemValue = offset + 4;
            if (itemTag == tag) {
                std::size_t const end = std::min(itemValue + itemLength, set.size());
                for (std::size_t i = itemValue; i < end; ++i)
                    *value = (*value << 8) | set[i];
                found = 1;
                break;
            }
            offset = itemValue + itemLength;
        }
    }
    file->clear();
    if (start >= 0)
        file->seekg(start);
    return found;
}
