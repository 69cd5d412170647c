// Whole header-metadata models, both ways.
//
// Reading: MXFMetadataModelParser receives the sets of one header metadata (local tags already
// replaced by property keys), makes an object of every set a factory knows, resolves the references
// between them as their targets arrive, checks the model at the end and hands it, root first, to an
// MXFMetadataModelHandler.
// Writing: MXFMetadataModelCoder receives a model through the same interface, codes every set that
// the root reaches by strong references, depth first, builds one primer for them all and sends the
// primer and the sets to an MXFMetadataHandler.
#pragma once

#include <wtqx/MetadataRootFactory.h>

#include <wtqx/MXFMetadataHandler.h>
#include <wtqx/MXFMetadataModelHandler.h>

#include <map>
#include <vector>

class MXFMetadataModelParser : public MXFMetadataHandler {
public:
    // Neither is owned; both must outlive the parser.
    MXFMetadataModelParser(MXFMetadataModelHandler* handler, MXFMetadataFactory* factory);
    ~MXFMetadataModelParser() override;

    void startMetadata() override;
    void endMetadata() override;
    void primer(MXFPrimer const& entries) override;
    bool wantsPrimedSet(KLVKey const& setKey, unsigned long length) override;
    void primedSet(MXFPrimedSet const& set) override;
    // Not owned; null for none.
    virtual void setErrorHandler(ErrorHandler* handler);

protected:
    void registerObject(boost::shared_ptr<MetadataRoot> const& object);
    void resolveWaitingReferences(boost::shared_ptr<MetadataRoot> const& object);
    void addDanglingReferences(MXFDanglingReferences const& references);
    void pruneOwnedObjects();

private:
    MXFModelObjects objects;
    MXFDanglingReferences danglingReferences;
    std::map<MXFUID, boost::shared_ptr<MetadataRoot>> objectsByUID;
    MXFMetadataModelHandler* handler;
    MXFMetadataFactory* factory;
    ErrorHandler* errorHandler;
};

class MXFMetadataModelCoder : public MXFMetadataModelHandler {
public:
    // Neither is owned; both must outlive the coder.
    MXFMetadataModelCoder(MXFMetadataHandler* handler, MXFMetadataFactory* factory);
    ~MXFMetadataModelCoder() override;

    void startMetadata() override;
    void endMetadata() override;
    // Every check comes before the first call to the handler, so a model that fails sends nothing.
    void model(MXFModelObjects const& objects) override;

protected:
    typedef std::map<KLVKey, unsigned short> ModelPrimer;
    static void mergeSetPrimer(ModelPrimer& modelPrimer, MXFSetPrimer const& setPrimer,
                               MXFPropertyMap const& coded);
    static MXFPrimer assignLocalTags(ModelPrimer const& modelPrimer);

private:
    MXFMetadataHandler* handler;
    MXFMetadataFactory* factory;
};
