// Recorded and VOD clip libraries: scan, creation, rename and removal of clip folders.
#include "ClipLibraryRoot.h"
#include "RecordingDataManager.h"
#include "VODDataManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using datatest::exists;
using datatest::readFile;
using datatest::writeFile;

namespace {

// The folder's entries in the order the file system lists them, as Python's os.listdir gives it.
std::vector<std::string> listing(const std::string& folder) {
    std::istringstream in(
        datatest::run("/usr/bin/python3 -c 'import os,sys; print(\"\\n\".join(os.listdir(sys.argv[1])))' '" +
                      folder + "'"));
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            out.push_back(line);
    return out;
}

template <class M> std::set<int> ids(M& map) {
    std::set<int> out;
    for (auto& kv : map)
        out.insert(kv.first);
    return out;
}

} // namespace

using ClipLibraryTest = ClipLibraryRoot;

TEST_F(ClipLibraryTest, ScanNumbersClipFoldersInListingOrder) {
    writeClip(mxf(), "A", ".mxf", 1);
    fs::create_directories(mxf() + "/.svn");
    writeClip(mxf(), "B", ".mxf", 1);
    writeFile(mxf() + "/x", "plain file");
    // A folder whose description cannot be read still counts and names its own files.
    fs::create_directories(mxf() + "/C");
    RecordingDataManager m;
    ASSERT_TRUE(m.initialize());
    std::vector<std::string> expected;
    for (const std::string& e : listing(mxf()))
        if (e != ".svn" && e != "x")
            expected.push_back(e);
    ASSERT_EQ(expected.size(), 3u);
    auto& list = *m.getRecordingDataList();
    ASSERT_EQ(list.size(), 3u);
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        RecordingData* r = list.at(int(i) + 1);
        EXPECT_EQ(r->getFolderPath(), wide(mxf() + "/" + expected[i]));
        EXPECT_EQ(m.getExportPath(int(i) + 1), wide(mxf() + "/" + expected[i] + "/" + expected[i] + ".mxf"));
    }
    int unreadable = 0;
    for (size_t i = 0; i < expected.size(); ++i)
        if (expected[i] == "C")
            unreadable = int(i) + 1;
    RecordingData* c = list.at(unreadable);
    EXPECT_EQ(c->getXmlPath(), wide(mxf() + "/C/VODinfo.xml"));
    EXPECT_EQ(c->getThumbnailPath(), wide(mxf() + "/C/thumbnail.bmp"));
    EXPECT_EQ(c->getF4VName(), L"C.mxf");
    EXPECT_FALSE(exists(mxf() + "/C/VODinfoB.xml"));

    // A second scan starts over.
    fs::remove_all(mxf() + "/C");
    ASSERT_TRUE(m.initialize());
    EXPECT_EQ(ids(list), (std::set<int>{1, 2}));
}

TEST_F(ClipLibraryTest, MissingLibraryFolderFailsEmpty) {
    writeClip(vod(), "V", ".f4v", 1);
    VODDataManager v;
    ASSERT_TRUE(v.initialize());
    EXPECT_EQ(v.getVODDataList()->size(), 1u);
    fs::remove_all(vod());
    EXPECT_FALSE(v.initialize());
    EXPECT_TRUE(v.getVODDataList()->empty());
    fs::remove_all(mxf());
    RecordingDataManager m;
    EXPECT_FALSE(m.initialize());
    EXPECT_TRUE(m.getRecordingDataList()->empty());
}

TEST_F(ClipLibraryTest, CreatedDescriptionReadsBackIndependently) {
    RecordingDataManager m;
    ASSERT_TRUE(m.initialize());
    auto param = encodeParam(1, 0);
    ASSERT_TRUE(m.creatRecording(L"Show", param));
    const std::string d = mxf() + "/Show/VODinfo.xml";
    ASSERT_TRUE(datatest::xmllintAccepts(d));
    EXPECT_EQ(xp(d, "name(/root/*[1])"), "streaming");
    EXPECT_EQ(xp(d, "name(/root/*[2])"), "property");
    EXPECT_EQ(xp(d, "name(/root/*[3])"), "video");
    EXPECT_EQ(xp(d, "name(/root/*[4])"), "audio");
    EXPECT_EQ(xp(d, "count(/root/*)"), "4");
    EXPECT_EQ(xp(d, "string(/root/streaming/@isEdit)"), "false");
    EXPECT_EQ(xp(d, "string(/root/property/@Container)"), "f4v");
    EXPECT_EQ(xp(d, "string(/root/video/@Codec)"), "H.264");
    EXPECT_EQ(xp(d, "string(/root/audio/@Codec)"), "unknow");
    EXPECT_EQ(xp(d, "string(/root/video/@FrameSizeHeight)"), "1080");
    EXPECT_EQ(xp(d, "string(/root/audio/@SampleRate)"), "48000");
    // The attributes in the order of the description.
    const char* order[][5] = {{"isEdit"},
                              {"Container", "TotalBitRate"},
                              {"Codec", "BitRate", "FrameRate", "FrameSizeWidth", "FrameSizeHeight"},
                              {"Codec", "BitRate", "SampleRate"}};
    for (int e = 0; e < 4; ++e)
        for (int a = 0; a < 5 && order[e][a]; ++a)
            EXPECT_EQ(xp(d, "name(/root/*[" + std::to_string(e + 1) + "]/@*[" + std::to_string(a + 1) + "])"),
                      order[e][a]);
    // A recorded clip gets its archive twin only when the description is first read.
    EXPECT_FALSE(exists(mxf() + "/Show/VODinfoB.xml"));
    RecordingData* r = m.getRecordingDataList()->at(1);
    EXPECT_EQ(r->getF4VPath(), wide(mxf() + "/Show/Show.mxf"));
    EXPECT_EQ(r->getVideoCodeType(), LAStreamingDefine::VIDEO_CODEC_H264);
    EXPECT_EQ(r->getFrameSizeWide(), 1920);

    // A VOD clip writes its twin at once.
    VODDataManager v;
    ASSERT_TRUE(v.initialize());
    auto vparam = encodeParam(0, 1);
    ASSERT_TRUE(v.creatVOD(L"Live", vparam));
    const std::string b = vod() + "/Live/VODinfoB.xml";
    ASSERT_TRUE(datatest::xmllintAccepts(b));
    EXPECT_EQ(xp(b, "name(/boost_serialization/*[1])"), "VODData");
    EXPECT_EQ(xp(b, "string(/boost_serialization/VODData/memAudioCodec)"), "1");
    EXPECT_EQ(xp(vod() + "/Live/VODinfo.xml", "string(/root/video/@Codec)"), "unknow");
    EXPECT_EQ(xp(vod() + "/Live/VODinfo.xml", "string(/root/audio/@Codec)"), "aac");
}

TEST_F(ClipLibraryTest, CreationTakesTheLowestFreeId) {
    for (const char* n : {"A", "B", "C"})
        writeClip(mxf(), n, ".mxf", 1);
    RecordingDataManager m;
    ASSERT_TRUE(m.initialize());
    m.deleteRecording(2);
    auto param = encodeParam(1, 1);
    ASSERT_TRUE(m.creatRecording(L"D", param));
    EXPECT_EQ(m.getRecordingDataList()->at(2)->getFolderPath(), wide(mxf() + "/D"));
    EXPECT_EQ(ids(*m.getRecordingDataList()), (std::set<int>{1, 2, 3}));

    VODDataManager empty;
    ASSERT_TRUE(empty.initialize());
    ASSERT_TRUE(empty.creatVOD(L"First", param));
    EXPECT_EQ(ids(*empty.getVODDataList()), (std::set<int>{1}));
}

TEST_F(ClipLibraryTest, CreatingAnExistingClipChangesNothing) {
    writeClip(mxf(), "Same", ".mxf", 3);
    RecordingDataManager m;
    ASSERT_TRUE(m.initialize()); // writes the twin
    const auto before = snapshot();
    auto param = encodeParam(0, 0);
    LogCapture log;
    EXPECT_FALSE(m.creatRecording(L"Same", param));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(m.getRecordingDataList()->size(), 1u);
    VODDataManager v;
    writeClip(vod(), "Same", ".f4v", 3);
    ASSERT_TRUE(v.initialize());
    const auto vBefore = snapshot();
    EXPECT_FALSE(v.creatVOD(L"Same", param));
    EXPECT_EQ(snapshot(), vBefore);
    EXPECT_EQ(v.getVODDataList()->size(), 1u);
}

TEST_F(ClipLibraryTest, RenameMovesFolderAndFileAndTheRecordFollows) {
    writeClip(mxf(), "OLD", ".mxf", 2);
    RecordingDataManager m;
    ASSERT_TRUE(m.initialize());
    EXPECT_EQ(m.renameRecording(1, L"NEW.mxf"), 1);
    EXPECT_FALSE(exists(mxf() + "/OLD"));
    EXPECT_EQ(readFile(mxf() + "/NEW/NEW.mxf"), "cc");
    EXPECT_TRUE(exists(mxf() + "/NEW/VODinfo.xml"));
    RecordingData* r = m.getRecordingDataList()->at(1);
    EXPECT_EQ(r->getFolderPath(), wide(mxf() + "/NEW"));
    EXPECT_EQ(r->getXmlPath(), wide(mxf() + "/NEW/VODinfo.xml"));
    EXPECT_EQ(r->getThumbnailPath(), wide(mxf() + "/NEW/thumbnail.bmp"));
    EXPECT_EQ(r->getF4VName(), L"NEW.mxf");
    EXPECT_EQ(r->getSize(), 0);
    EXPECT_EQ(m.getExportPath(1), wide(mxf() + "/NEW/NEW.mxf"));
    EXPECT_EQ(m.getExportPath(9), L"");
    EXPECT_TRUE(m.deleteRecording(9));
    EXPECT_EQ(m.getRecordingDataList()->size(), 1u);
}

TEST_F(ClipLibraryTest, RenamesThatChangeNothing) {
    writeClip(mxf(), "ONE", ".mxf", 1);
    writeClip(mxf(), "TWO", ".mxf", 1);
    writeClip(mxf(), "NOFILE", ".mxf");
    RecordingDataManager m;
    ASSERT_TRUE(m.initialize());
    const auto before = snapshot();
    auto idOf = [&](const std::string& name) {
        for (auto& kv : *m.getRecordingDataList())
            if (kv.second->getF4VName() == wide(name + ".mxf"))
                return kv.first;
        return 0;
    };
    struct Case {
        const char* clip;
        const wchar_t* newName;
    } cases[] = {
        {"ONE", L"TWO.mxf"},  // onto another clip
        {"ONE", L"ONE.mxf"},  // its own stem
        {"ONE", L"ONE.mp4"},  // its own stem, another extension
        {"NOFILE", L"X.mxf"}, // the clip file is missing: the folder goes back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        const int id = idOf(c.clip);
        ASSERT_NE(id, 0);
        EXPECT_EQ(m.renameRecording(id, c.newName), 0);
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(m.getRecordingDataList()->at(id)->getFolderPath(), wide(mxf() + "/" + c.clip));
    }
    EXPECT_EQ(m.renameRecording(42, L"Z.mxf"), 0);
}

TEST_F(ClipLibraryTest, VODRenameAlwaysGivesAnF4VFile) {
    writeClip(vod(), "Stream", ".f4v", 4);
    VODDataManager v;
    ASSERT_TRUE(v.initialize());
    EXPECT_EQ(v.renameVOD(1, L"NEW.mp4"), 1);
    EXPECT_EQ(readFile(vod() + "/NEW/NEW.f4v"), "cccc");
    EXPECT_FALSE(exists(vod() + "/NEW/NEW.mp4"));
    EXPECT_EQ(v.getVODDataList()->at(1)->getF4VName(), L"NEW.f4v");
    EXPECT_EQ(v.getExportPath(1), wide(vod() + "/NEW/NEW.f4v"));
    // A missing clip folder fails the rename.
    fs::remove_all(vod() + "/NEW");
    EXPECT_EQ(v.renameVOD(1, L"Other.f4v"), 0);
    EXPECT_FALSE(exists(vod() + "/Other"));
}

TEST_F(ClipLibraryTest, RemovalFromDisk) {
    writeClip(mxf(), "Gone", ".mxf", 1);
    writeClip(vod(), "Gone", ".f4v", 1);
    RecordingDataManager m;
    VODDataManager v;
    ASSERT_TRUE(m.initialize());
    ASSERT_TRUE(v.initialize());
    EXPECT_TRUE(m.deleteVODFromDisk(L"Gone"));
    EXPECT_FALSE(exists(mxf() + "/Gone"));
    EXPECT_EQ(m.getRecordingDataList()->size(), 1u); // the record stays
    EXPECT_TRUE(v.deleteVODFromDisk(L"Gone"));
    EXPECT_FALSE(exists(vod() + "/Gone"));
    EXPECT_TRUE(v.deleteVODFromDisk(L"Gone")); // already gone: no error
    EXPECT_TRUE(m.deleteVODFromDisk(L"Gone"));
    EXPECT_TRUE(exists(mxf()));
    EXPECT_TRUE(exists(vod()));
}

TEST_F(ClipLibraryTest, RecordingName) {
    RecordingDataManager m;
    EXPECT_EQ(m.getRecordingName(), L"");
    m.setRecordingName(L"Show_01");
    EXPECT_EQ(m.getRecordingName(), L"Show_01");
    EXPECT_TRUE(m.exportRecording());
}
