// The driver object against the driver double: the open sequence, guarded DMA, commands with retries,
// results, interrupts and thread stops.
#include <avio_driver/J4AvioTestSupport.h>

#include "CZaz142Ctrl.h"

#include "CZaz142Base.h"
#include "ErrorCount.h"

#include <cerrno>
#include <cstring>
#include <memory>

using namespace j4avio;
using namespace j4avio_test;
using avio_double::Fault;
using avio_double::FaultKind;

namespace {

// Deleter for objects made by CreateZaz142DrvInterface, which are released through
// DeleteInterface.
struct DeleteBase {
    void operator()(IZaz142Base* p) const { p->DeleteInterface(); }
};
using BasePtr = std::unique_ptr<CZaz142Base, DeleteBase>;

// Returns an object with no device open. CreateDevice is left to the tests, so that they can set
// faults or change the board first.
BasePtr makeBase() {
    return BasePtr(static_cast<CZaz142Base*>(CreateZaz142DrvInterface()));
}

// Adds nothing to DriverTest; each test makes its own driver object, and some never open a device.
class DriverObject : public DriverTest {};

// ----- open sequence

struct OpenFailure {
    const char* name;
    int op;   // request number or seam operation that fails
    int role; // for the select request
    const char* line;
};

// Runs the open sequence once for each step that can fail.
class OpenSequence : public DriverTest, public ::testing::WithParamInterface<OpenFailure> {};

// The return value is 0x80000001 whichever step fails, so the log line is what tells the steps
// apart. The descriptor count must be back at 0 even when earlier roles had already been bound.
TEST_P(OpenSequence, FailingRoleReleasesEverything) {
    const OpenFailure& c = GetParam();
    Fault f;
    f.role = c.role;
    f.error = ENODEV;
    // Set before CreateDevice, because the open sequence runs inside that call.
    driver.setFault(c.op, f);
    auto base = makeBase();
    EXPECT_EQ(static_cast<int>(0x80000001), base->CreateDevice(0));
    EXPECT_EQ(0, driver.openDescriptors());
    EXPECT_EQ(0, base->IsDeviceCreate());
    EXPECT_EQ(-1, base->GetOpenIndex());
    EXPECT_TRUE(log.contains(c.line)) << c.line;
}

// The first two rows share one log line: the device information request and the select request
// both belong to the Top step. The role of the first row has no effect, as it counts for select
// requests only.
INSTANTIATE_TEST_SUITE_P(
    EachRole, OpenSequence,
    ::testing::Values(OpenFailure{"TopDeviceInfo", 0x02, 0, "AVIO 402:Cannot select Top device 80000001"},
                      OpenFailure{"Top", 0x10, ROLE_TOP, "AVIO 402:Cannot select Top device 80000001"},
                      OpenFailure{"DmaWrite", 0x10, ROLE_DMA_WRITE,
                                  "AVIO 403:Cannot select DMA Write device"},
                      OpenFailure{"DmaRead", 0x10, ROLE_DMA_READ, "AVIO 404:Cannot select DMA Read device"},
                      OpenFailure{"Sync", 0x10, ROLE_SYNC, "AVIO 405:Cannot select Sync device"},
                      OpenFailure{"Misc", 0x10, ROLE_MISC, "AVIO 406:Cannot select Misc device"}),
    [](const ::testing::TestParamInfo<OpenFailure>& i) { return std::string(i.param.name); });

// An open that succeeds with descriptor 0 is treated as a failure. The descriptor is still closed,
// which the final count of 0 shows.
TEST_F(DriverObject, DescriptorZeroIsRefused) {
    Fault f;
    f.kind = FaultKind::Zero;
    f.times = 1;
    driver.setFault(avio_double::OP_OPEN, f);
    auto base = makeBase();
    EXPECT_EQ(static_cast<int>(0x80000001), base->CreateDevice(0));
    EXPECT_TRUE(log.contains("AVIO 301:File descriptor 0 may be wrong /dev/J4Avio"));
    EXPECT_EQ(0, driver.openDescriptors());
}

TEST_F(DriverObject, MissingNodeIsLoggedAndRefused) {
    Fault f;
    f.error = ENOENT;
    driver.setFault(avio_double::OP_OPEN, f);
    auto base = makeBase();
    EXPECT_EQ(static_cast<int>(0x80000001), base->CreateDevice(0));
    EXPECT_TRUE(log.contains("AVIO 301:Cannot open /dev/J4Avio"));
}

TEST_F(DriverObject, OpenBindsFiveDescriptorsAndStartsTheResultWait) {
    auto base = makeBase();
    ASSERT_EQ(0, base->CreateDevice(0));
    EXPECT_EQ(1, base->IsDeviceCreate());
    EXPECT_EQ(0, base->GetOpenIndex());
    EXPECT_EQ(0x7500, base->GetDeviceId());
    // One select request for each role: Top, DMA write, DMA read, sync and misc.
    EXPECT_EQ(5, driver.requests(IOCTL_SELECT_DEVICE));
    EXPECT_EQ(1, driver.requests(IOCTL_INIT_CMD_IF));
    // The result thread arms its interrupt: edge-triggered, hang-up as EPOLLRDHUP.
    ASSERT_TRUE(waitFor([&] { return !driver.epollEventsRequested().empty(); }));
    // 0x80002007 is EPOLLET (0x80000000), EPOLLRDHUP (0x2000), EPOLLOUT (4), EPOLLPRI (2) and
    // EPOLLIN (1). With edge triggering an event is not repeated for data left unread, so the
    // thread has to drain what is pending.
    EXPECT_EQ(0x80002007u, driver.epollEventsRequested()[0]);
    // The interrupt is enabled on the result thread, some time after CreateDevice has returned, so
    // the test waits instead of checking at once.
    ASSERT_TRUE(waitFor([&] { return driver.enabledInterrupts(0) == INTR_RESULT; }));
    base->ReleaseDevice();
    EXPECT_EQ(0, driver.openDescriptors());
    EXPECT_EQ(0, driver.enabledInterrupts(0));
    EXPECT_EQ(-1, base->GetOpenIndex());
    // A second open of the same object works.
    EXPECT_EQ(0, base->CreateDevice(0));
}

// ----- guarded DMA

struct DmaCase {
    const char* name;
    bool withBuffer;
    int offset;
    int size;
    bool accepted;
};

// Gives the same arguments to the write and the read, since both apply the same limits.
class DmaGuard : public DriverTest, public ::testing::WithParamInterface<DmaCase> {};

TEST_P(DmaGuard, WriteAndReadCheckTheirArguments) {
    const DmaCase& c = GetParam();
    auto base = makeBase();
    ASSERT_EQ(0, base->CreateDevice(0));
    std::vector<std::uint8_t> buffer(0x8000000 / 64, 0x5A); // only the first bytes are ever moved here
    // Sizes above the buffer are refused before any transfer; accepted large sizes use the memory
    // window without touching host memory beyond the buffer, so the test moves at most the buffer.
    int size = c.size;
    // Applies to the LargestTransfer row alone: the buffer starts at 0x200000 bytes (2 MiB) and
    // grows to 0x8000000 (128 MiB). It must happen before data() is taken below, because resizing
    // can move the storage.
    if (c.accepted && size > static_cast<int>(buffer.size()))
        buffer.resize(static_cast<size_t>(size));
    std::uint8_t* p = c.withBuffer ? buffer.data() : nullptr;
    int w = base->WriteDataToPciFromPc(p, c.offset, size, 0);
    int r = base->ReadDataFromPciToPc(p, c.offset, size, 0);
    if (c.accepted) {
        EXPECT_EQ(0, w);
        EXPECT_EQ(0, r);
    } else {
        // The two directions refuse with different codes, 0x81000004 for the write and 0x81000003
        // for the read.
        EXPECT_EQ(static_cast<int>(0x81000004), w);
        EXPECT_EQ(static_cast<int>(0x81000003), r);
        EXPECT_TRUE(log.contains("ERR DMA_WRITE_CONDITION"));
        EXPECT_TRUE(log.contains("ERR DMA_READ_CONDITION"));
    }
}

// Offset and size must be multiples of 0x400 and not negative, a transfer may be at most 0x8000000
// bytes, and it must end within 0x20000000. So 0x1FFFFC00 + 0x400 is still accepted. Size 0 is
// accepted too and returns 0.
INSTANTIATE_TEST_SUITE_P(Table, DmaGuard,
                         ::testing::Values(DmaCase{"SizeZero", true, 0x400, 0, true},
                                           DmaCase{"EndsAtWindowEnd", true, 0x1FFFFC00, 0x400, true},
                                           DmaCase{"OneKiBPastWindow", true, 0x20000000, 0x400, false},
                                           DmaCase{"LargestTransfer", true, 0, 0x8000000, true},
                                           DmaCase{"OverLargest", true, 0, 0x8000400, false},
                                           DmaCase{"UnalignedOffset", true, 0x200, 0x400, false},
                                           DmaCase{"UnalignedSize", true, 0, 0x3FF, false},
                                           DmaCase{"NegativeOffset", true, -1024, 0x400, false},
                                           DmaCase{"NegativeSize", true, 0, -1024, false},
                                           DmaCase{"NullBuffer", false, 0, 0x400, false}),
                         [](const ::testing::TestParamInfo<DmaCase>& i) {
                             return std::string(i.param.name);
                         });

// Checks the board memory between the write and the read. Comparing only the round trip would miss
// an address error that both directions share.
TEST_F(DriverObject, DmaMovesBytesThroughBoardMemory) {
    auto base = makeBase();
    ASSERT_EQ(0, base->CreateDevice(0));
    std::vector<std::uint8_t> out(4096), in(4096, 0);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::uint8_t>(i * 7);
    ASSERT_EQ(0, base->WriteDataToPciFromPc(out.data(), 0x100000, 4096, 0));
    std::vector<std::uint8_t> board(4096);
    driver.readMemory(0, 0x100000, board.data(), board.size());
    EXPECT_EQ(out, board);
    ASSERT_EQ(0, base->ReadDataFromPciToPc(in.data(), 0x100000, 4096, 0));
    EXPECT_EQ(out, in);
}

// A transfer that moves fewer bytes than asked is not continued or reported as partial: it returns
// 0xC0000014, the code of a failed request.
TEST_F(DriverObject, ShortTransferIsAFailure) {
    auto base = makeBase();
    ASSERT_EQ(0, base->CreateDevice(0));
    std::vector<std::uint8_t> buffer(2048, 1);
    Fault f;
    f.kind = FaultKind::Short;
    driver.setFault(avio_double::OP_WRITE, f);
    driver.setFault(avio_double::OP_READ, f);
    EXPECT_EQ(static_cast<int>(0xC0000014), base->WriteDataToPciFromPc(buffer.data(), 0, 2048, 0));
    EXPECT_EQ(static_cast<int>(0xC0000014), base->ReadDataFromPciToPc(buffer.data(), 0, 2048, 0));
    EXPECT_TRUE(log.contains("ERR DMA_WRITE"));
    EXPECT_TRUE(log.contains("ERR DMA_READ"));
}

// The times in the line are relative to field1Time, 2000: field 2 is 1000 - 2000 = -1000, the
// start is 2500 - 2000 = 500 and the end is 3000 - 2000 = 1000.
TEST_F(DriverObject, TimingLogAfterAFieldOneInterrupt) {
    driver.setTimingSupported(true);
    timing_info before{}, after{};
    before.field1Time = 2000;
    before.field2Time = 1000;
    before.now = 2500;
    before.deviceId = 0x7500;
    after.now = 3000;
    // The first set is the state before the transfer, the second the state after it. Only the now
    // value of the second is filled in.
    driver.setTiming(before, after);
    auto base = makeBase();
    ASSERT_EQ(0, base->CreateDevice(0));
    std::vector<std::uint8_t> buffer(1024);
    ASSERT_EQ(0, base->WriteDataToPciFromPc(buffer.data(), 0, 1024, 0));
    EXPECT_TRUE(log.contains("AVIO 212:DMA Write F2 -1000 F1 0 start 500 end 1000 Dev=7500"));
}

// ----- commands and results

TEST_F(DriverObject, TenRefusedSendsGiveUpAndCountTheBoardError) {
    auto base = makeBase();
    ASSERT_EQ(0, base->CreateDevice(0));
    // The counters are shared by the whole process and may hold counts from earlier tests, so only
    // the difference is checked.
    unsigned before = J4Avio::J4GetErrorCount(0);
    // A default fault does not wear off, so each retry is refused as well.
    driver.setFault(0x20, Fault{});
    CMDHEAD h{16, 0xFF002004, 0, 0};
    EXPECT_EQ(static_cast<int>(0x82000002), base->SetCommand(&h, nullptr, 0));
    EXPECT_EQ(before + 10, J4Avio::J4GetErrorCount(0));
    // Each of the ten tries logs its own line and adds one to the counter of the board. The final
    // error line appears once, after the last try.
    EXPECT_EQ(10, countLines(log, "IOCTL_WR_COMMAND c0000014"));
    EXPECT_TRUE(log.contains("(ZQM52)"));
    EXPECT_EQ(1, countLines(log, "AVIO 336:ERR SET_COMMAND"));
}

TEST_F(DriverObject, CommandOnAnUnknownBoardLogsItsIdAndCountsNothing) {
    // Set before the open, so that CreateDevice(1) finds the unlisted id 0x9091.
    driver.setBoard(1, 0x9091);
    auto base = makeBase();
    ASSERT_EQ(0, base->CreateDevice(1));
    unsigned counts[4];
    // All four counters are saved, so that a count booked to another board would show up too.
    for (unsigned i = 0; i < 4; ++i)
        counts[i] = J4Avio::J4GetErrorCount(i);
    Fault f;
    f.times = 1;
    driver.setFault(0x20, f);
    CMDHEAD h{16, 0xFF002004, 0, 0};
    EXPECT_EQ(0, base->SetCommand(&h, nullptr, 0)); // the second try goes through
    // A board with no known name is logged by its hexadecimal id, where the test above finds
    // (ZQM52).
    EXPECT_TRUE(log.contains("(9091)"));
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(counts[i], J4Avio::J4GetErrorCount(i));
}

// Text that is too long is shortened without an error: SetCommand returns 0 for 300 characters and
// sends 239 of them.
TEST_F(DriverObject, TextCommandIsCutAt239Characters) {
    auto base = makeBase();
    ASSERT_EQ(0, base->CreateDevice(0));
    std::string text(300, 'x');
    ASSERT_EQ(0, base->SetCommand(0, "%s", text.c_str()));
    auto cmds = driver.commands();
    ASSERT_EQ(1u, cmds.size());
    EXPECT_EQ(0xFF004000u, cmds[0].header.command);
    EXPECT_EQ(256u, cmds[0].header.length); // 16 + 239 + 1
    // strlen finds the end inside the body, so the terminating zero is sent as part of the
    // command.
    EXPECT_EQ(239u, strlen(reinterpret_cast<const char*>(cmds[0].body.data())));
}

// An empty queue is a normal state. ReceiveResult passes on the raw 0xC0000014, GetResult turns it
// into 0x82000003, and neither logs a failed request.
TEST_F(DriverObject, NothingPendingIsNotLoggedAndReleaseStopsResults) {
    auto base = makeBase();
    ASSERT_EQ(0, base->CreateDevice(0));
    char buffer[256];
    int code = 0;
    EXPECT_EQ(static_cast<int>(0xC0000014), base->ReceiveResult(buffer, 256));
    EXPECT_EQ(static_cast<int>(0x82000003), base->GetResult(&code, buffer, 256));
    EXPECT_FALSE(log.contains("IOCTL_RD_RESULT"));
    base->ReleaseDevice();
    // Taken after the release, so that the reads made earlier are not counted. The unchanged
    // number shows that GetResult on a closed device does not reach the driver at all.
    int reads = driver.requests(IOCTL_RD_RESULT);
    EXPECT_EQ(static_cast<int>(0x82000003), base->GetResult(&code, buffer, 256));
    EXPECT_EQ(reads, driver.requests(IOCTL_RD_RESULT));
}

// Filled by callbacks on threads of the driver object and read by the test, so calls and fields
// are accessed under the mutex.
struct Collected {
    std::mutex m;
    int calls = 0;
    std::vector<int> fields;
};

int collectResults(CallBackParam* p) {
    // Meant for a param whose buffer is null, as in the test below, where only parameter is set.
    auto* c = static_cast<Collected*>(p->buffer ? nullptr : p->parameter);
    std::lock_guard<std::mutex> lock(c->m);
    ++c->calls;
    return 0;
}

TEST_F(DriverObject, ResultInterruptRunsTheCallbackAndTheDefaultDrains) {
    auto base = makeBase();
    ASSERT_EQ(0, base->CreateDevice(0));
    ASSERT_TRUE(waitFor([&] { return driver.enabledInterrupts(0) & INTR_RESULT; }));
    // The default callback discards what arrives.
    driver.queueResult(0, avio_double::Result::make(0x20, 2, 0, {1, 2, 3}));
    // Nobody has installed a callback yet, so an empty queue shows that the default one fetches
    // and drops results. Without that, they would stay in the driver.
    ASSERT_TRUE(waitFor([&] { return driver.pendingResults(0) == 0; }));
    Collected c;
    CallBackParam param{};
    param.parameter = &c;
    ASSERT_EQ(0, base->SetRsltCallBack(&collectResults, &param));
    // The queue is empty and nothing more is queued, so the callback has to cope with being run
    // when there is no new result.
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(c.m);
        return c.calls > 0;
    }));
    // c and param are declared after base and so are destroyed first. Removing the callback here
    // keeps the result thread from using them after that.
    ASSERT_EQ(0, base->SetRsltCallBack(nullptr, nullptr));
}

// Keeps the field of each frame sync in the order of arrival.
int collectFields(CallBackParam* p) {
    auto* c = static_cast<Collected*>(p->parameter);
    std::lock_guard<std::mutex> lock(c->m);
    c->fields.push_back(p->field);
    return 0;
}

TEST_F(DriverObject, FrameSyncCallbackGetsTheField) {
    auto base = makeBase();
    ASSERT_EQ(0, base->CreateDevice(0));
    Collected c;
    CallBackParam param{};
    param.parameter = &c;
    ASSERT_EQ(0, base->SetFsyncCallback(&collectFields, &param));
    // The sync thread enables the interrupt before it registers for it; a sync fired in between is
    // drained by the registration, so the test waits for both.
    ASSERT_TRUE(waitFor([&] { return (driver.enabledInterrupts(0) & INTR_FSYNC) && driver.syncWatched(0); }));
    driver.fireSync(0, 0);
    // Waits for the first sync to be delivered before the second is fired, so the two cannot merge
    // and the order 0, 1 is certain.
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(c.m);
        return c.fields.size() == 1;
    }));
    driver.fireSync(0, 1);
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(c.m);
        return c.fields.size() == 2;
    }));
    EXPECT_EQ((std::vector<int>{0, 1}), c.fields);
    // Stopping only stops the frame-sync thread.
    EXPECT_EQ(0, base->SetFsyncCallback(nullptr, nullptr));
    // The frame-sync interrupt is switched off again, while the device stays open.
    EXPECT_EQ(0, driver.enabledInterrupts(0) & INTR_FSYNC);
    EXPECT_EQ(1, base->IsDeviceCreate());
    EXPECT_FALSE(log.contains("Failed to join"));
}

TEST_F(DriverObject, ThreadStopAgainstASilentBoardEndsWithinTheBoundedJoins) {
    auto base = makeBase();
    ASSERT_EQ(0, base->CreateDevice(0));
    Collected c;
    CallBackParam param{};
    param.parameter = &c;
    ASSERT_EQ(0, base->SetFsyncCallback(&collectFields, &param));
    // Makes sure the frame-sync thread is running before the board goes silent, so that the
    // release has a live thread to stop.
    ASSERT_TRUE(waitFor([&] { return driver.enabledInterrupts(0) & INTR_FSYNC; }));
    Fault silence;
    silence.kind = FaultKind::Silence;
    driver.setFault(0x24, silence); // hang-ups wake nobody: the threads leave on their wait time-outs
    // The release has to succeed without any wake-up from the board. Both the result thread and
    // the frame-sync thread must end before the joins give up, or a "Failed to join" line would
    // appear.
    EXPECT_EQ(0, base->ReleaseDevice());
    EXPECT_EQ(0, driver.openDescriptors());
    EXPECT_FALSE(log.contains("Failed to join"));
}

// No device is open and no thread was started, so both stops return 0 and leave the log empty.
TEST_F(DriverObject, StoppingAThreadThatNeverRanIsQuiet) {
    auto base = makeBase();
    EXPECT_EQ(0, base->SetFsyncCallback(nullptr, nullptr));
    EXPECT_EQ(0, base->StartMisc(0));
    EXPECT_EQ(0, log.size());
}

// The device is never created here. SetIntr and ResetBoard answer with 0x8200000F, StartSyncIntr
// with its own 0xC0000015.
TEST_F(DriverObject, InterruptControlNeedsTheTopDescriptor) {
    auto base = makeBase();
    EXPECT_EQ(static_cast<int>(0x8200000F), base->SetIntr(1, 1));
    EXPECT_EQ(static_cast<int>(0x8200000F), base->ResetBoard());
    EXPECT_EQ(static_cast<int>(0xC0000015), base->StartSyncIntr(1));
}

} // namespace
