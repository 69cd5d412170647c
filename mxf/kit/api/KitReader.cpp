// The kit's sequential reader, its essence splitter and its system item parser.
#include "KitReader.h"

#include "KitMetadataCoding.h"
#include "MXFReader.h"
#include "StreamLabels.h"
#include <wtqx/MXFIndex.h>

#include <wtqx/KitLabels.h>
#include <wtqx/WTQXWriter.h>
#include <wtqx/util/assertion.h>

#include <boost/make_shared.hpp>

#include <exception>

// Runs one sequential read of a file by building a fresh chain of parsers around the handlers the
// setters have stored, then pushing the input stream through it. With an error handler set,
// validators stand between the parsers and some of those handlers. Essence goes through a splitter
// that sorts elements by key, and system items go through a parser that picks a delegate by key
// and then hands that delegate the element's content. The validation and essence chain parts work
// with plain pointers, so whoever builds them must keep the handlers alive for the whole pass.
EssenceKeyClassifier::~EssenceKeyClassifier() = default;
WTQXReader::~WTQXReader() = default;

namespace {

constexpr KLVKey RAW_PICTURE_ELEMENT =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02, 0x01, 0x06, 0x0E, 0x06, 0x7F, 0x03, 0x15, 0x01, 0x7F, 0x00);
constexpr KLVKey PRIVATE_PICTURE_ELEMENT =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0E, 0x06, 0x03, 0x01, 0x15, 0x01, 0x40, 0x00);
// Differs from the private picture key at index 12 alone, 0x17 in place of 0x15, so a change to
// that byte would turn data into picture.
constexpr KLVKey PRIVATE_DATA_ELEMENT =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0E, 0x06, 0x03, 0x01, 0x17, 0x01, 0x40, 0x00);

// 06.0E.2B.34.02.xx.01.xx.0D.01.03.01.14.02.xx.xx
bool isProxySystemKey(KLVKey const& k) {
    // Indexes 5, 7, 14 and 15 are not compared, so keys that differ in those bytes alone still
    // reach the same parser.
    return k[0] == 0x06 && k[1] == 0x0E && k[2] == 0x2B && k[3] == 0x34 && k[4] == 0x02 && k[6] == 0x01 &&
           k[8] == 0x0D && k[9] == 0x01 && k[10] == 0x03 && k[11] == 0x01 && k[12] == 0x14 && k[13] == 0x02;
}

// What an exception that leaves a read says.
inline constexpr util::uuid ReadFailed = labels::code(0x4F, 0x00, 0x01);

} // namespace

// ---- essence splitter ----

WTQXEssenceSplitter::WTQXEssenceSplitter(boost::shared_ptr<EssenceKeyClassifier> classifier)
    : classifier_(std::move(classifier)) {}

WTQXEssenceSplitter::~WTQXEssenceSplitter() = default;

bool WTQXEssenceSplitter::isEssenceElement(KLVKey const& key) const {
    if (key == RAW_PICTURE_ELEMENT || key == PRIVATE_PICTURE_ELEMENT || key == PRIVATE_DATA_ELEMENT)
        return true;
    // The classifier is asked last and can add keys but not refuse them: its false for a key the
    // base class accepts changes nothing.
    return MXFGCSplitter::isEssenceElement(key) || (classifier_ && classifier_->isEssenceElement(key));
}

bool WTQXEssenceSplitter::isPictureElement(KLVKey const& key) const {
    // The private data key is missing here on purpose of the split by kind: it counts as essence
    // above, and as data below.
    if (key == RAW_PICTURE_ELEMENT || key == PRIVATE_PICTURE_ELEMENT)
        return true;
    return MXFGCSplitter::isPictureElement(key) || (classifier_ && classifier_->isPictureElement(key));
}

bool WTQXEssenceSplitter::isSoundElement(KLVKey const& key) const {
    // None of the kit's own keys is a sound key, so the base class is asked straight away.
    return MXFGCSplitter::isSoundElement(key) || (classifier_ && classifier_->isSoundElement(key));
}

bool WTQXEssenceSplitter::isDataElement(KLVKey const& key) const {
    if (key == PRIVATE_DATA_ELEMENT)
        return true;
    return MXFGCSplitter::isDataElement(key) || (classifier_ && classifier_->isDataElement(key));
}

bool WTQXEssenceSplitter::isCompoundElement(KLVKey const& key) const {
    return MXFGCSplitter::isCompoundElement(key) || (classifier_ && classifier_->isCompoundElement(key));
}

[[gnu::hot]] int WTQXEssenceSplitter::essenceKind(KLVKey const& key) const {
    // Without a classifier the questions above have fixed answers: the kit's own keys, then the
    // standard's.
    // standard's; the last key's kept, as the same keys come in every edit unit.
    if (classifier_)
        return MXFGCSplitter::essenceKind(key);
    // The Unknown test keeps the first call from matching a key equal to the initial lastKey_ and
    // returning a kind that was never worked out.
    if (lastKind_ != Unknown && key == lastKey_)
        return lastKind_;
    int kind = NoKind;
    if (key == RAW_PICTURE_ELEMENT || key == PRIVATE_PICTURE_ELEMENT)
        kind = Picture;
    else if (key == PRIVATE_DATA_ELEMENT)
        kind = Data;
    else
        kind = standardKind(key);
    // Key and kind must change together, or the next lookup pairs one key with another's kind.
    // They are written from a const method without a lock, so one splitter must not be asked from
    // two threads at once.
    lastKey_ = key;
    lastKind_ = kind;
    return kind;
}

// ---- system item parser ----

WTQXSystemParser::WTQXSystemParser() = default;
WTQXSystemParser::~WTQXSystemParser() = default;

// Besides answering, this stores the route for the content calls that follow, so it must come
// before them for each element. A proxy key with just an SDTI-CP parser present sets current_ to
// null and returns false; it does not fall back to the other parser.
bool WTQXSystemParser::wantsSystemElement(KLVKey const& key) {
    if (isProxySystemKey(key))
        current_ = proxy_.get();
    else
        current_ = sdtiCP_.get();
    return current_ != nullptr && current_->wantsSystemElement(key);
}

MXFGCSystemHandler& WTQXSystemParser::current() {
    // Fails when content arrives with no accepted key before it, or after the chosen parser was
    // removed by one of the setters below.
    util::assertion_check(current_ != nullptr, "current handler is present");
    return *current_;
}

void WTQXSystemParser::localSetElement(KLVKey const& key, MXFGCLocalItems const& items) {
    // The key is not looked at again for routing; the content goes to the parser the last
    // wantsSystemElement call chose.
    current().localSetElement(key, items);
}

void WTQXSystemParser::fixedPackElement(KLVKey const& key, std::vector<unsigned char> const& value) {
    current().fixedPackElement(key, value);
}

void WTQXSystemParser::variablePackElement(KLVKey const& key,
                                           std::vector<std::vector<unsigned char>> const& items) {
    current().variablePackElement(key, items);
}

void WTQXSystemParser::setErrorHandler(ErrorHandler* handler) {
    errorHandler_ = handler;
}

void WTQXSystemParser::setSDTICPSystemHandler(MXFSDTICPSystemHandler* handler) {
    // Must run before the reset, while the old address can still be compared; otherwise current_
    // would go on pointing at the freed parser.
    if (current_ == sdtiCP_.get())
        current_ = nullptr;
    sdtiCP_.reset();
    // A null handler leaves no parser, so elements routed here are declined from now on.
    if (!handler)
        return;
    sdtiCP_.reset(new MXFSDTICPSystemParser(*handler));
    if (errorHandler_)
        sdtiCP_->setErrorHandler(errorHandler_);
}

void WTQXSystemParser::setZKProxySystemHandler(MXFZKProxySystemHandler* handler) {
    // Clears the route if it leads to the parser about to be freed; a route to the SDTI-CP parser
    // is left alone.
    if (current_ == proxy_.get())
        current_ = nullptr;
    proxy_.reset();
    if (!handler)
        return;
    proxy_.reset(new MXFZKProxySystemParser(*handler));
    if (errorHandler_)
        proxy_->setErrorHandler(errorHandler_);
}

// ---- essence chain ----

KitEssenceChain::KitEssenceChain(boost::shared_ptr<EssenceKeyClassifier> const& classifier,
                                 MXFGCStructureHandler* structure, MXFSDTICPSystemHandler* sdtiCP,
                                 MXFZKProxySystemHandler* proxy, MXFGCEssenceHandler* essence,
                                 ErrorHandler* errorHandler, WTQXSystemValidator* validator) {
    // A classifier or an error handler alone builds nothing. Both members then stay null, which
    // callers must test before attaching the splitter.
    if (!(structure || sdtiCP || proxy || essence))
        return;
    splitter.reset(new WTQXEssenceSplitter(classifier));
    // The validator takes the structure events itself and is given the caller's structure handler,
    // which may be null.
    if (validator) {
        validator->setGCStructureHandler(structure);
        splitter->setStructureHandler(validator);
        // The validator already wraps the caller's SDTI-CP handler, so it takes that handler's
        // place in the system parser; passing the original would bypass the checks.
        sdtiCP = validator;
    } else if (structure) {
        splitter->setStructureHandler(structure);
    }
    if (sdtiCP || proxy) {
        systemParser.reset(new WTQXSystemParser);
        // Has to precede the two handler setters, because they pass the error handler on at the
        // moment they make their parsers.
        if (errorHandler)
            systemParser->setErrorHandler(errorHandler);
        if (sdtiCP)
            systemParser->setSDTICPSystemHandler(sdtiCP);
        if (proxy)
            systemParser->setZKProxySystemHandler(proxy);
        // The splitter gets a plain pointer to a parser this chain owns, so the chain must outlive
        // the pass that uses the splitter.
        splitter->setSystemHandler(systemParser.get());
    }
    if (essence)
        splitter->setEssenceHandler(essence);
    if (errorHandler)
        splitter->setErrorHandler(errorHandler);
}

// ---- validation ----

KitValidation::KitValidation(ErrorHandler* errorHandler, MXFStructureHandler* structure,
                             WTQXMetadataHandler* metadata, MXFIndexHandler* index,
                             MXFSDTICPSystemHandler* sdtiCP, std::int64_t firstPosition)
    : structure_(structure), metadata_(metadata), index_(index) {
    // On this early return no validator exists and the getters give back the caller's own
    // handlers, so reading works the same without checks.
    if (!errorHandler || !(structure || metadata || index || sdtiCP))
        return;
    // Made before the validators, which all refer to it, and declared first in the struct so that
    // it is destroyed after them.
    cross.reset(new WTQXCrossValidator);
    cross->setErrorHandler(errorHandler);
    if (structure) {
        structureValidator.reset(new WTQXStructureValidator(*structure, *cross));
        structureValidator->setErrorHandler(errorHandler);
    }
    if (metadata) {
        metadataValidator.reset(new WTQXMetadataValidator(*metadata, *cross));
        metadataValidator->setErrorHandler(errorHandler);
    }
    if (index) {
        indexValidator.reset(new WTQXIndexValidator(*index, *cross));
        indexValidator->setErrorHandler(errorHandler);
    }
    if (sdtiCP) {
        // The sequential reader passes 0 as the first position, since it reads from the start.
        systemValidator.reset(new WTQXSystemValidator(*sdtiCP, *cross, firstPosition));
        systemValidator->setErrorHandler(errorHandler);
    }
}

KitValidation::~KitValidation() = default;

MXFStructureHandler* KitValidation::structure() const {
    // Null when the caller gave no handler, as no validator is made for a missing one; callers
    // check before they dereference the result.
    return structureValidator ? structureValidator.get() : structure_;
}

WTQXMetadataHandler* KitValidation::metadata() const {
    return metadataValidator ? metadataValidator.get() : metadata_;
}

MXFIndexHandler* KitValidation::index() const {
    return indexValidator ? indexValidator.get() : index_;
}

// ---- reader ----

WTQXReaderImpl::WTQXReaderImpl(boost::shared_ptr<std::istream> in) : in_(std::move(in)) {}
WTQXReaderImpl::~WTQXReaderImpl() = default;

// Like the other setters, this affects the next read: a running one has already taken what it
// needs.
void WTQXReaderImpl::setMetadataFactory(boost::shared_ptr<MXFMetadataFactory> f) {
    factory_ = std::move(f);
}
void WTQXReaderImpl::setEssenceKeyClassifier(boost::shared_ptr<EssenceKeyClassifier> c) {
    classifier_ = std::move(c);
}
void WTQXReaderImpl::setStructureHandler(boost::shared_ptr<MXFStructureHandler> h) {
    structure_ = std::move(h);
}
void WTQXReaderImpl::setMetadataHandler(boost::shared_ptr<WTQXMetadataHandler> h) {
    metadata_ = std::move(h);
}
void WTQXReaderImpl::setIndexHandler(boost::shared_ptr<MXFIndexHandler> h) {
    index_ = std::move(h);
}
void WTQXReaderImpl::setGCStructureHandler(boost::shared_ptr<MXFGCStructureHandler> h) {
    gcStructure_ = std::move(h);
}
void WTQXReaderImpl::setSDTICPSystemHandler(boost::shared_ptr<MXFSDTICPSystemHandler> h) {
    sdtiCP_ = std::move(h);
}
void WTQXReaderImpl::setZKProxySystemHandler(boost::shared_ptr<MXFZKProxySystemHandler> h) {
    proxy_ = std::move(h);
}
void WTQXReaderImpl::setGCEssenceHandler(boost::shared_ptr<MXFGCEssenceHandler> h) {
    essence_ = std::move(h);
}
void WTQXReaderImpl::setErrorHandler(boost::shared_ptr<ErrorHandler> h) {
    errorHandler_ = std::move(h);
}

namespace {

// The reading chain, with the locator it handed to the error handler, is gone when a failure is
// reported here: the handler is pointed at a locator that stays (position -1, none known).
Locator const& noPosition() {
    static InputLocator const none;
    return none;
}

} // namespace

void WTQXReaderImpl::read() {
    try {
        readChain();
    } catch (std::exception const& e) {
        // Uses the member rather than the copy held by readChain, so if a callback replaced the
        // error handler during the read, the new one gets this report.
        if (errorHandler_) {
            errorHandler_->setLocator(noPosition());
            errorHandler_->fatalError(ReadFailed, e.what());
        }
        // The caller gets the original exception, type intact, as well as the report, unless
        // fatalError itself throws.
        throw;
    } catch (...) {
        // Anything not derived from std::exception has no message to pass on, hence the fixed
        // text.
        if (errorHandler_) {
            errorHandler_->setLocator(noPosition());
            errorHandler_->fatalError(ReadFailed, "unknown exception");
        }
        throw;
    }
}

void WTQXReaderImpl::readChain() {
    util::assertion_check(bool(in_), "input stream is present");
    // Everything below lives for this call only; the handlers are held until it ends even when the
    // caller replaces them from inside a callback.
    boost::shared_ptr<MXFStructureHandler> structure = structure_;
    boost::shared_ptr<WTQXMetadataHandler> metadata = metadata_;
    boost::shared_ptr<MXFIndexHandler> index = index_;
    boost::shared_ptr<MXFGCStructureHandler> gcStructure = gcStructure_;
    boost::shared_ptr<MXFSDTICPSystemHandler> sdtiCP = sdtiCP_;
    boost::shared_ptr<MXFZKProxySystemHandler> proxy = proxy_;
    boost::shared_ptr<MXFGCEssenceHandler> essence = essence_;
    boost::shared_ptr<ErrorHandler> errors = errorHandler_;
    // Taken from the local copy, so it stays valid to the end of the read even if the member is
    // replaced.
    ErrorHandler* const errorHandler = errors.get();

    MXFReader reader;
    if (errorHandler)
        reader.setErrorHandler(errorHandler);
    // Declared ahead of the parsers that are attached to its validators, so it is destroyed after
    // them.
    KitValidation validation(errorHandler, structure.get(), metadata.get(), index.get(), sdtiCP.get(), 0);
    if (structure)
        reader.setStructureHandler(validation.structure());

    boost::shared_ptr<MXFMetadataFactory> factory = factory_;
    std::unique_ptr<WTQXMetadataParser> metadataParser;
    if (metadata) {
        // The default factory lasts for this read and is not stored in factory_. It is given the
        // error handler here, while a factory set by the caller is used as it came.
        if (!factory) {
            factory = boost::make_shared<WTQXMetadataFactory>();
            if (errors)
                factory->setErrorHandler(errors);
        }
        // The dereference relies on the metadata test above: with a handler present, the getter
        // returns it or its validator.
        metadataParser.reset(new WTQXMetadataParser(*validation.metadata(), factory.get()));
        if (errorHandler)
            metadataParser->setErrorHandler(errorHandler);
        reader.setMetadataHandler(metadataParser.get());
    }

    std::unique_ptr<MXFIndexParser> indexParser;
    if (index) {
        // Index segments reach the caller through the index validator if an error handler is set,
        // directly otherwise.
        indexParser.reset(new MXFIndexParser(*validation.index()));
        if (errorHandler)
            indexParser->setErrorHandler(errorHandler);
        reader.setIndexHandler(indexParser.get());
    }

    // The last argument is null unless both an error handler and an SDTI-CP handler are set, so
    // the container structure handler is attached directly in the other cases.
    KitEssenceChain chain(classifier_, gcStructure.get(), sdtiCP.get(), proxy.get(), essence.get(),
                          errorHandler, validation.systemValidator.get());
    if (chain.splitter)
        reader.setEssenceHandler(chain.splitter.get());

    // All callbacks come from inside this call; the reader holds plain pointers to the locals
    // above, so they must be set up before it and stay in scope until it returns.
    reader.read(*in_);
}

boost::shared_ptr<WTQXReader> createWTQXReader(boost::shared_ptr<std::istream> in) {
    util::assertion_check(bool(in), "input stream is present");
    return boost::make_shared<WTQXReaderImpl>(std::move(in));
}
