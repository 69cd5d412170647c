// The user titler templates on temporary trees: the complete-template test, the scan, imports
// (built beside the old template and swapped in whole), ids that are never reused, names without
// their last dot-suffix, renames, and the log lines of module "UserTemplate".
#include "LibraryRoot.h"
#include "UserTemplateFileManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace fs = std::filesystem;
using datatest::exists;
using datatest::readFile;
using datatest::writeFile;
using FileManagerDefine::_tagFileInfo;

namespace {

struct TemplateCase;

class TemplateLibrary : public LibraryRoot, public ::testing::WithParamInterface<TemplateCase> {
public:
    void SetUp() override {
        LibraryRoot::SetUp();
        fs::create_directories(templates());
        library = std::make_unique<UserTemplateFileManager>();
    }
    void TearDown() override {
        library.reset();
        LibraryRoot::TearDown();
    }
    std::string folder(const std::string& name) const { return templates() + "/" + name; }
    // A complete template folder (the titler's file and the three pictures).
    void completeFolder(const std::string& name, const std::string& ext = ".png") {
        writeFile(folder(name) + "/Titler.xml", "<?xml version=\"1.0\"?><root/>\n");
        for (const char* base : {"/Titler_240", "/Titler_source_1280", "/Titler_source_1920"})
            writeFile(folder(name) + base + ext, "picture");
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (auto& e : *library->getUserTemplateDataList())
            out.push_back(std::to_string(e.first) + ":" + narrow(e.second->wstrName));
        return out;
    }
    // Files and folders right in the template root whose names start with a dot.
    std::vector<std::string> hiddenInRoot() {
        std::vector<std::string> out;
        for (const std::string& n : libtest::listing(templates()))
            if (n[0] == '.')
                out.push_back(n);
        return out;
    }

    std::unique_ptr<UserTemplateFileManager> library;
};

struct TemplateCase {
    const char* name;
    std::function<void(TemplateLibrary&)> run;
};

void PrintTo(const TemplateCase& c, std::ostream* os) {
    *os << c.name;
}

const TemplateCase kTemplateCases[] = {
    {"EmptyRootGivesAnEmptyList",
     [](TemplateLibrary& t) {
         LogCapture log;
         EXPECT_TRUE(t.library->initialize());
         EXPECT_EQ(0, t.library->getTitlerTemplateDataCount());
         EXPECT_TRUE(log.contains("UserTemplate 100: UserTemplateFileManager::initialize Enter"));
         EXPECT_TRUE(log.contains("UserTemplate 101: UserTemplateFileManager::initialize success"));
     }},
    {"MissingRootIsCreated",
     [](TemplateLibrary& t) {
         const std::string root = t.templates() + "/later";
         EXPECT_TRUE(t.library->searchFolderAndMakeFileList(LibraryRoot::wide(root)));
         EXPECT_TRUE(fs::is_directory(root));
     }},
    {"OnlyCompleteFoldersAreTemplates",
     [](TemplateLibrary& t) {
         t.completeFolder("Full");
         t.completeFolder("NoXml");
         fs::remove(t.folder("NoXml") + "/Titler.xml");
         t.completeFolder("NoThumb");
         fs::remove(t.folder("NoThumb") + "/Titler_240.png");
         writeFile(t.templates() + "/loose.png", "picture");
         writeFile(t.folder("OnlyXml") + "/Titler.xml", "<root/>");
         LogCapture log;
         ASSERT_TRUE(t.library->initialize());
         EXPECT_EQ((std::vector<std::string>{"1:Full"}), t.names());
         EXPECT_TRUE(
             log.contains("UserTemplate 412: UserTemplateFileManager::getFileExtension file not found."));
         const _tagFileInfo* info = (*t.library->getUserTemplateDataList())[1];
         EXPECT_EQ(1, info->iID);
         EXPECT_EQ(-1, info->iParentID);
         EXPECT_EQ(LibraryRoot::wide(t.folder("Full") + "/Titler_source_1920.png"), info->wstrFilePath);
         EXPECT_EQ(LibraryRoot::wide(t.folder("Full") + "/Titler_240.png"), info->wstrThumbnailPath);
         EXPECT_FALSE(info->bIsFolder);
         EXPECT_EQ(0, info->iSize);
         EXPECT_GT(info->iYear, 1999);
         EXPECT_GE(info->iHour, 0);
     }},
    {"FirstListedJpegAgainstPngPictures",
     [](TemplateLibrary& t) {
         t.completeFolder("Mixed");
         const std::wstring mixed = LibraryRoot::wide(t.folder("Mixed"));
         ASSERT_TRUE(t.library->comfirmUserTemplateFile(mixed));
         // A JPEG that the file system lists before the pictures decides the extension.
         bool first = false;
         for (int i = 0; i < 64 && !first; ++i) {
             const std::string jpg = "Back" + std::to_string(i) + ".jpg";
             writeFile(t.folder("Mixed") + "/" + jpg, "jpeg");
             for (const std::string& n : libtest::listing(t.folder("Mixed")))
                 if (n != "Titler.xml") {
                     first = n == jpg;
                     break;
                 }
             if (!first)
                 fs::remove(t.folder("Mixed") + "/" + jpg);
         }
         ASSERT_TRUE(first) << "no JPEG name was listed first";
         EXPECT_FALSE(t.library->comfirmUserTemplateFile(mixed));
         EXPECT_FALSE(t.library->comfirmUserTemplateFile(mixed + L"/none"));
     }},
    {"ImportMakesTheFolderWithoutTheTitlerFile",
     [](TemplateLibrary& t) {
         ASSERT_TRUE(t.library->initialize());
         libtest::writePng(t.sources() + "/Sea.png", 64, 48);
         _tagFileInfo* info = t.library->importUserTemplate(LibraryRoot::wide(t.sources() + "/Sea.png"), L"");
         ASSERT_NE(nullptr, info);
         EXPECT_EQ(1, info->iID);
         EXPECT_EQ(L"Sea", info->wstrName);
         EXPECT_EQ(LibraryRoot::wide(t.folder("Sea") + "/Titler_source_1920.png"), info->wstrFilePath);
         EXPECT_EQ(LibraryRoot::wide(t.folder("Sea") + "/Titler_240.png"), info->wstrThumbnailPath);
         EXPECT_EQ(info, (*t.library->getUserTemplateDataList())[1]);
         std::vector<std::string> files = libtest::listing(t.folder("Sea"));
         std::sort(files.begin(), files.end());
         EXPECT_EQ((std::vector<std::string>{"Sea.png", "Titler_240.png", "Titler_source_1280.png",
                                             "Titler_source_1920.png"}),
                   files);
         EXPECT_EQ(readFile(t.sources() + "/Sea.png"), readFile(t.folder("Sea") + "/Sea.png"));
         EXPECT_TRUE(t.hiddenInRoot().empty());
         EXPECT_FALSE(t.library->comfirmUserTemplateFile(LibraryRoot::wide(t.folder("Sea"))));
         EXPECT_EQ(1, t.library->getTitlerTemplateDataCount());
     }},
    {"ImportingTheSameNameAgainReplacesTheFolderAndKeepsTheListed",
     [](TemplateLibrary& t) {
         ASSERT_TRUE(t.library->initialize());
         libtest::writePng(t.sources() + "/Sea.png", 64, 48, 0xffff0000);
         _tagFileInfo* first =
             t.library->importUserTemplate(LibraryRoot::wide(t.sources() + "/Sea.png"), L"");
         ASSERT_NE(nullptr, first);
         writeFile(t.folder("Sea") + "/Titler.xml", "<root/>");
         libtest::writePng(t.sources() + "/Sea.png", 64, 48, 0xff0000ff);
         LogCapture log;
         std::unique_ptr<_tagFileInfo> second(
             t.library->importUserTemplate(LibraryRoot::wide(t.sources() + "/Sea.png"), L""));
         ASSERT_NE(nullptr, second);
         EXPECT_EQ(1, second->iID);
         EXPECT_NE(first, second.get());
         EXPECT_EQ((std::vector<std::string>{"1:Sea"}), t.names());
         EXPECT_EQ(first, (*t.library->getUserTemplateDataList())[1]);
         EXPECT_EQ(readFile(t.sources() + "/Sea.png"), readFile(t.folder("Sea") + "/Sea.png"));
         EXPECT_FALSE(exists(t.folder("Sea") + "/Titler.xml")) << "the folder's content is replaced";
         EXPECT_TRUE(t.hiddenInRoot().empty());
         EXPECT_FALSE(log.contains("413"));
     }},
    {"UndecodablePictureKeepsTheOldTemplate",
     [](TemplateLibrary& t) {
         ASSERT_TRUE(t.library->initialize());
         libtest::writePng(t.sources() + "/Sea.png", 64, 48);
         ASSERT_NE(nullptr, t.library->importUserTemplate(LibraryRoot::wide(t.sources() + "/Sea.png"), L""));
         const auto before = libtest::snapshot(t.templates());
         writeFile(t.sources() + "/Sea.png", "no picture at all");
         LogCapture log;
         std::unique_ptr<_tagFileInfo> bad(
             t.library->importUserTemplate(LibraryRoot::wide(t.sources() + "/Sea.png"), L""));
         ASSERT_NE(nullptr, bad);
         EXPECT_EQ(-1, bad->iID);
         EXPECT_EQ(L"", bad->wstrFilePath);
         EXPECT_EQ(L"", bad->wstrThumbnailPath);
         EXPECT_EQ(before, libtest::snapshot(t.templates()));
         EXPECT_EQ(1, t.library->getTitlerTemplateDataCount());
         EXPECT_TRUE(
             log.contains("UserTemplate 407: UserTemplateFileManager::resizeImageWithCopy resizeImage fail"));
         EXPECT_TRUE(log.contains(
             "UserTemplate 408: UserTemplateFileManager::resizeImageToThumbnailWithCopy resizeImage fail"));

         writeFile(t.sources() + "/Fresh.png", "no picture either");
         std::unique_ptr<_tagFileInfo> fresh(
             t.library->importUserTemplate(LibraryRoot::wide(t.sources() + "/Fresh.png"), L""));
         ASSERT_NE(nullptr, fresh);
         EXPECT_EQ(L"", fresh->wstrFilePath);
         EXPECT_FALSE(exists(t.folder("Fresh")));
         EXPECT_EQ(1, t.library->getTitlerTemplateDataCount());
     }},
    {"MissingPictureOrRootGivesNull",
     [](TemplateLibrary& t) {
         ASSERT_TRUE(t.library->initialize());
         LogCapture log;
         EXPECT_EQ(nullptr, t.library->importUserTemplate(LibraryRoot::wide(t.sources() + "/None.png"), L""));
         EXPECT_TRUE(log.contains(
             "UserTemplate 403: UserTemplateFileManager::importUserTemplate Couldn't copy file"));
         libtest::writePng(t.sources() + "/Sea.png", 8, 8);
         EXPECT_EQ(nullptr, t.library->importUserTemplate(LibraryRoot::wide(t.sources() + "/Sea.png"),
                                                          LibraryRoot::wide(t.templates() + "/none")));
         EXPECT_TRUE(log.contains("UserTemplate 404:"));
         EXPECT_FALSE(exists(t.folder("none")));
         EXPECT_TRUE(t.hiddenInRoot().empty());
     }},
    {"IdsAreNeverReused",
     [](TemplateLibrary& t) {
         for (const char* n : {"One", "Two", "Three"})
             t.completeFolder(n);
         ASSERT_TRUE(t.library->initialize());
         ASSERT_EQ(3, t.library->getTitlerTemplateDataCount());
         EXPECT_TRUE(t.library->deleteTitlerTemplateData(2));
         EXPECT_FALSE(t.library->deleteTitlerTemplateData(2));
         t.completeFolder("Four");
         EXPECT_TRUE(t.library->addTitlerTemplateData(LibraryRoot::wide(t.folder("Four"))));
         EXPECT_EQ(L"Four", (*t.library->getUserTemplateDataList())[4]->wstrName);
         EXPECT_EQ(0u, t.library->getUserTemplateDataList()->count(2));
         EXPECT_FALSE(t.library->addTitlerTemplateData(LibraryRoot::wide(t.templates() + "/missing")));
         EXPECT_TRUE(exists(t.folder("Two"))) << "deleting a record removes no folder";
     }},
    {"FolderNameLosesItsLastSuffix",
     [](TemplateLibrary& t) {
         t.completeFolder("Sea.2");
         t.completeFolder("Lake");
         ASSERT_TRUE(t.library->initialize());
         EXPECT_EQ(2, t.library->getTitlerTemplateDataCount());
         EXPECT_TRUE(
             t.library->deleteTitlerTemplateData(LibraryRoot::wide(t.folder("Sea.2") + "/Titler.xml")));
         EXPECT_EQ(1, t.library->getTitlerTemplateDataCount());
         EXPECT_EQ(L"Lake", t.library->getUserTemplateDataList()->begin()->second->wstrName);
         EXPECT_FALSE(
             t.library->deleteTitlerTemplateData(LibraryRoot::wide(t.folder("Sea.2") + "/Titler.xml")));
     }},
    {"ExistFollowsTheFolder",
     [](TemplateLibrary& t) {
         t.completeFolder("Sea");
         ASSERT_TRUE(t.library->initialize());
         const std::wstring inside = LibraryRoot::wide(t.folder("Sea") + "/Titler.xml");
         EXPECT_TRUE(t.library->existTitlerTemplateData(inside));
         fs::remove_all(t.folder("Sea"));
         EXPECT_FALSE(t.library->existTitlerTemplateData(inside));
         EXPECT_TRUE(t.library->deleteTitlerTemplateData(inside));
         EXPECT_EQ(0, t.library->getTitlerTemplateDataCount());
     }},
    {"RenameMovesFolderAndImportedPicture",
     [](TemplateLibrary& t) {
         ASSERT_TRUE(t.library->initialize());
         libtest::writePng(t.sources() + "/Sea.png", 32, 32);
         _tagFileInfo* info = t.library->importUserTemplate(LibraryRoot::wide(t.sources() + "/Sea.png"), L"");
         ASSERT_NE(nullptr, info);
         t.completeFolder("Lake");
         const auto before = libtest::snapshot(t.templates());
         EXPECT_FALSE(t.library->renameTitlerTemplateData(info->iID, L"Lake"))
             << "never over another template";
         EXPECT_EQ(before, libtest::snapshot(t.templates()));
         EXPECT_EQ(L"Sea", info->wstrName);
         EXPECT_FALSE(t.library->renameTitlerTemplateData(99, L"Ocean"));
         ASSERT_TRUE(t.library->renameTitlerTemplateData(info->iID, L"Ocean"));
         EXPECT_FALSE(exists(t.folder("Sea")));
         EXPECT_TRUE(exists(t.folder("Ocean") + "/Ocean.png"));
         EXPECT_EQ(L"Ocean", info->wstrName);
         EXPECT_EQ(LibraryRoot::wide(t.folder("Ocean") + "/Titler_source_1920.png"), info->wstrFilePath);
         EXPECT_EQ(LibraryRoot::wide(t.folder("Ocean") + "/Titler_240.png"), info->wstrThumbnailPath);
     }},
    {"SubFolderInATemplateFailsTheScanButNotAnAdd",
     [](TemplateLibrary& t) {
         t.completeFolder("Odd");
         fs::create_directories(t.folder("Odd") + "/inner.png");
         LogCapture log;
         EXPECT_FALSE(t.library->initialize());
         EXPECT_TRUE(log.contains(
             "UserTemplate 406: UserTemplateFileManager::searchFolderAndMakeFileList Exception Error"));
         EXPECT_TRUE(log.contains(
             "UserTemplate 402: UserTemplateFileManager::initialize searchFolderAndMakeFileList fail"));
         EXPECT_FALSE(t.library->addTitlerTemplateData(LibraryRoot::wide(t.folder("Odd"))));
         EXPECT_FALSE(t.library->addTitlerTemplateData(LibraryRoot::wide(t.folder("Odd") + "/Titler.xml")));
     }},
    {"LeftoversOfAnInterruptedImportGoAtTheScan",
     [](TemplateLibrary& t) {
         t.completeFolder(".template-new-abc123");
         writeFile(t.templates() + "/.template-old-xyz789/old/Sea.png", "old");
         t.completeFolder("Kept");
         ASSERT_TRUE(t.library->initialize());
         EXPECT_EQ((std::vector<std::string>{"1:Kept"}), t.names());
         EXPECT_TRUE(t.hiddenInRoot().empty());
     }},
};

TEST_P(TemplateLibrary, Case) {
    GetParam().run(*this);
}

INSTANTIATE_TEST_SUITE_P(Edges, TemplateLibrary, ::testing::ValuesIn(kTemplateCases),
                         [](const ::testing::TestParamInfo<TemplateCase>& info) {
                             return std::string(info.param.name);
                         });

// An outside reader's view of an imported template's pictures.
class TemplatePictures : public LibraryRoot {};

TEST_F(TemplatePictures, ImportGivesTheThreeSizes) {
    if (!libtest::haveFfmpeg())
        GTEST_SKIP() << "requires ffprobe";
    fs::create_directories(templates());
    UserTemplateFileManager library;
    ASSERT_TRUE(library.initialize());
    libtest::writePng(sources() + "/Sea.png", 300, 200);
    ASSERT_NE(nullptr, library.importUserTemplate(wide(sources() + "/Sea.png"), L""));
    const std::string dir = templates() + "/Sea";
    EXPECT_EQ("1920,1080", libtest::probe(dir + "/Titler_source_1920.png").substr(0, 9));
    EXPECT_EQ("1280,720", libtest::probe(dir + "/Titler_source_1280.png").substr(0, 8));
    EXPECT_EQ("240,135", libtest::probe(dir + "/Titler_240.png").substr(0, 7));
}

} // namespace
