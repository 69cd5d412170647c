#include "DescriptorExtensions.h"

#include "SetFactoryTable.h"

#include <boost/make_shared.hpp>

WaveAudioDescriptor::~WaveAudioDescriptor() = default;
AES3AudioDescriptor::~AES3AudioDescriptor() = default;
MPEGVideoDescriptor::~MPEGVideoDescriptor() = default;
MPEG4VideoSubDescriptor::~MPEG4VideoSubDescriptor() = default;
AVCVideoSubDescriptor::~AVCVideoSubDescriptor() = default;
VBIDataDescriptor::~VBIDataDescriptor() = default;
ANCDataDescriptor::~ANCDataDescriptor() = default;

namespace mxfutil {

template <>
void internalize<std::vector<AES3ChannelStatusData>>(Bytes const& bytes,
                                                     std::vector<AES3ChannelStatusData>& value) {
    ByteReader in(bytes);
    std::vector<AES3ChannelStatusData> items;
    readBatch(in, items, 24, [](ByteReader& r) {
        AES3ChannelStatusData item;
        r.read(item.bytes.data(), item.bytes.size());
        return item;
    });
    in.finish();
    value.swap(items);
}

template <>
void externalize<std::vector<AES3ChannelStatusData>>(std::vector<AES3ChannelStatusData> const& value,
                                                     Bytes& bytes, bool clear) {
    if (clear)
        bytes.clear();
    appendBigEndian(bytes, value.size(), 4);
    appendBigEndian(bytes, 24, 4);
    for (AES3ChannelStatusData const& item : value) {
        std::size_t const before = bytes.size();
        bytes.insert(bytes.end(), item.bytes.begin(), item.bytes.end());
        util::assertion_check(bytes.size() - before == 24, "valid entry externalize()");
    }
}

template <> void internalize<AVCParameterSetArray>(Bytes const& bytes, AVCParameterSetArray& value) {
    ByteReader in(bytes);
    AVCParameterSetArray result;
    // The count comes from the file; every parameter set takes at least its length byte, so the loop
    // ends with the bytes present and nothing is reserved for the count.
    uint64_t const count = in.getBigEndian(4);
    for (uint64_t i = 0; i < count; ++i) {
        std::size_t const length = in.get();
        std::vector<unsigned char> set(length);
        if (length)
            in.read(set.data(), length);
        result.parameterSets.push_back(std::move(set));
    }
    in.finish();
    value = std::move(result);
}

template <>
void externalize<AVCParameterSetArray>(AVCParameterSetArray const& value, Bytes& bytes, bool clear) {
    Bytes out;
    appendBigEndian(out, value.parameterSets.size(), 4);
    for (std::vector<unsigned char> const& set : value.parameterSets) {
        util::assertion_check(set.size() < 256, "valid parameter set");
        out.push_back(static_cast<unsigned char>(set.size()));
        out.insert(out.end(), set.begin(), set.end());
    }
    if (clear)
        bytes.clear();
    bytes.insert(bytes.end(), out.begin(), out.end());
}

} // namespace mxfutil

namespace {

// ---- sound (SMPTE 382) ----

#define WAVE_UL(tail) "06.0E.2B.34.01.01.01." tail

PropertyTable<WaveAudioDescriptor> const& WaveAudioDescriptorRows() {
    typedef WaveAudioDescriptor W;
    static PropertyTable<W> const table =
        PropertyTableBuilder<W>("WaveAudioDescriptor")
            .value("blockAlign", 0x3D0A, WAVE_UL("05.04.02.03.02.01.00.00.00"), true, &W::setBlockAlign,
                   &W::getBlockAlign)
            .value("sequenceOffset", 0x3D0B, WAVE_UL("05.04.02.03.02.02.00.00.00"), false,
                   &W::setSequenceOffset, &W::getSequenceOffset, &W::hasSequenceOffset)
            .value("averageBytesPerSecond", 0x3D09, WAVE_UL("05.04.02.03.03.05.00.00.00"), true,
                   &W::setAverageBytesPerSecond, &W::getAverageBytesPerSecond)
            .value("channelAssignment", 0x3D32, WAVE_UL("07.04.02.01.01.05.00.00.00"), false,
                   &W::setChannelAssignment, &W::getChannelAssignment, &W::hasChannelAssignment)
            .value("peakEnvelopeVersion", 0x3D29, WAVE_UL("08.04.02.03.01.06.00.00.00"), false,
                   &W::setPeakEnvelopeVersion, &W::getPeakEnvelopeVersion, &W::hasPeakEnvelopeVersion)
            .value("peakEnvelopeFormat", 0x3D2A, WAVE_UL("08.04.02.03.01.07.00.00.00"), false,
                   &W::setPeakEnvelopeFormat, &W::getPeakEnvelopeFormat, &W::hasPeakEnvelopeFormat)
            .value("pointsPerPeakValue", 0x3D2B, WAVE_UL("08.04.02.03.01.08.00.00.00"), false,
                   &W::setPointsPerPeakValue, &W::getPointsPerPeakValue, &W::hasPointsPerPeakValue)
            .value("peakEnvelopeBlockSize", 0x3D2C, WAVE_UL("08.04.02.03.01.09.00.00.00"), false,
                   &W::setPeakEnvelopeBlockSize, &W::getPeakEnvelopeBlockSize, &W::hasPeakEnvelopeBlockSize)
            .value("peakChannels", 0x3D2D, WAVE_UL("08.04.02.03.01.0A.00.00.00"), false, &W::setPeakChannels,
                   &W::getPeakChannels, &W::hasPeakChannels)
            .value("peakFrames", 0x3D2E, WAVE_UL("08.04.02.03.01.0B.00.00.00"), false, &W::setPeakFrames,
                   &W::getPeakFrames, &W::hasPeakFrames)
            .value("peakOfPeaksPosition", 0x3D2F, WAVE_UL("08.04.02.03.01.0C.00.00.00"), false,
                   &W::setPeakOfPeaksPosition, &W::getPeakOfPeaksPosition, &W::hasPeakOfPeaksPosition)
            .value("peakEnvelopeTimestamp", 0x3D30, WAVE_UL("08.04.02.03.01.0D.00.00.00"), false,
                   &W::setPeakEnvelopeTimestamp, &W::getPeakEnvelopeTimestamp, &W::hasPeakEnvelopeTimestamp)
            .value("peakEnvelopeDataStream", 0x3D31, WAVE_UL("08.04.02.03.01.0E.00.00.00"), false,
                   &W::setPeakEnvelopeDataStream, &W::getPeakEnvelopeDataStream,
                   &W::hasPeakEnvelopeDataStream)
            .rows();
    return table;
}

PropertyTable<AES3AudioDescriptor> const& AES3AudioDescriptorRows() {
    typedef AES3AudioDescriptor A;
    static PropertyTable<A> const table =
        PropertyTableBuilder<A>("AES3AudioDescriptor")
            .value("emphasis", 0x3D0D, WAVE_UL("05.04.02.05.01.06.00.00.00"), false, &A::setEmphasis,
                   &A::getEmphasis, &A::hasEmphasis)
            .value("blockStartOffset", 0x3D0F, WAVE_UL("05.04.02.03.02.03.00.00.00"), false,
                   &A::setBlockStartOffset, &A::getBlockStartOffset, &A::hasBlockStartOffset)
            .value("auxiliaryBitsMode", 0x3D08, WAVE_UL("05.04.02.05.01.01.00.00.00"), false,
                   &A::setAuxiliaryBitsMode, &A::getAuxiliaryBitsMode, &A::hasAuxiliaryBitsMode)
            .value("channelStatusDataMode", 0x3D10, WAVE_UL("05.04.02.05.01.02.00.00.00"), false,
                   &A::setChannelStatusDataMode, &A::getChannelStatusDataMode, &A::hasChannelStatusDataMode)
            .value("fixedChannelStatusData", 0x3D11, WAVE_UL("05.04.02.05.01.03.00.00.00"), false,
                   &A::setFixedChannelStatusData, &A::getFixedChannelStatusData,
                   &A::hasFixedChannelStatusData)
            .rows();
    return table;
}

// ---- MPEG video (SMPTE 381) ----

#define MPEG2_UL(xx) "06.0E.2B.34.01.01.01.05.04.01.06.02.01." xx ".00.00"
#define MPEG4_UL(xx) "06.0E.2B.34.01.01.01.0D.04.01.06.02.02." xx ".00.00"
#define AVC_UL(xx) "06.0E.2B.34.01.01.01.0E.04.01.06.06.01." xx ".00.00"
#define OPTIONAL_ROW(C, name, Name, tag, key)                                                                \
    .value(name, tag, key, false, &C::set##Name, &C::get##Name, &C::has##Name)

PropertyTable<MPEGVideoDescriptor> const& MPEGVideoDescriptorRows() {
    typedef MPEGVideoDescriptor M;
    static PropertyTable<M> const table =
        PropertyTableBuilder<M>("MPEGVideoDescriptor") OPTIONAL_ROW(M, "singleSequence", SingleSequence,
                                                                    0x8000, MPEG2_UL("02"))
            OPTIONAL_ROW(M, "constantBFrames", ConstantBFrames, 0x8001, MPEG2_UL("03"))
                OPTIONAL_ROW(M, "codedContentType", CodedContentType, 0x8002, MPEG2_UL("04"))
                    OPTIONAL_ROW(M, "lowDelay", LowDelay, 0x8003, MPEG2_UL("05"))
                        OPTIONAL_ROW(M, "closedGOP", ClosedGOP, 0x8004, MPEG2_UL("06"))
                            OPTIONAL_ROW(M, "identicalGOP", IdenticalGOP, 0x8005, MPEG2_UL("07"))
                                OPTIONAL_ROW(M, "maxGOP", MaxGOP, 0x8006, MPEG2_UL("08"))
                                    OPTIONAL_ROW(M, "bPictureCount", BPictureCount, 0x8007, MPEG2_UL("09"))
                                        OPTIONAL_ROW(M, "bitRate", BitRate, 0x8008, MPEG2_UL("0B"))
                                            OPTIONAL_ROW(M, "profileAndLevel", ProfileAndLevel, 0x8009,
                                                         MPEG2_UL("0A"))
                                                .rows();
    return table;
}

PropertyTable<MPEG4VideoSubDescriptor> const& MPEG4VideoSubDescriptorRows() {
    typedef MPEG4VideoSubDescriptor M;
    static PropertyTable<M> const table =
        PropertyTableBuilder<M>("MPEG4VideoSubDescriptor")
            OPTIONAL_ROW(M, "singleSequence", SingleSequence, 0x8000, MPEG4_UL("02"))
                OPTIONAL_ROW(M, "constantBVOPs", ConstantBVOPs, 0x8001, MPEG4_UL("03"))
                    OPTIONAL_ROW(M, "codedContentType", CodedContentType, 0x8002, MPEG4_UL("04"))
                        OPTIONAL_ROW(M, "lowDelay", LowDelay, 0x8003, MPEG4_UL("05"))
                            OPTIONAL_ROW(M, "closedGOV", ClosedGOV, 0x8004, MPEG4_UL("06"))
                                OPTIONAL_ROW(M, "identicalGOV", IdenticalGOV, 0x8005, MPEG4_UL("07"))
                                    OPTIONAL_ROW(M, "maxGOV", MaxGOV, 0x8006, MPEG4_UL("08"))
                                        OPTIONAL_ROW(M, "bVOPCount", BVOPCount, 0x8007, MPEG4_UL("09"))
                                            OPTIONAL_ROW(M, "bitRate", BitRate, 0x8008, MPEG4_UL("0B"))
                                                OPTIONAL_ROW(M, "profileAndLevel", ProfileAndLevel, 0x8009,
                                                             MPEG4_UL("0A"))
                                                    .rows();
    return table;
}

PropertyTable<AVCVideoSubDescriptor> const& AVCVideoSubDescriptorRows() {
    typedef AVCVideoSubDescriptor A;
    static PropertyTable<A> const table =
        PropertyTableBuilder<A>("AVCVideoSubDescriptor") OPTIONAL_ROW(A, "constantBPicture", ConstantBPicture,
                                                                      0x8001, AVC_UL("03"))
            OPTIONAL_ROW(A, "codedContentKind", CodedContentKind, 0x8002,
                         AVC_UL("04")) OPTIONAL_ROW(A, "closedGOP", ClosedGOP, 0x8004, AVC_UL("06"))
                OPTIONAL_ROW(A, "identicalGOP", IdenticalGOP, 0x8005,
                             AVC_UL("07")) OPTIONAL_ROW(A, "maxGOP", MaxGOP, 0x8006, AVC_UL("08"))
                    OPTIONAL_ROW(A, "bPictureCount", BPictureCount, 0x8007, AVC_UL("09")) OPTIONAL_ROW(
                        A, "maximumBitRate", MaximumBitRate, 0x8008,
                        AVC_UL("0B")) OPTIONAL_ROW(A, "averageBitRate", AverageBitRate, 0x8012, AVC_UL("14"))
                        OPTIONAL_ROW(A, "profile", Profile, 0x8009, AVC_UL("0A")) OPTIONAL_ROW(
                            A, "profileConstraint", ProfileConstraint, 0x800A,
                            AVC_UL("0C")) OPTIONAL_ROW(A, "level", Level, 0x800B, AVC_UL("0D"))
                            OPTIONAL_ROW(A, "decodingDelay", DecodingDelay, 0x800C, AVC_UL("0E"))
                                OPTIONAL_ROW(A, "maximumRefFrames", MaximumRefFrames, 0x800D, AVC_UL("0F"))
                                    OPTIONAL_ROW(A, "sequenceParameterSetFlag", SequenceParameterSetFlag,
                                                 0x800E, AVC_UL("10"))
                                        OPTIONAL_ROW(A, "pictureParameterSetFlag", PictureParameterSetFlag,
                                                     0x800F, AVC_UL("11"))
                                            OPTIONAL_ROW(A, "sequenceParameterSetArray",
                                                         SequenceParameterSetArray, 0x8010, AVC_UL("12"))
                                                OPTIONAL_ROW(A, "pictureParameterSetArray",
                                                             PictureParameterSetArray, 0x8011, AVC_UL("13"))
                                                    .rows();
    return table;
}

// ---- VBI and ANC (SMPTE 436): no properties of their own ----

template <class S> PropertyTable<S> const& noRows() {
    static PropertyTable<S> const table;
    return table;
}
PropertyTable<VBIDataDescriptor> const& VBIDataDescriptorRows() {
    return noRows<VBIDataDescriptor>();
}
PropertyTable<ANCDataDescriptor> const& ANCDataDescriptorRows() {
    return noRows<ANCDataDescriptor>();
}

} // namespace

MXF_CONCRETE_SET_FACTORY_DEFINITION(WaveAudioDescriptor, SoundDescriptor,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.48.00",
                                    WaveAudioDescriptorRows)
MXF_CONCRETE_SET_FACTORY_DEFINITION(AES3AudioDescriptor, WaveAudioDescriptor,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.47.00",
                                    AES3AudioDescriptorRows)
MXF_CONCRETE_SET_FACTORY_DEFINITION(MPEGVideoDescriptor, CDCIPictureDescriptor,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.51.00",
                                    MPEGVideoDescriptorRows)
MXF_CONCRETE_SET_FACTORY_DEFINITION(MPEG4VideoSubDescriptor, SubDescriptor,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.68.00",
                                    MPEG4VideoSubDescriptorRows)
MXF_CONCRETE_SET_FACTORY_DEFINITION(AVCVideoSubDescriptor, SubDescriptor,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.6E.00",
                                    AVCVideoSubDescriptorRows)
MXF_CONCRETE_SET_FACTORY_DEFINITION(VBIDataDescriptor, DataDescriptor,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.5B.00", VBIDataDescriptorRows)
MXF_CONCRETE_SET_FACTORY_DEFINITION(ANCDataDescriptor, DataDescriptor,
                                    "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.5C.00", ANCDataDescriptorRows)

MXFAES3MetadataModelFactory::MXFAES3MetadataModelFactory() {
    factories.reserve(2);
    factories.push_back(boost::make_shared<WaveAudioDescriptorFactory>());
    factories.push_back(boost::make_shared<AES3AudioDescriptorFactory>());
}
MXFAES3MetadataModelFactory::~MXFAES3MetadataModelFactory() = default;

MXFMPEGMetadataModelFactory::MXFMPEGMetadataModelFactory() {
    factories.reserve(3);
    factories.push_back(boost::make_shared<MPEGVideoDescriptorFactory>());
    factories.push_back(boost::make_shared<MPEG4VideoSubDescriptorFactory>());
    factories.push_back(boost::make_shared<AVCVideoSubDescriptorFactory>());
}
MXFMPEGMetadataModelFactory::~MXFMPEGMetadataModelFactory() = default;

MXFVBIANCMetadataModelFactory::MXFVBIANCMetadataModelFactory() {
    factories.reserve(2);
    factories.push_back(boost::make_shared<VBIDataDescriptorFactory>());
    factories.push_back(boost::make_shared<ANCDataDescriptorFactory>());
}
MXFVBIANCMetadataModelFactory::~MXFVBIANCMetadataModelFactory() = default;
