// The descriptor extensions of the header-metadata model: the SMPTE 382 wave and AES3 sound
// descriptors, the SMPTE 381 MPEG video descriptor with the MPEG-4 visual and AVC sub-descriptors,
// and the SMPTE 436 VBI and ANC data descriptors. Their factories derive from the core factories of
// their base sets and each family has its registry.
#pragma once

#include "SetFactories.h"
#include <wtqx/MXFMetadataModelFactory.h>
#include <wtqx/MetadataSets.h>

#include <array>
#include <vector>

// ---- sound ----

class WaveAudioDescriptor : public SoundDescriptor {
    MXF_CONCRETE_SET(WaveAudioDescriptor)
    MXF_REQUIRED(unsigned short, BlockAlign, blockAlign)
    MXF_OPTIONAL(WaveAudioDescriptor, unsigned char, SequenceOffset, sequenceOffset)
    MXF_REQUIRED(unsigned int, AverageBytesPerSecond, averageBytesPerSecond)
    MXF_OPTIONAL(WaveAudioDescriptor, KLVKey, ChannelAssignment, channelAssignment)
    MXF_OPTIONAL(WaveAudioDescriptor, unsigned int, PeakEnvelopeVersion, peakEnvelopeVersion)
    MXF_OPTIONAL(WaveAudioDescriptor, unsigned int, PeakEnvelopeFormat, peakEnvelopeFormat)
    MXF_OPTIONAL(WaveAudioDescriptor, unsigned int, PointsPerPeakValue, pointsPerPeakValue)
    MXF_OPTIONAL(WaveAudioDescriptor, unsigned int, PeakEnvelopeBlockSize, peakEnvelopeBlockSize)
    MXF_OPTIONAL(WaveAudioDescriptor, unsigned int, PeakChannels, peakChannels)
    MXF_OPTIONAL(WaveAudioDescriptor, unsigned int, PeakFrames, peakFrames)
    MXF_OPTIONAL(WaveAudioDescriptor, long, PeakOfPeaksPosition, peakOfPeaksPosition)
    MXF_OPTIONAL(WaveAudioDescriptor, MXFTimestamp, PeakEnvelopeTimestamp, peakEnvelopeTimestamp)
    MXF_OPTIONAL(WaveAudioDescriptor, std::vector<unsigned char>, PeakEnvelopeDataStream,
                 peakEnvelopeDataStream)
};

class AES3AudioDescriptor : public WaveAudioDescriptor {
    MXF_CONCRETE_SET(AES3AudioDescriptor)
    MXF_OPTIONAL(AES3AudioDescriptor, unsigned char, Emphasis, emphasis)
    MXF_OPTIONAL(AES3AudioDescriptor, unsigned short, BlockStartOffset, blockStartOffset)
    MXF_OPTIONAL(AES3AudioDescriptor, unsigned char, AuxiliaryBitsMode, auxiliaryBitsMode)
    MXF_OPTIONAL(AES3AudioDescriptor, std::vector<unsigned char>, ChannelStatusDataMode,
                 channelStatusDataMode)
    MXF_OPTIONAL(AES3AudioDescriptor, std::vector<AES3ChannelStatusData>, FixedChannelStatusData,
                 fixedChannelStatusData)
};

MXF_CONCRETE_SET_FACTORY(WaveAudioDescriptor, SoundDescriptor)
MXF_CONCRETE_SET_FACTORY(AES3AudioDescriptor, WaveAudioDescriptor)

class MXFAES3MetadataModelFactory : public MXFMetadataModelFactory {
public:
    MXFAES3MetadataModelFactory();
    ~MXFAES3MetadataModelFactory() override;
    MXFMetadataFactories const& getFactories() override { return factories; }

private:
    MXFMetadataFactories factories;
};

// ---- MPEG video ----

// The raw bytes of AVC sequence or picture parameter sets, in order; nothing looks inside them.
class AVCParameterSetArray {
public:
    std::vector<std::vector<unsigned char>> parameterSets;
    bool operator==(AVCParameterSetArray const& other) const { return parameterSets == other.parameterSets; }
};

class MPEGVideoDescriptor : public CDCIPictureDescriptor {
    MXF_CONCRETE_SET(MPEGVideoDescriptor)
    MXF_OPTIONAL(MPEGVideoDescriptor, bool, SingleSequence, singleSequence)
    MXF_OPTIONAL(MPEGVideoDescriptor, bool, ConstantBFrames, constantBFrames)
    MXF_OPTIONAL(MPEGVideoDescriptor, unsigned char, CodedContentType, codedContentType)
    MXF_OPTIONAL(MPEGVideoDescriptor, bool, LowDelay, lowDelay)
    MXF_OPTIONAL(MPEGVideoDescriptor, bool, ClosedGOP, closedGOP)
    MXF_OPTIONAL(MPEGVideoDescriptor, bool, IdenticalGOP, identicalGOP)
    MXF_OPTIONAL(MPEGVideoDescriptor, unsigned short, MaxGOP, maxGOP)
    MXF_OPTIONAL(MPEGVideoDescriptor, unsigned short, BPictureCount, bPictureCount)
    MXF_OPTIONAL(MPEGVideoDescriptor, unsigned int, BitRate, bitRate)
    MXF_OPTIONAL(MPEGVideoDescriptor, unsigned char, ProfileAndLevel, profileAndLevel)
};

class MPEG4VideoSubDescriptor : public SubDescriptor {
    MXF_CONCRETE_SET(MPEG4VideoSubDescriptor)
    MXF_OPTIONAL(MPEG4VideoSubDescriptor, bool, SingleSequence, singleSequence)
    MXF_OPTIONAL(MPEG4VideoSubDescriptor, bool, ConstantBVOPs, constantBVOPs)
    MXF_OPTIONAL(MPEG4VideoSubDescriptor, unsigned char, CodedContentType, codedContentType)
    MXF_OPTIONAL(MPEG4VideoSubDescriptor, bool, LowDelay, lowDelay)
    MXF_OPTIONAL(MPEG4VideoSubDescriptor, bool, ClosedGOV, closedGOV)
    MXF_OPTIONAL(MPEG4VideoSubDescriptor, bool, IdenticalGOV, identicalGOV)
    MXF_OPTIONAL(MPEG4VideoSubDescriptor, unsigned short, MaxGOV, maxGOV)
    MXF_OPTIONAL(MPEG4VideoSubDescriptor, unsigned short, BVOPCount, bVOPCount)
    MXF_OPTIONAL(MPEG4VideoSubDescriptor, unsigned int, BitRate, bitRate)
    MXF_OPTIONAL(MPEG4VideoSubDescriptor, unsigned char, ProfileAndLevel, profileAndLevel)
};

class AVCVideoSubDescriptor : public SubDescriptor {
    MXF_CONCRETE_SET(AVCVideoSubDescriptor)
    MXF_OPTIONAL(AVCVideoSubDescriptor, bool, ConstantBPicture, constantBPicture)
    MXF_OPTIONAL(AVCVideoSubDescriptor, unsigned char, CodedContentKind, codedContentKind)
    MXF_OPTIONAL(AVCVideoSubDescriptor, bool, ClosedGOP, closedGOP)
    MXF_OPTIONAL(AVCVideoSubDescriptor, bool, IdenticalGOP, identicalGOP)
    MXF_OPTIONAL(AVCVideoSubDescriptor, unsigned short, MaxGOP, maxGOP)
    MXF_OPTIONAL(AVCVideoSubDescriptor, unsigned short, BPictureCount, bPictureCount)
    MXF_OPTIONAL(AVCVideoSubDescriptor, unsigned int, MaximumBitRate, maximumBitRate)
    MXF_OPTIONAL(AVCVideoSubDescriptor, unsigned int, AverageBitRate, averageBitRate)
    MXF_OPTIONAL(AVCVideoSubDescriptor, unsigned char, Profile, profile)
    MXF_OPTIONAL(AVCVideoSubDescriptor, unsigned char, ProfileConstraint, profileConstraint)
    MXF_OPTIONAL(AVCVideoSubDescriptor, unsigned char, Level, level)
    MXF_OPTIONAL(AVCVideoSubDescriptor, unsigned char, DecodingDelay, decodingDelay)
    MXF_OPTIONAL(AVCVideoSubDescriptor, unsigned char, MaximumRefFrames, maximumRefFrames)
    MXF_OPTIONAL(AVCVideoSubDescriptor, unsigned char, SequenceParameterSetFlag, sequenceParameterSetFlag)
    MXF_OPTIONAL(AVCVideoSubDescriptor, unsigned char, PictureParameterSetFlag, pictureParameterSetFlag)
    MXF_OPTIONAL(AVCVideoSubDescriptor, AVCParameterSetArray, SequenceParameterSetArray,
                 sequenceParameterSetArray)
    MXF_OPTIONAL(AVCVideoSubDescriptor, AVCParameterSetArray, PictureParameterSetArray,
                 pictureParameterSetArray)
};

MXF_CONCRETE_SET_FACTORY(MPEGVideoDescriptor, CDCIPictureDescriptor)
MXF_CONCRETE_SET_FACTORY(MPEG4VideoSubDescriptor, SubDescriptor)
MXF_CONCRETE_SET_FACTORY(AVCVideoSubDescriptor, SubDescriptor)

class MXFMPEGMetadataModelFactory : public MXFMetadataModelFactory {
public:
    MXFMPEGMetadataModelFactory();
    ~MXFMPEGMetadataModelFactory() override;
    MXFMetadataFactories const& getFactories() override { return factories; }

private:
    MXFMetadataFactories factories;
};

// ---- VBI and ANC data ----

class VBIDataDescriptor : public DataDescriptor {
    MXF_CONCRETE_SET(VBIDataDescriptor)
};

class ANCDataDescriptor : public DataDescriptor {
    MXF_CONCRETE_SET(ANCDataDescriptor)
};

MXF_CONCRETE_SET_FACTORY(VBIDataDescriptor, DataDescriptor)
MXF_CONCRETE_SET_FACTORY(ANCDataDescriptor, DataDescriptor)

class MXFVBIANCMetadataModelFactory : public MXFMetadataModelFactory {
public:
    MXFVBIANCMetadataModelFactory();
    ~MXFVBIANCMetadataModelFactory() override;
    MXFMetadataFactories const& getFactories() override { return factories; }

private:
    MXFMetadataFactories factories;
};

// Value codings of the extension types.
#pragma GCC visibility push(hidden)
namespace mxfutil {
// A batch of 24-byte items.
template <>
void internalize<std::vector<AES3ChannelStatusData>>(Bytes const& bytes,
                                                     std::vector<AES3ChannelStatusData>& value);
template <>
void externalize<std::vector<AES3ChannelStatusData>>(std::vector<AES3ChannelStatusData> const& value,
                                                     Bytes& bytes, bool clear);
// UInt32 count, then per parameter set one length byte and its bytes; no item size.
template <> void internalize<AVCParameterSetArray>(Bytes const& bytes, AVCParameterSetArray& value);
template <>
void externalize<AVCParameterSetArray>(AVCParameterSetArray const& value, Bytes& bytes, bool clear);
} // namespace mxfutil
#pragma GCC visibility pop
