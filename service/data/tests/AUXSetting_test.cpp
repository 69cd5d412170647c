// AUX setting: the older file's flags and the B file.
#include "AUXSetting.h"
#include "SystemSettingFiles.h"

#include <gtest/gtest.h>

class AUXSettingTest : public SystemSettingFiles {
protected:
    std::wstring oldPath() const { return wpath("AUXSetting.xml"); }
};

TEST_F(AUXSettingTest, OlderFiles) {
    struct Case {
        const char* what;
        std::string body;
        bool title1, title2, logo1, logo2, locked;
    } cases[] = {
        {"mixed flags",
         "<AUXClean Title1=\"true\" Title2=\"false\" Logo1=\"false\" Logo2=\"true\"/><AUXLock "
         "isLocked=\"true\"/>",
         true, false, false, true, true},
        {"no AUXLock", "<AUXClean Title1=\"true\" Title2=\"true\" Logo1=\"true\" Logo2=\"true\"/>", true,
         true, true, true, false},
        {"\"TRUE\" and \"1\" read as false",
         "<AUXClean Title1=\"TRUE\" Title2=\"1\" Logo1=\"True\" Logo2=\" true\"/><AUXLock isLocked=\"1\"/>",
         false, false, false, false, false},
        {"empty root", "", false, false, false, false, false},
        {"only the first element of a name counts",
         "<AUXLock isLocked=\"false\"/><AUXLock isLocked=\"true\"/><AUXClean Logo1=\"true\"/>", false, false,
         true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir());
        writeOld("AUXSetting.xml", c.body);
        AUXSetting s;
        ASSERT_TRUE(s.initialize(oldPath()));
        EXPECT_EQ(c.title1, s.getIsTitle1On());
        EXPECT_EQ(c.title2, s.getIsTitle2On());
        EXPECT_EQ(c.logo1, s.getIsLogo1On());
        EXPECT_EQ(c.logo2, s.getIsLogo2On());
        EXPECT_EQ(c.locked, s.getIsLocked());
        EXPECT_TRUE(exists("AUXSettingB.xml"));
    }
}

TEST_F(AUXSettingTest, MissingOrBrokenOlderFileFails) {
    AUXSetting s;
    EXPECT_FALSE(s.initialize(oldPath()));
    datatest::writeFile(path("AUXSetting.xml"), "<root><AUXClean Title1=\"true\">");
    EXPECT_FALSE(s.initialize(oldPath()));
    EXPECT_FALSE(exists("AUXSettingB.xml"));
}

TEST_F(AUXSettingTest, BFileRoundTrip) {
    writeOld("AUXSetting.xml", "");
    {
        AUXSetting s;
        ASSERT_TRUE(s.initialize(oldPath()));
        s.setIsTitle2On(true);
        s.setIsLogo1On(true);
        s.setIsLocked(true);
        ASSERT_TRUE(s.save());
    }
    const std::string b = "AUXSettingB.xml";
    ASSERT_TRUE(datatest::xmllintAccepts(path(b)));
    const char* members[] = {"mIsTitle1On", "mIsTitle2On", "mIsLogo1On", "mIsLogo2On", "mIsLocked"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(members[i],
                  xpath(b, "name(/boost_serialization/AUXSetting/*[" + std::to_string(i + 1) + "])"));
    EXPECT_EQ("5", xpath(b, "count(/boost_serialization/AUXSetting/*)"));

    writeOld("AUXSetting.xml", "<AUXClean Title1=\"true\"/>");
    AUXSetting s;
    ASSERT_TRUE(s.initialize(oldPath()));
    EXPECT_FALSE(s.getIsTitle1On());
    EXPECT_TRUE(s.getIsTitle2On());
    EXPECT_TRUE(s.getIsLogo1On());
    EXPECT_FALSE(s.getIsLogo2On());
    EXPECT_TRUE(s.getIsLocked());
}
