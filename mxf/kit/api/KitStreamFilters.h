// Small pieces the kit puts into other components' chains: the structure filters that decide a
// stream's fill item key from its header partition pack, the grabber of essence mark text, and the
// header-metadata coder whose primer also declares the index table segment tags.
#pragma once

#include <wtqx/KLVFilter.h>
#include <wtqx/MXFMetadataCoder.h>

#include <wtqx/MXFStructureHandler.h>

#include <ios>
#include <string>
#include <vector>

// Forwards every event; at a partition pack, while the stream's fill item key mode is undecided,
// decides it: version 1.3 and later, or (when `byEssence`) an MPEG elementary stream frame-wrapped
// file with essence in the header partition, use the version 2 key.
class FillItemKeyModeStructureFilter : public MXFStructureHandler {
public:
    // Neither is owned.
    FillItemKeyModeStructureFilter(MXFStructureHandler& target, std::ios_base& stream);
    ~FillItemKeyModeStructureFilter() override;
    void runIn(unsigned long length) override;
    void startStream() override;
    void endStream(bool aborted) override;
    void startPartition(KLVKey const& key, MXFPartitionValue const& value, unsigned long packLength) override;
    void endPartition(KLVKey const& key) override;
    void randomIndex(MXFRandomIndex const& index) override;

protected:
    // The essence container rule applies.
    virtual bool decidesByEssence() const { return true; }

private:
    MXFStructureHandler& target_;
    std::ios_base& stream_;
};

// The rewriter's filter: only the version rule.
class RewriterFillItemKeyModeStructureFilter : public FillItemKeyModeStructureFilter {
public:
    using FillItemKeyModeStructureFilter::FillItemKeyModeStructureFilter;
    ~RewriterFillItemKeyModeStructureFilter() override;

protected:
    bool decidesByEssence() const override { return false; }
};

// The text of the first essence mark item of a package KLV blob (later marks are ignored). The value is
// collected as its bytes arrive, never reserved by the announced length.
class EssenceMarkGrabber : public DullKLVHandler {
public:
    EssenceMarkGrabber();
    ~EssenceMarkGrabber() override;
    void startStream(bool accurate) override;
    bool startIndividualItem(KLVKey const& key, uint64_t length, char*& buffer) override;
    void value(char const* data, uint64_t size) override;
    void endIndividualItem(KLVKey const& key) override;
    std::wstring const& getText() const { return text_; }

private:
    enum State { utf16Text = 0, narrowText = 1, idle = 2 };
    State state_;
    std::vector<unsigned char> buffer_;
    std::wstring text_;
    bool found_;
};

// The header-metadata coder of every kit writer: the index table segment tags are added to the
// primer, after the given entries, where the entries do not already use the tag.
class MXFMetadataPlusIndexPrimerCoder : public MXFMetadataCoder {
public:
    explicit MXFMetadataPlusIndexPrimerCoder(KLVHandler& target) : MXFMetadataCoder(target) {}
    ~MXFMetadataPlusIndexPrimerCoder() override;
    void primer(MXFPrimer const& entries) override;
};

// The essence mark item keys: 8-bit and UTF-16 text.
extern KLVKey const EssenceMarkKey;
extern KLVKey const EssenceMarkUTF16Key;
