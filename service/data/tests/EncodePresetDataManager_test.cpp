// Encode presets: the id rule, first-match lookups and deletes, the older file's elements and codec
// texts, and every add and delete stored at once (with the list unchanged when that fails).
#include "EncodePresetDataManager.h"
#include "SystemSettingFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace LAStreamingDefine;

namespace {

std::string encode(const std::string& id, const std::string& info = "", const std::string& name = "") {
    return "<encode><encodeData encodeID=\"" + id + "\" encodeName=\"" + name + "\"/><information " + info +
           "/></encode>";
}

std::string encodes(const std::vector<int>& ids) {
    std::string s;
    for (int id : ids)
        s += encode(std::to_string(id));
    return s;
}

std::vector<int> idsOf(EncodePresetDataManager& m, const std::vector<int>& candidates) {
    std::vector<int> found;
    for (int id : candidates)
        if (m.getEncodeParam(id))
            found.push_back(id);
    return found;
}

} // namespace

class EncodePresetTest : public SystemSettingFiles {
protected:
    std::wstring oldPath() const { return wpath("encodePreset.xml"); }
    const std::string bName = "encodePresetB.xml";
    // A manager initialised from an older file holding body.
    void load(EncodePresetDataManager& m, const std::string& body) {
        std::filesystem::remove_all(dir());
        writeOld("encodePreset.xml", body);
        ASSERT_TRUE(m.initialize(oldPath()));
    }
};

TEST_F(EncodePresetTest, NewIdsFollowTheLargestOfZeroAndEveryId) {
    struct Case {
        const char* what;
        std::vector<int> ids;
        int deleted; // 0: none
        int expected;
    } cases[] = {
        {"empty list", {}, 0, 1},
        {"ids 3 and 7", {3, 7}, 0, 8},
        {"only -5", {-5}, 0, 1},
        {"7 deleted from 3 and 7", {3, 7}, 7, 4},
        {"3 deleted from 3 and 7", {3, 7}, 3, 8},
        {"largest first", {9, 2}, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EncodePresetDataManager m;
        load(m, encodes(c.ids));
        if (c.deleted) {
            ASSERT_TRUE(m.deleteEncodeParam(c.deleted));
        }
        auto* preset = new EncodePreset;
        preset->setEncodeID(1000);
        EXPECT_EQ(c.expected, m.addEncodeParam(preset));
        EXPECT_EQ(preset, m.getEncodeParam(c.expected));
        EXPECT_EQ(c.expected, preset->getEncodeID());
    }
}

TEST_F(EncodePresetTest, OlderFiles) {
    struct Case {
        const char* what;
        std::string body;
        std::function<void(EncodePresetDataManager&)> check;
    } cases[] = {
        {"empty root", "", [](EncodePresetDataManager& m) { EXPECT_EQ(0, m.getEncodeParamCount()); }},
        {"encode elements among others, in document order",
         "<other/>" + encode("5") + "<note encodeData=\"x\"/>" + encode("2") + "<encodeX/>" + encode("9") +
             "<tail/>",
         [](EncodePresetDataManager& m) {
             ASSERT_EQ(3, m.getEncodeParamCount());
             // Document order shows in which one a delete of a duplicate would hit; here the ids differ.
             EXPECT_EQ((std::vector<int>{2, 5, 9}), idsOf(m, {1, 2, 5, 9}));
         }},
        {"all values",
         encode("12",
                "container=\"mp4\" totalBitRate=\"3000\" videoCodecType=\"H.264\" videoBitRate=\"2800\" "
                "frameRate=\"30\" frameSizeWide=\"1280\" frameSizeHeight=\"720\" audioCodec=\"aac\" "
                "audioBitRate=\"128\" sampleRate=\"44100\"",
                "高画質 720p"),
         [](EncodePresetDataManager& m) {
             EncodePreset* p = m.getEncodeParam(12);
             ASSERT_NE(nullptr, p);
             EXPECT_EQ(L"高画質 720p", p->getEncodeName());
             EXPECT_EQ(L"mp4", p->getContainer());
             EXPECT_EQ(3000, p->getTotalBitRate());
             EXPECT_EQ(VIDEO_CODEC_H264, p->getVideoCodeType());
             EXPECT_EQ(2800, p->getVideoBitRate());
             EXPECT_EQ(30, p->getFrameRate());
             EXPECT_EQ(1280, p->getFrameSizeWide());
             EXPECT_EQ(720, p->getFrameSizeHeight());
             EXPECT_EQ(AUDIO_CODEC_AAC, p->getAudioCodecType());
             EXPECT_EQ(128, p->getAudioBitRate());
             EXPECT_EQ(44100, p->getSampleRate());
         }},
        {"codec texts: \"h.264\" and \"AAC\"",
         encode("1", "videoCodecType=\"h.264\" audioCodec=\"AAC\"") +
             encode("2", "videoCodecType=\"H.264 \" audioCodec=\"aAc\"") + encode("3", "audioCodec=\"aac \""),
         [](EncodePresetDataManager& m) {
             EXPECT_EQ(VIDEO_CODEC_UNKNOWN, m.getEncodeParam(1)->getVideoCodeType());
             EXPECT_EQ(AUDIO_CODEC_AAC, m.getEncodeParam(1)->getAudioCodecType());
             EXPECT_EQ(VIDEO_CODEC_UNKNOWN, m.getEncodeParam(2)->getVideoCodeType());
             EXPECT_EQ(AUDIO_CODEC_AAC, m.getEncodeParam(2)->getAudioCodecType());
             EXPECT_EQ(AUDIO_CODEC_UNKNOWN, m.getEncodeParam(3)->getAudioCodecType());
         }},
        {"duplicate ids: two presets, the first is found and deleted first",
         encode("4", "", "first") + encode("4", "", "second"),
         [](EncodePresetDataManager& m) {
             ASSERT_EQ(2, m.getEncodeParamCount());
             EXPECT_EQ(L"first", m.getEncodeParam(4)->getEncodeName());
             ASSERT_TRUE(m.deleteEncodeParam(4));
             EXPECT_EQ(L"second", m.getEncodeParam(4)->getEncodeName());
         }},
        {"missing parts and numbers read as 0", "<encode/>" + encode("x7", "totalBitRate=\"12k\""),
         [](EncodePresetDataManager& m) {
             ASSERT_EQ(2, m.getEncodeParamCount());
             EXPECT_EQ(0, m.getEncodeParam(0)->getTotalBitRate());
             EXPECT_EQ(L"", m.getEncodeParam(0)->getContainer());
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EncodePresetDataManager m;
        load(m, c.body);
        c.check(m);
        EXPECT_TRUE(exists(bName));
    }
}

TEST_F(EncodePresetTest, EmptyRootWritesAnEmptyList) {
    EncodePresetDataManager m;
    load(m, "");
    ASSERT_TRUE(datatest::xmllintAccepts(path(bName)));
    EXPECT_EQ("0", xpath(bName, "string(/boost_serialization/EncodePresetDataManager/mVectorEncode/count)"));
}

TEST_F(EncodePresetTest, MissingOrBrokenOlderFileFails) {
    EncodePresetDataManager m;
    EXPECT_FALSE(m.initialize(oldPath()));
    datatest::writeFile(path("encodePreset.xml"), "<root><encode>");
    EXPECT_FALSE(m.initialize(oldPath()));
    EXPECT_FALSE(exists(bName));
}

TEST_F(EncodePresetTest, AddsDeletesAndEditsSurviveARestart) {
    {
        EncodePresetDataManager m;
        load(m, encodes({3, 7}));
        auto* p = new EncodePreset;
        p->setEncodeName(L"new one");
        p->setVideoCodeType(VIDEO_CODEC_H264);
        p->setSampleRate(48000);
        ASSERT_EQ(8, m.addEncodeParam(p));
        ASSERT_TRUE(m.deleteEncodeParam(3));
        EXPECT_FALSE(m.deleteEncodeParam(3));
        EXPECT_EQ(-1, m.addEncodeParam(nullptr));
    }
    // The older file no longer counts once the B file exists.
    writeOld("encodePreset.xml", encodes({1}));
    {
        EncodePresetDataManager m;
        ASSERT_TRUE(m.initialize(oldPath()));
        EXPECT_EQ((std::vector<int>{7, 8}), idsOf(m, {1, 3, 7, 8}));
        EncodePreset* p = m.getEncodeParam(8);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(L"new one", p->getEncodeName());
        EXPECT_EQ(VIDEO_CODEC_H264, p->getVideoCodeType());
        EXPECT_EQ(48000, p->getSampleRate());
        // A field edit is stored by the manager's own save.
        p->setFrameRate(60);
        ASSERT_TRUE(m.save());
    }
    EncodePresetDataManager m;
    ASSERT_TRUE(m.initialize(oldPath()));
    EXPECT_EQ(60, m.getEncodeParam(8)->getFrameRate());
    const std::string item = "/boost_serialization/EncodePresetDataManager/mVectorEncode/item[2]/";
    EXPECT_EQ("miEncodeID", xpath(bName, "name(" + item + "*[1])"));
    EXPECT_EQ("memAudioCodec", xpath(bName, "name(" + item + "*[10])"));
    EXPECT_EQ("miSampleRate", xpath(bName, "name(" + item + "*[12])"));
    EXPECT_EQ("12", xpath(bName, "count(" + item + "*)"));
}

TEST_F(EncodePresetTest, FailedStoreLeavesTheListAsItWas) {
    EncodePresetDataManager m;
    load(m, encodes({3, 7}));
    const std::string before = datatest::readFile(path(bName));
    // The B file's name taken by a folder: nothing can be stored.
    std::filesystem::remove(path(bName));
    std::filesystem::create_directory(path(bName));

    EXPECT_EQ(-1, m.addEncodeParam(new EncodePreset));
    EXPECT_EQ(2, m.getEncodeParamCount());
    EXPECT_EQ(nullptr, m.getEncodeParam(8));

    EXPECT_FALSE(m.deleteEncodeParam(3));
    EXPECT_EQ(2, m.getEncodeParamCount());
    EXPECT_EQ((std::vector<int>{3, 7}), idsOf(m, {3, 7}));
    EXPECT_FALSE(m.save());

    // Once the name is free again, the list is stored as it was, in its order.
    std::filesystem::remove(path(bName));
    ASSERT_TRUE(m.save());
    EXPECT_EQ(before, datatest::readFile(path(bName)));
}

TEST_F(EncodePresetTest, WithoutInitializeNothingCanBeAdded) {
    EncodePresetDataManager m;
    EXPECT_EQ(-1, m.addEncodeParam(new EncodePreset));
    EXPECT_EQ(0, m.getEncodeParamCount());
}

TEST_F(EncodePresetTest, LargestIntIdLeavesNoNewId) {
    EncodePresetDataManager m;
    load(m, encodes({2147483647}));
    EXPECT_EQ(-1, m.addEncodeParam(new EncodePreset));
    EXPECT_EQ(1, m.getEncodeParamCount());
}

TEST_F(EncodePresetTest, NullItemInTheBFileIsSkipped) {
    {
        EncodePresetDataManager m;
        load(m, encodes({3, 7}));
    }
    std::string text = datatest::readFile(path(bName));
    const std::string::size_type at = text.find("<count>2</count>");
    ASSERT_NE(std::string::npos, at);
    text.replace(at, 16, "<count>3</count>");
    const std::string::size_type end = text.find("</mVectorEncode>");
    ASSERT_NE(std::string::npos, end);
    text.insert(end, "<item class_id=\"-1\"></item>");
    datatest::writeFile(path(bName), text);
    std::filesystem::remove(path("encodePreset.xml")); // only the B file can load
    EncodePresetDataManager m;
    ASSERT_TRUE(m.initialize(oldPath()));
    EXPECT_EQ(2, m.getEncodeParamCount());
    EXPECT_EQ(8, m.addEncodeParam(new EncodePreset));
}
