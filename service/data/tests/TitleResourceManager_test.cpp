// The titler archive library on a temporary title resources folder: folder ids, titles of a folder
// as records, detail lines, lookups by path, renames; and the key values written back through the
// archive manager.
#include "DataTitle.h"
#include "ProjectModelRoot.h"
#include "TitleArchiveProps.h"
#include "TitleResourceManager.h"

#include <titlemodel/ArchiveManager.h>
#include <titlemodel/TitleParser.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

class TitleResources : public ProjectModelRoot {
protected:
    void SetUp() override {
        ProjectModelRoot::SetUp();
        fs::create_directories(root());
    }
    void TearDown() override {
        IArchiveManager::cleanUp();
        ProjectModelRoot::TearDown();
    }
    std::string root() const { return base() + "/resources/TitleResources"; }
    // A title with the given text objects (id, text) and thumbnails; listed in the folder's order
    // file in the order of creation when ordered is set.
    void title(const std::string& folder, const std::string& file,
               std::vector<std::pair<int, std::string>> texts, bool withBlack = true) {
        Archive a;
        a.setPath(root() + "/" + folder + "/" + file);
        a.setThumbnailBig("big.png");
        a.setThumbnailBlack(withBlack ? "black.png" : "");
        a.setThumbnailMiddle("mid.png");
        a.setThumbnailSmall("small.png");
        a.setClip("12.5");
        std::vector<TText*> objects;
        for (auto& [id, text] : texts) {
            TText* t = new TText;
            t->setTextObjectID(id);
            t->setText(text);
            t->setTextItems({new TextStyle});
            objects.push_back(t);
        }
        a.setText(objects);
        fs::create_directories(root() + "/" + folder);
        ASSERT_EQ(1, TitleParser().writeOneTitle(&a));
    }
    void order(const std::string& folder, const std::vector<std::string>& files) {
        std::vector<ArchiveOrder> orders(files.size());
        for (size_t i = 0; i < files.size(); ++i)
            orders[i].setArchivePath(files[i]);
        ASSERT_EQ(1, TitleParser().writeFileOrderInFolder(root() + "/" + folder, orders));
    }
    // The folder ids as the library gives them, by name.
    std::map<std::wstring, int> folderIds(TitleResourceManager& m) {
        std::map<std::wstring, int> out;
        for (auto& [id, f] : *m.getFolderList())
            out[f->name] = id;
        return out;
    }
};

TEST_F(TitleResources, FolderIdsInListingOrderWithoutSvn) {
    for (const char* f : {"news", ".svn", "sport"})
        fs::create_directories(root() + "/" + f);
    datatest::writeFile(root() + "/loose.xml", "x");
    std::map<std::wstring, int> expected;
    int id = 100000;
    for (const auto& e : fs::directory_iterator(root()))
        if (e.is_directory() && e.path().filename() != ".svn") {
            expected[wide(e.path().filename().string())] = id;
            id += 10000;
        }
    TitleResourceManager m;
    ASSERT_TRUE(m.initialize());
    EXPECT_EQ(expected, folderIds(m));
    for (auto& [id, f] : *m.getFolderList()) {
        EXPECT_EQ(wide(root()) + L"/" + f->name, f->path);
        EXPECT_GT(f->year, 2000);
    }
}

TEST_F(TitleResources, TitlesOfAFolderInTheirOrder) {
    title("news", "c.xml", {{1, "third"}});
    title("news", "a.xml", {{1, "first"}});
    title("news", "b.xml", {{1, "second"}});
    order("news", {"a.xml", "b.xml", "c.xml"});
    datatest::writeFile(root() + "/news/big.png", std::string(4000, 'x'));
    datatest::writeFile(root() + "/news/small.png", std::string(1500, 'x'));
    TitleResourceManager m;
    ASSERT_TRUE(m.initialize());
    const int f = folderIds(m).at(L"news");
    std::map<int, DataTitle*>* titles = m.getTitlerList(f);
    ASSERT_NE(nullptr, titles);
    ASSERT_EQ(3u, titles->size());
    const wchar_t* names[] = {L"01", L"02", L"03"};
    const wchar_t* details[] = {L"first\n", L"second\n", L"third\n"};
    int k = 0;
    for (auto& [id, t] : *titles) {
        EXPECT_EQ(f + 1 + k, id);
        EXPECT_EQ(names[k], t->getName());
        EXPECT_EQ(details[k], t->getDetail());
        EXPECT_EQ(-1, t->getID());
        ++k;
    }
    DataTitle* first = titles->at(f + 1);
    const std::wstring dir = wide(root() + "/news/");
    EXPECT_EQ(dir + L"big.png", first->getPath());
    EXPECT_EQ(dir + L"black.png", first->getThumbnailPath());
    EXPECT_EQ(dir + L"mid.png", first->getMiddleImagePath());
    EXPECT_EQ(dir + L"small.png", first->getThumbnailAlphaPath());
    EXPECT_EQ(dir + L"a.xml", first->getXmlPath());
    EXPECT_EQ(12.5f, first->getClip());
    EXPECT_EQ(100.0f, first->getDensity());
    EXPECT_EQ(4 + 1, first->getSize());
    EXPECT_GT(first->getYear(), 2000) << "from the small thumbnail";
    EXPECT_EQ(L"", first->getFolderPath());
}

TEST_F(TitleResources, TwelveTitlesAreNumberedWithTwoDigits) {
    std::vector<std::string> files;
    for (int i = 1; i <= 12; ++i) {
        files.push_back("t" + std::to_string(i) + ".xml");
        title("many", files.back(), {{1, "x"}});
    }
    order("many", files);
    TitleResourceManager m;
    ASSERT_TRUE(m.initialize());
    std::vector<std::wstring> names;
    for (auto& [id, t] : *m.getTitlerList(100000))
        names.push_back(t->getName());
    ASSERT_EQ(12u, names.size());
    EXPECT_EQ(L"09", names[8]);
    EXPECT_EQ(L"10", names[9]);
    EXPECT_EQ(L"12", names[11]);
}

TEST_F(TitleResources, DetailLinesOfTextIdsOneToFour) {
    title("news", "a.xml", {{5, "hidden"}, {4, "line one\nline two"}, {2, "first"}, {0, "zero"}}, false);
    order("news", {"a.xml"});
    TitleResourceManager m;
    ASSERT_TRUE(m.initialize());
    DataTitle* t = m.getTitlerList(100000)->at(100001);
    EXPECT_EQ(L"first\nline one line two\n", t->getDetail());
    EXPECT_EQ(wide(root() + "/"), t->getThumbnailPath()) << "no black thumbnail name";
}

TEST_F(TitleResources, ListingsReplaceEachOther) {
    title("news", "a.xml", {{1, "x"}});
    order("news", {"a.xml"});
    fs::create_directories(root() + "/empty");
    TitleResourceManager m;
    ASSERT_TRUE(m.initialize());
    const auto ids = folderIds(m);
    std::map<int, DataTitle*>* list = m.getTitlerList(ids.at(L"news"));
    ASSERT_EQ(1u, list->size());
    EXPECT_EQ(nullptr, m.getTitlerList(123));
    EXPECT_TRUE(list->empty()) << "the previous titles are gone";
    std::map<int, DataTitle*>* empty = m.getTitlerList(ids.at(L"empty"));
    ASSERT_NE(nullptr, empty);
    EXPECT_TRUE(empty->empty()) << "no order file: no titles";
}

TEST_F(TitleResources, LookupByPathReusesOneRecord) {
    title("news", "a.xml", {{1, "a"}});
    title("news", "b.xml", {{1, "b"}});
    order("news", {"a.xml"});
    TitleResourceManager m;
    ASSERT_TRUE(m.initialize());
    EXPECT_EQ(nullptr, m.getTitle(L"news/none.xml"));
    DataTitle* a = m.getTitle(L"news/a.xml");
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(L"01", a->getName());
    EXPECT_EQ(L"a\n", a->getDetail());
    DataTitle* b = m.getTitle(L"news/b.xml");
    EXPECT_EQ(a, b);
    EXPECT_EQ(L"-1", b->getName()) << "not in the order file";
    EXPECT_EQ(L"b\n", b->getDetail());
    ITitleLibrary* library = &m;
    EXPECT_EQ(wide(root() + "/news/mid.png"), library->getTitle(L"news/a.xml")->getMiddleImagePath());
}

TEST_F(TitleResources, RenameAndForget) {
    fs::create_directories(root() + "/news");
    fs::create_directories(root() + "/sport");
    TitleResourceManager m;
    ASSERT_TRUE(m.initialize());
    const auto ids = folderIds(m);
    const int news = ids.at(L"news");
    EXPECT_FALSE(m.rename(news, L"sport")) << "an existing folder is never replaced";
    for (const wchar_t* bad : {L"", L".", L"..", L"a/b", L"x\n"})
        EXPECT_FALSE(m.rename(news, bad));
    EXPECT_EQ(L"news", m.getFolderList()->at(news)->name);
    EXPECT_TRUE(fs::exists(root() + "/news"));
    EXPECT_FALSE(m.rename(1, L"other"));

    ASSERT_TRUE(m.rename(news, L"\u65b0\u95fb"));
    EXPECT_EQ(L"\u65b0\u95fb", m.getFolderList()->at(news)->name);
    EXPECT_EQ(wide(root()) + L"/\u65b0\u95fb", m.getFolderList()->at(news)->path);
    EXPECT_TRUE(fs::exists(root() + "/\xe6\x96\xb0\xe9\x97\xbb"));

    EXPECT_TRUE(m.deleteFolder(news));
    EXPECT_FALSE(m.deleteFolder(news));
    EXPECT_TRUE(fs::exists(root() + "/\xe6\x96\xb0\xe9\x97\xbb")) << "forgetting removes no file";
    EXPECT_EQ(1u, m.getFolderList()->size());
}

TEST_F(TitleResources, FixedAnswersOfTheImportRequests) {
    TitleResourceManager m;
    ASSERT_TRUE(m.initialize());
    _tagCreatFolderInfo info;
    EXPECT_TRUE(m.creatTitlerFolder(L"x", info));
    EXPECT_EQ(1, info.iResult);
    EXPECT_TRUE(m.checkImportTitlerFolder(L"/x"));
    EXPECT_EQ(0, m.getImportTitlerCount(L"/x"));
    EXPECT_TRUE(m.getImportTitlerSourcePath(L"/x")->empty());
    EXPECT_FALSE(fs::exists(root() + "/x"));
}

TEST_F(TitleResources, KeyValuesGoIntoTheTitleFile) {
    title("news", "a.xml", {{1, "a"}});
    TitleArchiveProps props;
    ITitleArchiveProps* seam = &props;
    const std::string path = root() + "/news/a.xml";
    EXPECT_EQ(1, seam->modifyProp(KeyDefine::TITLE_PROP_GAIN, path, "45"));
    EXPECT_EQ(0, seam->modifyProp(KeyDefine::TITLE_PROP_GAIN, root() + "/news/none.xml", "45"));
    EXPECT_EQ("45", xp(path, "string(/manifest/@gain)"));
    EXPECT_EQ("12.5", xp(path, "string(/manifest/@clip)"));
}
