// The kit's header-metadata adapters: the registry of every set the kit reads and writes, the coder
// that writes a model plus the non-real-time XML item, and the parser that lifts that item out of a
// reader's stream and hands the rest to the generic parser.
#pragma once

#include "KitStreamFilters.h"
#include "MXFMetadataModel.h"
#include <wtqx/KLVFilter.h>
#include <wtqx/KLVMonitor.h>
#include <wtqx/MXFMetadataModelFactory.h>

#include <wtqx/WTQXWriter.h>

#include <memory>
#include <vector>

// Core structural sets, AES3 audio, MPEG video, VBI and ANC, text-based descriptive metadata, asked
// in that order.
class WTQXMetadataFactory : public MXFMetadataModelFactory {
public:
    WTQXMetadataFactory();
    ~WTQXMetadataFactory() override;
    MXFMetadataFactories const& getFactories() override { return factories_; }

private:
    MXFMetadataFactories factories_;
};

class WTQXMetadataCoder : public WTQXMetadataHandler {
public:
    // Neither is owned.
    WTQXMetadataCoder(KLVHandler& target, MXFMetadataFactory* factory);
    ~WTQXMetadataCoder() override;
    void startMetadata() override;
    void endMetadata() override;
    void model(MXFModelObjects const& objects) override;
    // One individual item under the XML metadata key.
    void xmlMetadata(unsigned char const* bytes, unsigned long length) override;
    // Later models are coded with this registry; the primer coder and the position stay.
    virtual void setMetadataFactory(MXFMetadataFactory* factory);

private:
    // Built in this order, destroyed in reverse.
    std::unique_ptr<KLVMonitor> monitor_;
    std::unique_ptr<MXFMetadataPlusIndexPrimerCoder> primerCoder_;
    std::unique_ptr<MXFMetadataModelCoder> modelCoder_;
};

// Sits in a reader's header-metadata stream: the XML metadata item goes to the handler's xmlMetadata,
// everything else to the generic parser. The item is collected as its bytes arrive.
class WTQXMetadataParser : public KLVForwarder {
public:
    // Neither is owned.
    WTQXMetadataParser(WTQXMetadataHandler& handler, MXFMetadataFactory* factory);
    ~WTQXMetadataParser() override;
    bool startIndividualItem(KLVKey const& key, uint64_t length, char*& buffer) override;
    void endIndividualItem(KLVKey const& key) override;
    void value(char const* data, uint64_t size) override;
    KLVHandler& getHandler() override;
    // Not owned; null for none.
    virtual void setErrorHandler(ErrorHandler* handler);

private:
    std::unique_ptr<MXFMetadataModelParser> modelParser_;
    std::unique_ptr<MXFMetadataParser> parser_;
    WTQXMetadataHandler& handler_;
    std::vector<unsigned char> buffer_;
    bool capturing_;
};
