// The daemon's file interface to the one exFAT volume of the process, mounted in the host layer:
// POSIX-like calls on absolute paths inside the volume ("/" is its root). Every call sets the host's
// errno and returns -1 (or no handle) on failure. Not for concurrent callers: the daemon's global
// lock gives one caller at a time (exfat_write_wait excepted).
#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

struct exfat_stat_rec {
    uint32_t st_mode; // host type and permission bits
    uint32_t st_uid;
    uint32_t st_gid;
    uint64_t st_size;
    uint32_t st_blksize;
    int64_t st_atime_s, st_mtime_s, st_ctime_s;
};

struct exfat_statvfs_rec {
    uint64_t f_bsize, f_blocks, f_bfree, f_bavail;
};

// Set by the caller: d_reclen, the whole record's size in bytes. The name fills the rest.
struct exfat_dirent {
    uint32_t d_reclen;
    uint32_t d_type; // 4 for a directory
    char d_name[1];
};
constexpr size_t EXFAT_DIRENT_HEADER = 8;
constexpr size_t EXFAT_DIRBUF = 8192;

struct exfat_dir;

int exfat_mount(const char* device, const char* mountpoint, const char* fstype, int hostflags,
                const char* options);
int exfat_umount(const char* path);

int exfat_open(const char* path, int flags, uint32_t mode);
int __exfat_close(int fd);
int exfat_close(int fd);
ssize_t exfat_read(int fd, void* buf, size_t len);
ssize_t exfat_write(int fd, const void* buf, size_t len);
int64_t exfat_lseek(int fd, int64_t offset, int whence);
int exfat_fsync(int fd);
// exfat_fsync, and then the medium's own cache flushed: what a caller's fsync asks for.
int __exfat_fsync_medium(int fd);
int __exfat_flush(int fd);
int exfat_ftruncate(int fd, uint64_t length);
int exfat_truncate(const char* path, uint64_t length);
int exfat_rename(const char* from, const char* to);
int exfat_chmod(const char* path, uint32_t mode);
int exfat_mkdir(const char* path, uint32_t mode);
int exfat_rmdir(const char* path);
int exfat_unlink(const char* path);
int exfat_utime(const char* path, int64_t atime_s, int64_t mtime_s);
int exfat_stat(const char* path, exfat_stat_rec* st);
int exfat_fstat(int fd, exfat_stat_rec* st);
int exfat_getcrttime(const char* path, int64_t* crtime_s);
int exfat_statvfs(const char* path, exfat_statvfs_rec* sv);
exfat_dir* exfat_opendir(const char* path);
int exfat_readdir_r(exfat_dir* dir, exfat_dirent* entry, exfat_dirent** result);
int exfat_closedir(exfat_dir* dir);
int exfat_getattr(const char* path, uint32_t* attr);
int exfat_setattr(const char* path, uint32_t attr);
int exfat_getlabel(const char* path, char* label67);
int exfat_setlabel(const char* path, const char* label);
int exfat_sync();
int exfat_errno();
// Waits until the asynchronous writes queued for the calling thread's owner are done.
int __exfat_write_wait();

// Whether the mounted volume asked for batch_sync (flush is an fsync then).
bool exfat_batch_sync();
// The owner the calling thread's queued writes are kept for (the process the request comes from).
void exfat_set_caller(uint64_t pid);

// The kernel library's error numbers to the host's.
int ukexfs_convert_errno(int kerr);

// The program name put before option complaints (the daemon sets it from argv[0]).
extern const char* exfat_progname;

// The last mount record and kernel mount flags built by exfat_mount (tests look at them).
struct exfatfs_args;
const exfatfs_args* exfat_last_args();
int exfat_last_mntflags();
