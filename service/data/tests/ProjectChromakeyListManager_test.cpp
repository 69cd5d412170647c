// Chroma-key settings: defaults, index bounds, older-file reading, B file at the loaded path.
#include "ProjectChromakeyListManager.h"
#include "ProjectModelRoot.h"

#include <gtest/gtest.h>

using namespace datatest;
using namespace SceneCommonDefine;

class ChromakeyTest : public ProjectModelRoot {
protected:
    std::string oldPath() const { return resources() + "/ChromakeySetting.xml"; }
    std::string bPath() const { return resources() + "/ChromakeySettingB.xml"; }
    static std::string fg(const char* crop, const char* size) {
        return std::string("<Crop ") + crop + "/><SizeAndPosition " + size + "/>";
    }
    static std::string fullFile() {
        return R"(<?xml version="1.0" encoding="utf-8"?><settings>
<Chromakey1><FRGD1>
  <Chromakey isColorCancel="true" isOnlyView="false" clip="10" gain="20.5" hue="-30" density="90" ccClip="1" ccGain="2" ccLum="3" ccSat="4" ccHue="5" ybLum="6" ybClip="7" ybGain="8"/>
)" +
               fg(R"(isCropOn="true" isBorderOn="false" hundleLeft="-50" hundleRight="50" hundleTop="40" hundleButtom="-40" reset="4:3")",
                  R"(isResizer="true" size="75" hundleX="12.5" hundleY="-12.5")") +
               R"(</FRGD1></Chromakey1>
<Chromakey2><FRGD1>
  <Chromakey isColorCancel="false" isOnlyView="true" clip="1.5"/>
)" + fg(R"(isCropOn="TRUE" reset="no_choice")", R"(size="20")") +
               R"(</FRGD1><FRGD2>)" +
               fg(R"(isCropOn="true" isBorderOn="true" reset="Full")", R"(isResizer="true")") +
               R"(</FRGD2></Chromakey2></settings>)";
    }
};

TEST_F(ChromakeyTest, NewObjectDefaultsAndIndexBounds) {
    ProjectChromakeyListManager ck;
    for (int k = 0; k < 2; ++k) {
        EXPECT_FALSE(ck.getMode(k));
        EXPECT_FLOAT_EQ(ck.getDensity(k), 100.0f);
        EXPECT_FALSE(ck.getColorCancel(k));
    }
    for (int f = 0; f < 3; ++f) {
        EXPECT_FLOAT_EQ(ck.getSize(f), 50.0f);
        EXPECT_FLOAT_EQ(ck.getHundleLeft(f), -100.0f);
        EXPECT_FLOAT_EQ(ck.getHundleRight(f), 100.0f);
        EXPECT_FLOAT_EQ(ck.getHundleTop(f), 100.0f);
        EXPECT_FLOAT_EQ(ck.getHundleButtom(f), -100.0f);
        EXPECT_EQ(ck.getResetType(f), RESET_TYPE_FULL);
        EXPECT_FALSE(ck.getIsCropOn(f));
    }
    struct Case {
        int index;
        bool key;
        bool valid;
    } cases[] = {{-1, true, false},  {0, true, true},  {1, true, true},  {2, true, false},
                 {-1, false, false}, {0, false, true}, {2, false, true}, {3, false, false}};
    for (const auto& c : cases) {
        if (c.key) {
            ck.setClip(c.index, 7.0f);
            ck.setMode(c.index, CHROMAKEY_MODE_AUTO);
            EXPECT_FLOAT_EQ(ck.getClip(c.index), c.valid ? 7.0f : 0.0f) << c.index;
            EXPECT_EQ(ck.getMode(c.index), c.valid) << c.index;
        } else {
            ck.setSize(c.index, 10.0f);
            ck.setIsCropOn(c.index, true);
            EXPECT_FLOAT_EQ(ck.getSize(c.index), c.valid ? 10.0f : 0.0f) << c.index;
            EXPECT_EQ(ck.getIsCropOn(c.index), c.valid) << c.index;
        }
    }
    tagChromakeyAutoInfo info;
    info.ccParam.fccLum = 3.5f;
    info.ccParam.fybGain = 8.5f;
    ck.setChromakeyAutoInfo(1, info);
    ck.setChromakeyAutoInfo(2, info);
    EXPECT_FLOAT_EQ(ck.getCcLum(1), 3.5f);
    EXPECT_FLOAT_EQ(ck.getYbGain(1), 8.5f);
    EXPECT_FLOAT_EQ(ck.getCcLum(0), 0.0f);
}

TEST_F(ChromakeyTest, OlderFileMigratesAllThreeForegrounds) {
    writeFile(oldPath(), fullFile());
    ProjectChromakeyListManager ck;
    ASSERT_TRUE(ck.load(wide(oldPath())));
    EXPECT_TRUE(ck.getColorCancel(0));
    EXPECT_FLOAT_EQ(ck.getGain(0), 20.5f);
    EXPECT_FLOAT_EQ(ck.getHue(0), -30.0f);
    EXPECT_FLOAT_EQ(ck.getDensity(0), 90.0f);
    EXPECT_FLOAT_EQ(ck.getCcClip(0), 1.0f);
    EXPECT_FLOAT_EQ(ck.getYbGain(0), 8.0f);
    EXPECT_TRUE(ck.getIsCropOn(0));
    EXPECT_EQ(ck.getResetType(0), RESET_TYPE_4_3);
    EXPECT_FLOAT_EQ(ck.getHundleButtom(0), -40.0f);
    EXPECT_TRUE(ck.getIsResizer(0));
    EXPECT_FLOAT_EQ(ck.getHundleX(0), 12.5f);
    EXPECT_TRUE(ck.getOnlyView(1));
    EXPECT_FLOAT_EQ(ck.getDensity(1), 0.0f); // missing attribute of an existing element
    EXPECT_FALSE(ck.getIsCropOn(1));         // only exactly "true"
    EXPECT_EQ(ck.getResetType(1), RESET_TYPE_NO_CHOICE);
    EXPECT_FLOAT_EQ(ck.getSize(1), 20.0f);
    EXPECT_TRUE(ck.getIsBorderOn(2));
    EXPECT_TRUE(ck.getIsResizer(2));
    EXPECT_FLOAT_EQ(ck.getSize(2), 0.0f);

    ASSERT_TRUE(xmllintAccepts(bPath()));
    EXPECT_EQ(xp(bPath(), "count(//ProjectChromakeyListManager/*)"), "25");
    EXPECT_EQ(xp(bPath(), "string(//mHundleButtom/count)"), "3");
    EXPECT_EQ(xp(bPath(), "string(//mReset/item[1])"), "1");
    EXPECT_EQ(xp(bPath(), "string(//mClip/count)"), "2");
    EXPECT_EQ(xp(bPath(), "count(//mMode)"), "0");

    ProjectChromakeyListManager back;
    ASSERT_TRUE(back.load(wide(oldPath())));
    EXPECT_FLOAT_EQ(back.getGain(0), 20.5f);
    EXPECT_EQ(back.getResetType(1), RESET_TYPE_NO_CHOICE);
    EXPECT_TRUE(back.getIsBorderOn(2));
}

TEST_F(ChromakeyTest, OlderFileWithoutSecondForegroundFailsAndWritesNothing) {
    std::string text = fullFile();
    text.erase(text.find("<FRGD2>"), text.find("</FRGD2>") + 8 - text.find("<FRGD2>"));
    writeFile(oldPath(), text);
    ProjectChromakeyListManager ck;
    EXPECT_FALSE(ck.load(wide(oldPath())));
    EXPECT_FLOAT_EQ(ck.getGain(0), 20.5f); // what was found is kept
    EXPECT_FALSE(exists(bPath()));
    ProjectChromakeyListManager none;
    EXPECT_FALSE(none.load(wide(resources() + "/Nothing.xml")));
    EXPECT_FLOAT_EQ(none.getDensity(0), 100.0f);
}

TEST_F(ChromakeyTest, SavesBesideTheLoadedFileOnly) {
    const std::string other = tempRoot.data().string() + "/elsewhere/ChromakeySetting.xml";
    writeFile(other, fullFile());
    ProjectChromakeyListManager ck;
    EXPECT_FALSE(ck.save()); // nothing loaded yet: no path to write to
    ASSERT_TRUE(ck.load(wide(other)));
    ck.setClip(1, 42.0f);
    ASSERT_TRUE(ck.save());
    EXPECT_FALSE(exists(bPath()));
    EXPECT_FALSE(exists(
        "/orvanta/defaultuser/resources/Projects/CurrentProject/ProjectResource/ChromakeySettingB.xml"));
    const std::string b = tempRoot.data().string() + "/elsewhere/ChromakeySettingB.xml";
    EXPECT_DOUBLE_EQ(xpNum(b, "//mClip/item[2]"), 42.0);
    // A B file whose array count exceeds the array fails and the older file is read instead.
    std::string text = readFile(b);
    ASSERT_NE(text.find("<count>2</count>"), std::string::npos);
    text.replace(text.find("<count>2</count>"), 16, "<count>5</count>");
    writeFile(b, text);
    ProjectChromakeyListManager back;
    ASSERT_TRUE(back.load(wide(other)));
    EXPECT_FLOAT_EQ(back.getClip(1), 1.5f);
}
