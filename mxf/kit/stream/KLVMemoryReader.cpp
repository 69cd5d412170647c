#include "KLVMemoryReader.h"

#include "StreamLabels.h"
#include <wtqx/KLVCoding.h>
#include <wtqx/KLVElement.h>
#include <wtqx/KLVFiller.h>

#include <wtqx/util/assertion.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// As the stream reader: universal sets nest without end in a hostile file, and each level is a
// frame of the parser.
constexpr unsigned MaxUniversalSetDepth = 256;
constexpr uint64_t ChunkSize = 65536;

using parse_error = KLVElement::parse_error;

// Ends a read on the direct path where a partition filter would have stopped it; a partition pack
// ends it as an ending pack does.
struct Bounded {
    bool pack;
};

// Set at every event, as the stream reader's teller sets its own: kept inline, where the stream's
// locator is a call away.
using MemoryLocator = KLVMemoryReader::PositionLocator;

} // namespace

KLVMemorySource::~KLVMemorySource() = default;
KLVDirectHandler::~KLVDirectHandler() = default;

void KLVDirectHandler::individualItem(KLVKey const& key, uint64_t length, char const* value, End const& end) {
    char* buffer = nullptr;
    bool const taken = startIndividualItem(key, length, buffer);
    end.tell();
    if (taken) {
        // As the reader delivers a value: into the memory the start offered, or where it lies.
        if (buffer) {
            std::memcpy(buffer, value, std::size_t(length));
            this->value(buffer, length);
        } else if (length != 0) {
            this->value(value, length);
        }
    }
    endIndividualItem(key);
}

// The position in the file and the bytes fetched around it; the events go to the head of the chain
// (the fill item key filter), each after the locator was set as the stream reader's teller sets it,
// or on the direct path those of the top-level elements but universal sets to the direct handler.
class KLVMemoryReader::Cursor {
public:
    Cursor(KLVMemorySource& source, uint64_t start, KLVHandler& head, MemoryLocator& locator, bool whole,
           bool (*endingPack)(KLVKey const&), KLVDirectHandler* direct, KLVFillItemKeyFilter* fillCheck,
           int64_t end)
        : source_(source), head_(head), direct_(direct), fillCheck_(fillCheck), end_(end), locator_(locator),
          pos_(start), lastEnd_(start), whole_(whole), endingPack_(endingPack) {}

    bool ended() const { return ended_; }

    uint64_t position() const { return pos_; }
    // Set before the end event of every element, at any depth: where a partition filter records it.
    uint64_t lastEnd() const { return lastEnd_; }
    void tell() { locator_.position_ = std::streampos(std::streamoff(pos_)); }
    // Where a stream that failed a read says it is.
    void tellEnd() {
        if (failed_)
            locator_.position_ = std::streampos(std::streamoff(-1));
        else
            tell();
    }

    // The direct path's run of top-level elements whose key, length and value or contents lie in what
    // was fetched: individual items, fixed-length packs and local sets, each taken as element() takes
    // it, with the position kept in registers (and stored where a failure leaves the run, or a call
    // needs it). Anything else is left to element(): another kind, a key or length near the end of the
    // bytes, bytes element() refuses, and a pack's value or a set's items a handler took. Ends as the
    // read's loop would after an element: at the end position (true), or where the bytes run out.
    [[gnu::hot]] bool run(int64_t end) {
        static constexpr unsigned char Smpte[4] = {0x06, 0x0E, 0x2B, 0x34};
        // A key and the longest length there is.
        constexpr std::size_t Head = 25;
        if (!data_) {
            // Nothing fetched yet: the bytes element() would ask for its first key.
            std::size_t have = 0;
            peek(16, have);
            if (have < 16) {
                move(have);
                cut();
            }
        }
        uint64_t const longestItem = whole_ ? MaxWholeValue : ChunkSize;
        uint64_t const stop = end == -1 ? UINT64_MAX : uint64_t(end);
        char const* p = here();
        std::size_t left = left_;
        uint64_t pos = pos_;
        uint64_t ended = lastEnd_;
        // While element()'s own code reads a pack's value or a set's items, the members hold the position.
        bool inMembers = false;
        auto const store = [&] {
            pos_ = pos;
            left_ = left;
            lastEnd_ = ended;
        };
        auto const handOver = [&] {
            store();
            inMembers = true;
        };
        auto const reload = [&] {
            pos = pos_;
            left = left_;
            p = here();
            inMembers = false;
        };
        auto const past = [&](std::size_t n) {
            pos += n;
            left -= n;
            p += n;
        };
        std::streampos& where = locator_.position_;
        auto const told = [&] { where = std::streampos(std::streamoff(pos)); };
        bool over = false;
        try {
            while (left >= Head) {
                unsigned char const* const u = reinterpret_cast<unsigned char const*>(p);
                if (std::memcmp(u, Smpte, sizeof Smpte) != 0)
                    break;
                unsigned char const first = u[16];
                uint64_t length = first;
                std::size_t head = 17;
                if (first >= 0x80) {
                    if (unsigned(first - 0x81) > 7)
                        break;
                    unsigned const n = first & 0x7F;
                    length = berLongLength(u + 17, n);
                    head += n;
                }
                if (length > left - head)
                    break;
                unsigned char const form = first >= 0x80 ? first : 1;
                unsigned char const type = u[5];
                KLVKey key;
                if (u[4] == 1) {
                    if (length > longestItem)
                        break;
                    std::memcpy(key.data(), u, 16);
                    past(head);
                    if (form != form_) {
                        store();
                        announce(*direct_, form);
                    }
                    bool const fill = key == labels::FillItemKey;
                    // A fill item's start position serves its key check alone.
                    if (!fill || fillCheck_)
                        told();
                    if (fillCheck_)
                        fillCheck_->check(key);
                    char const* const value = p;
                    past(std::size_t(length));
                    ended = pos;
                    if (fill)
                        told();
                    else
                        direct_->individualItem(key, length, value, KLVDirectHandler::End(where, pos));
                } else if (u[4] == 2 && (type & 7) == 5) {
                    std::memcpy(key.data(), u, 16);
                    past(head);
                    if (form != form_) {
                        store();
                        announce(*direct_, form);
                    }
                    told();
                    if (endingPack_ && endingPack_(key)) {
                        ended_ = true;
                        break;
                    }
                    char* buffer = nullptr;
                    if (direct_->startFixedLengthPack(key, length, buffer)) {
                        handOver();
                        value(*direct_, length, buffer);
                        reload();
                    } else {
                        past(std::size_t(length));
                    }
                    told();
                    ended = pos;
                    direct_->endFixedLengthPack(key);
                } else if (u[4] == 2 && (type & 0x87) == 0x03 && (type & 0x18) != 0x08) {
                    // A local set of a type the coding accepts.
                    std::memcpy(key.data(), u, 16);
                    past(head);
                    if (form != form_) {
                        store();
                        announce(*direct_, form);
                    }
                    // The coding getLocalSetCoding gives, from the type byte the test above accepted.
                    static constexpr LocalTagType TagTypes[4] = {0, 0, 1, 2};
                    std::pair<LocalTagType, LocalLengthType> const coding{
                        TagTypes[(type >> 3) & 3], static_cast<LocalLengthType>((type >> 5) & 3)};
                    told();
                    if (direct_->startLocalSet(key, length, coding.first, coding.second)) {
                        handOver();
                        localItems(length, coding, *direct_);
                        reload();
                    } else {
                        past(std::size_t(length));
                    }
                    told();
                    ended = pos;
                    direct_->endLocalSet(key);
                } else {
                    break;
                }
                if (pos >= stop) {
                    over = true;
                    break;
                }
            }
        } catch (...) {
            // Where element() would have left the position and the last end.
            if (!inMembers)
                store();
            throw;
        }
        store();
        return over;
    }

    bool atEnd() {
        std::size_t have = 0;
        peek(1, have);
        return have == 0;
    }

    void element(unsigned depth) {
        KLVKey key;
        std::memcpy(key.data(), take(16), 16);
        KLVElementKind const kind = classify(key);
        // Universal sets, and whatever they hold, go through the chain on either path: a filter there
        // may stop a read inside one.
        bool const direct = direct_ && depth == 0 && kind != KLVElementKind::universalSet;
        KLVHandler& to = direct ? *direct_ : head_;
        switch (kind) {
        case KLVElementKind::individualItem: {
            uint64_t const length = berLength(to);
            // On the direct path the fill item key filter sees no item: its check is made here.
            KLVFillItemKeyFilter* const check = direct ? fillCheck_ : nullptr;
            if (direct && length <= left_ && length <= (whole_ ? MaxWholeValue : ChunkSize)) {
                // The value lies whole in memory: the item in one call. The filter's check at the item's
                // end could find nothing the one at its start did not (the same key).
                tell();
                if (check)
                    check->check(key);
                char const* const value = here();
                move(std::size_t(length));
                lastEnd_ = pos_;
                if (key == labels::FillItemKey)
                    tell();
                else
                    direct_->individualItem(key, length, value,
                                            KLVDirectHandler::End(locator_.position_, pos_));
                break;
            }
            valued(to, length, [&](char*& buffer) {
                bound(depth, key, false);
                if (check)
                    check->check(key);
                return to.startIndividualItem(key, length, buffer);
            });
            if (check)
                check->check(key);
            lastEnd_ = pos_;
            to.endIndividualItem(key);
            break;
        }
        case KLVElementKind::fixedLengthPack: {
            uint64_t const length = berLength(to);
            char* buffer = nullptr;
            tell();
            if (depth == 0 && endingPack_ && endingPack_(key)) {
                ended_ = true;
                return;
            }
            bound(depth, key, true);
            if (to.startFixedLengthPack(key, length, buffer))
                value(to, length, buffer);
            else
                skip(length);
            tell();
            lastEnd_ = pos_;
            to.endFixedLengthPack(key);
            break;
        }
        case KLVElementKind::wrapper: {
            uint64_t const length = berLength(to);
            unsigned char const type = getWrapperType(key);
            valued(to, length, [&](char*& buffer) {
                bound(depth, key, false);
                return to.startWrapper(key, length, type, buffer);
            });
            lastEnd_ = pos_;
            to.endWrapper(key);
            break;
        }
        case KLVElementKind::label:
            tell();
            bound(depth, key, false);
            to.startLabel(key);
            tell();
            lastEnd_ = pos_;
            to.endLabel(key);
            break;
        case KLVElementKind::universalSet: {
            parse_error::check(depth < MaxUniversalSetDepth, labels::KeyNotAcceptable,
                               "universal sets nested too deep", key);
            uint64_t const length = berLength(to);
            tell();
            bound(depth, key, false);
            if (to.startUniversalSet(key, length)) {
                uint64_t const start = pos_;
                while (pos_ - start < length)
                    element(depth + 1);
                parse_error::check(pos_ - start == length, labels::SetLengthMismatch,
                                   "incorrect universal set length");
            } else {
                skip(length);
            }
            tell();
            lastEnd_ = pos_;
            to.endUniversalSet(key);
            break;
        }
        case KLVElementKind::localSet:
            localSet(key, to, depth);
            break;
        case KLVElementKind::variableLengthPack:
            variableLengthPack(key, to, depth);
            break;
        }
    }

private:
    // The kind of every key the coding accepts, without a call; any other key goes to the coding, to
    // be refused as ever.
    static KLVElementKind classify(KLVKey const& key) {
        KLVElementKind kind;
        return acceptedKLVKeyKind(key, kind) ? kind : classifyKLVKey(key);
    }

    // The fetched bytes at the position (`left_` of them).
    char const* here() const { return data_ + (size_ - left_); }
    // Past n of the fetched bytes.
    void move(std::size_t n) {
        pos_ += n;
        left_ -= n;
    }

    // The bytes at the position: `n` of them (at least one), or fewer at the end of the file (`have`
    // tells).
    char const* peek(std::size_t n, std::size_t& have) {
        if (left_ >= n) {
            have = left_;
            return here();
        }
        data_ = source_.fetch(pos_, n, size_);
        left_ = size_;
        have = size_;
        return data_;
    }

    // On the direct path an element inside a universal set that starts at or after the read's end, or
    // a pack there that the ending test accepts, ends the read before its start event, as
    // a partition filter in front of the handler would (top-level elements never get that far).
    void bound(unsigned depth, KLVKey const& key, bool pack) const {
        if (!direct_ || depth == 0)
            return;
        if (end_ != -1 && lastEnd_ >= uint64_t(end_))
            throw Bounded{false};
        if (pack && endingPack_ && endingPack_(key))
            throw Bounded{true};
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
            move(have);
            cut();
        }
        move(n);
        return p;
    }

    uint64_t bigEndian(unsigned n) {
        unsigned char const* p = reinterpret_cast<unsigned char const*>(take(n));
        uint64_t v = 0;
        for (unsigned i = 0; i < n; ++i)
            v = (v << 8) | p[i];
        return v;
    }

    [[noreturn, gnu::noinline, gnu::cold]] static void invalidForm(unsigned char first) {
        parse_error::check(false, labels::BERLengthInvalid, "invalid BER long form", first);
        __builtin_unreachable();
    }

    // A BER length; a change of form announced first. Read in place when the longest length there is
    // lies in memory, which is nearly always: no call, the position moved once.
    [[gnu::always_inline]] uint64_t berLength(KLVHandler& to) {
        if (left_ <= 8)
            return berLengthApart(to);
        unsigned char const* const p = reinterpret_cast<unsigned char const*>(here());
        unsigned char const first = p[0];
        move(1);
        uint64_t length = first;
        unsigned char form = 1;
        if (first >= 0x80) {
            if (first < 0x81 || first > 0x88)
                invalidForm(first);
            form = first;
            unsigned const n = first & 0x7F;
            length = berLongLength(p + 1, n);
            move(n);
        }
        if (form != form_)
            announce(to, form);
        return length;
    }

    // The same, a byte at a time, where the bytes may end.
    [[gnu::noinline]] uint64_t berLengthApart(KLVHandler& to) {
        unsigned char const first = static_cast<unsigned char>(*take(1));
        uint64_t length = first;
        unsigned char form = 1;
        if (first >= 0x80) {
            if (first < 0x81 || first > 0x88)
                invalidForm(first);
            form = first;
            length = bigEndian(first & 0x7F);
        }
        if (form != form_)
            announce(to, form);
        return length;
    }

    [[gnu::hot, gnu::noinline]] void announce(KLVHandler& to, unsigned char form) {
        form_ = form;
        tell();
        to.changeBERLengthForm(form);
    }

    uint64_t length(LocalLengthType lengthType, KLVHandler& to) {
        switch (lengthType) {
        case 0:
            return berLength(to);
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
    template <typename Start> void valued(KLVHandler& to, uint64_t length, Start&& start) {
        char* buffer = nullptr;
        tell();
        if (start(buffer))
            value(to, length, buffer);
        else
            skip(length);
        tell();
    }

    void value(KLVHandler& to, uint64_t length, char* buffer) {
        if (buffer) {
            // Into the handler's memory, a piece at a time should the value be longer than a fetch.
            for (uint64_t done = 0; done < length;) {
                std::size_t const want = std::size_t(std::min(length - done, MaxWholeValue));
                std::size_t have = 0;
                char const* p = peek(want, have);
                std::size_t const n = std::min(have, want);
                std::memcpy(buffer + done, p, n);
                move(n);
                done += n;
                if (n < want)
                    cut();
            }
            tell();
            to.value(buffer, length);
            return;
        }
        if (length == 0)
            return;
        if (whole_ && length <= MaxWholeValue) {
            std::size_t have = 0;
            char const* p = peek(std::size_t(length), have);
            if (have >= length) {
                move(std::size_t(length));
                tell();
                to.value(p, length);
                return;
            }
            // Cut short: the chunks below deliver what the stream reader would before it fails.
        }
        for (uint64_t left = length; left != 0;) {
            std::size_t const n = std::size_t(std::min(left, ChunkSize));
            char const* p = take(n);
            left -= n;
            tell();
            to.value(p, n);
        }
    }

    void skip(uint64_t n) {
        if (n <= left_) {
            move(std::size_t(n));
            return;
        }
        // A skip past the end of the file is refused, or a truncated element would read as a whole one.
        int64_t const end = source_.size();
        uint64_t target = 0;
        bool const fits = !__builtin_add_overflow(pos_, n, &target) && target <= uint64_t(INT64_MAX) &&
                          (end < 0 || target <= uint64_t(end));
        parse_error::check(fits, labels::InputReadFailed, "unsuccessful seekg()");
        pos_ = target;
        left_ = 0;
    }

    void localSet(KLVKey const& key, KLVHandler& to, unsigned depth) {
        uint64_t const setLength = berLength(to);
        std::pair<LocalTagType, LocalLengthType> const coding = getLocalSetCoding(key);
        tell();
        bound(depth, key, false);
        if (to.startLocalSet(key, setLength, coding.first, coding.second))
            localItems(setLength, coding, to);
        else
            skip(setLength);
        tell();
        lastEnd_ = pos_;
        to.endLocalSet(key);
    }

    // The items of a local set its handler took.
    void localItems(uint64_t setLength, std::pair<LocalTagType, LocalLengthType> coding, KLVHandler& to) {
        util::assertion_check(coding.first <= 2, "valid tag type");
        uint64_t const start = pos_;
        while (pos_ - start < setLength) {
            uint32_t const tag = static_cast<uint32_t>(bigEndian(1u << coding.first));
            uint64_t const itemLength = length(coding.second, to);
            valued(to, itemLength, [&](char*& buffer) { return to.startLocalItem(tag, itemLength, buffer); });
            to.endLocalItem(tag);
        }
        parse_error::check(pos_ - start == setLength, labels::SetLengthMismatch,
                           "incorrect local set length");
    }

    void variableLengthPack(KLVKey const& key, KLVHandler& to, unsigned depth) {
        uint64_t const packLength = berLength(to);
        LocalLengthType const lengthType = getVariableLengthPackType(key);
        tell();
        bound(depth, key, false);
        if (to.startVariableLengthPack(key, packLength, lengthType)) {
            uint64_t const start = pos_;
            while (pos_ - start < packLength) {
                uint64_t const itemLength = length(lengthType, to);
                valued(to, itemLength,
                       [&](char*& buffer) { return to.startVariableLengthItem(itemLength, buffer); });
                to.endVariableLengthItem();
            }
            parse_error::check(pos_ - start == packLength, labels::SetLengthMismatch,
                               "incorrect variable length pack length");
        } else {
            skip(packLength);
        }
        tell();
        lastEnd_ = pos_;
        to.endVariableLengthPack(key);
    }

    KLVMemorySource& source_;
    KLVHandler& head_;
    KLVDirectHandler* direct_;
    KLVFillItemKeyFilter* fillCheck_;
    int64_t end_;
    MemoryLocator& locator_;
    uint64_t pos_;
    uint64_t lastEnd_;
    bool whole_;
    bool (*endingPack_)(KLVKey const&);
    bool ended_ = false;
    char const* data_ = nullptr;
    std::size_t size_ = 0;
    // How many of the fetched bytes lie at and after the position: none before the first fetch, nor
    // once a skip went past them.
    std::size_t left_ = 0;
    unsigned char form_ = BERUnknownForm;
    bool failed_ = false;
};

[[gnu::hot]] bool KLVMemoryReader::read(KLVMemorySource& source, uint64_t start, int64_t end) {
    if (handler_ == nullptr)
        util::assertion_check(false, "handler is present");
    // The fill item key filter only ever warns: without an error handler the events go straight on.
    std::optional<KLVFillItemKeyFilter> filter;
    if (errorHandler_) {
        filter.emplace(handler_, fillMode_);
        filter->setErrorHandler(errorHandler_);
    }
    KLVHandler& fill = filter ? static_cast<KLVHandler&>(*filter) : *handler_;
    MemoryLocator& locator = locator_;
    locator.position_ = std::streampos(std::streamoff(-1));
    Cursor cursor(source, start, fill, locator, wholeValues_, endingPack_, direct_,
                  filter ? &*filter : nullptr, end);
    lastEnd_ = start;
    if (errorHandler_) {
        errorHandler_->setLocator(locator);
        errorHandler_->startStream();
    }
    bool started = false;
    try {
        cursor.tell();
        fill.setLocator(locator);
        if (direct_ && end != -1 && start >= uint64_t(end)) {
            // A read that starts where it ends: a partition filter would stop it before the stream
            // starts.
            if (errorHandler_)
                errorHandler_->endStream();
            return false;
        }
        fill.startStream(true);
        started = true;
        for (;;) {
            // On the direct path the elements in memory come first; the read's checks after an
            // element hold as well where none was taken.
            if (direct_ && (cursor.run(end) || cursor.ended() || cursor.atEnd()))
                break;
            cursor.element(0);
            if (cursor.ended())
                break;
            if (end != -1 && cursor.position() >= uint64_t(end))
                break;
            if (cursor.atEnd())
                break;
        }
    } catch (Bounded const& bound) {
        lastEnd_ = cursor.lastEnd();
        cursor.tell();
        fill.endStream(false);
        if (errorHandler_)
            errorHandler_->endStream();
        return bound.pack;
    } catch (parse_error const& error) {
        lastEnd_ = cursor.lastEnd();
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
        lastEnd_ = cursor.lastEnd();
        if (started) {
            cursor.tellEnd();
            fill.endStream(true);
        }
        if (errorHandler_)
            errorHandler_->endStream();
        throw;
    }
    lastEnd_ = cursor.lastEnd();
    cursor.tell();
    fill.endStream(false);
    if (errorHandler_)
        errorHandler_->endStream();
    return cursor.ended();
}
