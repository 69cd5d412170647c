// Logo lists: ids, order text, picture matching, ".FileNotFound" filter, B file and migration.
#include "ProjectLogoListManager.h"
#include "ProjectModelRoot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace datatest;

namespace {

ProjectLogo* makeLogo(const std::wstring& path = L"") {
    auto* l = new ProjectLogo;
    l->setPath(path);
    return l;
}

} // namespace

class LogoListTest : public ProjectModelRoot {
protected:
    std::string oldPath() const { return resources() + "/Logo2List.xml"; }
    std::string bPath() const { return resources() + "/Logo2ListB.xml"; }
};

TEST_F(LogoListTest, IdsAreTheLowestFreeAndOrderFollowsAnchors) {
    ProjectLogoListManager list;
    list.setOrder("#");
    EXPECT_EQ(list.getNewID(), 1);
    EXPECT_EQ(list.add(makeLogo(), 9), 1);
    EXPECT_EQ(list.getOrder(), "1,#");
    EXPECT_EQ(list.add(makeLogo(), 1), 2);
    EXPECT_EQ(list.add(makeLogo(), 2), 3);
    EXPECT_EQ(list.add(makeLogo(), 3), 4);
    EXPECT_TRUE(list.deleteLogo(3));
    EXPECT_EQ(list.getNewID(), 3);
    EXPECT_TRUE(list.deleteLogo(1));
    EXPECT_EQ(list.getOrder(), "2,4,#");
    EXPECT_EQ(list.add(makeLogo(), 2), 1);
    EXPECT_EQ(list.getOrder(), "2,1,4,#");
    EXPECT_EQ(list.add(nullptr, 2), -1);
    EXPECT_FALSE(list.deleteLogo(42));
}

TEST_F(LogoListTest, SeveralAddedInOneGoFollowEachOther) {
    ProjectLogoListManager list;
    for (int i = 0; i < 5; ++i)
        list.add(makeLogo(), -1); // 1..5
    list.deleteLogo(3);
    list.deleteLogo(4);
    list.setOrder("1,2,5,#");
    int anchor = 2;
    anchor = list.add(makeLogo(), anchor);
    EXPECT_EQ(anchor, 3);
    EXPECT_EQ(list.add(makeLogo(), anchor), 4);
    EXPECT_EQ(list.getOrder(), "1,2,3,4,5,#");
}

TEST_F(LogoListTest, PicturesMatchByBareFileName) {
    ProjectLogoListManager list;
    list.add(makeLogo(L"sub/flower.jpg"), -1);
    list.add(makeLogo(L"flower.png"), -1);
    list.add(makeLogo(L"tree"), -1);
    list.add(makeLogo(L"a.b.c"), -1);
    struct Case {
        const wchar_t* path;
        int id;
    } cases[] = {{L"/lib/flower.png", 1}, {L"flower", 1},      {L"/x/tree.gif", 3},
                 {L"a.b.png", 4},         {L"Flower.png", -1}, {L"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(list.getIDByPath(c.path), c.id);
}

TEST_F(LogoListTest, OlderFileMigrates) {
    writeFile(oldPath(), R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <Logo ID="2" name="Sun" path="sun.png" posX="10.5" posY="-3"/>
  <Logo ID="5" name="Moon" path="moon.png" posY="1"/>
  <Logo ID="2" name="dup" path="d.png"/>
  <Logo ID="7" name="gone" path=".FileNotFound"/>
  <sort sort="5,7,2,#"/>
</root>
)");
    ProjectLogoListManager list;
    ASSERT_TRUE(list.initialize(wide(oldPath())));
    ASSERT_EQ(list.getCount(), 2);
    EXPECT_EQ(list.getLogo(2)->getName(), L"Sun");
    EXPECT_FLOAT_EQ(list.getLogo(2)->getPosX(), 10.5f);
    EXPECT_FLOAT_EQ(list.getLogo(2)->getPosY(), -3.0f);
    EXPECT_FLOAT_EQ(list.getLogo(5)->getPosX(), 0.0f); // missing attribute: 0, not the default
    EXPECT_EQ(list.getLogo(7), nullptr);
    EXPECT_EQ(list.getOrder(), "5,2,#");

    ASSERT_TRUE(xmllintAccepts(bPath()));
    EXPECT_EQ(xp(bPath(), "name(//ProjectLogoListManager/*[1])"), "mLogo");
    EXPECT_EQ(xp(bPath(), "string(//ProjectLogoListManager/mOrder)"), "5,2,#");
    EXPECT_EQ(xp(bPath(), "string(//mLogo/item[2]/first)"), "5");

    // Read again, a list that names no deleted file is not written again (every saved project's lists
    // are read at each start); one that names one is stored without it.
    struct stat before {};
    ASSERT_EQ(stat(bPath().c_str(), &before), 0);
    ProjectLogoListManager back;
    ASSERT_TRUE(back.initialize(wide(oldPath())));
    EXPECT_EQ(back.getCount(), 2);
    EXPECT_FLOAT_EQ(back.getLogo(2)->getPosX(), 10.5f);
    EXPECT_EQ(back.getOrder(), "5,2,#");
    struct stat after {};
    ASSERT_EQ(stat(bPath().c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino) << "the list was written again";
    back.getLogo(5)->setPath(L".FileNotFound");
    ASSERT_TRUE(back.save());
    ProjectLogoListManager filtered;
    ASSERT_TRUE(filtered.initialize(wide(oldPath())));
    EXPECT_EQ(xp(bPath(), "string(//ProjectLogoListManager/mOrder)"), "2,#");
}

TEST_F(LogoListTest, OlderFileWithoutSortAndMissingFiles) {
    ProjectLogoListManager none;
    EXPECT_FALSE(none.initialize(wide(oldPath())));
    EXPECT_FALSE(exists(bPath()));

    writeFile(oldPath(), "<root><Logo ID=\"1\" name=\"a\" path=\"a.png\"/></root>");
    ProjectLogoListManager list;
    ASSERT_TRUE(list.initialize(wide(oldPath())));
    EXPECT_EQ(list.getOrder(), "");
    // A new logo still gets a place in the display order.
    EXPECT_EQ(list.add(makeLogo(), -1), 2);
    EXPECT_EQ(list.getOrder(), "2,#");
    ProjectLogo fresh;
    EXPECT_FLOAT_EQ(fresh.getPosX(), 13.325f);
    EXPECT_FLOAT_EQ(fresh.getPosY(), 6.32494f);
}
