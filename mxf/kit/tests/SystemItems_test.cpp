// The SDTI-CP and disc-proxy system items: their bytes on the wire, the parsers' order checks and
// reports, and a round trip through the muxer's coders, the KLV reader and the splitter.
#include <wtqx/GenericKLVWriter.h>
#include "KLVReader.h"
#include <fixtures/mxf/KitTestSupport.h>
#include "MXFGCMuxer.h"
#include "MXFGCSplitter.h"
#include <wtqx/MXFSystemItems.h>
#include "ReaderLabels.h"

#include <wtqx/util/assertion.h>

#include <gtest/gtest.h>

#include <sstream>

using namespace kittest;

namespace {

// Collects what a system coder is asked to write.
class SystemCapture : public MXFGCSystemHandler {
public:
    // One line per element: "set" or "pack", the dotted key, then the contents in hexadecimal.
    std::vector<std::string> events;
    // The answer given to a coder that asks whether an element is wanted. Setting it to false
    // shows that the coder then writes nothing.
    bool want = true;
    bool wantsSystemElement(KLVKey const&) override { return want; }
    void localSetElement(KLVKey const& key, MXFGCLocalItems const& items) override {
        std::string s = "set " + key.toString();
        // Tags print as two bytes, high byte first, so 0x83 appears as "0083:" followed by the
        // value. SDTIRecorder below prints the low byte only.
        for (auto const& i : items)
            s += " " + hexByte(static_cast<unsigned char>(i.first >> 8)) +
                 hexByte(static_cast<unsigned char>(i.first)) + ":" + hex(i.second);
        events.push_back(s);
    }
    void fixedPackElement(KLVKey const& key, std::vector<unsigned char> const& value) override {
        events.push_back("pack " + key.toString() + " " + hex(value));
    }
    // Variable packs leave no event, so a test that uses this class would not notice one.
    void variablePackElement(KLVKey const&, std::vector<std::vector<unsigned char>> const&) override {}
};

// Turns the calls of the SDTI-CP parser into text lines, so that a test can compare content and
// order in one step.
class SDTIRecorder : public MXFSDTICPSystemHandler {
public:
    std::vector<std::string> events;
    void systemMetadata(MXFSDTICPSystemMetadata const& m) override {
        // The bitmap is in hexadecimal, continuity count and channel handle in decimal: "system 4D
        // 1 0" is bitmap 0x4D, count 1, channel 0.
        events.push_back("system " + hexByte(m.systemMetadataBitmap) + " " +
                         std::to_string(m.continuityCount) + " " + std::to_string(m.channelHandle));
    }
    // Shared by the four metadata callbacks, which differ only in the word in front. A set with
    // one item 0x83 holding a zero byte gives "package 83:00"; one without items gives just the
    // word.
    void items(char const* kind, MXFGCLocalItems const& items) {
        std::string s = kind;
        for (auto const& i : items)
            s += " " + hexByte(static_cast<unsigned char>(i.first)) + ":" + hex(i.second);
        events.push_back(s);
    }
    void packageMetadata(MXFGCLocalItems const& i) override { items("package", i); }
    void pictureMetadata(MXFGCLocalItems const& i) override { items("picture", i); }
    void soundMetadata(MXFGCLocalItems const& i) override { items("sound", i); }
    void dataMetadata(MXFGCLocalItems const& i) override { items("data", i); }
    void controlElement(unsigned int type, std::vector<unsigned char> const& data) override {
        events.push_back("control " + hexByte(static_cast<unsigned char>(type)) + ":" + hex(data));
    }
};

// A pack for tests in which only the bitmap and the continuity count matter; the fields not set
// here keep the defaults of the struct.
MXFSDTICPSystemMetadata packOf(unsigned char bitmap, uint16_t continuity = 0) {
    MXFSDTICPSystemMetadata m;
    m.systemMetadataBitmap = bitmap;
    m.contentPackageRate = 0x04;
    m.continuityCount = continuity;
    return m;
}

TEST(SDTICP, PackValueInWireOrder) {
    MXFSDTICPSystemMetadata m;
    m.systemMetadataBitmap = 0x4C;
    m.contentPackageRate = 0x04;
    m.contentPackageType = 0;
    // The four bytes of channel handle and continuity count all differ, so swapped fields or a
    // wrong byte order would change the expected text.
    m.channelHandle = 0x0102;
    m.continuityCount = 0x0304;
    m.label = key("06.0E.2B.34.04.01.01.01.0D.01.03.01.02.01.01.01");
    // Marks the first byte of one time stamp and the last byte of the other, which pins both ends
    // of the area they fill.
    m.creationDateTimeStamp[0] = 0x81;
    m.userDateTimeStamp[16] = 0x99;
    SystemCapture capture;
    MXFSDTICPSystemCoder coder(capture);
    coder.systemMetadata(m);
    ASSERT_EQ(capture.events.size(), 1u);
    // Seven bytes of bitmap, rate, type, channel handle and continuity count come first, then the
    // 16-byte label. Each time stamp takes 17 bytes: 81 and 16 zero bytes, then 16 zero bytes and
    // 99.
    std::string const expected = "pack " + labels::SDTICPSystemMetadataPackKey.toString() +
                                 " 4C040001020304" + "060E2B34040101010D01030102010101" + "81" +
                                 std::string(32, '0') + std::string(32, '0') + "99";
    EXPECT_EQ(capture.events[0], expected);
    // And back.
    auto const bytes = codeSDTICPSystemMetadata(m);
    // 7 + 16 + 2 * 17 = 57 bytes.
    ASSERT_EQ(bytes.size(), 57u);
    auto const back = parseSDTICPSystemMetadata(bytes);
    EXPECT_EQ(back.channelHandle, 0x0102);
    EXPECT_EQ(back.continuityCount, 0x0304);
    EXPECT_EQ(back.userDateTimeStamp, m.userDateTimeStamp);
    // The length has to match exactly: one byte less is refused, and so is one byte more.
    std::vector<unsigned char> shortValue(bytes.begin(), bytes.end() - 1);
    EXPECT_THROW(parseSDTICPSystemMetadata(shortValue), util::assertion_failure);
    std::vector<unsigned char> longValue = bytes;
    longValue.push_back(0);
    EXPECT_THROW(parseSDTICPSystemMetadata(longValue), util::assertion_failure);
}

TEST(SDTICP, CoderKeysCarryKindAndItemCount) {
    SystemCapture capture;
    MXFSDTICPSystemCoder coder(capture);
    // The last two key bytes carry the kind and the number of items: package metadata with two
    // items ends in 02.02.
    coder.packageMetadata({{0x83, {1}}, {0x88, {2}}});
    // A set without items is still written, with a count of 00.
    coder.soundMetadata({});
    // For a control element the type becomes the item's tag, here 0005, and the last key byte
    // stays 00 although there is one item.
    coder.controlElement(0x05, {7, 7});
    EXPECT_EQ(capture.events,
              (std::vector<std::string>{"set 06.0E.2B.34.02.43.01.01.0D.01.03.01.04.01.02.02 0083:01 0088:02",
                                        "set 06.0E.2B.34.02.43.01.01.0D.01.03.01.04.01.04.00",
                                        "set 06.0E.2B.34.02.63.01.01.0D.01.03.01.04.01.06.00 0005:0707"}));
    // The earlier events are removed first, so the check below sees only what is written after the
    // refusal.
    capture.events.clear();
    capture.want = false;
    coder.packageMetadata({});
    coder.systemMetadata(packOf(0));
    EXPECT_TRUE(capture.events.empty());
}

// One step of a parser script: a pack, a set (kind byte 14, count byte 15) or a control set.
struct Step {
    char what; // 'P' pack, 'S' metadata set, 'C' control set
    // Used by packs only.
    unsigned char bitmap;
    // Kind and count go into the key of a metadata set; packs and control sets ignore them.
    unsigned char kind;
    unsigned char count;
    // The number of items actually passed. It is separate from count, so a case can make the key
    // and the contents disagree.
    std::size_t items;
};

// A script with the recorder lines and the error handler texts it must produce, both in order.
struct ParserCase {
    char const* name;
    std::vector<Step> steps;
    std::vector<std::string> events;
    std::vector<std::string> reports;
};

// The bitmaps 0x4C and 0x4D differ in the lowest bit, and the cases show that this bit announces a
// control element. Most faults are reported while the data is still passed on: a second package
// set arrives twice and gives an error. An unknown set kind or a control set without items gives a
// report and no event. With two control items only the first is delivered. A missing system pack
// is reported once, not again for the next set.
std::vector<ParserCase> parserCases() {
    return {
        {"PackageAndControl",
         {{'P', 0x4D, 0, 0, 0}, {'S', 0, 2, 1, 1}, {'C', 0, 6, 0, 1}},
         {"system 4D 0 0", "package 83:00", "control 83:00"},
         {}},
        {"BlockCountWrong",
         {{'P', 0x4C, 0, 0, 0}, {'S', 0, 2, 3, 2}},
         {"system 4C 0 0", "package 83:00 84:01"},
         {"W incorrect SDTI-CP package metadata block count"}},
        {"TwoPackageSets",
         {{'P', 0x4C, 0, 0, 0}, {'S', 0, 2, 1, 1}, {'S', 0, 2, 1, 1}, {'S', 0, 3, 1, 1}},
         {"system 4C 0 0", "package 83:00", "package 83:00", "picture 83:00"},
         {"E unexpected extra SDTI-CP package metadata"}},
        {"AnnouncedControlMissing",
         {{'P', 0x4D, 0, 0, 0}, {'S', 0, 4, 1, 1}, {'P', 0x4C, 0, 0, 0}},
         {"system 4D 0 0", "sound 83:00", "system 4C 0 0"},
         {"E missing SDTI-CP control data"}},
        {"SetBeforeAnyPack",
         {{'S', 0, 5, 1, 1}, {'S', 0, 5, 1, 1}},
         {"data 83:00", "data 83:00"},
         {"E missing SDTI-CP system metadata", "E unexpected extra SDTI-CP data metadata"}},
        {"ControlNotAnnounced",
         {{'P', 0x4C, 0, 0, 0}, {'C', 0, 6, 0, 1}},
         {"system 4C 0 0", "control 83:00"},
         {"E unexpected SDTI-CP control data"}},
        {"ControlBeforeAnyPack",
         {{'C', 0, 6, 0, 1}},
         {"control 83:00"},
         {"E missing SDTI-CP system metadata", "E unexpected SDTI-CP control data"}},
        {"ControlWithTwoItems",
         {{'P', 0x4D, 0, 0, 0}, {'C', 0, 6, 0, 2}},
         {"system 4D 0 0", "control 83:00"},
         {"E incorrect SDTI-CP control data block count"}},
        {"ControlWithoutItems",
         {{'P', 0x4D, 0, 0, 0}, {'C', 0, 6, 0, 0}},
         {"system 4D 0 0"},
         {"E incorrect SDTI-CP control data block count"}},
        {"UnknownSetKind",
         {{'P', 0x4C, 0, 0, 0}, {'S', 0, 7, 1, 1}},
         {"system 4C 0 0"},
         {"E invalid SDTI-CP system element - 06.0E.2B.34.02.43.01.01.0D.01.03.01.04.01.07.01"}},
    };
}

// Holds no state; each case builds its own recorder and parser in the test body.
class SDTICPParsing : public ::testing::TestWithParam<ParserCase> {};

TEST_P(SDTICPParsing, OrderChecks) {
    ParserCase const& c = GetParam();
    SDTIRecorder recorder;
    RecordingErrorHandler errors;
    MXFSDTICPSystemParser parser(recorder);
    parser.setErrorHandler(&errors);
    // Replays the script on a single parser, because the order checks depend on what came before.
    for (Step const& s : c.steps) {
        if (s.what == 'P') {
            ASSERT_TRUE(parser.wantsSystemElement(labels::SDTICPSystemMetadataPackKey));
            parser.fixedPackElement(labels::SDTICPSystemMetadataPackKey,
                                    codeSDTICPSystemMetadata(packOf(s.bitmap)));
            continue;
        }
        // The control key is fixed, while a metadata set's key is built from the step, including a
        // count that may be wrong on purpose.
        KLVKey k =
            s.what == 'C' ? labels::SDTICPControlElementKey : labels::sdtiCPMetadataSetKey(s.kind, s.count);
        MXFGCLocalItems items;
        // Items get tags from 0x83 upwards and their index as value, so two of them read "83:00
        // 84:01" in the expected events.
        for (std::size_t i = 0; i < s.items; ++i)
            items.emplace_back(0x83 + i, std::vector<unsigned char>{static_cast<unsigned char>(i)});
        parser.localSetElement(k, items);
    }
    // Whole lists are compared, so an extra, missing or reordered line fails the case.
    EXPECT_EQ(recorder.events, c.events);
    EXPECT_EQ(errors.texts(), c.reports);
}

INSTANTIATE_TEST_SUITE_P(Cases, SDTICPParsing, ::testing::ValuesIn(parserCases()),
                         [](::testing::TestParamInfo<ParserCase> const& i) {
                             // The case name becomes part of the test name, so it must be unique
                             // and consist of letters, digits and underscores.
                             return std::string(i.param.name);
                         });

TEST(SDTICP, KeysTheParserRefuses) {
    SDTIRecorder recorder;
    RecordingErrorHandler errors;
    MXFSDTICPSystemParser parser(recorder);
    parser.setErrorHandler(&errors);
    KLVKey const other = key("06.0E.2B.34.02.53.01.01.0D.01.03.01.14.02.01.00");
    // A foreign key is turned down with a report and without an exception, so a reader can go on
    // with the next element.
    EXPECT_FALSE(parser.wantsSystemElement(other));
    EXPECT_EQ(errors.texts(),
              std::vector<std::string>{"E invalid SDTI-CP system element - " + other.toString()});
    EXPECT_EQ(errors.reports[0].code, labels::SDTICPElementInvalid);
    // The eighth byte is 05 here instead of 01 and the key is still accepted, so that byte does
    // not decide.
    EXPECT_TRUE(parser.wantsSystemElement(key("06.0E.2B.34.02.43.01.05.0D.01.03.01.04.01.02.09")));
    // Handing over the refused element all the same breaks the calling rules, and that throws
    // instead of being reported.
    EXPECT_THROW(parser.fixedPackElement(other, {}), util::assertion_failure);
    EXPECT_THROW(parser.variablePackElement(other, {}), util::assertion_failure);
}

TEST(SDTICP, RoundTripThroughTheSplitter) {
    // Coded as the muxer does, read as the reader does: the control element's 4-byte item length
    // and a 70,000-byte control value survive.
    std::vector<unsigned char> control(70000);
    // The pattern repeats only every 256 bytes, so lost or shifted bytes would show. The size is
    // above 65,535 and so does not fit a 2-byte length.
    for (std::size_t i = 0; i < control.size(); ++i)
        control[i] = static_cast<unsigned char>(i * 7);
    std::ostringstream out;
    {
        GenericKLVWriter writer(out);
        writer.startStream(true);
        MXFGCSystemCoder system(writer);
        MXFSDTICPSystemCoder coder(system);
        // Two content packages with continuity counts 0 and 1. Bitmap 0x4D announces the control
        // element that ends each of them, so the parser has nothing to report.
        for (uint16_t n = 0; n < 2; ++n) {
            coder.systemMetadata(packOf(0x4D, n));
            coder.packageMetadata({{0x83, std::vector<unsigned char>(32, 0x11)}});
            coder.controlElement(0x02, control);
        }
        writer.endStream(false);
    }
    SDTIRecorder recorder;
    RecordingErrorHandler errors;
    // The chain is built from its end: recorder, parser, splitter, reader. Each is handed to the
    // next by reference or pointer and has to outlive it.
    MXFSDTICPSystemParser parser(recorder);
    parser.setErrorHandler(&errors);
    // Only the system handler is given, as the stream holds no other kind of element.
    MXFGCSplitter splitter(nullptr, &parser, nullptr);
    splitter.setErrorHandler(&errors);
    GenericKLVReader reader(&splitter);
    std::istringstream in(out.str());
    reader.read(in);
    // One handler serves splitter and parser, so an empty list means that neither complained.
    EXPECT_EQ(errors.texts(), std::vector<std::string>{});
    // Three events for each of the two packages.
    ASSERT_EQ(recorder.events.size(), 6u);
    EXPECT_EQ(recorder.events[0], "system 4D 0 0");
    EXPECT_EQ(recorder.events[1], "package 83:" + hex(std::vector<unsigned char>(32, 0x11)));
    EXPECT_EQ(recorder.events[2], "control 02:" + hex(control));
    // The count of 1 shows that this line comes from the second package.
    EXPECT_EQ(recorder.events[3], "system 4D 1 0");
}

// ---- disc proxy ---------------------------------------------------------------------------------

class ProxyRecorder : public MXFZKProxySystemHandler {
public:
    std::vector<std::string> events;
    // Records the frame count in decimal and then each timecode in hexadecimal, separated by
    // spaces, so an item without timecodes gives the number alone.
    void proxySystemItem(unsigned int frameCount,
                         std::vector<std::vector<unsigned char>> const& timecodes) override {
        std::string s = std::to_string(frameCount);
        for (auto const& t : timecodes)
            s += " " + hex(t);
        events.push_back(s);
    }
};

TEST(ZKProxy, CodedItemBytes) {
    std::ostringstream out;
    {
        GenericKLVWriter writer(out);
        writer.startStream(true);
        MXFGCSystemCoder system(writer);
        MXFZKProxySystemCoder coder(system);
        coder.proxySystemItem(2, {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}});
        writer.endStream(false);
    }
    std::string const bytes = out.str();
    // Tag 0101 with length 4 holds the frame count 2. Tag 0102 has length 0x18 = 24: the item
    // count 2, the item size 8 and two timecodes of 8 bytes.
    std::string const value =
        "01010004 00000002 01020018 00000002 00000008 0102030405060708 090A0B0C0D0E0F10";
    // After the 16-byte key come 83 and the 3-byte length 0x24 = 36, which is 8 bytes for the
    // first item and 28 for the second, tags and lengths included.
    EXPECT_EQ(hex(bytes),
              hex(std::string(reinterpret_cast<char const*>(labels::ZKProxySystemItemKey.data()), 16)) +
                  "83000024" + hex(bytesOf(value)));
    SystemCapture capture;
    MXFZKProxySystemCoder direct(capture);
    // A timecode that is not 8 bytes long is refused when coding.
    EXPECT_THROW(direct.proxySystemItem(1, {{1, 2, 3}}), util::assertion_failure);
}

// The items of one proxy set and what the parser must make of them. There is one event per case,
// as the set is passed on even when parts of it are faulty.
struct ProxyCase {
    char const* name;
    MXFGCLocalItems items;
    std::string event;
    std::vector<std::string> reports;
};

// Big-endian, as on the wire: 1 gives 00 00 00 01.
std::vector<unsigned char> u32(uint32_t v) {
    return {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
            static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
}

// Builds a batch whose stated count and item size are independent of the bytes that follow, so
// that a header can contradict its data. The data runs A0, A1, A2 and so on, which shows in an
// event where each timecode was taken from.
std::vector<unsigned char> batch(uint32_t count, uint32_t size, std::size_t bytes) {
    std::vector<unsigned char> b = u32(count);
    auto const s = u32(size);
    b.insert(b.end(), s.begin(), s.end());
    for (std::size_t i = 0; i < bytes; ++i)
        b.push_back(static_cast<unsigned char>(0xA0 + i));
    return b;
}

// Of 10-byte items the first 8 bytes are used and the rest skipped, so the second timecode starts
// at AA. Items of 6 bytes are too short, and a count of 0xFFFFFFFF exceeds the 16 bytes present;
// both fail the read. With a repeated frame count the first value, 1, stays. A missing item gives
// its own error without an additional warning about inconsistent counts.
std::vector<ProxyCase> proxyCases() {
    return {
        {"Consistent", {{0x0101, u32(1)}, {0x0102, batch(1, 8, 8)}}, "1 A0A1A2A3A4A5A6A7", {}},
        {"InconsistentCount",
         {{0x0101, u32(3)}, {0x0102, batch(2, 8, 16)}},
         "3 A0A1A2A3A4A5A6A7 A8A9AAABACADAEAF",
         {"W inconsistent frameCount and timecodes"}},
        {"FrameCountMissing", {{0x0102, batch(1, 8, 8)}}, "0 A0A1A2A3A4A5A6A7", {"E missing frameCount"}},
        {"TimecodesMissing", {{0x0101, u32(1)}}, "1", {"E missing timecodes"}},
        {"ItemSizeTen",
         {{0x0101, u32(2)}, {0x0102, batch(2, 10, 20)}},
         "2 A0A1A2A3A4A5A6A7 AAABACADAEAFB0B1",
         {}},
        {"ItemSizeSix",
         {{0x0101, u32(2)}, {0x0102, batch(2, 6, 12)}},
         "2",
         // A value that failed counts as read, and as empty.
         {"E invalid timecodes value - assertion failure: valid external length",
          "W inconsistent frameCount and timecodes"}},
        {"CountBeyondTheBytes",
         {{0x0101, u32(2)}, {0x0102, batch(0xFFFFFFFF, 8, 16)}},
         "2",
         // A value that failed counts as read, and as empty.
         {"E invalid timecodes value - assertion failure: valid external length",
          "W inconsistent frameCount and timecodes"}},
        {"FrameCountWrongSize",
         {{0x0101, {1, 2}}, {0x0102, batch(0, 8, 0)}},
         "0",
         {"E invalid frameCount value - assertion failure: successful get()"}},
        {"RepeatedFrameCount",
         {{0x0101, u32(1)}, {0x0101, u32(5)}, {0x0102, batch(1, 8, 8)}},
         "1 A0A1A2A3A4A5A6A7",
         {"E unexpected repeated frameCount"}},
        {"UnknownTag",
         {{0x0101, u32(0)}, {0x0103, {1}}, {0x0102, batch(0, 8, 0)}},
         "0",
         {"W unrecognized ZKProxy metadata item - 01.03"}},
    };
}

class ZKProxyParsing : public ::testing::TestWithParam<ProxyCase> {};

TEST_P(ZKProxyParsing, ReportsAndPassesOn) {
    ProxyCase const& c = GetParam();
    ProxyRecorder recorder;
    RecordingErrorHandler errors;
    MXFZKProxySystemParser parser(recorder);
    parser.setErrorHandler(&errors);
    ASSERT_TRUE(parser.wantsSystemElement(labels::ZKProxySystemItemKey));
    parser.localSetElement(labels::ZKProxySystemItemKey, c.items);
    // Exactly one event is expected, whatever was reported.
    EXPECT_EQ(recorder.events, std::vector<std::string>{c.event});
    EXPECT_EQ(errors.texts(), c.reports);
}

INSTANTIATE_TEST_SUITE_P(Cases, ZKProxyParsing, ::testing::ValuesIn(proxyCases()),
                         [](::testing::TestParamInfo<ProxyCase> const& i) {
                             return std::string(i.param.name);
                         });

TEST(ZKProxy, ParserRefusals) {
    ProxyRecorder recorder;
    RecordingErrorHandler errors;
    MXFZKProxySystemParser parser(recorder);
    parser.setErrorHandler(&errors);
    EXPECT_FALSE(parser.wantsSystemElement(labels::SDTICPSystemMetadataPackKey));
    EXPECT_EQ(errors.texts(), std::vector<std::string>{"E invalid ZKProxy system element - " +
                                                       labels::SDTICPSystemMetadataPackKey.toString()});
    EXPECT_EQ(errors.reports[0].code, labels::ZKProxyElementInvalid);
    // The parser checks the key again here, so skipping the question above does not get a foreign
    // set through.
    EXPECT_THROW(parser.localSetElement(labels::SDTICPSystemMetadataPackKey, {}), util::assertion_failure);
    // Even under the right key only a local set is accepted; both pack forms throw.
    EXPECT_THROW(parser.fixedPackElement(labels::ZKProxySystemItemKey, {}), util::assertion_failure);
    EXPECT_THROW(parser.variablePackElement(labels::ZKProxySystemItemKey, {}), util::assertion_failure);
    // Without an error handler, reports are dropped and the item still passes.
    MXFZKProxySystemParser quiet(recorder);
    quiet.localSetElement(labels::ZKProxySystemItemKey, {});
    // An item without contents arrives as zero frames and no timecodes. The recorder is shared
    // with the first parser, so the last event is the one to look at.
    EXPECT_EQ(recorder.events.back(), "0");
}

} // namespace
