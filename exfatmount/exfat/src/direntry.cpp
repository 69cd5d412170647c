// Entry sets in directories: writing a new set (growing the directory when its free run ends past
// the end), removing one, undoing a half-written one, and the directory helpers.
#include <exfat/exfatfs_vnops.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Walks slots of a directory holding one I/O block at a time; a block is written as soon as the
// walk leaves it.
struct SlotWalker {
    denode* dir;
    bool delayed;
    buf* bp = nullptr;
    int err = 0;

    uint8_t* at(uint64_t off) {
        exfatfsmount* pmp = dir->de_pmp;
        int64_t bn;
        uint32_t cn;
        int e = pcbmap(dir, static_cast<uint32_t>(off >> pmp->pm_cnshift), &bn, &cn, nullptr);
        if (e)
            return fail(e);
        uint64_t within = off & pmp->pm_crbomask;
        uint64_t blk = within / pmp->pm_iosize * pmp->pm_iosize;
        int64_t blkno = bn + static_cast<int64_t>(blk / 512);
        if (!bp || bp->b_blkno != blkno) {
            if (flush())
                return nullptr;
            e = bread(pmp->pm_devvp, blkno, static_cast<uint32_t>(pmp->pm_iosize), &bp);
            if (e)
                return fail(e);
        }
        return bp->b_data + (within - blk);
    }
    uint8_t* fail(int e) {
        if (!err)
            err = e;
        return nullptr;
    }
    int flush() {
        if (!bp)
            return 0;
        buf* b = bp;
        bp = nullptr;
        int e = exfatfs_dirwrite(dir->de_pmp, b, delayed);
        if (e && !err)
            err = e;
        return e;
    }
    void release() {
        if (bp)
            brelse(bp, 0);
        bp = nullptr;
    }
};

bool forbidden(uint16_t u) {
    return u < 0x20 || u == '"' || u == '*' || u == '/' || u == ':' || u == '<' || u == '>' || u == '?' ||
           u == '\\' || u == '|';
}

// Takes a directory back to the length it had before createde grew it: the clusters it gained are
// freed and its own entry set says the old length again.
int shrinkdir(denode* ddep, uint64_t olddl) {
    exfatfsmount* pmp = ddep->de_pmp;
    const bool updirty = pmp->pm_flags & EXFATFSMNT_UPDATEDIRTY;
    if (updirty)
        update_volumedirty(pmp, VOLDIRTY_ENTRY, 1);
    // The read-only attribute guards a file's data, not a directory's own growth.
    const uint16_t attrs = ddep->de_Attributes;
    ddep->de_Attributes &= static_cast<uint16_t>(~ATTR_READONLY);
    int err = detrunc(ddep, olddl, 0, nullptr);
    ddep->de_Attributes = attrs;
    if (updirty)
        update_volumedirty(pmp, VOLDIRTY_ENTRY, 0);
    return err;
}

} // namespace

int createde(denode* tmpl, denode* ddep, denode** depp, componentname* cnp, const uint8_t* extra,
             int nextra) {
    exfatfsmount* pmp = ddep->de_pmp;
    const uint64_t fnd = ddep->de_fndoffset;
    const uint32_t cnt = ddep->de_fndcnt;
    const bool updirty = pmp->pm_flags & EXFATFSMNT_UPDATEDIRTY;
    if (depp)
        *depp = nullptr;
    if (cnt < 2 || fnd < 32ull * cnt)
        return EINVAL;

    // The set is made in memory first, so that a name that cannot be stored costs the directory
    // nothing.
    std::vector<uint8_t> set(32u * (cnt + 1), 0);
    uint8_t* fe = set.data();
    fe[0] = EXFAT_ENTRY_FILE;
    fe[1] = static_cast<uint8_t>(cnt);
    put16(fe + 4, tmpl->de_Attributes);
    put32(fe + 8, tmpl->de_CreateTimestamp);
    put32(fe + 12, tmpl->de_LastModifiedTimestamp);
    put32(fe + 16, tmpl->de_LastAccessedTimestamp);
    fe[20] = tmpl->de_Create10msIncrement;
    fe[21] = tmpl->de_LastModified10msIncrement;
    fe[22] = tmpl->de_CreateUtcOffset;
    fe[23] = tmpl->de_LastModifiedUtcOffset;
    fe[24] = tmpl->de_LastAccessedUtcOffset;

    // The name.
    std::vector<uint16_t> name(256, 0);
    size_t srclen = cnp->cn_namelen, dstlen = 256;
    if (pmp->pm_to_utf16(reinterpret_cast<const uint8_t*>(cnp->cn_nameptr), &srclen, name.data(), &dstlen) !=
            0 ||
        srclen != 0) {
        std::printf("createde(): Filename convert failed, iocharset to UTF-16\n");
        return EINVAL;
    }
    int len = static_cast<int>(dstlen);
    if (len > 0 && name[static_cast<size_t>(len) - 1] == ' ')
        return EINVAL;
    while (len > 0 && name[static_cast<size_t>(len) - 1] == '.')
        --len;
    if (len == 0 || len > 255 || name[static_cast<size_t>(len) - 1] == ' ')
        return EINVAL;
    std::vector<uint8_t> up(static_cast<size_t>(len) * 2);
    for (int i = 0; i < len; ++i) {
        if (forbidden(name[static_cast<size_t>(i)]))
            return EINVAL;
        put16(up.data() + 2 * i, exfatfsToUpcase(name[static_cast<size_t>(i)], &pmp->pm_upcase));
    }

    // The stream extension.
    uint8_t* se = fe + 32;
    se[0] = EXFAT_ENTRY_STREAM;
    se[1] = tmpl->de_GeneralSecondaryFlags;
    se[3] = static_cast<uint8_t>(len);
    put16(se + 4, exfatfsNameHashAll(up.data(), len));
    put64(se + 8, tmpl->de_ValidDataLength);
    put32(se + 20, static_cast<uint32_t>(tmpl->de_StartCluster));
    put64(se + 24, tmpl->de_DataLength);

    // The name entries must fit between the stream and the reserved further secondaries.
    int names = (len + 14) / 15;
    if (static_cast<int>(cnt) - 1 < names || static_cast<int>(cnt) - 1 - names != nextra) {
        std::printf("createde(): nameentrycount over range\n");
        return EINVAL;
    }
    for (int k = 0; k < names; ++k)
        unicode2exfatfsfn(name.data(), len, fe + 64 + 32 * k, 15 * k, 0);
    // Further secondaries, as they are.
    if (nextra)
        std::memcpy(fe + 64 + 32 * names, extra, 32u * static_cast<unsigned>(nextra));
    uint16_t sum = exfatfsCalcChecksumFI(0, fe);
    for (uint32_t k = 1; k <= cnt; ++k)
        sum = exfatfsCalcChecksum(sum, fe + 32 * k);
    put16(fe + 2, sum);

    // Grow the directory when the free run ends past its end.
    const uint64_t olddl = ddep->de_DataLength;
    bool grown = false;
    if (fnd >= olddl) {
        if (updirty)
            update_volumedirty(pmp, VOLDIRTY_ENTRY, 1);
        uint32_t count = static_cast<uint32_t>((fnd + pmp->pm_bpcluster - olddl + 31) >> pmp->pm_cnshift);
        int err = extendfile(ddep, count, nullptr, nullptr, DE_CLEAR);
        if (err) {
            detrunc(ddep, olddl, 0, nullptr);
            if (updirty)
                update_volumedirty(pmp, VOLDIRTY_ENTRY, 0);
            return err;
        }
        grown = true;
        ddep->de_DataLength = ddep->de_ValidDataLength =
            olddl + (static_cast<uint64_t>(count) << pmp->pm_cnshift);
        DETOV(ddep)->v_size = ddep->de_DataLength;
        if (!(DETOV(ddep)->v_vflag & VV_ROOT)) {
            ddep->de_flag |= DE_MODIFIED;
            err = deupdat(ddep, 1);
            if (err) {
                std::printf("createde(): Fail deupdat()=(%d)\n", err);
                if (updirty)
                    update_volumedirty(pmp, VOLDIRTY_ENTRY, 0);
                shrinkdir(ddep, olddl);
                return err;
            }
        }
        if (updirty)
            update_volumedirty(pmp, VOLDIRTY_ENTRY, 0);
        if (ddep->de_DataLength < fnd) {
            std::printf("createde(): Unexpected value found. de_fndoffset=%lld, DataLength=%lld\n",
                        static_cast<long long>(fnd), static_cast<long long>(ddep->de_DataLength));
            shrinkdir(ddep, olddl);
            return EINVAL;
        }
    }
    // A directory keeps the clusters it gained only for a set that was written.
    auto fail = [&](int e) {
        if (grown)
            shrinkdir(ddep, olddl);
        return e;
    };

    const uint64_t base = fnd - 32ull * cnt;

    // Every slot must be free.
    {
        SlotWalker w{ddep, true};
        for (uint32_t k = 0; k <= cnt; ++k) {
            uint8_t* ep = w.at(base + 32ull * k);
            if (!ep) {
                w.release();
                return fail(w.err);
            }
            if (ep[0] & EXFAT_ENTRY_INUSE) {
                std::printf("createde(): INUSE entry type found[0x%x]\n", ep[0]);
                w.release();
                return fail(EINVAL);
            }
        }
        w.release();
    }

    // Secondaries first, the File entry last.
    const bool delayed =
        (pmp->pm_mntflag & MNT_ASYNC) || ((pmp->pm_mntflag & MNT_BATCHSYNC) && tmpl->de_StartCluster == 0);
    SlotWalker w{ddep, delayed};
    bool written = false;
    int err = 0;
    for (uint32_t k = 1; k <= cnt && !err; ++k) {
        uint8_t* ep = w.at(base + 32ull * k);
        if (!ep) {
            err = w.err;
            break;
        }
        std::memcpy(ep, fe + 32 * k, 32);
        written = true;
    }
    if (!err) {
        uint8_t* ep = w.at(base);
        if (!ep)
            err = w.err;
        else
            std::memcpy(ep, fe, 32);
    }
    if (!err)
        err = w.flush();
    else
        w.release();
    uint32_t fcn = 0, scn = 0;
    if (!err && depp) {
        // The new node.
        int64_t bn;
        err = pcbmap(ddep, static_cast<uint32_t>(base >> pmp->pm_cnshift), &bn, &fcn, nullptr);
        if (!err)
            err = pcbmap(ddep, static_cast<uint32_t>((base + 32) >> pmp->pm_cnshift), &bn, &scn, nullptr);
        denode* dep = nullptr;
        if (!err)
            err = exfatfs_deget(pmp, fcn, base, scn, static_cast<uint32_t>(base + 32), &dep);
        if (!err) {
            dep->de_ParentClust = static_cast<uint32_t>(ddep->de_dirclust);
            dep->de_ParentOffset = static_cast<uint32_t>(ddep->de_diroffset);
            dep->de_ParentStreamClust = ddep->de_StreamCluster;
            dep->de_ParentStreamOffset = ddep->de_StreamOffset;
            dep->de_LastAccessed10msIncrement = tmpl->de_LastAccessed10msIncrement;
            *depp = dep;
        }
    }
    if (err && written) {
        // No in-use slot of the new set stays behind (only slots this call wrote are touched).
        int rerr = rollback_entry(ddep, 0);
        if (rerr)
            err = rerr;
    }
    return err ? fail(err) : 0;
}

int toggle_inusebit(denode* ddep, uint64_t offset, buf** bpp, uint8_t type, uint8_t mask, int set) {
    (void)bpp;
    SlotWalker w{ddep, (ddep->de_pmp->pm_mntflag & MNT_ASYNC) != 0};
    uint8_t* ep = w.at(offset);
    if (!ep)
        return w.err;
    if ((ep[0] & mask) != type) {
        std::printf("toggle_inusebit(): Unexpected entry type found[0x%x] != [0x%x]\n", ep[0], type);
        w.release();
        return EINVAL;
    }
    if (set)
        ep[0] |= EXFAT_ENTRY_INUSE;
    else
        ep[0] &= static_cast<uint8_t>(~EXFAT_ENTRY_INUSE);
    return w.flush();
}

int removede(denode* pdep, denode* dep) {
    exfatfsmount* pmp = pdep->de_pmp;
    const uint64_t off = pdep->de_fndoffset;
    // Every slot is checked before any changes, so a damaged set is left as it is.
    SlotWalker w{pdep, (pmp->pm_mntflag & MNT_ASYNC) != 0};
    uint8_t* ep = w.at(off);
    if (!ep)
        return w.err;
    if (ep[0] != EXFAT_ENTRY_FILE) {
        std::printf("toggle_inusebit(): Unexpected entry type found[0x%x] != [0x%x]\n", ep[0],
                    EXFAT_ENTRY_FILE);
        w.release();
        return EINVAL;
    }
    int sc = ep[1];
    if (sc < 2) {
        std::printf("removede(): SecondaryCount is invalid value[%d]\n", sc);
        w.release();
        return EINVAL;
    }
    ep = w.at(off + 32);
    if (!ep)
        return w.err;
    int nl = ep[0] == EXFAT_ENTRY_STREAM ? ep[3] : 0;
    if (ep[0] != EXFAT_ENTRY_STREAM || nl == 0) {
        std::printf("removede(): Invalid name length[%d]\n", nl);
        w.release();
        return EINVAL;
    }
    int namecnt = (nl + 14) / 15;
    if (sc - 1 < namecnt) {
        std::printf("removede(): Invalid name entrycount[%d]\n", namecnt);
        w.release();
        return EINVAL;
    }
    for (int k = 2; k <= sc; ++k) {
        ep = w.at(off + 32ull * static_cast<unsigned>(k));
        if (!ep)
            return w.err;
        bool ok = k < 2 + namecnt ? ep[0] == EXFAT_ENTRY_NAME
                                  : (ep[0] & (EXFAT_ENTRY_INUSE | EXFAT_ENTRY_SECONDARY)) ==
                                        (EXFAT_ENTRY_INUSE | EXFAT_ENTRY_SECONDARY);
        if (!ok) {
            std::printf("toggle_inusebit(): Unexpected entry type found[0x%x] != [0x%x]\n", ep[0],
                        k < 2 + namecnt ? EXFAT_ENTRY_NAME : EXFAT_ENTRY_SECONDARY | EXFAT_ENTRY_INUSE);
            w.release();
            return EINVAL;
        }
    }
    for (int k = 0; k <= sc; ++k) {
        ep = w.at(off + 32ull * static_cast<unsigned>(k));
        if (!ep)
            return w.err;
        ep[0] &= static_cast<uint8_t>(~EXFAT_ENTRY_INUSE);
    }
    int err = w.flush();
    if (!err && dep->de_refcnt > 0)
        --dep->de_refcnt; // only a set really removed takes the node's entries away
    return err;
}

int rollback_entry(denode* ddep, int set) {
    const uint32_t n = ddep->de_fndcnt;
    SlotWalker w{ddep, (ddep->de_pmp->pm_mntflag & MNT_ASYNC) != 0};
    uint64_t start;
    uint32_t slots;
    if (n > 0) {
        start = ddep->de_fndoffset - 32ull * n;
        slots = n + 1;
    } else {
        start = ddep->de_fndoffset;
        uint8_t* ep = w.at(start);
        if (!ep)
            return w.err;
        slots = static_cast<uint32_t>(ep[1]) + 1;
    }
    int first = 0;
    for (uint32_t k = 0; k < slots; ++k) {
        uint8_t* ep = w.at(start + 32ull * k);
        if (!ep) {
            if (!first)
                first = w.err;
            break;
        }
        if (set)
            ep[0] |= EXFAT_ENTRY_INUSE;
        else
            ep[0] &= static_cast<uint8_t>(~EXFAT_ENTRY_INUSE);
    }
    int err = w.flush();
    return first ? first : err;
}

int read_secondaryde(denode* ddep, uint8_t* entries, int count) {
    for (int k = 0; k < count; ++k) {
        buf* bp;
        uint8_t* ep;
        int err =
            readde_clust(ddep, ddep->de_fndoffset + 32ull * static_cast<unsigned>(k), &bp, &ep, nullptr);
        if (err) {
            std::printf("read_secondaryde: readde_clust() error(%d)\n", err);
            return err;
        }
        std::memcpy(entries + 32 * k, ep, 32);
        brelse(bp, 0);
    }
    return 0;
}

int dosdirempty(denode* dep) {
    for (uint64_t o = 0; o + 32 <= dep->de_DataLength; o += 32) {
        buf* bp;
        uint8_t* ep;
        int err = readde_clust(dep, o, &bp, &ep, nullptr);
        if (err == E2BIG)
            return 1;
        if (err) {
            std::printf("dosdirempty(): readde_clust() Fail error(%d)\n", err);
            return 0;
        }
        uint8_t type = ep[0];
        brelse(bp, 0);
        if (type == EXFAT_ENTRY_EOD)
            return 1;
        if (type & EXFAT_ENTRY_INUSE)
            return 0;
    }
    return 1;
}

int doscheckpath(denode* source, denode* target) {
    exfatfsmount* pmp = source->de_pmp;
    // The target comes locked and referenced and is released on every path.
    if (!de_isdir(source) || !de_isdir(target)) {
        std::printf("doscheckpath(): .. not a directory?\n");
        vput(DETOV(target));
        return ENOTDIR;
    }
    if (source->de_StartCluster == target->de_StartCluster) {
        vput(DETOV(target));
        return EEXIST;
    }
    if ((DETOV(target)->v_vflag & VV_ROOT) || target->de_StartCluster == 0) {
        vput(DETOV(target));
        return 0;
    }
    uint64_t srcstart = source->de_StartCluster;
    uint32_t pc = target->de_ParentClust, po = target->de_ParentOffset, psc = target->de_ParentStreamClust,
             pso = target->de_ParentStreamOffset;
    VOP_UNLOCK(DETOV(target));
    vrele(DETOV(target));
    denode* dep = nullptr;
    int err = 0;
    for (uint64_t steps = 0; steps <= pmp->pm_ClusterCount; ++steps) {
        err = exfatfs_deget(pmp, pc, po, psc, pso, &dep);
        if (err) {
            dep = nullptr;
            break;
        }
        if (!de_isdir(dep)) {
            std::printf("doscheckpath(): .. not a directory?\n");
            err = ENOTDIR;
            break;
        }
        if (dep->de_StartCluster == srcstart) {
            err = EINVAL;
            break;
        }
        if (DETOV(dep)->v_vflag & VV_ROOT) {
            err = 0;
            break;
        }
        pc = dep->de_ParentClust;
        po = dep->de_ParentOffset;
        psc = dep->de_ParentStreamClust;
        pso = dep->de_ParentStreamOffset;
        vput(DETOV(dep));
        dep = nullptr;
    }
    if (dep)
        vput(DETOV(dep));
    return err;
}
