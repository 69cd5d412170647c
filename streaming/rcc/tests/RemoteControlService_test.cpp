// The remote-control service behind the streaming commands: each line goes through the parser, the
// dispatcher and the service, and the reply text the session would get is checked. Values are
// validated, SAVE, LOAD and AFILE paths stay inside their folders, inputs of every kind are answered,
// and a started live stop counts as a successful stop.
#include "RccEnv.h"

#include <streaming_rcc/RccSetting.h>
#include <streaming_rcc/RccStreamingController.h>
#include <streaming_rcc/RemoteControlServiceImpl.h>

#include <cmnfw/IPathManagerEx.h>
#include <fixtures/FreePort.h>
#include <streaming_capture/StreamingHelper.h>
#include <streaming_common/StreamingConfig.h>
#include <streaming_common/StreamingMonitor.h>
#include <streaming_common/StringTool.h>
#include <streaming_control/StreamingControlCenter.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Switches the lines as the control centre answers: a live stop starts on its own thread.
class ScriptedCentre : public IMonitoredControlCenter {
public:
    int onError(int, int) override { return 0; }
    int onUpdate(int) override { return 0; }
    int onThroughputNotify(int) override { return 0; }
    void conditionUnlock() override {}
    int toggle(int type, bool on) override {
        // Records each call as type and direction, so toggle(1, false) becomes "1-" and toggle(2,
        // true) "2+".
        calls.push_back(std::to_string(type) + (on ? "+" : "-"));
        return type == 1 && !on ? StreamingControlCenter::kLiveStopStarted : 0;
    }
    std::vector<std::string> calls;
};

std::string TempRootGuardText(const std::string& path) {
    return testing_support::TempRootGuard::readFile(path);
}

// Runs commands without a socket or a server thread. Service, controller and centre are new for
// each test, but StreamingConfig is shared by the process, so a test first sets the configuration
// values its checks depend on.
class Service : public ::testing::Test {
protected:
    void SetUp() override {
        rccTestRoot();
        controller.setRemoteControlCenterFactory(&service);
        service.setLineSwitch(&centre);
        cfg = StreamingConfig::getInstance();
        ASSERT_NE(cfg, nullptr);
    }
    std::string run(const std::string& line) {
        // -1 stands in for the socket, as no session is involved. The line must contain a word,
        // because parse() returns null for a blank one.
        ICommand* cmd = CommandParser::parse(line, -1);
        controller.execute(cmd);
        // The reply is copied out before the command that holds it is deleted.
        const std::string reply = cmd->getReturnString();
        delete cmd;
        return reply;
    }
    static std::string vod() { return StringTool::ws2s(IPathManagerEx::getInstance()->getVODsPath()); }
    static std::string saveFolder() { return fs::path(rccLastDataPath()).parent_path().string(); }

    RemoteControlService service;
    RccStreamingController controller;
    ScriptedCentre centre;
    StreamingConfig* cfg = nullptr;
};

TEST_F(Service, SettingRepliesFollowTheChecks) {
    // The ceilings are set first because the table's rates are checked against them.
    cfg->setMaxVideoFrameRate(30);
    cfg->setMaxAudioBitRate(320);
    const std::string rate334 = "334 Invalid Video frame rate (Frame Rate should be the one in the range: 5, "
                                "10, 15, 20, 25, 29.97, 30)";
    // The cases run in order and build on one another. VRATE 25 lowers the ceiling, so VCRATE 30
    // is refused although 30 is in the list, and ABITRATE 128 does the same to ACBITRATE 160. An
    // accepted change is answered with two spaces before the value, a query with one. 30.03
    // passes, being 0.03 away from 30, while 29.9, 0.07 away from 29.97, does not. Shortened names
    // such as VW and VCR work too.
    struct Case {
        const char* line;
        std::string reply;
    } cases[] = {
        {"vwidth 1280", "236  1280"},
        {"VWIDTH", "236 1280"},
        {"VW 15", "336 Invalid Video width 15"},
        {"VRATE 29.9", rate334 + " 29.9"},
        {"VRATE 31", rate334 + " 31"},
        {"VRATE 30.03", "234  30.03"},
        {"VRATE 29.97", "234  29.97"},
        {"VRATE 25", "234  25"},
        {"VCRATE 30", "335 Invalid Video current frame rate (Frame Rate should be the one in the range: 5, "
                      "10, 15, 20, 25, "
                      "29.97, 30) 30"},
        {"VCRATE 25", "235  25"},
        {"VCR", "235 25"},
        {"ABITRATE 18", "322 Invalid Audio bitrate 18"},
        {"ABITRATE 384", "322 Invalid Audio bitrate 384"},
        {"ABITRATE 128", "222  128"},
        {"ACBITRATE 160", "323 Invalid Audio current bitrate 160"},
        {"ARATE 44100", "224  44100"},
        {"ARATE 44000", "324 Invalid audio sampling rate 44000"},
        {"VVRATE 8", "338 Unknown vv mode: 8"},
        {"VVRATE 0", "238  0"},
        {"VVRATE 7", "238  7"},
        {"ACODEC mp3", "321 UNKNOWN AUDIO CODEC mp3"},
        {"ACODEC aac", "221  aac"},
        {"VCODEC H264", "231  H264"},
        {"PROTOCOL RTMP", "210  RTMP"},
        {"VBITRATE 50", "332 Invalid Video bitrate 50"},
        {"SAVE", "393 no parameter."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.line), c.reply) << c.line;
    // The height follows the width at 16:9. The last width accepted in the table was 1280, which
    // gives 720; the refused 15 left it alone.
    EXPECT_EQ(cfg->getHeightSize(), 720);
    run("VW 720");
    // 720 * 9 / 16 is 405, and the odd result comes out as the even 406.
    EXPECT_EQ(cfg->getHeightSize(), 406);
    // The current rate starts at 800, so lowering the ceiling to 500 has to pull it down to 500 as
    // well.
    cfg->setVideoBitRate(800);
    cfg->setMaxVideoBitRate(1000);
    EXPECT_EQ(run("VBITRATE 500"), "232  500");
    EXPECT_EQ(cfg->getVideoBitRate(), 500);
}

TEST_F(Service, HostilePathsAreRefusedAndNothingOutsideChanges) {
    const fs::path outside = rccTestRoot().root() / "outside";
    fs::create_directories(outside);
    const fs::path link = fs::path(saveFolder()) / "out";
    // create_symlink throws when the name is already taken, for instance in a repeated run.
    fs::remove(link);
    fs::create_symlink(outside, link);
    // Begins with the permitted folder yet ends up in its parent, so comparing the start of the
    // text would not be enough to refuse it.
    const std::string up = saveFolder() + "/../x.sav";
    struct Case {
        std::string line;
        std::string reply;
    } cases[] = {
        {"SAVE /etc/x", "393 Can't open file: /etc/x"},
        {"SAVE " + up, "393 Can't open file: " + up},
        {"SAVE " + link.string() + "/x.sav", "393 Can't open file: " + link.string() + "/x.sav"},
        {"LOAD /etc/passwd", "394 Can't open file: /etc/passwd"},
        {"LOAD " + up, "394 Can't open file: " + up},
        {"AFILE /etc/x.f4v", "312 Bad filename /etc/x.f4v"},
        {"AFILE " + vod() + "/../x.f4v", "312 Bad filename " + vod() + "/../x.f4v"},
        {"AFILE " + link.string() + "/x.f4v", "312 Bad filename " + link.string() + "/x.f4v"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.line), c.reply) << c.line;
    // The replies alone do not prove that nothing was written, so the places the paths lead to are
    // inspected: the link's target, the parent folder and /etc.
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_FALSE(fs::exists(fs::path(saveFolder()).parent_path() / "x.sav"));
    EXPECT_FALSE(fs::exists("/etc/x"));
    // Later tests save into the same folder and should not find the link there.
    fs::remove(link);
}

TEST_F(Service, SaveAndLoadInsideTheFolder) {
    const std::string path = saveFolder() + "/mine.sav";
    cfg->setBufferThreshold(64);
    cfg->setMaxVideoBitRate(1000);
    EXPECT_EQ(run("SAVE " + path), "293 " + path);
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[0].size(), 19u) << lines[0];
    EXPECT_EQ(lines[20], "BUFFERTHRESHOLD 64");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // LOAD applies each value through its check: a refused one is kept as it was.
    std::string text = TempRootGuardText(path);
    // The name is padded to its 15 columns, so the search cannot stop at VCBITRATE or at a shorter
    // match.
    const size_t at = text.find("VBITRATE       ");
    ASSERT_NE(at, std::string::npos);
    // Replaces up to the newline but not the newline itself, so the file keeps its 24 lines.
    text.replace(at, text.find('\n', at) - at, "VBITRATE       5");
    std::ofstream(path, std::ios::trunc) << text;
    // 900 differs from the 1000 that was saved and from the 5 now in the file, so finding it after
    // the load shows that the present value was kept.
    cfg->setMaxVideoBitRate(900);
    // One refused value does not fail the load: the reply is still the success code.
    EXPECT_EQ(run("LOAD " + path), "294 " + path);
    EXPECT_EQ(cfg->getMaxVideoBitRate(), 900);
    EXPECT_EQ(run("LOAD " + saveFolder() + "/missing.sav"),
              "394 Can't open file: " + saveFolder() + "/missing.sav");
}

TEST_F(Service, InputsOfEveryKindAreAnswered) {
    const std::string missingWav = vod() + "/none.wav";
    const fs::path mp3 = rccTestRoot().root() / "a.mp3";
    // The file really exists, so the refusal below concerns its type and not its absence.
    std::ofstream(mp3) << "ID3";
    EXPECT_EQ(run("AINPUT " + missingWav), "320 File Not Exist!");
    EXPECT_EQ(run("VINPUT " + vod() + "/none.bmp"), "330 File Not Exist!");
    EXPECT_EQ(run("AINPUT " + mp3.string()), "340 File type is not supported!");
    EXPECT_EQ(run("VINPUT PXD304"), "330 Invalid Video input PXD304");
    // VINPUT is accepted here as the name of an audio source, so it is not looked up as a file.
    EXPECT_EQ(run("AINPUT VINPUT"), "220  VINPUT");
    EXPECT_EQ(cfg->getAudioInput(), "VINPUT");
}

TEST_F(Service, AStartedLiveStopIsASuccessfulStop) {
    EXPECT_EQ(run("PUBLISHER STOP"), "201 PUBLISHER STOPPING");
    EXPECT_EQ(run("CAPTURE STOP"), "205 CAPTURE STOPPING");
    EXPECT_EQ(run("ARCHIVE STOP"), "203 ARCHIVE STOPPING");
    // The publisher's stop switches type 1, the capture's stop types 3, 1 and 2, and the archive's
    // stop type 2. Type 1 is answered with the non-zero kLiveStopStarted, yet the replies above
    // are successes.
    EXPECT_EQ(centre.calls, (std::vector<std::string>{"1-", "3-", "1-", "2-", "2-"}));
    // Without capture neither line starts, and the centre is not asked.
    EXPECT_EQ(run("PUBLISHER START"), "305 CAPTURE STOPPING");
    EXPECT_EQ(run("ARCHIVE START"), "305 CAPTURE STOPPING");
    EXPECT_EQ(centre.calls.size(), 5u);
}

TEST_F(Service, ListingHasTheSettingsAndTheListenPort) {
    // A port of the test's own, not the installed default: the listing shows the setting, not a constant.
    RccSetting* setting = RccSettingImExporter::getInstance()->getSetting();
    const std::string before = setting->getAttribute("PORT");
    const std::string port = std::to_string(fixtures::freeTcpPort());
    // If the free port happened to equal the present setting, the test could not tell the two
    // apart.
    ASSERT_NE(port, before);
    setting->setAttribute("PORT", port);
    const std::string reply = run("LIST");
    // Restored before the first check, because the settings are shared with the other tests.
    setting->setAttribute("PORT", before);
    // Starts at 1 because the last line ends in a carriage return alone: 25 newlines mean 26
    // lines.
    size_t lines = 1;
    for (char c : reply)
        lines += c == '\n';
    EXPECT_EQ(lines, 26u) << reply;
    EXPECT_EQ(reply.rfind("292 CAPTURE\tSTOP\r\n", 0), 0u) << reply;
    // The line break in front and the carriage return behind pin down the whole entry, so a port
    // that merely begins with the same digits does not match.
    EXPECT_NE(reply.find("\r\n292 LISTEN\t" + port + "\r"), std::string::npos) << reply;
    EXPECT_EQ(reply.back(), '\r');
}

} // namespace
