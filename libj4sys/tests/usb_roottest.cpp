// USB storage on real block devices: disk images on loop devices with /dev/disk/by-id/usb-... links,
// inside a private mount and network namespace (the links live on a private tmpfs, and with no
// loopback the command service is unreachable, so the tools run through the library's direct
// shell fallback). Results are checked with blkid, fsck.fat, sfdisk and findmnt.
#include "ShellRead.h"
#include "UsbRecord.h"
#include "j4sys.h"
#include "j4sys_fs.h"
#include "j4sys_nap.h"
#include "j4sys_usb.h"
#include <j4sys_capture/LogCapture.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/loop.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool waitUntil(const std::function<bool()>& cond) {
    auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > guard)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::string trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
        s.pop_back();
    while (!s.empty() && s.front() == ' ')
        s.erase(0, 1);
    return s;
}

// One disk image on a loop device. The device is set to clear itself on its last close, and this
// object holds it open until it is destroyed, so it never outlives the test, even a crashed one.
class LoopDisk {
public:
    LoopDisk(const fs::path& image, long long bytes) {
        { std::ofstream(image, std::ios::binary); }
        fs::resize_file(image, static_cast<uintmax_t>(bytes));
        int backing = open(image.c_str(), O_RDWR | O_CLOEXEC);
        int ctl = open("/dev/loop-control", O_RDWR | O_CLOEXEC);
        for (int attempt = 0; attempt < 16 && fd_ < 0 && backing >= 0 && ctl >= 0; ++attempt) {
            int n = ioctl(ctl, LOOP_CTL_GET_FREE);
            if (n < 0)
                break;
            std::string dev = "/dev/loop" + std::to_string(n);
            if (!waitUntil([&] { return fs::exists(dev); }))
                break;
            int fd = open(dev.c_str(), O_RDWR | O_CLOEXEC);
            if (fd < 0)
                continue;
            loop_config cfg{};
            cfg.fd = static_cast<__u32>(backing);
            cfg.info.lo_flags = LO_FLAGS_AUTOCLEAR | LO_FLAGS_PARTSCAN;
            if (ioctl(fd, LOOP_CONFIGURE, &cfg) == 0) {
                fd_ = fd;
                name_ = "loop" + std::to_string(n);
            } else {
                close(fd); // taken by someone else in between: try the next free one
            }
        }
        if (ctl >= 0)
            close(ctl);
        if (backing >= 0)
            close(backing);
    }
    ~LoopDisk() {
        if (fd_ >= 0) {
            ioctl(fd_, LOOP_CLR_FD, 0);
            close(fd_);
        }
    }
    LoopDisk(const LoopDisk&) = delete;
    LoopDisk& operator=(const LoopDisk&) = delete;

    bool ok() const { return fd_ >= 0; }
    const std::string& name() const { return name_; }
    std::string dev() const { return "/dev/" + name_; }
    std::string part(int n) const { return dev() + "p" + std::to_string(n); }

private:
    int fd_ = -1;
    std::string name_;
};

} // namespace

class UsbDevices : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0)
            GTEST_SKIP() << "requires root: loop devices and mount namespaces";
        if (access("/dev/loop-control", F_OK) != 0)
            GTEST_SKIP() << "requires root: /dev/loop-control";
        saveEnv();
        oldCwd_ = fs::current_path();
        std::string tmpl = (fs::temp_directory_path() / "usbroot.XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(tmpl.data()));
        work_ = tmpl;

        // The by-id folder belongs to the device manager; where there is none, an empty folder is
        // made for the private tmpfs to sit on and removed again afterwards. Removing it would drop
        // the tmpfs of another run of these tests (in its own namespace) with it, so runs from
        // several build trees on one machine take turns.
        lock_ = open("/run/lock/orvanta-usb-roottest.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lock_ < 0)
            lock_ = open("/tmp/orvanta-usb-roottest.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(lock_, 0) << strerror(errno);
        while (flock(lock_, LOCK_EX) != 0 && errno == EINTR) {
        }
        for (fs::path p : {fs::path("/dev/disk"), fs::path("/dev/disk/by-id")})
            if (!fs::exists(p) && fs::create_directory(p))
                created_.insert(created_.begin(), p);
        mntNs_ = open("/proc/self/ns/mnt", O_RDONLY | O_CLOEXEC);
        netNs_ = open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
        ASSERT_GE(mntNs_, 0);
        ASSERT_GE(netNs_, 0);
        if (unshare(CLONE_NEWNS | CLONE_NEWNET) != 0)
            GTEST_SKIP() << "requires root: unshare(CLONE_NEWNS | CLONE_NEWNET): " << strerror(errno);
        inNs_ = true;
        ASSERT_EQ(0, mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr)) << strerror(errno);
        ASSERT_EQ(0, mount("byid", "/dev/disk/by-id", "tmpfs", 0, "mode=0755")) << strerror(errno);

        // the real host paths: no root, no live-state redirection, the direct fallback allowed
        unsetenv("QV_ROOT");
        unsetenv("J4SYS_NO_FALLBACK");
        unsetenv("J4SYS_LIVE_ROOT");
        unsetenv("J4SYS_SURROGATE_PORT");
        setenv("BLKID_FILE", (work_ / "blkid.tab").c_str(), 1);
        fs::current_path(work_);
        j4sys_exit();
        ASSERT_EQ(0, j4sys_init());
        ASSERT_EQ(0, j4sys_no_fallback());
        // The test makes the partition links itself: the pause for the device manager is skipped.
        j4sys_set_nap_hook([](const struct timespec*, void*) { return 0; }, nullptr);
    }

    void TearDown() override {
        j4sys_set_nap_hook(nullptr, nullptr);
        if (inNs_) {
            for (auto& m : mounted_)
                umount2(m.c_str(), MNT_DETACH);
        }
        disks_.clear();
        if (inNs_) {
            umount2("/dev/disk/by-id", MNT_DETACH);
            setns(netNs_, CLONE_NEWNET);
            setns(mntNs_, CLONE_NEWNS);
        }
        if (mntNs_ >= 0)
            close(mntNs_);
        if (netNs_ >= 0)
            close(netNs_);
        for (auto& p : created_)
            rmdir(p.c_str());
        if (lock_ >= 0)
            close(lock_);
        if (!work_.empty()) {
            fs::current_path(oldCwd_);
            std::error_code ec;
            fs::remove_all(work_, ec);
            restoreEnv();
            j4sys_exit();
        }
    }

    // A fresh disk of the given size with its by-id link. With withPart the "-part1" link is made
    // beside it, pointing where the device manager would point it once the partition exists.
    std::string attach(long long bytes, bool withPart = false,
                       const std::string& id = "usb-Orvanta_TestStick_0001-0:0") {
        disks_.push_back(std::make_unique<LoopDisk>(work_ / (id + ".img"), bytes));
        const LoopDisk& d = *disks_.back();
        if (!d.ok())
            return {};
        fs::create_symlink("../../" + d.name(), "/dev/disk/by-id/" + id);
        if (withPart)
            fs::create_symlink("../../" + d.name() + "p1", "/dev/disk/by-id/" + id + "-part1");
        return "/dev/disk/by-id/" + id;
    }
    const LoopDisk& disk() const { return *disks_.back(); }

    std::string mountDir(const std::string& name) {
        fs::path p = work_ / name;
        fs::create_directories(p);
        mounted_.push_back(p.string());
        return p.string();
    }

    static j4sys_usb record(const std::string& path, const std::string& type) {
        j4sys_usb u{};
        snprintf(u.path, sizeof u.path, "%s", path.c_str());
        snprintf(u.type, sizeof u.type, "%s", type.c_str());
        return u;
    }
    static std::string blkid(const std::string& dev, const std::string& tag) {
        return trim(shellread::run({"blkid", "-p", "-o", "value", "-s", tag, dev}));
    }
    static std::string findmnt(const std::string& dir, const std::string& cols) {
        return trim(shellread::run({"findmnt", "-n", "-o", cols, "--mountpoint", dir}));
    }
    static int status(const std::vector<std::string>& argv) {
        int st = -1;
        shellread::run(argv, &st);
        return st;
    }

    fs::path work_;
    std::vector<std::unique_ptr<LoopDisk>> disks_;

private:
    void saveEnv() {
        for (const char* n :
             {"QV_ROOT", "J4SYS_NO_FALLBACK", "J4SYS_LIVE_ROOT", "J4SYS_SURROGATE_PORT", "BLKID_FILE"}) {
            const char* v = getenv(n);
            saved_.push_back({n, v != nullptr, v ? v : ""});
        }
    }
    void restoreEnv() {
        for (auto& s : saved_) {
            if (s.had)
                setenv(s.name.c_str(), s.value.c_str(), 1);
            else
                unsetenv(s.name.c_str());
        }
    }
    struct Saved {
        std::string name;
        bool had;
        std::string value;
    };
    std::vector<Saved> saved_;
    std::vector<fs::path> created_;
    std::vector<std::string> mounted_;
    fs::path oldCwd_;
    int mntNs_ = -1, netNs_ = -1, lock_ = -1;
    bool inNs_ = false;
};

TEST_F(UsbDevices, SmallStickGetsFatOnTheWholeDeviceWhichThisKernelCannotMount) {
    std::string path = attach(256LL << 20);
    ASSERT_FALSE(path.empty()) << "no free loop device";
    j4sys_usb u = record(path, "vfat");
    ASSERT_EQ(0, j4sys_usb_format(&u));
    EXPECT_EQ("vfat", blkid(disk().dev(), "TYPE"));
    EXPECT_EQ("", blkid(disk().dev(), "PTTYPE"));
    EXPECT_EQ(0, status({"fsck.fat", "-n", disk().dev()}));

    j4sys_usb list[8];
    ASSERT_EQ(1, j4sys_usb_list(list, 8));
    EXPECT_EQ("Orvanta_TestStick_0001-0:0|vfat|1|0", describe(list[0]));
    EXPECT_EQ(256LL << 20, j4sys_get_devsize(path.c_str()));

    // no vfat in this kernel: the mount call's own error comes back, and nothing is mounted
    std::string dir = mountDir("usb");
    LogCapture log;
    EXPECT_EQ(-ENODEV, j4sys_usb_mount(&list[0], dir.c_str(), 1));
    EXPECT_TRUE(log.contains("mount(" + path + ", " + dir + ", vfat, 0x200000, utf8): "));
    EXPECT_EQ("", findmnt(dir, "FSTYPE"));
}

TEST_F(UsbDevices, LargeStickGetsAnMbrLabelThenItsPartitionIsReformattedAndMounted) {
    std::string path = attach(2LL << 30, true);
    ASSERT_FALSE(path.empty()) << "no free loop device";
    j4sys_usb u = record(path, "vfat");
    ASSERT_EQ(0, j4sys_usb_format(&u));
    ASSERT_TRUE(waitUntil([&] { return fs::exists(disk().part(1)); }));
    std::string table = shellread::run({"sfdisk", "-d", disk().dev()});
    EXPECT_NE(std::string::npos, table.find("label: dos")) << table;
    std::string version = blkid(disk().part(1), "VERSION");
    EXPECT_EQ("vfat", blkid(disk().part(1), "TYPE"));
    EXPECT_EQ(0, status({"fsck.fat", "-n", disk().part(1)}));
    // the partition id follows the FAT kind the builder chose
    std::string id = trim(shellread::run({"sfdisk", "--part-type", disk().dev(), "1"}));
    EXPECT_EQ(version == "FAT32" ? "c" : "e", id) << version;

    j4sys_usb list[8];
    ASSERT_EQ(2, j4sys_usb_list(list, 8));
    EXPECT_EQ("Orvanta_TestStick_0001-0:0|dospart|0|0", describe(list[0]));
    EXPECT_EQ("Orvanta_TestStick_0001-0:0-part1|vfat|1|1", describe(list[1]));

    // the partition record on its own: no new label, ext4 and the Linux partition id
    j4sys_usb part = list[1];
    snprintf(part.type, sizeof part.type, "ext4");
    LogCapture log;
    ASSERT_EQ(0, j4sys_usb_format(&part));
    EXPECT_TRUE(log.contains("Partition ID on '" + path + "-part1' is changed into 0" + id + " to 83."));
    EXPECT_EQ("83", trim(shellread::run({"sfdisk", "--part-type", disk().dev(), "1"})));
    // sfdisk has the kernel read the table again; the loop driver of these machines drops the
    // partitions on that without scanning them again, so they are added back as a disk's would be
    if (!fs::exists(disk().part(1)))
        status({"partx", "-a", disk().dev()});
    EXPECT_TRUE(waitUntil([&] { return blkid(disk().part(1), "TYPE") == "ext4"; }));
    EXPECT_EQ(0, status({"fsck.ext4", "-n", disk().part(1)}));

    ASSERT_EQ(2, j4sys_usb_list(list, 8));
    ASSERT_STREQ("ext4", list[1].type);
    std::string dir = mountDir("usb");
    ASSERT_EQ(0, j4sys_usb_mount(&list[1], dir.c_str(), 1));
    EXPECT_EQ("ext4", findmnt(dir, "FSTYPE"));
    EXPECT_EQ("rw", findmnt(dir, "OPTIONS").substr(0, 2));
    // the kernel lists the device by the link it was mounted with; either name finds it
    EXPECT_EQ(1, j4sys_fs_is_mounted((path + "-part1").c_str(), dir.c_str()));
    EXPECT_EQ(1, j4sys_fs_is_mounted(disk().part(1).c_str(), dir.c_str()));
    EXPECT_EQ(0, j4sys_fs_is_mounted(path.c_str(), dir.c_str()));
    char text[4096];
    ASSERT_GT(j4sys_fs_devname((dir + "/x").c_str(), text, sizeof text), 0);
    EXPECT_EQ(disk().part(1), text);
    ASSERT_GT(j4sys_fs_devname_byid((dir + "/x").c_str(), text, sizeof text), 0);
    EXPECT_EQ(path + "-part1", text);
    ASSERT_GT(j4sys_fs_type_path((dir + "/x").c_str(), text, sizeof text), 0);
    EXPECT_STREQ("ext4", text);
    int64_t size = j4sys_fs_size(dir.c_str());
    EXPECT_GT(size, 1LL << 30);
    EXPECT_LE(j4sys_fs_remain(dir.c_str()), size);

    // mounting it again on the same directory is a success that changes nothing
    log.clear();
    EXPECT_EQ(0, j4sys_usb_mount(&list[1], dir.c_str(), 1));
    EXPECT_TRUE(log.contains("is already mounted on " + dir));
    EXPECT_EQ("ext4", findmnt(dir, "FSTYPE")); // one line: nothing stacked on it

    // a second mount beside it, then both released by one call
    std::string other = mountDir("other");
    ASSERT_EQ(0, j4sys_usb_mount(&list[1], other.c_str(), 1));
    log.clear();
    EXPECT_EQ(0, j4sys_usb_umount_all());
    EXPECT_TRUE(log.contains("is mounted on " + dir + ". umount it."));
    EXPECT_TRUE(log.contains("is mounted on " + other + ". umount it."));
    EXPECT_EQ("", findmnt(dir, "FSTYPE"));
    EXPECT_EQ("", findmnt(other, "FSTYPE"));
    EXPECT_EQ(-EINVAL, j4sys_usb_umount(dir.c_str()));

    // read-only
    ASSERT_EQ(0, j4sys_usb_mount(&list[1], dir.c_str(), 0));
    EXPECT_EQ("ro", findmnt(dir, "OPTIONS").substr(0, 2));
    EXPECT_EQ(0, j4sys_usb_umount(dir.c_str()));
}

TEST_F(UsbDevices, Ext4OnASmallWholeDeviceMountsAndUnmounts) {
    std::string path = attach(128LL << 20);
    ASSERT_FALSE(path.empty()) << "no free loop device";
    j4sys_usb u = record(path, "ext4");
    ASSERT_EQ(0, j4sys_usb_format(&u));
    EXPECT_EQ("ext4", blkid(disk().dev(), "TYPE"));
    EXPECT_EQ(0, status({"fsck.ext4", "-n", disk().dev()}));
    std::string dir = mountDir("usb");
    ASSERT_EQ(0, j4sys_usb_mount(&u, dir.c_str(), 1));
    EXPECT_EQ("ext4", findmnt(dir, "FSTYPE"));
    std::ofstream(dir + "/clip.txt") << "kept";
    EXPECT_EQ(0, j4sys_usb_umount(dir.c_str()));
    EXPECT_EQ("", findmnt(dir, "FSTYPE"));
    EXPECT_FALSE(fs::exists(dir + "/clip.txt"));
}

TEST_F(UsbDevices, NtfsIsMountedThroughTheMountProgram) {
    if (access("/sbin/mkfs.ntfs", X_OK) != 0 || access("/sbin/mount.ntfs", X_OK) != 0 ||
        access("/dev/fuse", F_OK) != 0)
        GTEST_SKIP() << "requires root: mkfs.ntfs, mount.ntfs (ntfs-3g) and /dev/fuse";
    std::string path = attach(64LL << 20);
    ASSERT_FALSE(path.empty()) << "no free loop device";
    j4sys_usb u = record(path, "ntfs");
    ASSERT_EQ(0, j4sys_usb_format(&u));
    EXPECT_EQ("ntfs", blkid(disk().dev(), "TYPE"));
    std::string dir = mountDir("usb");
    ASSERT_EQ(0, j4sys_usb_mount(&u, dir.c_str(), 1));
    EXPECT_EQ("fuseblk", findmnt(dir, "FSTYPE"));
    char type[16];
    EXPECT_EQ(7, j4sys_fs_type(dir.c_str(), type, sizeof type));
    EXPECT_EQ(0, j4sys_usb_umount(dir.c_str()));
    EXPECT_EQ("", findmnt(dir, "FSTYPE"));
    // the kernel-kept /etc/mtab link is left as it is
    if (fs::is_symlink("/etc/mtab")) {
        EXPECT_TRUE(fs::is_symlink("/etc/mtab"));
    }
}

TEST_F(UsbDevices, HostileTypeWritesNothingAndHostileNamesStayOneWord) {
    std::string path = attach(64LL << 20);
    ASSERT_FALSE(path.empty()) << "no free loop device";
    {
        std::ofstream dev(disk().dev(), std::ios::binary);
        dev << std::string(1 << 20, 'Q');
    }
    auto head = [&] {
        std::ifstream in(disk().dev(), std::ios::binary);
        std::string s(1 << 20, '\0');
        in.read(s.data(), static_cast<std::streamsize>(s.size()));
        return s;
    };
    for (const char* type : {"vfat;x", "vfat x", "ext4$(id)", "btrfs"}) {
        j4sys_usb u = record(path, type);
        EXPECT_EQ(-ENODEV, j4sys_usb_format(&u)) << type;
    }
    EXPECT_EQ(std::string(1 << 20, 'Q'), head());

    // a device name with shell syntax in it is formatted as it is, and nothing else runs
    std::string evil = "usb-Evil_$(touch${IFS}pwned)_`touch${IFS}pwned2`_a'b\"c;touch${IFS}pwned3-0:0";
    fs::create_symlink("../../" + disk().name(), "/dev/disk/by-id/" + evil);
    j4sys_usb u = record("/dev/disk/by-id/" + evil, "vfat");
    EXPECT_EQ(0, j4sys_usb_format(&u));
    EXPECT_EQ("vfat", blkid(disk().dev(), "TYPE"));
    for (const char* marker : {"pwned", "pwned2", "pwned3"})
        EXPECT_FALSE(fs::exists(work_ / marker)) << marker;
}

// Sectors the kernel has read from a block device since it was set up (its stat file's third field).
long long sectorsRead(const std::string& name) {
    std::ifstream in("/sys/block/" + name + "/stat");
    long long ios = -1, merges = -1, sectors = -1;
    in >> ios >> merges >> sectors;
    return sectors;
}

// A listing reads the sticks it lists and no other disk of the host: every other disk may be busy
// (a recording, another stick's copy), and what it holds is none of the listing's business.
TEST_F(UsbDevices, AListingReadsTheSticksAndNoOtherDisk) {
    ASSERT_FALSE(attach(64LL << 20, false, "ata-Orvanta_HostDisk_0001").empty()) << "no free loop device";
    const std::string other = disk().name();
    ASSERT_EQ(0, status({"mkfs.ext4", "-q", "-F", disk().dev()}));
    std::string path = attach(256LL << 20);
    ASSERT_FALSE(path.empty()) << "no free loop device";
    j4sys_usb u = record(path, "vfat");
    ASSERT_EQ(0, j4sys_usb_format(&u));
    // The other disk's cache goes, so that a probe of it shows as reads.
    int fd = open(("/dev/" + other).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
    const long long before = sectorsRead(other);
    ASSERT_GE(before, 0);
    j4sys_usb list[8];
    ASSERT_EQ(1, j4sys_usb_list(list, 8));
    EXPECT_EQ("Orvanta_TestStick_0001-0:0|vfat|1|0", describe(list[0]));
    EXPECT_EQ(sectorsRead(other), before) << "the listing read a disk that is not a stick";
}

TEST_F(UsbDevices, ExfatWithoutItsDaemonFailsAfterTheWait) {
    if (access("/usr/bin/exfatmount", X_OK) == 0)
        GTEST_SKIP() << "exfatmount is installed; this checks its absence";
    std::string path = attach(64LL << 20);
    ASSERT_FALSE(path.empty()) << "no free loop device";
    ASSERT_EQ(0, status({"mkfs.exfat", disk().dev()}));
    j4sys_usb list[4];
    ASSERT_EQ(1, j4sys_usb_list(list, 4));
    EXPECT_STREQ("exfat", list[0].type);
    std::string dir = mountDir("usb");
    LogCapture log;
    EXPECT_EQ(ETIMEDOUT, j4sys_usb_mount(&list[0], dir.c_str(), 1));
    EXPECT_TRUE(log.contains("select(/proc/mounts): "));
    EXPECT_EQ("", findmnt(dir, "FSTYPE"));
}

TEST_F(UsbDevices, ExfatMountEndsWhenTheMountPointShowsUp) {
    // A stand-in daemon in this namespace's /usr/bin records its arguments and mounts a tmpfs on
    // the mount point, as the real daemon's mount shows up in the kernel's list.
    if (access("/usr/bin/exfatmount", F_OK) == 0)
        GTEST_SKIP() << "exfatmount is installed";
    fs::create_directories(work_ / "ovl");
    ASSERT_EQ(0, mount("ovl", (work_ / "ovl").c_str(), "tmpfs", 0, nullptr));
    fs::create_directories(work_ / "ovl/up");
    fs::create_directories(work_ / "ovl/work");
    std::string opts = "lowerdir=/usr/bin,upperdir=" + (work_ / "ovl/up").string() +
                       ",workdir=" + (work_ / "ovl/work").string();
    if (mount("overlay", "/usr/bin", "overlay", 0, opts.c_str()) != 0)
        GTEST_SKIP() << "requires root: overlay over /usr/bin: " << strerror(errno);
    {
        std::ofstream s("/usr/bin/exfatmount");
        s << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (work_ / "args").string() << "'\n"
          << "exec mount -t tmpfs exfat \"$3\"\n";
    }
    fs::permissions("/usr/bin/exfatmount", fs::perms::owner_all);
    std::string dir = mountDir("usb");
    j4sys_usb u = record("/dev/disk/by-id/usb-Fake-0:0-part1", "exfat");
    EXPECT_EQ(0, j4sys_usb_mount(&u, dir.c_str(), 0));
    EXPECT_EQ("tmpfs", findmnt(dir, "FSTYPE"));
    std::ifstream in(work_ / "args");
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ("exfat\n/dev/disk/by-id/usb-Fake-0:0-part1\n" + dir +
                  "\n-o\nbatch_sync,waitonfat,count_free,ro\n--\n-o\ndirect_io,hard_remove,nonempty\n-f\n",
              all);
    umount2(dir.c_str(), MNT_DETACH);
    umount2("/usr/bin", MNT_DETACH);
    umount2((work_ / "ovl").c_str(), MNT_DETACH);
}
