// The master metadata of a file read back from its parsed header: the inverse of the header-metadata
// builder for the shape the kit writes. Entries of strong lists that did not resolve (an empty
// pointer) are passed over by every walk and never dereferenced.
#include "DescriptorExtensions.h"
#include "KitValidators.h"
#include "TextBasedMetadata.h"
#include <wtqx/MetadataSets.h>

#include <utf8conv/Utf8.h>
#include <wtqx/KitLabels.h>
#include <wtqx/WTQXConstants.h>
#include <wtqx/WTQXKit.h>
#include <wtqx/util/assertion.h>

#include <boost/make_shared.hpp>

#include <cmath>
#include <stdexcept>

namespace {

using util::assertion_check;

// The first entry of a strong list whose dynamic type is T; empty when none.
template <class T, class Owner, class Count, class At>
boost::shared_ptr<T> firstOf(Owner const& owner, Count count, At at) {
    unsigned long const n = (owner.*count)();
    for (unsigned long i = 0; i < n; ++i)
        if (boost::shared_ptr<T> item = boost::dynamic_pointer_cast<T>((owner.*at)(i)))
            return item;
    return {};
}

bool prefixIs(KLVKey const& k, std::initializer_list<unsigned char> bytes, bool skipVersion = true) {
    std::size_t i = 0;
    for (unsigned char b : bytes) {
        if (!(skipVersion && i == 7) && k[i] != b)
            return false;
        ++i;
    }
    return true;
}

// The essence format table is the validators' own; here an unknown label is a refusal.
std::int32_t essenceFormatOf(KLVKey const& k) {
    std::int32_t const f = essenceFormatOfContainer(k);
    assertion_check(f != ESSENCE_FORMAT_UNSET, "recognized essence container");
    return f;
}

bool isPictureCodingFamily(KLVKey const& k) {
    return prefixIs(k, {0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x00, 0x04, 0x01, 0x02, 0x02, 0x01});
}

bool isStudioProfile(KLVKey const& k) {
    return isPictureCodingFamily(k) && k[13] == 0x20 && k[14] == 0x10 && k[15] >= 0x01 && k[15] <= 0x06;
}

struct AVCCoding {
    unsigned char b13, b14, b15; // b15 0 matches any last byte
    unsigned profile;
    std::uint8_t constraint;
    std::uint32_t bitRate; // 0 leaves the bit rate unchanged
};

AVCCoding const avcCodings[] = {
    {0x31, 0x10, 0x01, 66, 0x80, 0},          {0x31, 0x20, 0x01, 77, 0x40, 0},
    {0x31, 0x30, 0x01, 88, 0x20, 0},          {0x31, 0x40, 0x01, 100, 0x20, 0},
    {0x32, 0x20, 0x01, 110, 0x10, 0},         {0x32, 0x21, 0x00, 110, 0x10, 50000000},
    {0x31, 0x50, 0x01, 110, 0x00, 0},         {0x32, 0x30, 0x01, 122, 0x10, 0},
    {0x32, 0x31, 0x00, 122, 0x10, 100000000}, {0x31, 0x60, 0x01, 122, 0x00, 0},
    {0x32, 0x40, 0x01, 244, 0x10, 0},         {0x31, 0x70, 0x01, 244, 0x00, 0},
    {0x32, 0x50, 0x01, 44, 0x10, 0},
};

struct Level {
    unsigned idc;
    std::uint64_t maxMBPS, maxFS, maxBR;
};

// ITU-T H.264 Table A-1 without level 1b.
Level const levels[] = {
    {10, 1485, 99, 64},           {11, 3000, 396, 192},        {12, 6000, 396, 384},
    {13, 11880, 396, 768},        {20, 11880, 396, 2000},      {21, 19800, 792, 4000},
    {22, 20250, 1620, 4000},      {30, 40500, 1620, 10000},    {31, 108000, 3600, 14000},
    {32, 216000, 5120, 20000},    {40, 245760, 8192, 20000},   {41, 245760, 8192, 50000},
    {42, 522240, 8704, 50000},    {50, 589824, 22080, 135000}, {51, 983040, 36864, 240000},
    {52, 2073600, 36864, 240000},
};

unsigned frameRateOf(MXFRational const& r) {
    struct Row {
        MXFRational rate;
        unsigned fps;
    } const rows[] = {{{24000, 1001}, 24}, {{24, 1}, 24}, {{25, 1}, 25},       {{30000, 1001}, 30},
                      {{30, 1}, 30},       {{50, 1}, 50}, {{60000, 1001}, 60}, {{60, 1}, 60}};
    for (Row const& row : rows)
        if (rationalEquals(r, row.rate))
            return row.fps;
    return 0;
}

// The lowest level whose limits the picture fits; 0 when nothing fits or an input is missing.
unsigned avcLevel(unsigned profile, std::uint32_t width, std::uint32_t frameHeight, MXFRational const& rate,
                  std::uint32_t bitRate) {
    unsigned const fps = frameRateOf(rate);
    if (profile == 0 || width == 0 || frameHeight == 0 || bitRate == 0 || fps == 0)
        return 0;
    std::uint64_t const factor = (profile == 66 || profile == 77 || profile == 88) ? 1000
                                 : profile == 100                                  ? 1500
                                 : profile == 110                                  ? 3600
                                                                                   : 4800;
    std::uint64_t const mbW = (std::uint64_t(width) + 15) / 16;
    std::uint64_t const mbH = (std::uint64_t(frameHeight) + 15) / 16;
    std::uint64_t const fs = mbW * mbH;
    for (Level const& l : levels) {
        std::uint64_t const side = static_cast<std::uint64_t>(std::sqrt(8.0 * double(l.maxFS)));
        if (fs <= l.maxFS && fs * fps <= l.maxMBPS && mbW <= side && mbH <= side &&
            bitRate <= l.maxBR * factor)
            return l.idc;
    }
    return 0;
}

void deriveAVC(WTQXDefaultMetadata& m, KLVKey const& coding) {
    AVCCoding const* found = nullptr;
    if (isPictureCodingFamily(coding))
        for (AVCCoding const& c : avcCodings)
            if (coding[13] == c.b13 && coding[14] == c.b14 && (c.b15 == 0 || coding[15] == c.b15)) {
                found = &c;
                break;
            }
    assertion_check(found != nullptr, "supported AVC picture essence coding");
    if (found->bitRate)
        m.bitRate = found->bitRate;
    std::uint32_t const height = m.displaySize.second * (m.progressive ? 1u : 2u);
    unsigned const level = avcLevel(found->profile, m.displaySize.first, height, m.editRate, m.bitRate);
    m.profileAndLevel = static_cast<std::uint16_t>((found->profile << 8) | level);
    m.profileConstraint = found->constraint;
}

std::uint16_t rawProfileAndLevel(KLVKey const& c) {
    static unsigned char const rows[][3] = {{3, 1, 1}, {3, 1, 2}, {3, 2, 1}, {3, 2, 2}, {3, 3, 1},
                                            {3, 3, 2}, {3, 4, 1}, {3, 4, 2}, {4, 2, 1}, {4, 3, 1}};
    if (prefixIs(c, {0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x00, 0x0E, 0x06, 0x04, 0x01, 0x02}))
        for (auto const& r : rows)
            if (c[13] == r[0] && c[14] == r[1] && c[15] == r[2])
                return static_cast<std::uint16_t>((r[0] << 8) | (r[1] << 4) | r[2]);
    assertion_check(false, "recognized profileAndLevel");
    return 0;
}

void timecode(WTQXDefaultMetadata& m, MaterialPackage const& material) {
    bool found = false;
    for (unsigned long i = 0; i < material.getTrackCount() && !found; ++i) {
        auto track = boost::dynamic_pointer_cast<TimelineTrack>(material.getTrackAt(i));
        if (!track)
            continue;
        boost::shared_ptr<Segment> segment = track->getSegment();
        assertion_check(bool(segment), "TimelineTrack has Segment");
        if (segment->getDataDefinition() != TIMECODE12M_DATA_DEFINITION)
            continue;
        assertion_check(segment->hasDuration(), "TIMECODE Track Segment has duration");
        m.duration = segment->getDuration();
        auto sequence = boost::dynamic_pointer_cast<Sequence>(segment);
        assertion_check(bool(sequence), "TIMECODE Track Segment is a Sequence");
        assertion_check(sequence->getComponentCount() == 1, "TIMECODE Track Sequence has 1 Component");
        auto tc = boost::dynamic_pointer_cast<TimecodeComponent>(sequence->getComponentAt(0));
        assertion_check(bool(tc), "TIMECODE Track has a TimecodeComponent");
        m.editRate = track->getEditRate();
        m.startTimecode = tc->getStartTimecode();
        m.dropFrame = tc->getDropFrame();
        found = true;
    }
    assertion_check(found, "MaterialPackage has a TIMECODE Track");
}

void descriptiveMetadata(WTQXDefaultMetadata& m, MaterialPackage const& material) {
    bool found = false;
    for (unsigned long i = 0; i < material.getTrackCount(); ++i) {
        auto track = boost::dynamic_pointer_cast<StaticTrack>(material.getTrackAt(i));
        if (!track)
            continue;
        boost::shared_ptr<Segment> segment = track->getSegment();
        assertion_check(bool(segment), "StaticTrack has Segment");
        if (segment->getDataDefinition() != DESCRIPTIVE_METADATA_DATA_DEFINITION)
            continue;
        auto sequence = boost::dynamic_pointer_cast<Sequence>(segment);
        assertion_check(bool(sequence), "Descriptive Metadata Track Segment is a Sequence");
        assertion_check(sequence->getComponentCount() == 1,
                        "Descriptive Metadata Track Sequence has 1 Component");
        auto dm = boost::dynamic_pointer_cast<DMSegment>(sequence->getComponentAt(0));
        assertion_check(bool(dm), "Descriptive Metadata Track has a DMSegment");
        if (!dm->hasDMFramework())
            continue;
        auto framework = boost::dynamic_pointer_cast<TextBasedDMFramework>(dm->getDMFramework());
        if (!framework)
            continue;
        found = true;
        boost::shared_ptr<TextBasedObject> text = framework->getTextBasedObject();
        if (auto utf8 = boost::dynamic_pointer_cast<UTF8TextBasedSet>(text)) {
            if (utf8->getTextBasedMetadataPayloadSchemeID() == NRT_SCHEME_IDENTIFIER)
                m.nrtDescriptiveMetadata = utf8->getUTF8TextData();
            break;
        }
        if (auto utf16 = boost::dynamic_pointer_cast<UTF16TextBasedSet>(text)) {
            if (utf16->getTextBasedMetadataPayloadSchemeID() == NRT_SCHEME_IDENTIFIER) {
                std::string out;
                if (!utf8::ws2s(utf16->getUTF16TextData(), out))
                    throw std::invalid_argument("Invalid code point");
                m.nrtDescriptiveMetadata = out;
            }
            break;
        }
    }
    assertion_check(found, "MaterialPackage has a Descriptive Metadata Track");
}

void picture(WTQXDefaultMetadata& m, PictureDescriptor const& p) {
    KLVKey const container = p.getEssenceContainer();
    m.essenceFormat = essenceFormatOf(container);
    int const f = m.essenceFormat;
    m.aspectRatio = p.getAspectRatio();
    m.progressive = p.getFrameLayout() == 0;
    m.displaySize.first = p.hasDisplayWidth()   ? p.getDisplayWidth()
                          : p.hasSampledWidth() ? p.getSampledWidth()
                                                : p.getStoredWidth();
    m.displaySize.second = p.hasDisplayHeight()   ? p.getDisplayHeight()
                           : p.hasSampledHeight() ? p.getSampledHeight()
                                                  : p.getStoredHeight();
    std::vector<int> const& lines = p.getVideoLineMap();
    m.videoLineMap.first = lines.empty() ? 0 : lines[0];
    m.videoLineMap.second = lines.size() < 2 ? 0 : lines[1];

    auto const* cdci = dynamic_cast<CDCIPictureDescriptor const*>(&p);
    auto const* rgba = dynamic_cast<RGBAPictureDescriptor const*>(&p);
    assertion_check(f == ESSENCE_FORMAT_Z83RAW || cdci || rgba, "model has appropriate PictureDescriptor");
    if (cdci) {
        m.rgbPictureEssence = false;
        m.componentDepth = cdci->getComponentDepth();
        m.subsampling.first = cdci->getHorizontalSubsampling();
        if (cdci->hasVerticalSubsampling())
            m.subsampling.second = cdci->getVerticalSubsampling();
    }
    if (rgba) {
        RGBALayout const& layout = rgba->getPixelLayout();
        bool const xyz = layout.components[0].code == 0xD9 && layout.components[1].code == 0xDA &&
                         layout.components[2].code == 0xD8;
        m.xyzPictureEssence = xyz;
        m.rgbPictureEssence = !xyz;
        unsigned char const d = layout.components[0].depth;
        RGBALayout expected;
        unsigned char const codes[3] = {static_cast<unsigned char>(xyz ? 0xD9 : 0x47),
                                        static_cast<unsigned char>(xyz ? 0xDA : 0x42),
                                        static_cast<unsigned char>(xyz ? 0xD8 : 0x52)};
        for (int i = 0; i < 3; ++i)
            expected.components[i] = RGBAComponent{codes[i], d};
        if (d != 0 && layout == expected) {
            m.componentDepth = d;
        } else {
            unsigned const level =
                rgba->hasComponentMaxReferenceLevel() ? rgba->getComponentMaxReferenceLevel() : 0;
            m.componentDepth = level == (xyz ? 3960u : 3760u) ? 12 : level == (xyz ? 1023u : 940u) ? 10 : 0;
        }
        m.subsampling = {1, 1};
    }

    switch (f) {
    case ESSENCE_FORMAT_D10:
        m.bitRate = container[14] <= 0x02 ? 50000000 : container[14] <= 0x04 ? 40000000 : 30000000;
        break;
    case ESSENCE_FORMAT_DV: {
        unsigned char const b = container[14];
        if ((b >= 0x01 && b <= 0x04) || b == 0x40 || b == 0x41)
            m.bitRate = 25000000;
        else if (b == 0x50 || b == 0x51)
            m.bitRate = 50000000;
        else if (b >= 0x60 && b <= 0x63)
            m.bitRate = 100000000;
        else
            assertion_check(false, "defined DV bit rate");
        break;
    }
    case ESSENCE_FORMAT_MPEG_ES:
    case ESSENCE_FORMAT_AVC: {
        if (f == ESSENCE_FORMAT_MPEG_ES) {
            assertion_check(p.hasPictureEssenceCoding(), "PictureDescriptor has pictureEssenceCoding");
            m.mpeg4StudioProfile = isStudioProfile(p.getPictureEssenceCoding());
        }
        auto const* mpeg = dynamic_cast<MPEGVideoDescriptor const*>(&p);
        boost::shared_ptr<MPEG4VideoSubDescriptor> mpeg4;
        boost::shared_ptr<AVCVideoSubDescriptor> avc;
        if (p.hasGenericSubDescriptors()) {
            mpeg4 = firstOf<MPEG4VideoSubDescriptor>(
                p, &GenericDescriptor::getGenericSubDescriptorCount,
                static_cast<boost::shared_ptr<SubDescriptor> (GenericDescriptor::*)(unsigned long) const>(
                    &GenericDescriptor::getGenericSubDescriptorAt));
            avc = firstOf<AVCVideoSubDescriptor>(
                p, &GenericDescriptor::getGenericSubDescriptorCount,
                static_cast<boost::shared_ptr<SubDescriptor> (GenericDescriptor::*)(unsigned long) const>(
                    &GenericDescriptor::getGenericSubDescriptorAt));
        }
        if (f == ESSENCE_FORMAT_MPEG_ES)
            assertion_check(mpeg || mpeg4, "model has a MPEGVideoDescriptor or a MPEG4VideoSubDescriptor");
        else
            assertion_check(mpeg || avc, "model has a MPEGVideoDescriptor or a AVCVideoSubDescriptor");
        if (mpeg) {
            if (mpeg->hasBitRate())
                m.bitRate = mpeg->getBitRate();
            if (mpeg->hasSingleSequence())
                m.singleSequence = mpeg->getSingleSequence();
            if (mpeg->hasConstantBFrames())
                m.constantBFrames = mpeg->getConstantBFrames();
            if (mpeg->hasLowDelay())
                m.lowDelay = mpeg->getLowDelay();
            if (mpeg->hasClosedGOP())
                m.closedGOP = mpeg->getClosedGOP();
            if (mpeg->hasIdenticalGOP())
                m.identicalGOP = mpeg->getIdenticalGOP();
            if (mpeg->hasMaxGOP())
                m.maxGOP = mpeg->getMaxGOP();
            if (mpeg->hasBPictureCount())
                m.bPictureCount = mpeg->getBPictureCount();
            if (mpeg->hasProfileAndLevel())
                m.profileAndLevel = mpeg->getProfileAndLevel();
            else if (f == ESSENCE_FORMAT_AVC && mpeg->hasPictureEssenceCoding())
                deriveAVC(m, mpeg->getPictureEssenceCoding());
        }
        if (mpeg4) {
            if (mpeg4->hasBitRate())
                m.bitRate = mpeg4->getBitRate();
            if (mpeg4->hasSingleSequence())
                m.singleSequence = mpeg4->getSingleSequence();
            if (mpeg4->hasConstantBVOPs())
                m.constantBFrames = mpeg4->getConstantBVOPs();
            if (mpeg4->hasLowDelay())
                m.lowDelay = mpeg4->getLowDelay();
            if (mpeg4->hasClosedGOV())
                m.closedGOP = mpeg4->getClosedGOV();
            if (mpeg4->hasIdenticalGOV())
                m.identicalGOP = mpeg4->getIdenticalGOV();
            if (mpeg4->hasMaxGOV())
                m.maxGOP = mpeg4->getMaxGOV();
            if (mpeg4->hasBVOPCount())
                m.bPictureCount = mpeg4->getBVOPCount();
            if (mpeg4->hasProfileAndLevel())
                m.profileAndLevel = mpeg4->getProfileAndLevel();
        }
        if (avc) {
            if (avc->hasMaximumBitRate())
                m.bitRate = avc->getMaximumBitRate();
            if (avc->hasConstantBPicture())
                m.constantBFrames = avc->getConstantBPicture();
            if (avc->hasClosedGOP())
                m.closedGOP = avc->getClosedGOP();
            if (avc->hasIdenticalGOP())
                m.identicalGOP = avc->getIdenticalGOP();
            if (avc->hasMaxGOP())
                m.maxGOP = avc->getMaxGOP();
            if (avc->hasBPictureCount())
                m.bPictureCount = avc->getBPictureCount();
            m.profileAndLevel = 0;
            if (avc->hasProfile())
                m.profileAndLevel = static_cast<std::uint16_t>(m.profileAndLevel | (avc->getProfile() << 8));
            if (avc->hasLevel())
                m.profileAndLevel = static_cast<std::uint16_t>(m.profileAndLevel | avc->getLevel());
            if (avc->hasProfileConstraint())
                m.profileConstraint = avc->getProfileConstraint();
        }
        m.halfVerticalResolution = m.displaySize.second == (m.progressive ? 540u : 270u);
        break;
    }
    case ESSENCE_FORMAT_ZKPROXY:
        m.bitRate = 1536000;
        assertion_check(p.hasDarkProperty(ZKPROXY_PICTURE_PARAMETERS),
                        "PictureDescriptor has decoderSpecificInfo");
        break;
    case ESSENCE_FORMAT_Z83RAW:
        assertion_check(p.hasPictureEssenceCoding(), "PictureDescriptor has pictureEssenceCoding");
        m.profileAndLevel = rawProfileAndLevel(p.getPictureEssenceCoding());
        break;
    default:
        break;
    }
}

void sound(WTQXDefaultMetadata& m, std::vector<boost::shared_ptr<SoundDescriptor>> const& sounds) {
    bool d10Found = false;
    for (boost::shared_ptr<SoundDescriptor> const& s : sounds) {
        auto setBits = [&](unsigned bits) {
            if (m.quantizationBits == 0)
                m.quantizationBits = bits;
            else
                assertion_check(m.quantizationBits == bits,
                                "SoundDescriptor has consistent quantizationBits");
        };
        switch (m.essenceFormat) {
        case ESSENCE_FORMAT_D10:
            assertion_check(!d10Found, "SoundDescriptor not already found");
            d10Found = true;
            m.channelCount = s->getChannelCount();
            m.quantizationBits = s->getQuantizationBits();
            // Bounded: the count of a descriptor in a parsed file is not trusted as an allocation.
            assertion_check(m.channelCount <= 64, "valid channelCount");
            m.audioSamplingRates.assign(m.channelCount, s->getAudioSamplingRate());
            break;
        case ESSENCE_FORMAT_ZKPROXY:
            assertion_check(s->getChannelCount() == 2, "SoundDescriptor has 2 channels");
            m.channelCount += s->getChannelCount();
            setBits(s->getQuantizationBits());
            m.audioSamplingRates.insert(m.audioSamplingRates.end(), 2, s->getAudioSamplingRate());
            break;
        default: {
            auto aes = boost::dynamic_pointer_cast<AES3AudioDescriptor>(s);
            if (!aes)
                break;
            assertion_check(aes->getChannelCount() == 1, "AES3AudioDescriptor has 1 channel");
            m.channelCount += 1;
            setBits(aes->getQuantizationBits());
            m.audioSamplingRates.push_back(aes->getAudioSamplingRate());
            if (aes->hasFixedChannelStatusData()) {
                std::vector<AES3ChannelStatusData> const& blocks = aes->getFixedChannelStatusData();
                assertion_check(blocks.size() == aes->getChannelCount(),
                                "AES3AudioDescriptor has consistent fixedChannelStatusData");
                m.fixedChannelStatusData.insert(m.fixedChannelStatusData.end(), blocks.begin(), blocks.end());
            } else {
                m.fixedChannelStatusData.push_back(AES3ChannelStatusData{});
            }
            break;
        }
        }
    }
}

} // namespace

boost::shared_ptr<WTQXMasterMetadata> createWTQXMasterMetadata(boost::shared_ptr<Preface const> preface) {
    assertion_check(bool(preface), "model starts with Preface");
    auto m = boost::make_shared<WTQXDefaultMetadata>();
    m->lastModifiedDate = preface->getLastModifiedDate();
    m->version = preface->getVersion();

    assertion_check(preface->getIdentificationCount() != 0, "model has Identifications");
    boost::shared_ptr<Identification> id =
        preface->getIdentificationAt(preface->getIdentificationCount() - 1);
    assertion_check(bool(id), "model has an Identification");
    m->productIdentification.companyName = id->getCompanyName();
    m->productIdentification.productName = id->getProductName();
    if (id->hasProductVersion())
        m->productIdentification.productVersion = id->getProductVersion();
    m->productIdentification.versionString = id->getVersionString();
    m->productIdentification.productUID = id->getProductUID();

    boost::shared_ptr<ContentStorage> storage = preface->getContentStorage();
    assertion_check(bool(storage), "model has a ContentStorage");
    if (storage->hasEssenceContainerData() && storage->getEssenceContainerDataCount() > 0) {
        boost::shared_ptr<EssenceContainerData> ecd = storage->getEssenceContainerDataAt(0);
        assertion_check(bool(ecd), "model has valid EssenceContainerData");
        m->sourcePackageUID = ecd->getLinkedPackageUID();
        if (ecd->hasIndexSID())
            m->indexSID = ecd->getIndexSID();
        m->bodySID = ecd->getBodySID();
    }

    auto packageAt = static_cast<boost::shared_ptr<GenericPackage> (ContentStorage::*)(unsigned long) const>(
        &ContentStorage::getPackageAt);
    boost::shared_ptr<MaterialPackage> material =
        firstOf<MaterialPackage>(*storage, &ContentStorage::getPackageCount, packageAt);
    assertion_check(bool(material), "model has a MaterialPackage");
    m->materialPackageUID = material->getPackageUID();

    timecode(*m, *material);

    std::vector<KLVKey> const& schemes = preface->getDMSchemes();
    if (std::find(schemes.begin(), schemes.end(), TEXT_BASED_DM_FRAMEWORK_SCHEME) != schemes.end())
        descriptiveMetadata(*m, *material);

    UMID const unset(std::vector<unsigned char>(32, 0));
    boost::shared_ptr<SourcePackage> source;
    boost::shared_ptr<SourcePackage> firstSource;
    for (unsigned long i = 0; i < storage->getPackageCount(); ++i) {
        auto p = boost::dynamic_pointer_cast<SourcePackage>(storage->getPackageAt(i));
        if (!p)
            continue;
        if (!firstSource)
            firstSource = p;
        if (m->sourcePackageUID != unset && p->getPackageUID() == m->sourcePackageUID) {
            source = p;
            break;
        }
    }
    if (!source)
        source = firstSource;
    assertion_check(bool(source), "model has a SourcePackage");
    m->sourcePackageUID = source->getPackageUID();
    m->creationDate = source->getPackageCreationDate();
    if (source->hasName())
        m->sourcePackageName = source->getName();

    auto trackAt = static_cast<boost::shared_ptr<Track> (GenericPackage::*)(unsigned long) const>(
        &GenericPackage::getTrackAt);
    boost::shared_ptr<TimelineTrack> sourceTrack = firstOf<TimelineTrack>(
        static_cast<GenericPackage const&>(*source), &GenericPackage::getTrackCount, trackAt);
    assertion_check(bool(sourceTrack), "SourcePackage has a TimelineTrack");
    m->origin = sourceTrack->getOrigin();

    boost::shared_ptr<GenericDescriptor> descriptor = source->getDescriptor();
    boost::shared_ptr<PictureDescriptor> pictureDescriptor;
    std::vector<boost::shared_ptr<SoundDescriptor>> sounds;
    bool anc = false;
    if (auto multiple = boost::dynamic_pointer_cast<MultipleDescriptor>(descriptor)) {
        for (unsigned long i = 0; i < multiple->getSubDescriptorCount(); ++i) {
            boost::shared_ptr<FileDescriptor> sub = multiple->getSubDescriptorAt(i);
            if (auto pd = boost::dynamic_pointer_cast<PictureDescriptor>(sub)) {
                if (!pictureDescriptor)
                    pictureDescriptor = pd;
            } else if (auto sd = boost::dynamic_pointer_cast<SoundDescriptor>(sub)) {
                sounds.push_back(sd);
            } else if (boost::dynamic_pointer_cast<ANCDataDescriptor>(sub)) {
                anc = true;
            }
        }
        assertion_check(bool(pictureDescriptor), "model has a PictureDescriptor");
    } else if (auto pd = boost::dynamic_pointer_cast<PictureDescriptor>(descriptor)) {
        pictureDescriptor = pd;
    } else if (auto sd = boost::dynamic_pointer_cast<SoundDescriptor>(descriptor)) {
        sounds.push_back(sd);
    }

    if (pictureDescriptor)
        picture(*m, *pictureDescriptor);
    sound(*m, sounds);
    m->ancData = anc;
    return m;
}

boost::shared_ptr<WTQXMasterMetadata> createWTQXMasterMetadata(MXFModelObjects const& model) {
    boost::shared_ptr<Preface const> preface;
    if (!model.empty())
        preface = boost::dynamic_pointer_cast<Preface const>(model.front());
    return createWTQXMasterMetadata(preface);
}
