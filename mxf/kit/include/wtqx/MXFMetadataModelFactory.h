// Registries of set factories. A registry is itself a metadata factory: it hands every request to the
// first of its factories (set factories or nested registries) that accepts it and remembers that
// factory by set key and by type, so later requests for the same key or type go straight to it.
// Only canParse and canCode search; every other request needs one of them to have found the factory.
#pragma once

#include <wtqx/MetadataRootFactory.h>

#include <map>
#include <string>
#include <vector>

typedef std::vector<boost::shared_ptr<MXFMetadataFactory>> MXFMetadataFactories;

class MXFMetadataModelFactory : public MXFMetadataFactory {
public:
    MXFMetadataModelFactory();
    ~MXFMetadataModelFactory() override;

    void setErrorHandler(boost::shared_ptr<ErrorHandler> handler) override;
    bool canParse(KLVKey const& setKey) override;
    MXFParsedObject parse(MXFPrimedSet const& set) override;
    std::type_info const& getType(KLVKey const& setKey) override;
    bool canCode(std::type_info const& type) override;
    MXFCodedSet code(boost::shared_ptr<MetadataRoot const> object) override;
    MXFSetPrimer const& getSetPrimer(std::type_info const& type) override;
    KLVKey const& getSetKey(std::type_info const& type) override;

    // The factories in asking order.
    virtual MXFMetadataFactories const& getFactories() = 0;
    // Whether a dark property of a set of this key holds the InstanceUID of a set it owns.
    virtual bool isReferenceDarkProperty(KLVKey const& setKey, KLVKey const& propertyKey);

    // "invalid reference dark property (<key>) value - <what>" (4C.4F.00.03).
    void fireReferenceDarkPropertyInternalizeError(KLVKey const& propertyKey, std::exception const& failure);

private:
    // Types are cached by their mangled name: one name per type whichever shared library made the
    // object, where type_info objects themselves may differ.
    boost::shared_ptr<MXFMetadataFactory> const& byType(std::type_info const& type) const;

    std::map<KLVKey, boost::shared_ptr<MXFMetadataFactory>> keyCache;
    std::map<std::string, boost::shared_ptr<MXFMetadataFactory>> typeCache;
    boost::weak_ptr<ErrorHandler> errorHandler;
};

// The core structural sets, 24 concrete set factories.
class MXFFormatMetadataModelFactory : public MXFMetadataModelFactory {
public:
    MXFFormatMetadataModelFactory();
    ~MXFFormatMetadataModelFactory() override;
    MXFMetadataFactories const& getFactories() override { return factories; }

private:
    MXFMetadataFactories factories;
};
