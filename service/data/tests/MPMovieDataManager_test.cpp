// The clip library: ".j4m" files of the clip folder, imports and renames.
#include "ClipLibraryRoot.h"
#include "MPMovieDataManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;
using datatest::exists;
using datatest::readFile;
using datatest::writeFile;

namespace {
std::set<int> ids(MPMovieDataManager& m) {
    std::set<int> out;
    for (auto& kv : *m.getMPMovieDataList())
        out.insert(kv.first);
    return out;
}
} // namespace

using ClipLibraryScan = ClipLibraryRoot;

TEST_F(ClipLibraryScan, OnlyFilesEndingInJ4mExactlyAreClips) {
    for (const char* f : {"a.j4m", "b.J4M", "c.j4m.rgb", "d.rgb", "a.rgb"})
        writeFile(movies() + "/" + f, f);
    fs::create_directories(movies() + "/e.j4m");
    MPMovieDataManager m;
    ASSERT_TRUE(m.initialize());
    ASSERT_EQ(ids(m), (std::set<int>{1}));
    MPMovieData* a = m.getMPMovie(1);
    EXPECT_EQ(a->getName(), L"a");
    EXPECT_EQ(a->getThumbName(), L"a.rgb");
    EXPECT_EQ(a->getFilePath(), wide(movies()));
    EXPECT_EQ(m.getMPMovie(2), nullptr);
}

TEST_F(ClipLibraryScan, AFileNamedOnlyJ4mIsAClipWithoutName) {
    writeFile(movies() + "/.j4m", "x");
    MPMovieDataManager m;
    ASSERT_TRUE(m.initialize());
    ASSERT_EQ(m.getMPMovieDataList()->size(), 1u);
    EXPECT_EQ(m.getMPMovie(1)->getName(), L"");
    EXPECT_EQ(m.getMPMovie(1)->getThumbName(), L".rgb");
}

TEST_F(ClipLibraryScan, MissingClipFolderFailsEmpty) {
    fs::remove_all(movies());
    MPMovieDataManager m;
    EXPECT_FALSE(m.initialize());
    EXPECT_TRUE(m.getMPMovieDataList()->empty());
}

TEST_F(ClipLibraryScan, ImportFindsNamesWhateverTheirCaseAndFillsGaps) {
    MPMovieDataManager m;
    ASSERT_TRUE(m.initialize());
    std::wstring folder;
    int id = 0;
    bool exists = true;
    m.import(L"clip", folder, id, exists);
    EXPECT_EQ(id, 1);
    EXPECT_FALSE(exists);
    EXPECT_EQ(folder, wide(movies()));
    m.import(L"Clip", folder, id, exists);
    EXPECT_EQ(id, 1);
    EXPECT_TRUE(exists);
    EXPECT_EQ(m.getMPMovie(1)->getName(), L"clip");
    EXPECT_EQ(m.getMPMovieDataList()->size(), 1u);

    for (const wchar_t* n : {L"b", L"c", L"d"})
        m.import(n, folder, id, exists);
    EXPECT_EQ(ids(m), (std::set<int>{1, 2, 3, 4}));
    EXPECT_TRUE(m.deleteMPMovieData(3));
    m.import(L"e", folder, id, exists); // ids 1, 2 and 4: the gap
    EXPECT_EQ(id, 3);
    m.import(L"f", folder, id, exists); // ids 1 to 4: next
    EXPECT_EQ(id, 5);
    EXPECT_EQ(m.getMPMovie(5)->getThumbName(), L"f.rgb");
    // Nothing was written for any of them.
    EXPECT_TRUE(fs::is_empty(movies()));
}

TEST_F(ClipLibraryScan, DeleteLeavesTheFiles) {
    writeFile(movies() + "/a.j4m", "clip");
    writeFile(movies() + "/a.rgb", "thumb");
    MPMovieDataManager m;
    ASSERT_TRUE(m.initialize());
    EXPECT_FALSE(m.deleteMPMovieData(2));
    EXPECT_TRUE(m.deleteMPMovieData(1));
    EXPECT_TRUE(m.getMPMovieDataList()->empty());
    EXPECT_TRUE(exists(movies() + "/a.j4m"));
    EXPECT_TRUE(exists(movies() + "/a.rgb"));
}

TEST_F(ClipLibraryScan, RenameMovesBothFilesOrNothing) {
    writeFile(movies() + "/a.j4m", "clip a");
    writeFile(movies() + "/a.rgb", "thumb a");
    writeFile(movies() + "/b.j4m", "clip b");
    writeFile(movies() + "/lone.j4m", "clip without thumbnail");
    MPMovieDataManager m;
    ASSERT_TRUE(m.initialize());
    auto idOf = [&](const std::wstring& name) {
        for (auto& kv : *m.getMPMovieDataList())
            if (kv.second->getName() == name)
                return kv.first;
        return 0;
    };
    const int a = idOf(L"a"), lone = idOf(L"lone");
    const auto before = snapshot();
    m.renameMPMovieData(a, L"b");       // b.j4m exists
    m.renameMPMovieData(lone, L"solo"); // no thumbnail to move: the clip goes back
    m.renameMPMovieData(99, L"z");
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(m.getMPMovie(a)->getName(), L"a");
    EXPECT_EQ(m.getMPMovie(lone)->getName(), L"lone");

    m.renameMPMovieData(a, L"Renamed");
    EXPECT_EQ(readFile(movies() + "/Renamed.j4m"), "clip a");
    EXPECT_EQ(readFile(movies() + "/Renamed.rgb"), "thumb a");
    EXPECT_FALSE(exists(movies() + "/a.j4m"));
    EXPECT_EQ(m.getMPMovie(a)->getName(), L"Renamed");
    EXPECT_EQ(m.getMPMovie(a)->getThumbName(), L"Renamed.rgb");
}

TEST_F(ClipLibraryScan, StampsComeFromTheClipFile) {
    writeFile(movies() + "/s.j4m", std::string(2999, 'x'));
    setYear(movies() + "/s.j4m", 2021);
    MPMovieDataManager m;
    ASSERT_TRUE(m.initialize());
    MPMovieData* s = m.getMPMovie(1);
    EXPECT_EQ(s->getSize(), 2);
    EXPECT_EQ(s->getYear(), 2021);
    EXPECT_EQ(s->getMonth(), 6);
    EXPECT_EQ(s->getHour(), 12);
    fs::remove(movies() + "/s.j4m");
    EXPECT_EQ(s->getSize(), 0);
    EXPECT_EQ(s->getYear(), 2021);

    std::wstring folder;
    int id = 0;
    bool exists = false;
    m.import(L"never", folder, id, exists);
    EXPECT_EQ(m.getMPMovie(id)->getYear(), -1);
    EXPECT_EQ(m.getMPMovie(id)->getSecond(), -1);
    EXPECT_EQ(m.getMPMovie(id)->getSize(), 0);
}
