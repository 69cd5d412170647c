// In-place edits of single header-metadata properties of an MXF file: the Duration of sequences and
// components, the start timecode and the drop-frame flag of timecode components. An edit reaches
// every matching set before the first system item or essence element and only ever overwrites the
// bytes of an existing property value; the file's size never changes.
#pragma once

#include <mxfutil/MxfKlvParser.h>

#include <cmn/timecode.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <fstream>
#include <functional>
#include <vector>

class MxfUtil {
public:
    MxfUtil();

    // 0, or -1 when the stream is not in a good state (nothing written then).
    int changeDuration(boost::shared_ptr<std::fstream> file, uint64_t duration);
    int changeStart(boost::shared_ptr<std::fstream> file, uint64_t start);
    int changeDF(boost::shared_ptr<std::fstream> file, uint64_t flag);

    // Inspects the start of a recording: the start timecode its header metadata declares (invalid
    // when the header disagrees with itself or lacks a part), the timecode its first system item
    // carries, and where that system item begins. 0, or -1 for a null stream or a file without
    // frame-wrapped MPEG video (outputs untouched). Use a new object for each inspection.
    int getFirstTC(boost::shared_ptr<std::fstream> file, cmn::timecode& actual, cmn::timecode& declared,
                   std::streampos& systemItemPos);

    // With the stream at the first value byte of a local set of size bytes: the first item with the
    // tag, big-endian (of a longer value the last 8 bytes). 1 when found, else 0; the read position
    // is kept.
    int getTagVal(uint16_t tag, uint64_t* value, uint64_t size);
    // The stream getTagVal reads; an edit sets it for its own call.
    void setFile(boost::shared_ptr<std::fstream> stream);

private:
    struct _KeyParam {
        unsigned char const* key;
        int keyLen; // 0 or less ends a table
        std::function<int(uint64_t, uint64_t)> handler;
        uint64_t value;
    };

    int edit(boost::shared_ptr<std::fstream> const& stream, uint16_t tag, bool durations, uint64_t value);
    int execute(_KeyParam const* table);
    int execDur(uint64_t value, uint64_t length);
    int execStart(uint64_t value, uint64_t length);
    int execDF(uint64_t value, uint64_t length);
    int execEnd(uint64_t value, uint64_t length);
    int rewriteTag(uint16_t tag, uint64_t value, uint64_t size);
    // The set bytes at the read position, as far as the file holds them.
    bool readSet(uint64_t size, std::vector<unsigned char>& bytes, std::streamoff& start);

    // The rules of the inspection's walk; the stream stands at the triplet's first value byte.
    void k01(unsigned char const* key, uint64_t length);
    void k02(unsigned char const* key, uint64_t length);
    void k025301010D0101(unsigned char const* key, uint64_t length);
    void k020501010D01020101(unsigned char const* key, uint64_t length);
    void doSystemMeta(unsigned char const* key, uint64_t length);
    void doPicture(unsigned char const* key, uint64_t length);
    void doGcSound(unsigned char const* key, uint64_t length);
    void doAncData(unsigned char const* key, uint64_t length);
    void doFooter(unsigned char const* key, uint64_t length);
    void doHeader(unsigned char const* key, uint64_t length);
    void doIdxTbl(unsigned char const* key, uint64_t length);
    void doPictureDesc(unsigned char const* key, uint64_t length);
    // The first value byte's position, or -1.
    std::streamoff valueStart();
    // Keeps the first position of an element; a second one ends the walk (the next content package).
    void firstOf(std::streamoff& slot, std::streamoff position);
    // The (tag, value) items of the local set at the read position, as far as the file holds them.
    std::vector<std::pair<uint16_t, std::vector<unsigned char>>> localItems(uint64_t length);

    boost::shared_ptr<std::fstream> file;
    bool stopWalk;

    uint32_t userTimecode = 0;
    uint32_t essenceRate = 0;
    uint32_t essenceScale = 0;
    bool progressive = false;
    bool mpegVideo = false;
    std::streamoff firstSystemItemPos = 0;
    std::streamoff firstPicturePos = 0;
    std::streamoff firstAncPos = 0;
    std::streamoff firstSoundPos[16] = {};
    uint64_t startTc = 0;
    uint64_t editRate = 0;
    bool dropFrame = false;
    int startTcCount = 0;
    int editRateCount = 0;
    int dropFrameCount = 0;
};
