// The acquisition metadata file: changes and their look-ahead, top-level settings, item tables and
// keys, item values and dark-property bytes, and the packing of coded sets into ANC packets.
#include "SpliceTestSupport.h"

#include <mxfsplice/ANCAcquisitionMetadata.h>
#include <mxfsplice/AcquisitionMetadataSource.h>

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace splicetest;
using namespace AcquisitionMetadataMappings;

// Exercises the acquisition metadata code on small texts and values held in memory. The helpers
// write changes and their sets as text, a source is built from that text, and its edit units are
// then read one after another and compared. Reading moves the source forward, so within a test
// each check depends on the reads before it. The later tests leave the source aside and call the
// item tables, the value conversions and the ANC packing directly. Failures are compared by their
// whole message, with an empty string where none is expected.
boost::shared_ptr<AcquisitionMetadataSource> source(std::string const& text) {
    auto stream = boost::make_shared<std::istringstream>(text);
    stream->imbue(std::locale::classic());
    return boost::make_shared<AcquisitionMetadataSource>(stream);
}

// The source is built and dropped without reading an edit unit, so a failure reported here was
// raised during construction.
std::string failureFor(std::string const& text) {
    return failureOf([&] { source(text); });
}

// The sets are pasted in unchanged after the EditUnit entry and must bring their own line ends, as
// set does.
std::string change(long editUnit, std::string const& sets) {
    return "[AcquisitionMetadataChange]\n{\n    EditUnit = " + std::to_string(editUnit) + "\n" + sets + "}\n";
}

// Each item must end with a newline, or the closing brace would land on its line. Empty items give
// an empty section, which a test below uses to remove a set.
std::string set(std::string const& kind, std::string const& items) {
    return "    [" + kind + "]\n    {\n" + items + "    }\n";
}

// A lens set starts at edit unit 0 and a camera set joins it at 250; the top-level settings stand
// before both changes.
std::string const Example = "Storage = ANCData\nANCLineNumber = 9\n" +
                            change(0, set("LensUnitMetadata", "        IrisInFNumber = 2800\n")) +
                            change(250, set("CameraUnitMetadata", "        WhiteBalance = 5600\n"));

// The kinds of the sets of each of the first n edit units, as "L", "C", "LC", ...
std::vector<std::string> kinds(AcquisitionMetadataSource& s, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        std::string k;
        for (auto const& set : s.nextEditUnit()) {
            // Sets that are neither lens nor camera count as "U", so user-defined kinds such as
            // flash bands are not told apart. The letters follow the order in which the source
            // returns the sets.
            if (boost::dynamic_pointer_cast<LensUnitMetadata const>(set))
                k += "L";
            else if (boost::dynamic_pointer_cast<CameraUnitMetadata const>(set))
                k += "C";
            else
                k += "U";
        }
        // An edit unit without sets adds an empty string, so the index in the result is the number
        // of units read before it.
        out.push_back(k);
    }
    return out;
}

TEST(AcquisitionSource, TheExampleFile) {
    testing_support::TempRootGuard root;
    auto s = source(Example);
    EXPECT_EQ(s->getStorage(), AcquisitionMetadataSource::ANCData);
    EXPECT_EQ(s->getANCParameters().lineNumber, 9);
    // 252 units reach one past the change at 250. Unit 249 is the last with the lens alone, and
    // 251 shows that both sets stay in force after the change.
    std::vector<std::string> const k = kinds(*s, 252);
    EXPECT_EQ(k[0], "L");
    EXPECT_EQ(k[249], "L");
    EXPECT_EQ(k[250], "LC");
    EXPECT_EQ(k[251], "LC");
}

TEST(AcquisitionSource, SettingsAndEmptyFiles) {
    testing_support::TempRootGuard root;
    // An empty text is valid: it gives the default settings and edit units without sets for as
    // long as they are asked for.
    auto empty = source("");
    EXPECT_EQ(empty->getStorage(), AcquisitionMetadataSource::ANCData);
    ANCParameters const p = empty->getANCParameters();
    EXPECT_EQ(p.lineNumber, 11);
    EXPECT_EQ(p.wrappingType, 4);
    EXPECT_EQ(p.payloadSampleCoding, 4);
    EXPECT_EQ(kinds(*empty, 3), (std::vector<std::string>{"", "", ""}));

    // Both numbers are too large for their fields and keep their low bits: 65547 - 65536 = 11 and
    // 260 - 256 = 4.
    auto settings = source("Storage=PictureMetadata\nANCLineNumber=65547\nANCPayloadSampleCoding=260\n# x\n");
    EXPECT_EQ(settings->getStorage(), AcquisitionMetadataSource::PictureMetadata);
    EXPECT_EQ(settings->getANCParameters().lineNumber, 11);
    EXPECT_EQ(settings->getANCParameters().payloadSampleCoding, 4);
    EXPECT_EQ(kinds(*settings, 2), (std::vector<std::string>{"", ""}));
}

TEST(AcquisitionSource, ChangesTakeEffectAtTheirEditUnit) {
    testing_support::TempRootGuard root;
    // Units 0 to 4 come before the first change and are empty; the lens set starts at the sixth
    // read, which is unit 5.
    auto later = source(change(5, set("LensUnitMetadata", "IrisInFNumber=1\n")));
    EXPECT_EQ(kinds(*later, 7), (std::vector<std::string>{"", "", "", "", "", "L", "L"}));

    // A second lens section starts from an empty set; an empty camera section removes the camera set.
    auto s =
        source(change(0, set("LensUnitMetadata", "IrisInFNumber=1\n") +
                             set("CameraUnitMetadata", "WhiteBalance=1\n")) +
               change(2, set("LensUnitMetadata", "IrisInFNumber=2\n") +
                             set("LensUnitMetadata", "IrisInTNumber=3\n") + set("CameraUnitMetadata", "")) +
               change(3, set("FlashBandMetadata", "FlashBandDetection=1\n")));
    std::vector<std::string> const k = kinds(*s, 1);
    EXPECT_EQ(k[0], "LC");
    // Unit 1 has no change and is passed over, so that the next read is unit 2.
    s->nextEditUnit();
    AcquisitionMetadataSets const third = s->nextEditUnit();
    ASSERT_EQ(third.size(), 1u);
    auto lens = boost::dynamic_pointer_cast<LensUnitMetadata const>(third[0]);
    ASSERT_TRUE(lens);
    // The F-number was 1 in unit 0 and 2 in the first lens section of unit 2. Its absence shows
    // that the second section kept neither.
    EXPECT_FALSE(lens->hasIrisInFNumber());
    EXPECT_EQ(lens->getIrisInTNumber(), 3);
    // The change at unit 3 names only a flash band, and the lens set from unit 2 stays beside it.
    EXPECT_EQ(kinds(*s, 1), std::vector<std::string>{"LU"});
}

TEST(AcquisitionSource, TopLevelEntriesAfterAChangeApplyFromIt) {
    testing_support::TempRootGuard root;
    // The line number stands between the two changes, so it belongs to the change at unit 1: unit
    // 0 still reports the default 11, and 20 appears together with the lens set.
    auto s = source(change(1, set("LensUnitMetadata", "IrisInFNumber=1\n")) + "ANCLineNumber=20\n" +
                    change(3, set("CameraUnitMetadata", "WhiteBalance=1\n")));
    EXPECT_EQ(kinds(*s, 1), std::vector<std::string>{""});
    EXPECT_EQ(s->getANCParameters().lineNumber, 11);
    EXPECT_EQ(kinds(*s, 1), std::vector<std::string>{"L"});
    EXPECT_EQ(s->getANCParameters().lineNumber, 20);
    // These are units 2, 3 and 4. The camera change at 3 does not show, because the top-level
    // entry after the first change ends the reading of changes.
    EXPECT_EQ(kinds(*s, 3), (std::vector<std::string>{"L", "L", "L"})) << "no later change is read";
}

// Several cases put the fault behind valid changes, such as a bad value in the third one. They
// fail during construction all the same, so the whole text is checked before the first edit unit
// is asked for.
TEST(AcquisitionSource, FaultsAnywhereFailWhenTheSourceIsBuilt) {
    testing_support::TempRootGuard root;
    std::string const lens = set("LensUnitMetadata", "IrisInFNumber=1\n");
    // An EditUnit of -1 gives the same message as a missing one, while -5 fails as not increasing.
    // Equal numbers fail as well as falling ones. Storage values are matched exactly, so other
    // case or trailing blanks are refused.
    struct Case {
        char const* name;
        std::string text;
        char const* failure;
    } const cases[] = {
        {"decreasing", change(10, lens) + change(5, lens) + change(20, lens), "increasing EditUnit"},
        {"repeated", change(10, lens) + change(10, lens), "increasing EditUnit"},
        {"negative", change(-5, lens), "increasing EditUnit"},
        {"minus one", change(-1, lens), "EditUnit specified in AcquisitionMetadataChange section"},
        {"no EditUnit", "[AcquisitionMetadataChange]\n{\n" + lens + "}\n",
         "EditUnit specified in AcquisitionMetadataChange section"},
        {"other section", "[Change]\n{\nEditUnit=0\n}\n", "is AcquisitionMetadataChange section"},
        {"top-level name", "Line=9\n", "invalid entry name"},
        {"change entry", "[AcquisitionMetadataChange]\n{\nEditUnit=0\nX=1\n}\n", "invalid entry name"},
        {"storage case", "Storage=ancdata\n", "invalid storage value"},
        {"storage blanks", "Storage=ANCData  \n", "invalid storage value"},
        {"set kind", change(0, set("LensMetadata", "IrisInFNumber=1\n")), "valid metadata section name"},
        {"item of another kind", change(0, set("CameraUnitMetadata", "IrisInFNumber=1\n")),
         "valid metadata item name"},
        {"identifier of a flash band",
         change(0,
                set("FlashBandMetadata",
                    "UDAMSetIdentifier=" + std::string("00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00\n"))),
         "valid metadata item name"},
        {"entry after a nested set",
         change(0, set("LensUnitMetadata", "[LensUnitMetadata]\n{\n}\nIrisInFNumber=1\n")), "in section"},
        {"deep bad value",
         change(0, lens) + change(1, lens) + change(2, set("LensUnitMetadata", "IrisInFNumber=x\n")),
         "valid input: x"},
        // The unclosed header has started its section when its parse gives up; what follows then reads
        // as nested in it.
        {"deep syntax", change(0, lens) + change(1, lens) + "[AcquisitionMetadataChange]\n{\nEditUnit=2\n",
         "valid metadata section name"},
        {"deep syntax at the start", "[AcquisitionMetadataChange]\n{\nEditUnit=2\n",
         "data file parsing succeeded"},
    };
    // The whole message must match, which also fixes which check fires first when a text could
    // break more than one. The case name is printed because the loop shares one line.
    for (auto const& c : cases)
        EXPECT_EQ(failureFor(c.text), assertion(c.failure)) << c.name;
}

TEST(AcquisitionTables, SizesKeysAndItems) {
    testing_support::TempRootGuard root;
    // The sizes catch an item that is added to or dropped from a table without a change here.
    EXPECT_EQ(lensUnitMetadata.size(), 12u);
    EXPECT_EQ(cameraUnitMetadata.size(), 26u);
    EXPECT_EQ(stereoscopic3DRigMetadata.size(), 5u);
    EXPECT_EQ(cookeProtocolMetadata.size(), 5u);
    EXPECT_EQ(z83CameraMetadata.size(), 12u);
    EXPECT_EQ(flashBandMetadata.size(), 2u);
    // An item belongs to the table of its own kind, which is why the same name in a camera section
    // is refused in the fault cases above.
    EXPECT_EQ(lensUnitMetadata.count("IrisInFNumber"), 1u);
    EXPECT_EQ(cameraUnitMetadata.count("IrisInFNumber"), 0u);

    // The 16-bit argument goes into the key high byte first: 0xE10A gives 0xE1 at index 10 and
    // 0x0A at index 11.
    KLVKey const dark = createDarkAcquisitionMetadataKey(0xE10A);
    EXPECT_EQ(dark, KLVKey(std::array<unsigned char, 16>{0x9C, 0xEF, 0x38, 0xE7, 0xD8, 0x04, 0x25, 0xC1, 0xC3,
                                                         0xD1, 0xE1, 0x0A, 0x9C, 0xAD, 0x11, 0xE0}));
    // The argument 2 shows up at index 11, and the result equals the named constant, so the
    // function and the constant must change together.
    KLVKey const cooke = createCookeProtocolLensMetadataKey(2);
    EXPECT_EQ(cooke[0], 0x96);
    EXPECT_EQ(cooke[8], 0x20);
    EXPECT_EQ(cooke[9], 0x4F);
    EXPECT_EQ(cooke[11], 0x02);
    EXPECT_EQ(cooke, COOKE_PANCHRO_LENS_METADATA);
    EXPECT_EQ(createQiraRAWCameraMetadataKey(0)[9], 0x50);
    EXPECT_EQ(STEREOSCOPIC_3D_RIG_METADATA[8], 0x57);
    EXPECT_EQ(FLASH_BAND_METADATA[8], 0xF1);

    auto z83 = UserDefinedAcquisitionMetadata::create();
    // The item writes a dark property under the key built above from 0xE10A, and the text "3"
    // becomes the single byte 3.
    z83CameraMetadata.at("ImageOrientation").set(z83, "3", std::locale::classic());
    EXPECT_EQ(z83->getDarkProperty(dark), std::vector<unsigned char>{3});

    auto camera = CameraUnitMetadata::create();
    // The value is above 2147483647, the largest signed 32-bit number, so a signed step on the way
    // would spoil it.
    cameraUnitMetadata.at("ShutterSpeedAngle").set(camera, "4000000000", std::locale::classic());
    EXPECT_EQ(camera->getShutterSpeedAngle(), 4000000000u);
    // The mode is kept in 8 bits: 300 - 256 = 44.
    cameraUnitMetadata.at("AutoWhiteBalanceMode").set(camera, "300", std::locale::classic());
    EXPECT_EQ(camera->getAutoWhiteBalanceMode(), 44);
}

TEST(AcquisitionTables, CookeIdentifierIsReplacedByItsItem) {
    testing_support::TempRootGuard root;
    // The first change gives no identifier and gets the default one for Cooke sets. The second
    // gives its own, which must win over that default.
    auto s = source(change(0, set("CookeProtocolMetadata", "CalibrationType=1\n")) +
                    change(1, set("CookeProtocolMetadata",
                                  "UDAMSetIdentifier=01.02.03.04.05.06.07.08.09.0A.0B.0C.0D.0E.0F.10\n")));
    // Each call reads one more edit unit, so first is unit 0 and second is unit 1. Using at(0)
    // makes an empty unit throw instead of reading past the end.
    auto first = boost::dynamic_pointer_cast<UserDefinedAcquisitionMetadata const>(s->nextEditUnit().at(0));
    EXPECT_EQ(first->getUDAMSetIdentifier(), COOKE_S4I_LENS_METADATA);
    auto second = boost::dynamic_pointer_cast<UserDefinedAcquisitionMetadata const>(s->nextEditUnit().at(0));
    EXPECT_EQ(second->getUDAMSetIdentifier()[0], 0x01);
}

TEST(AcquisitionValues, IntegersNarrowWithoutRangeCheck) {
    testing_support::TempRootGuard root;
    std::locale const c = std::locale::classic();
    // 70000 - 65536 = 4464 and 300 - 256 = 44. The last line also shows that a 0x prefix is read
    // as hexadecimal before the low 16 bits are taken.
    EXPECT_EQ(valueFromString<short>("70000", c), 4464);
    EXPECT_EQ(valueFromString<unsigned char>("300", c), 44);
    EXPECT_EQ(valueFromString<unsigned short>("0x10001", c), 1);
}

TEST(AcquisitionValues, Decimal16FromText) {
    testing_support::TempRootGuard root;
    std::locale const c = std::locale::classic();
    // The value is mantissa times ten to the exponent, with the mantissa made as large as fits up
    // to 4095. So 1 becomes 1000 at -3, since 10000 would not fit, and 4096 becomes 409.6, rounded
    // to 410, at 1. Zero takes the exponent -8.
    struct Case {
        char const* text;
        int mantissa;
        int exponent;
    } const cases[] = {{"0", 0, -8},        {"1", 1000, -3},   {"4095", 4095, 0},      {"4096", 410, 1},
                       {"12.34", 1234, -2}, {"1.5", 1500, -3}, {"4.0954e10", 4095, 7}, {"0.00001", 1000, -8}};
    for (auto const& k : cases) {
        Decimal16 const d = valueFromString<Decimal16>(k.text, c);
        EXPECT_EQ(d.mantissa, k.mantissa) << k.text;
        EXPECT_EQ(d.exponent, k.exponent) << k.text;
    }
    EXPECT_EQ(failureOf([&] { valueFromString<Decimal16>("-1", c); }), assertion("valid value"));
    // At exponent 7 this is 4095.5, which rounds to 4096 and no longer fits, while 4.0954e10 in
    // the table rounds down to 4095.
    EXPECT_EQ(failureOf([&] { valueFromString<Decimal16>("4.0955e10", c); }), assertion("valid value"));
    // Text that is not accepted as a number gives another message than a number out of range.
    EXPECT_EQ(failureOf([&] { valueFromString<Decimal16>("nan", c); }), assertion("valid input: nan"));
    Decimal16 d;
    d.mantissa = 4095;
    d.exponent = 0;
    EXPECT_EQ(util::toString(d, c), "4095");
}

TEST(AcquisitionValues, Binary16ListsFromText) {
    testing_support::TempRootGuard root;
    std::locale const c = std::locale::classic();
    std::vector<Binary16> const v = vectorFromString<Binary16>("1,0.5,-2", c);
    ASSERT_EQ(v.size(), 3u);
    // The exponent is stored with 15 added, and the leading 1 of the mantissa is not stored: 1 is
    // 15 with mantissa 0, 0.5 is 14, and -2 is 16 with the sign set.
    EXPECT_EQ(v[0].exponent, 15);
    EXPECT_EQ(v[0].mantissa, 0);
    EXPECT_EQ(v[1].exponent, 14);
    EXPECT_EQ(v[2].exponent, 16);
    EXPECT_EQ(v[2].sign, 1);
    // The largest finite value is 65504, exponent 30 with mantissa 1023. 65520 is brought down to
    // it, whereas 65536 is refused.
    Binary16 const largest = vectorFromString<Binary16>("65520", c).at(0);
    EXPECT_EQ(largest.exponent, 30);
    EXPECT_EQ(largest.mantissa, 1023);
    EXPECT_EQ(failureOf([&] { vectorFromString<Binary16>("65536", c); }), assertion("valid value"));
    // Too small for even the lowest subnormal step, so it becomes zero without a failure.
    Binary16 const tiny = vectorFromString<Binary16>("1e-9", c).at(0);
    EXPECT_EQ(tiny.exponent, 0);
    EXPECT_EQ(tiny.mantissa, 0);
    // This is about 2 to the power -24, the smallest subnormal step, hence mantissa 1 with
    // exponent 0.
    Binary16 const subnormal = vectorFromString<Binary16>("5.9604645e-8", c).at(0);
    EXPECT_EQ(subnormal.exponent, 0);
    EXPECT_EQ(subnormal.mantissa, 1);
    // The empty middle element is what fails, so the message ends with nothing after the colon.
    EXPECT_EQ(failureOf([&] { vectorFromString<Binary16>("1,,2", c); }), assertion("valid input: "));
    // Writing puts a blank after each comma, although the text read above had none.
    EXPECT_EQ(util::toString(v, c), "1, 0.5, -2");
}

TEST(AcquisitionValues, DarkPropertyBytes) {
    testing_support::TempRootGuard root;
    auto object = UserDefinedAcquisitionMetadata::create();
    // Both pointers share one object, so bytes set through object are what the getter finds
    // through root_.
    boost::shared_ptr<MetadataRoot> root_ = object;
    KLVKey const key = createDarkAcquisitionMetadataKey(0xE003);
    object->setDarkProperty(key, std::vector<unsigned char>{1, 2, 3});
    // A 16-bit value needs exactly two bytes. Three bytes and one byte are both refused, but by
    // different checks with different messages.
    EXPECT_EQ(failureOf([&] { darkPropertyGetter<unsigned short>(root_, key); }),
              assertion("valid external length"));
    object->setDarkProperty(key, std::vector<unsigned char>{1});
    EXPECT_EQ(failureOf([&] { darkPropertyGetter<unsigned short>(root_, key); }),
              assertion("successful get()"));
    // The top four bits hold the signed exponent and the other twelve the mantissa: 0xD is 13 - 16
    // = -3, and 0x4D2 is 1234.
    object->setDarkProperty(key, std::vector<unsigned char>{0xD4, 0xD2});
    Decimal16 const d = darkPropertyGetter<Decimal16>(root_, key);
    EXPECT_EQ(d.exponent, -3);
    EXPECT_EQ(d.mantissa, 1234);
    // A byte other than 1 still reads as true.
    object->setDarkProperty(key, std::vector<unsigned char>{0x02});
    EXPECT_TRUE(darkPropertyGetter<bool>(root_, key));
}

TEST(AcquisitionMappings, SetGetAndHas) {
    testing_support::TempRootGuard root;
    std::locale const c = std::locale::classic();
    auto camera = CameraUnitMetadata::create();
    auto const& gain = cameraUnitMetadata.at("CameraMasterGainAdjustment");
    gain.set(camera, "-2", c);
    EXPECT_EQ(camera->getCameraMasterGainAdjustment(), -2);
    EXPECT_EQ(failureOf([&] { gain.set(camera, "x", c); }), assertion("valid input: x"));
    // The failed set has left the earlier value in place.
    EXPECT_EQ(camera->getCameraMasterGainAdjustment(), -2);

    auto rig = UserDefinedAcquisitionMetadata::create();
    auto const& distance = stereoscopic3DRigMetadata.at("ConvergenceDistanceFromImagePlane");
    EXPECT_FALSE(distance.has(rig));
    distance.set(rig, "1.5", c);
    // 1.5 is held as 1500 at exponent -3, which gives the nibble 0xD and then 0x5DC.
    EXPECT_EQ(rig->getDarkProperty(createDarkAcquisitionMetadataKey(0xE001)),
              (std::vector<unsigned char>{0xD5, 0xDC}));
    EXPECT_TRUE(distance.has(rig));
    EXPECT_EQ(distance.get(rig, c), "1.5");
    // The identifier counts as present even on a newly created object, unlike the distance above,
    // which is absent until it is set.
    EXPECT_TRUE(cookeProtocolMetadata.at("UDAMSetIdentifier").has(UserDefinedAcquisitionMetadata::create()));
    auto const& data = cookeProtocolMetadata.at("FullLensData");
    data.set(rig, "0a1B", c);
    // Hexadecimal digits are read in either case and written back in upper case.
    EXPECT_EQ(data.get(rig, c), "0A1B");
}

// Each item is filled with its own size as the byte value, cut to 8 bits.
MXFMetadataItems items(std::vector<std::size_t> const& sizes) {
    MXFMetadataItems out;
    for (std::size_t s : sizes)
        out.push_back({136, std::vector<unsigned char>(s, static_cast<unsigned char>(s))});
    return out;
}

std::vector<std::size_t> dataSizes(MXFANCFrameValue const& frame) {
    std::vector<std::size_t> out;
    // The byte at index 2 counts the data and the packet number at index 3, so one is taken off to
    // get the data alone.
    for (auto const& p : frame)
        out.push_back(static_cast<std::size_t>(p.payload[2] - 1));
    return out;
}

TEST(ANCPacking, SetsIntoPackets) {
    testing_support::TempRootGuard root;
    ANCParameters const p;
    // One packet holds up to 254 data bytes, so 300 splits into 254 and 46. Two sets share a
    // packet at 253 bytes together but not at 254. A set that does not fit beside another starts a
    // new packet: 200 and 100 stay whole and are not repacked as 254 and 46.
    struct Case {
        std::vector<std::size_t> sets;
        std::vector<std::size_t> packets;
    } const cases[] = {{{100}, {100}},           {{300}, {254, 46}},       {{100, 153}, {253}},
                       {{100, 154}, {100, 154}}, {{200, 100}, {200, 100}}, {{}, {}}};
    for (auto const& c : cases)
        EXPECT_EQ(dataSizes(MXFANCAcquisitionMetadata::packCodedSets(items(c.sets), p)), c.packets);

    MXFANCFrameValue const one = MXFANCAcquisitionMetadata::packCodedSets(items({100}), p);
    // Four bytes stand before the data, so 100 data bytes make 104 samples.
    EXPECT_EQ(one[0].payloadSampleCount, 104);
    EXPECT_EQ(one[0].payload.size(), 104u);
    EXPECT_EQ(one[0].payload[3], 1);
    EXPECT_EQ(one[0].lineNumber, 11);
    EXPECT_EQ(one[0].wrappingType, 4);
    EXPECT_EQ(one[0].payloadSampleCoding, 4);
    MXFANCFrameValue const two = MXFANCAcquisitionMetadata::packCodedSets(items({300}), p);
    // 254 data bytes and 4 before them make 258 samples, but the payload is filled up to a
    // multiple of four, 260. The second packet goes from 50 to 52 in the same way. The sample
    // count leaves the filling out.
    EXPECT_EQ(two[0].payloadSampleCount, 258);
    EXPECT_EQ(two[0].payload.size(), 260u);
    EXPECT_EQ(two[0].payload[2], 255);
    // Packets are numbered from 1, so the continuation of the split set carries 2.
    EXPECT_EQ(two[1].payload[3], 2);
    EXPECT_EQ(two[1].payloadSampleCount, 50);
    EXPECT_EQ(two[1].payload.size(), 52u);
}

TEST(ANCPacking, ParametersAreChecked) {
    testing_support::TempRootGuard root;
    auto coder = createMXFAcquisitionMetadataModelCoder();
    auto frameWith = [&](int wrapping, int coding) {
        ANCParameters p;
        p.wrappingType = static_cast<std::uint8_t>(wrapping);
        p.payloadSampleCoding = static_cast<std::uint8_t>(coding);
        // The frame has no sets, so the parameters are checked even when there is nothing to pack.
        return failureOf([&] { MXFANCAcquisitionMetadata::codeANCFrame({}, *coder, p); });
    };
    EXPECT_EQ(frameWith(0, 4), assertion("valid wrapping type"));
    EXPECT_EQ(frameWith(5, 4), assertion("valid wrapping type"));
    // Coding 9 is turned down by another check than 2 and 13, as the message shows.
    EXPECT_EQ(frameWith(4, 9), assertion("supported sample coding"));
    EXPECT_EQ(frameWith(4, 2), assertion("valid payloadSampleCoding"));
    EXPECT_EQ(frameWith(4, 13), assertion("valid payloadSampleCoding"));
    // The lowest wrapping type accepted here, with coding 12 just below the refused 13; the empty
    // string means that nothing failed.
    EXPECT_EQ(frameWith(1, 12), "");
    EXPECT_EQ(failureOf([] { MXFANCPacket::bitsPerSample(3); }), assertion("valid payloadSampleCoding"));
    EXPECT_EQ(MXFANCPacket::bitsPerSample(8), 10);
}

} // namespace
