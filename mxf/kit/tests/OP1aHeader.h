// The header metadata of an OP1a file with one picture and one sound essence in one generic
// container, built by hand from the set classes and coded by their factories behind one primer: a
// Preface, its Identification, the ContentStorage with the EssenceContainerData, a material package
// and a file source package, each with a time code, a picture and a sound track, and the source
// package's descriptors (one per essence under a multiple descriptor).
#pragma once

#include "CoreFactories.h"
#include <wtqx/GenericKLVWriter.h>
#include <wtqx/MXFMetadataCoder.h>

#include <wtqx/KitLabels.h>

#include <functional>
#include <sstream>

namespace kittest {

struct OP1aEssence {
    MXFRational editRate{25, 1};
    long frames = 0;
    // Picture.
    KLVKey pictureContainer; // generic-container mapping label
    KLVKey pictureCoding;    // picture essence coding label
    uint32_t pictureTrackNumber = 0;
    unsigned storedWidth = 0;
    unsigned storedHeight = 0; // of one field when the picture is interlaced
    bool interlaced = false;
    MXFRational aspectRatio{4, 3};
    unsigned verticalSubsampling = 2;
    std::vector<int> videoLineMap{0, 0};
    // Sound: PCM, frame-wrapped.
    KLVKey soundContainer;
    uint32_t soundTrackNumber = 0;
    unsigned channels = 2;
    unsigned quantizationBits = 24;
    // Time code of the first edit unit.
    long startTimecode = 0;
    unsigned short roundedTimecodeBase = 25;
    bool dropFrame = false;
    // Identification.
    std::wstring companyName;
    std::wstring productName;
    // Descriptors made elsewhere (D-10's picture, an AES3 sound descriptor); the builder links them
    // to their tracks. With both set, every container label is the picture's.
    std::function<boost::shared_ptr<CDCIPictureDescriptor>()> pictureDescriptor;
    std::function<boost::shared_ptr<SoundDescriptor>()> soundDescriptor;
    // Factories of sets the core ones do not code.
    std::vector<FactoryPtr> extraFactories;
};

struct OP1aHeader {
    boost::shared_ptr<Preface> preface;
    UMID materialPackageUID;
    UMID sourcePackageUID;
};

// The WAVE audio descriptor is the generic sound descriptor with its block alignment and byte rate;
// the kit has no class for it, so its two properties are added to the coded sound descriptor.
inline constexpr KLVKey WaveDescriptorKey =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x02, 0x53, 0x01, 0x01, 0x0D, 0x01, 0x01, 0x01, 0x01, 0x01, 0x48, 0x00);
inline constexpr KLVKey BlockAlignKey =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x01, 0x04, 0x02, 0x03, 0x02, 0x01, 0x00, 0x00, 0x00);
inline constexpr KLVKey AverageBytesPerSecondKey =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x01, 0x04, 0x02, 0x03, 0x03, 0x05, 0x00, 0x00, 0x00);

namespace op1a {

template <class S>
boost::shared_ptr<Sequence> sequenceOf(KLVKey const& dataDefinition, long duration,
                                       boost::shared_ptr<S> segment) {
    segment->setDataDefinition(dataDefinition);
    segment->setDuration(duration);
    auto sequence = Sequence::create();
    sequence->setDataDefinition(dataDefinition);
    sequence->setDuration(duration);
    sequence->addComponent(segment);
    return sequence;
}

inline boost::shared_ptr<TimelineTrack> track(unsigned id, uint32_t number, std::wstring const& name,
                                              MXFRational editRate, boost::shared_ptr<Sequence> sequence) {
    auto t = TimelineTrack::create();
    t->setTrackID(id);
    t->setTrackNumber(number);
    t->setTrackName(name);
    t->setEditRate(editRate);
    t->setOrigin(0);
    t->setSegment(sequence);
    return t;
}

inline boost::shared_ptr<TimecodeComponent> timecode(OP1aEssence const& e) {
    auto tc = TimecodeComponent::create();
    tc->setStartTimecode(e.startTimecode);
    tc->setRoundedTimecodeBase(e.roundedTimecodeBase);
    tc->setDropFrame(e.dropFrame);
    return tc;
}

// Track ids: 1 time code, 2 picture, 3 sound, in both packages.
template <class Package>
void addTracks(Package& package, OP1aEssence const& e,
               std::function<boost::shared_ptr<Segment>(unsigned)> clip, uint32_t pictureNumber,
               uint32_t soundNumber) {
    package.addTrack(
        track(1, 0, L"Timecode", e.editRate, sequenceOf(TIMECODE12M_DATA_DEFINITION, e.frames, timecode(e))));
    package.addTrack(track(2, pictureNumber, L"Picture", e.editRate,
                           sequenceOf(PICTURE_DATA_DEFINITION, e.frames, clip(2))));
    package.addTrack(
        track(3, soundNumber, L"Sound", e.editRate, sequenceOf(SOUND_DATA_DEFINITION, e.frames, clip(3))));
}

} // namespace op1a

inline OP1aHeader buildOP1aHeader(OP1aEssence const& e) {
    using namespace op1a;
    OP1aHeader h;
    MXFTimestamp const now;

    bool const madeElsewhere = e.pictureDescriptor && e.soundDescriptor;
    auto picture = e.pictureDescriptor ? e.pictureDescriptor() : CDCIPictureDescriptor::create();
    picture->setLinkedTrackID(2);
    picture->setSampleRate(e.editRate);
    picture->setContainerDuration(e.frames);
    if (!e.pictureDescriptor) {
        picture->setEssenceContainer(e.pictureContainer);
        picture->setPictureEssenceCoding(e.pictureCoding);
        picture->setFrameLayout(e.interlaced ? 1 : 0);
        picture->setStoredWidth(e.storedWidth);
        picture->setStoredHeight(e.storedHeight);
        picture->setAspectRatio(e.aspectRatio);
        picture->setVideoLineMap(e.videoLineMap);
        picture->setComponentDepth(8);
        picture->setHorizontalSubsampling(2);
        picture->setVerticalSubsampling(e.verticalSubsampling);
    }

    auto sound = e.soundDescriptor ? e.soundDescriptor() : SoundDescriptor::create();
    sound->setLinkedTrackID(3);
    sound->setSampleRate(e.editRate);
    sound->setContainerDuration(e.frames);
    if (!e.soundDescriptor) {
        sound->setEssenceContainer(e.soundContainer);
        sound->setAudioSamplingRate(MXFRational{48000, 1});
        sound->setLocked(true);
        sound->setChannelCount(e.channels);
        sound->setQuantizationBits(e.quantizationBits);
    }

    auto multiple = MultipleDescriptor::create();
    multiple->setSampleRate(e.editRate);
    multiple->setContainerDuration(e.frames);
    multiple->setEssenceContainer(madeElsewhere ? e.pictureContainer : MULTIPLE_ESSENCE);
    multiple->addSubDescriptor(picture);
    multiple->addSubDescriptor(sound);

    auto source = SourcePackage::create();
    h.sourcePackageUID = source->getPackageUID();
    source->setName(L"File Package");
    source->setPackageCreationDate(now);
    source->setPackageModifiedDate(now);
    addTracks(
        *source, e,
        [&](unsigned) {
            auto c = SourceClip::create(); // the end of the chain: no package, track 0
            c->setStartPosition(0);
            return c;
        },
        e.pictureTrackNumber, e.soundTrackNumber);
    source->setDescriptor(multiple);

    auto material = MaterialPackage::create();
    h.materialPackageUID = material->getPackageUID();
    material->setName(L"Material Package");
    material->setPackageCreationDate(now);
    material->setPackageModifiedDate(now);
    addTracks(
        *material, e,
        [&](unsigned id) {
            auto c = SourceClip::create();
            c->setSourcePackageID(h.sourcePackageUID);
            c->setSourceTrackID(id);
            c->setStartPosition(0);
            return c;
        },
        0, 0);

    auto data = EssenceContainerData::create();
    data->setLinkedPackageUID(h.sourcePackageUID);
    data->setIndexSID(2);
    data->setBodySID(1);

    auto storage = ContentStorage::create();
    storage->addPackage(material);
    storage->addPackage(source);
    storage->addEssenceContainerData(data);

    auto identification = Identification::create();
    identification->setThisGenerationUID(MXFUID());
    identification->setCompanyName(e.companyName);
    identification->setProductName(e.productName);
    identification->setVersionString(L"1.0");
    identification->setModificationDate(now);

    h.preface = Preface::create();
    h.preface->setLastModifiedDate(now);
    h.preface->addIdentification(identification);
    h.preface->setContentStorage(storage);
    h.preface->setPrimaryPackage(material);
    h.preface->setOperationalPattern(OP1A_INTERNAL_STREAMABLE_MULTITRACK);
    if (madeElsewhere)
        h.preface->setEssenceContainers({e.pictureContainer});
    else
        h.preface->setEssenceContainers({e.pictureContainer, e.soundContainer});
    h.preface->setDMSchemes({});
    return h;
}

// Codes the sets from the Preface down, each through its factory, every set after the set that owns
// it; one primer holds the tags of every factory used.
inline void codeOP1aHeader(OP1aHeader const& h, OP1aEssence const& e, MXFMetadataHandler& target) {
    std::vector<FactoryPtr> factories = concreteFactories();
    factories.insert(factories.end(), e.extraFactories.begin(), e.extraFactories.end());
    std::map<unsigned short, KLVKey> primer;
    auto prime = [&](unsigned short tag, KLVKey const& key) {
        auto const entry = primer.emplace(tag, key);
        util::assertion_check(entry.first->second == key, "one key per local tag");
    };
    std::vector<MXFPrimedSet> sets;
    std::function<void(boost::shared_ptr<MetadataRoot const>)> walk =
        [&](boost::shared_ptr<MetadataRoot const> o) {
            std::type_info const& type = typeid(*o);
            FactoryPtr factory;
            for (FactoryPtr const& f : factories)
                if (f->canCode(type))
                    factory = f;
            util::assertion_check(factory != nullptr, "a factory codes the set");
            MXFCodedSet coded = factory->code(o);
            for (auto const& entry : factory->getSetPrimer(type))
                prime(entry.second, entry.first);
            MXFPrimedSet set{coded.key, coded.properties};
            if (type == typeid(SoundDescriptor)) {
                unsigned const align = e.channels * ((e.quantizationBits + 7) / 8);
                set.key = WaveDescriptorKey;
                set.properties[BlockAlignKey] = {0, static_cast<unsigned char>(align)};
                uint32_t const rate = 48000 * align;
                set.properties[AverageBytesPerSecondKey] = {
                    static_cast<unsigned char>(rate >> 24), static_cast<unsigned char>(rate >> 16),
                    static_cast<unsigned char>(rate >> 8), static_cast<unsigned char>(rate)};
                prime(0x3D0A, BlockAlignKey);
                prime(0x3D09, AverageBytesPerSecondKey);
            }
            sets.push_back(set);
            for (auto const& child : coded.strongReferences)
                walk(child);
        };
    walk(h.preface);

    target.startMetadata();
    target.primer(MXFPrimer(primer.begin(), primer.end()));
    for (MXFPrimedSet const& set : sets)
        if (target.wantsPrimedSet(set.key, 0))
            target.primedSet(set);
    target.endMetadata();
}

// The byte count of the coded header metadata.
inline uint64_t codedOP1aHeaderSize(OP1aHeader const& h, OP1aEssence const& e) {
    std::ostringstream aside;
    {
        GenericKLVWriter writer(aside);
        MXFMetadataCoder coder(writer);
        codeOP1aHeader(h, e, coder);
    }
    return aside.str().size();
}

} // namespace kittest
