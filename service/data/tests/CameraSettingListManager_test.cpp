// Camera settings: the older file's cameras and value forms, the tracking presets, the B file at
// class version 1 and the version-0 form of older B files, and the record's bytes.
#include "CameraSettingListManager.h"
#include "SystemSettingFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>

using namespace CameraCtrl;

namespace {

std::string camera(int n, const std::string& attrs, const std::string& settings) {
    const std::string e = "camera" + std::to_string(n);
    return "<" + e + " " + attrs + "><settings " + settings + "/></" + e + ">";
}

std::string plainCameras(std::initializer_list<int> numbers) {
    std::string s;
    for (int n : numbers)
        s += camera(n, "uuid=\"" + std::to_string(100 + n) + "\"", "");
    return s;
}

void expectPresetTwoTracking(const CameraSetting& s) {
    const tagCameraSettingAutoTrack& a = s.getSetting().autoTrack;
    EXPECT_EQ(2, a.ePresetId);
    EXPECT_EQ(0, a.eAspectRatioId);
    EXPECT_EQ(64, a.iSize);
    EXPECT_EQ(140, a.iSpeed);
    EXPECT_EQ(1, a.ePositionOffsetId);
    EXPECT_FALSE(a.bIsStabilize);
}

} // namespace

class CameraSettingListTest : public SystemSettingFiles {
protected:
    std::wstring oldPath() const { return wpath("CameraSetting.xml"); }
    const std::string bName = "CameraSettingB.xml";
};

TEST(CameraSetting, DefaultsAndGainTruncation) {
    CameraSetting s;
    EXPECT_EQ(0, s.getID());
    EXPECT_FALSE(s.getSetting().camera.bIsBackLightOn);
    EXPECT_EQ(WB_DISABLE, s.getSetting().camera.eWBMode);
    expectPresetTwoTracking(s);
    const struct {
        float value;
        int gain;
    } cases[] = {{12.9f, 12},
                 {-3.7f, -3},
                 {0.99f, 0},
                 {-0.99f, 0},
                 {1e20f, 2147483647},
                 {-1e20f, -2147483647 - 1},
                 {__builtin_nanf(""), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        s.setRGValue(c.value);
        s.setBGValue(-c.value);
        EXPECT_EQ(c.gain, s.getSetting().camera.iRGainLevel);
        if (c.value == c.value && c.gain > -2147483647 - 1 && c.gain < 2147483647) {
            EXPECT_EQ(-c.gain, s.getSetting().camera.iBGainLevel);
        }
    }
}

TEST(CameraSetting, AutoTrackPresets) {
    const struct {
        int preset;
        int aspect, size, speed, offset;
        bool stabilize;
    } cases[] = {
        {1, 0, 50, 160, 1, false}, {2, 0, 64, 140, 1, false},
        {3, 1, 74, 150, 1, true},  {0, 9, 9, 9, 9, true}, // other presets change nothing
        {4, 9, 9, 9, 9, true},     {-1, 9, 9, 9, 9, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        CameraSetting s;
        tagCameraSettingAutoTrack& a = s.getSetting().autoTrack;
        a = {static_cast<PresetId>(c.preset),
             static_cast<AspectRatioId>(9),
             9,
             9,
             static_cast<PositionOffsetId>(9),
             true};
        s.applyAutoTrackPreset();
        EXPECT_EQ(c.preset, a.ePresetId);
        EXPECT_EQ(c.aspect, a.eAspectRatioId);
        EXPECT_EQ(c.size, a.iSize);
        EXPECT_EQ(c.speed, a.iSpeed);
        EXPECT_EQ(c.offset, a.ePositionOffsetId);
        EXPECT_EQ(c.stabilize, a.bIsStabilize);
    }
}

TEST_F(CameraSettingListTest, OlderFiles) {
    struct Case {
        const char* what;
        std::string body;
        std::function<void(CameraSettingListManager&)> check;
    } cases[] = {
        {"seven cameras in file order", plainCameras({7, 1, 2, 3, 4, 5, 6}),
         [](CameraSettingListManager& m) {
             ASSERT_EQ(7, m.getCount());
             for (int n = 1; n <= 7; ++n)
                 ASSERT_NE(nullptr, m.getCameraSetting(100 + n)) << n;
             expectPresetTwoTracking(*m.getCameraSetting(107));
         }},
        {"third camera missing", plainCameras({1, 2, 4, 5, 6, 7}),
         [](CameraSettingListManager& m) {
             EXPECT_EQ(6, m.getCount());
             EXPECT_EQ(nullptr, m.getCameraSetting(103));
         }},
        {"eighth camera is not read", plainCameras({1, 8}),
         [](CameraSettingListManager& m) {
             EXPECT_EQ(1, m.getCount());
             EXPECT_EQ(nullptr, m.getCameraSetting(108));
         }},
        {"white-balance texts",
         camera(1, "uuid=\"1\"", "whiteBalance=\"AUTO\"") +
             camera(2, "uuid=\"2\"", "whiteBalance=\"INDOOR\"") +
             camera(3, "uuid=\"3\"", "whiteBalance=\"OUTDOOR\"") +
             camera(4, "uuid=\"4\"", "whiteBalance=\"ONEPUSH\"") +
             camera(5, "uuid=\"5\"", "whiteBalance=\"MANUAL\"") +
             camera(6, "uuid=\"6\"", "whiteBalance=\"auto\"") + camera(7, "uuid=\"7\"", "whiteBalance=\"\""),
         [](CameraSettingListManager& m) {
             const int expected[] = {1, 2, 3, 4, 5, 0, 0};
             for (int n = 1; n <= 7; ++n)
                 EXPECT_EQ(expected[n - 1], m.getCameraSetting(n)->getSetting().camera.eWBMode) << n;
         }},
        {"gains truncated toward zero",
         camera(1, "uuid=\"1\"", "RGvalue=\"12.9\" BGainValue=\"-3.7\"") +
             camera(2, "uuid=\"2\"", "RGvalue=\"abc\" BGainValue=\"7.5x\""),
         [](CameraSettingListManager& m) {
             EXPECT_EQ(12, m.getCameraSetting(1)->getSetting().camera.iRGainLevel);
             EXPECT_EQ(-3, m.getCameraSetting(1)->getSetting().camera.iBGainLevel);
             EXPECT_EQ(0, m.getCameraSetting(2)->getSetting().camera.iRGainLevel);
             EXPECT_EQ(7, m.getCameraSetting(2)->getSetting().camera.iBGainLevel);
         }},
        {"flags true only for exact \"true\"",
         camera(1, "uuid=\"1\" isBackLight=\"true\" isIrisAuto=\"true\" isAWB=\"true\" isFocusAuto=\"true\"",
                "isPanReverse=\"true\" isTiltReverse=\"true\"") +
             camera(2, "uuid=\"2\" isBackLight=\"TRUE\" isIrisAuto=\"1\" isAWB=\"yes\"",
                    "isPanReverse=\"True\" isTiltReverse=\"1\""),
         [](CameraSettingListManager& m) {
             const tagCameraSettingCamera& on = m.getCameraSetting(1)->getSetting().camera;
             EXPECT_TRUE(on.bIsBackLightOn && on.bIsIrisAuto && on.bIsAWBOn && on.bIsFocusAuto &&
                         on.bIsPanReverse && on.bIsTiltReverse);
             const tagCameraSettingCamera& off = m.getCameraSetting(2)->getSetting().camera;
             EXPECT_FALSE(off.bIsBackLightOn || off.bIsIrisAuto || off.bIsAWBOn || off.bIsFocusAuto ||
                          off.bIsPanReverse || off.bIsTiltReverse);
         }},
        {"uuid parsed like strtol", camera(1, "uuid=\"42abc\"", "") + camera(2, "uuid=\"x\"", ""),
         [](CameraSettingListManager& m) {
             EXPECT_NE(nullptr, m.getCameraSetting(42));
             EXPECT_NE(nullptr, m.getCameraSetting(0));
         }},
        {"duplicate ids: the first wins",
         camera(1, "uuid=\"5\"", "RGvalue=\"1\"") + camera(2, "uuid=\"5\"", "RGvalue=\"2\""),
         [](CameraSettingListManager& m) {
             EXPECT_EQ(2, m.getCount());
             EXPECT_EQ(1, m.getCameraSetting(5)->getSetting().camera.iRGainLevel);
         }},
        {"camera without settings keeps the defaults", "<camera1 uuid=\"9\" isAWB=\"true\"/>",
         [](CameraSettingListManager& m) {
             ASSERT_EQ(1, m.getCount());
             EXPECT_TRUE(m.getCameraSetting(9)->getSetting().camera.bIsAWBOn);
             EXPECT_EQ(0, m.getCameraSetting(9)->getSetting().camera.iRGainLevel);
         }},
        {"no cameras at all", "", [](CameraSettingListManager& m) { EXPECT_EQ(0, m.getCount()); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir());
        writeOld("CameraSetting.xml", c.body);
        CameraSettingListManager m;
        ASSERT_TRUE(m.initialize(oldPath()));
        c.check(m);
        EXPECT_TRUE(exists(bName));
    }
}

TEST_F(CameraSettingListTest, MissingOrBrokenOlderFileFails) {
    CameraSettingListManager m;
    EXPECT_FALSE(m.initialize(oldPath()));
    datatest::writeFile(path("CameraSetting.xml"), "<root><camera1>");
    EXPECT_FALSE(m.initialize(oldPath()));
    EXPECT_FALSE(exists(bName));
    EXPECT_EQ(0, m.getCount());
}

TEST_F(CameraSettingListTest, BFileRoundTripAtClassVersionOne) {
    writeOld("CameraSetting.xml", plainCameras({1, 2}));
    {
        CameraSettingListManager m;
        ASSERT_TRUE(m.initialize(oldPath()));
        CameraSetting* s = m.getCameraSetting(102);
        ASSERT_NE(nullptr, s);
        s->setWhiteBalance(WB_MANUAL);
        s->setRGValue(33.3f);
        s->setIsTiltReverse(true);
        s->getSetting().autoTrack.ePresetId = PRESET_ID_3;
        s->applyAutoTrackPreset();
        ASSERT_TRUE(m.save());
    }
    ASSERT_TRUE(datatest::xmllintAccepts(path(bName)));
    const std::string list = "/boost_serialization/CameraSettingListManager/mSettingList/";
    EXPECT_EQ("2", xpath(bName, "string(" + list + "count)"));
    EXPECT_EQ("1", xpath(bName, "string(" + list + "item[1]/@version)"));
    EXPECT_EQ("1", xpath(bName, "count(" + list + "item[1]/*)"));
    EXPECT_EQ("mSetting", xpath(bName, "name(" + list + "item[1]/*)"));
    for (const char* member : {"iID", "camera", "autoTrack"})
        EXPECT_EQ("1", xpath(bName, "count(" + list + "item[2]/mSetting/" + member + ")")) << member;
    EXPECT_EQ("3", xpath(bName, "count(" + list + "item[2]/mSetting/*)"));
    EXPECT_EQ("74", xpath(bName, "string(" + list + "item[2]/mSetting/autoTrack/iSize)"));
    EXPECT_EQ("5", xpath(bName, "string(" + list + "item[2]/mSetting/camera/eWBMode)"));

    writeOld("CameraSetting.xml", "");
    CameraSettingListManager again;
    ASSERT_TRUE(again.initialize(oldPath()));
    ASSERT_EQ(2, again.getCount());
    const tagCameraSetting& r = again.getCameraSetting(102)->getSetting();
    EXPECT_EQ(WB_MANUAL, r.camera.eWBMode);
    EXPECT_EQ(33, r.camera.iRGainLevel);
    EXPECT_TRUE(r.camera.bIsTiltReverse);
    EXPECT_EQ(3, r.autoTrack.ePresetId);
    EXPECT_TRUE(r.autoTrack.bIsStabilize);
    expectPresetTwoTracking(*again.getCameraSetting(101));
}

// A B file of the earlier layout, where each camera was stored flat at class version 0.
TEST_F(CameraSettingListTest, VersionZeroArchiveLoadsAndIsWrittenBackAtVersionOne) {
    const std::string flat =
        "<mID>11</mID><mIsBackLight>1</mIsBackLight><mIsIrisAuto>0</mIsIrisAuto>"
        "<mIsAWB>1</mIsAWB><mIsPanReverse>0</mIsPanReverse><mIsTiltReverse>1</mIsTiltReverse>"
        "<mRGValue>12.9</mRGValue><mBGValue>-3.7</mBGValue><mIsFocusAuto>1</mIsFocusAuto>"
        "<mWhiteBalance>3</mWhiteBalance>";
    datatest::writeFile(
        path(bName),
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<!DOCTYPE boost_serialization>\n"
        "<boost_serialization signature=\"serialization::archive\" version=\"9\">\n"
        "<CameraSettingListManager class_id=\"0\" tracking_level=\"0\" version=\"0\">\n"
        "<mSettingList class_id=\"1\" tracking_level=\"0\" "
        "version=\"0\"><count>2</count><item_version>0</item_version>\n"
        "<item class_id=\"2\" tracking_level=\"1\" version=\"0\" object_id=\"_0\">" +
            flat +
            "</item>\n<item class_id_reference=\"2\" "
            "object_id=\"_1\"><mID>12</mID><mIsBackLight>0</mIsBackLight>"
            "<mIsIrisAuto>1</mIsIrisAuto><mIsAWB>0</mIsAWB><mIsPanReverse>1</mIsPanReverse>"
            "<mIsTiltReverse>0</mIsTiltReverse><mRGValue>0</mRGValue><mBGValue>5</mBGValue>"
            "<mIsFocusAuto>0</mIsFocusAuto><mWhiteBalance>9</mWhiteBalance></item>\n"
            "</mSettingList></CameraSettingListManager>\n</boost_serialization>\n");
    CameraSettingListManager m;
    ASSERT_TRUE(m.initialize(oldPath())); // no older file: the B file alone must load
    ASSERT_EQ(2, m.getCount());
    const tagCameraSetting& a = m.getCameraSetting(11)->getSetting();
    EXPECT_TRUE(a.camera.bIsBackLightOn);
    EXPECT_FALSE(a.camera.bIsIrisAuto);
    EXPECT_TRUE(a.camera.bIsAWBOn);
    EXPECT_TRUE(a.camera.bIsTiltReverse);
    EXPECT_TRUE(a.camera.bIsFocusAuto);
    EXPECT_EQ(12, a.camera.iRGainLevel);
    EXPECT_EQ(-3, a.camera.iBGainLevel);
    EXPECT_EQ(WB_OUTDOOR, a.camera.eWBMode);
    expectPresetTwoTracking(*m.getCameraSetting(11));
    const tagCameraSetting& b = m.getCameraSetting(12)->getSetting();
    EXPECT_TRUE(b.camera.bIsIrisAuto);
    EXPECT_TRUE(b.camera.bIsPanReverse);
    EXPECT_EQ(5, b.camera.iBGainLevel);
    EXPECT_EQ(9, b.camera.eWBMode);
    expectPresetTwoTracking(*m.getCameraSetting(12));

    ASSERT_TRUE(m.save());
    const std::string list = "/boost_serialization/CameraSettingListManager/mSettingList/";
    EXPECT_EQ("1", xpath(bName, "string(" + list + "item[1]/@version)"));
    EXPECT_EQ("0", xpath(bName, "count(//mID)"));
    EXPECT_EQ("-3", xpath(bName, "string(" + list + "item[1]/mSetting/camera/iBGainLevel)"));
    CameraSettingListManager again;
    ASSERT_TRUE(again.initialize(oldPath()));
    EXPECT_EQ(3, again.getCameraSetting(11)->getSetting().camera.eWBMode);
}

TEST_F(CameraSettingListTest, StoredClassVersionAboveTheProgramsFallsBackToTheOlderFile) {
    writeOld("CameraSetting.xml", plainCameras({1}));
    {
        CameraSettingListManager m;
        ASSERT_TRUE(m.initialize(oldPath()));
    }
    std::string text = datatest::readFile(path(bName));
    const std::string from = "tracking_level=\"1\" version=\"1\"";
    const std::string::size_type at = text.find(from);
    ASSERT_NE(std::string::npos, at);
    text.replace(at, from.size(), "tracking_level=\"1\" version=\"2\"");
    datatest::writeFile(path(bName), text);
    writeOld("CameraSetting.xml", plainCameras({3, 4}));
    CameraSettingListManager m;
    ASSERT_TRUE(m.initialize(oldPath()));
    EXPECT_EQ(2, m.getCount());
    EXPECT_NE(nullptr, m.getCameraSetting(103));
}

// The record as the camera controller sends it: Python's struct reads the stored values.
TEST_F(CameraSettingListTest, RecordBytesOfACameraAtPresetThree) {
    writeOld("CameraSetting.xml",
             camera(1, "uuid=\"21\" isBackLight=\"true\" isAWB=\"true\"",
                    "isTiltReverse=\"true\" RGvalue=\"12.9\" BGainValue=\"-3.7\" whiteBalance=\"ONEPUSH\""));
    CameraSettingListManager m;
    ASSERT_TRUE(m.initialize(oldPath()));
    CameraSetting* s = m.getCameraSetting(21);
    ASSERT_NE(nullptr, s);
    s->getSetting().autoTrack.ePresetId = PRESET_ID_3;
    s->applyAutoTrackPreset();
    uint8_t image[kCameraSettingImageSize];
    ASSERT_TRUE(writeImage(s->getSetting(), image, sizeof image));
    const auto bin = tempRoot.root() / "setting.bin";
    tempRoot.writeFile(bin, std::string(reinterpret_cast<const char*>(image), sizeof image));
    const std::string out =
        datatest::run("/usr/bin/python3 -c \"import struct; print(struct.unpack('<i6?2x3i5i?3x', "
                      "open('" +
                      bin.string() + "', 'rb').read()))\"");
    EXPECT_EQ("(21, True, False, False, True, False, True, 4, -3, 12, 3, 1, 74, 150, 1, True)\n", out);
}
