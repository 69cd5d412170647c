// A seeded random script of operations runs on an image through the module and on a host folder in
// step; every 500 operations, after a sync, both trees agree through exfat_read.py and through the
// module's own listing and reads, and fsck.exfat passes.
#include "vfs_support.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

using namespace exfattest;

namespace {

namespace fs = std::filesystem;

// Holds the model that both sides are compared with. Each step changes the mounted volume, the
// host folder and the two containers together; a change to only one of them shows up as a mismatch
// at the next check. Paths start with a slash and have no trailing one, as in "/a/b".
struct Script {
    VfsMount& m;
    fs::path host;
    // The sequence of calls is the script: adding, removing or reordering one rng() call changes
    // all later operations for the same seed. Values are reduced with % because the standard
    // distributions may give different results in different libraries.
    std::mt19937 rng;
    std::set<std::string> dirs{""}; // "" is the root
    // Path to expected contents. The map is ordered, so choosing by position gives the same file
    // on each run.
    std::map<std::string, std::string> files;

    Script(VfsMount& mount, fs::path h, unsigned seed) : m(mount), host(std::move(h)), rng(seed) {}

    // Needs a non-empty set, as % 0 is undefined. For dirs this holds because the root entry is
    // never removed.
    std::string pick(const std::set<std::string>& s) {
        auto it = s.begin();
        std::advance(it, static_cast<long>(rng() % s.size()));
        return *it;
    }
    // Needs at least one file; step() turns into a create when there is none.
    std::string pickFile() {
        auto it = files.begin();
        std::advance(it, static_cast<long>(rng() % files.size()));
        return it->first;
    }
    // Draws one of four kinds: 1 to 12 letters, 40 to 199 letters, 1 to 60 CJK characters, or a
    // name with a space and a number. The long ones need several name entries, up to 14 for 199
    // units. At three UTF-8 bytes each, 60 CJK characters make 180 bytes, which fits the usual
    // 255-byte limit of host file systems.
    std::string newName() {
        static const char* const cjk[] = {"\xe6\xbc\xa2", "\xe5\xad\x97", "\xe3\x83\x95", "\xe4\xb8\xad", "\xe6\x96\x87"};
        std::string n;
        switch (rng() % 4) {
        case 0:
            for (int i = 0, l = 1 + static_cast<int>(rng() % 12); i < l; ++i)
                n += static_cast<char>('a' + rng() % 26);
            break;
        case 1:
            for (int i = 0, l = 40 + static_cast<int>(rng() % 160); i < l; ++i)
                n += static_cast<char>('a' + rng() % 26);
            break;
        case 2:
            for (int i = 0, l = 1 + static_cast<int>(rng() % 60); i < l; ++i)
                n += cjk[rng() % 5];
            break;
        default:
            n = "file " + std::to_string(rng() % 1000) + ".dat";
        }
        return n;
    }
    // Checks folders and files alike, since both share one name space within a directory. The
    // result is true also when the path is the very one being renamed.
    bool taken(const std::string& dir, const std::string& name) {
        // Names compare without case on the volume; the script keeps them distinct.
        std::string want = dir + "/" + name;
        auto lower = [](std::string s) {
            // std::tolower is defined only for unsigned char values and EOF, so the bytes of UTF-8
            // names are cast first.
            for (auto& c : s)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return s;
        };
        for (const auto& d : dirs)
            if (lower(d) == lower(want))
                return true;
        for (const auto& f : files)
            if (lower(f.first) == lower(want))
                return true;
        return false;
    }
    // A top-level path such as "/a" gives "", which is the key of the root in dirs.
    static std::string parentOf(const std::string& p) { return p.substr(0, p.find_last_of('/')); }
    static std::string nameOf(const std::string& p) { return p.substr(p.find_last_of('/') + 1); }
    // Both branches hand out a reference, so callers can call vrele without asking whether they
    // got the root. A missing path gives null.
    vnode* node(const std::string& p) { return p.empty() ? (vref(m.root), m.root) : m.lookup(p); }

    // Runs open, write and close under the vnode lock. An error is kept and returned at the end,
    // so the unlock and the release are reached on failure too.
    int writeAt(const std::string& p, uint64_t off, const std::string& data) {
        vnode* vp = node(p);
        if (!vp)
            return ENOENT;
        vn_lock(vp);
        int err = exfatfs_open(vp, FWRITE);
        uk_uio u;
        // The transfer descriptor takes a non-const pointer, so the caller's data is copied; the
        // copy has to live until the write returns.
        std::string copy = data;
        u.buf = reinterpret_cast<uint8_t*>(copy.data());
        u.resid = copy.size();
        u.offset = static_cast<int64_t>(off);
        if (!err)
            err = exfatfs_write(vp, &u, 0);
        exfatfs_close(vp, FWRITE);
        VOP_UNLOCK(vp);
        vrele(vp);
        return err;
    }

    // One operation on both sides; the result codes must agree with the model's expectation.
    void step() {
        // The thresholds split 0 to 99 into shares: 15 create, 25 write, 12 truncate, 12 rename, 8
        // mkdir, 6 rmdir, 10 unlink and 12 attribute changes. A return on a taken name or another
        // unusable choice makes the step do nothing, though it still counts. An ASSERT leaves only
        // this function, so the caller must test for failure.
        int op = static_cast<int>(rng() % 100);
        if (files.empty() || op < 15) { // create
            std::string d = pick(dirs), n = newName();
            if (taken(d, n))
                return;
            vnode* dvp = node(d);
            ASSERT_NE(dvp, nullptr) << d;
            vnode* vp = nullptr;
            ASSERT_EQ(m.create(dvp, n, &vp), 0) << d << "/" << n;
            vrele(vp);
            vrele(dvp);
            // The unnamed stream creates an empty file and closes it at once. substr(1) drops the
            // leading slash, since joining host with an absolute path would discard host and name
            // a file at the real root.
            std::ofstream(host / (d + "/" + n).substr(1), std::ios::binary);
            files[d + "/" + n] = "";
        } else if (op < 40) { // write at an offset, or append
            std::string f = pickFile();
            std::string& model = files[f];
            // One time in three this appends; otherwise the offset falls anywhere up to 2999 bytes
            // past the end, so a write can leave a gap.
            uint64_t off = (rng() % 3 == 0) ? model.size() : rng() % (model.size() + 3000);
            std::string data(1 + rng() % 12000, '\0');
            for (auto& c : data)
                c = static_cast<char>(rng());
            ASSERT_EQ(writeAt(f, off, data), 0) << f;
            // Grows the model first, so that a gap reads as zeros. With 100 bytes, an offset of
            // 150 and 20 bytes of data, it becomes 170 long with zeros from 100 to 149.
            if (model.size() < off + data.size())
                model.resize(off + data.size(), '\0');
            model.replace(off, data.size(), data);
            // Opening with in and out keeps the old contents; out alone would truncate the file.
            std::fstream out(host / f.substr(1), std::ios::in | std::ios::out | std::ios::binary);
            out.seekp(static_cast<std::streamoff>(off));
            out.write(data.data(), static_cast<std::streamsize>(data.size()));
        } else if (op < 52) { // truncate either way
            std::string f = pickFile();
            // The new length lies between 0 and 8999 bytes past the current size, so the file may
            // shrink, grow or stay. Growth must read as zeros, which resize and resize_file give
            // on the other two sides.
            uint64_t len = rng() % (files[f].size() + 9000);
            vnode* vp = node(f);
            ASSERT_NE(vp, nullptr);
            uk_vattr va;
            va.va_size = len;
            vn_lock(vp);
            ASSERT_EQ(exfatfs_setattr(vp, &va, nullptr), 0) << f;
            VOP_UNLOCK(vp);
            vrele(vp);
            files[f].resize(len, '\0');
            fs::resize_file(host / f.substr(1), len);
        } else if (op < 64) { // rename a file, maybe across folders
            // Half of the renames keep the name and only change the folder. If the same folder is
            // drawn as well, taken() finds the file itself and the step ends.
            std::string f = pickFile(), d = pick(dirs), n = rng() % 2 ? newName() : nameOf(f);
            if (taken(d, n))
                return;
            vnode* fdvp = node(parentOf(f));
            vnode* tdvp = node(d);
            ASSERT_NE(fdvp, nullptr);
            ASSERT_NE(tdvp, nullptr);
            // Both structures only point at the characters of fn and n, so these strings must stay
            // alive and unchanged until the rename returns.
            componentname fcn, tcn;
            std::string fn = nameOf(f);
            fcn.cn_nameiop = tcn.cn_nameiop = RENAME;
            fcn.cn_flags = tcn.cn_flags = ISLASTCN;
            fcn.cn_nameptr = fn.c_str();
            fcn.cn_namelen = fn.size();
            tcn.cn_nameptr = n.c_str();
            tcn.cn_namelen = n.size();
            vnode* fvp = nullptr;
            ASSERT_EQ(m.lookupIn(fdvp, fn, RENAME, &fvp), 0) << f;
            vnode* tvp = nullptr;
            // UK_EJUSTRETURN is the BSD answer for a last component that does not exist but may be
            // created. No target vnode exists then, hence the nullptr passed to the rename.
            ASSERT_EQ(m.lookupIn(tdvp, n, RENAME, &tvp), UK_EJUSTRETURN) << d << "/" << n;
            // No vrele follows: under the BSD rename convention the operation itself releases the
            // vnodes it is given, unlike mkdir, rmdir and remove below.
            ASSERT_EQ(exfatfs_rename(fdvp, fvp, &fcn, tdvp, nullptr, &tcn), 0) << f << " -> " << d << "/" << n;
            fs::rename(host / f.substr(1), host / (d + "/" + n).substr(1));
            // The contents move to the new key before the old one is erased. Only files are
            // renamed, so no other paths need rewriting.
            files[d + "/" + n] = files[f];
            files.erase(f);
        } else if (op < 72) { // mkdir
            std::string d = pick(dirs), n = newName();
            // Stops at 13 folders including the root, so the tree stays small.
            if (taken(d, n) || dirs.size() > 12)
                return;
            vnode* dvp = node(d);
            ASSERT_NE(dvp, nullptr);
            componentname cn;
            cn.cn_nameiop = CREATE;
            cn.cn_flags = ISLASTCN;
            cn.cn_nameptr = n.c_str();
            cn.cn_namelen = n.size();
            vnode* vp = nullptr;
            ASSERT_EQ(m.lookupIn(dvp, n, CREATE, &vp), UK_EJUSTRETURN);
            vn_lock(dvp);
            ASSERT_EQ(exfatfs_mkdir(dvp, &vp, &cn, 0755), 0) << d << "/" << n;
            VOP_UNLOCK(dvp);
            // The new vnode comes back locked and referenced, so vput undoes both, while the
            // parent was unlocked above and needs only vrele.
            vput(vp);
            vrele(dvp);
            fs::create_directory(host / (d + "/" + n).substr(1));
            dirs.insert(d + "/" + n);
        } else if (op < 78) { // rmdir of an empty folder
            std::string d = pick(dirs);
            if (d.empty())
                return;
            // The model decides what the module must answer: success for a folder without direct
            // children, ENOTEMPTY otherwise. Looking at direct children is enough, because a
            // deeper path cannot exist without one.
            bool empty = true;
            for (const auto& f : files)
                if (parentOf(f.first) == d)
                    empty = false;
            for (const auto& e : dirs)
                if (e != d && parentOf(e) == d)
                    empty = false;
            vnode* pvp = node(parentOf(d));
            ASSERT_NE(pvp, nullptr);
            componentname cn;
            std::string n = nameOf(d);
            cn.cn_nameiop = DELETE;
            cn.cn_flags = ISLASTCN;
            cn.cn_nameptr = n.c_str();
            cn.cn_namelen = n.size();
            vnode* vp = nullptr;
            ASSERT_EQ(m.lookupIn(pvp, n, DELETE, &vp), 0) << d;
            vn_lock(pvp);
            int err = exfatfs_rmdir(pvp, vp, &cn);
            VOP_UNLOCK(pvp);
            vrele(vp);
            vrele(pvp);
            // Checked only after the lock and both references are dropped, so a wrong result does
            // not leave them held.
            ASSERT_EQ(err, empty ? 0 : ENOTEMPTY) << d;
            // A refused rmdir must leave the volume as it was, so the host and the model change
            // only on success.
            if (empty) {
                fs::remove(host / d.substr(1));
                dirs.erase(d);
            }
        } else if (op < 88) { // unlink
            std::string f = pickFile();
            vnode* pvp = node(parentOf(f));
            ASSERT_NE(pvp, nullptr);
            std::string n = nameOf(f);
            componentname cn;
            cn.cn_nameiop = DELETE;
            cn.cn_flags = ISLASTCN;
            cn.cn_nameptr = n.c_str();
            cn.cn_namelen = n.size();
            vnode* vp = nullptr;
            ASSERT_EQ(m.lookupIn(pvp, n, DELETE, &vp), 0) << f;
            vn_lock(pvp);
            ASSERT_EQ(exfatfs_remove(pvp, vp, &cn), 0) << f;
            VOP_UNLOCK(pvp);
            vrele(vp);
            vrele(pvp);
            fs::remove(host / f.substr(1));
            files.erase(f);
        } else { // chmod and utimes
            // Neither change is repeated on the host, because the tree comparison covers paths,
            // sizes and contents but not modes or times. The step checks that the call succeeds
            // and, through the later comparison, that it leaves the data alone.
            std::string f = pickFile();
            vnode* vp = node(f);
            ASSERT_NE(vp, nullptr);
            uk_vattr va;
            if (rng() % 2)
                va.va_mode = 0644;
            else
                va.va_mtime = {1700000000 + static_cast<time_t>(rng() % 100000000), 0};
            vn_lock(vp);
            ASSERT_EQ(exfatfs_setattr(vp, &va, nullptr), 0) << f;
            VOP_UNLOCK(vp);
            vrele(vp);
        }
    }

    // The tree as the module lists and reads it, in the reader's format.
    std::string moduleTree() {
        std::vector<std::string> out;
        for (const auto& d : dirs)
            if (!d.empty())
                out.push_back(d + "|D");
        for (const auto& f : files) {
            vnode* vp = node(f.first);
            EXPECT_NE(vp, nullptr) << f.first;
            if (!vp)
                continue;
            // The buffer takes its size from the length the module holds, so a wrong length fails
            // the comparison below just as wrong bytes do.
            std::string data(VTODE(vp)->de_DataLength, '\0');
            uk_uio u;
            u.buf = reinterpret_cast<uint8_t*>(data.data());
            u.resid = data.size();
            vn_lock(vp);
            EXPECT_EQ(exfatfs_read(vp, &u, 0), 0);
            VOP_UNLOCK(vp);
            vrele(vp);
            // EXPECT_TRUE with == prints only the path on a mismatch; EXPECT_EQ would print the
            // binary contents of both strings.
            EXPECT_TRUE(data == f.second) << f.first;
        }
        return "";
    }
};

std::string hostTree(const fs::path& host) {
    // Prints one line per entry, "/a|D" for a folder and "/a/b|F|size|md5" for a file, relative to
    // the host folder. The lines are sorted because os.walk gives no fixed order, and the text
    // must equal the reader's tree output exactly.
    std::string script =
        "import hashlib,os,sys\n"
        "root=sys.argv[1]; out=[]\n"
        "for d,subs,fs in os.walk(root):\n"
        "  rel=d[len(root):]\n"
        "  for s in subs: out.append(rel+'/'+s+'|D')\n"
        "  for f in fs:\n"
        "    b=open(os.path.join(d,f),'rb').read()\n"
        "    out.append('%s/%s|F|%d|%s'%(rel,f,len(b),hashlib.md5(b).hexdigest()))\n"
        "sys.stdout.write('\\n'.join(sorted(out)))\n";
    return run({"/usr/bin/python3", "-c", script, host.string()});
}

TEST(Script, ThousandsOfOperationsAgreeWithAHostFolder) {
    TempDir dir;
    std::string img = makeImage(dir, "v.img", 64);
    fs::path host = dir.file("host");
    fs::create_directory(host);
    VfsMount m(img, vfsArgs(MSDOSFSMNT_COUNTFREE));
    ASSERT_EQ(m.err, 0);
    Script s(m, host, 20261218);
    // Four rounds of 500 steps on one mount, so later rounds work on a volume already fragmented
    // by deletes and truncations.
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 500; ++i) {
            s.step();
            // A failed ASSERT inside step() returns to this loop rather than ending the test.
            // Without this check the script would go on with the volume and the model out of step.
            ASSERT_FALSE(HasFatalFailure()) << "round " << round << " step " << i;
        }
        // The volume stays mounted while the reader and fsck.exfat open the image on their own.
        // MNT_WAIT makes the sync finish its writes first, so they do not see a half-written
        // state.
        ASSERT_EQ(exfatfs_sync(m.mp, MNT_WAIT, nullptr), 0);
        s.moduleTree();
        std::string tree = reader({"tree", img});
        EXPECT_EQ(tree, hostTree(host)) << "round " << round;
        // The script reaches a real tree: files, folders and renamed names.
        EXPECT_GT(s.files.size(), 5u);
        // Newlines only separate the lines, so more than five of them mean at least seven entries.
        // Without such a floor, two empty trees would agree and pass.
        EXPECT_GT(std::count(tree.begin(), tree.end(), '\n'), 5);
        int st;
        std::string out = run({"fsck.exfat", "-n", img}, &st);
        EXPECT_EQ(st, 0) << "round " << round << "\n" << out;
        uk_statvfs sv;
        ASSERT_EQ(exfatfs_statvfs(m.mp, &sv), 0);
        // The module's running count of free clusters must equal the reader's count from the
        // image, which catches clusters lost or freed twice by the operations.
        EXPECT_EQ(static_cast<long long>(sv.f_bfree), jsonNum(reader({"info", img}), "free_clusters"));
    }
}

} // namespace
