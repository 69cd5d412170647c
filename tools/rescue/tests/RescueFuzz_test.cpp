// The salvage tool's parsers on bytes from outside: the end scan and the random index check on
// hand-made ends, then seeded mutations of a recording through the KLV walker, the start inspection,
// the end scan and the random index check. Every case ends with a result; none crashes or reserves
// memory the bytes present do not justify (the sanitizer build caps allocations at 64 MiB).
#include <fixtures/mxf/ToolTestSupport.h>

#include <mxfutil/MxfKlvParser.h>
#include <mxfutil/MxfUtil.h>
#include <rescue/Rescue.h>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace tooltest;

std::string const Footer("\x06\x0E\x2B\x34\x02\x05\x01\x01\x0D\x01\x02\x01\x01\x04\x04\x00", 16);
std::string const Index("\x06\x0E\x2B\x34\x02\x53\x01\x01\x0D\x01\x02\x01\x01\x10\x01\x00", 16);
std::string const RandomIndex("\x06\x0E\x2B\x34\x02\x05\x01\x01\x0D\x01\x02\x01\x01\x11\x01\x00", 16);

class Scratch : public ::testing::Test {
protected:
    void SetUp() override {
        std::string base = (fs::temp_directory_path() / "rescue-fuzz.XXXXXX").string();
        ASSERT_NE(mkdtemp(base.data()), nullptr);
        dir = base;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    boost::shared_ptr<std::fstream> file(std::string const& bytes) {
        writeAll(dir / "f.mxf", bytes);
        return boost::make_shared<std::fstream>(dir / "f.mxf", std::ios::in | std::ios::binary);
    }
    fs::path dir;
};

// A footer pack, an index segment and a random index pack whose length reaches `ripEnd` bytes
// beyond the pack's own length byte.
std::string end(uint32_t ripLength) {
    std::string s = Footer + std::string("\x83\x00\x00\x10", 4) + std::string(16, '\0');
    s += Index + std::string("\x83\x00\x00\x08", 4) + std::string(8, '\0');
    s += RandomIndex + std::string("\x83", 1);
    s += static_cast<char>(ripLength >> 16);
    s += static_cast<char>(ripLength >> 8);
    s += static_cast<char>(ripLength);
    return s;
}

TEST_F(Scratch, EndScanClassifiesTheEnd) {
    struct Case {
        char const* name;
        std::string bytes;
        int result;
    };
    std::string const body(8192, '\x11');
    Case const cases[] = {
        {"complete", body + end(12) + std::string(12, '\0'), 0},
        {"one byte more", body + end(12) + std::string(13, '\0'), 1},
        {"random index short of the end", body + end(13) + std::string(12, '\0'), 1},
        {"no footer", body + std::string(100, '\0'), 1},
        {"at most 4096 bytes", std::string(4096, '\0'), -1},
        {"footer straddling a block", std::string(4096 + 4090, '\x22') + end(12) + std::string(12, '\0'), 0},
    };
    for (Case const& c : cases) {
        auto f = file(c.bytes);
        std::streamoff cut = -5;
        EXPECT_EQ(cut_broken_frame(*f, &cut, 0), c.result) << c.name;
    }
}

TEST_F(Scratch, RandomIndexCheck) {
    struct Case {
        char const* name;
        std::string bytes;
        int result;
    };
    Case const cases[] = {
        {"ends the file", RandomIndex + std::string("\x83\x00\x00\x04", 4) + "abcd", 0},
        {"one length byte", RandomIndex + std::string("\x81\x04", 2) + "abcd", 0},
        // The first byte's low five bits count the length bytes, whatever its form.
        {"short form read as a count", RandomIndex + "\x01\x04" + "abcd", 0},
        {"one byte short", RandomIndex + std::string("\x83\x00\x00\x05", 4) + "abcd", 1},
        {"one byte over", RandomIndex + std::string("\x83\x00\x00\x03", 4) + "abcd", 1},
        {"length beyond any file", RandomIndex + "\x88\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 1},
        {"no length bytes", RandomIndex + std::string("\x80", 1), -1},
        {"nine length bytes", RandomIndex + std::string("\x89", 1) + std::string(9, '\0'), -1},
        {"cut in its length", RandomIndex + std::string("\x84\x00", 2), -1},
        {"nothing after the key", RandomIndex, -1},
    };
    for (Case const& c : cases) {
        auto f = file(c.bytes);
        EXPECT_EQ(validate_random_index(*f, 0), c.result) << c.name;
    }
}

TEST_F(Scratch, SeededMutationsOfARecording) {
    fs::path const recording = Recordings::get().complete(60);
    std::string const original = readAll(recording);
    ASSERT_GT(original.size(), 200000u);
    // The start (header, first content packages) and the end (footer, index, random index) of it.
    std::string const sample = original.substr(0, 98304) + original.substr(original.size() - 16384);
    std::mt19937 random(20261218);
    int const rounds = 300;
    for (int round = 0; round < rounds; ++round) {
        std::string bytes = sample;
        int const changes = 1 + static_cast<int>(random() % 16);
        for (int i = 0; i < changes; ++i) {
            std::size_t const at = random() % bytes.size();
            switch (random() % 4) {
            case 0: // a byte
                bytes[at] = static_cast<char>(random());
                break;
            case 1: // a length byte made long
                bytes[at] = static_cast<char>(0x80 | (random() % 0x10));
                break;
            case 2: // cut
                bytes.resize(at);
                break;
            default: // a run of 0xFF
                for (std::size_t k = at; k < bytes.size() && k < at + 8; ++k)
                    bytes[k] = '\xFF';
                break;
            }
            if (bytes.empty())
                break;
        }
        writeAll(dir / "m.mxf", bytes);
        auto f = boost::make_shared<std::fstream>(dir / "m.mxf", std::ios::in | std::ios::binary);
        MxfKlvParser walker(f);
        unsigned char key[MxfKlvParser::KeyBufferSize];
        uint64_t length = 0;
        std::size_t steps = 0;
        for (bool more = walker.getFirstKey(key, &length); more && steps < 100000;
             more = walker.getNextKey(key, &length))
            ++steps;
        MxfUtil util;
        cmn::timecode actual, declared;
        std::streampos item = 0;
        int const inspected = util.getFirstTC(f, actual, declared, item);
        EXPECT_TRUE(inspected == 0 || inspected == -1);
        std::streamoff cut = 0;
        int const scan = cut_broken_frame(*f, &cut, inspected == 0 ? std::streamoff(item) : 0);
        EXPECT_TRUE(scan >= -1 && scan <= 1);
        for (int k = 0; k < 4; ++k)
            validate_random_index(*f, static_cast<std::streamoff>(random() % (bytes.size() + 32)));
    }
}

} // namespace
