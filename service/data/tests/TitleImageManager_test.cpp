// The title image library on a temporary title images folder: scan, import with its prepared
// pictures (sizes read by ffprobe), import over an existing title, rename, lookups, hostile names.
#include "DataTitle.h"
#include "ProjectModelRoot.h"
#include "TitleImageManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Gives each test a fresh title library folder and a separate folder that plays the user's drive,
// so an import always crosses from one folder tree to another.
class TitleImages : public ProjectModelRoot {
protected:
    // The base set-up goes first because both paths are built from base() and tempRoot.
    void SetUp() override {
        ProjectModelRoot::SetUp();
        fs::create_directories(images());
        fs::create_directories(sources());
    }
    std::string images() const { return base() + "/resources/TitleImages"; }
    std::string sources() const { return tempRoot.root().string() + "/usb"; }
    // A picture made by ffmpeg; with alpha for PNG.
    std::string picture(const std::string& name, const std::string& size = "640x360") {
        const std::string path = sources() + "/" + name;
        // Starts as a failure, so a run that never sets the status is not taken for success.
        int status = -1;
        // One frame of the test pattern is enough for a still picture. The path stands in single
        // quotes for the shell, so a name containing a single quote would break the command.
        datatest::run("ffmpeg -v error -y -f lavfi -i testsrc=size=" + size + " -frames:v 1 " +
                          (name.find(".png") != std::string::npos ? "-pix_fmt rgba " : "") + "'" + path + "'",
                      &status);
        // EXPECT rather than ASSERT, since ASSERT can only be used in functions returning void;
        // the path comes back even when ffmpeg failed.
        EXPECT_EQ(0, status) << name;
        return path;
    }
    // Returns the size as text such as "640x360". Error output is merged in, so a missing or
    // broken picture shows ffprobe's message in the failed comparison.
    static std::string probe(const std::string& file) {
        std::string out = datatest::run(
            "ffprobe -v error -show_entries stream=width,height -of csv=p=0:s=x '" + file + "' 2>&1");
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }
    // Maps each path below the temporary root to its content. Folders are entered too, so a stray
    // empty folder also makes two snapshots differ; a file rewritten with the same bytes does not.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(tempRoot.root()))
            out[e.path().string()] = e.is_regular_file() ? datatest::readFile(e.path().string()) : "<dir>";
        return out;
    }
    struct Imported {
        std::wstring folder;
        // Neither a real id, which start at 1, nor the -1 of a refused import, so an id that was
        // never written stands out.
        int id = -2;
        bool overwritten = false;
        bool resized = false;
    };
    // Runs both steps in their required order: resizeImages needs the folder that import fills in.
    // Nothing is asserted here, so tests can also use it for imports that fail.
    Imported importFile(TitleImageManager& m, const std::string& source) {
        Imported r;
        m.import(wide(source), r.folder, r.id, r.overwritten);
        r.resized = m.resizeImages(wide(source), r.folder);
        return r;
    }
};

TEST_F(TitleImages, ScanSkipsUnreadableRecordsWithoutGivingAwayTheirIds) {
    for (const char* name : {"a", "b", "c"})
        fs::create_directories(images() + "/" + name);
    for (const char* name : {"a", "c"}) {
        DataTitle t;
        t.setXmlPath(wide(images() + "/" + name + "/DataTitle.xml"));
        t.setName(wide(name));
        ASSERT_TRUE(t.save());
    }
    // Both record files of b are cut short, so neither can stand in for the other.
    datatest::writeFile(images() + "/b/DataTitle.xml", "<root><property");
    datatest::writeFile(images() + "/b/DataTitleB.xml", "<boost_serialization>");
    // The ids follow the folder listing.
    std::map<std::string, int> expected;
    // The listing order is unspecified, so the expected ids are counted from the same listing
    // instead of being fixed. For an order of c, b, a they are c=1, b=2, a=3, and b uses up its
    // number though it cannot be loaded.
    int n = 1;
    for (const auto& e : fs::directory_iterator(images()))
        expected[e.path().filename().string()] = n++;
    TitleImageManager m;
    ASSERT_TRUE(m.initialize());
    EXPECT_EQ(2, m.getCount());
    for (const char* name : {"a", "c"}) {
        DataTitle* t = m.getTitle(expected[name]);
        ASSERT_NE(nullptr, t) << name;
        EXPECT_EQ(wide(name), t->getName());
    }
    EXPECT_EQ(nullptr, m.getTitle(expected["b"]));
}

// The new pictures of an import over a title that a cut left before their rename go at the scan; the
// title's own pictures stay.
TEST_F(TitleImages, ScanRemovesNewPicturesACutLeftBeforeTheirRename) {
    fs::create_directories(images() + "/a");
    DataTitle t;
    t.setXmlPath(wide(images() + "/a/DataTitle.xml"));
    t.setName(L"a");
    ASSERT_TRUE(t.save());
    // Two leftovers with the .import- prefix, one finished picture, and one hidden file without
    // the prefix, which shows that a leading dot alone does not get a file removed.
    for (const char* f : {"/a/.import-Hardware.png", "/a/.import-GPURender.png", "/a/Hardware.png", "/a/.hidden"})
        datatest::writeFile(images() + f, "picture");
    TitleImageManager m;
    ASSERT_TRUE(m.initialize());
    EXPECT_EQ(1, m.getCount());
    EXPECT_FALSE(fs::exists(images() + "/a/.import-Hardware.png"));
    EXPECT_FALSE(fs::exists(images() + "/a/.import-GPURender.png"));
    EXPECT_EQ("picture", datatest::readFile(images() + "/a/Hardware.png"));
    EXPECT_TRUE(fs::exists(images() + "/a/.hidden"));
}

TEST_F(TitleImages, ImportMakesTheRecordThenThePictures) {
    TitleImageManager m;
    ASSERT_TRUE(m.initialize());
    const std::string src = picture("Caption.png");
    std::wstring folder;
    int id = -2;
    // Preset to the opposite of the expected result, so import has to write it.
    bool overwritten = true;
    m.import(wide(src), folder, id, overwritten);
    EXPECT_EQ(wide(images() + "/Caption"), folder);
    EXPECT_EQ(1, id);
    EXPECT_FALSE(overwritten);
    EXPECT_TRUE(fs::exists(images() + "/Caption/DataTitle.xml"));
    EXPECT_TRUE(fs::exists(images() + "/Caption/DataTitleB.xml"));
    // The record already names its pictures at this point, but none exists until resizeImages
    // runs.
    EXPECT_FALSE(fs::exists(images() + "/Caption/Hardware.png"));
    DataTitle* t = m.getTitle(1);
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(L"Caption/Hardware.png", t->getPath());
    EXPECT_EQ(L"Caption/Thumbnail.png", t->getThumbnailPath());
    EXPECT_EQ(L"Caption/GPURender.png", t->getMiddleImagePath());
    EXPECT_EQ(L"Caption/ThumbnailA.png", t->getThumbnailAlphaPath());
    EXPECT_EQ(0.0f, t->getClip());
    EXPECT_EQ(0.0f, t->getGain());
    EXPECT_EQ(100.0f, t->getDensity());

    ASSERT_TRUE(m.resizeImages(wide(src), folder));
    const std::string dir = images() + "/Caption/";
    // The original keeps the source size, while the others are scaled: 1920x1080, half of that,
    // and an eighth for both thumbnails.
    EXPECT_EQ("640x360", probe(dir + "Original.png"));
    EXPECT_EQ("1920x1080", probe(dir + "Hardware.png"));
    EXPECT_EQ("960x540", probe(dir + "GPURender.png"));
    EXPECT_EQ("240x135", probe(dir + "Thumbnail.png"));
    EXPECT_EQ("240x135", probe(dir + "ThumbnailA.png"));
    EXPECT_GT(t->getSize(), 0);

    // The live scene state's view of the same record.
    ITitleLibrary* library = &m;
    ITitleLibraryEntry* entry = library->getTitle(L"Caption");
    // The same object is returned, not a copy, so both views see later changes.
    ASSERT_EQ(t, entry);
    EXPECT_EQ(L"Caption/GPURender.png", entry->getMiddleImagePath());
    EXPECT_EQ(nullptr, library->getTitle(L"Nothing"));
}

TEST_F(TitleImages, ImportOverAnExistingTitleReplacesItWhenThePicturesAreReady) {
    TitleImageManager m;
    ASSERT_TRUE(m.initialize());
    ASSERT_TRUE(importFile(m, picture("Caption.png")).resized);
    DataTitle* t = m.getTitle(1);
    // A setting changed by the user, saved so that the import below can show that it survives.
    t->setProp(KeyDefine::TITLE_PROP_CLIP, 33.0f);
    ASSERT_TRUE(t->save());
    // Size and year are read before the replacement, so the later checks run on a record that has
    // already been asked for them.
    EXPECT_GT(t->getSize(), 0);
    (void)t->getYear();

    // The name differs only in case, and the extension and size differ as well: it still counts as
    // the same title and keeps id 1.
    const Imported r = importFile(m, picture("caption.jpg", "320x180"));
    EXPECT_TRUE(r.overwritten);
    EXPECT_EQ(1, r.id);
    EXPECT_EQ(wide(images() + "/caption"), r.folder);
    ASSERT_TRUE(r.resized);
    EXPECT_EQ(1, m.getCount());
    // The folder takes the new spelling. This check needs a file system that tells upper from
    // lower case.
    EXPECT_FALSE(fs::exists(images() + "/Caption"));
    const std::string dir = images() + "/caption/";
    for (const char* old : {"Hardware.png", "Thumbnail.png", "GPURender.png", "ThumbnailA.png"})
        EXPECT_FALSE(fs::exists(dir + old)) << old;
    EXPECT_EQ("1920x1080", probe(dir + "Hardware.jpg"));
    EXPECT_EQ("960x540", probe(dir + "GPURender.jpg"));
    EXPECT_EQ("240x135", probe(dir + "ThumbnailA.jpg"));
    EXPECT_EQ(L"caption", t->getName());
    EXPECT_EQ(L"caption/Hardware.jpg", t->getPath());
    EXPECT_EQ(wide(images() + "/caption/ThumbnailA.jpg"), t->getTempThumbnailAlphaPath());
    EXPECT_EQ(wide(dir + "DataTitle.xml"), t->getXmlPath());
    EXPECT_EQ(33.0f, t->getClip());
    EXPECT_EQ("caption/GPURender.jpg", xp(dir + "DataTitle.xml", "string(/root/images/@middleImagePath)"));
    EXPECT_GT(t->getSize(), 0);
    EXPECT_GT(t->getYear(), 2000);
    // After a successful import no dot file, such as an .import- picture, may remain.
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_NE('.', e.path().filename().string()[0]) << "temporary file left: " << e.path();
}

TEST_F(TitleImages, UnreadableSourceLeavesTheOldTitleIntact) {
    TitleImageManager m;
    ASSERT_TRUE(m.initialize());
    ASSERT_TRUE(importFile(m, picture("Caption.png")).resized);
    const std::string broken = sources() + "/caption.jpg";
    datatest::writeFile(broken, "not a picture");
    // Taken after the broken source is written, so only what the import does can make a
    // difference.
    const auto before = snapshot();
    const Imported r = importFile(m, broken);
    // Reports that a title of that name was found, even though the failed pictures leave it
    // unreplaced.
    EXPECT_TRUE(r.overwritten);
    EXPECT_FALSE(r.resized);
    EXPECT_EQ(before, snapshot());
    DataTitle* t = m.getTitle(1);
    EXPECT_EQ(L"Caption", t->getName());
    EXPECT_EQ(L"Caption/Hardware.png", t->getPath());
}

TEST_F(TitleImages, HostileNamesTouchNothing) {
    TitleImageManager m;
    ASSERT_TRUE(m.initialize());
    // Without the extension the first two names leave nothing or a single dot, which would point
    // at the library folder itself. The third holds a control character, and the last is longer
    // than the 255 bytes common file systems allow.
    std::vector<std::string> names = {".png", "..png", "x\x01.png", std::string(256, 'n') + ".png"};
    // The overlong name cannot be created on disk, so its file is cut to 200 characters; import
    // still gets the full name below.
    for (const std::string& name : names)
        datatest::writeFile(sources() + "/" + name.substr(0, 200), "x");
    const auto before = snapshot();
    for (const std::string& name : names) {
        // Preset to values a refusal must clear: the folder becomes empty, the id -1 and the flag
        // false.
        std::wstring folder = L"kept";
        int id = 7;
        bool overwritten = true;
        m.import(wide(sources() + "/" + name), folder, id, overwritten);
        EXPECT_EQ(-1, id) << name;
        EXPECT_EQ(L"", folder);
        EXPECT_FALSE(overwritten);
        EXPECT_FALSE(m.resizeImages(wide(sources() + "/" + name), folder));
    }
    EXPECT_EQ(before, snapshot());
    EXPECT_EQ(0, m.getCount());
}

TEST_F(TitleImages, SmallestFreeIdAfterADelete) {
    TitleImageManager m;
    ASSERT_TRUE(m.initialize());
    // These sources are never created: import makes the record from the name alone, and only
    // resizeImages needs the picture.
    for (const char* n : {"one.png", "two.png", "three.png"}) {
        std::wstring folder;
        int id;
        bool o;
        m.import(wide(sources() + "/" + n), folder, id, o);
    }
    EXPECT_EQ(3, m.getCount());
    EXPECT_TRUE(m.deleteTitle(2));
    EXPECT_FALSE(m.deleteTitle(2));
    std::wstring folder;
    int id = -2;
    bool o;
    // With 1 and 3 still in use, the gap at 2 is filled before 4 is given out.
    m.import(wide(sources() + "/four.png"), folder, id, o);
    EXPECT_EQ(2, id);
    EXPECT_TRUE(fs::exists(images() + "/two")) << "deleting forgets the record only";
}

TEST_F(TitleImages, RenameFollowsTheFolder) {
    TitleImageManager m;
    ASSERT_TRUE(m.initialize());
    std::wstring folder;
    int id;
    bool o;
    m.import(wide(sources() + "/Old.png"), folder, id, o);
    // The folder is moved on disk first; rename then only makes the record follow it.
    fs::rename(images() + "/Old", images() + "/New");
    ASSERT_TRUE(m.rename(id, wide(images() + "/New")));
    DataTitle* t = m.getTitle(id);
    EXPECT_EQ(L"New", t->getName());
    EXPECT_EQ(L"New/Thumbnail.png", t->getThumbnailPath());
    EXPECT_EQ(wide(images() + "/New/GPURender.png"), t->getTempMiddleImagePath());
    EXPECT_EQ(t, m.getTitle(L"New"));
    EXPECT_EQ(nullptr, m.getTitle(L"Old"));
    EXPECT_EQ("New", xp(images() + "/New/DataTitle.xml", "string(/root/property/@name)"));

    // A refused name leaves the record as it was.
    EXPECT_FALSE(m.rename(id, wide(images() + "/..")));
    EXPECT_EQ(L"New", t->getName());
    EXPECT_FALSE(m.rename(99, wide(images() + "/X")));

    // Now the stored path has no extension and no folder Third exists. The call returns false, yet
    // the folder and record paths already point to Third, so a false result does not always mean
    // an unchanged record.
    t->setPath(L"New/Hardware");
    EXPECT_FALSE(m.rename(id, wide(images() + "/Third")));
    EXPECT_EQ(wide(images() + "/Third"), t->getFolderPath());
    EXPECT_EQ(wide(images() + "/Third/DataTitle.xml"), t->getXmlPath());
}
