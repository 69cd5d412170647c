// Mount-time checks of the boot region and the mount record. A stick is outside input: every field
// the module later computes with is checked here, and the boot sectors are changed only once every
// check has passed, so a refused volume is left as it was.
#include <exfat/exfatfs.h>

#include <cstdio>
#include <cstring>
#include <memory>

uint32_t exfatfs_bootchecksum(const uint8_t* region, uint32_t sectorsize) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < 11 * sectorsize; ++i) {
        if (i == 106 || i == 107 || i == 112)
            continue;
        sum = ((sum & 1) ? 0x80000000u : 0) + (sum >> 1) + region[i];
    }
    return sum;
}

int boot_checksum_ok(const uint8_t* region, uint32_t sectorsize) {
    uint32_t sum = exfatfs_bootchecksum(region, sectorsize);
    for (uint32_t i = 0; i < sectorsize; i += 4)
        if (le32(region + 11 * sectorsize + i) != sum)
            return 0;
    return 1;
}

uint32_t exfatfs_namemode(uint32_t argflags) {
    uint32_t f = argflags & MSDOSFSMNT_MNTOPT;
    if (f & MSDOSFSMNT_GEMDOSFS)
        f |= MSDOSFSMNT_NOWIN95;
    if (f & MSDOSFSMNT_NOWIN95)
        f |= MSDOSFSMNT_SHORTNAME;
    if (!(f & (MSDOSFSMNT_SHORTNAME | MSDOSFSMNT_LONGNAME)))
        f |= MSDOSFSMNT_LONGNAME;
    return f;
}

void exfatfs_freemount(exfatfsmount* pmp) {
    if (!pmp)
        return;
    freeupcasetable(pmp);
    delete pmp;
}

// Sets PercentInUse to 0xFF and clears ClearToZero in one boot sector (main or backup).
static int mark_bootsector(exfatfsmount* pmp, uint64_t sector) {
    buf* bp;
    int err = bread(pmp->pm_devvp, de_sec2blk(pmp, sector), pmp->pm_BytesPerSec, &bp);
    if (err)
        return err;
    put16(bp->b_data + 106, static_cast<uint16_t>(le16(bp->b_data + 106) & ~VOLFLAG_CLEARTOZERO));
    bp->b_data[112] = 0xFF;
    if (pmp->pm_mntflag & MNT_SYNCHRONOUS)
        return bwrite(bp);
    bdwrite(bp);
    return 0;
}

int msdosfs_mountfs(ukdev* devvp, int mntflag, const exfatfs_args* argp, exfatfsmount** pmpp) {
    *pmpp = nullptr;
    const bool ronly = (mntflag & MNT_RDONLY) || ukdev_readonly(devvp);
    int err = ukdev_invalidate(devvp);
    if (err)
        return err;
    std::unique_ptr<exfatfsmount> pmp(new exfatfsmount);
    pmp->pm_devvp = devvp;
    pmp->pm_mntflag = mntflag;

    buf* bp;
    err = bread(devvp, 0, 512, &bp);
    if (err)
        return err;
    const uint8_t* b = bp->b_data;
    if (std::memcmp(b + 3, "EXFAT   ", 8) != 0 || b[13] != 0) {
        brelse(bp, 0);
        std::printf("This image is NOT formatted in EXFAT.\n");
        return EINVAL;
    }
    for (int i = 11; i < 64; ++i) {
        if (b[i] != 0) {
            brelse(bp, 0);
            return EINVAL;
        }
    }
    uint8_t bpsshift = b[108];
    if (bpsshift < 9 || bpsshift > 12) {
        brelse(bp, 0);
        std::printf("BytesPerSectorShift is %d\n", bpsshift);
        return EINVAL;
    }
    brelse(bp, 0);

    const uint32_t ssize = 1u << bpsshift;
    err = bread(devvp, 0, 12 * ssize, &bp);
    if (err)
        return err;
    b = bp->b_data;
    if (!boot_checksum_ok(b, ssize)) {
        brelse(bp, 0);
        return EINVAL;
    }
    if (!(argp->flags & MSDOSFSMNT_GEMDOSFS) && (b[510] != 0x55 || b[511] != 0xAA)) {
        brelse(bp, 0);
        return EINVAL;
    }
    const uint8_t spcshift = b[109];
    const uint8_t nfats = b[110];
    const uint64_t vollen = le64(b + 72);
    const uint32_t fatoff = le32(b + 80), fatlen = le32(b + 84), heapoff = le32(b + 88);
    const uint32_t ccount = le32(b + 92), rootcl = le32(b + 96);
    const uint8_t revminor = b[104], revmajor = b[105];
    const uint16_t volflags = le16(b + 106);
    const uint8_t percent = b[112];
    brelse(bp, 0);

    // A cluster is at most 32 MiB, and the cluster shift below never exceeds 63 bits.
    if (spcshift > 25 - bpsshift) {
        std::printf("SectorsPerClusterShift is %d\n", spcshift);
        return EINVAL;
    }
    pmp->pm_BytesPerSec = static_cast<uint16_t>(ssize);
    pmp->pm_SectPerClust = 1u << spcshift;
    if (nfats != 1 && nfats != 2)
        return EINVAL;
    pmp->pm_nfats = nfats;
    pmp->pm_VolumeLength = vollen;
    pmp->pm_FatLength = fatlen;
    pmp->pm_FatOffset = fatoff;
    pmp->pm_rootdirblk = rootcl;
    pmp->pm_ClusterHeapOffset = heapoff;
    pmp->pm_ClusterCount = ccount;
    if (revmajor != 1)
        return EINVAL;
    pmp->pm_revmajor = revmajor;
    pmp->pm_revminor = revminor;
    pmp->pm_revminornz = revminor != 0;
    pmp->pm_ActiveFat = volflags & VOLFLAG_ACTIVEFAT;
    pmp->pm_dirtyatmount = (volflags & VOLFLAG_VOLUMEDIRTY) ? 1 : 0;
    pmp->pm_volumedirty = pmp->pm_dirtyatmount;

    if (argp->flags & EXFATFSMNT_CHECKDIRTY) {
        pmp->pm_flags |= EXFATFSMNT_CHECKDIRTY;
        if (pmp->pm_dirtyatmount) {
            std::printf("ERROR: This file system is dirty.\n");
            return EINVAL;
        }
    }
    if (argp->flags & EXFATFSMNT_UPDATEDIRTY)
        pmp->pm_flags |= EXFATFSMNT_UPDATEDIRTY;

    if (heapoff > vollen || ccount > ((vollen - heapoff) >> spcshift)) {
        std::printf("The value of ClusterCount is invalid\n");
        return EINVAL;
    }
    // A device shorter than its volume's cluster heap (an image copied only in part, a stick that
    // reports less than it was formatted with) would fail every write past its end and lose what the
    // volume's records say was written: such a volume is not mounted.
    const uint64_t heapend = (static_cast<uint64_t>(heapoff) + (static_cast<uint64_t>(ccount) << spcshift))
                             << bpsshift;
    if (heapend > ukdev_size(devvp)) {
        std::printf("The cluster heap is larger than the device (%llu > %llu bytes)\n",
                    static_cast<unsigned long long>(heapend),
                    static_cast<unsigned long long>(ukdev_size(devvp)));
        return EINVAL;
    }
    // The FATs lie after the boot regions and inside the volume, each holds an entry for every
    // cluster, the active one exists, and the cluster numbers stay below the bad-cluster mark.
    if (ccount == 0 || ccount > CLUST_BAD - 2 || fatoff < 24 ||
        static_cast<uint64_t>(fatoff) + static_cast<uint64_t>(fatlen) * nfats > vollen ||
        static_cast<uint64_t>(fatlen) * ssize < (static_cast<uint64_t>(ccount) + 2) * 4 ||
        pmp->pm_ActiveFat >= nfats) {
        std::printf("The FAT region is invalid\n");
        return EINVAL;
    }
    pmp->pm_maxcluster = static_cast<uint64_t>(ccount) + 1;
    if (rootcl < CLUST_FIRST || rootcl > pmp->pm_maxcluster) {
        std::printf("Root directory has an invalid cluster chain\n");
        return EINVAL;
    }

    pmp->pm_bnshift = bpsshift;
    pmp->pm_cnshiftsec = spcshift;
    pmp->pm_cnshift = static_cast<uint64_t>(bpsshift) + spcshift;
    pmp->pm_bpcluster = 1ull << pmp->pm_cnshift;
    pmp->pm_crbomask = pmp->pm_bpcluster - 1;
    pmp->pm_iosize = pmp->pm_bpcluster < 65536 ? pmp->pm_bpcluster : 65536;
    pmp->pm_ioshift = pmp->pm_cnshift < 16 ? pmp->pm_cnshift : 16;
    pmp->pm_iosecs = pmp->pm_iosize / ssize;
    pmp->pm_fatblocksize = 65536;
    pmp->pm_fatblocksec = 65536 / ssize;
    pmp->pm_fatsize = static_cast<uint64_t>(ssize) * fatlen;

    // Erase-block size in clusters.
    uint64_t ebclusters;
    if (argp->EB) {
        ebclusters = static_cast<uint64_t>(argp->EB) * 1024 / pmp->pm_bpcluster;
    } else if (argp->eraseblock) {
        ebclusters = static_cast<uint64_t>(argp->eraseblock) * ssize / pmp->pm_bpcluster;
    } else {
        ebclusters = 4194304 / pmp->pm_bpcluster;
        if (ebclusters == 0)
            ebclusters = 1; // clusters above 4 MiB: an erase block is one cluster
    }
    if (argp->eraseblock)
        pmp->pm_flags |= EXFATFSMNT_COUNTFREE_EB | EXFATFSMNT_ALLOC_EB;
    if (ebclusters == 0 || ebclusters > 0xFFFFFFFFull) {
        std::printf("erase block size should be bigger than cluster size.\n");
        return EINVAL;
    }
    pmp->pm_EBsize = static_cast<uint32_t>(ebclusters);
    pmp->pm_flags |= argp->flags & (EXFATFSMNT_COUNTFREE_EB | EXFATFSMNT_ALLOC_EB);

    pmp->pm_flags |= exfatfs_namemode(argp->flags);
    pmp->pm_fuse_umask = argp->fuse_umask;
    pmp->pm_maxbsize = argp->max_bsize;
    pmp->pm_alloc_policy = argp->alloc_policy <= EXFAT_ALLOC_R_EB ? argp->alloc_policy : static_cast<uint32_t>(EXFAT_ALLOC_R);
    if (ronly)
        pmp->pm_flags |= MSDOSFSMNT_RONLY;

    err = searchallocationbitmap(pmp.get(), argp->flags);
    if (err) {
        std::printf("can not find allocation bitmap entry.\n");
        return err;
    }
    if (argp->flags & MSDOSFSMNT_COUNTFREE) {
        err = readallocationbitmap(pmp.get());
        if (err)
            return err;
    } else {
        pmp->pm_freeclustercount = 0xFFFFFFFF;
    }
    err = readupcasetable(pmp.get());
    if (err)
        return err;

    // Only now, with every check passed, may the volume be changed.
    if (!ronly && (percent != 0xFF || (volflags & VOLFLAG_CLEARTOZERO))) {
        err = mark_bootsector(pmp.get(), 0);
        if (!err)
            err = mark_bootsector(pmp.get(), 12);
        if (err) {
            freeupcasetable(pmp.get());
            return err;
        }
    }

    if ((mntflag & MNT_SYNCHRONOUS) || (argp->flags & MSDOSFS_WAITONFAT))
        pmp->pm_flags |= MSDOSFS_WAITONFAT;
    if (!ronly)
        pmp->pm_fmod = 1;
    *pmpp = pmp.release();
    return 0;
}
