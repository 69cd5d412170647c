// Runs the exFAT module on an image file or device without FUSE: registers the module, mounts the
// volume through the host layer, runs one command and syncs and unmounts. Output is one
// "key=value" line per fact, for tests and by hand.
//
//   exfatharness [-o option,...] <image> <command> [arguments]
//     mount               geometry and counts of the mounted volume
//     statfs              the volume statistics
//     lookup <path>       the node of a path: attributes, start cluster, length
//     create <path>       a new empty file
//     remove <path>       removes a file's entry set (its clusters go at its last use)
//     truncate <path> <n> sets a file's length
//     label               the volume label
//     setlabel <text>     sets the volume label
//
// Options: ro, sync, count_free, count_free_EB, alloc_EB, checkdirty, updatedirty, checkroot,
// waitonfat, charset=<n>, policy=<n>, EB=<KiB>, eraseblock=<sectors>, gmtoff=<seconds>.
#include <exfat/exfatfs_vnops.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int usage() {
    std::fprintf(stderr, "usage: exfatharness [-o options] <image> mount|statfs|lookup|create|remove|truncate|label|setlabel ...\n");
    return 1;
}

// Adds the options to the defaults main has set: flags are or-ed in, numbers replace what was
// there. False means an unknown key or a malformed number.
bool parse_options(const std::string& opts, exfatfs_args* a, int* mntflag) {
    size_t pos = 0;
    while (pos <= opts.size()) {
        size_t comma = opts.find(',', pos);
        std::string item = opts.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        // Stepping past the end is what stops the loop. For "ro,EB=128", 9 characters long, pos
        // goes 0, 3, 10. An empty string gives one empty item, which is skipped.
        pos = comma == std::string::npos ? opts.size() + 1 : comma + 1;
        if (item.empty())
            continue;
        std::string key = item, value;
        size_t eq = item.find('=');
        if (eq != std::string::npos) {
            key = item.substr(0, eq);
            value = item.substr(eq + 1);
        }
        char* end = nullptr;
        // Base 0 takes decimal, 0x hexadecimal and leading-zero octal, so EB=0x80 is 128. Trailing
        // characters, as in "128k", are refused below. Without a value num is 0 and end stays
        // null, which is why the check looks at value first.
        long num = value.empty() ? 0 : std::strtol(value.c_str(), &end, 0);
        if (!value.empty() && *end)
            return false;
        if (key == "ro") *mntflag |= MNT_RDONLY;
        else if (key == "sync") *mntflag |= MNT_SYNCHRONOUS;
        else if (key == "count_free") a->flags |= MSDOSFSMNT_COUNTFREE;
        else if (key == "count_free_EB") a->flags |= EXFATFSMNT_COUNTFREE_EB;
        else if (key == "alloc_EB") a->flags |= EXFATFSMNT_ALLOC_EB;
        else if (key == "checkdirty") a->flags |= EXFATFSMNT_CHECKDIRTY;
        else if (key == "updatedirty") a->flags |= EXFATFSMNT_UPDATEDIRTY;
        else if (key == "checkroot") a->flags |= MSDOSFSMNT_CHECKROOT;
        else if (key == "waitonfat") a->flags |= MSDOSFS_WAITONFAT;
        else if (key == "charset") a->charset = static_cast<uint32_t>(num);
        else if (key == "policy") a->alloc_policy = static_cast<uint32_t>(num);
        else if (key == "EB") a->EB = static_cast<uint32_t>(num);
        else if (key == "eraseblock") a->eraseblock = static_cast<uint32_t>(num);
        else if (key == "gmtoff") a->gmtoff = static_cast<int32_t>(num);
        else return false;
    }
    return true;
}

// Splits a path into its directory and last name.
void split(const std::string& path, std::string* dir, std::string* name) {
    // "/a/b" gives "/a/" and "b"; a bare "b" gives "/" and "b", so paths without a slash start at
    // the root.
    size_t slash = path.find_last_of('/');
    *dir = slash == std::string::npos ? "/" : path.substr(0, slash + 1);
    *name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// Does by hand what a create request would: finds the directory, looks the name up with the CREATE
// intent, and builds the entry from a template. The directory's vnode is given back on each path
// after namei succeeds.
int create(vnode* root, const std::string& path) {
    std::string dir, name;
    split(path, &dir, &name);
    vnode* dvp;
    int err = namei(root, dir.c_str(), LOOKUP, nullptr, &dvp);
    if (err)
        return err;
    componentname cn;
    cn.cn_nameiop = CREATE;
    cn.cn_flags = ISLASTCN;
    // cn points into name without copying it, so name has to outlive both the lookup and createde.
    cn.cn_nameptr = name.c_str();
    cn.cn_namelen = name.size();
    vnode* vp = nullptr;
    err = exfatfs_lookup(dvp, &vp, &cn);
    if (err == 0) {
        vput(vp);
        err = EEXIST;
    } else if (err == UK_EJUSTRETURN) {
        denode tmpl;
        tmpl.de_Attributes = ATTR_ARCHIVE;
        timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        exfatfsmount* pmp = VTODE(dvp)->de_pmp;
        uint16_t dd, dt;
        uint8_t dh;
        unix2dostime(&now, pmp->pm_gmtoff, &dd, &dt, &dh);
        // The date goes in the upper 16 bits and the time in the lower: 0x5821 and 0x6000, noon on
        // 1 January 2024, give 0x58216000. The three stamps share one reading of the clock.
        tmpl.de_CreateTimestamp = tmpl.de_LastModifiedTimestamp = tmpl.de_LastAccessedTimestamp =
            static_cast<uint32_t>(dd) << 16 | dt;
        tmpl.de_Create10msIncrement = tmpl.de_LastModified10msIncrement = dh;
        tmpl.de_CreateUtcOffset = tmpl.de_LastModifiedUtcOffset = tmpl.de_LastAccessedUtcOffset =
            exfatfs_utcoffset_byte(pmp->pm_gmtoff);
        tmpl.de_GeneralSecondaryFlags = EXFAT_SEC_ALLOCPOSSIBLE;
        denode* dep = nullptr;
        // Uses the same cn that the lookup was given. On success the new node comes back with a
        // reference, which is dropped at once because nothing here uses the file further.
        err = createde(&tmpl, VTODE(dvp), &dep, &cn);
        if (!err)
            vput(DETOV(dep));
    }
    vput(dvp);
    return err;
}

int remove(vnode* root, const std::string& path) {
    std::string dir, name;
    split(path, &dir, &name);
    vnode* dvp;
    int err = namei(root, dir.c_str(), LOOKUP, nullptr, &dvp);
    if (err)
        return err;
    componentname cn;
    cn.cn_nameiop = DELETE;
    cn.cn_flags = ISLASTCN;
    cn.cn_nameptr = name.c_str();
    cn.cn_namelen = name.size();
    vnode* vp = nullptr;
    err = exfatfs_lookup(dvp, &vp, &cn);
    if (!err) {
        // The entry set is removed while vp is still held; the vput that follows gives up this
        // function's use of the file, and the directory is released last.
        err = removede(VTODE(dvp), VTODE(vp));
        vput(vp);
    }
    vput(dvp);
    return err;
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_CTYPE, "");
    // Any locale whose name lacks the exact text "UTF-8" is replaced, and that includes spellings
    // such as "en_US.utf8".
    if (std::setlocale(LC_CTYPE, nullptr) && !std::strstr(std::setlocale(LC_CTYPE, nullptr), "UTF-8"))
        std::setlocale(LC_CTYPE, "C.UTF-8");
    int i = 1;
    exfatfs_args args{};
    // Defaults are set before the options are read, so an option can override them.
    // MSDOSFSMNT_VERSIONED makes exfatfs_mount use dirmask as given here.
    args.flags = MSDOSFSMNT_LONGNAME | MSDOSFSMNT_VERSIONED;
    args.mask = args.dirmask = 0777;
    args.charset = 1;
    args.alloc_policy = EXFAT_ALLOC_R;
    int mntflag = 0;
    // Options are recognised only as the first argument, and the image and command are counted
    // from after them.
    if (i + 1 < argc && std::strcmp(argv[i], "-o") == 0) {
        if (!parse_options(argv[i + 1], &args, &mntflag))
            return usage();
        i += 2;
    }
    if (i + 1 >= argc)
        return usage();
    const char* image = argv[i];
    std::string cmd = argv[i + 1];
    const char* arg1 = i + 2 < argc ? argv[i + 2] : nullptr;
    const char* arg2 = i + 3 < argc ? argv[i + 3] : nullptr;
    args.fspec = image;

    exfatfs_modcmd(MODULE_CMD_INIT);
    // Without this an ordinary image file would be turned away by exfatfs_mount with ENOTBLK.
    ukern_register_blkdev(image);
    uk_mount* mp;
    // The full record size is passed, so exfatfs_mount keeps the chosen charset instead of falling
    // back to its default for short records.
    int err = uk_domount("exfat", "/mnt", mntflag, &args, sizeof args, nullptr, &mp);
    if (err) {
        // Exit status 2 stands for a failed operation with an "error=" line on standard output; 1
        // is kept for wrong usage.
        std::printf("error=%d\n", err);
        return 2;
    }
    exfatfsmount* pmp = VFSTOMSDOSFS(mp);
    vnode* root;
    err = exfatfs_root(mp, &root);
    if (err) {
        std::printf("error=%d\n", err);
        uk_dounmount(mp, MNT_FORCE);
        return 2;
    }
    // The root is unlocked for the path lookups below, but its reference is kept until the command
    // is done.
    VOP_UNLOCK(root);
    int rc = 0;
    err = 0;
    if (cmd == "mount") {
        // The free counts are printed as they stand in the mounted volume, so an uncounted one can
        // show as 4294967295. The statfs command goes through exfatfs_statvfs, which reads the
        // bitmap first in that case.
        std::printf("sector_size=%u\ncluster_size=%llu\ncluster_count=%llu\nroot_cluster=%llu\n", pmp->pm_BytesPerSec,
                    static_cast<unsigned long long>(pmp->pm_bpcluster),
                    static_cast<unsigned long long>(pmp->pm_ClusterCount),
                    static_cast<unsigned long long>(pmp->pm_rootdirblk));
        std::printf("free_clusters=%llu\nfree_eb_clusters=%llu\neb_size=%u\nflags=0x%x\ncharset=%s\n",
                    static_cast<unsigned long long>(pmp->pm_freeclustercount),
                    static_cast<unsigned long long>(pmp->pm_freeclustercountEB), pmp->pm_EBsize, pmp->pm_flags,
                    pmp->pm_charset_name);
    } else if (cmd == "statfs") {
        uk_statvfs st;
        err = exfatfs_statvfs(mp, &st);
        if (!err)
            std::printf("bsize=%llu\nblocks=%llu\nbfree=%llu\n", static_cast<unsigned long long>(st.f_bsize),
                        static_cast<unsigned long long>(st.f_blocks), static_cast<unsigned long long>(st.f_bfree));
    } else if (cmd == "lookup" && arg1) {
        vnode* vp;
        err = namei(root, arg1, LOOKUP, nullptr, &vp);
        if (!err) {
            denode* dep = VTODE(vp);
            std::printf("attributes=0x%x\nstart_cluster=%llu\ndata_length=%llu\nnofatchain=%d\n", dep->de_Attributes,
                        static_cast<unsigned long long>(dep->de_StartCluster),
                        static_cast<unsigned long long>(dep->de_DataLength), de_nofat(dep) ? 1 : 0);
            vput(vp);
        }
    } else if (cmd == "create" && arg1) {
        err = create(root, arg1);
    } else if (cmd == "remove" && arg1) {
        err = remove(root, arg1);
    } else if (cmd == "truncate" && arg1 && arg2) {
        vnode* vp;
        err = namei(root, arg1, LOOKUP, nullptr, &vp);
        if (!err) {
            // The length is read with base 0 as well: 0x1000 sets 4096 bytes.
            err = detrunc(VTODE(vp), std::strtoull(arg2, nullptr, 0), 0, nullptr);
            vput(vp);
        }
    } else if (cmd == "label") {
        char label[67];
        err = exfatfs_volumelabel(pmp, EXFAT_LABEL_GET, label);
        if (!err)
            std::printf("label=%s\n", label);
    } else if (cmd == "setlabel" && arg1) {
        // Zeroed and filled with at most 66 bytes, so the string stays terminated. The limit of 11
        // units is enforced by exfatfs_volumelabel.
        char label[67] = {};
        std::strncpy(label, arg1, 66);
        err = exfatfs_volumelabel(pmp, EXFAT_LABEL_SET, label);
    } else {
        // Reached for an unknown command and for one whose arguments are missing. The volume is
        // mounted by now, so the code goes on to the sync and unmount instead of returning.
        rc = usage();
    }
    if (err) {
        std::printf("error=%d\n", err);
        rc = 2;
    }
    // Must come before the unmount, which is not forced and would find the root still in use.
    vrele(root);
    int serr = exfatfs_sync(mp, MNT_WAIT, nullptr);
    int uerr = uk_dounmount(mp, 0);
    // A failure of the command itself keeps its own result; sync and unmount errors are reported
    // only when nothing went wrong before, the sync error first.
    if ((serr || uerr) && rc == 0) {
        std::printf("error=%d\n", serr ? serr : uerr);
        rc = 2;
    }
    return rc;
}
