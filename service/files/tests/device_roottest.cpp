// The removable-device service on real devices, as root: loop devices with /dev/disk/by-id links in a
// private mount namespace, listed through libblkid, mounted and measured through the system utility
// library, formatted and read back with blkid and fsck.fat; the kernel here cannot mount vfat.
#include <fixtures/files/DeviceRoot.h>
#include <fixtures/files/LoopRoot.h>

#include <sys/statvfs.h>

namespace {

using namespace devicetest;
using looproot::run;

// Drives a RemoteDeviceController against loop devices and checks its replies against what the
// system's own tools report. A test makes an image, links its device into the by-id folder, joins
// a Panel to the service, sends requests and reads the answers that the panel has recorded.
// Replies are read as soon as the request returns, except for the format, which runs on its own
// thread and has to be waited for. The tests ask for a device list before they mount or format.
// Loop devices entered in loops and folders entered in mounted are released by the base fixture's
// TearDown.
class LoopDevices : public looproot::LoopRoot {
protected:
    void SetUp() override {
        LoopRoot::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function. Without
        // this check the code would go on with an empty work path and create "media" in the
        // current folder.
        if (IsSkipped() || HasFatalFailure())
            return;
        media = work / "media";
        fs::create_directories(media);
    }
    // The system's own environment, with the mount point in the test's folder.
    RemoteDeviceController::Environment system() {
        // Only the mount folder is replaced. The service still calls it /media in its replies, so
        // the tests compare paths with /media but inspect the real mount through media.
        auto env = RemoteDeviceController::systemEnvironment();
        env.mountDirectory = media.wstring();
        return env;
    }
    static _tagDeviceMount mountOf(int client, const std::string& uuid, bool writable) {
        _tagDeviceMount m;
        m.clientID = client;
        m.deviceUUID = wide(uuid);
        m.writable = writable;
        return m;
    }
    // Earlier answers stay in the panel's list, so the last one belongs to this request. The panel
    // must have joined the service before.
    std::wstring currentPath(RemoteDeviceController& s, Panel& p) {
        s.getCurrentMountPath(p.id);
        return p.seen(p.currentPaths).back().mountPath;
    }

    // The real folder behind the service's /media; it lies in work and goes away with it.
    fs::path media;
};

// The base fixture's tmpfs hides the host's by-id links, so the list is empty even on a machine
// with sticks plugged in.
TEST_F(LoopDevices, WithoutDevicesTheListIsEmpty) {
    RemoteDeviceController service(system());
    Panel panel;
    panel.join(service);
    service.getDeviceList(panel.id);
    auto l = panel.seen(panel.lists).at(0);
    EXPECT_EQ(0, l.num);
    EXPECT_TRUE(l.deviceList.empty());
}

TEST_F(LoopDevices, AStickWithOnePartitionListsItsDiskAndPartition) {
    // The doubled backslashes leave \n for the shell's printf, which turns it into the line breaks
    // that sfdisk needs.
    const std::string disk = loopOver("stick.img", 64ull << 20, "label: dos\\nstart=2048, type=c\\n");
    ASSERT_FALSE(disk.empty());
    // The partition as a loop device of its own over the image (no partition nodes in a container).
    const std::string part =
        run("losetup --find --show --offset " + std::to_string(2048 * 512) + " --sizelimit " +
            std::to_string(63ull << 20) + " " + (work / "stick.img").string());
    // The partition starts at sector 2048, which is 2048 * 512 = 1048576 bytes or 1 MiB, so 63 MiB
    // of the 64 MiB image remain for it.
    ASSERT_EQ(0u, part.rfind("/dev/loop", 0)) << part;
    // This device was not made by loopOver(), so it has to be entered here to be detached at the
    // end.
    loops.push_back(part);
    ASSERT_EQ("", run("mkfs.fat " + part + " >/dev/null 2>&1 && echo -n"));
    link(disk, "usb-Orvanta_Stick_0003-0:0");
    link(part, "usb-Orvanta_Stick_0003-0:0-part1");
    RemoteDeviceController service(system());
    Panel panel;
    panel.join(service);
    service.getDeviceList(panel.id);
    auto l = panel.seen(panel.lists).at(0);
    // The whole disk comes first and is not mountable, as it holds a partition table; the file
    // system is on the second entry.
    ASSERT_EQ(2, l.num);
    EXPECT_EQ(L"/dev/disk/by-id/usb-Orvanta_Stick_0003-0:0", l.deviceList[0].devicePath);
    EXPECT_EQ(L"dospart", l.deviceList[0].fsType);
    EXPECT_EQ(0, l.deviceList[0].mountable);
    EXPECT_EQ(L"/dev/disk/by-id/usb-Orvanta_Stick_0003-0:0-part1", l.deviceList[1].devicePath);
    EXPECT_EQ(L"vfat", l.deviceList[1].fsType);
    EXPECT_EQ(1, l.deviceList[1].mountable);
}

TEST_F(LoopDevices, AFormatReportsStartAndEndAndLeavesACleanFat) {
    const std::string dev = loopOver("stick.img", 64ull << 20);
    ASSERT_FALSE(dev.empty());
    const std::string uuid = link(dev, "usb-Orvanta_Format_0004-0:0");
    // The real format, held at its start until the test has asked twice more.
    std::atomic<bool> go{false};
    // The format thread reads go by reference, so it is declared before the service and outlives
    // it.
    auto env = system();
    env.makeFormatThread = [&go] {
        auto real = FileFormatThread::systemFormatter();
        return std::make_shared<FileFormatThread>([&go, real](const DeviceInfo& d, int& error) {
            waitUntil([&go] { return go.load(); });
            return real(d, error);
        });
    };
    RemoteDeviceController service(env);
    Panel a, b;
    a.join(service);
    b.join(service);
    service.getFormatDeviceList(a.id);
    _tagDeviceFormat f;
    f.clientID = a.id;
    f.deviceUUID = wide(uuid);
    service.deviceFormat(f);
    // The start notice shows that the format is under way; only then does the second request meet
    // a running job.
    ASSERT_TRUE(waitUntil([&] { return a.seen(a.formats).size() == 1; }));
    f.clientID = b.id;
    service.deviceFormat(f);
    service.cancelOption(a.id);
    service.cancelOption(b.id);
    go = true;
    // Three notices reach the first panel: the start, type 11 while the format is held, and the
    // end. Setting go only after the other requests fixes that order.
    ASSERT_TRUE(waitUntil([&] { return a.seen(a.formats).size() == 3; }));
    auto n = a.seen(a.formats);
    EXPECT_EQ((std::vector<int>{0, 11, 0}), (std::vector<int>{n[0].msgType, n[1].msgType, n[2].msgType}));
    EXPECT_EQ(0.0f, n[0].progress);
    EXPECT_EQ(1.0f, n[2].progress);
    // The cancel gets 10 for the client that started the format and 0 for the other. It does not
    // stop the work, since the end notice still arrives with progress 1.
    EXPECT_EQ(10, a.seen(a.cancels).at(0).msgType);
    EXPECT_EQ(0, b.seen(b.cancels).at(0).msgType);
    // With -p blkid probes the device itself instead of answering from its cache.
    EXPECT_EQ("vfat", run("blkid -p -o value -s TYPE " + dev));
    // run() hands back the raw status of pclose, which is 0 only if fsck.fat exits with 0; -n
    // keeps the check from writing.
    int status = -1;
    run("fsck.fat -n " + dev + " 2>&1", &status);
    EXPECT_EQ(0, status);
}

TEST_F(LoopDevices, AnExt4MountedReadOnlyIsMeasuredAsStatvfsSaysAndUnmounted) {
    const std::string dev = loopOver("ext4.img", 32ull << 20);
    ASSERT_FALSE(dev.empty());
    ASSERT_EQ("", run("mkfs.ext4 -q -F " + dev + " >/dev/null 2>&1 && echo -n"));
    const std::string uuid = link(dev, "usb-Orvanta_Ext4_0005-0:0");
    RemoteDeviceController service(system());
    Panel panel;
    panel.join(service);
    service.getDeviceList(panel.id);
    ASSERT_EQ(1, panel.seen(panel.lists).at(0).num);
    service.mountUFD(mountOf(panel.id, uuid, false));
    // Entered before the checks, so that a failed one does not leave the folder mounted. After a
    // normal unmount the extra attempt in TearDown fails without effect.
    mounted.push_back(media.string());
    auto m = panel.seen(panel.mounts).at(0);
    ASSERT_EQ(0, m.result);
    EXPECT_EQ(L"/media", m.mountPath);
    EXPECT_EQ(L"/media", currentPath(service, panel));
    EXPECT_EQ("ro", run("findmnt -n -o OPTIONS " + media.string() + " | cut -d, -f1"));

    _tagDeviceDiskInParam in;
    in.clientID = panel.id;
    in.deviceUUID = wide(uuid);
    service.getDeviceRemainDisk(in);
    auto space = panel.seen(panel.deviceSpace).at(0);
    struct statvfs st;
    ASSERT_EQ(0, statvfs(media.c_str(), &st));
    // Sizes are in units of 1000 bytes, not 1024: 1000 free blocks of 4096 bytes give 4096. The
    // tolerance is one block plus one unit, here 5.096.
    const double freeK = double(st.f_bfree) * st.f_frsize / 1000.0;
    const double totalK = double(st.f_blocks) * st.f_frsize / 1000.0;
    const double block = st.f_frsize / 1000.0;
    EXPECT_NEAR(freeK, space.remainDiskSize, block + 1);
    // usedDiskPercent is a fraction from 0 to 1: with three quarters free it is 0.25.
    EXPECT_NEAR((totalK - freeK) / totalK, space.usedDiskPercent, 0.01);

    _tagDeviceUnmount u;
    u.clientID = panel.id;
    // The request names the path as the service reported it, not the real folder.
    u.path = L"/media";
    service.unmount(u);
    EXPECT_EQ(0, panel.seen(panel.unmounts).at(0).result);
    EXPECT_EQ("", run("findmnt -n " + media.string()));
    EXPECT_EQ(L"", currentPath(service, panel));
}

// A reader of another process that lets go of the device a moment after the unmount request (as the
// media service's discoverer does after its reply): the unmount waits for it instead of leaving the
// device mounted behind a busy answer.
TEST_F(LoopDevices, AnUnmountWaitsForAReaderThatLetsGoAMomentLater) {
    const std::string dev = loopOver("busy.img", 32ull << 20);
    ASSERT_FALSE(dev.empty());
    ASSERT_EQ("", run("mkfs.ext4 -q -F " + dev + " >/dev/null 2>&1 && echo -n"));
    const std::string uuid = link(dev, "usb-Orvanta_Busy_0007-0:0");
    RemoteDeviceController service(system());
    Panel panel;
    panel.join(service);
    service.getDeviceList(panel.id);
    service.mountUFD(mountOf(panel.id, uuid, false));
    mounted.push_back(media.string());
    // Without a real mount the reader below would sit in a plain folder and hold no device.
    ASSERT_EQ(0, panel.seen(panel.mounts).at(0).result);
    // A process whose working folder is on the device for the next 600 ms.
    run("cd " + media.string() + " && (sleep 0.6 </dev/null >/dev/null 2>&1 &)");
    // The sleep inherits the working folder and runs in the background with its streams on
    // /dev/null, so run() returns at once while the mount is still busy.
    _tagDeviceUnmount u;
    u.clientID = panel.id;
    u.path = L"/media";
    service.unmount(u);
    EXPECT_EQ(0, panel.seen(panel.unmounts).at(0).result);
    EXPECT_EQ("", run("findmnt -n " + media.string()));
}

TEST_F(LoopDevices, AFatMountFailsHereAnd16LeavesNoCurrentPath) {
    // The test needs the mount to fail, so it only makes sense where the kernel does not list
    // vfat.
    if (run("grep -w vfat /proc/filesystems") != "")
        GTEST_SKIP() << "this kernel mounts vfat";
    const std::string dev = loopOver("fat.img", 16ull << 20);
    ASSERT_FALSE(dev.empty());
    ASSERT_EQ("", run("mkfs.fat " + dev + " >/dev/null 2>&1 && echo -n"));
    const std::string uuid = link(dev, "usb-Orvanta_Fat_0006-0:0");
    RemoteDeviceController service(system());
    Panel panel;
    panel.join(service);
    service.getDeviceList(panel.id);
    service.mountUFD(mountOf(panel.id, uuid, true));
    auto m = panel.seen(panel.mounts).at(0);
    // A failed mount still names /media in its reply, so a client has to go by the result; the
    // current path stays empty.
    EXPECT_EQ(16, m.result);
    EXPECT_EQ(L"/media", m.mountPath);
    EXPECT_EQ(L"", currentPath(service, panel));
    EXPECT_EQ("", run("findmnt -n " + media.string()));
}

} // namespace
