// Current project resources: all twelve lists load from the working folder, in place.
#include "ProjectAux.h"
#include "ProjectChromakeyListManager.h"
#include "ProjectEffectPattern.h"
#include "ProjectEffectPatternListManager.h"
#include "ProjectFixtureFiles.h"
#include "ProjectInput.h"
#include "ProjectLogoListManager.h"
#include "ProjectModelRoot.h"
#include "ProjectResourceManager.h"
#include "ProjectSceneListManager.h"
#include "ProjectTransListManager.h"
#include <svcdata/IProjectAuxListManager.h>
#include <svcdata/IProjectInputListManager.h>
#include <svcdata/IProjectTitleListManager.h>

#include <gtest/gtest.h>

using namespace datatest;

class ResourceManagerTest : public ProjectModelRoot {
protected:
    SceneCommonDefine::optionPath paths() const {
        const std::wstring w = wide(working());
        SceneCommonDefine::optionPath p;
        p.scenePath = w + L"/Scenes/SceneList.xml";
        p.inputPath = w + L"/ProjectResource/InputList.xml";
        p.cameraSsPath = w + L"/CameraSnapShot/CameraSsList.xml";
        p.auxPath = w + L"/ProjectResource/AuxList.xml";
        p.effectPath = w + L"/ProjectResource/EffectList.xml";
        p.logo1Path = w + L"/ProjectResource/Logo1List.xml";
        p.logo2Path = w + L"/ProjectResource/Logo2List.xml";
        p.title1Path = w + L"/ProjectResource/Title1List.xml";
        p.title2Path = w + L"/ProjectResource/Title2List.xml";
        p.transPath = w + L"/ProjectResource/Trans.xml";
        p.chromakeyPath = w + L"/ProjectResource/ChromakeySetting.xml";
        p.effectPatternPath = w + L"/ProjectResource/EffectPatterns";
        return p;
    }
};

TEST_F(ResourceManagerTest, LoadsEveryListAndConvertsNewPatternsFromTheEffectList) {
    writeProjectFiles(working(), "cur");
    ProjectResourceManager rm;
    rm.initialize();
    IProjectAuxListManager* aux = rm.getAuxList();
    rm.initialize(); // instances stay
    EXPECT_EQ(rm.getAuxList(), aux);
    auto p = paths();
    ASSERT_TRUE(rm.loadResource(p, false));
    EXPECT_EQ(rm.getAuxList()->getAux(101)->getName(), L"cur");
    EXPECT_EQ(rm.getInputList()->getInputCount(), 1);
    EXPECT_EQ(rm.getTitle1List()->getCount(), 1);
    EXPECT_EQ(rm.getLogo1List()->getCount(), 1);
    EXPECT_EQ(rm.getLogo2List()->getCount(), 0);
    EXPECT_FLOAT_EQ(rm.getChromakeyList()->getClip(0), 5.0f);
    EXPECT_EQ(rm.getEffectPatternList()->getEffectCount(), 13);
    for (const char* b : {"AuxListB.xml", "InputListB.xml", "EffectListB.xml", "Logo1ListB.xml",
                          "Title2ListB.xml", "ChromakeySettingB.xml", "TransB.xml"})
        EXPECT_TRUE(xmllintAccepts(resources() + "/" + b)) << b;
    EXPECT_TRUE(xmllintAccepts(working() + "/CameraSnapShot/CameraSsListB.xml"));
    EXPECT_TRUE(xmllintAccepts(working() + "/Scenes/SceneListB.xml"));

    // Pattern 1 of a project that had none is converted from effect 1 of its effect list; the
    // default project keeps the pattern defaults.
    const auto converted = rm.getEffectPatternList()->getEffect(1)->getPattern().effect;
    std::filesystem::remove_all(resources() + "/EffectPatterns");
    ASSERT_TRUE(rm.loadResource(p, true));
    const auto defaults = rm.getEffectPatternList()->getEffect(1)->getPattern().effect;
    EXPECT_FLOAT_EQ(converted.fg1.tform.posParam.fPosX, 33.5f);
    EXPECT_NE(converted.fg1.tform.posParam.fPosX, defaults.fg1.tform.posParam.fPosX);
}

TEST_F(ResourceManagerTest, OneFailingListStillLoadsTheOthers) {
    writeProjectFiles(working(), "cur");
    std::filesystem::remove(resources() + "/Title2List.xml");
    ProjectResourceManager rm;
    rm.initialize();
    auto p = paths();
    EXPECT_FALSE(rm.loadResource(p, false));
    EXPECT_EQ(rm.getTitle2List()->getCount(), 0);
    EXPECT_EQ(rm.getInputList()->getInputCount(), 1);
    EXPECT_FLOAT_EQ(rm.getChromakeyList()->getClip(0), 5.0f); // loaded after the failure
    EXPECT_EQ(rm.getEffectPatternList()->getEffectCount(), 13);
}

TEST_F(ResourceManagerTest, LoadBeforeInitializeFails) {
    ProjectResourceManager rm;
    auto p = paths();
    EXPECT_FALSE(rm.loadResource(p, false));
}
