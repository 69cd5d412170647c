// The descriptors the header-metadata builder makes for each essence format, and the coded model:
// lengths that do not depend on the clock or the UID generator, and a model the parser reads back
// equal.
#include "BuilderSupport.h"
#include <fixtures/mxf/KitTestSupport.h>

#include "DescriptorExtensions.h"
#include "TextBasedMetadata.h"
#include <wtqx/MetadataSets.h>

#include <gtest/gtest.h>

using namespace kittest;

namespace {

// Casts to T and records a test failure when the object is something else. EXPECT does not stop
// the test, so on a mismatch the caller goes on with a null pointer. Classes derived from T pass
// as well; where the exact class matters, compare typeid or use classesUnder.
template <class T, class S> boost::shared_ptr<T> as(boost::shared_ptr<S> const& s) {
    auto t = boost::dynamic_pointer_cast<T>(s);
    EXPECT_TRUE(t) << "object is a " << typeid(T).name();
    return t;
}

// Depends on the order of packages in content storage: the one at index 1 has to be the source
// package that carries the essence descriptor.
boost::shared_ptr<SourcePackage> fileOf(boost::shared_ptr<Preface> const& p) {
    return as<SourcePackage>(p->getContentStorage()->getPackageAt(1));
}

// Each call makes its own generator, so the UIDs of one model do not depend on how many models the
// same test built before it.
boost::shared_ptr<Preface> build(boost::shared_ptr<WTQXDefaultMetadata> const& m) {
    return createWTQXMetadataModel(m, boost::make_shared<CountingGenerator>());
}

// Flattens a descriptor tree into class names in a fixed order: the descriptor itself, its generic
// sub-descriptors marked "+", then, for a MultipleDescriptor, the lists of its children with ">"
// put before each entry. A sub-descriptor of a child picture therefore reads
// ">+AVCVideoSubDescriptor", while one attached to the MultipleDescriptor itself reads
// "+ContainerConstraintsSubDescriptor".
std::vector<std::string> classesUnder(boost::shared_ptr<GenericDescriptor> const& d) {
    std::vector<std::string> out;
    auto name = [](MetadataRoot const& o) {
        std::string n = typeid(o).name();
        // GCC and Clang put the length before the name of a class outside any namespace, as in
        // "18MultipleDescriptor"; dropping the digits leaves the bare name. typeid of a reference
        // gives the dynamic class, so a derived descriptor is listed under its own name.
        while (!n.empty() && std::isdigit(static_cast<unsigned char>(n.front())))
            n.erase(0, 1);
        return n;
    };
    out.push_back(name(*d));
    // The sub-descriptor list is an optional property, so its presence is tested before the count
    // is asked for.
    if (d->hasGenericSubDescriptors())
        for (unsigned long i = 0; i < d->getGenericSubDescriptorCount(); ++i)
            out.push_back("+" + name(*d->getGenericSubDescriptorAt(i)));
    if (auto m = boost::dynamic_pointer_cast<MultipleDescriptor>(d))
        for (unsigned long i = 0; i < m->getSubDescriptorCount(); ++i)
            for (std::string const& s : classesUnder(m->getSubDescriptorAt(i)))
                out.push_back(">" + s);
    return out;
}

// Turns the MPEG-2 fixture into 4096 x 2160 progressive studio-profile metadata at 24 frames per
// second. The two flags choose between the CDCI, RGB and XYZ forms, and the version decides which
// descriptor class and sub-descriptors come out, as the Studio rows of the table show.
boost::shared_ptr<WTQXDefaultMetadata> studio(bool rgb, bool xyz, std::uint16_t version) {
    auto m = metadataFor("MPEG2");
    m->mpeg4StudioProfile = true;
    m->rgbPictureEssence = rgb;
    m->xyzPictureEssence = xyz;
    m->version = version;
    m->progressive = true;
    m->editRate = RATE_24;
    m->dropFrame = false;
    m->displaySize = {4096, 2160};
    m->componentDepth = 12;
    m->bitRate = 1000000000;
    // Zero means unset: the builder works out the level from picture size, sampling, depth, edit
    // rate and bit rate. StudioProfileRGBAndXYZ expects 0xEB for the values set here.
    m->profileAndLevel = 0;
    // With neither sound nor ANC the picture is the only essence, so the file package holds the
    // picture descriptor directly and callers need not unwrap a MultipleDescriptor.
    m->channelCount = 0;
    m->ancData = false;
    return m;
}

} // namespace

// One row of the layout table. The metadata is kept as a function, so it is made when the case
// runs and no two cases share an object they could change; classes is the list classesUnder must
// return.
struct LayoutCase {
    std::string name;
    std::function<boost::shared_ptr<WTQXDefaultMetadata>()> metadata;
    std::vector<std::string> classes;
};

class DescriptorLayout : public ::testing::TestWithParam<LayoutCase> {};

// Compares the whole ordered list, so a missing, extra or misplaced descriptor fails just as a
// wrong class does.
TEST_P(DescriptorLayout, SetsPerFormat) {
    auto const p = build(GetParam().metadata());
    EXPECT_EQ(classesUnder(fileOf(p)->getDescriptor()), GetParam().classes);
}

// The rows pin three choices: whether a MultipleDescriptor is needed, which picture class is used,
// and where the sub-descriptors hang. Among the studio rows, version 0x0102 has no
// ContainerConstraintsSubDescriptor and 0x0103 has one. The row name becomes part of the test
// name, so it must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, DescriptorLayout,
    ::testing::Values(
        LayoutCase{"D10",
                   [] { return metadataFor("D10"); },
                   {"MultipleDescriptor", ">CDCIPictureDescriptor", ">SoundDescriptor"}},
        LayoutCase{
            "DV",
            [] { return metadataFor("DV"); },
            {"MultipleDescriptor", ">CDCIPictureDescriptor", ">AES3AudioDescriptor", ">AES3AudioDescriptor"}},
        LayoutCase{"MPEG2",
                   [] { return metadataFor("MPEG2"); },
                   {"MultipleDescriptor", ">MPEGVideoDescriptor", ">AES3AudioDescriptor",
                    ">AES3AudioDescriptor", ">AES3AudioDescriptor", ">AES3AudioDescriptor",
                    ">ANCDataDescriptor"}},
        LayoutCase{"MPEG2Alone",
                   [] {
                       // Taking away sound and ANC leaves a single essence, and the
                       // MultipleDescriptor around it disappears.
                       auto m = metadataFor("MPEG2");
                       m->channelCount = 0;
                       m->ancData = false;
                       return m;
                   },
                   {"MPEGVideoDescriptor"}},
        LayoutCase{
            "AVCHD",
            [] { return metadataFor("AVCHD"); },
            {"MultipleDescriptor", ">MPEGVideoDescriptor", ">AES3AudioDescriptor", ">AES3AudioDescriptor"}},
        LayoutCase{"AVCUHD",
                   [] { return metadataFor("AVCUHD"); },
                   {"MultipleDescriptor", "+ContainerConstraintsSubDescriptor", ">CDCIPictureDescriptor",
                    ">+AVCVideoSubDescriptor", ">AES3AudioDescriptor", ">AES3AudioDescriptor"}},
        LayoutCase{"AVCUHDAlone",
                   [] {
                       // Without a MultipleDescriptor the container constraints move onto the
                       // picture descriptor, where they come before the AVC sub-descriptor. Code
                       // that finds sub-descriptors by index has to allow for this.
                       auto m = metadataFor("AVCUHD");
                       m->channelCount = 0;
                       return m;
                   },
                   {"CDCIPictureDescriptor", "+ContainerConstraintsSubDescriptor", "+AVCVideoSubDescriptor"}},
        LayoutCase{"AVCANCOnly",
                   [] {
                       // A data track without any sound is already enough to bring the
                       // MultipleDescriptor back.
                       auto m = metadataFor("AVCHD");
                       m->channelCount = 0;
                       m->ancData = true;
                       return m;
                   },
                   {"MultipleDescriptor", ">MPEGVideoDescriptor", ">ANCDataDescriptor"}},
        LayoutCase{"StudioV102", [] { return studio(false, false, 0x0102); }, {"MPEGVideoDescriptor"}},
        LayoutCase{"StudioRGBV102",
                   [] { return studio(true, false, 0x0102); },
                   {"RGBAPictureDescriptor", "+MPEG4VideoSubDescriptor"}},
        LayoutCase{
            "StudioV103",
            [] { return studio(false, false, 0x0103); },
            {"CDCIPictureDescriptor", "+ContainerConstraintsSubDescriptor", "+MPEG4VideoSubDescriptor"}},
        LayoutCase{
            "StudioXYZV103",
            [] { return studio(false, true, 0x0103); },
            {"RGBAPictureDescriptor", "+ContainerConstraintsSubDescriptor", "+MPEG4VideoSubDescriptor"}},
        LayoutCase{"Raw",
                   [] {
                       // Raw has no fixture of its own, so the MPEG-2 one is adapted: the values
                       // that belong to interlaced MPEG-2 are replaced, and the profile is
                       // cleared.
                       auto m = metadataFor("MPEG2");
                       m->essenceFormat = ESSENCE_FORMAT_Z83RAW;
                       m->editRate = RATE_48;
                       m->dropFrame = false;
                       m->progressive = true;
                       m->profileAndLevel = 0;
                       m->channelCount = 0;
                       m->ancData = false;
                       return m;
                   },
                   {"PictureDescriptor"}},
        LayoutCase{"Proxy",
                   [] {
                       // Eight channels give four sound descriptors because the proxy format
                       // carries two channels on each sound track.
                       auto m = metadataFor("MPEG2");
                       m->essenceFormat = ESSENCE_FORMAT_ZKPROXY;
                       m->editRate = RATE_25;
                       m->dropFrame = false;
                       m->progressive = true;
                       m->aspectRatio = ASPECT_RATIO_4_3;
                       m->channelCount = 8;
                       return m;
                   },
                   {"MultipleDescriptor", ">CDCIPictureDescriptor", ">SoundDescriptor", ">SoundDescriptor",
                    ">SoundDescriptor", ">SoundDescriptor"}}),
    [](auto const& info) { return info.param.name; });

// Checks property by property the values the builder derives when the fixture leaves them open,
// for the picture, each sound channel and the ANC data.
TEST(BuilderDescriptors, MPEG2Interlaced422) {
    auto m = metadataFor("MPEG2");
    // A zero size means unset, so the 1920 expected below has to come from the default the builder
    // picks for the MPEG-2 profile and level.
    m->displaySize = {0, 0};
    auto const multiple = as<MultipleDescriptor>(fileOf(build(m))->getDescriptor());
    EXPECT_EQ(multiple->getSampleRate(), RATE_29_97);
    EXPECT_EQ(multiple->getEssenceContainer(), MULTIPLE_ESSENCE);
    auto const d = as<MPEGVideoDescriptor>(multiple->getSubDescriptorAt(0));
    // Track IDs run on in descriptor order: 2 for the picture, 3 to 6 for the four sound channels
    // and 7 for ANC.
    EXPECT_EQ(d->getLinkedTrackID(), 2u);
    EXPECT_FALSE(d->hasContainerDuration());
    EXPECT_EQ(d->getFrameLayout(), 1);
    EXPECT_EQ(d->getStoredWidth(), 1920u);
    // With separate fields the height counts the lines of one field: 1080 rounded up to whole
    // 16-line macroblocks is 1088, and half of that is 544.
    EXPECT_EQ(d->getStoredHeight(), 544u);
    EXPECT_EQ(d->getStoredF2Offset(), 0);
    EXPECT_EQ(d->getDisplayF2Offset(), 0);
    EXPECT_EQ(d->getFieldDominance(), 1);
    EXPECT_EQ(d->getSignalStandard(), 4);
    EXPECT_EQ(d->getAspectRatio(), ASPECT_RATIO_16_9);
    // Interlaced pictures give a first active line for each field; the progressive ones further
    // down have 0 as the second entry.
    EXPECT_EQ(d->getVideoLineMap(), (std::vector<int>{21, 584}));
    EXPECT_EQ(d->getCaptureGamma(), BT709_TRANSFER_CHARACTERISTICS);
    EXPECT_EQ(d->getCodedContentType(), 2);
    EXPECT_EQ(d->getComponentDepth(), 8u);
    EXPECT_EQ(d->getHorizontalSubsampling(), 2u);
    EXPECT_EQ(d->getVerticalSubsampling(), 1u);
    EXPECT_EQ(d->getColourSiting(), 0);
    EXPECT_EQ(d->getBlackReferenceLevel(), 16u);
    EXPECT_EQ(d->getWhiteReferenceLevel(), 235u);
    // The range counts the chroma codes from 16 to 240 with both ends included: 240 - 16 + 1 =
    // 225.
    EXPECT_EQ(d->getColourRange(), 225u);
    EXPECT_EQ(d->getProfileAndLevel(), 0x82);
    EXPECT_EQ(d->getBitRate(), 50000000u);
    EXPECT_EQ(d->getMaxGOP(), 15);
    EXPECT_EQ(d->getBPictureCount(), 2);
    EXPECT_EQ(d->getPictureEssenceCoding(), kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x03, 0x04,
                                                     0x01, 0x02, 0x02, 0x01, 0x04, 0x03, 0x00));
    // Four 24-bit channels at an unset sampling rate, and the ANC descriptor on the data track.
    for (unsigned i = 0; i < 4; ++i) {
        // The picture takes index 0, so channel i is found at 1 + i and is linked to track 3 + i.
        auto const a = as<AES3AudioDescriptor>(multiple->getSubDescriptorAt(1 + i));
        EXPECT_EQ(a->getLinkedTrackID(), 3 + i);
        EXPECT_EQ(a->getSampleRate(), wtqxRational(48000, 1));
        EXPECT_EQ(a->getAudioSamplingRate(), wtqxRational(48000, 1));
        EXPECT_EQ(a->getEssenceContainer(), AES3_FRAME_WRAP);
        EXPECT_EQ(a->getChannelCount(), 1u);
        EXPECT_EQ(a->getQuantizationBits(), 24u);
        // One 24-bit channel takes 3 bytes per sample, and 3 x 48000 gives the 144000 bytes per
        // second below.
        EXPECT_EQ(a->getBlockAlign(), 3);
        EXPECT_EQ(a->getAverageBytesPerSecond(), 144000u);
        EXPECT_TRUE(a->getLocked());
        EXPECT_EQ(a->getAudioReferenceLevel(), 0);
        EXPECT_FALSE(a->hasSoundEssenceCompression());
        EXPECT_EQ(a->getChannelStatusDataMode(), std::vector<unsigned char>{1});
        // ASSERT rather than EXPECT, because the next line reads element 0 and must not run on an
        // empty list.
        ASSERT_EQ(a->getFixedChannelStatusData().size(), 1u);
        EXPECT_EQ(a->getFixedChannelStatusData()[0], AES3ChannelStatusData());
    }
    // Index 5 follows one picture and four sound descriptors.
    auto const anc = as<ANCDataDescriptor>(multiple->getSubDescriptorAt(5));
    EXPECT_EQ(anc->getLinkedTrackID(), 7u);
    EXPECT_EQ(anc->getSampleRate(), RATE_29_97);
    EXPECT_EQ(anc->getEssenceContainer(), ANC_DATA_CONTAINER);
}

// Covers both AVC forms: AVCHD, which reuses the MPEG video descriptor, and AVCUHD, which
// describes the picture with a CDCI descriptor and an AVC sub-descriptor.
TEST(BuilderDescriptors, AVCPictures) {
    auto const hd = as<MultipleDescriptor>(fileOf(build(metadataFor("AVCHD")))->getDescriptor());
    auto const mpeg = as<MPEGVideoDescriptor>(hd->getSubDescriptorAt(0));
    EXPECT_EQ(mpeg->getContainerDuration(), 250);
    // The properties that describe an MPEG-2 stream must be absent, not present with a zero value;
    // hence the has-calls.
    EXPECT_FALSE(mpeg->hasProfileAndLevel());
    EXPECT_FALSE(mpeg->hasBitRate());
    EXPECT_FALSE(mpeg->hasCodedContentType());
    EXPECT_FALSE(mpeg->hasGenericSubDescriptors());
    EXPECT_EQ(mpeg->getColourSiting(), 6);
    EXPECT_EQ(mpeg->getPictureEssenceCoding().toString(), "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.31.40.01");
    auto const sound = as<AES3AudioDescriptor>(hd->getSubDescriptorAt(1));
    EXPECT_EQ(sound->getSoundEssenceCompression(), AVC_FILE_SOUND_CODING);

    // Depth unset gives 10 bits for AVC.
    auto m = metadataFor("AVCHD");
    m->componentDepth = 0;
    auto const ten = as<MPEGVideoDescriptor>(
        as<MultipleDescriptor>(fileOf(build(m))->getDescriptor())->getSubDescriptorAt(0));
    EXPECT_EQ(ten->getComponentDepth(), 10u);
    // The 10-bit levels are the 8-bit ones times four: 16 becomes 64 and 235 becomes 940. The
    // range is 960 - 64 + 1 = 897.
    EXPECT_EQ(ten->getBlackReferenceLevel(), 64u);
    EXPECT_EQ(ten->getWhiteReferenceLevel(), 940u);
    EXPECT_EQ(ten->getColourRange(), 897u);

    auto uhd = metadataFor("AVCUHD");
    // A GOP of one picture means intra-only coding, so there is nothing to reorder or refer to:
    // the decoding delay and the reference frame count below must both be 0.
    uhd->maxGOP = 1;
    uhd->profileConstraint = 0x10;
    auto const multiple = as<MultipleDescriptor>(fileOf(build(uhd))->getDescriptor());
    auto const cdci = as<CDCIPictureDescriptor>(multiple->getSubDescriptorAt(0));
    EXPECT_EQ(cdci->getStoredHeight(), 2160u);
    EXPECT_EQ(cdci->getVideoLineMap(), (std::vector<int>{42, 0}));
    EXPECT_EQ(cdci->getSignalStandard(), 0);
    // Index 0 is right only because sound is present and the container constraints sit on the
    // MultipleDescriptor. For a picture alone the AVC sub-descriptor would be at index 1.
    auto const avc = as<AVCVideoSubDescriptor>(cdci->getGenericSubDescriptorAt(0));
    EXPECT_EQ(avc->getDecodingDelay(), 0);
    EXPECT_EQ(avc->getMaximumRefFrames(), 0);
    EXPECT_EQ(avc->getSequenceParameterSetFlag(), 0x10);
    EXPECT_EQ(avc->getPictureParameterSetFlag(), 0x10);
    EXPECT_EQ(avc->getProfile(), 100);
    EXPECT_EQ(avc->getLevel(), 51);
    EXPECT_EQ(avc->getProfileConstraint(), 0x10);
    EXPECT_EQ(avc->getMaximumBitRate(), 100000000u);
    EXPECT_EQ(avc->getCodedContentKind(), 1);
    // Same metadata, longer GOP: predicted pictures now need a delay of 1 and 2 reference frames,
    // and both parameter set flags are no longer taken from the intra-only case.
    uhd->maxGOP = 25;
    auto const gop = as<AVCVideoSubDescriptor>(
        as<CDCIPictureDescriptor>(
            as<MultipleDescriptor>(fileOf(build(uhd))->getDescriptor())->getSubDescriptorAt(0))
            ->getGenericSubDescriptorAt(0));
    EXPECT_EQ(gop->getDecodingDelay(), 1);
    EXPECT_EQ(gop->getMaximumRefFrames(), 2);
    EXPECT_EQ(gop->getSequenceParameterSetFlag(), 0x18);

    // AVC with the display size unset: the default width knows only MPEG-2 codes.
    auto unset = metadataFor("AVCHD");
    unset->displaySize = {0, 0};
    EXPECT_EQ(assertionText([&] { build(unset); }), "assertion failure: recognized profileAndLevel");
}

// Checks what differs between RGB and XYZ studio pictures, then two profile and level values the
// builder has to refuse.
TEST(BuilderDescriptors, StudioProfileRGBAndXYZ) {
    auto rgb = studio(true, false, 0x0103);
    auto const r = as<RGBAPictureDescriptor>(fileOf(build(rgb))->getDescriptor());
    // At 12 bits the 8-bit video levels are multiplied by 16: 235 x 16 = 3760 and 16 x 16 = 256.
    EXPECT_EQ(r->getComponentMaxReferenceLevel(), 3760u);
    EXPECT_EQ(r->getComponentMinReferenceLevel(), 256u);
    EXPECT_EQ(r->getPixelLayout().components[0].code, 'G');
    EXPECT_EQ(r->getPixelLayout().components[1].code, 'B');
    EXPECT_EQ(r->getPixelLayout().components[2].code, 'R');
    EXPECT_EQ(r->getPixelLayout().components[2].depth, 12);
    // A zero code ends the pixel layout, so there are exactly three components.
    EXPECT_EQ(r->getPixelLayout().components[3].code, 0);
    EXPECT_EQ(r->getCaptureGamma(), BT709_TRANSFER_CHARACTERISTICS);
    // In version 0x0103 the container constraints come first, which puts the MPEG-4 sub-descriptor
    // at index 1.
    auto const sub = as<MPEG4VideoSubDescriptor>(r->getGenericSubDescriptorAt(1));
    EXPECT_EQ(sub->getProfileAndLevel(), 0xEB); // computed: 4096 x 2160 4:4:4, 12 bits, 24 fps, 1 Gb/s
    EXPECT_EQ(r->getPictureEssenceCoding().toString(), "06.0E.2B.34.04.01.01.0B.04.01.02.02.01.20.10.05");

    auto xyz = studio(false, true, 0x0103);
    auto const x = as<RGBAPictureDescriptor>(fileOf(build(xyz))->getDescriptor());
    // XYZ does not use the video levels of RGB: its minimum is 0 instead of 256, and the
    // components have codes of their own.
    EXPECT_EQ(x->getComponentMaxReferenceLevel(), 3960u);
    EXPECT_EQ(x->getComponentMinReferenceLevel(), 0u);
    EXPECT_EQ(x->getPixelLayout().components[0].code, 0xD9);
    EXPECT_EQ(x->getPixelLayout().components[1].code, 0xDA);
    EXPECT_EQ(x->getPixelLayout().components[2].code, 0xD8);
    EXPECT_EQ(x->getCaptureGamma(), DCDM_TRANSFER_CHARACTERISTICS);
    EXPECT_EQ(x->getSignalStandard(), 7);

    // 4:2:0 has no studio level: profile and level 0 is refused by the coding label.
    auto sub420 = studio(false, false, 0x0103);
    sub420->subsampling = {2, 2};
    EXPECT_EQ(assertionText([&] { build(sub420); }), "assertion failure: recognized profileAndLevel");
    auto high = studio(false, false, 0x0103);
    // A value that is set is checked instead of computed. 0x1E1 does not fit in one byte and stops
    // with a different message from the unrecognized level above.
    high->profileAndLevel = 0x1E1;
    EXPECT_EQ(assertionText([&] { build(high); }), "assertion failure: valid profile and level");
}

// Runs through four formats. The raw and proxy metadata objects are changed and built again along
// the way, so each step inherits what the steps before it set; keep the order when adding cases.
TEST(BuilderDescriptors, RawProxyD10AndDV) {
    auto raw = metadataFor("MPEG2");
    raw->essenceFormat = ESSENCE_FORMAT_Z83RAW;
    raw->editRate = RATE_47_95;
    raw->dropFrame = false;
    raw->progressive = true;
    raw->profileAndLevel = 0;
    raw->channelCount = 0;
    raw->ancData = false;
    // A 0/0 ratio means unset. Raw then derives it from the display size: 4096 x 2160 divided by
    // 16 is 256 x 135.
    raw->aspectRatio = wtqxRational(0, 0);
    auto const r = as<PictureDescriptor>(fileOf(build(raw))->getDescriptor());
    // The cast alone would also accept a more specific picture class; raw must be a plain
    // PictureDescriptor.
    EXPECT_EQ(typeid(*r), typeid(PictureDescriptor));
    EXPECT_EQ(r->getStoredWidth(), 4160u);
    EXPECT_EQ(r->getStoredHeight(), 2204u);
    EXPECT_EQ(r->getSampledWidth(), 4160u);
    EXPECT_EQ(r->getDisplayWidth(), 4096u);
    EXPECT_EQ(r->getDisplayHeight(), 2160u);
    // The display area is centred in the stored one: (4160 - 4096) / 2 = 32 across and (2204 -
    // 2160) / 2 = 22 down.
    EXPECT_EQ(r->getDisplayXOffset(), 32);
    EXPECT_EQ(r->getDisplayYOffset(), 22);
    EXPECT_EQ(r->getAspectRatio(), ASPECT_RATIO_256_135);
    EXPECT_EQ(r->getVideoLineMap(), (std::vector<int>{42, 0}));
    EXPECT_EQ(r->getPictureEssenceCoding().toString(), "06.0E.2B.34.04.01.01.06.0E.06.04.01.02.03.02.01");
    // Another profile brings another stored size, 2064 x 1096 around 2048 x 1080. Here the ratio
    // and the line map come out as unknown and zero, although the aspect ratio is still unset as
    // before.
    raw->profileAndLevel = 0x421;
    raw->displaySize = {2048, 1080};
    auto const r4 = as<PictureDescriptor>(fileOf(build(raw))->getDescriptor());
    EXPECT_EQ(r4->getStoredWidth(), 2064u);
    EXPECT_EQ(r4->getStoredHeight(), 1096u);
    EXPECT_EQ(r4->getAspectRatio(), ASPECT_RATIO_UNKNOWN);
    EXPECT_EQ(r4->getVideoLineMap(), (std::vector<int>{0, 0}));
    // The display size is still 2048 x 1080 from the step above, and that width is not accepted
    // with this profile.
    raw->profileAndLevel = 0x321;
    EXPECT_EQ(assertionText([&] { build(raw); }), "assertion failure: recognized displayWidth");
    raw->progressive = false;
    // Puts the size back, so that the refusal has to come from the frame layout and not from the
    // width again.
    raw->displaySize = {4096, 2160};
    EXPECT_EQ(assertionText([&] { build(raw); }), "assertion failure: valid frame layout");

    auto proxy = metadataFor("MPEG2");
    proxy->essenceFormat = ESSENCE_FORMAT_ZKPROXY;
    proxy->editRate = RATE_25;
    proxy->dropFrame = false;
    proxy->progressive = true;
    proxy->aspectRatio = ASPECT_RATIO_4_3;
    proxy->channelCount = 8;
    // The version decides the sample rate of the sound descriptors: 0x0102 gives the edit rate,
    // 0x0103 the audio rate of 8000, checked after the loop.
    proxy->version = 0x0102;
    auto const pm = as<MultipleDescriptor>(fileOf(build(proxy))->getDescriptor());
    auto const p = as<CDCIPictureDescriptor>(pm->getSubDescriptorAt(0));
    EXPECT_EQ(p->getStoredWidth(), 352u);
    EXPECT_EQ(p->getStoredHeight(), 288u);
    EXPECT_EQ(p->getVideoLineMap(), (std::vector<int>{23, 336}));
    EXPECT_EQ(p->getComponentDepth(), 8u);
    EXPECT_EQ(p->getHorizontalSubsampling(), 2u);
    EXPECT_FALSE(p->hasVerticalSubsampling());
    // The proxy parameters have no accessor on the descriptor, so they are fetched by their label
    // and compared as raw bytes.
    EXPECT_EQ(hex(p->getDarkProperty(ZKPROXY_PICTURE_PARAMETERS)), "00000104000001200508400668582120A31F");
    for (unsigned i = 0; i < 4; ++i) {
        auto const s = as<SoundDescriptor>(pm->getSubDescriptorAt(1 + i));
        EXPECT_EQ(s->getLinkedTrackID(), 3 + i);
        EXPECT_EQ(s->getSampleRate(), RATE_25); // version 1.2: the edit rate
        EXPECT_EQ(s->getAudioSamplingRate(), wtqxRational(8000, 1));
        EXPECT_EQ(s->getChannelCount(), 2u);
        EXPECT_EQ(s->getQuantizationBits(), 8u);
        EXPECT_EQ(s->getSoundEssenceCompression(), ALAW_SOUND_CODING);
        EXPECT_EQ(s->getEssenceContainer(), ALAW_CUSTOM_WRAP);
    }
    proxy->version = 0x0103;
    auto const s103 = as<SoundDescriptor>(
        as<MultipleDescriptor>(fileOf(build(proxy))->getDescriptor())->getSubDescriptorAt(1));
    EXPECT_EQ(s103->getSampleRate(), wtqxRational(8000, 1));

    auto d10 = metadataFor("D10");
    d10->channelCount = 8;
    // Unlike raw, D-10 keeps an unset aspect ratio as 0/0 and derives nothing from the size.
    d10->aspectRatio = wtqxRational(0, 0);
    auto const dm = as<MultipleDescriptor>(fileOf(build(d10))->getDescriptor());
    // The MultipleDescriptor names the D-10 container itself, as its sound descriptor does, where
    // MPEG-2 has MULTIPLE_ESSENCE. All eight channels share one sound descriptor on track 3.
    EXPECT_EQ(dm->getEssenceContainer(), D10_50_625_50);
    auto const dp = as<CDCIPictureDescriptor>(dm->getSubDescriptorAt(0));
    EXPECT_EQ(dp->getAspectRatio(), wtqxRational(0, 0));
    EXPECT_EQ(dp->getLinkedTrackID(), 2u);
    auto const ds = as<SoundDescriptor>(dm->getSubDescriptorAt(1));
    EXPECT_EQ(ds->getChannelCount(), 8u);
    EXPECT_EQ(ds->getLinkedTrackID(), 3u);
    EXPECT_EQ(ds->getEssenceContainer(), D10_50_625_50);
    EXPECT_EQ(ds->getAudioSamplingRate(), wtqxRational(48000, 1));

    auto dv = metadataFor("DV");
    // A different rate for each channel shows that the lists are applied by index. The first is a
    // fraction, to bring out the rounding of the byte rate.
    dv->audioSamplingRates = {wtqxRational(48000, 1001), wtqxRational(32000, 1)};
    dv->quantizationBits = 24;
    AES3ChannelStatusData status;
    status.bytes[2] = 0x77;
    // One status for two channels: the first must keep the marked byte, and the second must fall
    // back to a default status.
    dv->fixedChannelStatusData = {status};
    auto const vm = as<MultipleDescriptor>(fileOf(build(dv))->getDescriptor());
    EXPECT_EQ(as<CDCIPictureDescriptor>(vm->getSubDescriptorAt(0))->getEssenceContainer(),
              DV_625_50_FRAME_WRAP);
    auto const a0 = as<AES3AudioDescriptor>(vm->getSubDescriptorAt(1));
    // Rounded down: 48000 / 1001 x 3 bytes is about 143.86.
    EXPECT_EQ(a0->getAverageBytesPerSecond(), 143u);
    EXPECT_EQ(a0->getFixedChannelStatusData()[0], status);
    auto const a1 = as<AES3AudioDescriptor>(vm->getSubDescriptorAt(2));
    EXPECT_EQ(a1->getAudioSamplingRate(), wtqxRational(32000, 1));
    EXPECT_EQ(a1->getAverageBytesPerSecond(), 96000u);
    EXPECT_EQ(a1->getFixedChannelStatusData()[0], AES3ChannelStatusData());
}

// ---- the coded model ----

class CodedModel : public ::testing::TestWithParam<std::string> {};

namespace {

// The KLV elements of coded header metadata, each as its bytes; BER lengths up to eight bytes.
std::vector<std::string> elementsOf(std::string const& bytes) {
    std::vector<std::string> out;
    std::size_t at = 0;
    // An element needs a 16-byte key and at least one length byte, hence 17; a shorter rest is
    // left out of the result.
    while (at + 17 <= bytes.size()) {
        std::size_t p = at + 16;
        std::uint64_t length = static_cast<unsigned char>(bytes[p++]);
        // Below 0x80 the byte is the length itself. Otherwise its low seven bits tell how many
        // big-endian length bytes follow: 83 00 01 00 means three bytes and a length of 256.
        if (length & 0x80) {
            unsigned const count = length & 0x7F;
            length = 0;
            for (unsigned i = 0; i < count && p < bytes.size(); ++i)
                length = (length << 8) | static_cast<unsigned char>(bytes[p++]);
        }
        // A length that runs past the end is cut to the bytes there are, so the last element may
        // be incomplete.
        std::size_t const end = std::min<std::size_t>(bytes.size(), p + length);
        // Key and length bytes stay in the element, so comparing elements also compares how the
        // length was coded.
        out.push_back(bytes.substr(at, end - at));
        at = end;
    }
    return out;
}

} // namespace

// Codes the same metadata with different clocks and generators, where only contents may change,
// and then sends one result through the parser and back.
TEST_P(CodedModel, ReadBackEqualAndLengthsIndependentOfClockAndGenerator) {
    auto const m = metadataFor(GetParam());
    // Zero timestamps leave the dates unset, so that the clock chosen below can reach the model.
    m->creationDate = MXFTimestamp(0, 0, 0, 0, 0, 0, 0);
    m->lastModifiedDate = MXFTimestamp(0, 0, 0, 0, 0, 0, 0);
    // The time source is shared state and stays in force until it is replaced. No ASSERT stands
    // between setting and resetting it, because a failing one would return at once and leave the
    // fixed time to later tests.
    setKitTimeSource([] { return std::time_t(1767225600); });
    std::string const first =
        codeHeaderMetadata(createWTQXMetadataModel(m, boost::make_shared<CountingGenerator>(0xA0)));
    setKitTimeSource([] { return std::time_t(1893456000); });
    std::string const second =
        codeHeaderMetadata(createWTQXMetadataModel(m, boost::make_shared<CountingGenerator>(0x5B)));
    setKitTimeSource(nullptr);
    // No generator is passed here, so the UIDs cannot be foretold and only the size is compared.
    std::string const random = codeHeaderMetadata(createWTQXMetadataModel(m));
    // Makes sure the clock and the generator did change the bytes; otherwise the equal sizes would
    // prove nothing.
    EXPECT_TRUE(first != second);
    EXPECT_EQ(first.size(), second.size());
    EXPECT_EQ(first.size(), random.size());
    // Key by key and length by length, as the append tool compares a file driven again.
    std::vector<std::string> a = elementsOf(first), b = elementsOf(second);
    // The loop indexes b by the size of a, so unequal counts have to stop the test here.
    ASSERT_EQ(a.size(), b.size());
    // Equal totals could hide two lengths that change in opposite directions, which is why each
    // element is compared too.
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(hex(a[i].substr(0, 16)), hex(b[i].substr(0, 16))) << i;
        EXPECT_EQ(a[i].size(), b[i].size()) << i;
    }

    // The same generator sequence and clock give the same bytes.
    setKitTimeSource([] { return std::time_t(1767225600); });
    std::string const again =
        codeHeaderMetadata(createWTQXMetadataModel(m, boost::make_shared<CountingGenerator>(0xA0)));
    setKitTimeSource(nullptr);
    EXPECT_TRUE(again == first);

    // Read back by the model parser, the model codes to the same sets. The set order hint is the
    // kit's own and is not written, so the text-based sets may come back in another place.
    ParsedModel const parsed = parseHeaderMetadata(first);
    EXPECT_TRUE(parsed.reports.empty()) << testing::PrintToString(parsed.reports);
    // The preface must be the only object at the top, with everything else reached through it;
    // ASSERT guards the access to element 0.
    ASSERT_EQ(parsed.objects.size(), 1u);
    auto const preface = boost::dynamic_pointer_cast<Preface>(parsed.objects[0]);
    ASSERT_TRUE(preface);
    std::string const recoded = codeHeaderMetadata(preface);
    std::vector<std::string> mine = elementsOf(first), theirs = elementsOf(recoded);
    EXPECT_EQ(mine.size(), theirs.size());
    // Order is forgiven only where text-based metadata is present. Sorting both lists still
    // compares every element, repeated ones included; for the other formats the order must match
    // as well.
    if (!m->nrtDescriptiveMetadata.empty()) {
        std::sort(mine.begin(), mine.end());
        std::sort(theirs.begin(), theirs.end());
    }
    EXPECT_TRUE(mine == theirs);
    // Also covers trailing bytes too short for elementsOf to return.
    EXPECT_EQ(recoded.size(), first.size());
}

// The parameter serves both as the fixture name for metadataFor and as the test name, so a new
// entry must be known to the former and contain only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Formats, CodedModel, ::testing::Values("D10", "DV", "MPEG2", "AVCHD", "AVCUHD"),
                         [](auto const& info) { return info.param; });
