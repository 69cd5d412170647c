// The device file lister on a fixture folder, checked against an independent Python reader of the
// same folder (order, skips, sizes, dates, folder trees), and its edge cases by hand.
#include <subpanelcommon/FileInfoFilter.h>

#include <fixtures/TempRoot.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <utime.h>

namespace fs = std::filesystem;

namespace {

// Writes a file of exactly the given size, making its parent folders first. The temporary stream
// closes at the end of the statement, so the size is final when the function returns.
void file(const fs::path& p, size_t bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << std::string(bytes, 'x');
}

// Runs the reader script with the folder and the suffixes as arguments and parses its standard
// output as a JSON array. The checks here do not stop the test; output that is not JSON gives an
// empty array, which the caller's size comparison then catches.
QJsonArray pythonListing(const fs::path& folder, const QStringList& suffixes) {
    QProcess p;
    p.start(FM_PYTHON, QStringList{FM_LISTER_READER, QString::fromStdString(folder.string())} + suffixes);
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

class FileInfoFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = root.data() / "usb";
        // The sizes 1999, 1000 and 999 lie around the step of 1000, so rounding up or dividing by
        // 1024 would show.
        file(dir / "CLIP.MXF", 1999);
        file(dir / "clip2.mxf", 1000);
        file(dir / "small.mxf", 999);
        file(dir / "notes.txt", 5000);
        file(dir / "DCIM" / "a.jpg", 12345);
        file(dir / "DCIM" / "sub" / "b.jpg", 2000);
        fs::create_directories(dir / "DCIM" / "empty");
        file(dir / ".Trash" / "old.mxf", 10);
        // Two names on either side of the length limit: a stem of 225 characters is listed, one of
        // 226 is left out.
        file(dir / (std::string(225, 's') + ".mxf"), 1);
        file(dir / (std::string(226, 'l') + ".mxf"), 1);
        // A date in January: the month is stored from 1.
        struct tm t = {};
        t.tm_year = 2024 - 1900;
        t.tm_mon = 0;
        t.tm_mday = 15;
        t.tm_hour = 10;
        // Minus one lets mktime work out daylight saving itself, so the hour stays 10 in local
        // time.
        t.tm_isdst = -1;
        const time_t when = mktime(&t);
        struct utimbuf times {
            when, when
        };
        // Has to follow the writing of the file, which would set a new modification time.
        utime((dir / "clip2.mxf").c_str(), &times);
    }
    testing_support::TempRootGuard root;
    fs::path dir;
};

TEST_F(FileInfoFilterTest, TheListingEqualsAnIndependentReader) {
    const QStringList suffixes{".mxf"};
    const QList<_tagDeivceFileInfo> got =
        FileInfoFilter::getFileInfoList(suffixes, QString::fromStdString(dir.string()));
    const QJsonArray want = pythonListing(dir, suffixes);
    // This must stop the test on a mismatch, since the loop below reads both lists by the same
    // index.
    ASSERT_EQ(got.size(), want.size());
    ASSERT_EQ(got.size(), 5); // DCIM, then the .mxf files; notes.txt, .Trash and the long stem left out
    // Folders come before files in the listing.
    EXPECT_TRUE(got.first().isFolder);
    EXPECT_EQ(got.first().fileName, "DCIM");
    for (int i = 0; i < got.size(); ++i) {
        const QJsonObject w = want[i].toObject();
        const _tagDeivceFileInfo& g = got[i];
        SCOPED_TRACE(w.value("name").toString().toStdString());
        EXPECT_EQ(g.fileName, w.value("name").toString());
        EXPECT_EQ(g.isFolder, w.value("folder").toBool());
        EXPECT_EQ(g.fileSize, w.value("size").toInt());
        EXPECT_EQ(g.filePath, QString::fromStdString(dir.string()) + "/" + g.fileName);
        const QJsonArray d = w.value("date").toArray();
        EXPECT_EQ(g.dateTime.year, d[0].toInt());
        EXPECT_EQ(g.dateTime.month, d[1].toInt());
        EXPECT_EQ(g.dateTime.day, d[2].toInt());
        EXPECT_EQ(g.dateTime.hour, d[3].toInt());
        EXPECT_EQ(g.dateTime.minute, d[4].toInt());
        EXPECT_EQ(g.dateTime.second, d[5].toInt());
        // An entry's date and size as the explorer refreshes them: a folder's whole tree.
        _tagFileDateTime date;
        // A start value that no real size can have, so a call that fails to write the size is
        // noticed.
        int size = -1;
        FileInfoFilter::getFileDateAndSize(QString::fromStdString(dir.string()), g.fileName, date, size);
        EXPECT_EQ(size, w.value("tree").toInt());
        EXPECT_EQ(date.year, d[0].toInt());
    }
}

TEST_F(FileInfoFilterTest, SizesAreKilobytesOfAThousandTruncated) {
    struct Case {
        const char* name;
        int32_t kb;
    };
    // Division drops the rest: 999 gives 0, while 1000 and 1999 both give 1. DCIM asked for as a
    // file gives 0; its contents count only in getFolderSize.
    for (const Case& c : {Case{"small.mxf", 0}, Case{"clip2.mxf", 1}, Case{"CLIP.MXF", 1}, Case{"DCIM", 0}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileInfoFilter::getFileSize((dir / c.name).wstring()), c.kb);
    }
    // 12345 + 2000 bytes and two sub-folders (4 each): 14353 / 1000.
    EXPECT_EQ(FileInfoFilter::getFolderSize((dir / "DCIM").wstring()), 14u);
    EXPECT_EQ(FileInfoFilter::getFolderSize((dir / "missing").wstring()), 0u);
}

TEST_F(FileInfoFilterTest, SuffixesAndFolderEdges) {
    const QString folder = QString::fromStdString(dir.string());
    // No suffix: only folders. An upper-case suffix matches nothing.
    const auto onlyFolders = FileInfoFilter::getFileInfoList({}, folder);
    ASSERT_EQ(onlyFolders.size(), 1);
    EXPECT_EQ(onlyFolders.first().fileName, "DCIM");
    // The one entry is the folder DCIM. CLIP.MXF is missing because file names are compared in
    // lower case while the suffix is taken as given.
    EXPECT_EQ(FileInfoFilter::getFileInfoList({".MXF"}, folder).size(), 1);
    // A trailing separator doubles it in every path.
    EXPECT_EQ(FileInfoFilter::getFileInfoList({".txt"}, folder + "/").last().filePath,
              folder + "//notes.txt");
    // Missing folders and files list as empty.
    EXPECT_TRUE(FileInfoFilter::getFileInfoList({".mxf"}, folder + "/missing").isEmpty());
    // A path that names a file instead of a folder also gives an empty list.
    EXPECT_TRUE(FileInfoFilter::getFileInfoList({".mxf"}, folder + "/notes.txt").isEmpty());
    _tagFileDateTime untouched;
    // Marker values: for a missing folder both output arguments must keep what the caller put in
    // them.
    untouched.year = 7;
    int size = 9;
    FileInfoFilter::getFileDateAndSize(folder + "/missing", "x", untouched, size);
    EXPECT_EQ(untouched.year, 7);
    EXPECT_EQ(size, 9);
    EXPECT_TRUE(FileInfoFilter::isContainsSuffix({".gz"}, L"archive.TAR.GZ"));
    EXPECT_TRUE(FileInfoFilter::isContainsSuffix({""}, L"README"));
    // The suffix has to stand at the end of the name, so .tar inside archive.tar.gz does not
    // count.
    EXPECT_FALSE(FileInfoFilter::isContainsSuffix({".tar"}, L"archive.tar.gz"));
    const auto mxf = FileInfoFilter::getFileInfoList({".mxf"}, folder);
    // Picks out the file that SetUp dated, to check that January arrives as 1 and the year as
    // 2024, not as the 0 and 124 that struct tm holds.
    bool january = false;
    for (const auto& r : mxf)
        january |= r.fileName == "clip2.mxf" && r.dateTime.month == 1 && r.dateTime.year == 2024;
    EXPECT_TRUE(january);
}

// Takes all rights from the folder for one call. Permissions do not hold back root, so the test
// would prove nothing there and is skipped.
TEST_F(FileInfoFilterTest, AnUnreadableFolderListsAsEmpty) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    chmod(dir.c_str(), 0);
    EXPECT_TRUE(FileInfoFilter::getFileInfoList({".mxf"}, QString::fromStdString(dir.string())).isEmpty());
    // Gives the rights back so the folder can be entered and removed again. The check above is an
    // EXPECT, so this line runs even when it fails.
    chmod(dir.c_str(), 0755);
}

TEST_F(FileInfoFilterTest, NonAsciiNamesKeepTheirText) {
    // The name must come back unchanged, and 3000 bytes must give a size of 3.
    file(dir / "日本語のクリップ.mxf", 3000);
    bool found = false;
    for (const auto& r : FileInfoFilter::getFileInfoList({".mxf"}, QString::fromStdString(dir.string())))
        found |= r.fileName == QString::fromUtf8("日本語のクリップ.mxf") && r.fileSize == 3;
    EXPECT_TRUE(found);
}

} // namespace
