// Migration of the scene list from the older attribute file "SceneList.xml".
#include "DataTestSupport.h"
#include "ProjectSceneListManager.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace datatest;
using namespace KeyDefine;
using namespace SceneCommonDefine;
namespace fs = std::filesystem;

namespace {

// One "Scene" element as older files hold it; pip1/pip2 are the attribute texts of "PIP1"/"PIP2".
std::string scene(const std::string& attr, const std::string& rest) {
    return "  <Scene>\n    <SceneAttribute " + attr + "/>\n" + rest + "  </Scene>\n";
}

const char* const kFullRest =
    "    <FileWarning isExist=\"true\"/>\n"
    "    <Title1 isExist=\"true\" ID=\"4\" posX=\"10\" posY=\"-20\" isDisplay=\"true\"/>\n"
    "    <Title2 isExist=\"false\" ID=\"5\" posX=\"1\" posY=\"2\" isDisplay=\"false\"/>\n"
    "    <Logo1 isExist=\"true\" ID=\"6\" isDisplay=\"true\"/>\n"
    "    <Logo2 isExist=\"false\" ID=\"7\" isDisplay=\"true\"/>\n"
    "    <Trans isExist=\"true\" ID=\"9\"/>\n"
    "    <Aux isExist=\"true\" ID=\"3\" isDisplay=\"true\"/>\n"
    "    <Translation type=\"right\"/>\n"
    "    <Effect isExist=\"true\" ID=\"13\" isDisplay=\"true\" size=\"SMALL\" currentSelect=\"FG1\">\n"
    "      <PIP1 posX=\"1.5\" posY=\"-2.25\" width=\"640.9\" height=\"-0.5\" input=\"2\" snapShot=\"8\" "
    "isSnapShotExist=\"true\" isColorCancel=\"true\" isOnlyView=\"true\" clip=\"11\" gain=\"12\" hue=\"13\" "
    "density=\"77\" ccClip=\"1\" ccGain=\"2\" ccLum=\"3\" ccSat=\"4\" ccHue=\"5\" ybLum=\"6\" ybClip=\"7\" "
    "ybGain=\"8\" isCropOn=\"true\" hundleLeft=\"-40\" hundleRight=\"40\" hundleTop=\"30\" "
    "hundleButtom=\"-30\" "
    "reset=\"4:3\" isResizer=\"true\" size=\"45\" hundleX=\"3\" hundleY=\"4\"/>\n"
    "      <PIP2 posX=\"0\" posY=\"0\" width=\"100\" height=\"50\" input=\"3\" snapShot=\"9\" "
    "isSnapShotExist=\"false\" "
    "isCropOn=\"true\" isBorderOn=\"true\" hundleLeft=\"-10\" hundleRight=\"10\" hundleTop=\"20\" "
    "hundleButtom=\"-20\" reset=\"no_choice\" isResizer=\"true\" size=\"33\" hundleX=\"5\" hundleY=\"6\"/>\n"
    "    </Effect>\n";

} // namespace

class SceneListOldTest : public testing_support::TempRoot {
protected:
    std::string scenes() const { return tempRoot.data().string() + "/CurrentProject/Scenes"; }
    std::string oldPath() const { return scenes() + "/SceneList.xml"; }
    std::string bPath() const { return scenes() + "/SceneListB.xml"; }
    std::wstring oldW() const {
        const std::string s = oldPath();
        return std::wstring(s.begin(), s.end());
    }
};

TEST_F(SceneListOldTest, OlderFileReadsIntoTheRightValues) {
    const std::string older =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n" +
        scene("ID=\"3\" name=\"\xe6\x98\xa0\xe5\x83\x8f\" thumbnailPath=\"/t/3.png\" input=\"12abc\" "
              "isAnimate=\"true\" snapShot=\"2\" isSnapShotExist=\"true\" lastSnapShotID=\"2\"",
              kFullRest) +
        scene("ID=\"3\" name=\"duplicate\"", "") +
        scene("ID=\"5\" name=\"bare\" isAnimate=\"TRUE\"", "    <Title1 isExist=\"1\"/>\n") +
        scene("ID=\"7\" nmae=\"misspelled\" input=\"  -4\"",
              "    <Effect isExist=\"true\" ID=\"1\" size=\"UNKNOW\">\n"
              "      <PIP1 posX=\"2\" posY=\"3\" reset=\"bogus\" width=\"-0.5\"/>\n    </Effect>\n") +
        "  <Other ID=\"99\"/>\n  <SceneOrder order=\"3,5,7,#\"/>\n</root>\n";
    writeFile(oldPath(), older);

    ProjectSceneListManager l;
    ASSERT_TRUE(l.loadSceneList(oldW()));
    ASSERT_EQ(l.getSceneCount(), 3);
    EXPECT_EQ(l.getSceneOrder(), "3,5,7,#");

    const ProjectScene& s3 = *l.getScene(3);
    EXPECT_EQ(s3.getName(), L"\u6620\u50cf"); // the first of the two scenes 3
    EXPECT_EQ(s3.getThumbnail(), L"/t/3.png");
    EXPECT_EQ(s3.getInput(), 12);
    EXPECT_TRUE(s3.getIsAnimate());
    EXPECT_EQ(s3.getBGSnapShot(), 2);
    EXPECT_TRUE(s3.getIsBGSnapShotExist());
    EXPECT_EQ(s3.getLastSnapShotID(), 2);
    EXPECT_TRUE(s3.getIsFileWarningExist());
    EXPECT_TRUE(s3.getIsTitleExist(TITLE1));
    EXPECT_EQ(s3.getTitle(TITLE1), 4);
    EXPECT_EQ(s3.getTitlePosY(TITLE1), -20);
    EXPECT_EQ(s3.getTitle(TITLE2), 5);
    EXPECT_FALSE(s3.getIsTitleDisplay(TITLE2));
    EXPECT_EQ(s3.getLogo(LOGO1), 6);
    EXPECT_TRUE(s3.getIsLogoDisplay(LOGO2));
    EXPECT_EQ(s3.getTrans(), 9);
    EXPECT_EQ(s3.getAux(), 3);
    EXPECT_TRUE(s3.getIsAuxDisplay());
    EXPECT_EQ(s3.getTranlationType(), TRANSLATION_RIGHT);
    EXPECT_TRUE(s3.getIsEffectExist());
    EXPECT_EQ(s3.getEffect(), 13);
    EXPECT_EQ(s3.getEffectSize(), EFFECT_SIZE_SMALL);
    EXPECT_EQ(s3.getEffectCurrentSelect(), L"FG1");
    EXPECT_FLOAT_EQ(s3.getEffectFGPosX(FG1), 1.5f);
    EXPECT_FLOAT_EQ(s3.getEffectFGWidth(FG1), 640.0f);
    EXPECT_FLOAT_EQ(s3.getEffectFGHeight(FG1), 0.0f);
    EXPECT_FLOAT_EQ(s3.getEffectFGHeight(FG2), 50.0f);
    EXPECT_EQ(s3.getEffectFGInput(FG1), 2);
    EXPECT_EQ(s3.getEffectFGInput(FG2), 3);
    EXPECT_EQ(s3.getFGSnapShot(FG1), 8);
    EXPECT_TRUE(s3.getIsFGSnapShotExist(FG1));
    EXPECT_EQ(s3.getFGSnapShot(FG2), 9);
    // Type 13: the older chroma-key, crop and transform values are put back over the defaults.
    const tagSceneItemEffect& e3 = s3.getSceneItemEffect();
    EXPECT_EQ(e3.iID, 13);
    EXPECT_TRUE(e3.fg1.chromakey.bIsOn);
    EXPECT_TRUE(e3.fg1.chromakey.bColorCancel);
    EXPECT_TRUE(e3.fg1.chromakey.bDisableOthers);
    EXPECT_FLOAT_EQ(e3.fg1.chromakey.fDensity, 77.0f);
    EXPECT_FLOAT_EQ(e3.fg1.chromakey.ccParam.fybGain, 8.0f);
    EXPECT_EQ(e3.fg1.crop.eResetType, RESET_TYPE_4_3);
    EXPECT_FLOAT_EQ(e3.fg1.crop.cropParam.fBottom, -30.0f);
    EXPECT_FLOAT_EQ(e3.fg1.tform.fSize, 45.0f);
    EXPECT_FLOAT_EQ(e3.fg1.tform.posParam.fPosY, 4.0f);
    EXPECT_EQ(e3.fg2.crop.eResetType, RESET_TYPE_NO_CHOICE);
    EXPECT_TRUE(e3.fg2.border.bIsOn);
    EXPECT_FLOAT_EQ(e3.fg2.border.fWidth, 50.0f);
    EXPECT_FLOAT_EQ(e3.fg2.tform.fSize, 33.0f);

    // Missing elements read as empty text: "Trans" absent gives false and 0, not the defaults.
    const ProjectScene& s5 = *l.getScene(5);
    EXPECT_FALSE(s5.getIsAnimate()); // "TRUE" is not "true"
    EXPECT_FALSE(s5.getIsTransExist());
    EXPECT_EQ(s5.getTrans(), 0);
    EXPECT_FALSE(s5.getIsTitleExist(TITLE1)); // "1" is not "true"
    EXPECT_FALSE(s5.getIsEffectExist());
    EXPECT_EQ(s5.getEffectSize(), EFFECT_SIZE_NONE);
    EXPECT_EQ(s5.getEffectCurrentSelect(), L"");
    EXPECT_EQ(s5.getSceneItemEffect().iID, -1); // no conversion without an effect
    EXPECT_EQ(s5.getInput(), 0);

    const ProjectScene& s7 = *l.getScene(7);
    EXPECT_EQ(s7.getName(), L""); // misspelled attribute
    EXPECT_EQ(s7.getInput(), -4);
    EXPECT_EQ(s7.getEffectSize(), EFFECT_SIZE_NONE);
    EXPECT_FLOAT_EQ(s7.getEffectFGWidth(FG1), 0.0f);
    const tagSceneItemEffect& e7 = s7.getSceneItemEffect();
    EXPECT_EQ(e7.iID, 1);
    EXPECT_EQ(e7.fg1.crop.eResetType, RESET_TYPE_FULL);
    EXPECT_FLOAT_EQ(e7.fg1.tform.fSize, 37.5f); // size class 0
    EXPECT_FLOAT_EQ(e7.fg1.tform.posParam.fPosX, 2.0f);

    // The B file is written at once, the older file stays as it was, and the next load reads B.
    EXPECT_TRUE(xmllintAccepts(bPath()));
    EXPECT_EQ(readFile(oldPath()), older);
    fs::remove(oldPath());
    ProjectSceneListManager again;
    ASSERT_TRUE(again.loadSceneList(oldW()));
    EXPECT_EQ(again.getSceneCount(), 3);
    EXPECT_EQ(again.getScene(3)->getName(), L"\u6620\u50cf");
    EXPECT_EQ(again.getSceneOrder(), "3,5,7,#");
}

TEST_F(SceneListOldTest, OlderFileWithoutScenesOrOrder) {
    writeFile(oldPath(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root/>\n");
    ProjectSceneListManager l;
    ASSERT_TRUE(l.loadSceneList(oldW()));
    EXPECT_EQ(l.getSceneCount(), 0);
    EXPECT_EQ(l.getSceneOrder(), "");
    EXPECT_TRUE(exists(bPath()));
}

// Nothing to read: the load fails and neither file is created; a broken older file is left alone.
TEST_F(SceneListOldTest, MissingOrBrokenOlderFileFailsWithoutWriting) {
    ProjectSceneListManager l;
    EXPECT_FALSE(l.loadSceneList(oldW()));
    EXPECT_FALSE(exists(scenes()));
    writeFile(oldPath(), "<root><Scene>");
    EXPECT_FALSE(l.loadSceneList(oldW()));
    EXPECT_EQ(readFile(oldPath()), "<root><Scene>");
    EXPECT_FALSE(exists(bPath()));
}

// A torn B file does not mix its first half with the older file's scenes.
TEST_F(SceneListOldTest, TornBFileFallsBackToOlderScenesOnly) {
    {
        ProjectSceneListManager l;
        writeFile(oldPath(), "<root/>");
        ASSERT_TRUE(l.loadSceneList(oldW()));
        for (int id : {1, 2, 3}) {
            auto* s = new ProjectScene();
            s->setID(id);
            l.addScene(s);
        }
        ASSERT_TRUE(l.saveScene());
    }
    const std::string text = readFile(bPath());
    writeFile(bPath(), text.substr(0, text.find("<first>2</first>")));
    writeFile(oldPath(), "<root>" + scene("ID=\"8\" name=\"older\"", "") + "</root>");
    ProjectSceneListManager l;
    ASSERT_TRUE(l.loadSceneList(oldW()));
    EXPECT_EQ(l.getSceneCount(), 1);
    EXPECT_NE(l.getScene(8), nullptr);
    EXPECT_EQ(l.getScene(1), nullptr);
    EXPECT_TRUE(xmllintAccepts(bPath()));
}
