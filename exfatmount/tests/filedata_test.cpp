// File data: the ValidDataLength rules, writes that grow files and their failures, open and
// close bookkeeping, block mapping and pathconf; contents read back with exfat_read.py.
#include "vfs_support.h"

#include <random>

using namespace exfattest;

namespace {

struct Vol {
    TempDir dir;
    std::string img;
    explicit Vol(int mb = 64) { img = makeImage(dir, "v.img", mb); }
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

TEST(FileData, AWriteThatRunsOutOfClustersLeavesSizeAndOffset) {
    Vol v(8);
    VfsMount m(v.img, vfsArgs(MSDOSFSMNT_COUNTFREE));
    ASSERT_EQ(m.err, 0);
    vnode* vp = nullptr;
    ASSERT_EQ(m.create(m.root, "full", &vp), 0);
    std::string some(5000, 's');
    ASSERT_EQ(rw(vp, 0, &some, true), 0);
    uint64_t free0 = m.pmp()->pm_freeclustercount;
    std::string big((free0 + 2) * 4096, 'B');
    uk_uio u;
    u.buf = reinterpret_cast<uint8_t*>(big.data());
    u.resid = big.size();
    u.offset = 100;
    vn_lock(vp);
    EXPECT_EQ(exfatfs_write(vp, &u, 0), ENOSPC);
    VOP_UNLOCK(vp);
    EXPECT_EQ(u.offset, 100);
    EXPECT_EQ(u.resid, big.size());
    EXPECT_EQ(VTODE(vp)->de_DataLength, 5000u);
    EXPECT_EQ(m.pmp()->pm_freeclustercount, free0);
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

} // namespace
