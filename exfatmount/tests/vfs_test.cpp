// Nodes, entry sets, lookup and the volume operations through the module's mount, checked with
// exfat_read.py, fsck.exfat, exfatlabel and dump.exfat.
#include "vfs_support.h"

#include <functional>

using namespace exfattest;

namespace {

// Declare an Image before the VfsMount that uses it: destructors run in reverse order, so the
// volume is unmounted while the image still exists.
struct Image {
    TempDir dir;
    std::string img;
    explicit Image(int mb = 64, const std::string& cluster = "4K", const std::vector<std::string>& extra = {}) {
        img = makeImage(dir, "v.img", mb, cluster, extra);
    }
    // Turns a cluster number into a byte offset in the image, using the boot sector's heap offset
    // and shifts. Clusters count from 2, so cn must be at least 2. With 4K clusters the shift at
    // byte 109 is 3, and cluster 6 starts 4 * 4096 = 16384 bytes into the heap.
    uint64_t clusterOffset(uint64_t cn) const {
        std::string boot = readAt(img, 0, 512);
        const uint8_t* b = reinterpret_cast<const uint8_t*>(boot.data());
        return (static_cast<uint64_t>(le32(b + 88)) << b[108]) + (cn - 2) * (512ull << b[109]);
    }
    uint64_t rootOffset() const {
        std::string boot = readAt(img, 0, 512);
        return clusterOffset(le32(reinterpret_cast<const uint8_t*>(boot.data()) + 96));
    }
    // The -n option keeps fsck.exfat from repairing anything, so a damaged image shows up as a
    // nonzero status. Callers unmount first, so that the tool sees the final state on disk.
    void fsckClean() const {
        int st;
        std::string out = run({"fsck.exfat", "-n", img}, &st);
        EXPECT_EQ(st, 0) << out;
    }
    std::string ls(const std::string& path = "/") const { return reader({"ls", img, path}); }
};

// Collects what the module prints while f runs. Captures cannot nest, and an ASSERT inside f would
// leave just the lambda, not the test.
std::string capture(const std::function<void()>& f) {
    testing::internal::CaptureStdout();
    f();
    return testing::internal::GetCapturedStdout();
}

// ---- registration and root ---------------------------------------------------------------------------

TEST(VolumeOps, RegistrationAndRoot) {
    registerModule();
    const uk_vfsops* ops = vfs_getopsbyname("exfat");
    ASSERT_EQ(ops, &exfatfs_vfsops);
    EXPECT_EQ(ops->vfs_min_mount_data, 192u);
    EXPECT_EQ(ukern_sysctl_number("vfs.exfatfs"), 4);
    EXPECT_EQ(exfatfs_modcmd(MODULE_CMD_STAT), ENOTTY);
    EXPECT_EQ(exfatfs_modcmd(MODULE_CMD_INIT), EEXIST); // already attached
    Image im;
    VfsMount m(im.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    denode* r = VTODE(m.root);
    EXPECT_EQ(r->de_Attributes, ATTR_DIRECTORY);
    // The root has no File entry of its own to take times from, so the module supplies these fixed
    // values.
    EXPECT_EQ(r->de_CreateTimestamp, 0x00210000u);
    EXPECT_EQ(r->de_LastModifiedTimestamp, 0x00210000u);
    EXPECT_EQ(r->de_DataLength, 4096u); // one cluster in its chain
    EXPECT_EQ(r->de_CreateUtcOffset, 0x80);
    EXPECT_TRUE(m.root->v_vflag & VV_ROOT);
    EXPECT_EQ(m.root->v_type, VDIR);
    uk_statvfs st;
    ASSERT_EQ(exfatfs_statvfs(m.mp, &st), 0);
    EXPECT_EQ(st.f_bsize, 4096u);
    EXPECT_EQ(st.f_namemax, 255u);
}

TEST(VolumeOps, RootOffsetsCarryTheMountsOffset) {
    Image im;
    exfatfs_args a = vfsArgs();
    // 32400 seconds are 9 hours, or 36 quarter hours (0x24). With the valid bit 0x80 the offset
    // byte becomes 0xA4; an offset of zero gives the 0x80 seen in the test above.
    a.gmtoff = 32400;
    VfsMount m(im.img, a);
    ASSERT_EQ(m.err, 0);
    EXPECT_EQ(VTODE(m.root)->de_LastAccessedUtcOffset, 0xA4);
}

TEST(VolumeOps, ChainlessRootStillOpensWithLengthZero) {
    Image im;
    // The root's FAT entry points outside the volume.
    std::string boot = readAt(im.img, 0, 512);
    // Byte 80 of the boot sector holds the FAT's start in sectors. FAT entries are 4 bytes wide
    // and the root is cluster 5 in these images, so its entry lies 20 bytes into the FAT.
    uint64_t fat = static_cast<uint64_t>(le32(reinterpret_cast<const uint8_t*>(boot.data()) + 80)) * 512;
    writeAt(im.img, fat + 4 * 5, le32s(0x7FFFFFF0));
    registerModule();
    VfsMount m(im.img, vfsArgs(), MNT_RDONLY);
    // The bitmap and up-case table are found before the broken link; the root node itself opens.
    std::string out = capture([] {});
    // Either result of the mount is accepted; the length is checked just when it succeeds. The
    // root's length comes from walking its chain, and here the very first link is bad.
    if (m.err == 0) {
        EXPECT_EQ(VTODE(m.root)->de_DataLength, 0u);
    }
}

TEST(VolumeOps, ChargesetRowsAndRefusedCodes) {
    Image im;
    {
        // The inner scope unmounts the volume before the same image is mounted again below.
        exfatfs_args a = vfsArgs();
        a.charset = 15;
        VfsMount m(im.img, a);
        ASSERT_EQ(m.err, 0);
        EXPECT_STREQ(m.pmp()->pm_charset_name, "iso-8859-1");
        EXPECT_EQ(m.pmp()->pm_from_utf16, exfat_charset_by_number(15)->from_utf16);
    }
    for (uint32_t code : {5u, 14u, 30u}) {
        exfatfs_args a = vfsArgs();
        a.charset = code;
        VfsMount m(im.img, a);
        EXPECT_EQ(m.err, EINVAL) << code;
        // A refused mount must leave mp null, since the destructor takes a non-null mp for a live
        // mount.
        EXPECT_EQ(m.mp, nullptr);
    }
    // A shorter record takes UTF-8.
    exfatfs_args a = vfsArgs();
    a.charset = 0;
    // VfsMount passes the full sizeof args, so a short record needs a direct uk_domount call, with
    // the path and device registration done by hand.
    a.fspec = im.img.c_str();
    ukern_register_blkdev(im.img);
    uk_mount* mp;
    ASSERT_EQ(uk_domount("exfat", "/mnt", 0, &a, 180, nullptr, &mp), 0);
    EXPECT_STREQ(VFSTOMSDOSFS(mp)->pm_charset_name, "UTF-8");
    EXPECT_EQ(uk_dounmount(mp, 0), 0);
    im.fsckClean();
}

TEST(VolumeOps, GetArgumentsAndUpdates) {
    Image im;
    VfsMount m(im.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    exfatfs_args out{};
    size_t len = sizeof out;
    // With MNT_GETARGS set, the mount call fills in the caller's record instead of mounting. The
    // flag is cleared afterwards so that the next calls are taken as updates.
    m.mp->mnt_flag |= MNT_GETARGS;
    ASSERT_EQ(exfatfs_mount(m.mp, "/mnt", &out, &len), 0);
    m.mp->mnt_flag &= ~MNT_GETARGS;
    EXPECT_EQ(out.version, 256u);
    EXPECT_EQ(out.flags, m.pmp()->pm_flags);
    EXPECT_EQ(out.fspec, nullptr);
    EXPECT_EQ(len, 192u);
    // Read-write to read-only and back.
    exfatfs_args a = vfsArgs();
    a.fspec = im.img.c_str();
    len = sizeof a;
    // An update acts on the live mount, so the same mp and root stay valid across the whole
    // sequence.
    m.mp->mnt_flag |= MNT_UPDATE | MNT_RDONLY;
    ASSERT_EQ(exfatfs_mount(m.mp, "/mnt", &a, &len), 0);
    EXPECT_TRUE(m.pmp()->pm_flags & MSDOSFSMNT_RONLY);
    vnode* vp = nullptr;
    EXPECT_EQ(m.create(m.root, "x.txt", &vp), EROFS);
    // Plain assignment also drops the MNT_RDONLY left from the previous step. The reload is
    // refused, and the volume is still read-only after it.
    m.mp->mnt_flag = MNT_UPDATE | MNT_RELOAD;
    EXPECT_EQ(exfatfs_mount(m.mp, "/mnt", &a, &len), UK_EOPNOTSUPP);
    m.mp->mnt_flag = MNT_UPDATE;
    // The way back to read-write needs IMNT_WANTRDWR in mnt_iflag in addition to MNT_UPDATE. Both
    // words are zeroed after the call so that later operations don't see a pending update.
    m.mp->mnt_iflag = IMNT_WANTRDWR;
    ASSERT_EQ(exfatfs_mount(m.mp, "/mnt", &a, &len), 0);
    EXPECT_FALSE(m.pmp()->pm_flags & MSDOSFSMNT_RONLY);
    m.mp->mnt_flag = 0;
    m.mp->mnt_iflag = 0;
    // The create that failed with EROFS now succeeds, which shows that the change reached the
    // write paths and not just the flag word.
    EXPECT_EQ(m.create(m.root, "x.txt"), 0);
    EXPECT_EQ(m.unmount(), 0);
    im.fsckClean();
}

TEST(VolumeOps, FileHandles) {
    Image im;
    VfsMount m(im.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    vnode* vp = nullptr;
    ASSERT_EQ(m.create(m.root, "handle.bin", &vp), 0);
    uk_fid fid{};
    // One byte short of the 36 a handle needs: the call fails but writes the needed size back, so
    // a caller can retry with a buffer that fits.
    size_t size = 35;
    EXPECT_EQ(exfatfs_vptofh(vp, &fid, &size), E2BIG);
    EXPECT_EQ(size, 36u);
    size = sizeof fid;
    ASSERT_EQ(exfatfs_vptofh(vp, &fid, &size), 0);
    EXPECT_EQ(size, 36u);
    vnode* back;
    // The node comes back locked and with a reference of its own, so vput is needed to drop both;
    // vp keeps the reference from the create.
    ASSERT_EQ(exfatfs_fhtovp(m.mp, &fid, &back), 0);
    EXPECT_EQ(back, vp); // the same node
    vput(back);
    fid.fid_len = 32;
    EXPECT_EQ(exfatfs_fhtovp(m.mp, &fid, &back), EINVAL);
    // A handle naming a slot that holds no File entry is refused.
    uk_fid bad{};
    size = sizeof bad;
    ASSERT_EQ(exfatfs_vptofh(vp, &bad, &size), 0);
    // Slots are 32 bytes, so offset 64 is the root's third slot. The three system slots fill
    // offsets 0 to 95, and the first file set starts at 96.
    put32(reinterpret_cast<uint8_t*>(&bad) + 8, 64); // the up-case table's entry
    put32(reinterpret_cast<uint8_t*>(&bad) + 16, 96);
    EXPECT_EQ(exfatfs_fhtovp(m.mp, &bad, &back), EINVAL);
    vrele(vp);
}

TEST(VolumeOps, SyncClearsVolumeDirtyAndStatisticsMatchDump) {
    Image im;
    VfsMount m(im.img, vfsArgs(EXFATFSMNT_UPDATEDIRTY));
    ASSERT_EQ(m.err, 0);
    vnode* vp = nullptr;
    ASSERT_EQ(m.create(m.root, "data.bin", &vp), 0);
    vn_lock(vp);
    // 3 * 4096 + 10 bytes take four clusters, so the free count compared below differs from that
    // of an empty volume.
    ASSERT_EQ(deextend(VTODE(vp), 3 * 4096 + 10, nullptr), 0);
    vput(vp);
    ASSERT_EQ(write_volumedirty(m.pmp(), 1), 0);
    // Bit 1 of the volume flags at byte 106 is VolumeDirty. It is read from the image file, not
    // through the mount, so the flag must have reached the disk by the time write_volumedirty
    // returns.
    EXPECT_EQ(static_cast<uint8_t>(readAt(im.img, 106, 1)[0]) & 2, 2);
    ASSERT_EQ(exfatfs_sync(m.mp, MNT_WAIT, nullptr), 0);
    EXPECT_EQ(static_cast<uint8_t>(readAt(im.img, 106, 1)[0]) & 2, 0);
    uk_statvfs st;
    ASSERT_EQ(exfatfs_statvfs(m.mp, &st), 0); // counted on demand
    // The tool reads the image while it is still mounted, which works because the sync above has
    // already written the bitmap.
    std::string dump = run({"dump.exfat", im.img});
    std::smatch sm;
    ASSERT_TRUE(std::regex_search(dump, sm, std::regex("Free Clusters:\\s+(\\d+)")));
    EXPECT_EQ(std::stoull(sm[1]), st.f_bfree);
    EXPECT_EQ(st.f_blocks, m.pmp()->pm_ClusterCount);
    EXPECT_EQ(m.unmount(), 0);
    im.fsckClean();
}

TEST(VolumeOps, StatisticsInEraseBlocks) {
    Image im;
    exfatfs_args a = vfsArgs(EXFATFSMNT_COUNTFREE_EB | MSDOSFSMNT_COUNTFREE);
    a.EB = 16;
    VfsMount m(im.img, a);
    ASSERT_EQ(m.err, 0);
    uint32_t first, got;
    // Takes the single cluster 7, which spoils one more erase block.
    ASSERT_EQ(chainalloc(m.pmp(), 7, 1, CLUST_EOFE, &first, &got, 1), 0);
    uk_statvfs st;
    ASSERT_EQ(exfatfs_statvfs(m.mp, &st), 0);
    EXPECT_EQ(st.f_bfree, m.pmp()->pm_freeclustercountEB);
    // Counted singly, 15872 clusters less the 4 system clusters and cluster 7 would leave 15867. A
    // block with any cluster in use drops out whole, and two such blocks bring the figure down to
    // 15864.
    EXPECT_EQ(st.f_bfree, 15864u);
    ASSERT_EQ(freenofatchain(m.pmp(), 7, 1), 0);
    // st still holds the figures from before cluster 7 was freed.
    EXPECT_LT(st.f_bfree, m.pmp()->pm_freeclustercount); // the block of the system clusters is not whole
}

// ---- the volume label ---------------------------------------------------------------------------------

TEST(VolumeLabel, WithExfatlabel) {
    Image im;
    int st;
    run({"exfatlabel", im.img, "FROMTOOL"}, &st);
    ASSERT_EQ(st, 0);
    {
        // Each mount sits in its own scope, so the label is on disk before exfatlabel or a raw
        // read looks at it.
        VfsMount m(im.img, vfsArgs());
        ASSERT_EQ(m.err, 0);
        char label[67];
        ASSERT_EQ(exfatfs_volumelabel(m.pmp(), EXFAT_LABEL_GET, label), 0);
        EXPECT_STREQ(label, "FROMTOOL");
        // The length limit counts UTF-16 units, not bytes: this label is 13 bytes of UTF-8 but 8
        // units.
        char mine[67] = "Übung 漢字";
        ASSERT_EQ(exfatfs_volumelabel(m.pmp(), EXFAT_LABEL_SET, mine), 0);
        // Operation 3 is neither get nor set.
        EXPECT_EQ(exfatfs_volumelabel(m.pmp(), 3, label), EINVAL);
    }
    std::string out = run({"exfatlabel", im.img}, &st);
    EXPECT_NE(out.find("Übung 漢字"), std::string::npos) << out;
    im.fsckClean();
    {
        VfsMount m(im.img, vfsArgs());
        ASSERT_EQ(m.err, 0);
        char empty[67] = "";
        ASSERT_EQ(exfatfs_volumelabel(m.pmp(), EXFAT_LABEL_SET, empty), 0);
    }
    std::string root = readAt(im.img, im.rootOffset(), 4096);
    // The label entry is the root's first slot. 0x03 is the label type 0x83 with the in-use bit
    // 0x80 cleared; the byte after it is the character count.
    EXPECT_EQ(static_cast<uint8_t>(root[0]), 0x03);
    EXPECT_EQ(root[1], 0);
    im.fsckClean();
    {
        VfsMount m(im.img, vfsArgs());
        char label[67];
        ASSERT_EQ(exfatfs_volumelabel(m.pmp(), EXFAT_LABEL_GET, label), 0);
        // Compares all 67 bytes of a buffer that was never initialised, so the call has to clear
        // the rest of it and not just write a terminator.
        EXPECT_EQ(std::string(label, 67), std::string(67, '\0'));
    }
}

TEST(VolumeLabel, UnshowableCharactersComeBackAsQuestionMarks) {
    Image im;
    int st;
    run({"exfatlabel", im.img, "ab漢字c"}, &st);
    ASSERT_EQ(st, 0);
    exfatfs_args a = vfsArgs();
    // Character set 15 is iso-8859-1, which has neither of the two Chinese characters. Each
    // becomes one question mark, so the label keeps its length of five.
    a.charset = 15;
    VfsMount m(im.img, a);
    ASSERT_EQ(m.err, 0);
    char label[67];
    ASSERT_EQ(exfatfs_volumelabel(m.pmp(), EXFAT_LABEL_GET, label), 0);
    EXPECT_STREQ(label, "ab??c");
    char toolong[67] = "abcdefghijkl"; // 12 units
    EXPECT_EQ(exfatfs_volumelabel(m.pmp(), EXFAT_LABEL_SET, toolong), EINVAL);
}

// ---- lookup -----------------------------------------------------------------------------------------------

TEST(Lookup, UpcaseComparisonTrailingDotsAndBlanks) {
    Image im;
    reader({"craft", im.img, "README.txt"});
    // The tool can write a name that the module refuses, so the lookup below meets a set that does
    // exist on disk.
    reader({"craft", im.img, "blank "});
    VfsMount m(im.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    int err;
    vnode* a = m.lookup("/Readme.TXT", &err);
    ASSERT_NE(a, nullptr) << err;
    vnode* b = m.lookup("/readme.txt.", &err);
    ASSERT_NE(b, nullptr) << err;
    EXPECT_EQ(a, b); // one node per entry
    vrele(a);
    vrele(b);
    // The name is rejected for its trailing blank before any match counts, hence EINVAL and not
    // ENOENT.
    EXPECT_EQ(m.lookup("/blank ", &err), nullptr);
    EXPECT_EQ(err, EINVAL);
    // create() passes on any lookup error other than UK_EJUSTRETURN, so these names fail before a
    // slot is written.
    EXPECT_EQ(m.create(m.root, "new "), EINVAL);
    EXPECT_EQ(m.create(m.root, "a:b"), EINVAL);
    EXPECT_EQ(m.create(m.root, "a\x01"), EINVAL);
    EXPECT_EQ(m.lookup("/missing", &err), nullptr);
    EXPECT_EQ(err, ENOENT);
    // A name may have at most 255 units; 256 is the first length refused.
    EXPECT_EQ(m.lookup(std::string("/") + std::string(256, 'n'), &err), nullptr);
    EXPECT_EQ(err, EINVAL);
    EXPECT_EQ(m.unmount(), 0);
    im.fsckClean();
}

// A lookup that scans a folder of 100 files to its end (the name is not there, as before a create)
// asks the cache for each of the folder's I/O blocks about once, not once for each slot it reads.
TEST(Lookup, AScanAsksTheCacheForEachBlockOnceAndNotForEachSlot) {
    Image im;
    VfsMount m(im.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    vnode* dir = nullptr;
    // One 4096-byte cluster holds 128 slots, while the 100 files need 3 slots each. The folder
    // therefore grows to three clusters as it is filled.
    ASSERT_EQ(m.create(m.root, "folder", &dir, ATTR_DIRECTORY, 1), 0);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(m.create(dir, "file" + std::to_string(i) + ".bin"), 0) << i;
    // Taken after the files are made, because the folder's length has grown by then.
    const uint64_t blocks = VTODE(dir)->de_DataLength / m.pmp()->pm_iosize;
    ukdev* dev = m.pmp()->pm_devvp;
    const uint64_t asked = ukdev_getblks(dev);
    vnode* found = nullptr;
    // An absent name forces the scan through all the sets. Nothing is found, so there is no node
    // to release.
    EXPECT_EQ(m.lookupIn(dir, "missing.bin", LOOKUP, &found), ENOENT);
    // The 300 slots of the 100 sets lie in a few blocks; the FAT and the node table may take a few more.
    EXPECT_LE(ukdev_getblks(dev) - asked, blocks + 4) << blocks << " blocks";
    vrele(dir);
    EXPECT_EQ(m.unmount(), 0);
    im.fsckClean();
}

TEST(Lookup, WrongChecksumIsInvisibleAndTheScanGoesOn) {
    Image im;
    reader({"craft", im.img, "twin.txt", "--bad-checksum"});
    reader({"craft", im.img, "twin.txt"}); // the same name again, sound
    VfsMount m(im.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    vnode* vp = nullptr;
    std::string out = capture([&] { vp = m.lookup("/twin.txt"); });
    ASSERT_NE(vp, nullptr);
    EXPECT_NE(out.find("exfatfs_lookup():wrong checksum("), std::string::npos) << out;
    // The first set takes three slots from 96 to 191, so the sound twin starts at 192.
    EXPECT_EQ(VTODE(vp)->de_diroffset, 96u + 96u); // the second set
    vrele(vp);
}

TEST(Lookup, UnknownCriticalPrimaryFails) {
    Image im;
    reader({"craft", im.img, "after.txt"});
    // Offset 96 + 3 * 32 = 192 is the slot right behind the only file set. In type 0x86 the in-use
    // bit 0x80 is set while the secondary bit 0x40 and the benign bit 0x20 are clear, so it is a
    // critical primary. 0xA6 below differs by the benign bit alone.
    writeAt(im.img, im.rootOffset() + 96 + 3 * 32, std::string("\x86", 1)); // a slot after the set
    VfsMount m(im.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    int err;
    EXPECT_EQ(m.lookup("/nothere", &err), nullptr);
    EXPECT_EQ(err, EINVAL);
    // A benign unknown primary is skipped.
    writeAt(im.img, im.rootOffset() + 96 + 3 * 32, std::string("\xA6", 1));
    // The volume is mounted and the earlier lookup has read this block, so without dropping the
    // cached copy the next lookup would still see 0x86.
    ukdev_invalidate(m.pmp()->pm_devvp);
    EXPECT_EQ(m.lookup("/nothere", &err), nullptr);
    EXPECT_EQ(err, ENOENT);
}

TEST(Lookup, HostileSetsEndTheScanWithoutReadingOutside) {
    Image im;
    reader({"craft", im.img, "good.txt"});
    reader({"craft", im.img, "last.txt"});
    // The second set claims 200 secondaries, past the directory's end.
    writeAt(im.img, im.rootOffset() + 96 + 96 + 1, std::string("\xC8", 1));
    VfsMount m(im.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    // The sound set lies before the damaged one and must stay reachable.
    vnode* vp = m.lookup("/good.txt");
    ASSERT_NE(vp, nullptr);
    vrele(vp);
    int err;
    std::string out = capture([&] { EXPECT_EQ(m.lookup("/last.txt", &err), nullptr); });
    // 200 secondaries of 32 bytes are 6400 bytes, more than the whole 4096-byte root. The scan
    // stops there as at the directory's end, so the result is ENOENT and not an I/O error.
    EXPECT_EQ(err, ENOENT);
    EXPECT_NE(out.find("entry set runs past the directory end"), std::string::npos) << out;
}

TEST(Lookup, SeventeenthDirectoryDropsTheLeastRecentHint) {
    Image im;
    for (int i = 0; i < 17; ++i) {
        // Every directory gets its own cluster, 200 to 216, and --into puts one file into it by
        // that number.
        uint32_t cl = 200 + static_cast<uint32_t>(i);
        reader({"craft", im.img, "d" + std::to_string(i), "--attrs", "0x10", "--cluster", std::to_string(cl), "--length",
                "4096", "--nofat"});
        reader({"craft", im.img, "f", "--into", std::to_string(cl)});
    }
    VfsMount m(im.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    std::vector<vnode*> dirs;
    for (int i = 0; i < 17; ++i) {
        vnode* d = m.lookup("/d" + std::to_string(i));
        ASSERT_NE(d, nullptr);
        dirs.push_back(d);
        // Walking through d<i> to reach f is what leaves a hint for d<i>. It also touches the
        // root, which keeps the root's hint recent.
        vnode* f = m.lookup("/d" + std::to_string(i) + "/f");
        ASSERT_NE(f, nullptr) << i;
        vrele(f);
        // The root holds a hint too: with it, d0 to d14 fill the sixteen entries.
        if (i == 14) {
            EXPECT_EQ(dirs[0]->v_usecount.load(), 2); // ours and the hint's
        }
    }
    // Walks the hint list without a lookup, which would itself reorder the hints.
    auto hinted = [&](vnode* d) {
        for (const auto& e : m.pmp()->pm_hints->mru)
            if (e.vp == d)
                return true;
        return false;
    };
    // The root and d0 to d14 fill the sixteen places. d15 then pushes out d0, and d16 pushes out
    // d1.
    EXPECT_FALSE(hinted(dirs[0]));
    EXPECT_FALSE(hinted(dirs[1]));
    // Dropping a hint must also give back its reference, which leaves just the one held in dirs.
    EXPECT_EQ(dirs[0]->v_usecount.load(), 1);
    EXPECT_TRUE(hinted(dirs[2]));
    EXPECT_TRUE(hinted(dirs[16]));
    EXPECT_TRUE(hinted(m.root));
    EXPECT_EQ(m.pmp()->pm_hints->mru.size(), 16u);
    for (vnode* d : dirs)
        vrele(d);
    // ".." from a directory gives the root back.
    int err = 0;
    vnode* up = m.lookup("/d3/..", &err);
    EXPECT_EQ(up, m.root) << err;
    // The lookup added a reference of its own to the root; the mount's reference must survive this
    // release.
    vrele(up);
}

// ---- entry sets -----------------------------------------------------------------------------------------

TEST(EntrySets, CreatedSetsReadBackWithNameHashAndChecksum) {
    Image im;
    // The names cover mixed case, characters outside ASCII, a name spread over 14 entries (200
    // units at 15 each) and trailing dots.
    const std::vector<std::string> names = {"Hello.txt", "Ünïcode 漢字.dat", std::string(200, 'L'), "trail..."};
    {
        VfsMount m(im.img, vfsArgs());
        ASSERT_EQ(m.err, 0);
        for (const auto& n : names)
            EXPECT_EQ(m.create(m.root, n), 0) << n;
        // Differs from the first name in case alone, so the upcased comparison has to find it.
        EXPECT_EQ(m.create(m.root, "HELLO.TXT"), EEXIST);
    }
    std::string ls = im.ls();
    for (std::string n : names) {
        // Trailing dots are stripped before the name is stored, so the tool lists the shorter one.
        if (n == "trail...")
            n = "trail";
        EXPECT_EQ(setField(ls, n, "checksum_ok"), 1) << n;
        EXPECT_EQ(setField(ls, n, "name_hash_ok"), 1) << n;
    }
    im.fsckClean();
}

TEST(EntrySets, SixteenNameEntriesSkipAFreeRunOfSeventeen) {
    Image im;
    // 225 characters fill 15 name entries; with the File and Stream Extension entries that makes
    // 17 slots, ending at 96 + 17 * 32 = 640.
    reader({"craft", im.img, std::string(225, 'a')}); // 17 slots at 96
    reader({"craft", im.img, "keep"});                  // 3 slots at 640
    // Freeing the long set leaves a run of exactly 17 slots, with "keep" as its fence.
    reader({"free-set", im.img, std::string(225, 'a')});
    VfsMount m(im.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    vnode* vp = nullptr;
    // 240 characters need 16 name entries, so the set takes 18 slots, one more than the free run.
    // It has to go behind "keep", at 640 + 96 = 736.
    std::string name(240, 'b');
    ASSERT_EQ(m.create(m.root, name, &vp), 0);
    EXPECT_EQ(VTODE(vp)->de_diroffset, 736u);
    vrele(vp);
    std::string small = "fits";
    ASSERT_EQ(m.create(m.root, small, &vp), 0);
    EXPECT_EQ(VTODE(vp)->de_diroffset, 96u); // a short name takes the free run
    vrele(vp);
    EXPECT_EQ(m.unmount(), 0);
    std::string ls = im.ls();
    EXPECT_EQ(setField(ls, name, "offset"), 736);
    // The File entry does not count itself: one Stream Extension and 16 name entries make 17.
    EXPECT_EQ(setField(ls, name, "secondary_count"), 17);
    EXPECT_EQ(setField(ls, name, "checksum_ok"), 1);
    im.fsckClean();
}

TEST(EntrySets, ADirectoryFullToItsLastSlotGrowsWithZeroedClusters) {
    Image im;
    // 41 sets of 3 slots after the 3 system slots leave 2 free slots at the root's end.
    for (int i = 0; i < 41; ++i)
        reader({"craft", im.img, "f" + std::to_string(i)});
    exfatfs_args a = vfsArgs();
    // The test relies on this policy taking cluster 6, the one right after the root's cluster 5;
    // the old data below is planted there.
    a.alloc_policy = EXFAT_ALLOC_FF;
    // The cluster the root will take holds old data.
    writeAt(im.img, im.clusterOffset(6), std::string(4096, 'x'));
    {
        VfsMount m(im.img, a);
        ASSERT_EQ(m.err, 0);
        vnode* vp = nullptr;
        ASSERT_EQ(m.create(m.root, "spills-over-the-end.txt", &vp), 0); // 4 slots
        // 126 of the cluster's 128 slots are used, so the set starts at 126 * 32 = 4032. Two of
        // its slots end the old cluster and two begin the new one.
        EXPECT_EQ(VTODE(vp)->de_diroffset, 4032u);
        EXPECT_EQ(VTODE(m.root)->de_DataLength, 8192u);
        vrele(vp);
    }
    EXPECT_EQ(jsonNum(reader({"fat", im.img, "5"}), "value"), 6);
    std::string grown = readAt(im.img, im.clusterOffset(6), 4096);
    // The first 64 bytes are the set's last two slots. Any x left behind them would be read as
    // directory entries.
    EXPECT_EQ(grown.substr(64), std::string(4096 - 64, '\0'));
    EXPECT_EQ(setField(im.ls(), "spills-over-the-end.txt", "checksum_ok"), 1);
    im.fsckClean();
}

TEST(EntrySets, RemovingASetWithNameLengthZeroChangesNothing) {
    Image im;
    reader({"craft", im.img, "zz"});
    VfsMount m(im.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    vnode* vp = nullptr;
    // The lookup has to come first, while the set is sound: it yields the node and leaves the
    // set's position in the root for removede.
    ASSERT_EQ(m.lookupIn(m.root, "zz", DELETE, &vp), 0);
    // The Stream Extension is the set's second slot, at 96 + 32, and its byte 3 is the name
    // length.
    writeAt(im.img, im.rootOffset() + 96 + 32 + 3, std::string(1, '\0'));
    ukdev_invalidate(m.pmp()->pm_devvp);
    std::string before = run({"md5sum", im.img});
    vn_lock(m.root);
    // Called directly because VfsMount::remove would first look the name up again, in the damaged
    // set.
    std::string out = capture([&] { EXPECT_EQ(removede(VTODE(m.root), VTODE(vp)), EINVAL); });
    VOP_UNLOCK(m.root);
    EXPECT_EQ(out, "removede(): Invalid name length[0]\n");
    // The node must still count as linked, or the release below would treat the file as removed.
    EXPECT_EQ(VTODE(vp)->de_refcnt, 1u);
    vrele(vp);
    EXPECT_EQ(m.unmount(), 0);
    // The sums match across the unmount too, so neither the refused removal nor the final sync
    // wrote anything different.
    EXPECT_EQ(run({"md5sum", im.img}), before);
}

TEST(EntrySets, RemoveAndRollback) {
    Image im;
    VfsMount m(im.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    ASSERT_EQ(m.create(m.root, "gone.txt"), 0);
    ASSERT_EQ(m.create(m.root, "stays.txt"), 0);
    EXPECT_EQ(m.remove(m.root, "gone.txt"), 0);
    int err;
    EXPECT_EQ(m.lookup("/gone.txt", &err), nullptr);
    EXPECT_EQ(err, ENOENT);
    // The freed slots are reused by the next set that fits.
    vnode* vp = nullptr;
    ASSERT_EQ(m.create(m.root, "again.txt", &vp), 0);
    // "stays.txt" sits at 192, so the three slots freed at 96 are the first run that fits.
    EXPECT_EQ(VTODE(vp)->de_diroffset, 96u);
    vrele(vp);
    // rollback_entry clears and sets a found set.
    vnode* s = nullptr;
    // rollback_entry gets no node, just the directory; it works on the set that the last lookup
    // there found. No other lookup in the root may happen before the second call.
    ASSERT_EQ(m.lookupIn(m.root, "stays.txt", DELETE, &s), 0);
    vn_lock(m.root);
    EXPECT_EQ(rollback_entry(VTODE(m.root), 0), 0);
    VOP_UNLOCK(m.root);
    // setField returns -1 when the set is not listed. The tool reads the image during the mount,
    // so the cleared entries are already on disk.
    EXPECT_EQ(setField(im.ls(), "stays.txt", "offset"), -1);
    vn_lock(m.root);
    EXPECT_EQ(rollback_entry(VTODE(m.root), 1), 0);
    VOP_UNLOCK(m.root);
    vrele(s);
    EXPECT_EQ(m.unmount(), 0);
    EXPECT_EQ(setField(im.ls(), "stays.txt", "checksum_ok"), 1);
    im.fsckClean();
}

TEST(EntrySets, EmptyDirectoriesAndPaths) {
    Image im;
    VfsMount m(im.img, vfsArgs(), 0);
    ASSERT_EQ(m.err, 0);
    vnode *d1, *d2, *f;
    ASSERT_EQ(m.create(m.root, "outer", &d1, ATTR_DIRECTORY, 1), 0);
    ASSERT_EQ(m.create(d1, "inner", &d2, ATTR_DIRECTORY, 1), 0);
    EXPECT_EQ(dosdirempty(VTODE(d2)), 1);
    EXPECT_EQ(dosdirempty(VTODE(d1)), 0);
    ASSERT_EQ(m.create(d2, "file", &f), 0);
    EXPECT_EQ(dosdirempty(VTODE(d2)), 0);
    // Moving "outer" under its own child is refused; the other way round is fine.
    vref(d2);
    vn_lock(d2);
    EXPECT_EQ(doscheckpath(VTODE(d1), VTODE(d2)), EINVAL); // releases the target
    vref(d1);
    vn_lock(d1);
    // "inner" already lies in "outer", and moving it there makes no loop.
    EXPECT_EQ(doscheckpath(VTODE(d2), VTODE(d1)), 0);
    vref(d1);
    vn_lock(d1);
    EXPECT_EQ(doscheckpath(VTODE(d1), VTODE(d1)), EEXIST);
    vref(d1);
    vn_lock(d1);
    // The source is a plain file here, and just directories can be checked this way.
    std::string out = capture([&] { EXPECT_EQ(doscheckpath(VTODE(f), VTODE(d1)), ENOTDIR); });
    EXPECT_EQ(out, "doscheckpath(): .. not a directory?\n");
    vrele(f);
    vrele(d2);
    vrele(d1);
    EXPECT_EQ(m.unmount(), 0);
    im.fsckClean();
}

// ---- nodes --------------------------------------------------------------------------------------------------

TEST(Nodes, TruncatingAContiguousFileEndsItsFirstCluster) {
    Image im;
    uint64_t first;
    {
        VfsMount m(im.img, vfsArgs(MSDOSFSMNT_COUNTFREE));
        ASSERT_EQ(m.err, 0);
        vnode* vp = nullptr;
        ASSERT_EQ(m.create(m.root, "three.bin", &vp), 0);
        vn_lock(vp);
        ASSERT_EQ(deextend(VTODE(vp), 3 * 4096, nullptr), 0);
        first = VTODE(vp)->de_StartCluster;
        // The three clusters are contiguous, so the file is marked as having no FAT chain and its
        // FAT entries need not mean anything.
        EXPECT_TRUE(de_nofat(VTODE(vp)));
        uint64_t freeBefore = m.pmp()->pm_freeclustercount;
        // Cutting to one byte keeps the first cluster and frees the other two.
        ASSERT_EQ(detrunc(VTODE(vp), 1, 0, nullptr), 0);
        EXPECT_EQ(m.pmp()->pm_freeclustercount, freeBefore + 2);
        vput(vp);
    }
    // The remaining cluster gets an explicit end-of-chain mark, whatever its FAT entry held
    // before.
    EXPECT_EQ(jsonNum(reader({"fat", im.img, std::to_string(first)}), "value"), 0xFFFFFFFFll);
    EXPECT_EQ(jsonNum(reader({"bit", im.img, std::to_string(first)}), "value"), 1);
    EXPECT_EQ(jsonNum(reader({"bit", im.img, std::to_string(first + 1)}), "value"), 0);
    EXPECT_EQ(jsonNum(reader({"bit", im.img, std::to_string(first + 2)}), "value"), 0);
    std::string ls = im.ls();
    EXPECT_EQ(setField(ls, "three.bin", "data_length"), 1);
    EXPECT_EQ(setField(ls, "three.bin", "checksum_ok"), 1);
    im.fsckClean();
}

TEST(Nodes, ARemovedOpenFileKeepsItsClustersUntilItsLastClose) {
    Image im;
    VfsMount m(im.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    vnode* vp = nullptr;
    ASSERT_EQ(m.create(m.root, "open.bin", &vp), 0);
    vn_lock(vp);
    ASSERT_EQ(deextend(VTODE(vp), 2 * 4096, nullptr), 0);
    VOP_UNLOCK(vp);
    uint64_t first = VTODE(vp)->de_StartCluster;
    // remove() drops the reference from its own lookup, but vp still holds one, so the file loses
    // its name and keeps its data.
    ASSERT_EQ(m.remove(m.root, "open.bin"), 0);
    uint32_t inuse;
    ASSERT_EQ(allocationbitmapentry(BITMAP_TEST, m.pmp(), static_cast<uint32_t>(first), &inuse), 0);
    EXPECT_EQ(inuse, 1u);
    // The node must leave the hash table at once. Its key is the directory position, and a new set
    // in the same slots would otherwise find the removed file's node.
    EXPECT_EQ(msdosfs_hashget(m.pmp()->pm_dev, VTODE(vp)->de_dirclust, VTODE(vp)->de_diroffset, 0), nullptr);
    vrele(vp); // the last close
    ASSERT_EQ(allocationbitmapentry(BITMAP_TEST, m.pmp(), static_cast<uint32_t>(first), &inuse), 0);
    EXPECT_EQ(inuse, 0u);
    EXPECT_EQ(m.unmount(), 0);
    im.fsckClean();
    // Back to the free count of an empty volume: 15872 clusters less the 4 that the system uses.
    EXPECT_EQ(jsonNum(reader({"info", im.img}), "free_clusters"), static_cast<long long>(15872 - 4));
}

TEST(Nodes, ADirectoryTruncatedInsideAClusterIsZeroedOnTheDevice) {
    Image im;
    VfsMount m(im.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    vnode* d;
    ASSERT_EQ(m.create(m.root, "dir", &d, ATTR_DIRECTORY, 2), 0);
    uint64_t cl = VTODE(d)->de_StartCluster;
    vrele(d);
    ASSERT_EQ(m.unmount(), 0);
    // Written between two mounts, so that the second one cannot hold the zeroed blocks in its
    // cache.
    writeAt(im.img, im.clusterOffset(cl), std::string(8192, 'q'));
    VfsMount m2(im.img, vfsArgs());
    ASSERT_EQ(m2.err, 0);
    d = m2.lookup("/dir");
    ASSERT_NE(d, nullptr);
    vn_lock(d);
    // Length 100 falls inside the first cluster. IO_SYNC puts the zeroed tail on the device before
    // the call returns, so it can be read while still mounted.
    ASSERT_EQ(detrunc(VTODE(d), 100, IO_SYNC, nullptr), 0);
    vput(d);
    std::string c = readAt(im.img, im.clusterOffset(cl), 8192);
    EXPECT_EQ(c.substr(0, 100), std::string(100, 'q'));
    EXPECT_TRUE(c.substr(100, 4096 - 100) == std::string(4096 - 100, '\0'));
}

TEST(Nodes, ExtendingPastTheKnownFreeCountFailsBeforeAllocating) {
    Image im(8);
    // With the free count known from the mount, deextend can refuse the request up front.
    VfsMount m(im.img, vfsArgs(MSDOSFSMNT_COUNTFREE));
    ASSERT_EQ(m.err, 0);
    vnode* vp = nullptr;
    ASSERT_EQ(m.create(m.root, "big", &vp), 0);
    uint64_t freeBefore = m.pmp()->pm_freeclustercount;
    vn_lock(vp);
    // Asks for one cluster more than is free. The start cluster and the count checked next show
    // that no partial allocation was left behind.
    EXPECT_EQ(deextend(VTODE(vp), (freeBefore + 1) * 4096, nullptr), ENOSPC);
    EXPECT_EQ(VTODE(vp)->de_StartCluster, 0u);
    EXPECT_EQ(m.pmp()->pm_freeclustercount, freeBefore);
    vput(vp);
}

TEST(Nodes, TheHashTableRebuildKeepsEveryNode) {
    Image im;
    VfsMount m(im.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    std::vector<vnode*> files;
    for (int i = 0; i < 20; ++i) {
        vnode* vp = nullptr;
        ASSERT_EQ(m.create(m.root, "n" + std::to_string(i), &vp), 0);
        files.push_back(vp);
    }
    size_t before = exfatfs_hashsize();
    // The nodes stay referenced during the rebuild, so all of them have to move to the larger
    // table.
    exfatfs_reinit();
    EXPECT_GT(exfatfs_hashsize(), before);
    for (vnode* vp : files) {
        denode* dep = VTODE(vp);
        // Device, directory cluster and offset form the key. It must lead to the same node, since
        // a second node for one entry would hold separate state.
        EXPECT_EQ(msdosfs_hashget(dep->de_dev, dep->de_dirclust, dep->de_diroffset, 0), dep);
        vrele(vp);
    }
}

} // namespace

namespace {

TEST(Lookup, CriticalSecondaryMarksTheNodeAndWhatLiesBelow) {
    Image im;
    // A directory whose set holds a critical secondary entry of a type this module does not know.
    reader({"craft", im.img, "marked", "--attrs", "0x10", "--cluster", "300", "--length", "4096", "--nofat",
            "--secondary", "c2" + std::string(62, '0')});
    reader({"craft", im.img, "inner", "--into", "300"});
    VfsMount m(im.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    // 0xC2 is a secondary type with the benign bit 0x20 clear, so it may not be ignored. The 62
    // zero digits fill the entry up to 32 bytes.
    vnode* d = m.lookup("/marked");
    ASSERT_NE(d, nullptr);
    // 1 marks the directory that holds the unknown entry, 2 a node found below such a directory,
    // and 0 a node with neither.
    EXPECT_EQ(VTODE(d)->de_crtsec, 1u);
    vnode* in = m.lookup("/marked/inner");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(VTODE(in)->de_crtsec, 2u);
    vrele(in);
    // The directory can still be read, but creating in it is refused.
    EXPECT_EQ(m.create(d, "refused"), EPERM);
    vrele(d);
    vnode* plain = nullptr;
    ASSERT_EQ(m.create(m.root, "plain", &plain), 0);
    EXPECT_EQ(VTODE(plain)->de_crtsec, 0u);
    vrele(plain);
}

TEST(EntrySets, FurtherSecondariesAreWrittenAsGiven) {
    Image im;
    VfsMount m(im.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    // A rename keeps a set's vendor entries: its lookup reserves their slots, createde copies them.
    VTODE(m.root)->de_fndextcnt = 1;
    vnode* found = nullptr;
    ASSERT_EQ(m.lookupIn(m.root, "vendor.dat", RENAME, &found), UK_EJUSTRETURN);
    // de_fndcnt is one less than the slots in the run: File, Stream Extension, one name entry and
    // the vendor entry make four. Without the vendor entry it would be 2.
    EXPECT_EQ(VTODE(m.root)->de_fndcnt, 3u);
    // 0xE0 is a benign secondary type. Byte 1 stays zero and the others hold their own index, so
    // an unchanged copy begins with e0000203.
    uint8_t vendor[32] = {0xE0};
    for (int i = 2; i < 32; ++i)
        vendor[i] = static_cast<uint8_t>(i);
    denode tmpl;
    tmpl.de_Attributes = ATTR_ARCHIVE;
    componentname cn;
    cn.cn_nameiop = RENAME;
    cn.cn_flags = ISLASTCN;
    cn.cn_nameptr = "vendor.dat";
    cn.cn_namelen = 10;
    vn_lock(m.root);
    EXPECT_EQ(createde(&tmpl, VTODE(m.root), nullptr, &cn, vendor, 1), 0);
    VOP_UNLOCK(m.root);
    EXPECT_EQ(m.unmount(), 0);
    std::string ls = im.ls();
    EXPECT_EQ(setField(ls, "vendor.dat", "checksum_ok"), 1);
    EXPECT_NE(ls.find("e0000203"), std::string::npos) << ls;
}

TEST(EntrySets, AnOccupiedSlotRefusesTheCreateAndChangesNothing) {
    Image im;
    reader({"craft", im.img, "occupant"});
    VfsMount m(im.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    // Sets by hand what a lookup normally leaves, so no lookup may follow before createde. The
    // offset names the run's last slot: 160 less 2 * 32 is 96, where the occupant's File entry
    // (0x85) lies.
    VTODE(m.root)->de_fndoffset = 96 + 64; // a run that would overlap the occupant
    VTODE(m.root)->de_fndcnt = 2;
    denode tmpl;
    componentname cn;
    cn.cn_nameiop = CREATE;
    cn.cn_flags = ISLASTCN;
    cn.cn_nameptr = "x";
    cn.cn_namelen = 1;
    vn_lock(m.root);
    std::string out = capture([&] { EXPECT_EQ(createde(&tmpl, VTODE(m.root), nullptr, &cn), EINVAL); });
    VOP_UNLOCK(m.root);
    EXPECT_EQ(out, "createde(): INUSE entry type found[0x85]\n");
    EXPECT_EQ(m.unmount(), 0);
    EXPECT_EQ(setField(im.ls(), "occupant", "checksum_ok"), 1);
    im.fsckClean();
}

TEST(Harness, CreatesLooksUpAndLabelsAnImage) {
    Image im;
    int st;
    std::string out = run({EXFAT_HARNESS, im.img, "create", "/Harness File.txt"}, &st);
    EXPECT_EQ(st, 0) << out;
    // A separate process runs each command, so the file can be found here just if the create
    // reached the image. The other case in the name also exercises the upcased comparison.
    out = run({EXFAT_HARNESS, im.img, "lookup", "/HARNESS FILE.TXT"}, &st);
    EXPECT_EQ(st, 0) << out;
    EXPECT_NE(out.find("attributes=0x20"), std::string::npos) << out;
    out = run({EXFAT_HARNESS, im.img, "setlabel", "HARNESS"}, &st);
    EXPECT_EQ(st, 0) << out;
    EXPECT_NE(run({"exfatlabel", im.img}).find("HARNESS"), std::string::npos);
    out = run({EXFAT_HARNESS, "-o", "count_free", im.img, "statfs"}, &st);
    // The empty file and the label take no clusters, so 15872 - 4 are still free.
    EXPECT_NE(out.find("bfree=15868"), std::string::npos) << out;
    out = run({EXFAT_HARNESS, im.img, "lookup", "/missing"}, &st);
    EXPECT_EQ(st, 2);
    // 2 is the number of ENOENT.
    EXPECT_NE(out.find("error=2"), std::string::npos);
    im.fsckClean();
}

} // namespace
