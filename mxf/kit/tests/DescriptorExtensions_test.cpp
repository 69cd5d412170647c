// The descriptor extension sets through the kit's nested registries: value codings read and coded
// back, the reports of bad values, dark items kept, BER set keys of the text sets, the registries'
// lists, a model holding two sets whose fixed tags overlap, and the DV and D-10 builders.
#include "KitDump.h"
#include "ModelSupport.h"
#include "PictureDescriptorBuilders.h"
#include <wtqx/GenericKLVWriter.h>

#include <fixtures/TempRoot.h>

#include <set>

#include <wtqx/util/assertion.h>

using namespace kittest;

namespace {

std::string const InstanceUIDBytes = "5A00000000000000000000000000000E";

struct SetKind {
    char const* name;
    char const* key;
};
SetKind const Wave{"wave", "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.48.00"};
SetKind const AES3{"aes3", "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.47.00"};
SetKind const MPEG{"mpeg", "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.51.00"};
SetKind const AVC{"avc", "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.6E.00"};
SetKind const MPEG4{"mpeg4", "06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.68.00"};
SetKind const UTF16Set{"utf16", "06.0E.2B.34.02.53.01.01.0D.01.04.01.04.02.03.00"};
SetKind const UTF8Set{"utf8", "06.0E.2B.34.02.53.01.01.0D.01.04.01.04.02.02.00"};
SetKind const GSSet{"genericstream", "06.0E.2B.34.02.53.01.01.0D.01.04.01.04.02.01.00"};

struct ValueCase {
    std::string name;
    SetKind set;
    std::string property; // key
    std::string value;    // hex read
    std::string report;   // the "invalid ..." report, empty for none
    std::string coded;    // hex coded back; "absent" when the property is not coded
};

void PrintTo(ValueCase const& c, std::ostream* os) {
    *os << c.name;
}

// Reads one property of a set through the registries and codes the object again.
std::pair<std::vector<std::string>, std::string> readAndCode(KLVKey const& setKey, KLVKey const& property,
                                                             std::vector<unsigned char> const& value) {
    KitRegistries registries;
    auto const errors = boost::make_shared<CodedErrorHandler>();
    registries.setErrorHandler(errors);
    MXFPrimedSet set{setKey, {{labels::InstanceUIDKey, unhex(InstanceUIDBytes)}, {property, value}}};
    EXPECT_TRUE(registries.canParse(setKey));
    MXFParsedObject const parsed = registries.parse(set);
    std::vector<std::string> invalid;
    for (auto const& line : errors->lines())
        if (line.find("invalid") != std::string::npos)
            invalid.push_back(line);
    MXFCodedSet const coded = registries.code(parsed.object);
    auto const found = coded.properties.find(property);
    return {invalid, found == coded.properties.end() ? std::string("absent") : hex(found->second)};
}

} // namespace

class ExtensionValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ExtensionValues, ReadAndCodedBack) {
    ValueCase const& c = GetParam();
    auto const result = readAndCode(key(c.set.key), key(c.property), unhex(c.value));
    EXPECT_EQ(result.first,
              c.report.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.report});
    EXPECT_EQ(result.second, c.coded == "absent" ? c.coded : hex(unhex(c.coded)));
}

#define W(b) "06.0E.2B.34.01.01.01." b
#define M2(x) "06.0E.2B.34.01.01.01.05.04.01.06.02.01." x ".00.00"
#define AV(x) "06.0E.2B.34.01.01.01.0E.04.01.06.06.01." x ".00.00"
std::string const PeakData = W("08.04.02.03.01.0E.00.00.00");
std::string const UTF16Data = "06.0E.2B.34.01.01.01.0D.03.01.02.20.03.02.00.00";
std::string const Invalid = "E 03 invalid ";

INSTANTIATE_TEST_SUITE_P(
    Values, ExtensionValues,
    ::testing::Values(
        ValueCase{"PeakEnvelopeTwoBytes", Wave, PeakData, "00000002 00000001 AABB", "",
                  "00000002 00000001 AABB"},
        ValueCase{"PeakEnvelopeItemSizeTwoSkipsAByte", Wave, PeakData, "00000001 00000002 AABB", "",
                  "00000001 00000001 AA"},
        ValueCase{"PeakEnvelopeItemSizeZero", Wave, PeakData, "00000001 00000000 AA",
                  Invalid +
                      "WaveAudioDescriptor.peakEnvelopeDataStream value - assertion failure: valid external "
                      "length",
                  "absent"},
        // The count is checked against the bytes present before any item is read.
        ValueCase{"PeakEnvelopeShort", Wave, PeakData, "00000002 00000001 AA",
                  Invalid +
                      "WaveAudioDescriptor.peakEnvelopeDataStream value - assertion failure: valid external "
                      "length",
                  "absent"},
        ValueCase{"PeakEnvelopeHugeCount", Wave, PeakData, "FFFFFFFF 00000001 AA",
                  Invalid +
                      "WaveAudioDescriptor.peakEnvelopeDataStream value - assertion failure: valid external "
                      "length",
                  "absent"},
        ValueCase{"Timestamp", Wave, W("08.04.02.03.01.0D.00.00.00"), "07DC030405060708", "",
                  "07DC030405060708"},
        ValueCase{"PeakOfPeaksNegative", Wave, W("08.04.02.03.01.0C.00.00.00"), "FFFFFFFFFFFFFFFE", "",
                  "FFFFFFFFFFFFFFFE"},
        ValueCase{"BlockStartOffsetOneByte", AES3, W("05.04.02.03.02.03.00.00.00"), "01",
                  Invalid +
                      "AES3AudioDescriptor.blockStartOffset value - assertion failure: successful get()",
                  "absent"},
        ValueCase{"BlockStartOffsetThreeBytes", AES3, W("05.04.02.03.02.03.00.00.00"), "000102",
                  Invalid +
                      "AES3AudioDescriptor.blockStartOffset value - assertion failure: valid external length",
                  "absent"},
        ValueCase{"FixedChannelStatusOneBlock", AES3, W("05.04.02.05.01.03.00.00.00"),
                  "00000001 00000018 85000000000000000000000000000000000000000000000A", "",
                  "00000001 00000018 85000000000000000000000000000000000000000000000A"},
        ValueCase{"ChannelStatusMode", AES3, W("05.04.02.05.01.02.00.00.00"), "00000002 00000001 0102", "",
                  "00000002 00000001 0102"},
        ValueCase{"UserDataModeStaysDark", AES3, W("05.04.02.05.01.04.00.00.00"), "00000001 00000001 07", "",
                  "00000001 00000001 07"},
        ValueCase{"BooleanTwoReadsTrue", MPEG, M2("03"), "02", "", "01"},
        ValueCase{"MaxGOPThreeBytes", MPEG, M2("08"), "000102",
                  Invalid + "MPEGVideoDescriptor.maxGOP value - assertion failure: valid external length",
                  "absent"},
        ValueCase{"EmptyUInt8", MPEG, M2("0A"), "",
                  Invalid + "MPEGVideoDescriptor.profileAndLevel value - assertion failure: successful get()",
                  "absent"},
        ValueCase{"BitRate", MPEG, M2("0B"), "02FAF080", "", "02FAF080"},
        ValueCase{"ParameterSetsNone", AVC, AV("12"), "00000000", "", "00000000"},
        ValueCase{"ParameterSetsTwo", AVC, AV("12"), "00000002 03AABBCC 00", "", "00000002 03AABBCC 00"},
        ValueCase{"ParameterSetsCountTooHigh", AVC, AV("13"), "00000002 03AABBCC",
                  Invalid +
                      "AVCVideoSubDescriptor.pictureParameterSetArray value - assertion failure: successful "
                      "get()",
                  "absent"},
        ValueCase{"ParameterSetLengthTooHigh", AVC, AV("12"), "00000001 05AABB",
                  Invalid +
                      "AVCVideoSubDescriptor.sequenceParameterSetArray value - assertion failure: successful "
                      "read()",
                  "absent"},
        ValueCase{"ParameterSetsTrailingByte", AVC, AV("12"), "00000001 01AA FF",
                  Invalid +
                      "AVCVideoSubDescriptor.sequenceParameterSetArray value - assertion failure: valid "
                      "external length",
                  "absent"},
        ValueCase{"ParameterSetsHugeCount", AVC, AV("12"), "FFFFFFFF 00",
                  Invalid +
                      "AVCVideoSubDescriptor.sequenceParameterSetArray value - assertion failure: successful "
                      "get()",
                  "absent"},
        ValueCase{"AVCUnknownItemStaysDark", AVC, AV("05"), "01", "", "01"},
        ValueCase{"AVCKeyUnderAnotherVersion", AVC, "06.0E.2B.34.01.01.01.01.04.01.06.06.01.0D.00.00", "29",
                  "", "29"},
        ValueCase{"MPEG4ConstantBVOPs", MPEG4, "06.0E.2B.34.01.01.01.0D.04.01.06.02.02.03.00.00", "00", "",
                  "00"},
        ValueCase{"UTF16A", UTF16Set, UTF16Data, "0041", "", "0041"},
        ValueCase{"UTF16Empty", UTF16Set, UTF16Data, "", "", ""},
        ValueCase{
            "UTF16OddSize", UTF16Set, UTF16Data, "004100",
            Invalid +
                "UTF16TextBasedSet.utf16TextData value - assertion failure: correct size of UTF-16 string",
            ""},
        ValueCase{"UTF16ByteOrderMarkKept", UTF16Set, UTF16Data, "FEFF0041", "", "FEFF0041"},
        ValueCase{"UTF16SurrogatePair", UTF16Set, UTF16Data, "D83DDE00", "", "D83DDE00"},
        ValueCase{
            "UTF16LoneTrailing", UTF16Set, UTF16Data, "DE00",
            Invalid +
                "UTF16TextBasedSet.utf16TextData value - assertion failure: expected UTF-16 character or "
                "leading surrogate",
            ""},
        ValueCase{"UTF16LeadingAtEnd", UTF16Set, UTF16Data, "0041D83D",
                  Invalid +
                      "UTF16TextBasedSet.utf16TextData value - assertion failure: expected UTF-16 trailing "
                      "surrogate",
                  ""},
        ValueCase{"UTF8Bytes", UTF8Set, "06.0E.2B.34.01.01.01.0D.03.01.02.20.03.01.00.00", "FF00C3", "",
                  "FF00C3"},
        ValueCase{"GenericStreamSID", GSSet, "06.0E.2B.34.01.01.01.0D.01.03.04.08.00.00.00.00", "00000001",
                  "", "00000001"},
        ValueCase{"GenericStreamSIDFiveBytes", GSSet, "06.0E.2B.34.01.01.01.0D.01.03.04.08.00.00.00.00",
                  "0000000100",
                  Invalid +
                      "GenericStreamTextBasedSet.genericStreamSID value - assertion failure: valid external "
                      "length",
                  "00000000"}),
    [](auto const& info) { return info.param.name; });

TEST(ExtensionSets, MissingBlockAlignIsReportedAndDefaulted) {
    KitRegistries registries;
    auto const errors = boost::make_shared<CodedErrorHandler>();
    registries.setErrorHandler(errors);
    MXFPrimedSet set{key(Wave.key), {{labels::InstanceUIDKey, unhex(InstanceUIDBytes)}}};
    ASSERT_TRUE(registries.canParse(set.key));
    auto const wave = boost::dynamic_pointer_cast<WaveAudioDescriptor>(registries.parse(set).object);
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->getBlockAlign(), 0);
    auto const lines = errors->lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "E 02 missing WaveAudioDescriptor.blockAlign");
}

TEST(ExtensionSets, AccessorsAndCodingChecks) {
    auto const avc = AVCVideoSubDescriptor::create();
    try {
        avc->getMaxGOP();
        ADD_FAILURE();
    } catch (util::assertion_failure const& e) {
        EXPECT_STREQ(e.what(), "assertion failure: AVCVideoSubDescriptor.maxGOP is present");
    }
    avc->setMaxGOP(0xFFFF);
    AVCParameterSetArray sets;
    sets.parameterSets.push_back(std::vector<unsigned char>(255, 0x11));
    avc->setSequenceParameterSetArray(sets);
    KitRegistries registries;
    ASSERT_TRUE(registries.canCode(typeid(AVCVideoSubDescriptor)));
    MXFCodedSet const coded = registries.code(avc);
    EXPECT_EQ(hex(coded.properties.at(key(AV("08")))), "FFFF");
    EXPECT_EQ(hex(coded.properties.at(key(AV("12")))).substr(0, 10), "00000001FF");

    sets.parameterSets.push_back(std::vector<unsigned char>(256, 0x22));
    avc->setSequenceParameterSetArray(sets);
    try {
        registries.code(avc);
        ADD_FAILURE();
    } catch (util::assertion_failure const& e) {
        EXPECT_STREQ(e.what(), "assertion failure: valid parameter set");
    }

    auto const text = UTF16TextBasedSet::create();
    text->setUTF16TextData(std::wstring(1, wchar_t(0x1F600)));
    ASSERT_TRUE(registries.canCode(typeid(UTF16TextBasedSet)));
    EXPECT_EQ(hex(registries.code(text).properties.at(key(UTF16Data))), "D83DDE00");

    auto const framework = TextBasedDMFramework::create();
    ASSERT_TRUE(registries.canCode(typeid(TextBasedDMFramework)));
    try {
        registries.code(framework);
        ADD_FAILURE();
    } catch (util::assertion_failure const& e) {
        EXPECT_STREQ(e.what(), "assertion failure: TextBasedDMFramework.textBasedObject is present");
    }
}

TEST(ExtensionSets, TextSetsSwitchToBERKeysAbove65535Bytes) {
    KitRegistries registries;
    auto const text = UTF8TextBasedSet::create();
    ASSERT_TRUE(registries.canCode(typeid(UTF8TextBasedSet)));
    text->setUTF8TextData(std::string(65535, 'a'));
    EXPECT_EQ(registries.code(text).key[5], 0x53);
    text->setUTF8TextData(std::string(70000, 'a'));
    EXPECT_EQ(registries.code(text).key[5], 0x13);

    for (std::string const k : {UTF8Set.key, UTF16Set.key, GSSet.key}) {
        KLVKey ber = key(k);
        ber[5] = 0x13;
        EXPECT_TRUE(KitRegistries().canParse(ber)) << k;
    }
    KLVKey framework = key("06.0E.2B.34.02.13.01.01.0D.01.04.01.04.01.01.00");
    EXPECT_FALSE(KitRegistries().canParse(framework));
    KLVKey aes3 = key(AES3.key);
    aes3[5] = 0x13;
    EXPECT_FALSE(KitRegistries().canParse(aes3));
    KLVKey vbi = key("06.0E.2B.34.02.13.01.01.0D.01.01.01.01.01.5B.00");
    EXPECT_FALSE(KitRegistries().canParse(vbi));
}

TEST(ExtensionSets, RegistriesListTheirFactoriesInOrder) {
    auto types = [](MXFMetadataModelFactory& r) {
        std::vector<std::string> out;
        for (auto const& f : r.getFactories())
            out.push_back(boost::dynamic_pointer_cast<MetadataRootFactory>(f)->getType().name());
        return out;
    };
    MXFAES3MetadataModelFactory aes3;
    MXFMPEGMetadataModelFactory mpeg;
    MXFVBIANCMetadataModelFactory vbi;
    MXFTextBasedDMModelFactory text;
    EXPECT_EQ(types(aes3), (std::vector<std::string>{typeid(WaveAudioDescriptor).name(),
                                                     typeid(AES3AudioDescriptor).name()}));
    EXPECT_EQ(types(mpeg), (std::vector<std::string>{typeid(MPEGVideoDescriptor).name(),
                                                     typeid(MPEG4VideoSubDescriptor).name(),
                                                     typeid(AVCVideoSubDescriptor).name()}));
    EXPECT_EQ(types(vbi),
              (std::vector<std::string>{typeid(VBIDataDescriptor).name(), typeid(ANCDataDescriptor).name()}));
    EXPECT_EQ(types(text),
              (std::vector<std::string>{typeid(TextBasedDMFramework).name(), typeid(TextBasedObject).name(),
                                        typeid(GenericStreamTextBasedSet).name(),
                                        typeid(UTF8TextBasedSet).name(), typeid(UTF16TextBasedSet).name()}));
    // Exact types: the generic-stream set is never taken by the factory of its base.
    ASSERT_TRUE(text.canCode(typeid(GenericStreamTextBasedSet)));
    EXPECT_EQ(text.getSetKey(typeid(GenericStreamTextBasedSet)), key(GSSet.key));
    EXPECT_FALSE(vbi.canParse(key("06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.43.00")));
    EXPECT_FALSE(vbi.canCode(typeid(DataDescriptor)));
    // A VBI key under another version is read, and coded again under the factory's own key.
    KitRegistries registries;
    KLVKey const v2 = key("06.0E.2B.34.02.53.01.02.0D.01.01.01.01.01.5B.00");
    ASSERT_TRUE(registries.canParse(v2));
    MXFParsedObject const parsed = registries.parse(MXFPrimedSet{v2, {}});
    EXPECT_EQ(registries.code(parsed.object).key[7], 0x01);
}

namespace {

// Codes a model to header-metadata bytes and reads them back through the kit's parsers.
struct RoundTrip {
    std::string bytes;
    CodedRecorder coded;
    ModelRecorder model;
    std::vector<std::string> reports;
};

RoundTrip roundTrip(boost::shared_ptr<MetadataRoot> const& root) {
    RoundTrip r;
    KitRegistries registries;
    {
        std::ostringstream out;
        GenericKLVWriter writer(out);
        MXFMetadataCoder bytesCoder(writer);
        MXFMetadataModelCoder coder(&bytesCoder, &registries);
        coder.startMetadata();
        coder.model({root});
        coder.endMetadata();
        r.bytes = out.str();
        r.coded = codeModel(registries, root);
    }
    CodedErrorHandler errors;
    MXFMetadataModelParser modelParser(&r.model, &registries);
    modelParser.setErrorHandler(&errors);
    MXFMetadataParser parser(modelParser);
    parser.setErrorHandler(&errors);
    GenericKLVReader reader(&parser);
    std::istringstream in(r.bytes);
    reader.read(in);
    r.reports = errors.lines();
    return r;
}

} // namespace

TEST(ExtensionSets, MPEGDescriptorWithAVCSubDescriptorIsCodedWithUniqueTagsAndReadBackWhole) {
    auto const mpeg = MPEGVideoDescriptor::create();
    mpeg->setConstantBFrames(true);
    mpeg->setBitRate(50000000);
    auto const avc = AVCVideoSubDescriptor::create();
    avc->setConstantBPicture(false);
    avc->setAverageBitRate(7);
    mpeg->addGenericSubDescriptor(avc);

    RoundTrip const r = roundTrip(mpeg);
    std::set<unsigned short> tags;
    for (auto const& e : r.coded.primerEntries)
        EXPECT_TRUE(tags.insert(e.first).second) << e.first;
    EXPECT_EQ(r.coded.tagOf(key(M2("03"))), 0x8001); // the first label in key order keeps its tag
    EXPECT_GE(r.coded.tagOf(key(AV("03"))), 0x8000);
    EXPECT_NE(r.coded.tagOf(key(AV("03"))), 0x8001);
    EXPECT_EQ(r.coded.tagOf(key(AV("14"))), 0x8012);

    EXPECT_EQ(r.reports, std::vector<std::string>{});
    ASSERT_EQ(r.model.objects.size(), 1u);
    auto const read = boost::dynamic_pointer_cast<MPEGVideoDescriptor>(r.model.objects[0]);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->getConstantBFrames());
    EXPECT_EQ(read->getBitRate(), 50000000u);
    ASSERT_EQ(read->getGenericSubDescriptorCount(), 1u);
    auto const readAVC =
        boost::dynamic_pointer_cast<AVCVideoSubDescriptor>(read->getGenericSubDescriptorAt(0));
    ASSERT_TRUE(readAVC);
    EXPECT_FALSE(readAVC->getConstantBPicture());
    EXPECT_EQ(readAVC->getAverageBitRate(), 7u);
}

TEST(ExtensionSets, FrameworkOwnsItsTextSetAfterReading) {
    auto const framework = TextBasedDMFramework::create();
    auto const text = UTF8TextBasedSet::create();
    text->setTextMIMEMediaType(L"text/xml");
    text->setTextLanguageCode(L"und");
    text->setUTF8TextData("<a/>");
    framework->setTextBasedObject(text);
    RoundTrip const r = roundTrip(framework);
    EXPECT_EQ(r.reports, std::vector<std::string>{});
    ASSERT_EQ(r.model.objects.size(), 1u);
    auto const read = boost::dynamic_pointer_cast<TextBasedDMFramework>(r.model.objects[0]);
    ASSERT_TRUE(read);
    auto const readText = boost::dynamic_pointer_cast<UTF8TextBasedSet>(read->getTextBasedObject());
    ASSERT_TRUE(readText);
    EXPECT_EQ(readText->getOwner(), read);
    EXPECT_EQ(readText->getUTF8TextData(), "<a/>");
    EXPECT_EQ(readText->getTextMIMEMediaType(), L"text/xml");
    // Text-based properties have no fixed tag: all dynamic.
    EXPECT_GE(r.coded.tagOf(key("06.0E.2B.34.01.01.01.0D.03.01.02.20.03.01.00.00")), 0x8000);
}

class TextSetFile : public testing_support::TempRoot {};

TEST_F(TextSetFile, LargeTextSetsCarryBERLengthsForTheIndependentReader) {
    for (std::size_t size : {std::size_t(65535), std::size_t(70000)}) {
        auto const framework = TextBasedDMFramework::create();
        auto const text = UTF8TextBasedSet::create();
        text->setUTF8TextData(std::string(size, 'x'));
        framework->setTextBasedObject(text);
        RoundTrip const r = roundTrip(framework);
        EXPECT_EQ(r.reports, std::vector<std::string>{});
        std::string const path = (tempRoot.root() / "text.mxf").string();
        std::ofstream(path, std::ios::binary) << r.bytes;
        std::vector<std::string> sets;
        bool bigItem = false;
        for (std::string const& line : st377({"dump", path})) {
            if (line.compare(0, 2, "S ") == 0)
                sets.push_back(line.substr(line.find(' ', 2) + 1, 47));
            if (line.compare(0, 2, "I ") == 0 &&
                line.find(" " + std::to_string(size) + " ") != std::string::npos)
                bigItem = true;
        }
        std::string const ber = size > 65535 ? "13" : "53";
        EXPECT_EQ(sets,
                  (std::vector<std::string>{"06.0E.2B.34.02.53.01.01.0D.01.04.01.04.01.01.00",
                                            "06.0E.2B.34.02." + ber + ".01.01.0D.01.04.01.04.02.02.00"}));
        EXPECT_TRUE(bigItem) << size;
    }
}

// ---- DV and D-10 builders: the tables typed from SMPTE 383 and 386 ----

namespace {

std::string describe(CDCIPictureDescriptor const& d) {
    std::ostringstream o;
    auto lineMap = d.getVideoLineMap();
    o << d.getSampleRate().numerator << "/" << d.getSampleRate().denominator << " stored "
      << d.getStoredWidth() << "x" << d.getStoredHeight() << " sampled " << d.getSampledWidth() << "x"
      << d.getSampledHeight() << " display " << d.getDisplayWidth() << "x" << d.getDisplayHeight() << "+"
      << d.getDisplayXOffset() << "+" << d.getDisplayYOffset() << " lines " << lineMap.at(0) << "/"
      << lineMap.at(1) << " gamma "
      << hex(std::vector<unsigned char>(d.getCaptureGamma().data() + 12, d.getCaptureGamma().data() + 14))
      << " coding " << d.getPictureEssenceCoding().toString() << " " << d.getHorizontalSubsampling() << ":"
      << d.getVerticalSubsampling() << " siting " << int(d.getColourSiting()) << " levels "
      << d.getBlackReferenceLevel() << "-" << d.getWhiteReferenceLevel() << "/" << d.getColourRange()
      << " aspect " << d.getAspectRatio().numerator << ":" << d.getAspectRatio().denominator << " layout "
      << int(d.getFrameLayout()) << " standard " << int(d.getSignalStandard()) << " depth "
      << d.getComponentDepth();
    return o.str();
}

struct BuilderCase {
    std::string name;
    std::string label;
    bool d10;
    unsigned short value;
    std::string expected; // describe(), or the failure text
};

void PrintTo(BuilderCase const& c, std::ostream* os) {
    *os << c.name;
}

} // namespace

class PictureDescriptorBuilder : public ::testing::TestWithParam<BuilderCase> {};

TEST_P(PictureDescriptorBuilder, FromTheContainerLabel) {
    BuilderCase const& c = GetParam();
    try {
        auto const d = c.d10 ? createD10PictureDescriptor(key(c.label))
                             : createDVPictureDescriptor(key(c.label), c.value);
        EXPECT_EQ(describe(*d), c.expected);
        EXPECT_EQ(d->getEssenceContainer(), key(c.label));
    } catch (util::assertion_failure const& e) {
        EXPECT_EQ(std::string(e.what()), "assertion failure: " + c.expected);
    }
}

#define DV(mm, ww) "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.02." mm "." ww
#define D10(mm, ww) "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.01." mm "." ww
#define LEVELS " levels 16-235/225 aspect 4:3 layout 1 standard 1 depth 8"

INSTANTIATE_TEST_SUITE_P(
    Labels, PictureDescriptorBuilder,
    ::testing::Values(
        BuilderCase{"D10_625_50", D10("01", "01"), true, 0,
                    "25/1 stored 720x304 sampled 720x304 display 720x288+0+16 lines 7/320 gamma 0101 coding "
                    "06.0E.2B.34.04.01.01.01.04.01.02.02.01.02.01.01 2:1 siting 0" LEVELS},
        BuilderCase{
            "D10_525_50", D10("02", "01"), true, 0,
            "30000/1001 stored 720x256 sampled 720x256 display 720x243+0+13 lines 7/270 gamma 0102 coding "
            "06.0E.2B.34.04.01.01.01.04.01.02.02.01.02.01.02 2:1 siting 0" LEVELS},
        BuilderCase{"D10_625_30_Clip", D10("05", "02"), true, 0,
                    "25/1 stored 720x304 sampled 720x304 display 720x288+0+16 lines 7/320 gamma 0101 coding "
                    "06.0E.2B.34.04.01.01.01.04.01.02.02.01.02.01.05 2:1 siting 0" LEVELS},
        BuilderCase{
            "D10_525_30_Custom", D10("06", "7F"), true, 0,
            "30000/1001 stored 720x256 sampled 720x256 display 720x243+0+13 lines 7/270 gamma 0102 coding "
            "06.0E.2B.34.04.01.01.01.04.01.02.02.01.02.01.06 2:1 siting 0" LEVELS},
        BuilderCase{"D10_MM07", D10("07", "01"), true, 0, "valid D-10 essence container"},
        BuilderCase{"D10_WW03", D10("01", "03"), true, 0, "valid D-10 essence container"},
        BuilderCase{"D10_Version0", "06.0E.2B.34.04.01.01.00.0D.01.03.01.02.01.01.01", true, 0,
                    "valid D-10 essence container"},
        BuilderCase{"D10_DVLabel", DV("02", "01"), true, 0, "valid D-10 essence container"},
        BuilderCase{"DV_41_625_411", DV("41", "01"), false, 0,
                    "25/1 stored 720x288 sampled 720x288 display 720x288+0+0 lines 23/335 gamma 0101 coding "
                    "06.0E.2B.34.04.01.01.01.04.01.02.02.02.02.02.00 4:1 siting 255" LEVELS},
        BuilderCase{"DV_02_625_Value258", DV("02", "02"), false, 258,
                    "25/1 stored 720x288 sampled 720x288 display 720x288+0+0 lines 23/335 gamma 0101 coding "
                    "06.0E.2B.34.04.01.01.01.04.01.02.02.02.01.02.00 2:2 siting 255" LEVELS},
        BuilderCase{"DV_02_625_Value259", DV("02", "01"), false, 259,
                    "25/1 stored 720x288 sampled 720x288 display 720x288+0+0 lines 23/335 gamma 0101 coding "
                    "06.0E.2B.34.04.01.01.01.04.01.02.02.02.01.02.00 2:2 siting 5" LEVELS},
        BuilderCase{
            "DV_01_525", DV("01", "01"), false, 1000,
            "30000/1001 stored 720x240 sampled 720x240 display 720x240+0+0 lines 23/285 gamma 0102 coding "
            "06.0E.2B.34.04.01.01.01.04.01.02.02.02.01.01.00 4:1 siting 0" LEVELS},
        BuilderCase{
            "DV_50_525_50M", DV("50", "01"), false, 0,
            "30000/1001 stored 720x240 sampled 720x240 display 720x240+0+0 lines 23/285 gamma 0102 coding "
            "06.0E.2B.34.04.01.01.01.04.01.02.02.02.02.03.00 2:1 siting 0" LEVELS},
        BuilderCase{"DV_51_625_50M", DV("51", "01"), false, 0,
                    "25/1 stored 720x288 sampled 720x288 display 720x288+0+0 lines 23/335 gamma 0101 coding "
                    "06.0E.2B.34.04.01.01.01.04.01.02.02.02.02.04.00 2:1 siting 255" LEVELS},
        BuilderCase{"DV_60_HD", DV("60", "01"), false, 0, "supported DV essence container"},
        BuilderCase{"DV_3F_Undefined", DV("3F", "01"), false, 0, "supported DV essence container"},
        BuilderCase{"DV_Version0", "06.0E.2B.34.04.01.01.00.0D.01.03.01.02.02.02.01", false, 0,
                    "valid DV essence container"},
        BuilderCase{"DV_WW03", DV("02", "03"), false, 0, "valid DV essence container"},
        BuilderCase{"DV_MM05", DV("05", "01"), false, 0, "valid DV essence container"}),
    [](auto const& info) { return info.param.name; });
