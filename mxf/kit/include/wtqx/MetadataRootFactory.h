// Set factories: one object per kind of header-metadata set that knows the set's key, its class and
// the local tags of its properties, makes an object from a set read from a file and turns an object
// back into a set to be written.
//
// MXFMetadataFactory is the interface shared by every set factory and every registry of factories, so
// a registry can stand wherever one factory can. MetadataRootFactory is the base of every set factory:
// it handles the InstanceUID, keeps every property its factory does not know as a dark property of the
// object and writes it back, reports property errors and chooses between 2-byte and BER lengths.
//
// How a set factory plugs in (SetFactoryTable.h has the helpers): derive from the factory of the base
// set; the constructor enters the set's own (property key, local tag) pairs after the base's;
// parseProperties checks the object's class ("object is a <Set>"), reads the set's own properties and
// then calls the base factory's; codeProperties checks the class, calls the base factory's first and
// then codes the set's own properties.
#pragma once

#include <wtqx/DanglingReference.h>

#include <wtqx/KLVHandler.h>
#include <wtqx/MXFMetadataHandler.h>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <list>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

typedef std::map<KLVKey, std::vector<unsigned char>> MXFPropertyMap;
typedef std::map<KLVKey, unsigned short> MXFSetPrimer;
typedef std::list<boost::shared_ptr<MetadataRoot const>> MXFStrongReferences;

struct MXFParsedObject {
    boost::shared_ptr<MetadataRoot> object;
    MXFDanglingReferences danglingReferences;
};

struct MXFCodedSet {
    KLVKey key;
    MXFPropertyMap properties;
    // The sets this one references strongly, to be coded after it, in the order the factory met them.
    MXFStrongReferences strongReferences;
};

class MXFMetadataFactory {
public:
    virtual ~MXFMetadataFactory();
    virtual void setErrorHandler(boost::shared_ptr<ErrorHandler> handler) = 0;
    virtual bool canParse(KLVKey const& setKey) = 0;
    virtual MXFParsedObject parse(MXFPrimedSet const& set) = 0;
    virtual std::type_info const& getType(KLVKey const& setKey) = 0;
    virtual bool canCode(std::type_info const& type) = 0;
    virtual MXFCodedSet code(boost::shared_ptr<MetadataRoot const> object) = 0;
    virtual MXFSetPrimer const& getSetPrimer(std::type_info const& type) = 0;
    virtual KLVKey const& getSetKey(std::type_info const& type) = 0;
};

class MetadataRootFactory : public MXFMetadataFactory {
public:
    MetadataRootFactory();
    ~MetadataRootFactory() override;

    void setErrorHandler(boost::shared_ptr<ErrorHandler> handler) override;
    bool canParse(KLVKey const& setKey) override;
    MXFParsedObject parse(MXFPrimedSet const& set) override;
    std::type_info const& getType(KLVKey const& setKey) override;
    bool canCode(std::type_info const& type) override;
    MXFCodedSet code(boost::shared_ptr<MetadataRoot const> object) override;
    MXFSetPrimer const& getSetPrimer(std::type_info const& type) override;
    KLVKey const& getSetKey(std::type_info const& type) override;

    virtual boost::shared_ptr<MetadataRoot> create() = 0;
    virtual std::type_info const& getType() const = 0;
    virtual KLVKey const& getSetKey() const = 0;
    virtual void parseProperties(MXFPropertyMap const& properties, boost::shared_ptr<MetadataRoot> object,
                                 MXFDanglingReferences& danglingReferences);
    virtual void codeProperties(boost::shared_ptr<MetadataRoot const> object, MXFPropertyMap& properties,
                                MXFStrongReferences& strongReferences);
    virtual bool allowBERLengths() const;

    MXFSetPrimer& getSetPrimer() { return setPrimer; }
    MXFSetPrimer const& getSetPrimer() const { return setPrimer; }
    boost::shared_ptr<ErrorHandler> getErrorHandler() const { return errorHandler.lock(); }
    // "missing <name>" (4C.4F.00.02) and "invalid <name> value - <what>" (4C.4F.00.03), to the error
    // handler while it lives; dropped otherwise.
    void firePropertyRequiredError(std::string const& name) const;
    void firePropertyInternalizeError(std::string const& name, std::exception const& failure) const;

private:
    MXFSetPrimer setPrimer;
    boost::weak_ptr<ErrorHandler> errorHandler;
};
