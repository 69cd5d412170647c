// Title lists: id rules, order text, ".FileNotFound" filter, B file and older-file migration.
#include "ProjectModelRoot.h"
#include "ProjectTitleListManager.h"

#include <gtest/gtest.h>

using namespace datatest;
using namespace SceneCommonDefine;

namespace {

ProjectTitle* makeTitle(emTitleType type, int port = -1, const std::wstring& path = L"") {
    auto* t = new ProjectTitle;
    t->setType(type);
    t->setPortNum(port);
    t->setPath(path);
    return t;
}

} // namespace

class TitleListTest : public ProjectModelRoot {
protected:
    std::string oldPath() const { return resources() + "/Title1List.xml"; }
    std::string bPath() const { return resources() + "/Title1ListB.xml"; }
    // A list holding pictures under the given ids (order text left empty).
    static void fill(ProjectTitleListManager& list, int first, int last, int skip = 0) {
        for (int id = first; id <= last; ++id) {
            if (id == skip)
                continue;
            ProjectTitle* t = makeTitle(TitleType_image);
            t->setID(id);
            (*list.getProjectTitleList())[id] = t;
        }
    }
};

TEST_F(TitleListTest, NewIds) {
    struct Case {
        const char* what;
        int first, last, skip;
        emTitleType type;
        int port;
        int expected;
    } cases[] = {
        {"empty list", 0, -1, 0, TitleType_image, -1, 101},
        {"101..198 used", 101, 198, 0, TitleType_image, -1, 199},
        {"102..199 used", 102, 199, 0, TitleType_resource, -1, 101},
        {"all but 150", 101, 199, 150, TitleType_image, -1, 150},
        {"all used", 101, 199, 0, TitleType_image, -1, 200},
        {"input 2", 101, 105, 0, TitleType_input, 2, 3003},
        {"colour bar 0", 0, -1, 0, TitleType_colorbar, 0, 3001},
        {"black 4", 0, -1, 0, TitleType_black, 4, 3005},
        {"unknown kind", 101, 101, 0, TitleType_unknow, -1, 102},
    };
    for (const auto& c : cases) {
        ProjectTitleListManager list;
        fill(list, c.first, c.last, c.skip);
        EXPECT_EQ(list.add(makeTitle(c.type, c.port), -1), c.expected) << c.what;
    }
}

TEST_F(TitleListTest, IdInUseIsRefusedAndTitleStaysWithCaller) {
    ProjectTitleListManager list;
    EXPECT_EQ(list.add(makeTitle(TitleType_input, 2), -1), 3003);
    ProjectTitle* again = makeTitle(TitleType_input, 2);
    again->setName(L"second");
    EXPECT_EQ(list.add(again, 3003), -1);
    EXPECT_EQ(list.getOrder(), "3003,#");
    EXPECT_EQ(list.getCount(), 1);
    delete again;
    fill(list, 101, 199);
    list.add(makeTitle(TitleType_image), -1); // 200
    ProjectTitle* full = makeTitle(TitleType_image);
    EXPECT_EQ(list.add(full, -1), -1);
    delete full;
    EXPECT_EQ(list.add(nullptr, -1), -1);
}

TEST_F(TitleListTest, OrderTextOnAddAndDelete) {
    ProjectTitleListManager list;
    EXPECT_EQ(list.add(makeTitle(TitleType_image), -1), 101);
    EXPECT_EQ(list.getOrder(), "101,#");
    EXPECT_EQ(list.add(makeTitle(TitleType_image), -1), 102);
    EXPECT_EQ(list.add(makeTitle(TitleType_image), 101), 103);
    EXPECT_EQ(list.getOrder(), "101,103,102,#");
    EXPECT_EQ(list.add(makeTitle(TitleType_image), 77), 104);
    EXPECT_EQ(list.getOrder(), "101,103,102,104,#");

    ProjectTitleListManager two;
    EXPECT_EQ(two.add(makeTitle(TitleType_input, 0), -1), 3001);
    EXPECT_EQ(two.add(makeTitle(TitleType_image), 3001), 101);
    EXPECT_EQ(two.getOrder(), "3001,101,#");
    EXPECT_TRUE(two.deleteTitle(101));
    EXPECT_EQ(two.getOrder(), "3001,#");
    EXPECT_FALSE(two.deleteTitle(101));
    two.setOrder("#");
    EXPECT_FALSE(two.deleteTitle(3001)); // not in the text: deleted, text unchanged
    EXPECT_EQ(two.getCount(), 0);
    EXPECT_EQ(two.getOrder(), "#");
}

TEST_F(TitleListTest, OlderFileMigratesWithKeyValuesOnlyForInputs) {
    writeFile(oldPath(), R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <Title ID="3002" Name="Bars" Path="" Type="colorbar" Portnum="1" clip="12.5" gain="3" density="80"/>
  <Title ID="101" Name="Pic" Path="pics/a" Type="image" Portnum="-1" clip="12.5"/>
  <Title ID="101" Name="duplicate" Path="x" Type="image"/>
  <Title ID="102" Name="Gone" Path=".FileNotFound" Type="resource"/>
  <Title ID="103" Name="Odd" Path="o" Type="IMAGE"/>
  <TitleOrder Order="102,3002,101,103,#"/>
</root>
)");
    ProjectTitleListManager list;
    ASSERT_TRUE(list.initialize(wide(oldPath())));
    ASSERT_EQ(list.getCount(), 3);
    ProjectTitle* bars = list.getTitle(3002);
    EXPECT_EQ(bars->getType(), TitleType_colorbar);
    EXPECT_FLOAT_EQ(bars->getClip(), 12.5f);
    EXPECT_FLOAT_EQ(bars->getGain(), 3.0f);
    EXPECT_FLOAT_EQ(bars->getDensity(), 80.0f);
    EXPECT_EQ(bars->getPortNum(), 1);
    ProjectTitle* pic = list.getTitle(101);
    EXPECT_EQ(pic->getName(), L"Pic");
    EXPECT_FLOAT_EQ(pic->getClip(), 0.0f);
    EXPECT_FLOAT_EQ(pic->getDensity(), 100.0f);
    EXPECT_EQ(list.getTitle(102), nullptr);
    EXPECT_EQ(list.getTitle(103)->getType(), TitleType_unknow);
    EXPECT_EQ(list.getOrder(), "3002,101,103,#");

    ASSERT_TRUE(xmllintAccepts(bPath()));
    EXPECT_EQ(xp(bPath(), "name(//ProjectTitleListManager/*[1])"), "mstrOrder");
    EXPECT_EQ(xp(bPath(), "string(//mMapTitle/count)"), "3");
    EXPECT_EQ(xp(bPath(), "string(//mMapTitle/item[1]/first)"), "101");
    EXPECT_DOUBLE_EQ(xpNum(bPath(), "//mMapTitle/item[3]/second/mClip"), 12.5);

    ProjectTitleListManager back;
    ASSERT_TRUE(back.initialize(wide(oldPath())));
    EXPECT_EQ(back.getCount(), 3);
    EXPECT_EQ(back.getOrder(), "3002,101,103,#");
    EXPECT_FLOAT_EQ(back.getTitle(3002)->getDensity(), 80.0f);
}

TEST_F(TitleListTest, FileNotFoundAfterSaveIsDroppedOnNextLoad) {
    writeFile(
        oldPath(),
        "<root><Title ID=\"101\" Type=\"image\" Path=\"a\"/><Title ID=\"102\" Type=\"image\" Path=\"b\"/>"
        "<TitleOrder Order=\"101,102,#\"/></root>");
    {
        ProjectTitleListManager list;
        ASSERT_TRUE(list.initialize(wide(oldPath())));
        list.getTitle(101)->setPath(L".FileNotFound");
        ASSERT_TRUE(list.save());
    }
    ProjectTitleListManager list;
    ASSERT_TRUE(list.initialize(wide(oldPath())));
    EXPECT_EQ(list.getTitle(101), nullptr);
    EXPECT_EQ(list.getOrder(), "102,#");
    EXPECT_EQ(xp(bPath(), "string(//mMapTitle/count)"), "1");
}

TEST_F(TitleListTest, MissingFilesFailWithEmptyPathAndNoWrite) {
    ProjectTitleListManager list;
    EXPECT_FALSE(list.initialize(wide(oldPath())));
    EXPECT_EQ(list.getCount(), 0);
    EXPECT_FALSE(list.save());
    EXPECT_FALSE(exists(bPath()));
}

TEST_F(TitleListTest, PropsLookupsAndRename) {
    ProjectTitle t;
    t.setProp(KeyDefine::TITLE_PROP_GAIN, 4.5f);
    t.setProp(static_cast<KeyDefine::TITLE_PROP_ID_t>(9), 1.0f);
    EXPECT_FLOAT_EQ(t.getProp(KeyDefine::TITLE_PROP_GAIN), 4.5f);
    EXPECT_FLOAT_EQ(t.getProp(static_cast<KeyDefine::TITLE_PROP_ID_t>(9)), 0.0f);
    KeyDefine::TitleInfo_t info;
    t.getTitleInfo(info);
    EXPECT_FLOAT_EQ(info.fDensity, 100.0f);

    ProjectTitleListManager list;
    EXPECT_TRUE(list.rename(L"x"));
    list.add(makeTitle(TitleType_image, -1, L"f/a"), -1);
    list.add(makeTitle(TitleType_resource, -1, L"r.tt"), -1);
    EXPECT_EQ(list.getTitleImageID(wide(base() + "/resources/TitleImages/f/a")), 101);
    EXPECT_EQ(list.getTitleResoucreID(wide(base() + "/resources/TitleResources/r.tt")), 102);
    EXPECT_EQ(list.getTitleImageID(L""), 0);
    EXPECT_EQ(list.getTitleImageID(L"/nowhere"), -1);
    list.getTitle(102)->setName(L"N");
    EXPECT_TRUE(list.rename(L"N"));
    EXPECT_EQ(list.getTitle(102)->getPath(), L"N");
    EXPECT_FALSE(list.rename(L"none"));
}
