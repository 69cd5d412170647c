// Seeded mutations of ffmpeg's files read whole through the sequential reader, with the generic-
// container splitter, the SDTI-CP parser (or the D-10 parser) and the index parser behind it. Every
// case ends normally or with an exception the reader reports; none crashes or reserves what the
// bytes present do not justify (the sanitizer build caps allocations at 64 MiB).
#include <fixtures/mxf/KitTestSupport.h>
#include "MXFD10Essence.h"
#include "MXFGCSplitter.h"
#include <wtqx/MXFIndex.h>
#include "MXFReader.h"
#include <wtqx/MXFSystemItems.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

using namespace kittest;

namespace {

struct Quiet : DullMXFGCStructureHandler,
               MXFGCEssenceHandler,
               MXFSDTICPSystemHandler,
               MXFIndexHandler,
               MXFD10EssenceHandler {
    std::size_t seen = 0;
    using DullMXFGCStructureHandler::startEssence;
    void endEssence() override {}
    bool wantsEssence(KLVKey const&, unsigned long, unsigned char*&) override { return true; }
    void pictureElement(KLVKey const&, unsigned char const*, unsigned long n) override { seen += n; }
    void soundElement(KLVKey const&, unsigned char const*, unsigned long n) override { seen += n; }
    void dataElement(KLVKey const&, unsigned char const*, unsigned long n) override { seen += n; }
    void compoundElement(KLVKey const&, unsigned char const*, unsigned long n) override { seen += n; }
    void changeBERLengthForm(unsigned char) override {}
    void systemMetadata(MXFSDTICPSystemMetadata const&) override { ++seen; }
    void packageMetadata(MXFGCLocalItems const& i) override { seen += i.size(); }
    void pictureMetadata(MXFGCLocalItems const&) override {}
    void soundMetadata(MXFGCLocalItems const&) override {}
    void dataMetadata(MXFGCLocalItems const&) override {}
    void controlElement(unsigned int, std::vector<unsigned char> const& d) override { seen += d.size(); }
    void startIndex() override {}
    void endIndex() override {}
    void handle(MXFIndexTableSegment const& s) override { seen += s.indexEntryArray.size(); }
    void startEssence() override {} // one endEssence serves both interfaces
    void systemItem(MXFSDTICPSystemMetadata const&, MXFGCLocalItems const&) override {}
    void pictureItem(unsigned char const*, unsigned long n) override { seen += n; }
    void soundItem(unsigned char const*, unsigned long n) override { seen += n; }
};

// Where structure lives: the partition packs and what follows them.
std::vector<std::size_t> partitionOffsets(std::string const& file) {
    std::vector<std::size_t> out;
    std::string const prefix("\x06\x0E\x2B\x34\x02\x05\x01\x01\x0D\x01\x02\x01\x01", 13);
    for (std::size_t at = file.find(prefix); at != std::string::npos; at = file.find(prefix, at + 1))
        out.push_back(at);
    return out;
}

class ReaderMutations : public ::testing::TestWithParam<std::string> {};

TEST_P(ReaderMutations, EndNormallyOrWithAReportedException) {
    std::string const original = readFileBytes(std::string(MXFKIT_FIXTURES) + "/" + GetParam());
    ASSERT_GT(original.size(), 10000u);
    std::vector<std::size_t> const packs = partitionOffsets(original);
    ASSERT_FALSE(packs.empty());
    bool const d10 = GetParam().rfind("d10", 0) == 0;
    std::mt19937 random(0x524452u + static_cast<unsigned>(original.size()));
    int const cases = 250;
    int ended = 0, thrown = 0;
    for (int i = 0; i < cases; ++i) {
        // Mutate a window that holds structure: the header, or around one partition pack.
        std::size_t const around = random() % 2 ? 0 : packs[random() % packs.size()];
        std::size_t const from = around > 256 ? around - 256 : 0;
        std::size_t const length = std::min<std::size_t>(original.size() - from, 8192);
        std::string window = mutate(original.substr(from, length), random);
        std::string data = original.substr(0, from) + window + original.substr(from + length);
        if (i % 7 == 0)
            data = std::string(random() % 3000, char(random())) + data;

        Quiet quiet;
        MXFGCSplitter gc(&quiet, nullptr, &quiet);
        MXFSDTICPSystemParser system(quiet);
        gc.setSystemHandler(&system);
        MXFD10EssenceParser d10Parser(quiet);
        MXFIndexParser index(quiet);
        RecordingErrorHandler errors;
        gc.setErrorHandler(&errors);
        system.setErrorHandler(&errors);
        index.setErrorHandler(&errors);
        MXFReader reader;
        reader.setErrorHandler(&errors);
        reader.setIndexHandler(&index);
        if (d10)
            reader.setEssenceHandler(&d10Parser);
        else
            reader.setEssenceHandler(&gc);

        PipeBuf pipe(data);
        std::istringstream seekable(data);
        std::istream piped(&pipe);
        std::istream& in = i % 4 == 3 ? piped : static_cast<std::istream&>(seekable);
        try {
            reader.read(in);
            ++ended;
        } catch (std::exception const&) {
            ++thrown;
        }
    }
    EXPECT_EQ(ended + thrown, cases);
    // Some cases must get through, or the mutations would only test the first check.
    EXPECT_GT(ended, 0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ReaderMutations,
                         ::testing::Values("mpeg2.mxf", "h264.mxf", "d10.mxf", "dropframe.mxf"),
                         [](::testing::TestParamInfo<std::string> const& i) {
                             return i.param.substr(0, i.param.find('.'));
                         });

} // namespace
