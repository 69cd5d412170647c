// Effect list: older-file reading, B file round trip, fixed catalogue.
#include "ProjectEffectListManager.h"
#include "ProjectModelRoot.h"

#include <gtest/gtest.h>

using namespace datatest;
using namespace SceneCommonDefine;

class EffectListTest : public ProjectModelRoot {
protected:
    std::string oldPath() const { return resources() + "/EffectList.xml"; }
    std::string bPath() const { return resources() + "/EffectListB.xml"; }
};

TEST_F(EffectListTest, OlderFileMigrates) {
    writeFile(oldPath(), R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <effect>
    <effectAttribute ID="1" name="PinP" BGPath="bg.png" detail="one window" thumbnailPath="t1.png" size="LARGE"/>
    <style effectType="single" enableResize="true" hasEdge="false"/>
    <PIP1 defaultPosX="0.5" defaultPosY="-12.25" Path="p1.png"/>
    <PIP2 defaultPosX="1e2" defaultPosY="x" Path=""/>
  </effect>
  <other/>
  <effect>
    <effectAttribute ID="2" name="Side" size="small"/>
    <PIP1 Path="a.png"/>
  </effect>
  <effect>
    <effectAttribute ID="3" name="Dual" size="MIDDLE"/>
    <style effectType="double" enableResize="TRUE" hasEdge="true"/>
  </effect>
</root>
)");
    ProjectEffectListManager list;
    ASSERT_TRUE(list.load(oldPath()));
    ASSERT_EQ(list.getEffectCount(), 3);
    ProjectEffect* e1 = list.getEffect(1);
    ASSERT_NE(e1, nullptr);
    EXPECT_EQ(e1->getName(), L"PinP");
    EXPECT_EQ(e1->getBGPath(), L"bg.png");
    EXPECT_EQ(e1->getDetail(), L"one window");
    EXPECT_EQ(e1->getThumbnailPath(), L"t1.png");
    EXPECT_EQ(e1->getSize(), EFFECT_SIZE_LARGE);
    EXPECT_EQ(e1->getEffectType(), EFFECTTYPE_SINGLE);
    EXPECT_TRUE(e1->getEnableResize());
    EXPECT_FALSE(e1->getHasEdge());
    EXPECT_FLOAT_EQ(e1->getFGPosX1(), 0.5f);
    EXPECT_FLOAT_EQ(e1->getFGPosY1(), -12.25f);
    EXPECT_EQ(e1->getPIP1Path(), L"p1.png");
    EXPECT_FLOAT_EQ(e1->getFGPosX2(), 100.0f);
    EXPECT_FLOAT_EQ(e1->getFGPosY2(), 0.0f);
    ProjectEffect* e2 = list.getEffect(2);
    EXPECT_EQ(e2->getSize(), EFFECT_SIZE_NONE); // lower case is not a size word
    EXPECT_EQ(e2->getEffectType(), NO_EFFECTTYPE);
    EXPECT_FALSE(e2->getEnableResize());
    EXPECT_FLOAT_EQ(e2->getFGPosX1(), 0.0f);
    EXPECT_EQ(list.getEffect(3)->getEffectType(), EFFECTTYPE_DOUBLE);
    EXPECT_FALSE(list.getEffect(3)->getEnableResize());
    EXPECT_EQ(list.getEffect(4), nullptr);

    ASSERT_TRUE(xmllintAccepts(bPath()));
    EXPECT_EQ(xp(bPath(), "string(//mEffectVector/count)"), "3");
    EXPECT_EQ(xp(bPath(), "string(//mEffectVector/item[1]/meffectType)"), "1");
    EXPECT_DOUBLE_EQ(xpNum(bPath(), "//mEffectVector/item[1]/mFGPosX1"), 0.5);
}

TEST_F(EffectListTest, ReadableBFileIsNotRewrittenAndOlderFileNotRead) {
    writeFile(oldPath(), "<root><effect><effectAttribute ID=\"7\" name=\"a\"/></effect></root>");
    {
        ProjectEffectListManager list;
        ASSERT_TRUE(list.load(oldPath()));
        list.getEffect(7)->setName(L"\u52b9\u679c");
        ASSERT_TRUE(list.save());
    }
    writeFile(oldPath(), "<root><effect><effectAttribute ID=\"8\"/></effect></root>");
    const std::string before = readFile(bPath());
    ProjectEffectListManager list;
    ASSERT_TRUE(list.load(oldPath()));
    EXPECT_EQ(list.getEffectCount(), 1);
    EXPECT_EQ(list.getEffect(7)->getName(), L"\u52b9\u679c");
    EXPECT_EQ(readFile(bPath()), before);
    // The catalogue is fixed.
    EXPECT_TRUE(list.addEffect(nullptr));
    EXPECT_TRUE(list.deleteEffect(7));
    EXPECT_TRUE(list.sortEffect());
    EXPECT_EQ(list.getEffectCount(), 1);
}

TEST_F(EffectListTest, NoFilesFailsWithoutWriting) {
    ProjectEffectListManager list;
    EXPECT_FALSE(list.load(oldPath()));
    EXPECT_FALSE(exists(bPath()));
    EXPECT_FALSE(exists(oldPath()));
    writeFile(oldPath(), "<root/>");
    EXPECT_TRUE(list.load(oldPath()));
    EXPECT_EQ(list.getEffectCount(), 0);
}
