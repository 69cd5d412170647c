// The host layer's system calls over a mounted file system: descriptors, path operations and
// directory reads, each returning 0 or a kernel error number (results through out arguments).
// One caller at a time (the daemon's global lock).
#pragma once

#include <ukern/vfs.h>

#include <cstdint>

struct uk_stat {
    uint32_t st_mode = 0; // type bits S_IFDIR / S_IFREG and permissions
    uint32_t st_uid = 0, st_gid = 0;
    uint64_t st_size = 0;
    uint32_t st_blksize = 0;
    int64_t st_atime_s = 0, st_mtime_s = 0, st_ctime_s = 0, st_birthtime_s = 0;
};

// The process's root and current directory for path lookups (referenced by the layer).
void uk_setroot(vnode* root);
void uk_clearroot();

int uk_open(const char* path, int flags, uint32_t mode, int* fd);
int uk_close(int fd);
int uk_read(int fd, void* buf, size_t len, size_t* done);
int uk_write(int fd, const void* buf, size_t len, size_t* done);
int uk_lseek(int fd, int64_t offset, int whence, int64_t* result);
// The file's buffers written and waited for, and its entries; with FSYNC_CACHE in flags also the
// medium's cache flushed.
int uk_fsync(int fd, int flags = FSYNC_WAIT);
int uk_ftruncate(int fd, uint64_t length);
int uk_truncate(const char* path, uint64_t length);
int uk_rename(const char* from, const char* to);
int uk_chmod(const char* path, uint32_t mode);
int uk_mkdir(const char* path, uint32_t mode);
int uk_rmdir(const char* path);
int uk_unlink(const char* path);
int uk_utimes(const char* path, int64_t atime_s, int64_t mtime_s);
int uk_stat_path(const char* path, uk_stat* st);
int uk_fstat(int fd, uk_stat* st);
int uk_getdents(int fd, void* buf, size_t len, size_t* done);
int uk_ioctl(int fd, unsigned long command, void* data);
