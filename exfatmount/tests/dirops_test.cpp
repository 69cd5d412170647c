// Listing, create, mkdir, remove and rmdir, checked with exfat_read.py and fsck.exfat.
#include "vfs_support.h"

#include <sys/resource.h>

#include <csignal>
#include <functional>

using namespace exfattest;

namespace {

// One decoded readdir record, holding just the fields the tests compare.
struct Listed {
    uint64_t fileno;
    uint8_t type;
    std::string name;
};

// Walks the packed records in the first r.filled bytes. Each has a 13-byte header: a 64-bit file
// number, the 16-bit record and name lengths at offsets 8 and 10, and the type byte at 12. The
// name follows at 13.
std::vector<Listed> parse(const uk_dirread& r) {
    std::vector<Listed> out;
    size_t pos = 0;
    while (pos + 13 <= r.filled) {
        const uint8_t* p = r.buf + pos;
        uint16_t reclen = le16(p + 8), namlen = le16(p + 10);
        // The name is cut by namlen, so neither a terminator nor padding after it ends up in the
        // string.
        out.push_back({le64(p), p[12], std::string(reinterpret_cast<const char*>(p + 13), namlen)});
        // Stepping by reclen rather than 13 + namlen skips any padding. A record must have a
        // non-zero reclen, as nothing else moves pos forward.
        pos += reclen;
    }
    return out;
}

// Lists a whole directory in calls of the given size.
std::vector<Listed> listAll(vnode* dvp, size_t chunk, int* errp = nullptr) {
    std::vector<Listed> all;
    uint64_t offset = 0;
    // The bound stops a readdir that makes no progress from hanging the test.
    for (int guard = 0; guard < 10000; ++guard) {
        std::vector<uint8_t> buffer(chunk);
        uk_dirread r;
        r.buf = buffer.data();
        r.resid = chunk;
        r.offset = offset;
        int eof = 0;
        vn_lock(dvp);
        int err = exfatfs_readdir(dvp, &r, &eof, nullptr);
        VOP_UNLOCK(dvp);
        // Overwritten on each pass, so the caller sees the result of the last call. After an error
        // the entries gathered by earlier calls are still returned.
        if (errp)
            *errp = err;
        if (err)
            return all;
        auto part = parse(r);
        all.insert(all.end(), part.begin(), part.end());
        if (eof || r.filled == 0)
            break;
        // The offset readdir left behind is passed back unchanged; it is the resume point for the
        // next call.
        offset = r.offset;
    }
    return all;
}

// A fresh image in its own temporary directory. dir is declared before img and must exist before
// the constructor body builds the image in it.
struct Vol {
    TempDir dir;
    std::string img;
    Vol() { img = makeImage(dir, "v.img", 64); }
    void fsckClean() const {
        // The -n option makes fsck report without repairing, so a damaged image stays damaged and
        // gives a non-zero status. Call this after the volume is unmounted, when its changes have
        // reached the image.
        int st;
        std::string out = run({"fsck.exfat", "-n", img}, &st);
        EXPECT_EQ(st, 0) << out;
    }
};

// Runs a lookup for a create, then the operation.
int makeNode(VfsMount& m, vnode* dvp, const std::string& name, bool dir, vnode** vpp, uint32_t mode = 0644) {
    componentname cn;
    cn.cn_nameiop = CREATE;
    cn.cn_flags = ISLASTCN;
    cn.cn_nameptr = name.c_str();
    cn.cn_namelen = name.size();
    vnode* found = nullptr;
    // The directory stays locked from the lookup through the create, so what the lookup found
    // about it still holds when the entry is written.
    vn_lock(dvp);
    int err = exfatfs_lookup(dvp, &found, &cn);
    // UK_EJUSTRETURN is the lookup's way of saying that the name is absent and may be created.
    // Other errors fall through and are returned as they are.
    if (err == UK_EJUSTRETURN)
        err = dir ? exfatfs_mkdir(dvp, vpp, &cn, mode) : exfatfs_create(dvp, vpp, &cn, mode);
    else if (err == 0) {
        // The name exists: the lookup's locked reference is dropped, and the caller gets EEXIST
        // with *vpp untouched.
        vput(found);
        err = EEXIST;
    }
    VOP_UNLOCK(dvp);
    // The new node comes back locked. Only the lock is dropped here; the reference passes to the
    // caller, who must vrele it.
    if (!err)
        VOP_UNLOCK(*vpp);
    return err;
}

// Looks the name up for deletion and then runs rmdir or remove under the same directory lock. The
// caller picks the operation, not the node's type, so a test can aim remove at a directory.
int removeNode(VfsMount& m, vnode* dvp, const std::string& name, bool dir) {
    componentname cn;
    cn.cn_nameiop = DELETE;
    cn.cn_flags = ISLASTCN;
    cn.cn_nameptr = name.c_str();
    cn.cn_namelen = name.size();
    vnode* vp = nullptr;
    vn_lock(dvp);
    int err = exfatfs_lookup(dvp, &vp, &cn);
    if (!err) {
        err = dir ? exfatfs_rmdir(dvp, vp, &cn) : exfatfs_remove(dvp, vp, &cn);
        // A lookup can return the directory itself, which then carries an extra reference but no
        // second lock. Using vput there would release the lock that the VOP_UNLOCK below still
        // needs.
        if (vp != dvp)
            vput(vp);
        else
            vrele(vp);
    }
    VOP_UNLOCK(dvp);
    return err;
}

TEST(Readdir, DotsFirstThenEverySetInChunksOfAnySize) {
    Vol v;
    std::vector<std::string> names = {"a.txt", "Ünïcode 漢字.dat", std::string(120, 'q')};
    std::string cjk;
    for (int i = 0; i < 255; ++i)
        cjk += "\xe6\xbc\xa2"; // 255 CJK units, 765 bytes in UTF-8
    names.push_back(cjk);
    VfsMount m(v.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    for (const auto& n : names) {
        vnode* vp = nullptr;
        ASSERT_EQ(makeNode(m, m.root, n, false, &vp), 0) << n.size();
        vrele(vp);
    }
    vnode* d = nullptr;
    ASSERT_EQ(makeNode(m, m.root, "subdir", true, &d), 0);
    // Even the smallest chunk must hold the longest record: 13 header bytes and 765 name bytes
    // make 778, which fits in 800. Smaller chunks force the listing to resume between calls.
    for (size_t chunk : {size_t(4096), size_t(1024), size_t(800)}) {
        SCOPED_TRACE(chunk);
        auto all = listAll(m.root, chunk);
        // Two dots, four files and the subdirectory make seven. Checking this first keeps the
        // indexing below in range.
        ASSERT_GE(all.size(), 7u);
        EXPECT_EQ(all[0].name, ".");
        EXPECT_EQ(all[1].name, "..");
        EXPECT_EQ(all[0].type, DT_DIR);
        std::vector<std::string> got;
        for (size_t i = 2; i < all.size(); ++i)
            got.push_back(all[i].name);
        std::vector<std::string> want = names;
        want.push_back("subdir");
        // Compares order as well as content: entries are expected in the order they were created,
        // with none repeated or lost where one call ends and the next begins.
        EXPECT_EQ(got, want);
        EXPECT_EQ(all.back().type, DT_DIR);
        // The file number is derived from where the directory's first cluster lies, so d must
        // still be referenced here to read its start cluster.
        EXPECT_EQ(all.back().fileno, cntosec(m.pmp(), VTODE(d)->de_StartCluster) * 16);
    }
    // A subdirectory lists its dots only.
    auto sub = listAll(d, 512);
    ASSERT_EQ(sub.size(), 2u);
    vrele(d);
    EXPECT_EQ(m.unmount(), 0);
    // The image is read by a separate program after the unmount, so these checks cover what was
    // really stored and not the driver's memory.
    std::string ls = reader({"ls", v.img});
    EXPECT_EQ(setField(ls, cjk, "checksum_ok"), 1);
    EXPECT_EQ(setField(ls, "subdir", "nofatchain"), 1);
    EXPECT_EQ(setField(ls, "subdir", "data_length"), 4096);
    EXPECT_EQ(setField(ls, "subdir", "attributes"), 0x10);
    v.fsckClean();
}

TEST(Readdir, RefusedRequestsAndDamagedSets) {
    Vol v;
    reader({"craft", v.img, "first"});
    reader({"craft", v.img, "broken", "--bad-checksum"});
    reader({"craft", v.img, "last"});
    VfsMount m(v.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    uint8_t buffer[64];
    uk_dirread r;
    r.buf = buffer;
    // One byte short of a 32-byte directory entry.
    r.resid = 31;
    vn_lock(m.root);
    EXPECT_EQ(exfatfs_readdir(m.root, &r, nullptr, nullptr), EINVAL);
    r.resid = 64;
    // The size is valid now, so only the offset can be refused: 40 is not a multiple of 32.
    r.offset = 40;
    EXPECT_EQ(exfatfs_readdir(m.root, &r, nullptr, nullptr), EINVAL);
    VOP_UNLOCK(m.root);
    // The checksum message goes to stdout, so the capture has to surround the listing that meets
    // the damaged set.
    testing::internal::CaptureStdout();
    auto all = listAll(m.root, 4096);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("directory entry set's check sum is error !\n"), std::string::npos);
    // The two dots, "first" and "last": the damaged set is skipped and does not end the listing.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[2].name, "first");
    EXPECT_EQ(all[3].name, "last");
    vnode* f = m.lookup("/first");
    ASSERT_NE(f, nullptr);
    // Offset and size are made valid again, so that ENOTDIR can come only from the node being a
    // file.
    r.offset = 0;
    r.resid = 64;
    vn_lock(f);
    EXPECT_EQ(exfatfs_readdir(f, &r, nullptr, nullptr), ENOTDIR);
    vput(f);
}

TEST(DirOps, MkdirRmdirAndRemove) {
    Vol v;
    {
        VfsMount m(v.img, vfsArgs(MSDOSFSMNT_COUNTFREE));
        ASSERT_EQ(m.err, 0);
        uint64_t free0 = m.pmp()->pm_freeclustercount;
        vnode *d = nullptr, *f = nullptr;
        ASSERT_EQ(makeNode(m, m.root, "dir", true, &d), 0);
        // A new directory takes one cluster at once.
        EXPECT_EQ(m.pmp()->pm_freeclustercount, free0 - 1);
        // Mode 0444 has no write bit, which becomes the read-only attribute.
        ASSERT_EQ(makeNode(m, d, "inside.txt", false, &f, 0444), 0);
        EXPECT_EQ(VTODE(f)->de_Attributes, ATTR_ARCHIVE | ATTR_READONLY);
        vrele(f);
        EXPECT_EQ(removeNode(m, m.root, "dir", true), ENOTEMPTY);
        EXPECT_EQ(removeNode(m, m.root, "dir", false), EPERM);
        // A read-only file can be removed.
        EXPECT_EQ(removeNode(m, d, "inside.txt", false), 0);
        // The directory is empty now and can go, although d still holds a reference to it. The
        // free count is compared only after that reference is dropped.
        EXPECT_EQ(removeNode(m, m.root, "dir", true), 0);
        vrele(d);
        EXPECT_EQ(m.pmp()->pm_freeclustercount, free0);
        int err;
        EXPECT_EQ(m.lookup("/dir", &err), nullptr);
        EXPECT_EQ(err, ENOENT);
        // Creating another directory after the removal shows that the volume is still usable, and
        // leaves fsck something to check.
        vnode* again = nullptr;
        ASSERT_EQ(makeNode(m, m.root, "again", true, &again), 0);
        vrele(again);
        EXPECT_EQ(m.unmount(), 0);
    }
    std::string ls = reader({"ls", v.img});
    // setField gives -1 when the listing has no such name.
    EXPECT_EQ(setField(ls, "dir", "offset"), -1);
    EXPECT_EQ(setField(ls, "again", "nofatchain"), 1);
    v.fsckClean();
}

} // namespace

namespace {

// Looks both names up for a rename and runs it; the vnodes are handed over to the rename.
int renameNode(VfsMount& m, vnode* fdvp, const std::string& from, vnode* tdvp, const std::string& to) {
    componentname fcn, tcn;
    fcn.cn_nameiop = RENAME;
    fcn.cn_flags = ISLASTCN;
    fcn.cn_nameptr = from.c_str();
    fcn.cn_namelen = from.size();
    // Copies the operation and flags, so only the name differs between the two lookups.
    tcn = fcn;
    tcn.cn_nameptr = to.c_str();
    tcn.cn_namelen = to.size();
    vnode* fvp = nullptr;
    vn_lock(fdvp);
    int err = exfatfs_lookup(fdvp, &fvp, &fcn);
    VOP_UNLOCK(fdvp);
    if (err)
        return err;
    // The source keeps its reference but loses its lock, because the second lookup may return the
    // same vnode, locked, when both names lead to it.
    if (fvp != fdvp)
        VOP_UNLOCK(fvp);
    vnode* tvp = nullptr;
    vn_lock(tdvp);
    err = exfatfs_lookup(tdvp, &tvp, &tcn);
    VOP_UNLOCK(tdvp);
    if (err == 0 && tvp != tdvp)
        VOP_UNLOCK(tvp);
    // UK_EJUSTRETURN is no failure here: the target name is free. On a real error the rename never
    // runs, so the source reference must be dropped here.
    if (err != 0 && err != UK_EJUSTRETURN) {
        vrele(fvp);
        return err;
    }
    // The rename uses up a reference on each directory it is given. These extra ones leave the
    // caller's own references intact, also when both directories are the same vnode.
    vref(fdvp);
    vref(tdvp);
    return exfatfs_rename(fdvp, fvp, &fcn, tdvp, err == 0 ? tvp : nullptr, &tcn);
}

TEST(Rename, ALongerNameMovesTheSetAndTheOpenNodeFollows) {
    Vol v;
    VfsMount m(v.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    vnode *f = nullptr, *g = nullptr;
    ASSERT_EQ(makeNode(m, m.root, "short.txt", false, &f), 0);
    // The neighbour takes the slots right behind "short.txt", so the longer set cannot grow in
    // place.
    ASSERT_EQ(makeNode(m, m.root, "neighbour", false, &g), 0);
    vrele(g);
    const std::string longer = "a name that needs one more slot"; // 31 units: 3 name entries
    ASSERT_EQ(renameNode(m, m.root, "short.txt", m.root, longer), 0);
    // The three system entries fill bytes 0 to 95, "short.txt" 96 to 191 and "neighbour" 192 to
    // 287. The new five-slot set therefore starts at 288.
    EXPECT_EQ(VTODE(f)->de_diroffset, 96u + 3 * 32u + 3 * 32u);
    vnode* found = m.lookup("/" + longer);
    // It must be the same vnode, not a second one for the same file, or the open file would go on
    // using the old slots.
    EXPECT_EQ(found, f);
    vrele(found);
    // A later attribute change of the still-open file reaches the new set.
    uint32_t value = 0x01;
    ASSERT_EQ(exfatfs_ioctl(f, EXFAT_IOCTL_SET_ATTR, &value), 0);
    vrele(f);
    EXPECT_EQ(m.unmount(), 0);
    std::string ls = reader({"ls", v.img});
    EXPECT_EQ(setField(ls, "short.txt", "offset"), -1);
    EXPECT_EQ(setField(ls, longer, "attributes"), 0x01);
    EXPECT_EQ(setField(ls, longer, "checksum_ok"), 1);
    // Clusters count from 2, so 3 * 4096 past the heap start is cluster 5, the root, and 96 skips
    // its system entries. A file entry in use has type 0x85; clearing the top bit gives 0x05.
    EXPECT_EQ(static_cast<uint8_t>(readAt(v.img, 4096ull * 512 + 3 * 4096 + 96, 1)[0]),
              0x05); // old slot free
    v.fsckClean();
}

TEST(Rename, AVendorEntrySurvivesAndDirectoriesStayOutOfTheirOwnSubtree) {
    Vol v;
    // The 64 hex digits make 32 bytes, one whole directory entry appended to the file's set.
    reader({"craft", v.img, "vendor.bin", "--secondary", "e000" + std::string(60, '7')});
    VfsMount m(v.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    vnode *a = nullptr, *b = nullptr;
    ASSERT_EQ(makeNode(m, m.root, "A", true, &a), 0);
    ASSERT_EQ(makeNode(m, a, "B", true, &b), 0);
    ASSERT_EQ(renameNode(m, m.root, "vendor.bin", a, "moved vendor.bin"), 0);
    // b lies inside "A", so this move would cut the folder off from the root.
    EXPECT_EQ(renameNode(m, m.root, "A", b, "A"), EINVAL);
    EXPECT_EQ(renameNode(m, m.root, "A", m.root, "A2"), 0);
    vnode* moved = m.lookup("/A2/moved vendor.bin");
    EXPECT_NE(moved, nullptr);
    if (moved)
        vrele(moved);
    // An existing file target is replaced.
    vnode *x = nullptr, *y = nullptr;
    ASSERT_EQ(makeNode(m, m.root, "x", false, &x), 0);
    ASSERT_EQ(makeNode(m, m.root, "y", false, &y), 0);
    ASSERT_EQ(renameNode(m, m.root, "x", m.root, "y"), 0);
    vnode* ny = m.lookup("/y");
    // The name "y" now leads to the node that was "x". The replaced node stays referenced through
    // y until its vrele below.
    EXPECT_EQ(ny, x);
    if (ny)
        vrele(ny);
    vrele(x);
    vrele(y);
    vrele(a);
    vrele(b);
    EXPECT_EQ(m.unmount(), 0);
    std::string ls = reader({"ls", v.img, "/A2"});
    EXPECT_NE(ls.find("e000777777"), std::string::npos) << ls;
    EXPECT_EQ(setField(ls, "moved vendor.bin", "checksum_ok"), 1);
}

TEST(Rename, AcrossVolumesIsRefused) {
    Vol v, w;
    VfsMount m(v.img, vfsArgs());
    VfsMount n(w.img, vfsArgs());
    ASSERT_EQ(m.err, 0);
    ASSERT_EQ(n.err, 0);
    vnode* f = nullptr;
    // The source must exist, or the helper would return at its first lookup and never reach the
    // rename.
    ASSERT_EQ(makeNode(m, m.root, "f", false, &f), 0);
    vrele(f);
    EXPECT_EQ(renameNode(m, m.root, "f", n.root, "f"), EXDEV);
}

// A folder whose clusters hold no free run long enough for one more set grows only when the set is
// written: a name refused after the lookup leaves its length, its chain and the free count as they were.
enum class Op { File, Directory, RenameInto };

// One case: the refused name, the operation that uses it, and whether the full folder is the root
// or a subfolder. The label becomes part of the test's name.
struct RefusedInFullFolder {
    const char* label;
    bool inRoot;
    Op op;
    const char* name;
};

class FullFolder : public testing::TestWithParam<RefusedInFullFolder> {};

TEST_P(FullFolder, ARefusedNameDoesNotGrowIt) {
    const auto& c = GetParam();
    Vol v;
    {
        VfsMount m(v.img, vfsArgs(MSDOSFSMNT_COUNTFREE));
        ASSERT_EQ(m.err, 0);
        vnode* dir = m.root;
        vnode* sub = nullptr;
        if (!c.inRoot) {
            ASSERT_EQ(makeNode(m, m.root, "sub", true, &sub), 0);
            dir = sub;
        }
        // A renamed file comes from a folder of its own, made before the target fills up.
        vnode* other = nullptr;
        if (c.op == Op::RenameInto) {
            ASSERT_EQ(makeNode(m, m.root, "other", true, &other), 0);
            vnode* moving = nullptr;
            ASSERT_EQ(makeNode(m, other, "moving", false, &moving), 0);
            vrele(moving);
        }
        // Three slots a set: the root's 128 slots hold its 3 system entries and 41 sets, a
        // subfolder's 42; either way 2 slots stay free.
        const int sets = c.inRoot ? 41 : 42;
        // In the root, the "other" folder takes one of the 41 sets itself, leaving room for 40
        // files. In a subfolder nothing else takes space, so all 42 are files.
        const int files = sets - (c.inRoot && other ? 1 : 0) - (c.inRoot && sub ? 1 : 0);
        for (int i = 0; i < files; ++i) {
            vnode* f = nullptr;
            ASSERT_EQ(makeNode(m, dir, "f" + std::to_string(i), false, &f), 0) << i;
            vrele(f);
        }
        const uint64_t length = VTODE(dir)->de_DataLength;
        const uint64_t freeBefore = m.pmp()->pm_freeclustercount;
        // Confirms the setup: the folder is nearly full, yet still has exactly one cluster.
        ASSERT_EQ(length, 4096u);
        if (c.op == Op::RenameInto) {
            EXPECT_EQ(renameNode(m, other, "moving", dir, c.name), EINVAL);
            // A refused rename must leave the source under its old name.
            vnode* still = m.lookup("/other/moving");
            EXPECT_NE(still, nullptr);
            if (still)
                vrele(still);
            vrele(other);
        } else {
            vnode* refused = nullptr;
            EXPECT_EQ(makeNode(m, dir, c.name, c.op == Op::Directory, &refused), EINVAL);
        }
        EXPECT_EQ(VTODE(dir)->de_DataLength, length);
        EXPECT_EQ(m.pmp()->pm_freeclustercount, freeBefore);
        if (sub)
            vrele(sub);
        EXPECT_EQ(m.unmount(), 0);
    }
    std::string info = reader({"info", v.img});
    EXPECT_EQ(jsonNum(info, "root_clusters"), 1) << info;
    if (!c.inRoot) {
        EXPECT_EQ(setField(reader({"ls", v.img}), "sub", "data_length"), 4096);
    }
    if (c.op == Op::RenameInto) {
        EXPECT_EQ(setField(reader({"ls", v.img, "/other"}), "moving", "checksum_ok"), 1);
    }
    // The baseline for the growth check below, read from the image after the refusal.
    const long long freeRefused = jsonNum(info, "free_clusters");
    v.fsckClean();

    // The same folder still grows for a name it can store.
    {
        VfsMount m(v.img, vfsArgs(MSDOSFSMNT_COUNTFREE));
        ASSERT_EQ(m.err, 0);
        vnode* dir = c.inRoot ? m.root : m.lookup("/sub");
        ASSERT_NE(dir, nullptr);
        vnode* f = nullptr;
        // "stored" needs three slots and two are free, so 126 + 3 = 129 exceeds the 128 slots of
        // one cluster and the folder must grow. The rename cases create a plain file here.
        ASSERT_EQ(makeNode(m, dir, "stored", c.op == Op::Directory, &f), 0);
        vrele(f);
        if (!c.inRoot)
            vrele(dir);
        EXPECT_EQ(m.unmount(), 0);
    }
    info = reader({"info", v.img});
    EXPECT_EQ(jsonNum(info, "root_clusters"), c.inRoot ? 2 : 1) << info;
    if (!c.inRoot) {
        EXPECT_EQ(setField(reader({"ls", v.img}), "sub", "data_length"), 8192);
    }
    // The folder's growth costs one cluster, and a new directory costs another for itself. A file
    // case thus ends one lower and a directory case two lower.
    EXPECT_EQ(jsonNum(info, "free_clusters"), freeRefused - 1 - (c.op == Op::Directory ? 1 : 0));
    v.fsckClean();
}

INSTANTIATE_TEST_SUITE_P(
    Names, FullFolder,
    testing::Values(RefusedInFullFolder{"RootFileColon", true, Op::File, "x:y"},
                    RefusedInFullFolder{"RootDirectoryStar", true, Op::Directory, "a*b"},
                    RefusedInFullFolder{"RootRenameBar", true, Op::RenameInto, "in|out"},
                    RefusedInFullFolder{"SubfolderFileQuestion", false, Op::File, "what?"},
                    RefusedInFullFolder{"SubfolderDirectoryControl", false, Op::Directory, "tab\there"},
                    RefusedInFullFolder{"SubfolderRenameLess", false, Op::RenameInto, "a<b"}),
    [](const testing::TestParamInfo<RefusedInFullFolder>& i) { return std::string(i.param.label); });

// The set cannot be written into the cluster the folder gained (a file-size limit on the process
// ends writes at that cluster's first byte): the folder gives the cluster back.
TEST(FullFolder, ASetThatCannotBeWrittenGivesTheNewClusterBack) {
    Vol v;
    std::string info = reader({"info", v.img});
    // The heap offset is given in sectors; this turns it into bytes.
    const long long heap = jsonNum(info, "heap_offset") * jsonNum(info, "sector_size");
    long long firstFree = 2;
    // Looks for the first clear bit in the allocation bitmap, the cluster the folder is expected
    // to gain.
    while (firstFree < 100 && jsonNum(reader({"bit", v.img, std::to_string(firstFree)}), "value") != 0)
        ++firstFree;
    ASSERT_LT(firstFree, 100);
    long long freeBefore;
    {
        VfsMount m(v.img, vfsArgs(MSDOSFSMNT_COUNTFREE));
        ASSERT_EQ(m.err, 0);
        for (int i = 0; i < 41; ++i) {
            vnode* f = nullptr;
            ASSERT_EQ(makeNode(m, m.root, "f" + std::to_string(i), false, &f), 0) << i;
            vrele(f);
        }
        // Writes out the 41 files before the limit is set, so that the failure belongs to the next
        // create.
        ASSERT_EQ(exfatfs_sync(m.mp, MNT_WAIT, nullptr), 0);
        freeBefore = static_cast<long long>(m.pmp()->pm_freeclustercount);
        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit limited = old;
        // The limit is the byte where the first free cluster begins. If that is cluster 6, it is
        // heap + 16384: everything below can still be written, but not the new cluster.
        limited.rlim_cur = static_cast<rlim_t>(heap + (firstFree - 2) * 4096);
        // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error
        // instead, so this must come before the limit is lowered.
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        vnode* f = nullptr;
        int err = makeNode(m, m.root, "stored", false, &f);
        // Lifted before any check or unmount, since both may need to write. Only the soft limit
        // was lowered, so the process may raise it again.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
        EXPECT_NE(err, 0);
        if (!err)
            vrele(f);
        EXPECT_EQ(VTODE(m.root)->de_DataLength, 4096u);
        EXPECT_EQ(static_cast<long long>(m.pmp()->pm_freeclustercount), freeBefore);
        EXPECT_EQ(m.unmount(), 0);
    }
    info = reader({"info", v.img});
    EXPECT_EQ(jsonNum(info, "root_clusters"), 1) << info;
    // The count on disk must match the one taken before the failed create, which shows that the
    // cluster was also given back in the stored bitmap.
    EXPECT_EQ(jsonNum(info, "free_clusters"), freeBefore);
    EXPECT_EQ(setField(reader({"ls", v.img}), "stored", "offset"), -1);
    v.fsckClean();
}

} // namespace
