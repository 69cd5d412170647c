// The logo library on temporary trees: the scan, the two halves of an import, lookups, ids, the
// older record file and the date getters; an import over an existing logo keeps the old logo whole
// until every new picture exists.
#include "DataLogo.h"
#include "DataLogoManager.h"
#include "LibraryRoot.h"
#include "NextSceneFakes.h"
#include "NextSceneManager.h"
#include <cmnfw/CommonFunction.h>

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

// Runs each row of a case table as its own test: the row's lambda receives the fixture, lays out
// logo folders and source files in a temporary tree, drives a DataLogoManager and checks both its
// answers and what is left on disk. The forward declaration breaks a cycle, since the fixture
// names LogoCase as its parameter type while LogoCase stores a function that takes the fixture.
// Two tests after the table use a manager of their own, one through the live scene state and one
// through ffprobe.
struct LogoCase;

// LibraryRoot supplies the googletest fixture and the paths, and WithParamInterface adds
// GetParam(). The members are public because the case lambdas are not members and reach them from
// outside.
class LogoLibrary : public LibraryRoot, public ::testing::WithParamInterface<LogoCase> {
public:
    // The manager is built but not initialized, so a case can first fill or remove the logos
    // folder and then scan it itself.
    void SetUp() override {
        LibraryRoot::SetUp();
        fs::create_directories(logos());
        library = std::make_unique<DataLogoManager>();
    }
    // Reverse order of SetUp: the manager is gone before the base class tears down.
    void TearDown() override {
        library.reset();
        LibraryRoot::TearDown();
    }

    // Both halves of an import, as the file library runs them.
    struct Imported {
        // Receives the full path of the logo folder from import, unlike the picture paths in a
        // record, which start at the folder's name.
        std::wstring folder;
        int id = -1;
        bool overwritten = false;
        bool pictures = false;
    };
    // The order is fixed: import decides folder, id and overwritten from the source's name, and
    // resizeImages needs that folder to make the pictures. Cases that look at the state between
    // the two halves call them directly instead.
    Imported importFile(const std::string& source) {
        Imported r;
        library->import(wide(source), r.folder, r.id, r.overwritten);
        r.pictures = library->resizeImages(wide(source), r.folder);
        return r;
    }
    // A logo folder with a B record of the given name.
    void logoFolder(const std::string& folder, const std::string& name) {
        // Writes the record through DataLogo itself, but no picture: Hardware.png is only named in
        // it. A failed ASSERT here leaves just this helper, and the calling case runs on.
        fs::create_directories(logos() + "/" + folder);
        DataLogo logo;
        logo.setPath(wide(logos() + "/" + folder));
        logo.setName(wide(name));
        logo.setImagePath(wide(folder + "/Hardware.png"));
        ASSERT_TRUE(logo.save());
    }
    std::string xp(const std::string& file, const std::string& expr) { return datatest::xpath(file, expr); }

    std::unique_ptr<DataLogoManager> library;
};

// The name becomes part of the googletest name, so it must be unique and hold only letters, digits
// or underscores.
struct LogoCase {
    const char* name;
    std::function<void(LogoLibrary&)> run;
};

// Googletest finds this by argument-dependent lookup; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const LogoCase& c, std::ostream* os) {
    *os << c.name;
}

// Rows share no state, as googletest builds a new fixture for each. A failed ASSERT returns from
// the lambda, which ends that case because TEST_P does nothing after it.
const LogoCase kLogoCases[] = {
    {"ScanListsFoldersOnlyAndSkipsSvn",
     [](LogoLibrary& t) {
         t.logoFolder("b", "Bee");
         t.logoFolder("a", "Ant");
         fs::create_directories(t.logos() + "/.svn");
         writeFile(t.logos() + "/plain.txt", "not a logo");
         ASSERT_TRUE(t.library->initialize(LibraryRoot::wide(t.logos())));
         ASSERT_EQ(2, t.library->getCount());
         // Ids follow the order in which the directory lists its folders, so the expectation is
         // built from a listing instead of assuming the alphabet: a listing of b, a makes Bee id 1
         // and Ant id 2.
         std::vector<std::string> order;
         for (const std::string& n : libtest::listing(t.logos()))
             if (n == "a" || n == "b")
                 order.push_back(n == "a" ? "Ant" : "Bee");
         EXPECT_EQ(order[0], LibraryRoot::narrow(t.library->get(1)->getName()));
         EXPECT_EQ(order[1], LibraryRoot::narrow(t.library->get(2)->getName()));
         EXPECT_EQ(nullptr, t.library->get(3));
         // Folder and record names differ here (a holds Ant), which shows that the text lookup
         // goes by folder name and yields the same object as the id.
         EXPECT_EQ(t.library->get(1), t.library->get(LibraryRoot::wide(order[0] == "Ant" ? "a" : "b")));
         EXPECT_EQ(nullptr, t.library->get(std::wstring(L"missing")));
     }},
    {"ScanRemovesNewPicturesACutLeftBeforeTheirRename",
     [](LogoLibrary& t) {
         t.logoFolder("a", "Ant");
         // Only the .new. prefix marks a leftover. The finished Hardware.png and the dot file
         // .hidden must both survive the scan.
         for (const char* f : {"/a/.new.Hardware.png", "/a/.new.Thumbnail.png", "/a/Hardware.png", "/a/.hidden"})
             writeFile(t.logos() + f, "picture");
         ASSERT_TRUE(t.library->initialize(LibraryRoot::wide(t.logos())));
         ASSERT_EQ(1, t.library->getCount());
         EXPECT_FALSE(exists(t.logos() + "/a/.new.Hardware.png"));
         EXPECT_FALSE(exists(t.logos() + "/a/.new.Thumbnail.png"));
         EXPECT_EQ("picture", readFile(t.logos() + "/a/Hardware.png"));
         EXPECT_TRUE(exists(t.logos() + "/a/.hidden"));
     }},
    {"MissingLogosFolderFails",
     [](LogoLibrary& t) {
         fs::remove_all(t.logos());
         EXPECT_FALSE(t.library->initialize(LibraryRoot::wide(t.logos())));
         EXPECT_EQ(0, t.library->getCount());
     }},
    {"JpegNameGivesPngPathsAndDefaults",
     [](LogoLibrary& t) {
         ASSERT_TRUE(t.library->initialize(LibraryRoot::wide(t.logos())));
         std::wstring folder;
         int id = 0;
         // Starts as true so that the false expected below can only come from import.
         bool overwritten = true;
         // The case writes no source picture: this half works from the file name alone. The
         // upper-case JPG still leads to .png names.
         t.library->import(LibraryRoot::wide(t.sources() + "/Logo.JPG"), folder, id, overwritten);
         EXPECT_EQ(LibraryRoot::wide(t.logos() + "/Logo"), folder);
         EXPECT_EQ(1, id);
         EXPECT_FALSE(overwritten);
         DataLogo* logo = t.library->get(1);
         ASSERT_NE(nullptr, logo);
         EXPECT_EQ(L"Logo", logo->getName());
         EXPECT_EQ(L"Logo/Hardware.png", logo->getImagePath());
         EXPECT_EQ(L"Logo/GPURender.png", logo->getMiddlePath());
         EXPECT_EQ(L"Logo/Thumbnail.png", logo->getThumbnailPath());
         EXPECT_FLOAT_EQ(13.325f, logo->getPosX());
         EXPECT_FLOAT_EQ(6.32494f, logo->getPosY());
         EXPECT_EQ(320, logo->getWidth());
         EXPECT_EQ(320, logo->getHeight());
         // Both record files already exist after the first half, before resizeImages has been
         // called.
         const std::string b = t.logos() + "/Logo/DataLogoB.xml";
         ASSERT_TRUE(datatest::xmllintAccepts(b));
         EXPECT_EQ("Logo/GPURender.png", t.xp(b, "string(//DataLogo/mMiddleImagePath)"));
         EXPECT_EQ("320", t.xp(b, "string(//DataLogo/mWidth)"));
         EXPECT_TRUE(datatest::xmllintAccepts(t.logos() + "/Logo/DataLogo.xml"));
     }},
    {"BmpOverLogoRenamesFolderAndReplacesPictures",
     [](LogoLibrary& t) {
         ASSERT_TRUE(t.library->initialize(LibraryRoot::wide(t.logos())));
         libtest::writePng(t.sources() + "/Logo.png", 40, 30);
         ASSERT_TRUE(t.importFile(t.sources() + "/Logo.png").pictures);
         DataLogo* logo = t.library->get(1);
         // Values unlike the defaults of 13.325 and 320, so a later check can tell a kept record
         // from a reset one.
         logo->setPosX(1.5f);
         logo->setWidth(99);
         ASSERT_TRUE(logo->save());
         const auto before = libtest::snapshot(t.logos());

         // Differs from the existing logo in case and in extension. Logo and logo count as the
         // same logo, hence overwritten and the old id 1.
         libtest::writeBmp(t.sources() + "/logo.bmp", 50, 20);
         std::wstring folder;
         int id = 0;
         bool overwritten = false;
         t.library->import(LibraryRoot::wide(t.sources() + "/logo.bmp"), folder, id, overwritten);
         EXPECT_TRUE(overwritten);
         EXPECT_EQ(1, id);
         EXPECT_EQ(LibraryRoot::wide(t.logos() + "/logo"), folder);
         EXPECT_EQ(before, libtest::snapshot(t.logos())) << "nothing changes before the pictures exist";
         // The record in memory has to wait as well, not just the files on disk.
         EXPECT_FLOAT_EQ(1.5f, t.library->get(1)->getPosX());

         // This half makes the whole switch: folder renamed, pictures replaced, record rewritten.
         ASSERT_TRUE(t.library->resizeImages(LibraryRoot::wide(t.sources() + "/logo.bmp"), folder));
         EXPECT_EQ(1, t.library->getCount());
         // Holds only on a case-sensitive file system, where Logo and logo are two different
         // names.
         EXPECT_FALSE(fs::exists(t.logos() + "/Logo"));
         for (const char* f :
              {"original.bmp", "Hardware.bmp", "GPURender.bmp", "Thumbnail.bmp", "DataLogoB.xml"})
             EXPECT_TRUE(exists(t.logos() + "/logo/" + f)) << f;
         // The bmp names do not overwrite the png ones, so the old pictures have to be removed
         // separately.
         for (const char* f : {"original.png", "Hardware.png", "GPURender.png", "Thumbnail.png"})
             EXPECT_FALSE(exists(t.logos() + "/logo/" + f)) << f;
         logo = t.library->get(1);
         EXPECT_EQ(L"logo", logo->getName());
         EXPECT_EQ(LibraryRoot::wide(t.logos() + "/logo"), logo->getPath());
         EXPECT_EQ(L"logo/Hardware.bmp", logo->getImagePath());
         EXPECT_EQ(L"logo/GPURender.bmp", logo->getMiddlePath());
         EXPECT_EQ(L"logo/Thumbnail.bmp", logo->getThumbnailPath());
         // Replacing a logo puts its placement back to the defaults: 1.5 becomes 13.325 and the
         // width 99 becomes 320.
         EXPECT_FLOAT_EQ(13.325f, logo->getPosX());
         EXPECT_EQ(320, logo->getWidth());
         // Lookup by folder name is case-sensitive, although import matches an existing logo
         // without regard to case.
         EXPECT_EQ(logo, t.library->get(std::wstring(L"logo")));
         EXPECT_EQ(nullptr, t.library->get(std::wstring(L"Logo")));
         EXPECT_EQ("logo/Hardware.bmp",
                   t.xp(t.logos() + "/logo/DataLogoB.xml", "string(//DataLogo/mImagePath)"));
     }},
    {"SameNameKeepsFolderAndReplacesPictures",
     [](LogoLibrary& t) {
         ASSERT_TRUE(t.library->initialize(LibraryRoot::wide(t.logos())));
         libtest::writePng(t.sources() + "/Logo.png", 40, 30, 0xffff0000);
         ASSERT_TRUE(t.importFile(t.sources() + "/Logo.png").pictures);
         const std::string first = readFile(t.logos() + "/Logo/original.png");
         // Same name and size as the first picture, with only the last argument changed, so
         // differing bytes in original.png prove that it was replaced.
         libtest::writePng(t.sources() + "/Logo.png", 40, 30, 0xff00ff00);
         const LogoLibrary::Imported again = t.importFile(t.sources() + "/Logo.png");
         EXPECT_TRUE(again.overwritten);
         EXPECT_TRUE(again.pictures);
         EXPECT_EQ(1, again.id);
         EXPECT_NE(first, readFile(t.logos() + "/Logo/original.png"));
         EXPECT_EQ(L"Logo/Hardware.png", t.library->get(1)->getImagePath());
         // New pictures carry a name starting with a dot until their rename, so such a name here
         // would mean an unfinished switch.
         for (const std::string& n : libtest::listing(t.logos() + "/Logo"))
             EXPECT_NE('.', n[0]) << "temporary file left: " << n;
     }},
    {"NoExtensionGivesBarePictureNames",
     [](LogoLibrary& t) {
         ASSERT_TRUE(t.library->initialize(LibraryRoot::wide(t.logos())));
         std::wstring folder;
         int id = 0;
         bool overwritten = false;
         t.library->import(LibraryRoot::wide(t.sources() + "/Emblem"), folder, id, overwritten);
         DataLogo* logo = t.library->get(id);
         ASSERT_NE(nullptr, logo);
         EXPECT_EQ(L"Emblem", logo->getName());
         EXPECT_EQ(L"Emblem/Hardware", logo->getImagePath());
         EXPECT_EQ(L"Emblem/GPURender", logo->getMiddlePath());
         EXPECT_EQ(L"Emblem/Thumbnail", logo->getThumbnailPath());
     }},
    {"NewLogoTakesTheSmallestFreeId",
     [](LogoLibrary& t) {
         ASSERT_TRUE(t.library->initialize(LibraryRoot::wide(t.logos())));
         // The three imports take ids 1, 2 and 3 in this order, so id 2 belongs to B.
         for (const char* n : {"/A.png", "/B.png", "/C.png"}) {
             std::wstring folder;
             int id = 0;
             bool overwritten = false;
             t.library->import(LibraryRoot::wide(t.sources() + n), folder, id, overwritten);
         }
         ASSERT_EQ(3, t.library->getCount());
         EXPECT_TRUE(t.library->deleteLogo(2));
         // Fails because id 2 is now empty: C keeps id 3 and does not move up. The next import
         // therefore gets 2, not 4.
         EXPECT_FALSE(t.library->deleteLogo(2));
         EXPECT_TRUE(exists(t.logos() + "/B")) << "deleting a record removes no file";
         std::wstring folder;
         int id = 0;
         bool overwritten = true;
         t.library->import(LibraryRoot::wide(t.sources() + "/D.png"), folder, id, overwritten);
         EXPECT_EQ(2, id);
         EXPECT_FALSE(overwritten);
         EXPECT_EQ(L"D", t.library->get(2)->getName());
     }},
    {"OlderRecordOnlyIsReadAndMigratedAtTheNextSave",
     [](LogoLibrary& t) {
         // The older layout keeps its values in attributes. The odd root name shows that it is not
         // checked, the height 50x is read as 50, and the absent middle path comes back as empty
         // text.
         writeFile(t.logos() + "/Old/DataLogo.xml",
                   "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<anything>\n"
                   "  <property name=\"Old\" posX=\"2.5\" posY=\"-1.25\" width=\"100\" height=\"50x\"/>\n"
                   "  <images imagePath=\"Old/Hardware.png\" thumbnailPath=\"Old/Thumbnail.png\"/>\n"
                   "</anything>\n");
         ASSERT_TRUE(t.library->initialize(LibraryRoot::wide(t.logos())));
         DataLogo* logo = t.library->get(1);
         ASSERT_NE(nullptr, logo);
         EXPECT_EQ(L"Old", logo->getName());
         EXPECT_FLOAT_EQ(2.5f, logo->getPosX());
         EXPECT_FLOAT_EQ(-1.25f, logo->getPosY());
         EXPECT_EQ(100, logo->getWidth());
         EXPECT_EQ(50, logo->getHeight());
         EXPECT_EQ(L"Old/Hardware.png", logo->getImagePath());
         EXPECT_EQ(L"Old/Thumbnail.png", logo->getThumbnailPath());
         EXPECT_EQ(L"", logo->getMiddlePath());
         EXPECT_FALSE(exists(t.logos() + "/Old/DataLogoB.xml")) << "no B file at load time";
         ASSERT_TRUE(t.library->save());
         const std::string b = t.logos() + "/Old/DataLogoB.xml";
         ASSERT_TRUE(datatest::xmllintAccepts(b));
         EXPECT_EQ("Old", t.xp(b, "string(//DataLogo/mName)"));
         // A fresh object reads the folder again, so the 100 comes from disk and not from the
         // library's memory.
         DataLogo again;
         EXPECT_TRUE(again.load(LibraryRoot::wide(t.logos() + "/Old")));
         EXPECT_EQ(100, again.getWidth());
     }},
    {"UnreadableRecordFilesGiveAnEmptyEntry",
     [](LogoLibrary& t) {
         // A damaged record does not stop the scan: the folder still takes an id and is counted,
         // just without a name.
         writeFile(t.logos() + "/Broken/DataLogo.xml", "<not xml");
         ASSERT_TRUE(t.library->initialize(LibraryRoot::wide(t.logos())));
         ASSERT_EQ(1, t.library->getCount());
         EXPECT_EQ(L"", t.library->get(1)->getName());
     }},
    {"DateGettersFollowTheFullSizePicture",
     [](LogoLibrary& t) {
         t.logoFolder("Dated", "Dated");
         ASSERT_TRUE(t.library->initialize(LibraryRoot::wide(t.logos())));
         DataLogo* logo = t.library->get(1);
         // The record names Hardware.png but the file does not exist yet, and each date getter
         // then answers 0.
         EXPECT_EQ(0, logo->getYear());
         EXPECT_EQ(0, logo->getMonth());
         EXPECT_EQ(0, logo->getDay());
         EXPECT_EQ(0, logo->getHour());
         EXPECT_EQ(0, logo->getMinute());
         EXPECT_EQ(0, logo->getSecond());
         const std::string picture = t.logos() + "/Dated/Hardware.png";
         // Created after the scan, yet the same logo object reports it below: the getters look at
         // the file when they are called.
         libtest::writePng(picture, 8, 8);
         struct stat st;
         ASSERT_EQ(0, stat(picture.c_str(), &st));
         struct tm local;
         localtime_r(&st.st_mtime, &local);
         // struct tm counts years from 1900 and months from 0, while the getters return calendar
         // values in local time.
         EXPECT_EQ(local.tm_year + 1900, logo->getYear());
         EXPECT_EQ(local.tm_mon + 1, logo->getMonth());
         EXPECT_EQ(local.tm_mday, logo->getDay());
         EXPECT_EQ(local.tm_hour, logo->getHour());
         EXPECT_EQ(local.tm_min, logo->getMinute());
         EXPECT_EQ(local.tm_sec, logo->getSecond());
         // The size covers the whole folder in units of 1000 bytes, rounded down. These 5000 bytes
         // alone give 5, so the last check holds whatever the picture and records add.
         writeFile(t.logos() + "/Dated/pad.bin", std::string(5000, 'x'));
         EXPECT_EQ(int(CommonFunction::getFolderSize(LibraryRoot::wide(t.logos() + "/Dated")) / 1000),
                   logo->getImageSize());
         EXPECT_GE(logo->getImageSize(), 5);
     }},
    {"UnreadableSourceKeepsTheOldLogo",
     [](LogoLibrary& t) {
         ASSERT_TRUE(t.library->initialize(LibraryRoot::wide(t.logos())));
         libtest::writePng(t.sources() + "/Logo.png", 40, 30);
         ASSERT_TRUE(t.importFile(t.sources() + "/Logo.png").pictures);
         const auto before = libtest::snapshot(t.logos());
         writeFile(t.sources() + "/Logo.png", "this is no picture");
         const LogoLibrary::Imported again = t.importFile(t.sources() + "/Logo.png");
         // True although nothing was replaced: the flag only says that a logo of this name was
         // found. Success is told by the result of resizeImages.
         EXPECT_TRUE(again.overwritten);
         EXPECT_FALSE(again.pictures);
         EXPECT_EQ(before, libtest::snapshot(t.logos()));
         EXPECT_EQ(L"Logo/Hardware.png", t.library->get(1)->getImagePath());
     }},
    {"UnreadableSourceForANewLogoWritesNoPicture",
     [](LogoLibrary& t) {
         ASSERT_TRUE(t.library->initialize(LibraryRoot::wide(t.logos())));
         writeFile(t.sources() + "/Bad.png", "this is no picture");
         const LogoLibrary::Imported r = t.importFile(t.sources() + "/Bad.png");
         EXPECT_FALSE(r.pictures);
         // Import has already written the record files by the time the picture fails, so those two
         // may stay behind in the new folder.
         for (const std::string& n : libtest::listing(t.logos() + "/Bad"))
             EXPECT_TRUE(n == "DataLogo.xml" || n == "DataLogoB.xml") << n;
     }},
};

TEST_P(LogoLibrary, Case) {
    GetParam().run(*this);
}

// The generator puts the row's name in place of an index, giving for example
// Edges/LogoLibrary.Case/MissingLogosFolderFails.
INSTANTIATE_TEST_SUITE_P(Edges, LogoLibrary, ::testing::ValuesIn(kLogoCases),
                         [](const ::testing::TestParamInfo<LogoCase>& info) {
                             return std::string(info.param.name);
                         });

// The live scene state finds a logo's middle picture through the real library.
class LogoLibraryLink : public LibraryRoot {};

TEST_F(LogoLibraryLink, LiveStateSeesTheImportedMiddlePicture) {
    // Replaces just the logo library of the fake links; the pointer stays null until the real
    // library is filled.
    struct Links : livetest::FakeLinks {
        ILogoLibrary* real = nullptr;
        ILogoLibrary* getLogoLibrary() override { return real; }
    } links;
    // The library below scans the logos folder under this same base, so both sides work on one
    // tree.
    links.paths.base = wide(tempRoot.data().string() + "/live");
    const std::string folder = tempRoot.data().string() + "/live/logos";
    fs::create_directories(folder);
    DataLogoManager library;
    ASSERT_TRUE(library.initialize(wide(folder)));
    libtest::writePng(sources() + "/Star.png", 16, 16);
    std::wstring logoFolder;
    int id = 0;
    bool overwritten = false;
    library.import(wide(sources() + "/Star.png"), logoFolder, id, overwritten);
    ASSERT_TRUE(library.resizeImages(wide(sources() + "/Star.png"), logoFolder));
    links.real = &library;
    // Declared last and so destroyed first, while the links and the library it uses still exist.
    NextSceneManager live(&links);
    EXPECT_TRUE(live.getLogoPathIsExist(L"Star"));
    EXPECT_FALSE(live.getLogoPathIsExist(L"Moon"));
    // The library still holds the record of Star, so the answer turning false shows that the
    // picture file itself must exist.
    fs::remove(folder + "/Star/GPURender.png");
    EXPECT_FALSE(live.getLogoPathIsExist(L"Star"));
}

// An outside reader's view of the prepared pictures of a JPEG import.
TEST_F(LogoLibraryLink, JpegImportGivesPngPicturesOfTheirSizes) {
    if (!libtest::haveFfmpeg())
        GTEST_SKIP() << "requires ffmpeg and ffprobe";
    const std::string source = sources() + "/Logo.JPG";
    int status = -1;
    // Draws a 400x300 test picture. Naming the muxer and codec makes the data real JPEG, whatever
    // ffmpeg would pick from the upper-case extension.
    datatest::run("ffmpeg -v error -f lavfi -i testsrc=size=400x300 -frames:v 1 -f image2 -c:v mjpeg '" +
                      source + "' 2>&1",
                  &status);
    ASSERT_EQ(0, status);
    fs::create_directories(logos());
    DataLogoManager library;
    ASSERT_TRUE(library.initialize(wide(logos())));
    std::wstring folder;
    int id = 0;
    bool overwritten = false;
    library.import(wide(source), folder, id, overwritten);
    ASSERT_TRUE(library.resizeImages(wide(source), folder));
    const std::string dir = logos() + "/Logo";
    // The prepared sizes do not follow the 400x300 source; only original.png keeps it. Where
    // substr cuts to seven characters, as in 160,160, the pixel format is left out of the
    // comparison.
    EXPECT_EQ("320,320,rgba", libtest::probe(dir + "/Hardware.png"));
    EXPECT_EQ("160,160", libtest::probe(dir + "/GPURender.png").substr(0, 7));
    EXPECT_EQ("240,135", libtest::probe(dir + "/Thumbnail.png").substr(0, 7));
    EXPECT_EQ("400,300", libtest::probe(dir + "/original.png").substr(0, 7));
    for (const std::string& n : libtest::listing(dir)) {
        // Lower-casing first lets .jp catch .JPG, .jpg and .jpeg alike, so no picture may keep the
        // source's extension.
        const std::string lower = CommonFunction::changeFormatUpperToLower(wide(n));
        EXPECT_EQ(std::string::npos, lower.find(".jp")) << n;
    }
}

} // namespace
