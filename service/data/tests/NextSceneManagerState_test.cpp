// The live scene state against in-memory lists: selection of titles and logos, protected layers,
// deletes, snapshots, take, reset and the plain setters.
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

struct SelectCase {
    const char* what;
    bool protectedLayer;
    int id;
    int layerId;
    bool layerExist;
    bool layerDisplay;
    int setupSel;
};

TEST_F(NextSceneState, SelectTitleAndLogoTable) {
    const SelectCase cases[] = {
        {"unprotected id", false, 4, 4, true, true, 4},
        {"unprotected negative", false, -5, -1, false, true, -1},
        {"protected id", true, 4, 9, true, false, 4},
        {"protected negative", true, -5, 9, true, false, -5},
    };
    for (const SelectCase& c : cases) {
        for (int layer = 0; layer < 2; ++layer) {
            livetest::FakeLinks l;
            NextSceneManager s(&l);
            const auto tno = static_cast<KeyDefine::TITLE_NO_t>(layer);
            const auto lno = static_cast<KeyDefine::LOGO_NO_t>(layer);
            // The layer shows item 9, keyed off.
            s.selectTitle(tno, 9);
            s.selectLogo(lno, 9);
            s.setTitleStatus(tno, false);
            s.setLogoStatus(lno, false);
            l.setup.titleProt[layer] = l.setup.logoProt[layer] = c.protectedLayer;
            l.setup.titleDisp[layer] = l.setup.logoDisp[layer] = false;
            const int saves = l.setup.saves;
            EXPECT_TRUE(s.selectTitle(tno, c.id));
            EXPECT_TRUE(s.selectLogo(lno, c.id));
            EXPECT_EQ(c.layerId, s.getTitleID(tno)) << c.what;
            EXPECT_EQ(c.layerExist, s.getIsTitleExist(tno)) << c.what;
            EXPECT_EQ(c.layerDisplay, s.getIsTitleDisplay(tno)) << c.what;
            EXPECT_EQ(c.layerId, s.getLogoID(lno)) << c.what;
            EXPECT_EQ(c.layerExist, s.getIsLogoExist(lno)) << c.what;
            EXPECT_EQ(c.layerDisplay, s.getIsLogoDisplay(lno)) << c.what;
            EXPECT_EQ(c.setupSel, l.setup.titleSel[layer]) << c.what;
            EXPECT_EQ(c.setupSel, l.setup.logoSel[layer]) << c.what;
            EXPECT_TRUE(l.setup.titleDisp[layer]) << c.what;
            EXPECT_TRUE(l.setup.logoDisp[layer]) << c.what;
            EXPECT_EQ(saves + 2, l.setup.saves) << c.what;
            // The other layer is untouched.
            EXPECT_EQ(0, s.getTitleID(static_cast<KeyDefine::TITLE_NO_t>(1 - layer)));
        }
    }
    NextSceneManager none(nullptr);
    EXPECT_TRUE(none.selectTitle(TITLE1, 3));
    EXPECT_EQ(0, none.getTitleID(TITLE1));
}

TEST_F(NextSceneState, ProtectAndUnprotectKeepTheSelectionInTheSystemSetup) {
    NextSceneManager s(&links);
    s.selectLogo(LOGO2, 3);
    s.selectTitle(TITLE1, 6);
    s.setTitleStatus(TITLE1, false);
    s.settheLogoIsProtect(LOGO2, true);
    s.settheTitleIsProtect(TITLE1, true);
    EXPECT_EQ(-1, s.getLogoID(LOGO2));
    EXPECT_FALSE(s.getIsLogoExist(LOGO2));
    EXPECT_FALSE(s.getIsLogoDisplay(LOGO2));
    EXPECT_EQ(3, links.setup.logoSel[1]);
    EXPECT_TRUE(links.setup.logoDisp[1]);
    EXPECT_EQ(6, links.setup.titleSel[0]);
    EXPECT_FALSE(links.setup.titleDisp[0]);

    // Still protected in the system setup: unprotect does nothing.
    links.setup.logoProt[1] = true;
    s.settheLogoIsProtect(LOGO2, false);
    EXPECT_EQ(-1, s.getLogoID(LOGO2));

    links.setup.logoProt[1] = false;
    s.settheLogoIsProtect(LOGO2, false);
    EXPECT_EQ(3, s.getLogoID(LOGO2));
    EXPECT_TRUE(s.getIsLogoExist(LOGO2));
    EXPECT_TRUE(s.getIsLogoDisplay(LOGO2));
    s.settheTitleIsProtect(TITLE1, false);
    EXPECT_EQ(6, s.getTitleID(TITLE1));
    EXPECT_FALSE(s.getIsTitleDisplay(TITLE1));

    // A held selection of 0 names no item: the layer is cleared.
    s.selectTitle(TITLE2, 5);
    links.setup.titleSel[1] = 0;
    s.settheTitleIsProtect(TITLE2, false);
    EXPECT_EQ(-1, s.getTitleID(TITLE2));
    EXPECT_FALSE(s.getIsTitleExist(TITLE2));
    EXPECT_FALSE(s.getIsTitleDisplay(TITLE2));
}

TEST_F(NextSceneState, DeletesRemovesAndSnapshots) {
    NextSceneManager s(&links);
    s.setFGSnapShot(FG2, 4);
    s.setBGSnapShot(5);
    EXPECT_FALSE(s.deleteCameraSsFG(static_cast<KeyDefine::FG_NO_t>(2)));
    EXPECT_EQ(-1, s.getTheCameraSs());
    EXPECT_FALSE(s.getIsCamSsExist());
    EXPECT_EQ(-1, s.getLastSs());
    EXPECT_EQ(4, s.getFGSnapShotInfo(FG2).iID);
    EXPECT_TRUE(s.deleteCameraSsFG(FG2));
    EXPECT_EQ(-1, s.getFGSnapShotInfo(FG2).iID);
    EXPECT_FALSE(s.getFGSnapShotInfo(FG2).bIsExist);
    EXPECT_TRUE(s.deleteCameraSs());
    EXPECT_EQ(-1, s.getBGSnapShotInfo().iID);
    EXPECT_EQ(-1, s.getFGInputID(static_cast<KeyDefine::FG_NO_t>(5)));

    s.selectLogo(LOGO1, 7);
    s.removeLogo1(8);
    EXPECT_TRUE(s.getIsLogoExist(LOGO1));
    s.removeLogo1(7);
    EXPECT_FALSE(s.getIsLogoExist(LOGO1));
    EXPECT_EQ(7, s.getLogoID(LOGO1));
    s.selectTitle(TITLE1, 7);
    s.removeTitle1(7);
    EXPECT_EQ(-1, s.getTitleID(TITLE1));
    EXPECT_FALSE(s.getIsTitleExist(TITLE1));
    s.selectAux(2);
    s.deleteAux();
    EXPECT_EQ(-1, s.getAuxID());
    EXPECT_TRUE(s.getAuxIsDisplay());
    s.setSelectedInputID(1003);
    s.removeInput(1003);
    EXPECT_EQ(-1, s.getSelectedInputID());
}

TEST_F(NextSceneState, LastSnapshotFollowsASourceUsedTwice) {
    links.inputs.put(1001);
    links.inputs.put(1002);
    links.inputs.put(1003);
    NextSceneManager s(&links);
    s.selectInput(1001);
    s.selectEffectFGInput(FG1, 1002);
    s.selectEffectFGInput(FG2, 1003);
    s.setBGSnapShot(7);
    EXPECT_EQ(-1, s.getLastSs());
    EXPECT_EQ(7, s.getBGSnapShotInfo().iID);
    EXPECT_TRUE(s.getBGSnapShotInfo().bIsExist);
    s.selectEffectFGInput(FG2, 1001);
    s.setBGSnapShot(7);
    EXPECT_EQ(7, s.getLastSs());
    s.setFGSnapShot(FG1, 9);
    EXPECT_EQ(7, s.getLastSs());
    s.setFGSnapShot(FG2, 8);
    EXPECT_EQ(8, s.getLastSs());
    EXPECT_EQ(-1, s.getTheCameraSs() == 0 ? -1 : s.getTheCameraSs());
    // The id -1 is no snapshot: stored as not there (a start that records the snapshot of a camera
    // with none changes nothing stored).
    s.setBGSnapShot(-1);
    EXPECT_EQ(-1, s.getBGSnapShotInfo().iID);
    EXPECT_FALSE(s.getBGSnapShotInfo().bIsExist);
    s.setFGSnapShot(FG1, -1);
    EXPECT_FALSE(s.getFGSnapShotInfo(FG1).bIsExist);
}

TEST_F(NextSceneState, TakeCopiesTheNamedFieldsAndLayersFromTheSystemSetup) {
    links.inputs.put(1001);
    links.inputs.put(1002);
    links.patterns.put(3);
    NextSceneManager next(&links);
    NextSceneManager pgm(&links);
    pgm.setTransType(2);
    pgm.setFGSnapShot(FG1, 1);
    pgm.deleteCameraSs();
    pgm.setBGSnapShot(3);
    const int pgmCamSs = pgm.getTheCameraSs();

    next.selectInput(1001);
    next.selectEffectFGInput(FG2, 1002);
    next.selectEffect(3);
    next.setBGSnapShot(6);
    next.setFGSnapShot(FG2, 5);
    next.setTransSpeed(SceneCommonDefine::TRANSLATION_RIGHT);
    next.setTransType(4);
    next.selectAux(12);
    next.setAuxStatus(false);
    next.copyLogoProperty(LOGO2, 3.5f, 4.5f);
    next.selectLogo(LOGO1, 8);
    next.selectTitle(TITLE2, 6);
    next.setCameraSsOn(true);
    // The system setup holds what the layers show on air.
    links.setup.logoSel[0] = 2;
    links.setup.logoDisp[0] = false;
    links.setup.logoSel[1] = -1;
    links.setup.titleSel[1] = 11;
    links.setup.titleDisp[1] = true;

    pgm.copyData(&next);
    EXPECT_EQ(1001, pgm.getBGInputID());
    EXPECT_EQ(6, pgm.getBGSnapShotInfo().iID);
    EXPECT_EQ(2, pgm.getLogoID(LOGO1));
    EXPECT_TRUE(pgm.getIsLogoExist(LOGO1));
    EXPECT_FALSE(pgm.getIsLogoDisplay(LOGO1));
    EXPECT_EQ(-1, pgm.getLogoID(LOGO2));
    EXPECT_FALSE(pgm.getIsLogoExist(LOGO2));
    EXPECT_EQ(3.5f, pgm.getLogoPosX(LOGO2));
    EXPECT_EQ(4.5f, pgm.getLogoPosY(LOGO2));
    EXPECT_EQ(3, pgm.getEffectID());
    EXPECT_TRUE(pgm.getIsEffectExist());
    EXPECT_EQ(1002, pgm.getFGInputID(FG2));
    EXPECT_EQ(5, pgm.getFGSnapShotInfo(FG2).iID);
    EXPECT_EQ(1001, pgm.getSelectedInputID());
    EXPECT_EQ(SceneCommonDefine::TRANSLATION_RIGHT, pgm.getTransSpeed());
    EXPECT_EQ(11, pgm.getTitleID(TITLE2));
    EXPECT_TRUE(pgm.getIsTitleDisplay(TITLE2));
    EXPECT_EQ(12, pgm.getAuxID());
    EXPECT_TRUE(pgm.getAuxIsExist());
    EXPECT_FALSE(pgm.getAuxIsDisplay());
    EXPECT_EQ(3, pgm.getSceneItemEffect().iID);
    // Not part of a take.
    EXPECT_EQ(2, pgm.getTransType());
    EXPECT_EQ(pgmCamSs, pgm.getTheCameraSs());
    EXPECT_FALSE(pgm.getIsCamSsDisplay());
}

TEST_F(NextSceneState, ResetKeepsTheDefaultTitleDensitiesAndTheSelectedInput) {
    NextSceneManager s(&links);
    s.setSelectedInputID(1004);
    s.copyEmbeddedAudio(true);
    s.copyTitleProperty(TITLE1, KeyDefine::TitleInfo_t{1, 2, 30});
    s.selectAux(3);
    s.resetData();
    EXPECT_EQ(100.0f, s.getTitleDensity(TITLE1));
    EXPECT_EQ(100.0f, s.getTitleDensity(TITLE2));
    EXPECT_EQ(0.0f, s.getTitleClip(TITLE1));
    EXPECT_EQ(1004, s.getSelectedInputID());
    EXPECT_TRUE(s.getEmbeddedAudio());
    EXPECT_EQ(1, s.getTransType());
    EXPECT_EQ(-1, s.getAuxID());
    EXPECT_FALSE(s.getAuxIsDisplay());
    EXPECT_EQ(-1, s.getBGInputID());
    const SceneCommonDefine::tagSceneItemEffect& e = s.getSceneItemEffect();
    EXPECT_EQ(-1, e.iID);
    EXPECT_EQ(-100.0f, e.fg2.crop.cropParam.fLeft);
    EXPECT_EQ(-100.0f, e.fg1.crop.cropParam.fBottom);
    EXPECT_TRUE(e.fg1.tform.bIsOn);
    EXPECT_EQ(100.0f, e.fg2.tform.fSize);
    EXPECT_EQ(KeyDefine::FG2, e.fg2.fgNo);
}

TEST_F(NextSceneState, SetAuxByMiscAndPlainSetters) {
    NextSceneManager s(&links);
    s.setAuxByMisc(-3, false);
    EXPECT_EQ(-1, s.getAuxID());
    EXPECT_FALSE(s.getAuxIsExist());
    EXPECT_TRUE(s.getAuxIsDisplay());
    EXPECT_EQ(-1, links.setup.aux);
    s.setAuxByMisc(6, false);
    EXPECT_EQ(6, s.getAuxID());
    EXPECT_TRUE(s.getAuxIsExist());
    EXPECT_FALSE(s.getAuxIsDisplay());
    EXPECT_EQ(6, links.setup.aux);
    EXPECT_EQ(2, links.setup.saves);
    EXPECT_TRUE(s.setTransType(9));
    EXPECT_TRUE(s.getIsTransExist());
    EXPECT_TRUE(s.getIsTransOn());
    EXPECT_TRUE(s.deleteTrans());
    EXPECT_EQ(-1, s.getTransType());
}

} // namespace
