// Factories of the core sets: interchange object, components and events, content storage, sub-descriptors,
// descriptive-metadata bases and the file, data and picture descriptors.
#include "SetFactories.h"

#include "SetFactoryTable.h"

namespace {

// MetadataObject: base MetadataRoot, abstract, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.01.00
PropertyTable<MetadataObject> const& MetadataObjectRows() {
    static PropertyTable<MetadataObject> const table =
        PropertyTableBuilder<MetadataObject>("MetadataObject")
            .value("generationUID", 0x0102, "06.0E.2B.34.01.01.01.02.05.20.07.01.08.00.00.00", false,
                   &MetadataObject::setGenerationUID, &MetadataObject::getGenerationUID,
                   &MetadataObject::hasGenerationUID) // UUID
            .rows();
    return table;
}

// Component: base MetadataObject, abstract, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.02.00
PropertyTable<Component> const& ComponentRows() {
    static PropertyTable<Component> const table =
        PropertyTableBuilder<Component>("Component")
            .value("dataDefinition", 0x0201, "06.0E.2B.34.01.01.01.02.04.07.01.00.00.00.00.00", true,
                   &Component::setDataDefinition, &Component::getDataDefinition) // UL
            .value("duration", 0x0202, "06.0E.2B.34.01.01.01.02.07.02.02.01.01.03.00.00", false,
                   &Component::setDuration, &Component::getDuration, &Component::hasDuration) // Int64
            .rows();
    return table;
}

// Event: base Segment, abstract, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.06.00
PropertyTable<Event> const& EventRows() {
    static PropertyTable<Event> const table =
        PropertyTableBuilder<Event>("Event")
            .value("position", 0x0601, "06.0E.2B.34.01.01.01.02.07.02.01.03.03.03.00.00", false,
                   &Event::setPosition, &Event::getPosition, &Event::hasPosition) // Int64
            .value("comment", 0x0602, "06.0E.2B.34.01.01.01.02.05.30.04.04.01.00.00.00", false,
                   &Event::setComment, &Event::getComment, &Event::hasComment) // UTF16String
            .rows();
    return table;
}

// CommentMarker: base Event, concrete, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.08.00
PropertyTable<CommentMarker> const& CommentMarkerRows() {
    static PropertyTable<CommentMarker> const table =
        PropertyTableBuilder<CommentMarker>("CommentMarker")
            .reference("annotation", 0x0901, "06.0E.2B.34.01.01.01.02.06.01.01.04.02.0A.00.00", false, true,
                       &CommentMarker::setAnnotation, &CommentMarker::getAnnotation,
                       &CommentMarker::hasAnnotation)
            .rows();
    return table;
}

// DMSegment: base CommentMarker, concrete, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.41.00
PropertyTable<DMSegment> const& DMSegmentRows() {
    static PropertyTable<DMSegment> const table =
        PropertyTableBuilder<DMSegment>("DMSegment")
            .value("targetTrackIDs", 0x6102, "06.0E.2B.34.01.01.01.04.01.07.01.05.00.00.00.00", false,
                   &DMSegment::setTargetTrackIDs, &DMSegment::getTargetTrackIDs,
                   &DMSegment::hasTargetTrackIDs) // UInt32Batch
            .reference("dmFramework", 0x6101, "06.0E.2B.34.01.01.01.05.06.01.01.04.02.0C.00.00", false, true,
                       &DMSegment::setDMFramework, &DMSegment::getDMFramework, &DMSegment::hasDMFramework)
            .rows();
    return table;
}

// ContentStorage: base MetadataObject, concrete, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.18.00
PropertyTable<ContentStorage> const& ContentStorageRows() {
    static PropertyTable<ContentStorage> const table =
        PropertyTableBuilder<ContentStorage>("ContentStorage")
            .strongBatch("packages", "package", 0x1901, "06.0E.2B.34.01.01.01.02.06.01.01.04.05.01.00.00",
                         true, &ContentStorage::insertPackageAt, &ContentStorage::getPackageCount,
                         &ContentStorage::getPackageAt)
            .strongBatch("essenceContainerData", "essenceContainerDataItem", 0x1902,
                         "06.0E.2B.34.01.01.01.02.06.01.01.04.05.02.00.00", false,
                         &ContentStorage::insertEssenceContainerDataAt,
                         &ContentStorage::getEssenceContainerDataCount,
                         &ContentStorage::getEssenceContainerDataAt, &ContentStorage::hasEssenceContainerData)
            .rows();
    return table;
}

// SubDescriptor: base MetadataObject, abstract, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.59.00
PropertyTable<SubDescriptor> const& SubDescriptorRows() {
    static PropertyTable<SubDescriptor> const table;
    return table;
}

// ContainerConstraintsSubDescriptor: base SubDescriptor, concrete, key
// 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.67.00
PropertyTable<ContainerConstraintsSubDescriptor> const& ContainerConstraintsSubDescriptorRows() {
    static PropertyTable<ContainerConstraintsSubDescriptor> const table;
    return table;
}

// DescriptiveMetadataFramework: base MetadataObject, abstract, key
// 06.0E.2B.34.02.53.01.01.0D.01.04.01.00.00.00.00
PropertyTable<DescriptiveMetadataFramework> const& DescriptiveMetadataFrameworkRows() {
    static PropertyTable<DescriptiveMetadataFramework> const table;
    return table;
}

// DescriptiveMetadataObject: base MetadataObject, abstract, key
// 06.0E.2B.34.02.53.01.01.0D.01.04.00.00.00.00.00
PropertyTable<DescriptiveMetadataObject> const& DescriptiveMetadataObjectRows() {
    static PropertyTable<DescriptiveMetadataObject> const table;
    return table;
}

// FileDescriptor: base GenericDescriptor, abstract, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.25.00
PropertyTable<FileDescriptor> const& FileDescriptorRows() {
    static PropertyTable<FileDescriptor> const table =
        PropertyTableBuilder<FileDescriptor>("FileDescriptor")
            .value("linkedTrackID", 0x3006, "06.0E.2B.34.01.01.01.05.06.01.01.03.05.00.00.00", false,
                   &FileDescriptor::setLinkedTrackID, &FileDescriptor::getLinkedTrackID,
                   &FileDescriptor::hasLinkedTrackID) // UInt32
            .value("sampleRate", 0x3001, "06.0E.2B.34.01.01.01.01.04.06.01.01.00.00.00.00", true,
                   &FileDescriptor::setSampleRate, &FileDescriptor::getSampleRate) // Rational
            .value("containerDuration", 0x3002, "06.0E.2B.34.01.01.01.01.04.06.01.02.00.00.00.00", false,
                   &FileDescriptor::setContainerDuration, &FileDescriptor::getContainerDuration,
                   &FileDescriptor::hasContainerDuration) // Int64
            .value("essenceContainer", 0x3004, "06.0E.2B.34.01.01.01.02.06.01.01.04.01.02.00.00", true,
                   &FileDescriptor::setEssenceContainer, &FileDescriptor::getEssenceContainer) // UL
            .value("codec", 0x3005, "06.0E.2B.34.01.01.01.02.06.01.01.04.01.03.00.00", false,
                   &FileDescriptor::setCodec, &FileDescriptor::getCodec, &FileDescriptor::hasCodec) // UUID
            .rows();
    return table;
}

// DataDescriptor: base FileDescriptor, concrete, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.43.00
PropertyTable<DataDescriptor> const& DataDescriptorRows() {
    static PropertyTable<DataDescriptor> const table =
        PropertyTableBuilder<DataDescriptor>("DataDescriptor")
            .value("dataEssenceCoding", 0x3E01, "06.0E.2B.34.01.01.01.03.04.03.03.02.00.00.00.00", false,
                   &DataDescriptor::setDataEssenceCoding, &DataDescriptor::getDataEssenceCoding,
                   &DataDescriptor::hasDataEssenceCoding) // UL
            .rows();
    return table;
}

// PictureDescriptor: base FileDescriptor, concrete, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.27.00
PropertyTable<PictureDescriptor> const& PictureDescriptorRows() {
    static PropertyTable<PictureDescriptor> const table =
        PropertyTableBuilder<PictureDescriptor>("PictureDescriptor")
            .value("signalStandard", 0x3215, "06.0E.2B.34.01.01.01.05.04.05.01.13.00.00.00.00", false,
                   &PictureDescriptor::setSignalStandard, &PictureDescriptor::getSignalStandard,
                   &PictureDescriptor::hasSignalStandard) // UInt8
            .value("frameLayout", 0x320C, "06.0E.2B.34.01.01.01.01.04.01.03.01.04.00.00.00", true,
                   &PictureDescriptor::setFrameLayout, &PictureDescriptor::getFrameLayout) // UInt8
            .value("storedWidth", 0x3203, "06.0E.2B.34.01.01.01.01.04.01.05.02.02.00.00.00", true,
                   &PictureDescriptor::setStoredWidth, &PictureDescriptor::getStoredWidth) // UInt32
            .value("storedHeight", 0x3202, "06.0E.2B.34.01.01.01.01.04.01.05.02.01.00.00.00", true,
                   &PictureDescriptor::setStoredHeight, &PictureDescriptor::getStoredHeight) // UInt32
            .value("storedF2Offset", 0x3216, "06.0E.2B.34.01.01.01.05.04.01.03.02.08.00.00.00", false,
                   &PictureDescriptor::setStoredF2Offset, &PictureDescriptor::getStoredF2Offset,
                   &PictureDescriptor::hasStoredF2Offset) // Int32
            .value("sampledWidth", 0x3205, "06.0E.2B.34.01.01.01.01.04.01.05.01.08.00.00.00", false,
                   &PictureDescriptor::setSampledWidth, &PictureDescriptor::getSampledWidth,
                   &PictureDescriptor::hasSampledWidth) // UInt32
            .value("sampledHeight", 0x3204, "06.0E.2B.34.01.01.01.01.04.01.05.01.07.00.00.00", false,
                   &PictureDescriptor::setSampledHeight, &PictureDescriptor::getSampledHeight,
                   &PictureDescriptor::hasSampledHeight) // UInt32
            .value("sampledXOffset", 0x3206, "06.0E.2B.34.01.01.01.01.04.01.05.01.09.00.00.00", false,
                   &PictureDescriptor::setSampledXOffset, &PictureDescriptor::getSampledXOffset,
                   &PictureDescriptor::hasSampledXOffset) // Int32
            .value("sampledYOffset", 0x3207, "06.0E.2B.34.01.01.01.01.04.01.05.01.0A.00.00.00", false,
                   &PictureDescriptor::setSampledYOffset, &PictureDescriptor::getSampledYOffset,
                   &PictureDescriptor::hasSampledYOffset) // Int32
            .value("displayHeight", 0x3208, "06.0E.2B.34.01.01.01.01.04.01.05.01.0B.00.00.00", false,
                   &PictureDescriptor::setDisplayHeight, &PictureDescriptor::getDisplayHeight,
                   &PictureDescriptor::hasDisplayHeight) // UInt32
            .value("displayWidth", 0x3209, "06.0E.2B.34.01.01.01.01.04.01.05.01.0C.00.00.00", false,
                   &PictureDescriptor::setDisplayWidth, &PictureDescriptor::getDisplayWidth,
                   &PictureDescriptor::hasDisplayWidth) // UInt32
            .value("displayXOffset", 0x320A, "06.0E.2B.34.01.01.01.01.04.01.05.01.0D.00.00.00", false,
                   &PictureDescriptor::setDisplayXOffset, &PictureDescriptor::getDisplayXOffset,
                   &PictureDescriptor::hasDisplayXOffset) // Int32
            .value("displayYOffset", 0x320B, "06.0E.2B.34.01.01.01.01.04.01.05.01.0E.00.00.00", false,
                   &PictureDescriptor::setDisplayYOffset, &PictureDescriptor::getDisplayYOffset,
                   &PictureDescriptor::hasDisplayYOffset) // Int32
            .value("displayF2Offset", 0x3217, "06.0E.2B.34.01.01.01.05.04.01.03.02.07.00.00.00", false,
                   &PictureDescriptor::setDisplayF2Offset, &PictureDescriptor::getDisplayF2Offset,
                   &PictureDescriptor::hasDisplayF2Offset) // Int32
            .value("aspectRatio", 0x320E, "06.0E.2B.34.01.01.01.01.04.01.01.01.01.00.00.00", true,
                   &PictureDescriptor::setAspectRatio, &PictureDescriptor::getAspectRatio) // Rational
            .value("activeFormatDescriptor", 0x3218, "06.0E.2B.34.01.01.01.05.04.01.03.02.09.00.00.00", false,
                   &PictureDescriptor::setActiveFormatDescriptor,
                   &PictureDescriptor::getActiveFormatDescriptor,
                   &PictureDescriptor::hasActiveFormatDescriptor) // UInt8
            .value("videoLineMap", 0x320D, "06.0E.2B.34.01.01.01.02.04.01.03.02.05.00.00.00", true,
                   &PictureDescriptor::setVideoLineMap, &PictureDescriptor::getVideoLineMap) // Int32Batch
            .value("alphaTransparency", 0x320F, "06.0E.2B.34.01.01.01.02.05.20.01.02.00.00.00.00", false,
                   &PictureDescriptor::setAlphaTransparency, &PictureDescriptor::getAlphaTransparency,
                   &PictureDescriptor::hasAlphaTransparency) // UInt8
            .value("captureGamma", 0x3210, "06.0E.2B.34.01.01.01.02.04.01.02.01.01.01.02.00", false,
                   &PictureDescriptor::setCaptureGamma, &PictureDescriptor::getCaptureGamma,
                   &PictureDescriptor::hasCaptureGamma) // UL
            .value("imageAlignmentOffset", 0x3211, "06.0E.2B.34.01.01.01.02.04.18.01.01.00.00.00.00", false,
                   &PictureDescriptor::setImageAlignmentOffset, &PictureDescriptor::getImageAlignmentOffset,
                   &PictureDescriptor::hasImageAlignmentOffset) // UInt32
            .value("imageStartOffset", 0x3213, "06.0E.2B.34.01.01.01.02.04.18.01.02.00.00.00.00", false,
                   &PictureDescriptor::setImageStartOffset, &PictureDescriptor::getImageStartOffset,
                   &PictureDescriptor::hasImageStartOffset) // UInt32
            .value("imageEndOffset", 0x3214, "06.0E.2B.34.01.01.01.02.04.18.01.03.00.00.00.00", false,
                   &PictureDescriptor::setImageEndOffset, &PictureDescriptor::getImageEndOffset,
                   &PictureDescriptor::hasImageEndOffset) // UInt32
            .value("fieldDominance", 0x3212, "06.0E.2B.34.01.01.01.02.04.01.03.01.06.00.00.00", false,
                   &PictureDescriptor::setFieldDominance, &PictureDescriptor::getFieldDominance,
                   &PictureDescriptor::hasFieldDominance) // UInt8
            .value("pictureEssenceCoding", 0x3201, "06.0E.2B.34.01.01.01.02.04.01.06.01.00.00.00.00", false,
                   &PictureDescriptor::setPictureEssenceCoding, &PictureDescriptor::getPictureEssenceCoding,
                   &PictureDescriptor::hasPictureEssenceCoding) // UL
            .value("codingEquations", 0x321A, "06.0E.2B.34.01.01.01.02.04.01.02.01.01.03.01.00", false,
                   &PictureDescriptor::setCodingEquations, &PictureDescriptor::getCodingEquations,
                   &PictureDescriptor::hasCodingEquations) // UL
            .value("colourPrimaries", 0x3219, "06.0E.2B.34.01.01.01.09.04.01.02.01.01.06.01.00", false,
                   &PictureDescriptor::setColourPrimaries, &PictureDescriptor::getColourPrimaries,
                   &PictureDescriptor::hasColourPrimaries) // UL
            .rows();
    return table;
}

// CDCIPictureDescriptor: base PictureDescriptor, concrete, key
// 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.28.00
PropertyTable<CDCIPictureDescriptor> const& CDCIPictureDescriptorRows() {
    static PropertyTable<CDCIPictureDescriptor> const table =
        PropertyTableBuilder<CDCIPictureDescriptor>("CDCIPictureDescriptor")
            .value("componentDepth", 0x3301, "06.0E.2B.34.01.01.01.02.04.01.05.03.0A.00.00.00", true,
                   &CDCIPictureDescriptor::setComponentDepth,
                   &CDCIPictureDescriptor::getComponentDepth) // UInt32
            .value("horizontalSubsampling", 0x3302, "06.0E.2B.34.01.01.01.01.04.01.05.01.05.00.00.00", true,
                   &CDCIPictureDescriptor::setHorizontalSubsampling,
                   &CDCIPictureDescriptor::getHorizontalSubsampling) // UInt32
            .value("verticalSubsampling", 0x3308, "06.0E.2B.34.01.01.01.02.04.01.05.01.10.00.00.00", false,
                   &CDCIPictureDescriptor::setVerticalSubsampling,
                   &CDCIPictureDescriptor::getVerticalSubsampling,
                   &CDCIPictureDescriptor::hasVerticalSubsampling) // UInt32
            .value("colourSiting", 0x3303, "06.0E.2B.34.01.01.01.01.04.01.05.01.06.00.00.00", false,
                   &CDCIPictureDescriptor::setColourSiting, &CDCIPictureDescriptor::getColourSiting,
                   &CDCIPictureDescriptor::hasColourSiting) // UInt8
            .value("reversedByteOrder", 0x330B, "06.0E.2B.34.01.01.01.05.03.01.02.01.0A.00.00.00", false,
                   &CDCIPictureDescriptor::setReversedByteOrder, &CDCIPictureDescriptor::getReversedByteOrder,
                   &CDCIPictureDescriptor::hasReversedByteOrder) // Boolean
            .value("paddingBits", 0x3307, "06.0E.2B.34.01.01.01.02.04.18.01.04.00.00.00.00", false,
                   &CDCIPictureDescriptor::setPaddingBits, &CDCIPictureDescriptor::getPaddingBits,
                   &CDCIPictureDescriptor::hasPaddingBits) // Int16
            .value("alphaSamplingDepth", 0x3309, "06.0E.2B.34.01.01.01.02.04.01.05.03.07.00.00.00", false,
                   &CDCIPictureDescriptor::setAlphaSamplingDepth,
                   &CDCIPictureDescriptor::getAlphaSamplingDepth,
                   &CDCIPictureDescriptor::hasAlphaSamplingDepth) // UInt32
            .value("blackReferenceLevel", 0x3304, "06.0E.2B.34.01.01.01.01.04.01.05.03.03.00.00.00", false,
                   &CDCIPictureDescriptor::setBlackReferenceLevel,
                   &CDCIPictureDescriptor::getBlackReferenceLevel,
                   &CDCIPictureDescriptor::hasBlackReferenceLevel) // UInt32
            .value("whiteReferenceLevel", 0x3305, "06.0E.2B.34.01.01.01.01.04.01.05.03.04.00.00.00", false,
                   &CDCIPictureDescriptor::setWhiteReferenceLevel,
                   &CDCIPictureDescriptor::getWhiteReferenceLevel,
                   &CDCIPictureDescriptor::hasWhiteReferenceLevel) // UInt32
            .value("colourRange", 0x3306, "06.0E.2B.34.01.01.01.02.04.01.05.03.05.00.00.00", false,
                   &CDCIPictureDescriptor::setColourRange, &CDCIPictureDescriptor::getColourRange,
                   &CDCIPictureDescriptor::hasColourRange) // UInt32
            .rows();
    return table;
}

} // namespace

MXF_ABSTRACT_SET_FACTORY_DEFINITION(MetadataObject, MetadataRoot,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.01.00", MetadataObjectRows)
MXF_ABSTRACT_SET_FACTORY_DEFINITION(Component, MetadataObject,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.02.00", ComponentRows)
MXF_ABSTRACT_SET_FACTORY_DEFINITION(Event, Segment, "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.06.00",
                                    EventRows)
MXF_CONCRETE_SET_FACTORY_DEFINITION(CommentMarker, Event, "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.08.00",
                                    CommentMarkerRows)
MXF_CONCRETE_SET_FACTORY_DEFINITION(DMSegment, CommentMarker,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.41.00", DMSegmentRows)

ContentStorageFactory::ContentStorageFactory(bool essenceContainerDataFirst)
    : essenceContainerDataFirst(essenceContainerDataFirst) {
    enterPrimer(getSetPrimer(), ContentStorageRows());
}
MXF_SET_FACTORY_TYPE(ContentStorage, "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.18.00")

boost::shared_ptr<MetadataRoot> ContentStorageFactory::create() {
    return ContentStorage::create();
}

void ContentStorageFactory::parseProperties(MXFPropertyMap const& properties,
                                            boost::shared_ptr<MetadataRoot> object,
                                            MXFDanglingReferences& danglingReferences) {
    parseTable(*this, ContentStorageRows(),
               checkedObject<ContentStorage>(object, "object is a ContentStorage"), properties,
               danglingReferences);
    MetadataObjectFactory::parseProperties(properties, object, danglingReferences);
}

void ContentStorageFactory::codeProperties(boost::shared_ptr<MetadataRoot const> object,
                                           MXFPropertyMap& properties,
                                           MXFStrongReferences& strongReferences) {
    boost::shared_ptr<ContentStorage const> const typed =
        checkedObject<ContentStorage>(object, "object is a ContentStorage");
    MetadataObjectFactory::codeProperties(object, properties, strongReferences);
    PropertyTable<ContentStorage> const& rows = ContentStorageRows();
    if (essenceContainerDataFirst)
        codeTable(PropertyTable<ContentStorage>(rows.rbegin(), rows.rend()), *typed, properties,
                  strongReferences);
    else
        codeTable(rows, *typed, properties, strongReferences);
}
MXF_ABSTRACT_SET_FACTORY_DEFINITION(SubDescriptor, MetadataObject,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.59.00", SubDescriptorRows)
MXF_CONCRETE_SET_FACTORY_DEFINITION(ContainerConstraintsSubDescriptor, SubDescriptor,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.67.00",
                                    ContainerConstraintsSubDescriptorRows)
MXF_ABSTRACT_SET_FACTORY_DEFINITION(DescriptiveMetadataFramework, MetadataObject,
                                    "06.0E.2B.34.02.53.01.01.0D.01.04.01.00.00.00.00",
                                    DescriptiveMetadataFrameworkRows)
MXF_ABSTRACT_SET_FACTORY_DEFINITION(DescriptiveMetadataObject, MetadataObject,
                                    "06.0E.2B.34.02.53.01.01.0D.01.04.00.00.00.00.00",
                                    DescriptiveMetadataObjectRows)
MXF_ABSTRACT_SET_FACTORY_DEFINITION(FileDescriptor, GenericDescriptor,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.25.00", FileDescriptorRows)
MXF_CONCRETE_SET_FACTORY_DEFINITION(DataDescriptor, FileDescriptor,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.43.00", DataDescriptorRows)
MXF_CONCRETE_SET_FACTORY_DEFINITION(PictureDescriptor, FileDescriptor,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.27.00", PictureDescriptorRows)
MXF_CONCRETE_SET_FACTORY_DEFINITION(CDCIPictureDescriptor, PictureDescriptor,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.28.00",
                                    CDCIPictureDescriptorRows)
