// The set factories: primers, what a default object codes, the order and texts of parse reports,
// labels found without their version byte, dark properties written back and the choice of lengths.
#include "CoreFactories.h"
#include "ModelLabels.h"

#include <functional>
#include <set>

using namespace kittest;

namespace {

std::string failureOf(std::function<void()> const& f) {
    try {
        f();
    } catch (util::assertion_failure const& e) {
        return e.what();
    }
    return "";
}

std::string const A = "assertion failure: ";

// The coded properties as "tag=bytes" lines, in tag order, through the factory's own primer.
std::vector<std::string> tagged(MetadataRootFactory& f, MXFPropertyMap const& properties) {
    std::vector<std::string> out;
    for (auto const& p : properties) {
        auto const t = f.getSetPrimer().find(p.first);
        char tag[8];
        std::snprintf(tag, sizeof tag, "%04X", t == f.getSetPrimer().end() ? 0xFFFF : t->second);
        out.push_back(std::string(tag) + "=" + (t->second == 0x3C0A ? "uid" : hex(p.second)));
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> tagsOnly(std::vector<std::string> lines) {
    for (auto& l : lines)
        l = l.substr(0, 4);
    return lines;
}

MXFPropertyMap withUID() {
    return {{labels::InstanceUIDKey, std::vector<unsigned char>(16, 0x11)}};
}

KLVKey const Unknown = key("06.0E.2B.34.01.01.01.07.0E.0E.0E.0E.00.00.00.05");

} // namespace

// What a default object of each concrete set codes: its required rows and those of its bases, and no
// optional row. Sets with a required strong reference cannot be coded until it is set.
struct DefaultCase {
    char const* set;
    std::function<boost::shared_ptr<MetadataRoot>()> make;
    std::vector<std::string> tags;
    char const* failure;
};

class DefaultObject : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(DefaultObject, CodesExactlyItsRequiredRows) {
    boost::shared_ptr<MetadataRoot> const object = GetParam().make();
    for (FactoryPtr const& f : concreteFactories()) {
        if (!f->canCode(typeid(*object)))
            continue;
        MXFCodedSet coded;
        std::string const failure = failureOf([&] { coded = f->code(object); });
        EXPECT_EQ(failure, GetParam().failure);
        if (failure.empty()) {
            EXPECT_EQ(tagsOnly(tagged(*f, coded.properties)), GetParam().tags);
            EXPECT_EQ(coded.key, f->getSetKey());
        }
        return;
    }
    FAIL() << "no factory codes " << GetParam().set;
}

template <class T> std::function<boost::shared_ptr<MetadataRoot>()> fresh() {
    return [] { return T::create(); };
}

INSTANTIATE_TEST_SUITE_P(
    Sets, DefaultObject,
    ::testing::Values(
        DefaultCase{"PictureDescriptor",
                    fresh<PictureDescriptor>(),
                    {"3001", "3004", "3202", "3203", "320C", "320D", "320E", "3C0A"},
                    ""},
        DefaultCase{"CDCIPictureDescriptor",
                    fresh<CDCIPictureDescriptor>(),
                    {"3001", "3004", "3202", "3203", "320C", "320D", "320E", "3301", "3302", "3C0A"},
                    ""},
        DefaultCase{"RGBAPictureDescriptor",
                    fresh<RGBAPictureDescriptor>(),
                    {"3001", "3004", "3202", "3203", "320C", "320D", "320E", "3401", "3C0A"},
                    ""},
        DefaultCase{"SoundDescriptor",
                    fresh<SoundDescriptor>(),
                    {"3001", "3004", "3C0A", "3D01", "3D02", "3D03", "3D07"},
                    ""},
        DefaultCase{"DataDescriptor", fresh<DataDescriptor>(), {"3001", "3004", "3C0A"}, ""},
        DefaultCase{"MultipleDescriptor", fresh<MultipleDescriptor>(), {"3001", "3004", "3C0A", "3F01"}, ""},
        DefaultCase{
            "ContainerConstraintsSubDescriptor", fresh<ContainerConstraintsSubDescriptor>(), {"3C0A"}, ""},
        DefaultCase{"CommentMarker", fresh<CommentMarker>(), {"0201", "3C0A"}, ""},
        DefaultCase{"DMSegment", fresh<DMSegment>(), {"0201", "3C0A"}, ""},
        DefaultCase{"ContentStorage", fresh<ContentStorage>(), {"1901", "3C0A"}, ""},
        DefaultCase{"Identification",
                    fresh<Identification>(),
                    {"3C01", "3C02", "3C04", "3C05", "3C06", "3C09", "3C0A"},
                    ""},
        DefaultCase{"EssenceContainerData", fresh<EssenceContainerData>(), {"2701", "3C0A", "3F07"}, ""},
        DefaultCase{
            "MaterialPackage", fresh<MaterialPackage>(), {"3C0A", "4401", "4403", "4404", "4405"}, ""},
        DefaultCase{"SourcePackage",
                    fresh<SourcePackage>(),
                    {},
                    "assertion failure: SourcePackage.descriptor is present"},
        DefaultCase{
            "TimelineTrack", fresh<TimelineTrack>(), {}, "assertion failure: Track.segment is present"},
        DefaultCase{"TimelineTrackWithSegment",
                    [] {
                        auto const t = TimelineTrack::create();
                        t->setSegment(Sequence::create());
                        return t;
                    },
                    {"3C0A", "4801", "4803", "4B01", "4B02"},
                    ""},
        DefaultCase{"EventTrackWithSegment",
                    [] {
                        auto const t = EventTrack::create();
                        t->setSegment(Sequence::create());
                        return t;
                    },
                    {"3C0A", "4801", "4803", "4901"},
                    ""},
        DefaultCase{"Sequence", fresh<Sequence>(), {"0201", "1001", "3C0A"}, ""},
        DefaultCase{
            "TimecodeComponent", fresh<TimecodeComponent>(), {"0201", "1501", "1502", "1503", "3C0A"}, ""},
        DefaultCase{"SourceClip", fresh<SourceClip>(), {"0201", "1101", "1102", "1201", "3C0A"}, ""},
        DefaultCase{"DMSourceClip", fresh<DMSourceClip>(), {"0201", "1101", "1102", "1201", "3C0A"}, ""},
        DefaultCase{"NetworkLocator", fresh<NetworkLocator>(), {"3C0A", "4001"}, ""},
        DefaultCase{"TextLocator", fresh<TextLocator>(), {"3C0A", "4101"}, ""},
        DefaultCase{"Preface", fresh<Preface>(), {}, "assertion failure: Preface.contentStorage is present"},
        DefaultCase{"PrefaceWithStorage",
                    [] {
                        auto const p = Preface::create();
                        p->setContentStorage(ContentStorage::create());
                        return p;
                    },
                    {"3B02", "3B03", "3B05", "3B06", "3B09", "3B0A", "3B0B", "3C0A"},
                    ""}),
    [](auto const& info) { return std::string(info.param.set); });

TEST(DefaultObject, PictureDescriptorValues) {
    PictureDescriptorFactory f;
    auto const coded = f.code(PictureDescriptor::create());
    EXPECT_EQ(tagged(f, coded.properties),
              (std::vector<std::string>{"3001=0000000000000000", "3004=00000000000000000000000000000000",
                                        "3202=00000000", "3203=00000000", "320C=FF",
                                        "320D=00000002000000040000000000000000", "320E=0000000000000000",
                                        "3C0A=uid"}));
    ContentStorageFactory s(false);
    EXPECT_EQ(hex(s.code(ContentStorage::create())
                      .properties.at(ul("06.0E.2B.34.01.01.01.02.06.01.01.04.05.01.00.00"))),
              "0000000000000010");
}

// Reports come most-derived set first, each set's rows in table order, the instance UID last.
struct ReportCase {
    char const* name;
    FactoryPtr factory;
    MXFPropertyMap properties;
    std::vector<std::string> reports;
};

class ParseReports : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ParseReports, ComeInTableOrder) {
    auto const errors = boost::make_shared<CodedErrorHandler>();
    GetParam().factory->setErrorHandler(errors);
    MXFPrimedSet set{GetParam().factory->getSetKey(), GetParam().properties};
    MXFParsedObject const parsed = GetParam().factory->parse(set);
    EXPECT_TRUE(parsed.object);
    EXPECT_EQ(errors->lines(), GetParam().reports);
}

MXFPropertyMap withItems(std::vector<std::pair<char const*, std::string>> items) {
    MXFPropertyMap m;
    for (auto const& i : items)
        m[ul(i.first)] = unhex(i.second);
    return m;
}

INSTANTIATE_TEST_SUITE_P(
    Sets, ParseReports,
    ::testing::Values(
        ReportCase{"TrackWithoutIdSegmentAndUID",
                   boost::make_shared<TimelineTrackFactory>(),
                   withItems({{"06.0E.2B.34.01.01.01.02.05.30.04.05.00.00.00.00", "0000001900000001"},
                              {"06.0E.2B.34.01.01.01.02.07.02.01.03.01.03.00.00", "0000000000000000"}}),
                   {"E 02 missing Track.trackID", "E 02 missing Track.segment",
                    "E 02 missing MetadataRoot.instanceUID"}},
        ReportCase{"TimelineTrackWithoutOrigin",
                   boost::make_shared<TimelineTrackFactory>(),
                   withItems({{"06.0E.2B.34.01.01.01.01.01.01.15.02.00.00.00.00",
                               "11111111111111111111111111111111"},
                              {"06.0E.2B.34.01.01.01.02.05.30.04.05.00.00.00.00", "0000001900000001"},
                              {"06.0E.2B.34.01.01.01.02.01.07.01.01.00.00.00.00", "00000001"},
                              {"06.0E.2B.34.01.01.01.02.06.01.01.04.02.04.00.00",
                               "22222222222222222222222222222222"}}),
                   {"E 02 missing TimelineTrack.origin"}},
        ReportCase{"EventTrackWithoutOrigin",
                   boost::make_shared<EventTrackFactory>(),
                   withItems({{"06.0E.2B.34.01.01.01.01.01.01.15.02.00.00.00.00",
                               "11111111111111111111111111111111"},
                              {"06.0E.2B.34.01.01.01.02.05.30.04.02.00.00.00.00", "0000001900000001"},
                              {"06.0E.2B.34.01.01.01.02.01.07.01.01.00.00.00.00", "00000001"},
                              {"06.0E.2B.34.01.01.01.02.06.01.01.04.02.04.00.00",
                               "22222222222222222222222222222222"}}),
                   {}},
        ReportCase{
            "EmptyCDCIDescriptor",
            boost::make_shared<CDCIPictureDescriptorFactory>(),
            {},
            {"E 02 missing CDCIPictureDescriptor.componentDepth",
             "E 02 missing CDCIPictureDescriptor.horizontalSubsampling",
             "E 02 missing PictureDescriptor.frameLayout", "E 02 missing PictureDescriptor.storedWidth",
             "E 02 missing PictureDescriptor.storedHeight", "E 02 missing PictureDescriptor.aspectRatio",
             "E 02 missing PictureDescriptor.videoLineMap", "E 02 missing FileDescriptor.sampleRate",
             "E 02 missing FileDescriptor.essenceContainer", "E 02 missing MetadataRoot.instanceUID"}},
        ReportCase{"SoundWithoutLocked",
                   boost::make_shared<SoundDescriptorFactory>(),
                   withItems({{"06.0E.2B.34.01.01.01.01.01.01.15.02.00.00.00.00",
                               "11111111111111111111111111111111"},
                              {"06.0E.2B.34.01.01.01.01.04.06.01.01.00.00.00.00", "0000BB8000000001"},
                              {"06.0E.2B.34.01.01.01.02.06.01.01.04.01.02.00.00",
                               "060E2B34040101010D01030102060100"},
                              {"06.0E.2B.34.01.01.01.05.04.02.03.01.01.01.00.00", "0000BB8000000001"},
                              {"06.0E.2B.34.01.01.01.05.04.02.01.01.04.00.00.00", "00000002"},
                              {"06.0E.2B.34.01.01.01.04.04.02.03.03.04.00.00.00", "00000010"}}),
                   {"E 02 missing SoundDescriptor.locked"}},
        ReportCase{"ShortUID",
                   boost::make_shared<TextLocatorFactory>(),
                   withItems({{"06.0E.2B.34.01.01.01.01.01.01.15.02.00.00.00.00", "1111"},
                              {"06.0E.2B.34.01.01.01.02.01.04.01.02.01.00.00.00", "0041"}}),
                   {"E 03 invalid MetadataRoot.instanceUID value - assertion failure: successful read()"}},
        ReportCase{
            "ComponentDepthOf3Bytes",
            boost::make_shared<CDCIPictureDescriptorFactory>(),
            withItems({{"06.0E.2B.34.01.01.01.02.04.01.05.03.0A.00.00.00", "000008"}}),
            {"E 03 invalid CDCIPictureDescriptor.componentDepth value - assertion failure: successful get()",
             "E 02 missing CDCIPictureDescriptor.horizontalSubsampling",
             "E 02 missing PictureDescriptor.frameLayout", "E 02 missing PictureDescriptor.storedWidth",
             "E 02 missing PictureDescriptor.storedHeight", "E 02 missing PictureDescriptor.aspectRatio",
             "E 02 missing PictureDescriptor.videoLineMap", "E 02 missing FileDescriptor.sampleRate",
             "E 02 missing FileDescriptor.essenceContainer", "E 02 missing MetadataRoot.instanceUID"}},
        ReportCase{"PackageIdOf40Bytes",
                   boost::make_shared<SourceClipFactory>(),
                   withItems({{"06.0E.2B.34.01.01.01.01.01.01.15.02.00.00.00.00",
                               "11111111111111111111111111111111"},
                              {"06.0E.2B.34.01.01.01.02.04.07.01.00.00.00.00.00",
                               "060E2B34040101010103020100000000"},
                              {"06.0E.2B.34.01.01.01.02.06.01.01.03.01.00.00.00", std::string(80, '0')},
                              {"06.0E.2B.34.01.01.01.02.06.01.01.03.02.00.00.00", "00000002"},
                              {"06.0E.2B.34.01.01.01.02.07.02.01.03.01.04.00.00", "0000000000000005"}}),
                   {"E 03 invalid SourceReference.sourcePackageID value - assertion failure: valid size"}},
        ReportCase{
            "PrefaceWithoutDMSchemes",
            boost::make_shared<PrefaceFactory>(),
            withItems(
                {{"06.0E.2B.34.01.01.01.01.01.01.15.02.00.00.00.00", "11111111111111111111111111111111"},
                 {"06.0E.2B.34.01.01.01.02.07.02.01.10.02.04.00.00", "07E7010203040500"},
                 {"06.0E.2B.34.01.01.01.02.03.01.02.01.05.00.00.00", "0103"},
                 {"06.0E.2B.34.01.01.01.02.06.01.01.04.06.04.00.00", "0000000000000010"},
                 {"06.0E.2B.34.01.01.01.02.06.01.01.04.02.01.00.00", "33333333333333333333333333333333"},
                 {"06.0E.2B.34.01.01.01.05.01.02.02.03.00.00.00.00", "060E2B34040101010D01020101010900"},
                 {"06.0E.2B.34.01.01.01.05.01.02.02.10.02.01.00.00", "0000000000000010"}}),
            {"E 02 missing Preface.dmSchemes"}}),
    [](auto const& info) { return std::string(info.param.name); });

TEST(ParseValues, ValuesAreStoredAndBadOnesNotKeptDark) {
    CDCIPictureDescriptorFactory f;
    MXFPropertyMap m = withUID();
    m[ul("06.0E.2B.34.01.01.01.02.04.01.05.03.0A.00.00.00")] = unhex("0000000800");
    // A label whose version byte differs from the registered one is still the same property.
    m[ul("06.0E.2B.34.01.01.01.05.04.01.03.01.04.00.00.00")] = unhex("01");
    m[ul("06.0E.2B.34.01.01.01.01.04.01.05.01.05.00.00.00")] = unhex("00000002");
    auto const object =
        boost::dynamic_pointer_cast<CDCIPictureDescriptor>(f.parse(MXFPrimedSet{f.getSetKey(), m}).object);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->getInstanceUID(),
              MXFUID(std::array<unsigned char, 16>{0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                                                   0x11, 0x11, 0x11, 0x11, 0x11, 0x11}));
    EXPECT_EQ(object->getComponentDepth(), 0u);
    EXPECT_EQ(object->getFrameLayout(), 1);
    EXPECT_EQ(object->getHorizontalSubsampling(), 2u);
    EXPECT_FALSE(object->hasDarkProperty(ul("06.0E.2B.34.01.01.01.02.04.01.05.03.0A.00.00.00")));

    // SubDescriptors under version byte 0x01 instead of 0x09 are still the descriptor's sub-descriptors.
    MultipleDescriptorFactory mf;
    MXFPropertyMap sub = withUID();
    sub[ul("06.0E.2B.34.01.01.01.01.06.01.01.04.06.10.00.00")] =
        unhex("0000000100000010" + std::string(32, '4'));
    MXFParsedObject const parsed = mf.parse(MXFPrimedSet{mf.getSetKey(), sub});
    EXPECT_EQ(parsed.danglingReferences.size(), 1u);
}

TEST(DarkProperties, RoundTripByteForByte) {
    IdentificationFactory f;
    MXFPropertyMap m = withUID();
    m[Unknown] = unhex("DEADBEEF00");
    auto const parsed = f.parse(MXFPrimedSet{f.getSetKey(), m});
    EXPECT_EQ(hex(parsed.object->getDarkProperty(Unknown)), "DEADBEEF00");
    auto const coded = f.code(parsed.object);
    auto const found = coded.properties.find(Unknown);
    ASSERT_NE(found, coded.properties.end());
    EXPECT_EQ(found->first.bytes(), Unknown.bytes());
    EXPECT_EQ(hex(found->second), "DEADBEEF00");
    EXPECT_EQ(hex(coded.properties.at(labels::InstanceUIDKey)), std::string(32, '1'));

    // A reference dark value codes its target's UID and lists the target to code after the set.
    auto const target = TextLocator::create();
    parsed.object->setDarkProperty(Unknown, target);
    auto const again = f.code(parsed.object);
    EXPECT_EQ(again.properties.at(Unknown), std::vector<unsigned char>(target->getInstanceUID().data(),
                                                                       target->getInstanceUID().data() + 16));
    ASSERT_EQ(again.strongReferences.size(), 1u);
    EXPECT_EQ(again.strongReferences.front(), target);
    parsed.object->setDarkProperty(Unknown, boost::shared_ptr<MetadataRoot>());
    EXPECT_EQ(failureOf([&] { f.code(parsed.object); }), A + "property is a T reference value");
}

namespace {
// A factory that allows BER lengths, as the text-based sets do.
class BERTextLocatorFactory : public TextLocatorFactory {
public:
    bool allowBERLengths() const override { return true; }
};
} // namespace

TEST(Lengths, LongValuesSwitchToBERWhereAllowed) {
    BERTextLocatorFactory ber;
    TextLocatorFactory plain;
    auto const locator = TextLocator::create();
    locator->setDarkProperty(Unknown, std::vector<unsigned char>(65535, 1));
    EXPECT_EQ(ber.code(locator).key[5], 0x53);
    locator->setDarkProperty(Unknown, std::vector<unsigned char>(65536, 1));
    EXPECT_EQ(ber.code(locator).key[5], 0x13);
    EXPECT_EQ(plain.code(locator).key[5], 0x53);

    KLVKey berKey = plain.getSetKey();
    berKey[5] = 0x13;
    EXPECT_TRUE(ber.canParse(berKey));
    EXPECT_FALSE(plain.canParse(berKey));
    KLVKey version = plain.getSetKey();
    version[7] = 0x7F;
    EXPECT_TRUE(plain.canParse(version));
}

TEST(FactoryInterface, TypesAndKeysAreTheFactorysOwn) {
    AbstractSetFactory<TrackFactory> track;
    TimelineTrackFactory timeline;
    EXPECT_FALSE(track.canCode(typeid(TimelineTrack)));
    EXPECT_TRUE(timeline.canCode(typeid(TimelineTrack)));
    EXPECT_EQ(failureOf([&] { track.getSetPrimer(typeid(TimelineTrack)); }), A + "expected type");
    EXPECT_EQ(failureOf([&] { track.getSetKey(typeid(TimelineTrack)); }), A + "expected type");
    EXPECT_EQ(failureOf([&] { track.getType(timeline.getSetKey()); }), A + "expected set key");
    EXPECT_EQ(timeline.getType(timeline.getSetKey()), typeid(TimelineTrack));

    MXFPropertyMap properties;
    MXFStrongReferences children;
    MXFDanglingReferences refs;
    EventTrackFactory event;
    EXPECT_EQ(failureOf([&] { event.codeProperties(SourceClip::create(), properties, children); }),
              A + "object is a EventTrack");
    EXPECT_TRUE(properties.empty());
    EXPECT_EQ(failureOf([&] { track.parseProperties(withUID(), EventTrack::create(), refs); }), "");
    IdentificationFactory identification;
    EXPECT_EQ(failureOf([&] { identification.parseProperties(withUID(), Preface::create(), refs); }),
              A + "object is a Identification");
}

TEST(Coding, BatchesAndTheirOrder) {
    DMSourceClipFactory clipFactory;
    auto const clip = DMSourceClip::create();
    clip->setTargetTrackIDs({1, 2, 3});
    EXPECT_EQ(
        hex(clipFactory.code(clip).properties.at(ul("06.0E.2B.34.01.01.01.05.01.07.01.06.00.00.00.00"))),
        "0000000300000004000000010000000200000003");

    DMSegmentFactory segmentFactory;
    auto const segment = DMSegment::create();
    segment->setTargetTrackIDs({});
    struct Framework : DescriptiveMetadataFramework {};
    auto const framework = boost::shared_ptr<DescriptiveMetadataFramework>(new Framework);
    auto const annotation = SourceClip::create();
    segment->setDMFramework(framework);
    segment->setAnnotation(annotation);
    auto const coded = segmentFactory.code(segment);
    EXPECT_EQ(hex(coded.properties.at(ul("06.0E.2B.34.01.01.01.04.01.07.01.05.00.00.00.00"))),
              "0000000000000004");
    EXPECT_EQ(coded.strongReferences,
              (MXFStrongReferences{boost::shared_ptr<MetadataRoot const>(annotation), framework}));
    segment->setDMFramework(boost::shared_ptr<DescriptiveMetadataFramework>());
    EXPECT_EQ(failureOf([&] { segmentFactory.code(segment); }), A + "DMSegment.dmFramework is present");

    // An optional list present but empty codes count 0; one never made present codes nothing.
    MultipleDescriptorFactory multiple;
    auto const descriptor = MultipleDescriptor::create();
    KLVKey const locators = ul("06.0E.2B.34.01.01.01.02.06.01.01.04.06.03.00.00");
    EXPECT_EQ(multiple.code(descriptor).properties.count(locators), 0u);
    descriptor->addLocator(NetworkLocator::create());
    descriptor->removeLocatorAt(0);
    EXPECT_EQ(hex(multiple.code(descriptor).properties.at(locators)), "0000000000000010");
    descriptor->addSubDescriptor(boost::shared_ptr<FileDescriptor>());
    EXPECT_EQ(failureOf([&] { multiple.code(descriptor); }),
              A + "MultipleDescriptor.subDescriptor is present");
}

TEST(Coding, ReferenceOrderFollowsTheFactoryFlags) {
    auto const package = SourcePackage::create();
    auto const t1 = TimelineTrack::create(), t2 = TimelineTrack::create();
    auto const descriptor = CDCIPictureDescriptor::create();
    package->addTrack(t1);
    package->addTrack(t2);
    package->setDescriptor(descriptor);
    SourcePackageFactory tracksFirst(false), descriptorFirst(true);
    auto const a = tracksFirst.code(package), b = descriptorFirst.code(package);
    EXPECT_EQ(a.strongReferences, (MXFStrongReferences{t1, t2, descriptor}));
    EXPECT_EQ(b.strongReferences, (MXFStrongReferences{descriptor, t1, t2}));
    EXPECT_EQ(a.properties, b.properties);

    auto const storage = ContentStorage::create();
    auto const data = EssenceContainerData::create();
    storage->addPackage(package);
    storage->addEssenceContainerData(data);
    ContentStorageFactory packagesFirst(false), dataFirst(true);
    EXPECT_EQ(packagesFirst.code(storage).strongReferences, (MXFStrongReferences{package, data}));
    EXPECT_EQ(dataFirst.code(storage).strongReferences, (MXFStrongReferences{data, package}));
    storage->addEssenceContainerData(boost::shared_ptr<EssenceContainerData>());
    EXPECT_EQ(failureOf([&] { dataFirst.code(storage); }),
              A + "ContentStorage.essenceContainerDataItem is present");
    storage->removeEssenceContainerData();
    storage->addPackage(boost::shared_ptr<GenericPackage>());
    EXPECT_EQ(failureOf([&] { dataFirst.code(storage); }), A + "ContentStorage.package is present");
}

TEST(Coding, PrimaryPackageIsNamedNotOwned) {
    PrefaceFactory f;
    auto const preface = Preface::create();
    auto const storage = ContentStorage::create();
    auto const identification = Identification::create();
    preface->setContentStorage(storage);
    preface->addIdentification(identification);
    auto package = boost::shared_ptr<GenericPackage>(MaterialPackage::create());
    preface->setPrimaryPackage(package);
    auto const coded = f.code(preface);
    EXPECT_EQ(coded.strongReferences, (MXFStrongReferences{identification, storage}));
    EXPECT_EQ(
        coded.properties.at(ul("06.0E.2B.34.01.01.01.04.06.01.01.04.01.08.00.00")),
        std::vector<unsigned char>(package->getInstanceUID().data(), package->getInstanceUID().data() + 16));
    package.reset();
    EXPECT_EQ(failureOf([&] { f.code(preface); }), A + "Preface.primaryPackage is present");
}

TEST(Coding, UMIDsKeepTheirSize) {
    EssenceContainerDataFactory f;
    auto const data = EssenceContainerData::create();
    std::vector<unsigned char> extended(64, 0x21);
    data->setLinkedPackageUID(UMID(extended));
    KLVKey const linked = ul("06.0E.2B.34.01.01.01.02.06.01.01.06.01.00.00.00");
    EXPECT_EQ(f.code(data).properties.at(linked), extended);
    data->setLinkedPackageUID(UMID());
    EXPECT_EQ(f.code(data).properties.at(linked).size(), 32u);
}

TEST(Primers, EveryStaticTagMatchesTheFormatTable) {
    std::set<unsigned short> seen, outside;
    for (CoreFactory const& f : coreFactories()) {
        for (auto const& entry : f.factory->getSetPrimer()) {
            if (entry.second == 0)
                continue;
            EXPECT_LT(entry.second, 0x8000);
            auto const row = labels::formatTagToKey().find(entry.second);
            if (row == labels::formatTagToKey().end()) {
                outside.insert(entry.second);
                continue;
            }
            EXPECT_EQ(row->second, entry.first) << std::hex << entry.second; // byte 7 aside
            seen.insert(entry.second);
        }
    }
    EXPECT_EQ(seen.size(), 115u);
    // The comment marker's annotation is registered by its factory but not in the format primer, so
    // a written file primes it from the set primer.
    EXPECT_EQ(outside, (std::set<unsigned short>{0x0901}));
    // The one dynamic tag.
    AbstractSetFactory<GenericDescriptorFactory> generic;
    EXPECT_EQ(generic.getSetPrimer().at(ul("06.0E.2B.34.01.01.01.09.06.01.01.04.06.10.00.00")), 0);
}
