// Registries, the model parser and the model coder: caches and their failures, arrival orders and
// the model's reports, depth-first coding with one primer, dynamic tags and the prescribed set order,
// and header metadata nested 100,000 sets deep.
#include "ModelSupport.h"

#include <wtqx/util/assertion.h>

using namespace kittest;

namespace {

MXFUID uid(unsigned char last) {
    std::array<unsigned char, 16> b{};
    b[0] = 0x5A;
    b[15] = last;
    return MXFUID(b);
}

// Preface (P) owning an identification (I) and a content storage (C) that owns a material package (M)
// with one track (T) whose sequence is S; an unowned sequence O; instance UIDs in this order.
struct SmallModel {
    boost::shared_ptr<Preface> P = Preface::create();
    boost::shared_ptr<Identification> I = Identification::create();
    boost::shared_ptr<ContentStorage> C = ContentStorage::create();
    boost::shared_ptr<MaterialPackage> M = MaterialPackage::create();
    boost::shared_ptr<TimelineTrack> T = TimelineTrack::create();
    boost::shared_ptr<Sequence> S = Sequence::create();
    boost::shared_ptr<Sequence> O = Sequence::create();

    SmallModel() {
        int n = 1;
        for (MetadataRoot* o :
             std::vector<MetadataRoot*>{P.get(), I.get(), C.get(), M.get(), T.get(), S.get(), O.get()})
            o->setInstanceUID(uid(static_cast<unsigned char>(n++)));
        T->setSegment(S);
        M->addTrack(T);
        C->addPackage(M);
        P->setContentStorage(C);
        P->addIdentification(I);
    }
    // A letter for each UID text, so that reports read as the tables write them.
    std::string name(std::string text) const {
        char const* letters = "PICMTSO";
        for (int n = 1; n <= 7; ++n) {
            std::string const u = uid(static_cast<unsigned char>(n)).toString();
            for (std::size_t at; (at = text.find(u)) != std::string::npos;)
                text.replace(at, u.size(), std::string(1, letters[n - 1]));
        }
        return text;
    }
};

KLVKey const UnknownSetKey = key("06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.7F.00");

// The sets of P's model by letter, and O's.
std::map<char, MXFPrimedSet> setsByLetter(SmallModel const& m) {
    KitRegistries registries;
    CodedRecorder const coded = codeModel(registries, m.P);
    std::map<char, MXFPrimedSet> sets;
    char const order[] = "PICMTS";
    for (std::size_t i = 0; i < coded.sets.size(); ++i)
        sets[order[i]] = coded.sets[i];
    sets['O'] = codeModel(registries, m.O).sets.at(0);
    sets['D'] = sets['I'];
    sets['X'] = MXFPrimedSet{UnknownSetKey, sets['S'].properties};
    return sets;
}

} // namespace

// ---- registries ----

TEST(MetadataModelFactory, CachesByKeyAndTypeAndFailsWithoutThem) {
    MXFFormatMetadataModelFactory registry;
    SmallModel m;
    boost::shared_ptr<Preface> const preface = m.P;
    EXPECT_THROW(
        {
            try {
                registry.code(preface);
            } catch (util::assertion_failure const& e) {
                EXPECT_STREQ(e.what(), "assertion failure: can handle type");
                throw;
            }
        },
        util::assertion_failure);

    EXPECT_TRUE(registry.canParse(key("06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.2F.00")));
    EXPECT_EQ(registry.code(preface).key, key("06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.2F.00"));

    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(registry.canParse(UnknownSetKey));
    try {
        registry.getType(UnknownSetKey);
        ADD_FAILURE() << "no failure";
    } catch (util::assertion_failure const& e) {
        EXPECT_STREQ(e.what(), "assertion failure: can handle set key");
    }
    // The abstract GenericPackage is not registered.
    EXPECT_FALSE(registry.canParse(key("06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.34.00")));
}

TEST(MetadataModelFactory, ByteSevenOfTheSetKeyIsIgnored) {
    MXFFormatMetadataModelFactory registry;
    KLVKey const v5 = key("06.0E.2B.34.02.53.01.05.0D.01.01.01.01.01.0F.00");
    KLVKey const v1 = key("06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.0F.00");
    ASSERT_TRUE(registry.canParse(v5));
    EXPECT_EQ(registry.getType(v1), typeid(Sequence));
    MXFPrimedSet set{v1, {}};
    EXPECT_TRUE(boost::dynamic_pointer_cast<Sequence>(registry.parse(set).object));
}

TEST(MetadataModelFactory, FormatRegistryHoldsTheTwentyFourFactoriesInOrderAndPassesTheErrorHandler) {
    MXFFormatMetadataModelFactory registry;
    auto const errors = boost::make_shared<CodedErrorHandler>();
    registry.setErrorHandler(errors);
    std::vector<std::string> types;
    for (auto const& f : registry.getFactories()) {
        auto const set = boost::dynamic_pointer_cast<MetadataRootFactory>(f);
        ASSERT_TRUE(set);
        EXPECT_EQ(set->getErrorHandler(), errors);
        types.push_back(set->getType().name());
    }
    std::vector<std::string> const expected = {typeid(Preface).name(),
                                               typeid(Identification).name(),
                                               typeid(ContentStorage).name(),
                                               typeid(EssenceContainerData).name(),
                                               typeid(NetworkLocator).name(),
                                               typeid(TextLocator).name(),
                                               typeid(Sequence).name(),
                                               typeid(SourceClip).name(),
                                               typeid(TimelineTrack).name(),
                                               typeid(EventTrack).name(),
                                               typeid(StaticTrack).name(),
                                               typeid(TimecodeComponent).name(),
                                               typeid(CommentMarker).name(),
                                               typeid(DMSegment).name(),
                                               typeid(DMSourceClip).name(),
                                               typeid(MaterialPackage).name(),
                                               typeid(SourcePackage).name(),
                                               typeid(MultipleDescriptor).name(),
                                               typeid(PictureDescriptor).name(),
                                               typeid(CDCIPictureDescriptor).name(),
                                               typeid(RGBAPictureDescriptor).name(),
                                               typeid(SoundDescriptor).name(),
                                               typeid(DataDescriptor).name(),
                                               typeid(ContainerConstraintsSubDescriptor).name()};
    EXPECT_EQ(types, expected);
}

namespace {
KLVKey const DarkRefKey = key("06.0E.2B.34.01.01.01.0E.0E.0E.0E.0E.00.00.00.07");
class DarkReferenceRegistry : public MXFFormatMetadataModelFactory {
public:
    bool isReferenceDarkProperty(KLVKey const&, KLVKey const& property) override {
        return property == DarkRefKey;
    }
};
} // namespace

struct DarkReferenceCase {
    std::string name;
    std::size_t bytes;
    std::size_t references;
    std::vector<std::string> reports;
};

class ReferenceDarkProperty : public ::testing::TestWithParam<DarkReferenceCase> {};

TEST_P(ReferenceDarkProperty, SixteenBytesWaitForTheirTarget) {
    DarkReferenceRegistry registry;
    auto const errors = boost::make_shared<CodedErrorHandler>();
    registry.setErrorHandler(errors);
    SmallModel m;
    MXFPrimedSet set = setsByLetter(m)['S'];
    set.properties[DarkRefKey] = std::vector<unsigned char>(GetParam().bytes, 0x42);
    ASSERT_TRUE(registry.canParse(set.key));
    MXFParsedObject const parsed = registry.parse(set);
    std::size_t dark = 0;
    for (auto const& r : parsed.danglingReferences)
        if (r.first == MXFUID([] {
                std::array<unsigned char, 16> b;
                b.fill(0x42);
                return b;
            }()))
            ++dark;
    EXPECT_EQ(dark, GetParam().references);
    EXPECT_EQ(errors->lines(), GetParam().reports);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ReferenceDarkProperty,
    ::testing::Values(DarkReferenceCase{"sixteen", 16, 1, {}},
                      DarkReferenceCase{
                          "fifteen",
                          15,
                          0,
                          {"E 03 invalid reference dark property "
                           "(06.0E.2B.34.01.01.01.0E.0E.0E.0E.0E.00.00.00.07) value - assertion "
                           "failure: successful read()"}}),
    [](auto const& info) { return info.param.name; });

// ---- parser ----

struct ArrivalCase {
    std::string name;
    std::string order; // letters of SmallModel; D a copy of I, X a set no factory knows
    std::vector<std::string> reports;
    std::vector<std::string> calls;
};

class ModelParserArrival : public ::testing::TestWithParam<ArrivalCase> {};

TEST_P(ModelParserArrival, ReportsAndModel) {
    SmallModel m;
    std::map<char, MXFPrimedSet> const sets = setsByLetter(m);
    for (bool withHandler : {true, false}) {
        SCOPED_TRACE(withHandler ? "with error handler" : "without error handler");
        KitRegistries registries;
        ModelRecorder recorder;
        CodedErrorHandler errors;
        MXFMetadataModelParser parser(&recorder, &registries);
        if (withHandler)
            parser.setErrorHandler(&errors);
        parser.startMetadata();
        parser.primer(MXFPrimer{});
        for (char c : GetParam().order) {
            MXFPrimedSet const& set = sets.at(c);
            if (parser.wantsPrimedSet(set.key, 0))
                parser.primedSet(set);
        }
        parser.endMetadata();
        std::vector<std::string> calls, reports;
        for (auto const& c : recorder.calls)
            calls.push_back(m.name(c));
        for (auto const& r : errors.lines())
            reports.push_back(m.name(r));
        EXPECT_EQ(calls, GetParam().calls);
        if (withHandler) {
            EXPECT_EQ(reports, GetParam().reports);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Orders, ModelParserArrival,
    ::testing::Values(
        ArrivalCase{"OwnersFirst", "PICMTS", {}, {"start", "model P", "end"}},
        ArrivalCase{"IdentificationFirst",
                    "IPCMTS",
                    {"W 07 backward strong reference - I", "E 0A first object is not model root"},
                    {"start", "model P", "end"}},
        ArrivalCase{"UnknownSet",
                    "PIXCMTS",
                    {"W 01 unrecognized (dark) metadata - 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.7F.00"},
                    {"start", "model P", "end"}},
        ArrivalCase{"DuplicateUID",
                    "PIDCMTS",
                    {"E 04 duplicate MetadataRoot.instanceUID - I", "W 08 unreferenced objects - I"},
                    {"start", "model P I", "end"}},
        ArrivalCase{"SequenceNeverArrives",
                    "PICMT",
                    {"W 09 model has dangling references - S"},
                    {"start", "model P", "end"}},
        ArrivalCase{"Orphan", "PICMTSO", {"W 08 unreferenced objects - O"}, {"start", "model P O", "end"}},
        ArrivalCase{"Reversed",
                    "STMCIP",
                    {"W 07 backward strong reference - S", "W 07 backward strong reference - T",
                     "W 07 backward strong reference - M", "W 07 backward strong reference - I",
                     "W 07 backward strong reference - C", "E 0A first object is not model root"},
                    {"start", "model P", "end"}},
        ArrivalCase{"Nothing", "", {}, {"start", "end"}}),
    [](auto const& info) { return info.param.name; });

TEST(ModelParser, MissingSequenceLeavesTheTrackSegmentUnset) {
    SmallModel m;
    auto const sets = setsByLetter(m);
    KitRegistries registries;
    ModelRecorder recorder;
    MXFMetadataModelParser parser(&recorder, &registries);
    parser.startMetadata();
    for (char c : std::string("PICMT"))
        if (parser.wantsPrimedSet(sets.at(c).key, 0))
            parser.primedSet(sets.at(c));
    parser.endMetadata();
    auto const preface = boost::dynamic_pointer_cast<Preface>(recorder.objects.at(0));
    ASSERT_TRUE(preface);
    auto const track = preface->getContentStorage()->getPackageAt(0)->getTrackAt(0);
    EXPECT_FALSE(track->getSegment());
}

TEST(ModelParser, ASecondHeaderReleasesTheFirstModelAndSeesNoDuplicates) {
    SmallModel m;
    auto const sets = setsByLetter(m);
    KitRegistries registries;
    ModelRecorder recorder;
    CodedErrorHandler errors;
    MXFMetadataModelParser parser(&recorder, &registries);
    parser.setErrorHandler(&errors);
    boost::weak_ptr<MetadataRoot> first;
    for (int pass = 0; pass < 2; ++pass) {
        parser.startMetadata();
        if (pass == 1) {
            EXPECT_TRUE(first.expired());
        }
        for (char c : std::string("PICMTS"))
            if (parser.wantsPrimedSet(sets.at(c).key, 0))
                parser.primedSet(sets.at(c));
        parser.endMetadata();
        first = recorder.objects.at(0);
        recorder.objects.clear();
    }
    EXPECT_EQ(errors.lines(), std::vector<std::string>{});
}

// ---- coder ----

TEST(ModelCoder, RootFirstDepthFirst) {
    SmallModel m;
    KitRegistries registries;
    CodedRecorder const out = codeModel(registries, m.P);
    std::vector<std::string> order;
    for (auto const& s : out.sets) {
        std::array<unsigned char, 16> b{};
        auto const& v = s.properties.at(labels::InstanceUIDKey);
        std::copy(v.begin(), v.end(), b.begin());
        order.push_back(m.name(MXFUID(b).toString()));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"P", "I", "C", "M", "T", "S"}));
    EXPECT_EQ(out.calls.front(), "primer");
    // Primer in ascending tag order, every tag once.
    for (std::size_t i = 1; i < out.primerEntries.size(); ++i)
        EXPECT_LT(out.primerEntries[i - 1].first, out.primerEntries[i].first);
}

TEST(ModelCoder, DarkPropertiesGetDynamicTagsInKeyOrder) {
    SmallModel m;
    KLVKey const a = key("06.0E.2B.34.01.01.01.0E.0E.0E.0E.0E.00.00.00.01");
    KLVKey const b = key("06.0E.2B.34.01.01.01.0E.0E.0E.0E.0E.00.00.00.02");
    KLVKey const kit = key("9C.EF.38.E7.D8.04.25.C1.C3.D2.00.05.9C.AD.11.E0");
    m.S->setDarkProperty(b, std::vector<unsigned char>{2});
    m.T->setDarkProperty(a, std::vector<unsigned char>{1});
    m.I->setDarkProperty(kit, std::vector<unsigned char>{3});
    KitRegistries registries;
    CodedRecorder const out = codeModel(registries, m.P);
    EXPECT_EQ(out.tagOf(a), 0x8000);
    EXPECT_EQ(out.tagOf(b), 0x8001);
    EXPECT_EQ(out.tagOf(kit), 0);
}

TEST(ModelCoder, DarkUseOfAFixedTagKey) {
    KLVKey const trackName = key("06.0E.2B.34.01.01.01.02.01.07.01.02.01.00.00.00");
    {
        SmallModel m; // met dark after the track that knows it: dynamic
        m.T->setTrackName(L"x");
        m.S->setDarkProperty(trackName, std::vector<unsigned char>{0, 0x41});
        KitRegistries registries;
        EXPECT_EQ(codeModel(registries, m.P).tagOf(trackName), 0x8000);
    }
    {
        SmallModel m; // met dark before the track: the track sets the fixed tag back
        m.T->setTrackName(L"x");
        m.I->setDarkProperty(trackName, std::vector<unsigned char>{0, 0x41});
        KitRegistries registries;
        EXPECT_EQ(codeModel(registries, m.P).tagOf(trackName), 0x4802);
    }
}

struct OrderCase {
    std::string name;
    std::string order;    // letters whose UIDs the order names
    std::string expected; // sets as written
};

class PrimedSetOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(PrimedSetOrder, NamedSetsFollowTheRestInTheirListedOrder) {
    SmallModel m;
    std::vector<MXFUID> uids;
    for (char c : GetParam().order)
        uids.push_back(c == '?' ? uid(0x77)
                                : uid(static_cast<unsigned char>(std::string("PICMTSO").find(c) + 1)));
    std::vector<unsigned char> bytes;
    mxfutil::externalize(uids, bytes, true);
    m.C->setDarkProperty(labels::PrimedSetOrderKey, bytes);
    KitRegistries registries;
    CodedRecorder const out = codeModel(registries, m.P);
    std::string written;
    for (auto const& s : out.sets) {
        std::array<unsigned char, 16> b{};
        auto const& v = s.properties.at(labels::InstanceUIDKey);
        std::copy(v.begin(), v.end(), b.begin());
        written += m.name(MXFUID(b).toString());
    }
    EXPECT_EQ(written, GetParam().expected);
    EXPECT_EQ(out.tagOf(labels::PrimedSetOrderKey), 0);
}

INSTANTIATE_TEST_SUITE_P(Orders, PrimedSetOrder,
                         ::testing::Values(OrderCase{"ReversedThree", "STM", "PICSTM"},
                                           OrderCase{"UnknownAndRepeatedUIDs", "S?TSM", "PICSTM"},
                                           OrderCase{"Empty", "", "PICMTS"}),
                         [](auto const& info) { return info.param.name; });

TEST(ModelCoder, SecondNonEmptySetOrderFails) {
    SmallModel m;
    std::vector<unsigned char> bytes;
    mxfutil::externalize(std::vector<MXFUID>{uid(6)}, bytes, true);
    m.C->setDarkProperty(labels::PrimedSetOrderKey, bytes);
    m.T->setDarkProperty(labels::PrimedSetOrderKey, bytes);
    KitRegistries registries;
    CodedRecorder out;
    MXFMetadataModelCoder coder(&out, &registries);
    try {
        coder.model({m.P});
        ADD_FAILURE() << "no failure";
    } catch (util::assertion_failure const& e) {
        EXPECT_STREQ(e.what(), "assertion failure: single primed set order");
    }
    EXPECT_TRUE(out.calls.empty());
}

namespace {

// A set no registry of the kit knows.
class Foreign : public MetadataObject {
    MXF_CONCRETE_SET(Foreign)
};
Foreign::~Foreign() = default;

// A data descriptor whose factory enters one more (key, tag) in its primer and codes that key.
class Clash : public DataDescriptor {
    MXF_CONCRETE_SET(Clash)
};
Clash::~Clash() = default;

class ClashFactory : public DataDescriptorFactory {
public:
    ClashFactory(KLVKey const& k, unsigned short tag) : k(k) { getSetPrimer()[k] = tag; }
    boost::shared_ptr<MetadataRoot> create() override { return Clash::create(); }
    std::type_info const& getType() const override { return typeid(Clash); }
    KLVKey const& getSetKey() const override {
        static KLVKey const setKey = key("06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.7E.00");
        return setKey;
    }
    void codeProperties(boost::shared_ptr<MetadataRoot const> object, MXFPropertyMap& properties,
                        MXFStrongReferences& children) override {
        DataDescriptorFactory::codeProperties(object, properties, children);
        properties[k] = std::vector<unsigned char>(8, 0);
    }
    using DataDescriptorFactory::getSetKey;
    using DataDescriptorFactory::getType;

private:
    KLVKey k;
};

class ClashRegistry : public MXFMetadataModelFactory {
public:
    ClashRegistry(KLVKey const& k, unsigned short tag) {
        factories.push_back(boost::make_shared<MXFFormatMetadataModelFactory>());
        factories.push_back(boost::make_shared<ClashFactory>(k, tag));
    }
    MXFMetadataFactories const& getFactories() override { return factories; }

private:
    MXFMetadataFactories factories;
};

KLVKey const LastModified = key("06.0E.2B.34.01.01.01.02.07.02.01.10.02.04.00.00"); // 3B02

} // namespace

struct RefusedModelCase {
    std::string name;
    std::function<MXFModelObjects(SmallModel&)> model;
    KLVKey clashKey;
    unsigned short clashTag;
    std::string failure;
};

class ModelCoderRefuses : public ::testing::TestWithParam<RefusedModelCase> {};

TEST_P(ModelCoderRefuses, BeforeSendingAnything) {
    SmallModel m;
    ClashRegistry registry(GetParam().clashKey, GetParam().clashTag);
    CodedRecorder out;
    MXFMetadataModelCoder coder(&out, &registry);
    MXFModelObjects const objects = GetParam().model(m);
    try {
        coder.model(objects);
        ADD_FAILURE() << "no failure";
    } catch (util::assertion_failure const& e) {
        EXPECT_EQ(std::string(e.what()), "assertion failure: " + GetParam().failure);
    }
    EXPECT_TRUE(out.calls.empty());
}

namespace {
MXFModelObjects withClash(SmallModel& m) {
    m.P->setDarkProperty(key("06.0E.2B.34.01.01.01.0E.0E.0E.0E.0E.00.00.00.09"), Clash::create());
    return {m.P};
}
KLVKey const NewKey = key("06.0E.2B.34.01.01.01.0E.0E.0E.0E.0E.00.00.00.0A");
} // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, ModelCoderRefuses,
    ::testing::Values(
        RefusedModelCase{"NoObject", [](SmallModel&) { return MXFModelObjects{}; }, NewKey, 0, "valid model"},
        RefusedModelCase{"TwoObjects",
                         [](SmallModel& m) {
                             return MXFModelObjects{m.P, m.O};
                         },
                         NewKey, 0, "valid model"},
        RefusedModelCase{"EmptyObject", [](SmallModel&) { return MXFModelObjects{nullptr}; }, NewKey, 0,
                         "valid model"},
        RefusedModelCase{"OwnedRoot", [](SmallModel& m) { return MXFModelObjects{m.T}; }, NewKey, 0,
                         "valid model"},
        RefusedModelCase{"ForeignRoot", [](SmallModel&) { return MXFModelObjects{Foreign::create()}; },
                         NewKey, 0, "can handle object"},
        RefusedModelCase{"ForeignChild",
                         [](SmallModel& m) {
                             m.P->setDarkProperty(NewKey, Foreign::create());
                             return MXFModelObjects{m.P};
                         },
                         NewKey, 0, "can handle object"},
        RefusedModelCase{"OneKeyTwoTags", withClash, LastModified, 0x3B03, "consistent primer entry"},
        RefusedModelCase{"TwoKeysOneTagBelow8000", withClash, NewKey, 0x3B02, "consistent primer entry"}),
    [](auto const& info) { return info.param.name; });

TEST(ModelCoder, DynamicTagsRunOutAt0xFFFF) {
    for (unsigned count : {0x8000u, 0x8001u}) {
        boost::shared_ptr<Sequence> const root = Sequence::create();
        for (unsigned i = 0; i < count; ++i) {
            KLVKey k = key("06.0E.2B.34.01.01.01.0E.0E.0E.0E.0E.00.00.00.00");
            k[13] = static_cast<unsigned char>(i >> 16);
            k[14] = static_cast<unsigned char>(i >> 8);
            k[15] = static_cast<unsigned char>(i);
            root->setDarkProperty(k, std::vector<unsigned char>{});
        }
        KitRegistries registries;
        CodedRecorder out;
        MXFMetadataModelCoder coder(&out, &registries);
        if (count == 0x8000) {
            coder.model({root});
            EXPECT_EQ(out.primerEntries.back().first, 0xFFFF);
        } else {
            try {
                coder.model({root});
                ADD_FAILURE() << "no failure";
            } catch (util::assertion_failure const& e) {
                EXPECT_STREQ(e.what(), "assertion failure: dynamic tag available");
            }
            EXPECT_TRUE(out.calls.empty());
        }
    }
}

// ---- 100,000 sets deep ----

namespace {

std::size_t const Deep = 100000;

// A chain of sequences, each owning the next, as coded sets in depth-first order.
std::vector<MXFPrimedSet> deepChain() {
    std::vector<boost::shared_ptr<Sequence>> chain(Deep);
    for (auto& s : chain)
        s = Sequence::create();
    // Built from the bottom, so every new owner is still a root and ownership checks stay short.
    for (std::size_t i = Deep - 1; i > 0; --i)
        chain[i - 1]->addComponent(chain[i]);
    boost::shared_ptr<Sequence> const root = chain[0];
    chain.clear();
    KitRegistries registries;
    return codeModel(registries, root).sets;
}

} // namespace

TEST(ModelDepth, HundredThousandNestedSetsReadCodeAndRelease) {
    std::vector<MXFPrimedSet> const sets = deepChain();
    ASSERT_EQ(sets.size(), Deep);

    // Children first: every reference is backward and attaches; one model as deep as the chain.
    {
        KitRegistries registries;
        ModelRecorder recorder;
        MXFMetadataModelParser parser(&recorder, &registries);
        parser.startMetadata();
        for (auto it = sets.rbegin(); it != sets.rend(); ++it)
            if (parser.wantsPrimedSet(it->key, 0))
                parser.primedSet(*it);
        parser.endMetadata();
        ASSERT_EQ(recorder.objects.size(), 1u);
        EXPECT_EQ(codeModel(registries, recorder.objects[0]).sets.size(), Deep);
    }

    // Owners first: attachments stop at the nesting bound, reported as invalid references.
    {
        KitRegistries registries;
        ModelRecorder recorder;
        CodedErrorHandler errors;
        MXFMetadataModelParser parser(&recorder, &registries);
        parser.setErrorHandler(&errors);
        parser.startMetadata();
        for (MXFPrimedSet const& set : sets)
            if (parser.wantsPrimedSet(set.key, 0))
                parser.primedSet(set);
        parser.endMetadata();
        std::size_t const piece = labels::MaxStrongNesting + 1;
        EXPECT_EQ(recorder.objects.size(), (Deep + piece - 1) / piece);
        ASSERT_FALSE(errors.lines().empty());
        std::string const first = errors.lines().front();
        EXPECT_EQ(first.substr(0, 25), "E 06 invalid reference - ");
        EXPECT_NE(first.find("valid nesting depth"), std::string::npos) << first;
        EXPECT_EQ(codeModel(registries, recorder.objects[0]).sets.size(), piece);
    }
}
