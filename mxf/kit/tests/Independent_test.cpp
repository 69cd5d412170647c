// The kit against the independent reader st377.py (written from the SMPTE documents alone): ffmpeg's
// files as the kit reads them, and the kit's own files as st377.py reads them.
#include "KitDump.h"
#include <wtqx/GenericKLVWriter.h>
#include <wtqx/ValueEncodings.h>

#include <fixtures/TempRoot.h>

#include <random>

using namespace kittest;

namespace {

// What the header-metadata parser hands on, in st377.py's --resolve lines.
class ResolvedLines : public MXFMetadataHandler {
public:
    std::vector<std::string> out;
    MXFPrimer first;
    void startMetadata() override {}
    void endMetadata() override {}
    void primer(MXFPrimer const& entries) override { first = entries; }
    bool wantsPrimedSet(KLVKey const&, unsigned long) override { return true; }
    void primedSet(MXFPrimedSet const& s) override {
        out.push_back("R " + s.key.toString());
        for (auto const& p : s.properties) {
            char line[96];
            std::snprintf(line, sizeof line, " %zu %08X", p.second.size(),
                          crc32(p.second.data(), p.second.size()));
            out.push_back("Q " + p.first.toString() + line);
        }
    }
};

std::string const Fixtures = MXFKIT_FIXTURES;

} // namespace

class FfmpegFixture : public ::testing::TestWithParam<std::string> {};

TEST_P(FfmpegFixture, KitReaderFindsWhatTheIndependentReaderFinds) {
    std::string const path = Fixtures + "/" + GetParam() + ".mxf";
    std::vector<std::string> const theirs = st377({"dump", path});
    std::vector<std::string> const ours = kitDump(path);
    ASSERT_GT(only(theirs, "E").size(), 10u);
    ASSERT_GT(only(theirs, "P").size(), 50u);
    ASSERT_GT(only(theirs, "I").size(), 50u);
    EXPECT_EQ(ours, theirs);
}

TEST_P(FfmpegFixture, MetadataParserResolvesTheSameProperties) {
    std::string const path = Fixtures + "/" + GetParam() + ".mxf";
    std::vector<std::string> const theirs = only(st377({"dump", "--resolve", path}), "RQ");
    ResolvedLines resolved;
    RecordingErrorHandler errors;
    MXFMetadataParser parser(resolved);
    parser.setErrorHandler(&errors);
    GenericKLVReader reader(&parser);
    reader.setErrorHandler(&errors);
    std::ifstream in(path, std::ios::binary);
    reader.read(in);
    ASSERT_GT(resolved.out.size(), 20u);
    EXPECT_EQ(resolved.out, theirs);
    std::vector<std::string> firstPrimer;
    for (auto const& e : resolved.first) {
        char tag[8];
        std::snprintf(tag, sizeof tag, "%04X", e.first);
        firstPrimer.push_back(std::string("P ") + tag + " " + e.second.toString());
    }
    std::vector<std::string> const theirPrimers = only(st377({"dump", path}), "P");
    ASSERT_LE(firstPrimer.size(), theirPrimers.size());
    EXPECT_EQ(firstPrimer,
              std::vector<std::string>(theirPrimers.begin(),
                                       theirPrimers.begin() + static_cast<long>(firstPrimer.size())));
    for (auto const& r : errors.reports)
        EXPECT_NE(r.kind, 'F') << r.text;
}

INSTANTIATE_TEST_SUITE_P(Files, FfmpegFixture, ::testing::Values("mpeg2", "h264", "d10"),
                         [](auto const& info) { return info.param; });

class KitWrittenFile : public testing_support::TempRoot {};

TEST_F(KitWrittenFile, IndependentReaderReadsEveryElementKind) {
    KLVKey const item = key("06.0E.2B.34.01.02.01.01.0D.01.03.01.15.01.05.00");
    KLVKey const set53 = key("06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.30.00");
    KLVKey const set13 = key("06.0E.2B.34.02.13.01.01.0D.01.01.01.01.01.3F.00");
    KLVKey const uset = key("06.0E.2B.34.02.01.01.01.0D.01.01.01.01.01.31.00");
    KLVKey const vpack = key("06.0E.2B.34.02.44.01.01.0D.01.02.01.01.00.00.00");
    KLVKey const wrapper = key("06.0E.2B.34.03.01.01.01.0D.01.02.01.01.00.00.00");
    KLVKey const propA = key("06.0E.2B.34.01.01.01.02.05.20.07.01.08.00.00.00");   // 0102
    KLVKey const propB = key("06.0E.2B.34.01.01.01.01.01.01.15.02.00.00.00.00");   // 3C0A
    KLVKey const dynamic = key("06.0E.2B.34.01.01.01.0E.0E.0E.0E.0E.00.00.00.01"); // 8000

    std::string const path = (tempRoot.root() / "written.mxf").string();
    {
        std::ofstream file(path, std::ios::binary);
        GenericKLVWriter writer(file);
        // Forms 1 to 0x88.
        writer.startStream(true);
        std::string const v(100, 'x');
        for (unsigned form : {0x01u, 0x81u, 0x82u, 0x83u, 0x84u, 0x85u, 0x86u, 0x87u, 0x88u}) {
            writer.changeBERLengthForm(static_cast<unsigned char>(form));
            writeIndividualItem(writer, item, v.data(), v.size());
        }
        writer.changeBERLengthForm(0x83);
        writeVariableLengthPack(writer, vpack, {{1, 2}, {3}}, 0x83);
        writeIndividualItem(writer, labels::FillItemKey, "", 0); // mode 0: version 01 as sent
        writer.endStream(false);
        // Header metadata with the format primer, a 0x53 set and a 0x13 set with a 70,000-byte item.
        MXFFormatMetadataCoder coder(writer);
        coder.startMetadata();
        coder.primer({{0x8000, dynamic}});
        MXFPrimedSet s53{set53, {{propA, std::vector<unsigned char>(16, 0xA1)}, {propB, {1, 2, 3}}}};
        MXFPrimedSet s13{set13,
                         {{propA, std::vector<unsigned char>(3, 1)},
                          {propB, std::vector<unsigned char>(200, 2)},
                          {dynamic, std::vector<unsigned char>(70000, 3)}}};
        coder.primedSet(s53);
        coder.primedSet(s13);
        coder.endMetadata();
        // Fill items under modes 1 and 2; a universal set and a wrapper.
        for (unsigned mode : {1u, 2u}) {
            setFillItemKeyMode(file, mode);
            writer.startStream(true);
            KLVKey sent = labels::FillItemKey;
            sent[7] = mode == 1 ? 2 : 1;
            writeIndividualItem(writer, sent, "\0\0", 2);
            writer.endStream(false);
        }
        writer.startStream(true);
        writer.startUniversalSet(uset, 19);
        writer.changeBERLengthForm(1);
        writeIndividualItem(writer, item, "ab", 2);
        writer.endUniversalSet(uset);
        char* buffer = nullptr;
        writer.startWrapper(wrapper, 1, 1, buffer);
        writer.value("w", 1);
        writer.endWrapper(wrapper);
        writer.endStream(false);
    }
    std::vector<std::string> const theirs = st377({"dump", path});
    EXPECT_EQ(kitDump(path), theirs);

    std::vector<std::string> const elements = only(theirs, "E");
    std::vector<std::string> forms;
    for (auto const& e : elements) {
        std::istringstream fields(e);
        std::string kind, offset, k, form;
        fields >> kind >> offset >> k >> form;
        forms.push_back(form);
    }
    for (char const* form : {"01", "81", "82", "83", "84", "85", "86", "87", "88"})
        EXPECT_NE(std::find(forms.begin(), forms.end(), form), forms.end()) << form;

    std::vector<std::string> fills;
    for (auto const& e : elements)
        if (e.find(".03.01.02.10.01.00.00.00") != std::string::npos)
            fills.push_back(e.substr(e.find(' ', 2) + 1, 23));
    EXPECT_EQ(fills, (std::vector<std::string>{"06.0E.2B.34.01.01.01.01", "06.0E.2B.34.01.01.01.01",
                                               "06.0E.2B.34.01.01.01.02"}));

    EXPECT_EQ(only(theirs, "P").size(), 124u);
    std::vector<std::string> const sets = only(theirs, "SI");
    ASSERT_EQ(sets.size(), 7u);
    EXPECT_EQ(sets[0].substr(sets[0].find(' ', 2) + 1), set53.toString() + " 27");
    EXPECT_EQ(sets[3].substr(sets[3].find(' ', 2) + 1),
              set13.toString() + " " + std::to_string(3 + 1 + 2 + 200 + 4 + 2 + 70000 + 4 + 2));
    EXPECT_EQ(sets[4].substr(0, 11), "I 3C0A 200 ");
    EXPECT_EQ(sets[5].substr(0, 9), "I 0102 3 ");
    EXPECT_EQ(sets[6].substr(0, 13), "I 8000 70000 ");
}

TEST(UTF16, AgreesWithPythonCodecAboveTheBasicPlane) {
    std::mt19937 random(20240229);
    std::uniform_int_distribution<uint32_t> astral(0x10000, 0x10FFFF);
    std::uniform_int_distribution<uint32_t> basic(0x20, 0xD7FF);
    for (int round = 0; round < 8; ++round) {
        std::wstring text;
        std::vector<std::string> codePoints;
        for (int i = 0; i < 12; ++i) {
            uint32_t const c = (random() & 1) ? astral(random) : basic(random);
            text.push_back(static_cast<wchar_t>(c));
            char cp[12];
            std::snprintf(cp, sizeof cp, "%X", c);
            codePoints.push_back(cp);
        }
        std::vector<unsigned char> bytes;
        mxfutil::externalize(text, bytes, true);
        EXPECT_EQ(st377({"utf16-decode", hex(bytes)}), codePoints);

        std::vector<std::string> args{"utf16-encode"};
        args.insert(args.end(), codePoints.begin(), codePoints.end());
        std::vector<std::string> const encoded = st377(args);
        ASSERT_EQ(encoded.size(), 1u);
        EXPECT_EQ(encoded[0], hex(bytes));
        std::wstring back;
        mxfutil::internalize(unhex(encoded[0]), back);
        EXPECT_EQ(back, text);
    }
}
