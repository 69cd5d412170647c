// The start inspection of a recording on small hand-made files: header partition, structural sets and
// the first content package, each case changing one thing.
#include <mxfutil/MxfUtil.h>

#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list)
        s += static_cast<char>(b);
    return s;
}

std::string big(uint64_t v, int n) {
    std::string s;
    for (int i = n - 1; i >= 0; --i)
        s += static_cast<char>(v >> (8 * i));
    return s;
}

std::string klv(std::string const& key, std::string const& value) {
    return key + "\x83" + big(value.size(), 3) + value;
}

std::string item(uint16_t tag, std::string const& value) {
    return big(tag, 2) + big(value.size(), 2) + value;
}

std::string const MpegLabel =
    bytes({0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x02, 0x0D, 0x01, 0x03, 0x01, 0x02, 0x04, 0x60, 0x01});
std::string const OP1a =
    bytes({0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0D, 0x01, 0x02, 0x01, 0x01, 0x01, 0x09, 0x00});

std::string headerPartition(int status, bool mpegLabel) {
    std::string value = std::string(64, '\0') + OP1a;
    std::vector<std::string> labels = {bytes(
        {0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0D, 0x01, 0x03, 0x01, 0x02, 0x06, 0x03, 0x00})};
    if (mpegLabel)
        labels.push_back(MpegLabel);
    value += big(labels.size(), 4) + big(16, 4);
    for (auto const& l : labels)
        value += l;
    return klv(bytes({0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x01, 0x0D, 0x01, 0x02, 0x01, 0x01, 0x02,
                      status, 0x00}),
               value);
}

std::string set(int kind, std::string const& items) {
    return klv(bytes({0x06, 0x0E, 0x2B, 0x34, 0x02, 0x53, 0x01, 0x01, 0x0D, 0x01, 0x01, 0x01, 0x01, 0x01,
                      kind, 0x00}),
               std::string(20, '\0').substr(0, 0) + item(0x3C0A, std::string(16, '\x01')) + items);
}

std::string timecodeComponent(uint64_t start, bool drop) {
    return set(0x14,
               item(0x1501, big(start, 8)) + item(0x1502, big(30, 2)) + item(0x1503, big(drop ? 1 : 0, 1)));
}

std::string track(uint32_t numerator, uint32_t denominator) {
    return set(0x3B, item(0x4B01, big(numerator, 4) + big(denominator, 4)));
}

// A system item: bitmap, rate byte, and (with the user stamp bit) hours, minutes, seconds, frames.
std::string systemItem(int bitmap, int rate, int h, int m, int s, int f) {
    std::string value(57, '\0');
    value[0] = static_cast<char>(bitmap);
    value[1] = static_cast<char>(rate);
    value[40] = '\x81';
    value[41] = static_cast<char>(f);
    value[42] = static_cast<char>(s);
    value[43] = static_cast<char>(m);
    value[44] = static_cast<char>(h);
    return klv(bytes({0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x01, 0x0D, 0x01, 0x03, 0x01, 0x04, 0x01,
                      0x01, 0x00}),
               value);
}

std::string picture(std::size_t n) {
    return klv(bytes({0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0D, 0x01, 0x03, 0x01, 0x15, 0x01,
                      0x05, 0x00}),
               std::string(n, '\x55'));
}

std::string sound() {
    return klv(bytes({0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0D, 0x01, 0x03, 0x01, 0x16, 0x04,
                      0x03, 0x00}),
               std::string(32, '\0'));
}

struct Inspection {
    int result = -2;
    cmn::timecode actual, declared;
    std::streamoff systemItem = -1;
};

class FirstTC : public ::testing::Test {
protected:
    Inspection inspect(std::string const& content) {
        std::filesystem::path const path = root.root() / "f.mxf";
        testing_support::TempRootGuard::writeFile(path, content);
        auto stream = boost::make_shared<std::fstream>(path, std::ios::in | std::ios::binary);
        Inspection i;
        std::streampos at = -1;
        MxfUtil util;
        i.result = util.getFirstTC(stream, i.actual, i.declared, at);
        i.systemItem = at;
        return i;
    }
    testing_support::TempRootGuard root;
};

TEST_F(FirstTC, DeclaredAgainstCarried) {
    std::string const head = headerPartition(4, true) + timecodeComponent(1078920, true) + track(30000, 1001);
    std::string const package = systemItem(0x10, 7, 0x01, 0x00, 0x00, 0x40) + picture(64) + sound();
    Inspection const i = inspect(head + package + package);
    ASSERT_EQ(i.result, 0);
    EXPECT_EQ(i.systemItem, static_cast<std::streamoff>(head.size()));
    EXPECT_EQ(i.declared.get_frame(), 1078920); // 10:00:00;00
    EXPECT_TRUE(i.declared.get_mode().get_drop());
    EXPECT_EQ(i.declared.get_mode().scale, 1001);
    EXPECT_EQ(i.actual.get_frame(), 107892); // 01:00:00;00 in 30 drop
    EXPECT_TRUE(i.actual.get_mode().get_drop());
    EXPECT_EQ(i.actual.get_mode().scale, 1001);
    EXPECT_EQ(i.actual.get_mode().mode->fps, 30);
}

TEST_F(FirstTC, AgreementOfTheHeaderSets) {
    struct Case {
        char const* name;
        std::string sets;
        int frame; // -1: declared invalid
    };
    Case const cases[] = {
        {"two components alike",
         timecodeComponent(900, false) + timecodeComponent(900, false) + track(30000, 1001), 900},
        {"three alike",
         timecodeComponent(5, false) + timecodeComponent(5, false) + timecodeComponent(5, false) +
             track(30000, 1001) + track(30000, 1001),
         5},
        {"different starts",
         timecodeComponent(900, false) + timecodeComponent(901, false) + track(30000, 1001), -1},
        {"different, then alike again",
         timecodeComponent(900, false) + timecodeComponent(901, false) + timecodeComponent(900, false) +
             track(30000, 1001),
         -1},
        {"different drop flags",
         timecodeComponent(900, false) + timecodeComponent(900, true) + track(30000, 1001), -1},
        {"no timecode component", track(30000, 1001), -1},
        {"no timeline track", timecodeComponent(900, false), -1},
        {"sound track at 48000/1", timecodeComponent(900, false) + track(30000, 1001) + track(48000, 1), -1},
    };
    for (Case const& c : cases) {
        Inspection const i =
            inspect(headerPartition(4, true) + c.sets + systemItem(0x10, 7, 0, 0, 0, 0) + picture(8));
        ASSERT_EQ(i.result, 0) << c.name;
        EXPECT_EQ(i.declared.get_frame(), c.frame) << c.name;
    }
}

TEST_F(FirstTC, RateOfTheFirstSystemItem) {
    struct Case {
        int rateByte;
        int fps; // of the carried timecode's mode
        int scale;
    };
    Case const cases[] = {{2, 24, 1000},  {3, 24, 1001},  {4, 25, 1000}, {7, 30, 1001},
                          {10, 50, 1000}, {13, 60, 1001}, {99, 24, 1000}};
    for (Case const& c : cases) {
        Inspection const i = inspect(headerPartition(4, true) + timecodeComponent(0, false) + track(25, 1) +
                                     systemItem(0x10, c.rateByte, 0, 0, 1, 0) + picture(8));
        ASSERT_EQ(i.result, 0) << c.rateByte;
        ASSERT_NE(i.actual.get_mode().mode, nullptr) << c.rateByte;
        EXPECT_EQ(i.actual.get_mode().mode->fps, c.fps) << c.rateByte;
        EXPECT_EQ(i.actual.get_mode().scale, c.scale) << c.rateByte;
        EXPECT_EQ(i.actual.get_frame(), c.fps) << c.rateByte; // 00:00:01:00
    }
}

TEST_F(FirstTC, WhereTheMpegVideoIsFound) {
    std::string const sets = timecodeComponent(0, false) + track(25, 1);
    struct Case {
        char const* name;
        std::string content;
        int result;
    };
    Case const cases[] = {
        {"open header, picture element",
         headerPartition(1, false) + sets + systemItem(0x10, 10, 0, 0, 0, 0) + picture(8), 0},
        {"label in the closed header",
         headerPartition(4, true) + sets + systemItem(0x10, 10, 0, 0, 0, 0) + sound(), 0},
        {"no MPEG video", headerPartition(4, false) + sets + systemItem(0x10, 10, 0, 0, 0, 0) + sound(), -1},
        {"cut inside the first picture",
         headerPartition(1, false) + sets + systemItem(0x10, 10, 1, 2, 3, 4) + picture(4096).substr(0, 40),
         0},
        {"cut inside the first picture's key",
         headerPartition(1, false) + sets + systemItem(0x10, 10, 1, 2, 3, 4) + picture(4096).substr(0, 10),
         -1},
        {"empty file", "", -1},
    };
    for (Case const& c : cases)
        EXPECT_EQ(inspect(c.content).result, c.result) << c.name;

    // Without the user stamp bit the carried timecode is 00:00:00:00.
    Inspection const unstamped =
        inspect(headerPartition(4, true) + sets + systemItem(0x00, 10, 1, 2, 3, 4) + picture(8));
    ASSERT_EQ(unstamped.result, 0);
    EXPECT_EQ(unstamped.actual.get_frame(), 0);

    MxfUtil util;
    cmn::timecode a, d;
    std::streampos at;
    EXPECT_EQ(util.getFirstTC(nullptr, a, d, at), -1);
}

} // namespace
