#include <cmnfw/CommonFunction.h>

#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/un.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;
using testing_support::TempRootGuard;

namespace {

class CommonFunctionFiles : public testing_support::TempRoot {
protected:
    fs::path dir(const std::string& name) {
        fs::path p = tempRoot.root() / "work" / name;
        fs::create_directories(p);
        return p;
    }
    static void writeBytes(const fs::path& p, size_t n) { TempRootGuard::writeFile(p, std::string(n, 'x')); }
    void TearDown() override { CommonFunction::setOrderTextSource(nullptr); }
};

std::wstring w(const fs::path& p) {
    return p.wstring();
}

} // namespace

TEST(OrderText, ParsesUpToTheEndMarkerAndTheLastComma) {
    struct Case {
        const char* text;
        int result;
        std::array<int32_t, 5> ids;
    } cases[] = {
        {"3,1,2,", 3, {3, 1, 2, -9, -9}},   {"3,1,#,9,", 2, {3, 1, -9, -9, -9}},
        {"5,2,#,", 2, {5, 2, -9, -9, -9}},  {"5,2", 1, {5, -9, -9, -9, -9}},
        {"", 0, {-9, -9, -9, -9, -9}},      {"#,", 0, {-9, -9, -9, -9, -9}},
        {"x,7,", 2, {0, 7, -9, -9, -9}},    {" 4,-1,", 2, {4, -1, -9, -9, -9}},
        {"1,2,3,4,5,", 5, {1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        std::array<int32_t, 5> ids;
        ids.fill(-9);
        EXPECT_EQ(CommonFunction::stringArrayIntoIntArray(c.text, ids.data(), ids.size()), c.result)
            << c.text;
        EXPECT_EQ(ids, c.ids) << c.text;
    }
}

TEST(OrderText, NeverWritesPastTheCallersArray) {
    // Capacity boundaries: capacity - 1 ids fit, capacity fit, capacity + 1 is refused whole.
    struct Case {
        const char* text;
        size_t capacity;
        int result;
    } cases[] = {{"1,2,", 3, 2}, {"1,2,3,", 3, 3}, {"1,2,3,4,", 3, -1}, {"1,", 0, -1}, {"#,", 0, 0}};
    for (const auto& c : cases) {
        std::array<int32_t, 4> ids;
        ids.fill(-9);
        EXPECT_EQ(CommonFunction::stringArrayIntoIntArray(c.text, ids.data(), c.capacity), c.result)
            << c.text;
        for (size_t i = c.capacity; i < ids.size(); ++i)
            EXPECT_EQ(ids[i], -9) << c.text << " wrote at " << i;
        if (c.result < 0) {
            EXPECT_EQ(ids[0], -9) << c.text;
        }
    }
}

TEST_F(CommonFunctionFiles, GetOrderAsksTheRegisteredListsOnly) {
    std::array<int32_t, 4> ids{};
    EXPECT_EQ(CommonFunction::getOrder(emSortType_Scene, ids.data(), ids.size()), -1); // no registry yet
    EXPECT_EQ(ids, (std::array<int32_t, 4>{}));

    std::vector<int> asked;
    CommonFunction::setOrderTextSource([&](int type, std::string& text) {
        asked.push_back(type);
        if (type == emSortType_Aux)
            return false; // list missing
        text = std::to_string(type) + ",9,#,";
        return true;
    });
    for (int type : {0, 8, -1}) {
        EXPECT_EQ(CommonFunction::getOrder(type, ids.data(), ids.size()), -1);
        EXPECT_EQ(ids, (std::array<int32_t, 4>{}));
    }
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(CommonFunction::getOrder(emSortType_Aux, ids.data(), ids.size()), -1);
    EXPECT_EQ(ids, (std::array<int32_t, 4>{}));
    EXPECT_EQ(CommonFunction::getOrder(emSortType_Title2, ids.data(), ids.size()), 2);
    EXPECT_EQ(ids, (std::array<int32_t, 4>{4, 9, 0, 0}));
    EXPECT_EQ(CommonFunction::getOrder(emSortType_Logo1, ids.data(), 1), -1);
    EXPECT_EQ(ids, (std::array<int32_t, 4>{4, 9, 0, 0}));
}

TEST(OrderText, ContentOfNullListsIsEmpty) {
    struct Scenes {
        std::string getSceneOrder() const { return "1,2,"; }
    } scenes;
    EXPECT_EQ(CommonFunction::getSceneOrderContent(&scenes), "1,2,");
    EXPECT_EQ(CommonFunction::getSceneOrderContent(static_cast<Scenes*>(nullptr)), "");
}

TEST(ImportNames, FontAndPictureExtensions) {
    struct Case {
        const wchar_t* path;
        bool picture;
        bool font;
    } cases[] = {
        {L"/m/a.JPE", true, false},      {L"/m/a.Tiff", true, false}, {L"/m/a.tif", true, false},
        {L"/m/a.jpeg", true, false},     {L"/m/a.PNG", true, false},  {L"/m/a.jpg", true, false},
        {L"/m/a.bmp", false, false},     {L"/m/png", false, false},   {L"/m.png/a", false, false},
        {L"/m/a.PFB", false, true},      {L"/m/a.ttf", false, true},  {L"/m/a.OTF", false, true},
        {L"/m/a.ttf.bak", false, false}, {L"", false, false},         {L"/m/.png", true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommonFunction::isPictureRight(c.path), c.picture)
            << CommonFunction::wstringToStringType(c.path);
        EXPECT_EQ(CommonFunction::isFontRight(c.path), c.font) << CommonFunction::wstringToStringType(c.path);
    }
}

TEST_F(CommonFunctionFiles, FileSizesInThousandsOfBytes) {
    const fs::path d = dir("sizes");
    const std::pair<size_t, int32_t> cases[] = {{1999, 1}, {999, 0}, {1000, 1}, {0, 0}, {123456, 123}};
    for (const auto& [bytes, kb] : cases) {
        const fs::path f = d / ("f" + std::to_string(bytes));
        writeBytes(f, bytes);
        EXPECT_EQ(CommonFunction::getFileSize(w(f)), kb) << bytes;
        EXPECT_FLOAT_EQ(CommonFunction::getFileSizeFloat(w(f)), float(bytes) / 1000.0f) << bytes;
    }
    EXPECT_EQ(CommonFunction::getFileSize(w(d / "missing")), 0);
    EXPECT_EQ(CommonFunction::getFileSizeFloat(w(d / "missing")), 0.0f);
}

TEST_F(CommonFunctionFiles, FolderSizeCountsBytesAndFourPerFolder) {
    const fs::path d = dir("folder");
    writeBytes(d / "ten", 10);
    fs::create_directory(d / "empty");
    EXPECT_EQ(CommonFunction::getFolderSize(w(d)), 14u);

    fs::create_directories(d / "sub/deeper");
    writeBytes(d / "sub/a", 100);
    writeBytes(d / "sub/deeper/b", 1000);
    // 10 + (empty: 0 + 4) + (sub: 100 + (deeper: 1000 + 4) + 4)
    EXPECT_EQ(CommonFunction::getFolderSize(w(d)), 1122u);
    EXPECT_EQ(CommonFunction::getFolderSize(w(d / "ten")), 10u);
    EXPECT_EQ(CommonFunction::getFolderSize(w(d / "missing")), 0u);
}

TEST_F(CommonFunctionFiles, FolderWithAnUnreadableEntryCountsZeroButItsParentStillAddsFour) {
    const fs::path d = dir("dangling");
    writeBytes(d / "ten", 10);
    fs::create_directory(d / "withsocket");
    writeBytes(d / "withsocket/big", 5000);
    // A dangling link: its size cannot be read.
    fs::create_symlink(d / "nowhere", d / "withsocket/dangling");
    EXPECT_EQ(CommonFunction::getFolderSize(w(d / "withsocket")), 0u);
    EXPECT_EQ(CommonFunction::getFolderSize(w(d)), 14u);
}

TEST_F(CommonFunctionFiles, FolderLinkLoopsEnd) {
    const fs::path d = dir("loop");
    writeBytes(d / "ten", 10);
    fs::create_directory(d / "sub");
    fs::create_directory_symlink(d, d / "sub/up");
    fs::create_directory_symlink(d, d / "sub/up2");
    // The links back to an open folder count as empty folders.
    EXPECT_EQ(CommonFunction::getFolderSize(w(d)), 10u + 4u + 4u + 4u);

    // A copy through the links ends too; the folder met again is reported as not copied.
    const fs::path copy = dir("loopcopy");
    EXPECT_FALSE(CommonFunction::copyFile((d / "sub").string(), copy.string()));
    EXPECT_TRUE(fs::exists(copy / "up/ten"));
}

TEST_F(CommonFunctionFiles, DiskSizeInThousandsOfBytes) {
    struct statvfs st;
    ASSERT_EQ(statvfs(tempRoot.root().c_str(), &st), 0);
    double capacity = -1, available = -1;
    ASSERT_TRUE(CommonFunction::getDiskSize(w(tempRoot.root()), capacity, available));
    EXPECT_DOUBLE_EQ(capacity, double(st.f_blocks) * double(st.f_frsize) / 1000.0);
    EXPECT_GT(capacity, 0.0);
    EXPECT_LE(available, capacity);
    double c2 = -1, a2 = -2;
    EXPECT_FALSE(CommonFunction::getDiskSize(w(tempRoot.root() / "missing"), c2, a2));
    EXPECT_EQ(c2, -1);
    EXPECT_EQ(a2, -2);
}

TEST_F(CommonFunctionFiles, CreateDirAndDirectory) {
    const fs::path d = dir("mk");
    EXPECT_TRUE(CommonFunction::createDir((d / "a/b/c/file.xml").string()));
    EXPECT_TRUE(fs::is_directory(d / "a/b/c"));
    EXPECT_FALSE(fs::exists(d / "a/b/c/file.xml"));
    EXPECT_TRUE(CommonFunction::createDir((d / "a/b/c/file.xml").string())); // parents exist already
    EXPECT_TRUE(CommonFunction::createDir("file.xml"));
    writeBytes(d / "plain", 1);
    EXPECT_FALSE(CommonFunction::createDir((d / "plain/x/file.xml").string()));

    CommonFunction::createDirectory(w(d / "one"));
    EXPECT_TRUE(fs::is_directory(d / "one"));
    CommonFunction::createDirectory(w(d / "two/three")); // parents are not made
    EXPECT_FALSE(fs::exists(d / "two"));
    CommonFunction::createDirectory(w(d / "one")); // existing: nothing happens
}

TEST_F(CommonFunctionFiles, RenamesReportTheirResult) {
    const fs::path d = dir("ren");
    writeBytes(d / "old", 3);
    EXPECT_TRUE(CommonFunction::rename((d / "old").string(), (d / "new").string()));
    EXPECT_TRUE(fs::exists(d / "new"));
    EXPECT_FALSE(CommonFunction::rename((d / "old").string(), (d / "other").string()));
    // Wide names reach the file system as UTF-8 whatever the process locale.
    const std::string folder = (d / "\xe3\x83\x95\xe3\x82\xa9\xe3\x83\xab\xe3\x83\x80").string();
    const std::string renamed = (d / "\xe6\x96\xb0").string();
    fs::create_directory(folder);
    EXPECT_TRUE(CommonFunction::renameFolderName(CommonFunction::stringToWstring(folder),
                                                 CommonFunction::stringToWstring(renamed)));
    EXPECT_TRUE(fs::is_directory(renamed));
}

TEST_F(CommonFunctionFiles, CopyFolderTree) {
    const fs::path src = dir("src");
    const fs::path dst = tempRoot.root() / "work/dst/deep";
    fs::create_directories(src / "sub/inner");
    TempRootGuard::writeFile(src / "a.xml", "new a");
    TempRootGuard::writeFile(src / "sub/b.xml", "new b");
    TempRootGuard::writeFile(src / "sub/inner/c.xml", "new c");
    ASSERT_TRUE(CommonFunction::copyFile(src.string(), dst.string()));
    EXPECT_EQ(TempRootGuard::readFile(dst / "sub/inner/c.xml"), "new c");

    TempRootGuard::writeFile(dst / "a.xml", "old a, longer than the new one");
    TempRootGuard::writeFile(dst / "keep.xml", "kept");
    ASSERT_TRUE(CommonFunction::copyFile(src.string(), dst.string()));
    EXPECT_EQ(TempRootGuard::readFile(dst / "a.xml"), "new a");
    EXPECT_EQ(TempRootGuard::readFile(dst / "keep.xml"), "kept");
}

// What writes cut short left in the source (the atomic writer's temporaries, a replacement folder
// being built) is no part of the copy; the rest keeps its mode (a 0600 settings file stays 0600).
TEST_F(CommonFunctionFiles, CopyLeavesOutWhatWritesCutShortLeft) {
    const fs::path src = dir("cutsrc");
    const fs::path dst = dir("cutdst");
    fs::create_directories(src / "ProjectResource");
    fs::create_directories(src / ".saving.Qx3vB1/ProjectResource");
    TempRootGuard::writeFile(src / "ProjectResource/SystemSetupB.xml", "setup");
    ASSERT_EQ(chmod((src / "ProjectResource/SystemSetupB.xml").c_str(), 0600), 0);
    TempRootGuard::writeFile(src / "ProjectResource/.SystemSetupB.xml.Fum2cM", "<?xml");
    TempRootGuard::writeFile(src / "ProjectResource/.SceneListB.xml.inHIBW", "");
    TempRootGuard::writeFile(src / ".saving.Qx3vB1/ProjectResource/SceneListB.xml", "half");
    ASSERT_TRUE(CommonFunction::copyFile(src.string(), dst.string()));
    std::vector<std::string> copied;
    for (fs::recursive_directory_iterator it(dst), end; it != end; ++it)
        copied.push_back(fs::relative(it->path(), dst).string());
    std::sort(copied.begin(), copied.end());
    EXPECT_EQ(copied, (std::vector<std::string>{"ProjectResource", "ProjectResource/SystemSetupB.xml"}));
    EXPECT_EQ(TempRootGuard::readFile(dst / "ProjectResource/SystemSetupB.xml"), "setup");
    struct stat st {};
    ASSERT_EQ(stat((dst / "ProjectResource/SystemSetupB.xml").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(CommonFunctionFiles, CopyFailureIsReportedAndTheRestIsCopied) {
    const fs::path src = dir("src2");
    const fs::path dst = dir("dst2");
    fs::create_directories(src / "a");
    fs::create_directories(src / "z");
    TempRootGuard::writeFile(src / "a/1", "1");
    TempRootGuard::writeFile(src / "z/2", "2");
    // The destination of sub-folder "a" is taken by a plain file: that subtree fails.
    TempRootGuard::writeFile(dst / "a", "in the way");
    EXPECT_FALSE(CommonFunction::copyFile(src.string(), dst.string()));
    EXPECT_EQ(TempRootGuard::readFile(dst / "z/2"), "2");
    EXPECT_FALSE(CommonFunction::copyFile((src / "missing").string(), (dst / "x").string()));
}

TEST_F(CommonFunctionFiles, ModificationTimeInLocalTime) {
    const fs::path f = dir("time") / "f";
    writeBytes(f, 1);
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    // 2021-03-04 20:30:15 UTC = 2021-03-05 05:30:15 in Tokyo
    struct utimbuf times {
        1614889815, 1614889815
    };
    ASSERT_EQ(utime(f.c_str(), &times), 0);
    struct Time {
        int32_t hour, minute, second;
    } t{-1, -1, -1};
    struct Date {
        int32_t year, month, day;
    } dt{-1, -1, -1};
    CommonFunction::analysisTimeString(f.string(), t);
    CommonFunction::analysisDateString(f.string(), dt);
    unsetenv("TZ");
    tzset();
    EXPECT_EQ(t.hour, 5);
    EXPECT_EQ(t.minute, 30);
    EXPECT_EQ(t.second, 15);
    EXPECT_EQ(dt.year, 2021);
    EXPECT_EQ(dt.month, 3);
    EXPECT_EQ(dt.day, 5);

    Date untouched{7, 7, 7};
    CommonFunction::analysisDateString((f.string() + ".missing"), untouched);
    EXPECT_EQ(untouched.year, 7);
}

namespace {
long g_sec, g_usec;
void fakeClock(long& s, long& us) {
    s = g_sec;
    us = g_usec;
}
struct FilterClockGuard {
    FilterClockGuard() { CommonFunction::setFilterClock(fakeClock); }
    ~FilterClockGuard() { CommonFunction::setFilterClock(nullptr); }
};
void at(long s, long us) {
    g_sec = s;
    g_usec = us;
}
} // namespace

TEST(Filter, OneRequestPerTwentyMilliseconds) {
    FilterClockGuard guard;
    at(5000, 100);
    EXPECT_TRUE(CommonFunction::filter(true));
    at(5000, 10100); // 10 ms later
    EXPECT_FALSE(CommonFunction::filter(false));
    at(5000, 25100); // 25 ms after the last call that went ahead
    EXPECT_TRUE(CommonFunction::filter(false));
    at(5000, 45099); // 19.999 ms
    EXPECT_FALSE(CommonFunction::filter(false));
    at(5000, 45100); // exactly 20 ms
    EXPECT_TRUE(CommonFunction::filter(false));
    at(5000, 990000);
    EXPECT_TRUE(CommonFunction::filter(false));
    at(5001, 9999); // across the second: 19.999 ms
    EXPECT_FALSE(CommonFunction::filter(false));
    at(5001, 10000);
    EXPECT_TRUE(CommonFunction::filter(false));
    at(5001, 10001); // forced calls always go ahead and restart the window
    EXPECT_TRUE(CommonFunction::filter(true));
    at(5001, 20001);
    EXPECT_FALSE(CommonFunction::filter(false));
}
