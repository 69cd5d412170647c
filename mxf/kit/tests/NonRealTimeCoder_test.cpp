// The non-real-time metadata coder: value texts worked out by hand, the event sequence, and whole
// documents written as text and read back by xmllint and by Python's ElementTree against a small
// reference of its own.
#include <fixtures/mxf/KitTestSupport.h>
#include "NrtTextSupport.h"

#include "NonRealTimeFormat.h"

#include <wtqx/NonRealTimeMetadata.h>
#include <wtqx/util/assertion.h>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cstdio>
#include <fstream>
#include <locale>
#include <unistd.h>

namespace {

using nrttest::CommaNumbers;
using nrttest::failureOf;
using nrttest::TempFile;
using nrttest::writeText;

using kittest::runProgram;

// Builds the sample that nearly all tests start from: 29.97 interlaced MPEG-2 with drop frame.
// displaySize holds the height of one field when progressive is false, so 540 is written as 1080
// in the codec text. startTimecode 107892 is 30 * 3600 less the 108 numbers dropped in an hour,
// which is 01:00:00 exactly. Each call returns a new object, so a test can change its copy freely.
boost::shared_ptr<WTQXDefaultMetadata> mpeg2Metadata() {
    auto m = boost::make_shared<WTQXDefaultMetadata>();
    // 32 bytes is the length of a basic UMID, the kind the coder accepts; FailuresOfTheRecord
    // passes 64 to be refused. The fill gives 3, 10, 17 up to 220, so no two bytes are equal and a
    // swapped or lost byte would show.
    std::vector<unsigned char> umid(32);
    for (std::size_t i = 0; i < umid.size(); ++i)
        umid[i] = static_cast<unsigned char>(i * 7 + 3);
    m->materialPackageUID = UMID(umid);
    m->essenceFormat = ESSENCE_FORMAT_MPEG_ES;
    m->editRate = MXFRational{30000, 1001};
    m->progressive = false;
    m->dropFrame = true;
    m->bitRate = 35000000;
    m->displaySize = {1920, 540};
    m->profileAndLevel = 0x44;
    m->aspectRatio = MXFRational{16, 9};
    m->startTimecode = 107892;
    m->duration = 2;
    m->creationDate = MXFTimestamp(2013, 4, 5, 6, 7, 8, 0);
    // Equal dates keep the LastUpdate element out of the document. OptionalElementsFollowTheRecord
    // makes them differ to bring it back.
    m->lastModifiedDate = m->creationDate;
    m->channelCount = 2;
    m->quantizationBits = 24;
    // The rates and the channel status entries run parallel to channelCount, one per channel. A
    // test that raises channelCount must lengthen both, as AudioPortsCodecsAndRates does.
    m->audioSamplingRates = {MXFRational{48000, 1}, MXFRational{48000, 1}};
    m->fixedChannelStatusData.resize(2);
    return m;
}

// Sets only what a document needs, leaving the ports, key frame, title, description and user data
// at their defaults so that their elements stay out. masterMetadata is a shared pointer: tests
// cast it back to WTQXDefaultMetadata and change the object in place, and the unchecked static
// cast is valid because this function put that type there.
NonRealTimeMetadata baseRecord() {
    NonRealTimeMetadata record;
    record.lastUpdate = MXFTimestamp(2013, 4, 5, 6, 7, 9, 0);
    record.timeZone = "+09:00";
    record.masterMetadata = mpeg2Metadata();
    return record;
}

// Runs a new coder against a recorder in place of a text writer, so tests can check the order of
// the calls without depending on how the text is laid out.
std::vector<std::string> writeEvents(NonRealTimeMetadata const& record) {
    auto recorder = boost::make_shared<nrttest::EventRecorder>();
    createNonRealTimeMetadataCoder(recorder)->nonRealTimeMetadata(record);
    return recorder->events;
}

// Reduces the events to the qualified names of the started elements, in document order. A start
// event reads "startElement uri localName qName", so the part after the last space is the qName,
// with its prefix, as in lib:Alias. Nesting is lost, since end events are skipped.
std::vector<std::string> elementNames(std::vector<std::string> const& events) {
    std::vector<std::string> names;
    for (auto const& e : events)
        if (e.rfind("startElement ", 0) == 0)
            names.push_back(e.substr(e.rfind(' ') + 1));
    return names;
}

// ---- value texts ----

TEST(NonRealTimeAttributes, KeepTheFirstOfEachKeyInInsertionOrder) {
    // An attribute is refused if either its qName or its pair of uri and baseName is already in
    // the list, and the result then points at the entry in the way. The last insertion passes
    // because "x:b" is a new qName and ("urn:x", "b") a new pair, even though the baseName b is
    // already there.
    XMLAttributes attributes;
    attributes.push_back(XMLAttribute{"", "a", "a", "1"});
    attributes.push_back(XMLAttribute{"", "b", "b", "2"});
    auto clash = attributes.push_back(XMLAttribute{"urn:x", "c", "a", "3"}); // same qName
    EXPECT_FALSE(clash.second);
    EXPECT_EQ(clash.first->value, "1");
    EXPECT_FALSE(attributes.push_back(XMLAttribute{"", "b", "x:b", "4"}).second); // same (uri, baseName)
    EXPECT_TRUE(attributes.push_back(XMLAttribute{"urn:x", "b", "x:b", "5"}).second);
    ASSERT_EQ(attributes.size(), 3u);
    EXPECT_EQ(attributes[0].value, "1");
    EXPECT_EQ(attributes[1].value, "2");
    EXPECT_EQ(attributes[2].value, "5");
    auto const& byQName = attributes.get<XMLAttributeByQName>();
    EXPECT_EQ(byQName.find("x:b")->value, "5");
}

TEST(NonRealTimeValues, HalfPrecisionNumbersWithFiveDigits) {
    struct Row {
        unsigned sign, mantissa, exponent;
        char const* text;
    };
    // The expected texts follow from (1 + mantissa / 1024) * 2^(exponent - 15). For {0, 976, 24}
    // that is 2000 / 1024 * 512 = 1000, written "1000.0" to fill five significant digits. With
    // exponent 0 the leading 1 is absent and the value is mantissa * 2^-24, so mantissa 1 gives
    // 5.9605e-8. Zero keeps its sign, and the rows place the change to exponent notation somewhere
    // between 0.010002 and 1.0002e-4.
    Row const rows[] = {{0, 0, 15, "1.0000"},   {0, 0, 14, "0.50000"},    {0, 256, 16, "2.5000"},
                        {0, 976, 24, "1000.0"}, {0, 1023, 30, "65504"},   {0, 0, 0, "0.0000"},
                        {1, 0, 0, "-0.0000"},   {0, 654, 1, "1.0002e-4"}, {1, 0, 15, "-1.0000"},
                        {0, 1, 0, "5.9605e-8"}, {0, 0, 18, "8.0000"},     {0, 614, 11, "0.099976"},
                        {0, 287, 8, "0.010002"}};
    for (auto const& row : rows)
        EXPECT_EQ(nrt::formatHalf(row.sign, row.mantissa, row.exponent, 5), row.text) << row.text;
    // With one digit no decimal point is left behind.
    EXPECT_EQ(nrt::formatHalf(0, 0, 0, 1), "0");
    EXPECT_EQ(nrt::formatHalf(0, 0, 15, 1), "1");
    // Exponent 31 encodes infinity when the mantissa is 0 and NaN otherwise; both are refused, as
    // neither has a decimal text.
    EXPECT_EQ(failureOf([] { nrt::formatHalf(0, 0, 31, 5); }), "assertion failure: Binary16 is finite");
    EXPECT_EQ(failureOf([] { nrt::formatHalf(0, 1, 31, 5); }), "assertion failure: Binary16 is finite");
    EXPECT_EQ(failureOf([] { nrt::formatHalf(0, 0, 15, 0); }), "assertion failure: valid precision");
    EXPECT_EQ(failureOf([] { nrt::formatHalf(0, 0, 15, 7); }), "assertion failure: valid precision");
}

TEST(NonRealTimeValues, TimeAddressesAndFrameRates) {
    struct Row {
        MXFRational rate;
        bool drop;
        std::uint32_t count;
        char const* text;
    };
    // The text holds frames, seconds, minutes and hours, two digits each, in that order. Count
    // 111694 at 30 is 108000 + 3600 + 90 + 4, so 01:02:03:04 becomes "04030201". Drop frame adds
    // 40 to the frames byte. At 50 and 60 two pictures share one frame number, and the second is
    // marked by an 80 in the seconds byte for base 30 but in the hours byte for base 25. A count
    // past one day wraps: 25 * 86400 + 26 leaves one second and one frame.
    Row const rows[] = {{{30000, 1001}, true, 107892, "40000001"},
                        {{30000, 1001}, true, 107893, "41000001"},
                        {{60000, 1001}, false, 1, "00800000"},
                        {{50, 1}, false, 1, "00000080"},
                        {{30, 1}, false, 111694, "04030201"},
                        {{25, 1}, false, 25 * 86400 + 26, "01010000"},
                        {{24, 1}, false, 0, "00000000"}};
    for (auto const& row : rows)
        EXPECT_EQ(nrt::formatLTC(row.rate, row.drop, row.count), row.text) << row.text;
    // Rates above 30 are halved, and the 1001 rates are taken to the whole number above, so 59.94
    // counts in 30 and 23.98 in 24.
    EXPECT_EQ(nrt::timecodeBase({60000, 1001}), 30);
    EXPECT_EQ(nrt::timecodeBase({50, 1}), 25);
    EXPECT_EQ(nrt::timecodeBase({24000, 1001}), 24);

    // Interlaced rates are given in fields, twice the editRate: 25 becomes "50i" and 30000/1001
    // becomes "59.94i". Fractions are rounded to two decimals, while whole rates have none.
    EXPECT_EQ(nrt::formatFrameRate({24000, 1001}, true), "23.98p");
    EXPECT_EQ(nrt::formatFrameRate({25, 1}, false), "50i");
    EXPECT_EQ(nrt::formatFrameRate({30000, 1001}, false), "59.94i");
    EXPECT_EQ(nrt::formatFrameRate({60000, 1001}, true), "59.94p");
    EXPECT_EQ(nrt::formatFrameRate({48, 1}, true), "48p");
    // The last timestamp field, 249, is cut off and does not round the seconds up. Years are
    // padded to four digits, and an empty time zone adds no suffix.
    EXPECT_EQ(nrt::formatDateTime(MXFTimestamp(2013, 4, 5, 6, 7, 8, 249), "+09:00"),
              "2013-04-05T06:07:08+09:00");
    EXPECT_EQ(nrt::formatDateTime(MXFTimestamp(987, 12, 31, 23, 59, 59, 0), ""), "0987-12-31T23:59:59");
}

TEST(NonRealTimeValues, VideoCodecNamesOfEveryFamily) {
    struct Row {
        char const* name;
        // Changes a fresh mpeg2Metadata, so a row lists just the fields that differ from it, and
        // whatever it leaves alone, such as bitRate 35000000, still counts.
        std::function<void(WTQXDefaultMetadata&)> set;
        char const* text;
    };
    Row const rows[] = {
        {"D-10", [](WTQXDefaultMetadata& m) { m.essenceFormat = 0, m.bitRate = 50000000; }, "QVZ50"},
        {"DV 411",
         [](WTQXDefaultMetadata& m) {
             // Subsampling is the horizontal then the vertical divisor of the chroma: {4, 1} is
             // written 411, {2, 2} is 420, and {2, 1} and {1, 1} below become 422 and 444.
             m.essenceFormat = 1, m.bitRate = 25000000, m.subsampling = {4, 1};
         },
         "DV25DATA_411"},
        {"DV 420",
         [](WTQXDefaultMetadata& m) {
             m.essenceFormat = 1, m.bitRate = 25000000, m.subsampling = {2, 2};
         },
         "DV25DATA_420"},
        {"MPEG-2", [](WTQXDefaultMetadata&) {}, "MPEG2HD35_1920_1080_MP@HL"},
        {"MPEG-2 422 720p",
         [](WTQXDefaultMetadata& m) {
             // A progressive height is written as it stands, so 720 is not doubled. The CBR mark
             // goes with the bit rate: 50 carries it here, while the 35 of the row above does not.
             m.bitRate = 50000000, m.displaySize = {1280, 720}, m.progressive = true,
             m.profileAndLevel = 0x82;
         },
         "MPEG2HD50CBR_1280_720_422P@HL"},
        {"MPEG-4 studio RGB12",
         [](WTQXDefaultMetadata& m) {
             // essenceFormat stays at the MPEG value of the base sample, so mpeg4StudioProfile
             // alone moves the name from the MPEG-2 family to this one. SQ or HQ depends on
             // bitRate together with editRate: 360000000 at 24000/1001 is SQ, and 750000000 at 25
             // in the next row is HQ.
             m.mpeg4StudioProfile = true, m.editRate = {24000, 1001}, m.progressive = true,
             m.displaySize = {1920, 1080}, m.bitRate = 360000000, m.subsampling = {1, 1},
             m.rgbPictureEssence = true, m.componentDepth = 12;
         },
         "MPEG4SStP_SQ_1920_1080_444RGB12"},
        {"MPEG-4 studio 422",
         [](WTQXDefaultMetadata& m) {
             m.mpeg4StudioProfile = true, m.editRate = {25, 1}, m.progressive = false,
             m.displaySize = {1920, 540}, m.bitRate = 750000000, m.subsampling = {2, 1},
             m.componentDepth = 10;
         },
         "MPEG4SStP_HQ_1920_1080_422"},
        {"proxy", [](WTQXDefaultMetadata& m) { m.essenceFormat = 3; }, "ZK-SubStream"},
        {"RAW Z83 HFR",
         [](WTQXDefaultMetadata& m) {
             m.essenceFormat = 4, m.displaySize = {4096, 2160}, m.profileAndLevel = 0x302;
         },
         "Z83RAWHFRSQ_4096_2160"},
        {"RAW Z81",
         [](WTQXDefaultMetadata& m) {
             m.essenceFormat = 4, m.displaySize = {3840, 2160}, m.profileAndLevel = 0x411;
         },
         "Z81RAWHQ_3840_2160"},
        {"AVC intra class 100",
         [](WTQXDefaultMetadata& m) {
             m.essenceFormat = 5, m.progressive = true, m.displaySize = {1920, 1080},
             m.profileAndLevel = (122 << 8) | 41, m.profileConstraint = 0x10, m.bitRate = 100000000;
         },
         "AVC100CBG_1920_1080_H422IP@L41"},
        {"AVC long GOP",
         [](WTQXDefaultMetadata& m) {
             // A whole level loses its zero, so 40 becomes "L4" while 41 above becomes "L41". At
             // this bit rate the name carries no rate at all.
             m.essenceFormat = 5, m.progressive = false, m.displaySize = {1920, 540},
             m.profileAndLevel = (100 << 8) | 40, m.bitRate = 25000000;
         },
         "AVC_1920_1080_HP@L4"},
    };
    for (auto const& row : rows) {
        auto m = mpeg2Metadata();
        row.set(*m);
        EXPECT_EQ(nrt::formatVideoCodec(*m), row.text) << row.name;
    }
}

TEST(NonRealTimeValues, VideoCodecFailures) {
    struct Row {
        std::function<void(WTQXDefaultMetadata&)> set;
        char const* text;
    };
    // A row has to get past the checks that come before the one it names, so the order of the
    // checks in formatVideoCodec matters here. Changing a default in mpeg2Metadata can make a row
    // stop at a different check.
    Row const rows[] = {
        {[](WTQXDefaultMetadata& m) { m.essenceFormat = 0, m.bitRate = 20000000; }, "valid D-10 bitRate"},
        {[](WTQXDefaultMetadata& m) { m.essenceFormat = 1, m.bitRate = 50000000; }, "valid DV bitRate"},
        {[](WTQXDefaultMetadata& m) {
             // 25000000 is an accepted DV rate, so the chroma check is the one that fails; the
             // sample's own 35000000 must not get in the way.
             m.essenceFormat = 1, m.bitRate = 25000000, m.subsampling = {2, 1};
         },
         "valid DV subsampling"},
        {[](WTQXDefaultMetadata& m) { m.bitRate = 36000000; }, "supported MPEG HD bitRate"},
        {[](WTQXDefaultMetadata& m) { m.profileAndLevel = 0x48; }, "supported profileAndLevel"},
        {[](WTQXDefaultMetadata& m) {
             // The size is checked before the rate: bitRate is still 35000000, which the next row
             // shows to be unsupported, yet the message is about displaySize.
             m.mpeg4StudioProfile = true, m.displaySize = {720, 288};
         },
         "supported MPEG-4 SStP displaySize"},
        {[](WTQXDefaultMetadata& m) { m.mpeg4StudioProfile = true; },
         "supported MPEG-4 SStP bitRate/editRate"},
        {[](WTQXDefaultMetadata& m) {
             // Size, rate and editRate are a valid HQ set here, so that only the 4:2:0 subsampling
             // is left to refuse.
             m.mpeg4StudioProfile = true, m.editRate = {25, 1}, m.bitRate = 750000000, m.subsampling = {2, 2};
         },
         "valid subsampling/chroma"},
        {[](WTQXDefaultMetadata& m) { m.essenceFormat = 4, m.profileAndLevel = 0x511; },
         "valid QiraRawProfileAndLevel"},
        {[](WTQXDefaultMetadata& m) { m.essenceFormat = 4, m.profileAndLevel = 0x351; },
         "valid QiraRawProfileAndLevel"},
        {[](WTQXDefaultMetadata& m) { m.essenceFormat = 5, m.profileAndLevel = (77 << 8) | 40; },
         "valid AVC profile"},
        {[](WTQXDefaultMetadata& m) { m.essenceFormat = 6; }, "valid essence format"},
        {[](WTQXDefaultMetadata& m) { m.essenceFormat = -1; }, "valid essence format"},
    };
    for (auto const& row : rows) {
        auto m = mpeg2Metadata();
        row.set(*m);
        EXPECT_EQ(failureOf([&] { nrt::formatVideoCodec(*m); }),
                  std::string("assertion failure: ") + row.text);
    }
}

// ---- events ----

TEST(NonRealTimeCoder, MasterMetadataAloneGivesTheFixedTree) {
    auto const events = writeEvents(baseRecord());
    // The string nrt hides the namespace of the same name, but a name in front of :: is looked up
    // among namespaces and types only, so nrt::LIB_NAMESPACE still compiles.
    std::string const nrt = nrt::NRT_NAMESPACE, lib = nrt::LIB_NAMESPACE;
    // Stops the test before events[3] or end() - 4 could reach outside a short list.
    ASSERT_GE(events.size(), 7u);
    EXPECT_EQ(events[0], "startDocument");
    // The default prefix is empty, hence the two spaces here and the space at the end of
    // "endPrefixMapping " below. Mappings are closed in the reverse of the order in which they
    // were opened.
    EXPECT_EQ(events[1], "startPrefixMapping  " + nrt);
    EXPECT_EQ(events[2], "startPrefixMapping lib " + lib);
    EXPECT_EQ(events[3], "startElement " + nrt + " NonRealTimeMeta NonRealTimeMeta");
    std::vector<std::string> const tail(events.end() - 4, events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"endElement " + nrt + " NonRealTimeMeta NonRealTimeMeta",
                                              "endPrefixMapping lib", "endPrefixMapping ", "endDocument"}));
    // Two LtcChange elements stand for the first and last frame of a duration of 2, and two
    // AudioRecPort elements for the two channels.
    EXPECT_EQ(elementNames(events),
              (std::vector<std::string>{"NonRealTimeMeta", "TargetMaterial", "Duration", "LtcChangeTable",
                                        "LtcChange", "LtcChange", "CreationDate", "VideoFormat", "VideoFrame",
                                        "VideoLayout", "AudioFormat", "AudioRecPort", "AudioRecPort"}));
}

TEST(NonRealTimeCoder, OptionalElementsFollowTheRecord) {
    NonRealTimeMetadata record = baseRecord();
    auto m = boost::static_pointer_cast<WTQXDefaultMetadata>(record.masterMetadata);
    m->lastModifiedDate.quarterMilliseconds = 1; // a difference the text does not show still counts
    record.hasKeyFrame = true;
    record.keyFrame = 12;
    record.hasVideoRecPort = true;
    record.videoRecPort = 9;
    record.creatorName = "cam op";
    // An alias without a title still needs its parent, so Title is written with an empty usAscii
    // attribute.
    record.titleAlias = "alias";
    record.description = "d";
    // An empty value does not remove the entry: Meta is written with content="".
    record.userDescriptiveMetadata = {{"k", ""}};
    EXPECT_EQ(elementNames(writeEvents(record)), (std::vector<std::string>{"NonRealTimeMeta",
                                                                           "TargetMaterial",
                                                                           "Duration",
                                                                           "LtcChangeTable",
                                                                           "LtcChange",
                                                                           "LtcChange",
                                                                           "CreationDate",
                                                                           "LastUpdate",
                                                                           "KeyFrame",
                                                                           "VideoFormat",
                                                                           "VideoRecPort",
                                                                           "VideoFrame",
                                                                           "VideoLayout",
                                                                           "AudioFormat",
                                                                           "AudioRecPort",
                                                                           "AudioRecPort",
                                                                           "Creator",
                                                                           "Title",
                                                                           "lib:Alias",
                                                                           "Description",
                                                                           "UserDescriptiveMetadata",
                                                                           "Meta"}));
    std::string const text = writeText(record);
    EXPECT_NE(text.find("<Title usAscii=\"\">"), std::string::npos);
    EXPECT_NE(text.find("<Meta name=\"k\" content=\"\"/>"), std::string::npos);
}

TEST(NonRealTimeCoder, DurationDecidesTheTimeCodeEntries) {
    struct Row {
        std::int64_t duration;
        std::vector<std::string> entries;
    };
    // Frame numbers start at 0, so duration 3 ends at frame 2, whose time address is 42000001.
    // With duration 1 the first frame is also the last, and the single entry has status "end".
    // Zero and negative durations give no last frame, so the entry stays "increment" and no end
    // follows.
    Row const rows[] = {
        {1, {"frameCount=\"0\" value=\"40000001\" status=\"end\""}},
        {0, {"frameCount=\"0\" value=\"40000001\" status=\"increment\""}},
        {-1, {"frameCount=\"0\" value=\"40000001\" status=\"increment\""}},
        {3,
         {"frameCount=\"0\" value=\"40000001\" status=\"increment\"",
          "frameCount=\"2\" value=\"42000001\" status=\"end\""}},
    };
    for (auto const& row : rows) {
        NonRealTimeMetadata record = baseRecord();
        boost::static_pointer_cast<WTQXDefaultMetadata>(record.masterMetadata)->duration = row.duration;
        std::string const text = writeText(record);
        EXPECT_NE(text.find("<Duration value=\"" + std::to_string(row.duration) + "\"/>"), std::string::npos);
        std::vector<std::string> found;
        // The space after LtcChange keeps LtcChangeTable from matching. 11 is the length of
        // "<LtcChange ", so each piece holds just the attributes up to the closing "/>".
        for (std::size_t at = text.find("<LtcChange "); at != std::string::npos;
             at = text.find("<LtcChange ", at + 1))
            found.push_back(text.substr(at + 11, text.find("/>", at) - at - 11));
        EXPECT_EQ(found, row.entries) << row.duration;
    }
}

TEST(NonRealTimeCoder, AudioPortsCodecsAndRates) {
    NonRealTimeMetadata record = baseRecord();
    auto m = boost::static_pointer_cast<WTQXDefaultMetadata>(record.masterMetadata);
    m->channelCount = 4;
    // 96000/2 is reduced to 48000. A zero numerator or denominator means no usable rate, and the
    // samplingRate attribute is left out without a failure.
    m->audioSamplingRates = {{48000, 1}, {96000, 2}, {0, 1}, {48000, 0}};
    m->fixedChannelStatusData.resize(4);
    // Non-PCM audio is recognised from the first channel status byte of its own channel, so only
    // CH2 becomes NonLPCM24.
    m->fixedChannelStatusData[1].bytes[0] = 0x03;
    // Ports are matched to channels by position: 1 is AES-EBU and 5 is SDI. CH3 and CH4 have no
    // entry and fall back to MXF.
    record.audioRecPorts = {1, 5};
    std::string const text = writeText(record);
    EXPECT_NE(
        text.find(
            "<AudioFormat numOfChannel=\"4\">"
            "<AudioRecPort port=\"AES-EBU\" audioCodec=\"LPCM24\" trackDst=\"CH1\" samplingRate=\"48000\"/>"
            "<AudioRecPort port=\"SDI\" audioCodec=\"NonLPCM24\" trackDst=\"CH2\" samplingRate=\"48000\"/>"
            "<AudioRecPort port=\"MXF\" audioCodec=\"LPCM24\" trackDst=\"CH3\"/>"
            "<AudioRecPort port=\"MXF\" audioCodec=\"LPCM24\" trackDst=\"CH4\"/></AudioFormat>"),
        std::string::npos)
        << text;
}

TEST(NonRealTimeCoder, FailuresOfTheRecord) {
    struct Row {
        std::function<void(NonRealTimeMetadata&, WTQXDefaultMetadata&)> set;
        char const* text;
    };
    // Values are chosen close to accepted ones: status 2 and video port 9 are written by other
    // tests, while 3 and 10 fail. 44101/2 is 22050.5, a rate that no whole number can express,
    // unlike the 96000/2 that passes above.
    Row const rows[] = {
        {[](NonRealTimeMetadata&, WTQXDefaultMetadata& m) {
             m.materialPackageUID = UMID(std::vector<unsigned char>(64));
         },
         "basic UMID"},
        {[](NonRealTimeMetadata& r, WTQXDefaultMetadata&) {
             r.hasTargetMaterialStatus = true, r.targetMaterialStatus = 3;
         },
         "valid TargetMaterialStatus"},
        {[](NonRealTimeMetadata& r, WTQXDefaultMetadata&) { r.hasVideoRecPort = true, r.videoRecPort = 10; },
         "valid VideoPort"},
        {[](NonRealTimeMetadata& r, WTQXDefaultMetadata&) { r.audioRecPorts = {-1}; }, "valid AudioPort"},
        {[](NonRealTimeMetadata&, WTQXDefaultMetadata& m) { m.quantizationBits = 20; }, "valid audioCodec"},
        {[](NonRealTimeMetadata&, WTQXDefaultMetadata& m) {
             m.audioSamplingRates[0] = {44101, 2};
         },
         "integer audio sampling rate"},
    };
    for (auto const& row : rows) {
        NonRealTimeMetadata record = baseRecord();
        row.set(record, *boost::static_pointer_cast<WTQXDefaultMetadata>(record.masterMetadata));
        EXPECT_EQ(failureOf([&] { writeText(record); }), std::string("assertion failure: ") + row.text);
    }
    // Without master metadata nothing is sent at all.
    auto recorder = boost::make_shared<nrttest::EventRecorder>();
    NonRealTimeMetadata empty;
    EXPECT_EQ(failureOf([&] { createNonRealTimeMetadataCoder(recorder)->nonRealTimeMetadata(empty); }),
              "assertion failure: master metadata is present");
    EXPECT_TRUE(recorder->events.empty());
}

// One writer and one coder serve both documents. The second must equal the text from a fresh pair,
// so no text, open element or prefix mapping of the failed document may carry over into it.
TEST(NonRealTimeCoder, AFailedDocumentDoesNotSpoilTheNext) {
    auto writer = boost::make_shared<nrttest::TextWriter>();
    auto coder = createNonRealTimeMetadataCoder(writer);
    NonRealTimeMetadata bad = baseRecord();
    bad.hasVideoRecPort = true;
    bad.videoRecPort = 42;
    EXPECT_NE(failureOf([&] { coder->nonRealTimeMetadata(bad); }), "no failure");
    coder->nonRealTimeMetadata(baseRecord());
    EXPECT_EQ(writer->text, writeText(baseRecord()));
}

TEST(NonRealTimeCoder, TextsDoNotFollowTheProcessLocale) {
    NonRealTimeMetadata record = baseRecord();
    record.masterMetadata = boost::make_shared<WTQXDefaultMetadata>(*mpeg2Metadata());
    auto m = boost::static_pointer_cast<WTQXDefaultMetadata>(record.masterMetadata);
    // These values give numbers a locale could alter: 23.98 and 12.5 have a decimal point, and
    // 123456 is long enough for digit grouping.
    m->editRate = {24000, 1001};
    m->dropFrame = false;
    m->progressive = true;
    m->displaySize = {1920, 1080};
    m->bitRate = 12500000;
    m->duration = 123456;
    std::string const classic = writeText(record);
    // Streams take the global locale at the time they are created, so the second writeText runs
    // wholly under the changed one. The old locale is put back before the checks so that later
    // tests do not inherit it.
    std::locale const previous = std::locale::global(std::locale(std::locale::classic(), new CommaNumbers));
    std::string const comma = writeText(record);
    std::locale::global(previous);
    EXPECT_EQ(classic, comma);
    // Comparing the two texts would not notice a mistake common to both, so the expected forms are
    // also looked up.
    EXPECT_NE(classic.find("formatFps=\"23.98p\""), std::string::npos);
    EXPECT_NE(classic.find("<Duration value=\"123456\"/>"), std::string::npos);
    EXPECT_NE(classic.find("videoCodec=\"MPEG2HD12.5CBR_1920_1080_MP@HL\""), std::string::npos);
}

// ---- whole documents read by independent parsers ----

TEST(NonRealTimeCoder, DocumentsReadByXmllintAndElementTree) {
    struct Row {
        char const* name;
        std::function<void(NonRealTimeMetadata&, WTQXDefaultMetadata&)> set;
    };
    Row const rows[] = {
        {"29.97i drop frame", [](NonRealTimeMetadata&, WTQXDefaultMetadata&) {}},
        {"59.94p across midnight",
         [](NonRealTimeMetadata& r, WTQXDefaultMetadata& m) {
             m.editRate = {60000, 1001}, m.progressive = true, m.displaySize = {1280, 720};
             // A 59.94 drop frame day has 2 * 24 * 107892 = 5178816 pictures. Starting at 5178815,
             // the last of them, the clip passes midnight after one picture.
             m.bitRate = 50000000, m.profileAndLevel = 0x82, m.startTimecode = 5178815, m.duration = 4;
             r.timeZone = "Z";
         }},
        {"50p without drop frame",
         [](NonRealTimeMetadata& r, WTQXDefaultMetadata& m) {
             m.editRate = {50, 1}, m.progressive = true, m.dropFrame = false, m.displaySize = {1920, 1080};
             m.essenceFormat = 5, m.profileAndLevel = (110 << 8) | 42, m.bitRate = 50000000;
             // An odd start falls on the second picture of a frame pair, so the first time address
             // already needs the field mark.
             m.startTimecode = 1, m.duration = 1000;
             r.timeZone = "";
         }},
        {"25i D-10 with markup",
         [](NonRealTimeMetadata& r, WTQXDefaultMetadata& m) {
             // 90000 is 25 * 3600, one hour at 25 frames, and duration -1 covers a clip without an
             // end entry.
             m.essenceFormat = 0, m.editRate = {25, 1}, m.dropFrame = false, m.bitRate = 50000000;
             m.displaySize = {720, 288}, m.duration = -1, m.startTimecode = 90000;
             // Quotes, ampersands, angle brackets and a line break go through title, alias,
             // description, creator and user data, so escaping is tested in each of them.
             r.title = "a \"title\" & <more>";
             r.titleAlias = "Titel <1> & 'zwei'";
             r.titleAliasLanguage = "de";
             r.description = "line one\nline <two> & \"three\"";
             r.creatorName = "A&B";
             r.userDescriptiveMetadata = {{"scene", "12<b>"}, {"take", "3"}};
             r.hasTargetMaterialStatus = true, r.targetMaterialStatus = 2;
             r.hasKeyFrame = true, r.keyFrame = 7;
             r.hasVideoRecPort = true, r.videoRecPort = 2;
         }},
        {"23.98p RAW",
         [](NonRealTimeMetadata&, WTQXDefaultMetadata& m) {
             // 86399 * 24 is 23:59:59:00, and 48 frames are two seconds, so midnight falls in the
             // middle of the clip.
             m.essenceFormat = 4, m.editRate = {24000, 1001}, m.progressive = true, m.dropFrame = false;
             m.displaySize = {4096, 2160}, m.profileAndLevel = 0x331, m.startTimecode = 86399 * 24,
             m.duration = 48;
         }},
    };
    for (auto const& row : rows) {
        NonRealTimeMetadata record = baseRecord();
        auto m = boost::static_pointer_cast<WTQXDefaultMetadata>(record.masterMetadata);
        row.set(record, *m);
        // The file has to outlive all three program runs below, so it is held for the whole pass
        // of the loop.
        TempFile const doc(writeText(record));
        int status = -1;
        std::string const lint = runProgram({"/usr/bin/xmllint", "--noout", doc.path}, &status, true);
        EXPECT_EQ(status, 0) << row.name << ": " << lint;
        // The first run checks that the document is well formed, this one that its elements and
        // attributes fit the RELAX NG schema.
        std::string const valid =
            runProgram({"/usr/bin/xmllint", "--noout", "--relaxng", std::string(MXFKIT_NRT_SCHEMA), doc.path},
                       &status, true);
        EXPECT_EQ(status, 0) << row.name << ": " << valid;
        // The script gets the rate, flags, start and duration as arguments, so it can work out the
        // expected values itself instead of trusting those in the document.
        std::string const report = runProgram(
            {MXFKIT_PYTHON, std::string(MXFKIT_NRT_CHECK), doc.path, std::to_string(m->editRate.numerator),
             std::to_string(m->editRate.denominator), m->progressive ? "1" : "0", m->dropFrame ? "1" : "0",
             std::to_string(m->startTimecode), std::to_string(m->duration)},
            &status, true);
        // The script prints the alias and description as its parser read them, before the final
        // OK. Comparing with the unescaped source strings shows that escaping and parsing cancel
        // out, line break included.
        std::string expected;
        if (!record.titleAlias.empty())
            expected += "alias " + record.titleAlias + " " + record.titleAliasLanguage + "\n";
        if (!record.description.empty())
            expected += "description " + record.description + "\n";
        EXPECT_EQ(report, expected + "OK\n") << row.name;
    }
}

TEST(NonRealTimeCoder, RoundTripToolReprintsTheDocument) {
    NonRealTimeMetadata record = baseRecord();
    record.description = "x & y";
    std::string const text = writeText(record);
    TempFile const doc(text);
    int status = -1;
    EXPECT_EQ(runProgram({MXFKIT_NRT_ROUNDTRIP, doc.path}, &status), text);
    EXPECT_EQ(status, 0);
    // Half a document has unclosed elements and cannot be parsed, which the tool reports with exit
    // status 1.
    TempFile const broken(text.substr(0, text.size() / 2));
    runProgram({MXFKIT_NRT_ROUNDTRIP, broken.path}, &status);
    EXPECT_EQ(status, 1);
    std::string refused = text;
    // 10 is the length of tcFps="30", the base for 30000/1001. The changed text is still
    // well-formed XML, so the tool gets as far as converting the value and exits with 2 instead of
    // 1.
    refused.replace(refused.find("tcFps=\"30\""), 10, "tcFps=\"xx\"");
    TempFile const bad(refused);
    EXPECT_NE(runProgram({MXFKIT_NRT_ROUNDTRIP, bad.path}, &status, true).find("valid UInt16"),
              std::string::npos);
    EXPECT_EQ(status, 2);
}

} // namespace
