#include "MXFGCSplitter.h"

#include "ReaderLabels.h"

#include <wtqx/util/assertion.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

enum SystemKind { LocalSetElement, FixedPackElement, VariablePackElement };

// The key's bytes from `from` on are `n` of `bytes` (byte 7 is never among them): compared a word
// at a time, as every element of a request is.
bool matches(KLVKey const& key, unsigned char const* bytes, std::size_t from, std::size_t n) {
    return std::memcmp(key.data() + from, bytes, n) == 0;
}

unsigned char const EssencePrefix[7] = {0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02, 0x01};
unsigned char const ContainerBytes[4] = {0x0D, 0x01, 0x03, 0x01};
unsigned char const SystemPrefix[5] = {0x06, 0x0E, 0x2B, 0x34, 0x02};

// Item values come from the file: room is made for what arrives, not for what is announced.
constexpr uint64_t InitialReserve = 65536;

std::string hexNumber(uint64_t n, int width) {
    char text[24];
    std::snprintf(text, sizeof text, "%0*llX", width, static_cast<unsigned long long>(n));
    return text;
}

} // namespace

DullMXFGCStructureHandler::~DullMXFGCStructureHandler() = default;

MXFGCSplitter::MXFGCSplitter() = default;
MXFGCSplitter::MXFGCSplitter(MXFGCStructureHandler* structure, MXFGCSystemHandler* system,
                             MXFGCEssenceHandler* essence)
    : structure_(structure), system_(system), essence_(essence) {}
MXFGCSplitter::~MXFGCSplitter() = default;

void MXFGCSplitter::setStructureHandler(MXFGCStructureHandler* handler) {
    structure_ = handler;
}
MXFGCStructureHandler& MXFGCSplitter::getStructureHandler() const {
    util::assertion_check(structure_ != nullptr, "structure handler is present");
    return *structure_;
}
void MXFGCSplitter::setSystemHandler(MXFGCSystemHandler* handler) {
    system_ = handler;
}
MXFGCSystemHandler& MXFGCSplitter::getSystemHandler() const {
    util::assertion_check(system_ != nullptr, "system handler is present");
    return *system_;
}
void MXFGCSplitter::setEssenceHandler(MXFGCEssenceHandler* handler) {
    essence_ = handler;
}
MXFGCEssenceHandler& MXFGCSplitter::getEssenceHandler() const {
    util::assertion_check(essence_ != nullptr, "essence handler is present");
    return *essence_;
}
void MXFGCSplitter::setErrorHandler(ErrorHandler* handler) {
    errorHandler_ = handler;
}

[[gnu::hot]] bool MXFGCSplitter::isSystemElement(KLVKey const& key) const {
    return matches(key, SystemPrefix, 0, 5) && key[6] == 0x01 && matches(key, ContainerBytes, 8, 4) &&
           (key[12] == 0x14 || key[12] == 0x04);
}
bool MXFGCSplitter::isEssenceElement(KLVKey const& key) const {
    return matches(key, EssencePrefix, 0, 7) && matches(key, ContainerBytes, 8, 4);
}
bool MXFGCSplitter::isPictureElement(KLVKey const& key) const {
    return (key[12] == 0x15 || key[12] == 0x05) && isEssenceElement(key);
}
bool MXFGCSplitter::isSoundElement(KLVKey const& key) const {
    return (key[12] == 0x16 || key[12] == 0x06) && isEssenceElement(key);
}
bool MXFGCSplitter::isDataElement(KLVKey const& key) const {
    return (key[12] == 0x17 || key[12] == 0x07) && isEssenceElement(key);
}
bool MXFGCSplitter::isCompoundElement(KLVKey const& key) const {
    return key[12] == 0x18 && isEssenceElement(key);
}

int MXFGCSplitter::essenceKind(KLVKey const& key) const {
    if (isPictureElement(key))
        return Picture;
    if (isSoundElement(key))
        return Sound;
    if (isDataElement(key))
        return Data;
    if (isCompoundElement(key))
        return Compound;
    return NoKind;
}

[[gnu::hot]] int MXFGCSplitter::standardKind(KLVKey const& key) {
    if (!(matches(key, EssencePrefix, 0, 7) && matches(key, ContainerBytes, 8, 4)))
        return NoKind;
    switch (key[12]) {
    case 0x15:
    case 0x05:
        return Picture;
    case 0x16:
    case 0x06:
        return Sound;
    case 0x17:
    case 0x07:
        return Data;
    case 0x18:
        return Compound;
    default:
        return NoKind;
    }
}

void MXFGCSplitter::report(bool warning, util::uuid const& code, std::string const& text) {
    reportFinding(errorHandler_, warning, code, text);
}

[[gnu::hot]] void MXFGCSplitter::startStream(bool accurate) {
    openStream(accurate);
}

[[gnu::hot]] void MXFGCSplitter::endStream(bool) {
    closeStream();
}

void MXFGCSplitter::openStream(bool accurate) {
    if (state_ != Idle)
        util::assertion_check(false, "before start");
    if (!accurate)
        util::assertion_check(false, "has accurate lengths");
    form_ = lastForm_ = 0x80;
    hasFirstKey_ = false;
    wanted_ = false;
    state_ = Started;
    if (structure_)
        structure_->startEssence(0);
}

void MXFGCSplitter::closeStream() {
    State const was = state_;
    state_ = Idle;
    if (!structure_)
        return;
    if (was == InSystem || was == EssenceOnly || was == EssenceAfterSystem)
        structure_->endEditUnit();
    if (was != Idle)
        structure_->endEssence();
}

[[gnu::hot]] void MXFGCSplitter::changeBERLengthForm(unsigned char form) {
    if (form != 0x83 && form != 0x87)
        report(true, labels::GCBERForm, "non-standard BER length form - 0x" + hexNumber(form, 2));
    form_ = form;
}

void MXFGCSplitter::reportKey(util::uuid const& code, char const* text, KLVKey const& key) {
    report(false, code, text + key.toString());
}

void MXFGCSplitter::reportLength(uint64_t length) {
    report(false, labels::GCElementLength,
           "unsupported GC essence element length - 0x" + hexNumber(length, 1));
}

inline void MXFGCSplitter::boundary(KLVKey const& key) {
    if (!hasFirstKey_) {
        hasFirstKey_ = true;
        firstKey_ = key;
        if (structure_)
            structure_->startEditUnit();
    } else if (structure_ && key == firstKey_) {
        // Only the structure handler hears of the keys after the first.
        if (state_ == InSystem || state_ == EssenceOnly || state_ == EssenceAfterSystem)
            structure_->endEditUnit();
        structure_->startEditUnit();
    }
}

// boundary of a key where it lies in memory, copied only as the first.
inline void MXFGCSplitter::boundaryAt(unsigned char const* key) {
    if (!hasFirstKey_) {
        hasFirstKey_ = true;
        std::memcpy(firstKey_.data(), key, 16);
        if (structure_)
            structure_->startEditUnit();
    } else if (structure_ && std::memcmp(key, firstKey_.data(), 16) == 0) {
        if (state_ == InSystem || state_ == EssenceOnly || state_ == EssenceAfterSystem)
            structure_->endEditUnit();
        structure_->startEditUnit();
    }
}

// The essence handler's call for an element of kind_ (endItem's, once it knows the element is wanted).
[[gnu::always_inline]] inline void MXFGCSplitter::essenceElement(KLVKey const& key, unsigned char const* data,
                                                                 unsigned long length) {
    switch (kind_) {
    case Picture:
        essence_->pictureElement(key, data, length);
        break;
    case Sound:
        essence_->soundElement(key, data, length);
        break;
    case Data:
        essence_->dataElement(key, data, length);
        break;
    case Compound:
        essence_->compoundElement(key, data, length);
        break;
    default:
        util::assertion_check(false, "valid GC essence element key");
    }
}

// The start, value and end of an individual item, shared by the events and the direct path's one call
// (each made inline there). The direct path never hands a fill item on (the reader steps over them),
// so its call asks nothing of the fill key (MayBeFill false).
template <bool MayBeFill>
[[gnu::always_inline]] inline bool MXFGCSplitter::beginItem(KLVKey const& key, uint64_t length,
                                                            char*& buffer) {
    wanted_ = false;
    if (MayBeFill && key == labels::FillItemKey)
        return false;
    if (state_ == Idle)
        util::assertion_check(false, "expected individual item");
    // Asked once an element: its end takes the kind from here.
    return beginKind(key, essenceKind(key), length, buffer);
}

// The rest of an item's start, its kind known.
[[gnu::always_inline]] inline bool MXFGCSplitter::beginKind(KLVKey const& key, int kind, uint64_t length,
                                                            char*& buffer) {
    if (state_ == Started || state_ == InSystem)
        std::fill(std::begin(kinds_), std::end(kinds_), false);
    boundary(key);
    received_ = 0;
    handlerBuffer_ = nullptr;
    inPlaceData_ = nullptr;
    kind_ = kind;
    if (kind == NoKind) {
        reportKey(labels::GCElementInvalid, "invalid GC essence element - ", key);
        return false;
    }
    kinds_[kind] = true;
    if (state_ == Started) {
        state_ = EssenceOnly;
    } else if (state_ == InSystem) {
        state_ = EssenceAfterSystem;
    } else if (state_ == EssenceOnly && std::count(std::begin(kinds_), std::end(kinds_), true) > 1) {
        reportKey(labels::GCElementOrder, "unexpected GC essence element - ", key);
        state_ = EssenceAfterSystem;
    }
    if (!essence_)
        return false;
    if (form_ != lastForm_) {
        lastForm_ = form_;
        essence_->changeBERLengthForm(form_);
    }
    unsigned char* offered = nullptr;
    bool const wanted = essence_->wantsEssence(key, static_cast<unsigned long>(length), offered);
    if (!wanted)
        return false;
    if (!offered && length > MaxBufferedElement) {
        // Nothing could hold the value: it is skipped, and only the report tells of it.
        reportLength(length);
        return false;
    }
    wanted_ = true;
    if (offered) {
        handlerBuffer_ = offered;
        capacity_ = length;
        buffer = reinterpret_cast<char*>(offered);
    } else if (inPlace_) {
        capacity_ = length;
    } else {
        if (internal_->size < length) {
            internal_->data.reset(new unsigned char[static_cast<std::size_t>(length)]);
            internal_->size = static_cast<std::size_t>(length);
        }
        capacity_ = length;
        buffer = reinterpret_cast<char*>(internal_->data.get());
    }
    return true;
}

[[gnu::always_inline]] inline void MXFGCSplitter::itemValue(char const* data, uint64_t size) {
    if (!(state_ == EssenceOnly || state_ == EssenceAfterSystem) || !wanted_)
        util::assertion_check(false, "expected value");
    if (!(size <= capacity_ && received_ <= capacity_ - size))
        util::assertion_check(false, "valid essence buffer size");
    if (!handlerBuffer_ && inPlace_) {
        if (received_ == 0 && size == capacity_) {
            inPlaceData_ = reinterpret_cast<unsigned char const*>(data);
            received_ = size;
            return;
        }
        if (received_ == 0 && internal_->size < capacity_) {
            internal_->data.reset(new unsigned char[static_cast<std::size_t>(capacity_)]);
            internal_->size = static_cast<std::size_t>(capacity_);
        }
    }
    unsigned char* const base = handlerBuffer_ ? handlerBuffer_ : internal_->data.get();
    unsigned char* const at = base + received_;
    if (reinterpret_cast<unsigned char const*>(data) != at)
        std::memmove(at, data, static_cast<std::size_t>(size));
    received_ += size;
}

template <bool MayBeFill> [[gnu::always_inline]] inline void MXFGCSplitter::endItem(KLVKey const& key) {
    if ((MayBeFill && key == labels::FillItemKey) || state_ == Started || state_ == InSystem)
        return;
    if (!(state_ == EssenceOnly || state_ == EssenceAfterSystem))
        util::assertion_check(false, "expected individual item");
    if (!wanted_ || !essence_)
        return;
    wanted_ = false;
    unsigned char const* const data = handlerBuffer_ ? handlerBuffer_
                                      : inPlaceData_ ? inPlaceData_
                                                     : internal_->data.get();
    unsigned long const length = static_cast<unsigned long>(received_);
    essenceElement(key, data, length);
}

bool MXFGCSplitter::startIndividualItem(KLVKey const& key, uint64_t length, char*& buffer) {
    return beginItem<true>(key, length, buffer);
}

void MXFGCSplitter::value(char const* data, uint64_t size) {
    if (state_ == InSystem) {
        util::assertion_check(target_ != nullptr, "expected value");
        target_->insert(target_->end(), data, data + size);
        return;
    }
    itemValue(data, size);
}

void MXFGCSplitter::endIndividualItem(KLVKey const& key) {
    endItem<true>(key);
}

// As a reader delivers an item's value that lies whole in memory: into the memory the handler
// offered, or where it lies.
[[gnu::always_inline]] inline void MXFGCSplitter::itemWhole(bool taken, char* buffer, char const* value,
                                                            uint64_t length) {
    if (!taken)
        return;
    if (buffer) {
        std::memcpy(buffer, value, static_cast<std::size_t>(length));
        itemValue(buffer, length);
    } else if (length != 0) {
        itemValue(value, length);
    }
}

[[gnu::hot]] void MXFGCSplitter::individualItem(KLVKey const& key, uint64_t length, char const* value,
                                                End const& end) {
    char* buffer = nullptr;
    bool const taken = beginItem<false>(key, length, buffer);
    end.tell();
    itemWhole(taken, buffer, value, length);
    endItem<false>(key);
}

// Sorted as beginItem and startSystemElement would sort it (a key of neither, or an ending pack, is
// refused: the reader's events take the read).
int MXFGCSplitter::askPlainKind(KLVKey const& key, KLVElementKind kind, bool (*endingPack)(KLVKey const&)) {
    if (kind == KLVElementKind::individualItem) {
        if (key == labels::FillItemKey)
            return PlainFill;
        int const essence = essenceKind(key);
        return essence == NoKind ? PlainRefused : essence;
    }
    bool const pack = kind == KLVElementKind::fixedLengthPack;
    if (!isSystemElement(key) || (pack && endingPack && endingPack(key)))
        return PlainRefused;
    return pack ? PlainPack : PlainSet;
}

// An element of a plain read whose key its place did not have before: read, sorted and kept for
// that place (false where the read cannot be plain, or the place is past the plan's last).
bool MXFGCSplitter::learnPlain(std::size_t place, unsigned char const* u, std::size_t rest,
                               bool (*endingPack)(KLVKey const&), PlainStep& step) {
    if (place == MaxPlainElements)
        return false;
    KLVPlainHead h;
    if (!readPlainHead(u, rest, h))
        return false;
    KLVKey key;
    std::memcpy(key.data(), u, 16);
    int const kind = askPlainKind(key, h.kind, endingPack);
    if (kind == PlainRefused)
        return false;
    PlainKey& known = plainKeys_[place];
    std::memcpy(known.words, u, 16);
    known.kind = static_cast<signed char>(kind);
    noteLength(known, u[16], h.head);
    plainKnown_ = std::max(plainKnown_, place + 1);
    step.length = h.length;
    step.head = unsigned(h.head);
    step.form = h.form;
    step.kind = kind;
    return true;
}

// How the first length byte `first` of an element at a known place, of a key and length of `head`
// bytes, reads its length (PlainKey).
void MXFGCSplitter::noteLength(PlainKey& known, unsigned char first, std::size_t head) {
    bool const shortForm = first < 0x80;
    known.lengthByte = first;
    known.from = shortForm ? 16 : 17;
    known.shift = static_cast<unsigned char>(shortForm ? 56 : 64 - 8 * (first - 0x80));
    known.head = static_cast<unsigned char>(head);
    known.form = shortForm ? static_cast<unsigned char>(BERShortForm) : first;
}

// The length of an element whose key its place had before, as readPlainHead reads it (the key's bytes,
// and with them the kind of element, are those it had then); false where it is not one the read can
// take. `u` is at most 25 bytes before `end`, so the longest length there is lies in the bytes.
[[gnu::always_inline]] inline bool MXFGCSplitter::knownKeyLength(PlainKey& known, unsigned char const* u,
                                                                 unsigned char const* end, uint64_t& length,
                                                                 std::size_t& head, unsigned char& form) {
    unsigned const first = u[16];
    if (__builtin_expect(first == known.lengthByte, 1)) {
        // The form the place's length had before: its bytes read as noted.
        uint64_t word = 0;
        std::memcpy(&word, u + known.from, sizeof word);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        word = __builtin_bswap64(word);
#endif
        length = word >> known.shift;
        head = known.head;
        form = known.form;
    } else {
        length = first;
        head = 17;
        form = BERShortForm;
        if (first >= 0x80) {
            unsigned const n = first - 0x80;
            if (n - 1 > 7)
                return false;
            length = berLongLength(u + 17, n);
            head = 17 + n;
            form = static_cast<unsigned char>(first);
        }
        noteLength(known, static_cast<unsigned char>(first), head);
    }
    return length <= std::size_t(end - u) - head;
}

[[gnu::hot]] bool MXFGCSplitter::readPlain(char const* bytes, std::size_t size,
                                           bool (*endingPack)(KLVKey const&)) {
    if (!planPlain(bytes, size, endingPack))
        return false;
    takePlain();
    return true;
}

bool MXFGCSplitter::planPlain(char const* bytes, std::size_t size, bool (*endingPack)(KLVKey const&)) {
    // Only the essence and structure handlers hear of a plain read: no report has anyone to go to
    // (nor does anyone keep the reader's locator), and no system item is wanted. Its items are whole
    // values, as the reader delivers them in one piece.
    if (__builtin_expect(errorHandler_ || system_ || size == 0 || size > KLVMemoryReader::MaxWholeValue, 0))
        return false;
    if (__builtin_expect(endingPack != plainEnding_, 0)) {
        plainEnding_ = endingPack;
        plainKnown_ = 0;
    }
    unsigned char const* u = reinterpret_cast<unsigned char const*>(bytes);
    unsigned char const* const end = u + size;
    // Up to `last` the longest key and length there is lie in the bytes, for one load each.
    unsigned char const* const last = size >= 25 ? end - 25 : nullptr;
    std::size_t place = 0;
    // Held here, not read back after each element's stores (which may be to the same type).
    std::size_t const known = plainKnown_;
    PlainElement* e = plain_;
    // The reader announces the first element's form at a read's start.
    unsigned char form = BERUnknownForm;
    // The lowest plain kind kept: the system items too for a structure handler.
    int const kept = structure_ ? int(PlainSet) : 0;
    bool afterSystem = false;
    // Each element a key its place had before, its length read here; from the first that is not,
    // planOn goes on.
    while (u != end) {
        uint64_t words[2];
        if (__builtin_expect(!(place < known && u <= last &&
                               (std::memcpy(words, u, 16), words[0] == plainKeys_[place].words[0]) &&
                               words[1] == plainKeys_[place].words[1]),
                             0))
            return planOn(place, u, end, e, form, afterSystem, endingPack);
        int const kind = plainKeys_[place].kind;
        uint64_t length = 0;
        std::size_t head = 0;
        if (__builtin_expect(!knownKeyLength(plainKeys_[place], u, end, length, head, form), 0))
            return false;
        ++place;
        // Written for every element, and kept only for those a handler hears of (the next element
        // writes over the others); a system item not kept leaves its state to the next one kept.
        e->at = reinterpret_cast<char const*>(u);
        e->length = length;
        e->head = static_cast<unsigned char>(head);
        e->kind = static_cast<signed char>(kind);
        e->form = form;
        e->afterSystem = afterSystem;
        afterSystem = kind < kept && (afterSystem || kind != PlainFill);
        e += kind >= kept;
        u += head + length;
    }
    plainCount_ = std::size_t(e - plain_);
    plainForm_ = form;
    return true;
}

// planPlain from an element on, each element's key known at its place or learnt.
bool MXFGCSplitter::planOn(std::size_t place, unsigned char const* u, unsigned char const* end,
                           PlainElement* e, unsigned char form, bool afterSystem,
                           bool (*endingPack)(KLVKey const&)) {
    unsigned char const* const last = end - u >= 25 ? end - 25 : nullptr;
    int const kept = structure_ ? int(PlainSet) : 0;
    while (u != end) {
        PlainStep step;
        uint64_t words[2];
        if (place < plainKnown_ && u <= last &&
            (std::memcpy(words, u, 16), words[0] == plainKeys_[place].words[0]) &&
            words[1] == plainKeys_[place].words[1]) {
            step.kind = plainKeys_[place].kind;
            std::size_t head = 0;
            if (!knownKeyLength(plainKeys_[place], u, end, step.length, head, step.form))
                return false;
            step.head = unsigned(head);
        } else if (!learnPlain(place, u, std::size_t(end - u), endingPack, step)) {
            return false;
        }
        ++place;
        form = step.form;
        if (step.kind >= kept) {
            e->at = reinterpret_cast<char const*>(u);
            e->length = step.length;
            e->head = static_cast<unsigned char>(step.head);
            e->kind = static_cast<signed char>(step.kind);
            e->form = form;
            e->afterSystem = afterSystem;
            ++e;
        }
        afterSystem = step.kind < kept && (afterSystem || step.kind != PlainFill);
        u += step.head + step.length;
    }
    plainCount_ = std::size_t(e - plain_);
    plainForm_ = form;
    return true;
}

void MXFGCSplitter::takePlain() {
    // Without a structure handler, with an essence handler and values taken where they lie, the
    // read's essence elements in a few lines of code: after the request's read, most of the code
    // that runs comes anew from memory, line by line; the branches to whatever else a read may
    // need are marked unlikely (here and in planPlain), so that the compiler lays that out after
    // these lines rather than among them. From the first element these lines do not take (an
    // essence element after another of its edit unit, or one given memory of the handler's own or
    // of no length), takePlainFrom takes the rest.
    if (__builtin_expect(structure_ || !essence_ || !inPlace_, 0)) {
        takePlainRest(plain_);
        return;
    }
    openStream(true);
    PlainElement const* const end = plain_ + plainCount_;
    // wanted_ is false between elements (every element's end leaves it so), and these lines never
    // set it; what only an element given memory of the handler's own (or none) reads, takenOther
    // sets.
    for (PlainElement const* at = plain_; at != end; ++at) {
        PlainElement const& e = *at;
        // The state the system items before it leave (their lists and target nobody reads).
        if (e.afterSystem)
            state_ = InSystem;
        if (__builtin_expect(!(state_ == Started || state_ == InSystem), 0)) {
            takePlainFrom(at);
            closeStream();
            return;
        }
        // beginKind of the first essence element of its edit unit, its kind one the plan sorted
        // (boundary's first key, and the keys after it, only a structure handler hears of).
        int const kind = e.kind;
        KLVKey key;
        std::memcpy(key.data(), e.at, 16);
        std::fill(std::begin(kinds_), std::end(kinds_), false);
        kind_ = kind;
        kinds_[kind] = true;
        state_ = state_ == Started ? EssenceOnly : EssenceAfterSystem;
        if (e.form != lastForm_) {
            lastForm_ = e.form;
            essence_->changeBERLengthForm(e.form);
        }
        unsigned char* offered = nullptr;
        // Declined: endItem has nothing to do.
        if (!essence_->wantsEssence(key, static_cast<unsigned long>(e.length), offered))
            continue;
        if (__builtin_expect(offered || e.length == 0 || e.length > MaxBufferedElement, 0)) {
            takenOther(key, e, offered);
            continue;
        }
        // The value where it lies, as itemValue takes a whole one; then endItem's call.
        essenceElement(key, reinterpret_cast<unsigned char const*>(e.at + e.head),
                       static_cast<unsigned long>(e.length));
    }
    form_ = plainForm_;
    closeStream();
}

// A plain read's stream, its elements from `at` on taken as the reader's events would make them
// (for a structure handler, or a handler that takes no values where they lie).
void MXFGCSplitter::takePlainRest(PlainElement const* at) {
    openStream(true);
    takePlainFrom(at);
    closeStream();
}

// The rest of beginKind, itemWhole and endItem for an element takePlain's lines do not take, wanted.
void MXFGCSplitter::takenOther(KLVKey const& key, PlainElement const& e, unsigned char* offered) {
    form_ = e.form;
    received_ = 0;
    handlerBuffer_ = nullptr;
    inPlaceData_ = nullptr;
    if (!offered && e.length > MaxBufferedElement) {
        reportLength(e.length);
        return;
    }
    wanted_ = true;
    char* buffer = nullptr;
    if (offered) {
        handlerBuffer_ = offered;
        capacity_ = e.length;
        buffer = reinterpret_cast<char*>(offered);
    } else {
        capacity_ = e.length;
    }
    itemWhole(true, buffer, e.at + e.head, e.length);
    endItem<false>(key);
}

// takePlain from an element on, each element's events as the reader's would make them.
void MXFGCSplitter::takePlainFrom(PlainElement const* at) {
    for (PlainElement const* end = plain_ + plainCount_; at != end; ++at) {
        PlainElement const& e = *at;
        // The form as changeBERLengthForm took the reader's announcements before the element (their
        // warnings of a form other than the standard's have nobody to go to).
        form_ = e.form;
        if (e.afterSystem) {
            wanted_ = false;
            target_ = nullptr;
            state_ = InSystem;
        }
        int const kind = e.kind;
        if (kind < 0) {
            // startSystemElement and endSystemElement of an element nobody wants (its lists, left
            // empty by every element no system handler wanted, and read only for one that is
            // wanted, after they are emptied); its key is looked at where it lies.
            wanted_ = false;
            boundaryAt(reinterpret_cast<unsigned char const*>(e.at));
            target_ = nullptr;
            state_ = InSystem;
            continue;
        }
        // individualItem: beginItem with the kind sorted in the plan.
        KLVKey key;
        std::memcpy(key.data(), e.at, 16);
        wanted_ = false;
        char* buffer = nullptr;
        bool const wanted = beginKind(key, kind, e.length, buffer);
        if (wanted && !buffer && inPlace_ && e.length != 0) {
            // Taken where it lies, as itemValue takes a whole value for a handler that offered no
            // memory of its own; then endItem, whose state beginKind has just set (an essence
            // element's, wanted, with an essence handler).
            inPlaceData_ = reinterpret_cast<unsigned char const*>(e.at + e.head);
            received_ = e.length;
            wanted_ = false;
            essenceElement(key, inPlaceData_, static_cast<unsigned long>(e.length));
            continue;
        }
        itemWhole(wanted, buffer, e.at + e.head, e.length);
        endItem<false>(key);
    }
    form_ = plainForm_;
}

[[gnu::always_inline]] inline bool MXFGCSplitter::startSystemElement(KLVKey const& key,
                                                                     char const* expected) {
    if (state_ == Idle)
        util::assertion_check(false, expected);
    wanted_ = false;
    boundary(key);
    // Left empty by every element no system handler wanted.
    if (!localItems_.empty())
        localItems_.clear();
    packBytes_.clear();
    if (!packItems_.empty())
        packItems_.clear();
    target_ = nullptr;
    if (!isSystemElement(key)) {
        reportKey(labels::GCElementInvalid, "invalid GC system element - ", key);
        return false;
    }
    if (state_ == EssenceOnly)
        reportKey(labels::GCElementOrder, "unexpected GC system element - ", key);
    state_ = InSystem;
    wanted_ = system_ && system_->wantsSystemElement(key);
    return wanted_;
}

[[gnu::always_inline]] inline void MXFGCSplitter::endSystemElement(int kind, KLVKey const& key,
                                                                   char const* expected) {
    if (state_ == Idle)
        util::assertion_check(false, expected);
    if (state_ != InSystem || !wanted_ || !system_)
        return;
    wanted_ = false;
    target_ = nullptr;
    if (kind == LocalSetElement)
        system_->localSetElement(key, localItems_);
    else if (kind == FixedPackElement)
        system_->fixedPackElement(key, packBytes_);
    else
        system_->variablePackElement(key, packItems_);
}

[[gnu::hot]] bool MXFGCSplitter::startLocalSet(KLVKey const& key, uint64_t, LocalTagType, LocalLengthType) {
    return startSystemElement(key, "expected local set");
}
[[gnu::hot]] void MXFGCSplitter::endLocalSet(KLVKey const& key) {
    endSystemElement(LocalSetElement, key, "expected local set");
}

[[gnu::hot]] bool MXFGCSplitter::startFixedLengthPack(KLVKey const& key, uint64_t length, char*&) {
    if (!startSystemElement(key, "expected fixed length pack"))
        return false;
    packBytes_.reserve(static_cast<std::size_t>(std::min(length, InitialReserve)));
    target_ = &packBytes_;
    return true;
}
[[gnu::hot]] void MXFGCSplitter::endFixedLengthPack(KLVKey const& key) {
    endSystemElement(FixedPackElement, key, "expected fixed length pack");
}

bool MXFGCSplitter::startVariableLengthPack(KLVKey const& key, uint64_t, LocalLengthType) {
    return startSystemElement(key, "expected variable length pack");
}
void MXFGCSplitter::endVariableLengthPack(KLVKey const& key) {
    endSystemElement(VariablePackElement, key, "expected variable length pack");
}

bool MXFGCSplitter::startLocalItem(uint32_t tag, uint64_t length, char*&) {
    util::assertion_check(state_ == InSystem, "expected local item");
    localItems_.emplace_back(tag, std::vector<unsigned char>());
    localItems_.back().second.reserve(static_cast<std::size_t>(std::min(length, InitialReserve)));
    target_ = &localItems_.back().second;
    return true;
}
void MXFGCSplitter::endLocalItem(uint32_t) {
    util::assertion_check(state_ == InSystem, "expected local item");
    target_ = nullptr;
}

bool MXFGCSplitter::startVariableLengthItem(uint64_t length, char*&) {
    util::assertion_check(state_ == InSystem, "expected variable length item");
    packItems_.emplace_back();
    packItems_.back().reserve(static_cast<std::size_t>(std::min(length, InitialReserve)));
    target_ = &packItems_.back();
    return true;
}
void MXFGCSplitter::endVariableLengthItem() {
    util::assertion_check(state_ == InSystem, "expected variable length item");
    target_ = nullptr;
}

bool MXFGCSplitter::startLabel(KLVKey const& key) {
    report(false, labels::GCElementInvalid, "invalid GC element - " + key.toString());
    return false;
}
bool MXFGCSplitter::startUniversalSet(KLVKey const& key, uint64_t) {
    report(false, labels::GCElementInvalid, "invalid GC element - " + key.toString());
    return false;
}
bool MXFGCSplitter::startWrapper(KLVKey const& key, uint64_t, unsigned char, char*&) {
    report(false, labels::GCElementInvalid, "invalid GC element - " + key.toString());
    return false;
}
