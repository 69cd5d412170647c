// The picture-in-picture layouts of effect types 3 to 11, every column of the layout table: what
// SetDefaultValue leaves in both foregrounds.
#include <payload/SceneCommonDefine.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using SceneCommonDefine::tagSceneItemEffect;
using SceneCommonDefine::tagSceneItemFG_t;

struct Layout {
    int type;
    float l1, s1, x1, y1;
    bool c2;
    float l2, s2, x2, y2;
};

class PictureInPicture : public testing::TestWithParam<Layout> {};

void expectBox(const tagSceneItemFG_t& fg, bool cropOn, float left, float size, float x, float y,
               const char* which) {
    SCOPED_TRACE(which);
    EXPECT_TRUE(fg.bIsKeyOn);
    EXPECT_FALSE(fg.chromakey.bIsOn);
    EXPECT_FLOAT_EQ(100.0f, fg.density.fDensity);
    EXPECT_EQ(cropOn, fg.crop.bIsOn);
    EXPECT_EQ(SceneCommonDefine::RESET_TYPE_NO_CHOICE, fg.crop.eResetType);
    EXPECT_FLOAT_EQ(100.0f, fg.crop.cropParam.fTop);
    EXPECT_FLOAT_EQ(-100.0f, fg.crop.cropParam.fBottom);
    EXPECT_FLOAT_EQ(left, fg.crop.cropParam.fLeft);
    EXPECT_FLOAT_EQ(-left, fg.crop.cropParam.fRight);
    EXPECT_TRUE(fg.tform.bIsOn);
    EXPECT_FLOAT_EQ(size, fg.tform.fSize);
    EXPECT_FALSE(fg.tform.rotParam.bIsRotV);
    EXPECT_FLOAT_EQ(0.0f, fg.tform.rotParam.fAngle);
    EXPECT_FLOAT_EQ(x, fg.tform.posParam.fPosX);
    EXPECT_FLOAT_EQ(y, fg.tform.posParam.fPosY);
    // The operator default border of these types.
    EXPECT_TRUE(fg.border.bIsOn);
    EXPECT_FLOAT_EQ(50.0f, fg.border.fWidth);
    EXPECT_FLOAT_EQ(100.0f, fg.border.colorParam.fLum);
    EXPECT_FLOAT_EQ(0.0f, fg.border.colorParam.fSat);
    EXPECT_FLOAT_EQ(0.0f, fg.border.colorParam.fHue);
}

TEST_P(PictureInPicture, BothBoxes) {
    const Layout& l = GetParam();
    tagSceneItemEffect e;
    e.iID = l.type;
    e.bIsFGRevPriority = true;
    e.SetDefaultValue();
    EXPECT_EQ(l.type, e.iID);
    EXPECT_FALSE(e.bIsFGRevPriority);
    EXPECT_EQ(KeyDefine::FG1, e.fg1.fgNo);
    EXPECT_EQ(KeyDefine::FG2, e.fg2.fgNo);
    expectBox(e.fg1, true, l.l1, l.s1, l.x1, l.y1, "foreground 1");
    expectBox(e.fg2, l.c2, l.l2, l.s2, l.x2, l.y2, "foreground 2");
}

INSTANTIATE_TEST_SUITE_P(
    Types3To11, PictureInPicture,
    testing::Values(Layout{3, -75, 50, -6.8f, 1.8f, true, -75, 50, 6.8f, 1.8f},
                    Layout{4, -73.1f, 27.78f, -11.4f, -5.85f, false, -100, 80, 1.6f, 0.9f},
                    Layout{5, -73.1f, 27.78f, -11.4f, 5.85f, false, -100, 80, 1.6f, -0.9f},
                    Layout{6, -75, 25, -11.4f, -2.25f, false, -100, 70, 3.2f, 1.8f},
                    Layout{7, -75, 25, -11.4f, 5.85f, false, -100, 70, 3.2f, 1.8f},
                    Layout{8, -56.25f, 52.78f, 9.9f, -2.7f, true, -75, 90, -3.6f, 0},
                    Layout{9, -56.25f, 52.78f, 9.9f, 2.7f, true, -75, 90, -3.6f, 0},
                    Layout{10, -75, 25, 11.4f, -5.85f, true, -75, 90, -3.6f, 0},
                    Layout{11, -75, 25, 11.4f, 5.85f, true, -75, 90, -3.6f, 0}),
    [](const testing::TestParamInfo<Layout>& i) { return "Type" + std::to_string(i.param.type); });

} // namespace
