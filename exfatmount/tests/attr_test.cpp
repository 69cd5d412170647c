// Attributes, time stamps, the entry write-back and the ioctl requests, read back with
// exfat_read.py, fsck.exfat and exfatlabel.
#include "vfs_support.h"

#include <functional>

using namespace exfattest;

namespace {

struct Vol {
    TempDir dir;
    std::string img;
    explicit Vol(int mb = 64) { img = makeImage(dir, "v.img", mb); }
    void fsckClean() const {
        int st;
        std::string out = run({"fsck.exfat", "-n", img}, &st);
        EXPECT_EQ(st, 0) << out;
    }
    uint64_t clusterOffset(uint64_t cn) const {
        std::string boot = readAt(img, 0, 512);
        const uint8_t* b = reinterpret_cast<const uint8_t*>(boot.data());
        return (static_cast<uint64_t>(le32(b + 88)) << b[108]) + (cn - 2) * (512ull << b[109]);
    }
};

// tm counts years from 1900 and months from 0, so July 2026 becomes 126 and 6. timegm reads the
// fields as UTC whatever time zone the machine is set to.
timespec utc(int y, int mo, int d, int h, int mi, int s) {
    tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    return {timegm(&t), 0};
}

// Packs the date into the upper and the time into the lower 16 bits, the layout the reader's
// values are compared with. The time has a step of two seconds and the finer part in dh is
// dropped, so the tests use even seconds.
uint32_t stamp(const timespec& ts, int gmtoff) {
    uint16_t dd, dt;
    uint8_t dh;
    unix2dostime(&ts, gmtoff, &dd, &dt, &dh);
    return static_cast<uint32_t>(dd) << 16 | dt;
}

// Google Test allows one capture of standard output at a time, so f must not start another.
// Expectations inside f are still recorded.
std::string captured(const std::function<void()>& f) {
    testing::internal::CaptureStdout();
    f();
    return testing::internal::GetCapturedStdout();
}

TEST(Attributes, ChmodWithoutOwnerWriteSetsReadOnly) {
    Vol v;
    exfatfs_args a = vfsArgs();
    a.mask = 0750;
    VfsMount m(v.img, a);
    ASSERT_EQ(m.err, 0);
    vnode* vp = nullptr;
    ASSERT_EQ(m.create(m.root, "ro.txt", &vp), 0);
    uk_vattr va;
    va.va_mode = 0444;
    // setattr and getattr are called with the node locked. vput at the end both unlocks it and
    // drops the reference that create returned.
    vn_lock(vp);
    ASSERT_EQ(exfatfs_setattr(vp, &va, nullptr), 0);
    uk_vattr got;
    ASSERT_EQ(exfatfs_getattr(vp, &got), 0);
    // A read-only file loses its write bits, 0777 to 0555, and the mount's mask 0750 then leaves
    // 0550. The 0444 passed to chmod is not stored as such; only the missing owner write bit
    // counts.
    EXPECT_EQ(got.va_mode, 0550u);
    EXPECT_EQ(got.va_type, static_cast<uint64_t>(VREG));
    EXPECT_EQ(got.va_nlink, 1u);
    EXPECT_EQ(got.va_blocksize, 4096u);
    EXPECT_EQ(got.va_flags, 0u); // Archive set: not "archived"
    // Writing to it is refused; changing an owner is refused.
    uk_vattr size;
    size.va_size = 10;
    EXPECT_EQ(exfatfs_setattr(vp, &size, nullptr), EPERM);
    uk_vattr owner;
    owner.va_uid = 1234;
    EXPECT_EQ(exfatfs_setattr(vp, &owner, nullptr), EINVAL);
    ucred other{1000, 1000};
    uk_vattr mode;
    mode.va_mode = 0644;
    EXPECT_EQ(exfatfs_setattr(vp, &mode, &other), EPERM);
    vput(vp);
    EXPECT_EQ(m.unmount(), 0);
    std::string ls = reader({"ls", v.img});
    // 0x21 is ReadOnly (0x01) together with the Archive bit (0x20) the file already had.
    EXPECT_EQ(setField(ls, "ro.txt", "attributes"), 0x21);
    EXPECT_EQ(setField(ls, "ro.txt", "checksum_ok"), 1);
    v.fsckClean();
}

TEST(Attributes, AttributeBitsRules) {
    Vol v;
    VfsMount m(v.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    vnode *f = nullptr, *d = nullptr;
    ASSERT_EQ(m.create(m.root, "file", &f), 0);
    ASSERT_EQ(m.create(m.root, "dir", &d, ATTR_DIRECTORY, 1), 0);
    struct Case {
        const char* name;
        vnode* vp;
        uint32_t value;
        int want;
        const char* message;
    } cases[] = {
        {"SystemOnAFile", f, 0x08, 0, ""},
        {"AboveTheLimit", f, 0x40, EINVAL, "value of attribute is invalid\n"},
        {"DirectoryOnAFile", f, 0x30, EINVAL, "Do not set ATTR_DIRECTORY to regular file.\n"},
        {"DirectoryKeepsItsBit", d, 0x20, EINVAL, "Do not remove ATTR_DIRECTORY from directory.\n"},
        {"HiddenDirectory", d, 0x12, 0, ""},
        {"RootOnlyDirectory", m.root, 0x12, EINVAL, "Do not set other than ATTR_DIRECTORY to Root dir.\n"},
        {"RootDirectory", m.root, 0x10, 0, ""},
    };
    // The cases run in order on the same three nodes, so each one starts from what the accepted
    // ones before it left behind. The refused requests must change nothing, which the reads after
    // the loop confirm: the file still has 0x08.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t value = c.value;
        std::string out = captured([&] { EXPECT_EQ(exfatfs_ioctl(c.vp, EXFAT_IOCTL_SET_ATTR, &value), c.want); });
        EXPECT_EQ(out, c.message);
    }
    uint32_t got = 0;
    ASSERT_EQ(exfatfs_ioctl(f, EXFAT_IOCTL_GET_ATTR, &got), 0);
    EXPECT_EQ(got, 0x08u);
    ASSERT_EQ(exfatfs_ioctl(m.root, EXFAT_IOCTL_GET_ATTR, &got), 0);
    EXPECT_EQ(got, 0x10u);
    uint32_t bad = 0;
    EXPECT_EQ(exfatfs_fileattr(f, 3, &bad), EINVAL);
    vrele(f);
    vrele(d);
    EXPECT_EQ(m.unmount(), 0);
    std::string ls = reader({"ls", v.img});
    EXPECT_EQ(setField(ls, "file", "attributes"), 0x08);
    // 0x12 is Directory (0x10) with Hidden (0x02). A directory's value must keep the 0x10 bit, or
    // the request is refused.
    EXPECT_EQ(setField(ls, "dir", "attributes"), 0x12);
    EXPECT_EQ(setField(ls, "dir", "checksum_ok"), 1);
    v.fsckClean();
}

TEST(Attributes, UtimesReachTheEntryAndAccessCatchesUpWithModification) {
    Vol v;
    const int gmtoff = 3600;
    exfatfs_args a = vfsArgs();
    a.gmtoff = gmtoff;
    VfsMount m(v.img, a);
    ASSERT_EQ(m.err, 0);
    vnode *f = nullptr, *g = nullptr;
    ASSERT_EQ(m.create(m.root, "times", &f), 0);
    ASSERT_EQ(m.create(m.root, "older access", &g), 0);
    timespec at = utc(2026, 7, 1, 10, 20, 30), mt = utc(2026, 6, 1, 8, 0, 4);
    uk_vattr va;
    va.va_atime = at;
    va.va_mtime = mt;
    vn_lock(f);
    ASSERT_EQ(exfatfs_setattr(f, &va, nullptr), 0);
    uk_vattr got;
    ASSERT_EQ(exfatfs_getattr(f, &got), 0);
    EXPECT_EQ(got.va_mtime.tv_sec, mt.tv_sec);
    EXPECT_EQ(got.va_atime.tv_sec, at.tv_sec);
    vput(f);
    // Only the modification time, later than the stored access time: access catches up.
    uk_vattr onlym;
    onlym.va_mtime = mt;
    vn_lock(g);
    ASSERT_EQ(exfatfs_setattr(g, &onlym, nullptr), 0);
    vput(g);
    EXPECT_EQ(m.unmount(), 0);
    std::string ls = reader({"ls", v.img});
    EXPECT_EQ(setField(ls, "times", "modify"), stamp(mt, gmtoff));
    EXPECT_EQ(setField(ls, "times", "access"), stamp(at, gmtoff));
    // The offset byte has its top bit set to mark it valid and counts quarter hours in the rest:
    // 3600 seconds are 4 quarters, hence 0x84.
    EXPECT_EQ(setField(ls, "times", "modify_utc"), 0x84);
    EXPECT_EQ(setField(ls, "older access", "access"), stamp(mt, gmtoff));
    EXPECT_EQ(setField(ls, "older access", "checksum_ok"), 1);
    v.fsckClean();
}

TEST(Attributes, WriteBackAcrossTheParentsClusters) {
    Vol v;
    // The small files fill the root until the next set starts at byte 4032. With 32 bytes per
    // entry that leaves room for two entries in the first cluster, so the other two of the four go
    // into the next one.
    for (int i = 0; i < 41; ++i)
        reader({"craft", v.img, "f" + std::to_string(i)});
    exfatfs_args a = vfsArgs();
    a.alloc_policy = EXFAT_ALLOC_FF;
    VfsMount m(v.img, a);
    ASSERT_EQ(m.err, 0);
    vnode* vp = nullptr;
    ASSERT_EQ(m.create(m.root, "a set across two clusters", &vp), 0); // 4 slots from 4032
    uk_vattr va;
    va.va_mode = 0444;
    vn_lock(vp);
    ASSERT_EQ(exfatfs_setattr(vp, &va, nullptr), 0);
    vput(vp);
    EXPECT_EQ(m.unmount(), 0);
    std::string ls = reader({"ls", v.img});
    EXPECT_EQ(setField(ls, "a set across two clusters", "attributes"), 0x21);
    // The checksum covers the whole set, so the write-back has to gather and store entries from
    // both clusters to get it right.
    EXPECT_EQ(setField(ls, "a set across two clusters", "checksum_ok"), 1);
    v.fsckClean();
}

TEST(Attributes, IoctlLabelsAndUnknownRequests) {
    Vol v;
    VfsMount m(v.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    vnode* d = nullptr;
    ASSERT_EQ(m.create(m.root, "sub", &d, ATTR_DIRECTORY, 1), 0);
    char buffer[67] = "IOCTL LABEL";
    // The label requests take the address of a pointer to the text and not the text itself, so
    // address is a variable that can later be pointed at the second buffer.
    char* address = buffer;
    std::string out = captured([&] { EXPECT_EQ(exfatfs_ioctl(d, EXFAT_IOCTL_GET_LABEL, &address), EINVAL); });
    EXPECT_EQ(out, "exfatfs_ioclt:There is Volume Label in only root dir!\n");
    ASSERT_EQ(exfatfs_ioctl(m.root, EXFAT_IOCTL_SET_LABEL, &address), 0);
    char back[67];
    // Filling the buffer first means the comparison fails if the request does not end the label
    // with a null byte.
    std::memset(back, 'z', sizeof back);
    address = back;
    ASSERT_EQ(exfatfs_ioctl(m.root, EXFAT_IOCTL_GET_LABEL, &address), 0);
    EXPECT_STREQ(back, "IOCTL LABEL");
    out = captured([&] { EXPECT_EQ(exfatfs_ioctl(m.root, 0x1234, nullptr), ENOTTY); });
    EXPECT_EQ(out, "exfatfs_ioclt: jump to default\n");
    vrele(d);
    EXPECT_EQ(m.unmount(), 0);
    EXPECT_NE(run({"exfatlabel", v.img}).find("IOCTL LABEL"), std::string::npos);
    v.fsckClean();
}

TEST(Attributes, DirectoriesAndMarkedNodes) {
    Vol v;
    // The hex string is 64 digits long, one 32-byte directory entry, added to the file's set. A
    // file carrying it may be looked up, but changing its attributes is refused.
    reader({"craft", v.img, "marked.bin", "--secondary", "c2" + std::string(62, '0')});
    VfsMount m(v.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    vnode* marked = m.lookup("/marked.bin");
    ASSERT_NE(marked, nullptr);
    uk_vattr va;
    va.va_mode = 0444;
    vn_lock(marked);
    EXPECT_EQ(exfatfs_setattr(marked, &va, nullptr), EPERM);
    // The lock and the reference are given up separately here, which together does what vput does
    // in the other tests.
    VOP_UNLOCK(marked);
    vrele(marked);
    vnode* d = nullptr;
    ASSERT_EQ(m.create(m.root, "plain dir", &d, ATTR_DIRECTORY, 1), 0);
    vn_lock(d);
    EXPECT_EQ(exfatfs_setattr(d, &va, nullptr), 0); // nothing happens to a directory
    uk_vattr got;
    ASSERT_EQ(exfatfs_getattr(d, &got), 0);
    // The mode is still 0777 although 0444 was accepted without an error just before.
    EXPECT_EQ(got.va_mode, 0777u);
    // The file id of a directory is computed from its own first cluster, so the expected value is
    // built from the start cluster the node holds.
    EXPECT_EQ(got.va_fileid, cntosec(m.pmp(), VTODE(d)->de_StartCluster) * 16);
    vput(d);
}

} // namespace
