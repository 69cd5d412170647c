// The host layer's system calls over the module: descriptors, path operations and listings,
// checked with exfat_read.py and fsck.exfat.
#include "vfs_support.h"

#include <ukern/syscalls.h>

using namespace exfattest;

namespace {

// Mounts a fresh 64 MiB image and makes it the root for the uk_ path calls, which take no mount
// themselves. Members are destroyed in reverse order, so m goes before dir removes the folder
// holding its image.
struct SysMount {
    TempDir dir;
    std::string img;
    std::unique_ptr<VfsMount> m;
    SysMount() {
        img = makeImage(dir, "v.img", 64);
        m = std::make_unique<VfsMount>(img, vfsArgs(MSDOSFSMNT_COUNTFREE));
        EXPECT_EQ(m->err, 0);
        uk_setroot(m->root);
    }
    ~SysMount() { uk_clearroot(); }
    // Called before the image is read from outside. The root belongs to the mount that ends here,
    // so it is cleared first; the destructor then clears it again.
    void unmount() {
        uk_clearroot();
        EXPECT_EQ(m->unmount(), 0);
    }
};

// Reads a folder to its end, shown by a call that returns 0 bytes; the guard gives up after 100
// calls without one.
std::vector<std::string> listNames(int fd) {
    std::vector<std::string> names;
    for (int guard = 0; guard < 100; ++guard) {
        uint8_t buf[1024];
        size_t got = 0;
        EXPECT_EQ(uk_getdents(fd, buf, sizeof buf, &got), 0);
        if (got == 0)
            break;
        // A record has a 13-byte head with the record's length at offset 8 and the name's length
        // at 10; the name follows the head. The step is the record's length, and a rest of under
        // 13 bytes ends the loop.
        for (size_t pos = 0; pos + 13 <= got;) {
            names.emplace_back(reinterpret_cast<const char*>(buf + pos + 13), le16(buf + pos + 10));
            pos += le16(buf + pos + 8);
        }
    }
    return names;
}

TEST(Syscalls, FilesThroughDescriptors) {
    SysMount s;
    int fd;
    ASSERT_EQ(uk_open("/notes.txt", O_CREAT_K | 2, 0644, &fd), 0);
    const std::string text = "hello, exFAT\n";
    size_t done;
    ASSERT_EQ(uk_write(fd, text.data(), text.size(), &done), 0);
    EXPECT_EQ(done, text.size());
    int64_t pos;
    ASSERT_EQ(uk_lseek(fd, 7, 0, &pos), 0);
    char buf[64] = {};
    ASSERT_EQ(uk_read(fd, buf, sizeof buf, &done), 0);
    EXPECT_EQ(std::string(buf, done), "exFAT\n");
    uk_stat st;
    ASSERT_EQ(uk_fstat(fd, &st), 0);
    EXPECT_EQ(st.st_size, text.size());
    EXPECT_EQ(st.st_mode & 0170000, 0100000u);
    ASSERT_EQ(uk_fsync(fd), 0);
    ASSERT_EQ(uk_ftruncate(fd, 5), 0);
    ASSERT_EQ(uk_lseek(fd, 0, 2, &pos), 0);
    EXPECT_EQ(pos, 5);
    uint32_t attr = 0;
    ASSERT_EQ(uk_ioctl(fd, 0xc0046677, &attr), 0); // get attributes
    EXPECT_EQ(attr, 0x20u);
    ASSERT_EQ(uk_close(fd), 0);
    EXPECT_EQ(uk_close(fd), EBADF);
    EXPECT_EQ(uk_open("/notes.txt", O_CREAT_K | O_EXCL_K | 2, 0644, &fd), EEXIST);
    EXPECT_EQ(uk_open("/missing", 0, 0, &fd), ENOENT);
    // Append mode writes at the end.
    ASSERT_EQ(uk_open("/notes.txt", 1 | O_APPEND_K, 0, &fd), 0);
    ASSERT_EQ(uk_write(fd, "!!", 2, &done), 0);
    // This descriptor was opened with access mode 1, write only, so the read is refused whatever
    // the file's own mode.
    EXPECT_EQ(uk_read(fd, buf, 1, &done), EBADF);
    ASSERT_EQ(uk_close(fd), 0);
    ASSERT_EQ(uk_utimes("/notes.txt", 1750000000, 1740000000), 0);
    ASSERT_EQ(uk_stat_path("/notes.txt", &st), 0);
    EXPECT_EQ(st.st_size, 7u);
    EXPECT_EQ(st.st_mtime_s, 1740000000);
    EXPECT_EQ(st.st_atime_s, 1750000000);
    ASSERT_EQ(uk_chmod("/notes.txt", 0444), 0);
    EXPECT_EQ(uk_open("/notes.txt", 1, 0, &fd), EPERM);
    s.unmount();
    // The 0x20 read through the ioctl above, plus the read-only bit 0x01 that the chmod to 0444
    // set.
    EXPECT_EQ(setField(reader({"ls", s.img}), "notes.txt", "attributes"), 0x21);
    // The bytes come back in hexadecimal: 68656c6c6f is "hello" and 2121 is "!!".
    EXPECT_EQ(reader({"cat", s.img, "/notes.txt"}), "68656c6c6f2121");
    int rc;
    std::string out = run({"fsck.exfat", "-n", s.img}, &rc);
    EXPECT_EQ(rc, 0) << out;
}

TEST(Syscalls, FoldersRenamesAndListings) {
    SysMount s;
    ASSERT_EQ(uk_mkdir("/a", 0755), 0);
    ASSERT_EQ(uk_mkdir("/a/b", 0755), 0);
    EXPECT_EQ(uk_mkdir("/a", 0755), EEXIST);
    int fd;
    ASSERT_EQ(uk_open("/a/b/f", O_CREAT_K | 1, 0644, &fd), 0);
    ASSERT_EQ(uk_close(fd), 0);
    // The folder still holds f; the same call succeeds below, once the rename has moved f out.
    EXPECT_EQ(uk_rmdir("/a/b"), ENOTEMPTY);
    EXPECT_EQ(uk_unlink("/a"), EPERM);
    // A folder cannot move into its own subtree, which would cut both off from the root.
    EXPECT_EQ(uk_rename("/a", "/a/b/a"), EINVAL);
    ASSERT_EQ(uk_rename("/a/b/f", "/top file"), 0);
    EXPECT_EQ(uk_open("/a/b/f", 0, 0, &fd), ENOENT);
    ASSERT_EQ(uk_rmdir("/a/b"), 0);
    ASSERT_EQ(uk_open("/", 0, 0, &fd), 0);
    std::vector<std::string> names = listNames(fd);
    ASSERT_EQ(uk_close(fd), 0);
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "a", "top file"}));
    EXPECT_EQ(uk_open("/a", 2, 0, &fd), EISDIR);
    ASSERT_EQ(uk_unlink("/top file"), 0);
    EXPECT_EQ(uk_unlink("/top file"), ENOENT);
    ASSERT_EQ(uk_truncate("/a", 0), 0); // a folder's size is not changed by truncate
    s.unmount();
    int rc;
    std::string out = run({"fsck.exfat", "-n", s.img}, &rc);
    EXPECT_EQ(rc, 0) << out;
}

TEST(Syscalls, AReadOnlyMountRefusesEveryWritingOpen) {
    TempDir dir;
    std::string img = makeImage(dir, "ro.img", 16);
    {
        VfsMount m(img, vfsArgs());
        ASSERT_EQ(m.err, 0);
        uk_setroot(m.root);
        int fd;
        ASSERT_EQ(uk_open("/f", O_CREAT_K | 1, 0644, &fd), 0);
        ASSERT_EQ(uk_close(fd), 0);
        uk_clearroot();
        ASSERT_EQ(m.unmount(), 0);
    }
    // Taken after the first unmount, so it holds what the writable mount left; the comparison at
    // the end then covers the read-only mount alone.
    std::string before = readAll(img);
    VfsMount m(img, vfsArgs(), MNT_RDONLY);
    ASSERT_EQ(m.err, 0);
    uk_setroot(m.root);
    int fd = -1;
    EXPECT_EQ(uk_open("/f", 1, 0, &fd), EROFS);
    EXPECT_EQ(uk_open("/f", 2 | O_TRUNC_K, 0, &fd), EROFS);
    EXPECT_EQ(uk_open("/f", 0, 0, &fd), 0);
    EXPECT_EQ(uk_close(fd), 0);
    uk_clearroot();
    EXPECT_EQ(m.unmount(), 0);
    EXPECT_TRUE(readAll(img) == before);
}

} // namespace
