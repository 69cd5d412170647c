// The exFAT module's nodes, directory entry sets and lookup, and its volume operations, on the
// host layer's vnodes and mounts.
#pragma once

#include <exfat/exfatfs.h>
#include <ukern/lockf.h>
#include <ukern/vfs.h>

#include <list>
#include <shared_mutex>
#include <string>
#include <vector>

inline denode* VTODE(vnode* vp) { return static_cast<denode*>(vp->v_data); }
inline vnode* DETOV(denode* dep) { return dep->de_vnode; }
inline exfatfsmount* VFSTOMSDOSFS(uk_mount* mp) { return static_cast<exfatfsmount*>(mp->mnt_data); }

constexpr uint64_t EXFAT_ROOT_OFFSET = 0xFFFFFFFF;
constexpr uint64_t EXFAT_DIR_MAXOFFSET = 0x0FFFFFE0;

// ---- node cache ----------------------------------------------------------------------------------

void exfatfs_init();
void exfatfs_reinit();
void exfatfs_done();
size_t exfatfs_hashsize();
denode* msdosfs_hashget(uint32_t dev, uint64_t dirclust, uint64_t diroffset, int lockflags);
void msdosfs_hashins(denode* dep);
void msdosfs_hashrem(denode* dep);
void reinsert(denode* dep);
int exfatfs_deget(exfatfsmount* pmp, uint64_t dirclust, uint64_t diroffset, uint32_t strclust,
                  uint32_t stroffset, denode** depp);
int deupdat(denode* dep, int waitfor);
int detrunc(denode* dep, uint64_t length, int ioflags, const ucred* cred);
int deextend(denode* dep, uint64_t length, const ucred* cred);
int exfatfs_inactive(vnode* vp, bool* recycle);
int exfatfs_reclaim(vnode* vp);
int msdosfs_gop_alloc(vnode* vp, uint64_t off, uint64_t len, int flags, const ucred* cred);
enum { GOP_UPDATE_ACCESSED = 1, GOP_UPDATE_MODIFIED = 2 };
void msdosfs_gop_markupdate(vnode* vp, int flags);

// Reads the I/O block holding the slot at a byte offset of a directory: the held buffer, the
// slot's address and the disk cluster. E2BIG (7) past the end of the directory's chain.
int readde_clust(denode* ddep, uint64_t offset, buf** bpp, uint8_t** epp, uint32_t* clusterp);
// Reads the I/O block holding the slot at (cluster, offset in the directory).
int readep(exfatfsmount* pmp, uint64_t cluster, uint64_t offset, buf** bpp, uint8_t** epp);
// Writes a directory block as the mount asks: delayed on an asynchronous mount, else waited for.
int exfatfs_dirwrite(exfatfsmount* pmp, buf* bp, bool delayed);

// ---- lookup and entry sets -------------------------------------------------------------------------

struct exfatfs_hint {
    vnode* vp;
    uint64_t offset;
};
struct exfatfs_hints {
    std::shared_mutex lock;
    std::list<exfatfs_hint> mru; // most recently used first
    size_t nfree = 16;
};
constexpr size_t EXFATFS_HINTS = 16;
void lookuphint_update(exfatfs_hints* h, vnode* dvp, uint64_t offset);
uint64_t lookuphint_search(exfatfs_hints* h, vnode* dvp);

int exfatfs_lookup(vnode* dvp, vnode** vpp, componentname* cnp);
int exfatfs_access(vnode* vp, int mode, const ucred* cred);
// Writes a new entry set at the directory's stored free slot; extra: further secondaries (count
// of 32-byte entries) copied as they are.
int createde(denode* tmpl, denode* ddep, denode** depp, componentname* cnp, const uint8_t* extra = nullptr,
             int nextra = 0);
int removede(denode* pdep, denode* dep);
int rollback_entry(denode* ddep, int set);
int toggle_inusebit(denode* ddep, uint64_t offset, buf** bpp, uint8_t type, uint8_t mask, int set);
int read_secondaryde(denode* ddep, uint8_t* entries, int count);
int dosdirempty(denode* dep);
int doscheckpath(denode* source, denode* target);

// ---- attributes, time stamps, entry write-back and ioctl --------------------------------------------

void msdosfs_detimes(denode* dep, const timespec* acc, const timespec* mod, const timespec* cre, int gmtoff);
int msdosfs_update(vnode* vp, const timespec* acc, const timespec* mod, bool wait);
int exfatfs_getattr(vnode* vp, uk_vattr* vap);
int exfatfs_setattr(vnode* vp, const uk_vattr* vap, const ucred* cred);
enum { EXFAT_FILEATTR_GET = 1, EXFAT_FILEATTR_SET = 2 };
int exfatfs_fileattr(vnode* vp, int function, uint32_t* value);
constexpr unsigned long EXFAT_IOCTL_SET_ATTR = 0xc0046676;
constexpr unsigned long EXFAT_IOCTL_GET_ATTR = 0xc0046677;
constexpr unsigned long EXFAT_IOCTL_SET_LABEL = 0xc0436674;
constexpr unsigned long EXFAT_IOCTL_GET_LABEL = 0xc0436675;
int exfatfs_ioctl(vnode* vp, unsigned long command, void* data);

// ---- file data --------------------------------------------------------------------------------------

int exfatfs_read(vnode* vp, uk_uio* uio, int ioflag);
int exfatfs_write(vnode* vp, uk_uio* uio, int ioflag);
int exfatfs_open(vnode* vp, int mode);
int exfatfs_close(vnode* vp, int mode);
int exfatfs_fsync(vnode* vp, int flags);
int exfatfs_bmap(vnode* vp, uint64_t bn, ukdev** devp, int64_t* bnp, int* runp);
int exfatfs_strategy(vnode* vp, buf* bp);
int exfatfs_advlock(vnode* vp, const void* owner, int op, uk_flock* fl, int flags);
// Starts the write of the file's delayed blocks over [from, to) (queued; with wait written and
// waited for).
int exfatfs_putpages(denode* dep, uint64_t from, uint64_t to, bool wait);
enum { PC_LINK_MAX = 1, PC_NAME_MAX = 4, PC_PATH_MAX = 5, PC_CHOWN_RESTRICTED = 7, PC_NO_TRUNC = 8, PC_SYNC_IO = 10,
       PC_FILESIZEBITS = 11 };
int exfatfs_pathconf(vnode* vp, int name, long* retval);
std::string exfatfs_print(vnode* vp);
int exfatfs_readlink(vnode* vp);
int exfatfs_symlink(vnode* dvp);
int exfatfs_link(vnode* dvp);
int exfatfs_mknod(vnode* dvp);
// Writes zeros over [from, to) of a file's clusters (no allocation).
int exfatfs_zerorange(denode* dep, uint64_t from, uint64_t to);

// ---- directory operations --------------------------------------------------------------------------

int exfatfs_readdir(vnode* vp, uk_dirread* req, int* eofflag, std::vector<uint64_t>* cookies);
int exfatfs_create(vnode* dvp, vnode** vpp, componentname* cnp, uint32_t mode);
int exfatfs_mkdir(vnode* dvp, vnode** vpp, componentname* cnp, uint32_t mode);
int exfatfs_remove(vnode* dvp, vnode* vp, componentname* cnp);
int exfatfs_rmdir(vnode* dvp, vnode* vp, componentname* cnp);
// Renames after the caller's lookups: the source found in fdvp (RENAME), the target in tdvp (RENAME:
// tvp when the name exists, else none). Every vnode comes referenced and unlocked and is released.
int exfatfs_rename(vnode* fdvp, vnode* fvp, componentname* fcnp, vnode* tdvp, vnode* tvp, componentname* tcnp);

// ---- volume operations ------------------------------------------------------------------------------

enum { MODULE_CMD_INIT = 0, MODULE_CMD_FINI = 1, MODULE_CMD_STAT = 2 };
int exfatfs_modcmd(int cmd);
extern const uk_vfsops exfatfs_vfsops;
extern const uk_vnodeops exfatfs_vnodeops;

int exfatfs_mount(uk_mount* mp, const char* path, void* data, size_t* data_len);
int exfatfs_start(uk_mount* mp, int flags);
int exfatfs_unmount(uk_mount* mp, int mntflags);
int exfatfs_root(uk_mount* mp, vnode** vpp);
int exfatfs_statvfs(uk_mount* mp, uk_statvfs* sbp);
int exfatfs_sync(uk_mount* mp, int waitfor, const ucred* cred);
int exfatfs_vget(uk_mount* mp, uint64_t ino, vnode** vpp);
int exfatfs_fhtovp(uk_mount* mp, const uk_fid* fhp, vnode** vpp);
int exfatfs_vptofh(vnode* vp, uk_fid* fhp, size_t* fh_size);
int update_mp(uk_mount* mp, const exfatfs_args* argp);
enum { EXFAT_LABEL_GET = 1, EXFAT_LABEL_SET = 2 };
int exfatfs_volumelabel(exfatfsmount* pmp, int function, char* label67);
