// Turns bytes already in memory into KLV events, with the same events, locator positions and errors as
// the stream reader over a seekable stream (KLVReader.h): keys, lengths and values are taken from the
// memory where they lie, without a stream call, a copy or an allocation per element.
#pragma once

#include <wtqx/KLVHandler.h>
#include <wtqx/KLVKey.h>

#include <cstddef>
#include <cstdint>

// Where the reader takes its bytes from, by file position.
class KLVMemorySource {
public:
    virtual ~KLVMemorySource();
    // The bytes from `position` on: at least `n` of them unless the file ends sooner; `size` tells how
    // many there are. The memory lasts until the next fetch. Failures throw.
    virtual char const* fetch(uint64_t position, std::size_t n, std::size_t& size) = 0;
    // The file's size, or -1 when unknown.
    virtual int64_t size() = 0;
};

class KLVMemoryReader {
public:
    // Longest value delivered in place (see setWholeValues); longer ones come in chunks.
    static constexpr uint64_t MaxWholeValue = uint64_t(16) << 20;

    explicit KLVMemoryReader(KLVHandler* handler) : handler_(handler) {}
    void setErrorHandler(ErrorHandler* handler) { errorHandler_ = handler; }
    // The fill item key version the file writes (0: either), as the stream's own mode tells it.
    void setFillItemKeyMode(unsigned char mode) { fillMode_ = mode; }
    // A value the handler takes no buffer for comes in one `value` event (up to MaxWholeValue bytes),
    // from memory that stays valid until the element's end event; otherwise in chunks of at most
    // 65536 bytes, as from the stream reader.
    void setWholeValues(bool whole) { wholeValues_ = whole; }
    // Fixed-length packs whose key the test accepts end the read where they start: after their key
    // and length (a change of length form announced as ever), before their start event; the read
    // then ends as at its end position. For a bound a filter would otherwise throw at.
    void setEndingPacks(bool (*test)(KLVKey const& key)) { endingPack_ = test; }

    // Reads from `start`; stops after the first element whose end reaches `end` (-1: the end of the
    // file). KLVElement::parse_error for malformed or cut input, reported to the error handler first.
    // True when an ending pack ended it.
    bool read(KLVMemorySource& source, uint64_t start, int64_t end);

private:
    class Cursor;

    KLVHandler* handler_;
    ErrorHandler* errorHandler_ = nullptr;
    unsigned char fillMode_ = 0;
    bool wholeValues_ = false;
    bool (*endingPack_)(KLVKey const&) = nullptr;
};
