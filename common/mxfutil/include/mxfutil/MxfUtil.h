// In-place edits of single header-metadata properties of an MXF file: the Duration of sequences and
// components, the start timecode and the drop-frame flag of timecode components. An edit reaches
// every matching set before the first system item or essence element and only ever overwrites the
// bytes of an existing property value; the file's size never changes.
#pragma once

#include <mxfutil/MxfKlvParser.h>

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

    boost::shared_ptr<std::fstream> file;
    bool stopWalk;
};
