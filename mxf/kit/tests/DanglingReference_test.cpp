// References resolved by instance UID once both ends exist, in the order the sets arrive: the rule
// for one reference and one target, driven as the model parser drives it.
#include "CoreFactories.h"
#include "ModelLabels.h"

#include <functional>

using namespace kittest;

namespace {

MXFUID uid(unsigned char n) {
    std::array<unsigned char, 16> b{};
    b.fill(n);
    return MXFUID(b);
}

std::string uidHex(unsigned char n) {
    return hex(std::vector<unsigned char>(16, n));
}

std::string batch(std::vector<unsigned char> const& ids) {
    char head[20];
    std::snprintf(head, sizeof head, "%08X00000010", static_cast<unsigned>(ids.size()));
    std::string out = head;
    for (unsigned char n : ids)
        out += uidHex(n);
    return out;
}

struct Item {
    char const* key;
    std::string value;
};

// One set as it arrives: its key (through a factory of the table), its UID and its other items.
struct Arrival {
    FactoryPtr factory;
    unsigned char id;
    std::vector<Item> items;
};

char const* const Components = "06.0E.2B.34.01.01.01.02.06.01.01.04.06.09.00.00";
char const* const SegmentKey = "06.0E.2B.34.01.01.01.02.06.01.01.04.02.04.00.00";
char const* const PrimaryPackage = "06.0E.2B.34.01.01.01.04.06.01.01.04.01.08.00.00";

FactoryPtr const sequences = boost::make_shared<SequenceFactory>();
FactoryPtr const clips = boost::make_shared<SourceClipFactory>();
FactoryPtr const tracks = boost::make_shared<TimelineTrackFactory>();
FactoryPtr const identifications = boost::make_shared<IdentificationFactory>();
FactoryPtr const packages = boost::make_shared<MaterialPackageFactory>();
FactoryPtr const prefaces = boost::make_shared<PrefaceFactory>();

Arrival sequence(unsigned char id, std::vector<unsigned char> const& components) {
    return {sequences, id, {{Components, batch(components)}}};
}
Arrival clip(unsigned char id) {
    return {clips, id, {}};
}
Arrival track(unsigned char id, unsigned char segment) {
    return {tracks, id, {{SegmentKey, uidHex(segment)}}};
}

void arrive(Resolution& r, Arrival const& a) {
    MXFPropertyMap m;
    m[labels::InstanceUIDKey] = unhex(uidHex(a.id));
    for (Item const& i : a.items)
        m[ul(i.key)] = unhex(i.value);
    r.arrive(a.factory->parse(MXFPrimedSet{a.factory->getSetKey(), m}));
}

std::vector<MXFUID> componentsOf(Resolution const& r, unsigned char sequenceId) {
    std::vector<MXFUID> out;
    auto const s = r.get<Sequence>(uid(sequenceId));
    for (unsigned long i = 0; s && i < s->getComponentCount(); ++i)
        out.push_back(s->getComponentAt(i)->getInstanceUID());
    return out;
}

std::string const Backward07 = "W 07 backward strong reference - ";

} // namespace

struct ResolutionCase {
    char const* name;
    std::vector<Arrival> arrivals;
    std::function<std::vector<std::string>()> reports;
    std::function<bool(Resolution const&)> model;
};

void PrintTo(ResolutionCase const& c, std::ostream* os) {
    *os << c.name;
}

class References : public ::testing::TestWithParam<ResolutionCase> {};

TEST_P(References, ResolveInBatchOrderWithTheirReports) {
    CodedErrorHandler errors;
    Resolution r(&errors);
    for (Arrival const& a : GetParam().arrivals)
        arrive(r, a);
    EXPECT_EQ(errors.lines(), GetParam().reports());
    EXPECT_TRUE(GetParam().model(r));

    // Without an error handler the model comes out the same, without reports.
    Resolution quiet(nullptr);
    for (Arrival const& a : GetParam().arrivals)
        arrive(quiet, a);
    EXPECT_TRUE(GetParam().model(quiet));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, References,
    ::testing::Values(
        ResolutionCase{"ComponentsArrivingThirdFirstSecond",
                       {sequence(1, {0xA, 0xB, 0xC}), clip(0xC), clip(0xA), clip(0xB)},
                       [] { return std::vector<std::string>{}; },
                       [](Resolution const& r) {
                           return componentsOf(r, 1) == std::vector<MXFUID>{uid(0xA), uid(0xB), uid(0xC)} &&
                                  r.waiting.empty();
                       }},
        ResolutionCase{"ComponentsBeforeTheirSequence",
                       {clip(0xC), clip(0xB), clip(0xA), sequence(1, {0xA, 0xB, 0xC})},
                       [] {
                           return std::vector<std::string>{Backward07 + uid(0xA).toString(),
                                                           Backward07 + uid(0xB).toString(),
                                                           Backward07 + uid(0xC).toString()};
                       },
                       [](Resolution const& r) {
                           return componentsOf(r, 1) == std::vector<MXFUID>{uid(0xA), uid(0xB), uid(0xC)};
                       }},
        ResolutionCase{"MiddleComponentNeverArrives",
                       {sequence(1, {0xA, 0xB, 0xC}), clip(0xC), clip(0xA)},
                       [] { return std::vector<std::string>{}; },
                       [](Resolution const& r) {
                           return componentsOf(r, 1) == std::vector<MXFUID>{uid(0xA), uid(0xC)} &&
                                  r.waiting.count(uid(0xB)) == 1;
                       }},
        ResolutionCase{
            "SegmentNamingAnIdentification",
            {track(1, 7), {identifications, 7, {}}},
            [] {
                return std::vector<std::string>{"E 06 invalid reference - " + uid(7).toString() +
                                                " - assertion failure: object is value type"};
            },
            [](Resolution const& r) { return !r.get<Track>(uid(1))->getSegment() && r.waiting.size() == 1; }},
        ResolutionCase{"TwoTracksNamingOneSequence",
                       {track(1, 9), track(2, 9), sequence(9, {})},
                       [] {
                           return std::vector<std::string>{"E 05 referenced object is already owned - " +
                                                           uid(9).toString()};
                       },
                       [](Resolution const& r) {
                           return r.get<Track>(uid(1))->getSegment() == r.get<Segment>(uid(9)) &&
                                  !r.get<Track>(uid(2))->getSegment();
                       }},
        ResolutionCase{
            "SameComponentTwiceInOneList",
            {sequence(1, {0xA, 0xA}), clip(0xA)},
            [] {
                return std::vector<std::string>{"E 05 referenced object is already owned - " +
                                                uid(0xA).toString()};
            },
            [](Resolution const& r) { return componentsOf(r, 1) == std::vector<MXFUID>{uid(0xA)}; }},
        ResolutionCase{"PrimaryPackageParsedBeforeThePreface",
                       {{packages, 5, {}}, {prefaces, 1, {{PrimaryPackage, uidHex(5)}}}},
                       [] { return std::vector<std::string>{}; },
                       [](Resolution const& r) {
                           return r.get<Preface>(uid(1))->getPrimaryPackage() ==
                                      r.get<GenericPackage>(uid(5)) &&
                                  !r.get<GenericPackage>(uid(5))->getOwner();
                       }},
        ResolutionCase{
            "SequenceListingItself",
            {sequence(1, {0xA, 1}), clip(0xA)},
            [] {
                return std::vector<std::string>{Backward07 + uid(1).toString(),
                                                "E 06 invalid reference - " + uid(1).toString() +
                                                    " - assertion failure: object does not own this"};
            },
            [](Resolution const& r) { return componentsOf(r, 1) == std::vector<MXFUID>{uid(0xA)}; }}),
    [](auto const& info) { return std::string(info.param.name); });

TEST(References, ParsingRecordsWithoutSetting) {
    MXFPropertyMap m;
    m[ul(Components)] = unhex(batch({1, 2}));
    MXFParsedObject const parsed = sequences->parse(MXFPrimedSet{sequences->getSetKey(), m});
    EXPECT_EQ(boost::dynamic_pointer_cast<Sequence>(parsed.object)->getComponentCount(), 0u);
    ASSERT_EQ(parsed.danglingReferences.size(), 2u);
    EXPECT_TRUE(parsed.danglingReferences.begin()->second->isStrong());

    // An element resolves once.
    auto const ref = parsed.danglingReferences.begin()->second;
    ref->resolve(SourceClip::create());
    try {
        ref->resolve(SourceClip::create());
        ADD_FAILURE();
    } catch (util::assertion_failure const& e) {
        EXPECT_STREQ(e.what(), "assertion failure: is still dangling");
    }

    // A bad batch makes no reference at all.
    m[ul(Components)] = unhex(batch({1, 2}) + "00");
    EXPECT_TRUE(sequences->parse(MXFPrimedSet{sequences->getSetKey(), m}).danglingReferences.empty());

    // The weak reference of the preface.
    MXFPropertyMap p;
    p[ul(PrimaryPackage)] = unhex(uidHex(3));
    EXPECT_FALSE(prefaces->parse(MXFPrimedSet{prefaces->getSetKey(), p})
                     .danglingReferences.begin()
                     ->second->isStrong());
}

TEST(References, DarkReferenceBecomesAnOwnedDarkValue) {
    KLVKey const k = key("06.0E.2B.34.01.01.01.01.0E.0E.0E.0E.00.00.00.06");
    auto const owner = Identification::create();
    auto const target = TextLocator::create();
    boost::shared_ptr<dangling_ref_base> const ref(new dangling_dark_ref_t<MetadataRoot>(owner, k));
    EXPECT_TRUE(ref->isStrong());
    EXPECT_TRUE(resolveReference(nullptr, false, ref, target));
    EXPECT_EQ(owner->getDarkProperty<TextLocator>(k), target);
    EXPECT_EQ(target->getOwner(), owner);
}

TEST(References, LongChainsUnlinkWithoutRecursion) {
    // Far longer than a two-byte length allows: destroying the chain must not recurse.
    MXFPropertyMap m;
    char head[20];
    std::snprintf(head, sizeof head, "%08X00000010", 200000u);
    std::string value = head;
    for (unsigned i = 0; i < 200000; ++i)
        value += uidHex(static_cast<unsigned char>(i));
    m[ul(Components)] = unhex(value);
    EXPECT_EQ(sequences->parse(MXFPrimedSet{sequences->getSetKey(), m}).danglingReferences.size(), 200000u);
}
