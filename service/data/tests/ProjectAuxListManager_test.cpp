// AUX list: id rules, order text, ".FileNotFound" filter, B file and older-file migration.
#include "ProjectAuxListManager.h"
#include "ProjectModelRoot.h"

#include <gtest/gtest.h>

using namespace datatest;
using namespace SceneCommonDefine;

namespace {

ProjectAux* makeAux(int id, AUXTYPE type, int inputId = -1, const std::wstring& path = L"") {
    auto* a = new ProjectAux;
    a->setID(id);
    a->setType(type);
    a->setInputID(inputId);
    a->setPath(path);
    return a;
}

} // namespace

class AuxListTest : public ProjectModelRoot {
protected:
    std::string oldPath() const { return resources() + "/AuxList.xml"; }
    std::string bPath() const { return resources() + "/AuxListB.xml"; }
};

TEST_F(AuxListTest, NewIdsFollowTheSourceKind) {
    struct Case {
        const char* what;
        std::vector<int> existing; // in vector order
        AUXTYPE type;
        int inputId;
        int expected;
    } cases[] = {
        {"empty list, PGM", {}, AUX_PGM, -1, 101},
        {"follows the largest", {101, 103}, AUX_CLEAN, -1, 104},
        {"fixed kind met: lowest free", {101, 103, 2003}, AUX_CLEAN, -1, 102},
        {"walk stops at the first fixed id", {101, 2003, 150}, AUX_TITLEIMAGE, -1, 102},
        {"largest 199: lowest free", {101, 199}, AUX_TITLERESOURCE, -1, 102},
        {"video input 2", {101}, AUX_INPUT, 2, 2003},
        {"colour bar 0", {}, AUX_COLORBAR, 0, 2001},
        {"black 5", {}, AUX_BLACK, 5, 2006},
        {"media player recording", {}, AUX_MEDIAPLAYER_RECORDING, -1, 2009},
        {"media player still", {101}, AUX_MEDIAPLAYER_STILL_IMAGE, -1, 2009},
        {"unknown kind", {}, static_cast<AUXTYPE>(0), -1, 101},
        {"second media player refused", {2009}, AUX_MEDIAPLAYER_MOVIE, -1, -1},
        {"second source of input 2 refused", {2003}, AUX_INPUT, 2, -1},
    };
    for (const auto& c : cases) {
        ProjectAuxListManager list;
        for (int id : c.existing)
            list.getAuxList()->push_back(makeAux(id, id > 2000 ? AUX_INPUT : AUX_PGM));
        ProjectAux* item = makeAux(-1, c.type, c.inputId);
        const int id = list.addAux(item, -1);
        EXPECT_EQ(id, c.expected) << c.what;
        if (id < 0)
            delete item;
    }
}

TEST_F(AuxListTest, FullRangeAfterFixedIdIsRefusedNotDuplicated) {
    ProjectAuxListManager list;
    list.getAuxList()->push_back(makeAux(2003, AUX_INPUT, 2));
    for (int id = 101; id <= 199; ++id)
        list.getAuxList()->push_back(makeAux(id, AUX_PGM));
    // The rule gives the largest seen plus one (2004); that is free here.
    EXPECT_EQ(list.addAux(makeAux(-1, AUX_CLEAN), -1), 2004);
    ProjectAux* again = makeAux(-1, AUX_CLEAN);
    EXPECT_EQ(list.addAux(again, -1), -1);
    delete again;
    EXPECT_EQ(list.addAux(nullptr, 3), -1);
}

TEST_F(AuxListTest, OrderTextAndDelete) {
    ProjectAuxListManager list;
    list.setAuxOrder("#");
    EXPECT_EQ(list.addAux(makeAux(-1, AUX_PGM), -1), 101);
    EXPECT_EQ(list.getAuxOrder(), "101,#");
    EXPECT_EQ(list.addAux(makeAux(-1, AUX_INPUT, 0), 101), 2001);
    EXPECT_EQ(list.addAux(makeAux(-1, AUX_CLEAN), 101), 102);
    EXPECT_EQ(list.getAuxOrder(), "101,102,2001,#");
    EXPECT_TRUE(list.deleteAux(102));
    EXPECT_EQ(list.getAuxOrder(), "101,2001,#");
    EXPECT_FALSE(list.deleteAux(555));
    list.setAuxOrder("2001,#");
    EXPECT_FALSE(list.deleteAux(101));
    EXPECT_EQ(list.getAux(101), nullptr);
    EXPECT_EQ(list.getAuxCount(), 1);
}

TEST_F(AuxListTest, OlderFileMigratesAndFiltersMissingFiles) {
    writeFile(oldPath(), R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <aux ID="101" name="Programme" type="PGM" inputID="0" path="" thumbnailPath="pgm.png" isLock="true" isAnimate="false"/>
  <aux ID="2003" name="Cam 2" type="INPUT" inputID="2" path="" thumbnailPath="" isLock="TRUE" isAnimate="true"/>
  <aux ID="102" name="Pic" type="TITLEIMAGE" inputID="0" path=".FileNotFound" thumbnailPath="" isLock="false" isAnimate="false"/>
  <aux ID="2009" name="Rec" type="MEDIAPLAYER_RECORDING" path=".FileNotFound"/>
  <aux ID="103" name="Odd" type="pgm"/>
  <auxOrder order="2003,101,102,2009,103,#"/>
</root>
)");
    ProjectAuxListManager list;
    ASSERT_TRUE(list.load(oldPath()));
    ASSERT_EQ(list.getAuxCount(), 4);
    EXPECT_EQ(list.getAux(101)->getName(), L"Programme");
    EXPECT_TRUE(list.getAux(101)->getIsLock());
    EXPECT_EQ(list.getAux(101)->getThumbnailPath(), L"pgm.png");
    EXPECT_FALSE(list.getAux(2003)->getIsLock()); // only exactly "true" counts
    EXPECT_TRUE(list.getAux(2003)->getIsAnimate());
    EXPECT_EQ(list.getAux(2003)->getInputID(), 2);
    EXPECT_EQ(list.getAux(2003)->getType(), AUX_INPUT);
    EXPECT_EQ(list.getAux(102), nullptr);
    EXPECT_EQ(list.getAux(2009)->getType(), AUX_MEDIAPLAYER_MOVIE);
    EXPECT_EQ(list.getAux(2009)->getPath(), L"");
    EXPECT_EQ(list.getAux(103)->getType(), 0);
    EXPECT_FALSE(list.getAux(103)->getIsLock());
    EXPECT_EQ(list.getAuxOrder(), "2003,101,2009,103,#");

    ASSERT_TRUE(xmllintAccepts(bPath()));
    EXPECT_EQ(xp(bPath(), "name(//ProjectAuxListManager/*[1])"), "mAux");
    EXPECT_EQ(xp(bPath(), "string(//ProjectAuxListManager/mAuxOrder)"), "2003,101,2009,103,#");
    EXPECT_EQ(xp(bPath(), "string(//mAux/count)"), "4");

    ProjectAuxListManager back;
    ASSERT_TRUE(back.load(oldPath()));
    EXPECT_EQ(back.getAuxCount(), 4);
    EXPECT_TRUE(back.getAux(101)->getIsLock());
    EXPECT_EQ(back.getAuxOrder(), "2003,101,2009,103,#");
}

TEST_F(AuxListTest, OlderFileWithoutOrderKeepsRecords) {
    writeFile(
        oldPath(),
        "<root><aux ID=\"101\" name=\"a\" type=\"CLEAN\"/><aux ID=\"104\" name=\"b\" type=\"PGM\"/></root>");
    ProjectAuxListManager list;
    ASSERT_TRUE(list.load(oldPath()));
    EXPECT_EQ(list.getAuxCount(), 2);
    EXPECT_EQ(list.getAuxOrder(), "");
}

TEST_F(AuxListTest, MissingOlderFileIsCreatedEmptyAndLoadFails) {
    ProjectAuxListManager list;
    const std::string deep = tempRoot.data().string() + "/other/ProjectResource/AuxList.xml";
    EXPECT_FALSE(list.load(deep));
    ASSERT_TRUE(exists(deep));
    EXPECT_TRUE(xmllintAccepts(deep));
    EXPECT_EQ(xp(deep, "name(/*)"), "root");
    EXPECT_FALSE(exists(tempRoot.data().string() + "/other/ProjectResource/AuxListB.xml"));
    // The next load reads the empty older file.
    EXPECT_TRUE(list.load(deep));
    EXPECT_EQ(list.getAuxCount(), 0);
}

TEST_F(AuxListTest, PathLookups) {
    ProjectAuxListManager list;
    EXPECT_EQ(list.getImageIDByPath(L""), -1);
    list.getAuxList()->push_back(makeAux(101, AUX_TITLEIMAGE, -1, L"x/y"));
    list.getAuxList()->push_back(makeAux(102, AUX_TITLERESOURCE, -1, L"r.tt"));
    EXPECT_EQ(list.getImageIDByPath(wide(base() + "/resources/TitleImages/x/y")), 101);
    EXPECT_EQ(list.getResourceIDByPath(wide(base() + "/resources/TitleResources/r.tt")), 102);
    EXPECT_EQ(list.getResourceIDByPath(wide(base() + "/resources/TitleResources/R.tt")), -1);
}
