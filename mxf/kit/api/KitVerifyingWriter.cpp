/*
 * Wraps the kit's writer so that a caller can switch between writing a file and checking the same
 * elements against what the stream already holds. The handlers all come from the inner writer;
 * what changes is the KLV target at the end of its chain, which is either the inner writer's own
 * or a forwarder in front of the verifier. Both work on one stream, so setVerifying hands the
 * position over at each switch.
 */
#include "KitVerifyingWriter.h"

#include <wtqx/util/assertion.h>

VerifyingWTQXWriter::~VerifyingWTQXWriter() = default;

VerifyingFormForwarder::~VerifyingFormForwarder() = default;

void VerifyingFormForwarder::changeBERLengthForm(unsigned char form) {
    DullKLVFilter::changeBERLengthForm(form);
    writer_->changeBERLengthForm(form);
}

// The initialisers read inner_, because the parameter has been moved from by then. getTarget() is
// asked here, before any switch to verifying, so it yields the writer's own KLV writer; later it
// could yield the forwarder itself.
VerifyingWTQXWriterImpl::VerifyingWTQXWriterImpl(boost::shared_ptr<WTQXWriterImpl> inner,
                                                 std::iostream& stream)
    : inner_(std::move(inner)), stream_(stream), verifier_(stream, inner_->getMXFWriter().getTarget()),
      forwarder_(&verifier_, inner_->getMXFWriter().getTarget()) {}

VerifyingWTQXWriterImpl::~VerifyingWTQXWriterImpl() = default;

void VerifyingWTQXWriterImpl::setMetadataFactory(boost::shared_ptr<MXFMetadataFactory> factory) {
    inner_->setMetadataFactory(factory);
}
void VerifyingWTQXWriterImpl::setIndexSegmentAlignment(unsigned int alignment) {
    inner_->setIndexSegmentAlignment(alignment);
}
// The handlers returned from here on stay the same across setVerifying, which only swaps the
// target behind them.
MXFStructureHandler& VerifyingWTQXWriterImpl::getStructureHandler() {
    return inner_->getStructureHandler();
}
WTQXMetadataHandler& VerifyingWTQXWriterImpl::getMetadataHandler() {
    return inner_->getMetadataHandler();
}
MXFIndexHandler& VerifyingWTQXWriterImpl::getIndexHandler() {
    return inner_->getIndexHandler();
}
Locator const& VerifyingWTQXWriterImpl::getEssenceLocator(unsigned int bodySID) {
    return inner_->getEssenceLocator(bodySID);
}
MXFGCStructureHandler& VerifyingWTQXWriterImpl::getGCStructureHandler() {
    return inner_->getGCStructureHandler();
}
MXFSDTICPSystemHandler& VerifyingWTQXWriterImpl::getSDTICPSystemHandler() {
    return inner_->getSDTICPSystemHandler();
}
MXFZKProxySystemHandler& VerifyingWTQXWriterImpl::getZKProxySystemHandler() {
    return inner_->getZKProxySystemHandler();
}
MXFGCEssenceHandler& VerifyingWTQXWriterImpl::getGCEssenceHandler() {
    return inner_->getGCEssenceHandler();
}

// Reading and writing need not share one position: a string stream keeps two, and a file buffer
// that switches between them without a seek is undefined. So each switch carries the position over
// explicitly: verification reads from where writing stood, and writing goes on where verification
// stopped (never at the start of the file).
void VerifyingWTQXWriterImpl::setVerifying(bool on) {
    if (on == verifying_)
        return;
    MXFWriter& writer = inner_->getMXFWriter();
    // Verification that has read up to the end leaves eofbit set, and tellg() would then fail.
    // Only a lone eofbit is cleared: failbit or badbit stay, so the position check below still
    // catches a broken stream.
    if (stream_.rdstate() == std::ios_base::eofbit)
        stream_.clear();
    if (on) {
        stream_.flush();
        std::streampos const at = stream_.tellp();
        util::assertion_check(at != std::streampos(-1), "successful tellp()");
        stream_.seekg(at);
        util::assertion_check(static_cast<bool>(stream_), "successful seekg()");
        writer.setTarget(&forwarder_);
    } else {
        std::streampos const at = stream_.tellg();
        util::assertion_check(at != std::streampos(-1), "successful tellg()");
        stream_.seekp(at);
        util::assertion_check(static_cast<bool>(stream_), "successful seekp()");
        writer.resetTarget();
    }
    verifying_ = on;
}

boost::shared_ptr<VerifyingWTQXWriter> createVerifyingWTQXWriter(boost::shared_ptr<std::iostream> stream) {
    util::assertion_check(static_cast<bool>(stream), "stream is present");
    boost::shared_ptr<WTQXWriterImpl> inner(new WTQXWriterImpl(stream));
    return boost::shared_ptr<VerifyingWTQXWriter>(new VerifyingWTQXWriterImpl(inner, *stream));
}
