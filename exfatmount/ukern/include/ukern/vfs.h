// The host layer's file-system frame: vnodes (lock, references, recycling), mounts, the table of
// registered file systems, path lookup (namei) and the kernel-library records a file system module
// fills (statistics, file handles, directory entries). One caller at a time per volume, as the
// daemon's global lock provides; the vnode lock and reference counts are still real.
#pragma once

#include <ukern/ukern.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <ctime>

enum vtype { VNON = 0, VREG = 1, VDIR = 2, VBLK = 3 };

struct vnode;
struct uk_mount;

struct ucred {
    uint32_t cr_uid = 0;
    uint32_t cr_gid = 0;
};
inline bool uk_superuser(const ucred* c) { return !c || c->cr_uid == 0; }

// Access modes asked of VOP_ACCESS.
enum { VEXEC = 0100, VWRITE = 0200, VREAD = 0400 };

// Path-component record of a lookup.
enum { LOOKUP = 0, CREATE = 1, DELETE = 2, RENAME = 3 };
enum { ISLASTCN = 0x8000, MAKEENTRY = 0x4000, ISDOTDOT = 0x2000 };
struct componentname {
    int cn_nameiop = LOOKUP;
    int cn_flags = 0;
    const char* cn_nameptr = nullptr;
    size_t cn_namelen = 0;
    const ucred* cn_cred = nullptr;
};

// The vnode operations the host layer calls; a module fills one table per file system.
// How the reads of one open file went, for a read-ahead that follows a sequential stream and keeps
// out of the way of random reads (the file system reads and changes it).
struct uk_rastate {
    bool any = false;   // a read came
    uint64_t prev = 0;  // where the last read ended
    uint64_t start = 0; // the window last asked ahead: [start, start + size)
    uint64_t size = 0;  // 0: none
    uint64_t mark = 0;  // a read that reaches past here asks for the next window
};

// A read or write request on the caller's buffer, and the read state of the open file it came
// through (none: the file system keeps one of its own for the file).
struct uk_uio {
    uint8_t* buf = nullptr;
    size_t resid = 0;
    int64_t offset = 0;
    uk_rastate* ra = nullptr;
};
enum { IO_APPEND = 0x02, IO_SYNC = 0x04, IO_DSYNC = 0x10 };
// Kernel open flags (the daemon's file interface maps the host's to these).
enum { FREAD = 0x01, FWRITE = 0x02, O_NONBLOCK_K = 0x04, O_APPEND_K = 0x08, O_SYNC_K = 0x80, O_CREAT_K = 0x200,
       O_TRUNC_K = 0x400, O_EXCL_K = 0x800 };
enum { MNT_NOATIME = 0x4000000 };
enum { FSYNC_WAIT = 0x01, FSYNC_DATAONLY = 0x02, FSYNC_CACHE = 0x100 };
// A directory read request: the caller's buffer, its room, and the directory offset. Records:
// 64-bit file number, 16-bit record length, 16-bit name length, 8-bit type, the name and its NUL,
// padded to the record length.
struct uk_dirread {
    uint8_t* buf = nullptr;
    size_t resid = 0;
    uint64_t offset = 0;
    size_t filled = 0;
};
enum { DT_DIR = 4, DT_REG = 8 };

struct uk_vattr;
struct uk_flock;
struct uk_vnodeops {
    int (*vop_lookup)(vnode* dvp, vnode** vpp, componentname* cnp);
    int (*vop_access)(vnode* vp, int mode, const ucred* cred);
    int (*vop_inactive)(vnode* vp, bool* recycle); // called locked, at the last reference
    int (*vop_reclaim)(vnode* vp);
    int (*vop_fsync)(vnode* vp, bool wait);
    // The system calls' operations; the vnodes named are locked as each says.
    int (*vop_create)(vnode* dvp, vnode** vpp, componentname* cnp, uint32_t mode); // dvp locked; *vpp locked
    int (*vop_mkdir)(vnode* dvp, vnode** vpp, componentname* cnp, uint32_t mode);  // likewise
    int (*vop_remove)(vnode* dvp, vnode* vp, componentname* cnp);                  // dvp locked
    int (*vop_rmdir)(vnode* dvp, vnode* vp, componentname* cnp);                   // dvp locked
    // Every vnode referenced and unlocked; all released by the call.
    int (*vop_rename)(vnode* fdvp, vnode* fvp, componentname* fcnp, vnode* tdvp, vnode* tvp, componentname* tcnp);
    int (*vop_open)(vnode* vp, int mode);          // vp locked, as the rest below
    int (*vop_close)(vnode* vp, int mode);
    int (*vop_read)(vnode* vp, uk_uio* uio, int ioflag);
    int (*vop_write)(vnode* vp, uk_uio* uio, int ioflag);
    int (*vop_getattr)(vnode* vp, uk_vattr* vap);
    int (*vop_setattr)(vnode* vp, const uk_vattr* vap, const ucred* cred);
    int (*vop_ioctl)(vnode* vp, unsigned long command, void* data);
    int (*vop_readdir)(vnode* vp, uk_dirread* req, int* eofflag);
    int (*vop_fsyncflags)(vnode* vp, int flags);
    // Advisory locks (op of lockf.h) for owner; vp unlocked.
    int (*vop_advlock)(vnode* vp, const void* owner, int op, uk_flock* fl, int flags);
    // A file's cluster to its device block (512-byte units) and the run of blocks after it.
    int (*vop_bmap)(vnode* vp, uint64_t bn, ukdev** devp, int64_t* bnp, int* runp);
    // Moves a file buffer (b_lblkno in the file) to or from the medium.
    int (*vop_strategy)(vnode* vp, buf* bp);
};

enum : uint32_t { VV_ROOT = 0x01 };

struct vnode {
    vtype v_type = VNON;
    uint32_t v_vflag = 0;
    std::atomic<int> v_usecount{0};
    std::atomic<bool> v_cleaning{false};
    void* v_data = nullptr;
    uk_mount* v_mount = nullptr;
    const uk_vnodeops* v_op = nullptr;
    uint64_t v_size = 0;
    // Its place in the mount's list of vnodes, so that leaving it does not walk the list.
    std::list<vnode*>::iterator v_mntpos;
    // the vnode lock: exclusive, owned by one thread
    std::mutex v_lockm;
    std::condition_variable v_lockcv;
    std::thread::id v_owner;
    bool v_locked = false;
};

// Vnode life: a new vnode has one reference and is unlocked.
vnode* getnewvnode(uk_mount* mp, const uk_vnodeops* ops);
void vref(vnode* vp);
// Drops a reference; at the last one the file system's inactive runs (with the vnode locked) and,
// when it asks for it, the vnode is reclaimed and freed.
void vrele(vnode* vp);
void vput(vnode* vp); // unlock and release
void vn_lock(vnode* vp);
void VOP_UNLOCK(vnode* vp);
bool VOP_ISLOCKED(vnode* vp);
// Takes a reference on a cached vnode; fails (ENOENT) when it is being reclaimed.
int vget(vnode* vp, bool lock);
// Reclaims an unreferenced vnode now (its file system's reclaim, then freed).
void vrecycle(vnode* vp);

// Attributes of a vnode (getattr, setattr); VNOVAL marks a field not given.
constexpr uint64_t VNOVAL = ~0ull;
enum : uint32_t { UF_ARCHIVE = 0x0800 };
enum : uint32_t { VA_UTIMES_NULL = 0x01 };
struct uk_vattr {
    uint64_t va_type = VNOVAL;
    uint64_t va_mode = VNOVAL;
    uint64_t va_nlink = VNOVAL;
    uint64_t va_uid = VNOVAL;
    uint64_t va_gid = VNOVAL;
    uint64_t va_fsid = VNOVAL;
    uint64_t va_fileid = VNOVAL;
    uint64_t va_size = VNOVAL;
    uint64_t va_blocksize = VNOVAL;
    timespec va_atime{-1, -1};
    timespec va_mtime{-1, -1};
    timespec va_ctime{-1, -1};
    timespec va_birthtime{-1, -1};
    uint64_t va_gen = VNOVAL;
    uint64_t va_flags = VNOVAL;
    uint64_t va_rdev = VNOVAL;
    uint64_t va_bytes = VNOVAL;
    uint32_t va_vaflags = 0;
};
inline bool va_timeset(const timespec& t) { return t.tv_sec != -1 || t.tv_nsec != -1; }

// Registered file systems.
struct uk_statvfs {
    uint64_t f_bsize = 0, f_frsize = 0, f_iosize = 0;
    uint64_t f_blocks = 0, f_bfree = 0, f_bavail = 0, f_bresvd = 0;
    uint64_t f_namemax = 0;
    uint32_t f_fsid = 0;
    std::string f_mntonname, f_mntfromname, f_fstypename;
};
struct uk_fid {
    uint16_t fid_len;
    uint16_t fid_reserved;
    uint8_t fid_data[64];
};

// Kernel mount flags beyond those of exfatfs.h.
constexpr int UK_MNT_RDONLY = 0x01; // the host layer refuses writing opens on such a mount
enum : int {
    MNT_LOCAL = 0x1000,
    MNT_UPDATE = 0x10000,
    MNT_RELOAD = 0x40000,
    MNT_FORCE = 0x80000,
    MNT_GETARGS = 0x400000,
};
enum { MNT_WAIT = 1, MNT_NOWAIT = 2, MNT_LAZY = 3 };

struct uk_vfsops {
    const char* vfs_name;
    size_t vfs_min_mount_data;
    int (*vfs_mount)(uk_mount* mp, const char* path, void* data, size_t* data_len);
    int (*vfs_start)(uk_mount* mp, int flags);
    int (*vfs_unmount)(uk_mount* mp, int mntflags);
    int (*vfs_root)(uk_mount* mp, vnode** vpp);
    int (*vfs_quotactl)(uk_mount* mp, int cmd, void* arg);
    int (*vfs_statvfs)(uk_mount* mp, uk_statvfs* sbp);
    int (*vfs_sync)(uk_mount* mp, int waitfor, const ucred* cred);
    int (*vfs_vget)(uk_mount* mp, uint64_t ino, vnode** vpp);
    int (*vfs_fhtovp)(uk_mount* mp, const uk_fid* fhp, vnode** vpp);
    int (*vfs_vptofh)(vnode* vp, uk_fid* fhp, size_t* fh_size);
    void (*vfs_init)();
    void (*vfs_reinit)();
    void (*vfs_done)();
    int (*vfs_mountroot)();
    int (*vfs_snapshot)(uk_mount* mp, vnode* vp, void* ts);
    int (*vfs_extattrctl)(uk_mount* mp, int cmd, vnode* vp, int attrnamespace, const char* attrname);
    int (*vfs_suspendctl)(uk_mount* mp, int cmd);
    int (*vfs_renamelock_enter)(uk_mount* mp);
    void (*vfs_renamelock_exit)(uk_mount* mp);
    int (*vfs_fsync)(vnode* vp, int flags);
    const uk_vnodeops* vfs_opv;
};

int vfs_attach(const uk_vfsops* ops);
int vfs_detach(const uk_vfsops* ops);
const uk_vfsops* vfs_getopsbyname(const char* name);

struct uk_mount {
    const uk_vfsops* mnt_op = nullptr;
    void* mnt_data = nullptr;
    int mnt_flag = 0;
    int mnt_iflag = 0; // IMNT_WANTRDWR
    std::mutex mnt_lock;
    std::list<vnode*> mnt_vnodes;
    uk_statvfs mnt_stat;
    uint32_t mnt_fs_bshift = 0, mnt_dev_bshift = 0;
    const ucred* mnt_cred = nullptr; // the caller of the mount request
};
enum { IMNT_WANTRDWR = 0x04 };

// Mounts a file system by name on a new mount object; on failure the object is freed.
int uk_domount(const char* fstype, const char* path, int flags, void* data, size_t len, const ucred* cred,
               uk_mount** mpp);
// Unmounts and frees the mount object, unless the file system refused and keeps its record (then
// *stillMounted, when given, is set). The result is the file system's: an error with the record gone
// means unmounted, with a failure (a device close that could not write its last blocks).
int uk_dounmount(uk_mount* mp, int flags, bool* stillMounted = nullptr);
// Releases every vnode of the mount that has no reference except skipvp; EBUSY when one is in use
// (unless forced).
int vflush(uk_mount* mp, vnode* skipvp, bool force);

// Host block devices the mount may name, as the kernel library's host-backed devices.
void ukern_register_blkdev(const std::string& path);
void ukern_deregister_blkdev(const std::string& path);
bool ukern_is_blkdev(const std::string& path);

// Sysctl nodes a module creates (name and number), for the module's registration.
int ukern_sysctl_create(const std::string& path, int number);
int ukern_sysctl_destroy(const std::string& path);
int ukern_sysctl_number(const std::string& path); // -1 when absent

// Name cache: the host layer keeps none; lookups always go to the file system.
inline int cache_lookup(vnode*, vnode**, componentname*) { return -1; }
inline void cache_enter(vnode*, vnode*, componentname*) {}
inline void cache_purge(vnode*) {}

// Looks a path up from a directory (absolute paths from the root given); the result is locked and
// referenced.
int namei(vnode* rootvp, const char* path, int nameiop, const ucred* cred, vnode** vpp);
