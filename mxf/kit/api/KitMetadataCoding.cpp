// The set registry, the model coder with the XML item and the parser that lifts the item out.
#include "KitMetadataCoding.h"

#include "DescriptorExtensions.h"
#include "TextBasedMetadata.h"
#include <wtqx/GenericKLVWriter.h>

#include <wtqx/WTQXConstants.h>

// Moves header metadata between model objects and a KLV stream, with one XML item carried beside
// the model. On the way out, the model coder writes through a primer coder into a monitor on the
// target, while the XML item goes straight to that monitor. On the way in, the parser diverts the
// XML item into a buffer and passes other items to the generic parser, which feeds the model
// parser. Both directions look sets up in a caller's factory, which must outlive them.
WTQXMetadataHandler::~WTQXMetadataHandler() = default;

// The random reader builds this registry when no factory was set, so a set family added here
// becomes readable there too.
WTQXMetadataFactory::WTQXMetadataFactory() {
    factories_.push_back(boost::shared_ptr<MXFMetadataFactory>(new MXFFormatMetadataModelFactory()));
    factories_.push_back(boost::shared_ptr<MXFMetadataFactory>(new MXFAES3MetadataModelFactory()));
    factories_.push_back(boost::shared_ptr<MXFMetadataFactory>(new MXFMPEGMetadataModelFactory()));
    factories_.push_back(boost::shared_ptr<MXFMetadataFactory>(new MXFVBIANCMetadataModelFactory()));
    factories_.push_back(boost::shared_ptr<MXFMetadataFactory>(new MXFTextBasedDMModelFactory()));
}

WTQXMetadataFactory::~WTQXMetadataFactory() = default;

boost::shared_ptr<MXFMetadataFactory> createWTQXDefaultMetadataFactory() {
    return boost::shared_ptr<MXFMetadataFactory>(new WTQXMetadataFactory());
}

// ---- coder ----

WTQXMetadataCoder::WTQXMetadataCoder(KLVHandler& target, MXFMetadataFactory* factory)
    : monitor_(new KLVMonitor(&target)), primerCoder_(new MXFMetadataPlusIndexPrimerCoder(*monitor_)),
      modelCoder_(new MXFMetadataModelCoder(primerCoder_.get(), factory)) {}

WTQXMetadataCoder::~WTQXMetadataCoder() {
    // Each part holds a pointer or reference to the one built before it, so the last built has to
    // go first.
    modelCoder_.reset();
    primerCoder_.reset();
    monitor_.reset();
}

void WTQXMetadataCoder::startMetadata() {
    modelCoder_->startMetadata();
}

void WTQXMetadataCoder::endMetadata() {
    modelCoder_->endMetadata();
}

void WTQXMetadataCoder::model(MXFModelObjects const& objects) {
    modelCoder_->model(objects);
}

void WTQXMetadataCoder::xmlMetadata(unsigned char const* bytes, unsigned long length) {
    // In BER, 0x83 announces three length bytes, enough for 16,777,215; a length of 70000 is coded
    // 83 01 11 70. The form must be chosen before the item's length is written.
    monitor_->changeBERLengthForm(0x83);
    writeIndividualItem(*monitor_, XML_METADATA_ITEM, reinterpret_cast<char const*>(bytes), length);
}

void WTQXMetadataCoder::setMetadataFactory(MXFMetadataFactory* factory) {
    // The new coder is complete before the old one is replaced, so an exception during
    // construction leaves the old one in use.
    std::unique_ptr<MXFMetadataModelCoder> coder(new MXFMetadataModelCoder(primerCoder_.get(), factory));
    modelCoder_ = std::move(coder);
}

// ---- parser ----

WTQXMetadataParser::WTQXMetadataParser(WTQXMetadataHandler& handler, MXFMetadataFactory* factory)
    : modelParser_(new MXFMetadataModelParser(&handler, factory)),
      parser_(new MXFMetadataParser(*modelParser_)), handler_(handler), capturing_(false) {}

WTQXMetadataParser::~WTQXMetadataParser() {
    parser_.reset();
    modelParser_.reset();
}

KLVHandler& WTQXMetadataParser::getHandler() {
    return *parser_;
}

bool WTQXMetadataParser::startIndividualItem(KLVKey const& key, uint64_t length, char*& buffer) {
    if (key == XML_METADATA_ITEM) {
        capturing_ = true;
        // The stated length only announces: memory follows the bytes that actually arrive.
        buffer_.clear();
        return true;
    }
    // Clears a capture left open by an XML item that never reached its end; otherwise this item's
    // bytes would land in the buffer.
    capturing_ = false;
    return parser_->startIndividualItem(key, length, buffer);
}

void WTQXMetadataParser::value(char const* data, uint64_t size) {
    if (capturing_)
        buffer_.insert(buffer_.end(), data, data + size);
    else
        parser_->value(data, size);
}

void WTQXMetadataParser::endIndividualItem(KLVKey const& key) {
    if (capturing_) {
        // Cleared before the callback, so a handler that throws does not leave the parser
        // capturing.
        capturing_ = false;
        // The handler gets a pointer into buffer_, which the next XML item overwrites. For an
        // empty item the size is 0 and the pointer may be null.
        handler_.xmlMetadata(buffer_.data(), buffer_.size());
        return;
    }
    parser_->endIndividualItem(key);
}

void WTQXMetadataParser::setErrorHandler(ErrorHandler* handler) {
    modelParser_->setErrorHandler(handler);
    parser_->setErrorHandler(handler);
}
