// Acquisition metadata: the sets' accessors, the wire form of every item (read by an independent
// local-set decoder), the edge cases of the value codings, the parser's reports and its primer cache,
// and seeded hostile items.
#include "AcquisitionSupport.h"

#include <wtqx/KLVElement.h>

#include <fixtures/TempRoot.h>

#include <functional>
#include <random>

using namespace kittest;

namespace {

// Each test writes its files below the temporary root of the fixture, under the plain name given
// here.
class Acquisition : public testing_support::TempRoot {
protected:
    std::string file(std::string const& name) const { return (tempRoot.root() / name).string(); }
};

// One item of type 0x88: the set key, a four-byte length, then (tag, value) pairs.
MXFMetadataItem setItem(KLVKey const& setKey,
                        std::vector<std::pair<std::uint16_t, std::string>> const& items) {
    // The items are collected first because the header in front of them needs their total size.
    std::vector<unsigned char> value;
    for (auto const& i : items) {
        auto const bytes = unhex(i.second);
        // Tag and length are two bytes each, high byte first: 0x810E with "15E0" becomes 81 0E 00
        // 02 15 E0. A value above 65535 bytes would have its length cut, so the tests keep values
        // short here.
        value.push_back(static_cast<unsigned char>(i.first >> 8));
        value.push_back(static_cast<unsigned char>(i.first));
        value.push_back(static_cast<unsigned char>(bytes.size() >> 8));
        value.push_back(static_cast<unsigned char>(bytes.size()));
        value.insert(value.end(), bytes.begin(), bytes.end());
    }
    std::vector<unsigned char> out(setKey.data(), setKey.data() + 16);
    // 0x83 is the BER long form with three length bytes after it. Six bytes of items give 83 00 00
    // 06, the same form the coder's expected output has.
    out.push_back(0x83);
    out.push_back(static_cast<unsigned char>(value.size() >> 16));
    out.push_back(static_cast<unsigned char>(value.size() >> 8));
    out.push_back(static_cast<unsigned char>(value.size()));
    out.insert(out.end(), value.begin(), value.end());
    return {AcquisitionMetadataItemType, out};
}

// What one parse gave: the objects in order, and the reports as text lines whose first letter is
// the kind, E or W.
struct Parsed {
    std::vector<boost::shared_ptr<AcquisitionMetadataObject>> objects;
    std::vector<std::string> reports;
};

// Each call makes a new parser, so no tag is remembered from an earlier call. A test of the cache
// has to keep a parser of its own.
Parsed parseItems(MXFMetadataItems const& items) {
    auto parser = createMXFAcquisitionMetadataModelParser();
    auto errors = boost::make_shared<RecordingErrorHandler>();
    parser->setErrorHandler(errors);
    Parsed p;
    p.objects = parser->parse(items);
    p.reports = errors->texts();
    return p;
}

// Gives null when nothing was parsed or when the first object is of another type, so callers
// assert the result before they use it. A wrong count is recorded but does not stop the test.
template <class S> boost::shared_ptr<S> only(Parsed const& p) {
    EXPECT_EQ(p.objects.size(), 1u);
    return p.objects.empty() ? boost::shared_ptr<S>() : boost::dynamic_pointer_cast<S>(p.objects[0]);
}

// Codes one set with a new coder and returns the bytes of the item as hex: set key, length, then
// tagged items. The expectations do not stop the function, so at(0) throws when no item came back
// instead of reading past the end. Pass reports to see what the coder reported.
std::string codedHex(boost::shared_ptr<AcquisitionMetadataObject const> const& set,
                     std::vector<std::string>* reports = nullptr) {
    auto coder = createMXFAcquisitionMetadataModelCoder();
    auto errors = boost::make_shared<RecordingErrorHandler>();
    coder->setErrorHandler(errors);
    auto const items = coder->code({set});
    if (reports)
        *reports = errors->texts();
    EXPECT_EQ(items.size(), 1u);
    EXPECT_EQ(items.at(0).first, 0x88u);
    return hex(items.at(0).second);
}

TEST_F(Acquisition, AccessorsAndPresence) {
    auto camera = CameraUnitMetadata::create();
    auto lens = LensUnitMetadata::create();
    // The getters are wrapped in functions because they are meant to fail and must run inside
    // assertionText. The presence flags are read at once, while both sets are still new.
    struct Case {
        std::function<void()> get;
        bool present;
        char const* text;
    } const cases[] = {
        {[&] { camera->getWhiteBalance(); }, camera->hasWhiteBalance(),
         "CameraUnitMetadata.whiteBalance is present"},
        {[&] { camera->getAutoExposureMode(); }, camera->hasAutoExposureMode(),
         "CameraUnitMetadata.autoExposureMode is present"},
        {[&] { camera->getISOSensitivity(); }, camera->hasISOSensitivity(),
         "CameraUnitMetadata.isoSensitivity is present"},
        {[&] { camera->getASCCDL(); }, camera->hasASCCDL(), "CameraUnitMetadata.ascCDL is present"},
        {[&] { lens->getFocusPositionFromImagePlane(); }, lens->hasFocusPositionFromImagePlane(),
         "LensUnitMetadata.focusPositionFromImagePlane is present"},
        {[&] { lens->getLensAttributes(); }, lens->hasLensAttributes(),
         "LensUnitMetadata.lensAttributes is present"},
    };
    for (Case const& c : cases) {
        EXPECT_FALSE(c.present) << c.text;
        // The whole text is compared, so renaming an item in the kit shows up here.
        EXPECT_EQ(assertionText(c.get), std::string("assertion failure: ") + c.text);
    }
    // An empty list is a value of its own: the item counts as present until it is removed.
    camera->setColourMatrix({});
    EXPECT_TRUE(camera->hasColourMatrix());
    EXPECT_TRUE(camera->getColourMatrix().empty());
    camera->removeColourMatrix();
    EXPECT_FALSE(camera->hasColourMatrix());
    camera->setWhiteBalance(3200);
    camera->setWhiteBalance(5600);
    EXPECT_EQ(camera->getWhiteBalance(), 5600);
    // Removing an item that was not set is allowed and leaves it absent.
    lens->removeMacroSetting();
    EXPECT_FALSE(lens->hasMacroSetting());
    EXPECT_EQ(UserDefinedAcquisitionMetadata::create()->getUDAMSetIdentifier(), KLVKey());
}

TEST_F(Acquisition, LensItemWithAndWithoutInstanceUID) {
    auto lens = LensUnitMetadata::create();
    lens->setIrisInFNumber(0x0280);
    // With a zero InstanceUID the coder leaves that item out. The iris item alone is expected: two
    // bytes of tag, two of length and two of value, which is the length 000006.
    lens->setInstanceUID(MXFUID(std::array<unsigned char, 16>{}));
    std::string const shortForm = "060E2B34025301010C02010101010000"
                                  "83000006"
                                  "800000020280";
    EXPECT_EQ(codedHex(lens), shortForm);

    lens->setInstanceUID(uidOf(0x20));
    // The InstanceUID item adds 4 + 16 bytes in front of the iris item's 6, so the length is 26,
    // or 1A.
    std::string const withUID = "060E2B34025301010C02010101010000"
                                "8300001A"
                                "3C0A0010" +
                                hex(unhex("202122232425262728292A2B2C2D2E2F")) + "800000020280";
    EXPECT_EQ(codedHex(lens), withUID);

    // Both forms are parsed back. The short one must give a zero InstanceUID, and an iris item
    // that was not in the bytes must stay absent.
    auto const a = only<LensUnitMetadata>(parseItems({{0x88, unhex(withUID)}}));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->getIrisInFNumber(), 0x0280);
    EXPECT_EQ(a->getInstanceUID(), uidOf(0x20));
    auto const b = only<LensUnitMetadata>(parseItems({{0x88, unhex(shortForm)}}));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->getInstanceUID(), MXFUID(std::array<unsigned char, 16>{}));
    EXPECT_FALSE(b->hasIrisInTNumber());
}

// Every item of both sets as the independent decoder reads it.
TEST_F(Acquisition, EveryItemOnTheWire) {
    auto coder = createMXFAcquisitionMetadataModelCoder();
    auto const items = coder->code({fullCamera(), fullLens()});
    ASSERT_EQ(items.size(), 2u);
    // The rows stand in the order the coder writes them, which is not the order of the tags: 8115
    // follows 8100, and 3210 stands between 8112 and 8116. A list starts with its count and
    // element size, so the two colour matrix fractions begin 00000002 00000008.
    std::vector<std::pair<std::string, std::string>> const camera = {
        {"3C0A", "101112131415161718191A1B1C1D1E1F"},
        {"8100", "060E2B340401010D0510010101010000"},
        {"8115", "0102"},
        {"8101", "03"},
        {"8102", "04"},
        {"8103", "0506"},
        {"8104", "0F00"},
        {"8105", "0870"},
        {"8106", "0000EA60000003E9"},
        {"8107", "02"},
        {"8108", "0002BF20"},
        {"8109", "0000000100000032"},
        {"810A", "FED4"},
        {"810B", "0320"},
        {"8118", "000000020000000800000001"
                 "00000002FFFFFFFD00000004"},
        {"810C", "00C8"},
        {"810D", "01"},
        {"810E", "15E0"},
        {"810F", "FFFE"},
        {"8110", "251C"},
        {"8111", "0000000100000003"},
        {"8112", "0320"},
        {"3210", "060E2B340401010D0401010101080000"},
        {"8116", "02"},
        {"8117", "00000002000000023C00BA00"},
        {"8113", "66696C653A61"},
        {"8114", "6162"},
    };
    // The fourth to sixth tags show the order again: 8009 comes before 8001. The decimals carry
    // the exponent in the top four bits, so {0x123, -1} is F123 and {0x050, 0} is 0050.
    std::vector<std::pair<std::string, std::string>> const lens = {
        {"3C0A", "404142434445464748494A4B4C4D4E4F"},
        {"8000", "0280"},
        {"8008", "0290"},
        {"8009", "1234"},
        {"8001", "F123"},
        {"8002", "7FFF"},
        {"800A", "0A0B"},
        {"8003", "01"},
        {"8004", "0050"},
        {"8005", "8800"},
        {"800B", "7FFF"},
        {"8006", "0096"},
        {"8007", "6C656E73"},
    };
    // Builds the decoder's lines from the rows. Two hex digits are one byte, and each item adds
    // four bytes of tag and length. The 13 lens rows hold 41 bytes of values, so the set line ends
    // in 41 + 52 = 93.
    auto expected = [](char const* setKey, std::vector<std::pair<std::string, std::string>> const& rows) {
        std::vector<std::string> out;
        std::size_t length = 0;
        for (auto const& r : rows)
            length += 4 + r.second.size() / 2;
        out.push_back(std::string("S ") + setKey + " " + std::to_string(length));
        for (auto const& r : rows)
            out.push_back("I " + r.first + " " + std::to_string(r.second.size() / 2) + " " + r.second);
        return out;
    };
    // The camera lines come first because the camera was passed to the coder first.
    std::vector<std::string> want = expected("06.0E.2B.34.02.53.01.01.0C.02.01.01.02.01.00.00", camera);
    auto const lensLines = expected("06.0E.2B.34.02.53.01.01.0C.02.01.01.01.01.00.00", lens);
    want.insert(want.end(), lensLines.begin(), lensLines.end());
    EXPECT_EQ(decodedLocalSets(items, file("sets.bin")), want);

    // Read back, every value is the one set.
    auto const parsed = parseItems(items);
    EXPECT_TRUE(parsed.reports.empty());
    ASSERT_EQ(parsed.objects.size(), 2u);
    auto const c = boost::dynamic_pointer_cast<CameraUnitMetadata>(parsed.objects[0]);
    auto const l = boost::dynamic_pointer_cast<LensUnitMetadata>(parsed.objects[1]);
    ASSERT_TRUE(c && l);
    // Coding the parsed sets again covers all their items at once: a value lost or changed by the
    // parser would change the bytes. The three checks after it look at signed and packed values by
    // hand.
    EXPECT_EQ(codedHex(c), hex(items[0].second));
    EXPECT_EQ(codedHex(l), hex(items[1].second));
    EXPECT_EQ(c->getCameraMasterGainAdjustment(), -300);
    EXPECT_EQ(c->getASCCDL().at(1), (Binary16{1, 0x200, 14}));
    EXPECT_EQ(l->getLensZoomActualFocalLength(), (Decimal16{0x800, -8}));
}

// Single items read through the parser: what each gives, and the reports.
TEST_F(Acquisition, ValueCodings) {
    std::string const invalid = "E invalid ";
    // A case puts one raw value under one tag and says what the parsed set must show. A value that
    // cannot be read is reported with the item's name and the failed condition, and the item stays
    // absent. A list is count, element size, then elements, and the bytes after that head must
    // match count times size exactly.
    struct Case {
        char const* name;
        KLVKey set;
        std::uint16_t tag;
        char const* value;
        std::function<void(AcquisitionMetadataObject const&)> check;
        std::vector<std::string> reports;
    } const cases[] = {
        {"iso of three bytes",
         CameraSetKey,
         0x810B,
         "000320",
         [](auto const& o) { EXPECT_FALSE(dynamic_cast<CameraUnitMetadata const&>(o).hasISOSensitivity()); },
         {invalid + "CameraUnitMetadata.isoSensitivity value - assertion failure: valid external length"}},
        {"decimal F1.23",
         LensSetKey,
         0x8001,
         "F123",
         [](auto const& o) {
             // The top nibble F is the exponent in two's complement, -1, and the low twelve bits
             // are the mantissa.
             EXPECT_EQ(dynamic_cast<LensUnitMetadata const&>(o).getFocusPositionFromImagePlane(),
                       (Decimal16{0x123, -1}));
         },
         {}},
        {"binary 3C.00",
         CameraSetKey,
         0x8117,
         "00000001000000023C00",
         [](auto const& o) {
             // One element of two bytes: 3C00 has sign 0, exponent 15 and mantissa 0.
             EXPECT_EQ(dynamic_cast<CameraUnitMetadata const&>(o).getASCCDL(),
                       (std::vector<Binary16>{{0, 0, 15}}));
         },
         {}},
        {"element size 4",
         CameraSetKey,
         0x8117,
         "00000002000000043C00FFFFBA00EEEE",
         [](auto const& o) {
             // Each element takes four bytes here and the value is in the first two; FFFF and EEEE
             // are passed over. A larger element size is therefore accepted, while the size 1 of
             // the next case is refused.
             EXPECT_EQ(dynamic_cast<CameraUnitMetadata const&>(o).getASCCDL(),
                       (std::vector<Binary16>{{0, 0, 15}, {1, 0x200, 14}}));
         },
         {}},
        {"element size 1",
         CameraSetKey,
         0x8117,
         "00000002000000013C00",
         [](auto const& o) { EXPECT_FALSE(dynamic_cast<CameraUnitMetadata const&>(o).hasASCCDL()); },
         {invalid + "CameraUnitMetadata.ascCDL value - assertion failure: valid external length"}},
        {"count beyond the bytes",
         CameraSetKey,
         0x8118,
         "7FFFFFFF0000000800000001",
         [](auto const& o) { EXPECT_FALSE(dynamic_cast<CameraUnitMetadata const&>(o).hasColourMatrix()); },
         {invalid + "CameraUnitMetadata.colourMatrix value - assertion failure: valid external length"}},
        {"a byte after the last element",
         CameraSetKey,
         0x8118,
         "00000001000000080000000100000002FF",
         [](auto const& o) { EXPECT_FALSE(dynamic_cast<CameraUnitMetadata const&>(o).hasColourMatrix()); },
         {invalid + "CameraUnitMetadata.colourMatrix value - assertion failure: valid external length"}},
        {"boolean 02",
         LensSetKey,
         0x8003,
         "02",
         [](auto const& o) { EXPECT_TRUE(dynamic_cast<LensUnitMetadata const&>(o).getMacroSetting()); },
         {}},
        {"string with a zero byte",
         LensSetKey,
         0x8007,
         "610062",
         [](auto const& o) {
             // The length 3 is given because the constructor without it would stop at the zero
             // byte.
             EXPECT_EQ(dynamic_cast<LensUnitMetadata const&>(o).getLensAttributes(), std::string("a\0b", 3));
         },
         {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The item under test, then one that must still be read.
        std::uint16_t const next = c.set == LensSetKey ? 0x8000 : 0x810E;
        // The second item is the F-number for a lens and the white balance for a camera. Both are
        // two-byte numbers, so 0102 must read as 0x0102 whatever happened to the item before it.
        auto const p = parseItems({setItem(c.set, {{c.tag, c.value}, {next, "0102"}})});
        ASSERT_EQ(p.objects.size(), 1u);
        c.check(*p.objects[0]);
        // An empty list demands that the parser reported nothing, so accepting an odd value with a
        // warning would fail too.
        EXPECT_EQ(p.reports, c.reports);
        if (c.set == LensSetKey) {
            EXPECT_EQ(dynamic_cast<LensUnitMetadata const&>(*p.objects[0]).getIrisInFNumber(), 0x0102);
        } else {
            EXPECT_EQ(dynamic_cast<CameraUnitMetadata const&>(*p.objects[0]).getWhiteBalance(), 0x0102);
        }
    }
}

TEST_F(Acquisition, CodingEdges) {
    // F1.23 codes back to F1.23; an empty colour matrix is count 0, size 8; macro true is 01.
    auto lens = LensUnitMetadata::create();
    // The zero InstanceUID keeps that item out of the expected bytes.
    lens->setInstanceUID(MXFUID(std::array<unsigned char, 16>{}));
    lens->setFocusPositionFromImagePlane(Decimal16{0x123, -1});
    lens->setMacroSetting(true);
    // The length 0B is 4 + 2 bytes for the decimal and 4 + 1 for the boolean. Tag 8001 comes
    // before 8003.
    EXPECT_EQ(codedHex(lens), "060E2B34025301010C02010101010000"
                              "8300000B"
                              "80010002F123"
                              "8003000101");
    auto camera = CameraUnitMetadata::create();
    camera->setInstanceUID(MXFUID(std::array<unsigned char, 16>{}));
    // A set with no items is still written, as its key and a zero length.
    EXPECT_EQ(codedHex(camera), "060E2B34025301010C02010102010000"
                                "83000000");
    camera->setColourMatrix({});
    // Present but empty differs from absent: the item is written with eight bytes of value, so the
    // length is 4 + 8 = 0C.
    EXPECT_EQ(codedHex(camera), "060E2B34025301010C02010102010000"
                                "8300000C"
                                "811800080000000000000008");

    // A label whose version byte differs names the same item.
    auto const p = parseItems({setItem(CameraSetKey, {{0x810E, "15E0"}})});
    ASSERT_EQ(p.objects.size(), 1u);
    CameraUnitMetadataFactory factory;
    // The factory works on a map keyed by label, so this part needs no tags and no wire bytes.
    MXFPropertyMap properties;
    properties[key("06.0E.2B.34.01.01.01.0E.04.20.01.03.02.02.00.00")] = unhex("0BB8");
    properties[key("06.0E.2B.34.01.01.01.01.01.01.15.02.00.00.00.00")] = std::vector<unsigned char>(16, 1);
    auto object = factory.create();
    MXFDanglingReferences refs;
    factory.parseProperties(properties, object, refs);
    // 0x0BB8 is 3000.
    EXPECT_EQ(boost::dynamic_pointer_cast<CameraUnitMetadata>(object)->getWhiteBalance(), 3000);

    // A camera object with nothing present codes to InstanceUID, its dark properties and the order
    // hint of InstanceUID and all 26 labels.
    MXFPropertyMap coded;
    MXFStrongReferences children;
    factory.codeProperties(CameraUnitMetadata::create(), coded, children);
    // The two entries are the InstanceUID and the order hint, whose list of keys is read next.
    EXPECT_EQ(coded.size(), 2u);
    std::vector<KLVKey> hint;
    mxfutil::internalize(coded.at(key("9C.EF.38.E7.D8.04.25.C1.C3.D2.00.01.9C.AD.11.E0")), hint);
    EXPECT_EQ(hint.size(), 27u);
    // Each factory handles one set type. A lens handed to the camera factory must fail instead of
    // being coded as a camera with nothing in it.
    EXPECT_EQ(assertionText([&] { factory.codeProperties(LensUnitMetadata::create(), coded, children); }),
              "assertion failure: object is a CameraUnitMetadata");

    // An item value too long for a two-byte length.
    auto big = LensUnitMetadata::create();
    // 70000 is above 65535, the most two bytes can hold. The check below asks for a failure but
    // leaves its text open.
    big->setLensAttributes(std::string(70000, 'x'));
    auto coder = createMXFAcquisitionMetadataModelCoder();
    EXPECT_NE(assertionText([&] { coder->code({big}); }), "");
    EXPECT_TRUE(coder->code({}).empty());
}

TEST_F(Acquisition, UserDefinedSets) {
    // The maker's identifier family orders its four items first; another identifier does not.
    struct Case {
        // The hint has six keys where the family matches and two where it does not; the four in
        // between are the maker's items. The last field is the tag expected right after
        // InstanceUID and the identifier.
        char const* identifier;
        std::size_t hintKeys;
        char const* firstDarkTag;
    } const cases[] = {
        {"96.69.08.00.46.78.03.1C.20.4F.12.34.F0.C0.11.81", 6, "E203"},
        {"96.69.08.00.46.78.03.1D.20.4F.12.34.F0.C0.11.81", 2, "8007"}, // byte 7 counts here
        {"00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00", 2, "8007"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.identifier);
        auto set = UserDefinedAcquisitionMetadata::create();
        set->setUDAMSetIdentifier(key(c.identifier));
        // The tags are set in rising order, so E203 in front of the others can only come from the
        // hint. 8007 is expected first when the hint does not name these items.
        for (std::uint16_t tag : {0x8007, 0xE201, 0xE202, 0xE203})
            set->setDarkProperty(acquisition::darkItemKey(tag), unhex("AA"));
        // The factory is called directly to look at the hint; the coder further down shows the
        // order that results on the wire.
        UserDefinedAcquisitionMetadataFactory factory;
        MXFPropertyMap coded;
        MXFStrongReferences children;
        factory.codeProperties(set, coded, children);
        std::vector<KLVKey> hint;
        mxfutil::internalize(coded.at(key("9C.EF.38.E7.D8.04.25.C1.C3.D2.00.01.9C.AD.11.E0")), hint);
        EXPECT_EQ(hint.size(), c.hintKeys);
        auto coder = createMXFAcquisitionMetadataModelCoder();
        auto const items = coder->code({set});
        auto const decoded = decodedLocalSets(items, file("user.bin"));
        ASSERT_GE(decoded.size(), 4u);
        EXPECT_EQ(decoded[1].substr(0, 6), "I 3C0A");
        EXPECT_EQ(decoded[2].substr(0, 6), "I E000");
        // Skips "I " and takes the four digits of the tag.
        EXPECT_EQ(decoded[3].substr(2, 4), c.firstDarkTag);
    }

    // Parsed: tags E000, E201 and 1234 without a report; no identifier gives one "missing" report.
    auto const p = parseItems({setItem(UserSetKey, {{0xE000, "96690800467803"
                                                             "1C204F1234F0C01181"},
                                                    {0xE201, "01"},
                                                    {0x1234, "0203"}})});
    auto const user = only<UserDefinedAcquisitionMetadata>(p);
    ASSERT_TRUE(user);
    EXPECT_TRUE(p.reports.empty());
    EXPECT_EQ(user->getUDAMSetIdentifier(), key("96.69.08.00.46.78.03.1C.20.4F.12.34.F0.C0.11.81"));
    // Items of a user set come back as dark properties keyed by their tag. Tag 1234 gives no
    // report here, unlike the unregistered tag 8119 in a camera set in
    // ParserReportsAndPrimerCache.
    EXPECT_EQ(hex(user->getDarkProperty(acquisition::darkItemKey(0xE201))), "01");
    EXPECT_EQ(hex(user->getDarkProperty(acquisition::darkItemKey(0x1234))), "0203");
    // A missing identifier is an error report but not a failure: the set is still returned, with a
    // default key as its identifier.
    auto const missing = parseItems({setItem(UserSetKey, {{0xE201, "01"}})});
    auto const zero = only<UserDefinedAcquisitionMetadata>(missing);
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->getUDAMSetIdentifier(), KLVKey());
    EXPECT_EQ(missing.reports,
              (std::vector<std::string>{"E missing UserDefinedAcquisitionMetadata.udamSetIdentifier"}));
}

// The parser is kept across calls here, because what it remembers about unknown tags is part of
// the test.
TEST_F(Acquisition, ParserReportsAndPrimerCache) {
    auto parser = createMXFAcquisitionMetadataModelParser();
    auto errors = boost::make_shared<RecordingErrorHandler>();
    parser->setErrorHandler(errors);
    // 810E is the white balance, which the parser knows; 8119 is a tag it does not know.
    MXFMetadataItems const unknownTag = {setItem(CameraSetKey, {{0x810E, "15E0"}, {0x8119, "ABCD"}})};
    auto const first = parser->parse(unknownTag);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(errors->reports.size(), 1u);
    EXPECT_EQ(errors->reports[0].kind, 'W');
    EXPECT_EQ(errors->reports[0].text, "unrecognized acquisition metadata item - 81.19");
    EXPECT_EQ(errors->reports[0].code, acquisition::UnrecognizedItem);
    // The eleventh and twelfth bytes of the key hold the tag, 81.19, so the value can be found
    // again and the coder can give it back its tag.
    KLVKey const dark = key("9C.EF.38.E7.D8.04.25.C1.C3.D1.81.19.9C.AD.11.E0");
    EXPECT_EQ(hex(first[0]->getDarkProperty(dark)), "ABCD");
    // Coded again, the item returns under its tag after the registered ones.
    auto const again =
        decodedLocalSets(createMXFAcquisitionMetadataModelCoder()->code({first[0]}), file("8119.bin"));
    // Two items of 4 + 2 bytes each make the set length 12.
    EXPECT_EQ(again, (std::vector<std::string>{"S 06.0E.2B.34.02.53.01.01.0C.02.01.01.02.01.00.00 12",
                                               "I 810E 2 15E0", "I 8119 2 ABCD"}));
    // The same parser does not report the tag again.
    EXPECT_EQ(parser->parse(unknownTag).size(), 1u);
    // The count is still one after the second parse, although the object was returned again.
    EXPECT_EQ(errors->reports.size(), 1u);

    // Duplicate tags: one report, the first value stays.
    auto const dup = parseItems({setItem(LensSetKey, {{0x8000, "0001"}, {0x8000, "0002"}})});
    auto const lens = only<LensUnitMetadata>(dup);
    ASSERT_TRUE(lens);
    // The second 8000 item held 0002, so a result of 2 would mean that the later value had
    // replaced the first.
    EXPECT_EQ(lens->getIrisInFNumber(), 1);
    EXPECT_EQ(dup.reports, (std::vector<std::string>{"W duplicate acquisition metadata item - 80.00"}));

    // A camera set then a lens set in one item; other types and empty items skipped; other packets
    // skipped.
    MXFMetadataItem both = setItem(CameraSetKey, {{0x810E, "15E0"}});
    auto const lensItem = setItem(LensSetKey, {{0x8000, "0001"}});
    // Puts two packets back to back in one item, so the parser has to go on after the first set
    // ends.
    both.second.insert(both.second.end(), lensItem.second.begin(), lensItem.second.end());
    MXFMetadataItem otherType = lensItem;
    otherType.first = 0x87;
    MXFMetadataItem otherPacket =
        setItem(key("06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.30.00"), {{0x3C0A, "00"}});
    // Four items go in and two objects come out, both from the third item. The item of type 0x87,
    // the empty one and the packet with another key give nothing and must not stop the parse.
    auto const mixed = parseItems({otherType, {0x88, {}}, both, otherPacket});
    ASSERT_EQ(mixed.objects.size(), 2u);
    EXPECT_TRUE(boost::dynamic_pointer_cast<CameraUnitMetadata>(mixed.objects[0]));
    EXPECT_TRUE(boost::dynamic_pointer_cast<LensUnitMetadata>(mixed.objects[1]));
    EXPECT_TRUE(parseItems({}).objects.empty());
    EXPECT_TRUE(parseItems({otherType}).objects.empty());

    // Not a KLV stream: parse_error, nothing returned.
    EXPECT_THROW(parser->parse({{0x88, unhex("0102030405060708090A0B0C0D0E0F1011")}}),
                 KLVElement::parse_error);
}

TEST_F(Acquisition, CoderDropsUnsupportedDarkKeys) {
    auto camera = CameraUnitMetadata::create();
    camera->setInstanceUID(MXFUID(std::array<unsigned char, 16>{}));
    camera->setWhiteBalance(5600);
    // Three dark keys meet three outcomes. This plain label has no tag to be written under, so it
    // is dropped with a warning.
    camera->setDarkProperty(key("06.0E.2B.34.01.01.01.0D.0F.00.00.00.00.00.00.00"), unhex("01"));
    // This key has the form of the order hint's key with another number in it. It is neither
    // written nor reported.
    camera->setDarkProperty(key("9C.EF.38.E7.D8.04.25.C1.C3.D2.00.09.9C.AD.11.E0"), unhex("02"));
    // A key made from a tag is written under that tag, after the registered item.
    camera->setDarkProperty(acquisition::darkItemKey(0x8120), unhex("03"));
    std::vector<std::string> reports;
    // The length 0B is 6 bytes for the white balance and 5 for the one-byte dark item.
    EXPECT_EQ(codedHex(camera, &reports), "060E2B34025301010C02010102010000"
                                          "8300000B"
                                          "810E000215E0"
                                          "8120000103");
    EXPECT_EQ(reports, (std::vector<std::string>{"W unsupported dark acquisition metadata key - "
                                                 "06.0E.2B.34.01.01.01.0D.0F.00.00.00.00.00.00.00"}));

    // An acquisition object no factory codes.
    class Other : public AcquisitionMetadataObject {};
    // The type comes straight from the base class, so none of the coder's factories accepts it.
    // The coder must then fail by assertion instead of leaving the object out without a word.
    boost::shared_ptr<AcquisitionMetadataObject const> other(new Other, MetadataRootDeleter());
    EXPECT_EQ(assertionText([&] { createMXFAcquisitionMetadataModelCoder()->code({other}); }),
              "assertion failure: valid acquisition metadata type");
}

// Seeded hostile items: every outcome is a result, a report, a parse_error or an assertion failure.
TEST_F(Acquisition, HostileItemsFailCleanly) {
    // Starts from valid bytes with every camera and lens item present, so the damage lands in
    // keys, lengths, tags and values alike. The three sets are joined into one item below.
    auto const base = createMXFAcquisitionMetadataModelCoder()->code(
        {fullCamera(), fullLens(), UserDefinedAcquisitionMetadata::create()});
    std::vector<unsigned char> all;
    for (auto const& i : base)
        all.insert(all.end(), i.second.begin(), i.second.end());
    // The seed is fixed and the standard defines the sequence of std::mt19937, so a failing round
    // comes up again on the next run. Adding or reordering calls to random changes all later
    // rounds.
    std::mt19937 random(0xACC0u);
    // One parser serves all rounds, so whatever it remembers from damaged input is carried into
    // the next parse as well.
    auto parser = createMXFAcquisitionMetadataModelParser();
    parser->setErrorHandler(boost::make_shared<RecordingErrorHandler>());
    for (int round = 0; round < 3000; ++round) {
        // Each round damages a fresh copy, so changes do not add up beyond the one to eight of
        // that round.
        std::vector<unsigned char> bytes = all;
        int const mutations = 1 + static_cast<int>(random() % 8);
        for (int m = 0; m < mutations; ++m) {
            // The buffer is never empty here, as cutting it keeps at least one byte; the remainder
            // is therefore defined.
            std::size_t const at = random() % bytes.size();
            switch (random() % 4) {
            case 0:
                bytes[at] = static_cast<unsigned char>(random());
                break;
            case 1:
                // In a length or count field this byte gives very large numbers, which the parser
                // must check against the bytes it has.
                bytes[at] = 0xFF;
                break;
            case 2:
                // Cuts the data after the chosen byte, which can fall inside a key, a length or a
                // value.
                bytes.resize(at + 1);
                break;
            default:
                // Shifts the rest by one byte, so the lengths in front no longer fit what follows.
                bytes.insert(bytes.begin() + static_cast<long>(at), static_cast<unsigned char>(random()));
            }
        }
        // Sets that survive the damage are coded again, since a value the parser accepted may
        // still be one the coder refuses. The two exception types caught are the permitted
        // failures; another type leaves the test body and fails it.
        try {
            auto const objects = parser->parse({{0x88, bytes}});
            for (auto const& o : objects)
                createMXFAcquisitionMetadataModelCoder()->code({o});
        } catch (KLVElement::parse_error const&) {
        } catch (util::assertion_failure const&) {
        }
    }
}

} // namespace
