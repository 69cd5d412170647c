// The format thread on a real device, as root: a loop device with a /dev/disk/by-id link in a private
// mount namespace, formatted through the system utility library and read back with blkid and
// fsck.vfat; a by-id path that is gone gives the device-gone message.
#include "FormatStandIn.h"
#include <fixtures/files/LoopRoot.h>

#include <j4sys.h>
#include <svccommon/SystemUtility.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

using namespace formattest;
using looproot::run;
namespace fs = std::filesystem;

class LoopFormat : public looproot::LoopRoot {};

TEST_F(LoopFormat, AStickIsFormattedFatAndReadsBackClean) {
    const std::string link = attach("usb-Orvanta_Format_0001-0:0");
    ASSERT_FALSE(link.empty());
    DeviceService service(FileFormatThread::systemFormatter());
    _tagDeviceInfo device;
    device.devicePath = std::wstring(link.begin(), link.end());
    device.deviceName = L"Orvanta_Format_0001-0:0";
    service.startDeviceFormatThread(1, device);
    ASSERT_TRUE(waitUntil([&] { return service.released(); }));
    auto n = service.seen();
    ASSERT_EQ(2u, n.size());
    EXPECT_EQ(0, n[1].msgType);
    EXPECT_EQ("vfat", run("blkid -p -o value -s TYPE " + loop));
    int status = -1;
    run("fsck.vfat -n " + loop + " 2>&1", &status);
    EXPECT_EQ(0, status);
}

TEST_F(LoopFormat, ADevicePathThatVanishedGivesDeviceGone) {
    DeviceService service(FileFormatThread::systemFormatter());
    _tagDeviceInfo device;
    device.devicePath = L"/dev/disk/by-id/usb-Orvanta_Gone_0002-0:0";
    device.deviceName = L"Orvanta_Gone_0002-0:0";
    service.startDeviceFormatThread(1, device);
    ASSERT_TRUE(waitUntil([&] { return service.released(); }));
    auto n = service.seen();
    ASSERT_EQ(2u, n.size());
    EXPECT_EQ(13, n[1].msgType);
}

} // namespace
