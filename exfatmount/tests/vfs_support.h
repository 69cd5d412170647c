// A volume mounted through the module's volume operations, with helpers for lookups and entry sets.
#pragma once

#include "exfat_test_support.h"

#include <exfat/exfatfs_vnops.h>

#include <cstring>

namespace exfattest {

// The initialiser of a function-local static runs once per process, so any number of mounts can
// call this; a second MODULE_CMD_INIT would return EEXIST.
inline void registerModule() {
    static bool done = [] {
        exfatfs_modcmd(MODULE_CMD_INIT);
        return true;
    }();
    (void)done;
}

// The constructor reports failure through err instead of throwing, so check err before using root
// or pmp(). While mounted, the object holds one unlocked reference on the root, which unmount()
// gives back.
struct VfsMount {
    uk_mount* mp = nullptr;
    vnode* root = nullptr;
    int err = 0;
    VfsMount(const std::string& path, exfatfs_args args, int flags = 0) {
        registerModule();
        args.fspec = path.c_str();
        ukern_register_blkdev(path);
        err = uk_domount("exfat", "/mnt", flags, &args, sizeof args, nullptr, &mp);
        if (err)
            return;
        err = exfatfs_root(mp, &root);
        // The root comes back locked. Dropping the lock but keeping the reference lets the helpers
        // below lock it themselves.
        if (!err)
            VOP_UNLOCK(root);
    }
    ~VfsMount() { unmount(); }
    exfatfsmount* pmp() const { return VFSTOMSDOSFS(mp); }
    // Drops the root reference before the sync and the dismount. A sync error wins over a dismount
    // error, and a second call returns 0 because mp is cleared. The destructor discards the
    // result, so a test that cares calls this itself.
    int unmount() {
        if (!mp)
            return 0;
        if (root)
            vrele(root);
        root = nullptr;
        int e = exfatfs_sync(mp, MNT_WAIT, nullptr);
        int u = uk_dounmount(mp, 0);
        mp = nullptr;
        return e ? e : u;
    }
    // Looks a path up; the node comes back referenced and unlocked (nullptr on failure).
    vnode* lookup(const std::string& path, int* errp = nullptr, int op = LOOKUP) {
        vnode* vp = nullptr;
        int e = namei(root, path.c_str(), op, nullptr, &vp);
        if (errp)
            *errp = e;
        if (e)
            return nullptr;
        VOP_UNLOCK(vp);
        return vp;
    }
    // Looks name up in the directory dvp (locked meanwhile) with the given operation.
    int lookupIn(vnode* dvp, const std::string& name, int op, vnode** vpp) {
        componentname cn;
        cn.cn_nameiop = op;
        cn.cn_flags = ISLASTCN;
        cn.cn_nameptr = name.c_str();
        cn.cn_namelen = name.size();
        vn_lock(dvp);
        int e = exfatfs_lookup(dvp, vpp, &cn);
        VOP_UNLOCK(dvp);
        // A lookup can yield dvp itself, whose lock is already gone after the line above; a second
        // unlock would be unbalanced.
        if (e == 0 && *vpp != dvp)
            VOP_UNLOCK(*vpp);
        return e;
    }
    // Creates a file (or, with attrs 0x10 and clusters, a directory) named name in dvp.
    int create(vnode* dvp, const std::string& name, vnode** vpp = nullptr, uint16_t attrs = ATTR_ARCHIVE,
               uint32_t clusters = 0) {
        vnode* found = nullptr;
        // Besides testing for the name, a CREATE lookup leaves the free slots it found in dvp's
        // de_fnd fields, where createde picks them up. No other lookup in dvp may come between the
        // two. UK_EJUSTRETURN is the success case here: the name is free.
        int e = lookupIn(dvp, name, CREATE, &found);
        if (e == 0) {
            vrele(found);
            return EEXIST;
        }
        if (e != UK_EJUSTRETURN)
            return e;
        denode tmpl;
        tmpl.de_pmp = pmp();
        tmpl.de_CreateTimestamp = tmpl.de_LastModifiedTimestamp = tmpl.de_LastAccessedTimestamp = 0x5A210000;
        tmpl.de_CreateUtcOffset = tmpl.de_LastModifiedUtcOffset = tmpl.de_LastAccessedUtcOffset = 0x80;
        tmpl.de_GeneralSecondaryFlags = EXFAT_SEC_ALLOCPOSSIBLE;
        if (clusters) {
            e = extendfile(&tmpl, clusters, nullptr, nullptr, 0);
            if (e)
                return e;
            // A directory's clusters start empty.
            for (uint32_t c = 0; c < clusters; ++c) {
                // getblk does not read the block, so the whole buffer must be filled before it is
                // written.
                buf* bp = getblk(pmp()->pm_devvp, cntobn(pmp(), tmpl.de_StartCluster + c),
                                 static_cast<uint32_t>(pmp()->pm_bpcluster));
                std::memset(bp->b_data, 0, bp->b_bcount);
                bwrite(bp);
            }
            tmpl.de_DataLength = tmpl.de_ValidDataLength = static_cast<uint64_t>(clusters) * pmp()->pm_bpcluster;
        }
        tmpl.de_Attributes = attrs;
        componentname cn;
        cn.cn_nameiop = CREATE;
        cn.cn_flags = ISLASTCN;
        cn.cn_nameptr = name.c_str();
        cn.cn_namelen = name.size();
        denode* dep = nullptr;
        vn_lock(dvp);
        e = createde(&tmpl, VTODE(dvp), vpp ? &dep : nullptr, &cn);
        VOP_UNLOCK(dvp);
        if (!e && vpp) {
            // The caller gets the new node referenced but unlocked, and must vrele it.
            VOP_UNLOCK(DETOV(dep));
            *vpp = DETOV(dep);
        }
        return e;
    }
    int remove(vnode* dvp, const std::string& name) {
        vnode* vp = nullptr;
        int e = lookupIn(dvp, name, DELETE, &vp);
        if (e)
            return e;
        vn_lock(dvp);
        e = removede(VTODE(dvp), VTODE(vp));
        VOP_UNLOCK(dvp);
        // If this was the last reference, the removed file's clusters are freed here.
        vrele(vp);
        return e;
    }
};

inline exfatfs_args vfsArgs(uint32_t extraFlags = 0) {
    exfatfs_args a = defaultArgs();
    a.flags |= MSDOSFSMNT_VERSIONED | extraFlags;
    return a;
}

} // namespace exfattest
