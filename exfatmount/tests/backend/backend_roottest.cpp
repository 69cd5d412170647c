// The back-end mounts an exFAT stick through exfatmount, as root: a loop device with a
// /dev/disk/by-id/usb-... link and the built daemon at libj4sys's fixed /usr/bin/exfatmount (an
// overlay), both in a private mount and network namespace made first, before any thread. The
// removable-device service lists and mounts the stick, the file manager exports a recording onto it,
// the service unmounts it; fsck.exfat and exfat_read.py check the stick afterwards.
#include <fixtures/files/DeviceRoot.h>
#include "ExfatStickRoot.h"
#include <fixtures/files/LibraryFixtures.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using exfatstick::sh;
using filestest::narrow;
using filestest::wide;
using namespace FileManagerDefine;
using DeviceInfo = FileManagerDefine::_tagDeviceInfo;

// The mount namespace and the stick are set up before the fixture's threads start: a process with
// threads cannot leave its mount namespace.
class BackEndStick : public filestest::LibraryRoot, protected exfatstick::StickRoot {
protected:
    void SetUp() override {
        makeStick("backend");
        if (IsSkipped() || HasFatalFailure())
            return;
        filestest::LibraryRoot::SetUp();
    }
    void TearDown() override {
        if (ready)
            filestest::LibraryRoot::TearDown();
        releaseStick(ready ? narrow(RemoteDeviceController::systemEnvironment().mountDirectory)
                           : std::string());
    }
};

TEST_F(BackEndStick, TheBackEndMountsAnExfatStickExportsARecordingAndUnmountsIt) {
    // A recording of the library.
    const std::string clipPath =
        clip(&IPathManagerEx::getMXFsPath, "take1", ".mxf", 3 * FileExportThread::kStepBytes + 4321);
    auto* files = &addPanel();

    auto env = RemoteDeviceController::systemEnvironment();
    auto mountFn = env.mount;
    auto umountFn = env.umount;
    env.mount = [&, mountFn](const DeviceInfo& d, bool writable) {
        return direct([&] { return mountFn(d, writable); });
    };
    env.umount = [&, umountFn](const std::wstring& dir) { return direct([&] { return umountFn(dir); }); };
    const std::string media = narrow(env.mountDirectory);
    fs::create_directories(media);
    RemoteDeviceController devices(env);
    devicetest::Panel panel;
    panel.join(devices);
    devices.getDeviceList(panel.id);
    auto l = panel.seen(panel.lists).at(0);
    ASSERT_EQ(1, l.num);
    EXPECT_EQ(wide(byId), l.deviceList[0].devicePath);
    EXPECT_EQ(L"exfat", l.deviceList[0].fsType);
    EXPECT_EQ(1, l.deviceList[0].mountable);

    _tagDeviceMount m;
    m.clientID = panel.id;
    m.deviceUUID = wide(byId);
    m.writable = true;
    devices.mountUFD(m);
    ASSERT_EQ(0, panel.seen(panel.mounts).at(0).result);
    EXPECT_EQ("fuse.exfatmount", sh("findmnt -n -o FSTYPE " + media));

    // The file manager exports the recording onto the stick.
    reloadLibraries();
    std::vector<int> ids;
    onWorker([&] {
        service->initializeRecodingList(files->clientID);
        for (auto& e : service->list(INFO_TYPE_RECORDING))
            ids.push_back(e.first);
    });
    ASSERT_EQ(1u, ids.size());
    onWorker([&] {
        _tagExportParam param;
        param.clientID = files->clientID;
        param.num = 1;
        param.exportList = ids;
        param.exportPath = wide(media);
        param.deviceUUID = wide(byId);
        service->exportRecording(param);
    });
    ASSERT_TRUE(filestest::waitUntil([&] {
        auto n = files->exportNotices();
        return !n.empty() && n.back().percent == 1.0f;
    })) <<
        [&] {
            std::string why;
            for (auto& e : files->errorReports())
                why += e.first + " error " + std::to_string(e.second.msgType) + " " +
                       narrow(e.second.wstrName) + "\n";
            for (auto& n : files->exportNotices())
                why += "notice " + std::to_string(n.percent) + "\n";
            std::error_code ec;
            for (auto& e : fs::recursive_directory_iterator(tempRoot.root() / "var/log", ec))
                if (e.is_regular_file())
                    why += sh("grep -i export '" + e.path().string() + "' | tail -20") + "\n";
            return why;
        }();
    ASSERT_TRUE(filestest::waitUntil([&] {
        bool done = false;
        onWorker([&] {
            auto t = service->heldExportThread();
            done = t == nullptr || !t->isRunning();
        });
        return done;
    }));
    std::string onStick;
    for (auto& e : fs::recursive_directory_iterator(media))
        if (e.is_regular_file() && e.path().extension() == ".mxf")
            onStick = e.path().string();
    ASSERT_FALSE(onStick.empty());
    int st;
    sh("cmp -s '" + clipPath + "' '" + onStick + "'", &st);
    EXPECT_EQ(0, st);
    const std::string relative = onStick.substr(media.size());

    _tagDeviceUnmount u;
    u.clientID = panel.id;
    u.path = L"/media";
    devices.unmount(u);
    EXPECT_EQ(0, panel.seen(panel.unmounts).at(0).result);
    ASSERT_TRUE(filestest::waitUntil([&] { return sh("findmnt -n " + media).empty(); }));
    // The daemon has let go of the device once nothing holds it any more.
    ASSERT_TRUE(filestest::waitUntil([&] { return sh("fuser " + loop + " 2>/dev/null").empty(); }));

    std::string out = sh("fsck.exfat -n " + loop + " 2>&1", &st);
    EXPECT_EQ(0, st) << out;
    std::string tree = sh(std::string(EXFAT_PYTHON3) + " " + EXFAT_READ_PY + " tree " + image.string());
    std::string md5 = sh("md5sum '" + clipPath + "' | cut -c1-32");
    EXPECT_NE(std::string::npos,
              tree.find(relative + "|F|" + std::to_string(fs::file_size(clipPath)) + "|" + md5))
        << tree;

    // Mounted read-only, the stick refuses writes.
    m.writable = false;
    devices.mountUFD(m);
    ASSERT_EQ(0, panel.seen(panel.mounts).at(1).result);
    EXPECT_EQ("fuse.exfatmount", sh("findmnt -n -o FSTYPE " + media));
    errno = 0;
    int fd = open((media + "/new.txt").c_str(), O_CREAT | O_WRONLY, 0644);
    int e = errno;
    if (fd >= 0)
        close(fd);
    EXPECT_LT(fd, 0);
    EXPECT_EQ(EROFS, e);
    devices.unmount(u);
    EXPECT_EQ(0, panel.seen(panel.unmounts).at(1).result);
}

} // namespace
