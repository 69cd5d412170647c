// USB storage against fixture trees: listing (libblkid on image files behind by-id links), mount
// and unmount decisions, the /etc/mtab rewrite, and the command lines of mount, exfatmount,
// fusermount, parted, mkfs and sfdisk as the command-service double receives them.
#include "LiveRoot.h"
#include "ShellRead.h"
#include "UsbRecord.h"
#include "j4sys_cmd.h"
#include "j4sys_fs.h"
#include "j4sys_nap.h"
#include "j4sys_usb.h"
#include "steps.h"
#include <j4sys_capture/LogCapture.h>
#include <sysdaemons/SysDaemons.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using testing_support::SysDaemons;
using testing_support::TempRootGuard;
using Words = std::vector<std::string>;

namespace {

int sh(const std::string& cmd) {
    return std::system(cmd.c_str());
}

// The words a POSIX shell makes of a command line, read by Python's shlex (nothing is run).
Words shellWords(const std::string& line) {
    std::string file = fs::temp_directory_path() / ("words." + std::to_string(getpid()));
    std::ofstream(file) << line;
    std::string out =
        shellread::run({"/usr/bin/python3", "-c",
                        "import shlex,sys; [print(w) for w in shlex.split(open(sys.argv[1]).read())]", file});
    fs::remove(file);
    Words w;
    size_t start = 0, nl;
    while ((nl = out.find('\n', start)) != std::string::npos) {
        w.push_back(out.substr(start, nl - start));
        start = nl + 1;
    }
    return w;
}

std::string readBytes(const std::string& path, size_t n) {
    std::ifstream in(path, std::ios::binary);
    std::string s(n, '\0');
    in.read(s.data(), static_cast<std::streamsize>(n));
    s.resize(static_cast<size_t>(in.gcount()));
    return s;
}

} // namespace

class Usb : public LiveRoot {
protected:
    void SetUp() override {
        LiveRoot::SetUp();
        // libblkid's cache file of this test, not the host's
        const char* old = getenv("BLKID_FILE");
        hadBlkid_ = old != nullptr;
        oldBlkid_ = old ? old : "";
        setenv("BLKID_FILE", (tempRoot.root() / "blkid.tab").c_str(), 1);
        writeMounts({"/dev/root / ext4 rw 0 0"});
    }
    void TearDown() override {
        if (hadBlkid_)
            setenv("BLKID_FILE", oldBlkid_.c_str(), 1);
        else
            unsetenv("BLKID_FILE");
        LiveRoot::TearDown();
    }

    std::string fat(const std::string& dev, int bits, int kib) {
        std::string p = addDevice(dev);
        fs::remove(p);
        EXPECT_EQ(0, sh("mkfs.fat -F " + std::to_string(bits) + " -C '" + p + "' " + std::to_string(kib) +
                        " >/dev/null 2>&1"));
        return p;
    }
    // A disk image with an MBR label and the given sfdisk script.
    std::string labelled(const std::string& dev, const std::string& script) {
        std::string p = addDevice(dev);
        EXPECT_EQ(0, sh("truncate -s 64M '" + p + "' && printf '" + script + "' | sfdisk -q '" + p +
                        "' >/dev/null 2>&1"));
        return p;
    }
    // A device file of n bytes of 0xff, so zeroing shows.
    std::string filled(const std::string& dev, size_t n = 65536) {
        return addDevice(dev, std::string(n, '\xff'));
    }

    bool hadBlkid_ = false;
    std::string oldBlkid_;
};

TEST_F(Usb, ListsAStickWithOneFat32Partition) {
    labelled("sdb", "label: dos\\n,,c\\n");
    fat("sdb1", 32, 40000);
    addById("usb-Vendor_Stick_123-0:0", "sdb");
    addById("usb-Vendor_Stick_123-0:0-part1", "sdb1");
    addById("ata-Internal_Disk-part1", "sdb1");
    j4sys_usb usb[8];
    ASSERT_EQ(2, j4sys_usb_list(usb, 8));
    EXPECT_EQ("Vendor_Stick_123-0:0|dospart|0|0", describe(usb[0]));
    EXPECT_EQ(live("/dev/disk/by-id/usb-Vendor_Stick_123-0:0"), usb[0].path);
    EXPECT_EQ("Vendor_Stick_123-0:0-part1|vfat|1|1", describe(usb[1]));
    EXPECT_EQ(live("/dev/disk/by-id/usb-Vendor_Stick_123-0:0-part1"), usb[1].path);
}

TEST_F(Usb, ListsASuperfloppyKeepsUnknownAndDropsExtendedPartitions) {
    fat("sdc", 16, 16384);
    addById("usb-Flat_Stick-0:0", "sdc");
    labelled("sdd", "label: dos\\n,8M,83\\n");
    addById("usb-Ext_Disk-0:0-part2", "sdd"); // holds a further partition table
    addDevice("sde3", std::string(65536, '\0'));
    addById("usb-Blank_Disk-0:0-part3", "sde3");
    j4sys_usb usb[8];
    ASSERT_EQ(2, j4sys_usb_list(usb, 8));
    EXPECT_EQ("Blank_Disk-0:0-part3||0|3", describe(usb[0]));
    EXPECT_EQ("Flat_Stick-0:0|vfat|1|0", describe(usb[1]));
}

TEST_F(Usb, ListStopsAtCapacityAndReportsAMissingFolder) {
    for (const char* n : {"sdf1", "sdg1", "sdh1"})
        fat(n, 16, 16384);
    addById("usb-A-0:0-part1", "sdf1");
    addById("usb-B-0:0-part1", "sdg1");
    addById("usb-C-0:0-part1", "sdh1");
    j4sys_usb usb[3];
    EXPECT_EQ(2, j4sys_usb_list(usb, 2));
    EXPECT_EQ(0, j4sys_usb_list(usb, 0));
    EXPECT_EQ(-EINVAL, j4sys_usb_list(usb, -1));
    EXPECT_EQ(-EFAULT, j4sys_usb_list(nullptr, 2));

    fs::remove_all(live_ / "dev/disk/by-id");
    LogCapture log;
    EXPECT_EQ(-ENOENT, j4sys_usb_list(usb, 3));
    EXPECT_TRUE(log.contains("opendir(\"/dev/disk/by-id\"): "));
}

TEST_F(Usb, LowProbeReportsVersionTableAndFailures) {
    struct {
        std::string dev;
        int bits;
        const char* version;
    } cases[] = {{"p32", 32, "FAT32"}, {"p16", 16, "FAT16"}, {"p12", 12, "FAT12"}};
    for (const auto& c : cases) {
        std::string p = fat(c.dev, c.bits, c.bits == 32 ? 40000 : c.bits == 16 ? 16384 : 4096);
        blkid_lpr_t r;
        ASSERT_EQ(0, blkid_lowprobe(p.c_str(), &r)) << c.dev;
        EXPECT_STREQ(c.version, r.version);
        EXPECT_STREQ("", r.pttype);
        EXPECT_EQ((int64_t)fs::file_size(p), r.size);
    }
    blkid_lpr_t r;
    std::string disk = labelled("sdb", "label: dos\\n,8M,83\\n");
    ASSERT_EQ(0, blkid_lowprobe(disk.c_str(), &r));
    EXPECT_STREQ("dos", r.pttype);

    LogCapture log;
    std::string blank = addDevice("blank", std::string(65536, '\0'));
    EXPECT_EQ(1, blkid_lowprobe(blank.c_str(), &r));
    EXPECT_TRUE(log.contains(blank + ": blkid_do_safeprobe: 1"));
    EXPECT_EQ(-ENOENT, blkid_lowprobe(live("/dev/none").c_str(), &r));
    EXPECT_TRUE(log.contains("open(" + live("/dev/none") + "): "));
    EXPECT_EQ(-EFAULT, blkid_lowprobe(nullptr, &r));
}

class UsbMount : public Usb {
protected:
    j4sys_usb record(const std::string& type, const std::string& path) {
        j4sys_usb u{};
        snprintf(u.type, sizeof u.type, "%s", type.c_str());
        snprintf(u.path, sizeof u.path, "%s", path.c_str());
        u.mountable = 1;
        u.part = 1;
        return u;
    }
    std::string dir() {
        auto d = tempRoot.root() / "media/usb";
        fs::create_directories(d);
        return d.string();
    }
};

TEST_F(UsbMount, RefusesMissingArgumentsAndUnknownTypes) {
    j4sys_usb u = record("vfat", "/dev/sdz1");
    EXPECT_EQ(-EFAULT, j4sys_usb_mount(nullptr, "/media/usb", 1));
    EXPECT_EQ(-EFAULT, j4sys_usb_mount(&u, nullptr, 1));
    for (const char* t : {"", "btrfs", "xfs", "dospart"}) {
        j4sys_usb v = record(t, live("/dev/sdz1"));
        EXPECT_EQ(-ENODEV, j4sys_usb_mount(&v, dir().c_str(), 1)) << t;
    }
}

TEST_F(UsbMount, ASecondMountOfTheSameDeviceIsASuccessWithAWarning) {
    fat("sdb1", 16, 16384);
    std::string link = addById("usb-S-0:0-part1", "sdb1");
    std::string d = dir();
    writeMounts({"/dev/root / ext4 rw 0 0", link + " " + d + " vfat rw 0 0"});
    j4sys_usb u = record("vfat", link);
    LogCapture log;
    EXPECT_EQ(0, j4sys_usb_mount(&u, d.c_str(), 1));
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ(4, log.lines()[0].priority);
    EXPECT_EQ("j4sys_usb_mount: " + link + " is already mounted on " + d, log.lines()[0].text);
}

TEST_F(UsbMount, KernelMountFailureIsLoggedWithItsArguments) {
    // an image file is no block device and this kernel has no vfat: the mount call fails (ENODEV or
    // ENOTBLK as root, EPERM otherwise)
    std::string dev = fat("sdb1", 16, 16384);
    std::string d = dir();
    struct {
        const char* type;
        int writable;
        const char* text;
    } cases[] = {{"vfat", 1, ", vfat, 0x200000, utf8): "},
                 {"vfat", 0, ", vfat, 0x200001, utf8): "},
                 {"ext4", 1, ", ext4, 0x200000, (null)): "}};
    for (const auto& c : cases) {
        j4sys_usb u = record(c.type, dev);
        LogCapture log;
        int r = j4sys_usb_mount(&u, d.c_str(), c.writable);
        EXPECT_TRUE(r == -ENODEV || r == -ENOTBLK || r == -EPERM) << r;
        EXPECT_TRUE(log.contains("mount(" + dev + ", " + d + c.text)) << c.type;
    }
    EXPECT_EQ(0, j4sys_fs_is_mounted(nullptr, d.c_str()));
}

TEST_F(UsbMount, NtfsGoesThroughTheMountProgram) {
    std::string d = dir();
    std::string dev = live("/dev/disk/by-id/usb-N-0:0-part1");
    struct {
        int status;
        int writable;
        int want;
    } cases[] = {{0, 1, 0}, {18 << 8, 0, -EROFS}, {32 << 8, 1, 32}, {9, 1, 9}};
    for (const auto& c : cases) {
        SysDaemons daemons(R"({"default": {"status": )" + std::to_string(c.status) + "}}");
        j4sys_usb u = record("ntfs", dev);
        EXPECT_EQ(c.want, j4sys_usb_mount(&u, d.c_str(), c.writable)) << c.status;
        auto cmds = daemons.commands();
        ASSERT_EQ(1u, cmds.size());
        Words want = {"/bin/mount", "-t", "ntfs", "-n"};
        if (!c.writable)
            want.insert(want.end(), {"-o", "ro"});
        want.insert(want.end(), {dev, d});
        EXPECT_EQ(want, shellWords(cmds[0]));
    }
}

TEST_F(UsbMount, HostileDevicePathsAndDirectoriesStayOneWord) {
    std::string marker = (tempRoot.root() / "p").string();
    std::string dev = live("/dev/disk/by-id/usb-Evil_$(touch p)_`touch p`_a'b\"c;ls-0:0-part1");
    std::string d = dir() + "/x y;$(id)";
    SysDaemons daemons;
    j4sys_usb u = record("ntfs", dev);
    auto old = fs::current_path();
    fs::current_path(tempRoot.root());
    EXPECT_EQ(0, j4sys_usb_mount(&u, d.c_str(), 1));
    fs::current_path(old);
    auto cmds = daemons.commands();
    ASSERT_EQ(1u, cmds.size());
    EXPECT_EQ((Words{"/bin/mount", "-t", "ntfs", "-n", dev, d}), shellWords(cmds[0]));
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(UsbMount, ExfatStartsTheDaemonInTheBackgroundAndTimesOut) {
    // The daemon never mounts (the double runs nothing): the wait ends after its quiet seconds.
    SysDaemons daemons;
    std::string d = dir();
    std::string dev = live("/dev/disk/by-id/usb-X-0:0-part1");
    j4sys_usb u = record("exfat", dev);
    LogCapture log;
    EXPECT_EQ(ETIMEDOUT, j4sys_usb_mount(&u, d.c_str(), 0));
    EXPECT_TRUE(log.contains("select(/proc/mounts): " + std::string(strerror(ETIMEDOUT))));
    // the command line ends with the shell's background operator: the service starts it detached
    auto reqs = daemons.requests();
    ASSERT_EQ(1u, reqs.size());
    EXPECT_EQ("background", reqs[0]["mode"].str());
    EXPECT_EQ((Words{"/usr/bin/exfatmount", "exfat", dev, d, "-o", "batch_sync,waitonfat,count_free,ro", "--",
                     "-o", "direct_io,hard_remove,nonempty", "-f"}),
              shellWords(reqs[0]["command"].str()));
}

TEST_F(UsbMount, UnmountByTypeOfTheMountPoint) {
    std::string d = dir();
    LogCapture log;
    EXPECT_EQ(-EFAULT, j4sys_usb_umount(nullptr));
    EXPECT_EQ(-EINVAL, j4sys_usb_umount(d.c_str()));
    EXPECT_TRUE(log.contains("j4sys_usb_umount: " + d + " is not mounted"));

    // the exFAT daemon is released through the FUSE unmount program
    writeMounts({"/dev/root / ext4 rw 0 0", "/dev/sdb1 " + d + " fuse.exfatmount rw 0 0"});
    {
        SysDaemons daemons(R"({"default": {"status": 256}})");
        EXPECT_EQ(1, j4sys_usb_umount(d.c_str()));
        ASSERT_EQ(1u, daemons.commands().size());
        EXPECT_EQ((Words{"/bin/fusermount", "-u", d}), shellWords(daemons.commands()[0]));
    }
    // a listed mount that is not really there: the unmount call fails and says so
    writeMounts({"/dev/root / ext4 rw 0 0", "/dev/sdb1 " + d + " vfat rw 0 0"});
    log.clear();
    int r = j4sys_usb_umount(d.c_str());
    EXPECT_TRUE(r == -EINVAL || r == -EPERM) << r;
    EXPECT_TRUE(log.contains("umount(" + d + "): "));
}

TEST_F(UsbMount, UnmountAllReleasesEveryMountOfAListedPartition) {
    std::string dev = fat("sdb1", 16, 16384);
    std::string link = addById("usb-S-0:0-part1", "sdb1");
    std::string a = dir(), b = (tempRoot.root() / "media/other").string();
    fs::create_directories(b);
    // the kernel lists one mount by the real device and one by the link it was mounted with
    writeMounts({"/dev/root / ext4 rw 0 0", dev + " " + a + " fuse.exfatmount rw 0 0",
                 link + " " + b + " fuse.exfatmount rw 0 0", "/dev/sdz1 /media/z fuse.exfatmount rw 0 0"});
    SysDaemons daemons;
    LogCapture log;
    EXPECT_EQ(0, j4sys_usb_umount_all());
    EXPECT_TRUE(log.contains("j4sys_usb_umount_all: " + link + " is mounted on " + a + ". umount it."));
    EXPECT_TRUE(log.contains("j4sys_usb_umount_all: " + link + " is mounted on " + b + ". umount it."));
    auto cmds = daemons.commands();
    ASSERT_EQ(2u, cmds.size());
    EXPECT_EQ((Words{"/bin/fusermount", "-u", a}), shellWords(cmds[0]));
    EXPECT_EQ((Words{"/bin/fusermount", "-u", b}), shellWords(cmds[1]));
}

class Mtab : public Usb {
protected:
    std::string mtab() const { return tempRoot.sys("/etc/mtab").string(); }
    const std::string before_ = "/dev/sda1 / ext4 rw 0 0\n"
                                "/dev/sdb1 /media/usb fuseblk rw,user_id=0 0 0\n"
                                "/dev/sdb1 /media/usb2 fuseblk rw 0 0\n"
                                "/media/usb /x/y fuseblk rw 0 0\n";
};

TEST_F(Mtab, RemovesOnlyTheLinesOfTheMountPoint) {
    TempRootGuard::writeFile(mtab(), before_);
    EXPECT_EQ(0, mtab_umount("/media/usb"));
    EXPECT_EQ("/dev/sda1 / ext4 rw 0 0\n"
              "/dev/sdb1 /media/usb2 fuseblk rw 0 0\n"
              "/media/usb /x/y fuseblk rw 0 0\n",
              TempRootGuard::readFile(mtab()));
    EXPECT_EQ(0, mtab_umount("/media/none"));
    EXPECT_EQ(-EFAULT, mtab_umount(nullptr));
    EXPECT_FALSE(fs::exists(mtab() + "." + std::to_string(getpid())));
}

TEST_F(Mtab, WaitsForTheFileLock) {
    TempRootGuard::writeFile(mtab(), before_);
    int fd = open(mtab().c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(0, flock(fd, LOCK_EX));
    struct stat st;
    ASSERT_EQ(0, fstat(fd, &st));
    int result = -1;
    std::thread t([&] { result = mtab_umount("/media/usb"); });
    // the kernel lists a blocked flock waiter with "->" on the file's inode
    std::string inode = ":" + std::to_string(st.st_ino) + " ";
    bool waiting = SysDaemons::waitUntil([&] {
        std::ifstream locks("/proc/locks");
        std::string line;
        while (std::getline(locks, line))
            if (line.find("->") != std::string::npos && line.find("FLOCK") != std::string::npos &&
                line.find(inode) != std::string::npos)
                return true;
        return false;
    });
    EXPECT_TRUE(waiting);
    EXPECT_EQ(before_, TempRootGuard::readFile(mtab()));
    flock(fd, LOCK_UN);
    close(fd);
    t.join();
    EXPECT_EQ(0, result);
    EXPECT_EQ(std::string::npos, TempRootGuard::readFile(mtab()).find(" /media/usb fuseblk"));
}

TEST_F(Mtab, FailuresLeaveTheFileAsItWas) {
    LogCapture log;
    EXPECT_EQ(-ENOENT, mtab_umount("/media/usb"));
    EXPECT_TRUE(log.contains("fopen(/etc/mtab): "));

    // a rewrite that breaks off half-way leaves the old table and no temporary file
    TempRootGuard::writeFile(mtab(), before_);
    log.clear();
    j4sys_fault_write_after(static_cast<long>(before_.size() / 2));
    EXPECT_LT(mtab_umount("/media/usb"), 0);
    j4sys_fault_write_after(-1);
    EXPECT_TRUE(log.contains("rewrite of /etc/mtab failed"));
    EXPECT_EQ(before_, TempRootGuard::readFile(mtab()));
    for (const auto& e : fs::directory_iterator(fs::path(mtab()).parent_path()))
        EXPECT_EQ(e.path().filename(), "mtab");

    // the kernel's own list behind a link is never replaced by a file
    fs::remove(mtab());
    fs::create_symlink("../proc/self/mounts", mtab());
    EXPECT_EQ(0, mtab_umount("/media/usb"));
    EXPECT_TRUE(fs::is_symlink(mtab()));
}

class UsbFormat : public Usb {
protected:
    // The pauses the library asks for are recorded, not slept.
    void SetUp() override {
        Usb::SetUp();
        j4sys_set_nap_hook(
            [](const struct timespec* d, void* ctx) {
                static_cast<std::vector<long>*>(ctx)->push_back(static_cast<long>(d->tv_sec));
                return 0;
            },
            &naps_);
    }
    void TearDown() override {
        j4sys_set_nap_hook(nullptr, nullptr);
        Usb::TearDown();
    }
    std::vector<long> naps_;

    // A whole disk of the given size (bytes) as sdb with its by-id link; its partition sdb1 holds
    // an image of the given FAT kind (0: none).
    j4sys_usb disk(long long bytes, const std::string& type, int partFat = 32) {
        fs::remove_all(live_ / "dev");
        fs::create_directories(live_ / "dev/disk/by-id");
        filled("sdb");
        disk_ = addById("usb-Vendor_Stick_123-0:0", "sdb");
        setSysSize("block/sdb/size", std::to_string(bytes / 512) + "\n");
        if (partFat)
            fat("sdb1", partFat, partFat == 32 ? 40000 : partFat == 16 ? 16384 : 4096);
        else
            filled("sdb1");
        part_ = addById("usb-Vendor_Stick_123-0:0-part1", "sdb1");
        setSysSize("block/sdb/sdb1/size", std::to_string(bytes / 512 - 2048) + "\n");
        j4sys_usb u{};
        snprintf(u.name, sizeof u.name, "Vendor_Stick_123-0:0");
        snprintf(u.path, sizeof u.path, "%s", disk_.c_str());
        snprintf(u.type, sizeof u.type, "%s", type.c_str());
        return u;
    }
    j4sys_usb partition(long long bytes, const std::string& type, int partFat = 32) {
        j4sys_usb u = disk(bytes, type, partFat);
        snprintf(u.name, sizeof u.name, "Vendor_Stick_123-0:0-part1");
        snprintf(u.path, sizeof u.path, "%s", part_.c_str());
        u.part = 1;
        return u;
    }
    static std::vector<Words> words(const SysDaemons& d) {
        std::vector<Words> out;
        for (auto& c : d.commands())
            out.push_back(shellWords(c));
        return out;
    }
    Words sfdiskPrint(int n) const { return {"/sbin/sfdisk", "-f", "-c", disk_, std::to_string(n)}; }

    std::string disk_, part_;
};

TEST_F(UsbFormat, BadTypesAndOversizedFatWriteNothing) {
    struct {
        std::string type;
        long long bytes;
        int want;
    } cases[] = {{"vfat;x", 16LL << 30, -ENODEV},     {"vfat;x", 512LL << 20, -ENODEV},
                 {"btrfs", 16LL << 30, -ENODEV},      {"", 16LL << 30, -ENODEV},
                 {"ext4 -O x", 512LL << 20, -ENODEV}, {"../x", 16LL << 30, -ENODEV},
                 {"exfat", 16LL << 30, -ENODEV},      {"vfat", 3LL << 40, -EFBIG}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        j4sys_usb u = disk(c.bytes, c.type);
        SysDaemons daemons;
        LogCapture log;
        EXPECT_EQ(c.want, j4sys_usb_format(&u));
        EXPECT_EQ(std::string(65536, '\xff'), TempRootGuard::readFile(live("/dev/sdb")));
        EXPECT_TRUE(daemons.commands().empty());
        if (c.want == -EFBIG) {
            EXPECT_TRUE(log.contains("'" + disk_ + "' is too large (3.00TB) for formatting FAT32"));
        }
    }
}

TEST_F(UsbFormat, RefusesMissingRecordShortPathAndUnknownDevice) {
    EXPECT_EQ(-EFAULT, j4sys_usb_format(nullptr));
    j4sys_usb u{};
    snprintf(u.path, sizeof u.path, "/dev");
    snprintf(u.type, sizeof u.type, "vfat");
    EXPECT_EQ(-EINVAL, j4sys_usb_format(&u));
    snprintf(u.path, sizeof u.path, "%s", live("/dev/disk/by-id/usb-Gone-0:0").c_str());
    EXPECT_EQ(-ENOENT, j4sys_usb_format(&u));
}

TEST_F(UsbFormat, LargeDiskGetsAnMbrLabelAndFat32Id) {
    j4sys_usb u = disk(16LL << 30, "vfat");
    SysDaemons daemons(R"({"commands": {"'/sbin/sfdisk' '-f' '-c' '*": {"status": 0, "output": ["83"]}}})");
    LogCapture log;
    EXPECT_EQ(0, j4sys_usb_format(&u));
    std::vector<Words> want = {
        {"/sbin/parted", "-s", disk_, "mklabel", "msdos", "mkpart", "primary", "fat32", "0%", "100%"},
        {"udevadm", "settle"},
        {"/sbin/mkfs.vfat", part_},
        sfdiskPrint(1),
        sfdiskPrint(1),
        {"/sbin/sfdisk", "-f", "-c", disk_, "1", "0c"}};
    EXPECT_EQ(want, words(daemons));
    // the device manager gets five seconds for the new partition's links before anything else
    ASSERT_FALSE(naps_.empty());
    EXPECT_EQ(5, naps_.front());
    EXPECT_EQ(std::string(32768, '\0'), readBytes(live("/dev/sdb"), 32768));
    EXPECT_EQ(std::string(32768, '\xff'), readBytes(live("/dev/sdb"), 65536).substr(32768));
    EXPECT_TRUE(log.contains("Partition ID on '" + disk_ + "-part1' is changed into 83 to 0c."));
    EXPECT_TRUE(log.contains("exited (mkfs.vfat), status: 0"));
    // the caller's record is not changed
    EXPECT_EQ(disk_, u.path);
    EXPECT_EQ(0, u.part);
}

TEST_F(UsbFormat, HugeDisksGetGptAndSmallHfsplusDisksGetAnMbrLabel) {
    struct {
        std::string type;
        long long bytes;
        const char* label;
        const char* ptype;
        bool idStep;
    } cases[] = {{"ext4", 3LL << 40, "gpt", "ext4", false}, {"hfsplus", 512LL << 20, "msdos", "hfs+", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        j4sys_usb u = disk(c.bytes, c.type);
        SysDaemons daemons(R"({"commands": {"'/sbin/sfdisk' '-f' '-c' '*": {"output": ["af"]}}})");
        EXPECT_EQ(0, j4sys_usb_format(&u));
        auto got = words(daemons);
        ASSERT_EQ(c.idStep ? 5u : 3u, got.size());
        EXPECT_EQ((Words{"/sbin/parted", "-s", disk_, "mklabel", c.label, "mkpart", "primary", c.ptype, "0%",
                         "100%"}),
                  got[0]);
        EXPECT_EQ((Words{"/sbin/mkfs." + c.type, part_}), got[2]);
    }
}

TEST_F(UsbFormat, SmallDiskGetsTheFileSystemOnTheWholeDevice) {
    j4sys_usb u = disk(512LL << 20, "vfat");
    SysDaemons daemons;
    EXPECT_EQ(0, j4sys_usb_format(&u));
    EXPECT_EQ((std::vector<Words>{{"/sbin/mkfs.vfat", "-I", disk_}}), words(daemons));
    EXPECT_EQ(std::string(32768, '\0'), readBytes(live("/dev/sdb"), 32768));
}

TEST_F(UsbFormat, BuilderOptionsByTypeAndTarget) {
    struct {
        std::string type;
        long long bytes;
        bool part;
        Words opts;
    } cases[] = {{"ntfs", 512LL << 20, false, {"-f", "-F"}},
                 {"ntfs", 16LL << 30, true, {"-f"}},
                 {"ext4", 512LL << 20, false, {"-F"}},
                 {"ext3", 16LL << 30, true, {}},
                 {"vfat", 16LL << 30, true, {}},
                 {"hfsplus", 16LL << 30, true, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        j4sys_usb u = c.part ? partition(c.bytes, c.type) : disk(c.bytes, c.type);
        SysDaemons daemons(R"({"commands": {"'/sbin/sfdisk' '-f' '-c' '*": {"output": ["0"]}}})");
        j4sys_usb_format(&u);
        auto got = words(daemons);
        ASSERT_FALSE(got.empty());
        Words want = {"/sbin/mkfs." + c.type};
        want.insert(want.end(), c.opts.begin(), c.opts.end());
        want.push_back(c.part ? part_ : disk_);
        EXPECT_EQ(want, got[0]);
    }
}

TEST_F(UsbFormat, PartitionIdsByTypeAndFatVersion) {
    struct {
        std::string type;
        int fat;
        const char* id;
    } cases[] = {{"vfat", 32, "0c"}, {"vfat", 16, "0e"},   {"vfat", 12, "01"}, {"vfat", 0, "0e"},
                 {"ntfs", 0, "07"},  {"hfsplus", 0, "af"}, {"ext2", 0, "83"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type + std::to_string(c.fat));
        j4sys_usb u = partition(16LL << 30, c.type, c.fat);
        SysDaemons daemons(R"({"commands": {"'/sbin/sfdisk' '-f' '-c' '*": {"output": ["5"]}}})");
        EXPECT_EQ(0, j4sys_usb_format(&u));
        auto got = words(daemons);
        ASSERT_EQ(4u, got.size());
        EXPECT_EQ(sfdiskPrint(1), got[1]);
        EXPECT_EQ(sfdiskPrint(1), got[2]);
        EXPECT_EQ((Words{"/sbin/sfdisk", "-f", "-c", disk_, "1", c.id}), got[3]);
    }
}

TEST_F(UsbFormat, SameIdGptAndFailingSteps) {
    {
        j4sys_usb u = partition(16LL << 30, "ext4");
        SysDaemons daemons(R"({"commands": {"'/sbin/sfdisk' '-f' '-c' '*": {"output": [" 83"]}}})");
        LogCapture log;
        EXPECT_EQ(0, j4sys_usb_format(&u));
        EXPECT_EQ(3u, daemons.commands().size());
        EXPECT_TRUE(log.contains("Since the same partition ID (83) is detected on '" + disk_ +
                                 "-part1', a change of ID is not made."));
    }
    {
        // a GPT disk: sfdisk names the partition type by its GUID
        j4sys_usb u = partition(16LL << 30, "ext4");
        SysDaemons daemons(R"({"commands": {"'/sbin/sfdisk' '-f' '-c' '*":
                               {"output": ["0FC63DAF-8483-4772-8E79-3D69D8477DE4"]}}})");
        LogCapture log;
        EXPECT_EQ(0, j4sys_usb_format(&u));
        EXPECT_EQ(2u, daemons.commands().size());
        EXPECT_TRUE(
            log.contains("Since GPT is detected on '" + disk_ + "-part1', a change of ID is not made."));
    }
    {
        // the builder fails: its exit code wins over a successful id step
        j4sys_usb u = partition(16LL << 30, "vfat");
        SysDaemons daemons(R"({"commands": {"'/sbin/mkfs.vfat'*": {"status": 512},
                                            "'/sbin/sfdisk' '-f' '-c' '*": {"output": ["83"]}}})");
        LogCapture log;
        EXPECT_EQ(2, j4sys_usb_format(&u));
        EXPECT_EQ(4u, daemons.commands().size());
        EXPECT_TRUE(log.contains("exited (mkfs.vfat), status: 2"));
    }
    {
        // sfdisk cannot read the id: the id step's failure is the result
        j4sys_usb u = partition(16LL << 30, "vfat");
        SysDaemons daemons(
            R"({"commands": {"'/sbin/sfdisk' '-f' '-c' '*": {"status": 256, "output": ["83"]}}})");
        EXPECT_EQ(-1, j4sys_usb_format(&u));
        EXPECT_EQ(3u, daemons.commands().size());
    }
}

TEST_F(UsbFormat, WithoutTheCommandServiceNothingRuns) {
    // no command service and the direct fallback disabled: the builder's call fails
    j4sys_usb u = disk(512LL << 20, "vfat");
    setenv("J4SYS_SURROGATE_PORT", "1", 1);
    LogCapture log;
    int r = j4sys_usb_format(&u);
    unsetenv("J4SYS_SURROGATE_PORT");
    EXPECT_LT(r, 0);
    EXPECT_TRUE(log.contains("'/sbin/mkfs.vfat' '-I' '" + disk_ + "': "));
}

TEST_F(UsbFormat, SfdiskPrintIdReadsTheLineBeforeTheStatus) {
    labelled("sdb", "label: dos\\n,8M,c\\n");
    std::string d = live("/dev/sdb");
    {
        SysDaemons daemons(R"({"default": {"status": 0, "output": ["noise", " c"]}})");
        EXPECT_EQ(0x0c, sfdisk_print_id(d.c_str(), 1));
        EXPECT_EQ((Words{"/sbin/sfdisk", "-f", "-c", d, "1"}), shellWords(daemons.commands()[0]));
    }
    {
        SysDaemons daemons(R"({"default": {"status": 256, "output": ["c"]}})");
        EXPECT_EQ(-1, sfdisk_print_id(d.c_str(), 1));
    }
    {
        SysDaemons daemons(R"({"default": {"status": 0, "output": ["not hex"]}})");
        EXPECT_EQ(-1, sfdisk_print_id(d.c_str(), 1));
    }
    EXPECT_EQ(-EFAULT, sfdisk_print_id(nullptr, 1));
}

TEST_F(UsbFormat, ZerofillWritesThe32KiBHead) {
    std::string dev = filled("sdq", 40000);
    EXPECT_EQ(0, zerofill(dev.c_str()));
    std::string got = TempRootGuard::readFile(dev);
    EXPECT_EQ(std::string(32768, '\0'), got.substr(0, 32768));
    EXPECT_EQ(std::string(40000 - 32768, '\xff'), got.substr(32768));
    LogCapture log;
    EXPECT_EQ(-ENOENT, zerofill(live("/dev/none").c_str()));
    EXPECT_TRUE(log.contains("open(" + live("/dev/none") + ", WRONLY): "));
    if (fs::exists("/dev/full")) {
        EXPECT_EQ(-ENOSPC, zerofill("/dev/full"));
        EXPECT_TRUE(log.contains("0: write(/dev/full, buf, 512): "));
    }
}
