// The set factories of the core SMPTE 377-1 structural sets, one per set, each derived from the
// factory of its base set. Abstract sets' factories have no create(): they parse and code the
// properties of derived sets. Every factory keeps the base's 2-byte lengths (allowBERLengths false).
#pragma once

#include "SetFactoryTable.h"
#include <wtqx/MetadataRootFactory.h>
#include <wtqx/MetadataSets.h>

MXF_ABSTRACT_SET_FACTORY(MetadataObject, MetadataRoot)
MXF_ABSTRACT_SET_FACTORY(Component, MetadataObject)
MXF_ABSTRACT_SET_FACTORY(Segment, Component)
MXF_ABSTRACT_SET_FACTORY(Event, Segment)
MXF_CONCRETE_SET_FACTORY(CommentMarker, Event)
MXF_CONCRETE_SET_FACTORY(DMSegment, CommentMarker)
MXF_ABSTRACT_SET_FACTORY(SourceReference, Segment)
MXF_CONCRETE_SET_FACTORY(SourceClip, SourceReference)
MXF_CONCRETE_SET_FACTORY(DMSourceClip, SourceClip)
MXF_CONCRETE_SET_FACTORY(Sequence, Segment)
MXF_CONCRETE_SET_FACTORY(TimecodeComponent, Segment)

// Codes its two batches packages first, or with the flag essence container data first; the property
// map is the same either way, only the order of the strongly referenced sets changes.
class ContentStorageFactory : public MetadataObjectFactory {
public:
    explicit ContentStorageFactory(bool essenceContainerDataFirst);
    ~ContentStorageFactory() override;
    boost::shared_ptr<MetadataRoot> create() override;
    MXF_SET_FACTORY_MEMBERS(ContentStorage, MetadataObject)

private:
    bool essenceContainerDataFirst;
};
MXF_ABSTRACT_SET_FACTORY(SubDescriptor, MetadataObject)
MXF_CONCRETE_SET_FACTORY(ContainerConstraintsSubDescriptor, SubDescriptor)
MXF_ABSTRACT_SET_FACTORY(DescriptiveMetadataFramework, MetadataObject)
MXF_ABSTRACT_SET_FACTORY(DescriptiveMetadataObject, MetadataObject)
MXF_ABSTRACT_SET_FACTORY(GenericDescriptor, MetadataObject)
MXF_ABSTRACT_SET_FACTORY(FileDescriptor, GenericDescriptor)
MXF_CONCRETE_SET_FACTORY(DataDescriptor, FileDescriptor)
MXF_CONCRETE_SET_FACTORY(PictureDescriptor, FileDescriptor)
MXF_CONCRETE_SET_FACTORY(CDCIPictureDescriptor, PictureDescriptor)
MXF_CONCRETE_SET_FACTORY(RGBAPictureDescriptor, PictureDescriptor)
MXF_CONCRETE_SET_FACTORY(MultipleDescriptor, FileDescriptor)
MXF_CONCRETE_SET_FACTORY(SoundDescriptor, FileDescriptor)
MXF_CONCRETE_SET_FACTORY(Preface, MetadataObject)
MXF_CONCRETE_SET_FACTORY(Identification, MetadataObject)
MXF_CONCRETE_SET_FACTORY(EssenceContainerData, MetadataObject)
MXF_ABSTRACT_SET_FACTORY(GenericPackage, MetadataObject)
MXF_CONCRETE_SET_FACTORY(MaterialPackage, GenericPackage)

// With the flag, the descriptor is coded before the package's base properties, so it precedes the
// tracks among the strongly referenced sets; the property map is the same either way.
class SourcePackageFactory : public GenericPackageFactory {
public:
    explicit SourcePackageFactory(bool descriptorFirst);
    ~SourcePackageFactory() override;
    boost::shared_ptr<MetadataRoot> create() override;
    MXF_SET_FACTORY_MEMBERS(SourcePackage, GenericPackage)

private:
    bool descriptorFirst;
};
MXF_ABSTRACT_SET_FACTORY(Track, MetadataObject)
MXF_CONCRETE_SET_FACTORY(EventTrack, Track)
MXF_CONCRETE_SET_FACTORY(StaticTrack, Track)
MXF_CONCRETE_SET_FACTORY(TimelineTrack, Track)
MXF_ABSTRACT_SET_FACTORY(GenericLocator, MetadataObject)
MXF_CONCRETE_SET_FACTORY(NetworkLocator, GenericLocator)
MXF_CONCRETE_SET_FACTORY(TextLocator, GenericLocator)
