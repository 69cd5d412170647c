// Turns bytes already in memory into KLV events, with the same events, locator positions and errors as
// the stream reader over a seekable stream (KLVReader.h): keys, lengths and values are taken from the
// memory where they lie, without a stream call, a copy or an allocation per element.
#pragma once

#include <wtqx/KLVCoding.h>
#include <wtqx/KLVHandler.h>
#include <wtqx/KLVKey.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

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

// The key and length of a top-level element at `u`, of the `rest` bytes there, as the direct
// path's run reads them: an individual item (with a value of at most MaxWholeValue bytes), a
// fixed-length pack or a local set of a coding the kit reads, the length in short form or in one
// of the long forms 0x81 to 0x88, the element whole within the bytes. False for anything else,
// which the reader's own checks take (and report, or refuse, as ever).
// The BER long form's n length bytes (1 to 8) at at, read as one 8-byte word: the caller holds 8
// bytes there.
[[gnu::always_inline]] inline uint64_t berLongLength(unsigned char const* at, unsigned n) {
    uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    word = __builtin_bswap64(word);
#endif
    return word >> (64 - 8 * n);
}

struct KLVPlainHead {
    uint64_t length;
    std::size_t head;
    unsigned char form;
    KLVElementKind kind;
};
[[gnu::always_inline]] inline bool readPlainHead(unsigned char const* u, std::size_t rest, KLVPlainHead& h) {
    // The key's first four bytes, and the longest length there is, in one load each where they lie
    // in the bytes (every element but one near the end of a read).
    static constexpr unsigned char Smpte[4] = {0x06, 0x0E, 0x2B, 0x34};
    uint32_t prefix = 0, smpte = 0;
    if (rest < 17)
        return false;
    std::memcpy(&prefix, u, 4);
    std::memcpy(&smpte, Smpte, 4);
    if (prefix != smpte)
        return false;
    unsigned char const first = u[16];
    uint64_t length = first;
    std::size_t head = 17;
    unsigned char form = BERShortForm;
    if (first >= 0x80) {
        unsigned const n = first & 0x7F;
        if (unsigned(first - 0x81) > 7)
            return false;
        if (rest >= 25) {
            length = berLongLength(u + 17, n);
        } else {
            if (rest < 17 + n)
                return false;
            length = 0;
            for (unsigned i = 0; i < n; ++i)
                length = (length << 8) | u[17 + i];
        }
        head += n;
        form = first;
    }
    if (length > rest - head)
        return false;
    unsigned char const type = u[5];
    if (u[4] == 1) {
        if (length > (uint64_t(16) << 20))
            return false;
        h.kind = KLVElementKind::individualItem;
    } else if (u[4] != 2) {
        return false;
    } else if ((type & 7) == 5) {
        h.kind = KLVElementKind::fixedLengthPack;
    } else if ((type & 0x87) == 0x03 && (type & 0x18) != 0x08) {
        h.kind = KLVElementKind::localSet;
    } else {
        return false;
    }
    h.length = length;
    h.head = head;
    h.form = form;
    return true;
}

// The direct path's handler (KLVMemoryReader::setDirectHandler): a KLV handler (declining what it
// does not override) that also takes a top-level individual item whose value lies whole in memory in
// one call, in place of the item's start event, its value and its end event (by default those
// events). Fill items do not come to it that way: they are stepped over, as a handler on the direct
// path declines them (and makes nothing of their events) anyway.
class KLVDirectHandler : public DullKLVHandler {
public:
    // Where the item's value and end events would have the locator: the handler tells it before
    // doing what those events would.
    class End {
    public:
        End(std::streampos& locator, uint64_t position) : locator_(locator), position_(position) {}
        void tell() const { locator_ = std::streampos(std::streamoff(position_)); }

    private:
        std::streampos& locator_;
        uint64_t position_;
    };

    ~KLVDirectHandler() override;
    // The item's key and length read and the locator told just after them, as for its start event;
    // `value` holds its `length` bytes until the call returns.
    virtual void individualItem(KLVKey const& key, uint64_t length, char const* value, End const& end);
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
    // The direct path: every event of a top-level element other than a universal set goes straight
    // to `direct` (an item's value from memory where it lies, in one call where it lies whole there),
    // and the handler gets the stream's events and universal sets alone. For a handler chain that
    // would pass those events on to `direct` unchanged, as the kit's stream filter in front of its
    // essence splitter does; the fill item key check the reader's own filter makes on individual
    // items is made here. The read is bounded as a partition filter in front of the handler would
    // bound it, so that none is needed: no element that starts at or after `end` is read, at any
    // depth (a read that starts there starts no stream), and an ending pack ends the read at any
    // depth. Null: every event through the handler.
    void setDirectHandler(KLVDirectHandler* direct) { direct_ = direct; }

    // Reads from `start`; stops after the first element whose end reaches `end` (-1: the end of the
    // file). KLVElement::parse_error for malformed or cut input, reported to the error handler first.
    // True when an ending pack ended it.
    bool read(KLVMemorySource& source, uint64_t start, int64_t end);
    // Where the last read's last element (a KLV triplet, at any depth) ended, or its start before one
    // did: where a partition filter in the handler chain would have recorded it, on either path.
    uint64_t lastEnd() const { return lastEnd_; }

    // The position the handlers are given. It belongs to the reader, not to one read: a handler that
    // keeps it hears of the end after the read (a stream filter's finish) and reads the last position,
    // never a locator that has gone.
    class PositionLocator : public Locator {
    public:
        std::streampos const& getPosition() const override { return position_; }
        std::streampos position_ = std::streampos(std::streamoff(-1));
    };

private:
    class Cursor;

    PositionLocator locator_;
    KLVHandler* handler_;
    ErrorHandler* errorHandler_ = nullptr;
    unsigned char fillMode_ = 0;
    bool wholeValues_ = false;
    bool (*endingPack_)(KLVKey const&) = nullptr;
    KLVDirectHandler* direct_ = nullptr;
    uint64_t lastEnd_ = 0;
};
