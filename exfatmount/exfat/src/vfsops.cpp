// The volume level of the exFAT module: registration, mount with its update and get-arguments
// forms, the root, file handles, sync, statistics, unmount and the volume label.
#include <exfat/exfatfs_vnops.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Source of the number each new mount gets as pm_dev and f_fsid: the first gets 1, the next 2. The
// atomic fetch_add keeps two mounts made at the same time from drawing the same one.
std::atomic<uint32_t> g_devnumbers{1};

int notsupported() { return UK_EOPNOTSUPP; }

int exfatfs_fsync_vop(vnode* vp, bool wait) { return deupdat(VTODE(vp), wait ? 1 : 0); }

} // namespace

// Filled by position, so an entry added, dropped or moved here must match the order of the fields
// of uk_vnodeops. The lambda adapts exfatfs_readdir, which takes a fourth argument that this
// table's slot has no room for.
const uk_vnodeops exfatfs_vnodeops = {
    exfatfs_lookup,
    exfatfs_access,
    exfatfs_inactive,
    exfatfs_reclaim,
    exfatfs_fsync_vop,
    exfatfs_create,
    exfatfs_mkdir,
    exfatfs_remove,
    exfatfs_rmdir,
    exfatfs_rename,
    exfatfs_open,
    exfatfs_close,
    exfatfs_read,
    exfatfs_write,
    exfatfs_getattr,
    exfatfs_setattr,
    exfatfs_ioctl,
    [](vnode* vp, uk_dirread* req, int* eofflag) { return exfatfs_readdir(vp, req, eofflag, nullptr); },
    exfatfs_fsync,
    exfatfs_advlock,
    exfatfs_bmap,
    exfatfs_strategy,
};

int exfatfs_start(uk_mount*, int) { return 0; }

int exfatfs_vget(uk_mount*, uint64_t, vnode**) { return UK_EOPNOTSUPP; }

static int exfatfs_mountroot() { return ENODEV; } // the daemon never mounts a root this way

// Also filled by position. Operations the module does not offer still get a function, one that
// returns UK_EOPNOTSUPP, and the table of vnode operations is hooked in as the last field.
const uk_vfsops exfatfs_vfsops = {
    "exfat",
    sizeof(exfatfs_args),
    exfatfs_mount,
    exfatfs_start,
    exfatfs_unmount,
    exfatfs_root,
    [](uk_mount*, int, void*) { return notsupported(); },
    exfatfs_statvfs,
    exfatfs_sync,
    exfatfs_vget,
    exfatfs_fhtovp,
    exfatfs_vptofh,
    exfatfs_init,
    exfatfs_reinit,
    exfatfs_done,
    exfatfs_mountroot,
    [](uk_mount*, vnode*, void*) { return notsupported(); },
    [](uk_mount*, int, vnode*, int, const char*) { return notsupported(); },
    [](uk_mount*, int) { return notsupported(); },
    [](uk_mount*) { return 0; },
    [](uk_mount*) {},
    nullptr,
    &exfatfs_vnodeops,
};

int exfatfs_modcmd(int cmd) {
    switch (cmd) {
    case MODULE_CMD_INIT: {
        // Attaching comes first, so a refused attach leaves no sysctl nodes behind. The nodes are
        // made parent before child, and MODULE_CMD_FINI takes them away child before parent.
        int err = vfs_attach(&exfatfs_vfsops);
        if (err)
            return err;
        ukern_sysctl_create("vfs", -1);
        ukern_sysctl_create("vfs.exfatfs", 4);
        return 0;
    }
    case MODULE_CMD_FINI: {
        // When the detach is refused the module stays registered, and its sysctl nodes stay with
        // it.
        int err = vfs_detach(&exfatfs_vfsops);
        if (err)
            return err;
        ukern_sysctl_destroy("vfs.exfatfs");
        ukern_sysctl_destroy("vfs");
        return 0;
    }
    default:
        return ENOTTY;
    }
}

// Copies the owner, masks, time offset and character set from the mount arguments into the mounted
// volume. A new mount and an update both end up here, and both need mp to lead to its exfatfsmount
// already.
int update_mp(uk_mount* mp, const exfatfs_args* argp) {
    exfatfsmount* pmp = VFSTOMSDOSFS(mp);
    pmp->pm_gid = argp->gid;
    pmp->pm_uid = argp->uid;
    // Keeps the permission bits and drops any file type bits: 0100644 becomes 0644.
    pmp->pm_mask = argp->mask & 07777;
    pmp->pm_dirmask = argp->dirmask & 07777;
    pmp->pm_gmtoff = argp->gmtoff;
    pmp->pm_flags |= exfatfs_namemode(argp->flags);
    // The number is unsigned in the arguments but the table is searched by int. A value above
    // 0x7FFFFFFF would turn negative in the cast, so it counts as unknown and ends in EINVAL like
    // any number without a row.
    const exfatiocharset_row* row =
        argp->charset <= 0x7FFFFFFF ? exfat_charset_by_number(static_cast<int>(argp->charset)) : nullptr;
    if (!row)
        return EINVAL;
    pmp->pm_charset_name = row->name;
    pmp->pm_to_utf16 = row->to_utf16;
    pmp->pm_from_utf16 = row->from_utf16;
    return 0;
}

// Gives back the vnode references the lookup hints hold, which must happen before unmount flushes
// the vnodes. The hints object itself stays, with an empty list.
static void freehints(exfatfsmount* pmp) {
    if (!pmp->pm_hints)
        return;
    std::vector<vnode*> drop;
    {
        // Under the lock the list is emptied and the root's references are dropped. The other
        // vnodes are set aside and released after the lock is gone, so whatever a last vrele sets
        // off does not run while the hints are locked.
        std::unique_lock<std::shared_mutex> g(pmp->pm_hints->lock);
        for (auto& e : pmp->pm_hints->mru)
            if (e.vp != pmp->pm_rootvp)
                drop.push_back(e.vp);
            else
                vrele(e.vp);
        pmp->pm_hints->mru.clear();
    }
    for (vnode* vp : drop)
        vrele(vp);
}

// Serves three requests, told apart by mnt_flag. MNT_GETARGS is tested first because it writes to
// data instead of reading arguments from it; then come MNT_UPDATE, which changes a volume already
// mounted, and the new mount.
int exfatfs_mount(uk_mount* mp, const char* path, void* data, size_t* data_len) {
    exfatfs_args args{};
    const ucred* cred = mp->mnt_cred;
    if (mp->mnt_flag & MNT_GETARGS) {
        exfatfsmount* pmp = VFSTOMSDOSFS(mp);
        if (!pmp)
            return EIO;
        if (!data || *data_len < sizeof(exfatfs_args))
            return EINVAL;
        exfatfs_args out{};
        out.fspec = nullptr;
        out.uid = pmp->pm_uid;
        out.gid = pmp->pm_gid;
        out.mask = pmp->pm_mask;
        out.flags = pmp->pm_flags;
        out.version = 256;
        out.dirmask = pmp->pm_dirmask;
        out.gmtoff = pmp->pm_gmtoff;
        std::memcpy(data, &out, sizeof out);
        *data_len = sizeof out;
        return 0;
    }
    if (!data)
        return EINVAL;
    // A shorter record is taken as far as it goes, in a full one whose charset is UTF-8.
    if (*data_len < sizeof(exfatfs_args)) {
        // Fields past the end of a short record keep the values args was initialised with.
        std::memcpy(&args, data, *data_len);
        args.charset = 1;
    } else {
        std::memcpy(&args, data, sizeof args);
    }
    // A record without the version flag has no directory mask of its own, so directories take the
    // file mask: a mask of 0755 gives 0755 for both.
    if (!(args.flags & MSDOSFSMNT_VERSIONED)) {
        args.version = 1;
        args.dirmask = args.mask;
    }

    if (mp->mnt_flag & MNT_UPDATE) {
        exfatfsmount* pmp = VFSTOMSDOSFS(mp);
        if (!pmp)
            return EINVAL;
        if (!(pmp->pm_flags & MSDOSFSMNT_RONLY) && (mp->mnt_flag & MNT_RDONLY)) {
            // Going from writable to read-only. The root vnode is passed as the one to spare,
            // since the volume stays mounted. If the flush fails the volume is still writable, so
            // MNT_RDONLY is taken back out of mnt_flag to agree with that.
            int err = vflush(mp, pmp->pm_rootvp, (mp->mnt_flag & MNT_FORCE) != 0);
            if (err) {
                mp->mnt_flag &= ~MNT_RDONLY;
                return err;
            }
            // The sync has to run before the read-only flag is set: exfatfs_sync aborts the
            // process when it finds pm_fmod and MSDOSFSMNT_RONLY together. Clearing pm_fmod next
            // keeps later syncs of the read-only volume clear of that abort.
            exfatfs_sync(mp, MNT_WAIT, cred);
            pmp->pm_flags |= MSDOSFSMNT_RONLY;
            pmp->pm_fmod = 0;
        } else if (mp->mnt_flag & MNT_RELOAD) {
            return UK_EOPNOTSUPP;
        } else if ((pmp->pm_flags & MSDOSFSMNT_RONLY) && (mp->mnt_iflag & IMNT_WANTRDWR)) {
            // Going back to writable. A caller who is not the superuser must be able to both read
            // and write the device node named in the arguments.
            if (!uk_superuser(cred)) {
                if (!args.fspec || access(args.fspec, R_OK | W_OK) != 0)
                    return EACCES;
            }
            // The device stays open in the mode chosen at the first mount. A volume mounted
            // writable and later made read-only can therefore return to writable, while one first
            // mounted read-only ends here with EROFS.
            if (ukdev_readonly(pmp->pm_devvp))
                return EROFS; // the device was opened for reading only
            pmp->pm_flags &= ~MSDOSFSMNT_RONLY;
            pmp->pm_fmod = 1;
        }
        if (!args.fspec)
            return EINVAL;
        // An update cannot move the mount to another device: the path must be spelled exactly as
        // it was at the first mount.
        if (pmp->pm_args.fspec && std::strcmp(args.fspec, pmp->pm_args.fspec) != 0)
            return EINVAL;
        return update_mp(mp, &args);
    }

    // A new mount: the device must be a host block device registered with the layer, or a real one.
    if (!args.fspec)
        return EINVAL;
    struct stat st;
    if (stat(args.fspec, &st) != 0)
        return ENOENT;
    // An ordinary image file passes if it was registered with ukern_register_blkdev beforehand, as
    // the harness does; a real block device needs no registration.
    if (!ukern_is_blkdev(args.fspec) && !S_ISBLK(st.st_mode))
        return ENOTBLK;
    const bool ronly = mp->mnt_flag & MNT_RDONLY;
    if (!uk_superuser(cred) && access(args.fspec, ronly ? R_OK : (R_OK | W_OK)) != 0)
        return EACCES;
    ukdev* dev;
    int err = ukdev_open(args.fspec, ronly, &dev);
    // A missing path was already answered with ENOENT by the stat above, so ENOENT from the open
    // itself is reported as ENXIO to keep the two apart.
    if (err)
        return err == ENOENT ? ENXIO : err;
    exfatfsmount* pmp;
    err = msdosfs_mountfs(dev, mp->mnt_flag, &args, &pmp);
    if (err) {
        // Until msdosfs_mountfs succeeds there is no volume to own the device, so it is closed
        // here directly. From then on exfatfs_unmount closes it.
        ukdev_close(dev);
        return err;
    }
    pmp->pm_mountp = mp;
    pmp->pm_dev = g_devnumbers.fetch_add(1);
    pmp->pm_hints = new exfatfs_hints;
    pmp->pm_args = args;
    // Must be set before update_mp and before the error path, as update_mp and exfatfs_unmount
    // both reach the volume through mp.
    mp->mnt_data = pmp;
    err = update_mp(mp, &args);
    if (err) {
        // Undoes the whole mount, device and volume structure included, so nothing is left for
        // this function to free.
        exfatfs_unmount(mp, MNT_FORCE);
        return err;
    }
    mp->mnt_flag |= MNT_LOCAL;
    mp->mnt_dev_bshift = static_cast<uint32_t>(pmp->pm_bnshift);
    mp->mnt_fs_bshift = static_cast<uint32_t>(pmp->pm_cnshift);
    // These identity fields are filled once per mount; exfatfs_statvfs copies them from mnt_stat
    // into its answers.
    mp->mnt_stat.f_fsid = pmp->pm_dev;
    mp->mnt_stat.f_namemax = 255;
    mp->mnt_stat.f_fstypename = "msdos";
    mp->mnt_stat.f_mntonname = path ? path : "";
    mp->mnt_stat.f_mntfromname = args.fspec;
    return 0;
}

int exfatfs_root(uk_mount* mp, vnode** vpp) {
    exfatfsmount* pmp = VFSTOMSDOSFS(mp);
    denode* dep;
    // The root has no directory entry of its own, so it is asked for with cluster 0 and the
    // special offset EXFAT_ROOT_OFFSET.
    int err = exfatfs_deget(pmp, 0, EXFAT_ROOT_OFFSET, 0, 0, &dep);
    if (err)
        return err;
    // Remembered without taking a further reference: the one obtained above belongs to the caller.
    // The hints and the read-only update compare against or spare this vnode.
    pmp->pm_rootvp = DETOV(dep);
    *vpp = DETOV(dep);
    return 0;
}

// Builds a 36-byte handle: the length in the first two bytes, two zero bytes, then eight 32-bit
// values from offset 4, so 4 + 8 * 4 = 36. A buffer that is too small gets E2BIG and the size
// needed in fh_size.
int exfatfs_vptofh(vnode* vp, uk_fid* fhp, size_t* fh_size) {
    if (*fh_size < 36) {
        *fh_size = 36;
        return E2BIG;
    }
    denode* dep = VTODE(vp);
    uint8_t* p = reinterpret_cast<uint8_t*>(fhp);
    // Clears the two bytes after the length as well, so they do not carry leftovers of the
    // caller's buffer into the handle.
    std::memset(p, 0, 36);
    put16(p, 36);
    put32(p + 4, static_cast<uint32_t>(dep->de_dirclust));
    put32(p + 8, static_cast<uint32_t>(dep->de_diroffset));
    put32(p + 12, dep->de_StreamCluster);
    put32(p + 16, dep->de_StreamOffset);
    put32(p + 20, dep->de_ParentClust);
    put32(p + 24, dep->de_ParentOffset);
    put32(p + 28, dep->de_ParentStreamClust);
    put32(p + 32, dep->de_ParentStreamOffset);
    *fh_size = 36;
    return 0;
}

int exfatfs_fhtovp(uk_mount* mp, const uk_fid* fhp, vnode** vpp) {
    *vpp = nullptr;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(fhp);
    // The length written by exfatfs_vptofh serves as the check of the format; another value is
    // refused before the rest is read.
    if (le16(p) != 36)
        return EINVAL;
    denode* dep;
    int err = exfatfs_deget(VFSTOMSDOSFS(mp), le32(p + 4), le32(p + 8), le32(p + 12), le32(p + 16), &dep);
    if (err)
        return err;
    // exfatfs_deget finds the node from the first four values and is not told about the parent, so
    // the parent's location is put back from the handle.
    dep->de_ParentClust = le32(p + 20);
    dep->de_ParentOffset = le32(p + 24);
    dep->de_ParentStreamClust = le32(p + 28);
    dep->de_ParentStreamOffset = le32(p + 32);
    *vpp = DETOV(dep);
    return 0;
}

// Writes the allocation bitmap, then changed nodes, then syncs the device. MNT_LAZY skips the
// nodes, and only MNT_WAIT asks deupdat and ukdev_sync to wait.
int exfatfs_sync(uk_mount* mp, int waitfor, const ucred*) {
    exfatfsmount* pmp = VFSTOMSDOSFS(mp);
    if (pmp->pm_fmod && (pmp->pm_flags & MSDOSFSMNT_RONLY)) {
        // No image content can bring a read-only mount here: it is a fault of the module itself.
        std::fprintf(stderr, "exfatfs_sync: rofs mod\n");
        std::abort();
    }
    int err = flush_allocationbitmap_entry(pmp);
    if (err)
        return err;
    pmp->pm_allocbitmap_sec = -1;
    int allerror = 0;
    if (waitfor != MNT_LAZY) {
        std::vector<vnode*> list;
        {
            std::lock_guard<std::mutex> g(mp->mnt_lock);
            list.assign(mp->mnt_vnodes.begin(), mp->mnt_vnodes.end());
        }
        for (vnode* vp : list) {
            denode* dep = VTODE(vp);
            if (vp->v_type == VNON || vp->v_cleaning || !dep)
                continue;
            if (!(dep->de_flag & (DE_UPDATE | DE_CREATE | DE_ACCESS | DE_MODIFIED)) && !dep->de_pendingsrc)
                continue;
            vref(vp);
            vn_lock(vp);
            // A node that fails does not stop the others. The last such error is kept, and it is
            // returned unless the device sync fails too, whose error goes first.
            int e = deupdat(dep, waitfor == MNT_WAIT);
            if (e)
                allerror = e;
            vput(vp);
        }
    }
    err = ukdev_sync(pmp->pm_devvp, waitfor == MNT_WAIT);
    if (pmp->pm_flags & EXFATFSMNT_UPDATEDIRTY)
        update_volumedirty(pmp, 22, 0); // a combination: cleaned when no activity is counted
    return err ? err : allerror;
}

int exfatfs_statvfs(uk_mount* mp, uk_statvfs* sbp) {
    exfatfsmount* pmp = VFSTOMSDOSFS(mp);
    // A count of 0xFFFFFFFF makes the bitmap be read before answering, except when the mount's own
    // mnt_stat is being filled, which takes the count as it stands.
    if (pmp->pm_freeclustercount == 0xFFFFFFFF && sbp != &mp->mnt_stat) {
        int err = readallocationbitmap(pmp);
        if (err)
            return err;
    }
    // Block size and fragment size are both the cluster size, so the counts below are in clusters:
    // 1000 free clusters of 32768 bytes are reported as f_bfree 1000, not as 512-byte sectors.
    sbp->f_bsize = sbp->f_frsize = sbp->f_iosize = pmp->pm_bpcluster;
    sbp->f_blocks = pmp->pm_ClusterCount;
    uint64_t freeb = (pmp->pm_flags & EXFATFSMNT_COUNTFREE_EB) ? pmp->pm_freeclustercountEB : pmp->pm_freeclustercount;
    sbp->f_bfree = sbp->f_bavail = freeb;
    sbp->f_bresvd = 0;
    if (sbp != &mp->mnt_stat) {
        sbp->f_fsid = mp->mnt_stat.f_fsid;
        sbp->f_namemax = mp->mnt_stat.f_namemax;
        sbp->f_fstypename = mp->mnt_stat.f_fstypename;
        sbp->f_mntonname = mp->mnt_stat.f_mntonname;
        sbp->f_mntfromname = mp->mnt_stat.f_mntfromname;
    }
    return 0;
}

int exfatfs_unmount(uk_mount* mp, int mntflags) {
    exfatfsmount* pmp = VFSTOMSDOSFS(mp);
    if (!pmp)
        return EINVAL;
    // The hints hold references to vnodes, so they go before the flush. If the flush then fails,
    // the mount lives on with its hints object still there but empty.
    freehints(pmp);
    vnode* root = pmp->pm_rootvp;
    // No vnode is spared here, unlike in the update to read-only, so the root must be released by
    // its users too unless MNT_FORCE is given.
    int err = vflush(mp, nullptr, (mntflags & MNT_FORCE) != 0);
    if (err)
        return err;
    (void)root;
    pmp->pm_rootvp = nullptr;
    // The bitmap goes out while the device is still open; invalidating and closing come after it.
    flush_allocationbitmap_entry(pmp);
    pmp->pm_allocbitmap_sec = -1;
    ukdev_invalidate(pmp->pm_devvp);
    err = ukdev_close(pmp->pm_devvp);
    pmp->pm_devvp = nullptr;
    delete pmp->pm_hints;
    pmp->pm_hints = nullptr;
    pmp->pm_BitmapClusters.clear();
    // Last use of pmp, after everything reached through it is released. An error from closing the
    // device does not stop the teardown and is returned at the end.
    exfatfs_freemount(pmp);
    mp->mnt_data = nullptr;
    mp->mnt_flag &= ~MNT_LOCAL;
    return err;
}

// ---- volume label ---------------------------------------------------------------------------------------

namespace {

// What one walk over the root directory leaves behind. cl and off locate the label entry or the
// end slot, whichever stopped the walk, while freecl and freeoff keep the first free slot passed
// on the way.
struct LabelScan {
    exfatfsmount* pmp = nullptr;
    int function = 0;
    bool found = false, end = false;
    bool havefree = false;
    uint32_t freecl = 0, freeoff = 0;
    uint32_t cl = 0, off = 0;
    uint8_t entry[32] = {};
};

int label_visit(void* ctx, uint8_t* slot, buf*, uint32_t cluster, uint32_t offset) {
    auto* s = static_cast<LabelScan*>(ctx);
    if (slot[0] == EXFAT_ENTRY_LABEL) {
        s->found = true;
        s->cl = cluster;
        s->off = offset;
        std::memcpy(s->entry, slot, 32);
        return 1;
    }
    // Must be tested before the free slot check: the end marker lacks the in-use bit as well and
    // would be taken for a deleted entry.
    if (slot[0] == EXFAT_ENTRY_EOD) {
        s->end = true;
        s->cl = cluster;
        s->off = offset;
        return 1;
    }
    // The first free slot is only noted and the walk goes on, since a label entry may still follow
    // it.
    if (!(slot[0] & EXFAT_ENTRY_INUSE) && !s->havefree) {
        s->havefree = true;
        s->freecl = cluster;
        s->freeoff = offset;
    }
    return 0;
}

} // namespace

// For EXFAT_LABEL_GET, label must have room for 67 bytes: up to 66 of text and the closing NUL.
// For EXFAT_LABEL_SET it is a NUL-terminated string that must fit in 11 UTF-16 units.
int exfatfs_volumelabel(exfatfsmount* pmp, int function, char* label) {
    if (function != EXFAT_LABEL_GET && function != EXFAT_LABEL_SET) {
        std::printf("volumelabel: function is invalid.");
        return EINVAL;
    }
    LabelScan s;
    s.pmp = pmp;
    s.function = function;
    int err = exfatfs_walkroot(pmp, label_visit, &s);
    if (err == -1) {
        if (pmp->pm_rootdirblk < CLUST_FIRST || pmp->pm_rootdirblk > pmp->pm_maxcluster) {
            std::printf("Root directory has an invalid cluster chain\n");
            return EINVAL;
        }
        // The end of the root's chain without an end slot.
        if (function == EXFAT_LABEL_GET) {
            std::memset(label, 0, 67);
            return 0;
        }
        return EBUSY;
    }
    if (err)
        return err;
    if (function == EXFAT_LABEL_GET) {
        std::memset(label, 0, 67);
        if (!s.found)
            return 0;
        uint16_t units[11];
        for (int i = 0; i < 11; ++i)
            units[i] = le16(s.entry + 2 + 2 * i);
        // The count comes from the disk and is held to the 11 units an entry can store: a stored
        // 200 is read as 11.
        size_t n = s.entry[1] > 11 ? 11 : s.entry[1];
        const uint16_t* src = units;
        size_t left = n, used = 0;
        uint8_t* out = reinterpret_cast<uint8_t*>(label);
        while (left > 0) {
            // room goes in as the space left and comes back as the bytes written; left comes back
            // as the units not yet converted. With "AB", an unshowable unit and "C", the first
            // call writes 2 bytes and leaves 2 units, "?" goes to out[2], and the next call writes
            // "C" to out[3].
            size_t room = 66 - used, before = left;
            int r = pmp->pm_from_utf16(src, &left, out + used, &room);
            src += before - left;
            used += room;
            if (r == 0)
                break;
            if (r != 1)
                return EINVAL;
            // A character the charset cannot show is written as "?".
            if (used >= 66)
                return EINVAL;
            out[used++] = '?';
            ++src;
            --left;
        }
        return 0;
    }
    // Set: the label entry, else the first free slot, else the end slot.
    uint16_t units[11] = {};
    size_t srclen = std::strlen(label), dstlen = 11;
    // dstlen goes in as the capacity of 11 units and comes back as the number written. Text left
    // over in srclen means the label is too long, and it is refused rather than cut.
    if (pmp->pm_to_utf16(reinterpret_cast<const uint8_t*>(label), &srclen, units, &dstlen) != 0 || srclen != 0)
        return EINVAL;
    // An existing label wins even when a free slot lies before it; writing the free slot instead
    // would leave two label entries.
    uint32_t cl = s.found ? s.cl : (s.havefree ? s.freecl : s.cl);
    uint32_t off = s.found ? s.off : (s.havefree ? s.freeoff : s.off);
    buf* bp;
    uint8_t* ep;
    err = readep(pmp, cl, off, &bp, &ep);
    if (err)
        return err;
    // An empty label is stored as a label entry with the in-use bit cleared, which a later walk
    // passes over as a free slot.
    ep[0] = static_cast<uint8_t>(dstlen ? EXFAT_ENTRY_LABEL : (EXFAT_ENTRY_LABEL & ~EXFAT_ENTRY_INUSE));
    ep[1] = static_cast<uint8_t>(dstlen);
    // Clears all 11 units, so a shorter label leaves no tail of the old one.
    std::memset(ep + 2, 0, 22);
    for (size_t i = 0; i < dstlen; ++i)
        put16(ep + 2 + 2 * i, units[i]);
    // With MSDOSFS_WAITONFAT the write is done at once and its error reaches the caller; otherwise
    // it is delayed and 0 says only that it was queued.
    if (pmp->pm_flags & MSDOSFS_WAITONFAT)
        return bwrite(bp);
    bdwrite(bp);
    return 0;
}
