/*
 * Codes and parses MXF header metadata: a primer pack, then local sets whose two-byte tags stand
 * for 16-byte property keys. On the way out, the calls run from startMetadata through the primer
 * and the primed sets to endMetadata; the primer fills keyToTag_, from which codeLocalSet takes
 * its tags. On the way in, KLV events do the reverse: the primer pack fills tagToKey_, and an
 * accepted local set is gathered in set_ and handed over when it ends. Both sides track their
 * place in state_ and check it by assertion where an order matters.
 */
#include <wtqx/MXFMetadataCoder.h>

#include "StreamLabels.h"
#include <wtqx/KLVCoding.h>

#include <wtqx/ValueEncodings.h>

#include <wtqx/util/assertion.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>

namespace {

// codeLocalSet asks this once for the announced length and once for the items; the two answers
// must agree, or the length would not match what is written.
bool isKitPrivate(KLVKey const& key) {
    return labels::KitPropertyKeyPattern.matches(key);
}

// Tag 0x3C0A gives "3C.0A": five characters and the terminator in a buffer of eight.
std::string tagText(uint32_t tag) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X.%02X", (tag >> 8) & 0xFF, tag & 0xFF);
    return text;
}

std::string entryText(unsigned short tag, KLVKey const& key) {
    std::ostringstream out;
    labels::printPrimerEntry(out, tag, key);
    return out.str();
}

// report() takes the kind as an int, since this enum is known only inside this file; a kind other
// than Warning goes out as an error.
enum ReportKind { Warning, Error };

// Values come from a file: memory is set aside for what can have arrived, never for what a length
// field merely announces.
constexpr uint64_t InitialReserve = 65536;

} // namespace

// Writes one set to target. A key without a tag fails an assertion, and by then the set has
// already been started at the target. With BER item lengths the length form changes from item to
// item, so restoreForm must name the form the caller needs afterwards.
void codeLocalSet(KLVHandler& target, MXFKeyToTag const& keyToTag, MXFPrimedSet const& set,
                  unsigned char restoreForm) {
    std::pair<LocalTagType, LocalLengthType> const coding = getLocalSetCoding(set.key);
    util::assertion_check(coding.first == 1, "supported tag type");
    bool const ber = coding.second == 0;
    // BER takes one byte below 128 and otherwise 0x83 plus three length bytes, so four. This has
    // to match the form chosen for the items further down.
    auto fieldSize = [&](std::size_t valueSize) -> uint64_t {
        return ber ? (valueSize < 128 ? 1 : 4) : getLocalLengthSize(coding.second);
    };
    // The length is announced before the first item, so tag, length field and value are added up
    // beforehand. With BER, a 10-byte value takes 2 + 1 + 10 = 13 bytes and a 200-byte value 2 + 4
    // + 200 = 206.
    uint64_t length = 0;
    for (auto const& p : set.properties)
        if (!isKitPrivate(p.first))
            length += p.second.size() + fieldSize(p.second.size()) + 2;

    if (target.startLocalSet(set.key, length, coding.first, coding.second)) {
        // Hinted keys come first and the rest follow in the container's order: properties A, B, C
        // with the hint C, A are written as C, A, B.
        std::vector<KLVKey> order;
        auto const hint = set.properties.find(labels::OrderHintKey);
        if (hint != set.properties.end()) {
            mxfutil::internalize(hint->second, order);
            std::set<KLVKey> const distinct(order.begin(), order.end());
            // A repeated key would be written twice, while the length counts it once.
            util::assertion_check(distinct.size() == order.size(), "no repeated properties in order hint");
            for (auto const& p : set.properties)
                if (!distinct.count(p.first))
                    order.push_back(p.first);
        } else {
            for (auto const& p : set.properties)
                order.push_back(p.first);
        }
        for (KLVKey const& key : order) {
            auto const property = set.properties.find(key);
            // A hint may name keys that the set lacks, and private keys were left out of the
            // length, so both are passed over.
            if (property == set.properties.end() || isKitPrivate(key))
                continue;
            auto const tag = keyToTag.find(key);
            util::assertion_check(tag != keyToTag.end(), "valid property key");
            std::vector<unsigned char> const& bytes = property->second;
            if (ber)
                target.changeBERLengthForm(bytes.size() < 128 ? BERShortForm : 0x83);
            char* buffer = nullptr;
            // An empty value still gets its start and end calls, but no value call.
            if (target.startLocalItem(tag->second, bytes.size(), buffer) && !bytes.empty())
                target.value(reinterpret_cast<char const*>(bytes.data()), bytes.size());
            target.endLocalItem(tag->second);
        }
    }
    // Sent even when the target refused the set, so each start has its end.
    target.endLocalSet(set.key);
    if (ber)
        target.changeBERLengthForm(restoreForm);
}

// Events run from filler_ through monitor_ to target.
MXFMetadataCoder::MXFMetadataCoder(KLVHandler& target)
    : monitor_(&target), filler_(&monitor_), state_(idle) {}

MXFMetadataCoder::~MXFMetadataCoder() = default;

void MXFMetadataCoder::startMetadata() {
    util::assertion_check(state_ == idle, "before start");
    state_ = started;
    // monitor_ sits behind filler_ and sees what the filler emits, so its locator gives positions
    // in the output. The filler gets it before the stream starts.
    filler_.setLocator(monitor_.getLocator());
    filler_.startStream(true);
    filler_.changeBERLengthForm(0x83);
    filler_.setPadding(PadToAlignment, 0, 0);
    filler_.startFilledItem();
}

void MXFMetadataCoder::primer(MXFPrimer const& entries) {
    writePrimer(entries);
}

// Builds keyToTag_ for the sets that follow, then writes the pack. Both coders end up here and
// differ only in the entries they pass. A repeated identical entry is accepted and written again;
// a tag with two keys, or a key with two tags, fails an assertion.
void MXFMetadataCoder::writePrimer(MXFPrimer const& entries) {
    util::assertion_check(state_ == started, "before primer");
    state_ = primerWritten;
    keyToTag_.clear();
    MXFTagToKey tagToKey;
    for (MXFPrimerEntry const& e : entries) {
        // emplace leaves an existing entry alone, so the check compares the new value with the
        // first one seen.
        auto const byTag = tagToKey.emplace(e.first, e.second);
        util::assertion_check(byTag.first->second == e.second, "consistent primer tag -> key");
        auto const byKey = keyToTag_.emplace(e.second, e.first);
        util::assertion_check(byKey.first->second == e.first, "consistent primer key -> tag");
    }
    std::vector<unsigned char> bytes;
    // Four bytes of count, four bytes of item size, then 18 bytes per entry for tag and key: two
    // entries make 8 + 36 = 44 bytes.
    bytes.reserve(8 + 18 * entries.size());
    mxfutil::appendBigEndian(bytes, entries.size(), 4);
    mxfutil::appendBigEndian(bytes, 18, 4);
    for (MXFPrimerEntry const& e : entries) {
        mxfutil::appendBigEndian(bytes, e.first, 2);
        bytes.insert(bytes.end(), e.second.data(), e.second.data() + 16);
    }
    char* buffer = nullptr;
    if (filler_.startFixedLengthPack(labels::PrimerPackKey, bytes.size(), buffer))
        filler_.value(reinterpret_cast<char const*>(bytes.data()), bytes.size());
    filler_.endFixedLengthPack(labels::PrimerPackKey);
}

bool MXFMetadataCoder::wantsPrimedSet(KLVKey const&, unsigned long) {
    return true;
}

// The primer has to come first because the tags are taken from it. The state stays at
// primerWritten, so further sets may follow.
void MXFMetadataCoder::primedSet(MXFPrimedSet const& set) {
    util::assertion_check(state_ == primerWritten, "before primed set");
    // The Preface closes the filled item that holds the primer and opens a new one. From version
    // 0x0103 on, the alignment of 512 is set before the close so that it is in force there, and
    // set back to 0 so that it does not carry over to later sets. An older or missing version
    // leaves it at 0.
    if (set.key == labels::PrefaceKey) {
        auto const version = set.properties.find(labels::PrefaceVersionKey);
        if (version != set.properties.end()) {
            unsigned short v = 0;
            try {
                mxfutil::internalize(version->second, v);
                if (v >= 0x0103)
                    filler_.setPadding(PadToAlignment, 512, 0);
            } catch (util::assertion_failure const&) {
                // An undecodable version leaves the Preface where it falls.
            }
        }
        filler_.endFilledItem();
        filler_.setPadding(PadToAlignment, 0, 0);
        filler_.startFilledItem();
    }
    codeLocalSet(filler_, keyToTag_, set, 0x83);
}

// The last filled item is closed without alignment. The state is idle again before the stream
// ends, so the coder can be started anew.
void MXFMetadataCoder::endMetadata() {
    filler_.setPadding(PadToAlignment, 0, 0);
    filler_.endFilledItem();
    state_ = idle;
    filler_.endStream(false);
}

MXFFormatMetadataCoder::~MXFFormatMetadataCoder() = default;

// The format's own entries go first, so sets may use them without the caller listing them. Where
// the caller's entries overlap them they have to agree, as writePrimer checks both directions.
void MXFFormatMetadataCoder::primer(MXFPrimer const& entries) {
    MXFPrimer all = labels::formatPrimer();
    all.insert(all.end(), entries.begin(), entries.end());
    writePrimer(all);
}

MXFPrimedSetParser::MXFPrimedSetParser()
    : state_(idle), errorHandler_(nullptr), wanted_(false), property_(nullptr) {}

MXFPrimedSetParser::~MXFPrimedSetParser() = default;

// Without an error handler the finding is dropped and parsing goes on.
void MXFPrimedSetParser::report(int kind, util::uuid const& code, std::string const& text) const {
    if (!errorHandler_)
        return;
    if (kind == Warning)
        errorHandler_->warning(code, text);
    else
        errorHandler_->error(code, text);
}

// A refused set leaves the state at primed, so its endLocalSet hands nothing over. The tag type is
// looked at before the state, so a set with another tag type is refused without an assertion even
// when no primer was seen.
bool MXFPrimedSetParser::startLocalSet(KLVKey const& key, uint64_t length, LocalTagType tagType,
                                       LocalLengthType) {
    wanted_ = false;
    if (tagType != 1)
        return false;
    util::assertion_check(state_ == primed, "before primed set");
    if (!acceptsSet(key, length))
        return false;
    set_.key = key;
    set_.properties.clear();
    state_ = inSet;
    wanted_ = true;
    return true;
}

// Finds the key through the primer and opens an empty value for it. After an unknown tag or a
// repeated property, property_ is null and value() ignores the bytes; of a repeated property the
// first value stays.
bool MXFPrimedSetParser::startLocalItem(uint32_t tag, uint64_t length, char*&) {
    util::assertion_check(state_ == inSet, "in primed set");
    property_ = nullptr;
    MXFTagToKey const& primer = getPrimer();
    // The range is tested before the cast, which would cut 0x13C0A down to 0x3C0A and find a
    // different property.
    auto const key = tag <= 0xFFFF ? primer.find(static_cast<unsigned short>(tag)) : primer.end();
    if (key == primer.end()) {
        report(Error, labels::PropertyTagMissing, "tag missing in primer - " + tagText(tag));
        return false;
    }
    auto const inserted = set_.properties.emplace(key->second, std::vector<unsigned char>());
    if (!inserted.second) {
        report(Error, labels::PropertyRepeated, "unexpected repeated property - " + tagText(tag));
        return false;
    }
    inserted.first->second.reserve(static_cast<std::size_t>(std::min(length, InitialReserve)));
    property_ = &inserted.first->second;
    return true;
}

// A value may arrive in several pieces, which are appended in order.
void MXFPrimedSetParser::value(char const* data, uint64_t size) {
    util::assertion_check(state_ == inSet, "in primed set");
    if (property_)
        property_->insert(property_->end(), data, data + size);
}

// state_ and wanted_ are reset before handleSet, so an exception from there leaves the parser
// ready for the next set.
void MXFPrimedSetParser::endLocalSet(KLVKey const&) {
    property_ = nullptr;
    if (state_ != inSet)
        return;
    state_ = primed;
    if (wanted_) {
        wanted_ = false;
        handleSet(set_);
    }
}

MXFMetadataParser::MXFMetadataParser(MXFMetadataHandler& handler)
    : form_(BERUnknownForm), formChanged_(false), lengthType_(0), largestItem_(0), handler_(handler) {}

MXFMetadataParser::~MXFMetadataParser() = default;

// Forgets the primer and length form of an earlier stream, so that its tags cannot be applied to
// this one.
void MXFMetadataParser::startStream(bool) {
    util::assertion_check(state_ == idle, "before start");
    state_ = started;
    primerBytes_.clear();
    tagToKey_.clear();
    form_ = BERUnknownForm;
    formChanged_ = false;
    handler_.startMetadata();
}

void MXFMetadataParser::endStream(bool) {
    state_ = idle;
    handler_.endMetadata();
}

// The form is only noted here and judged at the next local set, so several changes before it give
// at most one warning, about the last form.
void MXFMetadataParser::changeBERLengthForm(unsigned char form) {
    form_ = form;
    formChanged_ = true;
}

// Only the first primer pack is taken: once it is decoded the state is no longer started, and a
// later pack is refused.
bool MXFMetadataParser::startFixedLengthPack(KLVKey const& key, uint64_t length, char*&) {
    if (state_ != started || key != labels::PrimerPackKey)
        return false;
    primerBytes_.clear();
    primerBytes_.reserve(static_cast<std::size_t>(std::min(length, InitialReserve)));
    state_ = inPrimer;
    return true;
}

void MXFMetadataParser::value(char const* data, uint64_t size) {
    if (state_ == inPrimer)
        primerBytes_.insert(primerBytes_.end(), data, data + size);
    else
        MXFPrimedSetParser::value(data, size);
}

// Decodes the gathered bytes, reports deviations and fills tagToKey_. If decoding fails, the
// entries read so far are replaced as a whole by the format's primer, so the sets can still be
// parsed. The handler gets the entries as a list, repeats included.
void MXFMetadataParser::endFixedLengthPack(KLVKey const& key) {
    if (state_ != inPrimer || key != labels::PrimerPackKey)
        return;
    MXFPrimer entries;
    try {
        mxfutil::ByteReader in(primerBytes_);
        mxfutil::readBatch(in, entries, 18, [](mxfutil::ByteReader& r) {
            unsigned short const tag = static_cast<unsigned short>(r.getBigEndian(2));
            KLVKey k;
            r.read(k.data(), 16);
            return MXFPrimerEntry(tag, k);
        });
        in.finish();
    } catch (util::assertion_failure const& failure) {
        report(Error, labels::PrimerValue, std::string("invalid primer value - ") + failure.what());
        entries = labels::formatPrimer();
    }
    primerBytes_.clear();
    primerBytes_.shrink_to_fit();

    MXFTagToKey const& formatTags = labels::formatTagToKey();
    MXFKeyToTag const& formatKeys = labels::formatKeyToTag();
    MXFKeyToTag keyToTag;
    tagToKey_.clear();
    // A tag with another key changes what the data means and is an error; a key under another tag
    // can still be resolved and is only a warning. On a conflict emplace keeps the first entry, so
    // the later key is not used for that tag.
    for (MXFPrimerEntry const& e : entries) {
        auto const ft = formatTags.find(e.first);
        if (ft != formatTags.end() && ft->second != e.second)
            report(Error, labels::PrimerKeyNonStandard,
                   "non-standard primer key - " + entryText(e.first, e.second));
        auto const fk = formatKeys.find(e.second);
        if (fk != formatKeys.end() && fk->second != e.first)
            report(Warning, labels::PrimerTagNonStandard,
                   "non-standard primer tag - " + entryText(e.first, e.second));
        auto const byTag = tagToKey_.emplace(e.first, e.second);
        if (!byTag.second && byTag.first->second != e.second)
            report(Error, labels::PrimerKeyInconsistent,
                   "inconsistent primer key - " + entryText(e.first, e.second));
        auto const byKey = keyToTag.emplace(e.second, e.first);
        if (!byKey.second && byKey.first->second != e.first)
            report(Warning, labels::PrimerTagInconsistent,
                   "inconsistent primer tag - " + entryText(e.first, e.second));
    }
    state_ = primed;
    handler_.primer(entries);
}

bool MXFMetadataParser::startLocalSet(KLVKey const& key, uint64_t length, LocalTagType tagType,
                                      LocalLengthType lengthType) {
    if (formChanged_) {
        if (form_ != 0x83) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%02X", form_);
            report(Warning, labels::PrimedSetCoding, std::string("non-standard BER length form - 0x") + hex);
        }
        formChanged_ = false;
    }
    largestItem_ = 0;
    lengthType_ = lengthType;
    if (lengthType == 1)
        report(Warning, labels::PrimedSetCoding, "non-standard local item length type - Fixed 1 byte");
    else if (lengthType == 3)
        report(Warning, labels::PrimedSetCoding, "non-standard local item length type - Fixed 4 byte");
    return MXFPrimedSetParser::startLocalSet(key, length, tagType, lengthType);
}

// The size is noted before the tag is looked up, so an item that is then refused counts as well.
bool MXFMetadataParser::startLocalItem(uint32_t tag, uint64_t length, char*& buffer) {
    largestItem_ = std::max(largestItem_, length);
    return MXFPrimedSetParser::startLocalItem(tag, length, buffer);
}

// BER lengths draw a warning only if two bytes would have been enough: a largest item of 65535
// bytes gives it, one of 65536 does not.
void MXFMetadataParser::endLocalSet(KLVKey const& key) {
    if (lengthType_ == 0 && largestItem_ <= 0xFFFF)
        report(Warning, labels::PrimedSetCoding, "non-standard local item length type - BER");
    MXFPrimedSetParser::endLocalSet(key);
}

// The handler decides set by set, before any property is collected, whether the set is gathered.
bool MXFMetadataParser::acceptsSet(KLVKey const& setKey, unsigned long length) {
    return handler_.wantsPrimedSet(setKey, length);
}

void MXFMetadataParser::handleSet(MXFPrimedSet const& set) {
    handler_.primedSet(set);
}
