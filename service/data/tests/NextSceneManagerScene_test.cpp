// The live scene state filled from a project scene, and the key, title and logo property edits.
#include "CurrentStatus.h"
#include "CurrentStatusListManager.h"
#include "DataTestSupport.h"
#include "NextSceneFakes.h"
#include "NextSceneManager.h"
#include "NextSceneStateFixture.h"
#include <cmnfw/XMLLoader.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;
using datatest::xpath;

namespace {

class SceneSelect : public NextSceneState {
protected:
    void SetUp() override {
        NextSceneState::SetUp();
        scene = arrange(links);
    }
    // The project of the scene tests: inputs, AUX, a pattern, titles, logos with their files, and
    // scene 101 using them all.
    ProjectScene* arrange(livetest::FakeLinks& links) {
        links.paths.base = base.wstring();
        links.inputs.put(1001);
        links.inputs.put(1002);
        links.auxes.put(21);
        links.patterns.put(5, (base / "EffectPattern_05B.xml").string());
        links.titles[0].put(31, 2, L"t1.png");
        titleImage(links, L"t1.png", true, 10, 20, 30);
        links.titles[1].put(32, 1);
        links.logos[0].put(41, L"l1.png", 1.5f, 2.5f);
        logoFile(links, L"l1.png", true);
        links.logos[1].put(42, L"l2.png", 3.5f, 4.5f);
        logoFile(links, L"l2.png", true);
        ProjectScene* scene = links.scenes.put(101);
        scene->setInput(1001);
        scene->setEffectFGInput(FG1, 1002);
        scene->setEffectFGInput(FG2, 1009);
        scene->setEffect(5);
        scene->setIsEffectExist(true);
        scene->setIsEffectDisplay(true);
        scene->setAux(21);
        scene->setIsAuxExist(true);
        scene->setIsAuxDisplay(true);
        scene->setTitle(TITLE1, 31);
        scene->setIsTitleExist(TITLE1, true);
        scene->setIsTitleDisplay(TITLE1, true);
        scene->setTitle(TITLE2, 32);
        scene->setIsTitleExist(TITLE2, true);
        scene->setIsTitleDisplay(TITLE2, true);
        scene->setLogo(LOGO1, 41);
        scene->setIsLogoExist(LOGO1, true);
        scene->setIsLogoDisplay(LOGO1, true);
        scene->setLogo(LOGO2, 42);
        scene->setIsLogoExist(LOGO2, true);
        scene->setIsLogoDisplay(LOGO2, true);
        scene->setTrans(3);
        scene->setBGSnapShot(8);
        scene->setFGSnapShot(FG2, 9);
        scene->setIsFGSnapShotExist(FG2, true);
        SceneCommonDefine::tagSceneItemEffect e;
        e.iID = 5;
        e.fg1.crop.cropParam.fLeft = -42.0f;
        scene->setSceneItemEffect(e);
        return scene;
    }
    ProjectScene* scene = nullptr;
};

TEST_F(SceneSelect, SceneIsTakenWithEveryCheckAndThePatternTakesItsKeySettings) {
    NextSceneManager s(&links);
    ASSERT_TRUE(s.selectScene(101));
    EXPECT_EQ(101, s.getSelectedSceneID());
    EXPECT_EQ(1001, s.getSelectedInputID());
    EXPECT_EQ(1001, s.getBGInputID());
    EXPECT_EQ(1002, s.getFGInputID(FG1));
    EXPECT_EQ(-1, s.getFGInputID(FG2));
    EXPECT_EQ(5, s.getEffectID());
    EXPECT_EQ(21, s.getAuxID());
    EXPECT_EQ(21, links.setup.aux);
    EXPECT_EQ(31, s.getTitleID(TITLE1));
    EXPECT_TRUE(s.getIsTitleDisplay(TITLE1));
    EXPECT_EQ(10.0f, s.getTitleClip(TITLE1));
    EXPECT_EQ(30.0f, s.getTitleDensity(TITLE1));
    // A title of kind input always passes the check and keys with 0, 0, 100.
    EXPECT_TRUE(s.getIsTitleExist(TITLE2));
    EXPECT_EQ(0.0f, s.getTitleGain(TITLE2));
    EXPECT_EQ(100.0f, s.getTitleDensity(TITLE2));
    EXPECT_EQ(1.5f, s.getLogoPosX(LOGO1));
    EXPECT_EQ(4.5f, s.getLogoPosY(LOGO2));
    EXPECT_EQ("1001", s.getCamUUID());
    EXPECT_EQ(8, s.getTheCameraSs());
    EXPECT_EQ(3, s.getTransType());
    EXPECT_EQ(9, s.getFGSnapShotInfo(FG2).iID);
    EXPECT_EQ(41, links.setup.logoSel[0]);
    EXPECT_EQ(-42.0f, links.patterns.getEffect(5)->getSceneItemEffect().fg1.crop.cropParam.fLeft);
    EXPECT_TRUE(fs::exists(base / "EffectPattern_05B.xml"));
}

TEST_F(SceneSelect, MissingItemsAndLayerRules) {
    struct Case {
        const char* what;
        std::function<void(livetest::FakeLinks&, ProjectScene&, fs::path&)> arrange;
        std::function<void(const NextSceneManager&, livetest::FakeLinks&)> check;
        bool result;
    };
    const Case cases[] = {
        {"deleted title picture file",
         [](livetest::FakeLinks&, ProjectScene&, fs::path& base) {
             fs::remove(base / "images" / "mid_t1.png");
         },
         [](const NextSceneManager& s, livetest::FakeLinks& l) {
             EXPECT_EQ(31, s.getTitleID(TITLE1));
             EXPECT_TRUE(s.getIsTitleExist(TITLE1));
             EXPECT_FALSE(s.getIsTitleDisplay(TITLE1));
             EXPECT_EQ(31, l.setup.titleSel[0]);
             EXPECT_FALSE(l.setup.titleDisp[0]);
         },
         true},
        {"no title", [](livetest::FakeLinks&, ProjectScene& sc, fs::path&) { sc.setTitle(TITLE1, -1); },
         [](const NextSceneManager& s, livetest::FakeLinks& l) {
             EXPECT_EQ(-1, s.getTitleID(TITLE1));
             EXPECT_FALSE(s.getIsTitleExist(TITLE1));
             EXPECT_TRUE(s.getIsTitleDisplay(TITLE1));
             EXPECT_EQ(-1, l.setup.titleSel[0]);
             EXPECT_TRUE(l.setup.titleDisp[0]);
         },
         true},
        {"protected logo 1",
         [](livetest::FakeLinks& l, ProjectScene&, fs::path&) {
             l.setup.logoProt[0] = true;
             l.setup.logoSel[0] = 77;
         },
         [](const NextSceneManager& s, livetest::FakeLinks& l) {
             EXPECT_EQ(0, s.getLogoID(LOGO1));
             EXPECT_EQ(77, l.setup.logoSel[0]);
             EXPECT_EQ(42, s.getLogoID(LOGO2));
         },
         true},
        {"locked AUX",
         [](livetest::FakeLinks& l, ProjectScene&, fs::path&) {
             l.setup.locked = true;
             l.setup.aux = 5;
         },
         [](const NextSceneManager& s, livetest::FakeLinks& l) {
             EXPECT_EQ(0, s.getAuxID());
             EXPECT_EQ(5, l.setup.aux);
         },
         true},
        {"AUX not in the list", [](livetest::FakeLinks&, ProjectScene& sc, fs::path&) { sc.setAux(29); },
         [](const NextSceneManager& s, livetest::FakeLinks&) {
             EXPECT_EQ(29, s.getAuxID());
             EXPECT_TRUE(s.getAuxIsExist());
             EXPECT_FALSE(s.getAuxIsDisplay());
         },
         true},
        {"effect without pattern", [](livetest::FakeLinks&, ProjectScene& sc, fs::path&) { sc.setEffect(9); },
         [](const NextSceneManager& s, livetest::FakeLinks&) {
             EXPECT_EQ(-1, s.getEffectID());
             EXPECT_FALSE(s.getIsEffectExist());
             EXPECT_EQ(-1, s.getFGSnapShotInfo(FG2).iID);
             EXPECT_FALSE(s.getFGSnapShotInfo(FG1).bIsExist);
             EXPECT_EQ(-1, s.getSceneItemEffect().iID);
             EXPECT_EQ(1001, s.getSelectedInputID());
             EXPECT_EQ(31, s.getTitleID(TITLE1));
         },
         false},
        {"logo 1 entry missing",
         [](livetest::FakeLinks& l, ProjectScene&, fs::path&) {
             delete l.logos[0].logos[41];
             l.logos[0].logos.erase(41);
         },
         [](const NextSceneManager& s, livetest::FakeLinks&) {
             EXPECT_EQ(0.0f, s.getLogoPosX(LOGO1));
             EXPECT_EQ(0.0f, s.getLogoPosX(LOGO2));
             EXPECT_FALSE(s.getIsLogoDisplay(LOGO1));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        livetest::FakeLinks l;
        ProjectScene* sc = arrange(l);
        c.arrange(l, *sc, base);
        NextSceneManager s(&l);
        EXPECT_EQ(c.result, s.selectScene(101));
        c.check(s, l);
    }
    NextSceneManager s(&links);
    EXPECT_FALSE(s.selectScene(555));
    EXPECT_EQ(555, s.getSelectedSceneID());
    NextSceneManager none(nullptr);
    EXPECT_FALSE(none.selectScene(101));
}

TEST_F(SceneSelect, SingleSourcesAndWritingTheStateIntoAScene) {
    NextSceneManager s(&links);
    EXPECT_FALSE(s.selectEffectFGInput(static_cast<KeyDefine::FG_NO_t>(2), 1001));
    EXPECT_EQ(-1, s.getFGInputID(FG1));
    EXPECT_TRUE(s.selectInput(1234));
    EXPECT_EQ(-1, s.getSelectedInputID());
    EXPECT_EQ(-1, s.getBGInputID());
    EXPECT_TRUE(s.selectEffectBGInput(1002));
    EXPECT_EQ(1002, s.getSelectedInputID());
    EXPECT_FALSE(s.selectEffect(9));
    EXPECT_EQ(9, s.getEffectID());
    EXPECT_TRUE(s.getIsEffectExist());
    EXPECT_TRUE(s.selectEffect(5));
    EXPECT_EQ(5, s.getSceneItemEffect().iID);

    ASSERT_TRUE(s.selectScene(101));
    links.setup.titleProt[1] = true;
    links.setup.titleSel[1] = -1;
    links.setup.titleDisp[1] = true;
    SceneCommonDefine::tagAutoTrackDisableOthers track{3, true, 2};
    s.setAutoTrackDisableOthers(track);
    ProjectScene out;
    out.setID(7);
    out.setName(L"keep");
    ASSERT_TRUE(s.setCurrentScene(out));
    EXPECT_EQ(7, out.getID());
    EXPECT_EQ(L"keep", out.getName());
    EXPECT_EQ(1001, out.getInput());
    EXPECT_EQ(1002, out.getEffectFGInput(FG1));
    EXPECT_EQ(21, out.getAux());
    EXPECT_EQ(5, out.getEffect());
    EXPECT_EQ(31, out.getTitle(TITLE1));
    EXPECT_EQ(-1, out.getTitle(TITLE2));
    EXPECT_FALSE(out.getIsTitleExist(TITLE2));
    EXPECT_TRUE(out.getIsTitleDisplay(TITLE2));
    EXPECT_EQ(42, out.getLogo(LOGO2));
    EXPECT_EQ(3, out.getTrans());
    EXPECT_EQ(8, out.getBGSnapShot());
    EXPECT_EQ(-42.0f, out.getSceneItemEffect().fg1.crop.cropParam.fLeft);
    EXPECT_EQ(2, out.getAutoTrackDisableOthers().iPortNum);
}

// ---- property edits ----

TEST_F(SceneSelect, KeyPropertyEditsReachThePattern) {
    NextSceneManager s(&links);
    ASSERT_TRUE(s.selectEffect(5));
    const fs::path file = base / "EffectPattern_05B.xml";
    SceneCommonDefine::tagFGProp prop;
    prop.eFGNo = FG2;
    prop.ePropID = KeyDefine::AN_CROP_LEFT;
    prop.fValue = -30.0f;
    EXPECT_TRUE(s.changeFGProp(prop));
    EXPECT_EQ(-30.0f, s.getSceneItemEffect().fg2.crop.cropParam.fLeft);
    EXPECT_EQ(-30.0f, links.patterns.getEffect(5)->getSceneItemEffect().fg2.crop.cropParam.fLeft);
    EXPECT_FALSE(fs::exists(file));

    const SceneCommonDefine::tagSceneItemEffect before = s.getSceneItemEffect();
    prop.ePropID = KeyDefine::SW_CRK_RESET;
    prop.bIsSave = true;
    EXPECT_TRUE(s.changeFGProp(prop));
    EXPECT_EQ(0, std::memcmp(&before.fg2.crop, &s.getSceneItemEffect().fg2.crop, sizeof before.fg2.crop));
    EXPECT_TRUE(fs::exists(file));

    SceneCommonDefine::tagSceneItemFGChromakeyCcParam_t cc;
    cc.fccHue = 12.0f;
    EXPECT_TRUE(s.changeChromakeyCcParam(cc));
    EXPECT_EQ(12.0f, s.getSceneItemEffect().fg1.chromakey.ccParam.fccHue);
    EXPECT_EQ(0.0f, s.getSceneItemEffect().fg2.chromakey.ccParam.fccHue);
    // An edit of FG2's colour cancel changes FG2, in the record and in the pattern.
    cc.fccHue = 33.0f;
    EXPECT_TRUE(s.changeChromakeyCcParam(FG2, cc));
    EXPECT_EQ(33.0f, s.getSceneItemEffect().fg2.chromakey.ccParam.fccHue);
    EXPECT_EQ(12.0f, s.getSceneItemEffect().fg1.chromakey.ccParam.fccHue);
    EXPECT_EQ(33.0f, links.patterns.getEffect(5)->getSceneItemEffect().fg2.chromakey.ccParam.fccHue);
    EXPECT_FALSE(s.changeChromakeyCcParam(static_cast<KeyDefine::FG_NO_t>(2), cc));
    // FG2's chroma-key values through the FG property path land in FG2 as well.
    prop.ePropID = KeyDefine::AN_CRK_CC_LUM;
    prop.fValue = 44.0f;
    EXPECT_TRUE(s.changeFGProp(prop));
    EXPECT_EQ(44.0f, s.getSceneItemEffect().fg2.chromakey.ccParam.fccLum);

    s.deleteEffect();
    prop.ePropID = KeyDefine::AN_CROP_TOP;
    prop.fValue = 50.0f;
    EXPECT_FALSE(s.changeFGProp(prop));
    EXPECT_EQ(50.0f, s.getSceneItemEffect().fg2.crop.cropParam.fTop);
    EXPECT_FALSE(s.changeChromakeyCcParam(cc));
}

TEST_F(SceneSelect, TitleKeyValuesAreWrittenWhereTheTitleLives) {
    // Title 1 of kind input on port 2; title 2 list holds two titles on port 2 and one on port 3.
    links.titles[0].put(50, 1, L"", 2);
    links.titles[1].put(60, 1, L"", 2);
    links.titles[1].put(61, 4, L"", 2);
    links.titles[1].put(62, 1, L"", 3);
    NextSceneManager s(&links);
    s.selectTitle(TITLE1, 50);
    s.setTitleProp(TITLE1, KeyDefine::TITLE_PROP_GAIN, 40.0f);
    EXPECT_EQ(40.0f, s.getTitleGain(TITLE1));
    EXPECT_EQ(40.0f, links.titles[0].getTitle(50)->getGain());
    EXPECT_EQ(1, links.titles[0].saves);
    EXPECT_EQ(40.0f, links.titles[1].getTitle(60)->getGain());
    EXPECT_EQ(40.0f, links.titles[1].getTitle(61)->getGain());
    EXPECT_EQ(0.0f, links.titles[1].getTitle(62)->getGain());
    EXPECT_EQ(2, links.titles[1].saves);

    // Title picture: the library entry takes it and saves its own file.
    s.selectTitle(TITLE1, 31);
    s.setTitleProp(TITLE1, KeyDefine::TITLE_PROP_DENSITY, 70.0f);
    EXPECT_EQ(70.0f, links.images.entries[L"t1.png"].density);
    EXPECT_EQ(1, links.images.entries[L"t1.png"].saves);

    // Titler title: the archive under the title-resources folder.
    links.titles[1].put(63, 3, L"arc/a.xml");
    s.selectTitle(TITLE2, 63);
    s.setTitleProp(TITLE2, KeyDefine::TITLE_PROP_CLIP, 0.1f);
    ASSERT_EQ(1u, links.archives.calls.size());
    EXPECT_EQ((base / "resources" / "arc/a.xml").string(), links.archives.calls[0].path);
    EXPECT_EQ("0.100000001", links.archives.calls[0].value);
    EXPECT_EQ(0.1f, s.getTitleClip(TITLE2));

    // Protected layer 1: the title the system setup holds is changed; the record's value too.
    links.setup.titleProt[0] = true;
    links.setup.titleSel[0] = 50;
    s.setTitleProp(TITLE1, KeyDefine::TITLE_PROP_CLIP, 5.0f);
    EXPECT_EQ(5.0f, links.titles[0].getTitle(50)->getClip());
    EXPECT_EQ(5.0f, s.getTitleClip(TITLE1));
    EXPECT_EQ(10.0f, links.images.entries[L"t1.png"].clip);

    // Without a system setup nothing changes.
    links.hasSetup = false;
    s.setTitleProp(TITLE1, KeyDefine::TITLE_PROP_CLIP, 9.0f);
    EXPECT_EQ(5.0f, s.getTitleClip(TITLE1));
}

TEST_F(SceneSelect, LogoPositionEditsFollowTheProtectedSelection) {
    NextSceneManager s(&links);
    s.selectLogo(LOGO2, 42);
    links.logos[1].put(43, L"x.png");
    links.setup.logoProt[1] = true;
    links.setup.logoSel[1] = 43;
    EXPECT_TRUE(s.changeLogoPos(LOGO2, 7.0f, 8.0f));
    EXPECT_EQ(7.0f, s.getLogoPosX(LOGO2));
    EXPECT_EQ(8.0f, s.getLogoPosY(LOGO2));
    EXPECT_EQ(7.0f, links.logos[1].getLogo(43)->getPosX());
    EXPECT_EQ(3.5f, links.logos[1].getLogo(42)->getPosX());
    EXPECT_EQ(1, links.logos[1].saves);
    links.setup.logoProt[1] = false;
    EXPECT_TRUE(s.changeLogoPos(LOGO2, 1.0f, 2.0f));
    EXPECT_EQ(1.0f, links.logos[1].getLogo(42)->getPosX());
    links.hasSetup = false;
    EXPECT_FALSE(s.changeLogoPos(LOGO2, 5.0f, 5.0f));
    EXPECT_EQ(1.0f, s.getLogoPosX(LOGO2));
}

// The file library's delete job clears deleted titles and logos from NEXT on its own thread while
// the request thread keeps selecting: every pass of the job sees one consistent state and every
// save writes a whole file.
TEST_F(SceneSelect, DeleteJobAndRequestsDoNotInterleave) {
    fs::create_directories(base / "status");
    NextSceneManager next(&links);
    next.setBsxmlPath((base / "status" / "NextB.xml").string());
    links.hasSetup = false;
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::thread job([&] {
        for (int i = 0; i < 300; ++i) {
            auto lock = next.lockState();
            const int t = next.getTitleID(TITLE1);
            const int l = next.getLogoID(LOGO1);
            if (t != l)
                ++torn;
            next.deleteTitle(TITLE1);
            next.deleteLogo(LOGO1);
            if (next.getTitleID(TITLE1) != -1)
                ++torn;
            next.saveBsxml();
        }
        stop = true;
    });
    int n = 0;
    while (!stop) {
        ++n;
        auto lock = next.lockState();
        next.setSelectedInputID(n);
        next.copyTitleProperty(TITLE1, KeyDefine::TitleInfo_t{1, 2, 3});
        // Title and logo go together in one request.
        next.removeTitle1(-7);
        next.deleteTitle(TITLE1);
        next.deleteLogo(LOGO1);
    }
    job.join();
    EXPECT_EQ(0, torn.load());
    EXPECT_TRUE(datatest::xmllintAccepts((base / "status" / "NextB.xml").string()));
    NextSceneManager back(&links);
    back.setBsxmlPath((base / "status" / "NextB.xml").string());
    EXPECT_TRUE(back.loadBsxml());
    EXPECT_EQ(-1, back.getTitleID(TITLE1));
}

} // namespace
