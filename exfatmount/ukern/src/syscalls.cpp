// System calls of the host layer: descriptors over vnodes and the path operations, dispatched to
// the mounted file system's vnode operations.
#include <ukern/syscalls.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Turns calls on paths and descriptors into vnode operations and answers with zero or an error
// number. Path calls start at g_root, which uk_setroot has to set first, else they end in ENXIO.
// Those that need the parent folder go through lookup_last and give its result back with release.
// uk_open makes a File of such a result, whose vnode stays referenced but unlocked between calls;
// the descriptor calls find it through getfile and lock the vnode just around the operation.
struct File {
    vnode* vp = nullptr;
    int fflags = 0; // FREAD, FWRITE
    int oflags = 0; // the open flags
    int64_t offset = 0;
    // Apart from offset, so uk_lseek does not move a folder's listing.
    uint64_t dirpos = 0;
    uk_rastate ra; // its reads, each open file its own as in the kernel
};

vnode* g_root = nullptr;
// The index is the descriptor; an empty slot is free for the next uk_open.
std::vector<std::unique_ptr<File>> g_files;

File* getfile(int fd) {
    if (fd < 0 || static_cast<size_t>(fd) >= g_files.size())
        return nullptr;
    return g_files[static_cast<size_t>(fd)].get();
}

// The parent folder (locked, referenced) and the last name of a path.
struct Last {
    vnode* dvp = nullptr;
    vnode* vp = nullptr; // locked and referenced when found (may be dvp itself, then only referenced)
    std::string name;
    // Its cn_nameptr points into name, so a Last has to stay in place and alive while cn is used.
    componentname cn;
};

// Splits the path and looks the last name up in its parent: "/a/b//" gives parent "/a/" and name
// "b", while "/" and an empty path give the name ".". On 0 and on UK_EJUSTRETURN (the parent is
// there, the name is not) the parent stays locked and the caller has to release it; after any
// other error nothing is held.
int lookup_last(const char* path, int op, Last* l) {
    if (!g_root)
        return ENXIO;
    std::string p = path ? path : "";
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    size_t slash = p.find_last_of('/');
    std::string parent = slash == std::string::npos ? "" : p.substr(0, slash + 1);
    l->name = slash == std::string::npos ? p : p.substr(slash + 1);
    if (l->name.empty())
        l->name = ".";
    int err = namei(g_root, parent.c_str(), LOOKUP, nullptr, &l->dvp);
    if (err)
        return err;
    if (l->dvp->v_type != VDIR) {
        vput(l->dvp);
        l->dvp = nullptr;
        return ENOTDIR;
    }
    l->cn.cn_nameiop = op;
    l->cn.cn_flags = ISLASTCN | (l->name == ".." ? ISDOTDOT : 0);
    l->cn.cn_nameptr = l->name.c_str();
    l->cn.cn_namelen = l->name.size();
    err = l->dvp->v_op->vop_lookup(l->dvp, &l->vp, &l->cn);
    if (err && err != UK_EJUSTRETURN) {
        vput(l->dvp);
        l->dvp = nullptr;
    }
    return err;
}

// Releases what a lookup gave.
void release(Last* l) {
    // When both are the same folder there are two references but one lock, so the first goes by
    // vrele and the lock goes with the vput of dvp.
    if (l->vp && l->vp != l->dvp)
        vput(l->vp);
    else if (l->vp)
        vrele(l->vp);
    if (l->dvp)
        vput(l->dvp);
    l->vp = l->dvp = nullptr;
}

int path_vnode(const char* path, vnode** vpp) {
    if (!g_root)
        return ENXIO;
    return namei(g_root, path, LOOKUP, nullptr, vpp); // locked and referenced
}

// Whatever is not a folder is reported as a regular file: mode 0755 on a folder becomes 040755,
// 0644 on a file 0100644. Times are cut to whole seconds.
void fill_stat(const uk_vattr& va, uk_stat* st) {
    st->st_mode = static_cast<uint32_t>(va.va_mode) | (va.va_type == VDIR ? 0040000u : 0100000u);
    st->st_uid = static_cast<uint32_t>(va.va_uid);
    st->st_gid = static_cast<uint32_t>(va.va_gid);
    st->st_size = va.va_size;
    st->st_blksize = static_cast<uint32_t>(va.va_blocksize);
    st->st_atime_s = va.va_atime.tv_sec;
    st->st_mtime_s = va.va_mtime.tv_sec;
    st->st_ctime_s = va.va_ctime.tv_sec;
    st->st_birthtime_s = va.va_birthtime.tv_sec;
}

// The caller fills in just the attributes to change; the others go to vop_setattr with the
// defaults of uk_vattr.
int setattr_path(const char* path, const uk_vattr& va) {
    vnode* vp;
    int err = path_vnode(path, &vp);
    if (err)
        return err;
    err = vp->v_op->vop_setattr(vp, &va, nullptr);
    vput(vp);
    return err;
}

} // namespace

void uk_setroot(vnode* root) {
    // The old root is released before the new one is referenced, so the caller needs a reference
    // of its own, above all when setting the same root again.
    uk_clearroot();
    vref(root);
    g_root = root;
}

void uk_clearroot() {
    if (g_root)
        vrele(g_root);
    g_root = nullptr;
}

int uk_open(const char* path, int flags, uint32_t mode, int* fd) {
    *fd = -1;
    // The access mode is a number, not a set of bits: 0 reads, 1 writes, 2 does both.
    int acc = flags & 3;
    int fflags = (acc != 1 ? FREAD : 0) | (acc != 0 ? FWRITE : 0);
    Last l;
    int err = lookup_last(path, (flags & O_CREAT_K) ? CREATE : LOOKUP, &l);
    bool created = false;
    if (err == UK_EJUSTRETURN) {
        if (!(flags & O_CREAT_K)) {
            release(&l);
            return ENOENT;
        }
        err = l.dvp->v_op->vop_create(l.dvp, &l.vp, &l.cn, mode);
        if (err) {
            // After a failed create only the parent is left to release.
            l.vp = nullptr;
            release(&l);
            return err;
        }
        created = true;
    } else if (err) {
        return err;
    } else if ((flags & O_CREAT_K) && (flags & O_EXCL_K)) {
        release(&l);
        return EEXIST;
    }
    // Taken out of l, since vp outlives the lookup: past the next step it is the one vnode still
    // locked, and each error return below has to put it.
    vnode* vp = l.vp;
    l.vp = nullptr;
    if (vp == l.dvp)
        vrele(vp); // the folder itself: one reference stays, with the lock already held
    else
        vput(l.dvp);
    if ((fflags & FWRITE) && vp->v_type == VDIR) {
        vput(vp);
        return EISDIR;
    }
    if ((fflags & FWRITE) && vp->v_mount && (vp->v_mount->mnt_flag & UK_MNT_RDONLY)) {
        vput(vp);
        return EROFS;
    }
    // A file just created has nothing to cut off. The truncation comes before vop_open, so it
    // stands even if the open then fails.
    if ((flags & O_TRUNC_K) && (fflags & FWRITE) && !created) {
        uk_vattr va;
        va.va_size = 0;
        err = vp->v_op->vop_setattr(vp, &va, nullptr);
        if (err) {
            vput(vp);
            return err;
        }
    }
    err = vp->v_op->vop_open(vp, fflags | (created ? O_CREAT_K : 0));
    // Only the lock goes; the reference passes to the File, or is dropped if the open failed.
    VOP_UNLOCK(vp);
    if (err) {
        vrele(vp);
        return err;
    }
    auto f = std::make_unique<File>();
    f->vp = vp;
    f->fflags = fflags;
    f->oflags = flags;
    // The lowest free descriptor is taken: with 0 and 2 open, the next is 1.
    size_t slot = 0;
    while (slot < g_files.size() && g_files[slot])
        ++slot;
    if (slot == g_files.size())
        g_files.emplace_back();
    g_files[slot] = std::move(f);
    *fd = static_cast<int>(slot);
    return 0;
}

int uk_close(int fd) {
    File* f = getfile(fd);
    if (!f)
        return EBADF;
    vn_lock(f->vp);
    int err = f->vp->v_op->vop_close(f->vp, f->fflags);
    VOP_UNLOCK(f->vp);
    vrele(f->vp);
    // The descriptor is gone even when vop_close reports an error. The slot is emptied last, as f
    // points into it.
    g_files[static_cast<size_t>(fd)].reset();
    return err;
}

int uk_read(int fd, void* buf, size_t len, size_t* done) {
    *done = 0;
    File* f = getfile(fd);
    if (!f || !(f->fflags & FREAD))
        return EBADF;
    uk_uio u;
    u.buf = static_cast<uint8_t*>(buf);
    u.resid = len;
    u.offset = f->offset;
    u.ra = &f->ra;
    vn_lock(f->vp);
    int err = f->vp->v_op->vop_read(f->vp, &u, (f->oflags & O_SYNC_K) ? IO_SYNC | IO_DSYNC : 0);
    VOP_UNLOCK(f->vp);
    *done = len - u.resid;
    // The count and the offset are taken over on an error too, so bytes moved before it are
    // accounted for: 40 left of 100 makes *done 60.
    f->offset = u.offset;
    return err;
}

int uk_write(int fd, const void* buf, size_t len, size_t* done) {
    *done = 0;
    File* f = getfile(fd);
    if (!f || !(f->fflags & FWRITE))
        return EBADF;
    uk_uio u;
    // uk_uio serves reads as well and so holds a pointer to writable memory.
    u.buf = static_cast<uint8_t*>(const_cast<void*>(buf));
    u.resid = len;
    u.offset = f->offset;
    int ioflag = ((f->oflags & O_APPEND_K) ? IO_APPEND : 0) | ((f->oflags & O_SYNC_K) ? IO_SYNC | IO_DSYNC : 0);
    vn_lock(f->vp);
    int err = f->vp->v_op->vop_write(f->vp, &u, ioflag);
    VOP_UNLOCK(f->vp);
    *done = len - u.resid;
    // Taken from the operation rather than added up here, so the descriptor follows wherever the
    // write, an appending one included, left u.offset.
    f->offset = u.offset;
    return err;
}

int uk_lseek(int fd, int64_t offset, int whence, int64_t* result) {
    File* f = getfile(fd);
    if (!f)
        return EBADF;
    int64_t base = 0;
    if (whence == 1) {
        base = f->offset;
    } else if (whence == 2) {
        uk_vattr va;
        vn_lock(f->vp);
        int err = f->vp->v_op->vop_getattr(f->vp, &va);
        VOP_UNLOCK(f->vp);
        if (err)
            return err;
        base = static_cast<int64_t>(va.va_size);
    } else if (whence != 0) {
        return EINVAL;
    }
    // With a size of 1000, whence 2 and offset -100 lead to 900. A place past the end is accepted;
    // one before the start is refused and the old offset stays.
    if (base + offset < 0)
        return EINVAL;
    f->offset = base + offset;
    if (result)
        *result = f->offset;
    return 0;
}

int uk_fsync(int fd, int flags) {
    File* f = getfile(fd);
    if (!f)
        return EBADF;
    vn_lock(f->vp);
    int err = f->vp->v_op->vop_fsyncflags(f->vp, flags);
    VOP_UNLOCK(f->vp);
    return err;
}

int uk_ftruncate(int fd, uint64_t length) {
    File* f = getfile(fd);
    // An open descriptor without write access gives EINVAL, an unknown one EBADF.
    if (!f || !(f->fflags & FWRITE))
        return f ? EINVAL : EBADF;
    uk_vattr va;
    va.va_size = length;
    vn_lock(f->vp);
    int err = f->vp->v_op->vop_setattr(f->vp, &va, nullptr);
    VOP_UNLOCK(f->vp);
    return err;
}

int uk_truncate(const char* path, uint64_t length) {
    uk_vattr va;
    va.va_size = length;
    return setattr_path(path, va);
}

int uk_chmod(const char* path, uint32_t mode) {
    uk_vattr va;
    // Drops the file type bits, so a mode taken from a stat result can be passed: 0100644 becomes
    // 0644.
    va.va_mode = mode & 07777;
    return setattr_path(path, va);
}

int uk_utimes(const char* path, int64_t atime_s, int64_t mtime_s) {
    uk_vattr va;
    va.va_atime = {static_cast<time_t>(atime_s), 0};
    va.va_mtime = {static_cast<time_t>(mtime_s), 0};
    return setattr_path(path, va);
}

int uk_mkdir(const char* path, uint32_t mode) {
    Last l;
    int err = lookup_last(path, CREATE, &l);
    if (err == 0) {
        release(&l);
        return EEXIST;
    }
    if (err != UK_EJUSTRETURN)
        return err;
    vnode* vp = nullptr;
    err = l.dvp->v_op->vop_mkdir(l.dvp, &vp, &l.cn, mode);
    // The new folder comes back locked and referenced, and no descriptor keeps it. It is not
    // stored in l, so release sees just the parent.
    if (!err)
        vput(vp);
    release(&l);
    return err;
}

static int remove_common(const char* path, bool dir) {
    Last l;
    int err = lookup_last(path, DELETE, &l);
    if (err == UK_EJUSTRETURN) {
        release(&l);
        return ENOENT;
    }
    if (err)
        return err;
    // The path names the looked-up folder itself, as "/" or "." does, so there is no separate
    // parent to remove it from.
    if (l.vp == l.dvp) {
        release(&l);
        return EINVAL;
    }
    if (dir && l.vp->v_type != VDIR)
        err = ENOTDIR;
    else
        err = dir ? l.dvp->v_op->vop_rmdir(l.dvp, l.vp, &l.cn) : l.dvp->v_op->vop_remove(l.dvp, l.vp, &l.cn);
    release(&l);
    return err;
}

int uk_rmdir(const char* path) { return remove_common(path, true); }
int uk_unlink(const char* path) { return remove_common(path, false); }

int uk_rename(const char* from, const char* to) {
    Last f;
    int err = lookup_last(from, RENAME, &f);
    if (err == UK_EJUSTRETURN) {
        release(&f);
        return ENOENT;
    }
    if (err)
        return err;
    vnode* fdvp = f.dvp;
    vnode* fvp = f.vp;
    // The source's locks are dropped before the target is looked up, because both may lie in the
    // same folder and the second lookup would then wait for a lock held here. The references stay
    // and keep the vnodes alive.
    if (fvp != fdvp)
        VOP_UNLOCK(fvp);
    VOP_UNLOCK(fdvp);
    Last t;
    err = lookup_last(to, RENAME, &t);
    if (err && err != UK_EJUSTRETURN) {
        vrele(fvp);
        vrele(fdvp);
        return err;
    }
    // A null tvp tells vop_rename that the target name is still free.
    vnode* tvp = err == 0 ? t.vp : nullptr;
    if (tvp && tvp != t.dvp)
        VOP_UNLOCK(tvp);
    VOP_UNLOCK(t.dvp);
    componentname fcn = f.cn, tcn = t.cn;
    fcn.cn_nameptr = f.name.c_str();
    tcn.cn_nameptr = t.name.c_str();
    // All vnodes go in referenced but unlocked, and nothing is released afterwards: vop_rename has
    // to take over the references, whether it succeeds or fails.
    return fdvp->v_op->vop_rename(fdvp, fvp, &fcn, t.dvp, tvp, &tcn);
}

int uk_stat_path(const char* path, uk_stat* st) {
    vnode* vp;
    int err = path_vnode(path, &vp);
    if (err)
        return err;
    uk_vattr va;
    err = vp->v_op->vop_getattr(vp, &va);
    vput(vp);
    if (!err)
        fill_stat(va, st);
    return err;
}

int uk_fstat(int fd, uk_stat* st) {
    File* f = getfile(fd);
    if (!f)
        return EBADF;
    uk_vattr va;
    vn_lock(f->vp);
    int err = f->vp->v_op->vop_getattr(f->vp, &va);
    VOP_UNLOCK(f->vp);
    if (!err)
        fill_stat(va, st);
    return err;
}

int uk_getdents(int fd, void* buf, size_t len, size_t* done) {
    *done = 0;
    File* f = getfile(fd);
    if (!f)
        return EBADF;
    uk_dirread r;
    r.buf = static_cast<uint8_t*>(buf);
    r.resid = len;
    r.offset = f->dirpos;
    int eof = 0;
    vn_lock(f->vp);
    int err = f->vp->v_op->vop_readdir(f->vp, &r, &eof);
    VOP_UNLOCK(f->vp);
    // On an error the position stays, so the next call reads the same entries again. The eof mark
    // is not passed on.
    if (!err) {
        *done = r.filled;
        f->dirpos = r.offset;
    }
    return err;
}

int uk_ioctl(int fd, unsigned long command, void* data) {
    File* f = getfile(fd);
    if (!f)
        return EBADF;
    vn_lock(f->vp);
    int err = f->vp->v_op->vop_ioctl(f->vp, command, data);
    VOP_UNLOCK(f->vp);
    return err;
}
