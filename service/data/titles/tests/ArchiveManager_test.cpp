// The title archive manager on a temporary title root: folders, titles in order, single titles,
// order files rebuilt, and the titler's last-used paths.
#include "TitleTestRoot.h"

#include <titlemodel/ArchiveManager.h>
#include <titlemodel/LastSettingParser.h>
#include <titlemodel/TitleParser.h>

#include <cmnfw/ILogManager.h>
#include <j4sys_capture/LogCapture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

namespace {

const char kHead[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

std::string fileName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// The folder's entries in the order the file system lists them.
Names listed(const std::string& folder) {
    Names out;
    for (const auto& e : fs::directory_iterator(folder))
        out.push_back(e.path().filename().string());
    return out;
}

} // namespace

class ArchiveManagerTest : public TitleTestRoot {
protected:
    IArchiveManager* am() { return IArchiveManager::getInstance(); }
    // A title file with one text object; pictures as given.
    void title(const std::string& path, const std::string& pictures = "") {
        write(path, std::string(kHead) + "<manifest type=\"archive\" " + pictures +
                        "><meta-bg/><meta-text content-count=\"1\"><content text=\"" + fileName(path) +
                        "\"><text-item text=\"x\"/></content></meta-text></manifest>");
    }
    void order(const std::string& folder, const Names& files) {
        std::vector<ArchiveOrder> orders(files.size());
        for (size_t i = 0; i < files.size(); ++i) {
            orders[i].setArchiveIndex(int(i));
            orders[i].setArchivePath(files[i]);
        }
        ASSERT_EQ(1, am()->setArchivesSortUnderFolder(folder, orders));
    }
    Names names(std::vector<Archive*> archives) {
        Names out;
        for (Archive* a : archives) {
            out.push_back(a->getName() + ":" + a->getOrder());
            delete a;
        }
        return out;
    }
    Names orderFiles(const std::string& folder) {
        Names out;
        for (ArchiveOrder* o : am()->getArchivesSortUnderFolder(folder)) {
            out.push_back(std::to_string(o->getArchiveIndex()) + ":" + o->getArchivePath());
            delete o;
        }
        return out;
    }
};

TEST_F(ArchiveManagerTest, TitleFoldersSkipHiddenOnesInListingOrder) {
    fs::create_directories(titles() + "/news");
    fs::create_directories(titles() + "/.svn");
    fs::create_directories(titles() + "/sport");
    write(titles() + "/loose.xml", "x");
    Names expected;
    for (const std::string& n : listed(titles()))
        if (n[0] != '.' && fs::is_directory(titles() + "/" + n))
            expected.push_back(titles() + "/" + n);
    ASSERT_EQ(2u, expected.size());
    EXPECT_EQ(expected, am()->getArchiveFolderList());
    EXPECT_EQ(titles(), am()->getTitleRootFolderPath());
}

TEST_F(ArchiveManagerTest, AllTitlesFolderByFolderInTheirOrder) {
    for (const char* f : {"one", "two"}) {
        const std::string folder = titles() + "/" + f;
        title(folder + "/x.xml");
        title(folder + "/y.xml");
        order(folder, {"y.xml", "x.xml"});
    }
    Names expected;
    for (const std::string& folder : am()->getArchiveFolderList())
        for (const char* n : {"/y.xml:1", "/x.xml:2"})
            expected.push_back(folder + n);
    Names all;
    for (Archive* a : am()->getAllArchives()) {
        all.push_back(a->getPath() + ":" + a->getOrder());
        delete a;
    }
    EXPECT_EQ(4u, all.size());
    EXPECT_EQ(expected, all);
}

struct LoadCase {
    const char* name;
    const char* file;
    int result;
    const char* order;
};

void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadArchive : public ArchiveManagerTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadArchive, TakesTheOrderFromTheOrderFile) {
    const std::string folder = titles() + "/news";
    for (const char* f : {"a.xml", "b.xml", "c.xml", "loose.xml"})
        title(folder + "/" + f);
    order(folder, {"a.xml", "b.xml", "c.xml", "gone.xml"});
    Archive a;
    EXPECT_EQ(GetParam().result, am()->loadArchive(folder + "/" + GetParam().file, &a));
    EXPECT_EQ(GetParam().order, a.getOrder());
    EXPECT_EQ("", a.getName());
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadArchive,
                         ::testing::Values(LoadCase{"Third", "c.xml", 1, "3"},
                                           LoadCase{"NotListed", "loose.xml", 1, "-1"},
                                           LoadCase{"MissingButListed", "gone.xml", 0, "4"}),
                         [](const ::testing::TestParamInfo<LoadCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ArchiveManagerTest, LoadWithoutArchiveOrFolder) {
    EXPECT_EQ(0, am()->loadArchive(titles() + "/x.xml", nullptr));
    Archive a;
    EXPECT_EQ(0, am()->loadArchive("nofolder.xml", &a));
}

TEST_F(ArchiveManagerTest, SaveWritesToTheArchivesOwnPath) {
    Archive a;
    a.setPath(titles() + "/news/own.xml");
    fs::create_directories(titles() + "/news");
    EXPECT_EQ(0, am()->saveArchive("", &a));
    EXPECT_EQ(0, am()->saveArchive("x", nullptr));
    EXPECT_EQ(1, am()->saveArchive(titles() + "/news/other.xml", &a));
    EXPECT_TRUE(exists(titles() + "/news/own.xml"));
    EXPECT_FALSE(exists(titles() + "/news/other.xml"));
    Archive noPath;
    EXPECT_EQ(0, static_cast<ArchiveManager*>(am())->saveArchive(&noPath));
}

TEST_F(ArchiveManagerTest, DeleteRemovesTheTitleAndItsOwnPicturesOnly) {
    const std::string folder = titles() + "/news";
    fs::create_directories(folder);
    for (const char* f : {"big.png", "small.png", "mid.png", "black.png", "bg.png"})
        write(folder + "/" + f, f);
    write(titles() + "/victim.png", "keep");
    write(tempRoot.root().string() + "/preset.png", "keep");
    title(folder + "/t.xml",
          "thumbnail-big=\"big.png\" thumbnail-small=\"small.png\" thumbnail-mid=\"mid.png\" "
          "thumbnail-black=\"black.png\"");
    // The background names of the file: one of the title's, one outside its folder, one preset.
    TitleParser().modifyAttributeValue(folder + "/t.xml", "x", "y");
    std::string text = read(folder + "/t.xml");
    text.replace(text.find("<meta-bg />"), 11,
                 "<meta-bg resource=\"bg.png\" resource-big=\"../victim.png\" />");
    write(folder + "/t.xml", text);
    title(folder + "/u.xml", "thumbnail-big=\"" + tempRoot.root().string() +
                                 "/preset.png\" thumbnail-small=\"..\" thumbnail-mid=\".order.xml\" "
                                 "thumbnail-black=\"\"");
    order(folder, {"t.xml", "u.xml"});

    EXPECT_EQ(1, am()->deleteArchive(folder + "/t.xml"));
    EXPECT_EQ((Names{".order.xml", "u.xml"}), [&] {
        Names n = listed(folder);
        std::sort(n.begin(), n.end());
        return n;
    }());
    const auto before = snapshot();
    EXPECT_EQ(1, am()->deleteArchive(folder + "/u.xml"));
    auto after = snapshot();
    after.emplace(folder + "/u.xml", before.at(folder + "/u.xml"));
    EXPECT_EQ(before, after) << "only the title file may go";
    EXPECT_EQ("keep", read(titles() + "/victim.png"));
    // The order entries stay; the listing skips the missing titles.
    EXPECT_EQ((Names{"0:t.xml", "1:u.xml"}), orderFiles(folder));
    EXPECT_TRUE(names(am()->getArchivesUnderFolder(folder)).empty());
}

TEST_F(ArchiveManagerTest, DeleteOfAnUnreadableTitleRemovesNothing) {
    const std::string folder = titles() + "/news";
    write(folder + "/bad.xml", "<manifest thumbnail-big=\"x.png\">");
    write(folder + "/x.png", "x");
    const auto before = snapshot();
    EXPECT_EQ(0, am()->deleteArchive(folder + "/bad.xml"));
    EXPECT_EQ(0, am()->deleteArchive(folder + "/none.xml"));
    EXPECT_EQ(before, snapshot());
}

TEST_F(ArchiveManagerTest, RebuiltOrderFileListsTheTitleFilesOnly) {
    const std::string folder = titles() + "/news";
    title(folder + "/a.xml");
    write(folder + "/c.xml.bak", "x");
    write(folder + "/notes.txt", "x");
    write(folder + "/.order.xml", "<manifest/>");
    ASSERT_EQ(1, am()->createNewOrderXML(folder));
    EXPECT_EQ((Names{"0:a.xml"}), orderFiles(folder));
    EXPECT_TRUE(xmllintAccepts(folder + "/.order.xml"));

    const std::string empty = titles() + "/empty";
    fs::create_directories(empty);
    ASSERT_EQ(1, am()->createNewOrderXML(empty));
    EXPECT_TRUE(orderFiles(empty).empty());
    EXPECT_NE(std::string::npos, read(empty + "/.order.xml").find("index-count=\"0\""));
    EXPECT_EQ(0, am()->setArchivesSortUnderFolder("", {}));
}

TEST_F(ArchiveManagerTest, KeyParametersThroughTheManager) {
    const std::string path = titles() + "/news/a.xml";
    title(path);
    EXPECT_EQ(1, am()->modifyProp(KeyDefine::TITLE_PROP_DENSITY, path, "42"));
    EXPECT_EQ(1, am()->modifyClip(path, "3"));
    Archive a;
    ASSERT_EQ(1, am()->loadArchive(path, &a));
    EXPECT_EQ("42", a.getDensity());
    EXPECT_EQ("3", a.getClip());
}

// ---- last-used paths ----

TEST_F(ArchiveManagerTest, LastPathsGoToTheSettingsFile) {
    const std::string file = settings() + "/TitlerLastPathSetting.xml";
    EXPECT_EQ("", am()->loadLastFolder());
    ASSERT_EQ(1, am()->saveLastFolder("/t/news"));
    EXPECT_EQ("manifest last-setting lastfolder=/t/news\n", run(std::string(PYTHON3) +
                                                                " -c \""
                                                                R"(
import sys, xml.etree.ElementTree as ET
r = ET.parse(sys.argv[1]).getroot()
print(r.tag, r.get('type'), ' '.join(c.tag + '=' + c.get('path') for c in r))
)"
                                                                "\" '" +
                                                                file + "'"));
    ASSERT_EQ(1, am()->saveLastArchive("/t/news/a.xml"));
    EXPECT_EQ("/t/news/a.xml", am()->loadLastArchive());
    EXPECT_EQ("/t/news", am()->loadLastFolder());
    EXPECT_TRUE(xmllintAccepts(file));
    const std::string text = read(file);
    EXPECT_LT(text.find("<lastfolder"), text.find("<lastarchive"));
}

struct SettingsCase {
    const char* name;
    const char* content; // nullptr: no file
    int saved;
    const char* folderAfter; // what loadLastFolder gives after saveLastArchive("/n")
};

void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.name;
}

class LastSettings : public ArchiveManagerTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(LastSettings, ExistingFiles) {
    const std::string file = settings() + "/TitlerLastPathSetting.xml";
    if (GetParam().content)
        write(file, GetParam().content);
    EXPECT_EQ(GetParam().saved, am()->saveLastArchive("/n"));
    EXPECT_EQ(GetParam().folderAfter, am()->loadLastFolder());
    EXPECT_EQ(GetParam().saved ? "/n" : "", am()->loadLastArchive());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LastSettings,
    ::testing::Values(SettingsCase{"NoFile", nullptr, 1, ""},
                      SettingsCase{"FolderWithoutPath",
                                   "<manifest type=\"last-setting\"><lastfolder other=\"x\"/></manifest>", 1,
                                   ""},
                      SettingsCase{"KeptBesideTheOtherKey",
                                   "<manifest type=\"last-setting\"><lastfolder path=\"/f\"/></manifest>", 1,
                                   "/f"},
                      SettingsCase{"AnyRootName", "<other><lastfolder path=\"/g\"/></other>", 1, "/g"},
                      SettingsCase{"BrokenFileReplaced", "<manifest><lastfolder path=\"/f\">", 1, ""}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

TEST_F(ArchiveManagerTest, LastSettingsInAGivenFolder) {
    const std::string folder = tempRoot.root().string() + "/templates";
    fs::create_directories(folder);
    LastSettingParser p(folder);
    EXPECT_EQ(folder + "/TitlerLastPathSetting.xml", p.filePath());
    EXPECT_EQ(1, p.editTempFile("lasttemplate", "name", "News 1"));
    EXPECT_EQ("News 1", LastSettingParser(folder).getTempAttribute("lasttemplate", "name"));
    EXPECT_EQ("", LastSettingParser(folder).getTempAttribute("lasttemplate", "path"));
}

TEST_F(ArchiveManagerTest, FailedSettingsWriteIsReported) {
    ASSERT_EQ(1, am()->saveLastFolder("/old"));
    const std::string file = settings() + "/TitlerLastPathSetting.xml";
    const std::string before = read(file);
    j4sys_fault_write_after(5);
    EXPECT_EQ(0, am()->saveLastFolder("/new"));
    j4sys_fault_write_after(-1);
    EXPECT_EQ(before, read(file));
}

// A title folder and a title named in Chinese, with the C locale: every path is UTF-8 bytes, and
// listing, load, save and the last-path file give them back unchanged.
TEST_F(ArchiveManagerTest, ChineseNamesRoundTripUnderTheCLocale) {
    const char* saved = getenv("LC_ALL");
    const std::string savedValue = saved ? saved : "";
    setenv("LC_ALL", "C", 1);
    setlocale(LC_ALL, "");
    const std::string folderName = "\xe6\x96\xb0\xe9\x97\xbb\xe6\xa0\x87\xe9\xa2\x98"; // 新闻标题
    const std::string titleName = "\xe4\xbb\x8a\xe6\x97\xa5\xe5\xa4\xb4\xe6\x9d\xa1";  // 今日头条
    const std::string folder = titles() + "/" + folderName;
    const std::string path = folder + "/" + titleName + ".xml";
    title(path, "thumbnail-small=\"" + titleName + ".png\"");
    ASSERT_EQ(1, am()->createNewOrderXML(folder));

    EXPECT_EQ((Names{folder}), am()->getArchiveFolderList());
    std::vector<Archive*> listedTitles = am()->getArchivesUnderFolder(folder);
    ASSERT_EQ(1u, listedTitles.size());
    std::unique_ptr<Archive> a(listedTitles[0]);
    EXPECT_EQ(titleName, a->getName());
    EXPECT_EQ(path, a->getPath());
    EXPECT_EQ(folder + "/" + titleName + ".png", a->getFullPathOfThumbnailSmall().toUtf8().toStdString());
    a->setClip("9");
    ASSERT_EQ(1, am()->saveArchive(a->getPath(), a.get()));
    Archive back;
    ASSERT_EQ(1, am()->loadArchive(path, &back));
    EXPECT_EQ("9", back.getClip());
    EXPECT_EQ("1", back.getOrder());
    EXPECT_EQ(titleName + ".png", back.getThumbnailSmall());
    ASSERT_EQ(1, am()->saveLastFolder(folder));
    ASSERT_EQ(1, am()->saveLastArchive(path));
    EXPECT_EQ(folder, am()->loadLastFolder());
    EXPECT_EQ(path, am()->loadLastArchive());
    EXPECT_NE(std::string::npos, read(settings() + "/TitlerLastPathSetting.xml").find(path));

    if (saved)
        setenv("LC_ALL", savedValue.c_str(), 1);
    else
        unsetenv("LC_ALL");
    setlocale(LC_ALL, "C");
}

// A folder whose order file is cut short still lists its titles: the order is rebuilt from them, the
// unreadable file kept aside byte for byte, and the new one read by xmllint and by Python. A folder
// without an order file lists nothing until it is rebuilt (as the titler does at its start); a folder
// with no title gets no order file; a whole order is never rebuilt.
TEST_F(ArchiveManagerTest, UnreadableOrderIsRebuiltFromTheTitlesAndKeptAside) {
    const std::string cut =
        std::string(kHead) +
        "<manifest type=\"order\" index-count=\"2\">\n    <index value=\"0\" file-path=\"a.xml\" />\n"
        "    <index value=\"1\" file-pa";
    struct Case {
        const char* name;
        const char* order; // nullptr: no order file
        bool keptAside;
    } cases[] = {{"cut", nullptr, true},
                 {"missing", nullptr, false},
                 {"not an order", "<x/>", true},
                 // Orders that parse but hold values out of range (every value the same, as a bad write
                 // or a hand's edit leaves it): their type is not this system's, so they are read as
                 // unreadable ones.
                 {"values -1",
                  "<manifest type=\"-1\" index-count=\"-1\"><index value=\"-1\" file-path=\"-1\"/></manifest>",
                  true},
                 {"values 2147483648",
                  "<manifest type=\"2147483648\" index-count=\"2147483648\">"
                  "<index value=\"2147483648\" file-path=\"2147483648\"/></manifest>",
                  true},
                 {"values empty", "<manifest type=\"\" index-count=\"\"><index value=\"\" file-path=\"\"/></manifest>",
                  true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = titles() + "/" + c.name;
        title(folder + "/a.xml");
        title(folder + "/b.xml");
        const std::string old = c.order ? std::string(c.order) : cut;
        if (c.keptAside)
            write(folder + "/.order.xml", old);
        if (!c.keptAside) {
            EXPECT_TRUE(names(am()->getArchivesUnderFolder(folder)).empty());
            EXPECT_FALSE(exists(folder + "/.order.xml"));
            ASSERT_EQ(1, am()->rebuildUnreadableOrder(folder));
        }
        Names got = names(am()->getArchivesUnderFolder(folder));
        std::sort(got.begin(), got.end());
        ASSERT_EQ(2u, got.size());
        EXPECT_EQ(0u, got[0].find("a:"));
        EXPECT_EQ(0u, got[1].find("b:"));
        EXPECT_TRUE(xmllintAccepts(folder + "/.order.xml"));
        int status = -1;
        const std::string out =
            run(std::string(PYTHON3) +
                    " -c 'import sys, xml.etree.ElementTree as E; "
                    "print(sorted(i.get(\"file-path\") for i in E.parse(sys.argv[1]).getroot()))' '" +
                    folder + "/.order.xml'",
                &status);
        EXPECT_EQ(0, status);
        EXPECT_EQ("['a.xml', 'b.xml']\n", out);
        Names aside;
        for (const std::string& n : listed(folder))
            if (n.rfind(".order.xml.broken-", 0) == 0)
                aside.push_back(n);
        ASSERT_EQ(c.keptAside ? 1u : 0u, aside.size());
        if (c.keptAside) {
            EXPECT_EQ(old, read(folder + "/" + aside[0]));
        }
    }
    const std::string whole = titles() + "/whole";
    title(whole + "/a.xml");
    title(whole + "/b.xml");
    order(whole, {"b.xml"});
    const std::string before = read(whole + "/.order.xml");
    EXPECT_EQ((Names{"b:1"}), names(am()->getArchivesUnderFolder(whole)));
    EXPECT_EQ(before, read(whole + "/.order.xml"));
    const std::string none = titles() + "/none";
    fs::create_directories(none);
    EXPECT_TRUE(names(am()->getArchivesUnderFolder(none)).empty());
    EXPECT_FALSE(exists(none + "/.order.xml"));
    // A folder without titles whose order cannot be read gets its empty order back, the damaged one
    // kept aside and said: nothing is lost, but the file is the operator's, and it did not read.
    const std::string emptied = titles() + "/emptied";
    fs::create_directories(emptied);
    write(emptied + "/.order.xml", "");
    INIT_LOGGING(L"titlemodel_tests");
    LogCapture log;
    EXPECT_TRUE(names(am()->getArchivesUnderFolder(emptied)).empty());
    EXPECT_TRUE(xmllintAccepts(emptied + "/.order.xml"));
    EXPECT_TRUE(log.contains("unreadable order file kept aside as " + emptied + "/.order.xml.broken-"));
    UNINIT_LOGGING();
}

// When the folder cannot be written the unreadable order stays where it is, and the titles present
// are still listed.
TEST_F(ArchiveManagerTest, UnwritableFolderListsItsTitlesWithoutAnOrder) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into a read-only folder";
    const std::string folder = titles() + "/locked";
    title(folder + "/a.xml");
    write(folder + "/.order.xml", "<manifest");
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ((Names{"a:1"}), names(am()->getArchivesUnderFolder(folder)));
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ("<manifest", read(folder + "/.order.xml"));
}
