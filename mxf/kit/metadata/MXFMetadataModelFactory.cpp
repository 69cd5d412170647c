#include <wtqx/MXFMetadataModelFactory.h>

#include "ModelLabels.h"
#include "SetFactories.h"

#include <boost/make_shared.hpp>

MXFMetadataModelFactory::MXFMetadataModelFactory() = default;

MXFMetadataModelFactory::~MXFMetadataModelFactory() = default;

void MXFMetadataModelFactory::setErrorHandler(boost::shared_ptr<ErrorHandler> handler) {
    errorHandler = handler;
    for (boost::shared_ptr<MXFMetadataFactory> const& factory : getFactories())
        if (factory)
            factory->setErrorHandler(handler);
}

bool MXFMetadataModelFactory::canParse(KLVKey const& setKey) {
    if (keyCache.count(setKey))
        return true;
    for (boost::shared_ptr<MXFMetadataFactory> const& factory : getFactories()) {
        util::assertion_check(bool(factory), "factory is present");
        if (factory->canParse(setKey)) {
            keyCache.emplace(setKey, factory);
            typeCache[factory->getType(setKey).name()] = factory;
            return true;
        }
    }
    return false;
}

bool MXFMetadataModelFactory::canCode(std::type_info const& type) {
    if (typeCache.count(type.name()))
        return true;
    for (boost::shared_ptr<MXFMetadataFactory> const& factory : getFactories()) {
        util::assertion_check(bool(factory), "factory is present");
        if (factory->canCode(type)) {
            typeCache.emplace(type.name(), factory);
            keyCache[factory->getSetKey(type)] = factory;
            return true;
        }
    }
    return false;
}

std::type_info const& MXFMetadataModelFactory::getType(KLVKey const& setKey) {
    auto const found = keyCache.find(setKey);
    util::assertion_check(found != keyCache.end(), "can handle set key");
    return found->second->getType(setKey);
}

boost::shared_ptr<MXFMetadataFactory> const&
MXFMetadataModelFactory::byType(std::type_info const& type) const {
    auto const found = typeCache.find(type.name());
    util::assertion_check(found != typeCache.end(), "can handle type");
    return found->second;
}

MXFParsedObject MXFMetadataModelFactory::parse(MXFPrimedSet const& set) {
    auto const found = keyCache.find(set.key);
    util::assertion_check(found != keyCache.end(), "can handle set key");
    MXFParsedObject result = found->second->parse(set);
    util::assertion_check(bool(result.object), "factory has created object");
    for (MetadataRoot::DarkProperties::value_type const& dark : result.object->darkProperties) {
        if (dark.second.which() != 0 || !isReferenceDarkProperty(set.key, dark.first))
            continue;
        try {
            MXFUID uid;
            mxfutil::internalize(boost::get<std::vector<unsigned char>>(dark.second), uid);
            result.danglingReferences.emplace(
                uid, boost::make_shared<dangling_dark_ref_t<MetadataRoot>>(result.object, dark.first));
        } catch (util::assertion_failure const& failure) {
            fireReferenceDarkPropertyInternalizeError(dark.first, failure);
        }
    }
    return result;
}

MXFCodedSet MXFMetadataModelFactory::code(boost::shared_ptr<MetadataRoot const> object) {
    util::assertion_check(bool(object), "object is present");
    MetadataRoot const& o = *object;
    return byType(typeid(o))->code(object);
}

MXFSetPrimer const& MXFMetadataModelFactory::getSetPrimer(std::type_info const& type) {
    return byType(type)->getSetPrimer(type);
}

KLVKey const& MXFMetadataModelFactory::getSetKey(std::type_info const& type) {
    return byType(type)->getSetKey(type);
}

bool MXFMetadataModelFactory::isReferenceDarkProperty(KLVKey const&, KLVKey const&) {
    return false;
}

void MXFMetadataModelFactory::fireReferenceDarkPropertyInternalizeError(KLVKey const& propertyKey,
                                                                        std::exception const& failure) {
    if (boost::shared_ptr<ErrorHandler> const handler = errorHandler.lock())
        handler->error(labels::PropertyInvalid, "invalid reference dark property (" + propertyKey.toString() +
                                                    ") value - " + failure.what());
}

MXFFormatMetadataModelFactory::MXFFormatMetadataModelFactory() {
    factories.reserve(24);
    factories.push_back(boost::make_shared<PrefaceFactory>());
    factories.push_back(boost::make_shared<IdentificationFactory>());
    factories.push_back(boost::make_shared<ContentStorageFactory>(false));
    factories.push_back(boost::make_shared<EssenceContainerDataFactory>());
    factories.push_back(boost::make_shared<NetworkLocatorFactory>());
    factories.push_back(boost::make_shared<TextLocatorFactory>());
    factories.push_back(boost::make_shared<SequenceFactory>());
    factories.push_back(boost::make_shared<SourceClipFactory>());
    factories.push_back(boost::make_shared<TimelineTrackFactory>());
    factories.push_back(boost::make_shared<EventTrackFactory>());
    factories.push_back(boost::make_shared<StaticTrackFactory>());
    factories.push_back(boost::make_shared<TimecodeComponentFactory>());
    factories.push_back(boost::make_shared<CommentMarkerFactory>());
    factories.push_back(boost::make_shared<DMSegmentFactory>());
    factories.push_back(boost::make_shared<DMSourceClipFactory>());
    factories.push_back(boost::make_shared<MaterialPackageFactory>());
    factories.push_back(boost::make_shared<SourcePackageFactory>(false));
    factories.push_back(boost::make_shared<MultipleDescriptorFactory>());
    factories.push_back(boost::make_shared<PictureDescriptorFactory>());
    factories.push_back(boost::make_shared<CDCIPictureDescriptorFactory>());
    factories.push_back(boost::make_shared<RGBAPictureDescriptorFactory>());
    factories.push_back(boost::make_shared<SoundDescriptorFactory>());
    factories.push_back(boost::make_shared<DataDescriptorFactory>());
    factories.push_back(boost::make_shared<ContainerConstraintsSubDescriptorFactory>());
}

MXFFormatMetadataModelFactory::~MXFFormatMetadataModelFactory() = default;
