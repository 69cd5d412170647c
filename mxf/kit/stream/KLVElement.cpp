#include <wtqx/KLVElement.h>

#include "KLVReader.h"
#include "StreamLabels.h"

#include <wtqx/util/assertion.h>

#include <cstdio>
#include <limits>
#include <vector>

KLVElement::parse_error::parse_error(util::uuid const& code, std::string const& message)
    : std::runtime_error(message), code_(code) {}

KLVElement::parse_error::~parse_error() = default;

void KLVElement::parse_error::check(bool condition, util::uuid const& code, char const* text) {
    if (!condition)
        throw parse_error(code, text);
}

void KLVElement::parse_error::check(bool condition, util::uuid const& code, char const* text,
                                    KLVKey const& key) {
    if (!condition)
        throw parse_error(code, std::string(text) + " - " + key.toString());
}

void KLVElement::parse_error::check(bool condition, util::uuid const& code, char const* text,
                                    unsigned char byte) {
    if (!condition) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X", byte);
        throw parse_error(code, std::string(text) + " - 0x" + hex);
    }
}

KLVElement::KLVElement(KLVKey const& key, std::istream& stream, KLVHandler& handler,
                       unsigned char* currentForm, Locator const& locator, bool accurate, unsigned depth)
    : key_(key), stream_(stream), handler_(handler), currentForm_(currentForm), locator_(locator),
      accurate_(accurate), depth_(depth) {}

KLVElement::~KLVElement() = default;

std::streamoff KLVElement::offset() const {
    return std::streamoff(locator_.getPosition());
}

namespace {

unsigned char readByte(std::istream& in) {
    int const c = in.get();
    KLVElement::parse_error::check(c != std::char_traits<char>::eof(), labels::InputReadFailed,
                                   "unsuccessful read()");
    return static_cast<unsigned char>(c);
}

uint64_t readBigEndian(std::istream& in, unsigned n) {
    unsigned char bytes[8];
    in.read(reinterpret_cast<char*>(bytes), n);
    KLVElement::parse_error::check(in.gcount() == static_cast<std::streamsize>(n), labels::InputReadFailed,
                                   "unsuccessful read()");
    uint64_t v = 0;
    for (unsigned i = 0; i < n; ++i)
        v = (v << 8) | bytes[i];
    return v;
}

} // namespace

uint64_t KLVElement::readBERLength() {
    unsigned char const first = readByte(stream_);
    unsigned char form = 1;
    uint64_t length = first;
    if (first >= 0x80) {
        parse_error::check(first >= 0x81 && first <= 0x88, labels::BERLengthInvalid, "invalid BER long form",
                           first);
        form = first;
        length = readBigEndian(stream_, first & 0x7F);
    }
    if (form != *currentForm_) {
        *currentForm_ = form;
        handler_.changeBERLengthForm(form);
    }
    return length;
}

uint64_t KLVElement::readLength(LocalLengthType lengthType) {
    switch (lengthType) {
    case 0:
        return readBERLength();
    case 1:
        return readBigEndian(stream_, 1);
    case 2:
        return readBigEndian(stream_, 2);
    case 3:
        return readBigEndian(stream_, 4);
    default:
        util::assertion_check(false, "valid length type");
        return 0;
    }
}

uint32_t KLVElement::readLocalTag(LocalTagType tagType) {
    util::assertion_check(tagType <= 2, "valid tag type");
    return static_cast<uint32_t>(readBigEndian(stream_, 1u << tagType));
}

void KLVElement::readValue(uint64_t length, char* buffer) {
    if (buffer) {
        // The handler offered memory for the whole value: read it there in one piece.
        uint64_t done = 0;
        while (done < length) {
            uint64_t const want =
                std::min<uint64_t>(length - done, std::numeric_limits<std::streamsize>::max());
            stream_.read(buffer + done, static_cast<std::streamsize>(want));
            parse_error::check(stream_.gcount() == static_cast<std::streamsize>(want),
                               labels::InputReadFailed, "unsuccessful read()");
            done += want;
        }
        handler_.value(buffer, length);
        return;
    }
    if (length == 0)
        return;
    std::vector<char> block(static_cast<std::size_t>(std::min<uint64_t>(length, 65536)));
    for (uint64_t left = length; left != 0;) {
        std::size_t const n = static_cast<std::size_t>(std::min<uint64_t>(left, block.size()));
        stream_.read(block.data(), static_cast<std::streamsize>(n));
        parse_error::check(stream_.gcount() == static_cast<std::streamsize>(n), labels::InputReadFailed,
                           "unsuccessful read()");
        handler_.value(block.data(), n);
        left -= n;
    }
}

void KLVElement::skip(uint64_t length) {
    uint64_t const most = static_cast<uint64_t>(std::numeric_limits<std::streamoff>::max());
    while (length != 0) {
        uint64_t const n = std::min(length, most);
        std::streamsize const buffered = accurate_ ? stream_.rdbuf()->in_avail() : 0;
        if (buffered > 0 && n <= static_cast<uint64_t>(buffered)) {
            // Bytes the stream holds already: a step within its buffer, where asking for the end of
            // the file would drop the buffer and read it again (and ignore() would look one byte
            // past them, reading on when they end the buffer).
            stream_.seekg(static_cast<std::streamoff>(n), std::ios_base::cur);
            parse_error::check(!stream_.fail(), labels::InputReadFailed, "unsuccessful seekg()");
        } else if (accurate_) {
            if (stream_.rdstate() & std::ios_base::eofbit)
                stream_.clear(stream_.rdstate() & ~std::ios_base::eofbit);
            std::streampos const here = stream_.tellg();
            parse_error::check(here != std::streampos(-1), labels::InputReadFailed, "unsuccessful seekg()");
            // A seek past the end succeeds on a file; refuse it, or a truncated element would read
            // as a whole one.
            std::streampos const end = stream_.rdbuf()->pubseekoff(0, std::ios_base::end, std::ios_base::in);
            bool const fits = end == std::streampos(-1) ||
                              n <= static_cast<uint64_t>(std::streamoff(end) - std::streamoff(here));
            stream_.seekg(fits ? std::streamoff(here) + static_cast<std::streamoff>(n)
                               : std::streamoff(here));
            parse_error::check(fits && !stream_.fail(), labels::InputReadFailed, "unsuccessful seekg()");
        } else {
            stream_.ignore(static_cast<std::streamsize>(n));
            bool const whole = stream_.gcount() == static_cast<std::streamsize>(n);
            parse_error::check(whole, labels::InputReadFailed, "unsuccessful ignore()");
            if (stream_.eof())
                stream_.clear(stream_.rdstate() & ~std::ios_base::eofbit);
        }
        length -= n;
    }
}

void KLVElement::parseChild() {
    KLVKey const key = readKLVKey(stream_);
    createElement(key, stream_, handler_, currentForm_, locator_, accurate_, depth_ + 1)->parse();
}
