// Fill item key mode filters, the essence mark grabber and the primer coder with the index tags.
#include "KitStreamFilters.h"

#include "MXFStructure.h"
#include <wtqx/GenericKLVWriter.h>
#include <wtqx/ValueEncodings.h>

#include <wtqx/KitLabels.h>
#include <wtqx/WTQXConstants.h>
#include <wtqx/util/assertion.h>

#include <set>

KLVKey const EssenceMarkKey =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x05, 0x03, 0x01, 0x02, 0x0A, 0x02, 0x00, 0x00, 0x00);
KLVKey const EssenceMarkUTF16Key =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x05, 0x03, 0x01, 0x02, 0x0A, 0x02, 0x01, 0x00, 0x00);

// ---- fill item key mode ----

FillItemKeyModeStructureFilter::FillItemKeyModeStructureFilter(MXFStructureHandler& target,
                                                               std::ios_base& stream)
    : target_(target), stream_(stream) {}

FillItemKeyModeStructureFilter::~FillItemKeyModeStructureFilter() = default;
RewriterFillItemKeyModeStructureFilter::~RewriterFillItemKeyModeStructureFilter() = default;

void FillItemKeyModeStructureFilter::runIn(unsigned long length) {
    target_.runIn(length);
}
void FillItemKeyModeStructureFilter::startStream() {
    target_.startStream();
}
void FillItemKeyModeStructureFilter::endStream(bool aborted) {
    target_.endStream(aborted);
}
void FillItemKeyModeStructureFilter::endPartition(KLVKey const& key) {
    target_.endPartition(key);
}
void FillItemKeyModeStructureFilter::randomIndex(MXFRandomIndex const& index) {
    target_.randomIndex(index);
}

void FillItemKeyModeStructureFilter::startPartition(KLVKey const& key, MXFPartitionValue const& value,
                                                    unsigned long packLength) {
    // Only an undecided stream (mode 0) is examined, so a mode set earlier stands. If no rule
    // applies, the mode stays 0 and a later header partition may still settle it.
    if (getFillItemKeyMode(stream_) == 0) {
        util::assertion_check(isPartitionPackKey(key), "valid partition key");
        if (partitionKind(key) == HeaderPartitionKind) {
            // Major and minor are packed into one number for the comparison: 1.3 gives 0x0103,
            // which is above 0x0102, and 1.2 gives 0x0102, which is not.
            unsigned const version = (unsigned(value.majorVersion) << 8) + (value.minorVersion & 0xFF);
            if (version > 0x0102) {
                setFillItemKeyMode(stream_, 2);
            } else if (decidesByEssence() && value.bodySID != 0) {
                for (KLVKey const& label : value.essenceContainers)
                    if (label == MPEG_ES_FRAME_WRAP) {
                        setFillItemKeyMode(stream_, 2);
                        break;
                    }
            }
        }
    }
    // Forwarded last, so that the mode is already decided when the target handles the partition.
    target_.startPartition(key, value, packLength);
}

// ---- essence mark ----

EssenceMarkGrabber::EssenceMarkGrabber() : state_(idle), found_(false) {}
EssenceMarkGrabber::~EssenceMarkGrabber() = default;

void EssenceMarkGrabber::startStream(bool) {
    // Drops a half-collected item but leaves found_ and text_ alone, so a mark taken from an
    // earlier stream still blocks later ones.
    state_ = idle;
}

// Accepts an item only if it has one of the two mark keys and no mark was completed before. The
// state chosen here tells endIndividualItem how to decode the bytes. The caller's buffer pointer
// is left untouched, so the data has to arrive through value().
bool EssenceMarkGrabber::startIndividualItem(KLVKey const& key, uint64_t, char*&) {
    if (found_)
        return false;
    if (key == EssenceMarkKey)
        state_ = narrowText;
    else if (key == EssenceMarkUTF16Key)
        state_ = utf16Text;
    else
        return false;
    // The announced length is not trusted: the bytes that arrive decide what is kept.
    buffer_.clear();
    return true;
}

void EssenceMarkGrabber::value(char const* data, uint64_t size) {
    // The value may come in several pieces, so each one is appended.
    if (state_ != idle)
        buffer_.insert(buffer_.end(), data, data + size);
}

void EssenceMarkGrabber::endIndividualItem(KLVKey const&) {
    if (state_ == utf16Text) {
        std::wstring text;
        mxfutil::internalize(buffer_, text);
        text_ = text;
    } else if (state_ == narrowText) {
        // Each byte becomes one wide character of the same value: 0xE9 gives U+00E9. This depends
        // on the buffer holding unsigned bytes, as signed ones above 0x7F would widen to negative
        // values.
        text_.assign(buffer_.begin(), buffer_.end());
    }
    // A mark without a single byte also counts as found, because the state and not the buffer is
    // tested.
    found_ = found_ || state_ != idle;
    state_ = idle;
}

// ---- primer with the index tags ----

namespace {

struct IndexTag {
    unsigned short tag;
    KLVKey key;
};

// primer() scans this table from top to bottom, so row order matters only for the order in which
// the entries are appended.
IndexTag const IndexTags[] = {
    {0x3C0A, kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x15, 0x02, 0x00, 0x00,
                      0x00, 0x00)},
    {0x3F05, kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x04, 0x04, 0x06, 0x02, 0x01, 0x00, 0x00,
                      0x00, 0x00)},
    {0x3F06, kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x04, 0x01, 0x03, 0x04, 0x05, 0x00, 0x00,
                      0x00, 0x00)},
    {0x3F07, kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x04, 0x01, 0x03, 0x04, 0x04, 0x00, 0x00,
                      0x00, 0x00)},
    {0x3F08, kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x04, 0x04, 0x04, 0x04, 0x01, 0x01, 0x00,
                      0x00, 0x00)},
    {0x3F09, kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x05, 0x04, 0x04, 0x04, 0x01, 0x06, 0x00,
                      0x00, 0x00)},
    {0x3F0A, kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x05, 0x04, 0x04, 0x04, 0x02, 0x05, 0x00,
                      0x00, 0x00)},
    {0x3F0B, kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x05, 0x05, 0x30, 0x04, 0x06, 0x00, 0x00,
                      0x00, 0x00)},
    {0x3F0C, kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x05, 0x07, 0x02, 0x01, 0x03, 0x01, 0x0A,
                      0x00, 0x00)},
    {0x3F0D, kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x05, 0x07, 0x02, 0x02, 0x01, 0x01, 0x02,
                      0x00, 0x00)},
};

} // namespace

MXFMetadataPlusIndexPrimerCoder::~MXFMetadataPlusIndexPrimerCoder() = default;

void MXFMetadataPlusIndexPrimerCoder::primer(MXFPrimer const& entries) {
    MXFPrimer all = entries;
    // The tags in use are collected from the caller's entries before a row is added. If the caller
    // already declares 0x3F0A, that row is skipped and the caller's key for the tag stays, so the
    // table never gives a tag a second key.
    std::set<unsigned short> tags;
    for (MXFPrimerEntry const& e : entries)
        tags.insert(e.first);
    for (IndexTag const& row : IndexTags)
        if (tags.find(row.tag) == tags.end())
            all.emplace_back(row.tag, row.key);
    MXFMetadataCoder::primer(all);
}
