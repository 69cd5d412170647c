// Attributes and time stamps of nodes: pending times, the write-back of a node's File and Stream
// Extension entries with a fresh SetChecksum, getattr and setattr, the attribute bits and the
// module's ioctl requests.
#include <exfat/exfatfs_vnops.h>

#include <cstdio>
#include <cstring>

// Keeps a node's times and attributes in memory and carries them to its entry set in the parent
// directory. State passes through de_flag: DE_UPDATE, DE_ACCESS and DE_CREATE ask for a stamp,
// msdosfs_detimes turns them into node fields, and DE_MODIFIED tells msdosfs_update that the
// entries need writing. The setters change node fields first, raise DE_MODIFIED and then call
// msdosfs_update, which does nothing without that flag. The ioctl requests for attributes go
// through exfatfs_fileattr and so end in the same write-back.
void msdosfs_detimes(denode* dep, const timespec* acc, const timespec* mod, const timespec* cre, int gmtoff) {
    if (!(dep->de_flag & (DE_UPDATE | DE_ACCESS | DE_CREATE)))
        return;
    uint8_t utc = exfatfs_utcoffset_byte(gmtoff);
    timespec now{};
    bool have = false;
    // The clock is read at most once per call, so stamps without a given time all carry the same
    // instant.
    auto pick = [&](const timespec* given) -> const timespec* {
        if (given)
            return given;
        if (!have) {
            clock_gettime(CLOCK_REALTIME, &now);
            have = true;
        }
        return &now;
    };
    uint16_t dd, dt;
    uint8_t dh;
    if (dep->de_flag & DE_UPDATE) {
        dep->de_flag |= DE_MODIFIED;
        unix2dostime(pick(mod), gmtoff, &dd, &dt, &dh);
        // The date goes in the upper 16 bits and the time in the lower: date 0x5921 and time
        // 0x6000 give 0x59216000. Packed this way, two stamps compare in time order as plain
        // integers, which msdosfs_update relies on.
        dep->de_LastModifiedTimestamp = static_cast<uint32_t>(dd) << 16 | dt;
        dep->de_MTime = dt;
        dep->de_MDate = dd;
        dep->de_LastModified10msIncrement = dh;
        dep->de_Attributes |= ATTR_ARCHIVE;
        dep->de_LastModifiedUtcOffset = utc;
    }
    // Unlike the other two stamps, an access does not raise DE_MODIFIED. An access time alone
    // stays in memory until some other change causes the entries to be written.
    if (dep->de_flag & DE_ACCESS) {
        unix2dostime(pick(acc), gmtoff, &dd, &dt, &dh);
        dep->de_LastAccessedTimestamp = static_cast<uint32_t>(dd) << 16 | dt;
        dep->de_ADate = dd;
        dep->de_LastAccessed10msIncrement = dh;
        dep->de_LastAccessedUtcOffset = utc;
    }
    if (dep->de_flag & DE_CREATE) {
        dep->de_flag |= DE_MODIFIED;
        unix2dostime(pick(cre), gmtoff, &dd, &dt, &dh);
        dep->de_CreateTimestamp = static_cast<uint32_t>(dd) << 16 | dt;
        dep->de_CTime = dt;
        dep->de_CDate = dd;
        dep->de_Create10msIncrement = dh;
        dep->de_CreateUtcOffset = utc;
    }
    // The requests are used up here, so a second call does not stamp again; DE_MODIFIED stays for
    // msdosfs_update.
    dep->de_flag &= ~(DE_UPDATE | DE_ACCESS | DE_CREATE);
}

namespace {

// Copies one 32-byte entry out and releases the block at once, so callers hold no buffer while
// they read further slots.
int copy_slot(exfatfsmount* pmp, uint64_t cluster, uint64_t offset, uint8_t* out) {
    buf* bp;
    uint8_t* ep;
    int err = readep(pmp, cluster, offset, &bp, &ep);
    if (err)
        return err;
    std::memcpy(out, ep, 32);
    brelse(bp, 0);
    return 0;
}

// Replaces one 32-byte entry inside its block and leaves the neighbouring entries as read. With
// wait the result of the write is returned; without it the write is delayed and 0 only means that
// the block was read and changed.
int store_slot(exfatfsmount* pmp, uint64_t cluster, uint64_t offset, const uint8_t* in, bool wait) {
    buf* bp;
    uint8_t* ep;
    int err = readep(pmp, cluster, offset, &bp, &ep);
    if (err)
        return err;
    std::memcpy(ep, in, 32);
    if (wait)
        return bwrite(bp);
    bdwrite(bp);
    return 0;
}

// Whether the parent directory of a node keeps its clusters without a FAT chain.
bool parent_nofat(denode* dep) {
    exfatfsmount* pmp = dep->de_pmp;
    uint64_t pc = dep->de_ParentClust ? dep->de_ParentClust : pmp->pm_rootdirblk;
    if (dep->de_ParentClust == 0 || (pc == pmp->pm_rootdirblk && dep->de_ParentOffset == EXFAT_ROOT_OFFSET))
        return false; // the root (and a directory at cluster 0) use the FAT
    denode* parent = msdosfs_hashget(pmp->pm_dev, pc, dep->de_ParentOffset, 0);
    if (parent)
        return de_nofat(parent);
    // A parent that is not cached is loaded through the location of its own entry set, kept in the
    // child, and given back once its flag is read. If the load fails the answer is false, and the
    // caller follows the FAT.
    if (exfatfs_deget(pmp, pc, dep->de_ParentOffset, dep->de_ParentStreamClust, dep->de_ParentStreamOffset, &parent))
        return false;
    bool nofat = de_nofat(parent);
    vput(DETOV(parent));
    return nofat;
}

} // namespace

// Applies pending stamps, reads the File and Stream Extension entries, patches copies of them and
// sums the whole set before storing either one. An error found while reading therefore leaves the
// set as it was.
int msdosfs_update(vnode* vp, const timespec* acc, const timespec* mod, bool wait) {
    denode* dep = VTODE(vp);
    exfatfsmount* pmp = dep->de_pmp;
    if (pmp->pm_flags & MSDOSFSMNT_RONLY)
        return 0;
    msdosfs_detimes(dep, acc, mod, nullptr, pmp->pm_gmtoff);
    if (!(dep->de_flag & DE_MODIFIED))
        return 0;
    dep->de_flag &= ~DE_MODIFIED;
    // The root has no entry set in any directory, and an entry no longer in use must not be
    // written again, as its slot may serve another file.
    if (dep->de_refcnt == 0 || dep->de_diroffset == EXFAT_ROOT_OFFSET || !(dep->de_EntryType & EXFAT_ENTRY_INUSE))
        return 0;
    int err;
    if (pmp->pm_mntflag & MNT_BATCHSYNC) {
        // The allocation state reaches the medium before the entries that point into it.
        err = flush_allocationbitmap_entry(pmp);
        if (err)
            return err;
        err = ukdev_sync(pmp->pm_devvp, true);
        if (err)
            return err;
        // A held-back FAT link is set only after the bitmap has been synced, and is synced itself
        // before the entries are touched. The order is bitmap, link, entry set, so a stop in
        // between does not leave entries that rely on a link not yet written.
        if (dep->de_pendingsrc) {
            err = fatentry(FAT_SET, pmp, static_cast<uint32_t>(dep->de_pendingsrc), nullptr,
                           static_cast<uint32_t>(dep->de_pendingdst));
            dep->de_pendingsrc = dep->de_pendingdst = 0;
            if (err)
                return err;
            err = ukdev_sync(pmp->pm_devvp, true);
            if (err)
                return err;
        }
    }
    uint8_t fe[32], se[32], ent[32];
    err = copy_slot(pmp, dep->de_dirclust, dep->de_diroffset, fe);
    if (err)
        return err;
    // Guards against patching a slot that no longer holds the start of an entry set.
    if (fe[0] != EXFAT_ENTRY_FILE) {
        std::printf("msdosfs_update(): entrytype is not FILE ENTRY TYPE(0x%x)\n", fe[0]);
        return EINVAL;
    }
    // A directory keeps the time stamps already in its slot; only its attributes are refreshed in
    // the File entry.
    if (!de_isdir(dep)) {
        put32(fe + 8, dep->de_CreateTimestamp);
        put32(fe + 12, dep->de_LastModifiedTimestamp);
        fe[20] = dep->de_Create10msIncrement;
        fe[21] = dep->de_LastModified10msIncrement;
        fe[22] = dep->de_CreateUtcOffset;
        fe[23] = dep->de_LastModifiedUtcOffset;
        fe[24] = dep->de_LastAccessedUtcOffset;
        // A file is never shown as read after its last change.
        uint32_t accessed = dep->de_LastAccessedTimestamp > dep->de_LastModifiedTimestamp ? dep->de_LastAccessedTimestamp
                                                                                          : dep->de_LastModifiedTimestamp;
        put32(fe + 16, accessed);
    }
    put16(fe + 4, dep->de_Attributes);
    int sc = fe[1];
    // A set needs at least the Stream Extension and one name entry behind the File entry. The
    // checksum loop below counts on this, as it starts at the second secondary.
    if (sc < 2) {
        std::printf("msdosfs_update(): SecondaryCount is invalid value[%d]\n", sc);
        return EINVAL;
    }
    err = copy_slot(pmp, dep->de_StreamCluster, dep->de_StreamOffset, se);
    if (err) {
        std::printf("msdosfs_update(): fail read entry point(%d)\n", err);
        return err;
    }
    if (se[0] != EXFAT_ENTRY_STREAM) {
        std::printf("msdosfs_update(): entrytype is not STREAM EXTENSION ENTRY TYPE(0x%x)\n", se[0]);
        return EINVAL;
    }
    // Only the flags, lengths and first cluster come from the node. The other bytes, the name's
    // length and hash among them, go back as they were read.
    se[1] = dep->de_GeneralSecondaryFlags;
    put64(se + 8, dep->de_ValidDataLength);
    put32(se + 20, static_cast<uint32_t>(dep->de_StartCluster));
    put64(se + 24, dep->de_DataLength);

    // The checksum over the rest of the set, which may go on in the parent's next cluster.
    uint16_t sum = exfatfsCalcChecksum(exfatfsCalcChecksumFI(0, fe), se);
    uint64_t cl = dep->de_StreamCluster;
    uint64_t off = dep->de_StreamOffset;
    // True when the last secondary lies beyond the stream slot's cluster. With 32768-byte
    // clusters, a stream slot at 32704 and three secondaries, 32704 + 64 reaches 32768, so the set
    // crosses; with two, 32736 stays inside. The parent is looked up only when it crosses.
    const bool crosses = (off & pmp->pm_crbomask) + 32ull * static_cast<unsigned>(sc - 1) >= pmp->pm_bpcluster;
    const bool nofat = crosses && parent_nofat(dep);
    for (int k = 2; k <= sc; ++k) {
        off += 32;
        // The offset counts from the start of the directory, so a zero remainder means this slot
        // is the first of the next cluster.
        if ((off & pmp->pm_crbomask) == 0) {
            if (!crosses) {
                std::printf("msdosfs_update: invalid secondary count\n");
                return EINVAL;
            }
            // Without a FAT chain the parent's clusters are contiguous and the next one is simply
            // one higher; otherwise the FAT names it.
            if (nofat) {
                ++cl;
            } else {
                uint32_t next;
                err = fatentry(FAT_GET, pmp, static_cast<uint32_t>(cl), &next, 0);
                if (err) {
                    std::printf("msdosfs_update(): fatentry fail\n");
                    return err;
                }
                cl = next;
            }
        }
        err = copy_slot(pmp, cl, off, ent);
        if (err) {
            std::printf("msdosfs_update(): next readep fail\n");
            return err;
        }
        // A primary or unused entry inside the counted range means the set is broken, and a
        // checksum over it would make foreign data look valid.
        if (!(ent[0] & EXFAT_ENTRY_SECONDARY)) {
            std::printf("msdosfs_update(): Not secondary entry found(0x%x)\n", ent[0]);
            return EINVAL;
        }
        sum = exfatfsCalcChecksum(sum, ent);
    }
    // The sum goes in last because it depends on the patched fields of both entries and on every
    // remaining secondary.
    put16(fe + 2, sum);
    // Where both slots lie in one I/O block, the file slot's write takes the stream slot along: the
    // block goes to the medium once, with the whole set at once.
    const bool oneblock = dep->de_StreamCluster == dep->de_dirclust &&
                          (dep->de_StreamOffset & pmp->pm_crbomask) / pmp->pm_iosize ==
                              (dep->de_diroffset & pmp->pm_crbomask) / pmp->pm_iosize;
    // With 4096-byte I/O blocks, slots at 64 and 96 share block 0, so the stream slot is only
    // marked for delayed writing and the file slot's write carries both. Slots at 4064 and 4096
    // lie in blocks 0 and 1, and each gets its own write, the stream slot first.
    err = store_slot(pmp, dep->de_StreamCluster, dep->de_StreamOffset, se, wait && !oneblock);
    if (!err)
        err = store_slot(pmp, dep->de_dirclust, dep->de_diroffset, fe, wait);
    return err;
}

int exfatfs_getattr(vnode* vp, uk_vattr* vap) {
    denode* dep = VTODE(vp);
    exfatfsmount* pmp = dep->de_pmp;
    // Pending stamps are settled first so the caller sees current times; any DE_MODIFIED raised
    // here waits for a later msdosfs_update.
    msdosfs_detimes(dep, nullptr, nullptr, nullptr, pmp->pm_gmtoff);
    const uint64_t perclust = pmp->pm_BytesPerSec / 32;
    vap->va_fsid = pmp->pm_dev;
    if (de_isdir(dep)) {
        // A directory is numbered by its first cluster, which does not depend on where its entry
        // set lies. One without a cluster gets 1.
        vap->va_fileid = dep->de_StartCluster ? cntosec(pmp, dep->de_StartCluster) * perclust : 1;
    } else {
        uint64_t c = dep->de_dirclust ? dep->de_dirclust : pmp->pm_rootdirblk;
        uint64_t first = dep->de_dirclust ? cntosec(pmp, c) * perclust : pmp->pm_rootdirblk * perclust;
        // A file is numbered by the position of its File entry. With 512-byte sectors there are 16
        // entries per sector, so offset 96 in a cluster starting at sector 1000 gives 16000 + 3 =
        // 16003. The number changes if the entry set moves to another slot.
        vap->va_fileid = first + (dep->de_diroffset & pmp->pm_crbomask) / 32;
    }
    // The read-only bit is the only permission kept per node; the rest comes from the mount's
    // masks. A read-only file under mask 0700 shows as 0500.
    uint32_t mode = (dep->de_Attributes & ATTR_READONLY) ? 0555 : 0777;
    mode &= de_isdir(dep) ? pmp->pm_dirmask : pmp->pm_mask;
    vap->va_mode = mode;
    vap->va_type = de_isdir(dep) ? static_cast<uint64_t>(VDIR) : static_cast<uint64_t>(VREG);
    vap->va_uid = pmp->pm_uid;
    vap->va_gid = pmp->pm_gid;
    vap->va_nlink = 1;
    vap->va_size = vp->v_size;
    dos2unixtime(dep->de_LastModifiedTimestamp >> 16, dep->de_LastModifiedTimestamp & 0xffff,
                 dep->de_LastModified10msIncrement, pmp->pm_gmtoff, &vap->va_mtime);
    // No separate change time is kept, so the modification time stands in for it.
    vap->va_ctime = vap->va_mtime;
    dos2unixtime(dep->de_LastAccessedTimestamp >> 16, dep->de_LastAccessedTimestamp & 0xffff,
                 dep->de_LastAccessed10msIncrement, pmp->pm_gmtoff, &vap->va_atime);
    dos2unixtime(dep->de_CreateTimestamp >> 16, dep->de_CreateTimestamp & 0xffff, dep->de_Create10msIncrement,
                 pmp->pm_gmtoff, &vap->va_birthtime);
    // The meaning is inverted: UF_ARCHIVE is reported when ATTR_ARCHIVE is clear. exfatfs_setattr
    // applies the same inversion, so a value read here can be set back unchanged.
    vap->va_flags = (dep->de_Attributes & ATTR_ARCHIVE) ? 0u : static_cast<uint32_t>(UF_ARCHIVE);
    vap->va_gen = 0;
    vap->va_rdev = 0;
    if (pmp->pm_maxbsize) {
        vap->va_blocksize = static_cast<uint64_t>(pmp->pm_maxbsize) * 1024;
    } else {
        uint64_t b = pmp->pm_bpcluster;
        // The cluster size is held between 4096 and 65536: 512 becomes 4096 and 131072 becomes
        // 65536.
        vap->va_blocksize = b < 4096 ? 4096 : (b > 65536 ? 65536 : b);
    }
    // Rounds the length up to whole clusters: 100 bytes on 32768-byte clusters count as 32768, and
    // an empty file as 0.
    vap->va_bytes = (dep->de_DataLength + pmp->pm_crbomask) & ~pmp->pm_crbomask;
    return 0;
}

// Handles each group of attributes in turn, where VNOVAL means leave alone, and collects the
// changes in the node for a single waited write at the end.
int exfatfs_setattr(vnode* vp, const uk_vattr* vap, const ucred* cred) {
    denode* dep = VTODE(vp);
    exfatfsmount* pmp = dep->de_pmp;
    const bool rdonly = pmp->pm_flags & MSDOSFSMNT_RONLY;
    if (dep->de_crtsec)
        return EPERM;
    if (vap->va_type != VNOVAL || vap->va_nlink != VNOVAL || vap->va_fsid != VNOVAL || vap->va_fileid != VNOVAL ||
        vap->va_blocksize != VNOVAL || vap->va_rdev != VNOVAL || vap->va_bytes != VNOVAL || vap->va_gen != VNOVAL)
        return EINVAL;
    // Owner and group belong to the mount, not to the node, so only a request that repeats the
    // current values passes.
    if ((vap->va_uid != VNOVAL && vap->va_uid != pmp->pm_uid) || (vap->va_gid != VNOVAL && vap->va_gid != pmp->pm_gid))
        return EINVAL;
    // For a directory, the remaining attributes are accepted without effect.
    if (de_isdir(dep))
        return 0;
    const bool owner = uk_superuser(cred) || cred->cr_uid == pmp->pm_uid;
    bool changed = false;
    int err;
    if (vap->va_size != VNOVAL) {
        if (rdonly)
            return EROFS;
        if (dep->de_Attributes & ATTR_READONLY)
            return EPERM;
        // The volume is marked dirty while the truncation runs. The mark is taken back on success
        // and on ENOSPC, but stays after any other error.
        update_volumedirty(pmp, VOLDIRTY_ENTRY, 1);
        err = detrunc(dep, vap->va_size, 0, cred);
        if (err) {
            if (err == ENOSPC)
                update_volumedirty(pmp, VOLDIRTY_ENTRY, 0);
            return err;
        }
        update_volumedirty(pmp, VOLDIRTY_ENTRY, 0);
        changed = true;
    }
    if (va_timeset(vap->va_atime) || va_timeset(vap->va_mtime)) {
        if (rdonly)
            return EROFS;
        // Users other than the owner or superuser may only set the times to the present
        // (VA_UTIMES_NULL), and only with write access to the file.
        if (!owner && (!(vap->va_vaflags & VA_UTIMES_NULL) || (err = exfatfs_access(vp, VWRITE, cred)) != 0))
            return EPERM;
        if (va_timeset(vap->va_atime))
            dep->de_flag |= DE_ACCESS;
        if (va_timeset(vap->va_mtime))
            dep->de_flag |= DE_UPDATE;
        msdosfs_detimes(dep, va_timeset(vap->va_atime) ? &vap->va_atime : nullptr,
                        va_timeset(vap->va_mtime) ? &vap->va_mtime : nullptr, nullptr, pmp->pm_gmtoff);
        dep->de_Attributes |= ATTR_ARCHIVE;
        // Needed when only the access time was given, since msdosfs_detimes does not raise this
        // flag for an access and the final update would then write nothing.
        dep->de_flag |= DE_MODIFIED;
        changed = true;
    }
    if (vap->va_mode != VNOVAL) {
        if (rdonly)
            return EROFS;
        if (!owner)
            return EPERM;
        // Only the owner's write bit counts: 0644 clears the read-only attribute and 0444 sets it,
        // while the other mode bits are dropped.
        if (vap->va_mode & 0200)
            dep->de_Attributes &= static_cast<uint16_t>(~ATTR_READONLY);
        else
            dep->de_Attributes |= ATTR_READONLY;
        dep->de_flag |= DE_MODIFIED;
        changed = true;
    }
    if (vap->va_flags != VNOVAL) {
        if (rdonly)
            return EROFS;
        if (!owner)
            return EPERM;
        if (vap->va_flags & UF_ARCHIVE)
            dep->de_Attributes &= static_cast<uint16_t>(~ATTR_ARCHIVE);
        else
            dep->de_Attributes |= ATTR_ARCHIVE;
        dep->de_flag |= DE_MODIFIED;
        changed = true;
    }
    if (!changed)
        return 0;
    // Waits for the write so that an I/O error reaches the caller. Stamps still pending at this
    // point take the present time.
    return msdosfs_update(vp, nullptr, nullptr, true);
}

int exfatfs_fileattr(vnode* vp, int function, uint32_t* value) {
    denode* dep = VTODE(vp);
    // The root has no File entry to hold attributes, so its value is fixed: reading yields
    // ATTR_DIRECTORY, and setting exactly that value succeeds without a write.
    const bool root = vp->v_vflag & VV_ROOT;
    if (function == EXFAT_FILEATTR_GET) {
        *value = root ? static_cast<uint32_t>(ATTR_DIRECTORY) : dep->de_Attributes;
        return 0;
    }
    if (function != EXFAT_FILEATTR_SET) {
        std::printf("fileattr: function is invalid.");
        return EINVAL;
    }
    uint32_t v = *value;
    if (v > 0x37) {
        std::printf("value of attribute is invalid\n");
        return EINVAL;
    }
    if (root) {
        if (v != ATTR_DIRECTORY) {
            std::printf("Do not set other than ATTR_DIRECTORY to Root dir.\n");
            return EINVAL;
        }
        return 0;
    }
    // The directory bit must agree with what the node already is, in both directions, because it
    // decides whether the clusters are read as entries or as file data.
    if (de_isdir(dep) && !(v & ATTR_DIRECTORY)) {
        std::printf("Do not remove ATTR_DIRECTORY from directory.\n");
        return EINVAL;
    }
    if (!de_isdir(dep) && (v & ATTR_DIRECTORY)) {
        std::printf("Do not set ATTR_DIRECTORY to regular file.\n");
        return EINVAL;
    }
    dep->de_Attributes = static_cast<uint16_t>(v);
    // Pending stamps are dropped before the update; a pending DE_UPDATE would otherwise make
    // msdosfs_detimes put ATTR_ARCHIVE back over the value just set.
    dep->de_flag &= ~(DE_UPDATE | DE_ACCESS | DE_CREATE);
    dep->de_flag |= DE_MODIFIED;
    // The write is delayed here, unlike in exfatfs_setattr, so a later failure to reach the medium
    // is not part of this result.
    return msdosfs_update(vp, nullptr, nullptr, false);
}

// The requests pass data in two shapes: for attributes it is the 4-byte value itself, for labels
// it holds a pointer to the caller's 67-byte buffer.
int exfatfs_ioctl(vnode* vp, unsigned long command, void* data) {
    denode* dep = VTODE(vp);
    switch (command) {
    case EXFAT_IOCTL_SET_ATTR: {
        if (!data) {
            std::printf("EXFAT_IOCTL_SET_ATTR: copyin error %d\n", EFAULT);
            return EFAULT;
        }
        uint32_t v;
        std::memcpy(&v, data, 4);
        return exfatfs_fileattr(vp, EXFAT_FILEATTR_SET, &v);
    }
    case EXFAT_IOCTL_GET_ATTR: {
        if (!data) {
            std::printf("EXFAT_IOCTL_GET_ATTR: copyout error %d\n", EFAULT);
            return EFAULT;
        }
        uint32_t v = 0;
        int err = exfatfs_fileattr(vp, EXFAT_FILEATTR_GET, &v);
        if (!err)
            std::memcpy(data, &v, 4);
        return err;
    }
    case EXFAT_IOCTL_SET_LABEL:
    case EXFAT_IOCTL_GET_LABEL: {
        // The label belongs to the volume, so only the root's vnode accepts these requests.
        if (!(vp->v_vflag & VV_ROOT)) {
            std::printf("exfatfs_ioclt:There is Volume Label in only root dir!\n");
            return EINVAL;
        }
        char* user = nullptr;
        if (data)
            std::memcpy(&user, data, sizeof user);
        if (!user) {
            std::printf(command == EXFAT_IOCTL_SET_LABEL ? "EXFAT_IOCTL_SET_LABEL: copyin error %d\n"
                                                         : "EXFAT_IOCTL_GET_LABEL: copyout error %d\n",
                        EFAULT);
            return EFAULT;
        }
        char label[67];
        if (command == EXFAT_IOCTL_SET_LABEL) {
            std::memcpy(label, user, 67);
            // The text is cut at 66 bytes, so exfatfs_volumelabel gets a terminated string even if
            // the caller's buffer has no end mark.
            label[66] = '\0';
            return exfatfs_volumelabel(dep->de_pmp, EXFAT_LABEL_SET, label);
        }
        // All 67 bytes are copied back whatever the label's length, so clearing them first keeps
        // stale stack contents from the caller.
        std::memset(label, 0, sizeof label);
        int err = exfatfs_volumelabel(dep->de_pmp, EXFAT_LABEL_GET, label);
        if (!err)
            std::memcpy(user, label, 67);
        return err;
    }
    default:
        // An unknown request is refused, never reported as done.
        std::printf("exfatfs_ioclt: jump to default\n");
        return ENOTTY;
    }
}
