// The writer's parts: factories, handler getters, the fill item key decision, the primer with the
// index tags, the metadata coder and parser with the XML item, package metadata and essence marks;
// and what the append tool relies on: four-byte pack lengths and lengths that no clock, locale or
// UID generator changes.
#include "DriverSupport.h"
#include "KLVReader.h"
#include "KitMetadataCoding.h"
#include "KitStreamFilters.h"
#include "TextBasedMetadata.h"

#include <fixtures/TempRoot.h>

#include <locale>

using namespace kittest;

namespace {

class KitWriterParts : public testing_support::TempRoot {
protected:
    // The plain string suits `std::ofstream` as well as the argument lists of the dump program.
    std::string file(std::string const& name) const { return (tempRoot.root() / name).string(); }
};

// The temporary stream is closed at the end of the statement, so the bytes are on disk before a
// program is started to read them.
void writeBytes(std::string const& path, std::string const& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Stands at the receiving end of a parser and keeps what arrives, so a test can compare the XML
// items in order and see whether a model came through.
class XMLRecorder : public WTQXMetadataHandler {
public:
    std::vector<std::string> items;
    std::size_t models = 0;
    void startMetadata() override {}
    void endMetadata() override {}
    // Counts calls that bring at least one object, not the objects themselves; an empty list
    // leaves the count alone.
    void model(MXFModelObjects const& objects) override { models += objects.empty() ? 0 : 1; }
    void xmlMetadata(unsigned char const* bytes, unsigned long length) override {
        // Copies by pointer and length, so the entry does not depend on the parser's buffer, zero
        // bytes survive, and an empty item still adds an entry.
        items.emplace_back(reinterpret_cast<char const*>(bytes), length);
    }
};

// Builds one KLV item by hand: a 16-byte key, a four-byte BER length, then the text. For "abc" the
// length is 83 00 00 03 and the item is 23 bytes long. Three length bytes limit the text to less
// than 16 MiB.
std::string xmlItem(std::string const& text, unsigned char versionByte = 0x05) {
    std::string item = bytesOf("060E2B34010101050301022001000000");
    // Index 7 is the eighth key byte, the registry version of a SMPTE label. Changing it lets a
    // test show that the parser recognises the item whatever version is written there.
    item[7] = static_cast<char>(versionByte);
    item += static_cast<char>(0x83);
    item += static_cast<char>(text.size() >> 16);
    item += static_cast<char>(text.size() >> 8);
    item += static_cast<char>(text.size());
    return item + text;
}

} // namespace

TEST(KitFactories, DriverWriterAndRegistry) {
    EXPECT_EQ(assertionText([] { createWTQXWriter(boost::shared_ptr<std::ostream>()); }),
              "assertion failure: stream is present");
    // The writer keeps the stream the caller dropped; two writers stay apart.
    auto first = boost::make_shared<std::ostringstream>();
    auto second = boost::make_shared<std::ostringstream>();
    // A raw pointer adds no ownership, so it can only be read later because writer `a` still holds
    // the stream.
    std::ostringstream* kept = first.get();
    auto a = createWTQXWriter(first);
    auto b = createWTQXWriter(second);
    first.reset();
    auto source = boost::make_shared<ScriptedSource>();
    source->metadata = metadataFor("AVCHD");
    createWTQXDriver(source)->write(a);
    EXPECT_GT(kept->str().size(), 0u);
    EXPECT_TRUE(second->str().empty());

    auto registry = createWTQXDefaultMetadataFactory();
    ASSERT_TRUE(registry);
    // The factory count is reached through the concrete type; the cast also proves that the
    // default registry really is one.
    auto* kit = dynamic_cast<WTQXMetadataFactory*>(registry.get());
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->getFactories().size(), 5u);
    // A set only the text-based registry knows, and a key none knows.
    ASSERT_TRUE(registry->canCode(typeid(UTF8TextBasedSet)));
    // Goes from the C++ type to the key and then asks about that key, so coding and parsing are
    // checked against the same registration.
    KLVKey const text = registry->getSetKey(typeid(UTF8TextBasedSet));
    EXPECT_TRUE(registry->canParse(text));
    EXPECT_FALSE(registry->canParse(key("06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.7F.7F")));
}

TEST(KitWriterHandlers, StableAndDefaults) {
    auto stream = boost::make_shared<std::ostringstream>();
    auto writer = createWTQXWriter(stream);
    // The getters are compared by address: repeated calls must give the same object, so a caller
    // may keep the reference between calls.
    EXPECT_EQ(&writer->getGCStructureHandler(), &writer->getGCStructureHandler());
    EXPECT_EQ(&writer->getStructureHandler(), &writer->getStructureHandler());
    EXPECT_EQ(&writer->getMetadataHandler(), &writer->getMetadataHandler());
    EXPECT_EQ(&writer->getSDTICPSystemHandler(), &writer->getSDTICPSystemHandler());
    // Different arguments, same object: the essence locator is not created per number.
    EXPECT_EQ(&writer->getEssenceLocator(1), &writer->getEssenceLocator(7));
    // An empty registry handle leaves a working default: a whole file is written.
    writer->setMetadataFactory(boost::shared_ptr<MXFMetadataFactory>());
    auto source = boost::make_shared<ScriptedSource>();
    source->metadata = metadataFor("D10");
    createWTQXDriver(source)->write(writer);
    EXPECT_GT(stream->str().size(), 15872u);
}

// Two index segments of one run: the first is padded to the default alignment of 512.
TEST_F(KitWriterParts, DefaultIndexAlignment) {
    auto out = boost::make_shared<std::ofstream>(file("index.mxf"), std::ios::binary);
    {
        // The inner scope destroys the writer before the stream is closed, so output it may still
        // hold back can reach the file.
        auto writer = createWTQXWriter(out);
        MXFStructureHandler& structure = writer->getStructureHandler();
        structure.startStream();
        MXFPartitionValue pack;
        pack.minorVersion = 3;
        pack.kagSize = 512;
        pack.indexByteCount = 1024;
        pack.indexSID = 1;
        structure.startPartition(CLOSED_COMPLETE_HEADER_PARTITION, pack, 0);
        MXFIndexTableSegment segment;
        segment.indexEditRate = RATE_25;
        segment.indexSID = 1;
        segment.bodySID = 2;
        segment.editUnitByteCount = 1024;
        MXFIndexHandler& index = writer->getIndexHandler();
        index.startIndex();
        index.handle(segment);
        // The segment object is reused, so the two segments differ in their start position alone.
        segment.indexStartPosition = 10;
        index.handle(segment);
        index.endIndex();
        structure.endPartition(CLOSED_COMPLETE_HEADER_PARTITION);
        structure.endStream(false);
    }
    // The test holds the stream too, so the end of the writer does not close it. Without this call
    // the last bytes could still sit in the buffer when the file is read.
    out->close();
    auto const segments = readStructure(file("index.mxf")).of('T');
    ASSERT_EQ(segments.size(), 2u);
    // A distance of 512 means that the second segment begins at the next alignment step and not
    // directly behind the shorter first one.
    EXPECT_EQ(segments[1].u(1) - segments[0].u(1), 512u);
}

TEST(KitStreamFilters, FillItemKeyMode) {
    KLVKey const mpegFrameWrapped = MPEG_ES_FRAME_WRAP;
    // One partition pack and the mode expected from each filter: `writerMode` from the plain one,
    // `rewriterMode` from the rewriter variant.
    struct Case {
        char const* name;
        KLVKey key;
        uint16_t minor;
        std::vector<KLVKey> containers;
        uint32_t bodySID;
        unsigned writerMode;
        unsigned rewriterMode;
    };
    // The second and third rows differ only in `bodySID`: with 1 the plain filter chooses 2, with
    // 0 it stays at 0, while the rewriter gives 0 for both. The first and last rows show that
    // minor version 3 leads to mode 2 for a header but not for a body partition.
    Case const cases[] = {
        {"1.3 header", CLOSED_COMPLETE_HEADER_PARTITION, 3, {}, 0, 2, 2},
        {"1.2 MPEG with essence", OPEN_INCOMPLETE_HEADER_PARTITION, 2, {mpegFrameWrapped}, 1, 2, 0},
        {"1.2 MPEG without essence", OPEN_INCOMPLETE_HEADER_PARTITION, 2, {mpegFrameWrapped}, 0, 0, 0},
        {"1.2 D-10", CLOSED_COMPLETE_HEADER_PARTITION, 2, {D10_50_625_50}, 1, 0, 0},
        {"1.3 body", CLOSED_COMPLETE_BODY_PARTITION, 3, {}, 1, 0, 0},
    };
    for (Case const& c : cases) {
        for (bool rewriter : {false, true}) {
            // The mode is stored with the stream, so each run needs a new one; a mode left by an
            // earlier row would hide the decision under test.
            std::stringstream stream;
            DullMXFStructureHandler target;
            std::unique_ptr<FillItemKeyModeStructureFilter> filter(
                rewriter ? new RewriterFillItemKeyModeStructureFilter(target, stream)
                         : new FillItemKeyModeStructureFilter(target, stream));
            MXFPartitionValue v;
            v.minorVersion = c.minor;
            v.essenceContainers = c.containers;
            v.bodySID = c.bodySID;
            filter->startPartition(c.key, v, 0);
            EXPECT_EQ(getFillItemKeyMode(stream), rewriter ? c.rewriterMode : c.writerMode) << c.name;
        }
    }
    std::stringstream stream;
    DullMXFStructureHandler target;
    FillItemKeyModeStructureFilter filter(target, stream);
    KLVKey const notAPack = key("06.0E.2B.34.01.01.01.01.0D.01.02.01.01.02.04.00");
    EXPECT_EQ(assertionText([&] { filter.startPartition(notAPack, MXFPartitionValue(), 0); }),
              "assertion failure: valid partition key");
    // Once a mode is set the filter no longer examines the key: the same call that failed above
    // now passes without an assertion.
    setFillItemKeyMode(stream, 2);
    EXPECT_EQ(assertionText([&] { filter.startPartition(notAPack, MXFPartitionValue(), 0); }), "");
}

// The driver's files: a 1.3 file uses the version 2 fill key throughout.
TEST_F(KitWriterParts, OneFillKeyVersionPerFile) {
    auto source = boost::make_shared<ScriptedSource>();
    source->metadata = metadataFor("AVCHD");
    driveToFile(source, file("fill.mxf"));
    auto const k = readStructure(file("fill.mxf")).of('K');
    ASSERT_EQ(k.size(), 1u);
    // A single record with version 2 rules out a mixture of fill key versions in the file.
    EXPECT_EQ(k[0].t, (std::vector<std::string>{"K", "2"}));
}

// The primer declares the index tags after the model's own entries; a tag the model uses keeps its
// label.
TEST_F(KitWriterParts, PrimerWithIndexTags) {
    std::ostringstream out;
    // This label is deliberately entered under 3F0B, a tag the index tables use as well, to
    // provoke the collision.
    KLVKey const own = key("06.0E.2B.34.01.01.01.05.05.30.04.06.00.00.00.7F");
    {
        GenericKLVWriter writer(out);
        MXFMetadataPlusIndexPrimerCoder coder(writer);
        coder.startMetadata();
        coder.primer(
            MXFPrimer{{0x3F0B, own}, {0x3C0A, key("06.0E.2B.34.01.01.01.01.01.01.15.02.00.00.00.00")}});
        coder.endMetadata();
    }
    writeBytes(file("primer.bin"), out.str());
    std::vector<std::string> tags;
    // The bytes are read back by a separate program, so a mistake shared by the kit's own coder
    // and parser would not go unnoticed. Lines beginning with "P " are the primer entries.
    for (auto const& l : lines(runProgram({MXFKIT_PYTHON, MXFKIT_ST377, "dump", file("primer.bin")})))
        if (l.rfind("P ", 0) == 0)
            tags.push_back(l);
    // Two entries come from the model's primer and eight are added. The colliding 3F0B is not
    // declared a second time.
    ASSERT_EQ(tags.size(), 10u);
    EXPECT_EQ(tags[0], "P 3F0B " + own.toString());
    EXPECT_EQ(tags[1].substr(0, 7), "P 3C0A ");
    EXPECT_EQ(tags[2], "P 3F05 06.0E.2B.34.01.01.01.04.04.06.02.01.00.00.00.00");
    EXPECT_EQ(tags[9], "P 3F0D 06.0E.2B.34.01.01.01.05.07.02.02.01.01.02.00.00");
}

// The XML item between model and end: written at that point, lifted out again by the parser
// while the model still reaches the caller.
TEST(KitMetadataCoding, XMLItemBothWays) {
    // Coder and parser receive a bare pointer to the registry, so it is declared outside both
    // scopes and outlives them.
    auto registry = createWTQXDefaultMetadataFactory();
    std::ostringstream out;
    {
        GenericKLVWriter writer(out);
        WTQXMetadataCoder coder(writer, registry.get());
        coder.startMetadata();
        coder.model(MXFModelObjects{
            createWTQXMetadataModel(metadataFor("AVCHD"), boost::make_shared<CountingGenerator>())});
        std::string const xml = "<NonRealTimeMeta/>";
        coder.xmlMetadata(reinterpret_cast<unsigned char const*>(xml.data()), xml.size());
        coder.endMetadata();
    }
    XMLRecorder recorder;
    {
        // The recorder, the parser and the reader form a chain of references, each declared before
        // the one that uses it, so they are destroyed in the safe order.
        WTQXMetadataParser parser(recorder, registry.get());
        GenericKLVReader reader(&parser);
        std::istringstream in(out.str());
        reader.read(in);
    }
    EXPECT_EQ(recorder.models, 1u);
    EXPECT_EQ(recorder.items, std::vector<std::string>{"<NonRealTimeMeta/>"});
}

TEST(KitMetadataCoding, ParserCollectsItemsAsBytesArrive) {
    struct Case {
        char const* name;
        std::string bytes;
        std::vector<std::string> items;
    };
    // An item announcing more than the stream holds: the reader fails, nothing was reserved for it.
    std::string huge = xmlItem("abc");
    // Index 16 holds 83 and index 17 the highest length byte, so the announced length rises from 3
    // to 0x7F0003, or 8323075 bytes, while three bytes follow.
    huge[17] = static_cast<char>(0x7F);
    // An empty item must give one empty entry, not none. The zero length of the unrelated item is
    // built with `std::string(3, '\0')` because a literal would end at its first zero byte.
    Case const cases[] = {
        {"empty item", xmlItem(""), {""}},
        {"two items", xmlItem("first") + xmlItem("2nd"), {"first", "2nd"}},
        {"other version byte", xmlItem("v", 0x0A), {"v"}},
        {"unrelated item skipped",
         bytesOf("060E2B34010101010301021001000000") + "\x83" + std::string(3, '\0') + xmlItem("x"),
         {"x"}},
    };
    auto registry = createWTQXDefaultMetadataFactory();
    for (Case const& c : cases) {
        // New objects for each row keep items and parser state from leaking into the next
        // comparison.
        XMLRecorder recorder;
        WTQXMetadataParser parser(recorder, registry.get());
        GenericKLVReader reader(&parser);
        std::istringstream in(c.bytes);
        reader.read(in);
        EXPECT_EQ(recorder.items, c.items) << c.name;
    }
    XMLRecorder recorder;
    WTQXMetadataParser parser(recorder, registry.get());
    GenericKLVReader reader(&parser);
    std::istringstream in(huge);
    EXPECT_THROW(reader.read(in), std::exception);
    // The three bytes that did arrive are not handed on: an item reaches the handler complete or
    // not at all.
    EXPECT_TRUE(recorder.items.empty());
}

TEST(KitPackageMetadata, ItemsAndEssenceMarks) {
    // The two UMID sizes in use, 32 bytes for basic and 64 for extended, with different fill bytes
    // so they cannot be confused.
    UMID const basic(std::vector<unsigned char>(32, 0x11));
    UMID const extended(std::vector<unsigned char>(64, 0x22));
    // Without an essence mark only the UMID item 0x83 is made; no empty 0x88 item is added.
    auto const one = createWTQXPackageMetadata(basic, {});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].first, 0x83u);
    EXPECT_EQ(one[0].second.size(), 32u);
    auto const two = createWTQXPackageMetadata(extended, {1, 2});
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].second.size(), 64u);
    EXPECT_EQ(two[1], (std::pair<unsigned, std::vector<unsigned char>>{0x88, {1, 2}}));

    // No items is valid input: the result is a UMID of basic size and an empty mark, not a
    // failure.
    auto const none = parseWTQXPackageMetadata({});
    EXPECT_EQ(none.first, UMID(std::vector<unsigned char>(32, 0)));
    EXPECT_TRUE(none.second.empty());
    // For a repeated tag the last one wins: the extended UMID replaces the basic one and {6}
    // replaces {5}. The unknown tag 0x99 is passed over.
    auto const later = parseWTQXPackageMetadata(
        {{0x83, basic.getBytes()}, {0x99, {7}}, {0x83, extended.getBytes()}, {0x88, {5}}, {0x88, {6}}});
    EXPECT_EQ(later.first.getKind(), UMID::extended);
    EXPECT_EQ(later.second, std::vector<unsigned char>{6});
    // 31 bytes fit neither UMID size and are refused, not padded.
    EXPECT_EQ(assertionText([] {
                  parseWTQXPackageMetadata({{0x83, std::vector<unsigned char>(31, 0)}});
              }),
              "assertion failure: valid size");

    // A short text gets a one-byte length: 16 key bytes, 03, then the three characters, 20 bytes
    // in all.
    auto const abc = createWTQXPackageKLVMetadata(std::string("abc"));
    EXPECT_EQ(hex(abc), "060E2B34010101050301020A02000000"
                        "03"
                        "616263");
    // 200 does not fit the short form, which ends at 127, so the length becomes 83 followed by 00
    // 00 C8. Bytes 16 to 19 hold it, right behind the key.
    auto const long200 = createWTQXPackageKLVMetadata(std::string(200, 'x'));
    EXPECT_EQ(hex(std::vector<unsigned char>(long200.begin() + 16, long200.begin() + 20)), "830000C8");
    // Empty text produces no bytes at all, not an item of length zero, and the parser turns no
    // bytes back into empty text.
    EXPECT_TRUE(createWTQXPackageKLVMetadata(std::string()).empty());
    EXPECT_TRUE(createWTQXPackageKLVMetadata(std::wstring()).empty());
    EXPECT_EQ(parseWTQXPackageKLVMetadata({}), L"");
    EXPECT_EQ(parseWTQXPackageKLVMetadata(abc), L"abc");
    // The last character lies beyond the 16-bit range and takes two UTF-16 units, so the round
    // trip covers surrogate pairs.
    std::wstring const wide = L"mark \U0001F600";
    EXPECT_EQ(parseWTQXPackageKLVMetadata(createWTQXPackageKLVMetadata(wide)), wide);
    // One above 0x10FFFF, the highest Unicode code point. The check needs a `wchar_t` of more than
    // 16 bits, or the value would be cut to zero.
    EXPECT_EQ(assertionText([] { createWTQXPackageKLVMetadata(std::wstring(1, wchar_t(0x110000))); }),
              "assertion failure: expected legal UTF-32 code point");

    // An unrelated item first; a second mark is ignored.
    std::vector<unsigned char> blob = unhex("060E2B34010101010301021001000000"
                                            "0100");
    blob.insert(blob.end(), abc.begin(), abc.end());
    auto const xyz = createWTQXPackageKLVMetadata(std::string("xyz"));
    blob.insert(blob.end(), xyz.begin(), xyz.end());
    // Here the first mark wins, unlike the package items above, where a later one replaces an
    // earlier one.
    EXPECT_EQ(parseWTQXPackageKLVMetadata(blob), L"abc");
    // The fourteenth key byte is 01 where the narrow text item has 00, which makes the value
    // UTF-16. Its three bytes hold one whole unit, 0041, and half of another.
    auto odd = unhex("060E2B34010101050301020A02010000"
                     "03"
                     "004100");
    EXPECT_EQ(assertionText([&] { parseWTQXPackageKLVMetadata(odd); }),
              "assertion failure: correct size of UTF-16 string");
}

// What the append tool relies on: every partition pack has a four-byte BER length, and the file's
// layout does not change with the clock, the locale or the UID generator.
TEST_F(KitWriterParts, LengthsIndependentOfClockLocaleAndGenerator) {
    auto const gop = elementaryPictures(readFileBytes(std::string(MXFKIT_FIXTURES) + "/closed.m2v"), false);
    // Writes one file and returns the dump lines that begin with "E ", which carry the keys and
    // length fields. Both runs share the pictures but build their own source and metadata, so
    // nothing carries over between them.
    auto layout = [&](std::string const& name, bool counting) {
        auto s = boost::make_shared<ScriptedSource>();
        auto m = metadataFor("MPEG2");
        // Zeroed dates give the metadata no time of its own, so the two runs do not share a date
        // set by the test.
        m->creationDate = MXFTimestamp(0, 0, 0, 0, 0, 0, 0);
        m->lastModifiedDate = MXFTimestamp(0, 0, 0, 0, 0, 0, 0);
        m->duration = -1;
        m->maxGOP = 12;
        s->metadata = m;
        s->count = 400;
        s->pictures = gop;
        s->soundBytes = [](std::size_t i) {
            // The 48 kHz cadence for 30000/1001 pictures: 1602, 1601, 1602, 1601, 1602 samples,
            // 8008 in five pictures. At three bytes a sample the elements are 4806 or 4803 bytes
            // long.
            return std::size_t((i % 5 == 1 || i % 5 == 3 ? 1601 : 1602) * 3);
        };
        if (counting)
            s->generator = boost::make_shared<CountingGenerator>();
        driveToFile(s, file(name));
        std::vector<std::string> elements;
        for (auto const& l : lines(runProgram({MXFKIT_PYTHON, MXFKIT_ST377, "dump", file(name)})))
            if (l.rfind("E ", 0) == 0)
                elements.push_back(l);
        return elements;
    };
    setKitTimeSource([] { return std::time_t(1767225600); });
    auto const first = layout("a.mxf", false);
    setKitTimeSource([] { return std::time_t(4102444799); });
    // Writes 1602 as "1.602" and uses a decimal comma, so a number formatted through the global
    // locale would change the length of its text.
    struct Grouping : std::numpunct<char> {
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
        char do_decimal_point() const override { return ','; }
    };
    // The locale object takes ownership of the facet, so nothing deletes it here. Streams created
    // from now on pick up the new global locale.
    std::locale const previous = std::locale::global(std::locale(std::locale::classic(), new Grouping));
    // Clock, locale and generator change together, so one comparison covers all three, but a
    // failure does not tell which of them caused it.
    auto const second = layout("b.mxf", true);
    // The global locale belongs to the whole process and is put back before the checks, so
    // messages and later tests use the former one.
    std::locale::global(previous);
    setKitTimeSource(nullptr);
    EXPECT_EQ(first, second);
    std::size_t packs = 0;
    // The text matched is the first thirteen key bytes; the last three stay open, so packs of
    // different kind and status are all examined.
    for (auto const& l : first)
        if (l.find(" 06.0E.2B.34.02.05.01.01.0D.01.02.01.01.") != std::string::npos) {
            ++packs;
            // The length must start with 83, three more bytes following. A short pack would fit a
            // single byte, but then the width of the field would depend on the content.
            EXPECT_NE(l.find(" 83 "), std::string::npos) << l;
        }
    // Guards the loop above: if the prefix matched nothing, the length check would pass without
    // having looked at anything.
    EXPECT_GE(packs, 3u);
}

// A registry handed over later codes the next model; the coder's primer coder and position stay.
TEST(KitMetadataCoding, ReplacedRegistryCodesTheNextModel) {
    // Counts each object given to it and leaves the coding to the base class, so its output can be
    // compared byte for byte with that of the ordinary registry.
    struct Counting : WTQXMetadataFactory {
        std::size_t coded = 0;
        MXFCodedSet code(boost::shared_ptr<MetadataRoot const> object) override {
            ++coded;
            return WTQXMetadataFactory::code(object);
        }
    };
    auto model = createWTQXMetadataModel(metadataFor("D10"), boost::make_shared<CountingGenerator>());
    // Codes the same model each time, with or without the exchange, and reports the bytes and how
    // many objects the second registry coded. Sharing one model keeps its UIDs equal in both runs.
    auto const coded = [&](bool replace, std::size_t* count) {
        WTQXMetadataFactory first;
        Counting second;
        std::ostringstream out;
        {
            GenericKLVWriter writer(out);
            WTQXMetadataCoder coder(writer, &first);
            // The exchange comes after the coder was built with `first` but before any output, so
            // a coder that held on to its first registry would leave the count at zero.
            if (replace)
                coder.setMetadataFactory(&second);
            coder.startMetadata();
            coder.model(MXFModelObjects{model});
            coder.endMetadata();
        }
        *count = second.coded;
        return out.str();
    };
    std::size_t none = 0, replaced = 0;
    std::string const plain = coded(false, &none);
    EXPECT_EQ(coded(true, &replaced), plain);
    EXPECT_EQ(none, 0u);
    // More than ten objects shows that the sets below the root went through the new registry as
    // well.
    EXPECT_GT(replaced, 10u);
}

// Seeded mutations of header metadata with an XML item and of essence mark blobs: a clear failure
// or a result, never a crash or an allocation the bytes do not justify.
TEST(KitMetadataCoding, MutatedInputFailsCleanly) {
    auto registry = createWTQXDefaultMetadataFactory();
    std::ostringstream out;
    {
        GenericKLVWriter writer(out);
        WTQXMetadataCoder coder(writer, registry.get());
        coder.startMetadata();
        coder.model(MXFModelObjects{
            createWTQXMetadataModel(metadataFor("MPEG2"), boost::make_shared<CountingGenerator>())});
        std::string const xml(300, 'x');
        coder.xmlMetadata(reinterpret_cast<unsigned char const*>(xml.data()), xml.size());
        coder.endMetadata();
    }
    std::string const header = out.str();
    auto const mark = createWTQXPackageKLVMetadata(std::wstring(L"essence mark"));
    // The fixed seed makes the sequence repeatable. Header and mark draw from the same generator,
    // so an added or removed draw changes all mutations after it.
    std::mt19937 random(49);
    for (int i = 0; i < 1500; ++i) {
        XMLRecorder recorder;
        RecordingErrorHandler errors;
        WTQXMetadataParser parser(recorder, registry.get());
        // The parser gets a pointer to the handler, which is declared before it and so outlives
        // it.
        parser.setErrorHandler(&errors);
        GenericKLVReader reader(&parser);
        std::istringstream in(mutate(header, random));
        // A standard exception counts as a clear failure and is accepted; anything else thrown
        // would still fail the test.
        try {
            reader.read(in);
        } catch (std::exception const&) {
        }
        // Checked after a failed read too, since items may have been delivered before the
        // exception. An item longer than the whole original header would mean that a damaged
        // length had been believed.
        for (auto const& item : recorder.items)
            EXPECT_LE(item.size(), header.size());
        // A separate block, so the mark is tried even when the header was rejected.
        try {
            parseWTQXPackageKLVMetadata(mutate(mark, random));
        } catch (std::exception const&) {
        }
    }
}
