// Corrections in place of an MXF file that has been written: partition packs, header metadata, index
// tables and single edit units' system items and essence elements are rewritten into exactly the
// space the old ones took, fill items absorbing the difference; no other byte of the file moves.
//
// The rewriter first learns the file's partitions and index segments through its initializing
// handlers (a random-access reader replays them), then hands out one rewriting handler per kind.
// Buffered rewrites (direct false) collect the new bytes and write them only after every check has
// passed, so a refused rewrite leaves the file as it was; direct rewrites write as they go.
#pragma once

#include "MXFGCMuxer.h"
#include "MXFGCSplitter.h"
#include "MXFIndexCalculator.h"
#include "MXFOffsetGrabbers.h"
#include <wtqx/GenericKLVWriter.h>
#include <wtqx/KLVFiller.h>
#include <wtqx/KLVMonitor.h>

#include <wtqx/MXFGCHandlers.h>
#include <wtqx/util/assertion.h>

#include <iostream>
#include <memory>
#include <sstream>

class MXFRewriter;

// Between a monitor counting from the start of an area and the file's writer in direct mode: refuses
// an element that would end beyond the area before any byte of it is written, so that a direct
// rewrite never reaches into the structures behind its area.
class MXFAreaGuard : public DullKLVFilter {
public:
    explicit MXFAreaGuard(KLVHandler* target) : DullKLVFilter(target) {}
    ~MXFAreaGuard() override;
    void setLimit(uint64_t limit) { limit_ = limit; }
    void setLocator(Locator const& locator) override;
    bool startIndividualItem(KLVKey const& key, uint64_t length, char*& buffer) override;
    bool startUniversalSet(KLVKey const& key, uint64_t length) override;
    bool startLocalSet(KLVKey const& key, uint64_t length, LocalTagType tagType,
                       LocalLengthType lengthType) override;
    bool startFixedLengthPack(KLVKey const& key, uint64_t length, char*& buffer) override;
    bool startVariableLengthPack(KLVKey const& key, uint64_t length, LocalLengthType lengthType) override;
    bool startWrapper(KLVKey const& key, uint64_t length, unsigned char wrapperType, char*& buffer) override;

private:
    void check(uint64_t length) const;

    Locator const* locator_ = nullptr;
    uint64_t limit_ = 0;
};

class MXFStructureRewriter : public DullMXFStructureHandler {
public:
    explicit MXFStructureRewriter(MXFRewriter& owner) : owner_(owner) {}
    ~MXFStructureRewriter() override;
    // The new pack must code to the stored pack's length; the stored packLength is kept.
    void startPartition(KLVKey const& key, MXFPartitionValue const& value, unsigned long packLength) override;

private:
    MXFRewriter& owner_;
};

class MXFMetadataRewriter : public KLVStreamPadder {
public:
    explicit MXFMetadataRewriter(MXFRewriter& owner);
    ~MXFMetadataRewriter() override;
    void setLocator(Locator const& locator) override;
    void startStream(bool accurate) override;
    void endStream(bool aborted) override;
    virtual TrailingFillItemFilter& getTrailingFillItemFilter() { return trailing_; }
    void select(MXFPartitionIndex::Entry const& entry, bool direct);

private:
    MXFRewriter& owner_;
    bool selected_ = false;
    MXFPartitionIndex::Entry entry_;
    bool direct_ = false;
    std::ostringstream buffer_;
    GenericKLVWriter bufferWriter_;
    GenericKLVWriter fileWriter_;
    MXFAreaGuard guard_;
    KLVMonitor monitor_;
    TrailingFillItemFilter trailing_;
};

class MXFIndexRewriter : public MXFIndexHandler {
public:
    explicit MXFIndexRewriter(MXFRewriter& owner);
    ~MXFIndexRewriter() override;
    void startIndex() override;
    void endIndex() override;
    void handle(MXFIndexTableSegment const& segment) override;
    void select(MXFPartitionIndex::Entry const& entry, bool direct);

private:
    MXFRewriter& owner_;
    bool selected_ = false;
    MXFPartitionIndex::Entry entry_;
    bool direct_ = false;
    std::ostringstream buffer_;
    GenericKLVWriter bufferWriter_;
    GenericKLVWriter fileWriter_;
    MXFAreaGuard guard_;
    KLVMonitor monitor_;
    KLVStreamPadder padder_;
    MXFIndexCoder coder_;
};

class MXFEssenceRewriter : public MXFGCStructureHandler,
                           public MXFGCSystemHandler,
                           public MXFGCEssenceHandler {
public:
    explicit MXFEssenceRewriter(MXFRewriter& owner);
    ~MXFEssenceRewriter() override;
    void startEssence(unsigned long) override {}
    void endEssence() override {}
    void startEditUnit() override;
    void endEditUnit() override;
    void startSlice() override {}
    void endSlice() override {}
    void startCBEDelta(unsigned long) override {}
    void endCBEDelta() override {}
    void startVBEDelta(unsigned long) override {}
    void endVBEDelta() override {}
    bool wantsSystemElement(KLVKey const& key) override;
    void localSetElement(KLVKey const& key, MXFGCLocalItems const& items) override;
    void fixedPackElement(KLVKey const& key, std::vector<unsigned char> const& value) override;
    void variablePackElement(KLVKey const& key,
                             std::vector<std::vector<unsigned char>> const& items) override;
    bool wantsEssence(KLVKey const& key, unsigned long length, unsigned char*& buffer) override;
    void pictureElement(KLVKey const& key, unsigned char const* data, unsigned long length) override;
    void soundElement(KLVKey const& key, unsigned char const* data, unsigned long length) override;
    void dataElement(KLVKey const& key, unsigned char const* data, unsigned long length) override;
    void compoundElement(KLVKey const& key, unsigned char const* data, unsigned long length) override;
    void changeBERLengthForm(unsigned char form) override;
    virtual void seekEditUnit(uint32_t bodySID, int64_t editUnit, bool systemDirect);

    // The layout of the stored edit unit, offsets from its first byte.
    MXFEssenceElementOffsets const& getElements() const { return elements_; }
    std::vector<MXFRecordedElement> const& getFills() const { return fills_; }
    uint64_t getSystemItemLength() const { return systemItemLength_; }
    uint64_t getEditUnitFileOffset() const { return editUnitFileOffset_; }

private:
    void startSystemItem();
    void completeSystemItem();
    // The element's space and the form it is written in; "track exists", "achievable padded length".
    uint64_t space(KLVKey const& key, uint64_t size, unsigned char& form,
                   MXFEssenceElementOffset& stored) const;
    void element(KLVKey const& key, unsigned char const* data, unsigned long length);

    MXFRewriter& owner_;
    GenericKLVWriter fileWriter_;
    MXFAreaGuard systemGuard_;
    uint32_t bodySID_ = 0;
    int64_t editUnit_ = 0;
    bool systemDirect_ = false;
    uint64_t editUnitFileOffset_ = 0;
    // Where the stored edit unit ends at the latest: the next indexed edit unit or the end of file.
    uint64_t editUnitLimit_ = 0;
    bool inEditUnit_ = false;
    MXFEssenceElementOffsets elements_;
    std::vector<MXFRecordedElement> fills_;
    uint64_t systemItemLength_ = 0;
    bool systemItemStarted_ = false;
    unsigned char berForm_ = 0x80;
    std::ostringstream systemBuffer_;
    GenericKLVWriter systemWriter_;
    KLVMonitor systemMonitor_;
    KLVFiller systemFiller_;
    MXFGCSystemCoder systemCoder_;
};

class MXFRewriter {
public:
    // The stream is kept alive by the caller, opened for reading and writing.
    explicit MXFRewriter(std::iostream& file);
    virtual ~MXFRewriter();
    virtual MXFStructureHandler* getStructureHandler();
    virtual MXFIndexHandler* getIndexHandler();
    virtual MXFStructureHandler* getStructureRewriter();
    virtual KLVHandler* getMetadataHandler();
    virtual void rewriteMetadata(unsigned partitionIndex, bool direct);
    virtual MXFIndexHandler* getIndexRewriter();
    virtual void rewriteIndex(unsigned partitionIndex, bool direct);
    virtual MXFGCStructureHandler* getEssenceRewriter();
    virtual MXFGCSystemHandler* getSystemHandler();
    virtual MXFGCEssenceHandler* getEssenceHandler();
    virtual void seekEditUnit(uint32_t bodySID, int64_t editUnit, bool direct);
    // A new splitter, owned by the caller; a subclass may return a specialised one.
    virtual MXFGCSplitter* createSplitter();

    std::iostream& getFile() { return file_; }
    MXFPartitionIndex& getPartitions() { return partitions_; }
    MXFIndexSegmentList& getSegments() { return segments_; }
    MXFIndexCalculator& getCalculator() { return calculator_; }
    // Seeks to `offset`, checks that the 16 bytes there satisfy `accept` (`text` otherwise) and
    // seeks back; the stream's eof flag is cleared first.
    template <class Accept> void checkKeyAt(uint64_t offset, Accept const& accept, char const* text);
    void seek(uint64_t offset, char const* text);
    // Writes the bytes at `offset` and flushes; "successful write()" when any of it fails.
    void writeAt(uint64_t offset, std::string const& bytes, char const* seekText);
    uint64_t fileSize();

private:
    std::iostream& file_;
    MXFPartitionIndex partitions_;
    MXFIndexSegmentList segments_;
    MXFIndexCalculator calculator_;
    std::unique_ptr<MXFIndexCalculator::InitializingStructureHandler> initializingStructureHandler_;
    std::unique_ptr<MXFIndexCalculator::InitializingIndexHandler> initializingIndexHandler_;
    std::unique_ptr<MXFStructureRewriter> structureRewriter_;
    std::unique_ptr<MXFMetadataRewriter> metadataRewriter_;
    std::unique_ptr<MXFIndexRewriter> indexRewriter_;
    std::unique_ptr<MXFEssenceRewriter> essenceRewriter_;
};

template <class Accept>
void MXFRewriter::checkKeyAt(uint64_t offset, Accept const& accept, char const* text) {
    seek(offset, "successful seekg()");
    KLVKey key;
    file_.read(reinterpret_cast<char*>(key.data()), 16);
    util::assertion_check(file_.gcount() == 16, "successful read()");
    util::assertion_check(accept(key), text);
    seek(offset, "successful seekg()");
}
