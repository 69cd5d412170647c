// The core header-metadata sets of SMPTE 377-1 as classes, one per set, derived along the standard's
// class chain from MetadataRoot. Each property is a plain member with the accessor family of its kind
// (SetAccessors.h); a concrete class is made by create(), an abstract one only as a base.
//
// Targets come before the classes that reference them, so every reference accessor sees a complete
// target class.
#pragma once

#include "MXFValueTypes.h"
#include <wtqx/SetAccessors.h>

#include <wtqx/KLVKey.h>
#include <wtqx/MXFUID.h>
#include <wtqx/UMID.h>

#include <string>
#include <vector>

class MetadataObject : public MetadataRoot {
    MXF_ABSTRACT_SET(MetadataObject)
    MXF_OPTIONAL(MetadataObject, MXFUID, GenerationUID, generationUID)
};

class Component : public MetadataObject {
    MXF_ABSTRACT_SET(Component)
    MXF_REQUIRED(KLVKey, DataDefinition, dataDefinition)
    MXF_OPTIONAL(Component, long, Duration, duration)
};

class Segment : public Component {
    MXF_ABSTRACT_SET(Segment)
};

class SourceReference : public Segment {
    MXF_ABSTRACT_SET(SourceReference)
    // A reference names its package; a new one names none, so no UMID is generated for it.
    MXF_REQUIRED(UMID, SourcePackageID, sourcePackageID, std::vector<unsigned char>(32, 0))
    MXF_REQUIRED(unsigned int, SourceTrackID, sourceTrackID)
};

class SourceClip : public SourceReference {
    MXF_CONCRETE_SET(SourceClip)
    MXF_REQUIRED(long, StartPosition, startPosition)
};

class DMSourceClip : public SourceClip {
    MXF_CONCRETE_SET(DMSourceClip)
    MXF_OPTIONAL(DMSourceClip, std::vector<unsigned int>, TargetTrackIDs, targetTrackIDs)
};

class Event : public Segment {
    MXF_ABSTRACT_SET(Event)
    MXF_OPTIONAL(Event, long, Position, position)
    MXF_OPTIONAL(Event, std::wstring, Comment, comment)
};

class CommentMarker : public Event {
    MXF_CONCRETE_SET(CommentMarker)
    MXF_OPTIONAL_STRONG(CommentMarker, SourceReference, Annotation, annotation)
};

class DescriptiveMetadataFramework : public MetadataObject {
    MXF_ABSTRACT_SET(DescriptiveMetadataFramework)
};

class DescriptiveMetadataObject : public MetadataObject {
    MXF_ABSTRACT_SET(DescriptiveMetadataObject)
};

class DMSegment : public CommentMarker {
    MXF_CONCRETE_SET(DMSegment)
    MXF_OPTIONAL(DMSegment, std::vector<unsigned int>, TargetTrackIDs, targetTrackIDs)
    MXF_OPTIONAL_STRONG(DMSegment, DescriptiveMetadataFramework, DMFramework, dmFramework)
};

class Sequence : public Segment {
    MXF_CONCRETE_SET(Sequence)
    MXF_STRONG_LIST(Component, Component, components)
};

class TimecodeComponent : public Segment {
    MXF_CONCRETE_SET(TimecodeComponent)
    MXF_REQUIRED(long, StartTimecode, startTimecode)
    MXF_REQUIRED(unsigned short, RoundedTimecodeBase, roundedTimecodeBase)
    MXF_REQUIRED(bool, DropFrame, dropFrame)
};

class Track : public MetadataObject {
    MXF_ABSTRACT_SET(Track)
    MXF_REQUIRED(unsigned int, TrackID, trackID)
    MXF_OPTIONAL(Track, unsigned int, TrackNumber, trackNumber)
    MXF_OPTIONAL(Track, std::wstring, TrackName, trackName)
    MXF_STRONG(Segment, Segment, segment)
};

class EventTrack : public Track {
    MXF_CONCRETE_SET(EventTrack)
    MXF_REQUIRED(MXFRational, EditRate, editRate)
    MXF_OPTIONAL(EventTrack, long, Origin, origin)
};

class StaticTrack : public Track {
    MXF_CONCRETE_SET(StaticTrack)
};

class TimelineTrack : public Track {
    MXF_CONCRETE_SET(TimelineTrack)
    MXF_REQUIRED(MXFRational, EditRate, editRate)
    MXF_REQUIRED(long, Origin, origin)
};

class GenericLocator : public MetadataObject {
    MXF_ABSTRACT_SET(GenericLocator)
};

class NetworkLocator : public GenericLocator {
    MXF_CONCRETE_SET(NetworkLocator)
    MXF_REQUIRED(std::wstring, URLString, urlString)
};

class TextLocator : public GenericLocator {
    MXF_CONCRETE_SET(TextLocator)
    MXF_REQUIRED(std::wstring, LocatorName, locatorName)
};

class SubDescriptor : public MetadataObject {
    MXF_ABSTRACT_SET(SubDescriptor)
};

class ContainerConstraintsSubDescriptor : public SubDescriptor {
    MXF_CONCRETE_SET(ContainerConstraintsSubDescriptor)
};

class GenericDescriptor : public MetadataObject {
    MXF_ABSTRACT_SET(GenericDescriptor)
    MXF_OPTIONAL_STRONG_LIST(GenericDescriptor, GenericLocator, Locator, Locators, locators)
    MXF_OPTIONAL_STRONG_LIST(GenericDescriptor, SubDescriptor, GenericSubDescriptor, GenericSubDescriptors,
                             genericSubDescriptors)
};

class FileDescriptor : public GenericDescriptor {
    MXF_ABSTRACT_SET(FileDescriptor)
    MXF_OPTIONAL(FileDescriptor, unsigned int, LinkedTrackID, linkedTrackID)
    MXF_REQUIRED(MXFRational, SampleRate, sampleRate)
    MXF_OPTIONAL(FileDescriptor, long, ContainerDuration, containerDuration)
    MXF_REQUIRED(KLVKey, EssenceContainer, essenceContainer)
    MXF_OPTIONAL(FileDescriptor, MXFUID, Codec, codec)
};

class DataDescriptor : public FileDescriptor {
    MXF_CONCRETE_SET(DataDescriptor)
    MXF_OPTIONAL(DataDescriptor, KLVKey, DataEssenceCoding, dataEssenceCoding)
};

class MultipleDescriptor : public FileDescriptor {
    MXF_CONCRETE_SET(MultipleDescriptor)
    MXF_STRONG_LIST(FileDescriptor, SubDescriptor, subDescriptors)
};

class PictureDescriptor : public FileDescriptor {
    MXF_CONCRETE_SET(PictureDescriptor)
    MXF_OPTIONAL(PictureDescriptor, unsigned char, SignalStandard, signalStandard)
    MXF_REQUIRED(unsigned char, FrameLayout, frameLayout, 255)
    MXF_REQUIRED(unsigned int, StoredWidth, storedWidth)
    MXF_REQUIRED(unsigned int, StoredHeight, storedHeight)
    MXF_OPTIONAL(PictureDescriptor, int, StoredF2Offset, storedF2Offset)
    MXF_OPTIONAL(PictureDescriptor, unsigned int, SampledWidth, sampledWidth)
    MXF_OPTIONAL(PictureDescriptor, unsigned int, SampledHeight, sampledHeight)
    MXF_OPTIONAL(PictureDescriptor, int, SampledXOffset, sampledXOffset)
    MXF_OPTIONAL(PictureDescriptor, int, SampledYOffset, sampledYOffset)
    MXF_OPTIONAL(PictureDescriptor, unsigned int, DisplayHeight, displayHeight)
    MXF_OPTIONAL(PictureDescriptor, unsigned int, DisplayWidth, displayWidth)
    MXF_OPTIONAL(PictureDescriptor, int, DisplayXOffset, displayXOffset)
    MXF_OPTIONAL(PictureDescriptor, int, DisplayYOffset, displayYOffset)
    MXF_OPTIONAL(PictureDescriptor, int, DisplayF2Offset, displayF2Offset)
    MXF_REQUIRED(MXFRational, AspectRatio, aspectRatio)
    MXF_OPTIONAL(PictureDescriptor, unsigned char, ActiveFormatDescriptor, activeFormatDescriptor)
    MXF_REQUIRED(std::vector<int>, VideoLineMap, videoLineMap, 0, 0)
    MXF_OPTIONAL(PictureDescriptor, unsigned char, AlphaTransparency, alphaTransparency)
    MXF_OPTIONAL(PictureDescriptor, KLVKey, CaptureGamma, captureGamma)
    MXF_OPTIONAL(PictureDescriptor, unsigned int, ImageAlignmentOffset, imageAlignmentOffset)
    MXF_OPTIONAL(PictureDescriptor, unsigned int, ImageStartOffset, imageStartOffset)
    MXF_OPTIONAL(PictureDescriptor, unsigned int, ImageEndOffset, imageEndOffset)
    MXF_OPTIONAL(PictureDescriptor, unsigned char, FieldDominance, fieldDominance)
    MXF_OPTIONAL(PictureDescriptor, KLVKey, PictureEssenceCoding, pictureEssenceCoding)
    MXF_OPTIONAL(PictureDescriptor, KLVKey, CodingEquations, codingEquations)
    MXF_OPTIONAL(PictureDescriptor, KLVKey, ColourPrimaries, colourPrimaries)
};

class CDCIPictureDescriptor : public PictureDescriptor {
    MXF_CONCRETE_SET(CDCIPictureDescriptor)
    MXF_REQUIRED(unsigned int, ComponentDepth, componentDepth)
    MXF_REQUIRED(unsigned int, HorizontalSubsampling, horizontalSubsampling)
    MXF_OPTIONAL(CDCIPictureDescriptor, unsigned int, VerticalSubsampling, verticalSubsampling)
    MXF_OPTIONAL(CDCIPictureDescriptor, unsigned char, ColourSiting, colourSiting)
    MXF_OPTIONAL(CDCIPictureDescriptor, bool, ReversedByteOrder, reversedByteOrder)
    MXF_OPTIONAL(CDCIPictureDescriptor, short, PaddingBits, paddingBits)
    MXF_OPTIONAL(CDCIPictureDescriptor, unsigned int, AlphaSamplingDepth, alphaSamplingDepth)
    MXF_OPTIONAL(CDCIPictureDescriptor, unsigned int, BlackReferenceLevel, blackReferenceLevel)
    MXF_OPTIONAL(CDCIPictureDescriptor, unsigned int, WhiteReferenceLevel, whiteReferenceLevel)
    MXF_OPTIONAL(CDCIPictureDescriptor, unsigned int, ColourRange, colourRange)
};

class RGBAPictureDescriptor : public PictureDescriptor {
    MXF_CONCRETE_SET(RGBAPictureDescriptor)
    MXF_OPTIONAL(RGBAPictureDescriptor, unsigned int, ComponentMaxReferenceLevel, componentMaxReferenceLevel)
    MXF_OPTIONAL(RGBAPictureDescriptor, unsigned int, ComponentMinReferenceLevel, componentMinReferenceLevel)
    MXF_OPTIONAL(RGBAPictureDescriptor, unsigned int, AlphaMaxReferenceLevel, alphaMaxReferenceLevel)
    MXF_OPTIONAL(RGBAPictureDescriptor, unsigned int, AlphaMinReferenceLevel, alphaMinReferenceLevel)
    MXF_OPTIONAL(RGBAPictureDescriptor, unsigned char, ScanningDirection, scanningDirection)
    MXF_REQUIRED(RGBALayout, PixelLayout, pixelLayout)
    MXF_OPTIONAL(RGBAPictureDescriptor, std::vector<unsigned char>, Palette, palette)
    MXF_OPTIONAL(RGBAPictureDescriptor, RGBALayout, PaletteLayout, paletteLayout)
};

class SoundDescriptor : public FileDescriptor {
    MXF_CONCRETE_SET(SoundDescriptor)
    MXF_REQUIRED(MXFRational, AudioSamplingRate, audioSamplingRate, 0, 1)
    MXF_REQUIRED(bool, Locked, locked)
    MXF_OPTIONAL(SoundDescriptor, signed char, AudioReferenceLevel, audioReferenceLevel)
    MXF_OPTIONAL(SoundDescriptor, unsigned char, ElectroSpatialFormulation, electroSpatialFormulation)
    MXF_REQUIRED(unsigned int, ChannelCount, channelCount)
    MXF_REQUIRED(unsigned int, QuantizationBits, quantizationBits)
    MXF_OPTIONAL(SoundDescriptor, signed char, DialNorm, dialNorm)
    MXF_OPTIONAL(SoundDescriptor, KLVKey, SoundEssenceCompression, soundEssenceCompression)
};

class GenericPackage : public MetadataObject {
    MXF_ABSTRACT_SET(GenericPackage)
    MXF_REQUIRED(UMID, PackageUID, packageUID)
    MXF_OPTIONAL(GenericPackage, std::wstring, Name, name)
    MXF_REQUIRED(MXFTimestamp, PackageCreationDate, packageCreationDate)
    MXF_REQUIRED(MXFTimestamp, PackageModifiedDate, packageModifiedDate)
    MXF_STRONG_LIST(Track, Track, tracks)
};

class MaterialPackage : public GenericPackage {
    MXF_CONCRETE_SET(MaterialPackage)
};

class SourcePackage : public GenericPackage {
    MXF_CONCRETE_SET(SourcePackage)
    MXF_STRONG(GenericDescriptor, Descriptor, descriptor)
};

class EssenceContainerData : public MetadataObject {
    MXF_CONCRETE_SET(EssenceContainerData)
    MXF_REQUIRED(UMID, LinkedPackageUID, linkedPackageUID)
    MXF_OPTIONAL(EssenceContainerData, unsigned int, IndexSID, indexSID)
    MXF_REQUIRED(unsigned int, BodySID, bodySID)
};

class ContentStorage : public MetadataObject {
    MXF_CONCRETE_SET(ContentStorage)
    MXF_STRONG_LIST(GenericPackage, Package, packages)
    MXF_OPTIONAL_STRONG_LIST(ContentStorage, EssenceContainerData, EssenceContainerData, EssenceContainerData,
                             essenceContainerData)
};

class Identification : public MetadataObject {
    MXF_CONCRETE_SET(Identification)
    MXF_REQUIRED(MXFUID, ThisGenerationUID, thisGenerationUID)
    MXF_REQUIRED(std::wstring, CompanyName, companyName)
    MXF_REQUIRED(std::wstring, ProductName, productName)
    MXF_OPTIONAL(Identification, MXFProductVersion, ProductVersion, productVersion)
    MXF_REQUIRED(std::wstring, VersionString, versionString)
    MXF_REQUIRED(MXFUID, ProductUID, productUID, std::array<unsigned char, 16>{})
    MXF_REQUIRED(MXFTimestamp, ModificationDate, modificationDate)
    MXF_OPTIONAL(Identification, MXFProductVersion, ToolkitVersion, toolkitVersion)
    MXF_OPTIONAL(Identification, std::wstring, Platform, platform)
};

class Preface : public MetadataObject {
    MXF_CONCRETE_SET(Preface)
    MXF_REQUIRED(MXFTimestamp, LastModifiedDate, lastModifiedDate)
    MXF_REQUIRED(unsigned short, Version, version, 258)
    MXF_OPTIONAL(Preface, unsigned int, ObjectModelVersion, objectModelVersion)

    // The one weak reference: the preface names its primary package without owning it, and the
    // property stays present (reading as empty) when the package is destroyed.
public:
    void setPrimaryPackage(boost::shared_ptr<GenericPackage> package) {
        primaryPackage = package;
        primaryPackagePresent = true;
    }
    boost::shared_ptr<GenericPackage> getPrimaryPackage() const {
        util::assertion_check(primaryPackagePresent, "Preface.primaryPackage is present");
        return primaryPackage.lock();
    }
    bool hasPrimaryPackage() const { return primaryPackagePresent; }
    void removePrimaryPackage() {
        primaryPackage.reset();
        primaryPackagePresent = false;
    }

private:
    boost::weak_ptr<GenericPackage> primaryPackage;
    bool primaryPackagePresent = false;

    MXF_STRONG_LIST(Identification, Identification, identifications)
    MXF_STRONG(ContentStorage, ContentStorage, contentStorage)
    MXF_REQUIRED(KLVKey, OperationalPattern, operationalPattern)
    MXF_REQUIRED(std::vector<KLVKey>, EssenceContainers, essenceContainers)
    MXF_REQUIRED(std::vector<KLVKey>, DMSchemes, dmSchemes)
};
