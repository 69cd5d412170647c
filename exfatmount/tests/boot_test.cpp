// Boot-region checks at mount: refused volumes are left byte for byte as they were; a read-write
// mount marks PercentInUse unknown and clears ClearToZero in both boot sectors.
#include "exfat_test_support.h"

using namespace exfattest;

namespace {

// One row of the refusal table. The member mutate is a plain function pointer, so the lambdas in
// the table must not capture anything.
struct BootCase {
    const char* name;
    int (*mutate)(const std::string& path); // returns the mount option flags to add
    // An empty message only skips the look at the captured output; the row still has to fail to
    // mount and leave the image unchanged.
    const char* message;                    // expected diagnostic, or "" for none
};

// Returns 0, meaning no extra mount flags, so that a table lambda can return the call directly.
int setByte(const std::string& p, uint64_t off, uint8_t v) {
    writeAt(p, off, std::string(1, static_cast<char>(v)));
    return 0;
}
// Stores the value in little-endian order, as exFAT fields are on disk, and returns 0 for the same
// reason as setByte.
int set32(const std::string& p, uint64_t off, uint32_t v) {
    writeAt(p, off, le32s(v));
    return 0;
}
// Offset of the root slot of the given type in a 4 KiB-cluster mkfs image.
uint64_t rootSlot(const std::string& p, uint8_t type) {
    std::string boot = readAt(p, 0, 512);
    auto u32 = [&](int o) { return le32(reinterpret_cast<const uint8_t*>(boot.data()) + o); };
    // Byte 88 holds the cluster heap offset in sectors and byte 96 the root's first cluster.
    // Clusters are numbered from 2, and the shift by 9 assumes 512-byte sectors. With a heap at
    // sector 4096 and root cluster 5 this gives 4096 * 512 + 3 * 4096 = 2109440.
    uint64_t root = (static_cast<uint64_t>(u32(88)) << 9) + (u32(96) - 2) * 4096ull;
    std::string dir = readAt(p, root, 4096);
    // Directory entries are 32 bytes, so one cluster holds 128 of them. Only the root's first
    // cluster is searched, and the type byte must match whole, in-use bit 0x80 included.
    for (int i = 0; i < 4096; i += 32)
        if (static_cast<uint8_t>(dir[i]) == type)
            return root + i;
    // Zero stands for not found; it cannot be a real slot, since the boot sector lies there.
    return 0;
}

// A row that alters a checksummed boot field to test a later check calls fixBootChecksum,
// otherwise the mount could fail on the checksum instead. VolumeFlags at byte 106 is outside the
// checksum, so the rows that set it need no such call, nor do those that change the root directory
// or the heap. WrongChecksumWord spoils one repeat of the sum, word 16 of sector 11.
// FatOverBootRegion puts the FAT at sector 12, where the backup boot region starts. In
// UpcaseTooLong the length bytes 00 00 03 00 read as 0x30000, which is the 196608 of the message.
const BootCase kRefused[] = {
    {"NonZeroByte20", [](const std::string& p) { return setByte(p, 20, 1); }, ""},
    {"WrongChecksumWord", [](const std::string& p) { return set32(p, 11 * 512 + 64, 0x12345678); }, ""},
    {"SectorShift13", [](const std::string& p) { setByte(p, 108, 13); fixBootChecksum(p); return 0; },
     "BytesPerSectorShift is 13\n"},
    {"DirtyWithCheckdirty",
     [](const std::string& p) { setByte(p, 106, 0x02); return static_cast<int>(EXFATFSMNT_CHECKDIRTY); },
     "ERROR: This file system is dirty.\n"},
    {"OversizedClusterCount", [](const std::string& p) { set32(p, 92, 0x00F00000); fixBootChecksum(p); return 0; },
     "The value of ClusterCount is invalid\n"},
    {"ClusterShiftTooLarge", [](const std::string& p) { setByte(p, 109, 17); fixBootChecksum(p); return 0; },
     "SectorsPerClusterShift is 17\n"},
    {"FatBeyondVolume", [](const std::string& p) { set32(p, 80, 0x7FFFFFF0); fixBootChecksum(p); return 0; },
     "The FAT region is invalid\n"},
    {"FatTooShort", [](const std::string& p) { set32(p, 84, 1); fixBootChecksum(p); return 0; },
     "The FAT region is invalid\n"},
    {"FatOverBootRegion", [](const std::string& p) { set32(p, 80, 12); fixBootChecksum(p); return 0; },
     "The FAT region is invalid\n"},
    {"SecondFatMissing", [](const std::string& p) { setByte(p, 106, 0x01); return 0; }, "The FAT region is invalid\n"},
    {"RootClusterOne", [](const std::string& p) { set32(p, 96, 1); fixBootChecksum(p); return 0; },
     "Root directory has an invalid cluster chain\n"},
    {"RootClusterAboveHighest", [](const std::string& p) { set32(p, 96, 0x10000); fixBootChecksum(p); return 0; },
     "Root directory has an invalid cluster chain\n"},
    {"RevisionTwo", [](const std::string& p) { setByte(p, 105, 2); fixBootChecksum(p); return 0; }, ""},
    {"NoSignature", [](const std::string& p) { setByte(p, 510, 0); fixBootChecksum(p); return 0; }, ""},
    {"UpcaseTooLong",
     [](const std::string& p) { writeAt(p, rootSlot(p, 0x82) + 24, std::string("\x00\x00\x03\x00\x00\x00\x00\x00", 8)); return 0; },
     "up-case table is too long (196608 bytes)\n"},
    {"BitmapTooShort", [](const std::string& p) { set32(p, rootSlot(p, 0x81) + 24, 100); return 0; },
     "allocation bitmap entry is invalid.\n"},
    {"BitmapClusterOutside", [](const std::string& p) { set32(p, rootSlot(p, 0x81) + 20, 0xFFFFFF00); return 0; },
     "allocation bitmap entry is invalid.\n"},
    {"NoBitmapEntry", [](const std::string& p) { setByte(p, rootSlot(p, 0x81), 0x01); return 0; },
     "NO allocation bitmapin root.\n"},
    {"UpcaseEntry97", [](const std::string& p) { setByte(p, (4096ull << 9) + 4096 + 2 * 97, 0x61); return 0; }, ""},
    {"UpcaseChecksumOff",
     [](const std::string& p) { set32(p, rootSlot(p, 0x82) + 4, 0xDEADBEEF); return 0; }, ""},
    {"UpcaseChainBroken", [](const std::string& p) { set32(p, rootSlot(p, 0x82) + 20, 0); return 0; },
     "up-case table has an invalid cluster chain\n"},
    {"ImageCutShort",
     [](const std::string& p) { std::filesystem::resize_file(p, 4096ull * 512 + 4096); return 0; }, ""},
};

class BootRefused : public ::testing::TestWithParam<BootCase> {};

TEST_P(BootRefused, IsRefusedAndLeavesTheImageUntouched) {
    TempDir dir;
    std::string img = makeImage(dir, "v.img", 64);
    // PercentInUse not 0xFF: a mount that wrote before its checks would change the image.
    writeAt(img, 112, "\x2a");
    // The backup boot region starts at sector 12, so its PercentInUse is at byte 12 * 512 + 112 =
    // 6256.
    writeAt(img, 12 * 512 + 112, "\x2a");
    exfatfs_args args = defaultArgs();
    // The mutation has to run before the hash below, so that the hash describes the damaged image
    // and any difference comes from the mount.
    args.flags |= static_cast<uint32_t>(GetParam().mutate(img));
    std::string before = run({"md5sum", img});
    testing::internal::CaptureStdout();
    Mounted m(img, args);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(m.err, 0);
    EXPECT_EQ(m.pmp, nullptr);
    if (*GetParam().message) {
        EXPECT_NE(out.find(GetParam().message), std::string::npos) << out;
    }
    // Unmounting before the second hash makes the comparison cover writes made during the unmount
    // as well.
    m.unmount();
    EXPECT_EQ(run({"md5sum", img}), before);
}

// The row names become test name suffixes, so they must be unique and hold no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Geometry, BootRefused, ::testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<BootCase>& i) { return std::string(i.param.name); });

TEST(Boot, FatBootSectorIsNotExfat) {
    TempDir dir;
    std::string img = dir.file("fat.img");
    { std::ofstream create(img, std::ios::binary); }
    // resize_file needs an existing file, hence the stream opened and closed just before it.
    std::filesystem::resize_file(img, 32u << 20);
    int st;
    std::string out = run({"mkfs.fat", img}, &st);
    ASSERT_EQ(st, 0) << out;
    std::string before = run({"md5sum", img});
    testing::internal::CaptureStdout();
    Mounted m(img, defaultArgs());
    std::string msg = testing::internal::GetCapturedStdout();
    EXPECT_EQ(m.err, EINVAL);
    EXPECT_NE(msg.find("This image is NOT formatted in EXFAT.\n"), std::string::npos);
    m.unmount();
    EXPECT_EQ(run({"md5sum", img}), before);
}

// Counterpart of the DirtyWithCheckdirty row: the same flag 0x02 is set, but without
// EXFATFSMNT_CHECKDIRTY the mount succeeds and only records the state.
TEST(Boot, DirtyVolumeMountsWithoutCheckdirty) {
    TempDir dir;
    std::string img = makeImage(dir, "v.img", 64);
    writeAt(img, 106, "\x02");
    Mounted m(img, defaultArgs());
    ASSERT_EQ(m.err, 0);
    EXPECT_EQ(m.pmp->pm_dirtyatmount, 1u);
}

TEST(Boot, ReadWriteMountMarksPercentInUseInBothBootSectors) {
    TempDir dir;
    std::string img = makeImage(dir, "v.img", 64);
    writeAt(img, 112, "\x2a");
    writeAt(img, 12 * 512 + 112, "\x2a");
    writeAt(img, 106, "\x08"); // ClearToZero
    {
        // The read-only mount goes first, while PercentInUse is still 0x2a; after the read-write
        // mount there would be no old value left to see preserved.
        Mounted ro(img, defaultArgs(), MNT_RDONLY);
        ASSERT_EQ(ro.err, 0);
    }
    EXPECT_EQ(jsonNum(reader({"info", img}), "percent_in_use"), 0x2a);
    {
        Mounted rw(img, defaultArgs());
        ASSERT_EQ(rw.err, 0);
        // Unmounted by hand so that its result can be checked before the image is read again.
        EXPECT_EQ(rw.unmount(), 0);
    }
    std::string info = reader({"info", img});
    EXPECT_EQ(jsonNum(info, "percent_in_use"), 0xff);
    EXPECT_EQ(jsonNum(info, "backup_percent_in_use"), 0xff);
    EXPECT_EQ(jsonNum(info, "volume_flags") & 0x08, 0);
    EXPECT_EQ(jsonNum(info, "backup_volume_flags") & 0x08, 0);
    // Both checksums must still hold after the flags and PercentInUse change, because exFAT leaves
    // these bytes out of the sum.
    EXPECT_EQ(jsonNum(info, "boot_checksum_ok"), 1);
    EXPECT_EQ(jsonNum(info, "backup_checksum_ok"), 1);
    int st;
    std::string out = run({"fsck.exfat", "-n", img}, &st);
    EXPECT_EQ(st, 0) << out;
}

struct GeometryCase {
    const char* name;
    const char* cluster;
    uint32_t ebsize; // default erase block in clusters
};
// Each ebsize comes to 4 MiB: 1024 * 4K, 128 * 32K, 32 * 128K and 4 * 1M.
const GeometryCase kClusters[] = {{"C4K", "4K", 1024}, {"C32K", "32K", 128}, {"C128K", "128K", 32}, {"C1M", "1M", 4}};

class BootGeometry : public ::testing::TestWithParam<GeometryCase> {};

// Compares the mounted geometry with what the separate reader finds in the same image, and the
// free count also with dump.exfat.
TEST_P(BootGeometry, MkfsImageMountsWithItsGeometryAndFreeCount) {
    TempDir dir;
    std::string img = makeImage(dir, "v.img", 96, GetParam().cluster);
    exfatfs_args args = defaultArgs();
    args.flags |= MSDOSFSMNT_COUNTFREE;
    Mounted m(img, args);
    ASSERT_EQ(m.err, 0);
    std::string info = reader({"info", img});
    EXPECT_EQ(static_cast<long long>(m.pmp->pm_bpcluster), jsonNum(info, "cluster_size"));
    EXPECT_EQ(static_cast<long long>(m.pmp->pm_ClusterCount), jsonNum(info, "cluster_count"));
    EXPECT_EQ(static_cast<long long>(m.pmp->pm_freeclustercount), jsonNum(info, "free_clusters"));
    EXPECT_EQ(m.pmp->pm_EBsize, GetParam().ebsize);
    // The I/O size is the cluster size capped at 64 KiB: 4096 and 32768 for the first two cases,
    // 65536 for 128K and 1M.
    EXPECT_EQ(m.pmp->pm_iosize, std::min<uint64_t>(m.pmp->pm_bpcluster, 65536));
    std::string dump = run({"dump.exfat", img});
    std::smatch sm;
    // The match refers into dump, which must therefore outlive sm. ASSERT stops here on a failed
    // search, as std::stoll would throw on an empty group.
    ASSERT_TRUE(std::regex_search(dump, sm, std::regex("Free Clusters:\\s+(\\d+)")));
    EXPECT_EQ(std::stoll(sm[1]), static_cast<long long>(m.pmp->pm_freeclustercount));
}

INSTANTIATE_TEST_SUITE_P(Clusters, BootGeometry, ::testing::ValuesIn(kClusters),
                         [](const testing::TestParamInfo<GeometryCase>& i) { return std::string(i.param.name); });

TEST(Boot, EraseBlockOptionSmallerThanClusterIsRefused) {
    TempDir dir;
    std::string img = makeImage(dir, "v.img", 64, "32K");
    exfatfs_args args = defaultArgs();
    args.EB = 16;
    testing::internal::CaptureStdout();
    Mounted m(img, args);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(m.err, EINVAL);
    EXPECT_NE(out.find("erase block size should be bigger than cluster size.\n"), std::string::npos);
}

// A restrictive flag brings the weaker ones with it: 0x08 becomes 0x0d, 0x04 becomes 0x05 and 0x01
// stays. No flags at all gives long names, and 0x12, which already has the long-name bit 0x02,
// passes unchanged.
TEST(Boot, NameModeRules) {
    EXPECT_EQ(exfatfs_namemode(0), MSDOSFSMNT_LONGNAME);
    EXPECT_EQ(exfatfs_namemode(MSDOSFSMNT_GEMDOSFS), 0x08u | 0x04u | 0x01u);
    EXPECT_EQ(exfatfs_namemode(MSDOSFSMNT_NOWIN95), 0x05u);
    EXPECT_EQ(exfatfs_namemode(MSDOSFSMNT_SHORTNAME), 0x01u);
    EXPECT_EQ(exfatfs_namemode(0x12), 0x12u);
}

TEST(Boot, FourKibSectorsOnALoopDevice) {
    if (geteuid() != 0 || access("/dev/loop-control", F_OK) != 0)
        GTEST_SKIP() << "requires root: a loop device with 4096-byte sectors";
    TempDir dir;
    std::string img = dir.file("loop.img");
    { std::ofstream create(img, std::ios::binary); }
    // The file gets its size before losetup, since the loop device takes its capacity from it.
    std::filesystem::resize_file(img, 64u << 20);
    int st;
    std::string loop = run({"losetup", "-b", "4096", "-f", "--show", img}, &st);
    // A system that cannot set up such a device skips the test instead of failing it.
    if (st != 0)
        GTEST_SKIP() << "losetup refused: " << loop;
    // Cuts the trailing newline, because the output is used as a device path from here on.
    loop.erase(loop.find_last_not_of("\n") + 1);
    std::string out = run({"mkfs.exfat", loop}, &st);
    // EXPECT rather than ASSERT, so that a failed mkfs still lets the test go on to detach the
    // loop device.
    EXPECT_EQ(st, 0) << out;
    {
        exfatfs_args args = defaultArgs();
        args.flags |= MSDOSFSMNT_COUNTFREE;
        writeAt(loop, 112, "\x2a");
        Mounted m(loop, args);
        EXPECT_EQ(m.err, 0);
        // The EXPECT above does not stop the test, so a failed mount must not reach the pointer.
        if (m.pmp) {
            EXPECT_EQ(m.pmp->pm_BytesPerSec, 4096);
            buf* bp;
            // Reads the whole main boot region in one buffer: 12 sectors of 4096 bytes, 49152 in
            // all, the last one holding the checksum of the other eleven.
            ASSERT_EQ(bread(m.dev, 0, 12 * 4096, &bp), 0);
            EXPECT_EQ(bp->b_bcount, 49152u);
            EXPECT_TRUE(boot_checksum_ok(bp->b_data, 4096));
            brelse(bp, 0);
        }
    }
    EXPECT_EQ(static_cast<uint8_t>(readAt(loop, 112, 1)[0]), 0xff);
    // Here the backup sector starts at 12 * 4096, not 12 * 512, so this shows that the mount used
    // the device's sector size to find it.
    EXPECT_EQ(static_cast<uint8_t>(readAt(loop, 12 * 4096 + 112, 1)[0]), 0xff);
    out = run({"fsck.exfat", "-n", loop}, &st);
    EXPECT_EQ(st, 0) << out;
    // Detached last, as fsck.exfat and the reads above still go through the device.
    run({"losetup", "-d", loop});
}

} // namespace
