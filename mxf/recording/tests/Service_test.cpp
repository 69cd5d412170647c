// The recording service object on the scripted recorder: what its notify clients hear for each way a
// recording runs and ends, the "~" name while the thread runs, the start time code, the remaining
// time, the checks of the clip name and folder, and the power-off and signal paths.
#include <recsvc/PowerOff.h>
#include <recsvc/RecordingConfig.h>
#include <recsvc/RecordingController.h>
#include <recsvc/RecordingMonitor.h>
#include <recsvc/RecordingService.h>

#include <cmnfw/IPathManagerEx.h>
#include <fake_icontrol/FakeControl.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace recsvc;

namespace {

// A client of the service: its callback and notify interfaces journal what they receive.
class Client : public IRecordingServiceCallBack, public IRecordingServiceNotify {
public:
    // Stores the id and journals it in one locked step, which is why the journal of a registered
    // client begins with "id N".
    void setClientID(int id) override { note("id " + std::to_string(id), &mId, id); }
    void getRecordingParamCallBack(RecordingServiceDefine::_tagRecordingServiceParam) override {
        note("param");
    }
    void getSystemTimeCodesCallBack(RecordingServiceDefine::_tagTImeStruct t) override {
        note("systime " + text(t));
    }
    void getRemainTimeCallBack(RecordingServiceDefine::_tagTImeStruct t) override {
        note("remaintime " + text(t));
    }
    void getVersionCallBack(RecordingServiceDefine::tagVersion_t v) override {
        note("version " + std::to_string(v.iClientID) + " " +
             std::string(v.version.begin(), v.version.end()));
    }
    void powerOffRecordingCallBack() override { note("poweroff"); }
    void getRemainingTimeNotify(int minutes) override { note("remain " + std::to_string(minutes)); }
    void recStartNotify(int code) override { note("start " + std::to_string(code)); }
    void recStopNotify(int code) override { note("stop " + std::to_string(code)); }
    void recDisplayTimeNotify(RecordingServiceDefine::_tagTImeStruct t) override { note("time " + text(t)); }
    void createThumbnailNotify(RecordingServiceDefine::tagCreateThumbnailParam_t p) override {
        note("thumb " + std::to_string(p.iClientID) + " " + narrow(p.wstrInputFileFullPath) + " " +
             narrow(p.wstrOutputFileFullPath) + " " + std::to_string(p.position) + " " +
             std::to_string(p.width) + " " + std::to_string(p.height));
    }

    // Returns a copy taken under the lock, so a test can walk the journal while the recording
    // thread still adds to it.
    std::vector<std::string> events() {
        std::lock_guard<std::mutex> lock(mLock);
        return mEvents;
    }
    // The outcomes in order: "start N" and "stop N".
    std::vector<std::string> outcomes() {
        std::vector<std::string> out;
        for (auto& e : events())
            if (e.rfind("start ", 0) == 0 || e.rfind("stop ", 0) == 0)
                out.push_back(e);
        return out;
    }
    // Matches only at the start of an event, as rfind with position 0 tests no other place: "time
    // " counts display notices but neither "systime ..." nor "remaintime ...".
    int count(const std::string& prefix) {
        int n = 0;
        for (auto& e : events())
            n += e.rfind(prefix, 0) == 0;
        return n;
    }
    // Waits (guarded) until an event equal to what arrived.
    bool waitFor(const std::string& what) {
        // Searches the whole journal each time, so an event that came before the call also counts.
        // For the same reason it cannot tell a second "stop 8" from the first. False after 30
        // seconds without a match.
        std::unique_lock<std::mutex> lock(mLock);
        return mChanged.wait_for(lock, std::chrono::seconds(30), [&] {
            for (auto& e : mEvents)
                if (e == what)
                    return true;
            return false;
        });
    }
    int id() const { return mId; }

    static std::string narrow(const std::wstring& w) { return RecordingHelper::wstring2string(w); }

private:
    static std::string text(const RecordingServiceDefine::_tagTImeStruct& t) {
        // Client id, request id and h:m:s without padding, so a test expects "1 5 0:0:-1" and not
        // "1 5 00:00:-1".
        return std::to_string(t.iClientID) + " " + std::to_string(t.iRequestClientID) + " " +
               std::to_string(t.hour) + ":" + std::to_string(t.min) + ":" + std::to_string(t.sec);
    }
    // The single place that writes the journal. An optional slot is set under the same lock, and
    // the notification wakes a waitFor() on another thread, which then looks through the events
    // again.
    void note(std::string e, int* slot = nullptr, int value = 0) {
        std::lock_guard<std::mutex> lock(mLock);
        if (slot)
            *slot = value;
        mEvents.push_back(std::move(e));
        mChanged.notify_all();
    }
    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<std::string> mEvents;
    int mId = 0;
};

// Both numbers repeat what RecordingConfig answers once a bit rate mode is set: the reserve in kB
// and the kB a second of mode 1. The table test below checks them there, and a change must be made
// in both places, or the minutes expected here no longer hold.
constexpr int64_t kReserveKb = 200000;
constexpr int64_t kModeOneKBps = 4759;

// Gives each test a data tree of its own, a scripted recorder, a settable free space and one
// client registered for callbacks and notices. The factory and free space source of
// RecordingController are static, so they are put in place before the service is made and taken
// away after it has gone.
class RecordingServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path user = root.data() / "defaultuser";
        fs::create_directories(user);
        // The MXF path written here and the member mxf must name the same folder, because the
        // tests build the paths they expect from mxf. IPathManagerEx is cleared afterwards, so an
        // instance left by an earlier test is not kept.
        testing_support::TempRootGuard::writeFile(
            user / "PathInfo.xml",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<PathInfo><MXF path=\"data/MXF\"/></PathInfo>\n");
        mxf = user / "data/MXF";
        j4sys_exit();
        j4sys_init();
        IPathManagerEx::clearUp();
        fake = boost::make_shared<fake_icontrol::FakeControl>();
        // The lambda holds a copy of the shared pointer, not the fixture, and hands out the same
        // recorder at each call. A test therefore steers through fake whatever recorder the
        // controller gets.
        auto recorder = fake;
        RecordingController::setRecorderFactory(
            [recorder](int, int) -> boost::shared_ptr<MxfRec::IControl> { return recorder; });
        // This one does capture the fixture, so TearDown must remove it. freeBytes is atomic
        // because a test changes it while a recording may be asking for it on another thread.
        RecordingController::setFreeSpaceSource([this](const std::string&) { return freeBytes.load(); });
        setFreeKbAboveReserve(1000000000);
        service = std::make_unique<RecordingService>();
        service->registerCallBack(&client);
        // Needs the id that registerCallBack() has just given to the client, so the two calls
        // cannot change places.
        service->registerNotify({&client, client.id()});
    }
    void TearDown() override {
        // The service goes first: its controller ends a recording that still runs, and for that
        // the configuration, the recorder and the free space source must still be there.
        service.reset();
        RecordingConfig::cleanUp();
        PowerOff::cleanUp();
        RecordingController::setRecorderFactory(nullptr);
        RecordingController::setFreeSpaceSource(nullptr);
        IPathManagerEx::clearUp();
        j4sys_exit();
    }
    // A kB is 1000 bytes here. Zero leaves exactly the reserve, 200000000 bytes; nine minutes of
    // mode 1 are 2569860 kB and give 2769860000 bytes.
    void setFreeKbAboveReserve(int64_t kb) { freeBytes = (kb + kReserveKb) * 1000; }

    // Configures a recording of clip (in a folder of its own under the recording folder, as the
    // back-end makes it) with start time code mode 2 at 10:00:00.
    void configure(const std::string& clip, int bitRate = 1, std::string folder = {}) {
        // Only the default folder is created. A folder passed in goes to the service as it is,
        // existing or not, which the tests of refused folders use.
        if (folder.empty()) {
            folder = (mxf / clip).string();
            fs::create_directories(folder);
        }
        RecordingServiceDefine::_tagRecordingServiceParam p;
        p.bitRate = bitRate;
        p.timeCodeMode = 2;
        p.displayMode = 0;
        p.mxfFileName = RecordingHelper::string2Wstring(clip);
        p.mxfFilePath = RecordingHelper::string2Wstring(folder);
        p.startTimeCode = L"10:00:00";
        p.systemTimeCode = L"01:00:00";
        p.iClientID = client.id();
        // Uses the client's id, since requests of an unknown one are dropped. A test that wants
        // another time code mode or start code changes RecordingConfig after this call, which
        // overwrites both.
        service->configRecordingData(p);
    }
    std::string clipFile(const std::string& clip) { return (mxf / clip / (clip + ".mxf")).string(); }

    testing_support::TempRootGuard root;
    fs::path mxf;
    boost::shared_ptr<fake_icontrol::FakeControl> fake;
    std::atomic<int64_t> freeBytes{0};
    Client client;
    std::unique_ptr<RecordingService> service;
};

// ---- one recording from start to end, as tables

struct Phase {
    int64_t freeKbAboveReserve;
    int lastFrame; // frames are delivered from where the previous phase stopped, up to this one
};

// None is for a recording that must end by itself, through the free space or the frame limit; the
// test then asks nobody to stop it.
enum class End { ClientStop, RecorderFinish, None };

// One recording and what is heard of it. name becomes part of the test's name, so it must be
// unique and free of blanks; displayNotices is the expected number of "time" events and also of
// "remain" events, as the two come in pairs.
struct StoryCase {
    const char* name;
    std::vector<Phase> phases;
    int frameLimit; // 0: the format's
    End end;
    std::vector<std::string> outcomes;
    int displayNotices;
};

class RecordingStory : public RecordingServiceTest, public ::testing::WithParamInterface<StoryCase> {};

TEST_P(RecordingStory, ClientsHearTheOutcomesInOrder) {
    const StoryCase& c = GetParam();
    RecordingConfig::getInstance()->setFrameLimitOverride(c.frameLimit);
    configure("CLIP");
    service->startRecording(client.id());
    // Frame counts begin at 1. Phases ending at 35, 65 and 95 deliver 1 to 35, 36 to 65 and 66 to
    // 95.
    int next = 1;
    for (const Phase& phase : c.phases) {
        setFreeKbAboveReserve(phase.freeKbAboveReserve);
        ASSERT_TRUE(fake->deliverFrames(next, phase.lastFrame));
        next = phase.lastFrame + 1;
    }
    if (c.end == End::ClientStop)
        service->stopRecording(client.id());
    else if (c.end == End::RecorderFinish)
        fake->finish();
    ASSERT_TRUE(client.waitFor("stop 8"));
    // "stop 8" need not be the last outcome: at the frame limit "stop 3" follows it. Waiting for
    // the thread's end makes the list complete before it is compared.
    ASSERT_TRUE(service->controller()->waitRecordingEnd(std::chrono::seconds(30)));
    EXPECT_EQ(client.outcomes(), c.outcomes);
    EXPECT_EQ(client.count("time "), c.displayNotices);
    EXPECT_EQ(client.count("remain "), c.displayNotices);
    EXPECT_EQ(client.count("thumb "), 1);
    EXPECT_FALSE(fs::exists(clipFile("CLIP") + "~"));
    EXPECT_TRUE(fs::exists(clipFile("CLIP")));
}

// Minutes at mode 1 (4759 kB a second): 9 minutes = 9 * 60 * 4759 kB.
constexpr int64_t kNineMinutes = 9 * 60 * kModeOneKBps;
// 5710800 kB, well over the ten minutes of the warning, so a later fall to nine minutes is warned
// of anew.
constexpr int64_t kTwentyMinutes = 20 * 60 * kModeOneKBps;
constexpr int64_t kPlenty = 1000000000;

// Notices come with every 30th frame: 95 frames give three, 35 or a limit of 40 give one. In the
// case that warns again, each phase contains one such frame (30, 60, 90), so the space is seen
// low, high and low again and "stop 7" comes twice. With nothing above the reserve the warning
// comes first, then "stop 4", then the end.
INSTANTIATE_TEST_SUITE_P(
    Stories, RecordingStory,
    ::testing::Values(
        StoryCase{"StoppedByTheClient", {{kPlenty, 95}}, 0, End::ClientStop, {"start 0", "stop 8"}, 3},
        StoryCase{"FinishedByTheRecorder", {{kPlenty, 95}}, 0, End::RecorderFinish, {"start 0", "stop 8"}, 3},
        StoryCase{"NineMinutesLeftWarnsOnce",
                  {{kNineMinutes, 95}},
                  0,
                  End::ClientStop,
                  {"start 0", "stop 7", "stop 8"},
                  3},
        StoryCase{"WarnsAgainAfterRisingAboveTen",
                  {{kNineMinutes, 35}, {kTwentyMinutes, 65}, {kNineMinutes, 95}},
                  0,
                  End::ClientStop,
                  {"start 0", "stop 7", "stop 7", "stop 8"},
                  3},
        StoryCase{"FreeSpaceDownToTheReserveStopsTheRecorder",
                  {{0, 35}},
                  0,
                  End::None,
                  {"start 0", "stop 7", "stop 4", "stop 8"},
                  1},
        StoryCase{"FrameLimitEndsTheRecordingThenReportsThree",
                  {{kPlenty, 45}},
                  40,
                  End::None,
                  {"start 0", "stop 8", "stop 3"},
                  1}),
    [](const ::testing::TestParamInfo<StoryCase>& info) { return std::string(info.param.name); });

// The recording thread reports once per completed wait and ends on any state but "running": a
// recorder that reports an odd state at once does not make it loop.
TEST_F(RecordingServiceTest, TheThreadEndsAfterACompletedWaitThatIsNotRunning) {
    // result and state are what the scripted recorder answers at its end. Of these rows only
    // result 0 with state 5 or 2 counts as a regular end, 8; the negative result and the other
    // states give -1.
    struct Row {
        int result, state;
        const char* outcome;
    } rows[] = {{0, 5, "stop 8"}, {0, 2, "stop 8"}, {-1, 5, "stop -1"}, {0, 0, "stop -1"}, {0, 7, "stop -1"}};
    for (auto& r : rows) {
        fake->setEndResult(r.result, r.state);
        configure("CLIP");
        service->startRecording(client.id());
        fake->finish();
        ASSERT_TRUE(service->controller()->waitRecordingEnd(std::chrono::seconds(30)));
        // The journal grows over the rows, so only the last two outcomes belong to this recording.
        // The total of five stops after the loop shows that no recording reported its end twice.
        const auto outcomes = client.outcomes();
        EXPECT_EQ(std::vector<std::string>(outcomes.end() - 2, outcomes.end()),
                  (std::vector<std::string>{"start 0", r.outcome}))
            << r.result << " " << r.state;
    }
    EXPECT_EQ(client.count("stop "), 5);
}

TEST_F(RecordingServiceTest, NoticesEachSecondAndOneThumbnailRequest) {
    configure("CLIP");
    service->startRecording(client.id());
    ASSERT_TRUE(fake->deliverFrames(1, 65));
    service->stopRecording(client.id());
    const std::string folder = (mxf / "CLIP").string();
    const std::string id = std::to_string(client.id());
    // The whole journal is compared, so an event too many or in the wrong place fails as well. 65
    // frames reach the counts 30 and 60: 30 * 1001 / 30000 is 1.001 and 60 gives 2.002, cut to 1
    // and 2 seconds. 1000000000 kB at 4759 kB a second are 3502 whole minutes.
    const std::vector<std::string> expected = {
        "id 1",
        "start 0",
        "thumb -1 " + folder + "/CLIP.mxf " + folder + "/thumbnail.bmp 33000000 240 135",
        // 29.97 frames a second: the frame count times 1001 / 30000 seconds.
        "time 0 " + id + " 0:0:1",
        "remain 3502",
        "time 0 " + id + " 0:0:2",
        "remain 3502",
        "stop 8",
    };
    EXPECT_EQ(client.events(), expected);
}

// The recorder's caller thread reports the newest count when it gets to it: a late callback skips
// counts, and a count may come twice. Each recording asks for exactly one thumbnail either way.
TEST_F(RecordingServiceTest, OneThumbnailRequestPerRecordingWhicheverCountsAreReported) {
    struct Row {
        const char* name;
        // "30 skipped" never reports 30, so the request has to come from a later count; "30 twice"
        // ends one run and begins the next with 30, so a plain comparison with 30 would ask twice.
        std::vector<std::pair<int, int>> runs; // delivered one after the other, first to last count
    } const rows[] = {
        {"every count", {{1, 65}}},
        {"30 skipped", {{1, 29}, {31, 65}}},
        {"first report past 30", {{45, 65}}},
        {"30 twice", {{1, 30}, {30, 65}}},
    };
    int recordings = 0;
    for (const Row& r : rows) {
        const std::string clip = "CLIP" + std::to_string(++recordings);
        configure(clip);
        service->startRecording(client.id());
        for (const auto& [first, last] : r.runs)
            ASSERT_TRUE(fake->deliverFrames(first, last)) << r.name;
        service->stopRecording(client.id());
        const std::string folder = (mxf / clip).string();
        EXPECT_EQ(client.count("thumb "), recordings) << r.name;
        // No wait is needed: the test relies on stopRecording() returning only after the end has
        // been reported.
        EXPECT_EQ(client.events().back(), "stop 8") << r.name;
        EXPECT_EQ(client.count("thumb -1 " + folder + "/" + clip + ".mxf " + folder +
                               "/thumbnail.bmp 33000000 240 135"),
                  1)
            << r.name;
    }
}

// A recording that ends before its 30th frame is reported asks for its thumbnail at its end: of its
// second frame where it has two, of its only one, none for a recording of no frame.
TEST_F(RecordingServiceTest, ARecordingThatEndsBeforeItsThirtiethFrameAsksForItsThumbnailAtItsEnd) {
    struct Row {
        const char* name;
        int reported;   // frames delivered through the callback
        int unreported; // frames written past them that no callback reported
        // The position expected in the request, as journal text; null where no request may come.
        const char* position;
    } const rows[] = {
        {"no frame", 0, 0, nullptr},
        {"one frame", 1, 0, "0"},
        {"ten frames", 10, 0, "33000000"},
        {"29 frames", 29, 0, "33000000"},
        {"written but never reported", 0, 12, "33000000"},
        {"one reported, one more written", 1, 2, "33000000"},
    };
    int recordings = 0;
    for (const Row& r : rows) {
        const std::string clip = "SHORT" + std::to_string(++recordings);
        // The journal is not emptied between rows, so the check is for one request more than
        // before.
        const int before = client.count("thumb ");
        configure(clip);
        service->startRecording(client.id());
        if (r.reported > 0) {
            ASSERT_TRUE(fake->deliverFrames(1, r.reported)) << r.name;
        }
        // These frames are written without a callback. With 0 reported and 12 written a request is
        // still expected, so the count at the end cannot rest on the callbacks alone.
        if (r.unreported > 0)
            fake->writeUnreported(r.unreported);
        service->stopRecording(client.id());
        ASSERT_TRUE(service->controller()->waitRecordingEnd(std::chrono::seconds(30))) << r.name;
        const std::string folder = (mxf / clip).string();
        if (!r.position) {
            EXPECT_EQ(client.count("thumb "), before) << r.name;
            continue;
        }
        EXPECT_EQ(client.count("thumb "), before + 1) << r.name;
        EXPECT_EQ(client.count("thumb -1 " + folder + "/" + clip + ".mxf " + folder + "/thumbnail.bmp " +
                               r.position + " 240 135"),
                  1)
            << r.name;
        // The request comes before the end is heard of.
        const auto events = client.events();
        EXPECT_EQ(events.back(), "stop 8") << r.name;
        // The event before the last must be the request: a client that reacts to "stop 8" has then
        // already been asked for the picture.
        EXPECT_EQ(events[events.size() - 2].rfind("thumb ", 0), 0u) << r.name;
    }
}

TEST_F(RecordingServiceTest, TheTildeNameExistsExactlyWhileTheThreadRuns) {
    configure("CLIP");
    service->startRecording(client.id());
    ASSERT_TRUE(client.waitFor("start 0"));
    const std::string file = clipFile("CLIP");
    struct stat a {
    }, b{};
    ASSERT_EQ(::stat(file.c_str(), &a), 0);
    service->stopRecording(client.id());
    // One entry, true: the recorder was waited on once, and the "~" name was there at that time.
    EXPECT_EQ(fake->linkSeenInSync(), std::vector<bool>{true});
    // lstat looks at the name itself. stat would also fail for a symbolic link left behind without
    // its target and so hide it.
    EXPECT_NE(::lstat((file + "~").c_str(), &b), 0);
    EXPECT_FALSE(service->controller()->isRecording());
}

TEST_F(RecordingServiceTest, AFileOfTheTildeNameMadeBeforehandSurvives) {
    configure("CLIP");
    const std::string other = clipFile("CLIP") + "~";
    testing_support::TempRootGuard::writeFile(other, "not the recording");
    service->startRecording(client.id());
    service->stopRecording(client.id());
    EXPECT_EQ(client.outcomes(), (std::vector<std::string>{"start 0", "stop 8"}));
    // True says only that something of that name was there; here it is the file made beforehand,
    // whose content is checked next.
    EXPECT_EQ(fake->linkSeenInSync(), std::vector<bool>{true});
    EXPECT_EQ(testing_support::TempRootGuard::readFile(other), "not the recording");
}

TEST_F(RecordingServiceTest, ATildeNameReplacedDuringTheRecordingIsLeftAlone) {
    configure("CLIP");
    const std::string link = clipFile("CLIP") + "~";
    service->startRecording(client.id());
    ASSERT_TRUE(client.waitFor("start 0"));
    // The recording thread makes the link after the start is answered.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    struct stat st {};
    // Polls because "start 0" does not promise the link yet. The limit of ten seconds ends the
    // loop, and the assertion after it tells a timeout from success.
    while (::lstat(link.c_str(), &st) != 0 && std::chrono::steady_clock::now() < bound)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    // Puts a regular file in the link's place. At the end of the recording the name no longer
    // belongs to the recording and must not be removed.
    fs::remove(link);
    testing_support::TempRootGuard::writeFile(link, "someone else's");
    service->stopRecording(client.id());
    EXPECT_EQ(testing_support::TempRootGuard::readFile(link), "someone else's");
}

TEST_F(RecordingServiceTest, StartWhileRecordingEndsTheRecordingFirst) {
    configure("ONE");
    service->startRecording(client.id());
    configure("TWO");
    service->startRecording(client.id());
    EXPECT_EQ(client.outcomes(), (std::vector<std::string>{"start 0", "stop 8", "start 0"}));
    EXPECT_FALSE(fs::exists(clipFile("ONE") + "~"));
    EXPECT_EQ(fake->initializedPath(), clipFile("TWO"));
    service->stopRecording(client.id());
    EXPECT_EQ(client.outcomes(), (std::vector<std::string>{"start 0", "stop 8", "start 0", "stop 8"}));
}

TEST_F(RecordingServiceTest, ARecorderThatFailsReportsOneAndStartsNoThread) {
    // A negative result at either step, initialize or start, makes the controller's start()
    // negative, which the service reports as 1. The first result is put back to 0 before the
    // second attempt, so that the failure can only come from the start.
    fake->setInitializeResult(-10);
    configure("CLIP");
    service->startRecording(client.id());
    EXPECT_EQ(client.outcomes(), std::vector<std::string>{"start 1"});
    EXPECT_FALSE(service->controller()->isRecording());
    EXPECT_TRUE(fake->linkSeenInSync().empty());
    fake->setInitializeResult(0);
    fake->setStartResult(-1);
    // No new configuration is needed: a failed start keeps the file name.
    service->startRecording(client.id());
    EXPECT_EQ(client.outcomes(), (std::vector<std::string>{"start 1", "start 1"}));
    EXPECT_FALSE(fs::exists(clipFile("CLIP") + "~"));
}

// ---- names and folders from the client

struct NameCase {
    const char* name;
    std::string clip;
    std::string folder; // relative to the recording folder; "/abs" as given
};

class ClipNames : public RecordingServiceTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ClipNames, ARefusedNameOrFolderIsNotStoredAndStartReportsSix) {
    const NameCase& c = GetParam();
    // Even the absolute case stays in the temporary root: "/etc" becomes etc below it, outside the
    // recording folder but not the machine's own.
    const std::string folder =
        c.folder.rfind("/", 0) == 0 ? root.root().string() + c.folder : (mxf / c.folder).string();
    fs::create_directories(mxf);
    configure(c.clip, 1, folder);
    service->startRecording(client.id());
    EXPECT_EQ(client.outcomes(), std::vector<std::string>{"start 6"});
    EXPECT_TRUE(fake->calls().empty()); // the recorder is not touched
    // A refusal clears name and folder together, and the empty name is what makes the start answer
    // 6.
    EXPECT_EQ(RecordingConfig::getInstance()->getMxfFileName(), "");
}

// The first eight cases fail by the name, the last three by the folder. The empty name skips both
// checks and is refused only at the start. "CLIP/../../../.." ends three levels above the
// recording folder; "." is the recording folder itself, which does not count as inside. 256
// letters are one more than common file systems allow in a name.
INSTANTIATE_TEST_SUITE_P(Refused, ClipNames,
                         ::testing::Values(NameCase{"Empty", "", "CLIP"}, NameCase{"Dot", ".", "CLIP"},
                                           NameCase{"DotDot", "..", "CLIP"}, NameCase{"Slash", "a/b", "CLIP"},
                                           NameCase{"Parent", "../x", "CLIP"},
                                           NameCase{"Newline", "x\n", "CLIP"},
                                           NameCase{"Control", "x\x01", "CLIP"},
                                           NameCase{"TooLong", std::string(256, 'a'), "CLIP"},
                                           NameCase{"FolderOutside", "CLIP", "/etc"},
                                           NameCase{"FolderEscapes", "CLIP", "CLIP/../../../.."},
                                           NameCase{"FolderIsTheRoot", "CLIP", "."}),
                         [](const ::testing::TestParamInfo<NameCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- start time code

struct TimecodeCase {
    const char* name;
    int mode;
    const char* start;
    // Frame mode of the system time the recorder reports, which decides how many frames a second
    // the start code is counted with.
    int systemMode;
    int expectedFrame;
};

class StartTimecode : public RecordingServiceTest, public ::testing::WithParamInterface<TimecodeCase> {};

TEST_P(StartTimecode, TheRecorderStartsAtTheConfiguredCode) {
    const TimecodeCase& c = GetParam();
    fake->setSystemTime(cmn::frame_mode(c.systemMode), 0);
    configure("CLIP");
    // Must follow configure(), which sets mode 2 and 10:00:00 and would overwrite these values.
    // The system code 01:00:00 from there stays and is what mode 1 uses.
    RecordingConfig::getInstance()->setTimeCodeMode(c.mode);
    RecordingConfig::getInstance()->setStartTimeCode(c.start);
    service->startRecording(client.id());
    EXPECT_EQ(fake->startTimecode().frame, c.expectedFrame);
    service->stopRecording(client.id());
}

// 10 hours at 30 counts a second are 1080000; drop-frame leaves out 2 in each minute but every
// tenth, 540 * 2 = 1080, so 1078920. At 25 it is 36000 * 25 = 900000. Mode 1 takes the system code
// of one hour: 108000 - 54 * 2 = 107892. Mode 0 ignores the text and starts at 0.
INSTANTIATE_TEST_SUITE_P(
    Modes, StartTimecode,
    ::testing::Values(TimecodeCase{"PresetAtDropFrame", 2, "10:00:00", cmn::FRAME_MODE_29D, 1078920},
                      TimecodeCase{"PresetAt25", 2, "10:00:00", cmn::FRAME_MODE_25, 900000},
                      TimecodeCase{"SystemCode", 1, "", cmn::FRAME_MODE_29D, 107892},
                      TimecodeCase{"FromZero", 0, "10:00:00", cmn::FRAME_MODE_29D, 0}),
    [](const ::testing::TestParamInfo<TimecodeCase>& info) { return std::string(info.param.name); });

TEST(TransformTCString, DropFrameTextOnlyForDropModesAtTheNtscScale) {
    // In the 29D mode the second colon becomes a dot; in 30 a dot goes back to a colon, and in 29
    // the colons stay. Texts that are not of the form hh:mm:ss:ff, too short or with four hour
    // digits, come back unchanged.
    struct Row {
        int mode;
        std::string in, out;
    } rows[] = {{cmn::FRAME_MODE_29D, "10:00:00:00", "10:00.00:00"},
                {cmn::FRAME_MODE_29, "10:00:00:00", "10:00:00:00"},
                {cmn::FRAME_MODE_30, "10:00.00:00", "10:00:00:00"},
                {cmn::FRAME_MODE_29D, "10:00:00", "10:00:00"},
                {cmn::FRAME_MODE_29D, "1000:00:00:00", "1000:00:00:00"}};
    for (auto& r : rows) {
        std::string text = r.in;
        RecordingController::transformTCString(cmn::frame_mode(r.mode), text);
        EXPECT_EQ(text, r.out) << r.in;
    }
}

// ---- remaining time and the configuration

TEST_F(RecordingServiceTest, RemainingTimeAnswersWholeMinutesAtTheRequestedMode) {
    // 1000000 kB last 210 seconds at 4759 kB a second, 388 at 2571 and 150 at 6634, so 3, 6 and 2
    // whole minutes. The order of the rows matters, as the refused mode 7 shows the value of the
    // row before it.
    struct Row {
        int bitRate;
        int64_t freeKb;
        int minutes;
    } rows[] = {{1, 1000000, 3}, {0, 1000000, 3}, {2, 1000000, 6}, {3, 1000000, 2}, {7, 1000000, 2}};
    // Mode 7 is refused: the estimate keeps the mode before (3).
    for (auto& r : rows) {
        setFreeKbAboveReserve(r.freeKb);
        RecordingServiceDefine::_tagRemainTimeParam p;
        p.iClientID = client.id();
        p.iRequestClientID = 42;
        p.mxfRootPath = RecordingHelper::string2Wstring(mxf.string());
        p.bitRate = r.bitRate;
        service->getRemainTime(p);
        EXPECT_EQ(client.events().back(), "remaintime 0 42 0:" + std::to_string(r.minutes) + ":0")
            << r.bitRate;
    }
    EXPECT_EQ(RecordingConfig::getInstance()->getMxfRootPath(), mxf.string());
}

TEST(RecordingConfigTable, BitRateReservesFrameLimitsAndTexts) {
    // No fixture here, so the test works on the shared instance and relies on a fresh one: the
    // reserve is 0 until a mode is set. cleanUp() at the end leaves the same for the next test.
    RecordingConfig* c = RecordingConfig::getInstance();
    EXPECT_EQ(c->getFixedReservedSize(), 0);
    EXPECT_EQ(c->getFrameLimit(), 647352);
    struct Row {
        int mode;
        int64_t kBps;
    } rows[] = {{1, 4759}, {0, 4759}, {2, 2571}, {3, 6634}};
    for (auto& r : rows) {
        c->setBitRateMode(r.mode);
        EXPECT_EQ(c->getRecordingCurrenBitRateKBps(), r.kBps) << r.mode;
        EXPECT_EQ(c->getFixedReservedSize(), 200000);
        EXPECT_EQ(c->getBitRateMode(), r.mode);
    }
    c->setBitRateMode(9);
    EXPECT_EQ(c->getBitRateMode(), 3);
    c->setVideoFormat(3);
    // Six hours in both formats: 6 * 3600 * 25 = 540000, and the 647352 above is six times the
    // 107892 drop-frame counts of an hour.
    EXPECT_EQ(c->getFrameLimit(), 540000);
    c->setMxfFileName("N");
    EXPECT_EQ(c->getMxfFileName(), "N.mxf");
    // No extension is added to an empty name; startRecording() recognises a missing file name by
    // it.
    c->setMxfFileName("");
    EXPECT_EQ(c->getMxfFileName(), "");
    EXPECT_TRUE(c->setStartTimeCode("01:02:03"));
    // False for an empty text, which nevertheless replaces the stored code.
    EXPECT_FALSE(c->setStartTimeCode(""));
    EXPECT_EQ(c->getStartTimeCode(), "");
    RecordingConfig::cleanUp();
}

// ---- requests and clients

TEST_F(RecordingServiceTest, RequestsOfUnregisteredClientsDoNothing) {
    configure("CLIP");
    // Client 1 is registered for notices and a clip is configured, so a start that got through
    // would show in its journal and in the recorder's calls.
    service->startRecording(99);
    RecordingServiceDefine::_tagInt q;
    q.iClientID = 99;
    service->getSystemTime(q);
    service->getVersion(q);
    service->powerOffRecording(99);
    EXPECT_EQ(client.events(), std::vector<std::string>{"id 1"});
    EXPECT_TRUE(fake->calls().empty());
}

TEST_F(RecordingServiceTest, SystemTimeBeforeAnyRecorderAndVersion) {
    RecordingServiceDefine::_tagInt q;
    q.iClientID = client.id();
    q.iRequestClientID = 5;
    service->getSystemTime(q);
    EXPECT_EQ(client.events().back(), "systime 1 5 0:0:-1");
    service->getVersion(q);
    EXPECT_EQ(client.events().back(), "version 1 01.16");
}

TEST_F(RecordingServiceTest, SystemFormatSelectsTheRecordersFormat) {
    service->setSystemFormat(0);
    EXPECT_EQ(RecordingConfig::getInstance()->getVideoFormat(), 3);
    service->setSystemFormat(5);
    EXPECT_EQ(RecordingConfig::getInstance()->getVideoFormat(), 2);
}

TEST_F(RecordingServiceTest, TwoNotifyClientsHearEveryEventLowerIdFirst) {
    // Each journal shows only its own client's events, so a list shared by both records who was
    // told first. The id is added in a separate block, so its lock is free again before the base
    // class takes the journal's.
    struct Ordered : Client {
        explicit Ordered(std::vector<int>* order, std::mutex* lock) : order(order), lock(lock) {}
        void recStartNotify(int code) override {
            {
                std::lock_guard<std::mutex> l(*lock);
                order->push_back(id());
            }
            Client::recStartNotify(code);
        }
        std::vector<int>* order;
        std::mutex* lock;
    };
    std::vector<int> order;
    std::mutex lock;
    Ordered second(&order, &lock), third(&order, &lock);
    Client callbackOnly;
    // third gets id 2 and second id 3, while their notify registrations come in the opposite
    // order. The expected {2, 3} therefore shows order by id, not by notify registration.
    service->registerCallBack(&third);
    service->registerCallBack(&second);
    service->registerCallBack(&callbackOnly);
    service->registerNotify({&second, second.id()});
    service->registerNotify({&third, third.id()});
    service->registerNotify({&client, client.id()}); // already registered: the first proxy stays
    configure("CLIP");
    service->startRecording(client.id());
    service->stopRecording(client.id());
    EXPECT_EQ(order, (std::vector<int>{2, 3}));
    for (Client* c : {&client, static_cast<Client*>(&second), static_cast<Client*>(&third)})
        EXPECT_EQ(c->outcomes(), (std::vector<std::string>{"start 0", "stop 8"}));
    EXPECT_EQ(callbackOnly.events(), std::vector<std::string>{"id 4"});
}

// ---- power-off and the termination signal

TEST_F(RecordingServiceTest, PowerOffFinishesTheRecordingBeforeItAnswersAndSilencesEvents) {
    configure("CLIP");
    service->startRecording(client.id());
    ASSERT_TRUE(client.waitFor("start 0"));
    // Returns only after the recording has ended, so the checks need no wait. mPowerOff is set
    // before the stop, which is why "stop 8" is missing from the outcomes.
    service->powerOffRecording(client.id());
    // The recording ended (its thread waited for) before the answer; its outcome went to no one.
    EXPECT_FALSE(service->controller()->isRecording());
    EXPECT_FALSE(fs::exists(clipFile("CLIP") + "~"));
    EXPECT_EQ(client.events().back(), "poweroff");
    EXPECT_EQ(client.outcomes(), std::vector<std::string>{"start 0"});
    EXPECT_TRUE(PowerOff::getInstance()->waitPowerOff()); // the latch is released
    // A start after the power-off stays without an outcome, since broadcastNotify() sends nothing
    // from then on.
    service->startRecording(client.id());
    EXPECT_EQ(client.outcomes(), std::vector<std::string>{"start 0"});
}

TEST_F(RecordingServiceTest, ATerminationSignalEndsTheRecordingAndWaitsForItsThread) {
    configure("CLIP");
    service->startRecording(client.id());
    ASSERT_TRUE(client.waitFor("start 0"));
    // Makes the call of the signal handler, but on this thread. Unlike at a power-off the notify
    // clients are still told, so "stop 8" arrives.
    RecordingMonitor::getInstance()->onSystemSignalCaught();
    EXPECT_FALSE(service->controller()->isRecording());
    EXPECT_EQ(client.outcomes(), (std::vector<std::string>{"start 0", "stop 8"}));
    EXPECT_FALSE(fs::exists(clipFile("CLIP") + "~"));
}

TEST_F(RecordingServiceTest, TheServiceGoneTheSignalFindsNoController) {
    configure("CLIP");
    service->startRecording(client.id());
    service.reset(); // ends the recording as the shut-down does
    EXPECT_FALSE(fs::exists(clipFile("CLIP") + "~"));
    // Nothing is asserted after this call: it passes if the monitor no longer holds the deleted
    // controller and so does not touch it.
    RecordingMonitor::getInstance()->onSystemSignalCaught();
}

TEST(PowerOffLatch, APowerOffBeforeTheWaitEndsItAtOnce) {
    // The release comes first and must be remembered, or a wait that begins later would never end.
    // cleanUp() takes the released latch away, so it is not left for other tests.
    PowerOff::getInstance()->toPowerOff();
    EXPECT_TRUE(PowerOff::getInstance()->waitPowerOff());
    PowerOff::cleanUp();
}

} // namespace
