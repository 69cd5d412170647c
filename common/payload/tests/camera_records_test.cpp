// The camera setting memory image read by Python's struct module, its length checks, and the
// snapshot item's wire form read by Python's msgpack.
#include <payload/CameraCtrl.h>
#include <ptc_records_CameraCtrl.h>

#include <fixtures/TempRoot.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

using namespace CameraCtrl;

namespace {

class CameraRecordsPython : public testing_support::TempRoot {
protected:
    // Runs /usr/bin/python3 on expr with d bound to the bytes; returns what it prints.
    std::string python(const uint8_t* data, size_t len, const std::string& prelude, const std::string& expr) {
        const auto bin = tempRoot.root() / "bytes.bin";
        tempRoot.writeFile(bin, std::string(reinterpret_cast<const char*>(data), len));
        const auto script = tempRoot.root() / "read.py";
        tempRoot.writeFile(script, prelude + "\nd = open('" + bin.string() + "', 'rb').read()\nprint(" +
                                       expr + ")\n");
        std::string out;
        FILE* p = popen(("/usr/bin/python3 '" + script.string() + "' 2>&1").c_str(), "r");
        char buf[512];
        while (p && fgets(buf, sizeof buf, p))
            out += buf;
        if (p)
            pclose(p);
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }
};

tagCameraSetting presetThreeCamera() {
    tagCameraSetting s{};
    s.iID = 7;
    s.camera = {true, false, true, false, true, true, WB_ONEPUSH, -12, 300};
    s.autoTrack = {PRESET_ID_3, ASPECT_RATIO_ID_1, 74, 150, POSITION_OFFSET_ID_1, true};
    return s;
}

} // namespace

TEST_F(CameraRecordsPython, SettingImageUnpacksWithTheFixedLayout) {
    uint8_t img[kCameraSettingImageSize];
    std::memset(img, 0xAA, sizeof img);
    writeImage(presetThreeCamera(), img);
    EXPECT_EQ(python(img, sizeof img, "import struct", "struct.unpack('<i6?2x3i5i?3x', d)"),
              "(7, True, False, True, False, True, True, 4, -12, 300, 3, 1, 74, 150, 1, True)");
    // The gaps travel as zero bytes.
    EXPECT_EQ(python(img, sizeof img, "", "(len(d), d[10:12], d[45:48])"),
              "(48, b'\\x00\\x00', b'\\x00\\x00\\x00')");
}

TEST(CameraSettingImage, RoundTripAndOtherLengthsRefused) {
    const tagCameraSetting s = presetThreeCamera();
    uint8_t img[kCameraSettingImageSize + 1];
    ASSERT_TRUE(writeImage(s, img, kCameraSettingImageSize));
    tagCameraSetting back{};
    ASSERT_TRUE(readImage(img, kCameraSettingImageSize, back));
    uint8_t again[kCameraSettingImageSize];
    writeImage(back, again);
    EXPECT_EQ(0, std::memcmp(img, again, sizeof again));
    EXPECT_EQ(74, back.autoTrack.iSize);
    EXPECT_TRUE(back.camera.bIsTiltReverse);

    uint8_t untouchedBuf[kCameraSettingImageSize + 1];
    std::memset(untouchedBuf, 0x55, sizeof untouchedBuf);
    EXPECT_FALSE(writeImage(s, untouchedBuf, kCameraSettingImageSize - 1));
    EXPECT_FALSE(writeImage(s, untouchedBuf, kCameraSettingImageSize + 1));
    EXPECT_EQ(0x55, untouchedBuf[0]);

    tagCameraSetting untouched{};
    untouched.iID = 99;
    EXPECT_FALSE(readImage(img, kCameraSettingImageSize - 1, untouched));
    EXPECT_FALSE(readImage(img, kCameraSettingImageSize + 1, untouched));
    EXPECT_FALSE(readImage(nullptr, kCameraSettingImageSize, untouched));
    EXPECT_EQ(99, untouched.iID);
}

TEST(CameraSettingImage, AnyNonZeroFlagByteReadsTrue) {
    uint8_t img[kCameraSettingImageSize] = {};
    img[4] = 2;
    img[44] = 0xFF;
    tagCameraSetting s{};
    ASSERT_TRUE(readImage(img, sizeof img, s));
    EXPECT_TRUE(s.camera.bIsBackLightOn);
    EXPECT_TRUE(s.autoTrack.bIsStabilize);
    EXPECT_FALSE(s.camera.bIsFocusAuto);
}

TEST_F(CameraRecordsPython, DefaultSnapshotItemDecodesWithMsgpack) {
    simplebuffer b;
    CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
    ptc_pack_CameraCtrl_tagCameraSsData_wire(&b, tagCameraSsData());
    const std::string out = python(b.data, b.size, "import msgpack",
                                   "list(msgpack.Unpacker(__import__('io').BytesIO(d), raw=True))");
    CSimpleBuffer::simplebuffer_destroy(&b);
    EXPECT_EQ(out, "[0, -1, 0, b'\\x00', b'undefined\\x00', True]");
}
