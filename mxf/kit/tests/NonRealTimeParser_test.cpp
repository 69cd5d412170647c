// The non-real-time metadata parser: its value readers, documents written by the coder read back,
// and the parser's state across a failed document.
#include <fixtures/mxf/KitTestSupport.h>
#include "NrtSaxReader.h"
#include "NrtTextSupport.h"

#include "CaptureGammaLabels.h"
#include "NonRealTimeFormat.h"
#include "NonRealTimeReaders.h"

#include <wtqx/NonRealTimeMetadata.h>
#include <wtqx/util/assertion.h>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <functional>
#include <random>
#include <stdexcept>

namespace {

using nrttest::failureOf;
using nrttest::Keeper;
using nrttest::writeText;

// Checks the value readers on their own, then the parser as a handler of XML events, both called
// by hand and fed from text through expat. In the round trips a coder turns a record into events,
// the parser turns them back into a record, and a Keeper stores it or a second coder writes it out
// again for comparison. The documents built by hand send startDocument first and close the
// elements in nesting order. Several tests keep using one parser after a failure, because a new
// startDocument has to clear what the failed document left behind.
XMLAttributes rootAttributes() {
    XMLAttributes a;
    a.push_back(XMLAttribute{"", "lastUpdate", "lastUpdate", "2013-04-05T06:07:08Z"});
    return a;
}

// Fixes what the scalar readers accept and which check rejects the rest. Names are compared with
// their case, while hex digits may be in either case.
TEST(NonRealTimeReaders, NumbersAndNames) {
    EXPECT_EQ(nrt::readUInt16("0012"), 12);
    // Leading space is skipped and reading stops at the first character that is not a digit, so
    // "12abc" on the next line gives 12 instead of failing.
    EXPECT_EQ(nrt::readUInt32(" 7"), 7u);
    EXPECT_EQ(nrt::readUInt32("12abc"), 12u);
    EXPECT_EQ(nrt::readUInt32Hex("ff"), 255u);
    EXPECT_EQ(nrt::readUInt32Hex("FF"), 255u);
    EXPECT_EQ(nrt::readInt64("-1"), -1);
    EXPECT_EQ(nrt::readUInt8("200"), 200);
    EXPECT_TRUE(nrt::readBoolean("true"));
    // The same port name has a different number in each table, 3 for audio and 5 for video, so the
    // two readers are not interchangeable.
    EXPECT_EQ(nrt::readAudioPort("VEXBUS"), 3);
    EXPECT_EQ(nrt::readVideoPort("VEXBUS"), 5);
    EXPECT_EQ(nrt::readTargetMaterialStatus("KEEP"), 2);
    EXPECT_EQ(nrt::readRatio("16:9", ':'), (MXFRational{16, 9}));
    // Without the separator the whole text serves as both halves, so "16" gives 16/16. An empty
    // text still fails, in the UInt32 reader.
    EXPECT_EQ(nrt::readRatio("16", ':'), (MXFRational{16, 16}));
    bool progressive = false;
    // The rate returned is that of frames, not fields: 59.94 fields a second become 30000/1001,
    // and the suffix letter sets the flag.
    EXPECT_EQ(nrt::readFormatFps("59.94i", progressive), (MXFRational{30000, 1001}));
    EXPECT_FALSE(progressive);
    EXPECT_EQ(nrt::readFormatFps("23.98p", progressive), (MXFRational{24000, 1001}));
    EXPECT_TRUE(progressive);

    // The full failure text is compared, so each row also fixes which check fires. Readers that
    // take either a name or a number hand an unknown name to the UInt8 reader, which is why
    // "interlacedField" fails as "valid UInt8". A basic UMID needs exactly 64 hex digits: 63, 128
    // and a final G are all refused.
    nrttest::expectFailures({
        {[] { nrt::readUInt16("65536"); }, "valid UInt16"},
        {[] { nrt::readUInt16(""); }, "valid UInt16"},
        {[] { nrt::readUInt8("300"); }, "valid UInt8"},
        {[] { nrt::readUInt64("x"); }, "valid UInt64"},
        {[] { nrt::readUInt32Hex("g1"); }, "valid UInt32 (hex)"},
        {[] { nrt::readBoolean("True"); }, "valid Boolean"},
        {[] { nrt::readTargetMaterialStatus("ok"); }, "valid TargetMaterialStatus"},
        {[] { nrt::readVideoPort("SDI"); }, "valid VideoPort"},
        {[] { nrt::readAudioPort(""); }, "valid AudioPort"},
        {[] { nrt::readUInt16Hex("10000"); }, "valid UInt16 (hex)"},
        {[] { nrt::readUInt16Hex("xyz"); }, "valid UInt16 (hex)"},
        {[] { nrt::readRotaryShutterMode("on"); }, "valid RotaryShutterMode"},
        {[] { nrt::readRotaryShutterMode(""); }, "valid RotaryShutterMode"},
        {[] { nrt::readImageSensorReadoutMode("300"); }, "valid UInt8"},
        {[] { nrt::readImageSensorReadoutMode("interlacedField"); }, "valid UInt8"},
        {[] { nrt::readGammaForCDL("256"); }, "valid UInt8"},
        {[] { nrt::readGammaForCDL(""); }, "valid UInt8"},
        {[] { nrt::readRatio("", ':'); }, "valid UInt32"},
        {[] {
             // The flag can stay uninitialised, since the call has to throw before anything reads
             // it. "25" fails for its missing suffix, "26p" in the next row for a rate the reader
             // does not know.
             bool p;
             nrt::readFormatFps("25", p);
         },
         "valid formatFps"},
        {[] {
             bool p;
             nrt::readFormatFps("26p", p);
         },
         "valid formatFps"},
        {[] {
             std::string z;
             nrt::readDateTime("yesterday", z);
         },
         "valid dateTimeType"},
        {[] { nrt::readBasicUMID(std::string(63, 'A')); }, "valid basic UMID"},
        {[] { nrt::readBasicUMID(std::string(128, 'A')); }, "valid basic UMID"},
        {[] { nrt::readBasicUMID(std::string(63, 'A') + "G"); }, "valid basic UMID"},
        {[] {
             // The last byte holds the hours, and its units digit A is not a decimal digit.
             bool d;
             nrt::readLTC("0403020A", 30, false, d);
         },
         "valid decimal units"},
    });
}

// The zone comes back as written, or empty when the text has none. The date fields are not shifted
// by it: every row yields hour 6, whatever its offset.
TEST(NonRealTimeReaders, DatesKeepOnlyARealZone) {
    struct Row {
        char const* text;
        char const* zone;
    };
    // The last row shows that slashes, a space in place of the T and a fraction of a second are
    // accepted too.
    Row const rows[] = {{"2013-04-05T06:07:08+09:00", "+09:00"},
                        {"2013-04-05T06:07:08-05:00", "-05:00"},
                        {"2013-04-05T06:07:08Z", "Z"},
                        {"2013-04-05T06:07:08", ""},
                        {"2013/04/05 06:07:08.5", ""}};
    for (auto const& row : rows) {
        // Starting from a non-empty string proves that the reader clears the zone when the text
        // has none, instead of leaving the caller's old value.
        std::string zone = "stale";
        MXFTimestamp const t = nrt::readDateTime(row.text, zone);
        EXPECT_EQ(zone, row.zone) << row.text;
        EXPECT_EQ(t.year, 2013);
        EXPECT_EQ(t.month, 4);
        EXPECT_EQ(t.day, 5);
        EXPECT_EQ(t.hour, 6);
        EXPECT_EQ(t.minute, 7);
        EXPECT_EQ(t.second, 8);
    }
    std::string zone;
    // The fraction is counted in steps of 4 ms, so half a second is 500 / 4 = 125.
    EXPECT_EQ(nrt::readDateTime("2013-04-05T06:07:08.5+09:00", zone).quarterMilliseconds, 125);
}

// The eight hex digits are four bytes in the order frames, seconds, minutes, hours, with decimal
// digits and flag bits packed together. The result is a frame count from midnight.
TEST(NonRealTimeReaders, TimeAddresses) {
    bool drop = true;
    // 01:02:03 and 4 frames is 3723 seconds, and 3723 * 30 + 4 = 111694. The drop flag starts as
    // true to show that the reader clears it.
    EXPECT_EQ(nrt::readLTC("04030201", 30, false, drop), 111694u);
    EXPECT_FALSE(drop);
    // Bit 0x40 of the frames byte marks drop frame. One hour is 108000 frames at base 30, less 2
    // for each minute except every tenth: 108000 - 2 * 54 = 107892.
    EXPECT_EQ(nrt::readLTC("40000001", 30, false, drop), 107892u);
    EXPECT_TRUE(drop);
    // With the third argument true, a field bit adds one to the address. At base 30 it is the top
    // bit of the seconds byte, at base 25 the top bit of the hours byte.
    EXPECT_EQ(nrt::readLTC("00800000", 30, true, drop), 1u);
    EXPECT_EQ(nrt::readLTC("00000080", 25, true, drop), 1u);
    EXPECT_EQ(nrt::readLTC("00800000", 25, true, drop), 0u); // base 25 takes the field from the hours
}

// The record the round trips share, filled with values that are easy to lose: a duration of -1,
// text that needs escaping, an unnamed user entry and channels that differ. Each call makes a new
// metadata object, so a test may change its own without touching another's.
NonRealTimeMetadata proxyRecord() {
    auto m = boost::make_shared<WTQXDefaultMetadata>();
    std::vector<unsigned char> umid(32);
    for (std::size_t i = 0; i < umid.size(); ++i)
        umid[i] = static_cast<unsigned char>(255 - i);
    // The bytes run down from 255 to 224, all different, so a swapped or dropped byte shows up.
    m->materialPackageUID = UMID(umid);
    m->essenceFormat = ESSENCE_FORMAT_ZKPROXY;
    m->editRate = {30000, 1001};
    m->progressive = true;
    m->dropFrame = true;
    m->displaySize = {480, 270};
    m->aspectRatio = {16, 9};
    // One hour in drop-frame counting at base 30, which agrees with the dropFrame flag above.
    m->startTimecode = 107892;
    m->duration = -1;
    m->creationDate = MXFTimestamp(2013, 4, 5, 6, 7, 8, 0);
    m->lastModifiedDate = MXFTimestamp(2013, 4, 6, 6, 7, 8, 0);
    m->channelCount = 3;
    m->quantizationBits = 16;
    // The per-channel lists here, the status data and the recording ports below all have three
    // entries to match channelCount. The third channel has a rate of 0/1, so a zero rate must
    // survive as well.
    m->audioSamplingRates = {{48000, 1}, {48000, 1}, {0, 1}};
    m->fixedChannelStatusData.resize(3);
    // Only the last channel has a status byte set, so data stored under the wrong channel index
    // would be noticed.
    m->fixedChannelStatusData[2].bytes[0] = 0x03;
    NonRealTimeMetadata record;
    record.masterMetadata = m;
    record.lastUpdate = MXFTimestamp(2014, 1, 2, 3, 4, 5, 0);
    record.timeZone = "-05:00";
    record.hasTargetMaterialStatus = true;
    record.targetMaterialStatus = 1;
    record.hasKeyFrame = true;
    record.keyFrame = 99;
    record.hasVideoRecPort = true;
    record.videoRecPort = 3;
    record.audioRecPorts = {0, 9, 7};
    record.creatorName = "someone";
    record.title = "T & <t>";
    record.titleAlias = "alias \"a\"";
    record.titleAliasLanguage = "en";
    record.description = "two\nlines & <markup>";
    record.userDescriptiveMetadata = {{"a", "1"}, {"", "2"}};
    return record;
}

// No text is parsed here: the parser is itself a handler of XML events, so a coder can drive it
// directly. A mismatch therefore lies in the coder or the parser, not in expat or escaping.
TEST(NonRealTimeParser, AParserFeedingACoderReEmitsTheDocument) {
    NonRealTimeMetadata const record = proxyRecord();
    auto writer = boost::make_shared<nrttest::TextWriter>();
    auto parser = createNonRealTimeMetadataParser(createNonRealTimeMetadataCoder(writer));
    createNonRealTimeMetadataCoder(parser)->nonRealTimeMetadata(record);
    // writeText runs the coder alone, so equal texts mean that the detour through the parser lost
    // nothing the coder writes.
    EXPECT_EQ(writer->text, writeText(record));

    // The second pass stops at the record, which lets single members be checked that a text
    // comparison would not name.
    auto keeper = boost::make_shared<Keeper>();
    createNonRealTimeMetadataCoder(createNonRealTimeMetadataParser(keeper))->nonRealTimeMetadata(record);
    ASSERT_EQ(keeper->records.size(), 1u);
    NonRealTimeMetadata const& back = keeper->records[0];
    auto& m = *back.masterMetadata;
    EXPECT_EQ(m.getDuration(), -1);
    EXPECT_EQ(m.getStartTimecode(), 107892);
    EXPECT_TRUE(m.isDropFrame());
    EXPECT_EQ(m.getEditRate(), (MXFRational{30000, 1001}));
    // proxyRecord sets no bit rate, so this value does not come from an assignment there.
    EXPECT_EQ(m.getBitRate(), 1536000u);
    EXPECT_EQ(m.getQuantizationBits(), 16u);
    EXPECT_EQ(m.getFixedChannelStatusData(2).bytes[0], 0x03);
    EXPECT_EQ(m.getAudioSamplingRate(2), (MXFRational{0, 1}));
    EXPECT_EQ(back.timeZone, "-05:00");
    EXPECT_EQ(back.description, record.description);
    EXPECT_EQ(back.titleAliasLanguage, "en");
    EXPECT_EQ(back.userDescriptiveMetadata, record.userDescriptiveMetadata);
}

// Adds real text to the path, so escaping by the writer and unescaping by expat have to cancel
// out.
TEST(NonRealTimeParser, TextReadByExpatComesBackByteIdentical) {
    NonRealTimeMetadata record = proxyRecord();
    // Both kinds of quote, a line break with indentation, a tab and a trailing space: any trimming
    // or folding of white space would change the output.
    record.description = "a & b <c> \"d\" 'e'\n  indented\tand tabbed ";
    std::string const text = writeText(record);
    auto writer = boost::make_shared<nrttest::TextWriter>();
    auto parser = createNonRealTimeMetadataParser(createNonRealTimeMetadataCoder(writer));
    EXPECT_EQ(nrttest::feedText(text, *parser), "");
    EXPECT_EQ(writer->text, text);
}

// A record has room for one zone, while the document gives one with each of its three dates. When
// they disagree the zone is left empty, but the dates themselves are kept.
TEST(NonRealTimeParser, ZonesThatDifferEmptyTheRecordZone) {
    NonRealTimeMetadata record = proxyRecord();
    record.timeZone = "";
    auto keeper = boost::make_shared<Keeper>();
    auto parser = createNonRealTimeMetadataParser(keeper);
    XMLAttributes root;
    root.push_back(XMLAttribute{"", "lastUpdate", "lastUpdate", "2013-04-05T06:07:08+09:00"});
    XMLAttributes created;
    // The odd zone stands in the middle. The last date agrees with the root again, so the test
    // also shows that a later match does not bring the zone back.
    created.push_back(XMLAttribute{"", "value", "value", "2013-04-05T06:07:08Z"});
    XMLAttributes modified;
    modified.push_back(XMLAttribute{"", "value", "value", "2013-04-05T06:07:09+09:00"});
    parser->startDocument();
    parser->startElement("", "NonRealTimeMeta", "NonRealTimeMeta", root);
    parser->startElement("", "CreationDate", "CreationDate", created);
    parser->endElement("", "CreationDate", "CreationDate");
    parser->startElement("", "LastUpdate", "LastUpdate", modified);
    parser->endElement("", "LastUpdate", "LastUpdate");
    parser->endElement("", "NonRealTimeMeta", "NonRealTimeMeta");
    parser->endDocument();
    ASSERT_EQ(keeper->records.size(), 1u);
    EXPECT_EQ(keeper->records[0].timeZone, "");
    // The seconds 9 and 8 are the only difference between the two dates, and they show that
    // neither was stored in the other's place.
    EXPECT_EQ(keeper->records[0].masterMetadata->getLastModifiedDate().second, 9);
    EXPECT_EQ(keeper->records[0].masterMetadata->getCreationDate().second, 8);
}

// Leaves a document open after two failures and then starts another on the same parser.
TEST(NonRealTimeParser, ATruncatedDocumentThenAGoodOne) {
    auto keeper = boost::make_shared<Keeper>();
    auto parser = createNonRealTimeMetadataParser(keeper);
    XMLAttributes bad;
    bad.push_back(XMLAttribute{"", "value", "value", "not a number"});
    parser->startDocument();
    parser->startElement("", "NonRealTimeMeta", "NonRealTimeMeta", rootAttributes());
    EXPECT_EQ(failureOf([&] { parser->startElement("", "Duration", "Duration", bad); }),
              "assertion failure: valid Int64");
    // An end tag has to match the element that is open, and "Other" was never opened.
    EXPECT_EQ(failureOf([&] { parser->endElement("", "Other", "Other"); }),
              "assertion failure: valid endElement");
    // The same parser reads the next document as if nothing had happened.
    createNonRealTimeMetadataCoder(parser)->nonRealTimeMetadata(proxyRecord());
    // One record in all: the abandoned document never reached the handler.
    ASSERT_EQ(keeper->records.size(), 1u);
    EXPECT_EQ(keeper->records[0].masterMetadata->getStartTimecode(), 107892);
    EXPECT_EQ(keeper->records[0].creatorName, "someone");
}

// The record ports of one AudioFormat must all name the same codec, so the first port sets what
// the later ones are compared with.
TEST(NonRealTimeParser, AudioCodecsMustAgree) {
    auto parser = createNonRealTimeMetadataParser(boost::make_shared<Keeper>());
    auto port = [](char const* codec) {
        XMLAttributes a;
        a.push_back(XMLAttribute{"", "port", "port", "MXF"});
        a.push_back(XMLAttribute{"", "audioCodec", "audioCodec", codec});
        return a;
    };
    parser->startDocument();
    parser->startElement("", "NonRealTimeMeta", "NonRealTimeMeta", rootAttributes());
    XMLAttributes channels;
    channels.push_back(XMLAttribute{"", "numOfChannel", "numOfChannel", "2"});
    parser->startElement("", "AudioFormat", "AudioFormat", channels);
    parser->startElement("", "AudioRecPort", "AudioRecPort", port("LPCM24"));
    parser->endElement("", "AudioRecPort", "AudioRecPort");
    EXPECT_EQ(failureOf([&] { parser->startElement("", "AudioRecPort", "AudioRecPort", port("LPCM16")); }),
              "assertion failure: consistent audioCodec");
    // This end tag is accepted although the start threw, so the parser had already entered the
    // element when the codec check failed. Without the call the next port would be nested inside
    // the refused one.
    parser->endElement("", "AudioRecPort", "AudioRecPort");
    // "PCM" differs from LPCM24 as well, yet the failure is about the name: a codec is checked for
    // being known before it is compared.
    EXPECT_EQ(failureOf([&] { parser->startElement("", "AudioRecPort", "AudioRecPort", port("PCM")); }),
              "assertion failure: valid audioCodec");
}

// Mutated documents through expat: every failure is an exception with a text, never a crash, and the
// parser reads the original document correctly afterwards.
TEST(NonRealTimeParser, MutatedDocumentsFailWithTexts) {
    // Every round starts from a copy of this text, so the mutations do not pile up, whereas the
    // parser is shared and carries its state from round to round.
    std::string const original = writeText(proxyRecord());
    char const* const values[] = {
        "",         "-1", "0",   "65536", "4294967296", "FFFFFFFF", "7F7F7F7A",
        "44000000", "x",  "25p", "60i",   "0:0",        "Z",        "9999-99-99T99:99:99+99:99",
        "true"};
    // The fixed seed gives the same documents on every run, so a failure can be repeated.
    std::mt19937 random(52);
    auto keeper = boost::make_shared<Keeper>();
    auto parser = createNonRealTimeMetadataParser(keeper);
    int failures = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string document = original;
        if (random() % 2) {
            // Replace one attribute value with a troublesome one.
            std::size_t quote = document.find('"', random() % document.size());
            // With no quote found, end stays npos and the document goes unchanged. Searching from
            // quote + 1 would wrap round to 0 and match the first quote of the text. A search that
            // starts inside a value finds its closing quote, and then the markup up to the next
            // value is replaced.
            std::size_t const end = quote == std::string::npos ? quote : document.find('"', quote + 1);
            if (end != std::string::npos)
                document.replace(quote + 1, end - quote - 1,
                                 values[random() % (sizeof values / sizeof *values)]);
        } else {
            document = kittest::mutate(document, random);
        }
        // A mutation may leave a document that still parses, so failures are counted and not
        // demanded each time.
        failures += nrttest::failsWithText(document, *parser) ? 1 : 0;
    }
    EXPECT_GT(failures, 0);
    // Mutated documents that parsed have left records too, so the final check is for one more than
    // before, not for a total of one.
    std::size_t const before = keeper->records.size();
    EXPECT_EQ(nrttest::feedText(original, *parser), "");
    ASSERT_EQ(keeper->records.size(), before + 1);
    EXPECT_EQ(keeper->records.back().masterMetadata->getStartTimecode(), 107892);
}

// The picture members a codec name, a rate text and a layout give.
TEST(NonRealTimeParser, VideoFormatFromNamesAndLayouts) {
    // The four texts are the attributes fed to the parser, and the remaining members are what it
    // must derive from them.
    struct Row {
        char const* codec;
        char const* fps;
        char const* pixel;
        char const* lines;
        std::int32_t essence;
        std::uint32_t bitRate;
        std::uint16_t profileAndLevel;
        // The display height is that of one field when the rate is interlaced.
        std::pair<std::uint32_t, std::uint32_t> display, subsampling;
        std::pair<std::int32_t, std::int32_t> lineMap;
        std::uint32_t depth;
    };
    // The first two rows share a codec name and differ only in rate: 59.94i halves 1080 lines to
    // 540, 29.97p keeps 1080 and changes the line map. Halving is not the whole rule: QVZ50 turns
    // 608 lines into 288 and 512 into 243. For AVC the profile is the high byte and the level the
    // low one, so H422IP@L41 is (122 << 8) | 41. Names that state no bit rate give 0.
    Row const rows[] = {
        {"MPEG2HD35_1920_1080_MP@HL",
         "59.94i",
         "1920",
         "1080",
         2,
         35000000,
         0x44,
         {1920, 540},
         {2, 2},
         {0, 0},
         8},
        {"MPEG2HD35_1920_1080_MP@HL",
         "29.97p",
         "1920",
         "1080",
         2,
         35000000,
         0x44,
         {1920, 1080},
         {2, 2},
         {42, 0},
         8},
        {"MPEG2HD50CBR_1280_720_422P@HL",
         "59.94p",
         "1280",
         "720",
         2,
         50000000,
         0x82,
         {1280, 720},
         {2, 1},
         {26, 0},
         8},
        {"QVZ50", "50i", "720", "608", 0, 50000000, 0, {720, 288}, {2, 1}, {7, 320}, 8},
        {"QVZ50", "50i", "720", "512", 0, 50000000, 0, {720, 243}, {2, 1}, {7, 270}, 8},
        {"DV25DATA_411", "59.94i", "720", "480", 1, 25000000, 0, {720, 240}, {4, 1}, {7, 285}, 8},
        {"Z83RAWSQ_4096_2160", "23.98p", "4096", "2160", 4, 0, 0x321, {4096, 2160}, {0, 0}, {42, 0}, 0},
        {"Z83RAWHFRHQ_4096_2160", "59.94p", "4096", "2160", 4, 0, 0x312, {4096, 2160}, {0, 0}, {42, 0}, 0},
        {"Z81RAWNC_3840_2160", "25p", "3840", "2160", 4, 0, 0x441, {3840, 2160}, {0, 0}, {42, 0}, 0},
        {"AVC100CBG_1920_1080_H422IP@L41",
         "29.97p",
         "1920",
         "1080",
         5,
         100000000,
         (122 << 8) | 41,
         {1920, 1080},
         {0, 0},
         {0, 0},
         0},
        {"AVC_1920_1080_HP@L4",
         "59.94i",
         "1920",
         "1080",
         5,
         0,
         (100 << 8) | 40,
         {1920, 540},
         {0, 0},
         {0, 0},
         0},
    };
    for (auto const& row : rows) {
        // A new parser for each row, so no picture member can carry over from the row before.
        auto keeper = boost::make_shared<Keeper>();
        auto parser = createNonRealTimeMetadataParser(keeper);
        XMLAttributes frame, layout;
        frame.push_back(XMLAttribute{"", "videoCodec", "videoCodec", row.codec});
        frame.push_back(XMLAttribute{"", "formatFps", "formatFps", row.fps});
        layout.push_back(XMLAttribute{"", "pixel", "pixel", row.pixel});
        layout.push_back(XMLAttribute{"", "numOfVerticalLine", "numOfVerticalLine", row.lines});
        parser->startDocument();
        parser->startElement("", "NonRealTimeMeta", "NonRealTimeMeta", rootAttributes());
        parser->startElement("", "VideoFormat", "VideoFormat", XMLAttributes());
        // The codec and rate arrive with VideoFrame and the size with VideoLayout, so the display
        // size and line map depend on both elements.
        parser->startElement("", "VideoFrame", "VideoFrame", frame);
        parser->endElement("", "VideoFrame", "VideoFrame");
        parser->startElement("", "VideoLayout", "VideoLayout", layout);
        parser->endElement("", "VideoLayout", "VideoLayout");
        parser->endElement("", "VideoFormat", "VideoFormat");
        parser->endElement("", "NonRealTimeMeta", "NonRealTimeMeta");
        parser->endDocument();
        ASSERT_EQ(keeper->records.size(), 1u);
        auto& m = *keeper->records[0].masterMetadata;
        EXPECT_EQ(m.getEssenceFormat(), row.essence) << row.codec;
        EXPECT_EQ(m.getBitRate(), row.bitRate) << row.codec;
        EXPECT_EQ(m.getProfileAndLevel(), row.profileAndLevel) << row.codec;
        EXPECT_EQ(m.getDisplaySize(), row.display) << row.codec;
        EXPECT_EQ(m.getSubsampling(), row.subsampling) << row.codec;
        // The rate is printed too, because a codec name alone does not identify a row.
        EXPECT_EQ(m.getVideoLineMap(), row.lineMap) << row.codec << " " << row.fps;
        EXPECT_EQ(m.getComponentDepth(), row.depth) << row.codec;
        // Whatever the coder writes, it writes again from what the parser made of it.
        EXPECT_EQ(nrt::formatVideoCodec(m), row.codec);
    }
}

// Capture rates are freer than format rates: a decimal outside the known ones is taken as
// hundredths, 23.5 becoming 2350/100, and "variable" gives 0/0. The familiar 23.98, 29.97 and
// 59.94 still map to their exact fractions over 1001, and interlaced rates are halved to frames.
TEST(NonRealTimeParser, CaptureRates) {
    struct Row {
        char const* text;
        MXFRational rate;
    };
    Row const rows[] = {{"25p", {25, 1}},          {"50i", {25, 1}},          {"120p", {120, 1}},
                        {"23.98p", {24000, 1001}}, {"29.97p", {30000, 1001}}, {"59.94i", {30000, 1001}},
                        {"23.5p", {2350, 100}},    {"variable", {0, 0}}};
    for (auto const& row : rows)
        EXPECT_EQ(nrt::readCaptureFps(row.text), row.rate) << row.text;
    // The suffix is checked before the number, so "25" and "xp" fail with different texts.
    EXPECT_EQ(failureOf([] { nrt::readCaptureFps("25"); }), "assertion failure: valid formatFps");
    EXPECT_EQ(failureOf([] { nrt::readCaptureFps("xp"); }), "assertion failure: valid captureFps");
    EXPECT_EQ(failureOf([] { nrt::readCaptureFps("1e30p"); }), "assertion failure: valid captureFps");
}

// Every codec family through text, expat, parser, coder and text again.
TEST(NonRealTimeParser, EveryFamilyComesBackByteIdentical) {
    for (auto const& family : nrttest::codecFamilies()) {
        // Built anew for each family. Copying one record would share its metadata through the
        // pointer, and one family's settings would leak into the next.
        NonRealTimeMetadata record = proxyRecord();
        // The cast down is valid because proxyRecord always creates a WTQXDefaultMetadata. Members
        // a family does not set keep their proxy values, such as the 30000/1001 rate and drop
        // frame.
        family.set(static_cast<WTQXDefaultMetadata&>(*record.masterMetadata));
        std::string const text = writeText(record);
        auto writer = boost::make_shared<nrttest::TextWriter>();
        auto parser = createNonRealTimeMetadataParser(createNonRealTimeMetadataCoder(writer));
        EXPECT_EQ(nrttest::feedText(text, *parser), "") << family.name;
        EXPECT_EQ(writer->text, text) << family.name;
    }
}

// A label is read from its name or from 32 hex digits, and is written as a name when one is known
// and as hex otherwise.
TEST(NonRealTimeReaders, CaptureGammaLabels) {
    EXPECT_EQ(nrt::captureGammaLabelCount(), 43u);
    nrt::Label const sceneLinear{0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x06,
                                 0x04, 0x01, 0x01, 0x01, 0x01, 0x06, 0x00, 0x00};
    EXPECT_EQ(nrt::readLabel("SceneLinear"), sceneLinear);
    EXPECT_EQ(nrt::readLabel("060E2B34040101060401010101060000"), sceneLinear);
    nrt::Label otherVersion = sceneLinear;
    // Byte 7 is ignored when looking up the name, so this label is still written as SceneLinear.
    // Reading that name back gives 0x06 there, not 0x0D.
    otherVersion[7] = 0x0D;
    EXPECT_EQ(nrt::formatLabel(otherVersion), "SceneLinear");
    nrt::Label unknown = sceneLinear;
    // A change in byte 13 does matter: no name fits, so the hex form is written, and it must read
    // back to the same 16 bytes.
    unknown[13] = 0x7F;
    EXPECT_EQ(nrt::formatLabel(unknown), "060E2B340401010604010101017F0000");
    EXPECT_EQ(nrt::readLabel(nrt::formatLabel(unknown)), unknown);
    // to_string takes the 8-bit counter as an int, so the names end in digits from 1 to 20. Going
    // from name to label and back would expose two curves sharing one label.
    for (std::uint8_t i = 1; i <= 20; ++i) {
        std::string const text = "MonitoringCurve" + std::to_string(i);
        EXPECT_EQ(nrt::formatLabel(nrt::readLabel(text)), text);
    }
    // This text is one digit short, with 31 instead of 32. The name tried after it differs from a
    // known one only in the case of its first letter.
    EXPECT_EQ(failureOf([] { nrt::readLabel("060E2B3404010106040101010106000"); }),
              "assertion failure: valid label");
    EXPECT_EQ(failureOf([] { nrt::readLabel("sceneLinear"); }), "assertion failure: valid label");
}

} // namespace
