// The foreground property table: its 45 ids and names, and each id's field in the memory image of a
// foreground key, with offsets written out by hand from the record's layout.
#include <payload/FGPropTable.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

using namespace KeyDefine;
using SceneCommonDefine::tagFGProp;
using SceneCommonDefine::tagSceneItemEffect;

namespace {

enum Kind { F, B, M, None, Priority };
struct Case {
    int32_t id;
    const char* name;
    Kind kind;
    int offset; // within the foreground key record
};

const Case kCases[] = {
    {UNKNOWN, "UNKNOWN", None, -1},
    {NOP, "NOP", None, -1},
    {SW_CRK_RESET, "SW_CRK_RESET", None, -1},
    {SW_CRK_IS_CC_ON, "SW_CRK_IS_CC_ON", B, 16},
    {SW_CRK_IS_DISABLE_OTHERS_ON, "SW_CRK_IS_DISABLE_OTHERS_ON", B, 17},
    {MODE_CRK, "MODE_CRK", M, 12},
    {AN_CRK_CLIP, "AN_CRK_CLIP", F, 20},
    {AN_CRK_GAIN, "AN_CRK_GAIN", F, 24},
    {AN_CRK_HUE, "AN_CRK_HUE", F, 28},
    {AN_CRK_DENSITY, "AN_CRK_DENSITY", F, 32},
    {SW_DENSITY_RESET, "SW_DENSITY_RESET", None, -1},
    {SW_DENSITY_IS_REV_PRI, "SW_DENSITY_IS_REV_PRI", Priority, -1},
    {AN_DENSITY_DENSITY, "AN_DENSITY_DENSITY", F, 68},
    {SW_CROP_IS_ON, "SW_CROP_IS_ON", B, 72},
    {MODE_CROP_RESET, "MODE_CROP_RESET", M, 76},
    {AN_CROP_LEFT, "AN_CROP_LEFT", F, 80},
    {AN_CROP_RIGHT, "AN_CROP_RIGHT", F, 84},
    {AN_CROP_TOP, "AN_CROP_TOP", F, 88},
    {AN_CROP_BOTTOM, "AN_CROP_BOTTOM", F, 92},
    {SW_BORDER_RESET, "SW_BORDER_RESET", None, -1},
    {SW_BORDER_IS_ON, "SW_BORDER_IS_ON", B, 96},
    {AN_BORDER_WIDTH, "AN_BORDER_WIDTH", F, 100},
    {AN_BORDER_LUM, "AN_BORDER_LUM", F, 104},
    {AN_BORDER_SAT, "AN_BORDER_SAT", F, 108},
    {AN_BORDER_HUE, "AN_BORDER_HUE", F, 112},
    {SW_TFORM_RESET, "SW_TFORM_RESET", None, -1},
    {SW_TFORM_IS_ON, "SW_TFORM_IS_ON", B, 116},
    {AN_TFORM_SIZE, "AN_TFORM_SIZE", F, 120},
    {SW_TFORM_ROT_IS_ROT_V, "SW_TFORM_ROT_IS_ROT_V", B, 124},
    {AN_TFORM_ROT_ANGLE, "AN_TFORM_ROT_ANGLE", F, 128},
    {AN_TFORM_POS_X, "AN_TFORM_POS_X", F, 132},
    {AN_TFORM_POS_Y, "AN_TFORM_POS_Y", F, 136},
    {SW_IS_KEY_ON, "SW_IS_KEY_ON", B, 4},
    {SW_IS_CRK, "SW_IS_CRK", B, 8},
    {SW_IS_RESIZER_ON, "SW_IS_RESIZER_ON", None, -1},
    {SW_CRK_IS_MASK_ON, "SW_CRK_IS_MASK_ON", B, 72},
    {AN_CRK_MASK_LEFT, "AN_CRK_MASK_LEFT", F, 80},
    {AN_CRK_MASK_RIGHT, "AN_CRK_MASK_RIGHT", F, 84},
    {AN_CRK_MASK_TOP, "AN_CRK_MASK_TOP", F, 88},
    {AN_CRK_MASK_BOTTOM, "AN_CRK_MASK_BOTTOM", F, 92},
    {AN_CRK_CC_LUM, "AN_CRK_CC_LUM", F, 44},
    {AN_CRK_CC_SAT, "AN_CRK_CC_SAT", F, 48},
    {AN_CRK_CC_HUE, "AN_CRK_CC_HUE", F, 52},
    {AN_CRK_WIN_CROP, "AN_CRK_WIN_CROP", None, -1},
    {AN_CRK_WIN_ANGLE, "AN_CRK_WIN_ANGLE", None, -1},
};

TEST(FGPropTable, HoldsTheFortyFiveIdsWithTheirNames) {
    size_t count = 0;
    const FGPropTable::Row* rows = FGPropTable::rows(count);
    ASSERT_EQ(45u, count);
    std::set<int32_t> ids;
    for (size_t i = 0; i < count; ++i)
        ids.insert(rows[i].id);
    EXPECT_EQ(45u, ids.size());
    for (const Case& c : kCases) {
        EXPECT_TRUE(ids.count(c.id)) << c.name;
        EXPECT_STREQ(c.name, GetFGPropName(c.id));
    }
    EXPECT_STREQ("Unknown", GetFGPropName(0x2000299));
    EXPECT_STREQ("Unknown", GetFGPropName(-1));
}

TEST(FGPropTable, KindAndGroupComeFromTheId) {
    EXPECT_EQ(FGPropTable::KIND_ANALOG, FGPropTable::kindOf(AN_CRK_CC_HUE));
    EXPECT_EQ(FGPropTable::GROUP_CHROMAKEY, FGPropTable::groupOf(AN_CRK_CC_HUE));
    EXPECT_EQ(FGPropTable::KIND_SWITCH, FGPropTable::kindOf(SW_IS_CRK));
    EXPECT_EQ(FGPropTable::GROUP_KEYER, FGPropTable::groupOf(SW_IS_CRK));
    EXPECT_EQ(FGPropTable::KIND_MODE, FGPropTable::kindOf(MODE_CROP_RESET));
    EXPECT_EQ(FGPropTable::GROUP_CROP, FGPropTable::groupOf(MODE_CROP_RESET));
    EXPECT_EQ(FGPropTable::KIND_NOP, FGPropTable::kindOf(NOP));
}

// The store writes each id into the field at its offset of the second foreground, and nothing else;
// the table reads the same value back.
TEST(FGPropTable, EachIdStoresAndReadsItsOwnField) {
    for (const Case& c : kCases) {
        tagSceneItemEffect before;
        tagSceneItemEffect e = before;
        tagFGProp p;
        p.eFGNo = FG2;
        p.ePropID = static_cast<FG_PROP_ID_t>(c.id);
        p.fValue = 12.5f;
        p.bValue = true;
        p.iValue = 7;
        e.SetFGProp(p);
        unsigned char was[sizeof e.fg2], now[sizeof e.fg2];
        std::memcpy(was, &before.fg2, sizeof was);
        std::memcpy(now, &e.fg2, sizeof now);
        const FGPropTable::Row* row = FGPropTable::find(c.id);
        ASSERT_NE(nullptr, row) << c.name;
        switch (c.kind) {
        case F: {
            float v = 0.0f;
            std::memcpy(&v, now + c.offset, sizeof v);
            EXPECT_FLOAT_EQ(12.5f, v) << c.name;
            float back = 0.0f;
            EXPECT_TRUE(FGPropTable::getFloat(*row, e, FG2, back)) << c.name;
            EXPECT_FLOAT_EQ(12.5f, back) << c.name;
            std::memcpy(now + c.offset, was + c.offset, sizeof v);
            break;
        }
        case B: {
            EXPECT_EQ(1, now[c.offset]) << c.name;
            bool back = false;
            EXPECT_TRUE(FGPropTable::getBool(*row, e, FG2, back)) << c.name;
            EXPECT_TRUE(back) << c.name;
            now[c.offset] = was[c.offset];
            break;
        }
        case M: {
            int32_t v = 0;
            std::memcpy(&v, now + c.offset, sizeof v);
            EXPECT_EQ(7, v) << c.name;
            int32_t back = 0;
            EXPECT_TRUE(FGPropTable::getMode(*row, e, FG2, back)) << c.name;
            EXPECT_EQ(7, back) << c.name;
            std::memcpy(now + c.offset, was + c.offset, sizeof v);
            break;
        }
        case Priority:
            EXPECT_TRUE(e.bIsFGRevPriority) << c.name;
            break;
        case None:
            break;
        }
        EXPECT_EQ(0, std::memcmp(was, now, sizeof was)) << c.name << " changed another field";
        EXPECT_EQ(0, std::memcmp(&before.fg1, &e.fg1, sizeof e.fg1)) << c.name << " changed foreground 1";
    }
}

} // namespace
