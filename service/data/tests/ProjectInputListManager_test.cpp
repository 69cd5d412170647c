// Input list: id rules, order text, ".FileNotFound" filter, B file and older-file migration.
#include "ProjectInputListManager.h"
#include "ProjectModelRoot.h"

#include <gtest/gtest.h>

using namespace datatest;
using namespace SceneCommonDefine;

namespace {

ProjectInput* makeInput(int id, emCommonInputType type, int port = -1, const std::wstring& path = L"") {
    auto* p = new ProjectInput;
    p->setID(id);
    p->setType(type);
    p->setPortNum(port);
    p->setPath(path);
    return p;
}

} // namespace

class InputListTest : public ProjectModelRoot {
protected:
    std::string oldPath() const { return resources() + "/InputList.xml"; }
    std::string bPath() const { return resources() + "/InputListB.xml"; }
};

TEST_F(InputListTest, NewIdsFollowTheSourceKind) {
    struct Case {
        const char* what;
        std::vector<int> existing;
        emCommonInputType type;
        int port;
        int expected;
    } cases[] = {
        {"empty list, title image", {}, COMMON_INPUT_TITLE_IMAGE, -1, 101},
        {"follows the largest title id", {101, 150, 1001}, COMMON_INPUT_TITLE_IMAGE, -1, 151},
        {"ids above 199 ignored", {101, 1004, 3000}, COMMON_INPUT_TITLE_RESOURCE, -1, 102},
        {"largest 199: lowest free", {101, 102, 199}, COMMON_INPUT_TITLE_IMAGE, -1, 103},
        {"video input on port 3", {101}, COMMON_INPUT_INPUT, 3, 1004},
        {"colour bar on port 0", {}, COMMON_INPUT_COLORBAR, 0, 1001},
        {"black on port 7", {}, COMMON_INPUT_BLACK, 7, 1008},
        {"media player movie", {101}, COMMON_INPUT_MEDIAPLAYER_MOVIE, -1, 1009},
        {"media player still", {}, COMMON_INPUT_MEDIAPLAYER_STILL_IMAGE, -1, 1009},
        {"unknown kind uses the title rule", {105}, COMMON_INPUT_UNKNOW, -1, 106},
        {"kind above 10 uses the title rule", {}, static_cast<emCommonInputType>(11), -1, 101},
        // A second source on an id in use would make lookups by id ambiguous: refused.
        {"second media player", {1009}, COMMON_INPUT_MEDIAPLAYER_MOVIE, -1, -1},
        {"second input on one port", {1004}, COMMON_INPUT_INPUT, 3, -1},
    };
    for (const auto& c : cases) {
        ProjectInputListManager list;
        for (int id : c.existing)
            list.getInputList()->push_back(makeInput(id, COMMON_INPUT_TITLE_IMAGE));
        ProjectInput* item = makeInput(-1, c.type, c.port);
        const int id = list.addInput(item, -1);
        EXPECT_EQ(id, c.expected) << c.what;
        if (id < 0)
            delete item; // refused items stay with the caller
    }
}

TEST_F(InputListTest, FullTitleRangeUsesFreeIdThenRefuses) {
    ProjectInputListManager list;
    for (int id = 101; id <= 199; ++id)
        if (id != 120)
            list.getInputList()->push_back(makeInput(id, COMMON_INPUT_TITLE_IMAGE));
    EXPECT_EQ(list.addInput(makeInput(-1, COMMON_INPUT_TITLE_IMAGE), -1), 120);
    EXPECT_EQ(list.addInput(makeInput(-1, COMMON_INPUT_TITLE_IMAGE), -1), 200);
    ProjectInput* third = makeInput(-1, COMMON_INPUT_TITLE_IMAGE);
    EXPECT_EQ(list.addInput(third, -1), -1);
    delete third;
    EXPECT_EQ(list.addInput(nullptr, -1), -1);
}

TEST_F(InputListTest, AddAndDeleteKeepTheOrderText) {
    ProjectInputListManager list;
    EXPECT_EQ(list.addInput(makeInput(-1, COMMON_INPUT_TITLE_IMAGE), -1), 101);
    EXPECT_EQ(list.getInputOrder(), "101,#");
    EXPECT_EQ(list.addInput(makeInput(-1, COMMON_INPUT_INPUT, 0), 101), 1001);
    EXPECT_EQ(list.addInput(makeInput(-1, COMMON_INPUT_TITLE_IMAGE), 101), 102);
    EXPECT_EQ(list.getInputOrder(), "101,102,1001,#");
    EXPECT_TRUE(list.deleteInput(101));
    EXPECT_EQ(list.getInputOrder(), "102,1001,#");
    EXPECT_FALSE(list.deleteInput(101));
    // An id missing from the order text: the record goes, the text stays, the result is false.
    list.setInputOrder("1001,#");
    EXPECT_FALSE(list.deleteInput(102));
    EXPECT_EQ(list.getInput(102), nullptr);
    EXPECT_EQ(list.getInputOrder(), "1001,#");
    EXPECT_EQ(list.getInputCount(), 1);
}

TEST_F(InputListTest, BFileRoundTripKeepsRecordsAndOrder) {
    {
        ProjectInputListManager list;
        EXPECT_FALSE(list.load(oldPath())); // neither file yet
        ProjectInput* in = makeInput(-1, COMMON_INPUT_INPUT, 2);
        in->setName(L"\u30ab\u30e1\u30e9 2");
        in->setThumbnailPath(L"thumb/cam2.png");
        list.addInput(in, -1);
        list.addInput(makeInput(-1, COMMON_INPUT_TITLE_IMAGE, -1, L"logo\u00e9/a"), 1003);
        ASSERT_TRUE(list.save());
    }
    ASSERT_TRUE(xmllintAccepts(bPath()));
    EXPECT_EQ(xp(bPath(), "string(//ProjectInputListManager/mInputOrder)"), "1003,101,#");
    EXPECT_EQ(xp(bPath(), "string(//mInput/count)"), "2");
    EXPECT_EQ(xp(bPath(), "string(//mInput/item[1]/mPortNum)"), "2");
    EXPECT_EQ(xp(bPath(), "name(//ProjectInputListManager/*[1])"), "mInputOrder");

    ProjectInputListManager back;
    ASSERT_TRUE(back.load(oldPath()));
    ASSERT_EQ(back.getInputCount(), 2);
    EXPECT_EQ(back.getInput(1003)->getName(), L"\u30ab\u30e1\u30e9 2");
    EXPECT_EQ(back.getInput(1003)->getThumbnailPath(), L"thumb/cam2.png");
    EXPECT_EQ(back.getInput(101)->getPath(), L"logo\u00e9/a");
    EXPECT_EQ(back.getInput(101)->getType(), COMMON_INPUT_TITLE_IMAGE);
    EXPECT_EQ(back.getInputOrder(), "1003,101,#");
}

TEST_F(InputListTest, OlderFileMigratesWithTypeDependentAttributes) {
    writeFile(oldPath(), R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <input ID="101" name="Pic" type="TitleImage" path="img/a" thumbnailPath="ignored" portNumber="9"/>
  <input ID="1004" name="Cam" type="input" portNumber="3" path="ignored"/>
  <input ID="1002" name="Bars" type="ColorBar" portNumber="1" thumbnailPath="bars.png"/>
  <input ID="1009" name="Clip" type="MediaplayerMovie" path="m.mp4" thumbnailPath="m.png" portNumber="0"/>
  <input ID="150" name="Odd" type="Whatever" path="p" thumbnailPath="t" portNumber="4"/>
  <inputOrder order="1004,101,1002,1009,150,#"/>
</root>
)");
    ProjectInputListManager list;
    ASSERT_TRUE(list.load(oldPath()));
    ASSERT_EQ(list.getInputCount(), 5);
    EXPECT_EQ(list.getInput(101)->getPath(), L"img/a");
    EXPECT_EQ(list.getInput(101)->getThumbnailPath(), L"");
    EXPECT_EQ(list.getInput(101)->getPortNum(), -1);
    EXPECT_EQ(list.getInput(1004)->getPortNum(), 3);
    EXPECT_EQ(list.getInput(1004)->getPath(), L"");
    EXPECT_EQ(list.getInput(1002)->getThumbnailPath(), L"bars.png");
    EXPECT_EQ(list.getInput(1009)->getType(), COMMON_INPUT_MEDIAPLAYER_MOVIE);
    EXPECT_EQ(list.getInput(1009)->getPath(), L"m.mp4");
    EXPECT_EQ(list.getInput(150)->getType(), COMMON_INPUT_UNKNOW);
    EXPECT_EQ(list.getInput(150)->getPath(), L"p");
    EXPECT_EQ(list.getInput(150)->getThumbnailPath(), L"t");
    EXPECT_EQ(list.getInput(150)->getPortNum(), 4);
    EXPECT_EQ(list.getInputOrder(), "1004,101,1002,1009,150,#");
    ASSERT_TRUE(xmllintAccepts(bPath()));
    EXPECT_EQ(xp(bPath(), "string(//mInput/count)"), "5");
}

TEST_F(InputListTest, OlderFileWithoutOrderElementLoadsEmpty) {
    writeFile(oldPath(), "<root><input ID=\"101\" name=\"x\" type=\"TitleImage\" path=\"a\"/></root>");
    ProjectInputListManager list;
    ASSERT_TRUE(list.load(oldPath()));
    EXPECT_EQ(list.getInputCount(), 0);
    EXPECT_EQ(xp(bPath(), "string(//mInput/count)"), "0");
}

TEST_F(InputListTest, FileNotFoundEntriesAreDroppedOrConverted) {
    writeFile(oldPath(), R"(<root>
  <input ID="101" name="gone" type="TitleImage" path=".FileNotFound"/>
  <input ID="1009" name="rec" type="MediaplayerRecording" path=".FileNotFound" thumbnailPath="r.png"/>
  <input ID="102" name="kept" type="TitleResource" path="res/b"/>
  <inputOrder order="101,1009,102,#"/>
</root>)");
    ProjectInputListManager list;
    ASSERT_TRUE(list.load(oldPath()));
    EXPECT_EQ(list.getInput(101), nullptr);
    ASSERT_NE(list.getInput(1009), nullptr);
    EXPECT_EQ(list.getInput(1009)->getPath(), L"");
    EXPECT_EQ(list.getInput(1009)->getType(), COMMON_INPUT_MEDIAPLAYER_MOVIE);
    EXPECT_EQ(list.getInputOrder(), "1009,102,#");
    // The filter also runs on B-file loads.
    list.getInput(102)->setPath(L".FileNotFound");
    ASSERT_TRUE(list.save());
    ProjectInputListManager again;
    ASSERT_TRUE(again.load(oldPath()));
    EXPECT_EQ(again.getInput(102), nullptr);
    EXPECT_EQ(again.getInputOrder(), "1009,#");
}

TEST_F(InputListTest, ReadableBFileWinsAndBrokenOneFallsBackWithoutLeftovers) {
    writeFile(oldPath(), "<root><input ID=\"105\" name=\"old\" type=\"TitleImage\" path=\"o\"/>"
                         "<inputOrder order=\"105,#\"/></root>");
    {
        ProjectInputListManager list;
        list.addInput(makeInput(-1, COMMON_INPUT_INPUT, 0), -1);
        list.addInput(makeInput(-1, COMMON_INPUT_INPUT, 1), -1);
        ASSERT_TRUE(list.load(oldPath())); // migrates: B file now holds 105
        list.getInput(105)->setName(L"from B");
        ASSERT_TRUE(list.save());
    }
    ProjectInputListManager list;
    ASSERT_TRUE(list.load(oldPath()));
    EXPECT_EQ(list.getInput(105)->getName(), L"from B");

    // A B file torn after its first record: the older file is read, and nothing of the torn file
    // stays beside it.
    std::string b = readFile(bPath());
    b.replace(b.find("from B"), 6, "TORN1");
    writeFile(bPath(), b.substr(0, b.find("</item>") + 7));
    ProjectInputListManager torn;
    ASSERT_TRUE(torn.load(oldPath()));
    ASSERT_EQ(torn.getInputCount(), 1);
    EXPECT_EQ(torn.getInput(105)->getName(), L"old");

    // Torn inside a record: the half-read record is neither kept nor leaked (checked under ASan).
    writeFile(bPath(), b.substr(0, b.find("TORN1") + 3));
    ProjectInputListManager insideItem;
    ASSERT_TRUE(insideItem.load(oldPath()));
    ASSERT_EQ(insideItem.getInputCount(), 1);
    EXPECT_EQ(insideItem.getInput(105)->getName(), L"old");
}

TEST_F(InputListTest, TitleLookupsCompareFullLibraryPaths) {
    ProjectInputListManager list;
    list.getInputList()->push_back(makeInput(101, COMMON_INPUT_TITLE_IMAGE, -1, L"a/b"));
    list.getInputList()->push_back(makeInput(102, COMMON_INPUT_TITLE_RESOURCE, -1, L"r.tt"));
    const std::wstring images = wide(base() + "/resources/TitleImages");
    const std::wstring resources = wide(base() + "/resources/TitleResources");
    EXPECT_EQ(list.getTitleImageID(images + L"/a/b"), 101);
    EXPECT_EQ(list.getTitleResoucreID(resources + L"/r.tt"), 102);
    EXPECT_EQ(list.getTitleImageID(images + L"/A/b"), -1);
    EXPECT_EQ(list.getTitleImageID(L""), 0);
    EXPECT_EQ(list.getTitleResoucreID(L""), 0);
}
