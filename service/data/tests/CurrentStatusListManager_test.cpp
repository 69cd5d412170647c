// The panels' status store: first start, the older file's skeleton and value forms, the B file,
// the file modes of the files that hold the streaming key, and failed writes.
#include "CurrentStatus.h"
#include "CurrentStatusListManager.h"
#include "DataTestSupport.h"
#include <cmnfw/CommonFunction.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;
using datatest::xpath;

namespace {

mode_t modeOf(const fs::path& p) {
    struct stat st;
    if (stat(p.c_str(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

class CurrentStatusFiles : public testing_support::TempRoot {
protected:
    fs::path dir() const { return tempRoot.data() / "defaultuser" / "CurrentStatus"; }
    fs::path oldFile() const { return dir() / "CurrentStatus.xml"; }
    fs::path bFile() const { return dir() / "CurrentStatusB.xml"; }
    std::wstring oldPath() const { return oldFile().wstring(); }
    std::string b(const std::string& member) const {
        return xpath(bFile().string(),
                     "string(/boost_serialization/CurrentStatusListManager/" + member + ")");
    }
    void writeOld(const std::string& body) {
        datatest::writeFile(oldFile().string(),
                            "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<root>" + body + "</root>\n");
    }
};

TEST_F(CurrentStatusFiles, FirstStartCreatesTheSkeletonAndTheBFileReadableByTheOwnerOnly) {
    CurrentStatusListManager m;
    ASSERT_TRUE(m.initialize(oldPath()));
    ASSERT_TRUE(datatest::xmllintAccepts(oldFile().string()));
    ASSERT_TRUE(datatest::xmllintAccepts(bFile().string()));
    EXPECT_EQ(0600u, modeOf(oldFile()));
    EXPECT_EQ(0600u, modeOf(bFile()));

    const std::string o = oldFile().string();
    EXPECT_EQ("6", xpath(o, "count(/root/*)"));
    const char* rootChildren[] = {"defaultProject", "ShowFileOption", "mainPanel",
                                  "camera",         "subPanel",       "streaming"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(rootChildren[i], xpath(o, "name(/root/*[" + std::to_string(i + 1) + "])"));
    EXPECT_EQ("9", xpath(o, "count(/root/mainPanel/*)"));
    EXPECT_EQ("NEXT", xpath(o, "name(/root/mainPanel/*[8])"));
    EXPECT_EQ("PGM", xpath(o, "name(/root/mainPanel/*[9])"));
    EXPECT_EQ("0", xpath(o, "count(/root/chromakey)"));
    EXPECT_EQ("0", xpath(o, "count(//EmbeddedAudio1)"));
    EXPECT_EQ("7", xpath(o, "count(/root/subPanel/audio/*)"));
    EXPECT_EQ("1", xpath(o, "count(/root/subPanel/audio/Monitor/MonitorData)"));
    EXPECT_EQ("1", xpath(o, "count(/root/streaming/streamingData)"));
    EXPECT_EQ("0", xpath(o, "count(/root/defaultProject/@*)"));

    EXPECT_EQ("0", b("mDefaultProjectID"));
    EXPECT_EQ("1", b("mCheckBoxIsDisplay"));
    EXPECT_EQ("input", b("mCurrentStatus/mMainType"));
    EXPECT_EQ("1007", b("mCurrentStatus/mInputSelected"));
    EXPECT_EQ("VODCLIP", b("mCurrentStatus/mWstrVODFileName"));
    EXPECT_EQ("6", b("mCurrentStatus/mEmbeddedAudioLevel/count"));
    EXPECT_EQ("6", xpath(bFile().string(), "count(//mCurrentStatus/mEmbeddedAudioLevel/item[text()='194'])"));
    EXPECT_EQ("38", xpath(bFile().string(), "count(//mCurrentStatus/*)"));
    EXPECT_EQ("mRightdownPosY", xpath(bFile().string(), "name(//mCurrentStatus/*[last()])"));
}

TEST_F(CurrentStatusFiles, NewFileNodesCarryTheDefaultAttributes) {
    CurrentStatusListManager m;
    ASSERT_TRUE(m.initialize(oldPath()));
    const std::string o = oldFile().string();
    for (const std::string node : {"NEXT", "PGM"}) {
        const std::string n = "/root/mainPanel/" + node;
        EXPECT_EQ("10", xpath(o, "count(" + n + "/*)"));
        EXPECT_EQ("-1", xpath(o, "string(" + n + "/scene/@id)"));
        EXPECT_EQ("1", xpath(o, "string(" + n + "/trans/@id)"));
        EXPECT_EQ("-1", xpath(o, "string(" + n + "/trans/@speed)"));
        EXPECT_EQ("1", xpath(o, "string(" + n + "/cam/@snapshot)"));
        EXPECT_EQ("-1", xpath(o, "string(" + n + "/cam/@id)"));
        EXPECT_EQ("MIDDLE", xpath(o, "string(" + n + "/effect/@size)"));
        EXPECT_EQ("8", xpath(o, "count(" + n + "/title1/@*)"));
        EXPECT_EQ("density", xpath(o, "name(" + n + "/title2/@*[8])"));
        EXPECT_EQ("isSsExist", xpath(o, "name(" + n + "/scene/@*[4])"));
        EXPECT_EQ("7", xpath(o, "count(" + n + "/effect/PIP1/@*)"));
        EXPECT_EQ("0", xpath(o, "string(" + n + "/effect/PIP2/@posY)"));
        EXPECT_EQ("-1", xpath(o, "string(" + n + "/effect/PIP2/@width)"));
        EXPECT_EQ("0", xpath(o, "count(" + n + "//@*[.='true'])"));
    }
}

TEST_F(CurrentStatusFiles, SkeletonReadBackWhenTheBFileIsGone) {
    {
        CurrentStatusListManager first;
        ASSERT_TRUE(first.initialize(oldPath()));
    }
    fs::remove(bFile());
    CurrentStatusListManager m;
    ASSERT_TRUE(m.initialize(oldPath()));
    const CurrentStatus* r = m.getCurrentStatus();
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(0, r->getCurrentID());
    EXPECT_EQ("", r->getMainType());
    EXPECT_EQ(0, r->getInputSelected());
    EXPECT_EQ(0, r->getPIP1InputSelected());
    EXPECT_EQ(0, r->getBGInputSelected());
    EXPECT_EQ(0, r->getSceneSelected());
    EXPECT_EQ(0, r->getTop());
    EXPECT_EQ(0, r->getTransitionKind());
    EXPECT_FALSE(r->getFader6Assigned());
    EXPECT_EQ(0, r->getFader1Level());
    EXPECT_EQ(0, r->getEmbeddedAudioLevel(0));
    EXPECT_FALSE(r->getEmbeddedAudioAssigned(5));
    EXPECT_EQ(0, r->getMonType());
    EXPECT_EQ(0, r->getMonLevel());
    EXPECT_EQ(L"", r->getURL());
    EXPECT_EQ(L"", r->getStreamingKey());
    EXPECT_EQ(L"", r->getVODFileName());
    EXPECT_EQ(0, r->getVideoSourceType());
    EXPECT_EQ(0, r->getAudioSourceType());
    EXPECT_EQ(0, r->getCurrentCameraID());
    EXPECT_FALSE(r->getIsCameraSelected());
    EXPECT_FALSE(r->getCameraSettingIsDisplay());
    EXPECT_EQ(323.0f, r->getLeftUpPosX());
    EXPECT_EQ(160.0f, r->getLeftUpPosY());
    EXPECT_EQ(423.0f, r->getRightDownPosX());
    EXPECT_EQ(260.0f, r->getRightDownPosY());
    EXPECT_EQ(0, m.getLastOpenProject());
    EXPECT_FALSE(m.getCheckBoxIsDisplay());
    EXPECT_EQ(0600u, modeOf(bFile()));
}

TEST_F(CurrentStatusFiles, OlderFileWordsAndNumbers) {
    struct Case {
        const char* body;
        int transition, monitor, video, audio, fader2Level, corner;
    } cases[] = {
        {"<mainPanel><transition kind=\"middle\"/></mainPanel><subPanel><audio><fader2 level=\"194.5\"/>"
         "<Monitor><MonitorData type=\"PFL\"/></Monitor></audio></subPanel>"
         "<streaming><streamingData videoSource=\"Aux\" audioSource=\"mix\"/></streaming>"
         "<chromakey><autoModeBox leftupPosX=\"12.75\"/></chromakey>",
         2, 2, 2, 2, 194, 12},
        {"<mainPanel><transition kind=\"Middle\"/></mainPanel><subPanel><audio><fader2 level=\"x\"/>"
         "<Monitor><MonitorData type=\"MIX\"/></Monitor></audio></subPanel>"
         "<streaming><streamingData videoSource=\"PGM\" audioSource=\"AUX\"/></streaming>",
         0, 1, 1, 0, 0, 323},
        {"<mainPanel><transition kind=\"right\"/></mainPanel>"
         "<streaming><streamingData videoSource=\"pgm\" audioSource=\"Pgm\"/></streaming>",
         3, 0, 1, 1, 0, 323},
    };
    for (const Case& c : cases) {
        fs::remove(bFile());
        writeOld(c.body);
        CurrentStatusListManager m;
        ASSERT_TRUE(m.initialize(oldPath()));
        const CurrentStatus* r = m.getCurrentStatus();
        EXPECT_EQ(c.transition, r->getTransitionKind()) << c.body;
        EXPECT_EQ(c.monitor, r->getMonType()) << c.body;
        EXPECT_EQ(c.video, r->getVideoSourceType()) << c.body;
        EXPECT_EQ(c.audio, r->getAudioSourceType()) << c.body;
        EXPECT_EQ(c.fader2Level, r->getFader2Level()) << c.body;
        EXPECT_EQ(static_cast<float>(c.corner), r->getLeftUpPosX()) << c.body;
    }
}

TEST_F(CurrentStatusFiles, OlderFileFullRecordAndDefaultProject) {
    writeOld(
        "<defaultProject id=\"5\"/><ShowFileOption CheckDialog=\"true\"/>"
        "<mainPanel><inputSceneTab type=\"scene\"/><input selected=\"1003\"/><PIP1input selected=\"4\"/>"
        "<PIP2input selected=\"-2\"/><BGinput selected=\"7\"/><scene selected=\"101\" top=\"3\"/></mainPanel>"
        "<camera><cameraInfo ID=\"2\" isSelected=\"true\"/><cameraSetting isDisplay=\"True\"/></camera>"
        "<subPanel><audio><fader1 assigned=\"true\" level=\"120\"/><EmbeddedAudio3 assigned=\"true\" "
        "level=\"88\"/>"
        "</audio></subPanel>"
        "<streaming><streamingData URL=\"rtmp://h/live\" streamingKey=\"KEY\xE3\x81\x82\" isFull=\"true\" "
        "VODFileName=\"clip\" encodePreset=\"2\"/></streaming>");
    CurrentStatusListManager m;
    ASSERT_TRUE(m.initialize(oldPath()));
    const CurrentStatus* r = m.getCurrentStatus();
    EXPECT_EQ(5, m.getLastOpenProject());
    EXPECT_TRUE(m.getCheckBoxIsDisplay());
    EXPECT_EQ(5, r->getCurrentID());
    EXPECT_EQ("scene", r->getMainType());
    EXPECT_EQ(1003, r->getInputSelected());
    EXPECT_EQ(4, r->getPIP1InputSelected());
    EXPECT_EQ(-2, r->getPIP2InputSelected());
    EXPECT_EQ(7, r->getBGInputSelected());
    EXPECT_EQ(101, r->getSceneSelected());
    EXPECT_EQ(3, r->getTop());
    EXPECT_EQ(2, r->getCurrentCameraID());
    EXPECT_TRUE(r->getIsCameraSelected());
    EXPECT_FALSE(r->getCameraSettingIsDisplay());
    EXPECT_TRUE(r->getFader1Assigned());
    EXPECT_EQ(120, r->getFader1Level());
    EXPECT_TRUE(r->getEmbeddedAudioAssigned(2));
    EXPECT_EQ(88, r->getEmbeddedAudioLevel(2));
    EXPECT_EQ(L"rtmp://h/live", r->getURL());
    EXPECT_EQ(L"KEY\u3042", r->getStreamingKey());
    EXPECT_TRUE(r->getIsFull());
    EXPECT_EQ(L"clip", r->getVODFileName());
    EXPECT_EQ(2, r->getEncodePreset());
    // An existing older file is never replaced, only read.
    EXPECT_EQ("0", xpath(oldFile().string(), "count(/root/mainPanel/NEXT)"));

    CurrentStatusListManager again;
    ASSERT_TRUE(again.initialize(oldPath()));
    EXPECT_EQ(5, again.getLastOpenProject());
    EXPECT_EQ(1, again.getCurrentStatus()->getCurrentID());
    EXPECT_EQ(L"KEY\u3042", again.getCurrentStatus()->getStreamingKey());
    EXPECT_EQ(1003, again.getCurrentStatus()->getInputSelected());
}

// A status file that is there but does not parse may hold the streaming key: the load fails, the
// file stays as it is and no B file of defaults appears.
TEST_F(CurrentStatusFiles, MalformedOlderFileIsAFailedLoadAndLeftAlone) {
    writeOld("<mainPanel>");
    const std::string before = datatest::readFile(oldFile().string());
    CurrentStatusListManager m;
    EXPECT_FALSE(m.initialize(oldPath()));
    EXPECT_EQ(before, datatest::readFile(oldFile().string()));
    EXPECT_FALSE(datatest::exists(bFile().string()));
}

TEST_F(CurrentStatusFiles, EmbeddedCountAboveSixFallsBackToTheOlderFile) {
    {
        CurrentStatusListManager first;
        ASSERT_TRUE(first.initialize(oldPath()));
        first.getCurrentStatus()->setFader4Level(42);
        ASSERT_TRUE(first.save());
    }
    std::string text = datatest::readFile(bFile().string());
    const std::string six = "<count>6</count>";
    const size_t at = text.find(six, text.find("<mEmbeddedAudioLevel>"));
    ASSERT_NE(std::string::npos, at);
    text.replace(at, six.size(), "<count>7</count>");
    datatest::writeFile(bFile().string(), text);
    CurrentStatusListManager m;
    ASSERT_TRUE(m.initialize(oldPath()));
    // The skeleton has no fader levels: the value comes from the older file, not the broken B file.
    EXPECT_EQ(0, m.getCurrentStatus()->getFader4Level());
}

TEST_F(CurrentStatusFiles, ResetThenSaveStoresTheMainPartOnly) {
    CurrentStatusListManager m;
    ASSERT_TRUE(m.initialize(oldPath()));
    CurrentStatus* r = m.getCurrentStatus();
    r->setFader2Level(150);
    r->setMonType(LAAudioDefine::MONITOR_MIX);
    m.resetCurrentStatus("scene", true);
    ASSERT_TRUE(m.save());
    EXPECT_EQ("scene", b("mCurrentStatus/mMainType"));
    EXPECT_EQ("1007", b("mCurrentStatus/mInputSelected"));
    EXPECT_EQ("150", b("mCurrentStatus/mFader2Level"));
    EXPECT_EQ("1", b("mCurrentStatus/mMonType"));
    EXPECT_EQ(r, m.getCurrentStatus());
}

TEST_F(CurrentStatusFiles, FilesKeepOwnerOnlyModeThroughRewriteAndCopy) {
    CurrentStatusListManager m;
    ASSERT_TRUE(m.initialize(oldPath()));
    m.getCurrentStatus()->setStreamingKey(L"SECRETKEY123");
    // A file left with a wider mode by something else is narrowed by the next rewrite.
    ASSERT_EQ(0, chmod(bFile().c_str(), 0644));
    ASSERT_TRUE(m.save());
    EXPECT_EQ(0600u, modeOf(bFile()));
    EXPECT_EQ("SECRETKEY123", b("mCurrentStatus/mWstrStreamingKey"));

    const fs::path backup = tempRoot.data() / "backup" / "CurrentStatus";
    ASSERT_TRUE(CommonFunction::copyFile(dir().string(), backup.string()));
    EXPECT_EQ(0600u, modeOf(backup / "CurrentStatus.xml"));
    EXPECT_EQ(0600u, modeOf(backup / "CurrentStatusB.xml"));
    // A copy over an existing wider file takes the source's mode too.
    ASSERT_EQ(0, chmod((backup / "CurrentStatusB.xml").c_str(), 0644));
    ASSERT_TRUE(CommonFunction::copyFile(dir().string(), backup.string()));
    EXPECT_EQ(0600u, modeOf(backup / "CurrentStatusB.xml"));
}

TEST_F(CurrentStatusFiles, FailedWriteIsReportedAndTheKeyIsNotLogged) {
    CurrentStatusListManager m;
    ASSERT_TRUE(m.initialize(oldPath()));
    m.getCurrentStatus()->setStreamingKey(L"SECRETKEY123");
    LogCapture log;
    const fs::path moved = tempRoot.data() / "moved";
    fs::rename(dir(), moved);
    EXPECT_FALSE(m.save());
    EXPECT_FALSE(fs::exists(bFile()));
    EXPECT_GT(log.size(), 0u);
    EXPECT_FALSE(log.contains("SECRETKEY123"));
}

} // namespace
