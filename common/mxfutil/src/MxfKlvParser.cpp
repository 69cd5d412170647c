#include <mxfutil/MxfKlvParser.h>

#include <limits>

MxfKlvParser::MxfKlvParser(boost::shared_ptr<std::fstream> file) : file(std::move(file)), pos(0) {}

bool MxfKlvParser::getFirstKey(unsigned char* key, uint64_t* length) {
    pos = 0;
    return getNextKey(key, length);
}

bool MxfKlvParser::getNextKey(unsigned char* key, uint64_t* length) {
    if (!file || !key || !length || !file->is_open())
        return false;
    try {
        if (pos > static_cast<uint64_t>(std::numeric_limits<std::streamoff>::max()))
            return false;
        file->clear();
        file->seekg(static_cast<std::streamoff>(pos));
        if (file->fail() || file->eof())
            return false;
        *length = 0;
        file->read(reinterpret_cast<char*>(key), 17);
        if (file->fail() || file->eof())
            return false;
        uint64_t value = key[16];
        if (key[16] >= 0x80) {
            unsigned const n = key[16] & 0x7F;
            if (n == 0 || n > 8)
                return false;
            file->read(reinterpret_cast<char*>(key) + 17, n);
            if (file->fail() || file->eof())
                return false;
            value = 0;
            for (unsigned i = 0; i < n; ++i)
                value = (value << 8) | key[17 + i];
        }
        std::streamoff const here = file->tellg();
        if (here < 0)
            return false;
        // A length that would carry the next position past what a stream offset can hold ends the walk.
        if (value >
            static_cast<uint64_t>(std::numeric_limits<std::streamoff>::max()) - static_cast<uint64_t>(here))
            return false;
        *length = value;
        pos = static_cast<uint64_t>(here) + value;
        return true;
    } catch (...) {
        return false;
    }
}
