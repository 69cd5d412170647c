// The format thread through a stand-in of the removable-device service: the two notices and their
// message types, the release of the thread in its last notice, a second request while formatting.
#include "FormatStandIn.h"

#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <svccommon/SystemUtility.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace formattest;

// One end of a format: the formatter returns result and sets error, and msgType is what the last
// notice must carry.
struct Outcome {
    const char* name;
    int result;
    int error;
    int msgType;
};

class FormatOutcomes : public testing_support::TempRoot, public ::testing::WithParamInterface<Outcome> {};

TEST_P(FormatOutcomes, StartThenOutcomeAndTheThreadIsReleased) {
    const Outcome o = GetParam();
    // Filled on the format thread and read here without a lock, which holds only because the
    // reading comes after the thread has been released.
    std::vector<std::string> asked;
    DeviceService service([&asked, o](const _tagDeviceInfo& d, int& error) {
        asked.push_back(std::string(d.devicePath.begin(), d.devicePath.end()));
        error = o.error;
        return o.result;
    });
    _tagDeviceInfo device;
    device.devicePath = L"/dev/disk/by-id/usb-Stick-0:0";
    service.startDeviceFormatThread(3, device);
    ASSERT_TRUE(waitUntil([&] { return service.released(); }));
    auto n = service.seen();
    ASSERT_EQ(2u, n.size());
    EXPECT_EQ(0, n[0].msgType);
    EXPECT_FLOAT_EQ(0.0f, n[0].progress);
    EXPECT_EQ(o.msgType, n[1].msgType);
    EXPECT_FLOAT_EQ(1.0f, n[1].progress);
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ("/dev/disk/by-id/usb-Stick-0:0", asked[0]);
}

// Each row pairs the formatter's result with its error: -2 with error 2 ends in message 13, EROFS
// in 3, EIO in 16. Success gives 0, the same type as the starting notice, so progress 1 tells the
// two apart.
INSTANTIATE_TEST_SUITE_P(Files, FormatOutcomes,
                         ::testing::Values(Outcome{"Formatted", 0, 0, 0}, Outcome{"DeviceGone", -2, 2, 13},
                                           Outcome{"WriteProtected", -EROFS, EROFS, 3},
                                           Outcome{"OtherFailure", -EIO, EIO, 16}),
                         [](const ::testing::TestParamInfo<Outcome>& i) {
                             return std::string(i.param.name);
                         });

using FormatThread = testing_support::TempRoot;

TEST_F(FormatThread, WithoutAServiceNothingIsFormatted) {
    bool called = false;
    auto thread = std::make_shared<FileFormatThread>([&called](const _tagDeviceInfo&, int&) {
        called = true;
        return 0;
    });
    thread->startThread(1, _tagDeviceInfo{});
    ASSERT_TRUE(waitUntil([&] { return !thread->isRunning(); }));
    thread.reset();
    EXPECT_FALSE(called);
}

TEST_F(FormatThread, ASecondRequestWhileFormattingIsAnsweredBusy) {
    // Declared before the service, so it is destroyed after it: the formatter reads the flag until
    // the thread is done.
    std::atomic<bool> go{false};
    DeviceService service([&go](const _tagDeviceInfo&, int&) {
        waitUntil([&] { return go.load(); });
        return 0;
    });
    service.startDeviceFormatThread(1, _tagDeviceInfo{});
    // The starting notice shows that the first job is under way, and go still being false keeps it
    // there for the requests below.
    ASSERT_TRUE(waitUntil([&] { return !service.seen().empty(); }));
    // Asked for the client that started the format, cancelOption answers 10 and the job goes on;
    // for client 2 it answers 0.
    EXPECT_EQ(10, service.cancelOption(1));
    EXPECT_EQ(0, service.cancelOption(2));
    service.startDeviceFormatThread(2, _tagDeviceInfo{});
    go = true;
    ASSERT_TRUE(waitUntil([&] { return service.released(); }));
    auto n = service.seen();
    // Start, busy, end: the busy answer stands in the middle because the formatter is released
    // only after the second request.
    ASSERT_EQ(3u, n.size());
    EXPECT_EQ(FileManagerDefine::MSG_TYPE_JOB_BUSY, n[1].msgType);
}

} // namespace
