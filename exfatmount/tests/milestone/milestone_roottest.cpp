// The back-end mounts an exFAT stick through exfatmount, as root: a loop device with a
// /dev/disk/by-id/usb-... link and the built daemon at libj4sys's fixed /usr/bin/exfatmount (an
// overlay), both in a private mount and network namespace made first, before any thread. The
// removable-device service lists and mounts the stick, the file manager exports a recording onto it,
// the service unmounts it; fsck.exfat and exfat_read.py check the stick afterwards.
#include "DeviceRoot.h"
#include "LibraryFixtures.h"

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
using filestest::narrow;
using filestest::wide;
using namespace FileManagerDefine;
using DeviceInfo = FileManagerDefine::_tagDeviceInfo;

// Gives back the command's standard output without trailing newlines and spaces; error output
// needs 2>&1 in the command. The status is the raw one of pclose, where an exit code of 1 reads as
// 256, so callers compare it with 0 only. It is -1 when the command could not be started.
std::string sh(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    char buf[512];
    while (p && fgets(buf, sizeof buf, p))
        out += buf;
    int st = p ? pclose(p) : -1;
    if (status)
        *status = st;
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

// The mount namespace and the stick are set up before the fixture's threads start: a process with
// threads cannot leave its mount namespace.
class Milestone : public filestest::LibraryRoot {
protected:
    // gtest runs TearDown after a skip or a fatal failure here too, so each step records what it
    // made in a member before the next one can fail.
    void SetUp() override {
        if (geteuid() != 0)
            GTEST_SKIP() << "requires root: loop devices, FUSE and mount namespaces";
        if (access("/dev/loop-control", F_OK) != 0 || access("/dev/fuse", R_OK | W_OK) != 0)
            GTEST_SKIP() << "requires root: /dev/loop-control and /dev/fuse";
        std::string tmpl = (fs::temp_directory_path() / "milestone.XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(tmpl.data()));
        work = tmpl;
        // The lock makes runs that share the host's loop devices and /dev/disk take turns. It
        // belongs to the open file, so without O_CLOEXEC a daemon started by the test would
        // inherit it and could keep it after the test has ended.
        lock = open("/run/lock/orvanta-usb-roottest.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(lock, 0) << strerror(errno);
        while (flock(lock, LOCK_EX) != 0 && errno == EINTR) {
        }
        // Mount points are needed before the tmpfs can go over them, and only folders made here
        // are noted for removal. Each goes to the front of the list, so by-id comes before disk:
        // rmdir takes only empty folders.
        for (fs::path p : {fs::path("/dev/disk"), fs::path("/dev/disk/by-id")})
            if (!fs::exists(p) && fs::create_directory(p))
                created.insert(created.begin(), p);
        if (unshare(CLONE_NEWNS | CLONE_NEWNET) != 0)
            GTEST_SKIP() << "requires root: unshare: " << strerror(errno);
        // Where the host's mounts are shared, a new namespace still passes its mounts back to
        // them. Making the whole tree private first keeps the mounts below inside this process and
        // its children.
        ASSERT_EQ(0, mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr)) << strerror(errno);
        // The empty tmpfs hides the host's own links, so the stick is the one device the service
        // can find there; the test counts on a list of exactly one.
        ASSERT_EQ(0, mount("byid", "/dev/disk/by-id", "tmpfs", 0, "mode=0755")) << strerror(errno);
        // The built daemon where libj4sys starts it.
        fs::create_directories(work / "ovl");
        // Overlayfs wants its upper and work folders on one filesystem, and cannot use just any
        // filesystem for them. A tmpfs of their own meets both needs wherever the temporary folder
        // lies.
        ASSERT_EQ(0, mount("ovl", (work / "ovl").c_str(), "tmpfs", 0, nullptr)) << strerror(errno);
        fs::create_directories(work / "ovl/up");
        fs::create_directories(work / "ovl/work");
        const std::string opts = "lowerdir=/usr/bin,upperdir=" + (work / "ovl/up").string() +
                                 ",workdir=" + (work / "ovl/work").string();
        if (mount("overlay", "/usr/bin", "overlay", 0, opts.c_str()) != 0)
            GTEST_SKIP() << "requires root: overlay over /usr/bin: " << strerror(errno);
        // The copy lands in the overlay's upper folder, so the host's /usr/bin is left as it was.
        fs::copy_file(EXFATMOUNT_BIN, "/usr/bin/exfatmount", fs::copy_options::overwrite_existing);
        // The stick: 64 MiB of exFAT on a loop device with its by-id link.
        image = work / "stick.img";
        { std::ofstream(image, std::ios::binary); }
        // The file is extended without writing data, so it takes up room only as the stick is
        // filled.
        fs::resize_file(image, 64ull << 20);
        loop = sh("losetup --find --show " + image.string());
        ASSERT_EQ(0u, loop.rfind("/dev/loop", 0)) << loop;
        int st;
        std::string out = sh("mkfs.exfat -L STICK " + loop + " 2>&1", &st);
        ASSERT_EQ(0, st) << out;
        byId = "/dev/disk/by-id/usb-Orvanta_ExfatStick_0089-0:0";
        fs::create_symlink(loop, byId);
        ready = true;
        // Last, because it starts threads: unshare has to be called before that, and the library
        // should find the stick and the daemon in place.
        filestest::LibraryRoot::SetUp();
    }
    void TearDown() override {
        if (ready) {
            filestest::LibraryRoot::TearDown();
            const std::string media = narrow(RemoteDeviceController::systemEnvironment().mountDirectory);
            // The mount is still there only when a step failed before the unmount. The lazy
            // umount2 follows for a mount that fusermount could not remove, for instance because a
            // file on it is open.
            if (!sh("findmnt -n " + media).empty()) {
                sh("fusermount -u " + media);
                umount2(media.c_str(), MNT_DETACH);
            }
            // A daemon left behind by a failed step ends with its mount.
            for (auto& e : fs::directory_iterator("/proc")) {
                const std::string pid = e.path().filename().string();
                if (pid.find_first_not_of("0123456789") != std::string::npos)
                    continue;
                std::ifstream in(e.path() / "cmdline", std::ios::binary);
                // The arguments in cmdline are separated by zero bytes, which the string keeps, so
                // the search for the mount folder covers them all. Processes are not in a
                // namespace of their own here: program and folder must both match before a signal
                // is sent, or another mount's daemon could be hit.
                std::string cmd((std::istreambuf_iterator<char>(in)), {});
                if (cmd.rfind("/usr/bin/exfatmount", 0) == 0 && cmd.find(media) != std::string::npos)
                    kill(std::stoi(pid), SIGTERM);
            }
            sh("losetup -d " + loop);
        }
        // The overlay and its tmpfs inside the work folder go first, or the folder cannot be removed.
        if (!work.empty()) {
            // The overlay goes before the tmpfs that holds its upper and work folders.
            umount2("/usr/bin", MNT_DETACH);
            umount2((work / "ovl").c_str(), MNT_DETACH);
        }
        for (auto& p : created)
            rmdir(p.c_str());
        if (lock >= 0)
            close(lock);
        if (!work.empty()) {
            std::error_code ec;
            // The error code form does not throw, so a folder that cannot be removed does not turn
            // into a failure of the test.
            fs::remove_all(work, ec);
        }
    }

    // The tools run straight from the library, as on the box: the temporary root's command-service
    // double would only journal them.
    template <typename F> auto direct(F f) {
        // The values are copied because the pointers from getenv need not outlive the changes to
        // the environment below. A variable that was not set before is left unset, not set to an
        // empty string.
        const char* root = getenv("QV_ROOT");
        const std::string saved = root ? root : "";
        const char* nf = getenv("J4SYS_NO_FALLBACK");
        const std::string savedNf = nf ? nf : "";
        unsetenv("QV_ROOT");
        unsetenv("J4SYS_NO_FALLBACK");
        auto r = f();
        if (root)
            setenv("QV_ROOT", saved.c_str(), 1);
        if (nf)
            setenv("J4SYS_NO_FALLBACK", savedNf.c_str(), 1);
        return r;
    }

    fs::path work, image;
    std::string loop, byId;
    int lock = -1;
    // True once the loop device and its link exist. Until then TearDown leaves out the library's
    // fixture, the mount and the loop device, and removes only the folders, the overlay and the
    // lock.
    bool ready = false;
    std::vector<fs::path> created;
};

TEST_F(Milestone, TheBackEndMountsAnExfatStickExportsARecordingAndUnmountsIt) {
    // A recording of the library.
    const std::string clipPath =
        clip(&IPathManagerEx::getMXFsPath, "take1", ".mxf", 3 * FileExportThread::kStepBytes + 4321);
    auto* files = &addPanel();

    auto env = RemoteDeviceController::systemEnvironment();
    // The original functions are copied out before env's members are replaced, and the lambdas
    // hold the copies. Calling env.mount from inside its own replacement would recurse without
    // end.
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
    // Here and below, at() throws when the expected answer has not arrived, so the test fails at
    // this line and does not read past the end of the list.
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
    // The service's result alone does not tell which driver answered. The kernel's mount table
    // does: the kernel's own exFAT driver would show as exfat, without the fuse prefix.
    EXPECT_EQ("fuse.exfatmount", sh("findmnt -n -o FSTYPE " + media));

    // The file manager exports the recording onto the stick.
    reloadLibraries();
    // The test reaches the service only through onWorker. The lambda fills ids by reference and
    // the next line reads it, which relies on onWorker returning after the lambda has run.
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
            // gtest evaluates the message only when the assertion fails, so the reports, notices
            // and log lines are gathered just for a timeout. The error code lets the search go on
            // without a log folder.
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
    // The notice of 100 percent can come while the export thread is still finishing. A file it
    // holds open on the stick would make the unmount fail as busy, so the test waits for the
    // thread too.
    ASSERT_TRUE(filestest::waitUntil([&] {
        bool done = false;
        onWorker([&] {
            auto t = service->heldExportThread();
            done = t == nullptr || !t->isRunning();
        });
        return done;
    }));
    std::string onStick;
    // The export chooses the folder on the stick, so the copy is looked for by its extension.
    for (auto& e : fs::recursive_directory_iterator(media))
        if (e.is_regular_file() && e.path().extension() == ".mxf")
            onStick = e.path().string();
    ASSERT_FALSE(onStick.empty());
    int st;
    sh("cmp -s '" + clipPath + "' '" + onStick + "'", &st);
    EXPECT_EQ(0, st);
    // The leading slash stays: with a mount folder /m and a copy at /m/a/take1.mxf this is
    // /a/take1.mxf, the form the tree listing is searched for below.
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
    // The script reads the image file itself, with neither the daemon nor a mount in between, so
    // it shows what reached the medium.
    std::string tree = sh(std::string(EXFAT_PYTHON3) + " " + EXFAT_READ_PY + " tree " + image.string());
    std::string md5 = sh("md5sum '" + clipPath + "' | cut -c1-32");
    // One line of the listing must hold path, F for a file, size and md5 together. For a copy of
    // 10 bytes at /a/take1.mxf that is /a/take1.mxf|F|10| and the 32 digits of the sum.
    EXPECT_NE(std::string::npos,
              tree.find(relative + "|F|" + std::to_string(fs::file_size(clipPath)) + "|" + md5))
        << tree;

    // Mounted read-only, the stick refuses writes.
    m.writable = false;
    // The same request as before with only writable changed. Answers collect in the panel's lists,
    // so this mount's result is the second one, at index 1.
    devices.mountUFD(m);
    ASSERT_EQ(0, panel.seen(panel.mounts).at(1).result);
    EXPECT_EQ("fuse.exfatmount", sh("findmnt -n -o FSTYPE " + media));
    errno = 0;
    int fd = open((media + "/new.txt").c_str(), O_CREAT | O_WRONLY, 0644);
    // errno is kept before close and the assertions, which may change it. The code matters as well
    // as the refusal: another error, such as a missing folder, would also make open fail.
    int e = errno;
    if (fd >= 0)
        close(fd);
    EXPECT_LT(fd, 0);
    EXPECT_EQ(EROFS, e);
    devices.unmount(u);
    EXPECT_EQ(0, panel.seen(panel.unmounts).at(1).result);
}

} // namespace
