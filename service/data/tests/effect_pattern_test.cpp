// The thirteen effect patterns: defaults, creation, loading, conversion from the effect list.
#include "DataTestSupport.h"
#include "EffectListLookup.h"
#include "ProjectEffectPatternListManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace datatest;
using namespace KeyDefine;
using namespace SceneCommonDefine;
namespace fs = std::filesystem;

namespace {

std::string image(const tagSceneItemEffect& e) {
    uint8_t img[kSceneItemEffectImageSize];
    writeImage(e, img);
    return std::string(reinterpret_cast<char*>(img), sizeof img);
}

} // namespace

class EffectPatternTest : public testing_support::TempRoot {
protected:
    std::string folder() const {
        return tempRoot.data().string() + "/CurrentProject/ProjectResource/EffectPatterns";
    }
    std::wstring folderW() const {
        const std::string s = folder();
        return std::wstring(s.begin(), s.end());
    }
    std::string file(int n) const {
        char name[32];
        std::snprintf(name, sizeof name, "/EffectPattern_%02dB.xml", n);
        return folder() + name;
    }
    // The project's resource folder exists; the pattern folder is made one level below it.
    void SetUp() override { fs::create_directories(fs::path(folder()).parent_path()); }
    void TearDown() override { setEffectListLookup(nullptr); }
};

TEST_F(EffectPatternTest, DefaultPatternValues) {
    const struct {
        int n;
        const wchar_t* name;
        const wchar_t* detail;
        const wchar_t* thumb;
    } cases[] = {
        {1, L"Pattern_01", L"", L"ProjectResource/pinp_type_A.png"},
        {7, L"Pattern_07", L"", L"ProjectResource/pinp_e.png"},
        {12, L"Pattern_12", L"Chromakey", L"ProjectResource/pinp_chroma02.png"},
        {13, L"Pattern_13", L"Chromakey+PinP", L"ProjectResource/pinp_chroma01.png"},
        {14, L"Pattern_14", L"", L""},
    };
    for (const auto& c : cases) {
        ProjectEffectPattern p;
        EXPECT_TRUE(p.setDefaultValue(c.n));
        EXPECT_EQ(p.getID(), c.n);
        EXPECT_EQ(p.getPattern().info.name, c.name);
        EXPECT_EQ(p.getPattern().info.detail, c.detail);
        EXPECT_EQ(p.getPattern().info.thumbnailPath, c.thumb);
        tagSceneItemEffect expected;
        expected.iID = c.n;
        expected.SetDefaultValue();
        EXPECT_EQ(image(p.getSceneItemEffect()), image(expected)) << c.n;
    }
}

TEST_F(EffectPatternTest, MissingFolderOfDefaultProjectGetsAllThirteen) {
    ProjectEffectPatternListManager list;
    LogCapture log;
    ASSERT_TRUE(list.load(folderW(), true));
    EXPECT_EQ(list.getEffectCount(), 13);
    EXPECT_EQ(list.getEffect(0), nullptr);
    EXPECT_EQ(list.getEffect(14), nullptr);
    for (int n = 1; n <= 13; ++n) {
        ASSERT_TRUE(xmllintAccepts(file(n))) << n;
        EXPECT_EQ(xpath(file(n), "name(/boost_serialization/*[1])"), "ProjectEffectPattern");
        char name[16];
        std::snprintf(name, sizeof name, "Pattern_%02d", n);
        EXPECT_EQ(xpath(file(n), "string(//mPattern/info/name)"), name);
        EXPECT_EQ(xpath(file(n), "string(//mPattern/effect/iID)"), std::to_string(n));
    }
    EXPECT_TRUE(
        log.contains("virtual bool ProjectEffectPatternListManager::load(std::wstring, bool) 101: true"));

    // Loading again reads every file back unchanged.
    ProjectEffectPatternListManager again;
    ASSERT_TRUE(again.load(folderW(), false));
    for (int n = 1; n <= 13; ++n)
        EXPECT_EQ(image(again.getEffect(n)->getSceneItemEffect()),
                  image(list.getEffect(n)->getSceneItemEffect()));
}

TEST_F(EffectPatternTest, ExistingFolderReadsPresentFilesAndCreatesTheRest) {
    fs::create_directories(folder());
    ProjectEffectPattern custom;
    custom.setFilePath(file(3));
    custom.setDefaultValue(3);
    tagFGProp prop;
    prop.eFGNo = FG2;
    prop.ePropID = AN_TFORM_SIZE;
    prop.fValue = 61.25f;
    custom.setFGProp(prop);
    tagSceneItemFGChromakeyCcParam_t cc;
    cc.fccHue = 9.5f;
    custom.setFGChromakeyCcParam(static_cast<FG_NO_t>(2), cc);
    ASSERT_TRUE(custom.save());
    // A pattern file cut in the middle is unreadable: the load fails, the file stays as it is for
    // the restore path and no default is written over it (nor kept in the list for a later save).
    ProjectEffectPattern five;
    five.setFilePath(file(5));
    five.setDefaultValue(5);
    ASSERT_TRUE(five.save());
    const std::string text = readFile(file(5));
    const std::string cut = text.substr(0, text.size() / 2);
    writeFile(file(5), cut);

    ProjectEffectPatternListManager list;
    EXPECT_FALSE(list.load(folderW(), true));
    ASSERT_EQ(list.getEffectCount(), 12);
    EXPECT_EQ(image(list.getEffect(3)->getSceneItemEffect()), image(custom.getSceneItemEffect()));
    EXPECT_FLOAT_EQ(list.getEffect(3)->getSceneItemEffect().fg2.chromakey.ccParam.fccHue, 9.5f);
    EXPECT_EQ(list.getEffect(5), nullptr);
    EXPECT_EQ(readFile(file(5)), cut);
    ASSERT_TRUE(list.save());
    EXPECT_EQ(readFile(file(5)), cut);
    for (int n = 1; n <= 13; ++n)
        EXPECT_TRUE(exists(file(n))) << n;
}

// A project made before effect patterns existed: each new pattern takes its size class and FG1
// position from the project's effect list.
TEST_F(EffectPatternTest, OlderProjectConvertsItsEffectList) {
    setEffectListLookup([](int id, EffectListEntry& e) {
        if (id != 1 && id != 2)
            return false;
        e.size = id == 1 ? EFFECT_SIZE_SMALL : EFFECT_SIZE_LARGE;
        e.fg1PosX = 10.0f * id;
        e.fg1PosY = -5.0f;
        return true;
    });
    ProjectEffectPatternListManager list;
    ASSERT_TRUE(list.load(folderW(), false));
    const tagSceneItemEffect& t1 = list.getEffect(1)->getSceneItemEffect();
    EXPECT_TRUE(t1.fg1.crop.bIsOn);
    EXPECT_EQ(t1.fg1.crop.eResetType, RESET_TYPE_FULL);
    EXPECT_FLOAT_EQ(t1.fg1.tform.fSize, 25.0f);
    EXPECT_FLOAT_EQ(t1.fg1.border.fWidth, 93.8f);
    EXPECT_FLOAT_EQ(t1.fg1.tform.posParam.fPosX, 10.0f);
    const tagSceneItemEffect& t2 = list.getEffect(2)->getSceneItemEffect();
    EXPECT_FLOAT_EQ(t2.fg1.tform.fSize, 50.0f);
    EXPECT_FLOAT_EQ(t2.fg2.density.fDensity, 0.0f);
    EXPECT_FLOAT_EQ(t2.fg1.tform.posParam.fPosX, 20.0f);
    // Types without an effect-list item keep their defaults.
    tagSceneItemEffect d;
    d.iID = 7;
    d.SetDefaultValue();
    EXPECT_EQ(image(list.getEffect(7)->getSceneItemEffect()), image(d));
    // The converted patterns are what the files hold.
    ProjectEffectPattern back;
    back.setFilePath(file(1));
    ASSERT_TRUE(back.load());
    EXPECT_EQ(image(back.getSceneItemEffect()), image(t1));
}

TEST_F(EffectPatternTest, EmptyPathAndFailedSaves) {
    ProjectEffectPattern p;
    LogCapture log;
    EXPECT_FALSE(p.save());
    EXPECT_FALSE(p.load());
    EXPECT_TRUE(log.contains("bool ProjectEffectPattern::save() 101: false"));
    ProjectEffectPatternListManager empty;
    EXPECT_TRUE(empty.save());

    ProjectEffectPatternListManager list;
    ASSERT_TRUE(list.load(folderW(), true));
    fs::remove_all(folder());
    EXPECT_FALSE(list.save());
    // A folder that cannot be created fails the load and leaves the list empty.
    const std::string blocker = tempRoot.data().string() + "/blocker";
    writeFile(blocker, "x");
    const std::wstring bad = std::wstring(blocker.begin(), blocker.end()) + L"/EffectPatterns";
    EXPECT_FALSE(list.load(bad, true));
    EXPECT_EQ(list.getEffectCount(), 0);
}

TEST_F(EffectPatternTest, EveryMemberRoundTrips) {
    fs::create_directories(folder());
    ProjectEffectPattern p;
    p.setFilePath(file(9));
    p.setDefaultValue(9);
    tagSceneItemEffect e = p.getSceneItemEffect();
    e.bIsFGRevPriority = true;
    e.fg2.chromakey.eMode = static_cast<enChromaKeyMode>(5);
    e.fg1.border.colorParam.fSat = -0.000123f;
    e.fg2.tform.rotParam.fAngle = 359.99f;
    p.setSceneItemEffect(e);
    ASSERT_TRUE(p.save());
    EXPECT_TRUE(xmllintAccepts(file(9)));
    ProjectEffectPattern back;
    back.setFilePath(file(9));
    ASSERT_TRUE(back.load());
    EXPECT_EQ(image(back.getSceneItemEffect()), image(e));
    EXPECT_EQ(back.getPattern().info.name, L"Pattern_09");
    EXPECT_EQ(back.getPattern().info.thumbnailPath, L"ProjectResource/pinp_g.png");
    EXPECT_EQ(back.getPattern().info.detail, L"");
}
