// The hardware control thread on the card emulation (false-data mode, 120 Hz vsync), loaded as the
// back-end loads a card library: a take and custom fader levels reach the emulated board in the
// expected vsyncs (its "Em 201" packet log), every frame passes the independent checker, and the
// emulated meters reach the mixer double.
#include "../HardwareTestSupport.h"

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

using namespace hwtest;

namespace {

struct LoggedPacket {
    std::string subject;
    unsigned count;
    std::string hex; // the whole frame
};

std::vector<LoggedPacket> packetLog(const LogCapture& log) {
    static const std::regex line(R"(Em 201: (\w+):Vd(\d+),\d+us,(\d+),.*; ((?:[0-9A-F]{2} )+))");
    std::vector<LoggedPacket> out;
    for (const auto& l : log.lines()) {
        std::smatch m;
        if (!std::regex_search(l.text, m, line))
            continue;
        std::string hex;
        for (char c : m[4].str())
            if (c != ' ')
                hex += static_cast<char>(std::tolower(c));
        out.push_back({m[1].str(), static_cast<unsigned>(std::stoul(m[2].str())), hex});
    }
    return out;
}

class EmulatedCard : public ::testing::Test {
protected:
    void SetUp() override {
        startEmulatedCard(root, receiver, sender, L"svchardware_sim_tests");
        thread = HardwareControlThread::getInstance();
        thread->registerNextVideoController(&peers);
        thread->registerHardwareSetup(&peers, &peers);
        ASSERT_TRUE(thread->initializeConfigMemory(SystemSetupDef::SYSTEM_FORMAT_60));
        ASSERT_TRUE(thread->initialize());
        AudioDeviceController::getInstance()->initialize();
        AudioDeviceController::getInstance()->registerDeviceReturn(&peers);
        SwitchDeviceController::getInstance()->initialize();
        SwitchDeviceController::getInstance()->registerTakeStopNotify(&peers);
    }
    void TearDown() override {
        HardwareControlThread::cleanUp();
        // The commands the thread sent last still run on the receiver's worker, into the controllers.
        drainReceiver(receiver);
        AudioDeviceController::cleanUp();
        SwitchDeviceController::cleanUp();
        UtilityDeviceController::cleanUp();
        drainReceiver(receiver);
        stopEmulatedCard();
    }

    std::string check(const std::vector<LoggedPacket>& packets) {
        const auto file = root.root() / "frames.txt";
        {
            std::ofstream out(file);
            int i = 0;
            for (const auto& p : packets)
                out << p.subject << '_' << i++ << ' ' << p.hex << '\n';
        }
        std::string cmd =
            std::string(PYTHON3) + " " + HW_PY_DIR + "/check_frames.py --any " + file.string() + " 2>&1";
        std::string output;
        FILE* p = popen(cmd.c_str(), "r");
        char buf[512];
        while (p && fgets(buf, sizeof buf, p))
            output += buf;
        if (p)
            pclose(p);
        return output;
    }

    testing_support::TempRootGuard root;
    LogCapture log;
    LTReceiver receiver{1};
    PTC::LocalSender sender;
    Peers peers;
    HardwareControlThread* thread = nullptr;
};

TEST_F(EmulatedCard, TakeAndFaderLevelsReachTheBoardInTheirVsyncs) {
#ifdef __SANITIZE_THREAD__
    // The emulated vsync ticks in real time; under the checker's slowdown the control thread's cycles
    // drift against the tick count the packet log carries, so the vsync numbers cannot be checked here.
    GTEST_SKIP() << "vsync-exact packet timing on the real-time emulated card is not checkable under "
                    "ThreadSanitizer";
#endif
    ASSERT_TRUE(waitFor([this] { return thread->cyclesRun() > 5; }));
    ISwitchDeviceController* sw = ISwitchDeviceController::getInstance();
    IAudioDeviceController* audio = IAudioDeviceController::getInstance();
    // Queue everything while the thread waits for its next vsync, so that a busy machine does not
    // let a cycle run between the commands the test means to hand over together.
    ASSERT_TRUE(waitFor([this] { return thread->isWaitingForVsync(); }));
    SWITCHER_DEVICE::tagKeyerStatus keyers;
    keyers.bKey1 = true;
    AUDIO_DEVICE_RETURN::_tagChannelLevel level;
    // Queued in one go by this thread while the hardware thread runs: a take with a 10-frame mix
    // (rate 5, 10 vsyncs of wait) and three fader levels, of which the middle one is superseded
    // unless the first was already sent.
    ASSERT_TRUE(sw->setTransWipePattern(7));
    ASSERT_TRUE(sw->autoTransitionStart(0, 10));
    ASSERT_TRUE(sw->setKeyerOn(keyers, 0, true));
    ASSERT_TRUE(sw->takeFinish());
    for (int v : {10, 20, 30}) {
        level.iFader1 = v;
        ASSERT_TRUE(audio->setCustomFaderLevel(level));
    }
    ASSERT_TRUE(waitFor([this] { return peers.takeStopsSeen() == 1; }));

    const auto packets = packetLog(log);
    std::vector<LoggedPacket> video, faders;
    for (const auto& p : packets) {
        if (p.subject == "SetVideoC")
            video.push_back(p);
        else if (p.subject == "SetAudioC" && p.hex.substr(18, 2) == "10")
            faders.push_back(p);
    }
    ASSERT_EQ(video.size(), 3u);
    EXPECT_EQ(video[0].hex.substr(18, 14), "0305009b000007");
    EXPECT_EQ(video[1].hex.substr(18, 14), "03050096000005");
    // Queued together while the thread waits: one run, or (a busy machine woke the thread between
    // the two) the next.
    EXPECT_LE(video[1].count, video[0].count + 1) << "pattern and transition in one run";
    EXPECT_GE(video[2].count, video[1].count + 10) << "the keyer goes on after the transition's 10 vsyncs";
    EXPECT_EQ(video[2].hex.substr(18, 8), "03050"
                                          "09e");
    ASSERT_GE(faders.size(), 2u);
    ASSERT_LE(faders.size(), 3u);
    EXPECT_EQ(faders.front().hex.substr(20, 2), "0a");
    EXPECT_EQ(faders.back().hex.substr(20, 2), "1e");
    if (faders.size() == 2) {
        EXPECT_EQ(faders[0].count, faders[1].count) << "both in the first audio turn after queuing";
    }
    std::string out = check(packets);
    EXPECT_EQ(out.rfind("CHECK OK", 0), 0u) << out;
}

TEST_F(EmulatedCard, EmulatedMetersReachTheMixer) {
    // The false-data left meter passes 6 (count 90), 7 (120) and 11 (240) on its way up.
    ASSERT_TRUE(waitFor([this] { return thread->cyclesRun() > 320; }, std::chrono::seconds(60)));
    ASSERT_TRUE(waitFor([this] { return receiver.isQueueEmpty(); }));
    const auto statuses = peers.statusesSeen();
    ASSERT_GT(statuses.size(), 200u);
    std::set<int> left;
    for (const auto& s : statuses) {
        EXPECT_EQ(s.data[0], 0xE0);
        EXPECT_EQ(s.data[5], 3);
        EXPECT_EQ(s.data[6], 3);
        EXPECT_LE(s.data[7], 1);
        left.insert(s.data[1]);
    }
    for (int v : {6, 7, 11})
        EXPECT_TRUE(left.count(v)) << "left meter " << v << " never reached the mixer";
}

} // namespace
