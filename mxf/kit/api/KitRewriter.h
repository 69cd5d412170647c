// The kit's in-place rewriter: the generic rewriter with the kit's metadata coder and SDTI-CP system
// coder as producers of new content, and the fill item key decided from the header partition pack.
#pragma once

#include "KitMetadataCoding.h"
#include "KitReader.h"
#include "KitStreamFilters.h"
#include "MXFRewriter.h"
#include <wtqx/MXFSystemItems.h>

#include <wtqx/WTQXRewriter.h>

#include <boost/shared_ptr.hpp>

// The generic rewriter, told which essence keys the kit's files use.
class WTQXMXFRewriter : public MXFRewriter {
public:
    // The classifier handle belongs to the owner and is read at every new splitter.
    WTQXMXFRewriter(std::iostream& file, boost::shared_ptr<EssenceKeyClassifier> const* classifier)
        : MXFRewriter(file), classifier_(classifier) {}
    ~WTQXMXFRewriter() override;
    boost::shared_ptr<EssenceKeyClassifier> const& getClassifier() const { return *classifier_; }
    // The kit's splitter: its private element keys, then the owner's classifier.
    MXFGCSplitter* createSplitter() override { return new WTQXEssenceSplitter(getClassifier()); }

private:
    boost::shared_ptr<EssenceKeyClassifier> const* classifier_;
};

class WTQXRewriterImpl : public WTQXRewriter {
public:
    explicit WTQXRewriterImpl(boost::shared_ptr<std::iostream> stream);
    ~WTQXRewriterImpl() override;
    void setMetadataFactory(boost::shared_ptr<MXFMetadataFactory> factory) override;
    void setEssenceKeyClassifier(boost::shared_ptr<EssenceKeyClassifier> classifier) override;
    MXFStructureHandler& getStructureHandler() override;
    MXFIndexHandler& getIndexHandler() override;
    MXFStructureHandler& getStructureRewriter() override;
    WTQXMetadataHandler& getMetadataHandler() override;
    void selectMetadataPartition(unsigned int partitionIndex, bool direct) override;
    MXFIndexHandler& getIndexRewriter() override;
    void selectIndexPartition(unsigned int partitionIndex, bool direct) override;
    MXFGCStructureHandler& getEssenceRewriter() override;
    MXFSDTICPSystemHandler& getSDTICPSystemHandler() override;
    MXFGCEssenceHandler& getGCEssenceHandler() override;
    void seekEditUnit(int bodySID, std::uint64_t position, bool direct) override;

private:
    boost::shared_ptr<std::iostream> stream_;
    boost::shared_ptr<EssenceKeyClassifier> classifier_;
    boost::shared_ptr<WTQXMXFRewriter> rewriter_;
    boost::shared_ptr<MXFMetadataFactory> factory_;
    boost::shared_ptr<RewriterFillItemKeyModeStructureFilter> structureFilter_;
    boost::shared_ptr<WTQXMetadataCoder> metadataCoder_;
    boost::shared_ptr<MXFSDTICPSystemCoder> systemCoder_;
};
