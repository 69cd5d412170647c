/*
 * Puts the generic rewriter behind the kit's interface and hands out the handlers through which
 * existing content is read and replacement content is written. Events sent to the structure
 * handler pass a filter that may settle the stream's fill item key before the generic rewriter
 * sees them, while metadata and system items go through coders built on first request. The coders
 * and the filter refer to handlers inside the generic rewriter, and that in turn refers to the
 * stream, so construction and teardown order matter.
 */
#include "KitRewriter.h"

#include <wtqx/util/assertion.h>

WTQXRewriter::~WTQXRewriter() = default;
WTQXMXFRewriter::~WTQXMXFRewriter() = default;

WTQXRewriterImpl::WTQXRewriterImpl(boost::shared_ptr<std::iostream> stream)
    : stream_(std::move(stream)), rewriter_(new WTQXMXFRewriter(*stream_, &classifier_)),
      factory_(new WTQXMetadataFactory()), structureFilter_(new RewriterFillItemKeyModeStructureFilter(
                                               *rewriter_->getStructureHandler(), *stream_)) {}

WTQXRewriterImpl::~WTQXRewriterImpl() {
    // The coders and the filter refer to handlers obtained from rewriter_, so they must be gone
    // before it is.
    systemCoder_.reset();
    metadataCoder_.reset();
    structureFilter_.reset();
    rewriter_.reset();
}

void WTQXRewriterImpl::setMetadataFactory(boost::shared_ptr<MXFMetadataFactory> factory) {
    if (!factory)
        factory.reset(new WTQXMetadataFactory());
    // The coder was given a bare pointer, so it is switched to the new factory before the
    // assignment below can release the old one.
    if (metadataCoder_)
        metadataCoder_->setMetadataFactory(factory.get());
    factory_ = factory;
}

void WTQXRewriterImpl::setEssenceKeyClassifier(boost::shared_ptr<EssenceKeyClassifier> classifier) {
    // rewriter_ holds the address of classifier_, so the next splitter it creates picks up the new
    // classifier without being told.
    classifier_ = std::move(classifier);
}

MXFStructureHandler& WTQXRewriterImpl::getStructureHandler() {
    return *structureFilter_;
}
MXFIndexHandler& WTQXRewriterImpl::getIndexHandler() {
    return *rewriter_->getIndexHandler();
}
MXFStructureHandler& WTQXRewriterImpl::getStructureRewriter() {
    return *rewriter_->getStructureRewriter();
}

WTQXMetadataHandler& WTQXRewriterImpl::getMetadataHandler() {
    if (!metadataCoder_)
        metadataCoder_.reset(new WTQXMetadataCoder(*rewriter_->getMetadataHandler(), factory_.get()));
    return *metadataCoder_;
}

void WTQXRewriterImpl::selectMetadataPartition(unsigned int partitionIndex, bool direct) {
    rewriter_->rewriteMetadata(partitionIndex, direct);
}
MXFIndexHandler& WTQXRewriterImpl::getIndexRewriter() {
    return *rewriter_->getIndexRewriter();
}
void WTQXRewriterImpl::selectIndexPartition(unsigned int partitionIndex, bool direct) {
    rewriter_->rewriteIndex(partitionIndex, direct);
}
MXFGCStructureHandler& WTQXRewriterImpl::getEssenceRewriter() {
    return *rewriter_->getEssenceRewriter();
}

MXFSDTICPSystemHandler& WTQXRewriterImpl::getSDTICPSystemHandler() {
    if (!systemCoder_)
        systemCoder_.reset(new MXFSDTICPSystemCoder(*rewriter_->getSystemHandler()));
    return *systemCoder_;
}

MXFGCEssenceHandler& WTQXRewriterImpl::getGCEssenceHandler() {
    return *rewriter_->getEssenceHandler();
}

void WTQXRewriterImpl::seekEditUnit(int bodySID, std::uint64_t position, bool direct) {
    util::assertion_check(bodySID >= 0, "valid bodySID");
    // The upper bound keeps the signed cast below from turning a huge position negative.
    util::assertion_check(position <= static_cast<std::uint64_t>(INT64_MAX), "valid edit unit");
    rewriter_->seekEditUnit(static_cast<std::uint32_t>(bodySID), static_cast<std::int64_t>(position), direct);
}

boost::shared_ptr<WTQXRewriter> createWTQXRewriter(boost::shared_ptr<std::iostream> stream) {
    // Checked here because the constructor dereferences the stream in its initializer list.
    util::assertion_check(static_cast<bool>(stream), "stream is present");
    return boost::shared_ptr<WTQXRewriter>(new WTQXRewriterImpl(stream));
}
