// The kit's random reader over the random-access reader: lazy one-time scan, replay, reads through the
// same parsing chain as the sequential reader, and the handlers through which a writer or rewriter
// initialises it without a scan.
#pragma once

#include "KitReader.h"
#include "MXFRandomReader.h"
#include <wtqx/KLVFilter.h>
#include <wtqx/MXFIndex.h>

#include <wtqx/WTQXRandomReader.h>

#include <memory>

// Makes the several passes of one request look like one stream to its target: the first startStream
// passes, later ones and every endStream are dropped, finish ends the stream once; the target never
// sees the reader's locator.
class WTQXEssenceStreamFilter final : public DullKLVFilter {
public:
    explicit WTQXEssenceStreamFilter(KLVHandler* target) : DullKLVFilter(target), target_(getHandler()) {}
    ~WTQXEssenceStreamFilter() override;
    void setLocator(Locator const& locator) override;
    void startStream(bool accurate) override;
    void endStream(bool aborted) override;
    virtual void finish();

private:
    // Its target's stream events, called once a request, without asking getHandler each time.
    KLVHandler& target_;
    bool started_ = false;
};

// Forwards structure and index events to the random-access reader's initializing handlers and marks
// the owner initialised on the first startStream or startIndex.
class WTQXRandomReaderImplInitializer : public MXFStructureHandler, public MXFIndexHandler {
public:
    WTQXRandomReaderImplInitializer(MXFStructureHandler& structure, MXFIndexHandler& index, bool& initialized)
        : structure_(structure), index_(index), initialized_(initialized) {}
    ~WTQXRandomReaderImplInitializer() override;
    void runIn(unsigned long offset) override;
    void startStream() override;
    void endStream(bool aborted) override;
    void startPartition(KLVKey const& key, MXFPartitionValue const& value, unsigned long size) override;
    void endPartition(KLVKey const& key) override;
    void randomIndex(MXFRandomIndex const& index) override;
    void startIndex() override;
    void endIndex() override;
    void handle(MXFIndexTableSegment const& segment) override;

private:
    MXFStructureHandler& structure_;
    MXFIndexHandler& index_;
    bool& initialized_;
};

// Positional reads of the file under the kit's own file source, which edit-unit requests read from
// instead of through the stream's buffer.
class WTQXFileDeviceRanges : public MXFRangeSource {
public:
    explicit WTQXFileDeviceRanges(wtqx::file_device& device) : device_(device) {}
    std::size_t readAt(uint64_t offset, char* data, std::size_t n) override;
    int64_t size() override;
    int descriptor() override;
    std::size_t readRest(uint64_t offset, char* data, std::size_t n, std::size_t done) override;

private:
    // The device's reads of a range from `done` on.
    [[gnu::noinline]] std::size_t readOn(uint64_t offset, char* data, std::size_t n, std::size_t done);

    wtqx::file_device& device_;
};

class WTQXRandomReaderImpl : public WTQXRandomReader {
public:
    explicit WTQXRandomReaderImpl(boost::shared_ptr<std::istream> in);
    ~WTQXRandomReaderImpl() override;
    void setMetadataFactory(boost::shared_ptr<MXFMetadataFactory> factory) override;
    void setEssenceKeyClassifier(boost::shared_ptr<EssenceKeyClassifier> classifier) override;
    void setStructureHandler(boost::shared_ptr<MXFStructureHandler> handler) override;
    void setMetadataHandler(boost::shared_ptr<WTQXMetadataHandler> handler) override;
    void setIndexHandler(boost::shared_ptr<MXFIndexHandler> handler) override;
    void setGCStructureHandler(boost::shared_ptr<MXFGCStructureHandler> handler) override;
    void setSDTICPSystemHandler(boost::shared_ptr<MXFSDTICPSystemHandler> handler) override;
    void setZKProxySystemHandler(boost::shared_ptr<MXFZKProxySystemHandler> handler) override;
    void setGCEssenceHandler(boost::shared_ptr<MXFGCEssenceHandler> handler) override;
    void setErrorHandler(boost::shared_ptr<ErrorHandler> handler) override;
    void initialize(bool deepScan) override;
    void readStructure() override;
    void readMetadata(int partition) override;
    void readIndex(int indexSID, bool fileOffsets) override;
    void readEditUnits(int bodySID) override;
    void readEditUnit(int bodySID, std::uint64_t position) override;
    void readEditUnits(int bodySID, std::uint64_t start, std::int64_t count) override;
    MXFStructureHandler* getInitializingStructureHandler() override;
    MXFIndexHandler* getInitializingIndexHandler() override;

    // How many times the file was scanned (for tests of the lazy scan).
    unsigned scanCount() const { return scans_; }
    // Edit units go from the memory reader straight to the essence splitter (on by default); off,
    // through the stream filter and every filter before it, for tests that compare the two paths.
    void setDirectPath(bool direct) { directPath_ = direct; }
    // On the direct path, requests the pass's splitter can take as plain reads go that way (on by
    // default); off, through the memory reader's events, for tests that compare the two.
    void setPlainReads(bool plain) { plainReads_ = plain; }
    // How many requests went that way, for those tests.
    std::uint64_t plainReadCount() const { return plainReadCount_; }

private:
    void detach();
    void prepare(bool force, bool deepScan, bool withStructure);
    void scan(bool deepScan);
    [[gnu::always_inline]] inline void ensureInitialized();
    WTQXRandomReaderImplInitializer& initializer();

    MXFRandomReader reader_;
    boost::shared_ptr<std::istream> in_;
    // Its state, asked every request, reached without the virtual base's offset.
    std::ios* inState_ = nullptr;
    std::unique_ptr<WTQXFileDeviceRanges> ranges_;
    MXFGCSplitter::Buffer elementBuffer_;
    boost::shared_ptr<MXFMetadataFactory> factory_;
    boost::shared_ptr<EssenceKeyClassifier> classifier_;
    boost::shared_ptr<MXFStructureHandler> structure_;
    boost::shared_ptr<WTQXMetadataHandler> metadata_;
    boost::shared_ptr<MXFIndexHandler> index_;
    boost::shared_ptr<MXFGCStructureHandler> gcStructure_;
    boost::shared_ptr<MXFSDTICPSystemHandler> sdtiCP_;
    boost::shared_ptr<MXFZKProxySystemHandler> proxy_;
    boost::shared_ptr<MXFGCEssenceHandler> essence_;
    boost::shared_ptr<ErrorHandler> errorHandler_;
    boost::shared_ptr<WTQXRandomReaderImplInitializer> initializer_;
    // The essence chain of the last request, with the handlers it was made for (held, so that none
    // is freed and another made at its address while the pass is kept).
    struct EssencePass {
        std::unique_ptr<KitEssenceChain> chain;
        std::unique_ptr<WTQXEssenceStreamFilter> filter;
        boost::shared_ptr<EssenceKeyClassifier> classifier;
        boost::shared_ptr<MXFGCStructureHandler> gcStructure;
        boost::shared_ptr<MXFGCEssenceHandler> essence;
        boost::shared_ptr<ErrorHandler> errors;
        // The chain's splitter where the pass's own handlers let a request be read plain (no error
        // handler, no classifier), noted when the pass is made; null otherwise.
        WTQXEssenceSplitter* plain = nullptr;
    };
    std::unique_ptr<EssencePass> pass_;
    // pass_ was made for the handlers set now: made without system handlers (the only pass kept),
    // and none of its handlers set since (each of their setters clears it), so that a request
    // takes it without comparing them.
    bool passCurrent_ = false;
    // Both made inline in the request's path (defined, and used, only where the reader is).
    [[gnu::always_inline]] inline bool readPlain(EssencePass& pass, int bodySID, std::uint64_t start,
                                                 std::int64_t count);
    [[gnu::noinline]] void readEvents(EssencePass* pass, int bodySID, std::uint64_t start,
                                      std::int64_t count);
    // The essence chain for a request whose pass cannot serve again (kept out of the request's path).
    [[gnu::noinline]] std::unique_ptr<EssencePass> makePass(MXFSDTICPSystemHandler* sdtiCP,
                                                            MXFZKProxySystemHandler* proxy, bool reusable,
                                                            std::int64_t start,
                                                            std::unique_ptr<KitValidation>& validation);
    bool initialized_ = false;
    bool directPath_ = true;
    bool plainReads_ = true;
    std::uint64_t plainReadCount_ = 0;
    unsigned scans_ = 0;
};
