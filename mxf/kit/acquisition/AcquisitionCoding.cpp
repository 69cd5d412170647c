/*
 * Turns acquisition metadata objects into MXF metadata items, one KLV local set each, and turns
 * such items back into objects. Coding takes an object through the registry to a map of properties
 * by key, then through a key-to-tag primer to local set bytes. Parsing runs the other way: a KLV
 * reader drives the grabber's callbacks, which gather one set's values by key and, when the set
 * ends, have the registry build the object. In both directions an item with no registered tag
 * travels under a dark key that embeds its tag, so it can be written back. The grabber holds the
 * set being read and the output list between callbacks, so the order of those calls matters.
 */
#include <wtqx/AcquisitionCoding.h>

#include "KLVReader.h"
#include "ModelLabels.h"
#include "SetFactoryTable.h"
#include <wtqx/GenericKLVWriter.h>
#include <wtqx/MXFMetadataCoder.h>

#include <wtqx/util/assertion.h>

#include <cstdio>
#include <sstream>

namespace acquisition {
util::uuid const UnsupportedDarkKey = labels::code(0x4C, 0x03, 0x02);
util::uuid const DuplicateItem = labels::code(0x4C, 0x04, 0x01);
util::uuid const UnrecognizedItem = labels::code(0x4C, 0x04, 0x02);
} // namespace acquisition

namespace {

// Prints the low 16 bits as two hex bytes, so 0x8115 becomes "81.15". That is five characters and
// a terminator, which fit the buffer.
std::string tagText(std::uint32_t tag) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X.%02X", (tag >> 8) & 0xFF, tag & 0xFF);
    return text;
}

// True for an empty vector as well, which is why the caller tests for 16 bytes first.
bool allZero(std::vector<unsigned char> const& bytes) {
    for (unsigned char b : bytes)
        if (b != 0)
            return false;
    return true;
}

} // namespace

MXFAcquisitionMetadataModelCoder::~MXFAcquisitionMetadataModelCoder() = default;
MXFAcquisitionMetadataModelParser::~MXFAcquisitionMetadataModelParser() = default;

MXFAcquisitionMetadataModelCoderImpl::MXFAcquisitionMetadataModelCoderImpl() = default;
MXFAcquisitionMetadataModelCoderImpl::~MXFAcquisitionMetadataModelCoderImpl() = default;

void MXFAcquisitionMetadataModelCoderImpl::setErrorHandler(boost::shared_ptr<ErrorHandler> handler) {
    errorHandler_ = handler;
    registry_.setErrorHandler(handler);
}

// Gives one item per set, in the order of the input. A null entry or a type the registry cannot
// code fails an assertion, so the items already coded are not returned.
MXFMetadataItems MXFAcquisitionMetadataModelCoderImpl::code(MXFAcquisitionSets const& sets) {
    MXFMetadataItems result;
    for (auto const& set : sets) {
        util::assertion_check(bool(set), "acquisition metadata object is present");
        AcquisitionMetadataObject const& object = *set;
        std::type_info const& type = typeid(object);
        util::assertion_check(registry_.canCode(type), "valid acquisition metadata type");
        MXFCodedSet coded = registry_.code(set);
        // A copy, because the loop below adds this object's dark tags to it; they must not reach
        // the registry's own primer.
        MXFKeyToTag primer = registry_.getSetPrimer(type);
        // What the primer lacks are the object's dark properties: kit bookkeeping stays (and is never
        // written), dark items get their own tag, anything else cannot be written.
        for (auto p = coded.properties.begin(); p != coded.properties.end();) {
            if (primer.count(p->first) || acquisition::isInternalKey(p->first)) {
                ++p;
            } else if (acquisition::isDarkItemKey(p->first)) {
                // The tag is read back out of the key, so an item parsed under tag 0xE203 is
                // written under 0xE203 again.
                primer[p->first] = acquisition::darkItemTag(p->first);
                ++p;
            } else {
                if (errorHandler_) {
                    std::ostringstream text;
                    text << "unsupported dark acquisition metadata key - " << p->first;
                    errorHandler_->warning(acquisition::UnsupportedDarkKey, text.str());
                }
                // The property is dropped whether or not a handler is set. erase() returns the
                // next position, so the loop advances in its branches and not in its header.
                p = coded.properties.erase(p);
            }
        }
        // Sixteen zero bytes are what the parser fills in when a set has no InstanceUID. Removing
        // them here keeps that placeholder out of the written set.
        auto const uid = coded.properties.find(labels::InstanceUIDKey);
        if (uid != coded.properties.end() && uid->second.size() == 16 && allZero(uid->second))
            coded.properties.erase(uid);

        std::ostringstream out;
        GenericKLVWriter writer(out);
        writer.startStream(true);
        // In BER, 0x83 announces a length held in the next three bytes. codeLocalSet is given the
        // same form below.
        writer.changeBERLengthForm(0x83);
        MXFPrimedSet primed;
        primed.key = coded.key;
        primed.properties = std::move(coded.properties);
        codeLocalSet(writer, primer, primed, 0x83);
        writer.endStream(false);
        std::string const bytes = out.str();
        result.emplace_back(AcquisitionMetadataItemType,
                            std::vector<unsigned char>(bytes.begin(), bytes.end()));
    }
    return result;
}

MXFAcquisitionMetadataModelParserImpl::MetadataGrabber::~MetadataGrabber() = default;

void MXFAcquisitionMetadataModelParserImpl::MetadataGrabber::warn(util::uuid const& code,
                                                                  std::string const& text) const {
    if (errorHandler_)
        errorHandler_->warning(code, text);
}

bool MXFAcquisitionMetadataModelParserImpl::MetadataGrabber::startLocalSet(KLVKey const& key, uint64_t,
                                                                           LocalTagType, LocalLengthType) {
    // A refused key leaves the current set and tag table as they were; endLocalSet repeats this
    // test so that such a set is not parsed.
    if (!registry_->canParse(key))
        return false;
    current_.key = key;
    current_.properties.clear();
    item_ = nullptr;
    auto found = primerCache_.find(key);
    if (found == primerCache_.end()) {
        // The registry's primer maps key to tag, while reading needs tag to key. The inverted
        // table is built once per set key and cached; were two keys to share a tag, the later row
        // would win.
        std::map<std::uint16_t, KLVKey> table;
        for (auto const& row : registry_->getSetPrimer(registry_->getType(key)))
            table[row.second] = row.first;
        found = primerCache_.emplace(key, std::move(table)).first;
    }
    tagTable_ = &found->second;
    return true;
}

bool MXFAcquisitionMetadataModelParserImpl::MetadataGrabber::startLocalItem(uint32_t tag, uint64_t, char*&) {
    item_ = nullptr;
    // Larger tags are refused before the cast, which would otherwise cut 0x18100 down to 0x8100
    // and mistake it for a registered item.
    if (tagTable_ == nullptr || tag > 0xFFFF)
        return false;
    std::uint16_t const localTag = static_cast<std::uint16_t>(tag);
    auto named = tagTable_->find(localTag);
    if (named == tagTable_->end()) {
        static KLVKey const userDefined = ul("06.0E.2B.34.02.53.01.01.0C.02.01.01.7F.01.00.00");
        // User-defined sets are expected to carry tags outside the primer, so the warning is for
        // the other sets.
        if (current_.key != userDefined)
            warn(acquisition::UnrecognizedItem, "unrecognized acquisition metadata item - " + tagText(tag));
        // The new key joins the cached table, so later sets with the same set key find this tag
        // there and do not warn again.
        named = tagTable_->emplace(localTag, acquisition::darkItemKey(localTag)).first;
    }
    auto const inserted = current_.properties.emplace(named->second, std::vector<unsigned char>());
    // The first value stays. item_ is still null at this point, so bytes of the repeated item
    // would be ignored by value().
    if (!inserted.second) {
        warn(acquisition::DuplicateItem, "duplicate acquisition metadata item - " + tagText(tag));
        return false;
    }
    // The value is collected as its bytes arrive; its announced length reserves nothing.
    item_ = &inserted.first->second;
    return true;
}

void MXFAcquisitionMetadataModelParserImpl::MetadataGrabber::value(char const* data, uint64_t size) {
    if (item_)
        item_->insert(item_->end(), data, data + size);
}

void MXFAcquisitionMetadataModelParserImpl::MetadataGrabber::endLocalItem(uint32_t) {
    item_ = nullptr;
}

void MXFAcquisitionMetadataModelParserImpl::MetadataGrabber::endLocalSet(KLVKey const& key) {
    item_ = nullptr;
    // Without a table, startLocalItem refuses items until another set has started.
    tagTable_ = nullptr;
    if (!registry_->canParse(key))
        return;
    if (!current_.properties.count(labels::InstanceUIDKey))
        current_.properties[labels::InstanceUIDKey] = std::vector<unsigned char>(16, 0);
    MXFParsedObject parsed = registry_->parse(current_);
    auto const object = boost::dynamic_pointer_cast<AcquisitionMetadataObject>(parsed.object);
    util::assertion_check(bool(object), "object is a AcquisitionMetadataObject");
    if (output_)
        output_->push_back(object);
}

MXFAcquisitionMetadataModelParserImpl::MXFAcquisitionMetadataModelParserImpl() : grabber_(&registry_) {}
MXFAcquisitionMetadataModelParserImpl::~MXFAcquisitionMetadataModelParserImpl() = default;

void MXFAcquisitionMetadataModelParserImpl::setErrorHandler(boost::shared_ptr<ErrorHandler> handler) {
    errorHandler_ = handler;
    registry_.setErrorHandler(handler);
    grabber_.setErrorHandler(handler);
}

std::vector<boost::shared_ptr<AcquisitionMetadataObject>>
MXFAcquisitionMetadataModelParserImpl::parse(MXFMetadataItems const& items) {
    std::vector<boost::shared_ptr<AcquisitionMetadataObject>> result;
    // The grabber appends through a pointer to this local vector, so the pointer has to be cleared
    // on both the normal and the exception path; otherwise it would outlive the vector.
    grabber_.setOutput(&result);
    GenericKLVReader reader(&grabber_);
    if (errorHandler_)
        reader.setErrorHandler(errorHandler_.get());
    try {
        for (MXFMetadataItem const& item : items) {
            // Items of other types and empty items are skipped without a warning.
            if (item.first != AcquisitionMetadataItemType || item.second.empty())
                continue;
            std::istringstream in(std::string(item.second.begin(), item.second.end()));
            reader.read(in);
        }
    } catch (...) {
        grabber_.setOutput(nullptr);
        throw;
    }
    grabber_.setOutput(nullptr);
    return result;
}

boost::shared_ptr<MXFAcquisitionMetadataModelCoder> createMXFAcquisitionMetadataModelCoder() {
    return boost::shared_ptr<MXFAcquisitionMetadataModelCoder>(new MXFAcquisitionMetadataModelCoderImpl());
}

boost::shared_ptr<MXFAcquisitionMetadataModelParser> createMXFAcquisitionMetadataModelParser() {
    return boost::shared_ptr<MXFAcquisitionMetadataModelParser>(new MXFAcquisitionMetadataModelParserImpl());
}
