// The header-metadata builder: one master metadata in, the complete OP1a header metadata of the file
// out, rooted in its Preface. Every instance UID comes from the caller's generator in a fixed order,
// and every length depends on the master metadata alone, so a file driven again with the same master
// metadata has the same keys and lengths.
#include "MetadataFilter.h"
#include "PictureParameters.h"

#include "DescriptorExtensions.h"
#include "PictureDescriptorBuilders.h"
#include "TextBasedMetadata.h"
#include <wtqx/MetadataSets.h>

#include <wtqx/WTQXKit.h>

using namespace wtqxbuild;

namespace {

typedef boost::shared_ptr<WTQXMasterMetadata> MetadataPtr;

std::uint32_t trackNumberOf(KLVKey const& key) {
    return (std::uint32_t(key[12]) << 24) | (std::uint32_t(key[13]) << 16) | (std::uint32_t(key[14]) << 8) |
           key[15];
}

// A duration of the file package: -1 (unknown) stays unknown whatever the origin; a known one counts
// the origin from version 1.3 on.
long fileDuration(std::uint16_t version, std::int64_t origin, std::int64_t duration) {
    if (version < 0x0103 || duration < 0)
        return static_cast<long>(duration);
    return static_cast<long>(origin + duration);
}

std::uint8_t soundTrackCount(std::int32_t format, std::uint32_t channels) {
    switch (format) {
    case ESSENCE_FORMAT_D10:
        return 1;
    case ESSENCE_FORMAT_DV:
    case ESSENCE_FORMAT_MPEG_ES:
    case ESSENCE_FORMAT_Z83RAW:
    case ESSENCE_FORMAT_AVC:
        return static_cast<std::uint8_t>(channels & 0xFF);
    case ESSENCE_FORMAT_ZKPROXY:
        util::assertion_check(channels == 8, "valid channelCount");
        return 4;
    default:
        util::assertion_check(false, "valid essence format");
        return 0;
    }
}

MXFRational defaultAudioSamplingRate(std::int32_t format, MXFRational const& rate) {
    util::assertion_check(format >= 0 && format <= 5, "valid essence format");
    if (rate.numerator != 0 && rate.denominator != 0)
        return rate;
    return format == ESSENCE_FORMAT_ZKPROXY ? wtqxRational(8000, 1) : wtqxRational(48000, 1);
}

struct ElementKeys {
    KLVKey picture;
    KLVKey sound;
    KLVKey data;
};

ElementKeys elementKeysOf(std::int32_t format) {
    switch (format) {
    case ESSENCE_FORMAT_D10:
        return {D10_PICTURE_ELEMENT, D10_SOUND_ELEMENT, KLVKey()};
    case ESSENCE_FORMAT_DV:
        return {DV_COMPOUND_ELEMENT, AES3_SOUND_ELEMENT, DV_COMPOUND_ELEMENT};
    case ESSENCE_FORMAT_ZKPROXY:
        return {MPEG_CUSTOM_WRAP_ELEMENT, ALAW_SOUND_ELEMENT, KLVKey()};
    case ESSENCE_FORMAT_Z83RAW:
        return {Z83RAW_FRAME_WRAP_ELEMENT, AES3_SOUND_ELEMENT, ANC_DATA_ELEMENT};
    default:
        return {MPEG_FRAME_WRAP_ELEMENT, AES3_SOUND_ELEMENT, ANC_DATA_ELEMENT};
    }
}

void setUIDArrayProperty(MetadataRoot& set, KLVKey const& key, std::vector<MXFUID> const& uids) {
    std::vector<unsigned char> bytes;
    auto put32 = [&bytes](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<unsigned char>(v >> shift));
    };
    put32(static_cast<std::uint32_t>(uids.size()));
    put32(16);
    for (MXFUID const& uid : uids) {
        std::size_t const before = bytes.size();
        bytes.insert(bytes.end(), uid.bytes().begin(), uid.bytes().end());
        util::assertion_check(bytes.size() - before == 16, "valid entry externalize()");
    }
    set.setDarkProperty(key, bytes);
}

class Builder {
public:
    Builder(MetadataPtr m, boost::shared_ptr<MXFUIDGenerator> g)
        : md(std::move(m)), generator(std::move(g)) {}

    boost::shared_ptr<Preface> build();

private:
    MXFUID uid() { return generator->create(); }
    template <class T> void give(T const& set) { set->setInstanceUID(uid()); }

    void derive();
    void fillTopSets();
    void fillMaterialPackage();
    void fillFilePackage();
    void makeDescriptors();
    boost::shared_ptr<FileDescriptor> makePictureDescriptor();
    boost::shared_ptr<FileDescriptor> mpegVideoDescriptor();
    // A CDCI (or RGBA) descriptor with the constraints and the MPEG-4 (or AVC) sub-descriptor.
    boost::shared_ptr<FileDescriptor> codedPictureDescriptor(bool rgba, bool avc);
    void commonPictureFill(PictureDescriptor& d, PictureParameters const& p, bool xyzGamma);
    void cdciFill(CDCIPictureDescriptor& d, PictureParameters const& p);
    void mpegFill(MPEGVideoDescriptor& d, PictureParameters const& p);
    void rgbaFill(RGBAPictureDescriptor& d, PictureParameters const& p);
    boost::shared_ptr<MPEG4VideoSubDescriptor> makeMPEG4SubDescriptor();
    boost::shared_ptr<AVCVideoSubDescriptor> makeAVCSubDescriptor();
    void attachConstraints(GenericDescriptor& d);
    void fillTextDM();

    template <class Track, class Component>
    boost::shared_ptr<Track> timelineTrack(GenericPackage& package, std::uint32_t id, std::uint32_t number,
                                           long origin, KLVKey const& definition, long duration,
                                           boost::shared_ptr<Component>& component);

    MetadataPtr md;
    boost::shared_ptr<MXFUIDGenerator> generator;

    // Derived once.
    std::int32_t format = -1;
    bool avcHD = false, ancCapable = false, dataTrack = false, textDM = false, multiple = false;
    std::uint8_t soundTracks = 0;
    KLVKey container;
    MXFTimestamp created{0, 0, 0, 0, 0, 0, 0};
    MXFTimestamp modified{0, 0, 0, 0, 0, 0, 0};
    ElementKeys keys;

    boost::shared_ptr<Preface> preface;
    boost::shared_ptr<Identification> identification;
    boost::shared_ptr<ContentStorage> storage;
    boost::shared_ptr<EssenceContainerData> containerData;
    boost::shared_ptr<MaterialPackage> material;
    boost::shared_ptr<SourcePackage> file;
    boost::shared_ptr<MultipleDescriptor> multipleDescriptor;
    boost::shared_ptr<ContainerConstraintsSubDescriptor> constraints;
    boost::shared_ptr<TextBasedDMFramework> framework;
    boost::shared_ptr<UTF8TextBasedSet> textSet;
    std::vector<std::uint32_t> soundTrackIDs;
    std::uint32_t dataTrackID = 0;
};

void Builder::derive() {
    format = md->getEssenceFormat();
    util::assertion_check(format >= 0 && format <= 5, "supported essence format");
    if (format == ESSENCE_FORMAT_AVC) {
        auto const size = md->getDisplaySize();
        WTQXSize const s{size.first, size.second};
        avcHD =
            md->isProgressive() ? s == DISPLAY_SIZE_MPEGHD_1920_1080P : s == DISPLAY_SIZE_MPEGHD_1920_1080I;
    }
    ancCapable =
        format == ESSENCE_FORMAT_MPEG_ES || format == ESSENCE_FORMAT_Z83RAW || format == ESSENCE_FORMAT_AVC;
    bool const anc = ancCapable && md->hasANCData();
    dataTrack = format == ESSENCE_FORMAT_DV || anc;
    textDM = format == ESSENCE_FORMAT_AVC && !avcHD;
    multiple = md->getChannelCount() != 0 || anc;
}

boost::shared_ptr<Preface> Builder::build() {
    util::assertion_check(bool(md), "metadata is present");
    util::assertion_check(bool(generator), "instanceUID generator is present");
    derive();
    container = pictureEssenceContainerLabel(format, md->getBitRate(), md->getEditRate());
    soundTracks = soundTrackCount(format, md->getChannelCount());
    keys = elementKeysOf(format);

    preface = Preface::create();
    identification = Identification::create();
    storage = ContentStorage::create();
    containerData = EssenceContainerData::create();
    material = MaterialPackage::create();
    file = SourcePackage::create();
    file->setPackageUID(md->getSourcePackageUID());
    if (textDM) {
        framework = TextBasedDMFramework::create();
        textSet = UTF8TextBasedSet::create();
    }

    // One reading of the clock for every default date, so all sets carry the same value.
    MXFTimestamp const now;
    created = md->getCreationDate();
    if (isUnsetTimestamp(created))
        created = now;
    modified = md->getLastModifiedDate();
    if (isUnsetTimestamp(modified))
        modified = now;

    fillTopSets();
    fillMaterialPackage();
    fillFilePackage();
    makeDescriptors();
    if (textDM)
        fillTextDM();
    return preface;
}

void Builder::fillTopSets() {
    give(preface);
    preface->setLastModifiedDate(modified);
    preface->setVersion(md->getVersion());
    preface->addIdentification(identification);
    preface->setContentStorage(storage);
    preface->setOperationalPattern(format == ESSENCE_FORMAT_ZKPROXY ? ZKPROXY_OPERATIONAL_PATTERN
                                                                    : OP1A_INTERNAL_STREAMABLE_MULTITRACK);
    preface->setEssenceContainers(essenceContainerLabels(format, md->getBitRate(), md->getEditRate(),
                                                         md->getChannelCount() != 0,
                                                         ancCapable && md->hasANCData()));

    WTQXProductIdentification const product = md->getProductIdentification();
    give(identification);
    identification->setThisGenerationUID(uid());
    identification->setCompanyName(product.companyName);
    identification->setProductName(product.productName);
    MXFProductVersion const& v = product.productVersion;
    if (v.majorVersion || v.minorVersion || v.patchVersion || v.buildVersion || v.releaseVersion)
        identification->setProductVersion(v);
    identification->setVersionString(product.versionString);
    identification->setProductUID(product.productUID);
    identification->setToolkitVersion(getWTQXToolkitVersion());
    identification->setPlatform(getWTQXPlatform());
    identification->setModificationDate(modified);

    give(storage);
    storage->addPackage(material);
    storage->addPackage(file);
    storage->addEssenceContainerData(containerData);

    give(containerData);
    containerData->setLinkedPackageUID(file->getPackageUID());
    containerData->setIndexSID(md->getIndexSID());
    containerData->setBodySID(md->getBodySID());
}

template <class Track, class Component>
boost::shared_ptr<Track> Builder::timelineTrack(GenericPackage& package, std::uint32_t id,
                                                std::uint32_t number, long origin, KLVKey const& definition,
                                                long duration, boost::shared_ptr<Component>& component) {
    auto track = Track::create();
    auto sequence = Sequence::create();
    component = Component::create();
    package.addTrack(track);
    give(track);
    track->setTrackID(id);
    track->setTrackNumber(number);
    track->setEditRate(md->getEditRate());
    track->setOrigin(origin);
    track->setSegment(sequence);
    give(sequence);
    sequence->setDataDefinition(definition);
    sequence->setDuration(duration);
    sequence->addComponent(component);
    give(component);
    component->setDataDefinition(definition);
    component->setDuration(duration);
    return track;
}

void Builder::fillMaterialPackage() {
    std::uint16_t const base = roundedTimecodeBase(md->getEditRate(), false);
    long const duration = static_cast<long>(md->getDuration());
    give(material);
    material->setPackageUID(md->getMaterialPackageUID());
    material->setPackageCreationDate(created);
    material->setPackageModifiedDate(modified);

    boost::shared_ptr<TimecodeComponent> timecode;
    timelineTrack<TimelineTrack>(*material, 1, 0, 0, TIMECODE12M_DATA_DEFINITION, duration, timecode);
    timecode->setRoundedTimecodeBase(base);
    timecode->setStartTimecode(static_cast<long>(md->getStartTimecode()));
    timecode->setDropFrame(md->isDropFrame());

    UMID const filePackage = file->getPackageUID();
    std::uint32_t id = 2;
    auto clipTrack = [&](KLVKey const& definition) {
        boost::shared_ptr<SourceClip> clip;
        timelineTrack<TimelineTrack>(*material, id, 0, 0, definition, duration, clip);
        clip->setStartPosition(0);
        clip->setSourcePackageID(filePackage);
        clip->setSourceTrackID(id);
        ++id;
    };
    clipTrack(PICTURE_DATA_DEFINITION);
    for (unsigned i = 0; i < soundTracks; ++i)
        clipTrack(SOUND_DATA_DEFINITION);
    if (dataTrack)
        clipTrack(DATA_DATA_DEFINITION);

    if (textDM) {
        auto track = StaticTrack::create();
        auto sequence = Sequence::create();
        auto segment = DMSegment::create();
        material->addTrack(track);
        give(track);
        track->setTrackID(id++);
        track->setTrackNumber(0);
        track->setSegment(sequence);
        give(sequence);
        sequence->setDataDefinition(DESCRIPTIVE_METADATA_DATA_DEFINITION);
        sequence->addComponent(segment);
        give(segment);
        segment->setDataDefinition(DESCRIPTIVE_METADATA_DATA_DEFINITION);
        segment->setDMFramework(framework);
        preface->setDMSchemes({TEXT_BASED_DM_FRAMEWORK_SCHEME});
    }
}

void Builder::fillFilePackage() {
    std::uint16_t const version = md->getVersion();
    std::uint16_t const base = roundedTimecodeBase(md->getEditRate(), false);
    long const origin = static_cast<long>(md->getOrigin());
    long const duration = fileDuration(version, md->getOrigin(), md->getDuration());
    long const start = version < 0x0103 ? static_cast<long>(md->getStartTimecode())
                                        : static_cast<long>(md->getStartTimecode() - md->getOrigin());
    give(file);
    std::wstring const name = md->getSourcePackageName();
    if (!name.empty())
        file->setName(name);
    file->setPackageCreationDate(created);
    file->setPackageModifiedDate(modified);

    boost::shared_ptr<TimecodeComponent> timecode;
    timelineTrack<TimelineTrack>(*file, 1, 0, origin, TIMECODE12M_DATA_DEFINITION, duration, timecode);
    timecode->setRoundedTimecodeBase(base);
    timecode->setStartTimecode(start);
    timecode->setDropFrame(md->isDropFrame());

    boost::shared_ptr<SourceClip> clip;
    timelineTrack<TimelineTrack>(*file, 2, trackNumberOf(keys.picture), origin, PICTURE_DATA_DEFINITION,
                                 duration, clip);
    std::uint32_t id = 3;
    for (unsigned i = 0; i < soundTracks; ++i) {
        std::uint32_t const number = (std::uint32_t(keys.sound[12]) << 24) |
                                     (std::uint32_t(soundTracks) << 16) |
                                     (std::uint32_t(keys.sound[14]) << 8) | i;
        timelineTrack<TimelineTrack>(*file, id, number, origin, SOUND_DATA_DEFINITION, duration, clip);
        soundTrackIDs.push_back(id++);
    }
    if (dataTrack) {
        timelineTrack<TimelineTrack>(*file, id, trackNumberOf(keys.data), origin, DATA_DATA_DEFINITION,
                                     duration, clip);
        dataTrackID = id++;
    }
}

void Builder::attachConstraints(GenericDescriptor& d) {
    if (constraints && !constraints->getOwner())
        d.addGenericSubDescriptor(constraints);
}

void Builder::commonPictureFill(PictureDescriptor& d, PictureParameters const& p, bool xyzGamma) {
    bool const progressive = md->isProgressive();
    d.setLinkedTrackID(2);
    d.setSampleRate(md->getEditRate());
    if (format == ESSENCE_FORMAT_AVC)
        d.setContainerDuration(fileDuration(0x0103, md->getOrigin(), md->getDuration()));
    d.setEssenceContainer(container);
    d.setSignalStandard(signalStandard(md->isXYZPictureEssence(), p.displaySize, p.componentDepth));
    d.setFrameLayout(progressive ? 0 : 1);
    d.setStoredWidth(p.displaySize.width);
    d.setStoredHeight(storedHeightForDisplay(p.displaySize.height));
    if (!progressive)
        d.setStoredF2Offset(0);
    d.setSampledWidth(p.displaySize.width);
    d.setSampledHeight(p.displaySize.height);
    d.setSampledXOffset(0);
    d.setSampledYOffset(0);
    d.setDisplayHeight(p.displaySize.height);
    d.setDisplayWidth(p.displaySize.width);
    d.setDisplayXOffset(0);
    d.setDisplayYOffset(0);
    if (!progressive)
        d.setDisplayF2Offset(0);
    d.setAspectRatio(p.aspectRatio);
    auto map = md->getVideoLineMap();
    if (map.first == 0 && map.second == 0)
        map = defaultVideoLineMap(p.displaySize.height, progressive);
    d.setVideoLineMap({map.first, map.second});
    d.setCaptureGamma(xyzGamma ? DCDM_TRANSFER_CHARACTERISTICS : BT709_TRANSFER_CHARACTERISTICS);
    d.setImageAlignmentOffset(0);
    d.setImageStartOffset(0);
    d.setImageEndOffset(0);
    if (!progressive)
        d.setFieldDominance(1);
    if (format == ESSENCE_FORMAT_AVC) {
        d.setPictureEssenceCoding(avcPictureEssenceCoding(static_cast<std::uint8_t>(p.profileAndLevel >> 8),
                                                          md->getProfileConstraint(), p.displaySize.height,
                                                          progressive, md->getEditRate(), md->getBitRate()));
    } else {
        bool const half = progressive ? p.displaySize.height == 540 : p.displaySize.height == 270;
        d.setPictureEssenceCoding(
            mpegPictureEssenceCoding(md->isMPEG4StudioProfile(), p.profileAndLevel, half));
    }
}

void Builder::cdciFill(CDCIPictureDescriptor& d, PictureParameters const& p) {
    unsigned const depth = p.componentDepth;
    d.setComponentDepth(depth);
    d.setHorizontalSubsampling(p.subsampling.width);
    d.setVerticalSubsampling(p.subsampling.height);
    d.setColourSiting(colourSitingForSubsampling(p.subsampling, md->getVersion()));
    d.setReversedByteOrder(false);
    d.setPaddingBits(0);
    if (depth == 0)
        return;
    util::assertion_check(depth >= 8, "recognized componentDepth");
    d.setBlackReferenceLevel(16u << (depth - 8));
    d.setWhiteReferenceLevel(235u << (depth - 8));
    d.setColourRange((224u << (depth - 8)) + 1);
}

void Builder::mpegFill(MPEGVideoDescriptor& d, PictureParameters const& p) {
    cdciFill(d, p);
    if (format == ESSENCE_FORMAT_AVC)
        return;
    d.setSingleSequence(md->isSingleSequence());
    d.setConstantBFrames(md->isConstantBFrames());
    d.setCodedContentType(md->isProgressive() ? 1 : 2);
    d.setLowDelay(md->isLowDelay());
    d.setClosedGOP(md->isClosedGOP());
    d.setIdenticalGOP(md->isIdenticalGOP());
    d.setMaxGOP(md->getMaxGOP());
    d.setBPictureCount(md->getBPictureCount());
    d.setBitRate(md->getBitRate());
    util::assertion_check(p.profileAndLevel < 0x100, "valid profile and level");
    d.setProfileAndLevel(static_cast<unsigned char>(p.profileAndLevel));
}

void Builder::rgbaFill(RGBAPictureDescriptor& d, PictureParameters const& p) {
    unsigned const depth = p.componentDepth;
    bool const xyz = md->isXYZPictureEssence();
    util::assertion_check(depth >= 8, "recognized componentDepth");
    d.setComponentMaxReferenceLevel(xyz ? (depth == 12 ? 3960u : (1u << depth) - 1) : 235u << (depth - 8));
    util::assertion_check(depth >= 8, "recognized componentDepth");
    d.setComponentMinReferenceLevel(xyz ? 0u : 16u << (depth - 8));
    RGBALayout layout;
    unsigned char const codes[3] = {static_cast<unsigned char>(xyz ? 0xD9 : 'G'),
                                    static_cast<unsigned char>(xyz ? 0xDA : 'B'),
                                    static_cast<unsigned char>(xyz ? 0xD8 : 'R')};
    for (int i = 0; i < 3; ++i) {
        layout.components[i].code = codes[i];
        layout.components[i].depth = static_cast<unsigned char>(depth);
    }
    d.setPixelLayout(layout);
}

boost::shared_ptr<MPEG4VideoSubDescriptor> Builder::makeMPEG4SubDescriptor() {
    PictureParameters const p = pictureParameters(*md, false);
    auto d = MPEG4VideoSubDescriptor::create();
    give(d);
    d->setSingleSequence(md->isSingleSequence());
    d->setConstantBVOPs(md->isConstantBFrames());
    d->setCodedContentType(md->isProgressive() ? 1 : 2);
    d->setLowDelay(md->isLowDelay());
    d->setClosedGOV(md->isClosedGOP());
    d->setIdenticalGOV(md->isIdenticalGOP());
    d->setMaxGOV(md->getMaxGOP());
    d->setBVOPCount(md->getBPictureCount());
    d->setBitRate(md->getBitRate());
    util::assertion_check(p.profileAndLevel < 0x100, "valid profile and level");
    d->setProfileAndLevel(static_cast<unsigned char>(p.profileAndLevel));
    return d;
}

boost::shared_ptr<AVCVideoSubDescriptor> Builder::makeAVCSubDescriptor() {
    auto d = AVCVideoSubDescriptor::create();
    give(d);
    bool const intraOnly = md->getMaxGOP() == 1;
    d->setConstantBPicture(md->isConstantBFrames());
    d->setCodedContentKind(md->isProgressive() ? 1 : 2);
    d->setClosedGOP(md->isClosedGOP());
    d->setIdenticalGOP(md->isIdenticalGOP());
    d->setMaxGOP(md->getMaxGOP());
    d->setBPictureCount(md->getBPictureCount());
    d->setMaximumBitRate(md->getBitRate());
    d->setProfile(static_cast<unsigned char>(md->getProfileAndLevel() >> 8));
    d->setProfileConstraint(md->getProfileConstraint());
    d->setLevel(static_cast<unsigned char>(md->getProfileAndLevel() & 0xFF));
    d->setDecodingDelay(intraOnly ? 0 : 1);
    d->setMaximumRefFrames(intraOnly ? 0 : 2);
    d->setSequenceParameterSetFlag(intraOnly ? 0x10 : 0x18);
    d->setPictureParameterSetFlag(intraOnly ? 0x10 : 0x18);
    return d;
}

boost::shared_ptr<FileDescriptor> Builder::makePictureDescriptor() {
    switch (format) {
    case ESSENCE_FORMAT_D10:
    case ESSENCE_FORMAT_DV: {
        auto d = format == ESSENCE_FORMAT_D10 ? createD10PictureDescriptor(container)
                                              : createDVPictureDescriptor(container, md->getVersion());
        give(d);
        d->setLinkedTrackID(2);
        d->setAspectRatio(md->getAspectRatio());
        return d;
    }
    case ESSENCE_FORMAT_ZKPROXY: {
        auto d = CDCIPictureDescriptor::create();
        give(d);
        MXFRational const rate = md->getEditRate();
        d->setLinkedTrackID(2);
        d->setSampleRate(rate);
        d->setEssenceContainer(container);
        util::assertion_check(md->isProgressive(), "valid frame layout");
        d->setFrameLayout(0);
        d->setStoredWidth(352);
        d->setStoredHeight(proxyStoredHeight(rate));
        d->setAspectRatio(md->getAspectRatio());
        auto map = md->getVideoLineMap();
        if (map.first == 0 && map.second == 0) {
            if (rationalEquals(rate, RATE_29_97))
                map = {23, 286};
            else if (rationalEquals(rate, RATE_25))
                map = {23, 336};
        }
        d->setVideoLineMap({map.first, map.second});
        d->setPictureEssenceCoding(MPEG4_VISUAL_PROXY_CODING);
        d->setComponentDepth(8);
        d->setHorizontalSubsampling(2);
        auto const parameters = proxyPictureParameters(rate, md->getAspectRatio());
        d->setDarkProperty(ZKPROXY_PICTURE_PARAMETERS,
                           std::vector<unsigned char>(parameters.begin(), parameters.end()));
        return d;
    }
    case ESSENCE_FORMAT_Z83RAW: {
        auto d = PictureDescriptor::create();
        give(d);
        auto const size = md->getDisplaySize();
        WTQXSize s{size.first, size.second};
        if (s == DISPLAY_SIZE_UNKNOWN)
            s = DISPLAY_SIZE_Z83RAW_DCINEMA_4K;
        MXFRational a = md->getAspectRatio();
        if (a.denominator == 0)
            a = s == DISPLAY_SIZE_Z83RAW_DCINEMA_4K ? ASPECT_RATIO_256_135
                : s == DISPLAY_SIZE_Z83RAW_QFHD     ? ASPECT_RATIO_16_9
                                                    : ASPECT_RATIO_UNKNOWN;
        std::uint16_t const pl = md->getProfileAndLevel() ? md->getProfileAndLevel() : 0x321;
        std::uint32_t const w = rawStoredWidth(s.width, pl);
        std::uint32_t const h = rawStoredHeight(s.height, pl);
        d->setLinkedTrackID(2);
        d->setSampleRate(md->getEditRate());
        d->setEssenceContainer(container);
        util::assertion_check(md->isProgressive(), "valid frame layout");
        d->setFrameLayout(0);
        d->setStoredWidth(w);
        d->setStoredHeight(h);
        d->setSampledWidth(w);
        d->setSampledHeight(h);
        d->setSampledXOffset(0);
        d->setSampledYOffset(0);
        d->setDisplayWidth(s.width);
        d->setDisplayHeight(s.height);
        d->setDisplayXOffset(static_cast<int>((w - s.width) / 2));
        d->setDisplayYOffset(static_cast<int>((h - s.height) / 2));
        d->setAspectRatio(a);
        auto map = md->getVideoLineMap();
        if (map.first == 0 && map.second == 0 &&
            (s == DISPLAY_SIZE_Z83RAW_DCINEMA_4K || s == DISPLAY_SIZE_Z83RAW_QFHD))
            map = {42, 0};
        d->setVideoLineMap({map.first, map.second});
        d->setPictureEssenceCoding(rawPictureEssenceCoding(md->getProfileAndLevel()));
        return d;
    }
    case ESSENCE_FORMAT_AVC:
        return avcHD ? mpegVideoDescriptor() : codedPictureDescriptor(false, true);
    default: {
        bool const studio = md->isMPEG4StudioProfile();
        bool const rgbOrXYZ = md->isRGBPictureEssence() || md->isXYZPictureEssence();
        if (!studio || (md->getVersion() < 0x0103 && !rgbOrXYZ))
            return mpegVideoDescriptor();
        return codedPictureDescriptor(rgbOrXYZ, false);
    }
    }
}

boost::shared_ptr<FileDescriptor> Builder::mpegVideoDescriptor() {
    auto d = MPEGVideoDescriptor::create();
    give(d);
    PictureParameters const p = pictureParameters(*md);
    commonPictureFill(*d, p, false);
    mpegFill(*d, p);
    return d;
}

boost::shared_ptr<FileDescriptor> Builder::codedPictureDescriptor(bool rgba, bool avc) {
    boost::shared_ptr<PictureDescriptor> d;
    if (rgba)
        d = RGBAPictureDescriptor::create();
    else
        d = CDCIPictureDescriptor::create();
    give(d);
    attachConstraints(*d);
    if (avc)
        d->addGenericSubDescriptor(makeAVCSubDescriptor());
    else
        d->addGenericSubDescriptor(makeMPEG4SubDescriptor());
    PictureParameters const p = pictureParameters(*md);
    commonPictureFill(*d, p, rgba && md->isXYZPictureEssence());
    if (rgba)
        rgbaFill(static_cast<RGBAPictureDescriptor&>(*d), p);
    else
        cdciFill(static_cast<CDCIPictureDescriptor&>(*d), p);
    return d;
}

void Builder::makeDescriptors() {
    MXFRational const rate = md->getEditRate();
    std::uint16_t const version = md->getVersion();
    if (multiple) {
        multipleDescriptor = MultipleDescriptor::create();
        give(multipleDescriptor);
    }
    bool const studioWithConstraints =
        format == ESSENCE_FORMAT_MPEG_ES && md->isMPEG4StudioProfile() && version >= 0x0103;
    if (studioWithConstraints || (format == ESSENCE_FORMAT_AVC && !avcHD)) {
        constraints = ContainerConstraintsSubDescriptor::create();
        give(constraints);
        if (multipleDescriptor)
            multipleDescriptor->addGenericSubDescriptor(constraints);
    }

    std::vector<boost::shared_ptr<FileDescriptor>> descriptors{makePictureDescriptor()};

    auto soundRate = [&](MXFRational const& audio) { return version < 0x0103 ? rate : audio; };
    if (format == ESSENCE_FORMAT_D10) {
        auto d = SoundDescriptor::create();
        give(d);
        MXFRational const r = defaultAudioSamplingRate(format, wtqxRational(0, 1));
        d->setLinkedTrackID(soundTrackIDs.at(0));
        d->setSampleRate(soundRate(r));
        d->setEssenceContainer(container);
        d->setAudioSamplingRate(r);
        d->setLocked(true);
        d->setAudioReferenceLevel(0);
        std::uint32_t const channels = md->getChannelCount();
        util::assertion_check(channels == 4 || channels == 8, "valid audioChannels count");
        d->setChannelCount(channels);
        d->setQuantizationBits(md->getQuantizationBits());
        descriptors.push_back(d);
    } else if (format == ESSENCE_FORMAT_ZKPROXY) {
        for (unsigned i = 0; i < 4; ++i) {
            auto d = SoundDescriptor::create();
            give(d);
            MXFRational const r = wtqxRational(8000, 1);
            d->setLinkedTrackID(soundTrackIDs.at(i));
            d->setSampleRate(soundRate(r));
            d->setEssenceContainer(ALAW_CUSTOM_WRAP);
            d->setAudioSamplingRate(r);
            d->setLocked(true);
            d->setChannelCount(2);
            d->setQuantizationBits(8);
            d->setSoundEssenceCompression(ALAW_SOUND_CODING);
            descriptors.push_back(d);
        }
    } else {
        for (unsigned i = 0; i < soundTracks; ++i) {
            auto d = AES3AudioDescriptor::create();
            give(d);
            MXFRational const r = defaultAudioSamplingRate(format, md->getAudioSamplingRate(i));
            std::uint32_t const bits = md->getQuantizationBits();
            d->setLinkedTrackID(soundTrackIDs.at(i));
            d->setSampleRate(soundRate(r));
            d->setEssenceContainer(AES3_FRAME_WRAP);
            d->setAudioSamplingRate(r);
            d->setLocked(true);
            d->setAudioReferenceLevel(0);
            d->setChannelCount(1);
            d->setQuantizationBits(bits);
            if (format == ESSENCE_FORMAT_AVC)
                d->setSoundEssenceCompression(AVC_FILE_SOUND_CODING);
            std::uint16_t const align = static_cast<std::uint16_t>((bits + 7) / 8);
            d->setBlockAlign(align);
            d->setAverageBytesPerSecond(static_cast<std::uint32_t>(
                static_cast<std::int32_t>(std::int64_t(align) * r.numerator / r.denominator)));
            d->setChannelStatusDataMode({1});
            d->setFixedChannelStatusData({md->getFixedChannelStatusData(i)});
            descriptors.push_back(d);
        }
        if (ancCapable && md->hasANCData()) {
            auto d = ANCDataDescriptor::create();
            give(d);
            d->setLinkedTrackID(dataTrackID);
            d->setSampleRate(rate);
            d->setEssenceContainer(ANC_DATA_CONTAINER);
            descriptors.push_back(d);
        }
    }

    if (multipleDescriptor) {
        multipleDescriptor->setSampleRate(rate);
        multipleDescriptor->setEssenceContainer(format == ESSENCE_FORMAT_D10 ? container : MULTIPLE_ESSENCE);
        for (auto const& d : descriptors)
            multipleDescriptor->addSubDescriptor(d);
        file->setDescriptor(multipleDescriptor);
    } else {
        file->setDescriptor(descriptors.front());
    }
}

void Builder::fillTextDM() {
    give(framework);
    framework->setTextBasedObject(textSet);
    give(textSet);
    textSet->setTextBasedMetadataPayloadSchemeID(NRT_SCHEME_IDENTIFIER);
    textSet->setTextMIMEMediaType(L"text/xml");
    textSet->setTextLanguageCode(L"und");
    textSet->setUTF8TextData(md->getNRTDescriptiveMetadata());
    setUIDArrayProperty(*preface, SET_ORDER_HINT, {framework->getInstanceUID(), textSet->getInstanceUID()});
}

} // namespace

boost::shared_ptr<Preface> createWTQXMetadataModel(boost::shared_ptr<WTQXMasterMetadata> metadata,
                                                   boost::shared_ptr<MXFUIDGenerator> generator) {
    return Builder(std::move(metadata), std::move(generator)).build();
}

boost::shared_ptr<Preface> createWTQXMetadataModel(boost::shared_ptr<WTQXMasterMetadata> metadata) {
    util::assertion_check(bool(metadata), "metadata is present");
    return createWTQXMetadataModel(std::move(metadata),
                                   boost::shared_ptr<MXFUIDGenerator>(new WTQXDefaultUIDGenerator));
}
