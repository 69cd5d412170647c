/*
 * Turns index table segments into KLV local sets and back. On the way out, codeIndexTableSegment
 * makes the tagged items and MXFIndexCoder sends each segment as one local set through its filler
 * and monitor to the target; the calls must come as startIndex, handle for each segment, endIndex.
 * On the way in, MXFIndexParser accepts sets with the index segment key, looks their properties up
 * through a fixed tag-to-key table and gives its handler one segment per set. Both directions
 * share the tags below and must agree on the type and byte layout of each item.
 */
#include <wtqx/MXFIndex.h>

#include "StreamLabels.h"
#include <wtqx/GenericKLVWriter.h>
#include <wtqx/ValueEncodings.h>

#include <wtqx/util/assertion.h>

#include <uuid/uuid.h>

using mxfutil::appendBigEndian;
using mxfutil::ByteReader;
using mxfutil::Bytes;

namespace {

// The coder writes these tags as they stand. The parser turns each into its key through the primer
// and looks that key up in the set.
enum : unsigned short {
    InstanceUIDTag = 0x3C0A,
    IndexEditRateTag = 0x3F0B,
    IndexStartPositionTag = 0x3F0C,
    IndexDurationTag = 0x3F0D,
    EditUnitByteCountTag = 0x3F05,
    IndexSIDTag = 0x3F06,
    BodySIDTag = 0x3F07,
    SliceCountTag = 0x3F08,
    PosTableCountTag = 0x3F0E,
    DeltaEntryArrayTag = 0x3F09,
    IndexEntryArrayTag = 0x3F0A
};

inline constexpr util::uuid MissingProperty = labels::code(0x4C, 0x04, 0x03);
inline constexpr util::uuid InvalidProperty = labels::code(0x4C, 0x04, 0x04);
inline constexpr util::uuid InconsistentSegment = labels::code(0x4C, 0x00, 0x08);

// Largest value a 2-byte item length can state. After the 8 bytes of count and entry size, 65527
// bytes remain: 10921 delta entries of 6 bytes, or 5957 index entries of 11 bytes.
std::size_t const MaxItemLength = 0xFFFF;

// An array is coded as a 4-byte entry count, a 4-byte entry size and then the entries, so two
// delta entries take 8 + 2 * 6 = 20 bytes. The caller has checked that the result fits its item.
Bytes deltaEntries(std::vector<MXFDeltaEntry> const& entries) {
    Bytes b;
    appendBigEndian(b, entries.size(), 4);
    appendBigEndian(b, 6, 4);
    for (auto const& e : entries) {
        std::size_t const before = b.size();
        b.push_back(static_cast<unsigned char>(e.posTableIndex));
        b.push_back(e.slice);
        appendBigEndian(b, e.elementDelta, 4);
        util::assertion_check(b.size() - before == 6, "valid entry externalize()");
    }
    return b;
}

// The first entry sets the size announced for all: with two slice offsets and one position table
// value it is 11 + 4 * 2 + 8 * 1 = 27 bytes. An empty vector gives a count and a size of 0.
Bytes indexEntries(std::vector<MXFIndexEntry> const& entries) {
    std::size_t itemSize = 0;
    if (!entries.empty())
        itemSize = 11 + 4 * entries.front().sliceOffsets.size() + 8 * entries.front().posTable.size();
    // Refused before anything is built: the array is a local item with a 2-byte length.
    util::assertion_check(8 + itemSize * entries.size() <= MaxItemLength, "index entry array fits its item");
    Bytes b;
    b.reserve(8 + itemSize * entries.size());
    appendBigEndian(b, entries.size(), 4);
    appendBigEndian(b, itemSize, 4);
    for (auto const& e : entries) {
        std::size_t const before = b.size();
        b.push_back(static_cast<unsigned char>(e.temporalOffset));
        b.push_back(static_cast<unsigned char>(e.keyFrameOffset));
        b.push_back(e.flags);
        appendBigEndian(b, e.streamOffset, 8);
        for (uint32_t s : e.sliceOffsets)
            appendBigEndian(b, s, 4);
        for (MXFRational const& r : e.posTable) {
            appendBigEndian(b, static_cast<uint32_t>(r.numerator), 4);
            appendBigEndian(b, static_cast<uint32_t>(r.denominator), 4);
        }
        // The size is announced once for the whole array, so an entry of another size would shift
        // everything after it for a reader.
        util::assertion_check(b.size() - before == itemSize, "valid entry externalize()");
    }
    return b;
}

template <class T> Bytes coded(T const& value) {
    Bytes b;
    mxfutil::externalize(value, b, true);
    return b;
}

} // namespace

KLVLocalItems codeIndexTableSegment(MXFIndexTableSegment const& s) {
    MXFUID uid = s.instanceUID;
    // A segment without an instanceUID of its own gets a random one at each call, so coding it
    // twice gives two different UIDs. The caller's segment keeps its value.
    if (uid == MXFUID(std::array<unsigned char, 16>{})) {
        std::array<unsigned char, 16> fresh;
        uuid_generate_random(fresh.data());
        uid = MXFUID(fresh);
    }
    KLVLocalItems items;
    items.emplace_back(InstanceUIDTag, coded(uid));
    items.emplace_back(IndexEditRateTag, coded(s.indexEditRate));
    // The casts choose the type that is coded, and handleSet reads back into the same types (long,
    // unsigned int, unsigned char). A change on one side needs the same change on the other.
    items.emplace_back(IndexStartPositionTag, coded(static_cast<long>(s.indexStartPosition)));
    items.emplace_back(IndexDurationTag, coded(static_cast<long>(s.indexDuration)));
    items.emplace_back(EditUnitByteCountTag, coded(static_cast<unsigned int>(s.editUnitByteCount)));
    items.emplace_back(IndexSIDTag, coded(static_cast<unsigned int>(s.indexSID)));
    items.emplace_back(BodySIDTag, coded(static_cast<unsigned int>(s.bodySID)));
    items.emplace_back(SliceCountTag, coded(static_cast<unsigned char>(s.sliceCount)));
    if (s.posTableCount != 0)
        items.emplace_back(PosTableCountTag, coded(static_cast<unsigned char>(s.posTableCount)));
    if (!s.deltaEntryArray.empty()) {
        util::assertion_check(8 + 6 * s.deltaEntryArray.size() <= MaxItemLength,
                              "delta entry array fits its item");
        items.emplace_back(DeltaEntryArrayTag, deltaEntries(s.deltaEntryArray));
    }
    // Unlike the delta array, written even when empty, then as count 0 and entry size 0, which
    // readIndexEntries accepts.
    items.emplace_back(IndexEntryArrayTag, indexEntries(s.indexEntryArray));
    return items;
}

MXFIndexHandler::~MXFIndexHandler() = default;

MXFIndexCoder::MXFIndexCoder(KLVHandler& target)
    : alignment_(512), monitor_(&target), filler_(&monitor_), state_(0) {}

MXFIndexCoder::~MXFIndexCoder() = default;

// Takes effect at the next startIndex, which passes the value to the filler.
void MXFIndexCoder::setAlignment(unsigned alignment) {
    alignment_ = alignment;
}

// Opens the stream and a first filled item with nothing in it, so that handle can treat every
// segment alike: end the item before, start a new one.
void MXFIndexCoder::startIndex() {
    util::assertion_check(state_ == 0, "before start");
    state_ = 1;
    filler_.setLocator(monitor_.getLocator());
    filler_.startStream(true);
    // 0x83 is the long form of a BER length with three bytes after it, enough for 16777215. handle
    // writes its sets in the same form.
    filler_.changeBERLengthForm(0x83);
    filler_.setPadding(PadToAlignment, alignment_, 0);
    filler_.startFilledItem();
}

void MXFIndexCoder::handle(MXFIndexTableSegment const& segment) {
    util::assertion_check(state_ == 1, "before index table segment");
    // Coded before the filler is touched: a segment with an array too long for its item fails
    // here, while the stream still stands as the previous call left it.
    KLVLocalItems const items = codeIndexTableSegment(segment);
    filler_.endFilledItem();
    filler_.startFilledItem();
    writeLocalSet(filler_, labels::IndexTableSegmentKey, items, 0x83);
}

void MXFIndexCoder::endIndex() {
    // The last item ends with alignment 0 in place of alignment_, so this must come before
    // endFilledItem. With state_ back at 0, another index can be started.
    filler_.setPadding(PadToAlignment, 0, 0);
    filler_.endFilledItem();
    state_ = 0;
    filler_.endStream(false);
}

MXFIndexParser::MXFIndexParser(MXFIndexHandler& handler) : handler_(handler) {}

MXFIndexParser::~MXFIndexParser() = default;

void MXFIndexParser::startStream(bool) {
    util::assertion_check(state_ == idle, "before start");
    // Straight to primed: tags are resolved by the fixed table of getPrimer, so none has to arrive
    // in the stream.
    state_ = primed;
    handler_.startIndex();
}

// The handler gets endIndex for an aborted stream too. The state is reset first, so the parser can
// start again even if the handler throws.
void MXFIndexParser::endStream(bool) {
    state_ = idle;
    handler_.endIndex();
}

MXFTagToKey const& MXFIndexParser::getPrimer() const {
    return labels::indexSegmentTagToKey();
}

bool MXFIndexParser::isSetKey(KLVKey const& key) const {
    return key == labels::IndexTableSegmentKey;
}

bool MXFIndexParser::acceptsSet(KLVKey const& key, unsigned long) {
    return isSetKey(key);
}

namespace {

void readDeltaEntries(Bytes const& bytes, std::vector<MXFDeltaEntry>& out) {
    out.clear();
    ByteReader in(bytes);
    mxfutil::readBatch(in, out, 6, [](ByteReader& r) {
        MXFDeltaEntry e;
        e.posTableIndex = static_cast<int8_t>(r.get());
        e.slice = r.get();
        e.elementDelta = static_cast<uint32_t>(r.getBigEndian(4));
        return e;
    });
    in.finish();
}

// The entries do not say how many offsets and position values they hold, so the segment's own
// counts must be known by now.
void readIndexEntries(Bytes const& bytes, unsigned slices, unsigned posTables,
                      std::vector<MXFIndexEntry>& out) {
    out.clear();
    ByteReader in(bytes);
    uint64_t const count = in.getBigEndian(4);
    uint64_t const itemSize = in.getBigEndian(4);
    uint64_t const fields = 11 + 4 * uint64_t(slices) + 8 * uint64_t(posTables);
    // A larger entry than the counts ask for is accepted and its surplus skipped: with one slice
    // and no position table, fields is 15, and an itemSize of 20 skips 5 bytes per entry. A
    // smaller one would make each entry run into the next.
    util::assertion_check(count == 0 || itemSize >= fields, "valid external length");
    // The count comes from the file: the entries must be present before any is stored.
    util::assertion_check(count * itemSize <= in.remaining(), "valid external length");
    // Both factors above are 4-byte numbers, so their product cannot wrap in 64 bits. As an entry
    // takes at least 11 bytes, the memory reserved is bounded by the bytes present.
    out.reserve(static_cast<std::size_t>(count));
    for (uint64_t i = 0; i < count; ++i) {
        MXFIndexEntry e;
        e.temporalOffset = static_cast<int8_t>(in.get());
        e.keyFrameOffset = static_cast<int8_t>(in.get());
        e.flags = in.get();
        e.streamOffset = in.getBigEndian(8);
        e.sliceOffsets.reserve(slices);
        for (unsigned k = 0; k < slices; ++k)
            e.sliceOffsets.push_back(static_cast<uint32_t>(in.getBigEndian(4)));
        e.posTable.reserve(posTables);
        for (unsigned k = 0; k < posTables; ++k) {
            MXFRational r;
            r.numerator = static_cast<int32_t>(in.getBigEndian(4));
            r.denominator = static_cast<int32_t>(in.getBigEndian(4));
            e.posTable.push_back(r);
        }
        in.skip(static_cast<std::size_t>(itemSize - fields));
        out.push_back(std::move(e));
    }
}

} // namespace

void MXFIndexParser::handleSet(MXFPrimedSet const& set) {
    MXFIndexTableSegment s;
    MXFTagToKey const& primer = getPrimer();
    // Finds one property and runs its decoder. A missing required property or a failed assertion
    // in the decoder is reported, if there is an error handler, and decoding goes on with the
    // next, so one bad property does not lose the segment.
    auto decode = [&](unsigned short tag, char const* name, bool required, auto&& decoder) {
        auto const found = set.properties.find(primer.at(tag));
        if (found == set.properties.end()) {
            if (required && errorHandler_)
                errorHandler_->error(MissingProperty, std::string("missing ") + name);
            return;
        }
        try {
            decoder(found->second);
        } catch (util::assertion_failure const& failure) {
            if (errorHandler_)
                errorHandler_->error(InvalidProperty,
                                     std::string("invalid ") + name + " value - " + failure.what());
        }
    };
    decode(InstanceUIDTag, "instanceUID", true,
           [&](Bytes const& b) { mxfutil::internalize(b, s.instanceUID); });
    decode(IndexEditRateTag, "indexEditRate", true,
           [&](Bytes const& b) { mxfutil::internalize(b, s.indexEditRate); });
    decode(IndexStartPositionTag, "indexStartPosition", true, [&](Bytes const& b) {
        long v = 0;
        mxfutil::internalize(b, v);
        s.indexStartPosition = v;
    });
    decode(IndexDurationTag, "indexDuration", true, [&](Bytes const& b) {
        long v = 0;
        mxfutil::internalize(b, v);
        s.indexDuration = v;
    });
    // Decodes into a local first, so a value that fails leaves the field as it was.
    auto u32 = [](uint32_t& field) {
        return [&field](Bytes const& b) {
            unsigned int v = 0;
            mxfutil::internalize(b, v);
            field = v;
        };
    };
    auto u8 = [](uint8_t& field) {
        return [&field](Bytes const& b) {
            unsigned char v = 0;
            mxfutil::internalize(b, v);
            field = v;
        };
    };
    decode(EditUnitByteCountTag, "editUnitByteCount", false, u32(s.editUnitByteCount));
    decode(IndexSIDTag, "indexSID", false, u32(s.indexSID));
    decode(BodySIDTag, "bodySID", true, u32(s.bodySID));
    // These two counts must be decoded before the index entry array, whose reader splits each
    // entry by them.
    decode(SliceCountTag, "sliceCount", false, u8(s.sliceCount));
    decode(PosTableCountTag, "posTableCount", false, u8(s.posTableCount));
    decode(DeltaEntryArrayTag, "deltaEntryArray", false,
           [&](Bytes const& b) { readDeltaEntries(b, s.deltaEntryArray); });
    decode(IndexEntryArrayTag, "indexEntryArray", false,
           [&](Bytes const& b) { readIndexEntries(b, s.sliceCount, s.posTableCount, s.indexEntryArray); });

    // Warnings do not hold the segment back. The last test expects either a constant edit unit
    // size or index entries, and so warns when both are there or neither is.
    if (errorHandler_) {
        bool const entries = !s.indexEntryArray.empty();
        if (s.indexDuration == 0 && s.editUnitByteCount == 0)
            errorHandler_->warning(InconsistentSegment, "inconsistent indexDuration and editUnitByteCount");
        if (entries && static_cast<int64_t>(s.indexEntryArray.size()) != s.indexDuration)
            errorHandler_->warning(InconsistentSegment, "inconsistent indexDuration and indexEntryArray");
        if (s.editUnitByteCount != 0 && s.indexStartPosition != 0)
            errorHandler_->warning(InconsistentSegment,
                                   "inconsistent editUnitByteCount and indexStartPosition");
        if (entries == (s.editUnitByteCount != 0))
            errorHandler_->warning(InconsistentSegment, "inconsistent editUnitByteCount and indexEntryArray");
    }
    // Outside decode nothing catches a failure, so a mismatch here leaves handleSet before the
    // handler sees the segment.
    for (auto const& e : s.indexEntryArray) {
        util::assertion_check(e.sliceOffsets.size() == s.sliceCount, "valid sliceOffsets");
        util::assertion_check(e.posTable.size() == s.posTableCount, "valid posTables");
    }
    handler_.handle(s);
}
