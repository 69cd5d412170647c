// Recorded and VOD clip records: descriptions, derived paths, and the clip file's stamps.
#include "ClipLibraryRoot.h"
#include "ILogSender.h"
#include "RecordingData.h"
#include "VODData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using datatest::exists;
using datatest::writeFile;

namespace {

class PrintLogListener : public ILogSenderNotify {
public:
    PrintLogListener() { PrintLog::getInstance()->setNotify(this); }
    ~PrintLogListener() override { PrintLog::getInstance()->setNotify(nullptr); }
    void getClientID(int) override {}
    void sendLogMessage(MessageDefine::_tagLogMessage m) override { messages.push_back(m); }
    std::vector<MessageDefine::_tagLogMessage> messages;
};

// The two record classes behind one face, for tables over both.
struct Kind {
    const char* name;
    const char* ext;
    int unreadDate;
    std::function<std::unique_ptr<ClipRecord>()> make;
    std::function<bool(ClipRecord&, const std::wstring&)> init;
};

void PrintTo(const Kind& k, std::ostream* os) {
    *os << k.name;
}

Kind recorded() {
    return {
        "Recorded", ".mxf", 0, [] { return std::unique_ptr<ClipRecord>(new RecordingData); },
        [](ClipRecord& r, const std::wstring& p) { return static_cast<RecordingData&>(r).initialize(p); }};
}
Kind vod() {
    return {"VOD", ".f4v", -1, [] { return std::unique_ptr<ClipRecord>(new VODData); },
            [](ClipRecord& r, const std::wstring& p) { return static_cast<VODData&>(r).initialize(p); }};
}

} // namespace

class ClipRecordTest : public ClipLibraryRoot, public ::testing::WithParamInterface<Kind> {};

TEST_P(ClipRecordTest, PathsFollowTheClipFolder) {
    const Kind k = GetParam();
    writeClip(mxf(), "CLIP_01", k.ext, 10);
    auto r = k.make();
    ASSERT_TRUE(k.init(*r, wide(mxf() + "/CLIP_01/VODinfo.xml")));
    EXPECT_EQ(r->getFolderPath(), wide(mxf() + "/CLIP_01"));
    EXPECT_EQ(r->getXmlPath(), wide(mxf() + "/CLIP_01/VODinfo.xml"));
    EXPECT_EQ(r->getF4VName(), wide(std::string("CLIP_01") + k.ext));
    EXPECT_EQ(r->getThumbnailPath(), wide(mxf() + "/CLIP_01/thumbnail.bmp"));
    EXPECT_EQ(r->getF4VPath(), wide(mxf() + "/CLIP_01/CLIP_01" + k.ext));
    EXPECT_EQ(r->getContainer(), L"mp4");
    EXPECT_EQ(r->getFrameSizeHeight(), 720);
    EXPECT_TRUE(r->getIsEdit());
    // The archive twin was written from the description.
    EXPECT_TRUE(datatest::xmllintAccepts(mxf() + "/CLIP_01/VODinfoB.xml"));

    // A description path without "/VODinfo.xml": no folder, and no path at all (never "/...").
    auto bare = k.make();
    writeFile(mxf() + "/info.xml", description());
    k.init(*bare, wide(mxf() + "/info.xml"));
    EXPECT_EQ(bare->getFolderPath(), L"");
    EXPECT_EQ(bare->getF4VName(), L"");
    EXPECT_EQ(bare->getThumbnailPath(), L"");
    EXPECT_EQ(bare->getF4VPath(), L"");
    EXPECT_EQ(bare->getSize(), 0);
}

TEST_P(ClipRecordTest, DescriptionWithoutAudio) {
    const Kind k = GetParam();
    writeClip(mxf(), "A", k.ext, 0, description({}, "audio"));
    auto r = k.make();
    const bool ok = k.init(*r, wide(mxf() + "/A/VODinfo.xml"));
    if (std::string(k.name) == "Recorded") {
        // All four elements are needed: nothing is read, and no archive is written.
        EXPECT_FALSE(ok);
        EXPECT_EQ(r->getContainer(), L"");
        EXPECT_FALSE(exists(mxf() + "/A/VODinfoB.xml"));
    } else {
        EXPECT_TRUE(ok);
        EXPECT_EQ(r->getContainer(), L"mp4");
        EXPECT_EQ(r->getAudioCodecType(), LAStreamingDefine::AUDIO_CODEC_UNKNOWN);
        EXPECT_EQ(r->getAudioBitRate(), 0);
        EXPECT_EQ(r->getSampleRate(), 0);
        EXPECT_TRUE(datatest::xmllintAccepts(mxf() + "/A/VODinfoB.xml"));
        EXPECT_EQ(xp(mxf() + "/A/VODinfoB.xml", "string(/boost_serialization/VODData/miSampleRate)"), "0");
    }
    // Either way the record names its folder's files.
    EXPECT_EQ(r->getF4VPath(), wide(mxf() + "/A/A" + k.ext));
}

TEST_P(ClipRecordTest, DateIsReadAgainAtEveryGetterAndKeptWhenTheFileGoes) {
    const Kind k = GetParam();
    writeClip(mxf(), "D", k.ext);
    auto r = k.make();
    ASSERT_TRUE(k.init(*r, wide(mxf() + "/D/VODinfo.xml")));
    const std::string file = mxf() + "/D/D" + k.ext;
    EXPECT_EQ(r->getYear(), k.unreadDate);
    EXPECT_EQ(r->getMonth(), k.unreadDate);
    EXPECT_EQ(r->getHour(), -1);
    writeFile(file, "x");
    setYear(file, 2019);
    EXPECT_EQ(r->getYear(), 2019);
    EXPECT_EQ(r->getMonth(), 6);
    EXPECT_EQ(r->getDay(), 15);
    EXPECT_EQ(r->getHour(), 12);
    fs::remove(file);
    EXPECT_EQ(r->getYear(), 2019);
    EXPECT_EQ(r->getHour(), 12);
}

TEST_P(ClipRecordTest, SizeIsInUnitsOf1024Bytes) {
    const Kind k = GetParam();
    for (long bytes : {0L, 1023L, 1024L, 2047L, 2048L}) {
        SCOPED_TRACE(bytes);
        writeClip(mxf(), "S", k.ext, bytes);
        auto r = k.make();
        ASSERT_TRUE(k.init(*r, wide(mxf() + "/S/VODinfo.xml")));
        EXPECT_EQ(r->getSize(), int(bytes / 1024));
    }
}

INSTANTIATE_TEST_SUITE_P(BothKinds, ClipRecordTest, ::testing::Values(recorded(), vod()),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ClipLibraryRoot, CodecTexts) {
    struct Case {
        const char* video;
        const char* audio;
        int videoCodec;
        int audioCodec;
    } cases[] = {{"H.264", "aac", 1, 1},     {"h.264", "AAC", 0, 1},   {"H264", "Aac", 0, 1},
                 {"unknow", "unknow", 0, 0}, {"H.264 ", "aac ", 0, 0}, {"", "", 0, 0}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.video) + " / " + c.audio);
        const std::string name = "C" + std::to_string(++n);
        writeClip(mxf(), name, ".mxf", 1, description({{"video@Codec", c.video}, {"audio@Codec", c.audio}}));
        RecordingData r;
        ASSERT_TRUE(r.initialize(wide(mxf() + "/" + name + "/VODinfo.xml")));
        EXPECT_EQ(int(r.getVideoCodeType()), c.videoCodec);
        EXPECT_EQ(int(r.getAudioCodecType()), c.audioCodec);
    }
}

TEST_F(ClipLibraryRoot, NumbersAndFlagsOfTheDescription) {
    writeClip(
        mxf(), "N", ".mxf", 1,
        description({{"streaming@isEdit", "TRUE"}, {"video@BitRate", "12abc"}, {"video@FrameRate", "x"}}));
    RecordingData r;
    ASSERT_TRUE(r.initialize(wide(mxf() + "/N/VODinfo.xml")));
    EXPECT_FALSE(r.getIsEdit());
    EXPECT_EQ(r.getVideoBitRate(), 12);
    EXPECT_EQ(r.getFrameRate(), 0);
    EXPECT_EQ(r.getTotalBitRate(), 6000);
}

TEST_F(ClipLibraryRoot, TildeMarksARecordingStillBeingWritten) {
    writeClip(mxf(), "REC", ".mxf", 5);
    RecordingData r;
    ASSERT_TRUE(r.initialize(wide(mxf() + "/REC/VODinfo.xml")));
    EXPECT_FALSE(r.getIsModifying());
    fs::create_symlink("REC.mxf", mxf() + "/REC/REC.mxf~");
    EXPECT_TRUE(r.getIsModifying());
    fs::remove(mxf() + "/REC/REC.mxf~");
    EXPECT_FALSE(r.getIsModifying());
}

TEST_F(ClipLibraryRoot, RecordedClipsReportTheirFolderToThePrintLogAtEverySizing) {
    writeClip(mxf(), "P", ".mxf", 5);
    writeClip(vod(), "V", ".f4v", 5);
    PrintLogListener listener;
    RecordingData r;
    ASSERT_TRUE(r.initialize(wide(mxf() + "/P/VODinfo.xml")));
    r.getSize();
    ASSERT_EQ(listener.messages.size(), 2u); // initialize sizes the file once, the getter once more
    for (const auto& m : listener.messages) {
        EXPECT_EQ(m.wstrModule, L"PATH");
        EXPECT_EQ(m.iCode, 11);
        EXPECT_EQ(m.wstrText, wide(mxf() + "/P"));
    }
    VODData v;
    ASSERT_TRUE(v.initialize(wide(vod() + "/V/VODinfo.xml")));
    v.getSize();
    EXPECT_EQ(listener.messages.size(), 2u);
}
