#include <wtqx/MetadataRootFactory.h>

#include "ModelLabels.h"
#include "SetFactoryTable.h"

MXFMetadataFactory::~MXFMetadataFactory() = default;

MetadataRootFactory::MetadataRootFactory() {
    setPrimer.emplace(labels::InstanceUIDKey, 0x3C0A);
}

MetadataRootFactory::~MetadataRootFactory() = default;

void MetadataRootFactory::setErrorHandler(boost::shared_ptr<ErrorHandler> handler) {
    errorHandler = handler;
}

bool MetadataRootFactory::canParse(KLVKey const& setKey) {
    KLVKey const& own = getSetKey();
    if (setKey == own)
        return true;
    if (!allowBERLengths() || own[5] != 0x53 || setKey[5] != 0x13)
        return false;
    KLVKey asLocal = setKey;
    asLocal[5] = 0x53;
    return asLocal == own;
}

MXFParsedObject MetadataRootFactory::parse(MXFPrimedSet const& set) {
    MXFParsedObject result;
    result.object = create();
    parseProperties(set.properties, result.object, result.danglingReferences);
    return result;
}

std::type_info const& MetadataRootFactory::getType(KLVKey const& setKey) {
    util::assertion_check(canParse(setKey), "expected set key");
    return getType();
}

bool MetadataRootFactory::canCode(std::type_info const& type) {
    return type == getType();
}

MXFSetPrimer const& MetadataRootFactory::getSetPrimer(std::type_info const& type) {
    util::assertion_check(canCode(type), "expected type");
    return setPrimer;
}

KLVKey const& MetadataRootFactory::getSetKey(std::type_info const& type) {
    util::assertion_check(canCode(type), "expected type");
    return getSetKey();
}

MXFCodedSet MetadataRootFactory::code(boost::shared_ptr<MetadataRoot const> object) {
    MXFCodedSet result;
    result.key = getSetKey();
    codeProperties(object, result.properties, result.strongReferences);
    if (allowBERLengths()) {
        for (MXFPropertyMap::value_type const& p : result.properties)
            if (p.second.size() > 0xFFFF) {
                result.key[5] = 0x13;
                break;
            }
    }
    return result;
}

bool MetadataRootFactory::allowBERLengths() const {
    return false;
}

void MetadataRootFactory::parseProperties(MXFPropertyMap const& properties,
                                          boost::shared_ptr<MetadataRoot> object, MXFDanglingReferences&) {
    MXFPropertyMap::const_iterator const uid = properties.find(labels::InstanceUIDKey);
    if (uid == properties.end()) {
        firePropertyRequiredError("MetadataRoot.instanceUID");
    } else {
        try {
            MXFUID value;
            mxfutil::internalize(uid->second, value);
            object->setInstanceUID(value);
        } catch (util::assertion_failure const& failure) {
            firePropertyInternalizeError("MetadataRoot.instanceUID", failure);
        }
    }
    // A property this factory knows never becomes dark, even when its value failed to decode.
    for (MXFPropertyMap::value_type const& p : properties)
        if (setPrimer.find(p.first) == setPrimer.end())
            object->setDarkProperty(p.first, p.second);
}

void MetadataRootFactory::codeProperties(boost::shared_ptr<MetadataRoot const> object,
                                         MXFPropertyMap& properties, MXFStrongReferences& strongReferences) {
    mxfutil::externalize(object->getInstanceUID(), properties[labels::InstanceUIDKey], true);
    for (MetadataRoot::DarkProperties::value_type const& dark : object->darkProperties) {
        if (dark.second.which() == 0) {
            properties[dark.first] = boost::get<std::vector<unsigned char>>(dark.second);
        } else {
            boost::shared_ptr<MetadataRoot> const target = object->getDarkProperty<MetadataRoot>(dark.first);
            strongReferences.push_back(target);
            mxfutil::externalize(target->getInstanceUID(), properties[dark.first], true);
        }
    }
}

void MetadataRootFactory::firePropertyRequiredError(std::string const& name) const {
    if (boost::shared_ptr<ErrorHandler> const handler = errorHandler.lock())
        handler->error(labels::PropertyMissing, "missing " + name);
}

void MetadataRootFactory::firePropertyInternalizeError(std::string const& name,
                                                       std::exception const& failure) const {
    if (boost::shared_ptr<ErrorHandler> const handler = errorHandler.lock())
        handler->error(labels::PropertyInvalid, "invalid " + name + " value - " + failure.what());
}

KLVKey ul(char const* dotted) {
    KLVKey key;
    std::size_t i = 0;
    for (char const* p = dotted; *p && i < 16; ++p) {
        auto nibble = [](char c) { return c <= '9' ? c - '0' : (c & ~0x20) - 'A' + 10; };
        key[i++] = static_cast<unsigned char>(nibble(p[0]) << 4 | nibble(p[1]));
        p += 2;
        if (!*p)
            break;
    }
    return key;
}
