// The font library on temporary trees: the scan, imports over a listed font in another letter case,
// the id rule, the getters that read the file at every call, and the replaced font that waits aside
// until the caller's copy has ended.
#include "FontData.h"
#include "FontDataManager.h"
#include "LibraryRoot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>

namespace fs = std::filesystem;
using datatest::exists;
using datatest::readFile;
using datatest::writeFile;

namespace {

struct FontCase;

class FontLibrary : public LibraryRoot, public ::testing::WithParamInterface<FontCase> {
public:
    void SetUp() override {
        LibraryRoot::SetUp();
        fs::create_directories(fonts());
        library = std::make_unique<FontDataManager>();
    }
    void TearDown() override {
        library.reset();
        LibraryRoot::TearDown();
    }
    std::string font(const std::string& name) const { return fonts() + "/" + name; }
    // The names of the records in id order, each as "id:name".
    std::vector<std::string> records() {
        std::vector<std::string> out;
        for (auto& e : *library->getFontDataList())
            out.push_back(std::to_string(e.first) + ":" + narrow(e.second->getName()));
        return out;
    }
    struct Imported {
        std::wstring folder;
        int id = 0;
        bool exists = false;
    };
    Imported import(const std::string& name) {
        Imported r;
        library->import(wide(name), r.folder, r.id, r.exists);
        return r;
    }

    std::unique_ptr<FontDataManager> library;
};

struct FontCase {
    const char* name;
    std::function<void(FontLibrary&)> run;
};

void PrintTo(const FontCase& c, std::ostream* os) {
    *os << c.name;
}

const FontCase kFontCases[] = {
    {"ScanListsEveryFileAndSkipsFolders",
     [](FontLibrary& t) {
         writeFile(t.font("Arial.TTF"), "font");
         writeFile(t.font("notes.txt"), "text");
         fs::create_directories(t.font("sub"));
         writeFile(t.font("sub/Inner.ttf"), "inner");
         ASSERT_TRUE(t.library->initialize());
         std::vector<std::string> expected;
         int id = 1;
         for (const std::string& n : libtest::listing(t.fonts()))
             if (n != "sub")
                 expected.push_back(std::to_string(id++) + ":" + n);
         EXPECT_EQ(expected, t.records());
         FontData* arial = t.library->getFont(expected[0] == "1:Arial.TTF" ? 1 : 2);
         ASSERT_NE(nullptr, arial);
         EXPECT_EQ(LibraryRoot::wide(t.font("Arial.TTF")), arial->getFilePath());
         EXPECT_EQ(nullptr, t.library->getFont(3));
         EXPECT_EQ(nullptr, t.library->getFont(0));
     }},
    {"MissingFolderFailsTheScan",
     [](FontLibrary& t) {
         EXPECT_FALSE(t.library->ergodicFontFolder(t.fonts() + "/none"));
         EXPECT_TRUE(t.library->ergodicFontFolder(t.fonts()));
         EXPECT_TRUE(t.records().empty());
     }},
    {"ImportInAnotherCaseTakesTheRecordAndMovesTheOldFileAside",
     [](FontLibrary& t) {
         writeFile(t.font("Arial.TTF"), "old font");
         ASSERT_TRUE(t.library->initialize());
         const FontLibrary::Imported r = t.import("ARIAL.ttf");
         EXPECT_EQ(1, r.id);
         EXPECT_TRUE(r.exists);
         EXPECT_EQ(LibraryRoot::wide(t.fonts()), r.folder);
         FontData* f = t.library->getFont(1);
         EXPECT_EQ(L"ARIAL.ttf", f->getName());
         EXPECT_EQ(LibraryRoot::wide(t.font("ARIAL.ttf")), f->getFilePath());
         EXPECT_FALSE(exists(t.font("Arial.TTF")));
         EXPECT_EQ("old font", readFile(t.font(".replaced/Arial.TTF")));
         // The caller's copy succeeds: the old font goes.
         writeFile(t.font("ARIAL.ttf"), "new font");
         EXPECT_TRUE(t.library->completeImport(1, true));
         EXPECT_FALSE(exists(t.font(".replaced/Arial.TTF")));
         EXPECT_EQ("new font", readFile(t.font("ARIAL.ttf")));
         EXPECT_FALSE(t.library->completeImport(1, true)) << "no import is open any more";
         EXPECT_EQ((std::vector<std::string>{"1:ARIAL.ttf"}), t.records());
     }},
    {"FailedCopyPutsTheOldFontBack",
     [](FontLibrary& t) {
         writeFile(t.font("Arial.TTF"), "old font");
         ASSERT_TRUE(t.library->initialize());
         const auto before = libtest::snapshot(t.fonts());
         const FontLibrary::Imported r = t.import("ARIAL.ttf");
         writeFile(t.font("ARIAL.ttf"), "half a f"); // what a copy cut short leaves
         EXPECT_TRUE(t.library->completeImport(r.id, false));
         EXPECT_EQ("old font", readFile(t.font("Arial.TTF")));
         EXPECT_FALSE(exists(t.font("ARIAL.ttf")));
         EXPECT_EQ(L"Arial.TTF", t.library->getFont(1)->getName());
         EXPECT_EQ(LibraryRoot::wide(t.font("Arial.TTF")), t.library->getFont(1)->getFilePath());
         auto after = libtest::snapshot(t.fonts());
         after.erase(".replaced");
         EXPECT_EQ(before, after);
     }},
    {"FailedCopyOfANewFontDropsItsRecord",
     [](FontLibrary& t) {
         writeFile(t.font("Arial.TTF"), "old font");
         ASSERT_TRUE(t.library->initialize());
         const FontLibrary::Imported r = t.import("Courier.ttf");
         EXPECT_EQ(2, r.id);
         EXPECT_FALSE(r.exists);
         EXPECT_TRUE(t.library->completeImport(r.id, false));
         EXPECT_EQ((std::vector<std::string>{"1:Arial.TTF"}), t.records());
         EXPECT_EQ("old font", readFile(t.font("Arial.TTF")));
     }},
    {"NewNameTakesTheGapInTheIds",
     [](FontLibrary& t) {
         for (const char* n : {"A.ttf", "B.ttf", "C.ttf"})
             writeFile(t.font(n), n);
         ASSERT_TRUE(t.library->initialize());
         auto* list = t.library->getFontDataList();
         delete (*list)[2];
         list->erase(2);
         const auto before = libtest::snapshot(t.fonts());
         const FontLibrary::Imported r = t.import("D.ttf");
         EXPECT_EQ(2, r.id);
         EXPECT_FALSE(r.exists);
         EXPECT_EQ(before, libtest::snapshot(t.fonts())) << "nothing is deleted";
         EXPECT_EQ(L"D.ttf", t.library->getFont(2)->getName());
         EXPECT_EQ(4, t.import("E.ttf").id);
     }},
    {"SystemFontsAreNeverMoved",
     [](FontLibrary& t) {
         writeFile(t.font("Sys.ttf"), "font");
         ASSERT_TRUE(t.library->initialize());
         t.library->getFont(1)->setFilePath(L"/usr/share/fonts/truetype/Sys.ttf");
         const auto before = libtest::snapshot(t.fonts());
         const FontLibrary::Imported r = t.import("SYS.TTF");
         EXPECT_TRUE(r.exists);
         EXPECT_EQ(before, libtest::snapshot(t.fonts()));
         EXPECT_EQ(LibraryRoot::wide(t.font("SYS.TTF")), t.library->getFont(1)->getFilePath());
         EXPECT_TRUE(t.library->completeImport(r.id, false));
         EXPECT_EQ(L"/usr/share/fonts/truetype/Sys.ttf", t.library->getFont(1)->getFilePath());
     }},
    {"GettersReadTheFileAtEveryCall",
     [](FontLibrary& t) {
         writeFile(t.font("Big.ttf"), std::string(4999, 'x'));
         ASSERT_TRUE(t.library->initialize());
         FontData* f = t.library->getFont(1);
         EXPECT_EQ(4, f->getSize());
         writeFile(t.font("Big.ttf"), std::string(12000, 'x'));
         EXPECT_EQ(12, f->getSize());
         struct stat st;
         ASSERT_EQ(0, stat(t.font("Big.ttf").c_str(), &st));
         struct tm local;
         localtime_r(&st.st_mtime, &local);
         EXPECT_EQ(local.tm_year + 1900, f->getYear());
         EXPECT_EQ(local.tm_mon + 1, f->getMonth());
         EXPECT_EQ(local.tm_mday, f->getDay());
         EXPECT_EQ(local.tm_hour, f->getHour());
         EXPECT_EQ(local.tm_min, f->getMinute());
         EXPECT_EQ(local.tm_sec, f->getSecond());
         fs::remove(t.font("Big.ttf"));
         EXPECT_EQ(0, f->getSize());
         EXPECT_EQ(local.tm_year + 1900, f->getYear()) << "a file that has gone keeps the last date";
         FontData never;
         never.setFilePath(LibraryRoot::wide(t.font("none.ttf")));
         EXPECT_EQ(-1, never.getYear());
         EXPECT_EQ(-1, never.getSecond());
     }},
    {"ScanPutsBackAFontLeftAsideByAnImportThatNeverEnded",
     [](FontLibrary& t) {
         writeFile(t.font(".replaced/Arial.TTF"), "old font");
         writeFile(t.font(".replaced/Kept.ttf"), "older");
         writeFile(t.font("Kept.ttf"), "newer");
         ASSERT_TRUE(t.library->initialize());
         EXPECT_EQ("old font", readFile(t.font("Arial.TTF")));
         EXPECT_EQ("newer", readFile(t.font("Kept.ttf")));
         EXPECT_EQ(2u, t.records().size());
     }},
};

TEST_P(FontLibrary, Case) {
    GetParam().run(*this);
}

INSTANTIATE_TEST_SUITE_P(Edges, FontLibrary, ::testing::ValuesIn(kFontCases),
                         [](const ::testing::TestParamInfo<FontCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
