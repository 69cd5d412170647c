// File data: the ValidDataLength rules, writes that grow files and their failures, open and
// close bookkeeping, block mapping and pathconf; contents read back with exfat_read.py.
#include "vfs_support.h"

#include <algorithm>
#include <csignal>
#include <random>

#include <sys/resource.h>

using namespace exfattest;

namespace {

struct Vol {
    TempDir dir;
    std::string img;
    explicit Vol(int mb = 64, const std::string& cluster = "4K") {
        img = makeImage(dir, "v.img", mb, cluster);
    }
    uint64_t clusterOffset(uint64_t cn) const {
        std::string boot = readAt(img, 0, 512);
        const uint8_t* b = reinterpret_cast<const uint8_t*>(boot.data());
        return (static_cast<uint64_t>(le32(b + 88)) << b[108]) + (cn - 2) * (512ull << b[109]);
    }
    void fsckClean() const {
        int st;
        std::string out = run({"fsck.exfat", "-n", img}, &st);
        EXPECT_EQ(st, 0) << out;
    }
    std::string cat(const std::string& path) const {
        std::string hex = reader({"cat", img, path});
        std::string out;
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        return out;
    }
};

int rw(vnode* vp, int64_t off, std::string* data, bool write, int ioflag = 0, size_t len = 0) {
    uk_uio u;
    std::string tmp;
    if (!write) {
        tmp.assign(len, '\x55');
        u.buf = reinterpret_cast<uint8_t*>(tmp.data());
        u.resid = len;
    } else {
        u.buf = reinterpret_cast<uint8_t*>(data->data());
        u.resid = data->size();
    }
    u.offset = off;
    vn_lock(vp);
    int err = write ? exfatfs_write(vp, &u, ioflag) : exfatfs_read(vp, &u, ioflag);
    VOP_UNLOCK(vp);
    if (!write)
        *data = tmp.substr(0, len - u.resid);
    return err;
}

// Writes model as name in the root with a file right behind its first cluster, which turns the growth
// into a chain; the file and that blocker are held. 0 or the first error.
int createChained(VfsMount& m, const char* name, const std::string& model, vnode** vp, vnode** blocker) {
    std::string first = model.substr(0, 1), b(10, 'b'), rest = model.substr(1);
    int e = m.create(m.root, name, vp);
    if (!e)
        e = rw(*vp, 0, &first, true);
    if (!e)
        e = m.create(m.root, "blocker", blocker);
    if (!e)
        e = rw(*blocker, 0, &b, true);
    if (!e)
        e = rw(*vp, 1, &rest, true);
    return e;
}

TEST(FileData, ValidDataLengthReadsAsZerosAndOpeningForWritingFillsIt) {
    Vol v;
    // Clusters 300.. hold a pattern; the file says DataLength 10000, ValidDataLength 4000.
    std::string pattern(12288, '\0');
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<char>('a' + i % 26);
    writeAt(v.img, v.clusterOffset(300), pattern);
    reader({"craft", v.img, "vdl.bin", "--cluster", "300", "--length", "10000", "--valid", "4000", "--nofat"});
    VfsMount m(v.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    uint32_t got, first;
    ASSERT_EQ(chainalloc(m.pmp(), 300, 3, CLUST_EOFE, &first, &got, 1), 0);
    vnode* vp = m.lookup("/vdl.bin");
    ASSERT_NE(vp, nullptr);
    std::string data;
    ASSERT_EQ(rw(vp, 2000, &data, false, 0, 8192), 0);
    ASSERT_EQ(data.size(), 8000u); // to DataLength
    EXPECT_EQ(data.substr(0, 2000), pattern.substr(2000, 2000));
    EXPECT_TRUE(data.substr(2000) == std::string(6000, '\0'));
    vn_lock(vp);
    ASSERT_EQ(exfatfs_open(vp, FREAD | FWRITE), 0);
    EXPECT_EQ(VTODE(vp)->de_ValidDataLength, 10000u);
    EXPECT_EQ(exfatfs_close(vp, FREAD | FWRITE), 0);
    long bits;
    EXPECT_EQ(exfatfs_pathconf(vp, PC_FILESIZEBITS, &bits), 0);
    EXPECT_EQ(bits, 32);
    EXPECT_EQ(exfatfs_pathconf(vp, 99, &bits), EINVAL);
    VOP_UNLOCK(vp);
    vrele(vp);
    EXPECT_EQ(m.unmount(), 0);
    EXPECT_EQ(setField(reader({"ls", v.img}), "vdl.bin", "valid_data_length"), 10000);
    std::string raw = readAt(v.img, v.clusterOffset(300), 10000);
    EXPECT_EQ(raw.substr(0, 4000), pattern.substr(0, 4000));
    EXPECT_TRUE(raw.substr(4000) == std::string(6000, '\0'));
    v.fsckClean();
}

TEST(FileData, WritesGrowByWholeClustersAndReadBack) {
    Vol v;
    std::mt19937 rng(99);
    std::string model;
    {
        VfsMount m(v.img, vfsArgs(MSDOSFSMNT_COUNTFREE));
        ASSERT_EQ(m.err, 0);
        vnode *vp = nullptr, *blocker = nullptr;
        ASSERT_EQ(m.create(m.root, "data.bin", &vp), 0);
        uint64_t free0 = m.pmp()->pm_freeclustercount;
        std::string one = "x";
        ASSERT_EQ(rw(vp, 0, &one, true), 0);
        EXPECT_EQ(VTODE(vp)->de_DataLength, 1u);
        EXPECT_EQ(VTODE(vp)->de_ValidDataLength, 1u);
        EXPECT_EQ(m.pmp()->pm_freeclustercount, free0 - 1);
        model = one;
        // Another file right behind it turns the next growth into a chain.
        ASSERT_EQ(m.create(m.root, "blocker", &blocker), 0);
        std::string b(10, 'b');
        ASSERT_EQ(rw(blocker, 0, &b, true), 0);
        for (int step = 0; step < 40; ++step) {
            size_t len = 1 + rng() % 9000;
            int64_t off = static_cast<int64_t>(rng() % (model.size() + 5000));
            std::string chunk(len, '\0');
            for (auto& c : chunk)
                c = static_cast<char>(rng());
            ASSERT_EQ(rw(vp, off, &chunk, true, step % 7 == 0 ? IO_SYNC : 0), 0);
            if (static_cast<size_t>(off) > model.size())
                model.resize(static_cast<size_t>(off), '\0');
            if (model.size() < off + len)
                model.resize(off + len);
            model.replace(static_cast<size_t>(off), len, chunk);
        }
        EXPECT_FALSE(de_nofat(VTODE(vp)));
        std::string back;
        ASSERT_EQ(rw(vp, 0, &back, false, 0, model.size() + 100), 0);
        EXPECT_TRUE(back == model);
        // Appending puts the bytes at the end.
        std::string tail = "TAIL";
        ASSERT_EQ(rw(vp, 0, &tail, true, IO_APPEND), 0);
        model += tail;
        int64_t bn;
        int run = -1;
        ASSERT_EQ(exfatfs_bmap(vp, 0, nullptr, &bn, &run), 0);
        EXPECT_EQ(bn, cntobn(m.pmp(), VTODE(vp)->de_StartCluster));
        EXPECT_GE(run, 0);
        EXPECT_NE(exfatfs_print(vp).find("tag VT_MSDOSFS, startcluster"), std::string::npos);
        vrele(vp);
        vrele(blocker);
        EXPECT_EQ(m.unmount(), 0);
    }
    EXPECT_TRUE(v.cat("/data.bin") == model);
    v.fsckClean();
}

// A chained file read from start to end as the daemon's requests read it (128 KiB each, the read
// ahead hinted as they go): every cluster's mapping follows about one FAT link. The walk ahead
// once moved the node's last mapping to the window's end, so that each read's mapping walked the
// chain again from further back: over a hundred links a cluster, most of the daemon's work.
TEST(FileData, ASequentialReadOfAChainedFileFollowsEachFatLinkAboutOnce) {
    // Long enough that walks from the chain's start (their length grows with the position) would
    // outnumber the links a cluster the bound allows several times over.
    Vol v(96);
    std::string model(48u << 20, '\0');
    std::mt19937 rng(7);
    for (auto& c : model)
        c = static_cast<char>(rng());
    uint64_t clusters = 0;
    {
        VfsMount m(v.img, vfsArgs());
        ASSERT_EQ(m.err, 0);
        vnode *vp = nullptr, *blocker = nullptr;
        ASSERT_EQ(createChained(m, "big.bin", model, &vp, &blocker), 0);
        EXPECT_FALSE(de_nofat(VTODE(vp)));
        clusters = (model.size() + m.pmp()->pm_bpcluster - 1) / m.pmp()->pm_bpcluster;
        vrele(vp);
        vrele(blocker);
        EXPECT_EQ(m.unmount(), 0);
    }
    VfsMount m(v.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    vnode* vp = m.lookup("/big.bin");
    ASSERT_NE(vp, nullptr);
    const uint64_t links0 = exfatfs_fatstat.pcbmap_links;
    std::string back;
    // Room for the whole file at once: grown by doubling it would pass ASan's 64 MiB allocation limit.
    back.reserve(model.size());
    constexpr size_t kRequest = 128 << 10;
    for (size_t off = 0; off < model.size(); off += kRequest) {
        std::string part;
        ASSERT_EQ(rw(vp, static_cast<int64_t>(off), &part, false, 0, kRequest), 0);
        ASSERT_EQ(part.size(), std::min(kRequest, model.size() - off)) << "at " << off;
        back += part;
    }
    const uint64_t links = exfatfs_fatstat.pcbmap_links - links0;
    EXPECT_TRUE(back == model);
    // The reads' mappings and the read ahead's each walk the chain once, the read ahead from where
    // the reads are to its window: a few links a cluster at most.
    EXPECT_LE(links, 4 * clusters) << clusters << " clusters, " << links << " FAT links followed";
    vrele(vp);
    EXPECT_EQ(m.unmount(), 0);
}

// Random 4 KiB reads and writes of a chained file map their clusters from the runs of the chain that
// mappings walked before: the chain is walked about once in all. Each mapping once walked from the
// nearest of the node's three cache entries, on average a third of the chain for each request.
TEST(FileData, RandomReadsAndWritesOfAChainedFileWalkItsChainAboutOnce) {
    Vol v(32);
    std::string model(8u << 20, '\0');
    std::mt19937 rng(11);
    for (auto& c : model)
        c = static_cast<char>(rng());
    VfsMount m(v.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    vnode *vp = nullptr, *blocker = nullptr;
    ASSERT_EQ(createChained(m, "chain.bin", model, &vp, &blocker), 0);
    ASSERT_FALSE(de_nofat(VTODE(vp)));
    // As a new mount finds the file: no runs known, the cache entries empty.
    fc_clear(VTODE(vp));
    const uint64_t clusters = model.size() / m.pmp()->pm_bpcluster;
    const uint64_t links0 = exfatfs_fatstat.pcbmap_links;
    for (int k = 0; k < 1000; ++k) {
        const uint64_t off = (rng() % (model.size() / 4096)) * 4096;
        if (k % 2) {
            std::string page = model.substr(off, 4096);
            std::reverse(page.begin(), page.end());
            model.replace(off, 4096, page);
            ASSERT_EQ(rw(vp, static_cast<int64_t>(off), &page, true), 0) << off;
        } else {
            std::string got;
            ASSERT_EQ(rw(vp, static_cast<int64_t>(off), &got, false, 0, 4096), 0) << off;
            ASSERT_TRUE(got == model.substr(off, 4096)) << off;
        }
    }
    const uint64_t links = exfatfs_fatstat.pcbmap_links - links0;
    EXPECT_LE(links, 2 * clusters) << clusters << " clusters, " << links << " FAT links followed";
    vrele(vp);
    vrele(blocker);
    EXPECT_EQ(m.unmount(), 0);
    EXPECT_TRUE(v.cat("/chain.bin") == model);
    v.fsckClean();
}

// On a volume of 128 KiB clusters (I/O blocks of 64 KiB): random 4 KiB reads read what they ask and
// ask nothing ahead; a sequential stream is read ahead, no more than two windows beyond it; a 4 KiB
// write over the file's data reads nothing and writes its page; 100 bytes in the middle of a page
// read and write that page. A random read once started a read ahead of 4 MiB (884 bytes read for
// each byte asked), and a part write read and wrote back its whole 64 KiB block.
TEST(FileData, ReadsAndWritesMoveTheirPagesAndOnlyAStreamIsReadAhead) {
    Vol v(64, "128K");
    std::string model(16u << 20, '\0');
    std::mt19937 rng(13);
    for (auto& c : model)
        c = static_cast<char>(rng());
    {
        VfsMount m(v.img, vfsArgs());
        ASSERT_EQ(m.err, 0);
        vnode* vp = nullptr;
        ASSERT_EQ(m.create(m.root, "clip.bin", &vp), 0);
        std::string copy = model;
        ASSERT_EQ(rw(vp, 0, &copy, true), 0);
        vrele(vp);
        EXPECT_EQ(m.unmount(), 0);
    }
    VfsMount m(v.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    vnode* vp = m.lookup("/clip.bin");
    ASSERT_NE(vp, nullptr);
    ukdev* dev = m.pmp()->pm_devvp;
    struct Counts {
        uint64_t read, written, hinted;
    };
    auto counts = [&] {
        ukdev_readahead_wait(dev);
        return Counts{ukdev_read_bytes(dev), ukdev_written_bytes(dev), ukdev_hinted_bytes(dev)};
    };
    Counts c0 = counts();
    for (int k = 0; k < 100; ++k) {
        const uint64_t off = (rng() % (model.size() / 4096)) * 4096;
        std::string got;
        ASSERT_EQ(rw(vp, static_cast<int64_t>(off), &got, false, 0, 4096), 0);
        ASSERT_TRUE(got == model.substr(off, 4096)) << off;
    }
    Counts c1 = counts();
    EXPECT_EQ(c1.read - c0.read, 100u * 4096) << "random reads";
    EXPECT_EQ(c1.hinted - c0.hinted, 0u) << "random reads";
    // A stream of 128 KiB reads over the first 8 MiB.
    for (uint64_t off = 0; off < (8u << 20); off += 128 << 10) {
        std::string got;
        ASSERT_EQ(rw(vp, static_cast<int64_t>(off), &got, false, 0, 128 << 10), 0);
        ASSERT_TRUE(got == model.substr(off, 128 << 10)) << off;
    }
    Counts c2 = counts();
    EXPECT_GE(c2.hinted - c1.hinted, 4u << 20) << "the stream";
    EXPECT_LE(c2.read - c1.read, (8u << 20) + (4u << 20)) << "the stream";
    // A whole page over the file's data, then 100 bytes inside another page.
    std::string page(4096, 'W'), some(100, 's');
    model.replace(200 << 10, 4096, page);
    model.replace((300 << 10) + 10, 100, some);
    ASSERT_EQ(rw(vp, 200 << 10, &page, true), 0);
    Counts c3 = counts();
    EXPECT_EQ(c3.read - c2.read, 0u) << "a whole page";
    EXPECT_EQ(c3.written - c2.written, 4096u) << "a whole page";
    ASSERT_EQ(rw(vp, (300 << 10) + 10, &some, true), 0);
    ASSERT_EQ(ukdev_sync(dev, true), 0);
    Counts c4 = counts();
    EXPECT_EQ(c4.read - c3.read, 4096u) << "a part of a page";
    EXPECT_EQ(c4.written - c3.written, 4096u) << "a part of a page";
    vrele(vp);
    EXPECT_EQ(m.unmount(), 0);
    EXPECT_TRUE(v.cat("/clip.bin") == model);
    v.fsckClean();
}

// A node update whose stream and file slots lie in one I/O block writes that block once, with the
// whole set; a sync of a file asks the medium to flush its own cache only when the caller asks for
// that (a caller's fsync), and not again when nothing was written since.
TEST(FileData, ANodeUpdateWritesItsBlockOnceAndOnlyACacheSyncFlushesTheMedium) {
    Vol v;
    VfsMount m(v.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    vnode* vp = nullptr;
    ASSERT_EQ(m.create(m.root, "note.txt", &vp), 0);
    std::string text = "a note";
    ASSERT_EQ(rw(vp, 0, &text, true), 0);
    ukdev* dev = m.pmp()->pm_devvp;
    ASSERT_EQ(ukdev_sync(dev, true), 0);
    const uint64_t writes = ukdev_writes(dev);
    VTODE(vp)->de_flag |= DE_MODIFIED;
    ASSERT_EQ(deupdat(VTODE(vp), 1), 0);
    EXPECT_EQ(ukdev_writes(dev) - writes, 1u);
    const uint64_t syncs = ukdev_cachesyncs(dev);
    vn_lock(vp);
    EXPECT_EQ(exfatfs_fsync(vp, FSYNC_WAIT), 0);
    EXPECT_EQ(ukdev_cachesyncs(dev), syncs) << "a close's sync";
    EXPECT_EQ(exfatfs_fsync(vp, FSYNC_WAIT | FSYNC_CACHE), 0);
    EXPECT_EQ(ukdev_cachesyncs(dev), syncs + 1) << "a caller's fsync";
    EXPECT_EQ(exfatfs_fsync(vp, FSYNC_WAIT | FSYNC_CACHE), 0);
    EXPECT_EQ(ukdev_cachesyncs(dev), syncs + 1) << "nothing written since";
    VOP_UNLOCK(vp);
    vrele(vp);
    EXPECT_EQ(m.unmount(), 0);
    EXPECT_EQ(v.cat("/note.txt"), text);
    v.fsckClean();
}

// A write larger than the free space writes what fits and returns with the rest of the request
// left; the write after it gets ENOSPC and changes nothing. A write that cannot even reach its
// offset (the hole before it takes more than is free) changes nothing either.
TEST(FileData, AWriteLargerThanTheFreeSpaceWritesWhatFitsAndTheNextGetsEnospc) {
    struct Case {
        const char* what;
        int flags;
    };
    const Case cases[] = {
        {"free clusters counted at the mount", MSDOSFSMNT_COUNTFREE},
        {"free clusters not counted: counted when the write runs out", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vol v(8);
        VfsMount m(v.img, vfsArgs(c.flags));
        ASSERT_EQ(m.err, 0);
        vnode* vp = nullptr;
        ASSERT_EQ(m.create(m.root, "full", &vp), 0);
        std::string some(5000, 's');
        ASSERT_EQ(rw(vp, 0, &some, true), 0);
        if (m.pmp()->pm_freeclustercount == 0xFFFFFFFF) {
            ASSERT_EQ(readallocationbitmap(m.pmp()), 0);
        }
        const uint64_t free0 = m.pmp()->pm_freeclustercount;
        if (!(c.flags & MSDOSFSMNT_COUNTFREE))
            m.pmp()->pm_freeclustercount = 0xFFFFFFFF;
        // The file holds two clusters; the rest of the volume fits (2 + free0) * 4096 bytes of it.
        const uint64_t fits = (2 + free0) * 4096;
        std::string big((free0 + 2) * 4096, 'B');
        uk_uio u;
        u.buf = reinterpret_cast<uint8_t*>(big.data());
        u.resid = big.size();
        u.offset = 100;
        vn_lock(vp);
        EXPECT_EQ(exfatfs_write(vp, &u, 0), 0);
        VOP_UNLOCK(vp);
        EXPECT_EQ(static_cast<uint64_t>(u.offset), fits);
        EXPECT_EQ(u.resid, big.size() - (fits - 100));
        EXPECT_EQ(VTODE(vp)->de_DataLength, fits);
        EXPECT_EQ(m.pmp()->pm_freeclustercount, 0u);
        std::string one = "1";
        EXPECT_EQ(rw(vp, static_cast<int64_t>(fits), &one, true), ENOSPC);
        EXPECT_EQ(rw(vp, static_cast<int64_t>(fits + 8192), &one, true), ENOSPC); // a hole first
        EXPECT_EQ(VTODE(vp)->de_DataLength, fits);
        vrele(vp);
        EXPECT_EQ(m.unmount(), 0);
        EXPECT_TRUE(v.cat("/full") == std::string(100, 's') + std::string(fits - 100, 'B'));
        v.fsckClean();
    }
    Vol v(8);
    VfsMount m(v.img, vfsArgs(MSDOSFSMNT_COUNTFREE));
    ASSERT_EQ(m.err, 0);
    vnode* vp = nullptr;
    ASSERT_EQ(m.create(m.root, "full", &vp), 0);
    // Directories and read-only files refuse writing.
    std::string x = "x";
    EXPECT_EQ(rw(m.root, 0, &x, true), EISDIR);
    uint32_t ro = ATTR_READONLY;
    ASSERT_EQ(exfatfs_ioctl(vp, EXFAT_IOCTL_SET_ATTR, &ro), 0);
    vn_lock(vp);
    EXPECT_EQ(exfatfs_open(vp, FWRITE), EPERM);
    EXPECT_EQ(exfatfs_open(vp, FREAD), 0);
    VOP_UNLOCK(vp);
    vrele(vp);
    EXPECT_EQ(m.unmount(), 0);
    v.fsckClean();
}

TEST(FileData, OpenWritersMarkTheVolumeDirtyOnce) {
    Vol v;
    exfatfs_args a = vfsArgs(EXFATFSMNT_UPDATEDIRTY | MSDOSFS_WAITONFAT);
    VfsMount m(v.img, a);
    ASSERT_EQ(m.err, 0);
    vnode *f = nullptr, *g = nullptr;
    ASSERT_EQ(m.create(m.root, "f", &f), 0);
    ASSERT_EQ(m.create(m.root, "g", &g), 0);
    auto dirty = [&] { return (static_cast<uint8_t>(readAt(v.img, 106, 1)[0]) & 2) != 0; };
    ASSERT_EQ(exfatfs_open(f, FWRITE), 0);
    ASSERT_EQ(exfatfs_open(g, FWRITE), 0);
    EXPECT_TRUE(dirty());
    EXPECT_EQ(m.pmp()->pm_openwritecnt, 2u);
    ASSERT_EQ(exfatfs_close(f, FWRITE), 0);
    EXPECT_TRUE(dirty());
    ASSERT_EQ(exfatfs_close(g, FWRITE), 0);
    EXPECT_FALSE(dirty());
    EXPECT_EQ(m.pmp()->pm_openwritecnt, 0u);
    vrele(f);
    vrele(g);
}

// The file's bytes as the medium holds them now, cluster by cluster through the module's map.
std::string onMedium(const Vol& v, vnode* vp, uint64_t len) {
    std::string out;
    exfatfsmount* pmp = VTODE(vp)->de_pmp;
    for (uint64_t off = 0; off < len; off += pmp->pm_bpcluster) {
        int64_t bn;
        EXPECT_EQ(exfatfs_bmap(vp, off >> pmp->pm_cnshift, nullptr, &bn, nullptr), 0);
        out += readAt(v.img, static_cast<uint64_t>(bn) * 512,
                      static_cast<size_t>(std::min<uint64_t>(pmp->pm_bpcluster, len - off)));
    }
    return out;
}

std::string pattern(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s)
        c = static_cast<char>(1 + rng() % 255);
    return s;
}

// Writes go out by whole 64 KiB windows at once, and whole pages over data the file already holds at
// once too; the rest (part pages, pages a write adds short of a window) waits in the cache until a
// write leaves its window (then it is written) or a sync comes. An asynchronous mount leaves all to
// the sync; a synchronous write is on the medium when it returns.
TEST(FileData, StreamingWritesGoOutInWindowsRewritesAtOnceAndSynchronousOnesAtOnce) {
    // Three writes one after the other: 200 KiB and 100 bytes from 0, 64 KiB on from there (across
    // the 256 KiB boundary), then two pages rewritten near the start.
    struct Piece {
        size_t from, len;
    };
    const Piece pieces[3] = {{0, 200 * 1024 + 100}, {200 * 1024 + 100, 64 * 1024}, {4096, 8192}};
    const size_t size = 264 * 1024 + 100;
    struct Case {
        const char* what;
        int mntflag;
        int ioflag;
        size_t onMedium[3]; // bytes of the file on the medium once the queue is done, after each write
    };
    const Case cases[] = {
        {"windows at once, the rest once its window is left, rewrites at once", 0, 0,
         {192 * 1024, 256 * 1024, 256 * 1024}},
        {"an asynchronous mount leaves them to the sync", MNT_ASYNC, 0, {0, 0, 0}},
        {"a synchronous write is on the medium when it returns", 0, IO_SYNC, {pieces[0].len, size, size}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vol v;
        VfsMount m(v.img, vfsArgs(MSDOSFSMNT_COUNTFREE), c.mntflag);
        ASSERT_EQ(m.err, 0);
        vnode* vp = nullptr;
        ASSERT_EQ(m.create(m.root, "stream.bin", &vp), 0);
        std::string data;
        for (int w = 0; w < 3; ++w) {
            std::string piece = pattern(pieces[w].len, 7 + w);
            data.resize(std::max(data.size(), pieces[w].from + pieces[w].len));
            data.replace(pieces[w].from, pieces[w].len, piece);
            ASSERT_EQ(rw(vp, static_cast<int64_t>(pieces[w].from), &piece, true, c.ioflag), 0);
            const size_t on = c.onMedium[w];
            if (c.ioflag & IO_SYNC) {
                EXPECT_TRUE(onMedium(v, vp, data.size()) == data) << w; // no wait needed
            }
            ukern_write_wait();
            std::string medium = onMedium(v, vp, data.size());
            EXPECT_TRUE(medium.substr(0, on) == data.substr(0, on)) << w;
            EXPECT_TRUE(medium.substr(on) == std::string(data.size() - on, '\0')) << w;
        }
        vrele(vp);
        EXPECT_EQ(m.unmount(), 0);
        EXPECT_TRUE(v.cat("/stream.bin") == data);
        v.fsckClean();
    }
}

// A 1 MiB direct write from memory that is not page-aligned reaches the daemon as two requests: the
// kernel's 256 pages for it hold 16 bytes less than 1 MiB, and the rest follows alone. The first
// request leaves the pages of its last 64 KiB window in the cache, and the second, which completes
// that window and leaves it, writes them to the medium before it returns, in two transfers of 32 KiB
// of the writer's own. The window's 16 pages were queued one by one to the I/O thread, whose ten
// slots held the writer back until it had written some: sixteen hand-offs between the two threads for
// each mebibyte, each of which waited for a turn of a processor on a loaded machine.
TEST(FileData, TheWindowAStreamLeavesIsWrittenByTheWriterInTwoTransfers) {
    Vol v(64, "128K");
    VfsMount m(v.img, vfsArgs(MSDOSFSMNT_COUNTFREE));
    ASSERT_EQ(m.err, 0);
    vnode* vp = nullptr;
    ASSERT_EQ(m.create(m.root, "stream.bin", &vp), 0);
    ukdev* dev = m.pmp()->pm_devvp;
    constexpr size_t kMiB = 1 << 20, kShort = 16;
    const std::string data = pattern(3 * kMiB, 11);
    for (size_t at = 0; at < data.size(); at += kMiB) {
        SCOPED_TRACE(at / kMiB);
        std::string head = data.substr(at, kMiB - kShort), tail = data.substr(at + kMiB - kShort, kShort);
        ASSERT_EQ(rw(vp, static_cast<int64_t>(at), &head, true), 0);
        ukern_write_wait();
        const uint64_t writes = ukdev_writes(dev), bytes = ukdev_written_bytes(dev);
        ASSERT_EQ(rw(vp, static_cast<int64_t>(at + kMiB - kShort), &tail, true), 0);
        // On the medium when the write returns, with nothing left to wait for.
        EXPECT_TRUE(onMedium(v, vp, at + kMiB) == data.substr(0, at + kMiB));
        ukern_write_wait();
        EXPECT_EQ(ukdev_writes(dev) - writes, 2u);
        EXPECT_EQ(ukdev_written_bytes(dev) - bytes, 64u << 10);
    }
    vrele(vp);
    EXPECT_EQ(m.unmount(), 0);
    EXPECT_TRUE(v.cat("/stream.bin") == data);
    v.fsckClean();
}

volatile sig_atomic_t g_xfsz = 0;

TEST(FileData, AWriteBeyondTheFileSizeLimitRaisesSigxfszAndFailsWithEfbig) {
    Vol v;
    VfsMount m(v.img, vfsArgs(MSDOSFSMNT_COUNTFREE));
    ASSERT_EQ(m.err, 0);
    vnode* vp = nullptr;
    ASSERT_EQ(m.create(m.root, "limited", &vp), 0);
    std::string first(1000, 'a');
    ASSERT_EQ(rw(vp, 0, &first, true), 0);
    ASSERT_EQ(exfatfs_sync(m.mp, MNT_WAIT, nullptr), 0); // nothing of ours is queued under the limit
    ukern_write_wait();
    struct sigaction sa = {}, old = {};
    sa.sa_handler = [](int) { g_xfsz = g_xfsz + 1; };
    ASSERT_EQ(sigaction(SIGXFSZ, &sa, &old), 0);
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit lim = saved;
    lim.rlim_cur = 64 * 1024 * 1024 - 1; // below the image's size: its own writes would fail too
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
    g_xfsz = 0;
    std::string over(4096, 'o');
    int err = rw(vp, static_cast<int64_t>(lim.rlim_cur) - 100, &over, true);
    int signals = g_xfsz;
    uint64_t size = VTODE(vp)->de_DataLength;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    sigaction(SIGXFSZ, &old, nullptr);
    EXPECT_EQ(err, EFBIG);
    EXPECT_EQ(signals, 1);
    EXPECT_EQ(size, 1000u);
    vrele(vp);
    EXPECT_EQ(m.unmount(), 0);
    v.fsckClean();
}

// A file buffer as a page cache would hand it to the strategy routine.
struct FileBuf {
    std::string bytes;
    buf b;
    FileBuf(int64_t lblkno, size_t n, bool read, const std::string& fill = {})
        : bytes(fill.empty() ? std::string(n, '\x55') : fill) {
        b.b_data = reinterpret_cast<uint8_t*>(bytes.data());
        b.b_bcount = static_cast<uint32_t>(n);
        b.b_lblkno = b.b_blkno = lblkno;
        b.b_flags = read ? static_cast<uint32_t>(B_READ) : 0u;
        b.b_resid = static_cast<uint32_t>(n);
    }
};

TEST(FileData, StrategyMapsFileBlocksToTheMediumAndZeroFillsPastTheChain) {
    Vol v;
    VfsMount m(v.img, vfsArgs(MSDOSFSMNT_COUNTFREE));
    ASSERT_EQ(m.err, 0);
    vnode* vp = nullptr;
    ASSERT_EQ(m.create(m.root, "mapped", &vp), 0);
    std::string data = pattern(3 * 4096, 11);
    std::string copy = data;
    ASSERT_EQ(rw(vp, 0, &copy, true), 0); // delayed in the cache, not on the medium yet
    // Reading the second cluster finds its device block and the cached bytes written first.
    FileBuf second(8, 4096, true);
    EXPECT_EQ(exfatfs_strategy(vp, &second.b), 0);
    EXPECT_TRUE(second.bytes == data.substr(4096, 4096));
    EXPECT_EQ(second.b.b_resid, 0u);
    EXPECT_EQ(second.b.b_blkno, cntobn(m.pmp(), VTODE(vp)->de_StartCluster) + 8);
    // Writing the first cluster through it replaces what the cache held.
    std::string fresh(4096, 'W');
    FileBuf w(0, 4096, false, fresh);
    EXPECT_EQ(exfatfs_strategy(vp, &w.b), 0);
    std::string back;
    ASSERT_EQ(rw(vp, 0, &back, false, 0, 4096), 0);
    EXPECT_TRUE(back == fresh);
    // Past the chain nothing backs the block: zeros, no transfer, the mapping error.
    FileBuf past(64, 4096, true);
    EXPECT_EQ(exfatfs_strategy(vp, &past.b), E2BIG);
    EXPECT_TRUE(past.bytes == std::string(4096, '\0'));
    EXPECT_EQ(past.b.b_resid, 0u);
    EXPECT_EQ(past.b.b_blkno, -1);
    // Through the operations table, as the host layer calls it.
    FileBuf third(16, 4096, true);
    EXPECT_EQ(vp->v_op->vop_strategy(vp, &third.b), 0);
    EXPECT_TRUE(third.bytes == data.substr(8192, 4096));
    vrele(vp);
    EXPECT_EQ(m.unmount(), 0);
    EXPECT_TRUE(v.cat("/mapped") == fresh + data.substr(4096));
    v.fsckClean();
}

TEST(FileDataDeath, StrategyOnADeviceNodeStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    vnode dev;
    dev.v_type = VBLK;
    buf b;
    EXPECT_DEATH(exfatfs_strategy(&dev, &b), "exfatfs_strategy: spec");
}

TEST(FileData, AdvisoryLocksFollowPosixRulesPerOwner) {
    Vol v;
    VfsMount m(v.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    vnode* vp = nullptr;
    ASSERT_EQ(m.create(m.root, "locked", &vp), 0);
    std::string body(1000, 'l');
    ASSERT_EQ(rw(vp, 0, &body, true), 0);
    int a = 0, b = 0;
    auto lock = [&](const void* owner, int32_t pid, int op, int16_t type, int64_t start, int64_t len,
                    int16_t whence = 0) {
        uk_flock fl;
        fl.l_type = type;
        fl.l_start = start;
        fl.l_len = len;
        fl.l_whence = whence;
        fl.l_pid = pid;
        int err = vp->v_op->vop_advlock(vp, owner, op, &fl, UK_F_POSIX);
        return std::make_pair(err, fl);
    };
    EXPECT_EQ(lock(&a, 10, UK_F_SETLK, UK_F_RDLCK, 0, 100).first, 0);
    EXPECT_EQ(lock(&b, 20, UK_F_SETLK, UK_F_RDLCK, 50, 100).first, 0); // readers share
    EXPECT_EQ(lock(&b, 20, UK_F_SETLK, UK_F_WRLCK, 0, 10).first, EAGAIN);
    EXPECT_EQ(lock(&b, 20, UK_F_SETLKW, UK_F_WRLCK, 0, 10).first, EAGAIN); // never waits
    auto held = lock(&b, 20, UK_F_GETLK, UK_F_WRLCK, 0, 10);
    EXPECT_EQ(held.first, 0);
    EXPECT_EQ(held.second.l_type, UK_F_RDLCK);
    EXPECT_EQ(held.second.l_start, 0);
    EXPECT_EQ(held.second.l_len, 100);
    EXPECT_EQ(held.second.l_pid, 10);
    EXPECT_EQ(lock(&a, 10, UK_F_SETLK, UK_F_WRLCK, 0, 10).first, 0); // an owner's own lock is replaced
    EXPECT_EQ(lock(&a, 10, UK_F_SETLK, UK_F_UNLCK, 0, 0).first, 0);  // to the end: all of a's
    EXPECT_EQ(lock(&b, 20, UK_F_SETLK, UK_F_WRLCK, 0, 10).first, 0);
    // Unlocking the middle of a lock splits it.
    EXPECT_EQ(lock(&b, 20, UK_F_SETLK, UK_F_UNLCK, 3, 3).first, 0);
    EXPECT_EQ(lock(&a, 10, UK_F_SETLK, UK_F_WRLCK, 4, 1).first, 0);
    EXPECT_EQ(lock(&a, 10, UK_F_SETLK, UK_F_WRLCK, 2, 1).first, EAGAIN);
    EXPECT_EQ(lock(&a, 10, UK_F_SETLK, UK_F_WRLCK, 8, 1).first, EAGAIN);
    // From the end of the file, and a lock to the end that covers bytes written later.
    EXPECT_EQ(lock(&a, 10, UK_F_SETLK, UK_F_WRLCK, -10, 0, 2).first, 0);
    EXPECT_EQ(lock(&b, 20, UK_F_GETLK, UK_F_RDLCK, 5000, 1).second.l_start, 990);
    EXPECT_EQ(lock(&b, 20, UK_F_GETLK, UK_F_RDLCK, 500, 1).second.l_type, UK_F_UNLCK);
    EXPECT_EQ(lock(&b, 20, UK_F_SETLK, UK_F_RDLCK, -5, 0).first, EINVAL);
    EXPECT_EQ(lock(&b, 20, UK_F_SETLK, 9, 0, 1).first, EINVAL);
    vrele(vp); // the locks go with the node
    EXPECT_EQ(m.unmount(), 0);
    v.fsckClean();
}

} // namespace
