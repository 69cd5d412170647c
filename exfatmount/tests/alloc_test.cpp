// FAT chains, file growth, the allocation bitmap and its policies, counted free space and the
// VolumeDirty flag, checked against exfat_read.py, fsck.exfat and cmp.
#include "exfat_test_support.h"

using namespace exfattest;

namespace {

// Installed through exfatfs_set_usec_hook in place of the clock, so a start drawn at random can be
// worked out beforehand: the allocation tests compute the expected cluster from this same value.
long fixedUsec() { return 123456; }

// Each test builds its own image and mounts it through this helper. The member m is declared last,
// so the mount is destroyed before the path and the temporary folder it depends on.
struct Volume {
    TempDir dir;
    std::string img;
    std::unique_ptr<Mounted> m;
    explicit Volume(exfatfs_args args = defaultArgs(), int mb = 64, int mntflag = 0, const std::string& cluster = "4K") {
        img = makeImage(dir, "v.img", mb, cluster);
        // The arguments are taken by value, so adding the flag leaves the caller's copy alone.
        // Free space has to be counted on each of these mounts because the tests compare
        // pm_freeclustercount with exact numbers.
        args.flags |= MSDOSFSMNT_COUNTFREE;
        m = std::make_unique<Mounted>(img, args, mntflag);
        // The fatal ASSERT macros return from the function and cannot be used in a constructor, so
        // a failed mount is recorded here and the test body still runs.
        EXPECT_EQ(m->err, 0);
    }
    exfatfsmount* pmp() { return m->pmp; }
    // The node exists in memory alone, with no directory entry behind it. Whatever a test
    // allocates for it shows up in the bitmap and the FAT, but no name on the volume refers to it.
    denode node(uint16_t attrs = ATTR_ARCHIVE) {
        denode d;
        d.de_pmp = m->pmp;
        d.de_Attributes = attrs;
        return d;
    }
    // Grows by n clusters and then sets both lengths from the cached last cluster, which
    // extendfile leaves to its caller. If the last file-relative cluster is 4, the length becomes
    // (4 + 1) * 4096 = 20480 bytes on a 4K volume. The lengths matter for a contiguous file, whose
    // mapping depends on DataLength. On an error they keep their old values.
    int grow(denode& d, uint32_t n, uint32_t* first = nullptr) {
        int err = extendfile(&d, n, nullptr, first, 0);
        if (!err)
            d.de_DataLength = d.de_ValidDataLength = static_cast<uint64_t>(d.de_fc[FC_LASTFC].fc_frcn + 1) * m->pmp->pm_bpcluster;
        return err;
    }
    void unmount() { EXPECT_EQ(m->unmount(), 0); }
    // This and bit() read the image file through the external reader and not through the mount, so
    // the tests call them after unmount(), when buffered changes have reached the file.
    long long fat(uint32_t cn) { return jsonNum(reader({"fat", img, std::to_string(cn)}), "value"); }
    long long bit(uint32_t cn) { return jsonNum(reader({"bit", img, std::to_string(cn)}), "value"); }
    void fsckClean() {
        int st;
        std::string out = run({"fsck.exfat", "-n", img}, &st);
        EXPECT_EQ(st, 0) << out;
    }
};

exfatfs_args policy(int p) {
    exfatfs_args a = defaultArgs();
    a.alloc_policy = static_cast<uint32_t>(p);
    return a;
}

TEST(Chains, GrowingAnEmptyFileGivesAContiguousFileWithoutFatEntries) {
    Volume v;
    denode f = v.node();
    uint32_t first = 0;
    ASSERT_EQ(v.grow(f, 5, &first), 0);
    EXPECT_EQ(first, 6u); // clusters 2 to 5 hold the bitmap, the up-case table and the root
    EXPECT_TRUE(de_nofat(&f));
    EXPECT_EQ(f.de_StartCluster, 6u);
    // The count is copied before the unmount, since it lives in the mount structure. It is
    // compared further down with the number the reader derives from the image.
    uint64_t freeAfter = v.pmp()->pm_freeclustercount;
    v.unmount();
    // A contiguous file is recorded in the bitmap alone: its five clusters have their bits set
    // while their FAT entries stay 0. Cluster 11, just behind it, must still be free.
    for (uint32_t c = 6; c <= 10; ++c) {
        EXPECT_EQ(v.fat(c), 0) << c;
        EXPECT_EQ(v.bit(c), 1) << c;
    }
    EXPECT_EQ(v.bit(11), 0);
    EXPECT_EQ(jsonNum(reader({"info", v.img}), "free_clusters"), static_cast<long long>(freeAfter));
}

TEST(Chains, ContiguousGrowthBlockedBecomesAChain) {
    Volume v;
    denode a = v.node(), b = v.node();
    ASSERT_EQ(v.grow(a, 3), 0); // 6..8
    ASSERT_EQ(v.grow(b, 1), 0); // 9
    uint32_t first = 0;
    // Cluster 9 belongs to b, so the two new clusters cannot follow directly on 8 and are taken
    // from 10. The file can no longer be described by a start and a length and has to lose its
    // NoFatChain state.
    ASSERT_EQ(v.grow(a, 2, &first), 0);
    EXPECT_EQ(first, 10u);
    EXPECT_FALSE(de_nofat(&a));
    int64_t bn;
    uint32_t cn = 0;
    EXPECT_EQ(pcbmap(&a, 3, &bn, &cn, nullptr), 0);
    EXPECT_EQ(cn, 10u);
    EXPECT_EQ(bn, cntobn(v.pmp(), 10));
    // Asking for file cluster 0xFFFFFFFF is the way to find the end of the file. The call fails
    // with E2BIG, returns the number of clusters in cn, and leaves the last one in the FC_LASTFC
    // cache entry: file cluster 4 at disk cluster 11.
    EXPECT_EQ(pcbmap(&a, 0xFFFFFFFF, nullptr, &cn, nullptr), E2BIG);
    EXPECT_EQ(cn, 5u);
    EXPECT_EQ(a.de_fc[FC_LASTFC].fc_frcn, 4u);
    EXPECT_EQ(a.de_fc[FC_LASTFC].fc_fsrcn, 11u);
    v.unmount();
    // Turning the file into a chain must also write the links inside its old run, 6 to 7 and 7 to
    // 8, which had no FAT entries while it was contiguous. Without them a walk from the start
    // would stop at once.
    EXPECT_EQ(v.fat(6), 7);
    EXPECT_EQ(v.fat(7), 8);
    EXPECT_EQ(v.fat(8), 10);
    EXPECT_EQ(v.fat(10), 11);
    EXPECT_EQ(v.fat(11), 0xFFFFFFFFll);
    EXPECT_EQ(v.fat(9), 0); // the other file stays contiguous
}

TEST(Chains, MappingTheEndOfAThreeClusterFile) {
    Volume v;
    denode f = v.node();
    ASSERT_EQ(v.grow(f, 3), 0);
    // Emptying the cache makes the next call work out the end from the node itself: 12288 bytes in
    // clusters of 4096 give a count of 3, and the last cluster is 6 + 2 = 8.
    fc_purge(&f, 0);
    uint32_t cn = 0;
    EXPECT_EQ(pcbmap(&f, 0xFFFFFFFF, nullptr, &cn, nullptr), E2BIG);
    EXPECT_EQ(cn, 3u);
    EXPECT_EQ(f.de_fc[FC_LASTFC].fc_frcn, 2u);
    EXPECT_EQ(f.de_fc[FC_LASTFC].fc_fsrcn, 8u);
    int size = 0;
    EXPECT_EQ(pcbmap(&f, 1, nullptr, &cn, &size), 0);
    EXPECT_EQ(cn, 7u);
    EXPECT_EQ(size, 4096);
    uint32_t idx = 0, disk = 0;
    fc_lookup(&f, 2, &idx, &disk);
    EXPECT_EQ(idx, 2u); // the end entry is the nearest at or below 2
    // A contiguous file with no length has no valid cluster to map, so even file cluster 0 is
    // refused. The message is compared in full, line break included.
    f.de_DataLength = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(pcbmap(&f, 0, nullptr, &cn, nullptr), EINVAL);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "pcbmap(): EINVAL NoFatChain=1 && DataLength=0\n");
}

TEST(Chains, BatchSyncKeepsOnePendingLink) {
    Volume v(defaultArgs(), 64, MNT_BATCHSYNC);
    denode a = v.node(), b = v.node();
    ASSERT_EQ(v.grow(a, 2), 0); // 6, 7
    ASSERT_EQ(v.grow(b, 1), 0); // 8
    ASSERT_EQ(v.grow(a, 1), 0); // 9: the file turns into a chain, 7 -> 9 waits
    // With batch sync the link that joins the old end to the new run is held in the node and not
    // written to the FAT. There is room for one such link, and it stays 7 to 9 when the file grows
    // again.
    EXPECT_EQ(a.de_pendingsrc, 7u);
    EXPECT_EQ(a.de_pendingdst, 9u);
    ASSERT_EQ(v.grow(a, 1), 0); // 10: written at once
    EXPECT_EQ(a.de_pendingsrc, 7u);
    uint32_t cn;
    // File cluster 3 is the fourth of 6, 7, 9, 10. The walk reaches it only if it takes the step
    // from 7 to 9 from the pending link, because the FAT still ends the chain at 7.
    EXPECT_EQ(pcbmap(&a, 3, nullptr, &cn, nullptr), 0);
    EXPECT_EQ(cn, 10u);
    v.unmount();
    // The unmount does not write the link, as the node belongs to the test and was never synced.
    // The later link, from 9 to 10, is already in the FAT.
    EXPECT_EQ(v.fat(7), 0xFFFFFFFFll); // still pending
    EXPECT_EQ(v.fat(9), 10);
}

TEST(Chains, AFailedGrowthIsRolledBack) {
    Volume v(defaultArgs(), 8);
    denode a = v.node(), b = v.node();
    ASSERT_EQ(v.grow(a, 1), 0);
    uint64_t freeBefore = v.pmp()->pm_freeclustercount;
    // More than the volume holds: every run is taken, then given back.
    EXPECT_EQ(v.grow(b, static_cast<uint32_t>(freeBefore + 10)), ENOSPC);
    // The node must look as if the call had not happened. A start cluster left behind would point
    // at clusters that are free again.
    EXPECT_EQ(b.de_StartCluster, 0u);
    EXPECT_EQ(v.pmp()->pm_freeclustercount, freeBefore);
    // Asking for exactly the free count must succeed after the rollback, which shows that every
    // cluster really came back and not just the counter.
    ASSERT_EQ(v.grow(b, static_cast<uint32_t>(freeBefore)), 0);
    EXPECT_EQ(v.pmp()->pm_freeclustercount, 0u);
    uint64_t start = a.de_StartCluster;
    // With no cluster left, the growth must leave the start, the cached last cluster and the
    // contiguous state of the file untouched.
    EXPECT_EQ(v.grow(a, 1), ENOSPC);
    EXPECT_EQ(a.de_StartCluster, start);
    EXPECT_EQ(a.de_fc[FC_LASTFC].fc_fsrcn, start);
    EXPECT_TRUE(de_nofat(&a));
}

TEST(Chains, GrowthWithPartialRunsRollsBackAChainedFile) {
    Volume v(defaultArgs(), 8);
    denode a = v.node(), blocker = v.node();
    ASSERT_EQ(v.grow(a, 2), 0);
    ASSERT_EQ(v.grow(blocker, 1), 0);
    ASSERT_EQ(v.grow(a, 1), 0); // now chained
    ASSERT_FALSE(de_nofat(&a));
    v.unmount();
    // The snapshot is taken after the unmount, when the chain 6, 7, 9 is in the file. Comparing
    // whole images later also covers the FAT, so a rollback that restored the bitmap but left a
    // changed link would fail.
    std::string before = readAll(v.img);
    v.m = std::make_unique<Mounted>(v.img, [] { auto x = defaultArgs(); x.flags |= MSDOSFSMNT_COUNTFREE; return x; }());
    ASSERT_EQ(v.m->err, 0);
    // The node outlives the first mount and still points at its structure, so it has to be tied to
    // the new one before it is used again.
    a.de_pmp = v.pmp();
    uint64_t freeBefore = v.pmp()->pm_freeclustercount;
    // One cluster more than is free: the growth takes everything there is before it finds out that
    // the request cannot be met.
    EXPECT_EQ(v.grow(a, static_cast<uint32_t>(freeBefore + 1)), ENOSPC);
    EXPECT_EQ(v.pmp()->pm_freeclustercount, freeBefore);
    v.unmount();
    EXPECT_EQ(readAll(v.img), before);
}

// On a batch_sync mount: a contiguous file of two clusters grows into the free cluster right behind
// it and then into a run elsewhere (the file becomes a chain, its link to that run the pending one),
// and runs out of room. Every cluster taken goes back, the run behind the pending link too, and the
// link with it; the file is as it was.
TEST(Chains, AGrowthThatRunsOutOfRoomGivesBackTheRunBehindThePendingLink) {
    Volume v(defaultArgs(), 8, MNT_BATCHSYNC);
    denode a = v.node(), gap = v.node(), blocker = v.node();
    ASSERT_EQ(v.grow(a, 2), 0);       // 6, 7
    ASSERT_EQ(v.grow(gap, 2), 0);     // 8, 9
    ASSERT_EQ(v.grow(blocker, 1), 0); // 10
    // Freeing the gap leaves 8 and 9 open directly behind the file, while 10 stays taken. The
    // growth therefore extends the contiguous run first and has to jump over the blocker
    // afterwards.
    ASSERT_EQ(freenofatchain(v.pmp(), 8, 2), 0);
    const uint64_t freeBefore = v.pmp()->pm_freeclustercount;
    EXPECT_EQ(v.grow(a, static_cast<uint32_t>(freeBefore + 1)), ENOSPC);
    EXPECT_EQ(v.pmp()->pm_freeclustercount, freeBefore);
    EXPECT_TRUE(de_nofat(&a));
    EXPECT_EQ(a.de_pendingsrc, 0u);
    EXPECT_EQ(a.de_fc[FC_LASTFC].fc_fsrcn, 7u);
    v.unmount();
    EXPECT_EQ(jsonNum(reader({"info", v.img}), "free_clusters"), static_cast<long long>(freeBefore));
    // Clusters 8 and 9 are the part taken right behind the file; 11, 12 and 100 are samples of the
    // run beyond the blocker, which is reachable through the pending link alone.
    for (uint32_t c : {8u, 9u, 11u, 12u, 100u})
        EXPECT_EQ(v.bit(c), 0) << c;
    v.fsckClean();
}

TEST(Chains, FreeingABrokenChainReportsIt) {
    Volume v;
    denode a = v.node(), b = v.node();
    ASSERT_EQ(v.grow(a, 2), 0);
    ASSERT_EQ(v.grow(b, 1), 0);
    ASSERT_EQ(v.grow(a, 2), 0); // chain 6 7 9 10
    // Setting the entry of 9 to 0 cuts the chain in the middle: 0 is neither a next cluster nor an
    // end mark, so the walk cannot get to 10.
    ASSERT_EQ(fatentry(FAT_SET, v.pmp(), 9, nullptr, 0), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(freeclusterchain(v.pmp(), 6), EINVAL);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "freeclusterchain: fatchain is broken.\n");
    uint32_t v7;
    ASSERT_EQ(fatentry(FAT_GET, v.pmp(), 7, &v7, 0), 0);
    EXPECT_EQ(v7, 9u); // FAT entries stay as they were
}

TEST(Chains, LoopsAndOutOfRangeLinksStopTheWalk) {
    Volume v;
    denode a = v.node(), b = v.node();
    ASSERT_EQ(v.grow(a, 2), 0);
    ASSERT_EQ(v.grow(b, 1), 0);
    ASSERT_EQ(v.grow(a, 1), 0); // 6 7 9
    // The chain now runs 6, 7, 9 and back to 6. The cache is purged next so that the walk has to
    // follow the FAT, and it must give up with EIO where it would otherwise circle without end.
    ASSERT_EQ(fatentry(FAT_SET, v.pmp(), 9, nullptr, 6), 0); // a loop
    fc_purge(&a, 0);
    uint32_t cn;
    EXPECT_EQ(pcbmap(&a, 0xFFFFFFFF, nullptr, &cn, nullptr), EIO);
    ASSERT_EQ(fatentry(FAT_SET, v.pmp(), 9, nullptr, 0x7FFFFFF0), 0);
    // The walk follows 6, 7 and 9 and then meets a link far beyond the volume. That number must be
    // rejected before it is used to look up a further entry.
    EXPECT_EQ(pcbmap(&a, 5, nullptr, &cn, nullptr), EIO);
    // Valid cluster numbers run from 2 to pm_maxcluster, so the checks try one below and one
    // above. The fatchain calls do the same for a run: two clusters starting at the last one would
    // end past the volume.
    EXPECT_EQ(fatentry(FAT_GET, v.pmp(), 1, &cn, 0), EINVAL);
    EXPECT_EQ(fatentry(FAT_GET, v.pmp(), static_cast<uint32_t>(v.pmp()->pm_maxcluster + 1), &cn, 0), EINVAL);
    EXPECT_EQ(fatchain(v.pmp(), static_cast<uint32_t>(v.pmp()->pm_maxcluster), 2, CLUST_EOFE), EINVAL);
    EXPECT_EQ(fatchain(v.pmp(), 1, 1, CLUST_EOFE), EINVAL);
}

TEST(Chains, DirectoryGrowthZeroesNewClustersAndTheRootNeedsAStart) {
    Volume v;
    denode d = v.node(ATTR_DIRECTORY);
    testing::internal::CaptureStdout();
    // The node has start cluster 0, which extendfile takes as the mark of the root directory, and
    // refuses with ENOSPC.
    EXPECT_EQ(extendfile(&d, 1, nullptr, nullptr, DE_CLEAR), ENOSPC);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "extendfile(): attempt to extend root directory\n");
    denode f = v.node();
    ASSERT_EQ(v.grow(f, 1), 0);
    // Clusters 7 and 8 hold old data; the directory's growth must clear them on the medium.
    uint64_t heap = v.pmp()->pm_ClusterHeapOffset * 512;
    // Cluster numbers begin at 2, so cluster 7 lies 5 * 4096 bytes into the heap. The 8192 bytes
    // written there cover clusters 7 and 8.
    writeAt(v.img, heap + 5 * 4096, std::string(8192, 'x'));
    // The directory borrows cluster 6 from f as a contiguous run of one cluster, which makes 7 and
    // 8 the natural place for its growth.
    d.de_StartCluster = f.de_StartCluster;
    d.de_GeneralSecondaryFlags = EXFAT_SEC_NOFATCHAIN;
    d.de_DataLength = 4096;
    buf* bp = nullptr;
    ASSERT_EQ(extendfile(&d, 2, &bp, nullptr, DE_CLEAR), 0);
    ASSERT_NE(bp, nullptr);
    EXPECT_EQ(bp->b_blkno, cntobn(v.pmp(), 7));
    // extendfile hands the buffer of the first new cluster to its caller, who has to write and
    // release it. If this were left out, the cleared contents of cluster 7 might not reach the
    // image.
    bwrite(bp);
    v.unmount();
    EXPECT_EQ(readAt(v.img, heap + 5 * 4096, 8192), std::string(8192, '\0'));
}

// ---- allocation policies -----------------------------------------------------------------------------

TEST(Allocation, FirstFitEraseBlockStartsAtTheSecondEraseBlock) {
    Volume v(policy(EXFAT_ALLOC_FF_EB));
    denode f = v.node();
    uint32_t first;
    ASSERT_EQ(v.grow(f, 3, &first), 0);
    // The first erase block begins at cluster 2, so the second begins at pm_EBsize + 2. Three
    // clusters are taken from there, and the next file starts at pm_EBsize + 5.
    EXPECT_EQ(first, v.pmp()->pm_EBsize + 2);
    denode g = v.node();
    ASSERT_EQ(v.grow(g, 1, &first), 0);
    EXPECT_EQ(first, v.pmp()->pm_EBsize + 5); // the hint follows the last run
}

TEST(Allocation, RandomStartFollowsTheClockOrThePreferredCluster) {
    exfatfs_set_usec_hook(fixedUsec);
    for (int p : {EXFAT_ALLOC_R, EXFAT_ALLOC_R_EB}) {
        SCOPED_TRACE(p);
        Volume v(policy(p));
        uint32_t s = static_cast<uint32_t>(fixedUsec());
        // For 123456 the shifted part is 120, and or-ing the two gives a seed of 123512.
        uint64_t seed = s | (s >> 10);
        // The modulus leaves room for the four clusters asked for. The largest remainder is
        // pm_maxcluster - 6, so the highest start is pm_maxcluster - 4 and the run still ends
        // inside the volume.
        uint64_t mod = v.pmp()->pm_maxcluster - 1 - 4;
        uint32_t want = static_cast<uint32_t>((seed * 1103515245ull + 12345) % mod + 2);
        if (p == EXFAT_ALLOC_R_EB)
            want = exfatfs_ebstart(v.pmp(), want);
        uint32_t first, got;
        ASSERT_EQ(clusteralloc(v.pmp(), 0, 4, &first, &got, 1), 0);
        EXPECT_EQ(first, want);
        EXPECT_EQ(got, 4u);
    }
    // With a preferred start the "random" start is computed from it and repeats.
    uint32_t firsts[2];
    for (int i = 0; i < 2; ++i) {
        Volume v(policy(EXFAT_ALLOC_R));
        uint32_t got, dummy;
        // Cluster 100 is occupied first, so the preferred start cannot be used as it is and the
        // allocator has to compute another one from it. Both rounds use a fresh volume and must
        // agree.
        ASSERT_EQ(chainalloc(v.pmp(), 100, 1, CLUST_EOFE, &dummy, &got, 1), 0);
        ASSERT_EQ(clusteralloc(v.pmp(), 100, 3, &firsts[i], &got, 0), 0);
    }
    EXPECT_EQ(firsts[0], firsts[1]);
    // The hook is shared by the whole process; left in place it would feed the fixed time to later
    // tests.
    exfatfs_set_usec_hook(nullptr);
}

TEST(Allocation, MoreThanTheLargestRunGivesTheLargestRun) {
    for (int p : {EXFAT_ALLOC_FF, EXFAT_ALLOC_R, EXFAT_ALLOC_FF_EB, EXFAT_ALLOC_R_EB}) {
        SCOPED_TRACE(p);
        Volume v(policy(p), 8);
        uint64_t total = v.pmp()->pm_freeclustercount;
        uint32_t first, got;
        // Counts above highest - 1 leave the random start no usable modulus.
        ASSERT_EQ(clusteralloc(v.pmp(), 0, static_cast<uint32_t>(v.pmp()->pm_maxcluster + 5), &first, &got, 1), 0);
        // The free space of a fresh volume is one run that starts at 6, so each policy has to end
        // up with all of it, wherever its search began.
        EXPECT_EQ(got, total);
        EXPECT_EQ(first, 6u);
    }
    // A non-empty run at the preferred start is taken before a longer one elsewhere.
    Volume v(policy(EXFAT_ALLOC_FF), 8);
    uint32_t first, got, d;
    // Taking cluster 20 cuts the free space in two. From the preferred start 17 just 17, 18 and 19
    // are left, and these three are returned although a far longer run follows 20.
    ASSERT_EQ(chainalloc(v.pmp(), 20, 1, CLUST_EOFE, &d, &got, 1), 0);
    ASSERT_EQ(clusteralloc(v.pmp(), 17, static_cast<uint32_t>(v.pmp()->pm_maxcluster), &first, &got, 1), 0);
    EXPECT_EQ(first, 17u);
    EXPECT_EQ(got, 3u);
}

TEST(Allocation, AFullVolumeRefusesAndChangesNothing) {
    Volume v(policy(EXFAT_ALLOC_FF), 8);
    denode f = v.node();
    ASSERT_EQ(v.grow(f, static_cast<uint32_t>(v.pmp()->pm_freeclustercount)), 0);
    v.unmount();
    std::string before = readAll(v.img);
    for (int p : {EXFAT_ALLOC_FF, EXFAT_ALLOC_R_EB}) {
        exfatfs_args a = policy(p);
        Mounted m(v.img, a);
        ASSERT_EQ(m.err, 0);
        uint32_t first, got;
        // Three ways into the allocator are tried: no preferred start, the erase block search, and
        // a preferred start that is itself in use. Each must report ENOSPC.
        EXPECT_EQ(clusteralloc(m.pmp, 0, 1, &first, &got, 1), ENOSPC);
        EXPECT_EQ(eb_aligned_clusteralloc(m.pmp, 0, 1, &first, &got, 1), ENOSPC);
        EXPECT_EQ(clusteralloc(m.pmp, 7, 1, &first, &got, 0), ENOSPC);
        EXPECT_EQ(m.unmount(), 0);
    }
    EXPECT_EQ(readAll(v.img), before);
}

// Numbering starts at 2, so the blocks are 2-5, 6-9, 10-13 and so on. The numbers in the tests
// below rely on this grid.
exfatfs_args eb4(uint32_t extra = 0) {
    exfatfs_args a = defaultArgs();
    a.EB = 16; // four 4 KiB clusters
    a.flags |= extra;
    return a;
}

TEST(Allocation, FreeEraseBlocksAreCountedPerGroup) {
    TempDir dir;
    std::string img = makeImage(dir, "v.img", 64);
    std::string info = reader({"info", img});
    uint64_t bitmap = (4096ull << 9) + (static_cast<uint64_t>(jsonNum(info, "bitmap_cluster")) - 2) * 4096;
    std::string bits(static_cast<size_t>(jsonNum(info, "bitmap_length")), '\xff');
    // Bit 0 of the first byte stands for cluster 2. The value 0xf0 therefore frees 2 to 5 and
    // keeps 6 to 9 in use, and the three zero bytes free 10 to 33: 4 + 24 = 28 clusters, making
    // seven wholly free erase blocks.
    bits[0] = '\xf0';
    bits[1] = bits[2] = bits[3] = '\0';
    writeAt(img, bitmap, bits);
    exfatfs_args a = eb4(MSDOSFSMNT_COUNTFREE | EXFATFSMNT_COUNTFREE_EB);
    // The bitmap now calls clusters free that hold the volume's own structures, so the mount is
    // read-only to keep anything from being allocated over them.
    Mounted m(img, a, MNT_RDONLY);
    ASSERT_EQ(m.err, 0);
    EXPECT_EQ(m.pmp->pm_EBsize, 4u);
    EXPECT_EQ(m.pmp->pm_freeclustercount, 28u);
    EXPECT_EQ(m.pmp->pm_freeclustercountEB, 28u);
}

TEST(Allocation, FreeEraseBlockCountFollowsAllocationAndFreeing) {
    Volume v(eb4(EXFATFSMNT_COUNTFREE_EB));
    uint64_t eb0 = v.pmp()->pm_freeclustercountEB;
    uint32_t first, got;
    ASSERT_EQ(chainalloc(v.pmp(), 10, 6, CLUST_EOFE, &first, &got, 1), 0); // blocks 10-13 and 14-17
    // Six clusters from 10 reach to 15 and touch two blocks. A block counts only while it is
    // wholly free, so all 8 clusters drop out of the count, though 16 and 17 are still free.
    EXPECT_EQ(v.pmp()->pm_freeclustercountEB, eb0 - 8);
    ASSERT_EQ(freenofatchain(v.pmp(), 10, 6), 0);
    EXPECT_EQ(v.pmp()->pm_freeclustercountEB, eb0);
    // Reading the bitmap again counts from scratch and must agree with the total that was adjusted
    // step by step.
    ASSERT_EQ(readallocationbitmap(v.pmp()), 0);
    EXPECT_EQ(v.pmp()->pm_freeclustercountEB, eb0);
}

TEST(Allocation, EraseBlockAllocatorInAPartlyUsedBlock) {
    Volume v(eb4(EXFATFSMNT_ALLOC_EB));
    uint32_t first, got;
    ASSERT_EQ(chainalloc(v.pmp(), 13, 1, CLUST_EOFE, &first, &got, 1), 0);
    testing::internal::CaptureStdout();
    // Cluster 13 is taken, so from 11 just 11 and 12 remain in the block. The allocator returns
    // those two of the three asked for and prints its warning.
    ASSERT_EQ(eb_aligned_clusteralloc(v.pmp(), 11, 3, &first, &got, 1), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Warning: Allocated cluster is found in erase block.\n");
    EXPECT_EQ(first, 11u);
    EXPECT_EQ(got, 2u);
    // A request beyond the preferred block takes whole free blocks after it.
    ASSERT_EQ(eb_aligned_clusteralloc(v.pmp(), 14, 9, &first, &got, 1), 0);
    // The nine clusters are 14 to 22: the blocks 14-17 and 18-21 in full and the first cluster of
    // 22-25.
    EXPECT_EQ(first, 14u);
    EXPECT_EQ(got, 9u);
    // Without a preferred start the search takes whole blocks.
    ASSERT_EQ(eb_aligned_clusteralloc(v.pmp(), 0, 2, &first, &got, 1), 0);
    EXPECT_EQ((first - 2) % 4, 0u);
}

TEST(Allocation, EraseBlockAllocatorRefusesWhenOnlyPartlyUsedBlocksRemain) {
    Volume v(eb4(EXFATFSMNT_ALLOC_EB));
    uint32_t first, got;
    // One cluster is taken at the start of each erase block where that cluster is free. Afterwards
    // no block is wholly free, yet most keep three free clusters, which is why the free count
    // stays above zero while the allocator refuses.
    for (uint64_t s = 2; s <= v.pmp()->pm_maxcluster; s += 4) {
        uint32_t inuse;
        ASSERT_EQ(allocationbitmapentry(BITMAP_TEST, v.pmp(), static_cast<uint32_t>(s), &inuse), 0);
        if (!inuse) {
            ASSERT_EQ(chainalloc(v.pmp(), static_cast<uint32_t>(s), 1, CLUST_EOFE, &first, &got, 1), 0);
        }
    }
    EXPECT_GT(v.pmp()->pm_freeclustercount, 0u);
    EXPECT_EQ(eb_aligned_clusteralloc(v.pmp(), 0, 1, &first, &got, 1), ENOSPC);
}

// Everything allocated and freed again leaves the image byte for byte as it was (cmp), for each
// policy and cluster size.
struct RoundTrip {
    // One row of the table: name becomes the suffix of the test's name and so must be unique and
    // alphanumeric, and flags are or-ed into the mount flags.
    const char* name;
    const char* cluster;
    int policy;
    uint32_t flags;
};
const RoundTrip kRoundTrips[] = {
    {"FF4K", "4K", EXFAT_ALLOC_FF, 0},
    {"R32K", "32K", EXFAT_ALLOC_R, 0},
    {"FFEB128K", "128K", EXFAT_ALLOC_FF_EB, EXFATFSMNT_COUNTFREE_EB},
    {"REB1M", "1M", EXFAT_ALLOC_R_EB, EXFATFSMNT_ALLOC_EB | EXFATFSMNT_COUNTFREE_EB},
};
class AllocRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(AllocRoundTrip, FreedAllocationsLeaveBitmapAndFatIdentical) {
    TempDir dir;
    std::string img = makeImage(dir, "v.img", 96, GetParam().cluster);
    {
        Mounted first(img, defaultArgs()); // marks PercentInUse; the copy starts from here
        ASSERT_EQ(first.err, 0);
    }
    // The inner scope has destroyed the first mount by now, so the copy is not made from an image
    // in use.
    std::string copy = dir.file("copy.img");
    std::filesystem::copy_file(img, copy);
    exfatfs_set_usec_hook(fixedUsec);
    {
        exfatfs_args a = policy(GetParam().policy);
        a.flags |= MSDOSFSMNT_COUNTFREE | GetParam().flags;
        Mounted m(img, a);
        ASSERT_EQ(m.err, 0);
        uint64_t free0 = m.pmp->pm_freeclustercount, eb0 = m.pmp->pm_freeclustercountEB;
        denode a1, b1, c1;
        for (denode* d : {&a1, &b1, &c1})
            d->de_pmp = m.pmp;
        ASSERT_EQ(extendfile(&a1, 5, nullptr, nullptr, 0), 0);
        ASSERT_EQ(extendfile(&b1, 3, nullptr, nullptr, 0), 0);
        // Block a1's next cluster so its growth turns it into a chain.
        uint32_t next = a1.de_fc[FC_LASTFC].fc_fsrcn + 1, got, d;
        // Starting from 1 treats the cluster as taken if the lookup fails without setting a value.
        // Under first fit, for example, b1 may already sit right behind a1, and then there is
        // nothing to block.
        uint32_t inuse = 1;
        allocationbitmapentry(BITMAP_TEST, m.pmp, next, &inuse);
        bool blocked = false;
        if (!inuse) {
            ASSERT_EQ(chainalloc(m.pmp, next, 1, CLUST_EOFE, &d, &got, 1), 0);
            blocked = true;
        }
        ASSERT_EQ(extendfile(&a1, 4, nullptr, nullptr, 0), 0);
        EXPECT_FALSE(de_nofat(&a1));
        ASSERT_EQ(extendfile(&c1, 2, nullptr, nullptr, 0), 0);
        ASSERT_EQ(extendfile(&c1, 1, nullptr, nullptr, 0), 0);
        // The way of freeing has to match the file: a1 is a chain and is freed by its links, while
        // b1 has no FAT entries and is freed by start and count.
        ASSERT_EQ(freeclusterchain(m.pmp, static_cast<uint32_t>(a1.de_StartCluster)), 0);
        ASSERT_EQ(freenofatchain(m.pmp, static_cast<uint32_t>(b1.de_StartCluster), 3), 0);
        // Whether c1 stayed contiguous depends on where the policy put it and on what lay behind
        // it, so the flag decides how it is freed.
        if (de_nofat(&c1)) {
            ASSERT_EQ(freenofatchain(m.pmp, static_cast<uint32_t>(c1.de_StartCluster), 3), 0);
        } else {
            ASSERT_EQ(freeclusterchain(m.pmp, static_cast<uint32_t>(c1.de_StartCluster)), 0);
        }
        // The blocking cluster is given back only if it was taken here; otherwise it belongs to
        // another file and freeing it would count it twice.
        if (blocked) {
            ASSERT_EQ(freenofatchain(m.pmp, next, 1), 0);
        }
        EXPECT_EQ(m.pmp->pm_freeclustercount, free0);
        EXPECT_EQ(m.pmp->pm_freeclustercountEB, eb0);
        EXPECT_EQ(m.unmount(), 0);
    }
    exfatfs_set_usec_hook(nullptr);
    int st;
    std::string out = run({"cmp", img, copy}, &st);
    EXPECT_EQ(st, 0) << out;
}

INSTANTIATE_TEST_SUITE_P(Policies, AllocRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const testing::TestParamInfo<RoundTrip>& i) { return std::string(i.param.name); });

// ---- the VolumeDirty flag -------------------------------------------------------------------------------

TEST(VolumeDirty, WrittenOnceForTwoWritersAndClearedOnce) {
    exfatfs_args a = defaultArgs();
    a.flags |= EXFATFSMNT_UPDATEDIRTY;
    Volume v(a);
    // The flag is bit 1 of the VolumeFlags byte at offset 106 of the boot sector. It is read from
    // the image while the volume is mounted, so the update must reach the medium without waiting
    // for an unmount.
    auto dirtyOnDisk = [&] { return (static_cast<uint8_t>(readAt(v.img, 106, 1)[0]) & 2) != 0; };
    ASSERT_EQ(ukdev_sync(v.m->dev, true), 0); // the mount's own boot-sector writes are done
    uint64_t w0 = ukdev_writes(v.m->dev);
    ASSERT_EQ(update_volumedirty(v.pmp(), VOLDIRTY_OPENWRITE, 1), 0);
    EXPECT_TRUE(dirtyOnDisk());
    // The second writer finds the flag set and adds to the count without a write. Likewise the
    // first release leaves the flag alone and the last one clears it, so the whole sequence costs
    // two device writes.
    ASSERT_EQ(update_volumedirty(v.pmp(), VOLDIRTY_OPENWRITE, 1), 0);
    EXPECT_EQ(ukdev_writes(v.m->dev), w0 + 1);
    ASSERT_EQ(update_volumedirty(v.pmp(), VOLDIRTY_OPENWRITE, 0), 0);
    EXPECT_TRUE(dirtyOnDisk());
    ASSERT_EQ(update_volumedirty(v.pmp(), VOLDIRTY_OPENWRITE, 0), 0);
    EXPECT_FALSE(dirtyOnDisk());
    EXPECT_EQ(ukdev_writes(v.m->dev), w0 + 2);
    // The sync's combination cleans a flag left set, and nothing else.
    ASSERT_EQ(write_volumedirty(v.pmp(), 1), 0);
    ASSERT_EQ(update_volumedirty(v.pmp(), 22, 0), 0);
    EXPECT_FALSE(dirtyOnDisk());
    EXPECT_EQ(update_volumedirty(v.pmp(), 0x20, 1), EINVAL);
    EXPECT_EQ(update_volumedirty(v.pmp(), VOLDIRTY_ENTRY, 2), EINVAL);
    v.unmount();
    v.fsckClean();
    // The exFAT boot checksum leaves out the VolumeFlags field, so rewriting the flag must not
    // make the stored checksum invalid.
    EXPECT_EQ(jsonNum(reader({"info", v.img}), "boot_checksum_ok"), 1);
}

TEST(VolumeDirty, ReadOnlyMountRefusesTheWrite) {
    TempDir dir;
    std::string img = makeImage(dir, "v.img", 64);
    Mounted m(img, defaultArgs(), MNT_RDONLY);
    ASSERT_EQ(m.err, 0);
    EXPECT_EQ(write_volumedirty(m.pmp, 1), EROFS);
}

} // namespace
