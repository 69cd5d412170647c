// Reading the acquisition metadata file: top-level settings, change sections and set sections.
#include <mxfsplice/AcquisitionMetadataSource.h>

#include <wtqx/MXFUID.h>
#include <wtqx/util/assertion.h>
#include <wtqxutil/StringConvert.h>

#include <boost/make_shared.hpp>

#include <iterator>
#include <sstream>

using util::assertion_check;

// Serves the sets in force at each edit unit, read from a text file of settings and change
// sections. The public constructor parses the whole text once with a throwaway checker, so a bad
// file fails there, and then starts a second reader for serving. DataFileParser follows the
// nesting and hands set sections to SubSectionParser, which fills one slot of the pending
// collection. nextEditUnit keeps one change read ahead and makes it current when its edit unit
// comes. present lists the non-null sets in a fixed order, lens and camera first.
AcquisitionMetadataSets AcquisitionMetadataCollection::present() const {
    AcquisitionMetadataSets sets;
    auto add = [&sets](boost::shared_ptr<AcquisitionMetadataObject const> const& set) {
        if (set)
            sets.push_back(set);
    };
    add(lens);
    add(camera);
    add(stereoscopic3DRig);
    add(cookeProtocol);
    add(z83Camera);
    add(flashBand);
    return sets;
}

// Fills one slot of the pending collection from the entries of a section. It is a template because
// each set type has its own table type; bindSection hides that type behind a std::function.
template <class S> class AcquisitionMetadataSource::SubSectionParserImpl {
public:
    typedef std::map<std::string, AcquisitionMetadataMapping<S>> Table;
    typedef boost::shared_ptr<S> (*Create)();

    SubSectionParserImpl(boost::shared_ptr<S>* slot, Table const& table, Create create,
                         std::locale const& locale)
        : slot_(slot), table_(&table), create_(create), locale_(locale) {}

    void entry(std::string const& name, std::string const& value) {
        // The lookup comes before the creation, so an unknown name fails without leaving a new set
        // in the slot.
        auto const item = table_->find(name);
        assertion_check(item != table_->end(), "valid metadata item name");
        // The first entry creates the set and later ones add to it. A repeated name goes through
        // the same setter again.
        if (!*slot_) {
            *slot_ = create_();
            (*slot_)->setInstanceUID(MXFUID(std::array<unsigned char, 16>{}));
        }
        item->second.set(*slot_, value, locale_);
    }

private:
    // A pointer into the pending collection, so the copies that std::function makes of this object
    // all write to the same slot. The collection must outlive them.
    boost::shared_ptr<S>* slot_;
    Table const* table_;
    Create create_;
    std::locale locale_;
};

namespace {

// The identifier is set at creation, so a set whose section never names one still has it.
boost::shared_ptr<UserDefinedAcquisitionMetadata> userDefined(KLVKey const& identifier) {
    auto set = UserDefinedAcquisitionMetadata::create();
    set->setUDAMSetIdentifier(identifier);
    return set;
}

boost::shared_ptr<UserDefinedAcquisitionMetadata> createStereoscopic3DRigMetadata() {
    return userDefined(STEREOSCOPIC_3D_RIG_METADATA);
}
// Starts as S4i; a UDAMSetIdentifier entry in the section goes through the table and replaces it.
boost::shared_ptr<UserDefinedAcquisitionMetadata> createCookeProtocolMetadata() {
    return userDefined(COOKE_S4I_LENS_METADATA);
}
boost::shared_ptr<UserDefinedAcquisitionMetadata> createZ83CameraMetadata() {
    return userDefined(Z83_CAMERA_METADATA);
}
boost::shared_ptr<UserDefinedAcquisitionMetadata> createFlashBandMetadata() {
    return userDefined(FLASH_BAND_METADATA);
}
// Gives creation the plain function signature that bindSection takes.
boost::shared_ptr<LensUnitMetadata> createLensUnitMetadata() {
    return LensUnitMetadata::create();
}
boost::shared_ptr<CameraUnitMetadata> createCameraUnitMetadata() {
    return CameraUnitMetadata::create();
}

template <class S>
std::function<void(std::string const&, std::string const&)>
bindSection(boost::shared_ptr<S>& slot, std::map<std::string, AcquisitionMetadataMapping<S>> const& table,
            boost::shared_ptr<S> (*create)(), std::locale const& locale) {
    // The collections hold shared pointers, and pending_ starts as a copy of current_. Without
    // this reset, the entries would write into a set that is still current and may already have
    // been handed out. It also means that a section replaces its set completely: items it leaves
    // out are not carried over.
    slot.reset();
    AcquisitionMetadataSource::SubSectionParserImpl<S> impl(&slot, table, create, locale);
    // mutable because entry is not const and impl is captured by value.
    return [impl](std::string const& name, std::string const& value) mutable { impl.entry(name, value); };
}

} // namespace

// Keeps a reference to the collection, so the source assigns new contents to pending_ and never
// swaps the object itself.
AcquisitionMetadataSource::SubSectionParser::SubSectionParser(AcquisitionMetadataCollection& pending,
                                                              std::locale const& locale)
    : pending_(pending), locale_(locale) {}

AcquisitionMetadataSource::SubSectionParser::~SubSectionParser() = default;

void AcquisitionMetadataSource::SubSectionParser::startSection(std::string const& name) {
    using namespace AcquisitionMetadataMappings;
    // Emptying the slot first makes a section without entries remove its set.
    if (name == "LensUnitMetadata")
        entryHandler_ = bindSection(pending_.lens, lensUnitMetadata, createLensUnitMetadata, locale_);
    else if (name == "CameraUnitMetadata")
        entryHandler_ = bindSection(pending_.camera, cameraUnitMetadata, createCameraUnitMetadata, locale_);
    else if (name == "Stereoscopic3DRigMetadata")
        entryHandler_ = bindSection(pending_.stereoscopic3DRig, stereoscopic3DRigMetadata,
                                    createStereoscopic3DRigMetadata, locale_);
    else if (name == "CookeProtocolMetadata")
        entryHandler_ =
            bindSection(pending_.cookeProtocol, cookeProtocolMetadata, createCookeProtocolMetadata, locale_);
    else if (name == "Z83CameraMetadata")
        entryHandler_ = bindSection(pending_.z83Camera, z83CameraMetadata, createZ83CameraMetadata, locale_);
    else if (name == "FlashBandMetadata")
        entryHandler_ = bindSection(pending_.flashBand, flashBandMetadata, createFlashBandMetadata, locale_);
    else
        assertion_check(false, "valid metadata section name");
}

void AcquisitionMetadataSource::SubSectionParser::endSection() {
    // Without a handler, a later entry outside a set section fails with "in section".
    entryHandler_ = nullptr;
}

void AcquisitionMetadataSource::SubSectionParser::entry(std::string const& name, std::string const& value) {
    assertion_check(bool(entryHandler_), "in section");
    entryHandler_(name, value);
}

// depth_ counts the open sections: 0 is the top level with the settings, 1 the inside of a change,
// 2 and more the inside of a set section.
class AcquisitionMetadataSource::DataFileParser : public util::DataFileHandler {
public:
    explicit DataFileParser(AcquisitionMetadataSource& source) : source_(source) {}

    void startSection(std::string const& name) override {
        if (depth_ == 0) {
            assertion_check(name == "AcquisitionMetadataChange", "is AcquisitionMetadataChange section");
            // A change starts from the sets in force, so a set it does not mention stays as it
            // was.
            source_.pending_ = source_.current_;
            // -1 stands for "no EditUnit yet" and is tested when the section ends, so the entry
            // may come anywhere in the change.
            source_.pendingEditUnit_ = -1;
        } else {
            source_.setParser_->startSection(name);
        }
        ++depth_;
    }

    void endSection() override {
        // Counted down first, so that 0 below means the change section itself has closed.
        --depth_;
        if (depth_ == 0) {
            assertion_check(source_.pendingEditUnit_ != -1,
                            "EditUnit specified in AcquisitionMetadataChange section");
            // A change at or before the one before it could never take effect, and would silently
            // drop every change after it.
            assertion_check(source_.pendingEditUnit_ > source_.lastEditUnit_, "increasing EditUnit");
            source_.lastEditUnit_ = source_.pendingEditUnit_;
        } else {
            source_.setParser_->endSection();
        }
    }

    void entry(std::string const& name, std::string const& value) override {
        std::locale const locale = source_.stream_->getloc();
        if (depth_ == 0) {
            // Handled before the numeric settings, as its value is a word.
            if (name == "Storage") {
                if (value == "ANCData")
                    source_.storage_ = ANCData;
                else if (value == "PictureMetadata")
                    source_.storage_ = PictureMetadata;
                else
                    assertion_check(false, "invalid storage value");
                return;
            }
            unsigned int number = 0;
            if (name == "ANCLineNumber") {
                util::fromString(value, locale, number);
                // Keeps the low 16 bits, so 65546 becomes 10. The two settings below keep 8 bits
                // in the same way.
                source_.ancParameters_.lineNumber = static_cast<std::uint16_t>(number & 0xFFFF);
            } else if (name == "ANCWrappingType") {
                util::fromString(value, locale, number);
                source_.ancParameters_.wrappingType = static_cast<std::uint8_t>(number & 0xFF);
            } else if (name == "ANCPayloadSampleCoding") {
                util::fromString(value, locale, number);
                source_.ancParameters_.payloadSampleCoding = static_cast<std::uint8_t>(number & 0xFF);
            } else {
                assertion_check(false, "invalid entry name");
            }
        } else if (depth_ == 1) {
            assertion_check(name == "EditUnit", "invalid entry name");
            long editUnit = 0;
            util::fromString(value, locale, editUnit);
            // If the entry is repeated, the last one counts.
            source_.pendingEditUnit_ = editUnit;
        } else {
            source_.setParser_->entry(name, value);
        }
    }

private:
    AcquisitionMetadataSource& source_;
    int depth_ = 0;
};

AcquisitionMetadataSource::AcquisitionMetadataSource(boost::shared_ptr<std::istream> stream) {
    // Read once into memory: a check pass over the whole text, then the serving reader over it.
    std::string const text((std::istreambuf_iterator<char>(*stream)), std::istreambuf_iterator<char>());
    // Both copies of the text take the locale of the caller's stream, so that numbers and
    // separators are read as that stream would have read them.
    std::locale const locale = stream->getloc();
    auto check = boost::make_shared<std::istringstream>(text);
    check->imbue(locale);
    {
        // Any failed check in the file surfaces here, before an edit unit is served. The loop
        // drives the reader directly, so it goes from change to change without stepping through
        // the edit units between them.
        AcquisitionMetadataSource checker(check, CheckOnly());
        while (!checker.endOfInput_)
            checker.endOfInput_ = !checker.reader_->readSection();
    }
    auto serve = boost::make_shared<std::istringstream>(text);
    serve->imbue(locale);
    stream_ = serve;
    start();
}

// Used by the checker alone. It takes the stream as it is; a check pass here would create another
// checker without end.
AcquisitionMetadataSource::AcquisitionMetadataSource(boost::shared_ptr<std::istream> stream, CheckOnly)
    : stream_(std::move(stream)) {
    start();
}

AcquisitionMetadataSource::~AcquisitionMetadataSource() = default;

void AcquisitionMetadataSource::start() {
    reader_ = util::createDataFileReader(true);
    // The handler keeps a reference to this object, so the source must stay at its address as long
    // as the reader is used.
    reader_->setHandler(boost::make_shared<DataFileParser>(*this));
    // Must exist before the first readSection, because the handler forwards set sections to it.
    setParser_ = boost::make_shared<SubSectionParser>(pending_, stream_->getloc());
    reader_->setStream(stream_);
    // If this first unit is already a change, pendingEditUnit_ holds its number and there is no
    // second read, which would overwrite the change before it was served.
    endOfInput_ = !reader_->readSection();
    // The first unit was the top-level settings: read ahead to the first change.
    if (!endOfInput_ && pendingEditUnit_ == -1)
        endOfInput_ = !reader_->readSection();
}

// Gives the sets for one edit unit and moves on, so it must be called once per unit, in order.
// With changes at 5 and 8, the call for unit 5 makes the first current and reads the second; units
// 6 and 7 return the same sets. After the last change, pendingEditUnit_ lies behind editUnit_ and
// no longer matches.
AcquisitionMetadataSets AcquisitionMetadataSource::nextEditUnit() {
    if (editUnit_ == pendingEditUnit_) {
        // Must come before the next read, since startSection copies current_ as the base of the
        // following change.
        current_ = pending_;
        if (!endOfInput_)
            endOfInput_ = !reader_->readSection();
    }
    ++editUnit_;
    return current_.present();
}
