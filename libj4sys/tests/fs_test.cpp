// Mount list, the mount holding a path, by-id names, free space and block-device sizes, against
// fixture trees of /proc/mounts, /dev and /sys/block.
#include "LiveRoot.h"
#include "ShellRead.h"
#include "j4sys_fs.h"
#include <j4sys_capture/LogCapture.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

class MountTable : public LiveRoot {
protected:
    void SetUp() override {
        LiveRoot::SetUp();
        sdb1_ = addDevice("sdb1");
        writeMounts({"rootfs / rootfs rw 0 0", "/dev/root / ext4 rw,relatime 0 0",
                     "tmpfs /media tmpfs rw 0 0", sdb1_ + " /media/usb vfat rw,relatime 0 0",
                     "/dev/sdc1 /media/My\\040Stick averyveryverylongtypename rw 0 0"});
    }
    std::string sdb1_;
};

TEST_F(MountTable, ReadsEntriesAndSkipsRootfs) {
    mtab_t* tab = nullptr;
    ASSERT_EQ(4, get_mtab(&tab));
    std::unique_ptr<mtab_t, decltype(&free)> hold(tab, &free);
    EXPECT_STREQ("/", tab[0].path);
    EXPECT_STREQ("ext4", tab[0].type);
    EXPECT_STREQ("/dev/root", tab[0].devname);
    EXPECT_STREQ("/media/usb", tab[2].path);
    EXPECT_STREQ("vfat", tab[2].type);
    // kernel escapes are kept, long types cut to 15 characters
    EXPECT_STREQ("/media/My\\040Stick", tab[3].path);
    EXPECT_STREQ("averyveryverylo", tab[3].type);
}

TEST_F(MountTable, StopsAtALineWithTooFewFields) {
    writeMounts({"/dev/a / ext4 rw 0 0", "broken line", "/dev/b /b ext4 rw 0 0"});
    mtab_t* tab = nullptr;
    EXPECT_EQ(1, get_mtab(&tab));
    free(tab);
}

TEST_F(MountTable, MissingMountListIsAnErrorWithALogLine) {
    fs::remove(live_ / "proc/mounts");
    LogCapture log;
    mtab_t* tab = nullptr;
    EXPECT_EQ(-ENOENT, get_mtab(&tab));
    EXPECT_EQ(nullptr, tab);
    EXPECT_TRUE(log.contains("get_mtab: fopen(" + live("/proc/mounts") + "): "));
    char type[16];
    EXPECT_EQ(-ENOENT, j4sys_fs_type_path("/media/x", type, sizeof type));
    EXPECT_EQ(-ENOENT, j4sys_fs_is_mounted(nullptr, "/media"));
}

TEST_F(MountTable, TypeOfTheInnermostMountOnASlashBoundary) {
    struct {
        const char* path;
        const char* type;
    } cases[] = {
        {"/media/x", "tmpfs"},      {"/home", "ext4"},   {"/media/usb", "vfat"}, {"/media/usb/a/b", "vfat"},
        {"/media/usb2/x", "tmpfs"}, {"/mediax", "ext4"}, {"/", "ext4"}};
    for (const auto& c : cases) {
        char type[16] = "";
        EXPECT_EQ((ssize_t)strlen(c.type), j4sys_fs_type_path(c.path, type, sizeof type)) << c.path;
        EXPECT_STREQ(c.type, type) << c.path;
    }
    EXPECT_EQ(5, j4sys_fs_type_path("/media/x", nullptr, 0));
    char small[3];
    EXPECT_EQ(5, j4sys_fs_type_path("/media/x", small, sizeof small));
    EXPECT_STREQ("tm", small);
    EXPECT_EQ(0, j4sys_fs_type_path("relative/path", small, sizeof small));
    EXPECT_EQ(-EFAULT, j4sys_fs_type_path(nullptr, small, sizeof small));
}

TEST_F(MountTable, TypeOfAMountPointGivenExactly) {
    char type[16] = "";
    EXPECT_EQ(5, j4sys_fs_type("/media", type, sizeof type));
    EXPECT_STREQ("tmpfs", type);
    EXPECT_EQ(0, j4sys_fs_type("/media/", type, sizeof type));
    EXPECT_EQ(0, j4sys_fs_type("/media/x", type, sizeof type));
    EXPECT_EQ(-EFAULT, j4sys_fs_type(nullptr, type, sizeof type));
}

TEST_F(MountTable, DeviceOfAPathIsCanonicalOrCopied) {
    char dev[4096];
    fs::create_directories(live_ / "dev/disk/by-uuid");
    fs::create_symlink("../../sdb1", live_ / "dev/disk/by-uuid/1234-ABCD");
    writeMounts({"/dev/root / ext4 rw 0 0", "tmpfs /media tmpfs rw 0 0",
                 live("/dev/disk/by-uuid/1234-ABCD") + " /media/usb vfat rw 0 0"});
    ASSERT_EQ((ssize_t)sdb1_.size(), j4sys_fs_devname("/media/usb/clip.mxf", dev, sizeof dev));
    EXPECT_EQ(sdb1_, dev);
    EXPECT_EQ((ssize_t)sdb1_.size(), j4sys_fs_devname("/media/usb", nullptr, 0));
    EXPECT_EQ(5, j4sys_fs_devname("/media/x", dev, sizeof dev));
    EXPECT_STREQ("tmpfs", dev);
    EXPECT_EQ(0, j4sys_fs_devname("nothing", dev, sizeof dev));

    // a listed device that no longer exists is an error of the expansion
    LogCapture log;
    EXPECT_EQ(-ENOENT, j4sys_fs_devname("/home", dev, sizeof dev));
    EXPECT_TRUE(log.contains("realpath(/dev/root, NULL): "));
}

TEST_F(MountTable, ByIdNameOfTheDeviceHoldingAPath) {
    addDevice("sda1");
    addById("ata-Disk_1-part1", "sda1");
    std::string link = addById("usb-Vendor_Stick_123-0:0-part1", "sdb1");
    addById(".hidden", "sdb1");
    char out[4096];
    ASSERT_EQ((ssize_t)link.size(), j4sys_fs_devname_byid("/media/usb/x", out, sizeof out));
    EXPECT_EQ(link, out);
    EXPECT_EQ((ssize_t)link.size(), j4sys_fs_devname_byid("/media/usb/x", nullptr, 0));
    // a device with no by-id link and a path on a virtual file system
    EXPECT_EQ(0, j4sys_fs_devname_byid("/media/x", out, sizeof out));

    fs::remove_all(live_ / "dev/disk/by-id");
    LogCapture log;
    EXPECT_EQ(-ENOENT, j4sys_fs_devname_byid("/media/usb/x", out, sizeof out));
    EXPECT_TRUE(log.contains("opendir(" + live("/dev/disk/by-id") + "): "));
}

TEST_F(MountTable, IsMountedComparesCanonicalDevices) {
    std::string link = addById("usb-Vendor_Stick_123-0:0-part1", "sdb1");
    addDevice("sdc1");
    EXPECT_EQ(1, j4sys_fs_is_mounted(link.c_str(), "/media/usb"));
    EXPECT_EQ(1, j4sys_fs_is_mounted(sdb1_.c_str(), "/media/usb"));
    EXPECT_EQ(0, j4sys_fs_is_mounted(link.c_str(), "/media"));
    EXPECT_EQ(0, j4sys_fs_is_mounted(live("/dev/sdc1").c_str(), "/media/usb"));
    EXPECT_EQ(1, j4sys_fs_is_mounted(nullptr, "/media"));
    EXPECT_EQ(0, j4sys_fs_is_mounted(nullptr, "/media/"));
    EXPECT_EQ(-EFAULT, j4sys_fs_is_mounted(link.c_str(), nullptr));

    // the kernel lists a device by the path it was mounted with: a by-id link
    writeMounts({"/dev/root / ext4 rw 0 0", link + " /media/usb vfat rw 0 0"});
    EXPECT_EQ(1, j4sys_fs_is_mounted(sdb1_.c_str(), "/media/usb"));
    EXPECT_EQ(1, j4sys_fs_is_mounted(link.c_str(), "/media/usb"));

    LogCapture log;
    std::string missing = live("/dev/disk/by-id/usb-Gone-part1");
    EXPECT_EQ(-ENOENT, j4sys_fs_is_mounted(missing.c_str(), "/media/usb"));
    EXPECT_EQ(1u, log.size());
    EXPECT_TRUE(log.contains("realpath(" + missing + ", NULL): "));
}

TEST_F(MountTable, RemainAndSizeMatchStat) {
    std::string dir = tempRoot.root().string();
    // block size, free blocks and total blocks as stat(1) reads them
    std::string out = shellread::run({"stat", "-f", "-c", "%S %f %b", dir});
    long long bsize = 0, bfree = 0, blocks = 0;
    ASSERT_EQ(3, sscanf(out.c_str(), "%lld %lld %lld", &bsize, &bfree, &blocks)) << out;
    EXPECT_EQ(bsize * blocks, j4sys_fs_size(dir.c_str()));
    // free space moves with other writers; allow a little slack
    EXPECT_NEAR((double)(bsize * bfree), (double)j4sys_fs_remain(dir.c_str()), 64.0 * 1024 * 1024);
    EXPECT_EQ(j4sys_fs_remain(dir.c_str()) > 0, j4sys_disk_remain(dir.c_str()) > 0);

    LogCapture log;
    std::string missing = dir + "/no/such";
    EXPECT_EQ(-ENOENT, j4sys_fs_remain(missing.c_str()));
    EXPECT_EQ(-ENOENT, j4sys_fs_size(missing.c_str()));
    EXPECT_TRUE(log.contains("statfs(" + missing + "): "));
}

TEST_F(MountTable, ExpandPathGivesTheCanonicalAbsolutePath) {
    fs::create_directories(tempRoot.root() / "a/b");
    fs::create_symlink("a/b", tempRoot.root() / "l");
    auto old = fs::current_path();
    fs::current_path(tempRoot.root());
    char out[4096];
    std::string want = fs::canonical(tempRoot.root() / "a/b").string();
    EXPECT_EQ((ssize_t)want.size(), j4sys_expand_path(out, "l/../b/.", sizeof out));
    EXPECT_EQ((ssize_t)want.size(), j4sys_expand_path(out, "./l", sizeof out));
    EXPECT_EQ(want, out);
    EXPECT_EQ((ssize_t)want.size(), j4sys_expand_path(nullptr, "l", 0));
    fs::current_path(old);
    EXPECT_EQ(-EFAULT, j4sys_expand_path(out, nullptr, sizeof out));
    LogCapture log;
    EXPECT_EQ(-ENOENT, j4sys_expand_path(out, "/no/such/thing", sizeof out));
    EXPECT_TRUE(log.contains("realpath(/no/such/thing, NULL): "));
}

TEST_F(MountTable, DeviceSizesFromSysBlock) {
    addDevice("sdb");
    addDevice("loop3p1");
    addDevice("hda2");
    std::string part = addById("usb-Vendor_Stick_123-0:0-part1", "sdb1");
    std::string disk = addById("usb-Vendor_Stick_123-0:0", "sdb");
    setSysSize("block/sdb/size", "31277232\n");
    setSysSize("block/sdb/sdb1/size", "7829504\n");
    setSysSize("block/hda/hda2/size", "");
    setSysSize("class/block/loop3p1/size", "2048\n");
    LogCapture log;
    EXPECT_EQ(4008706048LL, j4sys_get_devsize(part.c_str()));
    EXPECT_TRUE(log.contains(live("/sys/block/sdb/sdb1/size") + ": 4008706048"));
    EXPECT_EQ(31277232LL * 512, j4sys_get_devsize(disk.c_str()));
    EXPECT_EQ(0, j4sys_get_devsize(live("/dev/hda2").c_str()));
    EXPECT_EQ(1048576, j4sys_get_devsize(live("/dev/loop3p1").c_str()));

    setSysSize("block/sdb/size", "18014398509481984\n"); // 2^54 sectors
    EXPECT_EQ(LLONG_MAX, j4sys_get_devsize(disk.c_str()));
    setSysSize("block/sdb/size", "18014398509481983\n");
    EXPECT_EQ(18014398509481983LL * 512, j4sys_get_devsize(disk.c_str()));

    EXPECT_EQ(-EFAULT, j4sys_get_devsize(nullptr));
    EXPECT_EQ(-ENOENT, j4sys_get_devsize(live("/dev/sdz").c_str()));
    addDevice("sdd");
    log.clear();
    EXPECT_EQ(-ENOENT, j4sys_get_devsize(live("/dev/sdd").c_str()));
    EXPECT_TRUE(log.contains("fopen(" + live("/sys/block/sdd/size") + "): "));
}
