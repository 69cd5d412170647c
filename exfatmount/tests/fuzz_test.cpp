// Seeded fuzzing of the mount over hostile boot regions, FATs, bitmaps, up-case tables and root
// directories: every outcome is a mount or a clean refusal, never a crash, a hang or a read outside
// a buffer (run under ASan and UBSan in the sanitizer build). A fixed count of iterations.
#include "exfat_test_support.h"

#include <random>

using namespace exfattest;

namespace {

struct Region {
    uint64_t off;
    std::string bytes;
};

// Iterations assert nothing about the errors they get: an iteration passes by returning, and a
// crash, a hang or a sanitizer report is what fails the run.
TEST(MountFuzz, HostileVolumesMountOrAreRefused) {
    TempDir dir;
    std::string img = makeImage(dir, "v.img", 8);
    std::string boot = readAt(img, 0, 512);
    auto u32 = [&](int o) { return le32(reinterpret_cast<const uint8_t*>(boot.data()) + o); };
    // Both fields hold sector numbers, turned into byte offsets with 512 bytes per sector; an
    // image with other sectors would put the FAT and heap regions in the wrong place.
    uint64_t fatoff = static_cast<uint64_t>(u32(80)) * 512, heapoff = static_cast<uint64_t>(u32(88)) * 512;
    // What the fuzzer changes and what a mount may write: the boot regions, the start of the FAT
    // and the first clusters (bitmap, up-case table, root directory).
    std::vector<Region> regions = {{0, readAt(img, 0, 24 * 512)},
                                   {fatoff, readAt(img, fatoff, 65536)},
                                   {heapoff, readAt(img, heapoff, 8 * 4096)}};
    // The fixed seed makes a failing iteration repeatable. The extendfile call below also draws
    // from rng, but only after a successful mount, so a change in which images are accepted shifts
    // the changes of the iterations that follow.
    std::mt19937 rng(20260518);
    const int iterations = 400;
    int mounted = 0;
    for (int it = 0; it < iterations; ++it) {
        // The saved bytes go back first, so damage within these regions does not pile up from one
        // iteration to the next.
        for (const auto& r : regions)
            writeAt(img, r.off, r.bytes);
        int changes = 1 + static_cast<int>(rng() % 6);
        for (int c = 0; c < changes; ++c) {
            const Region& r = regions[rng() % regions.size()];
            uint64_t at;
            switch (rng() % 4) {
            case 0: at = 64 + rng() % 64; break;             // boot-sector fields
            case 1: at = rng() % r.bytes.size(); break;      // anywhere in the region
            case 2: at = (rng() % 64) * 4; break;            // FAT entries or first slots
            default: at = 3 * 4096 + rng() % 4096; break;     // the root directory's slots
            }
            // Only the last case can lie past its region. The boot region is 24 * 512 = 12288
            // bytes, so an offset from 3 * 4096 = 12288 up moves to the cluster heap and lands in
            // its fourth 4096-byte block. With the FAT region the same offset fits and changes the
            // FAT instead.
            const Region& target = (at >= r.bytes.size()) ? regions[2] : r;
            at %= target.bytes.size();
            uint32_t v = rng();
            writeAt(img, target.off + at, std::string(reinterpret_cast<const char*>(&v), 1 + rng() % 4));
        }
        // Half of the images get a matching boot checksum, so that damaged fields are also judged
        // by the checks behind the checksum and not just by the checksum itself.
        if (rng() % 2)
            fixBootChecksum(img);
        exfatfs_args a = defaultArgs();
        a.flags |= MSDOSFSMNT_COUNTFREE;
        if (rng() % 3 == 0)
            a.flags |= EXFATFSMNT_COUNTFREE_EB | EXFATFSMNT_ALLOC_EB;
        a.alloc_policy = rng() % 4;
        // Captured output is dropped at the end of the iteration. The inner block destroys the
        // mount before that, so what unmounting prints is caught too; gtest allows one stdout
        // capture at a time, so each needs its matching Get call.
        testing::internal::CaptureStdout();
        {
            Mounted m(img, a);
            if (m.err == 0) {
                ++mounted;
                readallocationbitmap(m.pmp);
                // A denode made by hand, with no directory entry behind it, is enough to run the
                // allocator over the damaged bitmap and FAT: it asks for 1 to 40 clusters and
                // gives them back.
                denode f;
                f.de_pmp = m.pmp;
                uint32_t first = 0;
                if (extendfile(&f, 1 + rng() % 40, nullptr, &first, 0) == 0) {
                    uint32_t cn;
                    // No file has a cluster 0xFFFFFFFF, so the call runs to the end of the
                    // allocation and leaves the cluster count in cn. Freeing a contiguous file
                    // needs that count, because it has no FAT links to follow.
                    pcbmap(&f, 0xFFFFFFFF, nullptr, &cn, nullptr);
                    if (de_nofat(&f)) {
                        freenofatchain(m.pmp, static_cast<uint32_t>(f.de_StartCluster), cn);
                    } else {
                        freeclusterchain(m.pmp, static_cast<uint32_t>(f.de_StartCluster));
                    }
                }
                // The same walk over the root directory's chain, which the changed FAT may have
                // bent into a loop or pointed outside the volume. The count is not used; that the
                // walk ends is the check.
                denode root;
                root.de_pmp = m.pmp;
                root.de_Attributes = ATTR_DIRECTORY;
                root.de_StartCluster = m.pmp->pm_rootdirblk;
                uint32_t n;
                pcbmap(&root, 0xFFFFFFFF, nullptr, &n, nullptr);
                // Values from 0x61 to 0x4E00 look into the up-case table at distant places; the
                // results are discarded, since a damaged table may map them to anything.
                uint16_t name[] = {'a', 0xE9, 0x4E00, 0x1F0};
                for (uint16_t c : name)
                    (void)exfatfsToUpcase(c, &m.pmp->pm_upcase);
            }
        }
        testing::internal::GetCapturedStdout();
    }
    EXPECT_GT(mounted, 0); // the fuzzer also reaches the layers after the boot checks
}

} // namespace

#include "vfs_support.h"

namespace {

// Hostile directory contents under lookups, creates and removals through the mount.
TEST(MountFuzz, HostileDirectoriesUnderLookupAndCreate) {
    TempDir dir;
    std::string img = makeImage(dir, "v.img", 8);
    for (const char* n : {"alpha.txt", "Beta", "gamma with a longer name.bin", "delta"})
        reader({"craft", img, n});
    std::string boot = readAt(img, 0, 512);
    const uint8_t* b = reinterpret_cast<const uint8_t*>(boot.data());
    // Cluster numbers start at 2, hence the subtraction, and clusters of 4096 bytes are assumed.
    // With a heap at sector 4096 and the root in cluster 5, this gives 2097152 + 3 * 4096 =
    // 2109440.
    uint64_t root = (static_cast<uint64_t>(le32(b + 88)) << 9) + (le32(b + 96) - 2) * 4096ull;
    std::string pristine = readAt(img, root, 4096);
    std::mt19937 rng(7171);
    // The list mixes names as crafted, one in another case, one that was never crafted and one
    // whose slash makes the path two components long.
    const char* names[] = {"alpha.txt", "BETA", "gamma with a longer name.bin", "delta", "new", "x/y"};
    for (int it = 0; it < 150; ++it) {
        std::string slots = pristine;
        int changes = 1 + static_cast<int>(rng() % 8);
        // Changes stay in the first 512 bytes, which are sixteen directory entries of 32 bytes, so
        // that few of them are spent on the unused end of the cluster.
        for (int c = 0; c < changes; ++c)
            slots[rng() % 512] = static_cast<char>(rng());
        // Only the root directory's cluster is restored. Whatever earlier creates and removals
        // wrote elsewhere on the volume stays, so an iteration can depend on those before it.
        writeAt(img, root, slots);
        testing::internal::CaptureStdout();
        {
            VfsMount m(img, vfsArgs());
            if (m.err == 0) {
                for (const char* n : names) {
                    vnode* vp = m.lookup(std::string("/") + n);
                    if (vp)
                        vrele(vp);
                }
                m.create(m.root, "made.here");
                m.remove(m.root, "delta");
            }
        }
        testing::internal::GetCapturedStdout();
    }
}

} // namespace

namespace {

// Lists a directory through readdir and visits every entry: attributes, data, subdirectories.
void walk(VfsMount& m, vnode* dvp, int depth, int* budget) {
    // A damaged entry can make a directory its own descendant. The depth limit stops such a
    // descent, and the budget, shared by the whole walk, bounds the names tried when the tree is
    // wide as well.
    if (depth > 6 || *budget <= 0)
        return;
    uint64_t offset = 0;
    std::vector<std::string> names;
    for (int calls = 0; calls < 64; ++calls) {
        std::vector<uint8_t> buffer(2048);
        uk_dirread r;
        r.buf = buffer.data();
        r.resid = buffer.size();
        r.offset = offset;
        int eof = 0;
        vn_lock(dvp);
        int err = exfatfs_readdir(dvp, &r, &eof, nullptr);
        VOP_UNLOCK(dvp);
        if (err || r.filled == 0)
            break;
        // Each record has a 13-byte header with the record length at 8 and the name length at 10,
        // then the name. A record length of zero would keep pos in place for ever, so it ends the
        // loop.
        for (size_t pos = 0; pos + 13 <= r.filled;) {
            const uint8_t* p = r.buf + pos;
            names.emplace_back(reinterpret_cast<const char*>(p + 13), le16(p + 10));
            pos += le16(p + 8);
            if (le16(p + 8) == 0)
                break;
        }
        // The offset has to grow from call to call; one that stands still or goes back would list
        // the same entries again.
        if (eof || r.offset <= offset)
            break;
        offset = r.offset;
    }
    for (const auto& n : names) {
        if (n == "." || n == ".." || --*budget <= 0)
            continue;
        vnode* vp = nullptr;
        if (m.lookupIn(dvp, n, LOOKUP, &vp) != 0)
            continue;
        // An entry can resolve to the directory being listed. The lookup's extra reference is
        // given back and the walk does not enter it again.
        if (vp == dvp) {
            vrele(vp);
            continue;
        }
        uk_vattr va;
        vn_lock(vp);
        exfatfs_getattr(vp, &va);
        if (vp->v_type == VREG) {
            std::vector<uint8_t> data(64 * 1024);
            uk_uio u;
            u.buf = data.data();
            u.resid = data.size();
            exfatfs_read(vp, &u, 0);
        }
        // The lock goes before the descent because walk locks the directory it is given; the
        // reference stays until the subtree is done.
        VOP_UNLOCK(vp);
        if (vp->v_type == VDIR)
            walk(m, vp, depth + 1, budget);
        vrele(vp);
    }
}

// Mutated images (boot region, FAT, bitmap, up-case table, entry sets, cut anywhere): mounting,
// listing every directory and reading every file end in the module's errors, never a crash.
TEST(MountFuzz, MutatedImagesAreListedAndReadSafely) {
    TempDir dir;
    std::string img = makeImage(dir, "v.img", 8);
    {
        // The block ends the mount before the regions are read, so the saved bytes are those of an
        // unmounted volume.
        VfsMount m(img, vfsArgs());
        ASSERT_EQ(m.err, 0);
        vnode *d = nullptr, *f = nullptr;
        ASSERT_EQ(m.create(m.root, "sub", &d, ATTR_DIRECTORY, 1), 0);
        // Files 0 and 2 go to the root and 1 and 3 to sub, with 3000, 6000, 9000 and 12000 bytes,
        // so both directories hold a file longer than one 4096-byte block.
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(m.create(i % 2 ? d : m.root, "file number " + std::to_string(i), &f), 0);
            vn_lock(f);
            ASSERT_EQ(deextend(VTODE(f), 3000u * static_cast<unsigned>(i + 1), nullptr), 0);
            VOP_UNLOCK(f);
            vrele(f);
        }
        vrele(d);
    }
    const uint64_t size = std::filesystem::file_size(img);
    std::string boot = readAt(img, 0, 512);
    const uint8_t* b = reinterpret_cast<const uint8_t*>(boot.data());
    uint64_t fatoff = static_cast<uint64_t>(le32(b + 80)) * 512, heap = static_cast<uint64_t>(le32(b + 88)) * 512;
    std::vector<Region> regions = {{0, readAt(img, 0, 24 * 512)},
                                   {fatoff, readAt(img, fatoff, 4096)},
                                   {heap, readAt(img, heap, 16 * 4096)}};
    std::mt19937 rng(424242);
    int listed = 0;
    for (int it = 0; it < 300; ++it) {
        // An earlier iteration may have cut the image. It gets its full length back before the
        // regions are written; a regrown part outside them reads as zeros.
        std::filesystem::resize_file(img, size);
        for (const auto& r : regions)
            writeAt(img, r.off, r.bytes);
        int changes = 1 + static_cast<int>(rng() % 5);
        for (int c = 0; c < changes; ++c) {
            const Region& r = regions[rng() % regions.size()];
            uint64_t at = rng() % r.bytes.size();
            uint32_t val = rng();
            writeAt(img, r.off + at, std::string(reinterpret_cast<const char*>(&val), 1 + rng() % 4));
        }
        if (rng() % 2)
            fixBootChecksum(img);
        // One image in ten is cut somewhere in the cluster heap. The boot region and the FAT stay
        // whole in length, so the mount can get far enough to meet clusters past the end of the
        // image.
        if (rng() % 10 == 0)
            std::filesystem::resize_file(img, heap + rng() % (size - heap));
        testing::internal::CaptureStdout();
        {
            VfsMount m(img, vfsArgs(MSDOSFSMNT_COUNTFREE));
            if (m.err == 0) {
                int budget = 200;
                walk(m, m.root, 0, &budget);
                ++listed;
            }
        }
        testing::internal::GetCapturedStdout();
    }
    // Guards against a run in which every image is refused and walk is never reached.
    EXPECT_GT(listed, 0);
}

} // namespace
