// The reading side of the kit's interface: the essence splitter that knows the kit's private element
// keys, the system item parser that picks the SDTI-CP or the disc-proxy parser per element, and the
// sequential reader that assembles them per read.
#pragma once

#include "KitValidators.h"
#include "MXFGCSplitter.h"
#include <wtqx/MXFSystemItems.h>

#include <wtqx/WTQXReader.h>

#include <boost/shared_ptr.hpp>

#include <memory>

// The generic-container splitter plus the kit's private keys, then the caller's classifier.
class WTQXEssenceSplitter final : public MXFGCSplitter {
public:
    explicit WTQXEssenceSplitter(boost::shared_ptr<EssenceKeyClassifier> classifier);
    ~WTQXEssenceSplitter() override;
    bool isEssenceElement(KLVKey const& key) const override;
    bool isPictureElement(KLVKey const& key) const override;
    bool isSoundElement(KLVKey const& key) const override;
    bool isDataElement(KLVKey const& key) const override;
    bool isCompoundElement(KLVKey const& key) const override;

protected:
    int essenceKind(KLVKey const& key) const override;

private:
    static constexpr int Unknown = -2;

    boost::shared_ptr<EssenceKeyClassifier> classifier_;
    mutable KLVKey lastKey_;
    mutable int lastKind_ = Unknown;
};

// Disc-proxy system items to the proxy parser, every other system element to the SDTI-CP parser.
class WTQXSystemParser : public MXFGCSystemHandler {
public:
    WTQXSystemParser();
    ~WTQXSystemParser() override;
    bool wantsSystemElement(KLVKey const& key) override;
    void localSetElement(KLVKey const& key, MXFGCLocalItems const& items) override;
    void fixedPackElement(KLVKey const& key, std::vector<unsigned char> const& value) override;
    void variablePackElement(KLVKey const& key,
                             std::vector<std::vector<unsigned char>> const& items) override;
    // Parsers made before keep the error handler they had: set it first.
    virtual void setErrorHandler(ErrorHandler* handler);
    virtual void setSDTICPSystemHandler(MXFSDTICPSystemHandler* handler);
    virtual void setZKProxySystemHandler(MXFZKProxySystemHandler* handler);

private:
    MXFGCSystemHandler& current();

    ErrorHandler* errorHandler_ = nullptr;
    std::unique_ptr<MXFSDTICPSystemParser> sdtiCP_;
    std::unique_ptr<MXFZKProxySystemParser> proxy_;
    MXFGCSystemHandler* current_ = nullptr;
};

// The validating layer of one reading pass: only with an error handler, a cross validator shared by
// a validator in front of each of the caller's structure, index and SDTI-CP system handlers. The
// getters give what the parsers are attached to: the validator, or the caller's handler.
struct KitValidation {
    KitValidation(ErrorHandler* errorHandler, MXFStructureHandler* structure, WTQXMetadataHandler* metadata,
                  MXFIndexHandler* index, MXFSDTICPSystemHandler* sdtiCP, std::int64_t firstPosition);
    ~KitValidation();
    MXFStructureHandler* structure() const;
    WTQXMetadataHandler* metadata() const;
    MXFIndexHandler* index() const;

    std::unique_ptr<WTQXCrossValidator> cross;
    std::unique_ptr<WTQXStructureValidator> structureValidator;
    std::unique_ptr<WTQXIndexValidator> indexValidator;
    std::unique_ptr<WTQXMetadataValidator> metadataValidator;
    std::unique_ptr<WTQXSystemValidator> systemValidator;

private:
    MXFStructureHandler* structure_;
    WTQXMetadataHandler* metadata_;
    MXFIndexHandler* index_;
};

// The essence side of one reading pass: the splitter with its system item parser, built from the
// handlers a reader holds. Empty when none of them is held.
struct KitEssenceChain {
    KitEssenceChain(boost::shared_ptr<EssenceKeyClassifier> const& classifier,
                    MXFGCStructureHandler* structure, MXFSDTICPSystemHandler* sdtiCP,
                    MXFZKProxySystemHandler* proxy, MXFGCEssenceHandler* essence, ErrorHandler* errorHandler,
                    WTQXSystemValidator* validator = nullptr);
    std::unique_ptr<WTQXEssenceSplitter> splitter;
    std::unique_ptr<WTQXSystemParser> systemParser;
};

class WTQXReaderImpl : public WTQXReader {
public:
    explicit WTQXReaderImpl(boost::shared_ptr<std::istream> in);
    ~WTQXReaderImpl() override;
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
    void read() override;

private:
    void readChain();

    boost::shared_ptr<std::istream> in_;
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
};
