// Directory operations: listing, create, mkdir, remove and rmdir.
#include <exfat/exfatfs_vnops.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Appends one record; false when it does not fit.
bool put_record(uk_dirread* req, uint64_t fileno, uint8_t type, const char* name, size_t namlen) {
    size_t reclen = (namlen + 21) & ~static_cast<size_t>(7);
    if (reclen > req->resid)
        return false;
    uint8_t* p = req->buf + req->filled;
    std::memset(p, 0, reclen);
    put64(p, fileno);
    put16(p + 8, static_cast<uint16_t>(reclen));
    put16(p + 10, static_cast<uint16_t>(namlen));
    p[12] = type;
    std::memcpy(p + 13, name, namlen);
    req->filled += reclen;
    req->resid -= reclen;
    return true;
}

// The three times of a new set: now. The template's attributes stay as given.
void stamp_now(denode* tmpl, int gmtoff) {
    uint16_t attrs = tmpl->de_Attributes;
    tmpl->de_flag |= DE_CREATE | DE_UPDATE | DE_ACCESS;
    msdosfs_detimes(tmpl, nullptr, nullptr, nullptr, gmtoff);
    tmpl->de_flag = 0;
    tmpl->de_Attributes = attrs;
}

} // namespace

int exfatfs_readdir(vnode* vp, uk_dirread* req, int* eofflag, std::vector<uint64_t>* cookies) {
    if (vp->v_type != VDIR)
        return ENOTDIR;
    if (req->offset % 32 || req->resid < 32)
        return EINVAL;
    denode* dep = VTODE(vp);
    exfatfsmount* pmp = dep->de_pmp;
    const size_t remainder = req->resid % 32;
    req->resid -= remainder;
    const size_t maxcookies = req->resid / 16;
    const uint64_t dotno = cntosec(pmp, pmp->pm_rootdirblk) * (pmp->pm_BytesPerSec / 32);
    auto cookie = [&](uint64_t off) {
        if (cookies)
            cookies->push_back(off);
        return !cookies || cookies->size() < maxcookies;
    };
    int err = 0;
    bool more = true;
    if (req->offset == 0) {
        if (!put_record(req, dotno, DT_DIR, ".", 1))
            more = false;
        else {
            req->offset = 32;
            more = cookie(32);
        }
    }
    if (more && req->offset == 32) {
        if (!put_record(req, dotno, DT_DIR, "..", 2))
            more = false;
        else {
            req->offset = 64;
            more = cookie(64);
        }
    }
    auto dirent = std::make_unique<uk_dirent>();
    uint16_t units[256];
    uint8_t fe[32], se[32], ent[32];
    auto slot = [&](uint64_t off, uint8_t* out) -> int {
        buf* bp;
        uint8_t* ep;
        int e = readde_clust(dep, off, &bp, &ep, nullptr);
        if (e)
            return e;
        std::memcpy(out, ep, 32);
        brelse(bp, 0);
        return 0;
    };
    uint64_t d = req->offset >= 64 ? req->offset - 64 : 0;
    while (more && d + 32 <= dep->de_DataLength) {
        err = slot(d, fe);
        if (err == E2BIG) {
            err = 0;
            break;
        }
        if (err)
            break;
        if (fe[0] == EXFAT_ENTRY_EOD)
            break;
        if (!(fe[0] & EXFAT_ENTRY_INUSE) || fe[0] != EXFAT_ENTRY_FILE) {
            if ((fe[0] & EXFAT_ENTRY_INUSE) && exfatfs_classify(fe[0]) == EXFAT_ENTRY_OTHER_PRIMARY) {
                std::printf("undefined entry type found\n");
                err = EINVAL;
                break;
            }
            d += 32;
            continue;
        }
        int sc = fe[1];
        if (sc < 2) {
            std::printf("bad file directory entry set %d!", sc);
            err = EINVAL;
            break;
        }
        if (d + 32ull * (static_cast<unsigned>(sc) + 1) > dep->de_DataLength) {
            std::printf("directory entry set runs past the directory end(%llu)\n", static_cast<unsigned long long>(d));
            break;
        }
        if ((err = slot(d + 32, se)) != 0)
            break;
        if (se[0] != EXFAT_ENTRY_STREAM) {
            std::printf("Invalid entry type found(0x%x), stentry\n", se[0]);
            d += 32;
            continue;
        }
        int nl = se[3];
        int namecnt = (nl + 14) / 15;
        uint16_t sum = exfatfsCalcChecksum(exfatfsCalcChecksumFI(0, fe), se);
        uint64_t p = d + 64;
        bool next = false;
        std::memset(units, 0, sizeof units);
        for (int k = 0; k < sc - 1; ++k, p += 32) {
            if ((err = slot(p, ent)) != 0)
                break;
            if (k < namecnt) {
                if (ent[0] != EXFAT_ENTRY_NAME) {
                    std::printf("Invalid entry type found(0x%x), filename\n", ent[0]);
                    next = true;
                    break;
                }
                if (k < 17)
                    exfatfsCopyFilename(ent, units, k);
            } else if (!(ent[0] & EXFAT_ENTRY_SECONDARY)) {
                std::printf("Invalid entry type found(0x%x), Vendor\n", ent[0]);
                next = true;
                break;
            }
            sum = exfatfsCalcChecksum(sum, ent);
        }
        if (err)
            break;
        if (next) {
            d = p;
            continue;
        }
        const uint64_t after = d + 32ull * (static_cast<unsigned>(sc) + 1);
        if (sum != le16(fe + 2)) {
            std::printf("directory entry set's check sum is error !\n");
            d = after;
            continue;
        }
        if (nl == 0 || sc - 1 < namecnt || exfatfs2unixfn(units, nl, dirent.get(), pmp->pm_from_utf16) != 0) {
            d = after; // a name that cannot be listed is skipped
            continue;
        }
        const bool isdir = le16(fe + 4) & ATTR_DIRECTORY;
        uint32_t first = le32(se + 20);
        uint64_t fileno = isdir ? (first >= CLUST_FIRST && first <= pmp->pm_maxcluster
                                       ? cntosec(pmp, first) * (pmp->pm_BytesPerSec / 32)
                                       : 1)
                                : (d + 32 + 64) / 32;
        if (!put_record(req, fileno, isdir ? DT_DIR : DT_REG, dirent->d_name, dirent->d_namlen))
            break;
        d = after;
        req->offset = d + 64;
        more = cookie(req->offset);
    }
    if (req->offset < 64)
        req->offset = 64;
    if (d >= dep->de_DataLength)
        req->offset = dep->de_DataLength + 64;
    if (eofflag)
        *eofflag = req->offset == dep->de_DataLength + 64;
    req->resid += remainder;
    if (err && cookies)
        cookies->clear();
    return err;
}

int exfatfs_create(vnode* dvp, vnode** vpp, componentname* cnp, uint32_t mode) {
    denode* pdep = VTODE(dvp);
    exfatfsmount* pmp = pdep->de_pmp;
    *vpp = nullptr;
    if (pdep->de_StartCluster == 0 && pdep->de_fndoffset >= pdep->de_DataLength)
        return ENOSPC;
    denode tmpl;
    tmpl.de_pmp = pmp;
    tmpl.de_Attributes = static_cast<uint16_t>(ATTR_ARCHIVE | ((mode & 0200) ? 0 : ATTR_READONLY));
    tmpl.de_GeneralSecondaryFlags = EXFAT_SEC_ALLOCPOSSIBLE;
    stamp_now(&tmpl, pmp->pm_gmtoff);
    denode* dep;
    int err = createde(&tmpl, pdep, &dep, cnp);
    if (err)
        return err;
    *vpp = DETOV(dep);
    return 0;
}

int exfatfs_mkdir(vnode* dvp, vnode** vpp, componentname* cnp, uint32_t mode) {
    denode* pdep = VTODE(dvp);
    exfatfsmount* pmp = pdep->de_pmp;
    *vpp = nullptr;
    if (pdep->de_StartCluster == 0 && pdep->de_fndoffset >= pdep->de_DataLength)
        return ENOSPC;
    update_volumedirty(pmp, VOLDIRTY_MKDIR, 1);
    uint32_t cn = 0, got = 0;
    int err = (pmp->pm_flags & EXFATFSMNT_ALLOC_EB) ? eb_aligned_clusteralloc(pmp, 0, 1, &cn, &got, 1)
                                                     : clusteralloc(pmp, 0, 1, &cn, &got, 1);
    if (err) {
        if (err == ENOSPC)
            update_volumedirty(pmp, VOLDIRTY_MKDIR, 0);
        return err;
    }
    const bool delayed = pmp->pm_mntflag & MNT_ASYNC;
    for (uint64_t off = 0; off < pmp->pm_bpcluster; off += pmp->pm_iosize) {
        buf* bp = getblk(pmp->pm_devvp, cntobn(pmp, cn) + static_cast<int64_t>(off / 512),
                         static_cast<uint32_t>(pmp->pm_iosize));
        std::memset(bp->b_data, 0, bp->b_bcount);
        bp->b_flags |= B_VALID;
        err = exfatfs_dirwrite(pmp, bp, delayed);
        if (err) {
            freenofatchain(pmp, cn, 1);
            return err;
        }
    }
    if (pmp->pm_mntflag & MNT_BATCHSYNC)
        ukdev_sync(pmp->pm_devvp, true);
    denode tmpl;
    tmpl.de_pmp = pmp;
    tmpl.de_Attributes = ATTR_DIRECTORY;
    tmpl.de_StartCluster = cn;
    tmpl.de_DataLength = tmpl.de_ValidDataLength = pmp->pm_bpcluster;
    tmpl.de_GeneralSecondaryFlags = EXFAT_SEC_ALLOCPOSSIBLE | EXFAT_SEC_NOFATCHAIN;
    stamp_now(&tmpl, pmp->pm_gmtoff);
    (void)mode;
    denode* dep;
    err = createde(&tmpl, pdep, &dep, cnp);
    if (err) {
        freenofatchain(pmp, cn, 1);
        update_volumedirty(pmp, VOLDIRTY_MKDIR, 0);
        return err;
    }
    *vpp = DETOV(dep);
    update_volumedirty(pmp, VOLDIRTY_MKDIR, 0);
    return 0;
}

int exfatfs_remove(vnode* dvp, vnode* vp, componentname*) {
    denode* dep = VTODE(vp);
    if (vp->v_type == VDIR)
        return EPERM;
    exfatfsmount* pmp = dep->de_pmp;
    update_volumedirty(pmp, VOLDIRTY_ENTRY, 1);
    int err = removede(VTODE(dvp), dep);
    if (!err)
        dep->de_Attributes &= static_cast<uint16_t>(~ATTR_READONLY); // read-only does not protect against removal
    update_volumedirty(pmp, VOLDIRTY_ENTRY, 0);
    return err;
}

int exfatfs_rmdir(vnode* dvp, vnode* vp, componentname*) {
    if (dvp == vp)
        return EINVAL;
    denode* dep = VTODE(vp);
    exfatfsmount* pmp = dep->de_pmp;
    if (!dosdirempty(dep) || (dep->de_flag & DE_RENAME))
        return ENOTEMPTY;
    update_volumedirty(pmp, VOLDIRTY_ENTRY, 1);
    int err = removede(VTODE(dvp), dep);
    if (!err) {
        dep->de_Attributes &= static_cast<uint16_t>(~ATTR_READONLY);
        cache_purge(dvp);
        err = detrunc(dep, 0, IO_SYNC, nullptr);
        cache_purge(vp);
    }
    if (!err)
        update_volumedirty(pmp, VOLDIRTY_ENTRY, 0);
    return err;
}
