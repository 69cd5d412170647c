// The emulated switcher board in false-data mode: audio meters and camera answers delivered on the
// vsync, each packet read back by the independent Python checker; the packet log; the one report
// registration of the process.
#include "EmCameraSerial.h"
#include "EmControl.h"
#include "EmIMCSService.h"
#include "EmPacketLog.h"
#include <avsim/VsyncClock.h>

#include "AvsimTestSupport.h"

#include <J4Avio/mcs_frame.h>
#include <j4sys_capture/LogCapture.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <tuple>

namespace {

using avsim::EmControl;
using avsim::VsyncClock;
using Bytes = std::vector<std::uint8_t>;
using testing_support::TempRootGuard;

// One report as the callback saw it: count is the frameNum it came with, bytes a copy of its
// dataSize bytes. A copy is needed because the CallBackParam given at registration is refilled for
// later deliveries.
struct Delivered {
    unsigned count;
    Bytes bytes;
};

// What the report callback saw, in order.
struct Collector {
    // Guards packets. Each method that touches the vector takes it, so a test should go through
    // them rather than lock and then call one, which would deadlock on this non-recursive mutex.
    std::mutex mutex;
    std::vector<Delivered> packets;

    // Static, so that it can be handed over as a plain function pointer; the collector to fill
    // comes back through parameter, which create() sets before any registration.
    static int callback(CallBackParam* p) {
        auto* self = static_cast<Collector*>(p->parameter);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->packets.push_back(
            {static_cast<unsigned>(p->frameNum), Bytes(p->buffer, p->buffer + p->dataSize)});
        return 0;
    }
    // Picks packets by byte 4 of the frame, 0x02 for the audio answers and 0x04 for the camera
    // answers in these tests. Anything of four bytes or fewer has no such byte and is passed over.
    // The order of arrival is kept.
    std::vector<Delivered> ofFamily(std::uint8_t prt) {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<Delivered> out;
        for (const auto& d : packets)
            if (d.bytes.size() > 4 && d.bytes[4] == prt)
                out.push_back(d);
        return out;
    }
    size_t size() {
        std::lock_guard<std::mutex> lock(mutex);
        return packets.size();
    }
    // Writes every packet as "<count> <hex>" for the checker.
    void save(const std::filesystem::path& file) {
        std::lock_guard<std::mutex> lock(mutex);
        std::ofstream out(file);
        for (const auto& d : packets) {
            out << d.count << ' ';
            for (auto b : d.bytes) {
                char hex[3];
                snprintf(hex, sizeof hex, "%02x", b);
                out << hex;
            }
            out << '\n';
        }
    }
};

// A whole packet record holding one framed body.
struct Packet {
    _MCSCommonProtocol record{};
    int size = 0;
    // Framing adds 11 bytes to the body, so a 3-byte body gives size 14 and a 309-byte body gives
    // 320. The setters are handed this size, not the size of the whole record.
    Packet(const MCS_COMMON_ID_SET& ids, const Bytes& body) {
        size = mcs::buildFrame(&record, ids, body.data(), body.size());
    }
};

// Cuts off the 9 bytes before the body and the 2 after it. The frame must have at least 11 bytes,
// or the two iterators would cross.
Bytes bodyOf(const Bytes& frame) {
    return Bytes(frame.begin() + 9, frame.end() - 2);
}

// A control resource on a clock ticked by hand, with links of its own, in a root of its own.
class EmControlTest : public ::testing::Test {
protected:
    // The setting is written in the constructor body, when root already exists and before a test
    // calls create(), because the control must find the file when it is built.
    explicit EmControlTest(bool falseData = true) : clock(new VsyncClock(8333, false)) {
        if (falseData)
            TempRootGuard::writeFile(root.sys("/usr/share/orvanta/ConfigFiles/audio_false_data.txt"),
                                     "true\n");
    }
    // Runs before the members are destroyed. Left to member order, param and collector would go
    // before the control that may still hold a registration pointing at them.
    ~EmControlTest() override { destroy(); }

    // New shared state for each create(), so a registration made through an earlier control cannot
    // block the next one. A test that wants two controls to share it passes links again instead.
    EmControl::Links freshLinks() {
        return EmControl::Links{std::make_shared<avsim::EmControlShared>(),
                                std::make_shared<avsim::EmAudioCtrlSimulator>(service),
                                std::make_shared<avsim::EmCameraSerial>()};
    }
    // Call destroy() first if a control already exists: the reset here would free the old one
    // while the clock still points to it.
    void create() {
        links = freshLinks();
        control.reset(new EmControl(clock, links));
        clock->setCtrl(control.get());
        param.parameter = &collector;
    }
    void destroy() {
        if (control) {
            // The clock holds a bare pointer, so it must let go of the control before the control
            // is freed.
            clock->clearCtrl(control.get());
            control.reset();
        }
    }
    void registerReports() {
        // A failed ASSERT leaves only this helper, not the test that called it; the test then runs
        // on, already marked as failed.
        ASSERT_EQ(control->ReportAVCamControl(Collector::callback, &param), J4_SUCCESS);
    }
    // Stops with the counter at count, so the last tick delivered is count - 1: going from 10 to
    // 11 delivers the packet numbered 10, and tickTo(1401) from the start delivers 0 to 1400. It
    // does nothing if the counter is already there.
    void tickTo(unsigned count) {
        while (clock->counter() < count)
            clock->tick();
    }
    // Returns the checker's output for the caller to judge; a good run begins with "CHECK OK",
    // followed by the number of packets.
    std::string check(const std::string& options = "") {
        auto file = root.root() / "packets.txt";
        collector.save(file);
        return avsim_test::checkPackets(file, options);
    }

    // Declared first, so it is built before everything that may look up paths under it and removed
    // after them.
    TempRootGuard root;
    boost::shared_ptr<VsyncClock> clock;
    std::shared_ptr<avsim::EmIMCSService> service = std::make_shared<avsim::EmIMCSService>();
    EmControl::Links links;
    std::unique_ptr<EmControl> control;
    Collector collector;
    CallBackParam param{};
};

TEST_F(EmControlTest, NothingIsDeliveredWithoutARegistration) {
    create();
    tickTo(10);
    EXPECT_EQ(collector.size(), 0u);
    registerReports();
    tickTo(11);
    EXPECT_EQ(collector.size(), 1u);
    EXPECT_EQ(param.frameNum, 10);
    // The buffer offered is a whole packet record of 3081 bytes, while dataSize is what was
    // filled: a 30-byte audio body and 11 bytes of framing make 41.
    EXPECT_EQ(param.bufferSize, 3081);
    EXPECT_EQ(param.dataSize, 41);
}

// The false-data setting is on only for "true"; whatever else lies at its name leaves the cameras
// silent, said in one line naming the file, and at once: a link to /dev/zero or a pipe no one writes
// must not hold the start (the endless read took the back-end's memory until the kernel ended it).
class FalseDataSetting : public EmControlTest {
protected:
    FalseDataSetting() : EmControlTest(false) {}
};

TEST_F(FalseDataSetting, OnlyTrueTurnsItOnAndWhatCannotBeUsedIsSaid) {
    const std::filesystem::path file = root.sys("/usr/share/orvanta/ConfigFiles/audio_false_data.txt");
    namespace fs = std::filesystem;
    const std::vector<std::tuple<const char*, std::function<void()>, bool, bool>> cases = {
        // what lies there, how it is made, the mode, whether a line names the file
        {"nothing", [] {}, false, false},
        {"an empty file", [&] { TempRootGuard::writeFile(file, ""); }, false, true},
        {"true", [&] { TempRootGuard::writeFile(file, "true\n"); }, true, false},
        {"false", [&] { TempRootGuard::writeFile(file, "false"); }, false, false},
        {"other bytes", [&] { TempRootGuard::writeFile(file, "\x9c\x01tr"); }, false, true},
        {"true past the bound", [&] { TempRootGuard::writeFile(file, "true" + std::string(5000, ' ')); },
         false, true},
        {"a folder", [&] { fs::create_directories(file); }, false, true},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }, false, true},
        {"a pipe", [&] { ASSERT_EQ(0, mkfifo(file.c_str(), 0644)); }, false, true},
    };
    for (const auto& [what, make, on, said] : cases) {
        SCOPED_TRACE(what);
        destroy();
        // Each case leaves a different kind of thing at this name, so it is cleared whatever it
        // is. remove_all deletes a link itself and does not follow it to /dev/zero.
        fs::remove_all(file);
        fs::create_directories(file.parent_path());
        make();
        // The capture must be in place before create(), since the line about an unusable file is
        // written while the control is built.
        LogCapture log;
        create();
        EXPECT_EQ(control->falseData(), on);
        EXPECT_EQ(log.contains(file.string()), said);
        // An ASSERT inside make() returns only from the lambda, so the loop has to look for
        // failures itself to stop at the first bad case.
        if (HasFailure())
            return;
    }
}

TEST_F(EmControlTest, AudioAnswerEveryTickWithMovingMetersPassesTheChecker) {
    create();
    ASSERT_TRUE(control->falseData());
    registerReports();
    tickTo(1401);
    std::string out = check("--meters");
    EXPECT_EQ(out.rfind("CHECK OK 1401", 0), 0u) << out;
    auto audio = collector.ofFamily(0x02);
    ASSERT_EQ(audio.size(), 1401u); // one per tick
    ASSERT_EQ(audio[300].count, 300u);
    // Byte 3 is the body length plus 5, here 0x23 = 35 for 30 bytes; byte 4 is the family that
    // ofFamily() looks for. The body starts at byte 9, so bytes[11] below is its third byte.
    const Bytes header = {0x01, 0x02, 0x00, 0x23, 0x02, 0x50, 0x30, 0x00, 0x00};
    EXPECT_EQ(Bytes(audio[0].bytes.begin(), audio[0].bytes.begin() + 9), header);
    // Peak hold: the left peak of 16 reached at count 300 is still shown at 659, gone at 660.
    EXPECT_EQ(audio[300].bytes[11], 16);
    EXPECT_EQ(audio[659].bytes[11], 16);
    // Once the hold of 360 counts is over (300 + 360 = 660), the peak byte falls back to the level
    // in byte 10 next to it.
    EXPECT_EQ(audio[660].bytes[11], audio[660].bytes[10]);
    EXPECT_EQ(audio[10].bytes[14], 3); // signal indicators
    EXPECT_EQ(audio[10].bytes[15], 3);
    EXPECT_EQ(audio[155].bytes[17], 1); // right peak indicator flips at 155
    EXPECT_EQ(audio[154].bytes[17], 0);
}

// The emulated cameras' timing: what is sent at which count, and what comes back when.
struct CameraCase {
    const char* name;
    unsigned at;
    std::vector<Bytes> commands;
    std::vector<std::pair<unsigned, Bytes>> expected; // count, answer body
};

class EmCameraTiming : public EmControlTest, public ::testing::WithParamInterface<CameraCase> {};

// The commands go out between two ticks, with the counter at c.at. The 30 further counts cover the
// delay of four and any spill into the next tick, and also show that nothing extra follows, as the
// whole list is compared in order.
TEST_P(EmCameraTiming, AnswersAtTheirCounts) {
    const CameraCase& c = GetParam();
    create();
    registerReports();
    tickTo(c.at);
    for (const Bytes& command : c.commands) {
        Packet p(mcs::IDS_CAMERA, command);
        ASSERT_EQ(control->SetCameraControl(&p.record, p.size), J4_SUCCESS);
    }
    tickTo(c.at + 30);
    std::vector<std::pair<unsigned, Bytes>> got;
    for (const auto& d : collector.ofFamily(0x04)) {
        got.emplace_back(d.count, bodyOf(d.bytes));
        // For a 3-byte acknowledgement, byte 3 must be 8 and the whole packet 14 bytes long.
        EXPECT_EQ(d.bytes[3], bodyOf(d.bytes).size() + 5);
        EXPECT_EQ(d.bytes.size(), bodyOf(d.bytes).size() + 11);
    }
    EXPECT_EQ(got, c.expected);
    std::string out = check();
    EXPECT_EQ(out.rfind("CHECK OK", 0), 0u) << out;
}

// The low digit of the first byte is the camera address, and 0xFF ends the message. A reply begins
// with the address plus 8 in its high digit: 0x81 is answered from 0x90, 0x82 from 0xA0, 0x83 from
// 0xB0.
const Bytes CMD1 = {0x81, 0x01, 0x04, 0x07, 0x02, 0xFF};
const Bytes CMD2 = {0x82, 0x01, 0x04, 0x07, 0x02, 0xFF};
const Bytes CMD3 = {0x83, 0x01, 0x04, 0x07, 0x02, 0xFF};

// Answers fall due four counts after sending, ordered by camera address and not by order of
// sending. The acknowledge and completion pairs of two cameras fit in one tick: with three cameras
// commanded at 50, the first two answer at 54 and the third at 55. Within one camera, the
// command's pair goes before the inquiry's answer.
INSTANTIATE_TEST_SUITE_P(
    FalseData, EmCameraTiming,
    ::testing::Values(
        CameraCase{"CommandIsAcknowledgedAndCompletedFourCountsLater",
                   100,
                   {CMD1},
                   {{104, {0x90, 0x41, 0xFF}}, {104, {0x90, 0x51, 0xFF}}}},
        CameraCase{"VersionInquiryGetsTheTenByteAnswer",
                   10,
                   {{0x82, 0x09, 0x00, 0x02, 0xFF}},
                   {{14, {0xA0, 0x50, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF}}}},
        CameraCase{
            "PanTiltInquiry", 40, {{0x81, 0x09, 0x06, 0x10, 0xFF}}, {{44, {0x90, 0x50, 0x28, 0x00, 0xFF}}}},
        CameraCase{"OtherInquiryGetsTheGenericAnswer",
                   40,
                   {{0x87, 0x09, 0x04, 0x47, 0xFF}},
                   {{44, {0xF0, 0x50, 0x02, 0xFF}}}},
        CameraCase{"BroadcastAddressSetAnnouncesEight",
                   20,
                   {{0x88, 0x30, 0x01, 0xFF}},
                   {{24, {0x88, 0x30, 0x08, 0xFF}}}},
        CameraCase{"BroadcastInterfaceClear",
                   20,
                   {{0x88, 0x01, 0x00, 0x01, 0xFF}},
                   {{24, {0x88, 0x01, 0x00, 0x01, 0xFF}}}},
        CameraCase{"TwoCamerasInOneTickLowerAddressFirst",
                   50,
                   {CMD2, CMD1},
                   {{54, {0x90, 0x41, 0xFF}},
                    {54, {0x90, 0x51, 0xFF}},
                    {54, {0xA0, 0x41, 0xFF}},
                    {54, {0xA0, 0x51, 0xFF}}}},
        CameraCase{"ThirdCameraSpillsIntoTheNextTick",
                   50,
                   {CMD1, CMD2, CMD3},
                   {{54, {0x90, 0x41, 0xFF}},
                    {54, {0x90, 0x51, 0xFF}},
                    {54, {0xA0, 0x41, 0xFF}},
                    {54, {0xA0, 0x51, 0xFF}},
                    {55, {0xB0, 0x41, 0xFF}},
                    {55, {0xB0, 0x51, 0xFF}}}},
        CameraCase{"CommandAnswersComeBeforeTheSameCamerasInquiry",
                   30,
                   {{0x81, 0x09, 0x00, 0x02, 0xFF}, CMD1},
                   {{34, {0x90, 0x41, 0xFF}},
                    {34, {0x90, 0x51, 0xFF}},
                    {34, {0x90, 0x50, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF}}}},
        CameraCase{
            "CommandAtCountZeroIsAnswered", 0, {CMD1}, {{4, {0x90, 0x41, 0xFF}}, {4, {0x90, 0x51, 0xFF}}}}),
    [](const ::testing::TestParamInfo<CameraCase>& info) { return std::string(info.param.name); });

TEST_F(EmControlTest, PacketTooLongForTheLogChangesNoCamera) {
    create();
    registerReports();
    tickTo(10);
    Bytes body(309, 0x00); // 320 bytes in all
    // These two bytes make it a command to camera 1 like CMD1, so only its length can be the
    // reason for refusal.
    body[0] = 0x81;
    body[1] = 0x01;
    Packet p(mcs::IDS_CAMERA, body);
    ASSERT_EQ(p.size, 320);
    EXPECT_EQ(control->SetCameraControl(&p.record, p.size), static_cast<J4_RESULT>(0xFFFFFFFF));
    // camera is indexed by address. The refusal must come before the camera's state is touched, or
    // an answer to a command that was refused would be sent later.
    EXPECT_EQ(control->camera[1].setAndBeforeAck.load(), 0);
    tickTo(40);
    EXPECT_TRUE(collector.ofFamily(0x04).empty());
}

TEST_F(EmControlTest, UnansweredCommandsAreNotOwedOnceTheWindowHasPassed) {
    create();
    tickTo(100);
    Packet p(mcs::IDS_CAMERA, CMD1);
    // Accepted though no one is registered. The answers fall due at 104 and find no taker through
    // count 119, so the registration at 120 must not receive them late.
    ASSERT_EQ(control->SetCameraControl(&p.record, p.size), J4_SUCCESS);
    tickTo(120); // count 119 is the last of the window; nobody took the answers
    registerReports();
    tickTo(200);
    EXPECT_TRUE(collector.ofFamily(0x04).empty());
}

TEST_F(EmControlTest, PacketLogLineAndItsLimit) {
    LogCapture log;
    create();
    tickTo(7);
    Packet small(mcs::IDS_SWITCHER, {0xAA, 0xBB, 0xC0});
    EXPECT_EQ(control->SetVideoControl(&small.record, small.size), J4_SUCCESS);
    std::string line;
    for (const auto& l : log.lines())
        if (l.text.find("Em 201: SetVideoC:") != std::string::npos)
            line = l.text;
    std::ostringstream whole;
    for (int i = 0; i < small.size; ++i) {
        char hex[4];
        // Two digits, a space and the terminator fill the four chars. The space after the last
        // byte stays, as the log line ends with one too.
        snprintf(hex, sizeof hex, "%02X ", reinterpret_cast<const unsigned char*>(&small.record)[i]);
        whole << hex;
    }
    // The line holds the count, the microseconds, the packet size in four digits, the body in hex,
    // then "; " and the whole packet in hex. Only the microseconds vary from run to run, hence the
    // regex.
    EXPECT_TRUE(std::regex_match(
        line, std::regex("Em 201: SetVideoC:Vd0007,[0-9]{6}us,0014,AA BB C0 ; " + whole.str())))
        << line;

    log.clear();
    // 308 + 11 = 319 bytes is the longest packet the log takes; one byte more is refused and
    // leaves no line, so a single line is expected from the two calls.
    Packet at(mcs::IDS_SWITCHER, Bytes(308, 0x5A));
    Packet over(mcs::IDS_SWITCHER, Bytes(309, 0x5A));
    ASSERT_EQ(at.size, 319);
    EXPECT_EQ(control->SetVideoControl(&at.record, at.size), J4_SUCCESS);
    EXPECT_EQ(control->SetVideoControl(&over.record, over.size), static_cast<J4_RESULT>(0xFFFFFFFF));
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find(",0319,"), std::string::npos);
    // Every byte takes three characters and the separator two: a prefix of 39, then 924 + 2 + 957,
    // gives 1922. A shorter line would mean the packet was cut.
    EXPECT_EQ(lines[0].text.size(),
              std::string("Em 201: SetVideoC:Vd0007,000000us,0319,").size() + 308 * 3 + 2 + 319 * 3);

    // Beyond the packet record: refused before anything reads it.
    EXPECT_EQ(control->SetVideoControl(&at.record, 3082), J4_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(control->SetAudioControl(nullptr, 14), J4_ERR_INVALID_ARGUMENT);
}

TEST_F(EmControlTest, CameraLogLinesNameTheCameraAndTheCount) {
    LogCapture log;
    create();
    registerReports();
    tickTo(20);
    // The second byte decides the kind: 0x01 is a command, logged with an ack, and 0x09 an
    // inquiry, logged with an answer. Both are sent at 20, so their replies are logged with 24.
    Packet cmd(mcs::IDS_CAMERA, {0x83, 0x01, 0x06, 0x01, 0xFF});
    Packet inq(mcs::IDS_CAMERA, {0x82, 0x09, 0x04, 0x00, 0xFF});
    ASSERT_EQ(control->SetCameraControl(&cmd.record, cmd.size), J4_SUCCESS);
    ASSERT_EQ(control->SetCameraControl(&inq.record, inq.size), J4_SUCCESS);
    tickTo(30);
    for (const char* expected : {"Em 243: Camera cmd to ID 3 :20", "Em 241: Camera inq to ID 2 :20",
                                 "Em 244: Camera ack from ID 3 :24", "Em 242: Camera Answer from ID 2 :24"})
        EXPECT_TRUE(log.contains(expected)) << expected;
}

TEST_F(EmControlTest, OneReportRegistrationPerProcess) {
    LogCapture log;
    create();
    registerReports();
    // A second resource of the same process (it shares the registration) is refused ...
    CallBackParam other{};
    Collector otherCollector;
    other.parameter = &otherCollector;
    // Passing the same links is what makes the two controls share one registration; with
    // freshLinks() the second would be free to register.
    auto second = std::make_unique<EmControl>(clock, links);
    EXPECT_EQ(second->ReportAVCamControl(Collector::callback, &other), static_cast<J4_RESULT>(0xFFFFFFFF));
    EXPECT_TRUE(log.contains("Em 311: ReportAVCamControl ReportAVCamControl called more than 1"));
    // ... and while it is the one the vsync drives, the first registration still gets the answers.
    clock->setCtrl(second.get());
    tickTo(5);
    EXPECT_EQ(collector.ofFamily(0x02).size(), 5u);
    EXPECT_EQ(otherCollector.size(), 0u);

    // The registration ends with the resource that made it; then another may register.
    clock->setCtrl(nullptr);
    // The clock was detached just above, so freeing the control directly leaves it no dangling
    // pointer. The fixture's destroy() then finds no control and does nothing.
    control.reset();
    EXPECT_EQ(second->ReportAVCamControl(Collector::callback, &other), J4_SUCCESS);
    clock->setCtrl(second.get());
    tickTo(8);
    // Counts 5, 6 and 7, one audio answer for each.
    EXPECT_EQ(otherCollector.size(), 3u);
    // second is a local and dies at the end of this test, before the fixture's clock, so the clock
    // must drop it here.
    clock->clearCtrl(second.get());
}

// The serial line's ring: one VISCA reply (up to its 0xFF, at most 16 bytes) at a time.
struct RingCase {
    const char* name;
    std::vector<Bytes> stored;  // stored one after the other, a reply taken after each
    std::vector<Bytes> replies; // every reply taken after the last store, until none
};

class EmCameraRing : public ::testing::TestWithParam<RingCase> {};

// Stores all the pieces first, then takes replies until a read reports length 0, which means that
// no whole reply is waiting.
TEST_P(EmCameraRing, HandsOutWholeReplies) {
    avsim::EmCameraSerial line;
    std::vector<Bytes> got;
    // ReadData is not told the size of the buffer, so it must have room for the longest reply, 16
    // bytes.
    unsigned char out[16];
    ssize_t n = 0;
    for (const Bytes& b : GetParam().stored) {
        line.StoreData(b.data(), static_cast<ssize_t>(b.size()));
    }
    // The bound turns a line that never runs empty into a failed comparison instead of a test that
    // hangs.
    for (int guard = 0; guard < 100; ++guard) {
        line.ReadData(out, n);
        if (n == 0)
            break;
        got.emplace_back(out, out + n);
    }
    EXPECT_EQ(got, GetParam().replies);
}

// The bytes 0x10 to 0x23 and then 0xFF, 21 in all. The first 16, up to 0x1F, hold no end and are
// dropped; the same read goes on and hands out 0x20 to 0x23 with the 0xFF. It has to be the same
// read, since the test stops at the first length of 0.
Bytes run20() {
    Bytes b;
    for (int i = 0; i < 20; ++i)
        b.push_back(static_cast<std::uint8_t>(0x10 + i));
    b.push_back(0xFF);
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Replies, EmCameraRing,
    ::testing::Values(
        RingCase{"TwoRepliesThenNone",
                 {{0x90, 0x41, 0xFF, 0x90, 0x51, 0xFF}},
                 {{0x90, 0x41, 0xFF}, {0x90, 0x51, 0xFF}}},
        RingCase{"PartialReplyWaits", {{0x90, 0x50}}, {}},
        RingCase{"PartialReplyCompletedLater", {{0x90, 0x50}, {0x00, 0xFF}}, {{0x90, 0x50, 0x00, 0xFF}}},
        RingCase{"OverlongRunRestartsAtTheFirstByte", {run20()}, {{0x20, 0x21, 0x22, 0x23, 0xFF}}},
        RingCase{"SixteenBytesWithoutEndAreNoReply", {Bytes(16, 0x42)}, {}}),
    [](const ::testing::TestParamInfo<RingCase>& info) { return std::string(info.param.name); });

TEST(EmCameraSerial, PartialReplyStaysInTheRing) {
    avsim::EmCameraSerial line;
    const Bytes head = {0x90, 0x50};
    line.StoreData(head.data(), 2);
    unsigned char out[16];
    // Starts at a value other than 0, so the 0 expected below can only come from ReadData.
    ssize_t n = 7;
    line.ReadData(out, n);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(line.pending(), 2u);
}

TEST(EmCameraSerial, RingWrapsAround) {
    avsim::EmCameraSerial line;
    unsigned char out[16];
    ssize_t n = 0;
    const Bytes reply = {0x90, 0x50, 0x02, 0xFF};
    // Each reply is taken before the next is stored, so the ring never holds more than four bytes,
    // while its positions pass the end twice (2400 = 2 x 1024 + 352).
    for (int i = 0; i < 600; ++i) { // 2400 bytes through a 1 KiB ring
        line.StoreData(reply.data(), 4);
        line.ReadData(out, n);
        ASSERT_EQ(Bytes(out, out + n), reply) << i;
    }
}

TEST(EmCameraSerial, LineNeverOpenedClosesAtOnceAndWritesNothing) {
    avsim::EmCameraSerial line;
    line.CloseSerial();
    EXPECT_FALSE(line.isOpen());
    // An empty body still makes a frame of 11 bytes; there is nothing in it to send, and the
    // result is 0 as for a real command on a closed line.
    Packet empty(mcs::IDS_CAMERA, {});
    EXPECT_EQ(line.SetCameraControl(&empty.record, empty.size), 0);
    Packet cmd(mcs::IDS_CAMERA, CMD1);
    EXPECT_EQ(line.SetCameraControl(&cmd.record, cmd.size), 0);
    avsim::PortParam_t param;
    // A folder cannot be opened as a serial port, so the attempt must fail and leave the line
    // closed.
    param.porName = "/dev/";
    EXPECT_FALSE(line.OpenSerial(param));
    EXPECT_FALSE(line.isOpen());
}

} // namespace
