// Rename: the source set is removed and written again at the target's reserved run with its
// further secondaries, undone when the new set cannot be written.
#include <exfat/exfatfs_vnops.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

bool isdots(const componentname* cnp, int n) {
    return cnp->cn_namelen == static_cast<size_t>(n) && cnp->cn_nameptr[0] == '.' && (n == 1 || cnp->cn_nameptr[1] == '.');
}

int relookup(vnode* dvp, componentname* cnp, vnode** vpp) {
    componentname cn = *cnp;
    cn.cn_nameiop = RENAME;
    cn.cn_flags = ISLASTCN;
    vn_lock(dvp);
    int err = exfatfs_lookup(dvp, vpp, &cn);
    VOP_UNLOCK(dvp);
    if (err == 0 && *vpp != dvp)
        VOP_UNLOCK(*vpp);
    return err;
}

} // namespace

int exfatfs_rename(vnode* fdvp, vnode* fvp, componentname* fcnp, vnode* tdvp, vnode* tvp, componentname* tcnp) {
    int err = 0;
    std::vector<vnode*> release = {fdvp, fvp, tdvp};
    if (tvp)
        release.push_back(tvp);
    auto done = [&](int e) {
        for (vnode* vp : release)
            if (vp)
                vrele(vp);
        return e;
    };
    if (fvp->v_mount != tdvp->v_mount || (tvp && tvp->v_mount != fvp->v_mount))
        return done(EXDEV);
    if (fvp == tvp)
        return done(0);
    denode* fdp = VTODE(fdvp);
    denode* fip = VTODE(fvp);
    denode* tdp = VTODE(tdvp);
    exfatfsmount* pmp = fip->de_pmp;
    if (fip->de_crtsec > 1)
        return done(EPERM);
    const bool isdir = fvp->v_type == VDIR;
    if (isdir) {
        if (isdots(fcnp, 1) || fvp == fdvp || isdots(fcnp, 2) || isdots(tcnp, 2) || (fip->de_flag & DE_RENAME))
            return done(EINVAL);
        fip->de_flag |= DE_RENAME;
    }
    auto finish = [&](int e) {
        fip->de_flag &= ~DE_RENAME;
        return done(e);
    };
    err = exfatfs_access(fvp, VWRITE, fcnp->cn_cred);
    const bool newparent = fdvp != tdvp;
    if (isdir && newparent) {
        if (err)
            return finish(err);
        // The target directory may not lie below the source.
        vref(tdvp);
        vn_lock(tdvp);
        err = doscheckpath(fip, tdp); // releases the reference it was given
        if (err)
            return finish(err);
    }
    if (tvp) {
        denode* tip = VTODE(tvp);
        if (tvp->v_type == VDIR) {
            if (!dosdirempty(tip))
                return finish(ENOTEMPTY);
            if (!isdir)
                return finish(ENOTDIR);
        } else if (isdir) {
            return finish(EISDIR);
        }
        // Remove the target's set: its File entry lies count slots before the stored offset.
        tdp->de_fndoffset -= 32ull * tdp->de_fndcnt;
        vn_lock(tdvp);
        err = removede(tdp, tip);
        VOP_UNLOCK(tdvp);
        if (err)
            return finish(err);
        tip->de_Attributes &= static_cast<uint16_t>(~ATTR_READONLY);
        cache_purge(tvp);
    }
    // The source's set again, with its further secondaries.
    vnode* again = nullptr;
    err = relookup(fdvp, fcnp, &again);
    if (err)
        return finish(err);
    if (again != fvp) {
        vrele(again);
        // The source's entry is gone: a file has nothing left to move; a directory is damaged.
        return finish(isdir ? EIO : 0);
    }
    vrele(again);
    const uint32_t sc = fdp->de_fndcnt;
    const uint64_t srcoff = fdp->de_fndoffset - 32ull * sc;
    const uint32_t namecnt = fdp->de_fndnamecnt;
    const uint32_t n = fdp->de_fndextcnt;
    // The target's run, with room for those secondaries.
    tdp->de_fndextcnt = n;
    vnode* exists = nullptr;
    err = relookup(tdvp, tcnp, &exists);
    if (err == 0) {
        vrele(exists);
        return finish(EEXIST);
    }
    if (err != UK_EJUSTRETURN)
        return finish(err);
    // Kept apart: in one directory the source's removal below uses the same stored slot fields.
    const uint64_t tfnd = tdp->de_fndoffset;
    const uint32_t tcnt = tdp->de_fndcnt;
    std::vector<uint8_t> extra(32u * n);
    for (uint32_t k = 0; k < n; ++k) {
        buf* bp;
        uint8_t* ep;
        err = readde_clust(fdp, srcoff + 32ull * (2 + namecnt + k), &bp, &ep, nullptr);
        if (err)
            return finish(err);
        std::memcpy(extra.data() + 32 * k, ep, 32);
        brelse(bp, 0);
    }
    update_volumedirty(pmp, VOLDIRTY_RENAME, 1);
    fdp->de_fndoffset = srcoff;
    fdp->de_fndcnt = 0;
    vn_lock(fdvp);
    err = removede(fdp, fip);
    VOP_UNLOCK(fdvp);
    if (err) {
        update_volumedirty(pmp, VOLDIRTY_RENAME, 0);
        return finish(err);
    }
    tdp->de_fndoffset = tfnd;
    tdp->de_fndcnt = tcnt;
    vn_lock(tdvp);
    err = createde(fip, tdp, nullptr, tcnp, extra.data(), static_cast<int>(n));
    VOP_UNLOCK(tdvp);
    if (err) {
        fdp->de_fndoffset = srcoff;
        fdp->de_fndcnt = 0;
        vn_lock(fdvp);
        int rerr = rollback_entry(fdp, 1);
        VOP_UNLOCK(fdvp);
        if (rerr)
            std::printf("exfatfs_rename(): rollback_entry() retruns error[%d]\n", rerr);
        fip->de_refcnt = 1;
        update_volumedirty(pmp, VOLDIRTY_RENAME, 0);
        return finish(err);
    }
    update_volumedirty(pmp, VOLDIRTY_RENAME, 0);
    cache_purge(fvp);
    // The node moves to its new entries.
    const uint64_t base = tfnd - 32ull * tcnt;
    uint32_t fcn = 0, scn = 0;
    err = pcbmap(tdp, static_cast<uint32_t>(base >> pmp->pm_cnshift), nullptr, &fcn, nullptr);
    if (!err)
        err = pcbmap(tdp, static_cast<uint32_t>((base + 32) >> pmp->pm_cnshift), nullptr, &scn, nullptr);
    if (err)
        return finish(err);
    fip->de_refcnt = 1;
    fip->de_dirclust = fcn;
    fip->de_diroffset = base;
    fip->de_StreamCluster = scn;
    fip->de_StreamOffset = static_cast<uint32_t>(base + 32);
    fip->de_ParentClust = static_cast<uint32_t>(tdp->de_dirclust);
    fip->de_ParentOffset = static_cast<uint32_t>(tdp->de_diroffset);
    fip->de_ParentStreamClust = tdp->de_StreamCluster;
    fip->de_ParentStreamOffset = tdp->de_StreamOffset;
    reinsert(fip);
    return finish(0);
}
