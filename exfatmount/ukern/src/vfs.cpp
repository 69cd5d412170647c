// Vnodes, mounts, the file-system table, sysctl nodes and path lookup of the host layer.
#include <ukern/vfs.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

// One mutex guards all three tables. It is not recursive, and vfs_attach and vfs_detach hold it
// while they run the file system's vfs_init and vfs_done, so those callbacks must not call a
// function here that takes it.
std::mutex g_vfslock;
std::vector<const uk_vfsops*> g_vfs;
std::set<std::string> g_blkdevs;
std::map<std::string, int> g_sysctl;

} // namespace

// The new vnode carries one reference, which belongs to the caller. With a null mp it joins no
// mount's list, and freevnode then has nothing to unlink.
vnode* getnewvnode(uk_mount* mp, const uk_vnodeops* ops) {
    auto* vp = new vnode;
    vp->v_mount = mp;
    vp->v_op = ops;
    vp->v_usecount = 1;
    if (mp) {
        std::lock_guard<std::mutex> g(mp->mnt_lock);
        // The position is kept so that freevnode can erase the entry without a search; it must
        // stay valid while other vnodes come and go.
        vp->v_mntpos = mp->mnt_vnodes.insert(mp->mnt_vnodes.end(), vp);
    }
    return vp;
}

// Not recursive: a thread that already holds the lock would wait here for itself.
void vn_lock(vnode* vp) {
    std::unique_lock<std::mutex> g(vp->v_lockm);
    vp->v_lockcv.wait(g, [&] { return !vp->v_locked; });
    vp->v_locked = true;
    vp->v_owner = std::this_thread::get_id();
}

void VOP_UNLOCK(vnode* vp) {
    std::lock_guard<std::mutex> g(vp->v_lockm);
    vp->v_locked = false;
    vp->v_owner = std::thread::id();
    vp->v_lockcv.notify_all();
}

// True only when the calling thread is the holder; a lock held by another thread reads as false.
bool VOP_ISLOCKED(vnode* vp) {
    std::lock_guard<std::mutex> g(vp->v_lockm);
    return vp->v_locked && vp->v_owner == std::this_thread::get_id();
}

void vref(vnode* vp) { vp->v_usecount.fetch_add(1); }

static void freevnode(vnode* vp) {
    if (vp->v_mount) {
        std::lock_guard<std::mutex> g(vp->v_mount->mnt_lock);
        vp->v_mount->mnt_vnodes.erase(vp->v_mntpos);
    }
    delete vp;
}

void vrecycle(vnode* vp) {
    // Set before the reclaim, so that vget answers ENOENT from here on.
    vp->v_cleaning = true;
    if (vp->v_op && vp->v_op->vop_reclaim)
        vp->v_op->vop_reclaim(vp);
    freevnode(vp);
}

void vrele(vnode* vp) {
    // fetch_sub gives the count before the drop: 1 means this was the last reference, while 3
    // leaves two holders and nothing to do.
    if (vp->v_usecount.fetch_sub(1) != 1)
        return;
    bool recycle = false;
    // vop_inactive runs with the vnode locked, whether or not the caller had locked it. A caller's
    // own lock survives the call unless the vnode is to be recycled.
    bool locked = VOP_ISLOCKED(vp);
    if (!locked)
        vn_lock(vp);
    if (vp->v_op && vp->v_op->vop_inactive)
        vp->v_op->vop_inactive(vp, &recycle);
    if (!locked || recycle)
        VOP_UNLOCK(vp);
    // Without a recycle request the vnode stays on its mount's list with count 0, where vget can
    // take it up again.
    if (recycle && vp->v_usecount.load() == 0)
        vrecycle(vp);
}

void vput(vnode* vp) {
    // Unlocked first, because vrele may free the vnode.
    VOP_UNLOCK(vp);
    vrele(vp);
}

int vget(vnode* vp, bool lock) {
    if (vp->v_cleaning)
        return ENOENT;
    vp->v_usecount.fetch_add(1);
    if (lock)
        vn_lock(vp);
    return 0;
}

int vflush(uk_mount* mp, vnode* skipvp, bool force) {
    std::vector<vnode*> list;
    {
        // Works on a copy: freevnode takes mnt_lock and erases from this list for each vnode
        // recycled below.
        std::lock_guard<std::mutex> g(mp->mnt_lock);
        list.assign(mp->mnt_vnodes.begin(), mp->mnt_vnodes.end());
    }
    // All vnodes are checked before the first is recycled, so EBUSY leaves the mount's vnodes
    // untouched.
    for (vnode* vp : list)
        if (vp != skipvp && vp->v_usecount.load() > 0 && !force)
            return EBUSY;
    for (vnode* vp : list) {
        if (vp == skipvp)
            continue;
        if (vp->v_usecount.load() > 0) {
            // Forced: the file system lets go of a vnode still in use.
            vp->v_usecount = 0;
        }
        vrecycle(vp);
    }
    return 0;
}

int vfs_attach(const uk_vfsops* ops) {
    std::lock_guard<std::mutex> g(g_vfslock);
    // Names are compared as text, so a second table under a taken name is refused. Only the
    // pointer is stored: ops must outlive its registration.
    for (auto* o : g_vfs)
        if (std::string(o->vfs_name) == ops->vfs_name)
            return EEXIST;
    g_vfs.push_back(ops);
    if (ops->vfs_init)
        ops->vfs_init();
    return 0;
}

int vfs_detach(const uk_vfsops* ops) {
    std::lock_guard<std::mutex> g(g_vfslock);
    // Matched by address, unlike vfs_attach: another table with the same name gives ESRCH.
    auto it = std::find(g_vfs.begin(), g_vfs.end(), ops);
    if (it == g_vfs.end())
        return ESRCH;
    g_vfs.erase(it);
    if (ops->vfs_done)
        ops->vfs_done();
    return 0;
}

const uk_vfsops* vfs_getopsbyname(const char* name) {
    std::lock_guard<std::mutex> g(g_vfslock);
    for (auto* o : g_vfs)
        if (std::string(o->vfs_name) == name)
            return o;
    return nullptr;
}

int uk_domount(const char* fstype, const char* path, int flags, void* data, size_t len, const ucred* cred,
               uk_mount** mpp) {
    *mpp = nullptr;
    const uk_vfsops* ops = vfs_getopsbyname(fstype);
    if (!ops)
        return ENOENT;
    auto* mp = new uk_mount;
    mp->mnt_op = ops;
    mp->mnt_flag = flags;
    mp->mnt_cred = cred;
    // vfs_mount gets a copy of the length to write to; the caller never sees a change.
    size_t l = len;
    int err = ops->vfs_mount(mp, path, data, &l);
    // The credentials are lent for the mount call only.
    mp->mnt_cred = nullptr;
    if (err) {
        // vfs_unmount is not run here, so a failing vfs_mount must itself release what it set up.
        delete mp;
        return err;
    }
    *mpp = mp;
    return 0;
}

// The return value alone does not tell whether mp survives: EIO with mnt_data null deletes it,
// EBUSY with mnt_data set keeps it. stillMounted tells the two apart.
int uk_dounmount(uk_mount* mp, int flags, bool* stillMounted) {
    int err = mp->mnt_op->vfs_unmount(mp, flags);
    // A file system that refused keeps its record; one that tore its record down is gone whatever it
    // reports (a device that failed its last writes at close).
    bool const kept = err != 0 && mp->mnt_data != nullptr;
    if (stillMounted)
        *stillMounted = kept;
    if (!kept)
        delete mp;
    return err;
}

void ukern_register_blkdev(const std::string& path) {
    std::lock_guard<std::mutex> g(g_vfslock);
    g_blkdevs.insert(path);
}
void ukern_deregister_blkdev(const std::string& path) {
    std::lock_guard<std::mutex> g(g_vfslock);
    g_blkdevs.erase(path);
}
bool ukern_is_blkdev(const std::string& path) {
    std::lock_guard<std::mutex> g(g_vfslock);
    return g_blkdevs.count(path) != 0;
}

int ukern_sysctl_create(const std::string& path, int number) {
    std::lock_guard<std::mutex> g(g_vfslock);
    g_sysctl[path] = number;
    return 0;
}
int ukern_sysctl_destroy(const std::string& path) {
    std::lock_guard<std::mutex> g(g_vfslock);
    return g_sysctl.erase(path) ? 0 : ENOENT;
}
int ukern_sysctl_number(const std::string& path) {
    std::lock_guard<std::mutex> g(g_vfslock);
    auto it = g_sysctl.find(path);
    return it == g_sysctl.end() ? -1 : it->second;
}

// On success *vpp is referenced and locked, for the caller to vput; on an error it is null and no
// vnode stays held. A null or empty path, or one of slashes only, gives rootvp itself.
int namei(vnode* rootvp, const char* path, int nameiop, const ucred* cred, vnode** vpp) {
    *vpp = nullptr;
    std::string p = path ? path : "";
    vnode* dvp = rootvp;
    vref(dvp);
    vn_lock(dvp);
    size_t pos = 0;
    while (pos < p.size() && p[pos] == '/')
        ++pos;
    if (pos >= p.size()) {
        *vpp = dvp;
        return 0;
    }
    for (;;) {
        size_t end = p.find('/', pos);
        std::string comp = p.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        // Skipping the slashes here finds the last component despite trailing ones: in "/a//b/",
        // "a" ends at 2 and next is 4; "b" ends at 5 and next is 6, the size, so it is last.
        size_t next = end == std::string::npos ? p.size() : end;
        while (next < p.size() && p[next] == '/')
            ++next;
        bool last = next >= p.size();
        componentname cn;
        // Only the last component carries the caller's operation; the directories before it are
        // plainly looked up.
        cn.cn_nameiop = last ? nameiop : LOOKUP;
        cn.cn_flags = (last ? ISLASTCN : 0) | MAKEENTRY | (comp == ".." ? ISDOTDOT : 0);
        cn.cn_nameptr = comp.c_str();
        cn.cn_namelen = comp.size();
        cn.cn_cred = cred;
        if (dvp->v_type != VDIR) {
            vput(dvp);
            return ENOTDIR;
        }
        vnode* vp = nullptr;
        // dvp stays locked across the lookup, which must return vp referenced and locked, as the
        // next turn or the caller takes it over.
        int err = dvp->v_op->vop_lookup(dvp, &vp, &cn);
        if (err) {
            vput(dvp);
            return err;
        }
        if (vp == dvp)
            vrele(dvp); // "." gave the directory again with its own reference
        else
            vput(dvp);
        dvp = vp;
        if (last) {
            *vpp = dvp;
            return 0;
        }
        pos = next;
    }
}
