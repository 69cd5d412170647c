// The transition list: its B file, migration from "Trans.xml", and the list operations.
#include "DataTestSupport.h"
#include "ProjectTransListManager.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace datatest;
namespace fs = std::filesystem;

class TransListTest : public testing_support::TempRoot {
protected:
    std::string dir() const { return tempRoot.data().string() + "/CurrentProject/ProjectResource"; }
    std::string oldPath() const { return dir() + "/Trans.xml"; }
    std::string bPath() const { return dir() + "/TransB.xml"; }
};

TEST_F(TransListTest, OlderFileReadsEveryEntryAsWritten) {
    const std::string older =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n"
        "  <trans ID=\"2\" path=\"ProjectResource/mix.png\" name=\"Mix\" detail=\"fade\"/>\n"
        "  <other ID=\"50\"/>\n"
        "  <trans ID=\"2\" path=\"dup.png\" name=\"Again\" detail=\"\"/>\n"
        "  <trans ID=\"12abc\" nmae=\"misspelled\" path=\"\xe3\x83\xaf.png\"/>\n"
        "  <trans ID=\"-3\"/>\n"
        "  <trans/>\n"
        "</root>\n";
    writeFile(oldPath(), older);
    ProjectTransListManager l;
    ASSERT_TRUE(l.load(oldPath()));
    ASSERT_EQ(l.getTransCount(), 5);
    ASSERT_NE(l.getTrans(2), nullptr);
    EXPECT_EQ(l.getTrans(2)->getName(), L"Mix"); // the first of the two
    EXPECT_EQ(l.getTrans(2)->getDetail(), L"fade");
    EXPECT_EQ(l.getTrans(2)->getThumbnail(), L"ProjectResource/mix.png");
    ASSERT_NE(l.getTrans(12), nullptr);
    EXPECT_EQ(l.getTrans(12)->getName(), L"");
    EXPECT_EQ(l.getTrans(12)->getThumbnail(), L"\u30ef.png");
    EXPECT_NE(l.getTrans(-3), nullptr);
    EXPECT_NE(l.getTrans(0), nullptr);
    EXPECT_EQ(l.getTrans(50), nullptr);
    EXPECT_EQ(readFile(oldPath()), older);

    // The B file was written at once and holds the same entries in the same order.
    EXPECT_TRUE(xmllintAccepts(bPath()));
    EXPECT_EQ(xpath(bPath(), "string(//mTrans/count)"), "5");
    EXPECT_EQ(xpath(bPath(), "string(//mTrans/item[2]/mName)"), "Again");
    fs::remove(oldPath());
    ProjectTransListManager again;
    ASSERT_TRUE(again.load(oldPath()));
    ASSERT_EQ(again.getTransCount(), 5);
    for (int id : {2, 12, -3, 0}) {
        ASSERT_NE(again.getTrans(id), nullptr) << id;
        EXPECT_EQ(again.getTrans(id)->getName(), l.getTrans(id)->getName());
        EXPECT_EQ(again.getTrans(id)->getThumbnail(), l.getTrans(id)->getThumbnail());
        EXPECT_EQ(again.getTrans(id)->getDetail(), l.getTrans(id)->getDetail());
    }
}

TEST_F(TransListTest, EmptyOlderFileGivesAnEmptyStoredList) {
    writeFile(oldPath(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root/>\n");
    ProjectTransListManager l;
    ASSERT_TRUE(l.load(oldPath()));
    EXPECT_EQ(l.getTransCount(), 0);
    EXPECT_EQ(xpath(bPath(), "string(//mTrans/count)"), "0");
}

TEST_F(TransListTest, NoFilesFailsAndCreatesNothing) {
    ProjectTransListManager l;
    EXPECT_FALSE(l.load(oldPath()));
    EXPECT_FALSE(exists(dir()));
}

TEST_F(TransListTest, StoredEntryOfNewerVersionMakesTheFileUnreadable) {
    writeFile(oldPath(), "<root><trans ID=\"4\" name=\"older\"/></root>");
    ProjectTransListManager l;
    ASSERT_TRUE(l.load(oldPath()));
    auto* t = new ProjectTrans();
    t->setID(8);
    t->setName(L"newer");
    l.addTrans(t);
    ASSERT_TRUE(l.save());
    std::string text = readFile(bPath());
    const size_t p = text.find("tracking_level=\"1\" version=\"0\"");
    ASSERT_NE(p, std::string::npos);
    text.replace(p, 30, "tracking_level=\"1\" version=\"1\"");
    writeFile(bPath(), text);
    ProjectTransListManager back;
    ASSERT_TRUE(back.load(oldPath())); // migrated again from Trans.xml
    EXPECT_EQ(back.getTransCount(), 1);
    EXPECT_NE(back.getTrans(4), nullptr);
}

// A null item in a stored vector (the archive's null-pointer form) never reaches the list.
TEST_F(TransListTest, NullItemInBFileIsDropped) {
    ProjectTransListManager l;
    writeFile(oldPath(), "<root><trans ID=\"1\"/><trans ID=\"2\"/></root>");
    ASSERT_TRUE(l.load(oldPath()));
    std::string text = readFile(bPath());
    const size_t start = text.find("<item class_id_reference");
    const size_t end = text.find("</item>", start) + 7;
    ASSERT_NE(start, std::string::npos);
    text.replace(start, end - start, "<item class_id=\"-1\"></item>");
    writeFile(bPath(), text);
    ProjectTransListManager back;
    ASSERT_TRUE(back.load(oldPath()));
    EXPECT_EQ(back.getTransCount(), 1);
    EXPECT_NE(back.getTrans(1), nullptr);
    EXPECT_EQ(back.getTrans(2), nullptr);
}

TEST_F(TransListTest, ListOperations) {
    ProjectTransListManager l;
    for (int id : {5, 1, 5, 3}) {
        auto* t = new ProjectTrans();
        t->setID(id);
        EXPECT_TRUE(l.addTrans(t));
    }
    EXPECT_TRUE(l.addTrans(nullptr));
    EXPECT_EQ(l.getTransCount(), 4);
    EXPECT_TRUE(l.deleteTrans(5));
    EXPECT_EQ(l.getTransCount(), 2);
    EXPECT_TRUE(l.deleteTrans(42));
    EXPECT_TRUE(l.sortTrans());
    EXPECT_EQ(l.getTrans(1)->getID(), 1);
    ProjectTransInfo_t info;
    info.strID = " 17x";
    ProjectTrans t;
    EXPECT_FALSE(l.setTransAttribute(nullptr, &t));
    EXPECT_FALSE(l.setTransAttribute(&info, nullptr));
    EXPECT_TRUE(l.setTransAttribute(&info, &t));
    EXPECT_EQ(t.getID(), 17);
}
