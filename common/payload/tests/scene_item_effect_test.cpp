#include <payload/SceneCommonDefine.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

using namespace SceneCommonDefine;
using namespace KeyDefine;

namespace {

// Runs python3's struct module over an image written to a temporary file; returns its stdout.
std::string pythonUnpack(const uint8_t* data, size_t len, const std::string& expr) {
    char path[] = "/tmp/sieimage.XXXXXX";
    int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, data, len), static_cast<ssize_t>(len));
    close(fd);
    std::string cmd = "/usr/bin/python3 -c \"import struct,sys; d=open('" + std::string(path) +
                      "','rb').read(); print(" + expr + ")\"";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[256];
    while (p && fgets(buf, sizeof buf, p))
        out += buf;
    if (p)
        pclose(p);
    unlink(path);
    while (!out.empty() && (out.back() == '\n'))
        out.pop_back();
    return out;
}

} // namespace

TEST(SceneItemEffectImage, OffsetsReadByPythonStruct) {
    tagSceneItemEffect e;
    e.iID = 13;
    e.bIsFGRevPriority = true;
    e.fg2.chromakey.fDensity = 42.5f;
    e.fg2.chromakey.ccParam.fybGain = -3.25f;
    e.fg1.tform.posParam.fPosY = 7.75f;
    e.fg1.crop.eResetType = RESET_TYPE_NO_CHOICE;
    uint8_t img[kSceneItemEffectImageSize];
    std::memset(img, 0xAA, sizeof img);
    writeImage(e, img);
    EXPECT_EQ(pythonUnpack(
                  img, sizeof img,
                  "len(d), struct.unpack_from('<i',d,0)[0], d[4], d[5:8], struct.unpack_from('<i',d,148)[0], "
                  "struct.unpack_from('<f',d,180)[0], struct.unpack_from('<f',d,148+64)[0], "
                  "struct.unpack_from('<f',d,8+136)[0], struct.unpack_from('<i',d,8+76)[0]"),
              "288 13 1 b'\\x00\\x00\\x00' 1 42.5 -3.25 7.75 2");
}

TEST(SceneItemEffectImage, RoundTripAndWrongLengthRefused) {
    tagSceneItemEffect e;
    e.iID = 5;
    e.SetDefaultValue();
    e.fg2.chromakey.bDisableOthers = true;
    uint8_t img[kSceneItemEffectImageSize];
    writeImage(e, img);
    tagSceneItemEffect back;
    ASSERT_TRUE(readImage(img, sizeof img, back));
    uint8_t img2[kSceneItemEffectImageSize];
    writeImage(back, img2);
    EXPECT_EQ(0, std::memcmp(img, img2, sizeof img));

    tagSceneItemEffect untouched;
    EXPECT_FALSE(readImage(img, sizeof img - 1, untouched));
    EXPECT_FALSE(readImage(img, sizeof img + 1, untouched));
    EXPECT_EQ(untouched.iID, -1);

    uint8_t fgImg[kSceneItemFGImageSize];
    writeImage(e.fg2, fgImg);
    EXPECT_EQ(0, std::memcmp(fgImg, img + 148, sizeof fgImg));
    tagSceneItemFG_t fg;
    EXPECT_TRUE(readImage(fgImg, sizeof fgImg, fg));
    EXPECT_TRUE(fg.chromakey.bDisableOthers);
    EXPECT_FALSE(readImage(fgImg, 139, fg));
}

TEST(SceneItemEffect, ConstructedDefaults) {
    tagSceneItemEffect e;
    EXPECT_EQ(e.iID, -1);
    EXPECT_EQ(e.fg1.fgNo, FG1);
    EXPECT_EQ(e.fg2.fgNo, FG2);
    EXPECT_FLOAT_EQ(e.fg2.chromakey.fDensity, 100.0f);
    EXPECT_FLOAT_EQ(e.fg1.density.fDensity, 100.0f);
    EXPECT_FLOAT_EQ(e.fg1.border.fWidth, 100.0f);
    EXPECT_FLOAT_EQ(e.fg1.border.colorParam.fLum, 100.0f);
    EXPECT_FLOAT_EQ(e.fg1.tform.fSize, 0.0f);
}

TEST(SceneItemEffect, DefaultValuesByType) {
    tagSceneItemEffect e;
    e.iID = 0;
    e.bIsFGRevPriority = true;
    e.fg1.bIsKeyOn = true;
    e.SetDefaultValue();
    EXPECT_FALSE(e.bIsFGRevPriority);
    EXPECT_FALSE(e.fg1.bIsKeyOn);
    EXPECT_FALSE(e.fg2.bIsKeyOn);
    EXPECT_EQ(e.fg1.crop.eResetType, RESET_TYPE_NO_CHOICE);
    EXPECT_EQ(e.iID, 0);

    tagSceneItemEffect t3;
    t3.iID = 3;
    t3.SetDefaultValue();
    EXPECT_TRUE(t3.fg1.bIsKeyOn);
    EXPECT_FLOAT_EQ(t3.fg1.tform.fSize, 50.0f);
    EXPECT_FLOAT_EQ(t3.fg2.tform.fSize, 50.0f);
    EXPECT_FLOAT_EQ(t3.fg1.tform.posParam.fPosX, -6.8f);
    EXPECT_FLOAT_EQ(t3.fg2.tform.posParam.fPosX, 6.8f);
    EXPECT_FLOAT_EQ(t3.fg1.crop.cropParam.fLeft, -75.0f);
    EXPECT_FLOAT_EQ(t3.fg1.crop.cropParam.fRight, 75.0f);
    EXPECT_FLOAT_EQ(t3.fg2.crop.cropParam.fRight, 75.0f);
    EXPECT_TRUE(t3.fg1.border.bIsOn);
    EXPECT_FLOAT_EQ(t3.fg1.border.fWidth, 50.0f);

    tagSceneItemEffect t13;
    t13.iID = 13;
    t13.SetDefaultValue();
    EXPECT_TRUE(t13.fg1.chromakey.bIsOn);
    EXPECT_FLOAT_EQ(t13.fg1.chromakey.fDensity, 100.0f);
    EXPECT_FALSE(t13.fg1.border.bIsOn);
    EXPECT_TRUE(t13.fg2.bIsKeyOn);
    EXPECT_FALSE(t13.fg2.chromakey.bIsOn);
    EXPECT_FLOAT_EQ(t13.fg2.tform.fSize, 25.0f);
    EXPECT_FLOAT_EQ(t13.fg2.tform.posParam.fPosX, 8.0f);
}

TEST(SceneItemEffect, OlderLayoutTypeTwoDropsSecondDensity) {
    tagSceneItemEffect e;
    e.iID = 2;
    tagSceneItemEffect old = e;
    e.SetDefaultValue();
    e.ConvertFromOlderLayout(old, EFFECT_SIZE_SMALL, 3.0f, -2.0f, false);
    EXPECT_FLOAT_EQ(e.fg2.density.fDensity, 0.0f);
    EXPECT_FLOAT_EQ(e.fg1.tform.fSize, 25.0f);
    EXPECT_FLOAT_EQ(e.fg1.border.fWidth, 93.8f);
    EXPECT_FLOAT_EQ(e.fg1.tform.posParam.fPosX, 3.0f);
    EXPECT_EQ(e.fg1.crop.eResetType, RESET_TYPE_4_3);
}

struct PropCase {
    const char* name;
    FG_PROP_ID_t id;
    FG_NO_t fg;
    float f;
    bool b;
    int i;
    // Reads back the field the property should have set.
    float (*get)(const tagSceneItemEffect&);
};

class FGPropTable : public ::testing::TestWithParam<PropCase> {};

TEST_P(FGPropTable, SetsTheNamedMember) {
    const PropCase& c = GetParam();
    tagSceneItemEffect e;
    tagFGProp p;
    p.eFGNo = c.fg;
    p.ePropID = c.id;
    p.fValue = c.f;
    p.bValue = c.b;
    p.iValue = c.i;
    e.SetFGProp(p);
    EXPECT_FLOAT_EQ(c.get(e), c.f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Props, FGPropTable,
    ::testing::Values(
        PropCase{"clip", AN_CRK_CLIP, FG1, 11.0f, false, 0,
                 [](const tagSceneItemEffect& e) { return e.fg1.chromakey.fClip; }},
        PropCase{"maskLeftFg2", AN_CRK_MASK_LEFT, FG2, -20.0f, false, 0,
                 [](const tagSceneItemEffect& e) { return e.fg2.crop.cropParam.fLeft; }},
        PropCase{"ccSat", AN_CRK_CC_SAT, FG1, 3.0f, false, 0,
                 [](const tagSceneItemEffect& e) { return e.fg1.chromakey.ccParam.fccSat; }},
        PropCase{"borderHue", AN_BORDER_HUE, FG2, 9.0f, false, 0,
                 [](const tagSceneItemEffect& e) { return e.fg2.border.colorParam.fHue; }},
        PropCase{"posY", AN_TFORM_POS_Y, FG1, 4.5f, false, 0,
                 [](const tagSceneItemEffect& e) { return e.fg1.tform.posParam.fPosY; }},
        PropCase{"revPriFromFg2", SW_DENSITY_IS_REV_PRI, FG2, 1.0f, true, 0,
                 [](const tagSceneItemEffect& e) { return e.bIsFGRevPriority ? 1.0f : 0.0f; }},
        PropCase{"keyOn", SW_IS_KEY_ON, FG1, 1.0f, true, 0,
                 [](const tagSceneItemEffect& e) { return e.fg1.bIsKeyOn ? 1.0f : 0.0f; }},
        PropCase{"modeCrkFg5", MODE_CRK, static_cast<FG_NO_t>(5), 1.0f, false, 1,
                 [](const tagSceneItemEffect& e) { return static_cast<float>(e.fg2.chromakey.eMode); }},
        PropCase{"cropReset", MODE_CROP_RESET, FG1, 2.0f, false, 2,
                 [](const tagSceneItemEffect& e) { return static_cast<float>(e.fg1.crop.eResetType); }}),
    [](const ::testing::TestParamInfo<PropCase>& i) { return std::string(i.param.name); });

TEST(SceneItemEffect, CropAndMaskShareMembersAndIgnoredIdsChangeNothing) {
    tagSceneItemEffect e;
    tagFGProp p;
    p.ePropID = AN_CROP_LEFT;
    p.fValue = -10.0f;
    e.SetFGProp(p);
    p.ePropID = AN_CRK_MASK_LEFT;
    p.fValue = -30.0f;
    e.SetFGProp(p);
    EXPECT_FLOAT_EQ(e.fg1.crop.cropParam.fLeft, -30.0f);

    uint8_t before[kSceneItemEffectImageSize], after[kSceneItemEffectImageSize];
    writeImage(e, before);
    for (FG_PROP_ID_t id :
         {AN_CRK_WIN_ANGLE, SW_TFORM_RESET, UNKNOWN, NOP, SW_CRK_RESET, SW_IS_RESIZER_ON, AN_CRK_WIN_CROP}) {
        p.ePropID = id;
        p.fValue = 99.0f;
        p.bValue = true;
        p.iValue = 7;
        e.SetFGProp(p);
    }
    writeImage(e, after);
    EXPECT_EQ(0, std::memcmp(before, after, sizeof before));
}

TEST(SceneItems, PayloadDefaults) {
    tagSceneItem s;
    for (int v : {s.iLogo1, s.iLogo2, s.iTitle1, s.iTitle2, s.iAux, s.iEffect, s.iTrans})
        EXPECT_EQ(v, -1);
    EXPECT_TRUE(s.bIsLogo1Display && s.bIsLogo2Display && s.bIsTitle1Display && s.bIsTitle2Display);
    EXPECT_TRUE(s.bIsTransExist);
    EXPECT_EQ(s.wstrEffectCurrentSelect, L"BG");
    EXPECT_EQ(s.FG1SnapShot.iID, -1);
    EXPECT_EQ(s.BGSnapShot.iID, -1);
    tagTitleItem t;
    EXPECT_FLOAT_EQ(t.fDensity, 100.0f);
    EXPECT_EQ(t.eTitleNo, -1);
}
