// The file interface over the host layer's system calls: one mounted volume per process, each call
// bound to the layer's process for its length, kernel error numbers turned into the host's once.
#include <exfatmount/ukexfs.h>

#include <exfat/exfatfs_vnops.h>
#include <ukern/syscalls.h>

#include <fcntl.h>
#include <strings.h>
#include <sys/time.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

// Gives file calls such as open, read, rename and stat on one exFAT volume by running the host
// layer's system calls inside this process. exfat_mount turns the option text and host flags into
// a mount record, and the handle it publishes in uk_fs is what later calls work on. Most of them
// pass a lambda to call(), which binds the volume's root to the thread, runs the request, unbinds
// and reports failure as -1 with errno. Directory reading and the attribute and label requests are
// built on those same calls. A mount has to come first, since without a handle call() fails with
// ENXIO, and exfat_umount takes the handle away again.
const char* exfat_progname = "exfatmount";

namespace {

// The mounted volume: the kernel mount, its root, the current directory and the counter that
// numbers the layer's process.
struct ukexfs_handle {
    // Filled in by uk_domount; sync, unmount and the batch-sync test go through it.
    uk_mount* mp = nullptr;
    vnode* rootvp = nullptr;
    // Holds a reference of its own although it is the same vnode as rootvp, so unmounting has to
    // release both.
    vnode* cwdvp = nullptr;
    // Guards cwdvp and counter while precall reads or advances them.
    std::mutex spin;
    uint32_t counter = 1;
};

// The one process of the layer that every call runs as.
struct ukexfs_lwp {
    // Taken from the handle's counter, which starts at 1, so the first call after a mount creates
    // process 1.
    uint32_t pid;
    uint32_t lid;
};

// Set once and left set over unmounts, so a second mount does not send the module its init command
// again.
bool ukexfs_initialized = false;
// Null while nothing is mounted. This pointer is the test for "mounted" throughout, so it is set
// only after a mount has fully succeeded.
ukexfs_handle* uk_fs = nullptr;
ukexfs_lwp* g_lwp = nullptr;
// Held for the whole of a mount or unmount, so the two cannot overlap. The calls on files do not
// take it.
std::mutex ukexfs_mount_lock;
// Arguments and kernel flags of the last mount that got past option parsing, kept even when the
// mount itself then failed.
exfatfs_args g_lastargs{};
int g_lastflags = 0;

void ukexfs_init() {
    if (ukexfs_initialized)
        return;
    exfatfs_modcmd(MODULE_CMD_INIT);
    ukexfs_initialized = true;
}

// Returns -1 in every case, so a caller can write "return fail(err)" and set errno in the same
// step.
int fail(int kerr) {
    errno = ukexfs_convert_errno(kerr);
    return -1;
}

// Binds the calling thread to the layer's process with the volume's root and current directory.
bool precall() {
    ukexfs_init();
    if (!uk_fs)
        return false;
    if (!g_lwp) {
        std::lock_guard<std::mutex> g(uk_fs->spin);
        g_lwp = new ukexfs_lwp{uk_fs->counter++, 1};
    }
    vnode* cwd;
    {
        std::lock_guard<std::mutex> g(uk_fs->spin);
        cwd = uk_fs->cwdvp;
    }
    (void)cwd; // lookups start at the root: every path of the interface is absolute
    // The root belongs to the calling thread's binding, so each successful precall needs a
    // postcall on the same thread.
    uk_setroot(uk_fs->rootvp);
    return true;
}

void postcall() {
    uk_clearroot();
}

// Runs one system call of the layer between precall and postcall.
template <typename F> int call(F f) {
    // When precall fails nothing was bound, which is why this path leaves without postcall.
    if (!precall())
        return fail(ENXIO);
    // The callable returns 0 or a kernel error number and hands its results out through captured
    // references, which mean something only when call() returns 0.
    int err = f();
    postcall();
    // errno is set after postcall, so the unbinding cannot overwrite it.
    return err ? fail(err) : 0;
}

// Returns 0 or an error number and leaves errno alone; exfat_mount does the conversion. The caller
// holds the mount lock and has checked that no volume is mounted.
int ukexfs_mount(const char* fstype, const char* device, const char* mountpoint, int mntflags,
                 exfatfs_args* args) {
    if (!vfs_getopsbyname(fstype))
        return ENOENT;
    auto* h = new ukexfs_handle;
    // The device is registered only around uk_domount and is deregistered whether or not the mount
    // worked.
    ukern_register_blkdev(device);
    int err = uk_domount(fstype, mountpoint, mntflags, args, sizeof *args, nullptr, &h->mp);
    ukern_deregister_blkdev(device);
    if (!err) {
        // Hands back the root vnode locked and referenced. The lock is dropped below, since the
        // handle keeps the vnode for the life of the mount and later lookups have to lock it
        // themselves.
        err = h->mp->mnt_op->vfs_root(h->mp, &h->rootvp);
        if (err) {
            // The volume is mounted but unusable without its root, so it is taken down by force
            // before the handle is deleted.
            uk_dounmount(h->mp, MNT_FORCE);
        } else {
            VOP_UNLOCK(h->rootvp);
            // The reference from vfs_root serves rootvp; this second one serves cwdvp.
            vref(h->rootvp);
            h->cwdvp = h->rootvp;
        }
    }
    if (err) {
        delete h;
        return err;
    }
    uk_fs = h;
    return 0;
}

// Translates flag by flag because the host's bit values need not match the kernel's. O_WRONLY |
// O_CREAT | O_TRUNC becomes 1 | O_CREAT_K | O_TRUNC_K, and host flags not tested here are dropped.
uint32_t host_to_kernel_flags(int flags) {
    // The access mode is a number in the low two bits, not a set of flags, and is carried over
    // unchanged.
    uint32_t k = static_cast<uint32_t>(flags & O_ACCMODE) & 3u;
    if (flags & O_NONBLOCK)
        k |= O_NONBLOCK_K;
    if (flags & O_APPEND)
        k |= O_APPEND_K;
    if (flags & O_DSYNC)
        k |= O_SYNC_K;
    if (flags & O_CREAT)
        k |= O_CREAT_K;
    if (flags & O_TRUNC)
        k |= O_TRUNC_K;
    if (flags & O_EXCL)
        k |= O_EXCL_K;
    return k;
}

void to_stat(const uk_stat& in, exfat_stat_rec* st) {
    st->st_mode = in.st_mode;
    st->st_uid = in.st_uid;
    st->st_gid = in.st_gid;
    st->st_size = in.st_size;
    st->st_blksize = in.st_blksize;
    st->st_atime_s = in.st_atime_s;
    st->st_mtime_s = in.st_mtime_s;
    st->st_ctime_s = in.st_ctime_s;
}

// The attribute bits that getattr and setattr let through, together 0x3F.
constexpr uint32_t kAttrBits[] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20};

} // namespace

// An open directory and its read-ahead: the bytes of buf from pos up to held are records fetched
// but not yet returned. With pos equal to held, the next read asks the layer for more.
struct exfat_dir {
    int fd = -1;
    uint8_t buf[EXFAT_DIRBUF];
    size_t held = 0;
    size_t pos = 0;
};

int ukexfs_convert_errno(int kerr) {
    return ukern_errno_to_host(kerr);
}

// The returned record's fspec is null, because the string it pointed to lived only during the
// mount call.
const exfatfs_args* exfat_last_args() {
    return &g_lastargs;
}
int exfat_last_mntflags() {
    return g_lastflags;
}

// False when nothing is mounted, so it can be asked at any time.
bool exfat_batch_sync() {
    return uk_fs && (uk_fs->mp->mnt_flag & MNT_BATCHSYNC);
}

void exfat_set_caller(uint64_t pid) {
    ukern_set_wait_owner(pid);
}

int exfat_open(const char* path, int flags, uint32_t mode) {
    int fd = -1;
    uint32_t k = host_to_kernel_flags(flags);
    if (call([&] { return uk_open(path, static_cast<int>(k), mode, &fd); }) != 0)
        return -1;
    return fd;
}

int __exfat_close(int fd) {
    return call([&] { return uk_close(fd); });
}

// Under batch_sync the file is synced before it is closed. The close is attempted even when the
// sync failed, so the descriptor is not left open. A close error is reported first, otherwise the
// sync's saved error. A result of -1 can therefore come from the sync alone, with the close
// already done.
int exfat_close(int fd) {
    int first = 0;
    if (exfat_batch_sync() && exfat_fsync(fd) != 0)
        first = errno;
    if (__exfat_close(fd) != 0)
        return -1;
    if (first) {
        errno = first;
        return -1;
    }
    return 0;
}

ssize_t exfat_read(int fd, void* buf, size_t len) {
    size_t done = 0;
    if (call([&] { return uk_read(fd, buf, len, &done); }) != 0)
        return -1;
    // The count may be smaller than len; reading at the end of the file gives 0.
    return static_cast<ssize_t>(done);
}

ssize_t exfat_write(int fd, const void* buf, size_t len) {
    size_t done = 0;
    if (call([&] { return uk_write(fd, buf, len, &done); }) != 0)
        return -1;
    return static_cast<ssize_t>(done);
}

int64_t exfat_lseek(int fd, int64_t offset, int whence) {
    int64_t result = -1;
    if (call([&] { return uk_lseek(fd, offset, whence, &result); }) != 0)
        return -1;
    return result;
}

int exfat_fsync(int fd) {
    return call([&] { return uk_fsync(fd); });
}

// Differs from exfat_fsync in asking explicitly to wait and to include the device's cache.
int __exfat_fsync_medium(int fd) {
    return call([&] { return uk_fsync(fd, FSYNC_WAIT | FSYNC_CACHE); });
}

// Does nothing and reports success unless the volume was mounted with batch_sync.
int __exfat_flush(int fd) {
    return exfat_batch_sync() ? exfat_fsync(fd) : 0;
}

int exfat_ftruncate(int fd, uint64_t length) {
    return call([&] { return uk_ftruncate(fd, length); });
}
int exfat_truncate(const char* path, uint64_t length) {
    return call([&] { return uk_truncate(path, length); });
}
int exfat_rename(const char* from, const char* to) {
    return call([&] { return uk_rename(from, to); });
}
int exfat_chmod(const char* path, uint32_t mode) {
    return call([&] { return uk_chmod(path, mode); });
}
int exfat_mkdir(const char* path, uint32_t mode) {
    return call([&] { return uk_mkdir(path, mode); });
}
int exfat_rmdir(const char* path) {
    return call([&] { return uk_rmdir(path); });
}
int exfat_unlink(const char* path) {
    return call([&] { return uk_unlink(path); });
}
int exfat_utime(const char* path, int64_t atime_s, int64_t mtime_s) {
    return call([&] { return uk_utimes(path, atime_s, mtime_s); });
}

int exfat_stat(const char* path, exfat_stat_rec* st) {
    // Cleared before the call, so after a failure the caller finds zeros and not old data.
    std::memset(st, 0, sizeof *st);
    uk_stat s;
    if (call([&] { return uk_stat_path(path, &s); }) != 0)
        return -1;
    to_stat(s, st);
    return 0;
}

int exfat_fstat(int fd, exfat_stat_rec* st) {
    std::memset(st, 0, sizeof *st);
    uk_stat s;
    if (call([&] { return uk_fstat(fd, &s); }) != 0)
        return -1;
    to_stat(s, st);
    return 0;
}

// On failure *crtime_s is left as it was.
int exfat_getcrttime(const char* path, int64_t* crtime_s) {
    uk_stat s;
    if (call([&] { return uk_stat_path(path, &s); }) != 0)
        return -1;
    *crtime_s = s.st_birthtime_s;
    return 0;
}

int exfat_statvfs(const char* path, exfat_statvfs_rec* sv) {
    std::memset(sv, 0, sizeof *sv);
    uk_statvfs s;
    int r = call([&] {
        vnode* vp;
        // The lookup has to run inside call(), with the root bound. It also means that the path
        // must exist, even though the figures describe the whole volume.
        int err = namei(uk_fs->rootvp, path, LOOKUP, nullptr, &vp);
        if (err)
            return err;
        err = vp->v_mount->mnt_op->vfs_statvfs(vp->v_mount, &s);
        // namei returned the vnode locked and referenced; vput gives back both, also when
        // vfs_statvfs failed.
        vput(vp);
        return err;
    });
    if (r != 0)
        return -1;
    sv->f_bsize = s.f_bsize;
    sv->f_blocks = s.f_blocks;
    sv->f_bfree = s.f_bfree;
    sv->f_bavail = s.f_bavail;
    return 0;
}

exfat_dir* exfat_opendir(const char* path) {
    // The nothrow form returns null on failure, which the test below depends on.
    auto* d = new (std::nothrow) exfat_dir;
    if (!d) {
        std::fprintf(stderr, "exfat_opendir , malloc, cannot allocate memory dirent\n");
        errno = ENOMEM;
        return nullptr;
    }
    d->fd = exfat_open(path, O_RDONLY, 0);
    if (d->fd < 0) {
        // Saved because fprintf and delete may change errno before the caller reads it.
        int e = errno;
        std::fprintf(stderr, "exfat_opendir , rump_sys_oprn( %s ) rturned errno=%d\n", path, e);
        delete d;
        errno = e;
        return nullptr;
    }
    exfat_stat_rec st;
    if (exfat_fstat(d->fd, &st) != 0) {
        int e = errno;
        exfat_close(d->fd);
        std::fprintf(stderr, "exfat_opendir , rump_sys__fstat30( %d ) rturned errno=%d\n", d->fd, e);
        delete d;
        errno = e;
        return nullptr;
    }
    // 0170000 masks the file type and 0040000 means directory. A regular file with mode 0100644
    // gives 0100000 and ends in ENOTDIR.
    if ((st.st_mode & 0170000) != 0040000) {
        exfat_close(d->fd);
        std::fprintf(stderr, "exfat_opendir , not dir, errno=%d\n", ENOTDIR);
        delete d;
        errno = ENOTDIR;
        return nullptr;
    }
    return d;
}

// The caller sets entry->d_reclen to the full size of its buffer before the call, and the value is
// not changed. Returns 0 with *result set to entry for a name, 0 with *result null at the end, and
// -1 with errno on failure.
int exfat_readdir_r(exfat_dir* dir, exfat_dirent* entry, exfat_dirent** result) {
    if (!dir) {
        errno = EBADF;
        return -1;
    }
    if (entry->d_reclen <= EXFAT_DIRENT_HEADER) {
        std::printf("wrong length [%d]\n", static_cast<int>(entry->d_reclen));
        errno = EINVAL;
        return -1;
    }
    // Bytes left for the name once the header and the closing zero are taken off. With d_reclen
    // equal to EXFAT_DIRENT_HEADER + 11, room is 10: a 10-byte name fits and an 11-byte one is
    // skipped.
    const size_t room = entry->d_reclen - EXFAT_DIRENT_HEADER - 1;
    for (;;) {
        // The buffer is used up, or this is the first call, when both are 0.
        if (dir->pos >= dir->held) {
            size_t got = 0;
            if (call([&] { return uk_getdents(dir->fd, dir->buf, sizeof dir->buf, &got); }) != 0) {
                std::printf("error, rump_sys___getdents30 errno=[%d]\n", errno);
                return -1;
            }
            dir->held = got;
            dir->pos = 0;
            if (got == 0) {
                *result = nullptr;
                return 0;
            }
        }
        // Record layout: length in bytes 8 and 9, name length in 10 and 11, type in 12, name from
        // 13. The numbers are stored low byte first, so 0x20 0x01 is 0x120, or 288.
        const uint8_t* raw = dir->buf + dir->pos;
        uint16_t reclen = static_cast<uint16_t>(raw[8] | raw[9] << 8);
        uint16_t namlen = static_cast<uint16_t>(raw[10] | raw[11] << 8);
        // A zero length would keep pos on the same record for ever, and one reaching past held
        // would read bytes that were not fetched.
        if (reclen == 0 || dir->pos + reclen > dir->held) {
            // A record the layer could not have written: the rest of the buffer is dropped.
            dir->pos = dir->held;
            continue;
        }
        // Advanced before the name is judged, so a name too long for the caller is passed over and
        // not met again.
        dir->pos += reclen;
        if (namlen > room)
            continue;
        std::memcpy(entry->d_name, raw + 13, namlen);
        entry->d_name[namlen] = '\0';
        reinterpret_cast<char*>(entry)[entry->d_reclen - 1] = '\0';
        entry->d_type = raw[12];
        *result = entry;
        return 0;
    }
}

int exfat_closedir(exfat_dir* dir) {
    if (!dir) {
        errno = EBADF;
        return -1;
    }
    // Uses the plain close, so closing a directory does not sync it under batch_sync.
    int r = __exfat_close(dir->fd);
    // Kept across the delete, which may change errno.
    int e = errno;
    delete dir;
    errno = e;
    return r;
}

namespace {

// Opens the path read-only, sends one request and closes; the request's error wins.
int path_ioctl(const char* path, unsigned long command, void* data) {
    // A read-only open is enough for the requests that set something too, as the change goes
    // through the ioctl and not through a write.
    int fd = exfat_open(path, O_RDONLY, 0);
    if (fd < 0)
        return -1;
    int r = call([&] { return uk_ioctl(fd, command, data); });
    int e = errno;
    // The close runs whatever the request returned, so no descriptor is left behind. Its result
    // counts only if the request succeeded.
    int c = __exfat_close(fd);
    if (r != 0) {
        errno = e;
        return -1;
    }
    return c;
}

} // namespace

int exfat_getattr(const char* path, uint32_t* attr) {
    uint32_t raw = 0;
    if (path_ioctl(path, EXFAT_IOCTL_GET_ATTR, &raw) != 0)
        return -1;
    uint32_t out = 0;
    // Drops the bits outside the table: a raw value of 0x50 comes back as 0x10.
    for (uint32_t bit : kAttrBits)
        if (raw & bit)
            out |= bit;
    *attr = out;
    return 0;
}

// Bits outside the table are ignored without an error, so 0x50 is sent as 0x10.
int exfat_setattr(const char* path, uint32_t attr) {
    uint32_t raw = 0;
    for (uint32_t bit : kAttrBits)
        if (attr & bit)
            raw |= bit;
    return path_ioctl(path, EXFAT_IOCTL_SET_ATTR, &raw);
}

int exfat_getlabel(const char* path, char* label67) {
    // label67 must have room for 67 bytes. It is an empty string if the request fails.
    std::memset(label67, 0, 67);
    char buf[67] = {};
    // The request takes the address of a pointer to the text, not the text itself, hence &p and
    // not buf.
    char* p = buf;
    if (path_ioctl(path, EXFAT_IOCTL_GET_LABEL, &p) != 0)
        return -1;
    // At most 66 bytes are copied into the zeroed 67, so the result ends in a zero even when buf
    // is full.
    std::memcpy(label67, buf, strnlen(buf, 66));
    return 0;
}

int exfat_setlabel(const char* path, const char* label) {
    // The limit counts bytes, not characters, and leaves the last of the 67 bytes as the closing
    // zero.
    if (std::strlen(label) > 66) {
        std::fprintf(stderr, "%s: setting volume label is too long.\n", "exfat_setlabel");
        errno = EINVAL;
        return -1;
    }
    char buf[67] = {};
    std::memcpy(buf, label, std::strlen(label));
    char* p = buf;
    return path_ioctl(path, EXFAT_IOCTL_SET_LABEL, &p);
}

int exfat_sync() {
    if (!precall())
        return ENXIO;
    int err = uk_fs->mp->mnt_op->vfs_sync(uk_fs->mp, MNT_WAIT, nullptr);
    postcall();
    return err;
}

int exfat_errno() {
    return errno;
}

int __exfat_write_wait() {
    ukern_write_wait();
    return 0;
}

// The mount point is not looked at, since a process has only one volume.
int exfat_umount(const char*) {
    std::lock_guard<std::mutex> g(ukexfs_mount_lock);
    if (!uk_fs) {
        errno = EINVAL;
        return -1;
    }
    ukexfs_handle* h = uk_fs;
    // Both references go before the unmount, because it is not forced and vnodes still in use
    // would keep the volume busy.
    vrele(h->cwdvp);
    h->cwdvp = nullptr;
    vrele(h->rootvp);
    h->rootvp = nullptr;
    // The error is kept and the unmount is still tried. When both fail, the sync's error is the
    // one reported.
    int serr = h->mp->mnt_op->vfs_sync(h->mp, MNT_WAIT, nullptr);
    bool stillMounted = false;
    int uerr = uk_dounmount(h->mp, 0, &stillMounted);
    if (stillMounted) {
        // Still mounted: the handle stays, with its references back.
        h->mp->mnt_op->vfs_root(h->mp, &h->rootvp);
        VOP_UNLOCK(h->rootvp);
        vref(h->rootvp);
        h->cwdvp = h->rootvp;
        return fail(serr ? serr : uerr);
    }
    // Unmounted, also when the device failed its last writes: the error is the result.
    delete h;
    uk_fs = nullptr;
    // Removed with the volume; the next mount starts a new counter, and its first call creates the
    // process again.
    delete g_lwp;
    g_lwp = nullptr;
    if (serr || uerr)
        return fail(serr ? serr : uerr);
    return 0;
}

// ---- mount options ---------------------------------------------------------------------------------

namespace {

// One accepted spelling and the number stored in the mount arguments. Several spellings share a
// number, as "sjis" and "SHIFT-JIS" both give 2.
struct Charset {
    const char* name;
    uint32_t number;
};
// The 50 names of the mount's iocharset option (compared exactly).
const Charset exfat_iocharset[] = {
    {"ascii", 0},        {"UTF-8", 1},           {"utf-8", 1},        {"UTF8", 1},
    {"utf8", 1},         {"SHIFT-JIS", 2},       {"shift-jis", 2},    {"SJIS", 2},
    {"sjis", 2},         {"EUC_JP", 3},          {"euc_jp", 3},       {"EUCJP", 3},
    {"eucjp", 3},        {"GB18030", 4},         {"gb18030", 4},      {"iscii-devanagari", 5},
    {"iscii-dev", 5},    {"iscii-punjabii", 6},  {"iscii-pun", 6},    {"iscii-gujarati", 7},
    {"iscii-guj", 7},    {"iscii-oriya", 8},     {"iscii-ori", 8},    {"iscii-bengali", 9},
    {"iscii-ben", 9},    {"iscii-assamese", 10}, {"iscii-ass", 10},   {"iscii-telugu", 11},
    {"iscii-tel", 11},   {"iscii-kannada", 12},  {"iscii-kan", 12},   {"iscii-malayalam", 13},
    {"iscii-mal", 13},   {"iscii-tamil", 14},    {"iscii-tam", 14},   {"iso-8859-1", 15},
    {"iso-8859-2", 16},  {"iso-8859-3", 17},     {"iso-8859-4", 18},  {"iso-8859-5", 19},
    {"iso-8859-6", 20},  {"iso-8859-7", 21},     {"iso-8859-8", 22},  {"iso-8859-9", 23},
    {"iso-8859-10", 24}, {"iso-8859-11", 25},    {"iso-8859-13", 26}, {"iso-8859-14", 27},
    {"iso-8859-15", 28}, {"iso-8859-16", 29},
};
// Stops the build when a name is added or lost without this count being changed.
static_assert(sizeof exfat_iocharset / sizeof exfat_iocharset[0] == 50, "fifty charset names");

// The option table: names the parser knows (a leading "no" inverts any of them).
const char* const exfat_mopts[] = {
    "ro",   "rdonly",     "rw",          "suid",      "dev",       "exec",          "sync",     "atime",
    "auto", "iocharset",  "count_free",  "max_bsize", "EB",        "count_free_EB", "alloc_EB", "eraseblock",
    "ap",   "checkdirty", "updatedirty", "checkroot", "waitonfat", "batch_sync",    "fuseumask"};

// Flag options: the whole item, without case, sets (or with clear, clears) a kernel or record flag.
struct FlagOpt {
    // Matched in full, "no" included. The name check uses exfat_mopts instead, so a new flag needs
    // its name there as well, without the "no".
    const char* name;
    // A row sets either this or record and leaves the other 0, so one loop can apply both kinds.
    int kernel;
    uint32_t record;
    // Acts on the kernel bits only; the two rows that use it have no record flag.
    bool clear;
};
const FlagOpt exfat_flagopts[] = {
    {"ro", MNT_RDONLY, 0, false},
    {"rdonly", MNT_RDONLY, 0, false},
    {"rw", MNT_RDONLY, 0, true},
    {"nosuid", 0x8, 0, false},
    {"suid", 0x8, 0, true},
    {"nodev", 0x10, 0, false},
    {"noexec", 0x4, 0, false},
    {"sync", MNT_SYNCHRONOUS, 0, false},
    {"noatime", MNT_NOATIME, 0, false},
    {"count_free", 0, MSDOSFSMNT_COUNTFREE, false},
    {"count_free_EB", 0, EXFATFSMNT_COUNTFREE_EB, false},
    {"alloc_EB", 0, EXFATFSMNT_ALLOC_EB, false},
    {"checkdirty", 0, EXFATFSMNT_CHECKDIRTY, false},
    {"updatedirty", 0, EXFATFSMNT_UPDATEDIRTY, false},
    {"checkroot", 0, MSDOSFSMNT_CHECKROOT, false},
    {"waitonfat", 0, MSDOSFS_WAITONFAT, false},
    {"batch_sync", MNT_BATCHSYNC, 0, false},
};

struct Item {
    std::string name;
    std::string value;
    bool hasValue = false;
};

// Cuts the text at commas and each item at its first "=". "ro,,EB=128" gives ro without a value
// and EB with "128"; empty items are dropped, and "a=b=c" has the value "b=c".
std::vector<Item> split_items(const std::string& opts) {
    std::vector<Item> items;
    size_t pos = 0;
    // The bound includes size() so that text ending in a comma makes one last, empty pass; after
    // the final item pos is size() + 1, which ends the loop.
    while (pos <= opts.size()) {
        size_t comma = opts.find(',', pos);
        std::string item = opts.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        pos = comma == std::string::npos ? opts.size() + 1 : comma + 1;
        if (item.empty())
            continue;
        Item it;
        size_t eq = item.find('=');
        it.name = item.substr(0, eq);
        if (eq != std::string::npos) {
            it.value = item.substr(eq + 1);
            it.hasValue = true;
        }
        items.push_back(it);
    }
    return items;
}

// Ignores case, unlike the charset and policy values, which must match exactly.
bool known(const std::string& name) {
    for (const char* n : exfat_mopts)
        if (strcasecmp(n, name.c_str()) == 0)
            return true;
    return false;
}

// The value of an option (the last one given wins), or null when absent or given without a value.
const std::string* value_of(const std::vector<Item>& items, const char* name) {
    const std::string* v = nullptr;
    // Does not stop at the first match: a later occurrence replaces an earlier one, and a later
    // one without a value brings back the default.
    for (auto& it : items)
        if (strcasecmp(it.name.c_str(), name) == 0)
            v = it.hasValue ? &it.value : nullptr;
    return v;
}

bool number(const std::string& text, uint32_t* out) {
    if (text.empty())
        return false;
    // strtoull reports overflow only through errno, so an old value has to be cleared first.
    errno = 0;
    char* end = nullptr;
    // Base 0 reads the prefix: "0x80" is 128 and "022" is octal, so 18.
    unsigned long long v = std::strtoull(text.c_str(), &end, 0);
    // Rejects trailing text such as "128k", a leading minus, which strtoull would accept and wrap
    // around, and values above 32 bits.
    if (errno || *end || text[0] == '-' || v > 0xFFFFFFFFull)
        return false;
    *out = static_cast<uint32_t>(v);
    return true;
}

bool power_of_two(uint32_t v) {
    // Zero passes too, and means "not given" in the mount record. 128 & 127 is 0, while 96 & 95 is
    // 64 and is refused.
    return (v & (v - 1)) == 0;
}

// Returns 0, or EINVAL with *message set to a text for the caller to print. args must already hold
// the defaults, because only options that are present are written over them.
int parse_options(const char* options, exfatfs_args* args, int* kflags, const char** message) {
    std::string opts = options ? options : "";
    std::vector<Item> items = split_items(opts);
    // All names are checked before any option is applied. The "no" form is accepted for every
    // known name, so "noauto" passes although no flag belongs to it.
    for (auto& it : items) {
        bool ok = known(it.name) || (it.name.size() > 2 && strncasecmp(it.name.c_str(), "no", 2) == 0 &&
                                     known(it.name.substr(2)));
        if (!ok) {
            std::string item = it.name + (it.hasValue ? "=" + it.value : "");
            std::fprintf(stderr, "%s: -o %s: option not supported\n", exfat_progname, item.c_str());
            // An unknown name ends the whole process with status 1; the caller gets no error back.
            std::exit(1);
        }
    }
    const std::string* cs = value_of(items, "iocharset");
    std::string csname = cs ? *cs : "UTF-8";
    bool found = false;
    for (auto& c : exfat_iocharset)
        if (csname == c.name) {
            args->charset = c.number;
            found = true;
        }
    if (!found) {
        *message = "exfat_mount:invalid iocharset";
        return EINVAL;
    }
    const std::string* ap = value_of(items, "ap");
    std::string apname = ap ? *ap : "R";
    // The position in this list is the value stored, so the order has to match EXFAT_ALLOC_FF, _R,
    // _FF_EB and _R_EB, which are 0 to 3.
    static const char* const policies[] = {"FF", "R", "FF_EB", "R_EB"};
    found = false;
    for (uint32_t i = 0; i < 4; ++i)
        if (apname == policies[i]) {
            args->alloc_policy = i;
            found = true;
        }
    if (!found) {
        *message = "exfat_mount:invalid allocation policy";
        return EINVAL;
    }
    // One numeric option: where its value goes, what to print when it is refused, and the test it
    // has to pass beyond being a 32-bit number.
    struct Num {
        const char* name;
        uint32_t* field;
        const char* message;
        bool (*valid)(uint32_t);
    };
    const Num nums[] = {
        {"eraseblock", &args->eraseblock, "exfat_mount:invalid eraseblock", power_of_two},
        {"EB", &args->EB, "exfat_mount:invalid EB", power_of_two},
        {"fuseumask", &args->fuse_umask, "exfat_mount:umask is set as fuse option",
         [](uint32_t) { return true; }},
        {"max_bsize", &args->max_bsize, "exfat_mount:invalid max_bsize",
         [](uint32_t v) { return v >= 4 && power_of_two(v); }},
    };
    for (auto& n : nums) {
        const std::string* v = value_of(items, n.name);
        if (!v)
            continue;
        uint32_t x;
        if (!number(*v, &x) || !n.valid(x)) {
            *message = n.message;
            return EINVAL;
        }
        *n.field = x;
    }
    // Works from left to right, so "ro,rw" ends writable and "rw,ro" read-only.
    for (auto& it : items) {
        // A flag name given with a value, such as "sync=1", passes the name check but sets
        // nothing.
        if (it.hasValue)
            continue;
        for (auto& f : exfat_flagopts) {
            if (strcasecmp(f.name, it.name.c_str()) != 0)
                continue;
            if (f.clear)
                *kflags &= ~f.kernel;
            else
                *kflags |= f.kernel;
            // Record flags are only added, so the long-name flag set by exfat_mount stays.
            args->flags |= f.record;
        }
    }
    return 0;
}

} // namespace

int exfat_mount(const char* device, const char* mountpoint, const char* fstype, int hostflags,
                const char* options) {
    std::lock_guard<std::mutex> g(ukexfs_mount_lock);
    // Refuses a second mount, as uk_fs can hold only one volume.
    if (uk_fs) {
        errno = EBUSY;
        return -1;
    }
    ukexfs_init();
    exfatfs_args args{};
    // A local copy that has to outlive ukexfs_mount, since args.fspec points into it.
    std::string fspec = device;
    args.fspec = fspec.c_str();
    args.mask = args.dirmask = 0777;
    args.flags = MSDOSFSMNT_LONGNAME;
    // This and the charset below match the parser's own defaults, R and UTF-8, because the parser
    // is not run when the options are empty.
    args.alloc_policy = EXFAT_ALLOC_R;
    args.charset = 1;
    int kflags = 0;
    if (options && *options) {
        const char* message = nullptr;
        int err = parse_options(options, &args, &kflags, &message);
        if (err) {
            std::printf("%s\n", message);
            std::fflush(stdout);
            errno = err;
            return -1;
        }
    }
    // Host flags come after the options and can only add bits: with bit 1 set, the option "rw"
    // still gives a read-only mount.
    if (hostflags & 1)
        kflags |= MNT_RDONLY;
    // 0x8, 0x10 and 0x4 here are the bits that nosuid, nodev and noexec set in the option table.
    if (hostflags & 2)
        kflags |= 0x8;
    if (hostflags & 4)
        kflags |= 0x10;
    if (hostflags & 8)
        kflags |= 0x4;
    if (hostflags & 16)
        kflags |= MNT_SYNCHRONOUS;
    if (hostflags & 1024)
        kflags |= MNT_NOATIME;
    struct timeval tv;
    struct timezone tz;
    if (gettimeofday(&tv, &tz) == 0) {
        // tz_minuteswest counts minutes west, while gmtoff is seconds east. One hour east is -60
        // minutes, which gives 3600.
        args.gmtoff = -60 * tz.tz_minuteswest;
    } else {
        std::printf("gettimeofday fail\n");
        args.gmtoff = 0;
    }
    g_lastargs = args;
    // The copy outlives fspec, so its pointer is cleared rather than left dangling.
    g_lastargs.fspec = nullptr;
    g_lastflags = kflags;
    int err = ukexfs_mount(fstype, device, mountpoint, kflags, &args);
    if (err)
        return fail(err);
    return 0;
}
