// The kit's validators and the cross validator they share.
#include "KitValidators.h"

#include "DescriptorExtensions.h"
#include "PictureParameters.h"
#include "ReaderLabels.h"
#include "TextBasedMetadata.h"
#include <wtqx/MetadataSets.h>

#include <wtqx/KitLabels.h>
#include <wtqx/WTQXConstants.h>
#include <wtqx/WTQXKit.h>
#include <wtqx/util/assertion.h>

#include <array>

namespace labels {
// Finding codes are put together here from the fixed byte 0x50 and two bytes for the kind of
// finding, such as 0x00, 0x0B for something missing.
util::uuid validatorCode(unsigned char hi, unsigned char lo) {
    return code(0x50, hi, lo);
}
} // namespace labels

namespace {

constexpr KLVKey AES3_SOUND =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0D, 0x01, 0x03, 0x01, 0x02, 0x06, 0x03, 0x00);
constexpr KLVKey PROXY_SOUND =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x03, 0x0D, 0x01, 0x03, 0x01, 0x02, 0x0A, 0x03, 0x00);
constexpr KLVKey ANC_DATA =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x09, 0x0D, 0x01, 0x03, 0x01, 0x02, 0x0E, 0x00, 0x00);
constexpr KLVKey PROXY_OP =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0E, 0x06, 0x02, 0x01, 0x40, 0x01, 0x09, 0x00);
constexpr KLVKey MPEG_ES =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x02, 0x0D, 0x01, 0x03, 0x01, 0x02, 0x04, 0x60, 0x01);
constexpr KLVKey ZKPROXY =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x02, 0x0D, 0x01, 0x03, 0x01, 0x02, 0x04, 0x61, 0x07);
constexpr KLVKey RAW =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x06, 0x0E, 0x06, 0x0D, 0x03, 0x02, 0x01, 0x01, 0x00);
constexpr KLVKey AVC_NAL =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x0A, 0x0D, 0x01, 0x03, 0x01, 0x02, 0x0F, 0x60, 0x01);
constexpr KLVKey AVC_BYTE =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x0A, 0x0D, 0x01, 0x03, 0x01, 0x02, 0x10, 0x60, 0x01);

// Matches the first 14 bytes of a generic container label. Byte 7, the registry version, may be
// any non-zero value, so labels registered under different versions are treated alike. b13 selects
// the essence mapping, and the callers examine bytes 14 and 15 themselves.
bool gcPrefix(KLVKey const& k, unsigned char b13) {
    return k[0] == 0x06 && k[1] == 0x0E && k[2] == 0x2B && k[3] == 0x34 && k[4] == 0x04 && k[5] == 0x01 &&
           k[6] == 0x01 && k[7] != 0 && k[8] == 0x0D && k[9] == 0x01 && k[10] == 0x03 && k[11] == 0x01 &&
           k[12] == 0x02 && k[13] == b13;
}

bool isD10(KLVKey const& k) {
    // Byte 14 numbers the variant from 1 to 6; isSupportedEditRate later takes the odd ones as 25
    // frames and the even ones as 29.97.
    return gcPrefix(k, 0x01) && k[14] >= 0x01 && k[14] <= 0x06 &&
           (k[15] == 0x01 || k[15] == 0x02 || k[15] == 0x7F);
}

bool isDV(KLVKey const& k) {
    // The accepted variants have gaps, so they are listed instead of tested as a range: 0x41 is in
    // the list and 0x42 is not.
    static unsigned char const kinds[] = {0x01, 0x02, 0x03, 0x04, 0x3F, 0x40, 0x41,
                                          0x50, 0x51, 0x60, 0x61, 0x62, 0x63, 0x7F};
    if (!gcPrefix(k, 0x02) || !(k[15] == 0x01 || k[15] == 0x02))
        return false;
    for (unsigned char kind : kinds)
        if (k[14] == kind)
            return true;
    return false;
}

// The checks below apply this to picture_ to ask whether a container list has been recognised yet.
bool isZero(KLVKey const& k) {
    for (std::size_t i = 0; i < 16; ++i)
        if (k[i])
            return false;
    return true;
}

// Compares by cross-multiplication in 64 bits, so unreduced rates match: 30000/1001 against
// 60000/2002 gives 60060000 on both sides. A stored 0/0 would match any rate with a non-zero
// denominator, so callers must test editRate_.denominator first.
bool sameRate(MXFRational const& stored, MXFRational const& r) {
    return r.denominator != 0 &&
           std::int64_t(stored.denominator) * r.numerator == std::int64_t(r.denominator) * stored.numerator;
}

} // namespace

// Only picture containers get a format. The AES3, proxy sound and ancillary data labels give
// ESSENCE_FORMAT_UNSET, which is how checkEssenceContainers tells the picture label from its
// companions.
std::int32_t essenceFormatOfContainer(KLVKey const& k) {
    if (isD10(k))
        return ESSENCE_FORMAT_D10;
    if (isDV(k))
        return ESSENCE_FORMAT_DV;
    if (k == MPEG_ES)
        return ESSENCE_FORMAT_MPEG_ES;
    if (k == ZKPROXY)
        return ESSENCE_FORMAT_ZKPROXY;
    if (k == RAW)
        return ESSENCE_FORMAT_Z83RAW;
    if (k == AVC_NAL || k == AVC_BYTE)
        return ESSENCE_FORMAT_AVC;
    return ESSENCE_FORMAT_UNSET;
}

// ---- cross validator ----

WTQXCrossValidator::WTQXCrossValidator() = default;
WTQXCrossValidator::~WTQXCrossValidator() = default;

void WTQXCrossValidator::report(bool warning, unsigned char hi, unsigned char lo, std::string const& text) {
    reportFinding(errorHandler_, warning, labels::validatorCode(hi, lo), text);
}

// The first batch with a recognised picture label fixes expected_; later batches, from partition
// packs or the Preface, must be the same set. Order and repeats do not count, since both sides are
// compared as sets. A batch without a picture label is reported and leaves expected_ empty, so the
// next batch is treated as the first again.
void WTQXCrossValidator::checkEssenceContainers(std::vector<KLVKey> const& batch) {
    std::set<KLVKey> const s(batch.begin(), batch.end());
    if (!expected_.empty()) {
        if (s != expected_)
            report(false, 0x00, 0x02, "unexpected essenceContainers value");
        return;
    }
    KLVKey const* picture = nullptr;
    // The set's own order, not the order in the file, decides which label is taken if several are
    // recognised.
    for (KLVKey const& k : s)
        if (essenceFormatOfContainer(k) != ESSENCE_FORMAT_UNSET) {
            picture = &k;
            break;
        }
    if (!picture) {
        report(false, 0x00, 0x02, "unsupported essenceContainers value");
        return;
    }
    KLVKey const l = *picture;
    std::int32_t const f = essenceFormatOfContainer(l);
    picture_ = l;
    expected_.insert(l);
    if (f == ESSENCE_FORMAT_D10) {
        // D10 uses one label for picture and sound. No further label is added to expected_, so a
        // separate sound, data or multiple label makes the final comparison fail.
        sound_ = l;
    } else {
        KLVKey const a = f == ESSENCE_FORMAT_ZKPROXY ? PROXY_SOUND : AES3_SOUND;
        if (s.count(a)) {
            sound_ = a;
            expected_.insert(a);
        }
        if ((f == ESSENCE_FORMAT_MPEG_ES || f == ESSENCE_FORMAT_Z83RAW || f == ESSENCE_FORMAT_AVC) &&
            s.count(ANC_DATA))
            expected_.insert(ANC_DATA);
        // MPEG_ES with AES3_SOUND makes two labels, so MULTIPLE_ESSENCE is wanted as a third. If
        // it is absent, only a warning follows: expected_ then holds just the two labels and the
        // comparison below passes. The proxy format may leave it out without a warning.
        if (expected_.size() > 1) {
            if (s.count(MULTIPLE_ESSENCE))
                expected_.insert(MULTIPLE_ESSENCE);
            else if (f != ESSENCE_FORMAT_ZKPROXY)
                report(true, 0x00, 0x02, "unexpected essenceContainers value (missing MULTIPLE_ESSENCE)");
        }
    }
    // What is left over in the batch is a label the format does not allow, such as ANC_DATA beside
    // a DV label. expected_ keeps only the allowed labels, so the same batch is reported again
    // when it comes back in a later partition.
    if (s != expected_)
        report(false, 0x00, 0x02, "unsupported essenceContainers value");
}

void WTQXCrossValidator::checkOperationalPattern(KLVKey const& op) {
    bool ok;
    // While no container list has been recognised, either pattern passes. Afterwards the proxy
    // format takes only PROXY_OP and the other formats only the OP1a pattern, so the container
    // list has to be checked first, as both callers do.
    if (isZero(picture_))
        ok = op == OP1A_INTERNAL_STREAMABLE_MULTITRACK || op == PROXY_OP;
    else if (essenceFormatOfContainer(picture_) == ESSENCE_FORMAT_ZKPROXY)
        ok = op == PROXY_OP;
    else
        ok = op == OP1A_INTERNAL_STREAMABLE_MULTITRACK;
    if (!ok)
        report(false, 0x00, 0x01, "unsupported operationalPattern value");
}

void WTQXCrossValidator::checkBodySID(std::uint32_t const& sid) {
    // The first non-zero value becomes the reference and later ones must equal it. For the
    // sequence 0, 1, 1, 2 the 0 is reported, the first 1 is stored, the second passes and the 2 is
    // reported. A reported value does not replace the reference.
    if (bodySID_ ? sid != bodySID_ : sid == 0)
        report(false, 0x00, 0x09, "unexpected bodySID value");
    else if (!bodySID_)
        bodySID_ = sid;
}

void WTQXCrossValidator::checkIndexSID(std::uint32_t const& sid) {
    // Follows the same adopt-then-compare rule as checkBodySID. A zero is always a finding here,
    // so a caller for which zero is legitimate has to test for it before calling.
    if (indexSID_ ? sid != indexSID_ : sid == 0)
        report(false, 0x00, 0x0A, "unexpected indexSID value");
    else if (!indexSID_)
        indexSID_ = sid;
}

bool WTQXCrossValidator::isSupportedEditRate(MXFRational const& r) const {
    std::vector<MXFRational> rates;
    std::int32_t const f = essenceFormatOfContainer(picture_);
    // With no container recognised, the widest list applies, the one RAW also uses, so an early
    // rate is not refused merely because the format is still unknown.
    if (isZero(picture_) || f == ESSENCE_FORMAT_Z83RAW)
        rates = {RATE_23_98, RATE_24, RATE_25, RATE_29_97, RATE_30,
                 RATE_47_95, RATE_48, RATE_50, RATE_59_94, RATE_60};
    else if (f == ESSENCE_FORMAT_MPEG_ES || f == ESSENCE_FORMAT_AVC)
        rates = {RATE_23_98, RATE_24, RATE_25, RATE_29_97, RATE_30, RATE_50, RATE_59_94, RATE_60};
    else if (f == ESSENCE_FORMAT_ZKPROXY)
        rates = {RATE_23_98, RATE_25, RATE_29_97};
    else if (f == ESSENCE_FORMAT_D10) {
        // Byte 14 of the label fixes the rate: 0x03 allows only RATE_25 and 0x04 only RATE_29_97.
        unsigned char const b = picture_[14];
        rates = {(b == 0x01 || b == 0x03 || b == 0x05) ? RATE_25 : RATE_29_97};
    } else if (f == ESSENCE_FORMAT_DV) {
        unsigned char const b = picture_[14];
        // The 100 Mb/s variants follow the 25-frame rule of their odd neighbours: 61 and 63 at 25.
        bool const at25 = b == 0x02 || b == 0x04 || b == 0x41 || b == 0x51 || b == 0x61 || b == 0x63;
        rates = {at25 ? RATE_25 : RATE_29_97};
    }
    for (MXFRational const& rate : rates)
        if (rationalEquals(r, rate))
            return true;
    return false;
}

bool WTQXCrossValidator::isExpectedIndexEditRate(MXFRational const& r) const {
    // The two values are group rates of about two seconds a group: 25 divided by 50 is 1/2, while
    // 30000/1001 divided by 60 and 24000/1001 divided by 48 both give 500/1001. If the edit rate
    // is unknown or another one, either value is accepted.
    MXFRational const half{1, 2}, group{500, 1001};
    // The denominator test keeps an edit rate that is still 0/0 from being taken for a match.
    if (rationalEquals(editRate_, RATE_25) && editRate_.denominator)
        return rationalEquals(r, half);
    if (editRate_.denominator &&
        (rationalEquals(editRate_, RATE_29_97) || rationalEquals(editRate_, RATE_23_98)))
        return rationalEquals(r, group);
    return rationalEquals(r, half) || rationalEquals(r, group);
}

void WTQXCrossValidator::checkEditRate(MXFRational const& r) {
    // The first supported rate becomes the reference for tracks, index segments and time code. An
    // unsupported one is reported and leaves editRate_ unset, so the next rate still has a chance
    // to be adopted. A rate with a zero denominator never equals a stored one.
    if (editRate_.denominator != 0) {
        if (!sameRate(editRate_, r))
            report(false, 0x00, 0x0C, "unexpected TimelineTrack.editRate value");
    } else if (isSupportedEditRate(r)) {
        editRate_ = r;
    } else {
        report(false, 0x00, 0x0C, "unsupported TimelineTrack.editRate value");
    }
}

void WTQXCrossValidator::checkIndexEditRate(MXFRational const& r) {
    if (isZero(picture_)) {
        // An index segment can be seen before the format is known. Both a frame rate and a group
        // rate pass then, and nothing is stored, because it is still open which of the two the
        // value is.
        if (!isSupportedEditRate(r) && !isExpectedIndexEditRate(r))
            report(false, 0x00, 0x0C, "unexpected indexEditRate value");
    } else if (essenceFormatOfContainer(picture_) == ESSENCE_FORMAT_ZKPROXY) {
        // A proxy index counts groups and not frames, so its rate is held against the group rate.
        // It is not stored in editRate_, where it would make the frame rate of the tracks look
        // wrong.
        if (!isExpectedIndexEditRate(r))
            report(false, 0x00, 0x0C, "unexpected indexEditRate value");
    } else if (editRate_.denominator != 0) {
        // For the remaining formats the index runs at the frame rate, so whichever of index
        // segment and track comes first supplies the reference for the other.
        if (!sameRate(editRate_, r))
            report(false, 0x00, 0x0C, "unexpected indexEditRate value");
    } else if (isSupportedEditRate(r)) {
        editRate_ = r;
    } else {
        report(false, 0x00, 0x0C, "unsupported indexEditRate value");
    }
}

void WTQXCrossValidator::checkStartTimecode(std::int64_t tc, std::int64_t origin, std::int64_t duration,
                                            bool drop) {
    // A set calculator_ means that an earlier start time code was accepted. The first call has
    // nothing to compare with, and neither has a call after one that ended early.
    if (calculator_ && tc != startTimecode_)
        report(true, 0x00, 0x0E, "inconsistent startTimecodes");
    // The values of the latest call stay in force, and checkUserStamp measures positions against
    // them. Clearing the flag lets one new stamp finding through for these new values.
    startTimecode_ = tc;
    origin_ = origin;
    duration_ = duration;
    dropFrame_ = drop;
    userStampReported_ = false;
    // File content, not the kit's own call order: a time code before any accepted edit rate, or drop
    // frame at a base that cannot drop, is a finding; the user stamp check then stays off.
    calculator_.reset();
    if (editRate_.denominator == 0) {
        report(false, 0x00, 0x0E, "non-zero frame rate");
        return;
    }
    bool const high = isHighFrameRate(editRate_);
    unsigned const base = roundedTimecodeBase(editRate_, true);
    // Bases of 30 and 60 may drop frames; 24, 25 and 50 may not, as they are no multiples of 30.
    if (drop && (base == 0 || base % 30 != 0)) {
        report(false, 0x00, 0x0C, "valid drop frame rate");
        return;
    }
    // The calculator takes its base as a single byte, so a value above 255 would be cut to a wrong
    // base by the cast below.
    if (base == 0 || base > 255) {
        report(false, 0x00, 0x0E, "non-zero frame rate");
        return;
    }
    calculator_ = createTimecodeCalculator(static_cast<unsigned char>(base), drop, high);
}

void WTQXCrossValidator::checkUserStamp(unsigned char const* stamp, std::int64_t position) {
    // Stamps are compared only within the span of the package: with origin_ 10 and duration_ 100
    // these are positions 10 to 109. A duration_ of -1 means an unknown length and removes the
    // upper limit. Once a finding has been delivered the rest are skipped, so a file whose stamps
    // are all shifted gives one warning and not one for each edit unit.
    if (userStampReported_ || !calculator_ || position < origin_ ||
        (duration_ != -1 && position >= origin_ + duration_))
        return;
    WTQXDefaultMetadata m;
    m.editRate = editRate_;
    m.startTimecode = startTimecode_;
    m.origin = origin_;
    m.dropFrame = dropFrame_;
    std::array<std::uint8_t, 17> const expected =
        timecodeUserStamp(*calculator_, m, static_cast<std::uint32_t>(static_cast<std::uint64_t>(position)));
    unsigned const baseIndex =
        getTimecodeBaseIndex(static_cast<std::uint8_t>(roundedTimecodeBase(editRate_, true)));
    if (stamp[0] != 0x81) {
        // Without a handler nobody has received the finding, so the check stays active.
        if (errorHandler_)
            userStampReported_ = true;
        report(true, 0x00, 0x0E, "expected SMPTE12M userstamp");
        return;
    }
    // Only bytes 1 to 4 come from the incoming stamp. The remaining bytes of given stay zero, so a
    // match also needs zeros at those places in the expected stamp.
    std::array<std::uint8_t, 17> given{};
    given[0] = 0x81;
    given[1] = stamp[1];
    given[2] = baseIndex == 1 ? static_cast<std::uint8_t>(stamp[2] & 0x7F) : stamp[2];
    given[3] = static_cast<std::uint8_t>(stamp[3] & 0x7F);
    // Base index 1 drops only bit 0x40, other bases drop the two top bits: 0xC9 becomes 0x89 in
    // the first case and 0x09 in the second. The expected stamp gets the same masks below, so the
    // dropped bits cannot cause a mismatch.
    given[4] = static_cast<std::uint8_t>(stamp[4] & (baseIndex == 1 ? 0xBF : 0x3F));
    std::array<std::uint8_t, 17> want = expected;
    // The expected stamp carries the field flag where the base puts it; compare on the same bits.
    want[2] = baseIndex == 1 ? static_cast<std::uint8_t>(want[2] & 0x7F) : want[2];
    want[3] = static_cast<std::uint8_t>(want[3] & 0x7F);
    want[4] = static_cast<std::uint8_t>(want[4] & (baseIndex == 1 ? 0xBF : 0x3F));
    if (given != want) {
        if (errorHandler_)
            userStampReported_ = true;
        report(true, 0x00, 0x0E, "inconsistent user stamp and startTimecode");
    }
}

// Returns the learned values to unknown, so that the first values of the next stream become the
// new references. The error handler stays in place.
void WTQXCrossValidator::reset() {
    expected_.clear();
    bodySID_ = indexSID_ = 0;
    editRate_ = MXFRational{0, 0};
    picture_ = KLVKey();
    sound_ = KLVKey();
    startTimecode_ = origin_ = 0;
    // An unknown duration is -1, because 0 would be read as an empty span and switch the user
    // stamp check off.
    duration_ = -1;
    dropFrame_ = false;
    calculator_.reset();
    userStampReported_ = false;
}

// ---- structure validator ----

WTQXStructureValidator::~WTQXStructureValidator() = default;

void WTQXStructureValidator::report(bool warning, unsigned char hi, unsigned char lo,
                                    std::string const& text) {
    reportFinding(errorHandler_, warning, labels::validatorCode(hi, lo), text);
}

void WTQXStructureValidator::runIn(unsigned long length) {
    target_.runIn(length);
}

void WTQXStructureValidator::startStream() {
    headerSeen_ = footerSeen_ = randomIndexSeen_ = inside_ = false;
    // This also wipes what the other validators have learned through the shared state, so
    // startStream has to come before the index, metadata and system events of the same stream.
    cross_.reset();
    target_.startStream();
}

void WTQXStructureValidator::endStream(bool aborted) {
    // Completeness is judged only for a stream that ended normally, between partitions and after a
    // header. An aborted stream may well lack its footer, and reporting that would add nothing.
    if (!aborted && !inside_ && headerSeen_) {
        std::int32_t const f = essenceFormatOfContainer(cross_.getEssenceContainer());
        if (!footerSeen_)
            report(false, 0x00, 0x05, "missing footer partition");
        if ((f == ESSENCE_FORMAT_MPEG_ES || f == ESSENCE_FORMAT_AVC) && !randomIndexSeen_)
            report(false, 0x00, 0x06, "missing random index");
    }
    target_.endStream(aborted);
}

void WTQXStructureValidator::startPartition(KLVKey const& key, MXFPartitionValue const& value,
                                            unsigned long packLength) {
    // Assertions guard the order in which the caller sends events, while defects in the file go to
    // report(). Each partition must be ended before the next one starts.
    util::assertion_check(!inside_, "valid state change, entering MXF partition");
    inside_ = true;
    // This comes first because the format it settles decides which KAG, pattern and SID rules
    // apply below.
    cross_.checkEssenceContainers(value.essenceContainers);
    std::int32_t const f = essenceFormatOfContainer(cross_.getEssenceContainer());
    if (f == ESSENCE_FORMAT_ZKPROXY) {
        if (value.kagSize != 0)
            report(false, 0x00, 0x07, "unsupported KAG value");
    } else if (f != ESSENCE_FORMAT_UNSET) {
        // 512 and 1024 pass, while 0, 1 and 700 are reported.
        if (value.kagSize == 0 || value.kagSize % 512 != 0)
            report(false, 0x00, 0x07, "unsupported KAG value");
    }
    // Applies to any format. Zero is ruled out first, since it would be a division by zero. With a
    // grid of 512, a partition at 1024 is aligned and one at 1000 is not.
    if (value.kagSize != 0 && value.thisPartition % value.kagSize != 0)
        report(false, 0x00, 0x07, "incorrect KLV alignment");
    cross_.checkOperationalPattern(value.operationalPattern);
    util::assertion_check(isValidPartitionKey(key), "valid partition key");
    bool const d10OrDV = f == ESSENCE_FORMAT_D10 || f == ESSENCE_FORMAT_DV;
    bool const bodied = f == ESSENCE_FORMAT_MPEG_ES || f == ESSENCE_FORMAT_Z83RAW || f == ESSENCE_FORMAT_AVC;
    switch (key[13]) {
    case 0x02:
        headerSeen_ = true;
        headerKey_ = key;
        if (key[14] != 0x04)
            report(true, 0x00, 0x04, "open or incomplete partition status");
        // The limit is 5 MiB less 512 bytes: 5242880 - 512 = 5242368.
        if (value.headerByteCount > 5242368)
            report(false, 0x00, 0x08, "unsupported headerByteCount value");
        // D10 and DV files are not expected to have body partitions, so the header pack is where
        // their two SIDs are learned, and both must be non-zero.
        if (d10OrDV) {
            cross_.checkBodySID(value.bodySID);
            cross_.checkIndexSID(value.indexSID);
        }
        break;
    case 0x03:
        if (d10OrDV || f == ESSENCE_FORMAT_Z83RAW || f == ESSENCE_FORMAT_AVC)
            report(false, 0x00, 0x03, "unexpected body partition");
        if (bodied) {
            // Repeated header metadata in a body partition is only a warning.
            if (value.headerByteCount != 0)
                report(true, 0x00, 0x08, "non-zero headerByteCount value");
            cross_.checkBodySID(value.bodySID);
            // A zero index SID is normal for a partition without index segments. It is held back
            // here because checkIndexSID would report it.
            if (value.indexSID != 0)
                cross_.checkIndexSID(value.indexSID);
        }
        break;
    default:
        if (footerSeen_)
            report(false, 0x00, 0x03, "unexpected footer partition");
        footerSeen_ = true;
        if (d10OrDV) {
            // A footer before any header is a finding about the file, not a broken call order.
            if (!isValidPartitionKey(headerKey_))
                report(false, 0x00, 0x03, "valid partition key");
            else if ((headerKey_[14] == 0x02 || headerKey_[14] == 0x04) && value.indexSID != 0)
                report(true, 0x00, 0x0A, "non-zero indexSID value");
        }
        if (bodied && value.indexSID != 0)
            cross_.checkIndexSID(value.indexSID);
        break;
    }
    // The event is forwarded whatever was found: findings are reported beside the stream and do
    // not hold it up. Only a failed assertion keeps it from the target.
    target_.startPartition(key, value, packLength);
}

void WTQXStructureValidator::endPartition(KLVKey const& key) {
    util::assertion_check(inside_, "valid state change, leaving MXF partition");
    inside_ = false;
    target_.endPartition(key);
}

void WTQXStructureValidator::randomIndex(MXFRandomIndex const& index) {
    // The random index lies outside the partitions, so the last one must have been ended before
    // this call.
    util::assertion_check(!inside_, "valid state, between MXF partitions");
    randomIndexSeen_ = true;
    target_.randomIndex(index);
}

// ---- index validator ----

WTQXIndexValidator::~WTQXIndexValidator() = default;

void WTQXIndexValidator::handle(MXFIndexTableSegment const& segment) {
    // For formats other than the proxy, this rate becomes the reference edit rate if none is known
    // yet, so an index segment read before the header metadata can decide what the tracks are
    // compared with.
    cross_.checkIndexEditRate(segment.indexEditRate);
    cross_.checkBodySID(segment.bodySID);
    cross_.checkIndexSID(segment.indexSID);
    target_.handle(segment);
}

// ---- system validator ----

WTQXSystemValidator::~WTQXSystemValidator() = default;

void WTQXSystemValidator::systemMetadata(MXFSDTICPSystemMetadata const& m) {
    // Bit 0x10 of the bitmap tells that a user stamp is present, so the stamp bytes are looked at
    // only when it is set.
    if (m.systemMetadataBitmap & 0x10) {
        cross_.checkUserStamp(m.userDateTimeStamp.data(), position_);
    } else if (errorHandler_ && !missingReported_) {
        // Reported once, since a file without stamps usually lacks them in every edit unit.
        missingReported_ = true;
        reportFinding(errorHandler_, true, labels::validatorCode(0x00, 0x0E), "user stamp not present");
    }
    target_.systemMetadata(m);
}

void WTQXSystemValidator::startEssence(unsigned long n) {
    // The structure handler is optional. Without it this event and the similar ones below end
    // here.
    if (structure_)
        structure_->startEssence(n);
}
void WTQXSystemValidator::endEssence() {
    if (structure_)
        structure_->endEssence();
}
void WTQXSystemValidator::startEditUnit() {
    if (structure_)
        structure_->startEditUnit();
}
void WTQXSystemValidator::endEditUnit() {
    // Counted even when there is no structure handler, because checkUserStamp needs the position.
    // The count moves on at the end of a unit, so system metadata that arrives within a unit sees
    // that unit's own number.
    ++position_;
    if (structure_)
        structure_->endEditUnit();
}
void WTQXSystemValidator::startSlice() {
    if (structure_)
        structure_->startSlice();
}
void WTQXSystemValidator::endSlice() {
    if (structure_)
        structure_->endSlice();
}
void WTQXSystemValidator::startCBEDelta(unsigned long n) {
    if (structure_)
        structure_->startCBEDelta(n);
}
void WTQXSystemValidator::endCBEDelta() {
    if (structure_)
        structure_->endCBEDelta();
}
void WTQXSystemValidator::startVBEDelta(unsigned long n) {
    if (structure_)
        structure_->startVBEDelta(n);
}
void WTQXSystemValidator::endVBEDelta() {
    if (structure_)
        structure_->endVBEDelta();
}

// ---- header-metadata validator ----

WTQXMetadataValidator::~WTQXMetadataValidator() = default;

void WTQXMetadataValidator::missing(bool warning, std::string const& what) {
    reportFinding(errorHandler_, warning, labels::validatorCode(0x00, 0x0B), "missing " + what);
}

void WTQXMetadataValidator::value(bool warning, std::string const& what) {
    reportFinding(errorHandler_, warning, labels::validatorCode(0x00, 0x0C), "unexpected " + what + " value");
}

// A count finding made here is always a warning. Where a wrong count has to be an error, as for
// the essence container data, the caller uses reportFinding directly.
void WTQXMetadataValidator::count(std::string const& what) {
    reportFinding(errorHandler_, true, labels::validatorCode(0x00, 0x0C), "unexpected " + what + " count");
}

void WTQXMetadataValidator::model(MXFModelObjects const& objects) {
    // Validation comes before forwarding, so the findings are out before the target starts to work
    // on the objects.
    validate(objects);
    target_.model(objects);
}

namespace {

// Extra data tracks and sound tracks of a file package of essence format f with t tracks.
std::pair<std::size_t, std::size_t> trackLayout(std::int32_t f, std::size_t t) {
    switch (f) {
    case ESSENCE_FORMAT_D10:
        return {0, 1};
    case ESSENCE_FORMAT_DV:
        return {1, 4};
    case ESSENCE_FORMAT_ZKPROXY:
        return {0, 4};
    case ESSENCE_FORMAT_MPEG_ES:
    case ESSENCE_FORMAT_Z83RAW:
    case ESSENCE_FORMAT_AVC:
        if (t == 2)
            return {0, 0};
        if (t == 3)
            return {1, 0};
        // Time code and picture take two tracks, and an odd total means that there is one data
        // track as well. t = 6 gives no data and 4 sound tracks; t = 7 gives 1 data and 4 sound
        // tracks.
        if (t >= 5 && t <= 19)
            return {t % 2, t % 2 ? t - 3 : t - 2};
        // For t = 4 this is the right split, two sound tracks beside time code and picture. Totals
        // such as 1 or 20 get it too; the expected 4 tracks then differ from the real number, and
        // checkPackage reports the count.
        return {0, 2};
    default:
        return {0, 0};
    }
}

bool isFullFrameLayout(unsigned char layout) {
    return layout == 0;
}

} // namespace

// Walks from the Preface over the content storage and the packages down to the descriptors.
// Without a Preface or a content storage nothing further can be reached, so the walk ends there;
// most other gaps are reported and the walk goes on with what exists. Containers, SIDs, edit rate
// and time code go into the shared state, against which index segments and system items can then
// be checked.
void WTQXMetadataValidator::validate(MXFModelObjects const& objects) {
    boost::shared_ptr<Preface> preface;
    // The Preface must be the first object; one further back in the list counts as missing.
    if (!objects.empty())
        preface = boost::dynamic_pointer_cast<Preface>(objects.front());
    if (!preface) {
        missing(false, "Preface");
        return;
    }
    if (preface->getVersion() != 0x0102 && preface->getVersion() != 0x0103)
        value(false, "Preface.version");
    cross_.checkEssenceContainers(preface->getEssenceContainers());
    cross_.checkOperationalPattern(preface->getOperationalPattern());
    if (preface->getIdentificationCount() == 0)
        missing(false, "Preface.identifications");
    else if (preface->getIdentificationCount() != 1)
        count("Preface.identifications");
    boost::shared_ptr<ContentStorage> storage = preface->getContentStorage();
    if (!storage) {
        missing(false, "Preface.contentStorage");
        return;
    }
    if (storage->getPackageCount() != 2)
        count("ContentStorage.packages");
    unsigned long const ecdCount =
        storage->hasEssenceContainerData() ? storage->getEssenceContainerDataCount() : 0;
    if (ecdCount != 1)
        reportFinding(errorHandler_, false, labels::validatorCode(0x00, 0x0C),
                      "unexpected ContentStorage.essenceContainerData count");
    boost::shared_ptr<SourcePackage> source;
    boost::shared_ptr<MaterialPackage> material;
    // The first package of each kind is the one examined. Further ones show only through the
    // package count above.
    for (unsigned long i = 0; i < storage->getPackageCount(); ++i) {
        boost::shared_ptr<GenericPackage> p = storage->getPackageAt(i);
        if (!source)
            source = boost::dynamic_pointer_cast<SourcePackage>(p);
        if (!material)
            material = boost::dynamic_pointer_cast<MaterialPackage>(p);
    }
    if (!source)
        missing(false, "SourcePackage");
    // 0/0 and -1 mean unknown and remain if there is no source package or its first track is not a
    // timeline track.
    MXFRational rate{0, 0};
    std::int64_t origin = 0, duration = -1;
    if (source) {
        if (ecdCount > 0) {
            boost::shared_ptr<EssenceContainerData> ecd = storage->getEssenceContainerDataAt(0);
            if (!ecd) {
                missing(false, "ContentStorage.essenceContainerData");
            } else {
                if (ecd->getLinkedPackageUID() != source->getPackageUID())
                    reportFinding(
                        errorHandler_, true, labels::validatorCode(0x00, 0x0C),
                        "inconsistent EssenceContainerData.linkedPackageUID and SourcePackage.packageUID");
                cross_.checkBodySID(ecd->getBodySID());
                if (!ecd->hasIndexSID())
                    missing(true, "EssenceContainerData.indexSID");
                else
                    cross_.checkIndexSID(ecd->getIndexSID());
            }
        }
        if (source->getTrackCount() > 0) {
            if (auto first = boost::dynamic_pointer_cast<TimelineTrack>(source->getTrackAt(0))) {
                // The first source track supplies the values to which the other tracks are held:
                // rate and duration for both packages, the origin for the source package alone.
                origin = first->getOrigin();
                rate = first->getEditRate();
                if (!first->getSegment()) {
                    missing(false, "Track.segment");
                } else if (!first->getSegment()->hasDuration()) {
                    missing(true, "Component.duration");
                } else {
                    duration = first->getSegment()->getDuration();
                }
                // This must precede the package checks, because checkStartTimecode can build its
                // calculator only from an accepted edit rate.
                cross_.checkEditRate(rate);
            }
        }
    }
    std::int32_t const f = essenceFormatOfContainer(cross_.getEssenceContainer());
    // The expected layout partly follows from the source package's own track count. For the MPEG,
    // RAW and AVC formats totals from 2 to 19 therefore fit by construction, while the fixed
    // layouts demand 3 tracks for D10, 7 for DV and 6 for the proxy format.
    std::pair<std::size_t, std::size_t> const layout = trackLayout(f, source ? source->getTrackCount() : 0);
    std::size_t const a = layout.first, b = layout.second;
    std::size_t const n = 2 + b + a;
    bool const ancCapable =
        f == ESSENCE_FORMAT_MPEG_ES || f == ESSENCE_FORMAT_Z83RAW || f == ESSENCE_FORMAT_AVC;
    // DV has a data track in its layout but is not asked for an ancillary data descriptor. Its 7
    // tracks thus go with 1 picture and 4 sound sub-descriptors, 5 in all.
    std::size_t const anc = ancCapable ? a : 0;

    UMID fresh;
    // The material package has the source's tracks plus one static track for each descriptive
    // metadata scheme, starts at origin 0 and refers to the source package. It is checked before
    // the source package, so that the shared state ends up with the source's origin, against which
    // the user stamps are measured.
    if (!material)
        missing(false, "MaterialPackage");
    else
        checkPackage(*material, Expect{n + preface->getDMSchemes().size(), b, preface->getDMSchemes().size(),
                                       rate, 0, duration, source ? source->getPackageUID() : fresh});
    if (!source)
        return;
    // The 32 zero bytes say that the clips of the source package lead to no further package.
    checkPackage(*source, Expect{n, b, 0, rate, origin, duration, UMID(std::vector<unsigned char>(32, 0))});

    boost::shared_ptr<GenericDescriptor> g = source->getDescriptor();
    auto multiple = boost::dynamic_pointer_cast<MultipleDescriptor>(g);
    boost::shared_ptr<PictureDescriptor> picture;
    if (multiple) {
        if (multiple->getSubDescriptorCount() != b + 1 + anc)
            count("MultipleDescriptor.subDescriptors");
        // D10 holds picture and sound in one container, so even its MultipleDescriptor names that
        // container.
        checkFileDescriptor(*multiple, rate,
                            f == ESSENCE_FORMAT_D10 ? cross_.getEssenceContainer() : MULTIPLE_ESSENCE);
        // Stops at the first picture descriptor, wherever it stands among the sub-descriptors.
        for (unsigned long i = 0; i < multiple->getSubDescriptorCount() && !picture; ++i)
            picture = boost::dynamic_pointer_cast<PictureDescriptor>(multiple->getSubDescriptorAt(i));
    } else {
        picture = boost::dynamic_pointer_cast<PictureDescriptor>(g);
    }
    Timing const timing{rate, origin, duration, f};
    if (!picture)
        missing(false, "PictureDescriptor");
    else if (f == ESSENCE_FORMAT_MPEG_ES || f == ESSENCE_FORMAT_AVC)
        checkMPEGPicture(*picture, timing);
    else
        checkCommonPicture(*picture, timing);
    if (!multiple)
        return;
    std::size_t const m = b + 1 + anc;
    if (b != 0) {
        boost::shared_ptr<SoundDescriptor> s;
        for (unsigned long i = 0; i < multiple->getSubDescriptorCount() && !s; ++i)
            s = boost::dynamic_pointer_cast<SoundDescriptor>(multiple->getSubDescriptorAt(i));
        if (!s) {
            missing(false, "SoundDescriptor");
        } else if (f == ESSENCE_FORMAT_D10) {
            checkD10Sound(*s, rate);
        } else if (f == ESSENCE_FORMAT_DV || f == ESSENCE_FORMAT_MPEG_ES || f == ESSENCE_FORMAT_Z83RAW) {
            // The sample size of the first sound descriptor becomes the reference for the others.
            // A file that mixes 16 and 24 bits is therefore reported even where the format allows
            // either size on its own.
            unsigned const q = s->getQuantizationBits();
            if ((f == ESSENCE_FORMAT_DV && q != 16) || (f == ESSENCE_FORMAT_Z83RAW && q != 24) ||
                (f == ESSENCE_FORMAT_MPEG_ES && q != 16 && q != 24))
                value(false, "SoundDescriptor.quantizationBits");
            std::size_t found = 0;
            // Only the first m sub-descriptors are searched; with 4 sound tracks and ancillary
            // data m is 4 + 1 + 1 = 6. Surplus ones were already reported by the count above.
            unsigned long const limit = std::min<unsigned long>(multiple->getSubDescriptorCount(), m);
            for (unsigned long i = 0; i < limit; ++i)
                if (auto aes =
                        boost::dynamic_pointer_cast<AES3AudioDescriptor>(multiple->getSubDescriptorAt(i))) {
                    ++found;
                    checkAES3Sound(*aes, rate, q);
                }
            if (found != b)
                missing(false, "AES3AudioDescriptor");
        } else if (f == ESSENCE_FORMAT_ZKPROXY) {
            std::size_t found = 0;
            unsigned long const limit = std::min<unsigned long>(multiple->getSubDescriptorCount(), m);
            for (unsigned long i = 0; i < limit; ++i)
                if (auto sound =
                        boost::dynamic_pointer_cast<SoundDescriptor>(multiple->getSubDescriptorAt(i))) {
                    ++found;
                    checkProxySound(*sound, rate);
                }
            if (found != b)
                missing(false, "SoundDescriptor");
        }
    }
    if (anc) {
        boost::shared_ptr<ANCDataDescriptor> d;
        for (unsigned long i = 0; i < multiple->getSubDescriptorCount() && !d; ++i)
            d = boost::dynamic_pointer_cast<ANCDataDescriptor>(multiple->getSubDescriptorAt(i));
        if (!d)
            missing(false, "ANCDataDescriptor");
        else
            checkFileDescriptor(*d, rate, ANC_DATA);
    }
}

// Used for a track's sequence and again for the component inside it, so one wrong duration in a
// file can show up twice. A wrong data definition is an error, while a missing or different
// duration is only a warning.
void WTQXMetadataValidator::checkComponent(Component const& c, KLVKey const& definition,
                                           std::int64_t duration) {
    if (c.getDataDefinition() != definition)
        value(false, "Component.dataDefinition");
    if (!c.hasDuration())
        missing(true, "Component.duration");
    else if (c.getDuration() != duration)
        value(true, "Component.duration");
}

// The place of a track in the package, not its ID, decides what it has to be. A track of the wrong
// type is reported and skipped, so the tracks after it are still examined.
void WTQXMetadataValidator::checkPackage(GenericPackage const& p, Expect const& e) {
    if (p.getTrackCount() != e.tracks)
        count("GenericPackage.tracks");
    // Only tracks that are both present and expected are compared; the difference has just been
    // reported as a count.
    std::size_t const limit = std::min<std::size_t>(p.getTrackCount(), e.tracks);
    for (std::size_t i = 0; i < limit; ++i) {
        boost::shared_ptr<Track> track = p.getTrackAt(i);
        // With e.tracks 8, e.sound 4 and e.dm 1, track 0 is time code, 1 is picture, 2 to 5 are
        // sound, 6 is data and 7 is the static descriptive track.
        if (i < e.tracks - e.dm) {
            auto timeline = boost::dynamic_pointer_cast<TimelineTrack>(track);
            if (!timeline) {
                missing(false, "TimelineTrack");
                continue;
            }
            KLVKey const definition = i == 0            ? TIMECODE12M_DATA_DEFINITION
                                      : i == 1          ? PICTURE_DATA_DEFINITION
                                      : i < e.sound + 2 ? SOUND_DATA_DEFINITION
                                                        : DATA_DATA_DEFINITION;
            if (timeline->getOrigin() != e.origin)
                value(true, "TimelineTrack.origin");
            if (!rationalEquals(timeline->getEditRate(), e.rate))
                value(true, "TimelineTrack.editRate");
            boost::shared_ptr<Segment> segment = timeline->getSegment();
            if (!segment) {
                missing(false, "Track.segment");
                continue;
            }
            checkComponent(*segment, definition, e.duration);
            auto sequence = boost::dynamic_pointer_cast<Sequence>(segment);
            if (!sequence) {
                missing(false, "Sequence");
                continue;
            }
            if (sequence->getComponentCount() != 1)
                count("Sequence.component");
            if (sequence->getComponentCount() == 0)
                continue;
            boost::shared_ptr<Component> first = sequence->getComponentAt(0);
            if (definition == TIMECODE12M_DATA_DEFINITION) {
                auto tc = boost::dynamic_pointer_cast<TimecodeComponent>(first);
                if (!tc) {
                    missing(false, "TimecodeComponent");
                    continue;
                }
                checkComponent(*tc, definition, e.duration);
                // Adding 0.5 and cutting off the fraction rounds to the nearest whole number:
                // 30000/1001 gives 30 and 24000/1001 gives 24. An unknown rate gives 0 instead of
                // a division by zero.
                unsigned const rounded =
                    e.rate.denominator
                        ? static_cast<unsigned>(double(e.rate.numerator) / e.rate.denominator + 0.5) & 0xFFFF
                        : 0;
                if (tc->getRoundedTimecodeBase() != rounded)
                    value(false, "TimecodeComponent.roundedTimecodeBase");
                cross_.checkStartTimecode(tc->getStartTimecode(), e.origin, e.duration, tc->getDropFrame());
            } else {
                auto clip = boost::dynamic_pointer_cast<SourceClip>(first);
                if (!clip) {
                    missing(false, "SourceClip");
                    continue;
                }
                checkComponent(*clip, definition, e.duration);
                UMID const zero(std::vector<unsigned char>(32, 0));
                if (clip->getSourcePackageID() != e.source)
                    value(true, "SourceReference.sourcePackageID");
                // A clip that leads to no package must name track 0. Any other clip must name the
                // ID of the track it sits in, so material and source package have to number their
                // matching tracks alike.
                if (clip->getSourceTrackID() != (e.source == zero ? 0u : timeline->getTrackID()))
                    value(true, "SourceReference.sourceTrackID");
                if (clip->getStartPosition() != 0)
                    value(true, "SourceClip.startPosition");
            }
        } else {
            auto track0 = boost::dynamic_pointer_cast<StaticTrack>(track);
            if (!track0) {
                missing(false, "StaticTrack");
                continue;
            }
            boost::shared_ptr<Segment> segment = track0->getSegment();
            if (!segment) {
                missing(false, "Track.segment");
                continue;
            }
            if (segment->getDataDefinition() != DESCRIPTIVE_METADATA_DATA_DEFINITION)
                value(false, "Component.dataDefinition");
            // A static track has no time line, so here the presence of a duration is the finding
            // and not its absence.
            if (segment->hasDuration())
                reportFinding(errorHandler_, true, labels::validatorCode(0x00, 0x0D),
                              "unexpected Component.duration");
            checkDMSequence(*segment);
        }
    }
}

// The descriptive-metadata track's one DM segment, with the text-based framework that carries the
// UTF-8 document. An empty list entry or reference counts as missing.
void WTQXMetadataValidator::checkDMSequence(Segment const& segment) {
    // The pointer form of the cast yields null for another segment type, which becomes a finding
    // and not an exception.
    auto const* sequence = dynamic_cast<Sequence const*>(&segment);
    if (!sequence) {
        missing(false, "Sequence");
        return;
    }
    if (sequence->getComponentCount() != 1)
        count("Sequence.component");
    boost::shared_ptr<DMSegment> dm;
    // A surplus of components has only been warned about, and the first one is still examined. An
    // empty sequence leaves dm null and ends as a missing segment.
    if (sequence->getComponentCount() > 0)
        dm = boost::dynamic_pointer_cast<DMSegment>(sequence->getComponentAt(0));
    if (!dm) {
        missing(false, "DMSegment");
        return;
    }
    boost::shared_ptr<DescriptiveMetadataFramework> const framework =
        dm->hasDMFramework() ? dm->getDMFramework() : boost::shared_ptr<DescriptiveMetadataFramework>();
    if (!framework) {
        missing(false, "DMFramework");
        return;
    }
    auto text = boost::dynamic_pointer_cast<TextBasedDMFramework>(framework);
    if (!text) {
        missing(false, "DMFramework");
        return;
    }
    if (!boost::dynamic_pointer_cast<UTF8TextBasedSet>(text->getTextBasedObject()))
        missing(false, "TextBasedObject");
}

void WTQXMetadataValidator::checkFileDescriptor(FileDescriptor const& d, MXFRational const& rate,
                                                KLVKey const& container) {
    // The sound checks pass 0/0 to switch this comparison off, because their sample rate may also
    // equal the audio sampling rate, and they test both possibilities themselves.
    if (rate.denominator != 0 && !rationalEquals(d.getSampleRate(), rate))
        value(true, "FileDescriptor.sampleRate");
    if (d.getEssenceContainer() != container)
        value(false, "FileDescriptor.essenceContainer");
}

void WTQXMetadataValidator::checkD10Sound(SoundDescriptor const& s, MXFRational const& rate) {
    checkFileDescriptor(s, MXFRational{0, 0}, cross_.getSoundEssenceContainer());
    if (!rationalEquals(s.getSampleRate(), rate) &&
        !rationalEquals(s.getSampleRate(), s.getAudioSamplingRate()))
        value(true, "FileDescriptor.sampleRate");
    // The denominator is tested separately so that a rate of 0/0 is reported whatever the
    // comparison makes of it.
    if (s.getAudioSamplingRate().denominator == 0 ||
        !rationalEquals(s.getAudioSamplingRate(), MXFRational{48000, 1}))
        value(false, "SoundDescriptor.audioSamplingRate");
    if (!s.hasAudioReferenceLevel())
        missing(true, "SoundDescriptor.audioReferenceLevel");
    unsigned const channels = s.getChannelCount(), bits = s.getQuantizationBits();
    if (channels != 4 && channels != 8)
        value(false, "SoundDescriptor.channelCount");
    // Four channels go with 24 bits and eight with 16. Four channels at 16 bits are only a
    // warning, as the comparison passed as first argument is then true; four at 20 or eight at 24
    // are errors.
    if (channels == 4 && bits != 24)
        value(bits == 16, "SoundDescriptor.quantizationBits");
    if (channels == 8 && bits != 16)
        value(false, "SoundDescriptor.quantizationBits");
}

void WTQXMetadataValidator::checkAES3Sound(AES3AudioDescriptor const& s, MXFRational const& rate,
                                           unsigned bits) {
    checkFileDescriptor(s, MXFRational{0, 0}, cross_.getSoundEssenceContainer());
    if (!rationalEquals(s.getSampleRate(), rate) &&
        !rationalEquals(s.getSampleRate(), s.getAudioSamplingRate()))
        value(true, "FileDescriptor.sampleRate");
    if (!rationalEquals(s.getAudioSamplingRate(), MXFRational{48000, 1}) &&
        !rationalEquals(s.getAudioSamplingRate(), MXFRational{96000, 1}))
        value(false, "SoundDescriptor.audioSamplingRate");
    if (!s.hasAudioReferenceLevel())
        missing(true, "SoundDescriptor.audioReferenceLevel");
    // Each AES3 descriptor stands for one mono track; validate() compares the number of these
    // descriptors with the number of sound tracks.
    if (s.getChannelCount() != 1)
        value(false, "SoundDescriptor.channelCount");
    if (s.getQuantizationBits() != bits)
        value(false, "SoundDescriptor.quantizationBits");
    if (!s.hasChannelStatusDataMode())
        missing(true, "AES3AudioDescriptor.channelStatusDataMode");
    if (!s.hasFixedChannelStatusData())
        missing(true, "AES3AudioDescriptor.fixedChannelStatusData");
}

namespace {

// Layouts 1 to 4 count as field based and layout 0 as full frame. A value above 4 is neither, so
// it meets neither the field rules nor the rule about even durations.
bool isFieldLayout(unsigned char layout) {
    return layout >= 1 && layout <= 4;
}

// The MPEG-4 studio profile codings the builder writes, levels E2 to EC; byte 7 does not count.
bool isStudioProfileCoding(KLVKey const& k) {
    static unsigned char const prefix[15] = {0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x00,
                                             0x04, 0x01, 0x02, 0x02, 0x01, 0x20, 0x10};
    for (std::size_t i = 0; i < 15; ++i)
        if (i != 7 && k[i] != prefix[i])
            return false;
    return k[15] >= 0x02 && k[15] <= 0x06;
}

} // namespace

// For optional properties whose absence is only worth a warning. The caller passes the has-flag,
// so an absent value is never read.
void WTQXMetadataValidator::present(bool has, char const* what) {
    if (!has)
        missing(true, what);
}

void WTQXMetadataValidator::checkCommonPicture(PictureDescriptor const& p, Timing const& t) {
    checkFileDescriptor(p, t.rate, cross_.getEssenceContainer());
    present(p.hasPictureEssenceCoding(), "PictureDescriptor.pictureEssenceCoding");
    // For the proxy format only the container, the sample rate and the presence of a coding label
    // are checked.
    if (t.format == ESSENCE_FORMAT_ZKPROXY)
        return;
    bool const raw = t.format == ESSENCE_FORMAT_Z83RAW;
    // The second-field offsets and the field dominance are asked for only if the picture is made
    // up of fields.
    bool const fields = isFieldLayout(p.getFrameLayout());
    if (!raw)
        present(p.hasSignalStandard(), "PictureDescriptor.signalStandard");
    if (fields)
        present(p.hasStoredF2Offset(), "PictureDescriptor.storedF2Offset");
    present(p.hasSampledWidth(), "PictureDescriptor.sampledWidth");
    present(p.hasSampledHeight(), "PictureDescriptor.sampledHeight");
    present(p.hasSampledXOffset(), "PictureDescriptor.sampledXOffset");
    present(p.hasSampledYOffset(), "PictureDescriptor.sampledYOffset");
    present(p.hasDisplayHeight(), "PictureDescriptor.displayHeight");
    present(p.hasDisplayWidth(), "PictureDescriptor.displayWidth");
    present(p.hasDisplayXOffset(), "PictureDescriptor.displayXOffset");
    present(p.hasDisplayYOffset(), "PictureDescriptor.displayYOffset");
    if (fields)
        present(p.hasDisplayF2Offset(), "PictureDescriptor.displayF2Offset");
    if (!raw) {
        present(p.hasCaptureGamma(), "PictureDescriptor.captureGamma");
        present(p.hasImageAlignmentOffset(), "PictureDescriptor.imageAlignmentOffset");
        present(p.hasImageStartOffset(), "PictureDescriptor.imageStartOffset");
        present(p.hasImageEndOffset(), "PictureDescriptor.imageEndOffset");
    }
    if (fields)
        present(p.hasFieldDominance(), "PictureDescriptor.fieldDominance");
    bool const studio = p.hasPictureEssenceCoding() && isStudioProfileCoding(p.getPictureEssenceCoding());
    // A studio profile picture may have an RGBA descriptor instead, so CDCI is not demanded here;
    // checkMPEGPicture accepts either kind when it finds an MPEG-4 sub-descriptor.
    if (!studio && !raw) {
        auto const* cdci = dynamic_cast<CDCIPictureDescriptor const*>(&p);
        if (!cdci) {
            missing(false, "CDCIPictureDescriptor");
        } else {
            present(cdci->hasColourSiting(), "CDCIPictureDescriptor.colourSiting");
            present(cdci->hasReversedByteOrder(), "CDCIPictureDescriptor.reversedByteOrder");
            present(cdci->hasPaddingBits(), "CDCIPictureDescriptor.paddingBits");
            present(cdci->hasBlackReferenceLevel(), "CDCIPictureDescriptor.blackReferenceLevel");
            present(cdci->hasWhiteReferenceLevel(), "CDCIPictureDescriptor.whiteReferenceLevel");
            present(cdci->hasColourRange(), "CDCIPictureDescriptor.colourRange");
        }
    }
    // At high frame rates a full-frame picture must start at an even origin and last an even
    // number of frames. The unknown duration has to be excluded by name, since -1 % 2 is -1 in C++
    // and would count as odd.
    if (isFullFrameLayout(p.getFrameLayout()) && t.rate.denominator != 0 && isHighFrameRate(t.rate)) {
        if (t.duration != -1 && t.duration % 2 != 0)
            reportFinding(errorHandler_, false, labels::validatorCode(0x01, 0x01), "unexpected odd duration");
        if (t.origin % 2 != 0)
            reportFinding(errorHandler_, false, labels::validatorCode(0x01, 0x01), "unexpected odd origin");
    }
}

// Called for MPEG-4 pictures with an RGBA descriptor. Two component orders are accepted, each
// closed by a zero code, and the three components must have equal depth. The second order also
// fixes the signal standard and the transfer characteristic, though only where these properties
// are present.
void WTQXMetadataValidator::checkRGBA(RGBAPictureDescriptor const& d) {
    RGBALayout const layout = d.getPixelLayout();
    RGBAComponent const* c = layout.components;
    if (c[0].depth != c[1].depth || c[1].depth != c[2].depth)
        value(false, "RGBAPictureDescriptor.pixelLayout.components.size");
    bool const gbr = c[0].code == 'G' && c[1].code == 'B' && c[2].code == 'R' && c[3].code == 0;
    bool const xyz = c[0].code == 0xD9 && c[1].code == 0xDA && c[2].code == 0xD8 && c[3].code == 0;
    if (!gbr && !xyz)
        value(false, "RGBAPictureDescriptor.pixelLayout.components.code");
    if (!xyz)
        return;
    if (d.hasSignalStandard() && d.getSignalStandard() != 7)
        value(false, "RGBAPictureDescriptor.signalStandard");
    if (d.hasCaptureGamma() && d.getCaptureGamma() != DCDM_TRANSFER_CHARACTERISTICS)
        value(false, "RGBAPictureDescriptor.captureGamma");
}

// The sample rate may be the edit rate or the audio sampling rate, as for the other sound
// descriptors: the builder writes the edit rate under version 0x0102 and 8000/1 under 0x0103.
void WTQXMetadataValidator::checkProxySound(SoundDescriptor const& s, MXFRational const& rate) {
    checkFileDescriptor(s, MXFRational{0, 0}, cross_.getSoundEssenceContainer());
    // With an unknown edit rate there is nothing to compare, so the sample rate is then left
    // unchecked.
    if (rate.denominator != 0 && !rationalEquals(s.getSampleRate(), rate) &&
        !rationalEquals(s.getSampleRate(), s.getAudioSamplingRate()))
        value(true, "FileDescriptor.sampleRate");
    if (!rationalEquals(s.getAudioSamplingRate(), MXFRational{8000, 1}))
        value(false, "SoundDescriptor.audioSamplingRate");
    if (s.getChannelCount() != 2)
        value(false, "SoundDescriptor.channelCount");
    if (s.getQuantizationBits() != 8)
        value(false, "SoundDescriptor.quantizationBits");
}

// Works in three stages. It first decides from the coding label which descriptors must be there,
// then gathers bit rate, profile and sampling from those it finds, and at last computes the coding
// label anew from these values and compares it with the one in the file. Where an input is absent,
// the comparison that needs it is skipped.
void WTQXMetadataValidator::checkMPEGPicture(PictureDescriptor const& p, Timing const& t) {
    checkCommonPicture(p, t);
    bool const hasCoding = p.hasPictureEssenceCoding();
    KLVKey const coding = hasCoding ? p.getPictureEssenceCoding() : KLVKey();
    bool const studio = hasCoding && isStudioProfileCoding(coding);
    static unsigned char const avcPrefix[13] = {0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01,
                                                0x0A, 0x04, 0x01, 0x02, 0x02, 0x01};
    // The upper half of byte 13 must be 3, so 0x32 qualifies; the loop below then confirms the
    // common prefix.
    bool avcCoding = hasCoding && (coding[13] >> 4) == 3;
    // Byte 7 is not compared: the builder writes long-GOP codings under registry version 0D and the
    // intra ones under 0A, and both are the kit's own AVC.
    for (std::size_t i = 0; i < 13 && avcCoding; ++i)
        avcCoding = i == 7 || coding[i] == avcPrefix[i];
    auto const* mpeg = dynamic_cast<MPEGVideoDescriptor const*>(&p);
    boost::shared_ptr<AVCVideoSubDescriptor> avc;
    boost::shared_ptr<MPEG4VideoSubDescriptor> mpeg4;
    if (p.hasGenericSubDescriptors())
        for (unsigned long i = 0; i < p.getGenericSubDescriptorCount(); ++i) {
            boost::shared_ptr<SubDescriptor> sub = p.getGenericSubDescriptorAt(i);
            // The first sub-descriptor of each kind is kept and later ones of that kind are
            // ignored.
            if (!avc)
                avc = boost::dynamic_pointer_cast<AVCVideoSubDescriptor>(sub);
            if (!mpeg4)
                mpeg4 = boost::dynamic_pointer_cast<MPEG4VideoSubDescriptor>(sub);
        }
    bool const interlaced = isFieldLayout(p.getFrameLayout());
    unsigned const w = p.hasDisplayWidth() ? p.getDisplayWidth() : 0;
    unsigned const h = p.hasDisplayHeight() ? p.getDisplayHeight() : 0;
    if (avcCoding) {
        // In a field layout the display height is that of one field, so 540 counts as 540 * 2 =
        // 1080. An absent width or height was read as 0 and never makes full HD. The result
        // decides which descriptor an AVC picture must have.
        bool const fullHD = w == 1920 && h * (interlaced ? 2 : 1) == 1080;
        if (fullHD && !mpeg)
            missing(false, "MPEGVideoDescriptor");
        if (!fullHD && !avc)
            missing(false, "AVCVideoSubDescriptor");
    } else if (studio) {
        if (!mpeg && !mpeg4)
            missing(false, "MPEGVideoDescriptor or MPEG4VideoSubDescriptor");
    } else if (!mpeg) {
        missing(false, "MPEGVideoDescriptor");
    }
    std::string name;
    // Values remembered from the descriptors, each with whether it was found.
    struct Kept {
        unsigned value = 0;
        bool set = false;
        // Assigning also marks the value as set, so a stored 0 can be told from a value that was
        // never found.
        Kept& operator=(unsigned v) {
            value = v;
            set = true;
            return *this;
        }
        explicit operator bool() const { return set; }
        unsigned operator*() const { return value; }
    };
    Kept bitRate, profileAndLevel, horizontal, vertical, depth;
    bool hasProfile = false, hasConstraint = false;
    unsigned char profile = 0, constraint = 0;
    auto subsamplingOf = [&](CDCIPictureDescriptor const& d) {
        horizontal = d.getHorizontalSubsampling();
        // Cleared first because this can run twice, for the MPEG and then for the MPEG-4
        // descriptor, and a vertical factor left from the first run must not survive.
        vertical = Kept();
        if (d.hasVerticalSubsampling())
            vertical = d.getVerticalSubsampling();
        depth = d.getComponentDepth();
    };
    if (mpeg) {
        // The blocks run in the order MPEG, MPEG-4, AVC, and the last one found gives its name to
        // the findings further down.
        name = "MPEGVideoDescriptor";
        bool const present[10] = {mpeg->hasSingleSequence(),   mpeg->hasConstantBFrames(),
                                  mpeg->hasCodedContentType(), mpeg->hasLowDelay(),
                                  mpeg->hasClosedGOP(),        mpeg->hasIdenticalGOP(),
                                  mpeg->hasMaxGOP(),           mpeg->hasBPictureCount(),
                                  mpeg->hasBitRate(),          mpeg->hasProfileAndLevel()};
        static char const* const names[10] = {
            "singleSequence", "constantBFrames", "codedContentType", "lowDelay", "closedGOP",
            "identicalGOP",   "maxGOP",          "bPictureCount",    "bitRate",  "profileAndLevel"};
        for (int i = 0; i < 10; ++i) {
            std::string const x = "MPEGVideoDescriptor." + std::string(names[i]);
            // The same list serves both ways: with an AVC coding a property that is present is
            // unexpected, with another coding one that is absent is missing.
            if (avcCoding && present[i])
                reportFinding(errorHandler_, true, labels::validatorCode(0x00, 0x0D), "unexpected " + x);
            else if (!avcCoding && !present[i])
                missing(true, x);
        }
        if (!avcCoding && mpeg->hasBitRate())
            bitRate = mpeg->getBitRate();
        if (!avcCoding && mpeg->hasProfileAndLevel())
            profileAndLevel = mpeg->getProfileAndLevel();
        subsamplingOf(*mpeg);
    }
    if (mpeg4) {
        name = "MPEG4VideoSubDescriptor";
        present(mpeg4->hasSingleSequence(), "MPEG4VideoSubDescriptor.singleSequence");
        present(mpeg4->hasConstantBVOPs(), "MPEG4VideoSubDescriptor.constantBVOPs");
        present(mpeg4->hasCodedContentType(), "MPEG4VideoSubDescriptor.codedContentType");
        present(mpeg4->hasLowDelay(), "MPEG4VideoSubDescriptor.lowDelay");
        present(mpeg4->hasClosedGOV(), "MPEG4VideoSubDescriptor.closedGOV");
        present(mpeg4->hasIdenticalGOV(), "MPEG4VideoSubDescriptor.identicalGOV");
        present(mpeg4->hasMaxGOV(), "MPEG4VideoSubDescriptor.maxGOV");
        present(mpeg4->hasBVOPCount(), "MPEG4VideoSubDescriptor.bVOPCount");
        present(mpeg4->hasBitRate(), "MPEG4VideoSubDescriptor.bitRate");
        present(mpeg4->hasProfileAndLevel(), "MPEG4VideoSubDescriptor.profileAndLevel");
        // A value found here replaces the one taken from the MPEG descriptor.
        if (mpeg4->hasBitRate())
            bitRate = mpeg4->getBitRate();
        if (mpeg4->hasProfileAndLevel())
            profileAndLevel = mpeg4->getProfileAndLevel();
        if (auto const* cdci = dynamic_cast<CDCIPictureDescriptor const*>(&p)) {
            subsamplingOf(*cdci);
        } else if (auto const* rgba = dynamic_cast<RGBAPictureDescriptor const*>(&p)) {
            // RGB components are not subsampled, so both factors are 1, and the first component's
            // depth stands for all three.
            horizontal = 1u;
            vertical = 1u;
            depth = unsigned(rgba->getPixelLayout().components[0].depth);
            checkRGBA(*rgba);
        } else {
            missing(false, "CDCIPictureDescriptor or RGBAPictureDescriptor");
        }
    }
    if (avc) {
        name = "AVCVideoSubDescriptor";
        present(avc->hasConstantBPicture(), "AVCVideoSubDescriptor.constantBPicture");
        present(avc->hasCodedContentKind(), "AVCVideoSubDescriptor.codedContentKind");
        present(avc->hasClosedGOP(), "AVCVideoSubDescriptor.closedGOP");
        present(avc->hasIdenticalGOP(), "AVCVideoSubDescriptor.identicalGOP");
        present(avc->hasMaxGOP(), "AVCVideoSubDescriptor.maxGOP");
        present(avc->hasBPictureCount(), "AVCVideoSubDescriptor.bPictureCount");
        present(avc->hasMaximumBitRate(), "AVCVideoSubDescriptor.maximumBitRate");
        present(avc->hasProfile(), "AVCVideoSubDescriptor.profile");
        present(avc->hasProfileConstraint(), "AVCVideoSubDescriptor.profileConstraint");
        present(avc->hasLevel(), "AVCVideoSubDescriptor.level");
        // The assignment inside the condition is intended: it keeps the flag for the coding
        // comparison below and tests it at once.
        if ((hasProfile = avc->hasProfile()))
            profile = avc->getProfile();
        if ((hasConstraint = avc->hasProfileConstraint()))
            constraint = avc->getProfileConstraint();
        if (!dynamic_cast<CDCIPictureDescriptor const*>(&p))
            missing(false, "CDCIPictureDescriptor");
    }
    // The level is recomputed only when all the inputs are known; a missing vertical factor counts
    // as 1. A computed value of 0 is not compared and gives no finding.
    if (studio && profileAndLevel && p.hasDisplayWidth() && p.hasDisplayHeight() && bitRate && horizontal &&
        depth) {
        std::uint8_t const derived = wtqxbuild::computeMPEG4SStPProfileAndLevel(
            WTQXSize{w, h}, !interlaced, WTQXSize{*horizontal, vertical ? *vertical : 1u}, *depth, t.rate,
            *bitRate);
        if (derived != 0 && derived != *profileAndLevel)
            value(true, name + ".profileAndLevel");
    }
    // Without a coding label or a descriptor that holds the values there is nothing to compare.
    if (!hasCoding || name.empty())
        return;
    KLVKey expected;
    if (avcCoding) {
        if (!hasProfile || !hasConstraint)
            return;
        // Under an AVC coding the bit rate of an MPEG descriptor was not taken over, so the rate
        // may have to come from the label itself: bytes 13 and 14 of 0x32, 0x21 mean 50000000 and
        // 0x32, 0x31 mean 100000000. For other labels 0 is passed on.
        unsigned rate = bitRate ? *bitRate : 0;
        if (!bitRate && coding[13] == 0x32 && coding[14] == 0x21)
            rate = 50000000;
        if (!bitRate && coding[13] == 0x32 && coding[14] == 0x31)
            rate = 100000000;
        try {
            expected = wtqxbuild::avcPictureEssenceCoding(profile, constraint, h, !interlaced, t.rate, rate);
        } catch (util::assertion_failure const& e) {
            // A combination the builder does not code is a finding about the file.
            reportFinding(errorHandler_, false, labels::validatorCode(0x00, 0x0C), e.what());
            return;
        }
    } else {
        if (!profileAndLevel || !p.hasDisplayHeight())
            return;
        // As above, a field layout gives the height of one field: 270 lines interlaced correspond
        // to 540 progressive.
        bool const halfHeight = h == (interlaced ? 270u : 540u);
        // The profile and level names its own table: the studio-profile levels give their studio
        // codings whatever the coding carried, the MPEG-2 ones the MPEG-2 codings.
        unsigned const pl = *profileAndLevel;
        bool const studioLevel = (pl >= 0xE1 && pl <= 0xE4) || pl == 0xEB || pl == 0xEC;
        try {
            expected = wtqxbuild::mpegPictureEssenceCoding(studioLevel, static_cast<std::uint16_t>(pl),
                                                           halfHeight);
        } catch (util::assertion_failure const&) {
            // Outside the table: a finding, and the coding check that depends on it is skipped.
            value(false, name + ".profileAndLevel");
            return;
        }
    }
    // A label that differs from the computed one is a warning, whereas values for which no label
    // can be computed were errors above.
    if (coding != expected)
        value(true, name + ".profileAndLevel");
}
