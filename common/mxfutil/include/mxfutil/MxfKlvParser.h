// Walks an MXF file from KLV triplet to KLV triplet on a stream the caller opened for reading and
// writing, without the MXF kit.
#pragma once

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <fstream>

class MxfKlvParser {
public:
    // The key buffer a step fills: 16 key bytes, the first length byte at 16, the others from 17 on.
    static constexpr std::size_t KeyBufferSize = 25;

    explicit MxfKlvParser(boost::shared_ptr<std::fstream> file);

    void seekPos(uint64_t position) { pos = position; }
    uint64_t position() const { return pos; }

    // Reads the triplet at 0.
    bool getFirstKey(unsigned char* key, uint64_t* length);
    // Reads the triplet at the current position. On true the stream stands at the first value byte,
    // length holds the value length and the position moves to the next triplet. Lengths are BER as
    // SMPTE 336 gives them: a first byte below 0x80 is the length itself, 0x81 to 0x88 announce one to
    // eight length bytes; 0x80 and longer forms end the walk.
    bool getNextKey(unsigned char* key, uint64_t* length);

private:
    boost::shared_ptr<std::fstream> file;
    uint64_t pos;
};
