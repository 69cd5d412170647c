// Seeded mutations of the fixtures' header metadata through the reader, the primer and local-set
// parser and the value decoders. In the sanitizer build every allocation is capped, so a size taken
// from the file that reserves more than the bytes present justify ends the run.
#include "KitDump.h"
#include <wtqx/ValueEncodings.h>

#include <wtqx/util/assertion.h>

#include <random>

using namespace kittest;

namespace {

std::string const Fixtures = MXFKIT_FIXTURES;

class CountingCollector : public MXFMetadataHandler {
public:
    std::vector<MXFPrimedSet> sets;
    std::size_t primerEntries = 0;
    void startMetadata() override {}
    void endMetadata() override {}
    void primer(MXFPrimer const& entries) override { primerEntries = entries.size(); }
    bool wantsPrimedSet(KLVKey const&, unsigned long) override { return true; }
    void primedSet(MXFPrimedSet const& s) override { sets.push_back(s); }
};

// The file up to the end of its header metadata, and where the primer pack starts.
struct Header {
    std::string bytes;
    std::size_t primerAt = 0;
};

Header headerOf(std::string const& name) {
    std::string const path = Fixtures + "/" + name + ".mxf";
    std::string const file = readFile(path);
    Header h;
    bool inHeader = false;
    for (std::string const& line : only(kitDump(path), "E")) {
        std::istringstream fields(line);
        std::string kind, k;
        std::size_t offset = 0;
        fields >> kind >> offset >> k;
        KLVKey const key = kittest::key(k);
        bool const localSet = key[4] == 2 && (key[5] & 7) == 3;
        if (key == labels::PrimerPackKey && !inHeader) {
            inHeader = true;
            h.primerAt = offset;
        } else if (inHeader && !localSet && key != labels::FillItemKey) {
            h.bytes = file.substr(0, offset);
            return h;
        }
    }
    h.bytes = file;
    return h;
}

enum class Outcome { completed, parseError, noPrimer };

struct ParseRun {
    Outcome outcome = Outcome::completed;
    CountingCollector collector;
    RecordingErrorHandler errors;
};

void parseHeader(std::string const& data, bool seekable, ParseRun& run) {
    MXFMetadataParser parser(run.collector);
    parser.setErrorHandler(&run.errors);
    GenericKLVReader reader(&parser);
    reader.setErrorHandler(&run.errors);
    PipeBuf pipe(data);
    std::istringstream string(data);
    std::istream pipeStream(&pipe);
    std::istream& in = seekable ? static_cast<std::istream&>(string) : pipeStream;
    try {
        reader.read(in);
    } catch (KLVElement::parse_error const&) {
        run.outcome = Outcome::parseError;
    } catch (util::assertion_failure const& e) {
        // A primer pack whose key was damaged leaves the sets without a primer.
        ASSERT_STREQ(e.what(), "assertion failure: before primed set");
        run.outcome = Outcome::noPrimer;
    }
    // Every value decoder over every value: each either decodes or refuses.
    for (MXFPrimedSet const& s : run.collector.sets)
        for (auto const& p : s.properties) {
            auto attempt = [&](auto value) {
                try {
                    mxfutil::internalize(p.second, value);
                } catch (util::assertion_failure const&) {
                }
            };
            attempt(std::vector<KLVKey>());
            attempt(std::vector<MXFUID>(0, MXFUID(std::array<unsigned char, 16>{})));
            attempt(std::vector<unsigned int>());
            attempt(std::vector<unsigned char>());
            attempt(std::wstring());
            attempt(UMID());
            attempt(RGBALayout());
        }
}

} // namespace

class HeaderMutations : public ::testing::TestWithParam<std::string> {};

TEST_P(HeaderMutations, EndInAReportOrAParseError) {
    Header const header = headerOf(GetParam());
    ASSERT_GT(header.bytes.size(), header.primerAt + 1000);
    std::mt19937 random(0x4D5846u + static_cast<unsigned>(GetParam().size()));
    std::size_t const span = header.bytes.size() - header.primerAt;
    static uint32_t const interesting[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0u, 0x10000u, 0x12u, 0x83u};
    int const cases = 1500;
    int outcomes[3] = {0, 0, 0};
    for (int i = 0; i < cases; ++i) {
        std::string data = header.bytes;
        int const mutations = 1 + static_cast<int>(random() % 6);
        for (int m = 0; m < mutations; ++m) {
            std::size_t const at = header.primerAt + random() % span;
            switch (random() % 4) {
            case 0:
                data[at] = static_cast<char>(random());
                break;
            case 1:
                data[at] = static_cast<char>(data[at] ^ (1 << (random() % 8)));
                break;
            case 2: {
                uint32_t const v = interesting[random() % (sizeof interesting / sizeof interesting[0])];
                for (int b = 0; b < 4 && at + b < data.size(); ++b)
                    data[at + b] = static_cast<char>(v >> (24 - 8 * b));
                break;
            }
            default:
                data.resize(at); // cut short
                break;
            }
        }
        ParseRun run;
        parseHeader(data, i % 4 != 0, run);
        ++outcomes[static_cast<int>(run.outcome)];
        EXPECT_EQ(run.errors.started, run.errors.ended);
        if (run.outcome == Outcome::parseError) {
            EXPECT_FALSE(run.errors.reports.empty() || run.errors.reports.back().kind != 'F');
        }
        if (HasFailure())
            FAIL() << "case " << i;
    }
    EXPECT_EQ(outcomes[0] + outcomes[1] + outcomes[2], cases);
    EXPECT_GT(outcomes[0], 0);
    EXPECT_GT(outcomes[1], 0);
}

INSTANTIATE_TEST_SUITE_P(Files, HeaderMutations, ::testing::Values("mpeg2", "h264", "d10"),
                         [](auto const& info) { return info.param; });

TEST(HeaderMutations, HugeCountsAreReportedAndLaterSetsStillRead) {
    Header const header = headerOf("mpeg2");
    ParseRun clean;
    parseHeader(header.bytes, true, clean);
    ASSERT_EQ(clean.outcome, Outcome::completed);
    ASSERT_GT(clean.collector.sets.size(), 5u);

    // Primer count 0x7FFFFFFF.
    std::string primer = header.bytes;
    unsigned char const lengthByte = static_cast<unsigned char>(primer[header.primerAt + 16]);
    std::size_t const countAt = header.primerAt + 16 + (lengthByte < 0x80 ? 1 : (lengthByte & 0x7F) + 1);
    primer.replace(countAt, 4, bytesOf("7FFFFFFF"));
    ParseRun r1;
    parseHeader(primer, true, r1);
    EXPECT_EQ(r1.outcome, Outcome::completed);
    ASSERT_FALSE(r1.errors.reports.empty());
    EXPECT_EQ(r1.errors.reports[0].text, "invalid primer value - assertion failure: valid external length");
    EXPECT_EQ(r1.collector.primerEntries, 123u); // the format primer stands in
    EXPECT_EQ(r1.collector.sets.size(), clean.collector.sets.size());

    // A batch of one 16-byte item whose count says 0xFFFFFFFF.
    std::string batch = header.bytes;
    std::size_t const at = batch.find(bytesOf("0018 00000001 00000010"), header.primerAt);
    ASSERT_NE(at, std::string::npos);
    batch.replace(at + 2, 4, bytesOf("FFFFFFFF"));
    ParseRun r2;
    parseHeader(batch, true, r2);
    EXPECT_EQ(r2.outcome, Outcome::completed);
    EXPECT_EQ(r2.collector.sets.size(), clean.collector.sets.size());
    int found = 0;
    for (MXFPrimedSet const& s : r2.collector.sets)
        for (auto const& p : s.properties)
            if (p.second.size() == 24 && hex(p.second).substr(0, 16) == "FFFFFFFF00000010") {
                ++found;
                std::vector<KLVKey> keys;
                try {
                    mxfutil::internalize(p.second, keys);
                    ADD_FAILURE() << "decoded";
                } catch (util::assertion_failure const& e) {
                    EXPECT_STREQ(e.what(), "assertion failure: valid external length");
                }
            }
    EXPECT_EQ(found, 1);
}
