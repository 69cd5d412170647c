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

TEST(MountFuzz, HostileVolumesMountOrAreRefused) {
    TempDir dir;
    std::string img = makeImage(dir, "v.img", 8);
    std::string boot = readAt(img, 0, 512);
    auto u32 = [&](int o) { return le32(reinterpret_cast<const uint8_t*>(boot.data()) + o); };
    uint64_t fatoff = static_cast<uint64_t>(u32(80)) * 512, heapoff = static_cast<uint64_t>(u32(88)) * 512;
    // What the fuzzer changes and what a mount may write: the boot regions, the start of the FAT
    // and the first clusters (bitmap, up-case table, root directory).
    std::vector<Region> regions = {{0, readAt(img, 0, 24 * 512)},
                                   {fatoff, readAt(img, fatoff, 65536)},
                                   {heapoff, readAt(img, heapoff, 8 * 4096)}};
    std::mt19937 rng(20260518);
    const int iterations = 400;
    int mounted = 0;
    for (int it = 0; it < iterations; ++it) {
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
            const Region& target = (at >= r.bytes.size()) ? regions[2] : r;
            at %= target.bytes.size();
            uint32_t v = rng();
            writeAt(img, target.off + at, std::string(reinterpret_cast<const char*>(&v), 1 + rng() % 4));
        }
        if (rng() % 2)
            fixBootChecksum(img);
        exfatfs_args a = defaultArgs();
        a.flags |= MSDOSFSMNT_COUNTFREE;
        if (rng() % 3 == 0)
            a.flags |= EXFATFSMNT_COUNTFREE_EB | EXFATFSMNT_ALLOC_EB;
        a.alloc_policy = rng() % 4;
        testing::internal::CaptureStdout();
        {
            Mounted m(img, a);
            if (m.err == 0) {
                ++mounted;
                readallocationbitmap(m.pmp);
                denode f;
                f.de_pmp = m.pmp;
                uint32_t first = 0;
                if (extendfile(&f, 1 + rng() % 40, nullptr, &first, 0) == 0) {
                    uint32_t cn;
                    pcbmap(&f, 0xFFFFFFFF, nullptr, &cn, nullptr);
                    if (de_nofat(&f)) {
                        freenofatchain(m.pmp, static_cast<uint32_t>(f.de_StartCluster), cn);
                    } else {
                        freeclusterchain(m.pmp, static_cast<uint32_t>(f.de_StartCluster));
                    }
                }
                denode root;
                root.de_pmp = m.pmp;
                root.de_Attributes = ATTR_DIRECTORY;
                root.de_StartCluster = m.pmp->pm_rootdirblk;
                uint32_t n;
                pcbmap(&root, 0xFFFFFFFF, nullptr, &n, nullptr);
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
    uint64_t root = (static_cast<uint64_t>(le32(b + 88)) << 9) + (le32(b + 96) - 2) * 4096ull;
    std::string pristine = readAt(img, root, 4096);
    std::mt19937 rng(7171);
    const char* names[] = {"alpha.txt", "BETA", "gamma with a longer name.bin", "delta", "new", "x/y"};
    for (int it = 0; it < 150; ++it) {
        std::string slots = pristine;
        int changes = 1 + static_cast<int>(rng() % 8);
        for (int c = 0; c < changes; ++c)
            slots[rng() % 512] = static_cast<char>(rng());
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
