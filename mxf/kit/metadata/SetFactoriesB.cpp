// Factories of the core sets: preface, identification, essence container data, packages, tracks,
// segments and source references, generic, multiple, sound and RGBA descriptors, and the locators.
#include "SetFactories.h"

#include "SetFactoryTable.h"

namespace {

// Preface: base MetadataObject, concrete, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.2F.00
PropertyTable<Preface> const& PrefaceRows() {
    static PropertyTable<Preface> const table =
        PropertyTableBuilder<Preface>("Preface")
            .value("lastModifiedDate", 0x3B02, "06.0E.2B.34.01.01.01.02.07.02.01.10.02.04.00.00", true,
                   &Preface::setLastModifiedDate, &Preface::getLastModifiedDate) // Timestamp
            .value("version", 0x3B05, "06.0E.2B.34.01.01.01.02.03.01.02.01.05.00.00.00", true,
                   &Preface::setVersion, &Preface::getVersion) // UInt16
            .value("objectModelVersion", 0x3B07, "06.0E.2B.34.01.01.01.02.03.01.02.01.04.00.00.00", false,
                   &Preface::setObjectModelVersion, &Preface::getObjectModelVersion,
                   &Preface::hasObjectModelVersion) // UInt32
            .reference("primaryPackage", 0x3B08, "06.0E.2B.34.01.01.01.04.06.01.01.04.01.08.00.00", false,
                       false, &Preface::setPrimaryPackage, &Preface::getPrimaryPackage,
                       &Preface::hasPrimaryPackage)
            .strongBatch("identifications", "identification", 0x3B06,
                         "06.0E.2B.34.01.01.01.02.06.01.01.04.06.04.00.00", true,
                         &Preface::insertIdentificationAt, &Preface::getIdentificationCount,
                         &Preface::getIdentificationAt)
            .reference("contentStorage", 0x3B03, "06.0E.2B.34.01.01.01.02.06.01.01.04.02.01.00.00", true,
                       true, &Preface::setContentStorage, &Preface::getContentStorage)
            .value("operationalPattern", 0x3B09, "06.0E.2B.34.01.01.01.05.01.02.02.03.00.00.00.00", true,
                   &Preface::setOperationalPattern, &Preface::getOperationalPattern) // UL
            .value("essenceContainers", 0x3B0A, "06.0E.2B.34.01.01.01.05.01.02.02.10.02.01.00.00", true,
                   &Preface::setEssenceContainers, &Preface::getEssenceContainers) // ULBatch
            .value("dmSchemes", 0x3B0B, "06.0E.2B.34.01.01.01.05.01.02.02.10.02.02.00.00", true,
                   &Preface::setDMSchemes, &Preface::getDMSchemes) // ULBatch
            .rows();
    return table;
}

// Identification: base MetadataObject, concrete, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.30.00
PropertyTable<Identification> const& IdentificationRows() {
    static PropertyTable<Identification> const table =
        PropertyTableBuilder<Identification>("Identification")
            .value("thisGenerationUID", 0x3C09, "06.0E.2B.34.01.01.01.02.05.20.07.01.01.00.00.00", true,
                   &Identification::setThisGenerationUID, &Identification::getThisGenerationUID) // UUID
            .value("companyName", 0x3C01, "06.0E.2B.34.01.01.01.02.05.20.07.01.02.01.00.00", true,
                   &Identification::setCompanyName, &Identification::getCompanyName) // UTF16String
            .value("productName", 0x3C02, "06.0E.2B.34.01.01.01.02.05.20.07.01.03.01.00.00", true,
                   &Identification::setProductName, &Identification::getProductName) // UTF16String
            .value("productVersion", 0x3C03, "06.0E.2B.34.01.01.01.02.05.20.07.01.04.00.00.00", false,
                   &Identification::setProductVersion, &Identification::getProductVersion,
                   &Identification::hasProductVersion) // ProductVersion
            .value("versionString", 0x3C04, "06.0E.2B.34.01.01.01.02.05.20.07.01.05.01.00.00", true,
                   &Identification::setVersionString, &Identification::getVersionString) // UTF16String
            .value("productUID", 0x3C05, "06.0E.2B.34.01.01.01.02.05.20.07.01.07.00.00.00", true,
                   &Identification::setProductUID, &Identification::getProductUID) // UUID
            .value("modificationDate", 0x3C06, "06.0E.2B.34.01.01.01.02.07.02.01.10.02.03.00.00", true,
                   &Identification::setModificationDate, &Identification::getModificationDate) // Timestamp
            .value("toolkitVersion", 0x3C07, "06.0E.2B.34.01.01.01.02.05.20.07.01.0A.00.00.00", false,
                   &Identification::setToolkitVersion, &Identification::getToolkitVersion,
                   &Identification::hasToolkitVersion) // ProductVersion
            .value("platform", 0x3C08, "06.0E.2B.34.01.01.01.02.05.20.07.01.06.01.00.00", false,
                   &Identification::setPlatform, &Identification::getPlatform,
                   &Identification::hasPlatform) // UTF16String
            .rows();
    return table;
}

// EssenceContainerData: base MetadataObject, concrete, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.23.00
PropertyTable<EssenceContainerData> const& EssenceContainerDataRows() {
    static PropertyTable<EssenceContainerData> const table =
        PropertyTableBuilder<EssenceContainerData>("EssenceContainerData")
            .value("linkedPackageUID", 0x2701, "06.0E.2B.34.01.01.01.02.06.01.01.06.01.00.00.00", true,
                   &EssenceContainerData::setLinkedPackageUID,
                   &EssenceContainerData::getLinkedPackageUID) // UMID
            .value("indexSID", 0x3F06, "06.0E.2B.34.01.01.01.04.01.03.04.05.00.00.00.00", false,
                   &EssenceContainerData::setIndexSID, &EssenceContainerData::getIndexSID,
                   &EssenceContainerData::hasIndexSID) // UInt32
            .value("bodySID", 0x3F07, "06.0E.2B.34.01.01.01.04.01.03.04.04.00.00.00.00", true,
                   &EssenceContainerData::setBodySID, &EssenceContainerData::getBodySID) // UInt32
            .rows();
    return table;
}

// GenericPackage: base MetadataObject, abstract, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.34.00
PropertyTable<GenericPackage> const& GenericPackageRows() {
    static PropertyTable<GenericPackage> const table =
        PropertyTableBuilder<GenericPackage>("GenericPackage")
            .value("packageUID", 0x4401, "06.0E.2B.34.01.01.01.01.01.01.15.10.00.00.00.00", true,
                   &GenericPackage::setPackageUID, &GenericPackage::getPackageUID) // UMID
            .value("name", 0x4402, "06.0E.2B.34.01.01.01.01.01.03.03.02.01.00.00.00", false,
                   &GenericPackage::setName, &GenericPackage::getName,
                   &GenericPackage::hasName) // UTF16String
            .value("packageCreationDate", 0x4405, "06.0E.2B.34.01.01.01.02.07.02.01.10.01.03.00.00", true,
                   &GenericPackage::setPackageCreationDate,
                   &GenericPackage::getPackageCreationDate) // Timestamp
            .value("packageModifiedDate", 0x4404, "06.0E.2B.34.01.01.01.02.07.02.01.10.02.05.00.00", true,
                   &GenericPackage::setPackageModifiedDate,
                   &GenericPackage::getPackageModifiedDate) // Timestamp
            .strongBatch("tracks", "track", 0x4403, "06.0E.2B.34.01.01.01.02.06.01.01.04.06.05.00.00", true,
                         &GenericPackage::insertTrackAt, &GenericPackage::getTrackCount,
                         &GenericPackage::getTrackAt)
            .rows();
    return table;
}

// MaterialPackage: base GenericPackage, concrete, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.36.00
PropertyTable<MaterialPackage> const& MaterialPackageRows() {
    static PropertyTable<MaterialPackage> const table;
    return table;
}

// SourcePackage: base GenericPackage, concrete, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.37.00
PropertyTable<SourcePackage> const& SourcePackageRows() {
    static PropertyTable<SourcePackage> const table =
        PropertyTableBuilder<SourcePackage>("SourcePackage")
            .reference("descriptor", 0x4701, "06.0E.2B.34.01.01.01.02.06.01.01.04.02.03.00.00", true, true,
                       &SourcePackage::setDescriptor, &SourcePackage::getDescriptor)
            .rows();
    return table;
}

// Track: base MetadataObject, abstract, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.38.00
PropertyTable<Track> const& TrackRows() {
    static PropertyTable<Track> const table =
        PropertyTableBuilder<Track>("Track")
            .value("trackID", 0x4801, "06.0E.2B.34.01.01.01.02.01.07.01.01.00.00.00.00", true,
                   &Track::setTrackID, &Track::getTrackID) // UInt32
            .value("trackNumber", 0x4804, "06.0E.2B.34.01.01.01.02.01.04.01.03.00.00.00.00", false,
                   &Track::setTrackNumber, &Track::getTrackNumber, &Track::hasTrackNumber) // UInt32
            .value("trackName", 0x4802, "06.0E.2B.34.01.01.01.02.01.07.01.02.01.00.00.00", false,
                   &Track::setTrackName, &Track::getTrackName, &Track::hasTrackName) // UTF16String
            .reference("segment", 0x4803, "06.0E.2B.34.01.01.01.02.06.01.01.04.02.04.00.00", true, true,
                       &Track::setSegment, &Track::getSegment)
            .rows();
    return table;
}

// EventTrack: base Track, concrete, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.39.00
PropertyTable<EventTrack> const& EventTrackRows() {
    static PropertyTable<EventTrack> const table =
        PropertyTableBuilder<EventTrack>("EventTrack")
            .value("editRate", 0x4901, "06.0E.2B.34.01.01.01.02.05.30.04.02.00.00.00.00", true,
                   &EventTrack::setEditRate, &EventTrack::getEditRate) // Rational
            .value("origin", 0x4902, "06.0E.2B.34.01.01.01.05.07.02.01.03.01.0B.00.00", false,
                   &EventTrack::setOrigin, &EventTrack::getOrigin, &EventTrack::hasOrigin) // Int64
            .rows();
    return table;
}

// StaticTrack: base Track, concrete, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.3A.00
PropertyTable<StaticTrack> const& StaticTrackRows() {
    static PropertyTable<StaticTrack> const table;
    return table;
}

// TimelineTrack: base Track, concrete, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.3B.00
PropertyTable<TimelineTrack> const& TimelineTrackRows() {
    static PropertyTable<TimelineTrack> const table =
        PropertyTableBuilder<TimelineTrack>("TimelineTrack")
            .value("editRate", 0x4B01, "06.0E.2B.34.01.01.01.02.05.30.04.05.00.00.00.00", true,
                   &TimelineTrack::setEditRate, &TimelineTrack::getEditRate) // Rational
            .value("origin", 0x4B02, "06.0E.2B.34.01.01.01.02.07.02.01.03.01.03.00.00", true,
                   &TimelineTrack::setOrigin, &TimelineTrack::getOrigin) // Int64
            .rows();
    return table;
}

// Segment: base Component, abstract, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.03.00
PropertyTable<Segment> const& SegmentRows() {
    static PropertyTable<Segment> const table;
    return table;
}

// Sequence: base Segment, concrete, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.0F.00
PropertyTable<Sequence> const& SequenceRows() {
    static PropertyTable<Sequence> const table =
        PropertyTableBuilder<Sequence>("Sequence")
            .strongBatch("components", "component", 0x1001, "06.0E.2B.34.01.01.01.02.06.01.01.04.06.09.00.00",
                         true, &Sequence::insertComponentAt, &Sequence::getComponentCount,
                         &Sequence::getComponentAt)
            .rows();
    return table;
}

// TimecodeComponent: base Segment, concrete, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.14.00
PropertyTable<TimecodeComponent> const& TimecodeComponentRows() {
    static PropertyTable<TimecodeComponent> const table =
        PropertyTableBuilder<TimecodeComponent>("TimecodeComponent")
            .value("startTimecode", 0x1501, "06.0E.2B.34.01.01.01.02.07.02.01.03.01.05.00.00", true,
                   &TimecodeComponent::setStartTimecode, &TimecodeComponent::getStartTimecode) // Int64
            .value("roundedTimecodeBase", 0x1502, "06.0E.2B.34.01.01.01.02.04.04.01.01.02.06.00.00", true,
                   &TimecodeComponent::setRoundedTimecodeBase,
                   &TimecodeComponent::getRoundedTimecodeBase) // UInt16
            .value("dropFrame", 0x1503, "06.0E.2B.34.01.01.01.01.04.04.01.01.05.00.00.00", true,
                   &TimecodeComponent::setDropFrame, &TimecodeComponent::getDropFrame) // Boolean
            .rows();
    return table;
}

// SourceReference: base Segment, abstract, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.10.00
PropertyTable<SourceReference> const& SourceReferenceRows() {
    static PropertyTable<SourceReference> const table =
        PropertyTableBuilder<SourceReference>("SourceReference")
            .value("sourcePackageID", 0x1101, "06.0E.2B.34.01.01.01.02.06.01.01.03.01.00.00.00", true,
                   &SourceReference::setSourcePackageID, &SourceReference::getSourcePackageID) // UMID
            .value("sourceTrackID", 0x1102, "06.0E.2B.34.01.01.01.02.06.01.01.03.02.00.00.00", true,
                   &SourceReference::setSourceTrackID, &SourceReference::getSourceTrackID) // UInt32
            .rows();
    return table;
}

// SourceClip: base SourceReference, concrete, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.11.00
PropertyTable<SourceClip> const& SourceClipRows() {
    static PropertyTable<SourceClip> const table =
        PropertyTableBuilder<SourceClip>("SourceClip")
            .value("startPosition", 0x1201, "06.0E.2B.34.01.01.01.02.07.02.01.03.01.04.00.00", true,
                   &SourceClip::setStartPosition, &SourceClip::getStartPosition) // Int64
            .rows();
    return table;
}

// DMSourceClip: base SourceClip, concrete, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.45.00
PropertyTable<DMSourceClip> const& DMSourceClipRows() {
    static PropertyTable<DMSourceClip> const table =
        PropertyTableBuilder<DMSourceClip>("DMSourceClip")
            .value("targetTrackIDs", 0x6103, "06.0E.2B.34.01.01.01.05.01.07.01.06.00.00.00.00", false,
                   &DMSourceClip::setTargetTrackIDs, &DMSourceClip::getTargetTrackIDs,
                   &DMSourceClip::hasTargetTrackIDs) // UInt32Batch
            .rows();
    return table;
}

// GenericDescriptor: base MetadataObject, abstract, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.24.00
PropertyTable<GenericDescriptor> const& GenericDescriptorRows() {
    static PropertyTable<GenericDescriptor> const table =
        PropertyTableBuilder<GenericDescriptor>("GenericDescriptor")
            .strongBatch("locators", "locator", 0x2F01, "06.0E.2B.34.01.01.01.02.06.01.01.04.06.03.00.00",
                         false, &GenericDescriptor::insertLocatorAt, &GenericDescriptor::getLocatorCount,
                         &GenericDescriptor::getLocatorAt, &GenericDescriptor::hasLocators)
            .strongBatch("genericSubDescriptors", "genericSubDescriptor", 0x0000,
                         "06.0E.2B.34.01.01.01.09.06.01.01.04.06.10.00.00", false,
                         &GenericDescriptor::insertGenericSubDescriptorAt,
                         &GenericDescriptor::getGenericSubDescriptorCount,
                         &GenericDescriptor::getGenericSubDescriptorAt,
                         &GenericDescriptor::hasGenericSubDescriptors)
            .rows();
    return table;
}

// MultipleDescriptor: base FileDescriptor, concrete, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.44.00
PropertyTable<MultipleDescriptor> const& MultipleDescriptorRows() {
    static PropertyTable<MultipleDescriptor> const table =
        PropertyTableBuilder<MultipleDescriptor>("MultipleDescriptor")
            .strongBatch("subDescriptors", "subDescriptor", 0x3F01,
                         "06.0E.2B.34.01.01.01.04.06.01.01.04.06.0B.00.00", true,
                         &MultipleDescriptor::insertSubDescriptorAt,
                         &MultipleDescriptor::getSubDescriptorCount, &MultipleDescriptor::getSubDescriptorAt)
            .rows();
    return table;
}

// SoundDescriptor: base FileDescriptor, concrete, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.42.00
PropertyTable<SoundDescriptor> const& SoundDescriptorRows() {
    static PropertyTable<SoundDescriptor> const table =
        PropertyTableBuilder<SoundDescriptor>("SoundDescriptor")
            .value("audioSamplingRate", 0x3D03, "06.0E.2B.34.01.01.01.05.04.02.03.01.01.01.00.00", true,
                   &SoundDescriptor::setAudioSamplingRate, &SoundDescriptor::getAudioSamplingRate) // Rational
            .value("locked", 0x3D02, "06.0E.2B.34.01.01.01.04.04.02.03.01.04.00.00.00", true,
                   &SoundDescriptor::setLocked, &SoundDescriptor::getLocked) // Boolean
            .value("audioReferenceLevel", 0x3D04, "06.0E.2B.34.01.01.01.01.04.02.01.01.03.00.00.00", false,
                   &SoundDescriptor::setAudioReferenceLevel, &SoundDescriptor::getAudioReferenceLevel,
                   &SoundDescriptor::hasAudioReferenceLevel) // Int8
            .value("electroSpatialFormulation", 0x3D05, "06.0E.2B.34.01.01.01.01.04.02.01.01.01.00.00.00",
                   false, &SoundDescriptor::setElectroSpatialFormulation,
                   &SoundDescriptor::getElectroSpatialFormulation,
                   &SoundDescriptor::hasElectroSpatialFormulation) // UInt8
            .value("channelCount", 0x3D07, "06.0E.2B.34.01.01.01.05.04.02.01.01.04.00.00.00", true,
                   &SoundDescriptor::setChannelCount, &SoundDescriptor::getChannelCount) // UInt32
            .value("quantizationBits", 0x3D01, "06.0E.2B.34.01.01.01.04.04.02.03.03.04.00.00.00", true,
                   &SoundDescriptor::setQuantizationBits, &SoundDescriptor::getQuantizationBits) // UInt32
            .value("dialNorm", 0x3D0C, "06.0E.2B.34.01.01.01.05.04.02.07.01.00.00.00.00", false,
                   &SoundDescriptor::setDialNorm, &SoundDescriptor::getDialNorm,
                   &SoundDescriptor::hasDialNorm) // Int8
            .value("soundEssenceCompression", 0x3D06, "06.0E.2B.34.01.01.01.02.04.02.04.02.00.00.00.00",
                   false, &SoundDescriptor::setSoundEssenceCompression,
                   &SoundDescriptor::getSoundEssenceCompression,
                   &SoundDescriptor::hasSoundEssenceCompression) // UL
            .rows();
    return table;
}

// RGBAPictureDescriptor: base PictureDescriptor, concrete, key
// 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.29.00
PropertyTable<RGBAPictureDescriptor> const& RGBAPictureDescriptorRows() {
    static PropertyTable<RGBAPictureDescriptor> const table =
        PropertyTableBuilder<RGBAPictureDescriptor>("RGBAPictureDescriptor")
            .value("componentMaxReferenceLevel", 0x3406, "06.0E.2B.34.01.01.01.05.04.01.05.03.0B.00.00.00",
                   false, &RGBAPictureDescriptor::setComponentMaxReferenceLevel,
                   &RGBAPictureDescriptor::getComponentMaxReferenceLevel,
                   &RGBAPictureDescriptor::hasComponentMaxReferenceLevel) // UInt32
            .value("componentMinReferenceLevel", 0x3407, "06.0E.2B.34.01.01.01.05.04.01.05.03.0C.00.00.00",
                   false, &RGBAPictureDescriptor::setComponentMinReferenceLevel,
                   &RGBAPictureDescriptor::getComponentMinReferenceLevel,
                   &RGBAPictureDescriptor::hasComponentMinReferenceLevel) // UInt32
            .value("alphaMaxReferenceLevel", 0x3408, "06.0E.2B.34.01.01.01.05.04.01.05.03.0D.00.00.00", false,
                   &RGBAPictureDescriptor::setAlphaMaxReferenceLevel,
                   &RGBAPictureDescriptor::getAlphaMaxReferenceLevel,
                   &RGBAPictureDescriptor::hasAlphaMaxReferenceLevel) // UInt32
            .value("alphaMinReferenceLevel", 0x3409, "06.0E.2B.34.01.01.01.05.04.01.05.03.0E.00.00.00", false,
                   &RGBAPictureDescriptor::setAlphaMinReferenceLevel,
                   &RGBAPictureDescriptor::getAlphaMinReferenceLevel,
                   &RGBAPictureDescriptor::hasAlphaMinReferenceLevel) // UInt32
            .value("scanningDirection", 0x3405, "06.0E.2B.34.01.01.01.05.04.01.04.04.01.00.00.00", false,
                   &RGBAPictureDescriptor::setScanningDirection, &RGBAPictureDescriptor::getScanningDirection,
                   &RGBAPictureDescriptor::hasScanningDirection) // UInt8
            .value("pixelLayout", 0x3401, "06.0E.2B.34.01.01.01.02.04.01.05.03.06.00.00.00", true,
                   &RGBAPictureDescriptor::setPixelLayout,
                   &RGBAPictureDescriptor::getPixelLayout) // RGBALayout
            .value("palette", 0x3403, "06.0E.2B.34.01.01.01.02.04.01.05.03.08.00.00.00", false,
                   &RGBAPictureDescriptor::setPalette, &RGBAPictureDescriptor::getPalette,
                   &RGBAPictureDescriptor::hasPalette) // UInt8Batch
            .value("paletteLayout", 0x3404, "06.0E.2B.34.01.01.01.02.04.01.05.03.09.00.00.00", false,
                   &RGBAPictureDescriptor::setPaletteLayout, &RGBAPictureDescriptor::getPaletteLayout,
                   &RGBAPictureDescriptor::hasPaletteLayout) // RGBALayout
            .rows();
    return table;
}

// GenericLocator: base MetadataObject, abstract, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.31.00
PropertyTable<GenericLocator> const& GenericLocatorRows() {
    static PropertyTable<GenericLocator> const table;
    return table;
}

// NetworkLocator: base GenericLocator, concrete, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.32.00
PropertyTable<NetworkLocator> const& NetworkLocatorRows() {
    static PropertyTable<NetworkLocator> const table =
        PropertyTableBuilder<NetworkLocator>("NetworkLocator")
            .value("urlString", 0x4001, "06.0E.2B.34.01.01.01.01.01.02.01.01.01.00.00.00", true,
                   &NetworkLocator::setURLString, &NetworkLocator::getURLString) // UTF16String
            .rows();
    return table;
}

// TextLocator: base GenericLocator, concrete, key 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.33.00
PropertyTable<TextLocator> const& TextLocatorRows() {
    static PropertyTable<TextLocator> const table =
        PropertyTableBuilder<TextLocator>("TextLocator")
            .value("locatorName", 0x4101, "06.0E.2B.34.01.01.01.02.01.04.01.02.01.00.00.00", true,
                   &TextLocator::setLocatorName, &TextLocator::getLocatorName) // UTF16String
            .rows();
    return table;
}

} // namespace

MXF_CONCRETE_SET_FACTORY_DEFINITION(Preface, MetadataObject,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.2F.00", PrefaceRows)
MXF_CONCRETE_SET_FACTORY_DEFINITION(Identification, MetadataObject,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.30.00", IdentificationRows)
MXF_CONCRETE_SET_FACTORY_DEFINITION(EssenceContainerData, MetadataObject,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.23.00",
                                    EssenceContainerDataRows)
MXF_ABSTRACT_SET_FACTORY_DEFINITION(GenericPackage, MetadataObject,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.34.00", GenericPackageRows)
MXF_CONCRETE_SET_FACTORY_DEFINITION(MaterialPackage, GenericPackage,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.36.00", MaterialPackageRows)

SourcePackageFactory::SourcePackageFactory(bool descriptorFirst) : descriptorFirst(descriptorFirst) {
    enterPrimer(getSetPrimer(), SourcePackageRows());
}
MXF_SET_FACTORY_TYPE(SourcePackage, "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.37.00")

boost::shared_ptr<MetadataRoot> SourcePackageFactory::create() {
    return SourcePackage::create();
}

void SourcePackageFactory::parseProperties(MXFPropertyMap const& properties,
                                           boost::shared_ptr<MetadataRoot> object,
                                           MXFDanglingReferences& danglingReferences) {
    parseTable(*this, SourcePackageRows(), checkedObject<SourcePackage>(object, "object is a SourcePackage"),
               properties, danglingReferences);
    GenericPackageFactory::parseProperties(properties, object, danglingReferences);
}

void SourcePackageFactory::codeProperties(boost::shared_ptr<MetadataRoot const> object,
                                          MXFPropertyMap& properties, MXFStrongReferences& strongReferences) {
    boost::shared_ptr<SourcePackage const> const typed =
        checkedObject<SourcePackage>(object, "object is a SourcePackage");
    if (descriptorFirst) {
        codeTable(SourcePackageRows(), *typed, properties, strongReferences);
        GenericPackageFactory::codeProperties(object, properties, strongReferences);
    } else {
        GenericPackageFactory::codeProperties(object, properties, strongReferences);
        codeTable(SourcePackageRows(), *typed, properties, strongReferences);
    }
}
MXF_ABSTRACT_SET_FACTORY_DEFINITION(Track, MetadataObject, "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.38.00",
                                    TrackRows)
MXF_CONCRETE_SET_FACTORY_DEFINITION(EventTrack, Track, "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.39.00",
                                    EventTrackRows)
MXF_CONCRETE_SET_FACTORY_DEFINITION(StaticTrack, Track, "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.3A.00",
                                    StaticTrackRows)
MXF_CONCRETE_SET_FACTORY_DEFINITION(TimelineTrack, Track, "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.3B.00",
                                    TimelineTrackRows)
MXF_ABSTRACT_SET_FACTORY_DEFINITION(Segment, Component, "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.03.00",
                                    SegmentRows)
MXF_CONCRETE_SET_FACTORY_DEFINITION(Sequence, Segment, "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.0F.00",
                                    SequenceRows)
MXF_CONCRETE_SET_FACTORY_DEFINITION(TimecodeComponent, Segment,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.14.00", TimecodeComponentRows)
MXF_ABSTRACT_SET_FACTORY_DEFINITION(SourceReference, Segment,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.10.00", SourceReferenceRows)
MXF_CONCRETE_SET_FACTORY_DEFINITION(SourceClip, SourceReference,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.11.00", SourceClipRows)
MXF_CONCRETE_SET_FACTORY_DEFINITION(DMSourceClip, SourceClip,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.45.00", DMSourceClipRows)
MXF_ABSTRACT_SET_FACTORY_DEFINITION(GenericDescriptor, MetadataObject,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.24.00", GenericDescriptorRows)
MXF_CONCRETE_SET_FACTORY_DEFINITION(MultipleDescriptor, FileDescriptor,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.44.00", MultipleDescriptorRows)
MXF_CONCRETE_SET_FACTORY_DEFINITION(SoundDescriptor, FileDescriptor,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.42.00", SoundDescriptorRows)
MXF_CONCRETE_SET_FACTORY_DEFINITION(RGBAPictureDescriptor, PictureDescriptor,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.29.00",
                                    RGBAPictureDescriptorRows)
MXF_ABSTRACT_SET_FACTORY_DEFINITION(GenericLocator, MetadataObject,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.31.00", GenericLocatorRows)
MXF_CONCRETE_SET_FACTORY_DEFINITION(NetworkLocator, GenericLocator,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.32.00", NetworkLocatorRows)
MXF_CONCRETE_SET_FACTORY_DEFINITION(TextLocator, GenericLocator,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.33.00", TextLocatorRows)
