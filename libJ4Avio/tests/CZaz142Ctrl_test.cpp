// The command channel and the system manager against the double: result dispatch, control-packet
// requests and replies, reads, the pool bound, the error-counter report, memory maps and logs.
#include <avio_driver/J4AvioTestSupport.h>

#include "CZaz142Ctrl.h"

#include "ErrorCount.h"

#include <condition_variable>
#include <cstring>
#include <future>
#include <map>

using namespace j4avio;
using namespace j4avio_test;
using avio_double::Result;

namespace {

// Body word that separates markers from the packets under test. It must not be used as the body of
// an ordinary test packet, or the counts below would mix.
constexpr std::uint32_t MARK = 0x4D41524B;

// What reached each receiver: the first body word of every delivery (host order) and its dataSize.
struct Sinks {
    std::mutex m;
    std::condition_variable cv;
    std::map<std::string, std::vector<std::uint32_t>> got;
    std::map<std::string, std::vector<int>> sizes;
    // With marks true it counts the markers, with false everything else: for {7, MARK} both give
    // 1. A sink that has received nothing yet counts as 0.
    int count(const std::string& sink, bool marks) {
        std::lock_guard<std::mutex> lock(m);
        int n = 0;
        for (auto w : got[sink])
            n += (w == MARK) == marks;
        return n;
    }
};

// One callback target with its own buffer. The param holds the addresses of the object and of its
// buffer, so a Receiver must stay where it was constructed and must not be copied.
struct Receiver {
    Sinks* sinks;
    const char* name;
    unsigned char buffer[3081];
    CallBackParam param{};
    // Selects the layout that receive() expects: a notification record when true, a packet body
    // when false.
    bool report = false;
    // A smaller size makes the channel see a shorter buffer than the real one, which lets a test
    // look for writes beyond it. The size must not exceed 3081.
    Receiver(Sinks* s, const char* n, int size = 3081) : sinks(s), name(n) {
        param.parameter = this;
        param.buffer = buffer;
        param.bufferSize = size;
    }
};

int receive(CallBackParam* p) {
    auto* r = static_cast<Receiver*>(p->parameter);
    std::uint32_t w;
    if (r->report) {
        // The word is at bytes 16 to 19, within the 24 bytes given to the report receiver. It
        // needs no byte swap.
        memcpy(&w, p->buffer + 16, 4); // the notification record as the board wrote it
    } else {
        memcpy(&w, p->buffer, 4);
        // A body word 7 arrives as the bytes 0, 0, 0, 7, which a little-endian host loads as
        // 0x07000000. The swap turns it back into 7.
        w = __builtin_bswap32(w); // the queues hand bodies over in the board's byte order
    }
    std::lock_guard<std::mutex> lock(r->sinks->m);
    r->sinks->got[r->name].push_back(w);
    r->sinks->sizes[r->name].push_back(p->dataSize);
    r->sinks->cv.notify_all();
    return 0;
}

// Gives each test an initialised channel on board 0. TearDown deletes the channel before the sinks
// and receivers are destroyed, so late deliveries still find them.
class Channel : public DriverTest {
protected:
    void SetUp() override {
        ctrl = static_cast<CZaz142Ctrl*>(CreateCtrlInstance(nullptr));
        ASSERT_EQ(0, ctrl->initialise(0));
    }
    void TearDown() override {
        // Does nothing if no instance was created. One test calls TearDown itself and then sets
        // ctrl to a new instance, which the regular call deletes.
        if (ctrl)
            ctrl->DeleteInstance();
    }
    void listen() {
        // Set before startReport, because the callback may run on another thread as soon as it is
        // registered.
        report.report = true;
        ASSERT_EQ(0, ctrl->StartAVCamReport(&receive, &avcam.param));
        ASSERT_EQ(0, ctrl->StartScanReport(&receive, &scan.param));
        ASSERT_EQ(0, ctrl->StartUtilReport(&receive, &util.param));
        ASSERT_EQ(0, ctrl->startReport(&receive, &report.param));
    }
    // One marker through every receiver; FIFO order puts anything queued before it first. It waits for
    // this call's own markers: the ones of an earlier call were seen long ago.
    void markAll() {
        const char* names[] = {"avcam", "scan", "util", "report"};
        // One test calls this several times, so success means more markers than before and not
        // merely one marker.
        int before[4];
        for (int i = 0; i < 4; ++i)
            before[i] = sinks.count(names[i], true);
        // Each marker takes the route of one receiver: class 0xA1 goes to avcam, 0xA3 with code 1
        // to scan, 0xA6 to util and a warning record to report.
        driver.queueResult(0, Result::make(0xA1, 1, 0, {MARK}));
        driver.queueResult(0, Result::make(0xA3, 1, 0, {MARK}));
        driver.queueResult(0, Result::make(0xA6, 1, 0, {MARK}));
        driver.queueResult(0, Result::report(1, avio_double::TAG_WARN, MARK, 0));
        // A failed ASSERT leaves only this helper and not the calling test, so the message lists
        // the counts before and now to show which receiver was missing.
        ASSERT_TRUE(waitFor([&] {
            for (int i = 0; i < 4; ++i)
                if (sinks.count(names[i], true) <= before[i])
                    return false;
            return true;
        })) << "markers seen (avcam scan util report) before "
            << before[0] << " " << before[1] << " " << before[2] << " " << before[3] << ", now "
            << sinks.count("avcam", true) << " " << sinks.count("scan", true) << " "
            << sinks.count("util", true) << " " << sinks.count("report", true);
    }
    CZaz142Ctrl* ctrl = nullptr;
    Sinks sinks;
    Receiver avcam{&sinks, "avcam"}, scan{&sinks, "scan"}, util{&sinks, "util"}, report{&sinks, "report", 24};
};

// One packet and the single receiver that should get it.
struct DispatchCase {
    const char* name;
    Result packet;
    const char* sink; // "" for none
};

std::vector<DispatchCase> dispatchCases() {
    using avio_double::TAG_ERRO;
    using avio_double::TAG_RSLT;
    using avio_double::TAG_WARN;
    // Classes 0xA1, 0xA2 and 0xA4 share the avcam receiver. Class 0xA3 is passed on with code 1
    // only. Records tagged TAG_RSLT go to the report unless their first value is 0x20 or 8, which
    // are held for a waiting caller.
    return {
        {"AudioPacket", Result::make(0xA1, 1, 0, {7}), "avcam"},
        {"SwitchPacket", Result::make(0xA2, 1, 0, {7}), "avcam"},
        {"CameraPacket", Result::make(0xA4, 1, 0, {7}), "avcam"},
        {"ScanReport", Result::make(0xA3, 1, 0, {7}), "scan"},
        {"ScanOtherCodeDropped", Result::make(0xA3, 2, 0, {7}), ""},
        {"UtilityPacket", Result::make(0xA6, 1, 0, {7}), "util"},
        {"Warning", Result::report(3, TAG_WARN, 7, 0), "report"},
        {"Error", Result::report(3, TAG_ERRO, 7, 0), "report"},
        {"OtherResultReport", Result::report(5, TAG_RSLT, 7, 0), "report"},
        {"UnknownTagDropped", Result::report(3, 0x12345678, 7, 0), ""},
        {"DebugResultKeptForTheWaiter", Result::report(0x20, TAG_RSLT, 0x81000001, 0), ""},
        {"FormatReportKeptForTheWaiter", Result::report(8, TAG_RSLT, 0x84000001, 0), ""},
        {"EepromDataWithoutWaiter", Result::make(0x20, 0x10, 0, {0, 8, 1, 2}), ""},
        {"UnknownClassDropped", Result::make(0x55, 1, 0, {7}), ""},
        {"MonitorTextPrinted", Result::make(0x40, 0, 0, {0x006B6F}), ""},
    };
}

class Dispatch : public Channel, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(Dispatch, ResultReachesItsReceiver) {
    const DispatchCase& c = GetParam();
    listen();
    driver.queueResult(0, c.packet);
    // A dropped packet leaves nothing to wait for. Once the later markers have arrived, the packet
    // would have been seen as well, so a count of 0 can be relied on.
    markAll();
    // The named receiver must have exactly one delivery and the others none, which also catches a
    // packet delivered twice.
    for (const char* sink : {"avcam", "scan", "util", "report"})
        EXPECT_EQ(std::string(sink) == c.sink ? 1 : 0, sinks.count(sink, false)) << sink;
    // Every packet went back to the pool.
    ASSERT_TRUE(waitFor([&] { return ctrl->pool().freeCount() == ctrl->pool().created(); }));
}

INSTANTIATE_TEST_SUITE_P(Table, Dispatch, ::testing::ValuesIn(dispatchCases()),
                         [](const ::testing::TestParamInfo<DispatchCase>& i) {
                             return std::string(i.param.name);
                         });

// A 16-byte header followed by 12 bytes of body. The low 16 bits of the command, 0xA601, are the
// key under which respond() finds the answer.
CMDHEAD utilityRequest() {
    return CMDHEAD{16 + 12, 0xFF00A601, 0, 0};
}

TEST_F(Channel, UtilityRequestGetsItsReplyInTheBoardsByteOrder) {
    listen();
    // Registered before the request is sent, because the double answers as soon as the command
    // arrives.
    driver.respond(0xA601, [](const avio_double::Command&) {
        return std::vector<Result>{Result::make(0xA6, 1, 0, {0x01020304, 0x05060708})};
    });
    _MCSCommonProtocol packet{};
    CMDHEAD h = utilityRequest();
    ASSERT_EQ(0, ctrl->getMcsPacket(&h, &packet, 12));
    const std::uint8_t* b = reinterpret_cast<const std::uint8_t*>(&packet);
    // The word 0x01020304 must appear as the bytes 1, 2, 3, 4: the reply is copied without
    // conversion to host order. Eight bytes are enough for a caller that asked for 12.
    EXPECT_EQ((std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}), std::vector<std::uint8_t>(b, b + 8));
    // The waiting caller does not use the reply up; the utility receiver gets it as well.
    ASSERT_TRUE(waitFor([&] { return sinks.count("util", false) == 1; }));
}

TEST_F(Channel, SecondRequestWhileOneWaitsIsBusyAndTheFirstTimesOutTwice) {
    expectTimeOuts(20); // the first request waits 2 x 1 s: time for the second to find it busy
    // The command is accepted but never answered, which keeps the first request waiting.
    driver.respond(0xA601, [](const avio_double::Command&) { return std::vector<Result>{}; });
    _MCSCommonProtocol a{}, b{};
    CMDHEAD h1 = utilityRequest(), h2 = utilityRequest();
    // Runs on its own thread because the call blocks. h1 and a are captured by reference and stay
    // valid, as first.get() is called before they go out of scope.
    auto first = std::async(std::launch::async, [&] { return ctrl->getMcsPacket(&h1, &a, 12); });
    // Once the command has reached the board, the first request holds the slot. Without this wait
    // the second call might get there first.
    ASSERT_TRUE(waitFor([&] {
        for (auto& c : driver.commands())
            if ((c.header.command & 0xFFFF) == 0xA601)
                return true;
        return false;
    }));
    // The second caller is turned away at once with 0xC0000009 instead of queueing behind the
    // first, which ends with the time-out code 0x88000009.
    EXPECT_EQ(static_cast<int>(0xC0000009), ctrl->getMcsPacket(&h2, &b, 12));
    EXPECT_EQ(static_cast<int>(0x88000009), first.get());
    // The slot is free again.
    driver.respond(0xA601, [](const avio_double::Command&) {
        return std::vector<Result>{Result::make(0xA6, 1, 0, {1})};
    });
    // A request that timed out must give up its slot, or each later one would be refused as busy.
    EXPECT_EQ(0, ctrl->getMcsPacket(&h2, &b, 12));
}

// A reply without a body does not satisfy the caller, who runs into the time-out, but it is still
// passed to the utility receiver.
TEST_F(Channel, EmptyUtilityReplyTimesOutButReachesTheReport) {
    listen();
    expectTimeOuts();
    driver.respond(0xA601, [](const avio_double::Command&) {
        return std::vector<Result>{Result::make(0xA6, 1, 0, {})};
    });
    _MCSCommonProtocol packet{};
    CMDHEAD h = utilityRequest();
    EXPECT_EQ(static_cast<int>(0x88000009), ctrl->getMcsPacket(&h, &packet, 12));
    ASSERT_TRUE(waitFor([&] { return sinks.count("util", false) == 1; }));
    std::lock_guard<std::mutex> lock(sinks.m);
    // An empty body is announced with a size of 1, not 0.
    EXPECT_EQ(1, sinks.sizes["util"][0]);
}

TEST_F(Channel, ReportBodyLongerThanTheBufferIsCutToWholeWords) {
    Receiver small(&sinks, "util", 10);
    // The real buffer is longer than the 10 bytes announced, and the fill shows where the copy
    // stopped.
    memset(small.buffer, 0xEE, sizeof small.buffer);
    ASSERT_EQ(0, ctrl->StartUtilReport(&receive, &small.param));
    driver.queueResult(0, Result::make(0xA6, 1, 0, {0x11111111, 0x22222222, 0x33333333, 0x44444444}));
    ASSERT_TRUE(waitFor([&] { return sinks.count("util", false) == 1; }));
    std::lock_guard<std::mutex> lock(sinks.m);
    // dataSize gives the full length of the body, 16, although only 8 bytes were copied. A
    // receiver must compare it with its buffer size before using the data.
    EXPECT_EQ(16, sinks.sizes["util"][0]);
    EXPECT_EQ(0x11u, small.buffer[0]);
    EXPECT_EQ(0x22u, small.buffer[4]);
    EXPECT_EQ(0xEEu, small.buffer[8]); // two whole words fit in 10 bytes, nothing beyond them
}

// The body is an address word, a length in bytes and then the data.
struct ReadCase {
    const char* name;
    int code; // 0x10 EEPROM, 0x11 composite
    std::vector<std::uint32_t> body;
    int expected;
};

class Reads : public Channel, public ::testing::WithParamInterface<ReadCase> {};

// Both kinds of read use the same command and differ in the code of the reply, so the row's code
// also selects the method to call.
TEST_P(Reads, CopyOnlyWhatFits) {
    const ReadCase& c = GetParam();
    if (c.expected != 0)
        expectTimeOuts();
    // c is captured by value, so the responder keeps its own copy of the row.
    driver.respond(0x2030, [c](const avio_double::Command&) {
        return std::vector<Result>{Result::make(0x20, static_cast<std::uint8_t>(c.code), 1, c.body)};
    });
    std::uint8_t buffer[16];
    memset(buffer, 0xEE, sizeof buffer);
    CMDHEAD h{16 + 16, 0xFF002030, 0, 0};
    int r = c.code == 0x10 ? ctrl->rdEeprom(&h, buffer, sizeof buffer)
                           : ctrl->rdComposite(&h, buffer, sizeof buffer);
    EXPECT_EQ(c.expected, r);
    if (r == 0) {
        std::uint32_t first;
        memcpy(&first, buffer, 4);
        // The data starts at the third body word and reaches the caller in host order, unlike a
        // control packet, which keeps the board's order.
        EXPECT_EQ(c.body[2], first);
    }
}

// The first two rows fit, with 8 bytes of data for a 16-byte buffer. The third is 16 + 4 = 20
// bytes long and ends before its length word. The last announces 40 bytes, more than the buffer
// holds, and is dropped whole instead of being cut.
INSTANTIATE_TEST_SUITE_P(
    Table, Reads,
    ::testing::Values(
        ReadCase{"EepromData", 0x10, {0x100, 8, 0xCAFE, 0xBEEF}, 0},
        ReadCase{"CompositeData", 0x11, {0x100, 8, 0xF00D, 0}, 0},
        // 17 to 23 bytes carry no data: nothing is copied, the reader times out
        ReadCase{"ShorterThanItsAddressWords", 0x10, {0x100}, static_cast<int>(0x88000009)},
        ReadCase{"LongerThanTheBuffer", 0x10, {0x100, 40, 1, 2, 3, 4, 5, 6}, static_cast<int>(0x88000009)}),
    [](const ::testing::TestParamInfo<ReadCase>& i) { return std::string(i.param.name); });

// The call returns 0 only for a completion whose body word is 2. With 1 it ends with 0x88000009,
// the code that the other calls use for a time-out.
TEST_F(Channel, FileIoWaitsForItsCompletion) {
    driver.respond(0xA502, [](const avio_double::Command&) {
        return std::vector<Result>{Result::make(0xA5, 2, 0, {2})};
    });
    CMDHEAD h{16, 0xFF00A502, 0, 0};
    EXPECT_EQ(0, ctrl->mcsFileIo(&h, nullptr, 0));
    driver.respond(0xA502, [](const avio_double::Command&) {
        return std::vector<Result>{Result::make(0xA5, 2, 0, {1})};
    });
    EXPECT_EQ(static_cast<int>(0x88000009), ctrl->mcsFileIo(&h, nullptr, 0));
}

int blockingReceive(CallBackParam* p);

// Holds the receiver back until the test opens it. delivered is atomic because the test reads it
// without taking the mutex.
struct Latch {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    std::atomic<int> delivered{0};
};

int blockingReceive(CallBackParam* p) {
    auto* l = static_cast<Latch*>(p->parameter);
    std::unique_lock<std::mutex> lock(l->m);
    // The predicate also covers a latch that is already open, so the deliveries after the first go
    // straight through.
    l->cv.wait(lock, [l] { return l->open; });
    l->delivered++;
    return 0;
}

// The blocked callback keeps its packet, and the ones behind it pile up until the pool is used up.
// 140 results are 12 more than the pool can hold.
TEST_F(Channel, PoolOf128PacketsThenBufferFull) {
    Latch latch;
    unsigned char buffer[64];
    CallBackParam param{};
    param.parameter = &latch;
    param.buffer = buffer;
    param.bufferSize = sizeof buffer;
    ASSERT_EQ(0, ctrl->StartScanReport(&blockingReceive, &param));
    for (int i = 0; i < 140; ++i)
        driver.queueResult(0, Result::make(0xA3, 1, 0, {static_cast<std::uint32_t>(i)}), i == 139);
    ASSERT_TRUE(waitFor([&] { return log.contains("AVIO 330:Packet buffer full interruptProc"); }));
    // The pool stops creating packets at its limit. What does not fit waits in the driver and is
    // not thrown away.
    EXPECT_EQ(static_cast<size_t>(CPacketPool::MAX_PACKETS), ctrl->pool().created());
    EXPECT_GT(driver.pendingResults(0), 0u); // left in the driver
    {
        // The inner block releases the mutex before the wait below, since the callback needs it to
        // go on.
        std::lock_guard<std::mutex> lock(latch.m);
        latch.open = true;
        latch.cv.notify_all();
    }
    // Later intakes (at the latest the once-a-second collection) read the rest.
    ASSERT_TRUE(waitFor([&] { return latch.delivered == 140; }));
    EXPECT_EQ(0u, driver.pendingResults(0));
}

TEST_F(Channel, ErrorCounterReportAfterASecondOrThe301stResult) {
    // The manual clock must be running before the channel is created, so that the times the
    // channel stores come from it. That is why the instance made by SetUp is replaced.
    driver.useManualClock(1000000000);
    TearDown();
    ctrl = static_cast<CZaz142Ctrl*>(CreateCtrlInstance(nullptr));
    ASSERT_EQ(0, ctrl->initialise(0));
    listen();
    // Waits until the driver has no results left and then sends markers, so that a report caused
    // by an earlier result has arrived before it is counted.
    auto settle = [&] {
        ASSERT_TRUE(waitFor([&] { return driver.pendingResults(0) == 0; }));
        markAll();
    };
    // Counts the records whose word is 0x01000013, the error-counter report; the markers do not
    // match.
    auto reportsOf = [&](std::uint32_t boardWord) {
        int n = 0;
        std::lock_guard<std::mutex> lock(sinks.m);
        for (auto w : sinks.got["report"])
            n += w == 0x01000013 ? 1 : 0;
        (void)boardWord;
        return n;
    };
    // Bring the channel's copy up to the counters other tests have left behind.
    driver.advanceClock(2000000);
    // A report needs a changed counter and a result that triggers the check. Class 0x55 is
    // dropped, but it still counts as a result.
    J4Avio::J4IncErrorCount(3);
    driver.queueResult(0, Result::make(0x55, 1, 0, {}));
    settle();
    int base = reportsOf(0);
    ASSERT_GE(base, 1);

    J4Avio::J4IncErrorCount(1);
    driver.queueResult(0, Result::make(0x55, 1, 0, {}));
    settle();
    // Together with the single step further down this makes 1001000 clock units since the last
    // report. At 1000999 no report may be sent, although counter 1 has changed.
    driver.advanceClock(1000999);
    driver.queueResult(0, Result::make(0x55, 1, 0, {}));
    settle();
    // The markers themselves are results too: the clock has not moved since the last of them.
    EXPECT_EQ(base, reportsOf(0));
    driver.advanceClock(1);
    driver.queueResult(0, Result::make(0x55, 1, 0, {}));
    settle();
    EXPECT_EQ(base + 1, reportsOf(0));
    {
        std::lock_guard<std::mutex> lock(sinks.m);
        bool seen = false;
        for (auto w : sinks.got["report"])
            seen = seen || w == 0x01000013;
        EXPECT_TRUE(seen);
    }
    EXPECT_TRUE(log.contains("Code=01000013 Sub=1f3a7501"));

    // Clock frozen: the 301st result after the report carries the next one.
    J4Avio::J4IncErrorCount(2);
    // The last report was followed by 4 markers, so these make 294 results, still below 301. The
    // next 20 bring the total to 314 and pass the limit with the clock standing still.
    for (int i = 0; i < 290; ++i)
        driver.queueResult(0, Result::make(0x55, 1, 0, {}), i == 289);
    ASSERT_TRUE(waitFor([&] { return driver.pendingResults(0) == 0; }));
    // Sub=1f3a7502 does not appear in the earlier report, so the log can tell the two apart.
    EXPECT_FALSE(log.contains("Sub=1f3a7502"));
    for (int i = 0; i < 20; ++i)
        driver.queueResult(0, Result::make(0x55, 1, 0, {}), i == 19);
    ASSERT_TRUE(waitFor([&] { return log.contains("Sub=1f3a7502"); }));
}

TEST_F(Channel, InitialiseSentTheDefaultMemoryMapAndVersionRequest) {
    bool map = false, version = false;
    // The commands were sent by initialise() in SetUp. The loop looks for both without depending
    // on their order or on what else was sent.
    for (auto& c : driver.commands()) {
        map = map || ((c.header.command & 0xFFFF) == 0x2005 && c.header.length == 128);
        version = version || (c.header.command == 0xFF002004 && c.header.length == 16);
    }
    EXPECT_TRUE(map);
    EXPECT_TRUE(version);
    // count goes in as the room in words and comes back as the number delivered, here 60 both
    // times.
    unsigned kind = 0, count = 60, words[60];
    EXPECT_EQ(0, ctrl->getBoardVersion(&kind, &count, words));
    EXPECT_EQ(0x7500u, kind);
    EXPECT_EQ(60u, count);
}

TEST_F(Channel, BoardInitialisationConfirmsTheReferenceLock) {
    // The format is set again before the second initialiseBoard call, so that a lock is pending to
    // be confirmed.
    ASSERT_EQ(0, ctrl->changeVideoFormat(2, 1, 0, 0, 2)); // lock to the own format
    EXPECT_EQ(0, ctrl->initialiseBoard(0, -1, 0));
    driver.setConfigDoneStatus(0);
    ASSERT_EQ(0, ctrl->changeVideoFormat(2, 1, 0, 0, 2));
    // 0x08000004 is positive as an int, unlike the codes starting with 0x88. A caller that tests
    // only for negative values would miss the lost lock.
    EXPECT_EQ(0x08000004, ctrl->initialiseBoard(0, -1, 0));
    driver.respond(0x2002, [](const avio_double::Command&) { return std::vector<Result>{}; });
    expectTimeOuts();
    EXPECT_EQ(static_cast<int>(0x88000002), ctrl->initialiseBoard(0, -1, 0));
    int code = 0;
    EXPECT_EQ(0, ctrl->getInitParam(&code));
    // The stored value is still 2 after the failed initialisation.
    EXPECT_EQ(2, code);
    EXPECT_EQ(static_cast<int>(0x88000007), ctrl->getInitParam(nullptr));
}

// Three outcomes: format 3 is accepted, 255 gives 0x88000008 and 9 gives 0x8800000A. With 255 the
// output is written in spite of the error, so the caller must go by the return value.
TEST_F(Channel, SystemFormatDetection) {
    driver.setInputFormat(3);
    VideoFormat detected{};
    EXPECT_EQ(0, ctrl->changeSystemClock(&detected));
    EXPECT_EQ(3u, detected.format);
    driver.setInputFormat(255);
    EXPECT_EQ(static_cast<int>(0x88000008), ctrl->changeSystemClock(&detected));
    EXPECT_EQ(255u, detected.format);
    driver.setInputFormat(9);
    EXPECT_EQ(static_cast<int>(0x8800000A), ctrl->changeSystemClock(&detected));
}

TEST_F(Channel, DebugModeResults) {
    EXPECT_EQ(0, ctrl->setDebugMode(256));
    driver.respond(0x200B, [](const avio_double::Command&) {
        return std::vector<Result>{Result::report(0x20, avio_double::TAG_RSLT, 0x81000001, 5)};
    });
    // The same answer is treated differently by mode: 256 returns the reported value 5, while 0
    // turns it into the error 0x88000010.
    EXPECT_EQ(5, ctrl->setDebugMode(256));
    EXPECT_EQ(static_cast<int>(0x88000010), ctrl->setDebugMode(0));
    driver.respond(0x200B, [](const avio_double::Command&) { return std::vector<Result>{}; });
    EXPECT_EQ(0, ctrl->setDebugMode(3)); // other modes do not wait
    expectTimeOuts();
    // Mode 0 waits for a result, so the silence that mode 3 did not notice becomes a time-out
    // here.
    EXPECT_EQ(static_cast<int>(0x88000009), ctrl->setDebugMode(0));
}

TEST_F(Channel, OperationsWithoutASystemManager) {
    // Created but never initialised, so it has no system manager, and the calls below return
    // 0x8800000B instead of reaching a board.
    IZaz142Ctrl* bare = CreateCtrlInstance(nullptr);
    EXPECT_EQ(static_cast<int>(0x8800000B), bare->resetBoard(0));
    EXPECT_EQ(static_cast<int>(0x8800000B), bare->selectTc(0));
    EXPECT_EQ(static_cast<int>(0x8800000B), bare->startReport(nullptr, nullptr));
    EXPECT_EQ(static_cast<int>(0x8800000B), ctrl->getChipType(0)); // no codec manager on this board
    // TearDown deletes only ctrl, so this instance is released by hand.
    bare->DeleteInstance();
}

// ----- memory map

struct Area {
    std::uint32_t start, size;
};

// Areas not listed in a row stay unused.
struct OverlapCase {
    const char* name;
    std::vector<Area> areas; // from area 0
    int areaCount;
    int expected;
};

// ChkMemMap is static and works on the array alone, so no driver double is needed.
class MemoryMap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(MemoryMap, OverlapCheck) {
    BoardCmdSetMemMap map[16];
    // Sets start and size of all 16 entries to 0xFFFFFFFF, the value that marks an entry as
    // unused, before the row's areas are put in.
    memset(map, 0xFF, sizeof map);
    for (size_t i = 0; i < GetParam().areas.size(); ++i)
        map[i] = {GetParam().areas[i].start, GetParam().areas[i].size};
    EXPECT_EQ(GetParam().expected, CSystemMng::ChkMemMap(map, GetParam().areaCount));
}

// Marks a missing start or size. Such an entry has to be skipped: 0xFFFFFFFF + 0x1000 would wrap
// to 0xFFF in 32 bits and seem to overlap an area at 0.
const std::uint32_t NONE = 0xFFFFFFFF;
// An area may begin where another ends: 0x1000 + 0x1000 = 0x2000 is accepted, while a size of
// 0x1001 reaches one byte into the next. In the last two rows area 9 covers 0x1000 to 0x1FFF and
// area 10 starts at 0x1800, which is noticed only if 11 areas are checked.
INSTANTIATE_TEST_SUITE_P(
    Table, MemoryMap,
    ::testing::Values(
        OverlapCase{"Touching", {{0x1000, 0x1000}, {0x2000, 0x1000}}, 10, 0},
        OverlapCase{"Overlapping", {{0x1000, 0x1001}, {0x2000, 0x1000}}, 10, static_cast<int>(0x88000007)},
        OverlapCase{"Inside", {{0x1000, 0x4000}, {0x2000, 0x10}}, 10, static_cast<int>(0x88000007)},
        OverlapCase{"UnsizedAreaNotChecked", {{0x1000, NONE}, {0x2000, 0x1000}}, 10, 0},
        OverlapCase{"NoStartNotChecked", {{NONE, 0x1000}, {0x0, 0x2000}}, 10, 0},
        OverlapCase{"EleventhAreaOnlyOnKrb",
                    {{NONE, 0},
                     {NONE, 0},
                     {NONE, 0},
                     {NONE, 0},
                     {NONE, 0},
                     {NONE, 0},
                     {NONE, 0},
                     {NONE, 0},
                     {NONE, 0},
                     {0x1000, 0x1000},
                     {0x1800, 0x1000}},
                    10,
                    0},
        OverlapCase{"EleventhAreaOnKrb",
                    {{NONE, 0},
                     {NONE, 0},
                     {NONE, 0},
                     {NONE, 0},
                     {NONE, 0},
                     {NONE, 0},
                     {NONE, 0},
                     {NONE, 0},
                     {NONE, 0},
                     {0x1000, 0x1000},
                     {0x1800, 0x1000}},
                    11,
                    static_cast<int>(0x88000007)}),
    [](const ::testing::TestParamInfo<OverlapCase>& i) { return std::string(i.param.name); });

// ----- frame log

std::vector<std::uint8_t> frameLog(const std::vector<std::uint32_t>& sequences) {
    // The image has 8192 bytes in front, left at zero here, and then 16 records of 256 bytes: 8192
    // + 16 * 256 = 12288.
    std::vector<std::uint8_t> log(12288, 0);
    for (size_t i = 0; i < sequences.size() && i < 16; ++i) {
        std::uint32_t be = htobe32(sequences[i]);
        // The sequence number is the second word of a record, in big-endian order. For record 2 it
        // lies at 8192 + 512 + 4 = 8708. Records not listed keep the number 0.
        memcpy(log.data() + 8192 + 256 * i + 4, &be, 4);
    }
    return log;
}

// last is the index of the last record delivered, so three records give 2. The channel remembers
// the highest sequence number seen and delivers only what is newer.
TEST_F(Channel, FrameLogDeliversNewRecordsAndReportsNothingAfterAGap) {
    FrameLog records[32];
    int last = 99;
    driver.setLog(frameLog({1, 2, 3}));
    ASSERT_EQ(0, ctrl->getFrameLog(records, &last, 0));
    EXPECT_EQ(2, last);
    EXPECT_EQ(1u, records[0].words[1]);
    EXPECT_EQ(3u, records[2].words[1]);
    driver.setLog(frameLog({1, 2, 3, 4, 5}));
    ASSERT_EQ(0, ctrl->getFrameLog(records, &last, 0));
    EXPECT_EQ(1, last);
    EXPECT_EQ(4u, records[0].words[1]);
    driver.setLog(frameLog({1, 2, 3, 4, 5, 6, 8, 9}));
    ASSERT_EQ(0, ctrl->getFrameLog(records, &last, 0));
    // After 5 come 6, 8 and 9. As 7 is missing, nothing is delivered and last becomes -1.
    EXPECT_EQ(-1, last);
    driver.setLog(frameLog({1, 2, 3, 4, 5, 6, 8, 9, 10}));
    ASSERT_EQ(0, ctrl->getFrameLog(records, &last, 0));
    // The failed call still moved the position on to 9: only record 10 is new now, and the records
    // around the gap are not delivered later.
    EXPECT_EQ(0, last);
    EXPECT_EQ(10u, records[0].words[1]);
}

TEST_F(Channel, FirmwareLogLinesAreWrittenOnce) {
    std::vector<std::uint8_t> log(12288, 0);
    // Two lines separated by a zero byte. sizeof counts the final zero as well: 8 + 6 = 14 bytes.
    const char text[] = "boot ok\0fan 3";
    // The header is four big-endian words. The first appears in the log line as frame_count, the
    // last is the length of the text that starts at byte 16.
    std::uint32_t header[4] = {htobe32(7), htobe32(1), htobe32(0x01020304), htobe32(sizeof text)};
    memcpy(log.data(), header, sizeof header);
    memcpy(log.data() + 16, text, sizeof text);
    driver.setLog(log);
    FrameLog records[32];
    int last = 0;
    ASSERT_EQ(0, ctrl->getFrameLog(records, &last, 0));
    // The local log hides the fixture's member of the same name, so the captured log lines are
    // reached through this.
    EXPECT_TRUE(log.size() && this->log.contains("AVIO 102:DevID:7500 Log[boot ok] frame_count=00000007"));
    EXPECT_TRUE(this->log.contains("Log[fan 3]"));
    ASSERT_EQ(0, ctrl->getFrameLog(records, &last, 0));
    // The image has not changed, so the second call must not write its lines again.
    EXPECT_EQ(1, countLines(this->log, "Log[boot ok]"));
}

TEST(ChannelDump, LinesOfSixteenBytesAndAShortLastLineStopsAtTheSize) {
    std::vector<unsigned char> data;
    // 19 letters from A to S; with the 0x7F added below there are 20 bytes, one full line and a
    // short one of four.
    for (unsigned char c = 'A'; c < 'A' + 19; ++c)
        data.push_back(c);
    // Takes the place of J. A control character is shown as a dot in the text column, whereas 0x7F
    // is printed as it is.
    data[9] = 0x01;
    data.push_back(0x7F);
    testing::internal::CaptureStdout();
    CZaz142Ctrl::dump_monitor(0x1000, static_cast<int>(data.size()), data.data());
    // Size 0 must print nothing, not even an address, so the expected text holds the first dump
    // only.
    CZaz142Ctrl::dump_monitor(0x2000, 0, data.data());
    const std::string out = testing::internal::GetCapturedStdout();
    // The short line keeps the columns: 3 blanks per missing byte, 2 in the characters, one more at
    // the eighth.
    const std::string expected = std::string("00001000 41 42 43 44 45 46 47 48  49 01 4b 4c 4d 4e 4f 50 ") +
                                 "  A B C D E F G H  I . K L M N O P \n" + "00001010 51 52 53 7f " +
                                 std::string(12 * 3 + 1, ' ') + "  Q R S \x7f " +
                                 std::string(12 * 2 + 1, ' ') + "\n";
    EXPECT_EQ(expected, out);
}

} // namespace
