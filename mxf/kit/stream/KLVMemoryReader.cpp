#include "KLVMemoryReader.h"

#include "StreamLabels.h"
#include <wtqx/KLVCoding.h>
#include <wtqx/KLVElement.h>
#include <wtqx/KLVFiller.h>

#include <wtqx/util/assertion.h>

#include <algorithm>
#include <cstring>

namespace {

// As the stream reader: universal sets nest without end in a hostile file, and each level is a
// frame of the parser.
constexpr unsigned MaxUniversalSetDepth = 256;
constexpr uint64_t ChunkSize = 65536;

using parse_error = KLVElement::parse_error;

// Set at every event, as the stream reader's teller sets its own: kept inline, where the stream's
// locator is a call away.
class MemoryLocator : public Locator {
public:
    std::streampos const& getPosition() const override { return position_; }
    std::streampos position_ = std::streampos(std::streamoff(-1));
};

} // namespace

KLVMemorySource::~KLVMemorySource() = default;

// The position in the file and the bytes fetched around it; the events go to the head of the chain
// (the fill item key filter), each after the locator was set as the stream reader's teller sets it.
class KLVMemoryReader::Cursor {
public:
    Cursor(KLVMemorySource& source, uint64_t start, KLVHandler& head, MemoryLocator& locator, bool whole,
           bool (*endingPack)(KLVKey const&))
        : source_(source), head_(head), locator_(locator), pos_(start), whole_(whole),
          endingPack_(endingPack) {}

    bool ended() const { return ended_; }

    uint64_t position() const { return pos_; }
    void tell() { locator_.position_ = std::streampos(std::streamoff(pos_)); }
    // Where a stream that failed a read says it is.
    void tellEnd() {
        if (failed_)
            locator_.position_ = std::streampos(std::streamoff(-1));
        else
            tell();
    }

    bool atEnd() {
        std::size_t have = 0;
        peek(1, have);
        return have == 0;
    }

    void element(unsigned depth) {
        KLVKey key;
        std::memcpy(key.data(), take(16), 16);
        switch (classifyKLVKey(key)) {
        case KLVElementKind::individualItem: {
            uint64_t const length = berLength();
            valued(length, [&](char*& buffer) { return head_.startIndividualItem(key, length, buffer); });
            head_.endIndividualItem(key);
            break;
        }
        case KLVElementKind::fixedLengthPack: {
            uint64_t const length = berLength();
            char* buffer = nullptr;
            tell();
            if (depth == 0 && endingPack_ && endingPack_(key)) {
                ended_ = true;
                return;
            }
            if (head_.startFixedLengthPack(key, length, buffer))
                value(length, buffer);
            else
                skip(length);
            tell();
            head_.endFixedLengthPack(key);
            break;
        }
        case KLVElementKind::wrapper: {
            uint64_t const length = berLength();
            unsigned char const type = getWrapperType(key);
            valued(length, [&](char*& buffer) { return head_.startWrapper(key, length, type, buffer); });
            head_.endWrapper(key);
            break;
        }
        case KLVElementKind::label:
            tell();
            head_.startLabel(key);
            tell();
            head_.endLabel(key);
            break;
        case KLVElementKind::universalSet: {
            parse_error::check(depth < MaxUniversalSetDepth, labels::KeyNotAcceptable,
                               "universal sets nested too deep", key);
            uint64_t const length = berLength();
            tell();
            if (head_.startUniversalSet(key, length)) {
                uint64_t const start = pos_;
                while (pos_ - start < length)
                    element(depth + 1);
                parse_error::check(pos_ - start == length, labels::SetLengthMismatch,
                                   "incorrect universal set length");
            } else {
                skip(length);
            }
            tell();
            head_.endUniversalSet(key);
            break;
        }
        case KLVElementKind::localSet:
            localSet(key);
            break;
        case KLVElementKind::variableLengthPack:
            variableLengthPack(key);
            break;
        }
    }

private:
    // The bytes at the position: `n` of them, or fewer at the end of the file (`have` tells).
    char const* peek(std::size_t n, std::size_t& have) {
        if (data_ && pos_ >= base_ && pos_ - base_ <= size_ && size_ - (pos_ - base_) >= n) {
            have = size_ - std::size_t(pos_ - base_);
            return data_ + (pos_ - base_);
        }
        data_ = source_.fetch(pos_, n, size_);
        base_ = pos_;
        have = size_;
        return data_;
    }

    [[noreturn]] void cut() {
        failed_ = true;
        throw parse_error(labels::InputReadFailed, "unsuccessful read()");
    }

    // n bytes that must be there, the position moved past them.
    char const* take(std::size_t n) {
        std::size_t have = 0;
        char const* p = peek(n, have);
        if (have < n) {
            pos_ += have;
            cut();
        }
        pos_ += n;
        return p;
    }

    uint64_t bigEndian(unsigned n) {
        unsigned char const* p = reinterpret_cast<unsigned char const*>(take(n));
        uint64_t v = 0;
        for (unsigned i = 0; i < n; ++i)
            v = (v << 8) | p[i];
        return v;
    }

    uint64_t berLength() {
        unsigned char const first = static_cast<unsigned char>(*take(1));
        unsigned char form = 1;
        uint64_t length = first;
        if (first >= 0x80) {
            parse_error::check(first >= 0x81 && first <= 0x88, labels::BERLengthInvalid,
                               "invalid BER long form", first);
            form = first;
            length = bigEndian(first & 0x7F);
        }
        if (form != form_) {
            form_ = form;
            tell();
            head_.changeBERLengthForm(form);
        }
        return length;
    }

    uint64_t length(LocalLengthType lengthType) {
        switch (lengthType) {
        case 0:
            return berLength();
        case 1:
            return bigEndian(1);
        case 2:
            return bigEndian(2);
        case 3:
            return bigEndian(4);
        default:
            util::assertion_check(false, "valid length type");
            return 0;
        }
    }

    // An element with a value of `length` bytes: the position told, the handler's start event asked
    // (`start` gives it the buffer to fill and returns whether it takes the value), the value read into
    // that buffer or stepped over, and the position told again, before the element's end event.
    template <typename Start> void valued(uint64_t length, Start&& start) {
        char* buffer = nullptr;
        tell();
        if (start(buffer))
            value(length, buffer);
        else
            skip(length);
        tell();
    }

    void value(uint64_t length, char* buffer) {
        if (buffer) {
            // Into the handler's memory, a piece at a time should the value be longer than a fetch.
            for (uint64_t done = 0; done < length;) {
                std::size_t const want = std::size_t(std::min(length - done, MaxWholeValue));
                std::size_t have = 0;
                char const* p = peek(want, have);
                std::size_t const n = std::min(have, want);
                std::memcpy(buffer + done, p, n);
                pos_ += n;
                done += n;
                if (n < want)
                    cut();
            }
            tell();
            head_.value(buffer, length);
            return;
        }
        if (length == 0)
            return;
        if (whole_ && length <= MaxWholeValue) {
            std::size_t have = 0;
            char const* p = peek(std::size_t(length), have);
            if (have >= length) {
                pos_ += length;
                tell();
                head_.value(p, length);
                return;
            }
            // Cut short: the chunks below deliver what the stream reader would before it fails.
        }
        for (uint64_t left = length; left != 0;) {
            std::size_t const n = std::size_t(std::min(left, ChunkSize));
            char const* p = take(n);
            left -= n;
            tell();
            head_.value(p, n);
        }
    }

    void skip(uint64_t n) {
        if (data_ && pos_ >= base_ && pos_ - base_ <= size_ && n <= size_ - (pos_ - base_)) {
            pos_ += n;
            return;
        }
        // A skip past the end of the file is refused, or a truncated element would read as a whole one.
        int64_t const end = source_.size();
        uint64_t target = 0;
        bool const fits = !__builtin_add_overflow(pos_, n, &target) && target <= uint64_t(INT64_MAX) &&
                          (end < 0 || target <= uint64_t(end));
        parse_error::check(fits, labels::InputReadFailed, "unsuccessful seekg()");
        pos_ = target;
    }

    void localSet(KLVKey const& key) {
        uint64_t const setLength = berLength();
        std::pair<LocalTagType, LocalLengthType> const coding = getLocalSetCoding(key);
        tell();
        if (head_.startLocalSet(key, setLength, coding.first, coding.second)) {
            util::assertion_check(coding.first <= 2, "valid tag type");
            uint64_t const start = pos_;
            while (pos_ - start < setLength) {
                uint32_t const tag = static_cast<uint32_t>(bigEndian(1u << coding.first));
                uint64_t const itemLength = length(coding.second);
                valued(itemLength,
                       [&](char*& buffer) { return head_.startLocalItem(tag, itemLength, buffer); });
                head_.endLocalItem(tag);
            }
            parse_error::check(pos_ - start == setLength, labels::SetLengthMismatch,
                               "incorrect local set length");
        } else {
            skip(setLength);
        }
        tell();
        head_.endLocalSet(key);
    }

    void variableLengthPack(KLVKey const& key) {
        uint64_t const packLength = berLength();
        LocalLengthType const lengthType = getVariableLengthPackType(key);
        tell();
        if (head_.startVariableLengthPack(key, packLength, lengthType)) {
            uint64_t const start = pos_;
            while (pos_ - start < packLength) {
                uint64_t const itemLength = length(lengthType);
                valued(itemLength,
                       [&](char*& buffer) { return head_.startVariableLengthItem(itemLength, buffer); });
                head_.endVariableLengthItem();
            }
            parse_error::check(pos_ - start == packLength, labels::SetLengthMismatch,
                               "incorrect variable length pack length");
        } else {
            skip(packLength);
        }
        tell();
        head_.endVariableLengthPack(key);
    }

    KLVMemorySource& source_;
    KLVHandler& head_;
    MemoryLocator& locator_;
    uint64_t pos_;
    bool whole_;
    bool (*endingPack_)(KLVKey const&);
    bool ended_ = false;
    char const* data_ = nullptr;
    uint64_t base_ = 0;
    std::size_t size_ = 0;
    unsigned char form_ = BERUnknownForm;
    bool failed_ = false;
};

bool KLVMemoryReader::read(KLVMemorySource& source, uint64_t start, int64_t end) {
    util::assertion_check(handler_ != nullptr, "handler is present");
    KLVFillItemKeyFilter filter(handler_, fillMode_);
    filter.setErrorHandler(errorHandler_);
    // The fill item key filter only ever warns: without an error handler the events go straight on.
    KLVHandler& fill = errorHandler_ ? static_cast<KLVHandler&>(filter) : *handler_;
    MemoryLocator locator;
    Cursor cursor(source, start, fill, locator, wholeValues_, endingPack_);
    if (errorHandler_) {
        errorHandler_->setLocator(locator);
        errorHandler_->startStream();
    }
    bool started = false;
    try {
        cursor.tell();
        fill.setLocator(locator);
        fill.startStream(true);
        started = true;
        for (;;) {
            cursor.element(0);
            if (cursor.ended())
                break;
            if (end != -1 && cursor.position() >= uint64_t(end))
                break;
            if (cursor.atEnd())
                break;
        }
    } catch (parse_error const& error) {
        if (errorHandler_)
            errorHandler_->fatalError(error.getCode(), error.what());
        if (started) {
            cursor.tellEnd();
            fill.endStream(true);
        }
        if (errorHandler_)
            errorHandler_->endStream();
        throw;
    } catch (...) {
        if (started) {
            cursor.tellEnd();
            fill.endStream(true);
        }
        if (errorHandler_)
            errorHandler_->endStream();
        throw;
    }
    cursor.tell();
    fill.endStream(false);
    if (errorHandler_)
        errorHandler_->endStream();
    return cursor.ended();
}
