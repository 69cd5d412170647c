// The header-metadata builder: preconditions, the order of UID requests, packages and tracks per
// format, the version rules, descriptors per format, dates, and the coded model (lengths independent
// of clock and generator, read back equal by the model parser).
#include "BuilderSupport.h"
#include <fixtures/mxf/KitTestSupport.h>

#include "DescriptorExtensions.h"
#include "TextBasedMetadata.h"
#include <wtqx/MetadataSets.h>

#include <gtest/gtest.h>

using namespace kittest;

namespace {

// Downcast that reports a wrong type as a test failure but does not stop the test. The caller then
// gets a null pointer, and the message names the type that was expected.
template <class T, class S> boost::shared_ptr<T> as(boost::shared_ptr<S> const& s) {
    auto t = boost::dynamic_pointer_cast<T>(s);
    EXPECT_TRUE(t) << "object is a " << typeid(T).name();
    return t;
}

// The created model with its two packages already cast to their types. uids is the number of UIDs
// the generator had given out when the model was complete.
struct Model {
    boost::shared_ptr<Preface> preface;
    boost::shared_ptr<MaterialPackage> material;
    boost::shared_ptr<SourcePackage> file;
    unsigned uids = 0;
};

// Uses a new generator for each model, so the numbering starts again at 1. Relies on the content
// storage holding the material package first and the file package second.
Model build(boost::shared_ptr<WTQXDefaultMetadata> const& m) {
    auto g = boost::make_shared<CountingGenerator>();
    Model out;
    out.preface = createWTQXMetadataModel(m, g);
    out.uids = g->count;
    auto storage = out.preface->getContentStorage();
    out.material = as<MaterialPackage>(storage->getPackageAt(0));
    out.file = as<SourcePackage>(storage->getPackageAt(1));
    return out;
}

// Gives the position at which this set's instance UID was requested, which lets a test read the
// order of creation from the finished model.
unsigned n(MetadataRoot const& set) {
    return CountingGenerator::numberOf(set.getInstanceUID());
}

// Renders each track as ID, track number in hex and kind, for example 2:15010500:timeline. A track
// without a number shows FFFFFFFF and so differs from one whose number is present and zero.
template <class Package> std::vector<std::string> trackTable(Package const& p) {
    std::vector<std::string> out;
    for (unsigned long i = 0; i < p.getTrackCount(); ++i) {
        auto const t = p.getTrackAt(i);
        char b[64];
        std::snprintf(b, sizeof b, "%u:%08X:%s", t->getTrackID(),
                      t->hasTrackNumber() ? t->getTrackNumber() : 0xFFFFFFFFu,
                      boost::dynamic_pointer_cast<StaticTrack>(t) ? "static" : "timeline");
        out.push_back(b);
    }
    return out;
}

// The picture descriptor is the first one inside a multiple descriptor, or the package's
// descriptor itself when there is just one. The result is null if that one is not a file
// descriptor.
boost::shared_ptr<FileDescriptor> pictureOf(Model const& model) {
    auto d = model.file->getDescriptor();
    if (auto multiple = boost::dynamic_pointer_cast<MultipleDescriptor>(d))
        return multiple->getSubDescriptorAt(0);
    return boost::dynamic_pointer_cast<FileDescriptor>(d);
}

std::time_t fixedClock() {
    return 1767225600; // 2026-01-01 00:00:00 UTC
}

// Installs a time source for the life of the object. The destructor takes it out again even when a
// failed assertion leaves the test early, so the fixed date does not leak into later tests. It
// sets null and does not restore an earlier source, so these objects must not be nested.
class KitClock {
public:
    explicit KitClock(KitTimeSource s) { setKitTimeSource(s); }
    ~KitClock() { setKitTimeSource(nullptr); }
};

} // namespace

TEST(MetadataBuilder, Preconditions) {
    auto g = boost::make_shared<CountingGenerator>();
    // With both arguments missing, the metadata is the one reported, so it is checked before the
    // generator.
    EXPECT_EQ(assertionText([&] { createWTQXMetadataModel(nullptr, nullptr); }),
              "assertion failure: metadata is present");
    EXPECT_EQ(assertionText([&] { createWTQXMetadataModel(nullptr); }),
              "assertion failure: metadata is present");
    auto m = metadataFor("MPEG2");
    EXPECT_EQ(assertionText([&] { createWTQXMetadataModel(m, nullptr); }),
              "assertion failure: instanceUID generator is present");
    // Values on either side of the supported formats.
    for (int format : {-1, 6}) {
        m->essenceFormat = format;
        EXPECT_EQ(assertionText([&] { createWTQXMetadataModel(m, g); }),
                  "assertion failure: supported essence format");
    }
    // Refusals of the essence container label and of the sound tracks come before any set is made.
    auto d10 = metadataFor("D10");
    // D10 is refused at this edit rate while the container label is being chosen.
    d10->editRate = RATE_50;
    EXPECT_EQ(assertionText([&] { createWTQXMetadataModel(d10, g); }), "assertion failure: valid edit rate");
    auto proxy = metadataFor("D10");
    proxy->essenceFormat = ESSENCE_FORMAT_ZKPROXY;
    proxy->progressive = true;
    // The other fields are set to suit the proxy format, so the channel count is what gets
    // refused.
    proxy->channelCount = 2;
    EXPECT_EQ(assertionText([&] { createWTQXMetadataModel(proxy, g); }),
              "assertion failure: valid channelCount");
    // The count covers all the refusals above, since they share this generator: none of them
    // requested a UID.
    EXPECT_EQ(g->count, 0u);
    // Failures while the sets are filled come after some UIDs were given out; nothing is returned.
    d10 = metadataFor("D10");
    // Unlike the refusals above, this count is found to be wrong only when the sound descriptor is
    // filled, after sets have been created.
    d10->channelCount = 6;
    EXPECT_EQ(assertionText([&] { createWTQXMetadataModel(d10, g); }),
              "assertion failure: valid audioChannels count");
    // The exact number is left open; what matters is that the failure comes after the first
    // request.
    EXPECT_GT(g->count, 0u);
}

// The order of requests decides which set gets which UID, so moving the creation of one set
// renumbers those after it. ANC data is switched on to bring in the last kind of descriptor.
TEST(MetadataBuilder, UIDRequestOrder) {
    auto m = metadataFor("AVCUHD");
    m->ancData = true;
    Model const model = build(m);
    Preface const& p = *model.preface;
    EXPECT_EQ(n(p), 1u);
    auto const id = p.getIdentificationAt(0);
    EXPECT_EQ(n(*id), 2u);
    // The generation UID comes from the same generator without belonging to a set of its own,
    // which is why the content storage is number 4 and not 3.
    EXPECT_EQ(CountingGenerator::numberOf(id->getThisGenerationUID()), 3u);
    EXPECT_EQ(n(*p.getContentStorage()), 4u);
    EXPECT_EQ(n(*p.getContentStorage()->getEssenceContainerDataAt(0)), 5u);
    EXPECT_EQ(n(*model.material), 6u);
    // Per track: the track, its sequence, the sequence's component.
    unsigned next = 7;
    for (auto const* package : {static_cast<GenericPackage const*>(model.material.get()),
                                static_cast<GenericPackage const*>(model.file.get())}) {
        // Only the file package is counted here; the material package's number was checked before
        // the loop.
        if (package == model.file.get()) {
            EXPECT_EQ(n(*package), next++);
        }
        for (unsigned long i = 0; i < package->getTrackCount(); ++i) {
            auto const t = package->getTrackAt(i);
            auto const s = as<Sequence>(t->getSegment());
            EXPECT_EQ(n(*t), next++) << i;
            EXPECT_EQ(n(*s), next++) << i;
            EXPECT_EQ(n(*s->getComponentAt(0)), next++) << i;
        }
    }
    EXPECT_EQ(next, 41u); // 6 material tracks (with the static one) and 5 file tracks
    // Descriptors follow after both packages are complete. Each one is numbered before its own
    // sub-descriptors: the multiple descriptor is 41, its container constraints 42, the picture 43
    // and the AVC sub-descriptor 44.
    auto const multiple = as<MultipleDescriptor>(model.file->getDescriptor());
    EXPECT_EQ(n(*multiple), 41u);
    EXPECT_EQ(n(*multiple->getGenericSubDescriptorAt(0)), 42u); // the container constraints
    auto const cdci = as<CDCIPictureDescriptor>(multiple->getSubDescriptorAt(0));
    EXPECT_EQ(n(*cdci), 43u);
    ASSERT_EQ(cdci->getGenericSubDescriptorCount(), 1u);
    EXPECT_EQ(n(*as<AVCVideoSubDescriptor>(cdci->getGenericSubDescriptorAt(0))), 44u);
    EXPECT_EQ(n(*as<AES3AudioDescriptor>(multiple->getSubDescriptorAt(1))), 45u);
    EXPECT_EQ(n(*as<AES3AudioDescriptor>(multiple->getSubDescriptorAt(2))), 46u);
    EXPECT_EQ(n(*as<ANCDataDescriptor>(multiple->getSubDescriptorAt(3))), 47u);
    // Track 5 is the static one, the last in the material package. Its segment already has number
    // 24, but the framework and text object below it are requested last, after the descriptors.
    auto const segment =
        as<DMSegment>(as<Sequence>(model.material->getTrackAt(5)->getSegment())->getComponentAt(0));
    auto const framework = as<TextBasedDMFramework>(segment->getDMFramework());
    EXPECT_EQ(n(*framework), 48u);
    EXPECT_EQ(n(*framework->getTextBasedObject()), 49u);
    // Equal to the highest number checked, so no UID was requested beyond those found in the
    // model.
    EXPECT_EQ(model.uids, 49u);
}

// One row of the track table: a change applied to MPEG2 metadata, and the track lists expected in
// the material and file packages, in the format of trackTable.
struct TrackCase {
    std::string name;
    std::function<void(WTQXDefaultMetadata&)> change;
    std::vector<std::string> material;
    std::vector<std::string> file;
};

class PackageTracks : public ::testing::TestWithParam<TrackCase> {};

TEST_P(PackageTracks, IDsAndNumbers) {
    TrackCase const& c = GetParam();
    auto m = metadataFor("MPEG2");
    // The change may alter single fields or replace the whole object with the metadata of another
    // format.
    c.change(*m);
    Model const model = build(m);
    EXPECT_EQ(trackTable(*model.material), c.material);
    EXPECT_EQ(trackTable(*model.file), c.file);
    // Every material clip names the file package track with its own ID.
    for (unsigned long i = 1; i < model.material->getTrackCount(); ++i) {
        auto const t = model.material->getTrackAt(i);
        auto const clip =
            boost::dynamic_pointer_cast<SourceClip>(as<Sequence>(t->getSegment())->getComponentAt(0));
        // The static track holds a descriptive segment in place of a clip, so there is no
        // reference to check.
        if (!clip)
            continue;
        // The reference works by equal IDs, so both packages must number their picture, sound and
        // data tracks alike.
        EXPECT_EQ(clip->getSourceTrackID(), t->getTrackID());
        EXPECT_EQ(clip->getSourcePackageID(), model.file->getPackageUID());
    }
}

namespace {
// Overwrites all the MPEG2 fields, so later changes in a row start from plain D10 metadata.
void d10(WTQXDefaultMetadata& m) {
    auto const d = metadataFor("D10");
    m = *d;
}
// Expected material tracks: IDs count up from 1 and the track numbers are all zero, since only the
// file package numbers its essence. A static track comes last and takes the next ID.
std::vector<std::string> materialOf(unsigned timeline, bool withStatic = false) {
    std::vector<std::string> out;
    for (unsigned i = 1; i <= timeline; ++i)
        out.push_back(std::to_string(i) + ":00000000:timeline");
    if (withStatic)
        out.push_back(std::to_string(timeline + 1) + ":00000000:static");
    return out;
}
} // namespace

// In the 15, 16 and 17 numbers the second byte is the count of such elements and the last byte the
// index among them. Four sound tracks thus run from 16040300 to 16040303, and two from 16020300 to
// 16020301.
INSTANTIATE_TEST_SUITE_P(
    Table, PackageTracks,
    ::testing::Values(TrackCase{"D10FourChannels",
                                [](WTQXDefaultMetadata& m) { d10(m); },
                                materialOf(3),
                                {"1:00000000:timeline", "2:05010100:timeline", "3:06011000:timeline"}},
                      TrackCase{"D10EightChannels",
                                [](WTQXDefaultMetadata& m) {
                                    d10(m);
                                    // The expected tracks are the same as in the row before: D10
                                    // keeps all its channels in one sound track, so the channel
                                    // count does not change the table.
                                    m.channelCount = 8;
                                },
                                materialOf(3),
                                {"1:00000000:timeline", "2:05010100:timeline", "3:06011000:timeline"}},
                      TrackCase{"AVCHDFourChannelsANC",
                                [](WTQXDefaultMetadata& m) {
                                    m = *metadataFor("AVCHD");
                                    m.channelCount = 4;
                                    // The seven tracks are one for timecode, one for picture, four
                                    // for sound and one for ANC data.
                                    m.ancData = true;
                                },
                                materialOf(7),
                                {"1:00000000:timeline", "2:15010500:timeline", "3:16040300:timeline",
                                 "4:16040301:timeline", "5:16040302:timeline", "6:16040303:timeline",
                                 "7:17010201:timeline"}},
                      TrackCase{"AVCUHD",
                                [](WTQXDefaultMetadata& m) { m = *metadataFor("AVCUHD"); },
                                materialOf(4, true),
                                {"1:00000000:timeline", "2:15010500:timeline", "3:16020300:timeline",
                                 "4:16020301:timeline"}},
                      TrackCase{"ProxyEightChannels",
                                [](WTQXDefaultMetadata& m) {
                                    m.essenceFormat = ESSENCE_FORMAT_ZKPROXY;
                                    m.editRate = RATE_25;
                                    m.progressive = true;
                                    m.aspectRatio = ASPECT_RATIO_16_9;
                                    // Eight channels give only four sound tracks here, and the
                                    // count byte in 16040A00 is 04. It therefore counts tracks,
                                    // not channels.
                                    m.channelCount = 8;
                                },
                                materialOf(6),
                                {"1:00000000:timeline", "2:15010700:timeline", "3:16040A00:timeline",
                                 "4:16040A01:timeline", "5:16040A02:timeline", "6:16040A03:timeline"}},
                      TrackCase{"DVWithoutANC",
                                [](WTQXDefaultMetadata& m) {
                                    m = *metadataFor("DV");
                                    // Two essence tracks remain even with no channels, and both
                                    // carry the number 18010100.
                                    m.channelCount = 0;
                                },
                                materialOf(3),
                                {"1:00000000:timeline", "2:18010100:timeline", "3:18010100:timeline"}},
                      TrackCase{"MPEGSixteenChannels",
                                [](WTQXDefaultMetadata& m) {
                                    m.channelCount = 16;
                                    m.ancData = false;
                                },
                                materialOf(18),
                                [] {
                                    std::vector<std::string> t{"1:00000000:timeline", "2:15010500:timeline"};
                                    for (unsigned i = 0; i < 16; ++i) {
                                        char b[32];
                                        // The count byte is 10 in hex for sixteen elements, and
                                        // the index is written in hex as well. The last row, i =
                                        // 15, reads 18:1610030F:timeline.
                                        std::snprintf(b, sizeof b, "%u:161003%02X:timeline", i + 3, i);
                                        t.push_back(b);
                                    }
                                    return t;
                                }()},
                      TrackCase{"MPEGNoSoundNoANC",
                                [](WTQXDefaultMetadata& m) {
                                    m.channelCount = 0;
                                    // Without sound and ANC data, only the timecode and picture
                                    // tracks are left.
                                    m.ancData = false;
                                },
                                materialOf(2),
                                {"1:00000000:timeline", "2:15010500:timeline"}}),
    [](auto const& info) { return info.param.name; });

// fileDuration and fileStart are expected on the tracks of the file package, avcContainerDuration
// on its picture descriptor. The material package is compared with duration itself, whatever the
// version.
struct VersionCase {
    std::string name;
    std::uint16_t version;
    std::int64_t origin;
    std::int64_t duration;
    long fileDuration;
    long fileStart;
    long avcContainerDuration;
};

class VersionRules : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionRules, DurationsOriginAndStart) {
    VersionCase const& c = GetParam();
    auto m = metadataFor("AVCHD");
    m->version = c.version;
    m->origin = c.origin;
    m->duration = c.duration;
    // One hour at 25 frames per second: 3600 * 25 = 90000. It leaves room to subtract the origin.
    m->startTimecode = 90000;
    Model const model = build(m);
    EXPECT_EQ(model.preface->getVersion(), c.version);
    for (unsigned long i = 0; i < model.material->getTrackCount(); ++i) {
        auto const t = as<TimelineTrack>(model.material->getTrackAt(i));
        auto const s = as<Sequence>(t->getSegment());
        // The origin belongs to the file package only. The material package starts at the first
        // frame to be played and keeps the plain duration and start timecode.
        EXPECT_EQ(t->getOrigin(), 0);
        EXPECT_EQ(s->getDuration(), c.duration);
        EXPECT_EQ(s->getComponentAt(0)->getDuration(), c.duration);
    }
    auto const mtc =
        as<TimecodeComponent>(as<Sequence>(model.material->getTrackAt(0)->getSegment())->getComponentAt(0));
    EXPECT_EQ(mtc->getStartTimecode(), 90000);
    for (unsigned long i = 0; i < model.file->getTrackCount(); ++i) {
        auto const t = as<TimelineTrack>(model.file->getTrackAt(i));
        auto const s = as<Sequence>(t->getSegment());
        // The origin is written on each file track in both versions. The versions differ in
        // whether duration and start timecode take it into account.
        EXPECT_EQ(t->getOrigin(), c.origin);
        EXPECT_EQ(s->getDuration(), c.fileDuration) << i;
        EXPECT_EQ(s->getComponentAt(0)->getDuration(), c.fileDuration) << i;
    }
    auto const ftc =
        as<TimecodeComponent>(as<Sequence>(model.file->getTrackAt(0)->getSegment())->getComponentAt(0));
    // From 1.3 on, the timecode track starts before the origin: 90000 - 10 = 89990, so that frame
    // 10 carries the same timecode as the first frame of the material package.
    EXPECT_EQ(ftc->getStartTimecode(), c.fileStart);
    auto const picture = pictureOf(model);
    // The container duration includes the origin in both versions, 100 + 10 = 110, even where the
    // 1.2 tracks say 100.
    EXPECT_EQ(picture->getContainerDuration(), c.avcContainerDuration);
    // Sound sample rates: the edit rate below 1.3, the audio sampling rate from 1.3 on.
    auto const multiple = as<MultipleDescriptor>(model.file->getDescriptor());
    // Index 0 is the picture, so the first sound descriptor is at index 1.
    auto const sound = as<AES3AudioDescriptor>(multiple->getSubDescriptorAt(1));
    EXPECT_EQ(sound->getSampleRate(), c.version < 0x0103 ? RATE_25 : wtqxRational(48000, 1));
}

// A duration of -1 means unknown. Adding the origin to it would give 9, which looks like a real
// length, so it has to be left alone. The start timecode is still moved back by the origin in that
// case.
INSTANTIATE_TEST_SUITE_P(Table, VersionRules,
                         ::testing::Values(VersionCase{"V102", 0x0102, 10, 100, 100, 90000, 110},
                                           VersionCase{"V103", 0x0103, 10, 100, 110, 89990, 110},
                                           VersionCase{"V103Origin0", 0x0103, 0, 100, 100, 90000, 100},
                                           // An unknown duration stays unknown whatever the origin.
                                           VersionCase{"V103UnknownDuration", 0x0103, 10, -1, -1, 89990, -1},
                                           VersionCase{"V103UnknownOrigin0", 0x0103, 0, -1, -1, 90000, -1},
                                           VersionCase{"V102UnknownDuration", 0x0102, 10, -1, -1, 90000, -1}),
                         [](auto const& info) { return info.param.name; });

// The timecode component counts whole frames per second, so 30000/1001 is rounded up to 30, while
// the track next to it keeps the exact rate.
TEST(MetadataBuilder, RoundedTimecodeBase) {
    for (auto const& [rate, base] : std::vector<std::pair<MXFRational, int>>{
             {RATE_29_97, 30}, {RATE_59_94, 60}, {RATE_23_98, 24}, {RATE_50, 50}}) {
        auto m = metadataFor("MPEG2");
        m->editRate = rate;
        m->dropFrame = false;
        Model const model = build(m);
        // The casts give both pointers the same type, which the braced list needs in order to be
        // deduced.
        for (auto const& package : {boost::static_pointer_cast<GenericPackage>(model.material),
                                    boost::static_pointer_cast<GenericPackage>(model.file)}) {
            auto const tc =
                as<TimecodeComponent>(as<Sequence>(package->getTrackAt(0)->getSegment())->getComponentAt(0));
            EXPECT_EQ(tc->getRoundedTimecodeBase(), base);
            EXPECT_EQ(as<TimelineTrack>(package->getTrackAt(0))->getEditRate(), rate);
        }
    }
}

TEST(MetadataBuilder, PrefaceIdentificationAndStorage) {
    // Must be in place before build, because dates that are missing from the metadata are taken
    // from this clock.
    KitClock clock(fixedClock);
    auto m = metadataFor("MPEG2");
    // An all-zero timestamp counts as not set and is replaced by the current time.
    m->creationDate = MXFTimestamp(0, 0, 0, 0, 0, 0, 0);
    m->lastModifiedDate = MXFTimestamp(0, 0, 0, 0, 0, 0, 0);
    // A product version with no field set is left out of the identification, not written as zeros.
    m->productIdentification.productVersion = MXFProductVersion();
    // Two different values, so that a mix-up of the two SIDs would be noticed below.
    m->indexSID = 5;
    m->bodySID = 6;
    // With an empty name the property is absent, not present and empty.
    m->sourcePackageName.clear();
    Model const model = build(m);
    MXFTimestamp const now(2026, 1, 1, 0, 0, 0, 0);
    Preface const& p = *model.preface;
    EXPECT_EQ(p.getLastModifiedDate(), now);
    EXPECT_EQ(p.getVersion(), 0x0103);
    EXPECT_EQ(p.getOperationalPattern(), OP1A_INTERNAL_STREAMABLE_MULTITRACK);
    // One label for each kind of essence, in the order picture, sound, ANC data, followed by the
    // label that says there is more than one.
    EXPECT_EQ(p.getEssenceContainers(), (std::vector<KLVKey>{MPEG_ES_FRAME_WRAP, AES3_FRAME_WRAP,
                                                             ANC_DATA_CONTAINER, MULTIPLE_ESSENCE}));
    EXPECT_TRUE(p.getDMSchemes().empty());
    EXPECT_FALSE(p.hasDarkProperty(SET_ORDER_HINT));
    EXPECT_FALSE(p.hasPrimaryPackage());
    auto const id = p.getIdentificationAt(0);
    EXPECT_EQ(id->getCompanyName(), L"Qira");
    EXPECT_EQ(id->getProductName(), L"Appliance Recorder");
    EXPECT_EQ(id->getVersionString(), L"2.1");
    EXPECT_FALSE(id->hasProductVersion());
    EXPECT_EQ(id->getToolkitVersion(), getWTQXToolkitVersion());
    EXPECT_EQ(id->getPlatform(), L"Qira MXF Development Kit (Linux)");
    EXPECT_EQ(id->getModificationDate(), now);
    for (auto const& package : {boost::static_pointer_cast<GenericPackage>(model.material),
                                boost::static_pointer_cast<GenericPackage>(model.file)}) {
        EXPECT_EQ(package->getPackageCreationDate(), now);
        EXPECT_EQ(package->getPackageModifiedDate(), now);
    }
    EXPECT_EQ(model.material->getPackageUID(), m->materialPackageUID);
    EXPECT_EQ(model.file->getPackageUID(), m->sourcePackageUID);
    EXPECT_FALSE(model.file->hasName());
    EXPECT_FALSE(model.material->hasName());
    auto const ecd = p.getContentStorage()->getEssenceContainerDataAt(0);
    // The essence container data points to the file package, which describes the stored essence,
    // and not to the material package.
    EXPECT_EQ(ecd->getLinkedPackageUID(), m->sourcePackageUID);
    EXPECT_EQ(ecd->getIndexSID(), 5u);
    EXPECT_EQ(ecd->getBodySID(), 6u);

    // Dates that are set are kept; a product version is written when any field is set.
    m = metadataFor("MPEG2");
    // The fixed clock is still installed, so a date of 1 January here would mean that the given
    // one had been overwritten.
    Model const dated = build(m);
    EXPECT_EQ(dated.material->getPackageCreationDate(), MXFTimestamp(2026, 12, 18, 1, 2, 3, 0));
    // One second later than the creation date, which shows that the two dates are not exchanged.
    EXPECT_EQ(dated.preface->getLastModifiedDate(), MXFTimestamp(2026, 12, 18, 1, 2, 4, 0));
    EXPECT_EQ(dated.preface->getIdentificationAt(0)->getProductVersion(),
              m->productIdentification.productVersion);
    EXPECT_EQ(dated.file->getName(), L"clip");

    // Reuses the metadata from above, since a build does not consume it. The remaining fields are
    // changed along with the format because the proxy accepts only some values.
    m->essenceFormat = ESSENCE_FORMAT_ZKPROXY;
    m->editRate = RATE_25;
    m->progressive = true;
    m->aspectRatio = ASPECT_RATIO_4_3;
    m->channelCount = 8;
    EXPECT_EQ(build(m).preface->getOperationalPattern(), ZKPROXY_OPERATIONAL_PATTERN);
}

// The descriptive text hangs from the material package in a chain: static track, sequence,
// segment, framework, text set. The preface names the scheme and the set order.
TEST(MetadataBuilder, TextBasedDMOnlyForAVCThatIsNotHD) {
    Model const uhd = build(metadataFor("AVCUHD"));
    EXPECT_EQ(uhd.preface->getDMSchemes(), std::vector<KLVKey>{TEXT_BASED_DM_FRAMEWORK_SCHEME});
    auto const track = as<StaticTrack>(uhd.material->getTrackAt(uhd.material->getTrackCount() - 1));
    auto const sequence = as<Sequence>(track->getSegment());
    EXPECT_EQ(sequence->getDataDefinition(), DESCRIPTIVE_METADATA_DATA_DEFINITION);
    // Static metadata has no extent in time, so the duration is left out of both sequence and
    // segment.
    EXPECT_FALSE(sequence->hasDuration());
    auto const segment = as<DMSegment>(sequence->getComponentAt(0));
    EXPECT_FALSE(segment->hasDuration());
    auto const framework = as<TextBasedDMFramework>(segment->getDMFramework());
    auto const text = as<UTF8TextBasedSet>(framework->getTextBasedObject());
    EXPECT_EQ(text->getTextBasedMetadataPayloadSchemeID(), NRT_SCHEME_IDENTIFIER);
    EXPECT_EQ(text->getTextMIMEMediaType(), L"text/xml");
    EXPECT_EQ(text->getTextLanguageCode(), L"und");
    EXPECT_EQ(text->getUTF8TextData(), metadataFor("AVCUHD")->nrtDescriptiveMetadata);
    auto const hint = uhd.preface->getDarkProperty(SET_ORDER_HINT);
    // The value is a batch: 00000002 for two items, 00000010 for 16 bytes each, then the instance
    // UIDs, the framework before the text set it refers to.
    EXPECT_EQ(hex(hint), "0000000200000010" +
                             hex(std::vector<unsigned char>(framework->getInstanceUID().bytes().begin(),
                                                            framework->getInstanceUID().bytes().end())) +
                             hex(std::vector<unsigned char>(text->getInstanceUID().bytes().begin(),
                                                            text->getInstanceUID().bytes().end())));
    // The text belongs to the material package alone.
    for (unsigned long i = 0; i < uhd.file->getTrackCount(); ++i)
        EXPECT_FALSE(boost::dynamic_pointer_cast<StaticTrack>(uhd.file->getTrackAt(i)));

    Model const hd = build(metadataFor("AVCHD"));
    EXPECT_TRUE(hd.preface->getDMSchemes().empty());
    EXPECT_FALSE(hd.preface->hasDarkProperty(SET_ORDER_HINT));
    auto interlaced = metadataFor("AVCHD");
    interlaced->progressive = false;
    // Interlaced pictures are given here with the height of one field, 540 lines. They still count
    // as HD, so a test for 1080 lines alone would wrongly add the text scheme.
    interlaced->displaySize = {1920, 540};
    EXPECT_TRUE(build(interlaced).preface->getDMSchemes().empty());
}
