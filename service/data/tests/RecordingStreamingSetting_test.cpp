// The project's recording and streaming settings: defaults, older-layout tables, B files, the time
// text, and the streaming key kept out of the logs and in files readable by the back-end only.
#include "ProjectModelRoot.h"
#include "RecordingSetting.h"
#include "StreamingSetting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace fs = std::filesystem;
using datatest::readFile;
using datatest::writeFile;

namespace {

mode_t modeOf(const std::string& p) {
    struct stat st;
    if (stat(p.c_str(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

class SettingFiles : public ProjectModelRoot {
protected:
    std::string recOld() const { return resources() + "/RecordingSetting.xml"; }
    std::string recB() const { return resources() + "/RecordingSettingB.xml"; }
    std::string strOld() const { return resources() + "/StreamingSetting.xml"; }
    std::string strB() const { return resources() + "/StreamingSettingB.xml"; }
    static std::string xml(const std::string& body) {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<whatever>" + body + "</whatever>\n";
    }
};

RecordingDefine::_tagTImeStruct timeOf(int client, int h, int m, int s) {
    RecordingDefine::_tagTImeStruct t;
    t.iClientID = client;
    t.hour = h;
    t.min = m;
    t.sec = s;
    return t;
}

void expectTime(const RecordingDefine::_tagTImeStruct& t, int client, int h, int m, int s) {
    EXPECT_EQ(client, t.iClientID);
    EXPECT_EQ(h, t.hour);
    EXPECT_EQ(m, t.min);
    EXPECT_EQ(s, t.sec);
}

// ---- recording ---------------------------------------------------------------------------------

TEST_F(SettingFiles, NewRecordingSettingHoldsTheDefaults) {
    RecordingSetting r;
    EXPECT_EQ(-1, r.getVideoSource());
    EXPECT_EQ(-1, r.getAudioSource());
    EXPECT_EQ(0, r.getBitRate());
    EXPECT_EQ(L"CLIP", r.getFileName());
    EXPECT_EQ(L"", r.getFileTail());
    EXPECT_EQ(0, r.getTimeCodeMode());
    EXPECT_EQ(0, r.getDisplayMode());
    EXPECT_EQ(0, r.getRemainTime());
    expectTime(r.getStartTimePreset(), 0, 0, 0, 0);
    expectTime(r.getSystemTimeCode(), 0, 0, 0, 0);
}

TEST_F(SettingFiles, TimeStructText) {
    struct Case {
        int h, m, s;
        const char* text;
    } cases[] = {
        {9, 5, 30, "09:05:30"},  {10, 0, 0, "10:00:00"},     {0, 0, 0, "00:00:00"},
        {99, 59, 9, "99:59:09"}, {123, 10, 11, "123:10:11"}, {-5, 7, -12, "0-5:07:0-12"},
    };
    RecordingSetting r;
    for (const Case& c : cases)
        EXPECT_EQ(c.text, r.timeStructToString(timeOf(42, c.h, c.m, c.s))) << c.text;
}

struct RecordingCase {
    const char* name;
    const char* body;
    std::function<void(RecordingSetting&)> check;
};

class RecordingOlderFile : public SettingFiles, public testing::WithParamInterface<RecordingCase> {};

TEST_P(RecordingOlderFile, ReadsAsTheTablesSay) {
    writeFile(recOld(), xml(GetParam().body));
    RecordingSetting r;
    r.setFileName(L"before");
    ASSERT_TRUE(r.initialize(fs::path(recOld()).wstring()));
    GetParam().check(r);
    EXPECT_TRUE(datatest::xmllintAccepts(recB())) << "the migration writes the B file";
}

const RecordingCase kRecordingCases[] = {
    {"everything",
     "<VideoSource videoSourceType=\"AUX\"/><AudioSource audioSourceType=\"MIX\"/>"
     "<BitRate bitRateValue=\"35Mbps(HQ Mode)\"/><RemainingTime remainingTimeValue=\"12ab\"/>"
     "<FileName fileNameValue=\"Gig \xE9\x9F\xB3\" currentTail=\"_07\"/>"
     "<TimeCodeMode timeCodeModeType=\"startTimePreset\" hour=\"1\" minute=\"2\" second=\"3\"/>"
     "<DisplayMode displayModeType=\"duration\" hour=\"4\" minute=\"5\" second=\"-6\"/>",
     [](RecordingSetting& r) {
         EXPECT_EQ(1, r.getVideoSource());
         EXPECT_EQ(1, r.getAudioSource());
         EXPECT_EQ(RecordingDefine::BITRATE_35M_HQ, r.getBitRate());
         EXPECT_EQ(12, r.getRemainTime());
         EXPECT_EQ(L"Gig \u97f3", r.getFileName());
         EXPECT_EQ(L"_07", r.getFileTail());
         EXPECT_EQ(RecordingDefine::TIMECODE_START_PRESET, r.getTimeCodeMode());
         EXPECT_EQ(RecordingDefine::DISPLAY_DURATION, r.getDisplayMode());
         expectTime(r.getStartTimePreset(), 0, 1, 2, 3);
         expectTime(r.getSystemTimeCode(), 0, 0, 0, 0);
     }},
    {"pgm_sources_and_other_words",
     "<VideoSource videoSourceType=\"PGM\"/><AudioSource audioSourceType=\"PGM\"/>"
     "<BitRate bitRateValue=\"0\"/><TimeCodeMode timeCodeModeType=\"systemTimeCodes\"/>"
     "<DisplayMode displayModeType=\"timeCode\"/>",
     [](RecordingSetting& r) {
         EXPECT_EQ(0, r.getVideoSource());
         EXPECT_EQ(0, r.getAudioSource());
         EXPECT_EQ(0, r.getBitRate());
         EXPECT_EQ(RecordingDefine::TIMECODE_SYSTEM, r.getTimeCodeMode());
         EXPECT_EQ(RecordingDefine::DISPLAY_TIMECODE, r.getDisplayMode());
     }},
    {"words_in_other_cases",
     "<VideoSource videoSourceType=\"pgm\"/><AudioSource audioSourceType=\"AUX\"/>"
     "<BitRate bitRateValue=\"35mbps(HQ Mode)\"/><TimeCodeMode timeCodeModeType=\"SystemTimeCodes\"/>"
     "<DisplayMode displayModeType=\"Duration\"/>",
     [](RecordingSetting& r) {
         EXPECT_EQ(-1, r.getVideoSource());
         EXPECT_EQ(-1, r.getAudioSource());
         EXPECT_EQ(0, r.getBitRate());
         EXPECT_EQ(0, r.getTimeCodeMode());
         EXPECT_EQ(0, r.getDisplayMode());
     }},
    {"empty_root", "",
     [](RecordingSetting& r) {
         EXPECT_EQ(-1, r.getVideoSource());
         EXPECT_EQ(0, r.getBitRate());
         EXPECT_EQ(L"", r.getFileName()) << "a missing attribute reads as empty text";
         EXPECT_EQ(0, r.getRemainTime());
     }},
};

INSTANTIATE_TEST_SUITE_P(Tables, RecordingOlderFile, testing::ValuesIn(kRecordingCases),
                         [](const testing::TestParamInfo<RecordingCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(SettingFiles, RecordingBFileRoundTripAndSaveOnlyOnRequest) {
    RecordingSetting r;
    ASSERT_FALSE(r.initialize(fs::path(recOld()).wstring())) << "neither file";
    EXPECT_FALSE(fs::exists(recB()));
    EXPECT_FALSE(fs::exists(recOld()));
    r.setVideoSource(static_cast<SystemSetupDef::emSystemVideoSourceType>(1));
    r.setAudioSource(static_cast<SystemSetupDef::emSystemAudioSourceType>(0));
    r.setBitRate(RecordingDefine::BITRATE_35M_HQ);
    r.setRemainTime(321);
    r.setFileName(L"Show \u00e9");
    r.setFileTail(L"_03");
    r.setTimeCodeMode(RecordingDefine::TIMECODE_START_PRESET);
    r.setDisplayMode(RecordingDefine::DISPLAY_DURATION);
    r.setStartTimePreset(timeOf(17, 1, 2, 3));
    r.setSystemTimeCode(timeOf(18, 4, 5, 6));
    expectTime(r.getStartTimePreset(), 17, 1, 2, 3);
    EXPECT_FALSE(fs::exists(recB())) << "setters only change memory";
    ASSERT_TRUE(r.save());
    ASSERT_TRUE(datatest::xmllintAccepts(recB()));
    const std::string o = "/boost_serialization/RecordingSetting";
    EXPECT_EQ("11", xp(recB(), "count(" + o + "/*)"));
    const char* members[] = {"mVideoSource", "mAudioSource",    "mBitRate",       "mFileName",
                             "mFileTail",    "mTimeCodeMode",   "mDisplayMode",   "mRemainingTime",
                             "mTagTimeCode", "mTagDisplayTime", "mSystemTimeCode"};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(members[i], xp(recB(), "name(" + o + "/*[" + std::to_string(i + 1) + "])"));
    EXPECT_EQ("17", xp(recB(), "string(" + o + "/mTagTimeCode/iClientID)"));
    EXPECT_EQ("sec", xp(recB(), "name(" + o + "/mSystemTimeCode/*[4])"));

    RecordingSetting loaded;
    ASSERT_TRUE(loaded.initialize(fs::path(recOld()).wstring()));
    EXPECT_EQ(1, loaded.getVideoSource());
    EXPECT_EQ(0, loaded.getAudioSource());
    EXPECT_EQ(RecordingDefine::BITRATE_35M_HQ, loaded.getBitRate());
    EXPECT_EQ(321, loaded.getRemainTime());
    EXPECT_EQ(L"Show \u00e9", loaded.getFileName());
    EXPECT_EQ(L"_03", loaded.getFileTail());
    EXPECT_EQ(RecordingDefine::TIMECODE_START_PRESET, loaded.getTimeCodeMode());
    EXPECT_EQ(RecordingDefine::DISPLAY_DURATION, loaded.getDisplayMode());
    expectTime(loaded.getStartTimePreset(), 17, 1, 2, 3);
    expectTime(loaded.getSystemTimeCode(), 18, 4, 5, 6);
}

TEST_F(SettingFiles, RecordingBFileOfANewerVersionFallsBackToTheOlderFile) {
    {
        RecordingSetting r;
        r.initialize(fs::path(recOld()).wstring());
        r.setFileName(L"fromB");
        ASSERT_TRUE(r.save());
    }
    std::string newer = readFile(recB());
    const std::string stored = "<RecordingSetting class_id=\"0\" tracking_level=\"0\" version=\"0\">";
    if (newer.find(stored) != std::string::npos)
        newer.replace(newer.find(stored), stored.size(),
                      "<RecordingSetting class_id=\"0\" tracking_level=\"0\" version=\"1\">");
    ASSERT_NE(newer, readFile(recB()));
    writeFile(recB(), newer);
    writeFile(recOld(), xml("<FileName fileNameValue=\"fromOld\"/>"));
    RecordingSetting r;
    ASSERT_TRUE(r.initialize(fs::path(recOld()).wstring()));
    EXPECT_EQ(L"fromOld", r.getFileName());
    EXPECT_EQ("0", xp(recB(), "string(/boost_serialization/RecordingSetting/@version)")) << "rewritten";

    // A broken older file is a failure and stays as it is.
    writeFile(recB(), newer);
    writeFile(recOld(), "<root><FileName");
    RecordingSetting broken;
    EXPECT_FALSE(broken.initialize(fs::path(recOld()).wstring()));
    EXPECT_EQ("<root><FileName", readFile(recOld()));
    EXPECT_EQ(newer, readFile(recB()));
}

// ---- streaming ---------------------------------------------------------------------------------

TEST_F(SettingFiles, NewStreamingSettingHoldsTheDefaults) {
    StreamingSetting s;
    EXPECT_EQ(L"", s.getStreamingURL());
    EXPECT_EQ(L"", s.getStreamingKey());
    EXPECT_FALSE(s.getIsFull());
    EXPECT_EQ(L"", s.getVODFileName());
    EXPECT_EQ(0, s.getVideoSource());
    EXPECT_EQ(0, s.getAudioSource());
    EXPECT_EQ(0, s.getEncodePresets());
    EXPECT_EQ(L"", s.getAddKey());
    EXPECT_EQ(L"", s.getFileTail());
}

struct StreamingCase {
    const char* name;
    const char* body;
    std::function<void(StreamingSetting&)> check;
};

class StreamingOlderFile : public SettingFiles, public testing::WithParamInterface<StreamingCase> {};

TEST_P(StreamingOlderFile, ReadsAsTheTablesSay) {
    writeFile(strOld(), xml(GetParam().body));
    StreamingSetting s;
    s.setEncodePresets(9);
    ASSERT_TRUE(s.initialize(fs::path(strOld()).wstring()));
    GetParam().check(s);
    EXPECT_TRUE(datatest::xmllintAccepts(strB()));
    EXPECT_EQ(0600u, modeOf(strB())) << "written by the migration";
}

const StreamingCase kStreamingCases[] = {
    {"everything",
     "<StreamingSetting URL=\"rtmp://h/live\" streamingKey=\"k\xE9\x9F\xB3\" isFull=\"true\" "
     "VODFileName=\"vod\" "
     "videoSource=\"AUX\" audioSource=\"MIX\" encodePreset=\"3x\" addKey=\"&amp;a=1\" currentTail=\"_02\"/>",
     [](StreamingSetting& s) {
         EXPECT_EQ(L"rtmp://h/live", s.getStreamingURL());
         EXPECT_EQ(L"k\u97f3", s.getStreamingKey());
         EXPECT_TRUE(s.getIsFull());
         EXPECT_EQ(L"vod", s.getVODFileName());
         EXPECT_EQ(LAStreamingDefine::VIDEO_SOURCE_AUX, s.getVideoSource());
         EXPECT_EQ(LAStreamingDefine::AUDIO_SOURCE_MIX, s.getAudioSource());
         EXPECT_EQ(3, s.getEncodePresets());
         EXPECT_EQ(L"&a=1", s.getAddKey());
         EXPECT_EQ(L"_02", s.getFileTail());
     }},
    {"pgm_sources", "<StreamingSetting videoSource=\"PGM\" audioSource=\"PGM\" isFull=\"TRUE\"/>",
     [](StreamingSetting& s) {
         EXPECT_EQ(LAStreamingDefine::VIDEO_SOURCE_PGM, s.getVideoSource());
         EXPECT_EQ(LAStreamingDefine::AUDIO_SOURCE_PGM, s.getAudioSource());
         EXPECT_FALSE(s.getIsFull());
     }},
    {"lower_case_words", "<StreamingSetting videoSource=\"pgm\" audioSource=\"mix\"/>",
     [](StreamingSetting& s) {
         EXPECT_EQ(0, s.getVideoSource());
         EXPECT_EQ(0, s.getAudioSource());
     }},
    {"no_element", "<Other URL=\"x\"/>",
     [](StreamingSetting& s) {
         EXPECT_EQ(L"", s.getStreamingURL());
         EXPECT_EQ(0, s.getEncodePresets());
         EXPECT_EQ(0, s.getVideoSource());
     }},
};

INSTANTIATE_TEST_SUITE_P(Tables, StreamingOlderFile, testing::ValuesIn(kStreamingCases),
                         [](const testing::TestParamInfo<StreamingCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(SettingFiles, StreamingBFileRoundTripIsOwnerOnly) {
    StreamingSetting s;
    EXPECT_FALSE(s.initialize(fs::path(strOld()).wstring()));
    s.setStreamingURL(L"rtmp://h/live");
    s.setStreamingKey(L"key \u97f3");
    s.setIsFull(true);
    s.setVODFileName(L"vod");
    s.setVideoSource(LAStreamingDefine::VIDEO_SOURCE_AUX);
    s.setAudioSource(LAStreamingDefine::AUDIO_SOURCE_MIX);
    s.setEncodePresets(4);
    s.setAddKey(L"add");
    s.setFileTail(L"_09");
    EXPECT_FALSE(fs::exists(strB())) << "setters only change memory";
    ASSERT_TRUE(s.save());
    ASSERT_TRUE(datatest::xmllintAccepts(strB()));
    EXPECT_EQ(0600u, modeOf(strB()));
    const std::string o = "/boost_serialization/StreamingSetting";
    EXPECT_EQ("9", xp(strB(), "count(" + o + "/*)"));
    const char* members[] = {"mStreamingURL", "mStreamingKey",  "mIsFull", "mVODFileName", "mVideoSource",
                             "mAudioSource",  "mEncodePresets", "mAddKey", "mFileTail"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(members[i], xp(strB(), "name(" + o + "/*[" + std::to_string(i + 1) + "])"));

    // A rewrite over a file that had become readable by others makes it owner-only again.
    ASSERT_EQ(0, chmod(strB().c_str(), 0644));
    ASSERT_TRUE(s.save());
    EXPECT_EQ(0600u, modeOf(strB()));

    StreamingSetting loaded;
    ASSERT_TRUE(loaded.initialize(fs::path(strOld()).wstring()));
    EXPECT_EQ(L"rtmp://h/live", loaded.getStreamingURL());
    EXPECT_EQ(L"key \u97f3", loaded.getStreamingKey());
    EXPECT_TRUE(loaded.getIsFull());
    EXPECT_EQ(L"vod", loaded.getVODFileName());
    EXPECT_EQ(LAStreamingDefine::VIDEO_SOURCE_AUX, loaded.getVideoSource());
    EXPECT_EQ(LAStreamingDefine::AUDIO_SOURCE_MIX, loaded.getAudioSource());
    EXPECT_EQ(4, loaded.getEncodePresets());
    EXPECT_EQ(L"add", loaded.getAddKey());
    EXPECT_EQ(L"_09", loaded.getFileTail());
}

// A run that stores the key, fails to write it, reads a torn B file holding it and migrates from an
// older file holding it: neither the captured log nor any log file under the root shows the key.
TEST_F(SettingFiles, StreamKeyNeverReachesTheLogs) {
    const std::string secret = "SECRETKEY123";
    LogCapture log;
    {
        StreamingSetting s;
        s.initialize(fs::path(strOld()).wstring());
        s.setStreamingURL(L"rtmp://h/live/SECRETKEY123");
        s.setStreamingKey(L"SECRETKEY123");
        s.setAddKey(L"&key=SECRETKEY123");
        ASSERT_TRUE(s.save());
    }
    const std::string full = readFile(strB());
    writeFile(strB(), full.substr(0, full.find(secret) + secret.size()));
    writeFile(strOld(),
              xml("<StreamingSetting streamingKey=\"SECRETKEY123\" URL=\"rtmp://h/SECRETKEY123\"/>"));
    {
        StreamingSetting s;
        ASSERT_TRUE(s.initialize(fs::path(strOld()).wstring()));
        EXPECT_EQ(L"SECRETKEY123", s.getStreamingKey());
        EXPECT_EQ(0600u, modeOf(strB()));
        fs::remove_all(resources());
        EXPECT_FALSE(s.save());
    }
    {
        fs::create_directories(resources());
        writeFile(strB(),
                  "<boost_serialization><StreamingSetting><mStreamingKey>SECRETKEY123</mStreamingKey>");
        StreamingSetting s;
        EXPECT_FALSE(s.initialize(fs::path(strOld()).wstring()));
    }
    ASSERT_GT(log.size(), 0u) << "the failures above are logged";
    for (const LoggedLine& l : log.lines())
        EXPECT_EQ(std::string::npos, l.text.find(secret)) << l.text;
    for (const auto& e : fs::recursive_directory_iterator(tempRoot.sys("/var/log"))) {
        if (e.is_regular_file()) {
            EXPECT_EQ(std::string::npos, readFile(e.path().string()).find(secret)) << e.path();
        }
    }
}

} // namespace
