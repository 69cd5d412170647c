// Every factory of the core sets, concrete and abstract, for tests that walk them all; and a lookup by
// set key as a registry would do it.
#pragma once

#include "KitTestSupport.h"
#include "SetFactories.h"

#include <algorithm>

#include <boost/make_shared.hpp>

namespace kittest {

typedef boost::shared_ptr<MetadataRootFactory> FactoryPtr;

// An abstract set's factory leaves create() pure; tests that walk the primers or call its steps use it
// through this.
template <class F> class AbstractSetFactory : public F {
public:
    boost::shared_ptr<MetadataRoot> create() override {
        util::assertion_check(false, "factory of a concrete set");
        return boost::shared_ptr<MetadataRoot>();
    }
};

struct CoreFactory {
    FactoryPtr factory;
    bool concrete; // abstract factories leave create() pure
};

inline std::vector<CoreFactory> coreFactories() {
    return {
        {boost::make_shared<AbstractSetFactory<MetadataObjectFactory>>(), false},
        {boost::make_shared<AbstractSetFactory<ComponentFactory>>(), false},
        {boost::make_shared<AbstractSetFactory<SegmentFactory>>(), false},
        {boost::make_shared<AbstractSetFactory<EventFactory>>(), false},
        {boost::make_shared<CommentMarkerFactory>(), true},
        {boost::make_shared<DMSegmentFactory>(), true},
        {boost::make_shared<AbstractSetFactory<SourceReferenceFactory>>(), false},
        {boost::make_shared<SourceClipFactory>(), true},
        {boost::make_shared<DMSourceClipFactory>(), true},
        {boost::make_shared<SequenceFactory>(), true},
        {boost::make_shared<TimecodeComponentFactory>(), true},
        {boost::make_shared<ContentStorageFactory>(false), true},
        {boost::make_shared<AbstractSetFactory<SubDescriptorFactory>>(), false},
        {boost::make_shared<ContainerConstraintsSubDescriptorFactory>(), true},
        {boost::make_shared<AbstractSetFactory<DescriptiveMetadataFrameworkFactory>>(), false},
        {boost::make_shared<AbstractSetFactory<DescriptiveMetadataObjectFactory>>(), false},
        {boost::make_shared<AbstractSetFactory<GenericDescriptorFactory>>(), false},
        {boost::make_shared<AbstractSetFactory<FileDescriptorFactory>>(), false},
        {boost::make_shared<DataDescriptorFactory>(), true},
        {boost::make_shared<PictureDescriptorFactory>(), true},
        {boost::make_shared<CDCIPictureDescriptorFactory>(), true},
        {boost::make_shared<RGBAPictureDescriptorFactory>(), true},
        {boost::make_shared<MultipleDescriptorFactory>(), true},
        {boost::make_shared<SoundDescriptorFactory>(), true},
        {boost::make_shared<PrefaceFactory>(), true},
        {boost::make_shared<IdentificationFactory>(), true},
        {boost::make_shared<EssenceContainerDataFactory>(), true},
        {boost::make_shared<AbstractSetFactory<GenericPackageFactory>>(), false},
        {boost::make_shared<MaterialPackageFactory>(), true},
        {boost::make_shared<SourcePackageFactory>(false), true},
        {boost::make_shared<AbstractSetFactory<TrackFactory>>(), false},
        {boost::make_shared<EventTrackFactory>(), true},
        {boost::make_shared<StaticTrackFactory>(), true},
        {boost::make_shared<TimelineTrackFactory>(), true},
        {boost::make_shared<AbstractSetFactory<GenericLocatorFactory>>(), false},
        {boost::make_shared<NetworkLocatorFactory>(), true},
        {boost::make_shared<TextLocatorFactory>(), true},
    };
}

inline std::vector<FactoryPtr> concreteFactories() {
    std::vector<FactoryPtr> out;
    for (CoreFactory const& f : coreFactories())
        if (f.concrete)
            out.push_back(f.factory);
    return out;
}

inline FactoryPtr factoryFor(std::vector<FactoryPtr> const& concrete, KLVKey const& setKey) {
    for (FactoryPtr const& f : concrete)
        if (f->canParse(setKey))
            return f;
    return FactoryPtr();
}

// Reports as "<E|W> <code byte 3> <text>".
class CodedErrorHandler : public RecordingErrorHandler {
public:
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (Report const& r : reports)
            out.push_back(std::string(1, r.kind) + " " + hexByte(r.code[3]) + " " + r.text);
        return out;
    }
};

} // namespace kittest
