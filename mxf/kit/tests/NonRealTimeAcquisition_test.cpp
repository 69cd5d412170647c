// The acquisition groups and the colour correction of the non-real-time metadata document: what the
// coder writes from the camera, lens and maker sets, what the parser makes of it (items, dark bytes,
// half-precision numbers), and whole documents read by xmllint and Python's ElementTree.
#include <fixtures/mxf/KitTestSupport.h>
#include "NrtSaxReader.h"
#include "NrtTextSupport.h"

#include <wtqx/AcquisitionFactories.h>
#include "NonRealTimeFormat.h"
#include "NonRealTimeReaders.h"

#include <wtqx/NonRealTimeMetadata.h>
#include <wtqx/util/assertion.h>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <locale>
#include <random>
#include <sstream>
#include <unistd.h>

namespace {

using kittest::hex;
using kittest::key;
using kittest::runProgram;
using kittest::unhex;
using nrttest::CommaNumbers;
using nrttest::failureOf;
using nrttest::Keeper;
using nrttest::TempFile;
using nrttest::writeText;

// The default namespace of the document. It builds the test documents and also the expected
// events.
std::string const NRT = "urn:schemas-quellanMedia:nonRealTimeMeta:ver.2.00";
// The namespace of the colour correction elements, bound to the prefix cdl inside ExtendedContents
// only.
std::string const CDL = "urn:ASC:CDL:v1.01";

// Stores raw bytes under the key made from a 16-bit tag. The maker-specific sets have no setters
// for these items, so the tests write the stored form directly; blanks in the hex text only
// separate fields.
void setDark(UserDefinedAcquisitionMetadata& set, std::uint16_t tag, std::string const& hexBytes) {
    set.setDarkProperty(acquisition::darkItemKey(tag), unhex(hexBytes));
}

// The answer "absent" keeps a missing item apart from one that is present with no bytes, which
// gives an empty string. The parser tests depend on that difference.
std::string darkHex(UserDefinedAcquisitionMetadata const& set, std::uint16_t tag) {
    KLVKey const k = acquisition::darkItemKey(tag);
    return set.hasDarkProperty(k) ? hex(set.getDarkProperty(k)) : "absent";
}

// A 29.97 drop-frame progressive clip of two audio channels.
boost::shared_ptr<WTQXDefaultMetadata> clipMetadata() {
    auto m = boost::make_shared<WTQXDefaultMetadata>();
    std::vector<unsigned char> umid(32);
    // The bytes run 1, 6, 11 up to 31 * 5 + 1 = 156. They stay below 256 and are all different, so
    // a swapped or lost byte changes the written text.
    for (std::size_t i = 0; i < umid.size(); ++i)
        umid[i] = static_cast<unsigned char>(i * 5 + 1);
    m->materialPackageUID = UMID(umid);
    m->essenceFormat = ESSENCE_FORMAT_ZKPROXY;
    m->editRate = {30000, 1001};
    m->progressive = true;
    m->dropFrame = true;
    m->displaySize = {480, 270};
    m->aspectRatio = {16, 9};
    // One hour of drop-frame time code: 30 * 3600 = 108000 numbers, less two in each of the 54
    // minutes that drop them, gives 107892, or 01:00:00;00.
    m->startTimecode = 107892;
    m->duration = 2;
    m->creationDate = MXFTimestamp(2013, 4, 5, 6, 7, 8, 0);
    m->lastModifiedDate = MXFTimestamp(2013, 4, 5, 7, 0, 0, 0);
    m->channelCount = 2;
    m->quantizationBits = 24;
    // The rates and the channel status both need one entry for each of the two channels. Only the
    // second channel gets a status byte other than zero, so the two cannot be mistaken for each
    // other.
    m->audioSamplingRates = {{48000, 1}, {48000, 1}};
    m->fixedChannelStatusData.resize(2);
    m->fixedChannelStatusData[1].bytes[0] = 0x03;
    return m;
}

// A camera set whose values each have a known text in WrittenGroups. Some are written as numbers,
// such as 400, and some as names: readout mode 1 becomes InterlacedFrame and gamma 5 becomes
// R709Video.
boost::shared_ptr<CameraUnitMetadata> camera() {
    auto c = CameraUnitMetadata::create();
    c->setExposureIndexOfPhotoMeter(400);
    c->setNeutralDensityFilterWheelSetting(4);
    c->setImageSensorReadoutMode(1);
    c->setShutterSpeedAngle(180000);
    c->setISOSensitivity(800);
    c->setWhiteBalance(5600);
    // SceneLinear with another version byte.
    c->setCaptureGammaEquation(key("06.0E.2B.34.04.01.01.0D.04.01.01.01.01.06.00.00"));
    c->setGammaForCDL(5);
    c->setCameraAttributes("Z83 cam");
    // This rate does not become an item of the group; the coder writes it as captureFps of the
    // video frame, 24000/1001 giving 23.98.
    c->setCaptureFrameRate({24000, 1001});
    // Items the document does not carry.
    c->setAutoWhiteBalanceMode(1);
    c->setColourMatrix({{1, 2}});
    // Ten half-precision numbers: three for slope, three for offset, three for power and one for
    // saturation. The braces hold sign, mantissa and exponent in this order, unlike the texts of
    // fields(). {0, 256, 16} is (1 + 256/1024) * 2^(16-15) = 2.5, and {0, 976, 24} is (1 +
    // 976/1024) * 2^9 = 1000. The list also covers the largest finite number, 65504, both zeros
    // and negative values.
    c->setASCCDL({Binary16{0, 0, 15}, Binary16{0, 0, 14}, Binary16{0, 256, 16}, Binary16{0, 976, 24},
                  Binary16{0, 1023, 30}, Binary16{0, 0, 0}, Binary16{1, 0, 0}, Binary16{0, 654, 1},
                  Binary16{1, 0, 15}, Binary16{0, 0, 16}});
    return c;
}

// A maker's camera set made entirely of dark items. The tags are set in rising order, yet the base
// curve, 0xE10B, is written ahead of 0xE108 and 0xE109: the coder follows its own table and not
// the tags.
boost::shared_ptr<UserDefinedAcquisitionMetadata> cameraModelSet() {
    auto set = UserDefinedAcquisitionMetadata::create();
    // Bytes 10 and 11 take no part in recognising the set.
    set->setUDAMSetIdentifier(key("96.69.08.00.46.78.03.1C.20.50.12.34.F0.C0.11.81"));
    // Two 32-bit numbers, the first one signed: FFFFFFFD is -3, so the text is "-3/4".
    setDark(*set, 0xE101, "FFFFFFFD 00000004");
    // Hexadecimal 10 and 9, written with a colon as "16:9".
    setDark(*set, 0xE102, "00000010 00000009");
    setDark(*set, 0xE103, "0A1B");
    setDark(*set, 0xE104, "01");
    // The three code values are 16-bit numbers written in decimal: 0040 is 64, 019A is 410 and
    // 03AC is 940. The item 0xE103 above has the same size but stays hexadecimal in the text.
    setDark(*set, 0xE105, "0040");
    setDark(*set, 0xE106, "019A");
    setDark(*set, 0xE107, "03AC");
    // A label without a name in the coder's table, so its 32 hex digits are written instead.
    setDark(*set, 0xE108, "060E2B34040101010401010101FF0000");
    setDark(*set, 0xE109, "4C5554006A756E6B"); // "LUT", a NUL, "junk"
    setDark(*set, 0xE10B, "060E2B340401010C0E7E010102030000");
    return set;
}

// The second kind of maker set, with a different identifier and a single text item. It shows that
// the group name is chosen by the identifier.
boost::shared_ptr<UserDefinedAcquisitionMetadata> lensProtocolSet() {
    auto set = UserDefinedAcquisitionMetadata::create();
    set->setUDAMSetIdentifier(key("96.69.08.00.46.78.03.1C.20.4F.00.01.F0.C0.11.81"));
    setDark(*set, 0x8007, "436F6F6B65202F69"); // "Cooke /i"
    return set;
}

// The full record that the coder, parser and document tests share. It is built afresh on each
// call, so a test may change its copy, including the sets behind the pointers, without touching
// the others.
NonRealTimeMetadata acquisitionRecord() {
    NonRealTimeMetadata record;
    record.masterMetadata = clipMetadata();
    record.lastUpdate = MXFTimestamp(2013, 4, 5, 8, 0, 0, 0);
    record.timeZone = "+09:00";
    record.hasTargetMaterialStatus = true;
    record.targetMaterialStatus = 0;
    record.hasKeyFrame = true;
    record.keyFrame = 1;
    record.hasVideoRecPort = true;
    record.videoRecPort = 6;
    record.audioRecPorts = {5};
    record.creatorName = "operator";
    // The title, alias and description contain <, >, & and quotation marks, so a missing escape
    // would break the document or change the text that is read back.
    record.title = "take <1>";
    record.titleAlias = "Aufnahme & eins";
    record.titleAliasLanguage = "de";
    record.description = "scene \"12\" & more";
    record.userDescriptiveMetadata = {{"reel", "A001"}};
    record.cameraUnit = camera();
    auto lens = LensUnitMetadata::create();
    lens->setLensAttributes("zoom 18-80");
    // The iris value has no item in the document; WrittenGroups shows only the lens attributes for
    // this set.
    lens->setIrisInFNumber(0x0280);
    record.lensUnit = lens;
    record.userDefinedSets = {cameraModelSet(), lensProtocolSet()};
    return record;
}

// Declared ahead because acquisitionRecordOf calls it and stands before the definition.
std::string between(std::string const& text, std::string const& from, std::string const& to);

// The written AcquisitionRecord element, "(none)" when there is none.
std::string acquisitionRecordOf(std::string const& text) {
    // The empty-element form needs its own test: it does not contain the start tag that between()
    // looks for, so it would come out as "(none)".
    if (text.find("<AcquisitionRecord/>") != std::string::npos)
        return "<AcquisitionRecord/>";
    return between(text, "<AcquisitionRecord>", "</AcquisitionRecord>");
}

// Cuts out a piece with both markers included: from "a<x>b</x>c" the markers <x> and </x> give
// "<x>b</x>". If the first marker is missing, the second search starts at npos and finds nothing,
// and "(none)" is returned.
std::string between(std::string const& text, std::string const& from, std::string const& to) {
    std::size_t const begin = text.find(from);
    std::size_t const end = text.find(to, begin);
    return begin == std::string::npos || end == std::string::npos
               ? "(none)"
               : text.substr(begin, end + to.size() - begin);
}

// What the coder has to write for acquisitionRecord(), in the order of its tables: camera, lens,
// then the maker sets as listed in the record. White-balance mode, colour matrix and iris are set
// in the record but do not appear, while capture rate and colour correction go elsewhere in the
// document.
std::string const WrittenGroups =
    "<AcquisitionRecord>"
    "<Group name=\"CameraUnitMetadataSet\">"
    "<Item name=\"ExposureIndexOfPhotoMeter\" value=\"400\"/>"
    "<Item name=\"NeutralDensityFilterWheelSetting\" value=\"4\"/>"
    "<Item name=\"ImageSensorReadoutMode\" value=\"InterlacedFrame\"/>"
    "<Item name=\"ShutterSpeedAngle\" value=\"180000\"/>"
    "<Item name=\"ISOSensitivity\" value=\"800\"/>"
    "<Item name=\"WhiteBalance\" value=\"5600\"/>"
    "<Item name=\"CaptureGammaEquation\" value=\"SceneLinear\"/>"
    "<Item name=\"GammaForCDL\" value=\"R709Video\"/>"
    "<Item name=\"CameraAttributes\" value=\"Z83 cam\"/>"
    "</Group>"
    "<Group name=\"LensUnitMetadataSet\"><Item name=\"LensAttributes\" value=\"zoom 18-80\"/></Group>"
    "<Group name=\"QiraZ83CameraMetadataSet\">"
    "<Item name=\"EffectiveMarkerCoverage\" value=\"-3/4\"/>"
    "<Item name=\"EffectiveMarkerAspectRatio\" value=\"16:9\"/>"
    "<Item name=\"CameraProcessDiscriminationCode\" value=\"0A1B\"/>"
    "<Item name=\"RotaryShutterMode\" value=\"ON\"/>"
    "<Item name=\"RawBlackCodeValue\" value=\"64\"/>"
    "<Item name=\"RawGrayCodeValue\" value=\"410\"/>"
    "<Item name=\"RawWhiteCodeValue\" value=\"940\"/>"
    "<Item name=\"MonitoringBaseCurve\" value=\"MonitoringCurve3\"/>"
    "<Item name=\"MonitoringCharacteristics\" value=\"060E2B34040101010401010101FF0000\"/>"
    "<Item name=\"MonitoringDescriptions\" value=\"LUT\"/>"
    "</Group>"
    "<Group name=\"CookeProtocolLensMetadataSet\"><Item name=\"LensAttributes\" value=\"Cooke /i\"/></Group>"
    "</AcquisitionRecord>";

// The text for the ten numbers of camera(). Each number has five significant digits, as in
// 0.50000, 1000.0 and 65504, with an exponent for the small one. Negative zero keeps its sign, so
// that the parser can restore it.
std::string const WrittenColourCorrection =
    "<ExtendedContents><cdl:ColorCorrectionCollection xmlns:cdl=\"urn:ASC:CDL:v1.01\">"
    "<cdl:ColorCorrection id=\" \"><cdl:SOPNode>"
    "<cdl:Slope>1.0000 0.50000 2.5000</cdl:Slope>"
    "<cdl:Offset>1000.0 65504 0.0000</cdl:Offset>"
    "<cdl:Power>-0.0000 1.0002e-4 -1.0000</cdl:Power>"
    "</cdl:SOPNode><cdl:SatNode><cdl:Saturation>2.0000</cdl:Saturation></cdl:SatNode>"
    "</cdl:ColorCorrection></cdl:ColorCorrectionCollection></ExtendedContents>";

// ---- coder ----

TEST(NonRealTimeAcquisitionCoder, GroupsInTableOrderAfterTheDescription) {
    // One record is written once, and the checks below look at the same text from different sides:
    // the exact content of the two blocks, their order, and the rates on the video frame.
    std::string const text = writeText(acquisitionRecord());
    EXPECT_EQ(between(text, "<AcquisitionRecord>", "</AcquisitionRecord>"), WrittenGroups);
    EXPECT_EQ(between(text, "<ExtendedContents>", "</ExtendedContents>"), WrittenColourCorrection);
    // Description, acquisition record, user metadata, colour correction, end of the root.
    std::size_t const description = text.find("<Description>");
    std::size_t const groups = text.find("<AcquisitionRecord>");
    std::size_t const meta = text.find("<UserDescriptiveMetadata>");
    std::size_t const extended = text.find("<ExtendedContents>");
    // find gives npos, the largest value, for a missing element, which could satisfy one of these
    // comparisons. The exact comparisons above have already established that the acquisition
    // record and the colour correction are there.
    EXPECT_LT(description, groups);
    EXPECT_LT(groups, meta);
    EXPECT_LT(meta, extended);
    EXPECT_NE(text.find("</ExtendedContents></NonRealTimeMeta>"), std::string::npos);
    // The capture rate is the camera's, with the picture's progressive flag.
    EXPECT_NE(text.find("captureFps=\"23.98p\" formatFps=\"29.97p\""), std::string::npos) << text;
}

TEST(NonRealTimeAcquisitionCoder, EdgesOfTheGroups) {
    // Each row changes an otherwise empty record and names the whole AcquisitionRecord expected
    // for it, so an item too many fails as surely as a missing one.
    struct Row {
        char const* name;
        std::function<void(NonRealTimeMetadata&)> set;
        char const* record; // the written AcquisitionRecord, "(none)" when there is none
    };
    Row const rows[] = {
        {"camera attributes up to their NUL",
         [](NonRealTimeMetadata& r) {
             r.cameraUnit = CameraUnitMetadata::create();
             // The length has to be given: made from the literal alone, the string would end at
             // the NUL and the row would test nothing.
             r.cameraUnit->setCameraAttributes(std::string("abc\0def", 7));
         },
         "<AcquisitionRecord><Group name=\"CameraUnitMetadataSet\">"
         "<Item name=\"CameraAttributes\" value=\"abc\"/></Group></AcquisitionRecord>"},
        {"codes without texts and the undefined codes",
         [](NonRealTimeMetadata& r) {
             r.cameraUnit = CameraUnitMetadata::create();
             // Readout mode 3 has no name and is written as the number, while gamma 255 has the
             // name Undefined. The label below is unknown and comes out in hex. The gamma code is
             // set before the equation but written after it, again by table order.
             r.cameraUnit->setImageSensorReadoutMode(3);
             r.cameraUnit->setGammaForCDL(255);
             r.cameraUnit->setCaptureGammaEquation(key("06.0E.2B.34.04.01.01.01.04.01.01.01.01.7F.00.00"));
         },
         "<AcquisitionRecord><Group name=\"CameraUnitMetadataSet\">"
         "<Item name=\"ImageSensorReadoutMode\" value=\"3\"/>"
         "<Item name=\"CaptureGammaEquation\" value=\"060E2B340401010104010101017F0000\"/>"
         "<Item name=\"GammaForCDL\" value=\"Undefined\"/></Group></AcquisitionRecord>"},
        {"empty camera and lens sets",
         [](NonRealTimeMetadata& r) {
             // A set that exists gives a group even when it has nothing to write. The macro
             // setting is a property the document does not carry, so the lens group stays empty
             // too.
             r.cameraUnit = CameraUnitMetadata::create();
             r.lensUnit = LensUnitMetadata::create();
             r.lensUnit->setMacroSetting(true);
         },
         "<AcquisitionRecord><Group name=\"CameraUnitMetadataSet\"/><Group name=\"LensUnitMetadataSet\"/>"
         "</AcquisitionRecord>"},
        {"an unknown user-defined set alone",
         [](NonRealTimeMetadata& r) {
             auto set = UserDefinedAcquisitionMetadata::create();
             set->setUDAMSetIdentifier(key("96.69.08.00.46.78.03.1C.20.51.00.00.F0.C0.11.81"));
             // A set with an unknown identifier writes no group, yet its presence still brings out
             // the enclosing element. The null entry beside it is skipped; the next row shows that
             // null entries alone write nothing at all.
             r.userDefinedSets = {set, nullptr};
         },
         "<AcquisitionRecord/>"},
        {"only empty set pointers", [](NonRealTimeMetadata& r) { r.userDefinedSets = {nullptr}; }, "(none)"},
        {"a marker ratio without a denominator and absent items",
         [](NonRealTimeMetadata& r) {
             auto set = UserDefinedAcquisitionMetadata::create();
             set->setUDAMSetIdentifier(key("96.69.08.00.46.78.03.1C.20.50.FF.FF.F0.C0.11.81"));
             // A ratio of 16 to 0 gives an empty value, not a missing item. The empty description
             // below behaves alike, while tags that were not set write no item.
             setDark(*set, 0xE102, "00000010 00000000");
             setDark(*set, 0xE104, "00");
             setDark(*set, 0xE109, "");
             r.userDefinedSets = {set};
         },
         "<AcquisitionRecord><Group name=\"QiraZ83CameraMetadataSet\">"
         "<Item name=\"EffectiveMarkerAspectRatio\" value=\"\"/><Item name=\"RotaryShutterMode\" "
         "value=\"OFF\"/>"
         "<Item name=\"MonitoringDescriptions\" value=\"\"/></Group></AcquisitionRecord>"},
        {"a lens-protocol identifier that differs outside bytes 10 and 11",
         [](NonRealTimeMetadata& r) {
             auto set = lensProtocolSet();
             // Only the last byte differs, 80 in place of 81, so this set is not recognised. The
             // group in the expected text comes from the second, unchanged set.
             set->setUDAMSetIdentifier(key("96.69.08.00.46.78.03.1C.20.4F.00.01.F0.C0.11.80"));
             r.userDefinedSets = {set, lensProtocolSet()};
         },
         "<AcquisitionRecord><Group name=\"CookeProtocolLensMetadataSet\">"
         "<Item name=\"LensAttributes\" value=\"Cooke /i\"/></Group></AcquisitionRecord>"},
    };
    for (auto const& row : rows) {
        NonRealTimeMetadata record;
        record.masterMetadata = clipMetadata();
        row.set(record);
        std::string const text = writeText(record);
        EXPECT_EQ(acquisitionRecordOf(text), row.record) << row.name;
    }
}

// The capture rate is text built from the camera's rate and the picture's scan, so these rows
// cover the fallback, a whole number, the interlaced form and a rate that is not fixed.
TEST(NonRealTimeAcquisitionCoder, CaptureRates) {
    struct Row {
        std::function<void(CameraUnitMetadata&)> set;
        bool progressive;
        char const* text;
    };
    // With no rate in the camera set the coder falls back to the clip's edit rate, 30000/1001,
    // hence 29.97p.
    Row const rows[] = {
        {[](CameraUnitMetadata&) {}, true, "captureFps=\"29.97p\""},
        {[](CameraUnitMetadata& c) {
             c.setCaptureFrameRate({120, 1});
         },
         true, "captureFps=\"120p\""},
        {[](CameraUnitMetadata& c) {
             // An interlaced rate counts fields: 24000/1001 is 23.976 frames, twice that is
             // 47.952, written as 47.95i.
             c.setCaptureFrameRate({24000, 1001});
         },
         false, "captureFps=\"47.95i\""},
        {[](CameraUnitMetadata& c) {
             // A rate of 0/0 is not divided; it stands for a rate that varies.
             c.setCaptureFrameRate({0, 0});
         },
         true, "captureFps=\"variable\""},
    };
    for (auto const& row : rows) {
        NonRealTimeMetadata record;
        record.masterMetadata = clipMetadata();
        // The record holds the clip through its base type, and the progressive flag is a field of
        // the default class, so a cast is needed to set it.
        boost::static_pointer_cast<WTQXDefaultMetadata>(record.masterMetadata)->progressive = row.progressive;
        record.cameraUnit = CameraUnitMetadata::create();
        row.set(*record.cameraUnit);
        std::string const text = writeText(record);
        EXPECT_NE(text.find(row.text), std::string::npos) << row.text << "\n" << text;
        TempFile const doc(text);
        int status = -1;
        std::string const valid =
            runProgram({"/usr/bin/xmllint", "--noout", "--relaxng", std::string(MXFKIT_NRT_SCHEMA), doc.path},
                       &status, true);
        EXPECT_EQ(status, 0) << row.text << ": " << valid;
        // The parser takes the rate back into the camera set, so the text comes back unchanged.
        auto writer = boost::make_shared<nrttest::TextWriter>();
        // The parser's receiver is a coder, which writes to the text writer. One call thus takes
        // the document to a record and back to text; an empty result means that nothing failed.
        EXPECT_EQ(
            nrttest::feedText(text, *createNonRealTimeMetadataParser(createNonRealTimeMetadataCoder(writer))),
            "");
        EXPECT_EQ(writer->text, text) << row.text;
    }
}

TEST(NonRealTimeAcquisitionCoder, ColourCorrectionEventsAndDefaults) {
    NonRealTimeMetadata record;
    record.masterMetadata = clipMetadata();
    record.cameraUnit = CameraUnitMetadata::create();
    // Only the slope is given: 0.5, 1 and -2. For the seven numbers that are missing the coder
    // writes its defaults, offset 0, power 1 and saturation 1, as the events below show.
    record.cameraUnit->setASCCDL({Binary16{0, 0, 14}, Binary16{0, 0, 15}, Binary16{1, 0, 16}});
    auto recorder = boost::make_shared<nrttest::EventRecorder>();
    createNonRealTimeMetadataCoder(recorder)->nonRealTimeMetadata(record);
    auto const& e = recorder->events;
    // Everything from the start of ExtendedContents to the last event is compared, which also
    // proves that nothing but the closing of the document follows the colour correction.
    auto const at =
        std::find(e.begin(), e.end(), "startElement " + NRT + " ExtendedContents ExtendedContents");
    ASSERT_NE(at, e.end());
    std::vector<std::string> const block(at, e.end());
    // The cdl prefix has to be announced before the first element that uses it and withdrawn after
    // the last one has ended. The nesting of start and end events shows both.
    EXPECT_EQ(block, (std::vector<std::string>{
                         "startElement " + NRT + " ExtendedContents ExtendedContents",
                         "startPrefixMapping cdl " + CDL,
                         "startElement " + CDL + " ColorCorrectionCollection cdl:ColorCorrectionCollection",
                         "startElement " + CDL + " ColorCorrection cdl:ColorCorrection",
                         "startElement " + CDL + " SOPNode cdl:SOPNode",
                         "startElement " + CDL + " Slope cdl:Slope",
                         "characters 0.50000 1.0000 -2.0000",
                         "endElement " + CDL + " Slope cdl:Slope",
                         "startElement " + CDL + " Offset cdl:Offset",
                         "characters 0.0000 0.0000 0.0000",
                         "endElement " + CDL + " Offset cdl:Offset",
                         "startElement " + CDL + " Power cdl:Power",
                         "characters 1.0000 1.0000 1.0000",
                         "endElement " + CDL + " Power cdl:Power",
                         "endElement " + CDL + " SOPNode cdl:SOPNode",
                         "startElement " + CDL + " SatNode cdl:SatNode",
                         "startElement " + CDL + " Saturation cdl:Saturation",
                         "characters 1.0000",
                         "endElement " + CDL + " Saturation cdl:Saturation",
                         "endElement " + CDL + " SatNode cdl:SatNode",
                         "endElement " + CDL + " ColorCorrection cdl:ColorCorrection",
                         "endElement " + CDL + " ColorCorrectionCollection cdl:ColorCorrectionCollection",
                         "endPrefixMapping cdl",
                         "endElement " + NRT + " ExtendedContents ExtendedContents",
                         "endElement " + NRT + " NonRealTimeMeta NonRealTimeMeta",
                         "endPrefixMapping lib",
                         "endPrefixMapping ",
                         "endDocument",
                     }));
    // A camera set without a colour correction writes no ExtendedContents.
    record.cameraUnit->removeASCCDL();
    EXPECT_EQ(writeText(record).find("ExtendedContents"), std::string::npos);
}

// Values the coder must refuse rather than write in some altered form. Each row spoils one value
// of a record that can otherwise be written, and the text tells which check stopped it.
TEST(NonRealTimeAcquisitionCoder, FailuresInTheGroupsAndTheColourCorrection) {
    struct Row {
        std::function<void(NonRealTimeMetadata&)> set;
        char const* text;
    };
    Row const rows[] = {
        {[](NonRealTimeMetadata& r) {
             // Exponent 31 with a zero mantissa is infinity, for which the document has no number.
             r.cameraUnit->setASCCDL({Binary16{0, 0, 31}});
         },
         "Binary16 is finite"},
        {[](NonRealTimeMetadata& r) {
             // The first nine numbers are a valid 1.0, so only the tenth can cause the failure.
             // Exponent 31 with a mantissa other than zero is not a number.
             std::vector<Binary16> values(9, Binary16{0, 0, 15});
             values.push_back(Binary16{1, 5, 31}); // a not-a-number saturation
             r.cameraUnit->setASCCDL(values);
         },
         "Binary16 is finite"},
        {[](NonRealTimeMetadata& r) { setDark(*r.userDefinedSets[0], 0xE105, "010203"); },
         "valid external length"},
        {[](NonRealTimeMetadata& r) { setDark(*r.userDefinedSets[0], 0xE101, "00000001"); },
         "successful get()"},
        {[](NonRealTimeMetadata& r) { setDark(*r.userDefinedSets[0], 0xE10B, "0102"); }, "successful read()"},
    };
    for (auto const& row : rows) {
        // The record is rebuilt for each row because the rows change sets through pointers; a
        // value spoilt in one row would otherwise fail the next.
        NonRealTimeMetadata record = acquisitionRecord();
        record.cameraUnit = camera();
        record.userDefinedSets = {cameraModelSet()};
        row.set(record);
        EXPECT_EQ(failureOf([&] { writeText(record); }), std::string("assertion failure: ") + row.text);
    }
}

// ---- readers ----

TEST(NonRealTimeAcquisitionReaders, ItemTexts) {
    // Hex digits are taken in either case, and fewer than four are enough.
    EXPECT_EQ(nrt::readUInt16Hex("ff"), 255);
    EXPECT_EQ(nrt::readUInt16Hex("0A1B"), 0x0A1B);
    EXPECT_TRUE(nrt::readRotaryShutterMode("ON"));
    EXPECT_FALSE(nrt::readRotaryShutterMode("OFF"));
    // One text tried with both readers. A zero in a column means that the text is not tried with
    // that reader, not that zero is expected.
    struct Code {
        char const* text;
        std::uint8_t readout, gamma;
    };
    // Codes without a name are decimal numbers, and leading zeros do not make them octal: "0012"
    // is 12. Code 255 is UndefinedMethod for the readout mode but Undefined for the gamma, so the
    // two tables must not be merged.
    Code const codes[] = {{"3", 3, 3},
                          {"200", 200, 200},
                          {"0012", 12, 12},
                          {"255", 255, 255},
                          {"UndefinedMethod", 255, 0},
                          {"Undefined", 0, 255},
                          {"ProgressiveFrame", 2, 0},
                          {"CameraLogB", 0, 3},
                          {"R709Video", 0, 5}};
    for (auto const& code : codes) {
        if (code.readout != 0) {
            EXPECT_EQ(nrt::readImageSensorReadoutMode(code.text), code.readout) << code.text;
        }
        if (code.gamma != 0) {
            EXPECT_EQ(nrt::readGammaForCDL(code.text), code.gamma) << code.text;
        }
    }
    // The texts the coder writes for every code come back as the code.
    for (unsigned code = 0; code < 256; ++code) {
        auto const c = static_cast<std::uint8_t>(code);
        EXPECT_EQ(nrt::readImageSensorReadoutMode(nrt::formatImageSensorReadoutMode(c)), c);
        EXPECT_EQ(nrt::readGammaForCDL(nrt::formatGammaForCDL(c)), c);
    }
}

// Sign, exponent and mantissa as text, so that failures can be read. The order differs from the
// braces of Binary16, where the mantissa comes before the exponent.
std::string fields(Binary16 const& h) {
    return std::to_string(h.sign) + "/" + std::to_string(h.exponent) + "/" + std::to_string(h.mantissa);
}

// The reader turns a single-precision number into a half-precision one. The rows walk along the
// borders where rounding, range or form changes.
TEST(NonRealTimeAcquisitionReaders, HalfPrecisionFromSingle) {
    struct Row {
        float x;
        char const* fields; // sign/exponent/mantissa
    };
    // -2.5 is -1.25 * 2, so the exponent is 15 + 1 and the mantissa 0.25 * 1024 = 256. Finite
    // values above 65504 but below 65536 are held at 65504, not raised to infinity. At the low end
    // 2^-24 is the smallest step; below it the result is zero, even for 1.5 * 2^-25. 2^-15 lies
    // among the subnormal numbers and is 512 such steps. An infinite input stays infinite.
    Row const rows[] = {
        {1.0f, "0/15/0"},
        {0.5f, "0/14/0"},
        {-2.5f, "1/16/256"},
        {65504.0f, "0/30/1023"},
        {65519.0f, "0/30/1023"},
        {65520.0f, "0/30/1023"},
        {65535.99f, "0/30/1023"},
        {-65520.0f, "1/30/1023"},
        {0.0f, "0/0/0"},
        {-0.0f, "1/0/0"},
        {1.0002e-4f, "0/1/654"},
        {std::ldexp(1.0f, -24), "0/0/1"},
        {std::ldexp(1.0f, -25), "0/0/0"},
        {std::ldexp(1.5f, -25), "0/0/0"},
        {std::ldexp(1.0f, -14), "0/1/0"},
        {std::ldexp(1.0f, -14) - std::ldexp(1.0f, -26), "0/1/0"}, // subnormal rounding up into normal
        {std::ldexp(1.0f, -15), "0/0/512"},
        {1.0f + std::ldexp(1.0f, -11), "0/15/0"},                         // a tie to the even 0
        {1.0f + 3 * std::ldexp(1.0f, -11), "0/15/2"},                     // a tie to the even 2
        {1.0f + std::ldexp(1.0f, -11) + std::ldexp(1.0f, -20), "0/15/1"}, // above the tie
        {2.0f - std::ldexp(1.0f, -12), "0/16/0"},                         // carry into the exponent
        {INFINITY, "0/31/0"},
        {-INFINITY, "1/31/0"},
    };
    for (auto const& row : rows)
        EXPECT_EQ(fields(nrt::binary16Of(row.x)), row.fields) << row.x;
    // The mantissa bits of a not-a-number are left open; only exponent 31 with a nonzero mantissa
    // is required.
    Binary16 const nan = nrt::binary16Of(std::nanf(""));
    EXPECT_EQ(nan.exponent, 31);
    EXPECT_NE(nan.mantissa, 0);
    // From 65536 on a finite number is refused. It is neither limited to 65504 nor turned into
    // infinity.
    for (float x : {70000.0f, 65536.0f, -65536.0f, 1e30f})
        EXPECT_EQ(failureOf([&] { nrt::binary16Of(x); }), "assertion failure: valid value") << x;
}

// Python's struct rounds to the nearest half-precision number, ties to even, as the reader must
// everywhere from 2^-24 to 65504.
TEST(NonRealTimeAcquisitionReaders, HalfPrecisionAgreesWithPython) {
    // A fixed seed gives the same numbers on every run with the same library, so a failure can be
    // repeated.
    std::mt19937 random(52);
    // The exponent is drawn evenly, not the number itself. Drawn evenly up to 65504, almost all
    // values would be large and the subnormal range near 2^-24 would hardly be met.
    std::uniform_real_distribution<float> exponent(-24.0f, 15.99f);
    // Hexadecimal floating-point texts, which Python reads exactly.
    std::ostringstream numbers;
    numbers << std::hexfloat;
    std::vector<float> values;
    for (int i = 0; i < 3000; ++i) {
        float const x = std::exp2(exponent(random)) * (random() % 2 ? -1.0f : 1.0f);
        // Outside this range the reader goes its own way, with zero below and the limit above, so
        // such values are not compared with Python.
        if (std::fabs(x) < std::ldexp(1.0f, -24) || std::fabs(x) > 65504.0f)
            continue;
        values.push_back(x);
        numbers << x << "\n";
    }
    TempFile const input(numbers.str());
    int status = -1;
    // For each line the script packs the number as a half (format e), reads the same two bytes as
    // an unsigned 16-bit number (H) and prints four hex digits.
    std::string const script =
        "import struct,sys\n"
        "for line in open(sys.argv[1]):\n"
        "    print('%04X' % struct.unpack('<H', struct.pack('<e', float.fromhex(line)))[0])\n";
    auto const python = kittest::lines(runProgram({MXFKIT_PYTHON, "-c", script, input.path}, &status, true));
    ASSERT_EQ(status, 0);
    // The lists are compared by index, so a lost or additional line has to stop the test here.
    ASSERT_EQ(python.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        Binary16 const h = nrt::binary16Of(values[i]);
        char bits[8];
        // Puts the three fields at their places in the 16-bit word: sign at bit 15, exponent from
        // bit 10, mantissa below. For 1.0 that is 15 << 10, printed as 3C00.
        std::snprintf(bits, sizeof bits, "%04X", unsigned((h.sign << 15) | (h.exponent << 10) | h.mantissa));
        EXPECT_EQ(bits, python[i]) << values[i];
    }
}

// ---- parser ----

std::string document(std::string const& content, std::string const& frame = "") {
    // A minimal document around the given content. The frame stands first, before any acquisition
    // record, so the capture rate is met before the groups are.
    return "<?xml version=\"1.0\"?>\n<NonRealTimeMeta xmlns=\"" + NRT +
           "\" lastUpdate=\"2013-04-05T06:07:08Z\">" + frame + content + "</NonRealTimeMeta>";
}

// Capture rate and format rate differ on purpose, so a test can tell which of the two the parser
// put into the camera set.
std::string const Frame = "<VideoFormat><VideoFrame videoCodec=\"ZK-SubStream\" captureFps=\"23.98p\" "
                          "formatFps=\"59.94i\"/></VideoFormat>";

// The first argument goes inside the SOPNode, while the second brings its own SatNode element. An
// empty second argument therefore leaves the node out altogether.
std::string cdlBlock(std::string const& sop, std::string const& sat) {
    return "<ExtendedContents><cdl:ColorCorrectionCollection xmlns:cdl=\"" + CDL +
           "\"><cdl:ColorCorrection id=\" \"><cdl:SOPNode>" + sop + "</cdl:SOPNode>" + sat +
           "</cdl:ColorCorrection></cdl:ColorCorrectionCollection></ExtendedContents>";
}

// Parses one document that must succeed and returns its record. EXPECT is used because ASSERT
// needs a function returning void; the last line therefore has to cope with no record and returns
// an empty one.
NonRealTimeMetadata parse(std::string const& text) {
    auto keeper = boost::make_shared<Keeper>();
    auto parser = createNonRealTimeMetadataParser(keeper);
    std::string const error = nrttest::feedText(text, *parser);
    EXPECT_EQ(error, "");
    EXPECT_EQ(keeper->records.size(), 1u);
    return keeper->records.empty() ? NonRealTimeMetadata() : keeper->records[0];
}

// The numbers of the colour correction in their stored order, each as sign/exponent/mantissa,
// separated by blanks.
std::string cdlFields(CameraUnitMetadata const& c) {
    std::string out;
    for (Binary16 const& h : c.getASCCDL())
        out += (out.empty() ? "" : " ") + fields(h);
    return out;
}

// Two camera groups with an overlap, two lens groups, an unknown item and an unknown group show
// how repeated and foreign content is treated.
TEST(NonRealTimeAcquisitionParser, CameraGroupsFillOneSetWithTheCaptureRate) {
    NonRealTimeMetadata const r = parse(document(
        "<AcquisitionRecord>"
        "<Group name=\"CameraUnitMetadataSet\"><Item name=\"WhiteBalance\" value=\"3200\"/>"
        "<Item name=\"ISOSensitivity\" value=\"400\"/><Item name=\"Unknown\" value=\"x\"/></Group>"
        "<Group name=\"LensUnitMetadataSet\"><Item name=\"LensAttributes\" value=\"first\"/>"
        "<Item name=\"IrisInFNumber\" value=\"2\"/></Group>"
        "<Group name=\"CameraUnitMetadataSet\"><Item name=\"WhiteBalance\" value=\"5600\"/>"
        "<Item name=\"ImageSensorReadoutMode\" value=\"ProgressiveFrame\"/>"
        "<Item name=\"ExposureIndexOfPhotoMeter\" value=\"12\"/>"
        "<Item name=\"NeutralDensityFilterWheelSetting\" value=\"3\"/>"
        "<Item name=\"ShutterSpeedAngle\" value=\"4294967295\"/>"
        "<Item name=\"CaptureGammaEquation\" value=\"SceneLinear\"/>"
        "<Item name=\"GammaForCDL\" value=\"CameraLogC\"/>"
        "<Item name=\"CameraAttributes\" value=\" as it stands \"/></Group>"
        "<Group name=\"LensUnitMetadataSet\"><Item name=\"LensAttributes\" value=\"second\"/></Group>"
        "<Group name=\"Other\"><Item name=\"WhiteBalance\" value=\"not read\"/></Group>"
        "</AcquisitionRecord>",
        Frame));
    ASSERT_TRUE(r.cameraUnit);
    CameraUnitMetadata const& c = *r.cameraUnit;
    // The second group overrides the white balance of the first, 3200, while the ISO value below
    // is named only in the first and survives. Both groups therefore fill the same set.
    EXPECT_EQ(c.getWhiteBalance(), 5600);
    EXPECT_EQ(c.getISOSensitivity(), 400);
    EXPECT_EQ(c.getImageSensorReadoutMode(), 2);
    EXPECT_EQ(c.getExposureIndexOfPhotoMeter(), 12);
    EXPECT_EQ(c.getNeutralDensityFilterWheelSetting(), 3);
    // The largest 32-bit number, 2^32 - 1, still has to be read without loss.
    EXPECT_EQ(c.getShutterSpeedAngle(), 4294967295u);
    EXPECT_EQ(c.getCaptureGammaEquation(), key("06.0E.2B.34.04.01.01.06.04.01.01.01.01.06.00.00"));
    EXPECT_EQ(c.getGammaForCDL(), 4);
    // Blanks at the ends belong to the text and are not trimmed.
    EXPECT_EQ(c.getCameraAttributes(), " as it stands ");
    // This comes from captureFps="23.98p" in the frame, not from an item. The rounded text is
    // taken back to the exact fraction.
    EXPECT_EQ(c.getCaptureFrameRate(), (MXFRational{24000, 1001}));
    EXPECT_FALSE(c.hasASCCDL());
    ASSERT_TRUE(r.lensUnit);
    EXPECT_EQ(r.lensUnit->getLensAttributes(), "second");
    // The document names this item, but it is not one the parser takes for the lens group, so it
    // is passed over like an unknown one.
    EXPECT_FALSE(r.lensUnit->hasIrisInFNumber());
    EXPECT_TRUE(r.userDefinedSets.empty());
}

// Unlike the camera and lens groups, maker groups are not merged: each one makes a set of its own,
// in the order of the document, even when two have the same name.
TEST(NonRealTimeAcquisitionParser, MakerGroupsMakeASetEachWithDarkItems) {
    NonRealTimeMetadata const r = parse(document(
        "<AcquisitionRecord>"
        "<Group name=\"QiraZ83CameraMetadataSet\">"
        "<Item name=\"EffectiveMarkerCoverage\" value=\"-3/4\"/>"
        "<Item name=\"EffectiveMarkerAspectRatio\" value=\"\"/>"
        "<Item name=\"CameraProcessDiscriminationCode\" value=\"0aB\"/>"
        "<Item name=\"RotaryShutterMode\" value=\"ON\"/>"
        "<Item name=\"RawBlackCodeValue\" value=\"64\"/>"
        "<Item name=\"RawGrayCodeValue\" value=\"1\"/>"
        "<Item name=\"RawGrayCodeValue\" value=\"410\"/>"
        "<Item name=\"RawWhiteCodeValue\" value=\"65535\"/>"
        "<Item name=\"MonitoringCharacteristics\" value=\"SMPTE240M\"/>"
        "<Item name=\"MonitoringBaseCurve\" value=\"060E2B340401010C0E7E010102030000\"/>"
        "<Item name=\"MonitoringDescriptions\" value=\"LUT 1\"/>"
        "<Item name=\"LensAttributes\" value=\"not in this group\"/>"
        "</Group>"
        "<Group name=\"CookeProtocolLensMetadataSet\"><Item name=\"LensAttributes\" value=\"Cooke\"/></Group>"
        "<Group name=\"QiraZ83CameraMetadataSet\"><Item name=\"EffectiveMarkerAspectRatio\" value=\"16:9\"/>"
        "<Item name=\"RotaryShutterMode\" value=\"OFF\"/><Item name=\"MonitoringDescriptions\" value=\"\"/>"
        "</Group>"
        "</AcquisitionRecord>"));
    EXPECT_FALSE(r.cameraUnit);
    EXPECT_FALSE(r.lensUnit);
    // Camera, lens, camera: the three groups in the order they stand. The indexes below depend on
    // it.
    ASSERT_EQ(r.userDefinedSets.size(), 3u);
    auto const& first = *r.userDefinedSets[0];
    EXPECT_EQ(first.getUDAMSetIdentifier(), key("96.69.08.00.46.78.03.1C.20.50.00.00.F0.C0.11.81"));
    EXPECT_EQ(darkHex(first, 0xE101), "FFFFFFFD00000004");
    EXPECT_EQ(darkHex(first, 0xE102), "0000000000000000"); // the empty ratio the coder writes is 0/0
    // Fewer than four hex digits are filled up with zeros on the left: "0aB" is stored as 00AB.
    EXPECT_EQ(darkHex(first, 0xE103), "00AB");
    EXPECT_EQ(darkHex(first, 0xE104), "01");
    EXPECT_EQ(darkHex(first, 0xE105), "0040");
    EXPECT_EQ(darkHex(first, 0xE106), "019A"); // the later item wins
    EXPECT_EQ(darkHex(first, 0xE107), "FFFF");
    EXPECT_EQ(darkHex(first, 0xE108), "060E2B34040101010401010101030000");
    EXPECT_EQ(darkHex(first, 0xE10B), "060E2B340401010C0E7E010102030000");
    EXPECT_EQ(darkHex(first, 0xE109), "4C55542031");
    // LensAttributes is a known item name, but not in the camera group, so it leaves no trace
    // here.
    EXPECT_EQ(darkHex(first, 0x8007), "absent");
    auto const& lens = *r.userDefinedSets[1];
    EXPECT_EQ(lens.getUDAMSetIdentifier(), key("96.69.08.00.46.78.03.1C.20.4F.00.01.F0.C0.11.81"));
    EXPECT_EQ(darkHex(lens, 0x8007), "436F6F6B65");
    auto const& second = *r.userDefinedSets[2];
    EXPECT_EQ(darkHex(second, 0xE102), "0000001000000009");
    // The second camera set holds only what its own group names. An empty description is stored as
    // an item without bytes, and the marker coverage, given only in the first group, is absent.
    EXPECT_EQ(darkHex(second, 0xE104), "00");
    EXPECT_EQ(darkHex(second, 0xE109), "");
    EXPECT_EQ(darkHex(second, 0xE101), "absent");
}

// Values that must stop the parser instead of being cut to size or skipped, each with the text of
// its check.
TEST(NonRealTimeAcquisitionParser, ItemFailures) {
    struct Row {
        char const* group;
        char const* item;
        char const* value;
        char const* text;
    };
    // Several rows sit right beside an accepted value: 65536 is one above the 16-bit limit, and
    // "on" and "sceneLinear" differ from the known names only in case. A text that is not a known
    // name is tried as a number or a label, which is why "Log" fails as a UInt8. An empty aspect
    // ratio is accepted elsewhere, but an empty coverage is not.
    Row const rows[] = {
        {"CameraUnitMetadataSet", "WhiteBalance", "65536", "valid UInt16"},
        {"CameraUnitMetadataSet", "ShutterSpeedAngle", "", "valid UInt32"},
        {"CameraUnitMetadataSet", "ImageSensorReadoutMode", "300", "valid UInt8"},
        {"CameraUnitMetadataSet", "GammaForCDL", "Log", "valid UInt8"},
        {"CameraUnitMetadataSet", "CaptureGammaEquation", "sceneLinear", "valid label"},
        {"QiraZ83CameraMetadataSet", "EffectiveMarkerCoverage", "", "valid UInt32"},
        {"QiraZ83CameraMetadataSet", "EffectiveMarkerAspectRatio", "16:x", "valid UInt32"},
        {"QiraZ83CameraMetadataSet", "CameraProcessDiscriminationCode", "G1", "valid UInt16 (hex)"},
        {"QiraZ83CameraMetadataSet", "RotaryShutterMode", "on", "valid RotaryShutterMode"},
        {"QiraZ83CameraMetadataSet", "RawWhiteCodeValue", "70000", "valid UInt16"},
        {"QiraZ83CameraMetadataSet", "MonitoringBaseCurve", "060E", "valid label"},
    };
    for (auto const& row : rows) {
        // A new parser for each row keeps one failure from influencing the next.
        auto parser = createNonRealTimeMetadataParser(boost::make_shared<Keeper>());
        std::string const text =
            document(std::string("<AcquisitionRecord><Group name=\"") + row.group + "\"><Item name=\"" +
                     row.item + "\" value=\"" + row.value + "\"/></Group></AcquisitionRecord>");
        EXPECT_EQ(failureOf([&] { nrttest::feedText(text, *parser); }),
                  std::string("assertion failure: ") + row.text)
            << row.item << " " << row.value;
    }
}

TEST(NonRealTimeAcquisitionParser, ColourCorrectionBlocks) {
    // The newline shows that any white space separates the numbers. 65519 and 65520 both become
    // 65504, "-0" keeps its sign, and 1e-9 is too small for a half and becomes zero.
    std::string const sop = "<cdl:Slope>1.0 0.5\n 2.5</cdl:Slope><cdl:Offset>65519 65520 -0</cdl:Offset>"
                            "<cdl:Power>1.0002e-4 1e-9 -1</cdl:Power>";
    std::string const sat = "<cdl:SatNode><cdl:Saturation> 2 </cdl:Saturation></cdl:SatNode>";
    struct Row {
        char const* name;
        std::string content;
        std::string cdl;
        MXFRational capture;
    };
    // The set gets ten numbers whatever the block contains. Parts that are missing are filled with
    // zeros, as the saturation in the second row and offset and power in the third. In the third
    // row there is no camera group, so the block itself brings the camera set into being, with the
    // capture rate of the frame.
    Row const rows[] = {
        {"all four nodes after a camera group",
         "<AcquisitionRecord><Group name=\"CameraUnitMetadataSet\"/></AcquisitionRecord>" +
             cdlBlock(sop, sat),
         "0/15/0 0/14/0 0/16/256 0/30/1023 0/30/1023 1/0/0 0/1/654 0/0/0 1/15/0 0/16/0",
         {24000, 1001}},
        {"no saturation node",
         "<AcquisitionRecord><Group name=\"CameraUnitMetadataSet\"/></AcquisitionRecord>" + cdlBlock(sop, ""),
         "0/15/0 0/14/0 0/16/256 0/30/1023 0/30/1023 1/0/0 0/1/654 0/0/0 1/15/0 0/0/0",
         {24000, 1001}},
        {"no camera group: the block makes the camera set",
         cdlBlock("<cdl:Slope>2 2 2</cdl:Slope>", sat),
         "0/16/0 0/16/0 0/16/0 0/0/0 0/0/0 0/0/0 0/0/0 0/0/0 0/0/0 0/16/0",
         {24000, 1001}},
    };
    for (auto const& row : rows) {
        NonRealTimeMetadata const r = parse(document(row.content, Frame));
        ASSERT_TRUE(r.cameraUnit) << row.name;
        EXPECT_EQ(cdlFields(*r.cameraUnit), row.cdl) << row.name;
        EXPECT_EQ(r.cameraUnit->getCaptureFrameRate(), row.capture) << row.name;
    }
    // Without a capture rate in the document, a set made by the block has none.
    EXPECT_FALSE(parse(document(cdlBlock("", sat))).cameraUnit->hasCaptureFrameRate());

    // A broken block and the text expected for it; "no failure" marks an input that has to be
    // accepted.
    struct Failure {
        std::string sop, sat;
        char const* text;
    };
    // Two checks can refuse a number. 1e39 does not fit single precision and already fails as
    // text, with the element's name. 70000 is read but has no half-precision form, so the
    // conversion refuses it as "valid value". For the saturation "1,5" is accepted, while a lone
    // "-" is not.
    Failure const failures[] = {
        {"<cdl:Slope>1.0 1.0</cdl:Slope>", "", "valid ASCCDLSlope"},
        {"<cdl:Offset>1 x 1</cdl:Offset>", "", "valid ASCCDLOffset"},
        {"<cdl:Power></cdl:Power>", "", "valid ASCCDLPower"},
        {"", "<cdl:SatNode><cdl:Saturation>70000</cdl:Saturation></cdl:SatNode>", "valid value"},
        {"", "<cdl:SatNode><cdl:Saturation>1,5</cdl:Saturation></cdl:SatNode>", "no failure"},
        {"", "<cdl:SatNode><cdl:Saturation>-</cdl:Saturation></cdl:SatNode>", "valid ASCCDLSaturation"},
        {"<cdl:Slope>1 1 1e39</cdl:Slope>", "", "valid ASCCDLSlope"},
    };
    for (auto const& failure : failures) {
        auto parser = createNonRealTimeMetadataParser(boost::make_shared<Keeper>());
        std::string const text = document(cdlBlock(failure.sop, failure.sat));
        std::string const got = failureOf([&] { nrttest::feedText(text, *parser); });
        EXPECT_EQ(got, failure.text == std::string("no failure")
                           ? std::string("no failure")
                           : std::string("assertion failure: ") + failure.text)
            << failure.sop << failure.sat;
    }
}

// One parser reads a broken document and then a good one. Anything it kept from the first would
// show in the record of the second.
TEST(NonRealTimeAcquisitionParser, AFailedBlockDoesNotReachTheNextDocument) {
    auto keeper = boost::make_shared<Keeper>();
    auto parser = createNonRealTimeMetadataParser(keeper);
    // The failure comes late on purpose: by then a maker group has been opened and the slope 3 3 3
    // has been read, so there is something that could leak.
    std::string const broken =
        document("<AcquisitionRecord><Group name=\"QiraZ83CameraMetadataSet\"/></AcquisitionRecord>" +
                 cdlBlock("<cdl:Slope>3 3 3</cdl:Slope><cdl:Offset>x</cdl:Offset>", ""));
    EXPECT_EQ(failureOf([&] { nrttest::feedText(broken, *parser); }),
              "assertion failure: valid ASCCDLOffset");
    // Neither the open elements nor the group of the failed document reach the next one.
    std::string const next = document(
        "<AcquisitionRecord><Group name=\"LensUnitMetadataSet\"><Item name=\"LensAttributes\" value=\"l\"/>"
        "</Group></AcquisitionRecord>" +
        cdlBlock("<cdl:Offset>0 0 0</cdl:Offset>", ""));
    EXPECT_EQ(nrttest::feedText(next, *parser), "");
    // Only the good document reached the receiver; the broken one delivered no partial record.
    ASSERT_EQ(keeper->records.size(), 1u);
    NonRealTimeMetadata const& r = keeper->records[0];
    EXPECT_TRUE(r.userDefinedSets.empty());
    EXPECT_EQ(r.lensUnit->getLensAttributes(), "l");
    // The slope is zero again, not 3, which would read 0/16/512. The numbers of the failed block
    // were dropped.
    EXPECT_EQ(cdlFields(*r.cameraUnit), "0/0/0 0/0/0 0/0/0 0/0/0 0/0/0 0/0/0 0/0/0 0/0/0 0/0/0 0/0/0");
}

TEST(NonRealTimeAcquisitionParser, ARecordComesBackThroughTheParser) {
    NonRealTimeMetadata const record = acquisitionRecord();
    auto keeper = boost::make_shared<Keeper>();
    // The coder's events go straight into the parser with no text between them, so a difference
    // found here does not come from writing or reading XML.
    createNonRealTimeMetadataCoder(createNonRealTimeMetadataParser(keeper))->nonRealTimeMetadata(record);
    ASSERT_EQ(keeper->records.size(), 1u);
    NonRealTimeMetadata const& back = keeper->records[0];
    ASSERT_TRUE(back.cameraUnit);
    // The ten numbers are equal bit for bit: five significant digits are enough to bring back
    // these half-precision values, negative zero included.
    EXPECT_EQ(back.cameraUnit->getASCCDL(), record.cameraUnit->getASCCDL());
    EXPECT_EQ(back.cameraUnit->getCaptureFrameRate(), (MXFRational{24000, 1001}));
    EXPECT_EQ(back.cameraUnit->getCaptureGammaEquation(), record.cameraUnit->getCaptureGammaEquation());
    ASSERT_EQ(back.userDefinedSets.size(), 2u);
    // Compares the camera maker's items tag by tag. 0xE10A is left out because the set has no such
    // item. The description comes back shorter, as "LUT" (4C5554), because the coder stops at the
    // NUL and the bytes after it do not reach the document.
    for (std::uint16_t tag = 0xE101; tag <= 0xE10B; ++tag) {
        if (tag == 0xE10A)
            continue;
        std::string const want = tag == 0xE109 ? "4C5554" : darkHex(*record.userDefinedSets[0], tag);
        EXPECT_EQ(darkHex(*back.userDefinedSets[0], tag), want) << std::hex << tag;
    }
    EXPECT_EQ(darkHex(*back.userDefinedSets[1], 0x8007), "436F6F6B65202F69");
}

// ---- whole documents ----

std::string pythonReport(std::string const& path, WTQXMasterMetadata& m, MXFRational const& capture) {
    // The script gets the document and the expected clip values as arguments, so the check does
    // not go through this program's own parser. The report is returned so that the caller can
    // compare its lines.
    int status = -1;
    std::string const report = runProgram(
        {MXFKIT_PYTHON, std::string(MXFKIT_NRT_CHECK), path, std::to_string(m.getEditRate().numerator),
         std::to_string(m.getEditRate().denominator), m.isProgressive() ? "1" : "0",
         m.isDropFrame() ? "1" : "0", std::to_string(m.getStartTimecode()), std::to_string(m.getDuration()),
         std::to_string(capture.numerator), std::to_string(capture.denominator)},
        &status, true);
    EXPECT_EQ(status, 0) << report;
    return report;
}

// The same content as WrittenGroups, but as an independent reader found it: one line for each
// item, with group, name and value. The two constants have to be changed together.
std::string const ReportedGroups = "item CameraUnitMetadataSet ExposureIndexOfPhotoMeter=400\n"
                                   "item CameraUnitMetadataSet NeutralDensityFilterWheelSetting=4\n"
                                   "item CameraUnitMetadataSet ImageSensorReadoutMode=InterlacedFrame\n"
                                   "item CameraUnitMetadataSet ShutterSpeedAngle=180000\n"
                                   "item CameraUnitMetadataSet ISOSensitivity=800\n"
                                   "item CameraUnitMetadataSet WhiteBalance=5600\n"
                                   "item CameraUnitMetadataSet CaptureGammaEquation=SceneLinear\n"
                                   "item CameraUnitMetadataSet GammaForCDL=R709Video\n"
                                   "item CameraUnitMetadataSet CameraAttributes=Z83 cam\n"
                                   "item LensUnitMetadataSet LensAttributes=zoom 18-80\n"
                                   "item QiraZ83CameraMetadataSet EffectiveMarkerCoverage=-3/4\n"
                                   "item QiraZ83CameraMetadataSet EffectiveMarkerAspectRatio=16:9\n"
                                   "item QiraZ83CameraMetadataSet CameraProcessDiscriminationCode=0A1B\n"
                                   "item QiraZ83CameraMetadataSet RotaryShutterMode=ON\n"
                                   "item QiraZ83CameraMetadataSet RawBlackCodeValue=64\n"
                                   "item QiraZ83CameraMetadataSet RawGrayCodeValue=410\n"
                                   "item QiraZ83CameraMetadataSet RawWhiteCodeValue=940\n"
                                   "item QiraZ83CameraMetadataSet MonitoringBaseCurve=MonitoringCurve3\n"
                                   "item QiraZ83CameraMetadataSet "
                                   "MonitoringCharacteristics=060E2B34040101010401010101FF0000\n"
                                   "item QiraZ83CameraMetadataSet MonitoringDescriptions=LUT\n"
                                   "item CookeProtocolLensMetadataSet LensAttributes=Cooke /i\n";

// The half-precision numbers of the camera's colour correction, as Python reads their texts.
std::string const ReportedColourCorrection = "cdl Slope 3C00 3800 4100\n"
                                             "cdl Offset 63D0 7BFF 0000\n"
                                             "cdl Power 8000 068E BC00\n"
                                             "cdl Saturation 4000\n";

// The groups and the colour correction do not depend on the codec, so the same report is expected
// for each family; only the clip's settings change between the runs.
TEST(NonRealTimeAcquisitionDocuments, EveryFamilyWithGroupsAndColourCorrection) {
    for (auto const& family : nrttest::codecFamilies()) {
        NonRealTimeMetadata record = acquisitionRecord();
        // The function of the family changes the clip in place. The record was built in this pass
        // of the loop, so the change does not reach the next family.
        family.set(static_cast<WTQXDefaultMetadata&>(*record.masterMetadata));
        std::string const text = writeText(record);
        TempFile const doc(text);
        int status = -1;
        // xmllint runs twice: here only for well-formed XML, then against the schema. A failure of
        // the first points to the writer, one of the second alone to the content.
        std::string const lint = runProgram({"/usr/bin/xmllint", "--noout", doc.path}, &status, true);
        EXPECT_EQ(status, 0) << family.name << ": " << lint;
        std::string const valid =
            runProgram({"/usr/bin/xmllint", "--noout", "--relaxng", std::string(MXFKIT_NRT_SCHEMA), doc.path},
                       &status, true);
        EXPECT_EQ(status, 0) << family.name << ": " << valid;
        // The alias and the description appear with plain & and quotation marks, so the escaped
        // text was read back correctly. The colour correction is given as 16-bit words: 63D0 is
        // exponent 24 and mantissa 976, the 1000 set in camera().
        EXPECT_EQ(pythonReport(doc.path, *record.masterMetadata, {24000, 1001}),
                  "alias Aufnahme & eins de\ndescription scene \"12\" & more\n" + ReportedGroups +
                      ReportedColourCorrection + "OK\n")
            << family.name;
        // Text, expat, parser, coder, text.
        auto writer = boost::make_shared<nrttest::TextWriter>();
        auto parser = createNonRealTimeMetadataParser(createNonRealTimeMetadataCoder(writer));
        EXPECT_EQ(nrttest::feedText(text, *parser), "") << family.name;
        // Comparing the text, not the record, also catches changes in order, spacing and number
        // format.
        EXPECT_EQ(writer->text, text) << family.name;
    }
    // The application's tool does the same from a file.
    std::string const text = writeText(acquisitionRecord());
    TempFile const doc(text);
    int status = -1;
    // The tool's output has to equal its input byte for byte.
    EXPECT_EQ(runProgram({MXFKIT_NRT_ROUNDTRIP, doc.path}, &status), text);
    EXPECT_EQ(status, 0);
}

// Streams take the global locale when they are made, so under a German locale 1.0000 could become
// 1,0000 and 180000 could gain separators. The document's numbers must stay the same.
TEST(NonRealTimeAcquisitionDocuments, NumbersDoNotFollowTheProcessLocale) {
    NonRealTimeMetadata const record = acquisitionRecord();
    std::string const classic = writeText(record);
    // The locale takes over the facet made with new and deletes it, so nothing has to be freed
    // here.
    std::vector<std::locale> locales{std::locale(std::locale::classic(), new CommaNumbers)};
    try {
        // The constructor throws when the system does not have this locale. The list then keeps
        // just the hand-made one, and the test still has something to run.
        locales.push_back(std::locale("de_DE.UTF-8"));
    } catch (std::runtime_error const&) {
        // Not generated on this machine; the hand-made German numbers stand for it.
    }
    for (auto const& locale : locales) {
        // The locale holds for the whole process, so it is set only around the writing and
        // parsing, and the previous one is put back before the checks. Their messages are then
        // printed as usual, and later tests are not affected.
        std::locale const previous = std::locale::global(locale);
        std::string const text = writeText(record);
        auto writer = boost::make_shared<nrttest::TextWriter>();
        std::string const error =
            nrttest::feedText(text, *createNonRealTimeMetadataParser(createNonRealTimeMetadataCoder(writer)));
        std::locale::global(previous);
        EXPECT_EQ(text, classic) << locale.name();
        EXPECT_EQ(error, "");
        EXPECT_EQ(writer->text, classic) << locale.name();
    }
    // The application's tool under the two environments.
    TempFile const doc(classic);
    // LC_ALL overrides LC_NUMERIC and LANG, so it has to be removed before the German settings can
    // take effect. The first environment gives the plain run for comparison.
    for (std::vector<std::string> const& environment :
         {std::vector<std::string>{"/usr/bin/env", "LC_ALL=C"},
          std::vector<std::string>{"/usr/bin/env", "-u", "LC_ALL", "LANG=de_DE.UTF-8",
                                   "LC_NUMERIC=de_DE.UTF-8"}}) {
        std::vector<std::string> command = environment;
        command.push_back(MXFKIT_NRT_ROUNDTRIP);
        command.push_back(doc.path);
        int status = -1;
        EXPECT_EQ(runProgram(command, &status), classic) << environment.back();
        EXPECT_EQ(status, 0);
    }
    // The earlier checks only show that all runs agree with the first text. These last ones show
    // that the first text itself uses a decimal point and no separators.
    EXPECT_EQ(classic.find("1,0000"), std::string::npos);
    EXPECT_NE(classic.find("<cdl:Slope>1.0000 0.50000 2.5000</cdl:Slope>"), std::string::npos);
    EXPECT_NE(classic.find("ShutterSpeedAngle\" value=\"180000\""), std::string::npos);
}

// Mutated documents with every acquisition group and a colour correction: a text for each failure,
// and the parser reads the original again afterwards.
TEST(NonRealTimeAcquisitionDocuments, MutatedDocumentsFailWithTexts) {
    std::string const original = writeText(acquisitionRecord());
    // The values are wrong for some items and valid for others: "ON" suits the shutter mode and
    // "SceneLinear" the gamma equation. Not every mutation therefore has to fail, and the test
    // counts the failures only to be sure that some happened.
    char const* const values[] = {"",    "-1",      "65536",    "70000", "65520", "1e39",        "nan",
                                  "inf", "ON",      "on",       "16:0",  "0/0",   "SceneLinear", "0A1BZ",
                                  "1 2", "1 2 3 4", "variable", "x"};
    std::mt19937 random(5201);
    auto keeper = boost::make_shared<Keeper>();
    // The same parser reads all 3000 documents, so whatever a failure left behind would pile up
    // and show in the final reading.
    auto parser = createNonRealTimeMetadataParser(keeper);
    int failures = 0;
    std::size_t const groups = original.find("<AcquisitionRecord>");
    for (int i = 0; i < 3000; ++i) {
        std::string text = original;
        std::string const value = values[random() % (sizeof values / sizeof *values)];
        switch (random() % 3) {
        case 0: { // an attribute value among the groups
            // The search for a quotation mark starts at a random place from the acquisition record
            // onwards. The mark found may be a closing one; the replaced piece then lies between
            // two attributes and the document is no longer well-formed, which is just as welcome.
            // Without a second mark the text stays unchanged.
            std::size_t const quote = text.find('"', groups + random() % (text.size() - groups));
            std::size_t const end = quote == std::string::npos ? quote : text.find('"', quote + 1);
            if (end != std::string::npos)
                text.replace(quote + 1, end - quote - 1, value);
            break;
        }
        case 1: { // the text of a colour-correction number element
            static char const* const elements[] = {"<cdl:Slope>", "<cdl:Offset>", "<cdl:Power>",
                                                   "<cdl:Saturation>"};
            std::string const element = elements[random() % 4];
            // The original contains all four elements, so the search always succeeds, and the
            // replacement runs from the end of the start tag to the next "<".
            std::size_t const open = text.find(element) + element.size();
            text.replace(open, text.find('<', open) - open, value);
            break;
        }
        default:
            // The general mutation can damage any part of the document, also outside the groups
            // and the colour correction.
            text = kittest::mutate(text, random);
        }
        failures += nrttest::failsWithText(text, *parser) ? 1 : 0;
    }
    EXPECT_GT(failures, 0);
    // A fresh chain first confirms that the original is still read and written back unchanged. The
    // used parser is tried after that, so a fault in the original and leftovers in the parser can
    // be told apart.
    auto writer = boost::make_shared<nrttest::TextWriter>();
    auto again = createNonRealTimeMetadataParser(createNonRealTimeMetadataCoder(writer));
    EXPECT_EQ(nrttest::feedText(original, *again), "");
    EXPECT_EQ(writer->text, original);
    // Mutated documents that were still valid have added records of their own, so only the growth
    // by one can be checked, not the total.
    std::size_t const before = keeper->records.size();
    EXPECT_EQ(nrttest::feedText(original, *parser), "");
    ASSERT_EQ(keeper->records.size(), before + 1);
    // These are the ten numbers of camera() as sign/exponent/mantissa: no number from a mutated
    // document has survived in the parser.
    EXPECT_EQ(cdlFields(*keeper->records.back().cameraUnit),
              "0/15/0 0/14/0 0/16/256 0/24/976 0/30/1023 0/0/0 1/0/0 0/1/654 1/15/0 0/16/0");
}

} // namespace
