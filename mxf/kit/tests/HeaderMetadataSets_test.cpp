// ffmpeg's header metadata through the core set factories, checked against the values the
// independent reader st377.py decodes from the same files, and coded back to the same bytes.
#include "CoreFactories.h"
#include "KitDump.h"
#include "ModelLabels.h"
#include "SetValueText.h"

#include <functional>

using namespace kittest;

namespace {

std::string const Fixtures = MXFKIT_FIXTURES;

class CollectSets : public MXFMetadataHandler {
public:
    std::vector<MXFPrimedSet> sets;
    void startMetadata() override {}
    void endMetadata() override {}
    void primer(MXFPrimer const&) override {}
    bool wantsPrimedSet(KLVKey const&, unsigned long) override { return true; }
    void primedSet(MXFPrimedSet const& s) override { sets.push_back(s); }
};

std::vector<MXFPrimedSet> headerSets(std::string const& path) {
    CollectSets collect;
    MXFMetadataParser parser(collect);
    GenericKLVReader reader(&parser);
    std::ifstream in(path, std::ios::binary);
    reader.read(in);
    return collect.sets;
}

// "key=bytes", one line per property, for readable differences.
std::vector<std::string> lines(MXFPropertyMap const& properties) {
    std::vector<std::string> out;
    for (auto const& p : properties)
        out.push_back(p.first.toString() + "=" + hex(p.second));
    return out;
}

// ffmpeg writes an empty list of descriptive-metadata schemes with item size 0; the kit writes every
// empty UL batch with its item size, 16, as it does every other batch.
MXFPropertyMap readBack(MXFPropertyMap properties) {
    auto const schemes = properties.find(ul("06.0E.2B.34.01.01.01.05.01.02.02.10.02.02.00.00"));
    if (schemes != properties.end() && schemes->second == std::vector<unsigned char>(8, 0))
        schemes->second[7] = 16;
    return properties;
}

struct Parsed {
    std::map<std::string, boost::shared_ptr<MetadataRoot>> byUID; // st377's upper-case hex
    std::vector<std::string> unparsed;                            // set keys no core factory takes
};

} // namespace

class FfmpegHeaderMetadata : public ::testing::TestWithParam<std::string> {};

TEST_P(FfmpegHeaderMetadata, CoreSetsParseWithStandardValuesAndCodeBack) {
    std::string const path = Fixtures + "/" + GetParam() + ".mxf";
    std::vector<FactoryPtr> const factories = concreteFactories();
    auto const errors = boost::make_shared<CodedErrorHandler>();
    for (FactoryPtr const& f : factories)
        f->setErrorHandler(errors);

    Parsed parsed;
    std::size_t coreSets = 0, codedBack = 0;
    std::vector<std::pair<FactoryPtr, MXFPrimedSet>> sets;
    Resolution model(errors.get());
    for (MXFPrimedSet const& set : headerSets(path)) {
        FactoryPtr const f = factoryFor(factories, set.key);
        if (!f) {
            parsed.unparsed.push_back(set.key.toString());
            continue;
        }
        ++coreSets;
        MXFParsedObject const object = f->parse(set);
        parsed.byUID[text(object.object->getInstanceUID())] = object.object;
        model.arrive(object);
        sets.emplace_back(f, set);
    }
    EXPECT_EQ(errors->lines(), std::vector<std::string>{});
    EXPECT_GE(coreSets, 10u);

    // Coded back, every property holds the bytes it was read from; sets that reference the
    // descriptors no core factory reads (MPEG, AES3) keep those references pending and are left out.
    for (auto const& fs : sets) {
        boost::shared_ptr<MetadataRoot> const object = parsed.byUID.at(text(MXFUID([&] {
            std::array<unsigned char, 16> b{};
            std::copy_n(fs.second.properties.at(labels::InstanceUIDKey).begin(), 16, b.begin());
            return b;
        }())));
        if (!model.complete(object))
            continue;
        ++codedBack;
        MXFCodedSet const coded = fs.first->code(object);
        EXPECT_EQ(coded.key, fs.second.key);
        EXPECT_EQ(lines(coded.properties), lines(readBack(fs.second.properties))) << fs.second.key;
    }
    EXPECT_GE(codedBack, coreSets - 3);

    // The same values as the independent reader, set by set.
    std::vector<std::string> theirs, ours;
    boost::shared_ptr<MetadataRoot> current;
    for (std::string const& line : st377({"sets", path})) {
        if (line.compare(0, 2, "N ") == 0) {
            std::string const uid = line.substr(line.rfind(' ') + 1);
            auto const found = parsed.byUID.find(uid);
            current = found == parsed.byUID.end() ? boost::shared_ptr<MetadataRoot>() : found->second;
            theirs.push_back(line.substr(0, 2) + uid);
            ours.push_back(current ? "N " + text(current->getInstanceUID()) : "N <not parsed>");
            continue;
        }
        std::string const name = line.substr(2, line.find(' ', 2) - 2);
        auto const r = renderers().find(name);
        if (r == renderers().end() || !current)
            continue;
        theirs.push_back(line);
        ours.push_back("V " + name + " " + r->second(*current));
    }
    EXPECT_GT(theirs.size(), 40u);
    EXPECT_EQ(ours, theirs);
}

INSTANTIATE_TEST_SUITE_P(Files, FfmpegHeaderMetadata, ::testing::Values("mpeg2", "h264", "d10", "dropframe"),
                         [](auto const& info) { return info.param; });

TEST(FfmpegHeaderMetadata, KnownValues) {
    std::vector<FactoryPtr> const factories = concreteFactories();
    std::vector<std::string> found;
    for (std::string const file : {"dropframe", "d10"}) {
        for (MXFPrimedSet const& set : headerSets(Fixtures + "/" + file + ".mxf")) {
            FactoryPtr const f = factoryFor(factories, set.key);
            if (!f)
                continue;
            boost::shared_ptr<MetadataRoot> const o = f->parse(set).object;
            if (auto id = boost::dynamic_pointer_cast<Identification>(o))
                found.push_back(file + " " + text(id->getCompanyName()) + " " + text(id->getProductName()));
            if (auto tc = boost::dynamic_pointer_cast<TimecodeComponent>(o))
                found.push_back(file + " " + text(tc->getStartTimecode()) + " " +
                                text(tc->getRoundedTimecodeBase()) + " " + text(tc->getDropFrame()));
            if (auto cdci = boost::dynamic_pointer_cast<CDCIPictureDescriptor>(o))
                found.push_back(file + " " + text(cdci->getStoredWidth()) + "x" +
                                text(cdci->getStoredHeight()) + " " + text(cdci->getVideoLineMap()) + " " +
                                text(cdci->getAspectRatio()));
        }
    }
    EXPECT_EQ(found,
              (std::vector<std::string>{"dropframe FFmpeg\\u0000 OP1a Muxer\\u0000", "dropframe 107890 30 1",
                                        "dropframe 107890 30 1", "d10 FFmpeg\\u0000 OP1a Muxer\\u0000",
                                        "d10 0 25 0", "d10 0 25 0", "d10 720x288 [23,336] 5/4"}));
}
