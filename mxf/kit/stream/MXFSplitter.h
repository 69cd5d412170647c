// Reading the partition structure of an MXF file: the validator that checks structure events
// against the file format, and the splitter that turns the KLV events of a whole file into
// structure events and one KLV stream per region (header metadata, index, body) of each partition.
#pragma once

#include <wtqx/KLVFilter.h>

#include <wtqx/MXFStructureHandler.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Reports what it finds and passes every event but runIn on; it never stops a read.
class MXFStructureValidator : public MXFStructureHandler {
public:
    explicit MXFStructureValidator(MXFStructureHandler& target);
    ~MXFStructureValidator() override;
    void runIn(unsigned long length) override;
    void startStream() override;
    void endStream(bool aborted) override;
    void startPartition(KLVKey const& key, MXFPartitionValue const& value, unsigned long packLength) override;
    void endPartition(KLVKey const& key) override;
    void randomIndex(MXFRandomIndex const& index) override;
    virtual void setErrorHandler(ErrorHandler* handler);
    // During startPartition its position is the first byte after the pack and its fill.
    virtual void setLocator(Locator const* locator);

private:
    void error(util::uuid const& code, std::string const& text);
    void warning(util::uuid const& code, std::string const& text);

    MXFStructureHandler& target_;
    ErrorHandler* errorHandler_ = nullptr;
    Locator const* locator_ = nullptr;
    int state_ = 0;
    uint64_t runIn_ = 0;
    std::vector<std::pair<uint32_t, uint64_t>> partitions_;
    uint64_t footer_ = 0;
    bool headerHasFooter_ = false;
    bool randomIndexSeen_ = false;
};

class MXFSplitter : public KLVHandler {
public:
    // The position the splitter last took from its input; what every region handler is given.
    class DelegatedLocator : public Locator {
    public:
        std::streampos const& getPosition() const override { return position_; }
        void setPosition(std::streampos const& position) { position_ = position; }

    private:
        std::streampos position_ = std::streampos(std::streamoff(-1));
    };

    MXFSplitter(MXFStructureHandler& structure, KLVHandler& metadata, KLVHandler& index, KLVHandler& essence,
                bool validate);
    ~MXFSplitter() override;
    KLV_HANDLER_EVENTS
    virtual void setErrorHandler(ErrorHandler* handler);
    virtual void runIn(unsigned long length);

private:
    enum State { Idle, Started, InPack, AfterPack, Header, Index, Body, InRandomIndex, AfterRandomIndex };

    [[noreturn]] void fatal(util::uuid const& code, std::string const& text);
    void update();
    void openPartition();
    void advance();
    void endRegion(bool aborted);
    void finish(bool aborted);
    KLVHandler& region();
    KLVHandler& startRegion();
    void requireRegion(char const* text) const;
    bool unexpected(char const* text, KLVKey const& key);

    std::unique_ptr<MXFStructureValidator> ownedValidator_;
    MXFStructureHandler* structure_;
    KLVHandler& metadata_;
    KLVHandler& index_;
    KLVHandler& essence_;
    ErrorHandler* errorHandler_ = nullptr;
    Locator const* input_ = nullptr;
    unsigned char berForm_ = 0x80;
    int64_t packStart_ = 0;
    KLVKey packKey_;
    MXFPartitionValue packValue_;
    uint64_t packLength_ = 0;
    DelegatedLocator delegated_;
    bool delegateStarted_ = false;
    bool inPartition_ = false;
    State state_ = Idle;
    std::vector<unsigned char> packBytes_;
};
