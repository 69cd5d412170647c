// The B-file layer: names, result codes, atomic replacement, reset before reads, migration and the
// archive form as an outside XML reader sees it.
#include "DataTestSupport.h"
#include "ProjectEffectPattern.h"
#include "ProjectSceneListManager.h"
#include "ProjectTransListManager.h"

#include <j4sys.h>

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <sys/stat.h>

using namespace datatest;
namespace fs = std::filesystem;

TEST(BSXMLName, DerivedFromTheOlderName) {
    const struct {
        const char* old;
        const char* b;
    } cases[] = {
        {"SceneList.xml", "SceneListB.xml"},
        {"/a/Logo1List.xml", "/a/Logo1ListB.xml"},
        {"Audio.txt", "AudioB.xml"},
        {"a.xml", "aB.xml"},
        {"a.xm", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BSXMLOldToBName(c.old), c.b) << c.old;
}

class BSXMLTest : public testing_support::TempRoot {
protected:
    std::string dir() const { return tempRoot.data().string() + "/res"; }
    std::string oldTrans() const { return dir() + "/Trans.xml"; }
    std::string bTrans() const { return dir() + "/TransB.xml"; }
    void SetUp() override { fs::create_directories(dir()); }
    void TearDown() override { j4sys_fault_write_after(-1); }

    static void addTrans(ProjectTransListManager& l, int id, const std::wstring& name) {
        auto* t = new ProjectTrans();
        t->setID(id);
        t->setName(name);
        t->setThumbnail(L"ProjectResource/t" + std::to_wstring(id) + L".png");
        t->setDetail(L"detail " + std::to_wstring(id));
        l.addTrans(t);
    }
    // Transitions 1..n written as the B file of a fresh list.
    void writeTransB(int n) {
        ProjectTransListManager l;
        for (int i = 1; i <= n; ++i)
            addTrans(l, i, L"T" + std::to_wstring(i));
        ASSERT_EQ(BSXMLWrite(bTrans(), l), 0);
    }
    static std::vector<std::string> tempFilesIn(const std::string& d) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(d))
            if (e.path().filename().string().rfind(".", 0) == 0)
                out.push_back(e.path().string());
        return out;
    }
};

TEST_F(BSXMLTest, WrittenFileIsWellFormedAndNamesTheClass) {
    writeTransB(2);
    EXPECT_TRUE(xmllintAccepts(bTrans()));
    EXPECT_EQ(xpath(bTrans(), "name(/boost_serialization/*[1])"), "ProjectTransListManager");
    EXPECT_EQ(xpath(bTrans(), "string(/boost_serialization/ProjectTransListManager/@version)"), "0");
    EXPECT_EQ(xpath(bTrans(), "string(//mTrans/count)"), "2");
    EXPECT_EQ(xpath(bTrans(), "string(//mTrans/item[2]/mName)"), "T2");
    struct stat st;
    ASSERT_EQ(stat(bTrans().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(BSXMLTest, MissingFileAndMissingFolderGiveMinusThreeAndCreateNothing) {
    ProjectTransListManager l;
    EXPECT_EQ(BSXMLRead(dir() + "/NoSuchB.xml", l), -3);
    EXPECT_EQ(BSXMLWrite(dir() + "/nofolder/TransB.xml", l), -3);
    EXPECT_FALSE(exists(dir() + "/nofolder"));
    EXPECT_EQ(BSXMLWrite("", l), -3);
    EXPECT_EQ(BSXMLWriteByOldName("a.xm", l), -3);
}

TEST_F(BSXMLTest, ForeignObjectElementFailsWithMinusTwo) {
    writeTransB(1);
    ProjectSceneListManager scenes;
    EXPECT_EQ(BSXMLRead(bTrans(), scenes), -2);
}

TEST_F(BSXMLTest, NewerClassVersionIsRefused) {
    writeTransB(1);
    std::string text = readFile(bTrans());
    const std::string from = "<ProjectTransListManager class_id=\"0\" tracking_level=\"0\" version=\"0\">";
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(),
                 "<ProjectTransListManager class_id=\"0\" tracking_level=\"0\" version=\"1\">");
    writeFile(bTrans(), text);
    ProjectTransListManager l;
    EXPECT_LT(BSXMLRead(bTrans(), l), 0);
    EXPECT_EQ(l.getTransCount(), 0);
}

// A write that fails part-way (the fault hook stops the writer after k bytes) leaves the previous
// file byte for byte and no temporary file.
TEST_F(BSXMLTest, FailedWriteLeavesPreviousFile) {
    writeTransB(1);
    const std::string before = readFile(bTrans());
    ProjectTransListManager l;
    for (int i = 1; i <= 5; ++i)
        addTrans(l, i, L"new");
    ASSERT_EQ(BSXMLWrite(dir() + "/probeB.xml", l), 0);
    const long full = static_cast<long>(readFile(dir() + "/probeB.xml").size());
    fs::remove(dir() + "/probeB.xml");
    for (long k : {0L, 1L, full / 2, full - 1}) {
        j4sys_fault_write_after(k);
        EXPECT_EQ(BSXMLWrite(bTrans(), l), -1) << k;
        j4sys_fault_write_after(-1);
        EXPECT_EQ(readFile(bTrans()), before) << k;
        EXPECT_TRUE(tempFilesIn(dir()).empty()) << k;
    }
    EXPECT_EQ(BSXMLWrite(bTrans(), l), 0);
    EXPECT_NE(readFile(bTrans()), before);
}

TEST_F(BSXMLTest, ReadResetsObjectAndKeepsUnserializedMembers) {
    writeTransB(2);
    ProjectTransListManager l;
    addTrans(l, 50, L"stale");
    ASSERT_EQ(BSXMLRead(bTrans(), l), 0);
    ASSERT_EQ(l.getTransCount(), 2);
    EXPECT_EQ(l.getTrans(50), nullptr);
    ASSERT_EQ(BSXMLRead(bTrans(), l), 0);
    EXPECT_EQ(l.getTransCount(), 2); // reading twice equals reading once

    // A failed read leaves the defaults, never the previous content.
    EXPECT_EQ(BSXMLRead(dir() + "/missingB.xml", l), -3);
    EXPECT_EQ(l.getTransCount(), 0);

    ProjectEffectPattern p;
    p.setFilePath(dir() + "/EffectPattern_01B.xml");
    p.setDefaultValue(1);
    ASSERT_TRUE(p.save());
    p.setDefaultValue(5);
    ASSERT_TRUE(p.load());
    EXPECT_EQ(p.getID(), 1);
    EXPECT_EQ(p.getFilePath(), dir() + "/EffectPattern_01B.xml"); // not serialized: kept
}

TEST_F(BSXMLTest, TruncatedFileReadsDefaultsOverlaidWithWhatCameBefore) {
    writeTransB(3);
    const std::string text = readFile(bTrans());
    writeFile(bTrans(), text.substr(0, text.find("<item", text.find("<item") + 1)));
    ProjectTransListManager l;
    EXPECT_EQ(BSXMLRead(bTrans(), l), -2);
    EXPECT_LE(l.getTransCount(), 1);
}

TEST_F(BSXMLTest, InvalidUtf8IsAnUnreadableFile) {
    writeTransB(1);
    std::string text = readFile(bTrans());
    text.replace(text.find("T1"), 2, "\xff\xfe");
    writeFile(bTrans(), text);
    ProjectTransListManager l;
    EXPECT_EQ(BSXMLRead(bTrans(), l), -3);
}

// Japanese and Chinese text survive byte for byte whatever the process locale says.
TEST_F(BSXMLTest, JapaneseTextRoundTripsByteForByteUnderCLocale) {
    const std::wstring name = L"\u30b7\u30fc\u30f3\u4e00\u2014\u4e2d\u6587";
    const std::string utf8 =
        "\xe3\x82\xb7\xe3\x83\xbc\xe3\x83\xb3\xe4\xb8\x80\xe2\x80\x94\xe4\xb8\xad\xe6\x96\x87";
    const std::string saved = setlocale(LC_ALL, nullptr);
    setlocale(LC_ALL, "C");
    ProjectTransListManager l;
    addTrans(l, 1, name);
    ASSERT_EQ(BSXMLWrite(bTrans(), l), 0);
    EXPECT_NE(readFile(bTrans()).find("<mName>" + utf8 + "</mName>"), std::string::npos);
    EXPECT_EQ(xpath(bTrans(), "string(//mTrans/item[1]/mName)"), utf8);
    ProjectTransListManager back;
    ASSERT_EQ(BSXMLRead(bTrans(), back), 0);
    ASSERT_NE(back.getTrans(1), nullptr);
    EXPECT_EQ(back.getTrans(1)->getName(), name);
    setlocale(LC_ALL, saved.c_str());
}

TEST_F(BSXMLTest, ValidBFileIsReadAndOlderFileLeftAlone) {
    writeTransB(2);
    const std::string older = "<?xml version=\"1.0\"?><root><trans ID=\"9\" name=\"old\"/></root>";
    writeFile(oldTrans(), older);
    ProjectTransListManager l;
    EXPECT_TRUE(l.load(oldTrans()));
    EXPECT_EQ(l.getTransCount(), 2);
    EXPECT_EQ(l.getTrans(9), nullptr);
    EXPECT_EQ(readFile(oldTrans()), older);
}

// A B file cut in the middle falls back to the older file; nothing of the torn half stays, and the
// B file is rewritten from the older data.
TEST_F(BSXMLTest, TornBFileFallsBackToOlderFile) {
    writeTransB(3);
    const std::string text = readFile(bTrans());
    writeFile(bTrans(), text.substr(0, text.size() / 2));
    const std::string older =
        "<?xml version=\"1.0\"?><root><trans ID=\"7\" path=\"p7\" name=\"seven\" detail=\"d\"/></root>";
    writeFile(oldTrans(), older);
    ProjectTransListManager l;
    EXPECT_TRUE(l.load(oldTrans()));
    EXPECT_EQ(l.getTransCount(), 1);
    ASSERT_NE(l.getTrans(7), nullptr);
    EXPECT_EQ(l.getTrans(1), nullptr);
    EXPECT_EQ(readFile(oldTrans()), older);
    EXPECT_TRUE(xmllintAccepts(bTrans()));
    EXPECT_EQ(xpath(bTrans(), "string(//mTrans/item[1]/mName)"), "seven");
}

// Without an older file a torn B file is a failed load; it is not replaced by an empty list.
TEST_F(BSXMLTest, TornBFileWithoutOlderFileFailsAndStays) {
    writeTransB(3);
    const std::string text = readFile(bTrans());
    const std::string torn = text.substr(0, text.size() / 2);
    writeFile(bTrans(), torn);
    ProjectTransListManager l;
    EXPECT_FALSE(l.load(oldTrans()));
    EXPECT_EQ(readFile(bTrans()), torn);
    EXPECT_FALSE(exists(oldTrans()));
}

TEST_F(BSXMLTest, NeitherFileIsAFailureAndCreatesNothing) {
    const std::string folder = tempRoot.data().string() + "/proj/ProjectResource";
    ProjectTransListManager l;
    EXPECT_FALSE(l.load(folder + "/Trans.xml"));
    EXPECT_FALSE(exists(folder));
    EXPECT_EQ(BSXMLLoadByOldName(folder + "/Trans.xml", l), -3);
    // A name of four characters: the empty B name fails to read, the older reader finds nothing.
    EXPECT_EQ(BSXMLLoadByOldName("a.xm", l), -3);
}

TEST_F(BSXMLTest, FailuresAreLoggedWithCode446) {
    LogCapture log;
    ProjectTransListManager l;
    EXPECT_EQ(BSXMLRead(dir() + "/missingB.xml", l), -3);
    bool found = false;
    for (const auto& line : log.lines())
        if (line.text.find(" 446: file:" + dir() + "/missingB.xml:") != std::string::npos &&
            line.priority == 3)
            found = true;
    EXPECT_TRUE(found);
}

// The first start after a factory set: no B file yet, the older file there. The list comes from the older
// file and the B file is written, with no error or warning line: a B file not there yet is no failure.
// A direct read of a missing B file still logs its failure.
TEST_F(BSXMLTest, AFirstStartMigratesFromTheOlderFileWithoutAnErrorLine) {
    LogCapture log;
    writeFile(
        oldTrans(),
        "<?xml version=\"1.0\"?><root><trans ID=\"7\" path=\"p7\" name=\"seven\" detail=\"d\"/></root>");
    ProjectTransListManager l;
    EXPECT_EQ(BSXMLLoadByOldName(oldTrans(), l), 0);
    ASSERT_NE(l.getTrans(7), nullptr);
    EXPECT_EQ(xpath(bTrans(), "string(//mTrans/item[1]/mName)"), "seven");
    for (const auto& line : log.lines())
        EXPECT_GT(line.priority, 4) << line.text;
    ProjectTransListManager again;
    EXPECT_EQ(BSXMLRead(dir() + "/missingB.xml", again), -3);
    EXPECT_FALSE(log.lines().empty());
}

// A file cut inside an item: the item that did not finish loading is neither kept nor leaked (the
// sanitizer build checks the latter), for a vector and for a map of owned pointers.
TEST_F(BSXMLTest, ItemCutInTheMiddleIsDroppedWhole) {
    writeTransB(3);
    std::string text = readFile(bTrans());
    writeFile(bTrans(), text.substr(0, text.find("<mName>T2")));
    ProjectTransListManager l;
    EXPECT_EQ(BSXMLRead(bTrans(), l), -2);
    EXPECT_EQ(l.getTransCount(), 1);
    EXPECT_NE(l.getTrans(1), nullptr);
    EXPECT_EQ(l.getTrans(2), nullptr);

    ProjectSceneListManager scenes;
    for (int id : {1, 2}) {
        auto* s = new ProjectScene();
        s->setID(id);
        scenes.addScene(s);
    }
    const std::string path = dir() + "/SceneListB.xml";
    ASSERT_EQ(BSXMLWrite(path, scenes), 0);
    text = readFile(path);
    writeFile(path, text.substr(0, text.find("<mTrans>", text.find("<first>2</first>"))));
    ProjectSceneListManager back;
    EXPECT_EQ(BSXMLRead(path, back), -2);
    EXPECT_EQ(back.getSceneCount(), 1);
    EXPECT_NE(back.getScene(1), nullptr);
}
